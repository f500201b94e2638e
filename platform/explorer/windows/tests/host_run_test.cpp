// The drawing explorer in Orva.exe through examples/explorer-two-drawings.scr: two drawings open, the
// window driven by the script's window blocks (tree, lists, toolbars, the context menu, a drag with Ctrl),
// both drawings saved and read back strictly with every change, the window's variables read back from the
// host, and the window pictured on every category, with both toolbar sets and its context menus.
#include <gtest/gtest.h>
#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

OdString kitPath(const fs::path& p) { return OdString(win::utf8ToUtf16(p.string())); }

void addLine(OdDbBlockTableRecord* space, const OdGePoint3d& from, const OdGePoint3d& to, const OdDbObjectId& layer) {
  OdDbLinePtr line = OdDbLine::createObject();
  if (!layer.isNull()) line->setLayer(layer);
  line->setStartPoint(from);
  line->setEndPoint(to);
  space->appendOdDbEntity(line);
}

// site.dwg: layers Walls and Doors with a line each, the empty layer Piers, the block Door and a sheet;
// bay.dwg: the layer Grid; plan.dwg, the reference: one line.
void writeDrawings(const fs::path& dir) {
  {
    OdDbDatabasePtr site = OdDbDatabase::create();
    OdDbLayerTablePtr layers = site->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    std::map<std::u16string, OdDbObjectId> ids;
    for (const char16_t* name : {u"Walls", u"Doors", u"Piers"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      ids[name] = layers->add(layer);
    }
    layers.release();
    OdDbBlockTableRecordPtr ms = site->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    addLine(ms.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0), ids[u"Walls"]);
    addLine(ms.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 50, 0), ids[u"Doors"]);
    ms.release();
    OdDbBlockTablePtr blocks = site->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::createObject();
    door->setName(u"Door");
    blocks->add(door);
    addLine(door.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdDbObjectId());
    addLine(door.get(), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 20, 0), OdDbObjectId());
    door.release();
    blocks.release();
    oddbHostAppServices()->layoutManager()->ensureLayouts(site);
    odDbWriteFile(site, kitPath(dir / "site.dwg"));
  }
  {
    OdDbDatabasePtr bay = OdDbDatabase::create();
    OdDbLayerTablePtr layers = bay->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr grid = OdDbLayerTableRecord::createObject();
    grid->setName(u"Grid");
    const OdDbObjectId id = layers->add(grid);
    layers.release();
    OdDbBlockTableRecordPtr ms = bay->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    addLine(ms.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 80, 0), id);
    ms.release();
    odDbWriteFile(bay, kitPath(dir / "bay.dwg"));
  }
  OdDbDatabasePtr plan = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = plan->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  addLine(ms.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(30, 30, 0), OdDbObjectId());
  ms.release();
  odDbWriteFile(plan, kitPath(dir / "plan.dwg"));
}

OdDbDatabasePtr readStrict(const fs::path& p) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  return odDbReadFile(kitPath(p), strict);
}

std::set<std::u16string> layerNames(OdDbDatabase* db) {
  std::set<std::u16string> names;
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step())
    names.insert(OdDbSymbolTableRecordPtr(it->getRecordId().safeOpenObject())->getName().c_str());
  return names;
}

// A picture's pixels, read back from its file: empty when it is no PNG.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // The pixels of rows [top, bottom).
  std::vector<uint32_t> rows(int top, int bottom) const {
    return {pixels.begin() + static_cast<long>(top) * width, pixels.begin() + static_cast<long>(bottom) * width};
  }
};
Picture readPicture(const fs::path& p) {
  Picture picture;
  cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    picture.width = cairo_image_surface_get_width(s);
    picture.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < picture.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<long>(y) * stride);
      picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
  }
  cairo_surface_destroy(s);
  return picture;
}

