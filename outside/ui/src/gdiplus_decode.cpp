// The file decoders of the GDI+ stand-in: BMP of its own, PNG over libpng, JPEG over libjpeg, TIFF over
// libtiff. Each works on the whole file in memory and gives GDI+'s pixel format for the file's kind.
#include "gdiplus_decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace Gdiplus::detail {

namespace {

// Bits per pixel used for strides and tile offsets. Anything not listed counts as 32, which covers
// the RGB, ARGB, PARGB and CMYK formats of that size.
UINT bitsOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat1bppIndexed: return 1;
    case PixelFormat4bppIndexed: return 4;
    case PixelFormat8bppIndexed: return 8;
    case PixelFormat16bppGrayScale:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555: return 16;
    case PixelFormat24bppRGB: return 24;
    case PixelFormat48bppRGB: return 48;
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB: return 64;
    default: return 32;
    }
}

// Built byte by byte, so the source needs no alignment and the host's byte order does not matter.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// An even ramp from black to white, opaque: with 2 entries they are 0 and 255, with 256 each entry
// equals its index. The test for count > 1 avoids a division by zero.
void greyPalette(DecodedImage& image, unsigned count)
{
    image.palette.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t v = count > 1 ? i * 255 / (count - 1) : 0;
        image.palette[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
    image.paletteFlags = PaletteFlagsGrayScale;
}

// Pixels per metre to pixels per inch: 3780 gives about 96.01. Zero means the file states nothing
// and becomes 96.
REAL dpiFromMetres(uint32_t perMetre) { return perMetre ? static_cast<REAL>(perMetre * 0.0254) : 96.0f; }

// ---- BMP ----

int maskShift(uint32_t mask)
{
    // Position of the lowest set bit, 11 for 0xF800. The test for a non-zero mask is what ends the
    // loop when the mask is 0.
    int s = 0;
    while (mask && !(mask & 1)) { mask >>= 1; ++s; }
    return s;
}

// Scales one masked channel to 0..255 by its own maximum. With mask 0x0F00 the pixel 0x0A00 gives
// v = 10 and top = 15, so 10 * 255 / 15 = 170. A zero mask returns early, as top would be 0 in the
// division.
uint8_t maskValue(uint32_t pixel, uint32_t mask)
{
    if (!mask) return 0;
    const uint64_t v = (pixel & mask) >> maskShift(mask);
    const uint64_t top = mask >> maskShift(mask);
    return static_cast<uint8_t>(v * 255 / top);
}

// RLE8 and RLE4 into a zeroed bottom-up picture; a code running past the picture ends the decode.
bool decodeRle(const uint8_t* p, const uint8_t* end, bool four, DecodedImage& image)
{
    // allocatePixels leaves the block uninitialised, and the stream may skip pixels or stop early,
    // so whatever it does not draw must already be index 0.
    std::memset(image.pixels.get(), 0, uint64_t(image.stride) * image.height);
    uint32_t x = 0, y = 0;  // y counts from the bottom
    // Writes one pixel and steps right. Pixels beyond the right edge or above the top are dropped,
    // which keeps every write inside the block however long a run claims to be. In RLE4 the even
    // pixel takes the high half of the byte, and the other half is preserved.
    auto put = [&](uint8_t index) {
        if (x >= image.width || y >= image.height) return;
        uint8_t* row = image.pixels.get() + uint64_t(image.height - 1 - y) * image.stride;
        if (four) {
            uint8_t& b = row[x / 2];
            b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (index & 0x0F)) : static_cast<uint8_t>((b & 0x0F) | (index << 4));
        } else {
            row[x] = index;
        }
        ++x;
    };
    while (p + 2 <= end) {
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count) {
            // An RLE4 run alternates the two halves of its value: count 5 with 0x3A draws 3, A, 3,
            // A, 3.
            for (unsigned i = 0; i < count; ++i) put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        // A zero count introduces an escape: 0 ends the row, 1 ends the picture, 2 moves the
        // position by the next two bytes, and 3 or more is the number of literal pixels that
        // follow.
        if (value == 0) { x = 0; ++y; }
        else if (value == 1) return true;
        else if (value == 2) {
            if (p + 2 > end) return false;
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Literal pixels are padded to an even number of bytes: 5 pixels of RLE4 take 3 bytes
            // and occupy 4. The padded length is checked before any pixel is read, so a cut-off
            // block fails the decode.
            const unsigned bytes = four ? (value + 1) / 2 : value;
            const unsigned padded = (bytes + 1) & ~1u;
            if (static_cast<size_t>(end - p) < padded) return false;
            for (unsigned i = 0; i < value; ++i) put(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
            p += padded;
        }
        // Once the position is above the top row nothing further can be drawn.
        if (y >= image.height) return true;
    }
    return true;  // a stream without its end code keeps what it drew, as the codec does
}

}  // namespace

