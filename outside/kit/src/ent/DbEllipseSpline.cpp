// Ellipses and splines.
#include <algorithm>
#include <cmath>

#include "DbEllipse.h"
#include "DbSpline.h"
#include "EntCommon.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeNurbCurve3d.h"

using namespace kitent;

// ---------------------------------------------------------------- ellipse

OdDbEllipse::OdDbEllipse() = default;
OdDbEllipse::~OdDbEllipse() = default;

namespace {
// Start in [0, 2 pi), end in (start, start + 2 pi]. A span within rounding of a whole turn is one: other
// programs write 2 pi with 11 digits (6.28318530718, a hair above it).
void normParams(double& s, double& e) {
  // Equal parameters give a whole turn, never an empty arc. From -pi/2 to 0, the start becomes 3
  // pi/2 and the end 2 pi. From 0 to 6.28318530718 the wrapped span is a few 1e-13, which the
  // tolerance turns into a full 2 pi.
  const double kTurnTol = 1e-9;
  s = normAngle(s);
  double d = normAngle(e - s);
  e = s + (d <= kTurnTol || d >= k2Pi - kTurnTol ? k2Pi : d);
}

// Whether a file's ellipse has a place and a plane: a finite centre, a finite normal and major axis, neither zero.
bool isFileEllipse(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& major) {
  return isFiniteVal(center) && isFiniteVal(normal) && isFiniteVal(major) && !normal.isZeroLength() &&
         !major.isZeroLength();
}

// A file's major axis turned into the plane of its (unit) normal, its length kept: other programs write
// the axis of an ellipse in a tilted plane as seen in that plane. An axis square within rounding is kept
// to the bit; one along the normal has no place in the plane (false). `turned` tells that it moved.
bool squareFileAxis(const OdGeVector3d& normal, OdGeVector3d& major, bool& turned) {
  // The normal (0, 0, 1) and axis (3, 0, 4) have length 5 and a part of 4 along the normal.
  // Removing it leaves (3, 0, 0), which is stretched to (5, 0, 0).
  turned = false;
  const double length = major.length(), along = normal.dotProduct(major);
  if (std::fabs(along) <= 1e-9 * length) return true;
  const OdGeVector3d inPlane = major - normal * along;
  // The part left in the plane is too short to give a reliable direction. Writing the test negated
  // also refuses a NaN length.
  if (!(inPlane.length() > 1e-9 * length)) return false;
  const OdGeVector3d turnedAxis = inPlane * (length / inPlane.length());
  // The axis is changed only after the result is known to be finite, so a refusal leaves the
  // caller's value alone.
  if (!isFiniteVal(turnedAxis)) return false;
  major = turnedAxis;
  turned = true;
  return true;
}

// A file's radius ratio as the ellipse takes it (the normal a unit one). Other programs write the minor
// axis longer than the major one: the same curve, with its axes swapped, the ratio inverted and the
// parameters a quarter turn back. False for a ratio that is no number or not above zero, or whose swapped
// axis overflows: nothing is changed, and the reader keeps its own ratio.
bool takeFileRatio(const OdGeVector3d& normal, OdGeVector3d& major, double& ratio, double& start, double& end) {
  // The comparison is negated so that NaN fails it as well.
  if (!(ratio > 0.0) || !isFiniteVal(ratio)) return false;
  if (ratio <= 1.0) return true;
  // With normal +Z, axis (1, 0, 0) and ratio 2, the new axis is (0, 2, 0) and the ratio 0.5. The
  // parameters 0..pi become 3 pi/2..5 pi/2, which run over the same points in the same sense.
  const OdGeVector3d minor = normal.crossProduct(major) * ratio;
  if (!isFiniteVal(minor)) return false;
  major = minor;
  ratio = 1.0 / ratio;
  start -= kPi / 2;
  end -= kPi / 2;
  normParams(start, end);
  return true;
}
}  // namespace

