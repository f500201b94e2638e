// The kit's raster services: BMP streams read by the module's own reader (with the engine missing), images
// through the engine, their palettes, clones and rows, and the module through the kit's dynamic linker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "OdError.h"
#include "RasterServices.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "image_writers.h"
#include "win/module.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Values go out low byte first, as BMP headers keep them: 0x1234 is appended as 34, then 12. The
// casts drop bits above the sixteenth, so a wider value is cut short, not refused.
void put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// A BMP of w x h with a 40-byte header (or the 12-byte core one): rows of `bits` bits, pixel bytes from
// a pattern, a palette of `colours` entries; height negative for rows stored top row first.
struct Bmp {
    // With these defaults the file is 78 bytes long: 14 of file header, 40 of info header and two
    // rows of 12. The shifts and cuts chosen in the tests below are measured against these sizes.
    int32_t width = 3, height = 2;
    uint16_t bits = 24;
    uint32_t colours = 0;
    bool core = false;
    uint32_t compression = 0;
    int64_t offsetShift = 0;  // moved data offset
    size_t cut = 0;           // bytes dropped from the end
    // BMP rows are padded to whole 32-bit words. Three pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 gives 3 words, so the row takes 12 bytes and the last 3 are padding.
    uint32_t row() const { return (uint32_t(width) * bits + 31) / 32 * 4; }
    // Row y of the picture counted from the bottom.
    std::vector<uint8_t> rowBytes(uint32_t y) const
    {
        std::vector<uint8_t> r(row());
        // The pattern fills the padding too, so comparing whole rows also checks that padding is
        // carried over. For 12-byte rows, row 0 runs from 1 to 34 and row 1 from 41 to 74, so
        // swapped rows cannot compare equal.
        for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(y * 40 + i * 3 + 1);
        return r;
    }
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> b{'B', 'M'};
        const uint32_t header = core ? 12 : 40, palette = colours * (core ? 3 : 4);
        // The sum is made in signed 64 bits so that a negative shift works: 14 + 40 + 0 - 10 gives
        // 44, an offset inside the 54 bytes of headers.
        const uint32_t offset = uint32_t(int64_t(14 + header + palette) + offsetShift);
        // The file size field is left 0. The plain picture is still expected to load, so the
        // reader must not depend on that field.
        put32(b, 0), put32(b, 0), put32(b, offset), put32(b, header);
        if (core) {
            // The core header holds width and height in 16 bits each, and it has no fields for
            // compression, resolution or colour count.
            put16(b, uint16_t(width)), put16(b, uint16_t(height)), put16(b, 1), put16(b, bits);
        } else {
            put32(b, uint32_t(width)), put32(b, uint32_t(height)), put16(b, 1), put16(b, bits);
            put32(b, compression), put32(b, 0), put32(b, 2835), put32(b, 2835), put32(b, colours), put32(b, 0);
        }
        for (uint32_t i = 0; i < palette; ++i) b.push_back(uint8_t(200 + i));
        const uint32_t rows = uint32_t(height < 0 ? -height : height);
        for (uint32_t k = 0; k < rows; ++k) {
            // For a height of -2 the first row written is y = 1 and the second y = 0. Both orders
            // therefore describe the same picture, and one set of expected rows serves for both.
            const uint32_t y = height < 0 ? rows - 1 - k : k;  // top first when negative
            const auto r = rowBytes(y);
            b.insert(b.end(), r.begin(), r.end());
        }
        // Limiting the cut to the length makes an oversized cut leave an empty file instead of
        // wrapping the unsigned size.
        b.resize(b.size() - std::min(cut, b.size()));
        return b;
    }
};

// Writing leaves the stream's position at its end, so it is rewound before a reader gets it. An
// empty vector skips the write and gives a stream of no bytes. The returned pointer takes its own
// reference, which keeps the stream alive after the local one goes.
OdStreamBufPtr streamOf(const std::vector<uint8_t>& bytes)
{
    OdMemoryStreamPtr s = OdMemoryStream::createNew();
    if (!bytes.empty()) s->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    s->rewind();
    return OdStreamBufPtr(s.get());
}