namespace {
// Upper limit for the pixel block of one picture, shared by all the decoders; TIFF tiles and
// strips are measured against it too.
uint64_t g_maxPixelBytes = kMaxPixelBytes;
}

// Zero restores the default limit.
void setMaxPixelBytes(uint64_t bytes) { g_maxPixelBytes = bytes ? bytes : kMaxPixelBytes; }

// Row length rounded up to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which become
// 16 bytes. Returns 0 when a single row would exceed the limit, and callers must treat that as a
// refusal.
uint64_t strideFor(uint64_t width, UINT bits)
{
    const uint64_t stride = ((width * bits + 31) >> 5) << 2;
    return stride > g_maxPixelBytes ? 0 : stride;
}

// Needs width, height and format set beforehand; sets pixels and stride. Returns false for an
// empty picture, one over the limit, or when memory runs out, which nothrow reports as null
// instead of an exception. The new block is not cleared.
bool allocatePixels(DecodedImage& image)
{
    const uint64_t stride = strideFor(image.width, bitsOf(image.format));
    if (!image.width || !image.height || !stride || stride * image.height > g_maxPixelBytes) return false;
    image.pixels.reset(new (std::nothrow) uint8_t[stride * image.height]);
    if (!image.pixels) return false;
    image.stride = static_cast<INT>(stride);
    return true;
}

