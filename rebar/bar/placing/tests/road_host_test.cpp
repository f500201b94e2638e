// The main road end to end in Orva.exe, as scripts/run.sh runs it: the application makes the element's
// drawing (examples/place-bar-element.scr: the new-element dialog over a drawn outline); then the host with the loader plug-in, the real dialog
// libraries and layer manager from bin (its standard in the data folder TZRCBIN) runs examples/place-bar.scr,
// which defines mark 1 in the bar sheet, places it into the element's cut and lays two copies one by one,
// then lays it once more with the cut insertion, and then in a row along a line through the laying sheet's
// row page and the row sheet, and makes the scheme of the mark. The saved drawing is read back strictly here.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbThumbnail.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DwgImageEdit.h"
#include "GiFastExtCalc.h"
#include "GiProxyGraphics.h"
#include "GiRecorder.h"
#include "LayerFiles.h"
#include "LayerStandardCopy.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcLayerManager.h"
#include "YlShDrawingSetting.h"
#include "YlShTable.h"
#include "gl/record.h"
#include "definition_env.h"
#include "png_reader.h"
#include "road_drawing.h"
#include "win/registry.h"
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
  std::string launcherArgs;  // further switches on MobrelRC.exe's command line, which it hands to the host
};

// The installation scripts/run.sh makes: the launcher, the loader, the text database, config.ini and every
// rebar module; the machine's registry: the host's folder, the 32-bit Access driver, an English host UI.
void Install(const fs::path& dir) {
  const fs::path bin = ORVA_BIN_DIR, install = dir / "install";
  fs::create_directories(install);
  for (const fs::directory_entry& e : fs::directory_iterator(bin)) {
    const std::string name = e.path().filename().string();
    const bool module = name.rfind("PvReo", 0) == 0 && (e.path().extension() == ".orx" || e.path().extension() == ".dll");
    for (const char* f : {"MobrelRC.exe", "MobrelRC.tzr", "PvReoConcrete.tzr", "RcTranslations.sqlite",
                          "RcTranslations.mdb", "config.ini", "odbcinst.ini"})
      if (name == f && !module) fs::copy_file(e.path(), install / name);
    if (module) fs::copy_file(e.path(), install / name);
  }
  std::ofstream(dir / "machine.reg") << "Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\Pelvare\\Orva\\2018]\n\"InstallDir\"=\""
                                     << bin.string()
                                     << "\"\n\n[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)]\n\n"
                                        "[HKEY_CURRENT_USER\\Software\\Pelvare\\Orva\\Settings]\n\"UILANGID\"=dword:00000409\n";
  const int status = std::system(("ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + bin.string() +
                                  "/regedit.exe' /s '" + (dir / "machine.reg").string() + "'")
                                     .c_str());
  ASSERT_EQ(status, 0);
}

