// The 3D viewer as the viewer command's tests see it (under the file name PvReoViewEx.dll beside a copy of
// the bridge): TZViewExDialog keeps the record and CMDECHO, reads the bridge's batches to the end and once
// more, and newGLObj counts the requests each batch sent.
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "GlRequests.h"
#include "ProcAddress.h"
#include "sds.h"
#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
ViewCameraRecord g_record{};
int g_dialogs = 0;
int16_t g_echo = -1;
int g_requests = 0;
std::vector<int> g_results;  // per ReadNextObject: its answer * 1000 + the requests it sent
void (*g_beforeReading)() = nullptr;
}  // namespace

// What the test does to the drawing while the viewer is open, before the first batch.
EXPORT void DoubleBeforeReading(void (*call)()) { g_beforeReading = call; }

EXPORT intptr_t newGLObj(int32_t, ...) {
    ++g_requests;
    return 0;
}

EXPORT void TZViewExDialog(ViewCameraRecord* record) {
    ++g_dialogs;
    g_record = *record;
    sds_resbuf rb{};
    if (sds_getvar(u"CMDECHO", &rb) == RTNORM) g_echo = rb.resval.rint;
    auto next = GetProcAs<uint8_t (*)(int32_t)>(GetModuleHandleW(u"PvReoViewEx.orx"), "ReadNextObject");
    if (!next) return;
    if (g_beforeReading) g_beforeReading();
    g_results.clear();
    for (int call = 0; call < 100; ++call) {
        g_requests = 0;
        const int answer = next(0);
        g_results.push_back(answer * 1000 + g_requests);
        if (!answer) break;
    }
    // After the end the reading starts again from the first object.
    g_requests = 0;
    const int again = next(0);
    g_results.push_back(again * 1000 + g_requests);
    auto terminate = GetProcAs<void (*)()>(GetModuleHandleW(u"PvReoViewEx.orx"), "ReadTerminate");
    if (terminate) terminate();
}

EXPORT const ViewCameraRecord* DoubleRecord() { return &g_record; }
EXPORT int DoubleDialogs() { return g_dialogs; }
EXPORT int DoubleEcho() { return g_echo; }
EXPORT const std::vector<int>* DoubleResults() { return &g_results; }
