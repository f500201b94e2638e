// The side view of a spring: its vertices, its drawn curve, its dimensions and its extents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DbPolyline.h"
#include "GiRecorder.h"
#include "PitchDimension.h"
#include "SpringGeometry.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
const OdGePoint3d kBase(0, 0, 0);
const OdGeVector3d kAcross = OdGeVector3d::kYAxis, kAlong = OdGeVector3d::kXAxis;

OdArray<double> list(std::initializer_list<double> values) {
  OdArray<double> r;
  for (double v : values) r.append(v);
  return r;
}

OdSmartPtr<OdDbPolyline> vertices(const OdArray<double>& lengths, const OdArray<double>& pitches, int perTurn,
                                  double diameter = 20) {
  OdSmartPtr<OdDbPolyline> p = OdDbPolyline::createObject();
  AppendSchemeVertices(p.get(), lengths, pitches, kBase, kAcross, kAlong, diameter, perTurn);
  return p;
}

OdGePoint2d vertex(const OdDbPolyline* p, unsigned i) {
  OdGePoint2d v;
  p->getPointAt(i, v);
  return v;
}

// The points of the curve drawn (the recorder sees the polyline's own primitive).
size_t drawnPoints(const OdArray<double>& lengths, const OdArray<double>& pitches, double diameter, double deviation) {
  OdGiRecorder recorder;
  recorder.setDeviation(deviation);
  DrawSpringSideView(recorder.worldDraw(), lengths, pitches, kBase, kAcross, kAlong, diameter);
  size_t points = 0;
  for (const OdGiRecord& r : recorder.records()) points += r.points.size();
  return points;
}
}  // namespace

TEST(SpringSideView, VerticesOfEachSection) {
  struct Case {
    const char* what;
    OdArray<double> lengths, pitches;
    unsigned count;
    double lastX;
  } cases[] = {
      {"10 turns at 32 a turn", list({1000}), list({100}), 321, 1000},
      {"2.5 turns take 3 turns of points, spread over the length", list({250}), list({100}), 97, 250},
      {"a section of pitch 0 or length 0 is left out", list({1000, 500, 0}), list({100, 0, 50}), 321, 1000},
      {"two sections run on", list({300, 200}), list({100, 50}), 97 + 129, 300 + 300.0 / 96 + 200},
      {"a length shorter than its pitch: one turn", list({50}), list({100}), 33, 50},
  };
  for (const Case& c : cases) {
    const auto p = vertices(c.lengths, c.pitches, 32);
    ASSERT_EQ(p->numVerts(), c.count) << c.what;
    EXPECT_NEAR(vertex(p.get(), c.count - 1).x, c.lastX, 1e-9) << c.what;
  }
  // A quarter turn on the wave stands at the radius across; the second section begins one step past 300.
  const auto p = vertices(list({300, 200}), list({100, 50}), 32);
  EXPECT_NEAR(vertex(p.get(), 8).y, 10, 1e-6);
  EXPECT_NEAR(vertex(p.get(), 8).x, 25, 1e-9);
  EXPECT_NEAR(vertex(p.get(), 97).x, 300 + 300.0 / 96, 1e-9);
  EXPECT_NEAR(vertex(p.get(), 97).y, 10 * std::sin(6.28318530718 * (3 + (300.0 / 96) / 50)), 1e-6);
  EXPECT_EQ(p->getBulgeAt(5), 0);
}

TEST(SpringSideView, ADamagedDefinitionIsBoundedAndARealSpringIsNot) {
  // A thousand turns at the finest drawing: every point.
  EXPECT_EQ(drawnPoints(list({1000, 0, 0}), list({1, 0, 0}), 20, 1e-12), 1000u * 256 + 1);
  // 100,000 turns at 32 a turn: thinned to 2 a turn.
  EXPECT_EQ(vertices(list({100000}), list({1}), 32)->numVerts(), 200001u);
  // A pitch of 1e-6 over 10: ten million turns, held to the bound of one view.
  const auto p = vertices(list({10}), list({1e-6}), 32);
  EXPECT_LE(p->numVerts(), kSpringViewMaxPoints);
  EXPECT_GT(p->numVerts(), kSpringViewMaxPoints / 2);
  EXPECT_LE(drawnPoints(list({10, 10, 10}), list({1e-6, 1e-6, 1}), 20, 1e-12), kSpringViewMaxPoints);
  // Numbers no drawing holds draw nothing.
  EXPECT_EQ(vertices(list({INFINITY, NAN}), list({1, 1}), 32)->numVerts(), 0u);
}

