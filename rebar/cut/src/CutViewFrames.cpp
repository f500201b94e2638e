// The frames of a cut view: its cut plane and depth, the formwork cuts they catch, where the view is
// placed and the matrices between the element and the view.
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "BarCutEditing.h"
#include "BarGeometry.h"
#include "CCutViewData.h"
#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DrawingHelpers.h"
#include "Ge/GeExtents3d.h"
#include "PvReoDbObjectPointer.h"
#include "OdError.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"

namespace {

// The plug-in's own tolerance for points and vectors.
const OdGeTol kTol(1e-5, 1e-5);

// On the plane within the point tolerance: no side of it. A formwork cut made along a slanted cut line
// passes through the line's points only to rounding, which would put it on either side by chance.
bool isZeroDistance(double d) { return std::fabs(d) <= kTol.equalPoint(); }

struct Frame {
  OdGePoint3d origin;
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
};

Frame frameOf(const YlRcFormworkCut* cut) {
  Frame f;
  cut->getCoordSystem(f.origin, f.x, f.y, f.z);
  return f;
}

// A frame with a zero axis (a view not placed yet) aligns nothing: the identity.
OdGeMatrix3d align(const Frame& from, const Frame& to) {
  OdGeMatrix3d m;
  try {
    m.setToAlignCoordSys(from.origin, from.x, from.y, from.z, to.origin, to.x, to.y, to.z);
  } catch (const OdError&) {
    m.setToIdentity();
  }
  return m;
}

const Frame kWorld{};

bool regenerating() { return BarCutEditing::RunningCommand() == u"YLRCREGENRCD"; }

// The current cut view record that the creation of a view fills.
CCutViewData* g_currentCutViewData = nullptr;

}  // namespace

void SetCurrentCutViewData(CCutViewData* data) { g_currentCutViewData = data; }
CCutViewData* CurrentCutViewData() { return g_currentCutViewData; }

void YlRcCutView::solveDepthPlane() {
  m_depthPlane.set(m_cutPlane.pointOnPlane() + m_depthView, m_depthView.isZeroLength() ? m_cutPlane.normal() : m_depthView);
  keepPlanesAsRead();
}

bool YlRcCutView::isCutParallel(const YlRcFormworkCut* cut, OdGePlane* plane) const {
  const Frame f = frameOf(cut);
  if (f.x.isZeroLength() || f.y.isZeroLength() || f.x.isParallelTo(f.y)) return false;
  const OdGePlane own(f.origin, f.x, f.y);
  if (plane) *plane = own;
  return own.isParallelTo(m_cutPlane, kTol);
}

bool YlRcCutView::isCutParallel(OdDbObjectId cutId, OdGePlane* plane) const {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  return cut.openStatus() == eOk && isCutParallel(cut.object(), plane);
}

bool YlRcCutView::isCutParallelInDepth(const YlRcFormworkCut* cut) const {
  OdGePlane plane;
  if (!isCutParallel(cut, &plane)) return false;
  const double d1 = plane.signedDistanceTo(m_cutPlane.pointOnPlane());
  const double d2 = plane.signedDistanceTo(m_depthPlane.pointOnPlane());
  if (isZeroDistance(d1) || isZeroDistance(d2)) return true;
  return (d1 > 0.0) != (d2 > 0.0);
}

bool YlRcCutView::isCutParallelInDepth(OdDbObjectId cutId) const {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  return cut.openStatus() == eOk && isCutParallelInDepth(cut.object());
}

void YlRcCutView::setTransVectors(const YlRcFormworkCut* cut) {
  if (m_formworkCutIds.isEmpty()) return;
  PvReoDbObjectPointer<YlRcFormworkCut> reference(m_formworkCutIds[0], OdDb::kForRead);
  if (reference.openStatus() != eOk) return;
  const Frame r = frameOf(reference.object());
  OdGeVector3d v = frameOf(cut).origin - r.origin;
  v.transformBy(align(r, kWorld));
  v.z = 0.0;
  m_translations.append(v);
}

void YlRcCutView::setTransVectors(OdDbObjectId cutId) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() == eOk) setTransVectors(cut.object());
}

