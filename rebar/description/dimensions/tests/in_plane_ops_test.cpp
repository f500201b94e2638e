// The self-contained in-plane operations, over records and placements given by hand.
#include <cmath>
#include <limits>
#include <vector>

#include "DbPolyline.h"
#include "GiRecorder.h"
#include "Ge/GeMatrix3d.h"
#include "RowCutBarPoint.h"
#include "RowCutCache.h"
#include "YlShBarRowDimension.h"
#include "description_module.h"
#include "row_fixture.h"
#include "gtest/gtest.h"

namespace {

struct Ops : YlShBarRowDimension {
  using YlShBarRowDimension::DP_calcDimLine;
  using YlShBarRowDimension::DP_calcExtLine;
  using YlShBarRowDimension::DP_commonDraw;
  using YlShBarRowDimension::DP_getBounces;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::lastBounceVec;
  using YlShBarRowDimension::metricFactor;
  using YlShBarRowDimension::DP_initDimPtsTempParam;
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::exceptIndices;
  using YlShBarRowDimension::firstBounceVec;
  using YlShBarRowDimension::realDirVec;
  using YlShBarRowDimension::DP_recalcBounds;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimAllBars;
  using YlShBarRowDimension::dimFirstAndLast;
  using YlShBarRowDimension::dimFirstAndLastDist;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::dpExtLineParams;
  using YlShBarRowDimension::extLinesAlways;
  using YlShBarRowDimension::overLen;
  using YlShBarRowDimension::DP_calculatePoints;
  using YlShBarRowDimension::DP_getExtLineDir;
  using YlShBarRowDimension::dimDirection;
  using YlShBarRowDimension::dimPoints;
  using YlShBarRowDimension::dimTempPar;
  using YlShBarRowDimension::dpDimLineParams;
  using YlShBarRowDimension::dpTextParams;
  using YlShBarRowDimension::extLineLen;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::minBounce;
  using YlShBarRowDimension::textAbove;
  using YlShBarRowDimension::visibilityArray;
  using YlShBarRowDimension::DP_calculateSegments;
  using YlShBarRowDimension::DP_calculateSub;
  using YlShBarRowDimension::barExtentVecs;
  using YlShBarRowDimension::calculateSubdimensions;
  using YlShBarRowDimension::getBounces;
  using YlShBarRowDimension::insertPoints;
  using YlShBarRowDimension::isStraightArc;
  using YlShBarRowDimension::lastBarIsLast;
  using YlShBarRowDimension::outerIndices;
  using YlShBarRowDimension::segmentVecs;
  using YlShBarRowDimension::subDimAnchors;
};
typedef OdSmartPtr<Ops> OpsPtr;

OpsPtr make() { return OpsPtr(new Ops(), kOdRxObjAttach); }

class InPlaneOps : public ::testing::Test {
protected:
  // Bar points asked outside a dimension's open-close cycle stay cached under the cut's id, which a later
  // scratch drawing's cut may be given again: every case starts from an empty cache.
  void SetUp() override {
    loadDimensionModules();
    RowCutCache::instance().reset();
  }
};

// Placements moving bar k to the given x; nullptr where a bar is missing.
struct Placements {
  std::vector<OdGeMatrix3d> held;
  OdArray<const OdGeMatrix3d*> list;
  explicit Placements(std::initializer_list<double> xs, std::initializer_list<int> missing = {}) {
    held.reserve(xs.size());
    for (double x : xs) held.push_back(OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)));
    for (const OdGeMatrix3d& m : held) list.append(&m);
    for (int k : missing) list[k] = nullptr;
  }
};

}  // namespace

