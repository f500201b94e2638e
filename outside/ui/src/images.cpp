// Pixels of bitmaps and icons: the resource compiler keeps a BITMAP's .bmp file and an ICON's .ico file as
// they are, so pictures of dialogs can show them. Handles of bitmaps and icons stand for their resource
// numbers; the module a bitmap was loaded from is remembered by its number.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <map>
#include <mutex>

#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/gdi.h"
#include "window_impl.h"
#include "win/module.h"
#include "win/resource.h"

namespace ui::detail {
namespace {

// Reading byte by byte needs no alignment. The top byte is widened to unsigned first, because 0x80
// or more shifted by 24 would not fit a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Bounds both sides of a decoded picture, which keeps the size sums small: at most 4096 * 4096 =
// 16777216 pixels.
constexpr int kMaxSide = 4096;

// Premultiplied 0xAARRGGBB, as cairo keeps it.
uint32_t pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Adding 127 rounds to the nearest value: c 201 with a 128 gives (25728 + 127) / 255 = 101,
    // where plain division would give 100.
    auto pm = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return (uint32_t(a) << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
}

// A device-independent bitmap (its header, palette and rows). `maskRows`: the height is doubled and an
// AND mask of one bit a pixel follows the colours (icons).
std::shared_ptr<const Image> decodeDib(const uint8_t* p, size_t size, bool maskRows) {
    // Twelve bytes is the shortest header accepted, so the reads up to p + 11 stay inside the
    // data. The longer header is compared with size before its fields are read.
    if (size < 12) return nullptr;
    uint32_t headerSize = le32(p);
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    uint32_t compression = 0, colours = 0;
    size_t paletteEntry = 4;
    if (headerSize == 12) {
        width = le16(p + 4), height = static_cast<int16_t>(le16(p + 6)), bits = le16(p + 10);
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= size) {
        std::memcpy(&width, p + 4, 4);
        std::memcpy(&height, p + 8, 4);
        bits = le16(p + 14);
        compression = le32(p + 16);
        colours = le32(p + 32);
    } else {
        return nullptr;
    }
    bool topDown = height < 0;
    // INT32_MIN has no positive counterpart, so it must be refused before the negation below.
    if (height == INT32_MIN) return nullptr;
    int rows = topDown ? -height : height;
    // An icon of 32 rows states a height of 64: 32 rows of colours, then 32 rows of mask.
    if (maskRows) rows /= 2;
    if (width <= 0 || rows <= 0 || width > kMaxSide || rows > kMaxSide) return nullptr;
    if (!(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) return nullptr;
    if (compression != 0 && !(compression == 3 && bits == 32)) return nullptr;  // no RLE
    // A colour count of 0 means a full palette, such as 16 entries for 4 bits. Deeper pictures are
    // read without a palette.
    size_t paletteCount = bits <= 8 ? (colours ? colours : (1u << bits)) : 0;
    if (paletteCount > 256) return nullptr;
    // After a 40-byte header the three channel masks take 12 bytes of their own; longer headers
    // already contain them. They are stepped over, and the colours are read as blue, green, red,
    // alpha.
    size_t offset = headerSize + (compression == 3 && headerSize == 40 ? 12 : 0);
    const uint8_t* palette = p + offset;
    offset += paletteCount * paletteEntry;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 words, so 32 bytes.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // The loops below read rows and mask without further bounds checks, so the whole extent must
    // be compared with size here.
    size_t need = offset + stride * rows + (maskRows ? maskStride * rows : 0);
    if (need > size) {
        if (!maskRows || offset + stride * rows > size) return nullptr;
        maskRows = false;  // an icon without its mask: opaque
        need = offset + stride * rows;
    }
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = rows;
    image->pixels.resize(static_cast<size_t>(width) * rows);
    bool anyAlpha = false;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = p + offset + stride * y;
        // The Image keeps its top row first, while a DIB of positive height stores the bottom row
        // first: of 10 rows, stored row 0 goes to row 9.
        int outY = topDown ? y : rows - 1 - y;
        for (int x = 0; x < width; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 255;
            if (bits <= 8) {
                size_t bit = static_cast<size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits of its byte. With 4 bits, x = 1
                // starts at bit 4, so the shift is 8 - 4 - 4 = 0 and the low half is taken.
                unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index beyond the palette keeps the starting values, opaque black.
                if (index < paletteCount) {
                    const uint8_t* e = palette + index * paletteEntry;
                    b = e[0], g = e[1], r = e[2];
                }
            } else {
                const uint8_t* e = row + static_cast<size_t>(x) * (bits / 8);
                b = e[0], g = e[1], r = e[2];
                if (bits == 32) a = e[3], anyAlpha = anyAlpha || a != 0;
            }
            image->pixels[static_cast<size_t>(outY) * width + x] = (uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // 32-bit colours without any alpha are opaque.
    if (bits == 32 && !anyAlpha)
        for (uint32_t& px : image->pixels) px |= 0xFF000000u;
    // A set mask bit makes the pixel transparent by clearing its alpha. The mask rows run in the
    // same direction as the colour rows, so they are turned over the same way.
    if (maskRows) {
        const uint8_t* mask = p + offset + stride * rows;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                if ((mask[maskStride * y + x / 8] >> (7 - x % 8)) & 1) {
                    int outY = topDown ? y : rows - 1 - y;
                    image->pixels[static_cast<size_t>(outY) * width + x] &= 0x00FFFFFFu;
                }
    }
    // Premultiplying has to come last, since the steps above still change alpha. A pixel the mask
    // cleared becomes 0 in all four bytes here.
    for (uint32_t& px : image->pixels)
        px = pixel(static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8), static_cast<uint8_t>(px), static_cast<uint8_t>(px >> 24));
    return image;
}

// The position in a PNG held in memory, handed to cairo as the closure of readChunk. `at` never
// passes size.
struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // Comparing with what is left avoids an overflowing sum. cairo asks for exact lengths, so a
    // short rest is an error and ends the decoding.
    if (length > r->size - r->at) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// cairo's pixels are premultiplied already, so they are taken over without calling pixel(). The
// result is null when decoding fails, a side is over kMaxSide or the surface has another format.
std::shared_ptr<const Image> decodePng(const uint8_t* p, size_t size) {
    Reader r{p, size};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &r);
    std::shared_ptr<Image> image;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_format_t format = cairo_image_surface_get_format(s);
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            image = std::make_shared<Image>();
            image->width = w, image->height = h;
            int stride = cairo_image_surface_get_stride(s);
            const unsigned char* d = cairo_image_surface_get_data(s);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Rows are found through the stride, because cairo may pad them beyond width *
                    // 4 bytes.
                    uint32_t px = reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride)[x];
                    // The upper byte of an RGB24 pixel is unused in cairo, so full alpha is put
                    // there.
                    image->pixels.push_back(format == CAIRO_FORMAT_RGB24 ? px | 0xFF000000u : px);
                }
        }
    }
    // On failure cairo returns an error surface rather than null, so there is one to destroy on
    // either path.
    cairo_surface_destroy(s);
    return image;
}

