// Cut views made through the host program by the probe plug-in's CUTVIEWMAKE, the placing jig driven by
// the script's drag samples and answers: the view at its point and angle, Enter taking the previous
// view's angle, the cut from one or two 3D cuts, the title, scale label and element text stacked under
// it, a cancelled placing leaving nothing behind; the drawing saved, read again strictly with its links
// and extended data, and painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model_space_bars.h"
#include "CCutViewData.h"
#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbText.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewScale.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "drawing_read.h"
#include "command_end.h"
#include "YlRcDocData.h"
#include "mark_fixture.h"
#include "LayerStandardCopy.h"
#include "host_run.h"
#include "win/text.h"
#include "png_reader.h"

namespace fs = std::filesystem;

namespace {

const char* const kModules = "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx ";

// The modules that read the drawings back in the test process: the view's, and with the base plug-in and
// the layer manager those the commands need.
const std::vector<const char16_t*> kViewModules = {u"PvReoFormwork.orx", u"PvReoBar.orx", u"PvReoCutView.orx"};
const std::vector<const char16_t*> kCommandModules = {u"PvReoBase.orx", u"PvReoLayerManager.orx",
                                                      u"PvReoFormwork.orx", u"PvReoBar.orx", u"PvReoCutView.orx"};

// A test's own empty folder in the temporary folder, once the modules are loaded.
fs::path scratchFor(const char* name, const std::vector<const char16_t*>& modules = {}) {
  for (const char16_t* module : modules) odrxDynamicLinker()->loadModule(OdString(module), false);
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(CutViewHost, ViewsArePlacedByTheJigSavedAndPainted) {
  const fs::path dir = scratchFor("orva-cut-view", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const fs::path saved = dir / "views.dwg";
  const std::string script =
      // One cut: dragged to its point, turned to 30 degrees; the title dragged and turned to 45.
      "CUTVIEWMAKE\nsingle\ndrag 500,-1000\ndrag 550,-1000\n600,-1000\ndrag 700,-900\n30\n"
      "drag 600,-1300\n600,-1400\n45\n"
      // Two cuts whose depths agree; Enter at both angles takes the previous ones.
      "CUTVIEWMAKE\nagree\n3600,-1000\n\n3600,-1400\n\n"
      // Two cuts whose depths disagree; the title's placing cancelled: the view stays without texts.
      "CUTVIEWMAKE\ndisagree\n6600,-1000\n0\n^C\n"
      // A cut line: the view cancelled at its angle, nothing is left, not even the formwork's new cut.
      "!msgbox YES\nCUTVIEWMAKE\nline\n9600,-1000\n^C\n"
      // A title without description, and a missing text style: no texts.
      "CUTVIEWMAKE\nempty\n12600,-1000\n0\n"
      "CUTVIEWMAKE\nnostyle\n15600,-1000\n0\n"
      // At a given point: no prompt, the title at the origin.
      "CUTVIEWMAKE\nat\n"
      "SAVEAS\n" +
      saved.string() + "\nQUIT\n";
  const std::string output = runHost(dir, script, "/ld '" + probe.string() + "' " + kModules);
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  const std::vector<std::string> made = LinesStarting(output, {"CUTVIEW "});
  const std::vector<std::string> expected = {
      "CUTVIEW status=0 views=1 barcuts=1 images=1 cuts=0 plane=0.0 depth=-100.0 angle=30.0 titleangle=45.0",
      "CUTVIEW status=0 views=2 barcuts=2 images=3 cuts=0 plane=0.0 depth=-400.0 angle=30.0 titleangle=45.0",
      "CUTVIEW status=0 views=3 barcuts=3 images=5 cuts=0 plane=0.0 depth=-300.0 angle=0.0 titleangle=45.0",
      "CUTVIEW status=353 views=3 barcuts=3 images=5 cuts=0 plane=0.0 depth=0.0 angle=0.0 titleangle=45.0",
      "CUTVIEW status=0 views=4 barcuts=4 images=6 cuts=0 plane=0.0 depth=-100.0 angle=0.0 titleangle=45.0",
      "CUTVIEW status=0 views=5 barcuts=5 images=7 cuts=0 plane=0.0 depth=-100.0 angle=0.0 titleangle=45.0",
      "CUTVIEW status=0 views=6 barcuts=6 images=8 cuts=0 plane=0.0 depth=-100.0 angle=0.0 titleangle=0.0",
  };
  EXPECT_EQ(made, expected) << output;
  const std::vector<std::string> texts = LinesStarting(output, {"CUTVIEWTEXTS "});
  ASSERT_EQ(texts.size(), 6u) << output;
  // Dragged: the title where it was put, turned 45 degrees; the label and element text 30 and 60 under
  // it, turned with it.
  EXPECT_NE(texts[0].find("title=600.00,-1400.00@45.0 label=621.21,-1421.21@45.0 element=642.43,-1442.43@45.0"),
            std::string::npos)
      << texts[0];
  EXPECT_NE(texts[1].find("title=3600.00,-1400.00@45.0"), std::string::npos) << texts[1];
  for (int i : {2, 3, 4}) EXPECT_NE(texts[i].find("title=none label=none element=none"), std::string::npos) << texts[i];
  EXPECT_NE(texts[5].find("title=0.00,0.00@0.0 label=0.00,-30.00@0.0 element=0.00,-60.00@0.0"), std::string::npos)
      << texts[5];
  EXPECT_NE(output.find("NOSUCHSTYLE"), std::string::npos) << output;

  // Read again strictly: every view with its bar cut and images, the linked texts and the element link.
  {
    OdDbDatabasePtr back = readStrict(saved);
    ASSERT_FALSE(back.isNull()) << output;
    int views = 0, linked = 0;
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
      if (view.isNull()) continue;
      ++views;
      OdArray<OdDbObjectId> bars;
      view->getBarCutsId(bars);
      EXPECT_EQ(bars.size(), 1u);
      for (const OdDbObjectId& id : view->getFormworkCuts2d())
        EXPECT_FALSE(YlRcFormworkCut2d::cast(id.openObject()).isNull());
      OdChar name[100] = {};
      OdDbObjectId element;
      if (view->getDrawElement(name, 100, element) != 0) continue;
      ++linked;
      EXPECT_EQ(OdString(name), OdString(u"Beam"));
      EXPECT_FALSE(OdDbText::cast(element.openObject()).isNull());
      EXPECT_FALSE(OdDbText::cast(view->getTextId().openObject()).isNull());
      EXPECT_FALSE(YlRcCutViewScale::cast(view->getScaleId().openObject()).isNull());
    }
    EXPECT_EQ(views, 6);
    EXPECT_EQ(linked, 3);
  }

  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "cut";
  fs::create_directories(pictures);
  const fs::path png = pictures / "cut-views.png";
  fs::remove(png);
  const std::string painted =
      runHost(dir, "OPEN\n" + saved.string() + "\nPNGOUT\n" + png.string() + "\n1600\n700\n", kModules);
  EXPECT_EQ(painted.find("PNGOUT skipped"), std::string::npos) << painted;
  const Picture picture = readPng(png.string());
  ASSERT_EQ(picture.width, 1600) << painted;
  const uint32_t background = picture.at(0, 0);
  size_t drawn = 0;
  for (uint32_t pixel : picture.pixels) drawn += pixel != background;
  EXPECT_GT(drawn, 1000u) << painted;
  fs::remove_all(dir);
}

// The model space's live entities by class.
std::map<std::string, int> liveClasses(OdDbDatabase* db) {
  std::map<std::string, int> classes;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (!e.isNull() && !e->isErased()) ++classes[win::utf16ToUtf8(e->isA()->name().c_str())];
  }
  return classes;
}

// The drawing opened in the host, the commands run and the drawing saved as `after`; what the host printed.
std::string editedAs(const fs::path& dir, const fs::path& drawing, const std::string& commands, const fs::path& after) {
  return runHost(dir, "OPEN\n" + drawing.string() + "\n" + commands + "SAVEAS\n" + after.string() + "\nQUIT\n", kModules);
}

// The object as a script picks it: "#" and its handle.
std::string handleOf(const OdDbObjectId& id) { return "#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

// A view made at a point, then ERASE, MOVE, ROTATE and COPY of it through the host, each also undone
// with U: erased it takes its texts, bar cut and 2D cut along and U brings them back; moved and rotated
// its texts follow; copied, the copy has its own bar cut and 2D cut. Each drawing reads strictly.
TEST(CutViewHost, ErasedMovedRotatedAndCopiedAsAWhole) {
  const fs::path dir = scratchFor("orva-cut-view-edit", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const fs::path made = dir / "made.dwg";
  const std::string output = runHost(dir, "CUTVIEWMAKE\nat\nSAVEAS\n" + made.string() + "\nQUIT\n",
                                     "/ld '" + probe.string() + "' " + kModules);
  const std::vector<std::string> texts = LinesStarting(output, {"CUTVIEWTEXTS "});
  ASSERT_EQ(texts.size(), 1u) << output;
  const std::string handle = texts[0].substr(std::string("CUTVIEWTEXTS view=").size(),
                                             texts[0].find(' ', 18) - std::string("CUTVIEWTEXTS view=").size());
  std::map<std::string, int> whole;
  {
    OdDbDatabasePtr db = readStrict(made);
    ASSERT_FALSE(db.isNull());
    whole = liveClasses(db.get());
  }
  ASSERT_EQ(whole["YlRcCutView"], 1) << output;
  ASSERT_EQ(whole["YlRcCutViewScale"], 1);
  const std::string pick = "#" + handle + "\n\n";
  struct Case {
    const char* name;
    std::string commands;
    int views, barCuts, images, texts;  // texts: plain texts (title and element text)
    std::vector<OdGePoint3d> titles;    // where each view's title lies, in model space order
  } cases[] = {
      {"erase", "ERASE\n" + pick, 0, 0, 0, 0, {}},
      {"erase undone", "ERASE\n" + pick + "U\n", 1, 1, 1, 2, {{0, 0, 0}}},
      {"move", "MOVE\n" + pick + "0,0\n500,0\n", 1, 1, 1, 2, {{500, 0, 0}}},
      {"move undone", "MOVE\n" + pick + "0,0\n500,0\nU\n", 1, 1, 1, 2, {{0, 0, 0}}},
      {"rotate", "ROTATE\n" + pick + "100,0\n90\n", 1, 1, 1, 2, {{100, -100, 0}}},
      // The copy takes its own title and element text along, moved with it.
      {"copy", "COPY\n" + pick + "0,0\n0,3000\n\n", 2, 2, 2, 4, {{0, 0, 0}, {0, 3000, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / (std::string(c.name) + ".dwg");
    fs::remove(after);
    const std::string edited = editedAs(dir, made, c.commands, after);
    EXPECT_EQ(edited.find("failed"), std::string::npos) << edited;
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << edited;
    std::map<std::string, int> live = liveClasses(db.get());
    EXPECT_EQ(live["YlRcCutView"], c.views) << edited;
    EXPECT_EQ(live["YlRcBarCut"], c.barCuts) << edited;
    EXPECT_EQ(live["YlRcFormworkCut2d"], c.images) << edited;
    EXPECT_EQ(live["AcDbText"] + live["OdDbText"], c.texts) << edited;
    if (c.views == 0) continue;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    size_t seen = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
      if (view.isNull() || view->getTextId().isNull()) continue;
      OdDbTextPtr title = OdDbText::cast(view->getTextId().openObject());
      ASSERT_FALSE(title.isNull());
      ASSERT_LT(seen, c.titles.size());
      EXPECT_TRUE(title->position().isEqualTo(c.titles[seen++], OdGeTol(1e-6)))
          << title->position().x << "," << title->position().y;
    }
    EXPECT_EQ(seen, c.titles.size());
  }
  fs::remove_all(dir);
}

// The drawing made ready by `start` and saved, the object of `moved` moved alone and saved, drawn and saved,
// undone and saved: the view's record is new after the move, the draw leaves it, and U gives it back.
void expectFramedInTheMovesStep(const fs::path& dir, const std::string& start, const std::string& moved,
                                OdDbHandle viewHandle, const std::string& modules) {
  const auto file = [&](const std::string& name) { return (dir / name).string(); };
  const std::string edited =
      runHost(dir,
              start + "SAVEAS\n" + file("start.dwg") + "\nMOVE\n" + moved + "\n\n0,0\n0,5000\nSAVEAS\n" +
                  file("moved.dwg") + "\nPNGOUT\n" + file("moved.png") + "\n\n\nSAVEAS\n" + file("drawn.dwg") +
                  "\nU\nSAVEAS\n" + file("undone.dwg") + "\nQUIT\nY\n",
              modules);
  std::map<std::string, std::vector<OdUInt8>> view;
  for (const char* name : {"start.dwg", "moved.dwg", "drawn.dwg", "undone.dwg"}) {
    OdDbDatabasePtr db = readStrict(dir / name);
    ASSERT_FALSE(db.isNull()) << name << edited;
    const auto all = contents(db.get());
    const auto found = all.find(static_cast<OdUInt64>(viewHandle));
    ASSERT_NE(found, all.end()) << name << edited;
    view[name] = found->second.second;
  }
  EXPECT_NE(view["moved.dwg"], view["start.dwg"]) << "the move left the frame where it was\n" << edited;
  EXPECT_EQ(view["drawn.dwg"], view["moved.dwg"]) << "the draw after the move framed the view\n" << edited;
  EXPECT_EQ(view["undone.dwg"], view["start.dwg"]) << "U left the frame where the move put it\n" << edited;
}

// The view's frame holds its title and scale label. MOVE of one of them alone frames the view again in the
// command's step: a draw then changes nothing, and U gives the frame back with the text. The frame was set
// by the draw alone, outside any step, and U left it around the moved text.
TEST(CutViewHost, ATitleOrScaleLabelMovedAloneFramesItsViewInTheStep) {
  const fs::path dir = scratchFor("orva-cut-view-label-frame", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const fs::path made = dir / "made.dwg";
  const std::string output = runHost(dir, "CUTVIEWMAKE\nat\nSAVEAS\n" + made.string() + "\nQUIT\n",
                                     "/ld '" + probe.string() + "' " + kModules);
  OdDbHandle viewHandle;
  std::string labels[2];
  {
    OdDbDatabasePtr db = readStrict(made);
    ASSERT_FALSE(db.isNull()) << output;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
      if (view.isNull()) continue;
      viewHandle = view->objectId().getHandle();
      labels[0] = handleOf(view->getTextId());
      labels[1] = handleOf(view->getScaleId());
    }
  }
  ASSERT_FALSE(labels[0] == "#0" || labels[1] == "#0") << output;
  const std::string start = "OPEN\n" + made.string() + "\nPNGOUT\n" + (dir / "start.png").string() + "\n\n\n";
  for (const std::string& label : labels) {
    SCOPED_TRACE(label);
    expectFramedInTheMovesStep(dir, start, label, viewHandle, kModules);
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// Whatever drawing the command runs in, a title or bar cut moved alone frames its view in the step: a view
// made after a text change had made the list of labels (its labels came while it was new, which tells no
// change), the drawing the host starts with (current before the module came), and one read from DXF.
TEST(CutViewHost, EveryDrawingFramesItsViewsInTheStep) {
  const fs::path dir = scratchFor("orva-cut-view-every-drawing", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const std::string modules = "/ld '" + probe.string() + "' " + kModules;
  const fs::path made = dir / "made.dwg", exported = dir / "made.dxf";
  const std::string output = runHost(
      dir, "CUTVIEWMAKE\nat\nSAVEAS\n" + made.string() + "\nDXFOUT\n" + exported.string() + "\nQUIT\n", modules);
  std::string madeTitle;
  {
    OdDbDatabasePtr db = readStrict(made);
    ASSERT_FALSE(db.isNull()) << output;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject()); !view.isNull())
        madeTitle = handleOf(view->getTextId());
  }
  ASSERT_NE(madeTitle, "#0") << output;
  const auto file = [&](const std::string& name) { return (dir / name).string(); };
  struct Case {
    const char* name;
    std::string start;  // the drawing made ready; the newest view is the one moved
    bool title;         // its title moved, else its bar cut
  } cases[] = {
      {"a view made after a text moved",
       "OPEN\n" + made.string() + "\nMOVE\n" + madeTitle + "\n\n0,0\n0,100\nCUTVIEWMAKE\nat\n", true},
      {"the start-up drawing, title", "CUTVIEWMAKE\nat\n", true},
      {"the start-up drawing, bar cut", "CUTVIEWMAKE\nat\n", false},
      // A view keeps none of its own data through DXF: the one made in the drawing read.
      {"read from DXF", "DXFIN\n" + exported.string() + "\nCUTVIEWMAKE\nat\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same start again gives the same handles: the first run finds what the second moves.
    const std::string ready = runHost(dir, c.start + "SAVEAS\n" + file("ready.dwg") + "\nQUIT\nY\n", modules);
    OdDbHandle viewHandle;
    std::string moved;
    {
      OdDbDatabasePtr db = readStrict(dir / "ready.dwg");
      ASSERT_FALSE(db.isNull()) << ready;
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
        if (view.isNull()) continue;
        viewHandle = view->objectId().getHandle();
        OdArray<OdDbObjectId> cuts;
        view->getBarCutsId(cuts);
        moved = c.title ? handleOf(view->getTextId()) : cuts.isEmpty() ? "#0" : handleOf(cuts[0]);
      }
    }
    ASSERT_FALSE(moved.empty() || moved == "#0") << ready;
    expectFramedInTheMovesStep(dir, c.start, moved, viewHandle, modules);
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// ERASE of a bar cut alone erases its bar, and its view learns that the cut went; ERASE of the whole view
// erases no bar; U and UNDO bring the bar and its cut back, and the erased view with its cut; COPY of the
// view gives the copy the next cut name and a title that reads it; "_move" is handled as MOVE. Each
// drawing reads strictly with its links.
TEST(CutViewHost, CommandEndsKeepViewsAndBarsInStep) {
  const fs::path dir = scratchFor("orva-cut-view-ends", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const fs::path made = dir / "made.dwg";
  const std::string output = runHost(dir, "CUTVIEWMAKE\nat\nSAVEAS\n" + made.string() + "\nQUIT\n",
                                     "/ld '" + probe.string() + "' " + kModules);
  std::string view, cut, bar;
  {
    OdDbDatabasePtr db = readStrict(made);
    ASSERT_FALSE(db.isNull()) << output;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr barCut = YlRcBarCut::cast(it->objectId().openObject());
      if (barCut.isNull()) continue;
      cut = handleOf(it->objectId());
      view = handleOf(barCut->getCutViewId());
      bar = handleOf(barCut->getRefId());
    }
  }
  ASSERT_FALSE(cut.empty()) << output;
  struct Case {
    const char* name;
    std::string commands;
    bool barErased, cutErased;
    int views;
    unsigned listed;  // the bar cuts the first view lists
  } cases[] = {
      {"cut erased", "ERASE\n" + cut + "\n\n", true, true, 1, 0},
      {"cut erased, undone", "ERASE\n" + cut + "\n\nU\n", false, false, 1, 1},
      {"cut erased, UNDO 1", "ERASE\n" + cut + "\n\nUNDO\n1\n", false, false, 1, 1},
      {"view erased", "ERASE\n" + view + "\n\n", false, true, 0, 0},
      {"view erased, undone", "ERASE\n" + view + "\n\nU\n", false, false, 1, 1},
      {"view copied", "COPY\n" + view + "\n\n0,0\n0,3000\n\n", false, false, 2, 1},
      {"moved", "_move\n" + view + "\n\n0,0\n500,0\n", false, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / (std::string(c.name) + ".dwg");
    const std::string edited = editedAs(dir, made, c.commands, after);
    EXPECT_EQ(edited.find("failed"), std::string::npos) << edited;
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << edited;
    auto erased = [&](const std::string& handle) {
      OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle.substr(1)).c_str())).openObject(
          OdDb::kForRead, true);
      return object.isNull() || object->isErased();
    };
    EXPECT_EQ(erased(bar), c.barErased) << edited;
    EXPECT_EQ(erased(cut), c.cutErased) << edited;
    std::vector<std::pair<std::u16string, std::u16string>> names;  // each live view's cut name and title
    std::u16string copyTitle;  // the last view's description, a blank and its description name
    unsigned listed = 0;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(true, false); !it->done(); it->step()) {
      YlRcCutViewPtr shown = YlRcCutView::cast(it->objectId().openObject(OdDb::kForRead, true));
      if (shown.isNull()) continue;
      if (names.empty() && it->objectId() == db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(view.substr(1)).c_str()))) {
        OdArray<OdDbObjectId> ids;
        shown->getBarCutsId(ids);
        listed = ids.length();
      }
      if (shown->isErased()) continue;
      OdDbTextPtr title = OdDbText::cast(shown->getTextId().openObject());
      names.emplace_back(shown->getCutName() ? shown->getCutName() : u"",
                         title.isNull() ? u"" : std::u16string(title->textString().c_str()));
      OdChar description[100] = {0}, descriptionName[100] = {0};
      shown->getCutDescription(description);
      shown->getCutDescriptionName(descriptionName);
      copyTitle = std::u16string(description) + u" " + descriptionName;
    }
    EXPECT_EQ(static_cast<int>(names.size()), c.views) << edited;
    EXPECT_EQ(listed, c.listed) << edited;
    if (names.size() == 2) {
      // The copy is named after the heaviest name, and its title reads its description and new name.
      EXPECT_EQ(names[0].first, u"A");
      EXPECT_EQ(names[1].first, u"B");
      EXPECT_EQ(names[1].second, copyTitle) << win::utf16ToUtf8(names[1].second);
    }
  }
  fs::remove_all(dir);
}

// COPY of a view gives the copy the next cut name, and its title a label built from the new name (format 2,
// the dialog's default).
TEST(CutViewHost, ACopiedViewsTitleIsBuiltFromItsNewName) {
  const fs::path dir = scratchFor("orva-cut-view-copy-title", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const struct {
    const char* options;
    const char16_t* copyTitle;
  } cases[] = {{"at formatted", u"Section B-B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path made = dir / "made.dwg", after = dir / "copied.dwg";
    const std::string output = runHost(dir, std::string("CUTVIEWMAKE\n") + c.options + "\nSAVEAS\n" + made.string() +
                                                "\nQUIT\n", "/ld '" + probe.string() + "' " + kModules);
    std::string view;
    {
      OdDbDatabasePtr db = readStrict(made);
      ASSERT_FALSE(db.isNull()) << output;
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        if (!YlRcCutView::cast(it->objectId().openObject()).isNull()) view = handleOf(it->objectId());
    }
    ASSERT_FALSE(view.empty()) << output;
    const std::string edited = editedAs(dir, made, "COPY\n" + view + "\n\n0,0\n0,3000\n\n", after);
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << edited;
    std::vector<std::pair<std::u16string, std::u16string>> names;  // each view's cut name and title
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcCutViewPtr shown = YlRcCutView::cast(it->objectId().openObject());
      if (shown.isNull()) continue;
      OdDbTextPtr title = OdDbText::cast(shown->getTextId().openObject());
      names.emplace_back(shown->getCutName() ? shown->getCutName() : u"",
                         title.isNull() ? u"" : std::u16string(title->textString().c_str()));
    }
    ASSERT_EQ(names.size(), 2u) << edited;
    EXPECT_EQ(names[0], std::make_pair(std::u16string(u"A"), std::u16string(u"Section A-A")));
    EXPECT_EQ(names[1].first, u"B");
    EXPECT_EQ(names[1].second, c.copyTitle) << win::utf16ToUtf8(names[1].second);
  }
  fs::remove_all(dir);
}

// MIRROR of a view with its scale label while MIRRTEXT is 0, about a line across the label's reading and
// about one along it: the copied label reads left to right in the plane it read in, and what it draws fills
// the mirror image of the box its source draws.
TEST(CutViewHost, AMirroredScaleLabelReadsAsItReadInTheMirroredPlace) {
  const fs::path dir = scratchFor("orva-cut-view-mirror-label", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const fs::path made = dir / "made.dwg";
  const std::string output = runHost(dir, "CUTVIEWMAKE\nat\nSAVEAS\n" + made.string() + "\nQUIT\n",
                                     "/ld '" + probe.string() + "' " + kModules);
  std::string view, label;
  {
    OdDbDatabasePtr db = readStrict(made);
    ASSERT_FALSE(db.isNull()) << output;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcCutViewPtr shown = YlRcCutView::cast(it->objectId().openObject()); !shown.isNull()) {
        view = handleOf(it->objectId());
        label = handleOf(shown->getScaleId());
      }
  }
  ASSERT_FALSE(view.empty()) << output;
  ASSERT_NE(label, "#0") << output;
  // What a label draws: its text entity, exploded.
  const auto drawn = [](const OdDbObjectId& id) {
    OdDbTextPtr text;
    YlRcCutViewScalePtr scale = YlRcCutViewScale::cast(id.openObject());
    OdRxObjectPtrArray pieces;
    if (!scale.isNull() && scale->explode(pieces) == eOk)
      for (const OdRxObjectPtr& piece : pieces)
        if (text.isNull()) text = OdDbText::cast(piece);
    return text;
  };
  const struct {
    const char* name;
    std::string line;  // two points of the mirror line
    OdGeMatrix3d mirror;
  } cases[] = {
      {"across its reading", "5000,0\n5000,1000", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis))},
      {"along it", "0,-5000\n100,-5000", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(0, -5000, 0), OdGeVector3d::kYAxis))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / "mirrored.dwg";
    const std::string edited =
        editedAs(dir, made, "MIRROR\n" + view + "\n" + label + "\n\n" + c.line + "\nN\n", after);
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << edited;
    EXPECT_FALSE(db->getMIRRTEXT());
    OdDbObjectId copy;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcCutViewPtr shown = YlRcCutView::cast(it->objectId().openObject());
          !shown.isNull() && handleOf(it->objectId()) != view)
        copy = shown->getScaleId();
    ASSERT_FALSE(copy.isNull()) << edited;
    ASSERT_NE(handleOf(copy), label) << edited;
    OdDbTextPtr source = drawn(db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(label.substr(1)).c_str()))),
                mirrored = drawn(copy);
    ASSERT_FALSE(source.isNull());
    ASSERT_FALSE(mirrored.isNull());
    EXPECT_EQ(mirrored->textString(), source->textString());
    EXPECT_TRUE(mirrored->normal().isEqualTo(source->normal())) << mirrored->normal().z;
    EXPECT_NEAR(mirrored->rotation(), source->rotation(), 1e-9);
    OdGePoint3dArray from, to;
    source->getBoundingPoints(from);
    mirrored->getBoundingPoints(to);
    ASSERT_EQ(from.size(), 4u);
    ASSERT_EQ(to.size(), 4u);
    OdGeExtents3d expected, got;
    for (const OdGePoint3d& p : from) expected.addPoint(c.mirror * p);
    for (const OdGePoint3d& p : to) got.addPoint(p);
    EXPECT_TRUE(got.minPoint().isEqualTo(expected.minPoint(), OdGeTol(1e-6)))
        << got.minPoint().x << "," << got.minPoint().y << " " << expected.minPoint().x << "," << expected.minPoint().y;
    EXPECT_TRUE(got.maxPoint().isEqualTo(expected.maxPoint(), OdGeTol(1e-6)))
        << got.maxPoint().x << "," << got.maxPoint().y << " " << expected.maxPoint().x << "," << expected.maxPoint().y;
  }
  fs::remove_all(dir);
}

