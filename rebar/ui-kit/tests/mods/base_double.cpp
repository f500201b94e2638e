// Stands in for the base plug-in's exports that the UI kit and PvReoCommon.dll call: the concrete
// settings, unit conversion with a length unit factor, number formatting, input and message boxes.
#include <cstdint>
#include <string>

#include "TZDataConcrete.h"
#include "win/msgbox.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
TZDataConcrete g_concrete;
double g_units = 1000.0;  // drawing units per stored unit: millimetres
double g_entered = 0;
int32_t g_colourAnswer = -1;  // the colour dialog's choice; -1 cancels it
std::u16string g_log;
}  // namespace

EXPORT TZDataConcrete* BaseKit_Concrete() { return &g_concrete; }
EXPORT void BaseKit_SetUnits(double units) { g_units = units; }
EXPORT void BaseKit_SetEntered(double value) { g_entered = value; }
EXPORT void BaseKit_SetColour(int32_t answer) { g_colourAnswer = answer; }
EXPORT const char16_t* BaseKit_Log() { return g_log.c_str(); }
EXPORT void BaseKit_ClearLog() { g_log.clear(); }

EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
EXPORT int32_t ColorDlg(int32_t* colour, int32_t flag)
{
    g_log += u"ColorDlg " + win::intToText(*colour) + u" " + win::intToText(flag) + u";";
    if (g_colourAnswer < 0) return 0;
    *colour = g_colourAnswer;
    return 1;
}
// A colour of its own for every index: red the index, green the substitute for 0 and 256.
EXPORT int32_t GetRGBColor(int32_t index, int32_t byBlockLayer)
{
    const int32_t shown = index == 0 || index == 256 ? byBlockLayer : index;
    return (shown & 0xFF) | ((byBlockLayer & 0xFF) << 8);
}
EXPORT void getConcreteSettings(TZDataConcrete* record) { record->copyFrom(g_concrete); }
EXPORT int32_t getConcreteStandard() { return g_concrete.Standard; }
EXPORT void RozmerProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= g_units;
}
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t, int32_t unitType)
{
    if (unitType == 0) *value *= g_units;
    if (buffer) win::formatToBuffer(buffer, 32, u"%.2f", *value);  // two decimals: the drawing precision
}
// The value shown without being changed.
EXPORT void RozmerProNacteniC(double* value, char16_t* buffer, int32_t, int32_t unitType)
{
    const double shown = unitType == 0 ? *value * g_units : *value;
    if (buffer) win::formatToBuffer(buffer, 32, u"%.2f", shown);
}
EXPORT void FormatujDouble(char16_t* buffer, double value, int32_t precision)
{
    win::formatToBuffer(buffer, 400, u"%.2f", value);
    g_log += u"FormatujDouble " + win::intToText(precision) + u";";
}
EXPORT int32_t TZinitGet(int32_t flags, const char16_t* keywords)
{
    g_log += u"TZinitGet " + win::intToText(flags) + (keywords ? u" keywords" : u"") + u";";
    return 5100;
}
EXPORT int32_t TZgetDistScale(double* out, double* scale, const char16_t* prompt, const void* base, double def)
{
    g_log += u"TZgetDistScale " + std::u16string(prompt ? prompt : u"(null)") + u" " + win::format(u"%g", def) +
             (base ? u" base" : u"") + u";";
    *out = g_entered / *scale;
    return 5100;
}
