// PvReoBase.orx for the edit dialog tests: the design code and the drawing's units as the test sets them
// (lengths shown with two decimals, 1000 drawing units a metre by default), text sizes on paper in
// millimetres and in the drawing at a scale of 50, colour indexes as RGB, message boxes, and the drawing's
// distance input answered from a list the test sets (cancelled when none is left), each pick logged with
// its prompt and scale, and the host's message filters, which the test feeds.
#include <algorithm>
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
std::deque<double> g_answers;
std::u16string g_log;
double g_units = 1000.0;
constexpr double kScale = 50.0;
}  // namespace

// The host's message filters as a dialog registers them; the test hands messages to them.
using MessageFilter = int32_t (*)(void*);
std::vector<MessageFilter> g_filters;
EXPORT int32_t RegisterFilterMsg(MessageFilter filter)
{
    g_filters.push_back(filter);
    return 1;
}
EXPORT int32_t RemoveFilterMsg(MessageFilter filter)
{
    const auto at = std::find(g_filters.begin(), g_filters.end(), filter);
    if (at == g_filters.end()) return 0;
    g_filters.erase(at);
    return 1;
}
EXPORT int32_t EditBase_FilterCount() { return static_cast<int32_t>(g_filters.size()); }
// What the filters answer to the message, in their order, until one consumes it.
EXPORT int32_t EditBase_Filter(void* message)
{
    for (MessageFilter filter : std::vector<MessageFilter>(g_filters))
        if (filter(message)) return 1;
    return 0;
}

EXPORT void EditBase_Set(int32_t standard, double unitsPerMetre, uint8_t sizeTextScale)
{
    g_concrete.Standard = standard;
    g_concrete.SizeTextScale = sizeTextScale;
    g_units = unitsPerMetre;
}
EXPORT void EditBase_SetAnswers(const double* answers, int32_t count)
{
    g_answers.assign(answers, answers + count);
    g_log.clear();
}
EXPORT const char16_t* EditBase_Log() { return g_log.c_str(); }

EXPORT int32_t MsgBox(const char16_t* text, int32_t flags, HWND owner)
{
    return MessageBoxW(owner, text, u"MOBREL RC", static_cast<UINT>(flags));
}
EXPORT void getConcreteSettings(TZDataConcrete* record) { record->copyFrom(g_concrete); }
EXPORT TZDataConcrete* getDataConcrete() { return &g_concrete; }
EXPORT int32_t getConcreteStandard() { return g_concrete.Standard; }
EXPORT void RozmerProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text);
    *value /= g_units;
}
// Units 1 m, 2 cm, 3 mm, 4 in; with decimals given, exactly that many (the value plus 1e-11).
EXPORT void RozmerProNacteni(double* value, char16_t* buffer, int32_t precision, int32_t unitType)
{
    static const double factor[] = {0, 1.0, 100.0, 1000.0, 1000.0 / 25.4};
    if (unitType == 0) *value *= g_units;
    if (unitType >= 1 && unitType <= 4) *value *= factor[unitType];
    if (!buffer) return;
    if (precision >= 0 && precision <= 9) {
        const char16_t format[] = {u'%', u'.', static_cast<char16_t>(u'0' + precision), u'f', 0};
        win::formatToBuffer(buffer, 400, format, *value + 1e-11);
    } else
        win::formatToBuffer(buffer, 400, u"%.2f", *value);
}
// A colour index as RGB(index, 1, 2); by block and by layer take the fallback index.
EXPORT int32_t GetRGBColor(int32_t index, int32_t fallback)
{
    if (index == 0 || index == 256) index = fallback;
    return static_cast<int32_t>(RGB(index, 1, 2));
}
EXPORT void RozmerProNacteniC(double* value, char16_t* buffer, int32_t precision, int32_t unitType)
{
    double copy = *value;
    RozmerProNacteni(&copy, buffer, precision, unitType);
}
EXPORT void FormatujString(char16_t*, const char16_t*) {}
EXPORT void FormatujDouble(char16_t* buffer, double value, int32_t kind)
{
    win::formatToBuffer(buffer, 400, kind == 3 ? u"%.1f" : u"%.2f", value + 1e-11);
}
EXPORT int32_t TZinitGet(int32_t, const char16_t*) { return 5100; }
EXPORT int32_t TZgetDistScale(double* out, double* scale, const char16_t* prompt, const double*, double)
{
    g_log += std::u16string(prompt ? prompt : u"") + u" [" + win::format(u"%g", scale ? *scale : 0.0) + u"];";
    if (g_answers.empty()) return -5002;
    *out = g_answers.front();
    g_answers.pop_front();
    return 5100;
}
EXPORT int32_t TZgetDist(double* out, const char16_t* prompt, const double*, double offered)
{
    double scale = 1;
    return TZgetDistScale(out, &scale, prompt, nullptr, offered);
}
// Text sizes: stored as metres on paper; shown on paper in millimetres, in the drawing at the scale.
EXPORT void RozmerTextuProUlozeni(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text) / 1000.0;
}
EXPORT void RozmerTextuProNacteni(double* value, char16_t* buffer)
{
    if (buffer) win::formatToBuffer(buffer, 100, u"%.2f", *value * 1000.0);
}
EXPORT void RozmerTextuProUlozeniAcad(const char16_t* text, double* value)
{
    if (text) *value = win::toDouble(text) / (kScale * g_units);
}
EXPORT void RozmerTextuProNacteniAcad(double* value, char16_t* buffer)
{
    if (buffer) win::formatToBuffer(buffer, 100, u"%.3f", *value * kScale * g_units);
}
