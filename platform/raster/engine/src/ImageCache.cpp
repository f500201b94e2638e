#include "ImageCache.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "ImageLoading.h"
#include "Monitor.h"
#include "RasterHost.h"
#include "sds.h"
#include "win/file.h"
#include "win/text.h"
#include "win/thread.h"
#include "win/timer.h"

using namespace Gdiplus;

namespace {

constexpr PixelFormat kMonochrome = PixelFormat1bppIndexed;

struct Globals {
    CCriticalSection registryLock, pluginLock, loadLock;
    ImageList* registry = nullptr;
};
Globals& globals()
{
    static Globals* g = new Globals;
    return *g;
}

// A work queue served by one background thread started on demand. The entry a thread works on is kept
// as `busy`, so that deleting an entry withdraws its queued work and waits for the work in progress; the
// thread never waits for an entry while holding the queue's lock.
struct WorkQueue {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<CMirenBitmapCash*> items;
    CMirenBitmapCash* busy = nullptr;
    HANDLE thread = nullptr;
};
WorkQueue& releaseQueue()
{
    static WorkQueue* q = new WorkQueue;
    return *q;
}
WorkQueue& proxyQueue()
{
    static WorkQueue* q = new WorkQueue;
    return *q;
}

uint32_t clockMs() { return static_cast<uint32_t>(win::clockNow()); }

void lowerPriority() {}  // threads of this process share one scheduling class here

template <void (CMirenBitmapCash::*work)()>
DWORD serveQueue(WorkQueue& q)
{
    lowerPriority();
    for (;;) {
        CMirenBitmapCash* entry = nullptr;
        {
            std::lock_guard lock(q.mutex);
            if (q.items.empty()) {
                CloseHandle(q.thread);
                q.thread = nullptr;
                return 0;
            }
            entry = q.items.front();
            q.items.pop_front();
            q.busy = entry;
        }
        DWORD failure = 0;
        try {
            (entry->*work)();  // the entry's lock is taken and given back inside, also on an exception
        } catch (...) {
            failure = static_cast<DWORD>(-1132);
        }
        std::lock_guard lock(q.mutex);
        q.busy = nullptr;
        q.idle.notify_all();
        if (failure) {
            // The next request starts a new thread for what is still queued.
            CloseHandle(q.thread);
            q.thread = nullptr;
            return failure;
        }
    }
}

DWORD releaseThread(LPVOID) { return serveQueue<&CMirenBitmapCash::ReleasePass>(releaseQueue()); }
DWORD proxyThread(LPVOID) { return serveQueue<&CMirenBitmapCash::BuildProxies>(proxyQueue()); }

// The caller holds q.mutex.
void startThreadLocked(WorkQueue& q, LPTHREAD_START_ROUTINE routine)
{
    if (!q.thread) q.thread = CreateThread(nullptr, 0, routine, nullptr, 0, nullptr);
}

void withdraw(WorkQueue& q, CMirenBitmapCash* entry, bool waitForWork)
{
    std::unique_lock lock(q.mutex);
    q.items.erase(std::remove(q.items.begin(), q.items.end(), entry), q.items.end());
    if (waitForWork) q.idle.wait(lock, [&] { return q.busy != entry; });
}

}  // namespace

CCriticalSection& RegistryLock() { return globals().registryLock; }
CCriticalSection& PluginLock() { return globals().pluginLock; }
CCriticalSection& LoadLock() { return globals().loadLock; }
ImageList* ImageRegistry() { return globals().registry; }
ImageList& CreateImageRegistry()
{
    if (!globals().registry) globals().registry = new ImageList;
    return *globals().registry;
}

void WaitForCacheThreads()
{
    for (WorkQueue* q : {&proxyQueue(), &releaseQueue()}) {
        for (;;) {
            {
                std::lock_guard lock(q->mutex);
                if (q->items.empty() && !q->busy && !q->thread) break;
            }
            Sleep(1);
        }
    }
}

// ---- the base ----------------------------------------------------------------------------------------

bool CMirenBitmapCashBase::Open(const std::u16string& p)
{
    path = p;
    opened = InitBitmap(p);
    return opened;
}

