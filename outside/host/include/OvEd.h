// The host's editor: documents and their manager, editor reactors, jigs, the input-point monitor and
// the editor services plug-ins call.
#pragma once

#include <cstdint>
#include <vector>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "OvHost.h"
#include "RxObjectImpl.h"
#include "sds.h"
#include "win/types.h"

class OvApDocument;
class OvEdInputPointManager;
class OvEdInputPointMonitor;

// ---- editor reactors: every notification has an empty body.
class ORVA_HOST_API OvEditorReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvEditorReactor);

public:
  // Slots in this order first.
  virtual void databaseToBeDestroyed(OdDbDatabase* database);
  virtual void beginSave(OdDbDatabase* database, const char16_t* intendedName);
  virtual void saveComplete(OdDbDatabase* database, const char16_t* actualName);
  virtual void beginDeepClone(OdDbDatabase* to, OdDbIdMapping& idMap);
  virtual void abortDeepClone(OdDbIdMapping& idMap);
  virtual void endDeepClone(OdDbIdMapping& idMap);
  virtual void commandCancelled(const char16_t* commandName);
  virtual void commandEnded(const char16_t* commandName);
  virtual void commandFailed(const char16_t* commandName);
  virtual void commandWillStart(const char16_t* commandName);
  virtual void beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult* status);
  // The rest.
  virtual void unknownCommand(const char16_t* commandName);
  virtual void beginOpen(const char16_t* fileName);
  virtual void endOpen(const char16_t* fileName);
  virtual void databaseConstructed(OdDbDatabase* database);
  virtual void beginClose(OdDbDatabase* database);
  virtual void beginDxfIn(OdDbDatabase* database);
  virtual void beginDxfOut(OdDbDatabase* database);
  virtual void dxfOutComplete(OdDbDatabase* database);
  virtual void beginQuit();
  virtual void sysVarWillChange(const char16_t* name);
  virtual void sysVarChanged(const char16_t* name, bool success);
};
typedef OdSmartPtr<OvEditorReactor> OvEditorReactorPtr;

// The editor: keeps the editor reactors.
class ORVA_HOST_API OvEditor {
public:
  void addReactor(OvEditorReactor* reactor);
  void removeReactor(OvEditorReactor* reactor);
};
ORVA_HOST_API OvEditor* ovEditorPtr();
#define ovEditor (ovEditorPtr())

// ---- documents
class ORVA_HOST_API OvApDocument {
public:
  enum LockMode { kNone = 0, kAutoWrite = 1, kNotLocked = 2, kWrite = 4, kProtectedAutoWrite = 20, kRead = 32,
                  kXWrite = 64 };
  OdDbDatabase* database() const;
  // The full file name ("Drawing1.dwg" for a new drawing not yet saved).
  const char16_t* fileName() const;
  // The name without folder.
  const char16_t* docTitle() const;
  // How many windows of the program show the document (0 without a program that makes them).
  int32_t windowCount() const;
  LockMode lockMode() const;
  // The global name of the command running in this document, empty when none.
  const char16_t* commandName() const;
  bool isReadOnly() const;
  OvEdInputPointManager* inputPointManager() const;

  struct Impl;
  Impl* impl() const { return m_impl; }
  // Documents are made by the host only.
  explicit OvApDocument(Impl* impl) : m_impl(impl) {}
  virtual ~OvApDocument() = default;

private:
  Impl* m_impl;
};

// ---- input context: how each entity pick, nested entity pick and selection query of a document ended.
// The status is the prompt's result (RTNORM, RTNONE, RTERROR, RTCAN, RTKWORD...); a pick that found nothing
// reports the null id.
class ORVA_HOST_API OvEdInputContextReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvEdInputContextReactor);

public:
  virtual void endEntsel(int32_t status, const OdDbObjectId& picked, const OdGePoint3d& pickPoint);
  virtual void endNentselPoint(int32_t status, const OdDbObjectId& picked, const OdGePoint3d& pickPoint);
  virtual void endSSGet(int32_t status, const OdDbObjectIdArray& selected);
};

