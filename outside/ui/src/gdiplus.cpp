// The minimal GDI+: a start-up count, bitmaps made from loaded bitmap handles and bitmaps decoded from files.
#include "ui/gdiplus.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gdiplus_decode.h"
#include "win/file.h"
#include "window_impl.h"

namespace Gdiplus {

namespace {
// Number of start-ups not yet matched by a shutdown. Bitmaps made from handles, files or caller
// memory test it first and end with GdiplusNotInitialized while it is zero.
std::atomic<int> g_startups{0};
// Tokens count up from 1 so that 0 is never the first one handed out; GdiplusShutdown treats 0 as
// no token.
std::atomic<ULONG_PTR> g_nextToken{1};
}  // namespace

// Start-ups nest: each successful call adds one to the count and needs its own shutdown. A null
// token or input returns before the count changes. The output argument is ignored.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*)
{
    if (!token || !input) return InvalidParameter;
    ++g_startups;
    *token = g_nextToken++;
    return Ok;
}

// Takes one start-up off the count for a non-zero token. The count stops at zero, so a surplus
// shutdown cannot cancel a later start-up.
void GdiplusShutdown(ULONG_PTR token)
{
    if (token != 0 && g_startups > 0) --g_startups;
}

// Hands back an object even on failure, so the caller must read its status and delete it either
// way. Only the size is taken over; image_ is not set here, which is why such a bitmap reports no
// pixel format or palette and refuses LockBits.
Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE)
{
    auto* b = new Bitmap;
    if (g_startups <= 0) {
        b->status_ = GdiplusNotInitialized;
    } else if (!ui::detail::bitmapLive(bitmap)) {
        b->status_ = InvalidParameter;
    } else {
        b->status_ = Ok;
        // A live handle without an image still counts as Ok; the bitmap then just keeps its
        // initial size.
        if (auto image = ui::detail::bitmapImage(bitmap)) {
            b->width_ = static_cast<uint32_t>(image->width);
            b->height_ = static_cast<uint32_t>(image->height);
        }
    }
    return b;
}

namespace {

// The whole file, or false when it cannot be opened or read.
bool readWholeFile(const WCHAR* filename, std::vector<uint8_t>& bytes)
{
    FILE* f = win::openFile(filename, u"rb");
    if (!f) return false;
    // The length comes from seeking to the end and asking for the position. A failed seek gives
    // -1, which the next test turns into a failure before anything is resized.
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // An empty file passes, since 0 bytes read equals 0 wanted; decodeAny then rejects it as
        // an unknown format.
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

}  // namespace

// Like FromHBITMAP, returns an object the caller owns whatever happens, with the outcome in its
// status: Win32Error when the file cannot be read, otherwise what decodeAny returned. The BOOL
// argument has no effect.
Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL)
{
    auto* b = new Bitmap;
    std::vector<uint8_t> bytes;
    if (g_startups <= 0) {
        b->status_ = GdiplusNotInitialized;
    } else if (!filename) {
        b->status_ = InvalidParameter;
    } else if (!readWholeFile(filename, bytes)) {
        b->status_ = Win32Error;
    } else {
        // The image stays with the unique_ptr until decoding has succeeded, so a failed decode
        // frees it here and image_ is left unset.
        auto image = std::make_unique<DecodedImage>();
        b->status_ = detail::decodeAny(bytes.data(), bytes.size(), *image);
        if (b->status_ == Ok) {
            b->width_ = image->width;
            b->height_ = image->height;
            b->image_ = image.release();
        }
    }
    return b;
}

Bitmap::~Bitmap() { delete image_; }

PixelFormat Bitmap::GetPixelFormat() const { return image_ ? image_->format : PixelFormatUndefined; }

Status Bitmap::GetRawFormat(GUID* format) const
{
    if (!format) return InvalidParameter;
    if (status_ != Ok) return status_;
    // A bitmap made from a GDI handle lives in memory.
    *format = image_ ? image_->rawFormat : ImageFormatMemoryBMP;
    return Ok;
}

// A bitmap made from a handle has no stored resolution and answers 96; one that failed answers 0.
REAL Bitmap::GetHorizontalResolution() const { return image_ ? image_->dpiX : status_ == Ok ? 96.0f : 0.0f; }
REAL Bitmap::GetVerticalResolution() const { return image_ ? image_->dpiY : status_ == Ok ? 96.0f : 0.0f; }

// Bytes needed for the Flags and Count fields plus 4 per entry: 8 + 4 * 256 = 1032 for a full
// 8-bit palette, 16 for a two-colour one. Zero means there is no palette.
INT Bitmap::GetPaletteSize() const
{
    if (!image_ || image_->palette.empty()) return 0;
    return static_cast<INT>(sizeof(UINT) * 2 + sizeof(ARGB) * image_->palette.size());
}

