// Format plug-ins: discovery in the program's folder and "MrnExt", their format texts, the entries they
// serve and the one-off bitmaps of LoadGdiplusBitmap.
#include "ExternalCache.h"
#include "ImageLoading.h"
#include "OvHost.h"
#include "RasterHost.h"
#include "raster/RasterFunctions.h"
#include "raster_fixture.h"
#include "win/module.h"

using namespace Gdiplus;
using rastertest::RasterTest;

namespace {

// Checks format libraries from discovery to the served picture, using small real libraries whose
// functions return fixed or logged answers. Before each test the fixture sets the resource
// library, empties the host's output and runs discovery, so a test starts with the plug-ins
// registered and only their messages printed. Tests then go through path lookup, the exports or an
// opened entry, and compare the result with the written PNG or with the log kept inside a library.
class PluginTest : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        resources_ = rastertest::loadResourceLibrary();
        ASSERT_NE(resources_, nullptr);
        // Must come before discovery, which searches nothing while no resource library is set.
        SetRasterResources(resources_);
        ovhost::clearOutput();
        std::lock_guard lock(PluginLock());
        DiscoverPlugins();
    }
    void TearDown() override
    {
        // Images are deleted and the cache threads awaited first, while the resource library is
        // still set.
        RasterTest::TearDown();
        SetRasterResources(nullptr);
    }
    static HMODULE plugin(const char16_t* name) { return GetModuleHandleW(name); }
    static std::u16string logOf(const char16_t* name)
    {
        // The function is looked up by name, and a library without it gives an empty text. The
        // result is a copy, so it survives later calls that change the library's log.
        auto log = PluginFunction<const char16_t* (*)()>(plugin(name), "MrnTestLog");
        return log ? log() : u"";
    }
    // An .ecw file the decoders cannot read, with the PNG the test plug-in reads beside it.
    testimg::Samples writeEcw(const std::string& name, uint32_t w, uint32_t h)
    {
        EXPECT_TRUE(testimg::writeBytes(path(name), {'E', 'C', 'W', 0}));
        return writeRgbPng(name + ".png", w, h);
    }
    HMODULE resources_ = nullptr;
};

}  // namespace

TEST_F(PluginTest, FormatTextsBecomeGroupsAndTheLaterLibraryWins)
{
    // patterns[i] belongs with descriptions[i]. An entry without a leading star gets one (".ecw"
    // becomes "*.ecw", "B" becomes "*B"), and a last list without a description gets an empty one.
    struct Case {
        const char16_t* text;
        std::vector<std::vector<std::u16string>> patterns;
        std::vector<std::u16string> descriptions;
    } cases[] = {
        {u".ecw;*.ers,ECW images", {{u"*.ecw", u"*.ers"}}, {u"ECW images"}},
        {u"*.a,A,*.b", {{u"*.a"}, {u"*.b"}}, {u"A", u""}},
        {u";;*.a;;,,A,,", {{u"*.a"}}, {u"A"}},
        {u"*.a,,*.b,B", {{u"*.a"}, {u"*B"}}, {u"*.b", u""}},  // an empty description moves the next list up
        {u"", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<FormatGroup> groups = ParseFormatText(c.text, kFilterCapacity);
        // Fatal, because the loop below indexes the expected lists by the number of groups found.
        ASSERT_EQ(groups.size(), c.patterns.size()) << win::utf16ToUtf8(c.text);
        for (size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].patterns, c.patterns[i]);
            EXPECT_EQ(groups[i].description, c.descriptions[i]);
        }
    }
    // A text that fills the whole buffer is read up to its capacity.
    std::vector<char16_t> full(kFilterCapacity, u'y');
    std::vector<FormatGroup> groups = ParseFormatText(full.data(), kFilterCapacity);
    ASSERT_EQ(groups.size(), 1u);
    // One more than the capacity: every character was read and a star was put in front.
    EXPECT_EQ(groups[0].patterns[0].size(), kFilterCapacity + 1);

    EXPECT_EQ(PluginForPath(u"C:\\maps\\a.ecw"), plugin(u"MrnTestExt.dll"));  // "MrnExt" over the program's folder
    // Path lookup ignores case, so the separate "*.ECW" group of MrnTestEcw.dll does not win this
    // file.
    EXPECT_EQ(PluginForPath(u"a.ECW"), plugin(u"MrnTestExt.dll"));
    EXPECT_EQ(PluginForPath(u"a.ers"), plugin(u"MrnTestEcw.dll"));
    EXPECT_EQ(PluginForPath(u"a.szo"), plugin(u"MrnTestSizeOnly.dll"));
    EXPECT_EQ(PluginForPath(u"a.ecw.bak"), nullptr);
    EXPECT_EQ(PluginForPath(u"noextension"), nullptr);
}

