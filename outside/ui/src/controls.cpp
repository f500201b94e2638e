// The built-in controls. Each keeps its state in its window and notifies its parent as the Windows
// controls do.
#include <algorithm>
#include <utility>
#include <cstring>

#include "ui/parentasks.h"
#include "ui/commctl.h"
#include "ui/listcallback.h"
#include "ui/listdrag.h"
#include "ui/listsort.h"
#include "ui/richedit.h"
#include "ui/tabstyles.h"
#include "ui/gdi.h"
#include "window_impl.h"
#include "win/text.h"

namespace ui::detail {
namespace {

// Fetches the control's state, making it on first use, so callers get a non-null pointer and no
// control needs a creation step of its own. The type must fit the window: when the stored data is
// absent or of another type, a fresh T with default values takes its place. Callers fetch it again
// after a message or notification that may have replaced it.
template <class T>
T* state(HWND h) {
    auto* d = dynamic_cast<T*>(windowData(h));
    if (!d) {
        d = new T;
        // The window holds the object from here on; nothing in these controls deletes it.
        setWindowData(h, d);
    }
    return d;
}

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
std::u16string textOf(LPARAM lp) { return text16(reinterpret_cast<LPCWSTR>(lp)); }
// A prefix longer than the string fails before substr is compared, and an empty prefix matches
// every string, so a prefix search for empty text hits the first item it looks at.
bool startsNoCase(const std::u16string& s, const std::u16string& prefix) {
    return s.size() >= prefix.size() && win::compareNoCase(std::u16string_view(s).substr(0, prefix.size()), prefix) == 0;
}

// ---------------------------------------------------------------- Button
struct ButtonState : WindowData {
    // One of the BST_ values: 0 unchecked, 1 checked, 2 indeterminate. BM_SETCHECK and buttonClick
    // both keep it within these three, which lets BM_GETSTATE combine it with the flag bits.
    UINT check = 0;
    // Set by a press or BM_SETSTATE and cleared by the release. A release makes a click when it
    // finds this set.
    bool pushed = false;
    // Kept for the caller: BM_SETIMAGE hands the former handle back and nothing here frees either
    // one.
    HANDLE image = nullptr;
};

bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Clears the other automatic radio buttons of the button's group in two walks over the siblings,
// first back to the group's start, then forward to its end. With siblings A (WS_GROUP), B, C and D
// (WS_GROUP), a click on C finds A as the start, clears A and B, and stops at D.
void uncheckGroup(HWND button) {
    // The group runs from the nearest sibling at or before the button with WS_GROUP to the next one.
    HWND first = button;
    for (HWND p = button; p; p = GetWindow(p, GW_HWNDPREV)) {
        // Noted before the style test, so that the sibling carrying WS_GROUP belongs to the group
        // itself. When none carries it, the walk ends at the very first sibling.
        first = p;
        if (styleOf(p) & WS_GROUP) break;
    }
    for (HWND s = first; s; s = GetWindow(s, GW_HWNDNEXT)) {
        // The first sibling is exempt because it normally carries WS_GROUP, which would otherwise
        // end the walk at once.
        if (s != first && (styleOf(s) & WS_GROUP)) break;
        if (s == button) continue;
        char16_t cls[32];
        GetClassNameW(s, cls, 32);
        // The class is compared before the style, since the same low style bits mean something
        // else in other window classes. Plain BS_RADIOBUTTON siblings are left alone, as their
        // check is the parent's to manage.
        if (win::compareNoCase(cls, WC_BUTTON) == 0 && (styleOf(s) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageW(s, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Carries out a completed click, whether it came from the mouse, the space key or BM_CLICK. Types
// without automatic behaviour skip straight to the notification.
void buttonClick(HWND h) {
    DWORD type = styleOf(h) & BS_TYPEMASK;
    auto* st = state<ButtonState>(h);
    // A box in the indeterminate state becomes checked here, since it differs from BST_CHECKED.
    // The three-state type below cycles 0, 1, 2 and back to 0.
    if (type == BS_AUTOCHECKBOX)
        st->check = st->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (type == BS_AUTO3STATE)
        st->check = (st->check + 1) % 3;
    else if (type == BS_AUTORADIOBUTTON) {
        st->check = BST_CHECKED;
        uncheckGroup(h);
    }
    // Sent last, so that a parent asking BM_GETCHECK in its handler reads the new check, and so
    // that nothing here touches the state after the parent's code has run.
    notifyParent(h, BN_CLICKED);
}

}  // namespace

// Handles the messages of all button types, told apart by the low style bits. These are read anew
// for each message, so a BM_SETSTYLE takes effect from the next one on.
LRESULT buttonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD style = styleOf(h);
    DWORD type = style & BS_TYPEMASK;
    switch (msg) {
    case BM_GETCHECK: return state<ButtonState>(h)->check;
    case BM_SETCHECK:
        // Types that show no check ignore the message. Any value above 2 counts as checked, so 5
        // is stored as 1.
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX && type != BS_OWNERDRAW)
            state<ButtonState>(h)->check = static_cast<UINT>(wp) > 2 ? BST_CHECKED : static_cast<UINT>(wp);
        return 0;
    case BM_GETSTATE: {
        auto* st = state<ButtonState>(h);
        return st->check | (st->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    }
    case BM_SETSTATE: state<ButtonState>(h)->pushed = wp != 0; return 0;
    case BM_SETSTYLE:
        // Replaces the low 16 bits, which hold the button's own styles, and keeps the high word
        // with the general window styles such as WS_VISIBLE and WS_GROUP.
        SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((style & ~0xFFFFu) | (static_cast<DWORD>(wp) & 0xFFFF)));
        return 0;
    // Plays a press and a release through the ordinary mouse handlers, so the focus, the capture
    // and the click follow the same path as with a real mouse. A group box refuses the press, so
    // its release finds nothing pushed and no click follows.
    case BM_CLICK:
        if (!IsWindowEnabled(h)) return 0;
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(h, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE: {
        auto* st = state<ButtonState>(h);
        HANDLE old = st->image;
        st->image = reinterpret_cast<HANDLE>(lp);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(state<ButtonState>(h)->image);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!IsWindowEnabled(h) || type == BS_GROUPBOX) return 0;
        state<ButtonState>(h)->pushed = true;
        SetCapture(h);
        if (GetFocus() != h) SetFocus(h);
        // The second press of a double click also sets the pushed state above, so the release
        // after it makes a click of its own in addition to this notification.
        if (msg == WM_LBUTTONDBLCLK && ((style & BS_NOTIFY) || isRadio(type) || type == BS_OWNERDRAW))
            notifyParent(h, BN_DOUBLECLICKED);
        return 0;
    case WM_LBUTTONUP: {
        auto* st = state<ButtonState>(h);
        // The flag is saved and cleared before the capture is released and the click is made,
        // because both can run other code that looks at the button. A release without an earlier
        // press ends here without a click.
        bool was = st->pushed;
        st->pushed = false;
        if (GetCapture() == h) ReleaseCapture();
        if (was && IsWindowEnabled(h)) buttonClick(h);
        return 0;
    }
    case WM_KEYDOWN:
        // The space key clicks as soon as it goes down, without passing through the pushed state.
        if (wp == VK_SPACE && IsWindowEnabled(h)) buttonClick(h);
        return 0;
    // Tells the dialog code what kind of button this is, which it uses to move the default button
    // and to step through radio groups. A group box answers as a static, because it takes no
    // input.
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (isRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_SETFOCUS:
        if (style & BS_NOTIFY) notifyParent(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (style & BS_NOTIFY) notifyParent(h, BN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        // An owner-drawn button is painted by its parent through WM_DRAWITEM, with the pushed,
        // disabled and focused states turned into flags. The other types send nothing from here.
        if (type == BS_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(h)), 0, ODA_DRAWENTIRE, 0, h, nullptr, {}, 0};
            GetClientRect(h, &dis.rcItem);
            auto* st = state<ButtonState>(h);
            if (st->pushed) dis.itemState |= ODS_SELECTED;
            if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
            if (GetFocus() == h) dis.itemState |= ODS_FOCUS;
            dis.hDC = GetDC(h);
            SendMessageW(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            ReleaseDC(h, dis.hDC);
        }
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- Edit
namespace {
// Positions count UTF-16 units from the start of the text, and selEnd is exclusive. Equal values
// mean a bare caret. The text itself lives in the window, so the offsets may lie beyond its end
// after it is changed elsewhere, and users of them cut them to its size.
struct EditState : WindowData {
    DWORD selStart = 0, selEnd = 0;
    // The most units the text may hold; EM_LIMITTEXT changes it. Typing, pasting and WM_SETTEXT
    // are cut to it.
    DWORD limit = 30000;
    bool modified = false;
    char16_t password = u'*';
    int firstLine = 0;  // multi-line: the line shown at the top
};

// Gives the window's own string by reference, so a change through it is immediate and silent.
// Notifying the parent and mending the selection are left to the caller. The handle must be a live
// window, as the result of find is used unchecked.
std::u16string& editText(HWND h) { return find(h)->text; }

// Reports a change made by the user or by EM_REPLACESEL. WM_SETTEXT sends the same two
// notifications itself, because it must leave the modified flag clear.
void editChanged(HWND h) {
    state<EditState>(h)->modified = true;
    notifyParent(h, EN_UPDATE);
    notifyParent(h, EN_CHANGE);
}

// The one path by which typing, deleting, pasting and EM_REPLACESEL change the text: the selection
// is replaced and the caret ends after the insertion. With limit 10, eight units of text and 2 to
// 4 selected, six units stay and four fit, so a paste of six is cut to four and EN_MAXTEXT is
// sent.
void editReplace(HWND h, const std::u16string& with, bool notify) {
    auto* st = state<EditState>(h);
    std::u16string& t = editText(h);
    // Both ends are ordered and cut to the text's size, since replace throws when its start lies
    // past the end.
    DWORD a = std::min<DWORD>(std::min(st->selStart, st->selEnd), static_cast<DWORD>(t.size()));
    DWORD b = std::min<DWORD>(std::max(st->selStart, st->selEnd), static_cast<DWORD>(t.size()));
    std::u16string insert = with;
    // The comparison comes before the subtraction because the values are unsigned: a text already
    // longer than a lowered limit would otherwise wrap round to an enormous room instead of 0.
    size_t room = st->limit > t.size() - (b - a) ? st->limit - (t.size() - (b - a)) : 0;
    if (insert.size() > room) {
        insert.resize(room);
        notifyParent(h, EN_MAXTEXT);
        // When nothing at all fits, the selected text is kept rather than deleted for an empty
        // insertion. A plain deletion does not come here, since an empty string never exceeds the
        // room, so text over the limit can still be shortened.
        if (insert.empty() && !with.empty()) {
            MessageBeep(0xFFFFFFFF);
            return;
        }
    }
    t.replace(a, b - a, insert);
    st->selStart = st->selEnd = a + static_cast<DWORD>(insert.size());
    if (notify) editChanged(h);
}

// Counts line feeds, so a text of "a", CR LF, "b" has two lines and an empty text has one. Lines
// wrapped for display do not count.
int editLineCount(HWND h) { return 1 + static_cast<int>(std::count(editText(h).begin(), editText(h).end(), u'\n')); }

// Whole lines of the control's font inside its border (at least one).
int editVisibleLines(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    // An edit that was given no font is measured with the default one. The previous font is
    // selected back before the DC is released, as GDI requires.
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW m{};
    GetTextMetricsW(dc, &m);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // Two pixels above and two below are taken off for the border. A client height of 104 with
    // 16-pixel lines gives 100 / 16, that is 6 whole lines.
    const int height = static_cast<int>(r.bottom - r.top) - 4;
    return m.tmHeight > 0 ? std::max(1, height / static_cast<int>(m.tmHeight)) : 1;
}

// Moves the first visible line by `lines` (negative: up), downwards no further than the last full page;
// the lines actually moved.
int editScrollBy(HWND h, int lines) {
    auto* st = state<EditState>(h);
    const int last = std::max(0, editLineCount(h) - editVisibleLines(h));
    // With 20 lines and 6 visible the last top line is 14, so a page down from 12 moves by 2. The
    // outer max matters when the text has shrunk and the top already lies past that limit: a
    // scroll downwards then stays put instead of jumping up.
    const int target = lines > 0 ? std::max(st->firstLine, std::min(st->firstLine + lines, last))
                                 : std::max(0, st->firstLine + lines);
    const int moved = target - st->firstLine;
    st->firstLine = target;
    if (moved) InvalidateRect(h, nullptr, TRUE);
    return moved;
}
}  // namespace

// Turns keys, characters and EM_ messages into changes of the state and text above. The style is
// read once per message, so EM_SETREADONLY affects the messages after it.
LRESULT editProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD style = styleOf(h);
    switch (msg) {
    // Replaces everything and starts afresh: caret at the front, unmodified, scrolled to the top.
    // Text over the limit is cut without EN_MAXTEXT. The state is complete before the parent is
    // told, since its handler may read the text or the selection.
    case WM_SETTEXT: {
        std::u16string t = textOf(lp);
        auto* st = state<EditState>(h);
        if (t.size() > st->limit) t.resize(st->limit);
        editText(h) = t;
        st->selStart = st->selEnd = 0;
        st->modified = false;
        st->firstLine = 0;
        notifyParent(h, EN_UPDATE);
        notifyParent(h, EN_CHANGE);
        return TRUE;
    }
    case WM_CHAR: {
        if (style & ES_READONLY) {
            MessageBeep(0xFFFFFFFF);
            return 0;
        }
        char16_t c = static_cast<char16_t>(wp);
        auto* st = state<EditState>(h);
        // Ctrl with a letter arrives as that letter's place in the alphabet, hence 1 for A, 3 for
        // C, 22 for V and 24 for X.
        if (c == 1) {  // Ctrl+A
            st->selStart = 0;
            st->selEnd = static_cast<DWORD>(editText(h).size());
            return 0;
        }
        if (c == 3 || c == 24) {  // Ctrl+C, Ctrl+X: the selection to the clipboard (passwords stay)
            DWORD a = std::min(st->selStart, st->selEnd), b = std::max(st->selStart, st->selEnd);
            b = std::min<DWORD>(b, static_cast<DWORD>(editText(h).size()));
            // Catches both an empty selection and one lying wholly beyond the text. A password
            // leaves neither by copying nor by cutting, and a refused cut deletes nothing.
            if (a >= b || (style & ES_PASSWORD)) return 0;
            ui::detail::setClipboardText(h, editText(h).substr(a, b - a));
            if (c == 24) editReplace(h, u"", true);
            return 0;
        }
        if (c == 22) {  // Ctrl+V: the clipboard's text replaces the selection
            std::u16string pasted = ui::detail::clipboardText(h);
            // An empty clipboard is filtered out because replacing with an empty string would
            // delete the selection.
            if (!pasted.empty()) editReplace(h, pasted, true);
            return 0;
        }
        // Backspace with a bare caret first widens the selection by one unit to the left and then
        // deletes it like any other. At the start of the text it returns early, so the parent
        // hears of no change.
        if (c == 8) {
            if (st->selStart == st->selEnd) {
                if (st->selStart == 0) return 0;
                st->selStart -= 1;
            }
            editReplace(h, u"", true);
            return 0;
        }
        // Enter is stored as the two units CR LF, the Windows line break, of which editLineCount
        // counts the second. Without both styles it falls through to the next test and is dropped
        // with the other control characters.
        if (c == u'\r' && (style & ES_MULTILINE) && (style & ES_WANTRETURN)) {
            editReplace(h, u"\r\n", true);
            return 0;
        }
        if (c < 32) return 0;
        if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) {
            MessageBeep(0xFFFFFFFF);
            return 0;
        }
        if (style & ES_UPPERCASE) c = win::toUpper(c);
        if (style & ES_LOWERCASE) c = win::toLower(c);
        editReplace(h, std::u16string(1, c), true);
        return 0;
    }
    case WM_KEYDOWN: {
        auto* st = state<EditState>(h);
        DWORD n = static_cast<DWORD>(editText(h).size());
        switch (wp) {
        case VK_DELETE:
            if (style & ES_READONLY) return 0;
            // Delete with a bare caret selects the unit to its right and removes it. At the end of
            // the text there is none, and nothing is reported.
            if (st->selStart == st->selEnd) {
                if (st->selEnd >= n) return 0;
                st->selEnd += 1;
            }
            editReplace(h, u"", true);
            return 0;
        case VK_HOME: st->selStart = st->selEnd = 0; return 0;
        case VK_END: st->selStart = st->selEnd = n; return 0;
        // The arrows move from the selection's end and collapse it. The test for 0 is needed
        // because the offset is unsigned and would wrap.
        case VK_LEFT: st->selStart = st->selEnd = st->selEnd > 0 ? st->selEnd - 1 : 0; return 0;
        case VK_RIGHT: st->selStart = st->selEnd = std::min(st->selEnd + 1, n); return 0;
        }
        return 0;
    }
    case EM_GETSEL: {
        auto* st = state<EditState>(h);
        if (wp) *reinterpret_cast<DWORD*>(wp) = st->selStart;
        if (lp) *reinterpret_cast<DWORD*>(lp) = st->selEnd;
        // The packed result has 16 bits for each end, so for longer texts the full offsets are
        // those written through the two pointers, either of which may be null.
        return MAKELONG(st->selStart, st->selEnd);
    }
    case EM_SETSEL: {
        auto* st = state<EditState>(h);
        DWORD n = static_cast<DWORD>(editText(h).size());
        // Read as signed values so that -1 can be told apart. In a text of 5, the pair 0 and -1
        // selects 0 to 5, the pair 4 and 1 is ordered to 1 to 4, and a start of 9 becomes 5.
        LONG a = static_cast<LONG>(wp), b = static_cast<LONG>(lp);
        if (a == -1) {
            st->selStart = st->selEnd;  // removes the selection, keeps the caret
            return 0;
        }
        if (b == -1 || b > static_cast<LONG>(n)) b = static_cast<LONG>(n);
        if (a < 0 || a > static_cast<LONG>(n)) a = static_cast<LONG>(n);
        st->selStart = static_cast<DWORD>(std::min(a, b));
        st->selEnd = static_cast<DWORD>(std::max(a, b));
        return 0;
    }
    case EM_REPLACESEL: editReplace(h, textOf(lp), true); return 0;
    // Zero lifts the limit to nearly the largest signed 32-bit number. Text already present is not
    // cut; the new limit acts on the next insertion.
    case EM_LIMITTEXT: state<EditState>(h)->limit = wp ? static_cast<DWORD>(wp) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return state<EditState>(h)->limit;
    case EM_SETPASSWORDCHAR: state<EditState>(h)->password = wp ? static_cast<char16_t>(wp) : u'*'; return 0;
    case EM_GETPASSWORDCHAR: return state<EditState>(h)->password;
    case EM_SETREADONLY:
        SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(wp ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    case EM_GETMODIFY: return state<EditState>(h)->modified;
    case EM_SETMODIFY: state<EditState>(h)->modified = wp != 0; return 0;
    case EM_GETLINECOUNT: return editLineCount(h);
    case EM_SCROLLCARET: return TRUE;
    case EM_SCROLL: {
        if (!(style & ES_MULTILINE)) return FALSE;
        const int page = editVisibleLines(h);
        int lines = 0;
        switch (wp) {
        case SB_LINEUP: lines = -1; break;
        case SB_LINEDOWN: lines = 1; break;
        case SB_PAGEUP: lines = -page; break;
        case SB_PAGEDOWN: lines = page; break;
        default: return FALSE;
        }
        // The line count may be negative, so it goes through SHORT into the low word: one line up
        // gives 0xFFFF there, and the high word says that the message was handled. The count is
        // what really moved, which may be less than asked for.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(static_cast<SHORT>(editScrollBy(h, lines))), TRUE));
    }
    case EM_LINESCROLL:
        if (!(style & ES_MULTILINE)) return FALSE;
        editScrollBy(h, static_cast<int>(static_cast<LONG>(lp)));
        return TRUE;
    case EM_GETFIRSTVISIBLELINE: return (style & ES_MULTILINE) ? state<EditState>(h)->firstLine : 0;
    case WM_GETDLGCODE:
        // A multi-line edit that wants Enter claims all keys, as the dialog would otherwise spend
        // Enter on its default button.
        if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) return DLGC_WANTALLKEYS | DLGC_HASSETSEL;
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS: notifyParent(h, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyParent(h, EN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN:
        if (IsWindowEnabled(h) && GetFocus() != h) SetFocus(h);
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- Static
namespace {
// Holds the one handle that the icon and image messages share. It remains the caller's: setting a
// new one returns the old, and nothing here destroys it.
struct StaticState : WindowData {
    HANDLE image = nullptr;
};
}  // namespace

LRESULT staticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case STM_SETICON:
    case STM_SETIMAGE: {
        auto* st = state<StaticState>(h);
        HANDLE old = st->image;
        // The icon message carries its handle in wp, the image message in lp.
        st->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : lp);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(state<StaticState>(h)->image);
    case WM_LBUTTONUP:
        // Clicks are reported only by a static that has SS_NOTIFY. The notification goes out on
        // the release, with no record of the press.
        if ((styleOf(h) & SS_NOTIFY) && IsWindowEnabled(h)) notifyParent(h, STN_CLICKED);
        return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT:
        // The parent draws an owner-drawn static. No state flags are passed, unlike with a button.
        if ((styleOf(h) & SS_TYPEMASK) == SS_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_STATIC, static_cast<UINT>(GetDlgCtrlID(h)), 0, ODA_DRAWENTIRE, 0, h, nullptr, {}, 0};
            GetClientRect(h, &dis.rcItem);
            dis.hDC = GetDC(h);
            SendMessageW(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            ReleaseDC(h, dis.hDC);
        }
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- Lists shared by combo and list boxes
namespace {
// One line of a combo or list box. The selected flag serves list boxes with multiple selection and
// travels with its item through insertions and deletions; single selections are kept as an index
// in the control's state.
struct Item {
    std::u16string text;
    LPARAM data = 0;
    bool selected = false;
};

// Finds the place by binary search without regard to case and returns the new index. An equal text
// goes after those already there: adding "pear" to "apple", "Pear" gives index 2. The search
// relies on the items being in this order already.
int insertSorted(std::vector<Item>& items, const std::u16string& text) {
    auto it = std::upper_bound(items.begin(), items.end(), text, [](const std::u16string& t, const Item& i) {
        return win::compareNoCase(t, i.text) < 0;
    });
    // The insertion first: it may move the items, and with them begin().
    const auto at = items.insert(it, Item{text});
    return static_cast<int>(at - items.begin());
}

// Looks through all items once, beginning after the given one and wrapping round, so that the
// start item itself comes last. With 5 items and start 3 the order is 4, 0, 1, 2, 3. A result of
// -1 doubles as CB_ERR and LB_ERR.
int findItem(const std::vector<Item>& items, WPARAM start, const std::u16string& text, bool exact) {
    int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    int from = static_cast<int>(static_cast<LONG>(start));
    // A start of -1 or one out of range searches from the first item. The last index gives from
    // equal to n, which the remainder below turns into 0.
    from = (from < 0 || from >= n) ? 0 : from + 1;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        bool hit = exact ? win::compareNoCase(items[i].text, text) == 0 : startsNoCase(items[i].text, text);
        if (hit) return i;
    }
    return -1;
}

// ---------------------------------------------------------------- Combo box
struct ComboState : WindowData {
    std::vector<Item> items;
    // Index of the chosen item or -1. It is used as a subscript without a further check, so each
    // insertion, deletion and reset of the items has to adjust it.
    int sel = -1;
    bool dropped = false;
    // The child edit of an editable combo box. It stays null for CBS_DROPDOWNLIST, and most
    // handlers choose between the two kinds by testing it.
    HWND edit = nullptr;
    bool quiet = false;  // the combo itself sets its edit's text
    int itemHeight = 16;
    int droppedWidth = 0;  // 0: as wide as the combo box
};

void comboSetEdit(HWND h, ComboState* st, const std::u16string& text) {
    if (!st->edit) return;
    // Setting the text makes the edit report EN_CHANGE while the call is still running. The flag
    // makes the WM_COMMAND handler skip that report, which would otherwise tell the parent of
    // typing that never happened.
    st->quiet = true;
    SetWindowTextW(st->edit, text.c_str());
    st->quiet = false;
}

// The edit of an editable combo box lies inside the field's border, left of the drop-down button (a
// simple combo box has none), so that the field and the button show round it.
RECT comboEditPlace(HWND h) {
    RECT rc{};
    GetClientRect(h, &rc);
    const bool simple = (styleOf(h) & 3) == CBS_SIMPLE;
    // The height is cut to the field's, so that a taller client area does not stretch the edit.
    // The max below keeps a very small combo box from giving a rectangle with negative width or
    // height.
    const LONG bottom = std::min<LONG>(rc.bottom, kComboFieldHeight) - 2;
    const LONG right = rc.right - 2 - (simple ? 0 : kComboButtonWidth);
    return RECT{2, 2, std::max<LONG>(2, right), std::max<LONG>(2, bottom)};
}

// Opening and closing amount to a flag and two notifications; asking for the state it already has
// sends nothing.
void comboShow(HWND h, bool drop) {
    auto* st = state<ComboState>(h);
    if (st->dropped == drop) return;
    // CBN_DROPDOWN goes out while the box still counts as closed, giving the parent the chance to
    // fill the list first. CBN_CLOSEUP follows the change.
    if (drop) notifyParent(h, CBN_DROPDOWN);
    st->dropped = drop;
    if (!drop) notifyParent(h, CBN_CLOSEUP);
}
}  // namespace

LRESULT comboProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD style = styleOf(h);
    bool list = (style & 3) == CBS_DROPDOWNLIST;
    auto* st = state<ComboState>(h);
    // The signed test rejects -1 and other negative indexes; the second compares with the number
    // of items at the time of the call.
    auto validIndex = [&](WPARAM i) { return static_cast<LONG>(i) >= 0 && static_cast<size_t>(i) < st->items.size(); };
    switch (msg) {
    case WM_CREATE:
        // Only the kinds that allow typing get a child edit. Its rectangle comes from the same
        // helper that WM_WINDOWPOSCHANGED uses, so creation and later resizing agree.
        if (!list) {
            const RECT at = comboEditPlace(h);
            st->edit = CreateWindowExW(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, at.left, at.top,
                                       at.right - at.left, at.bottom - at.top, h,
                                       reinterpret_cast<HMENU>(static_cast<uintptr_t>(kComboEditId)),
                                       nullptr, nullptr);
        }
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (st->edit) {
            const RECT at = comboEditPlace(h);
            MoveWindow(st->edit, at.left, at.top, at.right - at.left, at.bottom - at.top, FALSE);
        }
        break;
    case WM_SETTEXT:
        // An editable combo box passes the text to its edit and keeps its selection index. A
        // drop-down list has no free text, so it chooses the item that matches the whole text, or
        // fails and changes nothing.
        if (st->edit) {
            comboSetEdit(h, st, textOf(lp));
            return TRUE;
        } else {
            int i = findItem(st->items, static_cast<WPARAM>(-1), textOf(lp), true);
            if (i < 0) return CB_ERR;
            st->sel = i;
            return TRUE;
        }
    case WM_GETTEXT:
        if (st->edit) return SendMessageW(st->edit, WM_GETTEXT, wp, lp);
        return copyText(st->sel >= 0 ? st->items[st->sel].text : u"", reinterpret_cast<LPWSTR>(lp), static_cast<int>(wp));
    case WM_GETTEXTLENGTH:
        if (st->edit) return GetWindowTextLengthW(st->edit);
        return st->sel >= 0 ? static_cast<LRESULT>(st->items[st->sel].text.size()) : 0;
    case CB_ADDSTRING: {
        std::u16string t = textOf(lp);
        if (style & CBS_SORT) {
            int i = insertSorted(st->items, t);
            // An item placed at or before the chosen one pushes it down, so the index follows:
            // with item 2 chosen, an insertion at 1 makes it 3.
            if (st->sel >= i) ++st->sel;
            return i;
        }
        st->items.push_back(Item{t});
        return static_cast<LRESULT>(st->items.size() - 1);
    }
    case CB_INSERTSTRING: {
        // Minus one appends. The item goes exactly where it is asked to, without regard to
        // CBS_SORT.
        LONG i = static_cast<LONG>(wp);
        if (i > static_cast<LONG>(st->items.size())) return CB_ERR;
        if (i < 0) i = static_cast<LONG>(st->items.size());
        st->items.insert(st->items.begin() + i, Item{textOf(lp)});
        if (st->sel >= i) ++st->sel;
        return i;
    }
    case CB_DELETESTRING:
        if (!validIndex(wp)) return CB_ERR;
        st->items.erase(st->items.begin() + static_cast<LONG>(wp));
        // Deleting the chosen item leaves none chosen; deleting one before it shifts the index
        // down by one. The text in the edit is not touched.
        if (st->sel == static_cast<LONG>(wp))
            st->sel = -1;
        else if (st->sel > static_cast<LONG>(wp))
            --st->sel;
        return static_cast<LRESULT>(st->items.size());
    case CB_RESETCONTENT:
        st->items.clear();
        st->sel = -1;
        comboSetEdit(h, st, u"");
        return TRUE;
    case CB_GETCOUNT: return static_cast<LRESULT>(st->items.size());
    case CB_GETCURSEL: return st->sel;
    case CB_SETCURSEL:
        // An index of -1 is the usual way to clear the choice, and as on Windows it is answered
        // with CB_ERR although it worked. Neither outcome sends CBN_SELCHANGE, which is kept for
        // choices made with the keys.
        if (!validIndex(wp)) {
            st->sel = -1;
            comboSetEdit(h, st, u"");
            return CB_ERR;
        }
        st->sel = static_cast<int>(wp);
        comboSetEdit(h, st, st->items[st->sel].text);
        return st->sel;
    case CB_GETLBTEXT:
        if (!validIndex(wp)) return CB_ERR;
        // The caller's buffer is taken to be large enough, as on Windows.
        return copyText(st->items[wp].text, reinterpret_cast<LPWSTR>(lp), static_cast<int>(st->items[wp].text.size()) + 1);
    case CB_GETLBTEXTLEN: return validIndex(wp) ? static_cast<LRESULT>(st->items[wp].text.size()) : CB_ERR;
    case CB_FINDSTRING: return findItem(st->items, wp, textOf(lp), false);
    case CB_FINDSTRINGEXACT: return findItem(st->items, wp, textOf(lp), true);
    case CB_SELECTSTRING: {
        int i = findItem(st->items, wp, textOf(lp), false);
        if (i < 0) return CB_ERR;
        st->sel = i;
        comboSetEdit(h, st, st->items[i].text);
        return i;
    }
    case CB_GETITEMDATA: return validIndex(wp) ? st->items[wp].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!validIndex(wp)) return CB_ERR;
        st->items[wp].data = lp;
        return TRUE;
    case CB_SHOWDROPDOWN: comboShow(h, wp != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return st->dropped;
    case CB_SETDROPPEDWIDTH: {
        if (static_cast<LONG>(wp) < 0) return CB_ERR;
        st->droppedWidth = static_cast<int>(wp);
        RECT r{};
        GetWindowRect(h, &r);
        // The width set is a minimum and the control's own width wins when larger: for a combo box
        // 120 wide, setting 80 answers 120 and setting 200 answers 200.
        return std::max<LRESULT>(st->droppedWidth, r.right - r.left);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT r{};
        GetWindowRect(h, &r);
        return std::max<LRESULT>(st->droppedWidth, r.right - r.left);
    }
    case CB_LIMITTEXT: return st->edit ? SendMessageW(st->edit, EM_LIMITTEXT, wp, 0) : CB_ERR;
    case CB_GETEDITSEL: return st->edit ? SendMessageW(st->edit, EM_GETSEL, wp, lp) : CB_ERR;
    case CB_SETEDITSEL:
        if (!st->edit) return CB_ERR;
        // The two ends arrive as 16-bit halves and must be sign-extended, as EM_SETSEL gives -1 a
        // meaning of its own: 0xFFFF passed on as 65535 would lose it.
        SendMessageW(st->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lp))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lp))));
        return TRUE;
    case CB_GETITEMHEIGHT: return st->itemHeight;
    case CB_SETITEMHEIGHT: st->itemHeight = static_cast<int>(lp); return 0;
    case CB_GETDROPPEDCONTROLRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (r) GetWindowRect(h, r);
        return TRUE;
    }
    case WM_COMMAND:
        // The second half of the test matters for a drop-down list: a command with a null lp, such
        // as one from a menu, would otherwise equal its null edit.
        if (reinterpret_cast<HWND>(lp) == st->edit && st->edit) {
            switch (HIWORD(wp)) {
            case EN_CHANGE:
                if (!st->quiet) {
                    // Typing drops the selection unless the text still names it.
                    std::u16string t = find(st->edit)->text;
                    // The choice is dropped before the parent is told, so CB_GETCURSEL answers
                    // correctly from inside the notification.
                    if (st->sel >= 0 && win::compareOrdinal(st->items[st->sel].text, t) != 0) st->sel = -1;
                    notifyParent(h, CBN_EDITUPDATE);
                    notifyParent(h, CBN_EDITCHANGE);
                }
                break;
            case EN_SETFOCUS: notifyParent(h, CBN_SETFOCUS); break;
            case EN_KILLFOCUS:
                comboShow(h, false);
                notifyParent(h, CBN_KILLFOCUS);
                break;
            }
        }
        return 0;
    case WM_SETFOCUS:
        // The focus is passed on to the edit with its whole text selected. The parent is not told
        // here, because the edit's EN_SETFOCUS comes back through WM_COMMAND and is reported as
        // CBN_SETFOCUS there.
        if (st->edit) {
            SetFocus(st->edit);
            SendMessageW(st->edit, EM_SETSEL, 0, -1);
        } else
            notifyParent(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // An editable combo box also loses the focus when it hands it to its own edit, which must
        // neither close the list nor be reported. For that kind the edit's EN_KILLFOCUS does this
        // work.
        if (!st->edit) {
            comboShow(h, false);
            notifyParent(h, CBN_KILLFOCUS);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(h)) return 0;
        // A focus already held by the child edit counts as the combo box's own and is left alone.
        if (GetFocus() != h && GetFocus() != st->edit) SetFocus(h);
        comboShow(h, !st->dropped);
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_DOWN || wp == VK_UP) {
            int n = static_cast<int>(st->items.size());
            int i = st->sel + (wp == VK_DOWN ? 1 : -1);
            // The choice stops at both ends. With none chosen, Down gives item 0 and Up gives -2,
            // which the test rejects. The index and the edit are updated before CBN_SELCHANGE, so
            // that the parent reads the new choice.
            if (n > 0 && i >= 0 && i < n) {
                st->sel = i;
                comboSetEdit(h, st, st->items[i].text);
                notifyParent(h, CBN_SELCHANGE);
            }
        }
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- List box
namespace {
struct ListBoxState : WindowData {
    std::vector<Item> items;
    int cur = -1;  // the selection of a single-selection list; the caret of a multiple one
    // Index of the item shown on the first line. Painting and the translation of mouse positions
    // both count rows from it.
    int top = 0;
    std::vector<int> tabStops;  // LB_SETTABSTOPS, in dialog units
    // Used as a divisor when a mouse position is turned into a row, so it must stay above 0;
    // LB_SETITEMHEIGHT accepts 1 to 255.
    int itemHeight = 16;
};
bool multi(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
}  // namespace

LRESULT listBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD style = styleOf(h);
    auto* st = state<ListBoxState>(h);
    auto valid = [&](WPARAM i) { return static_cast<LONG>(i) >= 0 && static_cast<size_t>(i) < st->items.size(); };
    switch (msg) {
    case LB_ADDSTRING: {
        std::u16string t = textOf(lp);
        int i;
        if (style & LBS_SORT)
            i = insertSorted(st->items, t);
        else {
            st->items.push_back(Item{t});
            i = static_cast<int>(st->items.size() - 1);
        }
        // An item inserted before the end moves the caret's item down. An appended one, the last
        // index, cannot have come before it.
        if (st->cur >= i && i != static_cast<int>(st->items.size() - 1)) ++st->cur;
        return i;
    }
    case LB_INSERTSTRING: {
        LONG i = static_cast<LONG>(wp);
        if (i > static_cast<LONG>(st->items.size())) return LB_ERR;
        if (i < 0) i = static_cast<LONG>(st->items.size());
        st->items.insert(st->items.begin() + i, Item{textOf(lp)});
        if (st->cur >= i) ++st->cur;
        return i;
    }
    case LB_DELETESTRING:
        if (!valid(wp)) return LB_ERR;
        st->items.erase(st->items.begin() + static_cast<LONG>(wp));
        if (st->cur == static_cast<LONG>(wp))
            st->cur = -1;
        else if (st->cur > static_cast<LONG>(wp))
            --st->cur;
        return static_cast<LRESULT>(st->items.size());
    case LB_RESETCONTENT: st->items.clear(); st->cur = -1; return 0;
    case LB_GETCOUNT: return static_cast<LRESULT>(st->items.size());
    case LB_GETTEXT:
        if (!valid(wp)) return LB_ERR;
        return copyText(st->items[wp].text, reinterpret_cast<LPWSTR>(lp), static_cast<int>(st->items[wp].text.size()) + 1);
    case LB_GETTEXTLEN: return valid(wp) ? static_cast<LRESULT>(st->items[wp].text.size()) : LB_ERR;
    case LB_GETCURSEL:
        if (multi(style)) return st->cur;  // the caret, as on Windows
        return st->cur;
    case LB_SETCURSEL:
        if (multi(style)) return LB_ERR;
        if (!valid(wp)) {
            st->cur = -1;
            return static_cast<LONG>(wp) == -1 ? 0 : LB_ERR;
        }
        st->cur = static_cast<int>(wp);
        return st->cur;
    case LB_SETSEL:
        if (!multi(style)) return LB_ERR;
        // An lp of -1 means every item and leaves the caret where it was; a single item also takes
        // the caret.
        if (static_cast<LONG>(lp) == -1) {
            for (auto& i : st->items) i.selected = wp != 0;
            return 0;
        }
        if (!valid(static_cast<WPARAM>(lp))) return LB_ERR;
        st->items[lp].selected = wp != 0;
        st->cur = static_cast<int>(lp);
        return 0;
    case LB_GETSEL:
        if (!valid(wp)) return LB_ERR;
        return multi(style) ? st->items[wp].selected : static_cast<LONG>(wp) == st->cur;
    case LB_GETSELCOUNT:
        if (!multi(style)) return LB_ERR;
        return std::count_if(st->items.begin(), st->items.end(), [](const Item& i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!multi(style)) return LB_ERR;
        int* out = reinterpret_cast<int*>(lp);
        if (!out) return LB_ERR;
        int n = 0;
        // Writes at most wp indexes in ascending order. With items 1, 3 and 4 selected and room
        // for two, the buffer gets 1 and 3 and the answer is 2.
        for (size_t i = 0; i < st->items.size() && n < static_cast<int>(wp); ++i)
            if (st->items[i].selected) out[n++] = static_cast<int>(i);
        return n;
    }
    case LB_FINDSTRING: return findItem(st->items, wp, textOf(lp), false);
    case LB_FINDSTRINGEXACT: return findItem(st->items, wp, textOf(lp), true);
    case LB_SELECTSTRING: {
        if (multi(style)) return LB_ERR;
        int i = findItem(st->items, wp, textOf(lp), false);
        if (i >= 0) st->cur = i;
        return i < 0 ? LB_ERR : i;
    }
    case LB_GETITEMDATA: return valid(wp) ? st->items[wp].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(wp)) return LB_ERR;
        st->items[wp].data = lp;
        return 0;
    case LB_GETTOPINDEX: return st->top;
    case LB_SETTOPINDEX:
        // Index 0 is allowed on an empty list, so that a caller can reset the top without first
        // counting the items.
        if (!valid(wp) && !(wp == 0 && st->items.empty())) return LB_ERR;
        st->top = static_cast<int>(wp);
        return 0;
    case LB_GETITEMHEIGHT: return st->itemHeight;
    case LB_SETITEMHEIGHT:
        if (lp <= 0 || lp > 255) return LB_ERR;
        st->itemHeight = static_cast<int>(lp);
        return 0;
    case LB_SETTABSTOPS: {
        if (!(style & LBS_USETABSTOPS)) return FALSE;
        const int* stops = reinterpret_cast<const int*>(lp);
        if (wp && !stops) return FALSE;
        // A count of 0 clears the stops, and then the pointer may be null.
        st->tabStops.assign(stops, stops + (wp ? wp : 0));
        return TRUE;
    }
    case 0x01A9: {  // LB_ITEMFROMPOINT: lines of the item height from the top line
        RECT client{};
        GetClientRect(h, &client);
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        if (st->items.empty()) return MAKELONG(0, 1);
        // With top item 2, rows of 16 and y 40 the result is 2 + 2, item 4. A negative y is
        // handled apart, because integer division would round -5 / 16 to 0 and hit the top item.
        int i = st->top + (y < 0 ? -1 : y / st->itemHeight);
        bool outside = x < client.left || x >= client.right || y < client.top || y >= client.bottom;
        const int last = static_cast<int>(st->items.size()) - 1;
        // The answer names the nearest item even for a point beyond the items, with the high word
        // set to 1 to say that the point was outside.
        if (i > last) i = last, outside = true;
        if (i < 0) i = 0, outside = true;
        return MAKELONG(i, outside ? 1 : 0);
    }
    case WM_PAINT:
        // An owner-drawn list of fixed item height asks its parent to draw each visible row.
        if (style & LBS_OWNERDRAWFIXED) {
            RECT client{};
            GetClientRect(h, &client);
            HDC dc = GetDC(h);
            for (int i = std::max(0, st->top); i < static_cast<int>(st->items.size()); ++i) {
                const int y = (i - st->top) * st->itemHeight;
                // Rows are drawn until one would start below the client area; a row partly visible
                // at the bottom is still drawn.
                if (y >= client.bottom) break;
                DRAWITEMSTRUCT dis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(i),
                                   ODA_DRAWENTIRE, 0, h, dc, RECT{0, y, client.right, y + st->itemHeight},
                                   static_cast<ULONG_PTR>(st->items[i].data)};
                // In a multiple-selection list the highlight comes from each item's flag, in a
                // single one from the caret index. The focus mark follows the caret in both.
                if (multi(style) ? st->items[i].selected : i == st->cur) dis.itemState |= ODS_SELECTED;
                if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
                if (i == st->cur && GetFocus() == h) dis.itemState |= ODS_FOCUS;
                SendMessageW(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            }
            ReleaseDC(h, dc);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (style & LBS_NOTIFY) notifyParent(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (style & LBS_NOTIFY) notifyParent(h, LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(h)) return 0;
        if (GetFocus() != h) SetFocus(h);
        int i = st->top + GET_Y_LPARAM(lp) / st->itemHeight;
        if (i < 0 || i >= static_cast<int>(st->items.size())) return 0;
        // With multiple selection a press toggles the item. The caret moves to it in either kind,
        // which in a single-selection list is the selection.
        if (multi(style))
            st->items[i].selected = !st->items[i].selected;
        st->cur = i;
        if (style & LBS_NOTIFY) notifyParent(h, msg == WM_LBUTTONDOWN ? LBN_SELCHANGE : LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN: {
        if (!IsWindowEnabled(h)) return 0;
        int target = -1;
        // The parent may take over the key: -2 says that it did everything itself, an index of 0
        // or more names the item to choose, and other answers such as -1 leave the default
        // handling.
        if (style & LBS_WANTKEYBOARDINPUT) {
            const LRESULT answer = SendMessageW(GetParent(h), WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(wp), static_cast<WORD>(st->cur)),
                                                reinterpret_cast<LPARAM>(h));
            // The parent's handler has just run and may have changed the list, so the state and
            // the number of items are read after it.
            st = state<ListBoxState>(h);
            if (!st || answer == -2) return 0;
            if (answer >= 0) target = static_cast<int>(answer);
        }
        const int n = static_cast<int>(st->items.size());
        // With no caret both arrows lead to item 0, since -1 + 1 is 0 and -2 is clamped up to it.
        // At either end the target equals the caret and the next test sends no notification.
        if (target < 0 && (wp == VK_UP || wp == VK_DOWN) && n > 0)
            target = std::clamp(st->cur + (wp == VK_DOWN ? 1 : -1), 0, n - 1);
        if (target < 0 || target >= n || multi(style) || target == st->cur) return 0;
        st->cur = target;
        if (target < st->top) st->top = target;
        if (style & LBS_NOTIFY) notifyParent(h, LBN_SELCHANGE);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- List view (report)
namespace {
struct Column {
    std::u16string text;
    int width = 50;
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
    LPARAM headerParam = 0;  // the header item's application data (HDI_LPARAM)
};
// One item with everything that moves with it when rows are sorted, inserted or deleted. The texts
// vector may be shorter than the number of columns.
struct Row {
    std::vector<std::u16string> texts;  // by sub-item
    UINT state = 0;
    LPARAM param = 0;
    int image = 0;
    bool textCallback = false;   // every sub-item's text is asked of the parent
    // Bit n stands for sub-item n. The item's own label has the separate flag above, which covers
    // the whole row.
    uint64_t subCallbacks = 0;   // sub-items 1 to 63 whose text is asked of the parent
    bool imageCallback = false;
    // Entry 0 belongs to sub-item 1, since the item's own image is kept in the field above.
    std::vector<int> subImages;  // the images of sub-items 1 on (LVS_EX_SUBITEMIMAGES), -1 none
    // Gives a reference to the text and lengthens the vector when needed, so even reading an unset
    // sub-item adds empty entries. The reference dies when the vector grows again, and the index
    // must not be negative.
    std::u16string& text(int sub) {
        if (sub >= static_cast<int>(texts.size())) texts.resize(sub + 1);
        return texts[sub];
    }
};
struct ListViewState : WindowData {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD exStyle = 0;
    int selectionMark = -1;
    HWND editor = nullptr;  // the label editor while an item's label is edited
    // Goes together with the editor handle: beginLabelEdit sets both, and both are cleared before
    // the editor is destroyed.
    int editing = -1;
    int clickToEdit = -1;   // a press on the label of the item that was already chosen
    int rowHeight = kListRowHeight;  // an owner-drawn report list's rows: as its parent measured them
    int dragFrom = -1;      // the item the left button was pressed on, until the drag begins or the release
    POINT dragPoint{};
    // The lists belong to the caller. LVM_SETIMAGELIST returns the former one and nothing here
    // destroys them.
    HIMAGELIST images[3] = {};  // LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE
    HWND header = nullptr;      // made at the first LVM_GETHEADER
    // Read through scrollOffset, which first brings it back into range; the bare field may be
    // stale after columns were narrowed or the window widened.
    int scrollX = 0;            // pixels the report columns are scrolled to the left
};

// A callback item's text or image, asked of the parent into the reader's buffer (cut to its size).
LRESULT askDispInfo(HWND h, int item, const Row& r, LVITEMW* out, UINT mask) {
    NMLVDISPINFOW nm{};
    nm.hdr.code = LVN_GETDISPINFOW;
    nm.item.mask = mask;
    nm.item.iItem = item;
    nm.item.iSubItem = out->iSubItem;
    nm.item.lParam = r.param;
    nm.item.pszText = (mask & LVIF_TEXT) ? out->pszText : nullptr;
    nm.item.cchTextMax = (mask & LVIF_TEXT) ? out->cchTextMax : 0;
    nm.item.iImage = r.image;
    // The buffer is emptied first, so that a parent that does not answer gives an empty text
    // instead of whatever the caller had there.
    if ((mask & LVIF_TEXT) && out->pszText && out->cchTextMax > 0) out->pszText[0] = 0;
    notifyParentNm(h, &nm.hdr);
    if (mask & LVIF_IMAGE) out->iImage = nm.item.iImage;
    if (!(mask & LVIF_TEXT) || !out->pszText || out->cchTextMax <= 0) return 0;
    // The parent may answer with a text of its own instead of filling the buffer.
    if (nm.item.pszText && nm.item.pszText != out->pszText && nm.item.pszText != LPSTR_TEXTCALLBACKW)
        return copyText(nm.item.pszText, out->pszText, out->cchTextMax);
    // A parent that filled the buffer to the brim may have left out the terminator, and the length
    // is counted up to it.
    out->pszText[out->cchTextMax - 1] = 0;
    return static_cast<LRESULT>(std::char_traits<char16_t>::length(out->pszText));
}

// A sub-item's text, or the marker that asks the parent for it.
void setSubItemText(Row& r, int sub, const char16_t* text) {
    // Sub-items from 64 on have no bit. Shifting a 64-bit value by 64 or more is undefined, so
    // they get an empty mask.
    const uint64_t bit = sub < 64 ? uint64_t(1) << sub : 0;
    // The marker is a special pointer value and not a string, so it has to be recognised before
    // anything reads through it.
    if (text == LPSTR_TEXTCALLBACKW) {
        r.subCallbacks |= bit;
        return;
    }
    r.subCallbacks &= ~bit;
    r.text(sub) = text16(text);
}

bool subItemAsked(const Row& r, int sub) { return sub > 0 && sub < 64 && (r.subCallbacks >> sub & 1); }

// A sub-item asked of the parent; a parent that answers by setting the row's texts gives the text set.
LRESULT askSubItemText(HWND h, ListViewState* st, int item, LVITEMW* out) {
    // The row is copied because the parent's handler may insert or delete rows, which would leave
    // a reference into the vector dangling.
    const Row copy = st->rows[item];
    const LRESULT n = askDispInfo(h, item, copy, out, LVIF_TEXT);
    // The parent's answer in the buffer stands when the row is gone or still asks for its text.
    // Otherwise the parent stored a text while answering, and that one is handed out.
    if (item >= static_cast<int>(st->rows.size()) || subItemAsked(st->rows[item], out->iSubItem) || !out->pszText) return n;
    return copyText(st->rows[item].text(out->iSubItem), out->pszText, out->cchTextMax);
}

// The width of the small images that stand before the first column's label (0 without a small list).
int smallImageWidth(const ListViewState* st) {
    int cx = 0, cy = 0;
    return st->images[LVSIL_SMALL] && ImageList_GetIconSize(st->images[LVSIL_SMALL], &cx, &cy) ? cx : 0;
}

// An owner-drawn report list asks its parent for the height of its rows (WM_MEASUREITEM, ODT_LISTVIEW)
// when it is made and when told its position changed; an answer of 0 keeps the height it has.
void measureRows(HWND h) {
    if (!(styleOf(h) & LVS_OWNERDRAWFIXED) || (styleOf(h) & LVS_TYPEMASK) != LVS_REPORT) return;
    auto id = static_cast<UINT>(GetDlgCtrlID(h));
    // The present height goes along in the structure, so a parent that ignores the message leaves
    // it unchanged. Heights of 0 or of 0x8000 and above are not taken over.
    MEASUREITEMSTRUCT mis{ODT_LISTVIEW, id, 0, 0, static_cast<UINT>(state<ListViewState>(h)->rowHeight), 0};
    SendMessageW(GetParent(h), WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&mis));
    if (mis.itemHeight > 0 && mis.itemHeight < 0x8000u)
        state<ListViewState>(h)->rowHeight = static_cast<int>(mis.itemHeight);
}

constexpr int kLabelEditorId = 1;

// Ends the label edit: the parent gets the text (none when cancelled) and keeps it by answering TRUE.
void endLabelEdit(HWND list, bool commit) {
    auto* st = state<ListViewState>(list);
    // Both fields are cleared before anything else happens. Destroying the editor or moving the
    // focus makes it lose the focus, and its handler would end the edit a second time if it still
    // found itself registered here.
    HWND editor = std::exchange(st->editor, nullptr);
    int item = std::exchange(st->editing, -1);
    if (!editor) return;
    std::u16string text;
    int length = GetWindowTextLengthW(editor);
    // One unit more than the text for the terminator that GetWindowTextW writes, cut off again
    // afterwards.
    text.resize(static_cast<size_t>(length) + 1);
    GetWindowTextW(editor, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    bool hadFocus = GetFocus() == editor;
    if (item >= 0 && item < static_cast<int>(st->rows.size())) {
        NMLVDISPINFOW nm{};
        nm.hdr.code = LVN_ENDLABELEDITW;
        nm.item.mask = LVIF_TEXT | LVIF_PARAM;
        nm.item.iItem = item;
        nm.item.pszText = commit ? text.data() : nullptr;
        nm.item.cchTextMax = static_cast<int>(text.size()) + 1;
        nm.item.lParam = st->rows[static_cast<size_t>(item)].param;
        LRESULT keep = notifyParentNm(list, &nm.hdr);
        // The parent may destroy the list in its handler, so the window is checked before its
        // state is fetched again, and the row index is checked against the rows that are left.
        if (!IsWindow(list)) return;
        st = state<ListViewState>(list);
        if (commit && keep && item < static_cast<int>(st->rows.size())) st->rows[static_cast<size_t>(item)].text(0) = text;
    }
    if (IsWindow(editor)) DestroyWindow(editor);
    // The focus returns to the list only when the editor had it. If the edit ended because the
    // user went to another control, taking the focus back would undo that.
    if (hadFocus && IsWindow(list)) SetFocus(list);
    InvalidateRect(list, nullptr, TRUE);
}

// The label editor: an edit that keeps Enter and Esc for itself and ends the edit on them and on the loss
// of the focus.
LRESULT labelEditorProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE: return editProc(h, msg, wp, lp) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wp == VK_RETURN || wp == VK_ESCAPE) {
            // Enter keeps the text and Esc discards it. The call destroys this very window, so
            // nothing may use h afterwards.
            endLabelEdit(GetParent(h), wp == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wp == VK_RETURN || wp == VK_ESCAPE) return 0;
        break;
    case WM_KILLFOCUS: {
        // The ordinary handling comes first, while the window still exists. The edit then ends as
        // accepted, but only if this editor is still the registered one, which it is not when
        // endLabelEdit itself caused the loss of focus.
        LRESULT r = editProc(h, msg, wp, lp);
        HWND list = GetParent(h);
        if (list && state<ListViewState>(list)->editor == h) endLabelEdit(list, true);
        return r;
    }
    }
    return editProc(h, msg, wp, lp);
}

// Begins editing the label of the item; the editor, or null when the parent refused or the item is none.
HWND beginLabelEdit(HWND list, int item) {
    auto* st = state<ListViewState>(list);
    // An edit already under way is accepted first. That runs the parent's code, hence the state is
    // fetched again and the item is checked only afterwards.
    if (st->editor) endLabelEdit(list, true);
    st = state<ListViewState>(list);
    if (item < 0 || item >= static_cast<int>(st->rows.size())) return nullptr;
    if (GetFocus() != list) SetFocus(list);
    NMLVDISPINFOW nm{};
    nm.hdr.code = LVN_BEGINLABELEDITW;
    nm.item.mask = LVIF_TEXT | LVIF_PARAM;
    nm.item.iItem = item;
    std::u16string text = st->rows[static_cast<size_t>(item)].text(0);
    nm.item.pszText = text.data();
    nm.item.cchTextMax = static_cast<int>(text.size()) + 1;
    nm.item.lParam = st->rows[static_cast<size_t>(item)].param;
    // The editor exists while the parent is asked, so that it can take it over; afterwards the list puts the
    // label into it and moves it over the label.
    HWND editor = CreateWindowExW(0, WC_EDIT, u"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, list,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(kLabelEditorId)), nullptr, nullptr);
    if (!editor) return nullptr;
    // Puts labelEditorProc in front of editProc, to which it passes on whatever it does not handle
    // itself.
    SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&labelEditorProc));
    SendMessageW(editor, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), FALSE);
    // Registered before the parent is asked, so that LVM_GETEDITCONTROL answers with the editor
    // inside LVN_BEGINLABELEDIT, and so that a cancel from there can be noticed below.
    st->editor = editor;
    st->editing = item;
    const bool refused = notifyParentNm(list, &nm.hdr) != 0;
    if (!IsWindow(list)) return nullptr;
    st = state<ListViewState>(list);
    // The edit is off when the parent refused, when it ended or replaced this edit during the
    // call, or when the item has gone. The fields are cleared only if they still name this editor,
    // so as not to forget a newer one.
    if (refused || st->editor != editor || item >= static_cast<int>(st->rows.size())) {
        if (st->editor == editor) {
            st->editor = nullptr;
            st->editing = -1;
        }
        if (IsWindow(editor)) DestroyWindow(editor);
        return nullptr;
    }
    // LVM_GETITEMRECT takes the wanted part in the left field and overwrites it with the result.
    RECT r{LVIR_LABEL, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    SetWindowTextW(editor, text.c_str());
    // The editor covers the label, but is at least 40 pixels wide so that a narrow column leaves
    // room to type.
    SetWindowPos(editor, nullptr, r.left, r.top, std::max<LONG>(r.right - r.left, 40), r.bottom - r.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    SetFocus(editor);
    SendMessageW(editor, EM_SETSEL, 0, -1);
    return editor;
}

int totalWidth(ListViewState* st) {
    int w = 0;
    for (auto& c : st->columns) w += c.width;
    return w;
}

// The sideways offset kept within 0 and the columns' width less the client's (columns may have shrunk).
int scrollOffset(HWND h, ListViewState* st) {
    RECT rc{};
    GetClientRect(h, &rc);
    // With columns of 300 in a client of 200 the offset lies within 0 to 100, so a stored 150
    // becomes 100. Columns narrower than the client give 0. The result is written back, so later
    // reads of the field agree.
    st->scrollX = std::clamp(st->scrollX, 0, std::max(0, totalWidth(st) - static_cast<int>(rc.right - rc.left)));
    return st->scrollX;
}

// Changes an item's state with LVN_ITEMCHANGING/LVN_ITEMCHANGED; false when the parent refused.
bool setRowState(HWND h, ListViewState* st, int i, UINT value, UINT mask) {
    UINT old = st->rows[i].state;
    // Bits outside the mask keep their value: with old state 1, value 2 and mask 2 the new state
    // is 3. An unchanged state returns at once, without notifying.
    UINT now = (old & ~mask) | (value & mask);
    if (now == old) return true;
    NMLISTVIEW nm{{}, i, 0, now, old, LVIF_STATE, {}, st->rows[i].param};
    nm.hdr.code = LVN_ITEMCHANGING;
    if (notifyParentNm(h, &nm.hdr)) return false;
    // The parent has run by now, so the window and the index are checked again before the row is
    // written. The change is in place when LVN_ITEMCHANGED goes out.
    if (!IsWindow(h) || i >= static_cast<int>(st->rows.size())) return false;
    st->rows[i].state = now;
    nm.hdr.code = LVN_ITEMCHANGED;
    notifyParentNm(h, &nm.hdr);
    return true;
}

// Sets an item's state while keeping the list's rules: one selected item under LVS_SINGLESEL and
// one focused item in any list. The other rows give the state up first, each with its own
// notifications, and then the item receives it.
void setState(HWND h, ListViewState* st, int i, UINT value, UINT mask) {
    DWORD style = styleOf(h);
    if ((style & LVS_SINGLESEL) && (mask & LVIS_SELECTED) && (value & LVIS_SELECTED)) {
        // The size is read on every round, because each change notifies the parent, which may
        // remove rows.
        for (int k = 0; k < static_cast<int>(st->rows.size()); ++k)
            if (k != i && (st->rows[k].state & LVIS_SELECTED)) setRowState(h, st, k, 0, LVIS_SELECTED);
    }
    if ((mask & LVIS_FOCUSED) && (value & LVIS_FOCUSED)) {
        for (int k = 0; k < static_cast<int>(st->rows.size()); ++k)
            if (k != i && (st->rows[k].state & LVIS_FOCUSED)) setRowState(h, st, k, 0, LVIS_FOCUSED);
    }
    setRowState(h, st, i, value, mask);
}

// Icon mode with a normal image list: the items' cells (see the list's painting).
bool iconLayout(HWND h, const ListViewState* st) {
    return (styleOf(h) & (LVS_TYPEMASK | LVS_OWNERDRAWFIXED)) == LVS_ICON && st->images[LVSIL_NORMAL];
}
int iconsPerRow(HWND h) {
    RECT client{};
    GetClientRect(h, &client);
    // At least one, since iconCell divides by it even when the window is narrower than a cell.
    return std::max<int>(1, (client.right - client.left) / kListIconCellWidth);
}
RECT iconCell(HWND h, int i) {
    const int perRow = iconsPerRow(h);
    // Cells fill rows from left to right: with three in a row, item 4 stands in the second column
    // of the second row.
    const int left = (i % perRow) * kListIconCellWidth, top = (i / perRow) * kListIconCellHeight;
    return RECT{left, top, left + kListIconCellWidth, top + kListIconCellHeight};
}

// Finds the item under info->pt and fills in the rest of the structure, which starts as a miss.
// The result is the same index as info->iItem, or -1.
int hitTest(HWND h, ListViewState* st, LVHITTESTINFO* info) {
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = LVHT_NOWHERE;
    if (iconLayout(h, st)) {
        // Right of the last whole cell lies a strip without items. Without this test the division
        // would count a point there as the first item of the next row.
        if (info->pt.x < 0 || info->pt.y < 0 || info->pt.x >= iconsPerRow(h) * kListIconCellWidth) return -1;
        const int i = (info->pt.y / kListIconCellHeight) * iconsPerRow(h) + info->pt.x / kListIconCellWidth;
        if (i >= static_cast<int>(st->rows.size())) return -1;
        info->iItem = i;
        info->flags = LVHT_ONITEMICON;
        return i;
    }
    int header = (styleOf(h) & LVS_NOCOLUMNHEADER) ? 0 : kListHeaderHeight;
    int y = info->pt.y - header;
    if (y < 0) {
        info->flags = LVHT_ABOVE;
        return -1;
    }
    int row = y / st->rowHeight;
    if (row >= static_cast<int>(st->rows.size())) {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    // Column edges are followed in client coordinates, so the first one starts left of the window
    // by the scrolled distance. A point right of the last column hits nothing, even level with a
    // row.
    int x = -scrollOffset(h, st);
    for (size_t c = 0; c < st->columns.size(); ++c) {
        if (info->pt.x >= x && info->pt.x < x + st->columns[c].width) {
            info->iItem = row;
            info->iSubItem = static_cast<int>(c);
            info->flags = c == 0 && info->pt.x < smallImageWidth(st) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
            return row;
        }
        x += st->columns[c].width;
    }
    return -1;
}
}  // namespace

LRESULT listViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = state<ListViewState>(h);
    // The number of rows as the message arrives; it is not updated when a handler inserts or
    // deletes.
    int n = static_cast<int>(st->rows.size());
    auto valid = [&](WPARAM i) { return static_cast<LONG>(i) >= 0 && static_cast<LONG>(i) < n; };
    switch (msg) {
    case LVM_INSERTCOLUMNW: {
        auto* c = reinterpret_cast<const LVCOLUMNW*>(lp);
        if (!c) return -1;
        // An index past the end appends, so 9 in a list of two columns becomes 2 and that is
        // returned. A negative index fails.
        int i = std::min<int>(static_cast<LONG>(wp), static_cast<int>(st->columns.size()));
        if (i < 0) return -1;
        Column col;
        if (c->mask & LVCF_TEXT) col.text = text16(c->pszText);
        if (c->mask & LVCF_WIDTH) col.width = c->cx;
        if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        col.subItem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : i;
        st->columns.insert(st->columns.begin() + i, col);
        return i;
    }
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNW: {
        auto* c = reinterpret_cast<LVCOLUMNW*>(lp);
        if (!c || static_cast<LONG>(wp) < 0 || static_cast<size_t>(wp) >= st->columns.size()) return FALSE;
        Column& col = st->columns[wp];
        if (msg == LVM_SETCOLUMNW) {
            if (c->mask & LVCF_TEXT) col.text = text16(c->pszText);
            if (c->mask & LVCF_WIDTH) col.width = c->cx;
            if (c->mask & LVCF_FMT) col.fmt = c->fmt;
            if (c->mask & LVCF_SUBITEM) col.subItem = c->iSubItem;
        } else {
            if (c->mask & LVCF_TEXT) copyText(col.text, c->pszText, c->cchTextMax);
            if (c->mask & LVCF_WIDTH) c->cx = col.width;
            if (c->mask & LVCF_FMT) c->fmt = col.fmt;
            if (c->mask & LVCF_SUBITEM) c->iSubItem = col.subItem;
        }
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (static_cast<LONG>(wp) < 0 || static_cast<size_t>(wp) >= st->columns.size()) return FALSE;
        st->columns.erase(st->columns.begin() + static_cast<LONG>(wp));
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return static_cast<size_t>(wp) < st->columns.size() ? st->columns[wp].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (static_cast<size_t>(wp) >= st->columns.size()) return FALSE;
        st->columns[wp].width = std::max<int>(0, static_cast<SHORT>(LOWORD(lp)));
        return TRUE;
    case LVM_INSERTITEMW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it || it->iSubItem != 0) return -1;
        // Callers often pass a very large index to append, and the clamp turns it into the row
        // count. The place really used is returned.
        int i = std::clamp(it->iItem, 0, n);
        Row r;
        if (it->mask & LVIF_TEXT) {
            r.textCallback = it->pszText == LPSTR_TEXTCALLBACKW;
            if (!r.textCallback) r.text(0) = text16(it->pszText);
        }
        if (it->mask & LVIF_PARAM) r.param = it->lParam;
        if (it->mask & LVIF_IMAGE) {
            r.imageCallback = it->iImage == I_IMAGECALLBACK;
            r.image = it->iImage;
        }
        if (it->mask & LVIF_STATE) r.state = it->state & it->stateMask;
        st->rows.insert(st->rows.begin() + i, r);
        // The selection mark stays with its row when one is inserted at or above it.
        if (st->selectionMark >= i) ++st->selectionMark;
        NMLISTVIEW nm{{}, i, 0, 0, 0, 0, {}, r.param};
        nm.hdr.code = LVN_INSERTITEM;
        // Sent once the row is in place, so the parent can query or change the new item from its
        // handler.
        notifyParentNm(h, &nm.hdr);
        return i;
    }
    case LVM_SETITEMW:
    case LVM_GETITEMW: {
        auto* it = reinterpret_cast<LVITEMW*>(lp);
        if (!it || !valid(static_cast<WPARAM>(it->iItem)) || it->iSubItem < 0) return FALSE;
        Row& r = st->rows[it->iItem];
        if (msg == LVM_SETITEMW) {
            if (it->mask & LVIF_TEXT) {
                if (it->iSubItem > 0) {
                    setSubItemText(r, it->iSubItem, it->pszText);
                } else if (it->pszText == LPSTR_TEXTCALLBACKW) {
                    r.textCallback = true;
                } else {
                    r.textCallback = false;
                    r.text(it->iSubItem) = text16(it->pszText);
                }
            }
            if (it->iSubItem > 0 && (it->mask & LVIF_IMAGE)) {
                // The gap is filled with -1, meaning no image: setting sub-item 3 on a row without
                // any makes three entries, the first two of them -1.
                if (it->iSubItem > static_cast<int>(r.subImages.size())) r.subImages.resize(it->iSubItem, -1);
                r.subImages[it->iSubItem - 1] = it->iImage;
            }
            if (it->iSubItem == 0) {
                if (it->mask & LVIF_PARAM) r.param = it->lParam;
                if (it->mask & LVIF_IMAGE) {
                    r.imageCallback = it->iImage == I_IMAGECALLBACK;
                    r.image = it->iImage;
                }
                // Done last on purpose. It notifies the parent, which may change the rows, and the
                // reference r must not be used after that.
                if (it->mask & LVIF_STATE) setState(h, st, it->iItem, it->state, it->stateMask);
            }
        } else {
            // Gathers what only the parent knows, so that text and image can be asked for in one
            // notification. Sub-items do not ask for their image.
            const UINT ask = ((it->mask & LVIF_TEXT) && r.textCallback ? LVIF_TEXT : 0u) |
                             ((it->mask & LVIF_IMAGE) && r.imageCallback && it->iSubItem == 0 ? LVIF_IMAGE : 0u);
            // The parent may add or remove rows while it answers: what is handed out is the row as asked.
            Row copy = r;
            if ((it->mask & LVIF_TEXT) && !copy.textCallback && subItemAsked(copy, it->iSubItem)) {
                askSubItemText(h, st, it->iItem, it);
            } else if ((it->mask & LVIF_TEXT) && !copy.textCallback) {
                copyText(copy.text(it->iSubItem), it->pszText, it->cchTextMax);
            }
            if (it->mask & LVIF_PARAM) it->lParam = copy.param;
            if ((it->mask & LVIF_IMAGE) && it->iSubItem > 0)
                it->iImage = it->iSubItem <= static_cast<int>(copy.subImages.size()) ? copy.subImages[it->iSubItem - 1] : -1;
            else if ((it->mask & LVIF_IMAGE) && !copy.imageCallback) it->iImage = copy.image;
            if (it->mask & LVIF_STATE) it->state = copy.state & it->stateMask;
            // The stored values are already in the caller's structure, and the parent adds the
            // missing ones.
            if (ask) {
                askDispInfo(h, it->iItem, copy, it, ask);
                // A parent that answered by setting the row's texts gives the text it set.
                if ((ask & LVIF_TEXT) && valid(static_cast<WPARAM>(it->iItem)) && !st->rows[it->iItem].textCallback)
                    copyText(st->rows[it->iItem].text(it->iSubItem), it->pszText, it->cchTextMax);
            }
        }
        return TRUE;
    }
    case LVM_SETITEMTEXTW: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it || !valid(wp) || it->iSubItem < 0) return FALSE;
        if (it->iSubItem > 0) setSubItemText(st->rows[wp], it->iSubItem, it->pszText);
        else if (it->pszText == LPSTR_TEXTCALLBACKW) st->rows[wp].textCallback = true;
        else {
            // A label set replaces the request for it.
            st->rows[wp].text(it->iSubItem) = text16(it->pszText);
            st->rows[wp].textCallback = false;
        }
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        auto* it = reinterpret_cast<LVITEMW*>(lp);
        if (!it || it->iSubItem < 0) return 0;
        // A row that does not exist gives an empty string, so the caller's buffer is terminated in
        // any case.
        if (!valid(wp)) return copyText(u"", it->pszText, it->cchTextMax);
        if (st->rows[wp].textCallback) {
            const Row copy = st->rows[wp];
            const LRESULT n = askDispInfo(h, static_cast<int>(wp), copy, it, LVIF_TEXT);
            // A parent that answered by setting the row's texts gives the text it set.
            if (!valid(wp) || st->rows[wp].textCallback) return n;
            return copyText(st->rows[wp].text(it->iSubItem), it->pszText, it->cchTextMax);
        }
        if (subItemAsked(st->rows[wp], it->iSubItem)) return askSubItemText(h, st, static_cast<int>(wp), it);
        return copyText(st->rows[wp].text(it->iSubItem), it->pszText, it->cchTextMax);
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEMW*>(lp);
        if (!it) return FALSE;
        if (static_cast<LONG>(wp) == -1) {
            for (int i = 0; i < n; ++i) setRowState(h, st, i, it->state, it->stateMask);
            return TRUE;
        }
        if (!valid(wp)) return FALSE;
        setState(h, st, static_cast<int>(wp), it->state, it->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE: return valid(wp) ? (st->rows[wp].state & static_cast<UINT>(lp)) : 0;
    case LVM_GETNEXTITEM: {
        UINT flags = static_cast<UINT>(lp) & 0xFF;
        // The search begins after wp, so -1 starts with the first row. With both flags a row must
        // be selected and focused; with neither each row qualifies and the next one is returned.
        for (int i = static_cast<LONG>(wp) + 1; i < n; ++i) {
            if (i < 0) continue;
            UINT need = flags & (LVNI_SELECTED | LVNI_FOCUSED);
            if ((st->rows[i].state & need) == need) return i;
        }
        return -1;
    }
    case LVM_FINDITEMW: {
        // By the item's data only; other ways of looking are not made.
        const auto* find = reinterpret_cast<const LVFINDINFOW*>(lp);
        if (!find || find->flags != LVFI_PARAM) return -1;
        // Begins after wp as above, with the max keeping other negative starts from reaching below
        // row 0.
        for (int i = std::max(0, static_cast<int>(static_cast<LONG>(wp)) + 1); i < n; ++i)
            if (st->rows[i].param == find->lParam) return i;
        return -1;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(st->rows.begin(), st->rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETITEMCOUNT: return n;
    case LVM_SETITEMCOUNT: return TRUE;
    case LVM_DELETEITEM: {
        if (!valid(wp)) return FALSE;
        NMLISTVIEW nm{{}, static_cast<int>(wp), 0, 0, 0, 0, {}, st->rows[wp].param};
        nm.hdr.code = LVN_DELETEITEM;
        // The parent hears of the deletion while the row is still there, so it can release what
        // the item data refers to. As its handler may delete rows itself, the index is checked
        // again before the erase.
        notifyParentNm(h, &nm.hdr);
        st = state<ListViewState>(h);
        if (static_cast<size_t>(wp) < st->rows.size()) st->rows.erase(st->rows.begin() + static_cast<LONG>(wp));
        if (st->selectionMark == static_cast<LONG>(wp)) st->selectionMark = -1;
        else if (st->selectionMark > static_cast<LONG>(wp)) --st->selectionMark;
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        // A single notification with item -1 stands for all rows; no LVN_DELETEITEM follows for
        // each.
        NMLISTVIEW nm{{}, -1, 0, 0, 0, 0, {}, 0};
        nm.hdr.code = LVN_DELETEALLITEMS;
        notifyParentNm(h, &nm.hdr);
        st->rows.clear();
        st->selectionMark = -1;
        return TRUE;
    }
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (!r || !valid(wp)) return FALSE;
        if (iconLayout(h, st)) {
            *r = iconCell(h, static_cast<int>(wp));
            return TRUE;
        }
        int header = (styleOf(h) & LVS_NOCOLUMNHEADER) ? 0 : kListHeaderHeight;
        int top = header + static_cast<int>(wp) * st->rowHeight;
        // The rectangle also carries the request: left holds the wanted part and, for the sub-item
        // message, top holds the sub-item. Both are read before the result overwrites them.
        int sub = msg == LVM_GETSUBITEMRECT ? r->top : 0;
        int code = r->left;
        const int dx = scrollOffset(h, st);
        // The whole row across all columns, unless a single column or a part of one is asked for
        // below.
        int left = 0, right = totalWidth(st);
        if (msg == LVM_GETSUBITEMRECT || code == LVIR_LABEL || code == LVIR_ICON) {
            if (sub < 0 || (sub > 0 && static_cast<size_t>(sub) >= st->columns.size())) return FALSE;
            int x = 0;
            for (int c = 0; c < sub; ++c) x += st->columns[c].width;
            left = x;
            right = st->columns.empty() ? 0 : x + st->columns[sub].width;
            if (msg == LVM_GETSUBITEMRECT && sub == 0 && code == LVIR_BOUNDS) right = totalWidth(st);
            // The first column's small image, then its label.
            if (sub == 0 && code == LVIR_ICON) right = std::min(right, left + smallImageWidth(st));
            // The image and the label share the first column. With a column of 50 and images 16
            // wide the icon takes 0 to 16 and the label 16 to 50; the min keeps the rectangle from
            // turning inside out when the image is wider than the column.
            if (sub == 0 && code == LVIR_LABEL) left = std::min(right, left + smallImageWidth(st));
        }
        *r = RECT{left - dx, top, right - dx, top + st->rowHeight};
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lp);
        if (!info) return -1;
        int i = hitTest(h, st, info);
        if (msg == LVM_HITTEST) info->iSubItem = 0;
        return i;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = st->exStyle;
        // A mask of 0 means all bits, replacing the whole extended style. With old 0x21, mask 0x20
        // and value 0 the result is 0x01.
        DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
        st->exStyle = (old & ~mask) | (static_cast<DWORD>(lp) & mask);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return st->exStyle;
    case LVM_SETIMAGELIST:
        if (wp > LVSIL_STATE) return 0;
        InvalidateRect(h, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(std::exchange(st->images[wp], reinterpret_cast<HIMAGELIST>(lp)));
    case LVM_GETIMAGELIST: return wp > LVSIL_STATE ? 0 : reinterpret_cast<LRESULT>(st->images[wp]);
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(GetSysColor(COLOR_WINDOWTEXT));
    case LVM_GETSELECTIONMARK: return st->selectionMark;
    case LVM_SETSELECTIONMARK: {
        int old = st->selectionMark;
        st->selectionMark = static_cast<int>(lp);
        return old;
    }
    case LVM_SCROLL: {
        if (iconLayout(h, st)) return TRUE;
        const int before = scrollOffset(h, st);
        // The sum may lie out of range; the call on the next line brings it back. Comparing that
        // result with the old offset saves a repaint when the list was already at its edge.
        st->scrollX = before + static_cast<int>(static_cast<LONG>(wp));
        if (scrollOffset(h, st) != before) InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETORIGIN: {
        auto* p = reinterpret_cast<POINT*>(lp);
        if (!p) return FALSE;
        *p = POINT{iconLayout(h, st) ? 0 : scrollOffset(h, st), 0};
        return TRUE;
    }
    case WM_HSCROLL: {
        if (iconLayout(h, st)) break;
        RECT rc{};
        GetClientRect(h, &rc);
        const int page = std::max<int>(1, rc.right - rc.left), line = 8;
        int to = scrollOffset(h, st);
        switch (LOWORD(wp)) {
        case SB_LINELEFT: to -= line; break;
        case SB_LINERIGHT: to += line; break;
        case SB_PAGELEFT: to -= page; break;
        case SB_PAGERIGHT: to += page; break;
        case SB_LEFT: to = 0; break;
        // Deliberately too far: the clamp in LVM_SCROLL stops it at the last full view.
        case SB_RIGHT: to = totalWidth(st); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: to = static_cast<SHORT>(HIWORD(wp)); break;
        default: return 0;
        }
        // LVM_SCROLL takes a distance, so the target is given relative to the present offset,
        // which scrollOffset has just brought into range.
        SendMessageW(h, LVM_SCROLL, static_cast<WPARAM>(to - st->scrollX), 0);
        return 0;
    }
    case LVM_ENSUREVISIBLE: return valid(wp) ? TRUE : FALSE;  // every row shows: none is scrolled off
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: return TRUE;
    case LVM_GETTOPINDEX: return 0;
    case LVM_GETCOUNTPERPAGE: {
        RECT rc;
        GetClientRect(h, &rc);
        return std::max<LONG>(0, (rc.bottom - kListHeaderHeight) / st->rowHeight);
    }
    case LVM_GETHEADER: {
        if ((styleOf(h) & LVS_TYPEMASK) != LVS_REPORT || (styleOf(h) & LVS_NOCOLUMNHEADER)) return 0;
        RECT rc;
        GetClientRect(h, &rc);
        // Made hidden at the first request and fitted to the list's present width at each later
        // one. A header that was destroyed in the meantime is made again.
        if (!st->header || !IsWindow(st->header))
            st->header = CreateWindowExW(0, WC_HEADER, u"", WS_CHILD, 0, 0, rc.right, kListHeaderHeight, h, nullptr,
                                         nullptr, nullptr);
        else
            MoveWindow(st->header, 0, 0, rc.right, kListHeaderHeight, FALSE);
        return reinterpret_cast<LRESULT>(st->header);
    }
    case LVM_EDITLABELW:
        if (static_cast<LONG>(wp) == -1) {
            endLabelEdit(h, false);
            return 0;
        }
        return reinterpret_cast<LRESULT>(beginLabelEdit(h, static_cast<int>(static_cast<LONG>(wp))));
    case LVM_CANCELEDITLABEL:
        endLabelEdit(h, false);
        return 0;
    case LVM_SORTITEMS: {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lp);
        if (!compare) return FALSE;
        // The edit is abandoned before the rows move, because it remembers its item by index and
        // would end on a different row.
        if (st->editor) endLabelEdit(h, false);
        st = state<ListViewState>(h);
        // The rows move as a whole; the comparison sees only their item data. Stable, as equal rows keep
        // their order.
        std::vector<Row> rows = std::move(st->rows);
        // The rows are held in a local vector meanwhile, so messages sent to the list from the
        // comparison cannot disturb the sort; they find a list without rows.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return compare(a.param, b.param, static_cast<LPARAM>(wp)) < 0;
        });
        st = state<ListViewState>(h);
        st->rows = std::move(rows);
        // Indexes no longer name the same rows, so the mark is dropped. The selection and focus
        // are part of each row and have moved with it.
        st->selectionMark = -1;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case WM_KEYDOWN:
        if (wp == VK_F2 && (styleOf(h) & LVS_EDITLABELS)) {
            const int focused = static_cast<int>(SendMessageW(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
            if (focused >= 0) beginLabelEdit(h, focused);
            return 0;
        }
        break;
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(st->editor);
    case WM_MOUSEMOVE:
        if ((wp & MK_LBUTTON) && st->dragFrom >= 0) {
            NMLISTVIEW nm{};
            nm.hdr.code = LVN_BEGINDRAG;
            // Taking the index out makes this happen once for each press, however many moves
            // follow. The position reported is that of the press.
            nm.iItem = std::exchange(st->dragFrom, -1);
            nm.ptAction = st->dragPoint;
            notifyParentNm(h, &nm.hdr);
            return 0;
        }
        break;
    case LVM_CREATEDRAGIMAGE: {
        if (!valid(wp)) return 0;
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageW(h, LVM_GETITEMRECT, wp, reinterpret_cast<LPARAM>(&r));
        if (auto* at = reinterpret_cast<POINT*>(lp)) *at = POINT{r.left, r.top};
        // Makes a list with a single image of the row's size, whose content is not drawn here. The
        // caller receives it and has to destroy it.
        HIMAGELIST list = ImageList_Create(r.right - r.left, r.bottom - r.top, 0, 1, 0);
        ImageList_SetImageCount(list, 1);
        return reinterpret_cast<LRESULT>(list);
    }
    case WM_LBUTTONUP: {
        st->dragFrom = -1;
        // A click on the label of the item that was already chosen edits it (LVS_EDITLABELS).
        int item = std::exchange(st->clickToEdit, -1);
        LVHITTESTINFO info{{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, 0, -1, 0, 0};
        if (item >= 0 && hitTest(h, st, &info) == item && (info.iSubItem == 0 || (st->exStyle & LVS_EX_FULLROWSELECT)))
            beginLabelEdit(h, item);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        if (!IsWindowEnabled(h)) return 0;
        if (st->editor) endLabelEdit(h, true);
        // A press on a report list's header is a click of that column's heading.
        if (msg == WM_LBUTTONDOWN && (styleOf(h) & LVS_TYPEMASK) == LVS_REPORT && !(styleOf(h) & LVS_NOCOLUMNHEADER) &&
            GET_Y_LPARAM(lp) >= 0 && GET_Y_LPARAM(lp) < kListHeaderHeight) {
            // Holds the right edge of each column in turn, and the first edge beyond the press
            // names the column. With widths 60 and 40 a press at 75 passes 60 and stops at 100,
            // column 1.
            int x = -scrollOffset(h, st);
            for (size_t c = 0; c < st->columns.size(); ++c) {
                x += st->columns[c].width;
                if (GET_X_LPARAM(lp) >= x) continue;
                NMLISTVIEW nm{{}, -1, static_cast<int>(c), 0, 0, 0, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, 0};
                nm.hdr.code = LVN_COLUMNCLICK;
                notifyParentNm(h, &nm.hdr);
                // One press gives one column click, and the parent may have changed the columns by
                // now, so the walk must not go on.
                break;
            }
            return 0;
        }
        // Noted before the focus is taken: a press that merely brings the focus to the list must
        // not begin a label edit.
        bool hadFocus = GetFocus() == h;
        if (!hadFocus) SetFocus(h);
        st = state<ListViewState>(h);
        LVHITTESTINFO info{{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, 0, -1, 0, 0};
        int i = hitTest(h, st, &info);
        st->clickToEdit = -1;
        st->dragFrom = msg == WM_LBUTTONDOWN ? i : -1;
        st->dragPoint = info.pt;
        // This looks at the item as it was before the press, so it has to come before the
        // selection is changed below. Otherwise the first click on any item would count as a click
        // on a chosen one.
        if (msg == WM_LBUTTONDOWN && hadFocus && i >= 0 && (info.iSubItem == 0 || (st->exStyle & LVS_EX_FULLROWSELECT)) &&
            (styleOf(h) & LVS_EDITLABELS) &&
            !(wp & (MK_CONTROL | MK_SHIFT)) && (st->rows[static_cast<size_t>(i)].state & LVIS_SELECTED) &&
            (st->rows[static_cast<size_t>(i)].state & LVIS_FOCUSED))
            st->clickToEdit = i;
        if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
            // In a single-selection list Ctrl has no effect, and the press chooses the item
            // plainly.
            bool ctrl = (wp & MK_CONTROL) && !(styleOf(h) & LVS_SINGLESEL);
            if (i < 0) {
                if (!ctrl)
                    for (int k = 0; k < static_cast<int>(st->rows.size()); ++k) setRowState(h, st, k, 0, LVIS_SELECTED);
            } else if (msg == WM_RBUTTONDOWN && (st->rows[static_cast<size_t>(i)].state & LVIS_SELECTED)) {
                // As on Windows: a right press on a chosen row keeps the selection (for its context menu).
                setState(h, st, i, LVIS_FOCUSED, LVIS_FOCUSED);
            } else if (ctrl) {
                // The exclusive or flips the selection of this row and leaves the others. The
                // focus then goes through setState, which takes it from the row that had it.
                setRowState(h, st, i, st->rows[i].state ^ LVIS_SELECTED, LVIS_SELECTED);
                setState(h, st, i, LVIS_FOCUSED, LVIS_FOCUSED);
                st->selectionMark = i;
            } else {
                for (int k = 0; k < static_cast<int>(st->rows.size()); ++k)
                    if (k != i) setRowState(h, st, k, 0, LVIS_SELECTED);
                setState(h, st, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                st->selectionMark = i;
            }
        }
        NMITEMACTIVATE nm{{}, info.iItem, info.iSubItem, 0, 0, 0, info.pt, 0, 0};
        // Reported after the selection has changed, so the parent can read the new one. A press on
        // empty space is reported too, with item -1.
        nm.hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
        notifyParentNm(h, &nm.hdr);
        return 0;
    }
    case WM_SETFOCUS: {
        NMHDR hdr{nullptr, 0, NM_SETFOCUS};
        notifyParentNm(h, &hdr);
        return 0;
    }
    case WM_KILLFOCUS: {
        NMHDR hdr{nullptr, 0, NM_KILLFOCUS};
        notifyParentNm(h, &hdr);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CREATE:
    case WM_WINDOWPOSCHANGED: measureRows(h); break;
    case WM_PAINT:
        if (styleOf(h) & LVS_OWNERDRAWFIXED) {
            for (int i = 0; i < static_cast<int>(st->rows.size()); ++i) {
                DRAWITEMSTRUCT dis{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(i),
                                   ODA_DRAWENTIRE, 0, h, nullptr, {}, static_cast<ULONG_PTR>(st->rows[i].param)};
                if (st->rows[i].state & LVIS_SELECTED) dis.itemState |= ODS_SELECTED;
                if ((st->rows[i].state & LVIS_FOCUSED) && GetFocus() == h) dis.itemState |= ODS_FOCUS;
                int header = (styleOf(h) & LVS_NOCOLUMNHEADER) ? 0 : kListHeaderHeight;
                const int dx = scrollOffset(h, st);
                // The rectangle spans all columns and is shifted left by the scrolled distance, so
                // its left edge may be negative. Rows follow each other below the header at the
                // common row height.
                dis.rcItem = RECT{-dx, header + i * st->rowHeight, totalWidth(st) - dx, header + (i + 1) * st->rowHeight};
                dis.hDC = GetDC(h);
                SendMessageW(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
                ReleaseDC(h, dis.hDC);
                // The parent has drawn with its own code and may have changed the list; the loop's
                // condition looks at the rows as they are now.
                st = state<ListViewState>(h);
            }
        }
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- Tab control
namespace {
struct Tab {
    std::u16string text;
    LPARAM param = 0;
    int image = -1;
};
struct TabState : WindowData {
    std::vector<Tab> tabs;
    // Index of the current tab, -1 while there is none. Insertions and deletions move it along
    // with its tab.
    int cur = -1;
};
// Every tab has this width whatever its text. TCM_GETITEMRECT and the mouse handling both compute
// from it and must agree.
constexpr int kTabWidth = 80;

// The top of the strip of tabs: the window's top, or with TCS_BOTTOM its bottom less the strip.
int tabStripTop(HWND h) {
    if (!(styleOf(h) & TCS_BOTTOM)) return 0;
    RECT r{};
    GetClientRect(h, &r);
    return static_cast<int>(r.bottom) - kTabStripHeight;
}
}  // namespace

// The list draws its header; the window answers for its rectangle and its items (the list's columns).
LRESULT headerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == HDM_GETITEMCOUNT) {
        HWND list = GetParent(h);
        // The columns live in the parent list's state, so the header has none of its own to keep
        // in step. The parent must be a list view, because asking another window for this state
        // would give it a new one.
        return list ? static_cast<LRESULT>(state<ListViewState>(list)->columns.size()) : 0;
    }
    if (msg == HDM_GETITEMW || msg == HDM_SETITEMW) {
        HWND list = GetParent(h);
        auto* item = reinterpret_cast<HDITEMW*>(lp);
        if (!list || !item) return FALSE;
        auto* st = state<ListViewState>(list);
        if (static_cast<LONG>(wp) < 0 || static_cast<size_t>(wp) >= st->columns.size()) return FALSE;
        Column& col = st->columns[wp];
        if (msg == HDM_GETITEMW) {
            if (item->mask & HDI_LPARAM) item->lParam = col.headerParam;
            if (item->mask & HDI_WIDTH) item->cxy = col.width;
            if (item->mask & HDI_FORMAT) item->fmt = col.fmt;
        } else {
            if (item->mask & HDI_LPARAM) col.headerParam = item->lParam;
            if (item->mask & HDI_WIDTH) col.width = std::max(0, item->cxy);
            if (item->mask & HDI_FORMAT) col.fmt = item->fmt;
        }
        return TRUE;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

LRESULT tabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = state<TabState>(h);
    int n = static_cast<int>(st->tabs.size());
    auto valid = [&](WPARAM i) { return static_cast<LONG>(i) >= 0 && static_cast<LONG>(i) < n; };
    switch (msg) {
    case TCM_INSERTITEMW: {
        auto* it = reinterpret_cast<const TCITEMW*>(lp);
        if (!it || static_cast<LONG>(wp) < 0) return -1;
        // An index past the end appends, and a negative one was refused above.
        int i = std::min<int>(static_cast<LONG>(wp), n);
        Tab t;
        if (it->mask & TCIF_TEXT) t.text = text16(it->pszText);
        if (it->mask & TCIF_PARAM) t.param = it->lParam;
        if (it->mask & TCIF_IMAGE) t.image = it->iImage;
        st->tabs.insert(st->tabs.begin() + i, t);
        // The first tab becomes current by itself. After that an insertion at or before the
        // current tab shifts the index, so the same tab stays current.
        if (st->cur < 0)
            st->cur = 0;
        else if (st->cur >= i)
            ++st->cur;
        return i;
    }
    case TCM_SETITEMW:
    case TCM_GETITEMW: {
        auto* it = reinterpret_cast<TCITEMW*>(lp);
        if (!it || !valid(wp)) return FALSE;
        Tab& t = st->tabs[wp];
        if (msg == TCM_SETITEMW) {
            if (it->mask & TCIF_TEXT) t.text = text16(it->pszText);
            if (it->mask & TCIF_PARAM) t.param = it->lParam;
            if (it->mask & TCIF_IMAGE) t.image = it->iImage;
        } else {
            if (it->mask & TCIF_TEXT) copyText(t.text, it->pszText, it->cchTextMax);
            if (it->mask & TCIF_PARAM) it->lParam = t.param;
            if (it->mask & TCIF_IMAGE) it->iImage = t.image;
        }
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!valid(wp)) return FALSE;
        st->tabs.erase(st->tabs.begin() + static_cast<LONG>(wp));
        if (st->cur == static_cast<LONG>(wp))
            st->cur = -1;
        else if (st->cur > static_cast<LONG>(wp))
            --st->cur;
        return TRUE;
    case TCM_DELETEALLITEMS: st->tabs.clear(); st->cur = -1; return TRUE;
    case TCM_GETITEMCOUNT: return n;
    case TCM_GETROWCOUNT: return n > 0 ? 1 : 0;  // one row of tabs, none while empty
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return st->cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        if (!valid(wp)) return -1;
        // The former index is returned, and no TCN_ notification is sent: those accompany a choice
        // made with the mouse.
        int old = st->cur;
        st->cur = static_cast<int>(wp);
        return old;
    }
    case TCM_GETITEMRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (!r || !valid(wp)) return FALSE;
        const LONG top = tabStripTop(h);
        *r = RECT{static_cast<LONG>(wp) * kTabWidth, top, (static_cast<LONG>(wp) + 1) * kTabWidth, top + kTabStripHeight};
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (!r) return 0;
        // The strip of tabs on its side, the margin on the other three.
        const bool bottom = (styleOf(h) & TCS_BOTTOM) != 0;
        // One set of formulas serves both directions. With sign 1 the window rectangle shrinks to
        // the display area; with -1 the same amounts are added back, so one call undoes the other.
        const LONG sign = wp ? -1 : 1;  // wp: display area to window rectangle
        r->left += sign * kTabMargin;
        r->right -= sign * kTabMargin;
        r->top += sign * (bottom ? kTabMargin : kTabStripHeight);
        r->bottom -= sign * (bottom ? kTabStripHeight : kTabMargin);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(h)) return 0;
        int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        const int top = tabStripTop(h);
        if (y < top || y >= top + kTabStripHeight || x < 0) return 0;
        // With tabs 80 wide, x 170 gives tab 2. A press right of the last tab or on the current
        // one ends at the next line.
        int i = x / kTabWidth;
        if (i >= n || i == st->cur) return 0;
        NMHDR hdr{nullptr, 0, TCN_SELCHANGING};
        // A nonzero answer to TCN_SELCHANGING keeps the current tab. After consent the tab is
        // checked again, since the parent may have deleted some, and it becomes current before
        // TCN_SELCHANGE so that the handler reads the new index.
        if (notifyParentNm(h, &hdr)) return 0;
        st = state<TabState>(h);
        if (i >= static_cast<int>(st->tabs.size())) return 0;
        st->cur = i;
        hdr.code = TCN_SELCHANGE;
        notifyParentNm(h, &hdr);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- Up-down
namespace {
struct UpDownState : WindowData {
    // Lower may exceed upper, as it does by default. The range then runs backwards, and the code
    // that clamps a position sorts the two ends first.
    int lower = 100, upper = 0;  // the Windows defaults
    int pos = 0;
    HWND buddy = nullptr;
};

void updateBuddy(HWND h, UpDownState* st) {
    if (st->buddy && (styleOf(h) & UDS_SETBUDDYINT)) {
        std::u16string t = win::intToText(st->pos);
        SetWindowTextW(st->buddy, t.c_str());
    }
}

// Takes over what the user typed into the buddy before the position is used. With the default
// range "150" becomes 100. A text without a number, or with something after it as in "12a", sets
// the error and leaves the position as it was. The error pointer may be null.
int readBuddy(HWND h, UpDownState* st, bool* error) {
    if (error) *error = false;
    if (st->buddy && (styleOf(h) & UDS_SETBUDDYINT)) {
        char16_t buf[64];
        GetWindowTextW(st->buddy, buf, 64);
        const char16_t* end = nullptr;
        int v = win::parseLong(buf, &end, 10);
        if (end == buf || *end) {
            if (error) *error = true;
            return st->pos;
        }
        st->pos = std::clamp(v, std::min(st->lower, st->upper), std::max(st->lower, st->upper));
    }
    return st->pos;
}
}  // namespace

LRESULT upDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = state<UpDownState>(h);
    switch (msg) {
    case WM_CREATE:
        // The buddy is the sibling just before this control in the Z order, so it has to be
        // created first.
        if (styleOf(h) & UDS_AUTOBUDDY) st->buddy = GetWindow(h, GW_HWNDPREV);
        return 0;
    case UDM_SETRANGE:
        // The low word is the upper end and the high word the lower one. Both are signed, so
        // negative limits survive the 16 bits.
        st->upper = static_cast<SHORT>(LOWORD(lp));
        st->lower = static_cast<SHORT>(HIWORD(lp));
        return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(st->upper), static_cast<WORD>(st->lower));
    case UDM_SETRANGE32: st->lower = static_cast<int>(wp); st->upper = static_cast<int>(lp); return 0;
    case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = st->lower;
        if (lp) *reinterpret_cast<int*>(lp) = st->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = st->pos;
        int v = msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lp)) : static_cast<int>(lp);
        st->pos = std::clamp(v, std::min(st->lower, st->upper), std::max(st->lower, st->upper));
        updateBuddy(h, st);
        return old;
    }
    case UDM_GETPOS: {
        bool err = false;
        int p = readBuddy(h, st, &err);
        // The low word has the position cut to 16 bits, the high word tells whether the buddy's
        // text could not be read. UDM_GETPOS32 gives the full value.
        return MAKELONG(static_cast<WORD>(p), err ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool err = false;
        int p = readBuddy(h, st, &err);
        if (lp) *reinterpret_cast<BOOL*>(lp) = err ? TRUE : FALSE;
        return p;
    }
    case UDM_SETBUDDY: {
        HWND old = st->buddy;
        st->buddy = reinterpret_cast<HWND>(wp);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(st->buddy);
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// One arrow click of the scripted user: UDN_DELTAPOS (the parent may refuse), the new position, the buddy,
// then WM_VSCROLL (WM_HSCROLL for a horizontal one) to the parent.
bool upDownStep(HWND h, int delta) {
    auto* st = dynamic_cast<UpDownState*>(windowData(h));
    if (!st) st = state<UpDownState>(h);
    // Begins from the number the user may have typed, so that a step counts from what the buddy
    // shows.
    readBuddy(h, st, nullptr);
    // The up arrow moves towards the upper end.
    int step = st->upper >= st->lower ? delta : -delta;
    NMUPDOWN nm{{}, st->pos, step};
    nm.hdr.code = UDN_DELTAPOS;
    if (notifyParentNm(h, &nm.hdr)) return true;
    st = state<UpDownState>(h);
    int lo = std::min(st->lower, st->upper), hi = std::max(st->lower, st->upper);
    // The step is read back from the structure, because the parent may have changed it in its
    // handler.
    int v = st->pos + nm.iDelta;
    // In a range of 0 to 10, a step up from 10 gives 11, which becomes 0 with UDS_WRAP and stays
    // at 10 without it.
    if (v < lo) v = (styleOf(h) & UDS_WRAP) ? hi : lo;
    if (v > hi) v = (styleOf(h) & UDS_WRAP) ? lo : hi;
    // Position and buddy are brought up to date before the parent receives the scroll messages,
    // whose handler often asks for the position.
    st->pos = v;
    updateBuddy(h, st);
    SendMessageW(GetParent(h), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(v)), reinterpret_cast<LPARAM>(h));
    SendMessageW(GetParent(h), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(v)), reinterpret_cast<LPARAM>(h));
    return true;
}

// ---------------------------------------------------------------- Trackbar
namespace {
struct TrackState : WindowData {
    int min = 0, max = 100, pos = 0, page = 20, line = 1;
};
}  // namespace

LRESULT trackBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = state<TrackState>(h);
    switch (msg) {
    case TBM_GETPOS: return st->pos;
    case TBM_GETRANGEMIN: return st->min;
    case TBM_GETRANGEMAX: return st->max;
    // The inner max ensures that the upper bound is not below the lower one, for which std::clamp
    // is undefined.
    case TBM_SETPOS: st->pos = std::clamp<int>(static_cast<int>(lp), st->min, std::max(st->min, st->max)); return 0;
    case TBM_SETRANGE:
        // Both ends are signed 16-bit halves, and the position is brought into the new range at
        // once.
        st->min = static_cast<SHORT>(LOWORD(lp));
        st->max = static_cast<SHORT>(HIWORD(lp));
        st->pos = std::clamp(st->pos, st->min, std::max(st->min, st->max));
        return 0;
    // Raising the minimum pushes the position up with it; a lower one leaves it. The maximum works
    // the same way from the other side.
    case TBM_SETRANGEMIN: st->min = static_cast<int>(lp); st->pos = std::max(st->pos, st->min); return 0;
    case TBM_SETRANGEMAX: st->max = static_cast<int>(lp); st->pos = std::min(st->pos, st->max); return 0;
    case TBM_SETTICFREQ: return 0;
    case TBM_SETPAGESIZE: { int o = st->page; st->page = static_cast<int>(lp); return o; }
    case TBM_GETPAGESIZE: return st->page;
    case TBM_SETLINESIZE: { int o = st->line; st->line = static_cast<int>(lp); return o; }
    case TBM_GETLINESIZE: return st->line;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// The scripted user drags the thumb to a position.
void trackBarMove(HWND h, int pos) {
    auto* st = state<TrackState>(h);
    st->pos = std::clamp(pos, st->min, std::max(st->min, st->max));
    UINT scroll = (styleOf(h) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // The position is stored first and also sent in the high word, where it has 16 bits; a parent
    // with a larger range has to ask TBM_GETPOS. The end of the drag follows as a second message.
    SendMessageW(GetParent(h), scroll, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(st->pos)), reinterpret_cast<LPARAM>(h));
    SendMessageW(GetParent(h), scroll, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(h));
}

// ---------------------------------------------------------------- Progress bar
namespace {
struct ProgressState : WindowData {
    int min = 0, max = 100, pos = 0, step = 10;
};
}  // namespace

LRESULT progressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = state<ProgressState>(h);
    // Keeps a value within the range as it is at the time of the call, so handlers set the new
    // limits first. A maximum below the minimum counts as equal to it.
    auto clampPos = [&](int v) { return std::clamp(v, st->min, std::max(st->min, st->max)); };
    switch (msg) {
    case PBM_SETRANGE: {
        LRESULT old = MAKELONG(static_cast<WORD>(st->min), static_cast<WORD>(st->max));
        // The words are taken as unsigned here, so this message reaches up to 65535 but has no
        // negative limits; those need PBM_SETRANGE32.
        st->min = LOWORD(lp);
        st->max = HIWORD(lp);
        st->pos = clampPos(st->pos);
        return old;
    }
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(static_cast<WORD>(st->min), static_cast<WORD>(st->max));
        st->min = static_cast<int>(wp);
        st->max = static_cast<int>(lp);
        st->pos = clampPos(st->pos);
        return old;
    }
    case PBM_GETRANGE: {
        // Two ints, low then high, as the caller of this message expects them in memory.
        struct Range { int low, high; };
        if (lp) *reinterpret_cast<Range*>(lp) = Range{st->min, st->max};
        return wp ? st->min : st->max;
    }
    case PBM_SETPOS: { int o = st->pos; st->pos = clampPos(static_cast<int>(wp)); return o; }
    case PBM_DELTAPOS: { int o = st->pos; st->pos = clampPos(st->pos + static_cast<int>(wp)); return o; }
    case PBM_SETSTEP: { int o = st->step; st->step = static_cast<int>(wp); return o; }
    case PBM_STEPIT: {
        int o = st->pos;
        int v = st->pos + st->step;
        // A step past the maximum starts over with the excess: in 0 to 100, a step of 10 from 95
        // gives 105 and so 5. Reaching 100 exactly stays there. The max avoids a division by zero
        // when the range is empty.
        st->pos = v > st->max ? st->min + (v - st->max) % std::max(1, st->max - st->min) : clampPos(v);
        return o;
    }
    case PBM_GETPOS: return st->pos;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// ---------------------------------------------------------------- Scroll bar
LRESULT scrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(h)) return 0;
        const bool vertical = (styleOf(h) & SBS_VERT) != 0;
        RECT r{};
        GetClientRect(h, &r);
        const int along = vertical ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
        const int length = vertical ? r.bottom - r.top : r.right - r.left;
        // The arrows are as long as the bar is thick, but at most half its length each, so on a
        // very short bar they do not overlap.
        const int arrow = std::min(vertical ? r.right - r.left : r.bottom - r.top, length / 2);
        int code = SB_LINEDOWN;
        if (along < arrow) {
            code = SB_LINEUP;
        } else if (along < length - arrow) {
            // Beside the thumb: a page towards the press.
            int minimum = 0, maximum = 0;
            GetScrollRange(h, SB_CTL, &minimum, &maximum);
            // The way the thumb can travel: the length less the two arrows and the thumb, which is
            // taken to be as long as an arrow. For 200 by 16 that leaves 152.
            const int track = std::max(1, length - 3 * arrow);
            // Continuing with that bar, a range of 0 to 100 and position 50 put the thumb at 16 +
            // 76, so from 92 to 108. A press at 60 pages up, one at 110 pages down. An empty range
            // keeps the thumb at the first arrow.
            const int thumb = arrow + (maximum > minimum ? (GetScrollPos(h, SB_CTL) - minimum) * track / (maximum - minimum) : 0);
            code = along < thumb ? SB_PAGEUP : along >= thumb + arrow ? SB_PAGEDOWN : -1;
        }
        // Taken even for a press on the thumb itself, which sends no scroll code, and before the
        // parent is told. The release then comes here wherever the pointer is.
        SetCapture(h);
        if (code >= 0)
            SendMessageW(GetParent(h), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(h));
        return 0;
    }
    case WM_LBUTTONUP:
        // Holding the capture shows that the press began on this bar; other releases are ignored.
        // It is given up before SB_ENDSCROLL is sent, so the parent's handler runs without it.
        if (GetCapture() != h) return 0;
        ReleaseCapture();
        SendMessageW(GetParent(h), (styleOf(h) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                     reinterpret_cast<LPARAM>(h));
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace ui::detail

namespace ui {
std::vector<int> listTabStops(HWND list) {
    // Tested first because the state lookup would otherwise work on a handle that names no window.
    // The stops are returned as a copy in dialog units, and the handle must be that of a list box.
    if (!detail::find(list)) return {};
    return detail::state<detail::ListBoxState>(list)->tabStops;
}
}  // namespace ui

extern "C" BOOL EnableScrollBar(HWND window, UINT bar, UINT) { return bar == SB_CTL && ui::detail::find(window); }
