/*
 * Checks the circle entity, which holds its size and its reference direction together in one
 * radius vector. The tests cover how that vector is derived from a plain radius, how the setters
 * and grips change it, and what transforms and the audit do to it. Grip indices mean the same
 * throughout: 0 to 3 lie on the circle and 4 is the centre.
 */
#include "DbAuditInfo.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "shapes_env.h"

TEST(CircleShape, RadiusVectorFromRadiusLiesInThePlane) {
  YlShCircle up(OdGePoint3d(), OdGeVector3d(0, 0, 1), 2.0);
  EXPECT_TRUE(near3(up.radiusVector(), OdGeVector3d(2, 0, 0)));
  OdGePoint3dArray grips;
  ASSERT_EQ(up.getGripPoints(grips), eOk);
  // For radius vector (2, 0, 0) and normal +Z, grip 3 is the tip of the vector and grip 2 lies
  // opposite. Grips 0 and 1 are the pair at right angles, and grip 4 is the centre.
  const OdGePoint3d want[] = {{0, 2, 0}, {0, -2, 0}, {-2, 0, 0}, {2, 0, 0}, {0, 0, 0}};
  ASSERT_EQ(grips.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(near3(grips[i], want[i])) << i;

  YlShCircle down(OdGePoint3d(), OdGeVector3d(0, 0, -1), 2.0);
  EXPECT_TRUE(near3(down.radiusVector(), OdGeVector3d(2, 0, 0)));
  YlShCircle tilted(OdGePoint3d(1, 1, 1), OdGeVector3d(1, 2, 3).normal(), 1.5);
  // For a tilted normal only perpendicularity and length are checked, so the direction within the
  // plane is left open.
  EXPECT_NEAR(tilted.radiusVector().dotProduct(OdGeVector3d(1, 2, 3)), 0.0, 1e-12);
  EXPECT_NEAR(tilted.radius(), 1.5, 1e-12);
}

TEST(CircleShape, SetRadius) {
  YlShCircle zero;
  ASSERT_EQ(zero.setRadius(3.0), eOk);
  // A default circle has no direction to scale, so setRadius must supply one, here the X axis.
  EXPECT_TRUE(near3(zero.radiusVector(), OdGeVector3d(3, 0, 0)));
  YlShCircle two(OdGePoint3d(), OdGeVector3d::kZAxis, 2.0);
  ASSERT_EQ(two.setRadius(-3.0), eOk);
  // A negative radius turns the vector round: (2, 0, 0) becomes (-3, 0, 0), while radius() reports
  // the length 3. Zero is refused because it would lose the direction.
  EXPECT_TRUE(near3(two.radiusVector(), OdGeVector3d(-3, 0, 0)));
  EXPECT_DOUBLE_EQ(two.radius(), 3.0);
  EXPECT_EQ(two.setRadius(0.0), eInvalidInput);
  EXPECT_EQ(two.setNormal(OdGeVector3d()), eInvalidInput);
}

// One grip move on a circle of radius vector (2, 0, 0) about the origin, with the radius vector
// and centre expected afterwards.
struct CircleGripCase {
  int grip;
  OdGeVector3d offset;
  OdGeVector3d wantRadius;
  OdGePoint3d wantCenter;
};

class CircleGrips : public ::testing::TestWithParam<CircleGripCase> {};

TEST_P(CircleGrips, OnlyTheComponentAlongTheAxisCounts) {
  const CircleGripCase& c = GetParam();
  YlShCircle circle(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0));
  OdIntArray idx;
  idx.append(c.grip);
  ASSERT_EQ(circle.moveGripPointsAt(idx, c.offset), eOk);
  EXPECT_TRUE(near3(circle.radiusVector(), c.wantRadius));
  EXPECT_TRUE(near3(circle.center(), c.wantCenter));
}