// A document's input-context manager. It holds no reference: a reactor stays its maker's, who removes it
// before it goes.
class ORVA_HOST_API OvEdInputPointManager {
public:
  // eOk; eInvalidInput for null, eDuplicateKey for a reactor added already.
  OdResult addInputContextReactor(OvEdInputContextReactor* reactor);
  // eOk; eKeyNotFound for a reactor not added.
  OdResult removeInputContextReactor(OvEdInputContextReactor* reactor);
  const std::vector<OvEdInputContextReactor*>& inputContextReactors() const { return m_reactors; }

  // The document's own point monitors, also held by no reference. eOk; eInvalidInput for null,
  // eDuplicateKey for one added already; eKeyNotFound for one not added.
  OdResult addPointMonitor(OvEdInputPointMonitor* monitor);
  OdResult removePointMonitor(OvEdInputPointMonitor* monitor);
  const std::vector<OvEdInputPointMonitor*>& pointMonitors() const { return m_monitors; }
  // The forced entity pick: while it is on (turned on more often than off), the entities under the pick
  // box are found for every cursor sample, also outside commands.
  void turnOnForcedPick() { ++m_forcedPick; }
  void turnOffForcedPick() { if (m_forcedPick > 0) --m_forcedPick; }
  bool forcedPickOn() const { return m_forcedPick > 0; }

private:
  std::vector<OvEdInputContextReactor*> m_reactors;
  std::vector<OvEdInputPointMonitor*> m_monitors;
  int m_forcedPick = 0;
};

class ORVA_HOST_API OvApDocManagerReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvApDocManagerReactor);

public:
  virtual void documentCreated(OvApDocument* document);
  virtual void documentLockModeChanged(OvApDocument* document, OvApDocument::LockMode myPreviousMode,
                                       OvApDocument::LockMode myCurrentMode, OvApDocument::LockMode currentMode,
                                       const char16_t* globalCommandName);
  virtual void documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                          OvApDocument::LockMode myNewMode, OvApDocument::LockMode currentMode,
                                          const char16_t* globalCommandName);
  virtual void documentBecameCurrent(OvApDocument* document);
  virtual void documentToBeDestroyed(OvApDocument* document);
  virtual void documentCreateStarted(OvApDocument* document);
  virtual void documentCreateCanceled(OvApDocument* document);
  virtual void documentDestroyed(const char16_t* fileName);
  virtual void documentToBeActivated(OvApDocument* document);
  virtual void documentToBeDeactivated(OvApDocument* document);
  virtual void documentActivated(OvApDocument* document);
};
typedef OdSmartPtr<OvApDocManagerReactor> OvApDocManagerReactorPtr;

class ORVA_HOST_API OvApDocManager {
public:
  OvApDocument* curDocument() const;
  OvApDocument* mdiActiveDocument() const;
  int32_t documentCount() const;
  OvApDocument* documentAt(int32_t index) const;
  // Makes the document current (and active); eOk, or eInvalidInput for a document not open.
  OdResult setCurDocument(OvApDocument* document, OvApDocument::LockMode mode = OvApDocument::kNone,
                          bool activate = true);
  OdResult activateDocument(OvApDocument* document);
  // Whether the user may switch documents; a command holding a modeless window turns it off for its
  // length. While it is off, activateDocument answers eNotApplicable.
  bool isDocumentActivationEnabled() const;
  OdResult disableDocumentActivation();
  OdResult enableDocumentActivation();
  OdResult lockDocument(OvApDocument* document, OvApDocument::LockMode mode = OvApDocument::kWrite,
                        const char16_t* globalCommandName = nullptr);
  OdResult unlockDocument(OvApDocument* document);
  // A new drawing (the template is ignored); it becomes current.
  OdResult appContextNewDocument(const char16_t* templateName);
  // Opens a drawing file; it becomes current.
  OdResult appContextOpenDocument(const char16_t* fileName);
  OdResult closeDocument(OvApDocument* document);
  OvApDocument* document(const OdDbDatabase* database) const;
  void addReactor(OvApDocManagerReactor* reactor);
  void removeReactor(OvApDocManagerReactor* reactor);
};
ORVA_HOST_API OvApDocManager* ovDocManagerPtr();
ORVA_HOST_API OvApDocument* curDoc();

