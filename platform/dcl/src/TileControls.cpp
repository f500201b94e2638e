// The controls of every tile kind but the dialog and the edit box: buttons, images, containers, lists,
// popup lists, sliders, spacers and texts.
#include <algorithm>
#include <sstream>
#include <vector>

#include "DclText.h"
#include "DialogFunctions.h"
#include "HostBinding.h"
#include "ListOfAttributes.h"
#include "Main.h"
#include "ScreenObject.h"
#include "TileTree.h"

namespace {

// Converts the narrow attribute texts for the wide window calls; the rest of the code keeps
// working on narrow strings.
std::u16string wide(const std::string& text) { return dcl::fromAnsi(text); }

// Contributes WS_DISABLED or nothing, so callers can OR the result straight into a style.
DWORD enabledStyle(const ListOfAttributes& a) { return a.isNotFalse("is_enabled") ? 0 : WS_DISABLED; }
DWORD tabStyle(const ListOfAttributes& a) { return a.isNotFalse("is_tab_stop") ? WS_TABSTOP : 0; }

// The blank-separated numbers of a text up to the first negative one, at most `most`.
std::vector<int32_t> numbers(const std::string& text, size_t most, size_t* consumed = nullptr)
{
    std::vector<int32_t> out;
    size_t i = 0;
    while (out.size() < most) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        const int32_t v = ListOfAttributes::leadingInteger(text.substr(i, end - i));
        // A negative word ends the scan and is not consumed: with "10 20 -1 30" the result is 10
        // and 20, and `consumed` is 6, the index where "-1" starts.
        if (v < 0) break;
        out.push_back(v);
        i = end;
    }
    if (consumed) *consumed = i;
    return out;
}

// The items of a `list` text: cut at commas, an empty item ends the list.
std::vector<std::string> listItems(const std::string& list)
{
    std::vector<std::string> items;
    // The added comma gives the last item an end mark too, so the loop needs no tail case.
    // "a,b,,c" yields a and b; an empty text yields no items, since its first item is already
    // empty.
    std::string text = list + ",";
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        std::string item = text.substr(start, comma - start);
        if (item.empty()) break;
        items.push_back(std::move(item));
        start = comma + 1;
    }
    return items;
}

// Cuts at each tab and keeps empty fields, so there is at least one field even for an empty item.
// "a\t\tb" gives "a", "" and "b", which keeps the field index in step with the tab stop index.
std::vector<std::string> fields(const std::string& item)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = item.find('\t', start);
        out.push_back(item.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

// A list box item cut to the columns of its tab stops, the fields joined with a tab after each.
std::string columnsOf(const std::string& item, const std::vector<int32_t>& tabs)
{
    if (tabs.empty()) return item;
    std::string out;
    const std::vector<std::string> parts = fields(item);
    for (size_t j = 0; j < parts.size(); ++j) {
        std::string f = parts[j];
        if (j < tabs.size()) {
            // Tab stops are absolute columns, so a field's room is the distance from the stop
            // before it. With stops 8 and 20 the first field is cut to 8 characters and the second
            // to 12. A distance below 1, or a field past the last stop, leaves the text uncut.
            const int64_t width = j == 0 ? tabs[0] : int64_t(tabs[j]) - tabs[j - 1];
            if (width >= 1 && size_t(width) < f.size()) f.resize(size_t(width));
        }
        out += f + "\t";
    }
    return out;
}

std::string decimal(int64_t v) { return std::to_string(v); }

}  // namespace

// ---------------------------------------------------------------- Button

namespace {
// The re-entry flag of button clicks: a radio button clicks itself, and that nested click is swallowed.
int32_t g_buttonEntry = 1;
}  // namespace

