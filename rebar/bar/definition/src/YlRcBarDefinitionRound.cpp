// Rounding: segment lengths to their steps, the solved polyline moved to the rounded lengths, the total
// length's surplus shared by the anchors, and the final shift back onto the concrete faces.
#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <vector>

#include "ArcGeometry.h"
#include "DefinitionInternal.h"
#include "Ge/GeLine3d.h"
#include "YlRcBarDefinition.h"

using namespace bardef;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfDegree = 0.008726646259971648;

// A step of 0 or less (or not a number) rounds nothing: the length stays as measured.
bool usableStep(double t) { return t > 0.0 && std::isfinite(t); }

double roundByType(double length, double t, TZBar::TzRoundTypes type) {
  if (!usableStep(t)) return length;
  const double ratio = length / t;
  if (type == -1) return hasFraction(ratio) ? t * roundHalfAway(ratio) : length;
  if (type == 1) return hasFraction(ratio) ? t * ceilNineDigits(ratio) : length;
  return t * std::floor(ratio + 0.5);
}

double clampCorrection(double k, double d) { return std::fabs(k) > 2.0 * d ? 0.0 : k; }

OdGeVector3d unit(const OdGeVector3d& v) { return v.length() > 0.0 ? v.normal() : v; }

bool isZero(const OdGeVector3d& v) { return v.isZeroLength(); }

// Where the lines a1-a2 and b1-b2 meet in the XY plane.
bool intersectXY(const OdGePoint3d& a1, const OdGePoint3d& a2, const OdGePoint3d& b1, const OdGePoint3d& b2,
                 double& x, double& y) {
  const double dax = a2.x - a1.x, day = a2.y - a1.y, dbx = b2.x - b1.x, dby = b2.y - b1.y;
  const double den = dax * dby - day * dbx;
  if (std::fabs(den) < 1e-12) return false;
  const double t = ((b1.x - a1.x) * dby - (b1.y - a1.y) * dbx) / den;
  x = a1.x + t * dax;
  y = a1.y + t * day;
  return true;
}

// For each segment the first later one whose length lies within 1e-7 of its own (-1 for none). The
// lengths are sorted once; walking from the last segment down, a tree over the sorted places gives the
// smallest later index among the lengths near each one. A length that is not a number matches nothing.
std::vector<int> nextAlikeSegments(const OdArray<double>& lengths) {
  const int m = static_cast<int>(lengths.size());
  std::vector<int> next(m, -1), order;
  order.reserve(m);
  for (int i = 0; i < m; ++i)
    if (!std::isnan(lengths[i])) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[a] < lengths[b]; });
  const int sorted = static_cast<int>(order.size());
  std::vector<int> place(m, -1);
  for (int r = 0; r < sorted; ++r) place[order[r]] = r;
  int size = 1;
  while (size < sorted) size *= 2;
  std::vector<int> tree(2 * size, INT_MAX);
  auto smallest = [&](int lo, int hi) {  // over the sorted places [lo, hi)
    int best = INT_MAX;
    for (lo += size, hi += size; lo < hi; lo /= 2, hi /= 2) {
      if (lo & 1) best = std::min(best, tree[lo++]);
      if (hi & 1) best = std::min(best, tree[--hi]);
    }
    return best;
  };
  for (int i = m - 1; i >= 0; --i) {
    if (place[i] < 0) continue;
    const double u = lengths[i];
    // |u - v| < 1e-7 as two bounds on the difference, which falls as v grows.
    const auto lo = std::partition_point(order.begin(), order.end(), [&](int k) { return !(u - lengths[k] < 1e-7); });
    const auto hi = std::partition_point(lo, order.end(), [&](int k) { return u - lengths[k] > -1e-7; });
    const int found = smallest(static_cast<int>(lo - order.begin()), static_cast<int>(hi - order.begin()));
    if (found != INT_MAX) next[i] = found;
    for (int t = place[i] + size; t >= 1; t /= 2) tree[t] = std::min(tree[t], i);
  }
  return next;
}

}  // namespace

