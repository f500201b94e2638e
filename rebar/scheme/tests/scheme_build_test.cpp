// Building a scheme from its definition: the fill (arcs, hooks, free lengths), the mapping into the
// drawing, rounded bends and hooks, the texts and their places, the marks and the lists that keep the
// user's edits, the extents, and a whole build.
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "DbMemoryFiler.h"
#include "DescMask.h"
#include "FreeLenData.h"
#include "Ge/GeExtents3d.h"
#include "MeasureTextSize.h"
#include "SchemeRecords.h"
#include "SchemeSubRecords.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "YlRcBarVertex.h"
#include "definition_env.h"
#include "scheme_probe.h"
#include "scheme_record.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;
const double kTan8 = std::tan(kPi / 8.0);  // the bulge of a quarter circle

double UnitFactor() { return UnitsAndInputs().getUnitFactor(); }

std::u16string Text(const char16_t* t) { return t ? std::u16string(t) : std::u16string(u"<none>"); }

class SchemeBuild : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    RegisterSchemeProbe();
  }
  // A probe with the outline given in the drawing, one text style of height 2.
  SchemeProbePtr outline(std::initializer_list<OdGePoint3d> points, std::initializer_list<double> bulges,
                         std::initializer_list<OdInt32> flags) {
    SchemeProbePtr s = NewProbe();
    s->vertices = points;
    s->bulges = bulges;
    s->vertexFlags = flags;
    s->textHeight = 2.0;
    s->textGap = 0.5;
    s->textStyle.setTextSize(2.0);
    s->readingDirection = OdGeVector3d::kXAxis;
    return s;
  }
  // A definition of the points in the working drawing.
  OdDbObjectId addDefinition(YlRcBarDefinitionPtr bar, const char16_t* mark = u"5") {
    bar->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(m_drawing.get()).mergeDef(bar.get(), id), 0);
    return id;
  }
  OdGePoint2d measured(const SchemeProbe& s, const char16_t* text) {
    OdGePoint2d size;
    MeasureTextSize(size, s.textStyle, text, true, -1, true);
    return size;
  }

  ScratchDrawing m_drawing;
};

// The arcs of the definition: the bulge of the circle through the three points and its radius, in the
// sense the arc runs; an arc start without room for the arc is a plain vertex; the end hook's side.
TEST_F(SchemeBuild, FillTakesArcsAndTheEndSide) {
  const double h = std::sqrt(0.5);
  struct Case {
    std::initializer_list<V> points;
    OdArray<OdInt32> flags;
    double bulge;
    unsigned arcs;
    bool endTurn;
  } cases[] = {
      {{{1, 0, 0, true}, {h, h, 0}, {0, 1, 0}}, {2, 1}, kTan8, 1, true},
      {{{0, 1, 0, true}, {h, h, 0}, {1, 0, 0}}, {2, 1}, -kTan8, 1, false},
      {{{0, 0, 0}, {1, 0, 0, true}, {1, 1, 0}}, {1, 1, 1}, 0.0, 0, true},  // no room after the last but one
      {{{0, 0, 0}, {1, 0, 0}}, {1, 1}, 0.0, 0, true},                      // the space point (0, 1) is left
      {{{1, 0, 0}, {0, 0, 0}}, {1, 1}, 0.0, 0, false},
  };
  const double u = UnitFactor();
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    YlRcBarDefinitionPtr bar = makeBar(c.points, 1e-6, 0.0);  // no rounding: the axis is the points
    SchemeProbePtr s = NewProbe();
    YlRcBarAnchor hooks[2];
    OdArray<double> lengths, arcRadii, bendRadii, bendAngles;
    EXPECT_EQ(s->fillFromDef(bar.get(), hooks, lengths, arcRadii, bendRadii, bendAngles), 0);
    EXPECT_EQ(s->vertexFlags, c.flags);
    ASSERT_EQ(arcRadii.size(), c.arcs);
    if (c.arcs) {
      EXPECT_NEAR(s->bulges[0], c.bulge, 1e-4);
      EXPECT_NEAR(arcRadii[0], 1.0, 1e-4);  // in the definition's units
      EXPECT_TRUE(s->vertices[1].isEqualTo(OdGePoint3d(c.bulge > 0 ? 0 : u, c.bulge > 0 ? u : 0, 0), OdGeTol(1e-6)));
    }
    EXPECT_EQ(bendRadii.size(), s->vertices.size() - 2);
    EXPECT_EQ(s->endTurn, c.endTurn);
    EXPECT_EQ(s->barDiameter, 1e-6);
  }
}

// A mapping that mirrors the drawing plane turns every arc.
TEST_F(SchemeBuild, MirroringTurnsTheBulges) {
  struct Case {
    OdGeMatrix3d m;
    double sign;
  } cases[] = {{OdGeMatrix3d::kIdentity, 1},
               {OdGeMatrix3d::scaling(OdGeScale3d(-1, 1, 1)), -1},
               {OdGeMatrix3d::rotation(kPi, OdGeVector3d::kXAxis), -1},
               {OdGeMatrix3d::scaling(OdGeScale3d(-1, 1, -1)), -1},
               {OdGeMatrix3d::scaling(3.0), 1}};
  for (const Case& c : cases) {
    SchemeProbePtr s = outline({{0, 0, 0}, {1, 0, 0}}, {0.4, 0}, {2, 32});
    s->def2Scheme = c.m;
    s->transform2Scheme();
    EXPECT_EQ(s->bulges[0], 0.4 * c.sign);
    EXPECT_EQ(s->vertices[1], OdGePoint3d(1, 0, 0).transformBy(c.m));
  }
}

