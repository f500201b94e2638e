// The Excel back end over the workbook model: what each operation leaves in the sheet.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Excel97.h"
#include "win/text.h"

namespace {

using Xl::Area;

// A back end whose workbook is never saved.
class Model : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sheet.StartUpIn(std::string())); }
    Xl::Worksheet& ws() { return *sheet.worksheet(); }
    const Xl::Cell* cell(int32_t col, int32_t row) { return ws().cell(col, row); }
    std::string text(int32_t col, int32_t row)
    {
        const Xl::Cell* c = cell(col, row);
        return c && c->kind == Xl::Cell::Kind::Text ? c->text : std::string();
    }
    const Xl::Line& line(int32_t col, int32_t row, Xl::Edge edge) { return ws().styleAt(col, row).lines[edge]; }

    Excel97 sheet;
};

TEST(CellNames, LettersThenRow)
{
    const struct {
        int32_t col, row;
        const char16_t* name;
    } cases[] = {{1, 1, u"A1"},   {26, 3, u"Z3"},   {27, 3, u"AA3"},     {52, 10, u"AZ10"},
                 {53, 10, u"BA10"}, {702, 1, u"ZZ1"}, {703, 1, u"AAA1"}, {16384, 1048576, u"XFD1048576"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CellName(c.col, c.row), c.name);
        auto back = Xl::ParseCellName(c.name);
        ASSERT_TRUE(back) << win::utf16ToUtf8(c.name);
        EXPECT_EQ(*back, std::make_pair(c.col, c.row));
    }
    // Names that name no cell of a sheet: the selection then fails.
    for (const char16_t* bad : {u"A0", u"1", u"A", u"XFE1", u"A1048577", u"A-5", u"A01", u"ZZZZ1", u"A1B", u""})
        EXPECT_FALSE(Xl::ParseCellName(bad)) << win::utf16ToUtf8(bad);
    EXPECT_EQ(CellName(0, 5), u"5");
}

TEST_F(Model, SetPageChoosesPaperAndOrientation)
{
    const struct {
        double width, height;
        int32_t paper, orientation;
    } cases[] = {{0.21, 0.297, 9, 1}, {0.297, 0.21, 9, 2}, {0.42, 0.297, 8, 2}, {0.2, 0.2, 9, 1}, {0.297, 0.42, 8, 1}};
    for (const auto& c : cases) {
        sheet.SetPage(c.width, c.height, 0.01, 0.02, 0.015, 0.005, 0, 0);
        EXPECT_EQ(ws().pageSetup().paperSize, c.paper) << c.width << " x " << c.height;
        EXPECT_EQ(ws().pageSetup().orientation, c.orientation) << c.width << " x " << c.height;
    }
    const Xl::PageSetup& page = ws().pageSetup();
    EXPECT_NEAR(page.top, 0.01 * Xl::kPointsPerMetre, 1e-9);
    EXPECT_NEAR(page.bottom, 0.02 * Xl::kPointsPerMetre, 1e-9);
    EXPECT_NEAR(page.left, 0.015 * Xl::kPointsPerMetre, 1e-9);
    EXPECT_NEAR(page.right, 0.005 * Xl::kPointsPerMetre, 1e-9);
    EXPECT_EQ(page.header, 0);
    EXPECT_EQ(page.footer, 0);
    // A margin the sheet refuses ends the page setup there: what came before it stays.
    sheet.SetPage(0.42, 0.297, 0.03, -1, 0.04, 0.04, 0, 0);
    EXPECT_EQ(ws().pageSetup().paperSize, 8);
    EXPECT_NEAR(ws().pageSetup().left, 0.04 * Xl::kPointsPerMetre, 1e-9);
    EXPECT_NEAR(ws().pageSetup().top, 0.03 * Xl::kPointsPerMetre, 1e-9);
    EXPECT_NEAR(ws().pageSetup().bottom, 0.02 * Xl::kPointsPerMetre, 1e-9);
}

