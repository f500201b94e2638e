/*
 * Turns a polyline into one composite curve in world coordinates, piece by piece. The outer
 * function walks the vertices, leaves out steps of no length and closes the ring when needed,
 * while the helper builds an arc or a segment from two vertices and the first one's bulge.
 */
#include "FieldGeometry.h"

#include <cmath>

#include "DbPolyline.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"

namespace {

// The piece from vertex i to vertex j with the bulge of vertex i: an arc, or a line segment.
OdGeCurve3d* makePiece(const OdDbPolyline& polyline, unsigned int i, unsigned int j, const OdGeMatrix3d& toWorld) {
  OdGePoint3d start, end;
  polyline.getPointAt(i, start);
  polyline.getPointAt(j, end);
  const double bulge = polyline.getBulgeAt(i);
  if (std::fabs(bulge) <= 1e-9) return new OdGeLineSeg3d(start, end);
  OdGePoint2d p, q;
  polyline.getPointAt(i, p);
  polyline.getPointAt(j, q);
  const OdGeCircArc2d arc(p, q, bulge, false);
  // The 2D arc gives its centre in the polyline's own plane, so the elevation is added as Z before
  // going to world coordinates.
  const OdGePoint3d centre =
      OdGePoint3d(arc.center().x, arc.center().y, polyline.elevation()).transformBy(toWorld);
  OdGeVector3d normal = polyline.normal();
  // Reversing the normal makes a clockwise arc run counterclockwise about it, so the sweep from 0
  // is positive for both directions.
  if (arc.isClockWise()) normal.negate();
  const OdGeVector3d from = (start - centre).normal();
  const double sweep = from.angleTo(end - centre, normal);
  return new OdGeCircArc3d(centre, normal, from, arc.radius(), 0.0, sweep);
}

}  // namespace

OdGeCompositeCurve3d* PolylineToCompositeCurve(const OdDbPolyline* polyline) {
  if (!polyline) return nullptr;
  const unsigned int n = polyline->numVerts();
  if (n < 2) return nullptr;
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(polyline->normal());
  OdArray<OdGeCurve3d*> pieces;
  for (unsigned int i = 0; i + 1 < n; ++i) {
    unsigned int j = i + 1;
    OdGePoint2d p, q;
    polyline->getPointAt(i, p);
    polyline->getPointAt(j, q);
    if (p.isEqualTo(q)) continue;
    bool skipped = false;
    if (i + 2 < n) {
      OdGePoint2d r;
      polyline->getPointAt(i + 2, r);
      if (q.distanceTo(r) < 1e-6 || p.distanceTo(q) < 1e-6) {
        // A vertex nearly on its neighbour is jumped over: with vertices at 0, 10 and 10.0000001
        // on a line, one piece runs from the first to the third and the loop goes on from there.
        j = i + 2;
        skipped = true;
      }
    }
    pieces.append(makePiece(*polyline, i, j, toWorld));
    if (skipped) ++i;
  }
  if (polyline->isClosed()) {
    OdGePoint2d last, first;
    polyline->getPointAt(n - 1, last);
    polyline->getPointAt(0, first);
    if (!last.isEqualTo(first)) pieces.append(makePiece(*polyline, n - 1, 0, toWorld));
  }
  // The caller receives a newly allocated curve, or null for fewer than two vertices.
  return new OdGeCompositeCurve3d(pieces);
}
