// The settings window in Orva.exe over the table plug-in and the rebar loader: a new text style asked for
// in the appearance dialog's header zone runs the plug-in's style dialog (the drawing explorer opens on text
// styles, where the style is made current, and is closed), and the appearance dialog opens again at that
// zone with the new style; the documentation block's text dialog asks the same way and opens again at once.
// The table is then placed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BookListing.h"
#include "host_run.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

// A 4-byte value of the product's table section in the run's registry, -1 when there is none.
int32_t storedInt(const fs::path& registry, const char16_t* section, const char16_t* name) {
  win::registrySetPath(registry.string());
  HKEY key = nullptr;
  int32_t value = -1;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (std::u16string(u"Software\\Yldon\\MOBREL RC\\") + section).c_str(), 0,
                    KEY_READ, &key) != ERROR_SUCCESS)
    return value;
  DWORD size = sizeof value;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      size != sizeof value)
    value = -1;
  RegCloseKey(key);
  return value;
}

// A scratch folder with a drawing of bars (bars.dwg) and the layer standard the layer manager gives every
// drawing in the user's BIN folder; the dialogs' pictures go to the tests' picture folder.
fs::path prepareRun(const std::string& stem) {
  const fs::path dir = fs::temp_directory_path() / (stem + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples/bar-schemes.dwg", dir / "bars.dwg");
  const fs::path bin = dir / "appdata" / "Yldon" / "MOBREL RC" / "BIN";
  fs::create_directories(bin);
  for (const char* name : {"BLAYKEY.BDT", "BLAYUSER.BIN"}) fs::copy_file(fs::path(ORVA_BIN_DIR) / "BIN" / name, bin / name);
  ::setenv("ORVA_APPDATA", (dir / "appdata").c_str(), 1);
  fs::create_directories(PICTURE_DIR);
  ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
  return dir;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TableSettingsHost, NewTextStyleReopensTheZone) {
  const fs::path dir = prepareRun("orva-table-settings-");
  // In the explorer the style dialog opened on text styles, Wide made current and the explorer closed,
  // all while the table command waits for its point.
  const std::string kMakeWideCurrent =
      "!window \"Orva Explorer - Text Styles\"\nselect 1001 \"Wide\"\ncommand 9527\n!end\n'_EXPCLOSE\n";
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\nNEWSTYLE\nWide\n" +
      "!dialog\nexpect 165 { ok }\n!end\n"
      // The header zone's text dialog opened again: the new style is the one shown.
      "!dialog\nexpect 139 { expect 140 { snapshot table_style_reopened; ok }; ok }\n!end\n"
      // The documentation block's text dialog, opened again at once with its new style.
      "!dialog\nexpect 161 { expect 140 { snapshot table_doc_style_reopened; ok }; ok }\n!end\n"
      "YlRcBarTable\n"
      "drag 0,-300\n"
      "!window 126\n"
      "tab 1\n"
      "click 1098; expect 139 { click 1098; expect 140 { click 1148 } }\n"
      "!end\n" + kMakeWideCurrent +
      "!window 126\n"
      "tab 0\n"
      "click 1000; expect 161 { click 1005; click 1008; expect 140 { click 1148 } }\n"
      "!end\n" + kMakeWideCurrent +
      "0,-1600\n"
      "SAVEAS\n" + (dir / "table.dwg").string() + "\nQUIT\n";
  const std::string output =
      runHost(dir, script, "/ld PvReoConcrete.orx /ld PvReoBarTable.orx /ld OrvaExplorer.orx /ld '" +
                     std::string(TABLE_STYLES) + "' ");
  // The text dialog of the header zone twice: asked for a new style, then, once the style command has
  // ended, opened again by itself (its picture shows the new style).
  EXPECT_EQ(count(output, "dialog PvReoBarTable.tzr 140 \"Text: Header texts\" opened"), 2u) << output;
  const size_t styled = output.find("dialog OrvaExplorer.orx 0: command 9527");
  ASSERT_NE(styled, std::string::npos) << output;
  const size_t reopened = output.find("dialog PvReoBarTable.tzr 140 \"Text: Header texts\" opened", styled);
  ASSERT_NE(reopened, std::string::npos) << output;
  EXPECT_EQ(output.find("combo 1147 \"Wide\"", reopened), output.find("combo 1147 ", reopened)) << output;
  EXPECT_EQ(output.find("window block:"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_style_reopened.png"));
  // The documentation dialog likewise: its result 100 runs the style dialog, then it opens again and
  // shows its text dialog at once.
  EXPECT_EQ(count(output, "dialog PvReoBarTable.tzr 161 \""), 2u) << output;
  EXPECT_EQ(count(output, "dialog PvReoBarTable.tzr 140 \""), 4u) << output;
  EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_doc_style_reopened.png"));
  EXPECT_TRUE(fs::exists(dir / "table.dwg")) << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  fs::remove_all(dir);
}

// A row table through the window with its setup dialog, then a column table whose export target is the
// list: the list file asked for is written; an edit of that table keeps its settings under its own
// section.
TEST(TableSettingsHost, RowTableAndTheList) {
  const fs::path dir = prepareRun("orva-table-list-");
  const fs::path list = dir / "bars-list.lst";
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\n" +
      "!dialog\nexpect 165 { ok }\n!end\n"
      "YlRcBarRowTable\n"
      "drag 0,-300\n"
      "!window 126\n"
      "click 1007; expect 159 { click 1001; ok }\n"
      "snapshot table_row_window\n"
      "ok\n"
      "!end\n"
      "0,-1600\n"
      "!dialog\nexpect 165 { ok }\n!end\n"
      "YlRcBarTable\n"
      "drag 0,-300\n"
      "!window 126\n"
      "file \"" + list.string() + "\"\n"
      "click 1105\n"
      "ok\n"
      "!end\n"
      "0,-3000\n"
      // The table just placed, edited: another alignment, applied to it.
      "!dialog\nexpect 165 { ok }\n!end\n"
      "YlRcBarTableEdit\n#last\n"
      "!window 126\n"
      "select 1155 2\n"
      "ok\n"
      "!end\n"
      "\n"
      "SAVEAS\n" + (dir / "tables.dwg").string() + "\nQUIT\n";
  const std::string output = runHost(dir, script, "/ld PvReoConcrete.orx /ld PvReoBarTable.orx ");
  EXPECT_NE(output.find("dialog PvReoBarTable.tzr 159 ended: IDOK"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(list)) << output;
  EXPECT_GT(fs::exists(list) ? fs::file_size(list) : 0, 0u);
  EXPECT_TRUE(fs::exists(dir / "tables.dwg")) << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  // The edit kept its settings apart: the new tables' alignment stays.
  EXPECT_EQ(count(output, "dialog PvReoBarTable.tzr 126 \""), 3u) << output;
  EXPECT_EQ(storedInt(dir / "registry.db", u"EDIT_DATA", u"ALIGNMODE"), 2) << output;
  EXPECT_EQ(storedInt(dir / "registry.db", u"COLUMNTABLE", u"ALIGNMODE"), 0);
  EXPECT_EQ(storedInt(dir / "registry.db", u"COLUMNTABLE", u"EXPORT"), 3);
  fs::remove_all(dir);
}

// The list's file offered for a drawing saved in a folder with a dot in its name takes the drawing's own
// name: only its extension is cut, so "a.b/plan" offers "a.b/plan.lst", not "a.lst".
TEST(TableSettingsHost, TheListIsOfferedUnderTheDrawingsName) {
  const fs::path dir = prepareRun("orva-table-named-");
  fs::create_directories(dir / "a.b");
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\n" +
      "SAVEAS\n" + (dir / "a.b" / "plan").string() + "\n" +
      "!dialog\nexpect 165 { ok }\n!end\n"
      "YlRcBarTable\n"
      "drag 0,-300\n"
      "!window 126\n"
      "file \"*\"\n"
      "click 1105\n"
      "ok\n"
      "!end\n"
      "0,-1600\n"
      "QUIT\n";
  const std::string output = runHost(dir, script, "/ld PvReoConcrete.orx /ld PvReoBarTable.orx ");
  EXPECT_TRUE(fs::exists(dir / "a.b" / "plan.lst")) << output;
  EXPECT_FALSE(fs::exists(dir / "a.lst")) << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  fs::remove_all(dir);
}

// A free-length table through the window: the drawing's free-length mark is listed on the shape page and
// chosen, the setup dialog confirmed, and the table of that mark placed.
TEST(TableSettingsHost, FreeLengthTableOfAChosenMark) {
  const fs::path dir = prepareRun("orva-table-free-");
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\nFREEMARKS\n" +
      "!dialog\nexpect 165 { ok }\n!end\n"
      "YlRcBarFreeLengthTable\n"
      "drag 0,-300\n"
      "!window 126\n"
      "select 1131 \"7\"\n"
      "click 1007; expect 162 { snapshot table_free_setup_host; ok }\n"
      "snapshot table_free_window\n"
      "ok\n"
      "!end\n"
      "0,-1600\n"
      "PNGOUT\n" + (fs::path(PICTURE_DIR) / "table_free_length.png").string() + "\n\n\n"
      "SAVEAS\n" + (dir / "free.dwg").string() + "\nQUIT\n";
  const std::string output =
      runHost(dir, script, "/ld PvReoConcrete.orx /ld PvReoBarTable.orx /ld '" + std::string(TABLE_MARKS) + "' ");
  EXPECT_EQ(count(output, "dialog PvReoBarTable.tzr 126 \""), 1u) << output;
  EXPECT_NE(output.find("dialog PvReoBarTable.tzr 162 ended: IDOK"), std::string::npos) << output;
  EXPECT_EQ(output.find("error:"), std::string::npos) << "the mark is listed: " << output;
  EXPECT_TRUE(fs::exists(dir / "free.dwg")) << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  fs::remove_all(dir);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ORVA_UPDATE_GOLDEN=1 writes the golden file anew.
void expectGolden(const std::string& name, const std::string& actual) {
  const fs::path path = fs::path(SETTINGS_GOLDEN_DIR) / name;
  if (std::getenv("ORVA_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  EXPECT_FALSE(actual.empty()) << name;
  EXPECT_EQ(actual, readFile(path)) << name;
}

// The body rows listed by each TABLEROWS of a run, in order.
std::vector<std::string> listings(const std::string& output) {
  std::vector<std::string> found;
  for (size_t at = output.find("Command: TABLEROWS"); at != std::string::npos;
       at = output.find("Command: TABLEROWS", at + 1)) {
    const size_t end = output.find("Command:", output.find('\n', at));
    found.push_back(output.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return found;
}

// The cells of a workbook listing (dump_book.py): each cell's name and what follows it up to its borders,
// "s 'text'" or "n value [format]".
std::map<std::string, std::string> listedCells(const std::string& listing) {
  std::map<std::string, std::string> cells;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const size_t blank = line.find(' '), bar = line.find(" |");
    if (blank == std::string::npos || bar == std::string::npos || !std::isupper(static_cast<unsigned char>(line[0])))
      continue;
    cells[line.substr(0, blank)] = line.substr(blank + 1, bar - blank - 1);
  }
  return cells;
}

std::string columnOf(const std::string& cell) { return cell.substr(0, cell.find_first_of("0123456789")); }

// The cells of one column, by row number.
std::map<int, std::string> columnCells(const std::map<std::string, std::string>& cells, const std::string& column) {
  std::map<int, std::string> rows;
  for (const auto& [name, value] : cells)
    if (columnOf(name) == column) rows[std::stoi(name.substr(column.size()))] = value;
  return rows;
}

// The name of the first cell holding exactly the value.
std::string cellHolding(const std::map<std::string, std::string>& cells, const std::string& value) {
  for (const auto& [name, held] : cells)
    if (held == value) return name;
  return "";
}

// The headings the settings give a free-length and a row table name what their columns hold, in the
// drawing and in the workbook alike: the free-length table's title names its mark, the segment labels
// stand under "Segments", the bar lengths under "Length of one bar" and the total under "Total length",
// where the sum of masses goes; in the row table the length of one bar stands under "Length", the lengths
// by diameter under "Total length".
TEST(TableSettingsHost, HeadingsNameWhatTheirColumnsHold) {
  const fs::path dir = prepareRun("orva-table-headings-");
  const fs::path documents = dir / "documents";
  fs::create_directories(documents);
  ::setenv("ORVA_PERSONAL", documents.c_str(), 1);
  const std::string script =
      "OPEN\n" + (dir / "bars.dwg").string() + "\nTWOMARKS\nFREEMARKS\n" +
      "!dialog\nexpect 165 { ok }\n!end\n"
      "YlRcBarFreeLengthTable\n"
      "!window 126\nclick 1102\nselect 1131 \"7\"\nok\n!end\n"
      "0,-1600\n"
      "!dialog\nexpect 165 { ok }\n!end\n"
      "YlRcBarRowTable\n"
      "!window 126\nclick 1102\nok\n!end\n"
      "0,-1600\n"
      "QUIT\n";
  const std::string output = runHost(dir, script, "/ld PvReoConcrete.orx /ld PvReoBarTable.orx /ld '" +
                                                      std::string(TABLE_MARKS) + "' ");
  ::unsetenv("ORVA_PERSONAL");
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  ASSERT_TRUE(fs::exists(documents / "Book1.xlsx") && fs::exists(documents / "Book2.xlsx")) << output;
  if (!HaveWorkbookReader()) GTEST_SKIP() << "no python3-openpyxl to read the workbooks";

  const std::string free = WorkbookListing(documents / "Book1.xlsx");
  const auto freeCells = listedCells(free);
  // The title names the mark.
  EXPECT_FALSE(cellHolding(freeCells, "s 'Mark 7'").empty()) << free;
  const std::string segments = cellHolding(freeCells, "s 'Segments'");
  const std::string label = cellHolding(freeCells, "s 'X1'");
  ASSERT_FALSE(segments.empty() || label.empty()) << free;
  EXPECT_EQ(columnOf(label), columnOf(segments)) << "the segment label under its heading\n" << free;
  const std::string bar = cellHolding(freeCells, "s 'Length of\\none bar'");
  const std::string total = cellHolding(freeCells, "s 'Total\\nlength'");
  ASSERT_FALSE(bar.empty() || total.empty()) << free;
  const std::string mass = cellHolding(freeCells, "s 'Total mass [kg]'");
  ASSERT_FALSE(mass.empty()) << free;
  const auto totals = columnCells(freeCells, columnOf(total));
  const int footRow = std::stoi(mass.substr(columnOf(mass).size()));
  ASSERT_TRUE(totals.count(footRow)) << "the sum of masses under the total length\n" << free;
  EXPECT_EQ(totals.at(footRow).compare(0, 2, "n "), 0) << free;

  const std::string row = WorkbookListing(documents / "Book2.xlsx");
  const auto rowCells = listedCells(row);
  const std::string length = cellHolding(rowCells, "s 'Length'");
  ASSERT_FALSE(length.empty()) << row;
  EXPECT_TRUE(cellHolding(rowCells, "s 'Diameter'").empty()) << row;
  // Marks 1 and 2 are straight bars of 2: their bar length stands under "Length".
  const auto lengths = columnCells(rowCells, columnOf(length));
  EXPECT_GE(std::count_if(lengths.begin(), lengths.end(), [](const auto& c) { return c.second == "n 2 [0.000]"; }), 2)
      << row;
  EXPECT_FALSE(cellHolding(rowCells, "s 'Total length'").empty()) << row;
  fs::remove_all(dir);
}

bool listsMark2(const std::string& listing) { return listing.find("table row: 2 3 ") != std::string::npos; }

// A column table follows its bars, in the drawing open as the modules came and in a new one: the row of
// mark 2 erased by a command, the stored table loses that mark when the command ends; U brings it back,
// and the next command that erases the row updates the table again. Saved and opened in a new run, the
// table still holds both marks and goes on following its bars.
TEST(TableSettingsHost, TableFollowsAnErasedRow) {
  for (const char* start : {"", "NEW\n"}) {
    SCOPED_TRACE(*start ? "a new drawing" : "the drawing open at start");
    const fs::path dir = prepareRun("orva-table-follows-");
    const std::string modules =
        "/ld PvReoConcrete.orx /ld PvReoBarTable.orx /ld '" + std::string(TABLE_MARKS) + "' ";
    const std::string script =
        std::string(start) + "TWOMARKS\n"
        "!dialog\nexpect 165 { ok }\n!end\n"
        "YlRcBarTable\n"
        "drag 0,-300\n"
        "!window 126\nok\n!end\n"
        "0,-1600\n"
        "TABLEROWS\nDROPROW\nTABLEROWS\nU\nTABLEROWS\nDROPROW\nTABLEROWS\nU\n"
        "SAVEAS\n" + (dir / "follows.dwg").string() + "\nQUIT\n";
    const std::string output = runHost(dir, script, modules);
    const std::vector<std::string> first = listings(output);
    ASSERT_EQ(first.size(), 4u) << output;
    for (size_t k = 0; k < first.size(); ++k) EXPECT_NE(first[k].find("table row: 1 4 "), std::string::npos) << k << output;
    EXPECT_TRUE(listsMark2(first[0])) << output;
    EXPECT_FALSE(listsMark2(first[1])) << "the erased row's mark left the table: " << output;
    EXPECT_TRUE(listsMark2(first[2])) << "U brings it back: " << output;
    EXPECT_FALSE(listsMark2(first[3])) << "the command after U updates the table: " << output;
    ASSERT_TRUE(fs::exists(dir / "follows.dwg")) << output;
    const size_t named = first[0].find("table #");
    ASSERT_NE(named, std::string::npos) << output;
    const std::string handle = first[0].substr(named + 6, first[0].find('\n', named) - named - 6);
    EXPECT_EQ(output.find("exit status"), std::string::npos) << output;

    // Opened again in a new run: the table as saved (the last U brought mark 2 back), and it follows;
    // edited, it writes the list of both marks.
    const fs::path list = dir / "follows.lst";
    fs::create_directories(TABLE_PICTURE_DIR);
    const fs::path picture = fs::path(TABLE_PICTURE_DIR) / (std::string("follows") + (*start ? "_new" : "") + ".png");
    fs::remove(picture);
    // The spreadsheet export leaves its workbook in the run's documents folder.
    const fs::path documents = dir / "documents";
    fs::create_directories(documents);
    ::setenv("ORVA_PERSONAL", documents.c_str(), 1);
    const std::string reopened = runHost(dir,
                                         "OPEN\n" + (dir / "follows.dwg").string() +
                                             "\nTABLEROWS\nDROPROW\nTABLEROWS\nU\nTABLEROWS\n"
                                             // The table edited to export its list, then drawn.
                                             "!dialog\nexpect 165 { ok }\n!end\n"
                                             "YlRcBarTableEdit\n" + handle + "\n"
                                             "!window 126\nfile \"" + list.string() + "\"\nclick 1105\nok\n!end\n\n"
                                             // Edited again to export to the spreadsheet.
                                             "!dialog\nexpect 165 { ok }\n!end\n"
                                             "YlRcBarTableEdit\n" + handle + "\n"
                                             "!window 126\nclick 1102\nok\n!end\n\n"
                                             "PNGOUT\n" + picture.string() + "\n\n\n"
                                             "SAVEAS\n" + (dir / "again.dwg").string() + "\nQUIT\n",
                                         modules);
    ::unsetenv("ORVA_PERSONAL");
    const std::vector<std::string> second = listings(reopened);
    ASSERT_EQ(second.size(), 3u) << reopened;
    for (size_t k = 0; k < second.size(); ++k)
      EXPECT_NE(second[k].find("table row: 1 4 "), std::string::npos) << k << reopened;
    EXPECT_TRUE(listsMark2(second[0])) << "the table as saved: " << reopened;
    EXPECT_FALSE(listsMark2(second[1])) << "the reopened table follows its bars: " << reopened;
    EXPECT_TRUE(listsMark2(second[2])) << reopened;
    EXPECT_TRUE(fs::exists(dir / "again.dwg")) << reopened;
    expectGolden("follows.lst", readFile(list));
    const fs::path book = documents / "Book1.xlsx";
    EXPECT_TRUE(fs::exists(book)) << reopened;
    if (HaveWorkbookReader()) {
      const std::string workbook = WorkbookListing(book);
      EXPECT_FALSE(workbook.empty()) << "openpyxl could not read " << book;
      expectGolden("follows.xlsx.txt", workbook);
    }
    EXPECT_EQ(reopened.find("error:"), std::string::npos) << reopened;
    EXPECT_TRUE(fs::exists(picture)) << reopened;
    EXPECT_EQ(reopened.find("exit status"), std::string::npos) << reopened;
    fs::remove_all(dir);
  }
}

}  // namespace
