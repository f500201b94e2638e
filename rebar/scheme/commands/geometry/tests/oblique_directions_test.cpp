// Which segments of an outline are oblique, and along which direction their first projection runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ObliqueDirections.h"
#include "YlRcBarVertex.h"

namespace {
constexpr double kPi = 3.141592653589793;

OdGeVector3d polar(double degrees, double length = 1) {
  return OdGeVector3d(std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180), 0) * length;
}

struct Result {
  std::vector<std::unique_ptr<ObliqueSegmentData>> records;
  bool oblique(size_t i) const { return records.at(i)->flags & 1; }
  const OdGeVector3d& direction(size_t i) const { return records.at(i)->direction; }
};

Result find(std::initializer_list<OdGePoint3d> list, std::initializer_list<double> bulgeList = {},
            OdGeVector3d t = OdGeVector3d::kXAxis, bool startOpened = false, bool endOpened = false) {
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : list) points.append(p);
  OdArray<double> bulges;
  for (double b : bulgeList) bulges.append(b);
  OdArray<ObliqueSegmentData*> out;
  FindObliqueSegments(points, bulges, t, out, startOpened, endOpened);
  Result r;
  for (ObliqueSegmentData* d : out) r.records.emplace_back(d);
  return r;
}

OdGePoint3d at(const OdGePoint3d& p, const OdGeVector3d& v) { return p + v; }
}  // namespace

TEST(ObliqueDirections, AlignedShapesHaveNoObliqueSegment) {
  const Result stirrup = find({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}});
  ASSERT_EQ(stirrup.records.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(stirrup.oblique(i));
    EXPECT_TRUE(stirrup.direction(i).isEqualTo(OdGeVector3d::kXAxis));
  }
  // 89.2 degrees apart: within the tolerance of a right angle.
  const Result nearly = find({{0, 0, 0}, {10, 0, 0}, at({10, 0, 0}, polar(89.2, 10))});
  ASSERT_EQ(nearly.records.size(), 2u);
  EXPECT_FALSE(nearly.oblique(0) || nearly.oblique(1));
  // One straight segment only.
  EXPECT_EQ(find({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0.5, 0}).records.size(), 2u);
}

TEST(ObliqueDirections, TwoLeggedBars) {
  const OdGePoint3d corner(10, 0, 0);
  const Result r = find({{0, 0, 0}, corner, at(corner, polar(30, 10))});
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_FALSE(r.oblique(0));
  EXPECT_TRUE(r.oblique(1));
  EXPECT_TRUE(r.direction(1).isEqualTo(OdGeVector3d::kXAxis));  // the axis less turned toward point 0
  // The first leg sloped: opened at the start, it is not told.
  const Result opened = find({{0, 0, 0}, OdGePoint3d::kOrigin + polar(30, 10), at(OdGePoint3d::kOrigin + polar(30, 10), polar(0, 10))},
                             {}, OdGeVector3d::kXAxis, true);
  ASSERT_EQ(opened.records.size(), 2u);
  EXPECT_FALSE(opened.oblique(0));
  EXPECT_FALSE(opened.oblique(1));
  EXPECT_TRUE(find({{0, 0, 0}, OdGePoint3d::kOrigin + polar(30, 10), at(OdGePoint3d::kOrigin + polar(30, 10), polar(0, 10))})
                  .oblique(0));
}

TEST(ObliqueDirections, RunsShapedLikeUOrZ) {
  // Horizontal, sloped at 45 degrees, horizontal: the first segment is the reference.
  struct Case {
    const char* what;
    OdGePoint3d first, last;
    OdGeVector3d t, direction;
  } cases[] = {
      {"Z read along +X", {0, 0, 0}, {25, 5, 0}, OdGeVector3d::kXAxis, OdGeVector3d::kXAxis},
      {"Z read along -X", {0, 0, 0}, {25, 5, 0}, -OdGeVector3d::kXAxis, OdGeVector3d::kYAxis},
      {"U opening back", {0, 0, 0}, {5, 5, 0}, OdGeVector3d::kXAxis, OdGeVector3d::kXAxis},
      {"U opening forward", {20, 0, 0}, {25, 5, 0}, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis},
  };
  for (const Case& c : cases) {
    const Result r = find({c.first, {10, 0, 0}, {15, 5, 0}, c.last}, {}, c.t);
    ASSERT_EQ(r.records.size(), 3u) << c.what;
    EXPECT_FALSE(r.oblique(0)) << c.what;
    EXPECT_TRUE(r.oblique(1)) << c.what;
    EXPECT_FALSE(r.oblique(2)) << c.what;
    EXPECT_TRUE(r.direction(1).isEqualTo(c.direction)) << c.what;
  }
}

TEST(ObliqueDirections, ArcsAndTiedReferences) {
  // Straight, arc, straight at 30 degrees: the arc's record is a default one; of two tied candidates the
  // longer is the reference (the earlier on equal lengths).
  const OdGePoint3d a(5, 0, 0), b(10, 5, 0);
  const Result longerLast = find({{0, 0, 0}, a, b, at(b, polar(30, 20))}, {0, 0.4, 0});
  ASSERT_EQ(longerLast.records.size(), 3u);
  EXPECT_TRUE(longerLast.oblique(0));
  EXPECT_FALSE(longerLast.oblique(1));
  EXPECT_FALSE(longerLast.oblique(2));
  const Result longerFirst = find({{-15, 0, 0}, a, b, at(b, polar(30, 5))}, {0, 0.4, 0});
  EXPECT_FALSE(longerFirst.oblique(0));
  EXPECT_TRUE(longerFirst.oblique(2));
  const Result equal = find({{0, 0, 0}, a, b, at(b, polar(30, 5))}, {0, 0.4, 0});
  EXPECT_FALSE(equal.oblique(0));
  EXPECT_TRUE(equal.oblique(2));
  // An arc at the end gets no record; opened at the end, the last record is not told.
  const Result arcLast = find({{0, 0, 0}, {10, 0, 0}, at({10, 0, 0}, polar(30, 10)), {30, 20, 0}, {40, 20, 0}},
                              {0, 0, 0, 0.5});
  EXPECT_EQ(arcLast.records.size(), 3u);
  const Result endOpened = find({{0, 0, 0}, a, b, at(b, polar(30, 5))}, {0, 0.4, 0}, OdGeVector3d::kXAxis, false, true);
  EXPECT_FALSE(endOpened.oblique(2));

  OdArray<ObliqueSegmentData*> defaults;
  MakeDefaultObliqueData(3, defaults);
  ASSERT_EQ(defaults.size(), 3u);
  for (ObliqueSegmentData* d : defaults) {
    EXPECT_EQ(d->flags, 0);
    EXPECT_TRUE(d->direction.isEqualTo(OdGeVector3d::kXAxis));
    delete d;
  }
}