OdGePoint3d OdDbEllipse::center() const { assertReadEnabled(); return m_center; }
// Like the other setters here, it checks its input before asking for write access, so a refused
// value throws without touching the ellipse.
void OdDbEllipse::setCenter(const OdGePoint3d& c) {
  if (!isFiniteVal(c)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_center = c;
}
OdGeVector3d OdDbEllipse::normal() const { assertReadEnabled(); return m_normal; }
OdGeVector3d OdDbEllipse::majorAxis() const { assertReadEnabled(); return m_majorAxis; }
// The minor axis is derived, not stored. Its length is right only while m_normal is a unit vector
// square to the major axis, which the setters and readers take care of. Axis (4, 0, 0), normal +Z
// and ratio 0.5 give (0, 2, 0).
OdGeVector3d OdDbEllipse::minorAxis() const {
  assertReadEnabled();
  return m_normal.crossProduct(m_majorAxis) * m_ratio;
}
double OdDbEllipse::radiusRatio() const { assertReadEnabled(); return m_ratio; }
// The ratio lies above 0 and at most 1, so the major axis is never the shorter one.
void OdDbEllipse::setRadiusRatio(double r) {
  if (!isFiniteVal(r) || r <= 0.0 || r > 1.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_ratio = r;
}
double OdDbEllipse::startParam() const { assertReadEnabled(); return m_startParam; }
double OdDbEllipse::endParam() const { assertReadEnabled(); return m_endParam; }
// An arc keeps its end point: moving the start of 0..pi to pi/2 gives pi/2..pi. Moving it past the
// end, to 3 pi/2, leads on round the ellipse and gives an end of 3 pi.
void OdDbEllipse::setStartParam(double t) {
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  double e = m_endParam >= k2Pi ? m_endParam - k2Pi : m_endParam;
  // Has to be asked before m_startParam changes, since isClosed compares the stored parameters. A
  // full ellipse stays full and only its start moves.
  bool full = isClosed();
  m_startParam = t;
  m_endParam = full ? t + k2Pi : e;
  normParams(m_startParam, m_endParam);
}
// An end equal to the start closes the ellipse, because normParams reads an empty span as a whole
// turn.
void OdDbEllipse::setEndParam(double t) {
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_endParam = t;
  normParams(m_startParam, m_endParam);
}
// Angles are measured at the centre from the major axis and differ from parameters unless the
// ratio is 1. With ratio 0.5, an angle of 45 degrees is atan2(0.707, 0.354), a parameter of about
// 1.107.
double OdDbEllipse::paramAtAngle(double a) const {
  assertReadEnabled();
  if (!isFiniteVal(a)) throw OdError(eInvalidInput);
  double t = std::atan2(std::sin(a), m_ratio * std::cos(a));
  // Whole turns of the angle are kept, so that an end angle of 2 pi stays 2 pi.
  double turns = std::floor(a / k2Pi);
  double r = normAngle(t) + turns * k2Pi;
  // An angle a hair below a whole turn still floors to the turn before. It is set to the exact
  // multiple so that rounding does not leave an almost closed ellipse.
  if (std::fabs(a - (turns + 1) * k2Pi) < 1e-12) r = (turns + 1) * k2Pi;
  return r;
}
double OdDbEllipse::angleAtParam(double t) const {
  assertReadEnabled();
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);
  double turns = std::floor(t / k2Pi);
  double a = normAngle(std::atan2(m_ratio * std::sin(t), std::cos(t))) + turns * k2Pi;
  if (std::fabs(t - (turns + 1) * k2Pi) < 1e-12) a = (turns + 1) * k2Pi;
  return a;
}
double OdDbEllipse::startAngle() const { return angleAtParam(startParam()); }
double OdDbEllipse::endAngle() const { return angleAtParam(endParam()); }
// The angle is converted with the present ratio and only the parameter is stored. A later change
// of the ratio therefore shifts the angle but not the parameter.
void OdDbEllipse::setStartAngle(double a) { setStartParam(paramAtAngle(a)); }
void OdDbEllipse::setEndAngle(double a) { setEndParam(paramAtAngle(a)); }

// The last two results are angles and not parameters, matching what set takes.
void OdDbEllipse::get(OdGePoint3d& c, OdGeVector3d& n, OdGeVector3d& major, double& ratio, double& a0,
                      double& a1) const {
  assertReadEnabled();
  c = m_center;
  n = m_normal;
  major = m_majorAxis;
  ratio = m_ratio;
  a0 = startAngle();
  a1 = endAngle();
}

// Returns an error where the single setters throw, and checks everything before write access is
// asked, so a refused call changes nothing. The ratio may exceed 1 by rounding and is then stored
// as 1.
OdResult OdDbEllipse::set(const OdGePoint3d& c, const OdGeVector3d& n, const OdGeVector3d& major, double ratio,
                          double a0, double a1) {
  if (!isFiniteVal(c) || !isFiniteVal(n) || !isFiniteVal(major) || !isFiniteVal(a0) || !isFiniteVal(a1)) return eInvalidInput;
  if (n.isZeroLength() || major.isZeroLength() || !(ratio > 0.0 && ratio <= 1.0 + 1e-12)) return eInvalidInput;
  // The axes are compared as unit vectors, so the tolerance does not depend on the ellipse's size.
  if (std::fabs(n.normal().dotProduct(major.normal())) > 1e-9) return eInvalidInput;
  assertWriteEnabled();
  m_center = c;
  m_normal = keepUnit(n);
  m_majorAxis = major;
  m_ratio = std::min(1.0, ratio);
  // paramAtAngle uses m_ratio, so this must stay after the new ratio is stored.
  double s = paramAtAngle(a0), e = paramAtAngle(a1);
  // Equal angles, or angles one turn apart, mean the whole ellipse. The end is then built from the
  // start so that the span is a full turn however the conversion rounds.
  bool full = std::fabs(std::fabs(a1 - a0) - k2Pi) < 1e-12 || a0 == a1;
  m_startParam = s;
  m_endParam = full ? s + k2Pi : e;
  normParams(m_startParam, m_endParam);
  return eOk;
}

bool OdDbEllipse::isNull() const { assertReadEnabled(); return m_majorAxis.isZeroLength(); }
// Tests the parameter span and not the end points. normParams stores near-full spans as exact
// turns, which is why such a narrow tolerance is enough.
bool OdDbEllipse::isClosed() const {
  assertReadEnabled();
  return std::fabs(m_endParam - m_startParam - k2Pi) < 1e-12;
}

// The geometry arc takes unit axes and separate radii, so the major axis is split into direction
// and length. Callers test isNull first where the axis may be zero, as it has no direction.
OdGeEllipArc3d OdDbEllipse::geEllipse() const {
  assertReadEnabled();
  double R = m_majorAxis.length();
  OdGeVector3d u = m_majorAxis.normal();
  return OdGeEllipArc3d(m_center, u, m_normal.crossProduct(u), R, R * m_ratio, m_startParam, m_endParam);
}

OdResult OdDbEllipse::getStartParam(double& t) const { assertReadEnabled(); t = m_startParam; return eOk; }
OdResult OdDbEllipse::getEndParam(double& t) const { assertReadEnabled(); t = m_endParam; return eOk; }
// The area between the arc and its chord, the sine term taking off the triangle. With R 2 and
// ratio 0.5, a full turn gives 2 pi and half a turn gives pi.
OdResult OdDbEllipse::getArea(double& a) const {
  assertReadEnabled();
  double R = m_majorAxis.length(), d = m_endParam - m_startParam;
  a = 0.5 * R * R * m_ratio * (d - std::sin(d));
  return eOk;
}

OdResult OdDbEllipse::getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  double s = m_startParam, e = m_endParam;
  bool full = isClosed();
  std::vector<double> cuts;
  for (double t : params) {
    if (!isFiniteVal(t)) return eInvalidInput;
    // Brings the parameter into the turn that begins at the start. For an arc from 3 pi/2 to 5
    // pi/2, a cut at pi/4 becomes 9 pi/4 and so lies on the arc.
    double u = s + normAngle(t - s);
    if (u > e + 1e-9) return eInvalidInput;
    // A cut at either end of an open arc is dropped, as it would make an empty piece. On a full
    // ellipse the start is a place like any other, so a cut there counts.
    if (full || (u > s + 1e-9 && u < e - 1e-9)) cuts.push_back(u);
  }
  std::sort(cuts.begin(), cuts.end());
  // Works only on sorted values: near-equal neighbours merge into one cut. Otherwise the piece
  // between them would be almost empty, and normParams would widen it to a whole turn.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= 1e-9; }), cuts.end());
  // A closed ellipse is cut into as many pieces as there are cuts, the last one running over the
  // old start back to the first cut. One cut gives one full ellipse that begins there.
  if (full) {
    if (cuts.empty()) return eInvalidInput;
    cuts.push_back(cuts.front() + k2Pi);
  } else {
    // The arc's own ends join the cuts, so two inner cuts make three pieces. Without inner cuts
    // the result is one copy of the arc.
    cuts.insert(cuts.begin(), s);
    cuts.push_back(e);
  }
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    OdDbEllipsePtr p = newLike<OdDbEllipse>(this);
    // Starts from a whole ellipse and then narrows it. The cuts are parameters and must go through
    // the parameter setters, since set would read them as angles.
    p->set(m_center, m_normal, m_majorAxis, m_ratio, 0.0, k2Pi);
    p->setStartParam(cuts[i]);
    p->setEndParam(cuts[i + 1]);
    curves.append(OdRxObjectPtr(p));
  }
  return eOk;
}

