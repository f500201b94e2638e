// Point, ray, construction line and solid.
#include <type_traits>

#include "DbLine.h"
#include "DbOleFrame.h"
#include "DbBlockBegin.h"
#include "DbPoint.h"
#include "DbRay.h"
#include "DbSolid.h"
#include "DbTrace.h"
#include "DbXline.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeRay3d.h"

using namespace kitent;

// ---------------------------------------------------------------- point

OdDbBlockBegin::OdDbBlockBegin() = default;
OdDbBlockBegin::~OdDbBlockBegin() = default;
OdDbBlockEnd::OdDbBlockEnd() = default;
OdDbBlockEnd::~OdDbBlockEnd() = default;

OdDbPoint::OdDbPoint() = default;
OdDbPoint::~OdDbPoint() = default;

OdGePoint3d OdDbPoint::position() const { assertReadEnabled(); return m_position; }
void OdDbPoint::setPosition(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
OdGeVector3d OdDbPoint::normal() const { assertReadEnabled(); return m_normal; }
void OdDbPoint::setNormal(const OdGeVector3d& n) {
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}
double OdDbPoint::thickness() const { assertReadEnabled(); return m_thickness; }
void OdDbPoint::setThickness(double t) {
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_thickness = t;
}
double OdDbPoint::ecsRotation() const { assertReadEnabled(); return m_ecsRotation; }
void OdDbPoint::setEcsRotation(double a) {
  if (!isFiniteVal(a)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_ecsRotation = a;
}

OdResult OdDbPoint::subTransformBy(const OdGeMatrix3d& m) {
  OdGeVector3d n;
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;
  m_position.transformBy(m);
  m_thickness = transformThickness(m, m_normal, m_thickness, n);
  m_normal = n;
  return eOk;
}
OdResult OdDbPoint::subGetGeomExtents(OdGeExtents3d& ext) const {
  ext = OdGeExtents3d();
  ext.addPoint(m_position);
  if (m_thickness != 0.0) ext.addPoint(m_position + m_normal * m_thickness);
  return eOk;
}
OdResult OdDbPoint::subGetGripPoints(OdGePoint3dArray& pts) const { pts.append(m_position); return eOk; }
OdResult OdDbPoint::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (!indices.isEmpty()) m_position += offset;
  return eOk;
}
OdResult OdDbPoint::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbPoint::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}
OdResult OdDbPoint::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                      const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const {
  if (mode == OdDb::kOsModeNode || mode == OdDb::kOsModeNear) points.append(m_position);
  return eOk;
}

// Fields: version 1; position, thickness, normal, rotation.
OdResult OdDbPoint::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d p = filer->rdPoint3d();
  double t = filer->rdDouble();
  OdGeVector3d n = filer->rdVector3d();
  double rot = filer->rdDouble();
  if (n.isZeroLength() || !isFiniteVal(p) || !isFiniteVal(n) || !std::isfinite(rot)) return eInvalidInput;
  m_position = p;
  m_thickness = takeFileNumber(filer, t, m_thickness, 39);
  m_normal = keepUnit(n);
  m_ecsRotation = rot;
  return eOk;
}
void OdDbPoint::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_position);
  filer->wrDouble(m_thickness);
  filer->wrVector3d(m_normal);
  filer->wrDouble(m_ecsRotation);
}
void OdDbPoint::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbPoint"));
  filer->wrPoint3d(10, m_position);
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);  // as other writers: only when there is one
  wrNormal(filer, m_normal);
  if (filer->includesDefaultValues() || m_ecsRotation != 0.0) filer->wrDouble(50, toDegrees(m_ecsRotation));
}
OdResult OdDbPoint::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbPoint"))) return eBadDxfSequence;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 10) filer->rdPoint3d(m_position);
    else if (code == 39) m_thickness = rdDxfNumber(filer, m_thickness);
    else if (code == 210) m_normal = rdNormal(filer, m_normal);
    else if (code == 50) m_ecsRotation = toRadians(filer->rdDouble());
    else {
      filer->pushBackItem();
      break;
    }
  }
  // Nothing stands in for a place or a turn that is no number.
  if (!isFiniteVal(m_position) || !isFiniteVal(m_normal) || !std::isfinite(m_ecsRotation)) return eInvalidInput;
  return eOk;
}