// Reads the header, picks the pixel format, loads the palette and then converts the rows to
// top-down order. Everything is built in a local image, and out is assigned only on success, so a
// failure leaves the caller's object as it was.
Status decodeBmp(const uint8_t* data, size_t size, DecodedImage& out)
{
    // 26 bytes are the 14-byte file header plus the smallest info header of 12, so the fields read
    // up to there need no further check.
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return InvalidParameter;
    const uint32_t offBits = le32(data + 10);
    const uint32_t headerSize = le32(data + 14);
    const uint8_t* h = data + 14;
    int64_t width, height;
    UINT bits, compression = 0, clrUsed = 0;
    uint32_t xPels = 0, yPels = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t entryBytes = 4;
    // The 12-byte header has 16-bit dimensions, no compression or resolution fields, and palette
    // entries of 3 bytes instead of 4.
    if (headerSize == 12) {
        width = le16(h + 4);
        height = static_cast<int16_t>(le16(h + 6));
        bits = le16(h + 10);
        entryBytes = 3;
    } else if (headerSize >= 40 && headerSize <= size - 14) {
        width = static_cast<int32_t>(le32(h + 4));
        height = static_cast<int32_t>(le32(h + 8));
        bits = le16(h + 14);
        compression = le32(h + 16);
        xPels = le32(h + 24);
        yPels = le32(h + 28);
        clrUsed = le32(h + 32);
        if (compression == 3 || compression == 6) {
            // The masks sit in the header from its version 2, else right after it.
            const size_t count = compression == 6 ? 4 : 3;
            const uint8_t* m = h + 40;
            // With a 40-byte header the masks lie beyond the range already checked, so they need
            // their own test against the file size.
            if (uint64_t(m - data) + count * 4 > size) return InvalidParameter;
            for (size_t i = 0; i < count; ++i) masks[i] = le32(m + 4 * i);
            // A header of 56 bytes or more has room for an alpha mask at offset 52, so it is taken
            // even when compression 3 names only three masks.
            if (headerSize >= 56) masks[3] = le32(h + 52);
        }
    } else {
        return InvalidParameter;
    }
    // A negative height means the rows are stored from the top. The 64-bit type lets even the
    // smallest 32-bit value be negated.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) return InvalidParameter;
    // decodeRle draws from the bottom up only, so a compressed top-down picture is refused.
    if (topDown && (compression == 1 || compression == 2)) return InvalidParameter;

    DecodedImage image;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    image.dpiX = dpiFromMetres(xPels);
    image.dpiY = dpiFromMetres(yPels);
    image.rawFormat = ImageFormatBMP;

    // How the file's rows become the bitmap's: copied as they are, or through the masks.
    bool throughMasks = false;
    switch (bits) {
    case 1: image.format = PixelFormat1bppIndexed; break;
    case 4: image.format = PixelFormat4bppIndexed; break;
    case 8: image.format = PixelFormat8bppIndexed; break;
    case 16:
        // Known mask layouts keep their 16 bits and are copied as they are. Any other, such as
        // 4-4-4, is widened to 32 bits through the masks, with alpha only if the file has an alpha
        // mask.
        if (compression == 0 || (masks[0] == 0x7C00 && masks[1] == 0x3E0 && masks[2] == 0x1F && !masks[3]))
            image.format = PixelFormat16bppRGB555;
        else if (masks[0] == 0xF800 && masks[1] == 0x7E0 && masks[2] == 0x1F && !masks[3])
            image.format = PixelFormat16bppRGB565;
        else if (masks[0] == 0x7C00 && masks[1] == 0x3E0 && masks[2] == 0x1F && masks[3] == 0x8000)
            image.format = PixelFormat16bppARGB1555;
        else { image.format = masks[3] ? PixelFormat32bppARGB : PixelFormat32bppRGB; throughMasks = true; }
        break;
    case 24: image.format = PixelFormat24bppRGB; break;
    case 32:
        // Without compression the colour masks are all zero and the layout is blue, green, red
        // plus a fourth byte. That byte counts as alpha only when the header names it with the
        // mask 0xFF000000.
        if (compression == 0 || (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF))
            image.format = masks[3] == 0xFF000000u ? PixelFormat32bppARGB : PixelFormat32bppRGB;
        else { image.format = masks[3] ? PixelFormat32bppARGB : PixelFormat32bppRGB; throughMasks = true; }
        break;
    default: return InvalidParameter;
    }
    const bool rle = compression == 1 || compression == 2;
    // RLE8 must come with 8 bits and RLE4 with 4, because decodeRle writes whole bytes or halves
    // according to the compression, into a block sized by the bit depth.
    if (rle && !((compression == 1 && bits == 8) || (compression == 2 && bits == 4))) return InvalidParameter;
    if (!rle && compression != 0 && compression != 3 && compression != 6) return InvalidParameter;
    if ((compression == 3 || compression == 6) && bits != 16 && bits != 32) return InvalidParameter;

    if (bits <= 8) {
        const unsigned most = 1u << bits;
        // A colour count of 0, or one too large, means the full table: 256 entries at 8 bits, 16
        // at 4.
        unsigned count = clrUsed && clrUsed < most ? clrUsed : most;
        const size_t at = 14 + headerSize + ((compression == 3 || compression == 6) && headerSize == 40 ? 12 : 0);
        if (at > size) return InvalidParameter;
        // Only entries that lie wholly inside the file are read, so a cut-off table yields a
        // shorter palette instead of a failure.
        count = static_cast<unsigned>(std::min<size_t>(count, (size - at) / entryBytes));
        image.palette.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            const uint8_t* e = data + at + i * entryBytes;
            // Entries are stored blue, green, red; a fourth byte, if present, is ignored and each
            // colour becomes opaque.
            image.palette[i] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
        }
    }

    if (offBits >= size) return InvalidParameter;
    const uint8_t* pixels = data + offBits;
    const uint8_t* end = data + size;
    const uint64_t fileStride = strideFor(image.width, bits);
    // All rows must be present in the file, which keeps every src pointer in the loop below within
    // the data. RLE data has no fixed length and is checked while decoding.
    if (!rle && (!fileStride || fileStride * image.height > static_cast<uint64_t>(end - pixels))) return InvalidParameter;
    if (!allocatePixels(image)) return OutOfMemory;
    if (rle) {
        if (!decodeRle(pixels, end, compression == 2, image)) return InvalidParameter;
        out = std::move(image);
        return Ok;
    }
    for (uint32_t y = 0; y < image.height; ++y) {
        // Bottom-up files are turned over: with 3 rows, output row 0 reads file row 2.
        const uint8_t* src = pixels + fileStride * (topDown ? y : image.height - 1 - y);
        uint8_t* dst = image.pixels.get() + uint64_t(image.stride) * y;
        if (!throughMasks) {
            // When rows are copied unchanged, the file and the bitmap have the same width and bit
            // depth, so both strides come from the same formula and a whole padded row fits.
            std::memcpy(dst, src, fileStride);
            continue;
        }
        // The output is 4 bytes per pixel in the order blue, green, red, alpha. Without an alpha
        // mask the last byte is set to 0xFF.
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint32_t v = bits == 16 ? le16(src + 2 * x) : le32(src + 4 * x);
            dst[4 * x] = maskValue(v, masks[2]);
            dst[4 * x + 1] = maskValue(v, masks[1]);
            dst[4 * x + 2] = maskValue(v, masks[0]);
            dst[4 * x + 3] = masks[3] ? maskValue(v, masks[3]) : 0xFF;
        }
    }
    out = std::move(image);
    return Ok;
}

