// The library-wide state and the settings window's entry point.
#include <memory>

#include "CallFunctions.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "ColumnTableSheet.h"
#include "TablesDLL.h"
#include "TzRegistry.h"
#include "sds.h"
#include "ui/afxdlgs.h"
#include "win/module.h"

// Registry section of the table being set up, shared by the dialogs of this library. The
// ColumnTableSheet constructor sets it, first to the section of the table kind and in edit mode
// afterwards to EDIT_DATA, so the key a dialog gets depends on when it reads this.
std::u16string currentTableKey = u"COLUMNTABLE";

BEGIN_MESSAGE_MAP(CTablesDLLApp, CWinApp)
END_MESSAGE_MAP()

CTablesDLLApp::CTablesDLLApp() = default;

namespace {

// A non-null sheet means that the settings exist, even if no window could be made for them.
struct LibraryState {
    ColumnTableSheet* sheet = nullptr;
    HINSTANCE savedResources = nullptr;
    HMODULE resources = nullptr;
};

LibraryState& state()
{
    static LibraryState s;
    return s;
}

int32_t createWindow(int32_t tableKind, InsertTable* table, bool edit)
{
    LibraryState& s = state();
    // A second request while a sheet exists is refused with 0 and leaves that sheet untouched.
    if (s.sheet) return 0;
    s.savedResources = AfxGetResourceHandle();
    s.resources = LoadLibraryW(kTableResourceFile);
    // Without the resource library the window cannot be made from its template; the pages still hold
    // their settings and the plug-in goes on with them.
    if (s.resources) AfxSetResourceHandle(s.resources);
    // The resource handle has to be switched before this point: the constructor loads its icon
    // through it, and Create later needs the dialog template.
    s.sheet = new ColumnTableSheet(tableKind, table, edit);
    // Loaded before Create, so that the exchange in OnInitDialog already shows the values of the
    // record.
    if (edit) s.sheet->loadFromPlugin();
    if (s.resources && s.sheet->Create(ColumnTableSheet::IDD, nullptr)) s.sheet->ShowWindow(SW_SHOW);
    // A new table gets the stored settings at once, with or without a window. For an edited table
    // nothing is written back here.
    if (!edit) s.sheet->apply();
    return 1;
}

int32_t destroyWindow()
{
    LibraryState& s = state();
    const bool existed = s.sheet != nullptr;
    if (s.sheet) {
        // Saved first, because the controls and the placement can be read only while the window
        // lives.
        s.sheet->saveState();
        if (s.sheet->m_hWnd) s.sheet->DestroyWindow();
        delete s.sheet;
        s.sheet = nullptr;
    }
    // Restored before FreeLibrary, so the handle does not go on naming a module that is about to
    // be unloaded.
    AfxSetResourceHandle(s.savedResources);
    if (s.resources) FreeLibrary(s.resources);
    s.resources = nullptr;
    return existed ? 1 : 0;
}

int32_t askListFile(InsertTable* table)
{
    if (ColumnTableSheet* sheet = state().sheet; sheet && sheet->m_hWnd) sheet->ShowWindow(SW_HIDE);
    void* main = nullptr;
    sds_getmainhwnd(&main);
    const char16_t* drawing = table ? table->drawingName() : nullptr;
    CFileDialog dialog(FALSE, u"*.lst", drawing, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                       u"Table TXT Files (*.lst)|*.lst||", CWnd::FromHandle(static_cast<HWND>(main)));
    if (dialog.DoModal() != IDOK) return 0;
    const CString path = dialog.GetPathName();
    // The pointer belongs to the local path and is valid only until this function returns.
    if (table) table->setValue(4, 0, reinterpret_cast<intptr_t>(path.GetString()));
    return 1;
}

}  // namespace

const char16_t* TableKindSection(int32_t tableKind)
{
    switch (tableKind) {
    case 2: return u"ROWTABLE";
    case 3: return u"FREELENGTHTABLE";
    default: return u"COLUMNTABLE";
    }
}

const char16_t* GetStandardKeyName()
{
    static const char16_t* const names[] = {u"CSN", u"EUR", u"DIN", u"BS", u"NEN"};
    // Without the base plug-in or its export there is no standard to report.
    HMODULE base = GetModuleHandleW(u"PvReoBase.orx");
    if (!base || !GetProcAddress(base, "getConcreteStandard")) return u"OTHER";
    const int32_t standard = CallGetConcreteStandard();
    // An index outside the table falls back: 1 gives EUR, while 5 or -1 gives OTHER.
    return standard >= 0 && standard < 5 ? names[standard] : u"OTHER";
}

ColumnTableSheet* CurrentTableSheet() { return state().sheet; }

ColumnTableSheet* OwningTableSheet(HWND dialog)
{
    ColumnTableSheet* sheet = CurrentTableSheet();
    if (!sheet || !sheet->m_hWnd || !dialog) return nullptr;
    // Climbs the chain of parents and owners, so a dialog opened from a page, or from another
    // dialog of that page, still finds the sheet.
    for (HWND owner = ::GetParent(dialog); owner; owner = ::GetParent(owner))
        if (owner == sheet->m_hWnd) return sheet;
    return nullptr;
}

void TranslateTableDialog(HWND window, UINT templateId)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(window, kTableDialogTextGroup, templateId);
}

std::u16string TableDialogText(int32_t textId)
{
    // One unit more than the capacity passed below, so the text stays terminated. If the module or
    // its export is missing, the result is empty.
    char16_t text[101] = {};
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto get = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            get(kTableDialogTextGroup, textId, text, 100, 0, nullptr, 0);
    return text;
}

// On failure out keeps its old value, so a caller can preset a default.
bool ReadTableText(TzRegistry& registry, const char16_t* name, std::u16string& out)
{
    char16_t text[501] = {};
    if (!registry.GetTzString || !registry.GetTzString(name, text, 500)) return false;
    out = text;
    return true;
}

int32_t RunColumnBarTable(int32_t mode, int32_t tableKind, InsertTable* table, int32_t editFlag)
{
    ColumnTableSheet* sheet = state().sheet;
    switch (mode) {
    // Only the low byte of the flag counts: 0x101 still means edit, 0x100 does not.
    case 0: return createWindow(tableKind, table, (editFlag & 0xFF) == 1);
    case 1: return destroyWindow();
    case 2:
        if (!sheet) return 0;
        if (sheet->m_hWnd) sheet->ShowWindow(sheet->IsWindowVisible() ? SW_HIDE : SW_SHOW);
        return 1;
    case 3:
        if (!sheet) return 0;
        sheet->apply();
        return 1;
    case 4: return askListFile(table);
    default: return 0;
    }
}
