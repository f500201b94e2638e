#include "LayerColours.h"

#include "CallFunctions.h"
#include "TZConcreteLayer.h"

COLORREF KeyWordColour(uint16_t keyWord)
{
    constexpr int32_t kStandIn = 7;
    int32_t index = kStandIn;
    TZConcreteLayer layers;
    if (layers.module && layers.GetParamsGroup) {
        char16_t name[260] = {}, linetype[260] = {};
        int32_t answered = kStandIn;
        if (layers.GetParamsGroup(keyWord, name, &answered, linetype)) index = answered;
    }
    return static_cast<COLORREF>(CallGetRGBColor(index, kStandIn));
}

COLORREF DrawingBackground()
{
    int32_t colour = 0xFFFFFF;
    CallGetAcadBackColorsRGB_Arx(&colour, nullptr);
    return static_cast<COLORREF>(colour);
}