// Turning the normal over flips the derived minor axis, so the point at t is now found at -t. The
// range therefore becomes -end..-start: 0..pi/2 turns into 3 pi/2..2 pi.
OdResult OdDbEllipse::reverseCurve() {
  assertWriteEnabled();
  double s = -m_endParam, e = -m_startParam;
  m_normal = -m_normal;
  m_startParam = s;
  m_endParam = e;
  normParams(m_startParam, m_endParam);
  return eOk;
}

OdResult OdDbEllipse::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  if (isNull()) return eDegenerateGeometry;
  // The caller receives a new curve and has to delete it.
  curve = new OdGeEllipArc3d(geEllipse());
  return eOk;
}

OdResult OdDbEllipse::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d*, const OdGeTol&) {
  // The type test is what makes the cast below valid.
  if (curve.type() != OdGe::kEllipArc3d) return eNotApplicable;
  const auto& g = static_cast<const OdGeEllipArc3d&>(curve);
  OdGeVector3d major = g.majorAxis() * g.majorRadius(), minor = g.minorAxis() * g.minorRadius();
  double shift = 0.0;
  if (g.minorRadius() > g.majorRadius()) {
    std::swap(major, minor);
    major = -major;  // keeps the turning sense: t' = t - pi/2
    shift = kPi / 2;
  }
  if (major.isZeroLength() || minor.isZeroLength()) return eInvalidInput;
  assertWriteEnabled();
  m_center = g.center();
  m_majorAxis = major;
  m_normal = major.crossProduct(minor).normal();
  m_ratio = minor.length() / major.length();
  m_startParam = g.startAng() - shift;
  m_endParam = g.endAng() - shift;
  normParams(m_startParam, m_endParam);
  return eOk;
}

OdGeCurve3d* OdDbEllipse::intersectionCurve(bool) const {
  if (isNull()) return nullptr;
  return new OdGeEllipArc3d(geEllipse());
}

OdResult OdDbEllipse::subTransformBy(const OdGeMatrix3d& m) {
  // The images of two conjugate semi-diameters; the principal ones follow from them.
  OdGeVector3d u = m * m_majorAxis, v = m * minorAxis();
  OdGeVector3d major, minor;
  double t = principalAxes(u, v, major, minor);
  OdGeVector3d n = major.crossProduct(minor);
  // A transform that flattens the ellipse to a line is refused here, before any member has
  // changed.
  if (n.isZeroLength()) return eInvalidInput;
  m_center.transformBy(m);
  m_majorAxis = major;
  m_normal = keepUnit(n);
  m_ratio = std::min(1.0, minor.length() / major.length());
  // Asked before the start parameter moves. The shift t carries the old parameters over to the new
  // axes, and a full ellipse gets its end rebuilt as exactly one turn further.
  bool full = isClosed();
  m_startParam -= t;
  m_endParam = full ? m_startParam + k2Pi : m_endParam - t;
  normParams(m_startParam, m_endParam);
  return eOk;
}

// The order is fixed: 0 is the centre, 1 and 3 the ends of the major axis, 2 and 4 those of the
// minor one. subMoveGripPointsAt relies on these indices.
OdResult OdDbEllipse::subGetGripPoints(OdGePoint3dArray& pts) const {
  OdGeVector3d mi = minorAxis();
  pts.append(m_center);
  pts.append(m_center + m_majorAxis);
  pts.append(m_center + mi);
  pts.append(m_center - m_majorAxis);
  pts.append(m_center - mi);
  return eOk;
}
OdResult OdDbEllipse::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbEllipse::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // The centre wins over any other grip in the list: the whole ellipse moves by the offset once
  // and the remaining grips are not applied on top.
  for (int i : indices)
    if (i == 0) {
      m_center += offset;
      return eOk;
    }
  for (int i : indices) {
    if (i == 1 || i == 3) {
      // Only the offset's part in the plane counts, which keeps the axis square to the normal.
      // Grip 3 works on the opposite end and the sign is turned back when storing.
      OdGeVector3d a = (i == 1 ? m_majorAxis : -m_majorAxis) + offset.orthoProject(m_normal);
      if (a.isZeroLength()) return eInvalidInput;
      // The minor length is kept while the major one changes: lengths 4 and 2 dragged out to 8
      // give the ratio 0.25. If the major axis becomes the shorter one, the ratio stops at 1 and
      // the ellipse becomes a circle.
      double minorLen = m_majorAxis.length() * m_ratio;
      m_majorAxis = i == 1 ? a : -a;
      m_ratio = std::min(1.0, minorLen / a.length());
      return eOk;
    }
    if (i == 2 || i == 4) {
      OdGeVector3d dirm = m_normal.crossProduct(m_majorAxis).normal();
      // Only movement along the minor axis counts, outward being positive for both grips. With a
      // major length of 4 and a minor one of 2, dragging out by 1 gives 3 and the ratio 0.75. A
      // drag onto or across the centre is refused.
      double len = m_majorAxis.length() * m_ratio + (i == 2 ? 1 : -1) * offset.dotProduct(dirm);
      if (len <= 0.0) return eInvalidInput;
      m_ratio = std::min(1.0, len / m_majorAxis.length());
      return eOk;
    }
  }
  return eOk;
}
OdResult OdDbEllipse::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}
OdResult OdDbEllipse::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick,
                                        const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray& points,
                                        OdIntArray&) const {
  OdGeEllipArc3d g = geEllipse();
  switch (mode) {
    case OdDb::kOsModeCen: points.append(m_center); break;
    case OdDb::kOsModeEnd:
      if (!isClosed()) {
        points.append(g.startPoint());
        points.append(g.endPoint());
      }
      break;
    case OdDb::kOsModeMid:
      if (!isClosed()) points.append(g.evalPoint(0.5 * (m_startParam + m_endParam)));
      break;
    case OdDb::kOsModeQuad:
      // Eight quarter turns are tried because the end may lie beyond 2 pi. An arc from 3 pi/2 to 5
      // pi/2 finds 3 pi/2, 2 pi and 5 pi/2. The last condition keeps a full ellipse from giving
      // its starting quadrant twice.
      for (int k = 0; k < 8; ++k) {
        double t = k * kPi / 2;
        if (t >= m_startParam - 1e-12 && t <= m_endParam + 1e-12 && t < k2Pi + m_startParam - 1e-12)
          points.append(g.evalPoint(t));
      }
      break;
    case OdDb::kOsModeNear: points.append(g.closestPointTo(pick)); break;
    default: break;
  }
  return eOk;
}

