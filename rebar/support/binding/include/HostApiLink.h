// The CAD host's windows and status bar for dialog libraries, through the base plug-in's forwarders,
// bound by name. Nothing is reported: a missing module or export leaves members null, and users test them.
#pragma once

#include <cstdint>

#include "win/types.h"

struct MSG;
struct POINT;

class HostApiLink {
public:
    // Non-zero when the filter handled the message (a MSG, passed untyped as the host declares it).
    using MessageFilter = int32_t (*)(void* message);

    HostApiLink();
    HostApiLink(const HostApiLink&) = delete;
    HostApiLink& operator=(const HostApiLink&) = delete;
    ~HostApiLink();

    int32_t (*RegisterFilterMsg)(MessageFilter filter);
    int32_t (*RemoveFilterMsg)(MessageFilter filter);
    int32_t (*RegisterWatchMsg)(MessageFilter watch);
    int32_t (*RemoveWatchMsg)(MessageFilter watch);
    void* (*GetAcadWinApp)();
    void* (*GetAcadDoc)();
    HWND (*GetAcadDwgView)();
    HWND (*GetAcadFrame)();
    void* (*GetAcadTextCmdLine)();
    HINSTANCE (*GetAcadResourceInstance)();
    void (*CoordFromPixelToWorld)(const POINT* pixel, double* world);
    int32_t (*CoordFromPixelToWorld1)(int32_t view, const POINT* pixel, double* world);
    int32_t (*CoordFromWorldToPixel)(int32_t view, const double* world, POINT* pixel);
    int32_t (*GetWinNum)(int32_t x, int32_t y);
    int32_t (*SetStatusBarProgressMeter)(const char16_t* label, int32_t low, int32_t high);
    int32_t (*SetStatusBarProgressMeterPos)(int32_t position);
    void (*RestoreStatusBar)();
    // Model-space and paper-space background colours, red + green * 256 + blue * 65536.
    int32_t (*GetCurrentColors)(uint32_t* colours);
    int32_t (*SetCurrentColors)(void* colours);
    HMODULE module;
};
