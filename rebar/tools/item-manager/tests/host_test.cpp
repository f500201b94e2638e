// End to end in the host program with the loader: the item manager command opens the window of the module
// folder on a drawing with mark 1; the script's window blocks select the mark, renumber it to 5 with F2 in
// the bar list, take that back with the window's undo, switch the filter on and close the window, whose
// closing command the plug-in runs; a renumbering 1 to 5 and its undo by the test commands reach the
// window meanwhile; the saved drawing reads back strictly.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbFile.h"
#include "DbDictionary.h"
#include "DbBlockTableRecord.h"
#include "YlRcBarReference.h"
#include "Ge/GeMatrix3d.h"
#include "YlRcBarDefinition.h"
#include "item_env.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Orva.exe with the loader, the window library of the module folder and the test commands over the
// script in the folder; its output.
std::string runHost(const fs::path& dir, int* status) {
  const std::string command = "cd '" + dir.string() + "' && ORVA_UI_LOG='" + (dir / "ui.log").string() +
                              "' ORVA_UI_SNAPSHOTS='" + dir.string() + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_APPDATA='" + (dir / "appdata").string() + "' ORVA_COMMON_APPDATA='" +
                              (dir / "common").string() + "' ORVA_MSGBOX_LOG='" + (dir / "msgbox.log").string() +
                              "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + ORVA_BIN_DIR +
                              "/PvReoConcrete.orx' /ld '" + ITEM_COMMANDS + "' /b '" + (dir / "run.scr").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  *status = std::system(command.c_str());
  return readFile(dir / "out.txt");
}

OdDbDatabasePtr readStrictly(const fs::path& file, std::vector<OdString>& warnings) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<OdUInt8> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  return odDbLoadDrawing(saved.data(), saved.size(), strict);
}

std::vector<SegmentRowData> g_segments;
int32_t keepSegment(const SegmentRowData* row) {
  g_segments.push_back(*row);
  return 0;
}

}  // namespace

