// Rings: the vertex circle, lengths, rounding, the checks, grips and grip edits, and the tube sections.
#include <cmath>

#include "CallFunctions.h"
#include "variants_env.h"
#include "win/module.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Opens the protected tube-section solve to the tests.
class SectionProbe : public YlRcBarDefinitionRing {
public:
  using YlRcBarDefinitionRing::solveSurfPoints;
  // Replaces the vertices with bare points. Only the section solve is run on them, not the steps
  // that normally come before it, so the axis point has to be filled in by hand.
  void setPoints(std::initializer_list<OdGePoint3d> points) {
    vertices->clear();
    for (const OdGePoint3d& p : points) {
      auto* v = new YlRcBarVertex(p, OdGeVector3d(), 0.0);
      v->axisPoint = p;
      vertices->append(v);
    }
  }
};

// Tells a vertex that has no section array (-1) from one whose array is empty (0). The failing
// cases further down depend on that difference.
int sectionSize(const YlRcBarVertex* v) { return v->sectionPoints ? static_cast<int>(v->sectionPoints->size()) : -1; }

TEST(RingDefinition, VerticesEveryTenDegreesEndingAtTheRingAngle) {
  struct Case {
    double angle;
    int vertices;
    double lastAngle;
  };
  // A full circle has 36 steps and so 37 vertices, the last on top of the first. For 95 degrees
  // the steps reach 90 with 10 vertices and one shorter step adds the eleventh. An angle of zero
  // or below leaves a single vertex, placed at the ring angle itself.
  for (const Case& c : {Case{2 * kPi, 37, 2 * kPi}, Case{kPi / 2, 10, kPi / 2}, Case{95 * kPi / 180, 11, 95 * kPi / 180},
                        Case{0.0, 1, 0.0}, Case{-0.5, 1, -0.5}}) {
    YlRcBarDefinitionRingPtr r = makeRing(0.4, c.angle);
    r->solveBar(false, false);
    ASSERT_EQ(r->getVertNr(), c.vertices) << c.angle;
    const OdGePoint3d last = r->vertices->last()->point;
    EXPECT_TRUE(last.isEqualTo(OdGePoint3d(0.2 * std::cos(c.lastAngle), 0.2 * std::sin(c.lastAngle), 0))) << c.angle;
    // For a negative angle the only vertex lies at that angle and not on the x axis, so the check
    // does not apply.
    if (c.angle >= 0) EXPECT_EQ(r->vertices->first()->point, OdGePoint3d(0.2, 0, 0));
    EXPECT_EQ(r->vertices->last()->axisPoint, last);
  }
}

TEST(RingDefinition, LengthOnTheBarAxisPlusPresentAnchors) {
  // With the last flag false the bar lies outside the vertex circle and its axis runs on 0.4 +
  // 0.02 = 0.42. With it true the axis is the vertex circle of 0.4.
  EXPECT_NEAR(makeRing(0.4, 2 * kPi, 0.02, false)->getLength(true, true, false, 0), kPi * 0.42, 1e-12);
  EXPECT_NEAR(makeRing(0.4, 2 * kPi, 0.02, true)->getLength(true, true, false, 0), kPi * 0.4, 1e-12);
  // The yard ring measures on the vertex circle whatever the flag.
  EXPECT_NEAR(makeYardRing(0.4, 2 * kPi, 0.02)->getLength(true, true, false, 0), kPi * 0.4, 1e-12);
  YlRcBarAnchor anchor(OdGeVector3d(0, 1, 0), 1, 4.0, 1.5, 0.1, 10.0);
  YlRcBarDefinitionRingPtr r(new YlRcBarDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, kPi, 0, 0, &anchor, nullptr,
                                                        0.0, 0.0, 0.01, u"B500B", 0.0, u"1", 0, -1, true, -1, 0,
                                                        u"R", -1.0, -1.0),
                             kOdRxObjAttach);
  // The second argument decides whether anchors count. Half a circle of 0.4 is 0.2 times pi, the
  // first anchor adds its length of 0.1 and the null second anchor adds nothing.
  EXPECT_NEAR(r->getLength(false, true, false, 0), kPi * 0.2 + 0.1, 1e-12);
  EXPECT_NEAR(r->getLength(false, false, false, 0), kPi * 0.2, 1e-12);
}

