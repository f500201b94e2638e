/*
 * Reads the stored rows and settings that CVarDistDlg shows. VarDistanceKey supplies the key name
 * shared by reading and saving, and ReadVarDistances passes each numbered string to
 * ParseVarDistanceEntry. A key that can't be opened gives false and leaves the caller's settings
 * untouched.
 */
#include "VarDistances.h"

#include "CallFunctions.h"
#include "InsertApp.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "win/text.h"

std::u16string VarDistanceKey()
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"CVarDistDlg", key, 64);
    return key;
}

// Splits at the first semicolon: "3;0.200000" gives count 3 and distance 0.2. Text without one
// returns false and leaves entry unchanged.
bool ParseVarDistanceEntry(const char16_t* text, VarDistanceEntry& entry)
{
    const std::u16string_view view(text);
    const size_t split = view.find(u';');
    if (split == std::u16string_view::npos) return false;
    const std::u16string before(view.substr(0, split));
    entry.count = win::toInt(before.c_str());
    entry.distance = win::toDouble(text + split + 1);
    return true;
}

bool ReadVarDistances(VarDistanceSettings& settings)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, VarDistanceKey().c_str())) return false;
    uint32_t side = settings.side;
    if (registry.GetTzDword(u"Set", &side)) settings.side = side;
    double last = 0.2;
    registry.GetTzBin(u"Last", &last, sizeof last);
    settings.last = last;
    uint32_t stored = 0;
    registry.GetTzDword(u"Count", &stored);
    // The count is a signed number; whatever it says, the key holds no more entries than values.
    int64_t count = int32_t(stored) < 0 ? 0 : int32_t(stored);
    auto valueCount = GetProcAs<uint8_t (*)(uint32_t*)>(registry.module, "GetTzValueCount");
    uint32_t values = 0;
    const bool bounded = valueCount && valueCount(&values);
    // A "Count" of 1000 in a key with 8 values is cut to 8, so a damaged count can't cause a long
    // loop.
    if (bounded && int64_t(values) < count) count = values;
    settings.entries.clear();
    for (int64_t i = 0; i < count; ++i) {
        char16_t text[257] = {};
        // Without the bound the first missing entry ends the list.
        if (!registry.GetTzString(win::int64ToText(i).c_str(), text, 256) && !bounded) break;
        text[256] = 0;
        VarDistanceEntry entry;
        // With the bound known, a missing or malformed entry is skipped and the later ones are
        // still read.
        if (ParseVarDistanceEntry(text, entry)) settings.entries.push_back(entry);
    }
    registry.CloseTzKey();
    return true;
}
