// An edit of some bars of a mark: the selected bars leave their definition for one built from it with the
// edited values, entered under a new or an equal existing mark; the old definition and its other bars stay.
#include <unordered_set>

#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "YardDefinitions.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The definition built for the selected bars, of the old one's kind (a spring becomes a spatial bar).
YlRcBarDefinition* rebuilt(const YlRcBarDefinition* old, const YlRcBarVertexArray& vertices,
                           const OdGeVector3d& coverStartVector, const OdGeVector3d& coverEndVector,
                           const YlRcBarAnchor anchors[2], double coverStart, double coverEnd, double diameter,
                           const char16_t* grade, const double rounding[3], const char16_t* mark,
                           const BarEditParams& params, const BarEditParams& snapshot) {
  // The first definition kind that matches picks the constructor, and the last return takes
  // whatever is left as a plain definition, so a kind with its own class needs its test above that
  // return. The anchors, covers, diameter, grade, rounding and mark come from the caller; shape
  // type, name, length limits and base matrix are carried over from the old definition.
  const OdGeMatrix3d base = old->getBaseMatrix();
  const OdGePoint3d space = old->getSpacePoint();
  const TZBar::TzOpenTypes closing = CloseStatusFromShapeType(old->getTypeShape());
  const char16_t* name = old->getName();
  // An exception from a constructor becomes a null result, which makes RebuildRefDefinitions stop
  // before anything is appended for this definition.
  try {
    if (old->isKindOf(YlRcBarDefinitionSpatial::desc()) || old->isKindOf(YlRcBarDefinitionSpring::desc()))
      return new YlRcBarDefinitionSpatial(&vertices, base, coverStartVector, coverEndVector, &anchors[0], &anchors[1],
                                          coverStart, coverEnd, diameter, grade, rounding[0], rounding[1],
                                          rounding[2], mark, old->getTypeShape(), closing, old->isBarToAxe(), -1, 0,
                                          name, old->getUnder20(), old->getOver20());
    // A ring is described by its diameter and angles instead of vertices: the vertex list and the
    // caller's cover values are not used here, the covers are read from the ring itself, and of
    // the three roundings only the first is passed on.
    if (const YlRcBarDefinitionRing* ring = YlRcBarDefinitionRing::cast(old).get()) {
      TZBar::TzCoverDirType type1 = 0, type2 = 0;
      double cover1 = 0.0, cover2 = 0.0;
      ring->getRingCover(&type1, &type2, &cover1, &cover2);
      // The ring overlap dialog's new sweep and start, else the old ones.
      double start = ring->getStartAngle(), sweep = ring->getRingAngle();
      RingAnglesAfterEdit(ring, params, snapshot, start, sweep);
      return new YlRcBarDefinitionRing(ring->getRingDiameter(), base, start, sweep,
                                       type2, type1, &anchors[0], &anchors[1], cover2, cover1, diameter, grade,
                                       rounding[0], mark, old->getTypeShape(), closing, old->isBarToAxe(), -1, 0,
                                       name, old->getUnder20(), old->getOver20());
    }
    if (old->isKindOf(YlRcBarDefinitionBinder::desc()))
      return new YlRcBarDefinitionBinder(&vertices, base, space, coverStartVector, coverEndVector, &anchors[0],
                                         &anchors[1], coverStart, coverEnd, diameter, grade, rounding[0], rounding[1],
                                         rounding[2], mark, old->getTypeShape(), closing, old->isBarToAxe(), -1, 0,
                                         name, old->getUnder20(), old->getOver20());
    return new YlRcBarDefinition(&vertices, base, space, coverStartVector, coverEndVector, &anchors[0], &anchors[1],
                                 coverStart, coverEnd, diameter, grade, rounding[0], rounding[1], rounding[2], mark,
                                 old->getTypeShape(), closing, old->isBarToAxe(), -1, 0, name, old->getUnder20(),
                                 old->getOver20());
  } catch (...) {
    return nullptr;  // the constructors refuse data they cannot build a bar of
  }
}

