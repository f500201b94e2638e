// CKladeniData: the laying record the placing commands fill and hand to the laying dialogs, which write
// the user's choices back into it; the row entity is built from one. The commands (PvReoBar.orx) and the
// dialogs (PvReoInsert.dll) share it in memory, so its order and widths are fixed here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

// The solver lives in PvReoBar.orx and is exported from there; the dialog library only copies records.
#define KLADENI_API __attribute__((visibility("default")))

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
  // Longest layer name, terminator excluded.
  static constexpr int kLayerNameLength = 99;

  CKladeniData() = default;
  CKladeniData(const CKladeniData& other) { *this = other; }
  // Every field; the layer name up to its terminator and at most kLayerNameLength code units, since a
  // record a dialog library wrote need not hold a terminator.
  CKladeniData& operator=(const CKladeniData& other) {
    if (this == &other) return *this;
    mainWindow = other.mainWindow;
    layingKind = other.layingKind;
    style = other.style;
    flags = other.flags;
    modify = other.modify;
    cutIndex = other.cutIndex;
    spacingConfirmed = other.spacingConfirmed;
    barsPlaced = other.barsPlaced;
    spatialShape = other.spatialShape;
    barPicked = other.barPicked;
    continueRow = other.continueRow;
    distanceKind = other.distanceKind;
    minDistance = other.minDistance;
    cenDistance = other.cenDistance;
    maxDistance = other.maxDistance;
    firstKind = other.firstKind;
    firstDistance = other.firstDistance;
    firstCover = other.firstCover;
    lastKind = other.lastKind;
    lastDistance = other.lastDistance;
    lastCover = other.lastCover;
    countBars = other.countBars;
    countBarsM = other.countBarsM;
    length = other.length;
    firstSpacing = other.firstSpacing;
    lastSpacing = other.lastSpacing;
    angle = other.angle;
    baseAngle = other.baseAngle;
    diameter = other.diameter;
    scale = other.scale;
    int n = 0;
    for (; n < kLayerNameLength && other.layerName[n]; ++n) layerName[n] = other.layerName[n];
    for (; n < 100; ++n) layerName[n] = 0;
    skipBars = other.skipBars;
    skipWidth = other.skipWidth;
    fieldKind = other.fieldKind;
    return *this;
  }

  // The given spacing: minDistance, cenDistance or maxDistance by distanceKind, else 0.
  KLADENI_API double getGivenSpacing() const;
  // angle + baseAngle brought into [0, 2pi).
  KLADENI_API double getAbsoluteAngle() const;
  // Solves this record into out (a copy with the solved count, spacings, edge distances and covers):
  // 1 solved, 0 refused after a warning (5720 bars do not fit, 5204 a single bar, 5202 no spacing or
  // no bar). force leaves out the fit check and the single-bar warning. This record's modify may change
  // (a count of 1 to 3 is solved again with its remainder placed by rule), and so may its angle and,
  // for bars per metre, its given spacing.
  KLADENI_API int32_t solveLaying(CKladeniData& out, bool force);
  // The distributions by style; each writes out and the regular spacing.
  KLADENI_API bool solveBySpacing(CKladeniData& out, double& spacing);
  KLADENI_API bool solveByCountAndSpacing(CKladeniData& out, double& spacing);
  KLADENI_API bool solveByCount(CKladeniData& out, double& spacing);
  KLADENI_API bool distributeBySpacing(CKladeniData& out, double& spacing);
  KLADENI_API bool lengthFromCount(CKladeniData& out, double& spacing);
  KLADENI_API bool spacingFromCount(CKladeniData& out, double& spacing);
  // Multiplies the spacings, edge distances, covers, length and first and last spacing by factor.
  KLADENI_API void scaleLengths(double factor);

private:
  // Bars at angle to the line with spacings square to them: |sin| of the re-based angle, else 1.
  double inclinationFactor(bool& inclined);
};

// false when it changed modify (1 bar: 4; 2 or 3 bars with 0, 1 or 3: 2) and the record must be
// solved again.
KLADENI_API bool AdjustModifyForCount(int32_t count, int32_t& modify);
// Stores absolute - base (each first brought into [0, 2pi)) into *angle and answers it, or pi minus it
// when it exceeds pi/2.
KLADENI_API double SetRelativeAngle(double* angle, double base, double absolute);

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
