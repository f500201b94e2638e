// The base plug-in as the scheme dialogs see it: numbers formatted with the decimals asked for, the angle
// and distance inputs answering from a queue the test fills (cancelled when it is empty), message boxes
// written to a log.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "TZDataConcrete.h"

#include "win/text.h"
#include "win/types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr int32_t kCancelled = 5101;
std::deque<std::pair<int32_t, double>> g_answers;
std::u16string g_log;

int32_t Answer(const char16_t* kind, double* out, const char16_t* prompt, double def)
{
    g_log += std::u16string(kind) + u" " + (prompt ? prompt : u"(null)") + u" " + win::format(u"%g", def) + u";";
    if (g_answers.empty()) return kCancelled;
    const auto [code, value] = g_answers.front();
    g_answers.pop_front();
    if (code == 5100) *out = value;
    return code;
}
}  // namespace

EXPORT void SchemeBase_Answer(int32_t code, double value) { g_answers.emplace_back(code, value); }
EXPORT const char16_t* SchemeBase_Log() { return g_log.c_str(); }
EXPORT void SchemeBase_Clear()
{
    g_answers.clear();
    g_log.clear();
}

EXPORT void FormatujDouble(char16_t* buffer, double value, int32_t precision)
{
    win::formatToBuffer(buffer, 400, win::format(u"%s%df", u"%.", precision).c_str(), value);
}
EXPORT int32_t TZgetAngle(double* out, const char16_t* prompt, const double*, double def)
{
    return Answer(u"angle", out, prompt, def);
}
EXPORT int32_t TZgetDist(double* out, const char16_t* prompt, const void*, double def)
{
    return Answer(u"dist", out, prompt, def);
}
EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND)
{
    g_log += u"box " + std::u16string(text ? text : u"") + u" " + win::intToText(flags) + u";";
    return 1;
}

// The text sizes: stored in metres, plotted in millimetres, drawing units at 1:50 in metres; the drawing's
// text styles and line types; the text style dialog, which may remove a style.
namespace {
bool g_sizeTextScale = true;
std::vector<std::u16string> g_styles = {u"STANDARD", u"ISO", u"ROMANS"};
std::u16string g_styleDialogAnswer = u"ISO";
std::u16string g_styleDialogRemoves;
}  // namespace

EXPORT void SchemeBase_SizeTextScale(bool on) { g_sizeTextScale = on; }
EXPORT void SchemeBase_StyleDialog(const char16_t* answer, const char16_t* removes)
{
    g_styles = {u"STANDARD", u"ISO", u"ROMANS"};
    g_styleDialogAnswer = answer;
    g_styleDialogRemoves = removes;
}
EXPORT void getConcreteSettings(TZDataConcrete* record) { record->SizeTextScale = g_sizeTextScale; }
EXPORT void RozmerTextuProUlozeni(const char16_t* text, double* value) { *value = win::toDouble(text) / 1000.0; }
// The value is turned into the shown unit in place, as the base plug-in does.
EXPORT void RozmerTextuProNacteni(double* value, char16_t* buffer)
{
    *value *= 1000.0;
    win::formatToBuffer(buffer, 195, u"%.2f", *value);
}
EXPORT void RozmerTextuProUlozeniAcad(const char16_t* text, double* value) { *value = win::toDouble(text) / 50.0; }
EXPORT void RozmerTextuProNacteniAcad(double* value, char16_t* buffer)
{
    *value *= 50.0;
    win::formatToBuffer(buffer, 195, u"%.3f", *value);
}
EXPORT intptr_t GetTextStyleName(void (*callback)(const char16_t*))
{
    for (const std::u16string& style : g_styles) callback(style.c_str());
    return 1;
}
EXPORT intptr_t GetLineType(void (*callback)(const char16_t*))
{
    for (const char16_t* type : {u"CONTINUOUS", u"DASHED", u"HIDDEN"}) callback(type);
    return 1;
}
EXPORT intptr_t TextStyleDlg(char16_t* buffer)
{
    std::erase(g_styles, g_styleDialogRemoves);
    win::formatToBuffer(buffer, 260, u"%s", g_styleDialogAnswer.c_str());
    return 1;
}

// The design standard the drawing's settings name (0 CSN, 1 EURO, 2 DIN, 3 NEN, 4 BS).
namespace {
int32_t g_standard = 0;
}  // namespace
EXPORT void SchemeBase_Standard(int32_t standard) { g_standard = standard; }
EXPORT int32_t getConcreteStandard() { return g_standard; }