// A rounded bend at an inner vertex: its rounding length taken from both legs and put in between.
TEST_F(SchemeBuild, RoundedBends) {
  const double u = UnitFactor();
  const double leg = 100.0 * u, R2 = 10.0 * u;
  struct Case {
    const char* what;
    OdGePoint3d corner, end;
    double bendAngle;
    OdArray<double> lengths;  // after
    OdGePoint3d back, forward;
    double bulge;
  } cases[] = {
      {"right angle", {leg, 0, 0}, {leg, leg, 0}, 3 * kPi / 2, {90, 20, 90}, {leg - R2, 0, 0}, {leg, R2, 0}, kTan8},
      // Legs 1 degree apart: the rounding is capped at 5 radii, the tangents at the legs.
      {"179 degrees", {leg, 0, 0}, {leg - leg * std::cos(kPi / 180), leg * std::sin(kPi / 180), 0}, kPi / 180,
       {50, 100, 50}, {0, 0, 0}, {leg - leg * std::cos(kPi / 180), leg * std::sin(kPi / 180), 0},
       std::tan(kPi * 179 / 720)},
      {"collinear", {leg, 0, 0}, {2 * leg, 0, 0}, kPi, {100, 0, 100}, {leg - R2, 0, 0}, {leg + R2, 0, 0}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchemeProbePtr s = outline({{0, 0, 0}, c.corner, c.end}, {0, 0, 0}, {1, 1, 1});
    OdArray<double> lengths = {100, 100};
    s->computeRound(true, lengths, {10.0}, {c.bendAngle}, 5.0, nullptr);
    ASSERT_EQ(lengths.size(), c.lengths.size());
    for (unsigned i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], c.lengths[i], 1e-9);
    EXPECT_EQ(s->vertexFlags, OdArray<OdInt32>({1, 4, 1, 32}));
    ASSERT_EQ(s->vertices.size(), 4u);
    EXPECT_TRUE(s->vertices[1].isEqualTo(c.back, OdGeTol(1e-6 * u))) << s->vertices[1].x;
    EXPECT_TRUE(s->vertices[2].isEqualTo(c.forward, OdGeTol(1e-6 * u)));
    EXPECT_NEAR(s->bulges[1], c.bulge, 1e-9);
  }
  // Bends not measured apart keep the lengths; lists that do not fit the outline change nothing.
  SchemeProbePtr s = outline({{0, 0, 0}, {leg, 0, 0}, {leg, leg, 0}}, {0, 0, 0}, {1, 1, 1});
  OdArray<double> lengths = {100, 100};
  s->computeRound(false, lengths, {10.0}, {3 * kPi / 2}, 5.0, nullptr);
  EXPECT_EQ(lengths, OdArray<double>({100, 100}));
  SchemeProbePtr t = outline({{0, 0, 0}, {leg, 0, 0}, {leg, leg, 0}}, {0, 0, 0}, {1, 1, 1});
  OdArray<double> short_ = {100};
  t->computeRound(true, short_, {10.0}, {3 * kPi / 2}, 5.0, nullptr);
  EXPECT_EQ(t->vertices.size(), 3u);
  // An arc and the vertex after it stay as they are.
  SchemeProbePtr arc = outline({{0, 0, 0}, {leg, 0, 0}, {2 * leg, 0, 0}, {2 * leg, leg, 0}}, {0, 0.3, 0, 0}, {1, 2, 1, 1});
  OdArray<double> three = {100, 100, 100};
  arc->computeRound(true, three, {10.0, 10.0}, {kPi, 3 * kPi / 2}, 5.0, nullptr);
  EXPECT_EQ(arc->vertexFlags, OdArray<OdInt32>({1, 2, 1, 32}));
}

// Hooks at both ends of a straight bar: leg, bend, the bar, bend, leg.
TEST_F(SchemeBuild, HooksAtBothEnds) {
  const double u = UnitFactor();
  SchemeProbePtr s = outline({{0, 0, 0}, {u, 0, 0}}, {0, 0}, {1, 1});
  s->barDiameter = 0.01;
  YlRcBarAnchor hook(OdGeVector3d(0, 1, 0), 1, 4.0, 0.0, 0.05, 5.0);
  hook.length = 0.12;
  OdArray<double> lengths = {1.0};
  s->addStartAnchor(hook, lengths, false);
  s->addEndAnchor(hook, lengths, false);
  EXPECT_EQ(s->vertexFlags, OdArray<OdInt32>({8, 16, 1, 16, 8, 32}));
  EXPECT_EQ(lengths, OdArray<double>({0.12, 0.0, 1.0, 0.0, 0.12}));
  EXPECT_EQ(s->bulges[0], 0.0);
  EXPECT_NE(s->bulges[1], 0.0);
  EXPECT_EQ(s->bulges[3], -s->bulges[1]);  // the end's bend walked the other way
  // A bar too short for a hook gets none.
  SchemeProbePtr one = outline({{0, 0, 0}}, {0}, {1});
  OdArray<double> none;
  one->addStartAnchor(hook, none, false);
  EXPECT_EQ(one->vertices.size(), 1u);
}

