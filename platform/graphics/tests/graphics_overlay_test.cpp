// The grid, the marker icon and the device module choice, with the host in the process.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "DbGsManager.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvGsGridManager.h"
#include "OvView.h"
#include "OvGsSystemManager.h"
#include "OvGsTransientGraphics.h"
#include "OvPlotTools.h"
#include "RxSystemServices.h"
#include "win/path.h"
#include "OdaKit.h"
#include "device_pictures.h"
#include "graphics_fixture.h"
#include "host_test_util.h"

namespace {

class OverlayTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    manager = OvGsSystemManagerImpl::object();
    manager->setIOrvaInterfaces(getOrvaInterfaces());
    db = CastToOrvaDoc(curDoc())->database();
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    active = table->getAt(OdString(u"*Active"));
    OdDbViewportTableRecordPtr rec = active.safeOpenObject(OdDb::kForWrite);
    rec->setGridEnabled(true);
    rec->setGridIncrements(OdGeVector2d(10, 10));
    rec->setWidth(200);
    rec->setHeight(200);
    limits(OdGePoint2d(0, 0), OdGePoint2d(100, 100));
  }
  void TearDown() override {
    OvGsSystemManagerImpl::destroy();
    HostTest::TearDown();
  }
  void limits(const OdGePoint2d& lo, const OdGePoint2d& hi) {
    db->setLIMMIN(lo);
    db->setLIMMAX(hi);
  }
  OdDbViewportTableRecordPtr record() { return active.safeOpenObject(OdDb::kForWrite); }
  // The dots a recording viewport draw of that viewport receives, in world coordinates.
  std::vector<OdGePoint3d> dots(double pixelsPerUnit = 2.0) {
    OdGiRecorder recorder;
    recorder.setViewportObjectId(active.stub());
    recorder.setPixelsPerUnit(pixelsPerUnit);
    OvGsGridPtr grid = OvGsGrid::createObject();
    recorder.draw(grid.get());
    std::vector<OdGePoint3d> out;
    for (const OdGiRecord& r : recorder.records()) {
      EXPECT_EQ(r.kind, OdGiRecord::kWorldLine);
      EXPECT_EQ(r.points.size(), 2u);
      EXPECT_EQ(r.points[0], r.points[1]) << "a dot is a line of no length";
      if (!r.points.empty()) out.push_back(r.points[0]);
    }
    EXPECT_EQ(recorder.transformDepth(), 0);
    return out;
  }
  GsClassesRegistered classes;
  OvGsSystemManagerImpl* manager = nullptr;
  OdDbDatabase* db = nullptr;
  OdDbObjectId active;
};

TEST_F(OverlayTest, GridDrawsItsDotsInsideTheLimits) {
  EXPECT_EQ(dots().size(), 121u);

  // No spacing: the snap spacing in both directions.
  record()->setGridIncrements(OdGeVector2d(0, 10));
  record()->setSnapIncrements(OdGeVector2d(20, 20));
  EXPECT_EQ(dots().size(), 36u);
  record()->setGridIncrements(OdGeVector2d(10, 10));

  // Negative limits: truncation toward zero, no dot outside.
  limits(OdGePoint2d(-15, -15), OdGePoint2d(15, 15));
  std::vector<OdGePoint3d> d = dots();
  EXPECT_EQ(d.size(), 9u);
  for (const OdGePoint3d& p : d) EXPECT_TRUE(std::fabs(p.x) <= 15 && std::fabs(p.y) <= 15);

  // Rotated by 30 degrees about the snap base: only those inside the unrotated limits.
  limits(OdGePoint2d(0, 0), OdGePoint2d(100, 100));
  record()->setSnapAngle(M_PI / 6);
  d = dots();
  EXPECT_GT(d.size(), 0u);
  for (const OdGePoint3d& p : d) EXPECT_TRUE(p.x >= -1e-9 && p.x <= 100 + 1e-9 && p.y >= -1e-9 && p.y <= 100 + 1e-9);
  record()->setSnapAngle(0);

  // More than 200 rows and columns: the first 200 from the low end.
  limits(OdGePoint2d(0, 0), OdGePoint2d(5000, 5000));
  d = dots();
  EXPECT_EQ(d.size(), 40000u);
  double maxX = 0;
  for (const OdGePoint3d& p : d) maxX = std::max(maxX, p.x);
  EXPECT_DOUBLE_EQ(maxX, 1990);
}

