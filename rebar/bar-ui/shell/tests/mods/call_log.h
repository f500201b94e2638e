// The call log of the tests' stand-ins for the sibling dialog libraries: each call is one line, printed
// (so a host run shows it) and kept for the tests that load the module themselves.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace call_log {

inline std::vector<std::string>& lines()
{
    static std::vector<std::string> log;
    return log;
}

inline void add(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    lines().emplace_back(line);
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Line index into buffer; the number of lines (the buffer untouched for an index outside them).
inline int read(int index, char* buffer, int size)
{
    const auto& log = lines();
    if (index >= 0 && index < int(log.size()) && buffer && size > 0) {
        std::strncpy(buffer, log[index].c_str(), size_t(size) - 1);
        buffer[size - 1] = 0;
    }
    return int(log.size());
}

inline std::string utf8(const char16_t* text, size_t max)
{
    std::string out;
    for (size_t i = 0; i < max && text[i]; ++i) out += text[i] < 128 ? char(text[i]) : '?';
    return out;
}

// "a;b;..." as its parts; an empty text gives none.
inline std::vector<std::u16string> splitList(const char16_t* list)
{
    std::vector<std::u16string> parts;
    const std::u16string all = list ? list : u"";
    for (size_t start = 0; start < all.size();) {
        const size_t end = std::min(all.find(u';', start), all.size());
        parts.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace call_log

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#define MODULE_STUB(name) MODULE_EXPORT void name() {}
