// The formwork plug-in of the table settings tests: the worked-out elements with their counts, set by the
// test.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::vector<std::pair<std::u16string, double>> g_elements;
}  // namespace

EXPORT void TableFormwork_Clear() { g_elements.clear(); }
EXPORT void TableFormwork_Add(const char16_t* name, double count) { g_elements.emplace_back(name, count); }
EXPORT void GetWorkoutElementStr(void (*callback)(const char16_t* name, double count))
{
    for (const auto& [name, count] : g_elements) callback(name.c_str(), count);
}
