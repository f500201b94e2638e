// Drawing container reader. Inputs starting with 'B' are taken as a body and wrapped into a valid
// container (stored zlib blocks, right checksums) so the fuzzer reaches the parser past the checksums;
// other inputs are read as whole files. Whatever reads is saved and read again.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DbFile.h"

namespace {
// Table-driven: the checksums of a wrapped body must not cost more than reading it.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> storedZlib(const std::uint8_t* p, std::size_t n) {
  std::vector<std::uint8_t> z = {0x78, 0x01};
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
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < n;) {
    // 5552 bytes are the most that can be summed before the 32-bit sums could overflow.
    for (std::size_t end = std::min(n, i + 5552); i < end; ++i) {
      a += p[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  std::uint32_t adler = (b << 16) | a;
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
  h.packedCrc = crc32(packed.data(), packed.size());
  h.headerCrc = crc32(reinterpret_cast<const std::uint8_t*>(&h), offsetof(OdDbFileHeader, headerCrc));
  std::vector<std::uint8_t> file(sizeof h);
  std::memcpy(file.data(), &h, sizeof h);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file = size && data[0] == 'B' ? wrap(data + 1, size - 1)
                                                          : std::vector<std::uint8_t>(data, data + size);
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
