// PvReoBase.orx for the project settings tests: a current settings store that takes a copy of what it is
// given (as the base plug-in does, counting the hand-overs), lengths printed from that store's units with
// the decimals asked, the drawing's documentation settings (counting the fetches and stores), message boxes
// and the drawing's name.
#include <cstdint>
#include <string>

#include "TZDataStore.h"
#include "win/msgbox.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
TZDataStore g_store;
TZDataDocumentation g_documentation;
int32_t g_handOvers = 0, g_gets = 0, g_sets = 0;

void write(char16_t* buffer, double value, int decimals)
{
    const std::u16string pattern = win::format(u"%%.%df", decimals < 0 ? 0 : decimals);
    const std::u16string text = win::format(pattern.c_str(), value);
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
}
}  // namespace

EXPORT TZDataStore* ProjectBase_Store() { return &g_store; }
EXPORT TZDataDocumentation* ProjectBase_Documentation() { return &g_documentation; }
EXPORT void ProjectBase_Counts(int32_t* handOvers, int32_t* gets, int32_t* sets)
{
    *handOvers = g_handOvers;
    *gets = g_gets;
    *sets = g_sets;
}

EXPORT TZDataStore* GetSettingPtr() { return &g_store; }
EXPORT void SetSettingPtr(TZDataStore* store)
{
    ++g_handOvers;
    if (store && store != &g_store) g_store.copyFrom(*store);
}
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t precision, int32_t)
{
    *value *= g_store.common.Units;
    if (buffer) write(buffer, *value, precision == -1 ? g_store.common.DrawPrecision : precision);
}
EXPORT void RozmerTextuProNacteni(double* value, char16_t* buffer)
{
    *value *= g_store.common.TextUnits;
    if (buffer) write(buffer, *value, g_store.common.ScalePrecision);
}
EXPORT void RozmerTextuKotyProNacteni(double* value, char16_t* buffer)
{
    if (g_store.common.DimUnits > 0) *value *= g_store.common.DimUnits;
    if (buffer) write(buffer, *value, g_store.common.DimUnits > 0 ? g_store.common.DimPrecision : 2);
}
EXPORT intptr_t GetDrawUnits(char16_t* buffer, int32_t size)
{
    const std::u16string text = g_store.common.Units == 100.0 ? u"cm" : u"mm";
    if (!buffer || size < 3) return 0;
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
    return static_cast<intptr_t>(text.size());
}
EXPORT intptr_t GetTextUnits(char16_t* buffer, int32_t size) { return GetDrawUnits(buffer, size); }
EXPORT TZDataDocumentation* getDocumentationSettings(TZDataDocumentation* record)
{
    ++g_gets;
    return &record->copyFrom(g_documentation);
}
EXPORT TZDataDocumentation* setDocumentationSettings(const TZDataDocumentation* record)
{
    ++g_sets;
    return &g_documentation.copyFrom(*record);
}
EXPORT intptr_t DatabaseName(char16_t* buffer, int32_t size)
{
    const std::u16string name = u"Plan.dwg";
    if (!buffer || size <= static_cast<int32_t>(name.size())) return 0;
    name.copy(buffer, name.size());
    buffer[name.size()] = u'\0';
    return static_cast<intptr_t>(name.size());
}
EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