// The selected bars of the old definition move onto the new one, kept in place by the factory's transform.
void moveSelected(const OdArray<OdDbObjectId>& selection, const OdDbObjectId& oldId, const OdDbObjectId& newId,
                  const OdGeMatrix3d& oldBase, const OdGeMatrix3d& transform) {
  // An identity transform means the new definition lies as the old one did, so the bars need no
  // alignment.
  const bool turned = !transform.isEqualTo(OdGeMatrix3d::kIdentity);
  for (const OdDbObjectId& id : selection) {
    if (id.isNull()) continue;
    OdDbObjectId referenceId = id;
    {
      // The inner block ends the read access before the same bar is opened for write below; an
      // object still held for read would refuse that.
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) != eOk) continue;
      // A selected bar cut stands for the bar it shows, so the bar is what moves. Entries that are
      // neither a bar nor a cut are passed over.
      if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
        referenceId = cut->getRefId();
      else if (YlRcBarReference::cast(object).isNull())
        continue;
    }
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForWrite);
    // The selection may mix bars of several definitions, and only those still on oldId are moved.
    // This also covers a bar selected together with its own cut: once the first entry has pointed
    // it at another definition, the second no longer matches.
    if (reference.openStatus() != eOk || reference.object()->getBarDefinitionId() != oldId) continue;
    // A bar leaving a yard definition leaves its count, so the yard goes with its last bar.
    PointBarAtYard(reference.object(), newId, oldId);
    if (turned) reference.object()->alignRefByMatrix(oldBase, nullptr, &transform);
    reference.object()->barCutChange(nullptr, false);  // its bar cuts follow
  }
}

}  // namespace

// Zero and negative numbers are never free, so callers can pass an unset mark without asking
// first.
bool IsFreeItemNumber(int32_t mark) { return mark > 0 && !YlRcBarItems().isItem(mark); }

// A stored fillet is the radius at the bar axis, half of bend diameter plus bar diameter, so half
// the diameter change keeps the bend itself. With bend 40 and bar 10 the radius is 25; bar 12
// makes it 26, which is (40 + 12) / 2. Sharp corners, stored as 0, stay sharp. The result tells
// whether the diameters differ, not whether a radius was changed.
bool ShiftFilletRadii(YlRcBarVertexArray& vertices, double oldDiameter, double newDiameter) {
  if (oldDiameter == newDiameter) return false;
  for (int i = 0; i < vertices.length(); ++i)
    if (vertices[i]->fillet != 0.0) vertices[i]->fillet += (newDiameter - oldDiameter) / 2.0;
  return true;
}

// The false limits the property change to the selected bars instead of all bars of their marks. An
// edit of properties alone builds no definition and leaves the marks as they are.
void ChangeSelectedRefItems(BarEditParams& params, BarEditWork& work, const OdArray<OdDbObjectId>& selection) {
  if (work.applyProperties) ChangeRefProperties(params, work, selection, false);
  if (work.verticesChanged || work.definitionChanged || work.bendsChanged) RebuildRefDefinitions(params, work, selection);
}

