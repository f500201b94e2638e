// Thread message hooks (WH_GETMESSAGE only), the screen's resolution as GetDeviceCaps tells it, and the
// top-level windows of an owner.
#pragma once

#include <vector>

#include "ui/api.h"
#include "ui/user.h"

struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

#define WH_GETMESSAGE 3
#define HC_ACTION 0
#define LOGPIXELSX 88
#define LOGPIXELSY 90

extern "C" {
// Each message taken from the queue with PM_REMOVE (PeekMessageW, GetMessageW) first goes to the hooks of
// its thread, the last set first, as (HC_ACTION, PM_REMOVE, MSG*); a hook may change the message in place
// (one made WM_NULL is dispatched so). Only WH_GETMESSAGE is kept; the module and thread are not checked.
ORVA_UI_API HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
ORVA_UI_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
ORVA_UI_API BOOL UnhookWindowsHookEx(HHOOK hook);
// LOGPIXELSX and LOGPIXELSY: the screen's dots per inch (96 unless a test sets another); 0 otherwise.
ORVA_UI_API int GetDeviceCaps(HDC dc, int index);
}

namespace ui {
ORVA_UI_API void setScreenDpi(int dpi);
// Hooks set and not removed (a test checks that a window removed its own).
ORVA_UI_API size_t messageHookCount();
// The top-level windows that `owner` owns (null: those without an owner), oldest first.
ORVA_UI_API std::vector<HWND> ownedWindows(HWND owner);
// Contexts that another stand-in makes (the spooler's printer contexts): GetDeviceCaps asks `caps` first
// (true: *value is the answer), and DeleteDC tells `deleted`. Null pointers remove the hooks.
using DeviceCapsSource = bool (*)(HDC dc, int index, int* value);
using DcDeleted = void (*)(HDC dc);
ORVA_UI_API void setDeviceContextHooks(DeviceCapsSource caps, DcDeleted deleted);
ORVA_UI_API void notifyDcDeleted(HDC dc);
}  // namespace ui
