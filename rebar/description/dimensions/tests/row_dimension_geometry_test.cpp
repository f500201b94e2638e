// The row dimension's calculation: segments, boundary kinds, distances, per-gap vectors, points and
// visibility, sub-dimensions and bounces, extremes, sort orders, the small rules and the editing of its
// extension-line vector and grips.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <cmath>
#include <string>
#include <vector>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbText.h"
#include "DbMText.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "GiRecorder.h"
#include "DescTextHelpers.h"
#include "Ge/GeExtents3d.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "TZDataConcrete.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "row_fixture.h"
#include "host_run.h"
#include "description_module.h"
#include "win/text.h"

namespace {

struct Dim : YlShBarRowDimension {
  using YlShBarRowDimension::appendBounces;
  using YlShBarRowDimension::barExtentVecs;
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::calcVecArray;
  using YlShBarRowDimension::calculate;
  using YlShBarRowDimension::calculateBarExtrems;
  using YlShBarRowDimension::calculatePoints;
  using YlShBarRowDimension::calculateSegments;
  using YlShBarRowDimension::calculateSegmentsRegularStraight;
  using YlShBarRowDimension::calculateSegmentsRegularArc;
  using YlShBarRowDimension::calculateSubdimensions;
  using YlShBarRowDimension::correctTextAngle;
  using YlShBarRowDimension::cutToMetric;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimAllBars;
  using YlShBarRowDimension::dimDirection;
  using YlShBarRowDimension::dimFirstAndLast;
  using YlShBarRowDimension::dimFirstAndLastDist;
  using YlShBarRowDimension::dimPoints;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::exceptIndices;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::firstBounceVec;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::getDistArray;
  using YlShBarRowDimension::getRType;
  using YlShBarRowDimension::getTextShiftVectors;
  using YlShBarRowDimension::includeBounces;
  using YlShBarRowDimension::insertPoints;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::lastBarIsLast;
  using YlShBarRowDimension::lastBounceVec;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::metricFactor;
  using YlShBarRowDimension::outerIndices;
  using YlShBarRowDimension::realDirVec;
  using YlShBarRowDimension::segmentVecs;
  using YlShBarRowDimension::subDimAnchors;
  using YlShBarRowDimension::textHeight;
  using YlShBarRowDimension::textOffsets;
  using YlShBarRowDimension::textShift;
  using YlShBarRowDimension::textStyle;
  using YlShBarRowDimension::dimArcMidPoint;
  using YlShBarRowDimension::subDimRange;
  using YlShBarRowDimension::getSubDimEntsStraight;
  using YlShBarRowDimension::fitPointToSubDim;
  using YlShBarRowDimension::getDistAmongBars;
  using YlShBarRowDimension::getNumBarsInM;
  using YlShBarRowDimension::textVecs;
  using YlShBarRowDimension::visibilityArray;
  using YlShBarRowDimension::RType;
};
class Loaded : public ::testing::Test {
protected:
  void SetUp() override { loadDimensionModules(); }
};
using RowDimensionGeometry = Loaded;
using RowDimensionRules = Loaded;
using RowDimensionEditing = Loaded;

OdSmartPtr<Dim> makeDim() { return OdSmartPtr<Dim>(new Dim(), kOdRxObjAttach); }

OdGePoint3dArray pointsAlongX(std::initializer_list<double> xs) {
  OdGePoint3dArray points;
  for (double x : xs) points.append(OdGePoint3d(x, 0, 0));
  return points;
}

std::vector<OdInt32> vec(const OdArray<OdInt32>& a) { return std::vector<OdInt32>(a.begin(), a.end()); }

OdSmartPtr<Dim> rowDimension(const OdDbObjectId& cut, OdInt32 first, OdInt32 last) {
  auto d = makeDim();
  d->isARow = true;
  d->isRegular = true;
  d->barIds = OdDbObjectIdArray({cut});
  d->firstDescribedBar = first;
  d->lastDescribedBar = last;
  d->realDirVec = OdGeVector3d::kXAxis;
  return d;
}

TEST_F(RowDimensionGeometry, SegmentsOfSpacings) {
  struct Case {
    const char* name;
    OdGePoint3dArray points;
    std::vector<OdInt32> segments;
  } cases[] = {
      {"runs of 100 and 150", pointsAlongX({0, 100, 200, 350, 500}), {0, 2, 4}},
      {"constant spacing", pointsAlongX({0, 100, 200, 300}), {0, 3}},
      {"a coincident bar breaks nothing", pointsAlongX({0, 100, 100.001, 200, 300}), {0, 4}},
      {"a single bar", pointsAlongX({0}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = makeDim();
    d->isRegular = true;
    d->dimPoints = c.points;
    OdArray<OdInt32> segments;
    d->calculateSegmentsRegularStraight(segments, nullptr);
    EXPECT_EQ(vec(segments), c.segments);
  }
  auto d = makeDim();
  d->isRegular = true;
  d->dimPoints = pointsAlongX({0, 100, 200, 350, 500});
  OdArray<OdInt32> segments;
  OdGeDoubleArray distances;
  d->calculateSegmentsRegularStraight(segments, &distances);
  EXPECT_EQ(std::vector<double>(distances.begin(), distances.end()), (std::vector<double>{100, 100, 150, 150}));
  // Not regular: only the part along the direction counts.
  d->isRegular = false;
  d->realDirVec = OdGeVector3d::kXAxis;
  d->dimPoints = OdGePoint3dArray({OdGePoint3d(0, 0, 0), OdGePoint3d(100, 40, 0), OdGePoint3d(200, 0, 0)});
  segments.clear();
  d->calculateSegmentsRegularStraight(segments, nullptr);
  EXPECT_EQ(vec(segments), (std::vector<OdInt32>{0, 2}));
  // The arc form over bars in a line has no arc: measured straight.
  d->isRegular = true;
  d->dimPoints = pointsAlongX({0, 100, 200, 350});
  segments.clear();
  EXPECT_TRUE(d->calculateSegmentsRegularArc(segments, nullptr));
  EXPECT_EQ(vec(segments), (std::vector<OdInt32>{0, 2, 3}));
}

TEST_F(RowDimensionGeometry, BoundaryKinds) {
  auto d = makeDim();
  d->realDirVec = OdGeVector3d::kXAxis;
  OdArray<OdGeMatrix3d> m;
  for (int i = 0; i < 9; ++i) m.append(OdGeMatrix3d::translation(OdGeVector3d(100.0 * i, 0, 0)));
  m[6] = OdGeMatrix3d::translation(OdGeVector3d(650, 0, 0));  // 3 to 4 100, 4 to 5 ..., 5 to 6 150
  OdArray<const OdGeMatrix3d*> placements;
  for (const OdGeMatrix3d& p : m) placements.append(&p);
  const OdGeMatrix3d cut;
  using R = YlShBarRowDimension::RType;
  struct Case {
    OdArray<OdInt32> segments;
    OdInt32 k;
    bool withMatrix;
    bool flag;
    R kind;
  } cases[] = {
      {{0, 1, 5}, 0, false, false, R::kNextBar},
      {{0, 1, 5}, 2, false, false, R::kLast},
      {{0, 4, 5}, 1, false, false, R::kBeforeLastPair},
      {{0, 3, 8}, 1, true, false, R::kPlain},       // equal gaps
      {{0, 3, 8}, 1, false, false, R::kPlain},      // no matrix
      {{0, 3, 8}, 1, true, true, R::kFirstGap},     // dimTextStyle 0 and the flag
      {{0, 5, 8}, 1, true, false, R::kWiderAfter},  // 100 before bar 5, 150 after
      {{0, 3, 8}, 0, true, false, R::kMissing},     // bar -1 is not there
      {{0, 3, 8}, 3, true, false, R::kMissing},     // no such boundary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k " << c.k << " of " << c.segments.length());
    EXPECT_EQ(d->getRType(c.segments, c.k, c.withMatrix ? &cut : nullptr, &placements, c.flag), c.kind);
  }
  // The distances before each boundary; a boundary whose bar or predecessor is missing has none.
  placements[4] = nullptr;
  OdGeDoubleArray distances;
  d->getDistArray(OdArray<OdInt32>({0, 4, 6, 8}), cut, placements, distances);
  EXPECT_EQ(std::vector<double>(distances.begin(), distances.end()), (std::vector<double>{150, 100}));
}

TEST_F(RowDimensionGeometry, RealLengths) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200});
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite));
    cut->setScaleMatrix(OdGeMatrix3d::scaling(0.02));
  }
  auto d = rowDimension(row.cutId, 0, 2);
  EXPECT_EQ(d->calculate(), eOk);
  EXPECT_DOUBLE_EQ(d->metricFactor, 50.0);
  EXPECT_TRUE(d->lastBarIsLast);
  // Unit factor 1000 by default: 2 drawing units are 0.002 stored, times 50.
  EXPECT_NEAR(d->cutToMetric(2.0), 0.1, 1e-12);
  // A single cut id on a row dimension is the wrong class.
  auto single = rowDimension(row.referenceId, 0, 2);
  EXPECT_EQ(single->calculate(), eNotThatKindOfClass);
}

TEST_F(RowDimensionGeometry, GapVectorsOverHiddenBars) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400});
  auto d = rowDimension(row.cutId, 0, 4);
  d->visibilityArray = OdArray<OdInt32>({1, 1, 0, 1, 1});
  d->dimFirstAndLast = true;  // without their distances: no bounces
  OdGeVector3dArray vectors;
  OdArray<OdInt32> kinds;
  ASSERT_TRUE(d->calcVecArray(vectors, kinds));
  ASSERT_EQ(vectors.length(), 3u);
  EXPECT_EQ(vectors[0], OdGeVector3d(100, 0, 0));
  EXPECT_EQ(vectors[1], OdGeVector3d(200, 0, 0));
  EXPECT_EQ(vectors[2], OdGeVector3d(100, 0, 0));
  EXPECT_EQ(vec(kinds), (std::vector<OdInt32>{1, 0, 1}));
}