TEST_F(PluginTest, DiscoveryReportsWhatItLoadsAndRefusesLibrariesWithoutTheEntryPoint)
{
    const std::u16string out = ovhost::output();
    EXPECT_NE(out.find(u"MrnTestEcw.dll\n"), std::u16string::npos);
    EXPECT_NE(out.find(u"MrnTestExt.dll\n"), std::u16string::npos);
    EXPECT_NE(out.find(u"The library MrnTestNoInit.dll is not a raster format library."), std::u16string::npos) << win::utf16ToUtf8(out);
    EXPECT_NE(out.find(u"version required: 20071111"), std::u16string::npos);
    // A missing heading fails here too, since npos is larger than any position.
    EXPECT_LT(out.find(u"Looking for raster format libraries"), out.find(u"MrnTestEcw.dll"));

    // Without the resource library nothing is searched and nothing is printed.
    SetRasterResources(nullptr);
    // Drops the messages of the discovery in SetUp, so that only the second run can print.
    ovhost::clearOutput();
    std::lock_guard lock(PluginLock());
    EXPECT_EQ(DiscoverPlugins(), 0u);
    EXPECT_TRUE(ovhost::output().empty());
}

TEST_F(PluginTest, SupportedFormatsListDecodersThenPluginsWithKnownNames)
{
    const std::u16string decoders = u"*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.PNG;*.TIF;*.TIFF";
    // The first three come from MrnTestEcw.dll, the last from MrnTestExt.dll. "*.szo" is absent
    // although path lookup serves it, so this list is no measure of which files open.
    EXPECT_EQ(SupportedFormatsText(true), decoders + u";*.ecw;*.ers;*.ntf;*.ecw");  // *.ECW: names match with case
    EXPECT_EQ(SupportedFormatsText(false),
              decoders + u";*.ecw;*.ers;*.ntf;*.ecw|" +
                  u"BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.JPG;*.JPEG;*.JPE;*.JFIF|"
                  u"PNG (*.PNG)|*.PNG|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|"
                  u"ECW and ERS images (*.ecw;*.ers)|*.ecw;*.ers| (*.ntf)|*.ntf|ECW images (ext) (*.ecw)|*.ecw|");

    // The export: 1 always, the text cut with its terminator, only the flag's low byte counts.
    std::vector<char16_t> buffer(4096, u'#');
    // 256 has a low byte of 0 and so asks for the full text, as 0 would.
    EXPECT_EQ(RasterGetSupportedFormats(buffer.data(), 4096, 256), 1);
    EXPECT_EQ(std::u16string(buffer.data()), SupportedFormatsText(false));
    EXPECT_EQ(RasterGetSupportedFormats(buffer.data(), 4096, 1), 1);
    EXPECT_EQ(std::u16string(buffer.data()), SupportedFormatsText(true));
    std::fill(buffer.begin(), buffer.end(), u'#');
    // Seven places hold the six characters of "*.BMP;" and the terminator at index 6; the "#" at
    // index 7 must survive.
    EXPECT_EQ(RasterGetSupportedFormats(buffer.data(), 7, 1), 1);
    EXPECT_EQ(std::u16string(buffer.data()), u"*.BMP;");
    EXPECT_EQ(buffer[7], u'#');
    EXPECT_EQ(RasterGetSupportedFormats(nullptr, 10, 1), 1);
}

