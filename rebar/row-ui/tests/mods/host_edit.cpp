// Stands in for the bar edit dialogs in Orva.exe: the anchorage length dialog prints the variant and the
// length it was given, answers 150 for variant 0 and is cancelled for any other.
#include <cstdint>
#include <cstdio>
#include <string>

#include "OvHost.h"
#include "PvReoCommon.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int32_t AnchorLengthDlg(void* owner, AnchorLengthData* record)
{
    char given[32];
    std::snprintf(given, sizeof given, "%g", record->anchorValue);
    ovPrintf(u"EDITCB anchor variant %d from %s owner %d\n", record->lapLength,
             std::u16string(given, given + std::char_traits<char>::length(given)).c_str(), owner ? 1 : 0);
    if (record->lapLength != 0) return 2;
    record->anchorValue = 150;
    return 1;
}
