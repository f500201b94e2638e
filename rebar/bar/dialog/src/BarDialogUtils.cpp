/*
 * Supplies the dialog's small geometry and text helpers, working on plain point lists in which an
 * arc is three consecutive points and arcStarts holds the index of its first. The end directions,
 * the bend values and the trimming all rely on that indexing, so points and indices have to change
 * together. The remaining functions copy strings, find words in a list and map dialog choices to
 * rounding types.
 */
#include "BarDialogUtils.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "BarGeometry.h"
#include "BarVectors.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeInterval.h"
#include "UnitsAndInputs.h"

// The copy comes from malloc and belongs to the caller, who releases it with free. Null input and
// a failed allocation both give null.
char16_t* DupString(const char16_t* text) {
  if (!text) return nullptr;
  size_t length = 0;
  while (text[length]) ++length;
  // Two bytes per character plus the terminator: "Cut" takes 8 bytes.
  auto* copy = static_cast<char16_t*>(std::malloc(2 * (length + 1)));
  if (!copy) {
    DebugTrace(u"Allocation error");
    return nullptr;
  }
  std::memcpy(copy, text, 2 * (length + 1));
  return copy;
}

OdGeVector3d PerpendicularVectorCW(const OdGeVector3d& v) {
  OdGeVector3d turned = v;
  return turned.rotateBy(-M_PI / 2.0, OdGeVector3d::kZAxis);
}

namespace {

// An arc counts only when all three of its points are in the list.
bool ArcStartsAt(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts, long index) {
  // With five points, index 2 is the last that can start an arc, since it uses points 2, 3 and 4.
  return index >= 0 && index + 2 < static_cast<long>(points.size()) &&
         arcStarts.contains(static_cast<int32_t>(index));
}

OdGePoint3d ArcCentre(const OdGePoint3dArray& points, long first) {
  return OdGeCircArc3d(points[first], points[first + 1], points[first + 2]).center();
}

// The unit tangent at `end` of the arc through first, first + 1, first + 2, pointing away from the arc.
OdGeVector3d ArcEndTangent(const OdGePoint3dArray& points, long first, const OdGePoint3d& end) {
  OdGeCircArc3d arc(points[first], points[first + 1], points[first + 2]);
  OdGeVector3d radius = end - arc.center();
  OdGeVector3d tangent;
  PerpendicularVector(tangent, radius);
  SafeUnitVector(tangent, tangent);
  OdGeInterval interval;
  arc.getInterval(interval);
  // The perpendicular to the radius may point either way, so the arc's middle decides the sign.
  // For an arc from (1,0) over (0,1) to (-1,0), the middle lies towards (0,1) from the start, and
  // the tangent there becomes (0,-1).
  OdGeVector3d middle = arc.evalPoint((interval.lowerBound() + interval.upperBound()) / 2.0) - arc.center();
  if (tangent.isCodirectionalTo(ProjectVectorOnto(middle, tangent), GetDefaultTol())) tangent = -tangent;
  return tangent;
}

}  // namespace

OdGeVector3d BarStartDirection(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts) {
  const size_t n = points.size();
  if (n < 2) return OdGeVector3d();
  if (arcStarts.contains(0)) {
    if (n < 3) return OdGeVector3d();
    return ArcEndTangent(points, 0, points[0]);
  }
  // A straight end gives the full difference, not a unit vector; the arc branch gives a unit
  // tangent. Callers needing a length of one must normalise.
  return points[0] - points[1];
}

OdGeVector3d BarEndDirection(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts) {
  const long n = static_cast<long>(points.size());
  if (n < 2) return OdGeVector3d();
  // The last arc starts three points before the end of the list: with five points that is index 2.
  if (n > 2 && arcStarts.contains(static_cast<int32_t>(n - 3))) return ArcEndTangent(points, n - 3, points[n - 1]);
  return points[n - 1] - points[n - 2];
}

