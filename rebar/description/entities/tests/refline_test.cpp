// Reference lines: drawing of the leader and its end marks, the DWG block with its damaged-count
// refusals, the container rules and the count of described bars over bar cuts.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "PvReoBaseExports.h"
#include "TZDataIteming.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "CBarCutScout.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"
#include "definition_env.h"
#include "row_cut_env.h"
#include "row_env.h"
#include "win/text.h"

namespace {

using Kind = OdGiRecord::Kind;

YlShRefLine* lineTo(const OdGePoint3d& p, OdInt32 marker = 0) {
  auto* line = new YlShRefLine();
  line->appendPoint(p);
  line->setMarker(marker);
  return line;
}

// Stands in for the bar description, whose erasure the cuts listen to by its class name, while no class
// of that name is registered.
class YlShBarDescription : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlShBarDescription);
};
ODRX_DXF_DEFINE_MEMBERS(YlShBarDescription, OdDbEntity, DBOBJECT_CONSTR, 1, 0, 1, u"YLSHBARDESCRIPTION",
                        u"YlShBarDescription | Description: test")

// A new object of the class registered as "YlShBarDescription", the stand-in registered first when
// there is none; registeredHere tells whether to take the stand-in back.
OdDbEntityPtr newBarDescription(bool& registeredHere) {
  OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlShBarDescription"))).get();
  registeredHere = cls == nullptr;
  if (registeredHere) {
    YlShBarDescription::rxInit();
    cls = YlShBarDescription::desc();
  }
  return OdDbEntity::cast(cls->create());
}

// A row dimension whose dimension line runs from (0,0,0) to (10,0,0) over any bars.
class LinedRowDimension : public YlShBarRowDimension {
public:
  bool getLineLimits(OdGePoint3d& start, OdGePoint3d& end, OdInt32 first, OdInt32 last) const override {
    asked = {first, last};
    start = OdGePoint3d(0, 0, 0);
    end = OdGePoint3d(10, 0, 0);
    return true;
  }
  mutable std::pair<OdInt32, OdInt32> asked;
};

// One line from (0,0,0) to (10,0,0), drawn with mark type t and size 2.
std::vector<OdGiRecord> drawMark(OdInt32 t, double length = 10.0, bool hasObject = false) {
  YlShRefLine line;
  line.appendPoint(OdGePoint3d(length, 0, 0));
  line.setHasObject(hasObject);
  OdGiRecorder recorder;
  OdInt32 marker = 4;
  line.draw(recorder.worldDraw(), hasObject ? t : -1, hasObject ? -1 : t, 2.0, OdGePoint3d(0, 0, 0), marker);
  EXPECT_EQ(marker, 5);
  return recorder.records();
}

TEST(RefLineDraw, MarkKinds) {
  const double c = std::sqrt(2.0);  // the 135-degree strokes of size 2 end (-sqrt2, +-sqrt2) from the tip
  struct Row {
    OdInt32 t;
    std::vector<Kind> kinds;  // after the leader
    double leaderEnd;
    std::vector<OdGePoint3d> markPoints;
    OdGiFillType fill;
  };
  const std::vector<Row> rows = {
      {0, {}, 10, {}, kOdGiFillNever},
      {1, {Kind::kPolyline}, 10, {{10, 0, 0}, {10 - c, c, 0}}, kOdGiFillNever},
      {2, {Kind::kPolyline}, 10, {{10 - c, c, 0}, {10, 0, 0}, {10 - c, -c, 0}}, kOdGiFillNever},
      {3, {Kind::kPolygon}, 10, {{10 - c, c, 0}, {10, 0, 0}, {10 - c, -c, 0}}, kOdGiFillAlways},
      {4, {Kind::kCircle}, 9, {}, kOdGiFillNever},
      {5, {Kind::kCircle}, 9, {}, kOdGiFillAlways},
      {6, {}, 10, {}, kOdGiFillNever},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t);
    for (bool hasObject : {false, true}) {
      const std::vector<OdGiRecord> r = drawMark(row.t, 10.0, hasObject);
      ASSERT_EQ(r.size(), 1 + row.kinds.size());
      EXPECT_EQ(r[0].kind, Kind::kPolyline);
      ASSERT_EQ(r[0].points.size(), 2u);
      EXPECT_TRUE(r[0].points[1].isEqualTo(OdGePoint3d(row.leaderEnd, 0, 0)));
      EXPECT_EQ(r[0].traits.selectionMarker, 5);
      if (row.kinds.empty()) continue;
      EXPECT_EQ(r[1].kind, row.kinds[0]);
      EXPECT_EQ(r[1].traits.selectionMarker, 5);
      EXPECT_EQ(r[1].traits.fillType, row.fill);
      if (r[1].kind == Kind::kCircle) {
        EXPECT_TRUE(r[1].center.isEqualTo(OdGePoint3d(10, 0, 0)));
        EXPECT_DOUBLE_EQ(r[1].radius, 1.0);
      } else {
        ASSERT_EQ(r[1].points.size(), row.markPoints.size());
        for (size_t i = 0; i < row.markPoints.size(); ++i)
          EXPECT_TRUE(r[1].points[i].isEqualTo(row.markPoints[i])) << i;
      }
    }
  }
}

TEST(RefLineDraw, ShortLeaderKeepsItsLengthAndTheCircleLiesBeyond) {
  const std::vector<OdGiRecord> r = drawMark(4, 0.5);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].points[1].isEqualTo(OdGePoint3d(0.5, 0, 0)));
  EXPECT_TRUE(r[1].center.isEqualTo(OdGePoint3d(1.5, 0, 0)));
}

TEST(RefLineDraw, FillTypeComesBackAfterAFilledMark) {
  YlShRefLine line;
  line.appendPoint(OdGePoint3d(10, 0, 0));
  OdGiRecorder recorder;
  OdInt32 marker = 0;
  line.draw(recorder.worldDraw(), 0, 3, 2.0, OdGePoint3d(), marker);
  EXPECT_EQ(recorder.currentTraits().fillType, kOdGiFillNever);
}

