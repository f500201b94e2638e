// The window tree, focus and the message queue.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls.h"
#include "ui/user.h"

namespace {

// Builds small window trees and checks the messages, order, positions, focus and queue state that
// follow from calls on them. Windows of the Recorder class append a chosen set of messages to one
// global list and then act by default; the fixture empties that list and the message queue before
// it makes the top window. Tests that watch other messages, or change one, put a lambda in place
// of a window's procedure and chain to the old one, which they keep in a static.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
};
std::vector<Seen> g_seen;

LRESULT recordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Tests compare whole sequences and counts of this list, such as exactly two entries for a
    // focus change, so recording one more message here can break them.
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_DESTROY || msg == WM_NCDESTROY || msg == WM_TIMER ||
        msg == WM_APP + 1 || msg == WM_PAINT)
        g_seen.push_back({h, msg, wp});
    // WM_PAINT must go on too: the default handling validates the window, and without it the next
    // UpdateWindow would paint again.
    return DefWindowProcW(h, msg, wp, lp);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A class name can be registered just once in a process, so the static's initialiser runs
        // for the first test and the others reuse its answer.
        static bool registered = [] {
            WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, recordingProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                           u"Recorder", nullptr};
            return RegisterClassExW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        g_seen.clear();
        // Messages an earlier test left in the queue would otherwise be the first ones peeked.
        ui::clearQueue();
        // A popup without caption or border: its client area starts at the window's own corner,
        // 100,50, which the coordinate tests count on.
        top = CreateWindowExW(0, u"Recorder", u"Top", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override {
        // Some tests destroy the top window themselves.
        if (IsWindow(top)) DestroyWindow(top);
        // The focus is shared by all tests, so none is left for the next one.
        SetFocus(nullptr);
    }
    HWND child(int id, HWND parent = nullptr, const char16_t* cls = u"Recorder") {
        // The id also sets the place: child(1) lies at 10,20 and is 30 by 10. For a child window
        // the menu parameter carries the id.
        return CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10 * id, 20, 30, 10,
                               parent ? parent : top, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr,
                               nullptr);
    }
    HWND top = nullptr;
};

// UpdateWindow paints a window invalidated since it last did, once; nothing else paints it by itself.
TEST_F(WindowTest, UpdateWindowPaintsOnlyAnInvalidatedWindow) {
    auto paints = [] {
        size_t n = 0;
        for (const Seen& s : g_seen) n += s.message == WM_PAINT;
        return n;
    };
    EXPECT_TRUE(UpdateWindow(top));
    EXPECT_EQ(paints(), 0u);
    EXPECT_TRUE(InvalidateRect(top, nullptr, TRUE));
    EXPECT_EQ(paints(), 0u);
    EXPECT_TRUE(UpdateWindow(top));
    EXPECT_EQ(paints(), 1u);
    EXPECT_TRUE(UpdateWindow(top));
    EXPECT_EQ(paints(), 1u);
    EXPECT_FALSE(UpdateWindow(nullptr));
}

TEST_F(WindowTest, TreeIdsAndTexts) {
    HWND a = child(10), b = child(11);
    EXPECT_EQ(GetDlgItem(top, 11), b);
    EXPECT_EQ(GetDlgCtrlID(a), 10);
    EXPECT_EQ(GetParent(a), top);
    // Children stand in the order they were made, so the first one made is GW_CHILD and the next
    // follows it.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_TRUE(IsChild(top, b));
    EXPECT_TRUE(SetWindowTextW(b, u"abc"));
    char16_t buf[3];
    EXPECT_EQ(GetWindowTextW(b, buf, 3), 2);  // cut to the buffer, terminated
    EXPECT_EQ(std::u16string(buf), u"ab");
    // The length is that of the whole text, not of the part that fitted the buffer above.
    EXPECT_EQ(GetWindowTextLengthW(b), 3);
    EXPECT_EQ(GetDlgItem(top, 99), nullptr);
}

