// The cut view plug-in as its dialogs bind it: each call logged; the picks answer as the test sets them,
// and the visibility callbacks change the record the test handed the dialog and refresh the dialog, as
// the command does.
#include <cstdint>
#include <string>
#include <vector>

#include "BarCutVisibility.h"
#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;
int32_t g_cutPlane = 1;
int32_t g_cutsAnswer = 1;
std::vector<std::u16string> g_picked;
BarCutVisibilityData* g_record = nullptr;
bool g_throw = false;

void refresh()
{
    if (HMODULE dialogs = GetModuleHandleW(u"PvReoCutView.dll"))
        if (auto update = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(dialogs, "UpdateVisDlg"))))
            update();
}
}  // namespace

EXPORT void CutPlugin_Reset()
{
    g_log.clear();
    g_cutPlane = 1;
    g_cutsAnswer = 1;
    g_picked.clear();
    g_record = nullptr;
    g_throw = false;
}
EXPORT const char16_t* CutPlugin_Log() { return g_log.c_str(); }
EXPORT void CutPlugin_SetCutPlane(int32_t answer) { g_cutPlane = answer; }
// The names the pick of formwork cuts gives back, ";"-separated; its answer.
EXPORT void CutPlugin_SetPicked(const char16_t* names, int32_t answer)
{
    g_picked.clear();
    std::u16string name;
    for (const char16_t* c = names;; ++c) {
        if (!*c || *c == u';') {
            if (!name.empty()) g_picked.push_back(name);
            name.clear();
            if (!*c) break;
        } else {
            name += *c;
        }
    }
    g_cutsAnswer = answer;
}
EXPORT void CutPlugin_SetRecord(BarCutVisibilityData* record) { g_record = record; }
EXPORT void CutPlugin_SetThrow(uint8_t on) { g_throw = on != 0; }

EXPORT uint8_t ChangeText() { return g_log += u"ChangeText|", 1; }
EXPORT int32_t GetCutPlane() { return g_log += u"GetCutPlane|", g_cutPlane; }
EXPORT int32_t Get3DCuts(void (*named)(const char16_t*))
{
    g_log += u"Get3DCuts|";
    if (g_cutsAnswer)
        for (const std::u16string& name : g_picked) named(name.c_str());
    return g_cutsAnswer;
}
EXPORT void SetFormworkCuts(const char16_t* name) { g_log += u"SetFormworkCuts " + std::u16string(name) + u"|"; }
EXPORT void SetVisibility(uint8_t show, uint8_t wholeView)
{
    g_log += u"SetVisibility " + std::u16string(1, char16_t(u'0' + show)) + u" " +
             std::u16string(1, char16_t(u'0' + wholeView)) + u"|";
    if (g_throw) throw 1;
    if (g_record) g_record->undoAvailable = true;
    refresh();
}
EXPORT void SetVisibilityUse()
{
    g_log += u"SetVisibilityUse|";
    if (g_record) g_record->undoAvailable = true;
    refresh();
}
EXPORT int32_t SetVisibilityExit() { return g_log += u"SetVisibilityExit|", 0; }
EXPORT void SetVisibilityUndo()
{
    g_log += u"SetVisibilityUndo|";
    if (g_record) g_record->undoAvailable = false;
    refresh();
}
