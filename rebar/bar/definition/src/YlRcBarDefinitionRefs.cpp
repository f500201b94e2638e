// The placed bars of a mark, found through the formwork cuts the mark is used in and the index of those no
// cut lists.
#include <unordered_set>

#include "BarGeometry.h"
#include "BarsInNoCut.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"

void YlRcBarDefinition::getRefIdArray(OdArray<OdDbObjectId>& ids) {
  if (!formworkCutIds) return;
  for (const OdDbObjectId& cutId : OdArray<OdDbObjectId>(*formworkCutIds)) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    // The drawing's index gives the listed references that may be this mark's, in the list's order: a
    // mark of a large cut is not a walk of the cut.
    OdArray<OdDbObjectId> listed;
    if (!ListedMaybeOf(cut.object(), objectId(), listed)) cut.object()->getReferenceIdArray(listed);
    for (const OdDbObjectId& id : listed) {
      PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
      if (reference.openStatus() == eOk && reference.object()->getBarDefinitionId() == objectId()) ids.append(id);
    }
  }
}

bool YlRcBarDefinition::isAllRefInCurSSet(OdDbObjectId id) {
  // A bar in no cut, unlisted or in an erased cut takes an in-place change as much as a listed one.
  OdArray<OdDbObjectId> mine;
  MarkBars(this, mine);
  // The edited bar takes part in its own edit, whatever the selection an earlier command left holds.
  OdArray<OdDbObjectId>::size_type self = 0;
  if (mine.find(id, self)) mine.removeAt(self);
  if (mine.isEmpty()) return true;
  OdDbObjectIdArray selected;
  GetPickfirstOrPreviousIds(selected);
  for (const OdDbObjectId& pick : selected) {
    OdDbObjectPtr object;
    OdResult status = pick.openObject(object, OdDb::kForRead);
    if (status == eWasErased) continue;
    if (status != eOk || object.isNull()) {
      if (pick.openObject(object, OdDb::kForNotify) != eOk || object.isNull()) continue;
    }
    const YlRcBarCut* barCut = YlRcBarCut::cast(object).get();
    const OdDbObjectId standsFor = barCut ? barCut->getRefId() : pick;
    OdArray<OdDbObjectId>::size_type at = 0;
    if (mine.find(standsFor, at)) mine.removeAt(at);
    if (mine.isEmpty()) return true;
  }
  return mine.isEmpty();
}

void BarsListedByErasedCuts(YlRcBarDefinition* definition, OdArray<OdDbObjectId>& bars, bool erasedToo) {
  const OdDbObjectId self = definition->objectId();
  OdArray<OdDbObjectId> cuts;
  definition->getFormworkCut(&cuts);
  for (const OdDbObjectId& cutId : cuts) {
    if (!cutId.isErased()) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead, true);
    if (cut.openStatus() != eOk) continue;
    for (uint32_t i = 0; i < cut.object()->lengthReference(); ++i) {
      const OdDbObjectId barId = (*cut.object())(i);
      PvReoDbObjectPointer<YlRcBarReference> bar(barId, OdDb::kForRead, erasedToo);
      if (bar.openStatus() == eOk && bar.object()->getBarDefinitionId() == self) bars.append(barId);
    }
  }
}

void MarkBars(YlRcBarDefinition* definition, OdArray<OdDbObjectId>& bars) {
  if (!definition) return;
  OdArray<OdDbObjectId> found;
  definition->getRefIdArray(found);
  BarsNoListHolds(definition, found);
  BarsListedByErasedCuts(definition, found, true);
  std::unordered_set<OdDbStub*> taken;
  for (const OdDbObjectId& barId : bars) taken.insert(barId.stub());
  for (const OdDbObjectId& barId : found)
    if (!barId.isNull() && taken.insert(barId.stub()).second) bars.append(barId);
}
