// The export: a two-page table into a workbook through the Excel back end (breaks, frames, a merged foot
// run), read back by openpyxl, and the text list with both kinds of summary, each against its golden
// file. ORVA_UPDATE_GOLDEN=1 writes the golden files anew.
#include <cstdlib>
#include <string>
#include <fstream>
#include <sstream>

#include "BookListing.h"
#include "ProcAddress.h"
#include "TableCell.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "body_env.h"
#include "win/module.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(BODY_GOLDEN_DIR) + "/" + name;
    if (std::getenv("ORVA_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, readFile(path)) << name;
}

// The table exported through PvReoToXl.dll into a fresh documents folder: the workbook it leaves there.
std::string exportToWorkbook(YlShTable& table, const std::string& name) {
    const std::string folder = std::string(BODY_WORK_DIR) + "/" + name;
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    setenv("ORVA_PERSONAL", folder.c_str(), 1);
    HMODULE xl = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoToXl.dll").c_str());
    EXPECT_NE(xl, nullptr);
    if (xl) {
        EXPECT_FALSE(table.MakeExcelTable()) << "no functions yet";
        const auto destroy = GetProcAs<ExcelDestroyFunction>(xl, "DelExcel");
        EXPECT_EQ(SetExportFun(GetProcAs<ExcelCreateFunction>(xl, "NewExcel"), destroy), destroy);
        EXPECT_TRUE(table.MakeExcelTable());
        SetExportFun(nullptr, nullptr);
        FreeLibrary(xl);
    }
    unsetenv("ORVA_PERSONAL");
    return folder + "/Book1.xlsx";
}

const std::vector<std::u16string> kRowHeads = {u"Mark", u"n", u"d", u"md", u"L", u"Lengths"};
const std::vector<std::u16string> kRowFeet = {u"Length", u"Weight/m", u"Weight", u"Left-over", u"Total"};

}  // namespace

class ExportTest : public BodyTest {
protected:
    // A row table of two grades: B500A 12, B500B 10 and 12; seven marks.
    YlShTablePtr rowTable(double pageHeight) {
        const OdDbObjectId e = element(2.0);
        const struct {
            const char16_t* number;
            double d, length;
            const char16_t* material;
            int bars;
        } marks[] = {{u"1", 0.012, 2.5, u"B500B", 5}, {u"2", 0.010, 3.2, u"B500B", 1}, {u"3", 0.012, 1.0, u"B500A", 3},
                     {u"4", 0.010, 0.8, u"B500B", 4}, {u"5", 0.012, 4.0, u"B500A", 2}, {u"6", 0.012, 1.5, u"B500B", 6},
                     {u"7", 0.010, 2.2, u"B500B", 2}};
        for (const auto& m : marks) row(e, mark(m.number, m.d, m.length, m.material), m.bars);
        body = YlShBarRowTableBody::createObject();
        YlShTablePtr table = build(body.get(), kRowHeads, kRowFeet, -1, {e});
        table->setSize(400.0, pageHeight, 0);
        table->calculate();
        return table;
    }
    YlShBarRowTableBodyPtr body;
};

TEST_F(ExportTest, SpreadsheetOfTwoPagesWithBreaksFramesAndAMergedFoot) {
    YlShTablePtr table = rowTable(24.0);
    ASSERT_EQ(table->GetCountRows().size(), 2u);
    const std::string book = exportToWorkbook(*table, "two_pages");
    ASSERT_TRUE(std::ifstream(book).good()) << book;
    if (!HaveWorkbookReader()) GTEST_SKIP() << "no python3-openpyxl to read the workbook";
    const std::string listing = WorkbookListing(book);
    ASSERT_FALSE(listing.empty()) << "openpyxl could not read " << book;
    EXPECT_EQ(listing.find("row breaks \n"), std::string::npos) << "a break between the pages\n" << listing;
    expectGolden("row_table.xlsx.txt", listing);
}

