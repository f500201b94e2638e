// The settings records of a schedule: their defaults, the name checks against the working drawing, the
// copies, and their registry form as regedit exports it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTableRecord.h"
#include "TableData.h"
#include "TzRegistry.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::u16string text(const char16_t* t) { return t ? std::u16string(t) : std::u16string(u"(none)"); }

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/table-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        win::registrySetPath((dir / "registry.db").string());
        db = OdDbDatabase::create();
        oddbHostAppServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        oddbHostAppServices()->setWorkingDatabase(nullptr);
        win::registrySetPath("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void addTextStyle(const char16_t* name) {
        OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        style->setName(name);
        styles->add(style);
    }
    void addLinetype(const char16_t* name) {
        OdDbLinetypeTablePtr types = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLinetypeTableRecordPtr type = OdDbLinetypeTableRecord::createObject();
        type->setName(name);
        types->add(type);
    }

    // The key as regedit exports it, in UTF-8 with its line ends.
    std::string exported(const std::string& key) {
        const fs::path out = dir / "out.reg";
        const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" +
                                    std::string(ORVA_BIN_DIR) + "/regedit.exe' /e '" + out.string() + "' '" + key +
                                    "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(out, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::u16string wide;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) wide.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        return win::utf16ToUtf8(wide);
    }

    fs::path dir;
    OdDbDatabasePtr db;
};

// Defaults of every record; the auxiliary sketch line is dashed whether or not the drawing has that
// linetype, and the frame keeps a smaller gap to its texts than the other lines.
TEST_F(RecordsTest, DefaultsOfTheRecords) {
    for (bool hasDashed : {false, true}) {
        if (hasDashed) addLinetype(u"DASHED");
        TableData data;
        EXPECT_EQ(text(data.schemeAuxLine.linetypeName), u"DASHED") << hasDashed;
        EXPECT_EQ(data.frameLine.offset, 0.33);
        for (const LineData* line : {&data.headLine, &data.horzLine, &data.vertLine, &data.sumRowLine,
                                     &data.schemeLine, &data.schemeAuxLine})
            EXPECT_EQ(line->offset, 0.4);
        EXPECT_EQ(data.frameLine.height, 0.03);
        EXPECT_EQ(text(data.frameLine.getText()), u"");
        EXPECT_EQ(data.tableKind, -1);
        EXPECT_EQ(data.diaStyle, -1);
        EXPECT_EQ(data.segStyle, -1);
        EXPECT_EQ(data.inscription, nullptr);
        const int32_t textColours[] = {2, 4, 3, 2, 2, 2, 2, 3};
        const TextData* texts[] = {&data.docText, &data.inscrText, &data.headText, &data.columnText,
                                   &data.tableText, &data.schemeText1, &data.schemeText2, &data.footText};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(texts[i]->colour, textColours[i]) << i;
            EXPECT_EQ(texts[i]->height, 0.0025);
            EXPECT_EQ(texts[i]->widthFactor, 1.0);
            EXPECT_EQ(texts[i]->lineWeight, -1);
            EXPECT_EQ(text(texts[i]->getStyle()), u"STANDARD");
        }
        const int32_t lineColours[] = {3, 3, 7, 7, 3, 1, 1};
        const LineData* lines[] = {&data.frameLine, &data.headLine, &data.horzLine, &data.vertLine,
                                   &data.sumRowLine, &data.schemeLine, &data.schemeAuxLine};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[i]->colour, lineColours[i]) << i;
    }
    RowTableData row;
    EXPECT_EQ(row.drawClassSteel, 1);
    EXPECT_EQ(row.steelMark, 1);
    EXPECT_EQ(row.leftOver, 5.0);
    TableFootData foot;
    EXPECT_EQ(foot.kind, -1);

    // Without a working drawing no name can be checked: the records hold none.
    oddbHostAppServices()->setWorkingDatabase(nullptr);
    TableData bare;
    EXPECT_EQ(bare.schemeAuxLine.linetypeName, nullptr);
    EXPECT_EQ(text(bare.schemeAuxLine.getText()), u"");
}

