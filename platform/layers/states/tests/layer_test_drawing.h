// A layer added to a drawing for the layer tools' tests: its colour and the continuous linetype.
#pragma once

#include "DbDatabase.h"
#include "DbSymbolTable.h"

inline OdDbObjectId addTestLayer(OdDbDatabase* db, const char16_t* name, OdInt16 color = 7) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setColorIndex(color);
  layer->setLinetypeObjectId(db->getLinetypeContinuousId());
  return table->add(layer);
}
