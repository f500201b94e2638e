// The image cache: one entry per open image file in a process-wide registry, counted by its users; an
// entry of a decoded image keeps a pyramid of proxies (the full image and halved copies) whose pixels a
// background release thread lets go when they are not used.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "BitmapData.h"
#include "ui/afxmt.h"

struct DebugInfoItem {
    int32_t count;
    std::u16string text;
};

struct SizeF {
    float width = 0, height = 0;
};
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
};

class CMirenBitmapCashBase : public CCriticalSection {
public:
    CMirenBitmapCashBase() = default;
    CMirenBitmapCashBase(const CMirenBitmapCashBase&) = delete;
    CMirenBitmapCashBase& operator=(const CMirenBitmapCashBase&) = delete;
    ~CMirenBitmapCashBase() override = default;

    virtual void GetFullBitmap(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, SizeF* resultSize,
                               bool* monochrome) = 0;
    virtual SizeF GetImageSize() = 0;
    virtual void ReleaseResources(bool force) = 0;
    virtual void CancelReleaseResources() = 0;
    virtual bool IsGetPosAvailable() = 0;
    virtual void GetPos(double* a, double* b, double* c, double* d, double* e, double* f) = 0;
    virtual void CollectDebugInfo(std::vector<DebugInfoItem>&) {}
    virtual void DumpDebugInfo();
    virtual int32_t GetKind() { return -1; }
    virtual uint64_t GetAllocatedMemory(bool disk) = 0;
    virtual void ExtractImageRect(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, RectF source,
                                  SizeF* resultSize, RectF* resultRect, bool* monochrome) = 0;
    virtual bool InitBitmap(const std::u16string& path) = 0;

    bool Open(const std::u16string& path);
    // One reference less; at none the entry is deleted now (true) with deleteNow, else marked.
    bool Release(bool deleteNow);

    // The data object drawing works from: the whole image or a cut-out covering the source rectangle.
    void GetImageForView(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, RectF source,
                         RectF* resultRect, SizeF* resultSize, SizeF* fullSize, bool* monochrome);
    // The whole image at full size (level 0, or the plug-in's full image).
    void GetFullSizeImage(CMirenBitmapData** data, SizeF* resultSize, bool* monochrome);

    int32_t ref = 0;
    std::u16string path;
    bool markForDelete = false;
    bool sizeUpdate = false;
    bool opened = false;
};

class CMirenBitmapCash;

class ProxyImage : public CCriticalSection {
public:
    ProxyImage(CMirenBitmapCash* owner, uint8_t releaseMode);
    ~ProxyImage() override;
    uint64_t GetAllocatedMemory(bool disk);
    void OnDataChanged(CMirenBitmapData* data);
    bool Load(const std::u16string& path, int32_t* width, int32_t* height, Gdiplus::PixelFormat* format);
    // The level's data with one reference added (the caller releases it); none without data.
    CMirenBitmapData* GetData();
    void Touch();
    void CheckRelease(bool force);
    void Dump();

    CMirenBitmapCash* owner;
    CMirenBitmapData* data = nullptr;
    uint32_t lastTimeUsed = 0;
    bool markForResourceRelease = false;
    uint8_t releaseResourceMode;
    Gdiplus::PixelFormat pixelFormat = 0;
    uint8_t loaded = 1;
    int32_t width = 0, height = 0;
};

class CMirenBitmapCash : public CMirenBitmapCashBase {
public:
    CMirenBitmapCash() = default;
    ~CMirenBitmapCash() override;

    void GetFullBitmap(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, SizeF* resultSize,
                       bool* monochrome) override;
    SizeF GetImageSize() override { return {static_cast<float>(width), static_cast<float>(height)}; }
    void ReleaseResources(bool force) override;
    void CancelReleaseResources() override;
    bool IsGetPosAvailable() override { return false; }
    void GetPos(double* a, double* b, double* c, double* d, double* e, double* f) override;
    void DumpDebugInfo() override;
    int32_t GetKind() override { return 12; }
    uint64_t GetAllocatedMemory(bool disk) override;
    void ExtractImageRect(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, RectF source,
                          SizeF* resultSize, RectF* resultRect, bool* monochrome) override;
    bool InitBitmap(const std::u16string& path) override;
    virtual void NotifyDataChanged();
    virtual void GetBestProxy(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, SizeF* resultSize,
                              bool* monochrome);

    void ReadSwapSettings();
    bool LoadFullImage();
    void BuildProxies();
    void ReleasePass();

    std::vector<ProxyImage*> proxies;  // empty until InitBitmap; slot 0 is the full image
    int32_t count = 10;
    int32_t width = 0, height = 0;
    Gdiplus::PixelFormat pixelFormat = 0;
    bool releaseForce = false;
    uint32_t swapFlags = 0;
    int32_t maxSwapSize = 0, minSwapSize = 0;
};

// Makes the reduced copy of a level: a 2 x 2 box filter, one pixel of four for indexed and packed 16-bit
// formats (their palette is kept). False when no copy was made.
bool BuildLevel(ProxyImage* proxy, ProxyImage* source, int32_t width, int32_t height, bool monochrome);

// ---- the registry and the process-wide locks ---------------------------------------------------------

using ImageList = std::list<CMirenBitmapCashBase*>;
CCriticalSection& RegistryLock();
CCriticalSection& PluginLock();
CCriticalSection& LoadLock();
// The registry list, or none while no image is open (read under the registry lock).
ImageList* ImageRegistry();
ImageList& CreateImageRegistry();

struct ImageRegistryLock {
    ImageRegistryLock() { RegistryLock().lock(); }
    ~ImageRegistryLock() { RegistryLock().unlock(); }
};

CMirenBitmapCashBase* FindOrOpenImage(const char16_t* name);
void UnrefImage(CMirenBitmapCashBase* entry);
// Gives back a reference of the entry at that position; at the last one the entry goes at once.
void RemoveImage(ImageList::iterator position);
void PurgeImages();
// Deletes every entry whatever its count and frees the registry.
void DeleteAllImages();
// A forced release of every registered entry; the caller holds the registry lock.
void ForceReleaseAll();

// Waits until the cache's threads have nothing queued and nothing in progress (tests).
void WaitForCacheThreads();
