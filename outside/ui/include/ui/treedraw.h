// Custom draw of a tree view, and the position of the last mouse message (which a tree's click handler
// hit-tests).
#pragma once

#include "ui/api.h"
#include "ui/controls.h"
#include "ui/user.h"

#define CDRF_SKIPDEFAULT 0x00000004u
#define CDIS_SELECTED 0x0001u
#define CDIS_FOCUS 0x0010u

// Asked before the paint (CDDS_PREPAINT) and, when that answer holds CDRF_NOTIFYITEMDRAW, before each
// item (CDDS_ITEMPREPAINT: `rc` the item's row, `dwItemSpec` the HTREEITEM, `lItemlParam` its data). The
// item's answer may change the label's colours; CDRF_SKIPDEFAULT leaves the item to the parent.
struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iLevel;
};

extern "C" {
// The screen position of the last mouse message taken from the queue: x in the low word, y in the high.
ORVA_UI_API DWORD GetMessagePos();
}
