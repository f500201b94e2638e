// The built-in controls: their class names, messages, styles, notifications and records, with the
// Windows numbers. Each control keeps its state in its window; notifications go to the parent as
// WM_COMMAND (code in the high word of wParam) or WM_NOTIFY.
#pragma once

#include "ui/user.h"

#include <vector>

// Gives the names and numbers by which a program creates the built-in controls, commands them and
// understands their answers. A class name makes the window, style bits shape it, messages change
// or read it, and records carry what does not fit into wParam and lParam. News travels to the
// parent, where small positive codes arrive with WM_COMMAND and the codes counted down from zero
// with WM_NOTIFY. Messages based on WM_USER repeat between classes, so one sent to the wrong kind
// of window is taken for another.
#define WC_BUTTON u"Button"
#define WC_EDIT u"Edit"
#define WC_STATIC u"Static"
#define WC_COMBOBOX u"ComboBox"
#define WC_LISTBOX u"ListBox"
#define WC_SCROLLBAR u"ScrollBar"
#define WC_LISTVIEW u"SysListView32"
#define WC_TABCONTROL u"SysTabControl32"
#define UPDOWN_CLASS u"msctls_updown32"
#define TRACKBAR_CLASS u"msctls_trackbar32"
#define PROGRESS_CLASS u"msctls_progress32"
#define WC_DIALOG u"#32770"

// These double as button ids in a dialog and as the answer of a message box. None is 0, which
// leaves 0 free for failure.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9

// ---- Buttons
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_3STATE 0x5u
#define BS_AUTO3STATE 0x6u
#define BS_GROUPBOX 0x7u
#define BS_USERBUTTON 0x8u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_OWNERDRAW 0xBu
// The low four bits hold one type number, not flags: BS_AUTOCHECKBOX (3) contains the bits of
// BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2). Test with (style & BS_TYPEMASK) == type.
#define BS_TYPEMASK 0xFu
#define BS_LEFTTEXT 0x20u
#define BS_LEFT 0x100u
#define BS_RIGHT 0x200u
// Equals BS_LEFT | BS_RIGHT, so test both bits before deciding on either side alone.
#define BS_CENTER 0x300u
#define BS_ICON 0x40u
#define BS_BITMAP 0x80u
#define BS_PUSHLIKE 0x1000u
#define BS_MULTILINE 0x2000u
#define BS_NOTIFY 0x4000u
#define BS_FLAT 0x8000u
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
#define BST_UNCHECKED 0x0
#define BST_CHECKED 0x1
#define BST_INDETERMINATE 0x2
// BM_GETSTATE joins this and the focus flag with the check state in the low two bits: 0x5 is a
// checked button held down. Mask with 3 to get the check state.
#define BST_PUSHED 0x4
#define BST_FOCUS 0x8
// Zero is also the high word of a menu command, so WM_COMMAND handlers tell the two apart by
// lParam, which holds the control's handle and is null for a menu.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// ---- Edits
#define ES_LEFT 0x0000u
#define ES_CENTER 0x0001u
#define ES_RIGHT 0x0002u
#define ES_MULTILINE 0x0004u
#define ES_UPPERCASE 0x0008u
#define ES_LOWERCASE 0x0010u
#define ES_PASSWORD 0x0020u
#define ES_AUTOVSCROLL 0x0040u
#define ES_AUTOHSCROLL 0x0080u
#define ES_NOHIDESEL 0x0100u
#define ES_READONLY 0x0800u
#define ES_WANTRETURN 0x1000u
#define ES_NUMBER 0x2000u
#define EM_GETSEL 0x00B0
// Start 0 with end -1 selects the whole text.
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
// A second name for EM_LIMITTEXT. Being the same number, the two cannot both be case labels of one
// switch.
#define EM_SETLIMITTEXT 0x00C5
#define EM_SETREADONLY 0x00CF
// The character a password edit shows for each of its characters ('*' until set).
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// ---- Statics
#define SS_LEFT 0x0u
#define SS_CENTER 0x1u
#define SS_RIGHT 0x2u
#define SS_ICON 0x3u
#define SS_BLACKRECT 0x4u
#define SS_SIMPLE 0xBu
#define SS_LEFTNOWORDWRAP 0xCu
#define SS_OWNERDRAW 0xDu
#define SS_BITMAP 0xEu
#define SS_ETCHEDHORZ 0x10u
// Five bits here, against four for buttons, because SS_ETCHEDHORZ is 0x10. The types are numbers
// to compare, not flags.
#define SS_TYPEMASK 0x1Fu
#define SS_NOPREFIX 0x80u  // '&' is shown, not taken as a mnemonic
// Without this style a static does not tell its parent of clicks.
#define SS_NOTIFY 0x100u
#define SS_CENTERIMAGE 0x200u
#define SS_SUNKEN 0x1000u
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0

