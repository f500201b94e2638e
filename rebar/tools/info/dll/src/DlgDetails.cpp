// The column dialog: one check-list line per slot in table order; the buttons move the selected slot,
// show or hide it, and the edit sets its width. The caller's table is written only on OK.
#include "DlgDetails.h"

#include <algorithm>
#include <utility>

#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "UiKit.h"
#include "ui/controls.h"

namespace {
constexpr int32_t kInfoTextGroup = 19;
constexpr int kCaptionCapacity = 100;

HMODULE textDatabase() { return GetModuleHandleW(u"PvReoODBC.dll"); }

// The empty string when the DLL or its function is not found: the buffer starts zeroed, and its
// last unit is zeroed again so that a text filling it still ends.
CString caption(int32_t column)
{
    char16_t text[kCaptionCapacity] = {};
    if (HMODULE odbc = textDatabase())
        if (auto get = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            get(kInfoTextGroup, column, text, kCaptionCapacity, 0, nullptr, 0);
    text[kCaptionCapacity - 1] = 0;
    return CString(text);
}

// The leading digits; 0 when there are none (and at most what an Int32 holds).
int32_t leadingNumber(const char16_t* text)
{
    // Capped at each step, so the 64-bit product cannot overflow however long the text is:
    // "99999999999" gives 2147483647, "12a5" gives 12 and "-5" gives 0.
    int64_t value = 0;
    for (const char16_t* c = text; c && *c >= u'0' && *c <= u'9'; ++c) value = std::min<int64_t>(value * 10 + (*c - u'0'), INT32_MAX);
    return static_cast<int32_t>(value);
}
}  // namespace

namespace info {

// The kind is a set of bits: 1 takes digits and backspace (8), 2 also the point, 0 everything.
// With both set the point is refused, since each bit can only reject.
bool CEditNew::accepts(int32_t kind, char16_t c)
{
    const bool digit = c >= u'0' && c <= u'9';
    if ((kind & 1) && !(digit || c == 8)) return false;
    if ((kind & 2) && !(digit || c == u'.' || c == 8)) return false;
    return true;
}

BOOL CEditNew::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd == m_hWnd) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
            // Rewritten in place: the dialog, which passes the same MSG to its children first,
            // then finds this message instead of a Return that would press the default button.
            msg->message = kInfoMsgEditEnter;
        } else if (msg->message == WM_CHAR && !accepts(inputKind, static_cast<char16_t>(msg->wParam))) {
            MessageBeep(0xFFFFFFFF);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}

}  // namespace info

BEGIN_MESSAGE_MAP(CDlgDetails, CDialog)
    ON_LBN_SELCHANGE(CDlgDetails::kList, onSelectSlot)
    ON_BN_CLICKED(CDlgDetails::kUp, onMoveUp)
    ON_BN_CLICKED(CDlgDetails::kDown, onMoveDown)
    ON_BN_CLICKED(CDlgDetails::kShow, onShowSlot)
    ON_BN_CLICKED(CDlgDetails::kHide, onHideSlot)
    ON_EN_SETFOCUS(CDlgDetails::kWidth, onWidthFocus)
    ON_EN_KILLFOCUS(CDlgDetails::kWidth, commitWidth)
END_MESSAGE_MAP()

CDlgDetails::CDlgDetails(CResourceTzr* loader, CWnd* parent) : CDialog(IDD, parent), resources(loader)
{
    initInfoColumnTable(table);
}

void CDlgDetails::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kWidth, widthEdit);
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, kHide, hideButton);
    DDX_Control(dx, kShow, showButton);
    DDX_Control(dx, kUp, upButton);
    DDX_Control(dx, kDown, downButton);
    DDX_Control(dx, kList, columnList);
    DDX_Text(dx, kWidth, widthText);
}

BOOL CDlgDetails::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    // Binds the controls through DoDataExchange; the list and buttons below can be used only after
    // it.
    CDialog::OnInitDialog();
    if (HMODULE odbc = textDatabase())
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(GetSafeHwnd(), kInfoTextGroup, IDD);
    columnList.ResetContent();
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        const int line = columnList.AddString(caption(table.ids[slot]));
        columnList.SetCheck(line, table.visible[slot] == kInfoShown ? 1 : 0);
    }
    columnList.SetCurSel(0);
    columnList.Enable(0, FALSE);
    widthText.Format(u"%d", table.widths[0]);
    upButton.EnableWindow(FALSE);
    UpdateData(FALSE);
    currentSlot = 0;
    return TRUE;
}

