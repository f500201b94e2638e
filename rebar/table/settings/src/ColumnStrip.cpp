// The column strip of the table setups and the shape page, and its draggable buttons.
#include <algorithm>

#include "TableControls.h"
#include "ui/controls.h"

BEGIN_MESSAGE_MAP(TableButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

bool TableButton::pushed() const { return (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0; }

// The step is posted, not sent, so the strip handles it after the button's own handler has
// returned. The codes are 0 for moved, 1 for pressed, 2 for released and 3 for cancelled. The
// button may be gone by the time the message arrives, which is why OnButtonStep looks the pointer
// up before using it.
void TableButton::post(WPARAM step)
{
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, kTableButtonStep, step, reinterpret_cast<LPARAM>(this));
}

// Ends a drag from the button's side: back to the place saved at the press, mouse released, pushed
// state cleared. With that state gone, OnMouseMove ignores further movement.
void TableButton::putBack()
{
    SetWindowPlacement(&m_saved);
    ::ReleaseCapture();
    SendMessage(BM_SETSTATE, 0);
}

void TableButton::OnLButtonDown(UINT flags, CPoint point)
{
    // Saved before anything can move the button; putBack returns to this placement.
    GetWindowPlacement(&m_saved);
    post(1);
    CButton::OnLButtonDown(flags, point);
}

void TableButton::OnMouseMove(UINT, CPoint point)
{
    if (!pushed()) return;
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect r;
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    // The point is relative to the button, which itself moves during the drag, so it is taken
    // through screen coordinates into those of the parent.
    POINT mouse{point.x, point.y};
    ClientToScreen(&mouse);
    parent->ScreenToClient(&mouse);
    // With a width of 80 and the mouse at 200 the button spans 160 to 240. Its top and height stay
    // as they are, so it cannot leave the row.
    const int width = r.Width();
    const int half = width / 2;
    // The button follows the mouse sideways: its right edge minus half lies on the mouse.
    MoveWindow(mouse.x + half - width, r.top, width, r.Height(), TRUE);
    post(0);
}

void TableButton::OnLButtonUp(UINT flags, CPoint point)
{
    // Makes the strip run relayout, which snaps the dropped button into its slot.
    post(2);
    CButton::OnLButtonUp(flags, point);
}

void TableButton::OnRButtonDown(UINT flags, CPoint point)
{
    // The right button matters only while the left one holds this button down; it then cancels the
    // drag.
    if (!pushed()) return;
    putBack();
    post(3);
    CButton::OnRButtonDown(flags, point);
}

// Escape cancels a running drag. TRUE swallows the key, so the dialog around the strip does not
// take it as its own Cancel; in other cases the message goes on unchanged.
BOOL TableButton::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd || msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE || !pushed())
        return FALSE;
    post(3);
    putBack();
    return TRUE;
}

BEGIN_MESSAGE_MAP(TZToolBar, CStatic)
ON_MESSAGE(kTableButtonStep, OnButtonStep)
ON_WM_HSCROLL()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TZToolBar::~TZToolBar() { destroyButtons(); }

void TZToolBar::destroyButtons()
{
    for (TableButton* button : m_buttons) {
        if (button->m_hWnd) button->DestroyWindow();
        delete button;
    }
    m_buttons.clear();
    // m_saved holds the same pointers as m_buttons, so it must not outlive the deleted buttons.
    m_saved.clear();
}

void TZToolBar::clear()
{
    m_texts.clear();
    m_visible.clear();
    m_order.clear();
    destroyButtons();
}

// Only records the column; its button is made by the next layout. m_texts and m_visible run in
// parallel, and a column's number is its index in both.
void TZToolBar::addColumn(const char16_t* caption, bool visible)
{
    std::u16string text;
    UnescapeLineFeeds(caption ? caption : u"", text);
    m_texts.push_back(text);
    m_visible.push_back(visible ? 1 : 0);
}

void TZToolBar::setColumnText(uint32_t column, const char16_t* caption, bool visible)
{
    if (column >= m_texts.size()) return;
    UnescapeLineFeeds(caption ? caption : u"", m_texts[column]);
    // The new visibility is only noted here. Buttons appear or vanish at the next layout, while a
    // changed caption shows at once.
    m_visible[column] = visible ? 1 : 0;
    for (TableButton* button : m_buttons)
        if (static_cast<uint32_t>(button->getColumn()) == column && button->m_hWnd)
            button->SetWindowText(m_texts[column].c_str());
}

void TZToolBar::showColumn(uint32_t column, bool visible, bool relayout)
{
    if (column >= m_visible.size()) return;
    m_visible[column] = visible ? 1 : 0;
    // A caller that changes several columns can pass false for relayout and lay out once at the
    // end.
    if (relayout) layout(nullptr, false);
}

