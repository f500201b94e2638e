// The host's internal interfaces that plug-ins reach for menus and system variables, and its ribbon bar.
//
// Host command numbers carried out by the I/O manager:
//   4081  load (or reload) the partial menu whose base path (without ".cui") the main internal interface
//         holds; an empty path reloads the menus already loaded
//   4070  bring the partial menu of that base path into the menu bar
// The headless host keeps no menus: it records each request (ovhost::hostCommandLog) and prints
// "Menu <command>: <path>" on the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbCmColor.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector3d.h"
#include "OdString.h"
#include "OvHost.h"
#include "win/types.h"

struct sds_resbuf;
struct OvEdPickInformation;
class OvApDocument;
class OdDbDatabase;
class OdDbDatabaseReactor;
class OvGsDrawingSurface;
class OvEdSelectionSet;
class OdGsView;
class IOrvaDraw;
struct HPALETTE__;
struct HDC__;

// The host's file preferences.
class IOrvaFilePreferences {
public:
  // The plot-style folders, separated by ';'.
  virtual const char16_t* printStylePath() const = 0;
  virtual void setPrintStylePath(const char16_t* path) = 0;
  // Puts the preferences into effect (the plot-style folders the host searches).
  virtual void update() = 0;

protected:
  ~IOrvaFilePreferences() = default;
};

class IOrvaMainInternal {
public:
  virtual IOrvaFilePreferences* filePreferences() = 0;
  // The path argument of the next host command.
  virtual void setPathArgument(const char16_t* path) = 0;
  virtual const char16_t* pathArgument() const = 0;
  // The colour-book folders, ';'-separated: ORVA_COLORBOOK_PATH, else the "Color" folder beside the program.
  virtual const char16_t* colorBookPath() const = 0;
  // The folder new plot-style tables are written to: the first of the plot-style folders, which the
  // host's plot-style search looks through.
  virtual const char16_t* plotStyleFolder() const { return u""; }
  // The folders searched for shape fonts (".shx"), ';'-separated: ORVA_FONT_PATH, else the "Fonts"
  // folder beside the program.
  virtual const char16_t* fontPath() const { return u""; }
  // The host's logical palette, made from its palette colours (owned by the host), and the operation that
  // makes a palette the one the host's windows realize.
  virtual HPALETTE__* logicalPalette() { return nullptr; }
  virtual void setPalette(HPALETTE__* palette) {}

protected:
  ~IOrvaMainInternal() = default;
};

