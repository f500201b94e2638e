// The bar dialog's parameter record, which the dialog libraries and the bar plug-in exchange by pointer
// and copy whole: 840 bytes, little-endian, its layout fixed by those modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "BarAnchorParams.h"
#include "BarDialogDims.h"
#include "DbObjectId.h"

struct BarDialogParams {
    int32_t marks[5] = {};
    int32_t markSlot = 0;     // which of marks is being made: 1 or 2
    int32_t inputMethod = 0;  // 0 catalogue, 1 new definition, 2 curve, 3 selected objects, 5 into a plane
    int32_t bendKind = 0;     // 0 bent bar, 1 loop, 2 3D
    int32_t outerDimensions = 1;
    OdDbObjectId formworkCut2dId;  // the 2D formwork cut the bar is made in, or null
    OdDbObjectId formworkCutId;    // a 3D formwork cut given directly, or null
    OdDbObjectId cutViewId;        // the cut view the bar is drawn in, or null in plan
    double insertPoint[3] = {};
    double diameter = 0.0;  // drawing units
    double barRounding[3] = {};
    int32_t roundingType = 0;
    bool anchorRoundFlag1 = false;
    bool anchorRoundFlag2 = false;
    double bendDiameter = 0.0;
    BarAnchorParams anchor;
    // The shape part, byte for byte a BarDialogDims (see dims()).
    int32_t shapeType = 0;
    int32_t shapeRow = 0;
    double sideLengths[20] = {};
    double shapeDims[20] = {};
    int32_t coverFlags = 0;  // bit 0 the start is given by a cover, bit 1 the end
    int32_t sidePerSegment = 0;  // non-zero: the side of a drawn path is asked after every segment
    double startCover = 0.0;     // with coverFlags bit 0 the start is lengthened by it, else held back
    double endCover = 0.0;       // the same for the end with bit 1
    double cover = 0.0;          // concrete cover of a drawn path
    double segmentOffset = 0.0;  // offset of the axis from a drawn path, for every segment
    double defaultEndValue = 0.0;  // how far an end without its coverFlags bit is held back
    bool perSegmentOffsets = false;  // the offsets are one per segment (given covers)
    bool shapeDefined = false;
    bool bentFlag = false;  // the drawn path has a bend
    bool eraseCurve = false;
    int32_t curveMode = 0;
    double startLengthMin = 0.0;
    double endLengthMin = 0.0;
    double startLengthFactor = 0.0;
    double endLengthFactor = 0.0;
    char16_t barMaterial[50] = {};
    char16_t barMaterialName[50] = {};
    int32_t uniformBend = 0;  // 0: each vertex keeps its own bend (selected bars)
    bool freeLengthItem = false;

    BarDialogDims& dims() { return *reinterpret_cast<BarDialogDims*>(&shapeType); }
    const BarDialogDims& dims() const { return *reinterpret_cast<const BarDialogDims*>(&shapeType); }
};
static_assert(std::is_standard_layout_v<BarDialogParams>);
static_assert(sizeof(BarDialogParams) == 840);
static_assert(offsetof(BarDialogParams, markSlot) == 20);
static_assert(offsetof(BarDialogParams, inputMethod) == 24);
static_assert(offsetof(BarDialogParams, bendKind) == 28);
static_assert(offsetof(BarDialogParams, outerDimensions) == 32);
static_assert(offsetof(BarDialogParams, formworkCut2dId) == 40);
static_assert(offsetof(BarDialogParams, formworkCutId) == 48);
static_assert(offsetof(BarDialogParams, cutViewId) == 56);
static_assert(offsetof(BarDialogParams, insertPoint) == 64);
static_assert(offsetof(BarDialogParams, diameter) == 88);
static_assert(offsetof(BarDialogParams, barRounding) == 96);
static_assert(offsetof(BarDialogParams, roundingType) == 120);
static_assert(offsetof(BarDialogParams, anchorRoundFlag1) == 124);
static_assert(offsetof(BarDialogParams, anchorRoundFlag2) == 125);
static_assert(offsetof(BarDialogParams, bendDiameter) == 128);
static_assert(offsetof(BarDialogParams, anchor) == 136);
static_assert(offsetof(BarDialogParams, shapeType) == 216);
static_assert(offsetof(BarDialogParams, shapeRow) - offsetof(BarDialogParams, shapeType) ==
              offsetof(BarDialogDims, variant));
static_assert(offsetof(BarDialogParams, sideLengths) - offsetof(BarDialogParams, shapeType) ==
              offsetof(BarDialogDims, dimensions));
static_assert(offsetof(BarDialogParams, shapeDims) - offsetof(BarDialogParams, shapeType) ==
              offsetof(BarDialogDims, covers));
static_assert(offsetof(BarDialogParams, coverFlags) - offsetof(BarDialogParams, shapeType) == sizeof(BarDialogDims));
static_assert(offsetof(BarDialogParams, coverFlags) == 544);
static_assert(offsetof(BarDialogParams, sidePerSegment) == 548);
static_assert(offsetof(BarDialogParams, startCover) == 552);
static_assert(offsetof(BarDialogParams, endCover) == 560);
static_assert(offsetof(BarDialogParams, cover) == 568);
static_assert(offsetof(BarDialogParams, segmentOffset) == 576);
static_assert(offsetof(BarDialogParams, defaultEndValue) == 584);
static_assert(offsetof(BarDialogParams, perSegmentOffsets) == 592);
static_assert(offsetof(BarDialogParams, bentFlag) == 594);
static_assert(offsetof(BarDialogParams, eraseCurve) == 595);
static_assert(offsetof(BarDialogParams, curveMode) == 596);
static_assert(offsetof(BarDialogParams, startLengthMin) == 600);
static_assert(offsetof(BarDialogParams, endLengthMin) == 608);
static_assert(offsetof(BarDialogParams, startLengthFactor) == 616);
static_assert(offsetof(BarDialogParams, endLengthFactor) == 624);
static_assert(offsetof(BarDialogParams, barMaterial) == 632);
static_assert(offsetof(BarDialogParams, barMaterialName) == 732);
static_assert(offsetof(BarDialogParams, uniformBend) == 832);
static_assert(offsetof(BarDialogParams, freeLengthItem) == 836);
