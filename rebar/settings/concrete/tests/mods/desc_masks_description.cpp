// PvReoDescription.orx for the mask selection tests: whether the drawing holds descriptions, and the mask of
// the description the user picks, as the test sets them; each pick is counted with the state around it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "ui/user.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
bool g_exists = false;
int32_t g_answer = 0;
std::u16string g_mask;
int32_t g_calls = 0;
bool g_mesh = false;
int32_t g_limit = 0;
HWND g_watched = nullptr;
bool g_watchedVisible = false;
}  // namespace

EXPORT void DescDouble_Set(bool exists, int32_t answer, const char16_t* mask, HWND watched)
{
    g_exists = exists;
    g_answer = answer;
    g_mask = mask ? mask : u"";
    g_watched = watched;
    g_calls = 0;
}
EXPORT int32_t DescDouble_Calls() { return g_calls; }
EXPORT bool DescDouble_Mesh() { return g_mesh; }
EXPORT int32_t DescDouble_Limit() { return g_limit; }
EXPORT bool DescDouble_WatchedVisible() { return g_watchedVisible; }

EXPORT bool DescriptionExists() { return g_exists; }
EXPORT int32_t GetMaskFromDescription(char16_t* buffer, int32_t limit, bool mesh)
{
    ++g_calls;
    g_mesh = mesh;
    g_limit = limit;
    g_watchedVisible = g_watched && IsWindowVisible(g_watched);
    if (g_answer != 1) return g_answer;
    const size_t n = std::min<size_t>(g_mask.size(), static_cast<size_t>(limit));
    g_mask.copy(buffer, n);
    buffer[n] = 0;
    return 1;
}
