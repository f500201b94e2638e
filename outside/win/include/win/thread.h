// Threads of the process: CreateThread and the run-time's _beginthreadex over std::thread, waits on a
// thread's handle and its exit code.
// A thread made here has a message queue of its own in the UI framework (PostThreadMessageW reaches it by
// its id, and its GetMessageW waits for the next message instead of ending when the queue is empty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>

#include "win/process.h"
#include "win/types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

extern "C" {
// The thread runs at once (CREATE_SUSPENDED is refused); its id (the value GetCurrentThreadId gives on
// it) in *threadId when asked. The handle names the thread until CloseHandle; the thread itself runs on.
ORVA_WIN_API HANDLE CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                                 DWORD creationFlags, LPDWORD threadId);
// The run-time's form: a handle as an integer, 0 when the thread cannot be started (errno EINVAL for no
// routine or CREATE_SUSPENDED). The handle is closed with CloseHandle, as on Windows.
ORVA_WIN_API uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void* parameter),
                                      void* parameter, unsigned initFlags, unsigned* threadId);
// STILL_ACTIVE (259) while the thread runs, then the value its routine returned.
ORVA_WIN_API BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
}

namespace win {
// The id of a thread as GetCurrentThreadId reports it.
ORVA_WIN_API DWORD threadIdOf(std::thread::id id);
// The running thread made by CreateThread whose id that is; false for any other id.
ORVA_WIN_API bool findCreatedThread(DWORD id, std::thread::id* out);
// Whether the calling thread was made by CreateThread.
ORVA_WIN_API bool isCreatedThread();
// Threads made by CreateThread whose routine has not yet returned.
ORVA_WIN_API size_t runningCreatedThreads();
}  // namespace win
