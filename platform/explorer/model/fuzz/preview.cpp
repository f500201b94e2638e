// The stored preview of a drawing file read and drawn from thumbnails of any bytes. The first byte picks
// how the rest is used: even, as the thumbnail of a drawing saved for the run; odd, as the whole file.
// ReadDrawingFilePreview and MakeDrawingPreviewBitmap answer, never read past what the file holds.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "DbFile.h"
#include "DbThumbnail.h"
#include "OdaKit.h"
#include "ReferencePreviews.h"
#include "ui/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = (odInitialize(nullptr), true);
  (void)started;
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("explorer_preview_" + std::to_string(::getpid()) + ".dwg");
  if (size == 0) return 0;
  std::vector<OdUInt8> bytes(data + 1, data + size);
  if ((data[0] & 1) == 0) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    odDbSetThumbnailBitmap(db, bytes);
    bytes = odDbSaveDrawing(db);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  const std::u16string name = file.u16string();
  OdUInt8* buffer = nullptr;
  OdUInt32 length = 0;
  int isBitmap = 0;
  if (ReadDrawingFilePreview(name.c_str(), &buffer, &length, &isBitmap, nullptr) == 5100) {
    std::unique_ptr<OdUInt8[]> owned(buffer);
    IsWholeDrawingPreview(buffer, length);
  }
  static CDC screen;
  if (!screen.m_hDC) screen.Attach(::CreateCompatibleDC(nullptr));
  if (screen.m_hDC) {
    delete MakeDrawingPreviewBitmap(OvString(std::u16string_view(name)), 64, 48, &screen, nullptr);
    delete MakeDrawingPreviewBitmap(OvString(std::u16string_view(name)), 7, 300, &screen, nullptr);
  }
  return 0;
}
