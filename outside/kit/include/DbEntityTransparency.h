// An entity's transparency, kept as the layers keep theirs: xdata of the application "AcCmTransparency"
// holding the 32-bit value (group 1071). DXF carries it as the entity's group 440. An entity without it
// is by layer. Kept beside the entity rather than in its fields, so the drawing file's entity part and
// every stored drawing stay as they are.
#pragma once

#include "DbEntity.h"
#include "DbLayerTransparency.h"

inline OdCmTransparency oddbEntityTransparency(const OdDbEntity& entity) {
  for (OdResBufPtr rb = entity.xData(oddbLayerTransparencyApp()); !rb.isNull(); rb = rb->next())
    if (rb->restype() == 1071) return oddbTransparencyOf(OdUInt32(rb->getInt32()));
  return OdCmTransparency();
}

// The entity must be open for write; in a database the application is registered when it is not. By
// layer takes the xdata away.
inline void oddbSetEntityTransparency(OdDbEntity& entity, const OdCmTransparency& t) {
  if (t.isByLayer()) {
    if (!entity.xData(oddbLayerTransparencyApp()).isNull())
      entity.setXData(OdResBuf::newRb(1001, OdString(oddbLayerTransparencyApp())).get());
    return;
  }
  if (OdDbDatabase* db = entity.database()) db->newRegApp(oddbLayerTransparencyApp());
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(oddbLayerTransparencyApp()));
  head->setNext(OdResBuf::newRb(1071, OdInt32(oddbTransparencyValue(t))));
  entity.setXData(head.get());
}