TEST_F(Model, TextsAreTypedInputButNeverFormulasAndAsTheyStandAfterAnApostrophe)
{
    const struct {
        const char16_t* typed;
        bool number;
        double value;
    } cases[] = {{u"12", true, 12},         {u"-3.25", true, -3.25}, {u"+.5", true, 0.5},  {u"1e3", true, 1000},
                 {u"7.", true, 7},          {u"1,5", false, 0},      {u" 12", false, 0},   {u"12 ", false, 0},
                 {u"=1+1", false, 0},       {u"=SUM(A1:A9)", false, 0}, {u"1e", false, 0}, {u"-", false, 0},
                 {u"1e999", false, 0},      {u"0x10", false, 0},     {u"nan", false, 0},   {u"Ø12 B500B", false, 0}};
    int32_t row = 1;
    for (const auto& c : cases) {
        sheet.SelectCell(1, row);
        sheet.SetText(c.typed);
        const Xl::Cell* got = cell(1, row);
        ASSERT_NE(got, nullptr);
        if (c.number) {
            EXPECT_EQ(got->kind, Xl::Cell::Kind::Number) << win::utf16ToUtf8(c.typed);
            EXPECT_EQ(got->number, c.value);
        } else {
            EXPECT_EQ(got->kind, Xl::Cell::Kind::Text) << win::utf16ToUtf8(c.typed);
            EXPECT_EQ(got->text, win::utf16ToUtf8(c.typed));
        }
        ++row;
    }
    // After a leading apostrophe, the rest as it stands: the way SetTextAsIs puts a text.
    const struct {
        const char16_t* typed;
        const char* text;
    } quoted[] = {{u"'01", "01"}, {u"'2E1", "2E1"}, {u"'25.000", "25.000"}, {u"''x", "'x"}, {u"'=1+1", "=1+1"},
                  {u"1'2", "1'2"}};
    for (const auto& c : quoted) {
        sheet.SelectCell(3, row);
        sheet.SetText(c.typed);
        const Xl::Cell* got = cell(3, row++);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->kind, Xl::Cell::Kind::Text) << win::utf16ToUtf8(c.typed);
        EXPECT_EQ(got->text, c.text);
    }
    sheet.SelectCell(3, row);
    SetTextAsIs(&sheet, u"10505");
    EXPECT_EQ(cell(3, row)->text, "10505");
    SetTextAsIs(&sheet, nullptr);
    EXPECT_EQ(cell(3, row)->text, "10505") << "a null text puts nothing";
    sheet.SetText(u"'");
    const Xl::Cell* cleared = cell(3, row);
    EXPECT_TRUE(!cleared || cleared->kind == Xl::Cell::Kind::Empty) << "an apostrophe alone clears";
    // Numbers and integers are values as they stand.
    sheet.SelectCell(2, 1);
    sheet.SetNumber(2.5);
    EXPECT_EQ(cell(2, 1)->number, 2.5);
    sheet.SetInteger(-7);
    EXPECT_EQ(cell(2, 1)->number, -7);
    sheet.SetNumber(NAN);
    EXPECT_EQ(cell(2, 1)->number, -7);
}