// A name the working drawing lacks becomes the fallback; assignment checks the name again against the
// drawing current at that time.
TEST_F(RecordsTest, NamesAreCheckedAgainstTheWorkingDrawing) {
    addTextStyle(u"ROMANS");
    addLinetype(u"HIDDEN");
    TextData styled(1);
    styled.setStyle(u"romans");
    EXPECT_EQ(text(styled.getStyle()), u"romans");
    styled.setStyle(u"MISSING");
    EXPECT_EQ(text(styled.getStyle()), u"STANDARD");
    styled.setStyle(nullptr);
    EXPECT_EQ(styled.getStyle(), nullptr);
    LineData line(1);
    line.setLinetype(u"HIDDEN");
    EXPECT_EQ(text(line.getText()), u"HIDDEN");
    line.setLinetype(u"GONE");
    EXPECT_EQ(text(line.getText()), u"DASHED");

    styled.setStyle(u"ROMANS");
    styled.height = 0.5;
    styled.lineWeight = 35;
    OdDbDatabasePtr other = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(other.get());
    TextData copy(7);
    copy = styled;
    EXPECT_EQ(text(copy.getStyle()), u"STANDARD");
    EXPECT_EQ(copy.height, 0.5);
    EXPECT_EQ(copy.colour, 1);
    EXPECT_EQ(copy.lineWeight, 35);
    oddbHostAppServices()->setWorkingDatabase(db.get());
    copy = styled;
    EXPECT_EQ(text(copy.getStyle()), u"ROMANS");
    copy = copy;
    EXPECT_EQ(text(copy.getStyle()), u"ROMANS");
}

// The format page's copy leaves what other pages own; the full copy takes all, texts as copies.
TEST_F(RecordsTest, CopiesOfTheTableRecord) {
    TableData source;
    source.pageWidth = 0.42;
    source.zigZagFrame = 1;
    source.drawInscription = 1;
    source.drawDocumentation = 1;
    source.documentationOnAllPages = 1;
    source.drawPageCount = 1;
    source.alignMode = 3;
    source.docText.height = 0.01;
    source.inscrText.height = 0.02;
    source.footText.colour = 6;
    source.schemeAuxLine.lineType = 1;
    source.setInscription(u"Schedule");
    source.setSignItem(u"Pos.");
    source.setLogoDwgName(u"logo.dwg");

    TableData format;
    format.assignFormat(source);
    EXPECT_EQ(format.pageWidth, 0.42);
    EXPECT_EQ(format.zigZagFrame, 1);
    EXPECT_EQ(format.inscrText.height, 0.02);
    EXPECT_EQ(format.footText.colour, 6);
    EXPECT_EQ(format.schemeAuxLine.lineType, 1);
    EXPECT_EQ(format.drawInscription, 0);
    EXPECT_EQ(format.drawDocumentation, 0);
    EXPECT_EQ(format.documentationOnAllPages, 0);
    EXPECT_EQ(format.drawPageCount, 0);
    EXPECT_EQ(format.alignMode, 0);
    EXPECT_EQ(format.docText.height, 0.0025);
    EXPECT_EQ(format.getInscription(), nullptr);
    EXPECT_EQ(format.getSignItem(), nullptr);
    EXPECT_EQ(format.getLogoDwgName(), nullptr);

    TableData full(source);
    EXPECT_EQ(full.alignMode, 3);
    EXPECT_EQ(full.docText.height, 0.01);
    EXPECT_EQ(text(full.getSignItem()), u"Pos.");
    EXPECT_NE(full.getInscription(), source.getInscription());
    source.setInscription(nullptr);
    full = source;
    EXPECT_EQ(full.getInscription(), nullptr);
    EXPECT_EQ(text(full.getLogoDwgName()), u"logo.dwg");

    TableFootData foot;
    OdArray<const char16_t*> heads;
    heads.append(u"Mark");
    heads.append(nullptr);
    heads.append(u"Length");
    foot.setHeadTexts(heads);
    ASSERT_EQ(foot.headTexts.size(), 2u);
    EXPECT_EQ(text(foot.headText(1)), u"Length");
    foot.appendFootText(u"Total");
    foot.appendFootText(nullptr);
    EXPECT_EQ(foot.footTexts.size(), 1u);
    EXPECT_ANY_THROW(foot.footText(1));
    foot.setHeadTexts(OdArray<const char16_t*>());
    EXPECT_TRUE(foot.headTexts.isEmpty());
}

