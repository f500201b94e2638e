// The preview copies of a laying along an arc: turned to follow the path as it is entered, and turned over
// to the other side of it.
#include <cmath>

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
