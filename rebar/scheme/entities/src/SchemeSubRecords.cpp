#include "SchemeSubRecords.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "DbFiler.h"
#include "FilerBounds.h"
#include "SchemeRecordFiling.h"

// ---- arcRoundData

void arcRoundData::setLength(double value) {
  if (lengthSet != 0) return;
  length = value;
  clampLength();
  lengthSet = 1;
}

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
  length = minLength + (length - minLength) * matrix.scale();
  clampLength();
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
  const double c = 2.0 * std::sin(angle) * std::cos(angle) * (k * k - 1.0) + 1.0 + k * k;
  const double f = c > 0.0 ? radius * k / std::sqrt(c) : 0.0;
  upperPoint = center + OdGeVector3d(f, f, 0.0);
  lowerPoint = center - OdGeVector3d(f, f, 0.0);
  const OdGeVector3d leader = s * (width + height) * OdGeVector3d(1.0, 1.0, 0.0);
  upperLeaderEnd = upperPoint + leader;
  lowerLeaderEnd = lowerPoint - leader;
  direction.set(s, s, 0.0);
  if (b < f * std::sqrt(2.0)) {
    textOutside = 0;
    position = center + OdGeVector3d(-s * width / 2.0 - s * gap, -s * width / 2.0 + s * gap, 0.0);
  } else {
    textOutside = 1;
    position = upperPoint + OdGeVector3d(s * height / 2.0, s * height / 2.0 + 2.0 * s * gap, 0.0);
  }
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
