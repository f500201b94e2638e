// The viewer bridge as the viewer's tests see it (PvReoViewEx.orx in a folder of the tests): ReadNextObject
// sends up to ten lines of its list per call into the viewer's newGLObj and answers 0 at the end, which
// starts the list again, as the real bridge does; the camera sent back and the background asked are kept.
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "GlRequests.h"
#include "win/module.h"
#include "win/process.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::atomic<int> g_objects{0};
std::atomic<int> g_next{0};
std::atomic<int> g_calls{0};
std::atomic<int> g_terminates{0};
std::atomic<int> g_lastDensity{-1};
std::atomic<int> g_delayMs{0};
int32_t g_background = 0x0000FF;
ViewCameraRecord g_camera{};
std::atomic<int> g_cameras{0};
}  // namespace

EXPORT void DoubleReset(int objects, int delayMs) {
    g_objects = objects, g_next = 0, g_calls = 0, g_terminates = 0, g_lastDensity = -1, g_delayMs = delayMs;
    g_cameras = 0;
}
EXPORT int DoubleCalls() { return g_calls; }
EXPORT int DoubleTerminates() { return g_terminates; }
EXPORT int DoubleDensity() { return g_lastDensity; }
EXPORT int DoubleCameras() { return g_cameras; }
EXPORT const ViewCameraRecord* DoubleCamera() { return &g_camera; }
EXPORT void DoubleSetBackground(int32_t colour) { g_background = colour; }

EXPORT void ReadTerminate() {
    ++g_terminates;
    g_next = 0;
}

EXPORT uint8_t ReadNextObject(int32_t density) {
    ++g_calls;
    g_lastDensity = density;
    if (g_delayMs > 0) Sleep(static_cast<DWORD>(g_delayMs.load()));
    using Factory = intptr_t (*)(int32_t, ...);
    auto factory = reinterpret_cast<Factory>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(u"PvReoViewEx.dll"), "newGLObj")));
    int sent = 0;
    for (; sent < 10 && g_next < g_objects; ++sent, ++g_next) {
        const double i = g_next;
        double a[3] = {i, 0, 0}, b[3] = {i, 5, 2};
        if (factory) factory(1, 3, a, b, 1 + g_next % 7);
    }
    if (sent > 0) return 1;
    // The end of the list ends the reading; the next call starts it again.
    g_next = 0;
    return 0;
}

EXPORT void SetCameraToAcad(const ViewCameraRecord* record) {
    if (record) g_camera = *record;
    ++g_cameras;
}

EXPORT uint8_t GetAcadBackground(int32_t* colour) {
    if (colour) *colour = g_background;
    return 1;
}
