// Springs: the helix of pitch and height segments, its length, the array operations and grip edits.
#include <cmath>

#include "variants_env.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Gives the edit calls below a named array whose address they can take.
OdGePoint3dArray pointList(std::initializer_list<OdGePoint3d> list) {
  OdGePoint3dArray p;
  for (const OdGePoint3d& x : list) p.append(x);
  return p;
}

// Every full turn is 36 steps of 10 degrees, so a helix of n turns has 36n + 1 vertices. One
// segment of height 0.5 at pitch 0.1 makes 5 turns and 181 vertices; the close ends make 2 + 4 + 2
// = 8 turns and 289. The segment with pitch 0 adds neither turns nor height, so its case ends at
// 0.5 and not at 0.8.
TEST(SpringDefinition, HelixVerticesAndLengthOfTheSegments) {
  struct Case {
    const char* what;
    std::initializer_list<double> pitches, dists;
    int vertices;
    double height;
    double length;
  };
  // One turn unrolled is the hypotenuse of the circumference 0.3π and the pitch 0.1, about 0.9478.
  const double turn = std::sqrt(std::pow(0.3 * kPi, 2) + 0.01);
  const Case cases[] = {
      {"one segment", {0.1}, {0.5}, 181, 0.5, 5 * turn},
      {"close ends", {0.05, 0.15, 0.05}, {0.1, 0.6, 0.1}, 289, 0.8,
       2 * std::sqrt(std::pow(0.3 * kPi, 2) + 0.0025) * 2 + 4 * std::sqrt(std::pow(0.3 * kPi, 2) + 0.0225)},
      {"a zero segment adds nothing", {0.1, 0.0, 0.1}, {0.2, 0.3, 0.3}, 181, 0.5, 5 * turn},
  };
  for (const Case& c : cases) {
    YlRcBarDefinitionSpringPtr s = makeSpring(0.3, c.pitches, c.dists);
    ASSERT_EQ(s->solveBar(false, false), 0) << c.what;
    ASSERT_EQ(s->getVertNr(), c.vertices) << c.what;
    EXPECT_TRUE(s->vertices->first()->point.isEqualTo(OdGePoint3d(0.15, 0, 0))) << c.what;
    EXPECT_NEAR(s->vertices->last()->point.z, c.height, 1e-12) << c.what;
    EXPECT_NEAR(s->getLength(false, false, false, 0), c.length, 1e-9) << c.what;
  }
  // The same five turns against a plain number, 5 × 0.9478, so that a mistake in the formula above
  // cannot hide. No solveBar call comes before it.
  EXPECT_NEAR(makeSpring(0.3, {0.1}, {0.5})->getLength(false, false, false, 0), 4.7388, 5e-5);
  // The turn goes on across the joints: the point after the first segment is 10 degrees further on.
  YlRcBarDefinitionSpringPtr s = makeSpring(0.3, {0.05, 0.15}, {0.1, 0.15});
  s->solveBar(false, false);
  // Height 0.1 at pitch 0.05 is 2 turns or 72 steps, so vertex 72 is the joint and 73 the first
  // vertex of the second segment. The joint lies at angle 0, away from the jump of atan2 at ±π.
  const OdGePoint3d joint = s->vertices->getAt(72)->point, next = s->vertices->getAt(73)->point;
  EXPECT_NEAR(std::atan2(next.y, next.x) - std::atan2(joint.y, joint.x), kPi / 18, 1e-9);
}

TEST(SpringDefinition, ArraysOfDifferentLengthsMeasureNothingAndSolveOverTheCommonPairs) {
  // Only the pair (0.1, 0.5) is complete: the length is 0, yet the solve succeeds with the 181
  // vertices of that pair.
  YlRcBarDefinitionSpringPtr s = makeSpring(0.3, {0.1, 0.1}, {0.5});
  EXPECT_EQ(s->getLength(true, true, false, 0), 0.0);
  EXPECT_EQ(s->solveBar(false, false), 0);
  EXPECT_EQ(s->getVertNr(), 181);
  EXPECT_EQ(makeSpring(0.3, {}, {})->getLength(true, true, false, 0), 0.0);
}

TEST(SpringDefinition, ArrayOperationsRefuseIndexesOutsideTheArray) {
  YlRcBarDefinitionSpringPtr empty = makeSpring(0.3, {}, {});
  // An empty array refuses even index 0, while a filled one takes an index past its end as an
  // append, as index 10 shows below.
  EXPECT_EQ(empty->addPitch(0, 0.1), -1);
  EXPECT_EQ(empty->getPitchLen(), 0);
  YlRcBarDefinitionSpringPtr s = makeSpring(0.3, {0.1, 0.2, 0.3}, {1, 2, 3});
  // A refused read returns 353 and must leave the caller's value alone; the 7 shows that.
  double v = 7;
  EXPECT_EQ(s->getPitch(3, v), 353);
  EXPECT_EQ(s->getPitch(-1, v), 353);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(s->getPitch(2, v), 0);
  EXPECT_EQ(v, 0.3);
  EXPECT_EQ(s->setDist(-1, 9), -1);
  EXPECT_EQ(s->setDist(1, 9), 1);
  EXPECT_EQ(s->getDistArray()[1], 9);
  EXPECT_EQ(s->addPitch(1, 0.15), 1);
  // The array holds 0.1, 0.15, 0.2, 0.3 by now, so index 10 appends and the call returns the real
  // position, 4.
  EXPECT_EQ(s->addPitch(10, 0.5), 4);
  const OdArray<double> p = s->getPitchArray();
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[1], 0.15);
  EXPECT_EQ(p[4], 0.5);
  int32_t span = 0;
  EXPECT_EQ(s->testGeometry(&span, nullptr), 0);
  EXPECT_EQ(span, -1);
  EXPECT_EQ(s->getBarClosing(), -2);
}

