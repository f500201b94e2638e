#include "YlRcCutViewEditorReactor.h"

#include <vector>

#include "BarCutEditing.h"
#include "DbIdMapping.h"
#include "YlRcBarCut.h"

void YlRcCutViewEditorReactor::commandWillStart(const char16_t*) { BarCutEditing::ForgetStretchedBars(); }

void YlRcCutViewEditorReactor::beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult*) {
  if (!idMap.origDb() || !idMap.destDb()) return;
  // The copies first: completing one copies more objects into the mapping.
  std::vector<OdDbObjectId> copies;
  for (const OdDbIdPair& pair : idMap.pairs()) {
    OdDbObjectPtr source;
    if (pair.key().openObject(source, OdDb::kForRead) != eOk) continue;
    if (YlRcBarCut::cast(source).get() && !pair.value().isNull()) copies.push_back(pair.value());
  }
  for (const OdDbObjectId& id : copies) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    YlRcBarCut* copy = YlRcBarCut::cast(object).get();
    if (!copy) continue;
    OdDbObjectId ownerId = copy->ownerId();
    OdDbIdPair ownerPair(ownerId);
    if (idMap.compute(ownerPair) && !ownerPair.value().isNull()) ownerId = ownerPair.value();
    OdDbObjectPtr owner;
    if (ownerId.openObject(owner, OdDb::kForWrite) != eOk) continue;
    copy->upgradeOpen();
    copy->otherDeepClone(owner.get(), idMap, true);
  }
}