TEST_F(RowDimensionGeometry, PointsAndVisibilityOfRowAndCuts) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, NAN, 300, 400});
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite));
    const OdArray<OdInt32> states({1, 0});  // shorter than the row: the rest are shown
    cut->setBarVisibility(&states);
  }
  auto d = rowDimension(row.cutId, 1, 4);
  ASSERT_TRUE(d->calculatePoints());
  // Every slot of the row, bar 2 (not in the cut, not an end) gets no point.
  EXPECT_EQ(vec(d->visibilityArray), (std::vector<OdInt32>{1, 0, 1, 1, 1}));
  EXPECT_EQ(d->dimPoints.length(), 3u);

  // Single cuts: one slot per cut, emptied before every run.
  OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectIdArray cuts;
  for (int i = 0; i < 3; ++i) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    // Bars seen from the side (their Z along the view's X): measured along X.
    cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(100.0 * i, 0, 0)) *
                      OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kYAxis));
    if (i == 1) cut->setVisibility(OdDb::kInvisible);
    cuts.append(space->appendOdDbEntity(cut.get()));
  }
  space.release();
  auto singles = makeDim();
  singles->barIds = cuts;
  singles->firstDescribedBar = 0;
  singles->lastDescribedBar = 2;
  ASSERT_TRUE(singles->calculatePoints());
  ASSERT_TRUE(singles->calculatePoints());
  EXPECT_EQ(vec(singles->visibilityArray), (std::vector<OdInt32>{1, 0, 1}));
  EXPECT_EQ(singles->dimPoints.length(), 3u);
  OdArray<OdInt32> segments;
  EXPECT_TRUE(singles->calculateSegments(segments, nullptr, true, false));
  EXPECT_EQ(vec(segments), (std::vector<OdInt32>{0, 2}));
}

TEST_F(RowDimensionGeometry, SubDimensionsOfAllBars) {
  ScratchDrawing scratch;
  std::initializer_list<double> eleven = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
  const Row row = makeRow(scratch.get(), eleven, 1100, 50, 50);
  auto d = rowDimension(row.cutId, 0, 10);
  d->dimAllBars = true;
  d->dimTextStyle = 1;
  d->descType = 0;
  d->calculate();
  d->calculateSubdimensions(OdArray<OdInt32>({0, 10}), nullptr, true);
  EXPECT_EQ(d->insertPoints.length(), 11u);
  EXPECT_EQ(d->segmentVecs.length(), 10u);
  EXPECT_EQ(vec(d->outerIndices), (std::vector<OdInt32>{0, 10}));
  EXPECT_EQ(d->barExtentVecs.length(), d->insertPoints.length());

  // With the first and last bar and their distances: a bounce point before the first and after the last.
  d->dimFirstAndLast = true;
  d->dimFirstAndLastDist = true;
  d->calculate();
  EXPECT_TRUE(d->includeBounces());
  d->calculateSubdimensions(OdArray<OdInt32>({0, 10}), nullptr, true);
  EXPECT_EQ(d->insertPoints.length(), 13u);
  EXPECT_EQ(d->barExtentVecs.length(), 13u);
}

TEST_F(RowDimensionGeometry, GapPointsBothWays) {
  ScratchDrawing scratch;
  struct Case {
    std::initializer_list<double> xs;
    bool withPrevious;
    double x;
  } cases[] = {
      {{0, 100, 200, 300, 400, 550, 700, 850, 1000, 1150}, false, 475},  // the wider gap after bar 4
      {{0, 150, 300, 450, 600, 700, 800, 900, 1000, 1100}, true, 525},   // the wider gap before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withPrevious);
    const Row row = makeRow(scratch.get(), c.xs);
    auto d = rowDimension(row.cutId, 1, 8);  // no bounces: not at the row's ends
    d->dimTextStyle = 0;
    d->calculateSubdimensions(OdArray<OdInt32>({0, 4, 9}), nullptr, true);
    // The anchor of the described range's start, then the gap point of boundary 4, then bar 9.
    ASSERT_EQ(d->subDimAnchors.length(), 3u);
    EXPECT_EQ(d->subDimAnchors[1].barIndex, 4);
    EXPECT_FALSE(d->subDimAnchors[1].atBar);
    EXPECT_EQ(d->subDimAnchors[1].withPrevious, c.withPrevious);
    ASSERT_GE(d->segmentVecs.length(), 1u);
    EXPECT_NEAR(d->segmentVecs[0].x, c.x, 1e-9);
  }
  // Every boundary gets a bar point with dimTextStyle 2.
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400, 550, 700, 850, 1000, 1150});
  auto d = rowDimension(row.cutId, 1, 8);
  d->dimTextStyle = 2;
  d->calculateSubdimensions(OdArray<OdInt32>({0, 4, 9}), nullptr, true);
  ASSERT_EQ(d->subDimAnchors.length(), 3u);
  EXPECT_TRUE(d->subDimAnchors[1].atBar);
}

TEST_F(RowDimensionGeometry, BounceOfAStraightRow) {
  ScratchDrawing scratch;
  // The path starts 50 before the first bar.
  const Row row = makeRow(scratch.get(), {50, 150, 250}, 300, 50, 50);
  auto d = rowDimension(row.cutId, 0, 2);
  ASSERT_EQ(d->calculate(), eOk);
  EXPECT_NEAR(d->firstBounceVec.length(), 50.0, 1e-9);
  EXPECT_LT(d->firstBounceVec.x, 0.0);  // from the second vertex towards the first
  EXPECT_NEAR(d->lastBounceVec.x, 50.0, 1e-9);
  // Not at the row's start: no first bounce.
  auto inner = rowDimension(row.cutId, 1, 2);
  ASSERT_EQ(inner->calculate(), eOk);
  EXPECT_TRUE(inner->firstBounceVec.isZeroLength());
}

