// The bar table plug-in's definition-id switch: notes the ids it is told.
#include <cstdint>

#include "DbObjectId.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
OdDbObjectId g_old, g_new;
}

EXPORT bool changeIdFreeLenTbl(OdDbObjectId* oldId, OdDbObjectId* newId) {
  if (oldId->isNull() || newId->isNull()) return false;
  g_old = *oldId;
  g_new = *newId;
  return true;
}

EXPORT void BarTableDouble_Last(OdDbObjectId* oldId, OdDbObjectId* newId) {
  *oldId = g_old;
  *newId = g_new;
}
