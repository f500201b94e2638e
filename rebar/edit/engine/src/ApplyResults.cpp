// What an edit's answer does to the drawing besides the definitions: what changed, which marks the
// selection holds whole, the bar put back when the sheet is left, the other bars of a reshaped mark carried
// along, and the covers of added end segments.
#include <unordered_map>
#include <unordered_set>

#include "BindingProgress.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "YardDefinitions.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "win/text.h"

namespace {

using IdSet = std::unordered_set<OdDbStub*>;

OdDbStub* key(const OdDbObjectId& id) { return static_cast<OdDbStub*>(id); }
bool sameText(const char16_t* a, const char16_t* b) { return std::u16string_view(a) == std::u16string_view(b); }

OdDbBlockTableRecordPtr modelSpace() {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return OdDbBlockTableRecordPtr();
  return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
}

// The reference a selection entry stands for: itself, or the bar a cut cuts; a scheme's picked bar.
OdDbObjectId referenceOf(const OdDbObjectId& id, bool withScheme) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return OdDbObjectId();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) return cut->getRefId();
  if (!YlRcBarReference::cast(object).isNull()) return id;
  if (withScheme && !YlRcBarSummary::cast(object).isNull()) return EditState().lastSegmentObject;
  return OdDbObjectId();
}

OdGeMatrix3d placementOf(const OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                         const OdGeVector3d& z) {
  OdGeMatrix3d m;
  m.setCoordSystem(point, x, y, z);
  return m;
}

OdGePoint3d originOf(const YlRcBarReference* reference) {
  OdGeMatrix3d m;
  reference->getMatrix(0, m);
  OdGePoint3d origin = OdGePoint3d::kOrigin;
  return origin.transformBy(m);
}

// The base of a yard (running-metre) definition, erased or not; null for any other definition.
OdDbObjectId yardBaseOf(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead, true) != eOk) return OdDbObjectId();
  const YlRcBarYardDefinition* yard = dynamic_cast<const YlRcBarYardDefinition*>(object.get());
  return yard ? yard->resolvedBaseId() : OdDbObjectId();
}

// A bar going onto a yard definition is counted there; the yard it leaves counts it no more and goes with
// its last bar. The bar is open for write.
void moveBarToYard(YlRcBarReference* bar, const OdDbObjectId& yardId, const OdDbObjectId& baseId) {
  const OdDbObjectId left = bar->getBarDefinitionId();
  if (left == yardId) return;
  PointBarAtYard(bar, yardId, left);
  PvReoDbObjectPointer<YlRcBarBaseDefinition> base(baseId, OdDb::kForWrite);
  if (base.openStatus() == eOk) base.object()->addYardDef(yardId, 1);
}

// The saved shape of a yard bar goes back under the yard's base, never as a plain mark: the yard itself when
// it still has that shape, else a yard filed of it, which takes the reshaped yard's bars and then its number.
bool restoreYard(OdDbObjectId& definitionId, const OdDbObjectId& baseId, const YlRcBarDefinition& saved) {
  // Solved, as filing would solve it, so that it compares with the yard.
  YlRcBarDefinitionPtr copy(CopyDefinitionOfKind(saved, u"0"), kOdRxObjAttach);
  if (copy.isNull()) return false;
  copy->solveBar(false, false);
  bool kept = false;
  {
    OdDbObjectPtr object;
    if (definitionId.openObject(object, OdDb::kForRead, true) != eOk) return false;
    const YlRcBarDefinition* yard = YlRcBarDefinition::cast(object).get();
    if (!yard) return false;
    kept = !yard->isErased() && yard->isEqualTo(copy.get(), nullptr);
  }
  if (!kept) {
    int32_t mark = 0;
    double koef = 1.0;
    OdString yardMark;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> yard(definitionId, OdDb::kForRead, true);
      if (yard.openStatus() == eOk && yard.object()->getNrItem()) yardMark = yard.object()->getNrItem();
    }
    {
      PvReoDbObjectPointer<YlRcBarBaseDefinition> base(baseId, OdDb::kForRead);
      if (base.openStatus() != eOk) return false;
      mark = base.object()->getNrItemInt();
      koef = base.object()->getBaseKoef();
    }
    OdDbObjectId made;
    if (AppendYardDefinition(copy, &mark, &made, nullptr, false, koef, 0) != YardRequest::kFiled || made.isNull())
      return false;
    OdArray<OdDbObjectId> bars;
    if (!definitionId.isErased()) CollectDefinitionReferences(bars, definitionId);
    for (const OdDbObjectId& id : bars) {
      PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForWrite);
      if (bar.openStatus() != eOk) continue;
      moveBarToYard(bar.object(), made, baseId);
      bar.object()->barCutChange(nullptr, false);
    }
    // The reshaped yard went with its last bar: its number comes back with its shape. Refused (the number
    // taken meanwhile), the filed yard keeps the next one.
    if (definitionId.isErased() && !yardMark.isEmpty()) {
      PvReoDbObjectPointer<YlRcBarDefinition> filed(made, OdDb::kForWrite);
      if (filed.openStatus() == eOk) filed.object()->setNrItem(yardMark.c_str(), false);
    }
    definitionId = made;
  }
  DiscardSavedDefinition();
  return true;
}

}  // namespace

