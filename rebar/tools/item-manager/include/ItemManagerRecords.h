// The records that cross between PvReoItemManager.orx and its window library PvReoItemManager.dll (and the
// edit plug-in): the row of the mark list, the filter the window sets, and the multi-strings its text lists
// travel as (zero-terminated UTF-16 strings one after the other, ended by an empty string; a leading empty
// string is skipped, so two zeros stand for an empty list).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One row of the window's mark list; the sender owns it for the length of the call.
struct ItemRowData {
  int32_t mark;
  int32_t insertCount;
  uint8_t counted;  // 1 unless a free-length item
  int32_t visibility;  // 1 visible, 0 hidden, 2 cannot be told
  char16_t name[100];  // "X" for a base definition, else the name up to its first ';'
  char16_t material[52];  // up to the first ','
  double diameter;  // times 1000
  double length;  // display units
  uint8_t notInserted;
  uint8_t subItem;
  char16_t subItemText[20];
  uint8_t baseDefinition;
  uint8_t overwrite;
};
static_assert(sizeof(ItemRowData) == 384, "ItemRowData");
static_assert(offsetof(ItemRowData, insertCount) == 4 && offsetof(ItemRowData, counted) == 8 &&
                  offsetof(ItemRowData, visibility) == 12 && offsetof(ItemRowData, name) == 16 &&
                  offsetof(ItemRowData, material) == 216 && offsetof(ItemRowData, diameter) == 320 &&
                  offsetof(ItemRowData, length) == 328 && offsetof(ItemRowData, notInserted) == 336 &&
                  offsetof(ItemRowData, subItem) == 337 && offsetof(ItemRowData, subItemText) == 338 &&
                  offsetof(ItemRowData, baseDefinition) == 378 && offsetof(ItemRowData, overwrite) == 379,
              "ItemRowData layout");

// Every number and flag zero, every text empty.
void ClearItemRow(ItemRowData& row);
// Copies at most size - 1 units and terminates; a null text gives the empty one.
void CopyRowText(char16_t* dest, size_t size, const char16_t* text);

// One segment of a mark's bar: the row number (-1 to -4 the anchor rows), length, direction angle in
// degrees, X and Y projections and mandrel diameter, then reserved fields the window does not read (kept
// at their first values: 0, 0, 1, 1, 0).
struct SegmentRowData {
  int32_t row;
  double length;
  double angle;
  double projectionX;
  double projectionY;
  double mandrel;
  uint8_t reserved0;
  alignas(8) uint8_t reserved1[8];
  int32_t reserved2;
  int32_t reserved3;
  uint8_t reserved4[24];
};
static_assert(sizeof(SegmentRowData) == 96, "SegmentRowData");
static_assert(offsetof(SegmentRowData, length) == 8 && offsetof(SegmentRowData, angle) == 16 &&
                  offsetof(SegmentRowData, projectionX) == 24 && offsetof(SegmentRowData, projectionY) == 32 &&
                  offsetof(SegmentRowData, mandrel) == 40 && offsetof(SegmentRowData, reserved0) == 48 &&
                  offsetof(SegmentRowData, reserved1) == 56 && offsetof(SegmentRowData, reserved2) == 64 &&
                  offsetof(SegmentRowData, reserved3) == 68 && offsetof(SegmentRowData, reserved4) == 72,
              "SegmentRowData layout");
// The record before the first row: every measure 0, the reserved fields at their first values.
void ClearSegmentRow(SegmentRowData& row);

// The filter record the window hands to SetFilter; the lists are read during the call only.
struct ItemFilterParams {
  uint8_t elementFilter;
  const char16_t* elements;
  uint8_t placementFilter;
  uint8_t keepPlaced;
  uint8_t keepNotPlaced;
  uint8_t allDiameters;
  uint8_t aboveThreshold;
  double thresholdMm;
  uint8_t materialFilter;
  const char16_t* materials;
  uint8_t nameFilter;
  const char16_t* shapeNames;
};
static_assert(sizeof(ItemFilterParams) == 64, "ItemFilterParams");
static_assert(offsetof(ItemFilterParams, elements) == 8 && offsetof(ItemFilterParams, placementFilter) == 16 &&
                  offsetof(ItemFilterParams, keepPlaced) == 17 && offsetof(ItemFilterParams, keepNotPlaced) == 18 &&
                  offsetof(ItemFilterParams, allDiameters) == 19 && offsetof(ItemFilterParams, aboveThreshold) == 20 &&
                  offsetof(ItemFilterParams, thresholdMm) == 24 && offsetof(ItemFilterParams, materialFilter) == 32 &&
                  offsetof(ItemFilterParams, materials) == 40 && offsetof(ItemFilterParams, nameFilter) == 48 &&
                  offsetof(ItemFilterParams, shapeNames) == 56,
              "ItemFilterParams layout");

// The strings of a multi-string (none for null).
std::vector<std::u16string> ReadMultiString(const char16_t* multi);
// The multi-string of the strings: each with its zero, then one more zero (two zeros when empty).
std::u16string MakeMultiString(const std::vector<std::u16string>& strings);