namespace {
ExcelCreateFunction g_newExcel = nullptr;
std::string g_goingFolder;
// The back end's create, after which the documents folder becomes a plain file (also as root).
int32_t NewExcelThenFolderGoes(Excel** sheet) {
    const int32_t made = g_newExcel(sheet);
    std::system(("rm -rf '" + g_goingFolder + "' && touch '" + g_goingFolder + "'").c_str());
    return made;
}
}  // namespace

// A documents folder that cannot take a workbook, from the start or once the workbook is started: the
// export says it made none, so the command can tell the user, and leaves no file anywhere near.
TEST_F(ExportTest, NoWorkbookWhereTheDocumentsFolderCannotTakeOneIsNoExport) {
    YlShTablePtr table = rowTable(400.0);
    const std::string work = std::string(BODY_WORK_DIR) + "/no_folder";
    std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "/going' && touch '" + work + "/plain'").c_str());
    HMODULE xl = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoToXl.dll").c_str());
    ASSERT_NE(xl, nullptr);
    const auto destroy = GetProcAs<ExcelDestroyFunction>(xl, "DelExcel");
    g_newExcel = GetProcAs<ExcelCreateFunction>(xl, "NewExcel");
    g_goingFolder = work + "/going";
    const struct {
        const char* name;
        std::string folder;
        ExcelCreateFunction create;
    } cases[] = {{"a folder under a plain file", work + "/plain/documents", g_newExcel},
                 {"a plain file as the folder", work + "/plain", g_newExcel},
                 {"the folder made a plain file once the workbook is started", g_goingFolder, &NewExcelThenFolderGoes}};
    for (const auto& c : cases) {
        setenv("ORVA_PERSONAL", c.folder.c_str(), 1);
        SetExportFun(c.create, destroy);
        EXPECT_FALSE(table->MakeExcelTable()) << c.name;
    }
    unsetenv("ORVA_PERSONAL");
    SetExportFun(nullptr, nullptr);
    FreeLibrary(xl);
    EXPECT_FALSE(std::ifstream(work + "/Book1.xlsx").good());
}

TEST_F(ExportTest, TextListAndSummariesByColumnAndByGroup) {
    YlShTablePtr table = rowTable(400.0);
    std::ostringstream out;
    EXPECT_TRUE(table->MakeTXTTable(out, OdArray<int32_t>({3})));
    EXPECT_TRUE(table->MakeTXTSummary(out, 2, 1, u"Pieces by diameter", u"d", u"n", u"Sum"));
    EXPECT_TRUE(table->MakeTXTSummary(out, -1, 0, u"Weight by diameter", u"d", u"kg", u"Sum"));
    EXPECT_TRUE(table->MakeTXTSummary(out, -2, 0, u"Weight by grade", u"Steel", u"kg", nullptr));
    EXPECT_FALSE(table->MakeTXTSummary(out, -3, 0, u"none", u"", u"", nullptr));
    const std::string text = out.str();
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
    expectGolden("row_table.lst", text);
}

// The worked example through the spreadsheet back end into a workbook, read back by openpyxl.
TEST_F(ExportTest, WorkedExampleWorkbookReadByOpenpyxl) {
    if (!HaveWorkbookReader()) GTEST_SKIP() << "no python3-openpyxl";
    const OdDbObjectId one = mark(u"1", 0.012, 2.5), two = mark(u"2", 0.010, 3.2);
    const OdDbObjectId e = element(2.0);
    row(e, one, 5);
    single(e, two);
    single(e, two);
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    YlShTablePtr table = build(body.get(),
                               {u"Mark", u"n", u"d", u"md", u"steel", u"sketch", u"L", u"w", u"nL", u"G", u"wL",
                                u"name", u"use", u"D", u"Da"},
                               {u"Total"}, 9, {e});
    table->calculate();
    const std::string cells = WorkbookListing(exportToWorkbook(*table, "workbook"));
    // The back end takes number texts as numbers.
    for (const char* expected : {"A2 n 1 ", "B2 n 10 ", "G2 n 2.5 ", "H2 n 0.888 ", "I2 n 25 ", "J2 n 22.2 ",
                                 "K2 n 2.22 ", "A3 n 2 ", "B3 n 4 ", "C3 n 0.01 ", "G3 n 3.2 ", "I3 n 12.8 ",
                                 "J3 n 7.898 ", "K3 n 1.974 ", "A4 s 'Total' ", "J4 n 30.098 "})
        EXPECT_NE(cells.find(std::string("\n") + expected), std::string::npos) << expected << "\n" << cells;
}