Orva::ErrorStatus YlRcBarDefinition::roundBar(bool skipAnchors) {
  const int n = vertices ? vertices->length() : 0;
  if (n < 2) return 35;
  auto V = [&](int i) { return vertices->getAt(i); };
  // A segment that rounding lifts along Z lifts every vertex after it. The lifts wait in `liftAt` and
  // reach a vertex when the walk first looks at it (`liftCarry` holds those that apply from `reached`
  // on), so a lift costs no walk over the rest of the bar.
  std::vector<OdGeVector3d> liftAt;
  OdGeVector3d liftCarry;
  int reached = 0;
  auto reach = [&](int k) {
    for (; reached <= k && reached < n; ++reached) {
      liftCarry += liftAt[reached];
      vertices->getAt(reached)->axisPoint += liftCarry;
    }
  };
  auto P = [&](int i) -> OdGePoint3d& {
    if (!liftAt.empty() && i >= reached) reach(i);
    return vertices->getAt(i)->axisPoint;
  };
  auto liftFrom = [&](int from, const OdGeVector3d& r) {
    if (liftAt.empty()) liftAt.assign(n, OdGeVector3d());
    if (from >= reached) {
      liftAt[from] += r;
      return;
    }
    for (int k = from; k < reached; ++k) vertices->getAt(k)->axisPoint += r;
    liftCarry += r;
  };
  auto Q = [&](int i) -> const OdGePoint3d& { return vertices->getAt(i)->point; };
  const double d = barDiameter;
  const double s1 = rounding[1], s2 = rounding[2];
  // A step that rounds nothing leaves the length as measured, without the millimetre pre-rounding too.
  const bool mmPre = usableStep(s1) && std::fabs(s1 * 1000.0 - 1.0) > 1e-4;
  const OdGeTol diamTol(d, d);
  const bool closed = closeStatus >= 0;

  // The kit's arrays grow by a few elements at a time: room for every segment up front keeps the appends
  // from copying the list again and again.
  segLengths.clear();
  segLengths.reserve(n);
  for (int i = 0; i < n; ++i) P(i) = Q(i);

  // Unrounded lengths, one per measurable segment. The walk keeps the vertex where segment s starts, so
  // each length is measured without counting the segments from the start again.
  {
    int c = 0;
    for (int i = 0; i <= n - 2; ++i) {
      if (i > 0 && V(i - 1)->arcStart) continue;
      const double l = measureSegmentAt(c);
      if (c < n) c += V(c)->arcStart ? 2 : 1;
      if (l > 0.0 || std::fabs(l) < 1e-6) segLengths.append(l);
    }
  }
  const OdArray<double> unrounded = segLengths;
  OdArray<double> roundedList;
  roundedList.reserve(n);

  if (n == 2 || (n == 3 && V(0)->arcStart)) {
    double c = P(0).distanceTo(P(1));
    double a = 0.0;
    if (n == 3) {
      const OdGeCircArc3d arc(P(0), P(1), P(2));
      a = (arc.endAng() - arc.startAng()) * arc.radius();
      if (mmPre) a = std::floor(a * 1000.0 + 1.0) / 1000.0;
      if (usableStep(s1) && hasFraction(a / s1)) a = std::floor(a / s1) * s1;
    }
    const OdGeVector3d dir = P(1) - P(0);
    const bool roundUp = typeShape == 23 && n == 2 && coverVectorStart.isParallelTo(dir) &&
                         coverVectorEnd.isParallelTo(dir) && anchors[0].type != 0 && anchors[1].type != 0 &&
                         !coverVectorStart.isCodirectionalTo(dir) && !coverVectorEnd.isCodirectionalTo(-dir);
    if (roundUp) {
      if (mmPre) c = std::ceil(c * 1000.0 + 1.0) / 1000.0;
      if (usableStep(s1) && hasFraction(c / s1)) c = std::ceil(c / s1) * s1;
    } else {
      if (mmPre) c = std::floor(c * 1000.0 + 1.0) / 1000.0;
      if (usableStep(s1) && hasFraction(c / s1)) c = std::floor(c / s1) * s1;
    }
    roundedList.append(n == 3 ? a : c);
    P(1) = P(0) + unit(dir) * c;
  } else {
    const int start = V(0)->arcStart ? 2 : 1;
    int s = 0;
    double k0 = 0.0, sigma = 0.0, sigma0 = 0.0, g0 = 0.0;
    for (int j = start; j <= n - 1; ++j) {
      if (closed && j == n - 2 && j > 1 && V(j - 2)->arcStart) {
        P(n - 1);
        setLengthArr();
        roundedList = segLengths;
        break;
      }
      const bool segArc = j > 1 && V(j - 2)->arcStart;
      OdGeVector3d vIn;
      double t = s1;
      if (segArc) {
        ArcOutwardTangent(OdGeCircArc3d(P(j - 2), P(j - 1), P(j)), P(j), vIn);
        t = s2;
      } else {
        vIn = P(j) - P(j - 1);
      }
      double L = s < static_cast<int>(unrounded.size()) ? unrounded[s] : 0.0;
      OdGeVector3d C = V(j)->coverVector;
      if (closed && j == n - 1 && isZero(C)) C = V(0)->coverVector;
      if (j == n - 1 && isZero(C)) C = coverVectorEnd;

      if (!isZero(C)) {
        const double alpha = vIn.angleTo(C);
        double k1 = 0.0;
        const bool inner = j < n - 1 || closed;
        if (inner) {
          const int next = j < n - 1 ? j + 1 : 1;
          OdGeVector3d vOut;
          bool shortSeg = false;
          if (V(j)->arcStart && j + 2 < n) {
            ArcOutwardTangent(OdGeCircArc3d(P(j), P(j + 1), P(j + 2)), P(j), vOut);
            vOut = -vOut;
          } else {
            vOut = P(next) - P(j);
            if (vOut.length() < 2.0 * d && next + 1 < n) vOut = P(next + 1) - P(j);
            shortSeg = vOut.length() < 2.0 * d || vIn.isParallelTo(vOut, diamTol);
          }
          if (!barToAxe) {
            const double g = vIn.angleTo(vOut);
            bool closing = false, closingShort = false;
            if (sigma0 != 0.0) {
              sigma = sigma0;
              const bool gNear = std::fabs(g - kPi / 2) < 1e-6, g0Near = std::fabs(g0 - kPi / 2) < 1e-6;
              if (!gNear && !g0Near && ((g > kPi / 2) != (g0 > kPi / 2))) sigma = -sigma0;
            } else {
              g0 = g;
              const double h = V(j - start)->coverVector.dotProduct(vOut);
              sigma0 = sigma = std::fabs(h) < 1e-6 ? 0.0 : (h < 0.0 ? 1.0 : -1.0);
              if (closed && j == start) {
                const OdGeVector3d u = P(j) - P(j - 1);
                OdGeVector3d m = P(j - 1) - P(n - 2);
                if (m.length() < 2.0 * d && n >= 3) m = P(j - 1) - P(n - 3);
                closingShort = m.length() < 2.0 * d || m.isParallelTo(u, diamTol);
                k0 = closingShort ? 0.0 : std::tan(m.angleTo(u) / 2.0) * d / 2.0 * sigma;
                closing = true;
              }
            }
            if (vIn.isParallelTo(vOut, diamTol))
              shortSeg = true;
            else if (closing)
              shortSeg = closingShort;
            k1 = shortSeg ? 0.0 : std::tan(vIn.angleTo(vOut) / 2.0) * d / 2.0 * sigma;
            k1 = clampCorrection(k1, d);
            k0 = clampCorrection(k0, d);
            L += k1 + k0;
          }
        } else {
          k0 = clampCorrection(k0, d);
          L += k0;
        }
        if (mmPre && usableStep(t)) L = std::floor(L * 1000.0 + 0.9) / 1000.0;
        if (usableStep(t) && hasFraction(L / t))
          L = alpha - kHalfDegree > kPi / 2 ? std::ceil(L / t) * t : t * roundHalfAway(L / t);
        roundedList.append(L);
        if (!barToAxe) {
          if (inner) {
            k1 = clampCorrection(k1, d);
            k0 = clampCorrection(k0, d);
            L = L - k1 - k0;
            k0 = k1;
          } else {
            k0 = clampCorrection(k0, d);
            L -= k0;
          }
        }
      } else {
        const double L0 = L;
        double e = 0.0;
        if (!barToAxe && start == 1) {
          auto endAllowance = [&](bool anchored, double cover, bool arcNext) {
            double a = 0.0;
            if (anchored) {
              if (cover < 1e-10) a = d;
              if (arcNext) a -= d / 2.0;
            } else {
              if (cover < 1e-10) a = d / 2.0;
              if (arcNext) a = 0.0;
            }
            return a;
          };
          const bool arcBefore = j > 2 && V(j - 3)->arcStart;
          if (j == start)
            e = endAllowance(anchors[0].type != 0, coverStart, V(j)->arcStart);
          else if (j == n - 1)
            e = endAllowance(anchors[1].type != 0, coverEnd, arcBefore);
          else
            e = (V(j)->arcStart && arcBefore) ? 0.0 : ((V(j)->arcStart || arcBefore) ? d / 2.0 : d);
          if (!segArc) L += e;
        }
        roundedList.append(roundByType(L, t, roundType));
        L = L0 - k0;
      }

      // Move the polyline: the segment takes its length, what follows moves with it.
      const OdGePoint3d before = P(j);
      if (!segArc) {
        P(j) = P(j - 1) + unit(P(j) - P(j - 1)) * L;
      } else if (!V(j)->arcStart) {
        const OdGeCircArc3d arc(P(j - 2), P(j - 1), P(j));
        P(j - 1) = arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0);
      }
      const OdGeVector3d r = P(j) - before;
      int w = j;
      while (w + 1 < n && (V(w)->arcStart || (w < n - 4 && V(w + 1)->arcStart))) {
        if (V(w)->arcStart) {
          if (w + 1 < n) P(w + 1) += r;
          if (w + 2 < n) P(w + 2) += r;
          ++w;
        } else {
          P(w + 1) += r;
        }
        ++w;
      }
      if (w < n - 1) {
        P(w + 1) += r;
        if (r.z > 1e-10)
          if (w + 2 < n) liftFrom(w + 2, r);
      }
      if (w < n - 2 && P(w).distanceTo(P(w + 1)) > 1e-6 && Q(w + 2).distanceTo(Q(w + 1)) > 1e-6) {
        double x = 0.0, y = 0.0;
        if (intersectXY(P(w), P(w + 1), Q(w + 2), Q(w + 1), x, y)) {
          P(w + 1).x = x;
          P(w + 1).y = y;
        }
      }
      if (V(j)->arcStart) ++j;
      ++s;
    }
  }

  P(n - 1);  // every lift still waiting reaches its vertices

  // Segments measured alike stay alike: each passes its rounded length on to the first later one alike.
  if (roundedList.size() == unrounded.size()) {
    const std::vector<int> next = nextAlikeSegments(unrounded);
    for (unsigned i = 0; i < next.size(); ++i)
      if (next[i] >= 0) roundedList[next[i]] = roundedList[i];
  }
  segLengths = roundedList;

  if (!skipAnchors) solveBarAnchors();

  if (closed && !P(0).isEqualTo(P(n - 1)) && !isClosedBarWrapped()) {
    OdGePoint3d meet;
    if (OdGeLine3d(P(n - 2), P(n - 1)).intersectWith(OdGeLine3d(P(0), P(1)), meet)) P(0) = P(n - 1) = meet;
  }

  int count = 0, last = -1;
  OdGeVector3d D;
  for (int i = 0; i < n; ++i) {
    bool flagBefore = false, flagAfter = false;
    const bool startFace = i == 0 && !isZero(coverVectorStart);
    if (startFace) {
      flagBefore = true;
      ++count;
    } else if (i > 0 && V(i - 1)->cover > 1e-10) {
      flagBefore = true;
    }
    if (i == n - 1 && !startFace && !isZero(coverVectorEnd)) {
      flagAfter = true;
      ++count;
    } else if (i < n - 1 && V(i)->cover > 1e-10) {
      flagAfter = true;
      ++count;
    }
    if (flagBefore || flagAfter) last = i;
    const OdGeVector3d moved = P(i) - Q(i);
    if (moved.length() > D.length()) D = moved;
  }
  if (closed && n == 5)
    roundingShift = -D / 2.0;
  else if (count >= 1 && count <= 2 && last >= 0)
    roundingShift = Q(last) - P(last);
  else
    roundingShift = OdGeVector3d::kIdentity;
  if (!isZero(roundingShift))
    for (int i = 0; i < n; ++i) P(i) += roundingShift;
  return 0;
}

