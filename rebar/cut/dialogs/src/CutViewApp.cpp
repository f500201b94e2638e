/*
 * Holds the library's application object, the globals its dialogs share and the small text helpers
 * they call. InitInstance binds the common plug-in, and ExitInstance closes open modeless windows
 * before it frees the resource library. In between, an export asks checkActiveElement and
 * loadResources before it builds a dialog, and the run methods bind the concrete module anew for
 * each settings dialog. g_cutSheet and g_visibilityDialog point at the open dialogs, so the
 * exports can refuse a second one and reach the first.
 */
#include "CutViewApp.h"

#include <cstdio>
#include <cwchar>
#include <new>
#include <string>

#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "CutControls.h"
#include "CutViewDialogs.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TZDataConcrete.h"
#include "win/module.h"

namespace {
CCutViewApp* g_app = nullptr;
}  // namespace

CWnd* g_cutSheet = nullptr;
CVisibilityInCut* g_visibilityDialog = nullptr;
bool g_modelessOpen = false;
CComboBox* g_comboTarget = nullptr;

// The callback takes a name and no context, so the combo box reaches it through g_comboTarget,
// which fillLineTypeCombo sets only for the length of its call.
void AddComboName(const char16_t* name)
{
    if (name && g_comboTarget) g_comboTarget->AddString(name);
}

BEGIN_MESSAGE_MAP(CCutViewApp, CWinApp)
END_MESSAGE_MAP()

CCutViewApp::CCutViewApp() : CWinApp(CutViewDialogs::kAppName) { g_app = this; }

CCutViewApp::~CCutViewApp()
{
    if (g_app == this) g_app = nullptr;
}

CCutViewApp* CutViewApp() { return g_app; }

BOOL CCutViewApp::InitInstance()
{
    // The binding has told the name it missed.
    if (!commonDll.bindAll()) return FALSE;
    CheckRegistryVersion(CutViewDialogs::kAppName, registryVersion);
    return CWinApp::InitInstance();
}

int CCutViewApp::ExitInstance()
{
    // A modeless window left open would outlive the code of its window procedure.
    if (g_visibilityDialog && g_modelessOpen) g_visibilityDialog->DestroyWindow();
    if (g_cutSheet && g_modelessOpen) g_cutSheet->DestroyWindow();
    delete resourceLibrary;
    resourceLibrary = nullptr;
    WriteRegistryVersion(CutViewDialogs::kAppName, registryVersion);
    return CWinApp::ExitInstance();
}

bool CCutViewApp::loadResources()
{
    // A failed load keeps its object, so later calls answer false again without another try.
    if (resourceLibrary) return resourceLibrary->isLoaded();
    resourceLibrary = new (std::nothrow) CResourceTzr(CutViewDialogs::kResourceFile);
    if (!resourceLibrary || !resourceLibrary->isLoaded()) return false;
    icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(CutViewDialogs::kDialogIcon));
    return true;
}

bool CCutViewApp::checkActiveElement()
{
    if (!CallGetActualFormwork().isNull()) return true;
    CutViewDialogs::ShowText(nullptr, CutViewDialogs::kNoElement, CutViewDialogs::kStopIcon);
    return false;
}

void CCutViewApp::fillLineTypeCombo(CComboBox* combo)
{
    g_comboTarget = combo;
    CallGetLineType(AddComboName);
    g_comboTarget = nullptr;
}

void CCutViewApp::runFormworkSettingsDialog(HWND parent)
{
    MConcreteDll concrete;
    if (!concrete.bindAll()) return;
    CModule::slotAs<ConcreteExport::FormworkSetDlgEx>(concrete.FormworkSetDlgEx)(parent);
}

