// The maximum bar length tables: the byte layout of the table file, the lookup of a diameter, the files of
// each design code, and the diameters of a steel table as the dialog lists them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MaxLengthTable.h"
#include "YlTzException.h"
#include "settings_fixture.h"
#include "win/env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string hexOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string hex;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(*it));
        hex += byte;
    }
    return hex;
}

class MaxLengthTables : public settings_test::DataFolderTest {};

// Three records as OK writes them: each diameter and length a little-endian double, nothing else; the
// lookup reads them back.
TEST_F(MaxLengthTables, ByteExactTableReadBack)
{
    ASSERT_TRUE(WriteMaxLengthTable(0, {{8, 12}, {12, 15}, {16, 14.5}}));
    EXPECT_EQ(hexOf(dir / "CSNTMSDS.BIN"),
              "0000000000002040" "0000000000002840"
              "0000000000002840" "0000000000002e40"
              "0000000000003040" "0000000000002d40");
    EXPECT_EQ(ReadMaxLengthOf(0, 8), 12.0);
    EXPECT_EQ(ReadMaxLengthOf(0, 12), 15.0);
    EXPECT_EQ(ReadMaxLengthOf(0, 16), 14.5);
    // An empty table is written as an empty file.
    ASSERT_TRUE(WriteMaxLengthTable(0, {}));
    EXPECT_EQ(fs::file_size(dir / "CSNTMSDS.BIN"), 0u);
    EXPECT_EQ(ReadMaxLengthOf(0, 12), 12.0);
}

TEST_F(MaxLengthTables, LookUp)
{
    writeDoubles("CSNTMSDS.BIN", {12, 15, 8, 9, 25, 11});
    writeDoubles("EUROSFMB.BIN", {12, 16});
    const struct {
        const char* name;
        int32_t standard;
        double diameter, length;
    } cases[] = {
        {"a record", 0, 12, 15},
        {"the order does not matter", 0, 25, 11},
        {"no record up to 12 mm", 0, 10, 12},
        {"no record above 12 mm", 0, 12.5, 14},
        {"1e-9 off is another diameter", 0, 12 + 1e-9, 14},
        {"1e-11 off is the same", 0, 12 + 1e-11, 15},
        {"another code, another file", 1, 12, 16},
        {"an unknown code is CSN", 7, 12, 15},
        {"a code without its file", 2, 16, 14},
        {"a negative code is CSN", -3, 8, 9},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadMaxLengthOf(c.standard, c.diameter), c.length) << c.name;

    win::setEnv(u"TZRCBIN", std::nullopt);
    EXPECT_EQ(ReadMaxLengthOf(0, 12), 12.0);
    EXPECT_EQ(ReadMaxLengthOf(0, 20), 14.0);
    EXPECT_FALSE(WriteMaxLengthTable(0, {{8, 12}}));
}

// A record cut short after its diameter has no length: the default, not what the failed read left.
TEST_F(MaxLengthTables, RecordCutShort)
{
    writeDoubles("CSNTMSDS.BIN", {20, 9, 16, 11}, 4);
    EXPECT_EQ(ReadMaxLengthOf(0, 20), 9.0);
    EXPECT_EQ(ReadMaxLengthOf(0, 16), 14.0);
    writeDoubles("CSNTMSDS.BIN", {20, 9, 16}, 0);
    EXPECT_EQ(ReadMaxLengthOf(0, 16), 14.0);
}

// The table is kept parsed between calls: every change on disk is seen at the next call, and the answers
// are those of a lookup in the file itself, duplicates and a last record cut short included.
TEST_F(MaxLengthTables, ChangedTableReadAgain)
{
    const fs::path file = dir / "CSNTMSDS.BIN";
    const auto sameAsFile = [&](const char* what) {
        for (double diameter : {8.0, 12.0, 16.0, 20.0, 25.0, 32.0}) {
            std::FILE* table = std::fopen(file.c_str(), "rb");
            const double expected = table ? LookUpMaxLength(table, diameter) : DefaultMaxLength(diameter);
            if (table) std::fclose(table);
            EXPECT_EQ(ReadMaxLengthOf(0, diameter), expected) << what << ", diameter " << diameter;
        }
    };
    writeDoubles("CSNTMSDS.BIN", {12, 15, 12, 11, 25, 13, 32}, 0);
    sameAsFile("the first of two records, a last one cut short");
    EXPECT_EQ(ReadMaxLengthOf(0, 12), 15.0);
    EXPECT_EQ(ReadMaxLengthOf(0, 32), 14.0);
    // Rewritten in place with the same size: its time tells.
    const auto written = fs::last_write_time(file);
    writeDoubles("CSNTMSDS.BIN", {12, 10, 16, 11, 25, 9, 32}, 0);
    fs::last_write_time(file, written + std::chrono::seconds(2));
    sameAsFile("the same size, another time");
    EXPECT_EQ(ReadMaxLengthOf(0, 12), 10.0);
    writeDoubles("CSNTMSDS.BIN", {20, 9}, 0);
    sameAsFile("another size");
    fs::remove(file);
    sameAsFile("the file gone");
    EXPECT_EQ(ReadMaxLengthOf(0, 20), 14.0);
    ASSERT_TRUE(WriteMaxLengthTable(0, {{20, 7}}));
    sameAsFile("replaced by the dialog");
    EXPECT_EQ(ReadMaxLengthOf(0, 20), 7.0);
    // Another folder is another table, though the name is the same.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    std::ofstream(other / "CSNTMSDS.BIN", std::ios::binary)
        .write(reinterpret_cast<const char*>(std::vector<double>{20, 5}.data()), 16);
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(other.string()));
    EXPECT_EQ(ReadMaxLengthOf(0, 20), 5.0);
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
    EXPECT_EQ(ReadMaxLengthOf(0, 20), 7.0);
}

