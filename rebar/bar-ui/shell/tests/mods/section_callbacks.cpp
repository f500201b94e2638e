// The callbacks of the tests' bar plug-in that the placement in a section calls: the cut views, the marks'
// diameters, stored selections and cuts, the section geometry and the bar selection answer as the test
// sets them, and each call is logged ("SECTION <name> ..."). Built with HOST_COMMANDS the command
// YlRcInsertToCut runs UmistVPrurezu as the cut-insertion command does (again after each Insert, with the
// bars placed) and prints each answer with its record ("INSERTTOCUT <answer> <record in hex>"); SelectBar
// then reads the marks from the script.
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "call_log.h"

namespace {

std::vector<std::u16string> g_cuts = {u"Cut A", u"Cut B"};
int32_t g_currentCut = 1;
bool g_cutsListed = true;
bool g_reverse = false;
// 0 bar and formwork, 1 no pickable formwork end, 2 failure, 3 an exception, 4 everything on one line
int32_t g_geometry = 0;
std::u16string g_selected;  // the answer of SelectBar; empty: nothing selected
std::map<int32_t, std::array<double, 3>> g_insertPoints;
std::map<int32_t, std::u16string> g_barCuts;

std::string narrow(const char16_t* text) { return call_log::utf8(text ? text : u"", 200); }

}  // namespace

// Cuts as "name;name;...", the current one's position, whether CutNames succeeds.
MODULE_EXPORT void SectionCb_SetCuts(const char16_t* names, int32_t current, uint8_t listed)
{
    g_cuts = call_log::splitList(names);
    g_currentCut = current;
    g_cutsListed = listed != 0;
}
MODULE_EXPORT void SectionCb_Set(int32_t geometry, uint8_t reverse, const char16_t* selected)
{
    g_geometry = geometry;
    g_reverse = reverse != 0;
    g_selected = selected ? selected : u"";
}
MODULE_EXPORT void SectionCb_Reset()
{
    SectionCb_SetCuts(u"Cut A;Cut B", 1, 1);
    SectionCb_Set(0, 0, nullptr);
    g_insertPoints.clear();
    g_barCuts.clear();
    call_log::lines().clear();
}
MODULE_EXPORT int SectionCb_Log(int index, char* buffer, int size) { return call_log::read(index, buffer, size); }

MODULE_EXPORT bool CutNames(void (*onName)(const char16_t*), int32_t* current)
{
    call_log::add("SECTION CutNames");
    if (!g_cutsListed) return false;
    for (const std::u16string& name : g_cuts) onName(name.c_str());
    *current = g_currentCut;
    return true;
}
// Every mark is a bar of 12 mm.
MODULE_EXPORT bool GetBarDiameter(int32_t mark, double* diameter)
{
    if (mark <= 0) return false;
    *diameter = 0.012;
    return true;
}
MODULE_EXPORT void SetBarInsertPoint(int32_t mark, const double* selection)
{
    call_log::add("SECTION SetBarInsertPoint %d %g %g %g", mark, selection[0], selection[1], selection[2]);
    g_insertPoints[mark] = {selection[0], selection[1], selection[2]};
}
MODULE_EXPORT void GetBarInsertPoint(int32_t mark, double* selection)
{
    const auto found = g_insertPoints.find(mark);
    if (found != g_insertPoints.end()) std::memcpy(selection, found->second.data(), sizeof(double) * 3);
}
MODULE_EXPORT void SetBarCut(int32_t mark, const char16_t* name)
{
    call_log::add("SECTION SetBarCut %d %s", mark, narrow(name).c_str());
    g_barCuts[mark] = name;
}
MODULE_EXPORT void GetBarCut(int32_t mark, char16_t** buffer)
{
    const auto found = g_barCuts.find(mark);
    if (found == g_barCuts.end()) return;
    const size_t n = std::min<size_t>(found->second.size(), 99);
    std::memcpy(*buffer, found->second.data(), n * sizeof(char16_t));
    (*buffer)[n] = 0;
}
MODULE_EXPORT bool ReverseCamera(OdDbObjectId) { return g_reverse; }

// A formwork of 400 by 600 with a stirrup inside: the four corners of each pickable (the formwork's ends
// not in geometry 1).
MODULE_EXPORT bool GetBarPoints(const int32_t* marks, int32_t count, void (*onPoint)(OdGePoint3d*, bool),
                                void (*onSegment)(OdGePoint3d*, OdGePoint3d*, bool, bool))
{
    call_log::add("SECTION GetBarPoints %d %d", count, count > 0 ? marks[0] : 0);
    if (g_geometry == 2) return false;
    if (g_geometry == 4) {
        OdGePoint3d a(0, 0, 0), b(400, 0, 0), c(50, 0, 0), d(350, 0, 0);
        onSegment(&a, &b, true, true);
        onPoint(&c, true);
        onPoint(&d, true);
        return true;
    }
    const double outline[5][2] = {{0, 0}, {400, 0}, {400, 600}, {0, 600}, {0, 0}};
    const bool ends = g_geometry != 1;
    for (int i = 0; i < 4; ++i) {
        OdGePoint3d a(outline[i][0], outline[i][1], 0), b(outline[i + 1][0], outline[i + 1][1], 0);
        onSegment(&a, &b, ends, ends);
    }
    if (g_geometry == 3) throw std::runtime_error("bar points");
    const double bar[4][2] = {{50, 50}, {350, 50}, {350, 550}, {50, 550}};
    for (const auto& p : bar) {
        OdGePoint3d point(p[0], p[1], 0);
        onPoint(&point, true);
    }
    return true;
}

#if defined(HOST_COMMANDS)
#include "EdCommandStack.h"
#include "OvHost.h"
#include "SectionPlacementParams.h"
#include "sds.h"
#include "ui/user.h"
#include "win/module.h"

MODULE_EXPORT bool SelectBar(char16_t* buffer, bool)
{
    char16_t answer[512] = {};
    if (sds_getstring(0, u"\nBar: ", answer, 512) != RTNORM || !answer[0]) return false;
    std::u16string(answer).substr(0, 99).copy(buffer, 99);
    return true;
}

namespace {
void insertToCut(OdEdCommandContext*)
{
    HMODULE dialogs = LoadLibraryW(u"PvReoBar.dll");
    auto place = dialogs ? reinterpret_cast<int32_t (*)(SectionPlacementParams*)>(
                               reinterpret_cast<void*>(GetProcAddress(dialogs, "UmistVPrurezu")))
                         : nullptr;
    if (!place) return;
    HWND main = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    SectionPlacementParams record;
    record.mainWindow = main;
    record.marks[0] = 3;
    record.markCount = 1;
    for (;;) {
        const int32_t answer = place(&record);
        static const char16_t digits[] = u"0123456789abcdef";
        std::u16string hex;
        for (size_t i = 0; i < sizeof record; ++i) {
            const uint8_t b = reinterpret_cast<const uint8_t*>(&record)[i];
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        ovPrintf(u"INSERTTOCUT %d %s\n", answer, hex.c_str());
        if (answer != 2) break;
        record.barsPlaced = 1;
    }
    DestroyWindow(main);
}
}  // namespace

void RegisterSectionCommands()
{
    odedRegCmds()->addCommand(u"BAR_UI_TEST", u"YlRcInsertToCut", u"YlRcInsertToCut", OdEdCommand::kModal,
                              insertToCut);
}
#else
MODULE_EXPORT bool SelectBar(char16_t* buffer, bool)
{
    call_log::add("SECTION SelectBar");
    if (g_selected.empty()) return false;
    g_selected.substr(0, 99).copy(buffer, 99);
    return true;
}
#endif
