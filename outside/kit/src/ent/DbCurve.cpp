// The curve protocol's defaults, through each kind's geometry curve.
#include <algorithm>
#include <cmath>

#include "Db3dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "EntCommon.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePolyline3d.h"
#include "Ge/GeRay3d.h"

using namespace kitent;

OdDbCurve::OdDbCurve() = default;
OdDbCurve::~OdDbCurve() = default;

namespace {
// Every default below gets its geometry through here. The raw pointer from getOdGeCurve goes
// straight into a GeCurvePtr, so callers hold it by smart pointer. A null result means the kind
// supplies no curve, and most callers turn that into eNotApplicable.
GeCurvePtr geOf(const OdDbCurve* c) {
  OdGeCurve3d* g = nullptr;
  if (c->getOdGeCurve(g) != eOk) return GeCurvePtr();
  return GeCurvePtr(g);
}

// The piece seen along the plane's normal, in the plane. Arcs lying parallel to the plane are moved
// onto it (a projection matrix is not one they can follow).
Piece flatten(const Piece& p, const OdGePlane& plane, const OdGeMatrix3d& proj) {
  Piece f;
  f.reversed = p.reversed;
  f.curve.reset(p.curve->copy());
  // n keeps its zero length for curves that are neither circular nor elliptical arcs, which sends
  // them to the general projection further down.
  OdGeVector3d n;
  OdGePoint3d c;
  if (p.curve->type() == OdGe::kCircArc3d) {
    n = static_cast<const OdGeCircArc3d&>(*p.curve).normal();
    c = static_cast<const OdGeCircArc3d&>(*p.curve).center();
  } else if (p.curve->type() == OdGe::kEllipArc3d) {
    n = static_cast<const OdGeEllipArc3d&>(*p.curve).normal();
    c = static_cast<const OdGeEllipArc3d&>(*p.curve).center();
  }
  if (!n.isZeroLength() && n.isParallelTo(plane.normal(), OdGeTol(1e-9, 1e-9))) {
    // Only the component off the plane is removed: with the plane z = 0 and a centre at (1, 2, 5)
    // the shift is (0, 0, -5), so radius, angles and parameters stay as they were.
    f.curve->transformBy(OdGeMatrix3d::translation(proj * c - c));
    return f;
  }
  // A tilted arc also comes this way. transformBy may throw an OdError when the result is no
  // longer the same kind of curve, so callers need to be ready to catch it.
  f.curve->transformBy(proj);
  return f;
}

// The geometry curve and its interval; false for a kind without one.
bool geWithInterval(const OdDbCurve* c, GeCurvePtr& g, OdGeInterval& i) {
  g = geOf(c);
  if (!g) return false;
  g->getInterval(i);
  return true;
}

// An open side of the interval accepts any finite parameter, and a bounded side allows eps of
// slack. For [0, 5] and eps 1e-9, 5 + 5e-10 passes and 5.1 does not.
bool inInterval(const OdGeInterval& i, double t, double eps) {
  // Comparisons with NaN are false, so without this test a NaN would slip through both bound
  // checks.
  if (!std::isfinite(t)) return false;
  if (i.isBoundedBelow() && t < i.lowerBound() - eps) return false;
  if (i.isBoundedAbove() && t > i.upperBound() + eps) return false;
  return true;
}
}  // namespace