TEST(SpringSideView, DrawnAsFinelyAsTheDeviationAsks) {
  struct Case {
    const char* what;
    double diameter, deviation;
    size_t points;
  } cases[] = {
      {"a coarse deviation: 4 a turn", 20, 1e6, 10 * 4 + 1},
      {"a fine deviation: 256 a turn", 20, 1e-12, 10 * 256 + 1},
      {"no deviation: 256 a turn", 20, 0, 10 * 256 + 1},
      // g = 100 sqrt(0.1 / 10) / 2pi = 1.59...: ceil(62.83...) = 63 a turn
      {"between", 20, 0.1, 10 * 63 + 1},
      {"a diameter below 2e-6 draws nothing", 1.9e-6, 0.1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(drawnPoints(list({1000}), list({100}), c.diameter, c.deviation), c.points) << c.what;
  EXPECT_EQ(drawnPoints(list({1000, 100}), list({100}), 20, 0.1), 0u) << "lists of different counts";
}

TEST(SpringSideView, TheCurveTakesTheTraits) {
  OdGiRecorder recorder;
  recorder.traits().setColor(3);
  recorder.traits().setLineWeight(OdDb::kLnWt050);
  DrawSpringSideView(recorder.worldDraw(), list({100}), list({100}), kBase, kAcross, kAlong, 20);
  ASSERT_FALSE(recorder.records().empty());
  EXPECT_EQ(recorder.records().back().traits.color, 3);
  EXPECT_EQ(recorder.records().back().traits.lineWeight, OdDb::kLnWt050);
}

namespace {
void Metres(double* value, char16_t*, int32_t, int32_t) { *value *= 1000.0; }
void Text(double* value, char16_t* buffer) { win::formatToBuffer(buffer, 260, u"%.4f", *value); }

struct Dimensions {
  Dimensions(std::initializer_list<double> lengths, std::initializer_list<double> pitches) {
    units.RozmerProNacteni = &Metres;
    units.RozmerTextuKotyProNacteni = &Text;
    EXPECT_EQ(BuildSpringDimensions(records, texts, list(lengths), list(pitches), kBase, kAcross, kAlong, 0.02, 2.5,
                                    1.0, units),
              0);
  }
  ~Dimensions() {
    for (PitchDimension* r : records) delete r;
    for (char16_t* t : texts) delete[] t;
  }
  // Record i as (first x, first y, second x, second y, line x, line y).
  void expect(unsigned i, double x1, double y1, double x2, double y2, double lx, double ly, const char16_t* text) const {
    ASSERT_LT(i, records.size());
    EXPECT_TRUE(records[i]->firstPoint.isEqualTo(OdGePoint3d(x1, y1, 0))) << i;
    EXPECT_TRUE(records[i]->secondPoint.isEqualTo(OdGePoint3d(x2, y2, 0))) << i;
    EXPECT_TRUE(records[i]->dimLinePoint.isEqualTo(OdGePoint3d(lx, ly, 0))) << i;
    EXPECT_TRUE(records[i]->textOffset.isZeroLength()) << i;
    EXPECT_EQ(std::u16string(texts[i]), text) << i;
  }
  UnitsAndInputs units;
  OdArray<PitchDimension*> records;
  OdArray<char16_t*> texts;
};
}  // namespace

TEST(SpringDimensions, OneGroup) {
  // Diameter 20 shown (o = 10), text height 2.5.
  const Dimensions one({1.0, 0, 0}, {0.1, 0, 0});
  ASSERT_EQ(one.records.size(), 3u);
  one.expect(0, 1000, -10, 1000, 10, 1007.5, -10, u"0.0200");  // diameter, beyond the far end
  one.expect(1, 0, 10, 1000, 10, 0, 30, u"1.0000");             // total on the 8h line
  one.expect(2, 25, 10, 125, 10, 25, 20, u"0.1000");            // the pitch from the first crest
  // Pitches 0.15 and 0.1505 make one group.
  const Dimensions merged({0.3, 0.3, 0}, {0.15, 0.1505, 0});
  ASSERT_EQ(merged.records.size(), 3u);
  merged.expect(1, 0, 10, 600, 10, 0, 30, u"0.6000");
  // A section of pitch 0 counts in the total only.
  const Dimensions idle({1.0, 0.5, 0}, {0.1, 0, 0});
  ASSERT_EQ(idle.records.size(), 3u);
  idle.expect(0, 1500, -10, 1500, 10, 1507.5, -10, u"0.0200");
  idle.expect(1, 0, 10, 1500, 10, 0, 30, u"1.5000");
}

TEST(SpringDimensions, TwoAndThreeGroups) {
  const Dimensions two({0.25, 0.3, 0}, {0.1, 0.15, 0});
  ASSERT_EQ(two.records.size(), 5u);
  two.expect(1, 0, 10, 550, 10, 0, 40, u"0.5500");              // total on the 12h line
  two.expect(2, 25, 10, 125, 10, 25, 20, u"0.1000");
  two.expect(3, 0, 10, 250, 10, 0, 30, u"0.2500");              // length of the first group
  two.expect(4, 362.5, 10, 512.5, 10, 362.5, 20, u"0.1500");    // 250 + (1.25 - 0.5) 150
  // 200/100 ends a whole turn: a = 1.25, less one; 300/150 likewise, then 0.05 at 0.05.
  const Dimensions three({0.2, 0.3, 0.1}, {0.1, 0.15, 0.05});
  ASSERT_EQ(three.records.size(), 8u);
  three.expect(3, 0, 10, 200, 10, 0, 30, u"0.2000");
  three.expect(4, 237.5, 10, 387.5, 10, 237.5, 20, u"0.1500");
  three.expect(5, 200, 10, 500, 10, 200, 30, u"0.3000");
  three.expect(6, 512.5, 10, 562.5, 10, 512.5, 20, u"0.0500");
  three.expect(7, 500, 10, 600, 10, 500, 30, u"0.1000");
}

TEST(SpringSideView, Extents) {
  double w = 0, h = 0;
  OdGePoint3d corner;
  SpringSideViewExtents(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGePoint3d(5, 5, 3), kAcross, kAlong, 100, 20, w,
                        h, corner);
  EXPECT_DOUBLE_EQ(w, 100);
  EXPECT_DOUBLE_EQ(h, 20);
  EXPECT_TRUE(corner.isEqualTo(OdGePoint3d(5, -5, 0)));
}