TEST(MaxLengthFiles, OfEachCode)
{
    const struct {
        int32_t standard;
        const char16_t *steel, *lengths;
        int field;
    } cases[] = {
        {0, u"CSNTMSDS.DAT", u"CSNTMSDS.BIN", 3}, {1, u"EUROSFMB.DAT", u"EUROSFMB.BIN", 7},
        {2, u"DINTMSDS.DAT", u"DINTMSDS.BIN", 3}, {3, u"", u"BS_TMSDS.BIN", 3},
        {4, u"NENTMSDS.DAT", u"NENTMSDS.BIN", 3}, {5, u"CSNTMSDS.DAT", u"CSNTMSDS.BIN", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(SteelTableName(c.standard)), c.steel) << c.standard;
        EXPECT_EQ(std::u16string(MaxLengthTableName(c.standard)), c.lengths) << c.standard;
        EXPECT_EQ(SteelDiameterField(c.standard), c.field) << c.standard;
    }
}

TEST(MaxLengthFiles, InsertAscendingUnique)
{
    std::vector<double> values;
    for (double v : {8.0, 6.0, 10.0, 8.0, 12.0, 0.0, 10.0}) InsertAscendingUnique(values, v);
    EXPECT_EQ(values, (std::vector<double>{0, 6, 8, 10, 12}));
}

// The steel table's diameters: every grade's, each once and in order; an empty piece inside a list adds 0, a
// comma that closes the list adds nothing (the DIN table ends its lists so), a blank line
// ends the list, comments are passed over; the Eurocode keeps them in field 7.
TEST_F(MaxLengthTables, SteelDiameters)
{
    const struct {
        const char* name;
        int32_t standard;
        const char* file;
        std::string text;
        std::vector<double> diameters;
    } cases[] = {
        {"two grades", 0, "CSNTMSDS.DAT", "# grade | mark | 0 | diameters\nA | a | 0 | 6,8,10\nB | b | 0 | 8,12\n",
         {6, 8, 10, 12}},
        {"a closing comma", 0, "CSNTMSDS.DAT", "A | a | 0 | 6,8,\n", {6, 8}},
        {"a closing comma before the next field", 2, "DINTMSDS.DAT", "A | a | 0 | 6,8, | 420\n", {6, 8}},
        {"an empty piece inside", 0, "CSNTMSDS.DAT", "A | a | 0 | 6,,8\n", {0, 6, 8}},
        {"a comma alone", 0, "CSNTMSDS.DAT", "A | a | 0 | ,\n", {0}},
        {"a blank line ends", 0, "CSNTMSDS.DAT", "A | a | 0 | 6\n\nB | b | 0 | 8\n", {6}},
        {"a line without the field ends", 0, "CSNTMSDS.DAT", "A | a | 0 | 6\nB | b\nC | c | 0 | 8\n", {6}},
        {"blanks and decimals", 4, "NENTMSDS.DAT", "FeB | 1 | 2 |  6.5,8,16 \n", {6.5, 8, 16}},
        // The last field of a line ends at a blank: "8 ,16" is not read, "6.5," is closed by its comma.
        {"a blank in the last field", 4, "NENTMSDS.DAT", "FeB | 1 | 2 | 6.5, 8 ,16\n", {6.5}},
        {"Eurocode", 1, "EUROSFMB.DAT", "B500A | 500 | 0 | 0 | 0 | 0 | 1 | 10,6\n", {6, 10}},
        {"no line", 2, "DINTMSDS.DAT", "# nothing\n", {}},
    };
    for (const auto& c : cases) {
        writeText(c.file, c.text);
        EXPECT_EQ(ReadSteelDiameters(c.standard), c.diameters) << c.name;
    }
    EXPECT_THROW(ReadSteelDiameters(3), YlTzException);  // BS has no steel table
    fs::remove(dir / "CSNTMSDS.DAT");
    EXPECT_THROW(ReadSteelDiameters(0), YlTzException);
    win::setEnv(u"TZRCDAT", std::nullopt);
    EXPECT_THROW(ReadSteelDiameters(2), YlTzException);
}

}  // namespace
