// Stands in for the base plug-in's logo file exports: the name is kept in memory.
#include <cstdint>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_name;
int g_setCalls = 0;
}  // namespace

EXPORT int32_t GetLogoDWGName(char16_t* buffer, int32_t capacity) {
    if (capacity <= 0 || g_name.size() + 1 > static_cast<size_t>(capacity)) return static_cast<int32_t>(g_name.size() + 1);
    g_name.copy(buffer, g_name.size());
    buffer[g_name.size()] = 0;
    return 0;
}

EXPORT int32_t SetLogoDWGName(const char16_t* name) {
    ++g_setCalls;
    g_name = name ? name : u"";
    return 0;
}

EXPORT int32_t LogoBase_SetCalls() { return g_setCalls; }