TEST(SpringGripEdit, GripsOnTheHelixAndTheAxisChangeRadiusAndHeight) {
  NoMinimumLength noMinimum;
  YlRcBarDefinitionSpringPtr s = makeSpring(0.3, {0.1, 0.2}, {0.2, 0.3});
  s->solveBar(false, false);
  const YlRcBarVertexArray* grips = nullptr;
  s->getGrips(&grips, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The grips are the start of the helix at radius 0.15, then the foot and the top of the axis,
  // the top at 0.2 + 0.3.
  ASSERT_EQ(grips->length(), 3);
  EXPECT_EQ(grips->getAt(0)->point, OdGePoint3d(0.15, 0, 0));
  EXPECT_EQ(grips->getAt(1)->point, OdGePoint3d(0, 0, 0));
  EXPECT_EQ(grips->getAt(2)->point, OdGePoint3d(0, 0, 0.5));
  const OdGePoint3dArray same = pointList({OdGePoint3d(0.15, 0, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0.5)});
  // Unmoved grips give 30 and a wrong number of points gives 5. These calls must come before the
  // real edit, because `same` matches the grips only while the spring has its first size.
  EXPECT_EQ(s->editVertices(&same, OdDbObjectId(), -1, nullptr, nullptr), 30);
  const OdGePoint3dArray two = pointList({OdGePoint3d(0.2, 0, 0), OdGePoint3d(0, 0, 0)});
  EXPECT_EQ(s->editVertices(&two, OdDbObjectId(), -1, nullptr, nullptr), 5);
  YlRcBarVertexArray short2;
  short2.append(new YlRcBarVertex(OdGePoint3d(0.2, 0, 0), OdGeVector3d(), 0.0));
  short2.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0));
  EXPECT_EQ(s->editVertices(&short2, OdDbObjectId(), -1, nullptr, nullptr), 5);
  // Twice the height doubles every height and keeps the pitches: twice the turns.
  const OdGePoint3dArray taller = pointList({OdGePoint3d(0.2, 0, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 1.0)});
  // The first grip at 0.2 gives the diameter 0.4, and the axis going from 0.5 to 1.0 gives the
  // factor 2 for the heights. The vertices follow without another solveBar call here.
  EXPECT_EQ(s->editVertices(&taller, OdDbObjectId(), -1, nullptr, nullptr), 0);
  EXPECT_NEAR(s->getRingDiameter(), 0.4, 1e-12);
  EXPECT_NEAR(s->getDistArray()[0], 0.4, 1e-12);
  EXPECT_NEAR(s->getDistArray()[1], 0.6, 1e-12);
  EXPECT_EQ(s->getPitchArray()[1], 0.2);
  EXPECT_NEAR(s->vertices->last()->point.z, 1.0, 1e-12);
  // Heights that sum to 0 cannot be scaled: they stay.
  YlRcBarDefinitionSpringPtr flat = makeSpring(0.3, {0.1, 0.1}, {0.2, -0.2});
  flat->solveBar(false, false);
  // The edit still succeeds and takes the new diameter; only the scaling is left out, as its
  // factor would be 1.0 / 0.
  EXPECT_EQ(flat->editVertices(&taller, OdDbObjectId(), -1, nullptr, nullptr), 0);
  EXPECT_EQ(flat->getDistArray()[0], 0.2);
  EXPECT_EQ(flat->getDistArray()[1], -0.2);
  EXPECT_NEAR(flat->getRingDiameter(), 0.4, 1e-12);
}

TEST(SpringDefinition, HostileHelicesFailTheSolveInsteadOfRunningOn) {
  // 1e3 / 1e-9 is 1e12 turns, or 3.6e13 vertices at 36 a turn, so the solve has to refuse before
  // it builds them.
  YlRcBarDefinitionSpringPtr tight = makeSpring(0.3, {1e-9}, {1e3});
  EXPECT_EQ(tight->solveBar(false, false), 371);
  EXPECT_EQ(tight->getVertNr(), 0);
  // Comparisons with NaN are false, so a bare "greater than the limit" test would let it through.
  EXPECT_EQ(makeSpring(0.3, {std::nan("")}, {1.0})->solveBar(false, false), 371);
  EXPECT_EQ(makeRing(0.3, 1e300)->solveBar(false, false), 371);
  EXPECT_EQ(makeRing(0.3, std::nan(""))->solveBar(false, false), 371);
}

TEST(SpringDefinition, EqualityComparesRingAndSegments) {
  YlRcBarDefinitionSpringPtr a = makeSpring(0.3, {0.1}, {0.5});
  EXPECT_TRUE(a->isEqualTo(makeSpring(0.3, {0.1}, {0.5}).get()));
  // The extra zero segment leaves the helix as it is, but the arrays differ, and equality goes by
  // the arrays.
  EXPECT_FALSE(a->isEqualTo(makeSpring(0.3, {0.1, 0.0}, {0.5, 0.0}).get()));
  EXPECT_FALSE(a->isEqualTo(makeSpring(0.3, {0.1}, {0.5 + 1e-9}).get()));
  // The cast gives the null pointer the spring type, which selects the overload.
  EXPECT_FALSE(a->isEqualTo(static_cast<const YlRcBarDefinitionSpring*>(nullptr)));
}

}  // namespace