// The picture of the icon of the size asked for (cx, cy), else its largest (also with cx 0).
std::shared_ptr<const Image> decodeIco(const uint8_t* p, size_t size, int cx = 0, int cy = 0) {
    if (size < 6 || le16(p) != 0 || le16(p + 2) != 1) return nullptr;
    size_t count = le16(p + 4);
    // The directory is a header of 6 bytes and 16 bytes for each entry; all entries must fit
    // before the loop reads them.
    if (count == 0 || 6 + count * 16 > size) return nullptr;
    size_t best = 0;
    int bestArea = -1;
    bool exact = false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = p + 6 + i * 16;
        // A side is stored in one byte, where 0 stands for 256. So w and h are at least 1, and cx
        // 0 never matches exactly.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        if (exact) continue;
        // The first exact match is final; otherwise the first of the largest area stays. Of sizes
        // 16, 48 and 32, asking for 32 ends at the third entry and asking for 0 at the second.
        if (w == cx && h == cy) exact = true, best = i;
        else if (w * h > bestArea) bestArea = w * h, best = i;
    }
    const uint8_t* e = p + 6 + best * 16;
    uint32_t length = le32(e + 8), offset = le32(e + 12);
    // Subtracting after the first test keeps offset + length from wrapping round in 32 bits.
    if (offset > size || length > size - offset) return nullptr;
    const uint8_t* data = p + offset;
    // An entry holds either a whole PNG or a DIB without a file header; the DIB has the doubled
    // height and the mask.
    if (length >= 8 && std::memcmp(data, "\x89PNG", 4) == 0) return decodePng(data, length);
    return decodeDib(data, length, true);
}