// A number typed with digits after the point keeps them as its number format: "25.000" is the number 25
// shown with three decimals. Typed again without them, in a style shared with other cells, it shows as
// General again; the other cells keep theirs.
TEST_F(Model, NumbersKeepTheDecimalsTheyWereTypedWith)
{
    const struct {
        const char16_t* typed;
        double value;
        uint8_t decimals;
    } cases[] = {{u"25.000", 25, 3}, {u"25", 25, 0}, {u"0.5", 0.5, 1}, {u"-3.250", -3.25, 3}, {u"7.", 7, 0},
                 {u"1.50e3", 1500, 0}, {u"0.123456789012345678901234567890123", 0.123456789012345678901234567890123, 30}};
    int32_t row = 1;
    for (const auto& c : cases) {
        sheet.SelectCell(1, row);
        sheet.SetAlignment(TZXL::xlCenter, TZXL::xlCenter);  // a style of its own besides the format
        sheet.SetText(c.typed);
        ASSERT_NE(cell(1, row), nullptr);
        EXPECT_EQ(cell(1, row)->kind, Xl::Cell::Kind::Number) << win::utf16ToUtf8(c.typed);
        EXPECT_DOUBLE_EQ(cell(1, row)->number, c.value);
        EXPECT_EQ(ws().styleAt(1, row).decimals, c.decimals) << win::utf16ToUtf8(c.typed);
        EXPECT_EQ(ws().styleAt(1, row).horizontal, TZXL::xlCenter);
        ++row;
    }
    sheet.SelectRange(2, 1, 2, 2);
    sheet.SetText(u"4.00");
    sheet.SelectCell(2, 2);
    sheet.SetText(u"4");
    EXPECT_EQ(ws().styleAt(2, 1).decimals, 2);
    EXPECT_EQ(ws().styleAt(2, 2).decimals, 0);
    sheet.SetText(u"text");
    EXPECT_EQ(ws().styleAt(2, 2).decimals, 0);
}

TEST_F(Model, SetTextLinesAndNothing)
{
    sheet.SelectCell(1, 1);
    sheet.SetText(u"first");
    sheet.SetText(nullptr);
    EXPECT_EQ(text(1, 1), "first");
    EXPECT_FALSE(ws().styleAt(1, 1).wrap);
    // Two vertical tabs give three lines, wrapped.
    sheet.SetText(u"a\vb\vc");
    EXPECT_EQ(text(1, 1), "a\nb\nc");
    EXPECT_TRUE(ws().styleAt(1, 1).wrap);
    // An empty text clears the value.
    sheet.SetText(u"");
    EXPECT_EQ(cell(1, 1)->kind, Xl::Cell::Kind::Empty);
    // A cell holds 32767 units; a longer text keeps what fits and never half a pair.
    std::u16string longText(Xl::kMaxTextUnits - 1, u'x');
    longText += u"\U0001F600tail";
    sheet.SetText(longText.c_str());
    EXPECT_EQ(text(1, 1), std::string(Xl::kMaxTextUnits - 1, 'x'));
}

TEST_F(Model, AFailedSelectionSelectsNothingUntilTheNextGoodOne)
{
    sheet.SelectCell(2, 2);
    sheet.SetText(u"kept");
    for (auto select : {+[](Excel97& s) { s.SelectCell(0, 3); }, +[](Excel97& s) { s.SelectCell(3, 0); },
                        +[](Excel97& s) { s.SelectRange(1, 1, 16385, 2); },
                        +[](Excel97& s) { s.SelectRange(1, 1, 2, Xl::kMaxRow + 1); }}) {
        select(sheet);
        EXPECT_FALSE(sheet.rangeArea());
        sheet.SetText(u"lost");
        sheet.SetMerge(true);
        sheet.SetWidth(0.1);
        sheet.SetAllBorders(true);
        sheet.ApplyBorders(1, 2, -4105, 0);
        sheet.SetAlignment(-4108, -4108);
        EXPECT_EQ(sheet.GetWidth(), 0.0);
    }
    EXPECT_EQ(ws().cells().size(), 1u);
    EXPECT_EQ(text(2, 2), "kept");
    EXPECT_TRUE(ws().merges().empty());
    EXPECT_TRUE(ws().columnWidths().empty());
    sheet.SelectRange(3, 4, 1, 2);  // either corner first
    EXPECT_EQ(sheet.rangeArea(), (Area{1, 2, 3, 4}));
    sheet.SetText(u"x");
    EXPECT_EQ(text(1, 2), "x");
    EXPECT_EQ(text(3, 4), "x");
    EXPECT_EQ(text(2, 2), "x");
}