// The ends the lines of a node get from a bubble circle about (0,0,0) of radius 2.
TEST(RefLineDraw, NodeEndsOnThePointOrTheCircle) {
  YlShRefLineNode node;
  node.append(lineTo(OdGePoint3d(10, 0, 0)));
  node.append(lineTo(OdGePoint3d(0, 0, 0)));     // at the centre: the +X point of the circle
  node.append(lineTo(OdGePoint3d(0, -10, 0)));
  node.append(lineTo(OdGePoint3d(0, 0, 7)));     // only z differs: the previous end again
  struct Case {
    CAttachParam end;
    std::vector<OdGePoint3d> starts;
  };
  const std::vector<Case> cases = {
      {CAttachParam(OdGePoint3d(1, 1, 0)), {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
      {CAttachParam(OdGePoint3d(0, 0, 0), 2.0), {{2, 0, 0}, {2, 0, 0}, {0, -2, 0}, {0, -2, 0}}},
      {CAttachParam(OdGePoint3d(3, 3, 0), 0.0), {{3, 3, 0}, {3, 3, 0}, {3, 3, 0}, {3, 3, 0}}},
  };
  for (const Case& c : cases) {
    OdGiRecorder recorder;
    OdInt32 marker = 0;
    node.draw(recorder.worldDraw(), 0, 0, 1.0, c.end, marker);
    ASSERT_EQ(recorder.records().size(), 4u);
    EXPECT_EQ(marker, 4);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_TRUE(recorder.records()[i].points[0].isEqualTo(c.starts[i])) << i;
  }
}

TEST(RefLineDraw, NodeArrayDrawsSegmentsAndChoosesMarksBySetting) {
  YlShRefLineNodeArray a;
  a.appendNode(nullptr);
  a.appendNode(new YlShRefLineNode());
  YlShRefLine* loose = lineTo(OdGePoint3d(10, 5, 0));
  YlShRefLine* tied = lineTo(OdGePoint3d(10, -5, 0));
  tied->setHasObject(true);
  a.appendRefLine(1, loose);
  a.appendRefLine(1, tied);
  a.setUnitaryMark(4);
  a.setLooseMark(1);
  a.setObjectMark(3);
  a.setMarkSize(1.0);
  const OdGePoint3dArray segments = {OdGePoint3d(0, 0, 0), OdGePoint3d(-1, 0, 0), OdGePoint3d(0, 0, 0),
                                     OdGePoint3d(1, 0, 0)};
  for (bool diff : {false, true}) {
    a.setDiffTypes(diff);
    OdGiRecorder recorder;
    OdInt32 marker = 0;
    a.draw(recorder.worldDraw(), segments, true, OdGePoint3d(), 1.0, marker);
    const auto& r = recorder.records();
    ASSERT_EQ(r.size(), 5u);  // segment 1, then leader and mark of each line
    EXPECT_TRUE(r[0].points[1].isEqualTo(OdGePoint3d(1, 0, 0)));
    EXPECT_TRUE(r[1].points[0].isEqualTo(OdGePoint3d(1, 0, 0)));
    EXPECT_EQ(r[2].kind, diff ? Kind::kPolyline : Kind::kCircle);
    EXPECT_EQ(r[4].kind, diff ? Kind::kPolygon : Kind::kCircle);
  }
}

// ---------------------------------------------------------------------------------------------------
TEST(RefLineContainers, NodesLinesAndIndexes) {
  YlShRefLineNodeArray a;
  a.appendNode(new YlShRefLineNode());
  a.refLineNode(0)->append(lineTo(OdGePoint3d()));
  std::unique_ptr<YlShRefLine> spare(lineTo(OdGePoint3d()));
  EXPECT_FALSE(a.appendRefLine(1, spare.get()));  // only one entry
  EXPECT_TRUE(a.appendRefLine(0, spare.release()));
  EXPECT_TRUE(a.refLineNode(0)->removeAt(0));
  a.appendNode(nullptr);
  EXPECT_EQ(a.refLineAt(1, 0), nullptr);  // a null node
  EXPECT_TRUE(a.appendRefLine(1, lineTo(OdGePoint3d(5, 0, 0))));
  ASSERT_NE(a.refLineNode(1), nullptr);
  EXPECT_FALSE(a.appendRefLine(2, nullptr));
  EXPECT_EQ(a.refLineAt(0, 0)->pointAt(0), OdGePoint3d());
  EXPECT_EQ(a.refLineAt(0, 1), nullptr);
  EXPECT_EQ(a.refLineAt(5, 0), nullptr);
  EXPECT_THROW(a.refLineNode(2), OdError);
  EXPECT_THROW(a.refLineNode(-1), OdError);
  EXPECT_THROW(a.refLineNode(0)->lineAt(1), OdError);
  EXPECT_THROW(a.refLineAt(0, 0)->pointAt(1), OdError);
  EXPECT_EQ(a.numLines(), 2);
  EXPECT_FALSE(a.allNodesEmpty());

  // setLastPoint takes the last node that is not null.
  YlShRefLineNode* detached = a.refLineNode(1);
  EXPECT_TRUE(a.setAt(1, nullptr, false));
  EXPECT_TRUE(a.setLastPoint(OdGePoint3d(7, 7, 0)));
  EXPECT_EQ(a.refLineAt(0, 0)->pointAt(0), OdGePoint3d(7, 7, 0));
  EXPECT_TRUE(a.setAt(1, detached, false));
  EXPECT_FALSE(a.setAt(2, nullptr, true));
  EXPECT_FALSE(a.insertAt(3, nullptr));
  EXPECT_TRUE(a.removeAt(0));
  EXPECT_EQ(a.getFirstObjectId(), OdDbObjectId());
  EXPECT_EQ(a.firstLine()->pointAt(0), OdGePoint3d(5, 0, 0));
  a.removeAll();
  EXPECT_TRUE(a.allNodesEmpty());
  EXPECT_FALSE(a.setLastPoint(OdGePoint3d()));
}

TEST(RefLineContainers, StretchExplodeCrossingAndSettings) {
  YlShRefLineNodeArray a;
  a.appendNode(new YlShRefLineNode());
  a.appendNode(nullptr);
  a.appendNode(new YlShRefLineNode());
  a.appendRefLine(0, new YlShRefLine(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 5, 0), 0));
  a.appendRefLine(0, lineTo(OdGePoint3d(1, 0, 0)));
  a.appendRefLine(2, lineTo(OdGePoint3d(2, 0, 0)));
  // Indexes count every point node by node: 1 the second point of the first line, 3 the last line's.
  const OdGeVector3d up(0, 1, 0);
  EXPECT_EQ(a.moveStretchPoints({1, 3}, up), eOk);
  EXPECT_TRUE(a.refLineAt(0, 0)->pointAt(1).isEqualTo(OdGePoint3d(0, 6, 0)));
  EXPECT_TRUE(a.refLineAt(2, 0)->pointAt(0).isEqualTo(OdGePoint3d(2, 1, 0)));
  EXPECT_EQ(a.moveStretchPoints({4, 0, -1}, up), eInvalidInput);
  EXPECT_TRUE(a.refLineAt(0, 0)->pointAt(0).isEqualTo(OdGePoint3d(0, 1, 0)));  // the good index moved

  // Exploded: one kit line per leg; from where each line leaves the description when asked.
  OdRxObjectPtrArray legs;
  a.explode(legs, OdDbObjectId());
  ASSERT_EQ(legs.length(), 1u);  // only the two-point line has a leg of its own
  legs.clear();
  a.explode(legs, OdDbObjectId(), [](const OdGePoint3d& p, OdInt32 node) { return OdGePoint3d(p.x, -10.0 * node, 0); });
  ASSERT_EQ(legs.length(), 4u);
  const OdDbLine* last = OdDbLine::cast(legs[3]).get();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->startPoint().isEqualTo(OdGePoint3d(2, -20, 0)));
  EXPECT_TRUE(last->endPoint().isEqualTo(OdGePoint3d(2, 1, 0)));

  // The single leaders of two descriptions cross or not; two lines are not a single leader.
  YlShRefLineNodeArray one, other;
  one.appendNode(new YlShRefLineNode());
  other.appendNode(new YlShRefLineNode());
  one.appendRefLine(0, lineTo(OdGePoint3d(10, 10, 0)));
  other.appendRefLine(0, lineTo(OdGePoint3d(0, 10, 0)));
  EXPECT_TRUE(one.linesIntersect(OdGePoint3d(0, 0, 0), other, OdGePoint3d(10, 0, 0)));
  EXPECT_FALSE(one.linesIntersect(OdGePoint3d(0, 0, 0), other, OdGePoint3d(-10, 0, 0)));
  EXPECT_FALSE(a.linesIntersect(OdGePoint3d(0, 0, 0), other, OdGePoint3d(10, 0, 0)));

  TZDataIteming settings;
  settings.BoundMark = 2;
  settings.BoundMarkOnObject = 3;
  settings.BoundMarkFree = 4;
  settings.BoundMarkSize = 0.002;
  settings.BoundMarkAlongPos = true;
  a.applySettings(settings);
  double size = 0.002;
  RozmerTextuProNacteniAcad(&size, nullptr);
  EXPECT_EQ(std::vector<OdInt32>({a.unitaryMark(), a.objectMark(), a.looseMark()}), (std::vector<OdInt32>{2, 3, 4}));
  EXPECT_DOUBLE_EQ(a.markSize(), size);
  EXPECT_TRUE(a.diffTypes());
}

