// The delivered design-code tables of build/bin/DAT as the application reads them: the steel, anchorage and
// strength tables by their readers, the class lists and the cover tables line by line through DatFile. The
// maximum bar lengths of build/bin/BIN are read through their export (rebar/settings/concrete/tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CFileSez.h"
#include "DatFile.h"
#include "win/env.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDat = fs::path(ORVA_BIN_DIR) / "DAT";

std::u16string u(const std::string& text) { return win::utf8ToUtf16(text); }

// "6;8;12.5;" for numbers, the texts joined the same way.
std::u16string joined(const std::vector<double>& values)
{
    std::u16string all;
    for (double v : values) {
        char text[32];
        std::snprintf(text, sizeof text, "%g;", v);
        all += u(text);
    }
    return all;
}

std::u16string texts(const CSeznam& node, char16_t* CFileData::*field)
{
    std::u16string all;
    for (CSeznam* p = node.getHead(); p; p = CSeznam::getNext(p)) {
        const char16_t* text = CFileData::child(p)->*field;
        all += (text ? std::u16string(text) : u"(null)") + u";";
    }
    return all;
}

std::vector<double> firstValues(const CSeznam& node)
{
    std::vector<double> values;
    for (CSeznam* p = node.getHead(); p; p = CSeznam::getNext(p)) {
        const CFileData* d = CFileData::child(p);
        values.push_back(d->values.empty() ? -1 : d->values[0]);
    }
    return values;
}

const CFileData& named(const CSeznam& node, const char16_t* name)
{
    static const CFileData none(0, 0);
    const CFileData* d = CFileData::findByName(node, name);
    EXPECT_NE(d, nullptr) << win::utf16ToUtf8(name);
    return d ? *d : none;
}

const CFileData& keyed(const CSeznam& node, const char16_t* key)
{
    static const CFileData none(0, 0);
    const CFileData* d = CFileData::findByKey(node, key);
    EXPECT_NE(d, nullptr) << win::utf16ToUtf8(key);
    return d ? *d : none;
}

// Column 0 of every record to the end, as the class lists and the list controls take them.
std::u16string firstColumns(const char16_t* file, bool stopAtEmpty = false)
{
    DatFile table(file);
    std::u16string all;
    for (;;) {
        char16_t key[200] = {};
        int status = 0;
        table.nextLine(0, key, 200, &status);
        if (status == DatFile::kNoLine || (stopAtEmpty && !key[0])) break;
        if (key[0]) all += std::u16string(key) + u";";
    }
    return all;
}

std::vector<fs::path> deliveredTables()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kDat))
        // The profile tool's settings file shares the folder and the extension but is no design-code table.
        if (entry.path().extension() == ".DAT" && entry.path().filename() != "TZ_INSERT_S.DAT")
            files.push_back(entry.path());
    return files;
}

// The CSN, Eurocode, DIN and NEN steel grades and the diameters of each, in millimetres.
const std::u16string kCsnGrades = u"10 216;10 425;10 505;B500A;B500B;";
const std::u16string kCsnDiameters = u"6;8;10;12;14;16;18;20;22;25;28;32;";
const std::u16string kCsnClasses = u"B10;B12.5;B15;B20;B25;B30;B35;B40;B45;B50;B55;B60;";
const std::u16string kEuroDiameters = u"6;8;10;12;14;16;20;25;28;32;40;";
const std::u16string kEuroClasses =
    u"C12/15;C16/20;C20/25;C25/30;C30/37;C35/45;C40/50;C45/55;C50/60;C55/67;C60/75;C70/85;C80/95;C90/105;";
const std::u16string kDinDiameters = u"6;8;10;12;14;16;20;25;28;";
const std::u16string kDinClasses = u"B15;B25;B35;B45;B55;";

class DeliveredTables : public ::testing::Test {
protected:
    void SetUp() override { win::setEnv(u"TZRCDAT", u(kDat.string())); }
    void TearDown() override { win::setEnv(u"TZRCDAT", std::nullopt); }
};

