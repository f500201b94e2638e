// The in-plane records of the row dimension, from point records filled by hand: where the spacing
// breaks, which points get extension lines and marks, the dimension-line pieces, and where the texts go.
#include <cmath>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlShBarRowDimension.h"
#include "row_fixture.h"
#include "win/text.h"

namespace {

struct Plane : YlShBarRowDimension {
  using YlShBarRowDimension::DP_buildDrawRecords;
  using YlShBarRowDimension::DP_drawDimLines;
  using YlShBarRowDimension::DP_drawExtLines;
  using YlShBarRowDimension::DP_drawTexts;
  using YlShBarRowDimension::innerMark;
  using YlShBarRowDimension::markSize;
  using YlShBarRowDimension::outerMark;
  using YlShBarRowDimension::markColor;
  using YlShBarRowDimension::extLineColor;
  using YlShBarRowDimension::dimLineColor;
  using YlShBarRowDimension::textColor;
  using YlShBarRowDimension::textOffsets;
  using YlShBarRowDimension::DP_fillPoints;
  using YlShBarRowDimension::DP_markSegmentEnds;
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::dimDirType;
  using YlShBarRowDimension::exceptIndices;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::insertPoints;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::realDirVec;
  using YlShBarRowDimension::DP_placeText;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimAllBars;
  using YlShBarRowDimension::dimTempPar;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::dpDimLineParams;
  using YlShBarRowDimension::dpExtLineParams;
  using YlShBarRowDimension::dpTextParams;
  using YlShBarRowDimension::extLineLen;
  using YlShBarRowDimension::extLinesAlways;
  using YlShBarRowDimension::minBounce;
  using YlShBarRowDimension::overLen;
  using YlShBarRowDimension::textAbove;
  using YlShBarRowDimension::textHeight;
};
typedef OdSmartPtr<Plane> PlanePtr;

// Bars standing along Y at the given x, crossed by the dimension line at y 500; their first segment from
// y 0 to y 200.
PlanePtr withBars(std::initializer_list<double> xs) {
  PlanePtr d(new Plane(), kOdRxObjAttach);
  d->dimTempPar.active = true;
  d->dimTempPar.measureDir = OdGeVector3d::kXAxis;
  int i = 0;
  for (double x : xs) {
    RowDimBarPoint r;
    r.barIndex = i++;
    r.barPosition = OdGePoint3d(x, 0, 0);
    r.footPoint = OdGePoint3d(x, 500, 0);
    r.segStart = OdGePoint3d(x, 0, 0);
    r.segEnd = OdGePoint3d(x, 200, 0);
    r.barDir = OdGeVector3d::kYAxis;
    d->dimTempPar.points.append(r);
  }
  d->DP_markSegmentEnds();
  d->minBounce = 10.0;
  d->extLineLen = 1000.0;
  d->overLen = 20.0;
  d->extLinesAlways = false;
  d->descType = 0;
  d->dimAllBars = false;
  d->dimTextStyle = 3;
  return d;
}

std::vector<bool> ends(const Plane& d) {
  std::vector<bool> out;
  for (const RowDimBarPoint& r : d.dimTempPar.points) out.push_back(r.isSegmentEnd);
  return out;
}

// An in-plane dimension across the cuts, its line 100 up the Y axis, in model space.
YlShBarRowDimensionPtr acrossCuts(OdDbDatabase* db, const OdDbObjectIdArray& ids) {
  YlShBarRowDimensionPtr dim(new YlShBarRowDimension(false, true, ids, 0, 3, 0), kOdRxObjAttach);
  Plane* d = static_cast<Plane*>(dim.get());
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 100.0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(dim.get());
  return dim;
}

class InPlane : public ::testing::Test {
protected:
  void SetUp() override { loadDescriptionModule(); }
};

}  // namespace

