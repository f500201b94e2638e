// The screen's size as GetSystemMetrics reports it (SM_CXSCREEN, SM_CYSCREEN), settable by tests; the
// virtual desktop itself stays kDesktopWidth x kDesktopHeight.
#pragma once

#include "ui/api.h"

namespace ui {
// 0 or less brings a side back to the desktop's.
ORVA_UI_API void setScreenSize(int width, int height);
}  // namespace ui
