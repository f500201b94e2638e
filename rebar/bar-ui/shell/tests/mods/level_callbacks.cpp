// The level checks of the tests' bar plug-in: the names another level set of the element holds, the distance
// a pick in the drawing answers, and the levels the dialog library hands back when its dialog is confirmed.
#include <cstdint>
#include <string>
#include <vector>

#include "LevelParamRecord.h"
#include "win/module.h"

#define EXPORT_FN extern "C" __attribute__((visibility("default")))

namespace {

std::vector<std::u16string> g_taken;  // upper case
struct Pick {
    uint8_t answer = 0;
    uint8_t side = 0;
    double distance = 0;
} g_pick;
std::vector<LevelParamRecord> g_received;

void getDataLevelParam(void* record)
{
    if (record) g_received.push_back(*static_cast<const LevelParamRecord*>(record));
}

}  // namespace

// A name another level set holds (null: none any more).
EXPORT_FN void LevelCb_SetTaken(const char16_t* name)
{
    if (!name) g_taken.clear();
    else g_taken.emplace_back(name);
}
EXPORT_FN void LevelCb_SetPick(uint8_t answer, uint8_t side, double distance) { g_pick = {answer, side, distance}; }

// The upper-cased text stays with the caller, as the element's own check leaves it.
EXPORT_FN int32_t CheckNameLevel(char16_t* name)
{
    if (!name) return -1;
    for (char16_t* c = name; *c; ++c)
        if (*c >= u'a' && *c <= u'z') *c = char16_t(*c - u'a' + u'A');
    for (const std::u16string& taken : g_taken)
        if (taken == name) return 0;
    return 1;
}

EXPORT_FN uint8_t GetDistFromRefPnt(uint8_t* side, double* distance)
{
    if (!g_pick.answer) return 0;
    *side = g_pick.side;
    *distance = g_pick.distance;
    return 1;
}

// The level set replaced through the library's export, one level per call of GetDataLevelParam; false when
// the export cannot be found.
bool LevelsFromDialog(std::vector<LevelParamRecord>& levels)
{
    HMODULE library = GetModuleHandleW(u"PvReoBar.dll");
    auto get = library ? reinterpret_cast<int32_t (*)(void (*)(void*))>(GetProcAddress(library, "GetLevelParamDlg"))
                       : nullptr;
    if (!get) return false;
    g_received.clear();
    get(getDataLevelParam);
    levels = g_received;
    return true;
}