BEGIN_MESSAGE_MAP(Button, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

Button::~Button() = default;

// Returns 3 when the window cannot be made and 5100 otherwise, as the other Create methods here
// do. The attributes must be filled in before the call, because style, label, check mark and
// default action are all taken from them.
int32_t Button::Create(CWnd* parent)
{
    m_value = m_attributes->text("value");
    const bool isDefault = m_attributes->isTrue("is_default");
    DWORD style = m_kind == Push    ? (isDefault ? 0x50020001u : 0x50020000u)
                  : m_kind == Radio ? (m_firstRadio ? 0x50030009u : 0x50000009u)
                                    : 0x50020003u;
    style |= enabledStyle(*m_attributes);
    // Radio buttons skip is_tab_stop; their style depends on whether they are the first of their
    // group.
    if (m_kind != Radio) style |= tabStyle(*m_attributes);
    const UINT id = UINT(dclctl::NextControlId());
    if (!CButton::Create(wide(LabelWithMnemonic()).c_str(), style, PlacementRectangle(), parent, id)) return 3;
    MakeFont();
    SetFont(&m_font);
    // Only the exact text "1" checks the button; m_checked can ask for the same from outside the
    // attributes.
    if (m_kind != Push && (m_attributes->text("value") == "1" || m_checked)) SetCheck(BST_CHECKED);
    if (m_kind == Push && isDefault) {
        SetFocus();
        // The dialog has to know the id of its default button, or the Enter key would not reach
        // this one. An action is filled in only when Has does not report one, so an action from
        // the tile itself is kept.
        if (parent) parent->SendMessage(DM_SETDEFID, id);
        if (m_attributes->Has("action") != 5100) m_attributes->Set("action", "3", "(done_dialog 1)");
    }
    // Emptying this exact action sends OnClicked down its branch for buttons without an action;
    // any other action text on a cancel button stays as it is.
    if (m_kind == Push && m_attributes->isTrue("is_cancel") && m_attributes->text("action") == "(done_dialog 0)")
        m_attributes->Set("action", "3", "");
    return 5100;
}

// A push button only stores the text. The other kinds react to exactly "1" and "0"; other values
// change nothing, yet 5100 is still returned.
int32_t Button::SetValue(const std::string&, const std::string& value)
{
    if (m_kind == Push) {
        m_value = value;
        return 5100;
    }
    if (!m_hWnd) return 5100;
    if (value == "1") {
        // SetCheck touches one button only, so the direct sibling radio buttons found through the
        // tile tree are unchecked by hand. This button is among them, which is why its own check
        // has to come afterwards.
        if (m_kind == Radio)
            if (TreeNode* n = node(); n && n->parent())
                for (const auto& sibling : n->parent()->children())
                    if (sibling->tile().m_typeName == "radio_button")
                        if (auto* b = dynamic_cast<Button*>(sibling->tile().screenObject()); b && b->m_hWnd)
                            b->SetCheck(BST_UNCHECKED);
        SetCheck(BST_CHECKED);
    } else if (value == "0") {
        SetCheck(BST_UNCHECKED);
    }
    return 5100;
}

// A push button hands back the text stored by Create or SetValue. A toggle or radio button reads
// the live check state, and without a window it counts as "0".
int32_t Button::GetValue(std::string& text, int32_t)
{
    if (m_kind == Push)
        text = m_value;
    else
        text = m_hWnd && GetCheck() == BST_CHECKED ? "1" : "0";
    return 5100;
}

// Mode 0 enables, 1 disables and 2 focuses. Other modes, or a call before the window exists, do
// nothing and still return 5100.
int32_t Button::Mode(int32_t mode)
{
    if (!m_hWnd) return 5100;
    switch (mode) {
    case 0: EnableWindow(TRUE); break;
    case 1:
        // A checked radio button is remembered on its cluster: the next click in the cluster unchecks it.
        if (m_kind == Radio && GetCheck() == BST_CHECKED)
            if (TreeNode* n = node(); n && n->parent())
                if (ScreenObject* cluster = n->parent()->tile().screenObject()) cluster->m_rememberedRadio = m_hWnd;
        EnableWindow(FALSE);
        break;
    case 2:
        SetFocus();
        // Focusing a toggle or radio button this way also checks it, and for a radio button
        // SetValue clears the siblings as well. No callback is raised from here.
        if (m_kind != Push) SetValue("", "1");
        break;
    }
    return 5100;
}

int32_t Button::Focus()
{
    if (m_hWnd) SetFocus();
    return 5100;
}

// Works in a fixed order: swallow a nested click, take the focus, let a radio button check itself,
// clear a remembered radio button, deliver the action, then do the cancel step. The check state is
// read for the value only after the self-click, so the order matters.
void Button::OnClicked()
{
    // The flag is 0 only while a radio button is clicking itself. The nested call puts it back to
    // 1 and leaves, so the action is delivered once, by the outer call.
    if (g_buttonEntry != 1) {
        g_buttonEntry = 1;
        return;
    }
    SetFocus();
    if (m_kind == Radio) {
        g_buttonEntry = 0;
        SendMessage(BM_CLICK);
        // Set again in case the nested click brought no notification; otherwise the next real
        // click would be swallowed.
        g_buttonEntry = 1;
    }
    Dialog* d = dialog();
    if (!d) return;
    // While the dialog is not running, a click on a button of any kind just ends it with status 0
    // and removes its window; no action or callback is delivered.
    if (!d->m_running) {
        dclfn::done_dialog(d->m_cell, 0);
        if (d->m_hWnd) d->DestroyWindow();
        return;
    }
    if (TreeNode* n = node(); n && n->parent())
        if (ScreenObject* cluster = n->parent()->tile().screenObject(); cluster && cluster->m_rememberedRadio) {
            // Mode(1) left this handle when it disabled a checked radio button. The test is on the
            // parent only, so a click on a button of any kind in that cluster clears it, and
            // setting it to null makes this happen once.
            SendMessageW(cluster->m_rememberedRadio, BM_SETCHECK, BST_UNCHECKED, 0);
            cluster->m_rememberedRadio = nullptr;
        }
    std::string value = "1";
    // With an inherited action the value is the button's own key, so an action shared by several
    // buttons can tell which one was clicked.
    if (m_inheritedAction)
        value = m_attributes->text("key");
    else if (m_kind != Push)
        value = decimal(GetCheck() == BST_CHECKED ? 1 : 0);
    const bool isDefault = m_attributes->isTrue("is_default");
    // The button's own callback wins, then the dialog's default callback. With an action text but
    // neither callback, only a default button does something: it ends the dialog with status 1.
    if (m_action) {
        Deliver(m_action, 1, value, nullptr);
    } else if (!m_attributes->text("action").empty()) {
        if (d->m_defaultCallback)
            Deliver(d->m_defaultCallback, 1, value, nullptr);
        else if (isDefault)
            dclfn::done_dialog(d->m_cell, 1);
    } else if (d->m_defaultCallback) {
        Deliver(d->m_defaultCallback, 1, value, nullptr);
    }
    // A Cancel button: the default callback hears it once more as "(done_dialog 0)", or the dialog ends.
    if (m_cancelMark && d->m_cell && *d->m_cell != 0) {
        if (d->m_defaultCallback) {
            // The action text is swapped only for the length of this one delivery, so that the
            // callback finds "(done_dialog 0)" there, and is put back for later clicks.
            const std::string before = m_attributes->text("action");
            m_attributes->Set("action", "3", "(done_dialog 0)");
            Deliver(d->m_defaultCallback, 1, value, nullptr);
            m_attributes->Set("action", "3", before);
        } else {
            dclfn::done_dialog(d->m_cell, 0);
        }
    }
}

// Tells the dialog manager how to treat the button. A radio button asks for the arrow keys, which
// would otherwise be used for dialog navigation and not arrive in OnKeyDown. Push buttons report
// whether they currently have the default style, which the manager needs to move the default
// frame.
UINT Button::OnGetDlgCode()
{
    if (m_kind == Radio) return DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS;
    if (m_kind == Toggle) return DLGC_BUTTON;
    return (GetStyle() & 0xF) == BS_DEFPUSHBUTTON ? DLGC_BUTTON | DLGC_DEFPUSHBUTTON : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

void Button::OnKeyDown(UINT key, UINT, UINT)
{
    // An arrow key clicks the neighbour in the group, Left and Up going backwards. Sending a click
    // and not just moving the focus makes the neighbour run its whole OnClicked path, action
    // included. The comparison with m_hWnd stops a lone button from clicking itself.
    if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN)
        if (HWND parent = ::GetParent(m_hWnd))
            if (HWND next = GetNextDlgGroupItem(parent, m_hWnd, key == VK_LEFT || key == VK_UP); next && next != m_hWnd)
                ::SendMessageW(next, BM_CLICK, 0, 0);
    Default();
}

// ---------------------------------------------------------------- ImageButton

BEGIN_MESSAGE_MAP(ImageButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_CONTROL_REFLECT(BN_DOUBLECLICKED, OnDoubleClicked)
END_MESSAGE_MAP()

ImageButton::~ImageButton()
{
    // The bitmap must be selected out of the memory context before it can be deleted, hence the
    // order: old bitmap back, context gone, then the bitmap.
    if (m_memory) {
        if (m_oldBitmap) SelectObject(m_memory, m_oldBitmap);
        DeleteDC(m_memory);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
}

int32_t ImageButton::Create(CWnd* parent)
{
    DWORD style = 0x5402002Bu | tabStyle(*m_attributes);
    // Kind 0 is created disabled whatever is_enabled says, so it takes no mouse or keyboard input;
    // the mouse handlers below also act only for kind 1.
    if (!m_attributes->isNotFalse("is_enabled") || m_kind == 0) style |= WS_DISABLED;
    const RECT r = PlacementRectangle();
    // The window is made through CreateEx because extended styles are needed; for a child window
    // the menu argument carries the control id.
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TRANSPARENT, WC_BUTTON, wide(LabelWithMnemonic()).c_str(), style, r.left, r.top,
                  r.right - r.left, r.bottom - r.top, parent ? parent->GetSafeHwnd() : nullptr,
                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(dclctl::NextControlId()))))
        return 3;
    return 5100;
}

