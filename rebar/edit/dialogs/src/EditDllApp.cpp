/*
 * Holds the application object of the edit dialogs and the helpers they share. The resource
 * library and the dialogs' data are created at first request and released in ExitInstance. Texts
 * and translations come from PvReoODBC.dll, looked up at each call, and do without it when it is
 * not loaded. The module classes at the end bind plug-in functions to their slots by name.
 */
#include "EditDllApp.h"

#include <cmath>
#include <new>

#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "win/module.h"

CYlRcEditDllApp::CYlRcEditDllApp(const char16_t* resourceFile) : CWinApp(kEditAppName), resourceFile(resourceFile) {}

CYlRcEditDllApp::~CYlRcEditDllApp() = default;

int CYlRcEditDllApp::ExitInstance()
{
    // The loader puts the previous resource source back.
    resources.reset();
    anchorLengthData.reset();
    mandrelData.reset();
    return CWinApp::ExitInstance();
}

bool CYlRcEditDllApp::ensureResources()
{
    if (resources && resources->isLoaded()) return true;
    // The loader stays after a failed load, so a missing library is reported once.
    if (resources) return false;
    // If the allocation itself fails, resources stays empty and the next call tries again, unlike
    // after a failed load.
    resources.reset(new (std::nothrow) CResourceTzr(resourceFile));
    if (!resources || !resources->isLoaded()) return false;
    icon = LoadIconW(resources->getModule(), MAKEINTRESOURCEW(kEditIconId));
    return true;
}

AnchorLengthData* CYlRcEditDllApp::getAnchorLengthData()
{
    // The same object is returned until ExitInstance, so its values outlast a single dialog.
    // Callers get null when memory runs out.
    if (!anchorLengthData) anchorLengthData.reset(new (std::nothrow) AnchorLengthData());
    return anchorLengthData.get();
}

BarStartParams* CYlRcEditDllApp::getBarStartParams()
{
    if (!mandrelData) mandrelData.reset(new (std::nothrow) BarStartParams());
    return mandrelData.get();
}

bool CYlRcEditDllApp::allValuesEqual(const double* values, int32_t count)
{
    if (!values || count < 1) return false;
    // Written as a negated equality, so a NaN gives false, even as the only value.
    for (int32_t i = 0; i < count; ++i)
        if (!(values[i] == values[0])) return false;
    return true;
}

CYlRcEditDllApp* EditApp() { return dynamic_cast<CYlRcEditDllApp*>(AfxGetApp()); }

void PrepareEditDialog(CDialog& dialog, UINT templateId)
{
    // GetModuleHandleW finds only a library that is already loaded and adds no reference to it.
    // Without it the dialog keeps the texts of its template.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), kEditTextGroup, int32_t(templateId));
    if (CYlRcEditDllApp* app = EditApp()) dialog.SetIcon(app->icon, FALSE);
}

void SelectWholeText(HWND edit)
{
    if (!::IsWindow(edit)) return;
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

CRect DialogChildRect(CWnd& dialog, int id)
{
    CRect r;
    if (HWND item = ::GetDlgItem(dialog.GetSafeHwnd(), id)) {
        ::GetWindowRect(item, &r);
        dialog.ScreenToClient(&r);
    }
    return r;
}

CString EditDbString(int32_t textId, int32_t capacity)
{
    // At least one character is needed, as back() below is undefined on an empty buffer.
    std::u16string buffer(size_t(capacity > 0 ? capacity : 1), u'\0');
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto text = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            text(13, textId, buffer.data(), int32_t(buffer.size()), 0, nullptr, 0);
    // Ends the string even when the text has filled the whole buffer.
    buffer.back() = 0;
    return CString(buffer.c_str());
}

// ---------------------------------------------------------------- bindings

namespace {
template <class Binding, size_t N>
bool bindInOrder(Binding& binding, void* Binding::*const (&slots)[N], const char* const (&names)[N])
{
    // Slot and name are paired by index alone, so both lists must keep the same order: a swap
    // would compile and bind the wrong function. The first name that fails ends the binding.
    for (size_t i = 0; i < N; ++i)
        if (!binding.resolve(binding.*slots[i], names[i])) return false;
    return true;
}
}  // namespace

MEditArx::MEditArx() : CModule(u"PvReoEdit.orx", true) {}

bool MEditArx::bindAll()
{
    static void* MEditArx::*const slots[] = {&MEditArx::EditBarPreview, &MEditArx::EditBarSegments,
                                             &MEditArx::PrepareForDistEdit, &MEditArx::CleanAfterDistEdit,
                                             &MEditArx::ValidItemNumber, &MEditArx::BackAfterDistEdit};
    static const char* const names[] = {"EditBarPreview", "EditBarSegments", "PrepareForDistEdit",
                                        "CleanAfterDistEdit", "ValidItemNumber", "BackAfterDistEdit"};
    return bindInOrder(*this, slots, names);
}

MBarDll::MBarDll() : CModule(u"PvReoBar.dll", true) {}

bool MBarDll::bindAnchorDlg() { return resolve(AnchorDlg, "AnchorDlg"); }
