/*
 * Lets the user place, move, step and turn bar references by dragging, and writes the outcome to
 * the drawing. A driver fills a jig, gives it a temporary bar or a cross marker and starts the
 * matching drag loop, in which the sampler turns input into a point or angle kept in the jig. The
 * companions in m_group are drawing objects that update moves during the drag, while the temporary
 * bar is a preview until the driver acts on the result 5100. A newly placed bar goes to model
 * space or to its formwork cut, whose layer may have to be unlocked for the append.
 */
#include <cmath>

#include "BarGeometry.h"
#include "BarJigCommon.h"
#include "BarJigs.h"
#include "BarModelSpace.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "win/text.h"

namespace {

constexpr int kOnLockedLayer = 95;

using barjigs::openReference;
using barjigs::setVisible;
using barjigs::text;

// Opens the reference just for this call, so it is closed again before a drag starts. An id that
// does not open is passed over.
void setVisible(OdDbObjectId id, bool visible) {
  if (YlRcBarReferencePtr r = openReference(id, OdDb::kForWrite)) setVisible(r.get(), visible);
}

// The transient mark of the references that move with a dragged one; it is no part of the drawing, so a
// read open is enough.
void setDragMarks(const OdArray<OdDbObjectId>& ids, uint8_t mark) {
  for (const OdDbObjectId& id : ids)
    if (YlRcBarReferencePtr r = openReference(id, OdDb::kForRead)) r->dragMark = mark;
}

// Replaces the jig's whole set of input controls, so extra flags must be added after it. The
// samplers that pass true for cursor are those that also sample from a base point, which the
// rubber band needs.
void prepareSampler(OvEdJig& jig, int controls, bool cursor) {
  if (cursor) {
    jig.setSpecialCursorType(ConvertJigCursorType(2));
    jig.setRubberBand(true, 2);
  }
  jig.setUserInputControls(OvEdJig::UserInputControls(ConvertJigInputControls(controls)));
}

// One point sample: the host's status, -6 for the current point (before and after the constraint),
// else 0 with the current point replaced.
template <class Constraint>
OvEdJig::DragStatus samplePoint(OvEdJig& jig, const OdGePoint3d* base, OdGePoint3d& current, Constraint constrain) {
  OdGePoint3d p;
  const OvEdJig::DragStatus s = base ? jig.acquirePoint(p, *base) : jig.acquirePoint(p);
  if (s != OvEdJig::kNormal) return s;
  if (p.isEqualTo(current)) return OvEdJig::kNoChange;
  p = constrain(p);
  // A constraint can map a moved cursor to the same point, as when TZBarJigD stays snapped to one
  // end. Without this second test each such move would count as a new position.
  if (p.isEqualTo(current)) return OvEdJig::kNoChange;
  current = p;
  return OvEdJig::kNormal;
}

OdGePoint3d asIs(const OdGePoint3d& p) { return p; }

// The common ending of the single drags: -6 nothing, -4 cancelled, 0 done, others a failure.
int singleDragResult(OvEdJig::DragStatus s) {
  switch (s) {
    // A drag that ends without a new point is not 5100, so the drivers leave the bar where it was.
    // RunBarJigA judges this status differently.
    case OvEdJig::kNoChange: return 5000;
    case OvEdJig::kCancel: return -5002;
    case OvEdJig::kNormal: return 5100;
    default: return -5001;
  }
}

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

}  // namespace

// ---- the jigs

void AcceptEnter(OvEdJig& jig) {
  // Adds the flag to the controls already set, so it has to follow prepareSampler, which would
  // overwrite it.
  jig.setUserInputControls(OvEdJig::UserInputControls(jig.userInputControls() | OvEdJig::kNullResponseAccepted));
}

TZBarJigA::TZBarJigA(const OdArray<OdGeVector3d>& offsets, const OdGeVector3d& shift)
    : m_offsets(offsets), m_shift(shift) {}

// Turns the definition's 2D visibility back on after DragBarIntoPlace has switched it off. The
// flag therefore stays off until the jig is destroyed, and the jig's lifetime matters to the
// caller.
TZBarJigA::~TZBarJigA() {
  OdDbObjectPtr object;
  if (!m_definitionId.isNull() && m_definitionId.openObject(object, OdDb::kForWrite) == eOk)
    if (YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get()) definition->set2DVisibilityFlag(true);
}

