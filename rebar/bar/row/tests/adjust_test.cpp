// A straight row fitted to dragged points (along its line, turned, not straight, no spaces) and the
// crossings of a boundary with every bar of a row.
#include <cmath>

#include "BarPolylines.h"
#include "Db3dPolyline.h"
#include "row_env.h"

namespace {

const double kPi = 3.14159265358979323846;

TEST(BarRowAdjust, StraightRowFollowsTheDraggedPoints) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  const OdGePoint3d turned(350, 350 * std::sqrt(3.0), 0);  // 700 from the origin, 60 degrees up
  struct Case {
    const char* name;
    OdGePoint3d p1, p2;
    Orva::ErrorStatus result;
    std::vector<PathVertex> path;
    double first, last;
    std::vector<std::pair<double, double>> groups;
    double angle;  // the insertion angle afterwards
  };
  const Case cases[] = {
      // The overhang of the old ends beyond the new points becomes the offsets; the spaces scale.
      {"shortened along", {100, 0, 0}, {800, 0, 0}, 0, {{0, 0}, {1000, 0}}, 100, 200, {{4, 175}}, -1},
      {"lengthened along", {0, 0, 0}, {1500, 0, 0}, 0, {{0, 0}, {1500, 0}}, 0, 0, {{4, 375}}, -1},
      // Turned: spaces and offsets scale, the path keeps its orientation and the bars their direction.
      {"turned", {0, 0, 0}, turned, 0, {{-43.75, -43.75 * std::sqrt(3.0)}, {393.75, 393.75 * std::sqrt(3.0)}}, 87.5,
       87.5, {{4, 175}}, 2 * kPi - kPi / 3},
  };
  for (const Case& c : cases) {
    YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
    EXPECT_EQ(row->adjustStrightRow(c.p1, c.p2, OdGeVector3d(), OdGeVector3d::kZAxis, false), c.result) << c.name;
    const std::vector<PathVertex> path = pathOf(row.get());
    ASSERT_EQ(path.size(), c.path.size()) << c.name;
    for (size_t i = 0; i < path.size(); ++i) {
      EXPECT_NEAR(path[i].x, c.path[i].x, 1e-6) << c.name << " " << i;
      EXPECT_NEAR(path[i].y, c.path[i].y, 1e-6) << c.name << " " << i;
    }
    EXPECT_NEAR(row->prvOds, c.first, 1e-6) << c.name;
    EXPECT_NEAR(row->posOds, c.last, 1e-6) << c.name;
    const auto groups = groupsOf(row.get());
    ASSERT_EQ(groups.size(), c.groups.size()) << c.name;
    for (size_t g = 0; g < groups.size(); ++g) {
      EXPECT_NEAR(groups[g].first, c.groups[g].first, 1e-9) << c.name;
      EXPECT_NEAR(groups[g].second, c.groups[g].second, 1e-6) << c.name;
    }
    EXPECT_NEAR(row->angleInsert, c.angle, 1e-9) << c.name;
  }

  // A path with an arc is no straight row: 353, nothing changes.
  YlRcBarRowReferencePtr arc = makeRow(def, {{0, 0, 0.5}, {1000, 0}}, 100, {{4, 200}}, 100);
  EXPECT_EQ(arc->adjustStrightRow({0, 0, 0}, {500, 0, 0}, OdGeVector3d(), OdGeVector3d::kZAxis, false), 353);
  EXPECT_DOUBLE_EQ(pathOf(arc.get())[0].bulge, 0.5);
  EXPECT_EQ(groupsOf(arc.get()), (std::vector<std::pair<double, double>>{{4, 200}}));

  // Spaces that sum to nothing have no ratio: they stay, and the path still follows.
  YlRcBarRowReferencePtr bare = makeRow(def, {{0, 0}, {1000, 0}}, 500, {}, 500);
  EXPECT_EQ(bare->adjustStrightRow({0, 0, 0}, {400, 0, 0}, OdGeVector3d(), OdGeVector3d::kZAxis, false), 0);
  EXPECT_TRUE(groupsOf(bare.get()).empty());
  EXPECT_TRUE(std::isfinite(bare->prvOds) && std::isfinite(bare->posOds) && std::isfinite(bare->length));
  EXPECT_NEAR(pathOf(bare.get())[1].x, 1000, 1e-6);
}

TEST(BarRowAdjust, BoundaryCrossingsOfEveryBarAsOneLinePerSegment) {
  ScratchDrawing drawing;
  // Bars standing across the row: the bar's X along world Y, its frame's Z along the row.
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 100, {{2, 400}}, 100);
  row->xAxis = OdGeVector3d::kYAxis;
  row->yAxis = OdGeVector3d::kZAxis;
  row->normal = OdGeVector3d::kXAxis;
  OdDbPolylinePtr boundary = OdDbPolyline::createObject();
  boundary->addVertexAt(0, OdGePoint2d(-5000, 200));
  boundary->addVertexAt(1, OdGePoint2d(5000, 200));
  // Flag 0 on the first segment looks before the first record, flag 1 on the last one past the last:
  // neither finds an arc there.
  for (int flag : {0, 1, -1}) {
    OdArray<void*> lines;
    lines.resize(1, nullptr);
    ASSERT_EQ(row->getIntersWithPline(boundary, OdArray<int>({flag}), lines), 0) << flag;
    if (flag == -1) {
      EXPECT_EQ(lines[0], nullptr);
      continue;
    }
    OdDb3dPolylinePtr line(static_cast<OdDb3dPolyline*>(lines[0]), kOdRxObjAttach);
    ASSERT_FALSE(line.isNull()) << flag;
    OdGePoint3dArray points;
    Get3dPolylinePoints(line.get(), points);
    // The bars' crossings, reaching the planes across the row at both ends of the path.
    const double xs[] = {0, 100, 500, 900, 1000};
    ASSERT_EQ(points.size(), 5u) << flag;
    for (unsigned k = 0; k < 5; ++k) EXPECT_TRUE(points[k].isEqualTo(OdGePoint3d(xs[k], 200, 0))) << flag << " " << k;
  }
  // A last record marked as an arc start has no middle after it: flag 1 there takes no correction.
  YlRcBarRowReferencePtr marked = makeRow(drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0, true}}).get()),
                                          {{0, 0}, {1000, 0}}, 100, {{2, 400}}, 100);
  marked->xAxis = OdGeVector3d::kYAxis;
  marked->yAxis = OdGeVector3d::kZAxis;
  marked->normal = OdGeVector3d::kXAxis;
  {
    OdArray<void*> lines;
    lines.resize(1, nullptr);
    ASSERT_EQ(marked->getIntersWithPline(boundary, OdArray<int>({1}), lines), 0);
    OdDb3dPolylinePtr line(static_cast<OdDb3dPolyline*>(lines[0]), kOdRxObjAttach);
    ASSERT_FALSE(line.isNull());
    OdGePoint3dArray points;
    Get3dPolylinePoints(line.get(), points);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_TRUE(points[2].isEqualTo(OdGePoint3d(500, 200, 0)));
  }
  // A row without a path.
  YlRcBarRowReferencePtr pathless = makeRow(row->barDefinitionId, {}, 0, {}, 0);
  OdArray<void*> lines;
  lines.resize(1, nullptr);
  EXPECT_EQ(pathless->getIntersWithPline(boundary, OdArray<int>({0}), lines), 20);
}

}  // namespace