void TZToolBar::setOrder(const std::vector<uint32_t>& order)
{
    // Kept even if the present buttons do not match it, because a later rebuild starts from this
    // order.
    m_order = order;
    if (order.size() != m_buttons.size()) return;
    // The buttons in the stored order; a column without a button keeps the order as it was.
    std::vector<TableButton*> ordered;
    for (uint32_t column : order) {
        auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [&](TableButton* b) {
            return static_cast<uint32_t>(b->getColumn()) == column;
        });
        // A column without a button, or one named twice, ends the attempt. The work is done on a
        // copy, so m_buttons is still complete at that point.
        if (it == m_buttons.end() || std::find(ordered.begin(), ordered.end(), *it) != ordered.end()) return;
        ordered.push_back(*it);
    }
    m_buttons = ordered;
    layout(nullptr, false);
}

// Gives the columns from left to right as the buttons stand now. Columns without a button are
// missing from the result.
void TZToolBar::getOrder(std::vector<uint32_t>& order) const
{
    order.clear();
    for (const TableButton* button : m_buttons) order.push_back(static_cast<uint32_t>(button->getColumn()));
}

// The place of a button in an unscrolled strip. With a pitch of 40 and a client area starting at
// 0, index 2 spans 83 to 123. The scroll offset is subtracted by relayout, not here.
CRect TZToolBar::slot(size_t index) const
{
    CRect client;
    GetClientRect(&client);
    const LONG left = client.left + 3 + static_cast<LONG>(index) * m_pitch;
    return CRect(left, client.top + 3, left + m_pitch, client.bottom - 3);
}

TableButton* TZToolBar::makeButton(uint32_t column, UINT id, const CRect& where)
{
    auto* button = new TableButton(static_cast<int32_t>(column));
    button->Create(m_texts[column].c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE, where, this, id);
    if (m_font) button->SetFont(m_font);
    return button;
}

