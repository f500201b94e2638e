// Solving, lengths and rounding of a definition.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "definition_env.h"

namespace {

constexpr double kPi = 3.141592653589793;

OdGePoint3d solved(const YlRcBarDefinition& d, int i) { return d.vertices->getAt(i)->axisPoint; }

TEST(BarGeometry, GeometryTestSettlesTheClosing) {
  struct Case {
    const char* what;
    std::initializer_list<V> points;
    int32_t closeStatus, typeShape;
    Orva::ErrorStatus result;
    int32_t closeAfter, tempAfter;
  };
  const Case cases[] = {
      {"one vertex", {{0, 0, 0}}, -1, 0, 35, -1, -1},
      {"three equal points leave one", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, -1, 0, 35, -1, -1},
      {"runs back over itself", {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}}, -2, 0, 28, -2, -1},
      {"open bar touches itself", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -2, 0, 204, -2, -1},
      {"closed bar does not close", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 0, 204, 0, -1},
      {"undecided becomes open", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, -1, 0, 0, -2, -2},
      {"end on the start vertex", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, -1, 0, 0, 0, 0},
      // The end lies inside span 1: closed with an overlap, drawn open since it lies on that span's line.
      {"catalogue shape overlaps", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}, {2, 1, 0}}, -1, 5, 0, 1, -2},
      {"free shape overlapping stays", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}, {2, 1, 0}}, -1, 0, 0, -1, -1},
      // An end on the first segment's line while the ends differ: open after all.
      {"end on the first segment's line", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -1, 5, 0, -2, -2},
      {"colinear end segments", {{1, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}, {0, 0, 0}, {2, 0, 0}}, -1, 5, 0, 1, -2},
  };
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = makeBar(c.points, 0.01, 0.01, c.closeStatus, c.typeShape);
    // The constructor drops repeated points; put them back to see the test do it.
    if (std::string(c.what) == "three equal points leave one") {
      d->vertices->append(new YlRcBarVertex(OdGePoint3d(), OdGeVector3d(), 0.0));
      d->vertices->append(new YlRcBarVertex(OdGePoint3d(), OdGeVector3d(), 0.0));
    }
    EXPECT_EQ(d->testGeometry(nullptr, nullptr), c.result) << c.what;
    EXPECT_EQ(d->closeStatus, c.closeAfter) << c.what;
    EXPECT_EQ(d->getTempCloseStatus(), c.tempAfter) << c.what;
  }
}

TEST(BarGeometry, NormalisingMovesIntoTheBarsFrameAndBack) {
  YlRcBarDefinitionPtr d = makeBar({{1, 1, 1}, {1, 3, 1}, {0, 3, 1}});
  OdGeVector3d shift;
  d->normalizeDefinition(&shift);
  EXPECT_EQ(shift, OdGeVector3d(-1, -1, -1));
  EXPECT_TRUE(d->vertices->getAt(1)->point.isEqualTo(OdGePoint3d(2, 0, 0)));
  EXPECT_TRUE(d->vertices->getAt(2)->point.isEqualTo(OdGePoint3d(2, 1, 0)));
  // Back to the drawing's axes; the translation stays the caller's.
  EXPECT_EQ(d->abnormalizeDefinition(nullptr), 0);
  EXPECT_TRUE(d->vertices->getAt(2)->point.isEqualTo(OdGePoint3d(-1, 2, 0)));
  EXPECT_TRUE(d->baseMatrix.isEqualTo(OdGeMatrix3d::kIdentity));

  // A straight bar takes its plane from the space point; anchors keep only their side.
  YlRcBarDefinitionPtr straight = makeBar({{0, 0, 0}, {0, 2, 0}});
  straight->spacePoint = OdGePoint3d(-1, 1, 0);
  straight->anchors[0].direction = OdGeVector3d(-0.3, 0.2, 0);
  straight->anchors[1].direction = OdGeVector3d(0.5, -0.7, 0);
  straight->normalizeDefinition(nullptr);
  EXPECT_TRUE(straight->vertices->getAt(1)->point.isEqualTo(OdGePoint3d(2, 0, 0)));
  EXPECT_EQ(straight->anchors[0].direction, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(straight->anchors[1].direction, OdGeVector3d(0, -1, 0));

  // A zero first segment or a third point on the first segment's line: only the shift.
  for (auto pts : {std::initializer_list<V>{{1, 1, 0}, {1, 1, 0}, {2, 2, 0}},
                   std::initializer_list<V>{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}}}) {
    YlRcBarDefinitionPtr flat = makeBar({{0, 0, 0}, {1, 0, 0}});
    flat->vertices->clear();
    for (const V& p : pts) flat->vertices->append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, p.z), OdGeVector3d(), 0));
    flat->normalizeDefinition(nullptr);
    EXPECT_TRUE(flat->vertices->getAt(0)->point.isEqualTo(OdGePoint3d()));
    EXPECT_TRUE(flat->baseMatrix.isEqualTo(OdGeMatrix3d::kIdentity));
    EXPECT_TRUE(std::isfinite(flat->vertices->getAt(2)->point.x));
  }
}

