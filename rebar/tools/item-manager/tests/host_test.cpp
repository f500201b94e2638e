// End to end in the host program with the loader: the item manager command opens the window of the module
// folder on a drawing with mark 1; the script's window blocks select the mark, renumber it to 5 with F2 in
// the bar list, take that back with the window's undo, switch the filter on and close the window, whose
// closing command the plug-in runs; a renumbering 1 to 5 and its undo by the test commands reach the
// window meanwhile; the saved drawing reads back strictly.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbFile.h"
#include "DbDictionary.h"
#include "DbPolyline.h"
#include "DbBlockTableRecord.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormwork.h"
#include "Ge/GeMatrix3d.h"
#include "YlRcBarDefinition.h"
#include "item_env.h"
#include "png_reader.h"
#include "scheme_record.h"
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

// A test's own empty folder in the temporary folder, with the user data folder the host is given.
fs::path scratchFor(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "appdata");
  return dir;
}

// The drawing's dictionary of bar definitions; null without one.
OdDbDictionaryPtr barDefinitions(OdDbDatabase* db) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  return named->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForRead);
}

// The placed bars of the model space.
int32_t placedBars(OdDbDatabase* db) {
  int32_t references = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlRcBarReference::cast(it->objectId().openObject()).isNull()) ++references;
  return references;
}

// The layer manager, whose objects the road's drawings hold, loaded in the test process.
bool loadLayerManager() {
  return !odrxDynamicLinker()
              ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx").c_str()))
              .isNull();
}

std::vector<SegmentRowData> g_segments;
int32_t keepSegment(const SegmentRowData* row) {
  g_segments.push_back(*row);
  return 0;
}

// A box of a picture in pixels, ends included.
struct PixelBox {
  int left, top, right, bottom;
};

// The pixels of the box that are not the background (the picture's corner).
size_t InkIn(const Picture& picture, const PixelBox& box) {
  size_t ink = 0;
  const uint32_t background = picture.at(0, 0);
  for (int y = std::max(box.top, 0); y <= box.bottom && y < picture.height; ++y)
    for (int x = std::max(box.left, 0); x <= box.right && x < picture.width; ++x) ink += picture.at(x, y) != background;
  return ink;
}

}  // namespace

