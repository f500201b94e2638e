/*
 * Moves or resizes the geometries of one constraint so that it holds again. apply() picks the rule
 * from the constraint's class, and the rule finds its geometries through the constraint. Most
 * rules let a modified geometry lead through leadingPairOf; tangency assigns the roles by type,
 * and equal length treats its lines alike. Geometry of the wrong type or without a usable
 * direction makes a rule return or skip it before anything is set.
 */
#include "PvConstraintRules.h"

#include <cmath>

#include "DbAssoc2dConstraintGroup.h"
#include "Ge/GeMatrix3d.h"

namespace PvConstraintRules {
namespace {

constexpr double kRightAngle = 1.5707963267948966;
constexpr double kAngleTolerance = 1e-10;

// Null for a null pointer as well as for another class, so a rule can convert first and test once.
template <class T>
T* as(OdConstrainedGeometry* g) {
  return g && g->isKindOf(T::desc()) ? static_cast<T*>(g) : nullptr;
}

// The constraint's geometries when there are exactly two.
bool pairOf(const OdGeomConstraint* constraint, OdConstrainedGeometry*& g0, OdConstrainedGeometry*& g1) {
  OdArray<OdConstrainedGeometry*> geometries;
  constraint->getConnectedGeometries(geometries);
  if (geometries.size() != 2) return false;
  g0 = geometries[0];
  g1 = geometries[1];
  return true;
}

// A modified geometry leads: the pair is swapped unless the first is modified (also when neither is).
bool leadingPairOf(const OdGeomConstraint* constraint, OdConstrainedGeometry*& g0, OdConstrainedGeometry*& g1) {
  if (!pairOf(constraint, g0, g1)) return false;
  // When both are modified the first leads. Rules that must not act without a change test the
  // leader's isModified() again.
  if (!g0->isModified()) std::swap(g0, g1);
  return true;
}

// The callers rule out a zero length first, as it has no direction to normalise.
OdGeVector3d unit(const OdGeVector3d& v) { return v.normal(OdGeContext::gTol); }

// A line of zero length has no direction to keep or to follow.
bool hasDirection(const OdConstrainedBoundedLine* line) {
  return !(line->endPoint() - line->startPoint()).isZeroLength(OdGeContext::gTol);
}

// The vector is taken by value because transformBy changes it in place.
OdGeVector3d rotated(OdGeVector3d v, double angle, const OdGeVector3d& axis, const OdGePoint3d& through) {
  return v.transformBy(OdGeMatrix3d::rotation(angle, axis, through));
}

// The circle moves, keeping its radius and its side of the segment, until it passes through the
// segment's point nearest to its centre.
void placeAgainst(OdConstrainedCircle* circle, const OdConstrainedBoundedLine* line) {
  // For a segment (0, 0)-(10, 0) and a circle of radius 2 about (4, 5), the nearest point is (4,
  // 0) and the new centre (4, 2). Beyond an end the nearest point is that end, so the circle then
  // passes through the end point.
  const OdGePoint3d c = circle->centerPoint();
  const OdGePoint3d p = line->getOdGeLineSeg3d().closestPointTo(c);
  if ((c - p).isZeroLength(OdGeContext::gTol)) return;  // a centre on the segment has no side
  circle->setCenterPoint(p + unit(c - p) * circle->radius());
}

}  // namespace

// The first match wins, and isKindOf also accepts derived classes, so the order of the tests
// matters wherever one constraint class derives from another.
Kind kindOf(const OdGeomConstraint* c) {
  if (!c) return Kind::kNone;
  if (c->isKindOf(OdEqualRadiusConstraint::desc())) return Kind::kEqualRadius;
  if (c->isKindOf(OdEqualLengthConstraint::desc())) return Kind::kEqualLength;
  if (c->isKindOf(OdPointCoincidenceConstraint::desc())) return Kind::kCoincidence;
  if (c->isKindOf(OdDistanceConstraint::desc())) return Kind::kDistance;
  if (c->isKindOf(OdColinearConstraint::desc())) return Kind::kColinear;
  if (c->isKindOf(OdTangentConstraint::desc())) return Kind::kTangent;
  if (c->isKindOf(OdPerpendicularConstraint::desc())) return Kind::kPerpendicular;
  if (c->isKindOf(OdPointCurveConstraint::desc())) return Kind::kPointCurve;
  return Kind::kNone;
}

void apply(OdGeomConstraint* constraint, double referenceSize) {
  switch (kindOf(constraint)) {
    case Kind::kEqualRadius: equalRadius(constraint); break;
    case Kind::kEqualLength: equalLength(constraint, referenceSize); break;
    case Kind::kCoincidence: coincidence(constraint); break;
    case Kind::kColinear: colinear(constraint); break;
    case Kind::kTangent: tangent(constraint); break;
    case Kind::kPerpendicular: perpendicular(constraint); break;
    // These two kinds are recognised but change nothing, like a constraint of no known kind.
    case Kind::kDistance:
    case Kind::kPointCurve:
    case Kind::kNone: break;
  }
}

void equalRadius(OdGeomConstraint* constraint) {
  OdConstrainedGeometry *g0, *g1;
  if (!leadingPairOf(constraint, g0, g1)) return;
  auto* c0 = as<OdConstrainedCircle>(g0);
  auto* c1 = as<OdConstrainedCircle>(g1);
  if (c0 && c0->isModified() && c1) c1->setRadius(c0->radius());
}

// No line leads here: each bounded line of the constraint gets the reference length, keeping its
// start point and direction. With a reference of 10, a line (1, 1)-(4, 5) of length 5 ends at (7,
// 9).
void equalLength(OdGeomConstraint* constraint, double referenceSize) {
  OdArray<OdConstrainedGeometry*> geometries;
  constraint->getConnectedGeometries(geometries);
  for (OdConstrainedGeometry* g : geometries) {
    auto* line = as<OdConstrainedBoundedLine>(g);
    if (!line || !hasDirection(line)) continue;
    const OdGePoint3d s = line->startPoint();
    line->setEndPoint(s + unit(line->endPoint() - s) * referenceSize);
  }
}

// The points belong to curves, so the trailing one is not moved directly: its group is opened, the
// curve it lies on is looked up there by id, and that curve sets the point. If the group does not
// open or the node is no curve, nothing changes.
void coincidence(OdGeomConstraint* constraint) {
  OdConstrainedGeometry *g0, *g1;
  if (!leadingPairOf(constraint, g0, g1)) return;
  auto* lead = as<OdConstrainedImplicitPoint>(g0);
  auto* trail = as<OdConstrainedImplicitPoint>(g1);
  if (!lead || !trail) return;
  const OdGePoint3d position = lead->point();
  OdDbObjectPtr object;
  if (trail->owningConstraintGroupId().openObject(object) != eOk || object.isNull()) return;
  OdDbAssoc2dConstraintGroupPtr group(object);  // another class throws OdError_NotThatKindOfClass
  OdConstraintGroupNode* node = group->getGroupNodePtr(trail->constrainedCurveId());
  if (node && node->isKindOf(OdConstrainedCurve::desc()))
    static_cast<OdConstrainedCurve*>(node)->setPoint(trail, position);
}

// The trailing line keeps its length but takes the leader's direction. Its end point is projected
// on the leader's line and the start set back from there: with a leader along +X, a line (2,
// 3)-(2, 7) becomes (-2, 0)-(2, 0).
void colinear(OdGeomConstraint* constraint) {
  OdConstrainedGeometry *g0, *g1;
  if (!leadingPairOf(constraint, g0, g1)) return;
  auto* lead = as<OdConstrainedBoundedLine>(g0);
  auto* trail = as<OdConstrainedBoundedLine>(g1);
  if (!lead || !trail || !hasDirection(lead)) return;
  const OdGeLine3d reference = lead->getOdGeLine3d();
  const double length = trail->startPoint().distanceTo(trail->endPoint());
  const OdGePoint3d p = reference.closestPointTo(trail->endPoint());
  const OdGeVector3d d = reference.direction();
  trail->set(p - d * length, p);
}

void tangent(OdGeomConstraint* constraint) {
  OdConstrainedGeometry *g0, *g1;
  // The order is kept as the constraint gives it, since the type decides here who moves. Against a
  // line it is the circle that moves, whichever of the two was modified.
  if (!pairOf(constraint, g0, g1)) return;
  auto* circle = as<OdConstrainedCircle>(g0);
  if (circle && circle->isModified()) {
    if (auto* line = as<OdConstrainedBoundedLine>(g1)) {
      placeAgainst(circle, line);
    } else if (auto* arc = as<OdConstrainedArc>(g1)) {
      // The arc moves, unresized, to touch a circle of the current radius about the initial centre;
      // whether it touches from inside follows from where its initial centre lay.
      const double r = circle->radius();
      const OdGeCircArc3d original = circle->getOriginalOdGeCircArc3d();
      const OdGePoint3d cO = original.center();
      const OdGePoint3d cA = arc->getOriginalOdGeCircArc3d().center();
      if ((cA - cO).isZeroLength(OdGeContext::gTol)) return;  // about one centre: no side to move to
      const OdGeCircArc3d now = arc->getOdGeCircArc3d();
      const double ar = now.radius();
      // Below 1 the arc's initial centre lay inside the initial circle. Take a circle about the
      // origin grown from radius 10 to 12: an arc of radius 4 first centred at (6, 0) goes to 12 -
      // 4, (8, 0); one of radius 5 first centred at (15, 0) goes to 12 + 5, (17, 0).
      const double ratio = cA.distanceTo(cO) / original.radius();
      const double k = ratio < 1.0 ? r - ar : r + ar;
      const OdGePoint3d n = cO + unit(cA - cO) * k;
      // Both end points shift by the same vector as the centre, so the arc keeps its sweep.
      const OdGeVector3d t = n - now.center();
      arc->set(n, ar, now.startPoint() + t, now.endPoint() + t);
    }
    return;
  }
  auto* line = as<OdConstrainedBoundedLine>(g0);
  auto* other = as<OdConstrainedCircle>(g1);
  if (line && other) placeAgainst(other, line);
}

// Turns the trailing line to a right angle with a modified leader; without a change in the leader
// nothing happens.
void perpendicular(OdGeomConstraint* constraint) {
  OdConstrainedGeometry *g0, *g1;
  if (!leadingPairOf(constraint, g0, g1)) return;
  auto* lead = as<OdConstrainedBoundedLine>(g0);
  auto* trail = as<OdConstrainedBoundedLine>(g1);
  if (!lead || !lead->isModified() || !trail || !hasDirection(lead) || !hasDirection(trail)) return;
  const OdGeLine3d l1 = lead->getOdGeLine3d();
  const OdGeLine3d l2 = trail->getOdGeLine3d();
  const OdGeVector3d d1 = l1.direction();
  const OdGeVector3d d2 = l2.direction();
  const OdGePoint3d s = trail->startPoint();
  const double length = s.distanceTo(trail->endPoint());
  OdGeVector3d d;
  OdGePoint3d x;
  if (l1.intersectWith(l2, x, OdGeContext::gTol)) {
    // With the leader along +X and the other line at 60 degrees, the turn is 30 degrees about +Z,
    // which gives 90. At 120 degrees the turn is -30.
    const double turn = kRightAngle - d1.angleTo(d2);
    d = rotated(d2, turn, d1.crossProduct(d2), x);
    // Should the result not be at a right angle within the tolerance, the same turn is made from
    // the old direction about the opposite axis.
    if (std::fabs(d.angleTo(d1) - kRightAngle) > kAngleTolerance)
      d = rotated(l2.direction(), turn, d2.crossProduct(d1), x);
  } else {
    // Reached when the lines do not meet, as with parallel ones. Their own cross product would be
    // zero and no axis, so a vector perpendicular to the trailing line takes its place.
    d = rotated(d2, kRightAngle, d1.crossProduct(d2.perpVector()), s);
  }
  // The length was measured before the turn, and the new direction is scaled by it.
  trail->setDirection(d * length);
}

}  // namespace PvConstraintRules
