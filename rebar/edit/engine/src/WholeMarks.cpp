// An edit written into the definitions of whole marks: a changed copy of each definition is offered to the
// definition factory, which keeps it as a new mark (the bars move onto it and it takes the old mark) or
// names an equal existing one (the bars move there); yard and base definitions take grade and base values.
#include <cmath>
#include <memory>
#include <unordered_set>

#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

using IdSet = std::unordered_set<OdDbStub*>;
OdDbStub* key(const OdDbObjectId& id) { return static_cast<OdDbStub*>(id); }
// Compares the characters up to the terminating null, not the addresses. Neither pointer may be
// null, since a string view cannot be built from one.
bool sameText(const char16_t* a, const char16_t* b) { return std::u16string_view(a) == std::u16string_view(b); }

// True while YLRCBARSUMMARYEDIT is the only active command. CMDNAMES lists nested commands in one
// string, so with a transparent command running inside it the text is longer and the comparison
// fails. An unreadable or empty variable counts as no scheme edit.
bool inSchemeEdit() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return false;
  std::u16string name = value.resval.rstring;
  // The string returned by sds_getvar belongs to the caller. It is freed only after its text has
  // been copied into name.
  free(value.resval.rstring);
  // Only a to z are folded, without regard to locale, which is enough for a command name in plain
  // ASCII.
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return name == u"YLRCBARSUMMARYEDIT";
}

bool isRing(const YlRcBarDefinition* definition) { return definition->isKindOf(YlRcBarDefinitionRing::desc()); }

// Derives the close status again from the shape type. Rings are left as they are.
void closeByShape(YlRcBarDefinition* definition) {
  if (!isRing(definition))
    definition->setCloseStatus(CloseStatusFromShapeType(definition->getTypeShape()), false, nullptr, nullptr, nullptr);
}

// Grade and name are tested separately, and an empty text means "leave as it is". With steelGrade
// "B550B" and an empty steelName only the grade is written.
void setGrade(YlRcBarDefinition* definition, const BarEditParams& params) {
  if (params.steelGrade[0]) definition->setBarMaterial(params.steelGrade, true, nullptr, nullptr, nullptr);
  if (params.steelName[0]) definition->setBarMaterialName(params.steelName, true, nullptr, nullptr, nullptr);
}

int32_t markOf(const YlRcBarDefinition* definition) {
  // Stays 0 if getNrItem writes nothing.
  int32_t mark = 0;
  definition->getNrItem(&mark);
  return mark;
}

// Carries the grade from one yard definition to its sister yards and then to their common base.
// The base is changed once per run, however many bars of its yards are selected.
void yardBranch(const BarEditParams& params, const OdDbObjectId& yardId, OdArray<OdDbObjectId>& processed) {
  OdDbObjectId baseId;
  {
    // The scope closes the yard again before its sisters and the base are opened; only baseId is
    // carried out of it.
    PvReoDbObjectPointer<YlRcBarYardDefinition> yard(yardId, OdDb::kForWrite);
    if (yard.openStatus() != eOk) return;
    baseId = yard.object()->resolvedBaseId();
    setGrade(yard.object(), params);
  }
  OdArray<OdDbObjectId> changed;
  changed.append(yardId);
  {
    PvReoDbObjectPointer<YlRcBarBaseDefinition> base(baseId, OdDb::kForRead);
    if (base.openStatus() == eOk) {
      for (const YlRcDefToYard& member : base.object()->getMembers()) {
        // The starting yard has its grade already and stands first in changed, so it is neither
        // opened nor redrawn a second time.
        if (member.yardId == yardId) continue;
        PvReoDbObjectPointer<YlRcBarDefinition> other(member.yardId, OdDb::kForWrite);
        if (other.openStatus() != eOk) continue;
        setGrade(other.object(), params);
        changed.append(member.yardId);
      }
    }
  }
  for (const OdDbObjectId& id : changed) RedrawDefinitionDescriptions(id);
  // processed holds base ids as well as selected ids. ChangeRefItems tests each selected id
  // against the same list, so a base picked later in the selection is passed over once a bar of
  // its yard has handled it.
  if (!processed.contains(baseId)) {
    ChangeBaseDefinition(params, baseId);
    processed.append(baseId);
  }
}