TEST_F(PluginTest, PluginEntriesServeTheirImageAndPosition)
{
    testimg::Samples s = writeEcw("map.ecw", 30, 20);
    const std::u16string name = wpath("map.ecw");
    RasterImageHandle h = RasterAlloc(name.c_str(), 0);
    // A handle is an untyped address, so it is first cast to the base class; only from there can
    // dynamic_cast tell that a plug-in serves the entry.
    auto* entry = dynamic_cast<CMirenExternalBitmapCash*>(static_cast<CMirenBitmapCashBase*>(h));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->opened);
    EXPECT_EQ(entry->GetImageSize().width, 30);

    struct Rows {
        std::vector<std::vector<uint8_t>> rows;
        int calls = 0;
    } got;
    EXPECT_EQ(RasterGetOriginalImage(
                  h,
                  [](const RasterOriginalImageDesc* d, const void*, const void* pixels, int64_t bytes, void* user) {
                      // The lambda captures nothing, as a plain function pointer is needed; its
                      // state comes through user. Rows are copied because the pixels are valid
                      // during the call only.
                      auto& g = *static_cast<Rows*>(user);
                      ++g.calls;
                      // The stride is worked out from the block: with the 90 bytes of 30 pixels
                      // padded to 92, 1840 bytes over 20 rows give 92. The test avoids dividing by
                      // a zero height.
                      const int32_t stride = d->height ? static_cast<int32_t>(bytes / d->height) : 0;
                      for (int32_t y = 0; y < d->height; ++y)
                          g.rows.emplace_back(static_cast<const uint8_t*>(pixels) + y * stride,
                                              static_cast<const uint8_t*>(pixels) + y * stride + d->width * 3);
                  },
                  &got),
              1);
    ASSERT_EQ(got.calls, 1);
    ASSERT_EQ(got.rows.size(), 20u);
    // Pixel 4 of row 5: its blue is byte 12 in the block but byte 14 in the RGB samples.
    EXPECT_EQ(got.rows[5][3 * 4], s.row(5)[3 * 4 + 2]);  // blue first

    // Filled with 9 so that a value left unwritten shows up.
    double v[6] = {9, 9, 9, 9, 9, 9};
    RasterGetPositioning(name.c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{0.5, 0, 0, -0.5, 1000, 2000}));
    EXPECT_EQ(RasterIsPositioningAvailable(name.c_str()), 1);

    // A library without "GetPos" and "IsGetPosAvailable" gives the plain world values and no position.
    ASSERT_TRUE(testimg::writeBytes(path("a.ers"), {1, 2, 3}));
    RasterGetPositioning(wpath("a.ers").c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(RasterIsPositioningAvailable(wpath("a.ers").c_str()), 0);

    // Deleting the entry frees the plug-in's image under the path it was opened with.
    auto clear = PluginFunction<void (*)()>(plugin(u"MrnTestExt.dll"), "MrnTestClearLog");
    RasterFree(h);
    const std::u16string log = logOf(u"MrnTestExt.dll");
    EXPECT_NE(log.find(u"FreeBitmap(" + name + u");"), std::u16string::npos) << win::utf16ToUtf8(log);
    clear();
}

TEST_F(PluginTest, ThrowingAndMissingFunctionsGiveEmptyData)
{
    // The PNG beside it exists, so the empty data below is due to the exception and not to a
    // missing picture.
    writeEcw("throw.ecw", 10, 10);
    ASSERT_TRUE(testimg::writeBytes(path("b.szo"), {1}));
    struct Case {
        std::string file;
        int32_t kind;
    } cases[] = {{"throw.ecw", 9}, {"b.szo", 9}};
    for (const Case& c : cases) {
        CMirenBitmapCashBase* entry = FindOrOpenImage(wpath(c.file).c_str());
        // Also stops a null entry before it is locked below.
        ASSERT_NE(dynamic_cast<CMirenExternalBitmapCash*>(entry), nullptr) << c.file;
        CMirenBitmapData* data = nullptr;
        std::lock_guard lock(*entry);
        entry->GetFullSizeImage(&data, nullptr, nullptr);
        // A failed request still yields a data object, which has to be released; it just carries
        // no pixels.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetKind(), c.kind);
        EXPECT_FALSE(rastertest::pixelsOf(data).hasPixels);
        data->Release();
    }
    // The library with a size and cut-outs only was asked for the whole image as a cut-out.
    EXPECT_EQ(logOf(u"MrnTestSizeOnly.dll"), u"rect -0.500000 -0.500000 64.000000 48.000000");
}

TEST_F(PluginTest, OneOffBitmapsComeFromThePluginOrFromTheDecoders)
{
    writeEcw("one.ecw", 12, 8);
    writeEcw("throw.ecw", 12, 8);
    writeRgbPng("plain.png", 5, 4);
    struct Case {
        std::string file;
        Status status;
        uint32_t width;
    } cases[] = {{"one.ecw", Ok, 12}, {"throw.ecw", UnknownImageFormat, 0}, {"plain.png", Ok, 5}};
    for (const Case& c : cases) {
        // Starts false, so the check below proves that the call set it.
        bool owned = false;
        Bitmap* b = LoadGdiplusBitmap(wpath(c.file).c_str(), &owned);
        ASSERT_NE(b, nullptr) << c.file;
        // For "throw.ecw" a bitmap object still comes back, with a failed status and width 0, so
        // callers must check the status and not just for null.
        EXPECT_EQ(b->GetLastStatus(), c.status) << c.file;
        EXPECT_EQ(b->GetWidth(), c.width) << c.file;
        EXPECT_TRUE(owned);
        delete b;
    }
    EXPECT_EQ(LoadGdiplusBitmap(nullptr, nullptr), nullptr);
}
