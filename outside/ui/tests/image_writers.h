// Image files written for tests through the libraries themselves (libpng, libjpeg, libtiff) or as BMP
// bytes, so a decoder is checked against what an independent writer put into the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <string>
#include <utility>
#include <vector>

namespace testimg {

// Rows of the file's own sample layout (RGB order, 16-bit samples in host order), top row first.
struct Samples {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;
    // Kept apart from width because the bytes in a pixel depend on the depth and sample count,
    // which only the writer's options know. Rows follow each other without padding.
    size_t rowBytes = 0;
    // y must be below height; the pointer is good for rowBytes bytes.
    const uint8_t* row(uint32_t y) const { return bytes.data() + rowBytes * y; }
};

// A picture whose every byte differs from its neighbours, of `rowBytes` per row.
inline Samples pattern(uint32_t width, uint32_t height, size_t rowBytes, unsigned seed = 7)
{
    Samples s{width, height, std::vector<uint8_t>(rowBytes * height), rowBytes};
    // The sum is cut to 8 bits. From one byte to the next it grows by 31, or by 32 when i / 7
    // steps: with seed 7 the bytes start 7, 38, 69, and bytes 6 and 7 are 193 and 225. Another
    // seed shifts every byte by the same amount.
    for (size_t i = 0; i < s.bytes.size(); ++i) s.bytes[i] = static_cast<uint8_t>(i * 31 + seed + i / 7);
    return s;
}

struct PngOptions {
    // The defaults describe a plain 8-bit RGB file. Type and depth must agree with the rowBytes of
    // the samples, for example 3 bytes a pixel for that default.
    PngOptions(int type = PNG_COLOR_TYPE_RGB, int bits = 8, std::vector<png_color> colours = {},
               std::vector<uint8_t> alpha = {}, uint32_t perMetre = 0, bool interlace = false)
        : colourType(type), depth(bits), palette(std::move(colours)), paletteAlpha(std::move(alpha)),
          pixelsPerMetre(perMetre), interlaced(interlace) {}
    int colourType;
    int depth;
    std::vector<png_color> palette;
    // One alpha per palette entry, from index 0. The list may be shorter than the palette; PNG
    // treats the remaining entries as opaque.
    std::vector<uint8_t> paletteAlpha;
    uint32_t pixelsPerMetre;  // 0: no pHYs chunk
    bool interlaced;
};

// PNG from rows in PNG order (16-bit samples big-endian, as the format stores them).
inline bool writePng(const std::string& path, const Samples& s, const PngOptions& o)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns nonzero. It
    // has to stand before the calls that write, and this branch releases what they were using.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, s.width, s.height, o.depth, o.colourType,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette, its alpha and the resolution are set before png_write_info, which writes the
    // chunks that come ahead of the image data.
    if (!o.palette.empty()) png_set_PLTE(png, info, o.palette.data(), static_cast<int>(o.palette.size()));
    if (!o.paletteAlpha.empty())
        png_set_tRNS(png, info, o.paletteAlpha.data(), static_cast<int>(o.paletteAlpha.size()), nullptr);
    if (o.pixelsPerMetre) png_set_pHYs(png, info, o.pixelsPerMetre, o.pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    std::vector<png_bytep> rows(s.height);
    for (uint32_t y = 0; y < s.height; ++y) rows[y] = const_cast<uint8_t*>(s.row(y));
    // Takes the whole image as row pointers and runs the Adam7 passes itself, so interlaced files
    // need no loop here.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a write that fails only then still makes the result
    // false.
    return std::fclose(f) == 0;
}

struct TiffOptions {
    TiffOptions(uint16_t kind = PHOTOMETRIC_RGB, uint16_t depth = 8, uint16_t perPixel = 3, bool withAlpha = false,
                bool inTiles = false, uint16_t packing = COMPRESSION_NONE, std::vector<uint16_t> map = {},
                float resolution = 0, bool inPlanes = false)
        : photometric(kind), bits(depth), samples(perPixel), alpha(withAlpha), tiled(inTiles),
          compression(packing), colormap(std::move(map)), dpi(resolution), separate(inPlanes) {}
    uint16_t photometric;
    // samples counts the alpha too: RGB with alpha is samples 4 and alpha true.
    uint16_t bits, samples;
    bool alpha;
    bool tiled;
    uint16_t compression;
    std::vector<uint16_t> colormap;  // 3 × 2^bits entries for a palette image
    float dpi;                       // 0: no resolution tags
    bool separate;                   // one plane per sample (8-bit strips only)
};

inline bool writeTiff(const std::string& path, const Samples& s, const TiffOptions& o)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    // The tags that describe the layout come before any pixel data, because libtiff sizes its
    // strips and tiles from them.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, o.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, o.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, o.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, o.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, o.compression);
    if (o.alpha) {
        // Unassociated alpha: the colour samples are not multiplied by it.
        uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    if (!o.colormap.empty()) {
        // The map holds all reds, then all greens, then all blues. For 8 bits that is 768 entries,
        // so n is 256 and the greens start at entry 256.
        const size_t n = o.colormap.size() / 3;
        TIFFSetField(tif, TIFFTAG_COLORMAP, o.colormap.data(), o.colormap.data() + n, o.colormap.data() + 2 * n);
    }
    if (o.dpi > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, o.dpi);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, o.dpi);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    bool ok = true;
    if (o.tiled) {
        // TIFF requires tile sides to be multiples of 16, so this is the smallest tile.
        const uint32_t tile = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
        // Counts whole bytes: 3 for 8-bit RGB, 6 for 16-bit. Below 8 bits it is 0, the size check
        // after it fails, and no tile is written.
        const size_t pixelBytes = o.bits / 8 * o.samples;
        std::vector<uint8_t> buffer(static_cast<size_t>(TIFFTileSize(tif)));
        ok = buffer.size() == tile * tile * pixelBytes;
        for (uint32_t ty = 0; ty < s.height; ty += tile)
            for (uint32_t tx = 0; tx < s.width; tx += tile) {
                // Tiles at the right and bottom edges are written at full size. For a width of 20
                // the second tile has 4 columns of picture and 12 of zeros; without clearing,
                // those would repeat the previous tile's pixels.
                std::fill(buffer.begin(), buffer.end(), 0);
                for (uint32_t y = 0; y < tile && ty + y < s.height; ++y)
                    for (uint32_t x = 0; x < tile && tx + x < s.width; ++x)
                        for (size_t b = 0; b < pixelBytes; ++b)
                            buffer[(y * tile + x) * pixelBytes + b] = s.row(ty + y)[(tx + x) * pixelBytes + b];
                // ok is tested first, so after one failure no further tile is written and the
                // result stays false.
                ok = ok && TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, tx, ty, 0, 0), buffer.data(),
                                                static_cast<tmsize_t>(buffer.size())) >= 0;
            }
    } else if (o.separate) {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
        std::vector<uint8_t> plane(s.width);
        // Planes are written one after another, every row of sample 0 before sample 1. The index
        // picks one sample out of the mixed row: for RGB, x = 2 and c = 1 is byte 7.
        for (uint16_t c = 0; c < o.samples && ok; ++c)
            for (uint32_t y = 0; y < s.height && ok; ++y) {
                for (uint32_t x = 0; x < s.width; ++x) plane[x] = s.row(y)[x * o.samples + c];
                ok = TIFFWriteScanline(tif, plane.data(), y, c) >= 0;
            }
    } else {
        // Strips of four rows, so an image of 10 rows has three, the last with two rows.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4u);
        for (uint32_t y = 0; y < s.height && ok; ++y) ok = TIFFWriteScanline(tif, const_cast<uint8_t*>(s.row(y)), y, 0) >= 0;
    }
    // Closing writes out the directory with the tags and frees the handle, so it runs after a
    // failed write as well.
    TIFFClose(tif);
    return ok;
}