class IOrvaIOManager {
public:
  // Carries out a host command with the main internal interface's path; RTNORM (5100) when it is known.
  virtual int32_t executeHostCommand(int32_t command, int32_t argument) = 0;
  // Posts a host command for a document (null: none in particular); it runs before the script's next
  // line: 5311 closes the document (its BeginDocClose sinks may cancel), 4060 and 4020 (print preview)
  // are recorded in the command log. RTNORM.
  virtual int32_t postHostCommand(int32_t command, OvApDocument* document) = 0;
  // Prints a text on the command line, as it stands.
  virtual void printMessage(const char16_t* text) = 0;
  // Sets up the keywords and control bits of the next request (as sds_initget).
  virtual int32_t initGet(int32_t flags, const char16_t* keywords) = 0;
  // Asks for a keyword: RTNORM (5100) with the global keyword, RTNONE (5000) for Enter, else an error code.
  virtual int32_t getKeyword(const char16_t* prompt, std::u16string& keyword) = 0;
  // The host's colour dialog (the scripted user's `color` answers it): true with the colour chosen, by
  // red, green and blue; false when cancelled, the result untouched. The mode is the host's and not
  // used here.
  virtual bool colorDialog(int32_t mode, const OdCmColor& initial, HWND owner, OdCmColor& result) {
    return false;
  }
  // Asks for a text (as sds_getstring: with `allowBlanks` the whole line, else up to its first blank):
  // RTNORM with the answer, RTCAN when cancelled.
  virtual int32_t getString(bool allowBlanks, const char16_t* prompt, std::u16string& answer) { return -5001; }
  // A text prompt, spaces not allowed: RTNORM (5100) with the text up to its first blank, RTNONE (5000)
  // for Enter, RTCAN (-5002) when cancelled. The scripted user's `""` is a normal reply with empty text.
  virtual int32_t getText(const char16_t* prompt, std::u16string& answer) { return -5001; }
  // Shows host message `id` (the ORVARES and ORVA_RC2 table) on the command line; `kind` and the rest are
  // the host's and change nothing here. RTNORM, RTERROR for an id the table lacks.
  virtual int32_t messageById(int32_t id, int32_t kind, int32_t first = 0, int32_t second = 0) { return -5001; }
  // A symbol name as the host shows it in messages.
  virtual std::u16string convertName(const char16_t* name) { return name ? name : u""; }
  // A file by name (sds_findfile): RTNORM with its full path, RTERROR when none is found.
  virtual int32_t findFile(const char16_t* name, std::u16string& found) { return -5001; }
  // The host's file dialog (the scripted user's next line is the file chosen; Escape cancels): RTNORM with
  // the path as a text in `result` (type RTSTR, released with IOrvaServicesManager::releaseResult), RTCAN
  // when cancelled. `flags`, `value`, `reserved` and `mode` are the host's.
  virtual int32_t fileDialog(const char16_t* title, const char16_t* folder, const char16_t* filter, int32_t flags,
                             sds_resbuf* result, int32_t value, void* reserved, int32_t mode) {
    return -5001;
  }
  // Announces a system variable that a command changed through the system-variable manager (which tells
  // the host nothing), so that what the host shows of it follows; the headless host keeps each
  // announcement with the value then (ovhost::variableAnnouncements).
  virtual void variableChanged(const char16_t* name) {}
  // The host's property dialogs (templates of OrvaRes.dll the scripted user drives): RTNORM (5100) with
  // the choice when confirmed, RTCAN (-5002) when cancelled, the output untouched. The linetype dialog
  // lists the drawing's linetypes (`flags` are the host's); the lineweight dialog the lineweights a
  // layer may have (by layer, by block, default and the standard ones, in hundredths of a millimetre);
  // the transparency dialog takes a whole per cent from 0 to 90.
  virtual int32_t linetypeDialog(int32_t flags, OdDbDatabase* database, OdDbObjectId& linetype, HWND owner) {
    return -5001;
  }
  virtual int32_t lineweightDialog(OdDbDatabase* database, int32_t lineweight, HWND owner, int32_t& chosen) {
    return -5001;
  }
  virtual int32_t transparencyDialog(int32_t& percent, int32_t current) { return -5001; }

protected:
  ~IOrvaIOManager() = default;
};

// The parameters of the GUI manager's colour dialog: the colour it starts from and, once one is chosen, the
// colour chosen.
class DDColorParameters {
public:
  void setData(const OdCmColor& color) { m_color = color; }
  void getData(OdCmColor& color) const { color = m_color; }

private:
  OdCmColor m_color;
};

// The host's GUI manager.
class IOrvaGUIManager {
public:
  // The colour dialog over the I/O manager's (the scripted user's `color` answers it): RTNORM (5100) with
  // the colour in the parameters, RTCAN (-5002) when cancelled, the parameters untouched.
  virtual int32_t colorDialog(DDColorParameters& parameters, HWND owner) = 0;

protected:
  ~IOrvaGUIManager() = default;
};

class IOrvaSysvarManager {
public:
  // As sds_getvar: RTNORM (5100) with the value in `result`, else an error code.
  virtual int32_t getVar(const char16_t* name, sds_resbuf* result) = 0;
  // As sds_setvar.
  virtual int32_t setVar(const char16_t* name, const sds_resbuf* value) = 0;
  // One read per kind, of the drawing's value (null: the current drawing's, or one that belongs to none):
  // RTNORM with the value; RTERROR for an unknown name or a value of another kind, the place untouched.
  // A 2D read takes a 3D point's x and y.
  virtual int32_t getInt(const char16_t* name, int32_t& value, const OdDbDatabase* database = nullptr) = 0;
  virtual int32_t getReal(const char16_t* name, double& value, const OdDbDatabase* database = nullptr) = 0;
  virtual int32_t getPoint2d(const char16_t* name, OdGePoint2d& value, const OdDbDatabase* database = nullptr) = 0;
  virtual int32_t getPoint3d(const char16_t* name, OdGePoint3d& value, const OdDbDatabase* database = nullptr) = 0;
  virtual int32_t getVector3d(const char16_t* name, OdGeVector3d& value, const OdDbDatabase* database = nullptr) = 0;
  virtual int32_t getObjectId(const char16_t* name, OdDbObjectId& value, const OdDbDatabase* database = nullptr) = 0;
  virtual int32_t getString(const char16_t* name, std::u16string& value, const OdDbDatabase* database = nullptr) = 0;
  // Writes a 3D point; with notify the editor reactors are told as by sds_setvar, else nobody.
  virtual int32_t setPoint3d(const char16_t* name, const OdGePoint3d& value, bool notify = true) = 0;

protected:
  ~IOrvaSysvarManager() = default;
};

