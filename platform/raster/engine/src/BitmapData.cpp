/*
 * Holds image pixels in reference-counted objects that load them on demand, move them to a
 * temporary file when unused and cut rectangles out of them. A cached object wraps a source,
 * either a GDI+ image or a finished pixel record; readers hand ProcessData a callback, and swapped
 * pixels are brought back before it runs. When the last reference goes, the pixels are freed or
 * swapped, or, if the object is marked for deletion, it is queued. The release thread takes queued
 * objects off the shared registry and deletes them, so an object is not destroyed under its own
 * lock.
 */
#include "BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <new>

#include "ImageCache.h"
#include "Monitor.h"
#include "win/file.h"
#include "win/sysinfo.h"
#include "win/thread.h"

using namespace Gdiplus;

// ---- registry and release thread ---------------------------------------------------------------------

namespace {

// State shared by the data objects, the release thread and its callers. Destructors run under lock
// and may take queueLock and eventMutex on the way, so neither of those may be held while asking
// for lock.
struct DataRegistry {
    CCriticalSection lock;
    std::list<CMirenBitmapData*> objects;
    // The registry monitor is told under its own lock, so that one taken away is not called any more.
    std::recursive_mutex monitorLock;
    IMirenBitmapDataRegisteryMonitor* monitor = nullptr;
    CCriticalSection queueLock;
    std::deque<CMirenBitmapData*> queue;
    // The wake and quit events of the thread, with the count of passes for FlushBitmapDataRelease.
    std::mutex eventMutex;
    std::condition_variable eventChanged;
    bool wake = false;
    bool quit = false;
    // Grows by one with each finished pass. A waiter notes the value under eventMutex and waits
    // for a larger one, so it cannot miss a pass that ends quickly.
    uint64_t passesDone = 0;
    bool working = false;
    HANDLE thread = nullptr;
};

DataRegistry& dataRegistry()
{
    static DataRegistry* r = new DataRegistry;  // outlives every static object that may release data
    return *r;
}

void tellRegistryMonitor()
{
    DataRegistry& r = dataRegistry();
    std::lock_guard lock(r.monitorLock);
    if (r.monitor) r.monitor->OnRegistryChanged();
}

// Each wake makes one pass: take the queue, delete what it held, tell the monitor, count the pass.
// A stop request seen at the wait still gets its full pass before the thread ends.
DWORD releaseThread(LPVOID)
{
    DataRegistry& r = dataRegistry();
    for (;;) {
        bool quitting = false;
        {
            std::unique_lock lock(r.eventMutex);
            r.eventChanged.wait(lock, [&r] { return r.wake || r.quit; });
            quitting = r.quit;
            // Clearing wake and setting working under one lock leaves no moment in which
            // FlushBitmapDataRelease could take a pass just beginning for an idle thread.
            r.wake = false;
            r.working = true;
        }
        std::deque<CMirenBitmapData*> local;
        {
            std::lock_guard lock(r.queueLock);
            // Swapping the queue out keeps queueLock free during the deletions. Destroying a
            // wrapper can release its source, which then queues itself for the next pass.
            local.swap(r.queue);
        }
        {
            std::lock_guard lock(r.lock);
            for (CMirenBitmapData* data : local) {
                // Leaving the list and being destroyed happen under one hold of the registry lock,
                // so a caller walking the list after LockRegistry meets no deleted object.
                auto it = std::find(r.objects.begin(), r.objects.end(), data);
                if (it != r.objects.end()) r.objects.erase(it);
                try {
                    delete data;
                } catch (...) {
                }
            }
        }
        tellRegistryMonitor();
        {
            std::lock_guard lock(r.eventMutex);
            r.working = false;
            ++r.passesDone;
        }
        r.eventChanged.notify_all();
        if (quitting) return 0;
    }
}

void signalWake()
{
    DataRegistry& r = dataRegistry();
    {
        std::lock_guard lock(r.eventMutex);
        r.wake = true;
    }
    r.eventChanged.notify_all();
}

}  // namespace

IMirenBitmapDataRegisteryMonitor::~IMirenBitmapDataRegisteryMonitor()
{
    ClearRegistryMonitor(this);
}

// May be called at any time and does nothing while a thread is on record; queueing an object calls
// it too. Holding eventMutex over CreateThread keeps two callers from starting two threads. If
// creation fails the handle stays null and the next call tries again.
void StartBitmapDataRelease()
{
    DataRegistry& r = dataRegistry();
    std::lock_guard lock(r.eventMutex);
    if (r.thread) return;
    r.quit = false;
    r.thread = CreateThread(nullptr, 0, releaseThread, nullptr, 0, nullptr);
}

// True when no thread was running or it ended within ten seconds. The mutex is dropped before the
// wait because the thread needs it to see quit and to finish its pass.
bool StopBitmapDataRelease()
{
    DataRegistry& r = dataRegistry();
    HANDLE thread = nullptr;
    {
        std::lock_guard lock(r.eventMutex);
        thread = r.thread;
        if (!thread) return true;
        r.quit = true;
    }
    r.eventChanged.notify_all();
    // A thread that does not end in time is left to run rather than ended mid-deletion.
    const bool ended = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    std::lock_guard lock(r.eventMutex);
    r.thread = nullptr;
    return ended;
}

