#include "RowPreviewCallbacks.h"

#include "BarBridges.h"

// No trimming command runs yet: both load the current element alone.
extern "C" {

int32_t GetGlFormwork2() {
  OdDbObjectIdArray objects, extra;
  return LoadGlFormworkObjects(OdDbObjectId(), objects, true, nullptr, extra, true, 1, false, false) ? 1 : 0;
}

int32_t GetGlFormwork3(void (*nameCallback)(const char16_t* name, bool flag),
                       void (*)(const OdGePoint3d&, const OdGePoint3d&, int32_t, int32_t), uint8_t) {
  OdDbObjectIdArray objects, extra;
  LoadGlFormworkObjects(OdDbObjectId(), objects, false, nameCallback, extra, false, 1, true, false);
  return 1;
}

}  // extern "C"
