// Lavrent.orx in Orva.exe: LAYERSTATE's dialogs driven by the scripted user (with snapshots) and LAYFRZ,
// each step saved and read back strictly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLayerState.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "LayerStateMngSettings.h"
#include "LayerStateStore.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"
#include "layer_test_drawing.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, because the iterators reach their end at
// once; no error is raised.
std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Handles are kept as text, so they outlive the database they came from and can be typed into the
// script after a "#".
struct Drawing {
  std::string walls, bars, formwork;  // handles of a line on each layer
  std::string sheetLine;              // a line on Walls in the layout
};


// Draws a horizontal line from (0, y) to (40, y) in the owner block. The handle is read from the
// id that the append returns, since the line gets one only when it joins the database.
std::string addLine(OdDbDatabase* db, const OdDbObjectId& owner, const OdDbObjectId& layer, double y) {
  OdDbBlockTableRecordPtr block = owner.safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, y, 0));
  line->setEndPoint(OdGePoint3d(40, y, 0));
  line->setLayer(layer);
  return std::string(win::utf16ToUtf8(block->appendOdDbEntity(line).getHandle().ascii().c_str()));
}

// Three layers with a line each in model space, and a sheet with a viewport on them.
Drawing makeDrawing(const fs::path& file) {
  ovhost::Options options;
  options.nologo = true;
  // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(ovhost::start(options));
  OdDbDatabase* db = curDoc()->database();
  Drawing d;
  // The lines lie at y 0, 10 and 20, each on its own layer, so picking a line by its handle names
  // exactly one layer.
  d.walls = addLine(db, db->getModelSpaceId(), addTestLayer(db, u"Walls", 1), 0);
  d.bars = addLine(db, db->getModelSpaceId(), addTestLayer(db, u"Bars", 3), 10);
  d.formwork = addLine(db, db->getModelSpaceId(), addTestLayer(db, u"Formwork", 5), 20);
  oddbHostAppServices()->layoutManager()->ensureLayouts(db);
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    // By the drawing format's convention the first viewport of a paper space stands for the sheet
    // itself, so this one comes first and the viewport that shows the model follows it.
    paper->appendOdDbEntity(OdDbViewport::createObject());
    OdDbViewportPtr port = OdDbViewport::createObject();
    port->setCenterPoint(OdGePoint3d(150, 100, 0));
    port->setWidth(200);
    port->setHeight(150);
    port->setViewCenter(OdGePoint2d(20, 10));
    // The scale is 150 / 40 = 3.75, so the 200 wide viewport shows about 53.3 drawing units.
    // Centred on (20, 10) it covers x from about -6.7 to 46.7 and y from -10 to 30, which takes in
    // all three lines.
    port->setViewHeight(40);
    const OdDbObjectId viewport = paper->appendOdDbEntity(port);
    port.release();
    OdDbBlockTableRecordPtr paperBlock = db->getPaperSpaceId().safeOpenObject();
    // Makes the second viewport the active one; the checks on the layout find it again through
    // activeViewportId().
    OdDbLayoutPtr(paperBlock->getLayoutId().safeOpenObject(OdDb::kForWrite))->setActiveViewportId(viewport);
  }
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  // This line lies on the sheet itself and not in the model, so the script can pick Walls in the
  // layout without entering the viewport.
  d.sheetLine = addLine(db, db->getPaperSpaceId(), layers->getAt(u"Walls"), 5);
  layers.release();
  // The drawing is written while the host still runs, since the database belongs to its current
  // document.
  odDbWriteFile(db, OdString(win::utf8ToUtf16(file.string())));
  ovhost::stop();
  return d;
}

// The result can be null, so the test asserts on isNull() before it looks into a drawing.
OdDbDatabasePtr readStrict(const fs::path& file) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  return odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
}

// The name must be that of an existing layer, as callers use the record without a check. They pass
// only Walls, Bars and Formwork, which makeDrawing() adds.
OdDbLayerTableRecordPtr layerOf(OdDbDatabase* db, const char16_t* name) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  return OdDbLayerTableRecord::cast(layers->getAt(name).openObject());
}

