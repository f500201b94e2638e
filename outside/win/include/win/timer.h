// Timers on one process-wide clock. The clock follows real time (monotonic) unless a test takes control of
// it with clockSetManual(true); then time moves only by clockAdvance, which fires every timer that falls
// due, in time order, once for each time it falls due.
//
// In real time nothing fires by itself: the program's message loop calls runDueTimers (and may sleep with
// waitForNextTimer). A timer with a TIMERPROC calls it; any other timer goes to the sink the UI framework
// installs (it posts WM_TIMER to the window); with neither, the timer is dropped. Callbacks run on the
// thread that pumps, never under a lock, and may set or kill timers.
#pragma once

#include <functional>

#include "win/types.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

extern "C" {
// With a window, the timer is (window, id) and a second call with the same pair replaces it. Without a
// window, an id of an existing window-less timer replaces that timer; any other id gives a new id, which
// is returned. Intervals are held between USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM.
ORVA_WIN_API UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
ORVA_WIN_API BOOL KillTimer(HWND window, UINT_PTR id);
}

namespace win {
// The message number a TIMERPROC receives.
constexpr UINT kTimerMessage = 0x0113;

using TimerSink = std::function<void(HWND window, UINT_PTR id, DWORD time)>;
// An empty function removes the sink.
ORVA_WIN_API void setTimerSink(TimerSink sink);

// Fires each timer that is due now once (several missed periods fire once, as WM_TIMER does) and schedules
// it one interval from now. Returns how many fired.
ORVA_WIN_API size_t runDueTimers();
// Milliseconds until the next timer is due (0 when one is due), INFINITE when there is none.
ORVA_WIN_API DWORD msUntilNextTimer();
// Sleeps until a timer is due, at most maxMs; a SetTimer or KillTimer meanwhile wakes it. True when a timer
// is due. Under the manual clock it does not sleep.
ORVA_WIN_API bool waitForNextTimer(DWORD maxMs);

// The timer clock in milliseconds.
ORVA_WIN_API ULONGLONG clockNow();
// Switching keeps the clock's value continuous.
ORVA_WIN_API void clockSetManual(bool manual);
ORVA_WIN_API bool clockIsManual();
// Manual clock only: moves time on by ms and fires what falls due on the way.
ORVA_WIN_API void clockAdvance(DWORD ms);
}  // namespace win