TEST_F(OverlayTest, GridDrawsNothingWhenItCannotBeSeenOrIsOff) {
  // Seen nearly edge-on.
  record()->setViewDirection(OdGeVector3d(1, 0, 0.01));
  EXPECT_TRUE(dots().empty());
  record()->setViewDirection(OdGeVector3d(0, 0, 1));
  // Off in the viewport.
  record()->setGridEnabled(false);
  EXPECT_TRUE(dots().empty());
  record()->setGridEnabled(true);
  // A UCS whose axes are parallel has no plane: no grid, and the drawing goes on.
  record()->setUcs(OdGePoint3d(1, 2, 0), OdGeVector3d::kXAxis, OdGeVector3d::kXAxis);
  std::vector<OdGePoint3d> none;
  EXPECT_NO_THROW(none = dots());
  EXPECT_TRUE(none.empty());
  // A UCS of its own away from the origin moves the dots with it.
  record()->setUcs(OdGePoint3d(1000, 2000, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
  std::vector<OdGePoint3d> d = dots();
  ASSERT_EQ(d.size(), 121u);
  EXPECT_EQ(d.front(), OdGePoint3d(1000, 2000, 0));
  // A viewport draw without a viewport object draws nothing.
  OdGiRecorder bare;
  OvGsGridPtr grid = OvGsGrid::createObject();
  bare.draw(grid.get());
  EXPECT_TRUE(bare.records().empty());
}

TEST_F(OverlayTest, MarkerIconKeepsItsSizeOnTheScreen) {
  CUserPreference::SnapMarkerSizePreference = 10;
  OvGsGeometryMarkerIconPtr icon = OvGsGeometryMarkerIcon::createObject();
  icon->setPosition(OdGePoint3d(30, 40, 0));
  EXPECT_DOUBLE_EQ(icon->pixelsToWorld(10, nullptr), 1.0);
  OdGiRecorder recorder;
  recorder.setPixelsPerUnit(2);
  recorder.draw(icon.get());
  double radius = 0, strokes = 0;
  for (const OdGiRecord& r : recorder.records()) {
    if (r.kind == OdGiRecord::kCircle) {
      radius = r.radius;
      EXPECT_EQ(r.traits.color, 1);
    }
    if (r.kind == OdGiRecord::kPolylineEye) strokes += r.points[0].distanceTo(r.points[1]);
  }
  EXPECT_DOUBLE_EQ(radius, 100);
  EXPECT_DOUBLE_EQ(strokes, 800);  // two strokes, 400 each
  // Zoomed out: the extents hold the stroke ends of both drawings.
  recorder.clear();
  recorder.setPixelsPerUnit(1);
  recorder.draw(icon.get());
  OdGeExtents3d ext;
  icon->getExtents(ext);
  EXPECT_DOUBLE_EQ(ext.minPoint().x, 30 - 400);
  EXPECT_DOUBLE_EQ(ext.maxPoint().y, 40 + 400);
  // Without a pixel density there is no size on the screen: no marker at all.
  recorder.clear();
  recorder.setPixelsPerUnit(0);
  EXPECT_NO_THROW(recorder.draw(icon.get()));
  EXPECT_TRUE(recorder.records().empty());
  CUserPreference::SnapMarkerSizePreference = 5;
}

// A bitmap device showing the "*Active" viewport (centre, field) at size x size pixels with one drawable.
Pixels bitmapPicture(OdDbDatabase* db, OdDbViewportTableRecord* active, const OdGePoint2d& centre, double field,
                     int size, OdGiDrawable* drawable, const char* file) {
  active->setCenterPoint(centre);
  active->setWidth(field);
  active->setHeight(field);
  active->downgradeOpen();
  // The host's current view is the same (the eye the marker's strokes are given in).
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setCenterPoint(centre);
  view->setWidth(field);
  view->setHeight(field);
  if (ovedSetCurrentView(view.get(), nullptr) != eOk) return Pixels();
  OdGsDevicePtr device = kitDevice(u"WinBitmap_x64.txv");
  if (device.isNull()) return Pixels();
  OdGiContextForDbDatabasePtr context = OdGiContextForDbDatabase::createObject();
  context->setDatabase(db, false);
  OdGsLayoutHelperPtr helper = OdDbGsManager::setupActiveLayoutViews(device.get(), context.get());
  if (helper.isNull() || helper->numViews() != 1) return Pixels();
  // Nothing but the drawable.
  helper->viewAt(0)->eraseAll();
  helper->viewAt(0)->add(drawable, nullptr);
  helper->onSize(OdGsDCRect(0, size, size, 0));
  helper->update();
  Pixels p = rasterPixels(device.get());
  std::filesystem::create_directories(GRAPHICS_PICTURE_DIR);
  writePixelsPng(p, std::string(GRAPHICS_PICTURE_DIR) + "/" + file);
  return p;
}

// The spots of light: pixels brighter than the threshold, counted as 8-connected groups.
int spots(const Pixels& p, int threshold) {
  std::vector<char> seen(p.data.size(), 0);
  auto lit = [&](int x, int y) {
    const uint32_t c = p.at(x, y);
    return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF) > threshold;
  };
  int count = 0;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (seen[size_t(y) * size_t(p.width) + size_t(x)] || !lit(x, y)) continue;
      ++count;
      stack.assign(1, {x, y});
      seen[size_t(y) * size_t(p.width) + size_t(x)] = 1;
      while (!stack.empty()) {
        auto [u, v] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int a = u + dx, b = v + dy;
            if (a < 0 || b < 0 || a >= p.width || b >= p.height) continue;
            char& s = seen[size_t(b) * size_t(p.width) + size_t(a)];
            if (s || !lit(a, b)) continue;
            s = 1;
            stack.push_back({a, b});
          }
      }
    }
  return count;
}

