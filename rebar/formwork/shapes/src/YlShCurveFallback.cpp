/*
 * Turns host entities into geometry-library curves and intersects those when an entity's own
 * intersection reports eNotImplementedYet. The entry point tries the entity first, then converts
 * both operands, lengthening those that the intersection type says to extend. Polylines pass
 * through a composite curve built segment by segment in world space. Converted curves are new
 * objects owned by the caller, and null means that no conversion was possible.
 */
#include "YlShCurveFallback.h"

#include <cmath>
#include <memory>

#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbSpline.h"
#include "DbText.h"
#include "DbXline.h"
#include "Ge/GeCircArc2d.h"
#include "ShapeCommon.h"

namespace {

// n points joined by n - 1 segments, owned by the composite.
OvGeCurve3d* joined(const OdGePoint3dArray& points) {
  // Fewer than two points leave the list empty, and the result is then a composite without
  // segments rather than null.
  OdArray<OdGeCurve3d*> segments;
  for (unsigned i = 1; i < points.size(); ++i)
    segments.append(new OvGeLineSeg3d(AsOvGe::point3d(points[i - 1]), AsOvGe::point3d(points[i])));
  return new OvGeCompositeCurve3d(segments);
}

// The kit curve stays with the caller, which holds it in a unique_ptr; a null one passes straight
// through.
OvGeCurve3d* fromKitCurve(const OdGeCurve3d* kit) {
  if (!kit) return nullptr;
  return static_cast<OvGeCurve3d*>(AsOvGe::entity3d(kit));
}

OvGeCurve3d* fromSpline(const OdDbSpline* spline) {
  try {
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    OdGePoint3dArray ctrl;
    OdGeDoubleArray knots, weights;
    double ctrlTol = 0.0, knotTol = 0.0;
    spline->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol);
    const OvGeKnotVector kv(knots);
    if (ctrl.isEmpty()) return nullptr;
    // An empty weight list selects the non-rational constructor. The unique_ptr frees the curve if
    // setting the fit data throws.
    std::unique_ptr<OvGeNurbCurve3d> curve(
        weights.isEmpty()
            ? new OvGeNurbCurve3d(degree, kv, AsOvGe::point3dArray(ctrl), false)
            : new OvGeNurbCurve3d(degree, kv, AsOvGe::point3dArray(ctrl), AsOvGe::doubleArray(weights), false));
    if (spline->hasFitData()) {
      OdGePoint3dArray fit;
      int fitDegree = 0;
      double fitTol = 0.0;
      bool tangents = false;
      OdGeVector3d t0, t1;
      spline->getFitData(fit, fitDegree, fitTol, tangents, t0, t1);
      // The host keeps fit data only with end tangents; without them the control form stands alone.
      if (tangents) curve->setFitData(AsOvGe::point3dArray(fit), t0, t1, OvGeTol(fitTol));
    }
    // The caller receives a copy of its own, and the working curve is freed on return.
    return curve->copy();
  } catch (const OdError&) {
    return nullptr;
  }
}

// Swaps the third and fourth corners and repeats the first, turning corners given row by row into
// a closed loop. (0, 1), (1, 1), (0, 0), (1, 0) become (0, 1), (1, 1), (1, 0), (0, 0), (0, 1);
// without the swap the outline would cross itself.
OdGePoint3dArray boundingOutline(OdGePoint3dArray pts) {
  if (pts.size() > 3) {
    const OdGePoint3d third = pts[2];
    pts[2] = pts[3];
    pts[3] = third;
  }
  if (!pts.isEmpty()) pts.append(pts[0]);
  return pts;
}

}  // namespace

