#include <gtest/gtest.h>

#include <memory>

#include "OvGe.h"

TEST(HostCurveOps, IntersectsBoundedAndUnboundedCurves) {
  const OvGeCircArc3d circle(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 5.0);
  const OvGeLineSeg3d shortSeg(OdGePoint3d(10, 3, 0), OdGePoint3d(20, 3, 0));
  OvGePoint3dArray pts;
  EXPECT_FALSE(OvGeCurves::intersectWith(circle, shortSeg, pts));
  EXPECT_TRUE(pts.isEmpty());

  std::unique_ptr<OvGeCurve3d> line(OvGeCurves::getInfiniteCurve(shortSeg));
  EXPECT_EQ(line->type(), OdGe::kLine3d);
  ASSERT_TRUE(OvGeCurves::intersectWith(circle, *line, pts));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(pts[0].isEqualTo(OdGePoint3d(4, 3, 0)));
  EXPECT_TRUE(pts[1].isEqualTo(OdGePoint3d(-4, 3, 0)));

  // A composite against an unbounded line: the line is taken in full.
  OdArray<OdGeCurve3d*> members;
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 10, 0)));
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 10, 0), OdGePoint3d(10, 10, 0)));
  const OvGeCompositeCurve3d chain(members);
  const OvGeLine3d far(OdGePoint3d(100, 5, 0), OdGeVector3d::kXAxis);
  pts.clear();
  ASSERT_TRUE(OvGeCurves::intersectWith(chain, far, pts));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_TRUE(pts[0].isEqualTo(OdGePoint3d(0, 5, 0)));
}

TEST(HostCurveOps, InfiniteCompositeExtendsItsStraightEnds) {
  OdArray<OdGeCurve3d*> members;
  members.append(new OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)));
  const OvGeCompositeCurve3d chain(members);
  std::unique_ptr<OvGeCurve3d> inf(OvGeCurves::getInfiniteCurve(chain));
  const OvGeLineSeg3d cross(OdGePoint3d(50, -1, 0), OdGePoint3d(50, 1, 0));
  OvGePoint3dArray pts;
  EXPECT_FALSE(OvGeCurves::intersectWith(chain, cross, pts));
  ASSERT_TRUE(OvGeCurves::intersectWith(*inf, cross, pts));
  EXPECT_TRUE(pts[0].isEqualTo(OdGePoint3d(50, 0, 0)));
  std::unique_ptr<OvGeCurve3d> full(
      OvGeCurves::getInfiniteCurve(OvGeCircArc3d(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, 0, 1)));
  EXPECT_NEAR(static_cast<OdGeCircArc3d*>(full.get())->endAng() - static_cast<OdGeCircArc3d*>(full.get())->startAng(),
              6.283185307179586, 1e-12);
}
