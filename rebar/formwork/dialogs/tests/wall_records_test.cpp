// The wall generator's records: the bar record's bytes, its unit conversion and the two registry values
// "CWallBarData" and "CSheetData" through the registry library, byte-exact, as regedit exports them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "ProcAddress.h"
#include "ShapeGroupSettings.h"
#include "TZDataBar.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "EdgeData.h"
#include "WallBarData.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Two lower-case digits a byte without separators, the same form the regedit listing takes below
// once its commas are removed.
std::string hex(const uint8_t* bytes, size_t size)
{
    std::string out;
    // Two digits and the terminator.
    char buffer[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
        out += buffer;
    }
    return out;
}

// The record's bytes as runs of non-zero 8-byte words "offset:hex", the rest zero.
std::string words(const WallBarData& bars)
{
    uint8_t image[WallBarData::kImageSize];
    bars.toImage(image);
    std::string out;
    for (size_t at = 0; at < sizeof image; at += 8) {
        const uint8_t zero[8] = {};
        // Zero words are left out, but any stray non-zero byte adds an entry, so comparing the
        // string still checks the whole image.
        if (std::memcmp(image + at, zero, 8) == 0) continue;
        out += std::to_string(at) + ":" + hex(image + at, 8) + " ";
    }
    return out;
}

// Words are little-endian: 6.0 is 0x4018000000000000 and shows as 0000000000001840. A word may
// also hold two 32-bit integers, as at 952, where ffffffff is the rounding type -1.
TEST(WallBarData, DefaultBytes)
{
    // 0.01, 0.012, 0.008; variant 0 and kindUsed 1; 0.15, 0.15, 0.408; pieces 6.0; covers 0.02; rounding
    // type -1, rounding 0.01 twice; factors 1.0.
    EXPECT_EQ(words(WallBarData{}),
              "32:7b14ae47e17a843f 40:fa7e6abc7493883f 48:fca9f1d24d62803f 64:0000000001000000 "
              "72:0100000001000000 80:333333333333c33f 88:333333333333c33f 96:e9263108ac1cda3f "
              "104:0000000000001840 112:0000000000001840 120:0000000000001840 128:7b14ae47e17a943f "
              "136:7b14ae47e17a943f 952:ffffffff00000000 960:7b14ae47e17a843f 968:7b14ae47e17a843f "
              "984:000000000000f03f 992:000000000000f03f ");

    // All three settings differ from the record's defaults of -1, 0.01 and 0.01, so a field that
    // is not taken over shows.
    TZDataBar bar;
    bar.RoundingType = 2;
    bar.Rounding = 0.05;
    bar.RoundingLineSeg = 0.025;
    WallBarData bars;
    bars.applyBarSettings(bar);
    EXPECT_EQ(bars.roundingType, 2);
    EXPECT_EQ(bars.rounding, 0.05);
    EXPECT_EQ(bars.roundingLineSeg, 0.025);
}

TEST(WallBarData, ImagesOfAnotherSizeAndUnterminatedTexts)
{
    WallBarData bars;
    // A mark that differs from the default 0: it must outlive each refused image and give way to
    // the accepted one.
    bars.offset1 = 7;
    // One byte longer than a record, so that the size 1001 still describes memory that exists.
    uint8_t image[WallBarData::kImageSize + 1] = {};
    // A short or long value is no record: nothing of it is taken.
    for (size_t size : {size_t{0}, size_t{84}, size_t{999}, size_t{1001}}) {
        EXPECT_FALSE(bars.fromImage(image, size)) << size;
        EXPECT_EQ(bars.offset1, 7) << size;
    }
    EXPECT_FALSE(bars.fromImage(nullptr, WallBarData::kImageSize));

    std::memset(image, 0, sizeof image);
    // Writes the low byte of each 16-bit character, the high one staying 0. The 800 bytes are two
    // texts of 50 characters and three layers of 100, with no terminator between them.
    for (size_t at = 144; at < 944; at += 2) image[at] = 'A';
    ASSERT_TRUE(bars.fromImage(image, WallBarData::kImageSize));
    // The last place of each field is given up for a terminator, which leaves 49 of 50 characters
    // here and 99 of 100 in the layers.
    EXPECT_EQ(std::u16string(bars.steelClass), std::u16string(49, u'A'));
    EXPECT_EQ(std::u16string(bars.steelClass2), std::u16string(49, u'A'));
    for (const auto& layer : bars.layer) EXPECT_EQ(std::u16string(layer), std::u16string(99, u'A'));
    EXPECT_EQ(bars.offset1, 0);
}

