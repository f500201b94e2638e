// The preview of an edited bar: the points handed to the dialog's callback and what the viewer bridge is
// given (the placing dialogs' recording bridge, loaded by full path so that the call by name finds it).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../../bar/dialog/tests/mod_viewex/recorded.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormworkCut.h"
#include "edit_scene.h"
#include "module_log.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

constexpr double kTilt = 0.5235987755982988;  // 30 degrees

struct Point {
  OdGePoint3d at;
  int32_t flag;
};
std::vector<Point> g_points;
void collect(const double* p, int32_t flag) { g_points.push_back({OdGePoint3d(p[0], p[1], p[2]), flag}); }

class EditPreview : public EditScene {
protected:
  void SetUp() override {
    EditScene::SetUp();
    bridge = LoadLibraryW(win::utf8ToUtf16(VIEWEX_RECORDER).c_str());
    ASSERT_NE(bridge, nullptr);
    g_points.clear();
  }
  void TearDown() override {
    procOf<void (*)(bool)>(bridge, "FailReadObjects")(false);
    FreeLibrary(bridge);
  }
  const RecordedReadObjectsCall& seen() {
    return *static_cast<const RecordedReadObjectsCall*>(procOf<const void* (*)()>(bridge, "RecordedReadObjects")());
  }
  std::vector<int32_t> flags() const {
    std::vector<int32_t> out;
    for (const Point& p : g_points) out.push_back(p.flag);
    return out;
  }
  HMODULE bridge = nullptr;
};

