// The settings window in Orva.exe over the table plug-in and the rebar loader: a new text style asked for
// in the appearance dialog's header zone runs the plug-in's style dialog (the drawing explorer opens on text
// styles, where the style is made current, and is closed), and the appearance dialog opens again at that
// zone with the new style; the documentation block's text dialog asks the same way and opens again at once.
// The table is then placed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
