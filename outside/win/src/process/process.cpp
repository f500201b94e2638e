// CreateProcessW over posix_spawn, process and thread handles, exit codes, waits and the input-idle signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "../file/internal.h"
#include "win/path.h"
#include "win/process.h"
#include "win/process_log.h"
#include "win/text.h"

namespace win::detail {
namespace {

constexpr const char* kIdleVariable = "ORVA_IDLE_FD";

struct ProcessState {
    pid_t pid = -1;
    int pidfd = -1;   // readable once the process has ended (when the kernel offers pidfds)
    int idleFd = -1;  // read end of the input-idle pipe
    std::mutex mutex;
    bool exited = false;
    DWORD exitCode = STILL_ACTIVE;
    bool idle = false;
    bool terminated = false;
    DWORD terminateCode = 0;

    ~ProcessState()
    {
        if (pidfd >= 0) ::close(pidfd);
        if (idleFd >= 0) ::close(idleFd);
        if (!exited && pid > 0) {
            // Closing the last handle does not end the process; reap it when it ends so no zombie stays.
            pid_t p = pid;
            std::thread([p] { ::waitpid(p, nullptr, 0); }).detach();
        }
    }

    DWORD codeFrom(int status) const
    {
        if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
        int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (terminated && sig == SIGKILL) return terminateCode;
        switch (sig) {
        case SIGABRT: return 3;
        case SIGSEGV:
        case SIGBUS: return 0xC0000005u;
        default: return 1;
        }
    }

    // Collects the exit status if the process has ended. Caller holds mutex.
    bool reapLocked()
    {
        if (exited) return true;
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == pid) {
            exited = true;
            exitCode = codeFrom(status);
        } else if (r < 0 && errno == ECHILD) {
            // Reaped by someone else (a SIGCHLD handler): the status is lost.
            exited = true;
            exitCode = terminated ? terminateCode : 0;
        }
        return exited;
    }

    bool reap()
    {
        std::lock_guard lock(mutex);
        return reapLocked();
    }

