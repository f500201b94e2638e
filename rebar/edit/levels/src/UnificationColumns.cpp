/*
 * Loads and saves the column widths of the mark comparison's lists as one registry value of 4
 * bytes per column. Reader and writer build the same names from a prefix and the index, so a
 * changed prefix must change in both.
 */
#include "UnificationColumns.h"

#include <string>

#include "EditDllApp.h"
#include "EditRegistry.h"
#include "TzRegistry.h"
#include "win/text.h"

namespace {
constexpr const char16_t* kColumnsKey = u"CItemUnificationParam";

// For example, ParamColumn and 2 give ParamColumn2.
std::u16string valueName(const char16_t* prefix, int index) { return win::format(u"%s%d", prefix, index); }
}  // namespace

bool ReadUnificationColumns(UnificationColumns& columns)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kEditAppName, kColumnsKey)) return false;
    // Filled apart from the caller's object, which stays untouched when the key cannot be opened.
    UnificationColumns read;
    for (int i = 0; i < UnificationColumns::kCount; ++i) {
        ReadRegistryInt(registry, valueName(u"ParamColumn", i).c_str(), read.segment[i]);
        ReadRegistryInt(registry, valueName(u"AnchorColumn", i).c_str(), read.end[i]);
    }
    registry.CloseTzKey();
    columns = read;
    return true;
}

void WriteUnificationColumns(const UnificationColumns& columns)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kEditAppName, kColumnsKey) || !registry.SetTzBin) return;
    for (int i = 0; i < UnificationColumns::kCount; ++i)
        registry.SetTzBin(valueName(u"ParamColumn", i).c_str(), &columns.segment[i], 4);
    for (int i = 0; i < UnificationColumns::kCount; ++i)
        registry.SetTzBin(valueName(u"AnchorColumn", i).c_str(), &columns.end[i], 4);
    registry.CloseTzKey();
}
