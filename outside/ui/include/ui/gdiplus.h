// A minimal GDI+: start-up and shutdown, bitmaps made from GDI bitmap handles (a handle stands for a loaded
// bitmap resource, LoadBitmap, until it is deleted) and bitmaps decoded from BMP, JPEG, PNG and TIFF files,
// with their pixels in GDI+'s formats and byte order (blue first), palettes, resolution and raw format.
#pragma once

#include <cstdint>

#include "com/com.h"
#include "ui/api.h"
#include "ui/menu.h"

struct HPALETTE__;
using HPALETTE = HPALETTE__*;

namespace Gdiplus {

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    UnknownImageFormat = 13,
    GdiplusNotInitialized = 18,
};

using REAL = float;
using ARGB = uint32_t;
using PixelFormat = INT;

inline constexpr PixelFormat PixelFormatUndefined = 0;
inline constexpr PixelFormat PixelFormat1bppIndexed = 0x30101;
inline constexpr PixelFormat PixelFormat4bppIndexed = 0x30402;
inline constexpr PixelFormat PixelFormat8bppIndexed = 0x30803;
inline constexpr PixelFormat PixelFormat16bppGrayScale = 0x101004;
inline constexpr PixelFormat PixelFormat16bppRGB555 = 0x21005;
inline constexpr PixelFormat PixelFormat16bppRGB565 = 0x21006;
inline constexpr PixelFormat PixelFormat16bppARGB1555 = 0x61007;
inline constexpr PixelFormat PixelFormat24bppRGB = 0x21808;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x22009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x26200A;
inline constexpr PixelFormat PixelFormat32bppPARGB = 0xE200B;
inline constexpr PixelFormat PixelFormat48bppRGB = 0x10300C;
inline constexpr PixelFormat PixelFormat64bppARGB = 0x34400D;
inline constexpr PixelFormat PixelFormat64bppPARGB = 0x1C400E;
inline constexpr PixelFormat PixelFormat32bppCMYK = 0x200F;

// Bits 8 to 15 of a pixel format.
inline constexpr UINT GetPixelFormatSize(PixelFormat format) { return (static_cast<UINT>(format) >> 8) & 0xFF; }

// The raw format identifiers of GetRawFormat.
inline constexpr GUID ImageFormatUndefined = {0xb96b3ca9, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatMemoryBMP = {0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatEMF = {0xb96b3cac, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatWMF = {0xb96b3cad, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatTIFF = {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatEXIF = {0xb96b3cb2, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatIcon = {0xb96b3cb5, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

enum ImageLockMode {
    ImageLockModeRead = 1,
    ImageLockModeWrite = 2,
    ImageLockModeUserInputBuf = 4,
};

enum PaletteFlags {
    PaletteFlagsHasAlpha = 1,
    PaletteFlagsGrayScale = 2,
    PaletteFlagsHalftone = 4,
};

struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

struct BitmapData {
    UINT Width;
    UINT Height;
    INT Stride;
    Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

struct ColorPalette {
    UINT Flags;
    UINT Count;
    ARGB Entries[1];
};

struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

struct GdiplusStartupInput {
    uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Start-ups are counted; each token ends one.
ORVA_UI_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
ORVA_UI_API void GdiplusShutdown(ULONG_PTR token);

struct DecodedImage;

class ORVA_UI_API Bitmap {
public:
    // Never null: a bitmap that could not be made tells why through GetLastStatus.
    static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);
    // Decodes the whole file (its first page) at once; colour management is never applied. Never null.
    static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    // Over the caller's rows, which must outlive the bitmap (a positive stride at least a row long); a
    // format the decoders do not give, or rows that do not fit, leave InvalidParameter.
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    virtual ~Bitmap();
    Status GetLastStatus() const { return status_; }
    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }

    // The queries of a file bitmap; a bitmap without decoded pixels answers its own status (and 0 or
    // PixelFormatUndefined for the value queries).
    PixelFormat GetPixelFormat() const;
    Status GetRawFormat(GUID* format) const;
    REAL GetHorizontalResolution() const;
    REAL GetVerticalResolution() const;
    // Bytes of the ColorPalette record; 0 for a bitmap without palette.
    INT GetPaletteSize() const;
    Status GetPalette(ColorPalette* palette, INT size) const;
    // The format must be the bitmap's own. With ImageLockModeUserInputBuf the caller's Scan0 and Stride
    // receive the rows of `rect`; otherwise `data` points into the bitmap's own rows. One lock at a time.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);
    // Replaces the palette of an indexed bitmap.
    Status SetPalette(const ColorPalette* palette);

private:
    Bitmap() = default;
    Status status_ = GenericError;
    uint32_t width_ = 0, height_ = 0;
    DecodedImage* image_ = nullptr;
    bool locked_ = false;
};

using GpBitmap = Bitmap;

// The flat interface: a bitmap only when the file decodes (Ok); the decoders BMP, JPEG, PNG and TIFF.
ORVA_UI_API Status GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap);
ORVA_UI_API Status GdipGetImageDecodersSize(UINT* numDecoders, UINT* size);
// `size` bytes at `decoders`: the records, then the texts they point to.
ORVA_UI_API Status GdipGetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders);

}  // namespace Gdiplus
