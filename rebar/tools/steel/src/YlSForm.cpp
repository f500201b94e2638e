/*
 * Runs the pane where insertion point, axis lines and length are chosen, and draws the current
 * shape around the point buttons. Values live in the document's settings, with separate axis
 * options for the cross section (view 0) and the side views. The axis handlers store at once and
 * notify the other views, the point is picked up in OnUpdate, and length and length mode are read
 * only by storeValues. OnUpdate carries the settings back into the controls, and the m_updating
 * counter holds back notifications meanwhile.
 */
#include "YlSForm.h"

#include <cstdio>
#include <cwchar>

#include "PvReoODBC.h"
#include "SteelShared.h"
#include "YlSDocument.h"
#include "ProcAddress.h"
#include "win/text.h"

// The point radios 102 to 111 have no click handler here; the checked one is read at the next
// OnUpdate or storeValues.
IMPLEMENT_DYNCREATE(YlSForm, CFormView)
BEGIN_MESSAGE_MAP(YlSForm, CFormView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_CONTROL_RANGE(BN_CLICKED, 112, 114, OnAxisMode)
    ON_CONTROL_RANGE(BN_CLICKED, 118, 119, OnLengthMode)
    ON_BN_CLICKED(120, OnHorizontalAxis)
    ON_BN_CLICKED(121, OnVerticalAxis)
    // A tool given by its window has the window for its id: every id.
    ON_NOTIFY_RANGE(TTN_NEEDTEXTW, 0, 0xFFFFFFFFu, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// The ids 102 to 110 are the grid, row by row, and 111 is the origin. The stored insertion point
// is the id minus 102, so 0 to 8 lie in the grid and 9 is the origin.
constexpr int kFirstPoint = 102, kOrigin = 111, kLastPoint = 111;

// Where a side view moves the point of the grid (by view number 1 ... 4), and which radios it leaves on.
int restrictPoint(int view, int point)
{
    // Lets -1 (nothing checked) and 9 (the origin) through unchanged, as neither has a row or
    // column.
    if (point < 0 || point > 8) return point;
    // Point 5, for example, is row 1, column 2: view 3 moves it to 3 and view 4 moves it to 8.
    const int row = point / 3, column = point % 3;
    switch (view) {
    case 1: return row * 3 + 2;  // the right column
    case 2: return column;       // the top row
    case 3: return row * 3;      // the left column
    case 4: return 6 + column;   // the bottom row
    default: return point;
    }
}
// A point stays enabled if the view would not move it, which for view 1 means 2, 5 and 8. Outside
// views 1 to 4 the whole grid is enabled.
bool pointEnabled(int view, int point)
{
    return view < 1 || view > 4 || restrictPoint(view, point) == point;
}

}  // namespace

int YlSForm::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    // Taken here because the create structure is at hand only during this message; the document is
    // later reached through m_host.
    m_host.node = tzMFC::nodeOf(cs);
    return 0;
}

// The tooltip goes while the form still has its window, and the host is released last, after the
// default handling has run.
void YlSForm::OnDestroy()
{
    if (m_tips.GetSafeHwnd()) m_tips.DestroyWindow();
    Default();
    m_host.release();
}

bool YlSForm::sideView() const
{
    YlSDocument* document = m_host.document();
    return document && document->getCurrentViewNumber() != 0;
}

// GetCheckedRadioButton returns 0 if nothing is checked, which becomes -1 here so that it can't be
// mistaken for point 0.
int YlSForm::checkedGridPoint() const
{
    const int id = GetCheckedRadioButton(kFirstPoint, kLastPoint);
    return id ? id - kFirstPoint : -1;
}

void YlSForm::OnInitialUpdate()
{
    YlSDocument* document = m_host.document();
    if (!document) return;
    // The tooltip window is made only once, even if the initial update runs again.
    if (!m_tips.GetSafeHwnd() && m_tips.Create(this)) {
        for (int id = kFirstPoint; id <= kLastPoint; ++id)
            if (CWnd* point = GetDlgItem(id)) {
                TOOLINFOW tool{};
                tool.cbSize = sizeof tool;
                // The tool is identified by the button's window, so OnToolTipText must turn that
                // window back into an id. Subclassing lets the tooltip see the button's mouse
                // messages without relaying them.
                tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
                tool.hwnd = GetSafeHwnd();
                tool.uId = reinterpret_cast<UINT_PTR>(point->GetSafeHwnd());
                tool.lpszText = LPSTR_TEXTCALLBACKW;
                m_tips.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            }
        m_tips.Activate(TRUE);
    }
    ++m_updating;
    // The stored point must be checked before OnUpdate runs, because OnUpdate copies whichever
    // radio is checked back into the settings.
    const int point = document->settings.insertPoint;
    if (point >= 0 && point <= 9) CheckRadioButton(kFirstPoint, kLastPoint, kFirstPoint + point);
    if (document->settings.lengthMode == 0 || document->settings.lengthMode == 1)
        CheckRadioButton(118, 119, 118 + document->settings.lengthMode);
    char text[64];
    // The field carries one decimal: 12.34 is shown as 12.3, and that is what storeValues reads
    // back.
    std::snprintf(text, sizeof text, "%.1f", document->settings.length);
    SetDlgItemText(115, win::utf8ToUtf16(text).c_str());
    if (CWnd* length = GetDlgItem(115)) length->EnableWindow(IsDlgButtonChecked(118) == BST_CHECKED);
    --m_updating;
    // The null sender gets past the test for the form's own updates.
    OnUpdate(nullptr, 0, nullptr);
}

