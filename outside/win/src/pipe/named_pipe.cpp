// Named pipes over Unix sockets. The server process holds an OFD lock on "<name>.lock" beside the socket
// while it serves the name, so a socket file left by a process that died is recognised and replaced.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <linux/sockios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "../file/internal.h"
#include "win/pipe.h"
#include "win/text.h"

namespace win::detail {
namespace {

constexpr std::u16string_view kPrefix = u"\\\\.\\pipe\\";

bool isSep(char16_t c) { return c == u'\\' || c == u'/'; }

// The part after \\.\pipe\ (empty when the name is not a pipe name).
std::u16string_view pipePart(std::u16string_view name)
{
    name = name.substr(0, std::min(name.size(), name.find(u'\0')));
    if (name.size() <= kPrefix.size()) return {};
    if (!isSep(name[0]) || !isSep(name[1]) || name[2] != u'.' || !isSep(name[3]) || !isSep(name[8])) return {};
    if (!equalCaseless(name.substr(4, 4), u"pipe")) return {};
    return name.substr(kPrefix.size());
}

std::optional<std::string> pipeFolder(DWORD& error)
{
    std::string dir;
    if (auto v = envGet("ORVA_PIPE_DIR"); v && !v->empty() && (*v)[0] == '/') {
        dir = *v;
        makeFolders(dir, 0700);
    } else if (auto x = envGet("XDG_RUNTIME_DIR"); x && !x->empty() && (*x)[0] == '/') {
        dir = *x + "/orva-pipes";
    } else {
        dir = "/tmp/orva-pipes-" + std::to_string(::geteuid());
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    ::mkdir(dir.c_str(), 0700);
    // The folder must be the user's own real folder, closed to others: pipe names are outside input.
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        error = ERROR_ACCESS_DENIED;
        return std::nullopt;
    }
    if ((st.st_mode & 077) && ::chmod(dir.c_str(), 0700) != 0) {
        error = ERROR_ACCESS_DENIED;
        return std::nullopt;
    }
    return dir;
}

// A file name for a pipe name: case folded, anything but [a-z0-9_-.] written as %XX, never "." or "..",
// and cut with a hash when a socket address could not hold it.
std::string fileNameFor(std::u16string_view part, size_t folderLength)
{
    std::string folded = utf16ToUtf8(foldCase(part));
    std::string enc;
    for (size_t i = 0; i < folded.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(folded[i]);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || (c == '.' && i > 0)) {
            enc.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            enc += hex;
        }
    }
    constexpr size_t kAddress = sizeof(sockaddr_un::sun_path) - 1;
    if (folderLength + 1 + enc.size() + 5 > kAddress) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : folded) h = (h ^ c) * 1099511628211ull;
        char hex[20];
        std::snprintf(hex, sizeof hex, "-%016llx", static_cast<unsigned long long>(h));
        size_t room = kAddress > folderLength + 1 + 17 + 5 ? kAddress - (folderLength + 1 + 17 + 5) : 0;
        enc = enc.substr(0, std::min<size_t>(room, 40)) + hex;
    }
    return enc;
}

struct PipeAddress {
    std::string socket, lock;
};

std::optional<PipeAddress> addressFor(std::u16string_view name, DWORD& error)
{
    std::u16string_view part = pipePart(name);
    if (part.empty()) {
        error = ERROR_INVALID_NAME;
        return std::nullopt;
    }
    auto dir = pipeFolder(error);
    if (!dir) return std::nullopt;
    std::string base = *dir + "/" + fileNameFor(part, dir->size());
    PipeAddress a{base + ".sock", base + ".lock"};
    if (a.socket.size() >= sizeof(sockaddr_un::sun_path)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return std::nullopt;
    }
    return a;
}

sockaddr_un socketAddress(const std::string& path)
{
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, path.data(), path.size());
    return sa;
}

