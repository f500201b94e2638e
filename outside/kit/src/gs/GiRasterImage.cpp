// Raster images: the default layout and palette queries, the size-only description, and conversion of
// one layout into another.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Gs.h"
#include "OdError.h"
#include "RxObjectImpl.h"

namespace {

// Converts a raster image into a new in-memory one with another layout, colours or orientation,
// and gives the base class neutral answers for images that have no palette. A conversion settles
// the output layout first, copies the source's lines and palette into buffers, then walks the
// output pixels and fetches the source pixel for each. A pixel either stays a palette index, with
// the colour changes made in the palette, or is decoded to 8-bit channels, adjusted and packed
// again. Requests that cannot be met give a null pointer.
typedef OdGiRasterImage::PixelFormatInfo Format;

// Depths other than 16, 24 and 32 return the Format as it is constructed. The 16-bit layout is
// 5-5-5, with the top bit unused.
Format defaultFormat(OdUInt32 depth)
{
    Format f;
    auto set = [&f](OdUInt8 bpp, OdUInt8 r, OdUInt8 g, OdUInt8 b, OdUInt8 a, OdUInt8 bits, OdUInt8 alphaBits) {
        // Filled by position, so this depends on the member order of the struct: offset then bits
        // for red, green, blue and alpha, and the pixel depth last.
        f = {r, bits, g, bits, b, bits, a, alphaBits, bpp};
    };
    if (depth == 16) set(16, 10, 5, 0, 0, 5, 0);
    else if (depth == 24) set(24, 16, 8, 0, 0, 8, 0);
    else if (depth == 32) set(32, 16, 8, 0, 24, 8, 8);
    return f;
}

// Works in 64 bits so that a large width times depth does not wrap. Width 5 at 24 bits is 15
// bytes, which alignment 4 rounds up to 16; alignment 0 or 1 adds no padding.
uint64_t lineBytes(uint64_t width, uint64_t depth, uint64_t alignment)
{
    const uint64_t bytes = (width * depth + 7) / 8;
    return alignment > 1 ? (bytes + alignment - 1) / alignment * alignment : bytes;
}

// A channel of `bits` bits at `offset` of a pixel read as an integer, widened to 8 bits.
OdUInt8 channel(OdUInt32 value, OdUInt8 offset, OdUInt8 bits)
{
    if (bits == 0 || offset >= 32) return 0;
    // A shift by 32 is undefined, so a full-width channel gets its mask as a constant.
    const OdUInt32 max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const OdUInt32 v = (value >> offset) & max;
    // Wide channels keep their top 8 bits; narrow ones are scaled with rounding, so that full
    // scale becomes 255. A 5-bit 16 gives (16 * 255 + 15) / 31 = 132.
    return bits >= 8 ? OdUInt8(v >> (bits - 8)) : OdUInt8((v * 255 + max / 2) / max);
}

// The inverse of channel: 132 in 5 bits gives (132 * 31 + 127) / 255 = 16 again. An absent channel
// contributes no bits, so the results can be combined with a plain OR.
OdUInt32 place(OdUInt8 c, OdUInt8 offset, OdUInt8 bits)
{
    if (bits == 0 || offset >= 32) return 0;
    const OdUInt32 v = bits >= 8 ? OdUInt32(c) << (bits - 8) : (OdUInt32(c) * ((1u << bits) - 1) + 127) / 255;
    return v << offset;
}

// Pixels of up to 32 bits, least significant byte first, as a line stores them.
OdUInt32 readPixel(const OdUInt8* line, OdUInt32 x, OdUInt32 depth)
{
    // Pixel 3 at depth 4 starts at bit 12, so it lies in byte 1 with shift 0, the low half. Pixel
    // 2 has shift 4, the high half of the same byte.
    if (depth < 8) {
        const OdUInt32 bit = x * depth, perByte = 8 / depth;
        const OdUInt8 byte = line[bit / 8];
        const OdUInt32 shift = (perByte - 1 - x % perByte) * depth;  // the leftmost pixel in the high bits
        return (byte >> shift) & ((1u << depth) - 1);
    }
    const OdUInt32 n = depth / 8;
    OdUInt32 v = 0;
    for (OdUInt32 i = 0; i < n; ++i) v |= OdUInt32(line[size_t(x) * n + i]) << (8 * i);
    return v;
}

void writePixel(OdUInt8* line, OdUInt32 x, OdUInt32 depth, OdUInt32 v)
{
    if (depth < 8) {
        const OdUInt32 perByte = 8 / depth, shift = (perByte - 1 - x % perByte) * depth;
        OdUInt8& byte = line[x * depth / 8];
        // Clears just this pixel's bits before setting them, because the neighbouring pixels share
        // the byte.
        byte = OdUInt8((byte & ~(((1u << depth) - 1) << shift)) | ((v & ((1u << depth) - 1)) << shift));
        return;
    }
    const OdUInt32 n = depth / 8;
    for (OdUInt32 i = 0; i < n; ++i) line[size_t(x) * n + i] = OdUInt8(v >> (8 * i));
}

// Two-bit pixels belong to neither group, so convert refuses them.
bool paletteDepth(OdUInt32 d) { return d == 1 || d == 4 || d == 8; }
bool directDepth(OdUInt32 d) { return d == 16 || d == 24 || d == 32; }

// The converted pixels and the palette they keep, if any.
class MemoryRasterImage : public OdGiRasterImage {
public:
    OdUInt32 pixelWidth() const override { return m_width; }
    OdUInt32 pixelHeight() const override { return m_height; }
    OdUInt32 colorDepth() const override { return m_depth; }
    OdUInt32 scanLineSize() const override { return m_line; }
    void scanLines(OdUInt8* bytes, OdUInt32 firstLine, OdUInt32 numLines) const override
    {
        // A start past the end copies nothing, and a count that runs past the last line is cut
        // short. The caller's buffer needs m_line bytes for each line copied.
        if (!bytes || firstLine >= m_height) return;
        const uint64_t n = std::min<uint64_t>(numLines, m_height - firstLine);
        std::memcpy(bytes, m_pixels.data() + uint64_t(firstLine) * m_line, n * m_line);
    }
    Format pixelFormat() const override { return m_format; }
    OdUInt32 numColors() const override { return OdUInt32(m_palette.size() / 4); }
    ODCOLORREF color(OdUInt32 index) const override
    {
        if (index >= numColors()) throw OdError(eInvalidIndex);
        const OdUInt8* e = m_palette.data() + size_t(index) * 4;
        // Entries are stored blue, green, red, fourth byte, while the returned value has red in
        // its lowest byte, hence the swap.
        return OdUInt32(e[2]) | OdUInt32(e[1]) << 8 | OdUInt32(e[0]) << 16 | OdUInt32(e[3]) << 24;
    }
    OdUInt32 paletteDataSize() const override { return OdUInt32(m_palette.size()); }
    void paletteData(OdUInt8* bytes) const override
    {
        if (bytes && !m_palette.empty()) std::memcpy(bytes, m_palette.data(), m_palette.size());
    }
    int transparentColor() const override { return m_transparent; }
    OdUInt32 scanLinesAlignment() const override { return m_alignment; }