// What the bitmap and icon calls share, guarded by the mutex. A bitmap handle is either a resource
// number up to 0xFFFF or the address of a char allocated for it, which is then the key in mapped,
// dibs or canvases.
struct Cache {
    std::mutex mutex;
    std::map<std::tuple<HMODULE, UINT, bool>, std::shared_ptr<const Image>> images;
    std::map<std::tuple<HMODULE, UINT, int, int>, std::shared_ptr<const Image>> icons;  // by the size asked for
    std::map<UINT, HMODULE> bitmapModules;  // the module each bitmap number was last loaded from
    std::map<UINT, size_t> liveBitmaps;     // loads of each bitmap number not yet deleted
    // Mapped bitmaps by handle: each handle is a token of its own, freed when the bitmap is deleted.
    std::map<HGDIOBJ, std::shared_ptr<const Image>> mapped;
    // Sections by handle: their pixel memory (24 bits a pixel) and size.
    struct Dib {
        int width = 0, height = 0;  // a negative height: top row first
        std::vector<uint8_t> bits;
    };
    std::map<HGDIOBJ, std::unique_ptr<Dib>> dibs;
    // Compatible bitmaps by handle: pixels that drawing into their memory context paints.
    std::map<HGDIOBJ, std::shared_ptr<Image>> canvases;
};
// Allocated once and never destroyed, so calls made during program exit still find it.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

}  // namespace

// The first bytes choose the decoder. A bare DIB comes last because it has no signature; its
// header size, such as 40, keeps it from looking like an icon directory, which starts with a zero
// word.
std::shared_ptr<const Image> decodeImage(const uint8_t* data, size_t size) {
    if (!data || size < 2) return nullptr;
    if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0) return decodePng(data, size);
    if (data[0] == 'B' && data[1] == 'M') return size > 14 ? decodeDib(data + 14, size - 14, false) : nullptr;
    if (size >= 4 && le16(data) == 0 && le16(data + 2) == 1) return decodeIco(data, size);
    return decodeDib(data, size, false);
}

// Decodes each resource once and keeps the result, null included, so a missing or unreadable
// picture is not looked up again. The lock is not held while decoding: two threads may decode the
// same resource, and the later result is kept.
std::shared_ptr<const Image> resourceImage(HMODULE module, UINT id, bool icon) {
    // Replaced before the key is made, so null and the program's own module share one entry.
    if (!module) module = GetModuleHandleW(nullptr);
    auto key = std::make_tuple(module, id, icon);
    {
        std::lock_guard lock(cache().mutex);
        auto it = cache().images.find(key);
        if (it != cache().images.end()) return it->second;
    }
    std::shared_ptr<const Image> image;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), icon ? RT_ICON : RT_BITMAP);
    if (found) {
        const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        image = decodeImage(bytes, SizeofResource(module, found));
    }
    std::lock_guard lock(cache().mutex);
    cache().images[key] = image;
    return image;
}

