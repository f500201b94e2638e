// The toolbar and the status bar: their buttons and panes, with the state and notifications of the
// Windows controls.
#include <algorithm>
#include <cstring>
#include <utility>

#include "ui/commctl.h"
#include "ui/tooltips.h"
#include "window_impl.h"

namespace ui::detail {
namespace {

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

// A bar lies along the top (toolbar) or bottom (status bar) of its parent, across its whole width, unless
// its style keeps it where it was put.
void alignToParent(HWND h, bool bottom, int height) {
    DWORD style = styleOf(h);
    HWND parent = GetParent(h);
    if (!parent || (style & (CCS_NOPARENTALIGN | CCS_NORESIZE))) return;
    // CCS_BOTTOM is made of two bits, one of which is CCS_TOP, so the whole value is compared;
    // testing for any bit would send a CCS_TOP bar to the bottom.
    if ((style & CCS_BOTTOM) == CCS_BOTTOM) bottom = true;
    RECT client, now;
    GetClientRect(parent, &client);
    // In an 800 by 600 client area, a bottom bar of height 20 gets {0, 580, 800, 600}.
    RECT want{0, bottom ? client.bottom - height : 0, client.right, bottom ? client.bottom : height};
    GetWindowRect(h, &now);
    POINT p{now.left, now.top};
    ScreenToClient(parent, &p);
    // MoveWindow can bring a WM_SIZE back to the bar, and statusBarProc answers that by calling
    // here again; returning when the place is already right ends the loop. The left edge is 0, so
    // want.right is also the width.
    if (p.x == want.left && p.y == want.top && now.right - now.left == want.right && now.bottom - now.top == height) return;
    MoveWindow(h, want.left, want.top, want.right - want.left, height, TRUE);
}

// ---------------------------------------------------------------- Toolbar
struct ToolbarState : WindowData {
    // In display order from the left, separators and hidden buttons included. Some messages
    // address a button by its index here, others by its command id through indexOf.
    std::vector<TBBUTTON> buttons;
    HIMAGELIST images = nullptr;
    SIZE buttonSize{23, 22};
    SIZE bitmapSize{16, 15};
    DWORD exStyle = 0;
    // Index of the button held down between WM_LBUTTONDOWN and WM_LBUTTONUP, or -1.
    int pressed = -1;
    int tipButton = -1;  // the button whose tip was asked for last
    std::u16string tip;
};

// The state is made on first use, so a message that arrives before WM_CREATE finds one too. The
// cast also gives null for window data of another type, which is then replaced.
ToolbarState* toolbar(HWND h) {
    auto* d = dynamic_cast<ToolbarState*>(windowData(h));
    if (!d) {
        d = new ToolbarState;
        setWindowData(h, d);
    }
    return d;
}

// Separators are passed over, so one that shares its id with a button does not hide that button.
// With duplicate ids the first button wins; -1 means none.
int indexOf(ToolbarState* t, WPARAM id) {
    for (size_t i = 0; i < t->buttons.size(); ++i)
        if (t->buttons[i].idCommand == static_cast<int>(id) && !(t->buttons[i].fsStyle & TBSTYLE_SEP)) return static_cast<int>(i);
    return -1;
}

// With TBSTYLE_EX_DRAWDDARROWS a drop-down button has an arrow part of this width at its right: a press
// there drops the menu down (TBN_DROPDOWN), a press on the rest is a click of the button.
constexpr LONG kDropDownArrowWidth = 12;

bool hasArrowPart(const ToolbarState* t, const TBBUTTON& b) {
    return (b.fsStyle & TBSTYLE_DROPDOWN) && (t->exStyle & TBSTYLE_EX_DRAWDDARROWS);
}

// A separator is as wide as its image number says (the room for a control placed over it), else the
// standard width.
LONG buttonWidth(const ToolbarState* t, const TBBUTTON& b) {
    if (b.fsState & TBSTATE_HIDDEN) return 0;
    if (b.fsStyle & TBSTYLE_SEP) return b.iBitmap > 0 ? b.iBitmap : kToolbarSeparatorWidth;
    return t->buttonSize.cx + (hasArrowPart(t, b) ? kDropDownArrowWidth : 0);
}

// Buttons lie in one row without wrapping, so the left edge is the sum of the widths before it.
// After a default button and a separator with iBitmap 8, the third starts at 23 + 8 = 31 and gets
// {31, 2, 54, 24}. The index must be valid; callers check it first.
RECT buttonRect(ToolbarState* t, int index) {
    LONG x = 0;
    for (int i = 0; i < index; ++i) x += buttonWidth(t, t->buttons[static_cast<size_t>(i)]);
    const TBBUTTON& b = t->buttons[static_cast<size_t>(index)];
    return RECT{x, 2, x + buttonWidth(t, b), 2 + t->buttonSize.cy};
}

int buttonAt(ToolbarState* t, LPARAM lp) {
    // The casts to short keep the sign: a coordinate word of 0xFFFF is -1, left of the bar, not
    // 65535.
    POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    // A hidden button has no width and so cannot be hit, but a separator can, and callers must
    // test for it.
    for (int i = 0; i < static_cast<int>(t->buttons.size()); ++i) {
        RECT r = buttonRect(t, i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
    }
    return -1;
}

// Checking a button of a check group unchecks the others of its group (the run of group buttons).
void setChecked(ToolbarState* t, int index, bool on) {
    auto& b = t->buttons;
    // TBSTYLE_CHECKGROUP combines the check and group bits, so both must be present. With group
    // buttons at 1, 2, 3 and 5 and a separator at 4, checking 2 clears 1 and 3 but leaves 5 alone.
    if (on && (b[static_cast<size_t>(index)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        auto inGroup = [&](int i) { return (b[static_cast<size_t>(i)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; };
        for (int i = index - 1; i >= 0 && inGroup(i); --i) b[static_cast<size_t>(i)].fsState &= ~TBSTATE_CHECKED;
        for (int i = index + 1; i < static_cast<int>(b.size()) && inGroup(i); ++i) b[static_cast<size_t>(i)].fsState &= ~TBSTATE_CHECKED;
    }
    BYTE& s = b[static_cast<size_t>(index)].fsState;
    s = on ? (s | TBSTATE_CHECKED) : (s & ~TBSTATE_CHECKED);
}

LRESULT setBit(ToolbarState* t, WPARAM id, BYTE bit, bool on) {
    int i = indexOf(t, id);
    if (i < 0) return FALSE;
    // Checking goes through setChecked so that the rest of the group is unchecked; the other bits
    // concern one button only.
    if (bit == TBSTATE_CHECKED) {
        setChecked(t, i, on);
        return TRUE;
    }
    BYTE& s = t->buttons[static_cast<size_t>(i)].fsState;
    s = on ? (s | bit) : (s & ~bit);
    return TRUE;
}

LRESULT hasBit(ToolbarState* t, WPARAM id, BYTE bit) {
    int i = indexOf(t, id);
    // An unknown id gives -1, which is distinct from FALSE but also nonzero, so a plain truth test
    // takes it for set.
    return i < 0 ? -1 : (t->buttons[static_cast<size_t>(i)].fsState & bit) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- Status bar
struct StatusState : WindowData {
    // parts, texts and types share one index and must keep the same length. They start with one
    // entry each, which lets WM_CREATE write texts[0] before any SB_SETPARTS.
    std::vector<int> parts{-1};  // right edges; -1 reaches the right end
    std::vector<std::u16string> texts{u""};
    std::vector<UINT> types{0};
    bool simple = false;
    std::u16string simpleText;
    UINT simpleType = 0;
};

StatusState* status(HWND h) {
    auto* d = dynamic_cast<StatusState*>(windowData(h));
    if (!d) {
        d = new StatusState;
        setWindowData(h, d);
    }
    return d;
}

}  // namespace

LRESULT toolbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ToolbarState* t = toolbar(h);
    switch (msg) {
    case WM_CREATE:
        alignToParent(h, false, kToolbarHeight);
        return 0;
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_AUTOSIZE:
        alignToParent(h, false, kToolbarHeight);
        return 0;
    case TB_ADDBUTTONSW:
    case TB_INSERTBUTTONW: {
        auto* b = reinterpret_cast<const TBBUTTON*>(lp);
        if (!b) return FALSE;
        // For TB_ADDBUTTONSW wp is the number of buttons at lp; for TB_INSERTBUTTONW it is the
        // position for a single one, and a position past the end appends.
        if (msg == TB_ADDBUTTONSW) {
            t->buttons.insert(t->buttons.end(), b, b + wp);
        } else {
            size_t at = std::min<size_t>(wp, t->buttons.size());
            t->buttons.insert(t->buttons.begin() + static_cast<long>(at), *b);
        }
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (wp >= t->buttons.size()) return FALSE;
        t->buttons.erase(t->buttons.begin() + static_cast<long>(wp));
        return TRUE;
    case TB_GETBUTTON:
        if (wp >= t->buttons.size() || !lp) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lp) = t->buttons[wp];
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(t->buttons.size());
    case TB_COMMANDTOINDEX:
        return indexOf(t, wp);
    case TB_ENABLEBUTTON:
        return setBit(t, wp, TBSTATE_ENABLED, LOWORD(lp) != 0);
    case TB_CHECKBUTTON:
        return setBit(t, wp, TBSTATE_CHECKED, LOWORD(lp) != 0);
    case TB_PRESSBUTTON:
        return setBit(t, wp, TBSTATE_PRESSED, LOWORD(lp) != 0);
    case TB_HIDEBUTTON:
        return setBit(t, wp, TBSTATE_HIDDEN, LOWORD(lp) != 0);
    case TB_ISBUTTONENABLED:
        return hasBit(t, wp, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
        return hasBit(t, wp, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
        return hasBit(t, wp, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN:
        return hasBit(t, wp, TBSTATE_HIDDEN);
    case TB_SETSTATE: {
        int i = indexOf(t, wp);
        if (i < 0) return FALSE;
        t->buttons[static_cast<size_t>(i)].fsState = static_cast<BYTE>(LOWORD(lp));
        return TRUE;
    }
    case TB_GETSTATE: {
        int i = indexOf(t, wp);
        return i < 0 ? -1 : t->buttons[static_cast<size_t>(i)].fsState;
    }
    case TB_GETITEMRECT:
        if (wp >= t->buttons.size() || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = buttonRect(t, static_cast<int>(wp));
        return TRUE;
    case TB_SETBUTTONSIZE:
        // Each side is kept at 1 or more, so a visible button always has an area to hit.
        t->buttonSize = SIZE{std::max<LONG>(1, LOWORD(lp)), std::max<LONG>(1, HIWORD(lp))};
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELONG(t->buttonSize.cx, t->buttonSize.cy);
    case TB_SETBITMAPSIZE:
        t->bitmapSize = SIZE{LOWORD(lp), HIWORD(lp)};
        return TRUE;
    case TB_SETIMAGELIST:
        // The previous list is handed back to the caller; the bar merely holds the handle.
        return reinterpret_cast<LRESULT>(std::exchange(t->images, reinterpret_cast<HIMAGELIST>(lp)));
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(t->images);
    case TB_SETEXTENDEDSTYLE:
        return static_cast<LRESULT>(std::exchange(t->exStyle, static_cast<DWORD>(lp)));
    case TB_GETEXTENDEDSTYLE:
        return static_cast<LRESULT>(t->exStyle);
    case WM_LBUTTONDOWN: {
        int i = buttonAt(t, lp);
        // Forgets an earlier press whose release never arrived, so that the next release cannot
        // click the wrong button.
        t->pressed = -1;
        if (i < 0) return 0;
        TBBUTTON& b = t->buttons[static_cast<size_t>(i)];
        if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED) || (b.fsState & TBSTATE_HIDDEN)) return 0;
        const RECT place = buttonRect(t, i);
        // A default drop-down button at x = 0 with an arrow part is 23 + 12 = 35 wide, so a press
        // at x = 23 or beyond is on the arrow.
        const bool onArrow = static_cast<short>(LOWORD(lp)) >= place.right - kDropDownArrowWidth;
        // Without an arrow part the whole button drops its menu. This path leaves pressed at -1,
        // so the release that follows sends no WM_COMMAND.
        if ((b.fsStyle & TBSTYLE_DROPDOWN) && (!hasArrowPart(t, b) || onArrow)) {
            NMTOOLBARW nm{};
            nm.hdr.code = TBN_DROPDOWN;
            nm.iItem = b.idCommand;
            nm.tbButton = b;
            nm.rcButton = buttonRect(t, i);
            notifyParentNm(h, &nm.hdr);
            return 0;
        }
        b.fsState |= TBSTATE_PRESSED;
        t->pressed = i;
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!(styleOf(h) & TBSTYLE_TOOLTIPS)) break;
        const int i = buttonAt(t, lp);
        // The parent is asked once on entering a button, not on each move within it. Leaving the
        // buttons stores -1, so coming back asks again.
        if (i == t->tipButton) return 0;
        t->tipButton = i;
        t->tip.clear();
        if (i < 0 || i >= static_cast<int>(t->buttons.size())) return 0;
        const TBBUTTON b = t->buttons[static_cast<size_t>(i)];
        if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED)) return 0;
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = h;
        info.hdr.idFrom = static_cast<UINT_PTR>(b.idCommand);
        info.hdr.code = TTN_NEEDTEXTW;
        // The parent may fill szText or point lpszText at a buffer of its own; starting at szText
        // makes the first way work with no further step.
        info.lpszText = info.szText;
        if (HWND parent = GetParent(h))
            SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(&info));
        // The parent's handler can destroy the bar or change its state, so the window is checked
        // and the state fetched again before the answer is stored.
        if (!IsWindow(h)) return 0;
        t = toolbar(h);
        // LPSTR_TEXTCALLBACKW is a marker value, not an address, and must not be read.
        if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW) {
            // The answer is the program's buffer or its own: at most the buffer's length is read from it.
            const size_t room = info.lpszText == info.szText ? std::size(info.szText) : 1024;
            size_t n = 0;
            while (n < room && info.lpszText[n]) ++n;
            t->tip.assign(info.lpszText, n);
        }
        return 0;
    }
    case WM_COMMAND:
        // Commands sent to the bar (an accelerator aimed at it) are its parent's, as a click's are.
        if (HWND parent = GetParent(h)) return SendMessageW(parent, WM_COMMAND, wp, lp);
        return 0;
    case WM_LBUTTONUP: {
        // The press is cleared before the parent hears of the click, so messages sent from its
        // handler find no button held.
        int i = std::exchange(t->pressed, -1);
        // Buttons can be deleted between press and release, so the index is checked again.
        if (i < 0 || i >= static_cast<int>(t->buttons.size())) return 0;
        TBBUTTON& b = t->buttons[static_cast<size_t>(i)];
        b.fsState &= ~TBSTATE_PRESSED;
        // Releasing outside the pressed button cancels the click, as does the button having been
        // disabled meanwhile.
        if (buttonAt(t, lp) != i || !(b.fsState & TBSTATE_ENABLED)) return 0;
        if (b.fsStyle & TBSTYLE_CHECK) {
            bool group = (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
            // A plain check button toggles, while a group button always ends up checked: clicking
            // the checked one leaves it checked.
            setChecked(t, i, group || !(b.fsState & TBSTATE_CHECKED));
        }
        // Sent last, so the parent's handler reads the new check state, and nothing here touches
        // the buttons after a handler that may change them or destroy the bar.
        if (HWND parent = GetParent(h))
            SendMessageW(parent, WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(h));
        return 0;
    }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace ui::detail

// Reads the window data directly instead of through toolbar(), so asking about a window that is no
// toolbar returns an empty string and does not attach a state to it.
std::u16string ui::toolbarTip(HWND window) {
    auto* t = dynamic_cast<detail::ToolbarState*>(ui::windowData(window));
    return t ? t->tip : std::u16string();
}

namespace ui::detail {

LRESULT statusBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    StatusState* s = status(h);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        if (cs && cs->lpszName) s->texts[0] = text16(cs->lpszName);
        alignToParent(h, true, kStatusBarHeight);
        return 0;
    }
    case WM_SIZE:
        alignToParent(h, true, kStatusBarHeight);
        return 0;
    case SB_SETPARTS: {
        auto* edges = reinterpret_cast<const int*>(lp);
        if (!edges || wp == 0 || wp > 256) return FALSE;
        s->parts.assign(edges, edges + wp);
        // Resizing along with parts keeps the three lists equally long. Parts that remain keep
        // their text and type; new ones start empty with type 0.
        s->texts.resize(wp);
        s->types.resize(wp);
        return TRUE;
    }
    case SB_GETPARTS: {
        auto* edges = reinterpret_cast<int*>(lp);
        // The count is returned even without a buffer, so a caller can ask for it first; at most
        // wp edges are written.
        if (edges)
            for (size_t i = 0; i < std::min<size_t>(wp, s->parts.size()); ++i) edges[i] = s->parts[i];
        return static_cast<LRESULT>(s->parts.size());
    }
    case SB_SETTEXTW: {
        // The low byte of wp is the part and the next byte its drawing type: 0x0102 means part 2
        // with type 0x100.
        size_t index = wp & 0xFF;
        UINT type = static_cast<UINT>(wp & 0xFF00);
        // For an owner-drawn part lp is the program's own value, not necessarily a string, so it
        // is not read as text.
        std::u16string text = (type & SBT_OWNERDRAW) ? std::u16string() : text16(reinterpret_cast<LPCWSTR>(lp));
        // Must come before the range check, since SB_SIMPLEID is 255 and would normally be refused
        // as a part number.
        if (index == SB_SIMPLEID) {
            s->simpleText = text;
            s->simpleType = type;
            return TRUE;
        }
        if (index >= s->parts.size()) return FALSE;
        s->texts[index] = text;
        s->types[index] = type;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
        size_t index = wp & 0xFF;
        bool simple = index == SB_SIMPLEID;
        if (!simple && index >= s->parts.size()) return 0;
        const std::u16string& text = simple ? s->simpleText : s->texts[index];
        UINT type = simple ? s->simpleType : s->types[index];
        if (msg == SB_GETTEXTW && lp) {
            // The terminating zero is copied too, so the caller's buffer needs room for one
            // character more than SB_GETTEXTLENGTHW reports.
            std::memcpy(reinterpret_cast<LPWSTR>(lp), text.c_str(), (text.size() + 1) * sizeof(char16_t));
        }
        // Length in the low word, type in the high word: 5 characters of type 0x100 give
        // 0x01000005.
        return MAKELONG(text.size(), type);
    }
    case SB_SIMPLE:
        s->simple = wp != 0;
        return 0;
    case SB_ISSIMPLE:
        return s->simple;
    case SB_SETMINHEIGHT:
        return 0;
    case SB_GETRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r || wp >= s->parts.size()) return FALSE;
        RECT client;
        GetClientRect(h, &client);
        // A part begins where the one before it ends. With edges {100, 250, -1} in a client area
        // 400 wide, part 1 spans 100 to 250 and part 2 spans 250 to 400.
        LONG left = wp == 0 ? 0 : s->parts[wp - 1];
        LONG right = s->parts[wp] < 0 ? client.right : s->parts[wp];
        *r = RECT{left, 0, right, client.bottom};
        return TRUE;
    }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace ui::detail
