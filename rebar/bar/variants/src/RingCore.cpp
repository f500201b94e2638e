/*
 * Computes the geometry of ring and spiral bars and keeps their grips, limits and pitch and height
 * lists. solveCircle and solveHelix rebuild the vertices of the definition passed in, and
 * solveSurfPoints then wraps section points around these axis points, so it has to run again after
 * either of them. Pitches and heights are parallel arrays: entry i of both describes one stretch
 * of the helix. Functions that return a status give 0 on success and a number of their own for
 * each kind of failure.
 */
#include "RingCore.h"

#include <algorithm>
#include <vector>

#include "FilerBounds.h"
#include "OdError.h"

namespace ringcore {

// An anchor of type 0 or below adds nothing, whatever lengths it holds.
double anchorsLength(const YlRcBarDefinition& d, bool rounded) {
  double length = 0.0;
  for (const YlRcBarAnchor& a : d.anchors)
    if (a.type > 0) length += rounded ? a.length : a.straightLength;
  return length;
}

// The definition gets a new array, so a pointer or reference to the old one is dead after this
// call. The solvers call it before their checks, which means that a refused input leaves no
// vertices behind.
void clearVertices(YlRcBarDefinition& d) {
  delete d.vertices;
  d.vertices = new YlRcBarVertexArray;
}

void appendVertex(YlRcBarDefinition& d, const OdGePoint3d& p) {
  auto* v = new YlRcBarVertex(p, OdGeVector3d(), 0.0);
  v->axisPoint = p;
  d.vertices->append(v);
}

Orva::ErrorStatus solveCircle(YlRcBarDefinition& d, double radius, double angle) {
  clearVertices(d);
  // Tested before the loop, as an infinite angle would never end it and a huge one would fill the
  // memory.
  if (!std::isfinite(angle) || angle / kStep > kMaxVertices) return 371;
  double a = 0.0;
  bool last = false;
  for (;;) {
    // The first step past the angle is pulled back onto it and becomes the last vertex: an angle
    // of 2.5 steps gives vertices at 0, 1, 2 and 2.5 steps.
    if (!last && a > angle + 1e-10) {
      a = angle;
      last = true;
    }
    appendVertex(d, OdGePoint3d(radius * std::cos(a), radius * std::sin(a), 0.0));
    if (last) break;
    a += kStep;
  }
  YlRcBarVertexArray& v = *d.vertices;
  // When the angle is a whole number of steps, the end is laid twice: at 3 steps the loop appends
  // the vertex, steps to 4 and is pulled back to 3. The duplicate has to go, since solveSurfPoints
  // fails on a segment without length.
  if (v.length() >= 2 && v.getAt(v.length() - 1)->point.isEqualTo(v.getAt(v.length() - 2)->point)) v.removeLast();
  return 0;
}

namespace {
// Surplus entries of the longer array have no partner and are ignored.
int commonLength(const OdArray<double>& a, const OdArray<double>& b) {
  return static_cast<int>(std::min(a.size(), b.size()));
}
}  // namespace

// Lays one stretch per pair: pitch 0.1 with height 0.25 makes 2.5 turns. theta and z carry over,
// so each stretch starts where the one before it ended. A pair whose product is below 1e-10 is
// skipped, here and in the count of turns.
Orva::ErrorStatus solveHelix(YlRcBarDefinition& d, double radius, const OdArray<double>& pitches,
                             const OdArray<double>& dists) {
  clearVertices(d);
  const int n = commonLength(pitches, dists);
  // Turns to lay, before anything is laid: a value that is not finite or too many turns fail.
  double turns = 0.0;
  for (int i = 0; i < n; ++i) {
    const double p = pitches[i], h = dists[i];
    if (!std::isfinite(p) || !std::isfinite(h)) return 371;
    if (p * h >= 1e-10) turns += h / p;
  }
  // Reckons 36 vertices to a turn, so 1000 turns count as 36000.
  if (turns * 36.0 > kMaxVertices) return 371;
  double theta = 0.0, z = 0.0;
  bool first = true;
  OdGePoint3d lastPoint;
  for (int i = 0; i < n; ++i) {
    const double p = pitches[i], h = dists[i];
    if (p * h < 1e-10) continue;
    double phi = 0.0;
    bool end = false;
    for (;;) {
      // f is the angle within the current stretch; theta and z are captured by reference and
      // supply the stretch's start.
      auto at = [&](double f) {
        return OdGePoint3d(radius * std::cos(theta + f), radius * std::sin(theta + f), z + f / (2.0 * kPi) * p);
      };
      OdGePoint3d q = at(phi);
      if (!end && phi / (2.0 * kPi) * p > h) {
        end = true;
        // The stretch must end exactly at its height, so the angle is worked back from it: height
        // 0.25 at pitch 0.1 gives 5 pi.
        phi = h * 2.0 * kPi / p;
        q = at(phi);
      }
      // Drops coinciding points: a stretch begins on the last point of the one before, and its end
      // can fall on a full step.
      if (first || q.distanceTo(lastPoint) > 1e-10) {
        appendVertex(d, q);
        lastPoint = q;
        first = false;
      }
      if (end) break;
      phi += kStep;
    }
    // The loop breaks before adding another step, so phi is the exact angle of the stretch here.
    theta += phi;
    z += h;
  }
  return 0;
}

double helixLength(double diameter, const OdArray<double>& pitches, const OdArray<double>& dists) {
  if (pitches.isEmpty() || dists.isEmpty() || pitches.size() != dists.size()) return 0.0;
  double length = 0.0;
  for (unsigned i = 0; i < pitches.size(); ++i) {
    const double p = pitches[i], h = dists[i];
    if (p > 1e-10 && h / p > 0.0)
      length += h / p * 2.0 * kPi * std::sqrt(diameter * diameter / 4.0 + (p / (2.0 * kPi)) * (p / (2.0 * kPi)));
  }
  return length;
}

// ---- tube sections

namespace {

// A zero vector comes back unchanged instead of being divided by zero.
OdGeVector3d unit(const OdGeVector3d& v) {
  const double l = v.length();
  return l > 0.0 ? v / l : v;
}

// v turned by the angle about the unit axis k.
OdGeVector3d turned(const OdGeVector3d& v, const OdGeVector3d& k, double angle) {
  // Rodrigues' rotation formula, which holds only for a k of unit length. X turned a quarter about
  // Z leaves just the cross product, Y.
  const double c = std::cos(angle), s = std::sin(angle);
  return v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1.0 - c));
}

