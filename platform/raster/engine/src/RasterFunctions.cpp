// The exported functions; none lets an exception out.
#include "raster/RasterFunctions.h"

#include <cstring>
#include <ctime>
#include <string>

#include "BitmapData.h"
#include "DebugMonitor.h"
#include "ImageCache.h"
#include "ImageLoading.h"
#include "Monitor.h"
#include "Photo.h"
#include "RasterHost.h"
#include "StressTest.h"
#include "sds.h"
#include "win/file.h"
#include "win/text.h"

using namespace Gdiplus;

namespace {

// Reported for a completed draw and also for a request with nothing to draw on; the two draw
// functions turn every other worker result into kDrawFailed.
constexpr int32_t kDrawOk = 5100;
constexpr int32_t kDrawFailed = -5001;

// The device context at 16 and the clip-area flag at 152 of a draw request.
void* requestDc(const void* request)
{
    void* dc = nullptr;
    std::memcpy(&dc, static_cast<const uint8_t*>(request) + 16, sizeof dc);
    return dc;
}

// The clip-area flag at 152 picks the clip area in both draw functions, which then leave the Gi
// parameters unused.
int32_t drawWorker(void* request, void* giParams)
{
    auto* r = static_cast<RasterDrawRequest*>(request);
    CMirenPhoto photo;
    if (r->clipArea) return photo.DrawClipArea(r);
    return giParams ? photo.DrawGi(r, static_cast<const RasterGiImageParams*>(giParams)) : photo.Draw(r);
}

void colourKind(PixelFormat format, int32_t& bits, int32_t& kind)
{
    struct Row {
        PixelFormat format;
        int32_t bits, kind;
    };
    static constexpr Row rows[] = {
        {PixelFormat1bppIndexed, 1, 1},    {PixelFormat4bppIndexed, 4, 1},    {PixelFormat8bppIndexed, 8, 1},
        {PixelFormat16bppGrayScale, 16, 2}, {PixelFormat16bppRGB555, 16, 3},  {PixelFormat16bppRGB565, 16, 4},
        {PixelFormat16bppARGB1555, 16, 5}, {PixelFormat24bppRGB, 24, 6},      {PixelFormat32bppRGB, 32, 6},
        {PixelFormat48bppRGB, 48, 6},      {PixelFormat32bppARGB, 32, 7},     {PixelFormat64bppARGB, 64, 7},
        {PixelFormat32bppPARGB, 32, 8},    {PixelFormat64bppPARGB, 64, 8},    {PixelFormat32bppCMYK, 32, 9},
    };
    // These stay for a format missing from the table. The kind separates layouts rather than
    // depths: 24, 32 and 48 bit RGB all give 6, straight alpha 7 and premultiplied alpha 8.
    bits = -1;
    kind = 0;
    for (const Row& r : rows)
        if (r.format == format) bits = r.bits, kind = r.kind;
}

// The code is the position in ids, so reordering the array changes the numbers callers receive:
// BMP is 1, JPEG 6, PNG 8. An unknown id leaves code untouched.
bool formatCode(const GUID& id, int32_t& code)
{
    const GUID* ids[] = {&ImageFormatUndefined, &ImageFormatBMP,  &ImageFormatEMF,       &ImageFormatEXIF,
                         &ImageFormatGIF,       &ImageFormatIcon, &ImageFormatJPEG,      &ImageFormatMemoryBMP,
                         &ImageFormatPNG,       &ImageFormatTIFF, &ImageFormatWMF};
    for (int32_t i = 0; i < 11; ++i)
        if (std::memcmp(ids[i], &id, sizeof id) == 0) return code = i, true;
    return false;
}

struct Forward {
    RasterOriginalImageCallback callback;
    void* user;
    bool called = false;
};

void forwardOriginalImage(BitmapData* pixels, ColorPalette* palette, void* user)
{
    auto& f = *static_cast<Forward*>(user);
    f.called = true;
    RasterOriginalImageDesc desc{};
    if (!pixels || !pixels->Scan0) {
        f.callback(&desc, nullptr, nullptr, 0, f.user);
        return;
    }
    // The product is taken in 64 bits because it can pass the 32-bit range: a stride of 80000 over
    // 30000 rows is 2,400,000,000 bytes, above 2,147,483,647.
    const int64_t bytes = static_cast<int64_t>(static_cast<uint32_t>(pixels->Stride)) * pixels->Height;
    desc.width = static_cast<int32_t>(pixels->Width);
    desc.height = static_cast<int32_t>(pixels->Height);
    desc.bitsPerPixel = static_cast<int32_t>(GetPixelFormatSize(pixels->PixelFormat));
    desc.byteCount = static_cast<int32_t>(bytes);  // the 64-bit count follows as its own argument
    desc.pixelFormat = pixels->PixelFormat;
    f.callback(&desc, palette, pixels->Scan0, bytes, f.user);
}

void copyCut(char16_t* to, size_t capacity, const std::u16string& text)
{
    if (!to || capacity == 0) return;
    // The capacity counts the terminator, so five units hold four characters of text. A null
    // target or zero capacity has already returned, which keeps capacity - 1 from wrapping.
    const size_t n = std::min(capacity - 1, text.size());
    std::memcpy(to, text.data(), n * sizeof(char16_t));
    to[n] = u'\0';
}

}  // namespace