// ---- object context menus: a handler registered for a class is asked for extra entries when the user
// right-clicks a selection whose first object is of that class (or derives from it).
class ORVA_HOST_API OvEdUIContext : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvEdUIContext);

public:
  // A pointer to the menu handle (HMENU) of the entries, or null for none; the class argument is the
  // class the handler was registered for.
  virtual void* menuForSelection(const OdRxClass* cls, const OdDbObjectIdArray& ids);
  // The user chose the entry of that command id.
  virtual void runMenuCommand(uint32_t commandId);
  virtual void updateMenu();
};
// False for a null class or handler, or a handler already registered for that class. The host does not
// hold a reference: the handler stays its maker's until it is removed.
ORVA_HOST_API bool ovedAddObjectContextMenu(const OdRxClass* cls, OvEdUIContext* context, const void* appId);
ORVA_HOST_API bool ovedRemoveObjectContextMenu(const OdRxClass* cls, OvEdUIContext* context);

// ---- double-click editing: the protocol extension a class carries for it. A double-click (the script
// line "dblclick #h [x,y]") makes the entity the pick-first selection and starts the edit of the extension
// the entity's class, or a base class, carries; nothing without one. The class dictionary also knows the
// protocol under the other program's name "AcDbDoubleClickEdit", which plug-ins written for it ask for.
class ORVA_HOST_API OvDbDoubleClickEdit : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvDbDoubleClickEdit);

public:
  virtual void startEdit(OdDbEntity* entity, OdGePoint3d pickPoint);
  virtual void finishEdit();
};

// ---- input-point monitor: told of every point the user gives (prompts and jig samples).
class ORVA_HOST_API OvEdInputPointMonitor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvEdInputPointMonitor);

public:
  // The point as given (raw) and as used (computed, after snaps: the same here); answer eOk.
  virtual OdResult monitorInputPoint(bool& appendToTooltipStr, char16_t*& additionalTooltipString,
                                     const OdGePoint3d& lastPoint, const OdGePoint3d& rawPoint,
                                     const OdGePoint3d& computedPoint, bool isDragging);
  // Sent by a document's input-point manager for each cursor sample (a "hover x,y" line at the command
  // prompt, a point answer, a jig sample): whether a point was computed, the history bits (0x40: a new
  // cycling object snap), the object-snapped point and, while the forced pick is on, the entities under
  // the pick box in drawing order. Answer eOk; an exception is the monitor's fault and is dropped.
  virtual OdResult onInputPoint(bool pointComputed, int32_t history, const OdGePoint3d& osnappedPoint,
                                const OdDbObjectIdArray& pickedEntities);
};
ORVA_HOST_API OdResult ovedAddInputPointMonitor(OvEdInputPointMonitor* monitor);
ORVA_HOST_API OdResult ovedRemoveInputPointMonitor(OvEdInputPointMonitor* monitor);

// ---- the preview of a jig: entities the host draws while the jig drags, never added to a drawing.
class ORVA_HOST_API OvEdEntityListDrawable : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvEdEntityListDrawable);

public:
  // A new, empty list (counted: the caller's smart pointer holds it).
  static OdSmartPtr<OvEdEntityListDrawable> createListObject();
  // The entities in drawing order; the jig fills, empties and edits it phase by phase.
  OdArray<OdDbEntityPtr>& list() { return m_list; }
  const OdArray<OdDbEntityPtr>& list() const { return m_list; }
  void append(OdDbEntity* entity) { m_list.append(OdDbEntityPtr(entity)); }
  // Takes every occurrence of the entity out; false when it was not in the list.
  bool remove(const OdDbEntity* entity);
  bool contains(const OdDbEntity* entity) const;
  void clear() { m_list.clear(); }

private:
  OdArray<OdDbEntityPtr> m_list;
};
typedef OdSmartPtr<OvEdEntityListDrawable> OvEdEntityListDrawablePtr;