// The host's conversions of values to and from text in the drawing's units, and its screens.
//   distance units: 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional;
//   angle units: 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's.
// Visible: its one member defined in the host makes the host the home of its type information, which
// modules checking types (dynamic casts, the sanitizers) need.
class ORVA_HOST_API IOrvaServicesManager {
public:
  virtual void showTextScreen() = 0;
  virtual void showGraphicsScreen() = 0;
  // RTNORM with the value, RTERROR for a text that is no value in the unit (a unit below 0: the drawing's LUNITS).
  virtual int32_t distanceToReal(const char16_t* text, int32_t unit, double* value) = 0;
  virtual int32_t angleToReal(const char16_t* text, int32_t unit, double* value) = 0;
  virtual std::u16string realToString(double value, int32_t unit, int32_t precision) = 0;
  virtual std::u16string angleToString(double angle, int32_t unit, int32_t precision) = 0;
  // How often each screen was asked for.
  virtual int32_t screenSwitches() const = 0;
  // The current UCS to the world.
  virtual OdGeMatrix3d ucsToWorld() = 0;
  // A point from one coordinate system to another (0 world, 1 the current UCS, 2 the eye of the current
  // view: its centre at the origin, looking down -Z): RTNORM, RTERROR for another code.
  virtual int32_t convertPoint(const OdGePoint3d& point, int32_t from, int32_t to, OdGePoint3d& result) = 0;
  // A point as "x,y,z", each coordinate as realToString gives it (unit and precision -1: the drawing's).
  virtual std::u16string pointToString(const OdGePoint3d& point, int32_t unit, int32_t precision) { return u""; }
  // A point typed as "x,y" or "x,y,z" (decimal numbers; z 0 when not given): RTNORM, RTERROR for a text that
  // is no point, the point untouched.
  virtual int32_t stringToPoint(const char16_t* text, OdGePoint3d& point) = 0;
  // A lineweight as the host shows it ("ByLayer", "ByBlock", "Default", "0.25 mm"): RTNORM, RTERROR for
  // a value no layer can have.
  virtual int32_t lineweightToString(int32_t lineweight, std::u16string& text) { return -5001; }
  // Frees what a file dialog put into a result buffer (its text); the buffer itself is the caller's.
  virtual void releaseResult(sds_resbuf* result) {}
  // Called once before a listing (the headless host has no text window to make ready).
  virtual void prepareListing() {}
  // How many text lines a listing page shows for a SCRLHIST value (the headless host: 24 whatever it is).
  virtual int32_t listingLines(int32_t scrlhist) { return 24; }
  // The pick information of a single pick (OvEdPick.h) as a result-buffer list: the pick method (RTSHORT),
  // the picked point and the view direction (RT3DPOINT, 5009), which the caller frees with sds_relrb; the
  // pick information is released. Null for none.
  virtual sds_resbuf* pickInformationToList(OvEdPickInformation* pickInformation);
  // The host main window (OrvaSharedGlobals::GetMainHWND).
  virtual HWND mainWindow();

protected:
  ~IOrvaServicesManager() = default;
};

