// The main road end to end in Orva.exe, as scripts/run.sh runs it: RoadElement.orx makes the element's
// drawing (examples/place-bar-element.scr); then the host with the loader plug-in, the real dialog
// libraries from bin and the stand-ins of the modules not built yet on PATH runs examples/place-bar.scr,
// which defines mark 1 in the bar sheet, places it into the element's cut and lays two copies one by one,
// then lays it once more with the cut insertion. The saved drawing is read back strictly here.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool layerLocked(OdDbDatabase* db, const OdDbObjectId& layer) {
  return OdDbLayerTableRecordPtr(layer.safeOpenObject())->isLocked();
}

// One run of the road in a fresh folder: the element's drawing (its current layer locked: both commands must
// give the lock back), then the script in Orva.exe, and the saved drawing read back strictly.
struct Road {
  fs::path dir;
  std::string output;
  OdDbDatabasePtr db;
};

// `script` empty runs examples/place-bar.scr as it stands.
void RunRoad(const std::string& tag, const std::string& script, Road& road) {
  const fs::path dir = fs::temp_directory_path() / ("orva-place-" + tag + "-" + std::to_string(::getpid()));
  road.dir = dir;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The bar sheet reads the delivered catalogue and a steel table from the data folder.
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  std::string element = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar-element.scr");
  const size_t save = element.find("\nSAVE\n");
  ASSERT_NE(save, std::string::npos);
  element.insert(save + 1, "ROADLOCK\n");
  std::ofstream(dir / "element.scr") << element;
  std::string scriptPath = std::string(ORVA_SOURCE_DIR) + "/examples/place-bar.scr";
  const std::string bin = ORVA_BIN_DIR, standins = PLACE_ROAD;
  // Orva.exe in the folder, after the environment given.
  auto host = [&](const std::string& environment) {
    return "cd '" + dir.string() + "' && " + environment + " ORVA_REGISTRY='" + (dir / "registry.db").string() +
           "' timeout 120 '" + bin + "/Orva.exe' /nologo ";
  };
  int status = std::system((host("") + "/ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                            standins + "/RoadElement.orx' /b element.scr > element.txt 2>&1")
                               .c_str());
  const std::string made = readAll(dir / "element.txt");
  ASSERT_TRUE(WIFEXITED(status)) << made;
  ASSERT_EQ(WEXITSTATUS(status), 0) << made;
  // The example picks the 2D image by the handle it has here.
  EXPECT_NE(made.find("ROADELEMENT element=1B cut=1D view=1F image=20"), std::string::npos) << made;
  if (!script.empty()) {
    scriptPath = (dir / "road.scr").string();
    std::ofstream(scriptPath) << script;
  }

  status = std::system((host("PATH='" + standins + "/standins':\"$PATH\" TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
                             dir.string() + "' ORVA_UI_SNAPSHOTS='" + dir.string() + "'") +
                        "/ld '" + bin + "/PvReoConcrete.orx' /b '" + scriptPath + "' > out.txt 2>&1")
                           .c_str());
  road.output = readAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << road.output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << road.output;

  // The cut view's class comes with its plug-in, which the bar plug-in does not load.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  road.db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "place-bar.dwg").string()).c_str()), strict);
  ASSERT_FALSE(road.db.isNull()) << road.output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
}

// The live references listed by the element's second cut (handle 1D), in the cut's order.
std::vector<OdDbObjectId> CutReferences(OdDbDatabase* db) {
  std::vector<OdDbObjectId> references;
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(db->getOdDbObjectId(OdDbHandle(0x1D)).openObject());
  if (cut.isNull()) return references;
  OdArray<OdDbObjectId> listed;
  cut->getReferenceIdArray(listed);
  for (const OdDbObjectId& id : listed)
    if (!YlRcBarReference::cast(id.openObject()).isNull()) references.push_back(id);
  return references;
}

TEST(PlaceRoad, BothCommandsLayMarkOneThriceIntoTheElementCut) {
  Road road;
  RunRoad("road", "", road);
  if (HasFatalFailure()) return;
  const fs::path& dir = road.dir;
  const std::string& output = road.output;
  OdDbDatabasePtr& db = road.db;
  EXPECT_NE(output.find("place-bar.png written (1600 x 1000)"), std::string::npos) << output;
  // The real dialogs ran: the bar sheet, the placement and the laying sheet left their pictures.
  for (const char* picture : {"PvReoBar.tzr-135-1.png", "PvReoBar.tzr-134-1.png", "PvReoInsert.tzr-132-1.png"})
    EXPECT_TRUE(fs::exists(dir / picture)) << picture;

  // The element's second cut (handle 1D) lists three live references of mark 1, all on the layer the
  // dialogs chose.
  std::set<OdDbStub*> inCut;
  std::set<std::u16string> layers;
  for (const OdDbObjectId& id : CutReferences(db.get())) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
    inCut.insert(id);
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(reference->getBarDefinitionId().openObject());
    ASSERT_FALSE(definition.isNull());
    EXPECT_EQ(definition->getNrItemInt(), 1);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(reference->layerId().openObject());
    ASSERT_FALSE(layer.isNull());
    layers.insert(layer->getName().c_str());
  }
  EXPECT_EQ(inCut.size(), 3u) << output;
  EXPECT_EQ(layers, std::set<std::u16string>{u"K2-Bars"});

  // No preview is left: every reference of the model space is one of the cut's.
  int references = 0;
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(it->objectId().openObject());
    if (reference.isNull()) continue;
    ++references;
    EXPECT_EQ(inCut.count(it->objectId()), 1u);
  }
  EXPECT_EQ(references, 3);

  // The commands' temporary layers are gone and the current layer is locked as before.
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    const std::u16string name = OdDbLayerTableRecordPtr(it->getRecordId().safeOpenObject())->getName().c_str();
    EXPECT_EQ(name.find(u"YlRcTemplate"), std::u16string::npos) << win::utf16ToUtf8(name);
  }
  EXPECT_TRUE(layerLocked(db.get(), db->getCLAYER()));
  EXPECT_FALSE(layerLocked(db.get(), table->getAt(u"K2-Bars")));
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