TEST_F(WindowTest, HandlesAreNeverReused) {
    HWND a = child(1);
    DestroyWindow(a);
    EXPECT_FALSE(IsWindow(a));
    // Made with the same parent and id right after the first is gone, the likeliest case for a
    // handle to come back.
    HWND b = child(1);
    EXPECT_NE(a, b);
    EXPECT_EQ(SendMessageW(a, WM_SETTEXT, 0, 0), 0);  // a dead handle is refused, no crash
}

TEST_F(WindowTest, DestroyGoesParentFirstThenChildren) {
    HWND a = child(1);
    HWND aa = child(2, a);
    // The count covers the whole process, so the test compares the difference: top, a and aa make
    // three.
    size_t before = ui::windowCount();
    DestroyWindow(top);
    std::vector<std::pair<HWND, UINT>> order;
    for (auto& s : g_seen) order.push_back({s.window, s.message});
    // WM_DESTROY goes down the tree while the children still exist; WM_NCDESTROY comes back up, so
    // a parent's last message follows those of its children.
    std::vector<std::pair<HWND, UINT>> want{{top, WM_DESTROY}, {a, WM_DESTROY},   {aa, WM_DESTROY},
                                            {aa, WM_NCDESTROY}, {a, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, want);
    EXPECT_EQ(ui::windowCount(), before - 3);
}

TEST_F(WindowTest, FocusMovesWithKillThenSet) {
    HWND a = child(1), b = child(2);
    SetFocus(a);
    // Drops the messages of the first SetFocus, so that just the change from a to b is counted.
    g_seen.clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].window, a);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_KILLFOCUS));
    // The wParam of WM_KILLFOCUS is the window that gets the focus next.
    EXPECT_EQ(reinterpret_cast<HWND>(g_seen[0].wParam), b);
    EXPECT_EQ(g_seen[1].window, b);
    EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(GetFocus(), b);
    EnableWindow(b, FALSE);  // a disabled window loses the focus
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, CoordinatesMapThroughTheTree) {
    HWND a = CreateWindowExW(0, u"Recorder", u"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, top,
                             reinterpret_cast<HMENU>(1), nullptr, nullptr);
    RECT r;
    GetWindowRect(a, &r);
    // The child's place in its parent plus the parent's on the screen: 10 + 100 and 20 + 50.
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    POINT p{5, 5};
    ClientToScreen(a, &p);
    EXPECT_EQ(p.x, 115);
    // The point is now 115,75 on the screen; less the top window's corner 100,50 that gives 15,25.
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 25);
    // The point lies in both windows, and the child is answered.
    EXPECT_EQ(WindowFromPoint(POINT{115, 75}), a);
}

TEST_F(WindowTest, PostedMessagesWaitInTheQueue) {
    PostMessageW(top, WM_APP + 1, 7, 0);
    // Posting calls no procedure, and neither does PeekMessageW; the message is recorded only once
    // DispatchMessageW hands it over.
    EXPECT_TRUE(g_seen.empty());
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 1));
    DispatchMessageW(&m);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, EnumerationIsDepthFirstAndKeyStateFollowsTheQueue) {
    HWND a = child(1), aa = child(2, a), b = child(3);
    std::vector<HWND> seen;
    EnumChildWindows(
        top, [](HWND h, LPARAM p) -> BOOL {
            // The lambda becomes a plain callback and cannot capture, so the vector comes through
            // the LPARAM; TRUE asks for the next window.
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{a, aa, b}));

    PostMessageW(a, WM_KEYDOWN, VK_CONTROL, 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);  // not before the message is taken
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
    // The high bit of the 16-bit state means the key is down. Taking the message from the queue
    // sets it, with no dispatch needed.
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    PostMessageW(a, WM_KEYUP, VK_CONTROL, 0);
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
    // The whole value is compared, so the toggle bit must be clear as well as the down bit.
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedure) {
    static WNDPROC old = nullptr;
    static int calls = 0;
    // A static keeps its value when the test is repeated in one process, so the count is set back.
    calls = 0;
    HWND a = child(1);
    // SetWindowLongPtrW answers the procedure it replaces. The plus sign turns the lambda into a
    // function pointer, which works only without captures; hence the statics.
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            ++calls;
            return CallWindowProcW(old, h, m, w, l);
        })));
    EXPECT_EQ(old, recordingProc);
    SetWindowTextW(a, u"x");
    EXPECT_EQ(calls, 1);
    SetWindowLongPtrW(a, GWLP_USERDATA, 42);
    EXPECT_EQ(GetWindowLongPtrW(a, GWLP_USERDATA), 42);
}

