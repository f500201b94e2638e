// Preview entities of the field jigs: the half circle's angles and drawing, the rhomboid's corner, the
// trapezoid's legs, the polyline pair; and the unit vector they share.
#include <cmath>
#include <limits>

#include "BarVectors.h"
#include "DbLine.h"
#include "YlQbBarPreviews.h"
#include "bar_env.h"

namespace {

// Preview entities are built in memory, given points through their setters, and checked both in
// their fields and in the primitives they draw. recordDrawing returns those primitives as records,
// and ofKind picks out one kind so that arcs and outlines can be counted apart. Setters that can
// refuse a point return false, and the stored geometry is checked after such a refusal too. None
// of the entities is added to a database.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

// Keeps the order of drawing, which the tests rely on when they index the first and second leg.
std::vector<OdGiRecord> ofKind(const std::vector<OdGiRecord>& all, OdGiRecord::Kind kind) {
  std::vector<OdGiRecord> out;
  for (const auto& r : all)
    if (r.kind == kind) out.push_back(r);
  return out;
}

TEST(HalfCircle, AnglesAreBroughtIntoOneTurn) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    // Whole turns are added or taken off until an angle lies between 0 and 2 pi, both ends
    // included, so 2 pi itself stays. For example 7 becomes about 0.717, and 20 less three turns
    // about 1.150. No number of turns brings an infinity into range, so it is passed through.
    double start, end, wantStart, wantEnd;
  } cases[] = {
      {7, 1, 7 - kTwoPi, 1},
      {0, kTwoPi, 0, kTwoPi},
      {-1, -0.5, kTwoPi - 1, kTwoPi - 0.5},
      {1, 20, 1, 20 - 3 * kTwoPi},
      {inf, 1, inf, 1},
      {0, -inf, 0, -inf},
  };
  for (const Case& c : cases) {
    YlQbBarHalfCircle h(OdGePoint3d(), 1, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, c.start, c.end);
    auto expectAngle = [&](double got, double want) {
      // The difference of two equal infinities is NaN, which no tolerance accepts, so these are
      // compared exactly.
      if (std::isinf(want)) {
        EXPECT_EQ(got, want) << c.start << " " << c.end;
      } else {
        EXPECT_NEAR(got, want, 1e-12) << c.start << " " << c.end;
      }
    };
    expectAngle(h.m_startAngle, c.wantStart);
    expectAngle(h.m_endAngle, c.wantEnd);
  }
  // Far-off angles move by whole turns at once and end within one turn.
  YlQbBarHalfCircle far(OdGePoint3d(), 1, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1e12, 1e12 + 1);
  EXPECT_GE(far.m_endAngle, 0.0);
  EXPECT_LE(far.m_startAngle, kTwoPi);
  EXPECT_LE(far.m_startAngle, far.m_endAngle);
  YlQbBarHalfCircle nan(OdGePoint3d(), 1, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, std::nan(""), 1);
  EXPECT_TRUE(std::isnan(nan.m_startAngle));
}

TEST(HalfCircle, DrawsTheArcAndTwoLegsToTheArcField) {
  YlQbBarHalfCircle h(OdGePoint3d(1, 1, 0), 2, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 0, kTwoPi);
  // The legs run to the ends of this field, not to those of the drawn arc, so it is set apart from
  // the constructor's angles. Centre (1,1), radius 2 and angles 0 and pi put the leg ends at
  // (3,1,0) and (-1,1,0).
  h.m_arc = OdGeCircArc3d(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, 2.0);
  h.m_arc.setAngles(0, kPi);
  h.setPoints(OdGePoint3d(3, -5, 0), OdGePoint3d(-1, -5, 0));
  const auto records = recordDrawing(&h);
  const auto arcs = ofKind(records, OdGiRecord::kCircularArc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].sweepAngle, 0.0);  // a full turn is reduced once
  EXPECT_EQ(arcs[0].radius, 2.0);
  EXPECT_TRUE(arcs[0].center.isEqualTo(OdGePoint3d(1, 1, 0)));
  const auto legs = ofKind(records, OdGiRecord::kPolyline);
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_TRUE(legs[0].points[0].isEqualTo(OdGePoint3d(3, -5, 0)));
  EXPECT_TRUE(legs[0].points[1].isEqualTo(OdGePoint3d(3, 1, 0)));
  EXPECT_TRUE(legs[1].points[0].isEqualTo(OdGePoint3d(-1, -5, 0)));
  EXPECT_TRUE(legs[1].points[1].isEqualTo(OdGePoint3d(-1, 1, 0)));
  EXPECT_EQ(legs[0].baseSubEntMarker, -1);

  YlQbBarHalfCircle half(OdGePoint3d(), 1, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, kPi / 2, kPi);
  half.m_arc.setRadius(1);
  const auto arc = ofKind(recordDrawing(&half), OdGiRecord::kCircularArc);
  ASSERT_EQ(arc.size(), 1u);
  // The sweep is end less start, pi - pi/2, and the start vector is the X reference turned by 90
  // degrees.
  EXPECT_NEAR(arc[0].sweepAngle, kPi / 2, 1e-12);
  EXPECT_TRUE(arc[0].startVector.isEqualTo(OdGeVector3d::kYAxis));
}

