// Timers on the clock that tests drive.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "win/timer.h"

namespace {

struct Fired {
    HWND window;
    UINT_PTR id;
    ULONGLONG at;  // clock time relative to the start of the test
    bool operator==(const Fired&) const = default;
};

std::vector<Fired>* g_fired = nullptr;
ULONGLONG g_start = 0;
UINT_PTR g_killFromCallback = 0;

void CALLBACK_record(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    EXPECT_EQ(message, win::kTimerMessage);
    g_fired->push_back({window, id, static_cast<DWORD>(time - static_cast<DWORD>(g_start))});
    if (id == g_killFromCallback) KillTimer(window, id);
}

HWND window(uintptr_t v) { return reinterpret_cast<HWND>(v); }

class WinTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::clockSetManual(true);
        g_start = win::clockNow();
        g_fired = &fired;
        g_killFromCallback = 0;
        win::setTimerSink([this](HWND w, UINT_PTR id, DWORD time) {
            fired.push_back({w, id, static_cast<DWORD>(time - static_cast<DWORD>(g_start))});
        });
    }
    void TearDown() override
    {
        for (auto& [w, id] : timers) KillTimer(w, id);
        win::setTimerSink({});
        win::clockSetManual(false);
        g_fired = nullptr;
    }
    UINT_PTR set(HWND w, UINT_PTR id, UINT ms, TIMERPROC proc = CALLBACK_record)
    {
        UINT_PTR r = SetTimer(w, id, ms, proc);
        timers.emplace_back(w, w ? id : r);
        return r;
    }

    std::vector<Fired> fired;
    std::vector<std::pair<HWND, UINT_PTR>> timers;
};

TEST_F(WinTimer, FireInTimeOrderAsOftenAsTheyFallDue)
{
    set(window(1), 1, 30);
    set(window(1), 2, 50);
    win::clockAdvance(149);
    win::clockAdvance(1);  // exactly on the boundary: both are due at 150
    std::vector<Fired> expected{{window(1), 1, 30},  {window(1), 2, 50},  {window(1), 1, 60}, {window(1), 1, 90},
                                {window(1), 2, 100}, {window(1), 1, 120}, {window(1), 1, 150}, {window(1), 2, 150}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(win::clockNow() - g_start, 150u);
    EXPECT_EQ(win::runDueTimers(), 0u);  // nothing is left over
    EXPECT_EQ(win::msUntilNextTimer(), 30u);
}

TEST_F(WinTimer, KillTimerStopsThem)
{
    set(window(7), 1, 10);
    set(window(7), 2, 25);
    win::clockAdvance(20);
    EXPECT_TRUE(KillTimer(window(7), 1));
    EXPECT_FALSE(KillTimer(window(7), 1));
    EXPECT_FALSE(KillTimer(window(8), 2));  // the id belongs to another window
    win::clockAdvance(40);
    std::vector<Fired> expected{{window(7), 1, 10}, {window(7), 1, 20}, {window(7), 2, 25}, {window(7), 2, 50}};
    EXPECT_EQ(fired, expected);

    // Killed from its own callback while a long advance would fire it many times.
    EXPECT_TRUE(KillTimer(window(7), 2));
    fired.clear();
    UINT_PTR id = set(nullptr, 0, 10);
    g_killFromCallback = id;
    win::clockAdvance(100);
    EXPECT_EQ(fired, (std::vector<Fired>{{nullptr, id, 70}}));
    EXPECT_EQ(win::msUntilNextTimer(), INFINITE);
}

TEST_F(WinTimer, IdsFollowTheWindowsRules)
{
    // The same window and id replace the timer: it fires on the new interval only.
    set(window(3), 9, 100, nullptr);
    set(window(3), 9, 40, nullptr);
    // Window-less timers get new ids unless the id of an existing one is given.
    UINT_PTR a = set(nullptr, 0, 1000);
    UINT_PTR b = set(nullptr, 0, 1000);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(set(nullptr, a, 60), a);
    UINT_PTR c = set(nullptr, 0x7777, 1000);
    EXPECT_NE(c, 0x7777u);  // not an existing id: a new one
    // Intervals below the minimum are raised to it.
    set(window(4), 1, 0, nullptr);
    win::clockAdvance(80);
    std::vector<Fired> expected{{window(4), 1, 10}, {window(4), 1, 20}, {window(4), 1, 30}, {window(3), 9, 40},
                                {window(4), 1, 40}, {window(4), 1, 50}, {nullptr, a, 60},  {window(4), 1, 60},
                                {window(4), 1, 70}, {window(3), 9, 80}, {window(4), 1, 80}};
    EXPECT_EQ(fired, expected);
}

TEST_F(WinTimer, WindowTimersWithoutSinkAreDropped)
{
    win::setTimerSink({});
    set(window(5), 1, 10, nullptr);
    set(window(5), 2, 10);  // a callback still runs
    win::clockAdvance(10);
    EXPECT_EQ(fired, (std::vector<Fired>{{window(5), 2, 10}}));
}

TEST_F(WinTimer, PumpInRealTime)
{
    win::clockSetManual(false);
    UINT_PTR id = set(nullptr, 0, 10);
    // Each pump fires what is due once; waiting ends when the timer is due.
    while (fired.empty()) {
        win::waitForNextTimer(1000);
        win::runDueTimers();
    }
    EXPECT_EQ(fired.front().id, id);
    EXPECT_EQ(fired.front().window, nullptr);
    KillTimer(nullptr, id);
    timers.clear();
    EXPECT_EQ(win::msUntilNextTimer(), INFINITE);
    EXPECT_FALSE(win::waitForNextTimer(0));
}

}  // namespace