// A bar cut copied with its bar but not its view, from a side view of an element away from the origin:
// the view lists the copy as it lists one copied alone, through U and REDO and a save; opened again, ERASE
// of the view takes both cuts along.
OdDbObjectId idOf(OdDbDatabase* db, const std::string& handle) {
  return db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle.substr(1)).c_str()));
}

// Two elements, the second 3000 along X with its view laid along a cut line across it, saved as `made`: the
// script handles of that view, its bar cut, the cut's bar and formwork cut; all empty when making failed.
struct SideView {
  std::string output, view, cut, bar, formworkCut;
};
SideView makeSideView(const fs::path& dir, const fs::path& made, const std::string& options = "") {
  SideView side;
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  side.output = runHost(
      dir, "CUTVIEWMAKE\nat" + options + "\n!msgbox YES\nCUTVIEWMAKE\nline" + options + "\n3500,-1000\n0\n3500,-2000\n0\nSAVEAS\n" + made.string() +
               "\nQUIT\n",
      "/ld '" + probe.string() + "' " + kModules);
  const std::vector<std::string> texts = LinesStarting(side.output, {"CUTVIEWTEXTS "});
  OdDbDatabasePtr db = readStrict(made);
  if (texts.size() != 2u || db.isNull()) return side;
  const std::string prefix = "CUTVIEWTEXTS view=";
  const std::string view = "#" + texts[1].substr(prefix.size(), texts[1].find(' ', prefix.size()) - prefix.size());
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarCutPtr barCut = YlRcBarCut::cast(it->objectId().openObject());
    if (barCut.isNull() || handleOf(barCut->getCutViewId()) != view) continue;
    side.view = view;
    side.cut = handleOf(it->objectId());
    side.bar = handleOf(barCut->getRefId());
    side.formworkCut = handleOf(barCut->getFormCutId());
  }
  return side;
}

// The live bar cuts of the drawing that name the object of the handle as their view or bar; -1 when the
// drawing does not read.
int cutsNaming(const fs::path& file, const std::string& handle) {
  OdDbDatabasePtr db = readStrict(file);
  if (db.isNull()) return -1;
  int naming = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarCutPtr barCut = YlRcBarCut::cast(it->objectId().openObject());
    naming += !barCut.isNull() && (handleOf(barCut->getCutViewId()) == handle || handleOf(barCut->getRefId()) == handle);
  }
  return naming;
}

TEST(CutViewHost, ACutCopiedWithItsBarJoinsItsView) {
  const fs::path dir = scratchFor("orva-cut-copied-with-bar", kViewModules);
  const fs::path made = dir / "made.dwg";
  const SideView side = makeSideView(dir, made);
  const std::string &output = side.output, &view = side.view, &cut = side.cut, &bar = side.bar;
  ASSERT_FALSE(cut.empty()) << output;
  // The live cuts naming the side view, those it lists, and whether each of them is listed by its view and
  // by a live bar of its own.
  struct Read {
    int naming = 0, linked = 0;
    unsigned listed = 0;
    std::set<std::string> bars;
  };
  auto readBack = [&](const fs::path& file) {
    Read r;
    OdDbDatabasePtr db = readStrict(file);
    if (db.isNull()) return r;
    YlRcCutViewPtr shown = YlRcCutView::cast(idOf(db.get(), view).openObject());
    OdArray<OdDbObjectId> ids;
    if (!shown.isNull()) shown->getBarCutsId(ids);
    r.listed = ids.length();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr barCut = YlRcBarCut::cast(it->objectId().openObject());
      if (barCut.isNull() || handleOf(barCut->getCutViewId()) != view) continue;
      ++r.naming;
      YlRcBarReferencePtr reference = YlRcBarReference::cast(barCut->getRefId().openObject());
      r.bars.insert(handleOf(barCut->getRefId()));
      r.linked += ids.contains(it->objectId()) && !reference.isNull() && reference->barCutArray &&
                  reference->barCutArray->contains(it->objectId());
    }
    return r;
  };
  const std::string copy = "COPY\n" + cut + "\n" + bar + "\n\n0,0\n0,3000\n";
  struct Case {
    const char* name;
    std::string commands;
    int cuts;  // the live cuts naming the view, each listed by it and by its own bar
  } cases[] = {
      {"copied", copy, 2},
      {"copied, undone", copy + "U\n", 1},
      {"copied, undone, redone", copy + "U\nREDO\n", 2},
      {"mirrored", "MIRROR\n" + cut + "\n" + bar + "\n\n0,-5000\n100,-5000\nN\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / (std::string(c.name) + ".dwg");
    const std::string edited = editedAs(dir, made, c.commands, after);
    EXPECT_EQ(edited.find("failed"), std::string::npos) << edited;
    EXPECT_EQ(edited.find("not transformed"), std::string::npos) << edited;
    const Read r = readBack(after);
    EXPECT_EQ(r.naming, c.cuts) << edited;
    EXPECT_EQ(r.linked, c.cuts) << edited;
    EXPECT_EQ(r.listed, static_cast<unsigned>(c.cuts)) << edited;
    EXPECT_EQ(r.bars.size(), static_cast<size_t>(c.cuts)) << edited;
    EXPECT_EQ(r.bars.count(bar), 1u) << edited;
  }
  // The saved copy opened again: the view's erase takes the copy with the source.
  const fs::path erased = dir / "erased.dwg";
  const std::string second = editedAs(dir, dir / "copied.dwg", "ERASE\n" + view + "\n\n", erased);
  EXPECT_EQ(cutsNaming(erased, view), 0) << second;
  fs::remove_all(dir);
}

