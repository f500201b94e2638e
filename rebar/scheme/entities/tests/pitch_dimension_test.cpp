// The dimension record of a spring scheme: its moves, its transformation and its filing.
#include <gtest/gtest.h>

#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "PitchDimension.h"
#include "tagged_stream.h"

TEST(PitchDimension, TheDimensionLineMovesOnlyAlongItsOffset) {
  PitchDimension d({0, 0, 0}, {10, 0, 0}, {0, 4, 0});
  d.moveDimLine(OdGeVector3d(3, 2, 0));  // the part along the line is lost
  EXPECT_TRUE(d.dimLinePoint.isEqualTo(OdGePoint3d(0, 6, 0)));
  d.setDimLineAt(OdGePoint3d(7, -1, 0));
  EXPECT_TRUE(d.dimLinePoint.isEqualTo(OdGePoint3d(0, -1, 0)));
  // A dimension line through its first point has no offset direction: it stays.
  PitchDimension flat({1, 1, 0}, {5, 1, 0}, {1, 1, 0});
  flat.moveDimLine(OdGeVector3d(3, 2, 0));
  flat.setDimLineAt(OdGePoint3d(9, 9, 0));
  EXPECT_TRUE(flat.dimLinePoint.isEqualTo(OdGePoint3d(1, 1, 0)));
}

TEST(PitchDimension, TransformedAsPointsAndOffset) {
  PitchDimension d({1, 0, 0}, {2, 0, 0}, {1, 1, 0});
  d.textOffset = OdGeVector3d(1, 0, 0);
  d.transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 5, 0)) * OdGeMatrix3d::scaling(2.0));
  EXPECT_TRUE(d.firstPoint.isEqualTo(OdGePoint3d(7, 5, 0)));
  EXPECT_TRUE(d.secondPoint.isEqualTo(OdGePoint3d(9, 5, 0)));
  EXPECT_TRUE(d.dimLinePoint.isEqualTo(OdGePoint3d(7, 7, 0)));
  EXPECT_TRUE(d.textOffset.isEqualTo(OdGeVector3d(2, 0, 0)));  // not moved
}

TEST(PitchDimension, FiledAsThreePointsAndAVector) {
  PitchDimension d({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  d.textOffset = OdGeVector3d(0.5, -0.5, 0);
  const TaggedStream golden =
      TaggedStream().point(1, 2, 3).point(4, 5, 6).point(7, 8, 9).vector(0.5, -0.5, 0);
  EXPECT_EQ(Written(d), golden.data());
  PitchDimension read;
  ASSERT_EQ(read.readDwg(golden.reader().get()), eOk);
  EXPECT_EQ(Written(read), golden.data());

  // A record cut short or holding a number no drawing holds: refused, what was held unchanged.
  PitchDimension kept({9, 9, 9}, {9, 9, 9}, {9, 9, 9});
  EXPECT_ANY_THROW(kept.readDwg(TaggedStream().point(1, 2, 3).point(4, 5, 6).point(7, 8, 9).reader().get()));
  EXPECT_EQ(kept.readDwg(TaggedStream().point(1, 2, 3).point(NAN, 5, 6).point(7, 8, 9).vector(0, 0, 0).reader().get()),
            eInvalidInput);
  EXPECT_TRUE(kept.firstPoint.isEqualTo(OdGePoint3d(9, 9, 9)));
}