bool CMirenBitmapCashBase::Release(bool deleteNow)
{
    --ref;
    if (ref <= 0) {
        if (deleteNow) {
            delete this;
            return true;
        }
        markForDelete = true;
    }
    BroadcastImageReferenceChanged(this);
    return false;
}

void CMirenBitmapCashBase::DumpDebugInfo()
{
    sds_prompt(win::format(u"    %s, ref = %d, markForDelete = %d", path.c_str(), ref, markForDelete ? 1 : 0).c_str());
}

void CMirenBitmapCashBase::GetImageForView(CMirenBitmapData** data, void* dc, bool printing, SizeF requested,
                                           RectF source, RectF* resultRect, SizeF* resultSize, SizeF* fullSize,
                                           bool* monochrome)
{
    *data = nullptr;
    if (!opened) return;
    const SizeF full = GetImageSize();
    if (fullSize) *fullSize = full;
    if (source.x <= 0 && source.y <= 0 && source.width >= std::floor(full.width) - 0.5 &&
        source.height >= std::floor(full.height) - 0.5) {
        SizeF got;
        GetFullBitmap(data, dc, printing, requested, &got, monochrome);
        if (resultSize) *resultSize = got;
        if (resultRect) *resultRect = {-0.5f, -0.5f, got.width, got.height};
        return;
    }
    SizeF got;
    RectF rect;
    ExtractImageRect(data, dc, printing, requested, source, &got, &rect, monochrome);
    if (resultSize) *resultSize = got;
    if (resultRect) *resultRect = rect;
}

void CMirenBitmapCashBase::GetFullSizeImage(CMirenBitmapData** data, SizeF* resultSize, bool* monochrome)
{
    *data = nullptr;
    if (!opened) return;
    SizeF got;
    bool mono = false;
    GetFullBitmap(data, nullptr, false, GetImageSize(), &got, &mono);
    if (resultSize) *resultSize = got;
    if (monochrome) *monochrome = mono;
}

// ---- proxies -----------------------------------------------------------------------------------------

ProxyImage::ProxyImage(CMirenBitmapCash* o, uint8_t mode) : owner(o), releaseResourceMode(mode) {}

ProxyImage::~ProxyImage()
{
    std::lock_guard lock(*this);
    if (data) {
        CMirenBitmapData* d = data;
        data = nullptr;
        d->SetLocked(false);
        d->MarkForDelete();
    }
}

uint64_t ProxyImage::GetAllocatedMemory(bool disk) { return data ? data->GetAllocatedMemory(disk) : 0; }

void ProxyImage::OnDataChanged(CMirenBitmapData* d)
{
    if (d && d == data) BroadcastImageMemoryChanged(owner);
}

namespace {
struct LoadResult {
    bool ok = false;
    int32_t width = 0, height = 0;
    PixelFormat format = 0;
};
void noteLoaded(BitmapData* pixels, ColorPalette*, void* user)
{
    auto& r = *static_cast<LoadResult*>(user);
    if (!pixels || !pixels->Scan0) return;
    r.ok = true;
    r.width = static_cast<int32_t>(pixels->Width);
    r.height = static_cast<int32_t>(pixels->Height);
    r.format = pixels->PixelFormat;
}
}  // namespace

bool ProxyImage::Load(const std::u16string& p, int32_t* w, int32_t* h, PixelFormat* format)
{
    if (data) {
        data->MarkForDelete();
        data = nullptr;
    }
    data = CreateFromFile(p.c_str(), owner->swapFlags & 1, owner->maxSwapSize, owner->minSwapSize);
    if (!data) return false;
    LoadResult r;
    CEvent done;
    data->ProcessData(noteLoaded, &r, &done);
    done.Lock();
    if (r.ok) {
        *w = r.width;
        *h = r.height;
        *format = r.format;
        pixelFormat = r.format;
    }
    width = r.width;
    height = r.height;
    if (!r.ok) {
        data->MarkForDelete();
        data = nullptr;
    }
    return r.ok;
}

CMirenBitmapData* ProxyImage::GetData()
{
    std::lock_guard lock(*this);
    if (data) data->AddRef();
    return data;
}

void ProxyImage::Touch()
{
    std::lock_guard lock(*this);
    lastTimeUsed = clockMs();
    markForResourceRelease = false;
    if (data) data->SetLocked(true);
}

