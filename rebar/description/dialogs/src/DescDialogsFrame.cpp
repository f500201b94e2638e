/*
 * Holds what the description dialogs share: the record of which dialogs are open, the resource
 * check, translation and icon at opening, row colours, message texts and the layer names of a key
 * word. The layer functions form a chain: KeyWordLayer binds the layer library,
 * CollectKeyWordLayers gathers the names through a callback, and CopyLayerName cuts the first one
 * to the buffer. The callback takes only a name, so the list being filled is reached through one
 * shared pointer.
 */
#include "DescDialogsFrame.h"

#include <algorithm>

#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "PvReoODBC.h"
#include "TZConcreteLayer.h"
#include "win/module.h"

BEGIN_MESSAGE_MAP(CDescription_DLLApp, CWinApp)
END_MESSAGE_MAP()

CDescription_DLLApp::CDescription_DLLApp() : CWinApp(u"PvReoDescription") {}

OpenDescDialogs& DescDialogsOpen()
{
    // A single instance for the module, returned by reference so that all callers see and change
    // the same state.
    static OpenDescDialogs open;
    return open;
}

bool DescResourcesLoaded(const CResourceTzr& resources, HWND parent)
{
    // The message appears only on failure, so a caller that gets false need not report it again.
    if (resources.isLoaded()) return true;
    CallMsgBoxEx(parent, u"Resource initialization error", kIconWarning);
    return false;
}

void PrepareDescDialog(CDialog& dialog, int32_t templateId, bool icon)
{
    // The text database is only looked for among the loaded modules, never loaded from here.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), kDescDialogTextGroup, templateId);
    if (icon) dialog.SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kDescIcon)), TRUE);
}

// Sets the text colours of the context and returns the background, which the caller still has to
// fill itself.
COLORREF PrepareRowColours(CDC& dc, UINT itemState)
{
    const bool selected = (itemState & ODS_SELECTED) != 0;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkColor(back);
    dc.SetBkMode(OPAQUE);
    return back;
}

void ShowDescText(HWND owner, int32_t id)
{
    // Without an owner window the text is not shown at all.
    if (owner) ShowDbText(owner, id, kIconWarning);
}

std::vector<std::u16string>*& LayerNameCollector()
{
    static std::vector<std::u16string>* collector = nullptr;
    return collector;
}

void CollectLayerName(const char16_t* name)
{
    if (std::vector<std::u16string>* names = LayerNameCollector()) names->push_back(name ? name : u"");
}

bool CollectKeyWordLayers(uint8_t (*getKeyWordLayers)(void (*)(const char16_t*), uint16_t), int32_t keyWord,
                          std::vector<std::u16string>& names)
{
    names.clear();
    // Only one collection can run at a time: a second one started from inside the callback would
    // redirect the names and then clear the pointer.
    LayerNameCollector() = &names;
    bool answered = false;
    try {
        answered = getKeyWordLayers(&CollectLayerName, static_cast<uint16_t>(keyWord)) != 0;
    } catch (...) {
        // The list belongs to the caller, so the pointer is cleared on the error path as well;
        // left set, it would outlive the list.
        LayerNameCollector() = nullptr;
        throw;
    }
    LayerNameCollector() = nullptr;
    return answered;
}

void CopyLayerName(const std::u16string& name, char16_t* buffer, size_t room)
{
    if (!buffer || room == 0) return;
    // One place is kept for the terminator: a room of 100 takes at most 99 characters.
    const size_t n = std::min(name.size(), room - 1);
    std::copy_n(name.data(), n, buffer);
    buffer[n] = 0;
}

bool KeyWordLayer(int32_t keyWord, char16_t* text, size_t room)
{
    TZConcreteLayer layers;
    if (!layers.module) {
        CallMsgBoxEx(nullptr, u"What a shame", kIconWarning);
        return false;
    }
    std::vector<std::u16string> names;
    if (!CollectKeyWordLayers(layers.GetKeyWordLayers, keyWord, names)) return false;
    // An empty list is no failure: the text becomes empty and the result is true. On false the
    // buffer is left as it was.
    CopyLayerName(names.empty() ? std::u16string() : names.front(), text, room);
    return true;
}
