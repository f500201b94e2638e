// The layer manager's lock check over the drawing's layer table; the other exports come from the binding
// tests' stand-in.
#include <cstdint>

#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "OdError.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_calls = 0;
}

EXPORT int32_t LayerDouble_CheckLockCalls() { return g_calls; }

EXPORT int32_t CheckLockLayer(OdDbDatabase* database, OdDbObjectId* layerId, int16_t unlock, int32_t* wasLocked) {
  ++g_calls;
  if (unlock == 0 && *wasLocked == 0) return 0;
  try {
    OdDbLayerTablePtr table = database->getLayerTableId().openObject(OdDb::kForWrite);
    if (table.isNull()) return 5;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId->openObject(OdDb::kForWrite));
    if (layer.isNull()) return 5;
    if (unlock != 0) {
      *wasLocked = layer->isLocked() ? 1 : 0;
      if (layer->isLocked()) layer->setIsLocked(false);
    } else {
      layer->setIsLocked(true);
    }
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}