// For the definition behind a selected entry this builds the edited one, lets AppendBarDefinition
// settle its mark, looks the id up by that mark and moves the bars over. A failure ends the whole
// run: what was moved before stays moved, and the entries after it are not looked at.
void RebuildRefDefinitions(BarEditParams& params, BarEditWork& work, const OdArray<OdDbObjectId>& selection) {
  std::unordered_set<OdDbStub*> done;
  for (const OdDbObjectId& id : selection) {
    if (id.isNull()) continue;
    OdDbObjectId oldId;
    {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) != eOk) return;
      if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
        oldId = reference->getBarDefinitionId();
      else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
        oldId = cut->getDefId();
      else
        return;  // a scheme or a definition: nothing of the kind is rebuilt
    }
    if (!done.insert(static_cast<OdDbStub*>(oldId)).second) continue;

    // These outlive the block below, which holds the old definition open for read only while its
    // data is needed; it is closed again before the new one is appended and the bars are moved.
    YlRcBarDefinition* made = nullptr;
    int32_t oldMark = 0, mark = params.itemNumber;
    OdGeMatrix3d oldBase;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> open(oldId, OdDb::kForRead);
      if (open.openStatus() != eOk) return;
      const YlRcBarDefinition* old = open.object();
      YlRcBarVertexArray vertices;
      OdGeVector3d coverStartVector, coverEndVector;
      double coverStart = 0.0, coverEnd = 0.0;
      const_cast<YlRcBarDefinition*>(old)->getVertices(vertices, &coverStartVector, &coverEndVector, &coverStart,
                                                       &coverEnd, nullptr);
      const double oldDiameter = old->getBarDiameter();
      // The sheet's diameter is a thousand times the stored one: 12 becomes 0.012. Zero or less
      // means no new diameter, and the old one stays.
      const double diameter = params.barDiameter > 0 ? params.barDiameter / 1000.0 : oldDiameter;
      // Edited vertices replace the old list before the radii are worked out, so the bend step
      // below works on the new shape.
      if (work.verticesChanged && !old->isKindOf(YlRcBarDefinitionRing::desc())) vertices.copyFrom(work.verticesAfter);
      if (work.bendsChanged) {
        const double d = ToDrawingUnits(diameter);
        // Bend j sits on vertex j + 1, as the first vertex is a bar end. The sum is made in
        // drawing units and stored afterwards: bend 48 with bar 12 gives radius 30. The loop stops
        // at the shorter of the two lists, and vertices beyond it keep their radius; without a
        // bend list nothing changes.
        for (int j = 0; j < params.bendDiameterCount && j + 1 < vertices.length() && params.bendDiameters; ++j)
          vertices[j + 1]->fillet = ToStorageUnits((params.bendDiameters[j] + d) / 2.0);
      } else {
        ShiftFilletRadii(vertices, oldDiameter, diameter);
      }
      YlRcBarAnchor anchors[2];
      old->getAnchors(anchors);
      // Taken before the edit values are filled in, because the frame step below must know which
      // ends had no anchor in the old definition.
      const bool unanchored[2] = {anchors[0].type == 0, anchors[1].type == 0};
      SnapAnchorDirection(anchors[0].direction);
      SnapAnchorDirection(anchors[1].direction);
      FillAnchorsFromEditParams(anchors, params, work.untouched);
      oldMark = 0;
      old->getNrItem(&oldMark);
      // A wanted number already in use is replaced by the first free one, so the new definition
      // never starts out under a taken mark. If 5 is wanted but taken and 9 is the first free, it
      // is built as 9; the rename after the append deals with the 5.
      if (mark > 0 && !IsFreeItemNumber(mark)) mark = FirstFreeItemNumber();
      if (mark < 0) mark = FirstFreeItemNumber();
      double rounding[3];
      old->getBarRounding(rounding[0], rounding[1], rounding[2]);
      oldBase = old->getBaseMatrix();
      const char16_t* material = old->getBarMaterial();
      const char16_t* materialName = old->getBarMaterialName();
      // Material and material name are joined by a comma, and a null part becomes empty text, so
      // the comma is there even when one part is missing.
      const std::u16string grade =
          win::format(u"%s,%s", material ? material : u"", materialName ? materialName : u"");
      // The call works on copies and returns both directions, but only an end without an anchor
      // before takes its result; an end that had one keeps the direction set above. Bars of two
      // vertices skip the step.
      if (vertices.length() != 2) {
        OdGeVector3d start = anchors[0].direction, end = anchors[1].direction;
        AnchorVectorsToEndFrames(&start, &end, &vertices, OdDbObjectId(), true);
        if (unanchored[0]) anchors[0].direction = start;
        if (unanchored[1]) anchors[1].direction = end;
      }
      const std::u16string name = win::format(u"%d", mark);
      made = rebuilt(old, vertices, coverStartVector, coverEndVector, anchors, coverStart, coverEnd, diameter,
                     grade.c_str(), rounding, name.c_str(), params, work.untouched);
      if (!made) return;
      // The constructors are not given the free length data, so it is copied here, while the old
      // definition is still open to read it from.
      if (old->isFreeLengthItem()) {
        made->setBarFreeLengthItem(true);
        made->createDistVecArray(old->getDistVec());
      }
    }
    made->abnormalizeDefinition(nullptr);
    OdGeMatrix3d transform;
    // The mark goes in as wanted and comes back as settled, so from here on mark may differ from
    // the name built above. The transform it fills tells moveSelected how to keep the bars in
    // place.
    int32_t status = AppendBarDefinition(made, mark, &mark, nullptr, nullptr, nullptr, &transform, false, true, false);
    // Answering No turns the status into a refusal, and the check below then returns before any
    // bar of this definition has moved.
    if (status == 2 && mark != oldMark) {
      OdString question;
      GetTextById(question, 5148);
      if (CallMsgBox(win::format(question.c_str(), mark, mark).c_str(), 4) == IDNO) status = 0;
    }
    if (status != 1 && status != 2) return;
    OdDbObjectId newId;
    if (GetBarDefinitionIdByName(win::format(u"%d", mark).c_str(), newId) != 0) return;
    // A rename is tried only for a number the user really changed to: one equal to the settled
    // mark needs none, and one left as it was in the sheet asks for none.
    if (status == 1 && params.itemNumber != mark && params.itemNumber != work.untouched.itemNumber)
      RenameItemNumber(newId, params.itemNumber, mark, -1, false);
    moveSelected(selection, oldId, newId, oldBase, transform);
  }
}
