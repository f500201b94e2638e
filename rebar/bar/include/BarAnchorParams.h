// The end treatment part of the bar dialog's record and of the bar edit record (BarEditParams), also handed
// alone to the anchor dialog: 80 bytes, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarAnchorParams {
    int32_t anchorChoice = 0;  // 0..3 the anchor kinds, 4 none
    int32_t anchorEnds = 0;    // bit 0 start anchor, bit 1 end anchor
    bool anchorFlagA = false;
    bool anchorFlagB = false;
    double anchorAngle = 0.0;         // radians
    double anchorLength = 0.0;        // drawing units; -1 when given as a multiple
    double anchorLengthFactor = 0.0;  // tail as a multiple of the diameter; -1 when given as a length
    double anchorBendValue = 0.0;     // mandrel as a multiple of the diameter
    double startAnchorAngle = 0.0;
    double endAnchorAngle = 0.0;
    bool anchorFlagC = false;
    double anchorValueD = 0.0;
};
static_assert(sizeof(BarAnchorParams) == 80);
static_assert(offsetof(BarAnchorParams, anchorEnds) == 4);
static_assert(offsetof(BarAnchorParams, anchorFlagA) == 8);
static_assert(offsetof(BarAnchorParams, anchorFlagB) == 9);
static_assert(offsetof(BarAnchorParams, anchorAngle) == 16);
static_assert(offsetof(BarAnchorParams, anchorLength) == 24);
static_assert(offsetof(BarAnchorParams, anchorLengthFactor) == 32);
static_assert(offsetof(BarAnchorParams, anchorBendValue) == 40);
static_assert(offsetof(BarAnchorParams, startAnchorAngle) == 48);
static_assert(offsetof(BarAnchorParams, endAnchorAngle) == 56);
static_assert(offsetof(BarAnchorParams, anchorFlagC) == 64);
static_assert(offsetof(BarAnchorParams, anchorValueD) == 72);