// Blocks until the queue is empty and the thread idle. Deleting a wrapper can queue its source, so
// one pass may not be enough and every round looks again. After 1000 rounds, each waiting at most
// 50 ms, it returns without saying that work is left.
void FlushBitmapDataRelease()
{
    DataRegistry& r = dataRegistry();
    StartBitmapDataRelease();
    for (int round = 0; round < 1000; ++round) {
        bool empty = false;
        {
            std::lock_guard lock(r.queueLock);
            empty = r.queue.empty();
        }
        std::unique_lock lock(r.eventMutex);
        if (empty && !r.working && !r.wake) return;
        const uint64_t seen = r.passesDone;
        r.wake = true;
        r.eventChanged.notify_all();
        r.eventChanged.wait_for(lock, std::chrono::milliseconds(50), [&] { return r.passesDone > seen; });
    }
}

// Enters a new object in the list; the release thread takes it off again just before deleting it.
// The monitor is told after the lock is dropped.
void RegisterBitmapData(CMirenBitmapData* data)
{
    DataRegistry& r = dataRegistry();
    {
        std::lock_guard lock(r.lock);
        r.objects.push_back(data);
    }
    tellRegistryMonitor();
}

void SetRegistryMonitor(IMirenBitmapDataRegisteryMonitor* monitor)
{
    std::lock_guard lock(dataRegistry().monitorLock);
    dataRegistry().monitor = monitor;
}

void ClearRegistryMonitor(IMirenBitmapDataRegisteryMonitor* monitor)
{
    std::lock_guard lock(dataRegistry().monitorLock);
    // A monitor destroyed late must not take away a newer one set in its place.
    if (dataRegistry().monitor == monitor) dataRegistry().monitor = nullptr;
}

// Returns with the registry lock held, so the caller must pair it with UnlockRegistry on the same
// thread. Until then the release thread can delete nothing.
std::list<CMirenBitmapData*>& LockRegistry()
{
    dataRegistry().lock.lock();
    return dataRegistry().objects;
}

void UnlockRegistry() { dataRegistry().lock.unlock(); }

// ---- strides and records -----------------------------------------------------------------------------

uint32_t PixelBits(PixelFormat format)
{
    switch (format) {
    case PixelFormat1bppIndexed: return 1;
    case PixelFormat4bppIndexed: return 4;
    case PixelFormat8bppIndexed: return 8;
    case PixelFormat16bppGrayScale:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555: return 16;
    case PixelFormat24bppRGB: return 24;
    case PixelFormat48bppRGB: return 48;
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB: return 64;
    // The 32-bit formats, ARGB and CMYK among them, and any format not named above.
    default: return 32;
    }
}

// Bytes per row, rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) >>
// 5 gives 4 words, so 16 bytes. Reckoned in 64 bits, as a wide row's bit count can pass 32.
uint64_t StrideOf(uint32_t width, PixelFormat format)
{
    return ((static_cast<uint64_t>(width) * PixelBits(format) + 31) >> 5) << 2;
}

// Makes a record with its own pixel buffer, both to be freed by FreePixelRecord. The pixels are
// not initialised, so the caller has to fill every byte. Null for an empty size or when memory
// runs out.
BitmapData* NewPixelRecord(uint32_t width, uint32_t height, uint32_t stride, PixelFormat format)
{
    const uint64_t size = static_cast<uint64_t>(stride) * height;
    auto* pixels = static_cast<BitmapData*>(std::calloc(1, sizeof(BitmapData)));
    if (!pixels) return nullptr;
    pixels->Width = width;
    pixels->Height = height;
    pixels->Stride = static_cast<INT>(stride);
    pixels->PixelFormat = format;
    pixels->Scan0 = size > 0 && size <= std::numeric_limits<size_t>::max() ? std::malloc(static_cast<size_t>(size)) : nullptr;
    if (!pixels->Scan0) {
        std::free(pixels);
        return nullptr;
    }
    return pixels;
}

void FreePixelRecord(BitmapData* pixels)
{
    if (!pixels) return;
    std::free(pixels->Scan0);
    std::free(pixels);
}