// A text reads along its segment unless that turns it upside down; it stands at the gap beside the
// segment, or on the side asked for, lifted by its height.
TEST_F(SchemeBuild, SegmentTextsReadFromTheLeft) {
  struct Case {
    double degrees;
    bool reversed;
  } cases[] = {{0, false}, {90, false}, {94, false}, {96, true}, {180, true}, {270, true}, {276, false}, {300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    SchemeProbePtr s = outline({}, {}, {});
    const double a = c.degrees * kPi / 180.0;
    const OdGePoint3d p1(10, 10, 0), p2(10 + 20 * std::cos(a), 10 + 20 * std::sin(a), 0);
    s->linearPosition(p1, p2, u"123", nullptr);
    ASSERT_EQ(s->texts.size(), 1u);
    const OdGeVector3d d = (p2 - p1).normal();
    EXPECT_TRUE(s->textDirections[0].isEqualTo(c.reversed ? -d : d, OdGeTol(1e-9)));
    const OdGeVector3d n = OdGeVector3d::kZAxis.crossProduct(s->textDirections[0]);
    const OdGePoint3d middle(p1.x / 2 + p2.x / 2, p1.y / 2 + p2.y / 2, 0);
    const double w = measured(*s, u"123").x;
    EXPECT_TRUE((s->textPositions[0] + s->textDirections[0] * (w / 2)).isEqualTo(middle + n * 0.5, OdGeTol(1e-9)));
    // Asked to the other side: there, lifted by the text's height.
    const OdGeVector3d away = -n;
    s->linearPosition(p1, p2, u"123", &away);
    const double lift = measured(*s, u"123").y;
    EXPECT_TRUE((s->textPositions[1] + s->textDirections[1] * (w / 2)).isEqualTo(middle - n * (0.5 + lift),
                                                                               OdGeTol(1e-9)));
  }
  // A segment of no length reads along X and marks the scheme.
  SchemeProbePtr s = outline({}, {}, {});
  s->linearPosition(OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0), u"0", nullptr);
  EXPECT_EQ(s->textDirections[0], OdGeVector3d::kXAxis);
  EXPECT_EQ(s->schemeType & YlRcBarSummary::kZeroSegment, YlRcBarSummary::kZeroSegment);
}

// A scheme answers the extents of what it draws, far from the origin as near it: its outline and its texts,
// so that a pick by point, zoom and plot find it; one that draws nothing answers no extents and leaves the
// box it was given.
TEST_F(SchemeBuild, GeomExtentsAreThoseOfWhatItDraws) {
  const struct {
    const char* what;
    OdGeVector3d at;
  } cases[] = {{"at the origin", {0, 0, 0}}, {"far from it", {51000, -23000, 0}}};
  for (const auto& c : cases) {
    const OdGePoint3d p0 = OdGePoint3d::kOrigin + c.at, p1 = p0 + OdGeVector3d(100, 0, 0),
                      p2 = p0 + OdGeVector3d(100, 50, 0);
    SchemeProbePtr s = outline({p0, p1, p2}, {0, 0, 0}, {1, 1, 32});
    s->invalidFlags = 0;
    s->linearPosition(p1 + OdGeVector3d(20, 0, 0), p2 + OdGeVector3d(20, 0, 0), u"50", nullptr);  // right of it
    OdGeExtents3d drawn;
    ASSERT_EQ(s->getGeomExtents(drawn), eOk) << c.what;
    ASSERT_TRUE(drawn.isValidExtents()) << c.what;
    for (const OdGePoint3d& p : {p0, p1, p2}) EXPECT_TRUE(drawn.contains(p)) << c.what;
    const OdGePoint2d text = measured(*s, u"50");
    const OdGePoint3d textEnd = s->textPositions[0] + s->textDirections[0] * text.x;
    EXPECT_GE(drawn.maxPoint().x, std::max(textEnd.x, s->textPositions[0].x) - 1e-9) << c.what;
    EXPECT_GT(drawn.maxPoint().x, p1.x + 15) << c.what << ": the text widens the box";
    EXPECT_LT(drawn.maxPoint().x, p1.x + 40) << c.what;
  }
  SchemeProbePtr empty = outline({}, {}, {});
  empty->invalidFlags = 0;
  OdGeExtents3d kept(OdGePoint3d(1, 1, 0), OdGePoint3d(2, 2, 0));
  EXPECT_EQ(empty->getGeomExtents(kept), eInvalidExtents);
  EXPECT_EQ(kept.minPoint(), OdGePoint3d(1, 1, 0));
  EXPECT_EQ(kept.maxPoint(), OdGePoint3d(2, 2, 0));
}

// A segment text follows the dimension unit of the settings; the bubble's length follows the unit digit of
// its mask's length code, a unit of its own (the standard masks' "&L1" is millimetres, "&L4" centimetres):
// with dimensions in centimetres a bar of 0.96 reads 96 on its segment and 960 in a bubble of "&L1".
TEST_F(SchemeBuild, SegmentTextsFollowTheDimensionUnitTheBubbleItsLengthCode) {
  UnitsAndInputs units;
  TZDataStore* settings = units.getSettingPtr();
  ASSERT_NE(settings, nullptr);
  TZDataCommon saved;
  saved.copyFrom(settings->common);
  const struct {
    const char* what;
    double dimUnits;
    int32_t dimUnitKind;  // as the bubble's evaluation reads the factor
    const char16_t *segment, *inMillimetres, *inCentimetres;
  } cases[] = {
      {"dimensions in millimetres", 1000.0, 1, u"960", u"960", u"96"},
      {"dimensions in centimetres", 100.0, 2, u"96", u"960", u"96"},
  };
  for (const auto& c : cases) {
    settings->common.DimUnits = c.dimUnits;
    settings->common.DimPrecision = 0;
    SchemeProbePtr s = outline({{0, 0, 0}, {0.96 * UnitFactor(), 0, 0}}, {0, 0}, {1, 1});
    s->computeDescription(false, false, {0.96}, OdArray<double>(), OdArray<double>(), 0.0);
    ASSERT_EQ(s->texts.size(), 1u) << c.what;
    EXPECT_EQ(Text(s->texts[0]), c.segment) << c.what;
    for (const auto& [digit, expected] : {std::pair{1, c.inMillimetres}, std::pair{4, c.inCentimetres}}) {
      OdString value(u"0.960000");
      FormatMaskValue(value, static_cast<Mobrel::TextSymbol>(8), digit, c.dimUnitKind, 0);
      EXPECT_EQ(std::u16string(value.c_str()), expected) << c.what << ", unit digit " << digit;
    }
  }
  settings->common.copyFrom(saved);
}

