/*
 * Supplies the geometry and filing helpers that the entity classes share. Placements and plane
 * axes are built on one common choice of X axis for a normal, so angles written by one function
 * can be read by another. For intersections, piecesOf() turns an entity into curves,
 * intersectPieces() pairs them off, intersectCurves() picks a method by curve type, and
 * appendKeyed() sorts the points and drops repeats. The filer helpers check versions and replace
 * numbers out of range, reporting them to readers that accept such reports. The extents helpers
 * enlarge a box the caller already holds.
 */
#include "EntCommon.h"

#include <algorithm>

#include "../db/DbInternal.h"
#include "DbDxfFiler.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeRay3d.h"

namespace kitent {

// The tolerance grows with the largest coordinate, because rounding does too: 1e-9 near the
// origin, 5e-6 at (5000,20,0).
double onTol(const OdGePoint3d& p) {
  double m = std::max({1.0, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  return 1e-9 * m;
}

double normAngle(double a) {
  if (!std::isfinite(a)) throw OdError(eInvalidInput);
  a = std::fmod(a, k2Pi);
  // fmod keeps the sign of its argument, so -pi/2 comes through as it is and becomes 3pi/2 here.
  if (a < 0.0) a += k2Pi;
  // A tiny negative angle such as -1e-20 plus a full turn rounds to the full turn itself. Setting
  // it to 0 keeps the result below 2pi.
  if (a >= k2Pi) a = 0.0;
  return a;
}

OdGeVector3d unitNormal(const OdGeVector3d& v) {
  if (!isFiniteVal(v) || v.isZeroLength()) throw OdError(eInvalidInput);
  return v.normal();
}

OdGeVector3d ocsXAxis(const OdGeVector3d& normal) { return normal.perpVector().normal(); }

OdGeMatrix3d placementMatrix(const Placement& p) {
  const OdGeVector3d x = ocsXAxis(p.normal), y = p.normal.crossProduct(x);
  OdGeMatrix3d plane;
  plane.setCoordSystem(p.position, x, y, p.normal);
  // Read from the right: scale along the frame's own axes, turn about its normal, then set into
  // the plane. Turning before an uneven scale would shear the frame. The normal must have unit
  // length, since y is taken straight from its cross product.
  return plane * OdGeMatrix3d::rotation(p.rotation, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(p.scale);
}

// The reverse of placementMatrix(). It returns false, with p untouched, when an axis collapses or
// the axes are no longer perpendicular.
bool placementOf(const OdGeMatrix3d& m, Placement& p) {
  const OdGeVector3d x = m * OdGeVector3d::kXAxis, y = m * OdGeVector3d::kYAxis, z = m * OdGeVector3d::kZAxis;
  if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength()) return false;
  // Each dot product is compared with the product of the lengths, so the limit applies to the
  // cosine of the angle and not to the size of the frame.
  if (std::fabs(x.dotProduct(y)) > 1e-9 * (x.length() * y.length() + 1e-300) ||
      std::fabs(x.dotProduct(z)) > 1e-9 * x.length() * z.length() ||
      std::fabs(y.dotProduct(z)) > 1e-9 * y.length() * z.length())
    return false;
  const OdGeVector3d n = x.crossProduct(y).normal();
  p.normal = n;
  p.position = m * OdGePoint3d::kOrigin;
  // The normal comes from x and y, so their scales stay positive and a mirror shows in the normal
  // and the sign of the z scale. Mirroring in x gives normal (0,0,-1) and z scale -1.
  p.scale.set(x.length(), y.length(), z.dotProduct(n));
  p.rotation = normAngle(ocsXAxis(n).angleTo(x, n));
  return true;
}

OdGeMatrix3d ocsToWorld(const OdGeVector3d& normal, double elevation) {
  // The world's own plane, the common case: the axes below would come out as the world's.
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0)
    return OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, elevation));
  OdGeVector3d z = normal.normal();
  OdGeVector3d x = ocsXAxis(z);
  OdGeVector3d y = z.crossProduct(x);
  OdGeMatrix3d m;
  // The elevation is measured along the unit normal, so a normal of another length does not
  // stretch it.
  m.setCoordSystem(OdGePoint3d::kOrigin + z * elevation, x, y, z);
  return m;
}

OdGeMatrix3d worldToOcs(const OdGeVector3d& normal, double elevation) {
  return ocsToWorld(normal, elevation).inverse();
}

bool isUniform(const OdGeMatrix3d& m) {
  return m.isUniScaledOrtho(OdGeTol(1e-9, 1e-9));
}

