// Angle, tolerance and arc routines, the formwork lookups and the drawing-table lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "FormworkLookups.h"
#include "GiTextStyle.h"
#include "OvEd.h"
#include "PitchDimension.h"
#include "RxDynamicLinker.h"
#include "SchemeAngles.h"
#include "SchemeSubRecords.h"
#include "SchemeTables.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "geometry_env.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kFull = 6.28318530718;
}  // namespace

TEST(SchemeAngles, TextAnglesStayUpright) {
  struct Case {
    double angle, normalized;
  } cases[] = {
      {kPi, 0.000001},  // pi less pi less 0.000001
      {4, 4 - 3.141591653589793},
      {-0.5, kFull - 0.5 - 3.141591653589793},
      {1, 1},
      {kFull, 0},
      {6.2831850, 0},   // within 1e-6 of a full turn
      {kFull + 1, 1},
      {1e300, std::fmod(1e300, kFull) >= kPi ? std::fmod(1e300, kFull) - 3.141591653589793 : std::fmod(1e300, kFull)},
  };
  for (const Case& c : cases) {
    double a = c.angle;
    NormalizeTextAngle(a);
    EXPECT_NEAR(a, c.normalized, 1e-12) << c.angle;
  }
}

// Every place that turns a text or a bar round to read it upside-up turns it between 95 and 275 degrees
// from its reading direction; both bounds themselves read forward.
TEST(SchemeAngles, NinetyFiveAndTwoHundredSeventyFiveDegreesBothReadForward) {
  struct Case {
    double degrees;
    bool backward;
  } cases[] = {{0, false},     {94.999, false}, {95, false},  {95.001, true}, {180, true},
               {274.999, true}, {275, false},   {275.001, false}, {300, false}};
  OdDbAlignedDimensionPtr dimension = OdDbAlignedDimension::createObject();
  dimension->setDimasz(1);
  const OdGiTextStyle style;
  for (const Case& c : cases) {
    const double radians = c.degrees * kPi / 180;
    const OdGeVector3d d(std::cos(radians), std::sin(radians), 0);
    EXPECT_EQ(ReadsBackward(radians), c.backward) << c.degrees;
    // As the angle is measured from a vector.
    EXPECT_EQ(ReadsBackward(OdGeVector3d::kXAxis.angleTo(d, OdGeVector3d::kZAxis)), c.backward) << c.degrees;

    OdGeVector3d v = d;
    ReverseIfBackward(OdGeVector3d::kXAxis, v);
    EXPECT_TRUE(v.isEqualTo(c.backward ? -d : d)) << "a segment direction at " << c.degrees;

    PitchDimension pitch({5, 5, 0}, OdGePoint3d(5, 5, 0) + d * 10, OdGePoint3d(5, 5, 0) + d.perpVector() * 2);
    OdGePoint3d position;
    OdGeVector3d direction;
    pitch.placeText(dimension.get(), u"5", OdGeVector3d::kXAxis, style, position, direction);
    EXPECT_TRUE(direction.isEqualTo(c.backward ? -d : d)) << "a pitch text at " << c.degrees;

    // A scheme laid down at a cut whose trace r runs at that angle turns a quarter up or down about it.
    const OdGeVector3d z = d.crossProduct(OdGeVector3d::kZAxis);  // so that Z x z = d
    OdGeMatrix3d m;
    m.setCoordSystem(OdGePoint3d(100, 200, 0), d, OdGeVector3d::kZAxis.crossProduct(z), z);
    OdGePoint3d p;
    OdGeVector3d r;
    ASSERT_TRUE(LayUprightDown(m, p, r)) << c.degrees;
    EXPECT_TRUE(r.isEqualTo(d)) << c.degrees;
    OdGeVector3d up = OdGeVector3d::kZAxis;
    up.transformBy(m);
    // Turned by +90 degrees about r between the bounds, by -90 outside them.
    OdGeVector3d expected = z;
    expected.rotateBy(c.backward ? kPi / 2 : -kPi / 2, d);
    EXPECT_TRUE(up.isEqualTo(expected)) << "a scheme laid at a cut at " << c.degrees;
  }
}