bool OdDbCurve::isClosed() const { return false; }
bool OdDbCurve::isPeriodic() const { return false; }
// A straight curve counts as planar too, since only kNonPlanar is refused.
bool OdDbCurve::isPlanar() const {
  OdGePlane p;
  OdDb::Planarity k;
  return getPlane(p, k) == eOk && k != OdDb::kNonPlanar;
}
// On eOk the caller still has to look at planarity: a non-planar curve also returns eOk, with the
// plane that its first spanning samples gave.
OdResult OdDbCurve::subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const {
  assertReadEnabled();
  // Circles, arcs and ellipses run counter-clockwise about their normal: their plane is that of the
  // normal through their first point, which the samples below would find at many times the cost.
  double size = -1.0;
  OdGeVector3d normal;
  if (const OdDbCircle* c = isKindOf(OdDbCircle::desc()) ? static_cast<const OdDbCircle*>(this) : nullptr)
    size = c->radius(), normal = c->normal();
  else if (const OdDbArc* a = isKindOf(OdDbArc::desc()) ? static_cast<const OdDbArc*>(this) : nullptr)
    size = a->radius(), normal = a->normal();
  else if (const OdDbEllipse* e = isKindOf(OdDbEllipse::desc()) ? static_cast<const OdDbEllipse*>(this) : nullptr)
    size = e->majorAxis().length() * e->radiusRatio(), normal = e->normal();
  OdGePoint3d first;
  // A zero or non-finite size, a zero normal or a missing start point does not fail the call; it
  // drops through to the sampled search.
  if (size > 0.0 && std::isfinite(size) && !normal.isZeroLength() && getStartPoint(first) == eOk) {
    plane.set(first, normal.normal());
    planarity = OdDb::kPlanar;
    return eOk;
  }
  GeCurvePtr g;
  OdGeInterval iv;
  // Sampling needs two finite ends, so an unbounded curve has no plane from this default.
  if (!geWithInterval(this, g, iv) || !iv.isBounded()) return eNotApplicable;
  OdGePoint3dArray pts;
  g->getSamplePoints(33, pts);
  OdGePoint3d o = pts[0];
  // u becomes the direction to the first sample that is clearly apart from the first point. The
  // last sample would not do, because on a closed curve it coincides with the first.
  OdGeVector3d u, n;
  for (const OdGePoint3d& p : pts)
    if (u.isZeroLength() && !(p - o).isZeroLength(OdGeTol(onTol(o)))) u = p - o;
  // All samples fell on one spot, so there is neither a direction nor a plane.
  if (u.isZeroLength()) return eDegenerateGeometry;
  for (const OdGePoint3d& p : pts) {
    OdGeVector3d c = u.crossProduct(p - o);
    // The cross product's length divided by that of u is the sample's distance from the line
    // through o. With u of length 2 and a sample 0.5 off the line the product is 1.0, so comparing
    // against tolerance times 2 tests the 0.5.
    if (c.length() > onTol(o) * u.length()) {
      n = c;
      break;
    }
  }
  if (n.isZeroLength()) {
    planarity = OdDb::kLinear;
    // Infinitely many planes contain a straight line; this picks one of them, so callers should
    // not read meaning into its normal.
    plane.set(o, u.perpVector());
    return eOk;
  }
  // The plane rests on just three samples, and small errors in them grow with distance, hence the
  // tenfold tolerance in the check of all samples that follows.
  plane.set(o, n.normal());
  for (const OdGePoint3d& p : pts)
    if (std::fabs(plane.signedDistanceTo(p)) > onTol(p) * 10) {
      planarity = OdDb::kNonPlanar;
      return eOk;
    }
  planarity = OdDb::kPlanar;
  return eOk;
}

// A curve without a lower bound has no start, so it gets eNotApplicable and param is left
// untouched. getStartPoint passes that result on.
OdResult OdDbCurve::getStartParam(double& param) const {
  assertReadEnabled();
  GeCurvePtr g;
  OdGeInterval i;
  if (!geWithInterval(this, g, i)) return eNotApplicable;
  if (!i.isBoundedBelow()) return eNotApplicable;
  param = i.lowerBound();
  return eOk;
}

// The upper bound is tested by itself, so a curve that is open only at its far end can have a
// start parameter and still fail here.
OdResult OdDbCurve::getEndParam(double& param) const {
  assertReadEnabled();
  GeCurvePtr g;
  OdGeInterval i;
  if (!geWithInterval(this, g, i)) return eNotApplicable;
  if (!i.isBoundedAbove()) return eNotApplicable;
  param = i.upperBound();
  return eOk;
}

OdResult OdDbCurve::getStartPoint(OdGePoint3d& point) const {
  double t;
  OdResult r = getStartParam(t);
  return r == eOk ? getPointAtParam(t, point) : r;
}

OdResult OdDbCurve::getEndPoint(OdGePoint3d& point) const {
  double t;
  OdResult r = getEndParam(t);
  return r == eOk ? getPointAtParam(t, point) : r;
}

