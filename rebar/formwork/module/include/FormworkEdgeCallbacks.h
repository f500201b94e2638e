// The callbacks through which the wall generator of PvReoFormwork.dll and the plug-in's ReadEdgeData and
// SetEdgeData pass edge data; one declaration for both modules. Points are three doubles (x, y, z).
#pragma once

#include <cstdint>

extern "C" {
// One edge read from the plug-in: whether it carries bars, its ends and its bulge.
typedef void (*EdgeReadCallback)(int32_t hasBars, const double* start, const double* end, double bulge);
// The answer of edge index: its direction and class, then horizontal extension, length, anchorages A
// and B, and the same four vertically.
typedef void (*EdgeAnswerCallback)(int32_t index, int32_t* direction, int32_t* edgeClass, double* hExtension,
                                   double* hLength, double* hAnchorA, double* hAnchorB, double* vExtension,
                                   double* vLength, double* vAnchorA, double* vAnchorB);
}
