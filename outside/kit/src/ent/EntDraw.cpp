// What the entities draw through the graphics interface.
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbSolid.h"
#include "DbTrace.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "EntCommon.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "GiWorldDraw.h"
#include "GiGeometry.h"

using namespace kitent;

bool OdDbLine::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGePoint3d pts[2] = {m_start, m_end};
  wd->geometry().polyline(2, pts, &m_normal);
  return true;
}

bool OdDbCircle::subWorldDraw(OdGiWorldDraw* wd) const {
  wd->geometry().circle(m_center, m_radius, m_normal);
  return true;
}

bool OdDbArc::subWorldDraw(OdGiWorldDraw* wd) const {
  // The drawn arc is fixed by a start vector from the centre and a signed sweep, so the angles are
  // never passed: geArc supplies the start point and totalAngle the sweep.
  OdGeCircArc3d a = geArc();
  wd->geometry().circularArc(m_center, m_radius, m_normal, a.startPoint() - m_center, totalAngle());
  return true;
}

bool OdDbEllipse::subWorldDraw(OdGiWorldDraw* wd) const {
  // A null ellipse draws nothing and still answers true, as a spline without a curve does.
  if (isNull()) return true;
  wd->geometry().ellipArc(geEllipse());
  return true;
}

bool OdDbSpline::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGeCurve3d* g = nullptr;
  if (getOdGeCurve(g) != eOk) return true;
  // The curve handed out by getOdGeCurve belongs to the caller. The holder deletes it on return,
  // so it outlives the nurbs call that reads it.
  GeCurvePtr hold(g);
  wd->geometry().nurbs(*static_cast<OdGeNurbCurve3d*>(g));
  return true;
}

bool OdDbRay::subWorldDraw(OdGiWorldDraw* wd) const {
  wd->geometry().ray(m_base, m_base + m_dir);
  return true;
}

bool OdDbXline::subWorldDraw(OdGiWorldDraw* wd) const {
  wd->geometry().xline(m_base, m_base + m_dir);
  return true;
}

bool OdDbPoint::subWorldDraw(OdGiWorldDraw* wd) const {
  // A point goes out as a polyline of zero length, both ends at the same position.
  OdGePoint3d pts[2] = {m_position, m_position};
  wd->geometry().polyline(2, pts, &m_normal);
  return true;
}

namespace {
// Corners 0, 1, 3, 2 go round the outline; a triangle repeats its third corner.
void drawQuad(OdGiWorldDraw* wd, const OdGePoint3d* corners) {
  OdGePoint3d pts[4] = {corners[0], corners[1], corners[3], corners[2]};
  // In a triangle pts[2] and pts[3] are the same point, so passing 3 loses nothing.
  int n = corners[2].isEqualTo(corners[3]) ? 3 : 4;
  wd->geometry().polygon(n, pts);
}
}  // namespace

bool OdDbSolid::subWorldDraw(OdGiWorldDraw* wd) const {
  drawQuad(wd, m_points);
  return true;
}
bool OdDbTrace::subWorldDraw(OdGiWorldDraw* wd) const {
  drawQuad(wd, m_points);
  return true;
}

// Runs of straight segments as one polyline each; arcs on their own.
bool OdDbPolyline::subWorldDraw(OdGiWorldDraw* wd) const {
  unsigned int n = m_vertices.size();
  if (n == 0) return true;
  OdGePoint3dArray run;
  run.reserve(n);  // a run may hold every vertex
  // Each straight segment is picked by its own marker, one more than its index: a run of them starts
  // with the marker of its first segment.
  OdGsMarker runMarker = 1;
  // Draws the collected run and empties it. Fewer than two points draw nothing, so calling it with
  // no run open is harmless.
  auto flush = [&]() {
    if (run.size() > 1) wd->geometry().polyline(run.size(), run.getPtr(), &m_normal, runMarker);
    run.clear();
  };
  if (n == 1) {
    OdGePoint3d p;
    getPointAt(0, p);
    OdGePoint3d pts[2] = {p, p};
    wd->geometry().polyline(2, pts, &m_normal);
    return true;
  }
  for (unsigned int i = 0; i < numSegs(); ++i) {
    SegType t = segType(i);
    if (t == kArc) {
      // The pending run must go out first: otherwise a line after the arc would be joined to the
      // line before it by a straight stroke across the arc.
      flush();
      OdGeCircArc3d a;
      getArcSegAt(i, a);
      wd->geometry().circularArc(a.center(), a.radius(), a.normal(), a.startPoint() - a.center(),
                                 a.endAng() - a.startAng());
    } else if (t == kLine || t == kCoincident) {
      // A coincident segment stays in the run although it has no length, since dropping it would
      // shift the markers of the segments behind it.
      OdGeLineSeg3d s;
      getLineSegAt(i, s);
      // Just the first segment of a run adds its start point. For line, line, arc, line the runs
      // are three points with marker 1, then two points with marker 4.
      if (run.isEmpty()) {
        run.append(s.startPoint());
        runMarker = static_cast<OdGsMarker>(i) + 1;
      }
      run.append(s.endPoint());
    }
  }
  flush();
  return true;
}
