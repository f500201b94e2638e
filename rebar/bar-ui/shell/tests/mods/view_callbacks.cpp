// The view and preview callbacks of the tests' bar plug-in: the view checks answer what the test sets (true
// at first), the preview keeps the record it was asked for and draws a bar of two points; the current cut's
// name is the test's ("Cut A" at first) and every view made current is counted; the bar picked for its steel
// and diameter is the test's (none at first).
#include <cstdint>
#include <cstring>
#include <string>

#include "BarDialogParams.h"
#include "call_log.h"

#define EXPORT_FN extern "C" __attribute__((visibility("default")))

namespace {
uint8_t g_viewExists = 1, g_restore = 1;
int32_t g_viewChecks = 0, g_restores = 0, g_previews = 0;
int32_t g_lastViewType = -9, g_lastBarType = -9;
BarDialogParams g_lastPreview;
uint8_t g_cutNameAnswer = 1;
std::u16string g_cutName = u"Cut A", g_madeCurrent;
int32_t g_viewsMadeCurrent = 0;
std::u16string g_pickedSteel;  // empty: no bar picked
double g_pickedDiameter = 0;
}  // namespace

// The steel class and diameter (drawing units) of the bar the picks find; an empty class: none.
EXPORT_FN void ViewCb_SetPickedBar(const char16_t* steel, double diameter)
{
    g_pickedSteel = steel ? steel : u"";
    g_pickedDiameter = diameter;
}
EXPORT_FN uint8_t GetSteel(char16_t* steel)
{
    if (g_pickedSteel.empty()) return 0;
    std::memcpy(steel, g_pickedSteel.c_str(), 2 * (g_pickedSteel.size() + 1));
    return 1;
}
EXPORT_FN uint8_t GetDiameter(double* diameter, char16_t* steel)
{
    if (!GetSteel(steel)) return 0;
    *diameter = g_pickedDiameter;
    return 1;
}

// The answer and name of GetCurrentCutName; resets the views made current.
EXPORT_FN void ViewCb_SetCut(uint8_t answer, const char16_t* name)
{
    g_cutNameAnswer = answer;
    g_cutName = name ? name : u"";
    g_viewsMadeCurrent = 0;
    g_madeCurrent.clear();
}
// How many views were made current, the last one's name into the buffer (100 characters).
EXPORT_FN int32_t ViewCb_MadeCurrent(char16_t* name)
{
    if (name) std::memcpy(name, g_madeCurrent.c_str(), 2 * (g_madeCurrent.size() + 1));
    return g_viewsMadeCurrent;
}
EXPORT_FN uint8_t GetCurrentCutName(char16_t* buffer)
{
    if (g_cutNameAnswer) std::memcpy(buffer, g_cutName.c_str(), 2 * (g_cutName.size() + 1));
    return g_cutNameAnswer;
}
// Counted here and logged for the section tests, which read the log.
EXPORT_FN uint8_t SetCurrentView(int32_t kind, const char16_t* name, uint8_t flag)
{
    call_log::add("SECTION SetCurrentView %d %s %d", kind, call_log::utf8(name ? name : u"", 200).c_str(),
                  flag ? 1 : 0);
    ++g_viewsMadeCurrent;
    g_madeCurrent = (name ? name : u"") + std::u16string(kind == -1 && flag ? u"" : u" (other)");
    return 1;
}

EXPORT_FN void PageCb_Set(uint8_t viewExists, uint8_t restore)
{
    g_viewExists = viewExists;
    g_restore = restore;
}
// 0 view checks, 1 restores, 2 previews, 3 the last view type, 4 the last preview's bar type.
EXPORT_FN int32_t PageCb_Count(int32_t which)
{
    const int32_t values[] = {g_viewChecks, g_restores, g_previews, g_lastViewType, g_lastBarType};
    return which >= 0 && which < 5 ? values[which] : -1;
}
EXPORT_FN void PageCb_LastPreview(BarDialogParams* out) { std::memcpy(static_cast<void*>(out), &g_lastPreview, sizeof *out); }

EXPORT_FN uint8_t CurrentViewExists(int32_t viewType)
{
    ++g_viewChecks;
    g_lastViewType = viewType;
    return g_viewExists;
}
EXPORT_FN uint8_t RestoreCurrentView(int32_t viewType)
{
    ++g_restores;
    g_lastViewType = viewType;
    return g_restore;
}
EXPORT_FN uint8_t BarPreview(int32_t barType, void (*point)(double*), double* axisX, double* axisY, double* axisZ,
                             BarDialogParams* record, double* startAngle, double* endAngle)
{
    ++g_previews;
    g_lastBarType = barType;
    std::memcpy(static_cast<void*>(&g_lastPreview), record, sizeof g_lastPreview);
    double a[3] = {0, 0, 0}, b[3] = {1, 0.5, 0};
    point(a);
    point(b);
    axisX[0] = 1, axisY[1] = 1, axisZ[2] = 1;
    if (record->inputMethod == 5) return 1;  // a bar into a plane keeps the page's angles
    *startAngle = 0.25;
    *endAngle = 0.5;
    return 1;
}
