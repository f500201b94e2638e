// The settings export file: the export of a default store against its golden file, export and import
// round trips, and the reading rules (missing and empty keys, numbers with tails, flags, texts, section 2's
// rules, the project parameters, values the records' users cannot take).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SettingsFile.h"
#include "TZDataStore.h"
#include "project_fixture.h"

namespace {

using namespace project_test;

// The tests go through real files in the scratch directory, so they cover the profile calls as
// well as the table. The modules are loaded once for the whole suite.
class SettingsFile : public ScratchTest {
protected:
    static void SetUpTestSuite() { loadModules(false); }
    // Returns the raw bytes of the file, so line ends and encoding are compared too. A second name
    // keeps two exports of one test apart.
    std::string exported(TZDataStore& store, const std::string& name = "out.dat")
    {
        ExportSettingsFile(store, path(name).c_str());
        return read(dir / name);
    }
    // Writes the text as in.dat and imports that file; a later call in the same test replaces it.
    void import(TZDataStore& store, const std::string& text)
    {
        writeFile(dir / "in.dat", text);
        ImportSettingsFile(store, path("in.dat").c_str());
    }
};

// Building a string from a null pointer is undefined, so a missing text becomes a visible word
// that a comparison can report.
std::u16string str(const char16_t* text) { return text ? text : u"(null)"; }

// Sections 1 to 10 in order, keys in table order, "%f" reals, "1"/"0" flags, CR LF, ANSI; texts without a
// value write no key, the computed parameters always stand.
TEST_F(SettingsFile, DefaultStoreMatchesTheGoldenFile)
{
    TZDataStore store;
    const std::string text = exported(store);
    const fs::path golden = fs::path(GOLDEN_DIR) / "default_settings.dat";
    // With this variable set, the golden file is rewritten first and then compared with the text
    // just put there, so the comparison says nothing about the change. Read the difference in the
    // golden file before keeping it.
    if (std::getenv("PROJECT_UPDATE_GOLDEN")) writeFile(golden, text);
    EXPECT_EQ(text, read(golden));
    // Looks at the first section header that follows a line end: in CR LF form, "\n[" stands one
    // place after "\r\n[". If neither is found, npos is compared with npos + 1, which is 0, and
    // the check fails as well.
    EXPECT_EQ(text.find("\n["), text.find("\r\n[") + 1) << "lines end with CR LF";
}

// Export after other content: the file is written anew.
TEST_F(SettingsFile, ExportReplacesAnExistingFile)
{
    // One foreign section and one foreign key inside a section that export writes itself; merging
    // into the old file would keep both.
    writeFile(dir / "out.dat", "[Other]\r\nKey=1\r\n[TZDataCommon]\r\nExtra=2\r\n");
    TZDataStore store;
    const std::string text = exported(store);
    EXPECT_EQ(text.find("Other"), std::string::npos);
    EXPECT_EQ(text.find("Extra"), std::string::npos);
    // rfind from position 0 can match only at the start, so this asks whether the file begins with
    // that header.
    EXPECT_EQ(text.rfind("[TZDataCommon]", 0), 0u);
}

// Export, import into another store, export again: the same file; reals come back with six decimals.
TEST_F(SettingsFile, RoundTripKeepsEveryCarriedField)
{
    TZDataStore first;
    first.common.Units = 39.37007874015748;
    first.common.DimUnits = -1;
    first.common.Scale = 12.5;
    first.common.AnglePrecision = 2;
    first.concrete.setConcreteClass(u"C25/30");
    first.concrete.Standard = 2;
    first.concrete.SizeTextScale = false;
    first.concrete.dataBar.setSteelClassEUR(u"B500B");
    // Too small for six decimals, so it is written as 0.000000.
    first.concrete.dataBar.MinLenSectBar = 0.0000004;
    first.concrete.dataBarDraw.setBarRowParallelDescMask(u"%n %d");
    first.concrete.dataItemingNet.BoxWidth = 0.02;
    first.concrete.dataFormworkDraw.setCutName(u"A-A");
    first.concrete.dataConcreteDim.ExtendLinealways = true;
    first.documentation.setUserValue(5, u"Mr. Brown");
    const std::string text = exported(first);

    TZDataStore second;
    // Differs from both the default and the expected 0, so the check below passes only if the zero
    // was really read and stored.
    second.concrete.dataBar.MinLenSectBar = 3;
    import(second, text);
    // Rounding happens once: 39.370079 prints as the same six decimals again, so the second export
    // equals the first byte for byte.
    EXPECT_EQ(exported(second, "again.dat"), text);
    EXPECT_DOUBLE_EQ(second.common.Units, 39.370079);
    EXPECT_EQ(second.common.DimUnits, -1);
    EXPECT_EQ(second.common.Scale, 12.5);
    EXPECT_EQ(str(second.concrete.getConcreteClass()), u"C25/30");
    EXPECT_EQ(second.concrete.Standard, 2);
    EXPECT_FALSE(second.concrete.SizeTextScale);
    EXPECT_EQ(second.concrete.dataBar.MinLenSectBar, 0.0);
    EXPECT_EQ(str(second.concrete.dataFormworkDraw.CutName), u"A-A");
    EXPECT_TRUE(second.concrete.dataConcreteDim.ExtendLinealways);
    EXPECT_EQ(str(second.documentation.getUserValue(5)), u"Mr. Brown");
}

TEST_F(SettingsFile, ReadingRules)
{
    // Each case holds a file text, an optional step that prepares the store, and a check after the
    // import. Checks on fields that a file does not set rely on the defaults of a new store.
    const struct {
        const char* name;
        std::string file;
        std::function<void(TZDataStore&)> prepare;
        std::function<void(const TZDataStore&)> check;
    } cases[] = {
        {"empty value leaves the field", "[TZDataBar]\r\nFirstItem=\r\nGammaS=  \r\n", nullptr,
         [](const TZDataStore& s) {
             // The defaults survive: the blanks after GammaS= are stripped by the profile call,
             // which makes that value as empty as the first.
             EXPECT_EQ(s.concrete.dataBar.FirstItem, 1);
             EXPECT_EQ(s.concrete.dataBar.GammaS, 1.0);
         }},
        {"numbers with tails", "[TZDataBar]\r\nFirstItem=x12\r\nRoundingType=7abc\r\n[TZDataConcrete]\r\nGammaC=1.35x\r\n",
         nullptr,
         [](const TZDataStore& s) {
             // x12 has no leading digits and yields 0, which is stored because FirstItem has no
             // limit.
             EXPECT_EQ(s.concrete.dataBar.FirstItem, 0);
             EXPECT_EQ(s.concrete.dataBar.RoundingType, 7);
             EXPECT_EQ(s.concrete.GammaC, 1.35);
         }},
        {"integers beyond 32 bits are held at the limit", "[TZDataBar]\r\nFirstItem=99999999999\r\n", nullptr,
         [](const TZDataStore& s) { EXPECT_EQ(s.concrete.dataBar.FirstItem, 2147483647); }},
        {"flags 2 and x", "[TZDataBar]\r\nSectionMeasure=2\r\nCheckHideItem=x\r\n", nullptr,
         [](const TZDataStore& s) {
             EXPECT_TRUE(s.concrete.dataBar.SectionMeasure);
             EXPECT_FALSE(s.concrete.dataBar.CheckHideItem);
         }},
        {"a missing flag keeps its value", "[TZDataBar]\r\nGammaS=1.15\r\n",
         [](TZDataStore& s) { s.concrete.dataBar.SectionMeasure = true; },
         [](const TZDataStore& s) {
             // The key is absent and true is not what an absent key would give SizeTextScale, so
             // this shows the fallback taken from the field.
             EXPECT_TRUE(s.concrete.dataBar.SectionMeasure);
             EXPECT_EQ(s.concrete.dataBar.GammaS, 1.15);
         }},
        {"no section 2 switches SizeTextScale off only", "[TZDataCommon]\r\nScale=20\r\n",
         [](TZDataStore& s) { s.concrete.Standard = 1; },
         [](const TZDataStore& s) {
             // Only SizeTextScale treats its absent key as off; the class, standard and factor of
             // the same section keep what they had.
             EXPECT_FALSE(s.concrete.SizeTextScale);
             EXPECT_EQ(str(s.concrete.getConcreteClass()), u"B30");
             EXPECT_EQ(s.concrete.Standard, 1);
             EXPECT_EQ(s.concrete.GammaC, 1.5);
             EXPECT_EQ(s.common.Scale, 20.0);
         }},
        {"a standard without a class is ignored", "[TZDataConcrete]\r\nStandard=2\r\nSizeTextScale=1\r\n", nullptr,
         [](const TZDataStore& s) {
             // Standard=2 is present but its predecessor ConcreteClass is not. SizeTextScale has
             // no such tie and is still read.
             EXPECT_EQ(s.concrete.Standard, 0);
             EXPECT_TRUE(s.concrete.SizeTextScale);
         }},
        {"a standard beside a class", "[tzdataconcrete]\r\n  conCRETEclass = C30/37 \r\nSTANDARD=2\r\n", nullptr,
         [](const TZDataStore& s) {
             // Section and key names match in any case, and the blanks around key and value are
             // dropped.
             EXPECT_EQ(str(s.concrete.getConcreteClass()), u"C30/37");
             EXPECT_EQ(s.concrete.Standard, 2);
         }},
        {"a text of 600 characters keeps 499", "[TZDataBarDraw]\r\nBarDraw=3\r\nBarPerpenDescMask=" + std::string(600, 'a') + "\r\n",
         nullptr,
         [](const TZDataStore& s) {
             // The buffer of 500 gives up one place to the terminator. BarDraw comes first in the
             // file but after the masks in the table, and is still found.
             EXPECT_EQ(str(s.concrete.dataBarDraw.getBarPerpenDescMask()), std::u16string(499, u'a'));
             EXPECT_EQ(s.concrete.dataBarDraw.BarDraw, 3);
         }},
        {"keys of section 7 in section 6 are ignored", "[TZDataItemingBar]\r\nBoxWidth=5\r\nDiaType=2\r\n", nullptr,
         [](const TZDataStore& s) {
             // 0.0075 is the default of the net record; the bar section has no BoxWidth entry, so
             // the 5 is never looked up.
             EXPECT_EQ(s.concrete.dataItemingNet.BoxWidth, 0.0075);
             EXPECT_EQ(s.concrete.dataItemingBar.DiaType, 2);
         }},
        {"Value_05 alone; Value_13 is recomputed", "[TZDataDocumentation]\r\nValue_05=Brown\r\nValue_13=1:7\r\n",
         nullptr,
         [](const TZDataStore& s) {
             TZDataStore copy;
             copy.copyFrom(s);
             EXPECT_EQ(str(copy.documentation.getUserValue(5)), u"Brown");
             EXPECT_EQ(str(copy.documentation.getUserText(5)), u"Parameter 5");
             // The value follows the store's Scale, 50 by default, and not the 1:7 in the file.
             EXPECT_EQ(str(copy.getDocumentation().getUserValue(13)), u"1:50");
         }},
        {"another format changes nothing but SizeTextScale", "\x89PNG\r\n\x1a\n\x00\x01garbage=1\r\n", nullptr,
         [](const TZDataStore& s) {
             TZDataStore fresh;
             EXPECT_FALSE(s.concrete.SizeTextScale);
             EXPECT_EQ(s.common.Units, fresh.common.Units);
             EXPECT_EQ(str(s.concrete.dataItemingBar.getTextStyleNumItem()),
                       str(fresh.concrete.dataItemingBar.getTextStyleNumItem()));
         }},
        // Values the records' users divide by or look up: refused, the field stays.
        {"unit factors of 0 or below", "[TZDataCommon]\r\nUnits=0\r\nTextUnits=-5\r\nDimUnits=-2\r\nScale=0\r\n",
         nullptr,
         [](const TZDataStore& s) {
             // 0 and -5 fail the test for a positive number, and -2 is neither positive nor the
             // marker -1, so all four defaults stay.
             EXPECT_EQ(s.common.Units, 1000.0);
             EXPECT_EQ(s.common.TextUnits, 1000.0);
             EXPECT_EQ(s.common.DimUnits, 1000.0);
             EXPECT_EQ(s.common.Scale, 50.0);
         }},
        {"the special metre format of dimensions", "[TZDataCommon]\r\nDimUnits=-1\r\nUnits=100\r\nScale=nan\r\n",
         nullptr,
         [](const TZDataStore& s) {
             EXPECT_EQ(s.common.DimUnits, -1.0);
             EXPECT_EQ(s.common.Units, 100.0);
             // nan is refused because the comparison with 0 is false for it.
             EXPECT_EQ(s.common.Scale, 50.0);
         }},
        {"a standard outside 0 to 4", "[TZDataConcrete]\r\nConcreteClass=C20/25\r\nStandard=7\r\n", nullptr,
         [](const TZDataStore& s) {
             // The class is present, so Standard is looked at and then refused by its range: the
             // two conditions are separate.
             EXPECT_EQ(str(s.concrete.getConcreteClass()), u"C20/25");
             EXPECT_EQ(s.concrete.Standard, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so no case sees the fields another one changed.
        TZDataStore store;
        // An empty std::function would throw when called, so cases without preparation are skipped
        // here.
        if (c.prepare) c.prepare(store);
        import(store, c.file);
        c.check(store);
    }
}

// A text without a value has no key, and importing that file leaves the field as it was.
TEST_F(SettingsFile, TextWithoutValueWritesNoKey)
{
    TZDataStore store;
    store.concrete.dataBarDraw.setBarPerpenDescMask(nullptr);
    const std::string text = exported(store);
    EXPECT_EQ(text.find("BarPerpenDescMask"), std::string::npos);
    TZDataStore other;
    // A text of its own tells a field left alone from one that the import cleared.
    other.concrete.dataBarDraw.setBarPerpenDescMask(u"%n");
    import(other, text);
    EXPECT_EQ(str(other.concrete.dataBarDraw.getBarPerpenDescMask()), u"%n");
}

// UTF-16 with a byte-order mark reads as the ANSI form does.
TEST_F(SettingsFile, ImportsUtf16WithByteOrderMark)
{
    const std::u16string text = u"[TZDataConcrete]\r\nConcreteClass=C35/45\u00e9\r\nStandard=1\r\n[TZDataCommon]\r\nUnits=100\r\n";
    // FF FE marks little-endian UTF-16, so the loop writes the low byte first: C, 0x0043, becomes
    // 43 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    TZDataStore store;
    import(store, bytes);
    // The accented letter lies outside ASCII, so it arrives intact only if the file was decoded as
    // UTF-16.
    EXPECT_EQ(str(store.concrete.getConcreteClass()), u"C35/45\u00e9");
    EXPECT_EQ(store.concrete.Standard, 1);
    EXPECT_EQ(store.common.Units, 100.0);
}

}  // namespace