TEST_F(OverlayTest, BitmapDeviceShowsTheGridDotsAndTheMarkerIcon) {
  OvGsGridPtr grid = OvGsGrid::createObject();
  // Limits 0,0 to 100,100, spacing 10: 121 dots, 50 pixels apart at 5 pixels a unit.
  Pixels dots = bitmapPicture(db, record().get(), OdGePoint2d(50, 50), 120, 600, grid.get(), "grid.png");
  ASSERT_EQ(dots.width, 600);
  EXPECT_EQ(spots(dots, 30), 121);
  // The first dot at the low corner of the limits: 50 units left and below the middle, 250 pixels.
  int near = 0;
  for (int y = 548; y <= 551; ++y)
    for (int x = 48; x <= 51; ++x) near += dots.at(x, y) != 0 ? 1 : 0;
  EXPECT_GT(near, 0);

  CUserPreference::SnapMarkerSizePreference = 10;
  OvGsGeometryMarkerIconPtr icon = OvGsGeometryMarkerIcon::createObject();
  icon->setPosition(OdGePoint3d(30, 40, 0));
  // 5 pixels a unit: the circle 200 pixels round the middle, the strokes 400 pixels each way.
  Pixels marker = bitmapPicture(db, record().get(), OdGePoint2d(30, 40), 200, 1000, icon.get(), "marker.png");
  CUserPreference::SnapMarkerSizePreference = 5;
  ASSERT_EQ(marker.width, 1000);
  auto red = [&](int x, int y) {
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const uint32_t c = marker.at(x + dx, y + dy);
        if (((c >> 8) & 0xFF) < 32 && (c & 0xFF) < 32) best = std::max(best, int((c >> 16) & 0xFF));
      }
    return best > 100;
  };
  for (auto [x, y] : {std::pair{700, 500}, {300, 500}, {500, 300}, {500, 700}, {641, 641}}) EXPECT_TRUE(red(x, y)) << x << " " << y;
  for (auto [x, y] : {std::pair{500, 150}, {850, 500}, {500, 110}, {110, 500}}) EXPECT_TRUE(red(x, y)) << x << " " << y;
  for (auto [x, y] : {std::pair{600, 600}, {400, 620}, {900, 900}, {500, 50}}) EXPECT_FALSE(red(x, y)) << x << " " << y;
}

TEST_F(OverlayTest, DeviceModuleChoiceFollowsOrvaBaseGs) {
  auto set = [](const char16_t* value) {
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char16_t*>(value);
    ASSERT_EQ(sds_setvar(u"ORVABASEGS", &rb), RTNORM);
  };
  // Each row takes the first of its files that loads (all three lie in the module folder).
  struct Row {
    const char16_t* value;
    const char16_t* file;
  } rows[] = {{u"server", u"orvagsserverdevice"}, {u"S", u"orvagsserverdevice"}, {u"MULTI", u"orvagsmultidevice"},
              {u"m", u"orvagsmultidevice"}, {u"ORVA", u"orvagsdevice."}, {u"", u"orvagsdevice."},
              {u"whatever", u"orvagsdevice."}};
  OvGsGridManager* grids = nullptr;
  for (const Row& row : rows) {
    set(row.value);
    OvGsModulePtr module = manager->getGraphicsDeviceModule();
    ASSERT_FALSE(module.isNull()) << win::utf16ToUtf8(row.value);
    EXPECT_NE(win::toLower(module->moduleName().c_str()).find(row.file), std::u16string::npos) << win::utf16ToUtf8(row.value);
    // Later calls: the cached module, the grid manager of the first.
    EXPECT_EQ(manager->getGraphicsDeviceModule().get(), module.get());
    if (!grids) grids = manager->gridManager();
    EXPECT_EQ(manager->gridManager(), grids);
  }
  ASSERT_NE(grids, nullptr);
  EXPECT_FALSE(grids->model() == nullptr);
  // The cache finds a module by its file, the folders of its name separated either way.
  EXPECT_FALSE(manager->getDeviceModule(OdString(u"ORVAGSMULTIDEVICE.TXV")).isNull());
  // GSMODEL 1 asks for a Gs model, 2 does not.
  for (auto [value, expected] : {std::pair{1, true}, {2, false}}) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = int16_t(value);
    ASSERT_EQ(sds_setvar(u"GSMODEL", &rb), RTNORM);
    EXPECT_EQ(manager->useGsModel(), expected);
  }
}

