// Drawing container reader. Inputs starting with 'B' are taken as a body and wrapped into a valid
// container (stored zlib blocks, right checksums) so the fuzzer reaches the parser past the checksums;
// other inputs are read as whole files, and their thumbnail alone. Whatever reads is saved and read again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "DbFile.h"
#include "DbThumbnail.h"

namespace {
// zlib's own checksums: the harness must not cost more than the reader it feeds.
std::uint32_t checksum(const std::uint8_t* p, std::size_t n) {
  return static_cast<std::uint32_t>(::crc32_z(::crc32(0L, Z_NULL, 0), p, n));
}

std::vector<std::uint8_t> storedZlib(const std::uint8_t* p, std::size_t n) {
  std::vector<std::uint8_t> z = {0x78, 0x01};
  z.reserve(n + n / 65535 * 5 + 16);
  std::size_t done = 0;
  do {
    std::uint16_t len = static_cast<std::uint16_t>(n - done > 65535 ? 65535 : n - done);
    z.push_back(done + len == n ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len));
    z.push_back(static_cast<std::uint8_t>(~len >> 8));
    z.insert(z.end(), p + done, p + done + len);
    done += len;
  } while (done < n);
  std::uint32_t adler = static_cast<std::uint32_t>(::adler32_z(::adler32(0L, Z_NULL, 0), p, n));
  for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<std::uint8_t>(adler >> s));
  return z;
}

std::vector<std::uint8_t> wrap(const std::uint8_t* body, std::size_t n) {
  std::vector<std::uint8_t> packed = storedZlib(body, n);
  OdDbFileHeader h{};
  std::memcpy(h.magic, "ORVADWG\x1A", 8);
  h.format = kOdDbFileFormat;
  h.dwgVersion = OdDb::kDHL_CURRENT;
  h.bodyLength = n;
  h.packedLength = packed.size();
  h.packedCrc = checksum(packed.data(), packed.size());
  h.headerCrc = checksum(reinterpret_cast<const std::uint8_t*>(&h), offsetof(OdDbFileHeader, headerCrc));
  std::vector<std::uint8_t> file(sizeof h);
  std::memcpy(file.data(), &h, sizeof h);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file = size && data[0] == 'B' ? wrap(data + 1, size - 1)
                                                          : std::vector<std::uint8_t>(data, data + size);
  // The stored thumbnail alone, as the previews read it without the drawing.
  {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    if (!file.empty()) stream->putBytes(file.data(), static_cast<OdUInt32>(file.size()));
    OdThumbnailImage preview;
    try {
      odDbGetPreviewBitmap(stream.get(), &preview);
    } catch (const OdError&) {
    }
  }
  // A strict read that succeeds takes the same path a lenient one would: only a refused input is read
  // again leniently. Whatever reads is saved once and read back strictly.
  OdDbDatabasePtr db;
  for (bool strict : {true, false}) {
    try {
      OdDbFileReadOptions options;
      options.strict = strict;
      db = odDbLoadDrawing(file.data(), file.size(), options);
      break;
    } catch (const OdError&) {
    }
  }
  if (db.isNull()) return 0;
  try {
    std::vector<OdUInt8> again = odDbSaveDrawing(db);
    OdDbFileReadOptions options;
    options.strict = true;
    odDbLoadDrawing(again.data(), again.size(), options);
  } catch (const OdError&) {
  }
  return 0;
}
