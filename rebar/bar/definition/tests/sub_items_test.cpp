// The sub-items of a row's bars: displacements onto boundaries and guide curves, and their merging.
#include "Db3dPolyline.h"
#include "DbPolyline.h"
#include "DbVertex.h"
#include "definition_env.h"

namespace {

// Each inner list becomes one sub-item record, its entries being offsets in metres by vertex
// index. A list may be shorter than the bar or empty: the vertices it does not reach keep the zero
// offset, so {} is a bar left as it is.
YlRcBarDefinitionPtr freeBar(std::initializer_list<V> points, std::initializer_list<std::vector<OdGeVector3d>> items,
                             int32_t closeStatus = -1) {
  YlRcBarDefinitionPtr d = makeBar(points, 0.01, 0.01, closeStatus);
  d->barFreeLengthItem = true;
  for (const auto& offsets : items) {
    // The record is sized from the bar's vertices, one vector for each, so an offset list must not
    // be longer than the bar's vertex list.
    auto* record = new YlRcDistVector(d->vertices);
    for (size_t i = 0; i < offsets.size(); ++i) record->vectors[static_cast<unsigned>(i)] = offsets[i];
    d->appendDistVec(record);
  }
  return d;
}

// Copied to a std::vector so that EXPECT_EQ can compare with a braced list and print both sides
// when they differ.
std::vector<int32_t> list(const OdArray<int32_t>& a) { return std::vector<int32_t>(a.begin(), a.end()); }

OdArray<int32_t> items(std::initializer_list<int32_t> values) {
  OdArray<int32_t> a;
  for (int32_t v : values) a.append(v);
  return a;
}

// A straight boundary in drawing units (the definition's metres times 1000).
OdDbPolylinePtr boundary(OdGePoint2d from, OdGePoint2d to) {
  // The line lies in the drawing's XY plane with its normal along Z. The tests pass it on as a raw
  // pointer, so the smart pointer returned here has to be held until the call is over.
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, from);
  p->addVertexAt(1, to);
  return p;
}

// Serves both as the offset of a vertex that stays and as the expected result, where it is
// compared exactly.
const OdGeVector3d kZero;

