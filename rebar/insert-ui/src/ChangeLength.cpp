/*
 * Runs a dialog that shows a section, lets the user pick its pieces and switch to another cut, and
 * ends with the code of the button used. While the preview loads, the plug-in reports cut names to
 * a static callback, which finds the dialog through a file-level pointer. The controls must
 * therefore be attached before the first load, and the list must be emptied before each further
 * one. The mode decides which controls are usable and how layout arranges them.
 */
#include "ChangeLength.h"

#include "CModule.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "GlObjectFactory.h"
#include "InsertApp.h"
#include "PlacingDlg.h"

namespace {
// The dialog that is loading its section: the plug-in's cut names go to its list.
CChangeLength* loadingDialog = nullptr;

struct LoadingDialog {
    explicit LoadingDialog(CChangeLength* dialog) { loadingDialog = dialog; }
    // Also runs when the load ends by an exception, so late names do not reach a dialog that is
    // not loading.
    ~LoadingDialog() { loadingDialog = nullptr; }
};

COLORREF colourOf(int32_t number) { return COLORREF(CallGetRGBColor(number, 7)); }
}  // namespace

BEGIN_MESSAGE_MAP(CChangeLength, CDialog)
    ON_BN_CLICKED(1108, onRead)
    ON_BN_CLICKED(1109, onRead)
    ON_CBN_KILLFOCUS(1153, onRead)
    ON_CBN_SELENDOK(1153, onCutChosen)
    ON_BN_CLICKED(1004, onHelp)
    ON_BN_CLICKED(1090, onEnd1090)
    ON_BN_CLICKED(1051, onEnd1051)
    ON_BN_CLICKED(1154, onEnd1154)
    ON_COMMAND_RANGE(32771, 32774, onMouseMode)
END_MESSAGE_MAP()

CChangeLength::CChangeLength(int32_t mode, int32_t allowPick, int32_t selectionMode, uint8_t keepCut, CWnd* parent)
    : CDialog(IDD, parent), mode(mode), allowPick(uint8_t(allowPick & 0xff))
{
    preview.materialPickable = 2;
    preview.materialPicked = 3;
    preview.materialOther = 1;
    // The colour fields take the same numbers as the preview's materials above, so the legend
    // matches the drawing.
    pickableColour.setColor(colourOf(2));
    pickedColour.setColor(colourOf(3));
    otherColour.setColor(colourOf(1));
    preview.setSelectionMode(selectionMode);
    // With keepCut 1 the first load does not ask for the current cut; choosing a cut later turns
    // that on.
    preview.setUseCurrentCut(keepCut != 1);
}

void CChangeLength::addCutName(const char16_t* name, bool current)
{
    if (!loadingDialog || !name || !loadingDialog->cutList.m_hWnd) return;
    loadingDialog->cutList.AddString(name);
    // Kept by name and not by index, because names added later can shift positions in a sorted
    // list. The index is looked up after the load.
    if (current) loadingDialog->currentCut = name;
}

void CChangeLength::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1111, preview);
    DDX_Control(dx, 1153, cutList);
    DDX_Control(dx, 1128, pickableColour);
    DDX_Control(dx, 1129, pickedColour);
    DDX_Control(dx, 1130, otherColour);
    DDX_Radio(dx, 1108, choice);
    DDX_CBIndex(dx, 1153, cutIndex);
}

RECT CChangeLength::controlRect(int id)
{
    RECT rect{};
    HWND control = ::GetDlgItem(m_hWnd, id);
    // A missing control gives an empty rectangle at 0, 0.
    if (!control) return rect;
    ::GetWindowRect(control, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CChangeLength::moveControl(int id, int left, int top)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::SetWindowPos(control, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CChangeLength::layout()
{
    auto disable = [&](int id) { ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE); };
    // OK takes over the place, right edge and caption of 1090, which is hidden. With 1090 from x
    // 200 to 280 and OK 60 wide, OK moves to 220.
    if (mode == 1) {
        for (int id : {1154, 1153, 1060, 1108, 1109}) disable(id);
        const RECT ok = controlRect(IDOK), other = controlRect(1090);
        moveControl(IDOK, other.right - (ok.right - ok.left), ok.top);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), SW_SHOW);
        ::ShowWindow(::GetDlgItem(m_hWnd, 1090), SW_HIDE);
        char16_t caption[128] = {};
        ::GetWindowTextW(::GetDlgItem(m_hWnd, 1090), caption, 128);
        ::SetWindowTextW(::GetDlgItem(m_hWnd, IDOK), caption);
    } else if (mode == 2) {
        for (int id : {1154, 1051, 1153, 1060, 1108, 1109}) disable(id);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
        // From the right edge of the hidden Cancel leftwards: 1090, then OK 5 pixels before it.
        const RECT cancel = controlRect(IDCANCEL), other = controlRect(1090), ok = controlRect(IDOK);
        // With Cancel's right edge at 300, 1090 80 wide and OK 70 wide, 1090 goes to 220 and OK to
        // 145.
        const int otherLeft = cancel.right - (other.right - other.left);
        moveControl(1090, otherLeft, other.top);
        moveControl(IDOK, otherLeft - 5 - (ok.right - ok.left), ok.top);
    }
    const RECT frame = controlRect(1018), help = controlRect(1004);
    // Closes the gap below the frame. With the frame ending at 200 and Help at 260, d is 55: Help
    // moves to 205 and the other buttons rise by the same 55, which keeps them aligned with it.
    const int d = help.top - frame.bottom - 5;
    moveControl(1004, help.left, frame.bottom + 5);
    for (int id : {IDCANCEL, 1090, IDOK}) {
        // Read again here, so the sideways moves made above are kept.
        const RECT rect = controlRect(id);
        moveControl(id, rect.left, rect.top - d);
    }
    RECT window{}, client{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    // The height of caption and borders, needed because SetWindowPos takes the outer size. With
    // Help ending at 228 and 30 of chrome, the window becomes 268 high.
    const int chrome = (window.bottom - window.top) - (client.bottom - client.top);
    const RECT movedHelp = controlRect(1004);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, movedHelp.bottom + 10 + chrome,
                   SWP_NOMOVE | SWP_NOZORDER);
}