namespace {

// Reckoned from stride and height without looking at Scan0: a record whose pixels were swapped out
// still tells how large a buffer it needs to come back.
uint64_t recordBytes(const BitmapData* p)
{
    return p ? static_cast<uint64_t>(static_cast<uint32_t>(p->Stride)) * p->Height : 0;
}

ColorPalette* copyPalette(const ColorPalette* palette)
{
    // Flags and count take 8 bytes and each colour 4, so 256 colours make 1032 bytes.
    const size_t bytes = 8 + 4 * static_cast<size_t>(palette->Count);
    auto* copy = static_cast<ColorPalette*>(std::malloc(std::max<size_t>(bytes, sizeof(ColorPalette))));
    if (copy) std::memcpy(copy, palette, bytes);
    return copy;
}

// Pixels per group and bytes per group: whole groups of pixels that fill whole 32-bit words.
bool alignmentOf(PixelFormat format, int32_t& g, int32_t& b)
{
    // Cutting at group borders lets rows be copied as bytes, with no shifting of bits. At 24 bits,
    // 4 pixels are 12 bytes, the smallest run that fills whole words.
    switch (PixelBits(format)) {
    case 1: g = 32, b = 4; return true;
    case 4: g = 8, b = 4; return true;
    case 8: g = 4, b = 4; return true;
    case 16: g = 2, b = 4; return true;
    case 24: g = 4, b = 12; return true;
    case 32: g = 1, b = 4; return true;
    case 48: g = 2, b = 12; return true;
    case 64: g = 1, b = 8; return true;
    }
    return false;
}

// Rounds down for negative values too, where plain division rounds towards zero: -5 by 4 gives -2.
// The divisor must be positive.
int32_t floorDiv(int64_t a, int64_t b) { return static_cast<int32_t>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// Clamps the rectangle to the record and widens it to whole groups; false when nothing is left.
bool clampAndAlign(const BitmapData& src, int32_t& x, int32_t& y, int32_t& w, int32_t& h, uint32_t& firstByte,
                   uint32_t& rowBytes)
{
    // A negative start is moved to the edge and the size kept: x = -10 with w = 20 becomes x = 0
    // with w = 20. The sums below are in 64 bits so that a large size cannot wrap.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (static_cast<int64_t>(y) + h > src.Height) h = static_cast<int32_t>(static_cast<int64_t>(src.Height) - y);
    if (static_cast<int64_t>(x) + w > src.Width) w = static_cast<int32_t>(static_cast<int64_t>(src.Width) - x);
    int32_t g = 0, b = 0;
    if (w <= 0 || h <= 0 || !alignmentOf(src.PixelFormat, g, b)) return false;
    // With 24 bits, x = 5 and w = 6 the pixels 5 to 10 are asked. The start goes down to 4 and the
    // last pixel up to 11, giving w = 8, firstByte = 12 and rowBytes = 24. The widened right side
    // may lie beyond the image's width.
    const int32_t newX = floorDiv(x, g) * g;
    const int64_t last = static_cast<int64_t>(floorDiv(static_cast<int64_t>(x) + w - 1, g)) * g + g - 1;
    w = static_cast<int32_t>(last - newX + 1);
    x = newX;
    firstByte = static_cast<uint32_t>(x / g) * static_cast<uint32_t>(b);
    rowBytes = static_cast<uint32_t>(w / g) * static_cast<uint32_t>(b);
    return true;
}

// Travels through ProcessData as the user pointer. The rectangle fields point at the caller's
// variables, so the caller learns the clamped and widened rectangle; made stays null when nothing
// could be cut.
struct ExtractJob {
    int32_t *x, *y, *w, *h;
    bool swapEnabled;
    int32_t largest, smallest;
    CMirenBitmapData* made = nullptr;
};

// Runs inside ProcessData while the pixels are present. A missing record or missing pixels end it
// with no result.
void extractCallback(BitmapData* src, ColorPalette* palette, void* user)
{
    auto& job = *static_cast<ExtractJob*>(user);
    if (!src || !src->Scan0) return;
    uint32_t firstByte = 0, rowBytes = 0;
    if (!clampAndAlign(*src, *job.x, *job.y, *job.w, *job.h, firstByte, rowBytes)) return;
    // A group that reaches past the row's last byte is not read past it (on the last row that would be past
    // the buffer): the rest is filled as a cut-out from the swap file is.
    const uint32_t srcStride = static_cast<uint32_t>(src->Stride);
    BitmapData* out = NewPixelRecord(static_cast<uint32_t>(*job.w), static_cast<uint32_t>(*job.h), rowBytes,
                                     src->PixelFormat);
    if (!out) return;
    // An image 10 pixels wide at 24 bits has rows of 32 bytes. A cut from byte 12 with 24 bytes
    // per row finds 20 of them there, and the last 4 are filled.
    const uint32_t copy = firstByte >= srcStride ? 0 : std::min(rowBytes, srcStride - firstByte);
    for (int32_t i = 0; i < *job.h; ++i) {
        auto* dst = static_cast<uint8_t*>(out->Scan0) + static_cast<uint64_t>(i) * rowBytes;
        const auto* from = static_cast<const uint8_t*>(src->Scan0) + static_cast<uint64_t>(*job.y + i) * srcStride;
        std::memcpy(dst, from + firstByte, copy);
        if (copy < rowBytes) std::memset(dst + copy, 0x7F, rowBytes - copy);
    }
    // The new object takes over the record and copies the palette, so the cut-out does not depend
    // on its source afterwards.
    job.made = CreateFromBitmapData(out, palette, static_cast<uint64_t>(*job.h) * rowBytes, job.swapEnabled,
                                    job.largest, job.smallest);
}

}  // namespace

// ---- the base ----------------------------------------------------------------------------------------

CMirenBitmapData::~CMirenBitmapData() = default;

// Reports a change upwards: a wrapper sets itself as the listener of its source and passes the
// news on to its own listener.
void CMirenBitmapData::TellListener()
{
    if (m_listener) m_listener->OnSourceChanged(this);
}

void CMirenBitmapData::TellMonitors() { BroadcastBitmapDataChanged(this); }

// The caller holds the object's lock and must not touch the object after this returns. queueLock
// is held until Unlock has finished; otherwise the release thread could fetch and delete the
// object while its lock was still being let go.
void CMirenBitmapData::QueueForReleaseAndUnlock()
{
    DataRegistry& r = dataRegistry();
    r.queueLock.lock();
    r.queue.push_back(this);
    Unlock();
    r.queueLock.unlock();
    StartBitmapDataRelease();
    signalWake();
}

void CMirenBitmapData::AddRef()
{
    std::lock_guard lock(*this);
    ++m_refCount;
    TellMonitors();
}

// Without references and pin, a marked object is queued for deletion, while an unmarked one lives
// on and just gives its pixels to FreeData. A pinned object is left alone until SetLocked(false)
// catches up.
void CMirenBitmapData::Release()
{
    Lock();
    --m_refCount;
    if (m_refCount <= 0 && !m_locked) {
        if (m_markedForDelete) {
            QueueForReleaseAndUnlock();
            return;
        }
        try {
            FreeData();
        } catch (...) {
            Unlock();
            throw;
        }
    }
    TellMonitors();
    Unlock();
}

// Deletion waits for the last reference and the pin. Called on an object with neither, it queues
// it at once, so whoever wants to go on using the object must hold a reference first.
void CMirenBitmapData::MarkForDelete()
{
    Lock();
    m_markedForDelete = true;
    if (m_refCount <= 0 && !m_locked) {
        QueueForReleaseAndUnlock();
        return;
    }
    TellMonitors();
    Unlock();
}

// Pinning takes just the small pin lock, so it need not wait for a long ProcessData. Unpinning
// does under the object's lock what Release left undone, and clears the pin after that.
void CMirenBitmapData::SetLocked(bool flag)
{
    if (flag) {
        {
            std::lock_guard pin(m_pinLock);
            m_locked = true;
        }
        TellMonitors();
        return;
    }
    Lock();
    if (m_refCount <= 0) {
        try {
            try {
                FreeData();
            } catch (...) {
                // A failure is tried once more; a second one goes to the caller and leaves the
                // object pinned.
                FreeData();
            }
        } catch (...) {
            Unlock();
            throw;
        }
        if (m_markedForDelete) {
            // The pin is not cleared on this path, because the object may already be deleted.
            QueueForReleaseAndUnlock();
            return;
        }
    }
    Unlock();
    {
        std::lock_guard pin(m_pinLock);
        m_locked = false;
    }
    TellMonitors();
}

// Cuts a rectangle through a callback on the pixels and waits for the event before job and done
// leave the stack. The four rectangle values are changed to what was really cut. Returns null when
// there are no pixels or nothing of the rectangle lies in the image.
CMirenBitmapData* CMirenBitmapData::ExtractRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h, bool swapEnabled,
                                                int32_t largest, int32_t smallest)
{
    ExtractJob job{&x, &y, &w, &h, swapEnabled, largest, smallest};
    CEvent done;
    ProcessData(extractCallback, &job, &done);
    done.Lock();
    if (!job.made) return nullptr;
    // The reference comes before the mark, as a marked object without references would be queued
    // at once. The caller's single Release is then enough to delete the cut-out.
    job.made->AddRef();
    job.made->MarkForDelete();
    return job.made;
}

