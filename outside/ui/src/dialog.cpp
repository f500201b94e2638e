// The dialog manager: dialogs from resource templates, the default dialog procedure, keyboard navigation
// and the modal loop that the scripted user drives.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dialog_impl.h"
#include "transcript_impl.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "window_impl.h"
#include "win/resource.h"
#include "win/text.h"
#include "win/timer.h"

namespace ui::detail {

namespace {
// Both keys are negative so that they cannot collide with window offsets such as DWLP_MSGRESULT,
// which DefDlgProcW keeps in the same w->extra map.
constexpr int kDefIdSlot = -1000;  // extra slot of a dialog: its default button id set by DM_SETDEFID
constexpr int kFontSlot = -1001;   // the font the dialog made from its template, deleted with it

// Appends in child order, depth first, so a nested page's controls land between the siblings
// around it. A hidden or disabled child is dropped together with its whole subtree. WS_TABSTOP is
// not tested here; GetNextDlgTabItem filters the list afterwards.
void collectTabOrder(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        DWORD st = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
        DWORD ex = static_cast<DWORD>(GetWindowLongW(c, GWL_EXSTYLE));
        if (!(st & WS_VISIBLE) || (st & WS_DISABLED)) continue;
        // A container contributes its descendants but not itself, so focus moves through a nested
        // dialog instead of stopping on its frame.
        if (ex & WS_EX_CONTROLPARENT || (find(c) && find(c)->isDialog)) {
            collectTabOrder(c, out);
            continue;
        }
        out.push_back(c);
    }
}

// A control that reports DLGC_HASSETSEL understands EM_SETSEL. Callers use this to select the
// whole text when the focus arrives, so that typing replaces it.
bool isEditLike(HWND h) {
    return (SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}
}  // namespace

LRESULT dialogClassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefDlgProcW(h, msg, wp, lp); }

