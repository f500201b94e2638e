// The thumbnail button: its settings, paint, arrow and mouse handling, and the variant radio button.
#include "TtObr.h"

#include <algorithm>
#include <iterator>

#include "Ge/GeVector2d.h"

// Paints a shape thumbnail by looking up the drawing routine of its type in a sorted table, and
// tells the parent about presses. OnPaint fills the reference values from the client area before
// it calls the routine, which draws relative to them. A press reaches the parent by a direct call
// and sets the red frame afterwards, whereas the radio button posts its index and lets the press
// go on to the button.
CTtObr::CTtObr() : backColor(GetSysColor(COLOR_WINDOW)) {}

CTtObr::~CTtObr() = default;

void CTtObr::setShapeType(int type) {
    if (type == shapeType) return;
    shapeType = type;
    Invalidate(TRUE);
}

void CTtObr::setDisplayFlag(bool flag) {
    if (flag == displayFlag) return;
    displayFlag = flag;
    Invalidate(TRUE);
}

BEGIN_MESSAGE_MAP(CTtObr, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// None of the handlers passes the message on: the thumbnail shows no pushed state, sends no clicked
// notification and ignores keys.
void CTtObr::OnLButtonDown(UINT, CPoint) { reportPick(0); }
// Windows sends a press before the double click, so the parent sees wParam 0 first and then 1 for
// the same type.
void CTtObr::OnLButtonDblClk(UINT, CPoint) { reportPick(1); }
void CTtObr::OnLButtonUp(UINT, CPoint) {}
void CTtObr::OnKeyDown(UINT, UINT, UINT) {}

// The parent handles the pick before this returns (through its pre-translation, where it also sees its
// queued messages); it clears every thumbnail's flag, and then this one sets its own.
void CTtObr::reportPick(WPARAM how) {
    // Type 0 is the state without a shape: nothing is reported and the frame stays as it is.
    if (shapeType == 0) return;
    if (CWnd* parent = GetParent()) {
        MSG msg;
        msg.hwnd = parent->GetSafeHwnd();
        msg.message = WM_SHAPE_TYPE_PICKED;
        msg.wParam = how;
        msg.lParam = static_cast<LPARAM>(shapeType);
        parent->PreTranslateMessage(&msg);
    }
    // Has to follow the call to the parent, which would otherwise clear the flag again.
    setDisplayFlag(true);
}

void CTtObr::fillBackground(CDC* dc, const RECT& rect) {
    CBrush brush(backColor);
    CBrush* old = dc->SelectObject(&brush);
    dc->FillRect(&rect, &brush);
    // The brush must be out of the device context before it is deleted, since GDI does not delete
    // a selected object properly.
    dc->SelectObject(old);
    brush.DeleteObject();
}

void CTtObr::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    fillBackground(&dc, client);
    {
        CBrush frame(displayFlag ? RGB(255, 0, 0) : RGB(0, 0, 0));
        dc.FrameRect(&client, &frame);
    }
    // In a client area of 120 by 100 this gives cx 60, cy 50, xl 10, xr 110, yt 10 and yb 90.
    cx = (client.right - client.left) / 2;
    cy = (client.bottom - client.top) / 2;
    xl = client.left + 10;
    xr = client.right - 10;
    yt = client.top + 10;
    yb = client.bottom - 10;
    // A type without a routine shows just the background and the frame.
    if (Routine routine = routineOf(shapeType)) (this->*routine)(&dc);
}

void CTtObr::drawArrow(CDC* dc, const OdGePoint2d& p, const OdGePoint2d& q) {
    OdGeVector2d u = q - p;
    // Only the direction of q counts, not its distance. If both points coincide, u stays zero and
    // the arrow shrinks to the point p.
    if (!u.isZeroLength()) u.normalize();
    const OdGeVector2d n = u.perpVector();
    const OdGePoint2d tip = p + u * 10.0, base = p + u * 5.0;
    // The cast cuts off the fraction, so a positive 82.9 becomes 82.
    auto pixel = [](const OdGePoint2d& v) { return POINT{static_cast<LONG>(v.x), static_cast<LONG>(v.y)}; };
    const POINT from = pixel(p), to = pixel(tip);
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
    // The head is 5 long and 10 wide at its base. From (0, 0) straight down the tip is (0, 10) and
    // the other corners are (5, 5) and (-5, 5).
    const POINT head[] = {to, pixel(base - n * 5.0), pixel(base + n * 5.0)};
    CRgn region;
    region.CreatePolygonRgn(head, 3, WINDING);
    CBrush black(RGB(0, 0, 0));
    dc->FillRgn(&region, &black);
    black.DeleteObject();
    region.DeleteObject();
}

