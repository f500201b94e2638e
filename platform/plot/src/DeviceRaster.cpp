// A bitmap plot device's image copied onto a device context in tiles, so that the device never draws
// more than one tile of (1000 + 16) x 1000 pixels at a time.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Gs.h"
#include "OvPlUtils.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"

namespace {
// A tile advances by this many pixels; the overlap is drawn beyond it but not copied sideways to
// the destination.
constexpr long kTile = 1000;
constexpr long kOverlap = 8;
}  // namespace

void drawDeviceRaster(HDC destination, const RECT& rect, OdGsDevice* device) {
  if (!device) return;
  const long left = std::min(rect.left, rect.right), top = std::min(rect.top, rect.bottom);
  // The vertical extent is taken upwards, so an ordinary rectangle, whose top is less than its
  // bottom, gives a negative dy. A 2500 x 1800 one at the origin yields dx 2500, dy -1800 and an
  // output whose y runs from 1800 down to 0.
  const long dx = long(rect.right) - rect.left, dy = long(rect.top) - rect.bottom;
  const long ax = std::labs(dx), ay = std::labs(dy);
  // A reversed axis keeps its direction in the device's output.
  const OdGsDCRect output(dx < 0 ? ax : 0, dx < 0 ? 0 : ax, dy < 0 ? ay : 0, dy < 0 ? 0 : ay);
  const long stepX = dx < 0 ? -kTile : kTile, stepY = dy < 0 ? -kTile : kTile;
  // Rounded up: 2500 x 1800 takes 3 columns and 2 rows. A zero extent gives no tiles, so nothing
  // is copied.
  const long columns = (ax + kTile - 1) / kTile, rows = (ay + kTile - 1) / kTile;
  device->setOutputRect(output);
  // A single column needs no overlap. Otherwise it takes the sign of the step, so that widening a
  // tile moves both ends outwards on a reversed axis too.
  const long overlapX = columns > 1 ? (stepX < 0 ? -kOverlap : kOverlap) : 0;
  const long overlapY = rows > 1 ? (stepY < 0 ? -kOverlap : kOverlap) : 0;

  HDC memory = CreateCompatibleDC(destination);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = LONG(kTile + 2 * std::labs(overlapX));
  info.bmiHeader.biHeight = LONG(kTile);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!memory || !bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return;
  }
  // The former bitmap is kept because GDI can't delete one that is still selected; it goes back
  // before the cleanup below.
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // DIB rows are padded to four bytes.
  const size_t stride = (size_t(info.bmiHeader.biWidth) * 3 + 3) & ~size_t(3);
  std::vector<OdUInt8> line;
  for (long column = 0; column < columns; ++column) {
    for (long row = 0; row < rows; ++row) {
      const OdGsDCPoint corner(output.m_min.x + column * stepX, output.m_min.y + row * stepY);
      const OdGsDCPoint tileMin(corner.x - overlapX, corner.y - overlapY);
      const OdGsDCPoint tileMax(corner.x + stepX + overlapX, corner.y + stepY + overlapY);
      device->onSize(OdGsDCRect(0, tileMax.x - tileMin.x, 0, tileMax.y - tileMin.y));
      // The whole output in this tile's coordinates, so every tile shows its part at the same
      // scale. With three columns, the second tile starts at 1000 - 8 = 992 and its viewport runs
      // from -992 to 1508.
      const OdGsDCRect viewport(output.m_min.x - tileMin.x, output.m_max.x - tileMin.x, output.m_min.y - tileMin.y,
                                output.m_max.y - tileMin.y);
      for (int v = 0; v < device->numViews(); ++v)
        if (OdGsView* view = device->viewAt(v)) view->setViewport(viewport);
      device->update();
      OdRxDictionaryPtr properties = device->properties();
      OdGiRasterImagePtr image = properties.isNull() ? OdRxObjectPtr() : properties->getAt(OdString(u"RasterImage"));
      // A tile without an image is skipped and the others still go ahead.
      if (image.isNull()) continue;
      // Only the lines the image holds, each cut to the bitmap's row.
      const OdUInt32 lines = std::min<OdUInt32>(OdUInt32(kTile), image->pixelHeight());
      const size_t size = image->scanLineSize();
      line.resize(size);
      auto* pixels = static_cast<OdUInt8*>(bits);
      for (OdUInt32 i = 0; i < lines; ++i) {
        if (size) image->scanLines(line.data(), i, 1);
        std::memcpy(pixels + stride * i, line.data(), std::min(size, stride));
      }
      // On a reversed axis the corner is the tile's far end, so the lesser end is the destination:
      // 1800 with a step of -1000 lands at 800. The source x skips the left overlap.
      BitBlt(destination, int(left + std::min(corner.x, corner.x + stepX)), int(top + std::min(corner.y, corner.y + stepY)),
             int(kTile), int(kTile), memory, int(std::labs(overlapX)), 0, SRCCOPY);
    }
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}