// Modes 0 to 2 enable, disable and focus, 3 repaints and 4 flips the highlight. UpdateWindow makes
// the last two visible before the call returns, not at the next idle moment.
int32_t ImageButton::Mode(int32_t mode)
{
    if (!m_hWnd) return 5100;
    switch (mode) {
    case 0: EnableWindow(TRUE); break;
    case 1: EnableWindow(FALSE); break;
    case 2: SetFocus(); break;
    case 3: Invalidate(); UpdateWindow(); break;
    case 4:
        m_highlight = !m_highlight;
        Invalidate();
        UpdateWindow();
        break;
    }
    return 5100;
}

void ImageButton::PaintBackground(HDC dc, const RECT& area)
{
    m_colourName = m_attributes->color();
    HDC dialogDc = dialog() && dialog()->m_hWnd ? ::GetDC(dialog()->m_hWnd) : nullptr;
    m_fill = m_highlight ? dclctl::highlightedColour(m_colourName, dialogDc) : dclctl::normalColour(m_colourName, dialogDc);
    if (dialogDc) ::ReleaseDC(dialog()->m_hWnd, dialogDc);
    // For "dialog_background" the brush takes a system colour while m_fill keeps the looked-up
    // one. DrawItem later picks the focus dots from m_fill, so the two must not be merged.
    const COLORREF colour = m_colourName == "dialog_background" ? GetSysColor(COLOR_ACTIVEBORDER) : m_fill;
    HBRUSH brush = CreateSolidBrush(colour);
    // Kind 0 gets a border in its fill colour, so no frame shows around it; other kinds get a
    // black one.
    HPEN pen = CreatePen(PS_SOLID, 1, m_kind == 0 ? m_fill : 0x000000);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

int32_t ImageButton::StartDrawing()
{
    if (!m_hWnd) return DCL_ERROR;
    RECT client{};
    GetClientRect(&client);
    // The off-screen picture is created once, with the client size of that moment, at least 1 by
    // 1. Later calls reuse it and only paint the background over the old drawing.
    if (!m_memory) {
        HDC windowDc = ::GetDC(m_hWnd);
        m_memory = CreateCompatibleDC(windowDc);
        // Made compatible with the window's context, not the new memory context, which would give
        // a monochrome bitmap.
        m_bitmap = CreateCompatibleBitmap(windowDc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
        ::ReleaseDC(m_hWnd, windowDc);
        if (m_memory && m_bitmap) m_oldBitmap = SelectObject(m_memory, m_bitmap);
    }
    if (m_memory) PaintBackground(m_memory, client);
    return 5100;
}

// Draws into the off-screen picture, so StartDrawing has to come first; without it the call
// returns 5100 and draws nothing. Drawing also drops the highlight. LineTo leaves out the end
// point: from (0,0) to (10,0) it paints columns 0 to 9.
int32_t ImageButton::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    m_highlight = 0;
    if (!m_memory) return 5100;
    HPEN pen = CreatePen(PS_SOLID, 1, dclctl::normalColour(decimal(colour), nullptr));
    HGDIOBJ old = SelectObject(m_memory, pen);
    MoveToEx(m_memory, x1, y1, nullptr);
    LineTo(m_memory, x2, y2);
    SelectObject(m_memory, old);
    DeleteObject(pen);
    if (m_hWnd) Invalidate(FALSE);
    return 5100;
}

int32_t ImageButton::Fill(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    m_highlight = 0;
    const RECT r = PlacementRectangle();
    const int64_t W = r.right - r.left, H = r.bottom - r.top;
    const int64_t left = std::max<int64_t>(std::min<int64_t>(x, W), 0);
    const int64_t top = std::max<int64_t>(std::min<int64_t>(y, H), 0);
    // One is added because Rectangle leaves out its right and bottom edges. A width of 10 from x 0
    // gives a right edge of 11 and paints columns 0 to 10. Larger requests are cut to the tile's
    // size, and a negative height counts as 0.
    const int64_t w = width > W ? W + 1 : int64_t(width) + 1;
    const int64_t h = height > H ? H + 2 : height >= 0 ? int64_t(height) + 1 : 0;
    if (!m_memory) return 5100;
    const COLORREF c = dclctl::normalColour(decimal(colour), nullptr);
    HBRUSH brush = CreateSolidBrush(c);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ oldBrush = SelectObject(m_memory, brush), oldPen = SelectObject(m_memory, pen);
    const RECT area{LONG(left), LONG(top), LONG(std::clamp<int64_t>(left + w, INT32_MIN, INT32_MAX)),
                    LONG(std::clamp<int64_t>(top + h, INT32_MIN, INT32_MAX))};
    Rectangle(m_memory, area.left, area.top, area.right, area.bottom);
    SelectObject(m_memory, oldBrush);
    SelectObject(m_memory, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    if (m_hWnd) InvalidateRect(&area, FALSE);
    return 5100;
}

int32_t ImageButton::Slide(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& name)
{
    m_highlight = 0;
    using DrawSlide = int32_t (*)(const char16_t*, void*, const void*);
    // The drawing routine is looked up by name in the host on each call. When it is not found
    // nothing is drawn, but the area is still marked for repainting.
    auto draw = reinterpret_cast<DrawSlide>(dclhost::programFunction("OrvaDrawSlide"));
    if (draw && m_memory) {
        const RECT r{x, y, width, height};  // the host reads x, y, width and height from the four fields
        draw(wide(name).c_str(), m_memory, &r);
    }
    if (m_hWnd) {
        // Unlike the rectangle handed to the host, this one holds real edges: x 10 with width 20
        // gives a right edge of 30. The sums are done in 64 bits and clamped, so large arguments
        // do not wrap round.
        const RECT area{x, y, LONG(std::clamp<int64_t>(int64_t(x) + width, INT32_MIN, INT32_MAX)),
                        LONG(std::clamp<int64_t>(int64_t(y) + height, INT32_MIN, INT32_MAX))};
        InvalidateRect(&area, FALSE);
    }
    return 5100;
}

int32_t ImageButton::EndDrawing()
{
    if (m_hWnd) {
        // The area has to be invalid before WM_PAINT is sent, since painting is limited to the
        // invalid region. Sending the message directly shows the finished picture before this
        // method returns.
        Invalidate(FALSE);
        ::SendMessageW(m_hWnd, WM_PAINT, 0, 0);
    }
    return 5100;
}

// Copies the off-screen picture when there is one, inverted while highlighted; before any
// StartDrawing it paints the plain background straight to the screen.
void ImageButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item) return;
    const RECT& r = item->rcItem;
    if (m_memory) {
        BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, m_memory, 0, 0,
               m_highlight ? NOTSRCCOPY : SRCCOPY);
    } else {
        // SetROP2 returns the previous mode, so 0 here means nothing was changed and nothing has
        // to be restored.
        const int before = m_highlight ? SetROP2(item->hDC, R2_NOTCOPYPEN) : 0;
        PaintBackground(item->hDC, r);
        if (before) SetROP2(item->hDC, before);
    }
    if (m_kind == 1 && (item->itemState & ODS_FOCUS)) {
        // A dotted frame in the colour that stands out against the picture's colour.
        COLORREF dot = 0x000000;
        // Only these exact colours have their own dot colour; every other fill gets black dots.
        // The mask keeps the three colour bytes.
        switch (m_fill & 0xFFFFFF) {
        case 0x0000FF: dot = 0x00FF00; break;
        case 0x00FF00: dot = 0x000000; break;
        case 0x00FFFF:
        case 0xFF0000: dot = 0xFFFFFF; break;
        case 0xFF00FF: dot = 0xFF32FF; break;
        case 0xFFFF00: dot = 0xFFFF0A; break;
        case 0xFFFFFF: dot = 0x0A0A0A; break;
        case 0x000000: dot = 0xFFFFFF; break;
        }
        HBRUSH brush = CreateSolidBrush(dot);
        auto pixel = [&](LONG x, LONG y) {
            const RECT p{x, y, x + 1, y + 1};
            FillRect(item->hDC, &p, brush);
        };
        // Every second pixel is set, one pixel inside the edge. For a tile 20 wide starting at 0,
        // the dots sit at x 1, 3 and so on up to 17.
        for (LONG x = r.left + 1; x < r.right - 2; x += 2) {
            pixel(x, r.top + 1);
            pixel(x, r.bottom - 2);
        }
        for (LONG y = r.top + 1; y < r.bottom - 2; y += 2) {
            pixel(r.left + 1, y);
            pixel(r.right - 2, y);
        }
        DeleteObject(brush);
    }
}