TEST_F(EditPreview, PointsAndTheViewerCall) {
  const double u = ToDrawingUnits(1.0);
  // Two vertices: two points, neither of them inner; a bar without a formwork cut in its base coordinates,
  // the world axes and no object for the viewer.
  const OdDbObjectId straight = mark(u"1", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId loose = reference(straight);
  {
    YlRcBarReferencePtr bar = loose.safeOpenObject(OdDb::kForWrite);
    bar->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5 * u, 0, 0)));
  }
  double a1 = 0.25, a2 = 1.0;
  EXPECT_EQ(PreviewEditedBar(loose, collect, &a1, &a2), 1);
  ASSERT_EQ(g_points.size(), 2u);
  EXPECT_EQ(flags(), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(g_points[1].at.isEqualTo(OdGePoint3d(u, 0, 0), OdGeTol(1e-9)));
  EXPECT_EQ(seen().calls, 1);
  EXPECT_TRUE(seen().ids.empty());
  EXPECT_EQ(seen().target, 5);
  EXPECT_DOUBLE_EQ(seen().x[0], 1.0);
  EXPECT_DOUBLE_EQ(seen().z[2], 1.0);
  EXPECT_NEAR(a1, 0.25, 1e-12);
  EXPECT_NEAR(a2, 1.0, 1e-12);

  // A bar of three vertices placed in the scene's formwork cut: the inner vertex flagged, the cut handed on.
  g_points.clear();
  const OdDbObjectId bent = reference(mark(u"2", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), home);
  EXPECT_EQ(PreviewEditedBar(bent, collect, nullptr, nullptr), 1);
  EXPECT_EQ(flags(), (std::vector<int32_t>{0, 1, 0}));
  ASSERT_EQ(seen().ids.size(), 1u);
  EXPECT_EQ(seen().ids[0], home);
  EXPECT_EQ(seen().names[0], u"***");
  EXPECT_EQ(seen().values[0], 6);
  EXPECT_EQ(seen().types[0], 1);

  // A quarter arc: its start, 10 samples (the fifth the middle one), its end.
  g_points.clear();
  const double h = std::sqrt(0.5);
  const OdDbObjectId arc = mark(u"3", {{1, 0, 0}, {h, h, 0}, {0, 1, 0}});
  {
    YlRcBarDefinitionPtr d = arc.safeOpenObject(OdDb::kForWrite);
    d->vertices->getAt(0)->arcStart = true;
  }
  EXPECT_EQ(PreviewEditedBar(arc, collect, nullptr, nullptr), 1);
  ASSERT_EQ(g_points.size(), 12u);
  EXPECT_EQ(flags(), (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
  for (size_t i = 1; i <= 10; ++i) EXPECT_NEAR(g_points[i].at.distanceTo(OdGePoint3d::kOrigin), u, 1e-6) << i;
  EXPECT_TRUE(g_points[10].at.isEqualTo(OdGePoint3d(0, u, 0), OdGeTol(1e-6)));

  // Nothing to preview: no bar behind the object.
  EXPECT_EQ(PreviewEditedBar(home, collect, nullptr, nullptr), 0);
  EXPECT_EQ(PreviewEditedBar(OdDbObjectId(), collect, nullptr, nullptr), 0);
}

// The viewer throwing: the message, and the dialog told the preview failed.
TEST_F(EditPreview, AnExceptionAnswersFailed) {
  const OdDbObjectId bar = reference(mark(u"1", {{0, 0, 0}, {1, 0, 0}}), home);
  procOf<void (*)(bool)>(bridge, "FailReadObjects")(true);
  win::msgBoxClear();
  EXPECT_EQ(PreviewEditedBar(bar, collect, nullptr, nullptr), 0);
  EXPECT_EQ(g_points.size(), 2u);
  const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"An exception was thrown");
  EXPECT_EQ(shown[0].type & 0xF0, 0x10u);
}

// The end anchorage preview draws the bar where it lies: a bar of the formwork cut moved up and along, and
// its cut, give the bar's placed vertices, not points on the formwork's edge or at the origin.
TEST_F(EditPreview, TheBarIsShownWhereItLies) {
  const double u = ToDrawingUnits(1.0);
  const OdDbObjectId bar = reference(mark(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}), home);
  {
    YlRcBarReferencePtr placed = bar.safeOpenObject(OdDb::kForWrite);
    placed->transformBy(OdGeMatrix3d::translation(OdGeVector3d(2 * u, 3 * u, 0)));
  }
  const std::vector<OdGePoint3d> lies = PlacedVertices(bar);
  ASSERT_EQ(lies.size(), 3u);
  for (const OdDbObjectId& picked : {bar, barCut(bar, home)}) {
    g_points.clear();
    EXPECT_EQ(PreviewEditedBar(picked, collect, nullptr, nullptr), 1);
    ASSERT_EQ(g_points.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_TRUE(g_points[i].at.isEqualTo(lies[i], OdGeTol(1e-6)))
          << i << ": " << g_points[i].at.x << "," << g_points[i].at.y << " lies at " << lies[i].x << "," << lies[i].y;
  }
}

// A reference whose plane is not its formwork cut's: the axes follow the cut (each the cut's axis of that name
// projected on the reference's), and the viewer gets no object.
TEST_F(EditPreview, AxesOfAReferenceOutOfItsCutsPlane) {
  const double c = std::cos(kTilt), s = std::sin(kTilt);
  const OdDbObjectId bar = reference(mark(u"1", {{0, 0, 0}, {1, 0, 0}}), home);
  {
    YlRcBarReferencePtr placed = bar.safeOpenObject(OdDb::kForWrite);
    placed->setCoordSystem(OdGeVector3d::kXAxis, OdGeVector3d(0, c, s), OdGeVector3d(0, -s, c), false);
  }
  EXPECT_EQ(PreviewEditedBar(bar, collect, nullptr, nullptr), 1);
  EXPECT_TRUE(seen().ids.empty());
  const OdGeVector3d x(seen().x[0], seen().x[1], seen().x[2]), y(seen().y[0], seen().y[1], seen().y[2]),
      z(seen().z[0], seen().z[1], seen().z[2]);
  EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kXAxis, OdGeTol(1e-9)));
  EXPECT_TRUE(y.isEqualTo(OdGeVector3d(0, c, s) * c, OdGeTol(1e-9))) << y.x << "," << y.y << "," << y.z;
  EXPECT_TRUE(z.isEqualTo(OdGeVector3d(0, -s, c) * c, OdGeTol(1e-9))) << z.x << "," << z.y << "," << z.z;
}

}  // namespace
