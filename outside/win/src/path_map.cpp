// Windows-form paths mapped to Linux paths: drive letters and UNC shares to configured roots, Windows
// normalisation of "." and "..", and the caseless lookup of names that do not exist as written.
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "file/internal.h"
#include "win/file.h"
#include "win/path.h"
#include "win/text.h"

namespace win::detail {

namespace {

bool isSep(char16_t c) { return c == u'\\' || c == u'/'; }
bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
char16_t upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

std::string trimSlashes(std::string s)
{
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string homeFolder()
{
    if (auto h = envGet("HOME"); h && !h->empty() && (*h)[0] == '/') return trimSlashes(*h);
    struct passwd pw;
    struct passwd* res = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir && res->pw_dir[0] == '/')
        return trimSlashes(res->pw_dir);
    return "/tmp/orva-home-" + std::to_string(getuid());
}

std::string dataRoot() { return homeFolder() + "/.local/share/orva"; }

std::string drivesRoot()
{
    if (auto r = envGet("ORVA_DRIVES_ROOT"); r && !r->empty() && (*r)[0] == '/') return trimSlashes(*r);
    return dataRoot() + "/drives";
}

std::string configuredDrive(char16_t drive)
{
    std::string name = "ORVA_DRIVE_";
    name.push_back(static_cast<char>(drive));
    if (auto r = envGet(name); r && !r->empty() && (*r)[0] == '/') return trimSlashes(*r);
    return {};
}

std::string join(const std::string& base, std::string_view part)
{
    std::string r = base;
    if (r.empty() || r.back() != '/') r.push_back('/');
    r.append(part);
    return r;
}

// Lexically normalised components of a Linux absolute path.
std::vector<std::string> splitPosix(std::string_view p)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string_view::npos) j = p.size();
        std::string_view c = p.substr(i, j - i);
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.emplace_back(c);
        }
        i = j + 1;
    }
    return parts;
}

// If path (normalised components) lies at or below root, the number of root components.
std::optional<size_t> below(const std::vector<std::string>& path, const std::string& root)
{
    auto r = splitPosix(root);
    if (r.size() > path.size()) return std::nullopt;
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i] != path[i]) return std::nullopt;
    return r.size();
}

std::optional<size_t> belowEither(const std::vector<std::string>& path, const std::string& root)
{
    auto n = below(path, root);
    char real[PATH_MAX];
    if (realpath(root.c_str(), real)) {
        auto m = below(path, real);
        if (m && (!n || *m > *n)) n = m;
    }
    return n;
}

// The parsed form of a Linux absolute path: below a drive or UNC root when it lies there.
ParsedPath parseHost(std::string_view hostPathText)
{
    auto parts = splitPosix(hostPathText);
    ParsedPath best;
    best.root = ParsedPath::Root::Posix;
    size_t bestLen = 0;
    bool found = false;
    for (char16_t d = u'A'; d <= u'Z'; ++d) {
        auto n = belowEither(parts, driveRoot(d));
        if (n && (!found || *n > bestLen)) {
            found = true;
            bestLen = *n;
            best.root = ParsedPath::Root::Drive;
            best.drive = d;
        }
    }
    if (auto n = belowEither(parts, uncRoot()); n && parts.size() >= *n + 2 && (!found || *n + 2 > bestLen)) {
        found = true;
        bestLen = *n + 2;
        best.root = ParsedPath::Root::Unc;
        best.server = utf8ToUtf16(parts[*n]);
        best.share = utf8ToUtf16(parts[*n + 1]);
    }
    if (!found) bestLen = 0;
    for (size_t i = bestLen; i < parts.size(); ++i) best.parts.push_back(utf8ToUtf16(parts[i]));
    return best;
}

std::optional<ParsedPath> currentFolder()
{
    std::string buf(PATH_MAX, '\0');
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() > (1u << 20)) return std::nullopt;
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return parseHost(buf);
}

bool validShareName(std::u16string_view s) { return !s.empty() && s != u"." && s != u".."; }

