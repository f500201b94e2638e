/*
 * Keeps a straight line as two points, a thickness and a normal, and answers the curve, editing,
 * snapping and filing calls on it. The curve parameter is the distance from the start point, so it
 * runs from 0 to the line's length and doubles as the arc length. Range checks on parameters allow
 * a slack of 1e-9 at both ends. Calls that build new lines work on fresh objects and leave this
 * one alone. The filing readers gather values in locals and store them only after their checks, so
 * a refused read leaves the line's own fields as they were.
 */
#include "DbLine.h"

#include <algorithm>

#include "DbMemoryFiler.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"

using namespace kitent;

OdDbLine::OdDbLine() = default;
OdDbLine::~OdDbLine() = default;

OdGePoint3d OdDbLine::startPoint() const { assertReadEnabled(); return m_start; }
OdGePoint3d OdDbLine::endPoint() const { assertReadEnabled(); return m_end; }
// The value is checked before write access is asserted, so a refused point changes nothing; the
// other setters keep the same order.
void OdDbLine::setStartPoint(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_start = p;
}
void OdDbLine::setEndPoint(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_end = p;
}
double OdDbLine::thickness() const { assertReadEnabled(); return m_thickness; }
void OdDbLine::setThickness(double t) {
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_thickness = t;
}
OdGeVector3d OdDbLine::normal() const { assertReadEnabled(); return m_normal; }
void OdDbLine::setNormal(const OdGeVector3d& n) {
  // The unit vector is worked out first, so the member takes a direction only, not the length of
  // the caller's vector.
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}

OdResult OdDbLine::getStartParam(double& t) const { assertReadEnabled(); t = 0.0; return eOk; }
// For a line from (0,0,0) to (3,4,0) the end parameter is 5.
OdResult OdDbLine::getEndParam(double& t) const { assertReadEnabled(); t = m_start.distanceTo(m_end); return eOk; }
OdResult OdDbLine::getStartPoint(OdGePoint3d& p) const { assertReadEnabled(); p = m_start; return eOk; }
OdResult OdDbLine::getEndPoint(OdGePoint3d& p) const { assertReadEnabled(); p = m_end; return eOk; }

OdResult OdDbLine::getPointAtParam(double t, OdGePoint3d& p) const {
  assertReadEnabled();
  double len = m_start.distanceTo(m_end);
  if (!isFiniteVal(t) || t < -1e-9 || t > len + 1e-9) return eInvalidInput;
  // From (0,0,0) to (10,0,0), t = 2.5 gives a quarter of the way, (2.5,0,0). A line without length
  // answers its start instead of dividing by zero.
  p = len > 0.0 ? m_start + (m_end - m_start) * (t / len) : m_start;
  return eOk;
}

OdResult OdDbLine::getParamAtPoint(const OdGePoint3d& p, double& t) const {
  assertReadEnabled();
  if (!isFiniteVal(p)) return eInvalidInput;
  // The nearest point is sought on the bounded segment, so a point well past an end is measured
  // from that end and refused, even when it lies on the line's extension.
  OdGeLineSeg3d seg(m_start, m_end);
  OdGePoint3d c = seg.closestPointTo(p);
  if (c.distanceTo(p) > onTol(p) * 10) return eInvalidInput;
  // The parameter is taken from the nearest point on the segment, not from p, so a point slightly
  // off the line does not lengthen it.
  t = m_start.distanceTo(c);
  return eOk;
}

OdResult OdDbLine::getDistAtParam(double t, double& d) const {
  assertReadEnabled();
  if (!isFiniteVal(t) || t < -1e-9 || t > m_start.distanceTo(m_end) + 1e-9) return eInvalidInput;
  d = t;
  return eOk;
}

// Parameter and distance are the same number here, so the one range check serves both directions.
OdResult OdDbLine::getParamAtDist(double d, double& t) const { return getDistAtParam(d, t); }

OdResult OdDbLine::getFirstDeriv(double t, OdGeVector3d& v) const {
  OdGePoint3d p;
  // The point is discarded; the call is made for its range check on t.
  OdResult r = getPointAtParam(t, p);
  if (r != eOk) return r;
  double len = m_start.distanceTo(m_end);
  // The parameter is a length, so the derivative has length one: (0,0,0) to (3,4,0) gives
  // (0.6,0.8,0) at each valid t.
  v = len > 0.0 ? (m_end - m_start) / len : OdGeVector3d();
  return eOk;
}

OdResult OdDbLine::getSecondDeriv(double t, OdGeVector3d& v) const {
  OdGePoint3d p;
  OdResult r = getPointAtParam(t, p);
  if (r == eOk) v = OdGeVector3d();
  return r;
}