// ---- Combo boxes
#define CBS_SIMPLE 0x1u
#define CBS_DROPDOWN 0x2u
// The value 3 holds the bits of both CBS_SIMPLE and CBS_DROPDOWN, so mask with 3 and compare to
// learn the type.
#define CBS_DROPDOWNLIST 0x3u
#define CBS_OWNERDRAWFIXED 0x10u
#define CBS_OWNERDRAWVARIABLE 0x20u
#define CBS_AUTOHSCROLL 0x40u
#define CBS_SORT 0x100u
#define CBS_HASSTRINGS 0x200u
// Keep results in a signed type, or a test for < 0 never holds. An item whose stored data is -1
// reads the same as a failed CB_GETITEMDATA.
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
// Matches the whole string, where CB_FINDSTRING is content with its beginning: "Red" finds
// "Reddish" only through the latter.
#define CB_FINDSTRINGEXACT 0x0158
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
// The edit field of a drop-down combo.
#define kComboEditId 1001

// ---- List boxes
#define LBS_NOTIFY 0x1u
#define LBS_SORT 0x2u
#define LBS_MULTIPLESEL 0x8u
#define LBS_OWNERDRAWFIXED 0x10u
#define LBS_HASSTRINGS 0x40u
#define LBS_EXTENDEDSEL 0x800u
#define LB_ERR (-1)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
// Meant for lists with a single selection; with LBS_MULTIPLESEL or LBS_EXTENDEDSEL use
// LB_GETSELCOUNT and LB_GETSELITEMS.
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
// List box and combo box codes part ways from here: 3 is a cancelled selection for a list box but
// CBN_SETFOCUS for a combo box. A shared handler has to know which control sent the code.
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// ---- Common notifications
#define NM_FIRST 0u
// Wraps to 0xFFFFFFFE. Each family of notifications counts down from its own base, which keeps the
// codes of different controls apart.
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)

// Custom draw of a report list: asked before the paint, each item and (when the item's answer asks for it)
// each sub-item; the answer at the sub-item stage may change the text colour.
#define CDDS_PREPAINT 0x00000001u
#define CDDS_ITEM 0x00010000u
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
// Added to the item stage: the paint of a sub-item is asked with CDDS_ITEMPREPAINT | CDDS_SUBITEM
// = 0x00030001. Compare the full stage, since a bit test for CDDS_ITEM matches both stages.
#define CDDS_SUBITEM 0x00020000u
#define CDRF_DODEFAULT 0x00000000u
#define CDRF_NEWFONT 0x00000002u
#define CDRF_NOTIFYITEMDRAW 0x00000020u
// The same value as CDRF_NOTIFYITEMDRAW. The stage being answered decides its meaning: before the
// paint it asks for the items, at an item for the sub-items.
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020u
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
// The general record comes first, so one lParam can be read as NMHDR, NMCUSTOMDRAW or this. The
// handler writes its colour into clrText, so it must work on the record itself and not on a copy.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};