// The entry of folder dir whose name equals name without regard to case; the first in byte order when
// several do, for a result that does not depend on the order of the folder.
std::optional<std::string> findCaseless(const std::string& dir, const std::string& name)
{
    DIR* d = opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        if (equalCaselessUtf8(n, name) && (!best || n < *best)) best = std::string(n);
    }
    closedir(d);
    return best;
}

std::string resolve(const std::string& root, const std::vector<std::string>& parts, bool caseFallback)
{
    std::string full = root;
    for (auto& c : parts) full = join(full, c);
    struct stat st;
    if (!caseFallback || parts.empty() || lstat(full.c_str(), &st) == 0) return full;
    std::string cur = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string cand = join(cur, parts[i]);
        if (lstat(cand.c_str(), &st) == 0 || parts[i] == "." || parts[i] == "..") {
            cur = std::move(cand);
            continue;
        }
        if (auto m = findCaseless(cur, parts[i])) {
            cur = join(cur, *m);
            continue;
        }
        for (size_t k = i; k < parts.size(); ++k) cur = join(cur, parts[k]);
        break;
    }
    return cur;
}

}  // namespace

bool makeFolders(const std::string& path, unsigned mode)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), mode)) return false;
    return mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST;
}

std::string userName()
{
    std::string name;
    struct passwd pw;
    struct passwd* res = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name) name = res->pw_name;
    if (name.empty()) name = envGet("USER").value_or("");
    std::string safe;
    for (char c : name)
        if (c != '/' && c != '\\' && c != ':' && static_cast<unsigned char>(c) >= 0x20) safe.push_back(c);
    if (safe.empty() || safe == "." || safe == "..") safe = "user";
    return safe;
}

std::string driveRoot(char16_t drive)
{
    drive = upper(drive);
    std::string configured = configuredDrive(drive);
    if (!configured.empty()) return configured;
    std::string root = drivesRoot();
    root.push_back('/');
    root.push_back(static_cast<char>(drive + 32));
    return root;
}

std::string uncRoot()
{
    if (auto r = envGet("ORVA_UNC_ROOT"); r && !r->empty() && (*r)[0] == '/') return trimSlashes(*r);
    return dataRoot() + "/unc";
}

std::optional<ParsedPath> parsePath(std::u16string_view in, bool keepPosix, DWORD* error)
{
    auto failWith = [&](DWORD code) -> std::optional<ParsedPath> {
        if (error) *error = code;
        return std::nullopt;
    };
    std::u16string s(in.substr(0, std::min(in.size(), in.find(u'\0'))));
    if (s.empty()) return failWith(ERROR_PATH_NOT_FOUND);

    // \\?\C:\..., \\?\UNC\server\share\... and \\.\C:\... name ordinary files; other device names do not.
    if (s.size() >= 4 && isSep(s[0]) && isSep(s[1]) && (s[2] == u'?' || s[2] == u'.') && isSep(s[3])) {
        std::u16string rest = s.substr(4);
        if (rest.size() >= 4 && equalCaseless(rest.substr(0, 3), u"UNC") && isSep(rest[3]))
            s = u"\\\\" + rest.substr(4);
        else if (rest.size() >= 2 && isLetter(rest[0]) && rest[1] == u':')
            s = rest;
        else
            return failWith(ERROR_INVALID_NAME);
    }

    ParsedPath p;
    size_t pos = 0;
    bool literal = false;
    if (s[0] == u'/') {
        p.root = ParsedPath::Root::Posix;
        literal = keepPosix;
    } else if (s.size() >= 2 && s[0] == u'\\' && isSep(s[1])) {
        size_t i = 2;
        auto next = [&]() {
            size_t j = i;
            while (j < s.size() && !isSep(s[j])) ++j;
            std::u16string c = s.substr(i, j - i);
            i = j < s.size() ? j + 1 : j;
            return c;
        };
        p.root = ParsedPath::Root::Unc;
        p.server = next();
        p.share = next();
        if (!validShareName(p.server) || !validShareName(p.share)) return failWith(ERROR_BAD_NETPATH);
        pos = i;
    } else if (s.size() >= 2 && isLetter(s[0]) && s[1] == u':') {
        p.root = ParsedPath::Root::Drive;
        p.drive = upper(s[0]);
        if (s.size() > 2 && isSep(s[2])) {
            pos = 3;
        } else {
            // "C:name" is relative to the current folder when that lies on drive C, else to its root.
            auto cwd = currentFolder();
            if (cwd && cwd->root == ParsedPath::Root::Drive && cwd->drive == p.drive) p.parts = cwd->parts;
            pos = 2;
        }
    } else {
        auto cwd = currentFolder();
        if (!cwd) return failWith(ERROR_PATH_NOT_FOUND);
        p = *cwd;
        if (s[0] == u'\\') {  // the root of the current drive
            p.parts.clear();
            pos = 1;
        }
    }

    size_t i = pos;
    while (i < s.size()) {
        size_t j = i;
        while (j < s.size() && !isSep(s[j])) ++j;
        std::u16string c = s.substr(i, j - i);
        if (literal) {
            if (!c.empty()) p.parts.push_back(std::move(c));
        } else if (c == u"..") {
            if (!p.parts.empty()) p.parts.pop_back();
        } else if (!c.empty() && c != u".") {
            p.parts.push_back(std::move(c));
        }
        i = j + 1;
    }
    p.trailingSeparator = isSep(s.back());
    return p;
}

