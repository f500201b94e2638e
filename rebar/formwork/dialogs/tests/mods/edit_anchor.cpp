// The bar edit library as the bar location page meets it: without FORMWORK_EDIT_WITH_ANCHOR_DIALOG it
// lacks the anchorage dialog; with it the dialog answers 1 with a length of 0.35 and appends what it was
// handed (steel, concrete, anchorage or lap, bond condition, diameter in millimetres) to anchor_dialog.txt in the current folder: its callers
// free the library after each call, so a log in memory would go with it.
#include <cstdint>
#include <fstream>
#include <string>

#include "PvReoCommon.h"
#include "win/text.h"

#define EDIT_DOUBLE_API extern "C" __attribute__((visibility("default")))

namespace {
// A record's text field need not be terminated within its 50 characters.
std::u16string text(const char16_t (&field)[50])
{
    size_t n = 0;
    while (n < 50 && field[n]) ++n;
    return std::u16string(field, n);
}
}  // namespace

#ifdef FORMWORK_EDIT_WITH_ANCHOR_DIALOG
EDIT_DOUBLE_API int32_t AnchorLengthDlg(HWND, AnchorLengthData* record)
{
    std::ofstream("anchor_dialog.txt", std::ios::app)
        << win::utf16ToUtf8(text(record->steelGrade) + u" " + text(record->concreteClass) + u" " +
                       win::intToText(record->lapLength) + u" " + win::intToText(record->bondCondition) + u" " + win::format(u"%g", record->diameter) + u"|");
    record->anchorValue = 0.35;
    return 1;
}
#endif