TEST(CompareFreeItems, EqualSubItemsMergeAndBarsAreRenumbered) {
  ScratchDrawing drawing;
  const std::initializer_list<V> bar = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  YlRcBarDefinitionPtr d = freeBar(bar, {{}, {kZero, kZero, {0, 0.2, 0}}, {}, {kZero, kZero, {0, 0.5, 0}}});
  OdArray<int32_t> bars = items({0, 1, 2, 3}), old;
  OdDbObjectId id;
  OdGeMatrix3d matrix;
  // 353 is the answer for a mark without sub-items to compare, so any other value shows that the
  // comparison was made.
  EXPECT_NE(d->compareFreeItems(bars, old, nullptr, &id, &matrix, nullptr), 353);
  // Sub-items 0 and 2 are both unchanged bars and become one. Its removal closes the gap, so the
  // last bar goes from 3 to 2, while old keeps the indices from before the merge.
  EXPECT_EQ(list(bars), (std::vector<int32_t>{0, 1, 0, 2}));
  EXPECT_EQ(list(old), (std::vector<int32_t>{0, 1, 2, 3}));
  ASSERT_EQ(d->getDistVec()->size(), 3u);
  EXPECT_EQ(d->getNrSubIncl(0), 2);
  EXPECT_EQ((*d->getDistVec())[2]->vectors[2], OdGeVector3d(0, 0.5, 0));

  // Only the referenced sub-items stay.
  YlRcBarDefinitionPtr e = freeBar(bar, {{}, {kZero, kZero, {0, 0.2, 0}}, {kZero, kZero, {0, 0.5, 0}}});
  // No bar refers to record 1, so it is dropped and record 2 moves down to index 1; the bar that
  // named 2 must follow it.
  bars = items({0, 2});
  e->compareFreeItems(bars, old, nullptr, &id, &matrix, nullptr);
  EXPECT_EQ(list(bars), (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(e->getDistVec()->size(), 2u);
  EXPECT_EQ((*e->getDistVec())[1]->vectors[2], OdGeVector3d(0, 0.5, 0));
}

TEST(CompareFreeItems, EveryBarIsCountedOnceWhateverMergesIt) {
  // On (0,0)-(1,0)-(1,1): X leaves the bar as it is, Y turns the last leg to (1.6, 0.8) - another shape of
  // the same length - and Z lengthens the last leg.
  ScratchDrawing drawing;
  // Y moves the end from (1, 1) to (1.6, 0.8), and the leg from (1, 0) is then (0.6, 0.8), still 1
  // long. Z makes that leg 1.5 long, so it can merge with neither X nor Y.
  const std::vector<OdGeVector3d> X = {}, Y = {kZero, kZero, {0.6, 0.8 - 1.0, 0}}, Z = {kZero, kZero, {0, 0.5, 0}};
  struct Case {
    const char* what;
    std::vector<std::vector<OdGeVector3d>> subItems;
    // Expected index of each bar and expected bar count of each remaining record. The counts of a
    // case add up to its number of bars, as in {2, 2} for four: a bar lost or counted twice in a
    // merge breaks the sum.
    std::vector<int32_t> bars, counts;
  };
  const Case cases[] = {
      {"by shape, then by length into the first", {X, Y, Y}, {0, 0, 0}, {3}},
      {"by length twice in a row", {X, Y, X}, {0, 0, 0}, {3}},
      {"a length of its own keeps its count", {X, Z, Z, X}, {0, 1, 1, 0}, {2, 2}},
      {"by shape across a length of its own", {X, Z, X}, {0, 1, 0}, {2, 1}},
  };
  for (const Case& c : cases) {
    // Built by hand because freeBar takes initializer lists, which cannot be made from the vectors
    // held in a case.
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.01, 0.01);
    d->barFreeLengthItem = true;
    for (const auto& offsets : c.subItems) {
      auto* record = new YlRcDistVector(d->vertices);
      for (size_t i = 0; i < offsets.size(); ++i) record->vectors[static_cast<unsigned>(i)] = offsets[i];
      d->appendDistVec(record);
    }
    OdArray<int32_t> bars, old;
    for (int32_t k = 0; k < static_cast<int32_t>(c.subItems.size()); ++k) bars.append(k);
    OdDbObjectId id;
    OdGeMatrix3d matrix;
    d->compareFreeItems(bars, old, nullptr, &id, &matrix, nullptr);
    EXPECT_EQ(list(bars), c.bars) << c.what;
    ASSERT_EQ(d->getDistVec()->size(), c.counts.size()) << c.what;
    for (unsigned i = 0; i < c.counts.size(); ++i) EXPECT_EQ(d->getNrSubIncl(i), c.counts[i]) << c.what << " " << i;
  }
}

TEST(CompareFreeItems, ShiftedSubItemsMergeAndTheBarTakesTheShift) {
  ScratchDrawing drawing;
  const OdGeVector3d s(0.3, 0, 0);
  // The second sub-item moves all three vertices by the same 0.3 m along x: the shape is the first
  // one's, only displaced.
  YlRcBarDefinitionPtr d = freeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{}, {s, s, s}});
  OdArray<int32_t> bars = items({0, 1}), old;
  OdArray<OdGeVector3d> shifts;
  // Given one entry for each bar before the call. The merged bar loses its own record, so its
  // displacement survives only here.
  shifts.resize(2, OdGeVector3d());
  OdDbObjectId id;
  OdGeMatrix3d matrix;
  d->compareFreeItems(bars, old, nullptr, &id, &matrix, &shifts);
  EXPECT_EQ(list(bars), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(shifts[1], s);
  ASSERT_EQ(d->getDistVec()->size(), 1u);
  EXPECT_EQ(d->getNrSubIncl(0), 2);
}