// Fields: version 1; centre, normal, major axis, ratio, start and end parameter.
OdResult OdDbEllipse::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d c = filer->rdPoint3d();
  OdGeVector3d n = filer->rdVector3d(), a = filer->rdVector3d();
  double ratio = filer->rdDouble(), s = filer->rdDouble(), e = filer->rdDouble();
  // The normal is checked as the ellipse keeps it: a finite one too long to measure comes out of its
  // normalising as zero.
  if (isFiniteVal(n)) n = keepUnit(n);
  bool turned = false;
  // squareFileAxis needs the unit normal, so it comes last in the chain. Fields of this class are
  // assigned only after the record has passed.
  if (!isFileEllipse(c, n, a) || !isFiniteVal(s) || !isFiniteVal(e) || !squareFileAxis(n, a, turned))
    return eInvalidInput;
  if (turned) refuseFileValue(filer, 11);
  if (!takeFileRatio(n, a, ratio, s, e)) {
    ratio = m_ratio;
    refuseFileValue(filer, 40);
  }
  m_center = c;
  m_normal = n;
  m_majorAxis = a;
  m_ratio = ratio;
  m_startParam = s;
  m_endParam = e;
  return eOk;
}
void OdDbEllipse::dwgOutFields(OdDbDwgFiler* filer) const {
  // The order and the version number must match dwgInFields. Start and end go out as parameters,
  // not as angles.
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_center);
  filer->wrVector3d(m_normal);
  filer->wrVector3d(m_majorAxis);
  filer->wrDouble(m_ratio);
  filer->wrDouble(m_startParam);
  filer->wrDouble(m_endParam);
}
void OdDbEllipse::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbEllipse"));
  filer->wrPoint3d(10, m_center);
  filer->wrVector3d(11, m_majorAxis);
  filer->wrVector3d(210, m_normal);
  filer->wrDouble(40, m_ratio);
  filer->wrDouble(41, m_startParam);
  filer->wrDouble(42, m_endParam);
}
OdResult OdDbEllipse::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbEllipse"))) return eBadDxfSequence;
  // Groups may come in any order or be absent, so reading starts from the present values and an
  // absent group keeps its own. The checks wait until the whole set is known.
  OdGePoint3d center = m_center;
  OdGeVector3d major = m_majorAxis, normal = m_normal;
  double ratio = m_ratio, start = m_startParam, end = m_endParam;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 10) filer->rdPoint3d(center);
    else if (code == 11) filer->rdVector3d(major);
    else if (code == 210) normal = rdNormal(filer, normal);
    else if (code == 40) ratio = filer->rdDouble();
    else if (code == 41) start = filer->rdDouble();
    else if (code == 42) end = filer->rdDouble();
    else {
      // The first foreign group ends this section and is put back, so that whoever reads on still
      // finds it.
      filer->pushBackItem();
      break;
    }
  }
  bool turned = false;
  if (!isFileEllipse(center, normal, major) || !isFiniteVal(start) || !isFiniteVal(end) ||
      !squareFileAxis(normal, major, turned))
    return eInvalidInput;
  if (turned) refuseDxfValue(filer, 11);
  // A file may give any parameters, so they are brought into range first. takeFileRatio does so
  // again only when it swaps the axes.
  normParams(start, end);
  if (!takeFileRatio(normal, major, ratio, start, end)) {
    ratio = m_ratio;
    refuseDxfValue(filer, 40);
  }
  m_center = center;
  m_majorAxis = major;
  m_normal = normal;
  m_ratio = ratio;
  m_startParam = start;
  m_endParam = end;
  return eOk;
}

// ---------------------------------------------------------------- spline

OdDbSpline::OdDbSpline() = default;
OdDbSpline::~OdDbSpline() = default;

OdResult OdDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic, const OdGePoint3dArray& cps,
                                  const OdGeDoubleArray& knots, const OdGeDoubleArray& weights, double cpTol,
                                  double knotTol) {
  // The curves built here are thrown away at once; only their constructors' checks matter. A bad
  // definition is refused before any member changes.
  try {
    // The geometry curve checks the definition.
    if (rational) OdGeNurbCurve3d(degree, OdGeKnotVector(knots), cps, weights, periodic);
    else OdGeNurbCurve3d(degree, OdGeKnotVector(knots), cps, periodic);
  } catch (const OdError&) {
    return eInvalidInput;
  }
  assertWriteEnabled();
  m_degree = degree;
  m_closed = closed;
  m_periodic = periodic;
  m_controlPoints = cps;
  m_knots = knots;
  // Empty weights are what marks a spline as not rational; isRational and the writers look at
  // nothing else.
  m_weights = rational ? weights : OdGeDoubleArray();
  m_controlPtTol = cpTol;
  m_knotTol = knotTol;
  // The new definition no longer follows from the old fit points. If they were kept, the next fit
  // edit would rebuild the curve from them and lose this one.
  m_fitPoints.clear();
  m_startTangent = m_endTangent = OdGeVector3d();
  return eOk;
}

void OdDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic, OdGePoint3dArray& cps,
                              OdGeDoubleArray& knots, OdGeDoubleArray& weights, double& cpTol, double& knotTol) const {
  assertReadEnabled();
  degree = m_degree;
  rational = !m_weights.isEmpty();
  // Reports the derived state, so a spline whose end points meet counts as closed even when
  // m_closed is false.
  closed = isClosed();
  periodic = m_periodic;
  cps = m_controlPoints;
  knots = m_knots;
  weights = m_weights;
  cpTol = m_controlPtTol;
  knotTol = m_knotTol;
}

