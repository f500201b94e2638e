/*
 * Draws and edits a bar bubble from which two side lines run out, each ending in a leg, with
 * further texts stacked below the bubble. The shape is held relative to the insert point as two
 * side vectors, one shared leg direction and two leg lengths, so moving the bubble alone means
 * working all of them out again. getPoints() and subMoveGripPointsAt() are tied by grip order:
 * points are appended in the order in which a drag is decoded. dwgOutFields() and dwgInFields()
 * likewise have to keep one field order.
 */
#include "YlShBarSideDescription.h"

#include "DbFiler.h"
#include "DescMaskEval.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "GiCommonDraw.h"
#include "MeasureTextSize.h"
#include "YlShBarRowDimension.h"

#include "win/text.h"

ODRX_DXF_DEFINE_MEMBERS(YlShBarSideDescription, YlShBarDescription, DBOBJECT_CONSTR, 31, 2, 1,
                        u"YlShBarSIDEDESCRIPTION", u"YlShBarSideDescription | Description: MOBREL+ RC")

namespace {

constexpr OdInt32 kSideLevel = 2;
constexpr double kFlipFrom = 2.0943951023931953;  // 2 pi / 3
constexpr double kFlipTo = 4.1887902047863905;    // 4 pi / 3

// The corners of the text's box as the style draws it from the origin; a slanted or descending text's box
// need not start there.
void measured(const OdGiTextStyle& style, const OdChar* text, OdGePoint3d& lower, OdGePoint3d& upper) {
  lower = upper = OdGePoint3d::kOrigin;
  OdGePoint2d size;
  if (text) MeasureTextSize(size, style, text, true, static_cast<int>(win::length(text)), false, &lower, &upper);
}

}  // namespace

YlShBarSideDescription::YlShBarSideDescription() = default;

YlShBarSideDescription::YlShBarSideDescription(const OdGePoint3d& insertPoint, const OdGeVector3d& side1,
                                               const OdGeVector3d& leg1, const OdGeVector3d& side2,
                                               const OdGeVector3d& leg2) {
  m_insertPoint = insertPoint;
  // Both legs share the direction of leg1, and leg2 gives only its length: leg1 (0,-3,0) and leg2
  // (0,-5,0) are kept as (0,-1,0) with 3 and 5. A zero leg1 is taken over as it is, having no
  // direction to normalise.
  m_legLength1 = leg1.length();
  m_legLength2 = leg2.length();
  m_sideVec1 = side1;
  m_sideVec2 = side2;
  m_legDir = leg1.isZeroLength() ? leg1 : leg1.normal();
  readSettings();
}

YlShBarSideDescription::~YlShBarSideDescription() = default;

void YlShBarSideDescription::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShBarDescription::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(kSideLevel);
  filer->wrVector3d(m_sideVec1);
  filer->wrVector3d(m_sideVec2);
  filer->wrVector3d(m_legDir);
  filer->wrDouble(m_legLength1);
  filer->wrDouble(m_legLength2);
}

OdResult YlShBarSideDescription::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlShBarDescription::dwgInFields(filer);
  if (res != eOk) return res;
  filer->rdInt32();  // level marker, not checked
  if (filer->rdInt32() > kSideLevel) return eMakeMeProxy;
  const OdGeVector3d side1 = filer->rdVector3d(), side2 = filer->rdVector3d(), leg = filer->rdVector3d();
  const double length1 = filer->rdDouble(), length2 = filer->rdDouble();
  // A failed read shows only in the filer's status, so the values wait in locals until it is
  // checked; the base class has already read its own part by then.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_sideVec1 = side1;
  m_sideVec2 = side2;
  m_legDir = leg;
  m_legLength1 = length1;
  m_legLength2 = length2;
  return eOk;
}

OdResult YlShBarSideDescription::subTransformBy(const OdGeMatrix3d& xform) {
  const OdResult res = YlShBarDescription::subTransformBy(xform);
  assertWriteEnabled();
  if (res != eOk) return res;
  // Vectors ignore the matrix's translation. The leg lengths stay as they are, since a scaling
  // already lengthens m_legDir.
  m_sideVec1.transformBy(xform);
  m_sideVec2.transformBy(xform);
  m_legDir.transformBy(xform);
  return eOk;
}

void YlShBarSideDescription::setLegLength1(double length) {
  assertWriteEnabled();
  m_legLength1 = length;
}

void YlShBarSideDescription::setLegLength2(double length) {
  assertWriteEnabled();
  m_legLength2 = length;
}

