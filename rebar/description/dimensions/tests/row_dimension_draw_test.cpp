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
  using YlShBarRowDimension::TextSides;
  using YlShBarRowDimension::calculateTextAngle;
  using YlShBarRowDimension::calculateTexts;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::drawDimLineSegment;
  using YlShBarRowDimension::drawDimLinesArc;
  using YlShBarRowDimension::drawExtLinesAndMarksArc;
  using YlShBarRowDimension::drawExtLinesAndMarksStraight;
  using YlShBarRowDimension::drawTexts;
  using YlShBarRowDimension::innerMark;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::outerMark;
  using YlShBarRowDimension::segmentTextVecs;
  using YlShBarRowDimension::strings;
  using YlShBarRowDimension::subDimAnchors;
  using YlShBarRowDimension::textAbove;
  using YlShBarRowDimension::textAngle;
  using YlShBarRowDimension::textHeight;
  using YlShBarRowDimension::textOffsets;
  using YlShBarRowDimension::textOtherSide;
  using YlShBarRowDimension::textShift;
  using YlShBarRowDimension::dimLineColor;
  using YlShBarRowDimension::extLineColor;
  using YlShBarRowDimension::dimArcMidPoint;
  using YlShBarRowDimension::appendString;
  using YlShBarRowDimension::removeAllStrings;
  using YlShBarRowDimension::dimDirType;
  using YlShBarRowDimension::dpDimLineParams;
  using YlShBarRowDimension::getDescTextAngle;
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

namespace {

// One segment of `length` between two points on y = 0 with the dimension line at y = 10, open arrows of
// size 10 at both ends; the mark strokes (colour 3) and the end strokes (colour 2) it draws.
struct Arrows {
  std::vector<OdGiRecord> marks, strokes;
};
Arrows arrowsOf(double length, bool arcForm) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {length, 0, 0}});
  dim->isRegular = true;
  dim->outerMark = dim->innerMark = Mobrel::OpenArrow;
  dim->markSize = 10.0;
  dim->markColor = 3;
  dim->dimLineColor = 2;
  dim->extLineColor = 4;
  const OdGePoint3dArray starts({OdGePoint3d(0, 0, 0), OdGePoint3d(length, 0, 0)});
  const OdGeVector3dArray dimVecs({OdGeVector3d(0, 10, 0), OdGeVector3d(0, 10, 0)});
  const OdGeVector3dArray extVecs({OdGeVector3d(0, 12, 0), OdGeVector3d(0, 12, 0)});
  const OdArray<bool> drawn({true, true});
  OdGiRecorder recorder;
  if (arcForm) {
    // A wide arc through both dimension points: along X at both.
    const double r = 1e6;
    const OdGeCircArc3d arc(OdGePoint3d(length / 2, 10 - r, 0), OdGeVector3d::kZAxis, r);
    dim->drawExtLinesAndMarksArc(recorder.worldDraw(), starts, dimVecs, extVecs, drawn, arc);
  } else {
    dim->drawExtLinesAndMarksStraight(recorder.worldDraw(), starts, dimVecs, extVecs, drawn);
  }
  Arrows a;
  for (const OdGiRecord& r : recorder.records()) {
    if (r.traits.color == 3) a.marks.push_back(r);
    if (r.traits.color == 2) a.strokes.push_back(r);
  }
  return a;
}

}  // namespace