// A bar moved or gripped out of a side view's depth, away from the origin, leaves the view in the command's
// step: its cut goes from the view's and the bar's lists, U brings that cut back and REDO takes it again; a
// bar moved back in gets a cut anew, also in the drawing saved and opened again. A move within the depth
// keeps the cut it had. Moved with the other element's formwork the bar still moves alone and leaves; moved
// with its own element it keeps its cut.
TEST(CutViewHost, ABarThatLeavesTheDepthLeavesTheViewAndComesBackWithU) {
  const fs::path dir = scratchFor("orva-cut-left-depth", kViewModules);
  const fs::path made = dir / "made.dwg";
  const SideView side = makeSideView(dir, made);
  const std::string &output = side.output, &view = side.view, &cut = side.cut, &bar = side.bar;
  ASSERT_FALSE(cut.empty()) << output;
  // The live cuts naming the view, those of them listed by the view and by the bar, and whether the first
  // cut is one of them.
  struct Read {
    int naming = 0, linked = 0;
    bool first = false;
  };
  auto readBack = [&](const fs::path& file) {
    Read r;
    OdDbDatabasePtr db = readStrict(file);
    if (db.isNull()) return r;
    YlRcCutViewPtr shown = YlRcCutView::cast(idOf(db.get(), view).openObject());
    YlRcBarReferencePtr reference = YlRcBarReference::cast(idOf(db.get(), bar).openObject());
    OdArray<OdDbObjectId> ids;
    if (!shown.isNull()) shown->getBarCutsId(ids);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr barCut = YlRcBarCut::cast(it->objectId().openObject());
      if (barCut.isNull() || handleOf(barCut->getCutViewId()) != view) continue;
      ++r.naming;
      r.first = r.first || handleOf(it->objectId()) == cut;
      r.linked += ids.contains(it->objectId()) && !reference.isNull() && reference->barCutArray &&
                  reference->barCutArray->contains(it->objectId());
    }
    // Nothing stale stays listed: the view lists only live cuts.
    for (const OdDbObjectId& id : ids) r.linked -= YlRcBarCut::cast(id.openObject()).isNull();
    return r;
  };
  const std::string out = "MOVE\n" + bar + "\n\n0,0\n500,0\n";
  // The bar's own element and the other one: a bar moved with the other element's formwork moves alone.
  std::string ownElement, otherElement;
  {
    OdDbDatabasePtr db = readStrict(made);
    ASSERT_FALSE(db.isNull());
    YlRcFormworkCutPtr formworkCut = YlRcFormworkCut::cast(idOf(db.get(), side.formworkCut).openObject());
    ASSERT_FALSE(formworkCut.isNull());
    ownElement = handleOf(formworkCut->getFormworkId());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (!YlRcFormwork::cast(it->objectId().openObject()).isNull() && handleOf(it->objectId()) != ownElement)
        otherElement = handleOf(it->objectId());
    ASSERT_FALSE(otherElement.empty());
  }
  const std::string withOther = "MOVE\n" + bar + "\n" + otherElement + "\n\n0,0\n500,0\n";
  struct Case {
    const char* name;
    std::string commands;
    int cuts;    // live cuts naming the view, each listed by it and by the bar
    bool first;  // the cut made with the view among them
  } cases[] = {
      {"moved out", out, 0, false},
      {"moved out, undone", out + "U\n", 1, true},
      {"moved out, undone, redone", out + "U\nREDO\n", 0, false},
      {"moved out and back", out + "MOVE\n" + bar + "\n\n500,0\n0,0\n", 1, false},
      {"moved within the depth", "MOVE\n" + bar + "\n\n0,0\n30,40\n", 1, true},
      {"gripped out", "grip " + bar + " 2 500,0\n", 0, false},
      {"gripped out, undone", "grip " + bar + " 2 500,0\nU\n", 1, true},
      {"moved out with the other element", withOther, 0, false},
      {"moved out with the other element, undone", withOther + "U\n", 1, true},
      {"moved with its own element", "MOVE\n" + bar + "\n" + ownElement + "\n\n0,0\n500,0\n", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / (std::string(c.name) + ".dwg");
    const std::string edited = editedAs(dir, made, c.commands, after);
    EXPECT_EQ(edited.find("failed"), std::string::npos) << edited;
    const Read r = readBack(after);
    EXPECT_EQ(r.naming, c.cuts) << edited;
    EXPECT_EQ(r.linked, c.cuts) << edited;
    EXPECT_EQ(r.first, c.first) << edited;
  }
  // Saved without its cut and opened again, the bar moved back in gets one.
  const fs::path back = dir / "back.dwg";
  const std::string reopened = editedAs(dir, dir / "moved out.dwg", "MOVE\n" + bar + "\n\n500,0\n0,0\n", back);
  const Read r = readBack(back);
  EXPECT_EQ(r.naming, 1) << reopened;
  EXPECT_EQ(r.linked, 1) << reopened;
  fs::remove_all(dir);
}

// Four elements 3000 apart, each with a view (two at a point, two along a cut line) and one bar; every bar
// moved without its element (out of the depth, within it, back in) and the views processed at the command's
// end: each view, handed only the changes of its own element's bars and of bars with a cut naming it, leaves
// the drawing as each view handed every change does.
TEST(CutViewHost, ViewsHandedTheirOwnElementsChangesEndAsViewsHandedEveryChange) {
  const fs::path dir = scratchFor("orva-cut-own-changes", kViewModules);
  const fs::path made = dir / "made.dwg";
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  std::string script;
  for (int i = 0; i < 4; ++i) {
    const std::string x = std::to_string(3000 * i + 500);
    script += i % 2 ? "!msgbox YES\nCUTVIEWMAKE\nline\n" + x + ",-1000\n0\n" + x + ",-2000\n0\n" : "CUTVIEWMAKE\nat\n";
  }
  const std::string output =
      runHost(dir, script + "SAVEAS\n" + made.string() + "\nQUIT\n", "/ld '" + probe.string() + "' " + kModules);
  ASSERT_EQ(LinesStarting(output, {"CUTVIEWTEXTS "}).size(), 4u) << output;
  // Each bar's moves, in turn: out of the side views' depth, within it, out and back in.
  const std::vector<std::vector<OdGeVector3d>> moves = {
      {{500, 0, 0}}, {{30, 40, 0}}, {{500, 0, 0}, {-500, 0, 0}}};
  for (size_t m = 0; m < moves.size(); ++m) {
    SCOPED_TRACE(m);
    auto run = [&](bool everyChange) {
      OdDbDatabasePtr db = readStrict(made);
      EXPECT_FALSE(db.isNull());
      if (db.isNull()) return std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>>();
      OdArray<OdDbObjectId> bars;
      int views = 0;
      {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
          OdDbObjectPtr object = it->objectId().openObject();
          if (!YlRcBarReference::cast(object).isNull()) bars.append(it->objectId());
          views += !YlRcCutView::cast(object).isNull();
        }
      }
      EXPECT_EQ(bars.length(), 4u);
      EXPECT_EQ(views, 4);
      for (const OdGeVector3d& by : moves[m]) {
        CommandRun command(db.get());
        for (const OdDbObjectId& id : bars) {
          YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject(OdDb::kForWrite));
          if (!bar.isNull()) bar->transformBy(OdGeMatrix3d::translation(by));
        }
        YlRcDocData& data = command.data();
        EXPECT_EQ(data.barReferenceChanges.length(), 4u);
        EXPECT_EQ(data.cutViewsToUpdate.length(), 4u);
        if (everyChange) {
          for (const OdDbObjectId& id : OdArray<OdDbObjectId>(data.cutViewsToUpdate)) {
            YlRcCutViewPtr view = YlRcCutView::cast(id.openObject(OdDb::kForWrite, true));
            if (!view.isNull()) view->notifyChange(data);
          }
          data.cutViewsToUpdate.clear();
        }
        command.end();
      }
      return contents(db.get());
    };
    const auto own = run(false), every = run(true);
    EXPECT_FALSE(own.empty());
    EXPECT_TRUE(own == every);
    // The moves out took cuts away: the comparison saw views at work.
    if (m == 0) {
      int cuts = 0;
      for (const auto& [handle, entity] : own) cuts += entity.first == OdString(u"YlRcBarCut");
      EXPECT_LT(cuts, 4);
    }
  }
  fs::remove_all(dir);
}

// A cut copied with its element's formwork cut but without its bar, by COPY and MIRROR: without its view
// it gets a bar of its own and joins the source's view, as a cut copied alone does; with the view it is
// shown in the view's copy and listed by the source bar. Either way the source bar stays where it was, U
// and REDO take the step back and forth, and the saved drawing opened again lets the erase of the view or
// of the bar take the copy along.
TEST(CutViewHost, ACutCopiedWithItsFormworkCutKeepsItsLinks) {
  const fs::path dir = scratchFor("orva-cut-copied-with-formwork-cut", kViewModules);
  const fs::path made = dir / "made.dwg";
  const SideView side = makeSideView(dir, made);
  ASSERT_FALSE(side.cut.empty()) << side.output;
  ASSERT_FALSE(side.formworkCut.empty()) << side.output;
  // The first element's cuts, which no edit here touches.
  std::set<std::string> firstElement;
  {
    OdDbDatabasePtr db = readStrict(made);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcBarCut::cast(it->objectId().openObject()).get() && handleOf(it->objectId()) != side.cut)
        firstElement.insert(handleOf(it->objectId()));
  }
  // The other live cuts: how many, how many of them both their
  // view and their own live bar list, the bars and views they name; and the source bar's placement.
  struct Read {
    int cuts = 0, linked = 0;
    std::set<std::string> bars, views;
    OdGeMatrix3d sourceAt;
  };
  auto readBack = [&](const fs::path& file) {
    Read r;
    OdDbDatabasePtr db = readStrict(file);
    if (db.isNull()) return r;
    YlRcBarReferencePtr source = YlRcBarReference::cast(idOf(db.get(), side.bar).openObject());
    if (!source.isNull()) source->getMatrix(0, r.sourceAt);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr barCut = YlRcBarCut::cast(it->objectId().openObject());
      if (barCut.isNull() || firstElement.count(handleOf(it->objectId()))) continue;
      YlRcCutViewPtr shown = YlRcCutView::cast(barCut->getCutViewId().openObject());
      ++r.cuts;
      r.bars.insert(handleOf(barCut->getRefId()));
      r.views.insert(handleOf(barCut->getCutViewId()));
      OdArray<OdDbObjectId> listed;
      if (!shown.isNull()) shown->getBarCutsId(listed);
      YlRcBarReferencePtr reference = YlRcBarReference::cast(barCut->getRefId().openObject());
      r.linked += listed.contains(it->objectId()) && !reference.isNull() && reference->barCutArray &&
                  reference->barCutArray->contains(it->objectId());
    }
    return r;
  };
  const Read before = readBack(made);
  ASSERT_EQ(before.cuts, 1) << side.output;
  const std::string picked = side.cut + "\n" + side.formworkCut + "\n";
  const std::string copy = "COPY\n" + picked + "\n0,0\n0,3000\n";
  const std::string withView = "COPY\n" + picked + side.view + "\n\n0,0\n0,3000\n";
  struct Case {
    const char* name;
    std::string commands;
    int cuts, bars, views;
  } cases[] = {
      {"copied", copy, 2, 2, 1},
      {"copied, undone", copy + "U\n", 1, 1, 1},
      {"copied, undone, redone", copy + "U\nREDO\n", 2, 2, 1},
      {"mirrored", "MIRROR\n" + picked + "\n0,-5000\n100,-5000\nN\n", 2, 2, 1},
      {"copied with the view", withView, 2, 1, 2},
      {"copied with the view, undone", withView + "U\n", 1, 1, 1},
      {"copied with the view, undone, redone", withView + "U\nREDO\n", 2, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / (std::string(c.name) + ".dwg");
    const std::string edited = editedAs(dir, made, c.commands, after);
    EXPECT_EQ(edited.find("failed"), std::string::npos) << edited;
    const Read r = readBack(after);
    EXPECT_EQ(r.cuts, c.cuts) << edited;
    EXPECT_EQ(r.linked, c.cuts) << edited;
    EXPECT_EQ(r.bars.size(), static_cast<size_t>(c.bars)) << edited;
    EXPECT_EQ(r.views.size(), static_cast<size_t>(c.views)) << edited;
    EXPECT_EQ(r.bars.count(side.bar), 1u) << edited;
    EXPECT_TRUE(r.sourceAt.isEqualTo(before.sourceAt)) << edited;
  }
  // The saved copies opened again: the erase of the source's view, or of the source bar, leaves no cut of
  // them behind.
  const struct {
    const char* from;
    std::string erase;
  } erasures[] = {{"copied", side.view}, {"copied with the view", side.bar}};
  for (const auto& e : erasures) {
    SCOPED_TRACE(e.from);
    const fs::path erased = dir / (std::string(e.from) + ", erased.dwg");
    const std::string edited = editedAs(dir, dir / (std::string(e.from) + ".dwg"), "ERASE\n" + e.erase + "\n\n", erased);
    EXPECT_EQ(cutsNaming(erased, e.erase), 0) << edited;
  }
  fs::remove_all(dir);
}

// The side view with named cuts saved as made.dwg in the test's own folder and read back: the drawing and,
// by handle, the element of the view's formwork cut; the element is empty when making or reading failed.
struct NamedSide {
  fs::path dir, made;
  SideView side;
  OdDbDatabasePtr db;
  std::string element;
};
NamedSide makeNamedSide(const char* name) {
  NamedSide named;
  named.dir = scratchFor(name, kViewModules);
  named.made = named.dir / "made.dwg";
  named.side = makeSideView(named.dir, named.made, " named");
  if (named.side.formworkCut.empty() || (named.db = readStrict(named.made)).isNull()) return named;
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(idOf(named.db.get(), named.side.formworkCut).openObject());
  if (!cut.isNull()) named.element = handleOf(cut->getFormworkId());
  return named;
}