TEST_F(Model, MergedAreasKeepTheirFirstValue)
{
    sheet.SelectCell(2, 1);
    sheet.SetText(u"gone");
    sheet.SelectRange(1, 1, 3, 1);
    sheet.SetMerge(true);
    sheet.SetText(u"title");
    EXPECT_EQ(text(1, 1), "title");
    EXPECT_EQ(cell(2, 1)->kind, Xl::Cell::Kind::Empty);
    ASSERT_EQ(ws().merges().size(), 1u);
    EXPECT_EQ(ws().merges()[0], (Area{1, 1, 3, 1}));
    // A merge over a merged area replaces it; unmerging splits what it meets.
    sheet.SelectRange(2, 1, 4, 2);
    sheet.SetMerge(true);
    EXPECT_EQ(ws().merges(), std::vector<Area>{(Area{2, 1, 4, 2})});
    sheet.SelectCell(3, 2);
    sheet.SetMerge(false);
    EXPECT_TRUE(ws().merges().empty());
    // A single cell merges with nothing.
    sheet.SelectCell(5, 5);
    sheet.SetMerge(true);
    EXPECT_TRUE(ws().merges().empty());
}

TEST_F(Model, BordersFollowTheFlagsAndTheirStyle)
{
    sheet.SelectRange(1, 1, 2, 2);
    sheet.SetAllBorders(false);
    sheet.SetOutline(true);
    // A double line is drawn with weight 4 whatever weight is asked; with colour index -4142 the RGB
    // colour (0x00BBGGRR) is used.
    sheet.ApplyBorders(TZXL::xlDouble, TZXL::xlThin, TZXL::xlColorIndexNone, 0x00332211);
    for (auto [col, row, edge] : {std::tuple{1, 1, Xl::EdgeLeft}, {1, 1, Xl::EdgeTop}, {2, 2, Xl::EdgeRight},
                                  {2, 2, Xl::EdgeBottom}, {1, 2, Xl::EdgeLeft}, {2, 1, Xl::EdgeTop}}) {
        const Xl::Line& l = line(col, row, edge);
        EXPECT_EQ(l.style, TZXL::xlDouble);
        EXPECT_EQ(l.weight, TZXL::xlThick);
        EXPECT_FALSE(l.automatic);
        EXPECT_EQ(l.rgb, 0x112233u);
    }
    EXPECT_EQ(line(1, 1, Xl::EdgeRight).style, TZXL::xlLineStyleNone);
    // Inside lines on both sides; another colour index ignores the colour.
    sheet.SetAllBorders(false);
    sheet.SetInside(true);
    sheet.ApplyBorders(TZXL::xlContinuous, TZXL::xlThin, TZXL::xlColorIndexAutomatic, 0x00FF0000);
    EXPECT_EQ(line(1, 1, Xl::EdgeRight).style, TZXL::xlContinuous);
    EXPECT_EQ(line(2, 1, Xl::EdgeLeft).style, TZXL::xlContinuous);
    EXPECT_EQ(line(1, 1, Xl::EdgeBottom).style, TZXL::xlContinuous);
    EXPECT_EQ(line(1, 2, Xl::EdgeTop).weight, TZXL::xlThin);
    EXPECT_TRUE(line(1, 2, Xl::EdgeTop).automatic);
    EXPECT_EQ(line(1, 1, Xl::EdgeLeft).style, TZXL::xlDouble);
    sheet.ApplyBorders(TZXL::xlContinuous, TZXL::xlThin, 3, 0x00FF0000);
    EXPECT_FALSE(line(1, 2, Xl::EdgeTop).automatic);
    EXPECT_EQ(line(1, 2, Xl::EdgeTop).rgb, 0xFF0000u);  // palette index 3, not the colour given
    // A line style the sheet refuses ends the call: nothing changes.
    sheet.ApplyBorders(77, TZXL::xlThin, TZXL::xlColorIndexAutomatic, 0);
    EXPECT_EQ(line(1, 1, Xl::EdgeRight).style, TZXL::xlContinuous);
    EXPECT_EQ(sheet.GetBorder(12), true);
}

