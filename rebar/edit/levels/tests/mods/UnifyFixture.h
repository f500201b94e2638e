// What the tests' bar plug-in answers to the comparison of two marks.
#pragma once

#include <cstdint>

#include "BarAnchorParams.h"
#include "MarkUnification.h"

struct UnifyFixture {
    enum Compare : int32_t { Compared = 0, Refused = 1, Throws = 2 };
    const char16_t* names[2] = {u"1", u"2"};
    double diameter[2] = {0.012, 0.012};
    const char16_t* steel[2] = {u"B500B", u"B500B"};
    double length[2] = {2.5, 2.5};
    int32_t segmentCount = 0;
    UnifySegmentData segments[2][4];
    BarAnchorParams ends[2][2];
    int32_t compare = Compared;
};
