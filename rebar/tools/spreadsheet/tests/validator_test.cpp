// One script of calls, a small bar schedule drawn as the bar table draws one, through both back ends:
// the Excel back end and the OpenOffice back end with the real bridge. openpyxl must read the two
// workbooks alike and find the script's cells in them (check_books.py), and LibreOffice headless must
// turn both into the same CSV. Each reader's check is skipped when it is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BackEndLibrary.h"

namespace {

namespace fs = std::filesystem;

// The same sequence of calls is drawn by two libraries loaded at run time, and the workbooks they
// leave are handed to outside programs for comparison. The calls name no cells of their own when
// they set text, sizes or borders, so each depends on the selection made before it. The fixture
// gives every test a temporary folder and points the back ends at it through environment
// variables, which are set before a library is loaded. The expected CSV lines at the end follow
// from the script, so a change to its texts or merges must be carried over there.
void drawSchedule(Excel& x)
{
    x.SetPage(0.297, 0.21, 0.01, 0.015, 0.02, 0.01, 0, 0);
    // Columns come before rows: this is columns 1 to 4 of row 1, the title across the table's full
    // width.
    x.SelectRange(1, 1, 4, 1);
    x.SetMerge(true);
    x.SetText(u"Bar schedule");
    x.SetHeight(0.01);
    x.SetWidth(0.12);
    // The vertical tab is a line break within the cell, and the CSV check expects it back as a
    // newline.
    const char16_t* heads[] = {u"Mark", u"Ø", u"Length\v[m]", u"Formula"};
    for (int32_t c = 1; c <= 4; ++c) {
        x.SelectCell(c, 2);
        x.SetText(heads[c - 1]);
    }
    x.SelectCell(4, 2);
    x.SetWidth(0.05);
    // The marks go in as they stand, the rest as typed.
    const char16_t* body[3][4] = {{u"01", u"12", u"2.35", u"=1+1"}, {u"2E1", u"10", u"1.5", u"-0.5e1"}, {u"3", u"8", u"3.2", u"1,5"}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 4; ++c) {
            // Rows 1 and 2 hold the title and headings, so body[0][0] goes to column 1, row 3, and
            // the last body row is 5.
            x.SelectCell(c + 1, r + 3);
            if (c == 0)
                SetTextAsIs(&x, body[r][c]);
            else
                x.SetText(body[r][c]);
        }
    x.SelectRange(1, 2, 4, 5);
    // Each border block clears all the flags first, then names the borders it wants and only then
    // applies them, so that nothing chosen for the previous range is still set.
    x.SetAllBorders(false);
    x.SetInside(true);
    x.ApplyBorders(1, 2, -4105, 0);
    x.SetAlignment(-4108, -4108);
    x.SelectRange(1, 1, 4, 5);
    x.SetAllBorders(false);
    x.SetOutline(true);
    x.ApplyBorders(-4119, 2, -4142, 0x00332211);
    x.AddRowBreak(4);
    x.SelectCell(1, 6);
    x.SetText(u"Total");
    x.SetAlignment(-4131, -4108);
    x.SelectRange(2, 6, 4, 6);
    x.SetMerge(true);
    x.SetText(u"7.05");
    x.SelectRange(1, 6, 4, 6);
    x.SetAllBorders(false);
    x.SetBorder(8, true);
    x.ApplyBorders(1, 2, -4142, 0x000000FF);
}

// The command runs through the shell, which is what lets a builtin such as command -v work here.
// Only a zero exit status counts as present.
bool have(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class BothBackEnds : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTempFolder("orva-books");
        ASSERT_FALSE(dir.empty());
        setenv("ORVA_PIPE_DIR", (dir / "pipes").c_str(), 1);
        for (const char* folder : {"xl", "oo"}) fs::create_directories(dir / folder);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The workbook one back end leaves, drawn by the script.
    fs::path draw(const char* library, const char* create, const char* destroy, const char* folder)
    {
        // Both back ends name their workbook Book1.xlsx, so each gets its own folder, or the
        // second would meet the first one's file.
        setenv("ORVA_PERSONAL", (dir / folder).c_str(), 1);
        BackEndLibrary lib(fs::path(ORVA_BIN_DIR) / library, create, destroy);
        Excel* sheet = nullptr;
        // If an export is missing or the create call fails, nothing is drawn and the wait below
        // ends in an empty path, which the test asserts against.
        if (lib.create && lib.destroy && lib.create(&sheet) && sheet) {
            drawSchedule(*sheet);
            // The sheet has to go while lib is still in scope, because its code lives in that
            // library.
            lib.destroy(&sheet);
        }
        const fs::path book = dir / folder / "Book1.xlsx";
        return waitForFile(book) ? book : fs::path();
    }

    fs::path dir;
};

TEST_F(BothBackEnds, ReadAlikeInOpenpyxlAndLibreOffice)
{
    const fs::path excel = draw("PvReoToXl.dll", "NewExcel", "DelExcel", "xl");
    const fs::path bridge = draw("PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice", "oo");
    ASSERT_FALSE(excel.empty());
    ASSERT_FALSE(bridge.empty());
    bool checked = false;
    if (have("/usr/bin/python3 -c 'import openpyxl'")) {
        const fs::path report = dir / "openpyxl.txt";
        const std::string command = "/usr/bin/python3 " + quoted(fs::path(ORVA_SOURCE_DIR) / "rebar/tools/spreadsheet/tests/check_books.py") +
                                    " " + quoted(excel) + " " + quoted(bridge) + " > " + quoted(report) + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readFile(report);
        checked = true;
    }
    if (have("command -v soffice")) {
        // The CSV files take their names from the workbooks and share one output folder, so the
        // two equal names must be made different first.
        fs::copy_file(excel, dir / "excel.xlsx");
        fs::copy_file(bridge, dir / "bridge.xlsx");
        // A profile folder of its own keeps this run apart from the user's LibreOffice settings
        // and from an instance already open.
        const std::string command = "soffice --headless --norestore -env:UserInstallation=file://" + (dir / "lo").string() +
                                    " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir " + quoted(dir / "csv") + " " + quoted(dir / "excel.xlsx") +
                                    " " + quoted(dir / "bridge.xlsx") + " > " + quoted(dir / "lo.txt") + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readFile(dir / "lo.txt");
        const std::string a = readFile(dir / "csv" / "excel.csv"), b = readFile(dir / "csv" / "bridge.csv");
        // Two empty results would compare equal, so the first must be shown to have content.
        EXPECT_FALSE(a.empty()) << readFile(dir / "lo.txt");
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.substr(0, a.find('\n')), "Bar schedule,,,");
        EXPECT_NE(a.find("Mark,Ø,\"Length\n[m]\",Formula"), std::string::npos) << a;
        // This is a substring match, so a mark written as 01 satisfies it through its last digit.
        // The formula has to appear as its text and not as the result 2.
        EXPECT_NE(a.find("1,12,2.35,=1+1"), std::string::npos) << a;
        // The value is merged over columns 2 to 4, and the two covered cells come out as empty
        // fields.
        EXPECT_NE(a.find("Total,7.05,,"), std::string::npos) << a;
        checked = true;
    }
    if (!checked) GTEST_SKIP() << "neither python3-openpyxl nor LibreOffice is installed";
}

}  // namespace