TEST_F(DeliveredTables, EveryTableReadsWhole)
{
    const std::vector<fs::path> files = deliveredTables();
    ASSERT_EQ(files.size(), 17u);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        // What a reader should see: every line that is not a comment; only the DIN anchorage tables hold a
        // blank line (their section break), and nothing is beyond the readers' line of 499 characters.
        std::ifstream in(path, std::ios::binary);
        int records = 0, blanks = 0;
        for (std::string line; std::getline(in, line);) {
            EXPECT_LT(line.size(), 500u);
            if (!line.empty() && line[0] == '#') continue;
            ++records;
            if (line.find_first_not_of(" \t\r") == std::string::npos) ++blanks;
        }
        const std::string name = path.filename().string();
        EXPECT_EQ(blanks, name == "DINBSAB.DAT" || name == "DINBSAM.DAT" ? 1 : 0);
        // DatFile reads all of them, and no column but the first is cut at the readers' 99 characters.
        DatFile table(u(name).c_str());
        int read = 0;
        for (;;) {
            char16_t first[DatFile::kLineSize];
            int status = 0;
            table.nextLine(0, first, DatFile::kLineSize, &status);
            if (status == DatFile::kNoLine) break;
            ++read;
            for (int column = 1; column < 10; ++column) {
                char16_t text[DatFile::kLineSize];
                table.getField(column, text, DatFile::kLineSize);
                EXPECT_LT(win::length(text), 100u) << "record " << read << " column " << column;
            }
        }
        EXPECT_EQ(read, records);
    }
}