void YlRcBarDefinition::solveBarAnchors() {
  const double d = barDiameter;
  const double s1 = rounding[1];
  const bool present[2] = {anchors[0].type >= 1, anchors[1].type >= 1};
  double bend[2] = {0.0, 0.0};
  double T = getLength(true, false, false, 0);
  for (int k = 0; k < 2; ++k) {
    if (!present[k]) continue;
    YlRcBarAnchor& a = anchors[k];
    a.pairLengths(d);
    bend[k] = a.bendDiameter * d / 2.0 * (kPi - a.bendAngle - 1.0);
    const double x = a.straightLength + bend[k];
    a.length = (usableStep(s1) && hasFraction(x / s1)) ? std::ceil(x / s1) * s1 : x;
    a.straightLength = a.length - bend[k];
    T += a.length;
  }
  const double T0 = T;
  if (usableStep(rounding[0]) && hasFraction(T / rounding[0])) T = std::ceil(T / rounding[0]) * rounding[0];
  if (std::fabs(extraLengthRounding) > 1e-6 && usableStep(extraLengthRounding))
    T = std::ceil(T / extraLengthRounding) * extraLengthRounding;
  const double delta = T - T0;
  if (!(delta > 1e-10)) return;
  auto grow = [&](int k, double by) {
    anchors[k].length += by;
    anchors[k].straightLength = anchors[k].length - bend[k];
  };
  if (present[0] && present[1]) {
    if (roundAnchorType & 1) {
      const double h = usableStep(s1) ? std::ceil(delta / 2.0 / s1) * s1 : delta / 2.0;
      if (roundAnchorType & 2) {
        grow(0, h);
        grow(1, delta - h);
      } else {
        grow(0, delta - h);
        grow(1, h);
      }
    } else {
      grow(0, delta / 2.0);
      grow(1, delta / 2.0);
    }
  } else if (present[0]) {
    grow(0, delta);
  } else if (present[1]) {
    grow(1, delta);
  }
  // Without anchors nothing takes the surplus: a missing anchor keeps its filed values, so solving the
  // same bar again changes nothing.
}