bool CChangeLength::loadSection()
{
    MBarArx bar;
    LoadingDialog loading(this);
    // The preview is registered for the duration of the load and withdrawn straight after it,
    // whether or not the load succeeded.
    RegisterPreview(PreviewSlot::ChangeLength, &preview, nullptr);
    const bool loaded = preview.loadSection(mode, bar);
    RegisterPreview(PreviewSlot::ChangeLength, nullptr, nullptr);
    return loaded;
}

BOOL CChangeLength::OnInitDialog()
{
    // Attaches the controls through DoDataExchange; both layout and the load need them.
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    layout();
    if (!loadSection()) {
        EndDialog(-1);
        return TRUE;
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, 1051), allowPick ? TRUE : FALSE);
    // -1 leaves the list without a selection when no cut was reported as current or its name is
    // not found.
    cutIndex = currentCut.IsEmpty() ? -1 : cutList.FindStringExact(-1, currentCut.GetString());
    if (cutIndex < 0) cutIndex = -1;
    preview.setPopupMenu(151, 0);
    preview.setPanCursors(152, 154);
    preview.setZoomCursors(153, 155);
    UpdateData(FALSE);
    return TRUE;
}

void CChangeLength::onCutChosen()
{
    if (!UpdateData(TRUE)) return;
    int32_t data = -1;
    // Needs the index just read and the filled list, so it comes before ResetContent. The reload
    // then adds the names anew, and without the emptying they would appear twice.
    CInsertApp::switchToCut(cutIndex, &data, cutList);
    preview.setUseCurrentCut(true);
    cutList.ResetContent();
    if (!loadSection()) {
        EndDialog(-1);
        return;
    }
    cutIndex = currentCut.IsEmpty() ? -1 : cutList.FindStringExact(-1, currentCut.GetString());
    if (cutIndex < 0) cutIndex = -1;
    UpdateData(FALSE);
}

void CChangeLength::showViewSettings(HWND owner)
{
    double axis[3] = {};
    preview.getZAxisParts(axis[0], axis[1], axis[2]);
    const int32_t result = CPlacingDlg::showViewSettings(owner, axis);
    // -1 and 2, the value of IDCANCEL, leave the preview as it was; other results make the next
    // load use the current cut.
    if (result != -1 && result != 2) preview.setUseCurrentCut(true);
}

void CChangeLength::onMouseMode(UINT id)
{
    // 32771 gives mode 1 and 32772 mode 2. The other two commands return to mode 0, in which
    // clicks pick pieces, and 32774 also fits the section into the view.
    preview.setMouseMode(id == 32771 ? 1 : id == 32772 ? 2 : 0);
    if (id == 32774) preview.zoomExtents(true);
}

void CChangeLength::onHelp() { ShowHelpTopic(m_hWnd, 43); }

void CChangeLength::endWith(int32_t code)
{
    // A failed exchange keeps the dialog open.
    if (UpdateData(TRUE)) EndDialog(code);
}

void CChangeLength::OnOK() { endWith(IDOK); }

BOOL CChangeLength::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_OPENGLBTN_POPUPMENU) {
        int32_t mouse = 0;
        preview.getMouseMode(mouse);
        if (auto* menu = reinterpret_cast<CMenu*>(msg->lParam); menu && mouse >= 0 && mouse <= 2) {
            // The reverse of the mapping in onMouseMode. 32774 is an action and not a state, so it
            // is never checked.
            const UINT checked = mouse == 0 ? 32773 : mouse == 1 ? 32771 : 32772;
            for (UINT id : {32771u, 32772u, 32773u, 32774u})
                menu->CheckMenuItem(id, MF_BYCOMMAND | (id == checked ? MF_CHECKED : MF_UNCHECKED));
        }
        return TRUE;
    }
    // Enter in the cut list keeps the focus there and is consumed, so the message goes no further.
    if (msg->message == kMsgComboEnter && msg->hwnd == cutList.m_hWnd) {
        cutList.SetFocus();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
