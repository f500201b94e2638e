// The preview copies of a laying along an arc: turned to follow the path as it is entered, and turned over
// to the other side of it.
#include <cmath>

#include "DrawingHelpers.h"
#include "CKladeniData.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "YlRcBarReference.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kNoTurn = 1e-6;
}  // namespace

int TZBarInsert::flipRowPreviews(const OdDbObjectIdArray& ids, const OdGePoint3d& point) {
  OdGeVector3d normal;
  getLayingNormal(normal);
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlRcBarReference> copy(id, OdDb::kForWrite, true);
    if (copy.openStatus() == 0) copy.object()->rotateBy(kPi, normal, point);
  }
  ovedUpdateDisplay();
  return 0;
}

int TZBarInsert::turnRowPreviews(const OdGePoint3d& point, const CKladeniData& record, double pathDirection,
                                 double& turn) {
  OdGeVector3d normal, towards, inView;
  getLayingNormal(normal);
  getLayingXAxis(towards);
  towards.rotateBy((record.flags & CKladeniData::kAngleGiven) ? record.angle - kPi / 2 : pathDirection, normal);
  getCutNormalInView(inView);
  // Never more than a quarter turn either way.
  turn = FoldIntoRightHalf(inView.isZeroLength() || towards.isZeroLength() ? 0.0 : inView.angleTo(towards, normal));
  if (std::fabs(turn) <= kNoTurn || std::fabs(turn - 2 * kPi) <= kNoTurn) return 0;
  for (const OdDbObjectId& id : rowPreviewIds) {
    PvReoDbObjectPointer<YlRcBarReference> copy(id, OdDb::kForWrite);
    if (copy.openStatus() != 0) return copy.openStatus();
    copy.object()->rotateBy(turn, normal, point);
  }
  ovedUpdateDisplay();
  return 0;
}

void TZBarInsert::showRowPreview(const CKladeniData& record, const OdGePoint3d& start,
                                 const OdArray<OdGeVector3d>* offsets, const OdGeVector3d& rowDirection,
                                 double& angle) {
  OdGePlane plane;
  getLayingPlane(plane);
  const OdGePoint3d r = start.orthoProject(plane);
  OdGeVector3d normal, w, inView;
  getLayingNormal(normal);
  getLayingXAxis(w);
  const double along = (record.flags & CKladeniData::kAngleGiven)
                           ? record.angle - kPi / 2
                           : (w.isZeroLength() || rowDirection.isZeroLength() ? 0.0 : w.angleTo(rowDirection, normal));
  w.rotateBy(along, normal);
  getCutNormalInView(inView);
  angle = FoldIntoRightHalf(inView.isZeroLength() || w.isZeroLength() ? 0.0 : inView.angleTo(w, normal));
  if (!offsets) return;
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(angle, normal, r);
  for (unsigned int i = 0; i < previewReferenceIds.length() && i < offsets->length(); ++i) {
    PvReoDbObjectPointer<YlRcBarReference> preview(previewReferenceIds[i], OdDb::kForRead);
    if (preview.openStatus() != 0) continue;
    YlRcBarReferencePtr copy(new YlRcBarReference(*preview.object(), pickScale), kOdRxObjAttach);
    copy->transformByMatrix(cutToPickedView, 1.0);
    copy->set3D2DVisibility(OdDb::kVisible, true);
    if (!definitionId.isNull()) copy->setBarDefinitionId(definitionId, false);
    copy->setInsPoint(OdGePoint3d(r - (*offsets)[i]).transformBy(turn));
    OdGeVector3d x, y, z;
    copy->getCoordSystem(x, y, z, 0);
    copy->setCoordSystem(x.transformBy(turn), y.transformBy(turn), z.transformBy(turn), false);
    OdDbObjectId id;
    if (AppendEntityToSpace(copy.get(), id, u"*Model_Space", 1) == kAppendOk) rowPreviewIds.append(id);
  }
  ovedUpdateDisplay();
}
