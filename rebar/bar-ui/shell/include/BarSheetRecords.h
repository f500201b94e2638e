// The argument records of StartBar and of the mandrel diameter dialog. The bar plug-in, the placing
// commands and this library are built apart and bound by name, so these layouts are their contract.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"

// The call of the bar definition sheet: filled by the caller, marks and insertion point written back.
struct BarSheetCall {
    void* mainWindow = nullptr;  // parent of the sheet, owner of its messages
    void* viewWindow = nullptr;  // handed to the shape points pick
    OdDbObjectId cutViewId;      // null when the bar is not defined for a cut view
    OdDbObjectId secondId;
    OdDbObjectId thirdId;
    double scale = 1.0;  // of the end treatment dialog's distance inputs
    double insertPoint[3] = {};
    int32_t itemNumbering = 0;  // sub-numbering of laid bars: on or off, separator, style
    int32_t itemSeparator = 0;
    int32_t itemStyle = 0;
    int32_t marks[5] = {};  // in: the proposed mark; out: the assigned ones
    int32_t markCount = 0;  // out: how many of marks are valid
};
static_assert(sizeof(OdDbObjectId) == 8);
static_assert(offsetof(BarSheetCall, cutViewId) == 16);
static_assert(offsetof(BarSheetCall, scale) == 40);
static_assert(offsetof(BarSheetCall, insertPoint) == 48);
static_assert(offsetof(BarSheetCall, itemNumbering) == 72);
static_assert(offsetof(BarSheetCall, marks) == 84);
static_assert(offsetof(BarSheetCall, markCount) == 104);
static_assert(sizeof(BarSheetCall) == 112);

// The placement record of placing in a plane; StartBar's second argument, where the sheet reads its mode.
struct InsertToPlaneParams {
    void* mainWindow = nullptr;
    int32_t layingType = 0;  // StartBar: the sheet mode (-1 four pages, 0 insert to plane, 1 and 2 one group)
    int32_t style = 0;
    int32_t layout = 0;  // StartBar: the laying kind (10 shows button 1146 for Cancel)
    int32_t flags = 0;
    int32_t distanceChoice = 0;
    int32_t spacingAnswer = 0;
    int32_t modifyMode = 0;
    uint8_t barGiven = 0;
    double diameter = 0.0;
    double angle = 0.0;
    double length = 0.0;
    double distances[3] = {};
    double axis1 = 0.0;
    double cover1 = 0.0;
    double axis2 = 0.0;
    double cover2 = 0.0;
    double extraCover1 = 0.0;
    double extraCover2 = 0.0;
    double barCount = 0.0;  // StartBar: the marks the placement needs
    double barsPerLength = 0.0;
    double pickScale = 0.0;
    double level = 0.0;
    char16_t steelClass[50] = {};
    char16_t steelClass2[50] = {};
    char16_t layerName[100] = {};
    int32_t skipFlag = 0;
    double skipLength = 0.0;
    uint8_t spatial = 0;  // the working plane is not parallel to XY
};
using BarPlacementData = InsertToPlaneParams;
static_assert(offsetof(InsertToPlaneParams, layingType) == 8);
static_assert(offsetof(InsertToPlaneParams, layout) == 16);
static_assert(offsetof(InsertToPlaneParams, barGiven) == 36);
static_assert(offsetof(InsertToPlaneParams, diameter) == 40);
static_assert(offsetof(InsertToPlaneParams, length) == 56);
static_assert(offsetof(InsertToPlaneParams, extraCover1) == 120);
static_assert(offsetof(InsertToPlaneParams, barCount) == 136);
static_assert(offsetof(InsertToPlaneParams, level) == 160);
static_assert(offsetof(InsertToPlaneParams, steelClass) == 168);
static_assert(offsetof(InsertToPlaneParams, steelClass2) == 268);
static_assert(offsetof(InsertToPlaneParams, layerName) == 368);
static_assert(offsetof(InsertToPlaneParams, skipFlag) == 568);
static_assert(offsetof(InsertToPlaneParams, skipLength) == 576);
static_assert(offsetof(InsertToPlaneParams, spatial) == 584);
static_assert(sizeof(InsertToPlaneParams) == 592);

// The request of the mandrel diameter dialog (CurDiaDlg).
struct BarStartParams {
    char16_t steelClassText[50] = {};
    char16_t concreteClassText[50] = {};
    double csnValues[4] = {};  // the CSN strength table's entry (the third the steel strength)
    double barDiameterMm = 0.0;
    double scale = 1.0;
    double mandrelDiameter = 0.0;  // the answer, millimetres
};
static_assert(offsetof(BarStartParams, concreteClassText) == 100);
static_assert(offsetof(BarStartParams, csnValues) == 200);
static_assert(offsetof(BarStartParams, barDiameterMm) == 232);
static_assert(offsetof(BarStartParams, scale) == 240);
static_assert(offsetof(BarStartParams, mandrelDiameter) == 248);
static_assert(sizeof(BarStartParams) == 256);
