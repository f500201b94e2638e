// The raster services' BMP reader over any stream.
#include <cstddef>
#include <cstdint>

#include "RasterServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OdMemoryStreamPtr s = OdMemoryStream::createNew();
    if (size) s->putBytes(data, static_cast<OdUInt32>(size));
    s->rewind();
    OdGiRasterImagePtr image = ReadBmp(s.get());
    if (image.isNull()) return 0;
    // What was read is within what the stream held, and its rows can be copied.
    const auto* m = static_cast<OvMirenGiRasterImage*>(image.get());
    if (m->m_pixels.length() + m->m_palette.length() > size) __builtin_trap();
    uint8_t row[64];
    if (image->scanLineSize() <= sizeof row) image->scanLines(row, 0, 1);
    return 0;
}