TEST_F(RowDimensionGeometry, BarExtremesAndVertexExtents) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100}, 0, 0, 0, {{0, 0, 0}, {0.3, 0, 0}, {0.3, 0.2, 0}});
  auto d = rowDimension(row.cutId, 0, 1);
  OdGePoint3d min, max;
  ASSERT_EQ(d->calculateBarExtrems(min, max, 0), eOk);
  EXPECT_EQ(min, OdGePoint3d(0, 0, 0));
  EXPECT_EQ(max, OdGePoint3d(300, 200, 0));
  // Single cuts: an index beyond the cuts is no bar, and the outputs stay.
  auto singles = makeDim();
  singles->barIds = OdDbObjectIdArray({row.cutId});
  min = OdGePoint3d(7, 7, 7);
  EXPECT_EQ(singles->calculateBarExtrems(min, max, 1), eNullObjectId);
  EXPECT_EQ(min, OdGePoint3d(7, 7, 7));
  EXPECT_EQ(makeDim()->calculateBarExtrems(min, max, 0), 4);

  // The box of the shape's points: one that lies away from the origin does not reach it.
  const struct {
    const char* what;
    YlRcBarDefinitionPtr bar;
    OdGePoint3d min, max;
  } boxes[] = {
      {"from the origin", makeBar({{0, 0, 0}, {0.3, 0, 0}, {0.3, 0.2, 0}}), {0, 0, 0}, {300, 200, 0}},
      {"away from the origin", makeBar({{0.1, 0.1, 0}, {0.3, 0.1, 0}, {0.3, 0.2, 0}}), {100, 100, 0}, {300, 200, 0}},
      {"across an axis", makeBar({{-0.1, 0.2, 0}, {0.2, 0.2, 0}, {0.2, 0.4, 0}}), {-100, 200, 0}, {200, 400, 0}},
      {"no definition", YlRcBarDefinitionPtr(), {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& b : boxes) {
    min = max = OdGePoint3d(7, 7, 7);
    BarVertexExtents(b.bar.get(), min, max);
    EXPECT_TRUE(min.isEqualTo(b.min, OdGeTol(1e-9))) << b.what << " " << min.x << "," << min.y;
    EXPECT_TRUE(max.isEqualTo(b.max, OdGeTol(1e-9))) << b.what << " " << max.x << "," << max.y;
  }
}

TEST_F(RowDimensionGeometry, SortOrders) {
  EXPECT_EQ(CompareParamPairs({1, 0}, {1, 5}), 0);
  EXPECT_EQ(CompareParamPairs({1, 0}, {2, 0}), -1);
  EXPECT_EQ(CompareIndexedIds({2, OdDbObjectId()}, {2, OdDbObjectId()}), 0);
  OdArray<ParamPair> pairs({{3, 4}, {1, 2}, {3, 1}, {1, 9}});
  SortParamPairs(pairs);
  std::vector<double> seconds;
  for (const ParamPair& p : pairs) seconds.push_back(p.second);
  EXPECT_EQ(seconds, (std::vector<double>{2, 9, 4, 1}));  // equal first values keep their order
}

TEST_F(RowDimensionRules, SmallRules) {
  for (auto [in, out] : std::vector<std::pair<double, double>>{
           {2.0, 2.0}, {3.0, 3.0 - M_PI}, {5.244714402242961, 5.244714402242961}}) {
    double angle = in;
    Dim::correctTextAngle(angle);
    EXPECT_DOUBLE_EQ(angle, out);
  }
  auto d = makeDim();
  d->dimTextStyle = 0;
  d->dimAllBars = true;
  d->descType = 7;
  EXPECT_TRUE(d->drawTextDim());
  d->descType = 5;
  EXPECT_FALSE(d->drawTextDim());
  d->dimAllBars = false;
  d->dimFirstAndLast = true;
  d->dimFirstAndLastDist = false;
  EXPECT_FALSE(d->includeBounces());

  d->isRegular = true;
  d->textShift = 2.0;
  OdGeVector3d shift;
  d->extLineVec = OdGeVector3d::kYAxis;
  d->getTextShiftVectors(shift);
  EXPECT_EQ(shift, OdGeVector3d(0, 2, 0));
  d->extLineVec = OdGeVector3d::kXAxis;
  OdGeVector3d far, half;
  d->textHeight = 1.0;
  d->getTextShiftVectors(shift, &far, &half);
  EXPECT_EQ(shift, OdGeVector3d(-2, 0, 0));
  EXPECT_EQ(far, OdGeVector3d(3, 0, 0));
  EXPECT_EQ(half, OdGeVector3d(0.5, 0, 0));

  // The count prefix: rows only, within the caller's buffer.
  d->isARow = true;
  d->barIds = OdDbObjectIdArray({OdDbObjectId(), OdDbObjectId(), OdDbObjectId()});
  char16_t text[8] = u"keep";
  EXPECT_TRUE(d->getCountPrefix(text, 8));
  EXPECT_EQ(std::u16string(text), u"3x");
  char16_t tiny[2] = {u'a', u'b'};
  EXPECT_TRUE(d->getCountPrefix(tiny, 2));
  EXPECT_EQ(tiny[0], u'3');
  EXPECT_EQ(tiny[1], u'\0');
  d->barIds = OdDbObjectIdArray({OdDbObjectId()});
  EXPECT_FALSE(d->getCountPrefix(text, 8));
  EXPECT_EQ(std::u16string(text), u"3x");
  d->isARow = false;
  d->barIds = OdDbObjectIdArray({OdDbObjectId(), OdDbObjectId()});
  EXPECT_FALSE(d->getCountPrefix(text, 8));
}

TEST_F(RowDimensionRules, SettingsInAndOut) {
  TZDataBarDraw* draw = getDataBarDraw();
  ASSERT_NE(draw, nullptr);
  TZDataBarDraw saved;
  saved.copyFrom(*draw);
  draw->BarRowDim = 1;
  draw->BarRowStyle = 8;
  draw->DescParallel = 0;
  draw->BoundaryMarkSide = 5;
  auto d = makeDim();
  EXPECT_FALSE(d->dimAllBars);
  EXPECT_EQ(d->descType, 8);
  EXPECT_TRUE(d->getDescDimParallel());
  EXPECT_EQ(d->getOuterMark(), 5);
  draw->BarRowStyle = 3;
  EXPECT_TRUE(makeDim()->dimAllBars);
  draw->copyFrom(saved);

  // The look written back as the drawing's defaults.
  TZDataConcrete* concrete = getDataConcrete();
  ASSERT_NE(concrete, nullptr);
  d->setOuterMark(2);
  d->setDescDimParallel(false);
  d->setTextColor(65536 + 3);
  d->changeSettings();
  EXPECT_EQ(getDataBarDraw()->BoundaryMarkSide, 2);
  EXPECT_EQ(getDataBarDraw()->DescParallel, 1);
  EXPECT_EQ(getDataConcrete()->dataConcreteDim.TextColor, 3);
  EXPECT_NEAR(getDataConcrete()->dataConcreteDim.BoundaryMarkSize, makeDim()->getMarkSize() / 50000.0, 1e-12);
  draw->copyFrom(saved);
}

// Every look a dimension takes from the drawing's defaults is written back by changeSettings (a
// re-description does so before its dialog), so the next dimension reads what this one had: each is
// changed from what a new dimension reads, written back, and read by another new one.
TEST_F(RowDimensionRules, EveryLookReadIsWrittenBack) {
  TZDataConcrete* concrete = getDataConcrete();
  ASSERT_NE(concrete, nullptr);
  TZDataConcrete saved;
  saved.copyFrom(*concrete);
  concrete->dataBarDraw.BarRowStyle = 3;  // one whose dimension may give every bar
  const struct {
    const char* look;
    void (*change)(Dim&);
    double (*read)(const Dim&);
  } looks[] = {
      {"first and last", [](Dim& d) { d.dimFirstAndLast = !d.dimFirstAndLast; },
       [](const Dim& d) { return double(d.dimFirstAndLast); }},
      {"first and last distances", [](Dim& d) { d.dimFirstAndLastDist = !d.dimFirstAndLastDist; },
       [](const Dim& d) { return double(d.dimFirstAndLastDist); }},
      {"extension lines always", [](Dim& d) { d.setExtLinesAlways(!d.getExtLinesAlways()); },
       [](const Dim& d) { return double(d.getExtLinesAlways()); }},
      {"every bar", [](Dim& d) { d.dimAllBars = !d.dimAllBars; }, [](const Dim& d) { return double(d.dimAllBars); }},
      {"parallel", [](Dim& d) { d.setDescDimParallel(!d.getDescDimParallel()); },
       [](const Dim& d) { return double(d.getDescDimParallel()); }},
      {"text above", [](Dim& d) { d.setTextAbove(!d.getTextAbove()); },
       [](const Dim& d) { return double(d.getTextAbove()); }},
      {"outer mark", [](Dim& d) { d.setOuterMark(d.getOuterMark() + 1); },
       [](const Dim& d) { return double(d.getOuterMark()); }},
      {"inner mark", [](Dim& d) { d.setInnerMark(d.getInnerMark() + 1); },
       [](const Dim& d) { return double(d.getInnerMark()); }},
      {"text style", [](Dim& d) { d.dimTextStyle = d.dimTextStyle == 2 ? 3 : 2; },
       [](const Dim& d) { return double(d.dimTextStyle); }},
      {"description type", [](Dim& d) { d.descType = 5; }, [](const Dim& d) { return double(d.descType); }},
      {"text colour", [](Dim& d) { d.setTextColor(d.getTextColor() + 1); },
       [](const Dim& d) { return double(d.getTextColor()); }},
      {"line colour", [](Dim& d) { d.setDimLineColor(d.getDimLineColor() + 1); },
       [](const Dim& d) { return double(d.getDimLineColor()); }},
      {"mark colour", [](Dim& d) { d.setMarkColor(d.getMarkColor() + 1); },
       [](const Dim& d) { return double(d.getMarkColor()); }},
      {"extension colour", [](Dim& d) { d.setExtLineColor(d.getExtLineColor() + 1); },
       [](const Dim& d) { return double(d.getExtLineColor()); }},
      {"width factor", [](Dim& d) { d.setWidthFactor(d.getWidthFactor() * 2); },
       [](const Dim& d) { return d.getWidthFactor(); }},
      {"text height", [](Dim& d) { d.textHeight *= 2; }, [](const Dim& d) { return d.textHeight; }},
      {"text shift", [](Dim& d) { d.setTextShift(d.getTextShift() * 2); },
       [](const Dim& d) { return d.getTextShift(); }},
      {"mark size", [](Dim& d) { d.setMarkSize(d.getMarkSize() * 2); }, [](const Dim& d) { return d.getMarkSize(); }},
      {"extension length", [](Dim& d) { d.setExtLineLen(d.getExtLineLen() * 2); },
       [](const Dim& d) { return d.getExtLineLen(); }},
      {"overrun", [](Dim& d) { d.setOverLen(d.getOverLen() * 2); }, [](const Dim& d) { return d.getOverLen(); }},
      {"least bounce", [](Dim& d) { d.setMinBounce(d.getMinBounce() * 2); },
       [](const Dim& d) { return d.getMinBounce(); }},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.look);
    auto d = makeDim();
    const double before = look.read(*d);
    look.change(*d);
    const double changed = look.read(*d);
    ASSERT_NE(changed, before);
    d->changeSettings();
    EXPECT_NEAR(look.read(*makeDim()), changed, 1e-9 * std::max(1.0, std::fabs(changed)));
    concrete->copyFrom(saved);
    concrete->dataBarDraw.BarRowStyle = 3;
  }
  concrete->copyFrom(saved);
}

TEST_F(RowDimensionRules, IteratorStopsWhereThePlacementsJump) {
  YlShBarRowDimensionIterator it(nullptr, true);
  struct Case {
    OdArray<OdInt32> placements, segments;
    OdInt32 first;
    std::vector<OdInt32> back;  // where previous() stops, in turn
  } cases[] = {
      {{0, 1, 2, 5, 6, 9}, {}, 2, {0}},
      {{0, 3, 4, 7, 8, 9}, {}, 0, {}},
      {{0, 1, 2, 5, 6, 9}, {2}, 4, {0}},
      {{4}, {}, 0, {}},
  };
  for (const Case& c : cases) {
    it.placements = c.placements;
    it.segments = c.segments;
    it.first();
    EXPECT_EQ(it.cursor, c.first);
    std::vector<OdInt32> back;
    while (it.previous()) back.push_back(it.cursor);
    EXPECT_EQ(back, c.back);
    EXPECT_EQ(it.step, -static_cast<OdInt32>(c.back.size()));
  }
}

