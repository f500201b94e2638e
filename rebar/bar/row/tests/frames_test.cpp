// Row frames: where the frame of each bar puts the definition, by row kind, scale and offsets, and the
// points and moves derived from the frames.
#include <cmath>

#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "row_env.h"

namespace {

const double kPi = 3.14159265358979323846;

OdGePoint3d image(const OdGeMatrix3d& m, const OdGePoint3d& p) { return OdGePoint3d(p).transformBy(m); }

struct FrameRow : YlRcBarRowReference {
  using YlRcBarRowReference::getCenterCircPoly;
  using YlRcBarRowReference::getDrawMatrices;
  using YlRcBarRowReference::getDrawOffset;
  using YlRcBarRowReference::stretchPnts;
  mutable std::vector<int> viewGripsAsked;
  OdResult subGetGripPoints(OdGePoint3dArray& points) const override {
    EXPECT_TRUE(stretchInProgress);
    points.append(OdGePoint3d(1, 0, 0));
    points.append(OdGePoint3d(2, 0, 0));
    return eOk;
  }
  Orva::ErrorStatus getGripPointsView(OdGePoint3dArray&, int index, bool) const override {
    viewGripsAsked.push_back(index);
    return 0;
  }
};

TEST(BarRowFrames, TheCentreLandsOnEachPosition) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 100, {{4, 150}}, 0);
  OdGeMatrix3d frame;
  OdGePoint3d origin;
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(row->getMatrix(k, frame, &origin), 0);
    EXPECT_TRUE(image(frame, OdGePoint3d(500, 0, 0)).isEqualTo(OdGePoint3d(100 + 150 * k, 0, 0))) << k;
    EXPECT_TRUE(row->getInsPoint(k).isEqualTo(OdGePoint3d(100 + 150 * k - 500, 0, 0))) << k;
    EXPECT_TRUE(origin.isEqualTo(row->getInsPoint(k))) << k;
  }
  // Index -1 is a bar at the very start of the path, not at the first offset.
  ASSERT_EQ(row->getMatrix(-1, frame), 0);
  EXPECT_TRUE(image(frame, OdGePoint3d(500, 0, 0)).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_EQ(row->getInsPoint(-1), row->insPoint);

  // Scale 2: the origin moves by 2 R(Q) and the geometry scales about it; at a point only by R(Q).
  row->tempScale = 2.0;
  ASSERT_EQ(row->getMatrix(1, frame, &origin), 0);
  EXPECT_TRUE(image(frame, OdGePoint3d(500, 0, 0)).isEqualTo(OdGePoint3d(250, 0, 0)));
  EXPECT_TRUE(origin.isEqualTo(OdGePoint3d(-750, 0, 0)));
  ASSERT_EQ(row->getMatrixAtPnt(OdGePoint3d(250, 0, 0), frame, nullptr), 0);
  EXPECT_TRUE(image(frame, OdGePoint3d::kOrigin).isEqualTo(OdGePoint3d(-250, 0, 0)));
  EXPECT_TRUE(image(frame, OdGePoint3d(500, 0, 0)).isEqualTo(OdGePoint3d(750, 0, 0)));
}

// The frames of a range at once are those of the bars one by one: along a straight piece and an arc, at
// their joint, with a fixed insertion angle, and beyond the path's end.
TEST(BarRowFrames, ARangeAtOnceIsEachBarByItself) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  for (double angle : {-1.0, 1.0}) {
    SCOPED_TRACE(angle);
    // 100 + 150 * 6 is the joint; the path ends at 1000 + 500 * pi, before bar 17.
    YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {1000, 0, 1.0}, {1000, 1000}}, 100, {{19, 150}}, 0);
    row->angleInsert = angle;
    PvReoDbObjectPointer<YlRcBarDefinition> bar(definition, OdDb::kForRead);
    ASSERT_EQ(bar.openStatus(), eOk);
    OdArray<OdGeMatrix3d> frames;
    OdGeMatrix3d one;
    ASSERT_NE(row->getMatrix(17, one), 0);
    EXPECT_EQ(row->getMatrices(bar.object(), 0, 19, frames), row->getMatrix(17, one));
    ASSERT_EQ(frames.length(), 20u);
    for (int32_t k = 0; k < 17; ++k) {
      ASSERT_EQ(row->getMatrix(k, one), 0) << k;
      EXPECT_TRUE(frames[static_cast<unsigned>(k)].isEqualTo(one)) << k;
    }
    EXPECT_EQ(row->getMatrices(bar.object(), 5, 7, frames), 0);
    ASSERT_EQ(frames.length(), 3u);
    ASSERT_EQ(row->getMatrix(6, one), 0);
    EXPECT_TRUE(frames[1].isEqualTo(one));
  }
}

