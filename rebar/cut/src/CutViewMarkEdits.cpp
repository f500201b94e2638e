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
    const OdDbObjectId self = objectId();
    if (!self.isNull() && PickfirstOrPreviousSelection().single() == self) m_pendingMove = xform;
  }
  return transformBy(xform, true);
}

OdResult YlRcCutViewMark::transformBy(const OdGeMatrix3d& xform, bool carryOver) {
  assertWriteEnabled();
  if (m_noTransformOnce) {
    m_noTransformOnce = false;
    return eOk;
  }
  if (carryOver) keepBeforeMove();
  Filed& f = m_filed;
  for (OdGePoint3d& p : f.linePoints) p.transformBy(xform);
  for (OdGePoint3d& p : f.textPositions) p.transformBy(xform);
  f.depth.transformBy(xform);
  // The label direction is solved again, not turned: a turned label may read upside down, and one across the
  // line keeps to X or Y. Solved here, the change is the command's; the view's draw has nothing left to write.
  solveMark(false);
  if (!objectId().isNull() && carryOver) m_cutViewUpdatePending = true;
  return eOk;
}

void YlRcCutViewMark::keepBeforeMove() {
  if (!m_beforeMove && !objectId().isNull() && !m_filed.cutId.isNull()) m_beforeMove.reset(new Filed(m_filed));
}

void YlRcCutViewMark::subClose() {
  OdDbEntity::subClose();
  const std::unique_ptr<Filed> before = std::move(m_beforeMove);
  const std::u16string command = BarCutEditing::RunningCommand();
  if (m_filed.cutId.isNull() || !m_cutViewUpdatePending) return;
  // Cleared first: what the view does with the mark may close it again. The complete copy places the
  // copies of the views itself: its moves are not kept for a later close (a read after the command would
  // cut the view again).
  m_cutViewUpdatePending = false;
  if (command == u"YLRCCOPYALL") {
    m_pendingMove = OdGeMatrix3d::kIdentity;
    m_pendingDepthChange = OdGeVector3d();
    return;
  }
  const OdGeMatrix3d pendingMove = m_pendingMove;
  const OdGeVector3d pendingDepth = m_pendingDepthChange;
  m_pendingMove = OdGeMatrix3d::kIdentity;
  m_pendingDepthChange = OdGeVector3d();
  // Turned, mirrored, scaled or moved with more than itself, the mark carries nothing over: its view keeps
  // its cut. Cutting again here, in the middle of the command, would test the view's planes, which follow
  // their formwork cut, against bars the command has not moved yet, and erase their cuts.
  const bool carries = !pendingMove.isEqualTo(OdGeMatrix3d::kIdentity) || !pendingDepth.isZeroLength();
  if (!carries && command != u"GRIP_STRETCH") return;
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
  if (command == u"MOVE" && PickfirstOrPreviousSelection().contains(m_filed.cutId)) return;
  // The view kept its cut (nothing caught, or the user declined): the mark goes back to the line showing it.
  const Orva::ErrorStatus answer = view.object()->markMovedTo(this, plane, depth);
  if ((answer == 363 || answer == 364) && before) m_filed = *before;
}

// ---- grips, stretching and snaps

namespace {

OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// The depth the view refuses (one of no length) is not taken from the grip.
bool takesDepth(const OdGeVector3d& depth) { return !depth.isZeroLength(OdGeTol(1e-5, 1e-5)); }

// The part of the offset off the plane normal to the axis.
OdGeVector3d offPlane(const OdGeVector3d& offset, const OdGeVector3d& axis) {
  const OdGeVector3d n = unit(axis);
  return n.isZeroLength() ? offset : offset - n * offset.dotProduct(n);
}

}  // namespace

OdGeVector3d YlRcCutViewMark::strokeVector() const { return unit(m_filed.lineDirection) * m_filed.lineLength; }

OdResult YlRcCutViewMark::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  const Filed& f = m_filed;
  const OdGeVector3d d = strokeVector();
  const OdGePoint3d& p1 = f.linePoints[0];
  const OdGePoint3d& p2 = f.linePoints[1];
  const OdGePoint3d middle = p1 + (p2 - p1) / 2.0;
  if (f.textVisible) points.append(f.textPositions[0]);
  points.append(p1);
  if (!f.lineContinuous) {
    points.append(p1 + d / 2.0);
    points.append(p1 + d);
  }
  points.append(middle);
  if (!f.lineContinuous) {
    points.append(p2 - d);
    points.append(p2 - d / 2.0);
  }
  points.append(p2);
  if (f.textVisible) points.append(f.textPositions[1]);
  points.append(middle + f.depth);
  return eOk;
}

OdResult YlRcCutViewMark::subGetStretchPoints(OdGePoint3dArray& points) const { return subGetGripPoints(points); }

std::array<bool, 10> YlRcCutViewMark::canonicalGrips(const OdIntArray& indices) const {
  std::array<bool, 10> marked{};
  const Filed& f = m_filed;
  for (int index : indices) {
    if (index < 0 || index >= (f.lineContinuous ? 6 : 10)) continue;
    if (!f.textVisible) ++index;
    if (f.lineContinuous) {
      if (index > 1) index += 2;
      if (index > 4) index += 2;
    }
    if (index < 10) marked[static_cast<size_t>(index)] = true;
  }
  return marked;
}

