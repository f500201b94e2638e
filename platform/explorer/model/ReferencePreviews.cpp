#include "ReferencePreviews.h"

#include <cstdio>
#include <cstring>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbThumbnail.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvHostInterfaces.h"
#include "RxSystemServices.h"
#include "sds.h"
#include "ui/atlimage.h"
#include "ui/bitmap.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int kNormal = 5100;
constexpr int kError = -5001;

// The colour table's bytes by the bits per pixel, as the stored previews lay it out.
OdUInt32 colorTableBytes(int bitCount) {
  switch (bitCount) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
  }
}

bool endsDrawingType(const std::u16string& path) {
  const std::u16string upper = win::toUpper(path);
  for (const char16_t* type : {u".DWG", u".DXF", u".DWT"})
    if (upper.find(type) != std::u16string::npos) return true;
  return false;
}

// A new bitmap of width by height compatible with dc, selected into memory (which must be made already).
CBitmap* newCanvas(CDC* dc, CDC& memory, int width, int height) {
  HBITMAP handle = CreateCompatibleBitmap(dc->GetSafeHdc(), width, height);
  if (!handle) return nullptr;
  auto* bitmap = new CBitmap;
  bitmap->Attach(handle);
  ::SelectObject(memory.m_hDC, handle);
  return bitmap;
}

}  // namespace

void FitPreview(int imageWidth, int imageHeight, int width, int height, int& fitWidth, int& fitHeight) {
  const double image = double(imageWidth) / double(imageHeight);
  if (double(width) / double(height) > image) {
    fitHeight = height;
    fitWidth = int(image * height);
  } else {
    fitWidth = width;
    fitHeight = int(double(imageHeight) / double(imageWidth) * width);
  }
}