OvEdJig::DragStatus TZBarJigA::sampler() {
  prepareSampler(*this, 0x202, false);
  return samplePoint(*this, nullptr, m_current, asIs);
}

bool TZBarJigA::update() {
  // m_shift leads from the insertion point to the dragged point. With m_current (10,5,0) and
  // m_shift (2,0,0) the bar is inserted at (8,5,0), and a member with offset (0,3,0) goes to
  // (8,8,0).
  if (m_entity) m_entity->setInsPoint(m_current - m_shift);
  for (unsigned i = 0; i < m_group.size(); ++i) {
    YlRcBarReferencePtr member = openReference(m_group[i], OdDb::kForWrite);
    if (!member) continue;
    OdGePoint3d p = m_current - m_shift;
    // A member without an entry in m_offsets shares the insertion point of the dragged bar.
    if (!m_offsets.isEmpty() && i < m_offsets.size()) p += m_offsets[i];
    member->setInsPoint(p);
  }
  return true;
}

TZBarJigB::TZBarJigB(const OdGeVector3d& shift, const OdGePoint3d& basePoint) : m_base(basePoint), m_shift(shift) {}

OvEdJig::DragStatus TZBarJigB::sampler() {
  prepareSampler(*this, 0x200, true);
  const DragStatus s = samplePoint(*this, &m_base, m_current, asIs);
  // The preview follows here, while update moves the companions; both use the same shifted point.
  if (s == kNormal && m_entity) m_entity->setInsPoint(m_current - m_shift);
  return s;
}

bool TZBarJigB::update() {
  for (const OdDbObjectId& id : m_group)
    if (YlRcBarReferencePtr member = openReference(id, OdDb::kForWrite)) member->setInsPoint(m_current - m_shift);
  return true;
}

// Allows two results, m_p1 and m_p2. The cursor is first projected onto m_plane, so its height
// above the plane has no influence on the choice.
OvEdJig::DragStatus TZBarJigD::sampler() {
  prepareSampler(*this, 0x200, true);
  const DragStatus s = samplePoint(*this, &m_base, m_current, [this](const OdGePoint3d& p) {
    const OdGePoint3d onPlane = p.orthoProject(m_plane);
    // With m_p1 (0,0,0), m_p2 (10,0,0) and a projected cursor at (6,1,0), the distances are about
    // 6.1 and 4.1, so m_p2 wins. A tie goes to m_p1.
    return onPlane.distanceTo(m_p2) < onPlane.distanceTo(m_p1) ? m_p2 : m_p1;
  });
  // The shift is added here, whereas jigs A and B subtract it; DragBarReferenceSide repeats the
  // same sum when it writes the result.
  if (s == kNormal && m_entity) m_entity->setInsPoint(m_current + m_shift);
  return s;
}

TZBarJigE::TZBarJigE() : m_prompt(text(5253, true)) {}

OvEdJig::DragStatus TZBarJigE::sampler() {
  prepareSampler(*this, 0x200, true);
  const DragStatus s = samplePoint(*this, &m_start, m_current,
                                   [this](const OdGePoint3d& p) { return m_project ? p.orthoProject(m_plane) : p; });
  if (s == kNormal && m_marker) m_marker->setPosition(m_current);
  return s;
}

TZBarJigH::TZBarJigH(const OdGePoint3d& basePoint, const OdGeVector3d& axis)
    : m_base(basePoint), m_axis(axis), m_prompt(text(5228, true)) {}

OvEdJig::DragStatus TZBarJigH::sampler() {
  prepareSampler(*this, 0x202, true);
  // Lets Enter end the drag as kNull, which RunBarJigH reports as 5000 and the rotation driver
  // takes as the default angle.
  AcceptEnter(*this);
  double angle = 0.0;
  const DragStatus s = acquireAngle(angle, m_base);
  if (s != kNormal) return s;
  if (angle == m_angle) return kNoChange;
  m_angle = angle;
  return kNormal;
}

bool TZBarJigH::update() {
  // Each turn starts from the positions the drag began with.
  if (m_entity) m_entity->rotateBy(m_angle, m_axis, m_insPoint, m_base, true);
  // m_points[i] is the starting point of m_group[i], so the two arrays must keep the same order.
  for (unsigned i = 0; i < m_group.size() && i < m_points.size(); ++i)
    if (YlRcBarReferencePtr member = openReference(m_group[i], OdDb::kForWrite))
      member->rotateBy(m_angle, m_axis, m_points[i], m_base, false);
  return true;
}