// ---- PNG ----

namespace {

// Read position in the file's memory; at never exceeds size, because pngRead checks the length
// before moving it.
struct PngSource {
    const uint8_t* data;
    size_t size, at;
};

void pngRead(png_structp png, png_bytep into, png_size_t length)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the remaining length avoids an overflow in at + length. png_error does not
    // return: it goes through pngError to the setjmp in decodePng.
    if (length > src->size - src->at) png_error(png, "truncated");
    std::memcpy(into, src->data + src->at, length);
    src->at += length;
}

// libpng requires the error handler not to return, so it jumps back to decodePng; the message is
// dropped.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

}  // namespace

// Chooses the format from colour type, depth and transparency, sets up libpng's conversions to
// match it, and then reads the whole picture. A libpng error jumps back to the setjmp and falls
// through to the common clean-up.
Status decodePng(const uint8_t* data, size_t size, DecodedImage& out)
{
    if (size < 8 || png_sig_cmp(data, 0, 8)) return InvalidParameter;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return OutOfMemory;
    }
    PngSource source{data, size, 0};
    // Held outside the jump's reach so a longjmp out of libpng frees them.
    auto* image = new DecodedImage;
    std::vector<png_bytep>* rows = new std::vector<png_bytep>;
    // Volatile, because it changes after setjmp and must still be reliable after a jump. Its first
    // value is the result for every libpng error.
    volatile Status status = InvalidParameter;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, pngRead);
        // Raises libpng's own limits on width and height to the largest a PNG may have, leaving
        // the decision about size to allocatePixels.
        png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const int depth = png_get_bit_depth(png, info);
        const int colour = png_get_color_type(png, info);
        const bool trns = png_get_valid(png, info, PNG_INFO_tRNS);
        image->width = width;
        image->height = height;
        image->rawFormat = ImageFormatPNG;
        if (colour == PNG_COLOR_TYPE_PALETTE) {
            png_colorp plte = nullptr;
            int count = 0;
            png_get_PLTE(png, info, &plte, &count);
            png_bytep alpha = nullptr;
            int alphas = 0;
            if (trns) png_get_tRNS(png, info, &alpha, &alphas, nullptr);
            image->palette.resize(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                // The transparency table may be shorter than the palette; entries beyond its end
                // are opaque. One value below 0xFF is enough to flag the palette as having alpha.
                const uint32_t a = i < alphas ? alpha[i] : 0xFF;
                if (a != 0xFF) image->paletteFlags |= PaletteFlagsHasAlpha;
                image->palette[i] = (a << 24) | (uint32_t(plte[i].red) << 16) | (uint32_t(plte[i].green) << 8) | plte[i].blue;
            }
            if (depth == 1) {
                image->format = PixelFormat1bppIndexed;
            } else {
                image->format = PixelFormat8bppIndexed;
                // Indices of 2 and 4 bits are unpacked to one per byte, to match the 8-bit format
                // chosen above.
                png_set_packing(png);
            }
        } else if ((colour == PNG_COLOR_TYPE_GRAY) && !trns && depth <= 8) {
            if (depth == 1) {
                image->format = PixelFormat1bppIndexed;
                greyPalette(*image, 2);
            } else {
                image->format = PixelFormat8bppIndexed;
                // Scales the grey values up as well as unpacking them, so a 4-bit 15 becomes 255
                // and the 256-step ramp applies directly.
                png_set_expand_gray_1_2_4_to_8(png);
                greyPalette(*image, 256);
            }
        } else {
            // Colour, grey of 16 bits and anything with alpha: blue first, 16-bit channels little-endian.
            const bool alphaOut = (colour & PNG_COLOR_MASK_ALPHA) || trns;
            // A transparent colour becomes a real alpha channel, which is why alphaOut counts it
            // along with the colour types that have alpha.
            if (trns) png_set_tRNS_to_alpha(png);
            if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
            // The direct formats have no grey variant with alpha or 48 bits here, so grey is
            // spread over three equal channels.
            if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
            png_set_bgr(png);
            // PNG stores 16-bit samples high byte first; the bitmap holds them low byte first.
            if (depth == 16) png_set_swap(png);
            image->format = depth == 16 ? (alphaOut ? PixelFormat64bppARGB : PixelFormat48bppRGB)
                                        : (alphaOut ? PixelFormat32bppARGB : PixelFormat24bppRGB);
        }
        png_uint_32 xRes = 0, yRes = 0;
        int unit = 0;
        // Without the chunk, or when its unit is unknown, the image keeps the resolution it was
        // created with.
        if (png_get_pHYs(png, info, &xRes, &yRes, &unit) && unit == PNG_RESOLUTION_METER) {
            image->dpiX = dpiFromMetres(xRes);
            image->dpiY = dpiFromMetres(yRes);
        }
        // Lets png_read_image make all the passes of an interlaced file. It must come before
        // png_read_update_info, which fixes the row size that the checks below rely on.
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // Deflate packs at most 1032 bytes into one, so a header claiming more rows than the file can
        // hold is cut short and refused before its block is allocated.
        const uint64_t rowBytes = png_get_rowbytes(png, info);
        // A 100-byte file may claim at most 100 * 1040 + 65536 = 169536 bytes of rows; the
        // constant leaves room for small files.
        if (uint64_t(height) * rowBytes > uint64_t(size) * 1040 + 65536) {
            status = InvalidParameter;
        } else if (!allocatePixels(*image)) {
            status = OutOfMemory;
        } else if (rowBytes > static_cast<uint64_t>(image->stride)) {
            // libpng writes rowBytes into each row, so a row longer than the stride would run into
            // the next one or past the end of the block.
            status = InvalidParameter;
        } else {
            rows->resize(height);
            // png_read_image wants one pointer per row; they are spaced by the padded stride.
            for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = image->pixels.get() + uint64_t(image->stride) * y;
            png_read_image(png, rows->data());
            status = Ok;
        }
    }
    // Reached both after a normal read and after a jump, so libpng's structures, the row table and
    // the image are freed once on either path.
    png_destroy_read_struct(&png, &info, nullptr);
    if (status == Ok) out = std::move(*image);
    delete rows;
    delete image;
    return status;
}

