// An entity's transparency, kept as the layers keep theirs: xdata of the application "AcCmTransparency"
// holding the 32-bit value (group 1071). DXF carries it as the entity's group 440. An entity without it
// is by layer. Kept beside the entity rather than in its fields, so the drawing file's entity part and
// every stored drawing stay as they are.
#pragma once

#include "DbEntity.h"
#include "DbLayerTransparency.h"

inline OdCmTransparency oddbEntityTransparency(const OdDbEntity& entity) {
  return oddbTransparencyOf(oddbStoredTransparencyValue(entity, OdUInt32(OdCmTransparency::kByLayer) << 24));
}

// The entity must be open for write. By layer takes the xdata away.
inline void oddbSetEntityTransparency(OdDbEntity& entity, const OdCmTransparency& t) {
  if (!t.isByLayer()) return oddbStoreTransparency(entity, t);
  if (!entity.xData(oddbLayerTransparencyApp()).isNull())
    entity.setXData(OdResBuf::newRb(1001, OdString(oddbLayerTransparencyApp())).get());
}