TEST_F(Model, BorderFlags)
{
    sheet.SetBorder(4, true);
    sheet.SetBorder(13, true);
    for (int32_t i = 0; i <= 14; ++i) EXPECT_FALSE(sheet.GetBorder(i)) << i;
    sheet.SetOutline(true);
    for (int32_t i : {7, 8, 9, 10}) EXPECT_TRUE(sheet.GetBorder(i));
    for (int32_t i : {5, 6, 11, 12}) EXPECT_FALSE(sheet.GetBorder(i));
    sheet.SetInside(true);
    EXPECT_TRUE(sheet.GetBorder(11) && sheet.GetBorder(12));
    sheet.SetBorder(9, false);
    EXPECT_FALSE(sheet.GetBorder(9));
    sheet.SetAllBorders(true);
    for (int32_t i = 5; i <= 12; ++i) EXPECT_TRUE(sheet.GetBorder(i));
    EXPECT_FALSE(sheet.GetBorder(4));
}

TEST_F(Model, WidthsAndHeightsInMetres)
{
    const double columnPoints = Xl::kDefaultColumnWidth * Xl::kPointsPerCharacter;
    EXPECT_NEAR(columnPoints, 48.0, 1e-12);
    sheet.SelectRange(1, 1, 3, 1);
    EXPECT_NEAR(sheet.GetWidth(), 3 * 48.0 / Xl::kPointsPerMetre, 1e-12);
    // Over columns of equal width each takes its share of the whole.
    sheet.SetWidth(0.06);
    EXPECT_NEAR(sheet.GetWidth(), 0.06, 1e-12);
    EXPECT_NEAR(ws().columnWidths().at(2), 0.02 * Xl::kPointsPerMetre / Xl::kPointsPerCharacter, 1e-9);
    // Over columns of unequal width the column width counts as 1: the new width is metres over the
    // range's points.
    sheet.SelectRange(3, 1, 4, 1);
    const double w = ws().width(*sheet.rangeArea());
    sheet.SetWidth(0.05);
    EXPECT_NEAR(ws().columnWidths().at(3), 0.05 * Xl::kPointsPerMetre / w, 1e-9);
    EXPECT_NEAR(ws().columnWidths().at(4), 0.05 * Xl::kPointsPerMetre / w, 1e-9);
    // Rows are sized in points.
    sheet.SelectRange(1, 2, 1, 3);
    sheet.SetHeight(0.02);
    EXPECT_NEAR(ws().rowHeights().at(2), 0.01 * Xl::kPointsPerMetre, 1e-9);
    EXPECT_NEAR(sheet.GetHeight(), 0.02, 1e-12);
    // Beyond what a column or row can be the call is refused.
    sheet.SetHeight(1.0);
    EXPECT_NEAR(sheet.GetHeight(), 0.02, 1e-12);
}

TEST_F(Model, BreaksAndAlignmentLeaveTheRangeAlone)
{
    sheet.SelectRange(2, 2, 3, 3);
    sheet.AddRowBreak(5);
    sheet.AddRowBreak(5);
    sheet.AddRowBreak(1);  // nothing lies above row 1
    sheet.AddColumnBreak(4);
    EXPECT_EQ(ws().rowBreaks(), (std::set<int32_t>{5}));
    EXPECT_EQ(ws().columnBreaks(), (std::set<int32_t>{4}));
    EXPECT_EQ(sheet.rangeArea(), (Area{2, 2, 3, 3}));
    sheet.SetAlignment(TZXL::xlLeft, TZXL::xlCenter);
    EXPECT_EQ(ws().styleAt(3, 3).horizontal, TZXL::xlLeft);
    EXPECT_EQ(ws().styleAt(2, 2).vertical, TZXL::xlCenter);
    EXPECT_EQ(ws().styleAt(1, 1).horizontal, TZXL::xlGeneral);
    // A horizontal alignment the sheet refuses ends the call before the vertical one.
    sheet.SetAlignment(99, TZXL::xlTop);
    EXPECT_EQ(ws().styleAt(2, 2).vertical, TZXL::xlCenter);
}