// ---------------------------------------------------------------- ray and xline

// A ray starts at its base point; a construction line runs both ways.
namespace {
template <class T>
constexpr bool unboundedBelow() { return std::is_same_v<T, OdDbXline>; }
}  // namespace

#define KITENT_STRAIGHT_COMMON(Cls, Marker)                                                        \
  Cls::Cls() = default;                                                                            \
  Cls::~Cls() = default;                                                                           \
  OdGePoint3d Cls::basePoint() const { assertReadEnabled(); return m_base; }                        \
  void Cls::setBasePoint(const OdGePoint3d& p) {                                                   \
    if (!isFiniteVal(p)) throw OdError(eInvalidInput);                                                  \
    assertWriteEnabled();                                                                          \
    m_base = p;                                                                                    \
  }                                                                                                \
  OdGeVector3d Cls::unitDir() const { assertReadEnabled(); return m_dir; }                          \
  void Cls::setUnitDir(const OdGeVector3d& d) {                                                    \
    OdGeVector3d u = unitNormal(d);                                                                \
    assertWriteEnabled();                                                                          \
    m_dir = u;                                                                                     \
  }                                                                                                \
  OdGePoint3d Cls::secondPoint() const { assertReadEnabled(); return m_base + m_dir; }              \
  void Cls::setSecondPoint(const OdGePoint3d& p) { setUnitDir(p - basePoint()); }                   \
  OdResult Cls::getStartParam(double& t) const {                                                   \
    assertReadEnabled();                                                                           \
    if (unboundedBelow<Cls>()) return eNotApplicable;                                                 \
    t = 0.0;                                                                                       \
    return eOk;                                                                                    \
  }                                                                                                \
  OdResult Cls::getEndParam(double&) const { assertReadEnabled(); return eNotApplicable; }          \
  OdResult Cls::getEndPoint(OdGePoint3d&) const { assertReadEnabled(); return eNotApplicable; }     \
  OdResult Cls::getDistAtParam(double t, double& d) const {                                        \
    assertReadEnabled();                                                                           \
    if (unboundedBelow<Cls>() || !isFiniteVal(t) || t < -1e-9) return unboundedBelow<Cls>() ? eNotApplicable : eInvalidInput; \
    d = std::max(0.0, t);                                                                          \
    return eOk;                                                                                    \
  }                                                                                                \
  OdResult Cls::getParamAtDist(double d, double& t) const { return getDistAtParam(d, t); }          \
  OdResult Cls::subTransformBy(const OdGeMatrix3d& m) {                                            \
    OdGeVector3d d = m * m_dir;                                                                    \
    if (d.isZeroLength()) return eInvalidInput;                                                    \
    m_base.transformBy(m);                                                                         \
    m_dir = keepUnit(d);                                                                            \
    return eOk;                                                                                    \
  }                                                                                                \
  OdResult Cls::subGetGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }                \
  OdResult Cls::subGetGripPoints(OdGePoint3dArray& pts) const {                                    \
    pts.append(m_base);                                                                            \
    pts.append(m_base + m_dir);                                                                    \
    return eOk;                                                                                    \
  }                                                                                                \
  OdResult Cls::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {       \
    bool base = false, second = false;                                                             \
    for (int i : indices) (i == 0 ? base : second) = true;                                         \
    if (base) {                                                                                    \
      m_base += offset;                                                                            \
    } else if (second) {                                                                           \
      OdGeVector3d d = m_dir + offset;                                                             \
      if (d.isZeroLength()) return eInvalidInput;                                                  \
      m_dir = keepUnit(d);                                                                          \
    }                                                                                              \
    return eOk;                                                                                    \
  }                                                                                                \
  OdResult Cls::dwgInFields(OdDbDwgFiler* filer) {                                                 \
    OdResult r = OdDbEntity::dwgInFields(filer);                                                   \
    if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;                                   \
    OdGePoint3d b = filer->rdPoint3d();                                                            \
    OdGeVector3d d = filer->rdVector3d();                                                          \
    if (d.isZeroLength() || !isFiniteVal(b) || !isFiniteVal(d)) return eInvalidInput;              \
    m_base = b;                                                                                    \
    m_dir = keepUnit(d);                                                                            \
    return eOk;                                                                                    \
  }                                                                                                \
  void Cls::dwgOutFields(OdDbDwgFiler* filer) const {                                              \
    OdDbEntity::dwgOutFields(filer);                                                               \
    writeVersion(filer, 1);                                                                        \
    filer->wrPoint3d(m_base);                                                                      \
    filer->wrVector3d(m_dir);                                                                      \
  }                                                                                                \
  void Cls::dxfOutFields(OdDbDxfFiler* filer) const {                                              \
    OdDbEntity::dxfOutFields(filer);                                                               \
    filer->wrSubclassMarker(OdString(Marker));                                                     \
    filer->wrPoint3d(10, m_base);                                                                  \
    filer->wrVector3d(11, m_dir);                                                                  \
  }                                                                                                \
  OdResult Cls::dxfInFields(OdDbDxfFiler* filer) {                                                 \
    OdResult r = OdDbEntity::dxfInFields(filer);                                                   \
    if (r != eOk) return r;                                                                        \
    if (!filer->atSubclassData(OdString(Marker))) return eBadDxfSequence;                          \
    while (!filer->atEOF()) {                                                                      \
      int code = filer->nextItem();                                                                \
      if (code == 10) filer->rdPoint3d(m_base);                                                    \
      else if (code == 11) m_dir = rdNormal(filer, m_dir);                                         \
      else {                                                                                       \
        filer->pushBackItem();                                                                     \
        break;                                                                                     \
      }                                                                                            \
    }                                                                                              \
    if (!isFiniteVal(m_base) || !isFiniteVal(m_dir)) return eInvalidInput;                         \
    return eOk;                                                                                    \
  }

