// Equal and kindred shapes: whether two definitions describe the same bar, and the matrix that
// carries the placement of one onto the other.
#include <cmath>

#include "Ge/GePlane.h"
#include "OdError.h"
#include "YlRcBarDefinition.h"

namespace {

constexpr double kValueTol = 1e-10;
// Anchor directions are read loosely: they come from user picks and solving.
const OdGeTol kAnchorDirTol(1e-10, 0.001);

bool sameBend(const YlRcBarAnchor& a, const YlRcBarAnchor& b) {
  return a.type == b.type && std::fabs(a.bendDiameter - b.bendDiameter) < kValueTol &&
         std::fabs(a.bendAngle - b.bendAngle) < kValueTol;
}

bool bothMissing(const YlRcBarAnchor& a, const YlRcBarAnchor& b) { return a.type == 0 && b.type == 0; }

// The frame of the plane through three points (origin in the middle, first axis towards pointU),
// completed by the cross product of its axes; false when the points lie on one line.
bool planeFrame(const OdGePoint3d& pointU, const OdGePoint3d& origin, const OdGePoint3d& pointV, OdGePoint3d& o,
                OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) {
  try {
    OdGePlane(pointU, origin, pointV).getCoordSystem(o, x, y);
  } catch (const OdError&) {
    return false;
  }
  z = x.crossProduct(y);
  return true;
}

// The matrix that lays the frame of (u1, o1, v1) onto the frame of (u2, o2, v2).
bool alignFrames(const OdGePoint3d& u1, const OdGePoint3d& o1, const OdGePoint3d& v1, const OdGePoint3d& u2,
                 const OdGePoint3d& o2, const OdGePoint3d& v2, OdGeMatrix3d& out) {
  OdGePoint3d fo, to;
  OdGeVector3d fx, fy, fz, tx, ty, tz;
  if (!planeFrame(u1, o1, v1, fo, fx, fy, fz) || !planeFrame(u2, o2, v2, to, tx, ty, tz)) return false;
  out.setToAlignCoordSys(fo, fx, fy, fz, to, tx, ty, tz);
  return true;
}

// A shift between two points that coincide is none at all.
OdGeVector3d shiftBetween(const OdGePoint3d& from, const OdGePoint3d& to) {
  return from.isEqualTo(to) ? OdGeVector3d() : to - from;
}

const OdGePoint3d& solvedAt(const YlRcBarDefinition& d, int i) { return d.vertices->getAt(i)->axisPoint; }

// The fillets compare as if the last vertex carried the first one's: the end of a bar has no bend of
// its own, and whatever an edit left there must not tell two shapes apart.
double filletAt(const YlRcBarDefinition& d, int i) {
  const int n = d.vertices->length();
  return d.vertices->getAt(i == n - 1 ? 0 : i)->fillet;
}

int anchorCount(const YlRcBarDefinition& d) { return (d.anchors[0].type != 0) + (d.anchors[1].type != 0); }

double bendAngleAt(const YlRcBarDefinition& d, int previous, int at, int next) {
  const OdGePoint3d& p = d.vertices->getAt(at)->point;
  return (p - d.vertices->getAt(previous)->point).angleTo(d.vertices->getAt(next)->point - p);
}

}  // namespace

// ---- anchors

bool YlRcBarAnchor::hasEqualStraightLength(const YlRcBarAnchor& other) const {
  return (straightLength > 0.0 && other.straightLength > 0.0 &&
          std::fabs(straightLength - other.straightLength) < kValueTol) ||
         (straightLengthDiam > 0.0 && other.straightLengthDiam > 0.0 &&
          std::fabs(straightLengthDiam - other.straightLengthDiam) < kValueTol);
}

bool YlRcBarAnchor::isEqualTo(const YlRcBarAnchor& other) const {
  if (bothMissing(*this, other)) return true;
  return sameBend(*this, other) && direction.isCodirectionalTo(other.direction, kAnchorDirTol) &&
         hasEqualStraightLength(other);
}

bool YlRcBarAnchor::isKindredTo(const YlRcBarAnchor& other) const {
  if (bothMissing(*this, other)) return true;
  return sameBend(*this, other) && direction.isParallelTo(other.direction, kAnchorDirTol);
}

bool YlRcBarAnchor::isLikeTo(const YlRcBarAnchor& other) const {
  if (bothMissing(*this, other)) return true;
  return sameBend(*this, other) && hasEqualStraightLength(other);
}

// ---- definitions

