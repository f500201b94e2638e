// The bar axis from an entered path: offsets, corners, ends, closing, the insertion point in and out of
// cut views, and the definition vertices.
#include <vector>

#include "BarAxis.h"
#include "GlobalStruct.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"
#include "formwork_element.h"
#include "input_env.h"

namespace {

// One path as entered, in the layout of the work area. Directions are per segment and point away
// from the axis: kDown on a segment along y = 0 with offset 10 puts the axis at y = 10. An arc
// takes three points and two directions.
struct Path {
  std::vector<OdGePoint3d> points;
  std::vector<OdGeVector3d> directions;
  std::vector<double> offsets;  // empty: the record's segmentOffset for every segment
  std::vector<int32_t> arcs;
  bool closed = false;
};

// The path into the work area; the record gets offset 10 for every segment unless offsets are given.
void Load(const Path& p, BarDialogParams& r) {
  // The work area is global and survives from test to test, so each array is emptied before it is
  // filled.
  GlobalStruct& g = TheGlobalStruct();
  g.pickedPoints.clear();
  g.pointDirections.clear();
  g.segmentOffsets.clear();
  g.arcStarts.clear();
  for (const OdGePoint3d& q : p.points) g.pickedPoints.append(q);
  for (const OdGeVector3d& v : p.directions) g.pointDirections.append(v);
  for (double o : p.offsets) g.segmentOffsets.append(o);
  for (int32_t a : p.arcs) g.arcStarts.append(a);
  g.closed = p.closed;
  // Resets the scale to 1, so a test that needs another factor has to set it after calling Load.
  g.scaleFactor = 1.0;
  r.segmentOffset = 10.0;
  // Giving offsets switches the record to them; segmentOffset is still set but is then not the
  // source of the distances.
  r.perSegmentOffsets = !p.offsets.empty();
}

const OdGeVector3d kDown(0, -1, 0), kUp(0, 1, 0), kLeft(-1, 0, 0), kRight(1, 0, 0);

// In the L, the offset lines y = 10 and x = 90 meet at (90,10). The default end value of 30 moves
// the start to x = 30 and the end to y = 70. The closed square has the same default, yet begins
// and ends at the corner (10,10). The arc of radius 50 about (100,50) shrinks to radius 40, so its
// middle moves from (150,50) to (140,50).
TEST(BarAxis, OffsetsCornersEndsAndClosing) {
  struct Case {
    const char* what;
    Path path;
    int32_t coverFlags;
    double start, end, defaultEnd;
    bool extendEnd;
    std::vector<OdGePoint3d> axis;
  } cases[] = {
      {"the axis 10 inside an L, both ends held back 30", {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, {kDown, kRight}},
       0, 0, 0, 30, true, {{30, 10, 0}, {90, 10, 0}, {90, 70, 0}}},
      {"without extendEnd the last point keeps its plain offset",
       {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, {kDown, kRight}}, 0, 0, 0, 30, false,
       {{30, 10, 0}, {90, 10, 0}, {90, 100, 0}}},
      {"flag bit 0: the start lengthened by startCover 40",
       {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, {kDown, kRight}}, 1, 40, 0, 30, true,
       {{-40, 10, 0}, {90, 10, 0}, {90, 70, 0}}},
      {"zero offsets: the axis is the path", {{{0, 0, 0}, {50, 0, 0}, {50, 50, 0}}, {kDown, kRight}, {0, 0}}, 0, 0, 0, 0,
       true, {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}}},
      {"parallel offset lines keep the later segment's start",
       {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {kDown, kDown}, {5, 8}}, 0, 0, 0, 0, true,
       {{0, 5, 0}, {10, 8, 0}, {20, 8, 0}}},
      {"a closed square meets at the corner of the first and last offset segments",
       {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}}, {kDown, kRight, kUp, kLeft}, {}, {}, true},
       0, 0, 0, 30, true, {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}, {10, 10, 0}}},
      {"line, arc inside, line", {{{0, 0, 0}, {100, 0, 0}, {150, 50, 0}, {100, 100, 0}, {0, 100, 0}},
                                  {kDown, kRight, kRight, kUp}, {}, {1}},
       0, 0, 0, 0, true,
       {{0, 10, 0}, {100, 10, 0}, {140, 50, 0}, {100, 90, 0}, {0, 90, 0}}},
      {"one point: no axis", {{{0, 0, 0}}, {}}, 0, 0, 0, 0, true, {}},
  };
  for (const Case& c : cases) {
    BarDialogParams r;
    Load(c.path, r);
    r.coverFlags = c.coverFlags;
    r.startCover = c.start;
    r.endCover = c.end;
    r.defaultEndValue = c.defaultEnd;
    RecalcDialogSegments(&r, nullptr, c.extendEnd, 1.0);
    const OdGePoint3dArray& axis = TheGlobalStruct().barPoints;
    // Stops the test on a different count, since the loop below indexes the expected points by the
    // axis length.
    ASSERT_EQ(axis.length(), c.axis.size()) << c.what;
    for (unsigned int i = 0; i < axis.length(); ++i) EXPECT_TRUE(Near(axis[i], c.axis[i], 1e-9)) << c.what << " " << i;
  }
  TheGlobalStruct().closed = false;
}