OdResult OdDbCurve::getPointAtParam(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  GeCurvePtr g;
  OdGeInterval i;
  if (!geWithInterval(this, g, i)) return eNotApplicable;
  // The parameter is not clamped afterwards: one that lies within the slack just outside the
  // interval is evaluated where it is.
  if (!inInterval(i, param, 1e-9)) return eInvalidInput;
  point = g->evalPoint(param);
  return eOk;
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  if (!isFiniteVal(point)) return eInvalidInput;
  GeCurvePtr g = geOf(this);
  if (!g) return eNotApplicable;
  double t = g->paramOf(point);
  // paramOf answers for points off the curve as well, so the parameter is evaluated again and the
  // point refused if it does not land back near where it started. The point-based overloads rely
  // on this to reject such points.
  if (g->evalPoint(t).distanceTo(point) > onTol(point) * 10) return eInvalidInput;
  param = t;
  return eOk;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  GeCurvePtr g;
  OdGeInterval i;
  if (!geWithInterval(this, g, i)) return eNotApplicable;
  // Distance is measured from the lower bound, so the curve must have one; the upper end may be
  // open.
  if (!i.isBoundedBelow()) return eNotApplicable;
  if (!inInterval(i, param, 1e-9)) return eInvalidInput;
  dist = g->length(i.lowerBound(), param);
  return eOk;
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  GeCurvePtr g;
  OdGeInterval i;
  if (!geWithInterval(this, g, i)) return eNotApplicable;
  // A distance a hair below zero is treated as rounding and clamped to 0 further down, while a
  // truly negative or non-finite one is refused.
  if (!i.isBoundedBelow() || !std::isfinite(dist) || dist < -1e-9) return eInvalidInput;
  // On a curve of length 10, 10 + 5e-10 is still accepted, and the min below then brings the
  // parameter back to the upper bound. Without that clamp the result could lie past the end.
  if (i.isBoundedAbove() && dist > g->length(i.lowerBound(), i.upperBound()) + 1e-9) return eInvalidInput;
  param = g->paramAtLength(i.lowerBound(), std::max(0.0, dist));
  if (i.isBoundedAbove()) param = std::min(param, i.upperBound());
  return eOk;
}

OdResult OdDbCurve::getDistAtPoint(const OdGePoint3d& point, double& dist) const {
  double t;
  OdResult r = getParamAtPoint(point, t);
  return r == eOk ? getDistAtParam(t, dist) : r;
}

OdResult OdDbCurve::getPointAtDist(double dist, OdGePoint3d& point) const {
  double t;
  OdResult r = getParamAtDist(dist, t);
  return r == eOk ? getPointAtParam(t, point) : r;
}

namespace {
// Order counts from 1. Asking for order 2 fills d with the first and second derivatives, and the
// last one is returned.
OdResult derivAt(const OdDbCurve* c, double param, int order, OdGeVector3d& deriv) {
  GeCurvePtr g;
  OdGeInterval i;
  if (!geWithInterval(c, g, i)) return eNotApplicable;
  if (!inInterval(i, param, 1e-9)) return eInvalidInput;
  OdGeVector3dArray d;
  g->evalPoint(param, order, d);
  deriv = d[order - 1];
  return eOk;
}
}  // namespace

OdResult OdDbCurve::getFirstDeriv(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  return derivAt(this, param, 1, deriv);
}

OdResult OdDbCurve::getFirstDeriv(const OdGePoint3d& point, OdGeVector3d& deriv) const {
  double t;
  OdResult r = getParamAtPoint(point, t);
  return r == eOk ? getFirstDeriv(t, deriv) : r;
}

OdResult OdDbCurve::getSecondDeriv(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  return derivAt(this, param, 2, deriv);
}

OdResult OdDbCurve::getSecondDeriv(const OdGePoint3d& point, OdGeVector3d& deriv) const {
  double t;
  OdResult r = getParamAtPoint(point, t);
  return r == eOk ? getSecondDeriv(t, deriv) : r;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, OdGePoint3d& onCurve, bool extend) const {
  assertReadEnabled();
  if (!isFiniteVal(given)) return eInvalidInput;
  // The extended curve is only a preference. If intersectionCurve returns null, the search falls
  // back to the curve as it stands.
  GeCurvePtr g(extend ? intersectionCurve(true) : nullptr);
  if (!g) g = geOf(this);
  if (!g) return eNotApplicable;
  onCurve = g->closestPointTo(given);
  return eOk;
}