std::string toHost(const ParsedPath& p, bool caseFallback)
{
    std::string root;
    std::vector<std::string> parts;
    switch (p.root) {
    case ParsedPath::Root::Drive: {
        root = driveRoot(p.drive);
        // A drive always has its root folder; make the default ones on first use.
        if (configuredDrive(p.drive).empty()) makeFolders(root, 0700);
        break;
    }
    case ParsedPath::Root::Unc:
        root = uncRoot();
        parts.push_back(utf16ToUtf8(p.server));
        parts.push_back(utf16ToUtf8(p.share));
        break;
    case ParsedPath::Root::Posix:
        root = "/";
        break;
    }
    for (auto& c : p.parts) parts.push_back(utf16ToUtf8(c));
    return resolve(root, parts, caseFallback);
}

std::u16string toWindows(const ParsedPath& p)
{
    std::u16string r;
    char16_t sep = u'\\';
    switch (p.root) {
    case ParsedPath::Root::Drive:
        r = std::u16string(1, p.drive) + u":\\";
        break;
    case ParsedPath::Root::Unc:
        r = u"\\\\" + p.server + u"\\" + p.share;
        if (!p.parts.empty()) r.push_back(u'\\');
        break;
    case ParsedPath::Root::Posix:
        r = u"/";
        sep = u'/';
        break;
    }
    for (size_t i = 0; i < p.parts.size(); ++i) {
        if (i) r.push_back(sep);
        r += p.parts[i];
    }
    return r;
}

std::string hostPathForCreate(std::u16string_view path)
{
    auto p = parsePath(path, true);
    if (!p) return {};
    if (p->parts.empty()) return toHost(*p, true);
    ParsedPath parent = *p;
    std::u16string last = parent.parts.back();
    parent.parts.pop_back();
    return join(toHost(parent, true), utf16ToUtf8(last));
}

std::string programFolder()
{
    std::string buf(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    auto slash = buf.find_last_of('/');
    return slash == 0 ? std::string("/") : buf.substr(0, slash);
}

}  // namespace win::detail

namespace win {

std::string hostPath(std::u16string_view windowsPath)
{
    auto p = detail::parsePath(windowsPath, true);
    if (!p) return {};
    return detail::toHost(*p, true);
}

std::u16string windowsPath(std::string_view linuxPath)
{
    if (linuxPath.empty()) return {};
    if (linuxPath[0] != '/') {
        std::u16string r = utf8ToUtf16(linuxPath);
        std::replace(r.begin(), r.end(), u'/', u'\\');
        return r;
    }
    return detail::toWindows(detail::parseHost(linuxPath));
}

}  // namespace win
