// A dialog library's preview factory that records each request of the relay convention as a line (the
// bridge tests build it under the file name of the library it stands in for, with its factory's name).
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::vector<std::string> g_requests;

std::string point(const double* p)
{
    // Large enough for any three values: %g writes at most 13 characters, as in -1.79769e+308, so
    // the text stays below 50.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " (%g,%g,%g)", p[0], p[1], p[2]);
    return buffer;
}
std::string number(int32_t n) { return " " + std::to_string(n); }
}  // namespace

#ifdef RECORDER_FACTORY
// The kind alone tells which arguments follow, so each case must take them in the sender's order
// and with the exact types. A kind without a case is recorded as its bare number.
EXPORT void RECORDER_FACTORY(int32_t kind, ...)
{
    va_list a;
    va_start(a, kind);
    std::string line = std::to_string(kind);
    // Works on the same argument list as the cases, so what they take next is whatever follows the
    // points.
    auto points = [&](int n) {
        for (int i = 0; i < n; ++i) line += point(va_arg(a, const double*));
    };
    switch (kind) {
    case -2: points(3); break;
    case -1: {
        const char16_t* label = va_arg(a, const char16_t*);
        // Each UTF-16 unit is narrowed to one char, which keeps ASCII labels readable; a null
        // label is written as "null".
        line += " " + (label ? std::string(label, label + std::char_traits<char16_t>::length(label)) : "null");
        line += number(va_arg(a, int32_t));
        line += number(va_arg(a, int32_t));
        break;
    }
    case 1: points(2), line += number(va_arg(a, int32_t)); break;
    case 2:
    case 3:
        points(kind == 2 ? 3 : 4);
        line += number(va_arg(a, int32_t));
        line += number(va_arg(a, int32_t));
        break;
    case 4:
    case 5: {
        const int32_t count = va_arg(a, int32_t);
        // Pointers that are not recorded still have to be taken, or the next count would be read
        // from the wrong argument.
        va_arg(a, const int32_t*);
        const int32_t vertices = va_arg(a, int32_t);
        va_arg(a, const double*);
        va_arg(a, const double*);
        line += number(count) + number(vertices) + number(va_arg(a, int32_t));
        break;
    }
    case 6: {
        const int32_t rows = va_arg(a, int32_t), columns = va_arg(a, int32_t);
        va_arg(a, const double*);
        va_arg(a, const double*);
        line += number(rows) + number(columns) + number(va_arg(a, int32_t));
        break;
    }
    default: break;
    }
    va_end(a);
    g_requests.push_back(line);
}
#endif

// The caller gets the live list, not a copy: it shows later requests too and is gone once this
// library is unloaded.
EXPORT const std::vector<std::string>* RecordedRequests() { return &g_requests; }
EXPORT void ClearRequests() { g_requests.clear(); }
