// The layer manager's dialog library PvReoLayerManager.dll: its application object, the dialog icon, the
// helpers every dialog of the library uses, and the common frame of the exports that show the user layer
// sets of one key word.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/afx.h"

class YlRcLayerManager;

class CLayerDllApp : public CWinApp {
public:
    CLayerDllApp() : CWinApp(nullptr) {}

protected:
    DECLARE_MESSAGE_MAP()
};

inline constexpr const char16_t* kLayerResourceFile = u"PvReoLayerManager.tzr";
inline constexpr int32_t kLayerTextGroup = 22;
inline constexpr int32_t kLayerDialogIconId = 89;
// The capacity of a path in the settings folder, terminator included.
inline constexpr size_t kLayerPathCapacity = 264;

// The icon every dialog of the library shows; loaded anew by each export from the resource library.
HICON& LayerDialogIcon();

// Text `id` of group 22, from PvReoODBC.dll when it is loaded already; empty otherwise.
std::u16string LoadLayerText(int32_t id);
// Colours 1 to 7 by their names (texts 5705-5711 of group 13), any other by its number.
std::u16string GetColorName(int32_t colour);
// The colour of a name: 1 to 7 for the seven names (a missing text names nothing), else the number the
// name starts with (0 when none), cut to 16 bits.
uint16_t GetColorIndex(const char16_t* name);
// `file` in the folder of the environment variable `variable`, written to `path` (kLayerPathCapacity
// characters); false with `path` untouched when the variable is unset or empty or the path too long.
bool MakeBinFilePath(const char* variable, const char16_t* file, char16_t* path);

// The dialog's captions and control texts from the text database, when it is loaded (group 22, by template).
void TranslateLayerDialog(HWND dialog, UINT templateId);
// Column widths kept under "YlRcLayerManager"\`key`, one value name per column: read into `widths` (a value
// that is missing or wider than any screen leaves its entry), written from them. Nothing without the registry.
void ReadLayerWidths(const char16_t* key, const char16_t* const* names, int32_t* widths, int count);
void WriteLayerWidths(const char16_t* key, const char16_t* const* names, const int32_t* widths, int count);

// The file proposed for saving the layer standard that came from `fileBDT`: that name (upper case) when
// it is a key-word file, else BLAYKEY.BDT, in the settings folder; empty when the folder is not set.
std::u16string ProposedStandardFile(const char16_t* fileBDT);
// Lets the user save the key-word list of the standard that came from `fileBDT` under a new name; `save`
// gets the chosen file name and full path. 1 saved, 2 cancelled, 0 without a settings folder.
int32_t SaveStandardFileAs(const char16_t* fileBDT,
                           const std::function<void(const char16_t* name, const char16_t* path)>& save);
// The same for the manager, saved through the layer manager plug-in's SaveBDTFile.
int32_t SaveLayerStandardAs(YlRcLayerManager* manager);

// The resource library of one export call, the module's current one while it lives, with the dialog icon
// loaded from it; silent when the library is missing.
class LayerResources {
public:
    LayerResources();
    LayerResources(const LayerResources&) = delete;
    LayerResources& operator=(const LayerResources&) = delete;
    ~LayerResources();
    bool isLoaded() const { return module != nullptr; }

private:
    HMODULE module = nullptr;
    HINSTANCE previous = nullptr;
};

// What the user layer sets dialog of one key word is shown with and what it answers.
struct LayerUserCall {
    YlRcLayerManager* manager = nullptr;
    uint16_t keyWord = 0;
    int32_t hidePick = 0;
    int32_t chooseMode = 0;
    std::u16string prompt;
    std::u16string group;            // in: the key word's group; out: the group as the dialog left it
    std::u16string preselectedUser;  // choose mode: the user to select at start
    std::u16string chosenUser;       // choose mode: the user chosen on OK
};
// Runs the dialog modally on the call; its result (1 OK, 2 Cancel, 0 not shown).
using LayerUserRunner = std::function<int32_t(LayerUserCall&)>;
using LayerSaveAs = std::function<void()>;

// SetParamsGroupDll after its binding and resources: the dialog, then the save-as offer when OK changed
// the group.
int32_t RunParamsGroup(LayerUserCall& call, const LayerUserRunner& run, const LayerSaveAs& saveAs);
// GetExtentGroup after its binding and resources: the preselection from a full layer name in `buffer`,
// the dialog, the chosen name back in `buffer` (at most length - 1 characters and the terminator) and the
// save-as offer when OK changed the group. 0 without a dialog when the name is shorter than the group.
int32_t RunExtentGroup(LayerUserCall& call, bool userOnly, char16_t* buffer, int32_t length,
                       const LayerUserRunner& run, const LayerSaveAs& saveAs);
// The user layer sets dialog of the library.
int32_t RunLayerUserDialog(LayerUserCall& call);