TEST_F(RowDimensionEditing, GripsAndTransformations) {
  auto d = makeDim();
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 10.0;
  EXPECT_EQ(d->subMoveGripPointsAt(OdIntArray({1}), OdGeVector3d(0, 5, 0)), eOk);
  EXPECT_DOUBLE_EQ(d->extLineRatio, 15.0);
  d->subMoveGripPointsAt(OdIntArray({1}), OdGeVector3d(7, 0, 0));
  EXPECT_DOUBLE_EQ(d->extLineRatio, 15.0);
  d->subMoveGripPointsAt(OdIntArray(), OdGeVector3d(0, 5, 0));
  EXPECT_DOUBLE_EQ(d->extLineRatio, 15.0);
  d->textOffsets = OdGeVector3dArray({OdGeVector3d(), OdGeVector3d()});
  d->subMoveGripPointsAt(OdIntArray({4}), OdGeVector3d(1, 2, 3));
  EXPECT_EQ(d->textOffsets[1], OdGeVector3d(1, 2, 0));
  d->subMoveGripPointsAt(OdIntArray({6}), OdGeVector3d(1, 2, 3));  // no text 3
  EXPECT_EQ(d->textOffsets[1], OdGeVector3d(1, 2, 0));
  OdGePoint3dArray stretch;
  EXPECT_EQ(d->subGetStretchPoints(stretch), eNotApplicable);

  d->subTransformBy(OdGeMatrix3d::scaling(2.0));
  EXPECT_DOUBLE_EQ(d->extLineRatio, 30.0);
  EXPECT_DOUBLE_EQ(d->extLineVec.length(), 1.0);
  OdGeMatrix3d onZ;
  onZ.setCoordSystem(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  d->subTransformBy(onZ);
  EXPECT_EQ(d->extLineVec, OdGeVector3d::kXAxis);

  // The extension-line vector keeps its line; bad input changes nothing.
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 1.0;
  d->setExtLineVec(OdGeVector3d(3, -2, 0), 4.0);
  EXPECT_EQ(d->extLineVec, -OdGeVector3d::kYAxis);
  EXPECT_DOUBLE_EQ(d->extLineRatio, 4.0);
  d->setExtLineVec(OdGeVector3d(1, 0, 0), 9.0);
  d->setExtLineVec(OdGeVector3d(0, 1, 0), NAN);
  EXPECT_EQ(d->extLineVec, -OdGeVector3d::kYAxis);
  EXPECT_DOUBLE_EQ(d->extLineRatio, 4.0);

  // Extents: the chain and its line.
  d->insertPoints = OdGePoint3dArray({OdGePoint3d(1, 1, 0)});
  d->segmentVecs = OdGeVector3dArray({OdGeVector3d(10, 0, 0)});
  OdGeExtents3d extents;
  d->subGetGeomExtents(extents);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(1, -3, 0));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(11, 1, 0));
}

// A new dimension along the bars' direction over bars seen end on: the extension lines take the bars'
// X axis, unless that axis runs with the row, as a wall's or a slab's bars do in a section. Then they stand
// square to the row, also when the axis runs a hair off it: the extension lines used to lie nearly along
// the row then, and the dimension stayed on the bars wherever it was dragged. An axis plainly off the run
// keeps its own way.
TEST_F(RowDimensionEditing, ExtensionLinesStandSquareToARowTheBarsAxisRunsWith) {
  const struct {
    const char* name;
    double turn;  // of the bars' X axis off the row's run, radians
    OdGeVector3d expected;
  } cases[] = {
      {"along the run", 0.0, OdGeVector3d::kYAxis},
      {"a hair off the run", 2e-5, OdGeVector3d::kYAxis},
      {"a hair off, the other way", -2e-5, OdGeVector3d::kYAxis},
      {"thirty degrees off", OdaPI / 6, OdGeVector3d(std::cos(OdaPI / 6), std::sin(OdaPI / 6), 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDrawing scratch;
    const Row row = makeRow(scratch.get(), {2e6, 2e6 + 100, 2e6 + 200, 2e6 + 300});
    {
      YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite));
      OdArray<OdGeMatrix3d> placements;
      OdArray<bool> inCut;
      for (int i = 0; i < 4; ++i) {
        placements.append(OdGeMatrix3d::translation(OdGeVector3d(2e6 + 100.0 * i, 0, 0)) *
                          OdGeMatrix3d::rotation(c.turn, OdGeVector3d::kZAxis));
        inCut.append(true);
      }
      cut->setTransMatrixArray(placements, inCut);
    }
    auto d = rowDimension(row.cutId, 0, 3);
    d->dimDirection = true;
    ASSERT_EQ(d->initExtLineVec(), eOk);
    EXPECT_TRUE(d->extLineVec.isParallelTo(c.expected, OdGeTol(1e-9))) << d->extLineVec.x << "," << d->extLineVec.y;
    EXPECT_DOUBLE_EQ(d->extLineRatio, 1.0);
  }
}

// A text dragged off its place stays beside the chain through the dimension's own motion (ROTATE, MIRROR,
// SCALE or MOVE of it, 2e6 away): its offset goes as a vector of the motion, kept in the plan.
TEST_F(RowDimensionEditing, ADraggedTextGoesWithTheDimensionsMotion) {
  const OdGePoint3d far(2e6, 2e6, 0);
  const struct {
    const char* motion;
    OdGeMatrix3d matrix;
    OdGeVector3d offset;
  } cases[] = {
      {"turned 90 degrees", OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis, far), OdGeVector3d(-50, 30, 0)},
      {"turned 30 degrees", OdGeMatrix3d::rotation(M_PI / 6, OdGeVector3d::kZAxis, far),
       OdGeVector3d(30 * std::cos(M_PI / 6) - 50 * std::sin(M_PI / 6), 30 * std::sin(M_PI / 6) + 50 * std::cos(M_PI / 6), 0)},
      {"mirrored in a line along Y", OdGeMatrix3d::mirroring(OdGePlane(far, OdGeVector3d::kXAxis)), OdGeVector3d(-30, 50, 0)},
      {"scaled twice", OdGeMatrix3d::scaling(2.0, far), OdGeVector3d(60, 100, 0)},
      {"moved", OdGeMatrix3d::translation(far.asVector()), OdGeVector3d(30, 50, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.motion);
    auto d = makeDim();
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = 10.0;
    d->textOffsets = OdGeVector3dArray({OdGeVector3d(), OdGeVector3d()});
    ASSERT_EQ(d->subMoveGripPointsAt(OdIntArray({4}), OdGeVector3d(30, 50, 0)), eOk);
    ASSERT_EQ(d->subTransformBy(c.matrix), eOk);
    EXPECT_TRUE(d->textOffsets[1].isEqualTo(c.offset, OdGeTol(1e-9))) << d->textOffsets[1].x << "," << d->textOffsets[1].y;
    EXPECT_TRUE(d->textOffsets[0].isZeroLength());
  }
}

TEST_F(RowDimensionEditing, RangeFitsTheGroup) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400, 500, 600, 700, 800, 900});
  auto d = rowDimension(row.cutId, 2, 20);
  d->recalcBounds();
  EXPECT_EQ(d->firstDescribedBar, 0);
  EXPECT_EQ(d->lastDescribedBar, 9);
}

}  // namespace

namespace {

// The record of the object behind `id`, its ids as handles so that two drawings can be compared.
std::vector<OdUInt8> recordOf(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setDatabase(id.database());
  object->dwgOutFields(f.get());
  return f->data();
}

TEST_F(RowDimensionEditing, ADrawingWithRowsCutsAndDimensionsReopensStrictly) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 350, 500}, 600, 0, 100);
  OdDbObjectId dimensionId;
  {
    OdSmartPtr<YlShBarRowDimension> d(
        new YlShBarRowDimension(true, true, OdDbObjectIdArray({row.cutId}), 0, 4, 0), kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    dimensionId = space->appendOdDbEntity(d.get());
  }
  {
    // Built from its bars: its ends are outer points.
    YlShBarRowDimensionPtr d = YlShBarRowDimension::cast(dimensionId.openObject(OdDb::kForRead));
    ASSERT_FALSE(d.isNull());
    OdArray<OdInt32> outer;
    d->getOuterIndices(outer);
    ASSERT_GE(outer.length(), 2u);
    EXPECT_EQ(outer.first(), 0);
    EXPECT_EQ(outer.last(), 4);
  }
  // The save draws the dimension for its proxy graphics, which lays it out: the record to compare is the
  // one after the save, the one the file holds.
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(scratch.get(), warnings);
  const std::vector<OdUInt8> written = recordOf(dimensionId);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : win::utf16ToUtf8(warnings[0].c_str()));
  const OdDbObjectId again = back->getOdDbObjectId(dimensionId.getHandle());
  OdDbObjectPtr object = again.openObject(OdDb::kForRead);
  ASSERT_FALSE(YlShBarRowDimension::cast(object).isNull());
  object.release();
  EXPECT_EQ(recordOf(again), written);
}

}  // namespace

namespace {

// A dimension whose record says another version, or breaks off with a count beyond its data; filed
// under the row dimension's class.
struct OddRecord : YlShBarRowDimension {
  OdInt32 version = 13;
  OdInt32 count = 0;
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    YlShEntity::dwgOutFields(filer);
    filer->wrInt32(31);
    filer->wrInt32(version);
    filer->wrInt16(1);
    filer->wrInt16(2);
    filer->wrDouble(3.0);
    filer->wrInt32(0);
    filer->wrInt32(0);
    filer->wrBool(false);
    filer->wrBool(false);
    filer->wrInt32(0);
    filer->wrBool(false);
    filer->wrInt32(count);  // the bars
  }
};

