// CreateThread over std::thread: the thread's state outlives both the thread and its handles, so a wait
// or an exit code query after the routine returned still answers.
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "../file/internal.h"
#include "win/thread.h"

namespace win::detail {
namespace {

struct ThreadState {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = 0;
};

struct WorkerObject : Object {
    std::shared_ptr<ThreadState> state;
    Kind kind() const override { return Kind::Worker; }
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::thread::id> running;
};

Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

thread_local bool t_created = false;

}  // namespace

bool waitCreatedThread(HANDLE h, DWORD milliseconds, DWORD* result)
{
    auto worker = lookupAs<WorkerObject>(h);
    if (!worker) return false;
    ThreadState& s = *worker->state;
    std::unique_lock lock(s.mutex);
    if (milliseconds == INFINITE) {
        s.ended.wait(lock, [&s] { return s.done; });
    } else if (!s.ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&s] { return s.done; })) {
        *result = WAIT_TIMEOUT;
        return true;
    }
    *result = WAIT_OBJECT_0;
    return true;
}

}  // namespace win::detail

using namespace win::detail;

namespace win {

DWORD threadIdOf(std::thread::id id)
{
    return static_cast<DWORD>(std::hash<std::thread::id>{}(id));
}

bool findCreatedThread(DWORD id, std::thread::id* out)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.running.find(id);
    if (it == r.running.end()) return false;
    if (out) *out = it->second;
    return true;
}

bool isCreatedThread()
{
    return t_created;
}

size_t runningCreatedThreads()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.running.size();
}

}  // namespace win

extern "C" {

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId)
{
    constexpr DWORD kCreateSuspended = 0x4;
    if (!start || (creationFlags & kCreateSuspended)) {
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_shared<ThreadState>();
    auto object = std::make_shared<WorkerObject>();
    object->state = state;
    HANDLE handle = addHandle(object);
    // The id is registered before the routine runs, so a message posted to it at once is not lost.
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    std::thread thread([state, start, parameter] {
        DWORD id = 0;
        {
            Registry& reg = registry();
            std::lock_guard wait(reg.mutex);  // until the creator has registered this thread
            id = win::threadIdOf(std::this_thread::get_id());
        }
        t_created = true;
        DWORD code = start(parameter);
        {
            Registry& reg = registry();
            std::lock_guard l(reg.mutex);
            reg.running.erase(id);
        }
        std::lock_guard l(state->mutex);
        state->done = true;
        state->exitCode = code;
        state->ended.notify_all();
    });
    const DWORD id = win::threadIdOf(thread.get_id());
    r.running[id] = thread.get_id();
    thread.detach();
    lock.unlock();
    if (threadId) *threadId = id;
    return handle;
}

uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* parameter,
                         unsigned initFlags, unsigned* threadId)
{
    if (!start) {
        errno = EINVAL;
        return 0;
    }
    // The routine's signature differs from CreateThread's, so it travels with its parameter.
    struct Call {
        unsigned (*start)(void*);
        void* parameter;
    };
    auto* call = new Call{start, parameter};
    LPTHREAD_START_ROUTINE trampoline = [](LPVOID p) -> DWORD {
        std::unique_ptr<Call> c(static_cast<Call*>(p));
        return c->start(c->parameter);
    };
    DWORD id = 0;
    HANDLE handle = CreateThread(security, stackSize, trampoline, call, initFlags, &id);
    if (!handle) {
        delete call;
        errno = EINVAL;
        return 0;
    }
    if (threadId) *threadId = id;
    return reinterpret_cast<uintptr_t>(handle);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    auto worker = lookupAs<WorkerObject>(thread);
    if (!worker) return fail(ERROR_INVALID_HANDLE);
    if (!exitCode) return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(worker->state->mutex);
    *exitCode = worker->state->done ? worker->state->exitCode : STILL_ACTIVE;
    return TRUE;
}

}  // extern "C"