TEST(CompareFreeItems, PlainMarksAnswer353AndKeepTheirIndices) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  OdArray<int32_t> bars = items({0, 1}), old;
  EXPECT_EQ(d->compareFreeItems(bars, old, nullptr, nullptr, nullptr, nullptr), 353);
  EXPECT_EQ(list(bars), (std::vector<int32_t>{0, 1}));
  // The free length setting alone does not change the answer: no sub-item record has been appended
  // to this bar.
  d->setFreeLengthItem(true);
  EXPECT_EQ(d->compareFreeItems(bars, old, nullptr, nullptr, nullptr, nullptr), 353);
}

TEST(MakeSubItem, OpenBarEndsMoveOntoTheirBoundaries) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = freeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, {});
  OdDbPolylinePtr right = boundary({2500, -5000}, {2500, 5000});
  OdDbPolylinePtr left = boundary({-500, -5000}, {-500, 5000});
  // One entry for each of the three segments, null where a segment has no boundary to reach.
  OdArray<void*> boundaries;
  boundaries.append(nullptr);
  boundaries.append(nullptr);
  boundaries.append(right.get());
  // With -1 a new record is made and its index comes back in sub, 0 for the first and 1 for the
  // next.
  int32_t sub = -1;
  d->makeSubItem(boundaries, items({0, 0, 1}), OdGeMatrix3d::kIdentity, sub, nullptr);
  ASSERT_EQ(sub, 0);
  const OdArray<OdGeVector3d>& v = (*d->getDistVec())[0]->vectors;
  // The bar ends at x = 2 m, which is 2000 in the drawing, and the boundary stands at 2500: the
  // end moves 500 units, stored as 0.5 m.
  EXPECT_EQ(v[3], OdGeVector3d(0.5, 0, 0));
  for (int i : {0, 1, 2}) EXPECT_EQ(v[i], kZero);
  // A free marking sits on the vertex where its segment ends, so the last segment is marked at
  // vertex 3.
  EXPECT_TRUE(d->vertices->getAt(3)->freeSegment);

  boundaries[2] = nullptr;
  boundaries[0] = left.get();
  sub = -1;
  d->makeSubItem(boundaries, items({0, 0, 0}), OdGeMatrix3d::kIdentity, sub, nullptr);
  ASSERT_EQ(sub, 1);
  const OdArray<OdGeVector3d>& w = (*d->getDistVec())[1]->vectors;
  EXPECT_EQ(w[0], OdGeVector3d(-0.5, 0, 0));
  for (int i : {1, 2, 3}) EXPECT_EQ(w[i], kZero);

  // Lists that do not fit the segments, or an index without a record: nothing computed.
  sub = 7;
  d->makeSubItem(boundaries, items({0, 0, 0}), OdGeMatrix3d::kIdentity, sub, nullptr);
  sub = -1;
  d->makeSubItem(boundaries, items({0, 0}), OdGeMatrix3d::kIdentity, sub, nullptr);
  // Two records were there, so just one of these calls added another. The left boundary is still
  // in the list: had anything been computed, vertex 0 would hold (-0.5, 0, 0) instead of zero.
  ASSERT_EQ(d->getDistVec()->size(), 3u);
  for (const OdGeVector3d& x : (*d->getDistVec())[2]->vectors) EXPECT_EQ(x, kZero);
}

TEST(MakeSubItem, SegmentsAlongTheBoundaryNormalTakeNoDisplacement) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = freeBar({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {});
  // The second segment runs along x and ends at 1000, so it has 500 units to go. It lies 1000
  // above the polyline and is still displaced in x alone.
  OdDbPolylinePtr right = boundary({1500, -5000}, {1500, 5000});
  OdArray<void*> boundaries;
  boundaries.append(right.get());  // the first segment runs along the polyline's normal
  boundaries.append(right.get());
  int32_t sub = -1;
  d->makeSubItem(boundaries, items({1, 1}), OdGeMatrix3d::kIdentity, sub, nullptr);
  const OdArray<OdGeVector3d>& v = (*d->getDistVec())[0]->vectors;
  EXPECT_EQ(v[0], kZero);
  EXPECT_EQ(v[1], kZero);
  EXPECT_EQ(v[2], OdGeVector3d(0.5, 0, 0));
}