TEST(RefLineContainers, LinePoints) {
  YlShRefLine line(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), 3);
  EXPECT_EQ(line.marker(), 3);
  EXPECT_FALSE(line.removePoint(0));  // a line keeps two points
  EXPECT_TRUE(line.insertPoint(2, OdGePoint3d(2, 0, 0)));
  EXPECT_FALSE(line.insertPoint(4, OdGePoint3d()));
  EXPECT_FALSE(line.setPoint(3, OdGePoint3d()));
  line.movePoint(1, OdGeVector3d(0, 1, 0));
  line.movePoint(9, OdGeVector3d(0, 1, 0));
  EXPECT_TRUE(line.removePoint(0));
  OdGePoint3dArray points;
  line.getPoints(points);
  ASSERT_EQ(points.length(), 2u);
  EXPECT_EQ(points[0], OdGePoint3d(1, 1, 0));
  EXPECT_FALSE(line.hasObject());
  line.setObjectId(hostDatabase()->getModelSpaceId());
  EXPECT_TRUE(line.hasObject());
  YlShRefLine copy(line);
  EXPECT_EQ(copy.objectId(), line.objectId());
  EXPECT_EQ(copy.numPoints(), 2);
}

TEST(RefLineContainers, TransformByForce) {
  YlShRefLineNodeArray a;
  a.appendNode(new YlShRefLineNode());
  a.appendNode(nullptr);
  a.appendRefLine(0, lineTo(OdGePoint3d(1, 0, 0)));
  OdGeMatrix3d move;
  move.setToTranslation(OdGeVector3d(0, 5, 0));
  EXPECT_EQ(a.transformBy(move, true), eOk);
  EXPECT_EQ(a.refLineAt(0, 0)->pointAt(0), OdGePoint3d(1, 5, 0));
}

TEST(RefLineContainers, MakeLine) {
  OdDbLinePtr line = makeLine(OdGePoint3d(1, 2, 0), OdGePoint3d(3, 4, 0));
  EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(line->endPoint(), OdGePoint3d(3, 4, 0));
}

// ---------------------------------------------------------------------------------------------------
// The block of a node array holding (node of two lines, null).
void fillSample(YlShRefLineNodeArray& a, const OdDbObjectId& id) {
  a.appendNode(new YlShRefLineNode());
  a.appendNode(nullptr);
  YlShRefLine* first = lineTo(OdGePoint3d(1, 2, 3), 7);
  first->setObjectId(id);
  a.appendRefLine(0, first);
  YlShRefLine* second = lineTo(OdGePoint3d(4, 5, 6), 2);
  second->appendPoint(OdGePoint3d(8, 8, 8));
  a.appendRefLine(0, second);
  a.setDiffTypes(true);
  a.setUnitaryMark(-2);
  a.setLooseMark(4);
  a.setObjectMark(5);
  a.setMarkSize(2.5);
}

