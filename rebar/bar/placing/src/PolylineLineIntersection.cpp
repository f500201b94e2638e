/*
 * Walks a polyline's segments in vertex order and appends the crossing points of the first one
 * that meets the line entity, returning 0, or 5 when nothing is found, the input is unusable or an
 * OdError is thrown.
 */
#include "PolylineLineIntersection.h"

#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"

int IntersectPolylineWithLineEntity(const OdDbPolyline* polyline, const OdDbLine* line, int32_t, const OdGePlane*,
                                    OdGePoint3dArray& points) {
  if (!polyline || !line || polyline->numVerts() < 2) return 5;
  const OdGeLineSeg3d cross(line->startPoint(), line->endPoint());
  // A closed polyline has one more segment, from the last vertex back to the first: 4 vertices
  // give 4 segments closed and 3 open.
  const unsigned int segments = polyline->isClosed() ? polyline->numVerts() : polyline->numVerts() - 1;
  try {
    for (unsigned int i = 0; i < segments; ++i) {
      switch (polyline->segType(i)) {
        case OdDbPolyline::kLine: {
          OdGeLineSeg3d seg;
          polyline->getLineSegAt(i, seg);
          OdGePoint3d p;
          if (seg.intersectWith(cross, p)) {
            points.append(p);
            return 0;
          }
          break;
        }
        case OdDbPolyline::kArc: {
          OdGeCircArc3d arc;
          polyline->getArcSegAt(i, arc);
          int count = 0;
          OdGePoint3d p1, p2;
          if (arc.intersectWith(cross, count, p1, p2) && count > 0) {
            // A line can cross an arc twice; both points are kept before the search stops.
            points.append(p1);
            if (count > 1) points.append(p2);
            return 0;
          }
          break;
        }
        default:  // coincident vertices: no segment to cross
          break;
      }
    }
  } catch (const OdError&) {
    return 5;
  }
  return 5;
}
