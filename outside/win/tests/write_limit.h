// For tests: writes of this process fail past a size while the object lives, as on a full disk
// (RLIMIT_FSIZE; the signal it raises is ignored, so the write answers EFBIG). Works for root too.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

class WriteLimit {
public:
    explicit WriteLimit(std::size_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WriteLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