void YlRcCutView::setRefFormworkCut() {
  int winner = -1;
  double largest = 0.0;
  for (unsigned i = 0; i < m_formworkCutIds.size(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutIds[i], OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    OdGeExtents3d box;
    double distance = 0.0;
    if (cut.object()->getGeomExtents(box) == eOk && box.isValidExtents()) {
      box.transformBy(align(frameOf(cut.object()), kWorld));
      OdGePoint3d corner = box.maxPoint();
      corner.z = 0.0;
      distance = corner.distanceTo(OdGePoint3d::kOrigin);
    }
    if (winner < 0 || distance > largest) {
      winner = static_cast<int>(i);
      largest = distance;
    }
  }
  if (winner <= 0) return;
  const OdDbObjectId id = m_formworkCutIds[static_cast<unsigned>(winner)];
  m_formworkCutIds.removeAt(static_cast<unsigned>(winner));
  m_formworkCutIds.insertAt(0, id);
}

OdGeVector3d YlRcCutView::setJig(OdGePoint3d point, double angle, bool mirror) {
  OdGeExtents3d box;
  bool first = true;
  double planAngle = 0.0;
  Frame from;
  for (const OdDbObjectId& id : m_formworkCutIds) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    OdGeExtents3d own;
    if (cut.object()->getGeomExtents(own) == eOk && own.isValidExtents()) box.addExt(own);
    if (first) {
      planAngle = cut.object()->getDefaultPlanAngle();
      from = frameOf(cut.object());
      first = false;
    }
  }
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
  if (mirror) {
    x = -x;
    z = -z;
  }
  x.rotateBy(planAngle, OdGeVector3d::kZAxis);
  y.rotateBy(planAngle, OdGeVector3d::kZAxis);
  Frame to;
  to.x = x;
  to.y = y;
  if (box.isValidExtents()) {
    box.transformBy(align(from, to));
    const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    const double xs[3] = {lo.x, (lo.x + hi.x) / 2.0, hi.x};
    const double ys[3] = {hi.y, (lo.y + hi.y) / 2.0, lo.y};
    const int kind = std::max(0, std::min(8, static_cast<int>(m_insertionPointKind)));
    m_insertVec = OdGeVector3d(-xs[kind % 3], -ys[kind / 3], 0.0);
  }
  x.rotateBy(angle, OdGeVector3d::kZAxis);
  y.rotateBy(angle, OdGeVector3d::kZAxis);
  m_insertVec.rotateBy(angle, OdGeVector3d::kZAxis);
  setCoordSystem(point, x, y, z);
  return m_insertVec;
}

bool YlRcCutView::makeTransMatrix(YlRcFormworkCut* cut) {
  Frame f;
  if (cut) {
    f = frameOf(cut);
  } else {
    PvReoDbObjectPointer<YlRcFormworkCut> own(m_formworkCutId, OdDb::kForRead);
    if (own.openStatus() != eOk) return false;
    f = frameOf(own.object());
  }
  try {
    // The planes follow the cut alone: a view moved on the sheet since leaves them where they are.
    OdGeMatrix3d placed;
    placed.setToAlignCoordSys(m_origin, m_axes[0], m_axes[1], m_axes[2], f.origin, f.x, f.y, f.z);
    m_cutFrame.setToAlignCoordSys(kWorld.origin, kWorld.x, kWorld.y, kWorld.z, f.origin, f.x, f.y, f.z);
  } catch (const OdError&) {
    return false;  // a view not placed yet has no frame
  }
  return true;
}

void YlRcCutView::followOwnCutMovedWhileErased() {
  PvReoDbObjectPointer<YlRcFormworkCut> own(m_formworkCutId, OdDb::kForRead);
  if (own.openStatus() != eOk) return;
  // Erased, the view heard nothing: its own cut's motion since is the frame kept against the cut's now.
  const OdGeMatrix3d kept = m_cutFrame;
  const OdGeMatrix3d motion = align(kWorld, frameOf(own.object())) * kept.inverse();
  if (motion.isEqualTo(OdGeMatrix3d::kIdentity)) return;
  if (!isWriteEnabled()) upgradeOpen();
  if (!makeTransMatrix(own.object())) return;  // a view not placed yet follows nothing
  // A plain scaling leaves the planes on the bars, as it does for a view that stood.
  if (ScalesUniformly(motion) && BarCutEditing::RunningCommand() != u"AECDWGUNITSSETUP") return;
  m_cutFrame = kept;
  carryPlanesTo(own.object());
}

