/*
 * Runs three interactive drags that copy or place bar references. Each drag function sets up a
 * temporary reference in its jig, calls the matching run function and acts on the code that comes
 * back. During the drag the sampler brings the cursor onto the allowed plane and moves the
 * temporary reference with it, displaced by a stored vector; in two of the jigs a flip keyword
 * changes that vector and turns an arrow marker. The codes must be read per jig: 5000 follows
 * Enter in those two, but any ending without a point in the third.
 */
#include <cmath>

#include "BarGeometry.h"
#include "BarJigCommon.h"
#include "BarJigs.h"
#include "BarModelSpace.h"
#include "DrawingHelpers.h"
#include "YlRcBarDefinition.h"
#include "YlRcKeywordArray.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using barjigs::openReference;
using barjigs::setVisible;
using barjigs::text;

void setMembersVisible(const OdArray<OdDbObjectId>& group, bool visible) {
  // Starts at 1 because the caller holds group[0] open itself.
  for (unsigned i = 1; i < group.size(); ++i)
    if (YlRcBarReferencePtr member = openReference(group[i], OdDb::kForWrite)) {
      setVisible(member.get(), visible);
      member->setInsPoint(member->getInsPoint(0));
    }
}

// The arrow marker of a side flip, opened for write; null when there is no side to flip to.
OdSmartPtr<YlTzArrow> flipMarker(const OdGeVector3d& mirrorNormal, OdDbObjectId markerId) {
  // Without a mirror direction or a marker the callers change nothing, which keeps offset and
  // arrow in step.
  if (mirrorNormal.length() == 0.0 || markerId.isNull()) return OdSmartPtr<YlTzArrow>();
  OdDbObjectPtr object;
  if (markerId.openObject(object, OdDb::kForWrite) != eOk) return OdSmartPtr<YlTzArrow>();
  return YlTzArrow::cast(object);
}

OdGeVector3d mirrored(const OdGeVector3d& v, const OdGeVector3d& normal) {
  // Dividing by the squared length allows a normal of any length but zero: (3, 4, 0) across (2, 0,
  // 0) becomes (-3, 4, 0).
  return v - normal * (2.0 * v.dotProduct(normal) / normal.dotProduct(normal));
}

OvEdJig::DragStatus samplePlaneOnly(OvEdJig& jig, OdGePoint3d& current, const OdGePlane& plane, bool acceptEnter) {
  jig.setUserInputControls(OvEdJig::UserInputControls(ConvertJigInputControls(0x202)));
  if (acceptEnter) AcceptEnter(jig);
  OdGePoint3d p;
  const OvEdJig::DragStatus s = jig.acquirePoint(p);
  if (s != OvEdJig::kNormal) return s;
  if (p.isEqualTo(current)) return OvEdJig::kNoChange;
  p = p.orthoProject(plane);
  // Compared again after the projection, since a cursor moving square to the plane lands on the
  // same point.
  if (p.isEqualTo(current)) return OvEdJig::kNoChange;
  current = p;
  return OvEdJig::kNormal;
}

}  // namespace

// ---- TZBarJigC

TZBarJigC::TZBarJigC(const OdGeVector3d& mirrorNormal, const OdGeVector3d& first, const OdGeVector3d& second,
                     const OdGePoint3d& basePoint, const OdGeVector3d& plane2Normal,
                     const OdGeVector3d& alternativeA, const OdGeVector3d& alternativeB, bool useAlternatives,
                     int mode)
    : m_mirrorNormal(mirrorNormal.isZeroLength() ? mirrorNormal : mirrorNormal.normal()),
      m_useAlternatives(useAlternatives),
      m_mode(mode),
      m_base(basePoint),
      m_current(basePoint),
      m_offset(first + second),
      m_first(first),
      m_second(second),
      m_alternativeA(alternativeA),
      m_alternativeB(alternativeB),
      m_plane2Normal(plane2Normal),
      m_plane2(basePoint, plane2Normal) {
  m_prompt = text(mode != 0 ? 5236 : 5209, true);
  // The order matters: the first keyword comes back as kKW1 and the fifth as kKW5, and RunBarJigC
  // turns them into codes by that position.
  for (int32_t id : {5210, 5211, 5212, 5238, 5243}) {
    if (!m_keywords.isEmpty()) m_keywords += u" ";
    m_keywords += text(id, false);
  }
}

// The point slides along m_direction onto plane 1, then drops square onto plane 2; it stays on
// plane 1 as well when the two are perpendicular. DragBarReferenceCopies sets m_plane1 and
// m_direction, which has to happen before the drag.
OdGePoint3d TZBarJigC::constrain(const OdGePoint3d& point) const {
  OdGePoint3d onPlane1;
  IntersectLineWithPlane(onPlane1, m_plane1, m_direction, point);
  return onPlane1.orthoProject(m_plane2);
}

