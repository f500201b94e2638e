// PvReoBase.orx for the placing dialog tests: lengths in millimetres (two decimals, angles one) unless the
// test asks for other units, the
// concrete settings (CSN) with a concrete class the test sets, message boxes, and the drawing's distance
// and angle input answered as the test sets it: each pick takes the next answer (cancelled when none is
// left) and is logged with its prompt.
#include <cstdint>
#include <deque>
#include <string>

#include "TZDataConcrete.h"
#include "win/msgbox.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
TZDataConcrete g_concrete;
std::u16string g_concreteClass = u"C25/30";
std::deque<double> g_answers;
std::u16string g_log;
int32_t g_flags = 0;
double g_units = 1000.0;                 // drawing units per storage unit (metre)
std::u16string g_lengthFormat = u"%.2f";  // how a length is shown

// The next answer of a pick: 5100 (normal) with it, or -5002 (cancelled) with none left.
int32_t answer(double* out, const char16_t* prompt)
{
    g_log += std::u16string(prompt ? prompt : u"") + u" [" + win::intToText(g_flags) + u"];";
    if (g_answers.empty()) return -5002;
    *out = g_answers.front();
    g_answers.pop_front();
    return 5100;
}
}  // namespace

EXPORT void PlacingBase_Set(const char16_t* concreteClass, const double* answers, int32_t count)
{
    g_concreteClass = concreteClass ? concreteClass : u"";
    g_answers.assign(answers, answers + count);
    g_log.clear();
}
// The drawing's units: how many make a metre and how a length is shown.
EXPORT void PlacingBase_SetUnits(double unitsPerMetre, const char16_t* lengthFormat)
{
    g_units = unitsPerMetre;
    g_lengthFormat = lengthFormat;
}
EXPORT const char16_t* PlacingBase_Log() { return g_log.c_str(); }

EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
EXPORT void getConcreteSettings(TZDataConcrete* record) { record->copyFrom(g_concrete); }
EXPORT TZDataConcrete* getDataConcrete()
{
    g_concrete.setConcreteClass(g_concreteClass.c_str());
    return &g_concrete;
}
EXPORT void RozmerProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= g_units;
}
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t, int32_t unitType)
{
    if (unitType == 0) *value *= g_units;
    if (unitType == 3) *value *= 1000.0;
    if (buffer) win::formatToBuffer(buffer, 400, g_lengthFormat.c_str(), *value);
}
EXPORT void RozmerProNacteniC(double* value, char16_t* buffer, int32_t precision, int32_t unitType)
{
    RozmerProNacteni(value, buffer, precision, unitType);
}
EXPORT void FormatujString(char16_t*, const char16_t*) {}
EXPORT void FormatujDouble(char16_t* buffer, double value, int32_t kind)
{
    win::formatToBuffer(buffer, 400, kind == 3 ? u"%.1f" : u"%.2f", value + 1e-11);
}
EXPORT int32_t TZinitGet(int32_t flags, const char16_t*)
{
    g_flags = flags;
    return 5100;
}
EXPORT int32_t TZgetDistScale(double* out, double* scale, const char16_t* prompt, const double*, double)
{
    double value = 0;
    const int32_t result = answer(&value, prompt);
    if (result == 5100) *out = value / (scale && *scale != 0 ? (*scale < 0 ? -*scale : *scale) : 1.0);
    return result;
}
EXPORT int32_t TZgetDist(double* out, const char16_t* prompt, const double*, double)
{
    return answer(out, prompt);
}
EXPORT int32_t TZgetAngle(double* out, const char16_t* prompt, const double*, double offered)
{
    if (answer(out, prompt) != 5100) *out = offered;
    return 5100;
}