// MobrelRC.exe of the folder's installation over the script, the data folders the profile's (the common
// one in `common`, else the folder's "common"); what the launcher, the host and its message boxes said.
void Launch(const fs::path& dir, const std::string& scriptPath, std::string& output, const std::string& args = "",
            const fs::path& common = {}) {
  for (const char* file : {"exit", "out.txt", "msgbox.txt", "launcher.txt"}) fs::remove(dir / file);
  // The launcher ends once the host is ready; the host goes on and leaves its exit code.
  const int status = std::system(("cd '" + dir.string() + "' && env -u TZRCUDAT -u TZRCDAT ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_APPDATA='" +
                                  (dir / "appdata").string() + "' ORVA_COMMON_APPDATA='" + (common.empty() ? dir / "common" : common).string() +
                                  "' ORVA_HOST_LOG='" + (dir / "out.txt").string() + "' ORVA_MSGBOX_LOG='" +
                                  (dir / "msgbox.txt").string() + "' ORVA_HOST_EXIT_FILE='" + (dir / "exit").string() +
                                  "' ORVA_UI_SNAPSHOTS='" + dir.string() + "' timeout 120 install/MobrelRC.exe /allowvardaodbc " + args + " /b '" +
                                  scriptPath + "' > launcher.txt 2>&1")
                                     .c_str());
  for (int i = 0; i < 1200 && !fs::exists(dir / "exit"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  output = readAll(dir / "launcher.txt") + readAll(dir / "out.txt") + readAll(dir / "msgbox.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  ASSERT_EQ(readAll(dir / "exit"), "0\n") << output;
}

// `script` empty runs examples/place-bar.scr as it stands. With `launcher` the road starts as a user starts
// it, from MobrelRC.exe of an installation, and the data folders are the profile's: nothing names them.
// `failures`: the commands of the script expected to fail or be cancelled (the host's exit code), or -1
// when it does not matter. With `crossBar` the element's drawing gets a bar across its plan cut
// (ROADCROSSBAR), whose handle takes the place of "{CROSSBAR}" in the script. `elementCommands`: further
// lines of RoadElement.orx's script before the element's drawing is saved. `outline`: the element's
// outline and depth in place of the example's, as "<points, one a line>|<depth>". `generation`: the
// new-element dialog's view the outline is drawn in (its radio button, 1005 plan), its rotation taken as 0.
void RunRoad(const std::string& tag, const std::string& script, Road& road, bool launcher = false,
             int failures = 0, bool crossBar = false, const std::string& elementCommands = "",
             const std::string& outline = "", int generation = 1005) {
  const fs::path dir = fs::temp_directory_path() / ("orva-place-" + tag + "-" + std::to_string(::getpid()));
  road.dir = dir;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The bar sheet reads the delivered catalogue and a steel table from the data folders.
  const fs::path userData = launcher ? dir / "appdata" / "Yldon" / "MOBREL RC" / "DAT" : dir;
  const fs::path commonData = launcher ? dir / "common" / "Yldon" / "MOBREL RC" / "DAT" : dir;
  fs::create_directories(userData);
  fs::create_directories(commonData);
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", userData / "TTvary.dat");
  std::ofstream(commonData / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  // The layer standard where TZRCBIN points: the user data folder's BIN as the loader names it.
  const std::string standard = LayerStandardCopy(launcher ? dir / "appdata" / "Yldon" / "MOBREL RC" : dir);
  std::string element = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar-element.scr");
  const size_t save = element.find("\nSAVE\n");
  ASSERT_NE(save, std::string::npos);
  element.insert(save + 1, (crossBar ? "ROADCROSSBAR\nROADLOCK\n" : "ROADLOCK\n") + elementCommands);
  if (!outline.empty()) {
    const std::string points = "100,-500\n2000,-500\n2000,500\n100,500\n", depth = "type 1012 \"400\"";
    const size_t at = element.find(points), typed = element.find(depth);
    ASSERT_NE(at, std::string::npos);
    ASSERT_NE(typed, std::string::npos);
    const size_t bar = outline.find('|');
    element.replace(typed, depth.size(), "type 1012 \"" + outline.substr(bar + 1) + "\"");
    element.replace(at, points.size(), outline.substr(0, bar));
  }
  if (generation != 1005) {
    const size_t plan = element.find("click 1005\n"), picked = element.find("\nL\n\n");
    ASSERT_NE(plan, std::string::npos);
    ASSERT_NE(picked, std::string::npos);
    element.insert(picked + 4, "\n");
    element.replace(plan, 10, "click " + std::to_string(generation));
  }
  std::ofstream(dir / "element.scr") << element;
  std::string scriptPath = std::string(ORVA_SOURCE_DIR) + "/examples/place-bar.scr";
  const std::string bin = ORVA_BIN_DIR, roadDir = PLACE_ROAD;
  // Orva.exe in the folder, after the environment given.
  auto host = [&](const std::string& environment) {
    return "cd '" + dir.string() + "' && " + environment + " ORVA_REGISTRY='" + (dir / "registry.db").string() +
           "' timeout 120 '" + bin + "/Orva.exe' /nologo ";
  };
  // The element is made by the application: the loader, the real dialog library and layer manager, the
  // design-code tables of bin (the concrete classes); the test plug-in adds only what a test asks of it.
  int status = std::system((host("TZRCBIN='" + standard + "' TZRCDAT='" + bin + "/DAT'") + "/ld PvReoConcrete.orx /ld '" +
                            roadDir + "/RoadElement.orx' /b element.scr > element.txt 2>&1")
                               .c_str());
  const std::string made = readAll(dir / "element.txt");
  ASSERT_TRUE(WIFEXITED(status)) << made;
  ASSERT_EQ(WEXITSTATUS(status), 0) << made;
  // The example picks the 2D image by the handle it has here.
  // The new-element dialog made the element without the generator; the example picks the 2D image of its
  // plan by the handle it has here.
  EXPECT_NE(made.find("PvReoFormwork.tzr 129 ended: 13"), std::string::npos) << made;
  if (!script.empty()) {
    scriptPath = (dir / "road.scr").string();
    std::string lines = script;
    const size_t named = made.find("ROADCROSSBAR ");
    for (size_t at = lines.find("{CROSSBAR}"); at != std::string::npos && named != std::string::npos;
         at = lines.find("{CROSSBAR}"))
      lines.replace(at, 10, made.substr(named + 13, made.find('\n', named) - named - 13));
    std::ofstream(scriptPath) << lines;
  }

  if (launcher) {
    Install(dir);
    if (::testing::Test::HasFatalFailure()) return;
    Launch(dir, scriptPath, road.output, road.launcherArgs);
    if (::testing::Test::HasFatalFailure()) return;
  } else {
    // The scheme dialog library takes the bars of the elements as the script's dialog block tells it.
    status = std::system((host("TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
                               dir.string() + "' TZRCBIN='" + standard + "' ORVA_UI_SNAPSHOTS='" + dir.string() + "'") +
                          "/ld '" + bin + "/PvReoConcrete.orx' /b '" + scriptPath + "' > out.txt 2>&1")
                             .c_str());
    road.output = readAll(dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << road.output;
    if (failures >= 0) ASSERT_EQ(WEXITSTATUS(status), failures) << road.output;
  }

  // The cut view's class comes with its plug-in, which the bar plug-in does not load.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoLayerManager.orx")).isNull());
  // The scheme the road makes last comes with the scheme plug-in.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx")).isNull());
  // The item manager's window keeps its filter in the drawing, with the item manager's plug-in.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoItemManager.orx")).isNull());
  // A schedule placed in the drawing comes with the table plug-in.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBarTable.orx")).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  road.db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "place-bar.dwg").string()).c_str()), strict);
  ASSERT_FALSE(road.db.isNull()) << road.output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
}

// The live references listed by the element's plan cut (handle 24), in the cut's order.
std::vector<OdDbObjectId> CutReferences(OdDbDatabase* db) {
  std::vector<OdDbObjectId> references;
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(db->getOdDbObjectId(OdDbHandle(0x24)).openObject());
  if (cut.isNull()) return references;
  OdArray<OdDbObjectId> listed;
  cut->getReferenceIdArray(listed);
  for (const OdDbObjectId& id : listed)
    if (!YlRcBarReference::cast(id.openObject()).isNull()) references.push_back(id);
  return references;
}

// The entity's extents against the corners expected, each printed when it is off.
void ExpectExtents(const OdDbEntity& entity, const OdGePoint3d& low, const OdGePoint3d& high) {
  OdGeExtents3d box;
  ASSERT_EQ(entity.getGeomExtents(box), eOk);
  for (const auto& [at, expected] : {std::pair(box.minPoint(), low), std::pair(box.maxPoint(), high)})
    EXPECT_TRUE(at.isEqualTo(expected, OdGeTol(1e-6))) << at.x << "," << at.y << "," << at.z;
}

// The runs of spacings of a row, (count, spacing) each.
std::vector<std::pair<double, double>> Runs(const YlRcBarRowReference* row) {
  std::vector<std::pair<double, double>> runs;
  for (uint32_t g = 0; row->distArray && g < row->lengthVarDist(); ++g)
    runs.emplace_back((*row->distArray)[2 * g], (*row->distArray)[2 * g + 1]);
  return runs;
}

// The rows the plan cut lists, each expected with these runs and extents; how many there are.
int ExpectRows(OdDbDatabase* db, const std::vector<std::pair<double, double>>& runs, const OdGePoint3d& low,
               const OdGePoint3d& high) {
  int rows = 0;
  for (const OdDbObjectId& id : CutReferences(db)) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(id.openObject());
    if (row.isNull()) continue;
    ++rows;
    EXPECT_EQ(Runs(row.get()), runs);
    ExpectExtents(*row, low, high);
  }
  return rows;
}

// A point's line in a script, moved by the offset.
std::string PointLine(double x, double y, const OdGeVector3d& offset) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f,%.3f\n", x + offset.x, y + offset.y);
  return text;
}

TEST(PlaceRoad, TheRoadLaysMarkOneThriceAndInARowIntoTheElementCut) {
  Road road;
  RunRoad("road", "", road);
  if (HasFatalFailure()) return;
  const fs::path& dir = road.dir;
  const std::string& output = road.output;
  OdDbDatabasePtr& db = road.db;
  EXPECT_NE(output.find("place-bar.png written (1600 x 1000)"), std::string::npos) << output;
  // The real dialogs ran: the bar sheet, the placement, the laying sheet and the row sheet left their pictures.
  for (const char* picture : {"PvReoBar.tzr-135-1.png", "PvReoBar.tzr-134-1.png", "PvReoInsert.tzr-132-1.png",
                              "PvReoInsert.tzr-134-1.png"})
    EXPECT_TRUE(fs::exists(dir / picture)) << picture;
  // The item manager: the placement's button opened it modally to pick mark 1, and at the end it opened
  // beside the drawing on mark 1 and closed through the plug-in's command; both pictured.
  EXPECT_NE(output.find("ui: dialog PvReoItemManager.tzr 2000"), std::string::npos) << output;
  EXPECT_EQ(output.find("window block"), std::string::npos) << output;
  for (const char* picture : {"item-manager-pick.png", "item-manager.png"}) EXPECT_TRUE(fs::exists(dir / picture)) << picture;
  // The laying sheet's preview, once filled, shows the element's cuts faceted by the viewer bridge. Mesa
  // may round a few pixels of the lines otherwise: a small tolerance and a bounded share of differing
  // pixels. ORVA_UPDATE_GOLDEN=1 makes a missing golden picture from the run's.
  {
    const fs::path golden = fs::path(ROAD_GOLDEN) / "laying_sheet.png", run = dir / "PvReoInsert.tzr-132-2.png";
    if (!fs::exists(golden) && std::getenv("ORVA_UPDATE_GOLDEN")) fs::copy_file(run, golden);
    std::string error;
    EXPECT_TRUE(gl::comparePng(run.string(), golden.string(), 3, &error, 0.002)) << error;
  }

  // The element's plan cut (handle 24) lists the three bars laid one by one and, last, the row: all live
  // references of mark 1 that name that cut back, on the layer the dialogs chose. The row holds its 5 bars,
  // one run of 4 x 200.
  std::set<OdDbStub*> inCut;
  std::set<std::u16string> layers;
  int singles = 0, rows = 0;
  for (const OdDbObjectId& id : CutReferences(db.get())) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
    inCut.insert(id);
    EXPECT_EQ(reference->getFormworkCutId().getHandle(), OdDbHandle(0x24));
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(reference.get());
    if (!row.isNull()) {
      ++rows;
      EXPECT_EQ(inCut.size(), 4u) << "the row is the last one laid";
      EXPECT_EQ(row->getNrBar(false), 5);
      EXPECT_EQ(Runs(row.get()), (std::vector<std::pair<double, double>>{{4, 200}}));
    } else {
      ++singles;
    }
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(reference->getBarDefinitionId().openObject());
    ASSERT_FALSE(definition.isNull());
    EXPECT_EQ(definition->getNrItemInt(), 1);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(reference->layerId().openObject());
    ASSERT_FALSE(layer.isNull());
    layers.insert(layer->getName().c_str());
  }
  EXPECT_EQ(singles, 3) << output;
  EXPECT_EQ(rows, 1) << output;
  // The element's view shows every bar its depth holds when the laying command ends: each single bar,
  // laid one by one or with the cut insertion, a live bar cut, and the row a live row cut.
  for (const OdDbObjectId& id : CutReferences(db.get())) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
    const bool isRow = !YlRcBarRowReference::cast(reference.get()).isNull();
    int shown = 0;
    for (const OdDbObjectId& cut : reference->getBarCutArray()) {
      OdDbObjectPtr object = cut.openObject();
      if (object.isNull()) continue;
      EXPECT_EQ(win::utf16ToUtf8(object->isA()->name().c_str()), isRow ? "YlRcBarRowCut" : "YlRcBarCut");
      ++shown;
    }
    EXPECT_GE(shown, 1) << "reference " << win::utf16ToUtf8(id.getHandle().ascii().c_str()) << "\n" << output;
  }
  // The row is labelled: the semi-automatic description picked it, its mask dialog was pictured and one
  // description lies in the model space.
  EXPECT_NE(output.find("ui: dialog PvReoDescription.tzr 129: snapshot \"semiauto-mask\""), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir / "semiauto-mask.png"));
  int descriptions = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    descriptions += it->objectId().openObject()->isA()->name() == u"YlShBarDescription";
  EXPECT_EQ(descriptions, 1) << output;
  // The bars' layer is the bar key word's group with the user the dialogs chose, in that user's colour.
  EXPECT_EQ(layers, std::set<std::u16string>{u"BAR_MAIN"});
  OdDbLayerTablePtr layerTable = db->getLayerTableId().safeOpenObject();
  OdDbLayerTableRecordPtr barLayer = OdDbLayerTableRecord::cast(layerTable->getAt(u"BAR_MAIN").openObject());
  ASSERT_FALSE(barLayer.isNull());
  EXPECT_EQ(barLayer->colorIndex(), 1);
  // The drawing keeps its layer standard: the manager with the seventeen key words.
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr standard = OdDbDictionary::cast(named->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
  ASSERT_FALSE(standard.isNull());
  YlRcLayerManagerPtr manager = YlRcLayerManager::cast(standard->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
  ASSERT_FALSE(manager.isNull());
  EXPECT_EQ(manager->NrKeyWord(), 17);
  EXPECT_EQ(std::u16string(manager->findGroupKeyWord(2)), u"BAR_");
  // The picture shows them in it: red pixels, which nothing else of the drawing has.
  const Picture picture = readPng((dir / "place-bar.png").string());
  ASSERT_GT(picture.width, 0);
  size_t red = 0;
  for (uint32_t pixel : picture.pixels) red += pixel == 0xFF0000;  // the picture is 0xRRGGBB
  EXPECT_GT(red, 100u);

  // No preview is left: every reference of the model space is one of the cut's.
  int references = 0;
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(it->objectId().openObject());
    if (reference.isNull()) continue;
    ++references;
    EXPECT_EQ(inCut.count(it->objectId()), 1u);
  }
  EXPECT_EQ(references, 4);

  // The scheme command made the scheme of mark 1, the one mark of the element, and the picture drew it: a
  // mark the laying left hidden in 2D would have a scheme that draws nothing.
  int schemes = 0;
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
    schemes += OdString(it->objectId().openObject()->isA()->name()) == OdString(u"YlRcBarSummary");
  EXPECT_EQ(schemes, 1) << output;
  EXPECT_EQ(output.find("PNGOUT skipped YlRcBarSummary"), std::string::npos) << output;
  for (const OdDbObjectId& id : CutReferences(db.get())) {
    YlRcBarDefinitionPtr definition =
        YlRcBarDefinition::cast(YlRcBarReferencePtr(YlRcBarReference::cast(id.openObject()))->getBarDefinitionId().openObject());
    EXPECT_EQ(definition->get2DVisibility(), OdDb::kVisible);
  }

  // The commands' temporary layers are gone and the current layer is locked as before.
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    const std::u16string name = OdDbLayerTableRecordPtr(it->getRecordId().safeOpenObject())->getName().c_str();
    EXPECT_EQ(name.find(u"YlRcTemplate"), std::u16string::npos) << win::utf16ToUtf8(name);
  }
  EXPECT_TRUE(layerLocked(db.get(), db->getCLAYER()));
  EXPECT_FALSE(layerLocked(db.get(), table->getAt(u"BAR_MAIN")));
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
//   dropped at 40 lands where one dropped at 35 would have. Dragged by 5 off the line, the copy stays on
//   its step.
// - 27 drags the laying point in the cut view's image, where it shows at 10,10, to 5,0: that image holds no
//   part of the laying direction, so the copy stays on its step; the laying goes on in its own UCS.
// - 25 picks a new laying point (50,0, off the line) and keeps the direction across the cut: the laying point slides along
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
      {"drag", 1076, "Drag the laying point", "26", "0,5\n", 1.5},
      {"drag off the line", 1076, "Drag the laying point", "26", "5,0\n", 2.0},
      {"move in the cut", 1077, "Move in the cut", "27", "5,0\n", 2.0},
      {"pick", 1071, "New laying point", "25", "50,0\n\n", 2.0},
      {"cancel", 2, "Cancel", "IDCANCEL", "", 2.0},
  };
  const std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const std::string laying = "\n0,0\n\n0,40\n\n; A row";
  const size_t at = example.find(laying);
  ASSERT_NE(at, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = example;
    script.replace(at, laying.size(),
                   "\n0,0\n\n!dialog\nexpect 143 { click " + std::to_string(c.button) + " }\n!end\nAxis\n" +
                       c.input + "0,40\n\n; A row");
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
    ASSERT_EQ(references.size(), 4u) << road.output;  // the row comes last
    const OdGePoint3d at20 = InsertionPoint(references[0]), at30 = InsertionPoint(references[1]);
    const OdGePoint3d expected = at20 + (at30 - at20) * c.steps;
    const OdGePoint3d laid = InsertionPoint(references[2]);
    EXPECT_TRUE(laid.isEqualTo(expected, OdGeTol(1e-6)))
        << laid.x << "," << laid.y << "," << laid.z << " for " << expected.x << "," << expected.y << "," << expected.z;
    EXPECT_FALSE(at30.isEqualTo(at20, OdGeTol(1e-6)));
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

// The move's "Bar" keyword against a real bar: after placing mark 1 in the cut view the cut insertion sets it
// against the bar standing across the element's plan cut, picked between its outlines: the host's pick
// carries the picked segment's marker, so the crossing is found and the side of the bar asked; the bar is
// laid there once, and the saved drawing holds it with the bars the first command laid.
TEST(PlaceRoad, TheMoveSetsTheBarAgainstAPickedCrossingBar) {
  const std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const std::string second = "YlRcInsertToCut\n#2A\ndrag 5,5\n10,10\n\n\n";
  const size_t at = example.find(second);
  ASSERT_NE(at, std::string::npos);
  std::string script = example;
  script.replace(at, second.size(),
                 "YlRcInsertToCut\n#2A\ndrag 5,5\n10,10\n\nMove\nBar\n10,10\n0\n#{CROSSBAR} 500,200\n520,200\n\n");
  Road road;
  RunRoad("cross-bar", script, road, false, -1, true);
  if (HasFatalFailure()) return;
  const std::string& output = road.output;
  EXPECT_NE(output.find("Select the bar to take the shape from:"), std::string::npos) << output;
  EXPECT_NE(output.find("Specify the side of the bar:"), std::string::npos) << output;
  const std::vector<OdDbObjectId> references = CutReferences(road.db.get());
  EXPECT_EQ(references.size(), 5u) << output;  // the first command's three, the one set against the bar, the row
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

// Rows along a line and along a path through the cut insertion with the real laying dialogs: the cut
// insertion lays mark 1 in the element's cut chosen in the laying sheet's preview, in kind 1 at 250 along a
// line whose bars span 1000 between the sheet's edge distances, the row sheet making it 200 (one row of 6
// bars, its distances one run of 5 x 200); then
// once more in kind 2 along a path entered point by point, which the arc sheet's OK keeps and which makes
// the cut across the path. Saved and read back strictly. With the laying sheet cancelled after each laying,
// no row and no cut of the arc laying stay.
TEST(PlaceRoad, RowsAlongALineAndAPathThroughTheLayingSheets) {
  const std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const size_t second = example.find("; The cut insertion lays"), save = example.find("SAVE\nplace-bar.dwg");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(save, std::string::npos);
  const std::string placement = "!dialog\nexpect 134 { click 1099 }\n!end\n";
  const std::string mark = "YlRcInsertToCut\n#2A\ndrag 5,5\n10,10\n\n\n";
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
    YlRcFormworkPtr element = YlRcFormwork::cast(db->getOdDbObjectId(OdDbHandle(0x26)).openObject());
    ASSERT_FALSE(element.isNull());
    std::vector<OdDbObjectId> madeCuts;
    std::vector<std::vector<std::vector<std::pair<double, double>>>> rowsByCut;
    for (unsigned long i = 0; i < element->lengthCut(); ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast((*element)[i].openObject());
      if (i >= 3 && !cut.isNull()) madeCuts.push_back((*element)[i]);
      std::vector<std::vector<std::pair<double, double>>> rows;
      OdArray<OdDbObjectId> listed;
      if (!cut.isNull()) cut->getReferenceIdArray(listed);
      for (const OdDbObjectId& r : listed) {
        YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(r.openObject());
        if (!row.isNull()) rows.push_back(Runs(row.get()));
      }
      rowsByCut.push_back(rows);
    }
    ASSERT_GE(rowsByCut.size(), 3u);
    // The row line's two points are asked with their prompts, not read silently.
    if (kept)
      for (const char* prompt : {"Specify the start point of the row line:", "Specify the end point of the row line:"})
        EXPECT_NE(output.find(prompt), std::string::npos) << prompt << "\n" << output;
    if (!kept) {
      EXPECT_TRUE(madeCuts.empty()) << output;
      EXPECT_TRUE(rowsByCut[0].empty());
      continue;
    }
    // The line's row goes to the plan, the cut the mark was placed in. The path runs along the bottom of the
    // side cut, from below the bar: the cut across it there is a front cut through the path's start, which
    // the laying makes and which takes the path's row.
    ASSERT_EQ(rowsByCut[0].size(), 1u) << output;
    EXPECT_EQ(rowsByCut[0][0], (std::vector<std::pair<double, double>>{{5, 200}}));
    ASSERT_EQ(madeCuts.size(), 1u) << output;
    ASSERT_EQ(rowsByCut.size(), 4u);
    ASSERT_EQ(rowsByCut[3].size(), 1u) << output;
    EXPECT_FALSE(rowsByCut[3][0].empty());
    {
      YlRcFormworkCutPtr made = YlRcFormworkCut::cast(madeCuts[0].openObject());
      OdGePoint3d origin;
      OdGeVector3d x, y, normal;
      made->getCoordSystem(origin, x, y, normal);
      EXPECT_TRUE(normal.isParallelTo(OdGeVector3d::kYAxis)) << normal.x << "," << normal.y << "," << normal.z;
      EXPECT_NEAR(origin.y, -500.0, 1e-6);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

}  // namespace

namespace {

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The road's drawing with the covering count of one placed bar damaged in its stream opens in Orva.exe with
// every rebar plug-in: the host names the bar kept as stored, and SAVEAS writes its stream back as it was
// while every other object but the mark's scheme reads back strictly as it was saved.
TEST(PlaceRoad, ADamagedBarOfTheRoadIsKeptAsStoredAndTheRestOpens) {
  Road road;
  RunRoad("damaged", "", road);
  if (HasFatalFailure()) return;
  const std::vector<OdDbObjectId> bars = CutReferences(road.db.get());
  ASSERT_FALSE(bars.empty());
  const OdUInt64 handle = bars[0].getHandle().value();
  std::vector<std::uint8_t> image = ReadBytes(road.dir / "place-bar.dwg");
  // The reference's own part: three axes, the definition, the element cut, then the covering count.
  ASSERT_TRUE(EditObjectStream(image, handle, [](std::vector<std::uint8_t>& stream) {
    const std::vector<StreamField> fields = StreamFields(stream);
    const std::uint8_t pattern[] = {17, 17, 17, 12, 13, 4};
    for (size_t i = 0; i + 6 <= fields.size(); ++i) {
      bool match = true;
      for (size_t k = 0; k < 6; ++k) match = match && fields[i + k].type == pattern[k];
      if (!match) continue;
      const OdInt32 hostile = 0x7FFFFFFF;
      std::memcpy(stream.data() + fields[i + 5].value, &hostile, 4);
      return;
    }
    ADD_FAILURE() << "no covering count in the reference's stream";
  }));
  std::ofstream(road.dir / "damaged.dwg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  std::ofstream(road.dir / "reopen.scr") << "OPEN\ndamaged.dwg\nSAVEAS\nresaved.dwg\nQUIT\n";
  const std::string command = "cd '" + road.dir.string() + "' && ORVA_REGISTRY='" + (road.dir / "registry.db").string() +
                              "' timeout 120 '" + std::string(ORVA_BIN_DIR) + "/Orva.exe' /nologo /ld '" +
                              ORVA_BIN_DIR + "/PvReoConcrete.orx' /b reopen.scr > reopen.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = readAll(road.dir / "reopen.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  const std::string h = win::utf16ToUtf8(OdDbHandle(handle).ascii().c_str());
  EXPECT_NE(output.find("1 object could not be read and is kept as stored: " + h), std::string::npos) << output;

  const std::vector<std::uint8_t> resaved = ReadBytes(road.dir / "resaved.dwg");
  ASSERT_FALSE(resaved.empty()) << output;
  EXPECT_EQ(ObjectStream(resaved, handle), ObjectStream(image, handle));
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdDbHandle> kept;
  strict.keptAsStored = &kept;
  OdDbDatabasePtr back = odDbLoadDrawing(resaved.data(), resaved.size(), strict);
  EXPECT_EQ(kept, std::vector<OdDbHandle>{OdDbHandle(handle)});
  // The scheme of the mark counts its bars anew: the one kept as stored is none of them.
  std::set<std::uint64_t> schemes;
  OdDbBlockTableRecordPtr model = road.db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
    if (OdString(it->objectId().openObject()->isA()->name()) == OdString(u"YlRcBarSummary"))
      schemes.insert(it->objectId().getHandle().value());
  EXPECT_EQ(schemes.size(), 1u);
  for (std::uint64_t other : ObjectHandles(image))
    if (other != handle && !schemes.count(other))
      EXPECT_EQ(ObjectStream(resaved, other), ObjectStream(image, other)) << std::hex << other;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

}  // namespace

namespace {

// The main road as a user starts it: MobrelRC.exe alone, no data folder named anywhere. The loader gives the
// profile's folders to the process, where the bar sheet finds the catalogue and the steel table.
TEST(PlaceRoad, FromTheLauncherAloneTheDialogsFindTheCatalogueAndTheSteelTable) {
  Road road;
  RunRoad("launcher", "", road, true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(road.output.find("TZRCUDAT"), std::string::npos) << road.output;
  EXPECT_EQ(road.output.find("TZRCDAT"), std::string::npos) << road.output;
  EXPECT_NE(road.output.find("place-bar.png written (1600 x 1000)"), std::string::npos) << road.output;
  EXPECT_EQ(CutReferences(road.db.get()).size(), 4u) << road.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

}  // namespace

namespace {

// The model space entities of a drawing of the road's folder by handle, with their class names, and the
// names of its layers.
struct Kept {
  std::map<OdUInt64, std::string> entities;
  std::set<std::string> layers;
  std::set<OdUInt64> inCut;  // the bars the element's plan cut lists
};
Kept KeptIn(const fs::path& file) {
  Kept kept;
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
    kept.entities[it->objectId().getHandle().value()] =
        win::utf16ToUtf8(it->objectId().openObject()->isA()->name().c_str());
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    kept.layers.insert(win::utf16ToUtf8(OdDbLayerTableRecordPtr(it->getRecordId().safeOpenObject())->getName().c_str()));
  for (const OdDbObjectId& id : CutReferences(db.get())) kept.inCut.insert(id.getHandle().value());
  return kept;
}

// The copy of the road's finished view (YlRcCopyAll), saved as DXF: U then takes the whole copy back,
// though the save came between, and REDO right after U brings it again.
TEST(PlaceRoad, UTakesBackTheViewsCopyAfterASaveAndRedoBringsItAgain) {
  std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const size_t quit = example.rfind("QUIT");
  ASSERT_NE(quit, std::string::npos);
  const std::string copy = "YlRcCopyAll\n#2B\n0,0\n5000,0\nSAVEAS\ncopied.dwg\nDXFOUT\ncopied.dxf\nU\n";
  const struct {
    const char* what;
    std::string steps;
    const char* saved;
    bool likeTheCopy;
  } cases[] = {
      {"undone", copy + "SAVEAS\nafter.dwg\n", "after.dwg", false},
      {"redone", copy + "REDO\nSAVEAS\nafter.dwg\n", "after.dwg", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Road road;
    RunRoad("undo-copy", example.substr(0, quit) + c.steps + "QUIT\n", road, false, -1);
    if (HasFatalFailure()) return;
    EXPECT_EQ(road.output.find("Nothing to redo"), std::string::npos) << road.output;
    const Kept before = KeptIn(road.dir / "place-bar.dwg"), copied = KeptIn(road.dir / "copied.dwg"),
               after = KeptIn(road.dir / c.saved);
    ASSERT_GT(copied.entities.size(), before.entities.size()) << road.output;
    EXPECT_EQ(after.entities, c.likeTheCopy ? copied.entities : before.entities) << road.output;
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

// Where each object of a drawing lies, class by class: its extents to the millimetre.
std::map<std::string, std::multiset<std::string>> PlacedByClass(
    OdDbDatabase* db, const std::function<bool(const OdDbHandle&)>& taken = [](const OdDbHandle&) { return true; }) {
  std::map<std::string, std::multiset<std::string>> placed;
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    if (!taken(it->objectId().getHandle())) continue;
    OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
    if (entity.isNull()) continue;
    OdGeExtents3d extents;
    std::string at = "none";
    if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
      char text[160];
      std::snprintf(text, sizeof text, "%.0f,%.0f .. %.0f,%.0f", extents.minPoint().x + 0.0, extents.minPoint().y + 0.0,
                    extents.maxPoint().x + 0.0, extents.maxPoint().y + 0.0);
      at = text;
    }
    placed[win::utf16ToUtf8(entity->isA()->name().c_str())].insert(at);
  }
  return placed;
}

// The road's finished element arrayed (ARRAY, three columns) holds three times what the drawing held, class
// by class, as three copies (COPY) would: no bar cut more. Every formwork cut of a copy lists as many bar
// references as its source, each of them a bar of the copy's own element, and every formwork lists its
// own cuts only. Each object of each column lies where COPY by that column's offset puts it.
TEST(PlaceRoad, TheArrayedElementIsWhatCopyingItGives) {
  std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const size_t quit = example.rfind("QUIT");
  ASSERT_NE(quit, std::string::npos);
  Road road;
  RunRoad("array", example.substr(0, quit) + "ARRAY\nALL\n\n1\n3\n20000\nSAVEAS\narrayed.dwg\nQUIT\n", road, false, -1);
  if (HasFatalFailure()) return;
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr arrayed =
      odDbReadFile(OdString(win::utf8ToUtf16((road.dir / "arrayed.dwg").string()).c_str()), strict);
  ASSERT_FALSE(arrayed.isNull()) << road.output;
  struct Counted {
    std::map<std::string, unsigned> classes;
    std::multiset<unsigned> referencesPerCut;
  };
  auto count = [](OdDbDatabase* db) {
    Counted c;
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      ++c.classes[win::utf16ToUtf8(object->isA()->name().c_str())];
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(object);
      if (cut.isNull()) continue;
      OdArray<OdDbObjectId> listed;
      cut->getReferenceIdArray(listed);
      c.referencesPerCut.insert(listed.size());
      for (const OdDbObjectId& id : listed) {
        YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
        if (reference.isNull()) continue;
        OdDbObjectId formwork;
        reference->getFormworkId(formwork);
        EXPECT_EQ(formwork, cut->getFormworkId()) << "a cut of one element lists a bar of another";
      }
      YlRcFormworkPtr formwork = YlRcFormwork::cast(cut->getFormworkId().openObject());
      if (!formwork.isNull()) {
        bool listsIt = false;
        for (unsigned i = 0; i < formwork->lengthCut(); ++i) listsIt = listsIt || (*formwork)[i] == cut->objectId();
        EXPECT_TRUE(listsIt) << "a formwork does not list its cut";
      }
    }
    return c;
  };
  const Counted once = count(road.db.get()), thrice = count(arrayed.get());
  for (const auto& [name, n] : once.classes) EXPECT_EQ(thrice.classes.at(name), 3 * n) << name;
  EXPECT_EQ(thrice.classes.size(), once.classes.size()) << "the array made a class the element did not hold";
  std::multiset<unsigned> expected;
  for (unsigned n : once.referencesPerCut) expected.insert({n, n, n});
  EXPECT_EQ(thrice.referencesPerCut, expected);
  // The source and each column's objects, as the source and a copy by the column's offset lie (the source
  // as a copy leaves it: its schemes count the copies' bars too).
  std::map<std::string, std::multiset<std::string>> placed;
  for (const char* offset : {"20000", "40000"}) {
    Road copied;
    RunRoad(std::string("array-copy-") + offset, example.substr(0, quit) + "COPY\nALL\n\n0,0\n" + offset +
                                                  ",0\nSAVEAS\ncopied.dwg\nQUIT\n",
            copied, false, -1);
    if (HasFatalFailure()) return;
    OdDbDatabasePtr db =
        odDbReadFile(OdString(win::utf8ToUtf16((copied.dir / "copied.dwg").string()).c_str()), strict);
    ASSERT_FALSE(db.isNull()) << copied.output;
    const auto inSource = [&](const OdDbHandle& handle) {
      return !copied.db->getOdDbObjectId(handle).isNull();
    };
    if (placed.empty()) placed = PlacedByClass(db.get(), inSource);
    for (const auto& [name, at] : PlacedByClass(db.get(), [&](const OdDbHandle& h) { return !inSource(h); }))
      placed[name].insert(at.begin(), at.end());
    fs::remove_all(copied.dir);
  }
  for (const auto& [name, at] : PlacedByClass(arrayed.get())) EXPECT_EQ(at, placed[name]) << name;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

// The cuts the element's view shows of the bars laid in its depth, which it makes when a command ends.
bool IsBarCutClass(const std::string& name) {
  return name == "YlRcBarCut" || name == "YlRcBarRowCut" || name == "YlRcBarCutRing";
}

// After each command of the road, ended as it should or by Escape at each of its prompts, model space holds
// the element and the bars the commands placed into its cut, nothing the commands drew for the while
// (previews, paths, markers, lines), and no temporary layer is left.
TEST(PlaceRoad, EachCommandLeavesOnlyWhatItMadeHoweverItEnds) {
  const std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  struct Case {
    const char* name;
    const char* from;  // replaced in the example by `to`
    const char* to;
  } cases[] = {
      {"ended", "; The cut insertion", "SAVEAS\nstep1.dwg\n; The cut insertion"},
      {"first, at the drag", "drag 5,5\n10,10\n\n\n; The laying point", "drag 5,5\n^C\n; The laying point"},
      {"first, at the angle", "drag 5,5\n10,10\n\n\n; The laying point", "drag 5,5\n10,10\n^C\n; The laying point"},
      {"first, at the laying point", "0,0\n\n0,20\n0,30\n", "^C\n"},
      {"first, between the copies", "0,0\n\n0,20\n0,30\n", "0,0\n\n0,20\n^C\n"},
      {"second, at the drag", "YlRcInsertToCut\n#2A\ndrag 5,5\n10,10\n\n\n0,0\n\n0,40\n\n",
       "YlRcInsertToCut\n#2A\ndrag 5,5\n^C\n"},
      {"second, at the copy", "0,0\n\n0,40\n\n; A row", "0,0\n\n^C\n; A row"},
      {"row, at the drag", "drag 5,5\n10,10\n\n\n; The line of the row", "drag 5,5\n^C\n; The line of the row"},
      {"row, at the line's end", "74,0\n926,0\n; The row of bars", "74,0\n^C\n; The row of bars"},
      {"description, at the angle", "1500,-600\n15\n^C\n", "1500,-600\n^C\n"},
      {"schemes, at the angle", "YlRcScheme\n\n30\ndrag 0,-100\n0,0\n", "YlRcScheme\n\n^C\n"},
      {"schemes, at the row", "YlRcScheme\n\n30\ndrag 0,-100\n0,0\n", "YlRcScheme\n\n30\ndrag 0,-100\n^C\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = example;
    const size_t at = script.find(c.from);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, std::string(c.from).size(), c.to);
    Road road;
    RunRoad("leftovers", script, road, false, -1);
    if (HasFatalFailure()) return;
    const Kept element = KeptIn(road.dir / "place-bar-element.dwg");  // what the road opens
    ASSERT_FALSE(element.entities.empty());
    for (const char* drawing : {"step1.dwg", "place-bar.dwg"}) {
      if (!fs::exists(road.dir / drawing)) continue;
      SCOPED_TRACE(drawing);
      const Kept kept = KeptIn(road.dir / drawing);
      // The schemes of the marks laid, which the scheme command makes last, unless it was cancelled.
      // The description of the row, which the semi-automatic description makes before the schemes.
      size_t schemes = 0, descriptions = 0;
      for (const auto& [handle, name] : kept.entities)
        if (!element.entities.count(handle) && name == "YlRcBarSummary") ++schemes;
        else if (!element.entities.count(handle) && name == "YlShBarDescription") ++descriptions;
        else if (!element.entities.count(handle) && !IsBarCutClass(name))
          EXPECT_TRUE((name == "YlRcBarReference" || name == "YlRcBarRowReference") && kept.inCut.count(handle))
              << name << " " << std::hex << handle << "\n" << road.output;
      EXPECT_LE(schemes, std::string(c.name).rfind("schemes", 0) == 0 || std::string(drawing) == "step1.dwg" ? 0u : 1u);
      EXPECT_LE(descriptions, std::string(drawing) == "step1.dwg" ? 0u : 1u);
      for (const auto& [handle, name] : element.entities) EXPECT_EQ(kept.entities.count(handle), 1u) << handle;
      for (const std::string& layer : kept.layers) EXPECT_EQ(layer.find("YlRcTemplate"), std::string::npos) << layer;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

// The cut insertion in a view that is not a plan view, on a drawing whose actual element is invisible: the
// view settings library's warning (template 166, no third button) asks first. OK makes the element visible,
// which the saved drawing keeps; Cancel stops the command and leaves the element hidden.
TEST(PlaceRoad, AnInvisibleElementIsShownWhenTheWarningIsAnsweredWithOk) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    const std::string script = std::string("OPEN\nplace-bar-element.dwg\nVPOINT\n1,1,1\n!dialog\nexpect 166 { ") +
                               (ok ? "snapshot element_warning_road; ok" : "cancel") +
                               " }\n!end\nYlRcInsertToCut\n^C\nSAVEAS\nplace-bar.dwg\nQUIT\n";
    Road road;
    RunRoad(ok ? "warning-ok" : "warning-cancel", script, road, false, -1, false, "ROADHIDE\n");
    if (HasFatalFailure()) return;
    EXPECT_NE(road.output.find("dialog PvReoSetView.tzr 166"), std::string::npos) << road.output;
    EXPECT_EQ(road.output.find("no actions left"), std::string::npos) << road.output;
    YlRcFormworkPtr element = YlRcFormwork::cast(road.db->getOdDbObjectId(OdDbHandle(0x26)).openObject());
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(element->visibility(), ok ? OdDb::kVisible : OdDb::kInvisible) << road.output;
    if (!HasFailure()) fs::remove_all(road.dir);
  }
}

}  // namespace

namespace {

// The road's picture draws every entity of the drawing that draws something (the bars among them) and
// names each one it cannot draw, with its class and handle: drawn and named make the whole model space.
TEST(PlaceRoad, ThePictureDrawsEveryBarAndNamesEachEntityItCannotDraw) {
  Road road;
  RunRoad("picture", "", road);
  if (HasFatalFailure()) return;
  const Kept kept = KeptIn(road.dir / "place-bar.dwg");
  std::set<std::string> named;
  for (size_t at = road.output.find("PNGOUT skipped "); at != std::string::npos;
       at = road.output.find("PNGOUT skipped ", at + 1)) {
    const size_t colon = road.output.find(':', at);
    ASSERT_NE(colon, std::string::npos);
    named.insert(road.output.substr(at + 15, colon - at - 15));  // "<class> <handle>"
  }
  size_t bars = 0;
  for (const auto& [handle, name] : kept.entities) {
    char key[64];
    std::snprintf(key, sizeof key, "%s %llX", name.c_str(), static_cast<unsigned long long>(handle));
    if (name == "YlRcBarReference" || name == "YlRcBarRowReference") {
      ++bars;
      EXPECT_EQ(named.count(key), 0u) << key;
    }
    if (name == "YlRcBarSummary") EXPECT_EQ(named.count(key), 0u) << key;
  }
  EXPECT_EQ(bars, 4u);  // three bars laid one by one and the row
  const std::string summary = "place-bar.png written (1600 x 1000): " + std::to_string(kept.entities.size() - named.size()) +
                              " entities drawn, " + std::to_string(named.size()) + " skipped";
  EXPECT_NE(road.output.find(summary), std::string::npos) << road.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

// What each custom entity of the model space of `db` leaves for proxies, by handle, measured without its
// texts (ezdxf measures texts by fonts of its own): no valid extents for an entity that leaves texts only.
// `dxf`, written from `db` with its proxy graphics, audits clean in ezdxf, and each such entity's graphics
// decode there into primitives with those extents.
// With `only`, the entities of those class names alone.
void ExpectProxiesWhereTheEntitiesDraw(const OdDbDatabasePtr& db, const fs::path& dxf,
                                       std::map<std::string, OdGeExtents3d>& own,
                                       const std::set<std::string>& only = {}) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (e->isA()->appName() == OdString(u"ObjectDBX Classes")) continue;
    if (!only.empty() && !only.count(win::utf16ToUtf8(e->isA()->name().c_str()))) continue;
    OdGiRecorder r;
    r.setDatabase(db);
    r.setRegenType(kOdGiSaveWorldDrawForProxy);
    e->saveAs(r.worldDraw(), 0);
    OdStaticRxObject<OdGiFastExtCalc> calc;
    for (const OdGiRecord& rec : r.records()) {
      if (rec.kind == OdGiRecord::kText) continue;
      calc.pushModelTransform(rec.modelTransform);
      if (rec.kind == OdGiRecord::kCircle && rec.points.empty()) calc.circle(rec.center, rec.radius, rec.normal);
      else if (rec.kind == OdGiRecord::kCircularArc && rec.points.empty())
        calc.circularArc(rec.center, rec.radius, rec.normal, rec.startVector, rec.sweepAngle);
      else if (rec.kind == OdGiRecord::kPline || rec.kind == OdGiRecord::kCircle || rec.kind == OdGiRecord::kCircularArc)
        ADD_FAILURE() << "a primitive this check does not measure";
      else calc.polyline(OdInt32(rec.points.size()), rec.points.data());
      calc.popModelTransform();
    }
    OdGeExtents3d x;
    calc.getExtents(x);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(e->objectId().getHandle().value()));
    own[handle] = x;
  }

  const fs::path dir = dxf.parent_path(), script = dir / "proxies.py";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "from ezdxf.proxygraphic import ProxyGraphic\n"
                           "from ezdxf import bbox\n"
                           "doc = ezdxf.readfile(sys.argv[1])\n"
                           "for e in doc.modelspace():\n"
                           "    if e.proxy_graphic is None: continue\n"
                           "    ents = list(ProxyGraphic(e.proxy_graphic, doc).virtual_entities())\n"
                           "    b = bbox.extents([x for x in ents if x.dxftype() != 'TEXT'])\n"
                           "    print(e.dxf.handle, len(ents), int(b.has_data), *(('%.9f ' * 6) % (*b.extmin, *b.extmax) if b.has_data else '0 0 0 0 0 0').split())\n";
  ASSERT_EQ(std::system(("/usr/bin/python3 -m ezdxf audit '" + dxf.string() + "' > '" + dir.string() + "/audit.txt' 2>&1").c_str()), 0)
      << readAll(dir / "audit.txt");
  EXPECT_NE(readAll(dir / "audit.txt").find("No errors found"), std::string::npos) << readAll(dir / "audit.txt");
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + dxf.string() + "' > '" + dir.string() + "/proxies.txt' 2>&1").c_str()), 0)
      << readAll(dir / "proxies.txt");
  std::ifstream decoded(dir / "proxies.txt");
  std::set<std::string> seen;
  std::string handle;
  int count = 0, hasBox = 0;
  double c[6];
  while (decoded >> handle >> count >> hasBox >> c[0] >> c[1] >> c[2] >> c[3] >> c[4] >> c[5]) {
    auto it = own.find(handle);
    if (it == own.end()) continue;
    seen.insert(handle);
    EXPECT_GT(count, 0) << handle;
    if (!it->second.isValidExtents()) continue;  // texts only
    ASSERT_TRUE(hasBox) << handle;
    const OdGePoint3d lo = it->second.minPoint(), hi = it->second.maxPoint();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(c[i], lo[i], 1e-6) << handle;
      EXPECT_NEAR(c[3 + i], hi[i], 1e-6) << handle;
    }
  }
  for (const auto& [h, x] : own)
    if (x.isValidExtents()) EXPECT_EQ(seen.count(h), 1u) << h << " has no proxy graphics in the DXF";
}

// Saved with the plug-ins, the road's drawing carries what each rebar entity draws. An outside DXF reader
// (ezdxf) decodes it into lines, arcs and texts where the entity draws; Orva.exe without the plug-ins paints
// the reinforcement from it as the host with them did, and saves the drawing back as it was.
TEST(PlaceRoad, ReadersWithoutThePlugInsSeeTheReinforcement) {
  Road road;
  RunRoad("proxy", "", road);
  if (HasFatalFailure()) return;
  // The road's drawing saved again with its proxy graphics.
  odDbSetProxyGraphics(road.db, 1);
  odDbWriteFile(road.db, OdString(win::utf8ToUtf16((road.dir / "graphics.dwg").string()).c_str()));
  // Taken before the DXF: a DXF output moves the drawing's handle seed past the handles it gives away.
  const auto saved = odDbSaveDrawing(road.db);

  const fs::path dxf = road.dir / "place-bar.dxf";
  std::ofstream(dxf, std::ios::binary) << odDbSaveDxf(road.db);
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::map<std::string, OdGeExtents3d> own;
  ExpectProxiesWhereTheEntitiesDraw(road.db, dxf, own);
  if (HasFatalFailure()) return;
  ASSERT_GE(own.size(), 3u);
  OdDbBlockTableRecordPtr space = road.db->getModelSpaceId().safeOpenObject();

  // Orva.exe alone paints every entity that leaves graphics, the bars among them: only those whose saveAs
  // draws nothing are skipped. The drawing it saves back reads with the plug-ins as it was.
  std::ofstream(road.dir / "alone.scr") << "OPEN\ngraphics.dwg\nPNGOUT\nalone.png\n1600\n1000\nSAVEAS\nalone.dwg\nQUIT\n";
  const std::string alone = "cd '" + road.dir.string() + "' && ORVA_REGISTRY='" + (road.dir / "registry.db").string() +
                            "' timeout 120 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /b alone.scr > alone.txt 2>&1";
  ASSERT_EQ(std::system(alone.c_str()), 0) << readAll(road.dir / "alone.txt");
  const std::string painted = readAll(road.dir / "alone.txt");
  size_t blank = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (e->isA()->appName() == OdString(u"ObjectDBX Classes")) continue;
    OdGiRecorder r;
    e->saveAs(r.worldDraw(), 0);
    char key[64];
    std::snprintf(key, sizeof key, "PNGOUT skipped OdDbProxyEntity %llX:",
                  static_cast<unsigned long long>(e->objectId().getHandle().value()));
    const bool skipped = painted.find(key) != std::string::npos;
    EXPECT_EQ(skipped, r.records().empty()) << key << " " << OdAnsiString(e->isA()->name()).c_str() << "\n" << painted;
    blank += r.records().empty();
  }
  // What it paints is what the application paints: every pixel either picture inks lies within a pixel of
  // one the other inks. The bars come out thicker (their graphics are drawn for no view, so with all their
  // isolines), and what leaves no graphics lies over what does; nothing is missing or out of place.
  const Picture alonePicture = readPng((road.dir / "alone.png").string());
  const Picture withPlugIns = readPng((road.dir / "place-bar.png").string());
  ASSERT_EQ(alonePicture.width, 1600);
  ASSERT_EQ(withPlugIns.width, alonePicture.width);
  ASSERT_EQ(withPlugIns.height, alonePicture.height);
  auto strays = [](const Picture& from, const Picture& in, size_t& inked) {
    const uint32_t background = from.pixels[0];
    size_t far = 0;
    inked = 0;
    for (int y = 0; y < from.height; ++y)
      for (int x = 0; x < from.width; ++x) {
        if (from.at(x, y) == background) continue;
        ++inked;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) {
            const int nx = x + dx, ny = y + dy;
            near = nx >= 0 && ny >= 0 && nx < in.width && ny < in.height && in.at(nx, ny) != background;
          }
        far += !near;
      }
    return far;
  };
  size_t inkedWith = 0, inkedAlone = 0;
  const size_t missing = strays(withPlugIns, alonePicture, inkedWith);
  const size_t extra = strays(alonePicture, withPlugIns, inkedAlone);
  EXPECT_GT(inkedWith, 10000u);
  EXPECT_LE(missing, inkedWith / 200) << missing << " of " << inkedWith << " pixels drawn with the plug-ins";
  EXPECT_LE(extra, inkedAlone / 200) << extra << " of " << inkedAlone << " pixels drawn alone";
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbReadFile(OdString(win::utf8ToUtf16((road.dir / "alone.dwg").string()).c_str()), strict);
  ASSERT_FALSE(back.isNull());
  // The thumbnail is each save's own picture (drawn from proxies here); the records are the same.
  EXPECT_FALSE(odDbThumbnailBitmap(back).empty());
  odDbSetThumbnailBitmap(back, odDbThumbnailBitmap(road.db));
  EXPECT_TRUE(odDbSaveDrawing(back) == saved) << "the drawing saved without the plug-ins differs";
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

}  // namespace

namespace {

std::set<std::u16string> CutLayers(OdDbDatabase* db) {
  std::set<std::u16string> layers;
  for (const OdDbObjectId& id : CutReferences(db)) {
    OdDbEntityPtr bar = OdDbEntity::cast(id.openObject());
    layers.insert(bar->layer().c_str());
  }
  return layers;
}

// The layer standard travels with the drawing. Through the launcher the road's bars lie on the bar key word's
// layer, the drawing holds the manager with its seventeen key words, and TZLOCALSTRING answers the layer
// manager's texts. Opened again under a key-word file whose bars' group differs, the drawing's first layer
// request shows its standard read-only; saved under a new name and accepted, the drawing keeps its own
// standard and the next bars go to BAR_MAIN too.
TEST(PlaceRoad, TheDrawingKeepsItsLayerStandardThroughTheLauncher) {
  std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const size_t quit = example.rfind("QUIT");
  ASSERT_NE(quit, std::string::npos);
  Road road;
  RunRoad("standard", example.substr(0, quit) + "(TZLOCALSTRING 7)\n" + example.substr(quit), road, true);
  if (HasFatalFailure()) return;
  EXPECT_NE(road.output.find("\"Bar mark numbers\""), std::string::npos) << road.output;
  EXPECT_EQ(CutReferences(road.db.get()).size(), 4u);  // three bars one by one and the row
  EXPECT_EQ(CutLayers(road.db.get()), std::set<std::u16string>{u"BAR_MAIN"});

  // The application's key-word file now gives the bars another group.
  const fs::path keyFile = road.dir / "appdata" / "Yldon" / "MOBREL RC" / "BIN" / "BLAYKEY.BDT";
  std::vector<LayerFiles::KeyWordEntry> keyWords;
  ASSERT_TRUE(LayerFiles::readKeyWordFile(readAll(keyFile), keyWords));
  keyWords[1].group = u"STEEL_";
  std::string image;
  ASSERT_TRUE(LayerFiles::writeKeyWordFile(keyWords, image));
  std::ofstream(keyFile, std::ios::binary | std::ios::trunc) << image;
  const size_t second = example.find("; The cut insertion lays"), save = example.find("SAVE\nplace-bar.dwg");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(save, std::string::npos);
  const std::string again = (road.dir / "again.scr").string();
  std::ofstream(again) << "OPEN\nplace-bar.dwg\n!dialog\nexpect 1022 { file \"KEPT.BDT\"; click 1007; ok }\n!end\n"
                       << example.substr(second, save - second) << "SAVEAS\nagain.dwg\nQUIT\n";
  std::string output;
  Launch(road.dir, again, output);
  if (HasFatalFailure()) return;
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((road.dir / "again.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << output;
  EXPECT_EQ(CutReferences(db.get()).size(), 6u) << output;  // the cut insertion and its row once more
  EXPECT_EQ(CutLayers(db.get()), std::set<std::u16string>{u"BAR_MAIN"});
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr standard = OdDbDictionary::cast(named->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
  ASSERT_FALSE(standard.isNull());
  YlRcLayerManagerPtr manager = YlRcLayerManager::cast(standard->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
  ASSERT_FALSE(manager.isNull());
  EXPECT_EQ(std::u16string(manager->findGroupKeyWord(2)), u"BAR_");
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

// The placement's Layers button: the user layer sets of the bars get the user P2 in colour 3 (the host's
// colour prompt takes the script's "3"), made current; the placement opens again and its bars lie on
// BAR_P2, a layer in colour 3.
TEST(PlaceRoad, ANewCurrentLayerSetTakesTheBarsPlacedNext) {
  std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const std::string first = "!dialog\nexpect 134 { click 1099 }\n!end\n";
  const size_t placement = example.find(first);
  ASSERT_NE(placement, std::string::npos);
  example.replace(placement, first.size(),
                  "!dialog\nexpect 134 { click 1194 }\n!end\n"
                  "!dialog\nexpect 1024 { click 1013; type focus \"P2\"; key focus enter; cell 1001 3 1; click 1012; ok }\n!end\n" +
                      first);
  const size_t drag = example.find("drag 5,5");
  ASSERT_NE(drag, std::string::npos);
  example.insert(drag, "3\n");
  Road road;
  RunRoad("layer-set", example, road);
  if (HasFatalFailure()) return;
  EXPECT_NE(road.output.find("PvReoLayerManager.tzr 1024 ended: IDOK"), std::string::npos) << road.output;
  EXPECT_EQ(CutLayers(road.db.get()), std::set<std::u16string>{u"BAR_P2"}) << road.output;
  OdDbLayerTablePtr layers = road.db->getLayerTableId().safeOpenObject();
  OdDbLayerTableRecordPtr p2 = OdDbLayerTableRecord::cast(layers->getAt(OdString(u"BAR_P2")).openObject());
  ASSERT_FALSE(p2.isNull());
  EXPECT_EQ(p2->colorIndex(), 3);
}

}  // namespace

namespace {

// A double-click on the last rebar object the road made starts the rebar editor: the hook the loader
// loaded sends "_YlRcEdit", which the loader forwards to the edit plug-in, and that to the object's editor.
TEST(PlaceRoad, ADoubleClickOnARebarObjectStartsTheEditor) {
  std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const size_t save = example.find("SAVE\nplace-bar.dwg");
  ASSERT_NE(save, std::string::npos);
  example.insert(save, "dblclick #last\n");
  Road road;
  RunRoad("dblclick", example, road);
  if (HasFatalFailure()) return;
  const size_t edit = road.output.find("Command: dblclick #last\nCommand: _YlRcEdit\n");
  ASSERT_NE(edit, std::string::npos) << road.output;
  // The road's last object is its bar scheme: the edit command hands it to the scheme's own editor.
  EXPECT_NE(road.output.find("ui: dialog PvReoBarSummary.tzr 125 \"Scheme parameters\" opened", edit), std::string::npos)
      << road.output;
  EXPECT_EQ(road.output.find("isn't defined in module", edit), std::string::npos) << road.output;
}

}  // namespace

namespace {

// A slab of one's own, 5000 x 4000 x 200 in plan, with rows of 12 mm bars laid at 150 across the side cut
// (the laying sheet's cut 1), each bar dropped with the outline's corner on the slab's: a bar from face to
// face, and a bar from the face to a free end at 1200. In plan the bars lie at the depth of their layer:
// with no level the bottom one, the minimum cover of 20 and half the diameter above the bottom face, and
// with the plan's current level "Top" (a cover of 25) as far below the top face. Each row starts at its
// line's start, so that its edge distances (50 each: 26 x 150 in the 4000) are where its bars are, and a
// bar keeps its cover at the face it meets and none at its free end.
TEST(PlaceRoad, SlabBarsLieInTheConcreteAtTheirLayers) {
  const std::string mark = "!dialog\nexpect 135 { tab 0; select 1094 \"10 505\"; select 1096 \"R\"; select 1013 \"12.0\"; "
                           "tab 1; click 1015 }\n!end\n!dialog\nexpect 135 { click 1116 }\n!end\n"
                           "!dialog\nexpect 134 { click 1099 }\n!end\n"
                           "!dialog\nexpect 132 { tab 1; select 1153 1; type 1136 \"150\"; key 1136 enter; click 1122 }\n!end\n"
                           "!dialog\nexpect 134 { ok }\n!end\n!dialog\nexpect 132 { ok }\n!end\n";
  // The bar's two points along the slab's edge y = 0 and the side of the concrete, then the drop and the
  // row's line across the side cut, from its y = 0 to 4000.
  auto laid = [&](const char* end) {
    return mark + "YlRcMakeDefBar\n#2A\n0,0\n" + end + ",0\n\n600,100\ndrag 5,5\n0,0\n\n\n0,0\n4000,0\n";
  };
  const std::string script = "OPEN\nplace-bar-element.dwg\n" + laid("5000") + laid("1200") + "SAVE\nplace-bar.dwg\nQUIT\n";
  struct Case {
    const char* name;
    const char* elementCommands;
    double axisZ;
  } cases[] = {{"bottom", "", -200.0 + 20.0 + 6.0}, {"top", "ROADTOPLEVEL\n", 0.0 - 25.0 - 6.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Road road;
    RunRoad(std::string("slab-") + c.name, script, road, false, 0, false, c.elementCommands,
            "0,0\n5000,0\n5000,4000\n0,4000\n|200");
    if (HasFatalFailure()) return;
    // The rows by the length of their bars: from face to face, and to the free end.
    std::map<long, OdGeExtents3d> rows;
    for (const OdDbObjectId& id : CutReferences(road.db.get())) {
      YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(id.openObject());
      if (row.isNull()) continue;
      EXPECT_EQ(Runs(row.get()), (std::vector<std::pair<double, double>>{{26, 150}}));
      EXPECT_NEAR(row->prvOds, 50.0, 1e-6);
      EXPECT_NEAR(row->posOds, 50.0, 1e-6);
      OdGeExtents3d box;
      ASSERT_EQ(row->getGeomExtents(box), eOk);
      rows[std::lround(box.maxPoint().x - box.minPoint().x)] = box;
    }
    ASSERT_EQ(rows.size(), 2u) << road.output;
    const struct {
      long length;
      double fromX, toX;
    } expected[] = {{4960, 20.0, 4980.0}, {1180, 20.0, 1200.0}};
    for (const auto& e : expected) {
      SCOPED_TRACE(e.length);
      ASSERT_EQ(rows.count(e.length), 1u) << road.output;
      const OdGeExtents3d& box = rows[e.length];
      EXPECT_NEAR(box.minPoint().x, e.fromX, 1e-6);
      EXPECT_NEAR(box.maxPoint().x, e.toX, 1e-6);
      EXPECT_NEAR(box.minPoint().y, 50.0, 1e-6);
      EXPECT_NEAR(box.maxPoint().y, 3950.0, 1e-6);
      EXPECT_NEAR(box.minPoint().z, c.axisZ, 1e-6);
      EXPECT_NEAR(box.maxPoint().z, c.axisZ, 1e-6);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

// The bar sheet's mark of 12, placed and laid in a row at 150 (up a wall's other view, across a slab's side cut).
const std::string kRowAt150Sheets =
    "!dialog\nexpect 135 { tab 0; select 1094 \"10 505\"; select 1096 \"R\"; select 1013 \"12.0\"; tab 1; click 1015 }\n!end\n"
    "!dialog\nexpect 135 { click 1116 }\n!end\n!dialog\nexpect 134 { click 1099 }\n!end\n"
    "!dialog\nexpect 132 { tab 1; select 1153 1; type 1136 \"150\"; key 1136 enter; click 1122 }\n!end\n"
    "!dialog\nexpect 134 { ok }\n!end\n!dialog\nexpect 132 { ok }\n!end\n";

// The same slab away from the origin, near it and very far: the bar is drawn over the slab's edge in the
// drawing's coordinates, dropped at the view's origin (the placement makes the 2D image's frame the UCS,
// so the typed insertion point and the row's line are in the view's coordinates) and laid in a row at 150
// across the side cut. The rows lie where they lie at the origin, moved with the slab: in its concrete.
TEST(PlaceRoad, SlabBarsAwayFromTheOriginLieInItsConcrete) {
  const OdGeVector3d offsets[] = {{1000, 2000, 0}, {2400000, -1800000, 0}};
  for (const OdGeVector3d& offset : offsets) {
    auto at = [&](double x, double y) { return PointLine(x, y, offset); };
    const std::string name = std::to_string(std::lround(offset.x)) + "," + std::to_string(std::lround(offset.y));
    SCOPED_TRACE(name);
    const std::string script = "OPEN\nplace-bar-element.dwg\n" + kRowAt150Sheets + "YlRcMakeDefBar\n#2A\n" + at(0, 0) + at(5000, 0) +
                               "\n" + at(600, 100) + "drag 5,5\n0,0\n\n\n0,0\n4000,0\nSAVE\nplace-bar.dwg\nQUIT\n";
    Road road;
    RunRoad("slab-far-" + name, script, road, false, 0, false, "",
            at(0, 0) + at(5000, 0) + at(5000, 4000) + at(0, 4000) + "|200");
    if (HasFatalFailure()) return;
    EXPECT_EQ(ExpectRows(road.db.get(), {{26, 150}}, OdGePoint3d(20, 50, -200 + 20 + 6) + offset,
                         OdGePoint3d(4980, 3950, -200 + 20 + 6) + offset),
              1)
        << road.output;
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

// The main road up to its row (placed and laid one by one, inserted and laid again, inserted and laid in a
// row along a line), with the element moved far from the origin and the bar drawn over it in the drawing's
// coordinates (all else is typed in the view's): every bar the cut lists is the road's own, moved with the
// element.
TEST(PlaceRoad, TheRoadAwayFromTheOriginLaysWhatItLaysAtTheOriginMovedWithTheElement) {
  std::string example = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const size_t end = example.find("; The row of bars labelled");
  ASSERT_NE(end, std::string::npos);
  example = example.substr(0, end) + "SAVE\nplace-bar.dwg\nQUIT\n";
  const std::string barPoints = "YlRcMakeDefBar\n; The cut view picked through its 2D image.\n#2A\n0,0\n1000,0\n\n500,100\n";
  ASSERT_NE(example.find(barPoints), std::string::npos);
  auto boxes = [&](const OdGeVector3d& offset) {
    auto at = [&](double x, double y) { return PointLine(x, y, offset); };
    std::string script = example;
    script.replace(script.find(barPoints), barPoints.size(),
                   "YlRcMakeDefBar\n#2A\n" + at(0, 0) + at(1000, 0) + "\n" + at(500, 100));
    std::vector<OdGeExtents3d> found;
    Road road;
    RunRoad("far-road-" + std::to_string(std::lround(offset.x)), script, road, false, 0, false, "",
            at(100, -500) + at(2000, -500) + at(2000, 500) + at(100, 500) + "|400");
    if (::testing::Test::HasFatalFailure()) return found;
    for (const OdDbObjectId& id : CutReferences(road.db.get())) {
      OdDbEntityPtr bar = OdDbEntity::cast(id.openObject());
      OdGeExtents3d box;
      if (bar.isNull() || bar->getGeomExtents(box) != eOk) continue;
      found.push_back(box);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
    return found;
  };
  const std::vector<OdGeExtents3d> home = boxes(OdGeVector3d());
  if (HasFatalFailure()) return;
  ASSERT_EQ(home.size(), 4u);  // the two copies, the one inserted again, the row
  for (const OdGeVector3d& offset : {OdGeVector3d(1000, 2000, 0), OdGeVector3d(2400000, -1800000, 0)}) {
    SCOPED_TRACE(std::to_string(offset.x) + "," + std::to_string(offset.y));
    const std::vector<OdGeExtents3d> far = boxes(offset);
    if (HasFatalFailure()) return;
    ASSERT_EQ(far.size(), home.size());
    for (size_t i = 0; i < home.size(); ++i) {
      SCOPED_TRACE(i);
      for (const auto& [at, expected] : {std::pair(far[i].minPoint(), home[i].minPoint() + offset),
                                         std::pair(far[i].maxPoint(), home[i].maxPoint() + offset)})
        EXPECT_TRUE(at.isEqualTo(expected, OdGeTol(1e-6))) << at.x << "," << at.y << "," << at.z;
    }
  }
}

}  // namespace

namespace {

// The slab's second direction: a 12 mm bar along y from face to face, laid in a row at 150 along the slab's
// x. The row's line is given in the cut that shows these bars in section, the front view (the laying
// sheet's cut 0, X along the world's x): the bars spread along x, each from cover to cover along y, at the
// bottom layer. The side view, which the first direction takes, runs along these bars and is not chosen.
TEST(PlaceRoad, TheSecondDirectionSpreadsAcrossTheFrontView) {
  const std::string script =
      "OPEN\nplace-bar-element.dwg\n"
      "!dialog\nexpect 135 { tab 0; select 1094 \"10 505\"; select 1096 \"R\"; select 1013 \"12.0\"; tab 1; click 1015 }\n!end\n"
      "!dialog\nexpect 135 { click 1116 }\n!end\n!dialog\nexpect 134 { click 1099 }\n!end\n"
      "!dialog\nexpect 132 { tab 1; select 1153 0; type 1136 \"150\"; key 1136 enter; click 1122 }\n!end\n"
      "!dialog\nexpect 134 { ok }\n!end\n!dialog\nexpect 132 { ok }\n!end\n"
      "YlRcMakeDefBar\n#2A\n0,0\n0,4000\n\n100,600\ndrag 5,5\n0,0\n\n\n0,0\n5000,0\n"
      "SAVE\nplace-bar.dwg\nQUIT\n";
  Road road;
  RunRoad("slab-second", script, road, false, 0, false, "", "0,0\n5000,0\n5000,4000\n0,4000\n|200");
  if (HasFatalFailure()) return;
  EXPECT_NE(road.output.find("ui: dialog PvReoInsert.tzr 132: select 1153 0"), std::string::npos) << road.output;
  int rows = 0;
  for (const OdDbObjectId& id : CutReferences(road.db.get())) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(id.openObject());
    if (row.isNull()) continue;
    ++rows;
    OdGeExtents3d box;
    ASSERT_EQ(row->getGeomExtents(box), eOk);
    // Each bar from cover to cover along y; the row over the slab's x within its edge distances.
    EXPECT_NEAR(box.minPoint().y, 20.0, 1e-6);
    EXPECT_NEAR(box.maxPoint().y, 3980.0, 1e-6);
    EXPECT_NEAR(box.minPoint().x, row->prvOds, 1e-6);
    EXPECT_NEAR(box.maxPoint().x, 5000.0 - row->posOds, 1e-6);
    EXPECT_GE(box.minPoint().x, 20.0 + 6.0 - 1e-6);
    EXPECT_LE(box.maxPoint().x, 5000.0 - 20.0 - 6.0 + 1e-6);
    EXPECT_GE(box.maxPoint().x - box.minPoint().x, 32 * 150.0 - 1e-6);
    EXPECT_NEAR(box.minPoint().z, -200.0 + 20.0 + 6.0, 1e-6);
    EXPECT_NEAR(box.maxPoint().z, -200.0 + 20.0 + 6.0, 1e-6);
  }
  EXPECT_EQ(rows, 1) << road.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

}  // namespace

namespace {

// A U bar of 16 mm defined in the element's first view over the whole outline of a beam 6000 x 600, 300
// deep, put back where it was drawn and laid once from the face the laying sheet's first cut starts at,
// 20 along the laying direction: the bar lies inside the concrete with its cover, whichever view the
// element was made in. Made in front view, the plan cut starts at the face the elevation lies on, and the
// bar used to stand off that face out of the concrete, in front of the beam. The point page, where the bar
// is drawn, keeps the shape group of the last definition drawn on it (in the beam job the stirrups', with
// their 8): the bar's group is chosen there too, which then shows the 16 chosen for it on the shape page.
const char* const kUBarLaidFromAFace =
    "!dialog\nexpect 135 { tab 0; select 1094 \"10 505\"; select 1096 \"R\"; select 1013 \"16.0\"; tab 1; click 1035; "
    "click 1015 }\n!end\n"
    "!dialog\nexpect 135 { click 1116 }\n!end\n!dialog\nexpect 134 { click 1099 }\n!end\n"
    "!dialog\nexpect 132 { tab 0; click 1122 }\n!end\n"
    "YlRcMakeDefBar\n#2A\n0,600\n0,0\n6000,0\n6000,600\n\n3000,300\ndrag 5,5\n0,600\n\n\n0,0\n\n0,20\n\n";

TEST(PlaceRoad, ABarLaidFromAFaceLiesInTheConcreteOfAnElementMadeInAnyView) {
  const std::string script = std::string("OPEN\nplace-bar-element.dwg\n") + kUBarLaidFromAFace + "SAVE\nplace-bar.dwg\nQUIT\n";
  // The extents of the bar's axis: 28 in from the faces it was drawn along, its legs' ends at the cover of
  // 20 under the top, and 28 off the laying point's face plus the 20 laid: 48 into the depth.
  const struct {
    const char* name;
    int generation;
    OdGePoint3d low, high;
  } cases[] = {
      {"plan", 1005, {28, 28, -300 + 48}, {5972, 580, -300 + 48}},
      {"front", 1006, {28, 48, 28}, {5972, 48, 580}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Road road;
    RunRoad(std::string("beam-") + c.name, script, road, false, 0, false, "", "0,0\n6000,0\n6000,600\n0,600\n|300",
            c.generation);
    if (HasFatalFailure()) return;
    int bars = 0;
    for (const OdDbObjectId& id : CutReferences(road.db.get())) {
      YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
      if (bar.isNull()) continue;
      ++bars;
      ExpectExtents(*bar, c.low, c.high);
    }
    EXPECT_EQ(bars, 1) << road.output;
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

}  // namespace

namespace {

// A wall 4000 x 3000, 250 thick, made in front or in side view far from the origin (its outline from
// 3000000,-2000000): a 12 mm bar drawn over the outline's bottom edge and laid in a row at 150 up the wall
// in its other view, along a line at a depth across the wall. The bar is drawn on the face the element's
// first cut lies on. A line on either face puts every bar's axis the minimum cover of 20 and half the
// diameter into the concrete behind that face, as a plan puts its bars into their layer; a line inside
// puts the bars at its depth, a line beyond the faces too (the line places them). The row used to lie 26
// behind the bar's face wherever the line was, and before that on it, each bar half out of the concrete.
// The same wall turned about the vertical through the outline's corner (the whole drawing rotated first)
// lays the same row turned with it: measured in a box square to the world, its faces were found nowhere
// and a line on a face left the bars on it.

TEST(PlaceRoad, AWallsRowLaidUpItsOtherViewLiesAtItsLinesDepth) {
  // The row's axes: along the bar from cover to cover, up the wall within the edge distances of 75 (19 x 150
  // in the 3000), at the depth: in front view from the face y = -2000000 towards +y, in side view from the
  // far face x = 2999750 towards +x (the bar lies on x = 3000000).
  const struct {
    const char* name;
    int generation;
    int line;     // the line's place across, in the other view
    double at;    // the bars' depth behind the face
    double turn;  // degrees about the vertical
  } cases[] = {
      {"front", 1006, 0, 26, 0},    {"front", 1006, 36, 36, 0},   {"front", 1006, 224, 224, 0},
      {"front", 1006, 250, 224, 0}, {"front", 1006, 300, 300, 0}, {"side", 1007, 0, 26, 0},
      {"side", 1007, 36, 36, 0},    {"side", 1007, 224, 224, 0},  {"side", 1007, 250, 224, 0},
      {"side", 1007, 300, 300, 0},  {"front", 1006, 0, 26, 30},   {"front", 1006, 36, 36, 30},
      {"front", 1006, 250, 224, 30}, {"side", 1007, 0, 26, 30},   {"side", 1007, 250, 224, 30},
  };
  const OdGePoint3d corner(3000000, -2000000, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.line) + " turned " + std::to_string(c.turn));
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(c.turn * OdaPI / 180.0, OdGeVector3d::kZAxis, corner);
    auto at = [&](double x, double y) {
      const OdGePoint3d p = OdGePoint3d(x, y, 0).transformBy(turn);
      char text[64];
      std::snprintf(text, sizeof text, "%.9f,%.9f\n", p.x, p.y);
      return std::string(text);
    };
    const std::string line = std::to_string(c.line);
    const std::string script =
        "OPEN\nplace-bar-element.dwg\n" +
        (c.turn != 0 ? "ROTATE\nALL\n\n3000000,-2000000\n" + std::to_string(c.turn) + "\n" : std::string()) +
        kRowAt150Sheets + "YlRcMakeDefBar\n#2A\n" + at(3000000, -2000000) + at(3004000, -2000000) + "\n" + at(3002000, -1999000) +
        "drag 5,5\n0,0\n\n\n" + line + ",0\n" + line + ",3000\nSAVE\nplace-bar.dwg\nQUIT\n";
    const bool front = c.generation == 1006;
    const OdGePoint3d low = front ? OdGePoint3d(3000020, -2000000 + c.at, 75) : OdGePoint3d(2999750 + c.at, -1999980, 75);
    const OdGePoint3d high = front ? OdGePoint3d(3003980, -2000000 + c.at, 2925) : OdGePoint3d(2999750 + c.at, -1996020, 2925);
    // The row stands in one plane: its box is that of its two far corners turned.
    OdGeExtents3d turned;
    turned.addPoint(OdGePoint3d(low).transformBy(turn));
    turned.addPoint(OdGePoint3d(high).transformBy(turn));
    Road road;
    RunRoad(std::string("wall-") + c.name + "-" + line + "-" + std::to_string(static_cast<int>(c.turn)), script, road,
            false, 0, false, "", "3000000,-2000000\n3004000,-2000000\n3004000,-1997000\n3000000,-1997000\n|250",
            c.generation);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ExpectRows(road.db.get(), {{19, 150}}, turned.minPoint(), turned.maxPoint()), 1) << road.output;
    if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
  }
}

// The same wall's row, laid up the side view, has its bars in one plane with its path (the path keeps the
// side view's normal): the distance editor opens on the row line, whose new count spreads the row, 19 x 150
// becoming 15 x 190 over the same 2850. Seen bar to bar across their one plane, every spacing was 0 and
// the count was refused.
TEST(PlaceRoad, AWallsRowLaidUpItsSideViewTakesANewCountInTheDistanceEditor) {
  const std::string script =
      "OPEN\nplace-bar-element.dwg\n" + kRowAt150Sheets +
      "YlRcMakeDefBar\n#2A\n3000000,-2000000\n3004000,-2000000\n\n3002000,-1999000\ndrag 5,5\n0,0\n\n\n36,0\n36,3000\n"
      "YlRcRowDist\n#3B\n\n!window 129\ntype 1006 \"16\"\nkey 1006 enter\nclick 1004\nok\n!end\n"
      "SAVE\nplace-bar.dwg\nQUIT\n";
  Road road;
  RunRoad("wall-distances", script, road, false, 0, false, "",
          "3000000,-2000000\n3004000,-2000000\n3004000,-1997000\n3000000,-1997000\n|250", 1006);
  if (HasFatalFailure()) return;
  std::vector<std::vector<std::pair<double, double>>> rows;
  for (const OdDbObjectId& id : CutReferences(road.db.get()))
    if (YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(id.openObject()); !row.isNull()) rows.push_back(Runs(row.get()));
  EXPECT_EQ(rows, (std::vector<std::vector<std::pair<double, double>>>{{{15, 190}}})) << road.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

}  // namespace

namespace {

// Section 1-1 of a beam 6000 x 600 made in front view, cut at x = 3000 with its depth towards +x and placed
// at 7000,300: a view off the origin that shows the section seen from -x, its X axis against the world's.
// A bar drawn over its bottom face in the drawing's coordinates, put back at its first point (in the
// view's coordinates, which the placement makes current) and laid in the elevation 150 from the beam's
// end stands in the section's concrete, from cover to cover across the beam.
const char* const kSectionAwayFromTheOrigin =
    "OPEN\nplace-bar-element.dwg\n"
    "YlRcMakeCutView\n3000,-100\n3000,700\n3100,300\n7000,300\n0\n7000,-500\n0\n"
    "!dialog\nexpect 135 { tab 0; select 1094 \"10 505\"; select 1096 \"R\"; select 1013 \"16.0\"; tab 1; click 1015 }\n!end\n"
    "!dialog\nexpect 135 { click 1116 }\n!end\n!dialog\nexpect 134 { click 1099 }\n!end\n"
    "!dialog\nexpect 132 { tab 0; click 1122 }\n!end\n"
    "YlRcMakeDefBar\n#32\n7000,-300\n7300,-300\n\n7150,0\ndrag 5,5\n300,0\n\n\n#2A\n0,0\n\n150,0\n\n";

TEST(PlaceRoad, ABarDefinedInASectionAwayFromTheOriginStandsInTheSection) {
  const std::string script = std::string(kSectionAwayFromTheOrigin) + "SAVE\nplace-bar.dwg\nQUIT\n";
  Road road;
  RunRoad("section", script, road, false, 0, false, "", "0,0\n6000,0\n6000,600\n0,600\n|300", 1006);
  if (HasFatalFailure()) return;
  EXPECT_NE(road.output.find("Select a rebar object in a cut view:#32"), std::string::npos) << road.output;
  int bars = 0;
  OdDbBlockTableRecordPtr space = road.db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(it->objectId().openObject());
    if (bar.isNull()) continue;
    ++bars;
    ExpectExtents(*bar, OdGePoint3d(178, 20, 28), OdGePoint3d(178, 280, 28));
  }
  EXPECT_EQ(bars, 1) << road.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

// The same section, then closed stirrups defined in it and laid along the elevation in a row at 150, the
// row described in the elevation, the schedule placed below the beam, written as DXF and painted twice:
// the section's frame holds what the view shows, the section (7000..7300 by -300..300) with its bar cuts
// and its title below it (from 7000,-500), a tenth of the larger side round them, and nothing of the
// elevation, the row's dimension or the schedule.
const char* const kStirrupsLaidAndDescribed =
    "!dialog\nexpect 135 { tab 1; click 1038; select 1094 \"B500B\"; select 1096 \"B\"; select 1013 \"8.0\"; "
    "type 1052 \"3\"; click 1015 }\n!end\n"
    "!dialog\nexpect 135 { select 1113 4; click 1116 }\n!end\n!dialog\nexpect 134 { click 1099 }\n!end\n"
    "!dialog\nexpect 132 { tab 1; select 1153 1; type 1136 \"150\"; key 1136 enter; click 1122 }\n!end\n"
    "!dialog\nexpect 134 { ok }\n!end\n!dialog\nexpect 132 { ok }\n!end\n"
    "YlRcMakeDefBar\n#32\n7000,-300\n7300,-300\n7300,300\n7000,300\nC\n7150,0\ndrag 5,5\n300,0\n\n\n"
    "#2A\n0,300\n6000,300\n"
    "SETVAR\nPICKBOX\n5\nYlRcRowDesc\n#53\ndrag 3000,-200\n3000,-200\ndrag 3000,-350\n3000,-350\n";
const char* const kScheduleBelowTheBeam = "!dialog\nexpect 165 { check 1001 0; ok }\n!end\nYlRcBarTable\ndrag 0,-1500\n!window 126\nclick 1046\nok\n!end\n0,-1500\n";

TEST(PlaceRoad, TheSectionsFrameHoldsTheSectionAfterItsStirrupsAreLaidDescribedAndScheduled) {
  const std::string script =
      std::string(kSectionAwayFromTheOrigin) + kStirrupsLaidAndDescribed + kScheduleBelowTheBeam +
      "DXFOUT\nsection.dxf\n\nPNGOUT\nsection.png\n\n\nPNGOUT\nsection.png\n\n\nSAVE\nplace-bar.dwg\nQUIT\n";
  Road road;
  RunRoad("section-frame", script, road, false, 0, false, "", "0,0\n6000,0\n6000,600\n0,600\n|300", 1006);
  if (HasFatalFailure()) return;
  EXPECT_NE(road.output.find("Select a bar cut or a row dimension:#53"), std::string::npos) << road.output;
  std::map<std::string, int> kinds;
  OdGeExtents3d section;
  OdDbBlockTableRecordPtr space = road.db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    ++kinds[std::string(win::utf16ToUtf8(object->isA()->name().c_str()))];
    YlRcCutViewPtr view = YlRcCutView::cast(object);
    if (view.isNull()) continue;
    OdGeExtents3d frame;
    for (const OdGePoint3d& corner : view->getCorners()) frame.addPoint(corner);
    // The section's view is the one right of the elevation's.
    if (frame.isValidExtents() && frame.minPoint().x > 6000) section = frame;
  }
  // What the steps made: the stirrups' row with its cuts, its dimension and description, the schedule.
  EXPECT_EQ(kinds["YlRcBarRowReference"], 1) << road.output;
  EXPECT_EQ(kinds["YlShBarRowDimension"], 1) << road.output;
  EXPECT_EQ(kinds["YlShBarDescription"], 1) << road.output;
  EXPECT_EQ(kinds["YlShTable"], 1) << road.output;
  OdGeExtents3d title;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbTextPtr text = OdDbText::cast(it->objectId().openObject());
    OdGeExtents3d box;
    if (!text.isNull() && text->getGeomExtents(box) == eOk && box.minPoint().x > 6000) title.addExt(box);
  }
  ASSERT_TRUE(title.isValidExtents());
  OdGeExtents3d shown(OdGePoint3d(7000, -300, 0), OdGePoint3d(7300, 300, 0));
  shown.addExt(title);
  const double margin = std::max(shown.maxPoint().x - shown.minPoint().x, shown.maxPoint().y - shown.minPoint().y) / 10;
  EXPECT_TRUE(section.minPoint().isEqualTo(shown.minPoint() - OdGeVector3d(margin, margin, 0), OdGeTol(1e-6)))
      << section.minPoint().x << "," << section.minPoint().y;
  EXPECT_TRUE(section.maxPoint().isEqualTo(shown.maxPoint() + OdGeVector3d(margin, margin, 0), OdGeTol(1e-6)))
      << section.maxPoint().x << "," << section.maxPoint().y;
  // Clear of the elevation (to x 6000) and the schedule (from y -1500 down).
  EXPECT_GT(section.minPoint().x, 6000);
  EXPECT_GT(section.minPoint().y, -1500);
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

// The groups DXF text gives each object, by handle; what an entity drew for readers without its class (a
// byte count and its hex chunks) is left out.
std::map<std::string, std::string> GroupsByHandle(const std::string& dxf) {
  std::istringstream in(dxf);
  std::vector<std::pair<std::string, std::string>> groups;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    auto trim = [](std::string& t) {
      while (!t.empty() && (t.back() == '\r' || t.back() == ' ')) t.pop_back();
      t.erase(0, t.find_first_not_of(' '));
    };
    trim(code);
    trim(value);
    groups.emplace_back(code, value);
  }
  std::map<std::string, std::string> byHandle;
  for (std::size_t i = 0; i < groups.size();) {
    std::size_t end = i + 1;
    while (end < groups.size() && groups[end].first != "0") ++end;
    std::string handle, text;
    for (std::size_t k = i; k < end; ++k) {
      if (groups[k].first == "5" && handle.empty()) handle = groups[k].second;
      if (groups[k].first == "92" && k + 1 < end && groups[k + 1].first == "310") {
        while (k + 1 < end && groups[k + 1].first == "310") ++k;
        continue;
      }
      text += groups[k].first + " " + groups[k].second + "\n";
    }
    if (!handle.empty()) byHandle[handle] = text;
    i = end;
  }
  return byHandle;
}

// `back`, read from `dxf`, the DXF text of `db`, as OPEN and DXFIN of a .dxf read it: every rebar object
// again under its handle with its class and owner, every rebar entity with its layer, colour, line type and
// weight, and each written again gives the groups it gave: whatever its DXF form carries comes back. What
// was read draws and saves, and the save reads back strictly. The classes met, by name, go to `met`.
void ExpectReadAsWritten(OdDbDatabase* db, const std::string& dxf, OdDbDatabase* back, std::set<std::string>& met) {
  const std::map<std::string, std::string> written = GroupsByHandle(dxf), again = GroupsByHandle(odDbSaveDxf(back));
  // A line type not set is the layer's.
  auto linetype = [](const OdDbEntity* e) {
    const std::string name = win::utf16ToUtf8(e->linetype().c_str());
    return name.empty() ? std::string("ByLayer") : name;
  };
  for (OdUInt64 h = 1; h < static_cast<OdUInt64>(db->handseed()); ++h) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    OdDbObjectPtr object = id.isNull() || id.isErased() ? OdDbObjectPtr() : id.openObject();
    if (object.isNull()) continue;
    const std::string name = win::utf16ToUtf8(object->isA()->name().c_str());
    if (name.rfind("Yl", 0) != 0 && name.rfind("TZ", 0) != 0) continue;
    met.insert(name);
    const std::string what = name + " " + win::utf16ToUtf8(OdDbHandle(h).ascii().c_str());
    OdDbObjectPtr read = back->getOdDbObjectId(OdDbHandle(h)).openObject();
    if (read.isNull()) {
      ADD_FAILURE() << what << " is not read back";
      continue;
    }
    EXPECT_EQ(read->isA(), object->isA()) << what;
    EXPECT_EQ(static_cast<OdUInt64>(read->ownerId().getHandle()), static_cast<OdUInt64>(object->ownerId().getHandle())) << what;
    OdDbEntityPtr entity = OdDbEntity::cast(object), readEntity = OdDbEntity::cast(read);
    if (!entity.isNull()) {
      ASSERT_FALSE(readEntity.isNull()) << what;
      EXPECT_EQ(win::utf16ToUtf8(readEntity->layer().c_str()), win::utf16ToUtf8(entity->layer().c_str())) << what;
      EXPECT_EQ(readEntity->colorIndex(), entity->colorIndex()) << what;
      EXPECT_EQ(linetype(readEntity.get()), linetype(entity.get())) << what;
      EXPECT_EQ(readEntity->lineWeight(), entity->lineWeight()) << what;
      EXPECT_EQ(readEntity->linetypeScale(), entity->linetypeScale()) << what;
      OdGeExtents3d box;
      readEntity->getGeomExtents(box);
    }
    const std::string handle = win::utf16ToUtf8(OdDbHandle(h).ascii().c_str());
    auto first = written.find(handle), second = again.find(handle);
    if (first == written.end()) continue;  // no DXF form: left out of the text
    ASSERT_NE(second, again.end()) << what;
    EXPECT_EQ(second->second, first->second) << what;
  }
  // The save draws every rebar entity read for the graphics it leaves.
  OdDbFileReadOptions strict;
  strict.strict = true;
  const std::vector<OdUInt8> saved = odDbSaveDrawing(back);
  EXPECT_FALSE(odDbLoadDrawing(saved.data(), saved.size(), strict).isNull());
}

// The drawing written as DXF and read back with the plug-ins loaded, without a warning.
void ExpectDxfRoundTrip(OdDbDatabase* db, std::set<std::string>& met) {
  const std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr back = ReadDxfWithoutWarnings(dxf);
  ASSERT_FALSE(back.isNull());
  ExpectReadAsWritten(db, dxf, back.get(), met);
}

// The road's drawing and the section's (descriptions, a row dimension, a schedule) through DXF and back, in
// this process and through the host's DXFOUT, DXFIN, LIST and SAVEAS; a damaged and a cut DXF text of it.
TEST(PlaceRoad, EveryRebarObjectOfTheRoadComesBackFromDxf) {
  std::set<std::string> met;
  Road road;
  // The host writes the road's drawing as DXF, reads it with DXFIN, lists it and saves it as a drawing.
  std::string script = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar.scr");
  const std::size_t quit = script.rfind("QUIT");
  ASSERT_NE(quit, std::string::npos);
  script.replace(quit, 4, "DXFOUT\nroad.dxf\nDXFIN\nroad.dxf\nLIST\nALL\n\nSAVEAS\nfrom-dxf.dwg\nQUIT");
  RunRoad("dxf-road", script, road);
  if (HasFatalFailure()) return;
  ExpectDxfRoundTrip(road.db, met);
  {
    OdDbFileReadOptions strict;
    strict.strict = true;
    OdDbDatabasePtr fromHost = odDbReadFile(OdString(win::utf8ToUtf16((road.dir / "from-dxf.dwg").string()).c_str()), strict);
    ASSERT_FALSE(fromHost.isNull()) << road.output;
    EXPECT_EQ(road.output.find("not understood"), std::string::npos) << road.output;
    ExpectReadAsWritten(road.db, readAll(road.dir / "road.dxf"), fromHost.get(), met);
  }
  {
    // The scheme damaged in the text: a colour that is no number is told with its line, and only the scheme
    // is left out; the text cut short inside the scheme gives no drawing and says where.
    const std::string dxf = odDbSaveDxf(road.db);
    const std::size_t at = dxf.find("\nYLRCBARSUMMARY\r\n  5\r\n"), layer = dxf.find("\n  8\r\n", at);
    ASSERT_NE(layer, std::string::npos);
    const std::size_t after = dxf.find('\n', layer + 7) + 1;
    const std::string damaged = dxf.substr(0, after) + " 62\r\nred\r\n" + dxf.substr(after);
    std::vector<OdString> told;
    OdDbFileReadOptions options;
    options.warnings = &told;
    OdDbDatabasePtr read = odDbLoadDxf(damaged.data(), damaged.size(), options);
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(win::utf16ToUtf8(told[0].c_str()).find("YLRCBARSUMMARY not understood: DXF damaged at line"), std::string::npos);
    int left = 0;
    for (OdUInt64 h = 1; h < static_cast<OdUInt64>(road.db->handseed()); ++h) {
      OdDbObjectPtr object = road.db->getOdDbObjectId(OdDbHandle(h)).openObject();
      if (object.isNull() || (object->isA()->name().left(2) != OdString(u"Yl") && object->isA()->name().left(2) != OdString(u"TZ"))) continue;
      if (read->getOdDbObjectId(OdDbHandle(h)).openObject().isNull()) {
        ++left;
        EXPECT_EQ(object->isA()->name(), OdString(u"YlRcBarSummary"));
      }
    }
    EXPECT_EQ(left, 1);
    const std::string cut = dxf.substr(0, after);
    try {
      odDbLoadDxf(cut.data(), cut.size(), options);
      ADD_FAILURE() << "a DXF text cut short reads";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eBadDxfSequence);
      EXPECT_NE(win::utf16ToUtf8(e.description().c_str()).find("line"), std::string::npos);
    }
  }
  const fs::path first = road.dir;
  Road section;
  const std::string sectionScript = std::string(kSectionAwayFromTheOrigin) + kStirrupsLaidAndDescribed +
                                    kScheduleBelowTheBeam + "SAVE\nplace-bar.dwg\nQUIT\n";
  RunRoad("dxf-section", sectionScript, section, false, 0, false, "", "0,0\n6000,0\n6000,600\n0,600\n|300", 1006);
  if (HasFatalFailure()) return;
  ExpectDxfRoundTrip(section.db, met);
  std::string names;
  for (const std::string& n : met) names += n + " ";
  std::printf("classes met: %s\n", names.c_str());
  if (!::testing::Test::HasFailure()) {
    fs::remove_all(first);
    fs::remove_all(section.dir);
  }
}

}  // namespace

namespace {

// The slab of one's own as a user starts the application, MobrelRC.exe, 5000 x 4000 x 200 in plan: the
// bottom bars of 12 both ways at 150 (mark 1 along x, laid across the side cut; mark 2 along y, laid across
// the front view), then, with the plan's level "Top" current (a cover of 25), the top bars over the support
// at x = 0, from the face to a free end at 1200. Every row lies within the slab's outline less the cover of
// 20, at its layer's depth, where LIST says: its first bar the first edge distance from the start of its
// line, its last the second from the end. The saved drawing reads back strictly, and the DXF the run wrote
// carries each bar's graphics where the bar is.
TEST(PlaceRoad, TheSlabThroughTheLauncherHasItsBarsInTheConcreteWhereListSays) {
  const std::string sheet = "!dialog\nexpect 135 { tab 0; select 1094 \"10 505\"; select 1096 \"R\"; select 1013 \"12.0\"; "
                            "tab 1; click 1015 }\n!end\n!dialog\nexpect 135 { click 1116 }\n!end\n"
                            "!dialog\nexpect 134 { click 1099 }\n!end\n";
  // The laying sheet's row page at 150 across cut `cut`, the row sheet and the laying sheet kept.
  auto row = [&](const char* cut) {
    return sheet + "!dialog\nexpect 132 { tab 1; select 1153 " + cut +
           "; type 1136 \"150\"; key 1136 enter; click 1122 }\n!end\n"
           "!dialog\nexpect 134 { ok }\n!end\n!dialog\nexpect 132 { ok }\n!end\n";
  };
  const std::string bottom =
      "OPEN\nplace-bar-element.dwg\n" +
      row("1") + "YlRcMakeDefBar\n#2A\n0,0\n5000,0\n\n600,100\ndrag 5,5\n0,0\n\n\n0,0\n4000,0\n" +
      row("0") + "YlRcMakeDefBar\n#2A\n0,0\n0,4000\n\n100,600\ndrag 5,5\n0,0\n\n\n0,0\n5000,0\n" +
      "SAVE\nplace-bar.dwg\nQUIT\n";
  Road road;
  RunRoad("slab-launcher", bottom, road, true, 0, false, "", "0,0\n5000,0\n5000,4000\n0,4000\n|200");
  if (HasFatalFailure()) return;
  // The plan's levels come from the road's test plug-in, which cannot go before the launcher's loader: the
  // host alone sets them, over the profile's layer standard.
  std::ofstream(road.dir / "levels.scr") << "OPEN\nplace-bar.dwg\nROADTOPLEVEL\nSAVE\nslab-levels.dwg\nQUIT\n";
  const int status = std::system(("cd '" + road.dir.string() + "' && TZRCBIN='" +
                                  (road.dir / "appdata" / "Yldon" / "MOBREL RC" / "BIN").string() + "' TZRCDAT='" +
                                  ORVA_BIN_DIR + "/DAT' ORVA_REGISTRY='" + (road.dir / "registry.db").string() +
                                  "' timeout 120 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /ld PvReoConcrete.orx /ld '" +
                                  PLACE_ROAD + "/RoadElement.orx' /b levels.scr > levels.txt 2>&1")
                                     .c_str());
  ASSERT_EQ(status, 0) << readAll(road.dir / "levels.txt");
  const std::string top = (road.dir / "top.scr").string();
  std::ofstream(top) << "OPEN\nslab-levels.dwg\n" + row("1") +
                            "YlRcMakeDefBar\n#2A\n0,0\n1200,0\n\n600,100\ndrag 5,5\n0,0\n\n\n0,0\n4000,0\n"
                            "LIST\nALL\n\nSAVE\nplace-bar.dwg\nSETVAR\nPROXYGRAPHICS\n1\nDXFOUT\nslab.dxf\nQUIT\n";
  Launch(road.dir, top, road.output);
  if (HasFatalFailure()) return;
  {
    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    road.db = odDbReadFile(OdString(win::utf8ToUtf16((road.dir / "place-bar.dwg").string()).c_str()), strict);
    ASSERT_FALSE(road.db.isNull()) << road.output;
    for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  }

  // LIST's row line by the row's handle: "<first> - <count> x <spacing> - <last>" and the line's length.
  struct Listed {
    double first = 0, spacing = 0, last = 0, length = 0;
    int count = 0;
  };
  std::map<std::string, Listed> listed;
  {
    std::string handle;
    std::istringstream lines(road.output);
    for (std::string line; std::getline(lines, line);) {
      if (const size_t at = line.find("Handle = "); at != std::string::npos) handle = line.substr(at + 9);
      Listed& l = listed[handle];
      if (const size_t at = line.find("!!!Row :"); at != std::string::npos)
        std::sscanf(line.c_str() + at + 8, " %lf - %d x %lf - %lf", &l.first, &l.count, &l.spacing, &l.last);
      if (const size_t at = line.find("!!!Length :"); at != std::string::npos)
        std::sscanf(line.c_str() + at + 11, " %lf", &l.length);
    }
  }

  // The rows by their mark's bar: along x from face to face, along y from face to face, and the top bar.
  const double cover = 20, radius = 6;
  const struct {
    const char* what;
    long length;       // of the row's bars
    int along;         // the axis the row is laid along
    double z;          // the bars' axis
    double from, to;   // the bars' extents along their own axis
  } expected[] = {
      {"bottom along x", 4960, 1, -200 + cover + radius, 20, 4980},
      {"bottom along y", 3960, 0, -200 + cover + radius, 20, 3980},
      {"top along x", 1180, 1, -25 - radius, 20, 1200},
  };
  std::map<std::string, std::pair<std::string, OdGeExtents3d>> rows;  // by what, the handle and the extents
  OdDbBlockTableRecordPtr space = road.db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarRowReferencePtr r = YlRcBarRowReference::cast(it->objectId().openObject());
    if (r.isNull()) continue;
    OdGeExtents3d box;
    ASSERT_EQ(r->getGeomExtents(box), eOk);
    // Marks 1, 2 and 3 in the order the script defines them.
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(r->getBarDefinitionId().openObject());
    ASSERT_FALSE(definition.isNull());
    int32_t mark = 0;
    definition->getNrItem(&mark);
    ASSERT_TRUE(mark >= 1 && mark <= 3) << mark;
    const char* what = expected[mark - 1].what;
    EXPECT_EQ(rows.count(what), 0u) << what;
    rows[what] = {std::string(win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())), box};
  }
  ASSERT_EQ(rows.size(), 3u) << road.output;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.what);
    ASSERT_EQ(rows.count(e.what), 1u);
    const auto& [handle, box] = rows[e.what];
    const int own = 1 - e.along;  // the bars' own axis
    EXPECT_NEAR(box.maxPoint()[own] - box.minPoint()[own], static_cast<double>(e.length), 1e-6);
    EXPECT_NEAR(box.minPoint()[own], e.from, 1e-6);
    EXPECT_NEAR(box.maxPoint()[own], e.to, 1e-6);
    EXPECT_NEAR(box.minPoint().z, e.z, 1e-6);
    EXPECT_NEAR(box.maxPoint().z, e.z, 1e-6);
    // Within the outline less the cover: along the bars to their ends, across them their surface.
    EXPECT_GE(box.minPoint()[own], cover - 1e-6);
    EXPECT_LE(box.maxPoint()[own], (own == 0 ? 5000 : 4000) - cover + 1e-6);
    EXPECT_GE(box.minPoint()[e.along] - radius, cover - 1e-6);
    EXPECT_LE(box.maxPoint()[e.along] + radius, (e.along == 0 ? 5000 : 4000) - cover + 1e-6);
    EXPECT_GE(box.minPoint().z - radius, -200 + cover - 1e-6);
    EXPECT_LE(box.maxPoint().z + radius, -cover + 1e-6);
    // Where LIST says: the line from 0 along the slab, its bars from the first edge distance to the last.
    ASSERT_EQ(listed.count(handle), 1u) << handle << "\n" << road.output;
    const Listed& l = listed[handle];
    EXPECT_GT(l.count, 0) << road.output;
    EXPECT_NEAR(l.spacing, 150, 1e-4);
    EXPECT_NEAR(l.first + l.count * l.spacing + l.last, l.length, 1e-3);
    EXPECT_NEAR(l.length, e.along == 0 ? 5000 : 4000, 1e-3);
    EXPECT_NEAR(box.minPoint()[e.along], l.first, 1e-3);
    EXPECT_NEAR(box.maxPoint()[e.along], l.length - l.last, 1e-3);
  }
  // The two bottom rows keep the edge distances the sheet shows, the same at both ends.
  EXPECT_NEAR(listed[rows["bottom along x"].first].first, 50, 1e-4);
  EXPECT_NEAR(listed[rows["bottom along x"].first].last, 50, 1e-4);

  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::map<std::string, OdGeExtents3d> drawn;
  ExpectProxiesWhereTheEntitiesDraw(road.db, road.dir / "slab.dxf", drawn);
  if (HasFatalFailure()) return;
  // A row's graphics are its bars: about their axes, no farther than their radius.
  for (const auto& [what, row] : rows) {
    SCOPED_TRACE(what);
    ASSERT_EQ(drawn.count(row.first), 1u) << row.first;
    const OdGeExtents3d& g = drawn[row.first];
    ASSERT_TRUE(g.isValidExtents());
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(g.minPoint()[i], row.second.minPoint()[i] + 1e-6);
      EXPECT_GE(g.minPoint()[i], row.second.minPoint()[i] - radius - 1e-6);
      EXPECT_GE(g.maxPoint()[i], row.second.maxPoint()[i] - 1e-6);
      EXPECT_LE(g.maxPoint()[i], row.second.maxPoint()[i] + radius + 1e-6);
    }
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

}  // namespace

namespace {

// The beam job on a drawing of one's own, as a user starts the application (MobrelRC.exe, with the host's
// plot module on its command line): the beam 6000 x 600, 300 deep, made in front view; section 1-1 at
// x = 3000 placed at 7000,300 with a bar laid from it; closed stirrups of 8 defined in the section and laid
// along the elevation at 150, the row described; the U bar of 16 laid from the face; the schedule below the
// beam; the drawing saved, written as DXF, painted and plotted to PDF; then ERASE of everything but the
// schedule. Every bar lies within the formwork less the cover, the stirrups' cuts within the section's
// frame, and that frame round the section and its title alone; nothing temporary stays; the drawing reads
// back strictly and the DXF's graphics are where the entities draw, the concrete among them; after the
// ERASE no bar is left and the schedule lists none. The picture and the PDF's pages stay in the build's
// folder place_road/beam-job for a look.
TEST(PlaceRoad, TheBeamJobThroughTheLauncherKeepsItsBarsInTheConcreteAndErasesWhole) {
  // The U bar once: Enter places it where it was laid, and Enter at the next copy ends the laying.
  const std::string script =
      std::string(kSectionAwayFromTheOrigin) + kStirrupsLaidAndDescribed + kUBarLaidFromAFace + "\n\n" + kScheduleBelowTheBeam +
      "SAVE\nplace-bar.dwg\nSETVAR\nPROXYGRAPHICS\n1\nDXFOUT\nbeam.dxf\nPNGOUT\nbeam.png\n\n\n"
      "PLOT\n\nPdf Printer\nA3\nLandscape\nNo\nExtents\nFit\nYes\n.\n1\nYes\nbeam.pdf\nNo\n"
      "ERASE\nALL\nR\n#last\n\nSAVEAS\nerased.dwg\nQUIT\n";
  const fs::path printers = fs::temp_directory_path() / ("orva-beam-printers-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(printers) << "printer=Pdf Printer\nport=FILE:\noutput=pdf\ndpi=150\npaper=8,2970,4200,A3\nform=A3\n";
  ::setenv("ORVA_PRINTERS", printers.c_str(), 1);
  Road road;
  road.launcherArgs = "/ld OrvaHostPlot.orx";
  RunRoad("beam-job", script, road, true, 0, false, "", "0,0\n6000,0\n6000,600\n0,600\n|300", 1006);
  ::unsetenv("ORVA_PRINTERS");
  fs::remove(printers);
  if (HasFatalFailure()) return;

  // The pictures for a look: the painted drawing and the plotted page.
  const fs::path kept = fs::path(PLACE_ROAD) / "beam-job";
  fs::remove_all(kept);
  fs::create_directories(kept);
  ASSERT_TRUE(fs::exists(road.dir / "beam.png")) << road.output;
  ASSERT_TRUE(fs::exists(road.dir / "beam.pdf")) << road.output;
  fs::copy_file(road.dir / "beam.png", kept / "beam.png");
  fs::copy_file(road.dir / "beam.pdf", kept / "beam.pdf");
  if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0)
    EXPECT_EQ(std::system(("pdftoppm -png -r 40 '" + (kept / "beam.pdf").string() + "' '" + (kept / "beam-page").string() + "'").c_str()), 0);

  const double cover = 20;
  OdGeExtents3d concrete;
  OdGeExtents3d section;
  std::map<std::string, int> kinds;
  std::vector<OdGeExtents3d> bars, cuts;
  OdDbBlockTableRecordPtr space = road.db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    const std::string kind = win::utf16ToUtf8(e->isA()->name().c_str());
    ++kinds[kind];
    if (YlRcFormworkPtr element = YlRcFormwork::cast(e); !element.isNull()) ASSERT_TRUE(element->getElementExtents(concrete));
    OdGeExtents3d box;
    if (kind == "YlRcBarReference" || kind == "YlRcBarRowReference") {
      ASSERT_EQ(e->getGeomExtents(box), eOk) << kind;
      bars.push_back(box);
    }
    if (IsBarCutClass(kind) && e->getGeomExtents(box) == eOk && box.minPoint().x > 6000) cuts.push_back(box);
    if (YlRcCutViewPtr view = YlRcCutView::cast(e); !view.isNull()) {
      OdGeExtents3d frame;
      for (const OdGePoint3d& corner : view->getCorners()) frame.addPoint(corner);
      if (frame.isValidExtents() && frame.minPoint().x > 6000) section = frame;
    }
  }
  ASSERT_TRUE(concrete.isValidExtents());
  EXPECT_TRUE(concrete.minPoint().isEqualTo(OdGePoint3d(0, 0, 0), OdGeTol(1e-6))) << concrete.minPoint().x << "," << concrete.minPoint().y << "," << concrete.minPoint().z;
  EXPECT_TRUE(concrete.maxPoint().isEqualTo(OdGePoint3d(6000, 300, 600), OdGeTol(1e-6))) << concrete.maxPoint().x << "," << concrete.maxPoint().y << "," << concrete.maxPoint().z;
  // The bar laid from the section, the stirrups' row and the U bar, each within the concrete less the cover.
  EXPECT_EQ(bars.size(), 3u) << road.output;
  for (const OdGeExtents3d& b : bars)
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(b.minPoint()[i], concrete.minPoint()[i] + cover - 1e-6) << "axis " << i;
      EXPECT_LE(b.maxPoint()[i], concrete.maxPoint()[i] - cover + 1e-6) << "axis " << i;
    }
  EXPECT_EQ(kinds["YlShTable"], 1) << road.output;
  EXPECT_EQ(kinds["YlShBarRowDimension"], 1) << road.output;
  // The schedule by mark: pieces and profile as its rows give them.
  std::map<std::string, std::pair<std::string, std::string>> scheduled;
  int32_t stirrups = 0;
  std::string label;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (YlShTablePtr table = YlShTable::cast(object); !table.isNull()) {
      const TableRowArray& rows = static_cast<const YlShTable*>(table.get())->getTable();
      for (int32_t r = 0; r < rows.rowCount(); ++r) {
        const TableRow* row = rows.rowAt(r);
        ASSERT_GE(row->cellCount(), 3);
        auto text = [&](int c) { return row->cellAt(c)->text() ? win::utf16ToUtf8(row->cellAt(c)->text()) : std::string(); };
        scheduled[text(0)] = {text(1), text(2)};
      }
    }
    if (YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(object); !row.isNull()) stirrups = row->getNrBar(false);
    // The row's description: its bubble's mark and the label beside it.
    if (std::string(win::utf16ToUtf8(object->isA()->name().c_str())) == "YlShBarDescription") {
      OdGiRecorder r;
      r.setDatabase(road.db);
      r.draw(OdDbEntity::cast(object).get());
      for (const OdGiRecord& rec : r.records())
        if (rec.kind == OdGiRecord::kText && rec.text.getLength() > 1) label = win::utf16ToUtf8(rec.text.c_str());
    }
  }
  // The U bar of 16 chosen in its sheet's group: its profile 16, not the stirrups' 8 the point page kept.
  ASSERT_EQ(scheduled.count("4"), 1u) << road.output;
  EXPECT_EQ(scheduled["4"].first, "1");
  EXPECT_EQ(scheduled["4"].second, "16");
  // The stirrups as laid: the schedule's pieces and the label's count are the bars the row holds.
  EXPECT_EQ(stirrups, 40);
  ASSERT_EQ(scheduled.count("3"), 1u) << road.output;
  EXPECT_EQ(scheduled["3"].first, std::to_string(stirrups));
  EXPECT_EQ(label.rfind(std::to_string(stirrups) + "%%c", 0), 0u) << label;
  // The stirrups' cuts within the section's frame, and the frame round the section and its title alone:
  // clear of the elevation (to x 6000) and the schedule (from y -1500 down).
  ASSERT_TRUE(section.isValidExtents());
  EXPECT_FALSE(cuts.empty()) << road.output;
  for (const OdGeExtents3d& c : cuts) {
    EXPECT_TRUE(section.contains(c.minPoint()) && section.contains(c.maxPoint()))
        << c.minPoint().x << "," << c.minPoint().y << " .. " << c.maxPoint().x << "," << c.maxPoint().y;
  }
  EXPECT_LE(section.minPoint().x, 7000);
  EXPECT_GE(section.maxPoint().x, 7300);
  EXPECT_LE(section.minPoint().y, -300);
  EXPECT_GE(section.maxPoint().y, 300);
  EXPECT_GT(section.minPoint().x, 6000);
  EXPECT_GT(section.minPoint().y, -1500);

  // Nothing temporary in the file: the one cut of that name is the section the view laid for itself, which
  // its image pictures (the view finds its own section by that name).
  const std::string dxfText = readAll(road.dir / "beam.dxf");
  EXPECT_EQ(dxfText.find("YLRCTMPCUT"), dxfText.rfind("YLRCTMPCUT"));
  {
    YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(road.db->getOdDbObjectId(OdDbHandle(0x32)).openObject());
    ASSERT_FALSE(image.isNull());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(it->objectId().openObject());
      if (!cut.isNull() && cut->isTempCut()) EXPECT_EQ(it->objectId(), image->get3dCut());
    }
  }
  // The concrete's graphics where it is, its element and its cuts.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    std::map<std::string, OdGeExtents3d> drawn;
    ExpectProxiesWhereTheEntitiesDraw(road.db, road.dir / "beam.dxf", drawn,
                                      {"YlRcFormwork", "YlRcFormworkCut", "YlRcFormworkCut2d", "YlRcBarReference",
                                       "YlRcBarRowReference"});
    if (HasFatalFailure()) return;
    int formwork = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      if (YlRcFormwork::cast(it->objectId().openObject()).isNull()) continue;
      ++formwork;
      const OdGeExtents3d& g = drawn[win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())];
      ASSERT_TRUE(g.isValidExtents());
      EXPECT_TRUE(g.minPoint().isEqualTo(concrete.minPoint(), OdGeTol(1e-6))) << g.minPoint().x << "," << g.minPoint().y << "," << g.minPoint().z;
      EXPECT_TRUE(g.maxPoint().isEqualTo(concrete.maxPoint(), OdGeTol(1e-6))) << g.maxPoint().x << "," << g.maxPoint().y << "," << g.maxPoint().z;
    }
    EXPECT_EQ(formwork, 1);
  }

  // After the ERASE: no bar and no cut of one, the schedule empty, nothing temporary.
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr erased;
  try {
    erased = odDbReadFile(OdString(win::utf8ToUtf16((road.dir / "erased.dwg").string()).c_str()), strict);
  } catch (const OdError& e) {
    FAIL() << "erased.dwg: " << OdAnsiString(e.description()).c_str();
  }
  ASSERT_FALSE(erased.isNull()) << road.output;
  std::map<std::string, int> left;
  OdDbBlockTableRecordPtr erasedSpace = erased->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = erasedSpace->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    ++left[win::utf16ToUtf8(object->isA()->name().c_str())];
    if (YlShTablePtr table = YlShTable::cast(object); !table.isNull())
      EXPECT_EQ(static_cast<const YlShTable*>(table.get())->getTable().rowCount(), 0);
  }
  EXPECT_EQ(left["YlShTable"], 1) << road.output;
  for (const char* gone : {"YlRcBarReference", "YlRcBarRowReference", "YlRcBarCut", "YlRcBarRowCut", "YlRcBarCutRing"})
    EXPECT_EQ(left[gone], 0) << gone << "\n" << road.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(road.dir);
}

}  // namespace