// The extension line starts at the origin along +Y; the bar's extremes decide whether it is needed and
// which way it runs (towards the bar).
TEST_F(InPlaneOps, ExtensionLineDirection) {
  struct Case {
    const char* name;
    OdGePoint3d a, b;
    double extLineLen;
    bool needed;
    OdGeVector3d dir;
  } cases[] = {
      {"both extremes project onto one point 50 away, beyond 10 + 30", {-5, -50, 0}, {5, -50, 0}, 30, true, {0, -1, 0}},
      {"the same, not beyond 10 + 45", {-5, -50, 0}, {5, -50, 0}, 45, false, {0, -1, 0}},
      {"the same point on the other side", {-5, 50, 0}, {5, 50, 0}, 30, true, {0, 1, 0}},
      {"the start between the extremes", {0, -50, 0}, {0, 50, 0}, 0, false, {0, -1, 0}},
      {"both extremes below, the nearer 100 away", {0, -200, 0}, {0, -100, 0}, 30, true, {0, -1, 0}},
      {"both extremes above, the nearer first", {0, 60, 0}, {0, 200, 0}, 30, true, {0, 1, 0}},
      {"the nearer only 35 away", {0, -35, 0}, {0, -200, 0}, 30, false, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsPtr d = make();
    d->minBounce = 10.0;
    d->extLineLen = c.extLineLen;
    RowDimExtLineParam line;
    line.extLineSpan = OdGeVector3d(0, 40, 0);
    line.barExtremeA = c.a;
    line.barExtremeB = c.b;
    OdGeVector3d dir;
    EXPECT_EQ(d->DP_getExtLineDir(line, dir), c.needed);
    EXPECT_TRUE(dir.isEqualTo(c.dir)) << dir.x << " " << dir.y;
  }
  // No span: not needed, the direction untouched.
  OpsPtr d = make();
  RowDimExtLineParam none;
  OdGeVector3d dir(7, 0, 0);
  EXPECT_FALSE(d->DP_getExtLineDir(none, dir));
  EXPECT_TRUE(dir.isEqualTo(OdGeVector3d(7, 0, 0)));
}

// A line from (0, 0) to (1000, 0); a text 100 wide and 20 high whose box starts at its position.
TEST_F(InPlaneOps, DimensionLineGapsForTexts) {
  struct Case {
    const char* name;
    bool textAbove;
    double ratio;  // of the extension-line vector +Y
    std::vector<OdGePoint3d> texts;
    std::vector<std::pair<double, double>> pieces;  // x of each piece's ends
  } cases[] = {
      {"a text centred on the line: two pieces", false, 0, {{450, -10, 0}}, {{0, 450}, {550, 1000}}},
      {"a text beside the line: the whole line", false, 0, {{450, 100, 0}}, {{0, 1000}}},
      {"the line moved onto the text by the extension-line vector", false, 110, {{450, 100, 0}}, {{0, 450}, {550, 1000}}},
      {"texts above the line: no gaps", true, 0, {{450, -10, 0}}, {{0, 1000}}},
      {"a text over the end meets only one edge", false, 0, {{950, -10, 0}}, {{0, 1000}}},
      {"two texts, three pieces", false, 0, {{100, -10, 0}, {700, -10, 0}}, {{0, 100}, {200, 700}, {800, 1000}}},
      {"overlapping texts merge their gaps", false, 0, {{100, -10, 0}, {150, -10, 0}}, {{0, 100}, {250, 1000}}},
      {"a text from the start leaves one piece", false, 0, {{0, -10, 0}}, {{100, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsPtr d = make();
    d->dimTempPar.points.resize(2);
    d->dimTempPar.firstPoint = OdGePoint3d(0, 0, 0);
    d->dimTempPar.lastPoint = OdGePoint3d(1000, 0, 0);
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = c.ratio;
    d->textAbove = c.textAbove;
    for (const OdGePoint3d& at : c.texts) {
      RowDimTextParam t;
      t.position = at;
      t.direction = OdGeVector3d::kXAxis;
      t.boxMin = OdGePoint2d(0, 0);
      t.boxMax = OdGePoint2d(100, 20);
      d->dpTextParams.append(t);
    }
    d->DP_calcDimLine();
    ASSERT_EQ(d->dpDimLineParams.length(), c.pieces.size());
    for (size_t k = 0; k < c.pieces.size(); ++k) {
      EXPECT_NEAR(d->dpDimLineParams[k].start.x, c.pieces[k].first, 1e-9);
      EXPECT_NEAR(d->dpDimLineParams[k].end.x, c.pieces[k].second, 1e-9);
      EXPECT_NEAR(d->dpDimLineParams[k].start.y, c.ratio, 1e-9);
    }
  }
  // Fewer than two points, or a line of no length: no pieces.
  OpsPtr d = make();
  d->dimTempPar.points.resize(1);
  d->dimTempPar.lastPoint = OdGePoint3d(1000, 0, 0);
  d->DP_calcDimLine();
  EXPECT_TRUE(d->dpDimLineParams.isEmpty());
  d->dimTempPar.points.resize(2);
  d->dimTempPar.lastPoint = OdGePoint3d::kOrigin;
  d->DP_calcDimLine();
  EXPECT_TRUE(d->dpDimLineParams.isEmpty());
}

TEST_F(InPlaneOps, SetExtensionLineVectorIgnoresUnusableInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  OpsPtr d = make();
  d->DP_setExtLineVec(OdGeVector3d(0, 3, 0), 2.0);
  EXPECT_TRUE(d->extLineVec.isEqualTo(OdGeVector3d::kYAxis));
  EXPECT_EQ(d->extLineRatio, 2.0);
  d->DP_setExtLineVec(OdGeVector3d(nan, 1, 0), 5.0);
  d->DP_setExtLineVec(OdGeVector3d(1, 0, 0), inf);
  d->DP_setExtLineVec(OdGeVector3d(0, 0, 0), 5.0);
  EXPECT_TRUE(d->extLineVec.isEqualTo(OdGeVector3d::kYAxis));
  EXPECT_EQ(d->extLineRatio, 2.0);
}

TEST_F(InPlaneOps, ExtensionLineVectorFromThePlacements) {
  const OdArray<OdGeMatrix3d> unused;
  const OdGeMatrix3d cut;
  Placements bars({10, 10, 110, 210}, {2});
  struct Case {
    const char* name;
    std::vector<OdInt32> indices;
    OdGeVector3d vec;
    bool result;
    OdGeVector3d ext;
  } cases[] = {
      {"no index", {}, {}, false, OdGeVector3d::kXAxis},
      {"a negative first index", {-1, 3}, {}, false, OdGeVector3d::kXAxis},
      {"a first index past the bars", {4, 3}, {}, false, OdGeVector3d::kXAxis},
      {"a missing first bar", {2, 3}, {}, false, OdGeVector3d::kXAxis},
      // Bar 1 stands where bar 0 does and bar 2 is missing: bar 3 gives the direction along +X.
      {"the first bar apart from the first", {0, 1, 2, 3}, {}, true, {0, -1, 0}},
      {"moved by the vector", {0, 3}, {0, 200, 0}, true, OdGeVector3d(200, 200, 0).normal().rotateBy(-M_PI / 2, OdGeVector3d::kZAxis)},
      // Nothing apart from the first bar: the X axis is kept.
      {"only the first bar, at the origin plus the vector", {0}, {10, 0, 0}, true, OdGeVector3d::kXAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsPtr d = make();
    d->extLineRatio = 7.0;
    d->extLineVec = OdGeVector3d::kZAxis;
    OdArray<OdInt32> indices;
    for (OdInt32 i : c.indices) indices.append(i);
    EXPECT_EQ(d->DP_calcExtLineVec(c.vec, cut, bars.list, unused, indices), c.result);
    EXPECT_TRUE(d->extLineVec.isEqualTo(c.ext)) << d->extLineVec.x << " " << d->extLineVec.y;
    EXPECT_EQ(d->extLineRatio, 1.0);
  }
  // Along the first bar's own axes: its X axis, or its Y axis when X stands along Z.
  const OdGeMatrix3d turned = OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis);
  const OdGeMatrix3d upright = OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kYAxis);
  for (const auto& [m, expected] : {std::pair{turned, OdGeVector3d::kYAxis}, std::pair{upright, OdGeVector3d::kYAxis}}) {
    OpsPtr d = make();
    d->dimDirection = true;
    OdArray<const OdGeMatrix3d*> one;
    one.append(&m);
    OdArray<OdInt32> indices;
    indices.append(0);
    EXPECT_TRUE(d->DP_calcExtLineVec(OdGeVector3d(), cut, one, unused, indices));
    EXPECT_TRUE(d->extLineVec.isEqualTo(expected));
  }
}

TEST_F(InPlaneOps, PointsAppendedFromThePlacements) {
  const OdGeMatrix3d cut = OdGeMatrix3d::translation(OdGeVector3d(0, 1000, 0));
  OdArray<OdInt32> visibility;
  visibility.append(0);
  visibility.append(1);
  visibility.append(0);
  // A row: visibility counted from the first described bar, every point moved to the cut point.
  {
    Placements bars({0, 100, 200, 300, 400});
    OpsPtr d = make();
    d->isARow = true;
    d->firstDescribedBar = 1;
    d->lastDescribedBar = 4;
    d->dimPoints.append(OdGePoint3d(-1, -1, -1));
    EXPECT_TRUE(d->DP_calculatePoints(OdGeVector3d(0, 0, 5), cut, bars.list, visibility));
    EXPECT_EQ(std::vector<OdInt32>(d->visibilityArray.begin(), d->visibilityArray.end()), (std::vector<OdInt32>{0, 1, 0, 1}));
    ASSERT_EQ(d->dimPoints.length(), 5u);  // appended to what was there
    EXPECT_TRUE(d->dimPoints[1].isEqualTo(OdGePoint3d(100, 1000, 5)));
    EXPECT_TRUE(d->dimPoints[4].isEqualTo(OdGePoint3d(400, 1000, 5)));
  }
  // Separate bars: visibility by bar index, no cut-point vector, stopping at the first missing bar.
  {
    Placements bars({0, 100, 200, 300}, {3});
    OpsPtr d = make();
    d->firstDescribedBar = 1;
    d->lastDescribedBar = 3;
    EXPECT_TRUE(d->DP_calculatePoints(OdGeVector3d(0, 0, 5), cut, bars.list, visibility));
    EXPECT_EQ(std::vector<OdInt32>(d->visibilityArray.begin(), d->visibilityArray.end()), (std::vector<OdInt32>{1, 0}));
    ASSERT_EQ(d->dimPoints.length(), 2u);
    EXPECT_TRUE(d->dimPoints[0].isEqualTo(OdGePoint3d(100, 1000, 0)));
  }
}

// Bars standing along Y at x 0, 100, 200, 350 (a spacing break at the third), from y 0 to 200, with a bounce
// record 50 beyond each end when asked; the dimension line at y 500.
OpsPtr chain(bool bounces) {
  OpsPtr d = make();
  const double xs[] = {0, 100, 200, 350};
  const bool ends[] = {true, false, true, true};
  for (int k = 0; k < 4; ++k) {
    RowDimBarPoint r;
    r.barIndex = k;
    r.segStart = OdGePoint3d(xs[k], 0, 0);
    r.segEnd = OdGePoint3d(xs[k], 200, 0);
    r.isSegmentEnd = ends[k];
    r.isVisible = k != 1;
    d->dimTempPar.points.append(r);
  }
  if (bounces) {
    RowDimBarPoint first = d->dimTempPar.points.first(), last = d->dimTempPar.points.last();
    first.isBounce = last.isBounce = true;
    first.segStart.x -= 50;
    last.segStart.x += 50;
    d->dimTempPar.points.insertAt(0, first);
    d->dimTempPar.points.append(last);
  }
  d->dimTempPar.chainDir = OdGeVector3d(-1, 0, 0);  // against the chain: turned round
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 500;
  d->overLen = 20;
  d->extLineLen = 100;
  d->minBounce = 10;
  return d;
}

TEST_F(InPlaneOps, ExtensionLineRecordsAndMarks) {
  struct Case {
    const char* name;
    bool bounces, dimAllBars, firstAndLast, firstAndLastDist;
    OdInt32 descType;
    std::vector<std::vector<double>> lines;  // x, in mark, out mark
  } cases[] = {
      {"all bars: ends, the inner bar, the break", false, true, false, false, 0,
       {{0, 0, 2}, {350, 2, 0}, {100, 1, 1}, {200, 2, 2}}},
      {"no inner bars without dimAllBars", false, false, false, false, 0, {{0, 0, 2}, {350, 2, 0}, {200, 2, 2}}},
      {"visible inner bars only", false, true, false, false, 6, {{0, 0, 2}, {350, 2, 0}, {200, 2, 2}}},
      {"bounces stand for the ends", true, false, false, false, 0, {{-50, 0, 2}, {400, 2, 0}, {200, 2, 2}}},
      {"bounces with the ends as well", true, true, true, true, 0,
       {{-50, 0, 2}, {400, 2, 0}, {0, 2, 2}, {350, 2, 2}, {100, 1, 1}, {200, 2, 2}}},
      {"first and last without distances: no bounces", true, false, true, false, 0,
       {{0, 0, 2}, {350, 2, 0}, {200, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsPtr d = chain(c.bounces);
    d->dimAllBars = c.dimAllBars;
    d->dimFirstAndLast = c.firstAndLast;
    d->dimFirstAndLastDist = c.firstAndLastDist;
    d->descType = c.descType;
    d->DP_calcExtLine();
    ASSERT_EQ(d->dpExtLineParams.length(), c.lines.size());
    for (size_t k = 0; k < c.lines.size(); ++k) {
      const RowDimExtLineParam& e = d->dpExtLineParams[k];
      EXPECT_EQ(e.footPoint.x, c.lines[k][0]) << k;
      EXPECT_EQ(e.inMark, c.lines[k][1]) << k;
      EXPECT_EQ(e.outMark, c.lines[k][2]) << k;
    }
  }
  // One record's geometry: the foot on the dimension line, the line from overLen beyond it towards the
  // bar, needed since the bar's nearer end lies 500 + 20 - 200 = 320 from its start.
  OpsPtr d = chain(false);
  d->DP_calcExtLine();
  const RowDimExtLineParam& e = d->dpExtLineParams[0];
  EXPECT_TRUE(e.footPoint.isEqualTo(OdGePoint3d(0, 500, 0)));
  EXPECT_TRUE(e.inMarkDir.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(e.extLineStart.isEqualTo(OdGePoint3d(0, 520, 0)));
  EXPECT_TRUE(e.extLineSpan.isEqualTo(OdGeVector3d(0, -120, 0)));
  EXPECT_TRUE(e.hasExtLine);
  // A bar reaching up to the dimension line needs none, unless lines are always drawn.
  for (RowDimBarPoint& r : d->dimTempPar.points) r.segEnd.y = 600;
  d->DP_calcExtLine();
  EXPECT_FALSE(d->dpExtLineParams[0].hasExtLine);
  d->extLinesAlways = true;
  d->DP_calcExtLine();
  EXPECT_TRUE(d->dpExtLineParams[0].hasExtLine);
}

TEST_F(InPlaneOps, RangeFittedToThePlacementsGiven) {
  Placements bars({0, 100, 200, 300, 400, 500, 600, 700, 800, 900}, {9});
  OpsPtr d = make();
  d->isARow = true;
  d->firstDescribedBar = 2;
  d->lastDescribedBar = 20;
  d->DP_recalcBounds(OdGeMatrix3d(), bars.list);
  EXPECT_EQ(d->firstDescribedBar, 0);
  EXPECT_EQ(d->lastDescribedBar, 8);  // the last placement is missing
  // Separate bars: left alone.
  OpsPtr separate = make();
  separate->firstDescribedBar = 2;
  separate->lastDescribedBar = 20;
  separate->DP_recalcBounds(OdGeMatrix3d(), bars.list);
  EXPECT_EQ(separate->lastDescribedBar, 20);
}

// Point records over a real row cut (its bars run along Y from 0 to 200), placed by the cut's own
// placements and a visibility list given by hand.
TEST_F(InPlaneOps, PointRecordsFromGivenPlacements) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 350, 500});
  OdDbObjectPtr holder = row.cutId.openObject(OdDb::kForRead);
  const YlRcBarRowCut* cut = YlRcBarRowCut::cast(holder).get();
  ASSERT_TRUE(cut);
  OdArray<const OdGeMatrix3d*> placements;
  cut->getTransMatrixArray(placements);
  OdArray<OdInt32> visibility;
  visibility.append(1);
  visibility.append(0);
  OpsPtr d = make();
  d->isARow = true;
  d->barIds.append(row.cutId);
  d->firstDescribedBar = 0;
  d->lastDescribedBar = 3;
  d->realDirVec = OdGeVector3d::kXAxis;
  d->exceptIndices.append(2);
  d->firstBounceVec = OdGeVector3d(-40, 0, 0);
  d->DP_initDimPtsTempParam(OdGeVector3d(0, 0, 7), cut->getCutMatrix(), placements, visibility);
  const OdArray<RowDimBarPoint>& p = d->dimTempPar.points;
  ASSERT_EQ(p.length(), 5u);  // a bounce and the four described bars
  EXPECT_TRUE(p[0].isBounce);
  EXPECT_NEAR(p[0].segStart.x, p[1].segStart.x - 40, 1e-9);
  std::vector<bool> ends, visible, except;
  for (unsigned k = 1; k < p.length(); ++k) {
    EXPECT_EQ(p[k].barIndex, static_cast<OdInt32>(k - 1));
    EXPECT_NEAR(p[k].barPosition.z, (cut->getCutMatrix() * *placements[k - 1] * OdGePoint3d::kOrigin).z + 7, 1e-9);
    EXPECT_EQ(p[k].segStart.z, 0.0);
    EXPECT_GT(p[k].segStart.distanceTo(p[k].segEnd), 0.0);
    ends.push_back(p[k].isSegmentEnd);
    visible.push_back(p[k].isVisible);
    except.push_back(p[k].isExcept);
  }
  EXPECT_EQ(ends, (std::vector<bool>{true, false, true, true}));  // 100, 100, 150
  EXPECT_EQ(visible, (std::vector<bool>{true, false, true, true}));  // beyond the list: visible
  EXPECT_EQ(except, (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(p[1].isRowEnd);
  EXPECT_FALSE(p[4].isRowEnd);  // bar 3 of five
  EXPECT_TRUE(d->dimTempPar.firstPoint.isEqualTo(p[0].segStart));
  EXPECT_TRUE(d->dimTempPar.lastPoint.isEqualTo(p[4].segStart));
  EXPECT_TRUE(d->dimTempPar.chainDir.isEqualTo(OdGeVector3d::kXAxis));
}

// The row's polyline from (0, 0) over (1000, 0) to (1000, 1000); offsets of 50 at the start and 30 at the end.
TEST_F(InPlaneOps, BouncesAlongTheRowsPolyline) {
  OdDbPolylinePtr poly = OdDbPolyline::createObject();
  poly->addVertexAt(0, OdGePoint2d(0, 0));
  poly->addVertexAt(1, OdGePoint2d(1000, 0));
  poly->addVertexAt(2, OdGePoint2d(1000, 1000));
  struct Case {
    const char* name;
    OdInt32 firstBar, lastBar;
    double metric;
    bool regular;
    OdGeVector3d first, last;
  } cases[] = {
      {"both ends reached", 0, 9, 1, true, {-50, 0, 0}, {0, 30, 0}},
      {"offsets in stored units", 0, 9, 0.5, true, {-100, 0, 0}, {0, 60, 0}},
      {"the range short of both ends", 1, 8, 1, true, {}, {}},
      {"not regular: along the dimension direction only", 0, 9, 1, false, {-50, 0, 0}, {}},
  };
  OdDbObjectIdArray ids;
  ids.append(OdDbObjectId());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsPtr d = make();
    d->barIds = ids;
    d->firstDescribedBar = c.firstBar;
    d->lastDescribedBar = c.lastBar;
    d->metricFactor = c.metric;
    d->isRegular = c.regular;
    d->realDirVec = OdGeVector3d(2, 0, 0);
    d->DP_getBounces(10, 50, 30, poly.get(), OdGeMatrix3d());
    EXPECT_TRUE(d->firstBounceVec.isEqualTo(c.first)) << d->firstBounceVec.x << " " << d->firstBounceVec.y;
    EXPECT_TRUE(d->lastBounceVec.isEqualTo(c.last)) << d->lastBounceVec.x << " " << d->lastBounceVec.y;
  }
  // No polyline: nothing.
  OpsPtr d = make();
  d->barIds = ids;
  d->firstBounceVec = OdGeVector3d(1, 2, 3);
  d->DP_getBounces(10, 50, 30, nullptr, OdGeMatrix3d());
  EXPECT_TRUE(d->firstBounceVec.isEqualTo(OdGeVector3d(1, 2, 3)));
}

// A curved row's bounces: 7 bars 10 degrees apart on a circle of radius 1000 about the origin, the row's
// path the arc from bar 0 to bar 6. Each end's bounce is measured on its end segment's arc from its own
// end bar (the far end no longer from bar 0, nor along the chord): 50 at bar 0 (in the sense the start
// keeps, into the row) and 30 at bar 6, beyond it as a straight end's.
TEST_F(InPlaneOps, BouncesOfACurvedRowAtTheirOwnEnds) {
  ScratchDrawing scratch;
  const OdDbObjectId cut = makeArcRow(scratch.get(), OdGePoint3d::kOrigin);
  YlRcBarRowReferencePtr row =
      YlRcBarRowReference::cast(YlRcBarCut::cast(cut.openObject())->getRefId().openObject());
  ASSERT_FALSE(row.isNull());
  OpsPtr d = make();
  d->barIds.append(cut);
  d->firstDescribedBar = 0;
  d->lastDescribedBar = 6;
  d->metricFactor = 1;
  d->isRegular = true;
  d->DP_getBounces(7, 50, 30, row->getPoly().get(), OdGeMatrix3d());
  const double r = 1000.0, step = M_PI / 18.0;
  const auto onCircle = [&](double a) { return OdGePoint3d(r * std::cos(a), r * std::sin(a), 0); };
  const OdGeVector3d first = onCircle(0) - onCircle(-50 / r), last = onCircle(6 * step) - onCircle(6 * step - 30 / r);
  EXPECT_TRUE(d->firstBounceVec.isEqualTo(first, OdGeTol(1e-6))) << d->firstBounceVec.x << " " << d->firstBounceVec.y;
  EXPECT_TRUE(d->lastBounceVec.isEqualTo(last, OdGeTol(1e-6))) << d->lastBounceVec.x << " " << d->lastBounceVec.y;
}

// The whole set from a row cut: records for the described bars, their extension lines and line pieces.
TEST_F(InPlaneOps, ReorganizeFromTheRowCut) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 350, 500}, 600, 0, 100);
  OpsPtr d = make();
  EXPECT_FALSE(d->DP_reorganize());  // no bar id
  d->barIds.append(OdDbObjectId());
  EXPECT_FALSE(d->DP_reorganize());  // an id that does not open
  d->barIds[0] = row.cutId;
  d->isARow = true;
  d->isRegular = true;
  d->firstDescribedBar = 0;
  d->lastDescribedBar = 4;
  d->dimAllBars = true;
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 500;
  d->metricFactor = 3;
  ASSERT_TRUE(d->DP_reorganize());
  EXPECT_EQ(d->metricFactor, 1.0);
  unsigned bars = 0;
  for (const RowDimBarPoint& r : d->dimTempPar.points) bars += r.isBounce ? 0 : 1;
  EXPECT_EQ(bars, 5u);
  // Offsets 0 before the first bar and 100 after the last: one bounce, at the end.
  EXPECT_FALSE(d->dimTempPar.points.first().isBounce);
  EXPECT_TRUE(d->dimTempPar.points.last().isBounce);
  EXPECT_FALSE(d->dpExtLineParams.isEmpty());
  EXPECT_FALSE(d->dpDimLineParams.isEmpty());

  // Drawn from scratch: the same records again, something on the context.
  d->dimTempPar.points.clear();
  d->dpDimLineParams.clear();
  OdGiRecorder recorder;
  d->DP_commonDraw(recorder.worldDraw());
  EXPECT_EQ(d->dimTempPar.points.length(), bars + 1);
  EXPECT_FALSE(d->dpDimLineParams.isEmpty());
  EXPECT_FALSE(recorder.records().empty());
}

namespace {

// Placements moving bar k to the given point.
struct PlacedAt {
  std::vector<OdGeMatrix3d> held;
  OdArray<const OdGeMatrix3d*> list;
  explicit PlacedAt(const std::vector<OdGePoint3d>& points) {
    held.reserve(points.size());
    for (const OdGePoint3d& p : points) held.push_back(OdGeMatrix3d::translation(p.asVector()));
    for (const OdGeMatrix3d& m : held) list.append(&m);
  }
};

std::vector<OdInt32> vec(const OdArray<OdInt32>& a) { return std::vector<OdInt32>(a.begin(), a.end()); }

// A regular row dimension of the bars first to last of the row cut, measured along X.
OpsPtr rowOps(const OdDbObjectId& cut, OdInt32 first, OdInt32 last) {
  OpsPtr d = make();
  d->isARow = true;
  d->isRegular = true;
  d->barIds.append(cut);
  d->firstDescribedBar = first;
  d->lastDescribedBar = last;
  d->realDirVec = OdGeVector3d::kXAxis;
  return d;
}

OdGePoint3d onCircle(double r, double degrees) {
  const double a = degrees * M_PI / 180.0;
  return OdGePoint3d(r * std::cos(a), r * std::sin(a), 0);
}

}  // namespace

// The spacing breaks over the dimension points, filled from the given placements when there are none.
TEST_F(InPlaneOps, SegmentsFromGivenPlacements) {
  struct Case {
    const char* name;
    std::vector<OdGePoint3d> placed;
    std::vector<double> preset;  // x of dimension points already there
    bool regular, arc;
    std::vector<OdInt32> except;
    bool done;
    std::vector<OdInt32> segments;
  } cases[] = {
      {"100, 100, 150", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {350, 0, 0}}, {}, true, false, {}, true, {0, 2, 3}},
      {"a bar on the one before breaks nothing", {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {}, true, false, {}, true, {0, 3}},
      {"excepted bars merged, one beyond the range left out", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {350, 0, 0}}, {}, true, false, {9, 1}, true, {0, 1, 2, 3}},
      {"points already there are used", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {0, 100, 250}, true, false, {}, true, {0, 1, 2}},
      {"regular: straight distances", {{0, 0, 0}, {100, 50, 0}, {200, 0, 0}, {300, 100, 0}}, {}, true, false, {}, true, {0, 2, 3}},
      {"not regular: along the dimension direction", {{0, 0, 0}, {100, 50, 0}, {200, 0, 0}, {300, 100, 0}}, {}, false, false, {}, true, {0, 3}},
      {"along the arc: 10, 10 and 15 degrees", {onCircle(1000, 0), onCircle(1000, 10), onCircle(1000, 20), onCircle(1000, 35)}, {}, true, true, {}, true, {0, 2, 3}},
      {"the arc form without a third point", {{0, 0, 0}, {100, 0, 0}}, {}, true, true, {1}, false, {}},
      {"the arc form over bars in a line", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {}, true, true, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpsPtr d = make();
    d->isARow = true;
    d->isRegular = c.regular;
    d->isStraightArc = c.arc;
    d->dimDirection = false;
    d->realDirVec = OdGeVector3d::kXAxis;
    d->firstDescribedBar = 0;
    d->lastDescribedBar = static_cast<OdInt32>(c.placed.size()) - 1;
    for (OdInt32 e : c.except) d->exceptIndices.append(e);
    for (double x : c.preset) d->dimPoints.append(OdGePoint3d(x, 0, 0));
    const PlacedAt placed(c.placed);
    OdArray<OdInt32> segments({7, 7});
    OdGeDoubleArray distances;
    distances.append(-1.0);
    EXPECT_EQ(d->DP_calculateSegments(OdGeVector3d(0, 5, 0), OdGeMatrix3d(), placed.list, OdArray<OdInt32>(), segments,
                                      &distances, true),
              c.done);
    EXPECT_EQ(vec(segments), c.segments);
    for (double x : distances) EXPECT_GE(x, 0.0);
    if (c.preset.empty()) {
      // The points of the placements, moved to the cut point.
      ASSERT_EQ(d->dimPoints.length(), c.placed.size());
      EXPECT_TRUE(d->dimPoints[1].isEqualTo(c.placed[1] + OdGeVector3d(0, 5, 0)));
    }
  }
}

// Over a row cut of 11 bars 100 apart, the sub-dimensions of placements given 50 apart: the placements
// given count, the lists are appended to, and the row's own arguments give what the row dimension gives.
TEST_F(InPlaneOps, SubDimensionsFromGivenPlacements) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 1100, 50, 50);
  OpsPtr d = rowOps(row.cutId, 0, 10);
  d->dimAllBars = true;
  d->dimTextStyle = 1;
  std::vector<OdGePoint3d> half;
  for (int k = 0; k <= 10; ++k) half.push_back(OdGePoint3d(50.0 * k, 0, 0));
  const PlacedAt placed(half);
  const OdArray<OdInt32> ends({0, 10});
  d->DP_calculateSub(OdArray<OdInt32>({3}), true, OdGeVector3d(), OdGeMatrix3d(), placed.list, OdArray<OdInt32>());
  EXPECT_TRUE(d->insertPoints.isEmpty());  // one break: nothing
  d->DP_calculateSub(ends, true, OdGeVector3d(), OdGeMatrix3d(), placed.list, OdArray<OdInt32>());
  ASSERT_EQ(d->insertPoints.length(), 11u);
  ASSERT_EQ(d->segmentVecs.length(), 10u);
  for (const OdGeVector3d& s : d->segmentVecs) EXPECT_TRUE(s.isEqualTo(OdGeVector3d(50, 0, 0)));
  EXPECT_EQ(vec(d->outerIndices), (std::vector<OdInt32>{0, 10}));
  d->DP_calculateSub(ends, true, OdGeVector3d(), OdGeMatrix3d(), placed.list, OdArray<OdInt32>());
  EXPECT_EQ(d->insertPoints.length(), 22u);
  EXPECT_EQ(vec(d->outerIndices), (std::vector<OdInt32>{0, 10, 0, 10}));

  // With the first and last bar and their distances: a bounce point before the first and after the last.
  d->insertPoints.clear();
  d->barExtentVecs.clear();
  d->dimFirstAndLast = d->dimFirstAndLastDist = true;
  d->lastBarIsLast = true;
  d->firstBounceVec = OdGeVector3d(-50, 0, 0);
  d->lastBounceVec = OdGeVector3d(30, 0, 0);
  d->DP_calculateSub(ends, true, OdGeVector3d(), OdGeMatrix3d(), placed.list, OdArray<OdInt32>());
  ASSERT_EQ(d->insertPoints.length(), 13u);
  EXPECT_EQ(d->barExtentVecs.length(), 13u);
  EXPECT_TRUE(d->insertPoints[0].isEqualTo(d->insertPoints[1] + OdGeVector3d(-50, 0, 0)));
  EXPECT_TRUE(d->insertPoints[12].isEqualTo(d->insertPoints[11] + OdGeVector3d(30, 0, 0)));

  // The row's own cut matrix, placements, vector and visibility give what the row dimension gives, in
  // both forms, gap points included.
  const Row spaced = makeRow(scratch.get(), {0, 100, 200, 300, 400, 550, 700, 850, 1000, 1150});
  for (const bool all : {true, false}) {
    SCOPED_TRACE(all);
    OpsPtr a = rowOps(spaced.cutId, 1, 8), b = rowOps(spaced.cutId, 1, 8);
    for (Ops* o : {a.get(), b.get()}) {
      o->dimAllBars = all;
      o->dimTextStyle = 0;
    }
    const OdArray<OdInt32> breaks({0, 4, 9});
    a->calculateSubdimensions(breaks, nullptr, true);
    OdDbObjectPtr holder = spaced.cutId.safeOpenObject();
    const YlRcBarRowCut* cut = YlRcBarRowCut::cast(holder).get();
    OdArray<const OdGeMatrix3d*> transforms;
    cut->getTransMatrixArray(transforms);
    OdArray<OdInt32> visibility;
    if (const OdArray<OdInt32>* v = cut->getBarVisibility()) visibility = *v;
    b->DP_calculateSub(breaks, true, cut->getTransVecToCutPnt(), cut->getCutMatrix(), transforms, visibility);
    ASSERT_EQ(a->segmentVecs.length(), b->segmentVecs.length());
    for (unsigned k = 0; k < a->segmentVecs.length(); ++k) EXPECT_TRUE(a->segmentVecs[k].isEqualTo(b->segmentVecs[k]));
    ASSERT_EQ(a->insertPoints.length(), b->insertPoints.length());
    for (unsigned k = 0; k < a->insertPoints.length(); ++k) EXPECT_TRUE(a->insertPoints[k].isEqualTo(b->insertPoints[k]));
    EXPECT_EQ(vec(a->outerIndices), vec(b->outerIndices));
    ASSERT_EQ(a->subDimAnchors.length(), b->subDimAnchors.length());
    if (!all) EXPECT_FALSE(b->subDimAnchors[1].atBar);  // the gap point of boundary 4
    EXPECT_TRUE(a->realDirVec.isEqualTo(b->realDirVec));
  }
}