void BuildVertexBendValues(double value, OdArray<double>& values, const OdGePoint3dArray& points,
                           const OdArray<int32_t>& arcStarts) {
  const long n = static_cast<long>(points.size());
  const OdGeTol tol = GetDefaultTol();
  for (long i = 0; i < n; ++i) {
    double b = value;
    // The bar's ends and the middle point of an arc are no corners, so they get no bend. Handling
    // the ends first also keeps the i - 1 and i + 1 accesses below within the list.
    if (i == 0 || i == n - 1 || ArcStartsAt(points, arcStarts, i - 1)) {
      b = 0.0;
    } else if (ArcStartsAt(points, arcStarts, i)) {
      const OdGeVector3d toNext = ArcCentre(points, i) - points[i];
      // Where two arcs meet, parallel radii mean a common tangent and no bend. Where a segment
      // runs into an arc, the same holds if it is perpendicular to the radius.
      if (ArcStartsAt(points, arcStarts, i - 2)) {
        if (toNext.isParallelTo(ArcCentre(points, i - 2) - points[i], tol)) b = 0.0;
      } else if ((points[i - 1] - points[i]).isPerpendicularTo(points[i] - ArcCentre(points, i), tol)) {
        b = 0.0;
      }
    } else if (ArcStartsAt(points, arcStarts, i - 2)) {
      if ((points[i + 1] - points[i]).isPerpendicularTo(points[i] - ArcCentre(points, i - 2), tol)) b = 0.0;
    }
    // An existing entry is kept unless this point needs zero: 5 stays 5 even when value is 8, but
    // becomes 0 at a smooth joint.
    if (static_cast<long>(values.size()) <= i)
      values.append(b);
    else if (b == 0.0)
      values[i] = 0.0;
  }
}

void TrimShortEndSegments(OdGePoint3dArray& points, OdArray<double>& values, OdGeVector3dArray& vectors,
                          OdArray<int32_t>& indices, double diameter) {
  // Two points are the least a bar can have, so such a list is left untouched.
  if (points.size() < 3) return;
  // A thousandth of the stored diameter is what counts as no segment at all; the points are in drawing
  // units, so the limit is taken there too.
  double limit = diameter / 1000.0;
  UnitsAndInputs().rozmerProNacteni(&limit, nullptr, -1, 0);
  if (points[0].distanceTo(points[1]) <= limit) {
    points.removeFirst();
    if (!values.isEmpty()) values.removeFirst();
    if (!vectors.isEmpty()) vectors.removeFirst();
    OdArray<int32_t> shifted;
    // An arc that began at the dropped point has lost its start.
    for (int32_t index : indices)
      if (index - 1 >= 0) shifted.append(index - 1);
    indices = shifted;
  }
  // The count is read again because the start may just have lost a point; a list of three trimmed
  // there keeps its last two.
  const size_t n = points.size();
  if (n > 2 && points[n - 1].distanceTo(points[n - 2]) <= limit) {
    points.removeLast();
    if (!values.isEmpty()) values.removeLast();
    if (!vectors.isEmpty()) vectors.removeLast();
  }
}

double SignedAngleTo(const OdGeVector3d& from, const OdGeVector3d& to, const OdGeVector3d& reference) {
  const double a = from.angleTo(to, reference);
  // Only angles beyond three quarters of a turn become negative: 350 degrees gives -10, while 200
  // degrees stays because its dot product is negative.
  if (a > M_PI && from.dotProduct(to) > 0.0) return a - 2.0 * M_PI;
  return a;
}

// Returns the zero-based position of a whole word in a list separated by spaces, with case
// respected. In "R8 R10 R12" the word "R10" gives 1.
int32_t FindWordIndex(const char16_t* list, const char16_t* word) {
  if (!list || !word) return -1;
  int32_t count = 0;
  const char16_t* p = list;
  for (;;) {
    while (*p == u' ') ++p;
    if (!*p || !*word) return -1;
    const char16_t* w = word;
    const char16_t* q = p;
    while (*w && *q == *w) ++q, ++w;
    // The match must end at a space or the list's end, so "R1" does not match "R10".
    if (!*w && (*q == u' ' || !*q)) return count;
    while (*p && *p != u' ') ++p;
    ++count;
  }
}

TZBar::TzRoundTypes RoundTypeFromDialog(int32_t choice) { return choice; }

TZBar::TzRoundAnchorTypes RoundAnchorTypeFromDialog(bool first, bool second) {
  // The first flag wins over the second when both are set.
  if (first) return 0;
  return second ? 3 : 1;
}
