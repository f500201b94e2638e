// The row geometry the placing commands borrow: a bar's vertices in the drawing, the nearer ends of
// chosen segments, the segments across a direction, a polyline copied by id and the spacing warnings.
#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "TZBarRowInsert.h"
#include "row_env.h"
#include "win/msgbox.h"

namespace {

// The definition goes in as a plain database object, not into model space. Rows refer to it
// through the returned id, and its points are in metres.
OdDbObjectId addBar(OdDbDatabase* db, std::initializer_list<V> points) {
  return db->addOdDbObject(makeBar(points).get());
}

// Appending changes the block table record, so model space is opened for write. It closes again
// when the smart pointer goes out of scope on return.
OdDbObjectId appendRow(OdDbDatabase* db, const YlRcBarRowReferencePtr& row) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(row);
}

TEST(RowGeometry, BarVerticesWithAndWithoutArcMiddles) {
  ScratchDrawing drawing;
  // A straight leg, a half-circle arc (start, middle, end) and another leg: five stored vertices.
  const OdDbObjectId bar =
      addBar(drawing.get(), {{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0}, {1, 1, 0}, {0, 1, 0}});
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  const OdDbObjectId rowId = appendRow(drawing.get(), row);
  TZBarRowInsert command;
  OdGePoint3dArray withMiddles, without;
  ASSERT_EQ(command.getRowBarVerticesById(rowId, bar, withMiddles, 0, true), 0);
  ASSERT_EQ(command.getRowBarVerticesById(rowId, bar, without, 0, false), 0);
  // The two legs and the arc share their end points, which gives four vertices. The arc's middle
  // (1.5, 0.5) is the fifth, and passing false drops just that one.
  EXPECT_EQ(withMiddles.size(), 5u);
  EXPECT_EQ(without.size(), 4u);
  // In drawing units: the stored metre becomes 1000.
  EXPECT_NEAR(withMiddles[0].distanceTo(withMiddles[1]), 1000, 1e-6);

  // A null row id and a null bar id are each refused with a nonzero status, and nothing is
  // appended to the output array before the refusal.
  OdGePoint3dArray none;
  EXPECT_NE(command.getRowBarVerticesById(OdDbObjectId(), bar, none, 0, true), 0);
  EXPECT_NE(command.getRowBarVerticesById(rowId, OdDbObjectId(), none, 0, true), 0);
  EXPECT_TRUE(none.isEmpty());
}

