// The bar chain with its field edges and the multi-string list.
#include <string>

#include "BarContainers.h"
#include "BarPolylines.h"
#include "bar_env.h"

TEST(SingleBarData, EndsMoveByCutOrEdge) {
  // The second value turns the edge on, and the first picks the distance: 0 takes the last value,
  // 1 the third. A start at 0 thus moves out to -2 or -5 and an end at 10 to 12. Without an edge,
  // or with the second value 0, the end is cut inwards by the 1.0 passed below, giving 1 and 9.
  FieldEdgeRecord runsPast{0, 1, 5.0, 2.0}, sideOne{1, 1, 5.0, 2.0}, stops{0, 0, 5.0, 2.0};
  struct Case {
    FieldEdgeRecord* startEdge;
    FieldEdgeRecord* endEdge;
    double startX, endX;
  } cases[] = {{nullptr, nullptr, 1, 9}, {&runsPast, nullptr, -2, 9}, {&sideOne, &runsPast, -5, 12},
               {&stops, &stops, 1, 9}};
  for (const Case& c : cases) {
    CSingleBarData bar(0);
    bar.setEnds(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
    bar.startEdge = c.startEdge;
    bar.endEdge = c.endEdge;
    OdGePoint3d s, e;
    bar.getAdjustedEnds(s, e, 1.0);
    EXPECT_EQ(s, OdGePoint3d(c.startX, 0, 0));
    EXPECT_EQ(e, OdGePoint3d(c.endX, 0, 0));
  }
  // Coincident ends have no direction: they stay.
  CSingleBarData point(1);
  point.setEnds(OdGePoint3d(3, 3, 0), OdGePoint3d(3, 3, 0));
  point.startEdge = &runsPast;
  OdGePoint3d s, e;
  point.getAdjustedEnds(s, e, 1.0);
  EXPECT_EQ(s, OdGePoint3d(3, 3, 0));
  EXPECT_EQ(e, OdGePoint3d(3, 3, 0));
}

TEST(SingleBarData, ChainMarksEndsOnTheEdgeSegment) {
  OdGePoint3dArray points;
  // Segment 0 runs up x = 0 and segment 1 along y = 10.
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(0, 10, 0), OdGePoint3d(20, 10, 0)}) points.append(p);
  OdDbPolylinePtr edges;
  ASSERT_EQ(MakePolylineFromPoints(points, nullptr, OdGeVector3d::kZAxis, edges), 0);
  FieldEdgeRecord edge{0, 1, 0, 0};
  CSingleBarData* first = new CSingleBarData(0);
  first->setEnds(OdGePoint3d(0, 2, 0), OdGePoint3d(8, 2, 0));
  first->next = new CSingleBarData(1);
  first->next->previous = first;
  first->next->setEnds(OdGePoint3d(4, 0, 0), OdGePoint3d(4, 10, 0));
  // One call on the head walks the whole chain. Only the first bar's start, (0, 2), lies on this
  // segment.
  first->markEdgeEnds(edges.get(), &edge, 0);  // the segment x = 0
  EXPECT_EQ(first->startEdge, &edge);
  EXPECT_EQ(first->endEdge, nullptr);
  EXPECT_EQ(first->next->startEdge, nullptr);
  first->markEdgeEnds(edges.get(), &edge, 1);  // y = 10
  // The second bar ends at (4, 10), on segment 1.
  EXPECT_EQ(first->next->endEdge, &edge);
  delete first;  // and with it the chain
}

TEST(SStrings, GrowAssignFindCopy) {
  TZSStrings list;
  // A null item is refused before any buffer is allocated.
  EXPECT_FALSE(list.append(nullptr));
  EXPECT_EQ(list.getBuffer(), nullptr);
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(list.append(u"abc"));
  EXPECT_EQ(list.capacity(), 800u);
  // Each item takes four characters with its terminator, so 150 items use 600. The zero that
  // closes the list is not counted.
  EXPECT_EQ(list.used(), 600u);
  EXPECT_EQ(list.getBuffer()[599], 0);
  EXPECT_EQ(list.getBuffer()[600], 0);  // the list's end

  const char16_t items[] = u"\0a\0bc\0\0";
  list.assign(items);
  // The leading zero is dropped, leaving two characters for "a" and three for "bc".
  EXPECT_EQ(list.used(), 5u);
  std::u16string walked;
  for (list.rewind(); !list.atEnd(); list.next()) walked += std::u16string(list.current()) + u"|";
  EXPECT_EQ(walked, u"a|bc|");
  ASSERT_TRUE(list.find(u"bc", true));
  EXPECT_EQ(std::u16string(list.current()), u"bc");
  EXPECT_FALSE(list.find(u"b", true));
  EXPECT_TRUE(list.atEnd());

  // The failed search left the cursor at the end, so it is put on an item again before copying.
  list.find(u"bc", true);
  TZSStrings copy(list);
  EXPECT_EQ(copy.capacity(), list.capacity());
  EXPECT_NE(copy.getBuffer(), list.getBuffer());
  EXPECT_EQ(std::u16string(copy.current()), u"bc");  // the cursor keeps its place
  list.clear();
  EXPECT_EQ(list.capacity(), 0u);
  TZSStrings empty(list);
  EXPECT_EQ(empty.getBuffer(), nullptr);
}
