// The frames of a cut view: its cut plane, its depth and the matrix from an element cut onto the view.
#include "DbBlockTableRecord.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

bool cutFrame(OdDbObjectId cutId, OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  cut.object()->getCoordSystem(origin, x, y, z);
  return !z.isZeroLength();
}

}  // namespace

OdGePlane YlRcCutView::getCutPlane() const {
  assertReadEnabled();
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  if (!cutFrame(m_formworkCutId, origin, x, y, z)) return OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  if (!x.isZeroLength() && !y.isZeroLength() && !x.isParallelTo(y)) return OdGePlane(origin, x, y);
  return OdGePlane(origin, z);
}

OdGeVector3d YlRcCutView::getCutDepthView() const {
  assertReadEnabled();
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  if (!cutFrame(m_formworkCutId, origin, x, y, z)) return OdGeVector3d::kZAxis;
  return z;
}

void YlRcCutView::getFormCuts(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids.clear();
  if (!m_formworkCutId.isNull()) ids.append(m_formworkCutId);
}

bool YlRcCutView::makeCutMatrix(OdDbObjectId cutId, OdGeMatrix3d& matrix, bool projectOrigin) const {
  assertReadEnabled();
  OdGePoint3d from;
  OdGeVector3d fx, fy, fz;
  if (!cutFrame(cutId, from, fx, fy, fz)) return false;
  if (projectOrigin) from = from.orthoProject(getCutPlane());
  OdGePoint3d to = m_origin;
  OdGeVector3d tx = m_axes[0], ty = m_axes[1], tz = m_axes[2];
  OdArray<OdDbObjectId> images;
  getFormworkCuts2d(images);
  if (!images.isEmpty()) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(images[0], OdDb::kForRead);
    if (image.openStatus() == eOk) image.object()->getCoordSys(to, tx, ty, tz);
  }
  if (tx.isZeroLength() || ty.isZeroLength() || tz.isZeroLength()) {
    tx = OdGeVector3d::kXAxis;
    ty = OdGeVector3d::kYAxis;
    tz = OdGeVector3d::kZAxis;
  }
  if (fx.isZeroLength() || fy.isZeroLength()) {
    fx = fz.perpVector();
    fy = fz.crossProduct(fx);
  }
  OdGeMatrix3d align;
  align.setToAlignCoordSys(from, fx.normal(), fy.normal(), fz.normal(), to, tx.normal(), ty.normal(), tz.normal());
  matrix = align * OdGeMatrix3d::scaling(m_scaleFactor, from);
  return true;
}
