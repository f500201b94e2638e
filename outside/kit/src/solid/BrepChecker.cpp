// The checking program: a fork of this process to try a solid's text copies its page tables, and then
// each page either side writes faults and is copied (a sanitized or large host pays milliseconds per
// text). A small program started once beside the kit forks the children instead; each text is still
// tried in a fresh child of its own.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <TopoDS_Shape.hxx>

#include "BrepInternal.h"
#include "OdaCommon.h"

extern char** environ;

namespace kitsolid {
namespace {

const char kCheckerName[] = "OrvaSolidCheck";

bool sendAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool recvAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

struct Checker {
  std::mutex lock;
  pid_t pid = -1;
  int fd = -1;
  bool unavailable = false;  // not found or would not start: the kit forks itself
};

// Beside the kit's own library, as the build and an installation place it.
std::string checkerPath() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&checkerPath), &info) || !info.dli_fname) return std::string();
  std::string path = info.dli_fname;
  std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1)) + kCheckerName;
}

bool start(Checker& c) {
  const std::string path = checkerPath();
  if (path.empty() || ::access(path.c_str(), X_OK) != 0) return false;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  // The program gets its end as standard input, nothing to write on and none of this process's files.
  posix_spawn_file_actions_t files;
  ::posix_spawn_file_actions_init(&files);
  ::posix_spawn_file_actions_adddup2(&files, ends[1], 0);
  ::posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(&files, 1, 2);
  ::posix_spawn_file_actions_addclosefrom_np(&files, 3);
  posix_spawnattr_t attr;
  ::posix_spawnattr_init(&attr);
  // Nothing blocked and every signal at its default: a host that ignores SIGCHLD must not take the
  // program's wait for its children.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setsigdefault(&attr, &all);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string arg0 = path;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, path.c_str(), &files, &attr, argv, environ);
  ::posix_spawnattr_destroy(&attr);
  ::posix_spawn_file_actions_destroy(&files);
  ::close(ends[1]);
  if (rc != 0) {
    ::close(ends[0]);
    return false;
  }
  c.pid = pid;
  c.fd = ends[0];
  return true;
}

void stop(Checker& c) {
  ::close(c.fd);
  ::kill(c.pid, SIGKILL);
  while (::waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  c.fd = -1;
  c.pid = -1;
}
}  // namespace

CheckerVerdict trialByChecker(const char* text, std::size_t size) {
  static Checker* checker = new Checker;  // never freed: a read may come during the process's end
  std::lock_guard<std::mutex> guard(checker->lock);
  if (checker->unavailable) return CheckerVerdict::none;
  if (checker->fd < 0 && !start(*checker)) {
    checker->unavailable = true;
    return CheckerVerdict::none;
  }
  const std::uint64_t length = size;
  char verdict = 0;
  if (!sendAll(checker->fd, &length, sizeof length) || !sendAll(checker->fd, text, size) ||
      !recvAll(checker->fd, &verdict, 1)) {
    // Lost (killed, or ended): started again for the next text; this one is tried here.
    stop(*checker);
    return CheckerVerdict::none;
  }
  return verdict == 'y' ? CheckerVerdict::survives : verdict == 'n' ? CheckerVerdict::fails : CheckerVerdict::none;
}

int serveChecks(int fd) {
  std::signal(SIGPIPE, SIG_IGN);
  // The kernel sets much up on first use (its reader, the mesher, the types of curves and surfaces):
  // done here once on shapes of its own, so the children inherit it instead of paying for it each time.
  TopoDS_Shape shapes[4];
  makeBox(1, 2, 3, shapes[0]);
  makeSphere(1, shapes[1]);
  makeTorus(3, 1, shapes[2]);
  makeFrustum(2, 1, 1, 0.5, shapes[3]);
  for (const TopoDS_Shape& s : shapes) {
    const std::string t = writeText(s);
    readAndUse(t.data(), t.size());
  }
  std::string text;
  for (;;) {
    std::uint64_t length = 0;
    if (!recvAll(fd, &length, sizeof length)) return 0;
    try {
      text.resize(length);
    } catch (...) {
      return 1;
    }
    if (!recvAll(fd, text.data(), text.size())) return 0;
    bool definite = false;
    const bool survives = trialInChild(text.data(), text.size(), definite);
    const char verdict = !definite ? 'u' : survives ? 'y' : 'n';
    if (!sendAll(fd, &verdict, 1)) return 0;
  }
}

}  // namespace kitsolid

// The checking program's entry (its main calls only this).
ORVA_KIT_EXPORT_C int odKitServeSolidChecks(int fd) { return kitsolid::serveChecks(fd); }
