// WM_GETMINMAXINFO: a resizable top-level window (WS_THICKFRAME) is asked before each change of its
// size; a size below the minimum tracking size it answers is raised to it (0 by 0: no minimum).
#pragma once

#include "ui/user.h"

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;
