#include "ArcGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "DbPolyline.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "sds.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
const OdGeTol kTol5(1e-5);

// The unsigned angle between two 2D vectors, 0 for a zero-length one.
double angleBetween(const OdGeVector2d& u, const OdGeVector2d& v) {
    double lu = u.length(), lv = v.length();
    if (lu == 0.0 || lv == 0.0) return 0.0;
    double c = (u.x * v.x + u.y * v.y) / (lu * lv);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

double hostAngle(const OdGePoint3d& from, const OdGePoint3d& to) {
    sds_point a = {from.x, from.y, from.z};
    sds_point b = {to.x, to.y, to.z};
    return sds_angle(a, b);
}

uint32_t idAt(const PointIdList& ids, int index) {
    return (index >= 0 && static_cast<unsigned>(index) < ids.size()) ? ids[index] : 0u;
}
}  // namespace

void FrameToFrameMatrix(const OdGePoint3d& sourceOrigin, const OdGeVector3d& sourceX, const OdGeVector3d& sourceSide,
                        const OdGePoint3d& targetOrigin, const OdGeVector3d& targetX, const OdGeVector3d& targetSide,
                        const OdGeVector3d& axis, OdGeMatrix3d& matrix) {
    double angle = sourceX.angleTo(targetX, axis);
    matrix = OdGeMatrix3d::translation(targetOrigin - sourceOrigin);
    if (!axis.isZeroLength()) matrix = OdGeMatrix3d::rotation(angle, axis, targetOrigin) * matrix;
    OdGeVector3d side = matrix * sourceSide;
    OdGeVector3d n = targetX.crossProduct(axis);
    if (n.isZeroLength()) return;  // no mirror plane: a zero axis or one along the x direction
    if (n.dotProduct(targetSide) * n.dotProduct(side) < 0.0)
        matrix = OdGeMatrix3d::mirroring(OdGePlane(targetOrigin, targetX, axis)) * matrix;
}

double PlanBulgeThroughPoints(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {
    if (p1 == p3 || OdGeLine3d(p1, p3).isOn(p2)) return 0.0;
    // Bounded before the conversion: a far or non-finite point must not overflow the int.
    const int k = static_cast<int>(std::fmin(std::fmax(p1.distanceTo(OdGePoint3d::kOrigin) / 500000.0, 1.0), 6.0));

    OdGePoint3d centre;
    try {
        OdGeCircArc3d arc(p1, p2, p3);
        OdGePoint3d c1, c3;
        if (ArcTangentCornerPoint(arc, p1, c1) != eOk || ArcTangentCornerPoint(arc, p3, c3) != eOk) return 0.0;
        OdGeVector3d normal = (p2 - p1).crossProduct(p3 - p1);
        OdGeLine3d l1(c1, p1), l3(c3, p3);
        l1.rotateBy(kPi / 2, normal, p1);
        l3.rotateBy(kPi / 2, normal, p3);
        OdGePoint3d c;
        if (l1.intersectWith(l3, c) &&
            std::fabs(p1.distanceTo(c) - p3.distanceTo(c)) <= std::pow(10.0, k) * 1e-10)
            centre = c;
        else
            centre = p1 + (p3 - p1) * 0.5;
    } catch (const OdError&) {
        return 0.0;
    }
    double a1 = hostAngle(centre, p1), a2 = hostAngle(centre, p2), a3 = hostAngle(centre, p3);
    if ((a1 < a2 && a2 > a3) || (a1 > a2 && a2 < a3)) {
        if (a1 > a3)
            a3 += 2 * kPi;
        else
            a1 += 2 * kPi;
    }
    return std::tan((a3 - a1) / 4);
}

double BulgeThroughPoints(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                          const OdGeVector3d& normal) {
    if (p1 == p2 || p2 == p3 || p1 == p3) return 0.0;
    OdGeTol tol(1e-4 * std::max(p1.distanceTo(p3), p1.distanceTo(p2)), 1e-10);
    if (OdGeLine3d(p1, p3).isOn(p2, tol)) return 0.0;
    double angle1 = (p2 - p1).angleTo(p3 - p1);
    double angle3 = (p1 - p3).angleTo(p2 - p3);
    double b = std::fabs(std::tan((angle1 + angle3) / 2));
    return (p2 - p1).crossProduct(p3 - p1).dotProduct(normal) < 0.0 ? -b : b;
}

OdResult ArcFromBulge(const OdGePoint3d& start, const OdGePoint3d& end, double bulge, OdGeCircArc3d& arc) {
    try {
        OdGeCircArc2d plan(OdGePoint2d(start.x, start.y), OdGePoint2d(end.x, end.y), bulge);
        OdGePoint2dArray samples;
        plan.getSamplePoints(3, samples);
        if (samples.size() != 3) return eInvalidInput;
        OdGePoint3d middle(samples[1].x, samples[1].y, (start.z + end.z) / 2);
        arc = OdGeCircArc3d(start, middle, end);  // built whole: a failure leaves arc as it was
        return eOk;
    } catch (const OdError&) {
        return eInvalidInput;
    }
}

bool FarthestVertexPair(const PointList& points, int& firstIndex, OdGePoint3d& first, int& secondIndex,
                        OdGePoint3d& second) {
    if (points.isEmpty()) return false;
    double best = -1.0;
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            double d = points[i].distanceTo(points[j]);
            if (d > best) {
                best = d;
                firstIndex = i;
                secondIndex = j;
            }
        }
    }
    first = points[firstIndex];
    second = points[secondIndex];
    return true;
}

