// The class library's synchronisation objects: a recursive critical section and an event, both usable
// from any thread. Header only: they need nothing of the window tree.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "win/types.h"

class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

// Recursive: the thread that holds it may take it again, and gives it back as often.
class CCriticalSection : public CSyncObject {
public:
    BOOL Lock(DWORD = INFINITE) override
    {
        m_mutex.lock();
        return TRUE;
    }
    BOOL Unlock() override
    {
        m_mutex.unlock();
        return TRUE;
    }
    // For std::lock_guard and std::unique_lock.
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

// Lock waits until the event is signalled; an auto-reset event lets one waiter through and resets.
class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE)
        : m_signalled(initiallyOwn != FALSE), m_manual(manualReset != FALSE)
    {
    }
    BOOL SetEvent()
    {
        {
            std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        m_changed.notify_all();
        return TRUE;
    }
    BOOL ResetEvent()
    {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
        return TRUE;
    }
    BOOL Lock(DWORD timeout = INFINITE) override
    {
        std::unique_lock lock(m_mutex);
        auto ready = [this] { return m_signalled; };
        if (timeout == INFINITE)
            m_changed.wait(lock, ready);
        else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeout), ready))
            return FALSE;
        if (!m_manual) m_signalled = false;
        return TRUE;
    }
    BOOL Unlock() override { return TRUE; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;
    bool m_manual;
};