void ProxyImage::CheckRelease(bool force)
{
    std::lock_guard lock(*this);
    if (force) {
        if (data) data->SetLocked(false);
        return;
    }
    const int64_t seconds = (static_cast<int64_t>(static_cast<int32_t>(clockMs() - lastTimeUsed))) / 1000;
    if (releaseResourceMode == 1 && seconds >= -5 && seconds <= 5) return;
    if (markForResourceRelease) {
        markForResourceRelease = false;
        if (data) data->SetLocked(false);
    } else {
        markForResourceRelease = true;
        BroadcastProxiesChanged(owner);
    }
}

void ProxyImage::Dump()
{
    const double ratio = owner->width > 0 ? static_cast<double>(width) / owner->width : 0.0;
    sds_prompt(win::format(u"      width = %d, height = %d, ratio = %f", width, height, ratio).c_str());
    sds_prompt(win::format(u"      lastTimeUsed = %d, releaseResourceMode = %d, markForResourceRelease = %d",
                           static_cast<int32_t>(lastTimeUsed), releaseResourceMode, markForResourceRelease ? 1 : 0)
                   .c_str());
}

// ---- decoded image entries ---------------------------------------------------------------------------

CMirenBitmapCash::~CMirenBitmapCash()
{
    withdraw(releaseQueue(), this, true);
    withdraw(proxyQueue(), this, true);
    std::lock_guard lock(*this);
    for (ProxyImage*& p : proxies) {
        delete p;
        p = nullptr;
    }
    proxies.clear();
}

bool CMirenBitmapCash::InitBitmap(const std::u16string&)
{
    std::lock_guard lock(*this);
    count = 10;
    proxies.assign(static_cast<size_t>(count), nullptr);
    ++ref;
    markForDelete = false;
    BroadcastImageReferenceChanged(this);
    ReadSwapSettings();
    return LoadFullImage();
}

namespace {
// The host's value: the text, or false when it cannot be read (then `fallback` is written).
bool readConfig(const char16_t* name, std::u16string& value, const char16_t* fallback)
{
    std::vector<char16_t> buffer(2048, u'\0');
    if (sds_getcfg(name, buffer.data(), 2048) == RTNORM) {
        value = buffer.data();
        return true;
    }
    sds_setcfg(name, fallback);
    return false;
}
int32_t leadingInteger(const std::u16string& text)
{
    return static_cast<int32_t>(std::strtol(win::utf16ToUtf8(text).c_str(), nullptr, 10));
}
}  // namespace

void CMirenBitmapCash::ReadSwapSettings()
{
    swapFlags = 0;
    maxSwapSize = 0;
    minSwapSize = 0;
    std::u16string text;
    if (readConfig(u"MirenTmpCache", text, u"1") && leadingInteger(text) == 1) swapFlags |= 1;
    maxSwapSize = 1073741824;
    if (readConfig(u"MirenTmpCacheMaxSize", text, u"1073741824")) {
        if (const int32_t v = leadingInteger(text); v != 0) maxSwapSize = v;
    }
    minSwapSize = 524288;
    if (readConfig(u"MirenTmpCacheMinSize", text, u"524288")) {
        if (const int32_t v = leadingInteger(text); v != 0) minSwapSize = v;
    }
}

bool CMirenBitmapCash::LoadFullImage()
{
    std::lock_guard lock(*this);
    if (!proxies.empty() && proxies[0]) return true;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        width = height = 0;
        return false;
    }
    {
        ImageRegistryLock registry;
        CreateImageRegistry();
        ForceReleaseAll();
    }
    delete proxies[0];
    proxies[0] = new ProxyImage(this, 1);
    std::unique_lock load(LoadLock());
    const bool ok = proxies[0]->Load(path, &width, &height, &pixelFormat);
    BroadcastImageMemoryChanged(this);
    BroadcastProxiesChanged(this);
    if (!ok) {
        width = height = 0;
        return false;
    }
    WorkQueue& q = proxyQueue();
    std::lock_guard queue(q.mutex);
    q.items.push_back(this);
    startThreadLocked(q, proxyThread);
    return true;
}

