// The bar edit record: what the selected bars of an edit have in common, handed by pointer from the edit
// plug-in to the edit dialogs and read back. 1232 bytes, little-endian; both modules build against this one
// declaration. Texts are zero-terminated UTF-16 in fixed buffers. A value on which the selected objects
// differ travels as its mixed value (-1, 0 or an empty text), which the dialogs show empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "BarAnchorParams.h"
#include "DbObjectId.h"

// One segment of a bar as the scheme editor lists it: 32 bytes.
struct SegmentInfo {
    double length = 0.0;  // drawing units
    double angle = 0.0;   // degrees from the X axis about Z
    double x = 0.0;       // signed projections, drawing units
    double y = 0.0;
};
static_assert(sizeof(SegmentInfo) == 32);

// Overlap shift codes of a ring whose sweep changes by D: the start turns back by D/2, stays, or turns
// back by D.
enum OverlapShiftCode : int32_t { kOverlapShiftHalf = 2, kOverlapShiftNone = 4, kOverlapShiftWhole = 5 };

struct BarEditParams {
    void* parentWindow = nullptr;  // owner of the dialogs; the sheet refuses a null one
    uint32_t backgroundColor = 0;  // model space background, red in the low byte
    int32_t cutKind = 0;           // 0 no cut, 1 bar cut, 2 row cut (the last one met)
    int32_t itemNumber = -1;       // mark; mixed -1
    double barDiameter = 0.0;      // millimetres; mixed 0
    char16_t steelGrade[50] = {};  // cut at its first comma; mixed empty
    char16_t steelName[50] = {};
    char16_t concreteClass[50] = {};
    uint8_t mandrelForAllBends = 0;  // written by the sheet
    double mandrelDiameter = -1.0;   // display units; -1 none, 0 for rings and springs
    uint8_t keepCover = 0;           // written by the sheet: the outer face stays when the diameter changes
    int32_t definitionKind = -1;     // 0 plain, 1 binder, ring or spring, 2 spatial; mixed -1
    char16_t definitionName[100] = {};
    int32_t faceDimensions = -1;  // 0 dimensioned to the axis, 1 to the face; mixed -1
    double rounding2 = -1.0;      // the three rounding values, display units; mixed -1
    double rounding1 = -1.0;
    double rounding3 = -1.0;
    int32_t roundingType = 0;
    uint8_t anchorRoundOff = 0;  // bit 0 of the anchor rounding type clear
    uint8_t anchorRoundUp = 0;   // bit 1 of it set
    int32_t colorIndex = -1;     // of the references; mixed -1
    char16_t layer[100] = {};
    char16_t linetype[100] = {};
    double linetypeScale = 0.0;  // mixed 0
    // What the sheet may offer.
    uint8_t canEditLengths = 0;
    uint8_t canEditBends = 0;
    uint8_t canEditRowDistances = 0;
    uint8_t canEditRounding = 1;
    uint8_t canKeepCover = 1;
    uint8_t canChangeMandrel = 1;
    uint8_t canEditAnchors = 1;
    uint8_t canApplyToBars = 1;
    uint8_t canRename = 1;
    uint8_t fromItemManager = 0;
    OdDbObjectId objectId;             // the first selected object
    double* bendDiameters = nullptr;   // one per inner vertex, display units; owned by the edit engine
    int32_t bendDiameterCount = 0;
    uint8_t keepRowSpacing = 1;
    BarAnchorParams anchor;
    SegmentInfo* segmentInfo = nullptr;  // the scheme editor's segments; null in other edits
    int32_t segmentInfoCount = 0;
    uint8_t baseCoefficientKnown = 0;
    uint8_t baseCoefficientMixed = 0;
    double baseCoefficient = 1.0;
    // The ring overlap.
    uint8_t overlapByLength = 0;
    int32_t overlapPosition = 0;  // 1 first end, 2 both ends, 3 second end
    double overlapLength = -1.0;
    double ringLength = -1.0;
    double ringAngle = 0.0;       // total sweep, radians
    double ringStartAngle = 0.0;  // of the ring's x axis in the view plane, radians
    uint8_t ringCounterClockwise = 1;
    uint32_t barColor = 0xFFFFFF;  // red in the low byte
    double overlapLengthMin = 0.0;
    double overlapLengthMax = 0.0;
    double ringLengthMin = 0.0;
    double ringLengthMax = 0.0;

