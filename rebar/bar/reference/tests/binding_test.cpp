// Covers bound to the edges of the formwork cut, and bars following a moved edge.
#include <initializer_list>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"

namespace {

// One vertex of a test bar. The cover and its direction belong to the segment that starts here, so
// the last vertex of a bar carries kNone and 0. Positions and covers are in metres, while edges
// and coverings are in drawing units: a cover of 0.05 here answers to 50 there.
struct Leg {
  OdGePoint3d at;
  OdGeVector3d coverVector;
  double cover;
};

// A definition whose edit records what it is given and answers `answer`.
class RecordingDefinition : public YlRcBarDefinition {
public:
  using YlRcBarDefinition::YlRcBarDefinition;
  OdGePoint3dArray points;
  // Starts at a value no test expects, so an edit that never reached the definition cannot pass
  // for make 0 or 1.
  TZBar::TzMakeTypes make = -9;
  // Comes back unchanged as the result of modifyEdgeCut. With 30 the bars are moved as after a
  // successful edit; with 3 they stay where they are.
  Orva::ErrorStatus answer = 30;

protected:
  // Takes the place of the real edit: it keeps a copy of the points and leaves the definition's
  // own vertices and both output pointers untouched. A second edit in the same test therefore
  // starts again from the vertices given to bar().
  Orva::ErrorStatus editVerticesDragg(const OdGePoint3dArray* given, OdDbObjectId, TZBar::TzMakeTypes m,
                                      OdDbObjectId*, OdGeMatrix3d*) override {
    points = *given;
    make = m;
    return answer;
  }
};

// A bar through the legs (metres) with start and end cover directions; one segment cover per leg.
OdSmartPtr<RecordingDefinition> bar(std::initializer_list<Leg> legs, const OdGeVector3d& start,
                                    const OdGeVector3d& end) {
  YlRcBarVertexArray a;
  for (const Leg& l : legs) a.append(new YlRcBarVertex(l.at, l.coverVector, l.cover, false));
  return OdSmartPtr<RecordingDefinition>(
      new RecordingDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), start, end, nullptr, nullptr, 0.0,
                              0.0, 0.01, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -2, true, -1, 0, u"21;x", -1.0, -1.0),
      kOdRxObjAttach);
}

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

struct Edge {
  OdGePoint3d a, b;
};

// A cut in the XY plane with the edges (drawing units), in that order.
OdDbObjectId cutWith(OdDbDatabase* db, std::initializer_list<Edge> edges) {
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(u"B-B");
  for (const Edge& e : edges) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(e.a);
    line->setEndPoint(e.b);
    // The order of appending is the order of the edges in the cut, which matters where two edges
    // lie equally far away.
    cut->appendEntity(line.get());
  }
  const OdDbObjectId id = appendToModelSpace(db, cut.get());
  return id;
}

OdDbObjectId place(OdDbDatabase* db, OdDbObjectId cut, OdDbObjectId definition, const YlRcCoverArray& covering) {
  YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, cut, definition, covering, 1.0),
                        kOdRxObjAttach);
  const OdDbObjectId id = appendToModelSpace(db, r.get());
  // The link has to run both ways: the reference got the cut's id in its constructor, and here the
  // cut is told of the reference. The reference needs its id first, so this comes after the
  // append.
  YlRcFormworkCut::cast(cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(id);
  return id;
}

// The object stays open as long as the returned pointer lives. Used as a temporary it closes at
// the end of the statement, so the next statement can open the same bar in another mode.
YlRcBarReferencePtr openRef(OdDbObjectId id, OdDb::OpenMode mode = OdDb::kForRead) {
  return YlRcBarReference::cast(id.safeOpenObject(mode));
}

const OdGeVector3d kDown(0, -1, 0), kLeft(-1, 0, 0), kRight(1, 0, 0), kNone;