TEST(RingDefinition, RoundingRescalesALaidRingAndAZeroStepOrLengthChangesNothing) {
  // Laid outside a circle (direction type 1): the length goes up to the step, the diameter follows.
  YlRcBarDefinitionRingPtr laid = makeRing(0.3, 2 * kPi, 0.01, false, 0.1, 1);
  laid->solveBar(false, false);
  EXPECT_NEAR(laid->ringLength, 1.0, 1e-12);
  // The length before rounding is pi * 0.31 = 0.9739, so the factor is 1.0 / 0.9739. It is applied
  // to the ring diameter itself, which gives 0.3080. Solving the rounded length for the diameter
  // would give 0.3083 instead.
  EXPECT_NEAR(laid->getRingDiameter(), 0.3 / (kPi * 0.31), 1e-12);
  // Entered directly: nearest by the rounding type (-1 down).
  YlRcBarDefinitionRingPtr entered = makeRing(0.3, 2 * kPi, 0.01, false, 0.1, 0);
  entered->solveBar(false, false);
  // Here 0.9739 goes down to 0.9, and only the stored length changes. The diameter stays as it was
  // entered, so length and diameter no longer match exactly.
  EXPECT_NEAR(entered->ringLength, 0.9, 1e-12);
  EXPECT_EQ(entered->getRingDiameter(), 0.3);
  // A step of 0 rounds nothing; a ring of no length keeps its diameter.
  YlRcBarDefinitionRingPtr noStep = makeRing(0.3, 2 * kPi, 0.01, false, 0.0, 1);
  noStep->solveBar(false, false);
  EXPECT_NEAR(noStep->ringLength, kPi * 0.31, 1e-12);
  EXPECT_EQ(noStep->getRingDiameter(), 0.3);
  YlRcBarDefinitionRingPtr noLength = makeRing(0.3, 0.0, 0.01, false, 0.1, 1);
  noLength->solveBar(false, false);
  // Scaling divides by the old length, so a length of 0 has to be left out of it.
  EXPECT_EQ(noLength->ringLength, 0.0);
  EXPECT_EQ(noLength->getRingDiameter(), 0.3);
}

TEST(RingDefinition, BendCheckSwitchesFactorsAtSixteenMillimetresAndTwentyForTheYardRing) {
  NoMinimumLength noMinimum;
  // The switch includes its own value: at exactly 0.016 the plain ring already uses the larger
  // factor, while the yard ring still uses the smaller one there and changes at 0.020. A passing
  // solve answers 0 and a bend that is too tight answers 356.
  struct Case {
    bool yard;
    double d;
    Orva::ErrorStatus expected;
  };
  // Factors 10 below the switch and 20 above: a ring of 0.1 fails only with the larger factor.
  for (const Case& c : {Case{false, 0.012, 0}, Case{false, 0.016, 356}, Case{true, 0.016, 0}, Case{true, 0.020, 356}}) {
    Orva::ErrorStatus status;
    if (c.yard)
      status = makeYardRing(0.1, 2 * kPi, c.d, 10.0, 20.0)->solveBar(true, true);
    else
      status = makeRing(0.1, 2 * kPi, c.d, false, 0.0, 0, 10.0, 20.0)->solveBar(true, true);
    EXPECT_EQ(status, c.expected) << c.yard << " " << c.d;
  }
}