// The section points of the previous vertex carried along the direction into the plane.
void carry(const OdGePoint3dArray& from, const OdGeVector3d& direction, const OdGePoint3d& origin,
           const OdGeVector3d& normal, OdGePoint3dArray& to) {
  // Must not be zero: a direction lying in the plane never meets it. The signs of direction and
  // normal do not matter, since they cancel in the quotient below.
  const double along = direction.dotProduct(normal);
  for (const OdGePoint3d& q : from) to.append(q + direction * ((origin - q).dotProduct(normal) / along));
}

constexpr double kZeroSegment = 1e-12;

}  // namespace

// Gives each vertex a ring of count points around the bar. Only the first ring is built as a
// circle; every later one is the previous ring slid along the segment, so point j of all rings
// lies on one line along the bar. After a 357 the vertices not yet reached have empty rings.
Orva::ErrorStatus solveSurfPoints(YlRcBarDefinition& d) {
  YlRcBarVertexArray& v = *d.vertices;
  const int n = v.length();
  const int count = d.getNrIsolines();
  const double radius = d.getBarDiameter() / 2.0;
  for (int i = 0; i < n; ++i) {
    YlRcBarVertex* x = v.getAt(i);
    // All old rings are replaced before any check, so a failure cannot leave points of an earlier
    // shape behind.
    delete x->sectionPoints;
    x->sectionPoints = new OdGePoint3dArray;
    x->sectionPoints->setGrowLength(8);
    x->sectionPoints->reserve(count);
  }
  if (n == 0) return 0;
  if (n == 1) {
    // One vertex has no direction, so Z stands in as the axis and the ring stays empty.
    v.getAt(0)->tangentAxis = OdGeVector3d::kZAxis;
    return 0;
  }
  auto P = [&](int i) { return v.getAt(i)->axisPoint; };
  // The first section: a circle square to the first segment, its first point level and at a right angle
  // to the segment in plan.
  {
    YlRcBarVertex* x = v.getAt(0);
    const OdGeVector3d u = P(1) - P(0);
    x->sectionAxis = OdGeVector3d();
    x->thirdAxis = OdGeVector3d();
    if (u.length() <= kZeroSegment) return 357;
    const double inPlan = (u.x == 0.0 && u.y == 0.0) ? 0.0 : std::atan2(u.y, u.x);
    // A quarter turn from the plan direction makes r square to the segment whatever its slope: a
    // segment along X gets its first point towards +Y. A vertical segment counts as direction 0
    // and gets the same point.
    const double phi = inPlan + 1.5707963267948966;
    const OdGeVector3d r(radius * std::cos(phi), radius * std::sin(phi), 0.0);
    const OdGeVector3d k = unit(u);
    for (int j = 0; j < count; ++j) x->sectionPoints->append(P(0) + turned(r, k, j * 2.0 * kPi / count));
    x->tangentAxis = k;
  }
  for (int i = 1; i < n; ++i) {
    YlRcBarVertex* x = v.getAt(i);
    const OdGeVector3d back = P(i - 1) - P(i);
    x->sectionAxis = OdGeVector3d();
    x->thirdAxis = OdGeVector3d();
    if (back.length() <= kZeroSegment) return 357;
    OdGeVector3d normal;
    // The last vertex has no segment ahead, so its section is cut square to the bar.
    if (i == n - 1) {
      normal = unit(-back);
    } else {
      const OdGeVector3d ahead = P(i + 1) - P(i);
      if (ahead.length() <= kZeroSegment) return 357;
      const OdGeVector3d a = unit(back), b = unit(ahead);
      const OdGeVector3d c = a + b;
      if (c.length() < 1e-5) {
        x->thirdAxis = a;
        x->tangentAxis = a;
        return 357;
      }
      // Turning back along the segment leaves the bend without a plane.
      if (a.crossProduct(b).length() < 1e-10) return 357;
      const OdGeVector3d m = back.crossProduct(ahead);
      x->sectionAxis = unit(c);
      x->thirdAxis = unit(m);
      // The cutting plane holds both the bisector c and the bend's normal m, like a mitre. At a
      // corner from X to Y its normal lies on the 45 degree line, and the rings of both segments
      // meet in it.
      normal = unit(c.crossProduct(m));
    }
    carry(*v.getAt(i - 1)->sectionPoints, back, P(i), normal, *x->sectionPoints);
    x->tangentAxis = normal;
  }
  return 0;
}

