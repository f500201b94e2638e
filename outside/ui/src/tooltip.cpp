// The tooltip control: its tools (window, id, rectangle, text) in the order added; the relayed mouse
// messages tell which tool the mouse is over, and a tool whose text comes on request asks its window for it
// as the mouse enters it. No tip is shown.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/commctl.h"
#include "ui/tooltips.h"
#include "window_impl.h"

namespace ui::detail {
namespace {

// The pair of window and id names a tool when deleting and when matching an answer. The text is an
// own string, so fill can hand out a pointer to it.
struct Tool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::u16string text;
    bool onRequest = false;  // added with LPSTR_TEXTCALLBACKW
};

struct ToolTipState : WindowData {
    std::vector<Tool> tools;
    // An index into tools, or -1 for none; it has to be reset when tools are erased, because later
    // entries shift down.
    int current = -1;  // the tool under the last relayed mouse message
    bool active = true;
    int maxWidth = -1;
    int delays[4] = {500, 100, 5000, 500};  // automatic, reshow, autopop, initial
};

// The state is made on first use, so every message finds one. The dynamic_cast also yields null
// when the window holds no data yet.
ToolTipState* stateOf(HWND h)
{
    auto* d = dynamic_cast<ToolTipState*>(windowData(h));
    if (!d) {
        d = new ToolTipState;
        setWindowData(h, d);
    }
    return d;
}

// Right and bottom edges are exclusive: a rectangle from 0 to 10 holds 0 to 9. With TTF_IDISHWND
// the stored rectangle is ignored and the id is read as a window handle, whose client area is
// fetched at each test.
bool holds(const Tool& tool, HWND window, POINT p)
{
    if (tool.window != window) return false;
    if (tool.flags & TTF_IDISHWND) {
        RECT client{};
        GetClientRect(reinterpret_cast<HWND>(tool.id), &client);
        return p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
    }
    return p.x >= tool.rect.left && p.x < tool.rect.right && p.y >= tool.rect.top && p.y < tool.rect.bottom;
}

// Where tools overlap, the one added first wins; -1 means none.
int hit(const ToolTipState& st, HWND window, POINT p)
{
    for (size_t i = 0; i < st.tools.size(); ++i)
        if (holds(st.tools[i], window, p)) return static_cast<int>(i);
    return -1;
}

// lpszText points into the tool's own string and is no copy. It holds only until that text is
// replaced or the tool list changes, and the receiver must not write through it.
void fill(const Tool& tool, TOOLINFOW& info)
{
    info.uFlags = tool.flags;
    info.hwnd = tool.window;
    info.uId = tool.id;
    info.rect = tool.rect;
    info.lpszText = const_cast<LPWSTR>(tool.text.c_str());
}

}  // namespace

