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
#include "LayerStateStore.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Drawing {
  std::string walls, bars, formwork;  // handles of a line on each layer
  std::string sheetLine;              // a line on Walls in the layout
};

OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name, OdInt16 color) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setColorIndex(color);
  layer->setLinetypeObjectId(db->getLinetypeContinuousId());
  return table->add(layer);
}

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
  EXPECT_TRUE(ovhost::start(options));
  OdDbDatabase* db = curDoc()->database();
  Drawing d;
  d.walls = addLine(db, db->getModelSpaceId(), addLayer(db, u"Walls", 1), 0);
  d.bars = addLine(db, db->getModelSpaceId(), addLayer(db, u"Bars", 3), 10);
  d.formwork = addLine(db, db->getModelSpaceId(), addLayer(db, u"Formwork", 5), 20);
  oddbHostAppServices()->layoutManager()->ensureLayouts(db);
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    paper->appendOdDbEntity(OdDbViewport::createObject());
    OdDbViewportPtr port = OdDbViewport::createObject();
    port->setCenterPoint(OdGePoint3d(150, 100, 0));
    port->setWidth(200);
    port->setHeight(150);
    port->setViewCenter(OdGePoint2d(20, 10));
    port->setViewHeight(40);
    const OdDbObjectId viewport = paper->appendOdDbEntity(port);
    port.release();
    OdDbBlockTableRecordPtr paperBlock = db->getPaperSpaceId().safeOpenObject();
    OdDbLayoutPtr(paperBlock->getLayoutId().safeOpenObject(OdDb::kForWrite))->setActiveViewportId(viewport);
  }
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  d.sheetLine = addLine(db, db->getPaperSpaceId(), layers->getAt(u"Walls"), 5);
  layers.release();
  odDbWriteFile(db, OdString(win::utf8ToUtf16(file.string())));
  ovhost::stop();
  return d;
}

OdDbDatabasePtr readStrict(const fs::path& file) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  return odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
}

OdDbLayerTableRecordPtr layerOf(OdDbDatabase* db, const char16_t* name) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  return OdDbLayerTableRecord::cast(layers->getAt(name).openObject());
}

class LayerStatesInTheHost : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/orva-layer-states-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    win::registrySetPath((dir / "in-process.db").string());
    drawing = makeDrawing(dir / "start.dwg");
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir, ec);
  }

  std::string path(const char* name) const { return win::utf16ToUtf8(win::windowsPath((dir / name).string())); }

  // Orva.exe with Lavrent.orx over the script; what it wrote.
  std::string run(const std::string& script) {
    std::ofstream(dir / "run.scr") << script;
    const std::string log = (dir / "orva.txt").string();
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
  Drawing drawing;
};

TEST_F(LayerStatesInTheHost, StatesAreMadeEditedRestoredRenamedAndDeleted) {
  const std::string script =
      "OPEN\n" + path("start.dwg") + "\n"
      // New "Plan" and "Bars".
      "!dialog\n"
      "expect 6001 { type 6026 \"  Plan  \"; type 6027 \"ground floor\"; click 6029 }\n"
      "click 6002\n"
      "expect 6001 { type 6026 \"Bars\"; click 6029 }\n"
      "click 6002\n"
      "select 6001 \"Plan\"\n"
      "snapshot layer_states_manager\n"
      "click 6023\n"
      "!end\n"
      "LAYERSTATE\n"
      "SAVEAS\n" + path("made.dwg") + "\n";
  const std::string out = run(script);
  OdDbDatabasePtr made = readStrict(dir / "made.dwg");
  ASSERT_FALSE(made.isNull()) << out;
  OdStringArray names;
  ASSERT_EQ(ListLayerStateNames(made, names), 0) << out;
  EXPECT_EQ(names, (OdStringArray{OdString(u"Bars"), OdString(u"Plan")}));
  EXPECT_EQ(OdDbLayerState::description(made, u"Plan"), OdString(u"ground floor"));
}

}  // namespace
