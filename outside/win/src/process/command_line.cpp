// Command lines split and built with the Windows run-time's rules, and this process's own command line.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "../file/internal.h"
#include "win/process.h"
#include "win/text.h"

namespace win {

namespace {
bool blank(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::vector<std::u16string> splitCommandLine(std::u16string_view cmd)
{
    std::vector<std::u16string> args;
    cmd = cmd.substr(0, std::min(cmd.size(), cmd.find(u'\0')));
    if (cmd.empty()) return args;
    size_t i = 0, n = cmd.size();
    std::u16string arg;
    if (cmd[0] == u'"') {
        size_t close = cmd.find(u'"', 1);
        if (close == std::u16string_view::npos) close = n;
        arg = cmd.substr(1, close - 1);
        i = close < n ? close + 1 : n;
    } else {
        while (i < n && !blank(cmd[i])) ++i;
        arg = cmd.substr(0, i);
    }
    args.push_back(std::move(arg));

    for (;;) {
        while (i < n && blank(cmd[i])) ++i;
        if (i >= n) break;
        arg.clear();
        bool quoted = false;
        while (i < n) {
            char16_t c = cmd[i];
            if (blank(c) && !quoted) break;
            if (c == u'\\') {
                size_t b = 0;
                while (i < n && cmd[i] == u'\\') { ++b; ++i; }
                if (i < n && cmd[i] == u'"') {
                    arg.append(b / 2, u'\\');
                    if (b % 2) {
                        arg.push_back(u'"');
                        ++i;
                    }
                } else {
                    arg.append(b, u'\\');
                }
                continue;
            }
            if (c == u'"') {
                if (quoted && i + 1 < n && cmd[i + 1] == u'"') {
                    arg.push_back(u'"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            arg.push_back(c);
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::u16string quoteArgument(std::u16string_view a)
{
    if (!a.empty() && a.find_first_of(u" \t\n\v\"") == std::u16string_view::npos) return std::u16string(a);
    std::u16string r = u"\"";
    for (size_t i = 0;; ++i) {
        size_t b = 0;
        while (i < a.size() && a[i] == u'\\') { ++b; ++i; }
        if (i == a.size()) {
            r.append(b * 2, u'\\');  // doubled: the closing quote must stay a quote
            break;
        }
        if (a[i] == u'"') {
            r.append(b * 2 + 1, u'\\');
            r.push_back(u'"');
        } else {
            r.append(b, u'\\');
            r.push_back(a[i]);
        }
    }
    r.push_back(u'"');
    return r;
}

std::u16string buildCommandLine(const std::vector<std::u16string>& argv)
{
    std::u16string r;
    if (argv.empty()) return r;
    std::u16string prog;
    for (char16_t c : argv[0])
        if (c != u'"') prog.push_back(c);
    if (prog.empty() || prog.find_first_of(u" \t") != std::u16string::npos)
        r = u"\"" + prog + u"\"";
    else
        r = prog;
    for (size_t i = 1; i < argv.size(); ++i) {
        r.push_back(u' ');
        r += quoteArgument(argv[i]);
    }
    return r;
}

}  // namespace win

extern "C" {

LPWSTR GetCommandLineW()
{
    static std::u16string* line = [] {
        std::vector<std::u16string> argv;
        int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
        std::string raw;
        if (fd >= 0) {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0) raw.append(buf, static_cast<size_t>(n));
            ::close(fd);
        }
        size_t start = 0;
        while (start < raw.size()) {
            size_t end = raw.find('\0', start);
            if (end == std::string::npos) end = raw.size();
            argv.push_back(win::utf8ToUtf16(std::string_view(raw).substr(start, end - start)));
            start = end + 1;
        }
        return new std::u16string(win::buildCommandLine(argv));
    }();
    return line->data();
}

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argc)
{
    if (!argc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::u16string> args;
    if (commandLine && commandLine[0]) {
        args = win::splitCommandLine(std::u16string_view(commandLine, win::detail::length16(commandLine)));
    } else {
        // An empty command line stands for the program itself.
        char buf[4096];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        args.push_back(n > 0 ? win::utf8ToUtf16(std::string_view(buf, static_cast<size_t>(n))) : std::u16string());
    }
    size_t chars = 0;
    for (auto& a : args) chars += a.size() + 1;
    size_t head = (args.size() + 1) * sizeof(LPWSTR);
    auto* block = static_cast<char*>(std::malloc(head + chars * sizeof(char16_t)));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto** ptrs = reinterpret_cast<LPWSTR*>(block);
    auto* text = reinterpret_cast<char16_t*>(block + head);
    for (size_t i = 0; i < args.size(); ++i) {
        ptrs[i] = text;
        std::memcpy(text, args[i].data(), args[i].size() * sizeof(char16_t));
        text[args[i].size()] = u'\0';
        text += args[i].size() + 1;
    }
    ptrs[args.size()] = nullptr;
    *argc = static_cast<int>(args.size());
    return ptrs;
}

}  // extern "C"
