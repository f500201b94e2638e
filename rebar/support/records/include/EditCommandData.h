// EditCommandData: the parameter record of the bar editing commands, also the record of the row dialogs
// of PvReoInsert.dll (IndirectRow, RowBetweenBars). It carries how a new free-length mark is named and
// numbered, its two free-item values, the layer of the bars and a compact copy of the laying values. The
// commands (PvReoBar.orx) and the dialogs share it in memory, so its order and widths are fixed here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

struct EditCommandData {
  int32_t sourceMark = 0;        // the reference bar's mark of the row dialogs
  int32_t secondMark = 0;        // second reference mark of the row-between-bars dialog
  int32_t markNumber = 0;        // number of the mark to be made; names it when markNaming is 2
  int32_t markNaming = 0;        // 0 the name "0" (maxBars applies), 1 no name, 2 the text of markNumber
  int32_t maxBars = -1;          // largest bar count of a laying under markNaming 0; -1 no limit
  int32_t layerMode = 0;
  int32_t style = 0;             // laying style of the laying records made from it
  int32_t cut = 0;               // the dialogs' chosen cut
  int32_t flags = 0;             // laying flags; 2: bars at an angle
  int32_t freeItemValue1 = 0;    // the two free-item values of a free-length mark
  int32_t freeItemValue2 = 0;
  char16_t layerName[100] = {};
  int32_t distanceKind = 1;      // which distance is the given spacing
  int32_t boundary = 0;          // 0 by the bar axis distance, 1 by the cover
  int32_t rowFlags = 0;
  double spacing = 0.0;
  double rowLength = 0.0;
  double countBars = 0.0;
  double countBarsM = 0.0;
  double edgeDistance = 0.0;
  double edgeCover = 0.0;
  double diameter = 0.0;
  double pickScale = 1.0;
  uint8_t compact = 0;
  int32_t spacingConfirmed = 0;  // 1: below the minimum accepted; 2: above the maximum accepted
  HWND mainWindow = nullptr;
};

static_assert(sizeof(EditCommandData) == 336, "EditCommandData layout");
static_assert(offsetof(EditCommandData, markNumber) == 8, "EditCommandData layout");
static_assert(offsetof(EditCommandData, maxBars) == 16, "EditCommandData layout");
static_assert(offsetof(EditCommandData, markNaming) == 12, "EditCommandData layout");
static_assert(offsetof(EditCommandData, style) == 24, "EditCommandData layout");
static_assert(offsetof(EditCommandData, flags) == 32, "EditCommandData layout");
static_assert(offsetof(EditCommandData, freeItemValue2) == 40, "EditCommandData layout");
static_assert(offsetof(EditCommandData, freeItemValue1) == 36, "EditCommandData layout");
static_assert(offsetof(EditCommandData, layerName) == 44, "EditCommandData layout");
static_assert(offsetof(EditCommandData, distanceKind) == 244, "EditCommandData layout");
static_assert(offsetof(EditCommandData, spacing) == 256, "EditCommandData layout");
static_assert(offsetof(EditCommandData, countBars) == 272, "EditCommandData layout");
static_assert(offsetof(EditCommandData, countBarsM) == 280, "EditCommandData layout");
static_assert(offsetof(EditCommandData, edgeDistance) == 288, "EditCommandData layout");
static_assert(offsetof(EditCommandData, edgeCover) == 296, "EditCommandData layout");
static_assert(offsetof(EditCommandData, diameter) == 304, "EditCommandData layout");
static_assert(offsetof(EditCommandData, pickScale) == 312, "EditCommandData layout");
static_assert(offsetof(EditCommandData, compact) == 320, "EditCommandData layout");
static_assert(offsetof(EditCommandData, spacingConfirmed) == 324, "EditCommandData layout");
static_assert(offsetof(EditCommandData, mainWindow) == 328, "EditCommandData layout");
