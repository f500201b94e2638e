// Dragging items of a report list: the list's notification and drag image, and the image-list drag calls,
// which draw nothing and are recorded.
#pragma once

#include <string>
#include <vector>

#include "ui/commctl.h"
#include "ui/controls.h"

// A report list tells its parent LVN_BEGINDRAG (NMLISTVIEW: the item pressed, the press point) when the
// mouse moves with the left button held after a press on an item; LVM_CREATEDRAGIMAGE (item, POINT* out:
// the item's top-left) gives a new image list of one image of the item's size.
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVM_CREATEDRAGIMAGE (LVM_FIRST + 33)

// A report list's header (LVM_GETHEADER, made at the first request; null for other lists and lists
// without a header): a child window over the list's top kListHeaderHeight pixels, drawn by the list. Its
// drag notifications go to the list as WM_NOTIFY with an NMHEADER; HDM_GETITEMCOUNT gives the columns.
#define WC_HEADER u"SysHeader32"
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDN_FIRST (0u - 300u)
#define HDN_BEGINDRAG (HDN_FIRST - 10)
#define HDN_ENDDRAG (HDN_FIRST - 11)
// A header item: with HDI_LPARAM its application data (kept per column of the list, moved and deleted with
// the column), with HDI_WIDTH and HDI_FORMAT the column's width and format.
#define HDM_GETITEMW (HDM_FIRST + 11)
#define HDM_SETITEMW (HDM_FIRST + 12)
#define HDI_WIDTH 0x0001u
#define HDI_FORMAT 0x0004u
#define HDI_LPARAM 0x0008u
struct HDITEMW {
    UINT mask;
    int cxy;
    char16_t* pszText;
    void* hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using LPHDITEMW = HDITEMW*;

// A report list scrolls sideways by pixels (LVM_SCROLL dx, dy; dy moves no rows here), between 0 and the
// columns' width less the client's; rectangles, hit tests and painting follow, and LVM_GETORIGIN (POINT*)
// answers the offset. WM_HSCROLL with SB_LINELEFT/RIGHT, SB_PAGELEFT/RIGHT, SB_LEFT/RIGHT and
// SB_THUMBPOSITION scrolls it too.
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_GETORIGIN (LVM_FIRST + 41)

struct NMHEADER {
    NMHDR hdr;
    int iItem;
    int iButton;
    void* pitem;
};
using LPNMHEADER = NMHEADER*;

extern "C" {
ORVA_UI_API BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY);
ORVA_UI_API void ImageList_EndDrag();
ORVA_UI_API BOOL ImageList_DragEnter(HWND lock, int x, int y);
ORVA_UI_API BOOL ImageList_DragLeave(HWND lock);
ORVA_UI_API BOOL ImageList_DragMove(int x, int y);
ORVA_UI_API BOOL ImageList_DragShowNolock(BOOL show);
ORVA_UI_API BOOL ImageList_SetDragCursorImage(HIMAGELIST list, int index, int hotX, int hotY);
}

namespace ui {
// The image drag calls so far ("BeginDrag 0 0 0", "DragEnter 10 20", "DragMove 10 36", "DragLeave",
// "EndDrag", "DragShowNolock 1", "SetDragCursorImage 0 0 0"), and whether a drag is under way.
ORVA_UI_API std::vector<std::string> imageDragLog();
ORVA_UI_API void clearImageDragLog();
ORVA_UI_API bool imageDragging();
}  // namespace ui
