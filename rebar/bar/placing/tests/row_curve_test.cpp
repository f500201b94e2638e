// The row setting of a laying along a path: the preview copy measured across the path, the line of the
// bar centres found, the record solved and the positions laid; and a row along the path following it.
#include <cmath>

#include "BarPolylines.h"
#include "CKladeniData.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbHostAppServices.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarReference.h"
#include "formwork_element.h"
#include "input_env.h"
#include "laying_env.h"
#include "row_env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

CKladeniData PathLaying(double spacing) {
  CKladeniData record;
  record.layingKind = 2;
  record.distanceKind = 1;
  record.cenDistance = spacing;
  return record;
}

double LengthOf(const OdDbPolyline* polyline) {
  double length = 0.0;
  PolylineLength(polyline, length);
  return length;
}

// A laying path 2000 long up the Y axis in the world XY plane, and one preview copy of a bar.
class RowCurve : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    win::msgBoxClear();
    command.layingCutNormal = command.cutNormal = OdGeVector3d::kZAxis;
    command.layingCutPlane.set(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
    command.layingPath = OdDbPolyline::createObject();
    command.layingPath->addVertexAt(0, OdGePoint2d(0, 0));
    command.layingPath->addVertexAt(1, OdGePoint2d(0, 2000));
    command.rowStartPoint = OdGePoint3d::kOrigin;
  }
  void TearDown() override { win::msgBoxClear(); }
  // The copy of a bar of the given points (metres), its insertion point at (100, 0), square to the path at its start.
  OdDbObjectId addCopy(std::initializer_list<V> points) {
    const OdDbObjectId definition = drawing.get()->addOdDbObject(makeBar(points).get());
    const OdDbObjectId copy =
        appendToModel(drawing.get(), new YlRcBarReference(OdGePoint3d(100, 0, 0), OdGeVector3d::kXAxis,
                                                          OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdDbObjectId(),
                                                          definition, YlRcCoverArray({0.0, 0.0}), 1.0));
    command.rowPreviewIds.append(copy);
    return copy;
  }
  ScratchDrawing drawing;
  TZBarInsert command;
};

TEST_F(RowCurve, BarsSquareToThePathAreLaidOnTheLineOfTheirCentres) {
  addCopy({{0, 0, 0}, {1, 0, 0}});
  CKladeniData in = PathLaying(200), out;
  ASSERT_EQ(command.solveRowSetting(in, out), 1);
  ASSERT_FALSE(command.axisPath.isNull());
  EXPECT_NEAR(in.length, 2000.0, 1e-6);
  EXPECT_EQ(out.countBars, 11.0);
  // The centre line runs through the middle of the bar, the edges through its ends.
  OdGePoint3d start;
  command.axisPath->getPointAt(0, start);
  EXPECT_NEAR(start.x, 600.0, 1e-6);
  EXPECT_NEAR(command.nearBarEnd.distanceTo(command.farBarEnd), 1000.0, 1e-6);
  EXPECT_FALSE(command.farEdgePath.isNull());
  EXPECT_FALSE(command.nearEdgePath.isNull());
  EXPECT_EQ(command.laidPositions.size(), 11u);
  // On a straight path both edges keep the spacing.
  EXPECT_NEAR(out.minDistance, 200.0, 1e-6);
  EXPECT_NEAR(out.maxDistance, 200.0, 1e-6);
  EXPECT_TRUE(command.offsetFlag);
}

TEST_F(RowCurve, BarsSeenEndOnAreLaidThroughTheirCentre) {
  addCopy({{0, 0, 0}, {0, 0, -0.1}});
  CKladeniData in = PathLaying(500), out;
  ASSERT_EQ(command.solveRowSetting(in, out), 1);
  EXPECT_FALSE(command.offsetFlag);
  ASSERT_FALSE(command.axisPath.isNull());
  EXPECT_NEAR(LengthOf(command.axisPath.get()), 2000.0, 1e-6);
  EXPECT_EQ(command.laidPositions.size(), 5u);
  EXPECT_NEAR(out.minDistance, 500.0, 1e-6);
  EXPECT_NEAR(out.maxDistance, 500.0, 1e-6);
}

