/*
 * Finds the segments of a scheme's polyline that lie oblique to the others and chooses for each an
 * axis to measure it along. The straight segments are compared in pairs by angle, and the one with
 * the fewest oblique partners becomes the reference, whose direction and normal are the two
 * candidate axes. A bar of two legs is judged against X and Y instead. Results are appended to the
 * caller's list as new records, with bit 1 of the flags marking an oblique segment; a shape with
 * nothing oblique gets default records.
 */
#include "ObliqueDirections.h"

#include <cmath>
#include <new>
#include <vector>

#include "YlRcBarVertex.h"

namespace {
// About one degree, in radians.
constexpr double kTau = 0.0175;
constexpr double kQuarters[5] = {0.0, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.28318530718};

// Within the tolerance of a multiple of a right angle.
bool Aligned(double angle, double tol = kTau) {
  for (double q : kQuarters)
    if (std::fabs(angle - q) <= tol) return true;
  return false;
}

// A segment without bulge: index is its place in the polyline, partners the number of straight
// segments neither parallel nor perpendicular to it.
struct Straight {
  unsigned index;
  double length;
  double angle;  // from +X, counter-clockwise
  int partners = 0;
};

ObliqueSegmentData* NewRecord() { return new (std::nothrow) ObliqueSegmentData; }

void Append(OdArray<ObliqueSegmentData*>& records, ObliqueSegmentData* record) {
  if (record) records.append(record);
}

// The axis turned to point along the segment.
OdGeVector3d Along(const OdGeVector3d& axis, const OdGeVector3d& v) { return axis.dotProduct(v) < 0.0 ? -axis : axis; }

// The reference segment: the fewest oblique partners; ties settled by the shape.
unsigned Reference(const std::vector<Straight>& straight, unsigned segments) {
  // The list must not be empty. The result is a position in this list, not a segment index; the
  // two differ once arcs have been left out.
  int fewest = straight[0].partners;
  for (const Straight& s : straight) fewest = std::min(fewest, s.partners);
  std::vector<unsigned> tied;
  for (unsigned k = 0; k < straight.size(); ++k)
    if (straight[k].partners == fewest) tied.push_back(k);
  if (tied.size() == 1) return tied[0];
  auto horizontal = [&](unsigned k) {
    for (double a : {0.0, 3.141592653589793, 6.28318530718})
      if (std::fabs(straight[k].angle - a) <= 0.01) return true;
    return false;
  };
  auto isTied = [&](unsigned k) {
    for (unsigned t : tied)
      if (t == k) return true;
    return false;
  };
  // With three straight segments a tied horizontal end leg wins, the first before the last.
  if (segments == 3 && straight.size() == 3) {
    if (isTied(0) && horizontal(0)) return 0;
    if (isTied(2) && horizontal(2)) return 2;
  }
  // An odd number of ties takes the middle one: of 0, 2 and 3 that is 2.
  if (tied.size() % 2 == 1) return tied[tied.size() / 2];
  // The first of an even number, unless a later one is longer (lengths within 1e-9 are equal).
  unsigned chosen = tied[0];
  for (size_t t = 1; t < tied.size(); ++t)
    if (straight[tied[t]].length > straight[chosen].length + 1e-9) chosen = tied[t];
  return chosen;
}
}  // namespace

void MakeDefaultObliqueData(int count, OdArray<ObliqueSegmentData*>& records) {
  for (int i = 0; i < count; ++i) Append(records, NewRecord());
}

