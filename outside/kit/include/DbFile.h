// Drawing files: the kit's own binary container (saved under the ".dwg" name) and DXF text. Readers take
// a whole file image and give a complete database or an OdError, never part of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "OdError.h"

// Failures of drawing-file reading, in a range of their own (see DbResultCodes.h).
constexpr OdResult eBadDwgHeader = static_cast<OdResult>(430);             // not a drawing container, or its header is damaged
constexpr OdResult eDwgObjectImproperlyRead = static_cast<OdResult>(431);  // damaged or truncated contents

namespace OdDb {
enum SaveType { kDwg = 0, kDxf = 1 };
}

// The fixed part at the start of a drawing container (little-endian); the zlib-packed body follows.
struct OdDbFileHeader {
  char magic[8];            // "ORVADWG\x1A"
  std::uint16_t format;     // container layout version (kOdDbFileFormat)
  std::uint16_t dwgVersion; // OdDb::DwgVersion the drawing was saved as
  std::uint32_t flags;      // kOdDbFileThumbnail (DbThumbnail.h): a thumbnail follows the body
  std::uint64_t bodyLength; // bytes of the body once inflated
  std::uint64_t packedLength;  // bytes of packed body after this header
  std::uint32_t packedCrc;  // CRC-32 of the packed body
  std::uint32_t headerCrc;  // CRC-32 of the 36 bytes before it
};
static_assert(sizeof(OdDbFileHeader) == 40, "drawing container header is 40 bytes");
static_assert(offsetof(OdDbFileHeader, bodyLength) == 16 && offsetof(OdDbFileHeader, packedCrc) == 32 &&
                  offsetof(OdDbFileHeader, headerCrc) == 36,
              "drawing container header layout");
constexpr std::uint16_t kOdDbFileFormat = 1;

// What the DXF reader made of a file's entities (BLOCKS and ENTITIES sections).
struct OdDbDxfReadCounts {
  int entities = 0;    // entities in the file
  int understood = 0;  // of them, read into the database
};

// What a reader is asked to do and what it tells back.
struct OdDbFileReadOptions {
  // Object streams are read in the strict mode of the typed filer: a field read as another type than it
  // was written, or left unread, is an error.
  bool strict = false;
  // Receives a line per thing skipped or kept as a proxy (may be null).
  std::vector<OdString>* warnings = nullptr;
  // DXF only: receives the entity counts (may be null).
  OdDbDxfReadCounts* dxfCounts = nullptr;
  // Receives the handle of each object of a loaded class that could not be read and is kept as stored: its
  // stream damaged, or of a newer version of its class (may be null).
  std::vector<OdDbHandle>* keptAsStored = nullptr;
};

// ---- the container
ORVA_KIT_API std::vector<OdUInt8> odDbSaveDrawing(OdDbDatabase* database,
                                                 OdDb::DwgVersion version = OdDb::kDHL_CURRENT);
ORVA_KIT_API OdDbDatabasePtr odDbLoadDrawing(const OdUInt8* data, std::size_t size,
                                            const OdDbFileReadOptions& options = OdDbFileReadOptions());

// ---- DXF (text, AC1015 or later)
ORVA_KIT_API std::string odDbSaveDxf(OdDbDatabase* database, int precision = 16);
// The same, an entity that cannot be written (its writing fails) left out whole with what it owns, and a
// line for it in leftOut: "Entity <handle> (<type>) could not be written: <why>". Without a list, as
// above, such an entity fails the whole write with that text.
ORVA_KIT_API std::string odDbSaveDxf(OdDbDatabase* database, int precision, std::vector<OdString>* leftOut);
ORVA_KIT_API OdDbDatabasePtr odDbLoadDxf(const char* data, std::size_t size,
                                        const OdDbFileReadOptions& options = OdDbFileReadOptions());

// ---- files (Windows-form or Linux paths)
// Writes a new file beside path and renames it over path only when complete (win::replaceFileAtomically);
// the old file stays on any failure.
// DXF: with dxfLeftOut, an entity that cannot be written is left out and named there (odDbSaveDxf).
ORVA_KIT_API void odDbWriteFile(OdDbDatabase* database, const OdString& path, OdDb::SaveType type = OdDb::kDwg,
                                OdDb::DwgVersion version = OdDb::kDHL_CURRENT, int dxfPrecision = 16,
                                std::vector<OdString>* dxfLeftOut = nullptr);
// Reads a container, or DXF when the file does not start with the container's magic.
ORVA_KIT_API OdDbDatabasePtr odDbReadFile(const OdString& path,
                                         const OdDbFileReadOptions& options = OdDbFileReadOptions());
// What the drawing was read from, told by the file's content (a DXF named .dwg is DXF): kDxf for a drawing
// read as DXF, kDwg for any other.
ORVA_KIT_API OdDb::SaveType odDbOriginalFileType(const OdDbDatabase* database);
