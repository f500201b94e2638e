// The row's path: built at the end of the old one, reversed, trimmed at the first and last bar, offset,
// and the free bars asked of the definition.
#include <cmath>

#include "row_env.h"

namespace {

using Groups = std::vector<std::pair<double, double>>;

OdGePoint3dArray pts(std::initializer_list<OdGePoint3d> list) { return OdGePoint3dArray(list); }

TEST(BarRowPath, AShapeAtTheEndOfThePathAndANewRowAxis) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 0, {{2, 100}}, 0);
  // Leaving the plane of a straight row turns its axis to the normal of the two directions.
  ASSERT_EQ(row->createPoly(pts({OdGePoint3d(1000, 0, 0), OdGePoint3d(1000, 0, 500)})), 0);
  EXPECT_TRUE(row->rowAxis.isEqualTo(-OdGeVector3d::kYAxis));
  OdGePoint3d start, end;
  row->poly->getStartPoint(start);
  row->poly->getEndPoint(end);
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(1000, 0, 0)));
  EXPECT_TRUE(end.isEqualTo(OdGePoint3d(1000, 0, 500)));

  // A shape away from the end is moved onto it; in the plane the axis stays.
  YlRcBarRowReferencePtr flat = makeRow(row->barDefinitionId, {{0, 0}, {1000, 0}}, 0, {{2, 100}}, 0);
  ASSERT_EQ(flat->appendPoly(pts({OdGePoint3d(5000, 0, 0), OdGePoint3d(5000, 700, 0)})), 0);
  EXPECT_EQ(flat->rowAxis, OdGeVector3d::kZAxis);
  const std::vector<PathVertex> path = pathOf(flat.get());
  ASSERT_EQ(path.size(), 3u);
  EXPECT_NEAR(path[2].x, 1000, 1e-9);
  EXPECT_NEAR(path[2].y, 700, 1e-9);

  // Fewer than two points leave the path as it was.
  EXPECT_EQ(flat->createPoly(pts({OdGePoint3d(1, 1, 0)})), 5);
  EXPECT_EQ(flat->appendPoly(OdGePoint3dArray()), 5);
  EXPECT_EQ(pathOf(flat.get()).size(), 3u);
  YlRcBarRowReferencePtr bare = YlRcBarRowReference::createObject();
  EXPECT_EQ(bare->createPoly(pts({OdGePoint3d(), OdGePoint3d(1, 0, 0)})), 20);
  EXPECT_EQ(bare->reversePoly(), 20);
  EXPECT_EQ(bare->createPoly(OdDbPolylinePtr(), nullptr, nullptr), 20);
}

TEST(BarRowPath, ReversingAnArcKeepsItsGeometry) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0, 0.5}, {1000, 0}, {1000, 800}}, 0, {}, 0);
  OdGePoint3d middle;
  row->poly->getPointAtParam(0.5, middle);
  ASSERT_EQ(row->reversePoly(), 0);
  const std::vector<PathVertex> path = pathOf(row.get());
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[0].y, 800);
  EXPECT_EQ(path[0].bulge, 0);
  EXPECT_EQ(path[1].bulge, -0.5);
  EXPECT_EQ(path[2].bulge, 0);
  OdGePoint3d again;
  row->poly->getPointAtParam(1.5, again);
  EXPECT_TRUE(again.isEqualTo(middle));
}

TEST(BarRowPath, TrimsAtTheLastAndTheFirstBar) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {1000, 0}}, 100, {{3, 200}}, 300);
  row->setLength();
  ASSERT_EQ(row->cutAtLastPoint(), 0);
  EXPECT_EQ(row->posOds, 0);
  EXPECT_NEAR(pathOf(row.get())[1].x, 700, 1e-9);
  EXPECT_EQ(row->cutAtLastPoint(), 0);  // nothing left to trim
  EXPECT_NEAR(pathOf(row.get())[1].x, 700, 1e-9);
  ASSERT_EQ(row->cutAtFirstPoint(), 0);
  EXPECT_EQ(row->prvOds, 0);
  EXPECT_NEAR(pathOf(row.get())[0].x, 100, 1e-9);
  EXPECT_NEAR(pathOf(row.get())[1].x, 700, 1e-9);
  EXPECT_EQ(groupsOf(row.get()), Groups({{3, 200}}));

  // A first trim that fails leaves the row running as it did.
  YlRcBarRowReferencePtr failing = makeRow(definition, {{0, 0}, {1000, 0}}, 300, {}, 0);
  failing->setLength();
  EXPECT_NE(failing->cutAtFirstPoint(), 0);
  EXPECT_EQ(pathOf(failing.get())[0].x, 0);
  EXPECT_EQ(failing->prvOds, 300);
  EXPECT_EQ(failing->posOds, 0);
}