// ---- grips

void setGrips(YlRcBarVertexArray& grips, std::initializer_list<OdGePoint3d> points) {
  grips.clear();
  for (const OdGePoint3d& p : points) {
    auto* g = new YlRcBarVertex(p, OdGeVector3d(), 0.0);
    g->axisPoint = p;
    grips.append(g);
  }
}

// Appends new vertices to whatever out already holds, so the copies can be changed without
// touching the grips. Section points and axes are not taken over.
void copyGrips(const YlRcBarVertexArray& grips, YlRcBarVertexArray& out) {
  for (int i = 0; i < grips.length(); ++i) {
    const YlRcBarVertex* g = grips.getAt(i);
    auto* c = new YlRcBarVertex(g->point, g->coverVector, g->cover, g->arcStart, g->freeSegment);
    c->fillet = g->fillet;
    c->openAngle = g->openAngle;
    c->axisPoint = g->axisPoint;
    out.append(c);
  }
}

void fillGripOutputs(const YlRcBarDefinition& d, OdGeVector3d* cvStart, OdGeVector3d* cvEnd, double* cStart,
                     double* cEnd, TZBar::TzOpenTypes* closing) {
  d.getCover(cvStart, cvEnd, cStart, cEnd);
  if (closing) *closing = d.getBarClosing();
}

// ---- rounding and checks

double roundDown(double length, double step) { return step == 0.0 ? length : std::floor(length / step) * step; }
// Step 0 means no rounding in all three functions.
double roundUp(double length, double step) { return step == 0.0 ? length : std::ceil(length / step) * step; }
// Halves go up: 1.25 with step 0.5 becomes 1.5, and -1.25 becomes -1.
double roundNearest(double length, double step) {
  return step == 0.0 ? length : std::floor(length / step + 0.5) * step;
}

// The checks run in a fixed order and the first failure is returned, so a ring that breaks several
// limits reports only one. A maximum or minimum of 1e-10 or less switches its check off.
Orva::ErrorStatus checkRing(const YlRcBarDefinition& d, double ringLength, double ringDiameter, double switchMm) {
  const double barDiameter = d.getBarDiameter();
  const double maxLength = CallReadMaxLength(barDiameter * 1000.0);
  if (maxLength > 1e-10 && maxLength < ringLength) return 354;
  const double minLength = d.getMinSegLen();
  if (minLength > 1e-10 && minLength > ringLength) return 355;
  // The diameter is scaled by 1000 to compare with the switch in millimetres: 0.016 counts as 16.
  // A bar of exactly the switch value takes the second factor.
  const double factor = barDiameter * 1000.0 < switchMm ? d.getUnder20() : d.getOver20();
  if (ringDiameter < barDiameter * factor / 2.0) return 356;
  return 0;
}

