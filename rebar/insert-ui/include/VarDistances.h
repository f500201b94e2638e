// The list of variable distances of the tangential bars as the registry keeps it, under "CVarDistDlg" with
// the standard's suffix: "Set", "Last" (8-byte double, storage units), "Count" and the entries "0".."n-1",
// each "count;distance" with the distance in storage units. The distance dialog writes it; it and the
// tangential bars dialog read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VarDistanceEntry {
    int32_t count = 0;
    double distance = 0.0;  // storage units
};

struct VarDistanceSettings {
    uint32_t side = 0;      // the "Set" choice; kept when not stored
    double last = 0.2;      // the closing distance, storage units
    std::vector<VarDistanceEntry> entries;
};

// The key name under the current concrete standard.
std::u16string VarDistanceKey();
// One stored entry: false (skipped) without ";". The count is the integer before it, the distance the
// number after it.
bool ParseVarDistanceEntry(const char16_t* text, VarDistanceEntry& entry);
// Reads the list; false when the registry library or the key cannot be had (then nothing changes). A
// damaged "Count" is bounded by the values the key holds; a negative one reads as none.
bool ReadVarDistances(VarDistanceSettings& settings);
