// The further common controls: tree view, image lists, toolbar and status bar, with the Windows numbers.
// They keep their state and notify their parents; they do not paint their items.
#pragma once

#include <optional>
#include <vector>

#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/menu.h"

// Declares the window class names, message numbers, flags and records through which a program
// drives the tree view, toolbar, status bar and tooltips, plus the functions of image lists. A
// program sends a control a message, often with a record whose fields it filled, and hears back
// through a notification whose record begins with an NMHDR. Image lists stand apart: they are
// handles worked by functions, and ui::imageList gives a copy of what one holds. Many message and
// style numbers repeat from one control to the next, so a number has a meaning only together with
// the class of the window it goes to.
#define WC_TREEVIEW u"SysTreeView32"
#define TOOLBARCLASSNAME u"ToolbarWindow32"
#define STATUSCLASSNAME u"msctls_statusbar32"

// ---- Image lists: the images are the bitmaps and icons added (resource numbers here), not pixels.
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;
#define ILC_MASK 0x0001u
#define ILC_COLOR 0x0000u
#define ILC_COLORDDB 0x00FEu
#define ILC_COLOR4 0x0004u
#define ILC_COLOR8 0x0008u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR24 0x0018u
// The depth flags are numbers, equal to the bits per pixel (0x18 is 24), so compare them whole.
// ILC_COLOR24 is 0x10 | 0x08 and would also pass a bit test for ILC_COLOR8 or ILC_COLOR16.
// ILC_MASK is a separate bit that is added to one of them.
#define ILC_COLOR32 0x0020u
#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u
#define ILD_MASK 0x0010u
// Both values have a nonzero top byte, which an ordinary RGB colour leaves at zero (white is
// 0x00FFFFFF), so neither can be mistaken for a real colour.
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

extern "C" {
ORVA_UI_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
ORVA_UI_API BOOL ImageList_Destroy(HIMAGELIST list);
ORVA_UI_API int ImageList_GetImageCount(HIMAGELIST list);
ORVA_UI_API BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
// Each bitmap is one image (bitmaps carry no width here); the index of the new image, -1 on failure.
ORVA_UI_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
ORVA_UI_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// index -1 adds the icon.
ORVA_UI_API int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
ORVA_UI_API BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// index -1 removes every image.
ORVA_UI_API BOOL ImageList_Remove(HIMAGELIST list, int index);
ORVA_UI_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
ORVA_UI_API COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
ORVA_UI_API COLORREF ImageList_GetBkColor(HIMAGELIST list);
// Records a blit of the image's size at x, y.
ORVA_UI_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
}
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
// Since -1 means every image here and is also what a failed ImageList_Add returns, check an index
// before handing it to ImageList_Remove: an unchecked failure would empty the list.
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)

namespace ui {
// One picture of a list, either a bitmap with an optional mask or key colour, or an icon. The
// struct has no destructor, so dropping an entry releases none of its handles.
struct ImageEntry {
    HBITMAP image = nullptr;  // null for an icon
    HBITMAP mask = nullptr;
    // CLR_NONE stands for no key colour. Zero could not serve, as it is black and a valid key.
    COLORREF maskColor = CLR_NONE;  // ImageList_AddMasked
    HICON icon = nullptr;
    // Tells whether the bitmap must be deleted along with the list's entry. Copying an entry
    // copies this flag and the handle but not the bitmap, so a copy must not be used to delete it.
    bool ownsImage = false;  // image is the list's copy of a bitmap the program made
    // A resource number is unique only within its module, so the icon can be looked up later only
    // together with this.
    HMODULE module = nullptr;  // the resource module current when the icon was added
};
// Returned by value, so it is a snapshot that does not follow later changes to the list. A live
// list without images gives an empty vector, which differs from the nullopt of a dead handle.
struct ImageListInfo {
    int cx = 0, cy = 0;
    UINT flags = 0;
    int grow = 0;
    COLORREF bkColor = CLR_NONE;
    std::vector<ImageEntry> images;
};
// What an image list holds; nullopt for a handle that is no live image list.
ORVA_UI_API std::optional<ImageListInfo> imageList(HIMAGELIST list);
}  // namespace ui

// ---- Tree view
struct TREEITEM__;
using HTREEITEM = TREEITEM__*;
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
// The four markers are small negative numbers cast to pointers: TVI_FIRST, TVI_LAST and TVI_SORT
// are TVI_ROOT plus 1, 2 and 3, at the very top of the address space where no item lies. Compare
// them before following an HTREEITEM. TVI_ROOT names a parent, the others a place among its
// children.
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))
// A marker, not a string: the text is asked for through TVN_GETDISPINFO when needed. Code that
// reads pszText has to compare with this value first, as following it would fault.
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<intptr_t>(-1)))
#define I_CHILDRENCALLBACK (-1)