TEST_F(RowDimensionEditing, RefusedRecordsStayAsStored) {
  for (auto [version, count] : std::vector<std::pair<OdInt32, OdInt32>>{{13, 0}, {8, 0}, {12, 1000}, {12, -1}}) {
    SCOPED_TRACE(testing::Message() << version << " " << count);
    ScratchDrawing scratch;
    OdDbObjectId id;
    unsigned base = 0;  // the length of the entity part before the dimension's own level
    {
      OdSmartPtr<OddRecord> odd(new OddRecord(), kOdRxObjAttach);
      odd->version = version;
      odd->count = count;
      OdDbMemoryFilerPtr head = OdDbMemoryFiler::createObject();
      odd->YlShEntity::dwgOutFields(head.get());
      base = static_cast<unsigned>(head->length());
      OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      id = space->appendOdDbEntity(odd.get());
    }
    const std::vector<OdUInt8> stored = recordOf(id);
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = saveAndReadStrictly(scratch.get(), warnings);
    ASSERT_FALSE(back.isNull());
    const OdDbObjectId kept = back->getOdDbObjectId(id.getHandle());
    EXPECT_TRUE(YlShBarRowDimension::cast(kept.openObject(OdDb::kForRead)).isNull());  // a proxy
    const OdDbProxyData* proxy = odDbProxyData(kept.openObject(OdDb::kForRead).get());
    ASSERT_NE(proxy, nullptr);
    const std::vector<OdUInt8> kept1 = proxy->originalStream();
    // Saved once more, unchanged.
    OdDbDatabasePtr again = saveAndReadStrictly(back.get(), warnings);
    ASSERT_FALSE(again.isNull());
    const OdDbProxyData* proxy2 = odDbProxyData(again->getOdDbObjectId(id.getHandle()).openObject(OdDb::kForRead).get());
    ASSERT_NE(proxy2, nullptr);
    EXPECT_EQ(proxy2->originalStream(), kept1);
    // The stream holds the dimension's level as it was written.
    EXPECT_NE(std::search(kept1.begin(), kept1.end(), stored.begin() + base, stored.end()), kept1.end());
  }
}

}  // namespace

namespace {

// A row cut as written before its row level was filed.
struct RowCutWithoutLevel : YlRcBarRowCut {
  void dwgOutFields(OdDbDwgFiler* filer) const override { YlRcBarCut::dwgOutFields(filer); }
};

TEST_F(RowDimensionEditing, RowCutsKeepTheirPlacementsAndVisibility) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, NAN, 300});
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite));
    const OdArray<OdInt32> states({1, 0, 1, 1});
    cut->setBarVisibility(&states);
  }
  OdDbObjectId oldId;
  {
    OdSmartPtr<RowCutWithoutLevel> old(new RowCutWithoutLevel(), kOdRxObjAttach);
    OdArray<OdGeMatrix3d> placements({OdGeMatrix3d()});
    old->setTransMatrixArray(placements, OdArray<bool>({true}));
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    oldId = space->appendOdDbEntity(old.get());
  }
  const std::vector<OdUInt8> written = recordOf(row.cutId);
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(scratch.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  const OdDbObjectId again = back->getOdDbObjectId(row.cutId.getHandle());
  EXPECT_EQ(recordOf(again), written);
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(again.openObject(OdDb::kForRead));
  ASSERT_FALSE(cut.isNull());
  OdArray<const OdGeMatrix3d*> placements;
  cut->getTransMatrixArray(placements);
  ASSERT_EQ(placements.length(), 4u);
  EXPECT_EQ(placements[2], nullptr);
  ASSERT_NE(placements[3], nullptr);
  EXPECT_EQ(*placements[3] * OdGePoint3d::kOrigin, OdGePoint3d(300, 0, 0));
  EXPECT_EQ(vec(*cut->getBarVisibility()), (std::vector<OdInt32>{1, 0, 1, 1}));
  // The older record reads with empty lists.
  YlRcBarRowCutPtr old = YlRcBarRowCut::cast(back->getOdDbObjectId(oldId.getHandle()).openObject(OdDb::kForRead));
  ASSERT_FALSE(old.isNull());
  old->getTransMatrixArray(placements);
  EXPECT_TRUE(placements.isEmpty());
  EXPECT_TRUE(old->getBarVisibility()->isEmpty());
}

}  // namespace

namespace {

OdDbObjectId appendLine(OdDbDatabase* db, const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(a);
  line->setEndPoint(b);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(line.get());
}

OdGePoint3d startOf(const OdDbObjectId& id) { return OdDbLine::cast(id.openObject(OdDb::kForRead))->startPoint(); }

struct Moved {
  OdGePoint3d insert;
  double ratio;
  OdGePoint3d description, scheme;
};

// A dimension at (10, 0) with its line 10 above, one description and one scheme (plain lines here),
// following the cut turned by 90 degrees about the origin; under the command given, when there is one.
Moved followTurnedCut(const char16_t* command, bool withDescription) {
  ScratchDrawing scratch;
  const OdDbObjectId description = appendLine(scratch.get(), OdGePoint3d(10, 20, 0), OdGePoint3d(11, 20, 0));
  const OdDbObjectId scheme = appendLine(scratch.get(), OdGePoint3d(10, -20, 0), OdGePoint3d(11, -20, 0));
  OdDbObjectId id;
  {
    auto d = makeDim();
    d->insertPoints = OdGePoint3dArray({OdGePoint3d(10, 0, 0)});
    d->segmentVecs = OdGeVector3dArray({OdGeVector3d(100, 0, 0)});
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = 10.0;
    if (withDescription) d->appendDescId(description, 0);
    d->setSchemeIds(OdDbObjectIdArray({scheme}));
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(d.get());
  }
  static OdDbObjectId target;
  target = id;
  auto follow = [] {
    OdSmartPtr<Dim> d = OdSmartPtr<Dim>(static_cast<Dim*>(target.openObject(OdDb::kForWrite).get()));
    d->transform(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis), true, false);
  };
  if (command) {
    static void (*run)() = nullptr;
    run = follow;
    odedRegCmds()->addCommand(u"ROW_DIMENSION_TEST", command, command, 0, [](OdEdCommandContext*) { run(); });
    EXPECT_TRUE(ovhost::runCommand(command));
    odedRegCmds()->removeGroup(u"ROW_DIMENSION_TEST");
  } else {
    follow();
  }
  OdSmartPtr<Dim> d = OdSmartPtr<Dim>(static_cast<Dim*>(id.openObject(OdDb::kForRead).get()));
  return {d->insertPoints[0], d->extLineRatio, startOf(description), startOf(scheme)};
}

TEST_F(RowDimensionEditing, FollowsATurnedCut) {
  const Moved plain = followTurnedCut(nullptr, true);
  EXPECT_TRUE(plain.insert.isEqualTo(OdGePoint3d(0, 10, 0)));
  EXPECT_NEAR(plain.ratio, 0.0, 1e-9);  // the turned line lies across the unturned extension lines
  EXPECT_TRUE(plain.description.isEqualTo(OdGePoint3d(-20, 10, 0)));
  EXPECT_TRUE(plain.scheme.isEqualTo(OdGePoint3d(20, 10, 0)));
  const Moved rotating = followTurnedCut(u"ROTATE", true);
  EXPECT_TRUE(rotating.insert.isEqualTo(OdGePoint3d(0, 10, 0)));
  EXPECT_DOUBLE_EQ(rotating.ratio, 10.0);
  // Without descriptions the schemes are left alone too.
  const Moved bare = followTurnedCut(nullptr, false);
  EXPECT_TRUE(bare.scheme.isEqualTo(OdGePoint3d(10, -20, 0)));
}

}  // namespace

// A row dimension drawn: its text first in the text colour, then the dimension line, the marks and the
// extension lines, each in its colour; what the text says for each style; the dimension line at the
// first dimension point.
TEST_F(RowDimensionEditing, DrawsItsChain) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 1000);
  struct Case {
    OdInt32 style;
    const char16_t* text;  // null: none
  } cases[] = {{0, nullptr}, {1, u"1000"}, {2, u"10x100"}, {3, u"10x100=1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto d = rowDimension(row.cutId, 0, 10);
    d->reorganize(true);
    d->dimTextStyle = c.style;
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = 1000.0;
    d->setTextColor(1);
    d->setDimLineColor(2);
    d->setMarkColor(3);
    d->setExtLineColor(4);
    OdGiRecorder recorder;
    recorder.setDatabase(scratch.get());
    recorder.draw(d.get());
    std::vector<OdGiRecord> records = recorder.records();
    size_t k = 0;
    if (c.text) {
      ASSERT_GT(records.size(), 0u);
      EXPECT_EQ(records[0].kind, OdGiRecord::kText);
      EXPECT_EQ(std::u16string(records[0].text.c_str()), std::u16string(c.text));
      EXPECT_EQ(records[0].traits.color, 1);
      // Above the line.
      EXPECT_GT(records[0].points[0].y, 1000.0);
      k = 1;
    }
    ASSERT_EQ(records.size(), k + 5);
    EXPECT_EQ(records[k].kind, OdGiRecord::kPolyline);
    EXPECT_EQ(records[k].traits.color, 2);
    EXPECT_NEAR(records[k].points[0].y, 1000.0, 1e-6);
    EXPECT_NEAR(records[k].points[1].x - records[k].points[0].x, 1000.0, 1e-6);
    // Mark, extension line; mark, extension line.
    EXPECT_EQ(records[k + 1].traits.color, 3);
    EXPECT_EQ(records[k + 2].traits.color, 4);
    EXPECT_EQ(records[k + 3].traits.color, 3);
    EXPECT_EQ(records[k + 4].traits.color, 4);
    EXPECT_NEAR(records[k + 2].points[1].y, 1000.0 + d->getOverLen(), 1e-6);
    EXPECT_NEAR(records[k + 4].points[1].x, records[k].points[1].x, 1e-6);
    // The texts again without a draw; the grip offsets stay.
    d->textVecs.clear();
    d->textOffsets = OdGeVector3dArray({OdGeVector3d(1, 2, 0), OdGeVector3d(3, 4, 0)});
    EXPECT_EQ(d->refreshTexts(), eOk);
    EXPECT_EQ(d->textVecs.length(), c.text ? 1u : 0u);
    EXPECT_EQ(d->textOffsets.length(), 2u);
  }
}

