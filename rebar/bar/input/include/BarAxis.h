// The bar axis of a path entered in the bar dialogs. The path (`pickedPoints`, UCS, z 0; an arc takes
// three points: start, a point on it, end), one offset direction and one offset per segment live in the
// work area (GlobalStruct); from them the axis (`barPoints`), the insertion point and the matrices of a
// bar drawn in a cut view are computed, and the axis is turned into definition vertices.
#pragma once

#include "BarDialogParams.h"
#include "Ge/GePoint3dArray.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class YlRcBarVertexArray;

// Rebuilds `barPoints`: each segment moved by its offset, neighbours cut against each other, a closed
// path closed on the axis, the start (and with extendEnd the end) held back by `defaultEndValue` or
// lengthened by `startCover`/`endCover` per `coverFlags`. Then the insertion point and, with vertices,
// the axis vertices (scale passed on). Fewer than two path points leave the axis empty and do nothing else.
PVREOBAR_API void RecalcDialogSegments(BarDialogParams* params, YlRcBarVertexArray* vertices, bool extendEnd,
                                       double scale);
// Sets `insertPointUcs`, `insertPoint`, `insertMatrix` and `alignMatrix`: from the axis, or with
// fromGenerated from the catalogue's points; in a cut view the point is taken into the model.
PVREOBAR_API void ComputeBarInsertMatrix(BarDialogParams* params, bool fromGenerated);
// Appends one vertex per axis point, relative to the first, in storage units.
PVREOBAR_API void BuildAxisVertices(YlRcBarVertexArray* vertices, double bend, bool toWorld, bool perVertexBend,
                                    double scale, const BarDialogParams* params);
// More than three points, or three that are not one arc.
PVREOBAR_API bool HasSeveralSegments(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts);