TEST(BarGeometry, SolvingBuildsRingsAndStopsOnBadShapes) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(d->solveBar(true, false), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(d->vertices->getAt(i)->sectionPoints, nullptr);
    ASSERT_EQ(d->vertices->getAt(i)->sectionPoints->size(), 4u);
    for (const OdGePoint3d& p : *d->vertices->getAt(i)->sectionPoints)
      EXPECT_NEAR(p.distanceTo(solved(*d, i)), 0.005, 1e-12);
  }
  // The isolines setting rounded up to a multiple of 4 gives the ring's points.
  for (const auto& [isolines, points] : {std::pair<int, unsigned>{6, 8u}, {8, 8u}, {0, 0u}}) {
    d->nrIsolines = isolines;
    EXPECT_EQ(d->solveBar(false, false), 0);
    EXPECT_EQ(d->vertices->getAt(1)->sectionPoints->size(), points) << isolines;
  }
  YlRcBarDefinitionPtr arcs = makeBar({{0, 0, 0, true}, {1, 1, 0, true}, {2, 0, 0}, {3, 1, 0}});
  EXPECT_EQ(arcs->solveBar(true, false), 108);
  YlRcBarDefinitionPtr back = makeBar({{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}});
  EXPECT_EQ(back->solveBar(true, false), 357);
  EXPECT_EQ(makeBar({{0, 0, 0}})->solveBar(true, false), 35);
}

TEST(BarLengths, SolvedPointsOfABarNotYetSolved) {
  // Built, or copied with new points, and never solved: the solved points are those a solve gives.
  YlRcBarDefinitionPtr built = makeBar({{0, 0, 0}, {1.2344, 0, 0}, {1.2344, 0.5, 0}});
  OdGePoint3dArray shifted;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(2.1, 0, 0), OdGePoint3d(2.1, 1.3, 0)})
    shifted.append(p);
  built->solveBar(false, false);
  YlRcBarDefinitionPtr copied(new YlRcBarDefinition(*built, u"3", &shifted), kOdRxObjAttach);
  YlRcBarDefinitionPtr fresh = makeBar({{0, 0, 0}, {1.2344, 0, 0}, {1.2344, 0.5, 0}});
  for (YlRcBarDefinition* d : {fresh.get(), copied.get()}) {
    OdGePoint3dArray points;
    ASSERT_TRUE(d->getVertexArray(points, -1, true));
    YlRcBarDefinitionPtr solvedCopy(new YlRcBarDefinition(*d, u"4", static_cast<const OdGePoint3dArray*>(nullptr)),
                                    kOdRxObjAttach);
    solvedCopy->solveBar(false, false);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(points[i].isEqualTo(solved(*solvedCopy, i))) << i;
    EXPECT_FALSE(points[2].isEqualTo(OdGePoint3d::kOrigin));
  }
  OdGePoint3dArray points;
  ASSERT_TRUE(copied->getVertexArray(points, -1, true));
  EXPECT_NEAR(points[1].x, 2.1, 1e-9);  // the copy's own points, not its source's
}