// Finds the point that looks nearest to given when seen along direction. The pieces are projected
// along direction onto the plane through given, the nearest spot is found there, and its parameter
// is evaluated on the unflattened piece, so onCurve lies on the curve itself.
OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& given, const OdGeVector3d& direction, OdGePoint3d& onCurve,
                                      bool extend) const {
  assertReadEnabled();
  if (!isFiniteVal(given) || !isFiniteVal(direction) || direction.isZeroLength()) return eInvalidInput;
  Pieces pieces;
  if (!piecesOf(this, extend, pieces)) return eNotApplicable;
  OdGePlane plane(given, direction);
  OdGeMatrix3d proj = OdGeMatrix3d::projection(plane, direction);
  // A negative value means that nothing has been found yet; real distances are never negative.
  double best = -1.0;
  for (const Piece& p : pieces) {
    GeCurvePtr flat(p.curve->copy());
    try {
      flat->transformBy(proj);
    } catch (const OdError&) {
      // A curve that cannot be flattened exactly is sampled.
      OdGeInterval iv;
      p.curve->getInterval(iv);
      // An unbounded piece cannot be sampled from end to end, so the whole call gives up.
      if (!iv.isBounded()) return eNotApplicable;
      OdGeDoubleArray params;
      OdGePoint3dArray pts;
      p.curve->getSamplePoints(iv.lowerBound(), iv.upperBound(), 1e-6, pts, &params);
      for (unsigned int k = 0; k < pts.size(); ++k) {
        // The projected sample is what gets measured, but the unprojected one is what gets stored.
        double d = (proj * pts[k]).distanceTo(given);
        if (best < 0 || d < best) {
          best = d;
          onCurve = pts[k];
        }
      }
      continue;
    }
    OdGePoint3d f = flat->closestPointTo(given);
    // Projection keeps parameters. For given (0, 0, 5) looking along Z, a segment from (1, -1, 0)
    // to (1, 1, 0) flattens to z = 5, the nearest point is (1, 0, 5) at parameter 0.5, and onCurve
    // becomes (1, 0, 0).
    double t = flat->paramOf(f);
    double d = f.distanceTo(given);
    if (best < 0 || d < best) {
      best = d;
      onCurve = p.curve->evalPoint(t);
    }
  }
  return best < 0 ? eNotApplicable : eOk;
}

OdResult OdDbCurve::getArea(double& area) const {
  assertReadEnabled();
  GeCurvePtr g;
  OdGeInterval i;
  if (!geWithInterval(this, g, i)) return eNotApplicable;
  if (!i.isBounded()) return eNotApplicable;
  OdGePlane plane;
  OdDb::Planarity k;
  if (getPlane(plane, k) != eOk || k == OdDb::kNonPlanar) return eNotApplicable;
  // A straight curve is settled here because its plane's normal is an arbitrary choice and it
  // encloses nothing.
  if (k == OdDb::kLinear) {
    area = 0.0;
    return eOk;
  }
  OdGePoint3dArray pts;
  g->getSamplePoints(i.lowerBound(), i.upperBound(), 1e-7, pts);
  OdGeVector3d n = plane.normal();
  OdGeVector3d sum;
  for (unsigned int j = 0; j < pts.size(); ++j) {
    const OdGePoint3d& a = pts[j];
    // The modulo joins the last sample to the first, so an open curve is measured as if closed by
    // its chord.
    const OdGePoint3d& b = pts[(j + 1) % pts.size()];
    sum += a.asVector().crossProduct(b.asVector());
  }
  // Half the sum of cross products along the normal is the enclosed area, and the absolute value
  // makes the direction of travel irrelevant. A square with corners (0,0), (2,0), (2,2), (0,2)
  // sums to 0 + 4 + 4 + 0 = 8, giving 4.
  area = std::fabs(sum.dotProduct(n)) * 0.5;
  return eOk;
}

OdResult OdDbCurve::getSplitCurves(const OdGeDoubleArray&, OdRxObjectPtrArray&) const { return eNotImplementedYet; }

// All points are turned into parameters before anything is split, so one point off the curve fails
// the call with curves untouched. The parameters keep the order of the points.
OdResult OdDbCurve::getSplitCurves(const OdGePoint3dArray& points, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  OdGeDoubleArray params;
  for (const OdGePoint3d& p : points) {
    double t;
    OdResult r = getParamAtPoint(p, t);
    if (r != eOk) return r;
    params.append(t);
  }
  return getSplitCurves(params, curves);
}

// Kinds that can be offset override this one; getOffsetCurvesGivenPlaneNormal then reaches their
// version through the virtual call.
OdResult OdDbCurve::getOffsetCurves(double, OdRxObjectPtrArray&) const { return eNotImplementedYet; }

OdResult OdDbCurve::getProjectedCurve(const OdGePlane&, const OdGeVector3d&, OdDbCurvePtr&) const {
  assertReadEnabled();
  return eNotApplicable;
}

