/*
 * Checks that the viewport's device corners are both (0, 0) until they are set, and that the
 * values set, negative ones included, come back unchanged.
 */
#include <gtest/gtest.h>

#include "GiRecorder.h"

TEST(GiRecorderViewport, DcCornersAreSettable) {
  OdGiRecorder rec;
  OdGePoint2d lo(1, 1), hi(1, 1);
  rec.viewportDraw()->viewport().getViewportDcCorners(lo, hi);
  EXPECT_EQ(lo, OdGePoint2d(0, 0));
  EXPECT_EQ(hi, OdGePoint2d(0, 0));
  rec.setViewportDcCorners(OdGePoint2d(-5, 2), OdGePoint2d(640, 480));
  rec.viewportDraw()->viewport().getViewportDcCorners(lo, hi);
  EXPECT_EQ(lo, OdGePoint2d(-5, 2));
  EXPECT_EQ(hi, OdGePoint2d(640, 480));
}