// The text of a line description over bars of the dimension, and the spacing after a bar of a row:
// an index outside the bars or without placement is refused.
TEST_F(RowDimensionEditing, TextsForDescriptions) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, NAN, 300, 400});
  auto d = rowDimension(row.cutId, 0, 4);
  d->reorganize(true);
  char16_t text[Mobrel::kDescTextSize] = u"unchanged";
  const OdGiTextStyle* style = nullptr;
  OdDbObjectId layer;
  double shift = 0.0;
  struct Case {
    OdInt32 look;
    OdInt32 first, last;
    const char16_t* text;
  } cases[] = {{0, 0, 1, u""}, {1, 0, 4, u"400"}, {2, 0, 4, u"4 x 100"}, {3, 0, 4, u"4 x 100 = 400"},
               {3, 3, 3, u"0"}};
  for (const Case& c : cases) {
    d->dimTextStyle = c.look;
    ASSERT_EQ(d->getDimTextParams(OdDbObjectId(), c.first, c.last, style, layer, text, shift), eOk);
    EXPECT_EQ(std::u16string(text), std::u16string(c.text)) << c.look;
    EXPECT_EQ(style, &d->textStyle);
  }
  EXPECT_EQ(shift, d->textShift);
  // A description that is not the dimension's.
  EXPECT_EQ(d->getDimTextParams(row.cutId, 0, 1, style, layer, text, shift), 353);
  // Single cuts: an index outside the cuts.
  auto singles = makeDim();
  singles->isARow = false;
  singles->barIds = OdDbObjectIdArray({row.cutId});
  singles->dimTextStyle = 1;
  lstrcpynW(text, u"kept", Mobrel::kDescTextSize);
  EXPECT_EQ(singles->getDimTextParams(OdDbObjectId(), 0, 1, style, layer, text, shift), 21);
  EXPECT_EQ(singles->getDimTextParams(OdDbObjectId(), -1, 0, style, layer, text, shift), 21);
  EXPECT_EQ(std::u16string(text), u"kept");

  // The spacing after a bar: 21 outside the row, 5 without a placement, otherwise its storage value.
  struct Spacing {
    int first;
    Orva::ErrorStatus status;
  } spacings[] = {{-1, 21}, {4, 21}, {1, 5}, {2, 5}, {3, 0}};
  d->dimTextStyle = 1;
  for (const Spacing& s : spacings) {
    lstrcpynW(text, u"kept", Mobrel::kDescTextSize);
    EXPECT_EQ(d->getDistAmongBars(OdDbObjectId(), s.first, s.first + 1, text, false), s.status) << s.first;
    if (s.status != 0) EXPECT_EQ(std::u16string(text), u"kept") << s.first;
  }
}

// Straight bars lying in the row's plane, laid across Y as a plan's bottom layer is: seen in the plan, and
// in a mirrored cut view whose Y runs to the left (each bar's Z axis lies across the run there), with the
// direction their run takes in each.
struct InPlaneView {
  const char* name;
  OdGeMatrix3d cut;
  OdGeVector3d run;
};
std::vector<InPlaneView> inPlaneViews() {
  OdGeMatrix3d mirrored;
  mirrored.setCoordSystem(OdGePoint3d(3700, 0, -500), OdGeVector3d::kZAxis, -OdGeVector3d::kXAxis,
                          OdGeVector3d::kYAxis);
  return {{"plan", OdGeMatrix3d::kIdentity, OdGeVector3d::kYAxis}, {"cut view", mirrored, -OdGeVector3d::kXAxis}};
}

// Straight bars lying in the row's plane, laid across Y as a plan's bottom layer is (each bar's Z axis
// the row's normal, towards the viewer in the plan): the chain measures along the run of the bars, in the
// plan and in a mirrored cut view whose Y runs to the left, whatever the Z axis shows there.
TEST_F(RowDimensionEditing, MeasuresAlongTheRunOfBarsLyingInTheRowsPlane) {
  ScratchDrawing scratch;
  OdDbObjectId definition;
  ASSERT_EQ(YlRcBarItems(scratch.get()).mergeDef(makeBar({{0, 0, 0}, {0.96, 0, 0}}).get(), definition), 0);
  YlRcBarRowReferencePtr reference = YlRcBarRowReference::createObject();
  reference->barDefinitionId = definition;
  reference->angleInsert = -1.0;
  reference->createPoly(OdGePoint3dArray({OdGePoint3d(130, -441, 0), OdGePoint3d(130, 359, 0)}),
                        OdGeDoubleArray({0.0, 0.0}), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  reference->appendDist(4.0, 200.0);
  OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId referenceId = space->appendOdDbEntity(reference.get());
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (int i = 0; i < 5; ++i) {
    placements.append(OdGeMatrix3d::translation(OdGeVector3d(130, -441 + 200.0 * i, 0)));
    inCut.append(true);
  }
  for (const InPlaneView& v : inPlaneViews()) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(referenceId);
    cut->setTransMatrixArray(placements, inCut);
    cut->setCutMatrixC(v.cut);
    const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
    cut.release();
    auto d = rowDimension(cutId, 0, 4);
    d->reorganize(true);
    d->isRegular = false;  // measured along the row's direction, not bar to bar
    OdArray<OdInt32> segments;
    OdGeDoubleArray distances;
    ASSERT_TRUE(d->calculateSegments(segments, &distances, false, false)) << v.name;
    EXPECT_EQ(vec(segments), (std::vector<OdInt32>{0, 4})) << v.name;
    ASSERT_EQ(distances.length(), 4u) << v.name;
    for (double gap : distances) EXPECT_NEAR(gap, 200.0, 1e-6) << v.name;
    EXPECT_TRUE(d->realDirVec.isParallelTo(v.run)) << v.name;
    char16_t text[Mobrel::kDescTextSize] = {};
    const OdGiTextStyle* style = nullptr;
    OdDbObjectId layer;
    double shift = 0.0;
    d->dimTextStyle = 1;
    ASSERT_EQ(d->getDimTextParams(OdDbObjectId(), 0, 4, style, layer, text, shift), eOk) << v.name;
    EXPECT_EQ(std::u16string(text), u"800") << v.name;
    d->metricFactor = 1.0;
    ASSERT_EQ(d->getNumBarsInM(OdDbObjectId(), 0, 4, text, false), eOk) << v.name;
    EXPECT_EQ(std::u16string(text), u"5.000000") << v.name;  // bars per metre
  }
}

// The same bars as single cuts (laid one by one): the chain over the cuts measures along their run too,
// in the plan and in the mirrored cut view where each bar's Z axis lies across the run.
TEST_F(RowDimensionEditing, MeasuresAlongTheRunOfSingleCutsLyingInTheirPlane) {
  ScratchDrawing scratch;
  OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (const InPlaneView& v : inPlaneViews()) {
    OdDbObjectIdArray cuts;
    for (int i = 0; i < 5; ++i) {
      YlRcBarCutPtr cut = YlRcBarCut::createObject();
      cut->setCutMatrixC(v.cut);
      cut->setBarMatTransForm(OdGeMatrix3d::translation(OdGeVector3d(130, -441 + 200.0 * i, 0)));
      cuts.append(space->appendOdDbEntity(cut.get()));
    }
    auto d = makeDim();
    d->isARow = false;
    d->isRegular = false;
    d->barIds = cuts;
    d->firstDescribedBar = 0;
    d->lastDescribedBar = 4;
    d->realDirVec = OdGeVector3d::kXAxis;
    OdArray<OdInt32> segments;
    OdGeDoubleArray distances;
    ASSERT_TRUE(d->calculateSegments(segments, &distances, false, false)) << v.name;
    ASSERT_EQ(distances.length(), 4u) << v.name;
    for (double gap : distances) EXPECT_NEAR(gap, 200.0, 1e-6) << v.name;
    EXPECT_TRUE(d->realDirVec.isParallelTo(v.run)) << v.name;
  }
}

// Explode: the dimension's pieces on its layer in drawing order (text, line, marks and extension lines),
// then the pieces of each description in the order of the list; the dimension stays as it was.
TEST_F(RowDimensionEditing, ExplodesIntoItsPiecesThenItsDescriptions) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const Row row = makeRow(db, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 1000);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  auto d = rowDimension(row.cutId, 0, 10);
  d->reorganize(true);
  d->dimTextStyle = 2;
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 1000.0;
  // Two "descriptions" that explode into one and two lines.
  OdDbObjectIdArray descriptions;
  for (int pieces = 1; pieces <= 2; ++pieces) {
    OdSmartPtr<OdDbPolyline> p = OdDbPolyline::createObject();
    for (int v = 0; v <= pieces; ++v) p->addVertexAt(v, OdGePoint2d(v * 10.0, 5000.0 + pieces));
    descriptions.append(space->appendOdDbEntity(p.get()));
  }
  const OdDbObjectId dimId = space->appendOdDbEntity(d.get());
  d->appendDescId(descriptions[1], 0);
  d->appendDescId(descriptions[0], 1);
  OdDbObjectId layer = d->layerId();
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(d->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 6u + 3u);
  EXPECT_TRUE(pieces[0]->isKindOf(OdDbText::desc()) || pieces[0]->isKindOf(OdDbMText::desc()));
  for (unsigned i = 0; i < 6; ++i) {
    OdDbEntity* e = OdDbEntity::cast(pieces[i]).get();
    ASSERT_TRUE(e) << i;
    EXPECT_EQ(e->layerId(), layer) << i;
  }
  // The descriptions' lines: the second description first.
  for (unsigned i = 6; i < 9; ++i) {
    OdDbLine* line = OdDbLine::cast(pieces[i]).get();
    ASSERT_TRUE(line) << i;
    EXPECT_NEAR(line->startPoint().y, i < 8 ? 5002.0 : 5001.0, 1e-9) << i;
  }
  EXPECT_FALSE(dimId.isErased());
}