namespace {

struct Entry {
    int type;
    CTtObr::Routine routine;
};

// Builds the table row from the number alone, so the type and the routine's name cannot differ.
#define TT_ROUTINE(n) {n, &CTtObr::drawShape##n}
// In ascending order of type.
const Entry kRoutines[] = {
    TT_ROUTINE(1),   TT_ROUTINE(2),   TT_ROUTINE(3),   TT_ROUTINE(4),   TT_ROUTINE(5),   TT_ROUTINE(6),
    TT_ROUTINE(7),   TT_ROUTINE(8),   TT_ROUTINE(9),   TT_ROUTINE(10),  TT_ROUTINE(11),  TT_ROUTINE(12),
    TT_ROUTINE(13),  TT_ROUTINE(14),  TT_ROUTINE(15),  TT_ROUTINE(16),  TT_ROUTINE(17),  TT_ROUTINE(18),
    TT_ROUTINE(19),  TT_ROUTINE(20),  TT_ROUTINE(21),  TT_ROUTINE(50),  TT_ROUTINE(51),  TT_ROUTINE(52),
    TT_ROUTINE(53),  TT_ROUTINE(54),  TT_ROUTINE(55),  TT_ROUTINE(56),  TT_ROUTINE(57),  TT_ROUTINE(58),
    TT_ROUTINE(59),  TT_ROUTINE(60),  TT_ROUTINE(61),  TT_ROUTINE(62),  TT_ROUTINE(63),  TT_ROUTINE(64),
    TT_ROUTINE(65),  TT_ROUTINE(66),  TT_ROUTINE(67),  TT_ROUTINE(68),  TT_ROUTINE(69),  TT_ROUTINE(100),
    TT_ROUTINE(101), TT_ROUTINE(102), TT_ROUTINE(103), TT_ROUTINE(104), TT_ROUTINE(105), TT_ROUTINE(106),
    TT_ROUTINE(107), TT_ROUTINE(108), TT_ROUTINE(109), TT_ROUTINE(110), TT_ROUTINE(111), TT_ROUTINE(112),
    TT_ROUTINE(113), TT_ROUTINE(114), TT_ROUTINE(115), TT_ROUTINE(116), TT_ROUTINE(117), TT_ROUTINE(118),
    TT_ROUTINE(119), TT_ROUTINE(120), TT_ROUTINE(121), TT_ROUTINE(122), TT_ROUTINE(123),
};
#undef TT_ROUTINE

}  // namespace

// The binary search relies on the table's order; a type out of order might not be found. Type 22
// stops at the entry for 50, which does not match, and gives null.
CTtObr::Routine CTtObr::routineOf(int type) {
    auto it = std::lower_bound(std::begin(kRoutines), std::end(kRoutines), type,
                               [](const Entry& e, int t) { return e.type < t; });
    return it != std::end(kRoutines) && it->type == type ? it->routine : nullptr;
}

std::vector<int32_t> CTtObr::typesWithRoutines() {
    std::vector<int32_t> types;
    for (const Entry& e : kRoutines) types.push_back(e.type);
    return types;
}

CTtRadio::~CTtRadio() = default;

BEGIN_MESSAGE_MAP(CTtRadio, CButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// Posted, so the parent reads it after the button has checked itself; once per press, checked or not.
void CTtRadio::OnLButtonDown(UINT, CPoint) {
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_TT_INDEX_PICKED, 0, static_cast<LPARAM>(m_index));
    // Hands the press on to the button's own window procedure, which does the checking.
    Default();
}