TEST(MakeSubItem, ClosedShapesMoveTheVerticesTheirTypeNames) {
  ScratchDrawing drawing;
  OdDbPolylinePtr right = boundary({1500, -5000}, {1500, 5000});
  const OdGeVector3d d(0.5, 0, 0);
  const struct {
    // The offsets expected for the six vertices when only the first segment has a boundary. Vertex
    // 1 goes from 1000 to 1500, which gives d = 0.5 m; the others named by the type take that same
    // d rather than a distance of their own, so vertex 3 goes from x = 0 to 0.5.
    TypeShapeId type;
    std::vector<OdGeVector3d> vectors;
  } cases[] = {
      {22, {kZero, d, d, d, d, d}},  // the next two corners, and 3, 4 and 5 for a first segment
      {24, {kZero, d, d, kZero, kZero, kZero}},
      {99, std::vector<OdGeVector3d>(6, kZero)},  // a closed shape without rules keeps its place
  };
  for (const auto& c : cases) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.1, 0}, {0.9, 0.1, 0}}, 0.01,
                                       0.01, 0, c.type);
    bar->barFreeLengthItem = true;
    OdArray<void*> boundaries;
    boundaries.resize(5, nullptr);
    boundaries[0] = right.get();
    int32_t sub = -1;
    bar->makeSubItem(boundaries, items({1, 0, 0, 0, 0}), OdGeMatrix3d::kIdentity, sub, nullptr);
    const OdArray<OdGeVector3d>& v = (*bar->getDistVec())[0]->vectors;
    EXPECT_EQ(std::vector<OdGeVector3d>(v.begin(), v.end()), c.vectors) << c.type;
  }
}

TEST(MakeSubItemNew, CornersTakeTheirGuideCurvesAndRepeatsSet) {
  ScratchDrawing drawing;
  // The bar stands in the drawing's XZ plane: its plane meets the guides lying in the XY plane.
  const OdGeMatrix3d placement = OdGeMatrix3d::rotation(3.141592653589793 / 2, OdGeVector3d::kXAxis);
  YlRcBarDefinitionPtr d = freeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}, {});
  OdDbPolylinePtr second = boundary({2200, -5000}, {2200, 5000});
  OdDbPolylinePtr third = boundary({3500, -5000}, {3500, 5000});
  // Entry i guides the corner at the end of segment i, vertex i + 1: the second curve acts on
  // vertex 2 and the third on vertex 3.
  OdArray<void*> curves;
  curves.append(nullptr);  // the arc's corner keeps its place
  curves.append(second.get());
  curves.append(third.get());
  int32_t sub = -1;
  // The first pass makes the record and leaves sub at 0, so the second works on that same record.
  // Offsets are set and not added up: vertex 2 goes from 2000 to 2200 and holds 0.2 after both
  // passes, not 0.4.
  for (int pass = 0; pass < 2; ++pass) {
    d->makeSubItemNew(curves, items({0, 0, 0}), placement, sub, nullptr);
    ASSERT_EQ(sub, 0);
    const OdArray<OdGeVector3d>& v = (*d->getDistVec())[0]->vectors;
    // Compared within tolerance, since the turn by a rounded pi / 2 leaves small remainders in the
    // coordinates.
    EXPECT_TRUE(v[2].isEqualTo(OdGeVector3d(0.2, 0, 0))) << v[2].x << " " << v[2].y;
    EXPECT_TRUE(v[3].isEqualTo(OdGeVector3d(0.5, 0, 0))) << v[3].x << " " << v[3].y;
    for (int i : {0, 1}) EXPECT_EQ(v[i], kZero);
  }
  // The first corner is always free; a corner with a guide frees the next one.
  EXPECT_TRUE(d->vertices->getAt(0)->freeSegment);
  // The guide at vertex 2 marks vertex 3. Vertex 2 itself stays unmarked, because vertex 1 before
  // it has no guide.
  EXPECT_TRUE(d->vertices->getAt(3)->freeSegment);
  EXPECT_FALSE(d->vertices->getAt(2)->freeSegment);
}

}  // namespace