// The marking of a range: a red line 0.5 wide for markSize 2 with arrowheads 2 long and 1.072 wide at
// the back; the range snapped to the nearest anchors, ties to the later one; a chain without points marks
// nothing (147); a point snapped past a first segment that is not there stays.
TEST_F(RowDimensionEditing, MarksABarRange) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const Row row = makeRow(db, {0, 100, 200, 300, 400}, 400);
  auto d = rowDimension(row.cutId, 0, 4);
  d->reorganize(true);
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 100.0;
  d->setMarkSize(2.0);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(d.get());
  OdDbObjectIdArray ids;
  ASSERT_EQ(d->getSubDimEnts(true, 0, 0, ids), eOk);
  ASSERT_EQ(ids.length(), 3u);
  OdSmartPtr<OdDbPolyline> line = ids[0].safeOpenObject();
  EXPECT_EQ(line->colorIndex(), 1);
  double w0 = 0, w1 = 0;
  line->getWidthsAt(0, w0, w1);
  EXPECT_DOUBLE_EQ(w0, 0.5);
  OdGePoint3d p0, p1;
  line->getPointAt(0, p0);
  line->getPointAt(1, p1);
  EXPECT_NEAR(p0.distanceTo(p1), 400.0, 1e-6);
  OdSmartPtr<OdDbSolid> arrow = ids[1].safeOpenObject();
  EXPECT_EQ(arrow->colorIndex(), 1);
  OdGePoint3d a, tip, b;
  arrow->getPointAt(0, a);
  arrow->getPointAt(1, tip);
  arrow->getPointAt(2, b);
  EXPECT_NEAR(a.distanceTo(b), 1.0718, 1e-4);
  EXPECT_NEAR(tip.distanceTo(a + (b - a) / 2.0), 2.0, 1e-9);
  EXPECT_TRUE(tip.isEqualTo(p0));

  // Anchors at bars 0, 2 and 4: bar 1 lies as near to 0 as to 2 and goes to 2; bar 3 to 4.
  d->subDimAnchors.clear();
  for (OdInt32 bar : {0, 2, 4}) {
    YlShBarRowDimension::SubDimAnchor anchor;
    anchor.barIndex = bar;
    anchor.atBar = true;
    d->subDimAnchors.append(anchor);
  }
  int from = -5, to = -5;
  bool skip = true;
  d->subDimRange(false, 1, 3, 3, false, from, to, skip);
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 2);
  EXPECT_FALSE(skip);

  auto empty = makeDim();
  empty->insertPoints.clear();
  ids.clear();
  EXPECT_EQ(empty->getSubDimEntsStraight(true, 0, 0, ids), 147);
  EXPECT_TRUE(ids.isEmpty());
  empty->segmentVecs.clear();
  OdGePoint3d point(7, 8, 0);
  empty->fitPointToSubDim(point, OdGePoint3dArray({OdGePoint3d()}), OdGeVector3dArray({OdGeVector3d()}), true);
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(7, 8, 0)));
}

// Through the host program: EXPLODE of a drawing with a row, its cut and two dimensions leaves lines,
// solids and texts on each dimension's layer in place of the dimensions, and its DXF audits clean.
TEST_F(RowDimensionEditing, ExplodedThroughTheHostProgram) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-explode-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::set<OdUInt64> dimensions;
  {
    ScratchDrawing scratch;
    OdDbDatabase* db = scratch.get();
    const Row row = makeRow(db, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 1000);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"DIMENSIONS");
    const OdDbObjectId layerId = layers->add(layer.get());
    for (OdInt32 style : {2, 3}) {
      auto d = rowDimension(row.cutId, 0, 10);
      d->reorganize(true);
      d->dimTextStyle = style;
      d->extLineVec = OdGeVector3d::kYAxis;
      d->extLineRatio = 1000.0 * style;
      d->setLayer(layerId);
      dimensions.insert(static_cast<OdUInt64>(space->appendOdDbEntity(d.get()).getHandle()));
    }
    space.release();
    layers.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  const std::string output =
      runHost(dir,
              "OPEN\n" + (dir / "in.dwg").string() + "\nEXPLODE\nALL\n\nSAVEAS\n" + (dir / "exploded.dwg").string() +
                  "\nDXFOUT\n" + (dir / "exploded.dxf").string() + "\n",
              "/ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoDescription.orx ");
  EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
  EXPECT_EQ(output.find("YlShBarRowDimension cannot be exploded"), std::string::npos) << output;
  OdDbDatabasePtr back = odDbReadFile(OdString(win::utf8ToUtf16((dir / "exploded.dwg").string()).c_str()));
  ASSERT_FALSE(back.isNull()) << output;
  std::map<std::string, int> kinds;
  {
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->objectId().safeOpenObject();
      EXPECT_EQ(dimensions.count(static_cast<OdUInt64>(it->objectId().getHandle())), 0u) << "a dimension stayed";
      const std::string name = win::utf16ToUtf8(e->isA()->name().c_str());
      if (name == "OdDbLine" || name == "OdDbSolid" || name == "OdDbText" || name == "OdDbArc") {
        ++kinds[name];
        OdDbLayerTableRecordPtr layer = e->layerId().safeOpenObject();
        EXPECT_EQ(std::string(win::utf16ToUtf8(layer->getName().c_str())), "DIMENSIONS") << name;
      }
    }
  }
  back.release();
  // Per dimension: the text, the line and two extension lines; two filled arrows.
  EXPECT_EQ(kinds["OdDbLine"], 6) << output;
  EXPECT_EQ(kinds["OdDbSolid"], 4) << output;
  EXPECT_EQ(kinds["OdDbText"], 2) << output;
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "exploded.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    std::ifstream report;
    EXPECT_EQ(std::system(audit.c_str()), 0);
    report.open(dir / "audit.txt");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("No errors found"), std::string::npos) << text;
  }
  fs::remove_all(dir);
}

// The texts a dimension draws on the recorder, in order.
std::vector<std::u16string> drawnTexts(OdGiRecorder& recorder, OdDbDatabase* db, const OdDbEntity* dimension) {
  recorder.setDatabase(db);
  recorder.draw(dimension);
  std::vector<std::u16string> texts;
  for (const OdGiRecord& r : recorder.records())
    if (r.kind == OdGiRecord::kText) texts.push_back(r.text.c_str());
  return texts;
}

