/*
 * Turns the path entered in a bar dialog into the bar's axis, its insertion point and its
 * definition vertices. RecalcDialogSegments reads the path, directions, offsets and arc starts
 * from the shared GlobalStruct, writes the axis back there, then calls ComputeBarInsertMatrix and,
 * when asked, BuildAxisVertices. That order matters, because the vertices are placed with the
 * insertMatrix that the second step leaves in the same struct. Axis points and path points share
 * their indices, so arcStarts holds for both.
 */
#include "BarAxis.h"

#include "BarDialogUtils.h"
#include "BarInputCommon.h"
#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarUnits.h"
#include "DbCurve.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeMatrix3d.h"
#include "GlobalStruct.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

using namespace barinput;

namespace {

template <class T>
T entry(const OdArray<T>& list, int i) {
  // An index outside the list gives a zero offset or a zero vector, so a segment without an entry
  // stays where it was picked.
  return i >= 0 && i < static_cast<int>(list.length()) ? list[i] : T();
}

// A zero vector comes back as it is, so coincident points lead to no shift instead of a
// normalisation of nothing.
OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// The projection of v onto `onto` points the way `onto` does.
bool sameWay(const OdGeVector3d& v, const OdGeVector3d& onto) {
  return !onto.isZeroLength() && ProjectVectorOnto(v, onto).isCodirectionalTo(onto);
}

// Of the crossings of the circle (arc or full) with the line, the one nearest to the point.
bool nearestCrossing(const OdGeCircArc3d& circle, const OdGeLinearEnt3d& line, const OdGePoint3d& near,
                     OdGePoint3d& result) {
  int count = 0;
  OdGePoint3d p1, p2;
  if (!circle.intersectWith(line, count, p1, p2) || count == 0) return false;
  // The right side is worked out before the assignment, so a caller may pass one variable as both
  // near and result. Without a crossing, result keeps its value, and callers rely on that as their
  // fallback.
  result = count == 2 && p2.distanceTo(near) < p1.distanceTo(near) ? p2 : p1;
  return true;
}

// The curves the element's 2D cut draws, polylines taken apart into their segments (a face ends at a
// corner); none when it cannot be opened.
OdRxObjectPtrArray outlineCurves(OdDbObjectId cut2d) {
  OdRxObjectPtrArray pieces, curves;
  PvReoDbObjectPointer<YlRcFormworkCut2d> image(cut2d, OdDb::kForRead);
  if (image.openStatus() == eOk) image.object()->explode(pieces);
  for (const OdRxObjectPtr& piece : pieces) {
    OdRxObjectPtrArray segments;
    if (OdDbPolyline* polyline = OdDbPolyline::cast(piece).get(); polyline && polyline->explode(segments) == eOk)
      curves.append(segments);
    else
      curves.append(piece);
  }
  return curves;
}

// Whether a bar's end meets a face of the outline: a curve nearer than the reach that does not run along
// the bar's end segment there (the face a bar is drawn along passes every point of it).
bool meetsFace(const OdRxObjectPtrArray& curves, const OdGePoint3d& end, const OdGeVector3d& along, double reach) {
  const OdGeTol parallel(1e-6, 1e-3);
  for (const OdRxObjectPtr& piece : curves) {
    const OdDbCurve* curve = OdDbCurve::cast(piece).get();
    OdGePoint3d nearest;
    double param = 0.0;
    OdGeVector3d tangent;
    if (!curve || curve->getClosestPointTo(end, nearest) != eOk || nearest.distanceTo(end) >= reach) continue;
    // A curve whose tangent cannot be found counts as a face, as does a bar end without a
    // direction; only a proven parallel curve is passed over.
    if (curve->getParamAtPoint(nearest, param) != eOk || curve->getFirstDeriv(param, tangent) != eOk ||
        tangent.isZeroLength() || along.isZeroLength() || !tangent.isParallelTo(along, parallel))
      return true;
  }
  return false;
}

}  // namespace

bool HasSeveralSegments(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts) {
  return points.length() > 3 || (points.length() == 3 && arcStarts.isEmpty());
}