void baseBranch(const BarEditParams& params, const OdDbObjectId& baseId) {
  OdArray<YlRcDefToYard> members;
  {
    PvReoDbObjectPointer<YlRcBarBaseDefinition> base(baseId, OdDb::kForRead);
    if (base.openStatus() != eOk) return;
    // The member list is copied so that the base can be closed here; ChangeBaseDefinition has to
    // open it for write further down.
    members = base.object()->getMembers();
  }
  OdArray<OdDbObjectId> changed;
  for (const YlRcDefToYard& member : members) {
    PvReoDbObjectPointer<YlRcBarDefinition> yard(member.yardId, OdDb::kForWrite);
    if (yard.openStatus() != eOk) continue;
    setGrade(yard.object(), params);
    changed.append(member.yardId);
  }
  ChangeBaseDefinition(params, baseId);
  for (const OdDbObjectId& id : changed) RedrawDefinitionDescriptions(id);
}

// The edit of one ordinary definition D (open for write), as the factory decides.
void ordinaryBranch(BarEditParams& params, BarEditWork& work, const OdArray<OdDbObjectId>& selection,
                    const OdDbObjectId& oldId, bool schemeEdit, OdArray<OdDbObjectId>& processed) {
  const BarEditParams& before = work.untouched;
  auto open = std::make_unique<PvReoDbObjectPointer<YlRcBarDefinition>>(oldId, OdDb::kForWrite);
  if (open->openStatus() != eOk) return;
  YlRcBarDefinition* d = open->object();
  // Read now because the rename at the end needs the old number, when D may already have been
  // removed.
  const int32_t oldMark = markOf(d);
  const bool gradeChanged = !sameText(params.steelGrade, before.steelGrade);
  if (gradeChanged) {
    d->setBarMaterial(params.steelGrade, true, nullptr, nullptr, nullptr);
    d->setBarMaterialName(params.steelName, true, nullptr, nullptr, nullptr);
  }
  const double round1 = ToStorageUnits(params.rounding1), round2 = ToStorageUnits(params.rounding2),
               round3 = ToStorageUnits(params.rounding3);
  // The three roundings are taken as a set: if one is zero or negative, none is written.
  const bool rounding = params.rounding1 > 0 && params.rounding2 > 0 && params.rounding3 > 0;
  if (rounding) d->setBarRounding(&round1, &round2, &round3, true, nullptr, nullptr, nullptr);
  // A new overlap of a ring: the mark's own definition takes its sweep and start, so every bar of it does.
  double ringStart = 0.0, ringSweep = 0.0;
  // A true result has to mean that d is a ring, because the cast below is used without a test. The
  // angles are set before the copy is made, so the copy inherits them.
  if (RingAnglesAfterEdit(d, params, before, ringStart, ringSweep)) {
    YlRcBarDefinitionRing* ring = YlRcBarDefinitionRing::cast(d).get();
    ring->setBarStartAngle(ringStart);
    ring->setBarAngle(ringSweep);
    ring->solveBar(false, false);
  }
  // Taken before the diameter and bends of D change. If those changes shift the base matrix, the
  // comparison near the end sees it and the bars are relinked, even when the factory names D
  // itself.
  const OdGeMatrix3d oldBase = d->getBaseMatrix();

  // The temporary copy under "0" carries the changes the factory is to judge.
  YlRcBarDefinitionPtr copy(CopyDefinitionOfKind(*d, u"0"), kOdRxObjAttach);
  // CopyDefinitionOfKind gives null when a constructor throws. D keeps the grade, rounding and
  // ring angles written so far.
  if (copy.isNull()) return;
  closeByShape(copy.get());
  if (copy->appendToDatabase(nullptr, nullptr, nullptr, nullptr, true) != 0) return;
  if (AnchorDataChanged(params, before)) ChangeDefinitionAnchors(copy.get(), params, before);
  bool diameterChanged = false;
  // A diameter of 0 means no value to apply. For an edit from 10 to 16 both definitions get 10 as
  // the old diameter, from which the bends are worked out. D and the copy must change alike;
  // anchors, face dimensions and the rounding type go into the copy alone.
  if (params.barDiameter != 0 && params.barDiameter != before.barDiameter) {
    ChangeDefinitionDiameter(copy.get(), params, before.barDiameter, 0);
    ChangeDefinitionDiameter(d, params, before.barDiameter, 0);
    diameterChanged = true;
  }
  // A bend list cleared for a ring among the marks is not this mark's: its bends keep what the diameter
  // change made of them.
  if (work.bendsChanged || (diameterChanged && params.canChangeMandrel)) {
    SetMandrelFillets(copy.get(), params);
    SetMandrelFillets(d, params);
  }
  if (gradeChanged) {
    copy->setBarMaterial(params.steelGrade, true, nullptr, nullptr, nullptr);
    copy->setBarMaterialName(params.steelName, true, nullptr, nullptr, nullptr);
  }
  // Three states: negative leaves the setting alone, 0 measures to the axis, and a positive value
  // switches that off.
  if (params.faceDimensions >= 0) copy->setBarToAxe(params.faceDimensions == 0, false, nullptr, nullptr, nullptr);
  if (rounding) copy->setBarRounding(&round1, &round2, &round3, false, nullptr, nullptr, nullptr);
  // Rounding off wins over rounding up: with both flags set the type is 0, with only anchorRoundUp
  // it is 3, with neither it is 1.
  const int32_t anchorType = params.anchorRoundOff ? 0 : params.anchorRoundUp ? 3 : 1;
  copy->setBarRoundingType(params.roundingType, anchorType, nullptr, nullptr, nullptr);

  // A provisional number under which the definition is offered. If the first free number is 8, the
  // candidate is 9 and the name "9"; a mark that is kept gets its final number by the rename
  // below.
  int32_t candidate = FirstFreeItemNumber() + 1;
  const std::u16string candidateText = win::format(u"%d", candidate);
  // Outside the scheme edit the changed copy is offered. Inside it D itself is the source, so the
  // changes made to the copy alone are not part of what the factory judges.
  YlRcBarDefinition* made = CopyDefinitionOfKind(schemeEdit ? *d : *copy, candidateText.c_str());
  if (!made) {
    // The temporary copy is already in the database under "0", so each way out after the append
    // has to remove it.
    copy->removeBar(false);
    return;
  }
  if (!schemeEdit) closeByShape(made);
  int32_t found = candidate;
  OdGeMatrix3d transform;
  // d is invalid from here on. What is still needed of D was saved beforehand in oldMark and
  // oldBase.
  open.reset();  // the factory compares the new shape with D in the dictionary
  // Status 1 means the definition was kept as a new mark. Otherwise found names the equal mark and
  // transform says how its shape lies relative to the one offered.
  int32_t status = AppendBarDefinition(made, candidate, &found, nullptr, nullptr, nullptr, &transform, true, true, false);
  copy->removeBar(false);
  copy.release();

  // The question is asked only if the bars would go to a different mark. When the factory finds
  // D's own number there is nothing to confirm.
  if (status == 2 && found != oldMark) {
    candidate = found;
    OdString question;
    GetTextById(question, 5148);
    // No keeps everything on D: nothing moves, no mark changes, no description is redrawn.
    if (CallMsgBox(win::format(question.c_str(), found, found).c_str(), 4) != IDYES) return;
  }
  // Inside the scheme edit a new mark equal to D's bars is not wanted: it goes again and the bars stay on D.
  if (schemeEdit && status == 1 && found == candidate && params.faceDimensions == before.faceDimensions) {
    OdDbObjectId unwanted;
    if (GetBarDefinitionIdByNumber(candidate, unwanted) == 0) {
      PvReoDbObjectPointer<YlRcBarDefinition> gone(unwanted, OdDb::kForWrite);
      if (gone.openStatus() == eOk) gone.object()->removeBar(false);
    }
    return;
  }

  OdDbObjectId resultId;
  if (status == 1) {
    // The order matters: bars are moved first, the old definition is removed next, and only then
    // is its number free. With old mark 5 kept as the item number and candidate 9, the bars go to
    // 9, 5 is removed, 9 is renamed to 5 and the number 9 is erased. A failed relink returns
    // before the removal, so D is not removed while bars may still refer to it.
    if (GetBarDefinitionIdByName(candidateText.c_str(), resultId) != 0) return;
    if (!RelinkReferences(oldId, resultId, nullptr, nullptr, nullptr)) return;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> old(oldId, OdDb::kForWrite);
      if (old.openStatus() != eOk) return;
      old.object()->removeBar(false);
    }
    {
      // Only checks that the new definition opens for write; the scope closes it before the
      // rename.
      PvReoDbObjectPointer<YlRcBarDefinition> fresh(resultId, OdDb::kForWrite);
      if (fresh.openStatus() != eOk) return;
    }
    RenameItemNumber(resultId, params.itemNumber, oldMark, candidate, false);
    EraseItemNumber(candidate);
  } else {
    OdGeMatrix3d foundBase;
    if (GetBarDefinitionIdByName(win::format(u"%d", found).c_str(), resultId) != 0 ||
        !GetDefinitionBaseMatrix(resultId, foundBase))
      return;
    OdArray<OdDbObjectId> group;
    // Even with the same definition the bars need new placements if its base matrix moved or the
    // match is turned or shifted.
    if (resultId != oldId || !oldBase.isEqualTo(foundBase) || !transform.isEqualTo(OdGeMatrix3d::kIdentity)) {
      // Collected before the relink, because afterwards these bars name the new definition and a
      // search by oldId would miss them. Through processed the main loop then skips them instead
      // of editing the mark they moved to.
      if (!CollectSelectedOfDefinition(selection, oldId, group)) return;
      if (!RelinkReferences(oldId, resultId, &oldBase, &foundBase, &transform)) return;
    }
    // Only D itself is renumbered here. An existing mark that took over the bars keeps its own
    // number.
    if (resultId == oldId && params.itemNumber != oldMark)
      RenameItemNumber(resultId, params.itemNumber, oldMark, -1, params.itemNumber == before.itemNumber);
    processed.append(group);
  }
  if (params.itemNumber > 0 && status > 0) RedrawDefinitionDescriptions(resultId);
}

}  // namespace

