/*
 * Turns image files into images whose rows run bottom first, through a dynamically loaded engine
 * or, failing that, a built-in BMP reader. Loading a file asks the engine for a handle, attaches
 * it to a new image and has the engine call back with the pixels, which are flipped and copied.
 * The binding is one global shared by every image, and the last user of a handle needs it to give
 * the handle back. Each image therefore holds a counted reference that its clones share, while
 * pixel access works on the image's own arrays and never goes back to the engine.
 */
#include "RasterServices.h"

#include <algorithm>
#include <cstring>

#include "OdError.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "win/module.h"

namespace {

// Filled only as a whole, so a non-null `library` means that all four functions were found.
EngineBinding g_engine;

// Also used on a half-filled local binding. The pointers are cleared along with the library,
// because they point into code that may be unloaded.
void forget(EngineBinding& e)
{
    if (e.library) FreeLibrary(e.library);
    e = EngineBinding{};
}

template <typename F>
F bound(HMODULE library, const char* name)
{
    // A name the library does not export comes back as null, which BindEngine tests for.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Takes the pointer by reference and nulls it, so that a second release of the same image does
// nothing.
void releaseHolder(ImageHandleRef*& holder)
{
    if (!holder) return;
    // The atomic decrement gives zero to exactly one caller, and that one frees the handle. After
    // ForgetEngine there is no `free` to call, and only the holder is deleted.
    if (--holder->useCount == 0) {
        if (g_engine.free) g_engine.free(holder->handle);
        delete holder;
    }
    holder = nullptr;
}

OdUInt32 rowBytes(int64_t width, uint32_t depth)
{
    // Computed in 64 bits so that a large width cannot overflow before the range test. Width 3 at
    // depth 24 is 72 bits: (72 + 31) / 32 = 3 words, so 12 bytes, 9 of pixels and 3 of padding.
    // Callers treat 0 as having no rows.
    const int64_t bytes = (width * depth + 31) / 32 * 4;
    return bytes > 0 && bytes <= INT32_MAX ? static_cast<OdUInt32>(bytes) : 0;
}

// Little-endian values of the stream.
struct Reader {
    OdStreamBuf* s;
    uint32_t u32()
    {
        uint8_t b[4];
        s->getBytes(b, 4);
        // Built by shifts, so the result does not depend on the byte order of the machine. A read
        // past the end raises OdError, which ReadBmp turns into a null image.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint16_t u16()
    {
        uint8_t b[2];
        s->getBytes(b, 2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
};

}  // namespace

const EngineBinding& Engine() { return g_engine; }

void BindEngine(const char16_t* libraryName)
{
    if (g_engine.library) return;
    // Bound into a local first, so that g_engine never shows a partly bound library.
    EngineBinding e;
    e.library = LoadLibraryW(libraryName);
    if (!e.library) return;
    e.draw = bound<void*>(e.library, "RasterDraw");
    e.alloc = bound<decltype(e.alloc)>(e.library, "RasterAlloc");
    e.free = bound<decltype(e.free)>(e.library, "RasterFree");
    e.originalImage = bound<decltype(e.originalImage)>(e.library, "RasterGetOriginalImage");
    if (!e.draw || !e.alloc || !e.free || !e.originalImage) {
        forget(e);
        return;
    }
    g_engine = e;
}

void ForgetEngine() { forget(g_engine); }

// ---- the image ---------------------------------------------------------------------------------------

OvMirenGiRasterImage::~OvMirenGiRasterImage() { releaseHolder(m_holder); }

OdRxObjectPtr OvMirenGiRasterImage::clone() const
{
    OdSmartPtr<OvMirenGiRasterImage> copy = OdRxObjectImpl<OvMirenGiRasterImage>::createObject();
    copy->copyFrom(this);
    // copyFrom leaves the handle out, so the clone takes its share here and must be counted, or
    // the first of the two to go would free the handle under the other.
    copy->m_holder = m_holder;
    if (m_holder) ++m_holder->useCount;
    return OdRxObjectPtr(copy.get());
}

void OvMirenGiRasterImage::copyFrom(const OdRxObject* source)
{
    // The cast gives null for a null source as well as for another class, and the throw comes
    // before any field has changed.
    const auto* s = dynamic_cast<const OvMirenGiRasterImage*>(source);
    if (!s) throw OdError(eNotThatKindOfClass);
    m_format = s->m_format;
    m_width = s->m_width;
    m_height = s->m_height;
    m_depth = s->m_depth;
    m_xResolution = s->m_xResolution;
    m_yResolution = s->m_yResolution;
    m_units = s->m_units;
    m_pixels = s->m_pixels;
    m_palette = s->m_palette;
    m_transparent = s->m_transparent;
}

OdUInt32 OvMirenGiRasterImage::scanLineSize() const { return rowBytes(m_width, m_depth); }

void OvMirenGiRasterImage::scanLines(OdUInt8* bytes, OdUInt32 firstLine, OdUInt32 numLines) const
{
    const OdUInt32 line = scanLineSize();
    if (!bytes || line == 0) return;
    // Rows are counted from the bytes held, not from m_height, so an image without pixels copies
    // nothing. The zero test above also guards this division. With 36 bytes and 12-byte rows there
    // are 3 rows: asking for 5 from row 2 copies 1. The rest of the caller's buffer is left as it
    // was.
    const uint64_t rows = m_pixels.length() / line;
    if (firstLine >= rows) return;
    const uint64_t n = std::min<uint64_t>(numLines, rows - firstLine);
    std::memcpy(bytes, m_pixels.getPtr() + uint64_t(firstLine) * line, n * line);
}

int32_t OvMirenGiRasterImage::defaultResolution(double& x, double& y) const
{
    x = m_xResolution;
    y = m_yResolution;
    return m_units;
}

ODCOLORREF OvMirenGiRasterImage::color(OdUInt32 index) const
{
    if (index >= numColors()) throw OdError(eInvalidIndex);
    const OdUInt8* e = m_palette.getPtr() + size_t(index) * 4;
    // Swaps red and blue against the stored order: the bytes 10 20 30 FF (hex) give 0xFF102030.
    return OdUInt32(e[2]) | OdUInt32(e[1]) << 8 | OdUInt32(e[0]) << 16 | OdUInt32(e[3]) << 24;
}

void OvMirenGiRasterImage::paletteData(OdUInt8* bytes) const
{
    // The buffer must hold paletteDataSize() bytes.
    if (bytes && m_palette.length()) std::memcpy(bytes, m_palette.getPtr(), m_palette.length());
}

OvMirenGiRasterImage::PixelFormatInfo OvMirenGiRasterImage::pixelFormat() const
{
    PixelFormatInfo f;
    // Takes the bit offsets of red, green, blue and alpha, then the width of a colour channel and
    // of alpha, and lays them out in the order of the struct's fields.
    auto set = [&f](uint8_t bpp, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t bits, uint8_t alphaBits) {
        f = {r, bits, g, bits, b, bits, a, alphaBits, bpp};
    };
    // The palette is tested first, because its 32-bit entries are then described whatever the
    // pixel depth. Depths not listed, without a palette, keep the default layout.
    if (numColors() > 0) set(32, 16, 8, 0, 24, 8, 8);
    else if (m_depth == 16) set(16, 10, 5, 0, 0, 5, 0);
    else if (m_depth == 24) set(24, 16, 8, 0, 0, 8, 0);
    else if (m_depth == 32) set(32, 16, 8, 0, 24, 8, 8);  // CMYK (0x200F) keeps the same 32-bit layout
    return f;
}

// ---- from the engine ---------------------------------------------------------------------------------

void AttachEngineImage(OvMirenGiRasterImage* image, void* handle)
{
    releaseHolder(image->m_holder);
    // The new holder starts with one user, this image, which from here on is responsible for
    // freeing the handle.
    image->m_holder = new ImageHandleRef;
    image->m_holder->handle = handle;
    if (g_engine.originalImage) g_engine.originalImage(handle, FillFromEngineImage, image);
}

void FillFromEngineImage(const RasterOriginalImageDesc* desc, const void* palette, const void* pixels,
                         int64_t byteCount, void* user)
{
    auto* image = static_cast<OvMirenGiRasterImage*>(user);
    if (!image || !desc) return;
    // Reset first, since the palette loop below sets it only when it finds a transparent entry.
    image->m_transparent = -1;
    image->m_width = desc->width;
    image->m_height = desc->height;
    image->m_depth = static_cast<uint16_t>(desc->bitsPerPixel);
    image->m_format = desc->pixelFormat & 0xFFFF;
    if (desc->width > 0 && desc->height > 0 && pixels && byteCount > 0 && byteCount <= INT32_MAX) {
        image->m_pixels.resize(static_cast<OdUInt32>(byteCount));
        // The row size comes from the engine's own byte count, padding included. With 36 bytes and
        // height 3 a row is 12, and the image's row 0 is read from offset 24. The copy is skipped
        // if those rows would run past `byteCount`.
        const int64_t row = static_cast<int64_t>(desc->byteCount) / desc->height;
        OdUInt8* to = image->m_pixels.asArrayPtr();
        const auto* from = static_cast<const uint8_t*>(pixels);
        // The engine's top row becomes the last: the image keeps its bottom row first.
        if (row > 0 && row * desc->height <= byteCount)
            for (int32_t y = 0; y < desc->height; ++y)
                std::memcpy(to + row * y, from + row * (desc->height - 1 - y), static_cast<size_t>(row));
    }
    const auto* p = static_cast<const uint8_t*>(palette);
    // Pixels deeper than 8 bits carry their colours themselves, so a palette left from an earlier
    // fill is dropped.
    if (!p || desc->bitsPerPixel > 8) {
        image->m_palette.clear();
        return;
    }
    uint32_t count = 0;
    std::memcpy(&count, p + 4, sizeof count);  // ColorPalette: flags, count, entries
    // An index of at most 8 bits reaches 256 entries. The count is tested before it sizes
    // anything.
    if (count == 0 || count > 256) return;
    image->m_palette.resize(count * 4);
    OdUInt8* to = image->m_palette.asArrayPtr();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t argb = 0;
        std::memcpy(&argb, p + 8 + 4 * i, sizeof argb);
        // Stored lowest byte first: 0xFF302010 becomes 10 20 30 FF, that is blue, green, red,
        // alpha.
        to[4 * i] = static_cast<OdUInt8>(argb);
        to[4 * i + 1] = static_cast<OdUInt8>(argb >> 8);
        to[4 * i + 2] = static_cast<OdUInt8>(argb >> 16);
        to[4 * i + 3] = static_cast<OdUInt8>(argb >> 24);
        // With several fully transparent entries, the last one wins.
        if ((argb >> 24) == 0) image->m_transparent = static_cast<int32_t>(i);
    }
}

// ---- the BMP reader ----------------------------------------------------------------------------------

OdGiRasterImagePtr ReadBmp(OdStreamBuf* stream)
{
    if (!stream) return OdGiRasterImagePtr();
    try {
        OdSmartPtr<OvMirenGiRasterImage> image = OdRxObjectImpl<OvMirenGiRasterImage>::createObject();
        Reader r{stream};
        // The BMP may begin anywhere in the stream, so its data offset is counted from `start`.
        const uint64_t start = stream->tell(), length = stream->length();
        char magic[2];
        stream->getBytes(magic, 2);
        if (magic[0] != 'B' || magic[1] != 'M') return OdGiRasterImagePtr();
        r.u32();  // file size
        r.u32();  // reserved
        const uint32_t offset = r.u32();
        const uint32_t headerSize = r.u32();
        int64_t width = 0, height = 0;
        bool topDown = false;
        if (headerSize == 40) {
            width = static_cast<int32_t>(r.u32());
            height = static_cast<int32_t>(r.u32());
            // A negative height marks rows stored top first. The sign is kept in `topDown`, and
            // the size goes on as a positive number.
            if (height < 0) topDown = true, height = -height;
            r.u16();  // planes
            image->m_depth = r.u16() & 0xFF;
            if (r.u32() != 0) return OdGiRasterImagePtr();  // compressed
            r.u32();  // image size
            image->m_xResolution = static_cast<int32_t>(r.u32());
            image->m_yResolution = static_cast<int32_t>(r.u32());
            image->m_units = 3;
            r.u32();  // colours used
            r.u32();  // colours important
        } else {
            width = static_cast<int16_t>(r.u16());
            height = static_cast<int16_t>(r.u16());
            r.u16();  // planes
            image->m_depth = r.u16();
        }
        if (width < 0 || height < 0) return OdGiRasterImagePtr();
        image->m_width = static_cast<int32_t>(width);
        image->m_height = static_cast<int32_t>(height);
        if (offset != 0) {
            // The palette runs up to the pixels; a data offset behind what was read, or past the stream,
            // leaves nothing to read.
            const uint64_t here = stream->tell(), data = start + offset;
            // The first test also keeps the subtraction from wrapping. An 8-bit file with 54 bytes
            // of headers and data offset 1078 leaves 1024 bytes, or 256 entries of 4.
            if (data < here || data > length || data - here > UINT32_MAX) return OdGiRasterImagePtr();
            image->m_palette.resize(static_cast<OdUInt32>(data - here));
            if (data > here) stream->getBytes(image->m_palette.asArrayPtr(), static_cast<OdUInt32>(data - here));
        }
        const uint64_t line = image->scanLineSize();
        const uint64_t bytes = line * static_cast<uint64_t>(height);
        // Compared with what is left in the stream before the array is resized, so a short file
        // with huge dimensions does not cause a huge allocation. The min keeps the remainder from
        // wrapping below zero.
        if (bytes > length - std::min(length, stream->tell()) || bytes > UINT32_MAX) return OdGiRasterImagePtr();
        image->m_pixels.resize(static_cast<OdUInt32>(bytes));
        // An image of zero width or height is returned without pixels, not as null.
        if (bytes == 0) return OdGiRasterImagePtr(image.get());
        OdUInt8* to = image->m_pixels.asArrayPtr();
        if (!topDown) {
            stream->getBytes(to, static_cast<OdUInt32>(bytes));
        } else {
            // The first row read goes to the end of the array: with 3 rows of 12 bytes the writes
            // start at 24, 12 and 0.
            for (int64_t y = height - 1; y >= 0; --y)
                stream->getBytes(to + line * static_cast<uint64_t>(y), static_cast<OdUInt32>(line));
        }
        return OdGiRasterImagePtr(image.get());
    } catch (const OdError&) {
        return OdGiRasterImagePtr();  // a stream shorter than its header says
    }
}

// ---- the module --------------------------------------------------------------------------------------

void MirenRasterModule::initApp() { BindEngine(u"MirenRaster.dll"); }

OdGiRasterImagePtr MirenRasterModule::loadRasterImage(const OdString& fileName)
{
    if (fileName.isEmpty()) return OdGiRasterImagePtr();
    OdRxSystemServices* system = odrxSystemServices();
    if (!system || !system->accessFile(fileName, 0)) return OdGiRasterImagePtr();
    if (g_engine.alloc) {
        // A null handle means the engine could not take the file, and control falls through to the
        // BMP reader.
        if (void* handle = g_engine.alloc(fileName.c_str(), 0)) {
            OdSmartPtr<OvMirenGiRasterImage> image = OdRxObjectImpl<OvMirenGiRasterImage>::createObject();
            AttachEngineImage(image.get(), handle);
            return OdGiRasterImagePtr(image.get());
        }
    }
    // Lower-cased so that names ending in BMP match too. Other endings stop here, before the file
    // is opened.
    OdString ending = fileName.right(3);
    ending.makeLower();
    if (ending != u"bmp" && ending != u"dib" && ending != u"rle") return OdGiRasterImagePtr();
    OdStreamBufPtr stream;
    try {
        stream = system->createFile(fileName, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    } catch (const OdError&) {
        // Opening has its own catch, since ReadBmp handles only the errors raised while reading.
        return OdGiRasterImagePtr();
    }
    return ReadBmp(stream.get());
}