    OdUInt32 m_width = 0, m_height = 0, m_depth = 0, m_line = 0, m_alignment = 4;
    int m_transparent = -1;
    Format m_format;
    std::vector<OdUInt8> m_pixels, m_palette;
};

struct Rgba {
    OdUInt8 r = 0, g = 0, b = 0, a = 255;
};

// Brightness and contrast about their neutral 50, then fade towards the background; neutral values leave
// the channel exactly as it is.
struct Adjust {
    bool neutral = true;
    double offset = 0.0, gain = 1.0, fade = 0.0;
    OdUInt8 background[3] = {0, 0, 0};

    OdUInt8 apply(OdUInt8 c, int which) const
    {
        // Contrast turns about mid-grey before brightness shifts the result. With gain 1.5, offset
        // 0 and fade 0.2 to a background of 0, 200 becomes 236.25 and then 189.
        double v = (c - 127.5) * gain + 127.5 + offset;
        v = v * (1.0 - fade) + background[which] * fade;
        // Clamping does not remove a NaN, so a non-finite result falls back to the unadjusted
        // channel before rounding.
        if (!std::isfinite(v)) return c;
        return OdUInt8(std::lround(std::clamp(v, 0.0, 255.0)));
    }
    Rgba operator()(Rgba c) const
    {
        if (neutral) return c;
        return {apply(c.r, 0), apply(c.g, 1), apply(c.b, 2), c.a};
    }
};

}  // namespace

