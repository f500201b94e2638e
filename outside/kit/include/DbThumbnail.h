// The thumbnail a drawing file keeps: a device-independent bitmap (BITMAPINFOHEADER, colour table, rows)
// that a save stores after the packed body, flagged in the header, where a reader finds it without
// reading the drawing (drawing-file.md).
#pragma once

#include <cstdint>
#include <vector>

#include "DbDatabase.h"
#include "OdStreamBuf.h"

// OdDbFileHeader::flags: a thumbnail follows the packed body.
constexpr std::uint32_t kOdDbFileThumbnail = 1;

// The bitmap the database's next save stores; an empty one stores none.
ORVA_KIT_API void odDbSetThumbnailBitmap(OdDbDatabase* database, const std::vector<OdUInt8>& dib);
// The database's bitmap: set, or read whole with its file.
ORVA_KIT_API std::vector<OdUInt8> odDbThumbnailBitmap(const OdDbDatabase* database);

// A drawing file's stored previews; a part the file does not have is empty. Drawing containers keep a
// bitmap only; DXF files keep none here.
struct OdThumbnailImage {
  std::vector<OdUInt8> header;
  std::vector<OdUInt8> bmp;
  std::vector<OdUInt8> wmf;
  std::vector<OdUInt8> png;
};
// Reads the preview of the file behind the stream without reading the drawing: an empty preview for a
// file of another kind, a file without one and a thumbnail that is damaged (its length or checksum).
ORVA_KIT_API void odDbGetPreviewBitmap(OdStreamBuf* stream, OdThumbnailImage* preview);