TEST_F(DeliveredTables, SteelTablesByTheirReaders)
{
    struct Case {
        const char* file;
        std::function<bool(CFileSez&)> read;
        std::u16string grades, labels;
        std::map<std::u16string, std::pair<std::vector<double>, std::u16string>> valuesAndDiameters;
        std::vector<int32_t> integers;  // of every grade
    } cases[] = {
        {"CSNTMSDS.DAT", [](CFileSez& t) { return t.readCsnSteel(); }, kCsnGrades, u"E;V;R;A;B;",
         {{u"10 216", {{0}, kCsnDiameters}}, {u"10 505", {{0}, kCsnDiameters}}, {u"B500A", {{0}, u"6;8;10;12;"}},
          {u"B500B", {{0}, kCsnDiameters}}},
         {}},
        {"EUROSFMB.DAT", [](CFileSez& t) { return t.readEuroSteel(); }, u"B500A;B500B;B500C;", u"(null);(null);(null);",
         {{u"B500A", {{500, 0, 0, 0, 0}, kEuroDiameters}}, {u"B500C", {{500, 0, 0, 0, 0}, kEuroDiameters}}},
         {1}},
        {"DINTMSDS.DAT", [](CFileSez& t) { return t.readDinSteel(); }, u"BSt 420 S;BSt 500 S;", u"III S;IV S;",
         {{u"BSt 420 S", {{0, 420}, kDinDiameters}}, {u"BSt 500 S", {{0, 500}, kDinDiameters}}},
         {}},
        {"NENTMSDS.DAT", [](CFileSez& t) { return t.readNenSteel(); }, u"FeB 220;FeB 400;FeB 500;",
         u"(null);(null);(null);",
         {{u"FeB 220", {{220, 191}, u"6;8;10;12;16;20;25;32;"}},
          {u"FeB 400", {{400, 348}, u"6;8;10;12;16;20;25;32;40;"}},
          {u"FeB 500", {{500, 435}, u"6;8;10;12;16;20;25;32;40;"}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CFileSez table;
        ASSERT_TRUE(c.read(table));
        EXPECT_EQ(texts(table, &CFileData::name), c.grades);
        EXPECT_EQ(texts(table, &CFileData::label), c.labels);
        for (const auto& [grade, expected] : c.valuesAndDiameters) {
            const CFileData& g = named(table, grade.c_str());
            EXPECT_EQ(g.values, expected.first) << win::utf16ToUtf8(grade);
            EXPECT_EQ(joined(firstValues(g)), expected.second) << win::utf16ToUtf8(grade);
        }
        for (CSeznam* p = table.getHead(); p; p = CSeznam::getNext(p)) {
            const CFileData& g = *CFileData::child(p);
            EXPECT_EQ(g.integers, c.integers);
            // No empty diameter item (it would read as a 0 mm bar), no diameter twice, in rising order.
            const std::vector<double> d = firstValues(g);
            ASSERT_FALSE(d.empty());
            EXPECT_GT(d.front(), 0.0);
            for (size_t i = 1; i < d.size(); ++i) EXPECT_GT(d[i], d[i - 1]) << win::utf16ToUtf8(g.name);
        }
    }
}

TEST_F(DeliveredTables, AnchorageAndStrengthTrees)
{
    // CSN anchorage: grade, class, bar end; every grade of the steel table under every class of the list.
    CFileSez csnAnchorage;
    ASSERT_TRUE(csnAnchorage.readCsnAnchorage());
    EXPECT_EQ(texts(csnAnchorage, &CFileData::name), kCsnGrades);
    for (CSeznam* p = csnAnchorage.getHead(); p; p = CSeznam::getNext(p)) {
        const CFileData& grade = *CFileData::child(p);
        EXPECT_EQ(texts(grade, &CFileData::key), kCsnClasses) << win::utf16ToUtf8(grade.name);
        for (CSeznam* q = grade.getHead(); q; q = CSeznam::getNext(q)) {
            const CFileData& cls = *CFileData::child(q);
            ASSERT_EQ(texts(cls, &CFileData::code), u"PU;PK;B;") << win::utf16ToUtf8(cls.key);
            const int32_t hook = CFileData::child(cls.getHead())->integers[0];
            const int32_t straight = CFileData::child(cls.getTail())->integers[0];
            EXPECT_GE(straight, 20) << "below the dialog's own minimum of 20 d";
            EXPECT_LT(hook, straight);
        }
    }
    struct Anchor {
        const char16_t *grade, *cls;
        int32_t hook, straight;
    } anchors[] = {{u"10 505", u"B30", 25, 35}, {u"B500B", u"B20", 38, 54}, {u"10 216", u"B20", 37, 53}};
    for (const Anchor& a : anchors) {
        const CFileData& cls = keyed(named(csnAnchorage, a.grade), a.cls);
        EXPECT_EQ(CFileData::findByCode(cls, u"PK")->integers[0], a.hook);
        EXPECT_EQ(CFileData::findByCode(cls, u"B")->integers[0], a.straight);
    }

    // CSN strengths: a group per class, a row per grade with R_sd and R_sk.
    CFileSez strength;
    ASSERT_TRUE(strength.readCsnStrength());
    EXPECT_EQ(texts(strength, &CFileData::key), kCsnClasses);
    for (CSeznam* p = strength.getHead(); p; p = CSeznam::getNext(p))
        EXPECT_EQ(texts(*CFileData::child(p), &CFileData::name), kCsnGrades);
    EXPECT_EQ(named(keyed(strength, u"B30"), u"10 505").values, (std::vector<double>{0, 0, 375, 490}));
    EXPECT_EQ(named(keyed(strength, u"B60"), u"10 216").values, (std::vector<double>{0, 0, 190, 210}));

    // Eurocode concrete: f_ck and f_ctk,0.05.
    CFileSez euro;
    ASSERT_TRUE(euro.readEuroConcrete());
    EXPECT_EQ(texts(euro, &CFileData::key), kEuroClasses);
    EXPECT_EQ(keyed(euro, u"C25/30").values, (std::vector<double>{25, 0, 1.8, 0}));
    EXPECT_EQ(keyed(euro, u"C90/105").values, (std::vector<double>{90, 0, 3.1, 0}));

    // DIN anchorage: the first section empty, then a group per class with l_0 of both bond zones.
    struct Din {
        const char16_t* file;
        std::u16string diameters;
        double diameter;
        int32_t zoneOne, zoneTwo;
    } dins[] = {
        {u"DINBSAB.DAT", kDinDiameters, 12, 480, 960},
        {u"DINBSAM.DAT", u"4;4.5;5;5.5;6;6.5;7;7.5;8;8.5;9;9.5;10;10.5;11;11.5;12;", 4.5, 180, 360},
    };
    for (const Din& d : dins) {
        SCOPED_TRACE(win::utf16ToUtf8(d.file));
        CFileSez table;
        ASSERT_TRUE(table.readDinAnchorage(d.file));
        EXPECT_EQ(texts(table, &CFileData::key), kDinClasses);
        for (CSeznam* p = table.getHead(); p; p = CSeznam::getNext(p))
            EXPECT_EQ(joined(firstValues(*CFileData::child(p))), d.diameters);
        const CFileData* row = CFileData::findByValue(keyed(table, u"B25"), d.diameter);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->integers, (std::vector<int32_t>{d.zoneOne, d.zoneTwo}));
    }
}

TEST_F(DeliveredTables, ClassListsAndTheTablesKeyedByThem)
{
    EXPECT_EQ(firstColumns(u"CSNBRS.DAT"), kCsnClasses);
    EXPECT_EQ(firstColumns(u"EUROBFC.DAT"), kEuroClasses);
    EXPECT_EQ(firstColumns(u"DINBFC.DAT"), kDinClasses);
    EXPECT_EQ(firstColumns(u"NENBFC.DAT"), u"B15;B25;B35;B45;B55;B65;");

    // Keyed lookups as the settings dialogs make them, each from the start of the file: the minimum
    // reinforcement's concrete value of every CSN class, its strength group and the steel row in it, and
    // the DIN cover addition of every DIN class.
    struct Lookup {
        const char16_t* file;
        std::u16string keys;
        int field;
        const char16_t* thenKey;  // a second lookup further on, or null
    } lookups[] = {
        {u"CSNBRS.DAT", kCsnClasses, 4, nullptr},
        {u"CSNSRS.DAT", kCsnClasses, 0, u"B500B"},
        {u"DINBCO.DAT", kDinClasses, 1, nullptr},
    };
    for (const Lookup& l : lookups) {
        for (size_t start = 0, end; (end = l.keys.find(u';', start)) != std::u16string::npos; start = end + 1) {
            const std::u16string key = l.keys.substr(start, end - start);
            SCOPED_TRACE(win::utf16ToUtf8(std::u16string(l.file) + u" " + key));
            DatFile table(l.file);
            char16_t value[50] = {};
            table.readKeyedRow(key.c_str(), l.field, value, 50, nullptr);
            if (l.thenKey) {
                EXPECT_EQ(std::u16string(value), key);
                table.readKeyedRow(l.thenKey, 3, value, 50, nullptr);
                EXPECT_EQ(std::u16string(value), u"435");
            } else {
                EXPECT_TRUE(value[0]);
                if (l.field == 4) {
                    EXPECT_GT(win::toDouble(value), 0.0);
                }
            }
        }
    }
}

TEST_F(DeliveredTables, CoverAndMinimumReinforcementTables)
{
    // Eurocode: the exposure list, and for every exposure class code its addition; the classes that take
    // it are the first row's, within the 49 characters that the cover dialog reads.
    const std::u16string exposures = firstColumns(u"EUROENCO.DAT", true);
    EXPECT_EQ(std::count(exposures.begin(), exposures.end(), u';'), 11);
    {
        DatFile additions(u"EUROBCO.DAT");
        char16_t classes[100] = {};
        additions.nextLine(0, classes, 100, nullptr);
        const std::u16string list = classes;
        EXPECT_LE(list.size(), 49u);
        EXPECT_NE(list.find(u"C25/30"), std::u16string::npos);
        EXPECT_EQ(list.find(u"C45/55"), std::u16string::npos);
        for (size_t start = 0, end; (end = exposures.find(u';', start)) != std::u16string::npos; start = end + 1) {
            const std::u16string code = exposures.substr(start, exposures.find(u' ', start) - start);
            additions.seek(0, SEEK_SET);
            char16_t value[50] = {};
            additions.readKeyedRow(code.c_str(), 1, value, 50, nullptr);
            EXPECT_EQ(std::u16string(value), code == u"X0" ? u"0" : u"5") << win::utf16ToUtf8(code);
        }
    }
    EXPECT_EQ(firstColumns(u"EUROELRR.DAT", true), u"Columns;Beams;Slabs;Walls;");

    // DIN: four environments, each a block of every bar diameter of the steel table, the covers not
    // falling as the diameter rises.
    EXPECT_EQ(firstColumns(u"DINDICO.DAT"),
              u"1 closed rooms;2 outdoor air, humid rooms, soil, water;3 outdoors wet with frost, de-icing salts;"
              u"4 strongly corrosive surroundings;");
    DatFile covers(u"DINDICO.DAT");
    std::vector<std::u16string> blocks;
    double lastCover = 0;
    for (;;) {
        char16_t type[100] = {}, diameter[50] = {}, cover[50] = {};
        int status = 0;
        covers.nextLine(0, type, 100, &status);
        if (status == DatFile::kNoLine) break;
        covers.getField(1, diameter, 50);
        covers.getField(2, cover, 50);
        if (type[0]) {
            blocks.emplace_back();
            lastCover = 0;
        }
        ASSERT_FALSE(blocks.empty()) << "a pair before the first type";
        blocks.back() += std::u16string(diameter) + u";";
        EXPECT_GE(win::toDouble(cover), lastCover);
        lastCover = win::toDouble(cover);
    }
    EXPECT_EQ(blocks, std::vector<std::u16string>(4, kDinDiameters));
}

}  // namespace