// A matrix with a determinant below 1e-10 in size counts as singular and comes back unchanged.
// This includes very small scales: a uniform 0.0001 gives 1e-12, while 0.001 gives 1e-9 and is
// still inverted.
OdGeMatrix3d InverseOrSelf(const OdGeMatrix3d& matrix) {
  if (std::fabs(matrix.det()) < 1e-10) return matrix;
  return matrix.inverse();
}

// Returns a new object owned by the caller, or null if construction throws. A cast also succeeds
// for classes derived from its target, so the special yard kinds are tried before the general yard
// definition, and the plain definition is the last resort. A new kind must be tested ahead of its
// parent, or the copy loses what is specific to it.
YlRcBarDefinition* CopyDefinitionOfKind(const YlRcBarDefinition& source, const char16_t* mark) {
  try {
    if (const YlRcBarYardDefinitionSpring* spring = YlRcBarYardDefinitionSpring::cast(&source).get())
      return new YlRcBarYardDefinitionSpring(*spring, mark);
    if (const YlRcBarYardDefinitionRing* ring = YlRcBarYardDefinitionRing::cast(&source).get())
      return new YlRcBarYardDefinitionRing(*ring, mark);
    if (YlRcBarYardDefinitionSpatial::cast(&source).get()) return new YlRcBarYardDefinitionSpatial(source, mark);
    if (YlRcBarYardDefinitionBinder::cast(&source).get()) return new YlRcBarYardDefinitionBinder(source, mark);
    if (YlRcBarYardDefinition::cast(&source).get()) return new YlRcBarYardDefinition(source, mark);
    if (const YlRcBarDefinitionSpring* spring = YlRcBarDefinitionSpring::cast(&source).get())
      return new YlRcBarDefinitionSpring(*spring, mark);
    if (const YlRcBarDefinitionRing* ring = YlRcBarDefinitionRing::cast(&source).get())
      return new YlRcBarDefinitionRing(*ring, mark);
    if (YlRcBarDefinitionSpatial::cast(&source).get()) return new YlRcBarDefinitionSpatial(source, mark);
    if (YlRcBarDefinitionBinder::cast(&source).get()) return new YlRcBarDefinitionBinder(source, mark);
    return new YlRcBarDefinition(source, mark);
  } catch (...) {
    return nullptr;
  }
}

