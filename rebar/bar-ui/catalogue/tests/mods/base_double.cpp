// Stands in for the base plug-in's exports that the catalogue calls: unit conversion with a settable unit
// factor, numbers with the drawing's precisions (two decimals for lengths, one for angles), the concrete
// settings (the defaults: CSN) and message boxes.
#include <cstdint>

#include "TZDataConcrete.h"
#include "win/msgbox.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
double g_units = 1000.0;  // drawing units per stored unit: millimetres
TZDataConcrete g_concrete;
}  // namespace

EXPORT void CatalogueBase_SetUnits(double units) { g_units = units; }
// The concrete standard of the settings (CSN when not set).
EXPORT void CatalogueBase_SetStandard(int32_t standard) { g_concrete.Standard = standard; }

EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
EXPORT void getConcreteSettings(TZDataConcrete* record) { record->copyFrom(g_concrete); }
EXPORT void RozmerProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= g_units;
}
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t precision, int32_t unitType)
{
    if (unitType == 0) *value *= g_units;
    if (unitType == 3) *value *= 1000.0;
    if (buffer) win::formatToBuffer(buffer, 400, precision == 3 ? u"%.3f" : u"%.2f", *value);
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
