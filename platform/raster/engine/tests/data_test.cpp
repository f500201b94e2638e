// Bitmap data: strides, pinning and deletion, the swap file and cut-outs read from it.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "Monitor.h"
#include "raster_fixture.h"
#include "win/file.h"
#include "win/path.h"

using namespace Gdiplus;
using rastertest::RasterTest;

namespace {

// LockRegistry returns the list with the registry held, so the answer goes into a local and the
// registry is let go before the return. Only addresses are compared and the object is never read,
// which lets a test ask about one that is already deleted.
bool registered(CMirenBitmapData* data)
{
    auto& list = LockRegistry();
    const bool found = std::find(list.begin(), list.end(), data) != list.end();
    UnlockRegistry();
    return found;
}

// Reads the file as raw bytes. One that cannot be opened gives an empty vector, so a comparison
// with expected pixels fails instead of throwing.
std::vector<uint8_t> fileBytes(const std::u16string& windowsPath)
{
    std::ifstream in(win::hostPath(windowsPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cached object of a record, referenced once by the test.
CMirenBitmapCashedData* cachedOf(BitmapData* record, bool swap = true)
{
    // The signed stride passes through uint32_t first, so it is not sign-extended, and the product
    // is formed in 64 bits.
    const uint64_t bytes = uint64_t(uint32_t(record->Stride)) * record->Height;
    CMirenBitmapCashedData* data = CreateFromBitmapData(record, nullptr, bytes, swap, 1073741824, 524288);
    data->AddRef();
    return data;
}

// Marks before releasing, because an unmarked object outlives its last reference and may be
// swapped to disk instead. The caller must hold a reference: a test that has already released its
// own calls AddRef first.
void drop(CMirenBitmapData* data)
{
    data->MarkForDelete();
    data->Release();
}

}  // namespace

// Rows are rounded up to whole 4-byte words: 33 pixels of 1 bit need 5 bytes and take 8, and 10
// pixels of 24 bits need 30 and take 32. The format value 0x12345 gives 12 bytes for 3 pixels, the
// same as the 32-bit format beside it.
TEST(BitmapStride, FollowsTheBitsOfThePixelFormat)
{
    struct Case {
        uint32_t width;
        PixelFormat format;
        uint64_t stride;
    } cases[] = {
        {1001, PixelFormat8bppIndexed, 1004}, {10, PixelFormat24bppRGB, 32},     {33, PixelFormat1bppIndexed, 8},
        {3, PixelFormat48bppRGB, 20},         {5, PixelFormat4bppIndexed, 4},    {7, PixelFormat16bppRGB565, 16},
        {3, PixelFormat64bppPARGB, 24},       {3, PixelFormat32bppCMYK, 12},     {3, 0x12345, 12},
        // Past 4 GB per row the stride is not cut to 32 bits.
        {0x40000000u, PixelFormat32bppARGB, 0x100000000ull},
    };
    for (const Case& c : cases) EXPECT_EQ(StrideOf(c.width, c.format), c.stride) << c.width << " " << c.format;
}

// The lower bound is inclusive: 512 x 256 x 4 is exactly the 524288 that cachedOf passes, while
// 511 x 256 x 4 is 523264 and falls short.
TEST_F(RasterTest, SwapFileHoldsThePixelBufferAndComesBack)
{
    // 512 x 256 x 4 is the smallest buffer the default bounds swap; 511 x 256 stays in memory.
    for (uint32_t width : {512u, 511u}) {
        BitmapData* record = rastertest::patternRecord(width, 256, PixelFormat32bppARGB);
        // The expected bytes are copied before the record is handed over, because the buffer
        // behind Scan0 goes away once it is swapped out.
        const std::vector<uint8_t> pixels(static_cast<uint8_t*>(record->Scan0),
                                          static_cast<uint8_t*>(record->Scan0) + size_t{width} * 4 * 256);
        CMirenBitmapCashedData* data = cachedOf(record);
        data->Release();  // unreferenced, unpinned, unmarked: the pixels go to disk when in bounds
        if (width == 511) {
            EXPECT_FALSE(data->IsSwapped());
            EXPECT_TRUE(data->SwapFilePath().empty());
            EXPECT_EQ(data->GetAllocatedMemory(false), pixels.size());
            data->AddRef();
            drop(data);
            continue;
        }
        ASSERT_TRUE(data->IsSwapped());
        EXPECT_FALSE(data->IsInMemory());
        EXPECT_EQ(data->SwapFileName().substr(0, 3), u"Mir");
        const DWORD attributes = GetFileAttributesW(data->SwapFilePath().c_str());
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
        EXPECT_EQ(fileBytes(data->SwapFilePath()), pixels);
        // The flag decides whether swapped bytes count: false gives memory only, true includes the
        // file.
        EXPECT_EQ(data->GetAllocatedMemory(false), 0u);
        EXPECT_EQ(data->GetAllocatedMemory(true), pixels.size());

        data->AddRef();
        // Reading the pixels restores the buffer from the file, and the reference taken above
        // keeps it in memory until the next Release.
        rastertest::Pixels back = rastertest::pixelsOf(data);
        ASSERT_TRUE(back.hasPixels);
        std::vector<uint8_t> joined;
        for (auto& row : back.rows) joined.insert(joined.end(), row.begin(), row.end());
        EXPECT_EQ(joined, pixels);
        EXPECT_TRUE(data->IsInMemory());

        // Released again: the buffer goes, the file is not written again.
        std::filesystem::last_write_time(win::hostPath(data->SwapFilePath()),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        // Read back instead of reusing the value just set, since the file system may round it. A
        // second write would move the time about an hour forward.
        const auto stamp = std::filesystem::last_write_time(win::hostPath(data->SwapFilePath()));
        data->Release();
        EXPECT_FALSE(data->IsInMemory());
        EXPECT_EQ(std::filesystem::last_write_time(win::hostPath(data->SwapFilePath())), stamp);
        // Copied because the object is gone by the time the path is checked.
        const std::u16string file = data->SwapFilePath();
        data->AddRef();
        drop(data);
        FlushBitmapDataRelease();
        EXPECT_FALSE(registered(data));
        EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);  // deleted on close
    }
}

// The buffer is 40 rows of 120 bytes, 4800 in all. It is written with bounds of 1 and 1 << 30, but
// not with the switch off or with a largest size of 1000. A largest size of -1 also refuses it, so
// the bound must not be read as a huge unsigned number.
TEST_F(RasterTest, SwapBoundsAndSwitchDecideWhatIsWritten)
{
    struct Case {
        bool swap;
        int32_t largest, smallest;
        bool swapped;
    } cases[] = {{true, 1 << 30, 1, true}, {false, 1 << 30, 1, false}, {true, 1000, 1, false}, {true, -1, 1, false}};
    for (const Case& c : cases) {
        BitmapData* record = rastertest::patternRecord(40, 40, PixelFormat24bppRGB);
        CMirenBitmapCashedData* data =
            CreateFromBitmapData(record, nullptr, 40 * 120, c.swap, c.largest, c.smallest);
        data->AddRef();
        data->Release();
        EXPECT_EQ(data->IsSwapped(), c.swapped) << c.largest;
        data->AddRef();
        drop(data);
    }
}

// The left edge moves down and the right edge up until both fall on 4-byte words. At 24 bits that
// takes groups of 4 pixels: x = 5, w = 10 covers pixels 5 to 14 and widens to 4 to 15, so x = 4
// and w = 12. A negative x becomes 0 without shortening the width (-3, 20 gives 0, 20), while a
// width past the right edge is cut (190, 30 gives 190, 10).
TEST_F(RasterTest, CutOutsFromTheSwapFileAlignToWholeWords)
{
    struct Case {
        PixelFormat format;
        int32_t x, w;
        int32_t wantX, wantW;
        uint32_t firstByte, rowBytes;
    } cases[] = {
        {PixelFormat1bppIndexed, 5, 10, 0, 32, 0, 4},   {PixelFormat24bppRGB, 5, 10, 4, 12, 12, 36},
        {PixelFormat64bppARGB, 5, 10, 5, 10, 40, 80},   {PixelFormat48bppRGB, 5, 10, 4, 12, 24, 72},
        {PixelFormat8bppIndexed, 6, 3, 4, 8, 4, 8},     {PixelFormat32bppARGB, -3, 20, 0, 20, 0, 80},
        {PixelFormat32bppARGB, 190, 30, 190, 10, 760, 40},
    };
    // Every case below reads whole groups inside the rows; the one after the loop reaches past them.
    for (const Case& c : cases) {
        // 200 x 700 keeps every format's buffer above the smallest swapped size (one bit: 17,600 bytes).
        BitmapData* record = rastertest::patternRecord(200, 700, c.format);
        const uint32_t stride = static_cast<uint32_t>(record->Stride);
        std::vector<uint8_t> source(static_cast<uint8_t*>(record->Scan0),
                                    static_cast<uint8_t*>(record->Scan0) + size_t{stride} * 700);
        CMirenBitmapCashedData* data = CreateFromBitmapData(record, nullptr, source.size(), true, 1 << 30, 1);
        data->AddRef();
        data->Release();
        ASSERT_TRUE(data->IsSwapped());
        // The rectangle goes in as the request and comes back as the area really cut, so it needs
        // variables of its own.
        int32_t x = c.x, y = 30, w = c.w, h = 5;
        CMirenBitmapData* cut = data->ExtractRectFromSwap(x, y, w, h, false, 0, 0);
        ASSERT_NE(cut, nullptr) << c.format;
        EXPECT_EQ(x, c.wantX) << c.format;
        EXPECT_EQ(w, c.wantW) << c.format;
        EXPECT_EQ(h, 5);
        EXPECT_FALSE(data->IsInMemory());  // read from the file, not restored
        rastertest::Pixels p = rastertest::pixelsOf(cut);
        ASSERT_EQ(p.rows.size(), 5u);
        for (int32_t i = 0; i < 5; ++i) {
            // The length is asserted first because the comparison below reads rowBytes bytes
            // without checking.
            ASSERT_GE(p.rows[i].size(), c.rowBytes) << c.format;
            // Row i of the cut-out is source row 30 + i, and firstByte is the aligned x in bytes:
            // at 24 bits, 4 x 3 = 12.
            const uint8_t* expected = source.data() + size_t(30 + i) * stride + c.firstByte;
            EXPECT_TRUE(std::equal(p.rows[i].begin(), p.rows[i].begin() + c.rowBytes, expected)) << c.format << " row " << i;
        }
        // The same cut-out from memory gives the same bytes.
        data->AddRef();
        // Called for its effect only: reading the pixels brings the buffer back, so the next
        // cut-out is taken from memory.
        rastertest::pixelsOf(data);
        int32_t mx = c.x, my = 30, mw = c.w, mh = 5;
        CMirenBitmapData* memoryCut = data->ExtractRect(mx, my, mw, mh, false, 0, 0);
        ASSERT_NE(memoryCut, nullptr);
        EXPECT_EQ(std::make_pair(mx, mw), std::make_pair(x, w));
        EXPECT_EQ(rastertest::pixelsOf(memoryCut).rows, p.rows);
        memoryCut->Release();
        cut->Release();
        drop(data);
    }
}

// The request for pixels 199 and 200 widens to 196 to 203, which is 24 bytes from byte 588. The
// row ends at 604, so 16 bytes come from the source and 8 do not. The last row is used because
// nothing follows it in the buffer or the file.
TEST_F(RasterTest, CutOutPastTheLastWholeGroupStopsAtTheRowEnd)
{
    // 24-bit rows of 201 pixels (604 bytes): of the group of pixels 200 to 203 only 4 bytes are in the row.
    BitmapData* record = rastertest::patternRecord(201, 3000, PixelFormat24bppRGB);
    const uint32_t stride = static_cast<uint32_t>(record->Stride);
    const std::vector<uint8_t> last(static_cast<uint8_t*>(record->Scan0) + size_t{stride} * 2999,
                                    static_cast<uint8_t*>(record->Scan0) + size_t{stride} * 3000);
    CMirenBitmapCashedData* data = CreateFromBitmapData(record, nullptr, size_t{stride} * 3000, true, 1 << 30, 1);
    data->AddRef();
    std::vector<std::vector<uint8_t>> fromMemory, fromSwap;
    // Memory has to come first: the Release in the second pass is what sends the pixels to disk.
    // It also gives up the test's reference, hence the AddRef after the loop.
    for (bool swapped : {false, true}) {
        if (swapped) {
            data->Release();
            ASSERT_TRUE(data->IsSwapped());
        }
        int32_t x = 199, y = 2999, w = 2, h = 1;
        CMirenBitmapData* cut = data->ExtractRect(x, y, w, h, false, 0, 0);
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(x, 196);
        EXPECT_EQ(w, 8);
        (swapped ? fromSwap : fromMemory) = rastertest::pixelsOf(cut).rows;
        cut->Release();
    }
    ASSERT_EQ(fromMemory.size(), 1u);
    ASSERT_EQ(fromMemory[0].size(), 24u);
    EXPECT_TRUE(std::equal(fromMemory[0].begin(), fromMemory[0].begin() + 16, last.begin() + 588));  // to the row's end
    // The first byte past the row's end has this fixed value, and the comparison below requires
    // the same filling from both sources.
    EXPECT_EQ(fromMemory[0][16], 0x7F);
    EXPECT_EQ(fromMemory, fromSwap);
    data->AddRef();
    drop(data);
}

TEST_F(RasterTest, EmptyCutOutsGiveNoObject)
{
    BitmapData* record = rastertest::patternRecord(600, 300, PixelFormat32bppARGB);
    CMirenBitmapCashedData* data = cachedOf(record);
    // The cases are a start right of the 600 columns, a start below the 300 rows, a zero width and
    // a negative height. The binding copies each array, so the call has variables it may change.
    for (auto [x, y, w, h] : {std::array{700, 0, 10, 10}, std::array{0, 400, 10, 10}, std::array{0, 0, 0, 5},
                              std::array{0, 0, 5, -1}}) {
        EXPECT_EQ(data->ExtractRect(x, y, w, h, false, 0, 0), nullptr);
    }
    drop(data);
}

TEST_F(RasterTest, MarkedPinnedObjectGoesOnlyWhenUnpinned)
{
    CMirenBitmapCashedData* data = cachedOf(rastertest::patternRecord(8, 8, PixelFormat32bppARGB));
    // Pinned before it is marked and released; otherwise the Release would already let the object
    // go.
    data->SetLocked(true);
    data->MarkForDelete();
    data->Release();
    FlushBitmapDataRelease();
    ASSERT_TRUE(registered(data));  // pinned: nothing is deleted
    // Unpinning removes the last obstacle: the object is already marked and has no references, so
    // no further call is needed before the flush.
    data->SetLocked(false);
    FlushBitmapDataRelease();
    EXPECT_FALSE(registered(data));
}

TEST_F(RasterTest, UnmarkedObjectKeepsLivingWithoutReferences)
{
    CMirenBitmapCashedData* data = cachedOf(rastertest::patternRecord(8, 8, PixelFormat32bppARGB), false);
    data->Release();
    FlushBitmapDataRelease();
    ASSERT_TRUE(registered(data));
    EXPECT_TRUE(rastertest::pixelsOf(data).hasPixels);
    // Marking after the last Release is enough to delete the object; the order of the two does not
    // matter.
    data->MarkForDelete();
    FlushBitmapDataRelease();
    EXPECT_FALSE(registered(data));
}

TEST_F(RasterTest, PackedObjectWithoutSourceOnlySignals)
{
    auto* packed = new CMirenBitmapPackedData;
    RegisterBitmapData(packed);
    rastertest::Pixels p = rastertest::pixelsOf(packed);
    // With nothing to hand over, the callback is not run at all, which differs from a call with a
    // record that has no pixels.
    EXPECT_FALSE(p.called);
    packed->MarkForDelete();
}

TEST_F(RasterTest, DecodedFileWhoseBitsCannotBeLockedGivesRecordWithoutPixels)
{
    rastertest::RasterTest::writeRgbPng("a.png", 20, 10);
    Bitmap* image = Bitmap::FromFile(wpath("a.png").c_str());
    ASSERT_EQ(image->GetLastStatus(), Ok);
    BitmapData held{};
    Rect all(0, 0, 20, 10);
    // The test keeps this lock until the checks are done, so the object's own attempt to lock the
    // bits fails.
    ASSERT_EQ(image->LockBits(&all, ImageLockModeRead, image->GetPixelFormat(), &held), Ok);  // one lock at a time
    auto* data = new CMirenBitmapDataFromBitmap;
    data->TakeImage(image);
    RegisterBitmapData(data);
    Gdiplus::BitmapData* seen = nullptr;
    bool called = false;
    // The callback is a lambda without captures and receives its state through the void pointer,
    // so this struct carries the addresses of the two results.
    struct Seen {
        Gdiplus::BitmapData** record;
        bool* called;
    } s{&seen, &called};
    CEvent done;
    data->ProcessData(
        [](BitmapData* r, ColorPalette*, void* u) {
            auto& s = *static_cast<Seen*>(u);
            *s.called = true;
            *s.record = r;
        },
        &s, &done);
    ASSERT_TRUE(called);
    ASSERT_NE(seen, nullptr);
    // The record still describes the image by its size; only the pixel pointer is null. It is read
    // here, after the callback, and so before the object is marked for deletion.
    EXPECT_EQ(seen->Scan0, nullptr);
    EXPECT_EQ(seen->Width, 20u);
    EXPECT_EQ(data->GetAllocatedMemory(false), 0u);
    // Unlocked before the marking, which may delete the object together with the image it took.
    image->UnlockBits(&held);
    data->MarkForDelete();
}

namespace {
// Records what a monitor is told. Traces are kept as id and text, and list changes append this
// monitor's id to a vector that several monitors can share, which shows the order of the calls.
// Without a shared vector, list changes are ignored.
struct TraceLog : IMirenMonitor {
    std::vector<std::pair<uint32_t, std::u16string>> traces;
    std::vector<int> order;
    int id = 0;
    std::vector<int>* shared = nullptr;
    void OnImageListChanged() override
    {
        if (shared) shared->push_back(id);
    }
    void OnImageReferenceChanged(CMirenBitmapCashBase*) override {}
    void OnProxiesChanged(CMirenBitmapCashBase*) override {}
    void OnTraceMessage(uint32_t traceId, uint32_t, const char16_t* text, uint8_t, uint32_t) override
    {
        traces.emplace_back(traceId, text);
    }
    void OnDrawBegin(const void*, double, double) override {}
    void OnDrawEnd(const void*) override {}
    void OnImageMemoryChanged(CMirenBitmapCashBase*) override {}
    void OnBitmapDataChanged(CMirenBitmapData*) override {}
};
}  // namespace

TEST_F(RasterTest, SwappingTracesOneLineEachWayToTheMonitors)
{
    TraceLog log;
    RegisterMonitor(&log);
    CMirenBitmapCashedData* data = cachedOf(rastertest::patternRecord(512, 256, PixelFormat32bppARGB));
    data->Release();
    ASSERT_TRUE(data->IsSwapped());
    // Traces identify an object by the low 32 bits of its address, so a 64-bit pointer is cut the
    // same way here before comparing.
    const uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
    ASSERT_EQ(log.traces.size(), 1u);
    EXPECT_EQ(log.traces[0].first, id);
    EXPECT_EQ(log.traces[0].second,
              win::format(u"0x%X data are stored to %s (524288 bytes)", id, data->SwapFileName().c_str()));
    data->AddRef();
    rastertest::pixelsOf(data);
    ASSERT_EQ(log.traces.size(), 2u);
    EXPECT_EQ(log.traces[1].second, win::format(u"0x%X data are restored from %s", id, data->SwapFileName().c_str()));
    // The log is a local, so it must be unregistered before the test ends.
    UnregisterMonitor(&log);
    drop(data);
}

TEST(RasterMonitors, NewestIsToldFirstAndUnknownOnesChangeNothing)
{
    std::vector<int> calls;
    TraceLog a, b, stranger;
    // Both monitors write to one vector, so its contents give the order across them.
    a.id = 1, b.id = 2, a.shared = b.shared = &calls;
    RegisterMonitor(&a);
    RegisterMonitor(&b);
    UnregisterMonitor(&stranger);
    BroadcastImageListChanged();
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    // With the newer monitor gone, the next broadcast adds only a single 1 to the earlier 2, 1.
    UnregisterMonitor(&b);
    BroadcastImageListChanged();
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 1}));
    UnregisterMonitor(&a);
    // Holds only when no other test has left a monitor registered.
    EXPECT_FALSE(HasMonitors());
}
