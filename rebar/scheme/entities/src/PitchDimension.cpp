#include "PitchDimension.h"

#include "DbFiler.h"
#include "Ge/GeMatrix3d.h"
#include "SchemeRecordFiling.h"

void PitchDimension::transformBy(const OdGeMatrix3d& matrix) {
  firstPoint.transformBy(matrix);
  secondPoint.transformBy(matrix);
  dimLinePoint.transformBy(matrix);
  textOffset.transformBy(matrix);
}

OdGeVector3d PitchDimension::offsetDirection() const {
  const OdGeVector3d u = dimLinePoint - firstPoint;
  return u.isZeroLength() ? OdGeVector3d() : u.normal();
}

void PitchDimension::moveDimLine(const OdGeVector3d& offset) {
  const OdGeVector3d u = offsetDirection();
  dimLinePoint += u * u.dotProduct(offset);
}

void PitchDimension::setDimLineAt(const OdGePoint3d& point) {
  const OdGeVector3d u = offsetDirection();
  dimLinePoint = firstPoint + u * (point - firstPoint).dotProduct(u);
}

void PitchDimension::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(firstPoint);
  filer->wrPoint3d(secondPoint);
  filer->wrPoint3d(dimLinePoint);
  filer->wrVector3d(textOffset);
}

OdResult PitchDimension::readDwg(OdDbDwgFiler* filer) {
  PitchDimension read;
  read.firstPoint = filer->rdPoint3d();
  read.secondPoint = filer->rdPoint3d();
  read.dimLinePoint = filer->rdPoint3d();
  read.textOffset = filer->rdVector3d();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (!AllFinite({read.firstPoint, read.secondPoint, read.dimLinePoint}) || !AllFinite(read.textOffset))
    return eInvalidInput;
  *this = read;
  return eOk;
}
