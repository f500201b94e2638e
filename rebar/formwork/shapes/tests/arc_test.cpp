/*
 * Checks the arc entity from angle normalisation up to its kit services: drawing, conversion to a
 * kit arc, grips, stretching, transforms, snaps and audit. Most tests use a unit arc about the
 * origin, so the expected points can be worked out by hand. A parameterised table fixes how a pair
 * of angles is brought into range, and the other tests build on that rule when they read angles
 * back. Points are compared with near3, since they come out of trigonometry.
 */
#include <cmath>

#include "DbArc.h"
#include "DbAuditInfo.h"
#include "DbLine.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "shapes_env.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

// One row of the angle table: the pair given to the constructor and the pair the arc must report
// afterwards.
struct AlignCase {
  double start, end, wantStart, wantEnd;
};

class ArcAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(ArcAlignment, AnglesEndInTheirRange) {
  const AlignCase& c = GetParam();
  YlShArc arc(OdGePoint3d(), 1.0, c.start, c.end);
  EXPECT_DOUBLE_EQ(arc.startAngle(), c.wantStart);
  EXPECT_DOUBLE_EQ(arc.endAngle(), c.wantEnd);
}

// Angles move only by whole turns. In each row the end lands between 0 and a full turn, and the
// start at or below it by no more than one turn. So (7, 1) keeps its end and becomes 7 - 2π =
// 0.7168, while (-3, -1) has both angles raised by 2π. A full circle from 0 to 2π must not
// collapse to zero.
INSTANTIATE_TEST_SUITE_P(Examples, ArcAlignment,
                         ::testing::Values(AlignCase{kPi, 0, -kPi, 0}, AlignCase{0, 3 * kPi, 0, kPi},
                                           AlignCase{-3, -1, 3.2831853071795862, 5.283185307179586},
                                           AlignCase{10, 11, 3.7168146928204138, 4.716814692820414},
                                           AlignCase{7, 1, 0.7168146928204138, 1}, AlignCase{0, kTwoPi, 0, kTwoPi},
                                           AlignCase{-1, 1, -1, 1}));

TEST(ArcAlignment, EndsForValuesThatCannotBeStepped) {
  // Near 1e300 neighbouring doubles lie so far apart that subtracting 2π changes nothing, so a
  // loop stepping by turns would never finish. Returning from the constructor is the whole check
  // for this arc.
  YlShArc huge(OdGePoint3d(), 1.0, 1e300, -1e300);
  YlShArc nan(OdGePoint3d(), 1.0, std::nan(""), 1.0);
  EXPECT_TRUE(std::isnan(nan.startAngle()));
  YlShArc far(OdGePoint3d(), 1.0, 1e6, 1e6 + 1);
  EXPECT_LE(far.startAngle(), kTwoPi);
  // Bringing 1e6 into range takes about 159,155 turns, and rounding adds up on the way, hence a
  // tolerance much wider than in the table.
  EXPECT_NEAR(far.endAngle() - far.startAngle(), 1.0, 1e-6);
}

TEST(ArcShape, ThreePointArcAndItsPoints) {
  YlShArc arc(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0));
  EXPECT_TRUE(near3(arc.center(), OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(near3(arc.normal(), OdGeVector3d(0, 0, 1)));
  EXPECT_DOUBLE_EQ(arc.radius(), 1.0);
  // The reference vector points at the first point, which is why the start angle is exactly 0 and
  // the end angle is the sweep itself. Passing through (0, 1, 0) makes the half circle run
  // counter-clockwise, so the normal is +Z.
  EXPECT_TRUE(near3(arc.refVec(), OdGeVector3d(1, 0, 0)));
  EXPECT_DOUBLE_EQ(arc.startAngle(), 0.0);
  EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);
  EXPECT_TRUE(near3(arc.midPoint(), OdGePoint3d(0, 1, 0)));
}

