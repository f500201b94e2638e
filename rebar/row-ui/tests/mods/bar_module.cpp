// Stands in for the bar plug-in's callbacks of the row distance editor: the spacings of each set are the
// test's; every call is logged, and an application collects the dialog's spacings through SetDistArray.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "RowDistRecord.h"
#include "win/module.h"
#include "win/text.h"

// Plays the bar plug-in's side of the conversation with the editor, using module globals that the
// RowBar_ functions set, read or clear. GetDistArray feeds a set's spacings to the editor one by
// one; ModifyRowDist goes the other way and calls back into the editor library, whose values reach
// g_received through collect. Callbacks append entries ending in a semicolon to one log, so a test
// can compare the order of calls as well as their values.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::vector<double> g_sets[2];
std::vector<double> g_received;
std::string g_log;
RowDistRecord g_undoEdges;
bool g_undoDone = true;

void collect(double* value) { g_received.push_back(*value); }
std::string number(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
}  // namespace

EXPORT void RowBar_SetSpacings(int32_t set, const double* values, int32_t count)
{
    // Any set number other than 0 means the second set, here and in GetDistArray.
    g_sets[set ? 1 : 0].assign(values, values + count);
}
EXPORT void RowBar_SetUndo(const RowDistRecord* edges, int32_t done)
{
    g_undoEdges = *edges;
    g_undoDone = done != 0;
}
EXPORT const char* RowBar_Log() { return g_log.c_str(); }
EXPORT void RowBar_Reset()
{
    // Spacings and the undo and multiple rows answers survive a reset; a test that needs other
    // values has to set them again.
    g_log.clear();
    g_received.clear();
}
EXPORT int32_t RowBar_Received(double* out, int32_t capacity)
{
    const int32_t n = static_cast<int32_t>(g_received.size());
    for (int32_t i = 0; i < n && i < capacity; ++i) out[i] = g_received[static_cast<size_t>(i)];
    // Returns the full number received even when capacity is smaller, so a caller can tell that
    // the copy was cut short.
    return n;
}

EXPORT int32_t GetDistArray(void (*sink)(double), int32_t set)
{
    g_log += "get " + std::to_string(set) + ";";
    for (double v : g_sets[set ? 1 : 0]) sink(v);
    return static_cast<int32_t>(g_sets[set ? 1 : 0].size());
}

EXPORT bool ModifyRowDist(RowDistRecord* record, int32_t mode, int32_t set)
{
    // With mode 0, set 0, edges 50 and 40 and one spacing of 300 handed over, the entry reads
    // "modify 0 0 got 1 300 again 0 lead 50 trail 40;". Other modes log only the two numbers.
    g_log += "modify " + std::to_string(mode) + " " + std::to_string(set);
    if (mode == 0) {
        g_received.clear();
        auto handOver = reinterpret_cast<SetDistArrayFn>(GetProcAddress(GetModuleHandleW(u"PvReoBarEdit.dll"), "SetDistArray"));
        const uint32_t n = handOver ? handOver(&collect) : 0;
        g_log += " got " + std::to_string(n);
        for (double v : g_received) g_log += " " + number(v);
        // A second call finds no list: the editor hands its values over once.
        g_log += " again " + std::to_string(handOver ? handOver(&collect) : 0);
        g_log += " lead " + number(set ? record->pathBefore : record->perpBefore) + " trail " +
                 number(set ? record->pathAfter : record->perpAfter);
    }
    g_log += ";";
    return true;
}

EXPORT bool UndoRowDist(RowDistRecord* record, int32_t* skipFlag, double* skipValue, int32_t set)
{
    // "own" is logged only when both pointers lead into the very record passed along, not to
    // copies.
    g_log += "undo " + std::to_string(set) + (skipFlag == &record->skipFlag && skipValue == &record->skipValue ? " own" : "") + ";";
    // A refused undo is still logged but leaves the record's edges untouched.
    if (!g_undoDone) return false;
    record->pathBefore = g_undoEdges.pathBefore;
    record->pathAfter = g_undoEdges.pathAfter;
    record->perpBefore = g_undoEdges.perpBefore;
    record->perpAfter = g_undoEdges.perpAfter;
    return true;
}

namespace {
int32_t g_multiRowAnswer = 1;
}
EXPORT void RowBar_SetMultiRowAnswer(int32_t answer) { g_multiRowAnswer = answer; }
EXPORT int32_t SettingMultiRow(double* rowDistance, double* maxOffset, double* minOffset, int32_t flag)
{
    g_log += "multirow " + number(*rowDistance) + " " + number(*maxOffset) + " " + number(*minOffset) + " " +
             std::to_string(flag) + ";";
    return g_multiRowAnswer;
}
EXPORT void SettingCover(double* cover) { g_log += "cover " + number(*cover) + ";"; }