OvEdJig::DragStatus TZBarJigC::sampler() {
  setKeywordList(m_keywords.c_str());
  setSpecialCursorType(ConvertJigCursorType(2));
  setRubberBand(true, 2);
  setUserInputControls(UserInputControls(ConvertJigInputControls(0x202)));
  AcceptEnter(*this);
  OdGePoint3d p;
  const DragStatus s = acquirePoint(p, m_base);
  if (s != kNormal) return s;
  if (p.isEqualTo(m_current)) return kNoChange;
  p = constrain(p);
  if (p.isEqualTo(m_current)) return kNoChange;
  m_current = p;
  // The offset leads from the insertion point to the cursor, hence it is subtracted.
  if (m_entity) m_entity->setInsPoint(m_current - m_offset);
  return kNormal;
}

void TZBarJigC::flip() {
  OdSmartPtr<YlTzArrow> marker = flipMarker(m_mirrorNormal, m_markerId);
  if (marker.isNull()) return;
  marker->turnAround();
  // m_flipped still tells the side being left, so it is toggled last: unflipped takes B, flipped
  // takes A. The second part of the offset is the same on both sides.
  if (m_useAlternatives) m_first = m_flipped ? m_alternativeA : m_alternativeB;
  else m_first = mirrored(m_first, m_mirrorNormal);
  m_offset = m_first + m_second;
  m_flipped = !m_flipped;
}

int RunBarJigC(TZBarJigC& jig) {
  jig.setDispPrompt(jig.m_prompt.c_str());
  for (;;) {
    OvEdJig::activateOsnapDuringApiCall(true);
    const OvEdJig::DragStatus s = jig.drag();
    OvEdJig::activateOsnapDuringApiCall(false);
    switch (s) {
      case OvEdJig::kNormal: return 5100;
      case OvEdJig::kKW1: jig.flip(); continue;
      case OvEdJig::kKW2: return -5005;
      case OvEdJig::kKW3: return -5006;
      case OvEdJig::kKW4: return -5007;
      case OvEdJig::kKW5:
        if (jig.m_mode != 0) return -5008;
        continue;  // nothing placed yet to take back
      case OvEdJig::kNull:
      // Enter accepts the base point in mode 0 and ends the copying in the other modes.
      case OvEdJig::kNoChange: return jig.m_mode == 0 ? -5009 : 5000;
      default: return -5001;
    }
  }
}

// Hides the group while a temporary copy of its first member is dragged. Undo across rounds needs
// the same jig each time, because m_roundCounts remembers how many copies each round made.
// copyCount is lowered on undo but not raised after 5100; that is left to the caller.
int DragBarReferenceCopies(TZBarJigC& jig, const OdArray<OdDbObjectId>& group, const OdGeVector3d& plane1Normal,
                           const OdGeVector3d& direction, const OdGeMatrix3d& transform, double tempScale,
                           OdDbObjectId adaptId, OdArray<OdDbObjectId>& created, int& copyCount, bool& flipped) {
  if (group.isEmpty()) return -5001;
  jig.m_group = group;
  jig.m_flipped = flipped;
  jig.m_direction = direction;
  jig.m_adaptId = adaptId;
  jig.m_plane1.set(jig.m_base, plane1Normal);

  YlRcBarReferencePtr first = openReference(group[0], OdDb::kForWrite);
  if (!first) return -5001;
  const OdGePoint3d p = transform * first->getInsPoint(0);
  setVisible(first.get(), false);
  first->downgradeOpen();
  setMembersVisible(group, false);
  jig.m_entity.attach(new YlRcBarReference(*first, tempScale));
  jig.m_entity->setInsPoint(jig.m_base);
  setVisible(jig.m_entity.get(), true);
  jig.m_entity->transformByMatrix(transform, 0.0);

  int result = RunBarJigC(jig);
  first->upgradeOpen();
  // After a picked point the other members stay hidden, so each copy below is made visible by
  // itself.
  if (result != 5100) setMembersVisible(group, true);
  setVisible(first.get(), true);
  first.release();
  flipped = jig.m_flipped;

  if (result == 5100 || result == -5009) {
    OdGeVector3d d = (jig.constrain(jig.m_current) - p) - jig.m_offset;
    // Enter in mode 0 places the copies at the base point and is reported as a picked point from
    // here on.
    if (result == -5009) {
      d = (jig.m_base - p) - jig.m_offset;
      result = 5100;
    }
    OdGeMatrix3d inverse;
    // The shift was measured on the transformed side and is applied to the bars as stored: if
    // transform doubles lengths, a drag of 100 becomes a shift of 50. The whole group gets the
    // same shift and so keeps its layout.
    SafeInverse(inverse, transform, GetDefaultTol());
    d.transformBy(inverse);
    int round = 0;
    for (const OdDbObjectId& id : group) {
      YlRcBarReferencePtr member = openReference(id, OdDb::kForWrite);
      if (!member) continue;
      YlRcBarReferencePtr copy(new YlRcBarReference(*member, 1.0), kOdRxObjAttach);
      copy->setInsPoint(copy->getInsPoint(0) + d);
      setVisible(copy.get(), true);
      const OdDbObjectId cut = member->getFormworkCutId();
      member.release();
      const OdDbObjectId newId = AppendToFormworkCut(cut, copy.get());
      if (newId.isNull()) continue;
      // The new copy is let go here because it is opened again by its id below.
      copy.release();
      created.append(newId);
      ++round;
      if (YlRcBarReferencePtr added = openReference(newId, OdDb::kForWrite)) added->adaptBarCutFromRef(adaptId);
    }
    jig.m_roundCounts.append(round);
  } else if (result == 5000) {
    EraseObjects(group, true);
  } else if (result == -5008) {
    // Only the copies the last round really made: a round whose appends failed left fewer than the group.
    --copyCount;
    // With a group of three and one failed append the last count is 2, so undo removes two copies,
    // taken from the end of created where the newest stand. A jig without counts falls back to the
    // size of the group.
    int count = jig.m_roundCounts.isEmpty() ? int(group.size()) : jig.m_roundCounts.last();
    if (!jig.m_roundCounts.isEmpty()) jig.m_roundCounts.removeLast();
    for (; count > 0 && !created.isEmpty(); --count) {
      EraseObjectById(created.last(), true);
      created.removeLast();
    }
  }
  return result;
}