OdResult OdDbCurve::getOffsetCurvesGivenPlaneNormal(const OdGeVector3d& normal, double offsetDist,
                                                    OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  OdGePlane plane;
  OdDb::Planarity k;
  if (getPlane(plane, k) == eOk && k == OdDb::kPlanar) {
    double s = plane.normal().dotProduct(normal);
    // The plane's normal has unit length, so the dot product equals the given normal's length only
    // when the two are parallel, in either sense. (0, 0, -2) against Z gives 2 and 2 and passes;
    // (1, 0, 1) gives 1 against 1.414 and is refused. Straight curves skip the test, as they fix
    // no plane.
    if (std::fabs(std::fabs(s) - normal.length()) > 1e-9 * (1 + normal.length())) return eNotApplicable;
  }
  return getOffsetCurves(offsetDist, curves);
}

OdResult OdDbCurve::extend(double) { return eNotImplementedYet; }
OdResult OdDbCurve::extend(bool, const OdGePoint3d&) { return eNotImplementedYet; }
OdResult OdDbCurve::reverseCurve() { return eNotImplementedYet; }
// The default leaves the pointer alone and reports failure. The other defaults depend on this
// override, so a kind without it gets eNotApplicable from most of them.
OdResult OdDbCurve::getOdGeCurve(OdGeCurve3d*&, const OdGeTol&) const { return eNotImplementedYet; }
OdResult OdDbCurve::setFromOdGeCurve(const OdGeCurve3d&, OdGeVector3d*, const OdGeTol&) { return eNotApplicable; }
// The extend flag is ignored here: unless a kind overrides this, the extended curve is its
// ordinary one. The caller owns the returned curve.
OdGeCurve3d* OdDbCurve::intersectionCurve(bool) const {
  OdGeCurve3d* g = nullptr;
  return getOdGeCurve(g) == eOk ? g : nullptr;
}

// The geometry type alone picks the entity kind, and the new entity then fills itself through
// setFromOdGeCurve. On any failure dbCurve is left as it was and the smart pointer drops the
// half-made entity.
OdResult OdDbCurve::createFromOdGeCurve(const OdGeCurve3d& curve, OdDbCurve*& dbCurve, OdGeVector3d* normal,
                                       const OdGeTol& tol) {
  OdDbCurvePtr c;
  switch (curve.type()) {
    case OdGe::kLineSeg3d: c = OdDbLine::createObject(); break;
    case OdGe::kRay3d: c = OdDbRay::createObject(); break;
    case OdGe::kLine3d: c = OdDbXline::createObject(); break;
    case OdGe::kCircArc3d:
      // A closed circular arc is a full circle, which has an entity kind of its own.
      if (curve.isClosed()) c = OdDbCircle::createObject();
      else c = OdDbArc::createObject();
      break;
    case OdGe::kEllipArc3d: c = OdDbEllipse::createObject(); break;
    case OdGe::kNurbCurve3d: c = OdDbSpline::createObject(); break;
    case OdGe::kCompositeCurve3d: c = OdDbPolyline::createObject(); break;
    case OdGe::kPolyline3d: c = OdDb3dPolyline::createObject(); break;
    default: return eNotApplicable;
  }
  OdResult r = c->setFromOdGeCurve(curve, normal, tol);
  if (r != eOk) return r;
  // Without the extra reference the entity would be destroyed when c goes out of scope, leaving
  // dbCurve dangling.
  c->addRef();  // the caller takes the reference
  dbCurve = c.get();
  return eOk;
}

namespace {
// The pieces of both operands, each extended as the intersection type asks.
bool operandPieces(const OdDbEntity* self, const OdDbEntity* other, OdDb::Intersect intType, Pieces& a, Pieces& b) {
  bool extThis = intType == OdDb::kExtendThis || intType == OdDb::kExtendBoth;
  bool extArg = intType == OdDb::kExtendArg || intType == OdDb::kExtendBoth;
  return piecesOf(self, extThis, a) && piecesOf(other, extArg, b);
}
}  // namespace

