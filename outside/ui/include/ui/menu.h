// Menus from resource modules and pop-up menus answered by the scripted user.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/user.h"

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

#define MF_BYCOMMAND 0x0000u
#define MF_BYPOSITION 0x0400u
#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_BITMAP 0x0004u
#define MF_UNCHECKED 0x0000u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_MENUBARBREAK 0x0020u
#define MF_MENUBREAK 0x0040u
#define MF_OWNERDRAW 0x0100u
#define MF_SEPARATOR 0x0800u
#define MF_DEFAULT 0x1000u

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_ENABLED 0x0000u
#define MFS_GRAYED 0x0003u
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x0001u
#define MIIM_ID 0x0002u
#define MIIM_SUBMENU 0x0004u
#define MIIM_CHECKMARKS 0x0008u
#define MIIM_TYPE 0x0010u
#define MIIM_DATA 0x0020u
#define MIIM_STRING 0x0040u
#define MIIM_BITMAP 0x0080u
#define MIIM_FTYPE 0x0100u

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
// The same with text in the ANSI code page.
struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFOA = MENUITEMINFOA*;
// The narrow calls copy one form into the other byte for byte; only the text pointer's type differs.
static_assert(sizeof(MENUITEMINFOA) == sizeof(MENUITEMINFOW));
static_assert(offsetof(MENUITEMINFOA, dwTypeData) == offsetof(MENUITEMINFOW, dwTypeData) &&
              offsetof(MENUITEMINFOA, cch) == offsetof(MENUITEMINFOW, cch) &&
              offsetof(MENUITEMINFOA, hbmpItem) == offsetof(MENUITEMINFOW, hbmpItem));

extern "C" {
ORVA_UI_API HMENU CreateMenu();
ORVA_UI_API HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups.
ORVA_UI_API BOOL DestroyMenu(HMENU menu);
ORVA_UI_API BOOL IsMenu(HMENU menu);
// A menu resource of the module (null module: the program).
ORVA_UI_API HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
ORVA_UI_API BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
ORVA_UI_API BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
ORVA_UI_API BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
// DeleteMenu destroys a pop-up it removes; RemoveMenu keeps it.
ORVA_UI_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
ORVA_UI_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
ORVA_UI_API int GetMenuItemCount(HMENU menu);
ORVA_UI_API UINT GetMenuItemID(HMENU menu, int position);
ORVA_UI_API HMENU GetSubMenu(HMENU menu, int position);
ORVA_UI_API int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);
ORVA_UI_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
ORVA_UI_API DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
ORVA_UI_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The window's system menu (made at the first call, with its Close item SC_CLOSE); revert forgets it.
ORVA_UI_API HMENU GetSystemMenu(HWND window, BOOL revert);
ORVA_UI_API BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
ORVA_UI_API BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
ORVA_UI_API BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
ORVA_UI_API BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
// The check-mark bitmaps of an item (MIIM_CHECKMARKS); null bitmaps restore the default marks.
ORVA_UI_API BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
// Sends WM_INITMENUPOPUP to the owner; owner-drawn items of the menu are then measured (WM_MEASUREITEM)
// and drawn (WM_DRAWITEM, ODT_MENU, one below the other) by the owner into the pop-up's drawing
// (ui::popupDrawing). Then it takes the next answer of the scripted user (0 when none: the menu is
// dismissed). The command reaches the owner as a posted WM_COMMAND, or is returned with
// TPM_RETURNCMD. A command that is not an enabled item of the menu is refused like a dismissal.
ORVA_UI_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
}

namespace ui {
// The command the next pop-up menu answers (0: dismissed). With a picture name the menu, as it opens,
// writes its picture as <picture>.png into the snapshot folder (ORVA_UI_SNAPSHOTS, else the working folder):
// its items one below the other, separators, check marks, grey texts, submenu arrows.
ORVA_UI_API void menuPushAnswer(UINT command, const std::string& picture = {});
struct PopupRecord {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    POINT at;
    UINT answer = 0;
    bool refused = false;  // the queued command was no enabled item
};
ORVA_UI_API std::vector<PopupRecord> popupLog();
// Empties the log and the queued answers.
ORVA_UI_API void popupClear();
}  // namespace ui
