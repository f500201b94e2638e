// The design-code tables as the bar settings, cover and minimum reinforcement dialogs read them, over small
// tables of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DesignCodeTables.h"
#include "MaxLengthTable.h"
#include "TZDataBar.h"
#include "tables_fixture.h"
#include "win/env.h"
#include "win/msgbox.h"

namespace {

using namespace settings_test;
using Texts = std::vector<std::u16string>;

// Runs the table readers against files written anew for each test. The modules are loaded once for
// the suite and kept; the folder, the tables and the error collector belong to one test, so a test
// may delete tables or redirect the folder without disturbing the next.
class DesignCodeTables : public DesignCodeFolderTest {
protected:
    static void SetUpTestSuite() { loadModules(); }
    // The order matters: the base SetUp creates the folder and points TZRCDAT at it, and only then
    // can the tables be written there. Clearing the message box log lets a test count just the
    // boxes it caused itself.
    void SetUp() override
    {
        DesignCodeFolderTest::SetUp();
        writeDesignCodeTables();
        win::msgBoxClear();
    }
    // Passed to the readers throughout a test, so it gathers the failures of many calls. It
    // reports once in its life, which is why a test that expects a second message needs a new one.
    TableErrors errors;
};

TEST_F(DesignCodeTables, ListsOfTheCoverDialogs)
{
    // The line starting with # is no key, so the nine lines of the file give eight.
    EXPECT_EQ(ReadTableKeys(u"CSNELCO.DAT", errors).size(), 8u);
    // The list is the second block alone: the concrete classes before it and the block after it,
    // with its row Ignored, stay out.
    EXPECT_EQ(ReadCsnCoverBlockList(errors), (Texts{u"Smooth", u"Rough"}));
    // The continuation rows of a type are no types.
    EXPECT_EQ(ReadDinCoverTypes(errors), (Texts{u"Dry", u"Wet"}));
    // Only diameters followed by a comma.
    EXPECT_EQ(ReadDinDiameters(u"BSt 420", errors), (Texts{u"6", u"8", u"10"}));
    // The row holds 6,8,12 with no comma after 12, so 12 is dropped, while BSt 420 ends in a comma
    // and keeps its 10. The grade is found whatever its letter case.
    EXPECT_EQ(ReadDinDiameters(u"bst 500", errors), (Texts{u"6", u"8"}));
    EXPECT_EQ(ReadDinDiameters(u"BSt 999", errors), Texts{});
    // An unknown grade gives an empty list but is no error; the collector is for tables that
    // cannot be read.
    EXPECT_FALSE(errors.any());
}

TEST_F(DesignCodeTables, CoverSums)
{
    struct Case {
        const char* name;
        CoverResult result;
        double coverMm, factor;
    };
    // Covers are sums of table terms in mm, and a key without a row adds 0. Other, B20, Rough,
    // Humid gives 30 + 5 + 5 + 10 = 50; Roof leaves only B20's 5 and a factor of 0. For EUR, XC4
    // has 25 and gains 10 only if the class stands in the first row of EUROBCO.DAT. For DIN, Wet's
    // diameters run 6, 10, 8, 12, so the scan stops at 8 and never reaches 12, leaving B15's 5.
    // The NEN environment class counts from 0: index 1 of Slab is 20, index 4 of Wall is 40.
    const Case cases[] = {
        {"CSN all three additions", ComputeCoverCSN(u"Other", u"B20", u"Rough", u"Humid", errors), 50, 1.2},
        {"CSN unmatched keys drop out", ComputeCoverCSN(u"Other", u"B99", u"", u"Dry", errors), 30, 1.2},
        {"CSN unknown element", ComputeCoverCSN(u"Roof", u"B20", u"Smooth", u"Dry", errors), 5, 0},
        {"EUR class in the first row, exposure cut at its blank",
         ComputeCoverEUR(u"XC4 cyclic wet and dry", u"C25/30", errors), 35, 1.5},
        {"EUR class not in the first row", ComputeCoverEUR(u"XC4 cyclic wet and dry", u"C30/37", errors), 25, 1.5},
        {"EUR letter case of the class counts", ComputeCoverEUR(u"XC1 dry", u"c20/25", errors), 15, 1.0},
        {"DIN pair found past the rows of the type before", ComputeCoverDIN(u"Wet", u"10", u"B15", errors), 30, 1},
        {"DIN first pair of the first type", ComputeCoverDIN(u"Dry", u"6", u"B25", errors), 10, 1},
        {"DIN falling diameters end the scan", ComputeCoverDIN(u"Wet", u"12", u"B15", errors), 5, 1},
        {"DIN missing diameter: the addition alone", ComputeCoverDIN(u"Dry", u"14", u"B15", errors), 5, 1},
        {"NEN S1, S2 and b15", ComputeCoverNEN(u"Slab", 1, true, true, false, u"b15", errors), 20 + 15, 1},
        {"NEN S3 only", ComputeCoverNEN(u"Slab", 1, false, false, true, u"B25", errors), 20 - 5, 1},
        {"NEN fifth class", ComputeCoverNEN(u"Wall", 4, false, false, false, u"B25", errors), 40, 1},
        {"NEN no class chosen", ComputeCoverNEN(u"Wall", -1, false, false, false, u"B25", errors), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.result.coverMm, c.coverMm) << c.name;
        EXPECT_DOUBLE_EQ(c.result.diameterFactor, c.factor) << c.name;
    }
    EXPECT_FALSE(errors.any());
}

TEST_F(DesignCodeTables, MinimumReinforcement)
{
    struct Case {
        const char* name;
        double percent, expected;
    };
    // Results are percentages. CSN type 1 gives length over height as hundredths of a percent,
    // held between 0.05 and 0.25: 10 / 0.5 = 20 gives 0.2. EUR type 1 takes the larger of 0.6 / fy
    // and the table: 0.6 / 500 is 0.12 %, below the 0.13 of Beams. EUR type 0 works from the
    // force: 75000 N over 500e6 / 1.15 Pa needs 1.725e-4 m², which is 1.725 % of 0.01 m² but only
    // 0.01725 % of 1 m², so there the 0.2 of Columns holds.
    const Case cases[] = {
        {"CSN 10 / 0.5", ComputeMinReinforcementCSN(1, 10, 0.5, u"", u"", errors), 0.2},
        {"CSN 1 / 1 raised", ComputeMinReinforcementCSN(1, 1, 1, u"", u"", errors), 0.05},
        {"CSN 50 / 1 lowered", ComputeMinReinforcementCSN(1, 50, 1, u"", u"", errors), 0.25},
        {"CSN length over no height", ComputeMinReinforcementCSN(1, 3, 0, u"", u"", errors), 0.25},
        {"CSN nothing over nothing", ComputeMinReinforcementCSN(1, 0, 0, u"", u"", errors), 0.05},
        {"CSN tables", ComputeMinReinforcementCSN(0, 0, 0, u"B30", u"10 425", errors), 1.2 / 375 / 3 * 100},
        {"CSN tables, the steel of the class's group", ComputeMinReinforcementCSN(0, 0, 0, u"B20", u"10 425", errors),
         0.9 / 300 / 3 * 100},
        {"CSN steel value 0", ComputeMinReinforcementCSN(0, 0, 0, u"B30", u"Zero", errors), 0},
        {"CSN no steel row", ComputeMinReinforcementCSN(0, 0, 0, u"B30", u"B500B", errors), 0},
        {"EUR type 1: 0.6 / fy below the table", ComputeMinReinforcementEUR(1, u"Beams", 0, 0, 1.15, u"B500B", errors),
         0.13},
        {"EUR type 1: 0.6 / fy above the table",
         ComputeMinReinforcementEUR(1, u"Unlisted", 0, 0, 1.15, u"B500B", errors), 0.12},
        {"EUR type 0 by the force",
         ComputeMinReinforcementEUR(0, u"Columns", 500, 0.01, 1.15, u"B500B", errors),
         0.15 * 500000 / (500e6 / 1.15) / 0.01 * 100},
        {"EUR type 0 raised to the table", ComputeMinReinforcementEUR(0, u"Columns", 500, 1, 1.15, u"B500B", errors),
         0.2},
        {"EUR type 0 without an area", ComputeMinReinforcementEUR(0, u"Columns", 500, 0, 1.15, u"B500B", errors), 0.2},
        {"EUR type 0 with fy 0", ComputeMinReinforcementEUR(0, u"Columns", 500, 0.01, 1.15, u"Soft", errors), 0.2},
        {"EUR type 2 with fy 0", ComputeMinReinforcementEUR(2, u"Slabs", 0, 0, 1.0, u"Soft", errors), 0.13},
        {"EUR type 3: the table", ComputeMinReinforcementEUR(3, u"Walls", 0, 0, 1.0, u"B500B", errors), 0.2},
        {"EUR fifth row", ComputeMinReinforcementEUR(4, u"Extra", 500, 1, 1.15, u"B500B", errors), 0},
    };
    for (const Case& c : cases) {
        // Several cases divide by a height, area or yield strength of 0; the result must still be
        // a finite number.
        EXPECT_TRUE(std::isfinite(c.percent)) << c.name;
        EXPECT_NEAR(c.percent, c.expected, 1e-12) << c.name;
    }
    struct Nen {
        const char16_t *steel, *concrete, *text;
    };
    // The steel picks the column and the concrete the row: FeB 400 reads the second value, FeB 500
    // the third, other steels the first. The result is the table's own text, so 0.10 keeps its
    // last zero, and an unknown concrete gives an empty text.
    for (const Nen& n : {Nen{u"FeB 400", u"B25", u"0.15"}, Nen{u"FEB 500", u"b35", u"0.24"},
                         Nen{u"FeB 220", u"B25", u"0.10"}, Nen{u"S235", u"B35", u"0.12"}, Nen{u"FeB 400", u"B99", u""}})
        EXPECT_EQ(ReadMinReinforcementNEN(n.steel, n.concrete, errors), n.text);
    EXPECT_FALSE(errors.any());
}

TEST_F(DesignCodeTables, SteelClassLists)
{
    // The class is sought without regard to letter case, so b500b selects index 1, the row B500B.
    SteelClassLists csn = ReadSteelClassLists(0, u"b500b", errors);
    EXPECT_EQ(csn.names, (Texts{u"10 425", u"B500B"}));
    EXPECT_EQ(csn.secondary, (Texts{u"V", u"R"}));
    EXPECT_TRUE(csn.secondaryUsed);
    EXPECT_EQ(csn.selected, 1);
    // An unmatched class selects the first row; BS and unknown codes read CSN's table.
    for (int32_t standard : {3, 9}) {
        // S355 stands in no row, yet the selection is 0 and not -1, so it can be used as an index
        // whenever the list has rows.
        const SteelClassLists other = ReadSteelClassLists(standard, u"S355", errors);
        EXPECT_EQ(other.names.size(), 2u);
        EXPECT_EQ(other.selected, 0);
    }
    const SteelClassLists nen = ReadSteelClassLists(4, u"FeB 500", errors);
    EXPECT_EQ(nen.names, (Texts{u"FeB 400", u"FeB 500"}));
    EXPECT_FALSE(nen.secondaryUsed);
    EXPECT_TRUE(nen.secondary.empty());
    EXPECT_EQ(nen.selected, 1);
    EXPECT_FALSE(ReadSteelClassLists(1, u"", errors).secondaryUsed);
}

// Without the data folder every table reads as empty: lists empty, terms 0, one message for them all, which
// names the first table that did not open.
TEST_F(DesignCodeTables, UnreadableTablesAreToldOnceAndReadAsEmpty)
{
    setText(13, 5102, u"%s was not found.");
    // TZRCBIN still names the folder holding the tables, so this also shows that the readers go by
    // TZRCDAT.
    win::setEnv(u"TZRCDAT", std::nullopt);
    EXPECT_TRUE(ReadTableKeys(u"CSNELCO.DAT", errors).empty());
    EXPECT_TRUE(ReadSteelClassLists(0, u"B500B", errors).names.empty());
    EXPECT_DOUBLE_EQ(ComputeCoverCSN(u"Other", u"B20", u"Rough", u"Humid", errors).coverMm, 0);
    // The 5 mm is the S1 addition, which comes from the code and not from a table, so it remains
    // when the tables are gone.
    EXPECT_DOUBLE_EQ(ComputeCoverNEN(u"Slab", 1, true, false, false, u"B25", errors).coverMm, 5);
    EXPECT_DOUBLE_EQ(ComputeMinReinforcementCSN(0, 0, 0, u"B30", u"10 425", errors), 0);
    EXPECT_DOUBLE_EQ(ComputeMinReinforcementEUR(1, u"Beams", 0, 0, 1.15, u"B500B", errors), 0);
    EXPECT_TRUE(errors.any());
    const auto boxes = win::msgBoxLog();
    // Calls for several different tables failed before this point, yet the shared collector showed
    // a single box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"MOBREL Exception");
    EXPECT_EQ(boxes[0].text, u"CSNELCO.DAT was not found.");
    // One missing file among present ones: only its terms drop out. Without text 5102 the exception's
    // message names it.
    DataFolderTest::SetUp();
    // The base SetUp has just set TZRCDAT again and emptied the folder, so the tables must be
    // written once more.
    writeDesignCodeTables();
    const struct {
        const char* removed;
        const char16_t* told;
        const char16_t* text5102;
    } cases[] = {{"CSNENCO.DAT", u"CSNENCO.DAT was not found.", u"%s was not found."},
                 {"CSNBCO.DAT", u"An unexpected error occurred.\n\nCSNBCO.DAT", u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Puts back the table that the pass before removed, so that exactly one is missing in each
        // pass.
        writeDesignCodeTables();
        std::filesystem::remove(dir / c.removed);
        setText(13, 5102, c.text5102);
        win::msgBoxClear();
        // The fixture's collector has already reported and would stay silent here.
        TableErrors second;
        ComputeCoverCSN(u"Other", u"B20", u"Rough", u"Humid", second);
        EXPECT_TRUE(second.any());
        ASSERT_EQ(win::msgBoxLog().size(), 1u);
        EXPECT_EQ(win::msgBoxLog()[0].text, c.told);
    }
    writeDesignCodeTables();
    std::filesystem::remove(dir / "CSNENCO.DAT");
    TableErrors third;
    // Humid's 10 is lost with its table and the other terms stay: 30 + 5 + 5 = 40.
    EXPECT_DOUBLE_EQ(ComputeCoverCSN(u"Other", u"B20", u"Rough", u"Humid", third).coverMm, 40);
}

// The delivered tables (build/bin/DAT) read as their readers take them: the DIN cover dialog offers every
// diameter of a grade, 28 mm the last; no reader of a steel table makes a diameter of 0 of a list's end; the
// built-in steel classes, which no delivered table names, select the table's first grade.
TEST_F(DesignCodeTables, DeliveredTablesReadWhole)
{
    // Leaves the test's own folder for the delivered one; TearDown clears the variable again.
    win::setEnv(u"TZRCDAT", win::utf8ToUtf16((std::filesystem::path(ORVA_BIN_DIR) / "DAT").string()));
    const Texts din{u"6", u"8", u"10", u"12", u"14", u"16", u"20", u"25", u"28"};
    EXPECT_EQ(ReadDinDiameters(u"BSt 420 S", errors), din);
    EXPECT_EQ(ReadDinDiameters(u"BSt 500 S", errors), din);
    // The smallest and largest diameter in mm expected for each code. A 0 read from a list's end
    // would show up as the last value.
    const struct {
        int32_t standard;
        double first, last;
    } codes[] = {{0, 6, 32}, {1, 6, 40}, {2, 6, 28}, {4, 6, 40}};
    for (const auto& c : codes) {
        const std::vector<double> diameters = ReadSteelDiameters(c.standard);
        // Must stop the test here, since front and back of an empty vector are undefined.
        ASSERT_FALSE(diameters.empty()) << c.standard;
        EXPECT_EQ(diameters.front(), c.first) << c.standard;
        EXPECT_EQ(diameters.back(), c.last) << c.standard;
    }
    // A default-constructed record supplies the built-in class names, so the test follows them if
    // they change.
    const TZDataBar defaults;
    const struct {
        int32_t standard;
        const char16_t* recordClass;
        const char16_t* shown;
    } grades[] = {{1, defaults.getSteelClassEUR(), u"B500A"}, {2, defaults.getSteelClassDIN(), u"BSt 420 S"}};
    for (const auto& g : grades) {
        const SteelClassLists lists = ReadSteelClassLists(g.standard, g.recordClass, errors);
        // Guards the indexing below, as an empty list has no row for the selection to name.
        ASSERT_FALSE(lists.names.empty()) << g.standard;
        EXPECT_EQ(lists.names[lists.selected], g.shown) << g.standard;
    }
    EXPECT_FALSE(errors.any());
}

}  // namespace