TEST_F(InPlane, SpacingBreaks) {
  struct Case {
    const char* name;
    std::initializer_list<double> xs;
    std::vector<bool> ends;
  } cases[] = {
      {"one bar", {0}, {true}},
      {"100, 100, 150: a break between the second and third spacing", {0, 100, 200, 350}, {true, false, true, true}},
      {"a bar where the one before stands is skipped", {0, 100, 100.0000001, 200, 300}, {true, false, false, false, true}},
      // The first spacing only starts the comparison: the bar after it ends a run of one.
      {"50, 100, 100", {0, 50, 150, 250}, {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanePtr d = withBars(c.xs);
    EXPECT_EQ(ends(*d), c.ends);
  }
}

// One bar: first and last at once, no chain direction, no text and no line piece; its marks end as 2, 0.
TEST_F(InPlane, OneBar) {
  PlanePtr d = withBars({0});
  EXPECT_TRUE(d->dimTempPar.points[0].isRowEnd);
  EXPECT_TRUE(d->dimTempPar.chainDir.isZeroLength());
  d->DP_buildDrawRecords();
  ASSERT_EQ(d->dpExtLineParams.length(), 1u);
  EXPECT_EQ(d->dpExtLineParams[0].inMark, 2);
  EXPECT_EQ(d->dpExtLineParams[0].outMark, 0);
  EXPECT_TRUE(d->dpDimLineParams.isEmpty());
  EXPECT_TRUE(d->dpTextParams.isEmpty());
}

// The extension line reaches from the first segment less minBounce, across the dimension line by
// overLen; an arc is measured to the arc whichever way it turns, a bulge of exactly 0.001 to its chord.
TEST_F(InPlane, ExtensionLinesMeasureToTheFirstSegment) {
  // The foot 150 beside the middle of a chord from (0, 0) to (0, 200); an arc of bulge 0.5 over it rises
  // 50 (bulge times half the chord) to one side.
  const double beside = 150.0 - 10.0, toward = 100.0 - 10.0, away = std::hypot(150.0, 100.0) - 10.0;
  auto length = [&](double bulge) {
    PlanePtr d = withBars({0, 100});
    for (RowDimBarPoint& r : d->dimTempPar.points) {
      r.segBulge = bulge;
      r.footPoint = r.segStart + OdGeVector3d(-150, 100, 0);
    }
    d->DP_buildDrawRecords();
    EXPECT_EQ(d->dpExtLineParams.length(), 2u);
    EXPECT_TRUE(d->dpExtLineParams[0].hasExtLine);
    return d->dpExtLineParams[0].extLineSpan.length() - 20.0;
  };
  EXPECT_NEAR(length(0.0), beside, 1e-6);
  EXPECT_NEAR(length(0.001), beside, 1e-6);  // a chord, though the arc would be 0.1 nearer
  const double ccw = length(0.5), cw = length(-0.5);
  // Each turn is measured to its arc: one bulges toward the foot, the other away.
  EXPECT_NEAR(std::min(ccw, cw), toward, 1e-6);
  EXPECT_NEAR(std::max(ccw, cw), away, 1e-6);
  // Always drawn: the full length.
  PlanePtr d = withBars({0, 100});
  d->extLinesAlways = true;
  d->DP_buildDrawRecords();
  EXPECT_NEAR(d->dpExtLineParams[1].extLineSpan.length(), 1000.0 + 20.0, 1e-6);
}

TEST_F(InPlane, TextsTurnUprightPast120AndAHalfDegrees) {
  PlanePtr d = withBars({0, 100});
  d->textAbove = false;
  d->textHeight = 10.0;
  struct Case {
    double degrees;
    bool reversed;
  } cases[] = {{120.4999999, false}, {121.0, true}, {300.0, true}, {300.5000001, false}, {0.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    RowDimTextParam t;
    t.fromIndex = 0;
    t.toIndex = 1;
    t.direction = OdGeVector3d(OdGeVector3d::kXAxis).rotateBy(c.degrees * M_PI / 180.0, OdGeVector3d::kZAxis);
    const OdGeVector3d before = t.direction;
    t.boxMin = OdGePoint2d(0, 0);
    t.boxMax = OdGePoint2d(40, 10);
    ASSERT_TRUE(d->DP_placeText(t));
    EXPECT_TRUE(t.direction.isEqualTo(c.reversed ? -before : before));
    // The middle of the text on the middle of the two foot points, half a text height below.
    const OdGeVector3d up = OdGeVector3d(t.direction).rotateBy(M_PI / 2, OdGeVector3d::kZAxis);
    EXPECT_TRUE((t.position + t.direction * 20.0 + up * 5.0).isEqualTo(OdGePoint3d(50, 500, 0), OdGeTol(1e-6)));
  }
  RowDimTextParam bad;
  bad.fromIndex = 1;
  bad.toIndex = 1;
  EXPECT_FALSE(d->DP_placeText(bad));
  bad.toIndex = 2;
  EXPECT_FALSE(d->DP_placeText(bad));
}

// Texts between the boundaries; line pieces from boundary to boundary, whatever the description type.
TEST_F(InPlane, TextsAndLinePieces) {
  PlanePtr d = withBars({0, 100, 200, 350});
  d->DP_buildDrawRecords();
  ASSERT_EQ(d->dpDimLineParams.length(), 2u);
  EXPECT_TRUE(d->dpDimLineParams[0].end.isEqualTo(OdGePoint3d(200, 500, 0)));
  ASSERT_EQ(d->dpTextParams.length(), 2u);
  EXPECT_EQ(d->dpTextParams[0].fromIndex, 0);
  EXPECT_EQ(d->dpTextParams[0].toIndex, 2);
  EXPECT_EQ(std::u16string(d->dpTextParams[0].text.c_str()).substr(0, 2), u"2x");
  d->descType = 42;
  d->DP_buildDrawRecords();
  EXPECT_TRUE(d->dpExtLineParams.isEmpty());
  EXPECT_EQ(d->dpDimLineParams.length(), 2u);
  EXPECT_EQ(d->dpTextParams.length(), 2u);
  d->descType = 0;
  d->dimTextStyle = 0;
  d->DP_buildDrawRecords();
  EXPECT_TRUE(d->dpTextParams.isEmpty());
  EXPECT_EQ(d->dpExtLineParams.length(), 3u);
}

// The records drawn: a circle stands once at an inner point, the chain's ends show only their outer mark
// facing outwards, a zero extension line or dimension-line piece draws nothing, and every colour set is
// given back.
TEST_F(InPlane, DrawingTheRecords) {
  PlanePtr d(new Plane(), kOdRxObjAttach);
  d->markSize = 10.0;
  d->innerMark = Mobrel::Circle;
  d->outerMark = Mobrel::OpenArrow;
  d->markColor = 3;
  d->extLineColor = 4;
  d->dimLineColor = 5;
  d->textColor = 6;
  auto ext = [](OdInt32 in, OdInt32 out, double x, double span) {
    RowDimExtLineParam e;
    e.inMark = in;
    e.outMark = out;
    e.footPoint = OdGePoint3d(x, 0, 0);
    e.inMarkDir = OdGeVector3d::kXAxis;
    e.outMarkDir = -OdGeVector3d::kXAxis;
    e.hasExtLine = true;
    e.extLineStart = OdGePoint3d(x, -100, 0);
    e.extLineSpan = OdGeVector3d(0, span, 0);
    return e;
  };
  d->dpExtLineParams = {ext(0, 2, 0, 120), ext(1, 1, 100, 0), ext(2, 0, 200, 120)};
  d->dpDimLineParams = {RowDimLineParam{OdGePoint3d(0, 0, 0), OdGePoint3d(200, 0, 0)},
                        RowDimLineParam{OdGePoint3d(50, 0, 0), OdGePoint3d(50, 0, 0)}};
  RowDimTextParam t;
  t.text = u"2x100";
  t.position = OdGePoint3d(100, 5, 0);
  t.direction = OdGeVector3d::kXAxis;
  d->dpTextParams = {t, t};
  d->textOffsets = {OdGeVector3d(0, 7, 0)};

  OdGiRecorder recorder;
  recorder.traits().setColor(9);
  d->DP_drawTexts(recorder.worldDraw());
  EXPECT_EQ(recorder.currentTraits().color, 9);
  d->DP_drawExtLines(recorder.worldDraw());
  EXPECT_EQ(recorder.currentTraits().color, 3);  // the marks leave theirs, as marks do
  recorder.traits().setColor(9);
  d->DP_drawDimLines(recorder.worldDraw());
  EXPECT_EQ(recorder.currentTraits().color, 9);

  std::vector<OdGiRecord> texts, circles, arrows, lines;
  for (const OdGiRecord& r : recorder.records()) {
    if (r.kind == OdGiRecord::kText) texts.push_back(r);
    else if (r.kind == OdGiRecord::kCircle) circles.push_back(r);
    else if (r.kind == OdGiRecord::kPolyline && r.points.size() == 3) arrows.push_back(r);
    else if (r.kind == OdGiRecord::kPolyline) lines.push_back(r);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].points[0].isEqualTo(OdGePoint3d(100, 12, 0)));
  EXPECT_TRUE(texts[1].points[0].isEqualTo(OdGePoint3d(100, 5, 0)));  // beyond the offsets: unmoved
  EXPECT_EQ(texts[0].traits.color, 6);
  ASSERT_EQ(circles.size(), 1u);  // one circle at the inner point, not one per side
  EXPECT_TRUE(circles[0].center.isEqualTo(OdGePoint3d(100, 0, 0)));
  ASSERT_EQ(arrows.size(), 2u);
  // The first point's arrow faces back along the chain, the last one's forward: their tips on the points.
  EXPECT_TRUE(arrows[0].points[1].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_LT(arrows[0].points[0].x, 0.0 + 1e-9 + 10.0);
  EXPECT_GT(arrows[0].points[0].x, 0.0);
  EXPECT_TRUE(arrows[1].points[1].isEqualTo(OdGePoint3d(200, 0, 0)));
  EXPECT_LT(arrows[1].points[0].x, 200.0);
  // Two extension lines (the zero one draws nothing) and one dimension-line piece.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].traits.color, 4);
  EXPECT_EQ(lines[1].traits.color, 4);
  EXPECT_EQ(lines[2].traits.color, 5);
  EXPECT_TRUE(lines[2].points[1].isEqualTo(OdGePoint3d(200, 0, 0)));
}

// The records filled from real cuts: bars of 0.2 m along Y at x 0, 100, 200 and 350, one of them an arc
// bar, and an id in the range that is no cut; the dimension line passes at y 500.
TEST_F(InPlane, PointRecordsFromTheCuts) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0.2, 0}}).get());
  const OdDbObjectId arc = db->addOdDbObject(makeBar({{0, 0, 0, true}, {0.1, 0.1, 0}, {0, 0.2, 0}}).get());
  PlanePtr d = withBars({});
  d->isARow = false;
  d->dimDirType = 2;
  d->realDirVec = OdGeVector3d::kXAxis;
  d->barIds = OdDbObjectIdArray({singleCut(db, straight, 0), singleCut(db, arc, 100), straight,
                                 singleCut(db, straight, 200), singleCut(db, straight, 350)});
  d->firstDescribedBar = 0;
  d->lastDescribedBar = 7;  // beyond the ids: the walk stops at the last one
  d->exceptIndices = OdArray<OdInt32>({3});
  d->insertPoints = OdGePoint3dArray({OdGePoint3d(0, 300, 0)});
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 200.0;
  d->DP_fillPoints();

  ASSERT_TRUE(d->dimTempPar.active);
  const OdArray<RowDimBarPoint>& points = d->dimTempPar.points;
  ASSERT_EQ(points.length(), 4u);
  const int index[] = {0, 1, 3, 4};
  const double x[] = {0, 100, 200, 350};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const RowDimBarPoint& r = points[k];
    EXPECT_EQ(r.barIndex, index[k]);
    EXPECT_EQ(r.isExcept, index[k] == 3);
    EXPECT_TRUE(r.barPosition.isEqualTo(OdGePoint3d(x[k], 0, 0)));
    EXPECT_TRUE(r.segStart.isEqualTo(OdGePoint3d(x[k], 0, 0)));
    EXPECT_TRUE(r.segEnd.isEqualTo(OdGePoint3d(x[k], 200, 0), OdGeTol(1e-9)));
    if (k == 1) {
      // The arc bows towards +x on its way up: counter-clockwise, near a half circle once solved.
      EXPECT_NEAR(r.segBulge, 1.0, 0.02);
      // The line passes above the arc: the foot of the perpendicular on it stays.
      EXPECT_NEAR(r.footPoint.distanceTo(OdGePoint3d(100, 100, 0)), 100.0, 0.5);
    } else {
      // Where the line crosses the bar's line beyond its end, the bar's direction pointing that way.
      EXPECT_EQ(r.segBulge, 0.0);
      EXPECT_TRUE(r.footPoint.isEqualTo(OdGePoint3d(x[k], 500, 0), OdGeTol(1e-9)));
      EXPECT_TRUE(r.barDir.isEqualTo(OdGeVector3d::kYAxis));
    }
  }
  // Spacings 100, 100, 150: the record before the longer spacing ends a segment.
  EXPECT_EQ(ends(*d), std::vector<bool>({true, false, true, true}));
  // The readers of the records now see them: the line limits run between the bars' foot points.
  OdGePoint3d start, end;
  ASSERT_TRUE(d->getLineLimits(start, end, 0, 1));
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(0, 500, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(end.isEqualTo(points[2].footPoint));

  // Off the path, or with no insertion point, the records are left alone and inactive.
  d->dimDirType = 1;
  d->DP_fillPoints();
  EXPECT_FALSE(d->dimTempPar.active);
  EXPECT_EQ(d->dimTempPar.points.length(), 4u);
  d->dimDirType = 2;
  d->insertPoints.clear();
  d->DP_fillPoints();
  EXPECT_FALSE(d->dimTempPar.active);
}