void CMirenBitmapCash::BuildProxies()
{
    std::lock_guard entryLock(*this);
    if (proxies.empty() || !proxies[0]) return;
    // The level being read from stays locked; an exception (a monitor may throw) lets it go.
    struct Held {
        ProxyImage* level = nullptr;
        void take(ProxyImage* p)
        {
            p->Lock();
            level = p;
        }
        void release()
        {
            if (level) level->Unlock();
            level = nullptr;
        }
        ~Held() { release(); }
    } held;
    int32_t tw = width / 2, th = height / 2;
    const bool mono = pixelFormat == kMonochrome;
    held.take(proxies[0]);
    for (int32_t k = 0; k + 1 < count && static_cast<int64_t>(tw) * th > 65536; ++k) {
        std::unique_ptr<ProxyImage> made(new ProxyImage(this, 0));
        if (!BuildLevel(made.get(), held.level, tw, th, mono)) break;
        if (held.level->data) held.level->data->SetLocked(false);
        held.release();
        held.take(made.get());
        delete proxies[static_cast<size_t>(k + 1)];
        proxies[static_cast<size_t>(k + 1)] = made.release();
        BroadcastProxiesChanged(this);
        tw /= 2;
        th /= 2;
    }
    if (held.level->data) held.level->data->SetLocked(false);
    held.release();
    BroadcastProxiesChanged(this);
}

void CMirenBitmapCash::GetBestProxy(CMirenBitmapData** data, void*, bool, SizeF requested, SizeF* resultSize,
                                    bool* monochrome)
{
    // The caller holds the entry's lock; taking it here, after the plug-in lock, would turn the order round.
    std::lock_guard plugins(PluginLock());
    *data = nullptr;
    const SizeF full = GetImageSize();
    if (resultSize) *resultSize = full;
    if (monochrome) *monochrome = pixelFormat == kMonochrome;
    const double W = full.width, H = full.height;
    double rw = requested.width, rh = requested.height;
    if (proxies.empty() || W == 0 || H == 0 || std::fabs(rw) < 1e-10 || std::fabs(rh) < 1e-10) return;
    const double sx = rw / W, sy = rh / H;
    if (std::fabs(sx - sy) > 1e-5) {
        if (sx > sy)
            rh = H * sx;
        else
            rw = W * sy;
        if (rw < 128 && rh < 128) {
            const double f = std::min(128 / rw, 128 / rh);
            rw *= f;
            rh *= f;
        }
    }
    if (rw < 32 || rh < 32) {
        if (rh > rw) {
            rh = rh / rw * 32;
            rw = 32;
        } else {
            rw = rw / rh * 32;
            rh = 32;
        }
    }
    const int32_t t = static_cast<int32_t>(rw + 0.5), u = static_cast<int32_t>(rh + 0.5);
    auto give = [&](ProxyImage* p, bool ownSize) {
        p->Touch();
        BroadcastProxiesChanged(this);
        if (ownSize && resultSize) *resultSize = {static_cast<float>(p->width), static_cast<float>(p->height)};
        *data = p->GetData();
    };
    if (static_cast<float>(H) > 2.0f * u && static_cast<float>(W) > 2.0f * t) {
        for (ProxyImage* p : proxies) {
            if (p && t <= p->width && p->width <= 2 * t && u <= p->height && p->height <= 2 * u) return give(p, true);
        }
        ProxyImage* best = proxies[0];
        int32_t bw = width, bh = height;
        for (size_t k = 1; k < proxies.size(); ++k) {
            ProxyImage* p = proxies[k];
            if (p && p->width < bw && p->height < bh && p->width >= t && p->height >= u) {
                best = p;
                bw = p->width;
                bh = p->height;
            }
        }
        if (best) give(best, true);
        return;
    }
    if (proxies[0]) give(proxies[0], false);
}

void CMirenBitmapCash::GetFullBitmap(CMirenBitmapData** data, void* dc, bool printing, SizeF requested,
                                     SizeF* resultSize, bool* monochrome)
{
    std::lock_guard lock(*this);
    GetBestProxy(data, dc, printing, requested, resultSize, monochrome);
}