extern "C" {

int32_t RasterNew(int32_t, void* request)
{
    int32_t rc = kDrawFailed;
    try {
        CMirenPhoto photo;
        rc = photo.Attach(static_cast<RasterNewRequest*>(request));
    } catch (...) {
    }
    // The purge has its own try block, so it runs even when Attach has thrown, and a failure in it
    // does not change the result. The photo object is already destroyed by then.
    try {
        PurgeImages();
    } catch (...) {
    }
    return rc == kDrawFailed ? 0 : 1;
}

RasterImageHandle RasterAlloc(const char16_t* fileName, int32_t)
{
    try {
        const std::u16string name = fileName ? fileName : u"";
        // The entry goes out without the UnrefImage that the positioning functions make, so the
        // reference stays with the caller's handle.
        return FindOrOpenImage(name.c_str());
    } catch (...) {
        return nullptr;
    }
}

int32_t RasterFree(RasterImageHandle image)
{
    try {
        ImageRegistryLock registry;
        ImageList* list = ImageRegistry();
        if (!image || !list) return 0;
        for (auto it = list->begin(); it != list->end(); ++it) {
            // The handle is only compared by address, so one that is not in the registry is
            // ignored without being dereferenced. The loop ends at once after the removal, as the
            // iterator may no longer be valid.
            if (*it == image) {
                RemoveImage(it);
                break;
            }
        }
    } catch (...) {
    }
    return 0;
}

int32_t RasterFreeAllImages()
{
    try {
        CloseDebugMonitor();
        DeleteAllImages();
    } catch (...) {
    }
    return 0;
}

int32_t RasterDraw(void* request)
{
    if (!request || !requestDc(request)) return kDrawOk;
    try {
        return drawWorker(request, nullptr) == kDrawOk ? kDrawOk : kDrawFailed;
    } catch (...) {
        return kDrawFailed;
    }
}

int32_t RasterDrawGi(void* request, void* giParams)
{
    // Missing parameters must stop here: drawWorker reads a null giParams as a request for the
    // plain entity draw.
    if (!request || !requestDc(request) || !giParams) return kDrawOk;
    try {
        return drawWorker(request, giParams) == kDrawOk ? kDrawOk : kDrawFailed;
    } catch (...) {
        return kDrawFailed;
    }
}

int32_t RasterDrawtoFrame(void* request)
{
    try {
        CMirenPhoto photo;
        // Unlike the two draw functions this one answers 1 or 0, and any result other than
        // kDrawFailed counts as success.
        return photo.DrawToFrame(static_cast<RasterFrameRequest*>(request)) == kDrawFailed ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

int32_t RasterEntgetModified(void* request)
{
    try {
        CMirenPhoto photo;
        return photo.UpdateFromFile(static_cast<RasterFrameRequest*>(request)) == kDrawFailed ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

int32_t RasterGetImageInfo(const char16_t* fileName, RasterImageInfo* info)
{
    try {
        if (!fileName || !info) return 0;
        std::u16string resolved;
        bool found = false;
        FindImageFile(fileName, &resolved, &found, nullptr);
        // A file that is not found leaves info untouched. From here on the result is 1 even if the
        // image cannot be decoded, which shows as -1 bits per pixel and a zero size.
        if (!found) return 0;
        copyCut(info->fullPath, 512, resolved);  // a longer path is cut, its terminator kept
        bool owned = false;
        Bitmap* image = LoadGdiplusBitmap(fileName, &owned);
        info->bitsPerPixel = 0;
        info->colorKind = 0;
        info->width = info->height = 0;
        info->horizontalDpi = info->verticalDpi = 0;
        if (image && image->GetLastStatus() == Ok) {
            colourKind(image->GetPixelFormat(), info->bitsPerPixel, info->colorKind);
            GUID raw{};
            int32_t code = 0;
            // The format field is written only for a recognised format; otherwise it keeps what
            // the caller put there.
            if (image->GetRawFormat(&raw) == Ok && formatCode(raw, code)) info->fileFormat = code;
            info->horizontalDpi = image->GetHorizontalResolution();
            info->verticalDpi = image->GetVerticalResolution();
            info->width = image->GetWidth();
            info->height = image->GetHeight();
        } else {
            info->bitsPerPixel = -1;
            info->colorKind = 0;
        }
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(resolved.c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            // File times count 100-nanosecond ticks from 1601. Dividing by 10,000,000 gives
            // seconds, and 11,644,473,600 of them lie between 1601 and 1970, so
            // 116,444,736,000,000,000 ticks become 0, written as 01/01/1970 in UTC.
            const uint64_t ticks =
                (static_cast<uint64_t>(data.ftCreationTime.dwHighDateTime) << 32) | data.ftCreationTime.dwLowDateTime;
            const time_t seconds = static_cast<time_t>(ticks / 10000000ull) - 11644473600ll;
            struct tm utc;
            // A time the C library cannot break down leaves the date as the caller set it.
            if (gmtime_r(&seconds, &utc)) {
                char text[100];
                if (std::strftime(text, sizeof text, "%d/%m/%Y  %H:%M:%S", &utc) > 0)
                    copyCut(info->creationTime, 100, win::utf8ToUtf16(text));
            }
            info->fileSize = data.nFileSizeLow;
        }
        // The loader reports through owned whether the bitmap is this function's to delete, which
        // must wait until its properties have been read.
        if (owned) delete image;
        return 1;
    } catch (...) {
        return 0;
    }
}

uint8_t RasterGetOriginalImage(RasterImageHandle image, RasterOriginalImageCallback callback, void* user)
{
    if (!callback) return 0;
    try {
        RasterOriginalImageDesc zero{};
        CMirenBitmapData* data = nullptr;
        if (image) {
            auto* entry = static_cast<CMirenBitmapCashBase*>(image);
            // The entry is locked only while the data object is fetched; the pixels are processed
            // after the lock is released.
            std::lock_guard lock(*entry);
            entry->GetFullSizeImage(&data, nullptr, nullptr);
        }
        if (!data) {
            // The callback still runs once, with a zeroed descriptor and no pixels, so a caller
            // waiting for it gets an answer.
            callback(&zero, nullptr, nullptr, 0, user);
            return 0;
        }
        Forward forward{callback, user};
        CEvent done;
        data->ProcessData(forwardOriginalImage, &forward, &done);
        // ProcessData was given the addresses of forward and done, both locals, so the function
        // must not return before the event is signalled. The data object is released only after
        // that as well.
        done.Lock();
        data->Release();
        return 1;
    } catch (...) {
        return 0;
    }
}

void RasterGetPositioning(const char16_t* fileName, double* a, double* b, double* c, double* d, double* e, double* f)
{
    try {
        CMirenBitmapCashBase* entry = FindOrOpenImage(fileName);
        if (!entry) return;
        double v[6];
        {
            std::lock_guard lock(*entry);
            entry->GetPos(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        }
        // The lock's scope has to close first: if this drops the last reference and the entry is
        // destroyed, unlocking it afterwards would touch freed memory. The values were copied to
        // v, so the entry is no longer needed.
        UnrefImage(entry);
        double* out[6] = {a, b, c, d, e, f};
        for (int i = 0; i < 6; ++i)
            if (out[i]) *out[i] = v[i];
    } catch (...) {
    }
}

int32_t RasterIsPositioningAvailable(const char16_t* fileName)
{
    try {
        CMirenBitmapCashBase* entry = FindOrOpenImage(fileName);
        if (!entry) return 0;
        bool available = false;
        {
            std::lock_guard lock(*entry);
            available = entry->IsGetPosAvailable();
        }
        UnrefImage(entry);
        return available ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Only the low byte of extensionsOnly counts, so 256 acts like 0. The result is 1 even when no
// buffer is given or an exception is swallowed.
int32_t RasterGetSupportedFormats(char16_t* buffer, intptr_t capacity, int32_t extensionsOnly)
{
    try {
        // A text longer than the buffer is cut, its terminator kept.
        if (buffer && capacity > 0)
            copyCut(buffer, static_cast<size_t>(capacity), SupportedFormatsText((extensionsOnly & 0xFF) != 0));
    } catch (...) {
    }
    return 1;
}

void RasterDumpDebugInfo()
{
    try {
        sds_initget(0, u"Full Memory MOnitor Stresstest ~_Full ~_Memory ~_MOnitor ~_Stresstest");
        std::u16string answer(1024, u'\0');
        const int32_t rc = sds_getkword(u"Debug info [Full Memory Monitor Stresstest] <Full>:", answer.data(), 1024);
        if (rc == RTCAN || rc == RTERROR) return;
        // The buffer is 1024 units long whatever was typed; without cutting it at the terminator,
        // the trailing zeros would make every comparison below fail.
        answer.resize(std::char_traits<char16_t>::length(answer.c_str()));
        if (rc == RTNONE || answer.empty()) return DumpFull();
        if (win::compareNoCase(answer, u"Memory") == 0) return DumpMemory();
        if (win::compareNoCase(answer, u"Monitor") == 0) return OpenDebugMonitor();
        // The stress test does not return, so a full dump follows it. The same dump serves Full
        // and any answer that matches none of the names.
        if (win::compareNoCase(answer, u"StressTest") == 0) RunStressTest();
        DumpFull();
    } catch (...) {
    }
}

}  // extern "C"
