// Threads of CreateThread with their own queues: messages posted to a thread's id reach its GetMessageW,
// which waits for them; a thread's handle waits and answers its exit code; the scripted user's `settle`
// waits until such threads have ended and what they posted is handled, and paints what is invalid.
#include <gtest/gtest.h>

#include <atomic>

#include "ui/script.h"
#include "ui/user.h"
#include "win/process.h"
#include "win/thread.h"

namespace {

struct Echo {
    std::atomic<int> seen{0};
    std::atomic<int> sum{0};
};

// Adds the wParam of every WM_USER until WM_QUIT; answers the sum.
DWORD echoLoop(LPVOID p) {
    auto* e = static_cast<Echo*>(p);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        if (m.message != WM_USER) continue;
        ++e->seen;
        e->sum += static_cast<int>(m.wParam);
    }
    return static_cast<DWORD>(e->sum.load());
}

TEST(Threads, MessagesReachTheThreadWhichWaitsForThem) {
    Echo e;
    DWORD id = 0;
    HANDLE h = CreateThread(nullptr, 0, echoLoop, &e, 0, &id);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_TRUE(win::findCreatedThread(id, nullptr));
    // An empty queue does not end its loop.
    EXPECT_EQ(WaitForSingleObject(h, 150), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    for (WPARAM v : {1, 2, 40}) EXPECT_TRUE(PostThreadMessageW(id, WM_USER, v, 0));
    EXPECT_TRUE(PostThreadMessageW(id, WM_QUIT, 0, 0));
    EXPECT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, 43u);
    EXPECT_EQ(e.seen, 3);
    EXPECT_FALSE(win::findCreatedThread(id, nullptr)) << "an ended thread is no longer reached by its id";
    EXPECT_TRUE(CloseHandle(h));
    // Nothing posted to this thread's own queue on the way.
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(Threads, RefusedRequestsAndForeignHandles) {
    Echo e;
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, &e, 0, nullptr), nullptr);
    EXPECT_EQ(CreateThread(nullptr, 0, echoLoop, &e, 0x4 /* CREATE_SUSPENDED */, nullptr), nullptr);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(nullptr, &code));
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(intptr_t{12345}), 0), WAIT_FAILED);
}

struct Painted {
    int paints = 0;
    int posted = 0;
};
Painted g_painted;

LRESULT countingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        ++g_painted.paints;
        return 0;
    }
    if (msg == WM_APP) {
        ++g_painted.posted;
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

DWORD postLater(LPVOID p) {
    Sleep(100);
    PostMessageW(static_cast<HWND>(p), WM_APP, 0, 0);
    return 0;
}

TEST(Threads, SettleWaitsForThreadsAndWhatTheyPostAndPaints) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = countingProc;
    wc.lpszClassName = u"OrvaSettleTest";
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, u"OrvaSettleTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    g_painted = {};
    InvalidateRect(w, nullptr, FALSE);
    HANDLE h = CreateThread(nullptr, 0, postLater, w, 0, nullptr);
    ASSERT_NE(h, nullptr);
    std::string error;
    ui::script::clear();
    ASSERT_TRUE(ui::script::runOnWindow(w, u"settle", &error)) << error;
    EXPECT_EQ(g_painted.posted, 1) << "the thread's message was handled before settle ended";
    EXPECT_EQ(g_painted.paints, 1);
    EXPECT_EQ(win::runningCreatedThreads(), 0u);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    CloseHandle(h);
    DestroyWindow(w);
}

}  // namespace
