// What list boxes and scroll bars ask their parent, and the list box's item height: the framework hands
// both questions on to the control's own object (OnChildNotify), as it does owner drawing.
#pragma once

#include "ui/controls.h"
#include "ui/user.h"

// A list box with LBS_WANTKEYBOARDINPUT asks before each key: wParam the key in the low word and the caret
// in the high word, lParam the list. The answer: -2 the parent handled the key, -1 the list's own handling,
// 0 or more the item to go to.
#define WM_VKEYTOITEM 0x002E
#define LBS_WANTKEYBOARDINPUT 0x0400u
#define LB_SETITEMHEIGHT 0x01A0

// A scroll bar asks as it paints, wParam the paint's context, lParam the bar: 0 keeps its own track and
// thumb; any other brush paints the track (NULL_BRUSH: nothing, the parent drew it) and no thumb is drawn.
#define WM_CTLCOLORSCROLLBAR 0x0137
