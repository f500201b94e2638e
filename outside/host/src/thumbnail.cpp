// The host core's thumbnails: a drawing read from its file with its references, painted as PNGOUT paints,
// in a DIB section.
#include "OvThumbnail.h"

#include <cstring>

#include "DbFile.h"
#include "DbThumbnail.h"
#include "DbXRefMan.h"
#include "HostImpl.h"
#include "OvPicture.h"
#include "ui/bitmap.h"

HBITMAP CreateThumbnail(SIZE size, const char16_t* path) {
  if (!path || !*path || size.cx <= 0 || size.cy <= 0 || size.cx > 16384 || size.cy > 16384) return nullptr;
  OdDbDatabasePtr database;
  try {
    database = odDbReadFile(OdString(path));
  } catch (...) {
    return nullptr;
  }
  if (database.isNull()) return nullptr;
  // The references as the drawing saved them, so that the picture shows what the drawing shows: each loaded
  // one read once, whatever places it, found as an open finds it (beside the drawing too); one unloaded or
  // not found draws nothing. A thumbnail tells no one what stayed unresolved.
  database->setFilename(OdString(ovhost::fullName(path)));
  try {
    const OdDbXRefLoadScope scope;
    OdDbXRefMan::loadAll(database.get());
  } catch (...) {
    // What could not be loaded draws nothing.
  }
  const ovhost::PictureScene scene =
      ovhost::collectPicture(database.get(), database->getModelSpaceId(), ovhost::pictureBackground());
  std::vector<uint32_t> pixels;
  std::string error;
  if (!ovhost::paintPicturePixels(scene, size.cx, size.cy, pixels, error)) return nullptr;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = size.cy;  // the bottom row first, as the shell expects a DIB
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return nullptr;
  const size_t stride = (size_t(size.cx) * 3 + 3) & ~size_t(3);
  auto* out = static_cast<uint8_t*>(bits);
  for (int y = 0; y < size.cy; ++y) {
    uint8_t* row = out + stride * size_t(size.cy - 1 - y);
    for (int x = 0; x < size.cx; ++x) {
      const uint32_t p = pixels[size_t(y) * size_t(size.cx) + size_t(x)];
      row[3 * x] = uint8_t(p);
      row[3 * x + 1] = uint8_t(p >> 8);
      row[3 * x + 2] = uint8_t(p >> 16);
    }
  }
  return bitmap;
}

void ovhost::storeThumbnail(OdDbDatabase* database) {
  constexpr int kWidth = 256, kHeight = 192;
  // Drawing an entity may change it (a plug-in lays out what it shows as it draws, outside undo), and a
  // save gives back the records it read: the picture is taken of a copy of the drawing.
  // A copy that cannot be made or drawn costs the file its thumbnail, never its save.
  PictureScene scene;
  try {
    const std::vector<OdUInt8> bytes = odDbSaveDrawing(database);
    OdDbFileReadOptions options;
    OdDbDatabasePtr copy = odDbLoadDrawing(bytes.data(), bytes.size(), options);
    if (copy.isNull()) {
      odDbSetThumbnailBitmap(database, {});
      return;
    }
    scene = collectPicture(copy, copy->getActiveLayoutBTRId(), pictureBackground());
  } catch (const OdError&) {
    odDbSetThumbnailBitmap(database, {});
    return;
  }
  std::vector<uint32_t> pixels;
  std::string error;
  // A drawing that cannot be painted is saved without one.
  if (!paintPicturePixels(scene, kWidth, kHeight, pixels, error)) {
    odDbSetThumbnailBitmap(database, {});
    return;
  }
  const size_t stride = (size_t(kWidth) * 3 + 3) & ~size_t(3);
  std::vector<OdUInt8> dib(sizeof(BITMAPINFOHEADER) + stride * kHeight, 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = kWidth;
  header.biHeight = kHeight;  // the bottom row first
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = DWORD(stride * kHeight);
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < kHeight; ++y) {
    OdUInt8* row = dib.data() + sizeof header + stride * size_t(kHeight - 1 - y);
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t p = pixels[size_t(y) * kWidth + size_t(x)];
      row[3 * x] = OdUInt8(p);
      row[3 * x + 1] = OdUInt8(p >> 8);
      row[3 * x + 2] = OdUInt8(p >> 16);
    }
  }
  odDbSetThumbnailBitmap(database, dib);
}
