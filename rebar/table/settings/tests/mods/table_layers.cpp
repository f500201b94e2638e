// The layer manager of the table controls tests: the bar tables' layer group (key word 13) is coloured 5,
// every other key word 0; no layer lists.
#include <cstdint>

#include "TZConcreteLayer.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int32_t ParamsGroup(uint16_t, int32_t) { return 0; }
EXPORT uint8_t GetKeyWordLayers(TzLayerExport::LayerNameCallback, uint16_t) { return 0; }
EXPORT uint8_t GetParamsGroup(uint16_t keyWord, char16_t* groupName, int32_t* colour, char16_t* linetype)
{
    if (colour) *colour = keyWord == 13 ? 5 : 0;
    if (groupName) groupName[0] = 0;
    if (linetype) linetype[0] = 0;
    return 1;
}
