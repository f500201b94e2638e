// Bars laid over contoured areas: the row distributions, holes, touching rows, rows along an edge,
// tilted areas, refused input and previews in model space.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BarContourLayout.h"
#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "Ge/GeExtents3d.h"
#include "bar_env.h"

namespace {

// Tests lay bars over closed contours added to the host drawing's model space and compare the rows
// and bar ends with values worked out by hand. Small helpers append rectangles, circles and free
// polygons and return their ids, which go in a list to lay(). That runs one layout and keeps the
// result code, bar ends, count, total and previews in a Layout. bars() then turns the flat list of
// ends into one entry per bar for the checks. The first test needs no drawing and asks
// DistributeRows alone; the others go through the whole layout.
OdDbObjectId append(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// The corners are joined by straight segments, with no bulges passed, and the polyline is closed
// before it is appended, so the first corner must not be repeated at the end. The normal has to
// fit the corners: an area that is not level must pass its own.
OdDbObjectId contour(std::initializer_list<OdGePoint3d> corners, const OdGeVector3d& normal = OdGeVector3d::kZAxis) {
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : corners) points.append(p);
  OdDbPolylinePtr polyline;
  EXPECT_EQ(MakePolylineFromPoints(points, nullptr, normal, polyline), 0);
  polyline->setClosed(true);
  return append(polyline.get());
}

OdDbObjectId rectangle(double x0, double y0, double x1, double y1) {
  return contour({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
}

OdDbObjectId circle(double x, double y, double r) {
  OdDbCirclePtr c = CreateCircle(OdGePoint3d(x, y, 0), OdGeVector3d::kZAxis, r);
  return append(c.get());
}

// Holds both what goes into a layout and what comes back. The count is the clearest case: it
// enters as the number asked for and afterwards holds the number laid. The edge of 50 is the
// distance from the area's border to the first row in modes 0, 2 and 3.
struct Layout {
  int result = 0;
  double edge = 50, spacing = 100, count = 0, second = 0, total = 0;
  OdGePoint3dArray ends;
  OdDbObjectIdArray previews;
};

// Only the mode and the spacing are required; by default there is no cover, no preview and a null
// layer. The fixed 5.0 is the width the preview polylines get.
Layout lay(const OdDbObjectIdArray& contours, int mode, double spacing, double count = 0, double cover = 0,
           int preview = 0, OdDbObjectId layer = OdDbObjectId()) {
  Layout l;
  l.spacing = spacing;
  l.count = count;
  l.result = LayBarsInContours(l.edge, cover, l.spacing, l.count, 0.0, mode, contours, l.ends, l.second, l.total,
                               l.previews, layer, 5.0, preview);
  return l;
}

OdDbObjectIdArray ids(std::initializer_list<OdDbObjectId> list) {
  OdDbObjectIdArray result;
  for (const OdDbObjectId& id : list) result.append(id);
  return result;
}

// The y of each bar, and its x extent.
struct Bar {
  double y, x0, x1;
};
// Ends come in pairs, so entries 2k and 2k + 1 make one bar, and a bar may run either way along x.
// Only the first end's y is kept, which suits level areas with rows along x. Comparing k + 1 with
// the length also copes with an empty list, where subtracting from an unsigned length would wrap.
std::vector<Bar> bars(const Layout& l) {
  std::vector<Bar> result;
  for (unsigned int k = 0; k + 1 < l.ends.length(); k += 2)
    result.push_back({l.ends[k].y, std::min(l.ends[k].x, l.ends[k + 1].x), std::max(l.ends[k].x, l.ends[k + 1].x)});
  return result;
}

}  // namespace

// The area is 600 with an edge of 50, which leaves 500 between the outer rows. At spacing 120,
// mode 0 rounds up to 5 intervals and shrinks them to 100. Mode 1 keeps 120, fits 4 intervals and
// centres them: (600 - 480) / 2 = 60. Mode 2 keeps 120 inside and splits the rest over the two end
// gaps: (500 - 3 * 120) / 2 = 70. Mode 3 divides 500 by the count less one. An unknown mode, a
// single row or zero spacing gives all zeros.
TEST(RowDistribution, ModesOverASixHundredWideArea) {
  struct Case {
    double spacing, count;
    int mode;
    RowDistribution expected;
  } cases[] = {
      {100, 0, 0, {50, 100, 5, 100}}, {120, 0, 0, {50, 100, 5, 100}},   {120, 0, 1, {60, 120, 4, 120}},
      {120, 0, 2, {50, 70, 5, 120}},  {100, 0, 1, {50, 100, 5, 100}},   {100, 0, 2, {50, 100, 5, 100}},
      {0, 2, 3, {50, 500, 1, 500}},   {0, 4, 3, {50, 500.0 / 3, 3, 500.0 / 3}},
      {100, 0, 4, {0, 0, 0, 0}},      {100, 1, 3, {0, 0, 0, 0}},          {0, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RowDistribution d = DistributeRows(600, 50, c.spacing, c.count, c.mode);
    EXPECT_NEAR(d.firstDistance, c.expected.firstDistance, 1e-9) << c.mode << " " << c.spacing;
    EXPECT_NEAR(d.secondDistance, c.expected.secondDistance, 1e-9) << c.mode << " " << c.spacing;
    EXPECT_EQ(d.intervalCount, c.expected.intervalCount) << c.mode << " " << c.spacing;
    EXPECT_NEAR(d.spacing, c.expected.spacing, 1e-9) << c.mode << " " << c.spacing;
  }
}

// With a cover of 25 each bar runs from 25 to 975 and is 950 long, so six rows total 5700. Without
// holes each row is one bar, hence the count equals the number of rows.
TEST(ContourLayout, RectangleRowsInEveryMode) {
  struct Case {
    int mode;
    double spacing, count;
    std::vector<double> rows;
  } cases[] = {
      {0, 100, 0, {50, 150, 250, 350, 450, 550}},
      {0, 120, 0, {50, 150, 250, 350, 450, 550}},
      {1, 120, 0, {60, 180, 300, 420, 540}},
      {2, 120, 0, {50, 120, 240, 360, 480, 550}},
      {3, 0, 2, {50, 550}},
  };
  for (const Case& c : cases) {
    const OdDbObjectId area = rectangle(0, 0, 1000, 600);
    const Layout l = lay(ids({area}), c.mode, c.spacing, c.count, 25);
    ASSERT_EQ(l.result, kLayoutDone) << c.mode;
    const std::vector<Bar> laid = bars(l);
    // Stops the test on a different number of bars, since the loop below indexes the expected rows
    // by the bar's position.
    ASSERT_EQ(laid.size(), c.rows.size()) << c.mode;
    for (size_t i = 0; i < laid.size(); ++i) {
      EXPECT_NEAR(laid[i].y, c.rows[i], 1e-6) << c.mode;
      EXPECT_NEAR(laid[i].x0, 25, 1e-6);
      EXPECT_NEAR(laid[i].x1, 975, 1e-6);
    }
    EXPECT_EQ(l.count, c.rows.size());
    EXPECT_NEAR(l.total, 950.0 * c.rows.size(), 1e-6);
    // The area is back where it was.
    OdGeExtents3d extents;
    OdDbEntityPtr(area.openObject())->getGeomExtents(extents);
    EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(0, 0, 0), OdGeTol(1e-6)));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(1000, 600, 0), OdGeTol(1e-6)));
  }
}