// Builds in a fixed order: hidden window, controls, font, WM_INITDIALOG, focus, and last the
// showing of a modeless dialog. Returns null when the window or one of its controls cannot be
// made, and also when the dialog is destroyed during WM_INITDIALOG. A modal dialog comes back
// still hidden, and runModalLoop shows it.
HWND createDialog(HINSTANCE instance, const win::DialogTemplate& t, UINT templateId, HWND parent, DLGPROC proc,
                  LPARAM param, bool modal) {
    DWORD style = t.style;
    if (modal) style &= ~WS_VISIBLE;
    RECT px = dialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
    std::u16string cls = t.windowClass.name.empty() ? std::u16string(WC_DIALOG) : t.windowClass.name;
    HWND owner = parent;
    if (!(style & WS_CHILD) && parent) {
        // A pop-up dialog is placed relative to its owner's client area.
        POINT o{0, 0};
        ClientToScreen(parent, &o);
        px.left += o.x;
        px.right += o.x;
        px.top += o.y;
        px.bottom += o.y;
    }
    // DS_CENTER discards the position worked out above and centres on the desktop, not on the
    // owner. Both edges are halved from numbers of equal parity, so a dialog no larger than the
    // desktop keeps its exact width and height despite the integer division.
    if ((style & DS_CENTER) && !(style & WS_CHILD)) {
        LONG w = px.right - px.left, hgt = px.bottom - px.top;
        px = RECT{(kDesktopWidth - w) / 2, (kDesktopHeight - hgt) / 2, (kDesktopWidth + w) / 2, (kDesktopHeight + hgt) / 2};
    }
    // WS_VISIBLE is held back so that a half-built dialog is not seen. The dialog procedure is
    // attached after this call returns, so DefDlgProcW cannot pass it the messages sent during
    // creation; WM_INITDIALOG is where it can count on its controls.
    HWND dlg = CreateWindowExW(t.exStyle, cls.c_str(), t.caption.c_str(), style & ~WS_VISIBLE, px.left, px.top,
                               px.right - px.left, px.bottom - px.top, owner, nullptr, instance, nullptr);
    if (!dlg) return nullptr;
    Window* w = find(dlg);
    // This flag makes collectTabOrder descend into the dialog when it is itself a child of another
    // one.
    w->isDialog = true;
    w->dlgProc = proc;
    w->templateId = templateId;
    for (const auto& c : t.controls) {
        RECT r = dialogUnitsToPixels(c.x, c.y, c.cx, c.cy);
        std::u16string text = c.textResource ? std::u16string() : c.text;
        // Position and size are relative to the dialog's client area, and WS_CHILD is forced
        // whatever the template says. The id is cut to 16 bits, so a template id of 0xFFFFFFFF
        // becomes 0xFFFF, the width that WM_COMMAND can carry.
        HWND ctl = CreateWindowExW(c.exStyle, c.className.c_str(), text.c_str(), c.style | WS_CHILD, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, dlg,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(c.id & 0xFFFF)), instance, nullptr);
        if (!ctl) {
            std::fprintf(stderr, "ui: dialog %u: control %u of class \"%s\" cannot be created\n", templateId, c.id,
                         win::utf16ToUtf8(c.className).c_str());
            // One missing control fails the whole dialog. The error code is set after the
            // destruction, so that messages handled during DestroyWindow cannot overwrite it.
            DestroyWindow(dlg);
            SetLastError(1407);
            return nullptr;
        }
        // A static's icon or bitmap named by its resource number: the handle stands for the number.
        if (c.textResource && win::compareNoCase(c.className.c_str(), WC_STATIC) == 0) {
            auto image = static_cast<LPARAM>(c.textResource);
            // The two messages take the handle in different places: STM_SETICON in wParam,
            // STM_SETIMAGE in lParam with the image type in wParam.
            if ((c.style & SS_TYPEMASK) == SS_ICON) SendMessageW(ctl, STM_SETICON, static_cast<WPARAM>(image), 0);
            else SendMessageW(ctl, STM_SETIMAGE, 0, image);
        }
    }
    // The template's font for the dialog and its controls (96 dots per inch); the stock font without one.
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (t.hasFont) {
        LOGFONTW lf{};
        // Adding 36, half of 72, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11.
        // The minus sign asks for a character height rather than a cell height.
        lf.lfHeight = -static_cast<LONG>((t.font.pointSize * 96 + 36) / 72);
        lf.lfWeight = t.font.weight ? t.font.weight : FW_NORMAL;
        lf.lfItalic = t.font.italic;
        lf.lfCharSet = t.font.charset;
        // lfFaceName holds 32 units; copying at most 31 into the zeroed structure keeps the
        // terminator.
        size_t n = std::min<size_t>(t.font.face.size(), 31);
        std::copy_n(t.font.face.begin(), n, lf.lfFaceName);
        font = CreateFontIndirectW(&lf);
        // The dialog owns this font from here on, and WM_NCDESTROY deletes it. The stock font is
        // not put in the slot, so it is not deleted.
        w->extra[kFontSlot] = reinterpret_cast<LONG_PTR>(font);
    }
    // The font is set before WM_INITDIALOG, so a handler that measures text or controls already
    // sees the final one.
    SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Looked up before WM_INITDIALOG because that message carries it in wParam. The handler may
    // destroy the control or the dialog, hence the IsWindow tests that follow.
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dlg)) {
        if (first && IsWindow(first)) {
            SetFocus(first);
            if (isEditLike(first)) SendMessageW(first, EM_SETSEL, 0, -1);
        }
    }
    if (!IsWindow(dlg)) return nullptr;
    if ((t.style & WS_VISIBLE) && !modal) ShowWindow(dlg, SW_SHOW);
    // A child dialog is reported as a page and another modeless one as opened; a modal pop-up is
    // reported by runModalLoop through modalStarted.
    if (style & WS_CHILD) pageCreated(dlg);
    else if (!modal) dialogOpened(dlg, false);
    return dlg;
}

