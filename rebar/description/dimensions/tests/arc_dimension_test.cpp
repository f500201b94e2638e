// The arc row dimension: its record, centre and segments, texts, drawing, grips and the queries the
// description commands ask of it, over rows of radial bars.
#include <cmath>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "description_module.h"
#include "row_fixture.h"
#include "win/text.h"

namespace {

struct Arc : YlShBarArcDimension {
  using YlShBarArcDimension::barExtentVecs;
  using YlShBarArcDimension::barIds;
  using YlShBarArcDimension::calculateAngle;
  using YlShBarArcDimension::calculateParams;
  using YlShBarArcDimension::calculatePoints;
  using YlShBarArcDimension::calculateSegments;
  using YlShBarArcDimension::clockwise;
  using YlShBarArcDimension::descIds;
  using YlShBarArcDimension::dimPoints;
  using YlShBarArcDimension::dimTextStyle;
  using YlShBarArcDimension::firstDescribedBar;
  using YlShBarArcDimension::getCutRadius;
  using YlShBarArcDimension::getDistAmongBars;
  using YlShBarArcDimension::getPointBetween;
  using YlShBarArcDimension::insertPoints;
  using YlShBarArcDimension::lastDescribedBar;
  using YlShBarArcDimension::metricFactor;
  using YlShBarArcDimension::radius;
  using YlShBarArcDimension::ratedDist;
  using YlShBarArcDimension::rowCenter;
  using YlShBarArcDimension::stringCount;
  using YlShBarArcDimension::strings;
  using YlShBarArcDimension::subDimAnchors;
  using YlShBarArcDimension::textHeight;
  using YlShBarArcDimension::textOffsets;
  using YlShBarArcDimension::textVecs;
  using YlShBarArcDimension::outerIndices;
  using YlShBarArcDimension::minBounce;
};
typedef OdSmartPtr<Arc> ArcPtr;

constexpr double kDeg = M_PI / 180.0;

// A row cut of radial bars about the origin, from radius `rNear` to `rFar` (drawing units), at the given angles in degrees
// (NAN: not in the cut). With `asPoints` the bars stand across the cut at `rNear`.
Row makeFan(OdDbDatabase* db, std::initializer_list<double> degrees, double rNear = 1000.0, double rFar = 1200.0,
            bool asPoints = false) {
  OdDbObjectId definition;
  YlRcBarDefinitionPtr bar = asPoints ? makeBar({{0, 0, 0}, {0.2, 0, 0}})
                                      : makeBar({{rNear / 1000.0, 0, 0}, {rFar / 1000.0, 0, 0}});
  EXPECT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = definition;
  row->angleInsert = -1.0;
  OdGePoint3dArray path;
  path.append(OdGePoint3d(0, 0, 0));
  path.append(OdGePoint3d(1000, 0, 0));
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  row->appendDist(static_cast<double>(degrees.size() - 1), 100.0);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  Row made;
  made.referenceId = space->appendOdDbEntity(row.get());
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(made.referenceId);
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (double a : degrees) {
    OdGeMatrix3d m = OdGeMatrix3d::rotation(std::isnan(a) ? 0.0 : a * kDeg, OdGeVector3d::kZAxis);
    if (asPoints)
      m = m * OdGeMatrix3d::translation(OdGeVector3d(rNear, 0, 0)) * OdGeMatrix3d::rotation(-M_PI / 2, OdGeVector3d::kYAxis);
    placements.append(m);
    inCut.append(!std::isnan(a));
  }
  cut->setTransMatrixArray(placements, inCut);
  made.cutId = space->appendOdDbEntity(cut.get());
  return made;
}

std::vector<OdInt32> vec(const OdArray<OdInt32>& a) { return std::vector<OdInt32>(a.begin(), a.end()); }

std::vector<std::string> texts(const Arc& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.stringCount(); ++i) {
    const char16_t* t = d.strings.partAt(i).getString();
    out.push_back(t ? win::utf16ToUtf8(t) : "");
  }
  return out;
}

class ArcDimension : public ::testing::Test {
protected:
  void SetUp() override { loadDimensionModules(); }

  // An arc dimension of bars first to last of the cut, in model space, its arc at `cutRadius`.
  ArcPtr placed(const OdDbObjectId& cut, OdInt32 first, OdInt32 last, double cutRadius = 1300.0,
                OdInt32 rated = 0, OdInt32 style = 0) {
    ArcPtr d(new Arc(), kOdRxObjAttach);
    d->barIds = OdDbObjectIdArray({cut});
    d->firstDescribedBar = first;
    d->lastDescribedBar = last;
    d->ratedDist = rated;
    d->dimTextStyle = style;
    d->reorganize(false);
    d->setCutRadius(cutRadius);
    d->reorganize(false);
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(d.get());
    return d;
  }