// ---- JPEG ----

namespace {

// The manager must stay the first member: libjpeg hands back only a pointer to it, and jpegFail
// casts that to the whole structure to find the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg's default handler would end the process; jumping back to decodeJpeg turns a fatal error
// into a failed status.
void jpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

}  // namespace

// Picks an output colour space that libjpeg can deliver in one of the bitmap's formats, then reads
// row by row straight into the pixel block. As in decodePng, errors jump to the setjmp and share
// the clean-up at the end.
Status decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out)
{
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) return InvalidParameter;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    auto* image = new DecodedImage;
    // Changed after setjmp, hence volatile; a jump from libjpeg leaves it at InvalidParameter.
    volatile Status status = InvalidParameter;
    jpeg_create_decompress(&info);
    if (setjmp(error.jump) == 0) {
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
        jpeg_read_header(&info, TRUE);
        image->rawFormat = ImageFormatJPEG;
        // Grey files become 8-bit indices into a grey ramp, four-channel files stay CMYK, and
        // everything else is delivered as blue, green, red.
        if (info.jpeg_color_space == JCS_GRAYSCALE) {
            info.out_color_space = JCS_GRAYSCALE;
            image->format = PixelFormat8bppIndexed;
            greyPalette(*image, 256);
        } else if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
            info.out_color_space = JCS_CMYK;
            image->format = PixelFormat32bppCMYK;
        } else {
            info.out_color_space = JCS_EXT_BGR;
            image->format = PixelFormat24bppRGB;
        }
        // Unit 1 is dots per inch and unit 2 dots per centimetre, so 118 per centimetre becomes
        // 118 * 2.54 = 299.72. Other units give only an aspect ratio and are ignored.
        if (info.saw_JFIF_marker && info.X_density && info.Y_density &&
            (info.density_unit == 1 || info.density_unit == 2)) {
            const double scale = info.density_unit == 2 ? 2.54 : 1.0;
            image->dpiX = static_cast<REAL>(info.X_density * scale);
            image->dpiY = static_cast<REAL>(info.Y_density * scale);
        }
        // Fills in the output size before decompression starts, so the block can be allocated, or
        // refused, first.
        jpeg_calc_output_dimensions(&info);
        image->width = info.output_width;
        image->height = info.output_height;
        if (!allocatePixels(*image)) {
            status = OutOfMemory;
        } else {
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height) {
                // output_scanline is advanced by the library with each row read, so it serves both
                // as loop counter and as target row.
                JSAMPROW row = image->pixels.get() + uint64_t(image->stride) * info.output_scanline;
                if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
            }
            // A file cut short is padded by the library (as GDI+ shows it), so every row is written.
            jpeg_finish_decompress(&info);
            // Set after the finishing call, since an error raised there still has to count as a
            // failure.
            status = Ok;
        }
    }
    jpeg_destroy_decompress(&info);
    if (status == Ok) out = std::move(*image);
    delete image;
    return status;
}

