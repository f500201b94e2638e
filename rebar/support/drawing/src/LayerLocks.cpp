#include "LayerLocks.h"

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "OdError.h"

OdDbLayerTableRecordPtr NewLayerRecord(OdDbDatabase* database, const OdString& name) {
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  if (database) layer->setLinetypeObjectId(database->getLinetypeContinuousId());
  return layer;
}

namespace {
OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

// The working database's layer table open for read; null without one.
OdDbLayerTablePtr openLayerTable() {
    OdDbDatabase* db = workingDatabase();
    if (!db || db->getLayerTableId().isNull()) return OdDbLayerTablePtr();
    OdDbObjectPtr table;
    if (db->getLayerTableId().openObject(table, OdDb::kForRead) != eOk) return OdDbLayerTablePtr();
    return OdDbLayerTable::cast(table);
}
}  // namespace

OdResult LockLayer(const OdDbObjectId& layerId) {
    OdDbObjectPtr object;
    OdResult result = layerId.openObject(object, OdDb::kForWrite);
    if (result != eOk) return result;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object);
    if (layer.isNull()) return eNotThatKindOfClass;
    layer->setIsLocked(true);
    return eOk;
}

bool UnlockLayer(const OdDbObjectId& layerId) {
    OdDbObjectPtr object;
    if (layerId.openObject(object, OdDb::kForWrite) != eOk) return false;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object);
    if (layer.isNull() || !layer->isLocked()) return false;
    layer->setIsLocked(false);
    return true;
}

OdResult UnlockEntityLayer(const OdDbObjectId& entityId, OdDbObjectId& layerId) {
    layerId.setNull();
    OdDbObjectPtr object;
    OdResult result = entityId.openObject(object, OdDb::kForRead);
    if (result != eOk) return result;
    OdDbEntityPtr entity = OdDbEntity::cast(object);
    if (entity.isNull()) return eNotThatKindOfClass;
    OdDbObjectId entityLayer = entity->layerId();
    entity.release();
    object.release();

    OdDbObjectPtr layerObject;
    result = entityLayer.openObject(layerObject, OdDb::kForWrite);
    if (result != eOk) return result;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerObject);
    if (layer.isNull()) return eNotThatKindOfClass;
    if (layer->isLocked()) {
        layer->setIsLocked(false);
        layerId = entityLayer;
    }
    return eOk;
}

void LockLayers(const OdDbObjectIdArray& layerIds) {
    if (layerIds.isEmpty()) return;
    OdDbLayerTablePtr table = openLayerTable();
    if (table.isNull()) return;
    OdDbSymbolTableIteratorPtr it = table->newIterator();
    for (const OdDbObjectId& id : layerIds) {
        if (!it->seek(id)) continue;  // not a record of this table
        OdDbLayerTableRecordPtr layer;
        try {
            layer = OdDbLayerTableRecord::cast(it->getRecord(OdDb::kForWrite));
        } catch (const OdError&) {
            continue;  // cannot be opened for write: left as it is
        }
        if (!layer.isNull() && layer->isWriteEnabled()) layer->setIsLocked(true);
    }
}

void UnlockLayers(const OdDbObjectId& layerId, OdDbObjectIdArray* unlocked) {
    if (layerId.isNull()) {
        OdDbLayerTablePtr table = openLayerTable();
        if (table.isNull()) return;
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbObjectId id = it->getRecordId();
            if (id.isValid()) UnlockLayers(id, unlocked);
        }
        return;
    }
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.safeOpenObject(OdDb::kForWrite));
    if (layer.isNull() || !layer->isWriteEnabled() || !layer->isLocked()) return;
    layer->setIsLocked(false);
    if (unlocked) unlocked->append(layerId);
}