bool lockHeld(const std::string& lockPath)
{
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// The listening socket of one name, shared by the instances this process created.
struct Listener {
    std::string key;
    PipeAddress address;
    int fd = -1;
    int lockFd = -1;
    bool message = false;
    DWORD maxInstances = 0;
    int instances = 0;  // guarded by the registry mutex

    ~Listener()
    {
        if (fd >= 0) {
            ::unlink(address.socket.c_str());
            ::close(fd);
        }
        if (lockFd >= 0) {
            ::unlink(address.lock.c_str());
            ::close(lockFd);
        }
    }
};

std::mutex& registryMutex()
{
    static auto* m = new std::mutex;
    return *m;
}

std::map<std::string, std::weak_ptr<Listener>>& registry()
{
    static auto* r = new std::map<std::string, std::weak_ptr<Listener>>;
    return *r;
}

// One end of a connection, server instance or client.
struct PipeEnd : IoObject {
    std::mutex mutex;
    int fd = -1;
    bool seqpacket = false;
    bool messageRead = false;
    bool canRead = false;
    bool canWrite = false;
    bool everConnected = false;
    std::vector<char> pending;  // rest of a message that did not fit the reader's buffer
    size_t pendingAt = 0;

    ~PipeEnd() override
    {
        if (fd >= 0) ::close(fd);
    }

    int current(DWORD& error)
    {
        std::lock_guard lock(mutex);
        if (fd < 0) error = everConnected ? ERROR_PIPE_NOT_CONNECTED : ERROR_PIPE_LISTENING;
        return fd;
    }

    DWORD read(void* buf, DWORD size, DWORD& done) override
    {
        done = 0;
        DWORD error = 0;
        int s = current(error);
        if (s < 0) return error;
        if (!canRead) return ERROR_ACCESS_DENIED;
        if (!seqpacket) {
            if (size == 0) return 0;
            for (;;) {
                ssize_t n = ::recv(s, buf, size, 0);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return errno == ECONNRESET || errno == EPIPE ? DWORD(ERROR_BROKEN_PIPE) : errnoToWin(errno);
                if (n == 0) return ERROR_BROKEN_PIPE;
                done = static_cast<DWORD>(n);
                return 0;
            }
        }
        std::lock_guard readLock(readMutex);
        if (pendingAt >= pending.size()) {
            // Take the whole next message, whatever the caller's buffer, so that nothing of it is lost.
            ssize_t len;
            do {
                len = ::recv(s, nullptr, 0, MSG_PEEK | MSG_TRUNC);
            } while (len < 0 && errno == EINTR);
            if (len < 0) return errno == ECONNRESET || errno == EPIPE ? DWORD(ERROR_BROKEN_PIPE) : errnoToWin(errno);
            if (len == 0) return ERROR_BROKEN_PIPE;
            pending.assign(static_cast<size_t>(len), '\0');
            ssize_t n;
            do {
                n = ::recv(s, pending.data(), pending.size(), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) {
                pending.clear();
                return n == 0 ? DWORD(ERROR_BROKEN_PIPE) : errnoToWin(errno);
            }
            pending.resize(static_cast<size_t>(n));
            pendingAt = 0;
        }
        size_t take = std::min<size_t>(size, pending.size() - pendingAt);
        if (take) std::memcpy(buf, pending.data() + pendingAt, take);
        pendingAt += take;
        done = static_cast<DWORD>(take);
        if (pendingAt < pending.size() && messageRead) return ERROR_MORE_DATA;
        return 0;
    }

    DWORD write(const void* buf, DWORD size, DWORD& done) override
    {
        done = 0;
        DWORD error = 0;
        int s = current(error);
        if (s < 0) return error == ERROR_PIPE_LISTENING ? DWORD(ERROR_PIPE_LISTENING) : DWORD(ERROR_NO_DATA);
        if (!canWrite) return ERROR_ACCESS_DENIED;
        if (size == 0) return 0;
        auto* p = static_cast<const char*>(buf);
        while (done < size) {
            ssize_t n = ::send(s, p + done, size - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN) return ERROR_NO_DATA;
                if (errno == EMSGSIZE) return ERROR_NOT_ENOUGH_MEMORY;
                return errnoToWin(errno);
            }
            done += static_cast<DWORD>(n);
            if (seqpacket) break;  // one message, sent whole
        }
        return 0;
    }

    DWORD flush() override
    {
        DWORD error = 0;
        int s = current(error);
        if (s < 0) return error;
        if (!canWrite) return ERROR_ACCESS_DENIED;
        // What the other end has not read yet is still charged to this socket's send queue.
        for (;;) {
            int queued = 0;
            if (::ioctl(s, SIOCOUTQ, &queued) != 0 || queued <= 0) return 0;
            struct pollfd p = {s, 0, 0};
            if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) return 0;
            ::usleep(1000);
        }
    }

    void shutdownConnection()
    {
        std::lock_guard lock(mutex);
        if (fd >= 0) {
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
            fd = -1;
        }
        pending.clear();
        pendingAt = 0;
    }

    std::mutex readMutex;
};

