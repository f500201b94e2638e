// A viewer bridge that records what ReadObjects was handed.
#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_calls = 0;
int32_t g_viewerType = -1;
OdArray<int32_t> g_kinds;
OdArray<bool> g_named;
OdGeVector3d g_z;
}  // namespace

EXPORT void ReadObjects(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* names,
                        const OdArray<int32_t>* kinds, const OdArray<int32_t>*, const OdGeVector3d*,
                        const OdGeVector3d*, const OdGeVector3d* z, int32_t viewerType) {
  ++g_calls;
  g_viewerType = viewerType;
  g_kinds = kinds ? *kinds : OdArray<int32_t>();
  g_named.clear();
  if (names)
    for (const char16_t* n : *names) g_named.append(n != nullptr);
  g_z = *z;
  (void)ids;
}

EXPORT int32_t ReadObjects_Calls() { return g_calls; }
EXPORT int32_t ReadObjects_ViewerType() { return g_viewerType; }
// The kinds of the last call, and whether each object came with a name.
EXPORT const OdArray<int32_t>* ReadObjects_Kinds() { return &g_kinds; }
EXPORT const OdArray<bool>* ReadObjects_Named() { return &g_named; }
EXPORT const OdGeVector3d* ReadObjects_Z() { return &g_z; }
