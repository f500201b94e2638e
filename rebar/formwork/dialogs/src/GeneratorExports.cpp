// The generators of PvReoFormwork.dll; their dialogs come later: until then each answers -1.
#include "FormworkExports.h"

namespace {
constexpr int32_t kNotYet = -1;
}  // namespace

FORMWORK_DLL_API int32_t NGb(FormworkElementData*) { return kNotYet; }
FORMWORK_DLL_API int32_t Gb(FormworkElementData*) { return kNotYet; }
FORMWORK_DLL_API int32_t NGWall(FormworkElementData*, void*, int32_t, int32_t) { return kNotYet; }
FORMWORK_DLL_API int32_t NGColumn(void*) { return kNotYet; }