void YlRcCutViewMark::moveStrokeEnd(int canonical, const OdGeVector3d& along) {
  Filed& f = m_filed;
  const double change = unit(along).isCodirectionalTo(unit(f.lineDirection)) ? along.length() : -along.length();
  switch (canonical) {
    case 1:
      f.linePoints[0] += along;
      f.linePoints[1] -= along;
      f.textPositions[0] += along;
      f.textPositions[1] -= along;
      f.lineLength -= change;
      break;
    case 2:
    case 3 + 100:  // the first stroke moved whole
      f.linePoints[0] += along;
      f.textPositions[0] += along;
      break;
    case 3: f.lineLength += change; break;
    case 5: f.lineLength -= change; break;
    case 6:
    case 5 + 100:  // the second stroke moved whole
      f.linePoints[1] += along;
      f.textPositions[1] += along;
      break;
    case 7:
      f.linePoints[0] -= along;
      f.linePoints[1] += along;
      f.textPositions[0] -= along;
      f.textPositions[1] += along;
      f.lineLength += change;
      break;
    default: break;
  }
}

OdResult YlRcCutViewMark::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  Filed& f = m_filed;
  const std::array<bool, 10> marked = canonicalGrips(indices);
  const OdGeVector3d along = offPlane(offset, f.depth);
  const OdGeVector3d across = offPlane(offset, f.lineDirection);
  const bool inDrawing = !objectId().isNull();
  keepBeforeMove();
  int acting = -1;
  for (int i = 0; i < 10 && acting < 0; ++i)
    if (marked[static_cast<size_t>(i)]) acting = i;
  const OdGePoint3d oldSecondText = f.textPositions[1];
  // A drag onto the cut line keeps the depth the grip had.
  const bool deepens = takesDepth(f.depth + across);
  switch (acting) {
    case 0: f.textPositions[0] += offset; break;
    case 4:
      m_pendingMove = OdGeMatrix3d::translation(offset);
      OdDbEntity::transformBy(OdGeMatrix3d::translation(offset));
      break;
    case 8: f.textPositions[1] += offset; break;
    case 9:
      if (!deepens) return eOk;
      m_pendingDepthChange = across;
      f.depth += across;
      break;
    default: moveStrokeEnd(acting, along); break;
  }
  if (inDrawing && (marked[4] || marked[9])) m_cutViewUpdatePending = true;
  // Without visible text the depth grip comes as the second text's.
  if (!m_cutViewUpdatePending && !f.textVisible && inDrawing && acting == 8) {
    f.textPositions[1] = oldSecondText;
    if (!deepens) return eOk;
    m_pendingDepthChange = across;
    f.depth += across;
    m_cutViewUpdatePending = true;
  }
  return eOk;
}

OdResult YlRcCutViewMark::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  const std::array<bool, 10> m = canonicalGrips(indices);
  const OdGeVector3d along = offPlane(offset, m_filed.depth);
  if (m[1] && m[3] && m[5] && m[7])
    OdDbEntity::transformBy(OdGeMatrix3d::translation(offset));
  else if (m[1] && m[3])
    moveStrokeEnd(3 + 100, along);
  else if (m[5] && m[7])
    moveStrokeEnd(5 + 100, along);
  else
    for (int canonical : {1, 3, 5, 7})
      if (m[static_cast<size_t>(canonical)]) {
        moveStrokeEnd(canonical, along);
        break;
      }
  return eOk;
}

OdResult YlRcCutViewMark::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d& pick,
                                            const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray& points,
                                            OdIntArray&) const {
  assertReadEnabled();
  const Filed& f = m_filed;
  const OdGePoint3d& p1 = f.linePoints[0];
  const OdGePoint3d& p2 = f.linePoints[1];
  const OdGeVector3d d = strokeVector();
  if (mode == OdDb::kOsModeEnd) {
    if (f.lineContinuous) {
      points.append(pick.distanceTo(p1) < pick.distanceTo(p2) ? p1 : p2);
      return eOk;
    }
    const OdGePoint3d ends[4] = {p1, p1 + d, p2 - d, p2};
    for (int i = 0; i < 4; ++i) {
      bool nearest = true;
      for (int k = 0; k < 4 && nearest; ++k)
        if (k != i && !(pick.distanceTo(ends[i]) < pick.distanceTo(ends[k]))) nearest = false;
      if (nearest) {
        points.append(ends[i]);
        return eOk;
      }
    }
    points.append(p2);
  } else if (mode == OdDb::kOsModeMid) {
    if (f.lineContinuous) {
      points.append(p1 + (p2 - p1) / 2.0);
      return eOk;
    }
    const OdGePoint3d first = p1 + d / 2.0, second = p2 - d / 2.0;
    points.append(pick.distanceTo(first) < pick.distanceTo(second) ? first : second);
  }
  return eOk;
}