// The example drawing: a straight row of 11 bars at 4 x 100 then 6 x 150 whose laying line runs from end
// bar to end bar, one dimension of the whole row per text style, one of all bars with its texts in the
// line, and one per mark kind; every text as drawn, then the drawing and its list kept in examples/ with
// a picture of it.
TEST_F(RowDimensionEditing, ExampleDrawing) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(ORVA_SOURCE_DIR) / "examples";
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-example-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Made {
    OdUInt64 handle;
    std::string kind;
  };
  std::vector<Made> made;
  {
    ScratchDrawing scratch;
    OdDbDatabase* db = scratch.get();
    const Row row = makeRow(db, {0, 100, 200, 300, 400, 550, 700, 850, 1000, 1150, 1300}, 1300, 0, 0,
                            {{0, 0, 0}, {0, 0.2, 0}}, {{4, 100}, {6, 150}});
    made.push_back({static_cast<OdUInt64>(row.referenceId.getHandle()), "bar row reference (laying line 0 to 1300)"});
    made.push_back({static_cast<OdUInt64>(row.cutId.getHandle()), "row cut, 11 bars in section, 4 x 100 then 6 x 150"});
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    {
      // The cut view of the row, drawn at the model's scale.
      YlRcCutViewPtr view = YlRcCutView::createObject();
      view->setScaleFactor(1.0);
      view->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
      view->appendBarCutId(row.cutId);
      const OdDbObjectId viewId = space->appendOdDbEntity(view.get());
      {
        YlRcBarCutPtr cut = row.cutId.safeOpenObject(OdDb::kForWrite);
        cut->setCutViewId(viewId);
        cut->setScaleMatrix(OdGeMatrix3d::kIdentity);
      }
      // Framed around its cut as the command that makes a view leaves it.
      view->updateExtents(false);
      made.push_back({static_cast<OdUInt64>(viewId.getHandle()), "cut view of the row, scale matrix the identity"});
    }
    struct Look {
      std::string kind;
      OdInt32 style;
      bool allBars;
      OdInt32 mark;  // -1: the default
      std::vector<std::u16string> texts;
    };
    const std::vector<Look> looks = {
        {"whole row, text style 0", 0, false, -1, {}},
        // The length only, to the points halfway across the wider gap.
        {"whole row, text style 1", 1, false, -1, {u"475", u"825"}},
        {"whole row, text style 2", 2, false, -1, {u"4x100", u"6x150"}},
        {"whole row, text style 3", 3, false, -1, {u"4x100=400", u"6x150=900"}},
        {"all bars, texts in the line", 1, true, -1, {}},
        {"whole row, half arrows", 2, false, 1, {u"4x100", u"6x150"}},
        {"whole row, open arrows", 2, false, 2, {u"4x100", u"6x150"}},
        {"whole row, filled arrows", 2, false, 3, {u"4x100", u"6x150"}},
        {"whole row, circles", 2, false, 4, {u"4x100", u"6x150"}},
        {"whole row, dots", 2, false, 5, {u"4x100", u"6x150"}},
        {"whole row, ticks", 2, false, 6, {u"4x100", u"6x150"}},
    };
    double ratio = 600.0;
    for (const Look& look : looks) {
      SCOPED_TRACE(look.kind);
      auto d = rowDimension(row.cutId, 0, 10);
      d->reorganize(true);
      d->setIsRegular(true);
      d->dimTextStyle = look.style;
      d->dimAllBars = look.allBars;
      if (look.allBars) d->setTextAbove(false);
      if (look.mark >= 0) {
        d->setOuterMark(look.mark);
        d->setInnerMark(look.mark);
      }
      d->reorganize(false);
      d->extLineVec = OdGeVector3d::kYAxis;
      d->extLineRatio = ratio;
      ratio += 600.0;
      OdGiRecorder recorder;
      const std::vector<std::u16string> texts = drawnTexts(recorder, db, d.get());
      if (look.allBars) {
        // One text per spacing, as displayed: the all-bars texts keep their trailing zeros.
        ASSERT_EQ(texts.size(), 10u);
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], texts[i < 4 ? 0 : 4]) << i;
        EXPECT_EQ(texts[0], u"100");
        EXPECT_EQ(texts[4], u"150");
      } else {
        EXPECT_EQ(texts, look.texts);
      }
      made.push_back({static_cast<OdUInt64>(space->appendOdDbEntity(d.get()).getHandle()), look.kind});
      d->notifyObjects();  // as the commands leave a dimension: listed with the cut it measures
    }
    // Beside them: all bars of a row whose laying line runs 50 past its end bars, with the bounces.
    const Row bounced = makeRow(db, {50, 150, 250, 350, 450, 550, 650, 750, 850, 950, 1050}, 1100, 50, 50,
                                {{0, 0, 0}, {0, 0.2, 0}}, {}, -3000.0);
    made.push_back({static_cast<OdUInt64>(bounced.referenceId.getHandle()),
                    "bar row reference at y -3000 (laying line 0 to 1100)"});
    made.push_back({static_cast<OdUInt64>(bounced.cutId.getHandle()), "row cut, 11 bars at 100, 50 from each end"});
    {
      auto d = rowDimension(bounced.cutId, 0, 10);
      d->reorganize(true);
      d->setIsRegular(true);
      d->dimAllBars = true;
      d->dimFirstAndLast = d->dimFirstAndLastDist = true;
      d->dimTextStyle = 1;
      d->reorganize(false);
      d->extLineVec = OdGeVector3d::kYAxis;
      d->extLineRatio = 600.0;
      OdGiRecorder recorder;
      const std::vector<std::u16string> texts = drawnTexts(recorder, db, d.get());
      std::vector<std::u16string> expected(10, u"100");
      expected.insert(expected.begin(), u"50");
      expected.push_back(u"50");
      EXPECT_EQ(texts, expected);
      made.push_back({static_cast<OdUInt64>(space->appendOdDbEntity(d.get()).getHandle()),
                      "all bars with the bounces (first and last bar with their distances)"});
      d->notifyObjects();
    }
    // The straight-arc form over 7 bars on a circle of radius 1000.
    const OdDbObjectId arcCut = makeArcRow(db, OdGePoint3d(3000, -3000, 0));
    made.push_back({static_cast<OdUInt64>(arcCut.getHandle()), "row cut, 7 bars 10 degrees apart on a circle of radius 1000"});
    {
      auto d = rowDimension(arcCut, 0, 6);
      d->reorganize(true);
      d->setIsStraightArc(true);
      d->setDimDirection(false);
      d->dimTextStyle = 2;
      d->extLineVec = OdGeVector3d::kYAxis;
      d->extLineRatio = 300.0;
      OdGiRecorder recorder;
      const std::vector<std::u16string> texts = drawnTexts(recorder, db, d.get());
      bool arc = false;
      for (const OdGiRecord& r : recorder.records()) arc = arc || r.kind == OdGiRecord::kCircularArc;
      EXPECT_TRUE(arc);
      // The spacing is the chord between neighbouring bars: 2000 sin 5 degrees.
      EXPECT_EQ(texts, (std::vector<std::u16string>{u"6x174"}));
      made.push_back({static_cast<OdUInt64>(space->appendOdDbEntity(d.get()).getHandle()),
                      "straight-arc form, text style 2"});
      d->notifyObjects();
    }
    space.release();
    const ElementCut element = placeInElementCut(db, std::vector<OdDbObjectId>{row.cutId, bounced.cutId, arcCut});
    made.push_back({static_cast<OdUInt64>(element.element.getHandle()), "formwork element of the rows"});
    made.push_back({static_cast<OdUInt64>(element.cut.getHandle()),
                    "its formwork cut \"A\" in the XY plane, listing the three row references"});
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "row-dimensions.dwg").string()).c_str()));
  }
  // The kept drawing is renewed when asked (ORVA_WRITE_EXAMPLES) or missing; otherwise the run works on
  // its own copy and leaves the kept files as they are.
  const bool renew = std::getenv("ORVA_WRITE_EXAMPLES") || !fs::exists(examples / "row-dimensions.dwg");
  const fs::path out = renew ? examples : dir;
  fs::create_directories(out);
  if (renew)
    fs::copy_file(dir / "row-dimensions.dwg", examples / "row-dimensions.dwg", fs::copy_options::overwrite_existing);
  {
    std::ofstream list(out / "row-dimensions.md");
    list << "# row-dimensions.dwg\n\nWritten by `RowDimensionEditing.ExampleDrawing` "
            "(rebar/description/dimensions/tests), renewed when run with ORVA_WRITE_EXAMPLES set. Default\n"
            "settings; the bars stand in the XY plane, the dimension lines 600 apart above them; each dimension is\n"
            "listed with the row cut it measures, as the commands leave it. A picture: row-dimensions.png (PNGOUT).\n\n"
            "| handle | kind |\n|---|---|\n";
    for (const Made& m : made) {
      char handle[32];
      std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(m.handle));
      list << "| " << handle << " | " << m.kind << " |\n";
    }
  }
  if (!renew)
    expectExampleIsCurrent(dir / "row-dimensions.dwg", examples / "row-dimensions.dwg", dir / "row-dimensions.md",
                           examples / "row-dimensions.md");
  const std::string output = runHost(dir,
                                     "OPEN\n" + (out / "row-dimensions.dwg").string() + "\nPNGOUT\n" +
                                         (out / "row-dimensions.png").string() + "\n\n\n",
                                     "/ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoDescription.orx ");
  EXPECT_TRUE(fs::exists(out / "row-dimensions.png")) << output;
  EXPECT_EQ(output.find("skipped YlShBarRowDimension"), std::string::npos) << output;
  fs::remove_all(dir);
}


// The arc form over 7 bars on a circle of radius 1000: every dimension point on the dimension arc (the
// bars' arc moved by the extension vector), its middle halfway between the end bars; the marking is an arc.
TEST_F(RowDimensionEditing, ArcFormOnACircle) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const double r = 1000.0, step = M_PI / 18.0;
  const OdDbObjectId cutId = makeArcRow(db, OdGePoint3d::kOrigin);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  auto d = rowDimension(cutId, 0, 6);
  d->reorganize(true);
  d->setIsStraightArc(true);
  d->setDimDirection(false);
  d->extLineVec = OdGeVector3d::kYAxis;
  d->extLineRatio = 100.0;
  space->appendOdDbEntity(d.get());
  OdArray<bool> drawn;
  OdGePoint3dArray starts;
  OdGeVector3dArray extVecs, dimVecs;
  OdGeCircArc3d arc;
  d->getDimDrawParams(drawn, starts, extVecs, dimVecs, arc, true);
  ASSERT_FALSE(starts.isEmpty());
  EXPECT_NEAR(arc.radius(), r, 1e-6);
  EXPECT_TRUE(arc.center().isEqualTo(OdGePoint3d(0, 100, 0), OdGeTol(1e-6)));
  for (unsigned i = 0; i < starts.length(); ++i)
    EXPECT_NEAR((starts[i] + dimVecs[i]).distanceTo(arc.center()), r, 1e-6) << i;
  const OdGePoint3d middle = d->dimArcMidPoint;
  EXPECT_NEAR(middle.x, r * std::cos(3 * step), 1e-6);
  EXPECT_NEAR(middle.y, 100 + r * std::sin(3 * step), 1e-6);
  OdDbObjectIdArray ids;
  ASSERT_EQ(d->getSubDimEnts(true, 0, 6, ids), eOk);
  ASSERT_EQ(ids.length(), 3u);
  OdDbObjectPtr first = ids[0].safeOpenObject();
  EXPECT_TRUE(first->isKindOf(OdDbArc::desc()));
}

// Bars per metre over spacings stored as 0.2 and 0.25: the smaller count first; one spacing: one value.
TEST_F(RowDimensionEditing, BarsPerMetre) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 200, 400, 650, 900}, 900, 0, 0, {{0, 0, 0}, {0, 0.2, 0}},
                          {{2, 200}, {2, 250}});
  auto d = rowDimension(row.cutId, 0, 4);
  d->reorganize(true);
  // The drawing's unit factor, from the first spacing as stored.
  char16_t text[Mobrel::kDescTextSize] = {};
  d->metricFactor = 1.0;
  ASSERT_EQ(d->getDistAmongBars(OdDbObjectId(), 0, 1, text, false), eOk);
  const double stored = std::atof(win::utf16ToUtf8(text).c_str());
  ASSERT_GT(stored, 0.0);
  // Real lengths scaled so that the spacings are stored as 0.2 and 0.25.
  d->metricFactor = 0.2 / stored;
  ASSERT_EQ(d->getNumBarsInM(OdDbObjectId(), 0, 4, text, false), eOk);
  EXPECT_EQ(std::u16string(text), u"4.000000 - 5.000000");
  ASSERT_EQ(d->getNumBarsInM(OdDbObjectId(), 0, 1, text, false), eOk);
  EXPECT_EQ(std::u16string(text), u"5.000000");
}

// A dimension open for read whose rows would need regathering (the same row twice) still draws.
TEST_F(RowDimensionEditing, DrawsWhileItsRowsWaitForRegathering) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const Row row = makeRow(db, {0, 100, 200, 300, 400}, 400);
  OdDbObjectId id;
  {
    auto d = rowDimension(row.cutId, 0, 4);
    d->reorganize(true);
    d->dimTextStyle = 1;
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = 1000.0;
    d->barIds.append(row.cutId);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(d.get());
  }
  OdDbObjectPtr reading = id.safeOpenObject(OdDb::kForRead);
  OdGiRecorder recorder;
  const std::vector<std::u16string> texts = drawnTexts(recorder, db, OdDbEntity::cast(reading).get());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"400"}));
}