bool FarthestPairSegments(const PointList& points, const BulgeList& bulges, int& firstSegment, OdGePoint3d& first,
                          int& secondSegment, OdGePoint3d& second) {
    if (points.size() != bulges.size() + 1) return false;
    int i1 = 0, i2 = 0;
    OdGePoint3d p, q;
    if (!FarthestVertexPair(points, i1, p, i2, q)) return false;
    double smallestP = DBL_MAX, smallestQ = DBL_MAX;
    int segP = -1, segQ = -1;
    int n = static_cast<int>(points.size());
    for (int v = 0; v < n; ++v) {
        int adjacent[2], count = 0;
        if (v > 0) adjacent[count++] = v - 1;
        if (v < n - 1) adjacent[count++] = v;
        for (int a = 0; a < count; ++a) {
            int s = adjacent[a];
            if (points[v] == p && bulges[s] < smallestP) {
                smallestP = bulges[s];
                segP = s;
            }
            if (points[v] == q && bulges[s] < smallestQ) {
                smallestQ = bulges[s];
                segQ = s;
            }
        }
    }
    if (segP < 0 || segQ < 0) return false;
    firstSegment = segP;
    first = p;
    secondSegment = segQ;
    second = q;
    return true;
}

void GetCurveMidPoint(OdGeCircArc3d arc, OdGePoint3d& midPoint) {
    OdGePoint3dArray samples;
    arc.getSamplePoints(3, samples);
    if (samples.size() < 2) throw OdError_InvalidIndex();
    midPoint = samples[1];
}

void GetPolylineVertices(const OdDbPolyline* polyline, PointList& points, BulgeList& bulges) {
    if (!polyline) return;
    for (unsigned i = 0; i < polyline->numVerts(); ++i) {
        OdGePoint3d p;
        polyline->getPointAt(i, p);
        points.append(p);
        bulges.append(polyline->getBulgeAt(i));
    }
}

void GetLineVertices(const OdGeLineSeg3d& line, PointList& points, BulgeList& bulges) {
    points.append(line.startPoint());
    points.append(line.endPoint());
    bulges.append(0.0);
    bulges.append(0.0);
}

OdResult ArcOutwardTangent(const OdGeCircArc3d& arc, const OdGePoint3d& point, OdGeVector3d& direction) {
    OdGeLine3d tangent;
    if (!arc.tangent(point, tangent)) return eNoTangent;
    direction = tangent.direction();
    OdGeInterval interval;
    arc.getInterval(interval);
    if (arc.paramOf(point) < (interval.lowerBound() + interval.upperBound()) / 2) direction = -direction;
    return eOk;
}