// ---- List views (report mode)
#define LVS_ICON 0x0000u
#define LVS_REPORT 0x0001u
#define LVS_SMALLICON 0x0002u
#define LVS_LIST 0x0003u
// The view is a number in the low two bits. LVS_LIST (3) contains LVS_REPORT (1), so mask before
// comparing.
#define LVS_TYPEMASK 0x0003u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_SORTASCENDING 0x0010u
#define LVS_NOLABELWRAP 0x0080u
#define LVS_AUTOARRANGE 0x0100u
#define LVS_EDITLABELS 0x0200u
#define LVS_OWNERDRAWFIXED 0x0400u
#define LVS_NOCOLUMNHEADER 0x4000u
#define LVS_NOSORTHEADER 0x8000u
// Extended styles have their own numbering and go through LVM_SETEXTENDEDLISTVIEWSTYLE; as a
// window style the same 0x1 is LVS_REPORT.
#define LVS_EX_GRIDLINES 0x1u
#define LVS_EX_SUBITEMIMAGES 0x2u
#define LVS_EX_CHECKBOXES 0x4u
#define LVS_EX_FULLROWSELECT 0x20u
#define LVIF_TEXT 0x1u
#define LVIF_IMAGE 0x2u
#define LVIF_PARAM 0x4u
#define LVIF_STATE 0x8u
#define LVIS_FOCUSED 0x1u
#define LVIS_SELECTED 0x2u
#define LVIS_DROPHILITED 0x8u
// Holds a state image number shifted by 12. With check boxes 1 is unchecked and 2 checked, so a
// checked item has 0x2000.
#define LVIS_STATEIMAGEMASK 0xF000u
#define LVNI_ALL 0x0u
#define LVNI_FOCUSED 0x1u
#define LVNI_SELECTED 0x2u
#define LVCF_FMT 0x1u
#define LVCF_WIDTH 0x2u
#define LVCF_TEXT 0x4u
#define LVCF_SUBITEM 0x8u
#define LVCFMT_LEFT 0
#define LVCFMT_RIGHT 1
#define LVCFMT_CENTER 2
#define LVHT_NOWHERE 0x1u
#define LVHT_ONITEMICON 0x2u
#define LVHT_ONITEMLABEL 0x4u
#define LVHT_ONITEMSTATEICON 0x8u
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// The same value as LVHT_ONITEMSTATEICON, and so also part of LVHT_ONITEM (0xE). The flag alone
// cannot tell a point above the list from one on a state icon; look at iItem as well.
#define LVHT_ABOVE 0x8u
#define LVHT_BELOW 0x10u
// The caller puts one of these into the left member of the RECT before sending LVM_GETITEMRECT,
// which then overwrites it with the answer. Set it again for each request.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#define LVM_FIRST 0x1000
// The lists of a report list's images (LVSIL_*): a small list's image stands before the first column's
// label, which begins after it.
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// To walk the selected items, start from -1 with LVNI_SELECTED and pass each result back in until
// -1 comes out. Deleting on the way shifts the later indexes, so go on from the index before the
// deleted one.
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
// Wraps to 0xFFFFFF9C, so LVN_COLUMNCLICK, 8 below it, is 0xFFFFFF94.
#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_KEYDOWN (LVN_FIRST - 55)
// Label editing: the list puts an edit over the item's first column; Enter or the loss of the focus ends
// with the text, Esc with none (pszText null). The parent refuses to begin by answering TRUE to
// LVN_BEGINLABELEDITW and takes the new text by answering TRUE to LVN_ENDLABELEDITW.
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_EDITLABELW (LVM_FIRST + 118)
#define LVM_CANCELEDITLABEL (LVM_FIRST + 179)
#define LVM_EDITLABEL LVM_EDITLABELW
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITW
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITW
#define ODT_LISTVIEW 102
// Row geometry of the report view: a header, then rows of fixed height.
constexpr int kListHeaderHeight = 20;
// With the header shown, the row at position 5 from the top visible one covers y = 20 + 5 * 16 =
// 100 up to 116.
constexpr int kListRowHeight = 16;

// The LVIF_* bits of mask choose the fields that count. iItem and iSubItem have no bit, as they
// say which cell is meant.
struct LVITEMW {
    UINT mask;
    int iItem;
    // 0 is the item itself, shown in the first column; 1 and up are the further columns.
    int iSubItem;
    UINT state;
    // Names the bits of state that are meant. To clear the selection, give LVIS_SELECTED here and
    // 0 in state; with 0 here nothing is changed.
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
// LVM_FINDITEMW: the list looks for an item by its data (LVFI_PARAM), after the item given (-1: from the
// first).
#define LVFI_PARAM 0x0001
struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
// Also carries the result of label editing, where item.pszText is null after Esc. Check it before
// reading the text.
struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};
using NMLVDISPINFO = NMLVDISPINFOW;
// The mask takes LVCF_* bits, whose numbers differ from LVIF_*: 0x1 is the format here and the
// text there.
struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
// Only pt goes in; the control answers in flags and the indexes.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
    int iGroup;
};
// An item has just been selected when uNewState has LVIS_SELECTED and uOldState has not. Comparing
// both keeps a handler from acting on changes of the focus alone.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
// Repeats the fields of NMLISTVIEW in the same order and adds one at the end, so code that reads
// either record finds the shared fields at the same places. Keep the two in step.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// ---- Tab controls
#define TCIF_TEXT 0x1u
#define TCIF_IMAGE 0x2u
// 0x8, unlike the 0x4 of LVIF_PARAM and TVIF_PARAM; a borrowed flag would leave lParam out.
#define TCIF_PARAM 0x8u
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
// wParam gives the direction: FALSE turns the window's rectangle into the display area, TRUE a
// wanted display area into the window needed for it.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCN_FIRST (0u - 550u)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Comes before the change, and answering TRUE keeps the old tab; TCN_SELCHANGE comes once the new
// tab is current.
#define TCN_SELCHANGING (TCN_FIRST - 2)
// The display area of a tab control lies this far inside its window (the tabs take the top).
constexpr int kTabStripHeight = 24;
// Taken off at both sides, so a tab control 200 pixels wide leaves 200 - 2 * 4 = 192 for its
// pages.
constexpr int kTabMargin = 4;

struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// ---- Up-down (spin) controls
#define UDS_WRAP 0x1u
#define UDS_SETBUDDYINT 0x2u
#define UDS_ALIGNRIGHT 0x4u
#define UDS_AUTOBUDDY 0x10u
#define UDS_ARROWKEYS 0x20u
#define UDS_NOTHOUSANDS 0x80u
// Packs two 16-bit numbers into lParam, the upper limit in the low word and the lower in the high
// word. Limits beyond 16 bits need UDM_SETRANGE32, which takes them whole.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST (0u - 721u)
#define UDN_DELTAPOS (UDN_FIRST - 1)
// Sent before the position moves: iPos is the present value and iDelta the step proposed, so 5
// with -1 is about to become 4. A nonzero answer stops the change.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

// ---- Trackbars (sliders)
#define TBS_AUTOTICKS 0x1u
#define TBS_VERT 0x2u
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
// Packs the minimum into the low word and the maximum into the high word, the reverse of
// UDM_SETRANGE.
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
// Scroll codes, not toolbar messages in spite of the prefix: a trackbar sends them to its parent
// in the low word of wParam with WM_HSCROLL or WM_VSCROLL.
#define TB_THUMBPOSITION 4
#define TB_ENDTRACK 8

// ---- Progress bars
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
// Takes the limits whole in wParam and lParam, where PBM_SETRANGE has 16 bits for each.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)

// ---- Property sheets
#define PSN_FIRST (0u - 200u)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSNRET_NOERROR 0
// The answer to PSN_APPLY that refuses the page's values and keeps the sheet open.
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
// The same number as UDM_SETRANGE: send it to the sheet's window, not to a control on a page.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_SETTITLEW (WM_USER + 120)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_PAGETOINDEX (WM_USER + 131)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_IDTOINDEX (WM_USER + 133)
#define PSM_INDEXTOID (WM_USER + 134)
#define PSM_GETRESULT (WM_USER + 135)
// Arguments of PSM_PRESSBUTTON, not control ids; the wizard buttons hold 0 to 2 of the same
// series.
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_HASHELP 0x00000200u
// Ids of a property sheet's own controls.
#define ID_APPLY_NOW 0x3021
// Wizards: Back, Next and Finish in place of OK and Apply; no tabs.
#define PSH_WIZARD 0x00000020u
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#define PSWIZB_BACK 0x1u
#define PSWIZB_NEXT 0x2u
// These are bits, joined for PSM_SETWIZBUTTONS: a middle page asks for BACK | NEXT = 0x3, the last
// one for BACK | FINISH = 0x5. The PSBTN_* numbers of the same buttons are plain values and do not
// fit here.
#define PSWIZB_FINISH 0x4u
#define PSWIZB_DISABLEDFINISH 0x8u
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_SETFINISHTEXTW (WM_USER + 121)
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define AFX_IDC_TAB_CONTROL 0x3020
// The NMHDR leads here too, so a page reads hdr.code first to learn which PSN_* event it has.
struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};
using LPPSHNOTIFY = PSHNOTIFY*;

// List box tab stops (LBS_USETABSTOPS; LB_SETTABSTOPS: count, stops in dialog units; kept, and told by
// ui::listTabStops) and the dropped width of a combo box's list (CB_SETDROPPEDWIDTH answers it).
#define LBS_USETABSTOPS 0x0080u
#define LB_SETTABSTOPS 0x0192
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
namespace ui {
// The stops come back by value, so the vector stays usable after the list box changes or is gone.
// They are in dialog units and need converting before use as pixels.
ORVA_UI_API std::vector<int> listTabStops(HWND list);
}  // namespace ui