TEST(Rhomboid, CornerOnTheFarSideReversesDirectionOne) {
  YlQbBarRhomboid r;
  // The point's distance along direction 1 becomes the length, here 3. Across it only the side
  // counts: length 2 stays 1, so the outline reaches y = 1 although the point is at y = 2.
  r.setCorner(OdGePoint3d(-3, 2, 0));
  EXPECT_EQ(r.m_length1, 3.0);
  EXPECT_TRUE(r.m_direction1.isEqualTo(-OdGeVector3d::kXAxis));
  EXPECT_TRUE(r.m_direction2.isEqualTo(OdGeVector3d::kYAxis));
  OdGePoint3d outline[5];
  r.getOutline(outline, 5);
  const OdGePoint3d expected[5] = {OdGePoint3d(0, 0, 0), OdGePoint3d(-3, 0, 0), OdGePoint3d(-3, 1, 0),
                                   OdGePoint3d(0, 1, 0), OdGePoint3d(0, 0, 0)};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(outline[i].isEqualTo(expected[i])) << i;
  // A point below the base line turns direction 2 round.
  r.setCorner(OdGePoint3d(4, -2, 0));
  EXPECT_EQ(r.m_length1, 4.0);
  EXPECT_TRUE(r.m_direction1.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(r.m_direction2.isEqualTo(-OdGeVector3d::kYAxis));
  // The outline is placed in the entity's frame and drawn closed.
  r.m_basePoint.set(10, 0, 0);
  const auto lines = ofKind(recordDrawing(&r), OdGiRecord::kPolyline);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 5u);
  // The third point is the corner opposite the base: 10 + 4 along X and -1 along Y.
  EXPECT_TRUE(lines[0].points[2].isEqualTo(OdGePoint3d(14, -1, 0)));
  EXPECT_TRUE(lines[0].points[4].isEqualTo(lines[0].points[0]));
}