TEST(BarLengths, SegmentsAndArcLengths) {
  // [A (arc start), M, E, F]: the arc A-M-E and the straight E-F.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(d->getSegNr(), 2);
  OdGePoint3dArray pts;
  d->solveBar(false, true);
  EXPECT_EQ(d->getSegPoints(0, pts), 0);
  EXPECT_EQ(pts.size(), 3u);
  EXPECT_EQ(d->getSegPoints(2, pts), 353);
  EXPECT_EQ(d->getSegLength(-1, false, -1), -1.0);
  EXPECT_EQ(d->getSegLength(3, false, -1), -1.0);
  EXPECT_EQ(d->getSegLength(2, true, -1), 0.0);

  // A quarter arc of radius 0.1 with a 0.02 bar measured outside the axis.
  const double r = 0.1, h = std::sqrt(0.5) * r;
  YlRcBarDefinitionPtr q = makeBar({{r, 0, 0, true}, {h, h, 0}, {0, r, 0}}, 0.02);
  q->barToAxe = false;
  EXPECT_NEAR(q->getSegLength(0, false, -1), kPi / 2 * 0.11, 1e-12);
  q->barToAxe = true;
  EXPECT_NEAR(q->getSegLength(0, false, -1), kPi / 2 * 0.1, 1e-12);

  OdGeVector3d tangent;
  makeBar({{0, 0, 0}, {1, 0, 0}})->getTangentAt(tangent, -1);
  EXPECT_EQ(tangent, OdGeVector3d::kXAxis);
  OdGePoint3d at;
  YlRcBarDefinitionPtr s = makeBar({{0, 0, 0}, {0, 2, 0}});
  EXPECT_EQ(s->getSegTangentAt(at, tangent, 0, 0.5, false), 0);
  EXPECT_EQ(at, OdGePoint3d(0, 1, 0));
  EXPECT_EQ(tangent, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(s->getSegTangentAt(at, tangent, 1, 0.5, false), 28);

  // On an arc the tangent is the arc's own: a half circle from (0,0) over (1,1) to (2,0) runs along +X
  // at its top.
  YlRcBarDefinitionPtr a = makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}});
  ASSERT_EQ(a->getSegTangentAt(at, tangent, 0, 0.5, false), 0);
  EXPECT_TRUE(at.isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(tangent.isParallelTo(OdGeVector3d::kXAxis));

  // Before a bar is solved its axis points may all lie at the origin: no arc, no tangent, no throw.
  for (int k = 0; k < 4; ++k) a->vertices->getAt(k)->axisPoint = OdGePoint3d::kOrigin;
  tangent = OdGeVector3d(0, 0, 7);
  EXPECT_EQ(a->getSegTangentAt(at, tangent, 0, 0.5, true), 28);
  EXPECT_EQ(tangent, OdGeVector3d(0, 0, 7));
  a->getTangentAt(tangent, -1);
  EXPECT_EQ(tangent, OdGeVector3d::kXAxis);
  ASSERT_EQ(a->solveBar(true, false), 0);
  a->getTangentAt(tangent, -1);
  EXPECT_TRUE(tangent.isParallelTo(OdGeVector3d::kYAxis)) << tangent.x << " " << tangent.y;
}

TEST(BarGeometry, ABarStartingWithAnArcSolves) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}});
  ASSERT_EQ(d->solveBar(true, false), 0);
  for (int i = 0; i < 4; ++i) ASSERT_NE(d->vertices->getAt(i)->sectionPoints, nullptr);
}

TEST(BarLengths, AConstantSegmentIsMeasuredAgainstTheFirstSubItem) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(d->isThisSegConst(0), 5);
  d->barFreeLengthItem = true;
  d->appendDistVec(new YlRcDistVector(d->vertices));
  EXPECT_EQ(d->isThisSegConst(0), 0);
  auto* longer = new YlRcDistVector(d->vertices);
  longer->vectors[1] = OdGeVector3d(0.5, 0, 0);
  longer->vectors[2] = OdGeVector3d(0.5, 0, 0);
  d->appendDistVec(longer);
  EXPECT_EQ(d->isThisSegConst(0), 353);
  EXPECT_EQ(d->isThisSegConst(1), 0);
  EXPECT_NEAR(d->getLength(true, false, true, 1), 2.5, 1e-9);
}

// Two vertices along X, the given length, the given step.
YlRcBarDefinitionPtr straightBar(double length, double step = 0.01) {
  return makeBar({{0, 0, 0}, {length, 0, 0}}, 0.01, step);
}

