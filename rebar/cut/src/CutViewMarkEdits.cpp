// A cut line mark moved, and the move carried over, when the mark closes, to the cut of the view made
// from it.
#include "BarCutEditing.h"
#include "BarGeometry.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"

OdResult YlRcCutViewMark::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  // Moved alone, the mark moves its view's cut.
  if (BarCutEditing::RunningCommand() == u"MOVE") {
    OdDbObjectIdArray selected;
    GetPickfirstOrPreviousIds(selected);
    if (selected.size() == 1 && selected[0] == objectId()) m_pendingMove = xform;
  }
  return transformBy(xform, true);
}

OdResult YlRcCutViewMark::transformBy(const OdGeMatrix3d& xform, bool carryOver) {
  assertWriteEnabled();
  if (m_noTransformOnce) {
    m_noTransformOnce = false;
    return eOk;
  }
  Filed& f = m_filed;
  for (OdGePoint3d& p : f.linePoints) p.transformBy(xform);
  for (OdGePoint3d& p : f.textPositions) p.transformBy(xform);
  f.depth.transformBy(xform);
  f.lineDirection.transformBy(xform);
  f.textDirection.transformBy(xform);
  if (!objectId().isNull() && carryOver) m_cutViewUpdatePending = true;
  return eOk;
}

void YlRcCutViewMark::subClose() {
  OdDbEntity::subClose();
  const std::u16string command = BarCutEditing::RunningCommand();
  if (command == u"YLRCCOPYALL" || m_filed.cutId.isNull() || !m_cutViewUpdatePending) return;
  // Cleared first: what the view does with the mark may close it again.
  m_cutViewUpdatePending = false;
  const OdGeMatrix3d pendingMove = m_pendingMove;
  const OdGeVector3d pendingDepth = m_pendingDepthChange;
  m_pendingMove = OdGeMatrix3d::kIdentity;
  m_pendingDepthChange = OdGeVector3d();
  PvReoDbObjectPointer<YlRcCutView> view(m_filed.cutId, OdDb::kForWrite);
  if (view.openStatus() != eOk) return;
  // The model into the owner's drawing; without the owner nothing is carried over.
  OdGeMatrix3d toDrawing;
  {
    PvReoDbObjectPointer<YlRcCutView> owner(m_filed.ownerId, OdDb::kForWrite);
    if (owner.openStatus() != eOk) return;
    owner.object()->makeCutMatrix(owner.object()->getFormworkCutId(), toDrawing, false);
  }
  const double det = toDrawing.det();
  const OdGeMatrix3d back = (det > 1e-10 || det < -1e-10) ? toDrawing.inverse() : toDrawing;
  OdGePlane plane = view.object()->getCutPlane();
  OdGeVector3d depth = view.object()->getCutDepthView();
  if (!pendingMove.isEqualTo(OdGeMatrix3d::kIdentity)) {
    plane.transformBy(toDrawing);
    plane.transformBy(pendingMove);
    plane.transformBy(back);
    depth.transformBy(toDrawing);
    depth.transformBy(pendingMove);
    depth.transformBy(back);
  }
  if (!pendingDepth.isZeroLength()) {
    depth.transformBy(toDrawing);
    depth += pendingDepth;
    depth.transformBy(back);
  }
  if (command == u"GRIP_STRETCH") {
    view.object()->setCutDepthView(m_filed.depth);
    view.object()->controlVisibility(this);
    return;
  }
  // A view moved together with its mark keeps its cut.
  OdDbObjectIdArray selected;
  if (command == u"MOVE") GetPickfirstOrPreviousIds(selected);
  if (selected.contains(m_filed.cutId)) return;
  OdArray<void*> list;
  list.append(&plane);
  list.append(&depth);
  view.object()->notifyChange(this, &list);
}