TEST(RefLineFiling, StrictRoundTrip) {
  const OdDbObjectId id = hostDatabase()->getModelSpaceId();
  YlShRefLineNodeArray a;
  fillSample(a, id);
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  a.dwgOutFields(filer.get());

  // The layout: settings, count 2, flag 1, the node, flag 0.
  filer->seek(0, OdDb::kSeekFromStart);
  EXPECT_EQ(filer->rdInt16(), 1);
  EXPECT_EQ(filer->rdInt16(), -2);
  EXPECT_EQ(filer->rdInt16(), 4);
  EXPECT_EQ(filer->rdInt16(), 5);
  EXPECT_EQ(filer->rdDouble(), 2.5);
  EXPECT_EQ(filer->rdInt32(), 2);
  EXPECT_EQ(filer->rdInt16(), 1);
  EXPECT_EQ(filer->rdInt32(), 2);
  EXPECT_EQ(filer->rdHardPointerId(), id);
  EXPECT_EQ(filer->rdInt32(), 1);
  filer->rdPoint3d();
  for (OdInt32 v : {-26, 31, 1, 7}) EXPECT_EQ(filer->rdInt32(), v);
  filer->rdVector3d();
  filer->rdBool();
  YlShRefLine skipped;
  EXPECT_EQ(skipped.dwgInFields(filer.get()), eOk);
  EXPECT_EQ(filer->rdInt16(), 0);
  EXPECT_TRUE(filer->atEnd());

  filer->seek(0, OdDb::kSeekFromStart);
  YlShRefLineNodeArray b;
  ASSERT_EQ(b.dwgInFields(filer.get()), eOk);
  EXPECT_TRUE(filer->atEnd());
  EXPECT_TRUE(b.diffTypes());
  EXPECT_EQ(b.unitaryMark(), -2);
  EXPECT_EQ(b.markSize(), 2.5);
  ASSERT_EQ(b.lengthRefLineNode(), 2);
  EXPECT_EQ(b.refLineNode(1), nullptr);
  ASSERT_EQ(b.refLineNode(0)->length(), 2);
  const YlShRefLine* l = b.refLineAt(0, 0);
  EXPECT_EQ(l->objectId(), id);
  EXPECT_FALSE(l->hasObject());  // not filed: a read line draws with the loose mark
  EXPECT_EQ(l->marker(), 7);
  EXPECT_EQ(b.refLineAt(0, 1)->numPoints(), 2);
  EXPECT_EQ(b.refLineAt(0, 1)->pointAt(1), OdGePoint3d(8, 8, 8));

  OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
  again->setStrict(true);
  b.dwgOutFields(again.get());
  EXPECT_EQ(again->data(), filer->data());
}

TEST(RefLineFiling, OldRecordAndPointsThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  filer->wrHardPointerId(OdDbObjectId());
  filer->wrInt32(3);
  filer->wrPoint3d(OdGePoint3d(1, 0, 0));
  filer->wrPoint3d(OdGePoint3d(nan, 0, 0));
  filer->wrPoint3d(OdGePoint3d(0, 0, std::numeric_limits<double>::infinity()));
  filer->wrInt32(3);  // an old record: the marker follows the points at once
  filer->seek(0, OdDb::kSeekFromStart);
  YlShRefLine line;
  ASSERT_EQ(line.dwgInFields(filer.get()), eOk);
  EXPECT_TRUE(filer->atEnd());
  EXPECT_EQ(line.marker(), 3);
  EXPECT_FALSE(line.objectVectorValid());
  ASSERT_EQ(line.numPoints(), 1);
  EXPECT_EQ(line.pointAt(0), OdGePoint3d(1, 0, 0));
}

// A damaged count is refused and the array keeps what it held.
TEST(RefLineFiling, DamagedCountsAreRefused) {
  const OdDbObjectId id = hostDatabase()->getModelSpaceId();
  YlShRefLineNodeArray sample;
  fillSample(sample, id);
  OdDbMemoryFilerPtr good = OdDbMemoryFiler::createObject();
  sample.dwgOutFields(good.get());

  struct Case {
    const char* what;
    size_t field;  // index of the Int32 field to replace
    OdInt32 value;
  };
  // Int32 fields in order: node count, line count, first point count.
  for (const Case& c : {Case{"negative nodes", 0, -1}, Case{"nodes beyond the data", 0, 100000000},
                        Case{"negative lines", 1, -3}, Case{"lines beyond the data", 1, 0x7fffffff},
                        Case{"negative points", 2, -1}, Case{"points beyond the data", 2, 50000000}}) {
    SCOPED_TRACE(c.what);
    // Rewrite the block with one count changed, field by field.
    good->seek(0, OdDb::kSeekFromStart);
    OdDbMemoryFilerPtr bad = OdDbMemoryFiler::createObject();
    size_t int32Seen = 0;
    while (!good->atEnd()) {
      switch (good->nextFieldType()) {
        case OdDbMemoryFiler::kInt16: bad->wrInt16(good->rdInt16()); break;
        case OdDbMemoryFiler::kDouble: bad->wrDouble(good->rdDouble()); break;
        case OdDbMemoryFiler::kBool: bad->wrBool(good->rdBool()); break;
        case OdDbMemoryFiler::kHardPointerId: bad->wrHardPointerId(good->rdHardPointerId()); break;
        case OdDbMemoryFiler::kPoint3d: bad->wrPoint3d(good->rdPoint3d()); break;
        case OdDbMemoryFiler::kVector3d: bad->wrVector3d(good->rdVector3d()); break;
        case OdDbMemoryFiler::kInt32: {
          const OdInt32 v = good->rdInt32();
          bad->wrInt32(int32Seen++ == c.field ? c.value : v);
          break;
        }
        default: FAIL() << "unexpected field";
      }
    }
    YlShRefLineNodeArray held;
    held.appendNode(new YlShRefLineNode());
    held.appendRefLine(0, lineTo(OdGePoint3d(9, 9, 9)));
    held.setMarkSize(4.0);
    bad->seek(0, OdDb::kSeekFromStart);
    EXPECT_EQ(held.dwgInFields(bad.get()), eInvalidInput);
    ASSERT_EQ(held.numLines(), 1);
    EXPECT_EQ(held.refLineAt(0, 0)->pointAt(0), OdGePoint3d(9, 9, 9));
    EXPECT_EQ(held.markSize(), 4.0);
  }
}

