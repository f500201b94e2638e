// CKladeniData: the laying record the placing commands fill and hand to the laying dialogs, which write
// the user's choices back into it; the row entity is built from one. The commands (PvReoBar.orx) and the
// dialogs (PvReoInsert.dll) share it in memory, so its order and widths are fixed here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

struct CKladeniData {
  HWND mainWindow = nullptr;        // parent of the dialog; the dialogs refuse a record without one
  int32_t layingKind = 0;           // 0 one by one, 1 along a straight line, 2 along a curve
  int32_t style = 0;                // 0 spacing, 1 count and spacing, 2 count, 3 bars per metre
  int32_t flags = 1;                // 1: spacings along the laying line; 2: bars at `angle` to it
  int32_t modify = 0;               // where the remainder of the division goes (0 .. 6, 7 for fields)
  int32_t cutIndex = 0;             // item data of the chosen cut
  int32_t spacingConfirmed = 0;     // 1: below the minimum accepted; 2: above the maximum accepted
  uint8_t barsPlaced = 0;
  uint8_t spatialShape = 0;
  uint8_t barPicked = 0;
  int32_t continueRow = 0;
  int32_t distanceKind = 0;         // which of the three distances is the given spacing
  double minDistance = 0.0;
  double cenDistance = 0.0;
  double maxDistance = 0.0;
  int32_t firstKind = 0;            // 0 by firstDistance, 1 by firstCover
  double firstDistance = 0.0;
  double firstCover = 0.0;
  int32_t lastKind = 0;
  double lastDistance = 0.0;
  double lastCover = 0.0;
  double countBars = 1.0;
  double countBarsM = 0.0;
  double length = 0.0;              // laying length: drawing distance / scale
  double firstSpacing = 0.0;
  double lastSpacing = 0.0;
  double angle = 0.0;               // radians, bars to the laying line
  double baseAngle = 0.0;
  double diameter = 0.0;            // stored units
  double scale = 1.0;
  char16_t layerName[100] = {};     // empty: no layer change
  uint8_t skipBars = 0;
  double skipWidth = 0.0;
  int32_t fieldKind = -1;           // -1 for the placing commands' records

  enum : int32_t { kAlongLine = 1, kAngleGiven = 2 };

  // angle + baseAngle brought into [0, 2 pi) by one step (defined in the bar plug-in).
  __attribute__((visibility("default"))) double getAbsoluteAngle() const;
};

static_assert(sizeof(CKladeniData) == 416, "CKladeniData layout");
static_assert(offsetof(CKladeniData, layingKind) == 8, "CKladeniData layout");
static_assert(offsetof(CKladeniData, barsPlaced) == 32, "CKladeniData layout");
static_assert(offsetof(CKladeniData, continueRow) == 36, "CKladeniData layout");
static_assert(offsetof(CKladeniData, minDistance) == 48, "CKladeniData layout");
static_assert(offsetof(CKladeniData, firstDistance) == 80, "CKladeniData layout");
static_assert(offsetof(CKladeniData, lastDistance) == 104, "CKladeniData layout");
static_assert(offsetof(CKladeniData, countBars) == 120, "CKladeniData layout");
static_assert(offsetof(CKladeniData, length) == 136, "CKladeniData layout");
static_assert(offsetof(CKladeniData, angle) == 160, "CKladeniData layout");
static_assert(offsetof(CKladeniData, scale) == 184, "CKladeniData layout");
static_assert(offsetof(CKladeniData, layerName) == 192, "CKladeniData layout");
static_assert(offsetof(CKladeniData, skipBars) == 392, "CKladeniData layout");
static_assert(offsetof(CKladeniData, skipWidth) == 400, "CKladeniData layout");
static_assert(offsetof(CKladeniData, fieldKind) == 408, "CKladeniData layout");