LRESULT toolTipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* st = stateOf(h);
    switch (msg) {
    case TTM_ADDTOOLW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lp);
        if (!info) return FALSE;
        // The callback marker is the pointer value -1, so it has to be recognised before the text
        // is read as a string.
        const bool onRequest = info->lpszText == reinterpret_cast<LPWSTR>(-1);
        Tool tool{info->uFlags, info->hwnd, info->uId, info->rect,
                  info->lpszText && !onRequest ? text16(info->lpszText) : u"", onRequest};
        // There is no check for duplicates: adding the same window and id twice gives two entries,
        // and TTM_DELTOOLW removes both.
        st->tools.push_back(std::move(tool));
        return TRUE;
    }
    case TTM_DELTOOLW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lp);
        if (!info) return 0;
        std::erase_if(st->tools, [&](const Tool& t) { return t.window == info->hwnd && t.id == info->uId; });
        // Forgetting the current tool makes the next relayed mouse message count as entering, so a
        // tool with text on request is asked again.
        st->current = -1;
        return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(st->tools.size());
    case TTM_ENUMTOOLSW: {
        auto* info = reinterpret_cast<TOOLINFOW*>(lp);
        // wp is a zero-based index; one at or past the count fails, which is how an enumerating
        // caller finds the end.
        if (!info || wp >= st->tools.size()) return FALSE;
        fill(st->tools[wp], *info);
        return TRUE;
    }
    case TTM_HITTESTW: {
        auto* query = reinterpret_cast<TTHITTESTINFOW*>(lp);
        if (!query) return FALSE;
        // A pure query: it neither changes the current tool nor asks a window for text.
        const int i = hit(*st, query->hwnd, query->pt);
        if (i < 0) return FALSE;
        fill(st->tools[static_cast<size_t>(i)], query->ti);
        return TRUE;
    }
    case TTM_RELAYEVENT: {
        const auto* m = reinterpret_cast<const MSG*>(lp);
        if (!m || m->message < WM_MOUSEMOVE || m->message > WM_MBUTTONDBLCLK) return 0;
        // The casts to short keep negative coordinates, as during mouse capture: a low word of
        // 0xFFFF is -1, not 65535.
        const POINT p{static_cast<short>(LOWORD(m->lParam)), static_cast<short>(HIWORD(m->lParam))};
        const int previous = st->current;
        st->current = st->active ? hit(*st, m->hwnd, p) : -1;
        // Only the change to another tool asks for text. Moving within the same tool sends
        // nothing; leaving and coming back asks again.
        if (st->current >= 0 && st->current != previous && st->tools[static_cast<size_t>(st->current)].onRequest) {
            // A copy, not a reference: the window's handler may add or delete tools during
            // SendMessageW, which can move or destroy the entry.
            const Tool asked = st->tools[static_cast<size_t>(st->current)];
            NMTTDISPINFOW request{};
            request.hdr.hwndFrom = h;
            request.hdr.idFrom = asked.id;
            request.hdr.code = TTN_NEEDTEXTW;
            request.uFlags = asked.flags;
            request.lpszText = request.szText;
            SendMessageW(asked.window, WM_NOTIFY, asked.id, reinterpret_cast<LPARAM>(&request));
            // The window may have changed the tools meanwhile: the answer goes to the tool still there.
            st = stateOf(h);
            // The handler may have reset or changed the current tool, so both the index and the
            // identity are checked before the answer is stored.
            if (st->current >= 0 && static_cast<size_t>(st->current) < st->tools.size()) {
                Tool& tool = st->tools[static_cast<size_t>(st->current)];
                if (tool.window == asked.window && tool.id == asked.id) {
                    const LPWSTR answer = request.lpszText;
                    const bool inBuffer = answer == request.szText;
                    // szText has 80 characters; ending the last one bounds the read if the window
                    // filled the whole buffer.
                    if (inBuffer) request.szText[79] = 0;
                    // A resource id (hinst set) or no text leaves it empty.
                    tool.text = answer && (inBuffer || !request.hinst) && reinterpret_cast<uintptr_t>(answer) > 0xFFFF
                                    ? text16(answer)
                                    : u"";
                }
            }
        }
        return 0;
    }
    case TTM_GETCURRENTTOOLW: {
        if (st->current < 0) return FALSE;
        // A null lp is allowed: the return value alone tells whether there is a current tool.
        if (auto* info = reinterpret_cast<TOOLINFOW*>(lp)) fill(st->tools[static_cast<size_t>(st->current)], *info);
        return TRUE;
    }
    case TTM_SETMAXTIPWIDTH: {
        const int previous = st->maxWidth;
        st->maxWidth = static_cast<int>(lp);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH: return st->maxWidth;
    case TTM_SETDELAYTIME: {
        if (wp > TTDT_INITIAL) return 0;
        // -1 goes back to the default; the automatic delay sets the others as the system does.
        const int ms = static_cast<short>(LOWORD(lp)) < 0 ? 500 : static_cast<int>(LOWORD(lp));
        // Setting 1000 as automatic gives initial 1000, reshow 200 and autopop 10000; 500
        // reproduces the starting values of delays.
        if (wp == TTDT_AUTOMATIC) {
            st->delays[TTDT_AUTOMATIC] = st->delays[TTDT_INITIAL] = ms;
            st->delays[TTDT_RESHOW] = ms / 5;
            st->delays[TTDT_AUTOPOP] = ms * 10;
        } else {
            st->delays[wp] = ms;
        }
        return 0;
    }
    case TTM_GETDELAYTIME: return wp <= TTDT_INITIAL ? st->delays[wp] : 0;
    case TTM_ACTIVATE:
        st->active = wp != 0;
        // While inactive, relayed messages find no tool; clearing the current one here makes the
        // first hit after reactivation count as entering.
        if (!st->active) st->current = -1;
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace ui::detail

namespace {
// The list shared by enableToolTips and toolTipsEnabled, built on first use.
std::vector<HWND>& toolTipWindows()
{
    static std::vector<HWND> windows;
    return windows;
}
}  // namespace

namespace ui {

void enableToolTips(HWND window, bool enable)
{
    std::vector<HWND>& windows = toolTipWindows();
    // Erasing first keeps a window at most once in the list however often it is enabled, and lets
    // a destroyed window still be removed.
    std::erase(windows, window);
    if (enable && IsWindow(window)) windows.push_back(window);
}

bool toolTipsEnabled(HWND window)
{
    const std::vector<HWND>& windows = toolTipWindows();
    // Destroying a window does not take it off the list, so IsWindow is checked as well.
    return IsWindow(window) && std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Asks the window directly with the notification a tooltip control would send, the control's
// handle serving as id; no tooltip window is involved.
std::u16string controlToolTip(HWND window, HWND control)
{
    if (!toolTipsEnabled(window) || !IsWindow(control)) return {};
    NMTTDISPINFOW request{};
    request.hdr.code = TTN_NEEDTEXTW;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(control);
    request.uFlags = TTF_IDISHWND;
    request.lpszText = request.szText;
    SendMessageW(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    // The handler may write into szText, point lpszText elsewhere or do nothing. The zeroed
    // request then yields an empty string.
    const char16_t* text = request.lpszText ? request.lpszText : request.szText;
    if (reinterpret_cast<uintptr_t>(text) <= 0xFFFF) return {};  // a resource number: not asked here
    return text;
}

std::u16string listItemToolTip(HWND list, POINT client)
{
    if (!IsWindow(list)) return {};
    POINT screen = client;
    ClientToScreen(list, &screen);
    // The request carries no position, so the cursor is really moved to the point first, in screen
    // coordinates, where a handler can read it.
    SetCursorPos(screen.x, screen.y);
    NMTTDISPINFOW request{};
    request.hdr.code = TTN_NEEDTEXTW;
    request.lpszText = request.szText;
    // Here a zero result means no tip, whereas controlToolTip ignores the result.
    if (!SendMessageW(list, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request))) return {};
    const char16_t* text = request.lpszText ? request.lpszText : request.szText;
    if (reinterpret_cast<uintptr_t>(text) <= 0xFFFF) return {};
    // The conversion to std::u16string copies the text before request, which may hold it, goes out
    // of scope.
    return text;
}

}  // namespace ui