// The device modules looked up in a folder of the test's own: a module the folder lacks does not load.
class ModuleFolderServices : public OdRxSystemServices {
public:
  std::filesystem::path folder;
  OdString findModule(const OdString& name) override {
    const std::u16string file = name.c_str();
    if (folder.empty() || win::toLower(file).rfind(u"orvags", 0) != 0) return OdString();
    return OdString(win::utf8ToUtf16((folder / win::utf16ToUtf8(file)).string()));
  }
};

TEST_F(OverlayTest, DeviceModuleChoiceSkipsTheModulesThatAreMissing) {
  static OdStaticRxObject<ModuleFolderServices> services;
  services.folder = dir / "modules";
  std::filesystem::create_directories(services.folder);
  odrxInitialize(&services);
  auto set = [](const char16_t* value) {
    sds_resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char16_t*>(value);
    ASSERT_EQ(sds_setvar(u"ORVABASEGS", &rb), RTNORM);
  };
  auto bring = [&](const char* file) {
    std::filesystem::copy_file(std::filesystem::path(ORVA_BIN_DIR) / file, services.folder / file);
  };
  auto chosen = [&] {
    OvGsModulePtr module = manager->getGraphicsDeviceModule();
    return module.isNull() ? std::string("none") : std::filesystem::path(win::hostPath(module->moduleName().c_str())).filename().string();
  };
  struct Row {
    const char* bring;  // the file that comes into the folder first (null: none)
    const char16_t* value;
    const char* chosen;
    bool grids;  // whether there is a grid manager after the choice
  } rows[] = {
      {nullptr, u"S", "none", false},
      {nullptr, u"", "none", false},
      {"OrvaGsMultiDevice.txv", u"server", "OrvaGsMultiDevice.txv", true},
      {nullptr, u"m", "OrvaGsMultiDevice.txv", true},
      {nullptr, u"ORVA", "none", true},
      {"OrvaGsDevice.txv", u"whatever", "OrvaGsDevice.txv", true},
      {nullptr, u"SERVER", "OrvaGsMultiDevice.txv", true},
      {"OrvaGsServerDevice.txv", u"s", "OrvaGsServerDevice.txv", true},
      {nullptr, u"", "OrvaGsDevice.txv", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(win::utf16ToUtf8(row.value) + (row.bring ? std::string(" with ") + row.bring : std::string()));
    if (row.bring) bring(row.bring);
    set(row.value);
    EXPECT_EQ(chosen(), row.chosen);
    EXPECT_EQ(manager->gridManager() != nullptr, row.grids);
  }
  // The modules came from the test's folder.
  for (const char* file : {"OrvaGsDevice.txv", "OrvaGsMultiDevice.txv"}) {
    OdGsModulePtr module = manager->getDeviceModule(OdString(win::utf8ToUtf16(file)));
    ASSERT_FALSE(module.isNull()) << file;
    EXPECT_EQ(std::filesystem::path(win::hostPath(module->moduleName().c_str())).parent_path(), services.folder);
  }
  OvGsSystemManagerImpl::destroy();
  services.folder.clear();
  odrxUninitialize();
}

// A registry variable reaches the registry-variable reactor before and after; SRCHPATH goes to the
// process's search path, AUTOSNAP settles its conflicts.
TEST_F(OverlayTest, RegistryVariablesReachTheReactor) {
  ovRegisterRegVarPollEnv(manager->getRegVarReactor());
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char16_t*>(u"C:\\Support;D:\\More");
  ASSERT_EQ(sds_setvar(u"srchpath", &rb), RTNORM);
  EXPECT_EQ(ovhost::searchPathEnvironment(), u"C:\\Support;D:\\More");
  const int32_t before = ovhost::conflictResolutions();
  sds_resbuf snap{};
  snap.restype = RTSHORT;
  snap.resval.rint = 7;
  ASSERT_EQ(sds_setvar(u"AUTOSNAP", &snap), RTNORM);
  EXPECT_EQ(ovhost::conflictResolutions(), before + 1);
  ovUnregisterRegVarPollEnv(manager->getRegVarReactor());
  EXPECT_TRUE(manager->getRegVarReactor()->isPolling());
}

}  // namespace