std::optional<win::DialogTemplate> loadTemplate(HINSTANCE instance, LPCWSTR name, UINT* id) {
    // A numeric name is a pointer whose value fits in 16 bits, so it must not be read as a string.
    // For a real string *id becomes 0, and dialogTemplateId then returns 0 for that dialog.
    if (IS_INTRESOURCE(name)) {
        *id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
        return win::findDialogTemplate(reinterpret_cast<HMODULE>(instance), *id);
    }
    *id = 0;
    return win::findDialogTemplate(reinterpret_cast<HMODULE>(instance), name);
}

}  // namespace ui::detail

using namespace ui::detail;

namespace ui {

// A horizontal unit is a quarter of 6 pixels and a vertical one an eighth of 13. The size is
// scaled apart from the position, so equal controls stay equal wherever they stand: (7, 7, 50, 14)
// gives left 10, top 11, right 10 + 75 = 85 and bottom 11 + 22 = 33.
RECT dialogUnitsToPixels(int x, int y, int cx, int cy) {
    LONG l = x * 6 / 4, t = y * 13 / 8;
    return RECT{l, t, l + cx * 6 / 4, t + cy * 13 / 8};
}

UINT dialogTemplateId(HWND dialog) {
    Window* w = find(dialog);
    return w ? w->templateId : 0;
}

// Also marks the window as a dialog, so one that did not come from createDialog gets the same tab
// order treatment.
void setDialogTemplateId(HWND dialog, UINT id) {
    if (Window* w = find(dialog)) {
        w->templateId = id;
        w->isDialog = true;
    }
}

// Records the result and nothing more; the window stays alive and the loop notices at its next
// test. A second call before that replaces the result.
void endModal(HWND window, INT_PTR result) {
    if (Window* w = find(window)) {
        w->modalEnded = true;
        w->modalResult = result;
    }
}

// A window that no longer exists counts as ended, which stops the loop when a handler destroys its
// dialog.
bool isModalEnded(HWND window) {
    Window* w = find(window);
    return !w || w->modalEnded;
}

// Serves one source at a time, in order of priority: queued messages, due timers, the next
// scripted action, a limited wait for timers, and finally a cancel. Returns -1 when there is no
// window, IDCANCEL when the window was destroyed on the way, else the result given to endModal.
// The window is hidden at the end but not destroyed; that is left to the caller.
INT_PTR runModalLoop(HWND window) {
    Window* w = find(window);
    if (!w) return -1;
    HWND owner = GetParent(window);
    // Remembers whether this loop is the one that disables the owner. An owner already disabled by
    // an outer loop must stay disabled when this one ends.
    bool disabledOwner = owner && IsWindowEnabled(owner);
    HWND focusBefore = GetFocus();
    if (disabledOwner) EnableWindow(owner, FALSE);
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
    // The old value is restored at the end, so a nested loop on the same window does not clear the
    // flag that EndDialog reads.
    const bool wasInLoop = w->inModalLoop;
    w->inModalLoop = true;
    modalStarted(window);
    size_t flood = 0;
    ULONGLONG idleSince = 0;  // when the actions ran out, while waiting for timers
    while (!isModalEnded(window)) {
        MSG m;
        if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));  // seen again by the outer loop
                endModal(window, IDCANCEL);
                break;
            }
            // Counts messages taken without the queue running empty in between. A handler that
            // keeps posting to itself would otherwise starve the timers and actions below; the
            // 100001st message in a row ends the dialog.
            if (++flood > 100000) {
                std::fprintf(stderr, "ui: dialog %u: message flood, ended\n", dialogTemplateId(window));
                endModal(window, IDCANCEL);
                break;
            }
            // IsDialogMessageW dispatches what belongs to the dialog by itself, so the plain
            // dispatch here serves other windows' messages.
            if (!preTranslate(window, &m) && !IsDialogMessageW(window, &m)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            continue;
        }
        flood = 0;
        // Timer handlers may have posted messages, so the queue is served again before the next
        // action.
        if (win::runDueTimers() > 0) continue;
        // Zero means that actions may remain. Once the time is set, runNextAction is not asked
        // again in this loop.
        if (!idleSince) {
            if (runNextAction(window) || isModalEnded(window)) continue;
            if (ui::script::patience() && !win::clockIsManual()) {
                // The lower bound of 1 keeps a clock reading of 0 from looking like the state
                // before waiting.
                idleSince = std::max<ULONGLONG>(1, win::clockNow());
                continue;
            }
        } else {
            // Out of actions: the dialog's timers still run while patience lasts.
            ULONGLONG waited = win::clockNow() - idleSince;
            DWORD next = win::msUntilNextTimer();
            // Without a pending timer nothing can change, so waiting is pointless. The wait is cut
            // to what is left: with a patience of 500, 450 already waited and a timer due in 200,
            // it lasts 50, and the next round goes on to the cancel.
            if (waited < ui::script::patience() && next != INFINITE) {
                win::waitForNextTimer(static_cast<DWORD>(std::min<ULONGLONG>(next, ui::script::patience() - waited)));
                continue;
            }
        }
        {
            // The user has nothing more to do: the dialog is cancelled, as by Esc.
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
            // The handler may close the dialog through a message it posts, so the queue is drained
            // before the outcome is judged.
            while (!isModalEnded(window) && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (!preTranslate(window, &m) && !IsDialogMessageW(window, &m)) DispatchMessageW(&m);
            }
            // A dialog that ignores IDCANCEL is ended anyway; otherwise the loop would go round
            // with nothing left to do.
            if (!isModalEnded(window)) endModal(window, IDCANCEL);
        }
    }
    // Handlers may have destroyed the window, so the pointer from the start must not be used
    // again.
    w = find(window);
    if (w) w->inModalLoop = wasInLoop;
    INT_PTR result = w ? w->modalResult : IDCANCEL;
    modalEnded(window, result);
    if (w) ShowWindow(window, SW_HIDE);
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    // Activating the owner may already have moved the focus back, and the earlier focus window may
    // be gone.
    if (focusBefore && IsWindow(focusBefore) && GetFocus() != focusBefore) SetFocus(focusBefore);
    return result;
}

}  // namespace ui