// Separate bars: each placement given as it is, a missing one as the identity.
TEST_F(InPlaneOps, SubDimensionsOfSeparateBars) {
  OpsPtr d = make();
  d->isARow = false;
  d->barIds.append(OdDbObjectId());
  d->barIds.append(OdDbObjectId());
  d->barIds.append(OdDbObjectId());
  d->firstDescribedBar = 0;
  d->lastDescribedBar = 2;
  d->realDirVec = OdGeVector3d::kXAxis;
  Placements placed({100, 0, 300}, {1});
  d->DP_calculateSub(OdArray<OdInt32>({0, 1, 2}), true, OdGeVector3d(), OdGeMatrix3d(), placed.list, OdArray<OdInt32>());
  ASSERT_EQ(d->segmentVecs.length(), 2u);
  EXPECT_TRUE(d->segmentVecs[0].isEqualTo(OdGeVector3d(-100, 0, 0)));  // bar 1 at the origin
  EXPECT_TRUE(d->segmentVecs[1].isEqualTo(OdGeVector3d(300, 0, 0)));
  EXPECT_EQ(d->subDimAnchors.length(), 3u);
  EXPECT_EQ(vec(d->outerIndices), (std::vector<OdInt32>{0, 1, 2}));
  EXPECT_EQ(d->barExtentVecs.length(), d->insertPoints.length());
}