// A workbook knows no drawing-text codes: the diameter sign of a free-length table's title, of a row table's
// diameter headings and of its profile column goes in as the drawing shows it, not as "%%c".
TEST_F(ExportTest, DrawingTextCodesGoInAsTheDrawingShowsThem) {
    if (!HaveWorkbookReader()) GTEST_SKIP() << "no python3-openpyxl";
    const OdDbObjectId e = element(1.0);
    const OdDbObjectId item = freeMark(u"7", 0.012, 2.0, {0.0, 0.4});
    row(e, item, 2, {0, 1});
    YlShBarFreeLengthTableBodyPtr free = YlShBarFreeLengthTableBody::createObject();
    free->SetItemId(item);
    free->setSignItem(u"Mark &I");
    YlShTablePtr freeTable = build(free.get(), {u"Item", u"n", u"L", u"nL", u"Segments"}, {}, -1, {e});
    freeTable->calculate();
    const std::string title = WorkbookListing(exportToWorkbook(*freeTable, "free_sign"));
    EXPECT_NE(title.find("s '\u2300" "12'"), std::string::npos) << title;
    EXPECT_EQ(title.find("%%"), std::string::npos) << title;

    const OdDbObjectId plain = element(1.0);
    single(plain, mark(u"1", 0.012, 2.0, u"B500B,%%c"));
    YlShBarRowTableBodyPtr rows = YlShBarRowTableBody::createObject();
    YlShTablePtr rowTable = build(rows.get(), kRowHeads, {}, -1, {plain});
    rowTable->setColumnOrder(OdArray<int32_t>({0, 3, 4, 5}));
    rowTable->calculate();
    const std::string grid = WorkbookListing(exportToWorkbook(*rowTable, "row_sign"));
    EXPECT_EQ(grid.find("%%"), std::string::npos) << grid;
    // The profile column and the diameter's heading.
    size_t signs = 0;
    for (size_t at = grid.find("s '\u2300" "12'"); at != std::string::npos; at = grid.find("s '\u2300" "12'", at + 1))
        ++signs;
    EXPECT_EQ(signs, 2u) << grid;
}

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) out.push_back(text.substr(at, end - at));
    return out;
}
}  // namespace

TEST_F(ExportTest, TextListEdgesAndWideSummaryFields) {
    // No body rows: the rule, the heading, two rules.
    YlShBarTableBodyPtr empty = YlShBarTableBody::createObject();
    YlShTablePtr none = build(empty.get(), {u"Mark", u"n"}, {}, -1, {});
    none->setColumnOrder(OdArray<int32_t>({0, 1}));
    none->calculate();
    std::ostringstream out;
    EXPECT_TRUE(none->MakeTXTTable(out, {}));
    EXPECT_EQ(linesOf(out.str()), (std::vector<std::string>{"", "---------", " Mark  n ", "---------", "---------"}));
    // Without a heading that has sub-headings there is no summary by group: the title only.
    std::ostringstream group;
    EXPECT_FALSE(none->MakeTXTSummary(group, -2, 0, u"Grades", u"a", u"b", nullptr));
    EXPECT_EQ(linesOf(group.str()), (std::vector<std::string>{"", "Grades"}));

    // A label wider than its half starts at the half's start and pushes the value on: nothing overlaps.
    const OdDbObjectId e = element(1.0);
    single(e, mark(u"1", 0.01, 1.0, u"B500B,AVeryLongMaterialName"));
    YlShBarTableBodyPtr body = YlShBarTableBody::createObject();
    YlShTablePtr table = build(body.get(), {u"Mark", u"n", u"d", u"md"}, {}, -1, {e});
    table->calculate();
    std::ostringstream wide;
    EXPECT_TRUE(table->MakeTXTSummary(wide, 3, 1, u"T", u"x", u"y", u"Sum"));
    const std::vector<std::string> lines = linesOf(wide.str());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5].rfind("AVeryLongMaterialName0.01 ", 0), 0u) << lines[5];
    EXPECT_EQ(lines[5].substr(lines[5].size() - 5), "1.000") << lines[5];
    EXPECT_EQ(lines.back().rfind("Sum ", 0), 0u) << lines.back();
}

