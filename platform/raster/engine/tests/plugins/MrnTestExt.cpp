// A format plug-in of the tests in "MrnExt": it claims *.ecw (over the one in the program's folder) and
// reads such a file as the PNG beside it (its name with ".png" added). Paths containing "throw" make its image functions throw. Every
// call is noted in its log.
#include <stdexcept>
#include <string>

#include "raster/RasterPlugin.h"
#include "ui/gdiplus.h"

// Pairs each path with a PNG on disk and collects the picture and release calls in one string,
// which the tests read back through the two log functions. The host finds functions by name at
// every call, so the C linkage and default visibility set here are what make them reachable.
// Bitmaps are handed over for the caller to delete, and a failure leaves by exception after the
// call has been noted.
#define PLUGIN_API extern "C" __attribute__((visibility("default")))

namespace {
std::u16string g_log;
void note(const char16_t* what, const char16_t* path)
{
    g_log += std::u16string(what) + u"(" + (path ? path : u"") + u");";
}
// The search covers the whole path, folders included, and minds case: a folder with "Throwing" in
// its name does not match.
bool throws(const char16_t* path) { return path && std::u16string(path).find(u"throw") != std::u16string::npos; }
Gdiplus::Bitmap* picture(const char16_t* path) { return Gdiplus::Bitmap::FromFile((std::u16string(path) + u".png").c_str()); }
}  // namespace

// Points into the log itself, so the text must be copied before the next noted call or clearing.
PLUGIN_API const char16_t* MrnTestLog() { return g_log.c_str(); }
PLUGIN_API void MrnTestClearLog() { g_log.clear(); }

PLUGIN_API int32_t InitExtDll(int32_t, RasterConfigQuery) { return 1; }

PLUGIN_API void GetFilter(char16_t* buffer, intptr_t capacity)
{
    const std::u16string text = u"*.ecw,ECW images (ext)";
    text.copy(buffer, static_cast<size_t>(capacity) - 1);
    // copy() adds no terminator; it goes at index 22 here, so the buffer must hold at least 23
    // characters.
    buffer[text.size()] = u'\0';
}

PLUGIN_API Gdiplus::Bitmap* GetBmp(const char16_t* path, uint8_t* handOver)
{
    note(u"GetBmp", path);
    if (throws(path)) throw std::runtime_error("GetBmp");
    *handOver = 1;
    return picture(path);
}

PLUGIN_API void DoInitBitmap(const char16_t* path) { note(u"DoInitBitmap", path); }

PLUGIN_API void GetImageSize(const char16_t* path, float* size)
{
    // Neither noted nor throwing: "throw.ecw" still has a size, and only asking for its picture
    // fails.
    Gdiplus::Bitmap* b = picture(path);
    size[0] = static_cast<float>(b->GetWidth());
    size[1] = static_cast<float>(b->GetHeight());
    delete b;
}

PLUGIN_API Gdiplus::Bitmap* GetFullBitmap(const char16_t* path, void*, intptr_t, const float* requested,
                                          float* resultSize, uint8_t* monochrome, Gdiplus::BitmapData**,
                                          uint8_t* handOver)
{
    note(u"GetFullBitmap", path);
    if (throws(path)) throw std::runtime_error("GetFullBitmap");
    Gdiplus::Bitmap* b = picture(path);
    // The requested size is ignored; the PNG's own size is reported.
    resultSize[0] = static_cast<float>(b->GetWidth());
    resultSize[1] = static_cast<float>(b->GetHeight());
    *monochrome = 0;
    *handOver = 1;
    static_cast<void>(requested);
    return b;
}

PLUGIN_API Gdiplus::Bitmap* ExtractImageRect(const char16_t* path, void*, intptr_t, const float*, const float* rect,
                                             float* resultSize, float* resultRect, uint8_t*, Gdiplus::BitmapData**,
                                             uint8_t* handOver)
{
    note(u"ExtractImageRect", path);
    if (throws(path)) throw std::runtime_error("ExtractImageRect");
    Gdiplus::Bitmap* b = picture(path);
    resultSize[0] = static_cast<float>(b->GetWidth());
    resultSize[1] = static_cast<float>(b->GetHeight());
    // The rectangle is echoed while the bitmap stays the whole picture.
    for (int i = 0; i < 4; ++i) resultRect[i] = rect[i];
    *handOver = 1;
    return b;
}

PLUGIN_API void ReleaseResources(const char16_t* path, intptr_t force)
{
    note(force ? u"ReleaseResources1" : u"ReleaseResources0", path);
}
PLUGIN_API void CancelReleaseResources(const char16_t* path) { note(u"CancelReleaseResources", path); }
PLUGIN_API uint8_t IsGetPosAvailable(const char16_t*) { return 1; }
PLUGIN_API void GetPos(const char16_t*, double* a, double* b, double* c, double* d, double* e, double* f)
{
    *a = 0.5, *b = 0, *c = 0, *d = -0.5, *e = 1000, *f = 2000;
}
// Only notes the call, because the bitmaps were already handed over.
PLUGIN_API void FreeBitmap(const char16_t* path) { note(u"FreeBitmap", path); }