void CMirenBitmapCash::ExtractImageRect(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, RectF r,
                                        SizeF* resultSize, RectF* resultRect, bool* monochrome)
{
    std::lock_guard lock(*this);
    *data = nullptr;
    SizeF chosen;
    CMirenBitmapData* proxyData = nullptr;
    GetBestProxy(&proxyData, dc, printing, requested, &chosen, monochrome);
    if (resultSize) *resultSize = chosen;
    if (!proxyData) return;
    double x = r.x, y = r.y, w = r.width, h = r.height;
    if (x < -0.5) {
        w -= -0.5 - x;
        x = -0.5;
    }
    if (y < -0.5) {
        h -= -0.5 - y;
        y = -0.5;
    }
    w = std::min(w, static_cast<double>(width));
    h = std::min(h, static_cast<double>(height));
    const float rx = chosen.width / static_cast<float>(width), ry = chosen.height / static_cast<float>(height);
    const double X = (x + 0.5) * rx, Y = (y + 0.5) * ry, Wc = w * rx, Hc = h * ry;
    if (chosen.width * 0.75 >= Wc || chosen.height * 0.75 >= Hc) {
        int32_t ex = static_cast<int32_t>(std::floor(X)), ey = static_cast<int32_t>(std::floor(Y));
        int32_t ew = static_cast<int32_t>(std::ceil(Wc)) + 1, eh = static_cast<int32_t>(std::ceil(Hc)) + 1;
        if (CMirenBitmapData* cut = proxyData->ExtractRect(ex, ey, ew, eh, false, 0, 0)) {
            if (resultRect) *resultRect = {ex - 0.5f, ey - 0.5f, static_cast<float>(ew), static_cast<float>(eh)};
            proxyData->Release();
            *data = cut;
            return;
        }
    }
    if (resultRect) *resultRect = {-0.5f, -0.5f, chosen.width, chosen.height};
    *data = proxyData;
}

void CMirenBitmapCash::ReleaseResources(bool force)
{
    // Queued without the entry's lock: a forced release asked for while another thread draws this entry
    // (and so holds its lock) must not wait for that draw. The proxy array is made once, by InitBitmap.
    if (proxies.empty()) return;
    WorkQueue& q = releaseQueue();
    std::lock_guard lock(q.mutex);
    releaseForce = force;
    q.items.push_back(this);
    startThreadLocked(q, releaseThread);
}

void CMirenBitmapCash::CancelReleaseResources()
{
    std::lock_guard lock(*this);
    if (!proxies.empty()) withdraw(releaseQueue(), this, false);
    BroadcastProxiesChanged(this);
}

void CMirenBitmapCash::ReleasePass()
{
    std::lock_guard lock(*this);
    bool force = false;
    {
        std::lock_guard queue(releaseQueue().mutex);
        force = releaseForce;
    }
    for (ProxyImage* p : proxies)
        if (p) p->CheckRelease(force);
    if (HasMonitors()) {
        BroadcastImageMemoryChanged(this);
        BroadcastProxiesChanged(this);
    }
}

void CMirenBitmapCash::NotifyDataChanged() { BroadcastImageMemoryChanged(this); }

uint64_t CMirenBitmapCash::GetAllocatedMemory(bool disk)
{
    uint64_t total = 0;
    for (ProxyImage* p : proxies)
        if (p) total += p->GetAllocatedMemory(disk);
    return total;
}

void CMirenBitmapCash::GetPos(double* a, double* b, double* c, double* d, double* e, double* f)
{
    *a = 1, *b = 0, *c = 0, *d = 1, *e = 0, *f = 0;
}

void CMirenBitmapCash::DumpDebugInfo()
{
    std::lock_guard lock(*this);
    CMirenBitmapCashBase::DumpDebugInfo();
    for (size_t i = 0; i < proxies.size(); ++i) {
        if (!proxies[i]) continue;
        sds_prompt(win::format(u"      Proxy# %d:\n", static_cast<int32_t>(i)).c_str());
        proxies[i]->Dump();
    }
    sds_prompt(u"\n");
}

// ---- the reduced copy --------------------------------------------------------------------------------

