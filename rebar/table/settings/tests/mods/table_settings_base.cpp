// The base plug-in of the table settings tests: the drawing view window the settings window posts its
// keystrokes to, the concrete standard, the size-text-scale flag, and text sizes at 1000 per stored unit
// on paper and 50 000 in the drawing (1:50), two text styles and a colour dialog answering 5; the view,
// the standard and the flag set by the test.
#include <cstdint>
#include <string>

#include "TZDataConcrete.h"
#include "TZDataStore.h"
#include "win/text.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
HWND g_view = nullptr;
int32_t g_standard = 0;
TZDataConcrete g_concrete;
constexpr double kPaper = 1000.0, kDrawing = 50000.0;

void write(char16_t* buffer, double value)
{
    if (!buffer) return;
    const std::u16string text = win::format(u"%g", value);
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
}
}  // namespace

EXPORT void TableSettingsBase_SetView(HWND view) { g_view = view; }
EXPORT void TableSettingsBase_SetStandard(int32_t standard) { g_standard = standard; }
EXPORT void TableSettingsBase_SetSizeTextScale(int32_t on) { g_concrete.SizeTextScale = on != 0; }

EXPORT HWND GetAcadDwgView() { return g_view; }
EXPORT int32_t getConcreteStandard() { return g_standard; }
EXPORT TZDataConcrete* getDataConcrete() { return &g_concrete; }

EXPORT void RozmerTextuProNacteni(double* value, char16_t* buffer)
{
    *value *= kPaper;
    write(buffer, *value);
}
EXPORT void RozmerTextuProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= kPaper;
}
EXPORT void RozmerTextuProNacteniAcad(double* value, char16_t* buffer)
{
    *value *= kDrawing;
    write(buffer, *value);
}
EXPORT void RozmerTextuProUlozeniAcad(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= kDrawing;
}
EXPORT void FormatujDouble(char16_t* buffer, double value, int32_t) { write(buffer, value); }

// The drawing's text styles: "Narrow" (width factor 0.75) and "standard" (1); the colour dialog answers 5.
EXPORT intptr_t GetTextStyleName(void (*callback)(const char16_t*))
{
    for (const char16_t* name : {u"Narrow", u"standard"}) callback(name);
    return 2;
}
EXPORT double GetTextStyleWidthFactor(const char16_t* name)
{
    return name && std::u16string(name) == u"Narrow" ? 0.75 : 1.0;
}
EXPORT int32_t ColorDlg(int32_t* colour, int32_t)
{
    *colour = 5;
    return 1;
}

// The drawing's project parameters: names "P1" to "P21", values as the test leaves them; the logo drawing.
namespace {
TZDataDocumentation& documentation()
{
    static TZDataDocumentation record;
    static const bool named = [] {
        for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
            record.setUserText(i, win::format(u"P%d", i + 1).c_str());
            record.setUserValue(i, win::format(u"v%d", i + 1).c_str());
        }
        return true;
    }();
    (void)named;
    return record;
}
}  // namespace
EXPORT TZDataDocumentation* TableSettingsBase_Documentation() { return &documentation(); }
EXPORT TZDataDocumentation* getDocumentationSettings(TZDataDocumentation* record)
{
    if (record) record->copyFrom(documentation());
    return record;
}
EXPORT TZDataDocumentation* setDocumentationSettings(const TZDataDocumentation* record)
{
    if (record) documentation().copyFrom(*record);
    return &documentation();
}
EXPORT int32_t GetLogoDWGName(char16_t* buffer, int32_t size)
{
    const std::u16string name = u"logo.dwg";
    if (!buffer || size <= static_cast<int32_t>(name.size())) return 0;
    name.copy(buffer, name.size());
    buffer[name.size()] = 0;
    return 1;
}