// Cuts the line at the given parameters, in any order. With length 10 and parameters 7, 0, 3, 3
// the cuts become 0, 3, 7, 10 and three lines are appended. An empty list gives one line over the
// whole length.
OdResult OdDbLine::getSplitCurves(const OdGeDoubleArray& params, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  double len = m_start.distanceTo(m_end);
  std::vector<double> cuts;
  for (double t : params) {
    // One bad parameter ends the call before a piece is appended, so the caller's array is not
    // left half filled.
    if (!isFiniteVal(t) || t < -1e-9 || t > len + 1e-9) return eInvalidInput;
    // Cuts at the ends are dropped here because 0 and the length are added below; keeping them
    // would give pieces of no length.
    if (t > 1e-9 && t < len - 1e-9) cuts.push_back(t);
  }
  std::sort(cuts.begin(), cuts.end());
  // The comparison takes b - a without its absolute value, which holds only because the cuts were
  // just sorted.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= 1e-9; }), cuts.end());
  cuts.insert(cuts.begin(), 0.0);
  cuts.push_back(len);
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    OdDbLinePtr l = newLike<OdDbLine>(this);
    OdGePoint3d a, b;
    // The results need no check, since the cuts were held to the valid range above.
    getPointAtParam(cuts[i], a);
    getPointAtParam(cuts[i + 1], b);
    l->setStartPoint(a);
    l->setEndPoint(b);
    l->setNormal(m_normal);
    l->setThickness(m_thickness);
    curves.append(OdRxObjectPtr(l));
  }
  return eOk;
}

OdResult OdDbLine::getOffsetCurves(double dist, OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  if (!isFiniteVal(dist)) return eInvalidInput;
  OdGeVector3d dir = m_end - m_start;
  // Without a direction there is no side to offset to.
  if (dir.isZeroLength()) return eDegenerateGeometry;
  OdGeVector3d side = dir.crossProduct(m_normal);  // right of the direction seen from the normal's tip
  // The cross product vanishes when the line runs along its own normal, where no side can be told.
  if (side.isZeroLength()) return eNotApplicable;
  // Scaling to unit length first makes dist the true gap. With normal (0,0,1), the line (0,0,0) to
  // (10,0,0) offset by 2 becomes (0,-2,0) to (10,-2,0); a negative dist goes to the other side.
  side = side.normal() * dist;
  OdDbLinePtr l = newLike<OdDbLine>(this);
  l->setStartPoint(m_start + side);
  l->setEndPoint(m_end + side);
  l->setNormal(m_normal);
  l->setThickness(m_thickness);
  curves.append(OdRxObjectPtr(l));
  return eOk;
}

OdResult OdDbLine::getProjectedCurve(const OdGePlane& plane, const OdGeVector3d& direction,
                                     OdDbCurvePtr& projected) const {
  assertReadEnabled();
  // A direction lying in the plane never meets it, so such a projection has no answer.
  if (direction.isZeroLength() || direction.isPerpendicularTo(plane.normal())) return eInvalidInput;
  OdDbLinePtr l = newLike<OdDbLine>(this);
  l->setStartPoint(m_start.project(plane, direction));
  l->setEndPoint(m_end.project(plane, direction));
  l->setNormal(m_normal);
  projected = l;
  return eOk;
}

// Lengthens the line to a parameter outside its range. With length 10, t = 12 moves the end 2
// further and t = -3 moves the start back by 3; values from 0 to 10 are refused. Moving the start
// also moves the origin of the parameter, so parameters taken earlier no longer name the same
// points.
OdResult OdDbLine::extend(double t) {
  assertReadEnabled();
  double len = m_start.distanceTo(m_end);
  if (!isFiniteVal(t) || len == 0.0) return eInvalidInput;
  OdGeVector3d u = (m_end - m_start) / len;
  if (t < 0.0) {
    assertWriteEnabled();
    m_start = m_start + u * t;
  } else if (t > len) {
    assertWriteEnabled();
    m_end = m_start + u * t;
  } else {
    return eInvalidInput;
  }
  return eOk;
}

OdResult OdDbLine::extend(bool extendStart, const OdGePoint3d& to) {
  assertReadEnabled();
  if (!isFiniteVal(to)) return eInvalidInput;
  OdGeLine3d line(m_start, m_end);
  // The test uses the endless line, so points beyond the ends pass. Coincident ends are refused
  // because they give that line no direction.
  if (m_start.isEqualTo(m_end) || !line.isOn(to, OdGeTol(onTol(to) * 10))) return eInvalidInput;
  assertWriteEnabled();
  (extendStart ? m_start : m_end) = to;
  return eOk;
}

OdResult OdDbLine::reverseCurve() {
  assertWriteEnabled();
  // The length stays, but a point at parameter t is now at length - t, and the side of a positive
  // offset changes over.
  std::swap(m_start, m_end);
  return eOk;
}

OdResult OdDbLine::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  assertReadEnabled();
  // The segment is newly allocated and passes to the caller. It carries the two points only, not
  // the thickness or the normal.
  curve = new OdGeLineSeg3d(m_start, m_end);
  return eOk;
}

OdResult OdDbLine::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d* normal, const OdGeTol&) {
  // This check is what allows the cast below.
  if (curve.type() != OdGe::kLineSeg3d) return eNotApplicable;
  const auto& s = static_cast<const OdGeLineSeg3d&>(curve);
  OdGeVector3d n = m_normal;
  // A null pointer keeps the present normal; a given one must have a direction and is stored at
  // unit length.
  if (normal) {
    if (normal->isZeroLength()) return eInvalidInput;
    n = normal->normal();
  }
  assertWriteEnabled();
  m_start = s.startPoint();
  m_end = s.endPoint();
  m_normal = n;
  return eOk;
}