// ---- decoded bitmap ----------------------------------------------------------------------------------

CMirenBitmapDataFromBitmap::~CMirenBitmapDataFromBitmap()
{
    // Frees a record this object made and leaves one given to Attach, which is freed below if it
    // came with ownership.
    FreeData();
    if (m_ownsImage) {
        delete m_image;
        if (m_pixels) {
            std::free(m_pixels->Scan0);
            std::free(m_pixels);
        }
    }
    std::free(m_palette);
}

// Decodes at the first call, under the object's lock, and keeps the result until FreeData. A
// record without pixels is kept as well, so a failed decoding is not repeated at each call.
void CMirenBitmapDataFromBitmap::ProcessData(PixelCallback callback, void* user, CEvent* done)
{
    std::lock_guard lock(*this);
    bool lockedNow = false;
    if (!m_pixels && m_image) {
        m_pixels = static_cast<BitmapData*>(std::calloc(1, sizeof(BitmapData)));
        if (m_pixels) {
            m_pixels->Width = m_image->GetWidth();
            m_pixels->Height = m_image->GetHeight();
            m_pixels->PixelFormat = m_image->GetPixelFormat();
            // A picture whose buffer cannot be had in this process keeps a record without pixels, as when
            // LockBits fails: the size is reckoned in 64 bits so that it never wraps to a small block.
            const uint64_t stride = StrideOf(m_pixels->Width, m_pixels->PixelFormat);
            const uint64_t size = stride * m_pixels->Height;
            m_pixels->Stride = stride <= static_cast<uint64_t>(std::numeric_limits<INT>::max()) ? static_cast<INT>(stride) : 0;
            void* buffer = nullptr;
            if (m_pixels->Stride > 0 && size > 0 && size <= (uint64_t{1} << 40)) buffer = std::malloc(static_cast<size_t>(size));
            if (buffer) {
                m_pixels->Scan0 = buffer;
                // The size is announced before decoding, so listeners can count the memory while
                // LockBits is still filling it.
                m_memory = size;
                TellListener();
                Rect rect(0, 0, static_cast<INT>(m_pixels->Width), static_cast<INT>(m_pixels->Height));
                // With ImageLockModeUserInputBuf GDI+ writes into the buffer allocated here, so
                // the pixels stay valid after UnlockBits.
                if (m_image->LockBits(&rect, ImageLockModeRead | ImageLockModeUserInputBuf, m_pixels->PixelFormat,
                                      m_pixels) == Ok) {
                    lockedNow = true;
                } else {
                    std::free(buffer);
                    m_pixels->Scan0 = nullptr;
                }
            } else {
                m_pixels->Scan0 = nullptr;
                m_memory = 0;
                TellListener();
            }
        }
    }
    // The palette is read apart from the pixels and outlives FreeData, as cut-outs from the swap
    // file still need it.
    if (!m_palette && m_image) {
        const INT size = m_image->GetPaletteSize();
        if (size > 0) {
            m_palette = static_cast<ColorPalette*>(std::malloc(static_cast<size_t>(size)));
            if (m_palette) {
                m_memory += static_cast<uint64_t>(size);
                TellListener();
                if (m_image->GetPalette(m_palette, size) != Ok) {
                    m_memory -= static_cast<uint64_t>(size);
                    TellListener();
                    std::free(m_palette);
                    m_palette = nullptr;
                }
            }
        }
    }
    // Called after a failed decoding too. The callback must therefore cope with a null record,
    // with a record whose Scan0 is null and with a null palette.
    callback(m_pixels, m_palette, user);
    if (lockedNow) m_image->UnlockBits(m_pixels);
    if (done) done->SetEvent();
}

void** CMirenBitmapDataFromBitmap::GetBits() { return m_pixels ? &m_pixels->Scan0 : nullptr; }

int64_t CMirenBitmapDataFromBitmap::GetBitsSize() { return static_cast<int64_t>(recordBytes(m_pixels)); }

