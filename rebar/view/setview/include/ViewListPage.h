// What the lists of the view settings ask of the page they belong to.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class CViewListPage {
public:
    virtual ~CViewListPage() = default;
    // True when the named cut is the actual element's current cut, which may not be hidden.
    virtual bool isCurrentCut(const char16_t* name) = 0;
    // Shows the element's new name in the page's element chooser.
    virtual void renameRow(int32_t row, const char16_t* name) = 0;
};

// The check mark of the lists' check columns: the frame `frame` with MERGEPAINT, then `mark` with SRCAND, at
// (x, top), the bitmap's width but at most `maxWidth`, `height` high.
void DrawCheckMark(CDC& dc, CBitmap& frame, CBitmap& mark, int x, int top, int maxWidth, int height);
// The size of a bitmap; 0, 0 for none.
CSize BitmapSize(const CBitmap& bitmap);
