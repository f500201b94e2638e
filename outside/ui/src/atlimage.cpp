/*
 * Turns a picture file into a shared buffer of opaque 0xAARRGGBB pixels and draws it at a
 * requested size. Load reads the bytes, has the Gdiplus decoder unpack them, and toPixels converts
 * the result. The buffer is published in m_image only after each of these steps has succeeded, so
 * the other methods see a whole picture or none. With none, the sizes are 0 and StretchBlt returns
 * FALSE.
 */
#include "ui/atlimage.h"

#include <fstream>
#include <iterator>

#include "gdiplus_decode.h"
#include "window_impl.h"
#include "win/path.h"

namespace {
using namespace Gdiplus;

// Alpha is forced to 0xFF, so any alpha in the source is dropped: opaque(1, 2, 3) gives
// 0xFF010203.
uint32_t opaque(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// The decoded rows as 0xAARRGGBB, top row first; false for a pixel format without a rule here.
bool toPixels(const Gdiplus::DecodedImage& d, ui::Image& out) {
  out.width = int(d.width);
  out.height = int(d.height);
  out.pixels.resize(size_t(d.width) * size_t(d.height));
  // An index beyond the palette gives opaque black instead of a read past its end.
  auto paletted = [&](uint32_t index) {
    return index < d.palette.size() ? (0xFF000000u | d.palette[index]) : 0xFF000000u;
  };
  for (uint32_t y = 0; y < d.height; ++y) {
    const uint8_t* row = d.pixels.get() + size_t(y) * size_t(d.stride);
    uint32_t* to = out.pixels.data() + size_t(y) * d.width;
    for (uint32_t x = 0; x < d.width; ++x) {
      switch (d.format) {
        case PixelFormat24bppRGB: to[x] = opaque(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        case PixelFormat32bppRGB:
        case PixelFormat32bppARGB:
        case PixelFormat32bppPARGB: to[x] = opaque(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
        // Channels are 16 bits, low byte first and blue first, so bytes 5, 3 and 1 are the high
        // halves of red, green and blue.
        case PixelFormat48bppRGB: to[x] = opaque(row[6 * x + 5], row[6 * x + 3], row[6 * x + 1]); break;
        case PixelFormat64bppARGB:
        case PixelFormat64bppPARGB: to[x] = opaque(row[8 * x + 5], row[8 * x + 3], row[8 * x + 1]); break;
        case PixelFormat16bppGrayScale: to[x] = opaque(row[2 * x + 1], row[2 * x + 1], row[2 * x + 1]); break;
        case PixelFormat16bppRGB565: {
          const uint16_t v = uint16_t(row[2 * x] | row[2 * x + 1] << 8);
          to[x] = opaque(uint8_t((v >> 11) << 3), uint8_t(((v >> 5) & 63) << 2), uint8_t((v & 31) << 3));
          break;
        }
        case PixelFormat16bppRGB555:
        case PixelFormat16bppARGB1555: {
          const uint16_t v = uint16_t(row[2 * x] | row[2 * x + 1] << 8);
          to[x] = opaque(uint8_t(((v >> 10) & 31) << 3), uint8_t(((v >> 5) & 31) << 3), uint8_t((v & 31) << 3));
          break;
        }
        case PixelFormat8bppIndexed: to[x] = paletted(row[x]); break;
        // The left pixel of a pair is in the high nibble: byte 0x3A gives index 3 at x = 0 and
        // index 10 at x = 1.
        case PixelFormat4bppIndexed: to[x] = paletted((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
        case PixelFormat1bppIndexed: to[x] = paletted((row[x / 8] >> (7 - x % 8)) & 1); break;
        default: return false;
      }
    }
  }
  return true;
}

}  // namespace

namespace ATL {

CImage::CImage() = default;
CImage::~CImage() = default;

HRESULT CImage::Load(const char16_t* fileName) {
  // The old picture goes first, so a failed load leaves the object empty.
  Destroy();
  if (!fileName || !*fileName) return E_FAIL;
  std::ifstream in(win::hostPath(fileName), std::ios::binary);
  if (!in) return E_FAIL;
  // A file that is no picture is refused by its first bytes, however large it is.
  uint8_t head[8] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (!Gdiplus::detail::isDecodableSignature(head, size_t(in.gcount()))) return E_FAIL;
  // A file shorter than the 8 bytes leaves the stream failed, and seekg would do nothing until
  // that is cleared.
  in.clear();
  in.seekg(0);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Gdiplus::DecodedImage decoded;
  if (Gdiplus::detail::decodeAny(bytes.data(), bytes.size(), decoded) != Gdiplus::Ok || !decoded.pixels) return E_FAIL;
  auto image = std::make_shared<ui::Image>();
  if (!toPixels(decoded, *image)) return E_FAIL;
  m_image = std::move(image);
  return S_OK;
}

void CImage::Destroy() { m_image.reset(); }
bool CImage::IsNull() const { return !m_image; }
int CImage::GetWidth() const { return m_image ? m_image->width : 0; }
int CImage::GetHeight() const { return m_image ? m_image->height : 0; }

BOOL CImage::StretchBlt(HDC dc, int x, int y, int width, int height, DWORD) const {
  // The cap keeps the scaled buffer at 1 GiB or less.
  if (!m_image || width <= 0 || height <= 0 || width > 16384 || height > 16384) return FALSE;
  auto scaled = std::make_shared<ui::Image>();
  scaled->width = width;
  scaled->height = height;
  scaled->pixels.resize(size_t(width) * size_t(height));
  // The nearest source pixel, as COLORONCOLOR stretches.
  for (int dy = 0; dy < height; ++dy) {
    // Multiplying before dividing keeps the index below the source height: from 100 rows to 250,
    // dy = 249 gives row 99.
    const size_t sy = size_t(int64_t(dy) * m_image->height / height);
    for (int dx = 0; dx < width; ++dx)
      scaled->pixels[size_t(dy) * size_t(width) + size_t(dx)] =
          m_image->pixels[sy * size_t(m_image->width) + size_t(int64_t(dx) * m_image->width / width)];
  }
  ui::detail::drawImage(dc, RECT{x, y, x + width, y + height}, std::move(scaled));
  return TRUE;
}

}  // namespace ATL