uint64_t CMirenBitmapDataFromBitmap::GetAllocatedMemory(bool disk)
{
    if (disk) return 0;
    return m_pixels && m_pixels->Scan0 ? m_memory : 0;
}

// Drops the decoded pixels; while the image is still held, the next ProcessData decodes them
// again. A record from Attach is not touched. The subtraction stops at zero, as the count is
// unsigned.
void CMirenBitmapDataFromBitmap::FreeData()
{
    if (m_pixels && !m_externalPixelInfo) {
        const uint64_t bytes = m_pixels->Scan0 ? recordBytes(m_pixels) : 0;
        m_memory = m_memory >= bytes ? m_memory - bytes : 0;
        std::free(m_pixels->Scan0);
        std::free(m_pixels);
        m_pixels = nullptr;
    }
    TellListener();
}

// After this there is no image to decode from. A cached wrapper therefore calls it once the pixels
// are in the swap file and not before.
void CMirenBitmapDataFromBitmap::Unload()
{
    delete m_image;
    m_image = nullptr;
    m_ownsImage = false;
    TellMonitors();
}

// A given record is marked external, which keeps FreeData from freeing it. The memory is counted
// just when ownership comes with it.
void CMirenBitmapDataFromBitmap::Attach(Bitmap* image, BitmapData* pixels, bool owns, uint64_t memory)
{
    std::lock_guard lock(*this);
    FreeData();
    m_image = image;
    if (pixels) {
        m_pixels = pixels;
        m_externalPixelInfo = true;
    }
    m_ownsImage = owns;
    m_memory = owns ? memory : 0;
    TellListener();
}

// Takes ownership of the image. Nothing is decoded yet, so the memory count starts at zero and
// grows at the first ProcessData.
void CMirenBitmapDataFromBitmap::TakeImage(Bitmap* image)
{
    std::lock_guard lock(*this);
    FreeData();
    m_image = image;
    m_ownsImage = true;
    m_memory = 0;
    TellListener();
}

// ---- handed-over record ------------------------------------------------------------------------------

CMirenBitmapDataFromBitmapData::~CMirenBitmapDataFromBitmapData()
{
    FreePixelRecord(m_pixels);
    m_pixels = nullptr;
    std::free(m_palette);
    m_palette = nullptr;
    m_memory = 0;
    TellListener();
}

// Takes over the record, which must come from malloc like those of NewPixelRecord, and copies the
// palette. Meant for a new object, as an earlier record is not freed here.
void CMirenBitmapDataFromBitmapData::SetData(BitmapData* pixels, const ColorPalette* palette, uint64_t memory)
{
    std::lock_guard lock(*this);
    m_pixels = pixels;
    m_memory = memory;
    if (palette && palette->Count > 0) {
        // The palette is added to the figure given by the caller: 256 colours add 1036 bytes.
        m_memory += static_cast<uint64_t>(palette->Count) * 4 + 12;
        m_palette = copyPalette(palette);
        if (!m_palette) return;
    }
    TellListener();
}

// There is nothing to load, so the callback gets the record as it stands. After a wrapper has
// swapped the pixels out, that means a record with a null Scan0.
void CMirenBitmapDataFromBitmapData::ProcessData(PixelCallback callback, void* user, CEvent* done)
{
    callback(m_pixels, m_palette, user);
    if (done) done->SetEvent();
}

void** CMirenBitmapDataFromBitmapData::GetBits() { return m_pixels ? &m_pixels->Scan0 : nullptr; }

int64_t CMirenBitmapDataFromBitmapData::GetBitsSize() { return static_cast<int64_t>(recordBytes(m_pixels)); }

uint64_t CMirenBitmapDataFromBitmapData::GetAllocatedMemory(bool disk)
{
    if (disk) return 0;
    return m_pixels && m_pixels->Scan0 ? m_memory : 0;
}

// ---- packed ------------------------------------------------------------------------------------------

CMirenBitmapPackedData::~CMirenBitmapPackedData()
{
    // The source loses its listener first, so that it cannot call a wrapper being destroyed. Its
    // release waits until both locks are dropped, since it may free data or queue the source for
    // deletion.
    CMirenBitmapData* source = nullptr;
    {
        std::lock_guard lock(*this);
        if (m_source) m_source->SetListener(nullptr);
        TellListener();
        std::lock_guard sourceLock(m_sourceLock);
        source = m_source;
        m_source = nullptr;
    }
    if (source) source->Release();
}

// The new source gets its reference before the old one loses its own, so setting the same source
// again does not destroy it. The pending flag makes the next announce report the new source once.
void CMirenBitmapPackedData::SetSource(CMirenBitmapData* source)
{
    CMirenBitmapData* old = nullptr;
    {
        std::lock_guard lock(*this);
        if (m_source) m_source->SetListener(nullptr);
        {
            std::lock_guard sourceLock(m_sourceLock);
            if (source) source->AddRef();
            old = m_source;
            m_source = source;
        }
        m_pending = true;
        if (m_source) m_source->SetListener(this);
        TellListener();
    }
    if (old) old->Release();
}

void CMirenBitmapPackedData::ProcessData(PixelCallback callback, void* user, CEvent* done)
{
    // Without a source the callback is not called, but the event is still set, so that a waiting
    // caller does not hang.
    std::lock_guard lock(*this);
    if (m_source)
        m_source->ProcessData(callback, user, done);
    else if (done)
        done->SetEvent();
}

void** CMirenBitmapPackedData::GetBits()
{
    std::lock_guard lock(*this);
    return m_source ? m_source->GetBits() : nullptr;
}

int64_t CMirenBitmapPackedData::GetBitsSize()
{
    std::lock_guard lock(*this);
    return m_source ? m_source->GetBitsSize() : 0;
}