TEST(RingDefinition, GripsAtTheEndsOfADiameterAndAccessors) {
  YlRcBarDefinitionRingPtr r = makeRing(0.4, 2 * kPi);
  r->solveBar(false, false);
  YlRcBarVertexArray grips;
  // Starts at a value other than the expected -1, so the check below proves that getGrips filled
  // it in.
  TZBar::TzOpenTypes closing = 0;
  ASSERT_EQ(r->getGrips(grips, nullptr, nullptr, nullptr, nullptr, &closing), 0);
  ASSERT_EQ(grips.length(), 2);
  // The first grip lies opposite the start of the ring and the second on its first vertex. Their
  // distance is the diameter, which is what a grip edit measures.
  EXPECT_EQ(grips.getAt(0)->point, OdGePoint3d(-0.2, 0, 0));
  EXPECT_EQ(grips.getAt(1)->point, OdGePoint3d(0.2, 0, 0));
  EXPECT_EQ(grips.getAt(1)->point, r->vertices->first()->point);
  EXPECT_EQ(closing, -1);
  // Zero and negative diameters are ignored without an error, so the old value of 0.4 remains.
  r->setRingDiameter(0.0);
  r->setRingDiameter(-1.0);
  EXPECT_EQ(r->getRingDiameter(), 0.4);
  // The nines are values the ring does not hold, so each output has to be overwritten for the
  // checks to pass.
  TZBar::TzCoverDirType t1 = 9, t2 = 9;
  double c1 = 9, c2 = 9;
  const double cover = 0.03;
  // A null argument leaves its field alone: only the first cover changes, and both types and the
  // second cover keep their zeros.
  r->setRingCover(nullptr, nullptr, &cover, nullptr);
  r->getRingCover(&t1, &t2, &c1, &c2);
  EXPECT_EQ(t1, 0);
  EXPECT_EQ(t2, 0);
  EXPECT_EQ(c1, 0.03);
  EXPECT_EQ(c2, 0.0);
  int32_t span = 0, vertex = 0;
  EXPECT_EQ(r->testGeometry(&span, &vertex), 0);
  EXPECT_EQ(span, -1);
  EXPECT_EQ(r->getBarClosing(), 1);
  // The start angle becomes the base matrix.
  r->startAngle = kPi / 2;
  // Normalizing moves the start angle into the matrix. After a quarter turn the ring's x direction
  // points along y.
  r->normalizeDefinition(nullptr);
  EXPECT_TRUE((r->getBaseMatrix() * OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(0, 1, 0)));
}

// A stored ring with the given number of formwork cuts.
OdDbObjectId storedRing(const OdChar* mark, int cuts) {
  YlRcBarDefinitionRingPtr r = makeRing(0.4, 2 * kPi);
  r->setNrItemSimple(mark);
  OdDbDatabase* db = hostDatabase();
  // The two ids serve only as distinct existing objects to be counted as cuts. The array has two
  // entries, so cuts must not exceed 2.
  const OdDbObjectId someCuts[2] = {db->getModelSpaceId(), db->getPaperSpaceId()};
  for (int i = 0; i < cuts; ++i) r->appendFormworkCut(someCuts[i]);
  EXPECT_EQ(r->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false), 0);
  return r->objectId();
}

TEST(RingGripEdit, OneFormworkCutEditsInPlaceTwoMakeTheNextMark) {
  ScratchDrawing drawing;
  NoMinimumLength noMinimum;
  // The grips are 0.5 apart, which becomes the new diameter. Only the second one has moved from
  // its place at 0.2.
  const OdGePoint3dArray wider = [] {
    OdGePoint3dArray p;
    p.append(OdGePoint3d(-0.2, 0, 0));
    p.append(OdGePoint3d(0.3, 0, 0));
    return p;
  }();
  {
    // The ring is opened for reading only. The edit gets write access for itself and gives it
    // back, which the last check of this block confirms.
    const OdDbObjectId id = storedRing(u"4", 1);
    YlRcBarDefinitionRingPtr r = YlRcBarDefinitionRing::cast(id.openObject(OdDb::kForRead));
    OdDbObjectId newId;
    EXPECT_EQ(r->editVertices(&wider, OdDbObjectId(), 0, &newId, nullptr), 0);
    EXPECT_NEAR(r->getRingDiameter(), 0.5, 1e-12);
    EXPECT_TRUE(newId.isNull());
    EXPECT_FALSE(r->isWriteEnabled());
  }
  {
    // Two cuts use this ring, so an edit must leave it unchanged and store the new shape as a
    // definition of its own. The block relies on the one before it, where mark 4 received the
    // diameter of 0.5.
    const OdDbObjectId id = storedRing(u"7", 2);
    YlRcBarDefinitionRingPtr r = YlRcBarDefinitionRing::cast(id.openObject(OdDb::kForRead));
    OdDbObjectId newId;
    // Mark 4 has that shape now: an equal definition under another mark answers 31 and stores nothing.
    EXPECT_EQ(r->editVertices(&wider, OdDbObjectId(), 0, &newId, nullptr), 31);
    OdGePoint3dArray widest = wider;
    // The grips are now 0.6 apart, a shape no stored ring has. The edit answers 118, reports the
    // new object through newId and files it under the first mark after 7.
    widest[1].x = 0.4;
    EXPECT_EQ(r->editVertices(&widest, OdDbObjectId(), 0, &newId, nullptr), 118);
    EXPECT_EQ(r->getRingDiameter(), 0.4);
    YlRcBarDefinitionRingPtr made = YlRcBarDefinitionRing::cast(newId.openObject(OdDb::kForRead));
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(OdString(made->getNrItem()), OdString(u"8"));
    EXPECT_NEAR(made->getRingDiameter(), 0.6, 1e-12);
    // A temporary object is always edited in place.
    EXPECT_EQ(r->editVertices(&wider, OdDbObjectId(), -1, &newId, nullptr), 0);
    EXPECT_NEAR(r->getRingDiameter(), 0.5, 1e-12);
  }
}

