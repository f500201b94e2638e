// What a row dimension draws from: its boundary marks on the recording context, and the draw parameters
// of its points with the grip and snap points taken from them.
#include <cmath>
#include <vector>

#include "Ge/GeCircArc3d.h"
#include "GiRecorder.h"
#include "GiSubEntityTraits.h"
#include "YlShBarRowDimension.h"
#include "description_module.h"

namespace {

struct Dim : YlShBarRowDimension {
  using YlShBarRowDimension::appendBounces;
  using YlShBarRowDimension::barExtentVecs;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimAllBars;
  using YlShBarRowDimension::dimFirstAndLast;
  using YlShBarRowDimension::dimFirstAndLastDist;
  using YlShBarRowDimension::extLineLen;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLinesAlways;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::firstBounceVec;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::getLinePoints;
  using YlShBarRowDimension::insertPoints;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::lastBounceVec;
  using YlShBarRowDimension::markColor;
  using YlShBarRowDimension::markSize;
  using YlShBarRowDimension::minBounce;
  using YlShBarRowDimension::overLen;
  using YlShBarRowDimension::realDirVec;
  using YlShBarRowDimension::segmentVecs;
  using YlShBarRowDimension::textVecs;
};

class RowDimensionDraw : public ::testing::Test {
protected:
  void SetUp() override { loadDescriptionModule(); }
};

OdSmartPtr<Dim> makeDim() { return OdSmartPtr<Dim>(new Dim(), kOdRxObjAttach); }

void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}
void expectNear(const OdGeVector3d& a, const OdGeVector3d& b, const char* what) {
  expectNear(OdGePoint3d::kOrigin + a, OdGePoint3d::kOrigin + b, what);
}

}  // namespace

// Every kind along +X at P = (10, 20) with L = 10: the primitive, its points and the fill it was drawn with.
TEST_F(RowDimensionDraw, MarksOfEveryKind) {
  OdSmartPtr<Dim> dim = makeDim();
  dim->markSize = 10.0;
  dim->markColor = 3;
  const OdGePoint3d P(10, 20, 0);
  const double w = 10.0 * std::tan(M_PI / 12.0);
  struct Case {
    OdInt32 kind;
    bool second;
    std::vector<OdGiRecord::Kind> kinds;
    std::vector<OdGePoint3d> points;  // of the first primitive
    OdGiFillType fill;
  };
  const std::vector<Case> cases = {
      {Mobrel::NoMark, false, {}, {}, kOdGiFillNever},
      {7, false, {}, {}, kOdGiFillNever},
      {-1, false, {}, {}, kOdGiFillNever},
      {Mobrel::HalfArrow, false, {OdGiRecord::kPolyline}, {P, P + OdGeVector3d(-10, 2.6795, 0)}, kOdGiFillNever},
      {Mobrel::OpenArrow, false, {OdGiRecord::kPolyline},
       {P + OdGeVector3d(-10, w, 0), P, P + OdGeVector3d(-10, -w, 0)}, kOdGiFillNever},
      {Mobrel::FilledArrow, false, {OdGiRecord::kPolygon},
       {P + OdGeVector3d(-10, w, 0), P, P + OdGeVector3d(-10, -w, 0)}, kOdGiFillAlways},
      {Mobrel::Circle, false, {OdGiRecord::kCircle}, {}, kOdGiFillNever},
      {Mobrel::Circle, true, {}, {}, kOdGiFillNever},
      {Mobrel::Dot, false, {OdGiRecord::kCircle}, {}, kOdGiFillAlways},
      {Mobrel::Dot, true, {}, {}, kOdGiFillNever},
      {Mobrel::Tick, false, {OdGiRecord::kPolyline}, {P - OdGeVector3d(5, 5, 0), P + OdGeVector3d(5, 5, 0)},
       kOdGiFillNever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " second " << c.second);
    OdGiRecorder recorder;
    recorder.traits().setColor(1);
    // Any length of direction.
    dim->drawMark(recorder.worldDraw(), P, OdGeVector3d(4, 0, 0), c.kind, c.second);
    const std::vector<OdGiRecord>& records = recorder.records();
    ASSERT_EQ(records.size(), c.kinds.size());
    // The colour is set whatever is drawn, and stays set.
    EXPECT_EQ(recorder.currentTraits().color, 3);
    EXPECT_EQ(recorder.currentTraits().fillType, kOdGiFillNever);
    if (records.empty()) continue;
    EXPECT_EQ(records[0].kind, c.kinds[0]);
    EXPECT_EQ(records[0].traits.color, 3);
    EXPECT_EQ(records[0].traits.fillType, c.fill);
    if (c.kinds[0] == OdGiRecord::kCircle) {
      expectNear(records[0].center, P, "centre");
      EXPECT_NEAR(records[0].radius, 5.0, 1e-9);
      expectNear(records[0].normal, OdGeVector3d::kZAxis, "normal");
      continue;
    }
    ASSERT_EQ(records[0].points.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) expectNear(records[0].points[i], c.points[i], "point");
  }
}