OdGiRasterImage::PixelFormatInfo OdGiRasterImage::pixelFormat() const { return defaultFormat(colorDepth()); }
OdUInt32 OdGiRasterImage::numColors() const { return 0; }
// Every index is out of range here, since the default palette has no colours.
ODCOLORREF OdGiRasterImage::color(OdUInt32) const { throw OdError(eInvalidIndex); }
OdUInt32 OdGiRasterImage::paletteDataSize() const { return 0; }
void OdGiRasterImage::paletteData(OdUInt8*) const {}
int OdGiRasterImage::transparentColor() const { return -1; }
OdUInt32 OdGiRasterImage::scanLinesAlignment() const { return 4; }

OdGiRasterImageDescPtr OdGiRasterImageDesc::createObject(OdUInt32 width, OdUInt32 height, OdUInt32 colorDepth)
{
    OdGiRasterImageDescPtr desc = OdRxObjectImpl<OdGiRasterImageDesc>::createObject();
    desc->setPixelWidth(width);
    desc->setPixelHeight(height);
    desc->setColorDepth(colorDepth);
    return desc;
}

// Saturates at the largest 32-bit value instead of wrapping to a small, plausible size.
OdUInt32 OdGiRasterImageDesc::scanLineSize() const
{
    return OdUInt32(std::min<uint64_t>(lineBytes(m_width, m_depth, m_alignment), 0xFFFFFFFFu));
}

// Also resets the pixel format to the default for the depth, so a custom format has to be set
// after the depth.
void OdGiRasterImageDesc::setColorDepth(OdUInt32 depth)
{
    m_depth = depth;
    m_format = defaultFormat(depth);
}

