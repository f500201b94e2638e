// The one shape of a free-length mark: averages over the items by their bar counts, the varying segments
// and their groups, the middle item, and rounding to a step.
#include <gtest/gtest.h>

#include "FreeItemAverage.h"
#include "YlRcBarVertex.h"
#include "definition_env.h"

namespace {
// A free-length mark of the points with one item per list of vertex offsets and its bar count.
YlRcBarDefinitionPtr freeMark(std::initializer_list<V> points,
                              std::initializer_list<std::pair<std::vector<OdGeVector3d>, int32_t>> items,
                              double step = 0.01) {
  YlRcBarDefinitionPtr d = makeBar(points, 0.01, step);
  d->setBarFreeLengthItem(true);
  const YlRcBarVertexArray* vertices = nullptr;
  d->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<std::unique_ptr<YlRcDistVector>> records;
  OdArray<YlRcDistVector*> list;
  for (const auto& [offsets, bars] : items) {
    records.push_back(std::make_unique<YlRcDistVector>(vertices));
    for (size_t i = 0; i < offsets.size(); ++i) records.back()->vectors[i] = offsets[i];
    records.back()->barCount = bars;
    list.append(records.back().get());
  }
  d->createDistVecArray(&list);
  return d;
}

struct Averaged {
  YlRcBarVertexArray vertices;
  OdArray<double> lengths;
  OdArray<int32_t> groups;
};
void average(YlRcBarDefinition& d, Averaged& a) { AverageFreeItem(d, a.vertices, a.lengths, &a.groups); }

const OdGeVector3d kNone;
}  // namespace

TEST(FreeItems, AveragedByBarCounts) {
  // Items of 3 and 1 bars whose second segment is 1 and 2 long.
  YlRcBarDefinitionPtr d = freeMark({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{{}, 3}, {{kNone, kNone, {0, 1, 0}}, -1}});
  Averaged a;
  average(*d, a);
  ASSERT_EQ(a.lengths.size(), 2u);
  EXPECT_NEAR(a.lengths[0], 1.0, 1e-9);
  EXPECT_NEAR(a.lengths[1], 1.25, 1e-9);
  ASSERT_EQ(a.vertices.length(), 3);
  EXPECT_TRUE(a.vertices[2]->axisPoint.isEqualTo(OdGePoint3d(1, 1.25, 0)));
  ASSERT_EQ(a.groups.size(), 3u);
  EXPECT_EQ(a.groups[0], 0);
  EXPECT_EQ(a.groups[1], 1);
  EXPECT_EQ(a.groups[2], 0);
  EXPECT_FALSE(a.vertices[0]->freeSegment);
  EXPECT_TRUE(a.vertices[1]->freeSegment);
}

TEST(FreeItems, SegmentsThatVaryAlikeShareAGroup) {
  // Segments 1 and 3 grow together, segment 2 differently; segment 0 stays.
  YlRcBarDefinitionPtr d = freeMark({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}},
                                    {{{}, 1},
                                     {{kNone, kNone, {0, 1, 0}, {0, 1, 0}, {0, 2, 0}}, 1},
                                     {{kNone, kNone, {0, 2, 0}, {1, 2, 0}, {1, 4, 0}}, 1}});
  Averaged a;
  average(*d, a);
  ASSERT_EQ(a.groups.size(), 5u);
  EXPECT_EQ(a.groups[0], 0);
  EXPECT_EQ(a.groups[1], 1);
  EXPECT_EQ(a.groups[2], 2);
  EXPECT_EQ(a.groups[3], 1);
}

TEST(FreeItems, WithoutARoundingStepEqualLengthsStayConstant) {
  // Step 0: segment 0 is the same in both items, segment 1 differs by 0.001.
  YlRcBarDefinitionPtr d =
      freeMark({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{{}, 1}, {{kNone, kNone, {0, 0.001, 0}}, 1}}, 0.0);
  Averaged a;
  average(*d, a);
  ASSERT_EQ(a.groups.size(), 3u);
  EXPECT_EQ(a.groups[0], 0);
  EXPECT_EQ(a.groups[1], 1);
}

TEST(FreeItems, AnArcMarksBothOfItsVertices) {
  YlRcBarDefinitionPtr d =
      freeMark({{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}, {3, -1, 0}},
               {{{}, 1}, {{kNone, kNone, kNone, kNone, {0, -1, 0}}, 1}});
  Averaged a;
  average(*d, a);
  // Segments: 0, the arc (vertices 1 and 2), 2 from vertex 3: only the last varies.
  ASSERT_EQ(a.groups.size(), 5u);
  EXPECT_EQ(a.groups[3], 1);
  EXPECT_EQ(a.groups[1] + a.groups[2], 0);
  YlRcBarDefinitionPtr arcVaries =
      freeMark({{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}, {3, -1, 0}},
               {{{}, 1}, {{kNone, kNone, {0, 0.5, 0}, kNone, kNone}, 1}});
  average(*arcVaries, a);
  EXPECT_EQ(a.groups[1], 1);
  EXPECT_EQ(a.groups[2], 1);
  EXPECT_TRUE(a.vertices[2]->freeSegment);
}

TEST(FreeItems, PlainMarksAndMarksWithoutVertices) {
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  Averaged a;
  average(*plain, a);
  ASSERT_EQ(a.lengths.size(), 2u);
  EXPECT_NEAR(a.lengths[1], 4, 1e-9);
  for (int32_t g : a.groups) EXPECT_EQ(g, 0);

  YlRcBarDefinitionPtr empty = makeBar({});
  average(*empty, a);
  ASSERT_EQ(a.vertices.length(), 2);
  EXPECT_TRUE(a.vertices[1]->axisPoint.isEqualTo(OdGePoint3d(2, 0, 0)));
  ASSERT_EQ(a.lengths.size(), 1u);
  EXPECT_EQ(a.lengths[0], 2);
}

TEST(FreeItems, TheMiddleItemAndRoundingToAStep) {
  // Four items: the third (index 2) is the middle one.
  YlRcBarDefinitionPtr d = freeMark({{0, 0, 0}, {1, 0, 0}},
                                    {{{}, 1}, {{kNone, {1, 0, 0}}, 1}, {{kNone, {2, 0, 0}}, 1}, {{kNone, {3, 0, 0}}, 1}});
  YlRcBarVertexArray vertices;
  OdArray<double> lengths;
  MiddleFreeItem(*d, vertices, &lengths);
  ASSERT_EQ(vertices.length(), 2);
  EXPECT_TRUE(vertices[1]->axisPoint.isEqualTo(OdGePoint3d(3, 0, 0)));
  EXPECT_EQ(lengths.size(), 1u);

  EXPECT_DOUBLE_EQ(RoundToStep(1234, 50), 1250);
  EXPECT_DOUBLE_EQ(RoundToStep(1224.9, 50), 1200);
  EXPECT_DOUBLE_EQ(RoundToStep(1234, 0), 1234);
  EXPECT_DOUBLE_EQ(RoundToStep(-26, 50), -50);
}
