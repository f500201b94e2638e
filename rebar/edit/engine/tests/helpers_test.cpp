// The edit plug-in's small helpers and the record rules that need no drawing: angle reduction, the ring's
// overlap shift code, anchor kinds, input controls, field texts, the diameter shift and the anchor data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EditEngine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(EditHelpers, ReduceAngle) {
  const struct {
    double in, out;
  } cases[] = {{-kPi / 2, 3 * kPi / 2}, {-2 * kPi, 2 * kPi}, {2 * kPi, 2 * kPi}, {0.0, 0.0},
               {5 * kPi, kPi},          {7.0, 7.0 - 2 * kPi}, {kPi, kPi},        {-7.0, 4 * kPi - 7.0}};
  for (const auto& c : cases) EXPECT_NEAR(ReduceAngle(c.in), c.out, 1e-12) << c.in;
}

TEST(EditHelpers, OverlapShiftCode) {
  const struct {
    int32_t position;
    uint8_t counterClockwise;
    int32_t code;
  } cases[] = {{0, 1, 0}, {0, 0, 0}, {2, 1, 2}, {2, 0, 2}, {1, 1, 5}, {1, 0, 4}, {3, 1, 4}, {3, 0, 5}, {7, 1, 7}};
  for (const auto& c : cases) {
    BarEditParams p;
    p.overlapPosition = c.position;
    p.ringCounterClockwise = c.counterClockwise;
    EXPECT_EQ(p.overlapShiftCode(), c.code) << c.position << " " << int(c.counterClockwise);
  }
  EXPECT_EQ(BarEditParams().overlapShiftCode(), 0);  // the record as made
}

TEST(EditHelpers, AnchorKindsAndInputControls) {
  const int32_t kinds[][2] = {{1, 0}, {2, 1}, {6, 2}, {7, 3}, {0, 4}, {3, 4}, {-1, 4}, {8, 4}};
  for (const auto& k : kinds) EXPECT_EQ(AnchorKindIndex(k[0]), k[1]) << k[0];
  EXPECT_EQ(JigInputControls(2), 0);  // what the anchorage drag uses
  EXPECT_EQ(JigInputControls(0), 1);
  EXPECT_EQ(JigInputControls(0x20 | 0x1 | 0x800 | 0x80 | 0x40), 1 | 0x2 | 0x100 | 0x80 | 0x10 | 0x4);
}

// Texts longer than a field are cut to the field less one character and terminated; nothing beyond.
TEST(EditHelpers, FieldTextsKeepTheirTerminator) {
  char16_t field[6];
  for (char16_t& c : field) c = u'#';
  CopyFieldText(field, 5, u"ABCDEFGH");
  EXPECT_EQ(std::u16string(field), u"ABCD");
  EXPECT_EQ(field[5], u'#');
  CopyFieldText(field, 5, nullptr);
  EXPECT_EQ(field[0], 0);
  CopyFieldText(field, 5, u"AB");
  EXPECT_EQ(std::u16string(field), u"AB");
}

TEST(EditHelpers, DiameterShiftAtVertex) {
  // A sharp vertex never moves; otherwise the axis moves so that the clear distance stays, at least rMin.
  EXPECT_EQ(DiameterShiftAtVertex(0.0, 0.02, 0.010, 0.020), 0.0);
  EXPECT_NEAR(DiameterShiftAtVertex(0.03, 0.02, 0.010, 0.020), 0.005, 1e-15);
  EXPECT_NEAR(DiameterShiftAtVertex(0.01, 0.02, 0.010, 0.020), 0.015, 1e-15);
  EXPECT_NEAR(DiameterShiftAtVertex(0.03, 0.02, 0.020, 0.010), -0.005, 1e-15);
}

TEST(EditHelpers, SnapAnchorDirection) {
  const struct {
    OdGeVector3d in, out;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}},  {{0, -0.5, 0}, {0, -1, 0}}, {{0, 0, 0}, {0, 1, 0}},
               {{-1, 0.01, 0}, {0, 1, 0}}, {{1, -0.01, 0}, {0, -1, 0}}, {{0, 3, 0}, {0, 1, 0}}};
  for (const auto& c : cases) {
    OdGeVector3d v = c.in;
    SnapAnchorDirection(v);
    EXPECT_TRUE(v.isEqualTo(c.out)) << c.in.x << "," << c.in.y;
  }
}

