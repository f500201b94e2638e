// ATL's image class over the GDI+ file decoders: an image file (BMP, PNG, JPEG, TIFF) read whole into
// pixels, drawn into a context stretched as COLORONCOLOR stretches.
#pragma once

#include <memory>

#include "ui/bitmap.h"
#include "win/file.h"
#include "win/types.h"

namespace ui {
struct Image;
}

namespace ATL {

class ORVA_UI_API CImage {
public:
  CImage();
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // S_OK with the file's first picture; E_FAIL for a file that is missing or that no decoder reads.
  HRESULT Load(const char16_t* fileName);
  void Destroy();
  bool IsNull() const;
  int GetWidth() const;
  int GetHeight() const;
  // The whole image into the rectangle; FALSE for an empty image or an unknown context.
  BOOL StretchBlt(HDC dc, int x, int y, int width, int height, DWORD rop = SRCCOPY) const;

private:
  std::shared_ptr<ui::Image> m_image;
};

}  // namespace ATL