namespace {
// The cell at the index of the row replaced by a formula cell.
void putFormula(TableRow* row, int32_t index, const char16_t* formula) {
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->cellAt(index), nullptr) << index;
    row->removeCellAt(index);
    TableCellForm* cell = new TableCellForm(formula);
    cell->setUnitType(Cell::kUnitsNone);
    if (!row->insertCellAt(index, cell)) row->appendCell(cell);
    ASSERT_EQ(row->cellAt(index), cell) << index;
}

// The value the listing gives a cell ("H5 n 222 [0.000] | ..." is "222").
std::string listedValue(const std::string& listing, const std::string& cell) {
    const size_t at = listing.find("\n" + cell + " ");
    if (at == std::string::npos) return "(no " + cell + ")";
    std::istringstream line(listing.substr(at + cell.size() + 2));
    std::string type, value;
    line >> type >> value;
    return value;
}
}  // namespace

// Formulas that name the current column ("A") or cells of the body, in the body and in the foot: the
// workbook shows what the drawn table shows. Column 7 (the last lengths column, sheet column H) stands
// after a heading of three columns, so its place among the headings (5) is not its column.
TEST_F(ExportTest, FormulaCellsInTheWorkbookAsInTheDrawing) {
    YlShTablePtr table = rowTable(400.0);
    ASSERT_EQ(table->GetCountRows().size(), 1u);
    TableRowArray& rows = table->getTable();
    putFormula(rows.rowAt(0), 5, u"111");
    putFormula(rows.rowAt(0), 7, u"222");
    putFormula(rows.rowAt(1), 7, u"[A:0] + 1");
    // The foot's formulas read the body's cells, as the drawing does: [7:0] is the 222 above.
    putFormula(table->getFootRow(0), 7, u"[7:0] * 2");
    table->calculate();
    const struct {
        const char* cell;
        const TableCell* source;
        const char* shown;
    } cases[] = {{"H5", rows.rowAt(1)->cellAt(7), "223.000"}, {"H11", table->getFootRow(0)->cellAt(7), "444.000"}};
    for (const auto& c : cases) EXPECT_EQ(win::utf16ToUtf8(c.source->displayText()), c.shown) << c.cell;
    const std::string book = exportToWorkbook(*table, "formulas");
    if (!HaveWorkbookReader()) GTEST_SKIP() << "no python3-openpyxl to read the workbook";
    const std::string listing = WorkbookListing(book);
    ASSERT_FALSE(listing.empty()) << "openpyxl could not read " << book;
    EXPECT_EQ(listedValue(listing, "H4"), "222");
    for (const auto& c : cases)
        EXPECT_EQ(std::stod(listedValue(listing, c.cell)), std::stod(c.shown)) << c.cell << "\n" << listing;
    // The export leaves the drawn texts as they were.
    for (const auto& c : cases) EXPECT_EQ(win::utf16ToUtf8(c.source->displayText()), c.shown) << c.cell;
}