// A zero tangent means that the end is free, which is what the two flags tell the fitting. Members
// are set only after the curve has been built and read out, so a failed fit keeps the old
// definition.
OdResult OdDbSpline::rebuildFromFit() {
  try {
    OdGeNurbCurve3d g(m_fitPoints, m_startTangent, m_endTangent, !m_startTangent.isZeroLength(),
                      !m_endTangent.isZeroLength());
    int deg;
    bool rat, per;
    OdGeKnotVector kv;
    OdGePoint3dArray cps;
    OdGeDoubleArray w;
    g.getDefinitionData(deg, rat, per, kv, cps, w);
    m_degree = deg;
    m_controlPoints = cps;
    m_knots = kv.getArray();
    // The fitted curve is stored without weights, so weights from an earlier definition must go or
    // they would no longer match the control points.
    m_weights.clear();
  } catch (const OdError&) {
    return eInvalidInput;
  }
  return eOk;
}

OdResult OdDbSpline::setFitData(const OdGePoint3dArray& fit, int degree, double fitTol, const OdGeVector3d& t0,
                                const OdGeVector3d& t1) {
  if (fit.size() < 2 || degree < 1) return eInvalidInput;
  for (const OdGePoint3d& p : fit)
    if (!isFiniteVal(p)) return eInvalidInput;
  assertWriteEnabled();
  // rebuildFromFit reads the members, so the new fit data has to be stored before it is known to
  // work. These copies let a failure put back the points, tangents and definition.
  OdGePoint3dArray oldFit = m_fitPoints, oldCps = m_controlPoints;
  OdGeDoubleArray oldKnots = m_knots, oldWeights = m_weights;
  int oldDegree = m_degree;
  OdGeVector3d o0 = m_startTangent, o1 = m_endTangent;
  m_fitPoints = fit;
  m_fitTol = fitTol;
  m_startTangent = t0;
  m_endTangent = t1;
  OdResult r = rebuildFromFit();
  if (r != eOk) {
    m_fitPoints = oldFit;
    m_controlPoints = oldCps;
    m_knots = oldKnots;
    m_weights = oldWeights;
    m_degree = oldDegree;
    m_startTangent = o0;
    m_endTangent = o1;
  }
  return r;
}

OdResult OdDbSpline::getFitData(OdGePoint3dArray& fit, int& degree, double& fitTol, bool& tangentsExist,
                                OdGeVector3d& t0, OdGeVector3d& t1) const {
  assertReadEnabled();
  // A spline defined by control points alone has no fit data to report, and the outputs stay
  // untouched.
  if (m_fitPoints.isEmpty()) return eNotApplicable;
  fit = m_fitPoints;
  degree = m_degree;
  fitTol = m_fitTol;
  tangentsExist = !m_startTangent.isZeroLength() || !m_endTangent.isZeroLength();
  t0 = m_startTangent;
  t1 = m_endTangent;
  return eOk;
}

bool OdDbSpline::hasFitData() const { assertReadEnabled(); return !m_fitPoints.isEmpty(); }
// Drops the points and tangents but keeps knots and control points, so the shape stays. From then
// on the grips are the control points.
void OdDbSpline::purgeFitData() {
  assertWriteEnabled();
  m_fitPoints.clear();
  m_startTangent = m_endTangent = OdGeVector3d();
}
int OdDbSpline::degree() const { assertReadEnabled(); return m_degree; }
bool OdDbSpline::isRational() const { assertReadEnabled(); return !m_weights.isEmpty(); }
int OdDbSpline::numControlPoints() const { assertReadEnabled(); return m_controlPoints.size(); }
int OdDbSpline::numFitPoints() const { assertReadEnabled(); return m_fitPoints.size(); }
// A bad index comes back as an error code and leaves the output alone, whereas weightAt throws for
// it.
OdResult OdDbSpline::getControlPointAt(int i, OdGePoint3d& p) const {
  assertReadEnabled();
  if (i < 0 || i >= (int)m_controlPoints.size()) return eInvalidIndex;
  p = m_controlPoints[i];
  return eOk;
}
OdResult OdDbSpline::setControlPointAt(int i, const OdGePoint3d& p) {
  if (i < 0 || i >= numControlPoints()) return eInvalidIndex;
  if (!isFiniteVal(p)) return eInvalidInput;
  assertWriteEnabled();
  m_controlPoints[i] = p;
  // Moving a control point takes the curve off its fit points, so they are dropped.
  m_fitPoints.clear();
  return eOk;
}
OdResult OdDbSpline::getFitPointAt(int i, OdGePoint3d& p) const {
  assertReadEnabled();
  if (i < 0 || i >= (int)m_fitPoints.size()) return eInvalidIndex;
  p = m_fitPoints[i];
  return eOk;
}
double OdDbSpline::weightAt(int i) const {
  assertReadEnabled();
  if (i < 0 || i >= (int)m_controlPoints.size()) throw OdError(eInvalidIndex);
  // A spline without weights behaves as if each were 1.
  return m_weights.isEmpty() ? 1.0 : m_weights[i];
}
bool OdDbSpline::isNull() const { assertReadEnabled(); return m_controlPoints.isEmpty(); }
bool OdDbSpline::isClosed() const {
  assertReadEnabled();
  // The flags decide first. Otherwise the first and last control points must coincide, and a
  // single point does not count as closed.
  if (m_closed || m_periodic) return true;
  return m_controlPoints.size() > 1 && m_controlPoints.first().isEqualTo(m_controlPoints.last());
}
bool OdDbSpline::isPeriodic() const { assertReadEnabled(); return m_periodic; }

OdResult OdDbSpline::getArea(double& area) const { return OdDbCurve::getArea(area); }