// Skips updates the form itself sent, as its handlers have stored the values already.
void YlSForm::OnUpdate(CView* sender, LPARAM, CObject*)
{
    if (sender == this) return;
    YlSDocument* document = m_host.document();
    if (!document) return;
    ++m_updating;
    const int view = document->getCurrentViewNumber();
    // Picks up a click made since the last update, before the view restricts the point. If 4 is
    // checked and the view becomes 2, the point turns into 1 and stays 1 on return to the cross
    // section.
    if (const int checked = checkedGridPoint(); checked >= 0) document->settings.insertPoint = checked;
    for (int point = 0; point < 9; ++point)
        if (CWnd* radio = GetDlgItem(kFirstPoint + point)) radio->EnableWindow(pointEnabled(view, point));
    document->settings.insertPoint = restrictPoint(view, document->settings.insertPoint);
    const int point = document->settings.insertPoint;
    if (point >= 0 && point <= 9) CheckRadioButton(kFirstPoint, kLastPoint, kFirstPoint + point);
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    };
    auto& s = document->settings;
    if (view != 0) {
        enable(121, false);
        // Clears only the box. The stored axisCutVert is untouched and shows again with the cross
        // section.
        CheckDlgButton(121, BST_UNCHECKED);
        CheckDlgButton(120, s.axisViewHor ? BST_CHECKED : BST_UNCHECKED);
        if (s.axisViewMode >= 0 && s.axisViewMode <= 2) CheckRadioButton(112, 114, 112 + s.axisViewMode);
        enable(118, true);
        enable(119, true);
        enable(115, IsDlgButtonChecked(118) == BST_CHECKED);
    } else {
        enable(121, true);
        CheckDlgButton(120, s.axisCutHor ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(121, s.axisCutVert ? BST_CHECKED : BST_UNCHECKED);
        if (s.axisCutMode >= 0 && s.axisCutMode <= 2) CheckRadioButton(112, 114, 112 + s.axisCutMode);
        enable(118, false);
        enable(119, false);
        enable(115, false);
    }
    // The outline depends on the current shape, so the form must be painted again.
    Invalidate(TRUE);
    --m_updating;
}

// Passes the form as sender so that its own OnUpdate ignores the message, and stays silent while
// controls are being filled.
void YlSForm::notifyOthers()
{
    if (!m_updating) m_host.updateAllViews(this);
}

void YlSForm::OnAxisMode(UINT id)
{
    YlSDocument* document = m_host.document();
    // Reacts only to the button that ends up checked; its id then gives the mode, for instance 113
    // gives 1.
    if (!document || IsDlgButtonChecked(static_cast<int>(id)) != BST_CHECKED) return;
    (sideView() ? document->settings.axisViewMode : document->settings.axisCutMode) = static_cast<int32_t>(id - 112);
    notifyOthers();
}

void YlSForm::OnHorizontalAxis()
{
    YlSDocument* document = m_host.document();
    if (!document) return;
    (sideView() ? document->settings.axisViewHor : document->settings.axisCutHor) =
        IsDlgButtonChecked(120) == BST_CHECKED ? 1 : 0;
    notifyOthers();
}

// Stores only for the cross section, since OnUpdate disables this box in the side views.
void YlSForm::OnVerticalAxis()
{
    YlSDocument* document = m_host.document();
    if (!document) return;
    document->settings.axisCutVert = IsDlgButtonChecked(121) == BST_CHECKED ? 1 : 0;
    notifyOthers();
}

// Switches only the length field, which is editable while 118 is checked. The mode itself is
// stored by storeValues, and no other view is told.
void YlSForm::OnLengthMode(UINT)
{
    if (CWnd* length = GetDlgItem(115)) length->EnableWindow(IsDlgButtonChecked(118) == BST_CHECKED);
}

// Reads the controls, so it has to run while the form still has its window; without one the
// settings stay as they are.
void YlSForm::storeValues()
{
    YlSDocument* document = m_host.document();
    if (!document || !GetSafeHwnd()) return;
    if (const int checked = checkedGridPoint(); checked >= 0) document->settings.insertPoint = checked;
    if (const int mode = GetCheckedRadioButton(118, 119)) document->settings.lengthMode = mode - 118;
    CString text;
    if (CWnd* length = GetDlgItem(115)) length->GetWindowText(text);
    // The leading number of the text; none reads as 0.
    const std::string digits = win::utf16ToUtf8(std::u16string(text.GetString()));
    double value = 0.0;
    if (std::sscanf(digits.c_str(), "%lf", &value) != 1) value = 0.0;
    document->settings.length = value;
}