// The cast is unchecked: it holds for images this module created and must not be used on another
// implementation. Tests check for null first, since a null image comes through as a null pointer.
OvMirenGiRasterImage* mine(const OdGiRasterImagePtr& image) { return static_cast<OvMirenGiRasterImage*>(image.get()); }

// Each test gets a fresh fixture with its own module object and scratch directory. The engine
// binding lives outside the fixture, so TearDown has to drop it, or a test could run with the
// engine an earlier one bound.
class RasterServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() / ("raster_services_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        ForgetEngine();
        fs::remove_all(dir_);
    }
    OdString write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return OdString(win::utf8ToUtf16((dir_ / name).string()).c_str());
    }
    OdString png(const std::string& name, const testimg::Samples& s, const testimg::PngOptions& o = {})
    {
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns one.
        EXPECT_TRUE(testimg::writePng((dir_ / name).string(), s, o));
        return OdString(win::utf8ToUtf16((dir_ / name).string()).c_str());
    }
    fs::path dir_;
    OdRxStaticModule<MirenRasterModule> module_{OdString(u"RxRasterServices_x64")};
};

TEST_F(RasterServices, WithoutTheEngineBmpFilesAreReadByTheModulesOwnReader)
{
    ForgetEngine();
    // Binding a library that does not exist must leave the entry points null. The assertion below
    // stops the test otherwise, because the engine could then answer in place of the module's
    // reader.
    BindEngine(u"NoSuchRasterEngine.dll");
    ASSERT_EQ(Engine().alloc, nullptr);
    Bmp up, down;
    down.height = -2;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool image;
    } cases[] = {
        {"upper.BMP", up.bytes(), true}, {"mixed.Dib", up.bytes(), true}, {"topdown.rle", down.bytes(), true},
        {"picture.png", up.bytes(), false},  // only the engine reads other formats
    };
    // The extension decides, in either letter case: picture.png holds the same bytes as upper.BMP
    // and still gives no image.
    for (const Case& c : cases) {
        OdGiRasterImagePtr image = module_.loadRasterImage(write(c.name, c.bytes));
        ASSERT_EQ(image.isNull(), !c.image) << c.name;
        if (!c.image) continue;
        EXPECT_EQ(image->pixelWidth(), 3u) << c.name;
        EXPECT_EQ(image->pixelHeight(), 2u) << c.name;
        EXPECT_EQ(image->colorDepth(), 24u) << c.name;
        EXPECT_EQ(image->scanLineSize(), 12u) << c.name;
        // Bottom row first, whichever order the file kept.
        std::vector<uint8_t> rows(24);
        // Both rows are asked for in one call, first row 0 and count 2, which fills the 24 bytes
        // exactly.
        image->scanLines(rows.data(), 0, 2);
        EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.begin() + 12), up.rowBytes(0)) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(rows.begin() + 12, rows.end()), up.rowBytes(1)) << c.name;
        double x = 0, y = 0;
        EXPECT_EQ(mine(image)->defaultResolution(x, y), 3) << c.name;
        EXPECT_EQ(x, 2835) << c.name;
        // Pixels from the module's own reader hang on no engine handle, unlike those of the images
        // loaded through the engine further down.
        EXPECT_EQ(mine(image)->m_holder, nullptr) << c.name;
    }
    // An empty path and a missing file both answer with a null image, not with an exception.
    EXPECT_TRUE(module_.loadRasterImage(OdString()).isNull());
    EXPECT_TRUE(module_.loadRasterImage(OdString(u"/no/such/file.bmp")).isNull());
}