// A segment just long enough for two arrows (2 L) turns them outwards with a stroke before the first point;
// at 1.9 L the straight form keeps them inside (it tests for equality), the arc form turns them out with a
// stroke at each end.
TEST_F(RowDimensionDraw, ArrowsOfAShortSegment) {
  struct Case {
    double length;
    bool arcForm;
    double firstWingX, lastWingX;
    std::vector<double> strokeEndsX;
  } cases[] = {
      {20.0, false, -10.0, 30.0, {-15.0}},
      {19.0, false, 10.0, 9.0, {}},
      {19.0, true, -10.0, 29.0, {-15.0, 34.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << (c.arcForm ? " arc" : " straight"));
    const Arrows a = arrowsOf(c.length, c.arcForm);
    ASSERT_EQ(a.marks.size(), 2u);
    EXPECT_NEAR(a.marks[0].points[1].x, 0.0, 1e-6);
    EXPECT_NEAR(a.marks[0].points[0].x, c.firstWingX, 1e-4);
    EXPECT_NEAR(a.marks[1].points[1].x, c.length, 1e-6);
    EXPECT_NEAR(a.marks[1].points[0].x, c.lastWingX, 1e-4);
    ASSERT_EQ(a.strokes.size(), c.strokeEndsX.size());
    for (size_t i = 0; i < a.strokes.size(); ++i) {
      EXPECT_NEAR(a.strokes[i].points[1].x, c.strokeEndsX[i], 1e-4);
      EXPECT_NEAR(a.strokes[i].points[1].y, 10.0, 1e-4);
    }
  }
}

// The dimension line leaves gaps for the texts in it: a text across the only segment leaves no line, one
// wholly before it leaves the segment whole, one inside it cuts it in two. The arc takes the colour left.
TEST_F(RowDimensionDraw, DimensionLineGapsAndArcColour) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {20, 0, 0}});
  dim->dimTextStyle = 1;
  struct Case {
    double from, width;
    std::vector<std::pair<double, double>> pieces;
  } cases[] = {{-5, 30, {}}, {-30, 10, {{0, 20}}}, {5, 10, {{0, 5}, {15, 20}}}};
  const OdGePoint3d segment[2] = {OdGePoint3d(0, 10, 0), OdGePoint3d(20, 10, 0)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    dim->textVecs = OdGeVector3dArray({OdGeVector3d(c.from, 0, 0)});
    dim->segmentTextVecs = OdGeVector3dArray({OdGeVector3d(c.width, 0, 0)});
    OdGiRecorder recorder;
    dim->drawDimLineSegment(segment, recorder.worldDraw(), segment[0]);
    ASSERT_EQ(recorder.records().size(), c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_NEAR(recorder.records()[i].points[0].x, c.pieces[i].first, 1e-9);
      EXPECT_NEAR(recorder.records()[i].points[1].x, c.pieces[i].second, 1e-9);
    }
  }
  // A text without its width draws no gap.
  dim->segmentTextVecs.clear();
  OdGiRecorder recorder;
  dim->drawDimLineSegment(segment, recorder.worldDraw(), segment[0]);
  EXPECT_EQ(recorder.records().size(), 1u);
  recorder.clear();
  recorder.traits().setColor(3);
  dim->dimLineColor = 1;
  dim->dimArcMidPoint = OdGePoint3d(10, 12, 0);
  dim->drawDimLinesArc(recorder.worldDraw(), OdGePoint3dArray({OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0)}),
                       OdGeVector3dArray({OdGeVector3d(0, 10, 0), OdGeVector3d(0, 10, 0)}));
  ASSERT_EQ(recorder.records().size(), 1u);
  EXPECT_EQ(recorder.records()[0].kind, OdGiRecord::kCircularArc);
  EXPECT_EQ(recorder.records()[0].traits.color, 3);
}

// Readability: 120.4 and 300.6 degrees kept, 120.6 and 300.4 turned; side flags of five texts that do not fit, and a fitting
// one restarting the run; the far side of a line whose extension lines point down is 4.5 below it.
TEST_F(RowDimensionDraw, TextAngleSidesAndShift) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {100, 0, 0}});
  dim->isRegular = true;
  for (double degrees : {120.4, 120.6, 300.4, 300.6, 45.0}) {
    const double a = degrees * M_PI / 180.0;
    dim->segmentVecs = OdGeVector3dArray({OdGeVector3d(std::cos(a), std::sin(a), 0) * 100.0});
    dim->calculateTextAngle();
    const double expected = degrees == 120.6 || degrees == 300.4 ? a - M_PI : a;
    EXPECT_NEAR(dim->textAngle, expected, 1e-9) << degrees;
  }
  Dim::TextSides sides;
  std::vector<OdInt32> flags;
  for (int i = 0; i < 5; ++i) {
    flags.push_back(sides.next(10, 20));
    sides.prevText = true;
  }
  flags.push_back(sides.next(30, 20));
  flags.push_back(sides.next(10, 20));
  EXPECT_EQ(flags, (std::vector<OdInt32>{0, 1, 0, 1, 0, 0, 0}));

  dim = chain({{0, 0, 0}, {100, 0, 0}});
  dim->isRegular = true;
  dim->extLineVec = -OdGeVector3d::kYAxis;
  dim->textShift = 2.0;
  dim->textHeight = 2.5;
  dim->textAbove = true;
  dim->dimTextStyle = 1;
  dim->removeAllStrings();
  dim->appendString(DescString(u"100", 0));
  dim->appendString(DescString(u"100", 0));
  dim->textVecs = OdGeVector3dArray({OdGeVector3d(), OdGeVector3d()});
  dim->textOffsets = OdGeVector3dArray({OdGeVector3d(0, 1, 0), OdGeVector3d()});
  dim->textOtherSide = OdArray<OdInt32>({0, 1});
  OdGiRecorder recorder;
  dim->drawTexts(recorder.worldDraw(), OdGePoint3dArray({OdGePoint3d(0, 0, 0)}),
                 OdGeVector3dArray({OdGeVector3d(0, -50, 0)}));
  ASSERT_EQ(recorder.records().size(), 2u);
  // Above the line at y = -50 (with its grip offset), and 4.5 below it.
  EXPECT_NEAR(recorder.records()[0].points[0].y, -50 + 2 + 1, 1e-9);
  EXPECT_NEAR(recorder.records()[1].points[0].y, -50 - 4.5, 1e-9);
  // In the line: half a text height down, no grip offset.
  dim->textAbove = false;
  recorder.clear();
  dim->drawTexts(recorder.worldDraw(), OdGePoint3dArray({OdGePoint3d(0, 0, 0)}),
                 OdGeVector3dArray({OdGeVector3d(0, -50, 0)}));
  EXPECT_NEAR(recorder.records()[0].points[0].y, -50 - 1.25, 1e-9);
}