// Two axes of the plane are moved and crossed, because a moved normal need not stay perpendicular.
// Doubling x takes normal (1,1,0) to the direction (1,2,0), where moving the normal itself would
// give (2,1,0). A plane that collapses throws.
OdGeVector3d transformNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal) {
  OdGeVector3d x = ocsXAxis(normal), y = normal.crossProduct(x);
  x.transformBy(m);
  y.transformBy(m);
  OdGeVector3d n = x.crossProduct(y);
  if (n.isZeroLength()) throw OdError(eInvalidInput);
  return n.normal();
}

double principalAxes(const OdGeVector3d& u, const OdGeVector3d& v, OdGeVector3d& major, OdGeVector3d& minor) {
  // Finds where u cos t + v sin t is longest. For u = (1,0,0) and v = (0,2,0), atan2(0,-3) is pi,
  // so t is pi/2, major is (0,2,0) and minor (-1,0,0). The returned t is the parameter of major on
  // the given pair.
  double t = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
  major = u * std::cos(t) + v * std::sin(t);
  minor = -u * std::sin(t) + v * std::cos(t);
  if (minor.length() > major.length()) {
    t += kPi / 2;
    major = u * std::cos(t) + v * std::sin(t);
    minor = -u * std::sin(t) + v * std::cos(t);
  }
  return t;
}