// The side view's element cut, named as the element commands name their cuts, copied with COPY or MIRROR
// along with the bar cut, its bar picked or not: the cut's copy lists the bar copy that names it, once,
// and the element's schedule counts both bars; ERASE of the cut's copy takes the bar copy and its bar cut
// along, in the same session or once the drawing is opened again, and U gives every record back as the copy
// left it. Every drawing audits clean.
TEST(CutViewHost, AFormworkCutsCopyListsTheBarsCopiedWithItAndTakesThemAlong) {
  const NamedSide named = makeNamedSide("orva-formwork-cut-copied");
  const fs::path &dir = named.dir, &made = named.made;
  const SideView& side = named.side;
  const std::string& element = named.element;
  ASSERT_FALSE(element.empty()) << side.output;
  std::set<std::string> before;  // the handles of the drawing before the copy
  {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(idOf(named.db.get(), side.formworkCut).openObject());
    ASSERT_NE(cut->getName(), nullptr);
    OdDbBlockTableRecordPtr space = named.db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) before.insert(handleOf(it->objectId()));
  }
  // The element's live bars (those naming a cut of it), those its schedule counts, the bars naming the new
  // cut of the element and those it lists once, the entries of its list that are no such bar, the live
  // bar cuts whose bar is gone, the side view's bar cuts, the objects that do not audit clean, and every
  // record.
  struct Read {
    std::string copy;
    int bars = 0, counted = -1, naming = 0, listedOnce = 0, strayEntries = 0, strayCuts = 0, unaudited = 0;
    std::set<std::string> shown;
    Records records;
  };
  auto readBack = [&](const fs::path& file, const std::string& copyHandle) {
    Read r;
    OdDbDatabasePtr db = readStrict(file);
    if (db.isNull()) return r;
    r.records = RecordsOf(db.get());
    OdArray<OdDbObjectId> counted;
    OdDbObjectPtr formwork = idOf(db.get(), element).openObject();
    if (YlRcFormwork* open = YlRcFormwork::cast(formwork).get()) {
      open->getBarReferences(counted);
      r.counted = static_cast<int>(counted.size());
    }
    OdArray<OdDbObjectId> shown;
    if (YlRcCutViewPtr view = YlRcCutView::cast(idOf(db.get(), side.view).openObject()); !view.isNull())
      view->getBarCutsId(shown);
    for (const OdDbObjectId& id : shown) r.shown.insert(id.isErased() ? "erased" : handleOf(id));
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    r.copy = copyHandle;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(it->objectId().openObject());
      if (r.copy.empty() && !cut.isNull() && !cut->isTempCut() && !before.count(handleOf(it->objectId())))
        r.copy = handleOf(it->objectId());
    }
    OdArray<OdDbObjectId> listed;
    YlRcFormworkCutPtr copy = YlRcFormworkCut::cast(idOf(db.get(), r.copy).openObject(OdDb::kForRead, true));
    if (!copy.isNull()) copy->getReferenceIdArray(listed);
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      OdDbAuditInfo audit;
      r.unaudited += object->audit(&audit) != eOk || audit.numErrors() != 0;
      if (YlRcBarCut* barCut = YlRcBarCut::cast(object).get()) {
        OdDbObjectPtr bar;
        r.strayCuts += barCut->getRefId().openObject(bar, OdDb::kForRead) != eOk;
      }
      YlRcBarReference* bar = YlRcBarReference::cast(object).get();
      if (!bar) continue;
      YlRcFormworkCutPtr named = YlRcFormworkCut::cast(bar->getFormworkCutId().openObject(OdDb::kForRead, true));
      r.bars += !named.isNull() && handleOf(named->getFormworkId()) == element;
      if (handleOf(bar->getFormworkCutId()) != r.copy) continue;
      ++r.naming;
      r.listedOnce += std::count(listed.begin(), listed.end(), it->objectId()) == 1;
    }
    for (const OdDbObjectId& id : listed) {
      YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
      r.strayEntries += bar.isNull() || handleOf(bar->getFormworkCutId()) != r.copy;
    }
    return r;
  };
  const std::string picked = side.cut + "\n" + side.formworkCut + "\n";
  const struct {
    const char* name;
    std::string copy;
  } cases[] = {
      {"copied", "COPY\n" + picked + "\n0,0\n0,3000\n"},
      {"copied with the bar", "COPY\n" + picked + side.bar + "\n\n0,0\n0,3000\n"},
      {"mirrored", "MIRROR\n" + picked + "\n0,-5000\n100,-5000\nN\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path copied = dir / (std::string(c.name) + ".dwg");
    const std::string edited = editedAs(dir, made, c.copy, copied);
    const Read r = readBack(copied, "");
    ASSERT_FALSE(r.copy.empty()) << edited;
    EXPECT_EQ(r.bars, 2) << edited;
    EXPECT_EQ(r.counted, 2) << edited;
    EXPECT_EQ(r.naming, 1) << edited;
    EXPECT_EQ(r.listedOnce, 1) << edited;
    EXPECT_EQ(r.strayEntries, 0) << edited;
    EXPECT_EQ(r.unaudited, 0) << edited;
    EXPECT_EQ(r.shown.size(), 2u) << edited;
    // The same copy made again, its copied cut erased, then undone.
    const std::string erase = c.copy + "ERASE\n" + r.copy + "\n\n";
    const fs::path erased = dir / (std::string(c.name) + ", erased.dwg");
    const std::string erasing = editedAs(dir, made, erase, erased);
    const Read e = readBack(erased, r.copy);
    EXPECT_EQ(e.bars, 1) << erasing;
    EXPECT_EQ(e.counted, 1) << erasing;
    EXPECT_EQ(e.naming, 0) << erasing;
    EXPECT_EQ(e.strayCuts, 0) << erasing;
    EXPECT_EQ(e.unaudited, 0) << erasing;
    EXPECT_EQ(e.shown, std::set<std::string>{side.cut}) << erasing;
    // The saved copy opened again: its erase does the same.
    const fs::path reopened = dir / (std::string(c.name) + ", opened again, erased.dwg");
    const std::string again = editedAs(dir, copied, "ERASE\n" + r.copy + "\n\n", reopened);
    const Read o = readBack(reopened, r.copy);
    EXPECT_EQ(o.bars, 1) << again;
    EXPECT_EQ(o.counted, 1) << again;
    EXPECT_EQ(o.strayCuts, 0) << again;
    const fs::path undone = dir / (std::string(c.name) + ", erased, undone.dwg");
    const std::string undoing = editedAs(dir, made, erase + "U\n", undone);
    const Read u = readBack(undone, r.copy);
    EXPECT_TRUE(u.records == r.records) << undoing;
    EXPECT_EQ(u.counted, 2) << undoing;
    EXPECT_EQ(u.listedOnce, 1) << undoing;
    EXPECT_EQ(u.unaudited, 0) << undoing;
  }
  // The element picked with the bar cut or the bar, not its cut, in either order: the element copies the
  // cut, and the bar copy joins that copy only; joining the source's cut as well, it would move with it.
  const struct {
    const char* name;
    std::string picked;
  } orders[] = {{"the bar cut, then the element", side.cut + "\n" + element},
                {"the bar, then the element", side.bar + "\n" + element},
                {"the element, then the bar", element + "\n" + side.bar}};
  for (const auto& o : orders) {
    SCOPED_TRACE(o.name);
    const fs::path viaElement = dir / (std::string(o.name) + ".dwg");
    const std::string edited = editedAs(dir, made, "COPY\n" + o.picked + "\n\n0,0\n0,3000\n", viaElement);
    OdDbDatabasePtr db = readStrict(viaElement);
    ASSERT_FALSE(db.isNull()) << edited;
    YlRcFormworkCutPtr source = YlRcFormworkCut::cast(idOf(db.get(), side.formworkCut).openObject());
    ASSERT_FALSE(source.isNull()) << edited;
    OdArray<OdDbObjectId> listed;
    source->getReferenceIdArray(listed);
    std::vector<std::string> handles;
    for (const OdDbObjectId& id : listed) handles.push_back(handleOf(id));
    EXPECT_EQ(handles, std::vector<std::string>{side.bar}) << edited;
  }
  fs::remove_all(dir);
}

// The side view's bar and its element cut copied by the automation into their own space, model space reached
// as the model layout's block or by name, or into a block already holding their copies, either first: each
// bar, in model space or the block, is listed once, by the cut it names, and none by a cut naming another,
// so that the element's schedule counts every bar in model space once. So it is when a command left a
// selection before the script (a MOVE by nothing): the copy of the cut alone into a block keeps no bar of
// model space, and the copy of the bar alone into model space joins its cut.
TEST(CutViewHost, ABarAndItsCutAddedToTheirOwnSpaceAreListedOnce) {
  const NamedSide named = makeNamedSide("orva-formwork-cut-own-space");
  const fs::path &dir = named.dir, &made = named.made;
  const SideView& side = named.side;
  ASSERT_FALSE(named.element.empty()) << side.output;
  // The live bars of every space and those of model space, the bars the element's schedule counts, and the
  // bars not listed by exactly the cut they name.
  struct Read {
    unsigned bars = 0, modelBars = 0, counted = 0;
    std::vector<std::string> misListed;
  };
  const auto readBack = [&](OdDbDatabase* db) {
    Read r;
    std::map<OdDbStub*, std::vector<OdDbObjectId>> listing;
    std::vector<YlRcBarReferencePtr> bars;
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
      OdDbBlockTableRecordPtr block = b->getRecordId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbObjectPtr o = it->objectId().openObject();
        if (YlRcBarReference* bar = YlRcBarReference::cast(o).get()) {
          bars.push_back(bar);
          r.modelBars += block->objectId() == db->getModelSpaceId();
        }
        if (YlRcFormworkCut* cut = YlRcFormworkCut::cast(o).get()) {
          OdArray<OdDbObjectId> listed;
          cut->getReferenceIdArray(listed);
          for (const OdDbObjectId& id : listed) listing[id].push_back(it->objectId());
        }
      }
    }
    r.bars = static_cast<unsigned>(bars.size());
    for (const YlRcBarReferencePtr& bar : bars)
      if (listing[bar->objectId()] != std::vector<OdDbObjectId>{bar->getFormworkCutId()})
        r.misListed.push_back(handleOf(bar->objectId()));
    OdArray<OdDbObjectId> counted;
    OdDbObjectPtr formwork = idOf(db, named.element).openObject();
    if (YlRcFormwork* open = YlRcFormwork::cast(formwork).get()) open->getBarReferences(counted);
    r.counted = counted.size();
    return r;
  };
  const Read before = readBack(named.db.get());
  ASSERT_TRUE(before.misListed.empty());
  const auto object = [](const std::string& handle) { return "d.HandleToObject(\"" + handle.substr(1) + "\")"; };
  // A script adding the objects (their handles) to the space m.
  const auto adding = [&](const std::string& space, const std::vector<std::string>& handles) {
    std::string picked;
    for (const std::string& handle : handles) picked += (picked.empty() ? "" : ", ") + object(handle);
    return "!auto\nd = App.ActiveDocument\n" + space + "s = d.SelectionSets.Add(\"S\")\ns.AddItems(obj[" + picked +
           "])\nm.AddItems(s, False)\n";
  };
  const auto expect = [&](const std::string& edited, const fs::path& after, unsigned added, unsigned addedToModel) {
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << edited;
    const Read r = readBack(db.get());
    EXPECT_EQ(r.bars, before.bars + added) << edited;
    EXPECT_EQ(r.modelBars, before.modelBars + addedToModel) << edited;
    EXPECT_TRUE(r.misListed.empty()) << ::testing::PrintToString(r.misListed) << edited;
    EXPECT_EQ(r.counted, before.counted + addedToModel) << edited;
  };
  const struct {
    const char* name;
    std::string space, then;
    unsigned added, addedToModel;
  } ways[] = {
      {"the model layout's block", "m = d.Layouts.Item(\"Model\").Block\n", "", 1, 1},
      {"model space by name", "m = d.Blocks.Item(\"*Model_Space\")\n", "", 1, 1},
      {"a block holding their copies", "m = d.Blocks.Add([3000, 0, 0], \"HELD\")\n",
       "t = d.SelectionSets.Add(\"T\")\nt.AddItems(obj[m.Item(0), m.Item(1)])\nm.AddItems(t, False)\n", 2, 0},
      {"a block holding their copies, its cut again alone", "m = d.Blocks.Add([3000, 0, 0], \"HELD\")\n",
       "t = d.SelectionSets.Add(\"T\")\nt.AddItems(obj[m.Item(CUT)])\nm.AddItems(t, False)\n", 1, 0},
  };
  for (const auto& way : ways)
    for (const bool barFirst : {true, false}) {
      const std::string name = std::string(way.name) + (barFirst ? ", the bar first" : ", the cut first");
      SCOPED_TRACE(name);
      const std::string first = barFirst ? side.bar : side.formworkCut, second = barFirst ? side.formworkCut : side.bar;
      std::string then = way.then;
      if (const size_t at = then.find("CUT"); at != std::string::npos) then.replace(at, 3, barFirst ? "1" : "0");
      const fs::path after = dir / (name + ".dwg");
      const std::string edited = editedAs(dir, made, adding(way.space, {first, second}) + then + "!end\n", after);
      expect(edited, after, way.added, way.addedToModel);
    }
  const struct {
    const char* name;
    std::string moved, space, added;
    unsigned addedToModel;
  } afterMove[] = {
      {"the cut into a block, its element moved", named.element, "m = d.Blocks.Add([3000, 0, 0], \"HELD\")\n",
       side.formworkCut, 0},
      {"the bar into model space, its cut moved", side.formworkCut, "m = d.Layouts.Item(\"Model\").Block\n", side.bar, 1},
  };
  for (const auto& a : afterMove) {
    SCOPED_TRACE(a.name);
    const fs::path after = dir / (std::string(a.name) + ".dwg");
    const std::string move = "MOVE\n" + a.moved + "\n\n0,0\n0,0\n";
    const std::string edited = editedAs(dir, made, move + adding(a.space, {a.added}) + "!end\n", after);
    expect(edited, after, a.addedToModel, a.addedToModel);
  }
  fs::remove_all(dir);
}

// The side view's bar copied by the automation in place, or mirrored about the vertical plane through its
// standing axis (onto itself), by the entity's and the selection's members: the copy joins the bar's cut,
// so the element counts it, and the views showing the bar show the copy, as they show the host MIRROR's.
TEST(CutViewHost, ABarCopiedOrMirroredByTheAutomationJoinsItsCutAndIsShown) {
  const NamedSide named = makeNamedSide("orva-bar-copied-by-automation");
  const fs::path &dir = named.dir, &made = named.made;
  const SideView& side = named.side;
  ASSERT_FALSE(named.element.empty()) << side.output;
  std::set<std::string> before;
  double x = 0;
  {
    OdDbEntityPtr bar = OdDbEntity::cast(idOf(named.db.get(), side.bar).openObject());
    ASSERT_FALSE(bar.isNull());
    OdGeExtents3d box;
    ASSERT_EQ(bar->getGeomExtents(box), eOk);
    x = (box.minPoint().x + box.maxPoint().x) / 2;
    OdDbBlockTableRecordPtr space = named.db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) before.insert(handleOf(it->objectId()));
  }
  // The new bar, the bars the element's schedule counts, whether the cut the copy names lists it once, and
  // the views whose bar cuts show it.
  struct Read {
    std::string copy;
    int counted = -1;
    bool listedOnce = false;
    std::multiset<std::string> shownBy;
  };
  const auto readBack = [&](const fs::path& file) {
    Read r;
    OdDbDatabasePtr db = readStrict(file);
    if (db.isNull()) return r;
    OdArray<OdDbObjectId> counted;
    OdDbObjectPtr formwork = idOf(db.get(), named.element).openObject();
    if (YlRcFormwork* open = YlRcFormwork::cast(formwork).get()) {
      open->getBarReferences(counted);
      r.counted = static_cast<int>(counted.size());
    }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    OdDbObjectId copy;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarReferencePtr bar = YlRcBarReference::cast(it->objectId().openObject());
      if (bar.isNull() || before.count(handleOf(it->objectId()))) continue;
      copy = it->objectId();
      r.copy = handleOf(copy);
      OdArray<OdDbObjectId> listed;
      if (YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(bar->getFormworkCutId().openObject()); !cut.isNull())
        cut->getReferenceIdArray(listed);
      r.listedOnce = std::count(listed.begin(), listed.end(), copy) == 1;
    }
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr cut = YlRcBarCut::cast(it->objectId().openObject());
      if (!cut.isNull() && !copy.isNull() && cut->getRefId() == copy) r.shownBy.insert(handleOf(cut->getCutViewId()));
    }
    return r;
  };
  const std::string p = std::to_string(x);
  const std::string line = "[" + p + ", 0, 0], [" + p + ", 1000, 0]";
  const std::string bar = "!auto\nd = App.ActiveDocument\nb = d.HandleToObject(\"" + side.bar.substr(1) + "\")\n";
  const std::string picked = "s = d.SelectionSets.Add(\"S\")\ns.AddItems(obj[b])\n";
  const fs::path hosted = dir / "MIRROR.dwg";
  const std::string hostEdit = editedAs(dir, made, "MIRROR\n" + side.bar + "\n\n" + p + ",0\n" + p + ",1000\nN\n", hosted);
  const Read host = readBack(hosted);
  ASSERT_FALSE(host.copy.empty()) << hostEdit;
  EXPECT_TRUE(host.listedOnce) << hostEdit;
  EXPECT_EQ(host.counted, 2) << hostEdit;
  ASSERT_FALSE(host.shownBy.empty()) << hostEdit;
  const struct {
    const char* name;
    std::string script;
  } ways[] = {
      {"Copy", bar + "? b.Copy.Handle\n"},
      {"Mirror", bar + "? b.Mirror(" + line + ", True).Handle\n"},
      {"Mirror3D", bar + "? b.Mirror3D(" + line + ", [" + p + ", 0, 1000], True).Handle\n"},
      {"the selection's Mirror", bar + picked + "? s.Mirror(" + line + ", True).Count\n"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const fs::path after = dir / (std::string(way.name) + ".dwg");
    const std::string edited = editedAs(dir, made, way.script + "!end\n", after);
    EXPECT_EQ(edited.find("error"), std::string::npos) << edited;
    const Read r = readBack(after);
    ASSERT_FALSE(r.copy.empty()) << edited;
    EXPECT_TRUE(r.listedOnce) << edited;
    EXPECT_EQ(r.counted, host.counted) << edited;
    EXPECT_EQ(r.shownBy, host.shownBy) << edited;
  }
  fs::remove_all(dir);
}

