// The minimal GDI+: a start-up count and bitmaps made from loaded bitmap handles.
#include "ui/gdiplus.h"

#include <atomic>

#include "window_impl.h"

namespace Gdiplus {

namespace {
std::atomic<int> g_startups{0};
std::atomic<ULONG_PTR> g_nextToken{1};
}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*)
{
    if (!token || !input) return InvalidParameter;
    ++g_startups;
    *token = g_nextToken++;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token)
{
    if (token != 0 && g_startups > 0) --g_startups;
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE)
{
    auto* b = new Bitmap;
    if (g_startups <= 0) {
        b->status_ = GdiplusNotInitialized;
    } else if (!ui::detail::bitmapLive(bitmap)) {
        b->status_ = InvalidParameter;
    } else {
        b->status_ = Ok;
        if (auto image = ui::detail::bitmapImage(bitmap)) {
            b->width_ = static_cast<uint32_t>(image->width);
            b->height_ = static_cast<uint32_t>(image->height);
        }
    }
    return b;
}

}  // namespace Gdiplus