// ---- TIFF ----

namespace {

// The file's memory as libtiff sees it through the callbacks below. The position may lie beyond
// the size; tiffRead then returns nothing.
struct TiffSource {
    const uint8_t* data;
    toff_t size, at;
};

tmsize_t tiffRead(thandle_t h, void* into, tmsize_t length)
{
    auto* src = static_cast<TiffSource*>(h);
    if (length < 0) return -1;
    // Cuts the request to what is left, and to 0 when the position is at or past the end, so the
    // subtraction cannot wrap.
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(length), src->at < src->size ? src->size - src->at : 0);
    if (n) std::memcpy(into, src->data + src->at, n);
    src->at += n;
    return static_cast<tmsize_t>(n);
}
// The source is read-only, so any attempt to write reports failure.
tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return -1; }
toff_t tiffSeek(thandle_t h, toff_t offset, int whence)
{
    auto* src = static_cast<TiffSource*>(h);
    toff_t base = whence == SEEK_CUR ? src->at : whence == SEEK_END ? src->size : 0;
    // Offsets are unsigned; a sum that would wrap is refused and the position stays where it was.
    if (offset > ~toff_t(0) - base) return static_cast<toff_t>(-1);
    src->at = base + offset;
    return src->at;
}
// Nothing to release: the memory belongs to the caller of decodeTiff.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->size; }

void tiffQuiet(const char*, const char*, va_list) {}

// Contiguous rows or tiles the bitmap takes as they are (channels reordered): grey, palette, RGB and RGBA of 8 or
// 16 bits, bilevel. False for what goes through the library's RGBA reader instead.
bool tiffDirectFormat(TIFF* tif, uint16_t photometric, uint16_t bits, uint16_t samples, DecodedImage& image)
{
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // Separate planes would need interleaving, which the RGBA reader does.
    if (planar != PLANARCONFIG_CONTIG) return false;
    if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) {
        if (samples != 1 || (bits != 1 && bits != 8)) return false;
        image.format = bits == 1 ? PixelFormat1bppIndexed : PixelFormat8bppIndexed;
        greyPalette(image, bits == 1 ? 2 : 256);
        // In these files 0 is white. Reversing the palette, entry 0 with 255 and so on, gives the
        // right colours without touching the pixels.
        if (photometric == PHOTOMETRIC_MINISWHITE)
            for (size_t i = 0; i < image.palette.size() / 2; ++i)
                std::swap(image.palette[i], image.palette[image.palette.size() - 1 - i]);
        return true;
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *r, *g, *b;
        if (samples != 1 || (bits != 1 && bits != 4 && bits != 8) || !TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
            return false;
        image.format = bits == 1 ? PixelFormat1bppIndexed : bits == 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
        // The colour map has one 16-bit value per channel for each possible index, 16 entries at 4
        // bits. The high byte is kept, so 0xFFFF becomes 0xFF.
        image.palette.resize(size_t(1) << bits);
        for (size_t i = 0; i < image.palette.size(); ++i)
            image.palette[i] = 0xFF000000u | (uint32_t(r[i] >> 8) << 16) | (uint32_t(g[i] >> 8) << 8) | (b[i] >> 8);
        return true;
    }
    if (photometric == PHOTOMETRIC_RGB && (bits == 8 || bits == 16) && (samples == 3 || samples == 4)) {
        uint16_t extras = 0;
        uint16_t* kinds = nullptr;
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extras, &kinds);
        // Associated alpha means the colours are already multiplied by it, which has its own pixel
        // formats. The kinds are looked at only when the file lists extra samples.
        const bool premultiplied = samples == 4 && extras && kinds[0] == EXTRASAMPLE_ASSOCALPHA;
        if (samples == 3)
            image.format = bits == 8 ? PixelFormat24bppRGB : PixelFormat48bppRGB;
        else if (bits == 8)
            image.format = premultiplied ? PixelFormat32bppPARGB : PixelFormat32bppARGB;
        else
            image.format = premultiplied ? PixelFormat64bppPARGB : PixelFormat64bppARGB;
        return true;
    }
    return false;
}

