// The overlays: the transient-graphics base, the grid of a viewport and the geometry marker icon.
#include <cmath>

#include "DbAbstractViewportData.h"
#include "GiSubEntityTraits.h"
#include "GiViewportDraw.h"
#include "GiGeometry.h"
#include "OvGsSystemManager.h"
#include "OvGsTransientGraphics.h"
#include "OvPlotTools.h"
#include "RxObjectImpl.h"

namespace {
// Draws temporary graphics that are not stored in the drawing: a dot grid for a viewport and a
// marker of constant screen size. The drawables report no database id, and their world drawing
// returns false, which makes the graphics system call the viewport drawing for each view. There
// the grid is worked out from system variables and viewport settings, and the marker from the
// view's pixel density. A drawable keeps a pointer to its graphics node and clears the node's link
// back when it is destroyed.
constexpr int32_t kRtNorm = 5100;
constexpr double kEps = 1e-11;
// Caps the rows and the columns of each row, so one grid tests at most 200 x 200 = 40000
// positions.
constexpr int kMaxLines = 200;
}  // namespace

// ---------------------------------------------------------------- transient graphics

OvGsTransientGraphics::OvGsTransientGraphics() = default;
OvGsTransientGraphics::~OvGsTransientGraphics() {
  // The node refers back to this drawable; without this call it would be left pointing at freed
  // memory.
  if (m_gsNode) m_gsNode->setDrawableNull();
}
void OvGsTransientGraphics::addRef() { ++m_nRefCounter; }
void OvGsTransientGraphics::release() {
  // The object deletes itself with the last reference, so a caller must not touch it after its own
  // release.
  if (--m_nRefCounter == 0) delete this;
}
long OvGsTransientGraphics::numRefs() const { return m_nRefCounter; }
bool OvGsTransientGraphics::isPersistent() const { return false; }
OdDbStub* OvGsTransientGraphics::id() const { return nullptr; }
void OvGsTransientGraphics::setGsNode(OdGsCache* gsNode) { m_gsNode = gsNode; }
OdGsCache* OvGsTransientGraphics::gsNode() const { return m_gsNode; }
OdUInt32 OvGsTransientGraphics::subSetAttributes(OdGiDrawableTraits* traits) const {
  OdGiSubEntityTraits* sub = dynamic_cast<OdGiSubEntityTraits*>(traits);
  if (!sub) throw OdError_NotThatKindOfClass(traits ? traits->isA() : nullptr, OdGiSubEntityTraits::desc());
  // Only the low 16 bits form the colour index: 0x10007 becomes 7.
  sub->setColor(OdUInt16(m_color & 0xFFFF));
  return 0;
}
bool OvGsTransientGraphics::subWorldDraw(OdGiWorldDraw*) const { return false; }

// ---------------------------------------------------------------- grid

OvGsGridPtr OvGsGrid::createObject() { return OvGsGridPtr(new OvGsGrid, kOdRxObjAttach); }