bool VerticesDiffer(const YlRcBarVertexArray& before, const YlRcBarVertexArray& after) {
  if (before.length() != after.length()) return true;
  for (int i = 0; i < before.length(); ++i)
    if (!before[i]->point.isEqualTo(after[i]->point)) return true;
  return false;
}

bool MandrelsDiffer(const BarEditWork& work) {
  for (unsigned i = 0; i < work.bendDiametersBefore.size(); ++i)
    if (i >= work.bendDiameters.size() || work.bendDiameters[i] != work.bendDiametersBefore[i]) return true;
  return false;
}

void MarkChanges(const BarEditParams& params, BarEditWork& work) {
  const BarEditParams& before = work.untouched;
  work.definitionChanged = params.barDiameter != before.barDiameter || !sameText(params.steelGrade, before.steelGrade) ||
                           !sameText(params.definitionName, before.definitionName) ||
                           params.itemNumber != before.itemNumber || AnchorDataChanged(params, before) ||
                           params.faceDimensions != before.faceDimensions || RingOverlapChanged(params, before);
  work.applyProperties = 1;
  work.verticesChanged = VerticesDiffer(work.verticesBefore, work.verticesAfter);
  work.bendsChanged = MandrelsDiffer(work);
}

void SetDefinitionNames(const char16_t* name, const OdArray<OdDbObjectId>& selection) {
  IdSet done;
  for (const OdDbObjectId& id : selection) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    OdDbObjectId definitionId = id;
    if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
      definitionId = reference->getBarDefinitionId();
    else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
      definitionId = cut->getDefId();
    object.release();
    if (definitionId.isNull() || !done.insert(key(definitionId)).second) continue;
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForWrite);
    if (definition.openStatus() == eOk) definition.object()->setName(name);
  }
}

void SplitSelectionByMark(const OdArray<OdDbObjectId>& selection, OdArray<OdDbObjectId>& partial,
                          OdArray<OdDbObjectId>& whole) {
  // The definition of each entry: a bar's, a scheme's, a cut's (which also names the bar it cuts).
  struct Entry {
    OdDbObjectId definition, cutReference;
  };
  std::vector<Entry> entries(selection.size());
  for (unsigned i = 0; i < selection.size(); ++i) {
    OdDbObjectPtr object;
    if (selection[i].isNull() || selection[i].openObject(object, OdDb::kForRead) != eOk) continue;
    if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
      entries[i].definition = reference->getBarDefinitionId();
    } else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) {
      entries[i].definition = scheme->getBarDefId();
    } else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
      entries[i].definition = cut->getDefId();
      entries[i].cutReference = cut->getRefId();
    }
  }
  // One group per mark, in the order the marks first come.
  struct Group {
    OdArray<OdDbObjectId> members;
    IdSet memberSet, cutReferences;
    bool inPart = false;
  };
  std::vector<Group> groups;
  std::unordered_map<OdDbStub*, size_t> groupOf;
  for (unsigned i = 0; i < selection.size(); ++i) {
    if (entries[i].definition.isNull()) continue;
    auto [at, added] = groupOf.emplace(key(entries[i].definition), groups.size());
    if (added) groups.emplace_back();
    Group& group = groups[at->second];
    if (!group.memberSet.insert(key(selection[i])).second) continue;
    group.members.append(selection[i]);
    if (!entries[i].cutReference.isNull()) group.cutReferences.insert(key(entries[i].cutReference));
  }
  if (groups.empty()) return;
  // One walk of model space for all the marks: a bar or cut of a mark outside its group leaves the mark
  // selected in part, unless it is the bar of a selected cut or a cut of a selected bar.
  OdDbBlockTableRecordPtr space = modelSpace();
  if (!space.isNull()) {
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object;
      const OdDbObjectId id = it->objectId();
      if (id.openObject(object, OdDb::kForRead) != eOk) continue;
      const YlRcBarReference* reference = YlRcBarReference::cast(object).get();
      const YlRcBarCut* cut = reference ? nullptr : YlRcBarCut::cast(object).get();
      if (!reference && !cut) continue;
      const auto found = groupOf.find(key(reference ? reference->getBarDefinitionId() : cut->getDefId()));
      if (found == groupOf.end()) continue;
      Group& group = groups[found->second];
      if (group.inPart || group.memberSet.count(key(id))) continue;
      if (reference) {
        if (!group.cutReferences.count(key(id))) group.inPart = true;
      } else {
        const OdDbStub* cutBar = key(cut->getRefId());
        if (!group.memberSet.count(const_cast<OdDbStub*>(cutBar)) &&
            !group.cutReferences.count(const_cast<OdDbStub*>(cutBar)))
          group.inPart = true;
      }
    }
  }
  for (const Group& group : groups) (group.inPart ? partial : whole).append(group.members);
}

