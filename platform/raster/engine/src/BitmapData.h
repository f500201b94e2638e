// Pixel data objects: reference counted, pinnable, their own lock; decoded pixels, handed-over pixel
// records, and cached objects that swap their pixels to a hidden temporary file and read them back. A
// marked object that nobody references or pins is deleted by the data release thread.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "ui/afxmt.h"
#include "ui/gdiplus.h"

class CMirenBitmapData;

// callback(pixel record or none, palette or none, user value)
using PixelCallback = void (*)(Gdiplus::BitmapData* pixels, Gdiplus::ColorPalette* palette, void* user);

class IMirenBitmapDataMonitor {
public:
    virtual void OnSourceChanged(CMirenBitmapData* data) = 0;
    virtual void OnPassOn1(void* value) = 0;
    virtual void OnPassOn2(void* value) = 0;

protected:
    ~IMirenBitmapDataMonitor() = default;
};

class IMirenBitmapDataRegisteryMonitor {
public:
    virtual ~IMirenBitmapDataRegisteryMonitor();
    virtual void OnRegistryChanged() = 0;
};

// Bits per pixel of a pixel format for strides (32 for any format not listed).
uint32_t PixelBits(Gdiplus::PixelFormat format);
// 4 x ceil(width x bits / 32), in 64 bits so that no width wraps.
uint64_t StrideOf(uint32_t width, Gdiplus::PixelFormat format);

class CMirenBitmapData : public CCriticalSection {
public:
    CMirenBitmapData() = default;
    CMirenBitmapData(const CMirenBitmapData&) = delete;
    CMirenBitmapData& operator=(const CMirenBitmapData&) = delete;
    ~CMirenBitmapData() override;

    virtual void ProcessData(PixelCallback callback, void* user, CEvent* done) = 0;
    // A sub-rectangle as a new object with one reference (the caller's), marked for delete; none when
    // there are no pixels or nothing is left of the rectangle. The four values receive the rectangle taken.
    virtual CMirenBitmapData* ExtractRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h, bool swapEnabled,
                                          int32_t largest, int32_t smallest);
    // The Scan0 field of the pixel record, so that a caller can take the buffer or put one in.
    virtual void** GetBits() = 0;
    virtual int64_t GetBitsSize() = 0;
    virtual Gdiplus::BitmapData* GetPixelInfo() { return nullptr; }
    virtual Gdiplus::ColorPalette* GetPalette() { return nullptr; }
    virtual void Unload() {}
    virtual uint64_t GetAllocatedMemory(bool disk) = 0;
    // Gives up the pixels of an object nobody uses; the caller holds the object's lock.
    virtual void FreeData() {}
    virtual int32_t GetKind() { return -1; }

    void AddRef();
    void Release();
    void MarkForDelete();
    void SetLocked(bool flag);

    int32_t RefCount() const { return m_refCount; }
    bool IsMarkedForDelete() const { return m_markedForDelete; }
    bool IsLocked() const { return m_locked; }
    IMirenBitmapDataMonitor* Listener() const { return m_listener; }
    void SetListener(IMirenBitmapDataMonitor* listener) { m_listener = listener; }

protected:
    void TellListener();
    void TellMonitors();

private:
    // Appends the object to the release queue; the object's lock (held by the caller) is given back.
    void QueueForReleaseAndUnlock();

    int32_t m_refCount = 0;
    bool m_markedForDelete = false;
    CCriticalSection m_pinLock;
    bool m_locked = false;
    IMirenBitmapDataMonitor* m_listener = nullptr;
};

// A decoded bitmap; its pixels are copied out once into the object's own buffer.
class CMirenBitmapDataFromBitmap : public CMirenBitmapData {
public:
    ~CMirenBitmapDataFromBitmap() override;
    void ProcessData(PixelCallback callback, void* user, CEvent* done) override;
    void** GetBits() override;
    int64_t GetBitsSize() override;
    Gdiplus::BitmapData* GetPixelInfo() override { return m_pixels; }
    Gdiplus::ColorPalette* GetPalette() override { return m_palette; }
    void Unload() override;
    uint64_t GetAllocatedMemory(bool disk) override;
    void FreeData() override;
    int32_t GetKind() override { return 3; }

    void Attach(Gdiplus::Bitmap* image, Gdiplus::BitmapData* pixels, bool owns, uint64_t memory);
    // Takes a decoded file's bitmap (CreateFromFile).
    void TakeImage(Gdiplus::Bitmap* image);
    bool HasImage() const { return m_image != nullptr; }
    bool HasExternalPixelInfo() const { return m_externalPixelInfo; }

private:
    Gdiplus::Bitmap* m_image = nullptr;
    bool m_ownsImage = false;
    Gdiplus::BitmapData* m_pixels = nullptr;
    bool m_externalPixelInfo = false;
    Gdiplus::ColorPalette* m_palette = nullptr;
    uint64_t m_memory = 0;
};

// A pixel record and buffer handed over by its creator (the record's Scan0 comes from malloc).
class CMirenBitmapDataFromBitmapData : public CMirenBitmapData {
public:
    ~CMirenBitmapDataFromBitmapData() override;
    void ProcessData(PixelCallback callback, void* user, CEvent* done) override;
    void** GetBits() override;
    int64_t GetBitsSize() override;
    Gdiplus::BitmapData* GetPixelInfo() override { return m_pixels; }
    Gdiplus::ColorPalette* GetPalette() override { return m_palette; }
    uint64_t GetAllocatedMemory(bool disk) override;
    int32_t GetKind() override { return 5; }