namespace {

// The settings store of a drawing of the road, read back strictly with the base plug-in's classes.
bool SettingsOf(const fs::path& drawing, TZDataStore& store) {
  EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx")).isNull());
  OdDbDatabasePtr db = road::ReadRoadStrict(drawing);
  if (db.isNull()) return false;
  OdDbDictionaryPtr dict = db->getNamedObjectsDictionaryId().safeOpenObject();
  YlShDrawingSettingPtr setting =
      YlShDrawingSetting::cast(dict->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY), OdDb::kForRead).get());
  if (setting.isNull()) return false;
  setting->getData(store);
  return true;
}

// A value of the run's registry as its bytes; empty when there is none.
std::string StoredBytes(const fs::path& registry, const char16_t* key, const char16_t* name) {
  win::registrySetPath(registry.string());
  std::string bytes;
  HKEY open = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &open) == ERROR_SUCCESS) {
    BYTE data[64] = {};
    DWORD size = sizeof data;
    if (RegQueryValueExW(open, name, nullptr, nullptr, data, &size) == ERROR_SUCCESS)
      bytes.assign(reinterpret_cast<const char*>(data), size);
    RegCloseKey(open);
  }
  win::registrySetPath("");
  return bytes;
}

// examples/settings.scr as scripts/run.sh runs it, from MobrelRC.exe with the delivered design-code
// tables: a new drawing on DIN whose cover dialog offers the grade's last diameter, 28 mm; then on the
// road's drawing the CSN cover dialog and the project settings sheet, whose other page keeps the graphics
// hardware switched on over a visit to the common page. Both saved drawings read back strictly with the
// settings made; the switch and the cover dialog's choice are the user's, in the registry; a new drawing
// afterwards starts from the road's settings.
TEST(PlaceRoad, TheSettingsExampleKeepsWhatTheUserSetAndTheDinCoverOffers28) {
  Road road;
  RunRoad("settings", "", road, true);
  if (HasFatalFailure()) return;
  const fs::path& dir = road.dir;
  const fs::path common = dir / "common" / "Yldon" / "MOBREL RC" / "DAT";
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(ORVA_BIN_DIR) / "DAT"))
    if (e.path().filename().string().rfind("DIN", 0) == 0)
      fs::copy_file(e.path(), common / e.path().filename(), fs::copy_options::overwrite_existing);
  // The CSN cover tables scripts/run.sh writes beside the delivered ones.
  std::ofstream(common / "CSNELCO.DAT") << "Slab | 1.0 | 15\nWall | 1.0 | 20\nBeam | 1.5 | 25\nColumn | 1.5 | 25\n"
                                           "Foundation | 2.0 | 40\nStairs | 1.0 | 15\nShell | 1.0 | 10\nOther | 1.0 | 20\n";
  std::ofstream(common / "CSNBCO.DAT") << "B20 | 5\nB30 | 0\nC25/30 | 0\nSmooth formwork | 0\nRough surface | 5\n";
  std::ofstream(common / "CSNENCO.DAT") << "Dry | 0\nHumid | 10\nAggressive | 20\n";
  // The switch starts off, so the run's toggle is what turns it on.
  const fs::path registry = dir / "registry.db";
  ASSERT_NE(StoredBytes(registry, u"Software\\Yldon\\OpenGL", u"UseHardware"), std::string(1, '\1'));
  std::string output;
  Launch(dir, std::string(ORVA_SOURCE_DIR) + "/examples/settings.scr", output);
  if (HasFatalFailure()) return;
  for (const char* shown : {"dialog PvReoConcrete.tzr 117", "dialog PvReoConcrete.tzr 119", "dialog PvReoBase.tzr 132"})
    EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
  for (const char* wrong : {"script block refused", "no actions left", "error:"})
    EXPECT_EQ(output.find(wrong), std::string::npos) << wrong << "\n" << output;
  for (const char* picture : {"cover_din.png", "units_other.png"}) EXPECT_TRUE(fs::exists(dir / picture)) << picture;

  // The switch toggled on the other page, then the common page shown and the other page again: OK wrote it.
  EXPECT_EQ(StoredBytes(registry, u"Software\\Yldon\\OpenGL", u"UseHardware"), std::string(1, '\1'));
  // The DIN cover dialog's diameter: the ninth of the grade's list, 28.
  const std::string diameter = StoredBytes(registry, u"Software\\Yldon\\MOBREL RC\\COVER_DIN", u"COVER_DIA");
  ASSERT_EQ(diameter.size(), 4u);
  int32_t index = -1;
  std::memcpy(&index, diameter.data(), 4);
  EXPECT_EQ(index, 8);

  TZDataStore road_settings, din;
  ASSERT_TRUE(SettingsOf(dir / "place-bar-settings.dwg", road_settings)) << output;
  // The dimensions in centimetres; the drawing's units stay millimetres, as it holds bars.
  EXPECT_EQ(road_settings.common.Units, 1000.0);
  EXPECT_EQ(road_settings.common.DimUnits, 100.0);
  EXPECT_EQ(road_settings.common.Scale, 25.0);
  ASSERT_NE(road_settings.documentation.getUserValue(1), nullptr);
  EXPECT_EQ(std::u16string(road_settings.documentation.getUserValue(1)), u"Main road");
  EXPECT_EQ(road_settings.concrete.Standard, 0);
  ASSERT_TRUE(SettingsOf(dir / "settings-din.dwg", din)) << output;
  EXPECT_EQ(din.concrete.Standard, 2);
  ASSERT_NE(din.concrete.getConcreteClass(), nullptr);
  EXPECT_EQ(std::u16string(din.concrete.getConcreteClass()), u"B25");
  // Outdoors (the second environment) with 28 mm bars: 30 mm, B25 adds nothing; the grade the record's
  // built-in default named none of was the table's first.
  EXPECT_NEAR(din.concrete.dataBar.CoverLenMinDIN, 0.030, 1e-9);
  EXPECT_DOUBLE_EQ(din.concrete.dataBar.CoverDiaMinDIN, 1.0);
  ASSERT_NE(din.concrete.dataBar.getSteelClassDIN(), nullptr);
  EXPECT_EQ(std::u16string(din.concrete.dataBar.getSteelClassDIN()), u"BSt 420 S");

  // The road's settings came last: a new drawing of the steps after this one starts from them, not from DIN.
  std::ofstream(dir / "fresh.scr") << "NEW\nSAVEAS\nfresh.dwg\nQUIT\n";
  Launch(dir, (dir / "fresh.scr").string(), output);
  if (HasFatalFailure()) return;
  TZDataStore fresh;
  ASSERT_TRUE(SettingsOf(dir / "fresh.dwg", fresh)) << output;
  EXPECT_EQ(fresh.concrete.Standard, 0);
  EXPECT_EQ(fresh.common.Scale, 25.0);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The radii of the circles the logo block of a drawing holds, and how many other entities; read strictly.