TEST(RowGeometry, NearerSegmentEnds) {
  ScratchDrawing drawing;
  const OdDbObjectId bar = addBar(drawing.get(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  appendRow(drawing.get(), row);
  TZBarRowInsert command;
  OdGePoint3dArray vertices;
  ASSERT_EQ(command.getRowBarVertices(row.get(), bar, vertices, 0, true), 0);
  ASSERT_EQ(vertices.size(), 3u);

  OdArray<int32_t> codes;
  OdGePoint3dArray ends;
  // A zero marks a segment as not chosen. It still gets an entry in both outputs, code -1 and the
  // origin, so the outputs stay parallel to the segment list.
  ASSERT_EQ(command.nearerSegmentEnds(row.get(), bar, vertices[0], OdGeVector3d::kZAxis,
                                      OdArray<int32_t>({0, 0}), codes, ends), 0);
  EXPECT_EQ(codes, OdArray<int32_t>({-1, -1}));
  for (const OdGePoint3d& p : ends) EXPECT_EQ(p, OdGePoint3d::kOrigin);

  // From the first vertex: the first segment's start is nearer; the second's end is farther than its start.
  ASSERT_EQ(command.nearerSegmentEnds(row.get(), bar, vertices[0], OdGeVector3d::kZAxis,
                                      OdArray<int32_t>({1, 1}), codes, ends), 0);
  // Code 0 stands for a segment's start. Seen from the first vertex, the second segment's start is
  // 1000 away and its end about 1414, so both segments report 0.
  EXPECT_EQ(codes, OdArray<int32_t>({0, 0}));
  // The end comes back projected onto the plane through the reference point, square to the given
  // direction. The first vertex lies in that plane, so the projection leaves it where it is.
  EXPECT_TRUE(ends[0].isEqualTo(vertices[0].orthoProject(OdGePlane(vertices[0], OdGeVector3d::kZAxis))));
}

TEST(RowGeometry, SegmentsAcrossADirection) {
  ScratchDrawing drawing;
  TZBarRowInsert command;
  const OdDbObjectId twoPoint = addBar(drawing.get(), {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId rowId = appendRow(drawing.get(), makeRow(twoPoint, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0));
  OdGePoint3dArray ends;
  {
    YlRcBarRowReferencePtr open = rowId.safeOpenObject();
    open->getEndPoints(ends, true, -1);
  }
  ASSERT_EQ(ends.size(), 2u);
  // The direction is taken from the placed vertices, not from the definition's own points, so the
  // test does not depend on how the row turns its bar.
  const OdGeVector3d along = (ends[1] - ends[0]).normal();
  for (const OdGeVector3d& d : {along, along.perpVector(), OdGeVector3d(1, 1, 1)}) {
    OdArray<int32_t> flags;
    command.markPerpendicularSegments(rowId, d, flags);
    EXPECT_EQ(flags, OdArray<int32_t>({1}));  // a two-point bar: across whatever the direction
  }
  const OdDbObjectId hook = addBar(drawing.get(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  const OdDbObjectId hookRow = appendRow(drawing.get(), makeRow(hook, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0));
  {
    YlRcBarRowReferencePtr open = hookRow.safeOpenObject();
    open->getEndPoints(ends, true, -1);
  }
  ASSERT_EQ(ends.size(), 3u);
  OdArray<int32_t> flags;
  command.markPerpendicularSegments(hookRow, (ends[1] - ends[0]).normal(), flags);
  // The first leg runs along the direction and gets 0; the second is square to it and gets 1.
  EXPECT_EQ(flags, OdArray<int32_t>({0, 1}));
  // The second argument limits how many flags are looked at. With {0, 1}, two flags include the
  // chosen one, while a limit of one sees just the 0 and reports that nothing is chosen.
  EXPECT_FALSE(TZBarRowInsert::noSegmentChosen(flags, 2));
  EXPECT_TRUE(TZBarRowInsert::noSegmentChosen(flags, 1));

  // With a null row id the caller's array is neither cleared nor resized, so an old value such as
  // this 5 survives and must not be read as a result.
  OdArray<int32_t> untouched({5});
  command.markPerpendicularSegments(OdDbObjectId(), along, untouched);
  EXPECT_EQ(untouched, OdArray<int32_t>({5}));
}

TEST(RowGeometry, CopyPolylineById) {
  ScratchDrawing drawing;
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  // A bulge on the first vertex shows that the copy carries arcs as well as points.
  p->addVertexAt(0, OdGePoint2d(0, 0), 0.5);
  p->addVertexAt(1, OdGePoint2d(10, 0));
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(p);
  }
  // The polyline is released here so that the copy function can open it again through its id.
  p.release();
  OdDbPolylinePtr copy;
  ASSERT_EQ(CopyPolylineById(id, copy), 0);
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(copy->numVerts(), 2u);
  EXPECT_EQ(copy->getBulgeAt(0), 0.5);
  // The copy has no object id: it is not in the drawing until the caller appends it.
  EXPECT_TRUE(copy->objectId().isNull());
  OdDbPolylinePtr none;
  EXPECT_NE(CopyPolylineById(OdDbObjectId(), none), 0);
}

TEST(RowGeometry, EachSpacingWarningIsAskedOncePerRecord) {
  ScratchDrawing drawing;
  TZBarRowInsert command;
  CKladeniData record;
  record.diameter = 0.010;  // stored units (metres)
  win::msgBoxClear();
  EXPECT_EQ(command.confirmBarSpacing(0.0, record, 0), 0);
  EXPECT_EQ(command.confirmBarSpacing(150, record, 0), 0);  // within the limits
  EXPECT_TRUE(win::msgBoxLog().empty());

  // Answers are queued before the call that asks. Refusing the wide spacing returns 368 and leaves
  // the record unmarked, so the same spacing is asked about again.
  win::msgBoxPushAnswer(IDNO);
  EXPECT_EQ(command.confirmBarSpacing(450, record, 0), 368);
  EXPECT_EQ(record.spacingConfirmed, 0);
  win::msgBoxPushAnswer(IDYES);
  EXPECT_EQ(command.confirmBarSpacing(450, record, 0), 0);
  EXPECT_EQ(record.spacingConfirmed, 2);
  EXPECT_EQ(win::msgBoxLog().size(), 2u);
  EXPECT_EQ(command.confirmBarSpacing(500, record, 0), 0);  // accepted once: not asked again
  EXPECT_EQ(win::msgBoxLog().size(), 2u);
  EXPECT_EQ(win::msgBoxLog()[0].type, 36u);

  win::msgBoxPushAnswer(IDNO);
  // The lower limit has its own status, 367, and its own bit. Having accepted the wide spacing (2)
  // does not silence this question; accepting both gives 2 + 1 = 3.
  EXPECT_EQ(command.confirmBarSpacing(20, record, 0), 367);
  win::msgBoxPushAnswer(IDYES);
  EXPECT_EQ(command.confirmBarSpacing(20, record, 0), 0);
  EXPECT_EQ(record.spacingConfirmed, 3);
  win::msgBoxClear();
}

TEST(RowGeometry, ASkewedSpacingIsProjected) {
  ScratchDrawing drawing;
  TZBarRowInsert command;
  CKladeniData record;
  record.diameter = 0.010;  // stored units (metres)
  record.flags = 3;
  record.angle = M_PI / 6;  // sin 30 degrees: 600 becomes 300, within the limits
  win::msgBoxClear();
  EXPECT_EQ(command.confirmBarSpacing(600, record, 1), 0);
  EXPECT_TRUE(win::msgBoxLog().empty());
  win::msgBoxPushAnswer(IDNO);
  // The call above asked nothing and so confirmed nothing in the record, which is why the same 600
  // now brings up the question.
  EXPECT_EQ(command.confirmBarSpacing(600, record, 0), 368);  // without the skew flag: as given
  win::msgBoxClear();
}

TEST(LayingAngles, RelativeAndAbsoluteAngles) {
  CKladeniData record;
  record.angle = 1.5 * M_PI;
  record.baseAngle = M_PI;
  // The sum of both angles is 2.5 pi, which is brought back by a full turn to 0.5 pi.
  EXPECT_NEAR(record.getAbsoluteAngle(), 0.5 * M_PI, 1e-12);
  double relative = 0.0;
  EXPECT_NEAR(SetRelativeAngle(&relative, 0.25, 0.5), 0.25, 1e-12);
  EXPECT_NEAR(relative, 0.25, 1e-12);
  // The returned and the stored value part here: the difference 2.0 is stored as it is, while the
  // return value is folded to pi - 2.0, about 1.14.
  EXPECT_NEAR(SetRelativeAngle(&relative, 0.0, 2.0), M_PI - 2.0, 1e-12);  // beyond pi / 2
  EXPECT_NEAR(relative, 2.0, 1e-12);
  // Each angle is brought into range on its own, the difference is not.
  EXPECT_NEAR(SetRelativeAngle(&relative, -0.5, 2 * M_PI + 0.5), 1.0 - 2 * M_PI, 1e-12);
}

}  // namespace
