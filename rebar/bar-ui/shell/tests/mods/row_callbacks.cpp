// The callbacks of the rows placed relative to existing bars and of the change of length, as the tests
// set them: the bars' axis points (BarForGL), the defined marks (IsItemDef), and the section of the
// running field or row command (GetGlFormwork3/4): an element outline through the preview factory of
// the loaded PvReoInsert.dll, the cut names and the bar's pieces. Each section call is logged.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "call_log.h"
#include "win/module.h"

namespace {
using FactoryFn = void (*)(int32_t code, ...);
using NameFn = void (*)(const char16_t*, bool);
using SegmentFn = void (*)(const double*, const double*, int32_t, int32_t);
using PointFn = void (*)(double*);

// Marks 3 (an L of 300 by 200) and 5 (a straight bar of 600) until a test sets others.
std::map<int32_t, std::vector<double>> g_bars = {{3, {0, 200, 0, 0, 0, 0, 300, 0, 0}}, {5, {0, 0, 0, 600, 0, 0}}};
std::set<int32_t> g_defined;
struct Piece {
    double start[3], end[3];
    int32_t selectable, straight;
};
std::vector<Piece> g_pieces;
std::vector<std::u16string> g_sectionCuts = {u"Cut A", u"Cut B"};
int32_t g_currentSectionCut = 0;
uint8_t g_sectionAnswer = 1;

uint8_t section(const char* name, NameFn onName, SegmentFn onSegment, uint8_t flag)
{
    call_log::add("ROWCB %s %d", name, int(flag));
    if (!g_sectionAnswer) return 0;
    if (HMODULE insert = GetModuleHandleW(u"PvReoInsert.dll"))
        if (auto factory = reinterpret_cast<FactoryFn>(GetProcAddress(insert, "newGLObj1"))) {
            static const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
            factory(-2, x, y, z);
            static const double p[4][3] = {{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}};
            factory(-1, u"", 3, 0);
            factory(3, p[0], p[1], p[2], p[3], 1, 15);
        }
    if (onName)
        for (size_t i = 0; i < g_sectionCuts.size(); ++i) onName(g_sectionCuts[i].c_str(), int32_t(i) == g_currentSectionCut);
    if (onSegment)
        for (const Piece& piece : g_pieces) onSegment(piece.start, piece.end, piece.selectable, piece.straight);
    return 1;
}
}  // namespace

// The axis of a mark as x, y, z triples; a count of -1 takes the mark away (BarForGL false).
MODULE_EXPORT void RowCb_SetBar(int32_t mark, const double* points, int32_t count)
{
    if (count < 0) g_bars.erase(mark);
    else g_bars[mark] = std::vector<double>(points, points + 3 * count);
}
MODULE_EXPORT void RowCb_SetDefined(const int32_t* marks, int32_t count)
{
    g_defined = std::set<int32_t>(marks, marks + (count > 0 ? count : 0));
}
// The pieces as start (3), end (3), selectable, straight: 8 doubles each.
MODULE_EXPORT void RowCb_SetSection(uint8_t answer, const double* pieces, int32_t count, const char16_t* cuts,
                                    int32_t current)
{
    g_sectionAnswer = answer;
    g_pieces.clear();
    for (int32_t i = 0; i < count; ++i) {
        const double* p = pieces + 8 * i;
        g_pieces.push_back({{p[0], p[1], p[2]}, {p[3], p[4], p[5]}, int32_t(p[6]), int32_t(p[7])});
    }
    g_sectionCuts = call_log::splitList(cuts);
    g_currentSectionCut = current;
}
MODULE_EXPORT int RowCb_Log(int index, char* buffer, int size) { return call_log::read(index, buffer, size); }
MODULE_EXPORT void RowCb_ClearLog() { call_log::lines().clear(); }

MODULE_EXPORT uint8_t BarForGL(int32_t mark, PointFn onPoint)
{
    const auto found = g_bars.find(mark);
    if (found == g_bars.end()) return 0;
    std::vector<double> points = found->second;
    for (size_t i = 0; i + 2 < points.size(); i += 3) onPoint(&points[i]);
    return 1;
}
MODULE_EXPORT int32_t IsItemDef(int32_t mark) { return g_defined.count(mark) ? 1 : 0; }
// The current element with the section cuts as named groups, one line each across the element.
MODULE_EXPORT uint8_t GetGlFormwork2()
{
    call_log::add("ROWCB GetGlFormwork2");
    if (!g_sectionAnswer) return 0;
    HMODULE insert = GetModuleHandleW(u"PvReoInsert.dll");
    auto factory = insert ? reinterpret_cast<FactoryFn>(GetProcAddress(insert, "newGLObj1")) : nullptr;
    if (!factory) return 1;
    static const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    factory(-2, x, y, z);
    static const double p[4][3] = {{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}};
    factory(-1, u"", 3, 0);
    factory(3, p[0], p[1], p[2], p[3], 1, 15);
    for (size_t i = 0; i < g_sectionCuts.size(); ++i) {
        const double a[3] = {100.0 + 200.0 * double(i), 0, 0}, b[3] = {100.0 + 200.0 * double(i), 300, 0};
        factory(-1, g_sectionCuts[i].c_str(), 6, 0);
        factory(1, a, b, 2);
    }
    return 1;
}
MODULE_EXPORT uint8_t GetGlFormwork3(NameFn onName, SegmentFn onSegment, uint8_t flag)
{
    return section("GetGlFormwork3", onName, onSegment, flag);
}
MODULE_EXPORT uint8_t GetGlFormwork4(NameFn onName, SegmentFn onSegment, uint8_t flag)
{
    return section("GetGlFormwork4", onName, onSegment, flag);
}