// RGB order to GDI+'s blue first; 16-bit samples are in host (little-endian) order already.
void toBlueFirst(DecodedImage& image, unsigned channel, unsigned samples)
{
    // Swaps the first and third channel, each channel bytes wide. With 16-bit RGBA a pixel has 8
    // bytes, and bytes 0 and 1 change places with 4 and 5; green and alpha stay put.
    const unsigned pixelBytes = channel * samples;
    for (uint32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.pixels.get() + uint64_t(image.stride) * y;
        for (uint32_t x = 0; x < image.width; ++x)
            for (unsigned c = 0; c < channel; ++c) std::swap(row[x * pixelBytes + c], row[x * pixelBytes + 2 * channel + c]);
    }
}

// Each tile into its place; the parts of edge tiles outside the picture are dropped.
Status readTiles(TIFF* tif, DecodedImage& image)
{
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
    const tmsize_t tileBytes = TIFFTileSize(tif), tileRow = TIFFTileRowSize(tif);
    const UINT bits = bitsOf(image.format);
    // Tile widths are multiples of 16, so every tile starts on a byte.
    if (!tileWidth || !tileHeight || tileWidth % 16 || tileBytes <= 0 || tileRow <= 0 ||
        uint64_t(tileRow) * tileHeight > uint64_t(tileBytes) || uint64_t(tileBytes) > g_maxPixelBytes)
        return InvalidParameter;
    // TIFFReadTile fills a whole tile even at the edge of the picture, so each one is read into
    // this buffer and only the visible part copied.
    std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
    const uint64_t rowBytes = (uint64_t(image.width) * bits + 7) / 8;
    for (uint32_t ty = 0; ty < image.height; ty += tileHeight)
        for (uint32_t tx = 0; tx < image.width; tx += tileWidth) {
            if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0) return InvalidParameter;
            const uint64_t at = uint64_t(tx) * bits / 8;
            // Clips the last column: at 8 bits, a picture 100 wide with tiles of 64 has its second
            // tile at byte 64 and takes 36 bytes from each tile row.
            const uint64_t n = std::min<uint64_t>(uint64_t(tileRow), rowBytes - at);
            for (uint32_t y = 0; y < tileHeight && ty + y < image.height; ++y)
                std::memcpy(image.pixels.get() + uint64_t(image.stride) * (ty + y) + at, tile.data() + uint64_t(tileRow) * y, n);
        }
    return Ok;
}

}  // namespace