TEST(BarRowFrames, FanAndFixedRows) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr fan = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 100, {{2, 400}}, 0);
  fan->createFanRow(OdGePoint3d(100, -1000, 0), 3);
  OdGeMatrix3d frame;
  OdGeVector3d x;
  ASSERT_EQ(fan->getMatrix(0, frame, nullptr, &x), 0);
  // The definition's origin is on the position; the bar is turned a quarter past the radial direction.
  EXPECT_TRUE(image(frame, OdGePoint3d::kOrigin).isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(x.isEqualTo(-OdGeVector3d::kXAxis));
  OdGeVector3d cx, cy, cz;
  fan->getCoordSystem(cx, cy, cz, 0);
  EXPECT_TRUE(cx.isEqualTo(OdGeVector3d::kYAxis));  // no quarter turn in the coordinate system

  YlRcBarRowReferencePtr fixed = makeRow(fan->barDefinitionId, {{0, 0}, {0, 1000}}, 100, {{2, 400}}, 0);
  fixed->rowKind = 1;
  fixed->offsetArray = new OdArray<OdGeVector3d>({OdGeVector3d(0.1, 0, 0)});
  fixed->tempScale = 2.0;
  ASSERT_EQ(fixed->getMatrix(0, frame, nullptr, &x), 0);
  EXPECT_TRUE(image(frame, OdGePoint3d::kOrigin).isEqualTo(OdGePoint3d(0, 100, 0)));  // no centre, no offset
  EXPECT_TRUE(image(frame, OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(2, 100, 0)));  // scaled about it
  EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kXAxis));  // no turn
}

TEST(BarRowFrames, MiddlePointsTakeTheOffsetOfTheAskedBarOnly) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 100, {{3, 200}}, 0);
  row->offsetArray = new OdArray<OdGeVector3d>(
      {OdGeVector3d(0, 0.01, 0), OdGeVector3d(0, 0.02, 0), OdGeVector3d(0, 0.03, 0), OdGeVector3d()});
  OdGePoint3dArray middles;
  ASSERT_EQ(row->getMidPoints(middles, -1), 0);
  ASSERT_EQ(middles.size(), 4u);
  for (unsigned k = 0; k < 4; ++k) EXPECT_TRUE(middles[k].isEqualTo(OdGePoint3d(100 + 200 * k, 0, 0))) << k;
  middles.clear();
  ASSERT_EQ(row->getMidPoints(middles, 2), 0);
  ASSERT_EQ(middles.size(), 1u);
  EXPECT_TRUE(middles[0].isEqualTo(OdGePoint3d(500, 30, 0)));
}