TEST(Trapezoid, CrossingLegsMakeATriangle) {
  YlQbBarTrapezoid t(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 4, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(0, 4, 0),
                     OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  // The legs (0,0)-(4,4) and (4,0)-(0,4) cross at (2,2), and both leg ends are pulled back to that
  // point.
  EXPECT_TRUE(t.m_point2.isEqualTo(OdGePoint3d(2, 2, 0)));
  EXPECT_TRUE(t.m_point4.isEqualTo(OdGePoint3d(2, 2, 0)));
  const auto lines = ofKind(recordDrawing(&t), OdGiRecord::kPolyline);
  ASSERT_EQ(lines.size(), 1u);
  // The outline runs through points 2, 1, 3, 4 and back to 2. With points 2 and 4 equal the last
  // side has no length, but five points are still drawn.
  const OdGePoint3d expected[5] = {OdGePoint3d(2, 2, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0),
                                   OdGePoint3d(2, 2, 0), OdGePoint3d(2, 2, 0)};
  ASSERT_EQ(lines[0].points.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(lines[0].points[i].isEqualTo(expected[i])) << i;
}

TEST(Trapezoid, ClosingPointAndLegEnds) {
  // Legs (0,0)-(0,4) and (6,0) upwards.
  YlQbBarTrapezoid t(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 4, 0), OdGePoint3d(6, 0, 0), OdGeVector3d::kZAxis,
                     OdGeVector3d::kXAxis);
  // On the extension of leg 1: no closing line.
  EXPECT_FALSE(t.setClosingPoint(OdGePoint3d(0, 9, 0)));
  EXPECT_TRUE(t.m_point4.isEqualTo(OdGePoint3d()));
  // Closing behind point 3 (against the leg direction) is refused too.
  EXPECT_FALSE(t.setClosingPoint(OdGePoint3d(3, 0, 0)));
  // The line from point 2, (0,4), through (3,3) falls by 1 for every 3 across and meets the second
  // leg at (6,2).
  EXPECT_TRUE(t.setClosingPoint(OdGePoint3d(3, 3, 0)));
  EXPECT_TRUE(t.m_point4.isEqualTo(OdGePoint3d(6, 2, 0)));

  // The cut runs through the given point along the X direction, so y = 3 shortens the first leg
  // and lengthens the second.
  EXPECT_TRUE(t.setLegEnds(OdGePoint3d(1, 3, 0)));
  EXPECT_TRUE(t.m_point2.isEqualTo(OdGePoint3d(0, 3, 0)));
  EXPECT_TRUE(t.m_point4.isEqualTo(OdGePoint3d(6, 3, 0)));
  // Along the direction from point 1: no cut.
  EXPECT_FALSE(t.setLegEnds(OdGePoint3d(5, 0, 0)));

  // Converging legs that would cross below the cut line.
  YlQbBarTrapezoid v(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 4, 0), OdGePoint3d(6, 0, 0), OdGePoint3d(5, 4, 0),
                     OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  const OdGePoint3d before2 = v.m_point2, before4 = v.m_point4;
  EXPECT_FALSE(v.setLegEnds(OdGePoint3d(0, 5, 0)));
  EXPECT_TRUE(v.m_point2.isEqualTo(before2));
  EXPECT_TRUE(v.m_point4.isEqualTo(before4));
}

TEST(PolylinePair, SideChoosesTheOrderAndOtherCurvesAreSkipped) {
  OdDbPolylinePtr a = OdDbPolyline::createObject(), b = OdDbPolyline::createObject();
  a->addVertexAt(0, OdGePoint2d(0, 0));
  a->addVertexAt(1, OdGePoint2d(1, 0));
  b->addVertexAt(0, OdGePoint2d(0, 5));
  b->addVertexAt(1, OdGePoint2d(1, 5));
  b->addVertexAt(2, OdGePoint2d(2, 5));
  YlQbBarPolyline pair(a.get(), b.get());
  // The first path lies on y = 0 and the second on y = 5, so the first y of a record tells which
  // path was drawn. The side set here stays on the pair after the call.
  auto firstY = [&](int side) {
    pair.setSide(side);
    std::vector<double> ys;
    for (const auto& r : recordDrawing(&pair))
      if (!r.points.empty()) ys.push_back(r.points[0].y);
    return ys;
  };
  // Only 1 and -1 draw; 0 and 2 give nothing.
  EXPECT_TRUE(firstY(0).empty());
  EXPECT_TRUE(firstY(2).empty());
  const auto forward = firstY(1), backward = firstY(-1);
  ASSERT_FALSE(forward.empty());
  EXPECT_EQ(forward.front(), 0.0);
  EXPECT_EQ(forward.back(), 5.0);
  EXPECT_EQ(backward.front(), 5.0);
  EXPECT_EQ(backward.back(), 0.0);
  // The copies are the entity's own.
  a->setPointAt(0, OdGePoint2d(0, 9));
  EXPECT_EQ(firstY(1).front(), 0.0);

  OdDbLinePtr line = OdDbLine::createObject();
  // A line is not a polyline, so the first field stays null and whatever is drawn comes from b.
  YlQbBarPolyline mixed(line.get(), b.get());
  EXPECT_TRUE(mixed.m_polyline1.isNull());
  mixed.setSide(1);
  for (const auto& r : recordDrawing(&mixed))
    if (!r.points.empty()) {
      EXPECT_EQ(r.points[0].y, 5.0);
    }
}

TEST(SafeUnitVector, NormalisesInPlaceAndLeavesZero) {
  OdGeVector3d v(3, 4, 0), out;
  // The result is written to both arguments, and the returned reference is the first of them.
  // (3,4,0) has length 5 and becomes (0.6,0.8,0).
  EXPECT_EQ(&SafeUnitVector(out, v), &out);
  EXPECT_TRUE(v.isEqualTo(OdGeVector3d(0.6, 0.8, 0)));
  EXPECT_TRUE(out.isEqualTo(v));
  OdGeVector3d zero, outZero(1, 1, 1);
  // A zero vector can't be scaled to length 1, so it stays zero, and the old (1,1,1) in the output
  // is overwritten with it.
  SafeUnitVector(outZero, zero);
  EXPECT_TRUE(zero.isZeroLength());
  EXPECT_TRUE(outZero.isZeroLength());
}

}  // namespace
