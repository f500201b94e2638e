// Accelerator tables: a key pressed becomes a WM_COMMAND to a window of the program's choice
// (TranslateAcceleratorW, called from a message loop or PreTranslateMessage before dispatching).
#pragma once

#include "ui/user.h"
#include "win/accelerators.h"

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

struct HACCEL__;
using HACCEL = HACCEL__*;

extern "C" {
// The table `name` (RT_ACCELERATOR) of the module (null: the program); null with
// ERROR_RESOURCE_NAME_NOT_FOUND when it has none or it is malformed. Freed with the process.
ORVA_UI_API HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
ORVA_UI_API HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
ORVA_UI_API BOOL DestroyAcceleratorTable(HACCEL table);
// A WM_KEYDOWN or WM_SYSKEYDOWN matching a VIRTKEY entry with exactly its Shift, Ctrl and Alt state, or a
// WM_CHAR or WM_SYSCHAR matching a character entry (and its Alt): the entry's command is sent to `window`
// as WM_COMMAND (notification 1) and the answer is nonzero; the message is then not to be dispatched.
ORVA_UI_API int TranslateAcceleratorW(HWND window, HACCEL table, const MSG* message);
}