// Opens the base for write itself, so the caller must have closed it. Each value is written only
// when the record really has one.
bool ChangeBaseDefinition(const BarEditParams& params, const OdDbObjectId& baseId) {
  PvReoDbObjectPointer<YlRcBarBaseDefinition> base(baseId, OdDb::kForWrite);
  if (base.openStatus() != eOk) return false;
  YlRcBarBaseDefinition* b = base.object();
  if (params.itemNumber > 0) {
    const std::u16string mark = win::format(u"%d", params.itemNumber);
    const OdChar* current = b->getNrItem();
    // Compared as text, because the base keeps its mark as a string; a base without a mark gets
    // one.
    if (!current || mark != current) b->setNrItem(mark.c_str(), false);
  }
  // The record holds millimetres and the definition metres: 16 becomes 0.016.
  if (params.barDiameter > 0) b->setBarDiameter(params.barDiameter / 1000.0, true, nullptr, nullptr, nullptr);
  setGrade(b, params);
  // A coefficient that differs among the selected marks is not forced on this one.
  if (params.baseCoefficientKnown && !params.baseCoefficientMixed) b->setBaseKoef(params.baseCoefficient);
  return true;
}

// On failure matrix keeps its former value, so the result has to be tested.
bool GetDefinitionBaseMatrix(const OdDbObjectId& definitionId, OdGeMatrix3d& matrix) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  matrix = definition.object()->getBaseMatrix();
  return true;
}