TEST_F(Model, OneCallTouchesABoundedNumberOfCells)
{
    sheet.SelectRange(1, 1, Xl::kMaxColumn, Xl::kMaxRow);
    sheet.SetText(u"everywhere");
    sheet.SetMerge(true);
    sheet.SetAllBorders(true);
    sheet.ApplyBorders(1, 2, -4105, 0);
    EXPECT_TRUE(ws().cells().empty());
    EXPECT_TRUE(ws().merges().empty());
    // Widths and heights are per column and row, which a sheet has few enough of.
    sheet.SetWidth(1.0);
    EXPECT_EQ(ws().columnWidths().size(), size_t(Xl::kMaxColumn));
}

TEST_F(Model, WorkbooksAndSheets)
{
    Xl::Workbook* first = sheet.workbook();
    EXPECT_EQ(first->sheets().size(), 1u);
    EXPECT_TRUE(sheet.NewSheet());
    EXPECT_EQ(first->sheets().size(), 2u);
    EXPECT_EQ(first->sheets()[0]->name(), u"Sheet2");  // before the active sheet
    EXPECT_EQ(sheet.worksheet(), first->sheets()[0].get());
    EXPECT_TRUE(sheet.SelectSheet(2));
    EXPECT_EQ(sheet.worksheet()->name(), u"Sheet1");
    EXPECT_FALSE(sheet.SelectSheet(3));
    EXPECT_EQ(sheet.worksheet()->name(), u"Sheet1");
    // A second back end attaches to the same application and opens a workbook of its own.
    Excel97 second;
    ASSERT_TRUE(second.StartUpIn(std::string()));
    EXPECT_NE(second.workbook(), first);
    EXPECT_TRUE(second.SelectWorkbook(1));
    EXPECT_EQ(second.workbook(), first);
    EXPECT_FALSE(second.SelectWorkbook(3));
}

// A shared folder may hold links or files at any name a save could use before its own file exists.
TEST_F(Model, ASaveInASharedFolderWritesThroughNothingPlantedThere)
{
    namespace fs = std::filesystem;
    std::string made = (fs::temp_directory_path() / "book-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const fs::path root = made, folder = root / "shared", victim = root / "victim.txt";
    fs::create_directory(folder);
    std::ofstream(victim) << "keep";
    const auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // Links at the names a save once took (process id and a serial), a planted file, and a link at the
    // first book name, which counts as taken.
    std::set<fs::path> planted;
    for (int serial = 1; serial <= 64; ++serial) {
        const fs::path link = folder / (".~Book-" + std::to_string(::getpid()) + "-" + std::to_string(serial) + ".tmp");
        fs::create_symlink(victim, link);
        planted.insert(link);
    }
    std::ofstream(folder / ".~Book-planted.tmp") << "theirs";
    planted.insert(folder / ".~Book-planted.tmp");
    fs::create_symlink(victim, folder / "Book1.xlsx");
    planted.insert(folder / "Book1.xlsx");

    sheet.SetText(u"mark 1");
    std::string error;
    const std::string saved = sheet.workbook()->saveInFolder(folder.string(), error);
    EXPECT_EQ(saved, (folder / "Book2.xlsx").string()) << error;
    EXPECT_EQ(read(folder / "Book2.xlsx").substr(0, 2), "PK");
    EXPECT_EQ(read(victim), "keep");
    EXPECT_EQ(read(folder / ".~Book-planted.tmp"), "theirs");
    // Nothing of the save is left beside the book.
    std::set<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path());
    planted.insert(folder / "Book2.xlsx");
    EXPECT_EQ(left, planted);

    // A folder that is not there: the reason, and no file anywhere.
    error.clear();
    EXPECT_TRUE(sheet.workbook()->saveInFolder((root / "missing").string(), error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root / "missing"));
    fs::remove_all(root);
}

}  // namespace