TEST(RefLineFiling, TruncatedBlockLeavesTheNodes) {
  YlShRefLineNodeArray sample;
  fillSample(sample, OdDbObjectId());
  OdDbMemoryFilerPtr full = OdDbMemoryFiler::createObject();
  sample.dwgOutFields(full.get());
  std::vector<OdUInt8> cut(full->data().begin(), full->data().end() - 20);
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setData(cut);
  YlShRefLineNodeArray held;
  held.appendNode(nullptr);
  EXPECT_THROW(held.dwgInFields(filer.get()), OdError);
  EXPECT_EQ(held.lengthRefLineNode(), 1);
}

// ---------------------------------------------------------------------------------------------------
// Lines to bar cuts, with the cut plug-in loaded.
class RefLineCuts : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
    loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoCutView.orx")).isNull();
    if (loadedHere) {
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
    }
  }
  static void TearDownTestSuite() {
    if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoCutView.orx"));
  }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId cutOf(const OdDbObjectId& ref) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(ref);
    return append(cut.get());
  }
  OdDbObjectId rowCutOf(std::initializer_list<double> xs) { return AppendRowCutOf(drawing.get(), xs); }
  static void placeRow(YlRcBarRowCut* cut, std::initializer_list<double> xs) { PlaceRowBars(cut, xs); }
  static bool loadedHere;
  ScratchDrawing drawing;
};
bool RefLineCuts::loadedHere = false;

