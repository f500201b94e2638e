// A push button that shows a bitmap, on the framework's button. The colour of the bitmap's top-left pixel
// is the one meant to be transparent; the button keeps it (the headless button paints the bitmap whole).
#pragma once

#include "ui/afx.h"

class PvButtonST : public CButton {
public:
  // Shows the bitmap (not owned); the transparent colour is kept for the painting. The bitmap shown
  // before, or null.
  HBITMAP SetBitmaps(HBITMAP bitmap, COLORREF transparent) {
    m_transparent = transparent;
    ModifyStyle(0, BS_BITMAP);
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  }
  COLORREF transparentColor() const { return m_transparent; }

private:
  COLORREF m_transparent = 0;
};
