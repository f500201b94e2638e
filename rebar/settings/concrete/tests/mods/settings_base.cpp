// PvReoBase.orx for the settings dialog tests: the drawing's lengths in units the test sets (millimetres
// with no decimals at first), text sizes on paper in millimetres (one decimal) and in the drawing at 1:50, the concrete settings of the drawing (counted when fetched and stored), message
// boxes, and the drawing's distance and angle input answered from a list the test sets: each pick takes
// the next answer (5100), or, with none left, the default (cancelled, -5002); every pick is logged with its
// flags (an angle with "angle"), prompt and default.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "TZDataConcrete.h"
#include "win/msgbox.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
TZDataConcrete g_concrete;
int32_t g_gets = 0, g_sets = 0;
double g_units = 1000.0;  // drawing units per metre
int32_t g_drawPrecision = 0;
// Text sizes: on paper in millimetres with one decimal, in the drawing at the scale 1:50.
const double g_textUnits = 1000.0, g_scale = 50.0;
const int32_t g_scalePrecision = 1;
int32_t g_flags = 0;
std::deque<double> g_answers;
std::u16string g_log;
int32_t g_colourAnswer = -1;  // the colour dialog's choice; -1 cancels it
std::deque<std::u16string> g_styles;  // the drawing's text styles
std::u16string g_styleAnswer;         // the text style dialog's choice

// value + 1e-11 with the decimals; trailing zeros and point removed when asked.
void write(char16_t* buffer, double value, int decimals, bool strip)
{
    const std::u16string pattern = win::format(u"%%.%df", decimals);
    std::u16string text = win::format(pattern.c_str(), value + 1e-11);
    if (strip && text.find(u'.') != std::u16string::npos) {
        while (!text.empty() && text.back() == u'0') text.pop_back();
        if (!text.empty() && text.back() == u'.') text.pop_back();
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
}
}  // namespace

EXPORT void SettingsBase_SetUnits(double unitsPerMetre, int32_t drawPrecision)
{
    g_units = unitsPerMetre;
    g_drawPrecision = drawPrecision;
}
EXPORT void SettingsBase_SetAnswers(const double* answers, int32_t count)
{
    g_answers.assign(answers, answers + count);
    g_log.clear();
}
EXPORT const char16_t* SettingsBase_Log() { return g_log.c_str(); }
EXPORT void SettingsBase_SetColourAnswer(int32_t index) { g_colourAnswer = index; }
EXPORT TZDataConcrete* SettingsBase_Concrete() { return &g_concrete; }
EXPORT void SettingsBase_Counts(int32_t* gets, int32_t* sets)
{
    *gets = g_gets;
    *sets = g_sets;
}

EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
EXPORT TZDataConcrete* getConcreteSettings(TZDataConcrete* record)
{
    ++g_gets;
    return &record->copyFrom(g_concrete);
}
EXPORT TZDataConcrete* setConcreteSettings(const TZDataConcrete* record)
{
    ++g_sets;
    return &g_concrete.copyFrom(*record);
}
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t precision, int32_t unitType)
{
    switch (unitType) {
    case 1: break;
    case 2: *value *= 100.0; break;
    case 3: *value *= 1000.0; break;
    case 4: *value *= 1000.0 / 25.4; break;
    case -1: break;
    default: *value *= g_units; break;
    }
    if (!buffer) return;
    if (precision == -1) write(buffer, *value, g_drawPrecision, false);
    else if (precision == -2) write(buffer, *value, 10, true);
    else if (precision == -3) write(buffer, *value, unitType == 1 ? 3 : 0, true);
    else if (precision == -4) write(buffer, *value, 3, true);
    else write(buffer, *value, precision, false);
}
EXPORT void RozmerProNacteniC(double* value, char16_t* buffer, int32_t precision, int32_t unitType)
{
    double copy = *value;
    RozmerProNacteni(&copy, buffer, precision, unitType);
}
EXPORT void RozmerProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= g_units;
}
EXPORT void FormatujString(char16_t*, int32_t) {}
EXPORT void FormatujDouble(char16_t* buffer, double value, int32_t kind)
{
    write(buffer, value, kind == 0 ? g_drawPrecision : kind == 2 ? g_scalePrecision : 2, false);
}
EXPORT void RozmerTextuProNacteni(double* value, char16_t* buffer)
{
    *value *= g_textUnits;
    if (buffer) write(buffer, *value, g_scalePrecision, false);
}
EXPORT void RozmerTextuProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= g_textUnits;
}
EXPORT void RozmerTextuProNacteniAcad(double* value, char16_t* buffer)
{
    *value *= g_scale * g_units;
    if (buffer) write(buffer, *value, g_drawPrecision, false);
}
EXPORT void RozmerTextuProUlozeniAcad(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= g_scale * g_units;
}
EXPORT void RozmerTextuAcad2XL(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
}
EXPORT int32_t TZinitGet(int32_t flags, const char16_t*)
{
    g_flags = flags;
    return 5100;
}
EXPORT int32_t TZgetDist(double* out, const char16_t* prompt, const double*, double offered)
{
    g_log += win::format(u"%d|%s|%g;", g_flags, prompt ? prompt : u"", offered);
    if (g_answers.empty()) {
        *out = offered;
        return -5002;
    }
    *out = g_answers.front();
    g_answers.pop_front();
    return 5100;
}
EXPORT int32_t TZgetAngle(double* out, const char16_t* prompt, const double*, double offered)
{
    g_log += win::format(u"angle|%s|%g;", prompt ? prompt : u"", offered);
    if (g_answers.empty()) {
        *out = offered;
        return -5002;
    }
    *out = g_answers.front();
    g_answers.pop_front();
    return 5100;
}