// Takes one of three ways: tiles or scanlines read directly when tiffDirectFormat accepts the
// layout, otherwise the library's RGBA reader. The size and memory checks come before any pixel is
// read.
Status decodeTiff(const uint8_t* data, size_t size, DecodedImage& out)
{
    if (size < 8 || !((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M'))) return InvalidParameter;
    // libtiff's handlers apply to the whole process, so they are replaced once, on the first call,
    // by the static's initialiser.
    static const bool quiet = [] {
        TIFFSetErrorHandler(tiffQuiet);
        TIFFSetWarningHandler(tiffQuiet);
        return true;
    }();
    (void)quiet;
    TiffSource source{data, size, 0};
    // The m in the mode turns off memory mapping, which is why no mapping callbacks are needed.
    // The source must outlive tif, as the callbacks keep using it.
    TIFF* tif = TIFFClientOpen("image", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, nullptr, nullptr);
    if (!tif) return InvalidParameter;
    DecodedImage image;
    image.rawFormat = ImageFormatTIFF;
    uint32_t width = 0, height = 0;
    uint16_t photometric = 0, bits = 1, samples = 1, unit = RESUNIT_INCH;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    float xRes = 0, yRes = 0;
    // The resolution is used only when both values are present and positive; otherwise the image
    // keeps its initial one.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xRes) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yRes) && xRes > 0 &&
        yRes > 0) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        const float scale = unit == RESUNIT_CENTIMETER ? 2.54f : 1.0f;
        image.dpiX = xRes * scale;
        image.dpiY = yRes * scale;
    }
    image.width = width;
    image.height = height;
    Status status = InvalidParameter;
    const bool direct = hasPhotometric && tiffDirectFormat(tif, photometric, bits, samples, image);
    // The library's reader delivers 32 bits per pixel, so the format is fixed before
    // allocatePixels works out the stride from it.
    if (!direct) {
        image.palette.clear();
        image.paletteFlags = 0;
        image.format = PixelFormat32bppARGB;
    }
    if (!width || !height) {
        status = InvalidParameter;
    } else if (!allocatePixels(image)) {
        status = OutOfMemory;
    } else if (direct && TIFFIsTiled(tif)) {
        status = readTiles(tif, image);
        if (status == Ok && photometric == PHOTOMETRIC_RGB) toBlueFirst(image, bits / 8, samples);
    } else if (direct) {
        const tmsize_t lineBytes = TIFFScanlineSize(tif);
        // TIFFReadScanline writes a full scanline, so it must fit into the stride.
        status = lineBytes > 0 && lineBytes <= image.stride ? Ok : InvalidParameter;
        for (uint32_t y = 0; y < height && status == Ok; ++y) {
            uint8_t* row = image.pixels.get() + uint64_t(image.stride) * y;
            if (TIFFReadScanline(tif, row, y, 0) < 0) status = InvalidParameter;
        }
        if (status == Ok && photometric == PHOTOMETRIC_RGB) toBlueFirst(image, bits / 8, samples);
    } else if (const uint64_t unit = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
               unit == 0 || unit > g_maxPixelBytes / std::max<uint64_t>(samples, 1)) {
        // The library's reader holds a strip or a tile (of each plane) besides the picture: one larger than
        // a picture may be is refused before the library asks for it.
        status = InvalidParameter;
    } else {
        // The library's reader covers the rest (YCbCr, CMYK, tiles, planes, odd depths) as 8-bit RGBA.
        status = TIFFReadRGBAImageOriented(tif, width, height, reinterpret_cast<uint32_t*>(image.pixels.get()),
                                           ORIENTATION_TOPLEFT, 0)
                     ? Ok
                     : InvalidParameter;
        if (status == Ok) {
            // At 32 bits the stride is exactly width * 4, so the rows have no padding and the
            // picture can be treated as one run of pixels.
            uint32_t* px = reinterpret_cast<uint32_t*>(image.pixels.get());
            for (uint64_t i = 0, n = uint64_t(width) * height; i < n; ++i) {
                const uint32_t v = px[i];  // A B G R from the top byte down
                // Exchanges red and blue: 0xFF332211 has red 0x11 and blue 0x33 and becomes
                // 0xFF112233.
                px[i] = (TIFFGetA(v) << 24) | (TIFFGetR(v) << 16) | (TIFFGetG(v) << 8) | TIFFGetB(v);
            }
        }
    }
    // Every way through the branches above ends here, so the handle is closed on failure too.
    TIFFClose(tif);
    if (status == Ok) out = std::move(image);
    return status;
}

// Tells from the first bytes whether decodeAny would pass the data to a decoder; the two sets of
// tests must be kept the same. A true result does not mean that decoding will succeed.
bool isDecodableSignature(const uint8_t* data, size_t size)
{
    return (size >= 2 && data[0] == 'B' && data[1] == 'M') || (size >= 8 && !png_sig_cmp(data, 0, 8)) ||
           (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) ||
           (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                          (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)));
}

// Chooses the decoder by content, never by file name. Each size test comes before the bytes it
// guards, so empty or very short data ends as UnknownImageFormat. A recognised but damaged file
// returns its decoder's own status.
Status decodeAny(const uint8_t* data, size_t size, DecodedImage& out)
{
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return decodeBmp(data, size, out);
    if (size >= 8 && !png_sig_cmp(data, 0, 8)) return decodePng(data, size, out);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJpeg(data, size, out);
    if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
        return decodeTiff(data, size, out);
    return UnknownImageFormat;
}

}  // namespace Gdiplus::detail
