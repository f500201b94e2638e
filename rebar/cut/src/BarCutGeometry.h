// What the bar cut's computation shares between its steps: the tolerances it names, the vertex records
// it inserts and the arcs it builds through three working points.
#pragma once

#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeTol.h"
#include "OdError.h"
#include "YlRcBarVertex.h"

namespace BarCutGeometry {

// Equal points within 1e-5 and equal directions within 1e-5.
inline const OdGeTol kT5(1e-5, 1e-5);
// Equal points within 1e-5, directions within 1e-10.
inline const OdGeTol kTP(1e-5, 1e-10);
// Equal points within 1e-10, directions within the tangent of two degrees.
inline const OdGeTol kT2(1e-10, 0.03492076949174773);

// What rounding may put between two points that are one, or off a plane a point lies on: coordinates carry
// the rounding of the placements that made them, which kilometres from the origin is more than the fixed
// tolerances allow.
inline double RoundingOf(const OdGePoint3d& a, const OdGePoint3d& b) {
  return 1e-14 * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z) + std::fabs(b.x) + std::fabs(b.y) + std::fabs(b.z));
}

// The kit's tolerance widened by that rounding, for points about a and b and the directions of legs as
// short as the shorter.
inline OdGeTol TolWithRounding(const OdGePoint3d& a, const OdGePoint3d& b, double shorter) {
  const double rounding = RoundingOf(a, b);
  return OdGeTol(OdGeContext::gTol.equalPoint() + rounding,
                 OdGeContext::gTol.equalVector() + (shorter > 0.0 ? rounding / shorter : 0.0));
}

// A new record at the point: no marks, no direction, no radii.
inline YlRcBarVertex* newRecord(const OdGePoint3d& definitionPoint, const OdGePoint3d& workingPoint) {
  auto* v = new YlRcBarVertex(definitionPoint, OdGeVector3d(), 0.0);
  v->axisPoint = workingPoint;
  return v;
}
inline YlRcBarVertex* newRecord(const OdGePoint3d& point) { return newRecord(point, point); }
// The record made in place what newRecord(point) makes: a split that replaces a record frees none.
inline void renewRecord(YlRcBarVertex& record, const OdGePoint3d& point) {
  YlRcBarVertex blank(point, OdGeVector3d(), 0.0);
  blank.axisPoint = point;
  record = blank;
}

// The arc from start through middle to end; false for points on one line or coincident ones.
inline bool arcThrough(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end,
                       OdGeCircArc3d& arc) {
  try {
    arc.set(start, middle, end);
    return true;
  } catch (const OdError&) {
    return false;
  }
}

}  // namespace BarCutGeometry

class OdGePlane;
class YlRcBarAnchor;

namespace BarCutGeometry {
// The ends of the vertices' polyline that are free (no anchor) and not a stub of 0.01 or less.
OdGePoint3dArray FreeEndPoints(const YlRcBarVertexArray* list, const YlRcBarAnchor& start, const YlRcBarAnchor& end);
// Those of the two extreme points that are ends of the polyline with a hook (of an anchor of kind 1 or 6
// at either end) not seen along the view's Z axis: the ends the marks leave out.
OdGePoint3dArray AnchoredEndPoints(const YlRcBarVertexArray* list, const OdGePoint3d* extremes,
                                   const YlRcBarAnchor& start, const YlRcBarAnchor& end, const OdGeMatrix3d& view);
// False, and the point taken off the list, when the point is one of its first two; true otherwise.
bool TakeSkippedEndPoint(const OdGePoint3d& point, OdGePoint3dArray& skip);
// The point at the distance from the centre towards the middle of the chord a-b, or away from it when
// that point is not on the arc (the arc's own middle when the chord runs through the centre).
OdGePoint3d ArcPointTowardChord(const OdGeCircArc3d& arc, const OdGePoint3d& a, const OdGePoint3d& b,
                                const OdGePoint3d& centre, double distance);
}  // namespace BarCutGeometry