// ---- the kept rounding

namespace {

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same(const OdGePoint3d& a, const OdGePoint3d& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
bool same(const OdGeVector3d& a, const OdGeVector3d& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }

}  // namespace

// What roundBar(true) reads (the entered vertices, the steps, the covers, the ends' kinds and the kit's
// tolerance) and what it writes (the solved points, the segment lengths, the shift), as the last rounding
// left them, with the stamp of the definition then. Everything is compared bit for bit: the public members
// can change without a write open, and a change the stamp misses must still round afresh.
struct YlRcBarDefinition::KeptRounding {
  struct Vertex {
    OdGePoint3d point, axisPoint;
    OdGeVector3d coverVector;
    double cover = 0.0;
    bool arcStart = false;
  };
  OdDbObjectId id;
  uint64_t revision = 0;
  double pointTol = 0.0, vectorTol = 0.0;
  double diameter = 0.0, steps[2] = {0.0, 0.0}, coverStart = 0.0, coverEnd = 0.0;
  OdGeVector3d coverVectorStart, coverVectorEnd, roundingShift;
  int32_t closeStatus = 0, typeShape = 0, roundType = 0, anchorTypes[2] = {0, 0};
  bool barToAxe = false;
  std::vector<Vertex> vertices;
  OdArray<double> segLengths;

