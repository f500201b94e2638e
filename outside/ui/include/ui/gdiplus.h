// A minimal GDI+: start-up and shutdown, and bitmaps made from GDI bitmap handles, enough to test whether
// a bitmap can be used. A handle stands for a loaded bitmap resource (LoadBitmap) until it is deleted.
#pragma once

#include <cstdint>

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
    GdiplusNotInitialized = 18,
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

class ORVA_UI_API Bitmap {
public:
    // Never null: a bitmap that could not be made tells why through GetLastStatus.
    static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    virtual ~Bitmap() = default;
    Status GetLastStatus() const { return status_; }
    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }

private:
    Bitmap() = default;
    Status status_ = GenericError;
    uint32_t width_ = 0, height_ = 0;
};

}  // namespace Gdiplus
