/*
 * Implements the small records stored inside a scheme: a pair of strokes toward a common target, a
 * three-point record with text numbers, and the diameter mark of a circle that may appear as an
 * ellipse. Drawing and exploding derive their lines from the same helpers, so both show the same
 * geometry. Each reader takes its fields in the order of its writer into a local record and
 * replaces the object once the numbers prove finite. A final helper steps over an old data block
 * in the stream.
 */
#include "SchemeSubRecords.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "GiWorldDraw.h"
#include "SchemeAngles.h"
#include "SchemeOutline.h"
#include "FilerBounds.h"
#include "SchemeRecordFiling.h"

// ---- arcRoundData

void arcRoundData::setLength(double value) {
  // The first call wins: once lengthSet is nonzero, later calls are ignored, and the flag is filed
  // with the record.
  if (lengthSet != 0) return;
  length = value;
  clampLength();
  lengthSet = 1;
}

// Keeps the stroke from passing the target and, where there is room, from being shorter than
// minLength. With minLength 2 and a distance of 10, a length of 15 becomes 10 and a length of 1
// becomes 2; at a distance of 1.5 a length of 1 becomes 1.5. The distance is taken from
// firstPoint, and the second stroke uses the same length.
void arcRoundData::clampLength() {
  const double d = targetPoint.distanceTo(firstPoint);
  if (d < length)
    length = d;
  else if (length < minLength)
    length = std::min(d, minLength);
}

void arcRoundData::transformBy(const OdGeMatrix3d& matrix) {
  for (OdGePoint3d* p : {&firstPoint, &secondPoint, &targetPoint}) {
    p->transformBy(matrix);
    p->z = 0.0;
  }
  // Scales just the part above minLength, which itself stays fixed: minLength 2, length 6 and
  // scale 3 give 14. The clamp has to follow, since it measures between the points already moved.
  length = minLength + (length - minLength) * matrix.scale();
  clampLength();
}

namespace {
// The line of that length from the point toward the target.
void StrokeFrom(const OdGePoint3d& from, const OdGePoint3d& target, double length, OdGePoint3d line[2]) {
  line[0] = from;
  line[1] = from + UnitOrZero(target - from) * length;
}
}  // namespace

// Both strokes share one length. A point that lies on the target gives a stroke of no length.
void arcRoundData::draw(OdGiWorldDraw* worldDraw) const {
  OdGePoint3d line[2];
  for (const OdGePoint3d* from : {&firstPoint, &secondPoint}) {
    StrokeFrom(*from, targetPoint, length, line);
    worldDraw->geometry().polyline(2, line, nullptr, -1);
  }
}

void arcRoundData::firstLine(OdGePoint2d& start, OdGePoint2d& end) const {
  OdGePoint3d line[2];
  StrokeFrom(firstPoint, targetPoint, length, line);
  start.set(line[0].x, line[0].y);
  end.set(line[1].x, line[1].y);
}

void arcRoundData::secondLine(OdGePoint2d& start, OdGePoint2d& end) const {
  OdGePoint3d line[2];
  StrokeFrom(secondPoint, targetPoint, length, line);
  start.set(line[0].x, line[0].y);
  end.set(line[1].x, line[1].y);
}

void arcRoundData::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(index);
  filer->wrInt32(lengthSet);
  filer->wrDouble(minLength);
  filer->wrDouble(length);
  filer->wrPoint3d(firstPoint);
  filer->wrPoint3d(secondPoint);
  filer->wrPoint3d(targetPoint);
}

OdResult arcRoundData::readDwg(OdDbDwgFiler* filer) {
  arcRoundData read;
  read.index = filer->rdInt32();
  read.lengthSet = filer->rdInt32();
  read.minLength = filer->rdDouble();
  read.length = filer->rdDouble();
  read.firstPoint = filer->rdPoint3d();
  read.secondPoint = filer->rdPoint3d();
  read.targetPoint = filer->rdPoint3d();
  if (!AllFinite({read.minLength, read.length}) ||
      !AllFinite({read.firstPoint, read.secondPoint, read.targetPoint}))
    return eInvalidInput;
  *this = read;
  return eOk;
}

// ---- ObliqueTextRecord

void ObliqueTextRecord::transformBy(const OdGeMatrix3d& matrix) {
  startPoint.transformBy(matrix);
  cornerPoint.transformBy(matrix);
  endPoint.transformBy(matrix);
}

void ObliqueTextRecord::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(startPoint);
  filer->wrPoint3d(cornerPoint);
  filer->wrPoint3d(endPoint);
  filer->wrInt32(firstText);
  filer->wrInt32(secondText);
  filer->wrInt32(segment);
}