extern "C" {

// Offers the message to the dialog procedure first. A nonzero return means handled, and the actual
// result is then taken from DWLP_MSGRESULT; otherwise the defaults below apply.
LRESULT DefDlgProcW(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = find(h);
    if (!w) return 0;
    if (w->dlgProc) {
        // Cleared so that a procedure which sets no result does not return the one left by an
        // earlier message.
        w->extra[DWLP_MSGRESULT] = 0;
        INT_PTR r = w->dlgProc(h, msg, wp, lp);
        // The procedure may have destroyed the window, so it is looked up again before w is used.
        w = find(h);
        if (!w) return 0;
        if (r) {
            // For these messages the return value is itself the answer, for instance the brush for
            // a control's background.
            if (msg == WM_INITDIALOG || (msg >= WM_CTLCOLOREDIT && msg <= WM_CTLCOLORSTATIC)) return r;
            return w->extra[DWLP_MSGRESULT];
        }
    }
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    // Closing acts like pressing Cancel, so a disabled Cancel button blocks it, while a dialog
    // without one still gets the command. It is posted, so it runs after the current handler
    // returns.
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(h, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_SETDEFID: w->extra[kDefIdSlot] = static_cast<LONG_PTR>(wp); return TRUE;
    // The id set by DM_SETDEFID wins, then the first child that reports itself as the default
    // button, then IDOK. The id is in the low word and DC_HASDEFID in the high word.
    case DM_GETDEFID: {
        auto it = w->extra.find(kDefIdSlot);
        if (it != w->extra.end()) return MAKELONG(static_cast<WORD>(it->second), DC_HASDEFID);
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                return MAKELONG(static_cast<WORD>(GetDlgCtrlID(c)), DC_HASDEFID);
        return MAKELONG(IDOK, DC_HASDEFID);
    }
    case WM_NEXTDLGCTL: {
        // A control given by handle (lParam true), else the next (wParam 0) or previous tab stop.
        HWND to = LOWORD(lp) ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(h, GetFocus(), wp != 0);
        if (!to || !IsChild(h, to)) return 0;
        SetFocus(to);
        if (isEditLike(to)) SendMessageW(to, EM_SETSEL, 0, -1);
        return 0;
    }
    // The dialog does not keep the focus when it has a tab stop to hand it to.
    case WM_SETFOCUS: {
        HWND first = GetNextDlgTabItem(h, nullptr, FALSE);
        if (first) SetFocus(first);
        return 0;
    }
    case WM_GETDLGCODE: return 0;
    // The font is released here, at the end of the window's life, because the controls use it
    // until then.
    case WM_NCDESTROY: {
        modelessClosed(h);
        auto it = w->extra.find(kFontSlot);
        if (it != w->extra.end()) DeleteObject(reinterpret_cast<HGDIOBJ>(it->second));
        w->extra.erase(kFontSlot);
        break;
    }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// Wraps at both ends. With stops A, B and C, next after C is A and previous before A is C. A
// control that is not in the list, including null, gives the first stop or, going back, the last.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all;
    collectTabOrder(dialog, all);
    std::vector<HWND> stops;
    for (HWND c : all)
        if (GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) stops.push_back(c);
    if (stops.empty()) return nullptr;
    auto it = std::find(stops.begin(), stops.end(), control);
    if (it == stops.end()) return previous ? stops.back() : stops.front();
    if (previous) return it == stops.begin() ? stops.back() : *(it - 1);
    return (it + 1) == stops.end() ? stops.front() : *(it + 1);
}

// A group runs from the nearest WS_GROUP sibling at or before the control up to the one before the
// next WS_GROUP. Hidden and disabled members are stepped over, and the control itself is returned
// when no other qualifies.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!find(dialog) || !control || GetParent(control) != dialog) return nullptr;
    std::vector<HWND> siblings;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) siblings.push_back(c);
    auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end()) return nullptr;
    size_t first = size_t(at - siblings.begin());
    while (first > 0 && !(GetWindowLongW(siblings[first], GWL_STYLE) & WS_GROUP)) --first;
    size_t end = size_t(at - siblings.begin()) + 1;
    while (end < siblings.size() && !(GetWindowLongW(siblings[end], GWL_STYLE) & WS_GROUP)) ++end;
    const size_t n = end - first, self = size_t(at - siblings.begin()) - first;
    for (size_t step = 1; step < n; ++step) {
        // Adding n before subtracting keeps the unsigned index from going below zero: in a group
        // of 4, going back from member 0 gives (0 + 4 - 1) % 4 = 3.
        HWND c = siblings[first + (previous ? self + n - step : self + step) % n];
        if (IsWindowVisible(c) && IsWindowEnabled(c)) return c;
    }
    return control;
}