bool YlRcCutView::makeCutMatrix(OdDbObjectId cutId, OdGeMatrix3d& matrix, bool projectOrigin) const {
  if (!m_formworkCut2dIds.isEmpty()) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(m_formworkCut2dIds[0], OdDb::kForRead);
    if (image.openStatus() == eOk) {
      Frame to;
      image.object()->getCoordSys(to.origin, to.x, to.y, to.z);
      PvReoDbObjectPointer<YlRcFormworkCut> shown(image.object()->get3dCut(), OdDb::kForRead);
      if (shown.openStatus() == eOk) {
        Frame from = frameOf(shown.object());
        if (projectOrigin) from.origin = m_cutPlane.closestPointTo(from.origin);
        matrix = OdGeMatrix3d::scaling(m_scaleFactor, to.origin) * align(from, to);
        return true;
      }
    }
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  Frame to;
  to.origin = m_origin;
  to.x = m_axes[0];
  to.y = m_axes[1];
  to.z = m_axes[2];
  matrix = align(frameOf(cut.object()), to);
  return true;
}

OdResult YlRcCutView::referenceFrame(OdGePoint3d& o, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z,
                                     bool erasedToo) const {
  OdResult status = eNullObjectId;
  if (!m_formworkCutIds.isEmpty()) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutIds[0], OdDb::kForRead, erasedToo);
    if ((status = static_cast<OdResult>(cut.openStatus())) == eOk) {
      cut.object()->getCoordSystem(o, x, y, z);
      return eOk;
    }
  }
  PvReoDbObjectPointer<YlRcFormworkCut> cut(m_formworkCutId, OdDb::kForRead, erasedToo);
  if ((status = static_cast<OdResult>(cut.openStatus())) == eOk) cut.object()->getCoordSystem(o, x, y, z);
  return status;
}

Orva::ErrorStatus YlRcCutView::getCutMatrix(OdGeMatrix3d& matrix) const {
  assertReadEnabled();
  Frame from;
  const OdResult status = referenceFrame(from.origin, from.x, from.y, from.z, false);
  if (status != eOk) return static_cast<Orva::ErrorStatus>(status);
  Frame to;
  to.origin = m_origin + m_insertVec;
  to.x = m_axes[0];
  to.y = m_axes[1];
  matrix = OdGeMatrix3d::scaling(m_scaleFactor, m_origin) * align(from, to);
  return 0;
}

namespace {
struct Caught {
  OdDbObjectId reference;
  OdDbObjectId formworkCut;
  OdArray<void*> matrices;
  bool row = false, parallel = false, inDepth = false;
};

void freeCaught(OdArray<Caught>& caught) {
  for (Caught& c : caught)
    for (void* m : c.matrices) delete static_cast<OdGeMatrix3d*>(m);
  caught.clear();
}
}  // namespace

YlRcCutView::KeptPlanes YlRcCutView::keptPlanes() const {
  return {m_cutPlane, m_depthPlane, m_depthView, m_cutNormalRead, m_depthNormalRead};
}

void YlRcCutView::putPlanesBack(const KeptPlanes& kept) {
  m_cutPlane = kept.cut;
  m_depthPlane = kept.depthPlane;
  m_depthView = kept.depth;
  m_cutNormalRead = kept.cutRead;
  m_depthNormalRead = kept.depthRead;
}

Orva::ErrorStatus YlRcCutView::setCut(OdGePlane cutPlane, OdGeVector3d depth, bool keepOrder) {
  return setCutWithout(cutPlane, depth, keepOrder, OdArray<OdDbObjectId>());
}