TEST(ItemManagerHost, TheLoadersCommandOpensTheWindowOnTheDrawing) {
  const fs::path dir = scratchFor("orva-item-manager");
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
  int status = 0;
  const std::string output = runHost(dir, &status);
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
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = readStrictly(dir / "saved.dwg", warnings);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr bars = barDefinitions(back.get());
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
  const fs::path dir = scratchFor("orva-item-marks");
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
  const std::string selected = "SELECTED 1\nSELECTED 2\nSELECTED 1\nSelBars: 1, Escape to the view 1\n";
  const size_t first = output.find(selected);
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_NE(output.find("SetVisibilityIM 1 0: 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 1 more 0\n"), std::string::npos) << output;
  const size_t removed = output.find("RemoveBars 1: 1\n");
  EXPECT_NE(removed, std::string::npos) << output;
  // After the removal only mark 2's bar is left to select.
  EXPECT_NE(output.find("\nSELECTED 2\nSelBars: 1, Escape to the view 1\n", removed), std::string::npos) << output;
  EXPECT_EQ(output.find("SELECTED 1", removed), std::string::npos) << output;
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = readStrictly(dir / "saved.dwg", warnings);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr bars = barDefinitions(back.get());
  ASSERT_FALSE(bars.isNull());
  EXPECT_FALSE(bars->has(OdString(u"1")));
  EXPECT_TRUE(bars->has(OdString(u"2")));
  EXPECT_EQ(placedBars(back.get()), 1);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The same operations on a drawing whose bars draw, as the main road's does: two bars of mark 1 and one of
// mark 2, each mark with its scheme above, laid apart inside a frame that keeps the picture's extents
// whatever goes. The pictures show the boxes: mark 1's scheme gone when the mark is hidden and back after
// the undo, mark 1's bars and scheme gone with the removal, mark 2's ink the same throughout.
TEST(ItemManagerHost, HidingAndRemovingAMarkInThePicture) {
  const fs::path dir = scratchFor("orva-item-picture");
  constexpr int kWidth = 1600, kHeight = 1000;
  std::vector<OdGeExtents3d> ones, schemes;
  OdGeExtents3d two;
  double left = 0, top = 0, unit = 0;
  {
    ItemDrawing d;
    const OdDbObjectId cut = d.element(u"A");
    const OdDbObjectId one = d.mark(1);
    const OdDbObjectId bars[3] = {d.bar(one, cut), d.bar(one, cut), d.bar(d.mark(2), cut)};
    OdGeExtents3d first;
    ASSERT_EQ(OdDbEntityPtr(bars[0].safeOpenObject())->getGeomExtents(first), eOk);
    const OdGeVector3d size = first.maxPoint() - first.minPoint();
    unit = std::max(size.x, size.y);
    ASSERT_GT(unit, 0.0);
    // Mark 1 twice, one above the other, mark 2 three units to the right; all clear of the element's own
    // drawing at the origin.
    const OdGeVector3d offsets[3] = {OdGeVector3d(0, 0.3 * unit, 0), OdGeVector3d(0, 1.55 * unit, 0),
                                     OdGeVector3d(3 * unit, 0.3 * unit, 0)};
    for (int i = 0; i < 3; ++i) {
      YlRcBarReferencePtr bar = bars[i].safeOpenObject(OdDb::kForWrite);
      bar->insPoint = bar->insPoint + offsets[i];
      OdGeExtents3d e;
      ASSERT_EQ(bar->getGeomExtents(e), eOk);
      (i < 2 ? ones.emplace_back(e) : two) = e;
    }
    // The schemes draw the mark's shape (one unit by half a unit) with its lengths, three units up; their
    // boxes take in the texts beside the legs.
    for (int i = 0; i < 2; ++i) {
      const OdGeVector3d at(3 * unit * i, 3 * unit, 0);
      ASSERT_FALSE(addCommandScheme<YlRcBarSummary>(d.db(), i == 0 ? one : d.definitionOf(2), bars[i == 0 ? 0 : 2],
                                                    OdGeMatrix3d::translation(at))
                       .isNull());
      schemes.emplace_back(OdGePoint3d::kOrigin + at - OdGeVector3d(0.3, 0.1, 0) * unit,
                           OdGePoint3d::kOrigin + at + OdGeVector3d(1.1, 0.7, 0) * unit);
    }
    // The frame has the picture's proportions, so that its extents fill it to the same margin both ways.
    left = ones[0].minPoint().x - 2 * unit;
    const double bottom = ones[0].minPoint().y - unit;
    top = bottom + 8 * unit / 1.6;
    OdDbPolylinePtr frame = OdDbPolyline::createObject();
    for (const OdGePoint2d& p : {OdGePoint2d(left, bottom), OdGePoint2d(left + 8 * unit, bottom),
                                 OdGePoint2d(left + 8 * unit, top), OdGePoint2d(left, top)})
      frame->addVertexAt(frame->numVerts(), p);
    frame->setClosed(true);
    OdDbBlockTableRecordPtr(d.db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(frame.get());
    odDbWriteFile(d.db(), OdString(win::utf8ToUtf16((dir / "marks.dwg").string()).c_str()), OdDb::kDwg);
  }
  // The drawing's extents less 3 % on each side, centred; a few pixels round each bar's box.
  const double scale = 0.94 * kWidth / (8 * unit);
  auto boxOf = [&](const OdGeExtents3d& e) {
    return PixelBox{int(0.03 * kWidth + (e.minPoint().x - left) * scale) - 3, int(0.03 * kHeight + (top - e.maxPoint().y) * scale) - 3,
                    int(0.03 * kWidth + (e.maxPoint().x - left) * scale) + 3, int(0.03 * kHeight + (top - e.minPoint().y) * scale) + 3};
  };
  auto picture = [](const char* name) {
    return std::string("PNGOUT\n") + name + "\n" + std::to_string(kWidth) + "\n" + std::to_string(kHeight) + "\n";
  };
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "marks.dwg").string() << "\nItemTestSegments\nItemTestShow\n\n"
                                 << "ItemTestSelect\nALL\n\n" << picture("before.png") << "ItemTestHide\n" << picture("hidden.png")
                                 << "ItemTestUndo\n" << picture("shown.png") << "ItemTestRemove\n" << picture("removed.png")
                                 << "SAVE\n" << (dir / "saved.dwg").string() << "\nQUIT\n";
  int status = 0;
  const std::string output = runHost(dir, &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("GetSegmentData: 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("ShowBarsByItem: 1 lit after 0\n"), std::string::npos) << output;
  // The bars, then the schemes, in the drawing's order.
  EXPECT_NE(output.find("SELECTED 1\nSELECTED 1\nSELECTED 2\nSELECTED 1\nSELECTED 2\nSelBars: 1, Escape to the view 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("SetVisibilityIM 1 0: 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 1 more 0\n"), std::string::npos) << output;
  EXPECT_NE(output.find("RemoveBars 1: 1\n"), std::string::npos) << output;
  // The element's cut has no drawing of its own, a hidden mark's scheme none either; every bar draws.
  EXPECT_EQ(output.find("PNGOUT skipped YlRcBarReference"), std::string::npos) << output;
  // Per picture: whether mark 1's bars (-1: not looked at) and its scheme show; mark 2's bar and scheme
  // keep their ink. The hidden picture's bars are left open: the placed bars themselves do not follow the
  // mark's 2D visibility.
  struct Shown {
    const char* file;
    int bars;
    bool scheme;
  };
  const Picture before = readPng((dir / "before.png").string());
  ASSERT_EQ(before.width, kWidth) << output;
  const size_t twoBefore = InkIn(before, boxOf(two)), schemeBefore = InkIn(before, boxOf(schemes[0])),
               schemeTwoBefore = InkIn(before, boxOf(schemes[1]));
  EXPECT_GT(twoBefore, 20u);
  EXPECT_GT(schemeTwoBefore, 20u);
  auto expectInk = [](size_t ink, bool shown, const char* file) {
    if (shown)
      EXPECT_GT(ink, 20u) << file;
    else
      EXPECT_EQ(ink, 0u) << file;
  };
  for (const Shown& shown : {Shown{"before.png", 1, true}, Shown{"hidden.png", -1, false},
                             Shown{"shown.png", 1, true}, Shown{"removed.png", 0, false}}) {
    const Picture p = readPng((dir / shown.file).string());
    ASSERT_EQ(p.width, kWidth) << shown.file << output;
    for (const OdGeExtents3d& e : ones)
      if (shown.bars >= 0) expectInk(InkIn(p, boxOf(e)), shown.bars == 1, shown.file);
    expectInk(InkIn(p, boxOf(schemes[0])), shown.scheme, shown.file);
    if (shown.scheme) EXPECT_EQ(InkIn(p, boxOf(schemes[0])), schemeBefore) << shown.file;
    EXPECT_EQ(InkIn(p, boxOf(two)), twoBefore) << shown.file;
    EXPECT_EQ(InkIn(p, boxOf(schemes[1])), schemeTwoBefore) << shown.file;
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = readStrictly(dir / "saved.dwg", warnings);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr bars = barDefinitions(back.get());
  ASSERT_FALSE(bars.isNull());
  EXPECT_FALSE(bars->has(OdString(u"1")));
  EXPECT_EQ(placedBars(back.get()), 1);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

namespace {

// Runs a command line in the folder; its output.
std::string runIn(const fs::path& dir, const std::string& command, int* status) {
  *status = std::system(("cd '" + dir.string() + "' && " + command + " > out.txt 2>&1").c_str());
  return readFile(dir / "out.txt");
}

// The line PNGOUT prints for the picture: its counts of entities drawn and skipped.
std::string pictureLine(const std::string& output, const std::string& file) {
  const size_t at = output.find(file + " written");
  return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The main road's drawing (place-bar.dwg) in a fresh folder, made as scripts/run.sh makes it: the element's
// script, then the road's, in Orva.exe with the loader and the road's data and stand-ins.
void MakeRoadDrawing(const fs::path& dir) {
  const std::string bin = ORVA_BIN_DIR, source = ORVA_SOURCE_DIR;
  fs::remove_all(dir);
  fs::create_directories(dir / "BIN");
  fs::create_directories(dir / "appdata");
  // The bar sheet reads the shape catalogue and a steel table; the layer manager its standard.
  fs::copy_file(fs::path(bin) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  for (const char* file : {"BLAYKEY.BDT", "BLAYUSER.BIN"}) fs::copy_file(fs::path(bin) / "BIN" / file, dir / "BIN" / file);
  const std::string host = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_UI_SNAPSHOTS='" + dir.string() +
                           "' TZRCBIN='" + (dir / "BIN").string() + "' timeout 120 '" + bin + "/Orva.exe' /nologo /ld '" +
                           bin + "/PvReoConcrete.orx' ";
  int status = 0;
  std::string output = runIn(dir, "TZRCDAT='" + bin + "/DAT' " + host + "/b '" + source + "/examples/place-bar-element.scr'", &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  output = runIn(dir, "PATH='" + std::string(PLACE_ROAD) + "/standins':\"$PATH\" TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
                          dir.string() + "' " + host + "/b '" + source + "/examples/place-bar.scr'",
                 &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  ASSERT_TRUE(fs::exists(dir / "place-bar.dwg")) << output;
}

}  // namespace

// The main road's own drawing, made here as scripts/run.sh makes it (examples/place-bar-element.scr, then
// examples/place-bar.scr: mark 1 laid one by one, by the cut insertion and in a row, labelled, with its
// scheme), then the plug-in's operations on mark 1 through the test commands: its segments through a
// quarter turn as this process reads them from the same drawing, its bars lit only while the prompt
// waits, a selection of all giving mark 1 for each object and then an Escape to the view window, the mark
// hidden (its scheme and labels no longer drawn; the placed bars themselves do not read the mark's 2D
// visibility) and shown by the undo (the same picture as before), removed; the saved drawing reads back
// strictly without mark 1 or any bar.
TEST(ItemManagerHost, OnTheMainRoadsDrawing) {
  const fs::path dir = fs::temp_directory_path() / ("orva-item-road-" + std::to_string(::getpid()));
  MakeRoadDrawing(dir);
  if (::testing::Test::HasFatalFailure()) return;
  const std::string bin = ORVA_BIN_DIR;
  int status = 0;
  std::string output;

  // The road's drawing holds the layer manager's objects too.
  ASSERT_TRUE(loadLayerManager());
  // What this process reads from the road's drawing: mark 1's segments through the quarter turn and the
  // rebar objects carrying the mark.
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kZAxis);
  std::string expected;
  int32_t objects = 0;
  {
    OvApDocument* previous = curDoc();
    ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(win::utf8ToUtf16((dir / "place-bar.dwg").string()).c_str()), eOk);
    OvApDocument* road = curDoc();
    g_segments.clear();
    ASSERT_TRUE(GetSegmentData(1, -1, &keepSegment, &turn, nullptr, false));
    ASSERT_FALSE(g_segments.empty());
    for (const SegmentRowData& row : g_segments)
      expected += win::utf16ToUtf8(win::format(u"SEGMENT %d %.1f %.1f %.1f %.1f\n", int(row.row), row.length, row.angle,
                                               row.projectionX, row.projectionY));
    OdDbBlockTableRecordPtr space = road->database()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      if (!YlRcBarReference::cast(object).isNull() || !YlRcBarSummary::cast(object).isNull()) ++objects;
    }
    ovDocManagerPtr()->closeDocument(road);
    if (previous) ovDocManagerPtr()->setCurDocument(previous);
  }
  ASSERT_GT(objects, 3) << "the road lays mark 1 several times and makes its scheme";

  auto picture = [](const char* name) { return std::string("PNGOUT\n") + name + "\n1600\n1000\n"; };
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "place-bar.dwg").string() << "\nItemTestSegments\nItemTestShow\n\n"
                                 << "ItemTestSelect\nALL\n\n" << picture("before.png") << "ItemTestHide\n" << picture("hidden.png")
                                 << "ItemTestUndo\n" << picture("shown.png") << "ItemTestRemove\n" << picture("removed.png")
                                 << "SAVE\n" << (dir / "saved.dwg").string() << "\nQUIT\n";
  output = runHost(dir, &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find(expected + "GetSegmentData: 1\n"), std::string::npos) << expected << output;
  EXPECT_NE(output.find("ShowBarsByItem: 1 lit after 0\n"), std::string::npos) << output;
  // Every bar, row and scheme, and the labels besides: all of mark 1, the only one.
  const size_t selection = output.find("SelBars: 1, Escape to the view 1\n");
  ASSERT_NE(selection, std::string::npos) << output;
  size_t first = selection;
  int32_t selected = 0;
  while (first >= 11 && output.compare(first - 11, 11, "SELECTED 1\n") == 0) first -= 11, ++selected;
  EXPECT_GE(selected, objects) << output;
  EXPECT_EQ(output.find("SELECTED", selection), std::string::npos) << output;
  EXPECT_EQ(output.rfind("SELECTED", first - 1), std::string::npos) << output;
  EXPECT_NE(output.find("SetVisibilityIM 1 0: 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("UndoRecord: 1 more 0\n"), std::string::npos) << output;
  EXPECT_NE(output.find("RemoveBars 1: 1\n"), std::string::npos) << output;
  // Hidden, fewer objects draw: the scheme and the labels of the mark; the bars stay in the picture. The
  // undo gives the picture of before back, pixel for pixel.
  auto drawn = [&](const std::string& file) {
    const std::string line = pictureLine(output, file);
    const size_t colon = line.find("): ");
    return colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 3);
  };
  EXPECT_GT(drawn("before.png"), drawn("hidden.png")) << output;
  const size_t hidden = output.find("hidden.png\n");
  ASSERT_NE(hidden, std::string::npos);
  const std::string hiddenRun = output.substr(hidden, output.find("UndoRecord", hidden) - hidden);
  EXPECT_NE(hiddenRun.find("PNGOUT skipped YlRcBarSummary"), std::string::npos) << hiddenRun;
  EXPECT_EQ(hiddenRun.find("PNGOUT skipped YlRcBarR"), std::string::npos) << hiddenRun;
  EXPECT_GT(drawn("hidden.png"), drawn("removed.png")) << output;
  EXPECT_EQ(drawn("shown.png"), drawn("before.png")) << output;
  EXPECT_EQ(fileBytes(dir / "shown.png"), fileBytes(dir / "before.png"));
  EXPECT_NE(fileBytes(dir / "hidden.png"), fileBytes(dir / "before.png"));
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = readStrictly(dir / "saved.dwg", warnings);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  OdDbDictionaryPtr bars = barDefinitions(back.get());
  EXPECT_TRUE(bars.isNull() || !bars->has(OdString(u"1")));
  EXPECT_EQ(placedBars(back.get()), 0);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The window on the main road's drawing: the road itself picks mark 1 in the modal window from the
// placement's button and opens the window on it (both pictured); then "YlRcItemManager" on the saved
// drawing, whose window blocks select mark 1 (segments and 3D view), rename it to 5 with F2 in the bar
// list, take that back with the window's undo, switch the filter on and close the window; the saved
// drawing reads back strictly with mark 1 and its bars.
TEST(ItemManagerHost, TheWindowOnTheMainRoadsDrawing) {
  const fs::path dir = fs::temp_directory_path() / ("orva-item-road-window-" + std::to_string(::getpid()));
  MakeRoadDrawing(dir);
  if (::testing::Test::HasFatalFailure()) return;
  for (const char* picture : {"item-manager-pick.png", "item-manager.png"}) EXPECT_TRUE(fs::exists(dir / picture)) << picture;
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "place-bar.dwg").string()
                                 << "\nYlRcItemManager\n!window 2000\nselect 2101 \"1\"\nsnapshot road-mark\nselect 2101 1\n"
                                    "cell 2112 0 0\nkey 2112 f2\ntype focus \"5\"\nkey focus enter\n!end\n"
                                    "ItemTestSegments\n"  // mark 1 is 5 now
                                    "!window 2000\nclick 2102\n!end\n"
                                    "ItemTestSegments\n"  // and 1 again
                                    "!window 2000\ncheck 2169 1\nsnapshot road-window\ncancel\n!end\nSAVEAS\n"
                                 << (dir / "saved.dwg").string() << "\nQUIT\n";
  int status = 0;
  const std::string output = runHost(dir, &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("window block"), std::string::npos) << output;  // every block found the window
  const size_t renamed = output.find("GetSegmentData: 0\n");
  EXPECT_NE(renamed, std::string::npos) << output;
  EXPECT_NE(output.find("GetSegmentData: 1\n", renamed), std::string::npos) << output;
  const std::string ui = readFile(dir / "ui.log");
  EXPECT_NE(ui.find("closed"), std::string::npos) << ui;
  for (const char* picture : {"road-mark.png", "road-window.png"}) EXPECT_TRUE(fs::exists(dir / picture)) << picture;
  std::vector<OdString> warnings;
  ASSERT_TRUE(loadLayerManager());
  OdDbDatabasePtr back = readStrictly(dir / "saved.dwg", warnings);
  ASSERT_FALSE(back.isNull()) << output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  OdDbDictionaryPtr bars = barDefinitions(back.get());
  ASSERT_FALSE(bars.isNull());
  EXPECT_TRUE(bars->has(OdString(u"1")));
  EXPECT_FALSE(bars->has(OdString(u"5")));
  EXPECT_GT(placedBars(back.get()), 3);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The menu dialog, the overwrite dialog and the remove dialog in the host program, on a drawing that a test
// command makes: marks 1, 2, 5 placed and 7 not, mark 1 in the formworks W1 and W2. The drawing summary's
// menu sets the first number 10 and the window's undo takes it back; the bar list's menu on mark 1 opens
// the overwrite dialog, whose 3 and 2.6 give both formworks the count 3 and switch the overwrite on; the
// remove button's dialog lists 7 and its OK erases it and closes the gap. The saved drawing reads back
// strictly with marks 1, 2, 3 and the counts.
TEST(ItemManagerHost, TheMenuTheOverwritesAndTheRemovalInTheWindow) {
  const fs::path dir = scratchFor("orva-item-menu");
  std::ofstream(dir / "run.scr")
      << "NEW\nItemTestDrawing\nItemTestMarks\nYlRcItemManager\n"
         "!window 2000\nselect 2101 0\ncell 2122 0 0\nrclick 2122 20 28\n!end\n"
         "!window 2001\ntype 2125 \"10\"\nkey 2125 enter\nsnapshot menu-range\n!end\n"
         "ItemTestMarks\n"
         "!window 2000\nclick 2102\n!end\n"
         "ItemTestMarks\n"
         "!window 2000\nselect 2101 1\ncell 2112 0 0\nrclick 2112 20 28\n!end\n"
         "!window 2001\nsnapshot menu-mark\nclick 2110\nexpect 2024 { cell 2171 0 1; type focus \"3\"; key focus enter;"
         " cell 2171 1 1; type focus \"2.6\"; key focus enter; snapshot overwrites; ok }\n!end\n"
         "ItemTestOverwrites\n"
         "!window 2000\nselect 2101 \"1\"\nclick 2103\nexpect 2023 { snapshot remove; ok }\n!end\n"
         "ItemTestMarks\n"
         "!window 2000\ncancel\n!end\n"
         "SAVE\n" << (dir / "saved.dwg").string() << "\nQUIT\n";
  int status = 0;
  const std::string output = runHost(dir, &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("window block"), std::string::npos) << output;  // every block found its window
  // Made, renumbered from 10, taken back, and after the removal.
  const size_t made = output.find("MARKS 1 2 5 7\n");
  ASSERT_NE(made, std::string::npos) << output;
  const size_t moved = output.find("MARKS 10 11 14 16\n", made);
  ASSERT_NE(moved, std::string::npos) << output;
  const size_t back = output.find("MARKS 1 2 5 7\n", moved);
  ASSERT_NE(back, std::string::npos) << output;
  EXPECT_NE(output.find("OVERWRITE W1 3.0\nOVERWRITE W2 3.0\nOverwriteState 1: 1, listed 1\n", back), std::string::npos)
      << output;
  EXPECT_NE(output.find("MARKS 1 2 3\n", back), std::string::npos) << output;
  const std::string ui = readFile(dir / "ui.log");
  EXPECT_NE(ui.find("static 2166 \"Marks without placed bars: 7\""), std::string::npos) << ui;
  for (const char* picture : {"menu-range.png", "menu-mark.png", "overwrites.png", "remove.png"})
    EXPECT_TRUE(fs::exists(dir / picture)) << picture;

  std::vector<OdString> warnings;
  ASSERT_TRUE(loadLayerManager());
  OdDbDatabasePtr saved = readStrictly(dir / "saved.dwg", warnings);
  ASSERT_FALSE(saved.isNull()) << output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  OdDbDictionaryPtr bars = barDefinitions(saved.get());
  ASSERT_FALSE(bars.isNull());
  std::string kept;
  for (OdDbDictionaryIteratorPtr it = bars->newIterator(); !it->done(); it->next())
    if (!YlRcBarDefinition::cast(it->objectId().openObject()).isNull())
      kept += (kept.empty() ? "" : " ") + win::utf16ToUtf8(it->name().c_str());
  EXPECT_EQ(kept, "1 2 3");
  YlRcBarDefinitionPtr one = YlRcBarDefinition::cast(bars->getAt(OdString(u"1"), OdDb::kForRead));
  ASSERT_FALSE(one.isNull());
  EXPECT_TRUE(one->getCountOverwrite());
  int32_t formworks = 0;
  OdDbBlockTableRecordPtr space = saved->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcFormworkPtr formwork = YlRcFormwork::cast(it->objectId().openObject()); !formwork.isNull()) {
      ++formworks;
      // By the definition: the mark's text is looked up in the current drawing, not in this one.
      EXPECT_EQ(formwork->GetCountOverWrite(one->objectId()), 3.0) << win::utf16ToUtf8(formwork->getName());
    }
  EXPECT_EQ(formworks, 2);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The window left open as the program quits closes with it and the program ends cleanly: open on its
// drawing, and open after its drawing was closed.
TEST(ItemManagerHost, AWindowLeftOpenClosesAsTheProgramQuits) {
  const fs::path dir = scratchFor("orva-item-manager-quit");
  {
    ItemDrawing d;
    d.bar(d.mark(1));
    odDbWriteFile(d.db(), OdString(win::utf8ToUtf16((dir / "marks.dwg").string()).c_str()), OdDb::kDwg);
  }
  for (const char* then : {"", "CLOSE\n"}) {
    fs::remove(dir / "ui.log");
    std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "marks.dwg").string() << "\nYlRcItemManager\n" << then << "QUIT\n";
    int status = 0;
    const std::string output = runHost(dir, &status);
    ASSERT_TRUE(WIFEXITED(status)) << then << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << then << output;
    const std::string ui = readFile(dir / "ui.log");
    const size_t opened = ui.find("PvReoItemManager.tzr 2000 \"Item manager\" opened");
    EXPECT_NE(opened, std::string::npos) << then << ui;
    EXPECT_NE(ui.find("PvReoItemManager.tzr 2000 closed", opened), std::string::npos) << then << ui;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