bool tryTransformNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal, OdGeVector3d& result) {
  try {
    result = transformNormal(m, normal);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

OdResult readVersion(OdDbDwgFiler* filer, OdInt16 known) {
  OdInt16 v = filer->rdInt16();
  // A number above the known one means a layout this code cannot read, so the caller gets
  // eMakeMeProxy instead of misread fields.
  return (v < 1 || v > known) ? eMakeMeProxy : eOk;
}

void writeVersion(OdDbDwgFiler* filer, OdInt16 version) { filer->wrInt16(version); }

void wrNormal(OdDbDxfFiler* filer, const OdGeVector3d& normal) {
  if (filer->includesDefaultValues() || normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, normal);
}

OdGeVector3d rdNormal(OdDbDxfFiler* filer, const OdGeVector3d& current) {
  OdGeVector3d n;
  filer->rdVector3d(n);
  // The group is consumed either way; a zero vector keeps the caller's current normal.
  return n.isZeroLength() ? current : keepUnit(n);
}

void refuseDxfValue(OdDbDxfFiler* filer) {
  if (auto* reader = dynamic_cast<OdDbDxfReader*>(filer)) reader->refuseCurrent();
}
void refuseDxfValue(OdDbDxfFiler* filer, int code) {
  if (auto* reader = dynamic_cast<OdDbDxfReader*>(filer)) reader->refuse(code);
}

void refuseFileValue(OdDbDwgFiler* filer, int code) {
  if (auto* reader = dynamic_cast<kitdb::FileReadFiler*>(filer)) reader->refuse(code);
}

namespace {
bool inRange(double v, DxfRange range) {
  return std::isfinite(v) && (range == DxfRange::kFinite || (range == DxfRange::kNotNegative ? v >= 0.0 : v > 0.0));
}
}  // namespace

double rdDxfNumber(OdDbDxfFiler* filer, double fallback, DxfRange range) {
  const double v = filer->rdDouble();
  if (inRange(v, range)) return v;
  // The refusal concerns the item just read, so it has to be made before the filer moves on.
  refuseDxfValue(filer);
  return fallback;
}

double takeFileNumber(OdDbDwgFiler* filer, double value, double fallback, int code, DxfRange range) {
  if (inRange(value, range)) return value;
  refuseFileValue(filer, code);
  return fallback;
}

void appendKeyed(std::vector<std::pair<double, OdGePoint3d>>& keyed, OdGePoint3dArray& out) {
  if (keyed.size() > 1)
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& k : keyed) {
    bool dup = false;
    // The check runs over everything in out, including points from earlier calls, so a vertex
    // shared by two pieces is reported once.
    for (const OdGePoint3d& q : out) {
      if (q.isEqualTo(k.second, OdGeTol(onTol(q)))) {
        dup = true;
        break;
      }
    }
    if (!dup) out.append(k.second);
  }
}

namespace {
// Orders the points of one piece along it and drops repeats.
void appendOrdered(const Piece& piece, OdGePoint3dArray& found, OdGePoint3dArray& out) {
  std::vector<std::pair<double, OdGePoint3d>> keyed;
  for (const OdGePoint3d& p : found) {
    double t = piece.curve->paramOf(p);
    // A reversed piece runs against its polyline, so its parameters are negated: 1 and 3 become -1
    // and -3, and the point at 3 comes first.
    keyed.emplace_back(piece.reversed ? -t : t, p);
  }
  appendKeyed(keyed, out);
}

// The same, for points found on another curve: ordered along a.
void appendAlong(const OdGeCurve3d& a, OdGePoint3dArray& found, OdGePoint3dArray& out) {
  Piece p;
  p.curve.reset(a.copy());
  appendOrdered(p, found, out);
}
}  // namespace

void intersectCurves(const OdGeCurve3d& a, const OdGeCurve3d& b, OdGePoint3dArray& points) {
  const OdGeTol tol(1e-9);
  if (a.type() == OdGe::kCompositeCurve3d) {
    const auto& c = static_cast<const OdGeCompositeCurve3d&>(a);
    for (int i = 0; i < c.numCurves(); ++i) intersectCurves(c.curveAt(i), b, points);
    return;
  }
  if (b.type() == OdGe::kCompositeCurve3d) {
    const auto& c = static_cast<const OdGeCompositeCurve3d&>(b);
    // Points from all parts of b are collected before sorting, as they turn up in the order of b's
    // parts and not along a.
    OdGePoint3dArray found;
    for (int i = 0; i < c.numCurves(); ++i) intersectCurves(a, c.curveAt(i), found);
    appendAlong(a, found, points);
    return;
  }
  bool aLin = a.isKindOf(OdGe::kLinearEnt3d), bLin = b.isKindOf(OdGe::kLinearEnt3d);
  int n = 0;
  OdGePoint3d p1, p2;
  if (aLin && bLin) {
    if (static_cast<const OdGeLinearEnt3d&>(a).intersectWith(static_cast<const OdGeLinearEnt3d&>(b), p1, tol))
      points.append(p1);
    return;
  }
  if (a.type() == OdGe::kCircArc3d && (bLin || b.type() == OdGe::kCircArc3d)) {
    const auto& arc = static_cast<const OdGeCircArc3d&>(a);
    bool ok = bLin ? arc.intersectWith(static_cast<const OdGeLinearEnt3d&>(b), n, p1, p2, tol)
                   : arc.intersectWith(static_cast<const OdGeCircArc3d&>(b), n, p1, p2, tol);
    if (ok && n > 0) points.append(p1);
    if (ok && n > 1) points.append(p2);
    return;
  }
  // A straight a with a conic: the conic's intersection, ordered along a.
  if (aLin && (b.type() == OdGe::kCircArc3d || b.type() == OdGe::kEllipArc3d)) {
    OdGePoint3dArray found;
    intersectCurves(b, a, found);
    appendAlong(a, found, points);
    return;
  }
  if (a.type() == OdGe::kEllipArc3d && bLin) {
    if (static_cast<const OdGeEllipArc3d&>(a).intersectWith(static_cast<const OdGeLinearEnt3d&>(b), n, p1, p2, tol)) {
      if (n > 0) points.append(p1);
      if (n > 1) points.append(p2);
    }
    return;
  }
  // Unbounded operands cannot be sampled: bound them by a large box around the other operand.
  OdGeInterval ia, ib;
  a.getInterval(ia);
  b.getInterval(ib);
  if (!ia.isBounded() || !ib.isBounded()) {
    const OdGeCurve3d& unb = ia.isBounded() ? b : a;
    const OdGeCurve3d& bnd = ia.isBounded() ? a : b;
    if (!unb.isKindOf(OdGe::kLinearEnt3d)) return;
    OdGeInterval other;
    bnd.getInterval(other);
    if (!other.isBounded()) return;
    OdGeBoundBlock3d box = bnd.boundBlock();
    OdGePoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    const auto& lin = static_cast<const OdGeLinearEnt3d&>(unb);
    OdGeVector3d dir = lin.direction();
    // The reach is the box diagonal plus the distances from the line's base point to both corners,
    // so the segment passes the box on either side. The extra 1 keeps it from shrinking to
    // nothing.
    double r = (hi - lo).length() + lo.distanceTo(lin.pointOnLine()) + hi.distanceTo(lin.pointOnLine()) + 1.0;
    OdGeInterval li;
    lin.getInterval(li);
    // A ray keeps its true end here, so no points are found behind its start.
    OdGePoint3d s = li.isBoundedBelow() ? lin.evalPoint(li.lowerBound()) : lin.pointOnLine() - dir * r;
    OdGePoint3d e = li.isBoundedAbove() ? lin.evalPoint(li.upperBound()) : lin.pointOnLine() + dir * r;
    OdGeLineSeg3d seg(s, e);
    if (&unb == &a) {
      OdGePoint3dArray found;
      intersectCurves(seg, b, found);
      Piece p;
      p.curve.reset(a.copy());
      appendOrdered(p, found, points);
    } else {
      intersectCurves(a, seg, points);
    }
    return;
  }
  OdGeCurveCurveInt3d cc(a, b, tol);
  for (int i = 0; i < cc.numIntPoints(); ++i) points.append(cc.intPoint(i));
}

// The pieces of a are handled in turn and sorted one by one, so the result follows a from start to
// end whatever the order of b.
void intersectPieces(const Pieces& a, const Pieces& b, OdGePoint3dArray& points) {
  for (const Piece& pa : a) {
    OdGePoint3dArray found;
    for (const Piece& pb : b) intersectCurves(*pa.curve, *pb.curve, found);
    appendOrdered(pa, found, points);
  }
}

bool piecesOf(const OdDbEntity* entity, bool extend, Pieces& pieces) {
  OdDbPolylinePtr pl = OdDbPolyline::cast(entity);
  if (!pl.isNull()) {
    unsigned int n = pl->numVerts();
    // Four vertices make four segments when closed and three when open. The inner test keeps the
    // unsigned n - 1 from wrapping round when there are no vertices.
    unsigned int segs = pl->isClosed() ? n : (n ? n - 1 : 0);
    std::vector<unsigned int> used;
    for (unsigned int i = 0; i < segs; ++i) {
      OdDbPolyline::SegType t = pl->segType(i);
      if (t == OdDbPolyline::kLine || t == OdDbPolyline::kArc) used.push_back(i);
    }
    for (std::size_t k = 0; k < used.size(); ++k) {
      unsigned int i = used[k];
      bool first = k == 0, last = k + 1 == used.size();
      bool ext = extend && !pl->isClosed();
      Piece p;
      if (pl->segType(i) == OdDbPolyline::kLine) {
        OdGeLineSeg3d seg;
        pl->getLineSegAt(i, seg);
        if (ext && first && last) {
          p.curve.reset(new OdGeLine3d(seg.startPoint(), seg.endPoint()));
        } else if (ext && first) {
          // The first segment is extended backwards, so the ray starts at its end and runs out
          // through its start. The reversed mark restores the polyline's direction when points are
          // sorted.
          p.curve.reset(new OdGeRay3d(seg.endPoint(), seg.startPoint()));
          p.reversed = true;
        } else if (ext && last) {
          p.curve.reset(new OdGeRay3d(seg.startPoint(), seg.endPoint()));
        } else {
          p.curve.reset(seg.copy());
        }
      } else {
        OdGeCircArc3d arc;
        pl->getArcSegAt(i, arc);
        if (ext && (first || last)) arc.setAngles(arc.startAng(), arc.startAng());
        p.curve.reset(arc.copy());
      }
      pieces.push_back(std::move(p));
    }
    return true;
  }
  OdDbCurvePtr c = OdDbCurve::cast(entity);
  if (c.isNull()) return false;
  OdGeCurve3d* g = c->intersectionCurve(extend);
  if (!g) return false;
  Piece p;
  // The piece takes over the curve returned by intersectionCurve() and frees it.
  p.curve.reset(g);
  pieces.push_back(std::move(p));
  return true;
}

}  // namespace kitent