// A drawing filed with a view's mark reading otherwise than the view (renamed and filed before a draw
// labelled it, as draws did) opens with the mark labelled by the view's name, outside any step: U has
// nothing of it to take back, and the drawing saved at once files the name.
TEST(CutViewHost, AMarkFiledWithAnotherLabelTakesItsViewsNameAsTheDrawingOpens) {
  const NamedSide named = makeNamedSide("orva-mark-label-read");
  ASSERT_FALSE(named.element.empty()) << named.side.output;
  const fs::path stale = named.dir / "stale.dwg";
  // The view and its own mark, and the mark's label in the drawing of the file.
  const auto read = [&](OdDbDatabase* db, OdDbObjectId& mark) {
    YlRcCutViewPtr view = YlRcCutView::cast(idOf(db, named.side.view).openObject());
    if (view.isNull()) return std::pair<OdString, OdString>();
    mark = view->getCutOwnerMark();
    YlRcCutViewMarkPtr opened = YlRcCutViewMark::cast(mark.openObject());
    return std::pair<OdString, OdString>(view->getCutName(), opened.isNull() ? OdString() : OdString(opened->getText()));
  };
  OdString name;
  {
    // The side view's own mark, filed reading "X".
    YlRcCutViewPtr view = YlRcCutView::cast(idOf(named.db.get(), named.side.view).safeOpenObject(OdDb::kForWrite));
    name = view->getCutName();
    ASSERT_FALSE(name.isEmpty());
    MarkShape shape;
    shape.text = u"X";
    YlRcCutViewMarkPtr mark = newMark(shape);
    view->appendOwnerLine(appendToModel(named.db.get(), mark.get()));
    mark->setMarkCutId(view->objectId());
    mark.release();
    view.release();
    odDbWriteFile(named.db.get(), OdString(win::utf8ToUtf16(stale.string()).c_str()));
  }
  const struct {
    const char* what;
    std::string commands;
  } ways[] = {{"saved at once", ""}, {"after U", "U\n"}, {"moved away from the origin", "MOVE\nALL\n\n0,0\n20000,15000\n"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    const fs::path after = named.dir / (std::string(way.what) + ".dwg");
    const std::string output = editedAs(named.dir, stale, way.commands, after);
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << output;
    OdDbObjectId mark;
    EXPECT_EQ(win::utf16ToUtf8(read(db.get(), mark).second.c_str()), win::utf16ToUtf8(name.c_str())) << output;
  }
  fs::remove_all(named.dir);
}

// The side view's element cut put into a block with its bar cut, its bar picked or not, or the bar without
// the cut, or the view with its bar cut: what is copied into the block is no cut or bar of the element, so the
// element lists only its cuts in model space and its schedule counts only the bars there (none once BLOCK has
// taken the picked ones away), and neither the side view nor a bar left in model space lists a cut living in
// the block, so that an ERASE of the view leaves the block's bar cut; the block holds the cut's copy listing the bar's copy once. U gives every record back. Kept as well (the copy alone, as a block made without
// taking the objects away), the element still counts its one bar and the view lists its own bar cut only.
// Nor does the element list the view's copy in the block: an ERASE of the bar or the element left in model
// space leaves the block its view and bar cut.
TEST(CutViewHost, AFormworkCutCopiedIntoABlockIsNoCutOfItsElement) {
  const NamedSide named = makeNamedSide("orva-formwork-cut-blocked");
  const fs::path &dir = named.dir, &made = named.made;
  const SideView& side = named.side;
  ASSERT_FALSE(named.element.empty()) << side.output;
  const Records before = RecordsOf(named.db.get());
  // The element's cuts outside model space, the bars its schedule counts and those of them outside model
  // space, the side view's bar cuts and those of them outside model space, the block's cuts and bars, its
  // bars that name a cut of the block listing them once, and every record.
  struct Read {
    int outsideCuts = 0, outsideViews = 0, counted = -1, countedOutside = 0, viewCuts = -1, viewCutsOutside = 0, blockCuts = 0,
        blockBars = 0, blockBarCuts = 0, blockViews = 0, listedOnce = 0, barCutsOutside = 0;
    Records records;
  };
  auto readBack = [&](OdDbDatabase* db) {
    Read r;
    r.records = RecordsOf(db);
    const OdDbObjectId modelSpace = db->getModelSpaceId();
    if (YlRcCutViewPtr view = YlRcCutView::cast(idOf(db, side.view).openObject()); !view.isNull()) {
      OdArray<OdDbObjectId> listed;
      view->getBarCutsId(listed);
      r.viewCuts = static_cast<int>(listed.size());
      for (const OdDbObjectId& id : listed) {
        OdDbObjectPtr cut = id.openObject(OdDb::kForRead, true);
        r.viewCutsOutside += !cut.isNull() && cut->ownerId() != modelSpace;
      }
    }
    if (YlRcBarReferencePtr bar = YlRcBarReference::cast(idOf(db, side.bar).openObject()); !bar.isNull())
      for (const OdDbObjectId& id : bar->getBarCutArray()) {
        OdDbObjectPtr cut = id.openObject(OdDb::kForRead, true);
        r.barCutsOutside += !cut.isNull() && cut->ownerId() != modelSpace;
      }
    OdDbObjectPtr formwork = idOf(db, named.element).openObject();
    if (YlRcFormwork* open = YlRcFormwork::cast(formwork).get()) {
      OdArray<OdDbObjectId> cuts, counted;
      open->getFormworkCuts(cuts);
      for (const OdDbObjectId& id : cuts) {
        OdDbObjectPtr cut = id.openObject(OdDb::kForRead, true);
        r.outsideCuts += !cut.isNull() && cut->ownerId() != modelSpace;
      }
      OdArray<OdDbObjectId> views;
      open->getCutViews(views);
      for (const OdDbObjectId& id : views) {
        OdDbObjectPtr view = id.openObject(OdDb::kForRead, true);
        r.outsideViews += !view.isNull() && view->ownerId() != modelSpace;
      }
      open->getBarReferences(counted);
      r.counted = static_cast<int>(counted.size());
      for (const OdDbObjectId& id : counted) {
        OdDbObjectPtr bar = id.openObject(OdDb::kForRead, true);
        r.countedOutside += !bar.isNull() && bar->ownerId() != modelSpace;
      }
    }
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blocks->getAt(OdString(u"HELD")).openObject());
    if (block.isNull()) return r;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      const YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get();
      r.blockCuts += cut && !cut->isTempCut();
      r.blockBarCuts += YlRcBarCut::cast(object).get() != nullptr;
      r.blockViews += YlRcCutView::cast(object).get() != nullptr;
      const YlRcBarReference* bar = YlRcBarReference::cast(object).get();
      if (!bar) continue;
      ++r.blockBars;
      YlRcFormworkCutPtr named = YlRcFormworkCut::cast(bar->getFormworkCutId().openObject());
      if (named.isNull() || named->ownerId() != block->objectId()) continue;
      OdArray<OdDbObjectId> listed;
      named->getReferenceIdArray(listed);
      r.listedOnce += std::count(listed.begin(), listed.end(), it->objectId()) == 1;
    }
    return r;
  };
  const std::string picked = side.cut + "\n" + side.formworkCut + "\n";
  // Picked without its cut, the bar's copy is a bar of the block in no cut.
  const struct {
    const char* name;
    std::string picked;
    int blockCuts, blockBarCuts;
    bool barStays = false;  // the bar not picked stays in model space, counted by the element
  } cases[] = {{"with the bar", picked + side.bar + "\n", 1, 1},
               {"without the bar", picked, 1, 1},
               {"the bar alone", side.bar + "\n", 0, 0},
               {"the bar with its bar cut", side.cut + "\n" + side.bar + "\n", 0, 1},
               {"the view with its bar cut", side.view + "\n" + side.cut + "\n", 0, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string block = "BLOCK\nHELD\n3000,0\n" + c.picked + "\n";
    const fs::path blocked = dir / (std::string(c.name) + ".dwg");
    const std::string edited = editedAs(dir, made, block, blocked);
    OdDbDatabasePtr db = readStrict(blocked);
    ASSERT_FALSE(db.isNull()) << edited;
    const Read r = readBack(db.get());
    EXPECT_EQ(r.outsideCuts, 0) << edited;
    EXPECT_EQ(r.outsideViews, 0) << edited;
    EXPECT_EQ(r.counted, c.barStays ? 1 : 0) << edited;
    EXPECT_EQ(r.countedOutside, 0) << edited;
    EXPECT_EQ(r.viewCutsOutside, 0) << edited;
    EXPECT_EQ(r.barCutsOutside, 0) << edited;
    EXPECT_EQ(r.blockCuts, c.blockCuts) << edited;
    EXPECT_EQ(r.blockBars, c.barStays ? 0 : 1) << edited;
    EXPECT_EQ(r.listedOnce, c.blockCuts) << edited;
    EXPECT_EQ(r.blockBarCuts, c.blockBarCuts) << edited;
    const fs::path viewErased = dir / (std::string(c.name) + ", view erased.dwg");
    const std::string erasing = editedAs(dir, made, block + "ERASE\n" + side.view + "\n\n", viewErased);
    OdDbDatabasePtr erased = readStrict(viewErased);
    ASSERT_FALSE(erased.isNull()) << erasing;
    EXPECT_EQ(readBack(erased.get()).blockBarCuts, c.blockBarCuts) << erasing;
    if (c.barStays) {
      // The bar or the element left in model space erased, and the bar's erase taken back: the block keeps
      // its view and the bar cut's copy, and U gives the drawing back as BLOCK left it.
      const std::string eraseBar = block + "ERASE\n" + side.bar + "\n\n";
      const struct {
        const char* name;
        std::string commands;
        int counted;  // -1: the element erased
        bool undone = false;
      } after[] = {{"bar erased", eraseBar, 0},
                   {"bar erased, undone", eraseBar + "U\n", 1, true},
                   {"bar erased, brought back", eraseBar + "OOPS\n", 1},
                   {"element erased", block + "ERASE\n" + named.element + "\n\n", -1}};
      for (const auto& a : after) {
        SCOPED_TRACE(a.name);
        const fs::path file = dir / (std::string(c.name) + ", " + a.name + ".dwg");
        const std::string edit = editedAs(dir, made, a.commands, file);
        OdDbDatabasePtr back = readStrict(file);
        ASSERT_FALSE(back.isNull()) << edit;
        const Read e = readBack(back.get());
        EXPECT_EQ(e.blockViews, 1) << edit;
        EXPECT_EQ(e.blockBarCuts, c.blockBarCuts) << edit;
        EXPECT_EQ(e.counted, a.counted) << edit;
        if (a.undone) {
          EXPECT_TRUE(e.records == r.records) << edit;
        }
      }
    }
    const fs::path undone = dir / (std::string(c.name) + ", undone.dwg");
    const std::string undoing = editedAs(dir, made, block + "U\n", undone);
    OdDbDatabasePtr back = readStrict(undone);
    ASSERT_FALSE(back.isNull()) << undoing;
    const Read u = readBack(back.get());
    EXPECT_TRUE(u.records == before) << undoing;
    EXPECT_EQ(u.counted, 1) << undoing;
  }
  // Kept in place: the objects copied into a new block, as BLOCK does before it takes them away.
  OdDbDatabase* db = named.db.get();
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(OdString(u"HELD"));
  OdDbObjectId blockId;
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    blockId = blocks->add(record);
  }
  record.release();
  OdDbObjectIdArray sources;
  for (const std::string& handle : {side.formworkCut, side.bar, side.cut}) sources.append(idOf(db, handle));
  OdDbIdMapping map(OdDb::kDcCopy);
  db->deepCloneObjects(sources, blockId, map);
  const Read k = readBack(db);
  EXPECT_EQ(k.outsideCuts, 0);
  EXPECT_EQ(k.counted, 1);
  EXPECT_EQ(k.countedOutside, 0);
  EXPECT_EQ(k.viewCuts, 1);
  EXPECT_EQ(k.viewCutsOutside, 0);
  EXPECT_EQ(k.blockCuts, 1);
  EXPECT_EQ(k.listedOnce, 1);
  fs::remove_all(dir);
}


// Every id an object files out.
class NamedIds : public OdDbMemoryFiler {
public:
  std::vector<OdDbObjectId> ids;

protected:
  void wroteId(FieldType, const OdDbObjectId& id) override {
    if (!id.isNull()) ids.push_back(id);
  }
};

// The model space's entities that file an id of an object the block owns.
int modelNaming(OdDbDatabase* db, const OdDbObjectId& block) {
  int naming = 0;
  if (block.isNull()) return naming;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdRxObjectImpl<NamedIds>> filer = OdRxObjectImpl<NamedIds>::createObject();
    it->objectId().openObject()->dwgOutFields(filer);
    for (const OdDbObjectId& id : filer->ids) {
      OdDbObjectPtr named = id.openObject(OdDb::kForRead, true);
      if (!named.isNull() && named->ownerId() == block) {
        ++naming;
        break;
      }
    }
  }
  return naming;
}

// The side view with its bar cut (and with the bar and its element cut) put into a block, inserted away
// from the block's base and exploded by
// EXPLODE, or by the automation's Explode (which keeps the insert): the exploded view lists the exploded bar
// cut and 2D cut, which name it back, and nothing in model space names the block's objects; ERASE of any one piece leaves the block
// its entities, and U after each step gives the drawing back as the step before left it.
TEST(CutViewHost, AnExplodedInsertsPiecesNameOneAnotherAndLeaveTheBlockWhole) {
  const NamedSide named = makeNamedSide("orva-cut-view-exploded-insert");
  const fs::path &dir = named.dir, &made = named.made;
  const SideView& side = named.side;
  ASSERT_FALSE(side.view.empty()) << side.output;
  // The block's entities, the model space's handles, views and their bar cuts, those of the cuts outside
  // model space or not naming their view back, and the model space's entities that name one of the block's.
  struct Read {
    int inBlock = -1, views = 0, viewCuts = 0, strayCuts = 0, namingTheBlock = 0;
    std::string blockClasses;
    std::set<std::string> modelSpace;
    Records records;
  };
  auto readBack = [&](const fs::path& file, const std::string& edited) {
    Read r;
    OdDbDatabasePtr db = readStrict(file);
    EXPECT_FALSE(db.isNull()) << edited;
    if (db.isNull()) return r;
    r.records = RecordsOf(db.get());
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    const OdDbObjectId held = blocks->getAt(OdString(u"HELD"));
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(held.openObject()); !block.isNull()) {
      r.inBlock = 0;
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        ++r.inBlock;
        r.blockClasses += win::utf16ToUtf8(it->objectId().openObject()->isA()->name().c_str()) + " ";
      }
    }
    const OdDbObjectId modelSpace = db->getModelSpaceId();
    OdDbBlockTableRecordPtr space = modelSpace.safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      r.modelSpace.insert(handleOf(it->objectId()));
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
      if (view.isNull()) continue;
      ++r.views;
      OdArray<OdDbObjectId> cuts;
      view->getBarCutsId(cuts);
      r.viewCuts += static_cast<int>(cuts.size());
      for (const OdDbObjectId& id : cuts) {
        YlRcBarCutPtr cut = YlRcBarCut::cast(id.openObject(OdDb::kForRead, true));
        r.strayCuts += cut.isNull() || cut->ownerId() != modelSpace || cut->getCutViewId() != it->objectId();
      }
    }
    r.namingTheBlock = modelNaming(db.get(), held);
    return r;
  };
  const std::string insert = "!auto\nd = App.ActiveDocument\nr = d.ModelSpace.InsertBlock([4200, -700, 0], \"HELD\", 1, 1, 1, 0)\n";
  auto step = [&](const std::string& name, const std::string& commands) {
    const fs::path file = dir / (name + ".dwg");
    const std::string edited = editedAs(dir, made, commands, file);
    return std::make_pair(readBack(file, edited), edited);
  };
  // The bar and its element cut along with them, the pieces name one another there as well.
  const struct {
    const char* name;
    std::string picked;
  } held[] = {{"the view and its bar cut", side.view + "\n" + side.cut + "\n"},
              {"with the bar and its element cut", side.view + "\n" + side.cut + "\n" + side.bar + "\n" + side.formworkCut + "\n"}};
  for (const auto& h : held) {
    SCOPED_TRACE(h.name);
    const std::string prefix = std::string(h.name) + ", ";
    const std::string block = "BLOCK\nHELD\n3000,0\n" + h.picked + "\n";
    const auto [inserted, insertEdit] = step(prefix + "inserted", block + insert + "!end\n");
    ASSERT_GT(inserted.inBlock, 2) << insertEdit;
    EXPECT_EQ(inserted.views, 1) << insertEdit;  // the other element's view
    // Nothing in model space names the block's objects, from BLOCK on.
    EXPECT_EQ(inserted.namingTheBlock, 0) << insertEdit;
    // U after the host's EXPLODE gives back the insert (an automation block is no single step to take back).
    const struct {
      const char* name;
      std::string explode;
      bool undone;
    } ways[] = {{"EXPLODE", insert + "!end\nEXPLODE\nL\n\n", true}, {"Explode", insert + "x = r.Explode\n!end\n", false}};
    for (const auto& way : ways) {
      SCOPED_TRACE(way.name);
      const std::string exploding = block + way.explode;
      const auto [exploded, edited] = step(prefix + way.name, exploding);
      EXPECT_EQ(exploded.blockClasses, inserted.blockClasses) << edited;
      EXPECT_EQ(exploded.views, 2) << edited;
      EXPECT_EQ(exploded.strayCuts, 0) << edited;
      EXPECT_EQ(exploded.namingTheBlock, 0) << edited;
      EXPECT_EQ(exploded.viewCuts, 2) << edited;
      if (way.undone) {
        EXPECT_TRUE(step(prefix + way.name + ", undone", exploding + "U\n").first.records == inserted.records) << edited;
      }
      std::vector<std::string> pieces;
      for (const std::string& handle : exploded.modelSpace)
        if (!inserted.modelSpace.count(handle)) pieces.push_back(handle);
      EXPECT_GT(pieces.size(), 2u) << edited;
      for (const std::string& piece : pieces) {
        SCOPED_TRACE(piece);
        const std::string erasing = exploding + "ERASE\n" + piece + "\n\n";
        const auto [erased, erasedEdit] = step(prefix + way.name + ", erased", erasing);
        EXPECT_EQ(erased.blockClasses, inserted.blockClasses) << erasedEdit;
        EXPECT_EQ(erased.strayCuts, 0) << erasedEdit;
        EXPECT_EQ(erased.namingTheBlock, 0) << erasedEdit;
        const auto [undone, undoneEdit] = step(prefix + way.name + ", erased, undone", erasing + "U\n");
        EXPECT_TRUE(undone.records == exploded.records) << undoneEdit;
      }
    }
  }
  fs::remove_all(dir);
}