TEST(BarRowPath, OffsetsJoinsAndTheVerticesOfABar) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {1000, 0}}, 100, {{2, 200}}, 100);
  EXPECT_EQ(row->offsetPoly(OdGeVector3d(), false, false), 0);
  ASSERT_EQ(row->offsetPoly(OdGeVector3d(0, 50, 0), false, false), 0);
  EXPECT_EQ(pathOf(row.get())[0].y, 50);

  YlRcBarRowReferencePtr next = makeRow(definition, {{1000, 50}, {2000, 50}}, 50, {{1, 300}}, 0);
  next->setIndDefArray(OdArray<int>({3, 4}));
  row->appendBarRow(next.get());
  EXPECT_EQ(groupsOf(row.get()), Groups({{2, 200}, {1, 150}, {1, 300}}));
  EXPECT_EQ(row->indDefArray, OdArray<int>({3, 4}));
  EXPECT_EQ(pathOf(row.get()).size(), 3u);

  row->modifyPoly(OdGeVector3d(0, 400, 0));
  EXPECT_NEAR(pathOf(row.get())[2].y, 450, 1e-9);

  OdGePoint3dArray vertices;
  ASSERT_EQ(row->getVertices(7, vertices, nullptr), 0);  // beyond the indices: the main shape
  EXPECT_EQ(vertices.size(), 2u);

  YlRcBarRowReferencePtr copy = YlRcBarRowReference::createObject();
  copy->setParamsFromRow(row.get());
  EXPECT_EQ(groupsOf(copy.get()), groupsOf(row.get()));
  EXPECT_NE(copy->poly.get(), row->poly.get());
  EXPECT_EQ(pathOf(copy.get()).size(), 3u);
}

TEST(BarRowPath, OffsettingABentPathMeasuresTheSpacingsOnTheNewPath) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}, {1000, 1000}}, 100, {{2, 200}}, 0);
  // Bars standing across the path, so that each bar's plane crosses the offset path.
  row->xAxis = OdGeVector3d::kYAxis;
  row->yAxis = OdGeVector3d::kZAxis;
  row->normal = OdGeVector3d::kXAxis;
  ASSERT_EQ(row->offsetPoly(OdGeVector3d(0, 50, 0), false, false), 0);
  const std::vector<PathVertex> path = pathOf(row.get());
  ASSERT_EQ(path.size(), 3u);
  EXPECT_NEAR(path[0].y, 50, 1e-9);
  EXPECT_NEAR(path[1].x, 950, 1e-9);
  EXPECT_EQ(groupsOf(row.get()), Groups({{2, 200}}));
  // Lying bars cross no offset path: the row keeps its path and spacings.
  YlRcBarRowReferencePtr flat =
      makeRow(row->barDefinitionId, {{0, 0}, {1000, 0}, {1000, 1000}}, 100, {{2, 200}}, 0);
  EXPECT_EQ(flat->offsetPoly(OdGeVector3d(0, 50, 0), false, false), 5);
  EXPECT_EQ(pathOf(flat.get())[0].y, 0);
  EXPECT_EQ(groupsOf(flat.get()), Groups({{2, 200}}));
}

TEST(BarRowPath, FreeBarsPadTheIndicesAndAskTheDefinitionForEachBar) {
  ScratchDrawing drawing;
  registerRecordingDefinition();
  OdSmartPtr<RecordingDefinition> def(new RecordingDefinition, kOdRxObjAttach);
  const OdDbObjectId id = drawing.get()->addOdDbObject(def.get());
  YlRcBarRowReferencePtr row = makeRow(id, {{0, 0}, {1000, 0}}, 100, {{2, 200}}, 0);
  row->setIndDefArray(OdArray<int>({9}));
  row->makeFreeBar(OdArray<void*>(), OdArray<int>(), nullptr, 0, 2, false);
  EXPECT_EQ(def->made, std::vector<int32_t>({9, -1, -1, -1, -1}));
  EXPECT_EQ(row->indDefArray, OdArray<int>({101, 102, 103, 104, 105}));
  def->made.clear();
  row->makeFreeArcBar(OdArray<void*>(), OdArray<int>(), nullptr);
  EXPECT_EQ(def->made, std::vector<int32_t>({101, 102, 103}));
}

}  // namespace