// ---- jigs: drag() asks the sampler until the script gives a final answer; "drag" lines are samples.
class ORVA_HOST_API OvEdJig {
public:
  // kTypedValue: a number answered where the jig acquires a point (setTypedValueAnswers).
  enum DragStatus { kModeless = -17, kTypedValue = -10, kNoChange = -6, kCancel = -4, kOther = -3, kNull = -1,
                    kNormal = 0, kKW1 = 1, kKW2, kKW3, kKW4, kKW5, kKW6, kKW7, kKW8, kKW9 };
  enum UserInputControls { kGovernedByOrthoMode = 0x1, kNullResponseAccepted = 0x2,
                           kDontEchoCancelForCtrlC = 0x4, kDontUpdateLastPoint = 0x8,
                           kNoDwgLimitsChecking = 0x10, kNoZeroResponseAccepted = 0x20,
                           kNoNegativeResponseAccepted = 0x40, kAccept3dCoordinates = 0x80,
                           kAcceptMouseUpAsPoint = 0x100, kAnyBlankTerminatesInput = 0x200,
                           kInitialBlankTerminatesInput = 0x400, kAcceptOtherInputString = 0x800 };
  OvEdJig();
  virtual ~OvEdJig();
  DragStatus drag();
  virtual DragStatus sampler() = 0;
  virtual bool update() = 0;
  virtual OdDbEntity* entity() const = 0;
  // The preview list drawn after every update while dragging (null, the default: entity() alone).
  virtual OvEdEntityListDrawable* entities() const;
  // Adds entity() to the current space of the current document.
  OdDbObjectId append();

  const char16_t* dispPrompt() const;
  void setDispPrompt(const char16_t* prompt);
  const char16_t* keywordList() const;
  void setKeywordList(const char16_t* keywords);
  UserInputControls userInputControls() const;
  void setUserInputControls(UserInputControls controls);
  // Enter in a drag answers kNull whatever the input controls (for jigs that take Enter as empty input
  // while their controls do not accept a null response); off by default.
  void setEnterAnswersNull(bool on);
  // A number answered where the jig acquires a point ends that acquisition with kTypedValue (for a "drag"
  // line, the sample's); the next acquireDist (or acquirePoint with a base point, as a point) of the same
  // sample reads the number. Off by default: the number is then kOther. The jigs of the solid, mesh and
  // render modules ask for it, as they ask for setEnterAnswersNull.
  void setTypedValueAnswers(bool on);

  // The elevation (UCS z) that points typed without a z take while the jig acquires them; reset: none
  // (they lie in the UCS plane).
  void setElevation(double elevation);
  void resetElevation();
  bool hasElevation() const;
  double elevation() const;
  // Drags draw in the active view only; the headless host has one view and records the setting.
  void setActiveViewOnly(bool on);
  bool activeViewOnly() const;
  // Acquired points are projected by this matrix (the identity, the default, changes nothing).
  void setProjectionMatrix(const OdGeMatrix3d& projection);
  const OdGeMatrix3d& projectionMatrix() const;

  DragStatus acquirePoint(OdGePoint3d& point);
  DragStatus acquirePoint(OdGePoint3d& point, const OdGePoint3d& basePoint);
  DragStatus acquireDist(double& distance);
  DragStatus acquireDist(double& distance, const OdGePoint3d& basePoint);
  DragStatus acquireAngle(double& angle);
  DragStatus acquireAngle(double& angle, const OdGePoint3d& basePoint);
  // After a drag that ended on a keyword, the first call gives that keyword's global name without reading.
  DragStatus acquireString(OdString& text);
  // The text the last kOther answer carried.
  const char16_t* otherInput() const;

  // The cursor shown while dragging (-1: no special cursor) and the rubber band from the base point;
  // the headless host only records them.
  void setSpecialCursorType(int32_t cursorType);
  int32_t specialCursorType() const;
  void setRubberBand(bool on, int32_t mode);
  bool rubberBand() const;
  int32_t rubberBandMode() const;
  // Object snap during the drags a plug-in starts itself: recorded for every jig (off at start-up).
  static void activateOsnapDuringApiCall(bool on);
  static bool osnapDuringApiCall();

  struct Impl;

private:
  Impl* m_impl;
};

