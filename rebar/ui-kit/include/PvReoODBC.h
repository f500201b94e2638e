// PvReoODBC.dll: the text service. Callers bind these by name; the declarations give the exact signatures.
#pragma once

#include <cstdint>

#include "win/types.h"

struct HMENU__;
using HMENU = HMENU__*;

#if defined(PVREOODBC_BUILD)
#define PVREOODBC_API extern "C" __attribute__((visibility("default")))
#else
#define PVREOODBC_API extern "C"
#endif

// Result codes of tzODBCTestW.
enum : int32_t {
    TZODBC_OK = 0,
    TZODBC_NO_MDB = 3,
    TZODBC_CONNECT_FAILED = 4,
    TZODBC_NO_DRIVER = 5,
};

// Lookup modes of tzODBCStringW (flags & 0xFF00); a low byte of 1 asks for the DEV text.
enum : int32_t {
    TZODBC_FIND_DEV = 0x100,
    TZODBC_FIND_UI_GIVE_DEV = 0x200,
    TZODBC_FIND_DEV_GIVE_CZ = 0x400,
    TZODBC_FIND_CZ = 0x800,
    TZODBC_DEV_TEXT = 0x01,
};

// folder ends with a path separator; the database file names are appended to it.
PVREOODBC_API int32_t tzODBCInitW(const char16_t* folder, uint8_t loadTexts, int32_t uiLanguageId, HWND mainWindow,
                                  int32_t assistLanguageId);
PVREOODBC_API void tzODBCExit();
PVREOODBC_API int32_t tzODBCIsInitialized();
PVREOODBC_API int32_t tzODBCTestW(const char16_t* folder, int32_t uiLanguageId, HWND mainWindow,
                                  int32_t assistLanguageId, int32_t* usesPlatformDriver);
PVREOODBC_API int32_t tzODBCIsAccess32Installed();
PVREOODBC_API int32_t tzODBCStringW(int32_t group, int32_t id, char16_t* buffer, int32_t capacity, int32_t dialogId,
                                    HMODULE module, int32_t flags);
PVREOODBC_API void tzODBCAssistShow();
PVREOODBC_API void tzODBCAssistHide();

// Translation of windows: texts of the loaded language replace the template's; a text that is not found
// leaves its window, menu item or tab as it was. Nothing happens without a text store.
// The dialog's caption (group, dialogId, dialogId) and its controls (group, dialogId, control id); the
// children of a control under (group, control id, child id).
PVREOODBC_API void tzODBCDialog(HWND window, int32_t group, int32_t dialogId);
// Commands by (group, dialogId, command id); pop-ups by (group, dialogId, 65536 * n), n counting the pop-ups
// depth first, each before its own sub-menus; ten levels at most.
PVREOODBC_API void tzODBCMenu(HMENU menu, int32_t group, int32_t dialogId);
// The sheet's buttons by (4, 0, id), its tabs by (group, page id, page id); flags 0x10000 also translates
// each created page as a dialog.
PVREOODBC_API void tzODBCSheet(HWND sheet, int32_t group, int32_t flags);