TEST_F(SchemeBuild, ExtentsWithAndWithoutTexts) {
  SchemeProbePtr s = outline({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, {0, 0, 0}, {1, 1, 32});
  s->linearPosition(OdGePoint3d(120, 0, 0), OdGePoint3d(120, 50, 0), u"50", nullptr);  // right of the outline
  OdGePoint2d size;
  OdGeVector3d corner;
  OdGePoint3d start;
  s->computeExtents(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, size, corner, start, true);
  EXPECT_EQ(size, OdGePoint2d(104, 50));
  EXPECT_EQ(corner, OdGeVector3d(-2, 0, 0));
  EXPECT_EQ(start, OdGePoint3d(0, 0, 0));
  s->computeExtents(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, size, corner, start, false);
  EXPECT_GT(size.x, 104.0 + 15.0);
  EXPECT_EQ(start, OdGePoint3d(0, 0, 0));  // never the texts
  // No vertices: the outputs stay.
  SchemeProbePtr empty = outline({}, {}, {});
  OdGePoint3d kept(7, 7, 7);
  empty->computeExtents(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, size, corner, kept, false);
  EXPECT_EQ(kept, OdGePoint3d(7, 7, 7));
  empty->getHeadPosition(kept, true);
  EXPECT_EQ(kept, OdGePoint3d(7, 7, 7));
  s->getHeadPosition(kept, false);
  EXPECT_EQ(kept, OdGePoint3d(100, 50, 0));
}

// The texts of the outline: one per straight segment and arc, "lx" for a base definition, radius texts
// with their marks, mandrel marks in the diameter mode; segments the lists do not reach get none.
TEST_F(SchemeBuild, SegmentArcAndRadiusTexts) {
  const double u = UnitFactor();
  // A straight bar: one text.
  {
    SchemeProbePtr s = outline({{0, 0, 0}, {u, 0, 0}}, {0, 0}, {1, 1});
    s->computeDescription(false, false, {1.0}, OdArray<double>(), OdArray<double>(), 0.0);
    EXPECT_EQ(s->texts.size(), 1u);
  }
  // A half circle between two straight segments; the arc's centre is its chord's middle.
  auto halfCircle = [&](OdInt32 diameterMode, bool base) {
    SchemeProbePtr s = outline({{-u, 0, 0}, {0, 0, 0}, {0.2 * u, 0, 0}, {u, 0, 0}}, {0, 1, 0, 0}, {1, 2, 1, 32});
    s->arcDescriptionType = diameterMode;
    s->fromBaseDefinition = base;
    s->barDiameter = 0.02;
    SetSchemeMask(s->radiusMask, u"R=&R2");
    SetSchemeMask(s->diameterMask, u"D=&D2");
    s->arcRoundPrepare(false);
    s->computeDescription(false, false, {1.0, 0.3, 0.8}, {0.1}, {0.0, 0.0}, 0.0);
    return s;
  };
  {
    SchemeProbePtr s = halfCircle(0, false);
    ASSERT_EQ(s->texts.size(), 4u);  // two segments, the arc, its radius
    EXPECT_EQ(Text(s->texts[2]), u"R=0.1");
    ASSERT_EQ(s->arcMarks.size(), 1u);
    EXPECT_TRUE(s->arcMarks[0]->targetPoint.isEqualTo(OdGePoint3d(0.1 * u, 0, 0), OdGeTol(1e-9)));
    EXPECT_EQ(s->arcMarks[0]->lengthSet, 1);
    EXPECT_GT(s->arcMarks[0]->minLength, 1.0);  // the text's width and twice the gap
    EXPECT_DOUBLE_EQ(s->arcMarks[0]->minLength, measured(*s, u"R=0.1").x + 2.0 * s->textGap);
  }
  {
    SchemeProbePtr s = halfCircle(0, true);
    EXPECT_EQ(Text(s->texts[0]), u"lx");
    EXPECT_NE(Text(s->texts[1]), u"lx");  // the arc keeps its length
    EXPECT_EQ(Text(s->texts[3]), u"lx");
  }
  {
    // Diameter mode: a bar of 0.02 round a radius of 0.1 is a mandrel of 0.18; no strokes.
    SchemeProbePtr s = halfCircle(1, false);
    EXPECT_TRUE(s->arcMarks.isEmpty());
    ASSERT_EQ(s->arcDiameterMarks.size(), 1u);
    bool found = false;
    for (char16_t* t : s->texts) found = found || Text(t) == u"D=0.18";
    EXPECT_TRUE(found);
  }
  // Lists shorter than the outline: the segments and arcs without their value get no text.
  {
    SchemeProbePtr s = outline({{-u, 0, 0}, {0, 0, 0}, {0.2 * u, 0, 0}, {u, 0, 0}}, {0, 1, 0, 0}, {1, 2, 1, 32});
    s->arcRoundPrepare(false);
    s->computeDescription(false, false, {1.0}, OdArray<double>(), OdArray<double>(), 0.0);
    EXPECT_EQ(s->texts.size(), 1u);
  }
  // Hooks: their texts, and none at all when the outline is too short for them.
  {
    SchemeProbePtr s = outline({{0, 0, 0}}, {0}, {1});
    s->hasStartAnchor = s->hasEndAnchor = true;
    s->computeDescription(false, false, {0.1, 0.0}, OdArray<double>(), OdArray<double>(), 0.0);
    EXPECT_TRUE(s->texts.isEmpty());
  }
}

// Outside a bent shape: the text of a straight segment goes to the outer side by the winding.
TEST_F(SchemeBuild, TextsOutsideTheShape) {
  const double u = UnitFactor();
  for (OdInt32 winding : {2, 1, 0}) {
    SchemeProbePtr s = outline({{0, 0, 0}, {u, 0, 0}}, {0, 0}, {1, 1});
    s->windingSense = winding;
    s->computeDescription(false, false, {1.0}, OdArray<double>(), OdArray<double>(), 0.0);
    ASSERT_EQ(s->texts.size(), 1u);
    const double y = s->textPositions[0].y;
    if (winding == 1) {
      EXPECT_LT(y, 0.0) << "right of a counter-clockwise shape";
    } else {
      EXPECT_GT(y, 0.0) << winding;
    }
  }
}

TEST_F(SchemeBuild, RoundedValuesMarksAndEdits) {
  SchemeProbePtr s = outline({}, {}, {});
  struct Case {
    double step, value, rounded;
  } cases[] = {{0.005, 0.0123, 0.01}, {0.005, 0.0126, 0.015}, {0.0, 0.0123, 0.0123}, {1e-7, 0.0123, 0.0123}};
  for (const Case& c : cases) {
    double v = c.value;
    s->roundSegLength(c.step, v);
    EXPECT_NEAR(v, c.rounded, 1e-12);
  }
  // Text offsets and flags survive when the number of texts stays.
  SchemeProbePtr t = outline({}, {}, {});
  t->linearPosition(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), u"1", nullptr);
  t->restoreSegParam();
  *t->textOffsets[0] = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 0));
  t->textFlags[0] = 1;
  t->restoreSegParam();
  EXPECT_EQ(t->textFlags[0], 1);
  EXPECT_EQ(t->textOffsets[0]->translation(), OdGeVector3d(1, 2, 0));
  t->linearPosition(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), u"2", nullptr);
  t->restoreSegParam();
  EXPECT_EQ(t->textFlags, OdArray<OdInt32>({0, 0}));
  EXPECT_TRUE(t->textOffsets[0]->isEqualTo(OdGeMatrix3d::kIdentity));
  // Marks: resized only when their count changes, keeping their lengths otherwise.
  SchemeProbePtr m = outline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0.5, 0, 0, 0}, {2, 4, 1, 32});
  m->arcRoundPrepare(true);
  ASSERT_EQ(m->arcMarks.size(), 1u);
  ASSERT_EQ(m->bendMarks.size(), 1u);
  m->arcMarks[0]->length = 7;
  m->arcRoundPrepare(false);
  EXPECT_EQ(m->arcMarks[0]->length, 7);
  EXPECT_TRUE(m->bendMarks.isEmpty());
  m->arcDescriptionType = 1;
  m->arcRoundPrepare(true);
  EXPECT_TRUE(m->arcMarks.isEmpty());
}

