// The settings dialog library of the description dialog tests: SelDescriptionMask answers, chooses and
// flags as the test tells it (or raises, as the real one does without its resource library) and logs how
// it was asked; BarDrawDlgEx and RowDrawStyleDlg log, store the row style as told and answer, raising on
// request.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "TZDataConcrete.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t g_answer = 1;
std::u16string g_mask = u"&N\\&D";
uint32_t g_shape = 0, g_reference = 0;
bool g_raise = false;
int32_t g_rowStyle = -1;
std::u16string g_log;
}  // namespace

EXPORT void DescConcrete_Set(int32_t answer, const char16_t* mask, uint32_t shape, uint32_t reference, int32_t raise)
{
    g_answer = answer;
    g_mask = mask ? mask : u"";
    g_shape = shape;
    g_reference = reference;
    g_raise = raise != 0;
}
// The row style RowDrawStyleDlg stores (-1: none).
EXPORT void DescConcrete_SetRowStyle(int32_t style) { g_rowStyle = style; }
EXPORT const char16_t* DescConcrete_Log() { return g_log.c_str(); }
EXPORT void DescConcrete_Reset()
{
    DescConcrete_Set(1, u"&N\\&D", 0, 0, 0);
    g_rowStyle = -1;
    g_log.clear();
}

EXPORT int32_t SelDescriptionMask(const char16_t* mask, const char16_t* caption, int32_t option, uint32_t* shape,
                                  uint32_t* reference, char16_t* buffer, int32_t size, HWND, int32_t mode)
{
    g_log += u"mask " + std::u16string(mask ? mask : u"") + u" caption " + (caption ? caption : u"") + u" option " +
             win::utf8ToUtf16(std::to_string(option)) + u" shape " + win::utf8ToUtf16(std::to_string(*shape)) +
             u" reference " + win::utf8ToUtf16(std::to_string(*reference)) + u" size " +
             win::utf8ToUtf16(std::to_string(size)) + u" mode " + win::utf8ToUtf16(std::to_string(mode)) + u";";
    if (g_raise) throw std::runtime_error("no resources");
    if (g_answer == 1) {
        const std::u16string chosen = g_mask.substr(0, static_cast<size_t>(size - 1));
        chosen.copy(buffer, chosen.size());
        buffer[chosen.size()] = 0;
        *shape = g_shape;
        *reference = g_reference;
    }
    return g_answer;
}
static_assert(std::is_same_v<decltype(&SelDescriptionMask), ConcreteExport::SelDescriptionMask>);

namespace {
int32_t settingsDialog(const char16_t* entry)
{
    g_log += entry;
    if (g_raise) throw std::runtime_error("no resources");
    if (g_rowStyle >= 0) {
        TZDataConcrete settings;
        CallGetConcreteSettings(settings);
        settings.dataBarDraw.BarRowStyle = g_rowStyle;
        CallSetConcreteSettings(settings);
    }
    return g_answer;
}
}  // namespace

EXPORT int32_t BarDrawDlgEx(int32_t flags, HWND)
{
    return settingsDialog((u"bardraw " + win::utf8ToUtf16(std::to_string(flags)) + u";").c_str());
}
EXPORT int32_t RowDrawStyleDlg() { return settingsDialog(u"rowstyle;"); }
static_assert(std::is_same_v<decltype(&BarDrawDlgEx), ConcreteExport::BarDrawDlgEx>);
static_assert(std::is_same_v<decltype(&RowDrawStyleDlg), ConcreteExport::RowDrawStyleDlg>);