TEST(ArcShape, SettersAndReferenceVector) {
  YlShArc arc(OdGePoint3d(), 1.0, 0.0, 1.0);
  EXPECT_EQ(arc.setStartAngle(7.0), eOk);
  // The setter normalises like the constructor: 7 lies above the end angle 1, so one turn is taken
  // off and the end stays put.
  EXPECT_DOUBLE_EQ(arc.startAngle(), 0.7168146928204138);
  EXPECT_DOUBLE_EQ(arc.endAngle(), 1.0);
  EXPECT_EQ(arc.setRadius(0.0), eInvalidInput);
  EXPECT_EQ(arc.setNormal(OdGeVector3d()), eInvalidInput);
  EXPECT_EQ(arc.setRefVec(OdGeVector3d()), eInvalidInput);
  // The three refused setters must leave the arc as it was, not merely return an error.
  EXPECT_DOUBLE_EQ(arc.radius(), 1.0);

  YlShArc quarter(OdGePoint3d(), 1.0, 0.0, kPi / 2);
  // The end points are taken before the call, because alignToRefVec has to keep them while it
  // changes the angles: turning the reference by 90 degrees lowers both by π/2.
  const OdGePoint3d s = quarter.startPoint(), e = quarter.endPoint();
  ASSERT_EQ(quarter.alignToRefVec(OdGeVector3d(0, 1, 0)), eOk);
  EXPECT_NEAR(quarter.startAngle(), -kPi / 2, 1e-12);
  EXPECT_NEAR(quarter.endAngle(), 0.0, 1e-12);
  EXPECT_TRUE(near3(quarter.startPoint(), s));
  EXPECT_TRUE(near3(quarter.endPoint(), e));

  YlShArc turned(OdGePoint3d(), 1.0, 0.0, kPi / 2);
  // setRefVec is the opposite of alignToRefVec: the angles stay and the points turn. The start
  // moves from (1, 0, 0) to (0, 1, 0).
  ASSERT_EQ(turned.setRefVec(OdGeVector3d(0, 1, 0)), eOk);
  EXPECT_DOUBLE_EQ(turned.endAngle(), kPi / 2);
  EXPECT_TRUE(near3(turned.startPoint(), OdGePoint3d(0, 1, 0)));
  EXPECT_TRUE(near3(turned.endPoint(), OdGePoint3d(-1, 0, 0)));
}

TEST(ArcShape, DrawsItsArcFromTheReferenceVector) {
  OdGiRecorder rec;
  YlShArc full(OdGePoint3d(1, 2, 0), 2.0, 0.0, kTwoPi);
  rec.draw(&full);
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].kind, OdGiRecord::kCircularArc);
  // A full circle is recorded with a sweep of 0, not 2π, and still as a circular arc.
  EXPECT_DOUBLE_EQ(rec.records()[0].sweepAngle, 0.0);

  rec.clear();
  YlShArc arc(OdGePoint3d(), 1.0, OdGeVector3d::kZAxis, OdGeVector3d(0, 1, 0), 0.5, 1.5);
  rec.draw(&arc);
  ASSERT_EQ(rec.records().size(), 1u);
  const OdGiRecord& r = rec.records()[0];
  EXPECT_FALSE(r.viewportGeometry);
  EXPECT_DOUBLE_EQ(r.radius, 1.0);
  EXPECT_DOUBLE_EQ(r.sweepAngle, 1.0);
  // The start vector is the reference vector (0, 1, 0) turned by the start angle 0.5 about Z,
  // which gives (-sin 0.5, cos 0.5, 0). The sweep is 1.5 - 0.5 = 1.
  EXPECT_TRUE(near3(r.startVector, OdGeVector3d(-std::sin(0.5), std::cos(0.5), 0)));
}