namespace {

// A row cut of 6 bars 10 degrees apart on a circle of radius 1000 about the origin, each turned with its
// place, their shape 100 long along the circle; the laying line's arc starts 5 degrees before bar 0.
OdDbObjectId curvedRow(OdDbDatabase* db) {
  const double r = 1000.0, step = M_PI / 18.0;
  YlRcBarDefinitionPtr bar = makeBar({{0, -0.05, 0}, {0, 0.05, 0}});
  OdDbObjectId definition;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
  YlRcBarRowReferencePtr reference = YlRcBarRowReference::createObject();
  reference->barDefinitionId = definition;
  reference->angleInsert = -1.0;
  OdGePoint3dArray path({onCircle(r, -5), onCircle(r, 60)});
  OdGeDoubleArray bulges;
  bulges.append(std::tan(65.0 * M_PI / 180.0 / 4.0));
  bulges.append(0.0);
  reference->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  reference->appendDist(5.0, r * step);
  reference->prvOds = reference->prvOdsBase = r * step / 2.0;
  reference->posOds = reference->posOdsBase = r * step;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId referenceId = space->appendOdDbEntity(reference.get());
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(referenceId);
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (int i = 0; i < 6; ++i) {
    placements.append(OdGeMatrix3d::translation(onCircle(r, 10.0 * i).asVector()) *
                      OdGeMatrix3d::rotation(i * step, OdGeVector3d::kZAxis));
    inCut.append(true);
  }
  cut->setTransMatrixArray(placements, inCut);
  return space->appendOdDbEntity(cut.get());
}

}  // namespace