// Bars at an angle to the path (flags with bit 1): laid along the path projected along the bars; the edges
// are copies of the path through the bar ends.
TEST_F(RowCurve, BarsAtAnAngleAreLaidAlongTheProjectedPath) {
  constexpr double kPi = 3.14159265358979323846;
  UcsScope world{OdGeMatrix3d()};
  addCopy({{0, 0, 0}, {1, 0, 0}});
  // 3: the spacing along the path; 2: square to the bars, on the path seen along them.
  for (int32_t flags : {3, 2}) {
    SCOPED_TRACE(flags);
    CKladeniData in = PathLaying(200), out;
    in.flags = flags;
    in.baseAngle = kPi / 2;
    in.angle = kPi / 2;
    ASSERT_EQ(command.solveRowSetting(in, out), 1);
    ASSERT_FALSE(command.axisPath.isNull());
    EXPECT_NEAR(in.length, 2000.0, 1e-6);
    EXPECT_EQ(out.countBars, 11.0);
    EXPECT_EQ(command.laidPositions.size(), 11u);
    ASSERT_FALSE(command.farEdgePath.isNull());
    OdGePoint3d edge;
    command.farEdgePath->getPointAt(0, edge);
    EXPECT_TRUE(Near(edge, command.farBarEnd, 1e-6));
    EXPECT_NEAR(out.maxDistance, 200.0, 1e-6);
    // The laying path is carried back where it was.
    OdGePoint3d start;
    command.layingPath->getPointAt(1, start);
    EXPECT_TRUE(Near(start, OdGePoint3d(0, 2000, 0), 1e-6));
  }
}

// Spacing given at the inner edge of a path that bends: the laying is as long as the inner edge, the
// centre spacing and the outer edge's spacings grow beyond the given one.
TEST_F(RowCurve, SpacingAtTheInnerEdgeOfABend) {
  command.layingPath->addVertexAt(2, OdGePoint2d(-2000, 2000));
  addCopy({{0, 0, 0}, {1, 0, 0}});
  CKladeniData in = PathLaying(0), out;
  in.distanceKind = 0;
  in.minDistance = 200;
  const int32_t result = command.solveRowSetting(in, out);
  ASSERT_EQ(result, 1) << win::msgBoxLog().size();
  EXPECT_NEAR(in.length, 4200.0, 1e-6);
  EXPECT_GE(out.cenDistance, 200.0 - 1e-6);
  EXPECT_GT(out.maxDistance, out.cenDistance);
  EXPECT_FALSE(command.laidPositions.isEmpty());
}

// The entered path made ready: a closed path stops 0.01 short of its start (unit factor 1000), the
// temporary path becomes the laying path and gives the length, the angles are taken from its first
// segment, and fewer than two points lay nothing.
TEST_F(RowCurve, EnteredPathMadeReady) {
  constexpr double kPi = 3.14159265358979323846;
  UcsScope world{OdGeMatrix3d()};
  const OdDbObjectId copy = addCopy({{0, 0, 0}, {1, 0, 0}});
  command.rowPreviewOffsets.append(OdGeVector3d(0, 0, 0));
  command.layingPath = OdDbPolylinePtr();
  OdGePoint3dArray points({OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 0, 0), OdGePoint3d(1000, 1000, 0),
                           OdGePoint3d(0, 0, 0)});
  OdArray<double> bulges({0.0, 0.0, 0.0, 0.0});
  CKladeniData record;
  record.angle = kPi;  // a half turn is no turn
  ASSERT_EQ(command.completeArcPath(record, points, bulges, 0.0), 5100);
  EXPECT_TRUE(copy.isErased());
  EXPECT_NEAR(points.last().distanceTo(points.first()), 0.01, 1e-9);
  ASSERT_FALSE(command.layingPath.isNull());
  EXPECT_NEAR(record.length, 2000 + 1000 * std::sqrt(2.0) - 0.01, 1e-6);
  EXPECT_TRUE(command.arcLayingId.isNull());
  EXPECT_NEAR(record.baseAngle, 0.0, 1e-12);
  EXPECT_NEAR(record.angle, 0.0, 1e-12);

  OdGePoint3dArray one({OdGePoint3d(0, 0, 0)});
  OdArray<double> none({0.0});
  EXPECT_EQ(command.completeArcPath(record, one, none, 0.0), 5000);
}