// The caller asks GetPaletteSize first, allocates that many bytes and passes the same number as
// size; a smaller block is refused before anything is written.
Status Bitmap::GetPalette(ColorPalette* palette, INT size) const
{
    if (status_ != Ok) return status_;
    if (!palette || size < GetPaletteSize() || !image_ || image_->palette.empty()) return InvalidParameter;
    palette->Flags = image_->paletteFlags;
    palette->Count = static_cast<UINT>(image_->palette.size());
    // Entries run past the declared one-element array into the caller's block.
    std::memcpy(reinterpret_cast<uint8_t*>(palette) + offsetof(ColorPalette, Entries), image_->palette.data(),
                image_->palette.size() * sizeof(ARGB));
    return Ok;
}

// Gives access to the pixels of a rectangle, or of the whole picture when rect is null. No format
// conversion is done, so the requested format must be the bitmap's own. One lock at a time: a
// second call gets WrongState until UnlockBits.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    if (status_ != Ok) return status_;
    if (!data || !image_) return InvalidParameter;
    if (locked_) return WrongState;
    const Rect whole(0, 0, static_cast<INT>(width_), static_cast<INT>(height_));
    const Rect r = rect ? *rect : whole;
    const UINT bits = GetPixelFormatSize(image_->format);
    // The rectangle must be non-empty, inside the picture and start on a whole byte: at 1 bit per
    // pixel X = 8 passes and X = 4 does not. The sums are 64-bit so that a huge X plus Width
    // cannot wrap round and pass.
    if (format != image_->format || r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 ||
        int64_t(r.X) + r.Width > whole.Width || int64_t(r.Y) + r.Height > whole.Height ||
        (uint64_t(r.X) * bits) % 8 != 0)
        return InvalidParameter;
    // Rounded up to whole bytes: 10 pixels at 1 bit need 2 bytes.
    const size_t rowBytes = static_cast<size_t>((uint64_t(r.Width) * bits + 7) / 8);
    // Memory passed to the scan0 constructor takes precedence over pixels the decoder allocated.
    const uint8_t* first = (image_->borrowed ? image_->borrowed : image_->pixels.get()) + uint64_t(image_->stride) * r.Y + uint64_t(r.X) * bits / 8;
    // Here the caller supplies Scan0 and Stride. The stride may be negative for a bottom-up
    // buffer, but its size must hold a full row; the 64-bit negation keeps the smallest INT from
    // overflowing.
    if (flags & ImageLockModeUserInputBuf) {
        if (!data->Scan0 || data->Stride == 0 || size_t(data->Stride < 0 ? -int64_t(data->Stride) : data->Stride) < rowBytes)
            return InvalidParameter;
        if (flags & ImageLockModeRead)
            for (INT y = 0; y < r.Height; ++y)
                std::memcpy(static_cast<uint8_t*>(data->Scan0) + int64_t(data->Stride) * y, first + uint64_t(image_->stride) * y,
                            rowBytes);
    } else {
        // Without a caller's buffer the pointer leads straight into the bitmap's pixels, so writes
        // take effect at once. The stride is that of the whole picture, not of the rectangle.
        data->Scan0 = const_cast<uint8_t*>(first);
        data->Stride = image_->stride;
    }
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    data->PixelFormat = image_->format;
    data->Reserved = 0;
    // Set only after every check has passed, so a refused call leaves the bitmap unlocked.
    locked_ = true;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    if (!data) return InvalidParameter;
    if (!locked_) return WrongState;
    locked_ = false;
    return Ok;
}

// Wraps the caller's pixels without copying them, so scan0 must stay valid for as long as the
// bitmap is used.
Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0)
{
    // Stands as the result for the early return further down; only the last line turns it into Ok.
    status_ = InvalidParameter;
    const UINT bits = GetPixelFormatSize(format);
    const bool known = format == PixelFormat1bppIndexed || format == PixelFormat4bppIndexed ||
                       format == PixelFormat8bppIndexed || format == PixelFormat16bppGrayScale ||
                       format == PixelFormat16bppRGB555 || format == PixelFormat16bppRGB565 ||
                       format == PixelFormat16bppARGB1555 || format == PixelFormat24bppRGB ||
                       format == PixelFormat32bppRGB || format == PixelFormat32bppARGB ||
                       format == PixelFormat32bppPARGB || format == PixelFormat48bppRGB ||
                       format == PixelFormat64bppARGB || format == PixelFormat64bppPARGB ||
                       format == PixelFormat32bppCMYK;
    if (g_startups <= 0) {
        status_ = GdiplusNotInitialized;
        return;
    }
    // The stride must be positive and hold a full row: 3 pixels of 24 bits need at least 9 bytes.
    if (!known || !scan0 || width <= 0 || height <= 0 || stride <= 0 ||
        uint64_t(stride) < (uint64_t(width) * bits + 7) / 8)
        return;
    auto image = std::make_unique<DecodedImage>();
    image->width = static_cast<uint32_t>(width);
    image->height = static_cast<uint32_t>(height);
    image->format = format;
    image->stride = stride;
    image->borrowed = scan0;
    image->rawFormat = ImageFormatMemoryBMP;
    width_ = image->width;
    height_ = image->height;
    image_ = image.release();
    status_ = Ok;
}