OdGePoint3d InsertionPoint(const OdDbObjectId& id) {
  return YlRcBarReferencePtr(YlRcBarReference::cast(id.openObject()))->getInsPoint(0);
}

// The change of laying from the cut insertion: the drag's "Axis" keyword opens the placing library's
// ZmenaVKladeni (template 143) with the mark being laid in its caption, and the laying goes on after its
// answer. The first command's copies at 20 and 30 give the step of 10 along the laying line; without a change
// the copy dropped at 40 lands one step beyond 30.
// - 26 drags the laying point by 5 along the line and the laying vector takes the same move: the copy
//   dropped at 40 lands where one dropped at 35 would have.
// - 27 drags the laying point in the cut view's image, where it shows at 10,10, to 5,0: that image holds no
//   part of the laying direction, so the copy stays on its step; the laying goes on in its own UCS.
// - 25 picks a new laying point (0,50) and keeps the direction across the cut: the laying point slides along
//   the line only, so the copy lands where the click puts it.
// - Cancel (17) keeps the laying as it was.
TEST(PlaceRoad, ChangeOfLayingFromTheCutInsertionMovesTheNextCopyAsAnswered) {
  struct Case {
    const char* name;
    int button;
    const char* label;  // the button's text says what it does
    const char* ended;  // the dialog's end as the UI log gives it
    const char* input;  // the lines after the dialog, before the copy at 40
    double steps;       // from the copy at 20, in steps of the first command's copies
  };
  const Case cases[] = {
      {"drag", 1076, "Drag the laying point", "26", "5,0\n", 1.5},
      {"move in the cut", 1077, "Move in the cut", "27", "5,0\n", 2.0},
      {"pick", 1071, "New laying point", "25", "0,50\n\n", 2.0},
      {"cancel", 2, "Cancel", "IDCANCEL", "", 2.0},
  };
  const std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const std::string laying = "\n0,0\n\n40,0\n\nSAVE\n";
  const size_t at = example.find(laying);
  ASSERT_NE(at, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = example;
    script.replace(at, laying.size(),
                   "\n0,0\n\n!dialog\nexpect 143 { click " + std::to_string(c.button) + " }\n!end\nAxis\n" +
                       c.input + "40,0\n\nSAVE\n");
    Road road;
    RunRoad(std::string("change-") + c.name, script, road);
    if (HasFatalFailure()) return;
    EXPECT_NE(road.output.find("ui: dialog PvReoInsert.tzr 143 \"Object: 1\" opened"), std::string::npos)
        << road.output;
    EXPECT_NE(road.output.find("button " + std::to_string(c.button) + " \"" + c.label + "\""), std::string::npos)
        << road.output;
    EXPECT_NE(road.output.find(std::string("ui: dialog PvReoInsert.tzr 143 ended: ") + c.ended), std::string::npos)
        << road.output;
    const std::vector<OdDbObjectId> references = CutReferences(road.db.get());
    ASSERT_EQ(references.size(), 3u) << road.output;
    const OdGePoint3d at20 = InsertionPoint(references[0]), at30 = InsertionPoint(references[1]);
    const OdGePoint3d expected = at20 + (at30 - at20) * c.steps;
    const OdGePoint3d laid = InsertionPoint(references[2]);
    EXPECT_TRUE(laid.isEqualTo(expected, OdGeTol(1e-6)))
        << laid.x << "," << laid.y << "," << laid.z << " for " << expected.x << "," << expected.y << "," << expected.z;
    EXPECT_FALSE(at30.isEqualTo(at20, OdGeTol(1e-6)));
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

// Rows along a line and along a path through the cut insertion with the real laying dialogs: the cut
// insertion lays mark 1 in the element's cut chosen in the laying sheet's preview, in kind 1 at 250 along a
// line whose bars span 1000 between the sheet's edge distances, the row sheet making it 200 (one row of 6
// bars, its distances one run of 5 x 200); then
// once more in kind 2 along a path entered point by point, which the arc sheet's OK keeps. Saved and read
// back strictly. With the laying sheet cancelled after each laying, no row and no cut of the arc laying stay.
TEST(PlaceRoad, RowsAlongALineAndAPathThroughTheLayingSheets) {
  const std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const size_t second = example.find("; The cut insertion lays"), save = example.find("SAVE\nplace-bar.dwg");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(save, std::string::npos);
  const std::string placement = "!dialog\nexpect 134 { click 1099 }\n!end\n";
  const std::string mark = "YlRcInsertToCut\n#20\ndrag 5,5\n10,10\n\n\n";
  for (bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "kept" : "cancelled");
    const std::string end = kept ? "ok" : "cancel";
    std::string script = example.substr(0, second);
    script += placement + "!dialog\nexpect 132 { tab 1; select 1153 1; type 1136 \"250\"; key 1136 enter; click 1122 }\n"
              "!end\n!dialog\nexpect 134 { tab 1; type 1136 \"200\"; key 1136 enter; ok }\n!end\n!dialog\nexpect 132 { " +
              end + " }\n!end\n" + mark + "0,0\n1052,0\n";
    script += placement + "!dialog\nexpect 132 { tab 2; click 1122 }\n!end\n!dialog\nexpect 134 { ok }\n!end\n"
              "!dialog\nexpect 132 { " + end + " }\n!end\n" + mark + "0,0\n1000,0\n\n";
    script += example.substr(save);
    Road road;
    RunRoad(std::string("rows-") + (kept ? "kept" : "cancelled"), script, road);
    if (HasFatalFailure()) return;
    const std::string& output = road.output;
    EXPECT_NE(output.find("ui: dialog PvReoInsert.tzr 132: select 1153 1"), std::string::npos) << output;
    // The row sheet and the arc sheet, both answered OK.
    size_t sheets = 0;
    for (size_t at = output.find("ui: dialog PvReoInsert.tzr 134 ended: IDOK"); at != std::string::npos;
         at = output.find("ui: dialog PvReoInsert.tzr 134 ended: IDOK", at + 1))
      ++sheets;
    EXPECT_EQ(sheets, 2u) << output;
    OdDbDatabase* db = road.db.get();

    // The rows of the element's cuts, by cut, and the cuts made since the element was.
    YlRcFormworkPtr element = YlRcFormwork::cast(db->getOdDbObjectId(OdDbHandle(0x1B)).openObject());
    ASSERT_FALSE(element.isNull());
    std::vector<OdDbObjectId> madeCuts;
    std::vector<std::vector<std::vector<std::pair<double, double>>>> rowsByCut;
    for (unsigned long i = 0; i < element->lengthCut(); ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast((*element)[i].openObject());
      if (i >= 2 && !cut.isNull()) madeCuts.push_back((*element)[i]);
      std::vector<std::vector<std::pair<double, double>>> rows;
      OdArray<OdDbObjectId> listed;
      if (!cut.isNull()) cut->getReferenceIdArray(listed);
      for (const OdDbObjectId& r : listed) {
        YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(r.openObject());
        if (row.isNull()) continue;
        std::vector<std::pair<double, double>> runs;
        for (uint32_t g = 0; row->distArray && g < row->lengthVarDist(); ++g)
          runs.emplace_back((*row->distArray)[2 * g], (*row->distArray)[2 * g + 1]);
        rows.push_back(runs);
      }
      rowsByCut.push_back(rows);
    }
    ASSERT_GE(rowsByCut.size(), 2u);
    EXPECT_TRUE(madeCuts.empty()) << output;
    if (!kept) {
      EXPECT_TRUE(rowsByCut[1].empty());
      continue;
    }
    // The path entered in the view lies across the laying cut, which takes its row as well.
    ASSERT_EQ(rowsByCut[1].size(), 2u) << output;
    EXPECT_EQ(rowsByCut[1][0], (std::vector<std::pair<double, double>>{{5, 200}}));
    EXPECT_FALSE(rowsByCut[1][1].empty());
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

}  // namespace