// ---- editor services
extern "C" {
ORVA_HOST_API int32_t ovedIsDragging();
// Distance prompt with an optional base point (null) as sds_getdist.
ORVA_HOST_API int32_t ovedGetDist(const sds_point base, const char16_t* prompt, sds_real* result);
// The true colour of an index colour as a COLORREF: red in the low byte (0x00BBGGRR).
ORVA_HOST_API uint32_t ovedGetRGB(int32_t colorIndex);
// The colour dialog: the answer is the next script line (an index 0..256); false when cancelled.
ORVA_HOST_API bool ovedSetColorDialog(int32_t* colorIndex, bool allowMetaColors, int32_t currentLayerColor);
ORVA_HOST_API void ovedUpdateDisplay();
ORVA_HOST_API void ovRegenAll();
ORVA_HOST_API int32_t ovedSetStatusBarProgressMeter(const char16_t* label, int32_t minPos, int32_t maxPos);
ORVA_HOST_API int32_t ovedSetStatusBarProgressMeterPos(int32_t pos);
ORVA_HOST_API void ovedRestoreStatusBar();
// World to/from user coordinates of the current document (the UCS).
ORVA_HOST_API bool ovdbUcs2Wcs(const sds_point from, sds_point to, bool isVector);
ORVA_HOST_API bool ovdbWcs2Ucs(const sds_point from, sds_point to, bool isVector);
ORVA_HOST_API bool ovdbWcs2Ecs(const sds_point from, sds_point to, const sds_point normal, bool isVector);
ORVA_HOST_API bool ovdbEcs2Wcs(const sds_point from, sds_point to, const sds_point normal, bool isVector);
ORVA_HOST_API OdResult ovdbGetObjectId(OdDbObjectId& id, const sds_name entity);
ORVA_HOST_API OdResult ovdbGetSdsName(sds_name entity, const OdDbObjectId& id);
// Loads a linetype from a linetype file into the drawing (null: the working one): the file as named, else
// by its name, without regard to case, from the drawing's folder, the host's folder or the program's.
// 0; eCantOpenFile when no such file is found or read; eKeyNotFound when the file lacks the linetype.
ORVA_HOST_API int32_t ovdbLoadLineTypeFile(const char16_t* linetypeName, const char16_t* fileName,
                                           OdDbDatabase* database);
// The host's main window, its windows application object (a COrvaApp, OvApp.h), text command line,
// resource module and current drawing view: opaque, non-null objects until the UI framework gives real ones.
ORVA_HOST_API void* ovedGetOrvaWinApp();
ORVA_HOST_API void* ovedGetOrvaFrame();
ORVA_HOST_API void* ovedGetCadTextCmdLine();
ORVA_HOST_API HINSTANCE ovedGetOrvaResourceInstance();
// The current document (OvApDocument*), or null.
ORVA_HOST_API void* ovedGetOrvaDoc();
// Message hooks: kept, called by nobody until the UI framework has a message loop; 1 on success.
typedef int32_t (*OvFilterWinMsgFn)(void* message);
typedef void (*OvWatchWinMsgFn)(const void* message);
ORVA_HOST_API int32_t ovedRegisterFilterWinMsg(OvFilterWinMsgFn callback);
ORVA_HOST_API int32_t ovedRemoveFilterWinMsg(OvFilterWinMsgFn callback);
ORVA_HOST_API int32_t ovedRegisterWatchWinMsg(OvWatchWinMsgFn callback);
ORVA_HOST_API int32_t ovedRemoveWatchWinMsg(OvWatchWinMsgFn callback);
// The view number at a pixel: 2, the one view (CVPORT).
ORVA_HOST_API int32_t ovGetWinNum(int32_t x, int32_t y);
// The text of a kit result code (valid until the next call).
ORVA_HOST_API const char16_t* orvaErrorStatusText(int32_t status);
ORVA_HOST_API OdResult ovedVportTableRecords2Vports();
}

// The host's view object; its window handle is the first member.
struct OvEdDwgView {
  void* m_hWnd;
};
ORVA_HOST_API OvEdDwgView* ovedGetOrvaDwgView();
ORVA_HOST_API OdDbHostAppServices* ovdbHostApplicationServices();