TEST(BarRowFrames, TangentsAndMoves) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0, 1.0}, {1000, 1000}}, 100, {{2, 100}}, 0);
  OdGeVector3d tangent;
  double unused = 0;
  EXPECT_EQ(row->getTangVector(OdGePoint3d(400, 0, 0), tangent, unused), 0);
  EXPECT_TRUE(tangent.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_EQ(row->getTangVector(OdGePoint3d(1500, 500, 0), tangent, unused), 0);
  EXPECT_TRUE(tangent.isParallelTo(OdGeVector3d::kYAxis));
  EXPECT_EQ(row->getTangVector(OdGePoint3d(400, 7, 0), tangent, unused), 149);

  EXPECT_EQ(row->movePoly(OdGeVector3d(), true, false), 0);
  EXPECT_EQ(pathOf(row.get())[0].x, 0);
  EXPECT_EQ(row->movePoly(OdGeVector3d(5, 0, 0), false, false), 0);
  EXPECT_EQ(pathOf(row.get())[0].x, 5);
  YlRcBarRowReferencePtr bare = YlRcBarRowReference::createObject();
  EXPECT_EQ(bare->transformPoly(OdGeMatrix3d::kIdentity, false), 353);

  row->corrInsPoint();
  EXPECT_TRUE(row->insPoint.isEqualTo(OdGePoint3d(-395, 0, 0)));
}

TEST(BarRowFrames, PointsDerivedFromTheFramesOfOneBar) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 100, {{2, 200}}, 0);
  FrameRow* r = static_cast<FrameRow*>(row.get());
  OdGePoint3dArray points;
  EXPECT_EQ(row->getEndPoints(points, true, 1), 353);  // no sub-definition index for the bar
  row->setIndDefArray(OdArray<int>({0, 0, 0}));
  ASSERT_EQ(row->getEndPoints(points, true, 1), 0);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(-200, 0, 0)));
  EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(800, 0, 0)));
  points.clear();
  ASSERT_EQ(row->getEndPointsAtDist(250, points, true), 0);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(-250, 0, 0)));
  OdGePoint3d centre;
  ASSERT_EQ(row->getCenterPoint(nullptr, centre, 1), 0);
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(300, 0, 0)));
  OdGeVector3d toCentre;
  ASSERT_EQ(row->getVectToCenter(toCentre, 2), 0);
  EXPECT_TRUE(toCentre.isEqualTo(OdGeVector3d(500, 0, 0)));
  OdArray<OdGeMatrix3d> rotations;
  ASSERT_EQ(r->getDrawMatrices(rotations), 0);
  ASSERT_EQ(rotations.size(), 3u);
  EXPECT_TRUE(rotations[2].isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_TRUE(r->getDrawOffset().isEqualTo(OdGeVector3d(500, 0, 0)));
  // Moving the insertion point carries the path along in the bars' plane.
  row->moveInsPoint(row->insPoint + OdGeVector3d(10, 20, 0));
  EXPECT_TRUE(OdGePoint3d(pathOf(row.get())[0].x, pathOf(row.get())[0].y, 0).isEqualTo(OdGePoint3d(10, 20, 0)));
  // A path that is a full circle: its centre.
  YlRcBarRowReferencePtr circle = makeRow(row->barDefinitionId, {{0, 0, 1.0}, {1000, 0, 1.0}, {0, 0}}, 0, {}, 0);
  ASSERT_EQ(static_cast<FrameRow*>(circle.get())->getCenterCircPoly(centre), 0);
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(500, 0, 0)));
}

TEST(BarRowFrames, StretchPointsByTheViewType) {
  ScratchDrawing drawing;
  OdSmartPtr<FrameRow> row(new FrameRow, kOdRxObjAttach);
  row->barDefinitionId = addStraightBar(drawing.get());
  row->createPoly(OdGePoint3dArray({OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 0, 0)}), OdGeDoubleArray({0.0, 0.0}),
                  OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  row->appendDist(4, 200);
  OdGePoint3dArray points;
  row->viewVectorStored = OdGeVector3d::kZAxis;  // face-on: all grip points
  EXPECT_EQ(row->stretchPnts(points), 0);
  EXPECT_EQ(points.size(), 2u);
  EXPECT_FALSE(stretchInProgress);
  points.clear();
  row->viewVectorStored = OdGeVector3d::kYAxis;  // edge-on: the last one goes, the middle bar's view grips come
  EXPECT_EQ(row->stretchPnts(points), 0);
  EXPECT_EQ(points.size(), 1u);
  EXPECT_EQ(row->viewGripsAsked, std::vector<int>({3}));
}

}  // namespace
