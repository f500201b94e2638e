// The column layout of the bar information list: which column stands in each of the nine slots, how wide
// it is and whether it is shown. The plug-in keeps one, the column dialog edits a copy, and the registry
// value "Columns" holds its 108 bytes as they lie in memory (little-endian Int32).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kInfoSlots = 9;
inline constexpr int32_t kInfoFirstColumn = 104;  // the mark; 105-112 follow (captions: texts of group 19)
inline constexpr int32_t kInfoMarkWidth = 100;
inline constexpr int32_t kInfoShown = 8;
inline constexpr int32_t kInfoHidden = 0;

struct InfoColumnTable {
    int32_t ids[kInfoSlots];
    int32_t widths[kInfoSlots];   // pixels; 0 until the column is first sized
    int32_t visible[kInfoSlots];  // kInfoShown or kInfoHidden
};
static_assert(sizeof(InfoColumnTable) == 108);
static_assert(offsetof(InfoColumnTable, ids) == 0);
static_assert(offsetof(InfoColumnTable, widths) == 36);
static_assert(offsetof(InfoColumnTable, visible) == 72);

// Only the mark column, 100 wide; the others hidden and not yet sized, in id order.
inline void initInfoColumnTable(InfoColumnTable& table)
{
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        table.ids[slot] = kInfoFirstColumn + slot;
        table.widths[slot] = slot == 0 ? kInfoMarkWidth : 0;
        table.visible[slot] = slot == 0 ? kInfoShown : kInfoHidden;
    }
}

// A table that the list and its menu can use: the ids a permutation of 104-112, widths of 0 or more and
// flags of 0 or 8.
inline bool isUsableInfoColumnTable(const InfoColumnTable& table)
{
    bool seen[kInfoSlots] = {};
    for (int slot = 0; slot < kInfoSlots; ++slot) {
        // Range first: a stored id near INT_MIN must not overflow the subtraction.
        const int32_t id = table.ids[slot];
        if (id < kInfoFirstColumn || id >= kInfoFirstColumn + kInfoSlots) return false;
        const int32_t column = id - kInfoFirstColumn;
        if (seen[column]) return false;
        seen[column] = true;
        if (table.widths[slot] < 0) return false;
        if (table.visible[slot] != kInfoShown && table.visible[slot] != kInfoHidden) return false;
    }
    return true;
}
