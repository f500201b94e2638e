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
    // By block and by layer stand for 7 here; 7 shows on the picture's background as the drawing shows it.
    if (index == kStandIn || index == 0 || index == 256) return ColourSevenOn(DrawingBackground());
    return static_cast<COLORREF>(CallGetRGBColor(index, kStandIn));
}

COLORREF DrawingBackground()
{
    int32_t colour = 0xFFFFFF;
    CallGetAcadBackColorsRGB_Arx(&colour, nullptr);
    return static_cast<COLORREF>(colour);
}