TEST_F(RasterServices, TheBmpReaderRefusesWhatTheStreamCannotHold)
{
    Bmp plain, compressed, early, late, shortRows, core, negative;
    compressed.compression = 1;
    early.offsetShift = -10;  // the data would start inside the header
    late.offsetShift = 1000;  // past the end of the stream
    // One byte less than the rows need, 77 of 78, is enough for a refusal; the reader must not
    // return a partly filled picture.
    shortRows.cut = 1;
    core.core = true;
    negative.width = -3;
    // Its first 20 bytes make the truncated case: 14 of file header, 4 of header size and half of
    // the width field.
    const std::vector<uint8_t> whole = plain.bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool image;
    } cases[] = {
        {"plain", plain.bytes(), true},        {"core header", core.bytes(), true},
        {"not BM", {'B', 'X', 0, 0}, false},  {"compressed", compressed.bytes(), false},
        {"offset before the header's end", early.bytes(), false},
        {"offset past the stream", late.bytes(), false},
        {"rows beyond the stream", shortRows.bytes(), false},
        {"negative width", negative.bytes(), false},
        {"truncated header", std::vector<uint8_t>(whole.begin(), whole.begin() + 20), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        OdStreamBufPtr s = streamOf(c.bytes);
        EXPECT_EQ(ReadBmp(s.get()).isNull(), !c.image) << c.what;
    }
    // A huge height in a small file allocates nothing.
    Bmp tall;
    std::vector<uint8_t> b = tall.bytes();
    // Bytes 22 to 25 are the height, after 14 bytes of file header, 4 of header size and 4 of
    // width. They become 0x0FFFFFFF, and 268435455 rows of 12 bytes would need over 3 GB, so the
    // size has to be checked against the stream before memory is taken.
    b[22] = 0xFF, b[23] = 0xFF, b[24] = 0xFF, b[25] = 0x0F;
    OdStreamBufPtr s = streamOf(b);
    EXPECT_TRUE(ReadBmp(s.get()).isNull());
}

TEST_F(RasterServices, PalettesRowsAndPixelFormats)
{
    Bmp indexed;
    // Five pixels of 8 bits are 40 bits, padded to 8 bytes a row. The palette takes 4 entries of 4
    // bytes, 16 in all.
    indexed.bits = 8, indexed.colours = 4, indexed.width = 5;
    OdStreamBufPtr s = streamOf(indexed.bytes());
    OdGiRasterImagePtr image = ReadBmp(s.get());
    ASSERT_FALSE(image.isNull());
    OvMirenGiRasterImage* m = mine(image);
    EXPECT_EQ(m->numColors(), 4u);
    EXPECT_EQ(m->paletteDataSize(), 16u);
    // Entry 1: bytes 204..207 as blue, green, red, alpha.
    EXPECT_EQ(m->color(1), 206u | 205u << 8 | 204u << 16 | 207u << 24);
    // Valid indices are 0 to 3; the first one past the end throws instead of reading beyond the
    // palette.
    EXPECT_THROW(m->color(4), OdError);
    EXPECT_EQ(m->scanLineSize(), 8u);
    EXPECT_EQ(m->pixelFormat().bitsPerPixel, 32);  // the palette entries' layout
    EXPECT_EQ(m->pixelFormat().redOffset, 16);

    // Only rows inside the image are copied.
    std::vector<uint8_t> buffer(8 * 4, 0xAB);
    // Rows 1 to 3 are requested but the picture has two, so one row is written and the filler
    // after it must survive. In the second call the first row equals the height, and nothing is
    // written at all.
    m->scanLines(buffer.data(), 1, 3);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 8), indexed.rowBytes(1));
    EXPECT_EQ(buffer[8], 0xAB);
    std::fill(buffer.begin(), buffer.end(), 0xAB);
    m->scanLines(buffer.data(), 2, 1);
    EXPECT_EQ(buffer[0], 0xAB);
    // The overload without arguments copies nothing: it gives the address of the stored pixels.
    EXPECT_EQ(m->scanLines(), m->m_pixels.getPtr());
    EXPECT_EQ(m->scanLinesAlignment(), 4u);

    struct Format {
        uint16_t depth;
        int32_t code;
        uint8_t bpp, red, redBits, alphaBits;
    } formats[] = {{16, 0, 16, 10, 5, 0}, {24, 0, 24, 16, 8, 0}, {32, 0, 32, 16, 8, 8}, {32, 0x200F, 32, 16, 8, 8},
                   {1, 0, 0, 0, 0, 0}};
    // These images have no palette and no pixels, so the layout comes from depth and format code
    // alone. At 16 bits red has 5 bits starting at bit 10; a depth of 1 without a palette gives
    // zeros throughout.
    for (const Format& f : formats) {
        OdSmartPtr<OvMirenGiRasterImage> plain = OdRxObjectImpl<OvMirenGiRasterImage>::createObject();
        plain->m_depth = f.depth, plain->m_format = f.code;
        const auto info = plain->pixelFormat();
        EXPECT_EQ(info.bitsPerPixel, f.bpp) << f.depth;
        EXPECT_EQ(info.redOffset, f.red) << f.depth;
        EXPECT_EQ(info.redBits, f.redBits) << f.depth;
        EXPECT_EQ(info.alphaBits, f.alphaBits) << f.depth;
    }
}

