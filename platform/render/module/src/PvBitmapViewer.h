// The render dialog's picture: a static control drawn through Direct2D, the picture fitted to the
// control, centred, shifted by a pan offset and divided by a zoom that the mouse wheel changes.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/afx.h"
#include "ui/d2d1.h"

class PvBitmapViewer : public CStatic {
public:
  PvBitmapViewer() = default;
  ~PvBitmapViewer() override;

  // Takes width x height pixels of four bytes (B, G, R, ignored), rows from the top, and shows them.
  void setImage(std::unique_ptr<uint8_t[]> pixels, int32_t width, int32_t height);

  ID2D1Factory* factory = nullptr;
  ID2D1HwndRenderTarget* renderTarget = nullptr;
  ID2D1Bitmap* bitmap = nullptr;
  double zoom = 1.0;
  float panX = 0.0f, panY = 0.0f;  // written by the dialog while it pans

protected:
  void PreSubclassWindow() override;
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  void drawBitmap();
};