// Bars standing along Y, a straight one at x 0 and arcs bowing towards +x (half circles of radius 100
// from y 0 to y 200) at x 150 and 400, crossed by dimension lines at three heights: each foot stands
// where the line crosses its bar, all at the line's height, the bar's direction there pointing towards
// the bar's nearer end; an extension line drawn always runs along the bar through the foot and on past
// it by the overlength towards that end.
TEST_F(InPlane, FeetStandWhereTheLineCrossesEachBar) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0.2, 0}, {0.1, 0.3, 0}}).get());
  const OdDbObjectId arc = db->addOdDbObject(makeBar({{0, 0, 0, true}, {0.1, 0.1, 0}, {0, 0.2, 0}}).get());
  const double xs[] = {0, 150, 400};
  OdDbObjectIdArray ids({singleCut(db, straight, xs[0]), singleCut(db, arc, xs[1]), singleCut(db, arc, xs[2])});
  const struct {
    double height;
    bool nearerStart;
  } lines[] = {{30, true}, {60, true}, {170, false}};
  for (const auto& line : lines) {
    SCOPED_TRACE(line.height);
    YlShBarRowDimensionPtr dim(new YlShBarRowDimension(false, true, ids, 0, 2, 0), kOdRxObjAttach);
    Plane* d = static_cast<Plane*>(dim.get());
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = line.height;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(dim.get());
    space.release();
    OdGiRecorder recorder;
    recorder.setDatabase(db);
    recorder.draw(dim.get());
    const OdArray<RowDimBarPoint>& points = d->dimTempPar.points;
    ASSERT_EQ(points.length(), 3u);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const RowDimBarPoint& r = points[k];
      const double dy = line.height - 100.0;
      const double x = k == 0 ? 0.0 : xs[k] + std::sqrt(100.0 * 100.0 - dy * dy);
      EXPECT_NEAR(r.footPoint.x, x, 1.5);  // the arcs are near half circles once solved
      EXPECT_NEAR(r.footPoint.y, line.height, 1e-9);
      // Towards the nearer end, as the straight bar's direction.
      const OdGePoint3d nearer = line.nearerStart ? r.segStart : r.segEnd;
      EXPECT_GT(r.barDir.dotProduct(nearer - r.footPoint), 0.0);
      EXPECT_NEAR(r.barDir.length(), 1.0, 1e-9);
    }
    // Drawn always, the extension lines end the overlength past their feet, on the side of the nearer end.
    d->extLinesAlways = true;
    d->DP_buildDrawRecords();
    ASSERT_EQ(d->dpExtLineParams.length(), 3u);  // spacings 150 and 250: every bar ends a stretch
    for (const RowDimExtLineParam& e : d->dpExtLineParams) {
      const OdGePoint3d end = e.extLineStart + e.extLineSpan;
      EXPECT_NEAR(end.distanceTo(e.footPoint), d->overLen, 1e-6);
      EXPECT_EQ(end.y < e.footPoint.y, line.nearerStart);
    }
  }
}