// The registry form, byte for byte as regedit exports it; a record without names writes no style and
// an empty linetype.
TEST_F(RecordsTest, RegistryFormAsRegeditExportsIt) {
    TextData head(3);
    head.lineWeight = 25;
    head.save(u"COLUMNTABLE", 1);
    TextData bare(2);
    bare.setStyle(nullptr);
    bare.save(u"COLUMNTABLE", 2);
    LineData frame(3);
    frame.offset = 0.33;
    frame.save(u"COLUMNTABLE", 1);
    EXPECT_EQ(exported("HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\COLUMNTABLE"),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\COLUMNTABLE]\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\COLUMNTABLE\\LineData1]\r\n"
              "\"COL\"=hex:03,00,00,00\r\n"
              "\"HEI\"=hex:b8,1e,85,eb,51,b8,9e,3f\r\n"
              "\"LNTYPE\"=hex:00,00,00,00\r\n"
              "\"OFF_01\"=hex:1f,85,eb,51,b8,1e,d5,3f\r\n"
              "\"LWEIGHT\"=dword:ffffffff\r\n"
              "\"LTYPE\"=\"\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\COLUMNTABLE\\TextData1]\r\n"
              "\"LWEIGHT\"=dword:00000019\r\n"
              "\"COL\"=hex:03,00,00,00\r\n"
              "\"HEI\"=hex:7b,14,ae,47,e1,7a,64,3f\r\n"
              "\"FACT\"=hex:00,00,00,00,00,00,f0,3f\r\n"
              "\"STYLE\"=\"STANDARD\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Yldon\\MOBREL RC\\COLUMNTABLE\\TextData2]\r\n"
              "\"LWEIGHT\"=dword:ffffffff\r\n"
              "\"COL\"=hex:02,00,00,00\r\n"
              "\"HEI\"=hex:7b,14,ae,47,e1,7a,64,3f\r\n"
              "\"FACT\"=hex:00,00,00,00,00,00,f0,3f\r\n"
              "\r\n");

    TextData back(9);
    back.height = 1;
    back.load(u"COLUMNTABLE", 1);
    EXPECT_EQ(back.height, 0.0025);
    EXPECT_EQ(back.colour, 3);
    EXPECT_EQ(back.lineWeight, 25);
    EXPECT_EQ(text(back.getStyle()), u"STANDARD");
    LineData line(9);
    line.load(u"COLUMNTABLE", 1);
    EXPECT_EQ(line.offset, 0.33);
    EXPECT_EQ(line.colour, 3);
    // A missing key leaves the numbers, and the absent name falls back.
    TextData untouched(5);
    untouched.height = 0.125;
    untouched.load(u"ROWTABLE", 4);
    EXPECT_EQ(untouched.height, 0.125);
    EXPECT_EQ(untouched.colour, 5);
    EXPECT_EQ(text(untouched.getStyle()), u"STANDARD");
}

// With a registry object the record reads the key its caller holds open, and leaves it open.
TEST_F(RecordsTest, LoadReadsTheCallersOpenKey) {
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_EQ(registry.openTzKey(u"COLUMNTABLE", u"DOCUMENTATION"), 1);
    const double height = 0.004;
    ASSERT_TRUE(registry.SetTzBin(u"HEI", &height, sizeof height));
    const uint32_t weight = 50;
    registry.SetTzDword(u"LWEIGHT", &weight);
    TextData doc(2);
    doc.load(u"COLUMNTABLE", 0, &registry);
    EXPECT_EQ(doc.height, 0.004);
    EXPECT_EQ(doc.lineWeight, 50);
    EXPECT_EQ(text(doc.getStyle()), u"STANDARD");
    double again = 0;
    EXPECT_TRUE(registry.GetTzBin(u"HEI", &again, sizeof again));  // still open
    // A record whose own key cannot be opened reads nothing, not the key that happens to be open.
    TextData lost(3);
    lost.load(u"", 0);
    EXPECT_EQ(lost.height, 0.0025);
    EXPECT_EQ(lost.lineWeight, -1);
    LineData line(3);
    line.save(u"", 2);
    EXPECT_FALSE(registry.GetTzBin(u"COL", &again, 4));
    registry.CloseTzKey();
    EXPECT_FALSE(registry.testTzKey(u"COLUMNTABLE", u"TextData0"));
}

// A binary value of another size than its field is left alone: taking it in part would mix its bytes
// with the field's.
TEST_F(RecordsTest, BinaryValuesOfTheWrongSizeAreIgnored) {
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_EQ(registry.openTzKey(u"ROWTABLE", u"TextData3"), 1);
        const uint8_t two[2] = {9, 9};
        const uint8_t sixteen[16] = {};
        registry.SetTzBin(u"COL", two, sizeof two);
        registry.SetTzBin(u"HEI", two, sizeof two);
        registry.SetTzBin(u"FACT", sixteen, sizeof sixteen);
        registry.CloseTzKey();
        ASSERT_EQ(registry.openTzKey(u"ROWTABLE", u"LineData3"), 1);
        registry.SetTzBin(u"COL", sixteen, sizeof sixteen);
        const double hei = 0.5;
        registry.SetTzBin(u"HEI", &hei, sizeof hei);
        registry.SetTzBin(u"LNTYPE", two, sizeof two);
        registry.SetTzBin(u"OFF_01", two, sizeof two);
        registry.CloseTzKey();
    }
    TextData texts(4);
    texts.height = 0.125;
    texts.widthFactor = 0.75;
    texts.load(u"ROWTABLE", 3);
    EXPECT_EQ(texts.colour, 4);
    EXPECT_EQ(texts.height, 0.125);
    EXPECT_EQ(texts.widthFactor, 0.75);
    LineData line(6);
    line.lineType = 1;
    line.load(u"ROWTABLE", 3);
    EXPECT_EQ(line.colour, 6);
    EXPECT_EQ(line.height, 0.5);  // the one value of the right size
    EXPECT_EQ(line.lineType, 1);
    EXPECT_EQ(line.offset, 0.4);
}

}  // namespace