TEST(BarRounding, SingleSegments) {
  struct Case {
    double length, step;
    int32_t typeShape;
    bool inwardCovers;
    double rounded;
  };
  const Case cases[] = {
      {1.2344, 0.01, 0, false, 1.23},  {1.2395, 0.01, 0, false, 1.24}, {1.2341, 0.01, 23, true, 1.24},
      {1.23, 0.01, 23, true, 1.24},    {1.23, 0.01, 23, false, 1.23},  {1.2344, 0.001, 0, false, 1.234},
      {1.2344, 0.0, 0, false, 1.2344}, {1.2344, -0.01, 0, false, 1.2344},
  };
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = straightBar(c.length, c.step);
    d->typeShape = c.typeShape;
    if (c.inwardCovers) {
      d->coverVectorStart = OdGeVector3d(-1, 0, 0);
      d->coverVectorEnd = OdGeVector3d(1, 0, 0);
    }
    d->anchors[0].type = d->anchors[1].type = 1;
    ASSERT_EQ(d->roundBar(true), 0);
    ASSERT_EQ(d->segLengths.size(), 1u);
    EXPECT_NEAR(d->segLengths[0], c.rounded, 1e-12) << c.length << " step " << c.step;
    EXPECT_TRUE(std::isfinite(solved(*d, 1).x));
  }
}

TEST(BarRounding, RoundingTypes) {
  struct Case {
    double length;
    int32_t type;
    double rounded;
  };
  // The middle segment of three; the outer ones are whole steps.
  const Case cases[] = {{1.2300004, -1, 1.2300004}, {1.2300004, 0, 1.23}, {1.2340, -1, 1.23},
                        {1.2350, -1, 1.24},          {1.2310, 1, 1.24},     {1.2300000001, 1, 1.2300000001},
                        // A ratio has a fraction when its third decimal is not zero.
                        {1.230004, -1, 1.230004},    {1.230006, -1, 1.23},  {1.230006, 1, 1.24}};
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {0, 1, 0}, {c.length, 1, 0}, {c.length, 0, 0}});
    d->roundType = c.type;
    ASSERT_EQ(d->roundBar(true), 0);
    ASSERT_EQ(d->segLengths.size(), 3u);
    EXPECT_NEAR(d->segLengths[1], c.rounded, 1e-12) << c.length << " type " << c.type;
  }
}

TEST(BarRounding, ASegmentAgainstAFaceRoundsUpBeyondNinetyAndAHalfDegrees) {
  struct Case {
    double degrees, rounded;
  };
  for (const Case& c : {Case{91.0, 1.24}, Case{90.4, 1.23}, Case{45.0, 1.23}}) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1.234, 0, 0}, {1.234, 1, 0}});
    const double a = c.degrees * kPi / 180;
    d->vertices->getAt(1)->coverVector = OdGeVector3d(std::cos(a), std::sin(a), 0);
    ASSERT_EQ(d->roundBar(true), 0);
    EXPECT_NEAR(d->segLengths[0], c.rounded, 1e-12) << c.degrees;
  }
}

TEST(BarRounding, OutsideDimensionsAddTheirAllowances) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1.0, 0, 0}, {1.0, 0.5, 0}, {0.3, 0.5, 0}}, 0.02);
  d->barToAxe = false;
  ASSERT_EQ(d->roundBar(true), 0);
  ASSERT_EQ(d->segLengths.size(), 3u);
  EXPECT_NEAR(d->segLengths[0], 1.01, 1e-12);
  EXPECT_NEAR(d->segLengths[1], 0.52, 1e-12);
  EXPECT_NEAR(d->segLengths[2], 0.71, 1e-12);

  // Equal measured segments keep equal rounded lengths.
  YlRcBarDefinitionPtr u = makeBar({{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}}, 0.02);
  u->barToAxe = false;
  ASSERT_EQ(u->roundBar(true), 0);
  EXPECT_EQ(u->segLengths[2], u->segLengths[0]);
}

TEST(BarRounding, TheAnchorsShareTheTotalsSurplus) {
  struct Case {
    int32_t anchorType;
    double startGrowth, endGrowth;
  };
  for (const Case& c : {Case{3, 0.02, 0.01}, Case{1, 0.01, 0.02}, Case{0, 0.015, 0.015}, Case{2, 0.015, 0.015}}) {
    YlRcBarDefinitionPtr d = straightBar(1.0);
    d->rounding[0] = 0.41;  // 1.2 becomes 1.23
    d->roundAnchorType = c.anchorType;
    for (YlRcBarAnchor& a : d->anchors) {
      a.type = 1;
      a.givenLength = 0.1;
      a.givenLengthDiam = -1.0;
    }
    ASSERT_EQ(d->roundBar(false), 0);
    EXPECT_NEAR(d->anchors[0].length, 0.1 + c.startGrowth, 1e-9) << c.anchorType;
    EXPECT_NEAR(d->anchors[1].length, 0.1 + c.endGrowth, 1e-9) << c.anchorType;
    EXPECT_NEAR(d->getLength(true, true, false, 0), 1.23, 1e-9);
  }
  // Without anchors the total step changes nothing.
  YlRcBarDefinitionPtr bare = straightBar(1.0);
  bare->rounding[0] = 0.41;
  bare->extraLengthRounding = 0.3;
  ASSERT_EQ(bare->roundBar(false), 0);
  EXPECT_NEAR(bare->getLength(true, true, false, 0), 1.0, 1e-12);
}

