/*
 * Runs a small modeless panel over the host's drawing. With mode 0 it edits a double held by the
 * caller through a combo box with a short history; in other modes it draws a bent bar with three
 * spots and reports the clicked one to the bar plug-in. The constructor creates the window,
 * OnInitDialog restores the place and history, a timer makes the focus follow the cursor, and
 * OnDestroy stores everything again. PostNcDestroy deletes the object, so a panel has to be made
 * with new. The host's message filter has no context argument and reaches the panel through one
 * global pointer.
 */
#include "AdjustDlg.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "CModule.h"
#include "HostApiLink.h"
#include "InsertApp.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "win/text.h"

namespace {
constexpr UINT kValueBox = 1178;
constexpr UINT_PTR kFollowTimer = 1;
constexpr double kCos45 = 0.70710678118654752;
constexpr double kCos30 = 0.86602540378443865;
// Shared by the painting and the hit test, so the clickable area is the same ellipse region that
// is drawn.
constexpr int kSpotRadius = 7;
constexpr int kHistoryLength = 5;

// The panel opened last. It is null before the first opening, after a failed creation and once
// that panel is destroyed.
CAdjustDlg* g_panel = nullptr;

// The panel sees the host loop's messages first: its Enter commits the value box.
int32_t filterPanelMessage(void* message)
{
    // 1 tells that the panel consumed the message. The handle is checked because the pointer is
    // set before the window exists.
    return g_panel && g_panel->m_hWnd && g_panel->PreTranslateMessage(static_cast<MSG*>(message)) ? 1 : 0;
}

// The leading decimal number of a text, 0 when it has none.
double leadingNumber(const char16_t* text)
{
    // strtod stops at the first character that does not fit, so "12.5 mm" gives 12.5 and "mm"
    // gives 0.
    const std::string narrow = win::utf16ToUtf8(text ? text : u"");
    return std::strtod(narrow.c_str(), nullptr);
}

// IsChild covers descendants of any depth, so the edit field inside the combo box counts too.
bool focusWithin(HWND panel)
{
    HWND focus = ::GetFocus();
    return focus && (focus == panel || ::IsChild(panel, focus));
}
}  // namespace

const char16_t* CAdjustDlg::registryLibrary = u"PvReoReg.dll";

CAdjustDlg* OpenAdjustPanel() { return g_panel; }

BEGIN_MESSAGE_MAP(CAdjustDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_CBN_KILLFOCUS(kValueBox, onValueKillFocus)
    ON_MESSAGE(kKeepFocusQuery, onKeepFocusQuery)
END_MESSAGE_MAP()

CAdjustDlg::CAdjustDlg(int32_t mode, double* value, CWnd* parent)
    : mode(mode), value(value), previousValue(value ? *value : 0.0), valueBox(0, 0)
{
    // The host link serves the message filter, which the value mode alone registers. If it cannot
    // be allocated, no window is created.
    if (mode == 0) {
        host = new (std::nothrow) HostApiLink;
        if (!host) return;
    }
    // Set before Create, because OnInitDialog runs inside Create and registers the filter that
    // reads this pointer.
    g_panel = this;
    created = Create(IDD, parent) && m_hWnd;
    if (!created) g_panel = nullptr;
}

CAdjustDlg::~CAdjustDlg()
{
    // A newer panel may have taken the pointer over; then it has to stay.
    if (g_panel == this) g_panel = nullptr;
    delete host;
}

void CAdjustDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kValueBox, valueBox);
    DDX_Text(dx, kValueBox, valueText);
}

// The buffer starts zeroed, so a formatter that writes nothing yields an empty text, which
// commitValue checks for.
CString CAdjustDlg::formatted(double number)
{
    UnitsAndInputs units;
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, number, 0);
    return CString(buffer);
}

