// The compared data of two marks that the mark-unification dialog shows side by side. The dialog library
// binds the exports by name and reads the reports with this layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "BarDialogParams.h"
#include "PvReoBarApi.h"

// One segment of one mark; the level dialogs exchange their rows in the same record (`BarSegmentData`).
// The comparison fills number, length, angle, length2 (the end vertex's fillet), differs and extra2 (its
// cover); the level rows use level, direction (0 down, 1 none, 2 up), anchorByType, endLength, diameter
// and length3.
struct UnifySegmentData {
  int32_t number = 0;  // from 1
  double length = 0.0;
  double angle = 0.0;  // degrees from the first segment's direction, counterclockwise about world Z
  double extra1 = 0.0;
  double level = 0.0;
  double length2 = 0.0;
  bool differs = false;
  double extra2 = 0.0;
  int32_t direction = 1;
  int32_t anchorByType = 1;
  double endLength = 0.0;
  double diameter = 0.0;
  double length3 = 0.0;
};
using BarSegmentData = UnifySegmentData;
static_assert(sizeof(UnifySegmentData) == 96);
static_assert(offsetof(UnifySegmentData, length) == 8);
static_assert(offsetof(UnifySegmentData, angle) == 16);
static_assert(offsetof(UnifySegmentData, extra1) == 24);
static_assert(offsetof(UnifySegmentData, level) == 32);
static_assert(offsetof(UnifySegmentData, length2) == 40);
static_assert(offsetof(UnifySegmentData, differs) == 48);
static_assert(offsetof(UnifySegmentData, extra2) == 56);
static_assert(offsetof(UnifySegmentData, direction) == 64);
static_assert(offsetof(UnifySegmentData, anchorByType) == 68);
static_assert(offsetof(UnifySegmentData, endLength) == 72);
static_assert(offsetof(UnifySegmentData, diameter) == 80);
static_assert(offsetof(UnifySegmentData, length3) == 88);

// The first argument's low byte says which mark: 0 the first, 1 the second. The anchor report is the
// anchor part of the bar dialog's record, one for each bar end.
typedef void (*UnifyAnchorCallback)(uint64_t which, BarAnchorParams* start, BarAnchorParams* end);
typedef void (*UnifySegmentCallback)(uint64_t which, UnifySegmentData* segment);

extern "C" {
// The summary of one mark: diameter, steel grade (into 50 characters) and length. False when the mark is
// empty, unknown or its definition cannot be opened.
PVREOBAR_API bool GetUnifiBarData(const char16_t* mark, double* diameter, char16_t* material, double* length);
// Compares two marks and reports segments and anchors through the callbacks. False, before any callback,
// when a mark cannot be had or the definitions are not of one compared kind with equal counts.
PVREOBAR_API bool GetUnifiData(const char16_t* first, const char16_t* second, UnifyAnchorCallback anchors,
                               UnifySegmentCallback segments);
// The automatic unification that nothing calls: does nothing.
PVREOBAR_API void ItemUnification();
}

// The dialogs' number of a definition's anchor type: 1, 2, 6, 7 are 0 to 3, no anchor (0) is 4, any other 0.
PVREOBAR_API int32_t DialogAnchorChoice(int32_t definitionType);