void ImageButton::OnLButtonDown(UINT, CPoint point)
{
    // The position is kept because the double-click notification carries no coordinates;
    // OnDoubleClicked passes on this stored point.
    m_lastX = point.x;
    m_lastY = point.y;
    if (m_kind != 1) return;
    SetFocus();
    const POINT at{point.x, point.y};
    Raise(1, "1", &at);
}

void ImageButton::OnDoubleClicked()
{
    if (m_kind != 1) return;
    const POINT at{m_lastX, m_lastY};
    // Reason 4 marks a double click. Its first press has already raised reason 1, so a callback
    // hears both.
    Raise(4, "1", &at);
}

// ---------------------------------------------------------------- InactiveCtrl

BEGIN_MESSAGE_MAP(InactiveCtrl, CButton)
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

InactiveCtrl::~InactiveCtrl() = default;

int32_t InactiveCtrl::Create(CWnd* parent)
{
    m_value = m_attributes->text("value");
    // A container without a box has no window of its own, so m_hWnd stays null although Create
    // succeeds.
    if (!m_boxed) return 5100;
    std::string label = m_attributes->label();
    // For a label of blanks only, the search finds nothing and the minimum falls back to the
    // label's length, so the whole text is erased and no font is made.
    label.erase(0, std::min(label.find_first_not_of(" \t\r\n"), label.size()));
    if (!CButton::Create(wide(label).c_str(), 0x50020007u, m_rect, parent, UINT(dclctl::NextControlId()))) return 3;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    if (!label.empty()) {
        MakeFont();
        SetFont(&m_font);
    }
    return 5100;
}