// Replaces the palette of an indexed bitmap with a copy, so the caller may free its block
// afterwards. Count entries must really follow the two header fields.
Status Bitmap::SetPalette(const ColorPalette* palette)
{
    if (status_ != Ok) return status_;
    if (!palette || !image_ || !(image_->format & 0x10000)) return InvalidParameter;  // PixelFormatIndexed
    const auto* entries = reinterpret_cast<const ARGB*>(reinterpret_cast<const uint8_t*>(palette) +
                                                        offsetof(ColorPalette, Entries));
    image_->palette.assign(entries, entries + palette->Count);
    image_->paletteFlags = palette->Flags;
    return Ok;
}

// Turns the object-with-a-status result of FromFile into a status and a pointer: on failure the
// object is deleted here and the caller gets null.
Status GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap)
{
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    Bitmap* b = Bitmap::FromFile(filename);
    const Status status = b->GetLastStatus();
    if (status == Ok) *bitmap = b;
    else delete b;
    return status;
}

namespace {

struct DecoderText {
    GUID format;
    const char16_t* name;
    const char16_t* description;
    const char16_t* extensions;
    const char16_t* mime;
};

// The order and texts of GDI+'s own list, the decoders it has here.
const DecoderText kDecoders[] = {
    {ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp"},
    {ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg"},
    {ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png"},
    {ImageFormatTIFF, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff"},
};
constexpr UINT kDecoderCount = sizeof(kDecoders) / sizeof(kDecoders[0]);

// Bytes of a text with its terminator: "PNG" takes (3 + 1) * 2 = 8.
size_t textBytes(const char16_t* s) { return (std::char_traits<char16_t>::length(s) + 1) * sizeof(char16_t); }

// Size of the block GdipGetImageDecoders fills: the array, then every text. The sum must cover
// exactly the texts written there, including the empty DllName, or the copying would run past the
// caller's block.
UINT decodersSize()
{
    size_t total = sizeof(ImageCodecInfo) * kDecoderCount;
    for (const auto& d : kDecoders)
        total += textBytes(d.name) + textBytes(u"") + textBytes(d.description) + textBytes(d.extensions) + textBytes(d.mime);
    return static_cast<UINT>(total);
}

}  // namespace

Status GdipGetImageDecodersSize(UINT* numDecoders, UINT* size)
{
    if (!numDecoders || !size) return InvalidParameter;
    *numDecoders = kDecoderCount;
    *size = decodersSize();
    return Ok;
}

// Expects the two numbers from GdipGetImageDecodersSize. The texts are stored behind the array in
// the same block and the entries point at them, so they last only as long as that block.
Status GdipGetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders)
{
    if (!decoders || numDecoders != kDecoderCount || size < decodersSize()) return InvalidParameter;
    auto* text = reinterpret_cast<uint8_t*>(decoders + kDecoderCount);
    // Copies one text to the write position, moves the position past its terminator and returns
    // where the copy starts.
    auto put = [&text](const char16_t* s) {
        const size_t n = textBytes(s);
        std::memcpy(text, s, n);
        const auto* at = reinterpret_cast<const WCHAR*>(text);
        text += n;
        return at;
    };
    for (UINT i = 0; i < kDecoderCount; ++i) {
        ImageCodecInfo& info = decoders[i];
        // Clears the fields that are not assigned below.
        std::memset(&info, 0, sizeof info);
        info.Clsid = kDecoders[i].format;
        info.FormatID = kDecoders[i].format;
        info.CodecName = put(kDecoders[i].name);
        info.DllName = put(u"");
        info.FormatDescription = put(kDecoders[i].description);
        info.FilenameExtension = put(kDecoders[i].extensions);
        info.MimeType = put(kDecoders[i].mime);
        info.Flags = 0x10002;  // a built-in decoder
        info.Version = 1;
    }
    return Ok;
}

}  // namespace Gdiplus