TEST(EditHelpers, AnchorDataChanged) {
  BarEditParams before;
  before.anchor.anchorChoice = 1;
  BarEditParams after = before;
  EXPECT_FALSE(AnchorDataChanged(after, before));
  double BarAnchorParams::*values[] = {&BarAnchorParams::anchorAngle,        &BarAnchorParams::startAnchorAngle,
                                       &BarAnchorParams::endAnchorAngle,     &BarAnchorParams::anchorLength,
                                       &BarAnchorParams::anchorLengthFactor, &BarAnchorParams::anchorBendValue};
  for (auto value : values) {
    after = before;
    after.anchor.*value += 0.5;
    EXPECT_TRUE(AnchorDataChanged(after, before));
  }
  after = before;
  after.anchor.anchorEnds = 3;
  EXPECT_TRUE(AnchorDataChanged(after, before));
  after.anchor.anchorChoice = 2;
  EXPECT_TRUE(AnchorDataChanged(after, before));
  // No anchor on either side: nothing else counts.
  before.anchor.anchorChoice = after.anchor.anchorChoice = 4;
  after.anchor.anchorLength = 9;
  after.anchor.anchorEnds = 1;
  EXPECT_FALSE(AnchorDataChanged(after, before));
}

// Bends of the inner vertices only; a bar of fewer than three vertices has none.
TEST(EditHelpers, MandrelDiameters) {
  for (int count : {0, 1, 2}) {
    YlRcBarVertexArray vertices;
    for (int i = 0; i < count; ++i) vertices.append(new YlRcBarVertex(OdGePoint3d(i, 0, 0), OdGeVector3d(), 0.0));
    OdArray<double> bends;
    bends.append(5.0);
    MandrelDiametersOf(bends, vertices, 0.01);
    EXPECT_TRUE(bends.isEmpty()) << count;
  }
  YlRcBarVertexArray vertices;
  for (int i = 0; i < 4; ++i) {
    vertices.append(new YlRcBarVertex(OdGePoint3d(i, i % 2, 0), OdGeVector3d(), 0.0));
    vertices[i]->fillet = 0.02 * i;
  }
  OdArray<double> bends;
  MandrelDiametersOf(bends, vertices, 0.01);
  ASSERT_EQ(bends.size(), 2u);
  EXPECT_NEAR(bends[0], ToDrawingUnits(0.04 - 0.01), 1e-12);
  EXPECT_NEAR(bends[1], ToDrawingUnits(0.08 - 0.01), 1e-12);
}

TEST(EditHelpers, MoveToFirstPoint) {
  OdArray<OdGePoint3d> points;
  MoveToFirstPoint(points);
  EXPECT_TRUE(points.isEmpty());
  points.append(OdGePoint3d(2, 3, 4));
  points.append(OdGePoint3d(5, 3, 4));
  MoveToFirstPoint(points);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(3, 0, 0)));
}

// The directions leave the end frames: x along the end segment into the bar, y towards the bar's side.
TEST(EditHelpers, AnchorDirectionsToWorld) {
  OdArray<OdGePoint3d> points;
  OdArray<bool> arcs;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 5, 0)}) {
    points.append(p);
    arcs.append(false);
  }
  OdGeVector3d start(0, 1, 0), end(0, 1, 0);
  AnchorDirectionsToWorld(start, end, points, arcs, OdGePoint3d());
  EXPECT_TRUE(start.isEqualTo(OdGeVector3d(0, 1, 0))) << start.x << "," << start.y;
  // The end segment runs from (10,5) back to (10,0); the bar lies on the -x side.
  EXPECT_TRUE(end.isEqualTo(OdGeVector3d(-1, 0, 0))) << end.x << "," << end.y;
  // An arc at the start: its tangent at the first point.
  OdArray<OdGePoint3d> arc;
  OdArray<bool> arcFlags;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 0, 0)}) arc.append(p);
  arcFlags.append(true);
  arcFlags.append(false);
  arcFlags.append(false);
  OdGeVector3d alongStart(1, 0, 0), alongEnd(1, 0, 0);
  AnchorDirectionsToWorld(alongStart, alongEnd, arc, arcFlags, OdGePoint3d());
  EXPECT_TRUE(alongStart.isEqualTo(OdGeVector3d(0, 1, 0))) << alongStart.x << "," << alongStart.y;
  EXPECT_TRUE(alongEnd.isEqualTo(OdGeVector3d(0, 1, 0))) << alongEnd.x << "," << alongEnd.y;
  // Fewer than two vertices: nothing to read, the directions stay.
  for (int count : {0, 1}) {
    OdArray<OdGePoint3d> few;
    OdArray<bool> none;
    for (int i = 0; i < count; ++i) few.append(OdGePoint3d(1, 2, 3));
    OdGeVector3d s(0.3, 0.4, 0), e(0.6, 0.8, 0);
    AnchorDirectionsToWorld(s, e, few, none, OdGePoint3d());
    EXPECT_TRUE(s.isEqualTo(OdGeVector3d(0.3, 0.4, 0)));
    EXPECT_TRUE(e.isEqualTo(OdGeVector3d(0.6, 0.8, 0)));
  }
}

}  // namespace