  ScratchDrawing scratch;
};

}  // namespace

TEST_F(ArcDimension, Registration) {
  EXPECT_EQ(YlShBarArcDimension::desc()->name(), OdString(u"YlShBarArcDimension"));
  EXPECT_EQ(YlShBarArcDimension::desc()->myParent(), YlShBarRowDimension::desc());
  EXPECT_EQ(YlShBarArcDimension::desc()->appName(), OdString(u"YlShBarArcDimension | Description: MOBREL+ RC"));
  EXPECT_EQ(YlShBarArcDimension::desc()->proxyFlags(), 1);
}

// The centre and the breaks: the first comparison is made between the second and the third space.
TEST_F(ArcDimension, CentreAndSegments) {
  struct Case {
    const char* name;
    std::initializer_list<double> degrees;
    std::vector<OdInt32> segments;
  } cases[] = {
      {"two bars draw nothing", {0, 10}, {}},
      {"three equal spaces", {0, 10, 20}, {0, 2}},
      {"first space differs: no break at the second bar", {0, 5, 15, 25}, {0, 3}},
      {"third space differs: a break at the third bar", {0, 10, 20, 25}, {0, 2, 3}},
      {"clockwise row", {20, 10, 0}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Row row = makeFan(scratch.get(), c.degrees);
    ArcPtr d = placed(row.cutId, 0, static_cast<OdInt32>(c.degrees.size()) - 1);
    EXPECT_TRUE(d->rowCenter.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(1e-6))) << d->rowCenter.x << " " << d->rowCenter.y;
    OdArray<OdInt32> segments;
    ASSERT_TRUE(d->calculateSegments(segments, nullptr, false, false));
    EXPECT_EQ(vec(segments), c.segments);
    // Near ends first.
    ASSERT_EQ(d->dimPoints.length(), 2 * c.degrees.size());
    EXPECT_NEAR(d->dimPoints[0].distanceTo(OdGePoint3d::kOrigin), 1000.0, 1e-6);
    EXPECT_NEAR(d->dimPoints[1].distanceTo(OdGePoint3d::kOrigin), 1200.0, 1e-6);
    EXPECT_EQ(d->insertPoints.length(), c.segments.size());
  }
  // The sense follows the row and signs the angles.
  const Row ccw = makeFan(scratch.get(), {0, 10, 20});
  ArcPtr d = placed(ccw.cutId, 0, 2);
  EXPECT_TRUE(d->clockwise);
  EXPECT_NEAR(d->calculateAngle(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis), M_PI / 2, 1e-12);
  const Row cw = makeFan(scratch.get(), {20, 10, 0});
  ArcPtr e = placed(cw.cutId, 0, 2);
  EXPECT_FALSE(e->clockwise);
  EXPECT_NEAR(e->calculateAngle(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis), M_PI / 2 - 2 * M_PI, 1e-12);
}

// Bars perpendicular to the cut are points: the centre comes from their placements' diagonals and from the
// circle through three near ends.
TEST_F(ArcDimension, BarsSeenAsPoints) {
  const Row row = makeFan(scratch.get(), {0, 10, 20, 30}, 1000.0, 1000.0, true);
  ArcPtr d = placed(row.cutId, 0, 3);
  OdArray<OdInt32> segments;
  d->dimPoints.clear();
  ASSERT_TRUE(d->calculateSegments(segments, nullptr, false, false));
  EXPECT_EQ(vec(segments), std::vector<OdInt32>({0, 3}));
}

TEST_F(ArcDimension, TextsByStyleAndRatedPoint) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  struct Case {
    OdInt32 rated, style;
    const char* text;
  } cases[] = {
      // 20 degrees at radius 1000, 1100 and 1200: 349.07, 383.97, 418.88.
      {0, 0, "2x175=349"},
      {1, 0, "2x192=384"},
      {2, 0, "2x209=419"},
      {0, 1, "349"},
      {0, 2, "2x175"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ArcPtr d = placed(row.cutId, 0, 2, 1300.0, c.rated, c.style);
    EXPECT_EQ(texts(*d), std::vector<std::string>({c.text}));
  }
}
