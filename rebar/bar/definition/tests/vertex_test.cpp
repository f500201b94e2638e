// Vertices, their owning array and the sub-item offset records.
#include <memory>

#include "OdError.h"
#include "definition_env.h"

namespace {

TEST(BarVertex, BendDiameterGivesHalfAsFilletAndCopiesOwnTheirSectionPoints) {
  YlRcBarVertexArray a;
  a.append(new YlRcBarVertex(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), 0.03, false, false, 8.0));
  EXPECT_EQ(a[0]->fillet, 4.0);
  a[0]->sectionPoints = new OdGePoint3dArray;
  a[0]->sectionPoints->append(OdGePoint3d(5, 5, 5));
  {
    YlRcBarVertexArray copy(a);
    ASSERT_NE(copy[0]->sectionPoints, a[0]->sectionPoints);
    EXPECT_TRUE(copy.isEqualTo(a));
  }
  ASSERT_EQ(a[0]->sectionPoints->size(), 1u);
  EXPECT_EQ((*a[0]->sectionPoints)[0], OdGePoint3d(5, 5, 5));
  EXPECT_THROW(a.getAt(1), OdError);
}

TEST(BarVertex, EqualityComparesFilletsExactlyAndPointsWithinTolerance) {
  YlRcBarVertex base(OdGePoint3d(1, 0, 0), OdGeVector3d(), 0.0, false, false, 0.02);
  YlRcBarVertex nearPoint = base;
  nearPoint.point.x += 1e-12;
  YlRcBarVertex otherFillet = base;
  otherFillet.fillet += 1e-12;
  EXPECT_TRUE(base.isEqualTo(nearPoint, true, true, true));
  EXPECT_FALSE(base.isEqualTo(otherFillet, true, true, true));
}

// Line, arc over three vertices, line: the arc marking moves to the reversed arc's first vertex, free
// markings to the other end of their segments, covers with their segments (value and direction).
TEST(BarVertexArray, ReversingKeepsSegmentDataWithItsSegment) {
  YlRcBarVertexArray a;
  for (int i = 0; i < 5; ++i) a.append(new YlRcBarVertex(OdGePoint3d(i, 0, 0), OdGeVector3d(0, i + 1, 0), 0.01 * (i + 1)));
  a[1]->arcStart = true;  // arc 1-2-3
  a[1]->freeSegment = true;  // segment 0-1 is free
  std::unique_ptr<YlRcBarVertexArray> r(a.reversed());
  ASSERT_EQ(r->length(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r->getAt(i)->point.x, 4 - i);
  EXPECT_TRUE(r->getAt(1)->arcStart);  // reversed arc 3-2-1 starts at index 1
  EXPECT_FALSE(r->getAt(3)->arcStart);
  EXPECT_TRUE(r->getAt(4)->freeSegment);  // segment 1-0 ends at index 4
  EXPECT_FALSE(r->getAt(3)->freeSegment);
  // The segment from index i to i+1 of the reversed list is the source's segment from 3-i to 4-i,
  // whose cover sat on source vertex 3-i.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r->getAt(i)->coverVector, OdGeVector3d(0, 4 - i, 0)) << i;
    EXPECT_DOUBLE_EQ(r->getAt(i)->cover, 0.01 * (4 - i)) << i;
  }
}

TEST(BarVertexArray, RemovingEndSegmentsTakesWholeArcs) {
  struct Case {
    int n;
    int arcAt;  // -1 none
    bool first;
    int result;
    int left;
  };
  const Case cases[] = {{0, -1, false, 0, 0}, {3, 0, false, 2, 1}, {3, 1, false, 1, 2}, {4, 1, false, 2, 2},
                        {0, -1, true, 0, 0},  {3, 0, true, 2, 1},  {3, 1, true, 1, 2},  {1, 0, true, 1, 0}};
  for (const Case& c : cases) {
    YlRcBarVertexArray a;
    for (int i = 0; i < c.n; ++i) a.append(new YlRcBarVertex(OdGePoint3d(i, 0, 0), OdGeVector3d(), 0.0, i == c.arcAt));
    EXPECT_EQ(c.first ? a.removeFirstSegment() : a.removeLastSegment(), c.result) << c.n << " " << c.arcAt;
    EXPECT_EQ(a.length(), c.left);
    if (!c.first && c.result == 2) {
      EXPECT_FALSE(a.last()->arcStart);
    }
  }
}

TEST(DistVector, ComparesWithinAMillimetreAndUpToAShift) {
  YlRcBarVertexArray three = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  YlRcDistVector a(&three);
  EXPECT_EQ(a.vectors.size(), 3u);
  EXPECT_EQ(a.barCount, 1);
  YlRcDistVector b = a;
  b.vectors[1].x += 0.0005;
  EXPECT_TRUE(YlRcDistVector::isEqual(a, b));
  b.vectors[1].x += 0.002;
  EXPECT_FALSE(YlRcDistVector::isEqual(a, b));
  YlRcDistVector shifted = a;
  for (OdGeVector3d& v : shifted.vectors) v += OdGeVector3d(0, 0.5, 0);
  OdGeVector3d shift;
  EXPECT_TRUE(YlRcDistVector::isEqualShifted(a, shifted, shift));
  EXPECT_EQ(shift, OdGeVector3d(0, 0.5, 0));
  YlRcDistVector shorter;
  shift = OdGeVector3d(9, 9, 9);
  EXPECT_FALSE(YlRcDistVector::isEqualShifted(a, shorter, shift));
  EXPECT_EQ(shift, OdGeVector3d(9, 9, 9));
}

}  // namespace