KITENT_STRAIGHT_COMMON(OdDbRay, u"AcDbRay")

OdResult OdDbRay::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  assertReadEnabled();
  curve = new OdGeRay3d(m_base, m_dir);
  return eOk;
}
OdResult OdDbRay::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d*, const OdGeTol&) {
  if (curve.type() != OdGe::kRay3d) return eNotApplicable;
  const auto& r = static_cast<const OdGeRay3d&>(curve);
  OdGeVector3d d = r.evalPoint(1.0) - r.pointOnLine();
  if (d.isZeroLength()) return eInvalidInput;
  assertWriteEnabled();
  m_base = r.pointOnLine();
  m_dir = keepUnit(d);
  return eOk;
}
OdGeCurve3d* OdDbRay::intersectionCurve(bool extend) const {
  if (extend) return new OdGeLine3d(m_base, m_dir);
  return new OdGeRay3d(m_base, m_dir);
}

KITENT_STRAIGHT_COMMON(OdDbXline, u"AcDbXline")

OdResult OdDbXline::getStartPoint(OdGePoint3d&) const { assertReadEnabled(); return eNotApplicable; }
OdResult OdDbXline::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const {
  assertReadEnabled();
  curve = new OdGeLine3d(m_base, m_dir);
  return eOk;
}
OdResult OdDbXline::setFromOdGeCurve(const OdGeCurve3d& curve, OdGeVector3d*, const OdGeTol&) {
  if (curve.type() != OdGe::kLine3d) return eNotApplicable;
  const auto& l = static_cast<const OdGeLine3d&>(curve);
  OdGeVector3d d = l.evalPoint(1.0) - l.pointOnLine();
  if (d.isZeroLength()) return eInvalidInput;
  assertWriteEnabled();
  m_base = l.pointOnLine();
  m_dir = keepUnit(d);
  return eOk;
}
OdGeCurve3d* OdDbXline::intersectionCurve(bool) const { return new OdGeLine3d(m_base, m_dir); }

// ---------------------------------------------------------------- solid

OdDbOleFrame::OdDbOleFrame() = default;
OdDbOleFrame::~OdDbOleFrame() = default;
OdResult OdDbOleFrame::subTransformBy(const OdGeMatrix3d&) { return eOk; }
OdDbOle2Frame::OdDbOle2Frame() = default;
OdDbOle2Frame::~OdDbOle2Frame() = default;