    // WAIT_OBJECT_0 once ended, WAIT_TIMEOUT otherwise.
    DWORD wait(DWORD ms)
    {
        if (reap()) return WAIT_OBJECT_0;
        const ULONGLONG deadline = ms == INFINITE ? 0 : GetTickCount64() + ms;
        for (;;) {
            int slice;
            if (ms == INFINITE) {
                slice = pidfd >= 0 ? -1 : 10;
            } else {
                ULONGLONG now = GetTickCount64();
                if (now >= deadline) return reap() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
                ULONGLONG left = deadline - now;
                slice = pidfd >= 0 ? static_cast<int>(std::min<ULONGLONG>(left, 1u << 30))
                                   : static_cast<int>(std::min<ULONGLONG>(left, 10));
            }
            if (pidfd >= 0) {
                struct pollfd p = {pidfd, POLLIN, 0};
                ::poll(&p, 1, slice);
            } else {
                ::usleep(static_cast<useconds_t>(slice) * 1000);
            }
            if (reap()) return WAIT_OBJECT_0;
        }
    }
};

struct ProcessObject : Object {
    std::shared_ptr<ProcessState> state;
    Kind kind() const override { return Kind::Process; }
};

struct ThreadObject : Object {
    std::shared_ptr<ProcessState> state;
    Kind kind() const override { return Kind::Thread; }
};

std::shared_ptr<ProcessState> stateOf(HANDLE h, bool threadToo)
{
    auto obj = lookupHandle(h);
    if (!obj) return nullptr;
    if (obj->kind() == Kind::Process) return static_cast<ProcessObject&>(*obj).state;
    if (threadToo && obj->kind() == Kind::Thread) return static_cast<ThreadObject&>(*obj).state;
    return nullptr;
}

bool executableFile(const std::string& host)
{
    struct stat st;
    return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(host.c_str(), X_OK) == 0;
}

bool existsFile(const std::string& host)
{
    struct stat st;
    return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool hasExtension(std::u16string_view name)
{
    size_t sep = name.find_last_of(u"\\/");
    size_t dot = name.find_last_of(u'.');
    return dot != std::u16string_view::npos && (sep == std::u16string_view::npos || dot > sep);
}

// Windows search order for a program named without a folder: the program's folder, the current folder,
// then PATH (entries split at ';' when there is one, else at ':', the Linux form).
std::optional<std::string> findProgram(std::u16string_view name, DWORD& error)
{
    std::vector<std::u16string> names;
    if (!hasExtension(name)) names.push_back(std::u16string(name) + u".exe");
    names.emplace_back(name);
    error = ERROR_FILE_NOT_FOUND;
    auto tryHost = [&](const std::string& host) -> bool {
        if (executableFile(host)) return true;
        if (existsFile(host)) error = ERROR_ACCESS_DENIED;
        return false;
    };
    bool hasFolder = name.find_first_of(u"\\/:") != std::u16string_view::npos;
    if (hasFolder) {
        for (auto& n : names) {
            std::string host = win::hostPath(n);
            if (tryHost(host)) return host;
        }
        return std::nullopt;
    }
    std::vector<std::u16string> folders;
    folders.push_back(win::utf8ToUtf16(programFolder()));
    folders.push_back(u".");
    if (auto path = envGet("PATH")) {
        std::u16string p = win::utf8ToUtf16(*path);
        char16_t sep = p.find(u';') != std::u16string::npos ? u';' : u':';
        size_t start = 0;
        while (start <= p.size()) {
            size_t end = p.find(sep, start);
            if (end == std::u16string::npos) end = p.size();
            if (end > start) folders.push_back(p.substr(start, end - start));
            start = end + 1;
        }
    }
    for (auto& folder : folders) {
        for (auto& n : names) {
            std::u16string full = folder;
            if (full.back() != u'\\' && full.back() != u'/') full.push_back(u'\\');
            full += n;
            std::string host = win::hostPath(full);
            if (tryHost(host)) return host;
        }
    }
    return std::nullopt;
}

// Entries of a caller's environment block: UTF-16 with CREATE_UNICODE_ENVIRONMENT, else 8-bit (taken as
// UTF-8). The block ends with an empty entry; a block without one within 16 M units is refused.
std::optional<std::vector<std::string>> readEnvironmentBlock(const void* block, bool unicode)
{
    constexpr size_t kLimit = 16u << 20;
    std::vector<std::string> out;
    size_t i = 0;
    if (unicode) {
        auto* p = static_cast<const char16_t*>(block);
        while (i < kLimit && p[i]) {
            size_t start = i;
            while (i < kLimit && p[i]) ++i;
            if (i >= kLimit) return std::nullopt;
            out.push_back(win::utf16ToUtf8(std::u16string_view(p + start, i - start)));
            ++i;
        }
    } else {
        auto* p = static_cast<const char*>(block);
        while (i < kLimit && p[i]) {
            size_t start = i;
            while (i < kLimit && p[i]) ++i;
            if (i >= kLimit) return std::nullopt;
            out.emplace_back(p + start, i - start);
            ++i;
        }
    }
    if (i >= kLimit) return std::nullopt;
    return out;
}

// The process and thread handles of a started process.
void handOut(const std::shared_ptr<ProcessState>& state, DWORD id, LPPROCESS_INFORMATION pi)
{
    auto proc = std::make_shared<ProcessObject>();
    proc->state = state;
    auto thread = std::make_shared<ThreadObject>();
    thread->state = state;
    pi->hProcess = addHandle(std::move(proc));
    pi->hThread = addHandle(std::move(thread));
    pi->dwProcessId = id;
    pi->dwThreadId = id;
}

std::mutex& startLogLock()
{
    static std::mutex m;
    return m;
}

std::vector<win::ProcessStart>& startLog()
{
    static std::vector<win::ProcessStart> log;
    return log;
}

void recordStart(std::u16string application, const std::vector<std::u16string>& args)
{
    std::lock_guard guard(startLogLock());
    startLog().push_back({std::move(application), args});
}

// The Windows shell's program is not on this system: its start is only recorded.
bool isShellProgram(const std::vector<std::u16string>& args)
{
    return !args.empty() && win::compareNoCase(args[0], u"explorer.exe") == 0;
}

// Reported on stderr as one line (the arguments as a command line would carry them) and answered with a
// process that has ended with code 0.
BOOL startShell(const std::vector<std::u16string>& args, LPPROCESS_INFORMATION pi);

// Written by the library's start-up in a child that was given an idle pipe.
std::atomic<int> g_idleFd{-1};

__attribute__((constructor)) void takeIdleDescriptor()
{
    const char* v = std::getenv(kIdleVariable);
    if (!v) return;
    char* end = nullptr;
    long fd = std::strtol(v, &end, 10);
    ::unsetenv(kIdleVariable);  // grandchildren must not signal for this process
    if (end == v || *end != '\0' || fd < 3 || fd > 1 << 20) return;
    struct stat st;
    if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    g_idleFd = static_cast<int>(fd);
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

namespace win {

void signalInputIdle()
{
    int fd = g_idleFd.exchange(-1);
    if (fd < 0) return;
    ssize_t r;
    do {
        r = ::write(fd, "i", 1);
    } while (r < 0 && errno == EINTR);
    ::close(fd);
}

}  // namespace win

extern "C" {

void OrvaSignalInputIdle() { win::signalInputIdle(); }

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION pi)
{
    if (!pi || (!applicationName && !commandLine)) return fail(ERROR_INVALID_PARAMETER);
    if (creationFlags & (CREATE_SUSPENDED | DEBUG_PROCESS)) return fail(ERROR_NOT_SUPPORTED);
    std::u16string cmd = commandLine ? std::u16string(commandLine, length16(commandLine)) : std::u16string();
    std::vector<std::u16string> args = win::splitCommandLine(cmd);
    recordStart(applicationName ? std::u16string(applicationName, length16(applicationName)) : std::u16string(), args);
    if (!applicationName && isShellProgram(args)) return startShell(args, pi);

    std::string program;
    if (applicationName) {
        // The application name is used as given (relative to the current folder), never searched for.
        std::u16string_view app(applicationName, length16(applicationName));
        program = win::hostPath(app);
        if (!executableFile(program)) {
            struct stat st;
            return fail(!program.empty() && ::stat(program.c_str(), &st) == 0 ? DWORD(ERROR_ACCESS_DENIED)
                                                                               : notFoundCode(program));
        }
        if (args.empty()) args.emplace_back(app);
    } else {
        if (args.empty() || args[0].empty()) return fail(ERROR_INVALID_PARAMETER);
        DWORD err = ERROR_FILE_NOT_FOUND;
        auto found = findProgram(args[0], err);
        if (!found) return fail(err);
        program = *found;
    }

    std::string cwd;
    if (currentDirectory) {
        cwd = win::hostPath(std::u16string_view(currentDirectory, length16(currentDirectory)));
        struct stat st;
        if (cwd.empty() || ::stat(cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY);
    }

    std::vector<std::string> env;
    if (environment) {
        auto block = readEnvironmentBlock(environment, creationFlags & CREATE_UNICODE_ENVIRONMENT);
        if (!block) return fail(ERROR_INVALID_PARAMETER);
        env = std::move(*block);
    } else {
        env = envBlock();
    }
    std::string idlePrefix = std::string(kIdleVariable) + "=";
    std::erase_if(env, [&](const std::string& e) { return e.rfind(idlePrefix, 0) == 0 || e.empty() || e[0] == '='; });

    int idle[2];
    if (::pipe2(idle, O_CLOEXEC) != 0) return failErrno();
    env.push_back(idlePrefix + std::to_string(idle[1]));

    std::vector<std::string> argStore;
    for (auto& a : args) argStore.push_back(win::utf16ToUtf8(a));
    std::vector<char*> argv, envp;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // dup2 onto itself clears close-on-exec in the child only, so no other child inherits the pipe.
    posix_spawn_file_actions_adddup2(&actions, idle[1], idle[1]);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(idle[1]);
    if (rc != 0) {
        ::close(idle[0]);
        return fail(rc == ENOENT ? DWORD(ERROR_FILE_NOT_FOUND) : errnoToWin(rc));
    }

    auto state = std::make_shared<ProcessState>();
    state->pid = pid;
    state->idleFd = idle[0];
#ifdef SYS_pidfd_open
    state->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (state->pidfd >= 0) ::fcntl(state->pidfd, F_SETFD, FD_CLOEXEC);
#endif
    handOut(state, static_cast<DWORD>(pid), pi);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode)
{
    auto s = stateOf(process, false);
    if (!s) return fail(ERROR_INVALID_HANDLE);
    if (!exitCode) return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(s->mutex);
    *exitCode = s->reapLocked() ? s->exitCode : STILL_ACTIVE;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    DWORD threadResult = 0;
    if (waitCreatedThread(handle, milliseconds, &threadResult)) return threadResult;
    auto s = stateOf(handle, true);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return s->wait(milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    const ULONGLONG deadline = milliseconds == INFINITE ? 0 : GetTickCount64() + milliseconds;
    auto left = [&]() -> DWORD {
        if (milliseconds == INFINITE) return INFINITE;
        const ULONGLONG now = GetTickCount64();
        return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    };
    if (waitAll) {
        // Every handle has to end, so waiting on each in turn until the deadline is the whole wait.
        for (DWORD i = 0; i < count; ++i) {
            const DWORD r = WaitForSingleObject(handles[i], left());
            if (r != WAIT_OBJECT_0) return r;
        }
        return WAIT_OBJECT_0;
    }
    // No handle here can be waited on together with another, so the first to end is found by polling.
    for (;;) {
        for (DWORD i = 0; i < count; ++i) {
            const DWORD r = WaitForSingleObject(handles[i], 0);
            if (r == WAIT_OBJECT_0) return WAIT_OBJECT_0 + i;
            if (r != WAIT_TIMEOUT) return r;
        }
        if (left() == 0) return WAIT_TIMEOUT;
        Sleep(1);
    }
}

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds)
{
    auto s = stateOf(process, false);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    {
        std::lock_guard lock(s->mutex);
        if (s->idle) return 0;
        if (s->idleFd < 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }
    struct pollfd p = {s->idleFd, POLLIN, 0};
    int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(milliseconds, 0x7FFFFFFF));
    int r;
    do {
        r = ::poll(&p, 1, timeout);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return WAIT_TIMEOUT;
    std::lock_guard lock(s->mutex);
    if (s->idle) return 0;
    char c;
    ssize_t n;
    do {
        n = ::read(s->idleFd, &c, 1);
    } while (n < 0 && errno == EINTR);
    if (n == 1) {
        s->idle = true;
        return 0;
    }
    // Every write end is closed and nothing was written: the process ended without being idle.
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    auto s = stateOf(process, false);
    if (!s) return fail(ERROR_INVALID_HANDLE);
    std::lock_guard lock(s->mutex);
    if (s->reapLocked()) return fail(ERROR_ACCESS_DENIED);
    // Not yet reaped, so the pid cannot have been reused.
    s->terminated = true;
    s->terminateCode = exitCode;
    if (::kill(s->pid, SIGKILL) != 0) return failErrno();
    return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

void GetStartupInfoW(LPSTARTUPINFOW startupInfo)
{
    if (!startupInfo) return;
    std::memset(startupInfo, 0, sizeof *startupInfo);
    startupInfo->cb = sizeof *startupInfo;
}

}  // extern "C"

namespace win::detail {
namespace {

BOOL startShell(const std::vector<std::u16string>& args, LPPROCESS_INFORMATION pi)
{
    std::fprintf(stderr, "CreateProcess %s\n", win::utf16ToUtf8(win::buildCommandLine(args)).c_str());
    auto state = std::make_shared<ProcessState>();
    state->exited = true;
    state->exitCode = 0;
    handOut(state, 0, pi);
    return TRUE;
}

}  // namespace
}  // namespace win::detail

namespace win {

std::vector<ProcessStart> processStartLog()
{
    std::lock_guard guard(detail::startLogLock());
    return detail::startLog();
}

void processStartClear()
{
    std::lock_guard guard(detail::startLogLock());
    detail::startLog().clear();
}

}  // namespace win