// Moves the bubble while the far ends stay put: from (0,0) with sides (-10,0) and (10,0), leg
// direction (0,-1) and lengths 5, a move to (3,2) gives sides (-13,0) and (7,0) and lengths 7, so
// the first leg still ends at (-10,-5).
bool YlShBarSideDescription::setInsertPointKeepSides(const OdGePoint3d& point) {
  OdGePoint3d p = point;
  const OdGePoint3d c = m_insertPoint;
  const OdGeVector3d d = ProjectVectorOnDirection(p - c, m_sideVec1);
  // Tells whether the sideways part of the move takes the bubble to a side's end or past it. With
  // side (10,0) and getHalfX() 2, a move of 7 leaves 3 and is allowed; a move of 9 leaves 1, and
  // then only the part along the legs is kept.
  const auto reaches = [&](const OdGeVector3d& side) {
    const OdGeVector3d rest = side - d;
    return d.isCodirectionalTo(side) && (!rest.isCodirectionalTo(side) || getHalfX() >= rest.length());
  };
  if (reaches(m_sideVec1) || reaches(m_sideVec2)) p = c + ProjectVectorOnDirection(p - c, m_legDir);
  const OdGePoint3d s1 = c + m_sideVec1, s2 = c + m_sideVec2;
  const OdGePoint3d leg1 = c + m_legDir * m_legLength1, leg2 = c + m_legDir * m_legLength2;
  m_insertPoint = p;
  m_sideVec1 = ProjectVectorOnDirection(s1 - p, m_sideVec1);
  m_sideVec2 = ProjectVectorOnDirection(s2 - p, m_sideVec2);
  // Negative once the bubble has passed the leg's end: with direction (0,-1), the end at y -5 and
  // the bubble at y -8, the length is -3.
  const auto signedLength = [&](const OdGePoint3d& old) {
    const OdGeVector3d v = ProjectVectorOnDirection(old - p, m_legDir);
    return v.isCodirectionalTo(m_legDir) ? v.length() : -v.length();
  };
  m_legLength1 = signedLength(leg1);
  m_legLength2 = signedLength(leg2);
  return true;
}

void YlShBarSideDescription::getPoints(OdGePoint3dArray& points) const {
  const OdGePoint3d& c = m_insertPoint;
  points.append(c + OdGeVector3d(m_radius, 0, 0));
  points.append(c + OdGeVector3d(0, m_radius, 0));
  points.append(c - OdGeVector3d(m_radius, 0, 0));
  points.append(c - OdGeVector3d(0, m_radius, 0));
  points.append(c);
  YlShBarSideDescription* self = const_cast<YlShBarSideDescription*>(this);
  self->calculate(self->m_attachLines, false);
  appendOuterTextGrips(points, true, false, true);
  points.append(legEnd1());
  points.append(legEnd2());
}

OdResult YlShBarSideDescription::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (indices.isEmpty()) return eOk;
  // Only the first index counts, even when several grips are dragged. 0 to 3 are the circle's
  // quadrant points, 4 its centre, 5 shifts the outer texts together and 6 onwards shifts one
  // outer text each; an index beyond those changes nothing.
  const int a = indices[0];
  const OdGeVector3d o(offset.x, offset.y, 0.0);
  const int outer = length() - m_innerCount;
  if (a >= 0 && a <= 3) {
    moveGripPointAt(a, o);
  } else if (a == 4) {
    setInsertPointKeepSides(m_insertPoint + o);
  } else if (a == 5) {
    if (outer > 0) m_strings.setBaseVector(m_strings.getBaseVector() + o);
  } else if (a >= 6 && a - 6 < outer) {
    m_strings.setShiftVectorAt(m_innerCount + a - 6, m_strings.getShiftVectorAt(m_innerCount + a - 6) + o);
  }
  return eOk;
}

void YlShBarSideDescription::drawLines(OdGiCommonDraw* draw, int&) {
  if (m_radius == 0.0) return;
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  if (!m_layerIds[1].isNull()) traits.setLayer(m_layerIds[1]);
  const OdGeCircArc3d circle(m_insertPoint, OdGeVector3d::kZAxis, m_radius);
  int n = 0;
  OdGePoint3d a, b;
  if (m_sideVec1.isZeroLength() ||
      !circle.intersectWith(OdGeLine3d(m_insertPoint, m_sideVec1), n, a, b) || n < 2)
    return;
  // Which crossing comes first is not tied to the side, so a is made the one towards side 1; b,
  // across the circle, starts the second polyline.
  if (!(a - m_insertPoint).isCodirectionalTo(m_sideVec1)) std::swap(a, b);
  const OdGePoint3d s1 = m_insertPoint + m_sideVec1, s2 = m_insertPoint + m_sideVec2;
  const OdGePoint3d first[3] = {a, s1, legEnd1()}, second[3] = {b, s2, legEnd2()};
  draw->rawGeometry().polyline(3, first);
  draw->rawGeometry().polyline(3, second);
}

void YlShBarSideDescription::calculateOuterStrings(const OdGePoint3d& p, const OdGiTextStyle& outerStyle,
                                                   OdDbObjectId object, StoreGeomAndText& store, OdGeExtents3d&,
                                                   double attachAngle, double, bool) {
  const int n = length() - m_innerCount;
  const double t = getTextAngle();
  double h = 0.0;
  for (int i = 0; i < n; ++i) {
    char16_t* text = nullptr;
    BuildMaskTextForId((*this)[m_innerCount + i].getString(), text, object, this, nullptr, false);
    OdGePoint3d lower, upper;
    measured(outerStyle, text, lower, upper);
    // h already includes this text when it is placed: with getHalfY() 5 and two texts 3 high, they
    // go 8.5 and 11.5 below p before the turn.
    h += upper.y - lower.y;
    m_flipped = attachAngle - t >= kFlipFrom && attachAngle - t <= kFlipTo;
    // Centred under the bubble, each text under the one before.
    OdGePoint3d q(p.x - (lower.x + (upper.x - lower.x) / 2.0), p.y - 1.1 * getHalfY() - h, 0.0);
    q.rotateBy(t, OdGeVector3d::kZAxis, p);
    // The dragged offsets are added after the turn about p, so a drag keeps its direction in the
    // drawing whatever the text angle.
    q += m_strings.getBaseVector() + m_strings.getShiftVectorAt(m_innerCount + i);
    store.addText(text, q);
  }
}