struct PipeServer : PipeEnd {
    std::shared_ptr<Listener> listener;
    int wakeFd = -1;
    Kind kind() const override { return Kind::PipeServer; }

    ~PipeServer() override
    {
        if (wakeFd >= 0) ::close(wakeFd);
        std::lock_guard lock(registryMutex());
        --listener->instances;
    }

    void onClose() override
    {
        uint64_t one = 1;
        if (wakeFd >= 0 && ::write(wakeFd, &one, sizeof one) < 0) {
            // the counter cannot overflow from one close
        }
        std::lock_guard lock(mutex);
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
};

struct PipeClient : PipeEnd {
    Kind kind() const override { return Kind::PipeClient; }
    void onClose() override
    {
        std::lock_guard lock(mutex);
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
};

std::shared_ptr<Listener> openListener(const std::string& key, const PipeAddress& address, bool message,
                                       DWORD maxInstances, DWORD& error)
{
    auto l = std::make_shared<Listener>();
    l->key = key;
    l->address = address;
    l->message = message;
    l->maxInstances = maxInstances;
    l->lockFd = ::open(address.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (l->lockFd < 0) {
        error = errnoToWin(errno);
        return nullptr;
    }
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(l->lockFd, F_OFD_SETLK, &fl) != 0) {
        // Another process serves this name.
        ::close(l->lockFd);
        l->lockFd = -1;
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    ::unlink(address.socket.c_str());  // left by a server that died
    l->fd = ::socket(AF_UNIX, (message ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (l->fd < 0) {
        error = errnoToWin(errno);
        return nullptr;
    }
    sockaddr_un sa = socketAddress(address.socket);
    if (::bind(l->fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(l->fd, 64) != 0) {
        error = errnoToWin(errno);
        ::close(l->fd);
        l->fd = -1;
        return nullptr;
    }
    return l;
}

void bigBuffers(int fd)
{
    int size = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

}  // namespace

bool isPipeName(std::u16string_view name) { return !pipePart(name).empty(); }

HANDLE openPipeClient(std::u16string_view name, DWORD access, DWORD& error)
{
    auto address = addressFor(name, error);
    if (!address) return nullptr;
    struct stat st;
    if (::lstat(address->socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    sockaddr_un sa = socketAddress(address->socket);
    int fd = -1;
    bool seqpacket = true;
    for (int type : {SOCK_SEQPACKET, SOCK_STREAM}) {
        fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            error = errnoToWin(errno);
            return nullptr;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
            seqpacket = type == SOCK_SEQPACKET;
            break;
        }
        int e = errno;
        ::close(fd);
        fd = -1;
        if (e == EPROTOTYPE) continue;  // the server's pipe is of the other type
        error = e == EAGAIN ? DWORD(ERROR_PIPE_BUSY) : (e == ECONNREFUSED || e == ENOENT) ? DWORD(ERROR_FILE_NOT_FOUND) : errnoToWin(e);
        return nullptr;
    }
    if (fd < 0) {
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bigBuffers(fd);
    auto c = std::make_shared<PipeClient>();
    c->fd = fd;
    c->seqpacket = seqpacket;
    c->everConnected = true;
    c->canRead = access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
    c->canWrite = access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
    return addHandle(std::move(c));
}

}  // namespace win::detail

using namespace win::detail;

extern "C" {

HANDLE CreateNamedPipeW(LPCWSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD, DWORD, DWORD,
                        LPSECURITY_ATTRIBUTES)
{
    auto refuse = [](DWORD code) {
        SetLastError(code);
        return INVALID_HANDLE_VALUE;
    };
    if (!name) return refuse(ERROR_INVALID_PARAMETER);
    DWORD direction = openMode & PIPE_ACCESS_DUPLEX;
    bool message = pipeMode & PIPE_TYPE_MESSAGE;
    if (direction == 0 || maxInstances == 0 || maxInstances > PIPE_UNLIMITED_INSTANCES) return refuse(ERROR_INVALID_PARAMETER);
    if ((pipeMode & PIPE_READMODE_MESSAGE) && !message) return refuse(ERROR_INVALID_PARAMETER);
    if ((pipeMode & PIPE_NOWAIT) || (openMode & FILE_FLAG_OVERLAPPED)) return refuse(ERROR_NOT_SUPPORTED);

    DWORD error = 0;
    std::u16string_view n(name, length16(name));
    auto address = addressFor(n, error);
    if (!address) return refuse(error);

    std::shared_ptr<Listener> listener;
    {
        std::lock_guard lock(registryMutex());
        auto& slot = registry()[address->socket];
        listener = slot.lock();
        if (listener) {
            if ((openMode & FILE_FLAG_FIRST_PIPE_INSTANCE) || listener->message != message) return refuse(ERROR_ACCESS_DENIED);
            if (static_cast<DWORD>(listener->instances) >= listener->maxInstances) return refuse(ERROR_PIPE_BUSY);
        } else {
            listener = openListener(address->socket, *address, message, maxInstances, error);
            if (!listener) {
                registry().erase(address->socket);
                return refuse(error);
            }
            slot = listener;
        }
        ++listener->instances;
    }
    auto server = std::make_shared<PipeServer>();
    server->listener = listener;
    server->seqpacket = message;
    server->messageRead = pipeMode & PIPE_READMODE_MESSAGE;
    server->canRead = direction & PIPE_ACCESS_INBOUND;
    server->canWrite = direction & PIPE_ACCESS_OUTBOUND;
    server->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (server->wakeFd < 0) return refuse(errnoToWin(errno));
    SetLastError(0);
    return addHandle(std::move(server));
}

BOOL ConnectNamedPipe(HANDLE pipe, LPOVERLAPPED overlapped)
{
    if (overlapped) return fail(ERROR_NOT_SUPPORTED);
    auto server = lookupAs<PipeServer>(pipe);
    if (!server) return fail(ERROR_INVALID_HANDLE);
    {
        std::lock_guard lock(server->mutex);
        if (server->fd >= 0) return fail(ERROR_PIPE_CONNECTED);
    }
    int listenFd = server->listener->fd;
    bool waited = false;
    for (;;) {
        struct pollfd p[2] = {{listenFd, POLLIN, 0}, {server->wakeFd, POLLIN, 0}};
        int r = ::poll(p, 2, waited ? -1 : 0);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return failErrno();
        if (p[1].revents) return fail(ERROR_OPERATION_ABORTED);
        if (!(p[0].revents & POLLIN)) {
            waited = true;
            continue;
        }
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EINTR || errno == ECONNABORTED) {
                waited = true;  // another instance took that client
                continue;
            }
            return failErrno();
        }
        bigBuffers(fd);
        {
            std::lock_guard lock(server->mutex);
            server->fd = fd;
            server->everConnected = true;
        }
        // A client that connected before the call is reported as Windows does.
        if (!waited) return fail(ERROR_PIPE_CONNECTED);
        return TRUE;
    }
}

BOOL DisconnectNamedPipe(HANDLE pipe)
{
    auto server = lookupAs<PipeServer>(pipe);
    if (!server) return fail(ERROR_INVALID_HANDLE);
    server->shutdownConnection();
    return TRUE;
}

BOOL GetNamedPipeClientProcessId(HANDLE pipe, ULONG* clientProcessId)
{
    auto server = lookupAs<PipeServer>(pipe);
    if (!server) return fail(ERROR_INVALID_HANDLE);
    if (!clientProcessId) return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(server->mutex);
    if (server->fd < 0) return fail(server->everConnected ? ERROR_PIPE_NOT_CONNECTED : ERROR_PIPE_LISTENING);
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(server->fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return failErrno();
    *clientProcessId = static_cast<ULONG>(peer.pid);
    return TRUE;
}

BOOL GetNamedPipeServerProcessId(HANDLE pipe, ULONG* serverProcessId)
{
    auto client = lookupAs<PipeClient>(pipe);
    if (!client) return fail(ERROR_INVALID_HANDLE);
    if (!serverProcessId) return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(client->mutex);
    if (client->fd < 0) return fail(ERROR_PIPE_NOT_CONNECTED);
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(client->fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return failErrno();
    *serverProcessId = static_cast<ULONG>(peer.pid);
    return TRUE;
}

BOOL WaitNamedPipeW(LPCWSTR name, DWORD)
{
    if (!name) return fail(ERROR_INVALID_PARAMETER);
    DWORD error = 0;
    auto address = addressFor(std::u16string_view(name, length16(name)), error);
    if (!address) return fail(error);
    struct stat st;
    if (::lstat(address->socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || !lockHeld(address->lock))
        return fail(ERROR_FILE_NOT_FOUND);
    return TRUE;
}

}  // extern "C"