bool YlRcBarDefinition::isEqualTo(const YlRcBarDefinition* other, OdGeMatrix3d* matrix) const {
  if (matrix) matrix->setToIdentity();
  if (!other) return false;
  if (std::fabs(barDiameter - other->barDiameter) > kValueTol) return false;
  const int n = vertices->length();
  if (n != other->vertices->length()) return false;
  if (std::fabs(getLength(true, true, false, 0) - other->getLength(true, true, false, 0)) > kValueTol) return false;
  if (n == 2) return isEqualToOneSeg(other, matrix);
  // The direct match takes the anchors start with start; the reverse match this bar's end anchor as the
  // other's start anchor and the other way round. Each anchor's direction is given in the frame of its
  // own end, so a hook keeps its direction whichever way the bar is walked.
  bool direct = anchors[0].isEqualTo(other->anchors[0]) && anchors[1].isEqualTo(other->anchors[1]);
  bool reversed = anchors[1].isEqualTo(other->anchors[0]) && anchors[0].isEqualTo(other->anchors[1]);
  if (!direct && !reversed) return false;

  // The reverse match lays this bar's end frame onto the other's start frame, which carries every point
  // of this bar onto the other's. When either end is straight (its three points on one line) there is no
  // frame, and only the direct match can hold.
  OdGeMatrix3d align;
  reversed = reversed && alignFrames(solvedAt(*this, n - 2), solvedAt(*this, n - 1), solvedAt(*this, n - 3),
                                     solvedAt(*other, 1), solvedAt(*other, 0), solvedAt(*other, 2), align);
  const OdGeVector3d startShift = shiftBetween(solvedAt(*this, 0), solvedAt(*other, 0));
  for (int i = 0; i < n && (direct || reversed); ++i) {
    const OdGePoint3d& target = solvedAt(*other, i);
    const double targetFillet = filletAt(*other, i);
    if (direct)
      direct = (solvedAt(*this, i) + startShift).isEqualTo(target) && filletAt(*this, i) == targetFillet;
    if (reversed) {
      const OdGePoint3d moved = OdGePoint3d(solvedAt(*this, n - 1 - i)).transformBy(align);
      reversed = moved.isEqualTo(target) && filletAt(*this, n - 1 - i) == targetFillet;
    }
  }
  if (!direct && !reversed) return false;
  // From this bar's placement into its own frame, onto the other's frame (the alignment, for a reverse
  // match) and out by the other's placement.
  if (matrix)
    *matrix = direct ? other->baseMatrix * baseMatrix.inverse() : other->baseMatrix * align * baseMatrix.inverse();
  return true;
}

bool YlRcBarDefinition::isEqualToOneSeg(const YlRcBarDefinition* other, OdGeMatrix3d* matrix) const {
  const YlRcBarAnchor* mine = anchors;
  const YlRcBarAnchor* theirs = other->anchors;
  const int count = anchorCount(*this);
  if (count != anchorCount(*other)) return false;
  if (count == 2 && mine[0].direction.isCodirectionalTo(mine[1].direction) !=
                        theirs[0].direction.isCodirectionalTo(theirs[1].direction))
    return false;
  if (count > 0) {
    bool alike = false;
    for (int a = 0; a < 2 && !alike; ++a)
      for (int b = 0; b < 2 && !alike; ++b)
        alike = mine[a].type != 0 && theirs[b].type != 0 && mine[a].isLikeTo(theirs[b]);
    if (!alike) return false;
  }
  if (!matrix) return true;

  const bool flipped =
      (count == 1 && (mine[0].type != 0) != (theirs[0].type != 0)) ||
      (count == 2 && !mine[0].isLikeTo(theirs[0]) && mine[0].isLikeTo(theirs[1]) && mine[1].isLikeTo(theirs[0]));
  // In the two bars' own frames: the end-for-end flip, then the half turn about the bar that brings the
  // hooks to one side; between the placements as for a bent bar.
  OdGeMatrix3d align;
  if (flipped) {
    OdGeMatrix3d flip;
    if (alignFrames(solvedAt(*this, 0), solvedAt(*this, 1), spacePoint, solvedAt(*other, 1), solvedAt(*other, 0),
                    other->spacePoint, flip))
      align = flip;
  }
  int end = 0;
  if (count == 1 && mine[1].type != 0) end = 1;
  const int partner = flipped ? 1 - end : end;
  if (!mine[end].direction.isCodirectionalTo(theirs[partner].direction))
    align *= OdGeMatrix3d::rotation(OdaPI, OdGeVector3d::kXAxis);
  *matrix = other->baseMatrix * align * baseMatrix.inverse();
  return true;
}

bool YlRcBarDefinition::isKindredTo(const YlRcBarDefinition* other, bool checkAnchors) const {
  if (!other) return false;
  if (std::fabs(barDiameter - other->barDiameter) > kValueTol) return false;
  if (checkAnchors && (!anchors[0].isKindredTo(other->anchors[0]) || !anchors[1].isKindredTo(other->anchors[1])))
    return false;
  const int n = vertices->length();
  if (n != other->vertices->length()) return false;
  // Bending angles may drift with the lengths of a free-length mark: 5 degrees in the direct order.
  constexpr double kAngleTol = 0.08726646259971647;
  bool direct = true, reversed = true;
  for (int i = 0; i < n; ++i) {
    const YlRcBarVertex* v = vertices->getAt(i);
    direct = direct && v->isKindredTo(*other->vertices->getAt(i));
    reversed = reversed && v->isKindredTo(*other->vertices->getAt(n - 1 - i));
    if (!direct && !reversed) return false;
    if (i < 2 || i > n - 2) continue;
    const double angle = bendAngleAt(*this, i - 1, i, i + 1);
    if (direct) {
      if (std::fabs(angle - bendAngleAt(*other, i - 1, i, i + 1)) > kAngleTol) return false;
    } else if (std::fabs(angle - bendAngleAt(*other, n - i, n - 1 - i, n - 2 - i)) > kValueTol) {
      return false;
    }
  }
  return true;
}
