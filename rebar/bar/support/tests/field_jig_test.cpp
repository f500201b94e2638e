// The field jigs: circles about a centre and through two points, arcs through three points and of a
// radius concentric with a given arc.
#include <cmath>

#include "jig_fixture.h"

namespace {

const OdGePlane kGround(OdGePoint3d(), OdGeVector3d::kZAxis);

TEST(FieldJigs, CirclesAndArcs) {
  UseTexts();
  {
    TZBarFieldJigD jig(kGround);
    double radius = -1;
    Script(u"drag 1,0\n0,3,7\n");
    EXPECT_EQ(DragBarFieldCircle(jig, OdGePoint3d(), 1.0, u"Radius: ", OdDbObjectId(), radius), 5100);
    EXPECT_DOUBLE_EQ(radius, 3.0);
    Script(u"\n");
    EXPECT_EQ(DragBarFieldCircle(jig, OdGePoint3d(), 1.0, u"Radius: ", OdDbObjectId(), radius), 5000);
    EXPECT_DOUBLE_EQ(radius, 3.0);
  }
  {
    // Through (-5,0) and (5,0): the cursor (0,5) gives the circle about the origin; a cursor on the line
    // through the two points keeps it.
    TZBarFieldJigD jig(kGround);
    OdGePoint3d centre(-9, -9, 0);
    double radius = -1;
    Script(u"drag 0,5\n8,0\n");
    EXPECT_EQ(DragBarFieldCircleThroughPoints(jig, OdGePoint3d(-5, 0, 0), OdGePoint3d(5, 0, 0), nullptr,
                                              OdDbObjectId(), centre, radius),
              5100);
    EXPECT_TRUE(Near(centre, OdGePoint3d(), 1e-9));
    EXPECT_NEAR(radius, 5.0, 1e-9);
    EXPECT_EQ(DragBarFieldCircleThroughPoints(jig, OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0), nullptr,
                                              OdDbObjectId(), centre, radius),
              -5001);
  }
  {
    TZBarFieldJigE jig(kGround);
    OdGePoint3d centre, end;
    double radius = -1;
    Script(u"drag 3,3\n10,0,4\n");
    EXPECT_EQ(DragBarFieldArc(jig, OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0), nullptr, OdDbObjectId(), centre, end,
                              radius),
              5100);
    EXPECT_TRUE(Near(centre, OdGePoint3d(5, 0, 0), 1e-9));
    EXPECT_TRUE(Near(end, OdGePoint3d(10, 0, 0)));  // the last sample, on the plane
    EXPECT_NEAR(radius, 5.0, 1e-9);

    OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.0, M_PI);
    Script(u"0,7\n");
    EXPECT_EQ(DragBarFieldArcRadius(jig, arc, nullptr, OdDbObjectId(), radius), 5100);
    EXPECT_NEAR(radius, 7.0, 1e-9);
    Script(u"^C\n");
    EXPECT_EQ(DragBarFieldArcRadius(jig, arc, nullptr, OdDbObjectId(), radius), 5000);
    EXPECT_NEAR(radius, 7.0, 1e-9);
  }
  OdGeVector3d d;
  OdGePoint3d m;
  EXPECT_FALSE(PerpendicularBisector(OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0), d, m));
  ASSERT_TRUE(PerpendicularBisector(OdGePoint3d(2, 0, 0), OdGePoint3d(0, 0, 0), d, m));
  EXPECT_TRUE(Near(m, OdGePoint3d(1, 0, 0)));
  EXPECT_TRUE(d.isEqualTo(OdGeVector3d(0, 2, 0)));
}

}  // namespace
