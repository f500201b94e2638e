// The run-time's thread start, waits on several handles and the performance counter.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include "win/process.h"
#include "win/thread.h"

namespace {

// A gate for the threads: each one waits until this reaches its own number, so raising it to 1
// lets only thread 1 end. The tests share it, hence the reset to 0 before threads start.
std::atomic<int> g_release{0};

// Reads its number through the pointer until it ends, so the variable must outlive the thread; the
// tests wait for all threads before they return. The exit code is 40 plus the number, 41 for the
// first.
unsigned waitForRelease(void* p)
{
    while (g_release.load() < *static_cast<int*>(p)) Sleep(1);
    return 40u + static_cast<unsigned>(*static_cast<int*>(p));
}

TEST(ThreadWait, BeginThreadRunsTheRoutineAndWaitAllSeesEveryEnd)
{
    g_release = 0;
    int order[3] = {1, 2, 3};
    HANDLE handles[3];
    for (int i = 0; i < 3; ++i) {
        unsigned id = 0;
        handles[i] = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, waitForRelease, &order[i], 0, &id));
        ASSERT_NE(handles[i], nullptr);
        EXPECT_NE(id, 0u);
    }
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    g_release = 1;  // only the first may end
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, INFINITE), WAIT_OBJECT_0);
    // One ended thread is not enough when all are asked for.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    g_release = 3;
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GetExitCodeThread(handles[i], &code));
        EXPECT_EQ(code, 41u + static_cast<unsigned>(i));
        EXPECT_TRUE(CloseHandle(handles[i]));
    }
}

TEST(ThreadWait, AnyAnswersTheIndexOfTheEndedThread)
{
    g_release = 0;
    // The gate stands at 0, so the thread with 0 ends at once while the one with 5 keeps waiting:
    // the answer must be index 1.
    int late = 5, early = 0;
    HANDLE handles[2] = {reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, waitForRelease, &late, 0, nullptr)),
                         reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, waitForRelease, &early, 0, nullptr))};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    g_release = 5;
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, INFINITE), WAIT_OBJECT_0);
    for (HANDLE h : handles) CloseHandle(h);
}

TEST(ThreadWait, RefusedStartsAndBadWaits)
{
    errno = 0;
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(errno, EINVAL);
    int one = 0;
    // Starting a thread suspended is refused, and the routine does not run.
    EXPECT_EQ(_beginthreadex(nullptr, 0, waitForRelease, &one, 0x4 /* CREATE_SUSPENDED */, nullptr), 0u);
    HANDLE none[1] = {nullptr};
    EXPECT_EQ(WaitForMultipleObjects(0, none, TRUE, 0), WAIT_FAILED);
    // The array has one element, so this count has to be refused before the handles are read.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, none, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(1, none, TRUE, 0), WAIT_FAILED);
}

TEST(ThreadWait, PerformanceCounterIsMonotonicAtTenMegahertz)
{
    LARGE_INTEGER f, a, b;
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    // One tick is 100 ns, so a millisecond has 10000 ticks and the sleep of 5 ms below at least
    // 50000.
    EXPECT_EQ(f.QuadPart, 10000000);
    ASSERT_TRUE(QueryPerformanceCounter(&a));
    Sleep(5);
    ASSERT_TRUE(QueryPerformanceCounter(&b));
    EXPECT_GE(b.QuadPart - a.QuadPart, 5 * 10000);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

}  // namespace
