// The row path drawn point by point with straight and arc segments, or taken from a picked curve.
#include <gtest/gtest.h>

#include <cmath>

#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "Db2dPolyline.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbPolyline.h"
#include "Ge/GeMatrix3d.h"
#include "TZBarRowInsert.h"
#include "definition_env.h"
#include "input_env.h"
#include "sds.h"

namespace {

const double kPi = 3.14159265358979323846;

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// An L-shaped polyline (0,0) (10,0) (10,10) in the drawing, its first segment with the bulge.
OdDbObjectId appendL(OdDbDatabase* db, double bulge) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0), bulge);
  p->addVertexAt(1, OdGePoint2d(10, 0));
  p->addVertexAt(2, OdGePoint2d(10, 10));
  return append(db, p.get());
}

std::u16string hexHandle(OdDbObjectId id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

struct PathRun {
  OdDbObjectId pathId;
  OdGePoint3dArray points;
  OdArray<double> bulges;
  uint8_t curvePicked = 0;
  double angle = -1.0;
  int run(TZBarRowInsert& command, const char16_t* keywords = nullptr, int32_t circles = 0, uint8_t takeOver = 0,
          OdGeVector3d normal = OdGeVector3d::kZAxis) {
    return command.inputRowPath(u"First point: ", u"Select a curve: ", keywords, normal, pathId, points, bulges,
                                curvePicked, angle, circles, takeOver);
  }
};

class RowPathInput : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    ASSERT_EQ(CreateTemporaryLayer(db, command.tempLayerId), 0);
  }
  // Picks by handle look in the current document's drawing.
  OdDbDatabase* db = hostDatabase();
  TZBarRowInsert command;
};

TEST_F(RowPathInput, PointsArcsUndoAndTheFirstSegmentAngle) {
  PathRun path;
  // Two straight points, the arc option, an arc dragged to its end, undo, the arc again, then straight.
  Script(u"0,0\n3,4\nArc\ndrag 6,5\n8,4\nUndo\ndrag 8,4\n8,4\nLine\n12,4\n\n");
  ASSERT_EQ(path.run(command), 5100);
  ASSERT_EQ(path.points.size(), 4u);
  EXPECT_NEAR(path.angle, std::atan2(4.0, 3.0), 1e-12);
  EXPECT_TRUE(Near(path.points[2], OdGePoint3d(8, 4, 0)));
  EXPECT_EQ(path.bulges.size(), 4u);
  EXPECT_EQ(path.bulges[0], 0.0);
  EXPECT_NE(path.bulges[1], 0.0);  // the arc leaves (3,4) along the first segment
  double bulge = 0.0;
  TangentArcBulge(OdGePoint3d(3, 4, 0), OdGePoint3d(8, 4, 0), std::atan2(4.0, 3.0), bulge);
  EXPECT_NEAR(path.bulges[1], bulge, 1e-12);
  EXPECT_EQ(path.bulges[2], 0.0);
  EXPECT_EQ(path.curvePicked, 0);
  // The temporary path on the command's layer follows the points.
  OdDbPolylinePtr drawn = path.pathId.safeOpenObject();
  EXPECT_EQ(drawn->numVerts(), 4u);
  EXPECT_EQ(drawn->layerId(), command.tempLayerId);
  EXPECT_NEAR(drawn->getBulgeAt(1), bulge, 1e-12);
}

TEST_F(RowPathInput, UndoAfterAnArcKeepsTheBulgeOnItsStart) {
  PathRun path;
  Script(u"0,0\n10,0\nArc\ndrag 20,10\n20,10\nUndo\n\n");
  ASSERT_EQ(path.run(command), 5100);
  ASSERT_EQ(path.points.size(), 2u);
  EXPECT_NEAR(path.bulges[1], std::tan(kPi / 8), 1e-12);  // the quarter arc's bulge stays on (10,0)
  EXPECT_EQ(path.bulges.size(), 2u);
}

TEST_F(RowPathInput, CloseEndsThePath) {
  PathRun path;
  Script(u"0,0\n10,0\n10,10\nClose\n");
  ASSERT_EQ(path.run(command), 5100);
  ASSERT_EQ(path.points.size(), 4u);
  EXPECT_TRUE(Near(path.points[3], OdGePoint3d(0, 0, 0)));
}

TEST_F(RowPathInput, KeywordFirstEscapeAndTooShort) {
  PathRun first;
  Script(u"Left\n");
  EXPECT_EQ(first.run(command, u"Left Right"), -5005);
  EXPECT_TRUE(first.points.isEmpty());
  PathRun escaped;
  Script(u"0,0\n^C\n");
  EXPECT_EQ(escaped.run(command), 5000);
  PathRun single;
  Script(u"0,0\n\n");
  EXPECT_EQ(single.run(command), -5005);
  EXPECT_EQ(single.points.size(), 1u);
}