// The host's active drawing view.
class IOrvaViewInternal {
public:
  // The graphics system's drawing surface the view shows (null: none).
  virtual OvGsDrawingSurface* drawingSurface() = 0;
  virtual void redraw(bool all) = 0;
  // Told after the display switched between model and paper space.
  virtual void layoutSwitched() = 0;
  // Whether the view follows drawing changes as they happen (ovedViewDisplayEnabled); a command that adds
  // many entities switches it off for the loop and puts it back.
  virtual bool displayEnabled() = 0;
  virtual void setDisplayEnabled(bool on) = 0;
  // Brings the view up to date once (the arguments are the host's; recorded).
  virtual void update(int32_t what, bool all, int32_t flags) = 0;
  // Draws the entities of a selection set in a highlighting mode: 2 shown highlighted, 3 as just selected
  // (recorded, ovhost::viewHighlights).
  virtual void highlight(const OvEdSelectionSet* set, int32_t mode) = 0;
  // The kit view of the active view (its target, camera position and world-to-eye matrix follow the
  // current view); null without a drawing.
  virtual OdGsView* gsView() = 0;

protected:
  ~IOrvaViewInternal() = default;
};

// The host's global variables.
class IOrvaGlobalVariablesInternal {
public:
  // Whether the host runs without its editor around it (ACSTANDALONE set).
  virtual bool isStandalone() = 0;

protected:
  ~IOrvaGlobalVariablesInternal() = default;
};

// The host's devices of several kinds: a GSPRIMARY value to the configuration a device selects.
class IOrvaMultiDeviceManager {
public:
  virtual std::u16string configurationName(const std::u16string& gsPrimary) = 0;

protected:
  ~IOrvaMultiDeviceManager() = default;
};

// Reactors the host keeps per database and tells of its notices.
class IOrvaReactorServices {
public:
  virtual void addDatabaseReactor(OdDbDatabase* database, OdDbDatabaseReactor* reactor) = 0;
  virtual void removeDatabaseReactor(OdDbDatabase* database, OdDbDatabaseReactor* reactor) = 0;

protected:
  ~IOrvaReactorServices() = default;
};

// Told before and after a variable kept in the registry (BKGCOLOR, PSPACEPCOLOR, SRCHPATH, AUTOSNAP)
// changes through SETVAR or sds_setvar.
class IOrvaRegVarPollEnv {
public:
  virtual void varWillChange(const char16_t* name) = 0;
  virtual void varChanged(const char16_t* name) = 0;
  virtual bool isPolling() = 0;

protected:
  ~IOrvaRegVarPollEnv() = default;
};

// The host's draw service: the drawing interface of the active drawing window.
class IOrvaDrawService {
public:
  virtual IOrvaDraw* getOrvaDraw() = 0;

protected:
  ~IOrvaDrawService() = default;
};

// The host's ribbon bar (a headless host has one only when asked for, see ovhost::setRibbonBar).
class OvRibbonBar {
public:
  virtual int32_t dialogControlId() const = 0;
  // Puts the ribbon's commands back to the host's defaults.
  virtual void resetCommands() = 0;

protected:
  ~OvRibbonBar() = default;
};

// What an insert of a block is made of: the block's name, where and how it is placed, and the block
// record (space) it goes into.
class InsertParameters {
public:
  void setExtrusion(const OdGeVector3d& extrusion) { m_extrusion = extrusion; }
  void setInsertName(const OdString& name) { m_name = name; }
  void setInsertionPoint(const OdGePoint3d& point) { m_point = point; }
  void setScale3d(const OdGeScale3d& scale) { m_scale = scale; }
  void setRotation(double rotation) { m_rotation = rotation; }
  void setSpaceID(const OdDbObjectId& space) { m_space = space; }
  const OdGeVector3d& extrusion() const { return m_extrusion; }
  const OdString& insertName() const { return m_name; }
  const OdGePoint3d& insertionPoint() const { return m_point; }
  const OdGeScale3d& scale3d() const { return m_scale; }
  double rotation() const { return m_rotation; }
  const OdDbObjectId& spaceID() const { return m_space; }

private:
  OdGeVector3d m_extrusion = OdGeVector3d(0.0, 0.0, 1.0);
  OdString m_name;
  OdGePoint3d m_point;
  OdGeScale3d m_scale = OdGeScale3d(1.0, 1.0, 1.0);
  double m_rotation = 0.0;
  OdDbObjectId m_space;
};