// Appends the selected ids that show the given definition. False means an object could not be
// opened; group may then be partly filled and is not to be used.
bool CollectSelectedOfDefinition(const OdArray<OdDbObjectId>& selection, const OdDbObjectId& definitionId,
                                 OdArray<OdDbObjectId>& group) {
  for (const OdDbObjectId& id : selection) {
    if (id.isNull()) continue;
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) return false;
    // An object that is neither reference nor cut stands for itself, so a definition picked
    // directly matches its own id.
    OdDbObjectId owner = id;
    if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
      owner = reference->getBarDefinitionId();
    else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
      owner = cut->getDefId();
    if (owner == definitionId) group.append(id);
  }
  return true;
}

// Finds the bar reference behind the id and builds the matrix from its axes and first insertion
// point. A cut leads to its reference; a scheme leads to the last segment object or, without one,
// to the first reference of its definition. Other objects must be references themselves, or the
// last open fails and matrix stays untouched.
bool GetReferenceCoordSystem(const OdDbObjectId& id, OdGeMatrix3d& matrix) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return false;
  OdDbObjectId referenceId = id;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
    referenceId = cut->getRefId();
  } else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) {
    referenceId = EditState().lastSegmentObject;
    if (referenceId.isNull()) {
      PvReoDbObjectPointer<YlRcBarDefinition> definition(scheme->getBarDefId(), OdDb::kForRead);
      if (definition.openStatus() != eOk) return false;
      OdArray<OdDbObjectId> references;
      definition.object()->getRefIdArray(references);
      if (references.isEmpty()) return false;
      referenceId = references[0];
    }
  }
  // Ends the life of the cut and scheme pointers too; referenceId already holds what was needed
  // from them.
  object.release();
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return false;
  OdGeVector3d x, y, z;
  reference.object()->getCoordSystem(x, y, z, -1);
  matrix.setCoordSystem(reference.object()->getInsPoint(0), x, y, z);
  return true;
}

void SetSchemesEditMatrix(const OdGeMatrix3d& matrix) {
  for (const OdDbObjectId& id : EditState().schemes) {
    // A scheme that cannot be opened is skipped and the rest still get the matrix.
    PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForWrite);
    if (scheme.openStatus() == eOk) scheme.object()->setYlRcEditMat(matrix);
  }
}

// Works through the selection, finds the definition behind each id and hands it to the branch for
// its kind. An id that is null, already processed or cannot be opened is passed over without
// stopping the others.
void ChangeRefItems(BarEditParams& params, BarEditWork& work, const OdArray<OdDbObjectId>& selection) {
  try {
    // Marks given themselves take the sheet's colour, layer and linetype too: into all their bars.
    if (work.applyProperties) ChangeRefProperties(params, work, selection, true);
    const bool schemeEdit = inSchemeEdit();
    OdArray<OdDbObjectId> processed;
    for (const OdDbObjectId& id : selection) {
      if (id.isNull() || processed.contains(id)) continue;
      OdDbObjectId definitionId;
      {
        // The scope closes the selected object before a branch opens it or its definition for
        // write.
        OdDbObjectPtr object;
        if (id.openObject(object, OdDb::kForRead) != eOk) continue;
        definitionId = DefinitionShownBy(object.get());
      }
      if (definitionId.isNull()) continue;
      enum { kOrdinary, kYard, kBase } kind = kOrdinary;
      {
        PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
        if (definition.openStatus() != eOk) continue;
        if (definition.object()->isKindOf(YlRcBarYardDefinition::desc()))
          kind = kYard;
        else if (definition.object()->isKindOf(YlRcBarBaseDefinition::desc()))
          kind = kBase;
      }
      // Each branch opens what it changes itself, one object open at a time.
      if (kind == kYard)
        yardBranch(params, definitionId, processed);
      else if (kind == kBase)
        baseBranch(params, definitionId);
      else
        ordinaryBranch(params, work, selection, definitionId, schemeEdit, processed);
    }
    if (!work.definitionSelected && !selection.isEmpty()) {
      OdGeMatrix3d first;
      // Read after the loop, so the placement is the one the bar has once the edit has moved it.
      if (GetReferenceCoordSystem(selection[0], first)) {
        const OdGeMatrix3d& remembered = EditState().placement;
        // The schemes get the movement since the remembered placement. If that was a shift of 2
        // along x and the bar now stands at 5, the product is a shift of 3.
        SetSchemesEditMatrix(InverseOrSelf(remembered) * first);
      }
    }
  } catch (...) {
    // Nothing here takes back what was done for earlier ids before the exception.
    CallMsgBox(u"Exception in ChangeRefItems", 16);
  }
}
