// Replacing a file whole: a fresh file beside it, created so that nothing planted in the folder can take the
// bytes, then renamed over the name.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "internal.h"
#include "win/path.h"

namespace {

// The process's umask, read without changing it (umask() would set it for every thread for a moment).
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    return 022;
}

bool writeAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file of a random name beside `path`, created exclusively and never through a link: its descriptor
// (or -1 with errno) and its name.
int createBeside(const std::string& path, std::string& name)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 32; ++attempt) {
        unsigned char random[8];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
        char hex[17];
        for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
        name = folder + "." + base + "." + hex + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

namespace win {

bool replaceHostFileAtomically(const std::string& name, std::string_view bytes)
{
    if (name.empty()) return detail::fail(ERROR_INVALID_PARAMETER);
    // A link the user keeps at the name stays a link: the file it leads to is the one replaced.
    std::string path = name;
    struct ::stat link {};
    if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        if (char* real = ::realpath(name.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    struct ::stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // A read-only file stays unwritten, as replacing one is refused on Windows, for root too.
    if (exists && !(old.st_mode & S_IWUSR)) return detail::fail(ERROR_ACCESS_DENIED);
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    std::string temporary;
    const int fd = createBeside(path, temporary);
    if (fd < 0) return detail::failErrno();
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return detail::fail(detail::errnoToWin(saved));
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool replaceFileAtomically(std::u16string_view path, std::string_view bytes)
{
    return replaceHostFileAtomically(hostPath(path), bytes);
}

}  // namespace win