// A rim grip changes the radius by the part of the offset along its own axis, outward counting as
// positive. Grip 3 moved by (1, 5, 0) gives 2 + 1 = 3, and grip 1, at (0, -2, 0), moved by (0, 1,
// 0) gives 2 - 1 = 1. The vector keeps its direction. Grip 4 moves the centre alone, and the
// unknown index 9 succeeds without effect.
INSTANTIATE_TEST_SUITE_P(Examples, CircleGrips,
                         ::testing::Values(CircleGripCase{3, {1, 5, 0}, {3, 0, 0}, {0, 0, 0}},
                                           CircleGripCase{0, {0, 1, 7}, {3, 0, 0}, {0, 0, 0}},
                                           CircleGripCase{1, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
                                           CircleGripCase{2, {-1, 0, 0}, {3, 0, 0}, {0, 0, 0}},
                                           CircleGripCase{4, {1, 2, 3}, {2, 0, 0}, {1, 2, 3}},
                                           CircleGripCase{9, {1, 2, 3}, {2, 0, 0}, {0, 0, 0}}));

TEST(CircleGrips, ZeroRadiusVectorIsRefusedUnchanged) {
  // With a zero radius vector the rim grips have no axis to measure along, so each must be refused
  // with the radius and centre intact. The centre grip is not part of the loop.
  for (int grip = 0; grip < 4; ++grip) {
    YlShCircle circle(OdGePoint3d(1, 1, 1), OdGeVector3d::kZAxis, OdGeVector3d());
    OdIntArray idx;
    idx.append(grip);
    EXPECT_EQ(circle.moveGripPointsAt(idx, OdGeVector3d(1, 1, 0)), eInvalidInput) << grip;
    EXPECT_TRUE(near3(circle.radiusVector(), OdGeVector3d()));
    EXPECT_TRUE(near3(circle.center(), OdGePoint3d(1, 1, 1)));
  }
}

TEST(CircleShape, SnapsDrawingAndList) {
  YlShCircle circle(OdGePoint3d(), OdGeVector3d::kZAxis, 2.0);
  OdGePoint3dArray pts;
  OdIntArray ids;
  // Exactly between grips 0 (0, 2) and 3 (2, 0): the lower index.
  circle.getOsnapPoints(OdDb::kOsModeQuad, 0, OdGePoint3d(1, 1, 0), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  circle.getOsnapPoints(OdDb::kOsModeNear, 0, OdGePoint3d(0, 10, 0), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  circle.getOsnapPoints(OdDb::kOsModeCen, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), pts, ids);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(0, 2, 0)));
  EXPECT_TRUE(near3(pts[1], OdGePoint3d(0, 2, 0)));
  EXPECT_TRUE(near3(pts[2], OdGePoint3d(0, 0, 0)));

  OdGiRecorder rec;
  circle.setLinetypeScale(2.5);
  rec.draw(&circle);
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].kind, OdGiRecord::kCircle);
  EXPECT_DOUBLE_EQ(rec.records()[0].radius, 2.0);
  EXPECT_DOUBLE_EQ(rec.records()[0].traits.lineTypeScale, 2.5);

  OdGeExtents3d ext;
  ASSERT_EQ(circle.getGeomExtents(ext), eOk);
  // The extents come from the whole circle, not from its radius vector, which has no Y component.
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(2, 2, 0)));
}

TEST(CircleShape, TransformScalesAlongTheRadiusVector) {
  YlShCircle circle(OdGePoint3d(1, 0, 0), OdGeVector3d::kZAxis, 1.0);
  ASSERT_EQ(circle.transformBy(OdGeMatrix3d::scaling(OdGeScale3d(3, 1, 1))), eOk);
  EXPECT_TRUE(near3(circle.center(), OdGePoint3d(3, 0, 0)));
  // A non-uniform scale still leaves a circle: its radius vector (1, 0, 0) is stretched by 3, and
  // the unscaled Y direction has no influence.
  EXPECT_DOUBLE_EQ(circle.radius(), 3.0);
  ASSERT_EQ(circle.transformBy(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kXAxis)), eOk);
  EXPECT_NEAR(circle.normal().length(), 1.0, 1e-12);
}

TEST(CircleShape, AuditRepairs) {
  YlShCircle noNormal(OdGePoint3d(), OdGeVector3d(), OdGeVector3d(0, 3, 0));
  OdDbAuditInfo look;
  noNormal.audit(&look);
  // The radius vector (0, 3, 0) has a proper length, yet it counts as a second error beside the
  // zero normal. The fix replaces it with a unit vector rather than keeping its length.
  EXPECT_EQ(look.numErrors(), 2);
  EXPECT_TRUE(near3(noNormal.normal(), OdGeVector3d()));
  OdDbAuditInfo fix;
  fix.setFixErrors(true);
  noNormal.audit(&fix);
  EXPECT_EQ(fix.numFixes(), 2);
  EXPECT_TRUE(near3(noNormal.normal(), OdGeVector3d(0, 0, 1)));
  EXPECT_TRUE(near3(noNormal.radiusVector(), OdGeVector3d(1, 0, 0)));
  ASSERT_EQ(fix.messages().size(), 2u);
  EXPECT_EQ(fix.messages()[0].validation, OdString(u"normál. vektor = 0"));
  EXPECT_EQ(fix.messages()[1].defaultValue, OdString(u"poloměr = 1"));

  YlShCircle noRadius(OdGePoint3d(), OdGeVector3d(1, 1, 0), OdGeVector3d());
  OdDbAuditInfo fix2;
  fix2.setFixErrors(true);
  noRadius.audit(&fix2);
  // The normal (1, 1, 0) is not of unit length, but only the zero radius vector is counted. Its
  // replacement has length 1 and is perpendicular to that normal: 0.7071 - 0.7071 = 0.
  EXPECT_EQ(fix2.numErrors(), 1);
  EXPECT_TRUE(near3(noRadius.radiusVector(), OdGeVector3d(0.7071067811865476, -0.7071067811865476, 0), 1e-15));
}