namespace {
struct Reduce {
    int32_t width, height;
    bool monochrome;
    BitmapData* made = nullptr;
    ColorPalette* palette = nullptr;
};

bool isIndexed(PixelFormat f) { return (f & 0x10000) != 0; }

// One output row of byte channels: each byte the rounded mean of the four under it.
template <int bpp>
void boxRow(const uint8_t* r0, const uint8_t* r1, uint8_t* out, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, r0 += 2 * bpp, r1 += 2 * bpp, out += bpp)
        for (int c = 0; c < bpp; ++c)
            out[c] = static_cast<uint8_t>((r0[c] + r0[c + bpp] + r1[c] + r1[c + bpp] + 2) >> 2);
}

void reduceCallback(BitmapData* src, ColorPalette* palette, void* user)
{
    auto& job = *static_cast<Reduce*>(user);
    if (!src || !src->Scan0 || job.width <= 0 || job.height <= 0) return;
    if (static_cast<uint32_t>(job.width) * 2 > src->Width || static_cast<uint32_t>(job.height) * 2 > src->Height) return;
    const uint64_t stride = StrideOf(static_cast<uint32_t>(job.width), src->PixelFormat);
    if (stride > 0x7FFFFFFF) return;
    BitmapData* out = NewPixelRecord(static_cast<uint32_t>(job.width), static_cast<uint32_t>(job.height),
                                     static_cast<uint32_t>(stride), src->PixelFormat);
    if (!out) return;
    const uint32_t bits = PixelBits(src->PixelFormat);
    const auto* in = static_cast<const uint8_t*>(src->Scan0);
    auto* dst = static_cast<uint8_t*>(out->Scan0);
    const uint64_t inStride = static_cast<uint32_t>(src->Stride);
    const PixelFormat f = src->PixelFormat;
    const bool sample = isIndexed(f) || f == PixelFormat16bppRGB555 || f == PixelFormat16bppRGB565 ||
                        f == PixelFormat16bppARGB1555 || bits < 8;
    std::memset(dst, 0, static_cast<size_t>(stride * job.height));
    for (int32_t y = 0; y < job.height; ++y) {
        const uint8_t* r0 = in + static_cast<uint64_t>(2 * y) * inStride;
        const uint8_t* r1 = r0 + inStride;
        uint8_t* o = dst + static_cast<uint64_t>(y) * stride;
        if (sample) {
            // One pixel of four: indexes (and packed 16-bit colours) cannot be averaged.
            for (int32_t x = 0; x < job.width; ++x) {
                const uint64_t sx = 2u * static_cast<uint64_t>(x);
                if (bits >= 8) {
                    std::memcpy(o + x * (bits / 8), r0 + sx * (bits / 8), bits / 8);
                } else {
                    const uint32_t perByte = 8 / bits, mask = (1u << bits) - 1;
                    const uint32_t v = (r0[sx / perByte] >> (8 - bits - (sx % perByte) * bits)) & mask;
                    o[x / perByte] |= static_cast<uint8_t>(v << (8 - bits - (x % perByte) * bits));
                }
            }
        } else if (bits == 48 || bits == 64 || f == PixelFormat16bppGrayScale) {
            const uint32_t channels = bits / 16;
            for (int32_t x = 0; x < job.width; ++x)
                for (uint32_t c = 0; c < channels; ++c) {
                    auto at = [&](const uint8_t* row, uint64_t px) {
                        uint16_t v;
                        std::memcpy(&v, row + (px * channels + c) * 2, 2);
                        return static_cast<uint32_t>(v);
                    };
                    const uint64_t sx = 2u * static_cast<uint64_t>(x);
                    const uint16_t v = static_cast<uint16_t>((at(r0, sx) + at(r0, sx + 1) + at(r1, sx) + at(r1, sx + 1) + 2) / 4);
                    std::memcpy(o + (static_cast<uint64_t>(x) * channels + c) * 2, &v, 2);
                }
        } else if (bits == 24) {
            boxRow<3>(r0, r1, o, job.width);
        } else {
            boxRow<4>(r0, r1, o, job.width);
        }
    }
    job.made = out;
    job.palette = palette;
}
}  // namespace

