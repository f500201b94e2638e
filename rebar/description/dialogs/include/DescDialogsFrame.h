// The frame of the description dialog library PvReoDescription.dll: its application object, the open
// modeless dialogs, the resource library each entry point holds, what every dialog does when it starts,
// the modal loop with its pick codes, the layer look-up of the layer standard, and the calls into other
// modules by file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ProcAddress.h"
#include "UiKit.h"
#include "ui/afx.h"

class CDescription_DLLApp : public CWinApp {
public:
    CDescription_DLLApp();

protected:
    DECLARE_MESSAGE_MAP()
};

inline constexpr const char16_t* kDescResourceFile = u"PvReoDescription.tzr";
inline constexpr const char16_t* kDescPluginFile = u"PvReoDescription.orx";
inline constexpr int32_t kDescDialogTextGroup = 15;
inline constexpr int32_t kDescIcon = 130;
// Texts of group 13 shown when another module or one of its exports cannot be had.
inline constexpr int32_t kTextModuleMissing = 5068;
inline constexpr int32_t kTextExportMissing = 5024;
inline constexpr int kIconStop = 16, kIconWarning = 48;

// The three modeless dialogs; null while none of the kind is open.
struct OpenDescDialogs {
    CDialog* mask = nullptr;
    CDialog* itemLess = nullptr;
    CDialog* row = nullptr;
};
OpenDescDialogs& DescDialogsOpen();

// An entry point's work with the library's module state; any exception of the work (another module is
// the caller) gives the entry point's failure result.
template <class Result, class Work>
Result RunDescExport(Result failure, Work&& work) noexcept
{
    try {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return work();
    } catch (...) {
        return failure;
    }
}

// The library's resource library for the length of a modal entry point: false after "Resource
// initialization error" (warning icon, owner the parent) when it cannot be loaded.
bool DescResourcesLoaded(const CResourceTzr& resources, HWND parent);

// The texts of the template from the text database (group 15; only when PvReoODBC.dll is loaded already)
// and, with `icon`, icon 130 as the large icon.
void PrepareDescDialog(CDialog& dialog, int32_t templateId, bool icon);

// The colours of an owner-drawn list row, opaque: the highlight for a selected row, else the window's;
// the background colour.
COLORREF PrepareRowColours(CDC& dc, UINT itemState);

// Text `id` of group 13 with the warning icon; nothing with a null owner.
void ShowDescText(HWND owner, int32_t id);

// A dialog shown again and again as the same object: its result goes to `decide`, which answers the
// export's result to end the loop, or false to show the dialog once more. -1 (the dialog was not created)
// ends the loop like Cancel unless `decide` takes it.
template <class Decide>
int32_t RunDescModalLoop(CDialog& dialog, Decide&& decide)
{
    for (;;) {
        const int32_t code = static_cast<int32_t>(dialog.DoModal());
        int32_t result = 0;
        if (decide(code, result)) return result;
    }
}

// An export of another module bound by file name for one call: the call's result, or `missing` after
// text 5068 or 5024 (owner `owner`, nothing shown with a null owner) when the file or the export is
// missing. The module is freed after the call.
template <class Fn, class Result, class... Args>
Result CallByName(HWND owner, const char16_t* file, const char* name, Result missing, Args... args)
{
    HMODULE module = LoadLibraryW(file);
    if (!module) {
        ShowDescText(owner, kTextModuleMissing);
        return missing;
    }
    Result result = missing;
    if (Fn fn = GetProcAs<Fn>(module, name)) {
        try {
            result = static_cast<Result>(fn(args...));
        } catch (...) {
            FreeLibrary(module);
            throw;
        }
    } else {
        ShowDescText(owner, kTextExportMissing);
    }
    FreeLibrary(module);
    return result;
}

// ---- the layer standard

// Where GetKeyWordLayers of the layer manager hands its names while a look-up runs; null otherwise.
std::vector<std::u16string>*& LayerNameCollector();
// The callback given to GetKeyWordLayers: appends to the collector, nothing while there is none.
void CollectLayerName(const char16_t* name);
// The layer manager's layers of the key word into `names` (emptied first); false when it refuses it.
bool CollectKeyWordLayers(uint8_t (*getKeyWordLayers)(void (*)(const char16_t*), uint16_t), int32_t keyWord,
                          std::vector<std::u16string>& names);
// The first layer of the key word into `text` (`room` characters with the terminator; a longer name is
// cut, an empty list gives an empty name). False, `text` untouched, when the layer manager cannot be bound
// ("What a shame") or refuses the key word.
bool KeyWordLayer(int32_t keyWord, char16_t* text, size_t room);
// The name copied into a buffer of `room` characters with the terminator; nothing for a null buffer.
void CopyLayerName(const std::u16string& name, char16_t* buffer, size_t room);