// The oblique records: one default per segment without oblique dimensions; an edited direction makes its
// segment oblique unless the segment runs along or across it.
TEST_F(SchemeBuild, ObliqueRecordsFollowTheirEdits) {
  SchemeProbePtr s = outline({{0, 0, 0}, {10, 10, 0}, {20, 10, 0}}, {0, 0, 0}, {1, 1, 32});
  s->obliquePrepare();
  ASSERT_EQ(s->obliqueDirections.size(), 2u);
  EXPECT_EQ(s->obliqueDirections[0]->flags, 0);
  struct Case {
    OdGeVector3d direction;
    bool oblique;
  } cases[] = {{OdGeVector3d(-1, 0, 0), true},
               {OdGeVector3d(std::cos(kPi / 4 + 0.005), std::sin(kPi / 4 + 0.005), 0), false},
               {OdGeVector3d(std::cos(3 * kPi / 4 - 0.005), std::sin(3 * kPi / 4 - 0.005), 0), false}};
  for (const Case& c : cases) {
    s->obliqueDirections[0]->flags = 2;
    s->obliqueDirections[0]->direction = c.direction;
    s->invalidFlags = YlRcBarSummary::kInvalidOblique;
    s->obliquePrepare();
    EXPECT_EQ(s->obliqueDirections[0]->flags, c.oblique ? 1 : 0) << c.direction.x;
    if (c.oblique) {
      EXPECT_EQ(s->obliqueDirections[0]->direction, OdGeVector3d(1, 0, 0));  // along the segment
    }
  }
}