// The base plug-in this program's code finds by name is the tests' double, in any order of the tests: the
// module cache keeps the module its first look-up found, and a test drawing a slide would otherwise have
// had it load the real one from bin before the double's test ran.
class BaseDoubleFirst : public ::testing::Environment {
public:
    // Not freed here on purpose of the cache: the double has to stay loaded for the whole run.
    void SetUp() override { ASSERT_TRUE(LoadLibraryW(win::utf8ToUtf16(FORMWORK_TEST_BASE).c_str())); }
};
// The variable is there only for its initialiser, which registers the environment before main runs
// the tests. Googletest owns the object from then on and deletes it.
[[maybe_unused]] ::testing::Environment* const baseDoubleFirst =
    ::testing::AddGlobalTestEnvironment(new BaseDoubleFirst);

// Over the base plug-in's double at 1000 drawing units per metre: the twelve lengths and nothing else.
TEST(WallBarData, UnitsOfTheTwelveLengths)
{
    WallBarData bars;
    // A further load of the library the environment already holds; the FreeLibrary at the end
    // balances this one only.
    HMODULE base = LoadLibraryW(win::utf8ToUtf16(FORMWORK_TEST_BASE).c_str());
    ASSERT_TRUE(base);
    GetProcAs<void (*)(double)>(base, "BaseKit_SetUnits")(1000.0);
    // This points to the double's own data, so what is set here is seen by later callers until it
    // is put back.
    TZDataConcrete* concrete = GetProcAs<TZDataConcrete* (*)()>(base, "BaseKit_Concrete")();
    concrete->dataBar.RoundingType = 1;
    concrete->dataBar.Rounding = 0.005;
    bars = WallBarData::withCurrentDefaults();
    EXPECT_EQ(bars.roundingType, 1);
    EXPECT_EQ(bars.rounding, 0.005);
    // Resets the double for the other tests. The record has taken its rounding already and keeps
    // 0.005, hence the 5 expected below.
    concrete->dataBar.copyFrom(TZDataBar());

    bars.offset1 = 0.1;
    bars.offset2 = 0.2;
    UnitsAndInputs units;
    bars.toDrawingUnits(units);
    const double shown[] = {bars.offset1,    bars.offset2,    bars.diameter[0], bars.diameter[1],
                            bars.diameter[2], bars.spacing[0], bars.spacing[1], bars.spacing[2],
                            bars.cover[0],   bars.cover[1],   bars.rounding,    bars.roundingLineSeg};
    // Metres times 1000: the third spacing's 0.408 becomes 408, and the line segment rounding's
    // default 0.01 becomes 10.
    const double expected[] = {100, 200, 10, 12, 8, 150, 150, 408, 20, 20, 5, 10};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(shown[i], expected[i], 1e-9) << i;
    // Piece lengths and factors are not among the twelve, so they keep their values; a converted
    // piece would read 6000.
    EXPECT_EQ(bars.pieces[0], 6.0);
    EXPECT_EQ(bars.factor[1], 1.0);
    // The way back divides by the same factor, so the values return to within floating-point
    // error.
    bars.toStorageUnits(units);
    EXPECT_NEAR(bars.cover[0], 0.02, 1e-15);
    EXPECT_NEAR(bars.spacing[2], 0.408, 1e-15);
    EXPECT_NEAR(bars.roundingLineSeg, 0.01, 1e-15);
    FreeLibrary(base);
}