// Gives each test its own temporary folder with a fresh start.dwg. Two registry files keep the
// sides apart: in-process.db serves the host started inside the test process, registry.db the
// Orva.exe that run() launches.
class LayerStatesInTheHost : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp() writes the folder's real name over the X characters, so this must be a writable
    // array.
    char pattern[] = "/tmp/orva-layer-states-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // Set before makeDrawing() starts the host, so that the host already finds the registry file
    // in the temporary folder.
    win::registrySetPath((dir / "in-process.db").string());
    drawing = makeDrawing(dir / "start.dwg");
  }
  void TearDown() override {
    std::error_code ec;
    // After a failure the folder stays, with the script, the log and every saved drawing to look
    // at. The error code overload keeps a failed removal from throwing.
    if (!HasFailure()) fs::remove_all(dir, ec);
  }

  // The Windows form of a path, for commands typed into Orva.exe; the checks open the same file
  // through dir.
  std::string path(const char* name) const { return win::utf16ToUtf8(win::windowsPath((dir / name).string())); }

  // Orva.exe with Lavrent.orx over the script; what it wrote.
  std::string run(const std::string& script) {
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before Orva.exe reads it.
    std::ofstream(dir / "run.scr") << script;
    const std::string log = (dir / "orva.txt").string();
    // The single quotes keep the shell from splitting paths. A dialog left waiting is ended after
    // 120 seconds; timeout then exits with 124, which makes the result of system() nonzero and
    // fails the check below.
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_UI_SNAPSHOTS='" +
                                std::string(LAYER_TOOLS_SNAPSHOTS) + "' timeout 120 '" ORVA_BIN_DIR
                                "/Orva.exe' /nologo /ld '" ORVA_BIN_DIR "/Lavrent.orx' /b '" + (dir / "run.scr").string() +
                                "' > '" + log + "' 2>&1";
    fs::create_directories(LAYER_TOOLS_SNAPSHOTS);
    const int rc = std::system(command.c_str());
    const std::string out = readText(log);
    EXPECT_EQ(rc, 0) << out;
    return out;
  }

  fs::path dir;
  // The handles are stored in start.dwg, so they still name the same lines when Orva.exe opens it
  // in another process.
  Drawing drawing;
};