bool RestoreSavedDefinition(OdDbObjectId& definitionId) {
  EditModuleState& state = EditState();
  if (!state.savedDefinition) return false;
  if (const OdDbObjectId baseId = yardBaseOf(definitionId); !baseId.isNull())
    return restoreYard(definitionId, baseId, *state.savedDefinition);
  // A yard's shape without a base to go back under is never filed as a plain mark.
  if (state.savedDefinition->isKindOf(YlRcBarYardDefinition::desc())) return false;
  if (FirstFreeItemNumber() <= 0) return false;
  OdDbObjectId zero;
  if (GetBarDefinitionIdByName(u"0", zero) == 0 && !zero.isNull()) return false;
  {
    YlRcBarDefinitionPtr copy(CopyDefinitionOfKind(*state.savedDefinition, u"0"), kOdRxObjAttach);
    if (copy.isNull() || copy->appendToDatabase(nullptr, nullptr, nullptr, nullptr, true) != 0) return false;
  }
  if (GetBarDefinitionIdByName(u"0", zero) != 0 || zero.isNull()) return false;
  RelinkReferences(definitionId, zero, nullptr, nullptr, nullptr);
  OdString mark;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> edited(definitionId, OdDb::kForWrite);
    if (edited.openStatus() != eOk) return false;
    mark = edited.object()->getNrItem();
    edited.object()->removeBar(false);
  }
  PvReoDbObjectPointer<YlRcBarDefinition> restored(zero, OdDb::kForWrite);
  if (restored.openStatus() != eOk) return false;
  restored.object()->setNrItem(mark.c_str(), false);
  DiscardSavedDefinition();
  definitionId = zero;
  return true;
}

bool RestorePlacement(const OdDbObjectId& id, const BarEditWork& work) {
  const OdDbObjectId referenceId = referenceOf(id, false);
  PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForWrite);
  if (referenceId.isNull() || reference.openStatus() != eOk) return false;
  YlRcBarReference* bar = reference.object();
  if (const OdDbObjectId baseId = yardBaseOf(work.definitionId); !baseId.isNull())
    moveBarToYard(bar, work.definitionId, baseId);
  else if (bar->getBarDefinitionId() != work.definitionId)
    bar->setBarDefinitionId(work.definitionId, false);
  bar->setCoordSystem(work.xAxis, work.yAxis, work.zAxis, false);
  if (YlRcBarRowReference* row = YlRcBarRowReference::cast(bar).get()) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(work.definitionId, OdDb::kForRead);
    if (definition.openStatus() == eOk) {
      OdGePoint3d centre;
      row->getCenterPoint(definition.object(), centre, -1);
      row->transformBy(OdGeMatrix3d::translation(work.rowCentre - centre));
    }
  } else {
    bar->setInsPoint(work.insertPoint);
  }
  bar->barCutChange(nullptr, false);
  return true;
}