// The filled quadrilaterals: one body for the solid and the trace (both write the AcDbTrace subclass).
#define KITENT_QUAD_COMMON(Cls)                                                                                \
Cls::Cls() = default;                                                                                          \
Cls::~Cls() = default;                                                                                         \
Cls::Cls(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {         \
  m_points[0] = p0;                                                                                            \
  m_points[1] = p1;                                                                                            \
  m_points[2] = p2;                                                                                            \
  m_points[3] = p3;                                                                                            \
}                                                                                                              \
                                                                                                               \
void Cls::getPointAt(int i, OdGePoint3d& p) const {                                                            \
  assertReadEnabled();                                                                                         \
  if (i < 0 || i > 3) throw OdError(eInvalidIndex);                                                            \
  p = m_points[i];                                                                                             \
}                                                                                                              \
void Cls::setPointAt(int i, const OdGePoint3d& p) {                                                            \
  if (i < 0 || i > 3) throw OdError(eInvalidIndex);                                                            \
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);                                                           \
  assertWriteEnabled();                                                                                        \
  m_points[i] = p;                                                                                             \
}                                                                                                              \
OdGeVector3d Cls::normal() const { assertReadEnabled(); return m_normal; }                                     \
void Cls::setNormal(const OdGeVector3d& n) {                                                                   \
  OdGeVector3d u = unitNormal(n);                                                                              \
  assertWriteEnabled();                                                                                        \
  m_normal = u;                                                                                                \
}                                                                                                              \
double Cls::thickness() const { assertReadEnabled(); return m_thickness; }                                     \
void Cls::setThickness(double t) {                                                                             \
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);                                                           \
  assertWriteEnabled();                                                                                        \
  m_thickness = t;                                                                                             \
}                                                                                                              \
                                                                                                               \
OdResult Cls::subTransformBy(const OdGeMatrix3d& m) {                                                          \
  OdGeVector3d n;                                                                                              \
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;                                               \
  for (OdGePoint3d& p : m_points) p.transformBy(m);                                                            \
  m_thickness = transformThickness(m, m_normal, m_thickness, n);                                               \
  m_normal = n;                                                                                                \
  return eOk;                                                                                                  \
}                                                                                                              \
OdResult Cls::subGetGeomExtents(OdGeExtents3d& ext) const {                                                    \
  ext = OdGeExtents3d();                                                                                       \
  for (const OdGePoint3d& p : m_points) {                                                                      \
    ext.addPoint(p);                                                                                           \
    if (m_thickness != 0.0) ext.addPoint(p + m_normal * m_thickness);                                          \
  }                                                                                                            \
  return eOk;                                                                                                  \
}                                                                                                              \
OdResult Cls::subExplode(OdRxObjectPtrArray& set) const {                                                      \
  const int order[4] = {0, 1, 3, 2};                                                                           \
  OdGePoint3dArray ring;                                                                                       \
  for (int k : order)                                                                                          \
    if (ring.isEmpty() || !ring.last().isEqualTo(m_points[k])) ring.append(m_points[k]);                       \
  if (ring.size() > 1 && ring.last().isEqualTo(ring.first())) ring.removeLast();                               \
  if (ring.size() < 2) return eDegenerateGeometry;                                                             \
  unsigned int n = ring.size() == 2 ? 1 : ring.size();                                                         \
  for (unsigned int i = 0; i < n; ++i) {                                                                       \
    OdDbLinePtr l = newLike<OdDbLine>(this);                                                                   \
    l->setStartPoint(ring[i]);                                                                                 \
    l->setEndPoint(ring[(i + 1) % ring.size()]);                                                               \
    l->setNormal(m_normal);                                                                                    \
    set.append(OdRxObjectPtr(l));                                                                              \
  }                                                                                                            \
  return eOk;                                                                                                  \
}                                                                                                              \
OdResult Cls::subGetGripPoints(OdGePoint3dArray& pts) const {                                                  \
  for (const OdGePoint3d& p : m_points) pts.append(p);                                                         \
  return eOk;                                                                                                  \
}                                                                                                              \
OdResult Cls::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {                     \
  for (int i : indices) {                                                                                      \
    if (i < 0 || i > 3) return eInvalidIndex;                                                                  \
    m_points[i] += offset;                                                                                     \
  }                                                                                                            \
  return eOk;                                                                                                  \
}                                                                                                              \
OdResult Cls::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }               \
OdResult Cls::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {                  \
  return subMoveGripPointsAt(indices, offset);                                                                 \
}                                                                                                              \
                                                                                                               \