// The flips act on source coordinates, so they take effect before the quarter turn. A given
// destDesc decides depth, format and alignment, and then convertPaletteToRGB has no influence.
OdGiRasterImagePtr OdGiRasterImage::convert(bool convertPaletteToRGB, double brightness, double contrast,
                                            double fade, ODCOLORREF backgroundColor, bool flipX, bool flipY,
                                            bool rotate90, const OdGiRasterImage* destDesc,
                                            bool transparency) const
{
    const OdUInt32 w = pixelWidth(), h = pixelHeight(), depth = colorDepth();
    const OdUInt32 colours = numColors();
    // A palette depth without colours cannot be decoded and is refused just below.
    const bool sourcePalette = paletteDepth(depth) && colours > 0;
    if (!sourcePalette && !directDepth(depth)) return OdGiRasterImagePtr();
    const Format sourceFormat = pixelFormat();

    // The layout asked for.
    OdUInt32 outDepth = depth, alignment = scanLinesAlignment();
    Format outFormat = sourceFormat;
    if (destDesc) {
        outDepth = destDesc->colorDepth();
        outFormat = destDesc->pixelFormat();
        alignment = destDesc->scanLinesAlignment();
    } else if (sourcePalette && convertPaletteToRGB) {
        outDepth = transparency ? 32 : 24;
        outFormat = defaultFormat(outDepth);
    }
    const bool keepIndices = sourcePalette && paletteDepth(outDepth) && !(convertPaletteToRGB && destDesc == nullptr);
    // Direct pixels are not reduced to a palette, so a palette depth is accepted only when indices
    // can be kept.
    if (!keepIndices && !directDepth(outDepth)) return OdGiRasterImagePtr();
    // Indices are copied unchanged and must fit the narrower pixel: 16 colours may go from 8 bits
    // to 4, but 17 may not.
    if (keepIndices && outDepth < depth && colours > (1u << outDepth)) return OdGiRasterImagePtr();
    if (alignment == 0) alignment = 1;

    const OdUInt32 outW = rotate90 ? h : w, outH = rotate90 ? w : h;
    const uint64_t inLine = scanLineSize(), outLine = lineBytes(outW, outDepth, alignment);
    // A source line shorter than its pixels need would make readPixel run past the buffer, and the
    // output line size must fit the 32-bit m_line.
    if (inLine < lineBytes(w, depth, 1) || outLine > 0xFFFFFFFFu) return OdGiRasterImagePtr();

    OdSmartPtr<MemoryRasterImage> out = OdRxObjectImpl<MemoryRasterImage>::createObject();
    std::vector<OdUInt8> source, palette;
    try {
        source.resize(size_t(inLine) * h);
        out->m_pixels.assign(size_t(outLine) * outH, 0);
        // paletteData writes paletteDataSize bytes, which need not be four for each colour.
        palette.resize(std::max<size_t>(size_t(colours) * 4, paletteDataSize()));
    } catch (const std::bad_alloc&) {
        return OdGiRasterImagePtr();
    }
    if (h) scanLines(source.data(), 0, h);
    if (colours) paletteData(palette.data());
    out->m_width = outW;
    out->m_height = outH;
    out->m_depth = outDepth;
    out->m_line = OdUInt32(outLine);
    out->m_alignment = alignment;
    out->m_format = outFormat;

    const int transparent = transparency ? transparentColor() : -1;
    Adjust adjust;
    adjust.neutral = brightness == 50.0 && contrast == 50.0 && fade == 0.0;
    adjust.offset = (brightness - 50.0) / 50.0 * 255.0;
    // Negative contrast counts as 0, which pulls every channel to mid-grey; 100 gives a gain of 2.
    adjust.gain = std::max(contrast, 0.0) / 50.0;
    adjust.fade = std::clamp(fade, 0.0, 100.0) / 100.0;
    adjust.background[0] = ODGETRED(backgroundColor);
    adjust.background[1] = ODGETGREEN(backgroundColor);
    adjust.background[2] = ODGETBLUE(backgroundColor);

    // A palette entry, or a direct pixel, as a colour.
    auto paletteColour = [&](OdUInt32 index) {
        Rgba c;
        // An index beyond the palette stays black instead of reading past the buffer.
        if (index < colours) {
            const OdUInt8* e = palette.data() + size_t(index) * 4;
            c = {e[2], e[1], e[0], e[3]};
        }
        c.a = transparency ? (int(index) == transparent ? 0 : c.a) : 255;
        return c;
    };
    auto directColour = [&](OdUInt32 v) {
        Rgba c{channel(v, sourceFormat.redOffset, sourceFormat.redBits),
               channel(v, sourceFormat.greenOffset, sourceFormat.greenBits),
               channel(v, sourceFormat.blueOffset, sourceFormat.blueBits), 255};
        // Alpha is read only when asked for and present; otherwise the pixel counts as opaque.
        if (transparency && sourceFormat.alphaBits) c.a = channel(v, sourceFormat.alphaOffset, sourceFormat.alphaBits);
        return c;
    };
    auto encode = [&](Rgba c) {
        // Without an alpha channel, a fully transparent pixel takes the background colour itself.
        // Partial alpha is dropped without blending.
        if (!outFormat.alphaBits && c.a == 0) {
            c.r = adjust.background[0];
            c.g = adjust.background[1];
            c.b = adjust.background[2];
        }
        OdUInt32 v = place(c.r, outFormat.redOffset, outFormat.redBits) |
                     place(c.g, outFormat.greenOffset, outFormat.greenBits) |
                     place(c.b, outFormat.blueOffset, outFormat.blueBits);
        if (outFormat.alphaBits) v |= place(c.a, outFormat.alphaOffset, outFormat.alphaBits);
        return v;
    };

    if (keepIndices) {
        // The palette travels with the indices; the adjustments change its entries.
        out->m_palette.resize(size_t(colours) * 4);
        for (OdUInt32 i = 0; i < colours; ++i) {
            Rgba c = adjust(paletteColour(i));
            OdUInt8* e = out->m_palette.data() + size_t(i) * 4;
            e[0] = c.b;
            e[1] = c.g;
            e[2] = c.r;
            // The fourth byte comes from the source entry, because paletteColour may have replaced
            // c.a with 0 or 255.
            e[3] = palette[size_t(i) * 4 + 3];
        }
        // Index numbers do not change, so the source's transparent index still holds, whatever the
        // transparency flag says.
        out->m_transparent = transparentColor();
    }

    for (OdUInt32 y = 0; y < outH; ++y) {
        OdUInt8* line = out->m_pixels.data() + size_t(y) * outLine;
        for (OdUInt32 x = 0; x < outW; ++x) {
            // The source pixel shown here: a quarter turn anticlockwise takes (sx, sy) to (h - 1 - sy, sx).
            OdUInt32 sx = rotate90 ? y : x, sy = rotate90 ? h - 1 - x : y;
            // For a 3 by 2 source turned by 90 degrees, output (1, 0) shows source (0, 0); flipX
            // then makes it (2, 0).
            if (flipX) sx = w - 1 - sx;
            if (flipY) sy = h - 1 - sy;
            const OdUInt32 v = readPixel(source.data() + size_t(sy) * inLine, sx, depth);
            if (keepIndices) writePixel(line, x, outDepth, v);
            else writePixel(line, x, outDepth, encode(adjust(sourcePalette ? paletteColour(v) : directColour(v))));
        }
    }
    return out;
}