// End to end: separate bar cuts standing in the view plane at x 0, 100, 200 and 350, the third one's
// first segment an arc bowing towards +x; a dimension of them built from the cuts as the description
// command makes one, appended and drawn as the display draws it. Its line crosses the bars at y 100.
TEST_F(InPlane, DrawnFromTheCuts) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0.2, 0}, {0.1, 0.3, 0}}).get());
  const OdDbObjectId arc = db->addOdDbObject(makeBar({{0, 0, 0, true}, {0.1, 0.1, 0}, {0, 0.2, 0}}).get());
  OdDbObjectIdArray ids({singleCut(db, straight, 0), singleCut(db, straight, 100), singleCut(db, arc, 200),
                         singleCut(db, straight, 350)});
  YlShBarRowDimensionPtr dim = acrossCuts(db, ids);
  Plane* d = static_cast<Plane*>(dim.get());
  OdGiRecorder recorder;
  recorder.setDatabase(db);
  recorder.draw(dim.get());
  ASSERT_EQ(d->dimDirType, 2);
  ASSERT_EQ(d->dimTempPar.points.length(), 4u);
  // Measured to the arc, not to its chord at x 200.
  const OdGePoint3d onArc = d->dimTempPar.points[2].footPoint;
  EXPECT_GT(onArc.x, 290.0);
  EXPECT_NEAR(onArc.y, 100.0, 1e-9);

  std::vector<std::string> texts;
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines;
  std::vector<OdGePoint3d> tips;
  for (const OdGiRecord& r : recorder.records()) {
    if (r.kind == OdGiRecord::kText) texts.push_back(win::utf16ToUtf8(r.text.c_str()));
    if (r.kind == OdGiRecord::kPolyline && r.points.size() == 2) lines.push_back({r.points[0], r.points[1]});
    if (r.kind == OdGiRecord::kPolygon && r.points.size() == 3) tips.push_back(r.points[1]);
  }
  // Spacings 100, 100 and 150 between the bars' origins: two stretches.
  EXPECT_EQ(texts, (std::vector<std::string>{"200", "150"}));
  // The line runs from foot point to foot point in two pieces, the marks at the stretches' ends; the
  // line crosses every bar, so no extension line is drawn.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].first.isEqualTo(OdGePoint3d(0, 100, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(lines[0].second.isEqualTo(onArc, OdGeTol(1e-9)));
  EXPECT_TRUE(lines[1].first.isEqualTo(onArc, OdGeTol(1e-9)));
  EXPECT_TRUE(lines[1].second.isEqualTo(OdGePoint3d(350, 100, 0), OdGeTol(1e-9)));
  ASSERT_EQ(tips.size(), 4u);
  EXPECT_TRUE(tips[0].isEqualTo(OdGePoint3d(0, 100, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(tips[1].isEqualTo(onArc, OdGeTol(1e-9)));
  EXPECT_TRUE(tips[2].isEqualTo(onArc, OdGeTol(1e-9)));
  EXPECT_TRUE(tips[3].isEqualTo(OdGePoint3d(350, 100, 0), OdGeTol(1e-9)));
}

// A draw is no edit: one whose bars gave one more text leaves no offset behind once the bars stand back (U
// brings back the bars, not what a draw added), and a text moves by its grip though no draw listed it.
TEST_F(InPlane, TextOffsetsComeFromTheGripsAloneNotFromTheDraws) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0.2, 0}, {0.1, 0.3, 0}}).get());
  OdDbObjectIdArray ids({singleCut(db, straight, 0), singleCut(db, straight, 100), singleCut(db, straight, 200),
                         singleCut(db, straight, 350)});
  YlShBarRowDimensionPtr dim = acrossCuts(db, ids);
  Plane* d = static_cast<Plane*>(dim.get());
  const auto drawn = [&]() {
    OdGiRecorder recorder;
    recorder.setDatabase(db);
    recorder.draw(dim.get());
    std::vector<std::pair<std::string, OdGePoint3d>> texts;
    for (const OdGiRecord& r : recorder.records())
      if (r.kind == OdGiRecord::kText && !r.points.empty())
        texts.push_back({win::utf16ToUtf8(r.text.c_str()), r.points[0]});
    return texts;
  };
  const auto moveCut = [&](const OdDbObjectId& id, double x) {
    YlRcBarCutPtr cut = id.safeOpenObject(OdDb::kForWrite);
    cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)));
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kFileFiler);
    cut->dwgOutFields(filer.get());
  };
  const auto before = drawn();
  ASSERT_EQ(before.size(), 2u);
  const unsigned offsets = d->textOffsets.length();
  moveCut(ids[2], 250);  // spacings 100, 150, 100: three texts
  ASSERT_EQ(drawn().size(), 3u);
  moveCut(ids[2], 200);
  const auto back = drawn();
  ASSERT_EQ(back.size(), before.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].first, before[i].first);
  EXPECT_EQ(d->textOffsets.length(), offsets) << "the draw of three texts left an offset behind";

  // The second text's grip (3 + 1) moves it, no offset listed for it yet.
  OdIntArray grip;
  grip.append(4);
  ASSERT_EQ(dim->moveGripPointsAt(grip, OdGeVector3d(0, 7, 0)), eOk);
  const auto after = drawn();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(after[0].second.isEqualTo(before[0].second, OdGeTol(1e-9)));
  EXPECT_TRUE(after[1].second.isEqualTo(before[1].second + OdGeVector3d(0, 7, 0), OdGeTol(1e-9)))
      << after[1].second.y << " " << before[1].second.y;
}