// ---- drag loops

int RunBarJigA(TZBarJigA& jig) {
  const OdString prompt = text(5227, true);
  jig.setDispPrompt(prompt.c_str());
  OvEdJig::DragStatus s;
  // A keyword ends the host's drag but not the placement: the drag starts again with the same jig.
  do s = jig.drag();
  while (s == OvEdJig::kKW1 || s == OvEdJig::kKW2);
  // An unmoved point still counts as a placement, made at m_current. m_entity is kept, because the
  // driver appends that very object; every other end drops it and gives 5000, cancel included.
  if (s == OvEdJig::kNormal || s == OvEdJig::kNoChange) return 5100;
  jig.m_entity.release();
  return 5000;
}

int RunBarJigB(TZBarJigB& jig) {
  const OdString prompt = text(5416, false);
  jig.setDispPrompt(prompt.c_str());
  const int result = singleDragResult(jig.drag());
  // The entity is a mere preview copy, so it goes whatever the result; the driver writes the move
  // to the real reference.
  jig.m_entity.release();
  return result;
}

int RunBarJigD(TZBarJigD& jig) {
  const OdString prompt = text(5223, true);
  jig.setDispPrompt(prompt.c_str());
  const int result = singleDragResult(jig.drag());
  jig.m_entity.release();
  return result;
}

int RunBarJigE(TZBarJigE& jig, OdGePoint3d& point) {
  jig.setDispPrompt(jig.m_prompt.c_str());
  const OvEdJig::DragStatus s = jig.drag();
  // The sampler keeps the marker at m_current, so its position is the accepted point. On any other
  // end the caller's point keeps its starting value.
  if (s == OvEdJig::kNormal && jig.m_marker) point = jig.m_marker->getPosition();
  return s == OvEdJig::kNormal ? 5100 : singleDragResult(s);
}

int RunBarJigH(TZBarJigH& jig, const OdString& defaultAngle) {
  const OdString prompt = OdString(win::format(u"%s <%s>: ", jig.m_prompt.c_str(), defaultAngle.c_str()).c_str());
  jig.setDispPrompt(prompt.c_str());
  const OvEdJig::DragStatus s = jig.drag();
  jig.m_entity.release();
  switch (s) {
    case OvEdJig::kCancel: return -5002;
    case OvEdJig::kNull: return 5000;
    case OvEdJig::kNormal: return 5100;
    default: return -5001;
  }
}

// ---- drivers

namespace {

// Runs the append on the cut opened for write; a cut on a locked layer is unlocked for it and locked
// again. 0, or the status the cut could not be opened with.
template <typename Append>
int withCutForWrite(OdDbObjectId cutId, Append append) {
  OdDbObjectPtr object;
  // A null id gets its own status without an open. Of the failures, only kOnLockedLayer leads on
  // to the unlocking path below.
  OdResult res = cutId.isNull() ? eNullObjectId : cutId.openObject(object, OdDb::kForWrite);
  // The kit opens entities on locked layers for write; the host refuses with 95, and so do we.
  if (res == eOk && IsEntityOnLockedLayer(workingDatabase(), OdDbEntity::cast(object).get())) {
    object.release();
    res = OdResult(kOnLockedLayer);
  }
  if (res == eOk) {
    YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get();
    if (!cut) return eNotThatKindOfClass;
    append(cut);
    return 0;
  }
  if (res != kOnLockedLayer) return res;
  // A read open is enough to learn the layer, which must be unlocked before the cut can be
  // upgraded to write.
  if ((res = cutId.openObject(object, OdDb::kForRead)) != eOk) return res;
  YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get();
  if (!cut) return eNotThatKindOfClass;
  const OdDbObjectId layer = cut->layerId();
  int32_t state = 0;
  CallCheckLockLayer(workingDatabase(), layer, 1, state);
  int status = 0;
  // An error from the upgrade or the append becomes the returned status, so control still reaches
  // the call that restores the layer.
  try {
    cut->upgradeOpen();
    append(cut);
  } catch (const OdError& error) {
    status = error.code();
  }
  // Closes the cut before the layer is locked again; state carries what the first call noted to
  // the second.
  object.release();
  CallCheckLockLayer(workingDatabase(), layer, 0, state);
  return status;
}

}  // namespace

