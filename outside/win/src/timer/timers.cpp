// SetTimer/KillTimer on the process-wide timer clock.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "win/process.h"
#include "win/timer.h"

namespace win {
namespace {

// A timer as set. runDueTimers and clockAdvance work on copies, since the entry in the map may
// change or vanish while a callback runs.
struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    DWORD interval = 0;
    TIMERPROC proc = nullptr;
    ULONGLONG due = 0;
    uint64_t serial = 0;  // changes when the timer is set again; orders timers due at the same time
};

using Key = std::pair<uintptr_t, UINT_PTR>;

// Everything here is guarded by `mutex`, and the methods ending in Locked need it held. `changed`
// wakes waitForNextTimer when a timer is set or killed or the mode switches.
struct Clock {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<Key, Timer> timers;
    bool manual = false;
    ULONGLONG manualNow = 0;
    LONGLONG offset = 0;  // real clock = tick count + offset, so switching modes keeps the value
    uint64_t serial = 0;
    UINT_PTR nextId = 1;
    TimerSink sink;

    ULONGLONG nowLocked() const
    {
        return manual ? manualNow : static_cast<ULONGLONG>(static_cast<LONGLONG>(GetTickCount64()) + offset);
    }

    // The timer due first (ties in the order they were set), if any is due at or before limit.
    const Timer* firstDueLocked(ULONGLONG limit) const
    {
        const Timer* best = nullptr;
        for (auto& [k, t] : timers)
            if (t.due <= limit && (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)))
                best = &t;
        return best;
    }
};

Clock& timerClock()
{
    // Never destroyed, so the clock stays usable while other static objects are torn down at exit.
    static auto* c = new Clock;
    return *c;
}

// The same id on two windows names two timers; timers without a window share the null one.
Key keyOf(HWND window, UINT_PTR id) { return {reinterpret_cast<uintptr_t>(window), id}; }

// Must be called without the mutex: a callback may call SetTimer or KillTimer, which lock it
// again, and it is not recursive.
void deliver(const Timer& t, DWORD time, const TimerSink& sink)
{
    if (t.proc)
        t.proc(t.window, kTimerMessage, t.id, time);
    else if (sink)
        sink(t.window, t.id, time);
}

}  // namespace

void setTimerSink(TimerSink sink)
{
    auto& c = timerClock();
    std::lock_guard lock(c.mutex);
    c.sink = std::move(sink);
}

size_t runDueTimers()
{
    auto& c = timerClock();
    std::vector<Timer> due;
    TimerSink sink;
    ULONGLONG now;
    {
        std::lock_guard lock(c.mutex);
        now = c.nowLocked();
        for (auto& [k, t] : c.timers)
            if (t.due <= now) due.push_back(t);
        std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.serial < b.serial;
        });
        // Set again before any callback runs, counting from now, so missed periods collapse into
        // one. With an interval of 100 and a due time of 100, a run at 350 fires once and the next
        // is due at 450. The serial stays, or the check below would skip every timer.
        for (auto& t : due) c.timers[keyOf(t.window, t.id)].due = now + t.interval;
        sink = c.sink;
    }
    size_t fired = 0;
    for (auto& t : due) {
        {
            // A callback earlier in this run may have killed or replaced it.
            std::lock_guard lock(c.mutex);
            auto it = c.timers.find(keyOf(t.window, t.id));
            if (it == c.timers.end() || it->second.serial != t.serial) continue;
        }
        deliver(t, static_cast<DWORD>(now), sink);
        ++fired;
    }
    return fired;
}

DWORD msUntilNextTimer()
{
    auto& c = timerClock();
    std::lock_guard lock(c.mutex);
    if (c.timers.empty()) return INFINITE;
    ULONGLONG now = c.nowLocked();
    ULONGLONG first = ~0ull;
    for (auto& [k, t] : c.timers) first = std::min(first, t.due);
    if (first <= now) return 0;
    // Capped one below INFINITE, which would otherwise read as having no timer at all.
    return static_cast<DWORD>(std::min<ULONGLONG>(first - now, INFINITE - 1));
}