int ReadDrawingFilePreview(const char16_t* fileName, OdUInt8** buffer, OdUInt32* size, int* isBitmap,
                           OdDbDatabase*) {
  if (!fileName || !buffer || !size || !isBitmap) return kError;
  std::vector<char16_t> found(2049, 0);
  if (GlobalSearch::Find(fileName, found.data(), int32_t(found.size())) != kNormal) return kError;
  const std::u16string path = found.data();
  if (!endsDrawingType(path)) return kError;
  try {
    OdStreamBufPtr stream =
        odrxSystemServices()->createFile(OdString(path.c_str()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OdThumbnailImage preview;
    odDbGetPreviewBitmap(stream.get(), &preview);
    const std::vector<OdUInt8>* part = nullptr;
    if (!preview.bmp.empty()) {
      part = &preview.bmp;
      *isBitmap = 1;
    } else if (!preview.wmf.empty()) {
      part = &preview.wmf;
      *isBitmap = 0;
    } else {
      return kError;
    }
    *buffer = new OdUInt8[part->size()];
    std::memcpy(*buffer, part->data(), part->size());
    *size = OdUInt32(part->size());
    return kNormal;
  } catch (const OdError& e) {
    if (e.code() == eCantOpenFileWithName) {
      const std::string text = "Can't open file: " + win::utf16ToUtf8(fileName) + "\n";
      std::fputs(text.substr(0, 100).c_str(), stderr);
    }
    return kError;
  }
}

bool IsWholeDrawingPreview(const OdUInt8* buffer, OdUInt32 size) {
  if (!buffer || size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, buffer, sizeof header);
  const OdUInt64 width = header.biWidth > 0 ? OdUInt64(header.biWidth) : 1;
  const OdUInt64 height = header.biHeight > 0 ? OdUInt64(header.biHeight) : 1;
  const OdUInt64 stride = (width * header.biBitCount + 31) / 32 * 4;
  const OdUInt64 table = colorTableBytes(header.biBitCount);
  return sizeof header + table <= size && stride * height <= size - sizeof header - table;
}

CBitmap* MakeDrawingPreviewBitmap(const OvString& fileName, int width, int height, CDC* dc, OdDbDatabase* database) {
  if (!dc || !dc->GetSafeHdc() || width <= 0 || height <= 0) return nullptr;
  OdUInt8* raw = nullptr;
  OdUInt32 size = 0;
  int isBitmap = 0;
  if (ReadDrawingFilePreview(fileName.c_str(), &raw, &size, &isBitmap, database) != kNormal) return nullptr;
  std::unique_ptr<OdUInt8[]> buffer(raw);
  // A short or lying header would have the stretch read past the buffer.
  if (!isBitmap || !IsWholeDrawingPreview(buffer.get(), size)) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, buffer.get(), sizeof header);
  if (header.biWidth <= 0) header.biWidth = 1;
  if (header.biHeight <= 0) header.biHeight = 1;
  std::memcpy(buffer.get(), &header, sizeof header);

  int fitWidth = 0, fitHeight = 0;
  FitPreview(header.biWidth, header.biHeight, width, height, fitWidth, fitHeight);
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return nullptr;
  CBitmap* bitmap = newCanvas(dc, memory, width, height);
  if (!bitmap) return nullptr;
  SetStretchBltMode(memory.m_hDC, COLORONCOLOR);
  const int y = fitHeight < height ? (height - fitHeight) / 2 : 0;
  const OdUInt8* pixels = buffer.get() + sizeof header + colorTableBytes(header.biBitCount);
  StretchDIBits(memory.m_hDC, 0, y, fitWidth, fitHeight, 0, 0, header.biWidth, header.biHeight, pixels,
                reinterpret_cast<const BITMAPINFO*>(buffer.get()), DIB_RGB_COLORS, SRCCOPY);
  return bitmap;
}

CBitmap* MakeImageFilePreviewBitmap(const OvString& fileName, int width, int height, CDC* dc) {
  ATL::CImage image;
  if (image.Load(fileName.c_str()) != S_OK || !dc || !dc->GetSafeHdc() || width <= 0 || height <= 0) return nullptr;
  int fitWidth = 0, fitHeight = 0;
  FitPreview(image.GetWidth(), image.GetHeight(), width, height, fitWidth, fitHeight);
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return nullptr;
  CBitmap* bitmap = newCanvas(dc, memory, width, height);
  if (!bitmap) return nullptr;
  SetStretchBltMode(memory.m_hDC, COLORONCOLOR);
  image.StretchBlt(memory.m_hDC, 0, 0, fitWidth, fitHeight, SRCCOPY);
  return bitmap;
}

OvString FindReferenceFile(const OvString& currentPath, const OvString& title, const OvString& filter) {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaIOManager* io = interfaces ? interfaces->getIOManagerInterface() : nullptr;
  if (!io) return OvString();
  IOrvaServicesManager* services = interfaces->getServicesManagerInterface();
  sds_resbuf result{};
  result.restype = -1;
  const int32_t rc = io->fileDialog(title.c_str(), currentPath.c_str(), filter.c_str(), 0, &result, 1645, nullptr, 0);
  std::u16string chosen;
  if (rc == kNormal && result.restype == RTSTR && result.resval.rstring) chosen = result.resval.rstring;
  if (services) services->releaseResult(&result);
  for (char16_t& c : chosen) {
    if (c == u'/') c = u'\\';
    else if (c == u'|') c = u' ';
  }
  return OvString(std::u16string_view(chosen));
}

void GetRasterFileFilter(OdString& filter) {
  filter.empty();
  HMODULE engine = LoadLibraryW(u"MirenRaster.dll");
  if (!engine) return;
  using Formats = int32_t (*)(char16_t*, intptr_t, int32_t);
  if (auto formats = reinterpret_cast<Formats>(reinterpret_cast<void*>(GetProcAddress(engine, "RasterGetSupportedFormats")))) {
    std::vector<char16_t> buffer(4096, 0);
    formats(buffer.data(), 4096, 1);
    buffer.back() = 0;
    filter = OdString(buffer.data());
  }
  FreeLibrary(engine);
  filter.makeLower();
}

OdDbObjectId GetActiveViewportId(OdDbDatabase* database) {
  if (!database) return OdDbObjectId();
  if (database->getTILEMODE()) {
    OdDbViewportTablePtr table = database->getViewportTableId().safeOpenObject();
    return table->getAt(u"*Active");
  }
  // A sheet's active viewport: its own until a floating one is made active.
  OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
  if (!layout.isNull()) return layout->activeViewportId();
  return OdDbObjectId();
}