int32_t InactiveCtrl::GetValue(std::string& text, int32_t length)
{
    // A length of 0 or less is refused; otherwise the text is returned whole, not cut to the
    // length.
    if (length <= 0) return DCL_ERROR;
    text = m_value;
    return 5100;
}

// ---------------------------------------------------------------- ListBox

BEGIN_MESSAGE_MAP(ListBox, CListBox)
    ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelectionChange)
    ON_CONTROL_REFLECT(LBN_DBLCLK, OnDoubleClick)
    ON_CONTROL_REFLECT(LBN_SETFOCUS, OnGainFocus)
    ON_CONTROL_REFLECT(LBN_KILLFOCUS, OnLoseFocus)
END_MESSAGE_MAP()

ListBox::~ListBox()
{
    if (m_label.m_hWnd) m_label.DestroyWindow();
}

// Asked again on each call. The list methods branch on it because SetSel works only on
// multiple-selection list boxes and SetCurSel only on single-selection ones.
bool ListBox::multiple() const { return m_attributes->isTrue("multiple_select") != 0; }

int32_t ListBox::Create(CWnd* parent)
{
    m_value = m_attributes->text("value");
    DWORD style = 0x50B20081u | LBS_USETABSTOPS | tabStyle(*m_attributes) | enabledStyle(*m_attributes);
    if (multiple()) style |= LBS_EXTENDEDSEL;
    MakeFont(m_attributes->fixedWidthFont() == 1);
    RECT list = PlacementRectangle();
    if (!m_attributes->label().empty()) {
        // The label gets a strip one system character high, less 2, and the list gives up that
        // height. With a base height of 16, the label takes the top 14 rows and the list starts
        // below them.
        const LONG h = HIWORD(GetDialogBaseUnits()) - 2;
        const RECT area{list.left, list.top, list.right, list.top + h};
        list.top += h;
        if (m_label.Create(wide(LabelWithMnemonic()).c_str(), WS_CHILD | WS_VISIBLE, area, parent, dclctl::LabelId))
            m_label.SetFont(&m_font);
    }
    if (!CListBox::Create(style, list, parent, UINT(dclctl::NextControlId()))) return 3;
    SetFont(&m_font);
    const std::vector<int32_t> tabs = numbers(m_attributes->text("tabs"), 30);
    for (const std::string& item : listItems(m_attributes->plainText("list")))
        AddString(wide(columnsOf(item, tabs)).c_str());
    if (multiple()) {
        // "0 2 5" selects three items; reading stops at a negative number, so "0 -1 5" selects
        // only item 0.
        for (int32_t n : numbers(m_value, size_t(-1))) SetSel(n, TRUE);
    } else if (!m_value.empty()) {
        SetCurSel(ListOfAttributes::leadingInteger(m_value));
    }
    std::vector<int> stops;
    // The list box counts tab stops in quarters of an average character width, so column 8 becomes
    // 32.
    for (int32_t t : tabs) stops.push_back(int(std::min<int64_t>(int64_t(t) * 4, INT32_MAX)));
    SendMessage(LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    return 5100;
}

int32_t ListBox::GetListItem(std::string& text, int32_t index)
{
    if (!m_hWnd || index < 0 || index >= GetCount()) return DCL_ERROR;
    const int n = GetTextLen(index);
    // GetText also writes a closing null, so the buffer is one longer than the text and is cut
    // back afterwards.
    std::u16string t(size_t(std::max(n, 0)) + 1, u'\0');
    GetText(index, t.data());
    t.resize(size_t(std::max(n, 0)));
    if (!dcl::toAnsi(t.c_str(), text)) text.clear();
    return 5100;
}

namespace {
// The list operation in progress on a list box or a popup list: 1 changes the item at the index, 2 adds,
// 3 replaces the list (emptied before the first item).
template <typename List>
int32_t addItem(List& list, ScreenObject& tile, const std::string& text)
{
    if (!list.m_hWnd) return DCL_ERROR;
    if (tile.m_listOperation < 1 || tile.m_listOperation > 3) return DCL_ERROR;
    // The counter is 1 only before the first item of an operation. Clearing it on the next line
    // makes a replace operation empty the list once, so the second and later items are added to
    // the first.
    if (tile.m_listCounter == 1 && tile.m_listOperation == 3) list.ResetContent();
    tile.m_listCounter = 0;
    const std::u16string item = wide(text);
    if (tile.m_listOperation == 1) {
        if (tile.m_listIndex < 0 || tile.m_listIndex >= list.GetCount()) return DCL_ERROR;
        // A change is a delete and an insert at the same index. The index is not advanced here, so
        // a second text in the same operation would replace the first.
        list.DeleteString(UINT(tile.m_listIndex));
        list.InsertString(tile.m_listIndex, item.c_str());
    } else {
        list.AddString(item.c_str());
    }
    return 5100;
}
}  // namespace

int32_t ListBox::AddListItem(std::string& text) { return addItem(*this, *this, text); }

int32_t ListBox::SetValue(const std::string& key, const std::string& value)
{
    if (!m_hWnd) return 5100;
    // With key and value both empty, the tile's own value attribute is applied again; if that is
    // empty too, "-1" clears the selection.
    std::string v = key.empty() && value.empty() ? m_attributes->text("value") : value;
    if (v.empty()) v = "-1";
    SetRedraw(FALSE);
    int32_t result = 5100;
    if (multiple()) {
        std::istringstream in(v);
        for (std::string word; in >> word;) {
            const int32_t n = ListOfAttributes::leadingInteger(word);
            // In a multiple list -1 clears everything, and other numbers add to what is already
            // selected. "-1 2" therefore leaves only item 2 selected, while "2" alone extends the
            // old selection.
            if (n == -1) SetSel(-1, FALSE);
            else if (n >= 0 && SetSel(n, TRUE) == LB_ERR) result = DCL_ERROR;
        }
    } else if (SetCurSel(ListOfAttributes::leadingInteger(v)) == LB_ERR) {
        result = DCL_ERROR;
    }
    // Redrawing was switched off above, so failures are collected in `result` instead of returning
    // early, which would leave the list frozen.
    SetRedraw(TRUE);
    return result;
}

int32_t ListBox::GetValue(std::string& text, int32_t length)
{
    if (length <= 0) return DCL_ERROR;
    text.clear();
    if (!m_hWnd) return 5100;
    if (multiple()) {
        // Builds the same form SetValue reads: items 0 and 2 selected give "0 2", and no selection
        // gives an empty text.
        for (int i = 0, n = GetCount(); i < n; ++i)
            if (GetSel(i) > 0) text += (text.empty() ? "" : " ") + decimal(i);
    } else if (GetCurSel() >= 0) {
        text = decimal(GetCurSel());
    }
    return 5100;
}

int32_t ListBox::Mode(int32_t mode)
{
    if (!m_hWnd) return 5100;
    if (mode == 0 || mode == 1) {
        SetRedraw(FALSE);
        EnableWindow(mode == 0);
        if (m_label.m_hWnd) m_label.EnableWindow(mode == 0);
        SetRedraw(TRUE);
        // Switching redraw back on does not repaint by itself, so the new enabled look needs this.
        Invalidate();
    } else if (mode == 2) {
        SetFocus();
    }
    return 5100;
}

int32_t ListBox::Focus()
{
    if (m_hWnd) SetFocus();
    return 5100;
}

void ListBox::OnSelectionChange()
{
    dclctl::giveDefaultButton(*this);
    std::string value;
    GetValue(value, 1);
    Raise(1, value);
}

void ListBox::OnDoubleClick()
{
    dclctl::giveDefaultButton(*this);
    // Reports a single index even for a multiple list, unlike OnSelectionChange, which sends the
    // whole selection.
    Raise(4, decimal(GetCurSel()));
}

// Gaining the focus takes the default button and losing it gives it back. Selection changes and
// double clicks also give it back before raising, so one take can be followed by several gives.
void ListBox::OnGainFocus() { dclctl::takeDefaultButton(*this); }
void ListBox::OnLoseFocus() { dclctl::giveDefaultButton(*this); }

// ---------------------------------------------------------------- PopUpList

BEGIN_MESSAGE_MAP(PopUpList, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelectionChange)
END_MESSAGE_MAP()

PopUpList::~PopUpList()
{
    if (m_label.m_hWnd) m_label.DestroyWindow();
}

// Lines up the columns of one item with blanks, because a combo box has no tab stops of its own.
// Each field is measured with a tab after it and then padded to that width.
std::string PopUpList::AlignColumns(const std::string& item) const
{
    std::string tabs = m_attributes->text("tabs");
    tabs.erase(0, std::min(tabs.find_first_not_of(" \t"), tabs.size()));
    tabs += " ";
    size_t consumed = 0;
    const std::vector<int32_t> values = numbers(tabs, 8, &consumed);
    // When the whole tabs text was read, the item starts with a single blank; otherwise the unread
    // rest of that text goes in front.
    std::string result = consumed < tabs.size() ? tabs.substr(consumed) : std::string();
    if (result.empty()) result = " ";
    HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    int64_t largest = 0;
    const std::vector<std::string> parts = fields(item);
    for (size_t j = 0; j < parts.size(); ++j) {
        std::string f = parts[j];
        // Two fields share one tab value, and the stop is the square of the largest value so far.
        // With tabs "10 20", fields 0 and 1 use stop 100 and fields 2 and 3 use 400. The cap at
        // 0x7FFF takes effect from 182 on.
        if (j / 2 < values.size()) largest = std::max<int64_t>(largest, values[j / 2]);
        const int stop = int(std::min<int64_t>(largest * largest, 0x7FFF));
        const std::string withTab = f + "\t";
        const LONG e = dc ? LOWORD(GetTabbedTextExtentA(dc, withTab.c_str(), int(withTab.size()), 1, &stop)) : 0;
        auto width = [&] { return LONG(ListOfAttributes::labelExtent(f)); };
        // At most as many blanks as the stop can take: an item never grows without end.
        for (int guard = 0; width() < e && guard < 0x8000; ++guard) f += ' ';
        if (width() < 20) f += "    ";
        result += f;
    }
    if (dc) DeleteDC(dc);
    return result;
}

int32_t PopUpList::Create(CWnd* parent)
{
    m_value = m_attributes->text("value");
    m_parent = parent;
    const DWORD enabled = enabledStyle(*m_attributes);
    m_style = 0x50320003u | enabled | tabStyle(*m_attributes);
    MakeFont(m_attributes->fixedWidthFont() == 1);
    m_combo = PlacementRectangle();
    const std::string label = m_attributes->label();
    if (!label.empty()) {
        const RECT area{m_combo.left, m_combo.top, m_combo.left + ListOfAttributes::labelExtent(label) + 8, m_combo.bottom};
        m_combo.left = area.right;
        if (m_label.Create(wide(LabelWithMnemonic()).c_str(), WS_CHILD | WS_VISIBLE | enabled, area, parent, dclctl::LabelId))
            m_label.SetFont(&m_font);
    }
    const int32_t e = m_attributes->editWidth();
    // Here the left edge is worked out from the right edge and the edit width, replacing the one
    // set beside the label. With a right edge of 300 and an edit width of 20, the box is 132 wide
    // and starts at 168.
    if (m_attributes->m_notOnTile == 0)
        m_combo.left = LONG(std::clamp<int64_t>(int64_t(m_combo.right) - (6 * int64_t(e) + 12), -DCL_MAX_PIXELS, DCL_MAX_PIXELS));
    const std::vector<std::string> items = listItems(m_attributes->plainText("list"));
    // The height given to a combo box includes its dropped list, so room for the items has to be
    // added here.
    if (!m_attributes->plainText("list").empty()) m_combo.bottom = m_combo.top + 100;
    if (!CComboBox::Create(m_style, m_combo, parent, UINT(dclctl::NextControlId()))) return 3;
    SetFont(&m_font);
    for (const std::string& item : items) AddString(wide(AlignColumns(item)).c_str());
    // The list opens on its first item whatever the value attribute says; SetValue with an empty
    // key and value applies that attribute.
    if (!items.empty()) SetCurSel(0);
    SendMessage(CB_SETDROPPEDWIDTH, WPARAM(std::max<LONG>(m_combo.right - m_combo.left, 0)));
    return 5100;
}

int32_t PopUpList::GetListItem(std::string& text, int32_t index)
{
    if (!m_hWnd || index < 0 || index >= GetCount()) return DCL_ERROR;
    const int n = GetLBTextLen(index);
    // An empty item counts as an error here, while ListBox::GetListItem returns it as an empty
    // text.
    if (n <= 0) return DCL_ERROR;
    std::u16string t(size_t(n) + 1, u'\0');
    GetLBText(index, t.data());
    t.resize(size_t(n));
    if (!dcl::toAnsi(t.c_str(), text)) text.clear();
    return 5100;
}

int32_t PopUpList::AddListItem(std::string& text)
{
    if (addItem(*this, *this, text) != 5100) return DCL_ERROR;
    RECT r{};
    GetWindowRect(&r);
    // Sets the height with the dropped list again; position and stacking order are kept. Each
    // added item also moves the selection back to the first, so a value has to be set after the
    // list is filled.
    SetWindowPos(nullptr, 0, 0, r.right - r.left, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    SetCurSel(0);
    return 5100;
}

int32_t PopUpList::SetValue(const std::string& key, const std::string& value)
{
    if (!m_hWnd) return 5100;
    std::string v = key.empty() && value.empty() ? m_attributes->text("value") : value;
    // An empty value falls back to the first item, not to "no selection" as in a list box.
    if (v.empty()) v = "0";
    return SetCurSel(ListOfAttributes::leadingInteger(v)) == CB_ERR ? DCL_ERROR : 5100;
}

int32_t PopUpList::GetValue(std::string& text, int32_t length)
{
    if (length <= 0) return DCL_ERROR;
    text = m_hWnd && GetCurSel() >= 0 ? decimal(GetCurSel()) : std::string();
    return 5100;
}

int32_t PopUpList::Mode(int32_t mode)
{
    if (!m_hWnd) return 5100;
    if (mode == 0 || mode == 1) {
        EnableWindow(mode == 0);
        if (m_label.m_hWnd) m_label.EnableWindow(mode == 0);
    } else if (mode == 2) {
        SetFocus();
    }
    return 5100;
}

int32_t PopUpList::Focus()
{
    if (m_hWnd) SetFocus();
    return 5100;
}

void PopUpList::OnSelectionChange() { Raise(1, decimal(GetCurSel())); }

// ---------------------------------------------------------------- Slider

BEGIN_MESSAGE_MAP(Slider, CScrollBar)
    ON_WM_HSCROLL_REFLECT()
    ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

Slider::~Slider() = default;

bool Slider::vertical() const { return m_attributes->layout() == dclctl::Vertical; }

// Turns a scroll position into the slider's value. Positions grow downwards and to the right, so
// the value is mirrored where needed to put m_high at the top or right. For a vertical slider from
// 0 to 100, position 30 means 70.
int32_t Slider::ValueOf(int32_t p) const
{
    const int64_t mirrored = int64_t(m_low) + m_high - p;
    const int64_t v = vertical() ? (m_low < m_high ? mirrored : p) : (m_high < m_low ? mirrored : p);
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

RECT Slider::PlacementRectangle()
{
    // Fixed sizes: 22 across for a vertical slider, 16 down for a horizontal one.
    const int32_t w = vertical() ? 22 : (m_attributes->fixedWidth() == 1 ? std::max(m_attributes->width(), 0) : m_rect.right - m_rect.left);
    const int32_t h = vertical() ? (m_attributes->fixedHeight() == 1 ? std::max(m_attributes->height(), 0) : m_rect.bottom - m_rect.top) : 16;
    return Place(w, h);
}

int32_t Slider::Create(CWnd* parent)
{
    DWORD style = 0x50020000u | tabStyle(*m_attributes) | enabledStyle(*m_attributes);
    if (vertical()) style |= SBS_VERT;
    if (!CScrollBar::Create(style, PlacementRectangle(), parent, UINT(dclctl::NextControlId()))) return 3;
    m_low = m_attributes->minValue();
    m_high = m_attributes->maxValue();
    m_small = m_attributes->smallIncrement();
    m_big = m_attributes->bigIncrement();
    SetScrollRange(std::min(m_low, m_high), std::max(m_low, m_high));
    // A scroll range must run upwards, so reversed limits are sorted above. The position chosen
    // here stands for the smaller limit in all four cases: a vertical slider from 0 to 100 starts
    // at position 100, which ValueOf reads as 0.
    int32_t position = std::min(m_low, m_high);
    if (vertical() && m_low < m_high) position = m_high;
    if (!vertical() && m_high < m_low) position = m_low;
    const std::string value = m_attributes->text("value");
    if (!value.empty()) {
        const int32_t v = ListOfAttributes::leadingInteger(value);
        if (m_low < v && v < m_high) position = vertical() ? int32_t(int64_t(m_high) + m_low - v) : v;
    }
    SetScrollPos(position);
    m_last = ValueOf(GetScrollPos());
    EnableScrollBar(ESB_ENABLE_BOTH);
    return 5100;
}

int32_t Slider::SetValue(const std::string&, const std::string& value)
{
    if (!m_hWnd) return 5100;
    const int32_t v = ListOfAttributes::leadingInteger(value);
    // The inverse of ValueOf for an upward range: on a vertical slider from 0 to 100, "30" sets
    // position 70. A value outside the limits leaves the slider where it is and still returns
    // 5100.
    if (m_low <= v && v <= m_high) SetScrollPos(vertical() ? int32_t(int64_t(m_low) + m_high - v) : v);
    return 5100;
}

int32_t Slider::GetValue(std::string& text, int32_t length)
{
    if (length <= 0) return DCL_ERROR;
    // The last known value is kept in m_last, so it can still be given when there is no window.
    m_last = m_hWnd ? ValueOf(GetScrollPos()) : m_last;
    text = decimal(m_last);
    return 5100;
}

int32_t Slider::Mode(int32_t mode)
{
    if (!m_hWnd) return 5100;
    if (mode == 0 || mode == 1) EnableWindow(mode == 0);
    else if (mode == 2) SetFocus();
    return 5100;
}

int32_t Slider::Focus()
{
    if (m_hWnd) SetFocus();
    return 5100;
}

// Works out the new position, sets it, and raises the value read back from the scroll bar. The bar
// limits it to its range: 95 plus a step of 10 on a range up to 100 is reported from position 100.
void Slider::Scroll(UINT code, UINT position)
{
    const bool v = vertical();
    const int64_t at = GetScrollPos();
    int64_t to = at;
    int32_t reason = 1;
    bool event = true;
    switch (code) {
    case SB_LINEUP: to = at - m_small; reason = v ? 3 : 1; break;
    case SB_LINEDOWN: to = at + m_small; break;
    case SB_PAGEUP: to = at - m_big; break;
    case SB_PAGEDOWN: to = at + m_big; break;
    case SB_THUMBPOSITION:
        // The scroll message carries only 16 bits of position; the signed cast keeps negative
        // positions, so 0xFFF6 is read as -10.
        to = int16_t(position);
        reason = 3;
        // Dropping the thumb moves a horizontal slider without raising an event, while a vertical
        // one raises reason 3.
        event = v;
        break;
    case SB_THUMBTRACK:
        to = int16_t(position);
        reason = 3;
        break;
    default:
        // The remaining codes, such as the end of scrolling, are ignored on a horizontal slider. A
        // vertical one raises reason -1 with its position unchanged.
        if (!v) return;
        reason = -1;
        break;
    }
    SetScrollPos(int32_t(std::clamp<int64_t>(to, INT32_MIN, INT32_MAX)));
    if (!event) return;
    m_last = ValueOf(GetScrollPos());
    Raise(reason, decimal(m_last));
}

// ---------------------------------------------------------------- Spacer and Text

Spacer::~Spacer() = default;

int32_t Spacer::Create(CWnd* parent)
{
    // An empty static control holds the place; the value is kept only so that GetValue can return
    // it.
    m_value = m_attributes->text("value");
    if (!CStatic::Create(u"", 0x50000000u | enabledStyle(*m_attributes), PlacementRectangle(), parent,
                         UINT(dclctl::NextControlId())))
        return 3;
    return 5100;
}

int32_t Spacer::GetValue(std::string& text, int32_t length)
{
    if (length <= 0) return DCL_ERROR;
    text = m_value;
    return 5100;
}

Text::~Text() = default;

int32_t Text::Create(CWnd* parent)
{
    DWORD style = WS_CHILD | WS_VISIBLE | enabledStyle(*m_attributes);
    // A text is a tab stop exactly when its is_tab_stop is true.
    if (m_attributes->text("is_tab_stop") == "true") style |= WS_TABSTOP;
    const int32_t align = m_attributes->alignment();
    if (align == dclalign::Right) style |= SS_RIGHT;
    if (align == dclalign::Centered) style |= SS_CENTER;
    std::string text = m_attributes->text("value");
    // The label stands in for an empty value, and GetValue will then return it, since it reads the
    // window's text.
    if (text.empty()) text = m_attributes->label();
    if (!CStatic::Create(wide(text).c_str(), style, PlacementRectangle(), parent, UINT(dclctl::NextControlId()))) return 3;
    // With is_bold true no font is set, so the control keeps its default one.
    if (!m_attributes->isTrue("is_bold")) {
        MakeFont();
        SetFont(&m_font);
    }
    return 5100;
}

int32_t Text::SetValue(const std::string&, const std::string& value)
{
    // Without a window the new text is dropped, not stored, and the call still reports 5100.
    if (m_hWnd) dclctl::setWindowText(m_hWnd, value);
    return 5100;
}

int32_t Text::GetValue(std::string& text, int32_t length)
{
    if (length <= 0) return DCL_ERROR;
    text = m_hWnd ? dclctl::windowText(m_hWnd) : std::string();
    return 5100;
}

int32_t Text::Mode(int32_t mode)
{
    if (!m_hWnd) return 5100;
    if (mode == 0 || mode == 1) EnableWindow(mode == 0);
    else if (mode == 2) SetFocus();
    return 5100;
}

int32_t Text::Focus()
{
    if (m_hWnd) SetFocus();
    return 5100;
}