#define TVS_HASBUTTONS 0x0001u
#define TVS_HASLINES 0x0002u
#define TVS_LINESATROOT 0x0004u
#define TVS_EDITLABELS 0x0008u
#define TVS_DISABLEDRAGDROP 0x0010u
#define TVS_SHOWSELALWAYS 0x0020u
#define TVS_CHECKBOXES 0x0100u
#define TVS_TRACKSELECT 0x0200u
#define TVS_SINGLEEXPAND 0x0400u
#define TVS_FULLROWSELECT 0x1000u

#define TVIF_TEXT 0x0001u
#define TVIF_IMAGE 0x0002u
#define TVIF_PARAM 0x0004u
#define TVIF_STATE 0x0008u
#define TVIF_HANDLE 0x0010u
#define TVIF_SELECTEDIMAGE 0x0020u
#define TVIF_CHILDREN 0x0040u
#define TVIS_SELECTED 0x0002u
#define TVIS_CUT 0x0004u
#define TVIS_DROPHILITED 0x0008u
#define TVIS_BOLD 0x0010u
#define TVIS_EXPANDED 0x0020u
#define TVIS_EXPANDEDONCE 0x0040u
#define TVIS_OVERLAYMASK 0x0F00u
// Four bits hold the number of a state image, not four flags: image 2 is stored as 2 << 12 =
// 0x2000, and the largest number is 15.
#define TVIS_STATEIMAGEMASK 0xF000u
#define TVE_COLLAPSE 0x0001u
#define TVE_EXPAND 0x0002u
#define TVE_TOGGLE 0x0003u
// A flag added to TVE_COLLAPSE (together 0x8001), while the three codes before it are plain
// numbers. TVE_TOGGLE is 3, so a bit test for TVE_EXPAND would match it as well.
#define TVE_COLLAPSERESET 0x8000u
#define TVGN_ROOT 0x0000u
#define TVGN_NEXT 0x0001u
#define TVGN_PREVIOUS 0x0002u
#define TVGN_PARENT 0x0003u
#define TVGN_CHILD 0x0004u
#define TVGN_FIRSTVISIBLE 0x0005u
#define TVGN_NEXTVISIBLE 0x0006u
#define TVGN_PREVIOUSVISIBLE 0x0007u
#define TVGN_DROPHILITE 0x0008u
#define TVGN_CARET 0x0009u
#define TVGN_LASTVISIBLE 0x000Au
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2
#define TVC_UNKNOWN 0x0000u
#define TVC_BYMOUSE 0x0001u
#define TVC_BYKEYBOARD 0x0002u
#define TVHT_NOWHERE 0x0001u
#define TVHT_ONITEMICON 0x0002u
#define TVHT_ONITEMLABEL 0x0004u
#define TVHT_ONITEMINDENT 0x0008u
#define TVHT_ONITEMBUTTON 0x0010u
#define TVHT_ONITEMRIGHT 0x0020u
#define TVHT_ONITEMSTATEICON 0x0040u
// Adds up to 0x46. The button, the indent and the space right of the label are left out, so a
// click on the expand button does not count as one on the item.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100u
#define TVHT_BELOW 0x0200u

#define TV_FIRST 0x1100
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEM TVM_SETITEMW

// Unsigned arithmetic wraps below zero: 0u - 400u is 0xFFFFFE70, and TVN_SELCHANGEDW is
// 0xFFFFFE3D. Keep the u suffix, so that the codes compare as unsigned numbers.
#define TVN_FIRST (0u - 400u)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_GETDISPINFO TVN_GETDISPINFOW
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_DELETEITEM TVN_DELETEITEMW

// The mask says, by TVIF_* bits, which of the other fields count; a field whose bit is missing is
// to be treated as unset. The same record serves for setting and for asking.
struct TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    // The room in pszText, in characters, when the text is being asked for.
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TVITEM = TVITEMW;
using LPTVITEMW = TVITEMW*;
struct TVINSERTSTRUCTW {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMW item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTW;
// The NMHDR comes first, so the lParam of WM_NOTIFY can be read as an NMHDR and, once its code is
// known, cast to this record. The other notification records keep the same order.
struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action;  // TVC_* for a selection, TVE_* for an expansion
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = NMTREEVIEWW*;
struct NMTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
};
using NMTVDISPINFO = NMTVDISPINFOW;
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
// The caller fills pt; flags and hItem are the answer.
struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
// Rows of fixed height; each level is indented by the indent (19 by default).
constexpr int kTreeRowHeight = 16;
// An item two levels deep is thus shifted by 2 * 19 = 38 pixels, and three rows take 3 * 16 = 48.
// TVM_SETINDENT can replace the indent, so ask the control where the real one matters.
constexpr int kTreeIndent = 19;