TEST(BarRounding, AnAnchorlessBarSolvesTheSameEveryTime) {
  // 1.0 with a total step of 0.41 leaves a surplus of 0.23 that no anchor takes.
  YlRcBarDefinitionPtr bare = straightBar(1.0);
  bare->rounding[0] = 0.41;
  bare->anchors[1].length = 0.05;
  bare->anchors[1].straightLength = 0.04;
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(bare->solveBar(false, false), 0);
    EXPECT_EQ(bare->anchors[1].length, 0.05) << pass;
    EXPECT_EQ(bare->anchors[1].straightLength, 0.04) << pass;
    EXPECT_EQ(bare->anchors[0].length, 0.0) << pass;
  }
  // An end anchor alone still takes the whole surplus (1.1 becomes 1.23), afresh on every solve.
  YlRcBarDefinitionPtr hooked = straightBar(1.0);
  hooked->rounding[0] = 0.41;
  hooked->anchors[1].type = 1;
  hooked->anchors[1].givenLength = 0.1;
  hooked->anchors[1].givenLengthDiam = -1.0;
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(hooked->solveBar(false, false), 0);
    EXPECT_NEAR(hooked->anchors[1].length, 0.23, 1e-9) << pass;
  }
}

TEST(BarRounding, SegmentsAlikePassTheirRoundedLengthOnInTurn) {
  // Each segment passes its rounded length to the first later one within 1e-7: the third takes the
  // first's, the fourth (alike to the third only) the third's; the second and fifth are alike to nothing.
  const double a = 0.12499996, b = 0.12500004, c = 0.12500011;
  YlRcBarDefinitionPtr d =
      makeBar({{0, 0, 0}, {a, 0, 0}, {a, 0.3, 0}, {a + b, 0.3, 0}, {a + b, 0.3 + c, 0}, {a + b + 0.2, 0.3 + c, 0}});
  d->roundType = 0;
  ASSERT_EQ(d->roundBar(true), 0);
  ASSERT_EQ(d->segLengths.size(), 5u);
  const double expected[5] = {0.12, 0.3, 0.12, 0.12, 0.2};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(d->segLengths[k], expected[k], 1e-12) << k;
  // Alone, the later two round up.
  YlRcBarDefinitionPtr alone = makeBar({{0, 0, 0}, {b, 0, 0}, {b, 0.3, 0}});
  alone->roundType = 0;
  ASSERT_EQ(alone->roundBar(true), 0);
  EXPECT_NEAR(alone->segLengths[0], 0.13, 1e-12);
}