void CCutViewApp::runBarDrawSettingsDialog(CWnd* notify, TZDataConcrete* settings)
{
    MConcreteDll concrete;
    if (!concrete.bindAll() || !settings) return;
    // Only the answer 1 goes on to tell the notify window; with any other answer, or no window,
    // the call ends here.
    if (CModule::slotAs<ConcreteExport::BarDrawDlgEx1>(concrete.BarDrawDlgEx1)(0, settings) != 1 || !notify) return;
    MSG message{};
    message.hwnd = notify->GetSafeHwnd();
    message.message = CutViewDialogs::kSettingsChanged;
    // Handed straight to the window's handler instead of being posted, so the window has dealt
    // with it before this method returns.
    notify->PreTranslateMessage(&message);
}

void CCutViewApp::runNetDrawSettingsDialog()
{
    MConcreteDll concrete;
    if (!concrete.bindAll()) return;
    CModule::slotAs<ConcreteExport::NetDrawDlgEx>(concrete.NetDrawDlgEx)();
}

bool CCutViewApp::setSlideFromBarDrawSettings(CBarInCutSlide& slide)
{
    const TZDataBarDraw* draw = CallGetDataBarDraw();
    if (!draw) return false;
    // The slide's state is the projection type plus one, as 0 stands for the symbol alone. Type 2
    // with BarDrawInCutSheme 1 gives state 3, choice 1; a type outside 0 to 2 falls back to state
    // 0, choice 0.
    int state = draw->TypeProjection + 1, choice = 0;
    switch (draw->TypeProjection) {
    case 0:
        break;
    case 1:
        choice = draw->BarDrawInCutView;
        break;
    case 2:
        choice = draw->BarDrawInCutSheme;
        break;
    default:
        state = 0;
        break;
    }
    slide.setStyle(state, 1, true, draw->BarDrawInDia, choice);
    return true;
}

namespace CutViewDialogs {

void FormatScaleRatio(double ratio, char16_t* output, size_t capacity)
{
    if (!output || capacity == 0) return;
    // The whole figure first, however long, so the decimals are found where they are.
    const int length = std::snprintf(nullptr, 0, "1 : %.3f", ratio);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::snprintf(text.data(), text.size() + 1, "1 : %.3f", ratio);
    const size_t point = text.find('.');
    // The third decimal is dropped, not rounded, and then zeros go: 12.345 gives 12.34, 12.305
    // gives 12.3 and 50.005 gives 50.
    if (point != std::string::npos && point + 2 < text.size()) {
        if (text[point + 2] != '0') text.resize(point + 3);
        else if (text[point + 1] == '0') text.resize(point);
        else text.resize(point + 2);
    }
    // The capacity counts the closing zero, so 12 leaves room for 11 characters.
    const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    for (size_t i = 0; i < n; ++i) output[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    output[n] = 0;
}

std::u16string StandardKey(const char16_t* name)
{
    char16_t key[128] = {};
    AppendStandardSuffix(name, key, 128);
    return key;
}

void PrepareDialog(CDialog& dialog, UINT templateId)
{
    // The text database is only looked for among the loaded modules, never loaded from here.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), kDialogGroup, static_cast<int32_t>(templateId));
    if (CCutViewApp* app = CutViewApp()) dialog.SetIcon(app->icon, FALSE);
}

// The format must take exactly one double; a result longer than 63 characters is cut.
CString FormatNumber(const char* format, double value)
{
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, format, value);
    std::u16string wide;
    for (const char* c = buffer; *c; ++c) wide += static_cast<char16_t>(*c);
    return CString(wide.c_str());
}

// Accepts a comma as the decimal sign, so "12,5" is read as 12.5. Empty text or anything left
// after the number returns false, but value is overwritten even then: "12x" leaves 12 in it.
bool ParseNumber(const CString& text, double& value)
{
    std::wstring wide;
    for (const char16_t* c = text.GetString(); *c; ++c) wide += static_cast<wchar_t>(*c == u',' ? u'.' : *c);
    wchar_t* end = nullptr;
    value = std::wcstod(wide.c_str(), &end);
    return !wide.empty() && end && *end == 0;
}

void ShowText(HWND owner, int32_t textId, int icon) { ShowDbText(owner, textId, icon); }

}  // namespace CutViewDialogs