// Must agree with the factors in dialogUnitsToPixels and MapDialogRect.
LONG GetDialogBaseUnits() { return MAKELONG(6, 13); }

// TRUE means the message is finished, dispatch included, so the caller must not dispatch it again.
// FALSE means it is not for this dialog or its descendants.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!msg || !find(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        // The message goes along so that a control can claim a single key. With DLGC_WANTMESSAGE
        // the key skips the navigation and is dispatched normally.
        LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (!(code & DLGC_WANTMESSAGE)) {
            switch (msg->wParam) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), FALSE)) {
                    SetFocus(next);
                    if (isEditLike(next)) SendMessageW(next, EM_SETSEL, 0, -1);
                }
                return TRUE;
            case VK_RETURN: {
                HWND focus = GetFocus();
                int id = 0;
                // A focused push button takes Enter for itself; from other controls it goes to the
                // default button.
                if (focus && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                    id = GetDlgCtrlID(focus);
                else
                    id = LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0));
                HWND button = GetDlgItem(dialog, id);
                // A disabled button swallows the key with a beep. An id without a control still
                // sends the command, with a null lParam.
                if (button && !IsWindowEnabled(button)) {
                    MessageBeep(0);
                    return TRUE;
                }
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
                return TRUE;
            }
            case VK_ESCAPE:
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
                return TRUE;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    UINT id = 0;
    auto t = loadTemplate(instance, templateName, &id);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return createDialog(instance, *t, id, parent, proc, param, false);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
    UINT id = 0;
    auto t = loadTemplate(instance, templateName, &id);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    HWND dlg = createDialog(instance, *t, id, parent, proc, param, true);
    if (!dlg) return -1;
    INT_PTR r = ui::runModalLoop(dlg);
    // The handler may already have destroyed the dialog, while EndDialog leaves it alive for this
    // line.
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return r;
}