// The window may change a move before it is made: here it keeps its place and only takes the new size.
TEST_F(WindowTest, PositionChangingMayKeepThePlace) {
    static WNDPROC old = nullptr;
    HWND a = child(1);
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_WINDOWPOSCHANGING) {
                // The structure belongs to the caller, who reads the flags again after this
                // message, so adding one here cancels the move and leaves the size.
                reinterpret_cast<WINDOWPOS*>(l)->flags |= SWP_NOMOVE;
                return 0;
            }
            return CallWindowProcW(old, h, m, w, l);
        })));
    SetWindowPos(a, nullptr, 70, 80, 50, 15, SWP_NOZORDER);
    RECT r{};
    GetWindowRect(a, &r);
    // The rectangle is mapped as two points, from the screen to the parent's client area, and can
    // be compared with the 10,20 that child(1) was made at.
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 15);
}

}  // namespace

namespace {

// A place read from stored settings may lie at the end of the int range: the window goes there and keeps
// its size within the range, without an overflow.
TEST_F(WindowTest, APlaceAtTheEndOfTheRangeKeepsTheRectangleWithinIt) {
    HWND a = top;
    // With the left edge at INT_MAX, adding the width of 400 would overflow; the right edge has to
    // stop at INT_MAX.
    SetWindowPos(a, nullptr, INT_MAX, INT_MIN, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT r{};
    GetWindowRect(a, &r);
    EXPECT_GE(r.right, r.left);
    EXPECT_EQ(r.right, INT_MAX);
    // The window still stands where the first call put it, so the large size is now added to a far
    // place, the other way to leave the range.
    SetWindowPos(a, nullptr, 0, 0, INT_MAX, INT_MAX, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(a, &r);
    EXPECT_GE(r.right, r.left);
    EXPECT_GE(r.bottom, r.top);
}

}  // namespace

namespace {

// Showing and hiding is a completed position change as the system tells it (WM_WINDOWPOSCHANGED after
// WM_SHOWWINDOW), once per change; a placement tells the state a hidden window would show in.
TEST_F(WindowTest, ShowingTellsTheChangeAndAPlacementNeverSaysHidden) {
    static std::vector<std::pair<UINT, UINT>> told;  // message, and the change's show flags
    static WNDPROC old = nullptr;
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Turns the message's shown or hidden wParam into the matching position flag, so both
            // messages can be compared by the same values.
            if (m == WM_SHOWWINDOW) told.emplace_back(m, w ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
            if (m == WM_WINDOWPOSCHANGED)
                told.emplace_back(m, reinterpret_cast<WINDOWPOS*>(l)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
            return CallWindowProcW(old, h, m, w, l);
        })));
    auto placement = [&] {
        WINDOWPLACEMENT p{};
        // GetWindowPlacement expects the structure's size to be set before the call.
        p.length = sizeof p;
        EXPECT_TRUE(GetWindowPlacement(top, &p));
        return p.showCmd;
    };
    using Told = std::vector<std::pair<UINT, UINT>>;
    told.clear();
    ShowWindow(top, SW_HIDE);
    EXPECT_EQ(told, (Told{{WM_SHOWWINDOW, SWP_HIDEWINDOW}, {WM_WINDOWPOSCHANGED, SWP_HIDEWINDOW}}));
    EXPECT_EQ(placement(), UINT(SW_SHOWNORMAL));
    told.clear();
    ShowWindow(top, SW_HIDE);  // no change, nothing told
    EXPECT_TRUE(told.empty());
    ShowWindow(top, SW_SHOW);
    EXPECT_EQ(told, (Told{{WM_SHOWWINDOW, SWP_SHOWWINDOW}, {WM_WINDOWPOSCHANGED, SWP_SHOWWINDOW}}));
    told.clear();
    // Hiding through SetWindowPos must tell the same two messages as ShowWindow does.
    SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_EQ(told, (Told{{WM_SHOWWINDOW, SWP_HIDEWINDOW}, {WM_WINDOWPOSCHANGED, SWP_HIDEWINDOW}})) << "told once";
    ShowWindow(top, SW_SHOWMAXIMIZED);
    // Hiding does not forget the state: the placement still answers maximized, and minimizing
    // afterwards replaces it.
    ShowWindow(top, SW_HIDE);
    EXPECT_EQ(placement(), UINT(SW_SHOWMAXIMIZED));
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_EQ(placement(), UINT(SW_SHOWMINIMIZED));
    // Puts the first procedure back, so TearDown destroys the window without the lambda.
    SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
}

// A window whose losing the focus destroys it (an in-place editor) is hidden without being told of it
// afterwards: nothing is read or sent once it is gone.
TEST_F(WindowTest, AWindowDestroyedAsItLosesTheFocusIsHiddenWithoutAFurtherNotice) {
    static int toldAfter = 0;
    static bool gone = false;
    HWND a = child(1);
    static WNDPROC old = nullptr;
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_WINDOWPOSCHANGED && gone) ++toldAfter;
            // The flag is set before DestroyWindow, so another WM_KILLFOCUS sent while the window
            // is being destroyed does not destroy it again.
            if (m == WM_KILLFOCUS && !gone) {
                gone = true;
                DestroyWindow(h);
                // The window is gone, so the message is not passed to the old procedure.
                return 0;
            }
            return CallWindowProcW(old, h, m, w, l);
        })));
    // Hiding takes the focus away only from a window that has it; this makes WM_KILLFOCUS arrive
    // in the middle of ShowWindow.
    SetFocus(a);
    ShowWindow(a, SW_HIDE);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(toldAfter, 0);
}