OdResult ArcTangentCornerPoint(OdGeCircArc3d arc, const OdGePoint3d& endPoint, OdGePoint3d& corner) {
    try {
        OdGeLine3d tangent;
        if (!arc.tangent(endPoint, tangent, OdGeTol(1e-9, 1e-9))) return eNoTangent;
        OdGePoint3d m;
        GetCurveMidPoint(arc, m);
        if (arc.length() >= arc.radius() * kPi) m = endPoint + tangent.direction() * arc.radius();
        OdGeLine3d toMiddle(arc.center(), m);
        OdGePoint3d hit;
        if (!toMiddle.intersectWith(tangent, hit)) {
            OdGePlane plane;
            toMiddle.getPerpPlane(m, plane);
            if (!tangent.intersectWith(plane, hit)) return eNoTangent;
        }
        corner = hit;
        return eOk;
    } catch (const OdError&) {
        return eNoTangent;  // a degenerate line from the centre
    }
}

bool IsBelowLarger(double a, double b, double c) {
    double lo = std::min(a, c), hi = std::max(a, c);
    return (hi - lo) > (b - lo);
}

bool OrderEndsByPoint(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& x, OdGePoint3d& nearer,
                      OdGePoint3d& farther) {
    double xa = x.distanceTo(a), xb = x.distanceTo(b);
    if (!(a.distanceTo(b) + 1e-5 < xa + xb)) return false;
    if (xa < xb) {
        nearer = a;
        farther = b;
    } else {
        nearer = b;
        farther = a;
    }
    return true;
}

bool MergeExtremePoints(const PointList& a, const PointIdList& aIds, const PointList& b, const PointIdList& bIds,
                        PointList& out, PointIdList& outIds) {
    int ia1 = 0, ia2 = 0, ib1 = 0, ib2 = 0;
    OdGePoint3d a1, a2, b1, b2;
    bool hasA = FarthestVertexPair(a, ia1, a1, ia2, a2);
    bool hasB = FarthestVertexPair(b, ib1, b1, ib2, b2);
    // Outputs start empty in every case, so a reused list never carries old points.
    out.clear();
    outIds.clear();
    auto push = [&](const OdGePoint3d& p, uint32_t id) {
        out.append(p);
        outIds.append(id);
    };
    if (!hasA) {
        if (!hasB) return false;
        push(b1, idAt(bIds, ib1));
        if (!b2.isEqualTo(b1, kTol5)) push(b2, idAt(bIds, ib2));
        return true;
    }
    uint32_t a1Id = idAt(aIds, ia1), a2Id = idAt(aIds, ia2);
    if (!hasB) {
        push(a1, a1Id);
        if (!a2.isEqualTo(a1, kTol5)) push(a2, a2Id);
        return true;
    }
    uint32_t b1Id = idAt(bIds, ib1), b2Id = idAt(bIds, ib2);
    OdGePoint3d nearer, farther;
    if (OrderEndsByPoint(a1, a2, b1, nearer, farther)) {
        push(b1, b1Id);
        push(nearer, nearer.isEqualTo(a1, kTol5) ? a1Id : a2Id);
        if (!a1.isEqualTo(a2, kTol5)) push(farther, farther.isEqualTo(a1, kTol5) ? a1Id : a2Id);
    } else {
        push(a1, a1Id);
        if (!a2.isEqualTo(a1, kTol5)) push(a2, a2Id);
    }
    OdGePoint3d e, other;
    if (!OrderEndsByPoint(out.first(), out.last(), b2, e, other)) return true;
    bool firstIsE = out.first().isEqualTo(e, kTol5);
    if (!e.isEqualTo(b1)) {
        if (firstIsE) {
            out.insertAt(0, b2);
            outIds.insertAt(0, b2Id);
        } else {
            push(b2, b2Id);
        }
    } else {
        unsigned at = firstIsE ? 0 : out.size() - 1;
        out[at] = b2;
        outIds[at] = b2Id;
    }
    return true;
}

OdResult IntersectParallelLines(const OdGePoint3d& a, OdGePoint3d& p, const OdGePoint3d& b, const OdGePoint3d& c,
                                const OdGePoint3d& d) {
    OdGeLine3d throughC(c, p - a), throughD(d, p - b);
    OdGePoint3d hit;
    if (!throughC.intersectWith(throughD, hit)) return eChangeRefused;
    p = hit;
    return eOk;
}