// Tries the entity types one after another. With extend set, a line or ray becomes an infinite
// line and an arc its full circle. Null comes back for a null entity, a type without a branch or a
// host error. The raw pointers from cast() stay valid because the caller keeps the entity alive.
OvGeCurve3d* curveFromEntity(const OdDbEntity* e, bool extend, OdGsMarker) {
  if (!e) return nullptr;
  try {
    if (const OdDbLine* l = OdDbLine::cast(e).get()) {
      if (extend) return new OvGeLine3d(AsOvGe::point3d(l->startPoint()), AsOvGe::point3d(l->endPoint()));
      return new OvGeLineSeg3d(AsOvGe::point3d(l->startPoint()), AsOvGe::point3d(l->endPoint()));
    }
    if (const OdDbCircle* c = OdDbCircle::cast(e).get())
      return new OvGeCircArc3d(AsOvGe::point3d(c->center()), AsOvGe::vector3d(c->normal()), c->radius());
    if (const OdDbArc* a = OdDbArc::cast(e).get()) {
      if (extend) return new OvGeCircArc3d(AsOvGe::point3d(a->center()), AsOvGe::vector3d(a->normal()), a->radius());
      double sp = 0.0, ep = 0.0;
      a->getStartParam(sp);
      a->getEndParam(ep);
      OdGePoint3d s;
      a->getStartPoint(s);
      // The vector to the start point, turned back by the start angle, gives the direction of
      // angle zero, from which sp and ep are measured. An arc starting at 90 degrees at (0, r)
      // yields (r, 0).
      OdGeVector3d ref = s - a->center();
      ref.rotateBy(-sp, a->normal());
      return new OvGeCircArc3d(AsOvGe::point3d(a->center()), AsOvGe::vector3d(a->normal()), AsOvGe::vector3d(ref),
                               a->radius(), sp, ep);
    }
    if (const OdDbEllipse* el = OdDbEllipse::cast(e).get()) {
      const OdGeVector3d ma = el->majorAxis(), mi = el->minorAxis();
      if (extend)
        return new OvGeEllipArc3d(AsOvGe::point3d(el->center()), AsOvGe::vector3d(ma), AsOvGe::vector3d(mi),
                                  ma.length(), mi.length());
      // An ellipse's angles and parameters differ unless its axes are equal, hence the conversion:
      // with axes 2 and 1, an angle of 45 degrees is parameter 63.4 degrees.
      return new OvGeEllipArc3d(AsOvGe::point3d(el->center()), AsOvGe::vector3d(ma), AsOvGe::vector3d(mi), ma.length(),
                                mi.length(), el->paramAtAngle(el->startAngle()), el->paramAtAngle(el->endAngle()));
    }
    if (const OdDbSpline* sp = OdDbSpline::cast(e).get()) return fromSpline(sp);
    if (const OdDb3dPolyline* p3 = OdDb3dPolyline::cast(e).get()) {
      OdGePoint3dArray grips;
      p3->getGripPoints(grips);
      return joined(grips);
    }
    if (const OdDb2dPolyline* p2 = OdDb2dPolyline::cast(e).get()) {
      // Only plain and arc-fitted polylines go on; the other kinds give null and so end as
      // eNotImplementedYet in the caller.
      if (p2->polyType() != OdDb::k2dSimplePoly && p2->polyType() != OdDb::k2dFitCurvePoly) return nullptr;
      OdSmartPtr<OdDbPolyline> light = OdDbPolyline::createObject();
      if (light->convertFrom(const_cast<OdDb2dPolyline*>(p2), false) != eOk) return nullptr;
      std::unique_ptr<OdGeCompositeCurve3d> kit(compositeCurveFromPolyline(light.get()));
      return fromKitCurve(kit.get());
    }
    if (const OdDbPolyline* pl = OdDbPolyline::cast(e).get()) {
      std::unique_ptr<OdGeCompositeCurve3d> kit(compositeCurveFromPolyline(pl));
      OvGeCurve3d* curve = fromKitCurve(kit.get());
      // A closed polyline has no ends to lengthen, so it is returned as it is. For an open one the
      // infinite curve replaces the first, which must be deleted here.
      if (curve && extend && !curve->isClosed(OvGeContext::gTol)) {
        OvGeCurve3d* inf = OvGeCurves::getInfiniteCurve(*curve);
        delete curve;
        curve = inf;
      }
      return curve;
    }
    if (const OdDbRay* r = OdDbRay::cast(e).get()) {
      if (extend) return new OvGeLine3d(AsOvGe::point3d(r->basePoint()), AsOvGe::vector3d(r->unitDir()));
      return new OvGeRay3d(AsOvGe::point3d(r->basePoint()), AsOvGe::vector3d(r->unitDir()));
    }
    if (const OdDbXline* x = OdDbXline::cast(e).get())
      return new OvGeLine3d(AsOvGe::point3d(x->basePoint()), AsOvGe::vector3d(x->unitDir()));
    if (const OdDbMText* t = OdDbMText::cast(e).get()) {
      OdGePoint3dArray pts;
      t->getBoundingPoints(pts);
      return joined(boundingOutline(pts));
    }
    if (const OdDbText* t = OdDbText::cast(e).get()) {
      OdGePoint3dArray pts;
      t->getBoundingPoints(pts);
      return joined(boundingOutline(pts));
    }
  } catch (const OdError&) {
    return nullptr;
  }
  return nullptr;
}