TEST_F(RowPathInput, EnterFirstTakesAPickedPolyline) {
  const OdDbObjectId picked = appendL(db, 0.5);
  PathRun path;
  Script(u"\n" + hexHandle(picked) + u"\n");
  ASSERT_EQ(path.run(command), 5100);
  EXPECT_EQ(path.curvePicked, 1);
  ASSERT_EQ(path.points.size(), 3u);
  EXPECT_EQ(path.bulges[0], 0.5);
  EXPECT_FALSE(picked.isErased());  // not taken over: the temporary path stands beside it
  EXPECT_NE(path.pathId, picked);
  EXPECT_FALSE(path.pathId.isNull());
}

TEST_F(RowPathInput, CirclesOnlyWhenAllowed) {
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(5, 5, 0));
  c->setRadius(2);
  const OdDbObjectId circle = append(db, c.get());
  c.release();
  const std::u16string pick = hexHandle(circle) + u" 5,8\n";

  // Refused silently: asked again, Escape ends the pick.
  OdGePoint3dArray points;
  OdArray<double> bulges;
  OdDbObjectId pathId;
  Script(pick + u"^C\n");
  EXPECT_EQ(command.pickPathCurve(u"Curve: ", nullptr, OdGeVector3d::kZAxis, 0, pathId, points, bulges, 0), -5002);
  EXPECT_TRUE(points.isEmpty());

  // Allowed: two half circles from the side of the pick point.
  Script(pick);
  ASSERT_EQ(command.pickPathCurve(u"Curve: ", nullptr, OdGeVector3d::kZAxis, 1, pathId, points, bulges, 0), 5100);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(Near(points[0], OdGePoint3d(5, 7, 0)));
  EXPECT_TRUE(Near(points[1], OdGePoint3d(5, 3, 0)));
  EXPECT_TRUE(Near(points[2], OdGePoint3d(5, 7, 0)));
  EXPECT_EQ(bulges, OdArray<double>({1.0, 1.0, 0.0}));

  // A tilted circle is refused before its half circles join the path; the next pick alone counts.
  OdDbCirclePtr t = OdDbCircle::createObject();
  t->setCenter(OdGePoint3d(50, 50, 0));
  t->setRadius(2);
  t->setNormal(OdGeVector3d(1, 0, 1).normal());
  const OdDbObjectId tilted = append(db, t.get());
  t.release();
  points.clear();
  bulges.clear();
  Script(hexHandle(tilted) + u"\n" + pick);
  ASSERT_EQ(command.pickPathCurve(u"Curve: ", nullptr, OdGeVector3d::kZAxis, 1, pathId, points, bulges, 0), 5100);
  EXPECT_EQ(points.size(), 3u);
  EXPECT_TRUE(Near(points[0], OdGePoint3d(5, 7, 0)));
}

TEST_F(RowPathInput, OldStylePolylinesAndTiltedCurves) {
  OdDb2dPolylinePtr old = OdDb2dPolyline::createObject();
  const OdDbObjectId oldId = append(db, old.get());
  for (const OdGePoint3d& v : {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 4, 0)}) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(v);
    if (v.x == 4 && v.y == 0) vertex->setBulge(0.25);
    old->appendVertex(vertex);
  }
  old.release();

  OdDbPolylinePtr tilted = OdDbPolyline::createObject();
  tilted->addVertexAt(0, OdGePoint2d(0, 0));
  tilted->addVertexAt(1, OdGePoint2d(10, 0));
  tilted->setNormal(OdGeVector3d(0, 1, 1).normal());
  const OdDbObjectId tiltedId = append(db, tilted.get());
  tilted.release();

  OdGePoint3dArray points;
  OdArray<double> bulges;
  OdDbObjectId pathId;
  // The tilted one first: text 5278 and a new pick, which takes the old-style polyline.
  Script(hexHandle(tiltedId) + u"\n" + hexHandle(oldId) + u"\n");
  ASSERT_EQ(command.pickPathCurve(u"Curve: ", nullptr, OdGeVector3d::kZAxis, 0, pathId, points, bulges, 0), 5100);
  EXPECT_NE(Output().find(u"-> The curve does not lie in the plane of the path."), std::u16string::npos);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(Near(points[2], OdGePoint3d(4, 4, 0)));
  EXPECT_EQ(bulges[1], 0.25);
}

TEST_F(RowPathInput, TakingOverReplacesThePickedPolyline) {
  const OdDbObjectId picked = appendL(db, 0.0);
  PathRun path;
  Script(u"\n" + hexHandle(picked) + u"\n");
  ASSERT_EQ(path.run(command, nullptr, 1, 1), 5100);
  // The picked polyline is gone; a closed temporary path with its vertices took its place.
  EXPECT_TRUE(picked.isErased());
  ASSERT_NE(path.pathId, picked);
  OdDbPolylinePtr drawn = path.pathId.safeOpenObject();
  EXPECT_TRUE(drawn->isClosed());
  EXPECT_EQ(drawn->numVerts(), 3u);
  EXPECT_EQ(drawn->layerId(), command.tempLayerId);
}

}  // namespace