// Draws the grid as dots inside the drawing limits, laid out in the rotated snap frame. Any
// setting that cannot be read, or a view in which the grid would be too dense or edge-on, leads to
// no grid at all.
void OvGsGrid::subViewportDraw(OdGiViewportDraw* vd) const {
  IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
  if (!vd || !vars) return;
  OdGePoint2d limMin, limMax;
  if (vars->getPoint2d(u"LIMMIN", limMin) != kRtNorm || vars->getPoint2d(u"LIMMAX", limMax) != kRtNorm) return;
  OdDbObjectPtr viewport = OdDbObjectId(vd->viewportObjectId()).openObject(OdDb::kForRead);
  // The abstract data serves paper space viewports and model space viewport records alike, so the
  // code below needs no case for either.
  OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(viewport.get());
  if (data.isNull() || !data->isGridOn(viewport.get())) return;

  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  double elevation = 0.0;
  // A UCS saved with the viewport takes precedence; otherwise the current one comes from the
  // system variables, and all four must be readable.
  if (data->isUcsSavedWithViewport(viewport.get())) {
    data->getUcs(viewport.get(), origin, xAxis, yAxis);
    elevation = data->elevation(viewport.get());
  } else if (vars->getPoint3d(u"ORIGIN", origin) != kRtNorm || vars->getVector3d(u"UCSXDIR", xAxis) != kRtNorm ||
             vars->getVector3d(u"UCSYDIR", yAxis) != kRtNorm || vars->getReal(u"ELEVATION", elevation) != kRtNorm) {
    return;
  }
  // Parallel (or zero) axes have no plane: no grid, as for a failed read, rather than an error that would
  // end the whole view's drawing.
  OdGeVector3d zAxis = xAxis.crossProduct(yAxis);
  if (zAxis.length() <= OdGeContext::gTol.equalVector()) return;
  zAxis.normalize();
  OdGeMatrix3d ucsToWorld;
  ucsToWorld.setCoordSystem(origin, xAxis, yAxis, zAxis);

  OdGeVector2d spacing = data->gridIncrement(viewport.get());
  double gx = spacing.x, gy = spacing.y;
  // One missing spacing replaces both: grid (0, 5) with snap (1, 1) gives 1 by 1, not 1 by 5.
  if (std::fabs(gx) <= kEps || std::fabs(gy) <= kEps) {
    const OdGeVector2d snap = data->snapIncrement(viewport.get());
    gx = snap.x, gy = snap.y;
  }
  const double theta = data->snapAngle(viewport.get());
  const OdGePoint2d base = data->snapBase(viewport.get());
  const bool isometric = data->isSnapIsometric(viewport.get());

  OdGePoint2d density;
  const OdGePoint3d target = data->worldToEye(viewport.get()) * data->target(viewport.get());
  vd->viewport().getNumPixelsInUnitSquare(target, density, true);
  const double fieldWidth = data->fieldWidth(viewport.get()), fieldHeight = data->fieldHeight(viewport.get());
  const long widthPx = long(std::trunc(fieldWidth * density.x)), heightPx = long(std::trunc(fieldHeight * density.y));
  const double aspect = fieldHeight != 0 ? fieldWidth / fieldHeight : 1.0;
  const double up = data->upVector(viewport.get()).length();

  if (isometric) {
    // In isometric mode the column spacing follows from the row spacing, 2 * sqrt(3) * gy, so gy =
    // 0.5 gives about 1.732. Every other row is later shifted by half of it.
    const double isoX = 2 * 1.732050807568877 * gy;
    if (std::fabs(isoX / gx - 1) > 1e-5) gx = isoX;
  }
  const OdGeVector3d dir = data->direction(viewport.get());
  const double c = dir.length() > 0 ? dir.z / dir.length() : 0.0;
  // The constant is one degree in radians: a view within a degree of edge-on to the XY plane gets
  // no grid.
  if (std::fabs(c) < std::sin(0.017453292519943295)) return;
  // The quotient grows as the spacing shrinks. With up and c at 1 and a width of 1000 pixels the
  // bound is 330: spacing 0.01 gives 100 and passes, 0.001 gives 1000 and stops.
  if (std::fabs(up / (c * gy)) > 0.33 * widthPx) return;
  if (std::fabs(aspect * up / (c * gx)) > 0.33 * heightPx) return;

  const double cs = std::cos(theta), sn = std::sin(theta);
  double uMin = 1e300, uMax = -1e300, vMin = 1e300, vMax = -1e300;
  for (double x : {limMin.x, limMax.x})
    for (double y : {limMin.y, limMax.y}) {
      // Takes each corner of the limits into the snap frame. At 90 degrees with base (0, 0),
      // corner (10, 0) becomes u = 0, v = -10.
      const double u = (x - base.x) * cs + (y - base.y) * sn, v = -(x - base.x) * sn + (y - base.y) * cs;
      uMin = std::min(uMin, u), uMax = std::max(uMax, u), vMin = std::min(vMin, v), vMax = std::max(vMax, v);
    }
  // Starts on a whole multiple of the spacing, so dots stay aligned with the snap base. Truncation
  // goes towards zero: with spacing 2, -3 starts at -2 and 3 starts at 2; a start outside the
  // limits is filtered out in the loop.
  const double uStart = std::trunc(uMin / gx) * gx, uEnd = std::trunc(uMax / gx) * gx;
  const double vStart = std::trunc(vMin / gy) * gy, vEnd = std::trunc(vMax / gy) * gy;
  // The parity comes from the row's number counted from the base, so the shifted rows stay the
  // same when the limits change. fmod keeps the sign, -3 giving -1, hence the absolute value.
  bool odd = std::fabs(std::fmod(std::trunc(vMin / gy), 2.0)) > kEps;

  vd->geometry().pushModelTransform(ucsToWorld);
  int rows = 0;
  // The test for a positive step keeps a zero or negative spacing from looping.
  for (double v = vStart; gy > 0 && v <= vEnd && rows < kMaxLines; v += gy, ++rows) {
    double u = uStart;
    if (isometric && odd) u -= gx / 2;
    odd = !odd;
    for (int cols = 0; gx > 0 && u <= uEnd && cols < kMaxLines; u += gx, ++cols) {
      // Reverses the rotation above: u = 0, v = -10 at 90 degrees gives (10, 0) again.
      const double X = u * cs - v * sn + base.x, Y = v * cs + u * sn + base.y;
      // The box around rotated limits is larger than the limits themselves, so each dot is tested
      // on its own.
      if (X < limMin.x || X > limMax.x || Y < limMin.y || Y > limMax.y) continue;
      // A world line takes world points: the UCS point is taken there through the UCS.
      const OdGePoint3d dot = ucsToWorld * OdGePoint3d(X, Y, elevation);
      // A line with equal ends draws as a single dot.
      const OdGePoint3d ends[2] = {dot, dot};
      vd->geometry().worldLine(ends);
    }
  }
  vd->geometry().popModelTransform();
}