TEST_F(RowCurve, NothingToMeasureOrNoPathLaysNothing) {
  CKladeniData in = PathLaying(200), out;
  EXPECT_EQ(command.solveRowSetting(in, out), 0);  // no preview copy
  addCopy({{0, 0, 0}, {1, 0, 0}});
  command.layingPath = OdDbPolylinePtr();
  EXPECT_EQ(command.solveRowSetting(in, out), 0);
  EXPECT_TRUE(command.laidPositions.isEmpty());
}

// A row along the path follows the solved record through the positions laid; positions the path has no
// direction for leave the row as it was.
TEST_F(RowCurve, RowsAlongThePathFollowTheLaidPositions) {
  addCopy({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId preview = appendToModel(drawing.get(), new YlRcBarReference());
  command.previewReferenceIds.append(preview);
  YlRcBarRowReferencePtr made = makeRow(addStraightBar(drawing.get()), {{600, 0}, {600, 2000}}, 0, {{3, 100}}, 0);
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  command.placedReferenceIds.append(space->appendOdDbEntity(made));
  space.release();
  command.layingMode = 2;
  CKladeniData in = PathLaying(200), out;
  ASSERT_EQ(command.solveRowSetting(in, out), 1);
  const int32_t flushes = OdDbGraphicsFlushes();
  ASSERT_EQ(command.applyRowSetting(out), 1);
  EXPECT_EQ(OdDbGraphicsFlushes(), flushes + 1);  // the rows' new graphics are shown at once
  auto groups = [&] {
    PvReoDbObjectPointer<YlRcBarRowReference> row(command.placedReferenceIds[0], OdDb::kForRead);
    return groupsOf(row.object());
  };
  std::vector<std::pair<double, double>> laid = groups();
  ASSERT_FALSE(laid.empty());
  EXPECT_EQ(laid.back(), (std::pair<double, double>(10, 200)));

  // A position off the path: its direction cannot be found and nothing of the row changes.
  command.laidPositions.append(OdGePoint3d(5000, 5000, 0));
  command.laidSpacings.append(200);
  CKladeniData other = out;
  other.cenDistance = 400;
  EXPECT_EQ(command.applyRowSetting(other), -1);
  EXPECT_EQ(groups(), laid);
}

// A laying along the path builds one row per preview, its bars where the laid positions' directions meet
// the row's path through the copy; without directions for every position no row is made.
TEST_F(RowCurve, RowsAlongThePathAreBuiltIntoTheCut) {
  FormworkElement element(drawing.get());
  PrepareLaying(command, drawing.get(), element);
  addCopy({{0, 0, 0}, {1, 0, 0}});
  CKladeniData in = PathLaying(200), out;
  ASSERT_EQ(command.solveRowSetting(in, out), 1);
  ASSERT_EQ(command.createRows(out, 0, 2, false, command.placedReferenceIds), 5100);
  EXPECT_EQ(command.layingMode, 2);
  ASSERT_EQ(command.placedReferenceIds.size(), 1u);
  {
    PvReoDbObjectPointer<YlRcBarRowReference> row(command.placedReferenceIds[0], OdDb::kForRead);
    ASSERT_EQ(row.openStatus(), eOk);
    const std::vector<std::pair<double, double>> groups = groupsOf(row.object());
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back(), (std::pair<double, double>(10, 200)));
  }

  command.laidPositions.append(OdGePoint3d(5000, 5000, 0));
  command.laidSpacings.append(200);
  EXPECT_EQ(command.createRows(out, 0, 2, false, command.placedReferenceIds), -5001);
  EXPECT_EQ(command.placedReferenceIds.size(), 1u);
}

// The copies follow the path's direction by at most a quarter turn either way (the cut seen edge-on, its
// normal along X), turn back by minus that, and turn over about the point.
TEST_F(RowCurve, PreviewCopiesTurnWithThePathAndOver) {
  constexpr double kPi = 3.14159265358979323846;
  command.layingCutXAxis = OdGeVector3d::kXAxis;
  command.cutNormal = OdGeVector3d::kXAxis;
  const OdDbObjectId copy = addCopy({{0, 0, 0}, {1, 0, 0}});
  auto at = [&] {
    PvReoDbObjectPointer<YlRcBarReference> r(copy, OdDb::kForRead);
    return r.object()->getInsPoint(0);
  };
  const double h = 100 / std::sqrt(2.0);
  struct Case {
    double direction, turn;
    OdGePoint3d point;
  } cases[] = {{0, 0, {100, 0, 0}}, {kPi / 4, kPi / 4, {h, h, 0}}, {3 * kPi / 4, 7 * kPi / 4, {h, -h, 0}},
               {kPi, 0, {100, 0, 0}}};
  CKladeniData record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    double turn = -1;
    ASSERT_EQ(command.turnRowPreviews(OdGePoint3d::kOrigin, record, c.direction, turn), 0);
    EXPECT_NEAR(std::fmod(turn + 2 * kPi, 2 * kPi), c.turn, 1e-9);
    EXPECT_TRUE(Near(at(), c.point, 1e-6));
    {
      PvReoDbObjectPointer<YlRcBarReference> r(copy, OdDb::kForWrite);
      r.object()->rotateBy(-turn, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);
    }
    EXPECT_TRUE(Near(at(), OdGePoint3d(100, 0, 0), 1e-6));
  }
  // Bars at an angle follow the record's angle, not the path.
  record.flags = CKladeniData::kAngleGiven;
  record.angle = kPi / 2 + kPi / 4;
  double turn = 0;
  ASSERT_EQ(command.turnRowPreviews(OdGePoint3d::kOrigin, record, 0, turn), 0);
  EXPECT_NEAR(turn, kPi / 4, 1e-9);
  EXPECT_TRUE(Near(at(), OdGePoint3d(h, h, 0), 1e-6));

  EXPECT_EQ(command.flipRowPreviews(command.rowPreviewIds, OdGePoint3d::kOrigin), 0);
  EXPECT_TRUE(Near(at(), OdGePoint3d(-h, -h, 0), 1e-6));
  command.rowPreviewIds.append(OdDbObjectId());
  EXPECT_EQ(command.flipRowPreviews(command.rowPreviewIds, OdGePoint3d::kOrigin), 0);  // the null one skipped
  EXPECT_NE(command.turnRowPreviews(OdGePoint3d::kOrigin, CKladeniData(), kPi / 4, turn), 0);
}