TEST_F(RasterServices, EnginePalettesGiveTheLastFullyTransparentEntry)
{
    struct Case {
        std::vector<uint32_t> entries;
        int32_t depth, transparent;
        uint32_t colours;
    } cases[] = {
        {{0xFF000000, 0xFF111111, 0x00222222, 0xFF333333, 0xFF444444, 0x00555555}, 8, 5, 6},
        {{0xFF000000, 0xFF111111}, 8, -1, 2},
        {{0x00000000}, 24, -1, 0},  // above 8 bits no palette is kept
    };
    for (const Case& c : cases) {
        // The engine's palette is one block of words: a 0, the number of entries, then the entries
        // with alpha in the top byte. In the first case entries 2 and 5 have alpha 0, and the
        // later one, 5, is expected.
        std::vector<uint32_t> palette{0, uint32_t(c.entries.size())};
        palette.insert(palette.end(), c.entries.begin(), c.entries.end());
        std::vector<uint8_t> pixels(8 * 2);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
        RasterOriginalImageDesc desc{2, 2, c.depth, 16, c.depth == 8 ? 0x30803 : 0x21808};
        OdSmartPtr<OvMirenGiRasterImage> image = OdRxObjectImpl<OvMirenGiRasterImage>::createObject();
        // The descriptor, palette and pixels are made by hand, so this conversion is tested
        // without an engine bound.
        FillFromEngineImage(&desc, palette.data(), pixels.data(), 16, image.get());
        EXPECT_EQ(image->transparentColor(), c.transparent);
        EXPECT_EQ(image->numColors(), c.colours);
        // The low 16 bits of the engine's format are kept: 0x30803 becomes 0x0803.
        EXPECT_EQ(image->m_format, desc.pixelFormat & 0xFFFF);
        // The engine's top row (bytes 0..7) becomes the last.
        EXPECT_EQ(image->scanLines()[8], 0);
        EXPECT_EQ(image->scanLines()[0], 8);
    }
}