// One script run makes all the drawings, each SAVEAS keeping the state after a step. The steps
// build on each other, so a change to an early one can alter what every later file holds.
TEST_F(LayerStatesInTheHost, StatesAreMadeEditedRestoredRenamedAndDeleted) {
  // Each !dialog block stands before the LAYERSTATE whose dialog it drives, so its steps are ready
  // when the dialog opens.
  const std::string script =
      "OPEN\n" + path("start.dwg") + "\n"
      // New "Plan" (blanks round the name go) and "Bars".
      "!dialog\n"
      "expect 6001 { type 6026 \"  Plan  \"; type 6027 \"ground floor\"; snapshot layer_states_new; click 6029 }\n"
      "click 6002\n"
      "expect 6001 { type 6026 \"Bars\"; click 6029 }\n"
      "click 6002\n"
      "select 6001 \"Plan\"\n"
      "snapshot layer_states_manager\n"
      "click 6023\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("made.dwg") + "\n"
      // LAYFRZ in model space: Walls and Bars frozen, Bars undone.
      "LAYFRZ\n#" + drawing.walls + "\n#" + drawing.bars + "\nUndo\nExit\n"
      "SAVEAS\n" + path("frozen.dwg") + "\n"
      "PNGOUT\n" + path("before.png") + "\n400\n300\n"
      // Edit "Bars": Walls's colour 2, Formwork frozen, the Bars row removed and added again.
      "!dialog\n"
      "select 6001 \"Bars\"\n"
      "expect 6002 {\n"
      "  expect 0 { type 10261 \"2\"; ok }\n"
      "  cell 6034 1 4\n"
      "  cell 6034 3 2\n"
      "  cell 6034 2 1\n"
      "  click 6033\n"
      "  expect 6003 { select 6035 \"Bars\"; snapshot layer_states_add; click 6029 }\n"
      "  click 6032\n"
      "  snapshot layer_states_edit\n"
      "  click 6029\n"
      "}\n"
      "click 6004\n"
      // Restore "Bars" with Color only.
      "select 6001 \"Bars\"\n"
      "click 6021\n"
      "check 6015 1\n"
      "click 6024\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("color.dwg") + "\n"
      // Restore "Bars" with everything (a double click).
      "!dialog\n"
      "select 6001 \"Bars\"\n"
      "dblclick 6001 30 25\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("all.dwg") + "\n"
      "PNGOUT\n" + path("after.png") + "\n400\n300\n"
      // "Plan" without Formwork, restored turning off the layers it does not hold.
      "!dialog\n"
      "select 6001 \"Plan\"\n"
      "expect 6002 { cell 6034 3 1; click 6033; click 6029 }\n"
      "click 6004\n"
      "select 6001 \"Plan\"\n"
      "check 6008 1\n"
      "click 6024\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("off.dwg") + "\n"
      // In the layout: "Bars" as overrides of the viewport.
      "SETVAR\nTILEMODE\n0\n"
      "!dialog\n"
      "check 6008 0\n"
      "select 6001 \"Bars\"\n"
      "click 6020\n"
      "check 6009 1\n"
      "snapshot layer_states_layout\n"
      "click 6024\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("viewport.dwg") + "\n"
      // LAYFRZ in the layout's viewport, a pick on the sheet.
      "LAYFRZ\nSettings\nViewports\nVpfreeze\n#" + drawing.sheetLine + "\nExit\n"
      "SAVEAS\n" + path("vpfrozen.dwg") + "\n"
      // Rename "Plan" to "Site"; "Bars" to the taken "Site" is refused.
      "!dialog\n"
      "select 6001 \"Plan\"\n"
      "click 6005\n"
      "type focus \"Site\"\n"
      "key focus enter\n"
      "select 6001 \"Bars\"\n"
      "click 6005\n"
      "type focus \"Site\"\n"
      "key focus enter\n"
      "click 6023\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("renamed.dwg") + "\n"
      // Delete "Bars".
      "!dialog\n"
      "select 6001 \"Bars\"\n"
      "click 6006\n"
      "click 6023\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("deleted.dwg") + "\n";
  const std::string out = run(script);

  OdDbDatabasePtr made = readStrict(dir / "made.dwg");
  ASSERT_FALSE(made.isNull()) << out;
  // Filled again for renamed.dwg and deleted.dwg; the comparisons there hold only if each listing
  // replaces the earlier names.
  OdStringArray names;
  ASSERT_EQ(ListLayerStateNames(made, names), 0) << out;
  // Plan was made first, so the expected list is not in order of creation.
  EXPECT_EQ(names, (OdStringArray{OdString(u"Bars"), OdString(u"Plan")}));
  EXPECT_EQ(OdDbLayerState::description(made, u"Plan"), OdString(u"ground floor"));

  OdDbDatabasePtr frozen = readStrict(dir / "frozen.dwg");
  ASSERT_FALSE(frozen.isNull()) << out;
  EXPECT_TRUE(layerOf(frozen, u"Walls")->isFrozen());
  EXPECT_FALSE(layerOf(frozen, u"Bars")->isFrozen());
  // The message proves that Bars was frozen first, so its thawed state above comes from Undo and
  // not from a missed pick.
  EXPECT_NE(out.find("Frozen layer Bars"), std::string::npos) << out;

  OdDbDatabasePtr color = readStrict(dir / "color.dwg");
  ASSERT_FALSE(color.isNull()) << out;
  EXPECT_EQ(layerOf(color, u"Walls")->colorIndex(), 2) << out;
  EXPECT_TRUE(layerOf(color, u"Walls")->isFrozen());  // only the colour came back
  // The state holds Formwork as frozen, so a thawed layer shows that the Color restore left
  // freezing alone.
  EXPECT_FALSE(layerOf(color, u"Formwork")->isFrozen());
  LayerStateEntryArray bars;
  ASSERT_EQ(ReadLayerStateEntries(color, u"Bars", bars), 0);
  // Layer 0 and the three test layers: removing the Bars row and adding it again neither loses nor
  // doubles it.
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[3].layerName, OdString());  // rows in the state's order, Bars added last
  OdString last;
  GetLastRestoredLayerState(color, last);
  EXPECT_EQ(last, OdString(u"Bars"));

  OdDbDatabasePtr all = readStrict(dir / "all.dwg");
  ASSERT_FALSE(all.isNull()) << out;
  // The reverse of color.dwg: the full restore thaws Walls, which LAYFRZ had frozen, and freezes
  // Formwork as edited in the state.
  EXPECT_FALSE(layerOf(all, u"Walls")->isFrozen());
  EXPECT_TRUE(layerOf(all, u"Formwork")->isFrozen());

  OdDbDatabasePtr off = readStrict(dir / "off.dwg");
  ASSERT_FALSE(off.isNull()) << out;
  // Formwork's row was taken out of Plan, so the ticked box 6008 turns that layer off, while Walls
  // is still in the state and stays on.
  EXPECT_TRUE(layerOf(off, u"Formwork")->isOff());
  EXPECT_FALSE(layerOf(off, u"Walls")->isOff());

  OdDbDatabasePtr viewport = readStrict(dir / "viewport.dwg");
  ASSERT_FALSE(viewport.isNull()) << out;
  {
    OdDbBlockTableRecordPtr paper = viewport->getPaperSpaceId().safeOpenObject();
    OdDbLayoutPtr layout = paper->getLayoutId().safeOpenObject();
    OdDbViewportPtr port = layout->activeViewportId().safeOpenObject();
    EXPECT_TRUE(port->isLayerFrozenInViewport(layerOf(viewport, u"Formwork")->objectId())) << out;
    EXPECT_FALSE(port->isLayerFrozenInViewport(layerOf(viewport, u"Walls")->objectId()));
    // "Bars"'s colour of Walls shows in the viewport only; the layer keeps "Plan"'s.
    EXPECT_EQ(layerOf(viewport, u"Walls")->color(port->objectId()).colorIndex(), 2) << out;
    // off.dwg was saved just before this restore, so equal colours mean that the layer's own
    // colour was not touched.
    EXPECT_EQ(layerOf(viewport, u"Walls")->colorIndex(), layerOf(off, u"Walls")->colorIndex());
    // Without this check the comparison above would also pass if Walls already had colour 2
    // everywhere.
    EXPECT_NE(layerOf(viewport, u"Walls")->colorIndex(), 2);
  }
  OdDbDatabasePtr vpfrozen = readStrict(dir / "vpfrozen.dwg");
  ASSERT_FALSE(vpfrozen.isNull()) << out;
  {
    OdDbBlockTableRecordPtr paper = vpfrozen->getPaperSpaceId().safeOpenObject();
    OdDbLayoutPtr layout = paper->getLayoutId().safeOpenObject();
    OdDbViewportPtr port = layout->activeViewportId().safeOpenObject();
    // The picked line is on the sheet, yet the freeze lands in the active viewport and leaves the
    // layer itself thawed.
    EXPECT_TRUE(port->isLayerFrozenInViewport(layerOf(vpfrozen, u"Walls")->objectId())) << out;
    EXPECT_FALSE(layerOf(vpfrozen, u"Walls")->isFrozen());
  }
  EXPECT_NE(out.find("Frozen layer \"Walls\" for the current viewport."), std::string::npos);

  OdDbDatabasePtr renamed = readStrict(dir / "renamed.dwg");
  ASSERT_FALSE(renamed.isNull()) << out;
  ASSERT_EQ(ListLayerStateNames(renamed, names), 0);
  EXPECT_EQ(names, (OdStringArray{OdString(u"Bars"), OdString(u"Site")})) << out;
  OdDbDatabasePtr deleted = readStrict(dir / "deleted.dwg");
  ASSERT_FALSE(deleted.isNull()) << out;
  ASSERT_EQ(ListLayerStateNames(deleted, names), 0);
  EXPECT_EQ(names, OdStringArray{OdString(u"Site")}) << out;

  // The restore choices: "Bars" stored with Color only and gone with the state; "Plan"'s moved to "Site".
  win::registrySetPath((dir / "registry.db").string());
  int32_t flags[kPropCount];
  // The returned true matters: a name without a stored value also gives kLsAll, as the loop below
  // shows, so the mask alone would not prove that the choice moved to Site.
  ASSERT_TRUE(LoadRestoreMask(u"Site", flags));
  EXPECT_EQ(RestoreMaskOf(flags), kLsAll);
  for (const char16_t* gone : {u"Plan", u"Bars"}) {
    // Cleared first, so that kLsAll must come from this call and cannot be left over from Site.
    for (int32_t& flag : flags) flag = 0;
    LoadRestoreMask(gone, flags);
    EXPECT_EQ(RestoreMaskOf(flags), kLsAll);  // no value: all ticked
  }
  // Only the existence of the two pictures is checked, not what they show.
  EXPECT_TRUE(fs::exists(dir / "before.png") && fs::exists(dir / "after.png")) << out;
}

}  // namespace