BOOL CAdjustDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    // Greys Close in the system menu, so the user cannot end the panel from there.
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    // Without the settings library the panel keeps the template's place and an empty history; it
    // works all the same.
    TzRegistry registry(0, registryLibrary);
    const bool keyOpen = registry.module && registry.openTzKey(kInsertAppName, u"CAdjustDlg");
    if (keyOpen && registry.GetTzBin) {
        CRect window;
        GetWindowRect(&window);
        // Starts from the present place, so a read that writes nothing leaves the panel where it
        // is. The left and top values alone are used; the size stays the template's.
        int32_t rect[4] = {window.left, window.top, window.right, window.bottom};
        registry.GetTzBin(u"Rect", rect, sizeof rect);
        SetWindowPos(nullptr, rect[0], rect[1], 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (mode != 0) {
        valueBox.ShowWindow(SW_HIDE);
    } else {
        if (host && host->RegisterFilterMsg) filterRegistered = host->RegisterFilterMsg(&filterPanelMessage) != 0;
        if (keyOpen) {
            // Every entry is a committed value, 0 included.
            valueBox.loadNumberHistory(registry, u"Combo", true);
            // A stored history means a value was committed before: the stored "Real" then replaces
            // the caller's number, with 0.05 standing in if the read writes nothing. previousValue
            // still holds the number the constructor received.
            if (valueBox.GetCount() > 0 && value) {
                *value = 0.05;
                if (registry.GetTzBin) registry.GetTzBin(u"Real", value, sizeof(double));
                UnitsAndInputs units;
                char16_t text[400] = {};
                units.rozmerProNacteni(value, text, -1, 0);
                valueBox.SetWindowText(text);
            }
        }
        // Polls twice a second; OnTimer compares the cursor position with the window.
        timerRunning = SetTimer(kFollowTimer, 500, nullptr) != 0;
    }
    if (keyOpen && registry.CloseTzKey) registry.CloseTzKey();
    return TRUE;
}

// Takes the typed number over into the caller's double and the history. A text without a leading
// number commits 0.
void CAdjustDlg::commitValue()
{
    if (mode != 0 || !value || !valueBox.m_hWnd) return;
    CString typed;
    valueBox.GetWindowText(typed);
    const double number = leadingNumber(typed);
    // Moves only on a real change. Going from 0.05 to 0.1 keeps 0.05 here, and committing 0.1
    // again does not overwrite it, so restorePreviousValue still returns to 0.05.
    if (number != *value) previousValue = *value;
    *value = number;
    CString text = formatted(number);
    if (text.IsEmpty()) text = typed;  // no base plug-in: the text stays as typed
    valueBox.insertUnique(text);
    valueBox.SetWindowText(text);
    // Index 5 is the sixth entry, so a list that one commit took to six is back at five.
    if (valueBox.GetCount() > kHistoryLength) valueBox.DeleteString(kHistoryLength);
}

// Leaves previousValue and the history alone, so calling it twice gives the same result as once.
void CAdjustDlg::restorePreviousValue()
{
    if (value) *value = previousValue;
    if (valueBox.m_hWnd) valueBox.SetWindowText(formatted(previousValue));
}

BOOL CAdjustDlg::PreTranslateMessage(MSG* msg)
{
    // The child controls see the message before the dialog does. FromHandlePermanent yields just
    // the controls that have a lasting wrapper, and the rest are passed over.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd* control = CWnd::FromHandlePermanent(child); control && control->PreTranslateMessage(msg))
            return TRUE;
    if (msg->message == kMsgComboEnter && msg->hwnd == valueBox.m_hWnd) {
        commitValue();
        // Selects the whole text, so the next typing replaces the committed value.
        valueBox.SetEditSel(0, -1);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CAdjustDlg::OnTimer(UINT_PTR id)
{
    if (id != kFollowTimer) return;
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return;
    CRect window;
    GetWindowRect(&window);
    // The dropped list can reach beyond the window, so an open list counts as inside and the focus
    // is not taken away during a choice.
    const bool inside = window.PtInRect(cursor) || (valueBox.m_hWnd && valueBox.GetDroppedState());
    if (inside) {
        // The focus is taken on entering, not at each tick.
        if (!hovering) SetFocus();
        hovering = true;
        return;
    }
    // Only the leaving gives the focus back, and only a focus the panel holds: the user may have gone on
    // to type elsewhere.
    if (hovering && focusWithin(m_hWnd))
        if (CWnd* parent = GetParent()) parent->SetFocus();
    hovering = false;
}

// The timer does not run in the position mode, so hovering stays false there.
LRESULT CAdjustDlg::onKeepFocusQuery(WPARAM, LPARAM) { return mode == 0 && hovering ? 1 : 0; }

void CAdjustDlg::OnLButtonDown(UINT, CPoint point)
{
    if (mode != 0) {
        MBarArx bar;
        // The spots are in client coordinates and are computed by paintPositionMode, so the hit
        // test relies on the panel having been painted. The index 0 to 2 goes to the plug-in.
        if (bar.bindAll() && bar.SetPositionAdjust)
            for (int32_t i = 0; i < 3; ++i) {
                HRGN spot = ::CreateEllipticRgn(spots[i].x - kSpotRadius, spots[i].y - kSpotRadius,
                                                spots[i].x + kSpotRadius, spots[i].y + kSpotRadius);
                const bool hit = spot && ::PtInRegion(spot, point.x, point.y);
                if (spot) ::DeleteObject(spot);
                if (hit) {
                    reinterpret_cast<void (*)(int32_t)>(bar.SetPositionAdjust)(i);
                    break;
                }
            }
    }
    Default();
}

void CAdjustDlg::OnPaint()
{
    PAINTSTRUCT ps{};
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CDC* dc = CDC::FromHandle(hdc);
    CRect box;
    // In the position mode the box is hidden but still has its rectangle, which serves as the
    // measure for the drawing.
    valueBox.GetWindowRect(&box);
    ScreenToClient(&box);
    CRect panel;
    // This is the whole window with its frame, so in client coordinates left and top can be
    // negative.
    GetWindowRect(&panel);
    ScreenToClient(&panel);
    if (mode == 0)
        paintValueMode(*dc, box, panel);
    else
        paintPositionMode(*dc, box, panel);
    ::EndPaint(m_hWnd, &ps);
}

void CAdjustDlg::paintValueMode(CDC& dc, const CRect& box, const CRect& panel)
{
    HDC h = dc.GetSafeHdc();
    const int L = box.left, T = box.top, R = box.right, B = box.bottom;
    HPEN thin = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(h, thin);
    auto line = [h](int x0, int y0, int x1, int y1) {
        ::MoveToEx(h, x0, y0, nullptr);
        ::LineTo(h, x1, y1);
    };
    // A dimension is drawn around the box. For a box from x 40 to 140 and y 30 to 50, the side
    // lines stand at x 35 and 145 from y 40 to 65, the dimension line lies at y 60, and the
    // slashes cross it at both ends.
    line(L - 5, T + (B - T) / 2, L - 5, B + 15);
    line(R + 5, T + (B - T) / 2, R + 5, B + 15);
    line(L - 5, B + 10, R + 5, B + 10);
    line(L - 10, B + 15, L, B + 5);
    line(R, B + 15, R + 10, B + 5);
    HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ oldBrush = ::SelectObject(h, black);
    ::Ellipse(h, R, T - 24, R + 10, T - 13);
    HPEN thick = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    ::SelectObject(h, thick);
    const int W = panel.right - panel.left;
    // Three sides of a bar, open to the right. Its upper edge at T - 13 is where the filled circle
    // ends, so the circle rests on the bar.
    const POINT bar[4] = {{panel.right - W / 5, T - 13}, {L - 5, T - 13}, {L - 5, T - 5}, {panel.right - W / 5, T - 5}};
    ::Polyline(h, bar, 4);
    ::SelectObject(h, oldPen);
    ::SelectObject(h, oldBrush);
    ::DeleteObject(thin);
    ::DeleteObject(thick);
    ::DeleteObject(black);
}

void CAdjustDlg::paintPositionMode(CDC& dc, const CRect& box, const CRect& panel)
{
    HDC h = dc.GetSafeHdc();
    const int W = panel.right - panel.left, H = panel.bottom - panel.top;
    const int w = box.right - box.left;
    // For a box 120 wide, c is 60 and the radii are 30 and 38. The centre lies 30 above y0, so the
    // inner arc ends on y0 and the outer one 8 lower on y1, joining the two straight lines.
    const int c = w / 3 + w / 6;
    const int cx = box.left + w / 2;
    const int y1 = panel.bottom - H / 7;
    const int y0 = y1 - 8;
    const int cy = y0 - c / 2;
    const int ri = c / 2, ro = (c + 16) / 2;
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(h, pen);
    ::MoveToEx(h, panel.right - W / 5, y1, nullptr);
    ::LineTo(h, cx, y1);
    ::MoveToEx(h, panel.right - W / 5, y0, nullptr);
    ::LineTo(h, cx, y0);
    // Both points lie up and left at 45 degrees. Arc runs counterclockwise by default, so it goes
    // from here over the left side down to the straight lines.
    const POINT p1{cx - int(kCos45 * (c / 2.0)), cy - int(kCos45 * (c / 2.0))};
    const POINT p2{cx - int(kCos45 * ((c + 16) / 2.0)), cy - int(kCos45 * ((c + 16) / 2.0))};
    ::Arc(h, cx - ri, cy - ri, cx + ri, cy + ri, p1.x, p1.y, cx, y0);
    ::Arc(h, cx - ro, cy - ro, cx + ro, cy + ro, p2.x, p2.y, cx, y1);
    // 20 pixels along the diagonal are 14 in each direction. The end therefore leaves the arcs
    // along their tangent, up and to the right.
    const int t = int(20 * kCos45);
    const POINT end[4] = {p1, {p1.x + t, p1.y - t}, {p2.x + t, p2.y - t}, p2};
    ::Polyline(h, end, 4);
    // The inner radius less the spot radius: with c = 60 it is 30 - 7 = 23, so the spots touch the
    // inner arc from inside.
    const double rs = (c - 14) / 2.0;
    spots[0] = POINT{cx, y0 - 7};
    spots[1] = POINT{cx - int(kCos30 * rs), cy + int(0.5 * rs)};
    spots[2] = POINT{cx - int(kCos45 * rs), cy - int(kCos45 * rs)};
    for (int i = 0; i < 3; ++i) {
        HBRUSH fill = ::CreateSolidBrush(i == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));
        HRGN spot = ::CreateEllipticRgn(spots[i].x - kSpotRadius, spots[i].y - kSpotRadius,
                                        spots[i].x + kSpotRadius, spots[i].y + kSpotRadius);
        ::FillRgn(h, spot, fill);
        ::DeleteObject(spot);
        ::DeleteObject(fill);
    }
    ::SelectObject(h, oldPen);
    ::DeleteObject(pen);
}

void CAdjustDlg::OnDestroy()
{
    Default();
    // The window and its controls still exist during WM_DESTROY, so the rectangle and the text can
    // be read below.
    if (timerRunning) KillTimer(kFollowTimer);
    timerRunning = false;
    TzRegistry registry(0, registryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, u"CAdjustDlg")) return;
    CRect window;
    GetWindowRect(&window);
    // Same order of the four numbers as OnInitDialog reads.
    const int32_t rect[4] = {window.left, window.top, window.right, window.bottom};
    if (registry.SetTzBin) registry.SetTzBin(u"Rect", rect, sizeof rect);
    if (mode == 0) {
        CString text;
        valueBox.GetWindowText(text);
        double stored = 0;
        UnitsAndInputs units;
        units.rozmerProUlozeni(text, &stored);
        if (registry.SetTzBin) registry.SetTzBin(u"Real", &stored, sizeof stored);
        valueBox.saveNumberHistory(registry, u"Combo", kHistoryLength);
    }
    if (registry.CloseTzKey) registry.CloseTzKey();
}

void CAdjustDlg::PostNcDestroy()
{
    // Has to come before the deletion, since the destructor frees host, and the filter must not
    // stay registered for a panel that is gone.
    if (host && filterRegistered && host->RemoveFilterMsg) host->RemoveFilterMsg(&filterPanelMessage);
    delete this;
}