BitmapData* CMirenBitmapPackedData::GetPixelInfo() { return m_source ? m_source->GetPixelInfo() : nullptr; }

ColorPalette* CMirenBitmapPackedData::GetPalette() { return m_source ? m_source->GetPalette() : nullptr; }

void CMirenBitmapPackedData::Unload()
{
    std::lock_guard lock(*this);
    if (m_source) m_source->Unload();
}

uint64_t CMirenBitmapPackedData::GetAllocatedMemory(bool disk)
{
    // Takes the source lock alone, so memory can be totalled while another thread holds the
    // object's lock in a long ProcessData.
    std::lock_guard lock(m_sourceLock);
    return m_source ? m_source->GetAllocatedMemory(disk) : 0;
}

// Callback of FreeData that tells monitors and listener about a newly set source. It reports once
// per SetSource and leaves the flag up when no record came.
void CMirenBitmapPackedData::announce(BitmapData* pixels, ColorPalette*, void* user)
{
    auto* self = static_cast<CMirenBitmapPackedData*>(user);
    if (!pixels) return;
    std::lock_guard lock(*self);
    if (self->m_pending) {
        self->m_pending = false;
        self->TellMonitors();
        self->TellListener();
    }
}

// Frees nothing itself: it runs the source's ProcessData once, which makes an image source decode
// its pixels. The cached class builds on this, as it needs them in memory to write them out.
void CMirenBitmapPackedData::FreeData()
{
    std::lock_guard lock(*this);
    if (!m_source) return;
    CEvent done;
    m_source->ProcessData(announce, this, &done);
    done.Lock();
}

void CMirenBitmapPackedData::OnSourceChanged(CMirenBitmapData* data)
{
    std::lock_guard lock(*this);
    // News from a source replaced in the meantime is dropped.
    if (data == m_source) TellListener();
}

void CMirenBitmapPackedData::OnPassOn1(void* value)
{
    std::lock_guard lock(*this);
    if (Listener()) Listener()->OnPassOn1(value);
}

void CMirenBitmapPackedData::OnPassOn2(void* value)
{
    std::lock_guard lock(*this);
    if (Listener()) Listener()->OnPassOn2(value);
}

// ---- empty -------------------------------------------------------------------------------------------

void CMirenEmptyBitmapData::ProcessData(PixelCallback callback, void* user, CEvent* done)
{
    // Unlike a wrapper without a source, this does call the callback, with nulls in place of
    // record and palette.
    callback(nullptr, nullptr, user);
    if (done) done->SetEvent();
}

// ---- cached, with the swap file ----------------------------------------------------------------------

namespace {

// File views must begin at a multiple of this value; 64 KB stands in should the system report
// zero.
DWORD allocationGranularity()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwAllocationGranularity ? info.dwAllocationGranularity : 0x10000;
}

// The largest whole number of granules within the wanted size, and at least one. With 65536-byte
// granules, 100000 gives 65536 and so does 1000. Stepping by the result keeps every view offset
// valid.
uint64_t viewLimit(uint32_t viewSize)
{
    const uint64_t g = allocationGranularity();
    const uint64_t v = viewSize / g * g;
    return v ? v : g;
}

}  // namespace

CMirenBitmapCashedData::CMirenBitmapCashedData(bool swapEnabled, int32_t largest, int32_t smallest, uint32_t kind)
    : m_file(INVALID_HANDLE_VALUE), m_largest(largest), m_smallest(smallest), m_swapEnabled(swapEnabled), m_kind(kind)
{
}

CMirenBitmapCashedData::~CMirenBitmapCashedData() { CloseSwap(); }

// Closing the file also deletes it, as it was opened with FILE_FLAG_DELETE_ON_CLOSE. The file name
// is kept, which tells WriteToSwap not to try again.
void CMirenBitmapCashedData::CloseSwap()
{
    if (m_mapping) CloseHandle(m_mapping);
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    m_mapping = nullptr;
    m_file = INVALID_HANDLE_VALUE;
}

// Copies the pixels to a hidden temporary file, made at the first call. False means the caller
// must keep them in memory. A failed mapping or view closes the file for good.
bool CMirenBitmapCashedData::WriteToSwap(const void* buffer, uint64_t size)
{
    // The mapping's size is 32-bit: a larger buffer stays in memory.
    if (size == 0 || size > 0xFFFFFFFFull) return false;
    if (m_file == INVALID_HANDLE_VALUE) {
        if (!m_fileName.empty()) return false;  // an earlier failure closed the record for good
        char16_t folder[4096] = {};
        char16_t name[4096] = {};
        if (!GetTempPathW(4096, folder) || !GetTempFileNameW(folder, u"MirenRaster", 0, name)) return false;
        m_file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY |
                                 FILE_ATTRIBUTE_HIDDEN,
                             nullptr);
        std::u16string full(name);
        std::u16string folderText(folder);
        // The name is stored before the handle is checked, so that a file that could not be opened
        // is not tried again either.
        m_fileName = full.rfind(folderText, 0) == 0 ? full.substr(folderText.size()) : full;
        if (m_file == INVALID_HANDLE_VALUE) return false;
        m_filePath = full;
    }
    // A mapping larger than the file extends the file, so no separate sizing is needed. An
    // existing mapping that is large enough is used again.
    if (!m_mapping || m_mappedSize < size) {
        if (m_mapping) CloseHandle(m_mapping);
        m_mapping = CreateFileMappingW(m_file, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), nullptr);
        if (!m_mapping) {
            CloseSwap();
            return false;
        }
        m_mappedSize = static_cast<uint32_t>(size);
    }
    const uint64_t v = viewLimit(m_viewSize);
    for (uint64_t offset = 0; offset < size; offset += v) {
        const uint64_t n = std::min(v, size - offset);
        void* view = MapViewOfFile(m_mapping, FILE_MAP_WRITE, static_cast<DWORD>(offset >> 32),
                                   static_cast<DWORD>(offset), static_cast<SIZE_T>(n));
        if (!view) {
            CloseSwap();
            return false;
        }
        std::memcpy(view, static_cast<const uint8_t*>(buffer) + offset, static_cast<size_t>(n));
        if (!UnmapViewOfFile(view)) {
            CloseSwap();
            return false;
        }
    }
    return true;
}