// The reversed tick is the same stroke; a circle of L = 4 has radius 2; a filled arrow restores the fill
// type it found; a zero direction draws no stray point.
TEST_F(RowDimensionDraw, MarkEdges) {
  OdSmartPtr<Dim> dim = makeDim();
  dim->markSize = 10.0;
  OdGiRecorder recorder;
  dim->drawMark(recorder.worldDraw(), OdGePoint3d(), OdGeVector3d(-1, 0, 0), Mobrel::Tick, true);
  ASSERT_EQ(recorder.records().size(), 1u);
  expectNear(recorder.records()[0].points[0], OdGePoint3d(5, 5, 0), "reversed start");
  expectNear(recorder.records()[0].points[1], OdGePoint3d(-5, -5, 0), "reversed end");
  recorder.clear();
  dim->markSize = 4.0;
  dim->drawMark(recorder.worldDraw(), OdGePoint3d(1, 1, 0), OdGeVector3d::kYAxis, Mobrel::Circle, false);
  ASSERT_EQ(recorder.records().size(), 1u);
  EXPECT_NEAR(recorder.records()[0].radius, 2.0, 1e-12);
  recorder.clear();
  recorder.traits().setFillType(kOdGiFillAlways);
  dim->drawMark(recorder.worldDraw(), OdGePoint3d(), OdGeVector3d::kXAxis, Mobrel::FilledArrow, false);
  EXPECT_EQ(recorder.currentTraits().fillType, kOdGiFillAlways);
  recorder.clear();
  dim->drawMark(recorder.worldDraw(), OdGePoint3d(), OdGeVector3d(), Mobrel::OpenArrow, false);
  ASSERT_EQ(recorder.records().size(), 1u);
  for (const OdGePoint3d& p : recorder.records()[0].points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  dim->drawMark(nullptr, OdGePoint3d(), OdGeVector3d::kXAxis, Mobrel::OpenArrow, false);
}

namespace {

// A chain along X with the dimension line 100 above its first point: extension lines 10 before the
// line, 2 past it, 1 left free at the bars.
OdSmartPtr<Dim> chain(std::initializer_list<OdGePoint3d> points) {
  OdSmartPtr<Dim> dim = makeDim();
  dim->isARow = true;
  dim->isRegular = false;
  dim->dimAllBars = false;
  dim->descType = 0;
  dim->extLinesAlways = false;
  dim->dimFirstAndLast = dim->dimFirstAndLastDist = false;
  dim->firstBounceVec = dim->lastBounceVec = OdGeVector3d();
  dim->extLineVec = OdGeVector3d::kYAxis;
  dim->extLineRatio = 100.0;
  dim->realDirVec = OdGeVector3d::kXAxis;
  dim->extLineLen = 10.0;
  dim->overLen = 2.0;
  dim->minBounce = 1.0;
  dim->insertPoints.clear();
  dim->barExtentVecs.clear();
  dim->segmentVecs.clear();
  OdGePoint3d before;
  bool first = true;
  for (const OdGePoint3d& p : points) {
    dim->insertPoints.append(p);
    dim->barExtentVecs.append(OdGeVector3d());
    if (!first) dim->segmentVecs.append(OdGeVector3d(p.x - before.x, 0, 0));
    before = p;
    first = false;
  }
  return dim;
}

struct Params {
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
};
Params paramsOf(Dim* dim) {
  Params p;
  dim->getDimDrawParams(p.drawn, p.starts, p.extVecs, p.dimVecs, p.arc, true);
  return p;
}

}  // namespace

// The three reaches of an extension line: far (10 before the line, 2 past it), near (from 1 off the bar to 2
// past the line), within the free length (not drawn, on the bar).
TEST_F(RowDimensionDraw, ExtensionLineCases) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {100, 95, 0}, {200, 99.5, 0}});
  Params p = paramsOf(dim.get());
  ASSERT_EQ(p.starts.length(), 3u);
  ASSERT_EQ(p.drawn.length(), 3u);
  EXPECT_TRUE(p.drawn[0]);
  expectNear(p.starts[0], OdGePoint3d(0, 90, 0), "far start");
  expectNear(p.extVecs[0], OdGeVector3d(0, 12, 0), "far extension");
  expectNear(p.dimVecs[0], OdGeVector3d(0, 10, 0), "far dimension");
  EXPECT_TRUE(p.drawn[1]);
  expectNear(p.starts[1], OdGePoint3d(100, 96, 0), "near start");
  expectNear(p.starts[1] + p.dimVecs[1], OdGePoint3d(100, 100, 0), "near dimension point");
  expectNear(p.starts[1] + p.extVecs[1], OdGePoint3d(100, 102, 0), "near end");
  EXPECT_FALSE(p.drawn[2]);
  expectNear(p.starts[2], OdGePoint3d(200, 99.5, 0), "free start");
  // A regular row keeps the undrawn point's vectors as they are: the offset across the chain.
  dim->isRegular = true;
  p = paramsOf(dim.get());
  EXPECT_FALSE(p.drawn[2]);
  expectNear(p.extVecs[2], OdGeVector3d(0, 100, 0), "free extension");
  expectNear(p.dimVecs[2], OdGeVector3d(0, 100, 0), "free dimension");
  // Appending: a second call adds to what the arrays hold.
  dim->getDimDrawParams(p.drawn, p.starts, p.extVecs, p.dimVecs, p.arc, true);
  EXPECT_EQ(p.starts.length(), 6u);
  // No insert points: nothing.
  dim->insertPoints.clear();
  EXPECT_TRUE(paramsOf(dim.get()).starts.isEmpty());
}

