/*
 * Unpacks the zlib body of a drawing image, finds one object's stream by walking the records
 * before it, and packs the image again after a change. Reading and editing both go through
 * inflateBody and then findStream, which steps a bounds-checked Walker over the body. Running off
 * the end throws std::out_of_range, which the functions using the Walker turn into an empty,
 * partial or false result. Both writers set the lengths, then the packed checksum, then the header
 * checksum, and withBody joins the pieces.
 */
#include "DwgImageEdit.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "DbFile.h"
#include "DbThumbnail.h"

namespace {

// The inner call with Z_NULL yields zlib's starting value. The length goes through uInt, so n has
// to fit that type.
std::uint32_t crcOf(const std::uint8_t* p, std::size_t n) {
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}

// Walks the body up to the object records; `at` is moved past what it reads.
struct Walker {
  const std::vector<std::uint8_t>& body;
  std::size_t at = 0;
  void need(std::size_t n) const {
    // Compares with the bytes left instead of adding n to `at`, since that sum could wrap for a
    // huge n. `at` never passes body.size(), so the subtraction cannot wrap either.
    if (n > body.size() - at) throw std::out_of_range("drawing body ends early");
  }
  // Reads n bytes, lowest first: 10 27 00 00 (hex) gives 10000. n may be 8 at most, as a larger
  // one would shift past the 64 bits of v.
  std::uint64_t number(std::size_t n) {
    need(n);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(body[at + i]) << (8 * i);
    at += n;
    return v;
  }
  void skip(std::size_t n) {
    need(n);
    at += n;
  }
};

// The image with the header and packed body replaced, and what followed the old packed body (a thumbnail)
// kept after the new one.
std::vector<std::uint8_t> withBody(const std::vector<std::uint8_t>& image, const OdDbFileHeader& h,
                                   const std::vector<std::uint8_t>& packed) {
  OdDbFileHeader old;
  std::memcpy(&old, image.data(), sizeof old);
  // Callers have checked that the image holds a whole header. The min keeps `end` inside the image
  // when the old header claims more packed bytes than there are; nothing is then left to carry
  // over.
  const std::size_t end = sizeof old + static_cast<std::size_t>(std::min<std::uint64_t>(old.packedLength, image.size() - sizeof old));
  std::vector<std::uint8_t> out(reinterpret_cast<const std::uint8_t*>(&h), reinterpret_cast<const std::uint8_t*>(&h) + sizeof h);
  out.insert(out.end(), packed.begin(), packed.end());
  out.insert(out.end(), image.begin() + static_cast<long>(end), image.end());
  return out;
}

bool inflateBody(const std::vector<std::uint8_t>& image, OdDbFileHeader& h, std::vector<std::uint8_t>& body) {
  if (image.size() < sizeof h) return false;
  std::memcpy(&h, image.data(), sizeof h);
  // A thumbnail may follow the packed body (drawing-file.md).
  const bool thumbnail = (h.flags & kOdDbFileThumbnail) != 0;
  // Without the thumbnail flag the packed body must fill the rest of the image exactly; with it,
  // the body may end earlier.
  if (std::memcmp(h.magic, "ORVADWG\x1A", 8) != 0 ||
      (thumbnail ? h.packedLength > image.size() - sizeof h : h.packedLength != image.size() - sizeof h))
    return false;
  body.resize(static_cast<std::size_t>(h.bodyLength));
  uLongf length = static_cast<uLongf>(body.size());
  // uncompress takes `length` as the room available and puts the real size there, so a body
  // shorter than the header claims is refused as well as a longer one.
  return uncompress(body.data(), &length, image.data() + sizeof h, static_cast<uLong>(h.packedLength)) == Z_OK &&
         length == body.size();
}

// The offset of the object's stream block (its u32 length) in the body, or npos; every handle met goes to
// `handles` when given.
std::size_t findStream(const std::vector<std::uint8_t>& body, std::uint64_t handle,
                       std::vector<std::uint64_t>* handles = nullptr) {
  Walker w{body};
  w.skip(8);
  // A count is read first, then that many entries are jumped: a count of 3 moves `at` by 4 + 24
  // bytes. The product is formed in 64 bits, so a 32-bit count cannot wrap it.
  w.skip(8 * w.number(4));
  w.skip(w.number(4));  // header variables
  for (std::uint64_t c = w.number(4); c > 0; --c) {
    for (int s = 0; s < 3; ++s) w.skip(2 * w.number(4));
    w.skip(13);
  }
  for (std::uint64_t m = w.number(4); m > 0; --m) {
    const std::uint64_t h = w.number(8);
    w.skip(4);
    // Kept until the stream has been passed, because bit 2 tells whether another counted block
    // follows it.
    const std::uint64_t flags = w.number(4);
    w.skip(8);
    w.skip(8 * w.number(4));
    w.skip(8);
    if (handles) handles->push_back(h);
    // `at` stands on the stream's length here, not on its first byte. The records after this one
    // are not visited.
    if (h == handle) return w.at;
    w.skip(w.number(4));
    if (flags & 2) w.skip(w.number(4));  // the proxy graphics that follow the stream
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::uint8_t> ObjectStream(const std::vector<std::uint8_t>& image, std::uint64_t handle) {
  OdDbFileHeader h;
  std::vector<std::uint8_t> body;
  try {
    if (!inflateBody(image, h, body)) return {};
    const std::size_t at = findStream(body, handle);
    if (at == std::string::npos) return {};
    // A second walker starts on the length, and reading that leaves w.at on the first stream byte.
    Walker w{body, at};
    const std::size_t n = static_cast<std::size_t>(w.number(4));
    w.need(n);
    return std::vector<std::uint8_t>(body.begin() + static_cast<long>(w.at), body.begin() + static_cast<long>(w.at + n));
  } catch (const std::out_of_range&) {
    return {};
  }
}

std::vector<std::uint64_t> ObjectHandles(const std::vector<std::uint8_t>& image) {
  OdDbFileHeader h;
  std::vector<std::uint8_t> body;
  std::vector<std::uint64_t> handles;
  // A body that ends early still gives the handles collected up to that point.
  try {
    if (inflateBody(image, h, body)) findStream(body, 0, &handles);  // no object has the null handle
  } catch (const std::out_of_range&) {
  }
  return handles;
}

bool EditObjectStream(std::vector<std::uint8_t>& image, std::uint64_t handle,
                      const std::function<void(std::vector<std::uint8_t>& stream)>& edit) {
  OdDbFileHeader h;
  std::vector<std::uint8_t> body;
  std::size_t at = std::string::npos, length = 0;
  try {
    if (!inflateBody(image, h, body)) return false;
    at = findStream(body, handle);
    if (at == std::string::npos) return false;
    Walker w{body, at};
    length = static_cast<std::size_t>(w.number(4));
    // Checked here because the iterator arithmetic below has no bounds checks of its own.
    w.need(length);
  } catch (const std::out_of_range&) {
    return false;
  }
  std::vector<std::uint8_t> stream(body.begin() + static_cast<long>(at + 4),
                                   body.begin() + static_cast<long>(at + 4 + length));
  edit(stream);
  std::vector<std::uint8_t> changed(body.begin(), body.begin() + static_cast<long>(at));
  const std::uint32_t n = static_cast<std::uint32_t>(stream.size());
  // Written lowest byte first, as Walker::number reads it: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) changed.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  changed.insert(changed.end(), stream.begin(), stream.end());
  // Uses the old length, since `edit` may have resized the stream; all that followed the old
  // stream is kept as it was.
  changed.insert(changed.end(), body.begin() + static_cast<long>(at + 4 + length), body.end());

  // compressBound gives the worst case; compress2 then lowers packedLength to the real size, hence
  // the resize below.
  uLongf packedLength = compressBound(static_cast<uLong>(changed.size()));
  std::vector<std::uint8_t> packed(packedLength);
  if (compress2(packed.data(), &packedLength, changed.data(), static_cast<uLong>(changed.size()), Z_BEST_SPEED) != Z_OK)
    return false;
  packed.resize(packedLength);
  h.bodyLength = changed.size();
  h.packedLength = packed.size();
  h.packedCrc = crcOf(packed.data(), packed.size());
  // Covers the header up to its own field, so it is taken after the other fields are set.
  h.headerCrc = crcOf(reinterpret_cast<const std::uint8_t*>(&h), offsetof(OdDbFileHeader, headerCrc));
  image = withBody(image, h, packed);
  return true;
}

bool ReplacePackedBody(std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& packed,
                       std::uint64_t bodyLength) {
  OdDbFileHeader h;
  if (image.size() < sizeof h) return false;
  // Starting from the old header carries its other fields over, so the thumbnail flag stays with
  // the thumbnail bytes that withBody keeps.
  std::memcpy(&h, image.data(), sizeof h);
  if (std::memcmp(h.magic, "ORVADWG\x1A", 8) != 0) return false;
  h.bodyLength = bodyLength;
  h.packedLength = packed.size();
  h.packedCrc = crcOf(packed.data(), packed.size());
  h.headerCrc = crcOf(reinterpret_cast<const std::uint8_t*>(&h), offsetof(OdDbFileHeader, headerCrc));
  image = withBody(image, h, packed);
  return true;
}

std::vector<StreamField> StreamFields(const std::vector<std::uint8_t>& stream) {
  std::vector<StreamField> fields;
  Walker w{stream};
  try {
    while (w.at < stream.size()) {
      const std::uint8_t type = stream[w.at++];
      // For the counted types 7 and 8 this is the position of the u32 count, not of the content.
      // The bytes 07 02 00 00 00 and four more give {7, 1}, and the next tag is at 9.
      const std::size_t value = w.at;
      switch (type) {
        case 1: case 2: w.skip(1); break;
        case 3: w.skip(2); break;
        case 4: w.skip(4); break;
        case 5: case 6: case 9: case 10: case 11: case 12: case 13: w.skip(8); break;
        case 7: w.skip(2 * w.number(4)); break;
        case 8: w.skip(w.number(4)); break;
        case 14: case 16: w.skip(16); break;
        case 15: case 17: case 18: w.skip(24); break;
        default: return fields;
      }
      // Reached only once the whole value has been skipped, so a field cut off by the end of the
      // stream is not listed.
      fields.push_back({type, value});
    }
  } catch (const std::out_of_range&) {
  }
  return fields;
}