    // How the start of a ring moves when its sweep changes, from where the user lengthens it and the way it
    // turns: the first end of a counter-clockwise ring, like the second end of a clockwise one, moves the
    // start by the whole change.
    int32_t overlapShiftCode() const {
        if (overlapPosition == 1) return ringCounterClockwise == 1 ? kOverlapShiftWhole : kOverlapShiftNone;
        if (overlapPosition == 3) return ringCounterClockwise == 1 ? kOverlapShiftNone : kOverlapShiftWhole;
        return overlapPosition;
    }
};
static_assert(sizeof(void*) == 8 && sizeof(OdDbObjectId) == 8, "windows and ids cross as one pointer");
static_assert(sizeof(BarEditParams) == 1232);
static_assert(offsetof(BarEditParams, backgroundColor) == 8);
static_assert(offsetof(BarEditParams, itemNumber) == 16);
static_assert(offsetof(BarEditParams, barDiameter) == 24);
static_assert(offsetof(BarEditParams, steelGrade) == 32);
static_assert(offsetof(BarEditParams, steelName) == 132);
static_assert(offsetof(BarEditParams, concreteClass) == 232);
static_assert(offsetof(BarEditParams, mandrelForAllBends) == 332);
static_assert(offsetof(BarEditParams, mandrelDiameter) == 336);
static_assert(offsetof(BarEditParams, keepCover) == 344);
static_assert(offsetof(BarEditParams, definitionKind) == 348);
static_assert(offsetof(BarEditParams, definitionName) == 352);
static_assert(offsetof(BarEditParams, faceDimensions) == 552);
static_assert(offsetof(BarEditParams, rounding2) == 560);
static_assert(offsetof(BarEditParams, roundingType) == 584);
static_assert(offsetof(BarEditParams, anchorRoundOff) == 588);
static_assert(offsetof(BarEditParams, colorIndex) == 592);
static_assert(offsetof(BarEditParams, layer) == 596);
static_assert(offsetof(BarEditParams, linetype) == 796);
static_assert(offsetof(BarEditParams, linetypeScale) == 1000);
static_assert(offsetof(BarEditParams, canEditLengths) == 1008);
static_assert(offsetof(BarEditParams, canRename) == 1016);
static_assert(offsetof(BarEditParams, fromItemManager) == 1017);
static_assert(offsetof(BarEditParams, objectId) == 1024);
static_assert(offsetof(BarEditParams, bendDiameters) == 1032);
static_assert(offsetof(BarEditParams, bendDiameterCount) == 1040);
static_assert(offsetof(BarEditParams, keepRowSpacing) == 1044);
static_assert(offsetof(BarEditParams, anchor) == 1048);
static_assert(offsetof(BarEditParams, segmentInfo) == 1128);
static_assert(offsetof(BarEditParams, segmentInfoCount) == 1136);
static_assert(offsetof(BarEditParams, baseCoefficientKnown) == 1140);
static_assert(offsetof(BarEditParams, baseCoefficient) == 1144);
static_assert(offsetof(BarEditParams, overlapByLength) == 1152);
static_assert(offsetof(BarEditParams, overlapPosition) == 1156);
static_assert(offsetof(BarEditParams, overlapLength) == 1160);
static_assert(offsetof(BarEditParams, ringStartAngle) == 1184);
static_assert(offsetof(BarEditParams, ringCounterClockwise) == 1192);
static_assert(offsetof(BarEditParams, barColor) == 1196);
static_assert(offsetof(BarEditParams, overlapLengthMin) == 1200);
static_assert(offsetof(BarEditParams, ringLengthMax) == 1224);