// Works like resourceImage, but keyed by the size asked for as well, since each size may pick
// another picture. The size matters only when the resource is an icon directory; other data is
// decoded whole.
std::shared_ptr<const Image> resourceIcon(HMODULE module, UINT id, int cx, int cy) {
    if (!module) module = GetModuleHandleW(nullptr);
    auto key = std::make_tuple(module, id, cx, cy);
    {
        std::lock_guard lock(cache().mutex);
        auto it = cache().icons.find(key);
        if (it != cache().icons.end()) return it->second;
    }
    std::shared_ptr<const Image> image;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON)) {
        const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        const size_t length = SizeofResource(module, found);
        image = bytes && length >= 4 && le16(bytes) == 0 && le16(bytes + 2) == 1 ? decodeIco(bytes, length, cx, cy)
                                                                                 : decodeImage(bytes, length);
    }
    std::lock_guard lock(cache().mutex);
    cache().icons[key] = image;
    return image;
}

// Each call adds a load that one releaseBitmap takes back. When the same number is loaded from
// another module, the number stands for that module from then on.
void rememberBitmap(UINT id, HMODULE module) {
    std::lock_guard lock(cache().mutex);
    cache().bitmapModules[id] = module;
    ++cache().liveBitmaps[id];
}

// Returns false for a handle that is unknown or has been released as often as it was loaded. A
// number loaded twice needs two releases.
bool releaseBitmap(HGDIOBJ bitmap) {
    uintptr_t id = reinterpret_cast<uintptr_t>(bitmap);
    std::lock_guard lock(cache().mutex);
    if (auto m = cache().mapped.find(bitmap); m != cache().mapped.end()) {
        // The entry goes before the token is freed, because a later allocation may get the same
        // address and must not meet the old entry.
        cache().mapped.erase(m);
        delete reinterpret_cast<char*>(bitmap);
        return true;
    }
    if (auto d = cache().dibs.find(bitmap); d != cache().dibs.end()) {
        cache().dibs.erase(d);
        delete reinterpret_cast<char*>(bitmap);
        return true;
    }
    if (auto c = cache().canvases.find(bitmap); c != cache().canvases.end()) {
        cache().canvases.erase(c);
        delete reinterpret_cast<char*>(bitmap);
        return true;
    }
    auto it = cache().liveBitmaps.find(static_cast<UINT>(id));
    // The full value is tested as well, since the cast to UINT can cut a wide pointer down to a
    // number that is in the map.
    if (id == 0 || id > 0xFFFF || it == cache().liveBitmaps.end()) return false;
    // The number's entry in bitmapModules stays, so bitmapImage can still find its module
    // afterwards.
    if (--it->second == 0) cache().liveBitmaps.erase(it);
    return true;
}

bool bitmapLive(HGDIOBJ bitmap) {
    uintptr_t id = reinterpret_cast<uintptr_t>(bitmap);
    std::lock_guard lock(cache().mutex);
    if (cache().mapped.count(bitmap) || cache().dibs.count(bitmap) || cache().canvases.count(bitmap)) return true;
    return id != 0 && id <= 0xFFFF && cache().liveBitmaps.count(static_cast<UINT>(id)) != 0;
}

// A mapped bitmap is shared as it is, being constant. A section is converted anew on each call,
// because the program writes to its memory directly and nothing reports a change.
std::shared_ptr<const Image> bitmapImage(HGDIOBJ bitmap) {
    uintptr_t id = reinterpret_cast<uintptr_t>(bitmap);
    HMODULE module = nullptr;
    {
        std::lock_guard lock(cache().mutex);
        if (auto m = cache().mapped.find(bitmap); m != cache().mapped.end()) return m->second;
        // A copy: later drawing into the canvas does not change what was taken from it.
        if (auto c = cache().canvases.find(bitmap); c != cache().canvases.end()) return std::make_shared<const Image>(*c->second);
        if (auto d = cache().dibs.find(bitmap); d != cache().dibs.end()) {
            const Cache::Dib& dib = *d->second;
            const int h = std::abs(dib.height);
            // Three bytes a pixel, rounded up to a multiple of 4: width 5 gives 15 + 3 = 18, and
            // clearing the low two bits leaves 16.
            const size_t stride = (size_t(dib.width) * 3 + 3) & ~size_t(3);
            auto image = std::make_shared<Image>();
            image->width = dib.width;
            image->height = h;
            image->pixels.resize(size_t(dib.width) * h);
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = dib.bits.data() + stride * size_t(dib.height > 0 ? h - 1 - y : y);
                for (int x = 0; x < dib.width; ++x)
                    image->pixels[size_t(y) * dib.width + x] =
                        0xFF000000u | (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
            }
            return image;
        }
        if (id == 0 || id > 0xFFFF) return nullptr;
        auto it = cache().bitmapModules.find(static_cast<UINT>(id));
        if (it == cache().bitmapModules.end()) return nullptr;
        module = it->second;
    }
    // The lock must be released by now: resourceImage takes the same mutex, which is not
    // recursive.
    return resourceImage(module, static_cast<UINT>(id), false);
}

}  // namespace ui::detail