bool BuildLevel(ProxyImage* proxy, ProxyImage* source, int32_t width, int32_t height, bool monochrome)
{
    CMirenBitmapData* from = source->GetData();
    if (!from) {
        proxy->width = width;
        proxy->height = height;
        return false;
    }
    Reduce job{width, height, monochrome};
    CEvent done;
    CMirenBitmapCashedData* made = nullptr;
    try {
        // The copy is made inside the callback, while the source's pixels are locked.
        struct Both {
            Reduce* job;
            CMirenBitmapCash* owner;
            CMirenBitmapCashedData** made;
        } both{&job, proxy->owner, &made};
        from->ProcessData(
            [](BitmapData* src, ColorPalette* palette, void* user) {
                auto& b = *static_cast<Both*>(user);
                reduceCallback(src, palette, b.job);
                if (!b.job->made) return;
                *b.made = CreateFromBitmapData(b.job->made, palette,
                                               static_cast<uint64_t>(static_cast<uint32_t>(b.job->made->Stride)) *
                                                   b.job->made->Height,
                                               b.owner->swapFlags & 1, b.owner->maxSwapSize, b.owner->minSwapSize);
            },
            &both, &done);
        done.Lock();
    } catch (...) {
        from->Release();
        throw;
    }
    from->Release();
    proxy->width = width;
    proxy->height = height;
    if (!made) return false;
    proxy->data = made;
    proxy->pixelFormat = source->pixelFormat;
    return true;
}

// ---- registry operations -----------------------------------------------------------------------------

void ForceReleaseAll()
{
    if (!ImageRegistry()) return;
    for (CMirenBitmapCashBase* entry : *ImageRegistry()) entry->ReleaseResources(true);
}

CMirenBitmapCashBase* FindOrOpenImage(const char16_t* name)
{
    if (!name || !*name) return nullptr;
    std::lock_guard plugins(PluginLock());
    std::u16string resolved;
    bool found = false, changed = false;
    FindImageFile(name, &resolved, &found, &changed);
    if (!found)
        sds_printf(u"\n%s is not found.", name);
    else if (changed)
        sds_printf(u"\nUsing \"%s\"  for \"%s\"", resolved.c_str(), name);
    CMirenBitmapCashBase* made = nullptr;
    {
        ImageRegistryLock registry;
        ImageList& list = CreateImageRegistry();
        for (CMirenBitmapCashBase* entry : list) {
            if (win::compareNoCase(entry->path, name) == 0) {
                ++entry->ref;
                entry->markForDelete = false;
                BroadcastImageReferenceChanged(entry);
                PurgeImages();
                return entry;
            }
        }
        ForceReleaseAll();
        made = OpenImageCache(resolved.c_str());
        if (made) list.push_back(made);
    }
    PurgeImages();
    if (found) {
        const std::u16string text = RasterUiString(32787);
        if (!text.empty()) sds_printf(text.c_str(), name);
    }
    BroadcastImageListChanged();
    return made;
}

void UnrefImage(CMirenBitmapCashBase* entry)
{
    if (!entry) return;
    ImageRegistryLock registry;
    if (!ImageRegistry()) return;
    --entry->ref;
    if (entry->ref <= 0) entry->markForDelete = true;
    BroadcastImageReferenceChanged(entry);
}

void RemoveImage(ImageList::iterator position)
{
    ImageRegistryLock registry;
    ImageList* list = ImageRegistry();
    if (!list || position == list->end() || !*position) return;
    if ((*position)->Release(true)) {
        list->erase(position);
        if (list->empty()) {
            delete list;
            globals().registry = nullptr;
        }
        BroadcastImageListChanged();
    }
}

void PurgeImages()
{
    ImageRegistryLock registry;
    while (ImageList* list = ImageRegistry()) {
        auto it = std::find_if(list->begin(), list->end(), [](CMirenBitmapCashBase* e) { return e->markForDelete; });
        if (it == list->end()) return;
        ++(*it)->ref;
        (*it)->markForDelete = false;
        BroadcastImageReferenceChanged(*it);
        RemoveImage(it);
    }
}

void DeleteAllImages()
{
    ImageRegistryLock registry;
    ImageList* list = ImageRegistry();
    if (!list) return;
    for (CMirenBitmapCashBase* entry : *list) {
        try {
            delete entry;
        } catch (...) {
        }
    }
    delete list;
    globals().registry = nullptr;
}