// The ranges of a free-length mark: a step when the straight items grow evenly.
TEST_F(SchemeBuild, FreeLengthRangesAndTheirStep) {
  struct Case {
    double middle;
    double step;
  } cases[] = {{0.05, 0.05}, {0.07, -1.0}};
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    d->setBarFreeLengthItem(true);
    const YlRcBarVertexArray* vertices = nullptr;
    d->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::unique_ptr<YlRcDistVector>> items;
    OdArray<YlRcDistVector*> list;
    for (double grow : {0.0, c.middle, 0.1}) {
      items.push_back(std::make_unique<YlRcDistVector>(vertices));
      items.back()->vectors[1] = OdGeVector3d(grow, 0, 0);
      list.append(items.back().get());
    }
    d->createDistVecArray(&list);
    SchemeProbePtr s = NewProbe();
    s->makeFreeLenData(*d);
    ASSERT_NE(s->freeLengthData, nullptr);
    EXPECT_NEAR(s->freeLengthData->step(), c.step, 1e-9) << c.middle;
    ASSERT_EQ(s->freeLengthData->items().size(), 2u);
    EXPECT_NEAR(s->freeLengthData->items()[1].minimum, 1.0, 1e-9);
    EXPECT_NEAR(s->freeLengthData->items()[1].maximum, 1.1, 1e-9);
  }
  // A plain mark has no ranges.
  SchemeProbePtr plain = NewProbe();
  plain->makeFreeLenData(*makeBar({{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(plain->freeLengthData, nullptr);
}

// The placing follows the definition's base matrix when it changed, and stays when it did not.
TEST_F(SchemeBuild, PlacingFollowsTheDefinition) {
  const OdDbObjectId id = addDefinition(makeBar({{0, 0, 0}, {1, 0, 0}}));
  SchemeProbePtr s = NewProbe();
  s->setBarDefIdProtect(id);
  s->def2Scheme = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0));
  s->changeDef2Scheme();
  EXPECT_EQ(s->def2Scheme, OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
  const OdGeMatrix3d moved = OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0));
  YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite))->setBaseMatrix(moved);
  s->changeDef2Scheme();
  EXPECT_TRUE(s->def2Scheme.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(10, 5, 0))));
  EXPECT_EQ(s->definitionBase, moved);
  // The view turns: upright, then oblique; flat either way.
  s->def2Scheme.setCoordSystem(OdGePoint3d(1, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  s->computeTransMatrix(1);
  EXPECT_TRUE(s->def2Scheme.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)), OdGeTol(1e-9)));
  s->def2Scheme = OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis);
  s->computeTransMatrix(2);
  EXPECT_TRUE(s->def2Scheme.isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-9)));
  OdGeVector3d dir;
  s->def2Scheme = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis);
  s->getSchemeDir(dir);
  EXPECT_TRUE(dir.isEqualTo(OdGeVector3d::kYAxis, OdGeTol(1e-9)));
}

// A whole build of a bent bar: rounded bend, its length and radius texts, its mark, the edit lists.
TEST_F(SchemeBuild, WholeBuild) {
  const OdDbObjectId id = addDefinition(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.04, 0.005));
  SchemeProbePtr s = NewProbe();
  s->setBarDefIdProtect(id);
  s->minDiameter = 0.032;
  s->describeArcs = true;
  s->readingDirection = OdGeVector3d::kXAxis;
  s->textHeight = 2.0;
  s->initAcGiTextStyle();
  EXPECT_EQ(s->createScheme(), 0);
  EXPECT_EQ(s->vertexFlags, OdArray<OdInt32>({1, 4, 1, 32}));
  EXPECT_EQ(s->texts.size(), 4u);  // two legs, the bend's length, its radius
  EXPECT_EQ(s->bendMarks.size(), 1u);
  EXPECT_EQ(s->textOffsets.size(), 4u);
  EXPECT_EQ(s->obliqueDirections.size(), 2u);
  EXPECT_EQ(s->windingSense, 2);  // not closed at a vertex
  EXPECT_FALSE(s->fromBaseDefinition);
  // Built again, the edits stay.
  s->textFlags[1] = 1;
  s->createScheme();
  EXPECT_EQ(s->textFlags[1], 1);
  EXPECT_EQ(s->texts.size(), 4u);
  // Without a definition: its open status, nothing changed.
  SchemeProbePtr lost = NewProbe();
  lost->vertices = {OdGePoint3d(1, 1, 0)};
  EXPECT_NE(lost->createScheme(), 0);
  EXPECT_EQ(lost->vertices.size(), 1u);
  // A temporary definition is built in place of the scheme's own.
  YlRcBarDefinitionPtr temp = makeBar({{0, 0, 0}, {2, 0, 0}});
  lost->setTempDef(temp.get());
  EXPECT_EQ(lost->createScheme(), 0);
  EXPECT_EQ(lost->vertices.size(), 2u);
  EXPECT_EQ(lost->texts.size(), 1u);
}

// Texts measured once are kept from one scheme's build to the next: a scheme built after another with the
// same texts in another style (height, width, slant, font) is placed as one built where nothing was kept.
TEST_F(SchemeBuild, KeptTextSizesFollowTheStyle) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1.5, 0}}, 0.04, 0.005);
  struct Built {
    OdGePoint3dArray positions;
    double minLength = 0.0;
    bool operator==(const Built& o) const { return positions == o.positions && minLength == o.minLength; }
  };
  auto build = [&](void (*style)(OdGiTextStyle&)) {
    SchemeProbePtr s = NewProbe();
    s->minDiameter = 0.032;
    s->describeArcs = true;
    s->readingDirection = OdGeVector3d::kXAxis;
    s->textHeight = 2.0;
    s->textGap = 0.5;
    s->textWidthFactor = 1.0;
    s->initAcGiTextStyle();
    style(s->textStyle);
    s->setTempDef(bar.get());
    EXPECT_EQ(s->createScheme(), 0);
    s->setTempDef(nullptr);
    Built b{s->textPositions, s->bendMarks.isEmpty() ? 0.0 : s->bendMarks[0]->minLength};
    EXPECT_GE(b.positions.size(), 5u);
    return b;
  };
  void (*const plain)(OdGiTextStyle&) = [](OdGiTextStyle&) {};
  void (*const changes[])(OdGiTextStyle&) = {
      [](OdGiTextStyle& t) { t.setTextSize(3.5); },
      [](OdGiTextStyle& t) { t.setXScale(0.6); },
      [](OdGiTextStyle& t) { t.setObliquingAngle(0.3); },
      [](OdGiTextStyle& t) { t.setFileName(u"other.shx"); },
  };
  // Measured afresh: built in another drawing, whose pass keeps nothing of this one's.
  std::vector<Built> fresh;
  {
    ScratchDrawing other;
    for (auto change : changes) fresh.push_back(build(change));
  }
  const Built first = build(plain);
  for (size_t i = 0; i < std::size(changes); ++i) {
    EXPECT_TRUE(build(plain) == first) << i;
    EXPECT_TRUE(build(changes[i]) == fresh[i]) << i;
  }
  // The height, the width and the slant show in the places; the file name does not here.
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(fresh[i] == first) << i;
}


