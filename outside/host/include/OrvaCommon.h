// The host core's services for platform modules: command registration, the host's texts by table and
// number, and the handles the host and every module share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EdCommandStack.h"
#include "OvHost.h"
#include "win/types.h"

class OdRxModule;
class OdDbDatabase;
class CPropertySheet;
struct HMENU__;  // a menu handle of the UI framework

namespace CommandUtils {
// Adds a command to the kit's command stack. `module` is the owning module, or null for none.
ORVA_HOST_API void registerCommand(const char16_t* group, const char16_t* globalName, const char16_t* localName,
                                   int32_t flags, OdEdCommandFunction function, OdRxModule* module);
// Adds a command object under its own names and group (the kit's errors of OdEdCommandStack::addCommand
// pass on).
ORVA_HOST_API void registerCommand(OdEdCommand* command);
}  // namespace CommandUtils

namespace PvPrompts {
// Text `id` of the host's resource table `table` ("ORVA_RC2", "ORVARES" or the raster engine's
// "RASTERUISTRINGS", all in OrvaRes.dll beside the program). `language` 0 is the interface's. When the table has no such text: with `useDefault`, the text
// becomes `defaultText` (empty when null); without it, the text is left as it was. Answers whether the
// table had the text.
ORVA_HOST_API bool getPrompt(std::u16string& text, uint32_t id, const char16_t* table, int32_t language,
                             bool useDefault, const char16_t* defaultText);
// The translation database of a program that runs the host's texts without the host, and its language.
// The texts above come from the resource tables still: the database is kept for the translation tools.
ORVA_HOST_API void initResDatabase(const char16_t* databasePath, int32_t language);
ORVA_HOST_API std::u16string resDatabase(int32_t* language = nullptr);
// The caption (with `withCaption`) and the control texts of a dialog from template `templateId` of the
// group's resource library, so that a dialog shows the texts of the interface language's library. Controls
// the template gives no text, and edit and combo boxes, keep theirs. False when the group has no such
// template.
ORVA_HOST_API bool setDialogAndControlText(HWND dialog, uint32_t templateId, const char16_t* group,
                                           bool withCaption);
// Each page's tab caption from its template's caption in the group's library; false when a page's
// template is missing there.
ORVA_HOST_API bool setPropertyPageTitles(CPropertySheet* sheet, const char16_t* group, bool withCaption);
// The title in the interface language: the translation database holds no titles here, so the title stays.
ORVA_HOST_API void updateDialogTitle(HWND dialog);
// The texts of a menu's items (sub-menus included) from menu `menuId` of the group's resource library,
// item by command; items that menu lacks keep theirs. False when the group has no such menu.
ORVA_HOST_API bool setMenuText(HMENU__* menu, uint32_t menuId, const char16_t* group);
}  // namespace PvPrompts

// Text `id` of a resource group's table (as PvPrompts::getPrompt takes them); empty when missing.
class ORVA_HOST_API __ResourceString {
public:
  __ResourceString(uint32_t id, const char16_t* group);
  operator const char16_t*() const { return m_text.c_str(); }
  const std::u16string& str() const { return m_text; }

private:
  std::u16string m_text;
};

struct tagRGBQUAD;

// The host main window's colour state, which the colour tools paint indices by.
class ORVA_HOST_API COrvaMainWindow {
public:
  // Index 255 paints the light grey 0xC8C8C8 and index 7 black (off at start).
  bool grey255 = false;
  // Indices paint as the red, green and blue of the host palette, not through the logical palette (on at
  // start: the headless host paints in RGB).
  bool directRgb = true;
  // The drawing windows the main window holds (none in a host without windows).
  int32_t documentWindowCount() const;
};

