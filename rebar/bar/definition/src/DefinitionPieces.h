// Helpers of the operations that make new marks out of a definition: grip edits, breaks and divisions.
#pragma once

#include "OdString.h"
#include "YlRcBarDefinition.h"

namespace bardef {

// A mark number as its decimal text.
OdString markNumberText(int32_t mark);

// A copy of the same kind (spatial, binder, otherwise plain) under the mark, with new entered points or a new
// vertex array when given.
YlRcBarDefinition* copyOfKind(const YlRcBarDefinition& source, const OdChar* mark, const OdGePoint3dArray* points,
                              const YlRcBarVertexArray* vertices);

// Stored as a new definition (or a solve warning the caller settles).
inline bool countsAsStored(Orva::ErrorStatus status) {
  return status == 0 || status == 44 || status == 354 || status == 355 || status == 356;
}

// The grip edit after the edited vertices are known; `edited` is taken over, `points` given for the point
// form only, `turn` the anchor to turn over (-1 none).
Orva::ErrorStatus editVerticesWork(YlRcBarDefinition& d, YlRcBarVertexArray* edited, const OdGePoint3dArray* points,
                                   int turn, OdDbObjectId referenceId, TZBar::TzMakeTypes makeType,
                                   OdDbObjectId* idOut, OdGeMatrix3d* matrixOut);

}  // namespace bardef

#include <memory>
#include <vector>

#include "Ge/GeCurve3d.h"

namespace bardef {

// One segment of a bar: a straight one from s to e, or an arc s, m, e (m = s + 1, e = s + 2).
struct BarSegment {
  bool arc = false;
  int s = 0, m = -1, e = 0;
};
// The segments walked from the first vertex; an arc needs its two further vertices.
std::vector<BarSegment> barSegments(const YlRcBarVertexArray& vertices);
// The segment through the entered (or rounded) points; a degenerate arc is taken as its chord.
std::unique_ptr<OdGeCurve3d> segmentCurve(const YlRcBarVertexArray& vertices, const BarSegment& segment,
                                          bool solved);
// The distance of the curve (a line segment or an arc) from the infinite line, and its nearest point.
double nearestToLine(const OdGeCurve3d& curve, const OdGePoint3d& linePoint, const OdGeVector3d& lineDirection,
                     OdGePoint3d& nearest);
// The concrete face point of a vertex.
inline OdGePoint3d facePoint(const YlRcBarVertex& v) { return v.axisPoint + v.coverVector * v.cover; }

}  // namespace bardef
