// Copying a row dimension: whether it is copied at all, and the descriptions and schemes it takes along.
#include "BarGeometry.h"
#include "DbSymbolTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DimensionSupport.h"
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"

namespace {

bool anyIn(const OdDbObjectIdArray& ids, const PickfirstOrPreviousSelection& selected) {
  for (const OdDbObjectId& id : ids)
    if (selected.contains(id)) return true;
  return false;
}

// Whether a cut it measures is selected, or the view holding the cut: the view's copy takes its cuts along.
bool measuresSelected(const OdDbObjectIdArray& barIds, const PickfirstOrPreviousSelection& selected) {
  if (anyIn(barIds, selected)) return true;
  for (const OdDbObjectId& id : barIds) {
    OdDbObjectPtr object;
    if (id.isNull() || openForRead(id, object) != eOk) continue;
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    if (!cut) continue;
    const OdDbObjectId view = cut->getCutViewId();
    if (!view.isNull() && selected.contains(view)) return true;
  }
  return false;
}

// Each object not in the selection cloned under `owner`; those that do not open are passed over.
void cloneUnselected(const OdDbObjectIdArray& ids, const PickfirstOrPreviousSelection& selected, OdDbIdMapping& idMap,
                     OdDbObject* owner) {
  for (const OdDbObjectId& id : ids) {
    if (id.isNull() || selected.contains(id)) continue;
    OdDbObjectPtr object;
    if (openForRead(id, object) != eOk) continue;
    object->deepClone(idMap, owner, true);
  }
}

}  // namespace

OdDbObjectPtr YlShBarRowDimension::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  assertReadEnabled();
  const std::u16string command = runningCommand();
  // The complete copy takes the element whole, whatever a selection holds: a set an earlier command left
  // (a MOVE of the description) would hold the dimension or its descriptions back as the command's own to
  // copy, and the copy would name the source's.
  const bool wholeElement = command == u"YLRCCOPYALL";
  PickfirstOrPreviousSelection selected = selectionNow(command);
  if (wholeElement) selected.clear();
  const OdDbObjectId id = objectId();
  // Selected without anything it measures or hangs: the copy would dimension nothing new.
  if (!id.isNull() && selected.contains(id) && !anyIn(schemeIds, selected) && !measuresSelected(barIds, selected))
    return OdDbObjectPtr();
  OdDbIdPair earlier(id);
  if (idMap.compute(earlier) && earlier.value().isValid()) return OdDbObjectPtr();
  if (!owner || !owner->database()) return OdDbObjectPtr();
  OdDbObjectPtr clone = OdDbObject::cast(isA()->create());
  if (clone.isNull()) return clone;

  if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner).get()) {
    if (!block->isWriteEnabled()) block->upgradeOpen();
    block->appendOdDbEntity(OdDbEntity::cast(clone).get());
  } else if (OdDbBlockTable::cast(owner).get()) {
    owner->database()->addOdDbObject(clone);
  } else {
    owner->database()->addOdDbObject(clone, owner->objectId());
    clone->setOwnerId(owner->objectId());
  }

  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
  dwgOut(filer);
  filer->rewind();
  clone->dwgIn(filer);
  clone->setOdDbObjectIdsInFlux();
  // A copy its cut takes along is the command's to move as the cut's is: a mirrored copy's extension lines
  // and dragged texts are mirrored with it.
  idMap.assign(OdDbIdPair(id, clone->objectId(), true, isPrimary, true));

  OdDbObjectId ownedId;
  while (filer->getNextOwnedObject(ownedId)) {
    if (ownedId.isNull()) continue;
    OdDbObjectPtr owned;
    if (openForRead(ownedId, owned) != eOk) continue;
    owned->deepClone(idMap, clone, true);
  }
  cloneUnselected(descIds, selected, idMap, owner);
  if (!wholeElement) cloneUnselected(schemeIds, selected, idMap, owner);
  return clone;
}

void YlShBarRowDimension::xlateCopyAll(OdDbIdMapping& idMap) {
  assertWriteEnabled();
  for (OdDbObjectIdArray* ids : {&barIds, &descIds, &schemeIds})
    for (OdDbObjectId& id : *ids) {
      OdDbIdPair pair(id);
      if (idMap.compute(pair) && pair.isCloned()) id = pair.value();
    }
}
