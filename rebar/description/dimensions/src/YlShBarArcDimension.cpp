/*
 * Adds a centre, a radius and a turning sense to the row dimension and files them after the base
 * class's data, in the same order for writing and reading. The arc's end and middle points are not
 * stored but computed from these values and the base's insert points.
 */
#include "YlShBarArcDimension.h"

#include "DbFiler.h"
#include "UnitsAndInputs.h"

ODRX_DXF_DEFINE_MEMBERS(YlShBarArcDimension, YlShBarRowDimension, DBOBJECT_CONSTR, 31, 3, 1,
                        u"YlShBarArcDimension", u"YlShBarArcDimension | Description: MOBREL+ RC")

namespace {
// Reading accepts this level alone, so changing it makes objects already saved with 3 load as
// proxies.
constexpr OdInt32 kArcLevel = 3;
}

YlShBarArcDimension::YlShBarArcDimension() { isARow = true; }
YlShBarArcDimension::~YlShBarArcDimension() = default;

void YlShBarArcDimension::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShBarRowDimension::dwgOutFields(filer);
  filer->wrInt32(31);
  filer->wrInt32(kArcLevel);
  filer->wrPoint3d(rowCenter);
  filer->wrDouble(radius);
  filer->wrBool(clockwise);
}

OdResult YlShBarArcDimension::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlShBarRowDimension::dwgInFields(filer);
  if (res != eOk) return res;
  filer->rdInt32();  // level marker, not checked
  if (filer->rdInt32() != kArcLevel) return eMakeMeProxy;
  // Read into locals first, so a filer error leaves the arc's own members untouched.
  const OdGePoint3d center = filer->rdPoint3d();
  const double r = filer->rdDouble();
  const bool sense = filer->rdBool();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  rowCenter = center;
  radius = r;
  clockwise = sense;
  return eOk;
}

double YlShBarArcDimension::getCutRadius() const {
  double r = radius;
  UnitsAndInputs units;
  units.rozmerProNacteni(&r, nullptr, -1, 0);
  return r * metricFactor;
}

bool YlShBarArcDimension::getOrientationParams(const OdGePoint3d&, OdGePoint3d& center, OdGePoint3d& first,
                                               OdGePoint3d& middle, OdGePoint3d& last, bool& sense) const {
  assertReadEnabled();
  center = rowCenter;
  sense = clockwise;
  const double r = getCutRadius();
  // The rays to the near ends of the first and the last bar.
  OdGeVector3d a = OdGeVector3d::kXAxis, b = OdGeVector3d::kXAxis;
  // With no insert points, or one lying on the centre, a ray has no direction and stays on the X
  // axis.
  if (!insertPoints.isEmpty()) {
    if (!(insertPoints.first() - rowCenter).isZeroLength()) a = (insertPoints.first() - rowCenter).normal();
    if (!(insertPoints.last() - rowCenter).isZeroLength()) b = (insertPoints.last() - rowCenter).normal();
  }
  first = rowCenter + a * r;
  last = rowCenter + b * r;
  // Signed sweep from a to b: with a at 90 degrees and b at 0, clockwise gives -90 and a middle at
  // 45, counterclockwise 270 and a middle at 225.
  const double sweep = clockwise ? -b.angleTo(a, OdGeVector3d::kZAxis) : a.angleTo(b, OdGeVector3d::kZAxis);
  OdGeVector3d half = a;
  half.rotateBy(sweep / 2.0, OdGeVector3d::kZAxis);
  middle = rowCenter + half * r;
  return true;
}