Orva::ErrorStatus YlRcCutView::setCutWithout(OdGePlane cutPlane, OdGeVector3d depth, bool keepOrder,
                                             const OdArray<OdDbObjectId>& leaving) {
  if (!isOdDbObjectIdsInFlux()) assertWriteEnabled();
  // Refused before anything is taken: a depth of no length or off the normal leaves the view as it was.
  if (!cutPlane.normal().isParallelTo(depth, kTol)) return 362;
  // The walk reads the new planes but changes nothing else: the lists and the bar cuts follow once the
  // cut is taken, so a cut that catches nothing, or one the user declines, gives the old planes back and
  // leaves the view as it was.
  const KeptPlanes was = keptPlanes();
  m_cutPlane = cutPlane;
  m_depthView = depth;
  solveDepthPlane();
  const bool regen = regenerating();
  OdArray<OdDbObjectId> cuts;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForRead);
    if (formwork.openStatus() != eOk) {
      DebugTrace(u"Can't open formwork (READ)");
      putPlanesBack(was);
      return static_cast<Orva::ErrorStatus>(formwork.openStatus());
    }
    formwork.object()->getFormworkCuts(cuts);
  }
  // The cut made for this view along its cut line is kept hidden by the formwork, out of its list; it is
  // the section the view shows, so it comes first.
  if (!m_tempFormworkCutId.isNull() && !cuts.contains(m_tempFormworkCutId)) cuts.insertAt(0, m_tempFormworkCutId);
  // The view's bar cuts by the reference they cut, each opened once: a cut of many bars is not walked
  // again for every reference.
  std::set<OdDbStub*> left;
  for (const OdDbObjectId& id : leaving) left.insert(id.stub());
  std::map<OdDbObjectId, OdArray<OdDbObjectId>> cutsOf;
  if (m_barCutIds)
    for (const OdDbObjectId& barId : *m_barCutIds) {
      if (left.count(barId.stub())) continue;
      PvReoDbObjectPointer<YlRcBarCut> bar(barId, OdDb::kForRead);
      if (bar.openStatus() == eOk) cutsOf[bar.object()->getRefId()].append(barId);
    }
  // What the cut takes, in the walk's order: a formwork cut in depth joins the list, a bar caught anew gets
  // its cut, the cuts of a bar no longer caught go.
  struct Step {
    OdDbObjectId formworkCut;
    bool inDepth = false;
    OdArray<Caught> made;
    OdArray<OdDbObjectId> gone;  // references whose cuts go
  };
  std::vector<Step> steps;
  std::map<OdDbObjectId, OdArray<OdDbObjectId>> goneOf;  // the bar cuts each gone reference takes along
  bool cutsAfter = !m_formworkCutIds.isEmpty();
  bool anyMade = false;
  for (const OdDbObjectId& cutId : cuts) {
    OdArray<OdDbObjectId> references;
    Step step;
    step.formworkCut = cutId;
    bool parallel = false;
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      // A temporary cut of the formwork is passed over, but the one made for this view is its section.
      if (cut.openStatus() != eOk || (cut.object()->isTempCut() && cutId != m_tempFormworkCutId)) continue;
      cut.object()->getReferenceIdArray(references);
      step.inDepth = isCutParallelInDepth(cut.object());
      parallel = step.inDepth || isCutParallel(cut.object(), nullptr);
    }
    for (const OdDbObjectId& r : references) {
      const auto listed = cutsOf.find(r);
      const bool found = listed != cutsOf.end() && !listed->second.isEmpty();
      Caught c;
      c.reference = r;
      c.formworkCut = cutId;
      const bool caught = testBarRef(r, c.matrices, c.row, c.parallel);
      if (caught && !found) {
        // Counted as made: a later formwork cut of the same bar finds it.
        cutsOf[r].append(OdDbObjectId());
        step.made.append(c);
        continue;
      }
      for (void* m : c.matrices) delete static_cast<OdGeMatrix3d*>(m);
      if (caught || !found) continue;
      // No longer caught: its bar cuts go, or the reference itself when it is a bar cut.
      OdDbObjectPtr object;
      if (r.openObject(object, OdDb::kForRead) != eOk || object.isNull()) continue;
      if (object->isKindOf(YlRcBarReference::desc())) {
        goneOf[r] = listed->second;
        listed->second.clear();
      } else {
        goneOf[r] = OdArray<OdDbObjectId>({r});
      }
      step.gone.append(r);
    }
    if (step.inDepth) cutsAfter = true;
    // A bar cut made from a formwork cut parallel to the view's brings that cut into the list.
    if (!step.made.isEmpty()) {
      anyMade = true;
      cutsAfter = cutsAfter || parallel;
    }
    if (step.inDepth || !step.made.isEmpty() || !step.gone.isEmpty()) steps.push_back(std::move(step));
  }
  auto refuse = [&](Orva::ErrorStatus status) {
    for (Step& s : steps) freeCaught(s.made);
    putPlanesBack(was);
    return status;
  };
  if (!cutsAfter) {
    bool barsAfter = anyMade;
    if (!barsAfter && m_barCutIds) {
      std::set<OdDbStub*> going = left;
      for (const auto& [reference, ids] : goneOf)
        for (const OdDbObjectId& id : ids) going.insert(id.stub());
      for (const OdDbObjectId& id : *m_barCutIds)
        if (!going.count(id.stub())) {
          barsAfter = true;
          break;
        }
    }
    if (!barsAfter) {
      if (!regen) CallMsgBoxById(5403, 48);
      return refuse(363);
    }
    if (!regen && CallMsgBoxById(5402, 292) != 6) return refuse(364);
  }
  // Taken: the walk's steps in its order.
  OdArray<OdDbObjectId> dropped;
  for (Step& s : steps) {
    if (s.inDepth && !m_formworkCutIds.contains(s.formworkCut)) m_formworkCutIds.append(s.formworkCut);
    bool inDepth = s.inDepth;
    for (Caught& c : s.made) {
      appendBarRef(c.reference, nullptr, s.formworkCut, c.matrices, c.row, c.parallel, inDepth, nullptr);
      c.matrices.clear();
    }
    for (const OdDbObjectId& r : s.gone) {
      OdDbObjectPtr object;
      if (r.openObject(object, OdDb::kForWrite) != eOk || object.isNull()) continue;
      if (!object->isKindOf(YlRcBarReference::desc())) {
        if (YlRcBarCut* bar = YlRcBarCut::cast(object).get()) bar->preEraseWholeCut(true);
        dropped.append(r);
        continue;
      }
      for (const OdDbObjectId& barId : goneOf[r]) {
        PvReoDbObjectPointer<YlRcBarCut> bar(barId, OdDb::kForWrite);
        if (bar.openStatus() != eOk) continue;
        bar.object()->preEraseWholeCut(true);
        dropped.append(barId);
      }
    }
  }
  removeBarCutIds(dropped);
  if (m_formworkCutIds.isEmpty()) {
    // Only a bar cut that could not be made leaves the view empty here; the cuts leaving count as gone.
    bool barsLeft = false;
    if (m_barCutIds)
      for (const OdDbObjectId& id : *m_barCutIds)
        if (!left.count(id.stub())) {
          barsLeft = true;
          break;
        }
    if (!barsLeft) {
      if (!regen) CallMsgBoxById(5403, 48);
      return 363;
    }
    return 0;
  }
  m_translations.clear();
  if (m_formworkCutIds.size() > 1 && !keepOrder) setRefFormworkCut();
  for (const OdDbObjectId& id : OdArray<OdDbObjectId>(m_formworkCutIds)) setTransVectors(id);
  return 0;
}