// On a curved row end the bounce runs along the arc from the point of the arc nearest the first bar's
// corner (its shape's lowest vertex, 50 below its origin), not from the bar's origin.
TEST_F(InPlaneOps, CurvedRowEndMeasuredFromTheBarsCorner) {
  ScratchDrawing scratch;
  const OdDbObjectId cutId = curvedRow(scratch.get());
  OdDbObjectPtr holder = cutId.safeOpenObject();
  const YlRcBarRowCut* cut = YlRcBarRowCut::cast(holder).get();
  ASSERT_NE(cut, nullptr);
  const OdGePoint3d corner = GetRowCutBarPoint(cut, 0);
  ASSERT_TRUE(corner.isEqualTo(OdGePoint3d(1000, -50, 0))) << corner.x << " " << corner.y;
  const double r = 1000.0, turn = (M_PI / 36.0 * r) / r;
  const double a0 = std::atan2(-50.0, 1000.0);
  const OdGePoint3d q(r * std::cos(a0), r * std::sin(a0), 0);
  // q less the point the offset back along the arc, as the positive bulge turns it.
  const OdGeVector3d expected = q - OdGePoint3d(r * std::cos(a0 - turn), r * std::sin(a0 - turn), 0);

  OdDbObjectPtr referenceHolder = cut->getRefId().safeOpenObject();
  YlRcBarRowReference* reference = YlRcBarRowReference::cast(referenceHolder).get();
  OdSmartPtr<OdDbPolyline> poly = reference->getPoly();
  for (const bool selfContained : {false, true}) {
    SCOPED_TRACE(selfContained);
    OpsPtr d = rowOps(cutId, 0, 2);
    if (selfContained)
      d->DP_getBounces(6, reference->getPrvOds(false), reference->getPosOds(false), poly.get(), cut->getCutMatrix());
    else
      d->getBounces(cut, cut->getCutMatrix());
    EXPECT_TRUE(d->firstBounceVec.isEqualTo(expected, OdGeTol(1e-6)))
        << d->firstBounceVec.x << " " << d->firstBounceVec.y << " / " << expected.x << " " << expected.y;
  }
}
