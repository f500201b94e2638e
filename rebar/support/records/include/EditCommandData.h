// EditCommandData: the record of a row of new bars placed relative to one or two existing bars (the
// indirect row and the row between bars). The placing command owns it and hands it to the dialogs of
// PvReoInsert.dll by pointer, which write the user's choices back; order and widths are fixed here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

struct EditCommandData {
  int32_t sourceMark = 0;          // the (first) reference bar's mark
  int32_t secondMark = 0;          // the second reference bar of the row between bars
  int32_t markNumber = 0;          // start number of the new bars
  int32_t markNaming = 0;          // 0 plain marks; 1.. sub-marks (which mark they hang under: the dialog's)
  int32_t maxBars = -1;            // size of the chosen free number range, -1 for an own number
  int32_t layerMode = 0;           // 0 the layer set of the list, else the dialog's other layer choices
  int32_t style = 0;               // 0 by distance, 2 by bar count, 3 by second count (row between: 1 count)
  int32_t cut = 0;                 // group number of the chosen cut
  int32_t flags = 0;               // row view: 0, 2 or 3
  int32_t freeItemValue1 = 0;      // index of the sub-mark separator
  int32_t freeItemValue2 = 0;      // style of the sub-mark index
  char16_t layerName[100] = {};    // the chosen layer set, at most 99 characters
  int32_t distanceKind = 1;        // 0 minimum, 1 centre, 2 maximum distance
  int32_t boundary = 0;            // 0 by the axis distance, 1 by the cover
  int32_t rowFlags = 0;            // bit 0, bit 1: the first, second bar's mark takes no sub-marks
  double spacing = 0.0;            // display units
  double rowLength = 0.0;          // length available between the bars
  double countBars = 0.0;
  double countBarsM = 0.0;
  double edgeDistance = 0.0;       // axis distance from the boundary, display units
  double edgeCover = 0.0;          // cover, display units
  double diameter = 0.0;           // storage units on entry; display units while a dialog runs
  double pickScale = 1.0;          // divisor of every distance picked in the drawing
  uint8_t compact = 0;             // no cut choice and no preview
  int32_t spacingConfirmed = 0;    // 1: under the minimum accepted; 2: over the maximum accepted
  HWND mainWindow = nullptr;       // owner of the dialog
};

static_assert(sizeof(EditCommandData) == 336, "EditCommandData layout");
static_assert(offsetof(EditCommandData, layerName) == 44, "EditCommandData layout");
static_assert(offsetof(EditCommandData, distanceKind) == 244, "EditCommandData layout");
static_assert(offsetof(EditCommandData, spacing) == 256, "EditCommandData layout");
static_assert(offsetof(EditCommandData, diameter) == 304, "EditCommandData layout");
static_assert(offsetof(EditCommandData, compact) == 320, "EditCommandData layout");
static_assert(offsetof(EditCommandData, spacingConfirmed) == 324, "EditCommandData layout");
static_assert(offsetof(EditCommandData, mainWindow) == 328, "EditCommandData layout");
