// CKladeniBmData: the running-metre laying record. The running-metre commands (PvReoBar.orx) and their
// dialogs (PvReoInsert.dll) share it in memory, so its order and widths are fixed here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "win/types.h"

struct CKladeniBmData {
    // The members' initialisers are the initial values, so the dialog library makes records alike.
    CKladeniBmData() = default;
    CKladeniBmData(const CKladeniBmData&) = default;
    // Copies everything but extraValue, which keeps the target's value; each text is taken up to its
    // terminator and at most to its capacity less one, and ends terminated. Inline: both modules that
    // share the record copy it alike.
    CKladeniBmData& operator=(const CKladeniBmData& other);

    HWND mainWindow = nullptr;      // set before a dialog is opened
    int32_t markNumber = 0;
    int32_t layingMode = 0;         // 0 by spacing, 1 by number of bars, 2 by bars per metre
    int32_t distributionRule = 0;
    int32_t spacingConfirmed = 0;   // 1: below the minimum accepted; 2: above the maximum accepted
    uint8_t cut2dGiven = 0;         // the bars go into a 2D formwork cut of a cut view
    double angle = 0.0;             // radians, in the cut plane
    double spacing = 0.0;
    double edgeDistance = 0.0;      // first and last bar from the contour edge
    double extraLength = 0.0;
    double endCover = 0.0;          // each bar stops this short of the contour at both ends
    double countBars = 1.0;
    double barsPerMetre = 1.0;
    double viewScale = 1.0;
    double endSpacing = 0.0;        // next to the two outer bars
    double laidWidth = 0.0;
    double wallThickness = 0.0;
    double diameter = 0.0;
    char16_t steelGrade[50] = {};
    char16_t steelGrade2[50] = {};
    char16_t layerName[100] = {};
    OdDbObjectId cut2dId;
    OdDbObjectId pickedBarId;
    uint8_t dialogFlag = 0;
    double extraValue = 0.0;
};

static_assert(sizeof(CKladeniBmData) == 560, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, markNumber) == 8, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, cut2dGiven) == 24, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, angle) == 32, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, countBars) == 72, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, diameter) == 120, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, steelGrade) == 128, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, layerName) == 328, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, cut2dId) == 528, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, dialogFlag) == 544, "CKladeniBmData layout");
static_assert(offsetof(CKladeniBmData, extraValue) == 552, "CKladeniBmData layout");

namespace kladeni_detail {
// The texts come from records a dialog library wrote: never past the capacity, always terminated.
template <size_t N>
inline void CopyText(char16_t (&target)[N], const char16_t (&source)[N]) {
  size_t n = 0;
  for (; n + 1 < N && source[n]; ++n) target[n] = source[n];
  target[n] = u'\0';
}

}  // namespace kladeni_detail

inline CKladeniBmData& CKladeniBmData::operator=(const CKladeniBmData& other) {
  if (this == &other) return *this;
  mainWindow = other.mainWindow;
  markNumber = other.markNumber;
  layingMode = other.layingMode;
  distributionRule = other.distributionRule;
  spacingConfirmed = other.spacingConfirmed;
  cut2dGiven = other.cut2dGiven;
  dialogFlag = other.dialogFlag;
  angle = other.angle;
  spacing = other.spacing;
  edgeDistance = other.edgeDistance;
  extraLength = other.extraLength;
  endCover = other.endCover;
  countBars = other.countBars;
  barsPerMetre = other.barsPerMetre;
  viewScale = other.viewScale;
  endSpacing = other.endSpacing;
  laidWidth = other.laidWidth;
  wallThickness = other.wallThickness;
  diameter = other.diameter;
  cut2dId = other.cut2dId;
  pickedBarId = other.pickedBarId;
  kladeni_detail::CopyText(steelGrade, other.steelGrade);
  kladeni_detail::CopyText(steelGrade2, other.steelGrade2);
  kladeni_detail::CopyText(layerName, other.layerName);
  return *this;
}