OdResult ObliqueTextRecord::readDwg(OdDbDwgFiler* filer) {
  ObliqueTextRecord read;
  read.startPoint = filer->rdPoint3d();
  read.cornerPoint = filer->rdPoint3d();
  read.endPoint = filer->rdPoint3d();
  read.firstText = filer->rdInt32();
  read.secondText = filer->rdInt32();
  read.segment = filer->rdInt32();
  if (!AllFinite({read.startPoint, read.cornerPoint, read.endPoint})) return eInvalidInput;
  *this = read;
  return eOk;
}

// ---- arcDiamData

void arcDiamData::placeDiameterText(double width, double height, double gap, OdGePoint3d& position,
                                    OdGeVector3d& direction) {
  const double s = std::sqrt(2.0) / 2.0;
  const double k = radiusRatio;
  // How far the text box reaches from the centre, and where the 45-degree line meets the ellipse.
  const double b = std::sqrt(gap * gap + width * width / 4.0 + height * height + 2.0 * gap * height);
  // Comes from putting the point (f, f) into the equation of an ellipse with semi-axes radius and
  // radius * k turned by angle. For a circle c is 2 and f is radius / sqrt(2). With k 0 and an
  // angle of 45 degrees c falls to zero, hence the test before the division.
  const double c = 2.0 * std::sin(angle) * std::cos(angle) * (k * k - 1.0) + 1.0 + k * k;
  const double f = c > 0.0 ? radius * k / std::sqrt(c) : 0.0;
  upperPoint = center + OdGeVector3d(f, f, 0.0);
  lowerPoint = center - OdGeVector3d(f, f, 0.0);
  // The vector has the length width + height, because s * sqrt(2) is 1.
  const OdGeVector3d leader = s * (width + height) * OdGeVector3d(1.0, 1.0, 0.0);
  upperLeaderEnd = upperPoint + leader;
  lowerLeaderEnd = lowerPoint - leader;
  direction.set(s, s, 0.0);
  // f * sqrt(2) is the distance from the centre to the ellipse along the diagonal. A text reaching
  // 5 fits inside a circle of radius 10, so it is centred along the diameter line and raised by
  // gap.
  if (b < f * std::sqrt(2.0)) {
    textOutside = 0;
    position = center + OdGeVector3d(-s * width / 2.0 - s * gap, -s * width / 2.0 + s * gap, 0.0);
  } else {
    textOutside = 1;
    // In terms of the leader, this is height / 2 + gap along it and gap to its left.
    position = upperPoint + OdGeVector3d(s * height / 2.0, s * height / 2.0 + 2.0 * s * gap, 0.0);
  }
}

namespace {
// The lines of a diameter mark and where its arrowheads point: the diameter line (textOutside 0) or the
// two leaders (1); none for any other value.
struct MarkLines {
  int count = 0;
  OdGePoint3d lines[2][2];
  OdGeVector3d tips[2];
};
MarkLines LinesOf(const arcDiamData& d) {
  MarkLines m;
  if (d.textOutside == 0) {
    m.count = 1;
    m.lines[0][0] = d.upperPoint;
    m.lines[0][1] = d.lowerPoint;
    m.tips[0] = UnitOrZero(d.upperPoint - d.lowerPoint);
  } else if (d.textOutside == 1) {
    m.count = 2;
    m.lines[0][0] = d.upperPoint;
    m.lines[0][1] = d.upperLeaderEnd;
    m.lines[1][0] = d.lowerPoint;
    m.lines[1][1] = d.lowerLeaderEnd;
    m.tips[0] = UnitOrZero(d.upperPoint - d.upperLeaderEnd);
  }
  // The two arrowheads are opposite by symmetry about the centre. On the diameter line they point
  // outward; on the leaders they point inward at the ellipse.
  m.tips[1] = -m.tips[0];
  return m;
}
}  // namespace

void arcDiamData::draw(OdGiWorldDraw* worldDraw, const OdDbObjectId& linetype, double arrowSize) const {
  OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
  // The curve below changes line type and fill, so both are kept here and put back at the end for
  // whatever is drawn next.
  OdDbStub* const keptLinetype = traits.lineType();
  const OdGiFillType keptFill = traits.fillType();
  const MarkLines m = LinesOf(*this);
  for (int i = 0; i < m.count; ++i) worldDraw->geometry().polyline(2, m.lines[i]);
  if (m.count > 0) {
    DrawFilledArrowHead(worldDraw, upperPoint, m.tips[0], arrowSize);
    DrawFilledArrowHead(worldDraw, lowerPoint, m.tips[1], arrowSize);
  }
  // Written as a negation so that a ratio that is not a number also ends here. A flat ellipse
  // leaves just the lines and arrowheads.
  if (!(radiusRatio > 1e-6)) return;
  traits.setFillType(kOdGiFillNever);
  if (linetype.isValid()) traits.setLineType(linetype);
  const OdGeVector3d toCentre = center.asVector();
  // Applied from right to left: centre to the origin, long axis onto X, squeeze in Y, then turn
  // and move back. A circle of radius 10 with ratio 0.5 becomes an ellipse reaching 10 along angle
  // and 5 across it.
  const OdGeMatrix3d squeeze = OdGeMatrix3d::translation(toCentre) * OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis) *
                               OdGeMatrix3d::scaling(OdGeScale3d(1.0, radiusRatio, 1.0)) *
                               OdGeMatrix3d::rotation(-angle, OdGeVector3d::kZAxis) *
                               OdGeMatrix3d::translation(-toCentre);
  worldDraw->geometry().pushModelTransform(squeeze);
  worldDraw->geometry().circle(center, radius, OdGeVector3d::kZAxis);
  worldDraw->geometry().popModelTransform();
  traits.setLineType(keptLinetype);
  traits.setFillType(keptFill);
}