TEST_F(RasterServices, ImagesThroughTheEngineAndTheirClones)
{
    BindEngine(u"MirenRaster.dll");
    ASSERT_NE(Engine().alloc, nullptr);
    const testimg::Samples rgb = testimg::pattern(5, 3, 15);
    OdGiRasterImagePtr image = module_.loadRasterImage(png("rgb.png", rgb));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image->pixelWidth(), 5u);
    EXPECT_EQ(image->pixelHeight(), 3u);
    EXPECT_EQ(image->colorDepth(), 24u);
    EXPECT_EQ(mine(image)->numColors(), 0u);
    EXPECT_EQ(mine(image)->transparentColor(), -1);
    std::vector<uint8_t> bottom(image->scanLineSize());
    image->scanLines(bottom.data(), 0, 1);
    // The last row of the file, blue first.
    EXPECT_EQ(bottom[0], rgb.row(2)[2]);
    EXPECT_EQ(bottom[2], rgb.row(2)[0]);

    // A palette PNG whose entries 2 and 5 are fully transparent.
    std::vector<png_color> colours(6);
    for (int i = 0; i < 6; ++i) colours[i] = png_color{uint8_t(i * 40), uint8_t(i * 20), uint8_t(i * 10)};
    testimg::Samples indices = testimg::pattern(4, 2, 4);
    // The remainder keeps each index within the six palette entries, as the file would otherwise
    // name colours it does not have.
    for (auto& b : indices.bytes) b %= 6;
    OdGiRasterImagePtr indexed = module_.loadRasterImage(
        png("indexed.png", indices, testimg::PngOptions(PNG_COLOR_TYPE_PALETTE, 8, colours, {255, 255, 0, 255, 255, 0})));
    ASSERT_FALSE(indexed.isNull());
    EXPECT_EQ(indexed->colorDepth(), 8u);
    EXPECT_EQ(mine(indexed)->numColors(), 6u);
    EXPECT_EQ(mine(indexed)->transparentColor(), 5);

    // A clone shares everything and the handle; the handle outlives the source.
    OdSmartPtr<OvMirenGiRasterImage> copy = OdSmartPtr<OvMirenGiRasterImage>(static_cast<OvMirenGiRasterImage*>(image->clone().get()));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy->m_holder, mine(image)->m_holder);
    // One handle is counted twice, by the source and by its clone. Releasing the source brings the
    // count to 1, and the clone still answers.
    EXPECT_EQ(copy->m_holder->useCount.load(), 2);
    EXPECT_EQ(copy->scanLines(), mine(image)->scanLines());  // the bytes are shared
    image.release();
    EXPECT_EQ(copy->m_holder->useCount.load(), 1);
    EXPECT_EQ(copy->pixelWidth(), 5u);

    // An existing file the engine cannot decode gives an image of no pixels.
    OdGiRasterImagePtr broken = module_.loadRasterImage(write("broken.png", {1, 2, 3}));
    // This differs from a missing file, which gives null: a caller has to look at the size as well
    // as the pointer.
    ASSERT_FALSE(broken.isNull());
    EXPECT_EQ(broken->pixelWidth(), 0u);
    EXPECT_EQ(mine(broken)->numColors(), 0u);
}

TEST_F(RasterServices, TheModuleThroughTheKitsDynamicLinker)
{
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/RxRasterServices_x64.tx").c_str());
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(path, false);
    ASSERT_FALSE(module.isNull());
    // A second load answers with the same module object, but it counts as a load of its own and is
    // matched by the second unload at the end.
    OdRxModulePtr again = odrxDynamicLinker()->loadModule(path, false);
    EXPECT_EQ(module.get(), again.get());
    EXPECT_TRUE(module->moduleName().right(23).iCompare(u"RxRasterServices_x64.tx") == 0);
    OdRxRasterServicesPtr services = OdRxRasterServices::cast(module.get());
    ASSERT_FALSE(services.isNull());
    EXPECT_TRUE(services->loadRasterImage(OdString()).isNull());
    EXPECT_TRUE(services->loadRasterImage(OdString(u"/no/such.png")).isNull());
    OdGiRasterImagePtr image = services->loadRasterImage(png("linked.png", testimg::pattern(7, 4, 21)));
    ASSERT_FALSE(image.isNull());  // the module bound the engine at start-up
    EXPECT_EQ(image->pixelWidth(), 7u);
    // The image's code lives in the module, so the image has to go before the library is unloaded.
    image.release();

    // The library is already loaded, so this adds a reference to it, which FreeLibrary gives back
    // below.
    HMODULE library = LoadLibraryW(path.c_str());
    ASSERT_NE(library, nullptr);
    auto version = reinterpret_cast<OdRxGetAPIVersionFunc>(reinterpret_cast<void*>(GetProcAddress(library, "odrxGetAPIVersion")));
    auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(reinterpret_cast<void*>(GetProcAddress(library, "odrxCreateModuleObject")));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(create, nullptr);
    OdInt32 v[4] = {};
    version(v[0], v[1], v[2], v[3]);
    EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));
    HMODULE handle = library;
    EXPECT_EQ(create(handle), module.get());  // the one module object
    FreeLibrary(library);
    // The smart pointers go before the unloading, since releasing one afterwards would call into
    // code that is no longer mapped.
    services.release();
    module.release();
    again.release();
    odrxDynamicLinker()->unloadModule(path);
    odrxDynamicLinker()->unloadModule(path);
}

}  // namespace