namespace {
// COLORREF 0x00BBGGRR against a premultiplied 0xAARRGGBB pixel of full alpha.
uint32_t argbOf(COLORREF c) {
    // Swaps red and blue: RGB(255, 128, 0) is 0x000080FF and becomes 0xFFFF8000.
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
}  // namespace

extern "C" HBITMAP CreateMappedBitmap(HINSTANCE instance, INT_PTR id, UINT, COLORMAP* map, int count) {
    if (id <= 0 || id > 0xFFFF) return nullptr;
    HMODULE module = instance ? reinterpret_cast<HMODULE>(instance) : GetModuleHandleW(nullptr);
    std::shared_ptr<const ui::Image> source = ui::detail::resourceImage(module, static_cast<UINT>(id), false);
    if (!source) return nullptr;
    // The source belongs to the cache and is shared, so the colours are changed in a copy.
    auto image = std::make_shared<ui::Image>(*source);
    for (uint32_t& pixel : image->pixels)
        for (int i = 0; map && i < count; ++i)
            if (pixel == argbOf(map[i].from)) {
                // Stopping at the first match keeps a new colour from being mapped again: with red
                // to blue and blue to green, a red pixel ends blue.
                pixel = argbOf(map[i].to);
                break;
            }
    // The char is never read; its address serves as a unique handle until releaseBitmap deletes
    // it.
    auto handle = reinterpret_cast<HGDIOBJ>(new char);
    std::lock_guard lock(ui::detail::cache().mutex);
    ui::detail::cache().mapped[handle] = image;
    return reinterpret_cast<HBITMAP>(handle);
}

extern "C" HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // Cleared first, so the caller gets a null pointer on each refusal below.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Only uncompressed 24-bit sections are made. The limit of 16384 also bounds the memory: 49152
    // bytes a row * 16384 rows = 805306368.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 24 || h.biCompression != BI_RGB ||
        h.biWidth <= 0 || h.biWidth > 16384 || h.biHeight == 0 || h.biHeight < -16384 || h.biHeight > 16384)
        return nullptr;
    auto dib = std::make_unique<ui::detail::Cache::Dib>();
    dib->width = h.biWidth;
    dib->height = h.biHeight;
    const size_t stride = (size_t(h.biWidth) * 3 + 3) & ~size_t(3);
    dib->bits.assign(stride * size_t(std::abs(h.biHeight)), 0);
    // Taken before the move. Moving the unique_ptr leaves the Dib and its vector in place, so the
    // program may use this address until the bitmap is released.
    void* memory = dib->bits.data();
    auto handle = reinterpret_cast<HGDIOBJ>(new char);
    std::lock_guard lock(ui::detail::cache().mutex);
    ui::detail::cache().dibs[handle] = std::move(dib);
    if (bits) *bits = memory;
    return reinterpret_cast<HBITMAP>(handle);
}