void arcDiamData::explode(OdRxObjectPtrArray& entities, const OdDbEntity* scheme, const OdDbObjectId& linetype,
                          OdUInt16 colorIndex, double arrowSize) const {
  const MarkLines m = LinesOf(*this);
  for (int i = 0; i < m.count; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setPropertiesFrom(scheme);
    line->setColorIndex(colorIndex);
    line->setStartPoint(m.lines[i][0]);
    line->setEndPoint(m.lines[i][1]);
    entities.append(line);
  }
  if (m.count > 0) {
    AppendArrowHeadSolid(entities, scheme, colorIndex, upperPoint, m.tips[0], arrowSize);
    AppendArrowHeadSolid(entities, scheme, colorIndex, lowerPoint, m.tips[1], arrowSize);
  }
  // Stays null when the ratio is near zero or the ellipse refuses its values; the lines and
  // arrowheads are then the whole result.
  OdDbEntityPtr curve;
  // Within 1e-6 of 1 the curve becomes a true circle, and angle no longer matters.
  if (std::fabs(radiusRatio - 1.0) <= 1e-6) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(center);
    circle->setNormal(OdGeVector3d::kZAxis);
    circle->setRadius(radius);
    curve = circle;
  } else if (radiusRatio > 1e-6) {
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    const OdGeVector3d major = OdGeVector3d(std::cos(angle), std::sin(angle), 0.0) * radius;
    if (ellipse->set(center, OdGeVector3d::kZAxis, major, radiusRatio, 0.0, 6.283185307179586) == eOk) curve = ellipse;
  }
  if (curve.isNull()) return;
  curve->setPropertiesFrom(scheme);
  curve->setColorIndex(colorIndex);
  curve->setLinetype(linetype);
  entities.append(curve);
}

void arcDiamData::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(kClassVersion);
  filer->wrInt32(textOutside);
  filer->wrDouble(radius);
  filer->wrDouble(angle);
  filer->wrDouble(radiusRatio);
  filer->wrPoint3d(center);
  filer->wrPoint3d(upperPoint);
  filer->wrPoint3d(lowerPoint);
  filer->wrPoint3d(upperLeaderEnd);
  filer->wrPoint3d(lowerLeaderEnd);
}

OdResult arcDiamData::readDwg(OdDbDwgFiler* filer) {
  const int32_t version = filer->rdInt32();
  // A newer version asks for the object to be kept as a proxy, since its layout is unknown here,
  // while an older one is refused. Both tests come before any further field is read.
  if (version > kClassVersion) return eMakeMeProxy;
  if (version < kClassVersion) return eInvalidInput;
  arcDiamData read;
  read.textOutside = filer->rdInt32();
  read.radius = filer->rdDouble();
  read.angle = filer->rdDouble();
  read.radiusRatio = filer->rdDouble();
  read.center = filer->rdPoint3d();
  read.upperPoint = filer->rdPoint3d();
  read.lowerPoint = filer->rdPoint3d();
  read.upperLeaderEnd = filer->rdPoint3d();
  read.lowerLeaderEnd = filer->rdPoint3d();
  if (!AllFinite({read.radius, read.angle, read.radiusRatio}) ||
      !AllFinite({read.center, read.upperPoint, read.lowerPoint, read.upperLeaderEnd, read.lowerLeaderEnd}))
    return eInvalidInput;
  *this = read;
  return eOk;
}

// ---- the obsolete block

OdResult SkipObsoleteSchemeBlock(OdDbDwgFiler* filer) {
  // The block is a flag, then, if the flag is nonzero, five doubles, a byte count and that many
  // bytes. All of it must be consumed, or the fields after it would be read from the wrong place.
  if (filer->rdInt32() == 0) return eOk;
  for (int i = 0; i < 5; ++i) filer->rdDouble();
  const int32_t count = filer->rdInt32();
  // The count comes from the file: it buys no more memory than the stream has bytes left.
  if (count < 0 || static_cast<OdUInt64>(count) > remainingBytes(filer)) return eInvalidInput;
  std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[count > 0 ? count : 1]);
  if (!bytes) return eOutOfMemory;
  filer->rdBytes(bytes.get(), static_cast<OdUInt32>(count));
  return eOk;
}