// A copy of every preview at the start of the row, turned to the row's direction about the start.
TEST_F(RowCurve, RowPreviewAtTheStartTurnedToTheRow) {
  constexpr double kPi = 3.14159265358979323846;
  FormworkElement element(drawing.get());
  PrepareLaying(command, drawing.get(), element);
  command.layingCutXAxis = OdGeVector3d::kXAxis;
  command.cutNormal = OdGeVector3d::kXAxis;
  double angle = -1;
  CKladeniData record;
  command.showRowPreview(record, OdGePoint3d(100, 0, 7), nullptr, OdGeVector3d::kYAxis, angle);
  EXPECT_NEAR(angle, kPi / 2, 1e-9);
  EXPECT_TRUE(command.rowPreviewIds.isEmpty());  // no offsets: the angle only
  const OdArray<OdGeVector3d> offsets({OdGeVector3d(-10, 0, 0)});
  command.showRowPreview(record, OdGePoint3d(100, 0, 7), &offsets, OdGeVector3d::kYAxis, angle);
  ASSERT_EQ(command.rowPreviewIds.size(), 1u);
  PvReoDbObjectPointer<YlRcBarReference> copy(command.rowPreviewIds[0], OdDb::kForRead);
  ASSERT_EQ(copy.openStatus(), eOk);
  EXPECT_TRUE(Near(copy.object()->getInsPoint(0), OdGePoint3d(100, 10, 0), 1e-6));
  OdGeVector3d x, y, z;
  copy.object()->getCoordSystem(x, y, z, 0);
  EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kYAxis, OdGeTol(1e-9)));
  EXPECT_EQ(copy.object()->visibility(), OdDb::kVisible);
}

