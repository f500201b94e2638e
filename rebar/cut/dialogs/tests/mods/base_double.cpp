// The base and formwork plug-ins as the cut view dialogs reach them: the active element, the concrete
// settings (writes counted), the drawing's text styles and line types, text size conversions by a fixed
// text factor of 1000 and a drawing scale of 50, message boxes. Built twice, once under each name.
#include <cstdint>
#include <cstdio>
#include <string>

#include "TZDataConcrete.h"
#include "TZDataFormworkDraw.h"
#include "win/msgbox.h"

// Answers the dialogs from one concrete settings record and a few switches, which the CutBase_
// functions set and read back for the test. That state has internal linkage, so each of the two
// built libraries keeps its own copy. Settings travel either as a copy, through
// getConcreteSettings and setConcreteSettings, or as a pointer to the shared record itself. The
// text size functions convert the caller's value in place, between the stored size and the number
// shown.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
TZDataConcrete g_concrete;
int g_settingsWritten = 0;
struct OdDbStub;
// Only a marker for "an element is active": the address is never dereferenced here, just compared
// with null or handed on.
OdDbStub* g_element = reinterpret_cast<OdDbStub*>(0x10);
bool g_barDraw = true;
// The formwork drawing settings with the drawing's last cut name; none until a test gives a name.
TZDataFormworkDraw g_formworkDraw;
bool g_formworkDrawn = false;
const char16_t* const kStyles[] = {u"STANDARD", u"Notes", u"Titles"};
std::u16string g_styleChosen = u"Titles";
constexpr double kTextFactor = 1000.0, kDrawingFactor = 50.0;

// Writes four decimals and a terminator, or nothing for a null buffer. The small addend lifts a
// value that arithmetic left just under a rounding half: 0.12344999999999 prints as 0.1235, not
// 0.1234. It also keeps -1e-12 from printing as -0.0000.
void formatInto(double value, char16_t* buffer)
{
    if (!buffer) return;
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.4f", value + 1e-11);
    size_t i = 0;
    for (; text[i]; ++i) buffer[i] = static_cast<char16_t>(text[i]);
    buffer[i] = 0;
}

// Reads the leading number, so "12abc" gives 12 and a text without a number gives 0. The text must
// not be null.
double parse(const char16_t* text)
{
    std::string narrow;
    for (const char16_t* c = text; *c; ++c) narrow += static_cast<char>(*c);
    return std::atof(narrow.c_str());
}
}  // namespace

EXPORT void CutBase_Reset()
{
    // Defaults are copied into the existing record instead of replacing it, so pointers handed out
    // earlier stay valid.
    static const TZDataConcrete fresh;
    g_concrete.copyFrom(fresh);
    g_settingsWritten = 0;
    g_element = reinterpret_cast<OdDbStub*>(0x10);
    g_barDraw = true;
    g_styleChosen = u"Titles";
    g_formworkDrawn = false;
}
EXPORT void CutBase_SetLastCut(const char16_t* name)
{
    g_formworkDrawn = true;
    g_formworkDraw.setCutName(name);
}
// Reads the record even while getDataFormworkDraw withholds it, and gives an empty text instead of
// null.
EXPORT const char16_t* CutBase_LastCut() { return g_formworkDraw.CutName ? g_formworkDraw.CutName : u""; }
EXPORT TZDataFormworkDraw* getDataFormworkDraw() { return g_formworkDrawn ? &g_formworkDraw : nullptr; }
EXPORT void CutBase_SetElement(uint8_t present) { g_element = present ? reinterpret_cast<OdDbStub*>(0x10) : nullptr; }
EXPORT TZDataConcrete* CutBase_Concrete() { return &g_concrete; }
EXPORT int CutBase_SettingsWritten() { return g_settingsWritten; }
EXPORT void CutBase_SetBarDraw(uint8_t present) { g_barDraw = present != 0; }
EXPORT void CutBase_SetStyleChosen(const char16_t* name) { g_styleChosen = name; }

EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
EXPORT OdDbStub* GetActualFormwork() { return g_element; }
EXPORT const char16_t* GetActualElementName() { return g_element ? u"Beam 1" : nullptr; }
EXPORT int32_t GetAcadBackColorsRGB_Arx(int32_t* colour)
{
    if (colour) *colour = 0x202020;
    return 1;
}
EXPORT int32_t GetRGBColor(int32_t index, int32_t fallback) { return index == 6 ? 0xFF00FF : 0x00FF00; }
// Fills the caller's own record, so edits to it reach the shared one only through
// setConcreteSettings, which counts the write.
EXPORT TZDataConcrete* getConcreteSettings(TZDataConcrete* record)
{
    record->copyFrom(g_concrete);
    return record;
}
EXPORT TZDataConcrete* setConcreteSettings(const TZDataConcrete* record)
{
    ++g_settingsWritten;
    g_concrete.copyFrom(*record);
    return &g_concrete;
}
EXPORT int32_t getConcreteStandard() { return g_concrete.Standard; }
// Hands out the shared record itself: changes made through this pointer take effect at once and
// are not counted as a write.
EXPORT TZDataConcrete* getDataConcrete() { return &g_concrete; }
// The bar drawing settings are part of the concrete record, so a change here also shows in the
// next copy of it.
EXPORT TZDataBarDraw* getDataBarDraw() { return g_barDraw ? &g_concrete.dataBarDraw : nullptr; }
EXPORT intptr_t GetTextStyleName(void (*callback)(const char16_t*))
{
    for (const char16_t* style : kStyles) callback(style);
    return 1;
}
EXPORT intptr_t GetLineType(void (*callback)(const char16_t*))
{
    callback(u"CONTINUOUS");
    callback(u"DASHED");
    return 1;
}
// The comparison is exact, case included: "STANDARD" is valid, "Standard" is not.
EXPORT int32_t IsValidTextStyleName(const char16_t* name)
{
    for (const char16_t* style : kStyles)
        if (std::u16string(style) == name) return 1;
    return 0;
}
EXPORT intptr_t TextStyleDlg(char16_t* buffer)
{
    buffer[g_styleChosen.copy(buffer, 99)] = 0;
    return 1;
}
// Turns the number shown into the stored size: "2.5" becomes 0.0025. With a null text the value
// already there is divided instead.
EXPORT void RozmerTextuProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = parse(text);
    *value /= kTextFactor;
}
// The reverse step, which also changes the caller's value: 0.0025 becomes 2.5 and the buffer
// "2.5000". A second call on the same variable would scale it again.
EXPORT void RozmerTextuProNacteni(double* value, char16_t* buffer)
{
    *value *= kTextFactor;
    formatInto(*value, buffer);
}
// Here the divisor is 1000 * 50 = 50000, so "2.5" is stored as 0.00005.
EXPORT void RozmerTextuProUlozeniAcad(const char16_t* text, double* value)
{
    if (text) *value = parse(text);
    *value /= kTextFactor * kDrawingFactor;
}
// Multiplies by the same 50000, taking 0.00005 back to 2.5. With a null buffer only the value
// changes.
EXPORT void RozmerTextuProNacteniAcad(double* value, char16_t* buffer)
{
    *value *= kTextFactor * kDrawingFactor;
    formatInto(*value, buffer);
}