void RecalcDialogSegments(BarDialogParams* r, YlRcBarVertexArray* vertices, bool extendEnd, double scale) {
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& P = g.pickedPoints;
  const OdGeVector3dArray& D = g.pointDirections;
  OdGePoint3dArray& axis = g.barPoints;
  axis.setLogicalLength(0);
  const int n = static_cast<int>(P.length());
  if (n < 2) return;

  double s = 0.0, e = 0.0;
  if (r) {
    // A positive value holds the end back, a negative one lengthens the bar; hence the minus
    // before the cover.
    s = (r->coverFlags & 1) ? -r->startCover : r->defaultEndValue;
    e = (r->coverFlags & 2) ? -r->endCover : r->defaultEndValue;
    if (!r->perSegmentOffsets) {
      g.segmentOffsets.setLogicalLength(0);
      // These offsets already contain scaleFactor. Offsets given per segment, or a call without a
      // record, leave the list as it stands.
      for (int i = 0; i < n - 1; ++i) g.segmentOffsets.append(r->segmentOffset * g.scaleFactor);
    }
  }
  s *= g.scaleFactor;
  e *= g.scaleFactor;
  // A cover holds an end back from the face it meets; an end that meets none, free inside the concrete,
  // keeps its point. Only points picked over an element's 2D cut can tell; covers given per segment are
  // the user's own.
  if (r && !r->perSegmentOffsets && !r->formworkCut2dId.isNull() && !g.closed && (s > 0.0 || e > 0.0)) {
    const OdRxObjectPtrArray curves = outlineCurves(r->formworkCut2dId);
    // When the cut yields no curves nothing can be judged, and both ends keep their values.
    if (!curves.isEmpty()) {
      const OdGePoint3d first = UcsToWcs(P[0]), second = UcsToWcs(P[1]);
      const OdGePoint3d last = UcsToWcs(P[n - 1]), before = UcsToWcs(P[n - 2]);
      // The hold-back is itself the reach: with s = 30 a crossing face 10 away keeps it, while one
      // 40 away sets it to 0.
      if (s > 0.0 && !meetsFace(curves, first, second - first, s)) s = 0.0;
      if (e > 0.0 && !meetsFace(curves, last, last - before, e)) e = 0.0;
    }
  }
  const OdArray<double>& O = g.segmentOffsets;

  OdGeLine3d line;
  OdGeCircArc3d circle;
  bool previousArc = false;
  OdGePoint3d last;
  // Each pass appends only the start of its segment, for an arc also the middle point; the end
  // comes from the next segment's start or, at the path's end, from `last`. The axis so gets
  // exactly n points.
  for (int i = 0; i <= n - 2; ++i) {
    OdGeCircArc3d arc;
    if (Listed(g.arcStarts, i) && i + 2 < n && ArcThrough(P[i], P[i + 1], P[i + 2], arc)) {
      const OdGePoint3d A = P[i], B = P[i + 1], X = P[i + 2], c = arc.center();
      OdGePoint3d a1, b1, x1;
      if (i > 0) {
        const double o = entry(O, i + 1);
        const bool outward = sameWay(entry(D, i + 1), B - c);
        // Offsets are subtracted along the direction, so an outward direction shrinks the arc:
        // radius 100 with offset 10 gives 90. Both ends move along their own radius to keep the
        // arc concentric.
        const OdGeVector3d ra = unit(outward ? A - c : c - A), rx = unit(outward ? X - c : c - X);
        a1 = A - ra * o;
        b1 = B - entry(D, i + 1) * o;
        x1 = X - rx * o;
      } else {
        a1 = A - entry(D, 0) * entry(O, 0);
        b1 = B - entry(D, 1) * entry(O, 1);
        const OdGeVector3d end = unit(sameWay(entry(D, 0), A - c) ? X - c : c - X);
        x1 = X - end * entry(O, 0);
      }
      if (i + 3 == n) last = x1;
      OdGeCircArc3d offsetArc;
      if (!ArcThrough(a1, b1, x1, offsetArc)) offsetArc = arc;
      // Only a straight neighbour is cut here; after another arc, or without a crossing, the arc
      // keeps its own offset start.
      if (i > 0 && !previousArc) nearestCrossing(offsetArc, line, A, a1);
      axis.append(a1);
      axis.append(b1);
      circle = offsetArc;
      previousArc = true;
      // The arc has used two path steps, so its middle point must not start a segment of its own.
      ++i;
      continue;
    }
    const OdGeVector3d shift = entry(D, i) * entry(O, i);
    OdGePoint3d a1 = P[i] - shift;
    const OdGePoint3d b1 = P[i + 1] - shift;
    const OdGeLine3d here(a1, b1 - a1);
    if (i > 0 && !(b1 - a1).isZeroLength()) {
      if (previousArc) {
        // The full circle is used because the offset arc may stop short of the line.
        OdGeCircArc3d full(circle.center(), circle.normal(), circle.radius());
        nearestCrossing(full, here, a1, a1);
      } else {
        OdGePoint3d crossing;
        // Example: path (0,0), (100,0), (100,100), directions (0,-1) and (1,0), offsets 10. The
        // lines become y = 10 and x = 90 and meet at (90,10). Parallel lines have no crossing, and
        // the segment's own offset start stays.
        if (line.intersectWith(here, crossing)) a1 = crossing;
      }
    }
    axis.append(a1);
    line = here;
    if (i + 2 == n) last = b1;
    previousArc = false;
  }
  axis.append(last);

  const int m = static_cast<int>(axis.length());
  if (g.closed && m >= 2) {
    OdGePoint3d first = axis[0];
    const OdGeLine3d closing(axis[m - 2], axis[m - 1] - axis[m - 2]);
    OdGeCircArc3d arc;
    if (Listed(g.arcStarts, 0) && m >= 3 && ArcThrough(axis[0], axis[1], axis[2], arc)) {
      nearestCrossing(arc, closing, axis[0], first);
    } else if (!(axis[1] - axis[0]).isZeroLength() && !closing.direction().isZeroLength()) {
      const OdGeLine3d start(axis[0], axis[1] - axis[0]);
      OdGePoint3d crossing;
      // If the first and last segments are collinear, the start point is kept and the end is set
      // onto it.
      if (!start.isColinearTo(closing) && start.intersectWith(closing, crossing)) first = crossing;
    }
    axis[0] = first;
    axis[m - 1] = first;
  } else if (m >= 2) {
    // With axis points (0,0) and (100,0), s = 30 moves the start to (30,0) and s = -20 to (-20,0).
    axis[0] = axis[0] - unit(axis[0] - axis[1]) * s;
    if (extendEnd) axis[m - 1] = axis[m - 1] - unit(axis[m - 1] - axis[m - 2]) * e;
  }

  ComputeBarInsertMatrix(r, false);
  if (vertices && r) {
    double bend = r->bendDiameter * UnitScaleFactor(false) + r->diameter / 1000.0;
    BuildAxisVertices(vertices, bend, !r->formworkCut2dId.isNull(), false, scale, r);
  }
}