// Reads in views of at most 64 MB: 150,000,000 bytes take two of 67,108,864 and one of 15,782,272.
// After a false return the buffer may be partly filled.
bool CMirenBitmapCashedData::ReadFromSwap(void* buffer, uint64_t size)
{
    std::lock_guard load(LoadLock());
    if (!m_mapping || size > m_mappedSize) return false;
    const uint64_t v = viewLimit(0x4000000);
    for (uint64_t offset = 0; offset < size; offset += v) {
        const uint64_t n = std::min(v, size - offset);
        void* view = MapViewOfFile(m_mapping, FILE_MAP_READ, static_cast<DWORD>(offset >> 32),
                                   static_cast<DWORD>(offset), static_cast<SIZE_T>(n));
        if (!view) return false;
        std::memcpy(static_cast<uint8_t*>(buffer) + offset, view, static_cast<size_t>(n));
        if (!UnmapViewOfFile(view)) return false;
    }
    return true;
}

// Brings swapped pixels back before the callback sees them. If that fails the callback gets nulls,
// the object stays swapped out and the next call tries again.
void CMirenBitmapCashedData::ProcessData(PixelCallback callback, void* user, CEvent* done)
{
    std::lock_guard lock(*this);
    if (!m_inMemory && m_swapped) {
        void** bits = GetBits();
        bool restored = false;
        if (bits) {
            const int64_t size = GetBitsSize();
            void* buffer = size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
            if (buffer) {
                // The new buffer goes into the record before it is read. After a failed read the
                // record still owns it, and the next attempt frees it here.
                std::free(*bits);
                *bits = buffer;
                restored = ReadFromSwap(buffer, static_cast<uint64_t>(size));
            }
        }
        if (!restored) {
            callback(nullptr, nullptr, user);
            if (done) done->SetEvent();
            return;
        }
        m_inMemory = true;
        TraceSwappedIn(this);
        TellMonitors();
        TellListener();
    }
    CMirenBitmapPackedData::ProcessData(callback, user, done);
}

// Despite the name, pixels that may not be swapped, or could not be written, stay in memory. The
// base call comes first because it gets the pixels decoded, without which there would be nothing
// to write.
void CMirenBitmapCashedData::FreeData()
{
    CMirenBitmapPackedData::FreeData();
    if (!m_swapped) {
        void** bits = GetBits();
        if (bits && *bits) {
            const int64_t n = GetBitsSize();
            // Both limits are included: with a smallest of 4096, a picture of 4096 bytes is
            // swapped and one of 4095 is not. The image and buffer go after the write has
            // succeeded, as until then they are the sole copy.
            if (m_swapEnabled && m_smallest <= n && n <= m_largest && WriteToSwap(*bits, static_cast<uint64_t>(n))) {
                Unload();
                std::free(*bits);
                *bits = nullptr;
                m_swapped = true;
                m_inMemory = false;
                TraceSwappedOut(this);
                TellMonitors();
            }
        }
    } else {
        // The file has held the pixels since the first swap, so the memory is dropped without
        // writing. Changes made to the pixels after that swap do not reach the file.
        void** bits = GetBits();
        if (bits) {
            std::free(*bits);
            *bits = nullptr;
            m_inMemory = false;
            TellMonitors();
        }
    }
    TellListener();
}

uint64_t CMirenBitmapCashedData::GetAllocatedMemory(bool disk)
{
    uint64_t total = CMirenBitmapPackedData::GetAllocatedMemory(disk);
    // The file stays after the pixels are read back, so they then count both in memory and on
    // disk.
    if (disk && m_swapped) total += m_mappedSize;
    return total;
}

CMirenBitmapData* CMirenBitmapCashedData::ExtractRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h, bool swapEnabled,
                                                      int32_t largest, int32_t smallest)
{
    return ExtractRectFromSwap(x, y, w, h, swapEnabled, largest, smallest);
}

