/*
 * Wraps single values in result buffers: strings and object ids are handed over at creation,
 * integers and booleans through a typed setter afterwards.
 */
#include "ResBufUtils.h"

OdResBufPtr NewStringResBuf(const OdString& value) { return OdResBuf::newRb(OdResBufType::kRtString, value); }

OdResBufPtr NewInt64ResBuf(OdInt64 value) {
  OdResBufPtr rb = OdResBuf::newRb(160);
  rb->setInt64(value);
  return rb;
}

OdResBufPtr NewObjectIdResBuf(const OdDbObjectId& value) { return OdResBuf::newRb(OdResBufType::kRtEntName, value); }

OdResBufPtr NewBoolResBuf(bool value) {
  OdResBufPtr rb = OdResBuf::newRb(290);
  rb->setBool(value);
  return rb;
}