// The strip left of the hole is 150 wide in both cases and stays empty. On the right, a hole
// ending at 700 leaves 700 to 1000, which the covers cut to 800 to 900.
TEST(ContourLayout, AStripNarrowerThanBothCoversTakesNoBar) {
  // A cover of 100 each side: a strip 150 wide beside the hole holds no bar, one 300 wide a bar of 100.
  struct Case {
    double holeRight;
    std::vector<Bar> besideTheHole;
  } cases[] = {
      {850, {}},
      {700, {{250, 800, 900}, {350, 800, 900}}},
  };
  for (const Case& c : cases) {
    const Layout l = lay(ids({rectangle(0, 0, 1000, 600), rectangle(150, 200, c.holeRight, 400)}), 0, 100, 0, 100);
    ASSERT_EQ(l.result, kLayoutDone) << c.holeRight;
    std::vector<Bar> beside;
    for (const Bar& b : bars(l)) {
      EXPECT_LT(b.x0, b.x1) << c.holeRight << " at " << b.y;
      // Only the rows at 250 and 350 pass beside the hole. The others run from 100 to 900, hence
      // 800.
      if (b.y > 200 && b.y < 400) beside.push_back(b);
      else EXPECT_NEAR(b.x1 - b.x0, 800, 1e-6) << c.holeRight << " at " << b.y;
    }
    ASSERT_EQ(beside.size(), c.besideTheHole.size()) << c.holeRight;
    for (size_t i = 0; i < beside.size(); ++i) {
      EXPECT_NEAR(beside[i].y, c.besideTheHole[i].y, 1e-6) << c.holeRight;
      EXPECT_NEAR(beside[i].x0, c.besideTheHole[i].x0, 1e-6) << c.holeRight;
      EXPECT_NEAR(beside[i].x1, c.besideTheHole[i].x1, 1e-6) << c.holeRight;
    }
  }
}