OdResult OdDbSpline::reverseCurve() {
  assertWriteEnabled();
  OdGeCurve3d* g = nullptr;
  if (getOdGeCurve(g) != eOk) return eDegenerateGeometry;
  // getOdGeCurve hands over a new curve, so the holder takes it and frees it on every way out. The
  // cast is valid because that method builds nothing but NURBS curves.
  GeCurvePtr hold(g);
  static_cast<OdGeNurbCurve3d*>(g)->reverseParam();
  int deg;
  bool rat, per;
  OdGeKnotVector kv;
  OdGePoint3dArray cps;
  OdGeDoubleArray w;
  static_cast<OdGeNurbCurve3d*>(g)->getDefinitionData(deg, rat, per, kv, cps, w);
  m_controlPoints = cps;
  m_knots = kv.getArray();
  m_weights = rat ? w : OdGeDoubleArray();
  OdGePoint3dArray fit;
  // Testing before decrementing keeps the unsigned index from wrapping past zero, and an empty
  // list runs no steps.
  for (unsigned int i = m_fitPoints.size(); i-- > 0;) fit.append(m_fitPoints[i]);
  m_fitPoints = fit;
  // Each end takes the other's tangent with its sign turned. Both are computed before either is
  // stored, since storing the first would spoil the source of the second.
  OdGeVector3d t0 = -m_endTangent, t1 = -m_startTangent;
  m_startTangent = t0;
  m_endTangent = t1;
  return eOk;
}

OdResult OdDbSpline::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  assertReadEnabled();
  if (m_controlPoints.isEmpty()) return eDegenerateGeometry;
  try {
    OdGeNurbCurve3d* g =
        m_weights.isEmpty()
            ? new OdGeNurbCurve3d(m_degree, OdGeKnotVector(m_knots), m_controlPoints, m_periodic)
            : new OdGeNurbCurve3d(m_degree, OdGeKnotVector(m_knots), m_controlPoints, m_weights, m_periodic);
    if (!m_fitPoints.isEmpty()) {
      // Fit data the geometry refuses does not fail the call; the caller still gets a curve.
      try {
        g->setFitData(m_fitPoints, m_startTangent, m_endTangent);
        // setFitData may redefine the curve; keep the stored definition.
        if (m_weights.isEmpty()) g->set(m_degree, OdGeKnotVector(m_knots), m_controlPoints, OdGeDoubleArray(), m_periodic);
      } catch (const OdError&) {
      }
    }
    curve = g;
  } catch (const OdError&) {
    return eDegenerateGeometry;
  }
  return eOk;
}

OdResult OdDbSpline::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d*, const OdGeTol&) {
  if (curve.type() != OdGe::kNurbCurve3d) return eNotApplicable;
  const auto& g = static_cast<const OdGeNurbCurve3d&>(curve);
  int deg;
  bool rat, per;
  OdGeKnotVector kv;
  OdGePoint3dArray cps;
  OdGeDoubleArray w;
  g.getDefinitionData(deg, rat, per, kv, cps, w);
  if (cps.isEmpty()) return eInvalidInput;
  assertWriteEnabled();
  m_degree = deg;
  m_periodic = per;
  // The geometry gives no separate closed flag here, so isClosed goes by the periodic flag and the
  // meeting of the end points.
  m_closed = false;
  m_controlPoints = cps;
  m_knots = kv.getArray();
  m_weights = rat ? w : OdGeDoubleArray();
  m_fitPoints.clear();
  if (g.hasFitData()) {
    OdGeTol t;
    bool tangents;
    g.getFitData(m_fitPoints, t, tangents, m_startTangent, m_endTangent);
    m_fitTol = t.equalPoint();
    if (!tangents) m_startTangent = m_endTangent = OdGeVector3d();
  }
  return eOk;
}

// Turns the error code into a null pointer. A returned curve belongs to the caller.
OdGeCurve3d* OdDbSpline::intersectionCurve(bool) const {
  OdGeCurve3d* g = nullptr;
  return getOdGeCurve(g) == eOk ? g : nullptr;
}

OdResult OdDbSpline::subTransformBy(const OdGeMatrix3d& m) {
  // Control and fit points move together, so the definition needs no refit. A normal that cannot
  // be carried over becomes zero, which means none.
  for (OdGePoint3d& p : m_controlPoints) p.transformBy(m);
  for (OdGePoint3d& p : m_fitPoints) p.transformBy(m);
  m_startTangent.transformBy(m);
  m_endTangent.transformBy(m);
  if (!m_normal.isZeroLength() && !tryTransformNormal(m, m_normal, m_normal)) m_normal = OdGeVector3d();
  return eOk;
}

OdResult OdDbSpline::subGetGripPoints(OdGePoint3dArray& pts) const {
  pts.append(m_fitPoints.isEmpty() ? m_controlPoints : m_fitPoints);
  return eOk;
}
OdResult OdDbSpline::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // A reference, so that moves reach the stored points. It picks the same list as
  // subGetGripPoints, which keeps the indices in step.
  OdGePoint3dArray& pts = m_fitPoints.isEmpty() ? m_controlPoints : m_fitPoints;
  for (int i : indices) {
    if (i < 0 || i >= (int)pts.size()) return eInvalidIndex;
    pts[i] += offset;
  }
  // Moving fit points leaves the old control points behind, so the definition is computed anew.
  // Moved control points are the definition already.
  if (!m_fitPoints.isEmpty()) return rebuildFromFit();
  return eOk;
}
OdResult OdDbSpline::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbSpline::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}

// Fields: version 2; degree, flags, tolerances, knots, control points, weights, fit data, the normal read
// (zero for none). Version 1 ends before the normal.
namespace {
// Whether a file's spline definition holds numbers only: nothing stands in for a point, knot, weight or
// tangent that is none.
bool isFileSplineFinite(const OdGeDoubleArray& knots, const OdGeDoubleArray& weights, const OdGePoint3dArray& cps,
                        const OdGePoint3dArray& fit, const OdGeVector3d& t0, const OdGeVector3d& t1) {
  auto allFinite = [](const auto& values) {
    return std::all_of(values.begin(), values.end(), [](const auto& v) { return isFiniteVal(v); });
  };
  return allFinite(knots) && allFinite(weights) && allFinite(cps) && allFinite(fit) && isFiniteVal(t0) &&
         isFiniteVal(t1);
}
}  // namespace

