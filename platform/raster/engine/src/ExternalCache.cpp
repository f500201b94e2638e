#include "ExternalCache.h"

#include "ImageLoading.h"
#include "Monitor.h"
#include "raster/RasterPlugin.h"
#include "win/module.h"

using namespace Gdiplus;

template <typename F>
F CMirenExternalBitmapCash::function(const char* name) const
{
    return PluginFunction<F>(m_library, name);
}

namespace {
// What a plug-in returned, as a data object with one reference for the caller; never none.
CMirenBitmapData* dataFrom(Bitmap* bitmap, BitmapData* pixels, bool handOver)
{
    CMirenBitmapData* made = nullptr;
    if (bitmap) {
        auto* fromBitmap = new CMirenBitmapDataFromBitmap;
        fromBitmap->Attach(bitmap, pixels, handOver, 0);
        made = fromBitmap;
    } else {
        made = new CMirenEmptyBitmapData;
    }
    RegisterBitmapData(made);
    made->AddRef();
    made->MarkForDelete();
    made->AddRef();
    made->Release();
    return made;
}
}  // namespace

CMirenExternalBitmapCash::~CMirenExternalBitmapCash()
{
    if (auto f = function<MrnFreeBitmap>("FreeBitmap")) {
        try {
            f(path.c_str());
        } catch (...) {
        }
    }
}

bool CMirenExternalBitmapCash::InitBitmap(const std::u16string&)
{
    ++ref;
    markForDelete = false;
    BroadcastImageReferenceChanged(this);
    if (auto f = function<MrnDoInitBitmap>("DoInitBitmap")) {
        try {
            f(path.c_str());
        } catch (...) {
        }
    }
    float size[2] = {0, 0};
    if (auto f = function<MrnGetImageSize>("GetImageSize")) {
        try {
            f(path.c_str(), size);
        } catch (...) {
        }
    }
    m_width = size[0];
    m_height = size[1];
    return true;
}

void CMirenExternalBitmapCash::GetFullBitmap(CMirenBitmapData** data, void* dc, bool printing, SizeF requested,
                                             SizeF* resultSize, bool* monochrome)
{
    Bitmap* bitmap = nullptr;
    BitmapData* pixels = nullptr;
    uint8_t handOver = 0, mono = 0;
    float req[2] = {requested.width, requested.height};
    float got[2] = {resultSize ? resultSize->width : 0, resultSize ? resultSize->height : 0};
    {
        std::lock_guard plugins(PluginLock());
        try {
            if (auto f = function<MrnGetFullBitmap>("GetFullBitmap")) {
                bitmap = f(path.c_str(), dc, printing, req, got, &mono, &pixels, &handOver);
            } else {
                float size[2] = {0, 0};
                if (auto s = function<MrnGetImageSize>("GetImageSize")) s(path.c_str(), size);
                const float rect[4] = {-0.5f, -0.5f, size[0], size[1]};
                float dropped[4] = {0, 0, 0, 0};
                if (auto e = function<MrnExtractImageRect>("ExtractImageRect"))
                    bitmap = e(path.c_str(), dc, printing, req, rect, got, dropped, &mono, &pixels, &handOver);
            }
        } catch (...) {
            bitmap = nullptr;
        }
    }
    if (!bitmap) pixels = nullptr;
    if (resultSize) *resultSize = {got[0], got[1]};
    if (monochrome) *monochrome = mono != 0;
    *data = dataFrom(bitmap, pixels, handOver != 0);
}

void CMirenExternalBitmapCash::ExtractImageRect(CMirenBitmapData** data, void* dc, bool printing, SizeF requested,
                                                RectF source, SizeF* resultSize, RectF* resultRect, bool* monochrome)
{
    Bitmap* bitmap = nullptr;
    BitmapData* pixels = nullptr;
    uint8_t handOver = 0, mono = 0;
    const float req[2] = {requested.width, requested.height};
    const float rect[4] = {source.x, source.y, source.width, source.height};
    float got[2] = {0, 0}, gotRect[4] = {0, 0, 0, 0};
    try {
        if (auto f = function<MrnExtractImageRect>("ExtractImageRect"))
            bitmap = f(path.c_str(), dc, printing, req, rect, got, gotRect, &mono, &pixels, &handOver);
    } catch (...) {
        bitmap = nullptr;
    }
    if (!bitmap) pixels = nullptr;
    if (resultSize) *resultSize = {got[0], got[1]};
    if (resultRect) *resultRect = {gotRect[0], gotRect[1], gotRect[2], gotRect[3]};
    if (monochrome) *monochrome = mono != 0;
    *data = dataFrom(bitmap, pixels, handOver != 0);
}

void CMirenExternalBitmapCash::ReleaseResources(bool force)
{
    if (auto f = function<MrnReleaseResources>("ReleaseResources")) {
        try {
            f(path.c_str(), force ? 1 : 0);
        } catch (...) {
        }
    }
}

void CMirenExternalBitmapCash::CancelReleaseResources()
{
    if (auto f = function<MrnCancelReleaseResources>("CancelReleaseResources")) {
        try {
            f(path.c_str());
        } catch (...) {
        }
    }
}

bool CMirenExternalBitmapCash::IsGetPosAvailable()
{
    if (auto f = function<MrnIsGetPosAvailable>("IsGetPosAvailable")) {
        try {
            return f(path.c_str()) != 0;
        } catch (...) {
        }
    }
    return false;
}

void CMirenExternalBitmapCash::GetPos(double* a, double* b, double* c, double* d, double* e, double* f)
{
    *a = 1, *b = 0, *c = 0, *d = 1, *e = 0, *f = 0;
    if (auto g = function<MrnGetPos>("GetPos")) {
        try {
            g(path.c_str(), a, b, c, d, e, f);
        } catch (...) {
        }
    }
}