TEST(ContourLayout, HolesTouchingRowsAndRowsAlongAnEdge) {
  {  // a circular hole: rows through it give two bars
    const Layout l = lay(ids({rectangle(0, 0, 1000, 600), circle(500, 300, 100)}), 0, 100);
    ASSERT_EQ(l.result, kLayoutDone);
    const std::vector<Bar> laid = bars(l);
    // Rows at 250 and 350 cross the hole and give two bars each, the other four one each: 8 in
    // all. Bars 2 and 3 share the row at 250, which lies 50 from the centre, so half the chord is
    // about 86.6.
    ASSERT_EQ(laid.size(), 8u);
    const double half = std::sqrt(100.0 * 100 - 50 * 50);
    EXPECT_NEAR(laid[2].y, 250, 1e-6);
    EXPECT_NEAR(laid[2].x1, 500 - half, 1e-6);
    EXPECT_NEAR(laid[3].x0, 500 + half, 1e-6);
  }
  {  // a row touching a circle at its top, and a square standing on its corner, gives no zero bar
    const Layout l = lay(ids({rectangle(0, 0, 1000, 600), circle(300, 300, 50),
                              contour({{700, 250, 0}, {750, 300, 0}, {700, 350, 0}, {650, 300, 0}})}),
                         0, 100);
    ASSERT_EQ(l.result, kLayoutDone);
    for (const Bar& b : bars(l)) EXPECT_GT(b.x1 - b.x0, 1.0) << b.y;
    int atTouch = 0;
    for (const Bar& b : bars(l)) atTouch += std::fabs(b.y - 350) < 1e-6;
    // The row at 350 is split at x = 300 and x = 700 into three bars, although neither hole takes
    // any length from it.
    EXPECT_EQ(atTouch, 3);  // cut at the circle's top and at the square's corner
  }
  {  // a row along the notch's edge gets the bar of the rows above it
    const Layout l = lay(ids({contour({{0, 0, 0}, {1000, 0, 0}, {1000, 250, 0}, {500, 250, 0}, {500, 600, 0},
                                       {0, 600, 0}})}),
                         0, 100);
    ASSERT_EQ(l.result, kLayoutDone);
    const std::vector<Bar> laid = bars(l);
    ASSERT_EQ(laid.size(), 6u);
    EXPECT_NEAR(laid[1].x1, 1000, 1e-6);
    EXPECT_NEAR(laid[2].y, 250, 1e-6);
    EXPECT_NEAR(laid[2].x0, 0, 1e-6);
    // The row at 250 lies on the edge from 500 to 1000, and that stretch gets no bar.
    EXPECT_NEAR(laid[2].x1, 500, 1e-6);
    EXPECT_NEAR(laid[3].x1, 500, 1e-6);
  }
}

