// Where a picked bar passes through the cut: a segment along the cut normal gives its nearer end, one in
// the cut plane the end it shares with a neighbour that pierces the plane.
#include <string>

#include "DbLine.h"
#include "PvReoDbObjectPointer.h"
#include "BarPicks.h"
#include "TZBarInsert.h"
#include "win/text.h"
#include "YlRcBarReference.h"
#include "formwork_element.h"
#include "input_env.h"

namespace {

// Definition coordinates are a thousandth of drawing units: a point given as {1, 0, 0} ends up at
// 1000 in the drawing. The bar sits at the origin on the world axes, so picks and expected points
// need only that factor and no offset.
OdDbObjectId AddBar(OdDbDatabase* db, std::initializer_list<V> points) {
  const OdDbObjectId definition = db->addOdDbObject(makeBar(points).get());
  return appendToModel(db, new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                                YlRcCoverArray({0.0, 0.0}), 1.0));
}

TEST(BarAlign, CrossingOfAPickedBar) {
  ScratchDrawing drawing;
  const OdDbObjectId straight = AddBar(drawing.get(), {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId bent = AddBar(drawing.get(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  struct Case {
    const char* name;
    OdDbObjectId bar;
    OdGeVector3d normal;
    // Segments count from 1, so 2 is the second leg of the bent bar and 0 matches no segment.
    int32_t marker;
    OdGePoint3d pick;
    bool found;
    // Where nothing is found this repeats the pick, because a failed search must leave the
    // caller's point as it was.
    OdGePoint3d point;
  };
  // The nearer end follows from the pick: 900 on a segment from 0 to 1000 is 100 from the end and
  // gives 1000, while 100 gives 0. On the bent bar the second leg leaves at 1000 along Y, so with
  // a Y normal a pick at 900 finds that corner. A pick at 100 is nearer the free start, where no
  // neighbour pierces the plane.
  const Case cases[] = {
      {"along the normal: nearer end", straight, OdGeVector3d::kXAxis, 1, {900, 0, 0}, true, {1000, 0, 0}},
      {"along the normal: the start", straight, OdGeVector3d::kXAxis, 1, {100, 0, 0}, true, {0, 0, 0}},
      {"in the plane, no neighbour", straight, OdGeVector3d::kYAxis, 1, {900, 0, 0}, false, {900, 0, 0}},
      {"in the plane, the next pierces", bent, OdGeVector3d::kYAxis, 1, {900, 0, 0}, true, {1000, 0, 0}},
      {"in the plane, far from the neighbour", bent, OdGeVector3d::kYAxis, 1, {100, 0, 0}, false, {100, 0, 0}},
      {"last segment, the previous pierces", bent, OdGeVector3d::kXAxis, 2, {1000, 100, 0}, true, {1000, 0, 0}},
      {"no such segment", straight, OdGeVector3d::kXAxis, 0, {900, 0, 0}, false, {900, 0, 0}},
  };
  TZBarInsert command;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PvReoDbObjectPointer<YlRcBarReference> bar(c.bar, OdDb::kForRead);
    ASSERT_EQ(bar.openStatus(), eOk);
    // Fresh copies for each case, since the call writes its results into these arguments. Starting
    // index at -1 makes the later check for 0 prove that it was set.
    int32_t marker = c.marker, index = -1;
    OdGePoint3d point = c.pick;
    double diameter = 0.0;
    EXPECT_EQ(command.findBarCrossing(*bar.object(), c.normal, marker, index, point, diameter), c.found);
    EXPECT_TRUE(Near(point, c.point));
    if (c.found) {
      EXPECT_EQ(index, 0);
      EXPECT_DOUBLE_EQ(diameter, 10.0);  // the definitions' 0.01 in display units
    }
  }
}

}  // namespace

namespace {

// The three scripts end in a pick that is not a bar, a cancel at the first prompt and a cancel at
// the second. Each must return false and keep the insertion point.
TEST(BarAlign, NothingButABarLeavesThePlacedBar) {
  UseTexts();
  // The pick selects in the host's drawing.
  OdDbDatabase* db = hostDatabase();
  UcsScope world{OdGeMatrix3d()};
  // The bar runs 100 units down the Z axis, along the cut normal, so in the XY cut plane it shows
  // at the single point 0,500.
  const OdDbObjectId definition = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0, -0.1}}, 0.012).get());
  const OdDbObjectId placed =
      appendToModel(db, new YlRcBarReference(OdGePoint3d(0, 500, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                             YlRcCoverArray({0.0, 0.0}), 1.0));
  // The line passes through 3000,0, so the scripted pick lands on a real entity of the wrong type
  // rather than on empty space.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(3000, -100, 0));
  line->setEndPoint(OdGePoint3d(3000, 100, 0));
  const OdDbObjectId lineId = appendToModel(db, line.get());
  TZBarInsert command;
  command.cutPlane.set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
  command.cutXAxis = OdGeVector3d::kXAxis;
  command.cutNormal = OdGeVector3d::kZAxis;
  command.barDiameter = 12;
  const std::u16string pickLine = u"#" + std::u16string(lineId.getHandle().ascii().c_str()) + u" 3000,0\n";
  // The later entries are wrapped in std::u16string because a braced list in a range-for needs one
  // element type, and the first entry is already a string.
  for (const std::u16string& answers : {u"0,500\n0\n" + pickLine, std::u16string(u"^C\n"), std::u16string(u"0,500\n^C\n")}) {
    Script(answers);
    EXPECT_FALSE(command.alignMarksToBar(placed));
    // Opened anew in each round and closed at its end, so the bar is not held open for read when
    // the command runs again or when it is erased below.
    PvReoDbObjectPointer<YlRcBarReference> bar(placed, OdDb::kForRead);
    EXPECT_TRUE(Near(bar.object()->getInsPoint(0), OdGePoint3d(0, 500, 0)));
  }
  // The host drawing is not a scratch one, and the marker test below places its bar at the same
  // 0,500, so leftovers could catch its pick.
  OdDbEntityPtr(lineId.safeOpenObject(OdDb::kForWrite))->erase();
  OdDbEntityPtr(placed.safeOpenObject(OdDb::kForWrite))->erase();
}

}  // namespace

