// The preview of a spatial bar in the relaying dialog: the bar projected into one of three standard views
// and streamed point by point, turned to be seen from behind when its handedness differs from the
// reference bar's.
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "PvReoBarSummaryApi.h"

// One projected point: kind 1 a vertex of the bar, 0 a point along an arc.
using SpatialBarPointSink = void (*)(const OdGePoint3d* point, int kind);

// The view matrix of a view code (1 plan, 2 and 3 the two elevations), seen from the front or from behind.
PVREOBARSUMMARY_API OdGeMatrix3d SpatialViewMatrix(int32_t viewCode, bool fromBehind);

// 0 when the bar to draw, seen through V, turns the other way round than the reference bar; 1 otherwise,
// also when either is not a spatial bar or either has no four points in general position.
PVREOBARSUMMARY_API int32_t CompareSpatialOrientation(const char16_t* referenceMark, const char16_t* markToDraw,
                                                      const OdGeMatrix3d& view);

// Streams the projected outline of the mark's spatial bar to the sink; the view code gains 3 when the view
// was turned to the back (also when the bar then does not open). 1 when the points were sent, 0 when the
// mark names no spatial bar.
extern "C" PVREOBARSUMMARY_API char GetBarPointsSpatial(int32_t markToDraw, int32_t referenceMark, int32_t* viewCode,
                                                        SpatialBarPointSink sink);