Orva::ErrorStatus YlRcCutView::changeCut(OdGePlane cutPlane, OdGeVector3d depth) {
  if (!isOdDbObjectIdsInFlux()) assertWriteEnabled();
  if (!cutPlane.normal().isParallelTo(depth)) return 362;
  // The walk reads the new planes; a change refused gives the old ones back.
  const KeptPlanes was = keptPlanes();
  auto refuse = [&](Orva::ErrorStatus status) {
    putPlanesBack(was);
    return status;
  };
  m_cutPlane = cutPlane;
  m_depthView = depth;
  solveDepthPlane();
  // Collected beside the view's lists: a cut that catches nothing, or one the user declines, leaves the
  // lists and the bar cuts as they were.
  const OdArray<OdDbObjectId> previousCuts = m_formworkCutIds;
  const OdArray<OdDbObjectId> previousBars = m_barCutIds ? *m_barCutIds : OdArray<OdDbObjectId>();
  OdArray<OdDbObjectId> cutsNow;
  OdArray<Caught> caught;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForRead);
    if (formwork.openStatus() != eOk) {
      DebugTrace(u"Can't open formwork (READ)");
      return refuse(static_cast<Orva::ErrorStatus>(formwork.openStatus()));
    }
    // The view's own cut first, as setCut walks it.
    OdArray<OdDbObjectId> walk;
    if (!m_tempFormworkCutId.isNull()) walk.append(m_tempFormworkCutId);
    for (OdUInt32 i = 0; i < formwork.object()->lengthCut(); ++i) {
      const OdDbObjectId id = (*static_cast<const YlRcFormwork*>(formwork.object()))[i];
      if (id != m_tempFormworkCutId) walk.append(id);
    }
    // The temporary cuts other views of the element show as their sections are theirs, not this view's.
    std::set<OdDbStub*> theirs;
    OdArray<OdDbObjectId> views;
    formwork.object()->getCutViews(views);
    for (const OdDbObjectId& viewId : views) {
      if (viewId == objectId()) continue;
      PvReoDbObjectPointer<YlRcCutView> other(viewId, OdDb::kForRead);
      if (other.openStatus() != eOk) continue;
      theirs.insert(other.object()->getTempFormworkCutId().stub());
      for (const OdDbObjectId& id : other.object()->getFormCuts()) theirs.insert(id.stub());
    }
    for (const OdDbObjectId& cutId : walk) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      const bool own = cutId == m_tempFormworkCutId || previousCuts.contains(cutId);
      if (cut.object()->isTempCut() && !own && theirs.count(cutId.stub())) continue;
      bool inDepth = false;
      if (isCutParallelInDepth(cut.object())) {
        inDepth = true;
        if (!cutsNow.contains(cutId)) cutsNow.append(cutId);
      }
      for (OdUInt32 k = 0; k < cut.object()->lengthReference(); ++k) {
        Caught c;
        c.reference = (*static_cast<const YlRcFormworkCut*>(cut.object()))(k);
        if (testBarRef(c.reference, c.matrices, c.row, c.parallel)) {
          c.formworkCut = cutId;
          c.inDepth = inDepth;
          caught.append(c);
        } else {
          for (void* m : c.matrices) delete static_cast<OdGeMatrix3d*>(m);
        }
      }
    }
  }
  if (cutsNow.isEmpty()) {
    if (caught.isEmpty()) {
      CallMsgBoxById(5403, 48);
      return refuse(363);
    }
    if (CallMsgBoxById(5402, 292) != 6) {
      freeCaught(caught);
      return refuse(364);
    }
  }
  m_formworkCutIds = cutsNow;
  if (m_barCutIds) m_barCutIds->clear();
  m_translations.clear();
  if (!m_formworkCutIds.isEmpty()) {
    if (m_formworkCutIds.size() > 1) setRefFormworkCut();
    for (const OdDbObjectId& id : OdArray<OdDbObjectId>(m_formworkCutIds)) setTransVectors(id);
    OdArray<int> fresh;
    for (unsigned i = 0; i < m_formworkCutIds.size(); ++i)
      if (!previousCuts.contains(m_formworkCutIds[i])) fresh.append(static_cast<int>(i));
    if (!fresh.isEmpty()) {
      make2dCuts(&fresh);
      // A placed view (in a drawing, its frame made) takes the images of the cuts that join it into the
      // drawing at once: left in the scratch list they would never be appended, and the section would
      // show its bar cuts only.
      if (!objectId().isNull() && !m_dragging && m_corners && m_corners->size() == 4) {
        placeCut2dScratch(m_scaleFactor);
        appendCut2dScratch();
        setCutIdToCuts2d();
      }
    }
  }
  for (const OdDbObjectId& barId : previousBars) {
    PvReoDbObjectPointer<YlRcBarCut> bar(barId, OdDb::kForWrite);
    if (bar.openStatus() == eOk) bar.object()->preEraseWholeCut(true);
  }
  for (Caught& c : caught) {
    bool inDepth = c.inDepth;
    appendBarRef(c.reference, nullptr, c.formworkCut, c.matrices, c.row, c.parallel, inDepth, nullptr);
    c.matrices.clear();
  }
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  if (m_barCutIds && referenceFrame(o, x, y, z, false) == eOk)
    for (const OdDbObjectId& barId : OdArray<OdDbObjectId>(*m_barCutIds)) {
      PvReoDbObjectPointer<YlRcBarCut> bar(barId, OdDb::kForWrite);
      if (bar.openStatus() == eOk) placeBarCut(bar.object(), o, x, y, z);
    }
  return 0;
}

