// Oblique segments for the free-length schedule: which straight segments run at an angle that is no
// multiple of a right angle to the others, the direction of their two projections, and the projections
// of every sub-item.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlTzException.h"

namespace {

// In radians, just over one degree.
const double kAngleTol = 0.0175;
// The full turn is listed because two angles in 0 to 2 pi can differ by almost 2 pi and still be
// nearly parallel.
const double kRightAngles[] = {0.0, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.283185307179586};

// The angle is at least the tolerance away from every multiple of a right angle.
bool isObliqueAngle(double angle) {
  for (double r : kRightAngles)
    if (std::fabs(angle - r) < kAngleTol) return false;
  return true;
}

// Within 0.01 of 0, pi or 2 pi.
bool isHorizontal(double angle) {
  for (double r : {kRightAngles[0], kRightAngles[2], kRightAngles[4]})
    if (std::fabs(angle - r) < 0.01) return true;
  return false;
}

// Brings the plan direction into 0 to 2 pi, so that (0,-1) gives 3 pi / 2.
double directionAngle(const OdGeVector3d& v) {
  double a = std::atan2(v.y, v.x);
  if (a < 0.0) a += 2.0 * 3.141592653589793;
  return a;
}

// The angles at the two ends add up to half the arc's included angle, so the tangent is that of a
// quarter of it. The half circle (-1,0), (0,1), (1,0) gives 1, with a negative sign because it
// runs clockwise.
double bulgeOf(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end) {
  const OdGeVector3d u = middle - start, w = end - start;
  const double a1 = u.angleTo(w), a2 = (middle - end).angleTo(start - end);
  const double bulge = std::tan((a1 + a2) / 2.0);
  return u.crossProduct(w).dotProduct(OdGeVector3d::kZAxis) < 0.0 ? -bulge : bulge;
}

// The axis turned along the segment.
OdGeVector3d along(OdGeVector3d axis, const OdGeVector3d& d) { return axis.dotProduct(d) < 0.0 ? -axis : axis; }

// Unflagged records keep the positions in the list in step with the segments. The caller takes
// over the pointers.
void appendRecords(OdArray<void*>& records, int count) {
  for (int i = 0; i < count; ++i) records.append(new ObliqueSegmentData);
}

}  // namespace