// JPEG at the given quality from rows of `components` samples (1 grey, 3 RGB, 4 CMYK).
inline bool writeJpeg(const std::string& path, const Samples& s, int components, int quality, int dpi = 0)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // Installed before jpeg_create_compress, which may already report an error through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = s.width;
    info.image_height = s.height;
    info.input_components = components;
    // Has to be known before jpeg_set_defaults, which chooses the file's colour space from it: RGB
    // is stored as YCbCr, while CMYK stays CMYK.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Comes after jpeg_set_defaults, which would otherwise put back its halved chroma resolution.
    if (components == 3) {
        // No chroma subsampling, so quality 100 keeps every pixel close.
        for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    if (dpi) {
        // The density is stored in the JFIF header, which libjpeg does not write for CMYK by
        // default. Unit 1 means dots per inch.
        info.write_JFIF_header = TRUE;
        info.density_unit = 1;
        info.X_density = info.Y_density = static_cast<UINT16>(dpi);
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(s.row(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(f) == 0;
}

// Low byte first, as BMP stores numbers: 0x1234 becomes 34 12, and put32 turns 0x12345678 into 78
// 56 34 12.
inline void put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
inline void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xFFFF); put16(b, v >> 16); }

// A BMP file: the info header of 40 bytes, then masks (BI_BITFIELDS), the palette and `pixelBytes` as given
// (already in the file's row order and padding).
inline std::vector<uint8_t> bmpFile(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                    const std::vector<uint32_t>& masks, const std::vector<uint32_t>& palette,
                                    const std::vector<uint8_t>& pixelBytes, uint32_t pixelsPerMetre = 0)
{
    std::vector<uint8_t> b;
    // The pixels start after the 14-byte file header, the info header and 4 bytes for each mask
    // and palette entry: 66 with three masks and no palette, 1078 with 256 colours.
    const uint32_t offBits = 14 + 40 + static_cast<uint32_t>(4 * masks.size() + 4 * palette.size());
    b.push_back('B');
    b.push_back('M');
    put32(b, offBits + static_cast<uint32_t>(pixelBytes.size()));
    put32(b, 0);
    put32(b, offBits);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    // A negative height, which marks rows stored from the top, survives the cast: -2 is written as
    // 0xFFFFFFFE.
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);
    put16(b, bits);
    put32(b, compression);
    put32(b, static_cast<uint32_t>(pixelBytes.size()));
    put32(b, pixelsPerMetre);
    put32(b, pixelsPerMetre);
    put32(b, static_cast<uint32_t>(palette.size()));
    put32(b, 0);
    for (uint32_t m : masks) put32(b, m);
    // An entry of the form 0x00RRGGBB comes out as blue, green, red, zero, the order a BMP palette
    // has.
    for (uint32_t c : palette) put32(b, c);
    b.insert(b.end(), pixelBytes.begin(), pixelBytes.end());
    return b;
}

inline bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed before ok is looked at, so a short write does not leave it open.
    return std::fclose(f) == 0 && ok;
}

}  // namespace testimg