// Brings the buttons into line with the visible columns. A rebuild makes all of them anew from the
// stored order; otherwise the existing ones keep their order, hidden columns lose theirs and newly
// visible columns are added at the right end. A null font keeps the earlier one, and without a
// window only the font is remembered.
void TZToolBar::layout(CFont* font, bool rebuild)
{
    if (font) m_font = font;
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Each slot is as wide as the strip is high.
    m_pitch = client.Height();
    if (rebuild) {
        destroyButtons();
        // The stored order first, as far as it names visible columns once each; the visible columns it
        // does not list follow in column order.
        std::vector<uint32_t> columns;
        for (uint32_t column : m_order)
            if (visible(column) && std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
        // Ids are given by position, not by column. With columns 0, 1 and 3 visible and a stored
        // order of 3, 1 the buttons stand as 3, 1, 0 but carry the ids 0, 1, 3. Use getColumn, not
        // the id, to find a button's column.
        std::vector<UINT> ids;
        for (uint32_t j = 0; j < m_texts.size(); ++j)
            if (visible(j)) {
                ids.push_back(j);
                if (std::find(columns.begin(), columns.end(), j) == columns.end()) columns.push_back(j);
            }
        for (size_t k = 0; k < columns.size(); ++k) m_buttons.push_back(makeButton(columns[k], ids[k], slot(k)));
    } else {
        std::vector<TableButton*> kept;
        for (TableButton* button : m_buttons) {
            if (visible(static_cast<uint32_t>(button->getColumn()))) {
                const CRect r = slot(kept.size());
                button->MoveWindow(&r, TRUE);
                if (m_font) button->SetFont(m_font);
                kept.push_back(button);
            } else {
                if (button->m_hWnd) button->DestroyWindow();
                delete button;
            }
        }
        m_buttons = kept;
        // The snapshot may name buttons deleted just above.
        m_saved.clear();
        for (uint32_t j = 0; j < m_texts.size(); ++j) {
            if (!visible(j)) continue;
            const bool has = std::any_of(m_buttons.begin(), m_buttons.end(), [&](TableButton* b) {
                return static_cast<uint32_t>(b->getColumn()) == j;
            });
            if (!has) m_buttons.push_back(makeButton(j, j, slot(m_buttons.size())));
        }
    }
    // The buttons now stand in unscrolled slots, so offset and thumb both go back to the start.
    m_scrollOffset = 0;
    if (m_scrollBar && m_scrollBar->m_hWnd) {
        // Ten buttons with a pitch of 40 end at 403. In a strip 300 wide that gives 103 / 40 + 1 =
        // 3 scroll steps, enough to bring the last button fully into view.
        const LONG lastRight = m_buttons.empty() ? 0 : slot(m_buttons.size() - 1).right;
        if (lastRight > client.Width() && m_pitch > 0) {
            ::SetScrollRange(m_scrollBar->m_hWnd, SB_CTL, 0, (lastRight - client.Width()) / m_pitch + 1, TRUE);
            ::SetScrollPos(m_scrollBar->m_hWnd, SB_CTL, 0, TRUE);
            m_scrollBar->EnableWindow(TRUE);
        } else {
            m_scrollBar->EnableWindow(FALSE);
        }
    }
}

// Moves the buttons to their slots less the scroll offset. It neither makes nor deletes any and
// leaves their order alone.
void TZToolBar::relayout()
{
    CRect client;
    GetClientRect(&client);
    m_pitch = client.Height();
    for (size_t k = 0; k < m_buttons.size(); ++k) {
        CRect r = slot(k);
        r.OffsetRect(-m_scrollOffset, 0);
        m_buttons[k]->MoveWindow(&r, TRUE);
        m_buttons[k]->Invalidate();
    }
}

LRESULT TZToolBar::OnButtonStep(WPARAM step, LPARAM lParam)
{
    // The pointer is only compared until it is found in m_buttons; before that it may name a
    // deleted button.
    auto* button = reinterpret_cast<TableButton*>(lParam);
    const auto own = std::find(m_buttons.begin(), m_buttons.end(), button);
    // A step of a button the strip no longer holds is late: nothing to move.
    if (own == m_buttons.end()) return 0;
    switch (step) {
    case 1: m_saved = m_buttons; return 0;
    case 2: relayout(); return 0;
    case 3:
        if (m_saved.size() == m_buttons.size()) m_buttons = m_saved;
        relayout();
        return 0;
    default: break;
    }
    // From here on the step is a movement, and the pitch is about to be a divisor.
    if (m_pitch <= 0) return 0;
    CRect r;
    button->GetWindowRect(&r);
    ScreenToClient(&r);
    // The button's centre picks the slot. With a pitch of 40, a centre at 130 and an offset of 40,
    // 170 / 40 gives index 4. A centre left of the strip gives 0 before the unsigned cast, and one
    // beyond the end gives the last button.
    const LONG centre = (r.left + r.right) / 2;
    const LONG shifted = centre + m_scrollOffset;
    size_t target = shifted < m_pitch ? 0 : static_cast<size_t>(shifted / m_pitch);
    target = std::min(target, m_buttons.size() - 1);
    const size_t current = static_cast<size_t>(own - m_buttons.begin());
    if (target == current) return 0;
    TableButton* other = m_buttons[target];
    // The two buttons trade places; those between them stay where they are.
    std::swap(m_buttons[target], m_buttons[current]);
    button->SetWindowPos(other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    layout(nullptr, false);
    return 0;
}

// Scrolling goes in whole slots: the offset is the thumb position times the pitch. Page and end
// codes move one step, just like the arrows.
void TZToolBar::onHScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (m_scrollBar && m_scrollBar->m_hWnd) {
        const HWND handle = m_scrollBar->m_hWnd;
        int low = 0, high = 0;
        ::GetScrollRange(handle, SB_CTL, &low, &high);
        int pos = ::GetScrollPos(handle, SB_CTL);
        switch (code) {
        case SB_LINELEFT:
        case SB_PAGELEFT:
        case SB_LEFT:
            pos = std::max(pos - 1, 0);
            m_scrollOffset = pos * m_pitch;
            ::SetScrollPos(handle, SB_CTL, pos, TRUE);
            relayout();
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
        case SB_RIGHT:
            pos = std::min(pos + 1, high);
            m_scrollOffset = pos * m_pitch;
            ::SetScrollPos(handle, SB_CTL, pos, TRUE);
            relayout();
            break;
        case SB_THUMBPOSITION:
            ::SetScrollPos(handle, SB_CTL, static_cast<int>(position), TRUE);
            m_scrollOffset = static_cast<int32_t>(position) * m_pitch;
            relayout();
            break;
        // While the thumb is being dragged only the buttons follow; the position itself is set
        // when SB_THUMBPOSITION arrives.
        case SB_THUMBTRACK:
            m_scrollOffset = static_cast<int32_t>(position) * m_pitch;
            relayout();
            break;
        default: break;
        }
    }
    CStatic::OnHScroll(code, position, bar);
}

// Paints the background and the frame. TRUE tells Windows that no further erasing is needed.
BOOL TZToolBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
    dc->MoveTo(client.left, client.top);
    dc->LineTo(client.right - 1, client.top);
    dc->LineTo(client.right - 1, client.bottom - 1);
    dc->LineTo(client.left, client.bottom - 1);
    dc->LineTo(client.left, client.top);
    return TRUE;
}

// The paint DC validates the region, without which WM_PAINT would keep coming. The strip's look
// comes from OnEraseBkgnd and the buttons.
void TZToolBar::OnPaint() { CPaintDC dc(this); }

// The list is empty afterwards, so the call from the destructor finds nothing left to delete.
void TZToolBar::OnDestroy()
{
    CStatic::OnDestroy();
    destroyButtons();
}