// The rows climb in z here, so bars() cannot be used. The heights are rounded, sorted and made
// unique, which leaves the order of the rows open.
TEST(ContourLayout, TiltedAreaComesBackInItsPlane) {
  // An upright rectangle in the plane y = 10.
  const OdDbObjectId area =
      contour({{0, 10, 0}, {1000, 10, 0}, {1000, 10, 600}, {0, 10, 600}}, OdGeVector3d(0, -1, 0));
  const Layout l = lay(ids({area}), 0, 100);
  ASSERT_EQ(l.result, kLayoutDone);
  ASSERT_EQ(l.ends.length(), 12u);
  std::vector<double> heights;
  for (const OdGePoint3d& p : l.ends) {
    EXPECT_NEAR(p.y, 10, 1e-6);
    EXPECT_TRUE(std::fabs(p.x) < 1e-6 || std::fabs(p.x - 1000) < 1e-6) << p.x;
    heights.push_back(std::round(p.z));
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  EXPECT_EQ(heights, (std::vector<double>{50, 150, 250, 350, 450, 550}));
}

// Mode 3 needs at least two rows, and modes 0 and 1 a spacing above zero. An unknown mode is not
// refused, even with zero spacing.
TEST(ContourLayout, RefusedInputAndFailures) {
  const OdDbObjectId area = rectangle(2000, 0, 3000, 600);
  struct Case {
    int mode;
    double spacing, count;
    int result;
  } cases[] = {{3, 100, 1, kLayoutRefused}, {3, 100, 0, kLayoutRefused}, {0, 0, 0, kLayoutRefused},
               {1, -5, 0, kLayoutRefused}, {7, 0, 0, kLayoutDone}};
  for (const Case& c : cases) EXPECT_EQ(lay(ids({area}), c.mode, c.spacing, c.count).result, c.result) << c.mode;
  OdDbLinePtr line = CreateLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  // A plain line encloses nothing and gets the same answer as an empty list.
  EXPECT_EQ(lay(ids({append(line.get())}), 0, 100).result, kLayoutNoContour);
  EXPECT_EQ(lay(OdDbObjectIdArray(), 0, 100).result, kLayoutNoContour);
  // The two squares overlap at a corner, so their borders cross at (100, 1050) and (50, 1100). A
  // circle wholly inside the area does not count as meeting it, which is what lets holes through.
  const OdDbObjectIdArray crossing = ids({rectangle(0, 1000, 100, 1100), rectangle(50, 1050, 150, 1150)});
  EXPECT_EQ(lay(crossing, 0, 10).result, kLayoutContoursMeet);
  EXPECT_EQ(ContoursIntersect(crossing), 2);
  EXPECT_EQ(ContoursIntersect(ids({area, circle(2500, 300, 10)})), 0);
  EXPECT_EQ(IsPointInsidePolyline(1000, OdGePoint3d(2500, 300, 0), area), 1);
  EXPECT_EQ(IsPointInsidePolyline(1000, OdGePoint3d(1500, 300, 0), area), 0);
}

TEST(ContourLayout, PreviewsInModelSpace) {
  OdDbObjectId layer;
  ASSERT_EQ(CreateTemporaryLayer(hostDatabase(), layer), 0);
  const Layout l = lay(ids({rectangle(0, 5000, 1000, 5600)}), 0, 100, 0, 0, 1, layer);
  ASSERT_EQ(l.result, kLayoutDone);
  // One preview for each of the six rows, since the 600 high area has no holes.
  ASSERT_EQ(l.previews.length(), 6u);
  for (const OdDbObjectId& id : l.previews) {
    OdDbPolylinePtr preview = id.openObject();
    EXPECT_EQ(preview->ownerId(), hostDatabase()->getModelSpaceId());
    EXPECT_EQ(preview->layerId(), layer);
    EXPECT_EQ(preview->getConstantWidth(), 5.0);
    EXPECT_EQ(preview->numVerts(), 2u);
  }
}
