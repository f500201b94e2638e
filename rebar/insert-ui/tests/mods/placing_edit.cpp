// PvReoEdit.dll for the placing dialog tests: the anchorage length dialog logs what it was given
// ("<kind> <second> <diameter> <steel>|<concrete>") and answers OK with 480 (display units).
#include <cstdint>
#include <string>

#include "PvReoCommon.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;

// At most the field's 50 characters: a text that fills them is not terminated.
std::u16string field(const char16_t* text)
{
    size_t n = 0;
    while (n < 50 && text[n]) ++n;
    return std::u16string(text, n);
}
}  // namespace

EXPORT const char16_t* PlacingEdit_Log() { return g_log.c_str(); }
EXPORT void PlacingEdit_Clear() { g_log.clear(); }

EXPORT int32_t AnchorLengthDlg(HWND, AnchorLengthData* data)
{
    if (!data) return -1;
    g_log += std::u16string(1, char16_t(u'0' + data->lapLength)) + u" " +
             std::u16string(1, char16_t(u'0' + data->bondCondition)) + u" " +
             std::u16string(1, char16_t(u'0' + int(data->diameter) / 10)) +
             std::u16string(1, char16_t(u'0' + int(data->diameter) % 10)) + u" " + field(data->steelGrade) + u"|" +
             field(data->concreteClass) + u";";
    data->anchorValue = 480;
    return 1;
}
EXPORT void CurDiaDlg() {}