// With factor 2 the offset of 10 becomes 20 and the end value of 5 becomes 10, so a path from 0 to
// 100 gives an axis from 10 to 90 at y = 20.
TEST(BarAxis, ScaleOfTheCutViewScalesOffsetsAndEnds) {
  BarDialogParams r;
  Load({{{0, 0, 0}, {100, 0, 0}}, {kDown}}, r);
  TheGlobalStruct().scaleFactor = 2.0;
  r.defaultEndValue = 5.0;
  RecalcDialogSegments(&r, nullptr, true, 1.0);
  const OdGePoint3dArray& axis = TheGlobalStruct().barPoints;
  ASSERT_EQ(axis.length(), 2u);
  EXPECT_TRUE(Near(axis[0], OdGePoint3d(10, 20, 0)));
  EXPECT_TRUE(Near(axis[1], OdGePoint3d(90, 20, 0)));
  // Put back because the factor lives in the global work area and would reach later tests that do
  // not call Load.
  TheGlobalStruct().scaleFactor = 1.0;
}

// The axis runs (10,20), (100,20), (100,110). Taken from its first point, that is (0,0), (90,0),
// (90,90), and divided by 1000 it gives the expected 0.09.
TEST(BarAxis, VerticesStartAtTheOriginInStorageUnits) {
  BarDialogParams r;
  Load({{{10, 10, 0}, {110, 10, 0}, {110, 110, 0}}, {kDown, kRight}}, r);
  r.diameter = 10.0;
  YlRcBarVertexArray vertices;
  RecalcDialogSegments(&r, &vertices, true, 1.0);
  ASSERT_EQ(vertices.length(), 3u);
  const OdGePoint3d expected[3] = {{0, 0, 0}, {0.09, 0, 0}, {0.09, 0.09, 0}};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(vertices[i]->point, expected[i], 1e-12)) << i;
  EXPECT_TRUE(vertices[0]->coverVector.isEqualTo(kDown));
  EXPECT_NEAR(vertices[0]->cover, 0.01, 1e-12);
  // The last vertex starts no segment, so it carries neither a cover direction nor a cover.
  EXPECT_TRUE(vertices[2]->coverVector.isZeroLength());
  EXPECT_EQ(vertices[2]->cover, 0.0);
  EXPECT_FALSE(vertices[1]->arcStart);
}

// An arc's three points count as one segment: a, b, c is two segments as lines but one as an arc
// at 0, and a fourth point adds a line after the arc.
TEST(BarAxis, SeveralSegments) {
  const OdGePoint3d a(0, 0, 0), b(1, 1, 0), c(2, 0, 0), d(3, 0, 0);
  struct Case {
    std::vector<OdGePoint3d> points;
    std::vector<int32_t> arcs;
    bool several;
  } cases[] = {{{a, b}, {}, false}, {{a, b, c}, {}, true}, {{a, b, c}, {0}, false}, {{a, b, c, d}, {0}, true}};
  for (const Case& k : cases) {
    OdGePoint3dArray points;
    OdArray<int32_t> arcs;
    for (const OdGePoint3d& p : k.points) points.append(p);
    for (int32_t i : k.arcs) arcs.append(i);
    EXPECT_EQ(HasSeveralSegments(points, arcs), k.several) << k.points.size();
  }
}