OdResult OdDbSpline::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  // An unknown version may have another layout, so nothing more is read from the record.
  if (version < 1 || version > 2) return eMakeMeProxy;
  OdInt32 deg = filer->rdInt32();
  bool closed = filer->rdBool(), periodic = filer->rdBool();
  double cpTol = filer->rdDouble(), knotTol = filer->rdDouble(), fitTol = filer->rdDouble();
  OdGeDoubleArray knots, w;
  OdGePoint3dArray cps, fit;
  // Each list is read only if the one before succeeded, as a failed count leaves the stream at no
  // known place.
  OdResult read = readCounted(filer, knots, &OdDbDwgFiler::rdDouble);
  if (read == eOk) read = readCounted(filer, cps, &OdDbDwgFiler::rdPoint3d);
  if (read == eOk) read = readCounted(filer, w, &OdDbDwgFiler::rdDouble);
  if (read == eOk) read = readCounted(filer, fit, &OdDbDwgFiler::rdPoint3d);
  if (read != eOk) return read;
  OdGeVector3d t0 = filer->rdVector3d(), t1 = filer->rdVector3d();
  const OdGeVector3d normal = version >= 2 ? filer->rdVector3d() : OdGeVector3d();
  // This covers the single values, which have no result of their own. Only after it and the finite
  // check are the members assigned.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (!isFiniteVal(normal) || !isFileSplineFinite(knots, w, cps, fit, t0, t1)) return eInvalidInput;
  m_degree = deg;
  m_closed = closed;
  m_periodic = periodic;
  m_controlPtTol = cpTol;
  m_knotTol = knotTol;
  m_fitTol = fitTol;
  m_knots = knots;
  m_controlPoints = cps;
  m_weights = w;
  m_fitPoints = fit;
  m_startTangent = t0;
  m_endTangent = t1;
  m_normal = normal.isZeroLength() ? OdGeVector3d() : keepUnit(normal);
  return eOk;
}

void OdDbSpline::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 2);
  filer->wrInt32(m_degree);
  filer->wrBool(m_closed);
  filer->wrBool(m_periodic);
  filer->wrDouble(m_controlPtTol);
  filer->wrDouble(m_knotTol);
  filer->wrDouble(m_fitTol);
  writeCounted(filer, m_knots, &OdDbDwgFiler::wrDouble);
  writeCounted(filer, m_controlPoints, &OdDbDwgFiler::wrPoint3d);
  writeCounted(filer, m_weights, &OdDbDwgFiler::wrDouble);
  writeCounted(filer, m_fitPoints, &OdDbDwgFiler::wrPoint3d);
  filer->wrVector3d(m_startTangent);
  filer->wrVector3d(m_endTangent);
  filer->wrVector3d(m_normal);
}

namespace {
// A flat spline's normal as the file gets it. The plane's sign follows the control points' turn: the
// normal a file gave while the spline still lies across it, else the one facing +Z (else +Y, +X), as
// other readers take a spline without one. False for a spline in no plane.
bool fileNormal(const OdDbSpline& spline, const OdGeVector3d& given, OdGeVector3d& n) {
  OdGePlane plane;
  OdDb::Planarity k = OdDb::kNonPlanar;
  if (spline.getPlane(plane, k) != eOk || k != OdDb::kPlanar) return false;
  n = plane.normal();
  const double tol = 1e-9;
  // Takes the first of z, y and x that is clearly not zero. A normal (0, 0, -1) has lead -1 and is
  // turned to (0, 0, 1). A given normal on the same line wins with its own sign.
  const double lead = std::fabs(n.z) > tol ? n.z : std::fabs(n.y) > tol ? n.y : n.x;
  if (!given.isZeroLength() && given.isParallelTo(n, OdGeTol(tol, tol))) n = given;
  else if (lead < 0) n = -n;
  n = OdGeVector3d(n.x + 0.0, n.y + 0.0, n.z + 0.0);  // no "-0.0" in the file
  return true;
}
}  // namespace

void OdDbSpline::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbSpline"));
  OdGeVector3d n;
  const bool planar = fileNormal(*this, m_normal, n);
  if (planar) filer->wrVector3d(210, n);
  // Bits: 1 closed, 2 periodic, 4 rational, 8 planar. A closed, flat spline without weights gets
  // 9. The reader takes its weights only when bit 4 is set.
  int flags = (isClosed() ? 1 : 0) | (m_periodic ? 2 : 0) | (m_weights.isEmpty() ? 0 : 4) | (planar ? 8 : 0);
  filer->wrInt16(70, static_cast<OdInt16>(flags));
  filer->wrInt16(71, static_cast<OdInt16>(m_degree));
  filer->wrInt16(72, static_cast<OdInt16>(m_knots.size()));
  filer->wrInt16(73, static_cast<OdInt16>(m_controlPoints.size()));
  filer->wrInt16(74, static_cast<OdInt16>(m_fitPoints.size()));
  filer->wrDouble(42, m_knotTol);
  filer->wrDouble(43, m_controlPtTol);
  if (!m_fitPoints.isEmpty()) filer->wrDouble(44, m_fitTol);
  if (!m_startTangent.isZeroLength()) filer->wrVector3d(12, m_startTangent);
  if (!m_endTangent.isZeroLength()) filer->wrVector3d(13, m_endTangent);
  for (double kn : m_knots) filer->wrDouble(40, kn);
  for (double w : m_weights) filer->wrDouble(41, w);
  for (const OdGePoint3d& p : m_controlPoints) filer->wrPoint3d(10, p);
  for (const OdGePoint3d& p : m_fitPoints) filer->wrPoint3d(11, p);
}

