// The standard look of the built-in controls, drawn through the recording device context when a control
// paints itself (WM_PAINT), so that a picture of a dialog shows what a person would see. Each control is
// read through its own messages; owner-drawn ones are left to their owners.
#include <algorithm>
#include <cstring>
#include <functional>

#include "ui/listcallback.h"
#include "ui/listdrag.h"
#include "ui/treedraw.h"
#include "ui/parentasks.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/richedit.h"
#include "ui/tabstyles.h"
#include "ui/gdi.h"
#include "window_impl.h"
#include "win/text.h"

namespace ui::detail {
namespace {

COLORREF sys(int index) { return GetSysColor(index); }

// A device context made ready for one control: its font is selected and the background mode is
// transparent for as long as the object lives. The paint functions make one at the start and draw
// through it. It cannot be copied, because the destructor gives the context back.
class Painter {
public:
    // Into the window's own context, or into `given` (WM_PAINT with a context: a memory context).
    explicit Painter(HWND h, HDC given = nullptr) : m_window(h), m_dc(given ? given : GetDC(h)), m_own(!given) {
        GetClientRect(h, &m_client);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
        // A control that was never given a font answers null and is drawn in the default GUI font.
        m_oldFont = SelectObject(m_dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        m_oldMode = SetBkMode(m_dc, TRANSPARENT);
    }
    ~Painter() {
        // The control's font is taken out again before the context goes back, since the context
        // does not own it. A context passed in by the caller is not released. It gets its old
        // background mode back instead.
        SelectObject(m_dc, m_oldFont);
        if (m_own) ReleaseDC(m_window, m_dc);
        else SetBkMode(m_dc, m_oldMode);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    HDC dc() const { return m_dc; }
    const RECT& client() const { return m_client; }

    // The brush lives only for this call. FillRect does not select it into the context, so it can
    // be deleted at once.
    void fill(RECT r, COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(m_dc, &r, b);
        DeleteObject(b);
    }
    void frame(RECT r, COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        FrameRect(m_dc, &r, b);
        DeleteObject(b);
    }
    void line(int x1, int y1, int x2, int y2, COLORREF c, int width = 1) {
        HPEN pen = CreatePen(PS_SOLID, width, c);
        HGDIOBJ old = SelectObject(m_dc, pen);
        MoveToEx(m_dc, x1, y1, nullptr);
        // LineTo leaves out the end point. Callers therefore pass an end one pixel past the last
        // one they want drawn.
        LineTo(m_dc, x2, y2);
        // The old pen goes back in first, because a pen must not be deleted while it is selected.
        SelectObject(m_dc, old);
        DeleteObject(pen);
    }
    // A 3D edge: light above and left, dark below and right (sunken: the other way round).
    void edge(RECT r, bool sunken) {
        COLORREF light = sys(COLOR_BTNHIGHLIGHT), dark = sys(COLOR_BTNSHADOW);
        if (sunken) std::swap(light, dark);
        // The four lines run round the box in one direction. Each leaves out its end pixel, which
        // the next one starts on, so every corner is drawn once. The order decides the corner
        // colours: bottom left and top left are light, the two right ones dark.
        line(r.left, r.bottom - 1, r.left, r.top, light);
        line(r.left, r.top, r.right - 1, r.top, light);
        line(r.right - 1, r.top, r.right - 1, r.bottom - 1, dark);
        line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1, dark);
    }
    // An ampersand is drawn as it stands here. Callers whose text may carry a mnemonic pass it
    // through withoutMnemonic first.
    void text(const std::u16string& t, RECT r, UINT format, COLORREF c) {
        if (t.empty()) return;
        SetTextColor(m_dc, c);
        std::u16string copy = t;
        DrawTextW(m_dc, copy.c_str(), static_cast<int>(copy.size()), &r, format | DT_NOPREFIX);
    }
    // A field with a sunken border and a white inside; answers the inside.
    RECT field(RECT r, COLORREF inside) {
        fill(r, inside);
        edge(r, true);
        // Two pixels in on each side: one for the edge and one of the inside colour between it and
        // the contents.
        return RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    }
    void focus(RECT r) { DrawFocusRect(m_dc, &r); }
    // A small filled triangle pointing down (or up) in the box.
    void arrow(RECT box, bool up, COLORREF c) {
        // Three rows of 1, 3 and 5 pixels, as row i runs from cx - i to cx + i. Pointing down, the
        // single pixel is at cy + 1 and the widest row at cy - 1. Pointing up, the two change
        // places.
        int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        for (int i = 0; i < 3; ++i) {
            int y = up ? cy - 1 + i : cy + 1 - i;
            line(cx - i, y, cx + i + 1, y, c);
        }
    }

private:
    HWND m_window;
    HDC m_dc;
    bool m_own;
    RECT m_client{};
    HGDIOBJ m_oldFont = nullptr;
    int m_oldMode = 0;
};

// "&Name" shows as "Name" ("&&" as "&").
std::u16string withoutMnemonic(const std::u16string& t) {
    std::u16string out;
    for (size_t i = 0; i < t.size(); ++i) {
        // Skips the ampersand and copies what follows without looking at it, which is how "&&"
        // leaves one. An ampersand at the very end has nothing to mark and is kept.
        if (t[i] == u'&' && i + 1 < t.size()) ++i;
        out += t[i];
    }
    return out;
}

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

// A bitmap or icon handle (its resource number) of a control: from the control's module, else (bitmaps)
// from the module LoadBitmap found it in.
std::shared_ptr<const ui::Image> imageOf(HWND h, HANDLE handle, bool icon) {
    uintptr_t id = reinterpret_cast<uintptr_t>(handle);
    if (id == 0) return nullptr;
    // A bitmap made by CreateMappedBitmap is a handle of its own.
    if (id > 0xFFFF) return icon ? nullptr : bitmapImage(handle);
    HMODULE module = reinterpret_cast<HMODULE>(GetWindowLongPtrW(h, GWLP_HINSTANCE));
    // The control's own module comes first. Only when it has no such image is a bitmap looked up
    // by its handle, and an icon then stays without one.
    if (auto image = resourceImage(module, static_cast<UINT>(id), icon)) return image;
    return icon ? nullptr : bitmapImage(handle);
}
bool focused(HWND h) { return GetFocus() == h; }
COLORREF textColour(HWND h) { return IsWindowEnabled(h) ? sys(COLOR_BTNTEXT) : sys(COLOR_GRAYTEXT); }

// Draws all kinds of button. Group boxes, check boxes and radios each return from their own part.
// What remains, including push-like check boxes and radios, is drawn as a push button at the end.
void paintButton(HWND h) {
    DWORD style = styleOf(h), type = style & BS_TYPEMASK;
    // Leaves before a Painter exists, so nothing at all is drawn over what the owner paints.
    if (type == BS_OWNERDRAW) return;
    Painter p(h);
    RECT r = p.client();
    std::u16string text = withoutMnemonic(windowText(h));
    LRESULT check = SendMessageW(h, BM_GETCHECK, 0, 0);
    bool pushed = (SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    if (type == BS_GROUPBOX) {
        // The frame starts seven pixels down, so that its top line runs through the caption and
        // not above it.
        int half = 7;
        RECT box{r.left, r.top + half, r.right, r.bottom};
        // A raised and a sunken edge, one pixel apart, look like a groove cut into the surface.
        p.edge(RECT{box.left + 1, box.top + 1, box.right, box.bottom}, false);
        p.edge(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, true);
        if (!text.empty()) {
            SIZE s{};
            GetTextExtentPoint32W(p.dc(), text.c_str(), static_cast<int>(text.size()), &s);
            RECT label{r.left + 8, r.top, r.left + 12 + s.cx, r.top + s.cy};
            // Wipes the piece of the frame behind the caption, with two pixels to spare on either
            // side of the text. It has to come after the edges and before the text.
            p.fill(label, sys(COLOR_BTNFACE));
            p.text(text, RECT{label.left + 2, label.top, label.right, label.bottom}, DT_LEFT | DT_SINGLELINE, textColour(h));
        }
        return;
    }
    bool checkBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    // A push-like check box or radio is drawn as a push button, pressed while checked.
    if ((checkBox || radio) && (style & BS_PUSHLIKE)) {
        pushed = pushed || check == BST_CHECKED;
        // With both cleared the code below skips the box and the circle. The checked state now
        // shows only through pushed.
        checkBox = radio = false;
    }
    if (checkBox || radio) {
        // Centres the 13 pixel box in the height: in a control 23 high it starts at 5.
        int top = (r.bottom - r.top - 13) / 2;
        RECT box{r.left, top, r.left + 13, top + 13};
        COLORREF mark = IsWindowEnabled(h) ? sys(COLOR_WINDOWTEXT) : sys(COLOR_GRAYTEXT);
        if (checkBox) {
            RECT inside = p.field(box, check == BST_INDETERMINATE ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW));
            if (check == BST_CHECKED) {
                // A tick, three pixels thick.
                for (int d = 0; d < 3; ++d) {
                    p.line(inside.left + 1, inside.top + 3 + d, inside.left + 3, inside.top + 5 + d, mark);
                    p.line(inside.left + 3, inside.top + 5 + d, inside.left + 8, inside.top + d, mark);
                }
            } else if (check == BST_INDETERMINATE) {
                p.fill(RECT{inside.left + 2, inside.top + 2, inside.right - 2, inside.bottom - 2}, sys(COLOR_GRAYTEXT));
            }
        } else {
            HBRUSH white = CreateSolidBrush(sys(COLOR_WINDOW));
            HPEN shadow = CreatePen(PS_SOLID, 1, sys(COLOR_BTNSHADOW));
            HGDIOBJ oldBrush = SelectObject(p.dc(), white), oldPen = SelectObject(p.dc(), shadow);
            Ellipse(p.dc(), box.left, box.top, box.right - 1, box.bottom - 1);
            // The brush and the pen are taken out of the context before they are deleted, as GDI
            // asks.
            SelectObject(p.dc(), oldBrush);
            SelectObject(p.dc(), oldPen);
            DeleteObject(white);
            DeleteObject(shadow);
            if (check == BST_CHECKED) {
                HBRUSH dot = CreateSolidBrush(mark);
                HGDIOBJ old = SelectObject(p.dc(), dot);
                // Without a pen the dot has no outline, so it is drawn in the mark colour alone.
                HGDIOBJ oldP = SelectObject(p.dc(), GetStockObject(NULL_PEN));
                Ellipse(p.dc(), box.left + 4, box.top + 4, box.left + 9, box.top + 9);
                SelectObject(p.dc(), old);
                SelectObject(p.dc(), oldP);
                DeleteObject(dot);
            }
        }
        RECT label{r.left + 17, r.top, r.right, r.bottom};
        p.text(text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColour(h));
        // The focus rectangle goes round the text only, not the whole control, so it needs the
        // measured size and is left out when there is no text.
        if (focused(h) && !text.empty()) {
            SIZE s{};
            GetTextExtentPoint32W(p.dc(), text.c_str(), static_cast<int>(text.size()), &s);
            int cy = (r.top + r.bottom) / 2;
            p.focus(RECT{label.left - 1, cy - s.cy / 2 - 1, label.left + s.cx + 1, cy + s.cy / 2 + 1});
        }
        return;
    }
    // A push button: its face, a frame (black for the default one) and its text in the middle.
    bool isDefault = type == BS_DEFPUSHBUTTON;
    p.fill(r, sys(COLOR_BTNFACE));
    RECT inner = r;
    if (isDefault) {
        p.frame(r, sys(COLOR_3DDKSHADOW));
        inner = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    p.edge(inner, pushed);
    RECT label = inner;
    // The text or image moves one pixel right and down with the pressed face.
    if (pushed) label = RECT{label.left + 1, label.top + 1, label.right + 1, label.bottom + 1};
    bool icon = (style & BS_ICON) != 0;
    std::shared_ptr<const ui::Image> image;
    // The image is asked for by kind, 1 for an icon and 0 for a bitmap. If none is set or it
    // cannot be found, image stays null and the button falls back to its text.
    if (style & (BS_ICON | BS_BITMAP))
        image = imageOf(h, reinterpret_cast<HANDLE>(SendMessageW(h, BM_GETIMAGE, icon ? 1 : 0, 0)), icon);
    if (image) {
        int x = (label.left + label.right - image->width) / 2, y = (label.top + label.bottom - image->height) / 2;
        drawImage(p.dc(), RECT{x, y, x + image->width, y + image->height}, image);
    } else if (style & BS_MULTILINE) {
        // Wrapped at the face's width and at the text's own line ends, the block centred as a whole.
        RECT face{label.left + 3, label.top, label.right - 3, label.bottom};
        RECT block = face;
        std::u16string measured = text;
        // DT_CALCRECT draws nothing. It only sets block to the size of the wrapped text, which the
        // next step needs to centre it.
        DrawTextW(p.dc(), measured.c_str(), static_cast<int>(measured.size()), &block,
                  DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        // A face 40 high with a block of 26 starts the text at 7. A block taller than the face
        // starts at the top, so its first line stays visible and the end is cut.
        int top = face.top + std::max(0, static_cast<int>((face.bottom - face.top) - (block.bottom - block.top)) / 2);
        p.text(text, RECT{face.left, top, face.right, face.bottom}, DT_CENTER | DT_WORDBREAK, textColour(h));
    } else {
        p.text(text, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, textColour(h));
    }
    if (focused(h)) p.focus(RECT{inner.left + 3, inner.top + 3, inner.right - 3, inner.bottom - 3});
}

void paintStatic(HWND h) {
    DWORD style = styleOf(h), type = style & SS_TYPEMASK;
    if (type == SS_OWNERDRAW) return;
    Painter p(h);
    RECT r = p.client();
    if (type == SS_ICON || type == SS_BITMAP) {
        // The image's own pixels, from the module the control belongs to (or where LoadBitmap found it).
        bool icon = type == SS_ICON;
        HANDLE handle = reinterpret_cast<HANDLE>(SendMessageW(h, icon ? STM_GETICON : STM_GETIMAGE, 0, 0));
        std::shared_ptr<const ui::Image> image = imageOf(h, handle, icon);
        // An image that cannot be found leaves the control blank. The handle is never drawn as
        // text.
        if (!image) return;
        int x = r.left, y = r.top;
        if (style & SS_CENTERIMAGE) x = (r.right - image->width) / 2, y = (r.bottom - image->height) / 2;
        drawImage(p.dc(), RECT{x, y, x + image->width, y + image->height}, image);
        return;
    }
    // The rectangles, frames and etched lines are complete in themselves and return without text.
    // Only the text styles fall through to the code below.
    switch (type) {
    case SS_BLACKRECT: p.fill(r, sys(COLOR_3DDKSHADOW)); return;
    case 0x5: p.fill(r, sys(COLOR_BTNSHADOW)); return;          // SS_GRAYRECT
    case 0x6: p.fill(r, sys(COLOR_WINDOW)); return;             // SS_WHITERECT
    case 0x7: p.frame(r, sys(COLOR_3DDKSHADOW)); return;        // SS_BLACKFRAME
    case 0x8: p.frame(r, sys(COLOR_BTNSHADOW)); return;         // SS_GRAYFRAME
    case 0x9: p.frame(r, sys(COLOR_WINDOW)); return;            // SS_WHITEFRAME
    case SS_ETCHEDHORZ:
        p.line(r.left, r.top, r.right, r.top, sys(COLOR_BTNSHADOW));
        p.line(r.left, r.top + 1, r.right, r.top + 1, sys(COLOR_BTNHIGHLIGHT));
        return;
    case 0x11:  // SS_ETCHEDVERT
        p.line(r.left, r.top, r.left, r.bottom, sys(COLOR_BTNSHADOW));
        p.line(r.left + 1, r.top, r.left + 1, r.bottom, sys(COLOR_BTNHIGHLIGHT));
        return;
    case 0x12:  // SS_ETCHEDFRAME
        p.edge(RECT{r.left + 1, r.top + 1, r.right, r.bottom}, false);
        p.edge(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, true);
        return;
    default: break;
    }
    if (style & SS_SUNKEN) p.edge(r, true);
    UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (type == 0xC) format |= DT_SINGLELINE;  // SS_LEFTNOWORDWRAP
    else format |= DT_WORDBREAK;
    // On a text control this style means one line centred in the height, so the word wrap chosen
    // just above has to be taken out again.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    p.text(withoutMnemonic(windowText(h)), r, format, textColour(h));
}

void paintEdit(HWND h) {
    Painter p(h);
    DWORD style = styleOf(h);
    bool readOnly = (style & ES_READONLY) || !IsWindowEnabled(h);
    RECT r = p.client();
    // An edit inside a combo box has no border of its own.
    char16_t parentClass[64] = {};
    if (GetParent(h)) GetClassNameW(GetParent(h), parentClass, 64);
    // Both tests are needed: the control number alone could belong to an edit in any other parent.
    // The combo box has drawn the border already, so here the edit only fills its own area.
    bool inCombo = GetDlgCtrlID(h) == kComboEditId && win::toLower(parentClass) == u"combobox";
    RECT inside = inCombo ? r : p.field(r, readOnly ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW));
    if (inCombo) p.fill(r, sys(COLOR_WINDOW));
    std::u16string text = windowText(h);
    // Each character is replaced by the password character, so the length stays the same and the
    // selection positions below still fit.
    if (style & ES_PASSWORD) text.assign(text.size(), static_cast<char16_t>(SendMessageW(h, EM_GETPASSWORDCHAR, 0, 0)));
    COLORREF colour = IsWindowEnabled(h) ? sys(COLOR_WINDOWTEXT) : sys(COLOR_GRAYTEXT);
    RECT area{inside.left + 1, inside.top, inside.right - 1, inside.bottom};
    if (style & ES_MULTILINE) {
        // From the first visible line down.
        for (LRESULT skip = SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0); skip > 0; --skip) {
            const size_t end = text.find(u'\n');
            text.erase(0, end == std::u16string::npos ? text.size() : end + 1);
        }
        p.text(text, area, DT_LEFT | DT_WORDBREAK, colour);
        return;
    }
    DWORD start = 0, end = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The selection is held inside the text, with start not after end, because substr throws when
    // its start lies past the end.
    start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
    end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(text.size()));
    // Without the focus a selection stays hidden unless ES_NOHIDESEL is set. The text is then
    // drawn in one piece.
    bool showSelection = end > start && (focused(h) || (style & ES_NOHIDESEL));
    if (!showSelection) {
        p.text(text, area, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour);
        return;
    }
    // Before, inside and after the selection; the selected part on the highlight colour.
    auto width = [&](const std::u16string& s) {
        SIZE sz{};
        GetTextExtentPoint32W(p.dc(), s.c_str(), static_cast<int>(s.size()), &sz);
        return static_cast<int>(sz.cx);
    };
    // With "hello" selected from 1 to 3 the pieces are "h", "el" and "lo". Each is drawn where the
    // measured width of the ones before it ends.
    std::u16string before = text.substr(0, start), chosen = text.substr(start, end - start), after = text.substr(end);
    int x = area.left;
    p.text(before, RECT{x, area.top, area.right, area.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour);
    x += width(before);
    int w = width(chosen);
    // The highlight stops at the edge of the text area when the selection is wider than that. It
    // must be filled before the chosen text, or it would cover it.
    p.fill(RECT{x, area.top + 1, std::min<LONG>(x + w, area.right), area.bottom - 1}, sys(COLOR_HIGHLIGHT));
    p.text(chosen, RECT{x, area.top, area.right, area.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE, sys(COLOR_HIGHLIGHTTEXT));
    x += w;
    p.text(after, RECT{x, area.top, area.right, area.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour);
}

std::u16string listText(HWND h, UINT message, int index) {
    char16_t buf[1024] = {};
    SendMessageW(h, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
    return buf;
}

// A list's rows: their text, and the colour chosen ones stand on (grey in a disabled list, as its text).
COLORREF rowText(HWND h) { return IsWindowEnabled(h) ? sys(COLOR_WINDOWTEXT) : sys(COLOR_GRAYTEXT); }
COLORREF rowHighlight(HWND h) { return IsWindowEnabled(h) ? sys(COLOR_HIGHLIGHT) : sys(COLOR_BTNSHADOW); }
// A list's field: white, a disabled one on the face colour.
COLORREF listBackground(HWND h) { return IsWindowEnabled(h) ? sys(COLOR_WINDOW) : sys(COLOR_BTNFACE); }

// Rows of a list: 16 pixels each from the top item, the selected ones on the highlight colour.
void paintRows(Painter& p, HWND h, RECT area, int count, int top, const std::function<bool(int)>& selected,
               const std::function<std::u16string(int)>& text, int caret) {
    // Starts at the top item and ends at the first row that would begin below the area, so long
    // lists cost no more than what is visible. The last row is cut at the bottom edge. A caret of
    // -1 matches no row and draws no focus.
    for (int i = top; i < count; ++i) {
        int y = area.top + (i - top) * kListRowHeight;
        if (y >= area.bottom) break;
        RECT row{area.left, y, area.right, std::min<LONG>(y + kListRowHeight, area.bottom)};
        bool sel = selected(i);
        if (sel) p.fill(row, rowHighlight(h));
        p.text(text(i), RECT{row.left + 2, row.top, row.right, row.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
               sel ? sys(COLOR_HIGHLIGHTTEXT) : rowText(h));
        if (i == caret && focused(h)) p.focus(row);
    }
}

void paintListBox(HWND h) {
    if (styleOf(h) & LBS_OWNERDRAWFIXED) return;
    Painter p(h);
    RECT inside = p.field(p.client(), listBackground(h));
    int count = static_cast<int>(SendMessageW(h, LB_GETCOUNT, 0, 0));
    int top = static_cast<int>(SendMessageW(h, LB_GETTOPINDEX, 0, 0));
    int current = static_cast<int>(SendMessageW(h, LB_GETCURSEL, 0, 0));
    // A multiple-selection list is asked item by item. LB_GETSEL answers a negative number on
    // error, so only values above zero count as selected. In a single-selection list the current
    // item is the selected one.
    bool multiple = (styleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    paintRows(p, h, inside, count, std::max(0, top),
              [&](int i) { return multiple ? SendMessageW(h, LB_GETSEL, i, 0) > 0 : i == current; },
              [&](int i) { return listText(h, LB_GETTEXT, i); }, current);
}

// The item state of the chosen item drawn in a combo box's field (the platform's ODS_COMBOBOXEDIT).
constexpr UINT kItemInComboField = 0x1000;

void paintCombo(HWND h) {
    DWORD style = styleOf(h);
    const bool ownerDrawn = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    Painter p(h);
    RECT r = p.client();
    // The closed combo box: its field (one row) and the drop-down button at its right.
    RECT fieldRect{r.left, r.top, r.right, std::min<LONG>(r.bottom, r.top + kComboFieldHeight)};
    RECT inside = p.field(fieldRect, IsWindowEnabled(h) ? sys(COLOR_WINDOW) : sys(COLOR_BTNFACE));
    // A simple combo box has no button: its list is always shown.
    const bool simple = (style & 3) == CBS_SIMPLE;
    // For a simple combo box this is an empty rectangle at the right edge, so button.left is the
    // right limit of the field in both cases and the code below needs no second test.
    RECT button{simple ? inside.right : inside.right - kComboButtonWidth, inside.top, inside.right, inside.bottom};
    if (!simple) {
        p.fill(button, sys(COLOR_BTNFACE));
        p.edge(button, false);
        p.arrow(button, false, textColour(h));
    }
    if (ownerDrawn) {
        // The owner draws the chosen item in the field, as it draws the items of the list.
        const int current = static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
        // With nothing chosen, current is -1 and the item number becomes the largest UINT. The
        // message is still sent, so the owner can draw the empty field.
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(current),
                           ODA_DRAWENTIRE, kItemInComboField, h, p.dc(),
                           RECT{inside.left, inside.top, button.left, inside.bottom}, 0};
        // Item data is asked for only when there is an item. Otherwise it stays 0.
        if (current >= 0) dis.itemData = static_cast<ULONG_PTR>(SendMessageW(h, CB_GETITEMDATA, current, 0));
        if (focused(h)) dis.itemState |= ODS_SELECTED | ODS_FOCUS;
        if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
        SendMessageW(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    // Only this style has its text drawn here. The other two hold an edit control over the field,
    // which paints its own text.
    if ((style & 3) == CBS_DROPDOWNLIST) {
        int current = static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
        if (current >= 0) {
            RECT label{inside.left, inside.top, button.left, inside.bottom};
            bool sel = focused(h);
            if (sel) p.fill(label, sys(COLOR_HIGHLIGHT));
            p.text(listText(h, CB_GETLBTEXT, current), RECT{label.left + 2, label.top, label.right, label.bottom},
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE, sel ? sys(COLOR_HIGHLIGHTTEXT) : textColour(h));
        }
    }
    // A simple combo box shows its list below the field.
    if ((style & 3) == CBS_SIMPLE && r.bottom > fieldRect.bottom) {
        RECT list = p.field(RECT{r.left, fieldRect.bottom, r.right, r.bottom}, sys(COLOR_WINDOW));
        int count = static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0));
        int current = static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
        // The list is drawn from its first item, and -1 turns the focus rectangle off.
        paintRows(p, h, list, count, 0, [&](int i) { return i == current; },
                  [&](int i) { return listText(h, CB_GETLBTEXT, i); }, -1);
    }
}

// Icon mode with a normal image list: cells of 76 x 64 pixels from the left, row by row; the large image
// centred at the top of its cell, the label below it, highlighted when selected.
void paintListIcons(HWND h, HIMAGELIST images) {
    Painter p(h);
    RECT inside = p.field(p.client(), sys(COLOR_WINDOW));
    int cx = 32, cy = 32;
    ImageList_GetIconSize(images, &cx, &cy);
    constexpr int kCellWidth = kListIconCellWidth, kCellHeight = kListIconCellHeight;
    // At least one cell a row, because a list narrower than a cell would otherwise divide by zero
    // below.
    const int perRow = std::max<int>(1, (inside.right - inside.left) / kCellWidth);
    const bool showSelection = focused(h) || (styleOf(h) & LVS_SHOWSELALWAYS);
    const int count = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // In a list 300 pixels wide 300 / 76 = 3 cells fit in a row, so item 7 stands in column 1
        // of row 2, at 76 pixels across and 128 down.
        const int left = inside.left + (i % perRow) * kCellWidth, top = inside.top + (i / perRow) * kCellHeight;
        if (top >= inside.bottom) break;
        LVITEMW image{};
        image.mask = LVIF_IMAGE;
        image.iItem = i;
        // An item without an image answers a negative index. It keeps its cell and its label.
        if (SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image)) && image.iImage >= 0)
            ImageList_Draw(images, image.iImage, p.dc(), left + (kCellWidth - cx) / 2, top + 2, 0);
        char16_t buf[1024] = {};
        LVITEMW item{};
        item.pszText = buf;
        item.cchTextMax = 1024;
        SendMessageW(h, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        const bool lit = showSelection && (SendMessageW(h, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED);
        RECT label{left + 1, top + cy + 4, left + kCellWidth - 1, top + kCellHeight - 2};
        if (lit) p.fill(label, sys(COLOR_HIGHLIGHT));
        p.text(buf, label, DT_CENTER | DT_TOP | DT_SINGLELINE, lit ? sys(COLOR_HIGHLIGHTTEXT) : sys(COLOR_WINDOWTEXT));
    }
}

// A cell's text as a report list shows it: whole when it fits the width, else cut with "..." (nothing of it
// in a cell too narrow for that), so that no cell's text runs into the next one.
std::u16string fitted(HDC dc, const std::u16string& text, int width) {
    auto measure = [dc](const std::u16string& t) {
        SIZE size{};
        GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &size);
        return static_cast<int>(size.cx);
    };
    // Most calls end here or after a few cuts. The text is measured again after each character
    // taken off, since the widths of characters differ.
    if (text.empty() || measure(text) <= width) return text;
    const std::u16string dots = u"...";
    if (measure(dots) > width) return {};
    std::u16string cut = text;
    while (!cut.empty() && measure(cut + dots) > width) cut.pop_back();
    // With characters 6 pixels wide and dots of 9 together, "Document" in a width of 30 becomes
    // "Doc...": 18 + 9 = 27 fits, while a fourth letter would make 33.
    return cut + dots;
}

// A report list's columns: widths and titles.
struct ListColumns {
    std::vector<int> widths;
    std::vector<std::u16string> titles;
};
ListColumns listColumns(HWND h) {
    ListColumns columns;
    for (int c = 0;; ++c) {
        char16_t buf[260] = {};
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH | LVCF_TEXT;
        col.pszText = buf;
        col.cchTextMax = 260;
        // The number of columns is not asked for. The first index the list refuses ends the loop,
        // so a list without columns gives two empty vectors. Widths and titles always have the
        // same length.
        if (!SendMessageW(h, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&col))) break;
        columns.widths.push_back(col.cx);
        columns.titles.push_back(buf);
    }
    return columns;
}

// The header of column titles along the top of `inside` (from the list's sideways origin), down to
// `bottom`; answers the top of the rows.
int paintListHeader(Painter& p, HWND h, const RECT& inside, const ListColumns& columns, int originX, int bottom) {
    // Without a header the rows start right at the top of the field, and the caller uses the
    // returned value for that.
    if (styleOf(h) & LVS_NOCOLUMNHEADER) return inside.top;
    const int y = inside.top;
    // Scrolling sideways moves the header by the same origin as the rows, which keeps the titles
    // over their columns.
    int x = inside.left - originX;
    for (size_t c = 0; c < columns.widths.size(); ++c) {
        RECT cell{x, y, x + columns.widths[c], bottom};
        p.fill(cell, sys(COLOR_BTNFACE));
        p.edge(cell, false);
        p.text(fitted(p.dc(), columns.titles[c], columns.widths[c] - 6), RECT{cell.left + 4, cell.top, cell.right - 2, cell.bottom},
               DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColour(h));
        x += columns.widths[c];
    }
    // Fills the strip to the right of the last column, so that the header reaches across the whole
    // field.
    if (x < inside.right) p.fill(RECT{x, y, inside.right, bottom}, sys(COLOR_BTNFACE));
    return bottom;
}

// Three ways: an owner-drawn list gets only its field and header, a list that is not a report gets
// icons or an empty field, and a report is drawn here row by row. The parent can step in at each
// stage of a report through custom draw.
void paintListView(HWND h) {
    DWORD style = styleOf(h);
    const bool report = (style & LVS_TYPEMASK) == LVS_REPORT;
    if (style & LVS_OWNERDRAWFIXED) {
        // The owner draws the rows; the list keeps its field and, in report mode, its header.
        Painter p(h);
        RECT inside = p.field(p.client(), listBackground(h));
        // The header height is counted from the top of the client area here. For the rows the list
        // draws itself it is counted from the inside of the field, two pixels lower.
        if (report) {
            POINT origin{};
            SendMessageW(h, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
            // Down to where the owner's first row begins.
            paintListHeader(p, h, inside, listColumns(h), origin.x, kListHeaderHeight);
        }
        return;
    }
    if (!report) {
        auto normal = reinterpret_cast<HIMAGELIST>(SendMessageW(h, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
        if ((style & LVS_TYPEMASK) == LVS_ICON && normal) {
            // Called before any Painter is made here, since paintListIcons makes its own and draws
            // the field too.
            paintListIcons(h, normal);
            return;
        }
        Painter p(h);
        p.field(p.client(), listBackground(h));
        return;
    }
    Painter p(h);
    RECT inside = p.field(p.client(), listBackground(h));
    const ListColumns columns = listColumns(h);
    const std::vector<int>& widths = columns.widths;
    POINT origin{};
    SendMessageW(h, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    int y = paintListHeader(p, h, inside, columns, origin.x, inside.top + kListHeaderHeight);
    int count = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
    int top = static_cast<int>(SendMessageW(h, LVM_GETTOPINDEX, 0, 0));
    bool showSelection = focused(h) || (style & LVS_SHOWSELALWAYS);
    // Custom draw: the parent is asked before the paint, then per item and per sub-item as its answers ask.
    NMLVCUSTOMDRAW draw{};
    auto ask = [&](DWORD stage, int item, int subItem, COLORREF text) {
        draw = NMLVCUSTOMDRAW{};
        draw.nmcd.dwDrawStage = stage;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
        draw.clrText = text;
        draw.clrTextBk = sys(COLOR_WINDOW);
        draw.iSubItem = subItem;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        return static_cast<DWORD>(notifyParentNm(h, &draw.nmcd.hdr));
    };
    // The answer to the first question decides whether the parent is asked about items at all. A
    // parent that does not handle custom draw costs one message for the whole list.
    const bool itemDraw = (ask(CDDS_PREPAINT, -1, 0, rowText(h)) & CDRF_NOTIFYITEMDRAW) != 0;
    auto smallImages = reinterpret_cast<HIMAGELIST>(SendMessageW(h, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    int smallCx = 0, smallCy = 0;
    // Without a known size the images cannot be placed, so the list is then treated as having
    // none.
    if (smallImages && !ImageList_GetIconSize(smallImages, &smallCx, &smallCy)) smallImages = nullptr;
    for (int i = std::max(0, top); i < count; ++i) {
        int rowTop = y + (i - std::max(0, top)) * kListRowHeight;
        if (rowTop >= inside.bottom) break;
        UINT state = static_cast<UINT>(SendMessageW(h, LVM_GETITEMSTATE, i, LVIS_SELECTED | LVIS_FOCUSED));
        // The selection shows only with the focus or with LVS_SHOWSELALWAYS. The focused state is
        // kept apart from it, because the focus rectangle depends on that alone.
        bool sel = (state & LVIS_SELECTED) && showSelection;
        int x = inside.left - origin.x;
        // The cells are offered to the parent only if it asked for this item. The short cut in the
        // test keeps the message from being sent otherwise.
        const bool subItemDraw =
            itemDraw && (ask(CDDS_ITEMPREPAINT, i, 0, rowText(h)) & CDRF_NOTIFYSUBITEMDRAW) != 0;
        // A report without columns still gets one cell, as wide as the field, so its items are
        // visible.
        for (size_t c = 0; c < std::max<size_t>(1, widths.size()); ++c) {
            int w = c < widths.size() ? widths[c] : inside.right - inside.left;
            COLORREF textColour = rowText(h);
            RECT cell{x, rowTop, x + w, std::min<LONG>(rowTop + kListRowHeight, inside.bottom)};
            if (subItemDraw) {
                // The parent may paint the cell itself (the device context and the cell given) and skip ours.
                draw = NMLVCUSTOMDRAW{};
                draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
                draw.nmcd.hdc = p.dc();
                draw.nmcd.rc = cell;
                draw.clrText = textColour;
                draw.clrTextBk = sys(COLOR_WINDOW);
                draw.iSubItem = static_cast<int>(c);
                draw.nmcd.hdr.code = NM_CUSTOMDRAW;
                if (static_cast<DWORD>(notifyParentNm(h, &draw.nmcd.hdr)) & CDRF_SKIPDEFAULT) {
                    // The cell's width has to be added before leaving, or all later cells of the
                    // row would move left.
                    x += w;
                    continue;
                }
                // The parent may have put another text colour into the structure. A selected cell
                // uses the highlight text colour all the same.
                textColour = draw.clrText;
            }
            // The first column's small image stands before its label.
            if (c == 0 && smallImages) {
                LVITEMW image{};
                image.mask = LVIF_IMAGE;
                image.iItem = i;
                if (SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image)))
                    ImageList_Draw(smallImages, image.iImage, p.dc(), cell.left, cell.top + (kListRowHeight - smallCy) / 2, 0);
                // The text and the highlight start after the image. The limit keeps left from
                // passing right in a column narrower than the image.
                cell.left = std::min(cell.right, cell.left + smallCx);
            }
            // A sub-item's image (LVS_EX_SUBITEMIMAGES) stands before its text.
            if (c > 0 && smallImages && (SendMessageW(h, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_SUBITEMIMAGES)) {
                LVITEMW image{};
                image.mask = LVIF_IMAGE;
                image.iItem = i;
                image.iSubItem = static_cast<int>(c);
                if (SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image)) && image.iImage >= 0) {
                    ImageList_Draw(smallImages, image.iImage, p.dc(), cell.left + 2, cell.top + (kListRowHeight - smallCy) / 2, 0);
                    cell.left = std::min(cell.right, cell.left + smallCx + 2);
                }
            }
            // The label of the first column is highlighted; the whole row with LVS_EX_FULLROWSELECT.
            bool full = (SendMessageW(h, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT) != 0;
            // An image drawn before this stays clear of the highlight, since the cell was already
            // shortened by it.
            bool lit = sel && (c == 0 || full);
            if (lit) p.fill(cell, rowHighlight(h));
            char16_t buf[1024] = {};
            LVITEMW item{};
            item.iSubItem = static_cast<int>(c);
            item.pszText = buf;
            item.cchTextMax = 1024;
            SendMessageW(h, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            // The 6 pixels are the margins of the text box, 4 on the left and 2 on the right. Both
            // must change together or text would be cut too early or too late.
            p.text(fitted(p.dc(), buf, static_cast<int>(cell.right - cell.left) - 6),
                   RECT{cell.left + 4, cell.top, cell.right - 2, cell.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                   lit ? sys(COLOR_HIGHLIGHTTEXT) : textColour);
            x += w;
        }
        // Drawn after the cells, when x stands at the right end of the last column, so that the
        // rectangle spans all of them and is not painted over.
        if ((state & LVIS_FOCUSED) && focused(h)) p.focus(RECT{inside.left, rowTop, x, rowTop + kListRowHeight});
    }
}

void paintTree(HWND h, HDC given) {
    Painter p(h, given);
    RECT inside = p.field(p.client(), sys(COLOR_WINDOW));
    DWORD style = styleOf(h);
    bool showSelection = focused(h) || (style & TVS_SHOWSELALWAYS);
    // Custom draw: the parent is asked before the paint, then before each item when its answer asks.
    NMTVCUSTOMDRAW draw{};
    auto ask = [&](DWORD stage, HTREEITEM item, const RECT& row, UINT state, LPARAM data, int level) {
        // Cleared for each question, so that a colour the parent set for one item does not carry
        // over to the next. The parent's changes are read back from draw after the call.
        draw = NMTVCUSTOMDRAW{};
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = stage;
        draw.nmcd.hdc = p.dc();
        draw.nmcd.rc = row;
        draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
        draw.nmcd.uItemState = state;
        draw.nmcd.lItemlParam = data;
        draw.clrText = sys(COLOR_WINDOWTEXT);
        draw.clrTextBk = sys(COLOR_WINDOW);
        draw.iLevel = level;
        return static_cast<DWORD>(notifyParentNm(h, &draw.nmcd.hdr));
    };
    const bool itemDraw = (ask(CDDS_PREPAINT, nullptr, p.client(), 0, 0, 0) & CDRF_NOTIFYITEMDRAW) != 0;
    // The walk goes from the first item in view to the next visible one, so items under a
    // collapsed parent never come up.
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE,
                                                                  reinterpret_cast<LPARAM>(item)))) {
        RECT label{};
        // TVM_GETITEMRECT expects the item's handle at the start of the very rectangle it fills.
        // It is copied as bytes because a RECT has no member of that type.
        std::memcpy(static_cast<void*>(&label), &item, sizeof item);
        if (!SendMessageW(h, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) continue;
        // Items come from top to bottom, so the first one below the field ends the painting.
        if (label.top >= inside.bottom) break;
        char16_t buf[260] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN;
        it.hItem = item;
        it.stateMask = TVIS_SELECTED | TVIS_EXPANDED;
        it.pszText = buf;
        it.cchTextMax = 260;
        SendMessageW(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        bool sel = (it.state & TVIS_SELECTED) && showSelection;
        COLORREF textColour = sys(COLOR_WINDOWTEXT);
        if (itemDraw) {
            // The same structure is used again to fetch only the item's data. The state and the
            // child count read above stay in it and are needed further down.
            it.mask = TVIF_PARAM;
            SendMessageW(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
            int level = 0;
            // The level is the number of parents above the item: 0 for a root, 1 for its children.
            for (HTREEITEM up = item; (up = reinterpret_cast<HTREEITEM>(
                                           SendMessageW(h, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(up))));)
                ++level;
            const RECT row{inside.left, label.top, inside.right, label.bottom};
            const UINT state = ((it.state & TVIS_SELECTED) ? CDIS_SELECTED : 0u) | (sel && focused(h) ? CDIS_FOCUS : 0u);
            // A parent that paints the item itself leaves nothing to do here: image, label and
            // button are all skipped.
            if (ask(CDDS_ITEMPREPAINT, item, row, state, it.lParam, level) & CDRF_SKIPDEFAULT) continue;
            textColour = draw.clrText;
            // The parent's background colour goes on only when the item is not highlighted, and
            // before the text is drawn over it.
            if (!sel) p.fill(label, draw.clrTextBk);
        }
        // The item's image of the normal list stands before its label.
        if (auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(h, TVM_GETIMAGELIST, TVSIL_NORMAL, 0))) {
            TVITEMW image{};
            image.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            image.hItem = item;
            int cx = 0, cy = 0;
            if (SendMessageW(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image)) &&
                ImageList_GetIconSize(images, &cx, &cy)) {
                // Depends on the item's real state and not on sel, so a selected item keeps its
                // selected image even while the highlight is hidden.
                const int index = (it.state & TVIS_SELECTED) ? image.iSelectedImage : image.iImage;
                if (index >= 0)
                    ImageList_Draw(images, index, p.dc(), label.left - cx - 3, (label.top + label.bottom - cy) / 2, 0);
            }
        }
        if (sel) p.fill(label, sys(COLOR_HIGHLIGHT));
        // A bold item's label in the control's font at weight 700.
        HFONT bold = nullptr;
        HGDIOBJ previousFont = nullptr;
        if (SendMessageW(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_BOLD) & TVIS_BOLD) {
            LOGFONTW font{};
            // Copies the font now selected in the context, so the bold one has the same face and
            // size and differs only in weight.
            GetObjectW(GetCurrentObject(p.dc(), 6), sizeof font, &font);
            font.lfWeight = 700;
            bold = CreateFontIndirectW(&font);
            previousFont = SelectObject(p.dc(), bold);
        }
        // The box reaches 40 pixels past the label, which leaves room for text that is wider than
        // the measured rectangle, as a bold one can be.
        p.text(buf, RECT{label.left + 2, label.top, label.right + 40, label.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
               sel ? sys(COLOR_HIGHLIGHTTEXT) : textColour);
        if (bold) {
            // The previous font must go back in before the bold one is deleted, and before the
            // next item is drawn.
            SelectObject(p.dc(), previousFont);
            DeleteObject(bold);
        }
        // The button (a boxed plus or minus) in the last indent before the label.
        bool hasChildren = it.cChildren > 0 ||
                           SendMessageW(h, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)) != 0;
        if (hasChildren && (style & TVS_HASBUTTONS)) {
            int indent = static_cast<int>(SendMessageW(h, TVM_GETINDENT, 0, 0));
            HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(h, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
            int cx = 0, cy = 0;
            // The middle of the last indent: with an indent of 20 the button is centred 10 pixels
            // left of the label. With images 16 wide it moves another 16 + 3, past the image and
            // its gap.
            int x = label.left - indent / 2;
            if (images && ImageList_GetIconSize(images, &cx, &cy)) x -= cx + 3;
            // The box reaches 4 pixels left of its centre, so a smaller x would put part of it
            // outside the window. Nothing else follows for this item, so going on to the next one
            // is enough.
            if (x < 4) continue;
            int y = (label.top + label.bottom) / 2;
            RECT box{x - 4, y - 4, x + 5, y + 5};
            p.fill(box, sys(COLOR_WINDOW));
            p.frame(box, sys(COLOR_BTNSHADOW));
            p.line(x - 2, y, x + 3, y, sys(COLOR_WINDOWTEXT));
            // The upright stroke turns the minus into a plus, so it is drawn only while the item
            // is collapsed.
            if (!(it.state & TVIS_EXPANDED)) p.line(x, y - 2, x, y + 3, sys(COLOR_WINDOWTEXT));
        }
    }
}

void paintTabs(HWND h) {
    Painter p(h);
    RECT r = p.client();
    int count = static_cast<int>(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0));
    int current = static_cast<int>(SendMessageW(h, TCM_GETCURSEL, 0, 0));
    const bool bottom = (GetWindowLongW(h, GWL_STYLE) & TCS_BOTTOM) != 0;
    // The tabs take a strip of 22 pixels at the top or bottom, and the rest is the display area.
    // It is drawn first, because the chosen tab has to cover part of its edge.
    RECT display = bottom ? RECT{r.left, r.top, r.right, r.bottom - 22} : RECT{r.left, r.top + 22, r.right, r.bottom};
    p.fill(display, sys(COLOR_BTNFACE));
    p.edge(display, false);
    for (int i = 0; i < count; ++i) {
        RECT tab{};
        SendMessageW(h, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab));
        bool chosen = i == current;
        // The chosen tab is two pixels wider on each side and two taller than the others. It also
        // overlaps the display area by one pixel, which wipes the edge between them and makes tab
        // and page look like one piece.
        RECT shape{};
        if (bottom)
            shape = chosen ? RECT{tab.left - 2, display.bottom - 1, tab.right + 2, tab.bottom}
                           : RECT{tab.left, display.bottom, tab.right, tab.bottom - 2};
        else
            shape = chosen ? RECT{tab.left - 2, tab.top, tab.right + 2, display.top + 1}
                           : RECT{tab.left, tab.top + 2, tab.right, display.top};
        p.fill(shape, sys(COLOR_BTNFACE));
        if (bottom) {  // hanging below the display area: open at the top
            p.line(shape.left, shape.top, shape.left, shape.bottom - 1, sys(COLOR_BTNHIGHLIGHT));
            p.line(shape.left, shape.bottom - 1, shape.right - 1, shape.bottom - 1, sys(COLOR_BTNSHADOW));
            p.line(shape.right - 1, shape.bottom - 1, shape.right - 1, shape.top, sys(COLOR_BTNSHADOW));
        } else {
            // The side towards the display area gets no line, and that is what leaves the tab open
            // to its page.
            p.line(shape.left, shape.bottom - 1, shape.left, shape.top, sys(COLOR_BTNHIGHLIGHT));
            p.line(shape.left, shape.top, shape.right - 1, shape.top, sys(COLOR_BTNHIGHLIGHT));
            p.line(shape.right - 1, shape.top, shape.right - 1, shape.bottom - 1, sys(COLOR_BTNSHADOW));
        }
        p.text(withoutMnemonic(tabText(h, i)), shape, DT_CENTER | DT_VCENTER | DT_SINGLELINE, textColour(h));
        if (chosen && focused(h)) p.focus(RECT{shape.left + 3, shape.top + 3, shape.right - 3, shape.bottom - 3});
    }
}

void paintProgress(HWND h) {
    Painter p(h);
    RECT inside = p.field(p.client(), sys(COLOR_BTNFACE));
    // The first number of this message picks the limit: TRUE asks for the low one and FALSE for
    // the high one.
    int low = static_cast<int>(SendMessageW(h, PBM_GETRANGE, TRUE, 0));
    int high = static_cast<int>(SendMessageW(h, PBM_GETRANGE, FALSE, 0));
    int pos = static_cast<int>(SendMessageW(h, PBM_GETPOS, 0, 0));
    // An empty or reversed range has no share to show and would divide by zero below. The empty
    // field is already drawn.
    if (high <= low) return;
    double share = std::clamp((pos - low) / double(high - low), 0.0, 1.0);
    // In a field 200 wide, position 25 of 0..100 ends at 50. The blocks then start at 0, 9, 18,
    // 27, 36 and 45, and the last one is cut to 5 pixels so that the bar ends exactly there.
    int right = inside.left + static_cast<int>((inside.right - inside.left) * share + 0.5);
    // Blocks of the highlight colour with a gap of one pixel between them.
    for (int x = inside.left; x < right; x += 9)
        p.fill(RECT{x, inside.top + 1, std::min(x + 8, right), inside.bottom - 1}, sys(COLOR_HIGHLIGHT));
}

void paintTrackBar(HWND h) {
    Painter p(h);
    RECT r = p.client();
    p.fill(r, sys(COLOR_BTNFACE));
    int low = static_cast<int>(SendMessageW(h, TBM_GETRANGEMIN, 0, 0));
    int high = static_cast<int>(SendMessageW(h, TBM_GETRANGEMAX, 0, 0));
    int pos = static_cast<int>(SendMessageW(h, TBM_GETPOS, 0, 0));
    bool vertical = (styleOf(h) & TBS_VERT) != 0;
    // A track bar without a range puts its thumb at the start. Positions outside the range are
    // held at its ends.
    double share = high > low ? std::clamp((pos - low) / double(high - low), 0.0, 1.0) : 0.0;
    if (!vertical) {
        int cy = (r.bottom - r.top) / 2;
        RECT channel{r.left + 8, cy - 2, r.right - 8, cy + 2};
        p.edge(channel, true);
        // The thumb is 11 pixels wide with x in its middle. As the channel begins 8 pixels in, the
        // thumb stays inside the control at both ends. With a channel of 100 and position 30 of
        // 0..100, x is 30 past its start.
        int x = channel.left + static_cast<int>((channel.right - channel.left) * share);
        RECT thumb{x - 5, cy - 9, x + 6, cy + 9};
        p.fill(thumb, sys(COLOR_BTNFACE));
        p.edge(thumb, false);
    } else {
        int cx = (r.right - r.left) / 2;
        RECT channel{cx - 2, r.top + 8, cx + 2, r.bottom - 8};
        p.edge(channel, true);
        int y = channel.top + static_cast<int>((channel.bottom - channel.top) * share);
        RECT thumb{cx - 9, y - 5, cx + 9, y + 6};
        p.fill(thumb, sys(COLOR_BTNFACE));
        p.edge(thumb, false);
    }
}

void paintUpDown(HWND h) {
    Painter p(h);
    RECT r = p.client();
    int mid = (r.top + r.bottom) / 2;
    for (bool up : {true, false}) {
        // The upper half is the up button and the lower half the down one. Both are measured from
        // the same middle, so an odd height leaves no gap.
        RECT half = up ? RECT{r.left, r.top, r.right, mid} : RECT{r.left, mid, r.right, r.bottom};
        p.fill(half, sys(COLOR_BTNFACE));
        p.edge(half, false);
        p.arrow(half, up, textColour(h));
    }
}

void paintToolbar(HWND h) {
    Painter p(h);
    RECT r = p.client();
    p.fill(r, sys(COLOR_BTNFACE));
    int count = static_cast<int>(SendMessageW(h, TB_BUTTONCOUNT, 0, 0));
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(h, TB_GETIMAGELIST, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        SendMessageW(h, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
        // Hidden buttons and those without a rectangle are passed over, each before anything is
        // drawn for it.
        if (b.fsState & TBSTATE_HIDDEN) continue;
        RECT box{};
        if (!SendMessageW(h, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&box))) continue;
        // A separator has no face. Two lines side by side, dark and light, form a groove in the
        // middle of its space.
        if (b.fsStyle & TBSTYLE_SEP) {
            int x = (box.left + box.right) / 2;
            p.line(x, box.top + 2, x, box.bottom - 2, sys(COLOR_BTNSHADOW));
            p.line(x + 1, box.top + 2, x + 1, box.bottom - 2, sys(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool down = (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
        p.edge(box, down);
        // The size stands for images when the list cannot give one. It is used only to centre the
        // image in the button.
        int cx = 16, cy = 15;
        if (images) ImageList_GetIconSize(images, &cx, &cy);
        // A pressed or checked button moves its image one pixel right and down, in step with the
        // sunken edge.
        int x = (box.left + box.right - cx) / 2 + (down ? 1 : 0), y = (box.top + box.bottom - cy) / 2 + (down ? 1 : 0);
        if (images && b.iBitmap >= 0) {
            ImageList_Draw(images, b.iBitmap, p.dc(), x, y, ILD_NORMAL);
        } else {
            // Without images the button shows its command number.
            p.text(win::intToText(b.idCommand), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   (b.fsState & TBSTATE_ENABLED) ? sys(COLOR_BTNTEXT) : sys(COLOR_GRAYTEXT));
        }
    }
}

void paintStatusBar(HWND h) {
    Painter p(h);
    RECT r = p.client();
    p.fill(r, sys(COLOR_BTNFACE));
    int edges[64] = {};
    int parts = static_cast<int>(SendMessageW(h, SB_GETPARTS, 64, reinterpret_cast<LPARAM>(edges)));
    bool simple = SendMessageW(h, SB_ISSIMPLE, 0, 0) != 0;
    // In simple mode the bar shows one text across its whole width, kept under its own number. A
    // bar without parts is drawn the same way with the text of part 0.
    if (simple || parts <= 0) {
        char16_t buf[512] = {};
        SendMessageW(h, SB_GETTEXTW, simple ? SB_SIMPLEID : 0, reinterpret_cast<LPARAM>(buf));
        p.text(buf, RECT{r.left + 4, r.top, r.right, r.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE, sys(COLOR_BTNTEXT));
        return;
    }
    int left = r.left;
    for (int i = 0; i < parts; ++i) {
        // The numbers are the right ends of the parts, counted from the left of the bar. A
        // negative one means the part reaches to the right edge, and larger ones are cut there.
        int right = edges[i] < 0 ? r.right : std::min<int>(edges[i], r.right);
        // Two pixels are left free at the right of each part, while the next one starts at the
        // full edge. That makes the gap between them.
        RECT part{left, r.top + 2, right - 2, r.bottom};
        p.edge(part, true);
        char16_t buf[512] = {};
        SendMessageW(h, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(buf));
        p.text(buf, RECT{part.left + 3, part.top, part.right - 2, part.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
               sys(COLOR_BTNTEXT));
        left = right;
    }
}

void paintScrollBar(HWND h) {
    Painter p(h);
    RECT r = p.client();
    p.fill(r, sys(COLOR_BTNHIGHLIGHT));
    bool vertical = (styleOf(h) & 1) != 0;  // SBS_VERT
    // The arrow boxes are squares, so their length is the thickness of the bar.
    int side = vertical ? r.right - r.left : r.bottom - r.top;
    RECT first = vertical ? RECT{r.left, r.top, r.right, r.top + side} : RECT{r.left, r.top, r.left + side, r.bottom};
    RECT last = vertical ? RECT{r.left, r.bottom - side, r.right, r.bottom} : RECT{r.right - side, r.top, r.right, r.bottom};
    for (const RECT& b : {first, last}) {
        p.fill(b, sys(COLOR_BTNFACE));
        p.edge(b, false);
    }
    // A parent that gives a brush paints the track itself.
    if (auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(GetParent(h), WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(p.dc()), reinterpret_cast<LPARAM>(h)))) {
        RECT track = vertical ? RECT{r.left, first.bottom, r.right, last.top} : RECT{first.right, r.top, last.left, r.bottom};
        // The null brush is an answer too: the parent wants the track left as it is. In either
        // case no thumb is drawn, as the track then belongs to the parent.
        if (brush != GetStockObject(NULL_BRUSH)) FillRect(p.dc(), &track, brush);
        return;
    }
    // The thumb at the position, as long as an arrow box.
    int minimum = 0, maximum = 0;
    GetScrollRange(h, SB_CTL, &minimum, &maximum);
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    // The way the thumb can travel: the length less two arrow boxes and the thumb itself. A bar
    // too short for all three gives 0, which holds the thumb right after the first box.
    const int track = std::max(0, length - 3 * side);
    // In a bar 200 long and 16 thick the way is 200 - 48 = 152, so position 50 of 0..100 puts the
    // thumb at 16 + 76 = 92. An empty range leaves it at the start and avoids dividing by zero.
    const int at = side + (maximum > minimum ? (GetScrollPos(h, SB_CTL) - minimum) * track / (maximum - minimum) : 0);
    RECT thumb = vertical ? RECT{r.left, r.top + at, r.right, r.top + at + side} : RECT{r.left + at, r.top, r.left + at + side, r.bottom};
    p.fill(thumb, sys(COLOR_BTNFACE));
    p.edge(thumb, false);
}

}  // namespace

std::u16string windowText(HWND h) {
    int n = GetWindowTextLengthW(h);
    // One place more than the text, because GetWindowTextW counts and writes the terminator as
    // well.
    std::u16string t(static_cast<size_t>(n) + 1, u'\0');
    // Cut to the number of characters really copied, which drops the terminator and follows the
    // text if it is shorter than the length first given.
    t.resize(static_cast<size_t>(GetWindowTextW(h, t.data(), n + 1)));
    return t;
}

std::u16string tabText(HWND tabs, int index) {
    // Starts as zeros, so a tab that gives no text yields an empty string. The size passed along
    // limits what is copied to the buffer.
    char16_t buf[260] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = 260;
    SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return buf;
}

// Picks the painter by the window's class name, in lower case because class names do not depend on
// case. Only the tree view draws into the context given. The others always draw into the window's
// own. A window of any other class is left untouched.
void paintStandardLook(HWND h, HDC given) {
    if (!IsWindow(h)) return;
    char16_t name[64] = {};
    GetClassNameW(h, name, 64);
    std::u16string cls = win::toLower(name);
    if (cls == u"button") paintButton(h);
    else if (cls == u"static") paintStatic(h);
    else if (cls == u"edit" || cls == u"richedit") paintEdit(h);
    else if (cls == u"listbox") paintListBox(h);
    else if (cls == u"combobox") paintCombo(h);
    else if (cls == u"syslistview32") paintListView(h);
    else if (cls == u"systreeview32") paintTree(h, given);
    else if (cls == u"systabcontrol32") paintTabs(h);
    else if (cls == u"msctls_progress32") paintProgress(h);
    else if (cls == u"msctls_trackbar32") paintTrackBar(h);
    else if (cls == u"msctls_updown32") paintUpDown(h);
    else if (cls == u"toolbarwindow32") paintToolbar(h);
    else if (cls == u"msctls_statusbar32") paintStatusBar(h);
    else if (cls == u"scrollbar") paintScrollBar(h);
}

}  // namespace ui::detail
