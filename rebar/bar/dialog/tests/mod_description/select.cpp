// The description plug-in's crossing selection: answers 40 plus the mode and writes what it was given.
// LACK_SELECT leaves the export out.
#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"

class OdDbEntity;
class OdRxClass;

#ifndef LACK_SELECT
extern "C" __attribute__((visibility("default"))) int32_t SelectByCrossing(
    const char16_t* prompt, OdDbObjectIdArray* ids, OdGePoint3d* point, bool (*)(OdDbEntity*, void*), void* data,
    int32_t mode, OdRxClass*, int32_t passThrough, int32_t, OdArray<OdRxClass*>*, const char16_t*, char16_t*,
    OdArray<int32_t>* markers, int32_t, int32_t* value, int32_t furtherMode) {
  if (point) point->set(prompt ? prompt[0] : 0, passThrough, furtherMode);
  if (markers) markers->append(static_cast<int32_t>(ids ? ids->size() : 0));
  if (value) *value = data ? *static_cast<int32_t*>(data) : -1;
  return 40 + mode;
}
#endif