void YlRcCutView::placeBarCut(YlRcBarCut* cut, const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& y,
                              const OdGeVector3d& z) {
  bool projection = false;
  Mobrel::TzDrawCutType type;
  Mobrel::TzDrawCutDiameter diameter;
  Mobrel::TzDrawCutChoice choice, choice2;
  getProjectStyle(projection, type, diameter, choice, choice2);
  cut->setProjectStyle(projection, type, diameter, choice, choice2);
  cut->setInsPoint(m_origin);
  cut->setDraw(m_scaleFactor, m_origin + m_insertVec, m_axes[0], m_axes[1], OdGeVector3d::kZAxis, o, x, y, z);
}

void YlRcCutView::setToXYPlane(bool twoDCuts) {
  assertWriteEnabled();
  m_origin.z = 0.0;
  if (!twoDCuts) return;
  for (const OdDbObjectId& id : m_formworkCut2dIds) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForWrite);
    if (image.openStatus() == eOk) image.object()->setToXYPlane();
  }
}

void YlRcCutView::makeCutViewMark() {
  const CCutViewData* data = CurrentCutViewData();
  if (!data) return;
  m_cutName = OdString(data->cutName);
  m_hasCutName = true;
  YlRcCutViewMarkPtr mark(
      new YlRcCutViewMark(data->pickedCutStart, data->pickedCutEnd, data->markLineLength, data->markLineThickness,
                          data->markLineContinuous, data->pickedDepthVector, data->markLineType,
                          static_cast<TZMark::MarkSymbol>(data->markSymbol), data->markSymbolLength, data->cutName,
                          data->markTextStyle, data->markTextHeight, data->markTextWidth,
                          static_cast<TZMark::TextAngle>(data->markTextAngle), data->markLayer, data->sourceCutViewId),
      kOdRxObjAttach);
  mark->setVisibility(data->markVisible, data->markVisible2, data->markVisible3);
  OdDbObjectId markId;
  if (AppendEntityToSpace(mark.get(), markId, u"*Model_Space", 0) != 0) return;
  mark->setMarkCutId(objectId());
  m_ownerMarkId = markId;
  PvReoDbObjectPointer<YlRcCutView> source(data->sourceCutViewId, OdDb::kForWrite);
  if (source.openStatus() == eOk) source.object()->appendCutLine(markId);
}