class ORVA_HOST_API OrvaSharedGlobals {
public:
  // The main window's colour state; one for the process.
  static COrvaMainWindow* GetCMainWindow();
  // How often GetCMainWindow was asked (tests take the main window away with SetCMainWindowMissing).
  static int32_t GetCMainWindowRequests();
  static void SetCMainWindowMissing(bool missing);
  // Whether the drawing explorer's window is open, and whether a modeless window is being opened (the
  // explorer raises it round its showing); both off at start, only kept for who reads them.
  static void SetExplorerWindowIsOpen(bool open);
  static bool GetExplorerWindowIsOpen();
  static void setNonModalDialogOpening(bool opening);
  static bool getNonModalDialogOpening();
  // The host palette, 256 entries: entry i holds the colour of index i + 1, the last is black.
  static const tagRGBQUAD* Get_PaletteColors();
  static HWND GetMainHWND();
  // The translation assistant's library, loaded once for the host and all modules (null: not loaded).
  static HMODULE GetTranslationInstance();
  static void SetTranslationInstance(HMODULE instance);
  // The colour index temporary graphics are drawn in over the background (7, the contrast colour).
  static OdUInt16 Get_XorColorIndex();
  // The background colour the host keeps (BKGCOLOR read again; the database is not used), 0x00RRGGBB.
  static void updateCachedBkgColor(OdDbDatabase* database);
  static OdUInt32 cachedBkgColor();
  // Whether a real-time view operation (a live pan or zoom) is running; off at start, set by the
  // operation (and by tests).
  static bool GetIsInsideRealTime();
  static void SetIsInsideRealTime(bool inside);
  // Whether a plug-in's dialog waits for input the host must not take (off at start), and whether the
  // host is to stop repeating the running command (off at start); both only kept for who reads them.
  static bool GetIsInputPending();
  static void SetIsInputPending(bool pending);
  static bool GetEndMultipleCommand();
  static void SetEndMultipleCommand(bool end);
  // Whether colours are drawn exactly as given, not mapped for contrast (off at start); overlays set it
  // round what they draw.
  static bool getUseExactColorFlag();
  static void setUseExactColorFlag(bool exact);
  // Whether the container cache lists are to be built again (off at start); a layout switch raises it.
  static void SetResetContainerCacheLists(bool reset);
  static bool GetResetContainerCacheLists();
  // Whether new points align with the Z-polar and ortho tracking (on at start); the primitive jigs turn
  // it off while the base is dragged.
  static void SetCreateZPolarOrOrthoAligns(bool on);
  static bool GetCreateZPolarOrOrthoAligns();
  // The distance of the angle mode of point input (0 at start).
  static double GetAngModeDistance();
  static void SetAngModeDistance(double distance);
  // Whether the drawing explorer asked for the reference attach that XREF carries out next (its
  // parameters: OrvaEdCommandContext::getXrefParams); the explorer sets and clears it.
  static bool IsXrefAttachFromOrvaExplorer();
  static void SetXrefAttachFromOrvaExplorer(bool on);
  // The drawing host command 4136 opens next (empty: none); a module sets it round that command.
  static void SetFilePathForOpen(const std::u16string& path);
  static void ClearFilePathForOpen();
  static std::u16string GetFilePathForOpen();
  // The folder of the file opened last (empty before any), with its trailing separator; the explorer
  // sets it to the folder it wrote a block to.
  static std::u16string GetLastOpenFilePath();
  static void SetLastOpenFilePath(const std::u16string& folder);
  // Whether the command running now was typed at the command line (on at start); the explorer turns it
  // off round the commands it starts and puts it back.
  static bool GetIsAtCommandLine();
  static void SetIsAtCommandLine(bool on);
  // The files IMAGEATTACH attaches next, from a chain of string items (the texts are copied; null
  // empties it).
  static void SetImageAttachPath(const struct sds_resbuf* paths);
  static std::vector<std::u16string> GetImageAttachPath();
  // The five choices of the image attach dialog between attaches, in this order: insertion point,
  // rotation and size given on screen, placement from a world file, aspect ratio kept. Before any Set:
  // the point on screen and the aspect kept, the rest off.
  static void GetImageParameters(int& pointOnScreen, int& rotationOnScreen, int& sizeOnScreen, int& useWorldFile,
                                 int& keepAspect);
  static void SetImageParameters(int pointOnScreen, int rotationOnScreen, int sizeOnScreen, int useWorldFile,
                                 int keepAspect);
};

// The host's system-variable tools.
class ORVA_HOST_API SysVarsTool {
public:
  // Settles what a changed variable contradicts (kind 1: the object snap settings after AUTOSNAP).
  static void checkAndResolveConflict(int kind);
};

namespace GlobalSearch {
// Makes the search path (SRCHPATH's value) the process's module search path.
ORVA_HOST_API void UpdatePathEnvironmentVariable(const std::u16string& searchPath);

// The host's file search (as sds_findfile: the name as given, the current drawing's folder, the support
// path): 5100 with the full path in result (capacity characters, terminator included), -5001 when none is
// found or the path does not fit.
ORVA_HOST_API int32_t Find(const char16_t* name, char16_t* result, int32_t capacity);
// The same search for a whole path: the full path found, or empty. Mode 0 is the only one the host has.
ORVA_HOST_API std::u16string FindFile(const std::u16string& name, int32_t mode = 0);

// Whether a path (Windows form, or the platform's) names a file or folder that exists.
class ORVA_HOST_API PathAccess {
public:
  bool exists(const char16_t* path) const;
};

// Finds a module file: in the folders added, in the order added, then beside the program and along PATH.
class ORVA_HOST_API ModuleSearch {
public:
  void AddSpecificPath(const char16_t* folder);
  bool FindModule(const char16_t* name);
  // The full Windows-form path FindModule found; empty when it found none.
  const std::u16string& getResult() const { return m_result; }

private:
  std::vector<std::u16string> m_folders;
  std::u16string m_result;
};
}  // namespace GlobalSearch