// A build looks the dimension settings up once and keeps nothing of them for the next: a scheme built again
// after its unit or precision changed writes its lengths as a scheme built first then; a record handed
// to the base plug-in within a build is read at once, and the drawing's own again after it.
TEST_F(SchemeBuild, ABuildReadsTheDimensionSettingsAsTheyStand) {
  UnitsAndInputs units;
  TZDataStore* settings = units.getSettingPtr();
  ASSERT_NE(settings, nullptr);
  TZDataCommon saved;
  saved.copyFrom(settings->common);
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1.5, 0}}, 0.04, 0.005);
  auto probe = [] {
    SchemeProbePtr s = NewProbe();
    s->minDiameter = 0.032;
    s->describeArcs = true;
    s->readingDirection = OdGeVector3d::kXAxis;
    s->textHeight = 2.0;
    s->initAcGiTextStyle();
    return s;
  };
  auto texts = [&](SchemeProbe& s) {
    s.setTempDef(bar.get());
    EXPECT_EQ(s.createScheme(), 0);
    s.setTempDef(nullptr);
    std::vector<std::u16string> all;
    for (const char16_t* t : s.texts) all.push_back(Text(t));
    return all;
  };
  const struct {
    double dimUnits;
    int32_t precision;
    std::vector<std::u16string> texts;  // each leg, then each bend's length and its radius (no mask here)
  } cases[] = {
      {1000.0, 0, {u"1000", u"0", u"", u"1000", u"0", u"", u"1120"}},
      {100.0, 1, {u"100.0", u"0.0", u"", u"100.0", u"0.0", u"", u"112.0"}},
      {100.0, 2, {u"100.00", u"0.00", u"", u"100.00", u"0.00", u"", u"112.00"}},
      {-1.0, 0, {u"1.00", u"0", u"", u"1.00", u"0", u"", u"1.12"}},
      {1000.0, 0, {u"1000", u"0", u"", u"1000", u"0", u"", u"1120"}},
  };
  SchemeProbePtr again = probe();
  for (const auto& c : cases) {
    settings->common.DimUnits = c.dimUnits;
    settings->common.DimPrecision = c.precision;
    SchemeProbePtr first = probe();
    EXPECT_EQ(texts(*first), c.texts) << c.dimUnits << ", " << c.precision;
    EXPECT_EQ(texts(*again), c.texts) << c.dimUnits << ", " << c.precision;
  }
  {
    const UnitsAndInputs::SettingsPass pass;
    UnitsAndInputs reader;
    TZDataStore other;
    other.copyFrom(*settings);
    other.common.DimUnits = 100.0;
    other.common.DimPrecision = 3;
    auto written = [&] {
      double value = 1.5;
      char16_t text[260] = u"";
      reader.rozmerTextuKotyProNacteni(&value, text);
      return std::u16string(text);
    };
    EXPECT_EQ(written(), u"1500");
    {
      UnitsAndInputs handed(&other);
      EXPECT_EQ(reader.getDimPrecision(), 3);
      EXPECT_EQ(written(), u"150.000");
    }
    EXPECT_EQ(reader.getDimPrecision(), 0);
    EXPECT_EQ(written(), u"1500");
  }
  settings->common.copyFrom(saved);
}

// A bent bar of the points (an arc where one is marked), every vertex with a fillet of 0.08 and a hook at
// each end, made as a caller makes one outside a drawing.
YlRcBarDefinitionPtr HookedBar(std::initializer_list<V> points) {
  YlRcBarVertexArray vertices;
  for (const V& p : points)
    vertices.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, p.z), OdGeVector3d(), 0.0, p.arc, false, 0.08));
  YlRcBarAnchor hook(OdGeVector3d(0, 1, 0), 1, 4.0, 0.0, 0.1, 5.0);
  return YlRcBarDefinitionPtr(new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                    OdGeVector3d(), OdGeVector3d(), &hook, &hook, 0.0, 0.0, 0.02,
                                                    u"B500B", 0.005, 0.005, 0.005, u"1", 0, -1, true, -1, 0, u"Z",
                                                    -1.0, -1.0),
                              kOdRxObjAttach);
}

// The scheme built of the definition under the placing, as it files.
template <class Scheme>
std::vector<OdUInt8> BuiltAndFiled(YlRcBarDefinition& definition, const OdGeMatrix3d& placing) {
  SchemeSettings settings;
  settings.MinDiam = 0.01;
  settings.DescArc = true;
  const SchemeLineSettings lines;
  const SchemePlacement place;
  OdSmartPtr<Scheme> s(new Scheme(&settings, &lines, &place, placing, OdDbObjectId(), OdDbObjectId(), OdDbObjectId(),
                                  OdDbObjectId()),
                       kOdRxObjAttach);
  s->setTempDef(&definition);
  EXPECT_EQ(s->createScheme(), 0);
  s->setTempDef(nullptr);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  s->dwgOutFields(f.get());
  return std::vector<OdUInt8>(f->data().begin(), f->data().begin() + static_cast<std::ptrdiff_t>(f->length()));
}