// Gives each test a registry file of its own in a temporary folder, so the tests never touch the
// registry of the user who runs them.
class WallRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("wall-records-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Set before the registry library is loaded and a key opened, so that the first access
        // already goes to the test's file.
        win::registrySetPath((dir / "registry.db").string());
        registry = std::make_unique<TzRegistry>(0, win::utf8ToUtf16(REG_DLL).c_str());
        // Stops the test here if the library's entry point was not found, before anything is
        // called through it.
        ASSERT_TRUE(registry->GetTzBin);
    }
    void TearDown() override
    {
        // The registry object goes first, so that it no longer uses the folder when that is
        // removed.
        registry.reset();
        // With an error code remove_all reports a failure instead of throwing, so a leftover file
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The tests pair each open with a CloseTzKey before they open the next subsection.
    void open(const char16_t* subsection) { ASSERT_TRUE(registry->openTzKey(wall_keys::kSection, subsection)); }
    // Runs regedit as a separate process on the same registry file, which proves that the values
    // reached the file and are not just held in this program's memory.
    std::string exported(const std::string& key)
    {
        const fs::path out = dir / "out.reg";
        // The quotes are needed because the key contains spaces.
        const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + ORVA_BIN_DIR +
                                    "/regedit.exe' /e '" + out.string() + "' '" + key + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(out, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::u16string wide;
        // The export is UTF-16 with the low byte first: the loop starts behind the two bytes of
        // the byte order mark and joins pairs, 22 00 giving a quotation mark.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            wide.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        return win::utf16ToUtf8(wide);
    }

    fs::path dir;
    std::unique_ptr<TzRegistry> registry;
};

TEST_F(WallRegistry, RoundTripsByteExact)
{
    WallBarData bars;
    // Differs from the default 0.408, so a read that left the record untouched would not pass.
    bars.spacing[2] = 0.2;
    bars.choiceB = 3;
    std::u16string layer = u"Výztuž";
    // Copies no terminator; the text ends because the rest of the field is zero in a new record.
    std::copy(layer.begin(), layer.end(), bars.layer[1]);
    ShapeGroupSettings sheet;
    sheet.setSteelClass(0, 2);
    sheet.setDiameter(1, 4);

    open(u"WallBarCSN");
    WriteWallBarData(*registry, bars);
    registry->CloseTzKey();
    open(u"SheetWallCSN");
    WriteWallSheetData(*registry, sheet);
    registry->CloseTzKey();

    // Fresh records, so the values set above can only come from the registry.
    WallBarData read;
    ShapeGroupSettings readSheet;
    open(u"WallBarCSN");
    ASSERT_TRUE(ReadWallBarData(*registry, read));
    registry->CloseTzKey();
    open(u"SheetWallCSN");
    ASSERT_TRUE(ReadWallSheetData(*registry, readSheet));
    registry->CloseTzKey();

    // Comparing images instead of single fields covers every stored byte, also those no field
    // comparison would name.
    uint8_t a[WallBarData::kImageSize], b[WallBarData::kImageSize];
    bars.toImage(a);
    read.toImage(b);
    EXPECT_EQ(hex(a, sizeof a), hex(b, sizeof b));
    uint8_t s[ShapeGroupSettings::kImageSize], t[ShapeGroupSettings::kImageSize];
    sheet.toImage(s);
    readSheet.toImage(t);
    EXPECT_EQ(hex(s, sizeof s), hex(t, sizeof t));

    // regedit shows the same bytes: 1000 of them, the spacing's 0.2 at 96, the layer's "V" at 544.
    const std::string bars_reg = exported("HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoFormwork\\WallBarCSN");
    const size_t value = bars_reg.find("\"CWallBarData\"=hex:");
    ASSERT_NE(value, std::string::npos) << bars_reg;
    std::string listed;
    // 19 is the length of the searched text "CWallBarData"=hex: with its quotes, so the loop
    // starts at the first digit and ends with the value's last line.
    for (size_t i = value + 19; i < bars_reg.size() && bars_reg[i] != '\r' && bars_reg[i] != '\n'; ++i) {
        // A backslash continues the value on the next line. The line break and indentation are
        // skipped here, or the loop would take the break for the value's end.
        if (bars_reg[i] == '\\') {
            while (i + 1 < bars_reg.size() && (bars_reg[i + 1] == '\r' || bars_reg[i + 1] == '\n' ||
                                               bars_reg[i + 1] == ' '))
                ++i;
            continue;
        }
        if (bars_reg[i] != ',') listed += bars_reg[i];
    }
    EXPECT_EQ(listed, hex(a, sizeof a));
    const std::string sheet_reg = exported("HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\PvReoFormwork\\SheetWallCSN");
    // The steel class 2 set at index 0 comes first as 02,00,00,00; the four ff bytes after it are
    // a -1.
    EXPECT_NE(sheet_reg.find("\"CSheetData\"=hex:02,00,00,00,ff,ff,ff,ff"), std::string::npos) << sheet_reg;
}

TEST_F(WallRegistry, ValuesOfAnotherSizeLeaveTheRecords)
{
    uint8_t bytes[1001];
    // A non-zero filling, so that any byte wrongly taken would change the marks 5 and 9.
    std::memset(bytes, 0x11, sizeof bytes);
    WallBarData bars;
    bars.offset2 = 5;
    ShapeGroupSettings sheet;
    sheet.setSteelClass(2, 9);
    open(u"WallBarEUR");
    for (uint32_t size : {1u, 84u, 999u, 1001u}) {
        registry->SetTzBin(u"CWallBarData", bytes, size);
        // 84 bytes would fit the sheet record, so that round stores 83 for it, while 84 remains a
        // wrong size for the bar record.
        registry->SetTzBin(u"CSheetData", bytes, size == 84u ? 83u : size);
        EXPECT_FALSE(ReadWallBarData(*registry, bars)) << size;
        EXPECT_FALSE(ReadWallSheetData(*registry, sheet)) << size;
    }
    EXPECT_FALSE(ReadWallBarData(*registry, bars));  // nor a missing value
    registry->CloseTzKey();
    EXPECT_EQ(bars.offset2, 5);
    int32_t steel = 0;
    sheet.getSteelClass(2, steel);
    EXPECT_EQ(steel, 9);
}

}  // namespace

// The edge list's stored widths: only a value read as a DWORD (four binary bytes are) that a list column
// can take replaces a width.
TEST_F(WallRegistry, EdgeColumnWidths)
{
    open(u"BarLocationCSN");
    // As a signed number 0xFFFFFFFF is -1. It and 70000 are refused as widths, although both are
    // stored as proper DWORDs.
    const uint32_t wide = 120, autoSize = 0xFFFFFFFF, huge = 70000;
    registry->SetTzDword(u"Poradi", &wide);
    registry->SetTzDword(u"Barva", &autoSize);
    registry->SetTzDword(u"Vytazeni", &huge);
    // Four binary bytes count as a DWORD, so this gives the second 120; the string "90" below is
    // not converted and changes nothing.
    registry->SetTzBin(u"Delka", &wide, sizeof wide);
    registry->SetTzString(u"Kotveni_A", u"90");
    // The widths passed in serve as defaults: an entry without a usable stored value keeps its
    // number.
    int32_t widths[6] = {50, 100, 75, 75, 75, 75};
    FormworkDialogs::ReadEdgeColumnWidths(*registry, widths);
    registry->CloseTzKey();
    const int32_t expected[6] = {120, 100, 75, 120, 75, 75};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(widths[i], expected[i]) << i;
}