OdDbObjectId AppendToFormworkCut(OdDbObjectId cutId, YlRcBarReference* reference) {
  OdDbObjectId newId;
  // Any failure gives a null id, even if the append had already filled newId before it failed.
  if (withCutForWrite(cutId, [&](YlRcFormworkCut* cut) { cut->appendBarReference(reference, newId); }) != 0)
    return OdDbObjectId();
  return newId;
}

// Both calls run inside the callback so that they share one write open, with the layer still
// unlocked if it was locked.
int AppendIdsToFormworkCut(OdDbObjectId cutId, const OdDbObjectIdArray& ids) {
  return withCutForWrite(cutId, [&](YlRcFormworkCut* cut) {
    cut->appendBarReference(ids);
    cut->setUndesirableNotify(true);
  });
}

// On entry group holds the companions; on success the new bar is put in front of them. The
// returned point is the dragged one, before m_shift is taken off, so it can differ from the bar's
// insertion point. When the append fails the result turns into -5001 and group and point stay as
// they were.
int DragBarIntoPlace(TZBarJigA& jig, OdDbObjectId formworkCutId, OdDbObjectId definitionId, OdDbObjectId layerId,
                     const OdGeVector3d& xAxis, const OdGeVector3d& yAxis, const OdGeVector3d& zAxis,
                     const OdArray<double>& covering, double tempScale, bool toModelSpace,
                     OdArray<OdDbObjectId>& group, OdGePoint3d& point) {
  jig.m_group = group;
  jig.m_definitionId = definitionId;
  // attach takes over the count the new object starts with, so the later release can free it.
  jig.m_entity.attach(new YlRcBarReference(OdGePoint3d::kOrigin, xAxis, yAxis, zAxis, formworkCutId, definitionId,
                                           covering, tempScale));
  if (!layerId.isNull()) jig.m_entity->setLayer(layerId, true);
  setDragMarks(group, 1);
  int result = RunBarJigA(jig);
  if (result == 5100) {
    // The second pointer keeps the bar alive while the jig lets go of it.
    YlRcBarReferencePtr reference = jig.m_entity;
    jig.m_entity.release();
    reference->setBarDefinitionId(definitionId, false);
    OdDbObjectPtr object;
    if (definitionId.openObject(object, OdDb::kForWrite) == eOk)
      if (YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get())
        definition->set2DVisibilityFlag(false);
    // Closes the definition so that the append does not meet it open for write.
    object.release();
    OdDbObjectId newId;
    if (toModelSpace) {
      if (AppendEntityToSpace(reference.get(), newId, u"*Model_Space", 1) != kAppendOk) newId = OdDbObjectId();
    } else {
      newId = AppendToFormworkCut(formworkCutId, reference.get());
    }
    if (newId.isNull()) result = -5001;
    else {
      // The move and rotation drivers expect the leading bar at index 0 and treat the rest as
      // companions.
      group.insertAt(0, newId);
      point = jig.m_current;
    }
  }
  setDragMarks(group, 0);
  return result;
}

int DragBarReferenceMove(TZBarJigB& jig, const OdArray<OdDbObjectId>& group) {
  if (group.isEmpty()) return -5001;
  jig.m_group = group;
  jig.m_group.removeAt(0);
  setDragMarks(jig.m_group, 1);
  {
    // The inner block ends the read open before setVisible asks for a write open of the same
    // reference.
    YlRcBarReferencePtr reference = openReference(group[0], OdDb::kForRead);
    if (!reference) {
      setDragMarks(jig.m_group, 0);
      return -5001;
    }
    jig.m_entity.attach(new YlRcBarReference(*reference, 1.0));
  }
  setVisible(group[0], false);
  const int result = RunBarJigB(jig);
  if (YlRcBarReferencePtr reference = openReference(group[0], OdDb::kForWrite)) {
    setVisible(reference.get(), true);
    // Only the first bar is written here, since update has already moved the companions. It is
    // shown again whatever the result.
    if (result == 5100) reference->setInsPoint(jig.m_current - jig.m_shift);
  }
  setDragMarks(jig.m_group, 0);
  return result;
}

int DragBarReferenceStep(TZBarJigD& jig, OdDbObjectId referenceId, const OdGePoint3d& point,
                         const OdGeVector3d& planeNormal) {
  YlRcBarReferencePtr reference = openReference(referenceId, OdDb::kForWrite);
  if (!reference) return -5001;
  return DragBarReferenceSide(jig, reference.get(), point, planeNormal);
}