namespace {
// The bytes of an in-memory template: its header, the menu, class and title fields, the font and every
// control with its class, title and extra data, as Windows walks them.
size_t inMemoryTemplateSize(const uint8_t* p) {
    // DLGTEMPLATE carries no length but the parser needs one, so the end is found by stepping over
    // the fields. Sizes are counted in bytes from start.
    const uint8_t* start = p;
    auto word = [&](const uint8_t* q) {
        uint16_t w;
        std::memcpy(&w, q, 2);
        return w;
    };
    // The title "OK" takes 6 bytes with its terminator, an ordinal takes 4 and an absent field 2.
    auto skipField = [&](const uint8_t*& q) {  // a zero, 0xFFFF and an ordinal, or a string
        uint16_t w = word(q);
        if (w == 0) {
            q += 2;
        } else if (w == 0xFFFF) {
            q += 4;
        } else {
            while (word(q) != 0) q += 2;
            q += 2;
        }
    };
    auto skipString = [&](const uint8_t*& q) {
        while (word(q) != 0) q += 2;
        q += 2;
    };
    // Alignment is relative to the start of the template, not to its address in memory: offset 50
    // becomes 52.
    auto align4 = [&](const uint8_t*& q) { q = start + ((q - start + 3) & ~size_t(3)); };
    const bool extended = word(p) == 1 && word(p + 2) == 0xFFFF;
    DWORD style = 0;
    uint16_t count = 0;
    if (extended) {
        std::memcpy(&style, p + 12, 4);
        count = word(p + 16);
        // An extended header has 26 bytes before the menu field and a plain one 18; style and
        // count also sit at different offsets.
        p += 26;
    } else {
        std::memcpy(&style, p, 4);
        count = word(p + 8);
        p += 18;
    }
    skipField(p);  // menu
    skipField(p);  // class
    skipString(p); // title
    if (style & DS_SETFONT) {
        // The extended form stores point size, weight, italic and character set before the face
        // name, the plain form just the point size.
        p += extended ? 6 : 2;
        skipString(p);
    }
    for (uint16_t i = 0; i < count; ++i) {
        align4(p);
        p += extended ? 24 : 18;
        skipField(p);  // class
        skipField(p);  // title
        // The extra data is preceded by its byte count, so 3 extra bytes move p by 5; the next
        // control realigns.
        uint16_t extra = word(p);
        p += 2 + extra;
    }
    return static_cast<size_t>(p - start);
}
}  // namespace

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
    if (!dialogTemplate) return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(dialogTemplate);
    auto t = win::parseDialogTemplate(bytes, inMemoryTemplateSize(bytes));
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HWND dlg = createDialog(instance, *t, 0, parent, proc, param, true);
    if (!dlg) return -1;
    INT_PTR r = ui::runModalLoop(dlg);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return r;
}

// Destroys nothing, so the handler that calls this can go on using the window.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* w = find(dialog);
    if (!w) return FALSE;
    const bool modeless = !w->inModalLoop;
    ui::endModal(dialog, result);
    // A modal loop hides its dialog as it ends; a modeless one is hidden now and stays.
    if (modeless) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Scales the edges themselves, unlike dialogUnitsToPixels: (7, 7, 57, 21) gives bottom 21 * 13 / 8
// = 34, where a height of 14 added to the scaled top gives 33.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect) return FALSE;
    RECT r = ui::dialogUnitsToPixels(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    *rect = RECT{r.left, r.top, rect->right * 6 / 4, rect->bottom * 13 / 8};
    return TRUE;
}

}  // extern "C"