// ---- TZBarJigI

TZBarJigI::TZBarJigI(const OdGeVector3d& shift, const OdGePlane& plane)
    : m_shift(shift), m_plane(plane), m_prompt(text(5260, true)) {}

OvEdJig::DragStatus TZBarJigI::sampler() {
  const DragStatus s = samplePlaneOnly(*this, m_current, m_plane, m_acceptEnter);
  if (s == kNormal && m_entity) m_entity->setInsPoint(m_current - m_shift);
  return s;
}

// An unchanged point counts as a placement too; any other ending drops the temporary reference.
int RunBarJigI(TZBarJigI& jig) {
  jig.setDispPrompt(jig.m_prompt.c_str());
  const OvEdJig::DragStatus s = jig.drag();
  if (s == OvEdJig::kNormal || s == OvEdJig::kNoChange) return 5100;
  jig.m_entity.release();
  return 5000;
}

// The temporary reference itself becomes the first copy, where the sampler left it; the others are
// made fresh from their members. All of them get the first member's definition. point is written
// only on success.
int DragBarReferenceGroupCopy(TZBarJigI& jig, const OdArray<OdDbObjectId>& group,
                              const OdArray<OdGeVector3d>& offsets, const OdGeMatrix3d& transform, double tempScale,
                              OdArray<OdDbObjectId>& created, OdGePoint3d& point) {
  if (group.isEmpty()) return -5001;
  OdDbObjectId definitionId;
  {
    YlRcBarReferencePtr first = openReference(group[0], OdDb::kForRead);
    if (!first) return -5001;
    jig.m_entity.attach(new YlRcBarReference(*first, tempScale));
    definitionId = first->getBarDefinitionId();
  }
  jig.m_entity->transformByMatrix(transform, 0.0);
  setVisible(jig.m_entity.get(), true);
  const int result = RunBarJigI(jig);
  if (result != 5100) return result;

  const auto appendCopy = [&](YlRcBarReference* copy) {
    copy->setBarDefinitionId(definitionId, false);
    OdDbObjectId id;
    if (AppendEntityToSpace(copy, id, u"*Model_Space", 1) == kAppendOk && !id.isNull()) created.append(id);
  };
  YlRcBarReferencePtr copy = jig.m_entity;
  jig.m_entity.release();
  appendCopy(copy.get());
  for (unsigned i = 1; i < group.size(); ++i) {
    YlRcBarReferencePtr member = openReference(group[i], OdDb::kForRead);
    if (!member) continue;
    YlRcBarReferencePtr other(new YlRcBarReference(*member, 1.0), kOdRxObjAttach);
    member.release();
    other->setBarDefinitionId(definitionId, false);
    other->transformByMatrix(transform, 0.0);
    setVisible(other.get(), true);
    // Placed after the transform so that the picked point decides the position. offsets runs
    // parallel to group, with entry 0 unused here; a missing entry puts the copy on the picked
    // point.
    other->setInsPoint(jig.m_current - (i < offsets.size() ? offsets[i] : OdGeVector3d()));
    appendCopy(other.get());
  }
  point = jig.m_current;
  return result;
}

