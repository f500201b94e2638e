// A layer's transparency, kept as the drawing files keep it: xdata of the application "AcCmTransparency"
// holding one 32-bit value (group 1071), the method in the high byte (2 by alpha) and the alpha in the
// low byte. A layer without it is opaque.
#pragma once

#include "CmTransparency.h"
#include "DbDatabase.h"
#include "DbResBuf.h"
#include "DbSymbolTable.h"

inline const char16_t* oddbLayerTransparencyApp() { return u"AcCmTransparency"; }

// The stored value (and that of DXF group 440): the method in the high byte, the alpha in the low.
inline OdUInt32 oddbTransparencyValue(const OdCmTransparency& t) { return (OdUInt32(t.method()) << 24) | t.alpha(); }

// A value's transparency; a method the kit does not know reads as by layer.
inline OdCmTransparency oddbTransparencyOf(OdUInt32 value) {
  OdCmTransparency t;
  switch (value >> 24) {
    case OdCmTransparency::kByAlpha: t.setAlpha(OdUInt8(value & 0xFF)); break;
    case OdCmTransparency::kByBlock: t.setMethod(OdCmTransparency::kByBlock); break;
    default: break;
  }
  return t;
}

// The value an object (a layer, an entity) keeps, or fallback when it keeps none.
inline OdUInt32 oddbStoredTransparencyValue(const OdDbObject& object, OdUInt32 fallback) {
  for (OdResBufPtr rb = object.xData(oddbLayerTransparencyApp()); !rb.isNull(); rb = rb->next())
    if (rb->restype() == 1071) return OdUInt32(rb->getInt32());
  return fallback;
}

// Keeps the transparency on an object open for write; in a database the application is registered
// when it is not.
inline void oddbStoreTransparency(OdDbObject& object, const OdCmTransparency& t) {
  if (OdDbDatabase* db = object.database()) db->newRegApp(oddbLayerTransparencyApp());
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(oddbLayerTransparencyApp()));
  head->setNext(OdResBuf::newRb(1071, OdInt32(oddbTransparencyValue(t))));
  object.setXData(head.get());
}

// The stored value; that of an opaque layer (by alpha 255) when there is none.
inline OdUInt32 oddbLayerTransparencyValue(const OdDbLayerTableRecord& layer) {
  return oddbStoredTransparencyValue(layer, (OdUInt32(OdCmTransparency::kByAlpha) << 24) | 255u);
}

inline OdCmTransparency oddbLayerTransparency(const OdDbLayerTableRecord& layer) {
  return oddbTransparencyOf(oddbLayerTransparencyValue(layer));
}

// The layer must be in a database and open for write.
inline void oddbSetLayerTransparency(OdDbLayerTableRecord& layer, const OdCmTransparency& t) {
  oddbStoreTransparency(layer, t);
}