void ComputeBarInsertMatrix(BarDialogParams* r, bool fromGenerated) {
  GlobalStruct& g = TheGlobalStruct();
  const int32_t type = r ? r->shapeType : 0;
  if (type == 66 || type == 67 || type == 103 || type == 104) {
    g.insertPointUcs = WcsToUcs(g.fixedInsertPoint);
  } else if (fromGenerated) {
    // In this branch the stored point is read as WCS and overwritten in UCS, so type 56, or an
    // empty vertex list, needs a WCS point put there beforehand.
    OdGePoint3d p = g.insertPointUcs;
    if (type != 56 && !g.vertices.isEmpty()) p = g.vertices[0];
    p = WcsToUcs(p);
    p.z = 0.0;
    g.insertPointUcs = p;
  } else if (!g.barPoints.isEmpty()) {
    g.insertPointUcs = g.barPoints[0];
  }
  g.insertPoint = UcsToWcs(g.insertPointUcs);
  // Set before the early returns, so a plan view or a cut that cannot be opened ends with the
  // identity; alignMatrix is not reset.
  g.insertMatrix = OdGeMatrix3d::kIdentity;
  if (!r || r->formworkCut2dId.isNull()) return;

  double k = 1.0;
  {
    PvReoDbObjectPointer<YlRcCutView> view(r->cutViewId, OdDb::kForRead);
    if (view.openStatus() == eOk && view.object()->getScaleFactor() > 0.0) k = 1.0 / view.object()->getScaleFactor();
  }
  OdGePoint3d o1, o2;
  OdGeVector3d x1, y1, z1, x2, y2, z2;
  OdDbObjectId cut3d;
  {
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(r->formworkCut2dId, OdDb::kForRead);
    if (cut2d.openStatus() != eOk) return;
    cut2d.object()->getCoordSys(o1, x1, y1, z1);
    cut3d = cut2d.object()->get3dCut();
  }
  g.insertPoint.z = 0.0;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cut3d, OdDb::kForRead);
    if (cut.openStatus() != eOk) return;
    cut.object()->getCoordSystem(o2, x2, y2, z2);
  }
  OdGeMatrix3d align = OdGeMatrix3d::alignCoordSys(o1, x1, y1, z1, o2, x2, y2, z2);
  g.insertPoint.transformBy(align);
  // The insertion point has already been moved by the unscaled matrix; the stored one first scales
  // about the 2D cut's origin, then aligns.
  if (g.scaleFactor != 0.0) align = align * OdGeMatrix3d::scaling(1.0 / g.scaleFactor, o1);
  g.alignMatrix = align;

  OdGeMatrix3d cutMatrix;
  cutMatrix.setCoordSystem(o1, x1, y1, z1);
  const OdGePoint3d q = cutMatrix * g.insertPoint;
  // The added translation makes the insertion point a fixed point of the matrix, and so of its
  // inverse: insertMatrix turns about that point and leaves it in place.
  cutMatrix = OdGeMatrix3d::translation(g.insertPoint - q) * cutMatrix;
  try {
    cutMatrix = cutMatrix.inverse();
  } catch (const OdError&) {
    DebugTrace(u"The 2D formwork cut has no coordinate system");
    return;
  }
  g.insertMatrix = cutMatrix;
  g.insertPoint.transformBy(cutMatrix);
  // The view scale is taken out about the 3D cut's origin: at scale 2, a point 100 away ends 50
  // away. It comes after insertMatrix is built, which therefore keeps the unscaled point fixed.
  g.insertPoint = o2 + (g.insertPoint - o2) * k;
  g.insertPointUcs = WcsToUcs(g.insertPoint);
}

