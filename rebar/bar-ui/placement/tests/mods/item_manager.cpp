// PvReoItemManager.dll for the tests: the item manager's pick window answers as the test sets it (the
// answer and the mark text it writes back) and keeps the text and the flag it was given.
#include <cstdint>
#include <algorithm>
#include <string>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 2;
std::u16string g_mark;
std::u16string g_given;
uint8_t g_planarOnly = 0;
}  // namespace

MODULE_EXPORT void ItemManager_Set(int32_t answer, const char16_t* mark)
{
    g_answer = answer;
    g_mark = mark ? mark : u"";
}
MODULE_EXPORT const char16_t* ItemManager_Given() { return g_given.c_str(); }
MODULE_EXPORT uint8_t ItemManager_PlanarOnly() { return g_planarOnly; }

MODULE_EXPORT int32_t ModalManagerDlg(void*, char16_t* buffer, int32_t length, uint8_t planarOnly)
{
    g_given = buffer;
    g_planarOnly = planarOnly;
    if (g_answer == 1 && length > 0) {
        const size_t n = std::min<size_t>(g_mark.size(), size_t(length) - 1);
        g_mark.copy(buffer, n);
        buffer[n] = 0;
    }
    return g_answer;
}
