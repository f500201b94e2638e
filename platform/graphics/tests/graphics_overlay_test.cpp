// The grid, the marker icon and the device module choice, with the host in the process.
#include <gtest/gtest.h>

#include <cmath>

#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvGsGridManager.h"
#include "OvGsSystemManager.h"
#include "OvGsTransientGraphics.h"
#include "OvPlotTools.h"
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