TEST(RingGripEdit, UnmovedGripsEqualDistancesAndShortListsChangeNothing) {
  YlRcBarDefinitionRingPtr r = makeRing(0.4, 2 * kPi);
  r->solveBar(false, false);
  auto points = [](std::initializer_list<OdGePoint3d> list) {
    OdGePoint3dArray p;
    for (const OdGePoint3d& x : list) p.append(x);
    return p;
  };
  // The point form compares points with the grips; the vertex form compares the distance.
  struct Case {
    // In the expected answers 30 means nothing changed, 5 means fewer than two points and 0 means
    // the edit was carried out. The grips turned by a quarter are new points at the old distance,
    // so the point form accepts them and the vertex form does not.
    const char* what;
    OdGePoint3dArray points;
    Orva::ErrorStatus byPoints, byVertices;
  };
  const Case cases[] = {
      {"unmoved", points({OdGePoint3d(-0.2, 0, 0), OdGePoint3d(0.2, 0, 0)}), 30, 30},
      {"moved, same distance", points({OdGePoint3d(0, -0.2, 0), OdGePoint3d(0, 0.2, 0)}), 0, 30},
      {"empty", points({}), 5, 5},
      {"one point", points({OdGePoint3d(0.5, 0, 0)}), 5, 5},
  };
  for (const Case& c : cases) {
    YlRcBarVertexArray moved;
    for (const OdGePoint3d& p : c.points) moved.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0));
    EXPECT_EQ(r->editVertices(&c.points, OdDbObjectId(), -1, nullptr, nullptr), c.byPoints) << c.what;
    EXPECT_EQ(r->editVertices(&moved, OdDbObjectId(), -1, nullptr, nullptr), c.byVertices) << c.what;
    // The ring is shared by all cases, so each has to leave the diameter at 0.4. The accepted edit
    // does so because the distance between its points is 0.4 as well.
    EXPECT_EQ(r->getRingDiameter(), 0.4) << c.what;
  }
}