TEST(ArcShape, KitArcKeepsTheShapesPoints) {
  // The reference vector is not the kit's derived axis, and the plane is tilted.
  const OdGeVector3d n = OdGeVector3d(0, 1, 1).normal();
  YlShArc arc(OdGePoint3d(3, 4, 5), 2.0, n, OdGeVector3d(-1, 0, 0), 0.3, 2.0);
  // CreateArc hands over a reference, so the pointer attaches to it rather than adding another.
  OdSmartPtr<OdDbArc> kit(arc.CreateArc(), kOdRxObjAttach);
  ASSERT_FALSE(kit.isNull());
  OdGePoint3d s, m, e;
  double sp = 0, ep = 0;
  kit->getStartPoint(s);
  kit->getEndPoint(e);
  kit->getStartParam(sp);
  kit->getEndParam(ep);
  // The midpoint is compared as well, because two arcs with the same ends can still run round
  // opposite sides.
  kit->getPointAtParam((sp + ep) / 2, m);
  EXPECT_TRUE(near3(s, arc.startPoint(), 1e-9));
  EXPECT_TRUE(near3(m, arc.midPoint(), 1e-9));
  EXPECT_TRUE(near3(e, arc.endPoint(), 1e-9));

  OdRxObjectPtrArray pieces;
  arc.setColorIndex(3);
  ASSERT_EQ(arc.explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  // The exploded piece has to carry the colour set on the shape just before.
  EXPECT_EQ(OdDbArc::cast(pieces[0])->colorIndex(), 3);
}

TEST(ArcShape, NoKitArcGivesInvalidInputNotACrash) {
  // A zero normal leaves no frame to build the kit arc in.
  YlShArc broken(OdGePoint3d(), 1.0, OdGeVector3d(), OdGeVector3d(1, 0, 0), 0.0, 1.0);
  EXPECT_EQ(broken.CreateArc(), nullptr);
  OdGeExtents3d ext;
  EXPECT_EQ(broken.getGeomExtents(ext), eInvalidInput);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(broken.explode(pieces), eInvalidInput);
  // The fallback of the intersection has no kit arc either.
  YlShPoint point;
  OdGePoint3dArray pts;
  EXPECT_EQ(broken.intersectWith(&point, OdDb::kOnBothOperands, pts), eInvalidInput);
}

TEST(ArcShape, GripsAndStretch) {
  YlShArc arc(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0));
  OdIntArray mid;
  mid.append(1);
  ASSERT_EQ(arc.moveGripPointsAt(mid, OdGeVector3d(0, 0, 1)), eOk);
  EXPECT_TRUE(near3(arc.startPoint(), OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE(near3(arc.endPoint(), OdGePoint3d(-1, 0, 0)));
  // Moving the middle grip to (0, 1, 1) refits the arc through three points. The new normal is
  // perpendicular to X and to (0, 1, 1), so its Y component is about 0.71 in size.
  EXPECT_GT(std::fabs(arc.normal().y), 0.1);  // the plane tilted

  YlShArc two(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0));
  OdIntArray pair;
  // The order matters: index 2, the end point, comes first and is the one that moves.
  pair.append(2);
  pair.append(0);
  ASSERT_EQ(two.moveStretchPointsAt(pair, OdGeVector3d(-1, 0, 0)), eOk);
  EXPECT_TRUE(near3(two.startPoint(), OdGePoint3d(1, 0, 0)));  // only the first index moved
  EXPECT_TRUE(near3(two.endPoint(), OdGePoint3d(-2, 0, 0)));

  OdIntArray all;
  all.append(0);
  all.append(1);
  all.append(2);
  YlShArc three(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0));
  // All three points: the whole arc moves.
  EXPECT_EQ(three.moveStretchPointsAt(all, OdGeVector3d(5, 0, 0)), eOk);
  EXPECT_TRUE(near3(three.startPoint(), OdGePoint3d(6, 0, 0)));
  EXPECT_TRUE(near3(three.endPoint(), OdGePoint3d(4, 0, 0)));
  EXPECT_TRUE(near3(three.center(), OdGePoint3d(5, 0, 0)));
}