// The test's palette: 7 white, 250 black, 1 red, any other index a grey of its number; by block (0) and by
// layer (256) take the fallback index.
EXPORT int32_t GetRGBColor(int32_t index, int32_t fallback)
{
    const int32_t i = index == 0 || index == 256 ? fallback : index;
    if (i == 7) return 0xFFFFFF;
    if (i == 250) return 0;
    if (i == 1) return 0x0000FF;
    return (i & 0xFF) * 0x010101;
}
EXPORT int32_t ColorDlg(int32_t* index, int32_t flag)
{
    g_log += win::format(u"colour %d from %d;", flag, index ? *index : -1);
    if (!index || g_colourAnswer < 0) return 0;
    *index = g_colourAnswer;
    return 1;
}

namespace {
std::vector<std::u16string> splitJoined(const char16_t* joined)
{
    std::vector<std::u16string> names;
    std::u16string all = joined ? joined : u"";
    for (size_t start = 0; !all.empty() && start <= all.size();) {
        const size_t bar = std::min(all.find(u'|', start), all.size());
        names.push_back(all.substr(start, bar - start));
        start = bar + 1;
    }
    return names;
}
}  // namespace

// The drawing's text styles, joined by '|' (empty: none).
EXPORT void SettingsBase_SetTextStyles(const char16_t* joined)
{
    const std::vector<std::u16string> names = splitJoined(joined);
    g_styles.assign(names.begin(), names.end());
}
EXPORT void SettingsBase_SetStyleAnswer(const char16_t* name) { g_styleAnswer = name ? name : u""; }
EXPORT TZDataConcrete* getDataConcrete() { return &g_concrete; }
EXPORT intptr_t GetTextStyleName(void (*callback)(const char16_t*))
{
    for (const std::u16string& name : g_styles) callback(name.c_str());
    return static_cast<intptr_t>(g_styles.size());
}
// As the host's dialog: up to 259 characters of the chosen name and the terminator.
EXPORT intptr_t TextStyleDlg(char16_t* buffer)
{
    g_log += u"style from " + std::u16string(buffer) + u";";
    if (g_styleAnswer.empty()) return 0;
    const size_t n = std::min<size_t>(g_styleAnswer.size(), 259);
    g_styleAnswer.copy(buffer, n);
    buffer[n] = 0;
    return 1;
}

// The drawing's line types, joined by '|' (empty: none), and the line type dialog's answer ("" cancels).
namespace {
std::vector<std::u16string> g_lineTypes;
std::u16string g_lineTypeAnswer;
}
EXPORT void SettingsBase_SetLineTypes(const char16_t* joined)
{
    g_lineTypes = splitJoined(joined);
}
EXPORT void SettingsBase_SetLineTypeAnswer(const char16_t* name) { g_lineTypeAnswer = name ? name : u""; }
EXPORT intptr_t GetLineType(void (*callback)(const char16_t*))
{
    for (const std::u16string& name : g_lineTypes) callback(name.c_str());
    return static_cast<intptr_t>(g_lineTypes.size());
}
// As the host's dialog: up to 259 characters of the chosen name and the terminator.
EXPORT intptr_t LineTypeDlg(char16_t* buffer)
{
    g_log += u"line type from " + std::u16string(buffer) + u";";
    if (g_lineTypeAnswer.empty()) return 0;
    const size_t n = std::min<size_t>(g_lineTypeAnswer.size(), 259);
    g_lineTypeAnswer.copy(buffer, n);
    buffer[n] = 0;
    return 1;
}

// The host's main frame window that the host-window binding hands out (none unless a test sets one).
namespace {
HWND g_frame = nullptr;
}
EXPORT void SettingsBase_SetFrame(HWND frame) { g_frame = frame; }
EXPORT HWND GetAcadFrame() { return g_frame; }