void FindObliqueSegments(const OdGePoint3dArray& points, const OdArray<double>& bulges,
                         const OdGeVector3d& readingDirection, OdArray<ObliqueSegmentData*>& records,
                         bool startOpened, bool endOpened) {
  const unsigned n = points.size();
  if (n < 2) return;
  const unsigned h = n - 1;
  // The list may already hold records of earlier calls; finish must touch only those added here.
  const unsigned firstNew = records.size();
  auto direction = [&](unsigned k) { return points[k + 1] - points[k]; };
  auto finish = [&]() {
    if (records.size() == firstNew) return;
    // An end drawn opened loses its oblique mark; the rest of its record stays.
    if (startOpened) records[firstNew]->flags &= ~1;
    if (endOpened) records[records.size() - 1]->flags &= ~1;
  };

  std::vector<Straight> straight;
  for (unsigned k = 0; k < h; ++k) {
    // Arcs take no part in the comparison. A segment beyond the end of the bulge list counts as
    // straight.
    if (k < bulges.size() && std::fabs(bulges[k]) >= 1e-6) continue;
    const OdGeVector3d v = direction(k);
    straight.push_back({k, v.length(), OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis)});
  }
  if (straight.size() < 2) {
    MakeDefaultObliqueData(static_cast<int>(h), records);
    return finish();
  }
  const size_t m = straight.size();
  std::vector<std::vector<bool>> oblique(m, std::vector<bool>(m, false));
  // After its inner loop the count of segment i is complete, since pairs with earlier segments
  // were counted in their rounds. Angles of 0, 45 and 90 degrees give 1, 2 and 1 partners, and the
  // horizontal first leg becomes the reference.
  for (size_t i = 0; i < m; ++i) {
    for (size_t k = i + 1; k < m; ++k) {
      if (Aligned(std::fabs(straight[k].angle - straight[i].angle))) continue;
      oblique[i][k] = oblique[k][i] = true;
      ++straight[i].partners;
      ++straight[k].partners;
    }
    // A segment aligned with every other: nothing of the shape is oblique.
    if (straight[i].partners == 0) {
      MakeDefaultObliqueData(static_cast<int>(h), records);
      return finish();
    }
  }

  if (n == 3 && m == 2) {
    // A two-legged bar: each leg against the axes, measured along the axis nearer the other leg.
    for (unsigned k = 0; k < 2; ++k) {
      ObliqueSegmentData* record = NewRecord();
      if (!record) continue;
      const OdGeVector3d v = direction(k);
      if (!Aligned(straight[k].angle)) record->flags |= 1;
      const OdGeVector3d c = Along(OdGeVector3d::kXAxis, v), e = Along(OdGeVector3d::kYAxis, v);
      const OdGeVector3d w = k == 0 ? points[2] - points[1] : points[0] - points[1];
      // The axis with the smaller dot product on the other leg is stored, Y on a tie. A leg along
      // (1, 1) followed by one along (2, 0) compares 2 for X with 0 for Y and gets Y.
      record->direction = c.dotProduct(w) < e.dotProduct(w) ? c : e;
      records.append(record);
    }
    return finish();
  }

  const unsigned reference = Reference(straight, h);
  const double theta = straight[reference].angle;
  const OdGeVector3d b(std::cos(theta), std::sin(theta), 0.0), d(-std::sin(theta), std::cos(theta), 0.0);
  // For a reading direction of +X this is -Y.
  const OdGeVector3d f = readingDirection.crossProduct(OdGeVector3d::kZAxis);
  unsigned next = 0;  // the segment index the next record stands for
  for (size_t s = 0; s < m; ++s) {
    const unsigned k = straight[s].index;
    // Arcs passed over before this segment get default records, which keeps the records in step
    // with the segments.
    while (next < k) {
      Append(records, NewRecord());
      ++next;
    }
    ObliqueSegmentData* record = NewRecord();
    ++next;
    if (!record) continue;
    if (oblique[s][reference]) {
      record->flags |= 1;
      const OdGeVector3d v = direction(k);
      const OdGeVector3d c = Along(b, v), e = Along(d, v);
      // q runs on from the segment's end and p back from its start; at either end of the bar the
      // one neighbour serves for both.
      OdGeVector3d q = k + 2 < n ? points[k + 2] - points[k + 1] : OdGeVector3d();
      OdGeVector3d p = k > 0 ? points[k - 1] - points[k] : q;
      if (k + 2 >= n) q = p;
      // Opposite signs mean that the neighbours lie on different sides of the segment. In the 0,
      // 45, 90 degree shape both lie on the same side, with p along -X and q along +Y; Y has the
      // larger product with both, so X is stored.
      if (v.crossProduct(q).dotProduct(v.crossProduct(p)) < 0.0)
        record->direction = c.dotProduct(f) > e.dotProduct(f) ? c : e;  // a Z-shaped run
      else
        record->direction = e.dotProduct(p) > c.dotProduct(p) && e.dotProduct(q) > c.dotProduct(q) ? c : e;
    }
    records.append(record);
  }
  finish();
}