void BuildAxisVertices(YlRcBarVertexArray* vertices, double bend, bool toWorld, bool perVertexBend, double scale,
                       const BarDialogParams* r) {
  GlobalStruct& g = TheGlobalStruct();
  const OdGePoint3dArray& points = g.barPoints;
  const int n = static_cast<int>(points.length());
  if (!vertices || n == 0) return;
  const double u = UnitScaleFactor(true);
  auto place = [&](OdGePoint3d p) {
    if (toWorld) {
      p = UcsToWcs(p);
      p.z = 0.0;
    }
    return g.insertMatrix * p;
  };
  const OdGePoint3d origin = place(points[0]);
  if (perVertexBend && bend < 0.0 && !g.segmentOffsets.isEmpty()) {
    // A negative bend asks for one derived from the offset: offset 30 and diameter 10 give 40 / u.
    const double o = static_cast<int>(g.segmentOffsets.length()) < n ? g.segmentOffsets[0] : g.segmentOffsets[n - 1];
    bend = (o + (r ? r->diameter : 0.0)) / u;
  }
  OdArray<double> bends;
  OdArray<int32_t> arcs;
  // Input method 3 works out the bends as if the path had no arcs; the arc flags below still
  // follow arcStarts.
  if (!r || r->inputMethod != 3) arcs = g.arcStarts;
  BuildVertexBendValues(bend, bends, points, arcs);
  for (int i = 0; i < n; ++i) {
    // Taking the difference cancels the translation in insertMatrix, and the first vertex falls on
    // the origin.
    const OdGeVector3d offset = (place(points[i]) - origin) * (scale / u);
    const OdGePoint3d point = OdGePoint3d::kOrigin + offset;
    const double b = entry(bends, i);
    if (i == n - 1) {
      // The last point starts no segment, so it carries no direction, offset or arc flag.
      vertices->append(new YlRcBarVertex(point, OdGeVector3d(), 0.0, false, false, b));
      continue;
    }
    OdGeVector3d direction = entry(g.pointDirections, i);
    if (toWorld) {
      direction = UcsToWcs(direction);
      direction.z = 0.0;
    }
    direction.transformBy(g.insertMatrix);
    const bool arc = Listed(g.arcStarts, i) && !perVertexBend;
    vertices->append(new YlRcBarVertex(point, direction, entry(g.segmentOffsets, i) * scale / u, arc, false, b));
  }
}