bool ClosestPointOnArc2d(const OdGeCircArc2d& arc, const OdGePoint2d& point, OdGePoint2d& closest,
                         OdGeVector2d& direction) {
    if (!(arc.radius() > OdGeContext::gTol.equalPoint()) || arc.startAng() == arc.endAng()) return false;
    OdGePoint2d centre = arc.center(), start = arc.startPoint(), end = arc.endPoint();
    auto tangentAt = [&](const OdGePoint2d& p) {
        OdGeLine2d line;
        arc.tangent(p, line, kTol5);
        return line;
    };
    if (point.isEqualTo(centre)) {
        closest = start;
        direction = tangentAt(start).direction();
        return true;
    }
    double f = angleBetween(start - centre, point - centre);
    double g = angleBetween(end - centre, point - centre);
    int count = 0;
    OdGePoint2d hit1, hit2;
    if (arc.intersectWith(OdGeLine2d(centre, point), count, hit1, hit2, kTol5) && count > 0) {
        // The line through the centre can meet the arc twice: take the meeting on the point's side.
        if (count > 1 && hit2.distanceTo(point) < hit1.distanceTo(point)) hit1 = hit2;
        closest = hit1;
        direction = tangentAt(hit1).direction();
        if (!(f < g)) direction = -direction;
        return true;
    }
    OdGeLine2d tangent = tangentAt(f < g ? start : end);
    closest = tangent.closestPointTo(point);
    direction = f < g ? tangent.direction() : -tangent.direction();
    return true;
}

bool ClosestPointOnSegment2d(const OdGeLineSeg2d& segment, const OdGePoint2d& point, OdGePoint2d& closest,
                             OdGeVector2d& direction) {
    if (!(segment.length() > OdGeContext::gTol.equalPoint())) return false;
    closest = segment.closestPointTo(point);
    direction = (segment.endPoint() - segment.startPoint()) / segment.length();
    if (closest.distanceTo(segment.startPoint()) < closest.distanceTo(segment.endPoint())) direction = -direction;
    return true;
}

namespace {
// Whole turns that move a value past a limit it lies `over` beyond: at least one, also when the division
// underflows or rounds down.
double turnsPast(double over, double turn) { return std::max(1.0, std::ceil(over / turn)); }
}  // namespace

// The turns are counted, never stepped, so any finite angle takes the same time.
bool AlignArcAngles(double& s, double& e) {
  constexpr double kTwoPi = 6.283185307179586;
  if (!std::isfinite(s) || !std::isfinite(e)) return false;
  if (s > e) s -= turnsPast(s - e, kTwoPi) * kTwoPi;
  if (e - s > kTwoPi) e -= turnsPast(e - s - kTwoPi, kTwoPi) * kTwoPi;
  if (e < 0.0) {
    const double k = turnsPast(-e, kTwoPi) * kTwoPi;
    e += k;
    s += k;
  }
  if (s > kTwoPi) {
    const double k = turnsPast(s - kTwoPi, kTwoPi) * kTwoPi;
    s -= k;
    e -= k;
  }
  return true;
}

void TessellateArcThroughPoints(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end,
                                OdArray<OdGePoint3d>& points) {
  constexpr double kTwoPi = 6.283185307179586;
  const OdGeVector3d normal = (middle - start).crossProduct(end - middle);
  if (normal.isZeroLength()) {
    for (const OdGePoint3d& p : {start, middle, end}) points.append(p);
    return;
  }
  const OdGeCircArc3d arc(start, middle, end);
  double from = arc.startAng(), to = arc.endAng();
  // The kit's arc turns counter-clockwise about its normal; walk it from the given start either way.
  if (arc.evalPoint(from).distanceTo(start) > arc.evalPoint(to).distanceTo(start)) std::swap(from, to);
  const int n = static_cast<int>(2.0 + 30.0 * std::fabs(to - from) / kTwoPi);
  for (int i = 0; i <= n; ++i) points.append(arc.evalPoint(from + (to - from) * i / n));
}