namespace {
// Lines and polylines without arcs, met without extension, the common case of rows against outlines:
// the segments the generic pieces would hold, by value, and the generic path's own arithmetic on them,
// without curve copies, a composite or a projection of each piece on the heap.
typedef std::vector<OdGeLineSeg3d> Segments;

// On false the list may already hold the segments before the arc that stopped it, so its contents
// count only when the result is true.
bool straightSegments(const OdDbEntity* entity, Segments& segments) {
  if (entity->isKindOf(OdDbLine::desc())) {
    const auto* line = static_cast<const OdDbLine*>(entity);
    segments.emplace_back(line->startPoint(), line->endPoint());
    return true;
  }
  if (!entity->isKindOf(OdDbPolyline::desc())) return false;
  const auto* pl = static_cast<const OdDbPolyline*>(entity);
  const unsigned int n = pl->numVerts();
  // An open outline of 4 vertices has 3 segments and a closed one 4. The test for zero keeps the
  // unsigned n - 1 from wrapping round on an empty polyline.
  const unsigned int segs = pl->isClosed() ? n : (n ? n - 1 : 0);
  // getLineSegAt's points, with its matrix made once.
  const OdGeMatrix3d m = ocsToWorld(pl->normal(), pl->elevation());
  for (unsigned int i = 0; i < segs; ++i) {
    const OdDbPolyline::SegType t = pl->segType(i);
    if (t == OdDbPolyline::kArc) return false;
    // Segments that are neither line nor arc add nothing to the list and do not rule out the short
    // path.
    if (t != OdDbPolyline::kLine) continue;
    OdGePoint2d a, b;
    pl->getPointAt(i, a);
    pl->getPointAt((i + 1) % n, b);
    // In floating point a + (b - a) can differ from b in the last bits. The sum is kept so that
    // the end points match those of the generic path exactly.
    const OdGePoint2d e = a + (b - a);
    segments.emplace_back(m * OdGePoint3d(a.x, a.y, 0.0), m * OdGePoint3d(e.x, e.y, 0.0));
  }
  return true;
}

// Any kind of extension is left to the generic pieces, since these segments are taken at their own
// length.
bool straightOperands(const OdDbEntity* self, const OdDbEntity* other, OdDb::Intersect intType, Segments& a,
                      Segments& b) {
  return intType == OdDb::kOnBothOperands && straightSegments(self, a) && straightSegments(other, b);
}

// A point found among flattened pieces, back on the piece of this curve whose flat copy comes nearest it:
// flattening keeps the parameters.
template <class FlatAt, class OwnAt>
OdGePoint3d backOnto(std::size_t count, FlatAt flatAt, OwnAt ownAt, const OdGePoint3d& f) {
  double best = -1;
  OdGePoint3d at;
  for (std::size_t k = 0; k < count; ++k) {
    const OdGeCurve3d& flat = flatAt(k);
    const double t = flat.paramOf(f);
    const double d = flat.evalPoint(t).distanceTo(f);
    if (best < 0 || d < best) {
      best = d;
      at = ownAt(k).evalPoint(t);
    }
  }
  return at;
}

// As intersectPieces does for these pieces.
void intersectSegments(const Segments& a, const Segments& b, OdGePoint3dArray& points) {
  const OdGeTol tol(1e-9);
  // The buffer keeps its storage from call to call on each thread and is emptied for every segment
  // of a.
  thread_local std::vector<std::pair<double, OdGePoint3d>> keyed;
  for (const OdGeLineSeg3d& sa : a) {
    keyed.clear();
    for (const OdGeLineSeg3d& sb : b) {
      OdGePoint3d p;
      if (sa.intersectWith(sb, p, tol)) keyed.emplace_back(0.0, p);
    }
    if (keyed.empty()) continue;
    // The 0.0 stored at first is a placeholder: the parameter along sa is worked out only once
    // there are hits, and appendKeyed receives the points with it as their key.
    for (auto& k : keyed) k.first = sa.paramOf(k.second);
    appendKeyed(keyed, points);
  }
}
}  // namespace

OdResult OdDbCurve::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                     OdGsMarker, OdGsMarker) const {
  if (!other) return eNullObjectPointer;
  Segments sa, sb;
  // The short path is tried first. When it refuses, whatever sa and sb hold is ignored and the
  // generic pieces take over.
  if (straightOperands(this, other, intType, sa, sb)) {
    intersectSegments(sa, sb, points);
    return eOk;
  }
  Pieces a, b;
  if (!operandPieces(this, other, intType, a, b)) return eNotImplementedYet;
  intersectPieces(a, b, points);
  return eOk;
}