// Tells whether a timer is due. False can come before maxMs has passed, when timers were set or
// killed or the mode changed, so the caller has to look again.
bool waitForNextTimer(DWORD maxMs)
{
    auto& c = timerClock();
    std::unique_lock lock(c.mutex);
    auto dueNow = [&] {
        ULONGLONG now = c.nowLocked();
        return c.firstDueLocked(now) != nullptr;
    };
    // Manual time does not pass by itself, so waiting would be pointless.
    if (c.manual || dueNow()) return dueNow();
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        ULONGLONG now = GetTickCount64();
        ULONGLONG waited = now - start;
        if (maxMs != INFINITE && waited >= maxMs) return dueNow();
        ULONGLONG slice = maxMs == INFINITE ? ~0ull : maxMs - waited;
        ULONGLONG clockNowValue = c.nowLocked();
        // Sleeps until the nearest due time or the end of maxMs: with 50 ms left and a timer due
        // in 20, the slice is 20. It stays at ~0 only with no timers and no limit, and then just a
        // notification ends the wait.
        for (auto& [k, t] : c.timers) slice = std::min(slice, t.due > clockNowValue ? t.due - clockNowValue : 0);
        uint64_t before = c.serial;
        size_t count = c.timers.size();
        if (slice == ~0ull)
            c.changed.wait(lock);
        else
            c.changed.wait_for(lock, std::chrono::milliseconds(slice));
        if (c.manual || dueNow() || c.serial != before || c.timers.size() != count) return dueNow();
    }
}

ULONGLONG clockNow()
{
    auto& c = timerClock();
    std::lock_guard lock(c.mutex);
    return c.nowLocked();
}

void clockSetManual(bool manual)
{
    auto& c = timerClock();
    std::lock_guard lock(c.mutex);
    if (manual == c.manual) return;
    // Read under the old mode, before the switch. Leaving manual at 5000 with a tick count of 8000
    // makes the offset -3000, so the clock still reads 5000.
    ULONGLONG now = c.nowLocked();
    if (manual)
        c.manualNow = now;
    else
        c.offset = static_cast<LONGLONG>(now) - static_cast<LONGLONG>(GetTickCount64());
    c.manual = manual;
    c.changed.notify_all();
}

bool clockIsManual()
{
    auto& c = timerClock();
    std::lock_guard lock(c.mutex);
    return c.manual;
}

// Moves the manual clock and fires timers on the way, each at its own due time. A timer of 100 ms
// set at 0 fires at 100, 200 and 300 in an advance of 350. Does nothing on the real clock.
void clockAdvance(DWORD ms)
{
    auto& c = timerClock();
    ULONGLONG target;
    {
        std::lock_guard lock(c.mutex);
        if (!c.manual) return;
        target = c.manualNow + ms;
    }
    for (;;) {
        Timer t;
        TimerSink sink;
        {
            std::lock_guard lock(c.mutex);
            // Searched afresh each round, so a timer that a callback sets within the target fires
            // in this same advance.
            const Timer* next = c.firstDueLocked(target);
            if (!next || !c.manual) break;
            t = *next;
            // An overdue timer must not turn the clock back.
            c.manualNow = std::max(c.manualNow, t.due);
            c.timers[keyOf(t.window, t.id)].due = t.due + t.interval;
            sink = c.sink;
        }
        deliver(t, static_cast<DWORD>(t.due), sink);
    }
    std::lock_guard lock(c.mutex);
    // A callback may have advanced the clock past this target itself.
    if (c.manual) c.manualNow = std::max(c.manualNow, target);
}

}  // namespace win

using namespace win;

extern "C" {

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    auto& c = timerClock();
    std::lock_guard lock(c.mutex);
    // Without a window, an id is kept only if it names an existing timer, which is then replaced;
    // otherwise a free one is drawn.
    if (!window && (id == 0 || !c.timers.count(keyOf(nullptr, id)))) {
        do {
            id = c.nextId++;
            if (c.nextId == 0) c.nextId = 1;
        } while (c.timers.count(keyOf(nullptr, id)));
    }
    Timer& t = c.timers[keyOf(window, id)];
    t.window = window;
    t.id = id;
    t.interval = elapse;
    t.proc = proc;
    t.due = c.nowLocked() + elapse;
    // A new serial makes copies taken by a running runDueTimers stale, so the old setting no
    // longer fires.
    t.serial = ++c.serial;
    c.changed.notify_all();
    // Zero would mean failure, so a window's timer with id 0 reports 1.
    return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    auto& c = timerClock();
    std::lock_guard lock(c.mutex);
    if (!c.timers.erase(keyOf(window, id))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Lets a waiter notice the change and work out its wait again.
    c.serial++;
    c.changed.notify_all();
    return TRUE;
}

}  // extern "C"