// Appends its records behind those already in the list. Returns 4 for the kinds that are not
// handled, and 0 with unflagged records when no oblique schedule applies.
Orva::ErrorStatus YlRcBarDefinition::markObliqueSegments(const OdGeVector3d& callerDirection, bool clearFirst,
                                                         bool clearLast, OdArray<void*>& records) {
  if (isKindOf(YlRcBarBaseDefinition::desc()) || isKindOf(YlRcBarDefinitionRing::desc()) ||
      isKindOf(YlRcBarDefinitionSpatial::desc()))
    return 4;
  YlRcBarVertexArray solved;
  getVertices(solved, nullptr, nullptr, nullptr, nullptr, nullptr);
  OdGePoint3dArray corners;
  std::vector<double> bulges;
  for (int i = 0; i < solved.length(); ++i) {
    const YlRcBarVertex* v = solved.getAt(i);
    corners.append(v->axisPoint);
    if (v->arcStart && i + 2 < solved.length()) {
      bulges.push_back(bulgeOf(v->axisPoint, solved.getAt(i + 1)->axisPoint, solved.getAt(i + 2)->axisPoint));
      // Passes over the arc's middle vertex, so each segment has one corner and one bulge at its
      // start.
      ++i;
    } else {
      bulges.push_back(0.0);
    }
  }
  // The directions below are formed in the plane after baseMatrix; the sub-item vectors must go
  // through the same matrix.
  for (OdGePoint3d& p : corners) p.transformBy(baseMatrix);
  const int n = static_cast<int>(corners.size()) - 1;
  if (n < 1) return 0;

  struct Straight {
    int segment;
    double length, angle;
    int partners = 0;
  };
  std::vector<Straight> straight;
  for (int s = 0; s < n; ++s)
    if (std::fabs(bulges[s]) < 1e-6) {
      const OdGeVector3d d = corners[s + 1] - corners[s];
      straight.push_back({s, d.length(), directionAngle(d)});
    }
  const int k = static_cast<int>(straight.size());
  if (k < 2) {
    appendRecords(records, n);
    return 0;
  }
  std::vector<std::vector<bool>> oblique(n, std::vector<bool>(n, false));
  // Partners counts, for each straight segment, how many others it is oblique to.
  for (int a = 0; a < k; ++a)
    for (int b = a + 1; b < k; ++b)
      if (isObliqueAngle(std::fabs(straight[a].angle - straight[b].angle))) {
        oblique[straight[a].segment][straight[b].segment] = oblique[straight[b].segment][straight[a].segment] = true;
        ++straight[a].partners;
        ++straight[b].partners;
      }
  for (const Straight& s : straight)
    if (s.partners == 0) {
      appendRecords(records, n);
      return 0;
    }
  const int firstNew = static_cast<int>(records.size());

  if (n == 2 && k == 2) {
    // Two legs are measured against the X and Y axes instead of a reference leg. For corners
    // (0,0), (10,0), (20,10) the first leg is not flagged. The second has e = (-10,0), so X scores
    // -10 against 0 for Y, and X, pointing further away from the other leg, is taken.
    for (int s = 0; s < 2; ++s) {
      auto* record = new ObliqueSegmentData;
      if (isObliqueAngle(straight[s].angle)) {
        const OdGeVector3d d = corners[s + 1] - corners[s];
        const OdGeVector3d l = along(OdGeVector3d::kXAxis, d), o = along(OdGeVector3d::kYAxis, d);
        const OdGeVector3d e = s == 0 ? corners[2] - corners[1] : corners[0] - corners[1];
        record->flags |= 1;
        record->direction = o.dotProduct(e) > l.dotProduct(e) ? l : o;
      }
      records.append(record);
    }
  } else {
    // The reference: fewest oblique partners; ties go to a horizontal end leg of a three-leg bar, else to
    // the middle one of an odd number, or the longest of an even number.
    int fewest = straight[0].partners;
    for (const Straight& s : straight) fewest = std::min(fewest, s.partners);
    std::vector<int> tied;
    for (int i = 0; i < k; ++i)
      if (straight[i].partners == fewest) tied.push_back(i);
    int reference = tied[0];
    if (tied.size() > 1) {
      auto isTied = [&tied](int i) { return std::find(tied.begin(), tied.end(), i) != tied.end(); };
      if (n == 3 && k == 3 && isTied(0) && isHorizontal(straight[0].angle)) {
        reference = 0;
      } else if (n == 3 && k == 3 && isTied(2) && isHorizontal(straight[2].angle)) {
        reference = 2;
      } else if (tied.size() % 2 == 1) {
        reference = tied[tied.size() / 2];
      } else {
        for (int i : tied)
          if (straight[i].length > straight[reference].length) reference = i;
      }
    }
    const double a = straight[reference].angle;
    // The two projection axes: along the reference segment, and a quarter turn to its left.
    const OdGeVector3d xr(std::cos(a), std::sin(a), 0.0), yr(-std::sin(a), std::cos(a), 0.0);
    const OdGeVector3d t = callerDirection.crossProduct(OdGeVector3d::kZAxis);
    const int refSegment = straight[reference].segment;
    const int lastStraight = straight.back().segment;
    // Records end with the last straight segment, so an arc at the end of the bar gets none.
    for (int s = 0; s <= lastStraight; ++s) {
      auto* record = new ObliqueSegmentData;
      if (std::fabs(bulges[s]) < 1e-6 && oblique[s][refSegment]) {
        const OdGeVector3d d = corners[s + 1] - corners[s];
        const OdGeVector3d l = along(xr, d), o = along(yr, d);
        // From the segment's own ends, p leads to the corner before it and q to the corner after
        // it. An end segment has one neighbour, which serves as both.
        OdGeVector3d p = s > 0 ? corners[s - 1] - corners[s] : OdGeVector3d();
        OdGeVector3d q = s + 2 <= n ? corners[s + 2] - corners[s + 1] : OdGeVector3d();
        if (s == 0) p = q;
        if (s == n - 1) q = p;
        record->flags |= 1;
        // A negative product means that the neighbours lie on opposite sides of the segment, as in
        // a Z shape; the caller's direction then decides. On the same side the perpendicular axis
        // is taken, unless it leans more towards both neighbours than the other one.
        if (d.crossProduct(q).dotProduct(d.crossProduct(p)) < 0.0)
          record->direction = l.dotProduct(t) > o.dotProduct(t) ? l : o;
        else
          record->direction = (o.dotProduct(p) > l.dotProduct(p) && o.dotProduct(q) > l.dotProduct(q)) ? l : o;
      }
      records.append(record);
    }
  }
  const int appended = static_cast<int>(records.size()) - firstNew;
  if (appended > 0) {
    // Must come before the projections, which are computed for flagged records only.
    if (clearFirst) static_cast<ObliqueSegmentData*>(records[firstNew])->flags &= ~1;
    if (clearLast) static_cast<ObliqueSegmentData*>(records[records.size() - 1])->flags &= ~1;
  }

  // Projections per sub-item, from a copy of the definition for each.
  const int items = isFreeLengthItem() && distVec ? static_cast<int>(distVec->size()) : 0;
  // Each flagged record gets one entry per sub-item, so position i in both length lists belongs to
  // sub-item i.
  for (int i = 0; i < items; ++i) {
    std::unique_ptr<YlRcBarDefinition> copy;
    try {
      copy.reset(new YlRcBarDefinition(*this, i));
    } catch (const YlRcException&) {
    }
    for (int r = 0; r < appended; ++r) {
      auto* record = static_cast<ObliqueSegmentData*>(records[firstNew + r]);
      if (!(record->flags & 1)) continue;
      // These zeros are stored when the copy fails, the segment is missing or has no length;
      // leaving the entry out would shift the later sub-items.
      double l = 0.0, c = 0.0;
      OdGePoint3dArray points;
      if (copy && r < copy->getSegNr() && copy->getSegPoints(r, points) == 0 && points.size() >= 2) {
        const double length = copy->getSegLength(r, true, -1);
        OdGeVector3d v = points[points.size() - 1] - points[0];
        v.transformBy(baseMatrix);
        if (!v.isZeroLength()) {
          // A length of 100 at 30 degrees to the direction gives 86.6 along and 50 across.
          const double theta = record->direction.angleTo(v);
          l = length * std::cos(theta);
          c = length * std::sin(theta);
        }
      }
      record->alongLengths.append(l);
      record->acrossLengths.append(c);
    }
  }
  return 0;
}