// The bar runs from x = 0 to x = 2000 in drawing units, on y = 0. Looking left, the edge at x =
// -30 gives 30; looking down, y = -50 gives 50; looking right, x = 2040 gives 40. A covering lists
// the start, then each segment, then the end.
TEST(BarReferenceBinding, CreateBindingMeasuresTheNearestEdges) {
  struct Case {
    const char* what;
    OdGeVector3d segmentDirection;
    std::initializer_list<Edge> edges;
    YlRcCoverArray expected;
  };
  const Case cases[] = {
      {"start, segment and end each bound",
       kDown,
       {{{-30, -500, 0}, {-30, 500, 0}}, {{-500, -50, 0}, {3000, -50, 0}}, {{2040, -500, 0}, {2040, 500, 0}}},
       YlRcCoverArray({30.0, 50.0, 40.0})},
      {"a zero-length direction gives 0",
       kNone,
       {{{-30, -500, 0}, {-30, 500, 0}}, {{-500, -50, 0}, {3000, -50, 0}}, {{2040, -500, 0}, {2040, 500, 0}}},
       YlRcCoverArray({30.0, 0.0, 40.0})},
      {"the nearer of two edges; beyond reach the old value stays",
       kDown,
       {{{-500, -80, 0}, {3000, -80, 0}}, {{-500, -50, 0}, {3000, -50, 0}}, {{-500, -50, 0}, {3000, -50, 0}}},
       YlRcCoverArray({7.0, 50.0, 9.0})},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId def =
        db->addOdDbObject(bar({{{0, 0, 0}, c.segmentDirection, 0.05}, {{2, 0, 0}, kNone, 0.0}}, kLeft, kRight).get());
    // Three different old values, none of them a measured distance, show which entries were
    // rewritten. In the last case no edge lies across the left or right direction, so 7 and 9
    // survive while 8 becomes 50.
    const OdDbObjectId ref = place(db, cutWith(db, c.edges), def, YlRcCoverArray({7.0, 8.0, 9.0}));
    YlRcBarReferencePtr r = openRef(ref, OdDb::kForWrite);
    EXPECT_EQ(r->createBinding(1000.0), 0) << c.what;
    EXPECT_EQ(r->getCovering(), c.expected) << c.what;
  }
}

TEST(BarReferenceBinding, EqualDistancesBindTheFirstEdgeAndChecksHoldTheDistance) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId def = db->addOdDbObject(bar({{{0, 0, 0}, kDown, 0.05}, {{2, 0, 0}, kNone, 0}}, kLeft, kRight).get());
  const OdDbObjectId cut = cutWith(db, {{{-500, -50, 0}, {3000, -50, 0}}, {{3000, -50, 0}, {-500, -50, 0}}});
  YlRcBarReferencePtr r = openRef(place(db, cut, def, YlRcCoverArray()));
  // The distance goes in as the reach and comes out as the distance found: 100 becomes 50. A reach
  // of 40 falls short of the edge at 50, so the answer is 5 and the 40 is left alone.
  double d = 100.0;
  EXPECT_EQ(r->findSegBindings(OdGePoint3d(0, 0, 0), OdGePoint3d(2000, 0, 0), kDown, OdGeMatrix3d::kIdentity, d), 0);
  EXPECT_DOUBLE_EQ(d, 50.0);
  d = 40.0;
  EXPECT_EQ(r->findSegBindings(OdGePoint3d(0, 0, 0), OdGePoint3d(2000, 0, 0), kDown, OdGeMatrix3d::kIdentity, d), 5);
  EXPECT_DOUBLE_EQ(d, 40.0);
  // The test calls ask whether an edge lies at just this distance, not within it: 50 is accepted,
  // but 51 gives 5 although the edge is nearer. The value is set anew before each call because the
  // parameter can be written to.
  d = 50.0;
  EXPECT_EQ(r->testSegBindings(OdGePoint3d(0, 0, 0), OdGePoint3d(2000, 0, 0), kDown, OdGeMatrix3d::kIdentity, d), 0);
  d = 50.0;
  EXPECT_EQ(r->testEndBindings(OdGePoint3d(0, 0, 0), kDown, OdGeMatrix3d::kIdentity, d), 0);
  d = 51.0;
  EXPECT_EQ(r->testEndBindings(OdGePoint3d(0, 0, 0), kDown, OdGeMatrix3d::kIdentity, d), 5);
  // Pointing away from the edge finds nothing.
  d = 100.0;
  EXPECT_EQ(r->findEndBindings(OdGePoint3d(0, 0, 0), -kDown, OdGeMatrix3d::kIdentity, d), 5);
}