TEST_F(RefLineCuts, CountDescribedBars) {
  const OdDbObjectId barA = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId barB = append(makeLine(OdGePoint3d(), OdGePoint3d(0, 1, 0)).get());
  const OdDbObjectId cutA = cutOf(barA), cutA2 = cutOf(barA), cutB = cutOf(barB);
  const OdDbObjectId other = append(makeLine(OdGePoint3d(), OdGePoint3d(2, 2, 0)).get());
  struct Row {
    const char* what;
    std::vector<std::pair<OdDbObjectId, OdGePoint3d>> lines;
    OdInt32 count;
  };
  const OdGePoint3d p(1, 1, 0), q(2, 1, 0);
  const std::vector<Row> rows = {
      {"two lines to one bar", {{cutA, p}, {cutA, p}}, 1},
      {"two cuts of one bar at one point", {{cutA, p}, {cutA2, p}}, 1},
      {"one bar at two points", {{cutA, p}, {cutA, q}}, 2},
      {"two bars", {{cutA, p}, {cutB, p}}, 2},
      {"not cuts", {{other, p}, {other, p}}, 2},
      {"null object", {{OdDbObjectId(), p}, {OdDbObjectId(), p}}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    YlShRefLineNodeArray a;
    a.appendNode(new YlShRefLineNode());
    a.appendNode(new YlShRefLineNode());
    for (const auto& [id, point] : row.lines) {
      YlShRefLine* line = lineTo(point);
      line->setObjectId(id);
      a.appendRefLine(0, line);
    }
    EXPECT_EQ(a.countDescribedBars(), row.count);
    // The same lines again in the second node count on their own.
    a.appendRefLine(1, new YlShRefLine(*a.refLineAt(0, 0)));
    EXPECT_EQ(a.countDescribedBars(), row.count + 1);
  }
}

TEST_F(RefLineCuts, DescribedObjectsAndOrphans) {
  const OdDbObjectId bar = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId cut = cutOf(bar), gone = cutOf(bar);
  YlShRefLineNodeArray a;
  a.appendNode(new YlShRefLineNode());
  a.appendNode(new YlShRefLineNode());
  for (OdInt32 node : {0, 1})
    for (OdDbObjectId id : {cut, cut, gone, OdDbObjectId()}) {
      YlShRefLine* line = lineTo(OdGePoint3d(node, 0, 0), node * 10);
      line->setObjectId(id);
      a.appendRefLine(node, line);
    }
  OdDbObjectIdArray ids;
  a.getDescObjects(ids);
  EXPECT_EQ(ids, (OdDbObjectIdArray{cut, gone, OdDbObjectId(), cut, gone, OdDbObjectId()}));
  OdArray<OdInt32> numbers;
  a.getBarNumbers(numbers);
  EXPECT_EQ(numbers, (OdArray<OdInt32>{0, 0, 0, 0, 10, 10, 10, 10}));

  gone.safeOpenObject(OdDb::kForWrite)->erase();
  a.removeOrphanLines();
  EXPECT_EQ(a.numLines(), 4);
  for (OdInt32 i = 0; i < 2; ++i) EXPECT_EQ(a.refLineAt(1, i)->objectId(), cut);
  EXPECT_FALSE(a.allNodesEmpty());
}

TEST_F(RefLineCuts, ErasedCutTakesItsLinesAndTheLastOneTheDescriptionUntilItComesBack) {
  const OdDbObjectId bar = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId cutA = cutOf(bar), cutB = cutOf(bar);
  const OdDbObjectId desc = append(makeLine(OdGePoint3d(), OdGePoint3d(0, 3, 0)).get());
  YlShRefLineNodeArray a;
  a.appendNode(new YlShRefLineNode());
  a.appendNode(nullptr);
  a.appendNode(new YlShRefLineNode());
  for (OdInt32 node : {0, 2})
    for (OdDbObjectId id : {cutA, cutB, cutA}) {
      YlShRefLine* line = lineTo(OdGePoint3d());
      line->setObjectId(id);
      a.appendRefLine(node, line);
    }
  OdDbObjectPtr d = desc.safeOpenObject(OdDb::kForWrite);
  a.notifyErase(cutA, false, d.get());  // coming back: nothing changes
  EXPECT_EQ(a.numLines(), 6);
  a.notifyErase(cutA, true, d.get());
  EXPECT_EQ(a.numLines(), 2);
  EXPECT_EQ(a.refLineAt(2, 0)->objectId(), cutB);
  EXPECT_FALSE(d->isErased());
  // The last object's erase takes the description, which keeps its lines to come back with the object.
  a.notifyErase(cutB, true, d.get());
  EXPECT_EQ(a.numLines(), 2);
  EXPECT_TRUE(d->isErased());
  a.notifyErase(cutB, false, d.get());
  EXPECT_EQ(a.numLines(), 2);
  EXPECT_FALSE(d->isErased());
  // The first cut back (OOPS): its lines come back where they were, once.
  for (int again = 0; again < 2; ++again) a.notifyErase(cutA, false, d.get());
  for (OdInt32 node : {0, 2}) {
    ASSERT_EQ(a.refLineNode(node)->length(), 3);
    for (OdInt32 i = 0; i < 3; ++i) EXPECT_EQ(a.refLineAt(node, i)->objectId(), i == 1 ? cutB : cutA);
  }
  // Erased again and given back by undo (the description's record), the lines are not doubled by a later
  // return.
  a.notifyErase(cutA, true, d.get());
  YlShRefLine* line = lineTo(OdGePoint3d());
  line->setObjectId(cutA);
  a.appendRefLine(0, line);
  a.notifyErase(cutA, false, d.get());
  EXPECT_EQ(a.numLines(), 3);
}

// Cuts erased one after the other (each erase takes its own lines) and brought back in any order: each line
// comes back at its place, whatever went before or after it.
TEST_F(RefLineCuts, LinesOfCutsErasedOneAfterTheOtherComeBackInPlace) {
  const OdDbObjectId bar = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId cuts[4] = {cutOf(bar), cutOf(bar), cutOf(bar), cutOf(bar)};
  const OdDbObjectId desc = append(makeLine(OdGePoint3d(), OdGePoint3d(0, 3, 0)).get());
  const struct {
    std::vector<int> out, back;
  } cases[] = {{{0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {2, 0, 1}}, {{2, 0, 1}, {1, 2, 0}}, {{1, 3}, {3, 1}}, {{3, 1}, {1, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "out first " << c.out.front() << ", back first " << c.back.front());
    YlShRefLineNodeArray a;
    a.appendNode(new YlShRefLineNode());
    for (const OdDbObjectId& id : cuts) {
      YlShRefLine* line = lineTo(OdGePoint3d());
      line->setObjectId(id);
      a.appendRefLine(0, line);
    }
    OdDbObjectPtr d = desc.safeOpenObject(OdDb::kForWrite);
    for (int i : c.out) a.notifyErase(cuts[i], true, d.get());
    for (int i : c.back) a.notifyErase(cuts[i], false, d.get());
    ASSERT_EQ(a.refLineNode(0)->length(), 4);
    for (OdInt32 i = 0; i < 4; ++i) EXPECT_EQ(a.refLineAt(0, i)->objectId(), cuts[i]) << i;
  }
}

TEST_F(RefLineCuts, LinesFollowTheirBarsAndGoWithThem) {
  const OdDbObjectId cutId = rowCutOf({0, 10, 20});
  OdGePoint3d middle[3];
  {
    const CBarCutScout scout(cutId);
    for (int bar = 0; bar < 3; ++bar) ASSERT_EQ(scout.middlePoint(middle[bar], bar), 0);
  }
  // Node 0: a line to bar 0 and one to bar 2; node 1 (after a null node): a line to bar 1.
  YlShRefLineNodeArray a;
  a.appendNode(new YlShRefLineNode());
  a.appendNode(nullptr);
  a.appendNode(new YlShRefLineNode());
  for (const auto& [node, bar] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{2, 1}}) {
    YlShRefLine* line = lineTo(OdGePoint3d(-50, -50, 0), bar);
    line->setObjectId(cutId);
    a.appendRefLine(node, line);
  }
  // Grip g counts the lines node by node: g = 2 is the first line of the last node.
  const int barOfGrip[3] = {0, 2, 1};
  for (OdInt32 g = 0; g < 3; ++g) EXPECT_TRUE(a.moveGripOnObject(g, middle[barOfGrip[g]]));
  EXPECT_FALSE(a.moveGripOnObject(3, OdGePoint3d()));
  EXPECT_FALSE(a.moveGripOnObject(-1, OdGePoint3d()));
  for (const YlShRefLine* line : {a.refLineAt(0, 0), a.refLineAt(0, 1), a.refLineAt(2, 0)}) {
    EXPECT_TRUE(line->objectVectorValid());
    EXPECT_TRUE(line->objectPoint(OdGePoint3d(1, 2, 0)).isEqualTo(OdGePoint3d(1, 2, 0) + line->objectVector()));
  }
  EXPECT_TRUE(a.refLineAt(0, 1)->pointAt(0).isEqualTo(middle[2]));

  // The row loses its last bar and its middle bar moves by 5: the line to bar 2 goes, the line to bar 1
  // follows it, the line to bar 0 stays.
  {
    YlRcBarRowCutPtr cut = cutId.safeOpenObject(OdDb::kForWrite);
    placeRow(cut.get(), {0, 15});
    a.notifyChangedCut(cut.get());
  }
  ASSERT_EQ(a.numLines(), 2);
  EXPECT_EQ(a.refLineAt(0, 0)->marker(), 0);
  EXPECT_TRUE(a.refLineAt(0, 0)->pointAt(0).isEqualTo(middle[0]));
  EXPECT_TRUE(a.refLineAt(2, 0)->pointAt(0).isEqualTo(middle[1] + OdGeVector3d(5, 0, 0)));

  // Another cut's change leaves the lines alone; a cut left without bars takes all of them.
  const OdDbObjectId otherId = rowCutOf({0});
  {
    YlRcBarRowCutPtr other = otherId.safeOpenObject(OdDb::kForWrite);
    placeRow(other.get(), {100});
    a.notifyChangedCut(other.get());
  }
  EXPECT_EQ(a.numLines(), 2);
  {
    YlRcBarRowCutPtr cut = cutId.safeOpenObject(OdDb::kForWrite);
    placeRow(cut.get(), {});
    a.notifyChangedCut(cut.get());
  }
  EXPECT_EQ(a.numLines(), 2);  // no bar shown at all: the scout fails to load and the lines stay

  // Drawing works out a missing offset from the bar first; to an object that is not a cut it stays open.
  for (const bool toCut : {true, false}) {
    YlShRefLine line;
    line.appendPoint(OdGePoint3d(7, 0, 0));
    line.setObjectId(toCut ? otherId : append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get()));
    OdGiRecorder recorder;
    OdInt32 marker = 0;
    line.draw(recorder.worldDraw(), 0, 0, 1.0, OdGePoint3d(), marker);
    EXPECT_EQ(line.objectVectorValid(), toCut);
  }
}

TEST_F(RefLineCuts, SolveIntersectionsStartsTheLeaderOnTheOutline) {
  // Bar 0's outline runs from (0,0) to (300,400) of the view, bar 1's the same 10 to the right. The way
  // from S to T crosses both, bar 1 at its middle (160,200) and bar 0 at (153.6,204.8).
  const OdDbObjectId cutId = rowCutOf({0, 10});
  OdGePoint3d middle;
  ASSERT_EQ(CBarCutScout(cutId).middlePoint(middle, 1), 0);
  ASSERT_TRUE(middle.isEqualTo(OdGePoint3d(160, 200, 0)));
  const OdGePoint3d s(120, 230, 0), t(360, 50, 0);
  struct Case {
    const char* what;
    OdDbObjectId object;
    OdInt32 marker;
    OdGePoint3d target, start;
  };
  const OdDbObjectId notACut = append(makeLine(OdGePoint3d(), OdGePoint3d(500, 0, 0)).get());
  const Case cases[] = {
      {"the line's own bar", cutId, 1, t, middle},
      {"the other bar", cutId, 0, t, OdGePoint3d(153.6, 204.8, 0)},
      {"a way that meets no bar", cutId, 1, OdGePoint3d(80, 260, 0), s},
      {"the target itself", cutId, 1, s, s},
      {"not a cut", notACut, 1, t, s},
      {"no object", OdDbObjectId(), 1, t, s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlShRefLine line;
    line.appendPoint(s);
    line.setMarker(c.marker);
    line.setObjectId(c.object);
    line.solveIntersections(c.target);
    EXPECT_TRUE(line.pointAt(0).isEqualTo(c.start));
  }
}

TEST_F(RefLineCuts, DescriptionRegistersWithItsCutsAndLetsThemGo) {
  bool registeredHere = false;
  OdDbEntityPtr made = newBarDescription(registeredHere);
  ASSERT_FALSE(made.isNull());
  const OdDbObjectId bar = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId cutA = cutOf(bar), cutB = rowCutOf({0}), gone = cutOf(bar);
  const OdDbObjectId notACut = append(makeLine(OdGePoint3d(), OdGePoint3d(2, 2, 0)).get());
  const OdDbObjectId desc = append(made.get());
  made.release();
  gone.safeOpenObject(OdDb::kForWrite)->erase();
  const auto listOf = [](OdDbObjectId cut) {
    YlRcBarCutPtr opened = cut.safeOpenObject(OdDb::kForRead);
    return *opened->getDescIdArr();
  };
  const auto linesTo = [](std::initializer_list<std::initializer_list<OdDbObjectId>> nodes) {
    auto a = std::make_unique<YlShRefLineNodeArray>();
    for (const auto& ids : nodes) {
      const OdInt32 node = a->appendNode(new YlShRefLineNode());
      for (OdDbObjectId id : ids) {
        YlShRefLine* line = lineTo(OdGePoint3d());
        line->setObjectId(id);
        a->appendRefLine(node, line);
      }
    }
    return a;
  };
  auto a = linesTo({{OdDbObjectId(), cutA, cutA, notACut}, {cutB, cutA}});
  for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(a->notifyBarCut(desc), eOk);
  EXPECT_EQ(listOf(cutA), OdArray<OdDbObjectId>({desc}));
  EXPECT_EQ(listOf(cutB), OdArray<OdDbObjectId>({desc}));

  // Erased, the description leaves both cuts (a row cut too); brought back, it joins them again.
  OdDbObjectPtr d = desc.safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(a->notifyErasedDescription(d.get(), true), eOk);
  EXPECT_TRUE(listOf(cutA).isEmpty());
  EXPECT_TRUE(listOf(cutB).isEmpty());
  EXPECT_EQ(a->notifyErasedDescription(d.get(), false), eOk);
  EXPECT_EQ(listOf(cutB), OdArray<OdDbObjectId>({desc}));
  // An erased first object ends the walk: no cut is told.
  EXPECT_EQ(linesTo({{gone, cutA}})->notifyErasedDescription(d.get(), true), eOk);
  EXPECT_EQ(listOf(cutA), OdArray<OdDbObjectId>({desc}));
  d.release();

  // The lines to cut A go and the cut lets go of the description; a line to what is no cut stays.
  a->removeStrangeLines({cutA, notACut}, desc);
  EXPECT_EQ(a->numLines(), 3);
  EXPECT_TRUE(listOf(cutA).isEmpty());
  EXPECT_EQ(listOf(cutB), OdArray<OdDbObjectId>({desc}));
  OdDbObjectIdArray left;
  a->getDescObjects(left);
  EXPECT_EQ(left, OdDbObjectIdArray({OdDbObjectId(), notACut, cutB}));
  desc.safeOpenObject(OdDb::kForWrite)->erase();
  if (registeredHere) YlShBarDescription::rxUninit();
}

TEST_F(RefLineCuts, BarsAndDefinitions) {
  const OdDbObjectId first = rowCutOf({0}), second = rowCutOf({0}), gone = rowCutOf({0});
  const OdDbObjectId notACut = append(makeLine(OdGePoint3d(), OdGePoint3d(2, 2, 0)).get());
  gone.safeOpenObject(OdDb::kForWrite)->erase();
  const auto definitionOf = [](OdDbObjectId cut) {
    YlRcBarCutPtr opened = cut.safeOpenObject(OdDb::kForRead);
    return opened->getDefId();
  };
  struct Case {
    const char* what;
    std::vector<OdDbObjectId> node0, node1;
    bool answer;
    OdDbObjectIdArray cuts;
  };
  const Case cases[] = {
      {"two cuts over two nodes, an erased one passed over", {first, gone}, {second}, true, {first, second}},
      {"no cut at all", {gone}, {}, false, OdDbObjectIdArray()},
      {"something that is no cut", {first}, {notACut, second}, false, {first}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlShRefLineNodeArray a;
    a.appendNode(new YlShRefLineNode());
    a.appendNode(nullptr);
    for (const auto& [node, ids] : {std::pair{0, c.node0}, std::pair{1, c.node1}})
      for (OdDbObjectId id : ids) {
        YlShRefLine* line = lineTo(OdGePoint3d());
        line->setObjectId(id);
        a.appendRefLine(node, line);
      }
    OdDbObjectIdArray cuts, definitions;
    EXPECT_EQ(a.getBarsAndDefinitions(cuts, definitions), c.answer);
    EXPECT_EQ(cuts, c.cuts);
    ASSERT_EQ(definitions.length(), cuts.length());
    for (unsigned i = 0; i < cuts.length(); ++i) EXPECT_EQ(definitions[i], definitionOf(cuts[i]));
  }
  EXPECT_NE(definitionOf(first), definitionOf(second));
}

TEST_F(RefLineCuts, LinesFollowTheRowDimensionLine) {
  // The row dimension class comes with the description plug-in.
  const bool loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoDescription.orx")).isNull();
  if (loadedHere)
    ASSERT_FALSE(odrxDynamicLinker()
                     ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx")), false)
                     .isNull());
  {
    // Its own drawing, gone before the plug-in goes.
    ScratchDrawing rows;
    const auto put = [&](OdDbEntity* entity) {
      return OdDbBlockTableRecordPtr(rows.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    };
    // A dimension whose line is not laid out gives no limits: its lines stay.
    YlShBarRowDimensionPtr plain = YlShBarRowDimension::createObject();
    OdSmartPtr<LinedRowDimension> lined(new LinedRowDimension(), kOdRxObjAttach);
    put(plain.get());
    const OdDbObjectId dimension = put(lined.get());
    const OdDbObjectId other = put(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
    YlShRefLineNodeArray a;
    a.appendNode(nullptr);
    a.appendNode(new YlShRefLineNode());
    for (const auto& [id, p] : {std::pair{dimension, OdGePoint3d(5, 5, 0)}, std::pair{dimension, OdGePoint3d(20, 3, 0)},
                                std::pair{other, OdGePoint3d(5, 5, 0)}, std::pair{plain->objectId(), OdGePoint3d(5, 5, 0)}}) {
      YlShRefLine* line = lineTo(p);
      line->setObjectId(id);
      a.appendRefLine(1, line);
    }
    a.notifyChangedDimension(plain.get(), 2, 4);
    EXPECT_TRUE(a.refLineAt(1, 3)->pointAt(0).isEqualTo(OdGePoint3d(5, 5, 0)));
    a.notifyChangedDimension(lined.get(), 2, 4);
    EXPECT_EQ(lined->asked, (std::pair<OdInt32, OdInt32>{2, 4}));
    EXPECT_TRUE(a.refLineAt(1, 0)->pointAt(0).isEqualTo(OdGePoint3d(5, 0, 0)));
    EXPECT_TRUE(a.refLineAt(1, 1)->pointAt(0).isEqualTo(OdGePoint3d(10, 0, 0)));  // held at the line's end
    EXPECT_TRUE(a.refLineAt(1, 2)->pointAt(0).isEqualTo(OdGePoint3d(5, 5, 0)));
    EXPECT_TRUE(a.refLineAt(1, 3)->pointAt(0).isEqualTo(OdGePoint3d(5, 5, 0)));
  }
  if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
}

// The scout takes a plane bar seen edge-on from the cut's projection, and a straight row bar that
// pierces the cut plane as that one point.
TEST_F(RefLineCuts, ScoutTakesTheCutsOwnPieces) {
  const OdDbObjectId edgeOn = rowCutOf({0});
  {
    YlRcBarRowCutPtr cut = edgeOn.safeOpenObject(OdDb::kForWrite);
    cut->setCutMatrix(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kXAxis));  // Y becomes Z
    cut->setDrawingParams(1, 0, 0, 0);
    cut->setCutGeometry(OdGePoint3dArray(), OdGePoint3dArray({{0, 0, 0}, {3, 4, 0}}), OdArray<bool>(), OdArray<bool>({true, true}), 1.0);
  }
  CBarCutScout scout(edgeOn);
  ASSERT_EQ(scout.segments.size(), 1u);
  EXPECT_EQ(scout.segments[0]->kind, 1);
  EXPECT_TRUE(scout.segments[0]->second.isEqualTo(OdGePoint3d(3, 4, 0)));

  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {0, 2000}}, 0, {{3, 500}}, 0);
  OdGeMatrix3d first;
  ASSERT_EQ(row->getMatrix(0, first), 0);
  const OdGePoint3d middle = first * OdGePoint3d(500, 0, 0);
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(append(row.get()));
  cut->setCutPlane(OdGePlane(middle, first * OdGeVector3d::kXAxis));
  cut->setTransMatrixArray({first}, {true});
  cut->setBarMatTransForm(first);  // as the view places a row cut
  const OdDbObjectId pierced = append(cut.get());
  cut.release();
  ASSERT_EQ(scout.loadFromId(pierced), 0);
  ASSERT_EQ(scout.segments.size(), 1u);
  EXPECT_EQ(scout.segments[0]->kind, 0);
  EXPECT_TRUE(scout.segments[0]->first.isEqualTo(OdGePoint3d(middle.x, middle.y, 0)));
}

}  // namespace