#include "Ge/GeExtents3d.h"
void kitent::addArcExtents(const OdGeCircArc3d& a, OdGeExtents3d& ext) {
  ext.addPoint(a.startPoint());
  ext.addPoint(a.endPoint());
  OdGeVector3d x = a.refVec(), y = a.normal().crossProduct(x);
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(x[axis]) < 1e-15 && std::fabs(y[axis]) < 1e-15) continue;
    // Along one axis the arc follows x cos u + y sin u, which peaks at this angle and bottoms out
    // half a turn later.
    double phi = std::atan2(y[axis], x[axis]);
    for (double cand : {phi, phi + kPi}) {
      // The candidate is shifted to within one turn after the start angle. For an arc from 3pi/2
      // to 5pi/2, candidate 0 becomes 2pi and counts.
      double u = a.startAng() + normAngle(cand - a.startAng());
      if (u <= a.endAng() + 1e-12) ext.addPoint(a.evalPoint(u));
    }
  }
}

void kitent::addThicknessExtents(const OdGeVector3d& normal, double thickness, OdGeExtents3d& ext) {
  if (thickness == 0.0) return;
  // The box is copied before it grows, and the copy is moved by the thickness, so a negative
  // thickness extends it against the normal.
  OdGeExtents3d top = ext;
  top.transformBy(OdGeMatrix3d::translation(normal * thickness));
  ext.addExt(top);
}
