// CKladeniBmData: the running-metre laying record. The running-metre commands (PvReoBar.orx) and their
// dialogs (PvReoInsert.dll) share it in memory, so its order and widths are fixed here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "win/types.h"

struct CKladeniBmData {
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