// ---- Toolbar
#define TBSTATE_CHECKED 0x01u
#define TBSTATE_PRESSED 0x02u
// A button works only with this bit set: an fsState of 0 means disabled. A usable button that is
// checked has 0x04 | 0x01 = 0x05.
#define TBSTATE_ENABLED 0x04u
#define TBSTATE_HIDDEN 0x08u
#define TBSTATE_INDETERMINATE 0x10u
#define TBSTATE_WRAP 0x20u
#define TBSTYLE_BUTTON 0x0000u
#define TBSTYLE_SEP 0x0001u
#define TBSTYLE_CHECK 0x0002u
#define TBSTYLE_GROUP 0x0004u
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008u
// From here on the styles belong to the toolbar window. They do not fit the BYTE fsStyle of a
// button, where 0x0100 would be cut to 0.
#define TBSTYLE_TOOLTIPS 0x0100u
#define TBSTYLE_WRAPABLE 0x0200u
#define TBSTYLE_FLAT 0x0800u
#define TBSTYLE_LIST 0x1000u
#define TBSTYLE_TRANSPARENT 0x8000u
// Goes through TB_SETEXTENDEDSTYLE alone; among the ordinary styles the same number is
// TBSTYLE_SEP.
#define TBSTYLE_EX_DRAWDDARROWS 0x0001u
#define BTNS_BUTTON TBSTYLE_BUTTON
#define BTNS_SEP TBSTYLE_SEP
#define BTNS_CHECK TBSTYLE_CHECK
#define BTNS_GROUP TBSTYLE_GROUP
#define BTNS_CHECKGROUP TBSTYLE_CHECKGROUP
#define BTNS_DROPDOWN TBSTYLE_DROPDOWN
#define CCS_TOP 0x0001u
#define CCS_NORESIZE 0x0004u
// Contains the bit of CCS_TOP, so a test has to be (style & 3) == CCS_BOTTOM.
#define CCS_BOTTOM 0x0003u
#define CCS_NOPARENTALIGN 0x0008u

#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
// Turns a command id into a position. It is needed because some messages, such as TB_ENABLEBUTTON,
// name a button by its command id and others, such as TB_GETBUTTON, by its index.
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_INSERTBUTTONW (WM_USER + 67)
#define TB_ADDBUTTONSW (WM_USER + 68)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)
#define TB_INSERTBUTTON TB_INSERTBUTTONW
#define TB_ADDBUTTONS TB_ADDBUTTONSW
#define TBN_FIRST (0u - 700u)
#define TBN_DROPDOWN (TBN_FIRST - 10)
#define TBDDRET_DEFAULT 0
#define TBDDRET_NODEFAULT 1

struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    // Pads the two ints and two bytes before it to 16 bytes, so the pointer-sized fields that
    // follow are aligned.
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;
struct NMTOOLBARW {
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPWSTR pszText;
    RECT rcButton;
};
using NMTOOLBAR = NMTOOLBARW;
using LPNMTOOLBAR = NMTOOLBARW*;
// Buttons lie in one row from the left; a separator is 8 pixels wide.
constexpr int kToolbarSeparatorWidth = 8;

// ---- Status bar
#define SBT_NOBORDERS 0x0100u
#define SBT_POPOUT 0x0200u
#define SBT_OWNERDRAW 0x1000u
// The part number takes the low byte of SB_SETTEXT's wParam and the SBT_* flags lie above it: part
// 1 without borders is 0x0101. This value is therefore no ordinary part.
#define SB_SIMPLEID 0x00FF
#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETTEXT SB_SETTEXTW
#define SB_GETTEXT SB_GETTEXTW
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHW
// The bar's height; it lies along the bottom of its parent, as the toolbar lies along the top.
constexpr int kStatusBarHeight = 20;
// With both bars in a client area 300 pixels high, 300 - 28 - 20 = 252 remain, beginning at y =
// 28.
constexpr int kToolbarHeight = 28;

// ---- Tooltips: the tools are kept with their texts and rectangles; a tip is never shown, the mouse
// messages relayed only tell which tool the mouse is over.
#define TOOLTIPS_CLASS u"tooltips_class32"
#define TTS_ALWAYSTIP 0x01u
#define TTS_NOPREFIX 0x02u
// With this flag uId holds a window handle instead of a number, and the whole window is the tool.
#define TTF_IDISHWND 0x0001u
#define TTF_SUBCLASS 0x0010u
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_HITTESTW (WM_USER + 55)
#define TTM_ENUMTOOLSW (WM_USER + 58)
#define TTM_GETCURRENTTOOLW (WM_USER + 59)
#define TTM_ADDTOOL TTM_ADDTOOLW
#define TTM_HITTEST TTM_HITTESTW
// The pair of hwnd and uId identifies a tool, so the same uId may be used under different windows.
struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using TOOLINFO = TOOLINFOW;
using LPTOOLINFOW = TOOLINFOW*;
// The window and point are filled by the caller; ti receives the tool found there.
struct TTHITTESTINFOW {
    HWND hwnd;
    POINT pt;
    TOOLINFOW ti;
};
using LPTTHITTESTINFOW = TTHITTESTINFOW*;