OdResult OdDbSpline::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbSpline"))) return eBadDxfSequence;
  OdGeDoubleArray knots, weights;
  OdGePoint3dArray cps, fit;
  OdGeVector3d normal, startTangent = m_startTangent, endTangent = m_endTangent;
  int flags = 0;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 210: {
        OdGeVector3d n;
        filer->rdVector3d(n);
        normal = isFiniteVal(n) && !n.isZeroLength() ? n.normal() : OdGeVector3d();
        break;
      }
      case 70: flags = filer->rdInt16(); break;
      case 71: m_degree = filer->rdInt16(); break;
      // The counts are read past and not used, since the lists grow with each value that follows.
      case 72: case 73: case 74: filer->rdInt16(); break;
      case 42: m_knotTol = rdDxfNumber(filer, m_knotTol, DxfRange::kNotNegative); break;
      case 43: m_controlPtTol = rdDxfNumber(filer, m_controlPtTol, DxfRange::kNotNegative); break;
      case 44: m_fitTol = rdDxfNumber(filer, m_fitTol, DxfRange::kNotNegative); break;
      case 12: filer->rdVector3d(startTangent); break;
      case 13: filer->rdVector3d(endTangent); break;
      case 40: knots.append(filer->rdDouble()); break;
      case 41: weights.append(filer->rdDouble()); break;
      case 10: { OdGePoint3d p; filer->rdPoint3d(p); cps.append(p); break; }
      case 11: { OdGePoint3d p; filer->rdPoint3d(p); fit.append(p); break; }
      // A plain break would leave only the switch and not the loop, hence the jump.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // Weights count only with bit 4. Without it they are dropped, so a bad number among them does
  // not refuse the spline.
  if (!isFileSplineFinite(knots, (flags & 4) ? weights : OdGeDoubleArray(), cps, fit, startTangent, endTangent))
    return eInvalidInput;
  m_startTangent = startTangent;
  m_endTangent = endTangent;
  m_closed = (flags & 1) != 0;
  m_periodic = (flags & 2) != 0;
  m_knots = knots;
  m_weights = (flags & 4) ? weights : OdGeDoubleArray();
  m_controlPoints = cps;
  m_fitPoints = fit;
  m_normal = OdGeVector3d();
  // A file may hold fit points alone. The curve is fitted before the normal is looked at, because
  // the plane test needs a definition to work on.
  if (cps.isEmpty() && fit.size() >= 2 && (r = rebuildFromFit()) != eOk) return r;
  // Only a normal the spline would not get anyway is its own: one read back from the kit's output is not.
  OdGeVector3d facing;
  // For a flat spline in the XY plane, a file normal of (0, 0, 1) is what fileNormal gives by
  // itself and is not kept. (0, 0, -1) differs, so it is stored and written back as it came.
  if (!normal.isZeroLength() && !(fileNormal(*this, OdGeVector3d(), facing) && facing.isEqualTo(normal)))
    m_normal = normal;
  return eOk;
}

OdResult OdDbSpline::getFitTangents(OdGeVector3d& s, OdGeVector3d& e) const {
  assertReadEnabled();
  if (m_fitPoints.isEmpty()) return eNotApplicable;
  s = m_startTangent;
  e = m_endTangent;
  return eOk;
}

namespace {
// Applies a change of the fit data and rebuilds; a failed rebuild restores everything.
template <class F>
OdResult editFit(OdDbSpline* s, OdGePoint3dArray& fit, OdGeVector3d& t0, OdGeVector3d& t1, F change,
                 OdResult (OdDbSpline::*rebuild)()) {
  // The references are the spline's own members, so the change and the restoring act on it
  // directly.
  OdGePoint3dArray oldFit = fit;
  OdGeVector3d o0 = t0, o1 = t1;
  change();
  OdResult r = (s->*rebuild)();
  if (r != eOk) {
    fit = oldFit;
    t0 = o0;
    t1 = o1;
    (s->*rebuild)();
  }
  return r;
}
}  // namespace

// A zero tangent frees that end. A spline without fit points is refused, as there is nothing to
// rebuild from.
OdResult OdDbSpline::setFitTangents(const OdGeVector3d& s, const OdGeVector3d& e) {
  assertReadEnabled();
  if (m_fitPoints.isEmpty()) return eNotApplicable;
  if (!isFiniteVal(s) || !isFiniteVal(e)) return eInvalidInput;
  assertWriteEnabled();
  return editFit(this, m_fitPoints, m_startTangent, m_endTangent, [&] { m_startTangent = s; m_endTangent = e; },
                 &OdDbSpline::rebuildFromFit);
}

OdResult OdDbSpline::setFitPointAt(int i, const OdGePoint3d& p) {
  assertReadEnabled();
  if (m_fitPoints.isEmpty()) return eNotApplicable;
  if (i < 0 || i >= (int)m_fitPoints.size()) return eInvalidIndex;
  if (!isFiniteVal(p)) return eInvalidInput;
  assertWriteEnabled();
  return editFit(this, m_fitPoints, m_startTangent, m_endTangent, [&] { m_fitPoints[i] = p; },
                 &OdDbSpline::rebuildFromFit);
}

// An index equal to the count appends: with three points, 0 to 3 are accepted. A spline with no
// fit points cannot be given its first one here; setFitData does that.
OdResult OdDbSpline::insertFitPointAt(int i, const OdGePoint3d& p) {
  assertReadEnabled();
  if (m_fitPoints.isEmpty()) return eNotApplicable;
  if (i < 0 || i > (int)m_fitPoints.size()) return eInvalidIndex;
  if (!isFiniteVal(p)) return eInvalidInput;
  assertWriteEnabled();
  return editFit(this, m_fitPoints, m_startTangent, m_endTangent, [&] { m_fitPoints.insertAt(i, p); },
                 &OdDbSpline::rebuildFromFit);
}

OdResult OdDbSpline::removeFitPointAt(int i) {
  assertReadEnabled();
  if (m_fitPoints.isEmpty()) return eNotApplicable;
  if (i < 0 || i >= (int)m_fitPoints.size()) return eInvalidIndex;
  // A fit needs at least two points, so neither of the last two can be removed.
  if (m_fitPoints.size() <= 2) return eInvalidInput;
  assertWriteEnabled();
  return editFit(this, m_fitPoints, m_startTangent, m_endTangent, [&] { m_fitPoints.removeAt(i); },
                 &OdDbSpline::rebuildFromFit);
}

double OdDbSpline::fitTolerance() const { assertReadEnabled(); return m_fitTol; }

// Only the number is stored; the curve is not fitted again.
OdResult OdDbSpline::setFitTol(double t) {
  if (!isFiniteVal(t) || t < 0.0) return eInvalidInput;
  assertWriteEnabled();
  m_fitTol = t;
  return eOk;
}

// Works only on a spline that already has weights and does not make one rational. The changed
// curve may leave its fit points, so they are dropped.
OdResult OdDbSpline::setWeightAt(int i, double w) {
  assertReadEnabled();
  if (m_weights.isEmpty()) return eNotApplicable;
  if (i < 0 || i >= (int)m_controlPoints.size()) return eInvalidIndex;
  if (!isFiniteVal(w) || w <= 0.0) return eInvalidInput;
  assertWriteEnabled();
  m_weights[i] = w;
  m_fitPoints.clear();
  return eOk;
}