TEST(ArcShape, TransformPassesThroughTheTransformedPoints) {
  YlShArc arc(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0));
  // The right-hand matrix acts first, so points are doubled and then mirrored through (5, 5, 5):
  // (1, 0, 0) becomes (2, 0, 0) and then (8, 10, 10). Such a mirror reverses orientation, which a
  // plain move would not test.
  const OdGeMatrix3d m = OdGeMatrix3d::mirroring(OdGePoint3d(5, 5, 5)) * OdGeMatrix3d::scaling(2.0);
  // The points are saved first, since the arc changes in place.
  OdGePoint3d s = arc.startPoint(), c = arc.midPoint(), e = arc.endPoint();
  ASSERT_EQ(arc.transformBy(m), eOk);
  EXPECT_TRUE(near3(arc.startPoint(), s.transformBy(m)));
  EXPECT_TRUE(near3(arc.midPoint(), c.transformBy(m)));
  EXPECT_TRUE(near3(arc.endPoint(), e.transformBy(m)));

  // The start and end of a full circle coincide, so three points on it cannot tell it from an
  // empty arc; the sweep has to survive the transform.
  YlShArc full(OdGePoint3d(), 1.0, 0.0, kTwoPi);
  ASSERT_EQ(full.transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 1, 0))), eOk);
  EXPECT_TRUE(near3(full.center(), OdGePoint3d(1, 1, 0)));
  EXPECT_NEAR(full.endAngle() - full.startAngle(), kTwoPi, 1e-12);

  OdDbEntity* copy = nullptr;
  ASSERT_EQ(arc.subGetTransformedCopy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1)), copy), eOk);
  // The copy arrives with a reference for the caller, and attaching releases it at the end of the
  // test.
  OdDbEntityPtr hold(copy, kOdRxObjAttach);
  EXPECT_TRUE(near3(YlShArc::cast(copy)->center(), arc.center() + OdGeVector3d(0, 0, 1)));
}

TEST(ArcShape, Snaps) {
  YlShArc arc(OdGePoint3d(), 1.0, 0.0, kPi);
  OdGePoint3dArray pts;
  OdIntArray ids;
  arc.getOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(0, 5, 0), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  arc.getOsnapPoints(OdDb::kOsModeMid, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  arc.getOsnapPoints(OdDb::kOsModeNear, 0, OdGePoint3d(0, 5, 0), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  arc.getOsnapPoints(OdDb::kOsModeQuad, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  // Four calls append to the same array but only three points arrive: the quadrant snap adds none
  // for an arc.
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(1, 0, 0)));  // a tie gives the start
  EXPECT_TRUE(near3(pts[1], OdGePoint3d(0, 1, 0)));
  EXPECT_TRUE(near3(pts[2], OdGePoint3d(0, 1, 0)));
}

TEST(ArcShape, AuditRepairsNormalReferenceAndRadius) {
  YlShArc arc(OdGePoint3d(), 0.0, OdGeVector3d(), OdGeVector3d(), 0.0, 1.0);
  OdDbAuditInfo look;
  ASSERT_EQ(arc.audit(&look), eOk);
  // Without fixing, the audit counts the zero normal, zero reference vector and zero radius but
  // writes no messages. That the second audit finds three errors again shows the first repaired
  // nothing.
  EXPECT_EQ(look.numErrors(), 3);
  EXPECT_TRUE(look.messages().empty());

  OdDbAuditInfo fix;
  fix.setFixErrors(true);
  ASSERT_EQ(arc.audit(&fix), eOk);
  EXPECT_EQ(fix.numErrors(), 3);
  EXPECT_EQ(fix.numFixes(), 3);
  EXPECT_TRUE(near3(arc.normal(), OdGeVector3d(0, 0, 1)));
  // The new reference vector is perpendicular to the repaired normal, so it depends on the normal
  // being settled first.
  EXPECT_TRUE(near3(arc.refVec(), OdGeVector3d::kZAxis.perpVector()));
  EXPECT_DOUBLE_EQ(arc.radius(), 1.0);
  // The messages come in a fixed order: normal, reference vector, radius.
  ASSERT_EQ(fix.messages().size(), 3u);
  EXPECT_EQ(fix.messages()[0].name, OdString(u"YlShArc"));
  EXPECT_EQ(fix.messages()[0].value, OdString(u"0.000"));
  EXPECT_EQ(fix.messages()[0].defaultValue, OdString(u"normál. vektor = (0.000, 0.000, 1.000)"));
  EXPECT_EQ(fix.messages()[1].validation, OdString(u"ref. vektor = (0, 0, 0)"));
  EXPECT_EQ(fix.messages()[2].defaultValue, OdString(u"poloměr 1.0"));
}