// Whether a direction reads backward from its reference, told without the angle where that is clear, is
// the angle's own answer: at random, at the bounds to the last bit either side, for zero, tiny, huge,
// upright and not-a-number vectors.
TEST(SchemeAngles, ReadsBackwardFromIsTheAnglesOwnAnswer) {
  std::vector<std::pair<OdGeVector3d, OdGeVector3d>> pairs;
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> spread(-1.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const double z = i % 4 == 0 ? spread(random) : 0.0;
    pairs.push_back({OdGeVector3d(spread(random), spread(random), i % 8 == 0 ? spread(random) : 0.0),
                     OdGeVector3d(spread(random), spread(random), z) * std::pow(10.0, (i % 13) - 6)});
  }
  // Each bound, and 95 and 275 degrees, walked a few bits either side, from references turned every way.
  for (const double bound : {1.658062789395, 4.799655442984019, 95.0 * kPi / 180, 275.0 * kPi / 180, kPi / 2,
                             3 * kPi / 2})
    for (const double turn : {0.0, 0.3, 2.0, -1.1})
      for (int bits = -40; bits <= 40; ++bits) {
        const double a = bound + bits * 2.2e-16 * bound;
        const OdGeVector3d r(std::cos(turn), std::sin(turn), 0);
        pairs.push_back({r * 3.0, OdGeVector3d(std::cos(turn + a), std::sin(turn + a), 0) * 0.7});
      }
  const double nan = std::numeric_limits<double>::quiet_NaN(), huge = 1e300;
  for (const OdGeVector3d& v : {OdGeVector3d(), OdGeVector3d(1e-300, -1e-300, 0), OdGeVector3d(huge, huge, 0),
                                OdGeVector3d(-huge, 1, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(nan, 1, 0),
                                OdGeVector3d(-1, 0, 0), OdGeVector3d(0, -1, 0)})
    for (const OdGeVector3d& r : {OdGeVector3d::kXAxis, OdGeVector3d(), OdGeVector3d(0, 0, 1), OdGeVector3d(-2, 1, 0)}) {
      pairs.push_back({r, v});
      pairs.push_back({v, r});
    }
  int decided = 0;
  for (const auto& [r, v] : pairs) {
    const bool expected = ReadsBackward(r.angleTo(v, OdGeVector3d::kZAxis));
    ASSERT_EQ(ReadsBackwardFrom(r, v), expected) << r.x << " " << r.y << " " << r.z << " / " << v.x << " " << v.y
                                                 << " " << v.z;
    decided += expected;
  }
  EXPECT_GT(decided, 1000);
}

TEST(SchemeAngles, TurnsSpansAndEllipseParameters) {
  OdGeVector3d v = OdGeVector3d(std::cos(95 * kPi / 180), std::sin(95 * kPi / 180), 0);
  const OdGeVector3d at95 = v;
  ReverseIfBackward(OdGeVector3d::kXAxis, v);
  EXPECT_TRUE(v.isEqualTo(at95));
  v = -OdGeVector3d::kXAxis;
  ReverseIfBackward(OdGeVector3d::kXAxis, v);
  EXPECT_TRUE(v.isEqualTo(OdGeVector3d::kXAxis));

  EXPECT_DOUBLE_EQ(AngleSpan(1, 1), kFull);
  EXPECT_DOUBLE_EQ(AngleSpan(1, 3), 2);
  EXPECT_DOUBLE_EQ(AngleSpan(3, 1), kFull - 2);

  double a = -1;
  NormalizeAngle(a);
  EXPECT_DOUBLE_EQ(a, kFull - 1);
  a = 7;
  NormalizeAngle(a);
  EXPECT_NEAR(a, 7 - kFull, 1e-15);

  EXPECT_DOUBLE_EQ(EllipseParameterOfAngle(0.5, 1), 0.5);
  EXPECT_DOUBLE_EQ(EllipseParameterOfAngle(2, 0.5), std::atan(std::tan(2.0) / 0.5) + kPi);
  EXPECT_DOUBLE_EQ(EllipseParameterOfAngle(5, 0.5), std::atan(std::tan(5.0) / 0.5) + 2 * kPi);
  EXPECT_EQ(EllipseParameterOfAngle(kPi / 2 + 5e-7, 0.5), 1.5707963267948966);  // quarter turns stay exact
  EXPECT_EQ(EllipseParameterOfAngle(-1e-7, 0.5), kFull);
  EXPECT_DOUBLE_EQ(EllipseParameterOfAngle(2, 1e-7), 2);  // a flat ellipse keeps the angle

  OdGeTol tol;
  SetScaledTolerance(tol, 1000);
  EXPECT_DOUBLE_EQ(tol.equalPoint(), 1e-3);
  EXPECT_DOUBLE_EQ(tol.equalVector(), 1e-3);

  double values[] = {3, -1, 2, 2, 0.5};
  std::qsort(values, 5, sizeof(double), &CompareDoubles);
  EXPECT_EQ(values[0], -1);
  EXPECT_EQ(values[4], 3);
  const double same = 2;
  EXPECT_EQ(CompareDoubles(&same, &same), 0);
}

TEST(SchemeAngles, ArcDiameterDescriptions) {
  OdGePoint3d position;
  OdGeVector3d direction;
  // The quarter arc from (10, 0) to (0, 10) of radius 10 about the origin, bar width 2: drawn radius 9.
  std::unique_ptr<arcDiamData> d =
      MakeArcDiameterData({10, 0, 0}, {0, 10, 0}, 10, 2, OdGePoint2d(4, 2), 1, &position, &direction);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->center.isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_DOUBLE_EQ(d->radius, 9);
  arcDiamData same;
  same.radius = 9;
  OdGePoint3d placed;
  OdGeVector3d along;
  same.placeDiameterText(4, 2, 1, placed, along);
  EXPECT_TRUE(position.isEqualTo(placed));
  EXPECT_TRUE(direction.isEqualTo(along));
  EXPECT_EQ(d->textOutside, same.textOutside);
  // A negative radius takes the centre on the other side of the chord.
  d = MakeArcDiameterData({10, 0, 0}, {0, 10, 0}, -10, 2, OdGePoint2d(4, 2), 1, nullptr, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->center.isEqualTo(OdGePoint3d(10, 10, 0)));

  struct Refused {
    const char* what;
    OdGePoint3d p1, p2;
    double radius, width;
  } refused[] = {
      {"a radius of 0", {1, 0, 0}, {0, 1, 0}, 0, 0},
      {"a radius not above half the bar width", {1, 0, 0}, {0, 1, 0}, 1, 2},
      {"coincident points", {1, 1, 0}, {1, 1, 0}, 5, 0},
      {"a radius shorter than half the chord", {0, 0, 0}, {10, 0, 0}, 4, 0},
  };
  for (const Refused& r : refused)
    EXPECT_EQ(MakeArcDiameterData(r.p1, r.p2, r.radius, r.width, OdGePoint2d(1, 1), 0.1, &position, &direction),
              nullptr)
        << r.what;
}

class Lookups : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbObjectPtr held(entity, kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  ScratchDrawing m_drawing;
};

TEST_F(Lookups, FormworksOfModelSpaceAndTheOneTheCutViewsShare) {
  const OdDbObjectId e1 = append(new YlRcFormwork(0.3, u"E1"));
  const OdDbObjectId e2 = append(new YlRcFormwork(0.3, u"E2"));
  append(new YlRcCutView());
  OdArray<OdDbObjectId> formworks;
  EXPECT_EQ(CollectModelSpaceFormworks(formworks), 0);
  ASSERT_EQ(formworks.size(), 2u);
  EXPECT_EQ(formworks[0], e1);
  EXPECT_EQ(formworks[1], e2);

  const OdDbObjectId v1 = append(new YlRcCutView(e1, OdDbObjectId()));
  const OdDbObjectId none = append(new YlRcCutView());
  const OdDbObjectId v1b = append(new YlRcCutView(e1, OdDbObjectId()));
  const OdDbObjectId v2 = append(new YlRcCutView(e2, OdDbObjectId()));
  auto common = [](std::initializer_list<OdDbObjectId> views) {
    OdArray<OdDbObjectId> list;
    for (const OdDbObjectId& v : views) list.append(v);
    OdDbObjectId formwork = OdDbObjectId(reinterpret_cast<OdDbStub*>(1));
    GetCommonFormworkOfCutViews(list, formwork);
    return formwork;
  };
  EXPECT_EQ(common({v1, none, v1b}), e1);
  EXPECT_EQ(common({none, v1}), e1);
  EXPECT_TRUE(common({v1, v2}).isNull());
  EXPECT_TRUE(common({}).isNull());
  EXPECT_TRUE(common({e1}).isNull());  // not a cut view: passed over
}

TEST_F(Lookups, TextStylesLinetypesAndNames) {
  OdDbObjectId id;
  EXPECT_EQ(FindTextStyleOrStandard(u"NO SUCH STYLE", &id), 0);
  char16_t name[300] = u"-";
  EXPECT_EQ(GetTextStyleNameById(&id, name), 0);
  EXPECT_EQ(std::u16string(name), u"Standard");  // the drawing's own spelling
  EXPECT_EQ(GetLayerNameById(&id, name), 0);  // a text style is no layer: the name stays
  EXPECT_EQ(std::u16string(name), u"Standard");  // the drawing's own spelling
  const OdDbObjectId layer0 = hostDatabase()->getLayerZeroId();
  EXPECT_EQ(GetLayerNameById(&layer0, name), 0);
  EXPECT_EQ(std::u16string(name), u"0");
  const OdDbObjectId null;
  EXPECT_NE(GetLayerNameById(&null, name), 0);

  // DASHED is not in a new drawing: the metric drawing loads it from the ISO file.
  EXPECT_EQ(FindLinetypeOrDashed(u"DASHED", &id), 0);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(FindOrLoadLinetype(u"DASHED", &id), 0);
  ASSERT_FALSE(id.isNull());
  OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::cast(id.openObject());
  ASSERT_FALSE(dashed.isNull());
  EXPECT_DOUBLE_EQ(dashed->patternLength(), 18);  // millimetres
  EXPECT_EQ(GetLinetypeNameById(&id, name), 0);
  EXPECT_EQ(std::u16string(name), u"DASHED");
  OdDbObjectId found;
  EXPECT_EQ(FindLinetypeOrDashed(u"NO SUCH TYPE", &found), 0);
  EXPECT_EQ(found, id);
  // A name neither the drawing nor the file has.
  EXPECT_NE(FindOrLoadLinetype(u"NO SUCH TYPE", &found), 0);
  EXPECT_TRUE(found.isNull());
}

TEST(LinetypeFiles, AnImperialDrawingLoadsFromTheInchFile) {
  OdDbDatabasePtr db = OdDbDatabase::create(true, OdDb::kEnglish);
  OdDbDatabase* previous = hostDatabase();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  OdDbObjectId id;
  EXPECT_EQ(FindOrLoadLinetype(u"dashed", &id), 0);  // names without regard to case
  OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::cast(id.openObject());
  ASSERT_FALSE(dashed.isNull());
  EXPECT_DOUBLE_EQ(dashed->patternLength(), 0.75);  // inches
  EXPECT_EQ(ovdbLoadLineTypeFile(u"HIDDEN", u"ORVA.LIN", db.get()), 0);  // files without regard to case too
  EXPECT_EQ(ovdbLoadLineTypeFile(u"HIDDEN", u"missing.lin", db.get()), eCantOpenFile);
  oddbHostAppServices()->setWorkingDatabase(previous);
}