/* Fields: version 1; four corners, thickness, normal. */                                                      \
OdResult Cls::dwgInFields(OdDbDwgFiler* filer) {                                                               \
  OdResult r = OdDbEntity::dwgInFields(filer);                                                                 \
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;                                                \
  OdGePoint3d p[4];                                                                                            \
  for (OdGePoint3d& q : p) q = filer->rdPoint3d();                                                             \
  double t = filer->rdDouble();                                                                                \
  OdGeVector3d n = filer->rdVector3d();                                                                        \
  if (n.isZeroLength() || !isFiniteVal(n)) return eInvalidInput;                                              \
  for (const OdGePoint3d& q : p)                                                                               \
    if (!isFiniteVal(q)) return eInvalidInput;                                                                 \
  for (int i = 0; i < 4; ++i) m_points[i] = p[i];                                                              \
  m_thickness = takeFileNumber(filer, t, m_thickness, 39);                                                     \
  m_normal = keepUnit(n);                                                                                      \
  return eOk;                                                                                                  \
}                                                                                                              \
void Cls::dwgOutFields(OdDbDwgFiler* filer) const {                                                            \
  OdDbEntity::dwgOutFields(filer);                                                                             \
  writeVersion(filer, 1);                                                                                      \
  for (const OdGePoint3d& p : m_points) filer->wrPoint3d(p);                                                   \
  filer->wrDouble(m_thickness);                                                                                \
  filer->wrVector3d(m_normal);                                                                                 \
}                                                                                                              \
/* The corners are in the entity's coordinate system. */                                                       \
void Cls::dxfOutFields(OdDbDxfFiler* filer) const {                                                            \
  OdDbEntity::dxfOutFields(filer);                                                                             \
  filer->wrSubclassMarker(OdString(u"AcDbTrace"));                                                             \
  OdGeMatrix3d w2o = worldToOcs(m_normal);                                                                     \
  for (int i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, w2o * m_points[i]);                                     \
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);                                                  \
  wrNormal(filer, m_normal);                                                                                   \
}                                                                                                              \
OdResult Cls::dxfInFields(OdDbDxfFiler* filer) {                                                               \
  OdResult r = OdDbEntity::dxfInFields(filer);                                                                 \
  if (r != eOk) return r;                                                                                      \
  if (!filer->atSubclassData(OdString(u"AcDbTrace"))) return eBadDxfSequence;                                  \
  OdGePoint3d p[4];                                                                                            \
  while (!filer->atEOF()) {                                                                                    \
    int code = filer->nextItem();                                                                              \
    if (code >= 10 && code <= 13) filer->rdPoint3d(p[code - 10]);                                              \
    else if (code == 39) m_thickness = rdDxfNumber(filer, m_thickness);                                        \
    else if (code == 210) m_normal = rdNormal(filer, m_normal);                                                \
    else {                                                                                                     \
      filer->pushBackItem();                                                                                   \
      break;                                                                                                   \
    }                                                                                                          \
  }                                                                                                            \
  OdGeMatrix3d o2w = ocsToWorld(m_normal);                                                                     \
  for (int i = 0; i < 4; ++i) m_points[i] = o2w * p[i];                                                        \
  if (!isFiniteVal(m_normal)) return eInvalidInput;                                                            \
  for (const OdGePoint3d& q : m_points)                                                                        \
    if (!isFiniteVal(q)) return eInvalidInput;                                                                 \
  return eOk;                                                                                                  \
}

KITENT_QUAD_COMMON(OdDbSolid)
KITENT_QUAD_COMMON(OdDbTrace)