// ---------------------------------------------------------------- geometry marker icon

OdSmartPtr<OvGsGeometryMarkerIcon> OvGsGeometryMarkerIcon::createObject() {
  return OdRxObjectImpl<OvGsGeometryMarkerIcon>::createObject();
}
OvGsGeometryMarkerIcon::~OvGsGeometryMarkerIcon() {
  if (m_gsNode) m_gsNode->setDrawableNull();
}
bool OvGsGeometryMarkerIcon::isPersistent() const { return false; }
OdDbStub* OvGsGeometryMarkerIcon::id() const { return nullptr; }
void OvGsGeometryMarkerIcon::setGsNode(OdGsCache* gsNode) { m_gsNode = gsNode; }
OdGsCache* OvGsGeometryMarkerIcon::gsNode() const { return m_gsNode; }
OdUInt32 OvGsGeometryMarkerIcon::subSetAttributes(OdGiDrawableTraits* traits) const {
  OdGiSubEntityTraits* sub = dynamic_cast<OdGiSubEntityTraits*>(traits);
  if (!sub) throw OdError_NotThatKindOfClass(traits ? traits->isA() : nullptr, OdGiSubEntityTraits::desc());
  sub->setColor(1);
  sub->setLineWeight(OdDb::LineWeight(20));
  return 0;
}
bool OvGsGeometryMarkerIcon::subWorldDraw(OdGiWorldDraw*) const { return false; }

// Divides pixels by the density at the world origin: 10 pixels at 5 pixels per unit give 2 units.
// A zero density gives an infinite result, which subViewportDraw rejects.
double OvGsGeometryMarkerIcon::pixelsToWorld(double pixels, OdGiViewportDraw* vd) const {
  if (!vd) return 1.0;
  OdGePoint2d density;
  vd->viewport().getNumPixelsInUnitSquare(OdGePoint3d::kOrigin, density, true);
  return (vd->viewport().getWorldToEyeTransform() * OdGeVector3d(pixels / density.x, 0.0, 0.0)).length();
}

void OvGsGeometryMarkerIcon::subViewportDraw(OdGiViewportDraw* vd) const {
  if (!vd) return;
  vd->subEntityTraits().setLineType(nullptr);
  const double r = pixelsToWorld(CUserPreference::SnapMarkerSizePreference, vd);
  // A viewport without a pixel density gives no size on the screen: no marker, rather than a circle of
  // infinite radius to divide.
  if (!std::isfinite(r) || !(r > 0)) return;
  OdGiViewportGeometry& geometry = vd->geometry();
  // From here on every way out must pop this transform, or later drawing would inherit it.
  geometry.pushModelTransform(geometry.getWorldToModelTransform());
  IOrvaServicesManager* services = OvGsSystemManagerImpl::object()->getOrvaServicesManager();
  if (!services) {
    geometry.popModelTransform();
    return;
  }
  const OdGePoint3d c = services->ucsToWorld() * m_position;
  // Radius and strokes are multiples of r, so the proportions hold at any zoom: r = 0.1 gives a
  // circle of radius 2 and strokes reaching 4 units each way.
  geometry.circle(c, 20 * r, OdGeVector3d::kZAxis);
  auto stroke = [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    // Each drawing adds the stroke ends to the stored extents. The circle needs no points of its
    // own, as its radius is half the reach of the strokes.
    m_extents.addPoint(a);
    m_extents.addPoint(b);
    OdGePoint3d eye[2];
    // polylineEye expects eye coordinates, so the ends are converted first, while the extents keep
    // the unconverted points.
    services->convertPoint(a, 0, 2, eye[0]);
    services->convertPoint(b, 0, 2, eye[1]);
    geometry.polylineEye(2, eye);
  };
  stroke(OdGePoint3d(c.x, c.y - 40 * r, c.z), OdGePoint3d(c.x, c.y + 40 * r, c.z));
  stroke(OdGePoint3d(c.x - 40 * r, c.y, c.z), OdGePoint3d(c.x + 40 * r, c.y, c.z));
  geometry.popModelTransform();
}