TEST(BarRounding, ASegmentLiftedByRoundingLiftsEveryVertexAfterIt) {
  // A bar rising against an outer face, open and closed (up and down again): rounding lengthens the
  // segments and every vertex after a segment that climbs climbs with it. The points are those the walk
  // gives when it moves all later vertices at each lift.
  struct Case {
    bool closed;
    std::vector<OdGePoint3d> solved;
  };
  const Case cases[] = {
      {false,
       {
          {0.29999999999999999, 0, 0},
          {0.21305695036554378, 0.20989908958158132, 0.01217052770785754},
          {0.0054381609493533434, 0.29589760796125109, 0.024032260039323308},
          {-0.20218902557211835, 0.20989561138668919, 0.035722967109359564},
          {-0.28818778323934247, 0.0022762442792397253, 0.04758180203855724},
          {-0.20219706863543396, -0.20532370515567044, 0.059841860637518784},
          {0.0053805995742928769, -0.29130519057392168, 0.072543683818040189},
          {0.21294636289661917, -0.20532863632149026, 0.085471742656929639},
          {0.29892627642848341, 0.0022452370188023874, 0.098238682207251626},
          {0.21198911466591178, 0.21213011202022675, 0.11069951537337178},
       }},
      {true,
       {
          {0.29999999999999999, 0, 0},
          {0.21401592444227474, 0.20758392135957321, 0.012036287873609238},
          {0.0063885508622975873, 0.29358599541630503, 0.023720811663349262},
          {-0.20123852640837125, 0.20758404409490738, 0.035415761877798602},
          {-0.2872229642682293, -7.519393884491965e-07, 0.047438023427775908},
          {-0.20121617779535544, -0.20763950229832753, 0.036575988590861613},
          {0.0062580520873448675, -0.29357814215865541, 0.025417824163496375},
          {0.21775186263772775, -0.19227109180968358, 0.013304094443709806},
          {0.29079156776788517, 0.020481917659526477, 0.00044539365121451166},
       }},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.solved.size());
    YlRcBarVertexArray v;
    for (int i = 0; i < n; ++i) {
      const double a = i * kPi / 4.0;
      const double z = 0.0123 * (c.closed ? std::min(i, n - 1 - i) : i);
      const OdGeVector3d out(std::cos(a), std::sin(a), 0.0);
      v.append(new YlRcBarVertex(OdGePoint3d(0.3 * std::cos(a), 0.3 * std::sin(a), z), out * 0.03, 0.03));
    }
    if (c.closed) v.last()->point = v.first()->point;
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01,
                                                 0.01, 0.01, u"1", 0, c.closed ? 0 : -2, false, -1, 0, u"21;x",
                                                 -1.0, -1.0),
                           kOdRxObjAttach);
    ASSERT_EQ(d->roundBar(true), 0);
    for (int i = 0; i < n; ++i)
      EXPECT_LT(solved(*d, i).distanceTo(c.solved[i]), 1e-12) << (c.closed ? "closed " : "open ") << i;
  }
}

TEST(BarRounding, FinalShift) {
  // A closed five-vertex bar moves back by half its largest vertex movement.
  YlRcBarDefinitionPtr ring = makeBar({{0, 0, 0}, {1.2344, 0, 0}, {1.2344, 1.2344, 0}, {0, 1.2344, 0}, {0, 0, 0}},
                                      0.01, 0.01, 0);
  for (int i = 1; i < 5; ++i) ring->vertices->getAt(i)->coverVector = OdGeVector3d(0, 0, 1);
  ASSERT_EQ(ring->roundBar(true), 0);
  const OdGeVector3d shift = ring->getRoundingShift();
  ASSERT_FALSE(shift.isZeroLength());
  OdGeVector3d largest;
  for (int i = 0; i < 5; ++i) {
    const OdGeVector3d moved = solved(*ring, i) - shift - ring->vertices->getAt(i)->point;
    if (moved.length() > largest.length()) largest = moved;
  }
  EXPECT_TRUE(shift.isEqualTo(-largest / 2.0));

  // A bar touching one face keeps its last touching vertex where it was entered.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1.2344, 0, 0}, {1.2344, 1.2344, 0}});
  d->vertices->getAt(1)->cover = 0.03;
  d->vertices->getAt(1)->coverVector = OdGeVector3d(0, 1, 0);
  ASSERT_EQ(d->roundBar(true), 0);
  EXPECT_TRUE(solved(*d, 2).isEqualTo(d->vertices->getAt(2)->point));
  EXPECT_FALSE(d->getRoundingShift().isZeroLength());

  // No face: no shift; rounding twice gives the same points.
  YlRcBarDefinitionPtr free = makeBar({{0, 0, 0}, {1.2344, 0, 0}, {1.2344, 1.2344, 0}});
  ASSERT_EQ(free->roundBar(true), 0);
  EXPECT_TRUE(free->getRoundingShift().isZeroLength());
  const OdGePoint3d once = solved(*free, 2);
  ASSERT_EQ(free->roundBar(true), 0);
  EXPECT_EQ(solved(*free, 2), once);
}

}  // namespace