// Writes the last item number plus one as decimal text; 16 characters hold any 32-bit number with
// its terminator. If the last number cannot be read, mark stays untouched.
Orva::ErrorStatus nextMark(OdChar (&mark)[16]) {
  YlRcBarItems items;
  int32_t last = 0;
  const Orva::ErrorStatus status = items.getLastItem(last);
  if (status != 0) return status;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", last + 1);
  int i = 0;
  for (; buffer[i]; ++i) mark[i] = static_cast<OdChar>(buffer[i]);
  mark[i] = 0;
  return 0;
}

// ---- pitches and heights

Orva::ErrorStatus getEntry(const OdArray<double>& a, int32_t i, double& out) {
  // On 353 the output keeps its former value.
  if (i < 0 || i >= static_cast<int32_t>(a.size())) return 353;
  out = a[i];
  return 0;
}

int32_t setEntry(OdArray<double>& a, int32_t i, double v) {
  if (i < 0 || i >= static_cast<int32_t>(a.size())) return -1;
  a[i] = v;
  return i;
}

// Inserts before entry i, or appends when i is out of range: with two entries, i = 5 returns 2. An
// empty array is refused with -1. Pitches and heights need the same call each, or the pairs shift
// against each other.
int32_t addEntry(OdArray<double>& a, int32_t i, double v) {
  if (a.isEmpty()) return -1;
  if (i >= 0 && i < static_cast<int32_t>(a.size())) {
    a.insertAt(i, v);
    return i;
  }
  a.append(v);
  return static_cast<int32_t>(a.size()) - 1;
}

double sumOf(const OdArray<double>& a) {
  double sum = 0.0;
  for (double x : a) sum += x;
  return sum;
}

// Brings the heights to the sum h and keeps their proportions: 1 and 3 scaled to 8 become 2 and 6.
// A sum of 0 has no proportions, so the heights stay as they are.
void scaleHeights(OdArray<double>& dists, double h) {
  const double H = sumOf(dists);
  if (H == 0.0) return;
  for (double& x : dists) x = x * (h / H);
}

// The count comes first, then pitch and height in turn. readPairs must be given the same
// int32Count, or it reads the count in the wrong width and everything after it out of place.
void writePairs(OdDbDwgFiler* filer, const OdArray<double>& pitches, const OdArray<double>& dists, bool int32Count) {
  const int n = commonLength(pitches, dists);
  if (int32Count)
    filer->wrInt32(n);
  else
    filer->wrInt16(static_cast<OdInt16>(n));
  for (int i = 0; i < n; ++i) {
    filer->wrDouble(pitches[i]);
    filer->wrDouble(dists[i]);
  }
}

OdResult readPairs(OdDbDwgFiler* filer, OdArray<double>& pitches, OdArray<double>& dists, bool int32Count) {
  try {
    const OdInt32 n = int32Count ? filer->rdInt32() : filer->rdInt16();
    // A pair takes two doubles, 16 bytes, so a count of 100 needs 1600 bytes still to be read.
    // Testing this before the reserve keeps a damaged count from asking for a huge allocation.
    if (n < 0 || static_cast<OdUInt64>(n) * 16u > remainingBytes(filer)) return eInvalidInput;
    // Reading goes into local arrays, so the caller's pitches and heights change only after
    // everything has been read without error.
    OdArray<double> p, h;
    p.reserve(n);
    h.reserve(n);
    for (OdInt32 i = 0; i < n; ++i) {
      p.append(filer->rdDouble());
      h.append(filer->rdDouble());
    }
    if (filer->filerStatus() != eOk) return filer->filerStatus();
    pitches = p;
    dists = h;
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

// Stores the closing status in the definition and succeeds for any shape; the -1 in both outputs
// means that no span or vertex is singled out.
Orva::ErrorStatus testShape(YlRcBarDefinition& d, int32_t* spanOut, int32_t* vertexOut, TZBar::TzOpenTypes closing) {
  if (spanOut) *spanOut = -1;
  if (vertexOut) *vertexOut = -1;
  d.closeStatus = closing;
  return 0;
}

}  // namespace ringcore