// A view put into a block with its bar cut, the bar and the element's cut, the plan view at the origin or the
// side view away from it, by BLOCK or through the automation (Blocks.Add and the block's AddItems, which puts
// the same entities into it, each once): nothing is made in model space, and nothing left there names the
// block's objects, so that ERASE of any one object left in model space leaves the block's records as they were.
// Inserted through the automation and exploded by EXPLODE, the same holds. U after each step gives back,
// byte for byte, the drawing the step before left (after the automation's insert, which is no step of its
// own, the drawing before BLOCK, or BLOCK's: never a mix).
TEST(CutViewHost, ABlockOfAViewWithItsBarAndElementCutMakesNothingInTheModel) {
  const NamedSide named = makeNamedSide("orva-cut-view-blocked-whole");
  const fs::path &dir = named.dir, &made = named.made;
  ASSERT_FALSE(named.element.empty()) << named.side.output;
  struct Read {
    Records records, block;  // every record, and the block's entities' records
    std::set<std::string> modelSpace;
    int naming = -1;  // model-space entities naming one of the block's objects
  };
  auto readBack = [&](OdDbDatabase* db) {
    Read r;
    r.records = RecordsOf(db);
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    const OdDbObjectId held = blocks->getAt(OdString(u"HELD"));
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(held.openObject()); !block.isNull())
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        const OdUInt64 handle = it->objectId().getHandle();
        r.block[handle] = r.records[handle];
      }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) r.modelSpace.insert(handleOf(it->objectId()));
    r.naming = modelNaming(db, held);
    return r;
  };
  auto step = [&](const std::string& name, const std::string& commands) {
    const fs::path file = dir / (name + ".dwg");
    const std::string edited = editedAs(dir, made, commands, file);
    OdDbDatabasePtr db = readStrict(file);
    EXPECT_FALSE(db.isNull()) << edited;
    return std::make_pair(db.isNull() ? Read() : readBack(db.get()), edited);
  };
  const Read before = readBack(named.db.get());
  // Each view of the drawing with its bar cut, the cut's bar and element cut.
  std::vector<std::pair<std::string, std::vector<std::string>>> views;
  {
    OdDbBlockTableRecordPtr space = named.db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr cut = YlRcBarCut::cast(it->objectId().openObject());
      if (cut.isNull()) continue;
      const std::string view = handleOf(cut->getCutViewId());
      views.push_back({view == named.side.view ? "the side view" : "the plan view",
                       {view, handleOf(it->objectId()), handleOf(cut->getRefId()), handleOf(cut->getFormCutId())}});
    }
  }
  ASSERT_EQ(views.size(), 2u);
  const std::string insert =
      "!auto\nd = App.ActiveDocument\nr = d.ModelSpace.InsertBlock([4200, -700, 0], \"HELD\", 1, 1, 1, 0)\n!end\n";
  for (const auto& [view, objects] : views) {
    // The host's BLOCK, or a block made through the automation from the same objects, the originals erased:
    // the same block, record for record.
    std::string picks, items;
    for (const std::string& handle : objects) {
      picks += handle + "\n";
      items += (items.empty() ? "" : ", ") + ("d.HandleToObject(\"" + handle.substr(1) + "\")");
    }
    Records madeByBlock;
    for (const auto& [way, block] :
         {std::pair<std::string, std::string>{"BLOCK", "BLOCK\nHELD\n3000,0\n" + picks + "\n"},
          {"AddItems", "!auto\nd = App.ActiveDocument\nb = d.Blocks.Add([3000, 0, 0], \"HELD\")\n"
                       "s = d.SelectionSets.Add(\"B\")\ns.AddItems(obj[" + items + "])\nb.AddItems(s, True)\n!end\n"}}) {
      const std::string name = view + ", " + way;
      SCOPED_TRACE(name);
      const auto [blocked, edited] = step(name + ", blocked", block);
      std::multiset<OdString> classes;
      for (const auto& [handle, record] : blocked.block) classes.insert(record.first);
      EXPECT_EQ(classes.count(OdString(u"YlRcBarCut")) + classes.count(OdString(u"YlRcBarReference")) +
                    classes.count(OdString(u"YlRcCutView")),
                3u)
          << edited;
      if (way == "BLOCK") madeByBlock = blocked.block;
      EXPECT_TRUE(blocked.block == madeByBlock) << edited;
      for (const std::string& handle : blocked.modelSpace)
        EXPECT_TRUE(before.modelSpace.count(handle)) << handle << edited;
      EXPECT_EQ(blocked.naming, 0) << edited;
      EXPECT_TRUE(step(name + ", blocked, undone", block + "U\n").first.records == before.records) << edited;
      for (const std::string& object : blocked.modelSpace) {
        SCOPED_TRACE(object);
        const std::string erase = block + "ERASE\n" + object + "\n\n";
        const auto [erased, erasing] = step(name + ", erased", erase);
        EXPECT_TRUE(erased.block == blocked.block) << erasing;
        EXPECT_EQ(erased.naming, 0) << erasing;
        EXPECT_TRUE(step(name + ", erased, undone", erase + "U\n").first.records == blocked.records) << erasing;
      }
      const auto [inserted, inserting] = step(name + ", inserted", block + insert);
      EXPECT_TRUE(inserted.block == blocked.block) << inserting;
      EXPECT_EQ(inserted.naming, 0) << inserting;
      const Records undone = step(name + ", inserted, undone", block + insert + "U\n").first.records;
      EXPECT_TRUE(undone == before.records || undone == blocked.records) << inserting;
      const std::string explode = block + insert + "EXPLODE\nL\n\n";
      const auto [exploded, exploding] = step(name + ", exploded", explode);
      EXPECT_TRUE(exploded.block == blocked.block) << exploding;
      EXPECT_GT(exploded.modelSpace.size(), blocked.modelSpace.size() + 2) << exploding;
      EXPECT_EQ(exploded.naming, 0) << exploding;
      EXPECT_TRUE(step(name + ", exploded, undone", explode + "U\n").first.records == inserted.records) << exploding;
    }
  }
  fs::remove_all(dir);
}


// The side view written out through the automation's WBlock, with or without its bar and formwork cut:
// the source drawing is left as it was, saved (and read again strictly) with every record as before,
// after a U as well; the written drawing reads strictly and its bars list no cut, none being written. The
// element written out, alone too, takes its cuts along.
TEST(CutViewHost, AViewWrittenOutLeavesItsDrawingAsItWas) {
  const NamedSide named = makeNamedSide("orva-cut-view-written-out");
  const fs::path &dir = named.dir, &made = named.made;
  const SideView& side = named.side;
  ASSERT_FALSE(named.element.empty()) << side.output;
  const fs::path plain = dir / "saved.dwg";
  const std::string saving = editedAs(dir, made, "", plain);
  OdDbDatabasePtr saved = readStrict(plain);
  ASSERT_FALSE(saved.isNull()) << saving;
  const Records before = RecordsOf(saved.get());
  const struct {
    const char* name;
    std::vector<std::string> picked;
    int bars;
  } cases[] = {
      {"the view with its bar cut", {side.view, side.cut}, 0},
      {"with its bar", {side.view, side.cut, side.bar}, 1},
      {"with its formwork cut", {side.view, side.cut, side.formworkCut}, 0},
      {"with its bar and formwork cut", {side.view, side.cut, side.bar, side.formworkCut}, 1},
      {"the element with its cut, bar and bar cut", {named.element, side.formworkCut, side.bar, side.cut}, 1},
      {"the element alone", {named.element}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir / (std::string(c.name) + ", written.dwg");
    std::string items;
    for (const std::string& handle : c.picked)
      items += (items.empty() ? "" : ", ") + ("d.HandleToObject(\"" + handle.substr(1) + "\")");
    const std::string wblock = "!auto\nd = App.ActiveDocument\ns = d.SelectionSets.Add(\"W\")\ns.AddItems(obj[" + items +
                               "])\nd.WBlock(\"" + out.string() + "\", s, [0, 0, 0])\n? d.Saved\n!end\n";
    for (const char* then : {"", "U\n"}) {
      const fs::path after = dir / (std::string(c.name) + (*then ? ", undone" : "") + ".dwg");
      const std::string edited = editedAs(dir, made, wblock + then, after);
      EXPECT_EQ(edited.find("error"), std::string::npos) << edited;
      // Nothing written in the drawing: it is not marked changed, and U finds no step to take back.
      EXPECT_NE(edited.find("d.Saved = True"), std::string::npos) << edited;
      if (*then) {
        EXPECT_NE(edited.find("Everything has been undone"), std::string::npos) << edited;
      }
      ASSERT_TRUE(fs::exists(after)) << edited;
      OdDbDatabasePtr db = readStrict(after);
      ASSERT_FALSE(db.isNull()) << edited;
      EXPECT_TRUE(RecordsOf(db.get()) == before) << edited;
    }
    OdDbDatabasePtr written = readStrict(out);
    ASSERT_FALSE(written.isNull());
    int bars = 0, listing = 0;
    OdDbBlockTableRecordPtr space = written->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      // An element written out takes its cuts along: each it lists is there.
      if (YlRcFormworkPtr element = YlRcFormwork::cast(it->objectId().openObject()); !element.isNull()) {
        OdArray<OdDbObjectId> cuts;
        element->getFormworkCuts(cuts);
        EXPECT_FALSE(cuts.isEmpty());
        for (const OdDbObjectId& cut : cuts) EXPECT_FALSE(YlRcFormworkCut::cast(cut.openObject()).isNull());
      }
      YlRcBarReferencePtr bar = YlRcBarReference::cast(it->objectId().openObject());
      if (bar.isNull()) continue;
      ++bars;
      listing += !bar->getBarCutArray().isEmpty();
    }
    EXPECT_EQ(bars, c.bars);
    EXPECT_EQ(listing, 0);
  }
  fs::remove_all(dir);
}

// An exe folder like bin but without the dialog library: the host program copied (it finds its own
// folder through its real path), everything else linked.
fs::path binWithoutTheLibrary(const fs::path& dir) {
  const fs::path exe = dir / "exe";
  fs::create_directories(exe);
  for (const fs::directory_entry& entry : fs::directory_iterator(ORVA_BIN_DIR)) {
    const fs::path name = entry.path().filename();
    if (name == "PvReoCutView.dll") continue;
    if (name == "Orva.exe") fs::copy_file(entry.path(), exe / name, fs::copy_options::overwrite_existing);
    else if (!fs::exists(fs::symlink_status(exe / name))) fs::create_symlink(entry.path(), exe / name);
  }
  return exe;
}

// The cut view commands in the host program of the exe folder.
std::string runCommand(const fs::path& dir, const std::string& script, const fs::path& bin = ORVA_BIN_DIR) {
  std::ofstream(dir / "run.scr") << script;
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" +
                              (dir / "registry.db").string() + "' timeout 120 '" + (bin / "Orva.exe").string() +
                              "' /nologo /ld '" + probe.string() + "' " + kModules + "/b run.scr > out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
  return output;
}

// The same with the base and layer plug-ins over a copy of the layer standard, for the dialog library's
// dialogs, which the script's !dialog and !window blocks drive.
std::string runWithSheet(const fs::path& dir, const std::string& script) {
  std::ofstream(dir / "run.scr") << script;
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const std::string command = "cd '" + dir.string() + "' && TZRCBIN='" + LayerStandardCopy(dir) + "' ORVA_REGISTRY='" +
                              (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld '" + probe.string() +
                              "' /ld PvReoBase.orx /ld PvReoLayerManager.orx " + kModules + "/b run.scr > out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
  return output;
}

size_t countOf(const std::string& output, const std::string& what) {
  size_t n = 0;
  for (size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1)) ++n;
  return n;
}

// Without a view of the active element the command goes to the drawing dialog: its cut line pick asks
// again for a second point on the first, a placing cancelled brings the dialog back, and the second pick
// is placed with the section laid along its line. Without the dialog library the command names it and does nothing else.
TEST(CutViewCommand, DrawingDialogPicksTheCutLineAndComesBackAfterACancelledPlacing) {
  const fs::path dir = scratchFor("orva-cut-command", kCommandModules);
  const fs::path saved = dir / "dialog.dwg";
  const std::string line = "50,-100\n50,500\n!dialog\nok\n!end\n150,200\n";
  const std::string pick = "!dialog\nclick 1046\n!end\n";
  const std::string output = runWithSheet(
      dir, "CUTVIEWELEMENT\n" + pick + "!msgbox YES\nCUTVIEWCMD\n50,-100\n" + line +
               "1000,-1000\n" + pick + "^C\n!msgbox YES\n" + line + "1000,-1000\n0\nSAVEAS\n" + saved.string() + "\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_EQ(countOf(output, "Specify the second point of the cut line [Back]:"), 3u) << output;
  const std::vector<std::string> dialogs = LinesStarting(output, {"ui: dialog PvReoCutView.tzr 140 ended", "CUTVIEWCMD "});
  const std::vector<std::string> expected = {
      "ui: dialog PvReoCutView.tzr 140 ended: 128", "ui: dialog PvReoCutView.tzr 140 ended: IDOK",
      "ui: dialog PvReoCutView.tzr 140 ended: 128", "ui: dialog PvReoCutView.tzr 140 ended: IDOK",
      "CUTVIEWCMD views=1 barcuts=1 images=1"};
  EXPECT_EQ(dialogs, expected) << output;
  {
    OdDbDatabasePtr back = readStrict(saved);
    ASSERT_FALSE(back.isNull()) << output;
    EXPECT_EQ(liveClasses(back.get())["YlRcCutView"], 1) << output;
  }
  const std::string missing = runCommand(dir, "CUTVIEWELEMENT\nCUTVIEWCMD\nQUIT\n", binWithoutTheLibrary(dir));
  EXPECT_NE(missing.find("Library not found: PvReoCutView.dll"), std::string::npos) << missing;
  EXPECT_NE(missing.find("CUTVIEWCMD views=0"), std::string::npos) << missing;
  fs::remove_all(dir);
}

// With a view of the active element the command asks for a cut line across it: the view under it is the
// new one's source (its cut carried into the model), placed while the cut sheet is up; Enter at the first
// point goes to the drawing dialog, Escape ends the command; a line across no view asks whether to go to
// the dialog.
TEST(CutViewCommand, CutLineAcrossAViewMakesANewViewFromIt) {
  const fs::path dir = scratchFor("orva-cut-line", kCommandModules);
  const fs::path saved = dir / "line.dwg";
  // The view "at" lies with its image over 0,-1000 to 1000,-600; the line at x 50 across it.
  const std::string output = runWithSheet(
      dir,
      "CUTVIEWMAKE\nat\n!msgbox YES\nCUTVIEWCMD\n50,-1100\n50,-1100\n50,-500\n150,-800\n5000,-1000\n0\n5000,-1300\n0\n"
      "!dialog\ncancel\n!end\nCUTVIEWCMD\n\nCUTVIEWCMD\n^C\n!msgbox OK\n!dialog\ncancel\n!end\n"
      "CUTVIEWCMD\n-500,-3000\n1500,-3000\n500,-3100\nSAVEAS\n" +
          saved.string() + "\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_EQ(countOf(output, "Specify the second point of the cut line [Back]:"), 3u) << output;
  // The sheet is up while the view is placed and closed at the command's end; Enter at the first point and
  // the line across no view go to the drawing dialog.
  EXPECT_NE(output.find("ui: dialog PvReoCutView.tzr 133 \"Cut view\" opened (modeless)"), std::string::npos) << output;
  EXPECT_NE(output.find("ui: dialog PvReoCutView.tzr 133 closed"), std::string::npos) << output;
  EXPECT_EQ(countOf(output, "ui: dialog PvReoCutView.tzr 140 ended: IDCANCEL"), 2u) << output;
  const std::vector<std::string> expected(4, "CUTVIEWCMD views=2 barcuts=2 images=2");
  EXPECT_EQ(LinesStarting(output, {"CUTVIEWCMD "}), expected) << output;
  EXPECT_NE(output.find("The cut line crosses no cut view."), std::string::npos) << output;
  {
    OdDbDatabasePtr back = readStrict(saved);
    ASSERT_FALSE(back.isNull()) << output;
    std::map<std::string, int> classes = liveClasses(back.get());
    EXPECT_EQ(classes["YlRcCutView"], 2) << output;
    EXPECT_EQ(classes["YlRcCutViewMark"], 1) << output;
  }
  fs::remove_all(dir);
}

// The handles of the view made from a cut line mark, of the mark, and of the view the mark is drawn in.
struct MarkedView {
  std::string mark, source, view;
};
MarkedView markedViewOf(OdDbDatabase* db) {
  MarkedView marked;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
    if (view.isNull()) continue;
    if (view->getCutOwnerMark().isNull()) {
      marked.source = handleOf(it->objectId());
    } else {
      marked.view = handleOf(it->objectId());
      marked.mark = handleOf(view->getCutOwnerMark());
    }
  }
  return marked;
}

// A view at the origin and one made from a cut line mark drawn in it, saved as `saved`; what the host printed.
std::string makeMarkedView(const fs::path& dir, const fs::path& saved) {
  return runWithSheet(
      dir, "CUTVIEWMAKE\nat\nCUTVIEWCMD\n50,-1100\n50,-500\n150,-800\n5000,-1000\n0\n5000,-1300\n0\nSAVEAS\n" +
               saved.string() + "\nQUIT\n");
}

// An offset as a script answers it, to the last digit.
std::string offsetText(const OdGeVector3d& v) {
  char text[128];
  std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", v.x, v.y, v.z);
  return text;
}

// MOVE of the cut line mark alone through the host moves the cut of the view made from it, across the
// line, and U puts it back; a MOVE taking the source view with it leaves the cut. A drag of the mark's
// middle grip moves the cut as well (U takes it back), a drag of its depth grip changes the depth alone;
// one onto the cut line (or within a hair of it) keeps the depth. Each drawing reads strictly.
TEST(CutViewCommand, AMovedCutLineMarkMovesItsViewsCut) {
  const fs::path dir = scratchFor("orva-cut-mark", kCommandModules);
  const fs::path saved = dir / "line.dwg";
  // The sheet shows the view's title: its point and angle follow the view's.
  const std::string made = makeMarkedView(dir, saved);
  std::string mark, source, viewHandle, middleGrip, depthGrip, ontoLine, nearLine;
  OdGePlane before;
  OdGeVector3d depthBefore;
  {
    OdDbDatabasePtr db = readStrict(saved);
    ASSERT_FALSE(db.isNull()) << made;
    const MarkedView marked = markedViewOf(db.get());
    ASSERT_FALSE(marked.view.empty()) << made;
    mark = marked.mark;
    source = marked.source;
    viewHandle = marked.view;
    YlRcCutViewPtr view = YlRcCutView::cast(idOf(db.get(), viewHandle).openObject());
    before = view->getCutPlane();
    depthBefore = view->getCutDepthView();
    // The grips as the mark numbers them: the one in the line's middle and the depth grip, the last.
    YlRcCutViewMarkPtr owner = YlRcCutViewMark::cast(view->getCutOwnerMark().openObject());
    ASSERT_FALSE(owner.isNull()) << made;
    OdGePoint3d first, second;
    owner->getLinePoints(first, second);
    OdGePoint3dArray grips;
    ASSERT_EQ(owner->getGripPoints(grips), eOk);
    for (unsigned i = 0; i < grips.size(); ++i)
      if (grips[i].isEqualTo(first + (second - first) / 2.0)) middleGrip = std::to_string(i);
    depthGrip = std::to_string(grips.size() - 1);
    // The depth grip dragged back onto the cut line, exactly and to a hair short of it.
    const OdGeVector3d depth = grips.last() - (first + (second - first) / 2.0);
    ontoLine = offsetText(-depth);
    nearLine = offsetText(-depth * (1.0 - 1e-9));
  }
  ASSERT_FALSE(middleGrip.empty()) << made;
  ASSERT_FALSE(mark.empty()) << made;
  ASSERT_FALSE(source.empty()) << made;
  struct Case {
    const char* name;
    std::string commands;
    bool moves, deepens;
  } cases[] = {
      {"mark moved", "MOVE\n" + mark + "\n\n0,0\n30,0\n", true, false},
      {"mark moved, undone", "MOVE\n" + mark + "\n\n0,0\n30,0\nU\n", false, false},
      {"moved with its view", "MOVE\n" + mark + "\n" + source + "\n\n0,0\n30,0\n", false, false},
      {"middle grip dragged", "GRIP\n" + mark + "\n" + middleGrip + "\n30,0\n", true, false},
      {"middle grip dragged, undone", "GRIP\n" + mark + "\n" + middleGrip + "\n30,0\nU\n", false, false},
      {"depth grip dragged", "GRIP\n" + mark + "\n" + depthGrip + "\n40,0\n", false, true},
      {"depth grip onto the cut line", "GRIP\n" + mark + "\n" + depthGrip + "\n" + ontoLine + "\n", false, false},
      {"depth grip a hair short of the cut line", "GRIP\n" + mark + "\n" + depthGrip + "\n" + nearLine + "\n", false,
       false},
      {"depth grip onto the cut line, undone", "GRIP\n" + mark + "\n" + depthGrip + "\n" + ontoLine + "\nU\n", false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / (std::string(c.name) + ".dwg");
    const std::string edited = editedAs(dir, saved, c.commands, after);
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << edited;
    YlRcCutViewPtr view = YlRcCutView::cast(
        db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(viewHandle.substr(1)).c_str())).openObject());
    ASSERT_FALSE(view.isNull()) << edited;
    const OdGePlane plane = view->getCutPlane();
    const double moved = plane.distanceTo(before.pointOnPlane());
    EXPECT_EQ(moved > 1.0, c.moves) << moved << "\n" << edited;
    EXPECT_TRUE(plane.normal().isParallelTo(before.normal())) << edited;
    EXPECT_EQ(!view->getCutDepthView().isEqualTo(depthBefore), c.deepens) << edited;
    EXPECT_FALSE(view->getCutDepthView().isZeroLength(OdGeTol(1e-5, 1e-5))) << edited;
  }
  fs::remove_all(dir);
}