TEST(BarLengths, PerpendicularFootOnTheFirstSegment) {
  struct Case {
    const char* what;
    YlRcBarDefinitionPtr bar;
    OdGePoint3d point, foot;
    OdGeVector3d direction;
  };
  // The half circle (0,0)-(1,1)-(2,0) about (1,0) and the straight (0,0)-(4,0) raised to z 5, which lies
  // flat: the direction points towards the end nearer to the foot, beyond it when the foot lies past the
  // end.
  const Case cases[] = {
      {"straight, nearer the end", makeBar({{0, 0, 5}, {4, 0, 5}, {4, 3, 5}}), {3, 2, 0}, {3, 0, 0}, {1, 0, 0}},
      {"straight, nearer the start", makeBar({{0, 0, 5}, {4, 0, 5}}), {1, -2, 7}, {1, 0, 0}, {-1, 0, 0}},
      {"straight beyond its end", makeBar({{0, 0, 0}, {4, 0, 0}}), {6, 1, 0}, {4, 0, 0}, {1, 0, 0}},
      {"arc, right half", makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}), {3, 2, 0},
       {1 + std::sqrt(0.5), std::sqrt(0.5), 0}, {std::sqrt(0.5), -std::sqrt(0.5), 0}},
      {"arc, left half", makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}), {-1, 2, 0},
       {1 - std::sqrt(0.5), std::sqrt(0.5), 0}, {-std::sqrt(0.5), -std::sqrt(0.5), 0}},
      {"arc, the centre", makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}), {1, 0, 0}, {0, 0, 0},
       {0, -1, 0}},
      {"quarter arc, beyond its start",
       makeBar({{1, 0, 0, true}, {std::sqrt(0.5), std::sqrt(0.5), 0}, {0, 1, 0}, {0, 2, 0}}), {2, -1, 0},
       {1, -1, 0}, {0, -1, 0}},
      {"arc start of two vertices is a line", makeBar({{0, 0, 0, true}, {0, 2, 0}}), {1, 1.5, 0}, {0, 1.5, 0},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    c.bar->solveBar(false, true);
    OdGePoint3d foot;
    OdGeVector3d direction;
    ASSERT_EQ(c.bar->intersectPerpWith(c.point, foot, direction), 0) << c.what;
    EXPECT_TRUE(foot.isEqualTo(c.foot, OdGeTol(1e-9))) << c.what;
    EXPECT_TRUE(direction.isEqualTo(c.direction, OdGeTol(1e-9))) << c.what;
  }
  OdGePoint3d foot(9, 9, 9);
  OdGeVector3d direction;
  EXPECT_EQ(makeBar({{1, 1, 0}})->intersectPerpWith({0, 0, 0}, foot, direction), 145);
  EXPECT_EQ(makeBar({{1, 1, 0}, {1, 1, 3}})->intersectPerpWith({0, 0, 0}, foot, direction), 5);
  EXPECT_EQ(makeBar({{0, 0, 0, true}, {1, 0, 0}, {2, 0, 0}})->intersectPerpWith({0, 0, 0}, foot, direction), 5);
  EXPECT_EQ(foot, OdGePoint3d(9, 9, 9));
}

// ---- handing the vertices out again

namespace {

// What a rounding leaves in the definition: the solved points, the segment lengths and the shift.
std::vector<double> roundedState(const YlRcBarDefinition& d) {
  std::vector<double> out;
  for (int i = 0; i < d.vertices->length(); ++i) {
    const OdGePoint3d& p = d.vertices->getAt(i)->axisPoint;
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  for (double l : d.getSegLengths()) out.push_back(l);
  const OdGeVector3d& s = d.getRoundingShift();
  out.insert(out.end(), {s.x, s.y, s.z});
  return out;
}
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}
// The state after the vertices are handed out, and after rounding again as every hand-out used to.
std::vector<double> handedOut(YlRcBarDefinition& d) {
  const YlRcBarVertexArray* v = nullptr;
  d.getVertices(&v, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(v, d.vertices);
  return roundedState(d);
}
std::vector<double> roundedAfresh(YlRcBarDefinition& d) {
  d.solveBar(false, true);
  return roundedState(d);
}

// A bent bar with an arc, faces to cover and lengths to round: every input of the rounding counts.
YlRcBarDefinitionPtr coveredBar() {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {0.4031, 0, 0}, {0.8, 0.2, 0, true}, {1.0, 0.4017, 0}, {1.2, 0.2, 0},
                                    {1.2, -0.3033, 0}},
                                   0.012, 0.001);
  d->barToAxe = false;
  d->vertices->getAt(0)->coverVector = OdGeVector3d(0, 1, 0);
  d->vertices->getAt(0)->cover = 0.03;
  d->vertices->getAt(4)->coverVector = OdGeVector3d(1, 0, 0);
  d->vertices->getAt(4)->cover = 0.025;
  return d;
}

}  // namespace