// Finds where the two curves appear to cross when seen along the plane's normal. The points
// returned lie on this curve, not on the plane. With z = 0 as plane, a segment from (0,0,3) to
// (4,0,3) and another from (1,-1,0) to (1,1,0) cross flat at (1,0,0), parameter 0.25, and the
// result is (1,0,3).
OdResult OdDbCurve::subIntersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                                     OdGePoint3dArray& points, OdGsMarker, OdGsMarker) const {
  if (!other) return eNullObjectPointer;
  // Rows ask this of one outline many times over: the segment lists keep their storage between calls.
  thread_local Segments sa, sb, flatA, flatB;
  // The lists outlive the call, so without clearing them the segments of the previous call would
  // be intersected again.
  sa.clear();
  sb.clear();
  if (straightOperands(this, other, intType, sa, sb)) {
    const OdGeMatrix3d proj = OdGeMatrix3d::projection(projPlane, projPlane.normal());
    // The flattening works on copies, because sa is needed unflattened to carry the points back.
    // Both lists must keep the same order, as backOnto pairs them by index.
    flatA = sa;
    flatB = sb;
    for (OdGeLineSeg3d& s : flatA) s.transformBy(proj);
    for (OdGeLineSeg3d& s : flatB) s.transformBy(proj);
    OdGePoint3dArray flat;
    intersectSegments(flatA, flatB, flat);
    for (const OdGePoint3d& f : flat)
      points.append(backOnto(
          flatA.size(), [&](std::size_t k) -> const OdGeCurve3d& { return flatA[k]; },
          [&](std::size_t k) -> const OdGeCurve3d& { return sa[k]; }, f));
    return eOk;
  }
  Pieces a, b;
  if (!operandPieces(this, other, intType, a, b)) return eNotImplementedYet;
  OdGeMatrix3d proj = OdGeMatrix3d::projection(projPlane, projPlane.normal());
  Pieces fa, fb;
  try {
    // One flat piece is pushed for each piece of a, so fa[k] and a[k] belong together when the
    // points are mapped back.
    for (const Piece& p : a) fa.push_back(flatten(p, projPlane, proj));
    for (const Piece& p : b) fb.push_back(flatten(p, projPlane, proj));
  } catch (const OdError&) {
    return eNotApplicable;  // a curve that does not stay its kind when flattened
  }
  OdGePoint3dArray flat;
  intersectPieces(fa, fb, flat);
  for (const OdGePoint3d& f : flat)
    points.append(backOnto(
        fa.size(), [&](std::size_t k) -> const OdGeCurve3d& { return *fa[k].curve; },
        [&](std::size_t k) -> const OdGeCurve3d& { return *a[k].curve; }, f));
  return eOk;
}

OdResult OdDbCurve::subGetGeomExtents(OdGeExtents3d& extents) const {
  GeCurvePtr g;
  OdGeInterval i;
  // An unbounded curve has no finite box, so it reports invalid extents.
  if (!geWithInterval(this, g, i) || !i.isBounded()) return eInvalidExtents;
  OdGePoint3d lo, hi;
  g->boundBlock().getMinMaxPoints(lo, hi);
  extents.set(lo, hi);
  return eOk;
}