// ---- TZBarJigK

TZBarJigK::TZBarJigK(const OdGePoint3d& basePoint, const OdGeVector3d& offset, const OdGeVector3d& mirrorNormal,
                     const OdGeVector3d& planeNormal)
    : m_mirrorNormal(mirrorNormal),
      m_prompt(text(mirrorNormal.isZeroLength() ? 5417 : 5398, true)),
      m_keywords(text(5210, false)),
      m_base(basePoint),
      m_current(basePoint),
      m_offset(offset),
      m_plane(basePoint, planeNormal) {}

OvEdJig::DragStatus TZBarJigK::sampler() {
  setKeywordList(m_keywords.c_str());
  const DragStatus s = samplePlaneOnly(*this, m_current, m_plane, true);
  // Here the offset leads from the cursor to the insertion point, so it is added, unlike in
  // TZBarJigC.
  if (s == kNormal && m_entity) m_entity->setInsPoint(m_current + m_offset);
  return s;
}

// The angle gains half a turn, and the entity moves at once instead of waiting for the next cursor
// move.
void TZBarJigK::flip() {
  OdSmartPtr<YlTzArrow> marker = flipMarker(m_mirrorNormal, m_markerId);
  if (marker.isNull()) return;
  marker->turnAround();
  m_angle += kPi;
  NormalizeAngle(m_angle);
  m_offset = mirrored(m_offset, m_mirrorNormal);
  if (m_entity) m_entity->setInsPoint(m_current + m_offset);
}

int RunBarJigK(TZBarJigK& jig) {
  jig.setDispPrompt(jig.m_prompt.c_str());
  OvEdJig::DragStatus s;
  while ((s = jig.drag()) == OvEdJig::kKW1) jig.flip();
  if (s == OvEdJig::kNormal) return 5100;
  if (s == OvEdJig::kNull || s == OvEdJig::kNoChange) return 5000;
  return -5001;
}

// Adds nothing to the drawing: the template supplies axes, cut, definition and covering for a
// temporary reference, and the caller gets back placement and angle. After 5000 only angle is
// written; after -5001 neither is.
int DragNewBarReference(TZBarJigK& jig, OdDbObjectId templateId, const OdGeVector3d& planeNormal,
                        const OdGeMatrix3d& transform, int direction, double& angle, OdGeVector3d& placement,
                        double tempScale) {
  jig.m_angle = angle;
  YlRcBarReferencePtr source = openReference(templateId, OdDb::kForWrite);
  if (!source) return -5001;
  // Saved before hiding, so that the template can get back the state it had.
  const OdDb::Visibility visibility = source->visibility();
  setVisible(source.get(), false);
  source->downgradeOpen();

  jig.m_entity.attach(new YlRcBarReference(
      jig.m_base + jig.m_offset, source->getAxis(OdGeVector3d::kXAxis), source->getAxis(OdGeVector3d::kYAxis),
      source->getAxis(OdGeVector3d::kZAxis), source->getFormworkCutId(), source->getBarDefinitionId(),
      source->getCovering(), tempScale));
  YlRcBarReference* entity = jig.m_entity.get();
  if (!source->layerId().isNull()) entity->setLayer(source->layerId(), true);
  entity->transformByMatrix(transform, 0.0);
  setVisible(entity, true);
  if (direction == -1) entity->chgXmirror();
  {
    OdDbObjectPtr object;
    if (source->getBarDefinitionId().openObject(object, OdDb::kForWrite) == eOk)
      if (YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get()) definition->cancelFreeLengthItem();
  }
  source->upgradeOpen();
  // The template is restored and closed before the drag, which needs only the temporary reference.
  source->set3D2DVisibility(visibility, true);
  source.release();

  const int result = RunBarJigK(jig);
  if (result == 5100) {
    const OdGePlane plane(jig.m_base, planeNormal);
    jig.m_current = jig.m_current.orthoProject(plane);
    // Relative to the base point: base (0, 0, 0), cursor (100, 0, 0) and offset (0, 20, 0) give
    // (100, 20, 0).
    placement = (jig.m_current - jig.m_base) + jig.m_offset;
    angle = jig.m_angle;
  } else if (result == 5000) {
    angle = jig.m_angle;
  }
  return result;
}