// Drawn, exploded, or asked for its grips and extents while it is open for read, a dimension whose bars
// moved behind its back shows them where they are now, and files what it filed: the drawing and the undo
// records change in a command's step only.
TEST_F(InPlane, ReadingADimensionLeavesItsRecordAsItWas) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0.2, 0}, {0.1, 0.3, 0}}).get());
  OdDbObjectIdArray ids({singleCut(db, straight, 0), singleCut(db, straight, 100), singleCut(db, straight, 200),
                         singleCut(db, straight, 350)});
  const OdDbObjectId id = acrossCuts(db, ids)->objectId();
  {
    YlRcBarCutPtr cut = ids[2].safeOpenObject(OdDb::kForWrite);
    cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(250, 0, 0)));  // spacings 100, 150, 100
  }
  const auto record = [](const OdDbObject* object) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kFileFiler);
    object->dwgOutFields(filer.get());
    return filer->data();
  };
  YlShBarRowDimensionPtr dim = id.safeOpenObject(OdDb::kForRead);
  const auto filed = record(dim.get());
  OdGiRecorder recorder;
  recorder.setDatabase(db);
  recorder.draw(dim.get());
  int texts = 0;
  for (const OdGiRecord& r : recorder.records()) texts += r.kind == OdGiRecord::kText;
  EXPECT_EQ(texts, 3) << "the draw shows the bars where they are";
  EXPECT_EQ(record(dim.get()), filed) << "draw";
  OdGePoint3dArray grips;
  dim->getGripPoints(grips);
  OdGeExtents3d box;
  dim->getGeomExtents(box);
  OdRxObjectPtrArray pieces;
  dim->explode(pieces);
  EXPECT_FALSE(pieces.isEmpty());
  EXPECT_EQ(record(dim.get()), filed) << "grips, extents, explode";
}