// A pixel of the view (the layout of a Windows POINT).
struct OvPixel {
  int32_t x;
  int32_t y;
};
static_assert(sizeof(OvPixel) == 8, "a pixel point is two 32-bit integers");

// Pixels of the one virtual view and world points; view number 0, -1 or 2 is the one view.
ORVA_HOST_API void ovedCoordFromPixelToWorld(OvPixel pixel, sds_point world);
ORVA_HOST_API bool ovedCoordFromPixelToWorld(int32_t viewNumber, OvPixel pixel, sds_point world);
ORVA_HOST_API bool ovedCoordFromWorldToPixel(int32_t viewNumber, const sds_point world, OvPixel& pixel);
ORVA_HOST_API bool ovedGetCurrentUCS(OdGeMatrix3d& ucs);
ORVA_HOST_API bool ovedSetCurrentUCS(const OdGeMatrix3d& ucs);
// The UCS that the last UCS change (the UCS command, or ovedSetCurrentUCS) replaced; false when none is left.
ORVA_HOST_API bool ovedRestorePreviousUCS();
// A plain UCS change (ovedSetCurrentUCS, the UCS command, Previous) names no coordinate system and is no
// orthographic one. These two change the UCS and remember what it is: a named record (UCSNAME answers its
// name) or the orthographic kind 1 top, 2 bottom, 3 front, 4 back, 5 left, 6 right; false when refused.
ORVA_HOST_API bool ovedSetCurrentNamedUCS(const OdDbObjectId& ucsRecord);
ORVA_HOST_API bool ovedSetCurrentOrthographicUCS(int kind, const OdGeMatrix3d& ucs);
// Sets a drawing's current UCS (the current drawing when null) from the named record of that drawing: its
// origin, its X axis and its Y axis made square to X, both of unit length; false when they span no plane.
ORVA_HOST_API bool ovedSetNamedUCSOf(const OdDbDatabase* database, const OdDbObjectId& ucsRecord);
// The orthographic kind of a drawing's current UCS (0: none); the current drawing when null.
ORVA_HOST_API int ovedUcsOrthographicKind(const OdDbDatabase* database);
// The named UCS record current in a drawing (null: none, or it is erased); the current drawing when null.
ORVA_HOST_API OdDbObjectId ovedCurrentNamedUCS(const OdDbDatabase* database);
// A drawing's snap, as SNAPMODE gives the current drawing's: the active viewport of the sheet it shows, else
// its "*Active" viewport record; false, with nothing read or written, for a drawing that has neither.
ORVA_HOST_API bool ovedSnapOf(const OdDbDatabase* database, bool& on);
ORVA_HOST_API bool ovedSetSnapOf(OdDbDatabase* database, bool on);
// A drawing's current UCS (to world), kept with its header; the current drawing when null.
// False, with the world's, for a drawing no open document holds.
ORVA_HOST_API bool ovedGetUCSOf(const OdDbDatabase* database, OdGeMatrix3d& ucs);
// Sets a drawing's current UCS as ovedSetCurrentUCS sets the current drawing's (the current drawing when
// null); false for a drawing of no open document or a singular matrix.
ORVA_HOST_API bool ovedSetUCSOf(const OdDbDatabase* database, const OdGeMatrix3d& ucs);
// The current drawing's whole UCS state: a command that sets a UCS for its own work takes it first and gives
// it back at its end, so the caller keeps its named or orthographic UCS and UCS P skips the command's frames.
struct OvSavedUcs {
  const OdDbDatabase* database = nullptr;  // null: there was no current drawing
  OdGeMatrix3d ucs;
  OdDbObjectId named;
  int orthographic = 0;
  std::vector<OdGeMatrix3d> previous;
};
ORVA_HOST_API OvSavedUcs ovedSaveUCS();
// False, and nothing changed, when the drawing it was taken from is not the current one.
ORVA_HOST_API bool ovedRestoreUCS(const OvSavedUcs& saved);

namespace ovhost {
// What the progress meter recorded: "label min max", then each position, then "restore".
ORVA_HOST_API std::vector<std::u16string> progressLog();
}
