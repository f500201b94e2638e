// PvReoEdit.orx for the edit dialog tests: the bar preview of the dialogs. The object id is the number of
// a fixture bar: 1 a bar of two bends (0,0) (100,50) (200,50) (300,100), its points first, then the view
// axes and a formwork face behind it through the dialog library's newGLObj as the viewer bridge sends
// them; any other id a bar that cannot be read. The edit plug-in's other exports are there to be bound;
// those the bar sheet and the scheme editor call write a line each into a log the test reads
// (EditPlugin_Log), and answer as the test sets them.
#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "BarEditParams.h"

#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

using PointFn = void (*)(const double*, int32_t);
using FactoryFn = void (*)(int32_t, ...);

EXPORT uint8_t EditBarPreview(void* id, PointFn callback, double* angle1, double* angle2)
{
    if (reinterpret_cast<intptr_t>(id) != 1 || !callback) return 0;
    const double points[4][3] = {{0, 0, 0}, {100, 50, 0}, {200, 50, 0}, {300, 100, 0}};
    for (int i = 0; i < 4; ++i) callback(points[i], i == 1 || i == 2);
    if (HMODULE dialogs = GetModuleHandleW(u"PvReoEdit.dll"))
        if (auto factory = reinterpret_cast<FactoryFn>(reinterpret_cast<void*>(GetProcAddress(dialogs, "newGLObj")))) {
            const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
            factory(-2, x, y, z);
            const double a[3] = {-20, -20, -10}, b[3] = {320, -20, -10}, c[3] = {320, 120, -10}, d[3] = {-20, 120, -10};
            factory(-1, static_cast<void*>(nullptr), 8, 0);
            factory(3, a, b, c, d, 8, 15);
        }
    if (angle1) *angle1 = 0;
    if (angle2) *angle2 = 0;
    return 1;
}

namespace {
std::string g_log;
uint8_t g_valid = 0, g_changeAnswer = 1, g_updateAnswer = 1, g_referenceAnswer = 1;
double g_referenceShift = 0;
std::vector<SegmentInfo> g_segments;

void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_log += line;
    g_log += ';';
}

void hand(BarEditParams* record)
{
    record->segmentInfo = g_segments.empty() ? nullptr : g_segments.data();
    record->segmentInfoCount = static_cast<int32_t>(g_segments.size());
}
}  // namespace

// The log since the last call, then emptied.
EXPORT int32_t EditPlugin_Log(char* out, int32_t size)
{
    const int32_t n = static_cast<int32_t>(g_log.size());
    if (out && size > 0) {
        std::snprintf(out, static_cast<size_t>(size), "%s", g_log.c_str());
        g_log.clear();
    }
    return n;
}
// The answers of ValidItemNumber, ChangeSeg, UpdateParams and GetRefPointAndAngle; the angle the reference
// pick adds to every segment.
EXPORT void EditPlugin_SetAnswers(uint8_t valid, uint8_t change, uint8_t update, uint8_t reference, double shift)
{
    g_valid = valid, g_changeAnswer = change, g_updateAnswer = update, g_referenceAnswer = reference;
    g_referenceShift = shift;
}
// The scheme's segments as four numbers each (length, angle, x, y), handed to the record now.
EXPORT void EditPlugin_SetSegments(const double* values, int32_t count, BarEditParams* record)
{
    g_segments.clear();
    for (int32_t i = 0; i < count; ++i)
        g_segments.push_back(SegmentInfo{values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]});
    if (record) hand(record);
}

EXPORT uint8_t EditBarSegments(void* id)
{
    note("EditBarSegments %d", static_cast<int>(reinterpret_cast<intptr_t>(id)));
    return 0;
}
EXPORT void PrepareForDistEdit(void*) { note("PrepareForDistEdit"); }
EXPORT void BackAfterDistEdit(void*) { note("BackAfterDistEdit"); }
EXPORT void CleanAfterDistEdit(void*) { note("CleanAfterDistEdit"); }
EXPORT uint8_t ValidItemNumber(int32_t mark, uint8_t variant)
{
    note("ValidItemNumber %d %d", mark, variant);
    return g_valid;
}

// The scheme editor's callbacks: a change is kept in the segments the next FillSegmentInfo hands over.
EXPORT uint8_t ChangeSeg(int32_t segment, double length, double angle, double oldLength, uint8_t angleFlag,
                         uint8_t notFirst, int32_t previous)
{
    note("ChangeSeg %d %g %g %g %d %d %d", segment, length, angle, oldLength, angleFlag, notFirst, previous);
    if (!g_changeAnswer) return 0;
    if (segment >= 0 && segment < static_cast<int32_t>(g_segments.size())) {
        if (angleFlag)
            g_segments[size_t(segment)].angle = angle;
        else
            g_segments[size_t(segment)].length = length;
    }
    return 1;
}
EXPORT void RecalcRow(double length, double angle, double* x, double* y)
{
    const double size = std::hypot(*x, *y);
    if (length != 0) {
        if (size > 1e-10) *x = *x / size * length, *y = *y / size * length;
        return;
    }
    *x = size * std::cos(angle * 3.14159265358979323846 / 180);
    *y = size * std::sin(angle * 3.14159265358979323846 / 180);
}
EXPORT uint8_t RedrawSummary()
{
    note("RedrawSummary");
    return 1;
}
EXPORT uint8_t FillSegmentInfo(BarEditParams* record)
{
    note("FillSegmentInfo");
    hand(record);
    return 1;
}
EXPORT uint8_t GetRefPointAndAngle(double* angle, BarEditParams* record)
{
    note("GetRefPointAndAngle");
    if (!g_referenceAnswer) return 0;
    for (SegmentInfo& s : g_segments) s.angle += g_referenceShift;
    *angle = g_referenceShift;
    hand(record);
    return 1;
}
EXPORT uint8_t UpdateParams(BarEditParams* record)
{
    note("UpdateParams %g %d %d", record->barDiameter, record->itemNumber, record->faceDimensions);
    return g_updateAnswer;
}