int DragBarReferenceSide(TZBarJigD& jig, YlRcBarReference* reference, const OdGePoint3d& point,
                         const OdGeVector3d& planeNormal) {
  // The reference must come in open for write, and is so again on return. Hiding it needs that
  // write open, so it comes before the downgrade that holds during the drag.
  setVisible(reference, false);
  reference->downgradeOpen();
  jig.m_entity.attach(new YlRcBarReference(*reference, jig.m_factor));
  jig.m_entity->setInsPoint(point);
  // The copy was taken from the already hidden original, so it is made visible explicitly.
  setVisible(jig.m_entity.get(), true);
  jig.m_plane.set(jig.m_base, planeNormal);
  // Starting at m_base means that a cursor still on the base point counts as no change.
  jig.m_current = jig.m_base;
  const int result = RunBarJigD(jig);
  reference->upgradeOpen();
  if (result == 5100) reference->setInsPoint(jig.m_current + jig.m_shift);
  setVisible(reference, true);
  return result;
}

int DragCrossMarkerInPlane(TZBarJigE& jig, const OdGeVector3d& planeNormal, const OdGeVector3d& markerNormal,
                           OdGePoint3d& point) {
  jig.m_project = true;
  // The plane passes through the starting point, so the marker begins on it and each sample is
  // projected back to it.
  jig.m_plane.set(point, planeNormal);
  return DragCrossMarker(jig, markerNormal, point);
}

int DragCrossMarker(TZBarJigE& jig, const OdGeVector3d& markerNormal, OdGePoint3d& point) {
  jig.m_start = point;
  jig.m_current = point;
  jig.m_marker = YlTzCross::create(point, markerNormal, 6, false);
  return RunBarJigE(jig, point);
}

// The angle is in radians and serves as the default; the chosen one is left in jig.m_angle.
// group[0] is turned through a preview copy, the rest through their own objects.
int DragBarReferenceRotation(TZBarJigH& jig, const OdArray<OdDbObjectId>& group, double& angle, double tempScale) {
  if (group.isEmpty()) return -5001;
  jig.m_group = group;
  jig.m_group.removeAt(0);
  jig.m_points.clear();
  for (const OdDbObjectId& id : jig.m_group) {
    YlRcBarReferencePtr member = openReference(id, OdDb::kForRead);
    // One member that does not open ends the run, which keeps m_points in step with m_group; the
    // marks set so far are cleared first.
    if (!member) {
      setDragMarks(jig.m_group, 0);
      return -5001;
    }
    jig.m_points.append(member->getInsPoint(0));
    member->dragMark = 1;
  }
  {
    YlRcBarReferencePtr first = openReference(group[0], OdDb::kForRead);
    if (!first) {
      setDragMarks(jig.m_group, 0);
      return -5001;
    }
    jig.m_insPoint = first->getInsPoint(0);
    jig.m_angle = angle;
    jig.m_entity.attach(new YlRcBarReference(*first, tempScale));
  }
  setVisible(group[0], false);
  char16_t buffer[64] = {};
  UnitsAndInputs units;
  // The prompt shows degrees: an angle of 1.5708 appears as about 90.
  units.formatujDouble(buffer, angle * 180.0 / M_PI, 3);
  int result = RunBarJigH(jig, OdString(buffer));
  if (result == 5000) {
    // Sampling may have left the cursor's last angle in m_angle, so the default has to be put
    // back.
    jig.m_angle = angle;  // Enter takes the default angle
    result = 5100;
  }
  if (YlRcBarReferencePtr first = openReference(group[0], OdDb::kForWrite)) {
    // The hidden original has not turned during the drag, so it takes the whole angle in one step.
    if (result == 5100) first->rotateBy(jig.m_angle, jig.m_axis, jig.m_insPoint, jig.m_base, true);
    setVisible(first.get(), true);
  }
  if (result == 5100) {
    for (unsigned i = 0; i < jig.m_group.size(); ++i) {
      YlRcBarReferencePtr member = openReference(jig.m_group[i], OdDb::kForWrite);
      if (!member) continue;
      // Uses the saved starting point again, because update has already moved the member during
      // the preview.
      member->rotateBy(jig.m_angle, member->getAxis(OdGeVector3d::kZAxis), jig.m_points[i], jig.m_base, true);
      setVisible(member.get(), true);
    }
  }
  setDragMarks(jig.m_group, 0);
  return result;
}