// The exchange record of the host's dimension-style dialogs: an integer and a text.
struct tUserDialogEchangeData {
  int32_t value = 0;
  OdString text;
};

// A change of one dimension style handed to the entity manager: the record, what to do (2: rename to the
// exchange record's text) and the exchange record.
class DimStyleParameters {
public:
  void setUserDialogExchangeData(const tUserDialogEchangeData& data) { m_data = data; }
  void setDimStyleRecordId(const OdDbObjectId& id) { m_id = id; }
  void setModifyActionType(int32_t action) { m_action = action; }
  const tUserDialogEchangeData& userDialogExchangeData() const { return m_data; }
  const OdDbObjectId& dimStyleRecordId() const { return m_id; }
  int32_t modifyActionType() const { return m_action; }

private:
  tUserDialogEchangeData m_data;
  OdDbObjectId m_id;
  int32_t m_action = 0;
};

// The host's drawing support for modules: samples of records drawn into a window's device context.
class IOrvaDrxSupportInternal {
public:
  // A linetype's pattern along the line from start to end (device pixels), clipped to the rectangle
  // clipMin-clipMax, at `scale` drawing units per pixel, in the colour: dashes drawn, gaps left, dots one
  // pixel; a pattern of no length is a solid line. `flags` are the host's. False for no linetype.
  virtual bool drawLinetypeSample(HDC__* dc, const double start[2], const double end[2], const double clipMin[2],
                                  const double clipMax[2], const OdDbObjectId& linetype, int32_t flags, double scale,
                                  const OdCmColor& color) = 0;
  // A text in a text style's font (its TrueType face, bold and italic; a shape-font style in the host's
  // stand-in face for shape fonts), `height` pixels high, in the colour, left aligned and centred
  // vertically in the box and clipped to it. False for no style or context.
  virtual bool drawTextSample(HDC__* dc, const double topLeft[2], const double bottomRight[2],
                              const class OdDbTextStyleTableRecord* style, const char16_t* text, double height,
                              const OdCmColor& color) {
    return false;
  }
  // The preview renderer: a block record's entities zoomed to their extents, or an underlay definition's
  // sheet, drawn over the rectangle from-to of the context in its logical coordinates (y up when the
  // mapping says so). False when nothing could be drawn.
  virtual bool drawBlockPreview(HDC__* dc, const double from[2], const double to[2], class OdDbBlockTableRecord* record,
                                int32_t flags) {
    return false;
  }
  virtual bool drawUnderlayPreview(HDC__* dc, const double from[2], const double to[2],
                                   class OdDbUnderlayDefinition* definition) {
    return false;
  }

protected:
  ~IOrvaDrxSupportInternal() = default;
};

// The host's font manager.
class IOrvaFontManager {
public:
  // The name under which a TrueType typeface is installed, for the code page (0: the typeface's own
  // name): the installed family matched without regard to case; empty when none is installed.
  virtual std::u16string typefaceName(const char16_t* typeface, uint32_t codePage) = 0;

protected:
  ~IOrvaFontManager() = default;
};

// The host's entity manager: inserts of blocks.
class IOrvaEntityManager {
public:
  // A block reference of the named block of the space's drawing, with the drawing's defaults and an
  // attribute for every definition of the block that is not constant (its default text). RTNORM with the
  // new reference's id; RTERROR (nothing added) for a block or space the drawing does not have.
  virtual int32_t insertBlock(void* commandContext, const InsertParameters& parameters, OdDbObjectId& id) = 0;
  // The attributes of the reference's block definitions, appended to it as insertBlock does; how many.
  virtual int32_t appendAttributes(class OdDbBlockReference* reference) = 0;
  // Changes a dimension style as the parameters' action says; action 2 renames the style to the exchange
  // record's text. RTNORM when done; RTERROR for another action, a record that is no dimension style or a
  // name the table refuses (the kit's error passes to the caller).
  virtual int32_t modifyDimStyle(void* commandContext, class DimStyleParameters& parameters) { return -5001; }

protected:
  ~IOrvaEntityManager() = default;
};