// With extLinesAlways every extension line points as the first one, also for a bar beyond the line and
// for one within the free length; the test kind pulls every dimension point onto the first one's line.
TEST_F(RowDimensionDraw, ExtensionLinesAlwaysAndTestKind) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {100, 200, 0}, {200, 99.5, 0}});
  dim->extLinesAlways = true;
  Params p = paramsOf(dim.get());
  ASSERT_EQ(p.starts.length(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_TRUE(p.drawn[i]) << i;
    EXPECT_GT(p.extVecs[i].y, 0.0) << i;
    EXPECT_NEAR((p.starts[i] + p.dimVecs[i]).y, 100.0, 1e-9) << i;
  }
  expectNear(p.starts[1], OdGePoint3d(100, 90, 0), "beyond the line");
  dim = chain({{0, 0, 0}, {100, -10, 0}, {200, 50, 0}});
  dim->descType = 1;
  dim->dimAllBars = true;
  p = paramsOf(dim.get());
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_TRUE(p.drawn[i]) << i;
    EXPECT_NEAR((p.starts[i] + p.dimVecs[i]).y, 100.0, 1e-9) << i;
    EXPECT_NEAR((p.starts[i] + p.extVecs[i]).y, 102.0, 1e-9) << i;
  }
}

// A bounce beyond the end bars adds an extension line in front, at the first start moved by it.
TEST_F(RowDimensionDraw, BounceInFront) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {100, 0, 0}});
  dim->firstDescribedBar = 0;
  dim->dimFirstAndLast = dim->dimFirstAndLastDist = true;
  dim->firstBounceVec = OdGeVector3d(-50, 0, 0);
  ASSERT_TRUE(dim->appendBounces(false));
  Params p = paramsOf(dim.get());
  ASSERT_EQ(p.starts.length(), 3u);
  expectNear(p.starts[0], OdGePoint3d(-50, 90, 0), "bounce");
  expectNear(p.starts[1], OdGePoint3d(0, 90, 0), "first bar");
  expectNear(p.dimVecs[0], p.dimVecs[1], "copied");
}

// Grip points: the middle and the ends of the dimension line; snap points: its ends and the first and last
// extension-line starts; nothing without insert points.
TEST_F(RowDimensionDraw, GripAndSnapPoints) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {100, 0, 0}, {250, 0, 0}});
  dim->textVecs.clear();
  OdGePoint3dArray points;
  ASSERT_EQ(dim->getPoints(points, false, false, false), eOk);
  ASSERT_EQ(points.length(), 2u);
  expectNear(points[0], OdGePoint3d(0, 100, 0), "start");
  expectNear(points[1], OdGePoint3d(250, 100, 0), "end");
  points.clear();
  ASSERT_EQ(dim->subGetGripPoints(points), eOk);
  ASSERT_EQ(points.length(), 3u);
  expectNear(points[0], OdGePoint3d(125, 100, 0), "middle");
  points.clear();
  OdIntArray markers;
  ASSERT_EQ(dim->subGetOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points, markers),
            eOk);
  ASSERT_EQ(points.length(), 4u);
  expectNear(points[2], OdGePoint3d(0, 90, 0), "first extension start");
  expectNear(points[3], OdGePoint3d(250, 90, 0), "last extension start");
  points.clear();
  dim->subGetOsnapPoints(OdDb::kOsModeMid, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), points, markers);
  EXPECT_TRUE(points.isEmpty());
  dim->insertPoints.clear();
  dim->subGetGripPoints(points);
  EXPECT_TRUE(points.isEmpty());
}