// Cuts a rectangle straight out of the swap file without bringing the whole image back. The result
// and the changed rectangle are as in the base class: one reference for the caller, already marked
// for deletion.
CMirenBitmapData* CMirenBitmapCashedData::ExtractRectFromSwap(int32_t& x, int32_t& y, int32_t& w, int32_t& h,
                                                              bool swapEnabled, int32_t largest, int32_t smallest)
{
    std::lock_guard lock(*this);
    // The class is named because a plain ExtractRect call would come back to this method.
    if (m_inMemory) return CMirenBitmapData::ExtractRect(x, y, w, h, swapEnabled, largest, smallest);
    BitmapData* src = GetPixelInfo();
    if (!src || !m_mapping) return nullptr;
    ColorPalette* palette = GetPalette();
    uint32_t firstByte = 0, rowBytes = 0;
    if (!clampAndAlign(*src, x, y, w, h, firstByte, rowBytes)) return nullptr;
    const uint64_t stride = static_cast<uint32_t>(src->Stride);
    const uint64_t total = stride * src->Height;
    const uint64_t viewSize = m_viewSize;
    // At least one whole row has to fit in a view, which also keeps rowsPerView from being zero.
    if (rowBytes > viewSize || stride > viewSize || std::min(total, viewSize) == 0 || stride == 0) return nullptr;
    // A group past the right edge of the row is not in the file: the rows are read up to the row's end.
    if (firstByte >= stride) return nullptr;
    const uint32_t readBytes = static_cast<uint32_t>(std::min<uint64_t>(rowBytes, stride - firstByte));
    // Rows of 4000 bytes in views of 1,000,000 give 250 rows per view, if the image has that many.
    const uint64_t rowsPerView = std::min(total, viewSize) / stride;
    BitmapData* out = NewPixelRecord(static_cast<uint32_t>(w), static_cast<uint32_t>(h), rowBytes, src->PixelFormat);
    if (!out) return nullptr;
    // Filled beforehand, so the bytes of a group beyond the row's end keep 0x7F, as in a cut-out
    // from memory.
    std::memset(out->Scan0, 0x7F, static_cast<size_t>(static_cast<uint64_t>(h) * rowBytes));
    const uint64_t g = allocationGranularity();
    // Maps one stretch of the file and hands it to use. The start goes down to a granule border:
    // with 65536-byte granules, offset 200000 is mapped from 196608 and the first 3392 bytes are
    // skipped. A stretch past the mapped size is refused.
    auto copyView = [&](uint64_t fileOffset, uint64_t length, auto&& use) {
        const uint64_t start = fileOffset / g * g;
        const uint64_t skip = fileOffset - start;
        if (start + skip + length > m_mappedSize) return false;
        void* view = MapViewOfFile(m_mapping, FILE_MAP_READ, static_cast<DWORD>(start >> 32), static_cast<DWORD>(start),
                                   static_cast<SIZE_T>(skip + length));
        if (!view) return false;
        use(static_cast<const uint8_t*>(view) + skip);
        return UnmapViewOfFile(view) != FALSE;
    };
    bool ok = true;
    auto* dst = static_cast<uint8_t*>(out->Scan0);
    // True when a pixel takes more than 1.5 bytes. For 8 by 100 pixels the left side is 1200: 16
    // bits give 1600 bytes, so each row gets its own view, while 8 bits give 800 and whole rows
    // are mapped in blocks.
    if (std::trunc(static_cast<double>(w) * h * 1.5) < static_cast<double>(h) * rowBytes) {
        for (int32_t i = 0; ok && i < h; ++i) {
            ok = copyView((static_cast<uint64_t>(y) + i) * stride + firstByte, readBytes, [&](const uint8_t* p) {
                std::memcpy(dst + static_cast<uint64_t>(i) * rowBytes, p, readBytes);
            });
        }
    } else {
        // With 250 rows per view, 600 rows take three views of 250, 250 and 100. Whole source rows
        // are mapped, and the wanted bytes are picked from each.
        for (uint64_t k = 0; ok && k * rowsPerView < static_cast<uint64_t>(h); ++k) {
            const uint64_t first = k * rowsPerView;
            const uint64_t rows = std::min<uint64_t>(rowsPerView, static_cast<uint64_t>(h) - first);
            ok = copyView((static_cast<uint64_t>(y) + first) * stride, rows * stride, [&](const uint8_t* p) {
                for (uint64_t r = 0; r < rows; ++r)
                    std::memcpy(dst + (first + r) * rowBytes, p + r * stride + firstByte, readBytes);
            });
        }
    }
    if (!ok) {
        FreePixelRecord(out);
        return nullptr;
    }
    CMirenBitmapCashedData* made =
        CreateFromBitmapData(out, palette, static_cast<uint64_t>(h) * rowBytes, swapEnabled, largest, smallest);
    // The reference must come before the mark here too, or the cut-out would be queued before the
    // caller had it.
    made->AddRef();
    made->MarkForDelete();
    return made;
}

// ---- creation ----------------------------------------------------------------------------------------

CMirenBitmapCashedData* CreateFromFile(const char16_t* path, bool swapEnabled, int32_t largest, int32_t smallest)
{
    GpBitmap* image = nullptr;
    if (!path || GdipCreateBitmapFromFile(path, &image) != Ok || !image) {
        delete image;
        return nullptr;
    }
    auto* source = new CMirenBitmapDataFromBitmap;
    source->TakeImage(image);
    RegisterBitmapData(source);
    // The count goes to 1 here, to 2 in SetSource and back to 1 at the Release below. The wrapper
    // then holds the last reference, and as the source is already marked, destroying the wrapper
    // queues it for deletion.
    source->AddRef();
    auto* cached = new CMirenBitmapCashedData(swapEnabled, largest, smallest, 13);
    cached->SetSource(source);
    RegisterBitmapData(cached);
    source->MarkForDelete();
    source->Release();
    // Returned without a reference and unmarked: the caller takes its own with AddRef and calls
    // MarkForDelete when the object may go.
    return cached;
}

// Takes over the record, while the palette is copied and may be null. The memory value is just the
// figure reported for the pixels. As with CreateFromFile, the result has no reference yet.
CMirenBitmapCashedData* CreateFromBitmapData(BitmapData* pixels, const ColorPalette* palette, uint64_t memory,
                                             bool swapEnabled, int32_t largest, int32_t smallest)
{
    auto* source = new CMirenBitmapDataFromBitmapData;
    source->SetData(pixels, palette, memory);
    RegisterBitmapData(source);
    source->AddRef();
    auto* cached = new CMirenBitmapCashedData(swapEnabled, largest, smallest, 14);
    cached->SetSource(source);
    RegisterBitmapData(cached);
    source->MarkForDelete();
    source->Release();
    return cached;
}