// Escape's key-down makes its character when the loop translates it (other keys' characters come with
// the scripted user's keys themselves).
TEST_F(WindowTest, EscapesKeyDownMakesItsCharacter) {
    static std::vector<std::pair<UINT, WPARAM>> keys;
    static WNDPROC old = nullptr;
    HWND a = child(1);
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_KEYUP) keys.emplace_back(m, w);
            return CallWindowProcW(old, h, m, w, l);
        })));
    // Each key message handled before the next comes, as the scripted user presses.
    auto press = [&](UINT key) {
        keys.clear();
        // The low bits hold a repeat count of 1; the key-up's two top bits say that the key was
        // down and is being released.
        for (auto [message, flags] : {std::pair<UINT, LPARAM>{WM_KEYDOWN, 1}, {WM_KEYUP, 0xC0000001}}) {
            PostMessageW(a, message, key, flags);
            MSG m;
            // TranslateMessage posts the character, and this loop takes it before the key-up is
            // posted, so WM_CHAR falls between the two key messages.
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        }
        // Returned as a copy, since the next press clears the static list.
        return keys;
    };
    using Keys = std::vector<std::pair<UINT, WPARAM>>;
    EXPECT_EQ(press(VK_ESCAPE), (Keys{{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}, {WM_KEYUP, VK_ESCAPE}}));
    // An arrow key has no character, so nothing comes between its two messages.
    EXPECT_EQ(press(VK_DOWN), (Keys{{WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_DOWN}}));
    SetWindowLongPtrW(a, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
}

}  // namespace