TEST(ExplorerInOrva, TwoDrawingsChangedThroughTheWindowAndSavedWithEveryChange) {
  char pattern[] = "/tmp/orva-explorer-run-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern, shots = dir / "shots";
  fs::create_directories(shots);
  writeDrawings(dir);
  if (::testing::Test::HasFatalFailure()) return;

  const fs::path log = dir / "orva.txt";
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_UI_SNAPSHOTS='" + shots.string() + "' ORVA_HOST_LOG='" + log.string() +
                              "' timeout 300 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld OrvaExplorer.orx /ld Tolvane.orx /b '" +
                              ORVA_SOURCE_DIR + "/examples/explorer-two-drawings.scr' > '" + (dir / "out.txt").string() +
                              "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(dir / "out.txt");
  const std::string out = readText(log);
  // Every action of the window blocks was taken, and the commands found.
  EXPECT_EQ(out.find("window block"), std::string::npos) << out;
  EXPECT_EQ(out.find("Unknown command"), std::string::npos) << out;
  EXPECT_EQ(out.find("Invalid point"), std::string::npos) << out;

  // The window's variables as the host keeps them after EXPCLOSE: the tree's width written at the first
  // opening, the status bar shown; each prompt shows the value it has.
  for (const char* expected : {"Enter new value for WNDBTEXP <200>: ", "Enter new value for WNDLSTAT <1>: "})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  for (const char* name : {"WNDLTEXP", "WNDPTEXP", "WNDSTEXP"})
    EXPECT_NE(out.find(std::string("Enter new value for ") + name + " <"), std::string::npos) << name;
  // Shown normally, and its rectangle kept from its first showing on.
  EXPECT_NE(out.find("Enter new value for WNDLTEXP <0>: "), std::string::npos) << out;
  for (const char* name : {"WNDPTEXP", "WNDSTEXP"})
    EXPECT_EQ(out.find(std::string("Enter new value for ") + name + " <0,0,0>"), std::string::npos) << name;

  // site.dwg: Walls renamed, Doors off, the renamed layer current, Piers moved out; the reference loaded
  // again after its unload; the first sheet current.
  {
    OdDbDatabasePtr site = readStrict(dir / "site.dwg");
    ASSERT_FALSE(site.isNull());
    const std::set<std::u16string> names = layerNames(site);
    EXPECT_TRUE(names.count(u"Outer walls"));
    EXPECT_FALSE(names.count(u"Walls"));
    EXPECT_FALSE(names.count(u"Piers")) << "a move takes the unused layer out of its drawing";
    OdDbSymbolTablePtr layers = site->getLayerTableId().safeOpenObject();
    EXPECT_TRUE(OdDbLayerTableRecordPtr(layers->getAt(u"Doors", OdDb::kForRead))->isOff());
    EXPECT_FALSE(OdDbLayerTableRecordPtr(layers->getAt(u"Outer walls", OdDb::kForRead))->isOff());
    EXPECT_EQ(OdDbSymbolTableRecordPtr(site->getCLAYER().safeOpenObject())->getName(), OdString(u"Outer walls"));
    // The walls' line went along with its layer's new name.
    OdDbBlockTableRecordPtr ms = site->getModelSpaceId().safeOpenObject();
    int onOuterWalls = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      if (OdDbLinePtr line = OdDbLine::cast(it->objectId().safeOpenObject()); !line.isNull() && line->layer() == OdString(u"Outer walls"))
        ++onOuterWalls;
    EXPECT_EQ(onOuterWalls, 1);
    // The block inserted from the blocks toolbar, where the script put it (on the current layer).
    std::vector<OdGePoint3d> doors;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().safeOpenObject()); !reference.isNull())
        if (OdDbBlockTableRecordPtr(reference->blockTableRecord().safeOpenObject())->getName() == OdString(u"Door"))
          doors.push_back(reference->position());
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0], OdGePoint3d(10, 10, 0));
    // The view of the window picked: its middle and its size.
    OdDbSymbolTablePtr views = site->getViewTableId().safeOpenObject();
    OdDbSymbolTableIteratorPtr view = views->newIterator();
    ASSERT_FALSE(view->done());
    OdDbViewTableRecordPtr made = view->getRecordId().safeOpenObject();
    EXPECT_EQ(made->getName(), OdString(u"Entrance"));
    EXPECT_NEAR(made->centerPoint().x, 50, 1e-9);
    EXPECT_NEAR(made->centerPoint().y, 25, 1e-9);
    EXPECT_NEAR(made->width(), 100, 1e-9);
    EXPECT_NEAR(made->height(), 50, 1e-9);
    view->step();
    EXPECT_TRUE(view->done()) << "one view";
    OdDbBlockTablePtr blocks = site->getBlockTableId().safeOpenObject();
    OdDbBlockTableRecordPtr plan = OdDbBlockTableRecord::cast(blocks->getAt(u"plan", OdDb::kForRead));
    ASSERT_FALSE(plan.isNull());
    EXPECT_TRUE(plan->isFromExternalReference());
    EXPECT_FALSE(plan->isUnloaded());
    EXPECT_EQ(site->getTILEMODE(), false) << "a sheet is current";
    OdDbLayoutPtr current = OdDbBlockTableRecordPtr(site->getPaperSpaceId().safeOpenObject())->getLayoutId().safeOpenObject();
    EXPECT_EQ(current->getLayoutName(), OdString(u"Layout1"));
  }
  // bay.dwg: Piers came with the drag; its own layer stayed.
  {
    OdDbDatabasePtr bay = readStrict(dir / "bay.dwg");
    ASSERT_FALSE(bay.isNull());
    const std::set<std::u16string> names = layerNames(bay);
    EXPECT_TRUE(names.count(u"Piers"));
    EXPECT_TRUE(names.count(u"Grid"));
    EXPECT_FALSE(names.count(u"Outer walls"));
  }

  // The pictures: each a picture of the whole window with something on it, each category's its own, the
  // changes visible, and the toolbars of blocks, references and the rest different.
  const char* const names[] = {"explorer-summary", "explorer-bay", "explorer-layers", "explorer-layers-changed",
                               "explorer-layers-moved", "explorer-linetypes", "explorer-text-styles", "explorer-ucs",
                               "explorer-views", "explorer-dimension-styles", "explorer-blocks", "explorer-blocks-list",
                               "explorer-block-inserted", "explorer-view-new",
                               "explorer-references", "explorer-references-thumbnails", "explorer-reference-unloaded",
                               "explorer-reference-reloaded", "explorer-layouts", "explorer-sheet-layers",
                               "explorer-reopened-on-the-sheet"};
  std::map<std::string, Picture> pictures;
  for (const char* name : names) {
    Picture p = readPicture(shots / (std::string(name) + ".png"));
    ASSERT_GT(p.width, 0) << name << " is no picture";
    EXPECT_EQ(p.width, 960) << name;   // the host's main window less an eighth on each side
    EXPECT_EQ(p.height, 600) << name;
    EXPECT_GT(std::set<uint32_t>(p.pixels.begin(), p.pixels.end()).size(), 8u) << name << " is blank";
    pictures[name] = std::move(p);
  }
  // Opened again on layers with the sheet current, the window is the one the tree's choice showed: the
  // sheet's layers with the current layer's mark, and the drawing's layers node selected beside them.
  EXPECT_TRUE(pictures["explorer-sheet-layers"].pixels == pictures["explorer-reopened-on-the-sheet"].pixels);
  for (size_t i = 0; i < std::size(names) - 1; ++i)
    for (size_t j = i + 1; j < std::size(names) - 1; ++j)
      EXPECT_TRUE(pictures[names[i]].pixels != pictures[names[j]].pixels) << names[i] << " shows what " << names[j] << " shows";
  // The toolbar rows: the main bar alone on layers, with the blocks bar, with the references bar.
  const auto bars = [&](const char* name) { return pictures[name].rows(0, 28); };
  EXPECT_TRUE(bars("explorer-layers") == bars("explorer-linetypes"));
  EXPECT_TRUE(bars("explorer-layers") != bars("explorer-blocks"));
  EXPECT_TRUE(bars("explorer-layers") != bars("explorer-references"));
  EXPECT_TRUE(bars("explorer-blocks") != bars("explorer-references"));
  EXPECT_TRUE(bars("explorer-blocks") != bars("explorer-blocks-list")) << "the display buttons follow the list";
  // The blocks reached through the tree show Door's thumbnail (black under its lines) at once.
  {
    const Picture& p = pictures["explorer-blocks"];
    int dark = 0;
    for (int y = 48; y < 100; ++y)
      for (int x = 210; x < 290; ++x) {
        const uint32_t c = p.pixels[size_t(y) * p.width + x];
        dark += ((c >> 16) & 255) < 40 && ((c >> 8) & 255) < 40 && (c & 255) < 40;
      }
    EXPECT_GT(dark, 600) << "no thumbnail";
  }
  // The context menus: each its own, the layers' and the references' longer than the blocks'.
  const char* const menus[] = {"explorer-menu-layers", "explorer-menu-dimension-styles", "explorer-menu-blocks",
                               "explorer-menu-references"};
  std::map<std::string, Picture> menuPictures;
  for (const char* name : menus) {
    Picture p = readPicture(shots / (std::string(name) + ".png"));
    ASSERT_GT(p.width, 0) << name << " is no picture";
    EXPECT_GT(std::set<uint32_t>(p.pixels.begin(), p.pixels.end()).size(), 4u) << name << " is blank";
    menuPictures[name] = std::move(p);
  }
  for (size_t i = 0; i < std::size(menus); ++i)
    for (size_t j = i + 1; j < std::size(menus); ++j)
      EXPECT_TRUE(menuPictures[menus[i]].pixels != menuPictures[menus[j]].pixels) << menus[i] << " and " << menus[j];
  EXPECT_GT(menuPictures["explorer-menu-layers"].height, menuPictures["explorer-menu-blocks"].height);
  EXPECT_GT(menuPictures["explorer-menu-references"].height, menuPictures["explorer-menu-blocks"].height);
  if (!::testing::Test::HasFailure()) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

}  // namespace