TEST(BarRounding, AnUnchangedDefinitionHandsItsRoundingOutWithoutRoundingAgain) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr made = coveredBar();
  const OdDbObjectId id = drawing.get()->addOdDbObject(made.get());
  made.release();
  YlRcBarDefinitionPtr d = id.safeOpenObject();
  const std::vector<double> first = handedOut(*d);
  // A rounding lays down a new list of lengths; a hand-out that does not round leaves the list it found.
  const double* lengths = d->getSegLengths().asArrayPtr();
  EXPECT_TRUE(sameBits(handedOut(*d), first));
  YlRcBarVertexArray copies;
  d->getVertices(copies, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(d->getSegLengths().asArrayPtr(), lengths);
  // Bit for bit what rounding afresh gives, also after a full solve during the read open.
  EXPECT_TRUE(sameBits(roundedAfresh(*d), first));
  d->solveBar(true, false);
  EXPECT_TRUE(sameBits(handedOut(*d), first));
  d.release();
  // Opened again without a change: still kept.
  d = id.safeOpenObject();
  lengths = d->getSegLengths().asArrayPtr();
  EXPECT_TRUE(sameBits(handedOut(*d), first));
  EXPECT_EQ(d->getSegLengths().asArrayPtr(), lengths);
}

TEST(BarRounding, AChangedDefinitionIsRoundedAfresh) {
  ScratchDrawing drawing;
  struct Case {
    const char* what;
    bool writeOpen;  // the change made through a write open, else straight into the members of a read open
    std::function<void(YlRcBarDefinition&)> change;
    bool movesTheBar;  // else the rounding only puts back what the change disturbed
  };
  const Case cases[] = {
      {"an entered point", true, [](YlRcBarDefinition& d) { d.vertices->getAt(1)->point.x += 0.0213; }, true},
      {"an entered point, no write open", false, [](YlRcBarDefinition& d) { d.vertices->getAt(5)->point.y -= 0.1; },
       true},
      {"a line step", false, [](YlRcBarDefinition& d) { d.rounding[1] = 0.1; }, true},
      {"an arc step", false, [](YlRcBarDefinition& d) { d.rounding[2] = 0.3; }, true},
      {"the diameter", false, [](YlRcBarDefinition& d) { d.barDiameter = 0.025; }, true},
      {"a face's cover", false, [](YlRcBarDefinition& d) { d.vertices->getAt(4)->cover = 0.0; }, true},
      {"the start's cover", false, [](YlRcBarDefinition& d) { d.coverStart = 0.05; }, true},
      {"an arc mark", false, [](YlRcBarDefinition& d) { d.vertices->getAt(2)->arcStart = false; }, true},
      {"to the axis", false, [](YlRcBarDefinition& d) { d.barToAxe = true; }, true},
      {"a vertex more", false,
       [](YlRcBarDefinition& d) { d.vertices->append(new YlRcBarVertex(OdGePoint3d(0.5, -0.3033, 0), {}, 0.0)); },
       true},
      {"a solved point", false, [](YlRcBarDefinition& d) { d.vertices->getAt(3)->axisPoint = OdGePoint3d(9, 9, 9); },
       false},
      {"a segment length", false, [](YlRcBarDefinition& d) { d.segLengths[1] = 7.0; }, false},
      {"the shift", false, [](YlRcBarDefinition& d) { d.roundingShift = OdGeVector3d(1, 2, 3); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarDefinitionPtr made = coveredBar();
    const OdDbObjectId id = drawing.get()->addOdDbObject(made.get());
    made.release();
    std::vector<double> before;
    {
      YlRcBarDefinitionPtr d = id.safeOpenObject();
      before = handedOut(*d);
      if (!c.writeOpen) c.change(*d);
    }
    if (c.writeOpen) {
      YlRcBarDefinitionPtr d = id.safeOpenObject(OdDb::kForWrite);
      c.change(*d);
    }
    YlRcBarDefinitionPtr d = id.safeOpenObject();
    const std::vector<double> after = handedOut(*d);
    EXPECT_TRUE(sameBits(after, roundedAfresh(*d)));
    EXPECT_EQ(sameBits(after, before), !c.movesTheBar);
  }
}