// Takes ownership of tol and frees it on every return path; a null tol means the global tolerance.
// Found points are added behind those already in the array.
OdResult intersectWithCurveFallback(OdDb::Intersect intType, const OdDbEntity* first, const OdDbEntity* other,
                                    OdGePoint3dArray& points, OvGeTol* tol, OdGsMarker firstMarker,
                                    OdGsMarker otherMarker) {
  std::unique_ptr<OvGeTol> ownTol(tol);
  if (!first || !other) return eInvalidInput;
  OdResult result = ylsh::guarded(
      [&]() -> OdResult { return first->subIntersectWith(other, intType, points, firstMarker, otherMarker); });
  // Success and real errors alike end here; only eNotImplementedYet leads on to the curve
  // conversion.
  if (result != eNotImplementedYet) return result;
  // kExtendThis lengthens only the first operand, kExtendArg only the other, and kExtendBoth both.
  const bool extendFirst = intType == OdDb::kExtendThis || intType == OdDb::kExtendBoth;
  const bool extendOther = intType == OdDb::kExtendArg || intType == OdDb::kExtendBoth;
  std::unique_ptr<OvGeCurve3d> c1(curveFromEntity(first, extendFirst, firstMarker));
  std::unique_ptr<OvGeCurve3d> c2(curveFromEntity(other, extendOther, firstMarker));
  if (!c1 || !c2) return eNotImplementedYet;
  return ylsh::guarded([&]() -> OdResult {
    OvGePoint3dArray found;
    if (!OvGeCurves::intersectWith(*c1, *c2, found, ownTol ? *ownTol : OvGeContext::gTol)) return eNotImplementedYet;
    points.append(AsOdGe::point3dArray(found));
    return eOk;
  });
}

// Returns a composite owned by the caller, or null for fewer than two vertices or a host error.
OdGeCompositeCurve3d* compositeCurveFromPolyline(const OdDbPolyline* pl) {
  if (!pl || pl->numVerts() < 2) return nullptr;
  try {
    const unsigned n = pl->numVerts();
    const double elevation = pl->elevation();
    OdGeMatrix3d toWorld;
    toWorld.setToPlaneToWorld(pl->normal());
    auto at = [&](unsigned i) {
      OdGePoint2d p;
      // The index wraps, so the closing segment of a closed polyline ends at vertex 0.
      pl->getPointAt(i % n, p);
      return p;
    };
    // Vertices are 2D points in the polyline's own plane; the elevation becomes their Z before
    // they are turned into world space.
    auto world = [&](const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, elevation).transformBy(toWorld); };
    // Segments start at vertices 0 .. segs - 1; a closed polyline has the closing one too.
    const unsigned segs = pl->isClosed() ? n : n - 1;
    OdArray<OdGeCurve3d*> pieces;
    for (unsigned i = 0; i < segs;) {
      // For the open run (0, 0), (5, 0), (5, 0), (5, 5) the first piece goes from vertex 0 to 2
      // and the second from 2 to 3, so no zero-length piece arises.
      unsigned end = i + 1;
      // A doubled vertex (the next one, or the one after it, repeats its neighbour) is passed over.
      if (i + 2 <= segs && (at(i + 2).distanceTo(at(i + 1)) <= 1e-6 || at(i + 1).distanceTo(at(i)) <= 1e-6))
        end = i + 2;
      const OdGePoint2d a = at(i), b = at(end);
      const double bulge = pl->getBulgeAt(i);
      if (!a.isEqualTo(b)) {
        if (std::fabs(bulge) > 1e-9) {
          const OdGeCircArc2d arc(a, b, bulge);
          // The arc is rebuilt in space from three points, which spares working out its direction
          // under the polyline's normal. From (0, 0) to (2, 0) with bulge 1, a half circle, the
          // middle point is (1, -1).
          const OdGePoint2d mid = arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) / 2.0);
          pieces.append(new OdGeCircArc3d(world(a), world(mid), world(b)));
        } else {
          pieces.append(new OdGeLineSeg3d(world(a), world(b)));
        }
      }
      i = end;
    }
    return new OdGeCompositeCurve3d(pieces);
  } catch (const OdError&) {
    return nullptr;
  }
}