TEST(TubeSections, SectionPointsRoundedUpToFourAndCarriedAlongTheRing) {
  struct Case {
    int isolines;
    int points;
  };
  // The isoline count goes up to the next multiple of four: 5 becomes 8 and 9 becomes 12, while 4
  // and 8 stay.
  for (const Case& c : {Case{5, 8}, Case{8, 8}, Case{9, 12}, Case{4, 4}}) {
    YlRcBarDefinitionRingPtr r = makeRing(0.4, 2 * kPi, 0.02);
    r->nrIsolines = c.isolines;
    ASSERT_EQ(r->solveBar(false, false), 0);
    for (int i = 0; i < r->getVertNr(); ++i) ASSERT_EQ(sectionSize(r->vertices->getAt(i)), c.points) << i;
  }
  YlRcBarDefinitionRingPtr r = makeRing(0.4, 2 * kPi, 0.02);
  r->nrIsolines = 4;
  r->solveBar(false, false);
  const YlRcBarVertex* v0 = r->vertices->getAt(0);
  const OdGeVector3d first = r->vertices->getAt(1)->axisPoint - v0->axisPoint;
  const OdGeVector3d s0 = (*v0->sectionPoints)[0] - v0->axisPoint;
  // The first section point is half the bar diameter from the axis, in the plane of the ring and
  // square to the first segment.
  EXPECT_NEAR(s0.length(), 0.01, 1e-12);
  EXPECT_NEAR(s0.z, 0.0, 1e-12);
  EXPECT_NEAR(s0.dotProduct(first), 0.0, 1e-12);
  // No segment arrives at the first vertex, so its section is perpendicular to the one that leaves
  // it instead of lying in a mitre plane.
  for (const OdGePoint3d& p : *v0->sectionPoints) EXPECT_NEAR((p - v0->axisPoint).dotProduct(first), 0.0, 1e-12);
  // Each later section lies in the vertex's mitre plane, carried along the segment from the one before.
  const YlRcBarVertex* v8 = r->vertices->getAt(8);
  const YlRcBarVertex* v9 = r->vertices->getAt(9);
  const OdGeVector3d segment = v9->axisPoint - v8->axisPoint;
  for (int k = 0; k < 4; ++k) {
    const OdGePoint3d p = (*v9->sectionPoints)[k];
    EXPECT_NEAR((p - v9->axisPoint).dotProduct(v9->tangentAxis), 0.0, 1e-12);
    EXPECT_TRUE((p - (*v8->sectionPoints)[k]).isParallelTo(segment)) << k;
    // The mitre plane is tilted by half the ten-degree turn, so points in it can lie up to 0.01 /
    // cos(5 degrees) = 0.010038 from the axis. That is why the tolerance is 1e-4 here and not
    // 1e-12.
    EXPECT_NEAR(p.distanceTo(v9->axisPoint), 0.01, 1e-4);
  }
  EXPECT_NEAR(v9->tangentAxis.length(), 1.0, 1e-12);
  EXPECT_NEAR(v9->thirdAxis.length(), 1.0, 1e-12);
}

TEST(TubeSections, VerticesWithoutAMitrePlaneEndTheSectionsWith357) {
  struct Case {
    const char* what;
    std::initializer_list<OdGePoint3d> points;
    // Index of the first vertex whose section cannot be laid, or -1 when all succeed. Two vertices
    // alone succeed because there is no inner vertex that would need a mitre plane.
    int failing;
  };
  const Case cases[] = {
      {"two vertices", {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)}, -1},
      {"three collinear", {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)}, 1},
      {"turning back", {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0.5, 0, 0)}, 1},
      {"zero-length segment", {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 0, 0)}, 1},
      {"all on one point", {OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0)}, 0},
  };
  for (const Case& c : cases) {
    SectionProbe probe;
    probe.addRef();
    probe.barDiameter = 0.02;
    probe.nrIsolines = 4;
    probe.setPoints(c.points);
    // The solve stops at the first failing vertex. Sections before it keep their four points, and
    // from it onwards the arrays exist but are empty, which sectionSize reports as 0.
    EXPECT_EQ(probe.solveSurfPoints(), c.failing < 0 ? 0 : 357) << c.what;
    for (int i = 0; i < probe.getVertNr(); ++i)
      EXPECT_EQ(sectionSize(probe.vertices->getAt(i)), c.failing >= 0 && i >= c.failing ? 0 : 4) << c.what << " " << i;
  }
  // The last section is the first moved along the segment.
  SectionProbe two;
  two.addRef();
  two.barDiameter = 0.02;
  two.nrIsolines = 4;
  two.setPoints({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)});
  two.solveSurfPoints();
  // With no turn at the end vertex all four points move by the full segment (1, 0, 0), so both
  // sections have the same shape.
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE((*two.vertices->getAt(1)->sectionPoints)[k].isEqualTo((*two.vertices->getAt(0)->sectionPoints)[k] +
                                                                        OdGeVector3d(1, 0, 0)));
  // A ring of diameter 0 lays every vertex on the centre: the solve reports 357 instead of throwing.
  EXPECT_EQ(makeRing(0.0, 2 * kPi)->solveBar(false, false), 357);
}

}  // namespace