struct LogoBlock {
  std::vector<double> circles;
  int others = 0;
  std::u16string stored;  // the logo's name in the drawing's settings
};
LogoBlock LogoOf(const fs::path& drawing) {
  LogoBlock logo;
  // The schedule's class comes with the table plug-in.
  EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBarTable.orx")).isNull());
  TZDataStore store;
  EXPECT_TRUE(SettingsOf(drawing, store)) << drawing;
  if (const char16_t* name = store.documentation.getLogoDwgName()) logo.stored = name;
  OdDbDatabasePtr db = road::ReadRoadStrict(drawing);
  if (db.isNull()) return logo;
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blocks->getAt(OdString(u"YLTZLOGOBLOCK"), OdDb::kForRead));
  EXPECT_FALSE(block.isNull()) << drawing << " has no logo block";
  if (block.isNull()) return logo;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbCirclePtr circle = OdDbCircle::cast(it->objectId().openObject());
    if (circle.isNull())
      ++logo.others;
    else
      logo.circles.push_back(circle->radius());
  }
  return logo;
}

// A logo drawing of the user's own inside the drawings folder the loader names (TZRCDWG, the profile's
// common data folder's DWG: a path of this platform), chosen for a bar schedule as a user starts the
// application: the drawing keeps its name relative to that folder and the logo block is the logo's. The
// common data folder then moves (the profile names the new place): the next schedule's documentation
// shows the logo where the folder now is, and another logo chosen there is kept relative as well.
TEST(PlaceRoad, AScheduleLogoInTheDrawingsFolderIsKeptRelativeAndFoundAfterTheFolderMoves) {
  const fs::path dir = fs::temp_directory_path() / ("orva-place-logo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Install(dir);
  if (HasFatalFailure()) return;
  LayerStandardCopy(dir / "appdata" / "Yldon" / "MOBREL RC");
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "bar-schemes.dwg", dir / "bars.dwg");
  const fs::path logos = fs::path("Yldon") / "MOBREL RC" / "DWG" / "Logos";
  // A logo of one circle, drawn and saved by the host.
  auto drawLogo = [&](const fs::path& file, int radius) {
    fs::create_directories(file.parent_path());
    std::ofstream(dir / "logo.scr") << "CIRCLE\n0,0\n" << radius << "\nSAVEAS\n" << file.string() << "\nQUIT\n";
    const int status = std::system(("cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "logo-registry.db").string() +
                                    "' timeout 60 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo /b logo.scr > logo.txt 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(dir / "logo.txt");
  };
  drawLogo(dir / "common" / logos / "logo.dwg", 7);
  if (HasFatalFailure()) return;
  // The schedule with its logo, from the documentation dialog of the settings window's first page.
  auto schedule = [&](const std::string& opened, const std::string& documentation, const std::string& saved) {
    std::ofstream(dir / "logo-table.scr")
        << "OPEN\n" << opened << "\n!dialog\nexpect 165 { ok }\n!end\nYlRcBarTable\ndrag 0,-300\n!window 126\ntab 0\n"
        << "expect 161 { " << documentation << "; ok }\nclick 1000\nok\n!end\n0,-1600\nSAVEAS\n" << saved << "\nQUIT\n";
  };
  schedule("bars.dwg", "check 1001 1; file \"" + (dir / "common" / logos / "logo.dwg").string() + "\"; click 1003", "table.dwg");
  std::string output;
  Launch(dir, (dir / "logo-table.scr").string(), output);
  if (HasFatalFailure()) return;
  EXPECT_NE(output.find("dialog PvReoBarTable.tzr 161"), std::string::npos) << output;
  EXPECT_EQ(output.find("the logo"), std::string::npos) << output;
  const LogoBlock first = LogoOf(dir / "table.dwg");
  EXPECT_EQ(first.stored, u"Logos/logo.dwg") << output;
  EXPECT_EQ(first.circles, std::vector<double>{7.0}) << output;
  EXPECT_EQ(first.others, 0) << output;

  // The folder moved; the documentation dialog shows the logo at its new place, where the user takes
  // another logo of the folder.
  fs::rename(dir / "common", dir / "moved");
  drawLogo(dir / "moved" / logos / "other.dwg", 9);
  if (HasFatalFailure()) return;
  schedule("table.dwg", "file \"" + (dir / "moved" / logos / "other.dwg").string() + "\"; click 1003",
           "table-moved.dwg");
  Launch(dir, (dir / "logo-table.scr").string(), output, "", dir / "moved");
  if (HasFatalFailure()) return;
  EXPECT_EQ(output.find("the logo"), std::string::npos) << output;
  // The logo's path as the dialog opened with it (the transcript doubles backslashes).
  const std::string field = "ui:   static 1113 \"";
  const size_t shown = output.find(field, output.find("dialog PvReoBarTable.tzr 161"));
  ASSERT_NE(shown, std::string::npos) << output;
  std::string logo = output.substr(shown + field.size(), output.find('"', shown + field.size()) - shown - field.size());
  for (size_t at = logo.find("\\\\"); at != std::string::npos; at = logo.find("\\\\", at + 1)) logo.erase(at, 1);
  std::replace(logo.begin(), logo.end(), '\\', '/');
  EXPECT_EQ(fs::path(logo), dir / "moved" / logos / "logo.dwg") << output;
  const LogoBlock moved = LogoOf(dir / "table-moved.dwg");
  EXPECT_EQ(moved.stored, u"Logos/other.dwg") << output;
  EXPECT_EQ(moved.circles, std::vector<double>{9.0}) << output;
  EXPECT_EQ(moved.others, 0) << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