OdGeCurve3d* OdDbLine::intersectionCurve(bool extend) const {
  // An endless line needs two distinct points, so a line without length stays a segment even when
  // extension is asked for.
  if (extend && !m_start.isEqualTo(m_end)) return new OdGeLine3d(m_start, m_end);
  return new OdGeLineSeg3d(m_start, m_end);
}

OdResult OdDbLine::subTransformBy(const OdGeMatrix3d& m) {
  OdGeVector3d n = m_normal;
  // Done before the points move, so a matrix that the normal cannot follow leaves the line as it
  // was.
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;
  m_start.transformBy(m);
  m_end.transformBy(m);
  // The old and the new normal are both needed here, so m_normal is replaced only afterwards.
  m_thickness = transformThickness(m, m_normal, m_thickness, n);
  m_normal = n;
  return eOk;
}

OdResult OdDbLine::subExplode(OdRxObjectPtrArray&) const { return eNotApplicable; }

OdResult OdDbLine::subGetGripPoints(OdGePoint3dArray& pts) const {
  // The order start, middle, end is what subMoveGripPointsAt takes its indices from.
  pts.append(m_start);
  pts.append(m_start + (m_end - m_start) * 0.5);
  pts.append(m_end);
  return eOk;
}

OdResult OdDbLine::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  for (int i : indices) {
    if (i == 0) m_start += offset;
    else if (i == 1) { m_start += offset; m_end += offset; }
    else if (i == 2) m_end += offset;
  }
  return eOk;
}

OdResult OdDbLine::subGetStretchPoints(OdGePoint3dArray& pts) const {
  pts.append(m_start);
  pts.append(m_end);
  return eOk;
}

OdResult OdDbLine::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  for (int i : indices) {
    if (i == 0) m_start += offset;
    else if (i == 1) m_end += offset;
  }
  return eOk;
}

OdResult OdDbLine::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick, const OdGePoint3d& last,
                                     const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const {
  OdGeLineSeg3d seg(m_start, m_end);
  switch (mode) {
    case OdDb::kOsModeEnd: points.append(m_start); points.append(m_end); break;
    case OdDb::kOsModeMid: points.append(seg.midPoint()); break;
    case OdDb::kOsModeNear: points.append(seg.closestPointTo(pick)); break;
    case OdDb::kOsModePerp: {
      if (m_start.isEqualTo(m_end)) break;
      OdGeLine3d line(m_start, m_end);
      // The foot of the perpendicular from the last point is taken on the endless line, so it may
      // lie beyond the ends.
      points.append(line.closestPointTo(last));
      break;
    }
    default: break;
  }
  return eOk;
}

// Fields: version 1; start, end, thickness, normal.
OdResult OdDbLine::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  if ((r = readVersion(filer, 1)) != eOk) return r;
  // Declarators are evaluated from left to right, so the start is read before the end, as it was
  // written.
  OdGePoint3d s = filer->rdPoint3d(), e = filer->rdPoint3d();
  double t = filer->rdDouble();
  OdGeVector3d n = filer->rdVector3d();
  if (n.isZeroLength() || !isFiniteVal(n) || !isFiniteVal(s) || !isFiniteVal(e)) return eInvalidInput;
  m_start = s;
  m_end = e;
  m_thickness = takeFileNumber(filer, t, m_thickness, 39);
  m_normal = keepUnit(n);
  return eOk;
}

void OdDbLine::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  // The values carry no codes; their order alone tells dwgInFields what they are.
  filer->wrPoint3d(m_start);
  filer->wrPoint3d(m_end);
  filer->wrDouble(m_thickness);
  filer->wrVector3d(m_normal);
}

void OdDbLine::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbLine"));
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);  // as other writers: only when there is one
  filer->wrPoint3d(10, m_start);
  filer->wrPoint3d(11, m_end);
  wrNormal(filer, m_normal);
}

OdResult OdDbLine::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbLine"))) return eBadDxfSequence;
  // The locals begin with the present values, so an omitted group, such as a zero thickness that
  // was not written, leaves its field unchanged.
  OdGePoint3d start = m_start, end = m_end;
  OdGeVector3d normal = m_normal;
  double thickness = m_thickness;
  for (bool more = true; more && !filer->atEOF();) {
    switch (filer->nextItem()) {
      case 39: thickness = rdDxfNumber(filer, thickness); break;
      case 10: filer->rdPoint3d(start); break;
      case 11: filer->rdPoint3d(end); break;
      case 210: normal = rdNormal(filer, normal); break;
      // A foreign group is put back for the next reader. The flag ends the loop, since break
      // leaves only the switch.
      default: filer->pushBackItem(); more = false; break;
    }
  }
  // Nothing stands in for an end that is no point.
  if (!isFiniteVal(start) || !isFiniteVal(end) || !isFiniteVal(normal)) return eInvalidInput;
  m_start = start;
  m_end = end;
  m_normal = normal;
  m_thickness = thickness;
  return eOk;
}