    void SetData(Gdiplus::BitmapData* pixels, const Gdiplus::ColorPalette* palette, uint64_t memory);

private:
    Gdiplus::BitmapData* m_pixels = nullptr;
    Gdiplus::ColorPalette* m_palette = nullptr;
    uint64_t m_memory = 0;
};

// Passes every request to its source, whose listener it is.
class CMirenBitmapPackedData : public CMirenBitmapData, public IMirenBitmapDataMonitor {
public:
    ~CMirenBitmapPackedData() override;
    void ProcessData(PixelCallback callback, void* user, CEvent* done) override;
    void** GetBits() override;
    int64_t GetBitsSize() override;
    Gdiplus::BitmapData* GetPixelInfo() override;
    Gdiplus::ColorPalette* GetPalette() override;
    void Unload() override;
    uint64_t GetAllocatedMemory(bool disk) override;
    void FreeData() override;
    int32_t GetKind() override { return 8; }

    // Takes one reference of its own to the source; the caller keeps (and later releases) its own.
    void SetSource(CMirenBitmapData* source);
    CMirenBitmapData* Source() const { return m_source; }

    void OnSourceChanged(CMirenBitmapData* data) override;
    void OnPassOn1(void* value) override;
    void OnPassOn2(void* value) override;

private:
    static void announce(Gdiplus::BitmapData* pixels, Gdiplus::ColorPalette*, void* user);
    bool m_pending = true;
    CCriticalSection m_sourceLock;
    CMirenBitmapData* m_source = nullptr;
};

// A packed object that can write its source's pixels to a hidden temporary file and read them back.
class CMirenBitmapCashedData : public CMirenBitmapPackedData {
public:
    CMirenBitmapCashedData(bool swapEnabled, int32_t largest, int32_t smallest, uint32_t kind);
    ~CMirenBitmapCashedData() override;
    void ProcessData(PixelCallback callback, void* user, CEvent* done) override;
    CMirenBitmapData* ExtractRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h, bool swapEnabled, int32_t largest,
                                  int32_t smallest) override;
    uint64_t GetAllocatedMemory(bool disk) override;
    void FreeData() override;
    int32_t GetKind() override { return static_cast<int32_t>(m_kind); }
    // Reads the rectangle from the swap file while the pixels are out of memory.
    virtual CMirenBitmapData* ExtractRectFromSwap(int32_t& x, int32_t& y, int32_t& w, int32_t& h, bool swapEnabled,
                                                  int32_t largest, int32_t smallest);

    bool IsSwapped() const { return m_swapped; }
    bool IsInMemory() const { return m_inMemory; }
    const std::u16string& SwapFileName() const { return m_fileName; }
    uint32_t MappedSize() const { return m_mappedSize; }
    // The whole path of the swap file (for tests and the monitor window); empty without one.
    const std::u16string& SwapFilePath() const { return m_filePath; }

private:
    bool WriteToSwap(const void* buffer, uint64_t size);
    bool ReadFromSwap(void* buffer, uint64_t size);
    void CloseSwap();

    bool m_swapped = false;
    bool m_inMemory = true;
    HANDLE m_file;
    HANDLE m_mapping = nullptr;
    uint32_t m_mappedSize = 0;
    std::u16string m_fileName;
    std::u16string m_filePath;
    uint32_t m_viewSize = 0x4000000;
    int32_t m_largest;
    int32_t m_smallest;
    bool m_swapEnabled;
    uint32_t m_kind;
};

// No pixels: its callback gets nothing.
class CMirenEmptyBitmapData : public CMirenBitmapData {
public:
    void ProcessData(PixelCallback callback, void* user, CEvent* done) override;
    void** GetBits() override { return nullptr; }
    int64_t GetBitsSize() override { return 0; }
    uint64_t GetAllocatedMemory(bool) override { return 0; }
    int32_t GetKind() override { return 9; }
};

// Creation: the new cached object has no reference and is not marked.
CMirenBitmapCashedData* CreateFromFile(const char16_t* path, bool swapEnabled, int32_t largest, int32_t smallest);
// The record and its buffer pass to the new object.
CMirenBitmapCashedData* CreateFromBitmapData(Gdiplus::BitmapData* pixels, const Gdiplus::ColorPalette* palette,
                                             uint64_t memory, bool swapEnabled, int32_t largest, int32_t smallest);

// The registry of live data objects and the thread that deletes released ones.
void RegisterBitmapData(CMirenBitmapData* data);
void SetRegistryMonitor(IMirenBitmapDataRegisteryMonitor* monitor);
// Takes the monitor away when it is the one set, once no call to it is in progress.
void ClearRegistryMonitor(IMirenBitmapDataRegisteryMonitor* monitor);
// Enumeration under the registry lock.
std::list<CMirenBitmapData*>& LockRegistry();
void UnlockRegistry();
// Started at load (and on first use); stopping waits up to 10 s for the thread and then leaves it. True
// when the thread ended in time.
void StartBitmapDataRelease();
bool StopBitmapDataRelease();
// Waits until the release thread has worked through what is queued now (tests and the stress runs).
void FlushBitmapDataRelease();

// A new pixel record with a buffer of height x stride bytes (malloc); none when that cannot be had.
Gdiplus::BitmapData* NewPixelRecord(uint32_t width, uint32_t height, uint32_t stride, Gdiplus::PixelFormat format);
void FreePixelRecord(Gdiplus::BitmapData* pixels);