Orva::ErrorStatus YlRcCutView::getElementDescription(const OdChar* prefix, OdChar* buffer, int size) const {
  double count = 0.0;
  PvReoDbObjectPointer<YlRcFormwork> formwork(m_formworkId, OdDb::kForRead);
  const OdResult status = static_cast<OdResult>(formwork.openStatus());
  if (status == eOk) count = formwork.object()->count();
  if (!buffer || size <= 0) return static_cast<Orva::ErrorStatus>(status);
  int n = 0;
  for (; prefix && prefix[n] && n < size - 1; ++n) buffer[n] = prefix[n];
  buffer[n] = u'\0';
  if (n < size - 20) {
    OdChar number[64] = {0};
    UnitsAndInputs().rozmerProNacteniC(&count, number, -4, -1);
    buffer[n++] = u' ';
    for (int i = 0; number[i] && n < size - 1; ++i) buffer[n++] = number[i];
    buffer[n] = u'\0';
  }
  return static_cast<Orva::ErrorStatus>(status);
}

const OdChar* YlRcCutView::getStringDBConcrete(int textId) {
  static OdChar text[1000];
  text[0] = u'\0';
  CallTzODBCStringW(13, textId, text, 1000, 0, nullptr, 0);
  text[999] = u'\0';
  return text;
}