  void take(const YlRcBarDefinition& d) {
    id = d.objectId();
    revision = d.revision();
    pointTol = OdGeContext::gTol.equalPoint();
    vectorTol = OdGeContext::gTol.equalVector();
    diameter = d.barDiameter;
    steps[0] = d.rounding[1];
    steps[1] = d.rounding[2];
    coverStart = d.coverStart;
    coverEnd = d.coverEnd;
    coverVectorStart = d.coverVectorStart;
    coverVectorEnd = d.coverVectorEnd;
    roundingShift = d.roundingShift;
    closeStatus = d.closeStatus;
    typeShape = d.typeShape;
    roundType = d.roundType;
    anchorTypes[0] = d.anchors[0].type;
    anchorTypes[1] = d.anchors[1].type;
    barToAxe = d.barToAxe;
    const int n = d.vertices->length();
    vertices.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const YlRcBarVertex* v = d.vertices->getAt(i);
      vertices[static_cast<size_t>(i)] = {v->point, v->axisPoint, v->coverVector, v->cover, v->arcStart};
    }
    segLengths = d.segLengths;
  }

  bool stands(const YlRcBarDefinition& d) const {
    if (id != d.objectId() || revision != d.revision() || !same(pointTol, OdGeContext::gTol.equalPoint()) ||
        !same(vectorTol, OdGeContext::gTol.equalVector()))
      return false;
    if (!(same(diameter, d.barDiameter) && same(steps[0], d.rounding[1]) && same(steps[1], d.rounding[2]) &&
          same(coverStart, d.coverStart) && same(coverEnd, d.coverEnd) &&
          same(coverVectorStart, d.coverVectorStart) && same(coverVectorEnd, d.coverVectorEnd) &&
          same(roundingShift, d.roundingShift) && closeStatus == d.closeStatus && typeShape == d.typeShape &&
          roundType == d.roundType && anchorTypes[0] == d.anchors[0].type && anchorTypes[1] == d.anchors[1].type &&
          barToAxe == d.barToAxe))
      return false;
    if (static_cast<int>(vertices.size()) != d.vertices->length() || segLengths.size() != d.segLengths.size())
      return false;
    for (unsigned i = 0; i < segLengths.size(); ++i)
      if (!same(segLengths[i], d.segLengths[i])) return false;
    for (int i = 0; i < d.vertices->length(); ++i) {
      const YlRcBarVertex* v = d.vertices->getAt(i);
      const Vertex& k = vertices[static_cast<size_t>(i)];
      if (!(same(k.point, v->point) && same(k.axisPoint, v->axisPoint) && same(k.coverVector, v->coverVector) &&
            same(k.cover, v->cover) && k.arcStart == v->arcStart))
        return false;
    }
    return true;
  }
};

void YlRcBarDefinition::KeptRoundingDrop::operator()(KeptRounding* kept) const { delete kept; }

void YlRcBarDefinition::roundUnlessKept() {
  // Only the plain definition's rounding is known to read nothing more; a definition outside a drawing or
  // open for write has no stamp to go by.
  const bool keepable =
      isA() == desc() && !objectId().isNull() && !isWriteEnabled() && vertices && vertices->length() >= 2;
  if (!keepable) {
    m_keptRounding.reset();
    solveBar(false, true);
    return;
  }
  if (m_keptRounding && m_keptRounding->stands(*this)) return;
  solveBar(false, true);
  if (!m_keptRounding) m_keptRounding.reset(new KeptRounding);
  m_keptRounding->take(*this);
}
