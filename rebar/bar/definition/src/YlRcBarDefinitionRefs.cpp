// The placed bars of a mark, found through the formwork cuts the mark is used in.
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
  OdDbObjectIdArray selected;
  GetPickfirstOrPreviousIds(selected);
  if (selected.isEmpty()) selected.append(id);
  OdArray<OdDbObjectId> listed;
  if (formworkCutIds) {
    for (const OdDbObjectId& cutId : OdArray<OdDbObjectId>(*formworkCutIds)) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != eOk) continue;
      for (uint32_t j = 0; j < cut.object()->lengthReference(); ++j) {
        const OdDbObjectId refId = (*cut.object())(j);
        if (!refId.isNull() && !listed.contains(refId)) listed.append(refId);
      }
    }
  }
  OdArray<OdDbObjectId> mine;
  for (const OdDbObjectId& refId : listed) {
    PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
    if (reference.openStatus() == eOk && reference.object()->getBarDefinitionId() == objectId()) mine.append(refId);
  }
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