namespace {

// The definition polyline of the cover fitting: a straight bar has three positions (start, segment, end).
TEST(CoverFit, DefinitionPolylineOfAStraightBar) {
  ScratchDrawing drawing;
  TZBarInsert command;
  OdGePoint3dArray points, second;
  OdArray<double> covers;
  OdArray<OdGeVector3d> sides;
  EXPECT_NE(command.readDefinitionPolyline(points, second, covers, sides), 0);  // no definition
  command.definitionId = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  ASSERT_EQ(command.readDefinitionPolyline(points, second, covers, sides), 0);
  // Fatal on mismatch, because points[1] is read below.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(second.size(), 2u);
  EXPECT_EQ(covers.size(), 3u);
  EXPECT_EQ(sides.size(), 3u);
  EXPECT_TRUE(Near(points[1], OdGePoint3d(1000, 0, 0)));  // drawing units
  // Read again: the lists are filled afresh.
  ASSERT_EQ(command.readDefinitionPolyline(points, second, covers, sides), 0);
  // Still 3: appending to the earlier result would give 6.
  EXPECT_EQ(covers.size(), 3u);
}

}  // namespace

namespace {

// A bar picked in the host between the outlines of its first segment carries that segment's marker, and its
// crossing with a cut across that segment is found.
TEST(BarAlign, APickedBarCarriesTheMarkerOfThePickedSegment) {
  UseTexts();
  OdDbDatabase* db = hostDatabase();
  UcsScope world{OdGeMatrix3d()};
  const OdDbObjectId definition = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.012).get());
  const OdDbObjectId placed =
      appendToModel(db, new YlRcBarReference(OdGePoint3d(0, 500, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                             YlRcCoverArray({0.0, 0.0}), 1.0));
  struct Case {
    // With the insertion at 0,500 the first leg runs from 0,500 to 1000,500 and the second up to
    // 1000,1500, so each pick lies on one leg, away from the shared corner.
    const char* pick;
    int32_t marker;
  } cases[] = {{" 500,500", 1}, {" 1000,1200", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick);
    Script(u"#" + std::u16string(placed.getHandle().ascii().c_str()) + win::utf8ToUtf16(c.pick) + u"\n");
    OdDbObjectId id;
    int32_t marker = 0;
    OdGePoint3d point;
    ASSERT_EQ(PickEntityWithMarker(u"Bar: ", id, marker, OdDbObjectId(), &point, nullptr), 0);
    EXPECT_EQ(id, placed);
    EXPECT_EQ(marker, c.marker);
    PvReoDbObjectPointer<YlRcBarReference> bar(placed, OdDb::kForRead);
    TZBarInsert command;
    int32_t index = -1;
    double diameter = 0.0;
    // The normal is chosen along the picked leg, X for the first and Y for the second, so the
    // crossing needs no neighbour. The marker and point come straight from the pick, which checks
    // that the two calls number segments alike.
    EXPECT_TRUE(command.findBarCrossing(*bar.object(), c.marker == 1 ? OdGeVector3d::kXAxis : OdGeVector3d::kYAxis,
                                        marker, index, point, diameter));
    EXPECT_EQ(index, 0);
  }
  OdDbEntityPtr(placed.safeOpenObject(OdDb::kForWrite))->erase();
}

}  // namespace