namespace {
// A rational quadratic Bezier piece: ends p0, p2, middle control point p1 with weight w.
struct Conic {
  OdGePoint3d p0, p1, p2;
  double w = 1.0;
  // This is the chord, not the arc length. getSpline uses it as the width of the piece's knot
  // span.
  double length = 0.0;
};

void addLine(const OdGePoint3d& a, const OdGePoint3d& b, std::vector<Conic>& out) {
  // A segment without length would give an empty knot span, so it is dropped.
  if (a.isEqualTo(b)) return;
  // With the middle control point at the midpoint and weight 1, the quadratic runs straight from a
  // to b at constant speed.
  out.push_back({a, a + (b - a) * 0.5, b, 1.0, a.distanceTo(b)});
}

// An elliptical arc c + cos t * u + sin t * v from t0 to t1, in pieces of at most a quarter turn.
void addConicArc(const OdGePoint3d& c, const OdGeVector3d& u, const OdGeVector3d& v, double t0, double t1,
                 std::vector<Conic>& out) {
  // A full turn gives 4 pieces. The small subtraction stops a sweep that rounds to just over 4
  // quarters from becoming 5, and the max keeps one piece for an empty sweep.
  int n = std::max(1, static_cast<int>(std::ceil((t1 - t0) / (kPi / 2) - 1e-9)));
  double step = (t1 - t0) / n;
  for (int i = 0; i < n; ++i) {
    double a = t0 + i * step, b = a + step, h = step / 2, m = a + h;
    Conic k;
    k.p0 = c + u * std::cos(a) + v * std::sin(a);
    k.p2 = c + u * std::cos(b) + v * std::sin(b);
    // The middle control point is where the tangents at the two ends meet. For the first quarter
    // of a unit circle h is 45 degrees, so the point is (1, 1) and the weight 0.7071.
    k.p1 = c + (u * std::cos(m) + v * std::sin(m)) / std::cos(h);
    k.w = std::cos(h);
    // The floor keeps the knots increasing even when both ends coincide.
    k.length = std::max(k.p0.distanceTo(k.p2), 1e-12);
    out.push_back(k);
  }
}

// Pieces are appended in the order of travel. A false result can leave some of them in out, so the
// caller has to discard the list.
bool conicsOf(const OdGeCurve3d& g, std::vector<Conic>& out) {
  switch (g.type()) {
    case OdGe::kLineSeg3d: {
      const auto& s = static_cast<const OdGeLineSeg3d&>(g);
      addLine(s.startPoint(), s.endPoint(), out);
      return true;
    }
    case OdGe::kCircArc3d: {
      const auto& a = static_cast<const OdGeCircArc3d&>(g);
      // v is the radius vector a quarter turn on from u about the normal, which makes rising
      // angles run counter-clockwise.
      OdGeVector3d u = a.refVec() * a.radius(), v = a.normal().crossProduct(a.refVec()) * a.radius();
      addConicArc(a.center(), u, v, a.startAng(), a.endAng(), out);
      return true;
    }
    case OdGe::kEllipArc3d: {
      const auto& e = static_cast<const OdGeEllipArc3d&>(g);
      addConicArc(e.center(), e.majorAxis() * e.majorRadius(), e.minorAxis() * e.minorRadius(), e.startAng(),
                  e.endAng(), out);
      return true;
    }
    case OdGe::kPolyline3d: {
      const auto& p = static_cast<const OdGePolyline3d&>(g);
      for (int i = 0; i + 1 < p.numFitPoints(); ++i) addLine(p.fitPointAt(i), p.fitPointAt(i + 1), out);
      return true;
    }
    case OdGe::kCompositeCurve3d: {
      const auto& c = static_cast<const OdGeCompositeCurve3d&>(g);
      for (int i = 0; i < c.numCurves(); ++i)
        if (!conicsOf(c.curveAt(i), out)) return false;
      return true;
    }
    default: return false;
  }
}
}  // namespace

OdResult OdDbCurve::getSpline(OdDbSpline*& spline) const {
  assertReadEnabled();
  // An optimised polyline is taken segment by segment by those who ask (tabulated meshes split it).
  if (isKindOf(OdDbPolyline::desc())) return eNotApplicable;
  OdDbSplinePtr result;
  if (isKindOf(OdDbSpline::desc())) {
    result = OdDbSpline::cast(clone());
  } else {
    GeCurvePtr g = geOf(this);
    if (!g) return eNotApplicable;
    std::vector<Conic> pieces;
    if (!conicsOf(*g, pieces)) return eNotApplicable;
    if (pieces.empty()) return eDegenerateGeometry;
    OdGePoint3dArray cps;
    OdGeDoubleArray weights, knots{0, 0, 0};
    // Neighbouring pieces share an end point, so p0 is added for the first piece only and each
    // piece then adds two points. This relies on the pieces joining end to end.
    cps.append(pieces[0].p0);
    weights.append(1.0);
    double at = 0.0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      cps.append(pieces[i].p1);
      weights.append(pieces[i].w);
      cps.append(pieces[i].p2);
      weights.append(1.0);
      at += pieces[i].length;
      // The doubled knot at each joint makes the quadratic pass through it. Pieces of length 2 and
      // 3 give knots 0 0 0 2 2 5 5 5 once the last is tripled below: 8 knots for 5 control points,
      // as degree 2 requires.
      knots.append(at);
      knots.append(at);
    }
    knots.append(at);
    result = OdDbSpline::createObject();
    result->setPropertiesFrom(this);
    OdResult r = result->setNurbsData(2, true, isClosed(), false, cps, knots, weights);
    if (r != eOk) return r;
  }
  result->addRef();  // the caller takes the reference
  spline = result.get();
  return eOk;
}