TEST(ItemManagerHost, TheLoadersCommandOpensTheWindowOnTheDrawing) {
  const fs::path dir = fs::temp_directory_path() / ("orva-item-manager-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "appdata");
  {
    ItemDrawing d;
    d.bar(d.mark(1));
    odDbWriteFile(d.db(), OdString(win::utf8ToUtf16((dir / "marks.dwg").string()).c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "marks.dwg").string()
                                 << "\nYlRcItemManager\nItemTestPlace\n"
                                    "!window 2000\nselect 2101 \"1\"\nselect 2101 1\ncell 2112 0 0\nkey 2112 f2\n"
                                    "type focus \"5\"\nkey focus enter\n!end\n"
                                    "ItemTestUndo\n"  // the window's renumbering, taken back by the plug-in
                                    "!window 2000\nclick 2102\n!end\n"  // nothing left: the undo button goes off
                                    "ItemTestRenumber\nItemTestUndo\nItemTestUndo\n"
                                    "!window 2000\ncheck 2169 1\nsnapshot item-manager\ncancel\n!end\nSAVEAS\n"
                                 << (dir / "saved.dwg").string() << "\nQUIT\n";
  // The window library and its resources are the module folder's.
  const std::string command = "cd '" + dir.string() + "' && ORVA_UI_LOG='" + (dir / "ui.log").string() +
                              "' ORVA_UI_SNAPSHOTS='" + dir.string() + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_APPDATA='" + (dir / "appdata").string() + "' ORVA_COMMON_APPDATA='" +
                              (dir / "common").string() + "' ORVA_MSGBOX_LOG='" + (dir / "msgbox.log").string() +
                              "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld '" + ORVA_BIN_DIR +
                              "/PvReoConcrete.orx' /ld '" + ITEM_COMMANDS + "' /b '" + (dir / "run.scr").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = readFile(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  // The window's renumbering made one undo record, the plug-in's undo took it back, so that the test
  // commands find mark 1 again.
  const size_t first = output.find("UndoRecord: 1 more 0\n");
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_NE(output.find("RenameItemEx 1 5: 1"), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 1 more 0\n", first + 1), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 0 more 0\n"), std::string::npos) << output;  // nothing left
  EXPECT_EQ(output.find("window block"), std::string::npos) << output;  // every block found the window
  const std::string ui = readFile(dir / "ui.log");
  EXPECT_NE(ui.find("PvReoItemManager.tzr 2000"), std::string::npos) << ui;
  EXPECT_NE(ui.find("closed"), std::string::npos) << ui;
  EXPECT_TRUE(fs::exists(dir / "item-manager.png"));
  // The drawing as saved, read back strictly: mark 1 with its two bars.
  std::ifstream in(dir / "saved.dwg", std::ios::binary);
  const std::vector<OdUInt8> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<OdString> warnings;
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr bars = named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead);
  ASSERT_FALSE(bars.isNull());
  EXPECT_TRUE(bars->has(OdString(u"1")));
  EXPECT_FALSE(bars->has(OdString(u"5")));
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The plug-in's own operations on marks in the host program: mark 1's segments through a matrix (as the
// test process reports them), its bars highlighted only while the prompt waits, a selection of all
// giving the marks in order, mark 1 hidden and shown again by the undo, then removed with its bars; the
// saved drawing reads back strictly without mark 1 or a bar of it.
TEST(ItemManagerHost, SegmentsShowingSelectingHidingAndRemovingMarks) {
  const fs::path dir = fs::temp_directory_path() / ("orva-item-marks-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "appdata");
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kZAxis);
  std::string expected;
  {
    ItemDrawing d;
    const OdDbObjectId cut = d.element(u"A");
    const OdDbObjectId one = d.mark(1);
    d.bar(one, cut);
    d.bar(d.mark(2), cut);
    d.bar(one, cut);
    g_segments.clear();
    ASSERT_TRUE(GetSegmentData(1, -1, &keepSegment, &turn, nullptr, false));
    ASSERT_EQ(g_segments.size(), 2u);
    for (const SegmentRowData& row : g_segments)
      expected += win::utf16ToUtf8(win::format(u"SEGMENT %d %.1f %.1f %.1f %.1f\n", int(row.row), row.length, row.angle,
                                               row.projectionX, row.projectionY));
    odDbWriteFile(d.db(), OdString(win::utf8ToUtf16((dir / "marks.dwg").string()).c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "marks.dwg").string()
                                 << "\nItemTestSegments\nItemTestShow\n\nItemTestSelect\nALL\n\nItemTestHide\n"
                                    "ItemTestUndo\nItemTestRemove\nItemTestSelect\nALL\n\nSAVEAS\n"
                                 << (dir / "saved.dwg").string() << "\nQUIT\n";
  int status = 0;
  const std::string output = runHost(dir, &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("GetSegmentData: 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find(expected), std::string::npos) << expected << output;
  EXPECT_NE(output.find("ShowBarsByItem: 1 lit after 0\n"), std::string::npos) << output;
  const std::string selected = "SELECTED 1\nSELECTED 2\nSELECTED 1\nSelBars: 1\n";
  const size_t first = output.find(selected);
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_NE(output.find("SetVisibilityIM 1 0: 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 1 more 0\n"), std::string::npos) << output;
  const size_t removed = output.find("RemoveBars 1: 1\n");
  EXPECT_NE(removed, std::string::npos) << output;
  // After the removal only mark 2's bar is left to select.
  EXPECT_NE(output.find("\nSELECTED 2\nSelBars: 1\n", removed), std::string::npos) << output;
  EXPECT_EQ(output.find("SELECTED 1", removed), std::string::npos) << output;
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = readStrictly(dir / "saved.dwg", warnings);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr bars = named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead);
  ASSERT_FALSE(bars.isNull());
  EXPECT_FALSE(bars->has(OdString(u"1")));
  EXPECT_TRUE(bars->has(OdString(u"2")));
  int32_t references = 0;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlRcBarReference::cast(it->objectId().openObject()).isNull()) ++references;
  EXPECT_EQ(references, 1);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
