/*
 * Runs a modeless dialog that hides and shows bars in a cut and chooses how they are drawn, while
 * the plug-in does the work through callbacks bound in OnInitDialog. The record shared with the
 * plug-in carries the drawing settings both ways: loadFromRecord fills the controls from it, and
 * onApply writes them back before calling the plug-in. The constructor creates, places and shows
 * the window. OK stores the position and destroys the window, after which the object deletes
 * itself.
 */
#include "ContextHelp.h"
#include "CutViewApp.h"
#include "CutViewDialogs.h"
#include "TzRegistry.h"
#include "win/process.h"

using namespace CutViewDialogs;

namespace {

enum : UINT {
    kText = 1075,
    kHide = 1060,
    kShow = 1061,
    kShowAll = 1062,
    kHideOthers = 1076,
    kApply = 1072,
    kType0 = 1069,
    kType1 = 1070,
    kType2 = 1071,
    kFlagOn = 1073,
    kFlagOff = 1074,
    kLabel1 = 1063,
    kLabel2 = 1064,
    kSymbol = 1065,
    kPlain = 1066,
    kView = 1067,
    kScheme = 1068,
    kHelp = 1002,
};
constexpr int32_t kHelpTopic = 7;
constexpr const char16_t* kKey = u"CVisibilityInCut";
constexpr const char16_t* kRectValue = u"Rect";

// A callback of the plug-in; what it throws stays in the plug-in's business.
template <class Fn, class... Args>
void callPlugin(void* slot, Args... args)
{
    // A slot that was not bound turns the call into nothing, without a message.
    if (!slot) return;
    try {
        // The slot is an untyped pointer, so Fn must match the bound function exactly; the
        // compiler cannot check it.
        CModule::slotAs<Fn>(slot)(args...);
    } catch (...) {
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CVisibilityInCut, CDialog)
    ON_BN_CLICKED(kHide, onHide)
    ON_BN_CLICKED(kShow, onShow)
    ON_BN_CLICKED(kShowAll, onShowAll)
    ON_BN_CLICKED(kHideOthers, onHideOthers)
    ON_BN_CLICKED(kApply, onApply)
    ON_BN_CLICKED(kSymbol, onSymbol)
    ON_BN_CLICKED(kType0, onType)
    ON_BN_CLICKED(kType1, onType)
    ON_BN_CLICKED(kType2, onType)
    ON_BN_CLICKED(kFlagOn, onFlag)
    ON_BN_CLICKED(kFlagOff, onFlag)
    ON_BN_CLICKED(kHelp, onHelp)
    ON_MESSAGE(kQueryOpen, onQueryOpen)
END_MESSAGE_MAP()

CVisibilityInCut::CVisibilityInCut(BarCutVisibilityData* source, CWnd* parent) : CDialog(IDD, parent), record(source)
{
    if (CCutViewApp* app = CutViewApp()) icon = app->icon;
    // Create runs OnInitDialog before it returns, and a failed binding there clears created while
    // Create still succeeds. That is why the flag is tested after the call.
    if (!record || !Create(IDD, parent) || !created) {
        created = false;
        return;
    }
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kAppName, StandardKey(kKey).c_str())) {
        static_assert(sizeof(RECT) == 16, "the position is four 32-bit coordinates");
        RECT r{};
        // Only the corner is used and the size is ignored: a stored 100, 200, 500, 600 moves the
        // window to 100, 200.
        if (ReadExactBin(registry, kRectValue, &r, sizeof r))
            SetWindowPos(nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        registry.CloseTzKey();
    }
    g_modelessOpen = true;
    ShowWindow(SW_SHOW);
}

void CVisibilityInCut::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // A radio group is exchanged as a position counted from its first button: kType0 to kType2
    // give 0 to 2, kFlagOn gives 0 and kFlagOff 1.
    DDX_Radio(dx, kType0, typeIndex);
    DDX_Radio(dx, kFlagOn, flagIndex);
}

BOOL CVisibilityInCut::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD);
    text.SubclassDlgItem(kText, this);
    const int32_t params[] = {198};
    text.setParams(params, 1);
    symbolSlide.SubclassDlgItem(kSymbol, this);
    plainSlide.SubclassDlgItem(kPlain, this);
    viewSlide.SubclassDlgItem(kView, this);
    schemeSlide.SubclassDlgItem(kScheme, this);
    if (!cutBinding.bindAll()) {
        created = false;
        return TRUE;
    }
    // Closing from the system menu would arrive as Cancel, which means undo here, so the item is
    // greyed and OK is the way out.
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    loadFromRecord();
    return TRUE;
}

void CVisibilityInCut::loadFromRecord()
{
    if (!record || !m_hWnd) return;
    const int symbol = record->barDrawDiameter;
    // The second argument is the click mode: the symbol slide steps through symbols, the plain one
    // ignores clicks, the last two switch their choice. A choice of -1 leaves the slide's own
    // value alone.
    symbolSlide.setStyle(0, 2, true, symbol, -1);
    plainSlide.setStyle(1, 0, false, symbol, -1);
    viewSlide.setStyle(2, 3, true, symbol, record->barDrawChoice1);
    schemeSlide.setStyle(3, 3, true, symbol, record->barDrawChoice2);
    typeIndex = record->barDrawType;
    flagIndex = record->barDrawFlag ? 0 : 1;
    if (CWnd* undo = GetDlgItem(IDCANCEL)) undo->EnableWindow(record->undoAvailable ? TRUE : FALSE);
    const BOOL ready = record->state == 0 ? TRUE : FALSE;
    // State 0 opens everything; state 2 opens the style controls but keeps OK and Apply disabled.
    // typeIndex must be set by now, because enableStyleGroup picks the slide by it.
    if (record->state == 0 || record->state == 2) enableStyleGroup();
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(ready);
    if (CWnd* apply = GetDlgItem(kApply)) apply->EnableWindow(ready);
    UpdateData(FALSE);
}