// The depth grip of a cut line mark drawn in a source view at 1:1 or 1:2, turned or not: the mark's
// depth in the drawing grows by half, and so does the depth of the view made from it, in the model, along
// its own normal; U gives the depth back. Each drawing reads strictly.
TEST(CutViewCommand, ADepthGripDraggedOnAScaledOrTurnedSourceDeepensTheViewInTheModel) {
  const fs::path dir = scratchFor("orva-cut-mark-depth", kCommandModules);
  const struct {
    const char* name;
    std::string options, turn;
    double scale, turned;  // the source's, its turn in degrees
  } sources[] = {{"1:1", "", "", 1.0, 0.0},
                 {"1:2", " double", "", 2.0, 0.0},
                 {"1:1 turned", "", "ROTATE\nSOURCE\n\n0,0\n30\n", 1.0, 30.0},
                 {"1:2 turned", " double", "ROTATE\nSOURCE\n\n0,0\n-60\n", 2.0, -60.0}};
  for (const auto& s : sources) {
    SCOPED_TRACE(s.name);
    const fs::path made = dir / (std::string(s.name) + ".dwg");
    const std::string line = "CUTVIEWCMD\n50,-1100\n50,-500\n150,-800\n5000,-1000\n0\n5000,-1300\n0\n";
    std::string output =
        runWithSheet(dir, "CUTVIEWMAKE\nat" + s.options + "\n" + line + "SAVEAS\n" + made.string() + "\nQUIT\n");
    MarkedView marked;
    {
      OdDbDatabasePtr db = readStrict(made);
      ASSERT_FALSE(db.isNull()) << output;
      marked = markedViewOf(db.get());
    }
    const std::string &mark = marked.mark, &source = marked.source, &view = marked.view;
    ASSERT_FALSE(mark.empty()) << output;
    fs::path placed = made;
    if (!s.turn.empty()) {
      placed = dir / (std::string(s.name) + ", turned.dwg");
      std::string turn = s.turn;
      turn.replace(turn.find("SOURCE"), 6, source);
      output = editedAs(dir, made, turn, placed);
    }
    // The mark's depth in the drawing and the view's in the model, as placed.
    struct Depths {
      OdGeVector3d drawn, model, normal;
      std::string grip;
    };
    auto depthsOf = [&](const fs::path& file, Depths& d) {
      OdDbDatabasePtr db = readStrict(file);
      ASSERT_FALSE(db.isNull());
      YlRcCutViewPtr v = YlRcCutView::cast(idOf(db.get(), view).openObject());
      YlRcCutViewMarkPtr m = YlRcCutViewMark::cast(idOf(db.get(), mark).openObject());
      ASSERT_FALSE(v.isNull() || m.isNull());
      OdGePoint3d first, second;
      m->getLinePoints(first, second);
      OdGePoint3dArray grips;
      ASSERT_EQ(m->getGripPoints(grips), eOk);
      d.drawn = grips.last() - (first + (second - first) / 2.0);
      d.grip = std::to_string(grips.size() - 1);
      d.model = v->getCutDepthView();
      d.normal = v->getCutPlane().normal();
    };
    Depths before;
    depthsOf(placed, before);
    ASSERT_FALSE(before.drawn.isZeroLength()) << output;
    Depths unturned;
    depthsOf(made, unturned);
    EXPECT_NEAR(before.drawn.length() / before.model.length(), s.scale, 1e-9) << output;
    EXPECT_NEAR(unturned.drawn.angleTo(before.drawn, OdGeVector3d::kZAxis) * 180.0 / 3.14159265358979323846,
                s.turned < 0 ? 360.0 + s.turned : s.turned, 1e-6)
        << output;
    const std::string grip = "GRIP\n" + mark + "\n" + before.grip + "\n" + offsetText(before.drawn / 2.0) + "\n";
    for (const bool undone : {false, true}) {
      SCOPED_TRACE(undone ? "undone" : "dragged");
      const fs::path after = dir / (std::string(s.name) + (undone ? ", undone.dwg" : ", dragged.dwg"));
      const std::string edited = editedAs(dir, placed, grip + (undone ? "U\n" : ""), after);
      Depths d;
      depthsOf(after, d);
      const double grows = undone ? 1.0 : 1.5;
      EXPECT_TRUE(d.drawn.isEqualTo(before.drawn * grows, OdGeTol(1e-6))) << edited;
      EXPECT_TRUE(d.model.isEqualTo(before.model * grows, OdGeTol(1e-6)))
          << d.model.x << "," << d.model.y << "," << d.model.z << " against " << before.model.x << ","
          << before.model.y << "," << before.model.z << "\n"
          << edited;
      EXPECT_TRUE(d.normal.isParallelTo(before.normal)) << edited;
    }
  }
  fs::remove_all(dir);
}

// The drawing dialog's pick of formwork cuts: one cut twice is listed once, a square one refused, the
// remove keyword takes a chosen one out; Enter hands the names to the dialog, which gives them back twice
// (as at OK after a pick) and the view is made of the two parallel cuts. Escape at the pick empties the
// list and still answers 1.
TEST(CutViewCommand, FormworkCutsPickedInTheDrawingDialogMakeAView) {
  const fs::path dir = scratchFor("orva-cut-picks", kCommandModules);
  const fs::path saved = dir / "picks.dwg";
  const std::string output = runWithSheet(
      dir, "CUTVIEWELEMENT\n!dialog\nclick 1040\n!end\nCUTVIEWCMD\n#1F\n#1F\n#26\nRemove\n#1F\nAdd\n#1F\n#25\n"
           "!dialog\nok\n!end\n\n0,-2000\n0\n"
           "!dialog\nclick 1040\n!end\nCUTVIEWCMD\n\n!dialog\ncancel\n!end\n^C\nSAVEAS\n" +
               saved.string() + "\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  const std::vector<std::string> lines =
      LinesStarting(output, {"Formwork cut ", "MessageBox ", "ui: dialog PvReoCutView.tzr 140 ended", "CUTVIEWCMD "});
  const std::vector<std::string> expected = {
      "ui: dialog PvReoCutView.tzr 140 ended: 131",
      "Formwork cut P1 added.",
      "Formwork cut P1 is chosen already.",
      "MessageBox type=0x00000040 answer=1 caption=\"MOBREL RC\" text=\"The formwork cut is not parallel to the "
      "first chosen one.\"",
      "Formwork cut P1 removed.",
      "Formwork cut P1 added.",
      "Formwork cut P2 added.",
      // The probe's element has no plan view to go back to.
      "MessageBox type=0x00000030 answer=1 caption=\"MOBREL RC\" text=\"The plan view of the element cannot be made "
      "current.\"",
      "ui: dialog PvReoCutView.tzr 140 ended: IDOK",
      "CUTVIEWCMD views=1 barcuts=1 images=2",
      "ui: dialog PvReoCutView.tzr 140 ended: 131",
      "ui: dialog PvReoCutView.tzr 140 ended: IDCANCEL",
      "CUTVIEWCMD views=1 barcuts=1 images=2",
  };
  EXPECT_EQ(lines, expected) << output;
  EXPECT_NE(output.find("Select a formwork cut to remove"), std::string::npos) << output;
  {
    OdDbDatabasePtr back = readStrict(saved);
    ASSERT_FALSE(back.isNull()) << output;
    EXPECT_EQ(liveClasses(back.get())["YlRcCutView"], 1) << output;
  }
  fs::remove_all(dir);
}

// The formwork generator's call by name: without a record, without ids or of a cut without a depth nothing
// is made (and nothing thrown); with its record
// and one formwork cut the view lies at the point without a prompt, listed by the element, its bars drawn
// as the record tells, and no current record is left behind.
TEST(CutViewCommand, GeneratedViewAtThePointListedByTheElement) {
  const fs::path dir = scratchFor("orva-cut-gen", kViewModules);
  const fs::path saved = dir / "gen.dwg";
  const std::string output = runCommand(
      dir, "CUTVIEWELEMENT\nCUTVIEWGEN\nnorecord\nCUTVIEWGEN\nnoids\nCUTVIEWGEN\nnodepth\nCUTVIEWGEN\n\nSAVEAS\n" +
               saved.string() + "\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  const std::vector<std::string> lines = LinesStarting(output, {"CUTVIEWGEN "});
  const std::vector<std::string> expected = {
      "CUTVIEWGEN views=0 barcuts=0 images=0 listed=0 at=none current=none",
      "CUTVIEWGEN views=0 barcuts=0 images=0 listed=0 at=none current=none",
      "CUTVIEWGEN views=0 barcuts=0 images=0 listed=0 at=none current=none",
      "CUTVIEWGEN views=1 barcuts=1 images=1 listed=1 at=1000,-2000 current=none",
  };
  EXPECT_EQ(lines, expected) << output;
  OdDbDatabasePtr back = readStrict(saved);
  ASSERT_FALSE(back.isNull()) << output;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  int views = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
    if (view.isNull()) continue;
    ++views;
    CCutViewData data;
    view->getCutViewEditData(&data);
    EXPECT_EQ(data.barDrawType, 1);
    EXPECT_EQ(data.barDrawDiameter, 1);
    EXPECT_EQ(data.barDrawChoice1, 0);
    EXPECT_EQ(data.barDrawChoice2, 0);
  }
  EXPECT_EQ(views, 1);
  fs::remove_all(dir);
}

// The common edit of two views of different scales through the real sheet: the texts command with both
// pre-selected asks for nothing and its sheet's new description goes to both, each keeping its scale (the
// sheet leaves the undecided scale as it is). The edit plug-in's call by name (the element in its list left
// out) gives both the measure the sheet sets. A view on a locked layer is left out of the texts command.
TEST(CutViewCommand, TwoViewsEditedTogetherKeepWhatTheSheetLeavesUndecided) {
  const fs::path dir = scratchFor("orva-cut-edit", kCommandModules);
  const fs::path saved = dir / "edit.dwg";
  const std::string output = runWithSheet(dir,
                                          "CUTVIEWMAKE\nat\nCUTVIEWMAKE\nat double\nCUTVIEWPICKFIRST\n"
                                          "!dialog\ntype 1012 \"Cut\"\nok\n!end\nCUTVIEWDESC\n"
                                          "!dialog\ntype 1051 \"3\"\nok\n!end\nCUTVIEWEDIT\n"
                                          "CUTVIEWLOCK\nCUTVIEWPICKFIRST\n"
                                          "!dialog\ntype 1012 \"Locked\"\nok\n!end\nCUTVIEWDESC\nSAVEAS\n" +
                                              saved.string() + "\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_EQ(output.find("Select objects"), std::string::npos) << "the pre-selection is taken\n" << output;
  EXPECT_EQ(countOf(output, "ui: dialog PvReoCutView.tzr 133 ended: IDOK"), 3u) << output;
  std::vector<std::string> views;
  for (const std::string& line : LinesStarting(output, {"CUTVIEWDESC ", "CUTVIEWEDIT "}))
    views.push_back(line.substr(0, line.find(' ')) + line.substr(line.find(" scale"), line.find(" format=") - line.find(" scale")));
  const std::vector<std::string> expectedViews = {
      "CUTVIEWDESC scale=1.00 description=Cut name=A-A", "CUTVIEWDESC scale=2.00 description=Cut name=A-A",
      "CUTVIEWEDIT scale=3.00 description=Cut name=A-A", "CUTVIEWEDIT scale=3.00 description=Cut name=A-A",
      "CUTVIEWDESC scale=3.00 description=Cut name=A-A", "CUTVIEWDESC scale=3.00 description=Locked name=A-A"};
  EXPECT_EQ(views, expectedViews) << output;
  OdDbDatabasePtr back = readStrict(saved);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_EQ(liveClasses(back.get())["YlRcCutView"], 2) << output;
  fs::remove_all(dir);
}

// The bar cut visibility command: the pre-selected bar cut is taken without a prompt, a pre-selection of
// two objects is cleared; in the dialog hide,
// show, undo twice (a third does nothing) and the drawing type set; a second pick pass in the other view
// bounds the undo, and its bar cut stays hidden; OK ends the command (the stand-in host queues the escape
// it sends behind the script, so the script gives it at the pending prompt). The drawing reads strictly.
TEST(CutViewCommand, BarCutsHiddenShownAndUndoneDownToTheNewestSelection) {
  const fs::path dir = scratchFor("orva-cut-visibility", kCommandModules);
  const fs::path saved = dir / "visibility.dwg";
  // Two views, each with its bar cut of mark 4 (26 and 33).
  const std::string output = runWithSheet(
      dir, "CUTVIEWMAKE\nat\nCUTVIEWMAKE\nat\nCUTVIEWPICKBAR\nCUTVIEWMODIF\n\n"
           "!window 143\nclick 1060\nclick 1061\nclick 2\nclick 2\nclick 2\nclick 1070\nclick 1072\n!end\n"
           "#33\n\n"
           "!window 143\nclick 1060\nclick 2\nclick 2\nclick 1060\nok\n!end\n^C\n"
           "CUTVIEWBARS\nSAVEAS\n" + saved.string() + "\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_EQ(countOf(output, "Select the bar cuts of one mark in one cut view:"), 2u) << "the first pick pre-selected\n"
                                                                                  << output;
  EXPECT_NE(output.find("ui: dialog PvReoCutView.tzr 143 closed"), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"CUTVIEWBAR "}),
            (std::vector<std::string>{"CUTVIEWBAR 26 mark=4 visible=1 type=1", "CUTVIEWBAR 33 mark=4 visible=0 type=0"}))
      << output;
  EXPECT_NE(output.find("Bars of the mark 4"), std::string::npos) << output;
  OdDbDatabasePtr back = readStrict(saved);
  ASSERT_FALSE(back.isNull()) << output;
  int hidden = 0;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcBarCutPtr cut = YlRcBarCut::cast(it->objectId().openObject()); !cut.isNull())
      hidden += !cut->getDrawingVisibility();
  EXPECT_EQ(hidden, 1) << "the hidden bar cut is saved hidden";
  // A pre-selection of two objects is cleared: the pick is asked for.
  const std::string two = runWithSheet(
      dir, "CUTVIEWMAKE\nat\nCUTVIEWMAKE\nat\nCUTVIEWPICKFIRST\nCUTVIEWMODIF\n#26\n\n!window 143\nok\n!end\n^C\nQUIT\n");
  EXPECT_EQ(countOf(two, "Select the bar cuts of one mark in one cut view:"), 2u) << two;
  EXPECT_NE(two.find("ui: dialog PvReoCutView.tzr 143 closed"), std::string::npos) << two;
  fs::remove_all(dir);
}

