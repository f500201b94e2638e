// A text database for tests: texts are put in by the test, looked up by group and number.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::map<std::pair<int32_t, int32_t>, std::u16string>& texts()
{
    static std::map<std::pair<int32_t, int32_t>, std::u16string> t;
    return t;
}
}  // namespace

EXPORT void OdbcDouble_SetText(int32_t group, int32_t id, const char16_t* text) { texts()[{group, id}] = text; }
EXPORT void OdbcDouble_Clear() { texts().clear(); }

EXPORT int32_t tzODBCStringW(int32_t group, int32_t id, char16_t* buffer, int32_t capacity, int32_t, HMODULE,
                             int32_t)
{
    auto it = texts().find({group, id});
    if (it == texts().end() || capacity <= 0) return 0;
    size_t n = it->second.size() < static_cast<size_t>(capacity - 1) ? it->second.size()
                                                                      : static_cast<size_t>(capacity - 1);
    it->second.copy(buffer, n);
    buffer[n] = u'\0';
    return static_cast<int32_t>(n);
}

// Menus are not translated; the last request is kept for the tests that look at it.
namespace {
int32_t g_menuCalls = 0, g_menuProject = 0, g_menuId = 0;
}  // namespace
EXPORT void tzODBCMenu(void* /*menu*/, int32_t project, int32_t menuId)
{
    ++g_menuCalls;
    g_menuProject = project;
    g_menuId = menuId;
}
// The number of menus asked for, and the project and id of the last one.
EXPORT int32_t OdbcDouble_MenuCalls(int32_t* project, int32_t* menuId)
{
    if (project) *project = g_menuProject;
    if (menuId) *menuId = g_menuId;
    return g_menuCalls;
}
