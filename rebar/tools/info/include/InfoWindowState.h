// The list window's stored state under "YlRcInfo"\"YlRcInfo1": "DialPars", the window placement (44
// bytes), and "Columns", the column table (108 bytes).
#pragma once

#include "InfoColumnTable.h"
#include "ui/user.h"

class TzRegistry;

inline constexpr const char16_t* kInfoRegistrySection = u"YlRcInfo";
inline constexpr const char16_t* kInfoRegistryKey = u"YlRcInfo1";
inline constexpr const char16_t* kInfoPlacementValue = u"DialPars";
inline constexpr const char16_t* kInfoColumnsValue = u"Columns";

struct InfoWindowState {
    WINDOWPLACEMENT placement{};
    bool placed = false;  // "DialPars" was read
    InfoColumnTable columns{};
};

// The values of the open key over `state`: each only when stored whole and in its size; a column table
// only when the list can use it (a permutation of the columns, flags 0 or 8, widths of 0 or more), so a
// damaged value leaves what `state` held.
void readInfoWindowState(TzRegistry& registry, InfoWindowState& state);
void writeInfoWindowState(TzRegistry& registry, const InfoWindowState& state);