// A picked curve becomes the path: a polyline picked near its end runs from there, a circle gives three
// points, a curve in another plane is refused and asked again; Enter accepts, the path keyword abandons.
TEST(RowArcPick, PickedCurveAsThePath) {
  constexpr double kPi = 3.14159265358979323846;
  UseTexts();
  UcsScope world{OdGeMatrix3d()};
  // The pick selects in the host's drawing.
  OdDbDatabase* db = hostDatabase();
  TZBarInsert command;
  command.layingCutNormal = OdGeVector3d::kZAxis;
  command.layingCutXAxis = OdGeVector3d::kXAxis;
  auto pick = [](OdDbObjectId id, const char16_t* at) {
    return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u" " + at + u"\n";
  };
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  polyline->addVertexAt(0, OdGePoint2d(0, 0), 0.5);
  polyline->addVertexAt(1, OdGePoint2d(1000, 0), 0.0);
  polyline->addVertexAt(2, OdGePoint2d(1000, 500));
  const OdDbObjectId line = appendToModel(db, polyline.get());
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(0, 0, 0));
  circle->setRadius(100);
  const OdDbObjectId round = appendToModel(db, circle.get());
  OdDbArcPtr tilted = OdDbArc::createObject();
  tilted->setRadius(100);
  tilted->setNormal(OdGeVector3d::kXAxis);
  const OdDbObjectId other = appendToModel(db, tilted.get());

  OdGePoint3dArray points;
  OdArray<double> bulges;
  double length = 0, turn = 0;
  int side = 1;
  CKladeniData record;
  Script(pick(other, u"0,0") + pick(line, u"1000,450") + u"\n");
  ASSERT_EQ(command.pickArcPath(record, points, bulges, length, side, turn), 5100) << win::utf16ToUtf8(Output());
  EXPECT_NE(Output().find(u"The curve does not lie in the plane of the path."), std::u16string::npos);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(Near(points[0], OdGePoint3d(1000, 500, 0)));
  EXPECT_TRUE(Near(points[2], OdGePoint3d(0, 0, 0)));
  EXPECT_EQ(bulges, (OdArray<double>({0.0, -0.5, 0.0})));
  EXPECT_NEAR(record.length, length, 1e-9);

  Script(pick(round, u"0,100") + u"Side\n\n");
  ASSERT_EQ(command.pickArcPath(record, points, bulges, length, side, turn), 5100);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(Near(points[0], OdGePoint3d(0, 100, 0)));
  EXPECT_TRUE(Near(points[1], OdGePoint3d(0, -100, 0)));
  EXPECT_EQ(bulges, (OdArray<double>({1.0, 1.0, 0.0})));
  EXPECT_NEAR(length, 2 * kPi * 100, 1e-9);
  EXPECT_EQ(side, -1);

  Script(pick(round, u"0,100") + u"Path\n");
  EXPECT_EQ(command.pickArcPath(record, points, bulges, length, side, turn), -5005);
  EXPECT_TRUE(points.isEmpty());
  Script(u"^C\n");
  EXPECT_EQ(command.pickArcPath(record, points, bulges, length, side, turn), -5002);
  for (OdDbObjectId id : {line, round, other}) OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
  if (!command.arcLayingId.isNull()) OdDbEntityPtr(command.arcLayingId.safeOpenObject(OdDb::kForWrite))->erase();
}

}  // namespace