extern "C" int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    // Used only for the depth reported below. The lock ends with the block because bitmapImage
    // takes it again.
    bool section = false;
    {
        std::lock_guard lock(ui::detail::cache().mutex);
        section = ui::detail::cache().dibs.count(reinterpret_cast<HGDIOBJ>(bitmap)) > 0;
    }
    std::shared_ptr<const ui::Image> image = ui::detail::bitmapImage(reinterpret_cast<HGDIOBJ>(bitmap));
    if (!image || image->width <= 0 || image->height <= 0) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // Without a buffer this is a question about the format: the header is filled in and 1 is
    // returned, not a count of lines.
    if (!bits) {
        h.biWidth = image->width;
        h.biHeight = image->height;
        h.biPlanes = 1;
        h.biBitCount = section ? 24 : 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(((size_t(image->width) * h.biBitCount / 8 + 3) & ~size_t(3)) * size_t(image->height));
        return 1;
    }
    // Nothing is scaled: the header must give the picture's own size. The sign of its height
    // chooses the row order of the output, whatever the order of the source.
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || h.biWidth != image->width ||
        (h.biHeight != image->height && h.biHeight != -image->height))
        return 0;
    const size_t bytes = h.biBitCount / 8;
    const size_t stride = (size_t(image->width) * bytes + 3) & ~size_t(3);
    const UINT height = UINT(image->height);
    if (start >= height) return 0;
    // start is below height here, so the difference cannot wrap. With height 10, start 8 and 5
    // lines asked for, 2 are copied.
    const UINT count = std::min(lines, height - start);
    auto* out = static_cast<uint8_t*>(bits);
    for (UINT i = 0; i < count; ++i) {
        // Scan line n counts from the bottom for a bottom-up bitmap, from the top otherwise.
        const UINT line = start + i;
        const UINT y = h.biHeight > 0 ? height - 1 - line : line;
        uint8_t* row = out + stride * i;
        for (int x = 0; x < image->width; ++x) {
            const uint32_t p = image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
            // The low byte is blue, so the bytes go out as blue, green, red. The colours stay
            // premultiplied, and a fourth byte is written as 0 instead of the alpha.
            row[bytes * x] = uint8_t(p);
            row[bytes * x + 1] = uint8_t(p >> 8);
            row[bytes * x + 2] = uint8_t(p >> 16);
            if (bytes == 4) row[bytes * x + 3] = 0;
        }
    }
    return int(count);
}

// Shares the pixels instead of copying them, so what is drawn through the result shows in the
// bitmap. A holder keeps them alive even after the bitmap is deleted.
std::shared_ptr<ui::Image> ui::detail::canvasOf(HGDIOBJ bitmap) {
    std::lock_guard lock(ui::detail::cache().mutex);
    auto it = ui::detail::cache().canvases.find(bitmap);
    return it == ui::detail::cache().canvases.end() ? nullptr : it->second;
}

// The pointer does not keep the canvas alive, so it may be used only until the bitmap is deleted.
// Other kinds of bitmap give null and a size of 0 by 0.
uint32_t* ui::bitmapPixels(HBITMAP bitmap, int* width, int* height) {
    std::shared_ptr<ui::Image> canvas = ui::detail::canvasOf(bitmap);
    if (width) *width = canvas ? canvas->width : 0;
    if (height) *height = canvas ? canvas->height : 0;
    return canvas ? canvas->pixels.data() : nullptr;
}

extern "C" HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    auto image = std::make_shared<ui::Image>();
    image->width = width;
    image->height = height;
    // A new canvas starts opaque black.
    image->pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    auto handle = reinterpret_cast<HGDIOBJ>(new char);
    std::lock_guard lock(ui::detail::cache().mutex);
    ui::detail::cache().canvases[handle] = std::move(image);
    return reinterpret_cast<HBITMAP>(handle);
}

// A bitmap of its own over the pixels, deleted with DeleteObject.
HGDIOBJ ui::detail::ownBitmap(std::shared_ptr<const ui::Image> image) {
    auto handle = reinterpret_cast<HGDIOBJ>(new char);
    std::lock_guard lock(ui::detail::cache().mutex);
    ui::detail::cache().mapped[handle] = std::move(image);
    return handle;
}