extern "C" {
// The command context may be null. Never null while the host runs.
ORVA_HOST_API IOrvaMainInternal* getMainInternalInterface(void* commandContext);
ORVA_HOST_API IOrvaIOManager* getIOManagerInterface(void* commandContext);
ORVA_HOST_API IOrvaSysvarManager* getSysvarManagerInterface(void* commandContext);
ORVA_HOST_API IOrvaServicesManager* getServicesManagerInterface(void* commandContext);
ORVA_HOST_API IOrvaEntityManager* getEntityManagerInterface(void* commandContext);
ORVA_HOST_API IOrvaDrxSupportInternal* getOrvaDrxSupportInternalInterface(void* commandContext);
ORVA_HOST_API IOrvaGUIManager* getGUIManagerInterface(void* commandContext);
ORVA_HOST_API IOrvaFontManager* getOrvaFontManagerInterface(void* commandContext);
// A temporary line on the screen (RTNORM); the headless host keeps the lines drawn (ovhost::temporaryLines).
ORVA_HOST_API int32_t ovedGrDraw(const double from[3], const double to[3], int32_t colour, int32_t highlight);
// The draw service (one at a time; unregistering another one changes nothing) and the registry-variable
// listeners (each once, in the order registered).
ORVA_HOST_API void OvRegisterDrawService(IOrvaDrawService* service);
ORVA_HOST_API void OvUnregisterDrawService(IOrvaDrawService* service);
ORVA_HOST_API IOrvaDrawService* OvGetDrawService();
ORVA_HOST_API void ovRegisterRegVarPollEnv(IOrvaRegVarPollEnv* listener);
ORVA_HOST_API void ovUnregisterRegVarPollEnv(IOrvaRegVarPollEnv* listener);
// The ribbon bar of the host's main frame, or null when it has none.
ORVA_HOST_API OvRibbonBar* ovedGetRibbonBar();
// The host application's per-user registry path of a section (below HKEY_CURRENT_USER), as the window
// framework builds it for the host: "<host user key>\<section>".
ORVA_HOST_API void ovedGetRegSectionPath(const char16_t* section, char16_t* buffer, int32_t capacity);
}

namespace ovhost {
struct HostCommandRecord {
  int32_t command;
  int32_t argument;
  std::u16string path;
};
ORVA_HOST_API std::vector<HostCommandRecord> hostCommandLog();
// The IO manager's announcements of changed system variables, with the integer value each had then (0
// for a variable of another type).
struct VariableAnnouncement {
  std::u16string name;
  int32_t value;
};
ORVA_HOST_API std::vector<VariableAnnouncement> variableAnnouncements();
struct TemporaryLine {
  double from[3], to[3];
  int32_t colour;
  bool highlighted;
};
ORVA_HOST_API std::vector<TemporaryLine> temporaryLines();
ORVA_HOST_API void clearHostCommandLog();
// Gives the main frame a ribbon bar with this dialog control id (0: none, the default).
ORVA_HOST_API void setRibbonBar(int32_t dialogControlId);
// How often the ribbon's commands were reset.
ORVA_HOST_API int32_t ribbonResetCount();
// The drawing surface the host's view shows (tests and the graphics system's entry points set it), how
// often it redrew (and with "all") and was told of a layout switch.
ORVA_HOST_API void setViewDrawingSurface(OvGsDrawingSurface* surface);
struct ViewRequests {
  int redraws = 0, redrawsAll = 0, layoutSwitches = 0, updates = 0;
};
ORVA_HOST_API ViewRequests viewRequests();
// The view's highlighting requests since the host started: the set's entities in its order, and the mode.
struct ViewHighlight {
  std::vector<OdDbObjectId> ids;
  int32_t mode;
};
ORVA_HOST_API std::vector<ViewHighlight> viewHighlights();
// What GSPRIMARY values the multi-device manager turns into ("" keeps the value); the path the last
// UpdatePathEnvironmentVariable gave; how often AUTOSNAP conflicts were resolved.
ORVA_HOST_API void setDeviceConfigurationName(const std::u16string& gsPrimary, const std::u16string& name);
ORVA_HOST_API std::u16string searchPathEnvironment();
ORVA_HOST_API int32_t conflictResolutions();
}  // namespace ovhost
