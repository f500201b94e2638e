/*
 * Adds to a bar description the choice of text along the radius of an arc or across it. Placing
 * the description asks the described row dimension for its centre and derives the text angle from
 * the direction between that centre and the description. The flag is filed as a level of its own
 * after the base class's fields.
 */
#include "YlShBarArcDescription.h"

#include "DbFiler.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "YlShBarArcDimension.h"

ODRX_DXF_DEFINE_MEMBERS(YlShBarArcDescription, YlShBarDescription, DBOBJECT_CONSTR, 31, 7, 1,
                        u"YlShBarArcDescription", u"YlShBarArcDescription | Description: MOBREL+ RC")

namespace {

constexpr OdInt32 kArcLevel = 1;
constexpr OdInt32 kFirstBarLevelWithArc = 5;

// The angle of v in the XY plane, turned a quarter when the text runs across the radius.
double textAngleOf(OdGeVector3d v, bool parallel) {
  v.z = 0.0;
  // For v = (1, 0, 0) the result is 0 along the radius and a quarter turn across it.
  if (!parallel) v.rotateBy(OdaPI2, OdGeVector3d::kZAxis);
  return OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis);
}

}  // namespace

YlShBarArcDescription::YlShBarArcDescription() = default;
YlShBarArcDescription::~YlShBarArcDescription() = default;

void YlShBarArcDescription::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShBarDescription::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(kArcLevel);
  filer->wrBool(m_parallelToBars);
}

OdResult YlShBarArcDescription::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlShBarDescription::dwgInFields(filer);
  if (res != eOk) return res;
  m_parallelToBars = false;
  // The base read just above has set this version. Records below 5 have no arc level, so the read
  // stops here and the flag stays false.
  if (m_levelVersionRead < kFirstBarLevelWithArc) return eOk;
  filer->rdInt32();  // level marker, not checked
  if (filer->rdInt32() > kArcLevel) return eMakeMeProxy;
  const bool parallel = filer->rdBool();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_parallelToBars = parallel;
  return eOk;
}

void YlShBarArcDescription::setDescOrientation() {
  if (const TZDataBarDraw* settings = getDataBarDraw()) m_parallelToBars = settings->DescParallel == 1;
}

void YlShBarArcDescription::setInsertPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  YlShDescription::setInsertPoint(point);
  OdDbObjectPtr object;
  if (m_descObjectId.isNull() || m_descObjectId.openObject(object, OdDb::kForRead) != eOk) return;
  const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object).get();
  if (!dimension) return;
  OdGePoint3d center, first, middle, last;
  bool clockwise = false;
  if (!dimension->getOrientationParams(point, center, first, middle, last, clockwise)) return;
  // On a plain row dimension the parallel setting keeps the angle as it is; an arc dimension is
  // turned in both settings.
  if (!YlShBarArcDimension::cast(object).get() && m_parallelToBars) return;
  setAngle(textAngleOf(point - center, m_parallelToBars));
  calculate(m_attachLines, true);
  // Then after the middle of the drawn description rather than its insertion point.
  OdGeExtents3d extents;
  // The layout has to be calculated with the first angle before there are extents to measure.
  getGeomExtents(extents, false);
  const OdGePoint3d c = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
  setAngle(textAngleOf(c - center, m_parallelToBars));
}
