/*
 * Gives the C run time's wide path and file calls on top of POSIX. Paths are split as plain text,
 * without looking at the disk, while the temporary-name, open and access calls reach the file
 * system through the win helpers. Both temporary-name functions share one template and differ only
 * in character type and existence test. Failures of the open and access calls' own argument checks
 * are reported through errno, not SetLastError.
 */
#include <unistd.h>

#include <cerrno>
#include <string>

#include "win/crt.h"
#include "win/file.h"
#include "win/path.h"
#include "win/text.h"

namespace {
// capacity counts the terminator, so at most capacity - 1 characters are copied and a longer part
// is cut silently. A null out means the caller does not want that part.
void putPart(char16_t* out, size_t capacity, const std::u16string& part) {
  if (!out) return;
  const size_t n = part.size() < capacity - 1 ? part.size() : capacity - 1;
  part.copy(out, n);
  out[n] = 0;
}

// Rewrites the trailing XXXXXX in place as a letter and five digits of the process id: process 42
// turns "tmpXXXXXX" into "tmpa00042", then tries b to z while the name exists.
template <typename Char>
Char* makeTemp(Char* pattern, bool (*exists)(const Char*)) {
  if (!pattern) return nullptr;
  size_t n = 0;
  while (pattern[n]) ++n;
  if (n < 6) return nullptr;
  for (size_t i = n - 6; i < n; ++i)
    if (pattern[i] != 'X') return nullptr;
  unsigned id = static_cast<unsigned>(getpid()) % 100000;
  // Fills the digits from the right, so short ids get leading zeros.
  for (int k = 4; k >= 0; --k, id /= 10) pattern[n - 5 + k] = static_cast<Char>('0' + id % 10);
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    pattern[n - 6] = static_cast<Char>(letter);
    if (!exists(pattern)) return pattern;
  }
  // All 26 names are taken: the pattern is put back so that the caller can use it again.
  for (size_t i = n - 6; i < n; ++i) pattern[i] = 'X';
  return nullptr;
}

bool existsWide(const char16_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
bool existsNarrow(const char* path) { return existsWide(win::utf8ToUtf16(path).c_str()); }
}  // namespace

extern "C" {
// "C:\a.b\x.tar.gz" gives "C:", "\a.b\", "x.tar" and ".gz". The dot is sought only after the last
// slash, so a dot in a folder name makes no extension; ".profile" is all extension with an empty
// name.
void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext) {
  std::u16string all(path ? path : u"");
  std::u16string d;
  if (all.size() >= 2 && all[1] == u':') {
    d = all.substr(0, 2);
    all.erase(0, 2);
  }
  const size_t slash = all.find_last_of(u"\\/");
  const std::u16string folder = slash == std::u16string::npos ? std::u16string() : all.substr(0, slash + 1);
  const std::u16string name = slash == std::u16string::npos ? all : all.substr(slash + 1);
  const size_t dot = name.find_last_of(u'.');
  putPart(drive, _MAX_DRIVE, d);
  putPart(dir, _MAX_DIR, folder);
  putPart(fname, _MAX_FNAME, dot == std::u16string::npos ? name : name.substr(0, dot));
  putPart(ext, _MAX_EXT, dot == std::u16string::npos ? std::u16string() : name.substr(dot));
}

char* _mktemp(char* pattern) { return makeTemp(pattern, existsNarrow); }
char16_t* _wmktemp(char16_t* pattern) { return makeTemp(pattern, existsWide); }
}

extern "C" {
FILE* _wfopen(const char16_t* path, const char16_t* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  const std::u16string m(mode);
  // "r" and "rt" open through openTextFile; "rb" and "r+" go to openFile.
  return m.find(u'b') != std::u16string::npos || m.find(u'+') != std::u16string::npos ? win::openFile(path, m)
                                                                                     : win::openTextFile(path, m);
}

int _waccess(const char16_t* path, int mode) {
  // Only 0 (exists), 2 (write), 4 (read) and 6 (both) are accepted.
  if (!path || (mode & ~6) != 0) {
    errno = EINVAL;
    return -1;
  }
  const std::string host = win::hostPath(path);
  int wanted = F_OK;
  if (mode & 2) wanted |= W_OK;
  if (mode & 4) wanted |= R_OK;
  // Existence is asked first so that a missing file gives ENOENT and a forbidden one EACCES.
  if (host.empty() || ::access(host.c_str(), F_OK) != 0) {
    errno = ENOENT;
    return -1;
  }
  if (::access(host.c_str(), wanted) != 0) {
    errno = EACCES;
    return -1;
  }
  return 0;
}
}
