// What the bar cut's drawing shares between the projected bar, the lines and the marks: the walk over
// the cut's extreme points, the turn of a vector in the view, and the polylines that take the traits.
#pragma once

#include "DbPolyline.h"
#include "GiSubEntityTraits.h"
#include "YlRcBarCut.h"
#include "YlRcBarVertex.h"

namespace BarCutDrawing {

constexpr Orva::ErrorStatus kSinglePoint = 366;

// The vector turned by a quarter counter-clockwise about the Z axis.
inline OdGeVector3d quarterTurn(const OdGeVector3d& v) { return OdGeVector3d(-v.y, v.x, v.z); }

// Calls f(status, points, direction) for each extreme result of the cut, a pair (0) or a single point
// (366), until another status ends them or f answers false; once: the first result only (a scheme line,
// which the cut gives again at each call, is drawn once). The direction of a single point is the one the
// last pair left. Every call moves the cursor on, so the walk ends; the count bounds it as well.
template <class F>
void ForEachExtreme(const YlRcBarCut& cut, bool once, F&& f) {
  OdGePoint3d points[2];
  OdGeVector3d direction;
  int cursor = 0;
  const YlRcBarVertexArray* vertices = cut.getVertices();
  const int bound = (vertices ? vertices->length() : 0) + static_cast<int>(cut.getCutPoints().length()) + 3;
  for (int pass = 0; pass < bound; ++pass) {
    const Orva::ErrorStatus status = cut.getProjectExtrems(points, direction, cursor, false);
    if (status != 0 && status != kSinglePoint) return;
    if (!f(status, points, direction) || once) return;
  }
}

// A temporary polyline (never in a drawing) with the linetype, its scale, the layer and the colour of the
// traits.
inline OdDbPolylinePtr TracedPolyline(const OdGiSubEntityTraits& traits) {
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  if (traits.lineType()) polyline->setLinetype(OdDbObjectId(traits.lineType()), true);
  polyline->setLinetypeScale(traits.lineTypeScale(), true);
  if (traits.layer()) polyline->setLayer(OdDbObjectId(traits.layer()), true);
  polyline->setColorIndex(traits.color(), true);
  return polyline;
}

}  // namespace BarCutDrawing