TEST(BarReferenceBinding, ASegmentFollowsAParallelEdgeAndItsNeighboursKeepTheirLines) {
  // The smart pointer to the definition is kept, so that what the edit recorded can be read from
  // the same object that the database holds.
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  // An L: a leg along X bound 50 above the bottom edge, then a leg up along Y.
  OdSmartPtr<RecordingDefinition> d =
      bar({{{0, 0, 0}, kDown, 0.05}, {{2, 0, 0}, kNone, 0}, {{2, 1, 0}, kNone, 0}}, kLeft, kNone);
  const OdDbObjectId def = db->addOdDbObject(d.get());
  const OdDbObjectId cut = cutWith(db, {{{-500, -50, 0}, {3000, -50, 0}}});
  // Three vertices need four entries: start, two segments, end. Only the first leg is bound, at
  // 50.
  const OdDbObjectId ref = place(db, cut, def, YlRcCoverArray({0.0, 50.0, 0.0, 0.0}));
  YlRcBarReferencePtr r = openRef(ref, OdDb::kForWrite);
  YlRcFormworkCutPtr c = YlRcFormworkCut::cast(cut.safeOpenObject());
  // The edge's new ends come first, then its old ones. The leg matches the old edge, as 0 - 50 =
  // -50, and follows it by -30. The corners become (0, -30), (2000, -30) and (2000, 1000); less
  // the first corner and in metres, the last is (2, 1.03).
  EXPECT_EQ(r->modifyEdgeCut(c.get(), OdGePoint3d(-500, -80, 0), OdGePoint3d(3000, -80, 0), OdGePoint3d(-500, -50, 0),
                             OdGePoint3d(3000, -50, 0)),
            30);
  // The first leg went down 30 mm, the upright leg was lengthened along its own line; the points are
  // handed over in metres from the new first vertex, and the bar moved by that shift.
  ASSERT_EQ(d->points.size(), 3u);
  EXPECT_TRUE(d->points[0].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(d->points[1].isEqualTo(OdGePoint3d(2, 0, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(d->points[2].isEqualTo(OdGePoint3d(2, 1.03, 0), OdGeTol(1e-9)));
  // The only bar placed in the cut is bound, so no new mark is asked for; compare the 1 in the
  // next test.
  EXPECT_EQ(d->make, 0);
  EXPECT_TRUE(r->getInsPoint(-1).isEqualTo(OdGePoint3d(0, -30, 0), OdGeTol(1e-6)));
  // The same edge again did not move.
  EXPECT_EQ(r->modifyEdgeCut(c.get(), OdGePoint3d(-500, -80, 0), OdGePoint3d(3000, -80, 0), OdGePoint3d(-500, -80, 0),
                             OdGePoint3d(3000, -80, 0)),
            353);
}

// Three references share one definition and one cut, but only the first is bound to the edge.
// Changing the definition for all would reshape the other two, so the edit is asked for with make
// 1.
TEST(BarReferenceBinding, OnlySomeBarsBoundMakeANewMark) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  OdSmartPtr<RecordingDefinition> d = bar({{{0, 0, 0}, kDown, 0.05}, {{2, 0, 0}, kNone, 0}}, kLeft, kRight);
  const OdDbObjectId def = db->addOdDbObject(d.get());
  const OdDbObjectId cut = cutWith(db, {{{-500, -50, 0}, {3000, -50, 0}}});
  const OdDbObjectId bound = place(db, cut, def, YlRcCoverArray({0.0, 50.0, 0.0}));
  const OdDbObjectId loose = place(db, cut, def, YlRcCoverArray({0.0, 0.0, 0.0}));
  // One entry where a bar of two vertices needs three.
  const OdDbObjectId shortCovering = place(db, cut, def, YlRcCoverArray({0.0}));
  YlRcFormworkCutPtr c = YlRcFormworkCut::cast(cut.safeOpenObject());
  EXPECT_EQ(openRef(bound, OdDb::kForWrite)
                ->modifyEdgeCut(c.get(), OdGePoint3d(-500, -60, 0), OdGePoint3d(3000, -60, 0),
                                OdGePoint3d(-500, -50, 0), OdGePoint3d(3000, -50, 0)),
            30);
  EXPECT_EQ(d->make, 1);
  EXPECT_TRUE(openRef(loose)->getInsPoint(-1).isEqualTo(OdGePoint3d()));
  // A covering of the wrong length is padded and takes no part.
  EXPECT_EQ(openRef(shortCovering)->lengthCovering(), 3);

  EXPECT_TRUE(openRef(bound)->getInsPoint(-1).isEqualTo(OdGePoint3d(0, -10, 0), OdGeTol(1e-6)));
  // An edit the definition cannot make leaves the bars where they were.
  d->answer = 3;
  // After the first edit the bar lies at y = -10 with its cover still 50, so it matches the old
  // edge at -60 and the call gets as far as the definition. The 3 is handed back, and the further
  // shift of -10 is not applied.
  EXPECT_EQ(openRef(bound, OdDb::kForWrite)
                ->modifyEdgeCut(c.get(), OdGePoint3d(-500, -70, 0), OdGePoint3d(3000, -70, 0),
                                OdGePoint3d(-500, -60, 0), OdGePoint3d(3000, -60, 0)),
            3);
  EXPECT_TRUE(openRef(bound)->getInsPoint(-1).isEqualTo(OdGePoint3d(0, -10, 0), OdGeTol(1e-6)));
}

}  // namespace
