// Stands in for the base plug-in: message boxes, lengths with the drawing's number of decimals,
// the settings store that holds it, and the host's message filters, which the test runs itself; for the
// anchorage dialog of the edit dialogs the concrete settings (CSN) and millimetres (1000 a metre).
#include <cstdint>
#include <string>
#include <vector>

#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "win/msgbox.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

struct MSG;
using Filter = int32_t (*)(MSG*);

namespace {
TZDataStore* store()
{
    static TZDataStore* s = [] {
        auto* created = new TZDataStore;
        created->common.DrawPrecision = 2;
        return created;
    }();
    return s;
}
std::vector<Filter> g_filters;
}  // namespace

EXPORT void RowBase_SetDecimals(int32_t decimals) { store()->common.DrawPrecision = decimals; }
EXPORT int32_t RowBase_FilterCount() { return static_cast<int32_t>(g_filters.size()); }
EXPORT int32_t RowBase_RunFilters(MSG* message)
{
    for (Filter f : std::vector<Filter>(g_filters))
        if (f(message)) return 1;
    return 0;
}

EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
EXPORT TZDataStore* GetSettingPtr() { return store(); }
EXPORT void getConcreteSettings(TZDataConcrete* record) { record->copyFrom(TZDataConcrete()); }
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t, int32_t unitType)
{
    if (unitType == 0) *value *= 1000.0;
    if (buffer) win::formatToBuffer(buffer, 400, u"%.2f", *value);
}
EXPORT void FormatujDouble(char16_t* buffer, double value, int32_t)
{
    const std::u16string format = u"%." + win::intToText(store()->common.DrawPrecision) + u"f";
    win::formatToBuffer(buffer, 400, format.c_str(), value + 1e-11);
}
EXPORT int32_t RegisterFilterMsg(Filter f)
{
    g_filters.push_back(f);
    return 1;
}
EXPORT int32_t RemoveFilterMsg(Filter f)
{
    for (auto it = g_filters.begin(); it != g_filters.end(); ++it)
        if (*it == f) {
            g_filters.erase(it);
            return 1;
        }
    return 0;
}