TEST(BarInsertMatrix, OutsideCutViewsThePointIsTheFirstAxisPointInWorld) {
  UcsScope ucs(OdGeMatrix3d::translation(OdGeVector3d(5, 6, 0)));
  BarDialogParams r;
  Load({{{0, 0, 0}, {100, 0, 0}}, {kDown}}, r);
  // A matrix other than the identity is planted first, so the last check shows that the
  // recalculation really resets it.
  TheGlobalStruct().insertMatrix = OdGeMatrix3d::scaling(3.0);
  RecalcDialogSegments(&r, nullptr, true, 1.0);
  EXPECT_TRUE(Near(TheGlobalStruct().insertPointUcs, OdGePoint3d(0, 10, 0)));
  // The axis starts at (0,10) in user coordinates, and the shift by (5,6) makes that (5,16) in the
  // world.
  EXPECT_TRUE(Near(TheGlobalStruct().insertPoint, OdGePoint3d(5, 16, 0)));
  EXPECT_TRUE(TheGlobalStruct().insertMatrix == OdGeMatrix3d::kIdentity);
}

// The path starts at (1010,20), which is (10,20) from the 2D cut's origin. Along the turned axes
// (0,1) and (-1,0) that reads 20 and -10. These go to world Y and Z on the plane x = 100, giving
// (100,20,-10), or (100,10,-5) after division by the view's scale of 2.
TEST(BarInsertMatrix, InACutViewThePointGoesIntoTheModel) {
  UseCutViews();
  ScratchDrawing drawing;
  FormworkElement element(drawing.get());
  {
    // The 2D cut lies at (1000, 0) turned a quarter; its cut's plane has X along world Y, Y along Z.
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(element.cut2d, OdDb::kForWrite);
    // The enclosing block closes the object opened for writing before the recalculation needs its
    // coordinate system.
    cut2d.object()->setCoordSys(OdGePoint3d(1000, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0),
                                OdGeVector3d(0, 0, 1));
  }
  // kOdRxObjAttach makes the smart pointer take over the reference that new created, so the view
  // is not counted twice.
  YlRcCutViewPtr view(new YlRcCutView(element.id, element.cuts[0]), kOdRxObjAttach);
  view->setScaleFactor(2.0);
  const OdDbObjectId viewId = appendToModel(drawing.get(), view.get());

  // The last case passes an id from cuts where a 2D cut is expected, so the point must stay where
  // it was drawn.
  struct Case {
    const char* what;
    OdDbObjectId cut2d, view;
    OdGePoint3d insert;
    bool moved;
  } cases[] = {
      {"scaled cut view", element.cut2d, viewId, {100, 10, -5}, true},
      {"no cut view: no scaling", element.cut2d, OdDbObjectId(), {100, 20, -10}, true},
      {"2D cut missing: left in the drawing", element.cuts[1], viewId, {1010, 20, 0}, false},
  };
  for (const Case& c : cases) {
    BarDialogParams r;
    // The single offset of 0 keeps the axis on the path, so the insertion point can be worked out
    // from (1010,20) directly.
    Load({{{1010, 20, 0}, {1100, 20, 0}}, {kDown}, {0}}, r);
    // Set to 2 in every case, even without a cut view, where the insertion point must still come
    // out undivided. The alignment matrix is expected to give the divided point in both moved
    // cases.
    TheGlobalStruct().scaleFactor = 2.0;
    r.formworkCut2dId = c.cut2d;
    r.cutViewId = c.view;
    RecalcDialogSegments(&r, nullptr, true, 1.0);
    const GlobalStruct& g = TheGlobalStruct();
    EXPECT_TRUE(Near(g.insertPoint, c.insert, 1e-9)) << c.what;
    EXPECT_TRUE(Near(g.insertPointUcs, c.insert, 1e-9)) << c.what;
    if (!c.moved) {
      EXPECT_TRUE(g.insertMatrix == OdGeMatrix3d::kIdentity) << c.what;
      continue;
    }
    // The cut matrix turns the 2D cut's axes onto the world's about the point taken into the model.
    const OdGePoint3d model(100, 20, -10);
    // The fixed point is the undivided (100,20,-10) in both moved cases, also where the insertion
    // point itself is scaled. The next check follows the 2D cut's X axis, world (0,1,0), which
    // must turn onto world X.
    EXPECT_TRUE(Near(g.insertMatrix * model, model, 1e-9)) << c.what;
    EXPECT_TRUE(Near(g.insertMatrix * (model + OdGeVector3d(0, 1, 0)), model + OdGeVector3d(1, 0, 0), 1e-9)) << c.what;
    // The alignment takes a 2D cut point, without the drawing scale, onto the cut's plane.
    EXPECT_TRUE(Near(g.alignMatrix * OdGePoint3d(1010, 20, 0), OdGePoint3d(100, 10, -5), 1e-9)) << c.what;
  }
  TheGlobalStruct().scaleFactor = 1.0;
}

}  // namespace
