// A raster-services module for the texture tests, in their own folder only: reads BMP files of 24 and 8
// bits a pixel (the 8-bit ones to show a depth the renderer does not take), nothing else.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "RxModule.h"
#include "RxObjectImpl.h"
#include "RxRasterServices.h"
#include "win/text.h"

namespace {

class FileImage : public OdGiRasterImage {
public:
  OdUInt32 width = 0, height = 0, depth = 24;
  // For 8-bit files these are the raw palette indices; the palette itself is not kept.
  std::vector<OdUInt8> bytes;  // scan lines as the file holds them, bottom first
  OdUInt32 pixelWidth() const override { return width; }
  OdUInt32 pixelHeight() const override { return height; }
  OdUInt32 colorDepth() const override { return depth; }
  // Rows are rounded up to a multiple of 4 bytes, as BMP stores them: 3 pixels of 24 bits take 9
  // bytes, so 12.
  OdUInt32 scanLineSize() const override { return (width * (depth / 8) + 3) & ~3u; }
  void scanLines(OdUInt8* out, OdUInt32 firstLine, OdUInt32 numLines) const override {
    if (!out || firstLine >= height) return;
    // firstLine is below height here, so the subtraction cannot wrap; a request past the end
    // copies just the lines that exist.
    const OdUInt32 lines = std::min(numLines, height - firstLine);
    std::memcpy(out, bytes.data() + size_t(firstLine) * scanLineSize(), size_t(lines) * scanLineSize());
  }
};

OdUInt32 u32(const std::vector<char>& b, size_t at) {
  OdUInt32 v = 0;
  // Reads little-endian by starting at the highest byte. The caller must make sure that at + 3
  // lies inside the file.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

class TestRasterServices : public OdRxRasterServices {
public:
  void initApp() override {}
  void uninitApp() override {}
  OdGiRasterImagePtr loadRasterImage(const OdString& fileName) override {
    std::ifstream in(win::utf16ToUtf8(std::u16string_view(fileName.c_str())), std::ios::binary);
    if (!in) return OdGiRasterImagePtr();
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes cover both headers, so the fixed offsets read below are in range. Each refusal
    // returns a null pointer.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return OdGiRasterImagePtr();
    const OdUInt32 offset = u32(file, 10), width = u32(file, 18), height = u32(file, 22);
    const OdUInt32 bits = static_cast<unsigned char>(file[28]);
    // A top-down BMP stores a negative height, which reads as a huge unsigned number and is
    // refused here.
    if ((bits != 24 && bits != 8) || width == 0 || height == 0 || width > 4096 || height > 4096)
      return OdGiRasterImagePtr();
    OdSmartPtr<FileImage> image = OdRxObjectImpl<FileImage>::createObject();
    image->width = width;
    image->height = height;
    image->depth = bits;
    // scanLineSize depends on width and depth, so both must be set first.
    const size_t size = size_t(image->scanLineSize()) * height;
    // Checking offset first keeps the subtraction from wrapping.
    if (offset > file.size() || file.size() - offset < size) return OdGiRasterImagePtr();
    image->bytes.assign(file.begin() + offset, file.begin() + offset + size);
    return image;
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(TestRasterServices)