// The definitions the build tests file schemes of: bent bars with hooks (the benchmark's of ten vertices
// among them), an arc, a straight bar, a definition without vertices and a free-length mark; and placings
// that mirror, turn, scale and move.
std::vector<YlRcBarDefinitionPtr> BuildCaseBars() {
  YlRcBarDefinitionPtr freeLength = HookedBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  freeLength->setBarFreeLengthItem(true);
  return {
      HookedBar({{0, 0, 0}, {0.3, 0.4, 0}, {0.6, 0, 0}, {0.9, 0.4, 0}, {1.2, 0, 0}, {1.5, 0.4, 0}, {1.8, 0, 0},
                 {2.1, 0.4, 0}, {2.4, 0, 0}, {2.7, 0.4, 0}}),
      HookedBar({{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}, {3, -1, 0}}),
      HookedBar({{0, 0, 0}, {2, 0, 0}}),
      makeBar({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, 0.04, 0.005),
      makeBar({}),
      freeLength,
  };
}
const OdGeMatrix3d kBuildCasePlacings[] = {
    OdGeMatrix3d::kIdentity, OdGeMatrix3d::scaling(OdGeScale3d(-1, 1, 1)),
    OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.5),
    OdGeMatrix3d::translation(OdGeVector3d(0, 9000, 0))};

// A plain scheme reads its definition's solved vertices where they lie; a scheme of another class copies
// them. Both build the same scheme of every case, byte for byte as filed.
TEST_F(SchemeBuild, APlainSchemeBuildsAsOneThatCopiesTheVertices) {
  const std::vector<YlRcBarDefinitionPtr> bars = BuildCaseBars();
  for (size_t b = 0; b < bars.size(); ++b)
    for (size_t p = 0; p < std::size(kBuildCasePlacings); ++p) {
      const std::vector<OdUInt8> plain = BuiltAndFiled<YlRcBarSummary>(*bars[b], kBuildCasePlacings[p]);
      EXPECT_EQ(plain, BuiltAndFiled<SchemeProbe>(*bars[b], kBuildCasePlacings[p])) << b << ", " << p;
      EXPECT_GT(plain.size(), 100u);
    }
}

// Every case's scheme files as the build files it that the golden record was taken of, byte for byte: the
// vertices, bends, hooks, texts, their places and marks. With ORVA_UPDATE_GOLDEN set a missing record is
// written.
TEST_F(SchemeBuild, BuiltSchemesFileAsTheGoldenRecord) {
  std::vector<OdUInt8> all;
  const std::vector<YlRcBarDefinitionPtr> bars = BuildCaseBars();
  for (const YlRcBarDefinitionPtr& bar : bars)
    for (const OdGeMatrix3d& placing : kBuildCasePlacings) {
      const std::vector<OdUInt8> filed = BuiltAndFiled<YlRcBarSummary>(*bar, placing);
      const uint32_t n = static_cast<uint32_t>(filed.size());
      for (int shift = 0; shift < 32; shift += 8) all.push_back(static_cast<OdUInt8>(n >> shift));
      all.insert(all.end(), filed.begin(), filed.end());
    }
  const std::string golden = std::string(ORVA_SOURCE_DIR) + "/rebar/scheme/tests/golden/built_schemes.bin";
  if (!std::filesystem::exists(golden) && std::getenv("ORVA_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(all.data()),
                                                  static_cast<std::streamsize>(all.size()));
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in.good()) << golden;
  const std::vector<OdUInt8> expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.size(), expected.size());
  EXPECT_TRUE(all == expected);
}

// The hooks take the frame of the placing's own axes whatever scheme was built before, one of other axes
// (one axis alone differing, too) or of the same: each scheme files as the one built first on a thread of
// its own.
TEST_F(SchemeBuild, HooksTakeTheFrameOfTheirOwnPlacing) {
  YlRcBarDefinitionPtr bar = HookedBar({{0, 0, 0}, {0.3, 0.4, 0}, {0.6, 0, 0}, {0.9, 0.4, 0}});
  const OdGeMatrix3d placings[] = {
      OdGeMatrix3d::kIdentity,
      OdGeMatrix3d::scaling(OdGeScale3d(-1, 1, 1)),
      OdGeMatrix3d::scaling(OdGeScale3d(1, 1, -1)),
      OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis),
      OdGeMatrix3d::rotation(3.141592653589793, OdGeVector3d::kXAxis),
      OdGeMatrix3d::translation(OdGeVector3d(5, 6, 0)) * OdGeMatrix3d::scaling(3.0),
  };
  std::vector<std::vector<OdUInt8>> alone;
  for (const OdGeMatrix3d& m : placings) {
    std::thread fresh([&] { alone.push_back(BuiltAndFiled<SchemeProbe>(*bar, m)); });
    fresh.join();
  }
  for (size_t i = 0; i < std::size(placings); ++i)
    for (size_t before = 0; before < std::size(placings); ++before) {
      BuiltAndFiled<SchemeProbe>(*bar, placings[before]);
      EXPECT_EQ(BuiltAndFiled<SchemeProbe>(*bar, placings[i]), alone[i]) << i << " after " << before;
    }
  for (size_t i = 1; i < std::size(placings); ++i) EXPECT_NE(alone[i], alone[0]) << i;
}

}  // namespace