void YlSForm::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    UINT_PTR id = header->idFrom;
    // With this flag idFrom holds a window handle instead of a control id.
    if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    m_tooltip[0] = 0;
    int text = 0;
    // The corners share one text and the edge midpoints another; the centre and the origin have
    // their own.
    switch (id) {
    case 102: case 104: case 108: case 110: text = 353; break;
    case 103: case 105: case 107: case 109: text = 354; break;
    case 106: text = 355; break;
    case kOrigin: text = 356; break;
    default: break;
    }
    if (text) {
        // Finds the library only if it is already loaded in the process. Without it or its
        // function the tip stays empty.
        HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
        auto load = odbc ? GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW") : nullptr;
        if (load) load(kSteelTextGroup, text, m_tooltip, 1024, 0, 0, 0);
        m_tooltip[1023] = 0;
    }
    // Points to a member, since the tooltip reads the text after this handler has returned.
    info->lpszText = m_tooltip;
}

// Returns closed polygons in client coordinates, without repeating the first point. The corners
// are those of the button rectangles moved outwards by w: with w = 2 the lower right corner (20,
// 20) becomes (22, 22).
std::vector<std::vector<POINT>> YlSForm::outline(int32_t shapeKind, const RECT r[9], int w)
{
    // r[0] 102, r[1] 103, r[2] 104, r[6] 108, r[7] 109, r[8] 110.
    const RECT &a = r[0], &b = r[1], &c = r[2], &g = r[6], &h = r[7], &k = r[8];
    auto lt = [w](const RECT& q) { return POINT{q.left - w, q.top - w}; };
    auto rt = [w](const RECT& q) { return POINT{q.right + w, q.top - w}; };
    auto rb = [w](const RECT& q) { return POINT{q.right + w, q.bottom + w}; };
    auto lb = [w](const RECT& q) { return POINT{q.left - w, q.bottom + w}; };
    const std::vector<POINT> box = {lt(a), rt(c), rb(k), lb(g)};
    switch (shapeKind) {
    // The path follows the top row, returns to the left column, goes down it and out along the
    // bottom row, which leaves the U open to the right.
    case kShapeU: return {{lt(a), rt(c), rb(c), rb(a), rt(g), rt(k), rb(k), lb(g)}};
    case kShapeW: return {{lt(a), rt(a), rt(g), rt(k), rb(k), lb(g)}};
    case kShapeT: return {{lt(a), rt(c), rb(c), rb(b), rb(h), lb(h), lb(b), lb(a)}};
    case kShapeO:
    // Hollow shapes get a second, inner polygon along the corners that face the middle of the
    // grid.
    case kShapeH: return {box, {rb(a), lb(c), lt(k), rt(g)}};
    case kShapeQ:
    case kShapeD: return {box};
    default: return {{lt(a), rt(c), rb(c), rb(b), rt(h), rt(k), rb(k), lb(g), lt(g), lt(h), lb(b), lb(a)}};
    }
}

void YlSForm::OnPaint()
{
    Default();  // the form's own background and controls
    YlSDocument* document = m_host.document();
    if (!document) return;
    RECT r[9];
    for (int i = 0; i < 9; ++i) {
        CWnd* point = GetDlgItem(kFirstPoint + i);
        // The outline uses only the top and bottom rows, so a missing button in the middle row is
        // tolerated, while any other missing one stops the drawing.
        const bool needed = i == 0 || i == 1 || i == 2 || i == 6 || i == 7 || i == 8;
        if (!point) {
            if (needed) return;
            r[i] = RECT{};
            continue;
        }
        CRect place;
        point->GetWindowRect(&place);
        ScreenToClient(&place);
        r[i] = place;
    }
    const int w = document->stylePenWidth[1];
    // The default handling has already validated the paint region, so a paint DC would clip
    // everything away; a client DC can still draw.
    CClientDC dc(this);
    CPen pen;
    pen.CreatePen(PS_SOLID, w, static_cast<COLORREF>(document->styleRgb[1]));
    CPen* before = dc.SelectObject(&pen);
    for (const std::vector<POINT>& polygon : outline(document->getCurrentShapeKind(), r, w)) {
        dc.MoveTo(polygon.front());
        for (size_t i = 1; i < polygon.size(); ++i) dc.LineTo(polygon[i]);
        dc.LineTo(polygon.front());
    }
    // The old pen must be back in the DC before the local pen is destroyed, as GDI can't delete a
    // selected object.
    if (before) dc.SelectObject(before);
}