void CDlgDetails::onSelectSlot()
{
    const int slot = columnList.GetCurSel();
    if (slot < 0 || slot >= kInfoSlots) return;
    // Names the slot whose width the edit shows. commitWidth writes there and not to the list's
    // selection, which may have moved on by then.
    currentSlot = slot;
    widthText.Format(u"%d", table.widths[slot]);
    upButton.EnableWindow(slot != 0);
    downButton.EnableWindow(slot != kInfoSlots - 1);
    showButton.EnableWindow(table.visible[slot] != kInfoShown);
    hideButton.EnableWindow(table.visible[slot] != kInfoHidden);
    UpdateData(FALSE);
}

void CDlgDetails::moveSelected(int step)
{
    const int slot = columnList.GetCurSel();
    if (slot < 0 || slot >= kInfoSlots) return;
    currentSlot = slot;
    const int to = slot + step;
    if (to < 0 || to >= kInfoSlots) return;  // the first slot never moves up, the last never down
    // All three arrays move together, or a column would take its neighbour's width and flag.
    std::swap(table.ids[slot], table.ids[to]);
    std::swap(table.widths[slot], table.widths[to]);
    std::swap(table.visible[slot], table.visible[to]);
    CString text;
    columnList.GetText(slot, text);
    const int check = columnList.GetCheck(slot);
    // Text and check are read before this drops them. Deleting first makes the target index right
    // both ways: B of A B C moved down leaves A C, and inserting at 2 gives A C B.
    columnList.DeleteString(static_cast<UINT>(slot));
    columnList.InsertString(to, text);
    columnList.SetCheck(to, check);
    // Selecting from code sends no LBN_SELCHANGE, so the current slot and the buttons are set by
    // hand; the edit can stay, as its width moved with the column.
    columnList.SetCurSel(to);
    currentSlot = to;
    upButton.EnableWindow(to != 0);
    downButton.EnableWindow(to != kInfoSlots - 1);
}

void CDlgDetails::onMoveUp() { moveSelected(-1); }
void CDlgDetails::onMoveDown() { moveSelected(1); }

void CDlgDetails::setSelectedVisible(bool shown)
{
    const int slot = columnList.GetCurSel();
    if (slot < 0 || slot >= kInfoSlots) return;
    currentSlot = slot;
    columnList.SetCheck(slot, shown ? 1 : 0);
    table.visible[slot] = shown ? kInfoShown : kInfoHidden;
    showButton.EnableWindow(!shown);
    hideButton.EnableWindow(shown);
}

void CDlgDetails::onShowSlot() { setSelectedVisible(true); }
void CDlgDetails::onHideSlot() { setSelectedVisible(false); }

void CDlgDetails::onWidthFocus() { widthEdit.inputKind = 1; }

void CDlgDetails::commitWidth()
{
    // Fetches the edit's text into widthText first; an empty edit stores 0.
    UpdateData(TRUE);
    if (currentSlot >= 0 && currentSlot < kInfoSlots) table.widths[currentSlot] = leadingNumber(widthText.GetString());
}

BOOL CDlgDetails::PreTranslateMessage(MSG* msg)
{
    // FromHandlePermanent yields just the children bound to a CWnd object, such as the width edit,
    // whose filter and Return handling run here before the dialog's own keys.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd* window = CWnd::FromHandlePermanent(child))
            if (window->PreTranslateMessage(msg)) return TRUE;
    if (msg->message == kInfoMsgEditEnter && msg->hwnd == widthEdit.GetSafeHwnd()) {
        commitWidth();
        widthEdit.SetSel(0, -1);
        widthEdit.SendMessage(EM_SCROLLCARET);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDlgDetails::OnOK()
{
    // Ends the modal loop but leaves the window standing, so the checks can still be read. A check
    // clicked in the list reaches the table only here; DoModal's caller copies the table
    // afterwards.
    CDialog::OnOK();
    for (int slot = 0; slot < kInfoSlots; ++slot)
        table.visible[slot] = columnList.GetCheck(slot) > 0 ? kInfoShown : kInfoHidden;
}