bool MoveReferencesToDefinition(const OdDbObjectId& id, const BarEditWork& work, int32_t mark,
                                const OdDbObjectId* given, OdDbObjectId* movedTo) {
  const OdDbObjectId editedId = referenceOf(id, true);
  OdDbObjectId target;
  OdGePoint3d point;
  OdGeVector3d x, y, z;
  {
    PvReoDbObjectPointer<YlRcBarReference> edited(editedId, OdDb::kForRead);
    if (editedId.isNull() || edited.openStatus() != eOk) return false;
    target = given ? *given : edited.object()->getBarDefinitionId();
    point = edited.object()->getInsPoint(0);
    edited.object()->getCoordSystem(x, y, z, -1);
  }
  if (movedTo) *movedTo = target;
  if (!given && target == work.definitionId) return true;
  const OdGeMatrix3d oldPlacement = placementOf(work.insertPoint, work.xAxis, work.yAxis, work.zAxis);
  const OdGeMatrix3d newPlacement = placementOf(point, x, y, z);
  const OdGeMatrix3d change = InverseOrSelf(oldPlacement) * newPlacement;

  // One walk of model space: the bars to move are taken, the references and schemes counted for the meter.
  OdArray<OdDbObjectId> followers;
  int32_t counted = 0;
  if (OdDbBlockTableRecordPtr space = modelSpace(); !space.isNull()) {
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object;
      if (it->objectId().openObject(object, OdDb::kForRead) != eOk) continue;
      if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
        ++counted;
        if (reference->getBarDefinitionId() == work.definitionId && it->objectId() != editedId)
          followers.append(it->objectId());
      } else if (!YlRcBarSummary::cast(object).isNull()) {
        ++counted;
      }
    }
  }
  // Onto a yard, the followers are counted there as they come.
  const OdDbObjectId targetBase = yardBaseOf(target);
  {
    BindingProgress meter(counted > 0 ? counted : 1, 2.0);
    int32_t done = 0;
    for (const OdDbObjectId& followerId : followers) {
      meter.step(++done);
      PvReoDbObjectPointer<YlRcBarReference> follower(followerId, OdDb::kForWrite);
      if (follower.openStatus() != eOk) continue;
      YlRcBarReference* bar = follower.object();
      const OdGePoint3d before = originOf(bar);
      if (!targetBase.isNull())
        moveBarToYard(bar, target, targetBase);
      else
        bar->setBarDefinitionId(target, false);
      bar->transformBy(OdGeMatrix3d::translation(before - originOf(bar)));
      OdGeVector3d fx, fy, fz;
      bar->getCoordSystem(fx, fy, fz, -1);
      // The same change of placement as the edited bar's, in the bar's own frame.
      const OdGeMatrix3d moved = placementOf(bar->getInsPoint(0), fx, fy, fz) * change;
      OdGePoint3d origin;
      OdGeVector3d mx, my, mz;
      moved.getCoordSystem(origin, mx, my, mz);
      bar->setCoordSystem(mx, my, mz, false);
      bar->setInsPoint(origin);
      bar->transformBy(OdGeMatrix3d::translation(origin - bar->getInsPoint(0)));
      bar->barCutChange(nullptr, false);
    }
  }
  if (target != work.definitionId) {
    PvReoDbObjectPointer<YlRcBarDefinition> recorded(work.definitionId, OdDb::kForWrite);
    if (recorded.openStatus() == eOk)
      recorded.object()->removeBar(false);
    else if (recorded.openStatus() != 88 && recorded.openStatus() != 89)
      return false;
  }
  // A yard keeps its own number: the mark is its base's.
  if (!targetBase.isNull()) return true;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(target, OdDb::kForWrite);
  if (definition.openStatus() != eOk) return false;
  definition.object()->setNrItem(win::format(u"%d", mark).c_str(), false);
  return true;
}

bool CollectMarkReferences(OdArray<OdDbObjectId>& references, int32_t mark) {
  OdDbObjectId definitionId;
  if (GetBarDefinitionIdByNumber(mark, definitionId) != 0 || definitionId.isNull()) return false;
  return CollectDefinitionReferences(references, definitionId);
}

bool UpdateEndCovers(int32_t mark) {
  OdArray<OdDbObjectId> references;
  if (!CollectMarkReferences(references, mark)) return false;
  OdDbObjectId definitionId;
  GetBarDefinitionIdByNumber(mark, definitionId);
  OdArray<double> covers;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return false;
    YlRcBarVertexArray vertices;
    definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < vertices.length(); ++i) covers.append(vertices[i]->cover);
  }
  const EditModuleState& state = EditState();
  const int32_t n = static_cast<int32_t>(covers.size());
  for (const OdDbObjectId& id : references) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
    if (reference.openStatus() != eOk) continue;
    YlRcBarReference* bar = reference.object();
    for (int32_t k = 0; k < state.addedAtStart && k < n; ++k)
      bar->insertAtCovering(static_cast<uint32_t>(k + 1), ToDrawingUnits(covers[k]));
    const int32_t length = bar->lengthCovering();
    for (int32_t k = 0; k < state.addedAtEnd; ++k) {
      const int32_t from = n - state.addedAtEnd + k;
      if (from < 0 || from >= n || length + k - 1 < 0) continue;
      bar->insertAtCovering(static_cast<uint32_t>(length + k - 1), ToDrawingUnits(covers[from]));
    }
  }
  return true;
}