// A segment merged into the next: one text for the stretch of 100 + 50, at its middle.
TEST_F(RowDimensionDraw, MergedSegmentText) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {100, 0, 0}, {150, 0, 0}});
  dim->isRegular = true;
  dim->dimTextStyle = 1;
  dim->lastDescribedBar = 2;
  // Texts of no size: the middle of the stretch is where they start.
  dim->textHeight = 1e-9;
  dim->subDimAnchors.clear();
  for (OdInt32 i = 0; i < 3; ++i) {
    YlShBarRowDimension::SubDimAnchor a;
    a.barIndex = i;
    a.atBar = true;
    dim->subDimAnchors.append(a);
  }
  ASSERT_TRUE(dim->calculateTexts(OdArray<OdInt32>({0, 2}), OdGePoint3dArray({OdGePoint3d()}),
                                  OdGeVector3dArray({OdGeVector3d()}), OdGeCircArc3d()));
  ASSERT_EQ(dim->strings.length(), 1);
  ASSERT_EQ(dim->textVecs.length(), 1u);
  EXPECT_NEAR(dim->textVecs[0].x, 75.0, 1e-6);
  EXPECT_EQ(std::u16string(dim->strings.partAt(0).getString()), u"150");
  EXPECT_EQ(dim->textOffsets.length(), 0u);  // given by a grip only
  EXPECT_EQ(dim->textOtherSide.length(), 1u);
}

// The angle for descriptions placed on the dimension: along the chain (turned to read), along the first
// bar's offset, or on the in-plane path along its line records and bar directions.
TEST_F(RowDimensionDraw, DescriptionTextAngle) {
  OdSmartPtr<Dim> dim = chain({{0, 0, 0}, {-100, 0, 0}});
  dim->isRegular = true;
  EXPECT_NEAR(dim->getDescTextAngle(true, 0, 1), 0.0, 1e-12);  // 180 degrees reads as 0
  dim->barExtentVecs[0] = OdGeVector3d(0, 5, 0);
  EXPECT_NEAR(dim->getDescTextAngle(false, 0, 1), M_PI / 2, 1e-12);
  dim->barExtentVecs[0] = OdGeVector3d();
  dim->textAngle = 0.25;
  EXPECT_NEAR(dim->getDescTextAngle(false, 0, 1), 0.25, 1e-12);
  dim->isARow = false;
  dim->dimDirType = 2;
  EXPECT_EQ(dim->getDescTextAngle(true, 0, 1), 0.0);
  RowDimLineParam line;
  line.start = OdGePoint3d(0, 0, 0);
  line.end = OdGePoint3d(0, 10, 0);
  dim->dpDimLineParams.append(line);
  EXPECT_NEAR(dim->getDescTextAngle(true, 0, 1), M_PI / 2, 1e-12);
  EXPECT_EQ(dim->getDescTextAngle(false, 0, 1), 0.0);
  RowDimBarPoint p;
  p.barIndex = 0;
  p.barDir = OdGeVector3d(-1, 0, 0);
  dim->DP_getDimTempPar().points.append(p);
  EXPECT_NEAR(dim->getDescTextAngle(false, 0, 1), M_PI, 1e-12);
}