void CVisibilityInCut::enableStyleGroup()
{
    for (UINT id : {kLabel1, kLabel2, kType0, kType1, kType2, kSymbol})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(TRUE);
    plainSlide.EnableWindow(typeIndex == 0 ? TRUE : FALSE);
    viewSlide.EnableWindow(typeIndex == 1 ? TRUE : FALSE);
    schemeSlide.EnableWindow(typeIndex == 2 ? TRUE : FALSE);
}

void CVisibilityInCut::returnFocus()
{
    if (!record || !record->mainWindow) return;
    // The sleep blocks this thread, so the wait cursor is shown until the focus is back in the
    // dialog.
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ::SetFocus(record->mainWindow);
    ::Sleep(static_cast<DWORD>(focusDelay));
    ::SetFocus(m_hWnd);
    ::SetCursor(previous);
}

// Serves four buttons through two switches: show picks between showing and hiding, wholeView
// widens the action, so hiding the others is false with true.
void CVisibilityInCut::visibility(UINT button, bool show, bool wholeView)
{
    CWnd* control = GetDlgItem(button);
    // The button stays disabled during the call, so a second click cannot start the same action
    // while the first one runs.
    if (control) control->EnableWindow(FALSE);
    callPlugin<CutArx::SetVisibility>(cutBinding.SetVisibility, static_cast<uint8_t>(show),
                                      static_cast<uint8_t>(wholeView));
    // The plug-in may have closed the dialog meanwhile (its command ended).
    if (!::IsWindow(m_hWnd)) return;
    if (control) control->EnableWindow(TRUE);
    returnFocus();
}

void CVisibilityInCut::onHide() { visibility(kHide, false, false); }

void CVisibilityInCut::onShow() { visibility(kShow, true, false); }

void CVisibilityInCut::onShowAll() { visibility(kShowAll, true, true); }

void CVisibilityInCut::onHideOthers() { visibility(kHideOthers, false, true); }

void CVisibilityInCut::onApply()
{
    if (!record) return;
    UpdateData(TRUE);
    // The callback below takes no arguments, so the record must be complete before it is called.
    record->barDrawDiameter = symbolSlide.getSymbol();
    record->barDrawType = typeIndex;
    record->barDrawChoice1 = viewSlide.getChoice();
    record->barDrawChoice2 = schemeSlide.getChoice();
    record->barDrawFlag = flagIndex != 1;
    callPlugin<CutArx::SetVisibilityUse>(cutBinding.SetVisibilityUse);
    if (::IsWindow(m_hWnd)) returnFocus();
}

void CVisibilityInCut::onSymbol()
{
    // The slide has already stepped to its new symbol when this click arrives, so it can be read
    // and passed on to the other three.
    const int symbol = symbolSlide.getSymbol();
    plainSlide.setSymbol(symbol);
    viewSlide.setSymbol(symbol);
    schemeSlide.setSymbol(symbol);
}

void CVisibilityInCut::onType()
{
    UpdateData(TRUE);
    plainSlide.EnableWindow(typeIndex == 0 ? TRUE : FALSE);
    viewSlide.EnableWindow(typeIndex == 1 ? TRUE : FALSE);
    schemeSlide.EnableWindow(typeIndex == 2 ? TRUE : FALSE);
}

void CVisibilityInCut::onFlag()
{
    UpdateData(TRUE);
    // The flag reaches the record at once, without waiting for Apply, but the plug-in is not
    // called.
    if (record) record->barDrawFlag = flagIndex != 1;
}

void CVisibilityInCut::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

LRESULT CVisibilityInCut::onQueryOpen(WPARAM, LPARAM) { return 0; }

void CVisibilityInCut::OnCancel()
{
    // Cancel is the undo of the last step; the dialog stays.
    callPlugin<CutArx::SetVisibilityUndo>(cutBinding.SetVisibilityUndo);
    if (::IsWindow(m_hWnd)) returnFocus();
}

// The base OnOK is not used, because EndDialog merely hides a modeless window. DestroyWindow leads
// on to PostNcDestroy, which frees the object.
void CVisibilityInCut::OnOK()
{
    callPlugin<CutArx::SetVisibilityExit>(cutBinding.SetVisibilityExit);
    if (!::IsWindow(m_hWnd)) return;
    if (record && record->mainWindow) {
        ::SetFocus(record->mainWindow);
        ::Sleep(static_cast<DWORD>(focusDelay));
        ::SetFocus(m_hWnd);
    }
    // The rectangle can be read only while the window exists, so this comes before DestroyWindow.
    storePosition();
    DestroyWindow();
}

void CVisibilityInCut::storePosition()
{
    RECT r{};
    if (!::GetWindowRect(m_hWnd, &r)) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, StandardKey(kKey).c_str())) return;
    if (registry.SetTzBin) registry.SetTzBin(kRectValue, &r, sizeof r);
    registry.CloseTzKey();
}

// Last call for the window: the object must have been made with new, and nothing may use it
// afterwards. The globals are cleared only if they refer to this dialog, and the application's
// main window pointer is cleared so that it does not outlive the object.
void CVisibilityInCut::PostNcDestroy()
{
    if (g_visibilityDialog == this) {
        g_visibilityDialog = nullptr;
        g_modelessOpen = false;
    }
    if (CCutViewApp* app = CutViewApp())
        if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    delete this;
}
