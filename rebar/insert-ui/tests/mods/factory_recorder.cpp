// A dialog library's preview factory that records each request it is sent (the relay tests name it after
// the library they stand in for).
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
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " (%g,%g,%g)", p[0], p[1], p[2]);
    return buffer;
}
}  // namespace

// -2: three axes; -1: label, code, extra; 3: four corners, colour, edge mask. Other codes by number only.
EXPORT void newGLObj1(int32_t code, ...)
{
    va_list args;
    va_start(args, code);
    std::string line = std::to_string(code);
    if (code == -2) {
        for (int i = 0; i < 3; ++i) line += point(va_arg(args, const double*));
    } else if (code == -1) {
        const char16_t* label = va_arg(args, const char16_t*);
        line += " " + (label ? std::string(label, label + std::char_traits<char16_t>::length(label)) : "null");
        const int32_t kind = va_arg(args, int32_t);
        line += " " + std::to_string(kind) + " " + std::to_string(va_arg(args, int32_t));
    } else if (code == 3) {
        for (int i = 0; i < 4; ++i) line += point(va_arg(args, const double*));
        const int32_t colour = va_arg(args, int32_t);
        line += " " + std::to_string(colour) + " " + std::to_string(va_arg(args, int32_t));
    }
    va_end(args);
    g_requests.push_back(line);
}

EXPORT const std::vector<std::string>* RecordedRequests() { return &g_requests; }
EXPORT void ClearRequests() { g_requests.clear(); }
