/*
 * Holds the library's application object and the helpers its dialogs share. InitInstance binds the
 * function slots the dialogs call, loadResources brings in the resource file on demand, and
 * ExitInstance closes what is still open before releasing it. The two list callbacks write to
 * whichever control the global targets point at, so a caller sets the target just before an
 * enumeration and clears it after.
 */
#include "FormworkApp.h"

#include <new>

#include "ConcreteExports.h"
#include "DbTextFormat.h"
#include "FormworkDialogs.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "win/module.h"

namespace {
// Set by the constructor and cleared by the destructor of the same object, so FormworkApp() can
// return null.
CFormworkApp* g_app = nullptr;
}  // namespace

CComboBox* g_comboTarget = nullptr;
CListBox* g_listTarget = nullptr;

BEGIN_MESSAGE_MAP(CFormworkApp, CWinApp)
END_MESSAGE_MAP()

CFormworkApp::CFormworkApp() : CWinApp(FormworkDialogs::kAppName) { g_app = this; }

CFormworkApp::~CFormworkApp()
{
    if (g_app == this) g_app = nullptr;
}

CFormworkApp* FormworkApp() { return g_app; }

BOOL CFormworkApp::InitInstance()
{
    // Each binding has told the name it missed.
    if (!formwork.bindAll()) return FALSE;
    // In an MFC DLL, FALSE from here makes the load itself fail.
    if (!common.bindAll()) return FALSE;
    return CWinApp::InitInstance();
}

int CFormworkApp::ExitInstance()
{
    // A drawing dialog left open would outlive the code of its window.
    if (CKresleni* dialog = g_drawingDialog) {
        // The dialog deletes its own object when destroyed, so the global is cleared first and
        // never points at freed memory.
        g_drawingDialog = nullptr;
        dialog->DestroyWindow();
    }
    // Comes after the dialog is destroyed, which may still use the resources.
    unloadResources();
    return CWinApp::ExitInstance();
}

bool CFormworkApp::loadResources()
{
    if (resources) return true;
    resources = new (std::nothrow) CResourceTzr(FormworkDialogs::kResourceFile);
    if (!resources || !resources->isLoaded()) return false;
    icon = FormworkDialogs::LoadLibraryIcon();
    return true;
}

void CFormworkApp::unloadResources()
{
    delete resources;
    // Resetting the pointer lets loadResources load the file again.
    resources = nullptr;
}

bool CFormworkApp::CallRoundingDlg(HWND parent, UnitsAndInputs* units, double* lineSegment, double* arcSegment,
                                   double* rounding, uint8_t* divideSame, uint8_t* firstLonger,
                                   int32_t* roundingType)
{
    MConcreteDll concreteDll;
    // The slot below is called without a null test, so binding must succeed first. False therefore
    // means either a failed binding or an answer other than 1.
    if (!concreteDll.bindAll()) return false;
    return CModule::slotAs<ConcreteExport::RoundingDlg>(concreteDll.RoundingDlg)(
               parent, units, lineSegment, arcSegment, rounding, divideSame, firstLonger, roundingType) == 1;
}

bool CFormworkApp::CallSetComboBox(UnitsAndInputs* units, CComboBox* segmentList, CComboBox* totalList,
                                   int32_t* segmentIndex, int32_t* totalIndex, double* segmentStep, double* arcStep,
                                   double* totalStep)
{
    MConcreteDll concreteDll;
    if (!concreteDll.bindAll()) return false;
    CModule::slotAs<ConcreteExport::SetComboBox>(concreteDll.SetComboBox)(units, segmentList, totalList, segmentIndex,
                                                                           totalIndex, segmentStep, arcStep, totalStep);
    // True says only that the call was made; results come back through the pointers.
    return true;
}

void AddComboItemCallback(const char16_t* text)
{
    if (text && g_comboTarget) g_comboTarget->AddString(text);
}

void AddListItemCallback(const char16_t* text)
{
    if (text && g_listTarget) g_listTarget->AddString(text);
}

BEGIN_MESSAGE_MAP(ColorRect, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void ColorRect::OnPaint()
{
    // CPaintDC also validates the window; without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, color);
}

namespace FormworkDialogs {

HICON LoadLibraryIcon() { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kLibraryIcon)); }

void PrepareDialog(CDialog& dialog, UINT templateId, HICON icon)
{
    // The text database is only looked for among the loaded modules, never loaded from here.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), kDialogGroup, static_cast<int32_t>(templateId));
    // FALSE sets the small icon, the one in the title bar.
    dialog.SetIcon(icon, FALSE);
}

std::u16string Text(int32_t id, int32_t capacity)
{
    std::u16string text = LoadDbText(id);
    // The capacity includes a terminator: 100 keeps at most 99 characters, and 0 or less leaves
    // the text uncut.
    if (capacity > 0 && text.size() >= static_cast<size_t>(capacity)) text.resize(static_cast<size_t>(capacity) - 1);
    return text;
}

}  // namespace FormworkDialogs
