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

TEST(PlaceRoad, BothCommandsLayMarkOneThriceIntoTheElementCut) {
  const fs::path dir = fs::temp_directory_path() / ("orva-place-road-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The bar sheet reads the delivered catalogue and a steel table from the data folder.
  fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  // The element's drawing, with its current layer locked: both commands must give the lock back. Then the
  // example on it.
  std::string element = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "place-bar-element.scr");
  const size_t save = element.find("\nSAVE\n");
  ASSERT_NE(save, std::string::npos);
  element.insert(save + 1, "ROADLOCK\n");
  std::ofstream(dir / "element.scr") << element;
  const std::string bin = ORVA_BIN_DIR, road = PLACE_ROAD;
  // Orva.exe in the folder, after the environment given.
  auto host = [&](const std::string& environment) {
    return "cd '" + dir.string() + "' && " + environment + " ORVA_REGISTRY='" + (dir / "registry.db").string() +
           "' timeout 120 '" + bin + "/Orva.exe' /nologo ";
  };
  int status = std::system((host("") + "/ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                            road + "/RoadElement.orx' /b element.scr > element.txt 2>&1")
                               .c_str());
  const std::string made = readAll(dir / "element.txt");
  ASSERT_TRUE(WIFEXITED(status)) << made;
  ASSERT_EQ(WEXITSTATUS(status), 0) << made;
  // The example picks the 2D image by the handle it has here.
  EXPECT_NE(made.find("ROADELEMENT element=1B cut=1D view=1F image=20"), std::string::npos) << made;

  status = std::system((host("PATH='" + road + "/standins':\"$PATH\" TZRCUDAT='" + dir.string() + "' TZRCDAT='" +
                             dir.string() + "' ORVA_UI_SNAPSHOTS='" + dir.string() + "'") +
                        "/ld '" + bin +
                        "/PvReoConcrete.orx' /b '" + ORVA_SOURCE_DIR + "/examples/place-bar.scr' > out.txt 2>&1")
                           .c_str());
  const std::string output = readAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("place-bar.png written (1600 x 1000)"), std::string::npos) << output;
  // The real dialogs ran: the bar sheet, the placement and the laying sheet left their pictures.
  for (const char* picture : {"PvReoBar.tzr-135-1.png", "PvReoBar.tzr-134-1.png", "PvReoInsert.tzr-132-1.png"})
    EXPECT_TRUE(fs::exists(dir / picture)) << picture;

  // The cut view's class comes with its plug-in, which the bar plug-in does not load.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull());
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "place-bar.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << output;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());

  // The element's second cut (handle 1D) lists three live references of mark 1, all on the layer the
  // dialogs chose.
  OdDbObjectId cutId = db->getOdDbObjectId(OdDbHandle(0x1D));
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(cutId.openObject());
  ASSERT_FALSE(cut.isNull());
  OdArray<OdDbObjectId> listed;
  cut->getReferenceIdArray(listed);
  std::set<OdDbStub*> inCut;
  std::set<std::u16string> layers;
  for (const OdDbObjectId& id : listed) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
    if (reference.isNull()) continue;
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

}  // namespace