// An element with a view laid along a cut line across it, the formwork laying the view's section, saved as
// `saved`; what the host printed.
std::string makeLineView(const fs::path& dir, const fs::path& saved) {
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  return runHost(dir,
                 "!msgbox YES\nCUTVIEWMAKE\nline\n500,-1000\n0\n500,-2000\n0\nSAVEAS\n" + saved.string() + "\nQUIT\n",
                 "/ld '" + probe.string() + "' " + kModules);
}

// The section the formwork lays along a view's cut line is the view's own, not a leftover: it and its
// picture lie on a layer of the drawing, the view holds both, and they go when the view is erased, also
// in the drawing saved and opened again (where the view no longer has the section's id).
TEST(CutViewHost, TheSectionLaidForAViewIsTheViewsOwn) {
  const fs::path dir = scratchFor("orva-cut-own", kViewModules);
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const fs::path made = dir / "made.dwg", erased = dir / "erased.dwg";
  const std::string first = makeLineView(dir, made);
  const std::vector<std::string> texts = LinesStarting(first, {"CUTVIEWTEXTS "});
  ASSERT_EQ(texts.size(), 1u) << first;
  const std::string prefix = "CUTVIEWTEXTS view=";
  const std::string handle = texts[0].substr(prefix.size(), texts[0].find(' ', prefix.size()) - prefix.size());
  const std::string second = runHost(dir, "OPEN\n" + made.string() + "\nERASE\n#" + handle + "\n\nSAVEAS\n" +
                                              erased.string() + "\nQUIT\n",
                                     "/ld '" + probe.string() + "' " + kModules);
  // The view's own cuts and pictures, the cuts named as the formwork's temporary one, and those without a layer.
  struct Count {
    int own = 0, named = 0, images = 0, held = 0, withoutLayer = 0;
  };
  auto count = [](OdDbDatabase* db) {
    Count c;
    std::vector<OdDbObjectId> views;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (!YlRcCutView::cast(it->objectId().openObject()).isNull()) views.push_back(it->objectId());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (e.isNull() || e->isErased()) continue;
      const bool cut = !YlRcFormworkCut::cast(e).isNull(), image = !YlRcFormworkCut2d::cast(e).isNull();
      if (!cut && !image) continue;
      const bool named = cut && YlRcFormworkCut::cast(e)->isTempCut();
      if ((named || image) && e->layerId().isNull()) ++c.withoutLayer;
      if (named) ++c.named;
      if (image) ++c.images;
      // A view's own section is the one its images picture (its id is not filed).
      for (const OdDbObjectId& v : views) {
        YlRcCutViewPtr view = YlRcCutView::cast(v.openObject());
        const OdArray<OdDbObjectId> images = view->getFormworkCuts2d();
        if (image && images.contains(it->objectId())) ++c.held;
        if (!named) continue;
        for (const OdDbObjectId& i : images) {
          YlRcFormworkCut2dPtr picture = YlRcFormworkCut2d::cast(i.openObject());
          if (!picture.isNull() && picture->get3dCut() == it->objectId()) {
            ++c.own;
            break;
          }
        }
      }
    }
    return c;
  };
  {
    OdDbDatabasePtr db = readStrict(made);
    ASSERT_FALSE(db.isNull()) << first;
    const Count c = count(db.get());
    EXPECT_EQ(c.named, 1) << first;
    EXPECT_EQ(c.own, c.named) << first;
    EXPECT_GE(c.images, 1) << first;
    EXPECT_EQ(c.held, c.images) << first;
    EXPECT_EQ(c.withoutLayer, 0) << first;
  }
  {
    OdDbDatabasePtr db = readStrict(erased);
    ASSERT_FALSE(db.isNull()) << second;
    const Count c = count(db.get());
    EXPECT_EQ(c.named, 0) << second;
    EXPECT_EQ(c.images, 0) << second;
  }
  // A copy of the view pictures the same section: the source erased, the section stays for the copy.
  const fs::path copied = dir / "copied.dwg";
  const std::string third = runHost(dir, "OPEN\n" + made.string() + "\nCOPY\n#" + handle + "\n\n0,0\n0,-3000\nERASE\n#" +
                                             handle + "\n\nSAVEAS\n" + copied.string() + "\nQUIT\n",
                                    "/ld '" + probe.string() + "' " + kModules);
  {
    OdDbDatabasePtr db = readStrict(copied);
    ASSERT_FALSE(db.isNull()) << third;
    const Count c = count(db.get());
    EXPECT_EQ(c.named, 1) << third;
    EXPECT_EQ(c.own, 1) << third;
    EXPECT_GE(c.images, 1) << third;
    EXPECT_EQ(c.held, c.images) << third;
  }
  fs::remove_all(dir);
}

// The whole of an element read from a drawing, picked by a window (its view's own section, hidden, is not
// picked), mirrored with the sources erased: nothing of the source stays, every cut names a live element and
// the copy's view has its own section; U brings the source back whole. Once the view's own section stayed,
// naming the erased element: the section's image, erased before the view, had left the view's list. For an
// element with its view at the origin and for one 3000 along X beside another element.
TEST(CutViewHost, AnElementMirroredWithItsSourceErasedLeavesNothingOfTheSource) {
  const fs::path dir = scratchFor("orva-cut-mirror-erased", kViewModules);
  const fs::path single = dir / "single.dwg", side = dir / "side.dwg";
  const std::string made = makeLineView(dir, single);
  ASSERT_FALSE(makeSideView(dir, side).view.empty());
  // The live cuts, those naming no live element, and the views' own sections.
  struct Cuts {
    int live = 0, orphans = 0, own = 0;
  };
  auto cutsOf = [](OdDbDatabase* db) {
    Cuts c;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(it->objectId().openObject());
      if (cut.isNull()) continue;
      ++c.live;
      c.own += cut->isTempCut();
      c.orphans += YlRcFormwork::cast(cut->getFormworkId().openObject()).isNull();
    }
    return c;
  };
  for (const fs::path& drawing : {single, side}) {
    SCOPED_TRACE(drawing.filename().string());
    Cuts before;
    std::map<std::string, int> whole;
    {
      OdDbDatabasePtr db = readStrict(drawing);
      ASSERT_FALSE(db.isNull()) << made;
      before = cutsOf(db.get());
      whole = liveClasses(db.get());
    }
    ASSERT_EQ(before.own, 1);
    ASSERT_EQ(before.orphans, 0);
    const fs::path mirrored = dir / "mirrored.dwg", undone = dir / "undone.dwg";
    const std::string output = editedAs(dir, drawing,
                                        "MIRROR\nC -100000,-100000 100000,100000\n\n-100000,0\n-100000,1000\nY\n"
                                        "SAVEAS\n" + mirrored.string() + "\nU\n",
                                        undone);
    {
      OdDbDatabasePtr db = readStrict(mirrored);
      ASSERT_FALSE(db.isNull()) << output;
      const Cuts after = cutsOf(db.get());
      EXPECT_EQ(after.live, before.live) << output;
      EXPECT_EQ(after.orphans, 0) << output;
      EXPECT_EQ(after.own, 1) << output;
      EXPECT_EQ(liveClasses(db.get()), whole) << output;
    }
    OdDbDatabasePtr db = readStrict(undone);
    ASSERT_FALSE(db.isNull()) << output;
    const Cuts back = cutsOf(db.get());
    EXPECT_EQ(back.live, before.live);
    EXPECT_EQ(back.own, 1);
    EXPECT_EQ(back.orphans, 0);
    EXPECT_EQ(liveClasses(db.get()), whole);
  }
  fs::remove_all(dir);
}

// A title put down on the section it names goes under it, its scale label and element text below it; a
// title put down clear of the section stays where it was put.
TEST(CutViewCommand, TheTitleStandsClearOfTheSection) {
  const fs::path dir = scratchFor("orva-cut-title");
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "CutViewProbe.orx";
  const std::string output = runHost(
      dir, "CUTVIEWMAKE\nsingle\n500,-1000\n0\n700,-800\n0\nCUTVIEWMAKE\nsingle\n3500,-1000\n0\n3500,-2000\n0\nQUIT\n",
      "/ld '" + probe.string() + "' " + kModules);
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  const std::vector<std::string> texts = LinesStarting(output, {"CUTVIEWTEXTS "});
  ASSERT_EQ(texts.size(), 2u) << output;
  struct Box {
    double x0, y0, x1, y1;
  };
  auto box = [](const std::string& line, const char* name) {
    Box b{};
    const size_t at = line.find(name);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos)
      std::sscanf(line.c_str() + at + std::strlen(name), "%lf,%lf-%lf,%lf", &b.x0, &b.y0, &b.x1, &b.y1);
    return b;
  };
  for (const std::string& line : texts) {
    const Box content = box(line, " content="), title = box(line, " titlebox=");
    EXPECT_LT(content.x0, content.x1) << line;
    const bool clear = title.x1 <= content.x0 || title.x0 >= content.x1 || title.y1 <= content.y0 || title.y0 >= content.y1;
    EXPECT_TRUE(clear) << line;
  }
  // The first was put down on its section and went under it; the second stays at its point.
  const Box first = box(texts[0], " content="), moved = box(texts[0], " titlebox=");
  EXPECT_LE(moved.y1, first.y0) << texts[0];
  EXPECT_NE(texts[0].find("title=700.00,"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("title=3500.00,-2000.00@0.0 label=3500.00,-2030.00@0.0 element=3500.00,-2060.00@0.0"),
            std::string::npos)
      << texts[1];
  fs::remove_all(dir);
}

// The description page stays up while a new view is dragged: the format chosen on it goes into the view
// with the label it built, each of the three (a view is first made with the remembered format, 2).
TEST(CutViewCommand, TheLabelFollowsTheChosenFormat) {
  const fs::path dir = scratchFor("orva-cut-format", kCommandModules);
  std::string script = "CUTVIEWMAKE\nat\n";
  for (const char* format : {"1", "3", "2"})
    script += std::string("CUTVIEWCMD\n500,-1100\n500,-500\n600,-800\n!window 133\ntab 1 1043\nselect 1057 ") + format +
              "\n!end\n5000,-1000\n0\n5000,-1500\n0\n";
  const std::string output = runWithSheet(dir, script + "CUTVIEWPICKFIRST\n!dialog\ncancel\n!end\nCUTVIEWDESC\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  std::vector<std::string> views;
  for (const std::string& line : LinesStarting(output, {"CUTVIEWDESC "})) views.push_back(line.substr(line.find(" name=")));
  const std::vector<std::string> expected = {" name=A-A format=0", " name=B - B format=1", " name=C format=3",
                                             " name=D-D format=2"};
  EXPECT_EQ(views, expected) << output;
  fs::remove_all(dir);
}

}  // namespace


// The view made from a cut line mark put into a block by BLOCK takes the mark's copy along, which the view
// the mark is drawn in, left in model space, does not list: its ERASE leaves the block its mark, and U
// gives the drawing back as BLOCK left it.
TEST(CutViewCommand, AMarkPutIntoABlockIsNoLineOfTheViewLeftInTheModel) {
  const fs::path dir = scratchFor("orva-cut-mark-blocked", kCommandModules);
  const fs::path saved = dir / "line.dwg";
  const std::string made = makeMarkedView(dir, saved);
  MarkedView marked;
  {
    OdDbDatabasePtr db = readStrict(saved);
    ASSERT_FALSE(db.isNull()) << made;
    marked = markedViewOf(db.get());
  }
  ASSERT_FALSE(marked.view.empty()) << made;
  // The block's marks, the source view's lines outside model space (-1: the view is gone), every record.
  struct Read {
    int blockMarks = 0, linesOutside = -1;
    Records records;
  };
  auto readBack = [&](OdDbDatabase* db) {
    Read r;
    r.records = RecordsOf(db);
    if (YlRcCutViewPtr source = YlRcCutView::cast(idOf(db, marked.source).openObject()); !source.isNull()) {
      OdArray<OdDbObjectId> lines;
      source->getCutLineIds(lines);
      r.linesOutside = 0;
      for (const OdDbObjectId& id : lines) {
        OdDbObjectPtr line = id.openObject(OdDb::kForRead, true);
        r.linesOutside += !line.isNull() && line->ownerId() != db->getModelSpaceId();
      }
    }
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blocks->getAt(OdString(u"HELD")).openObject());
    if (!block.isNull())
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        r.blockMarks += !YlRcCutViewMark::cast(it->objectId().openObject()).isNull();
    return r;
  };
  const std::string block = "BLOCK\nHELD\n3000,0\n" + marked.view + "\n\n";
  const std::string erase = block + "ERASE\n" + marked.source + "\n\n";
  const struct {
    const char* name;
    std::string commands;
    int linesOutside;
  } cases[] = {{"blocked", block, 0}, {"source erased", erase, -1}, {"source erased, undone", erase + "U\n", 0}};
  Records blocked;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path after = dir / (std::string(c.name) + ".dwg");
    const std::string edited = runWithSheet(dir, "OPEN\n" + saved.string() + "\n" + c.commands + "SAVEAS\n" + after.string() + "\nQUIT\n");
    OdDbDatabasePtr db = readStrict(after);
    ASSERT_FALSE(db.isNull()) << edited;
    const Read r = readBack(db.get());
    EXPECT_EQ(r.blockMarks, 1) << edited;
    EXPECT_EQ(r.linesOutside, c.linesOutside) << edited;
    if (blocked.empty()) {
      blocked = r.records;
    } else if (c.linesOutside == 0) {
      EXPECT_TRUE(r.records == blocked) << edited;
    }
  }
  fs::remove_all(dir);
}

// The drawing dialog, cancelled, gives back the UCS the command found whole: its name, its orthographic
// kind and the UCS before it, where UCS P goes.
TEST(CutViewCommand, TheDrawingDialogGivesBackTheWholeUcs) {
  const fs::path dir = scratchFor("orva-cut-command-ucs", kCommandModules);
  std::string script = "CUTVIEWELEMENT\n";
  for (const char* kind : {"plain", "named", "front"})
    script += std::string("CUTVIEWUCS\n") + kind + "\nCUTVIEWCMD\n!dialog\ncancel\n!end\nCUTVIEWUCSSHOW\n";
  const std::string output = runWithSheet(dir, script + "QUIT\n");
  EXPECT_EQ(countOf(output, "ui: dialog PvReoCutView.tzr 140 ended"), 3u) << output;
  const std::vector<std::string> expected = {
      "CUTVIEWUCS at=2000000,2000000 name=- kind=0 previous=7,8",
      "CUTVIEWUCS at=2000000,2000000 name=Given back kind=0 previous=7,8",
      "CUTVIEWUCS at=0,0 name=- kind=3 previous=7,8"};
  EXPECT_EQ(LinesStarting(output, {"CUTVIEWUCS "}), expected) << output;
  fs::remove_all(dir);
}
