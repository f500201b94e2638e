// The row's own arrays: spacing groups, their merging and reversal, the skip distance and the per-bar
// sub-definition indices.
#include <cmath>

#include "CKladeniData.h"
#include "row_env.h"

namespace {

using Groups = std::vector<std::pair<double, double>>;

// Only a pair with a positive count and a nonzero spacing is stored. It joins the last group when
// the spacings match, so {2, 150} followed by {3, 150} becomes the single group {5, 150}.
TEST(BarRowGroups, AppendingMergesEqualSpacingsAndIgnoresEmptyPairs) {
  struct Case {
    const char* what;
    Groups appended;
    Groups expected;
  };
  const Case cases[] = {
      {"equal spacings merge", {{2, 150}, {3, 150}}, {{5, 150}}},
      {"a difference below 1e-10 merges", {{2, 150}, {3, 150.00000000005}}, {{5, 150}}},
      {"another spacing is a new group", {{2, 150}, {3, 200}}, {{2, 150}, {3, 200}}},
      {"zero count, zero spacing and negative count are ignored", {{0, 150}, {2, 0}, {-1, 150}}, {}},
  };
  for (const Case& c : cases) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    for (const auto& g : c.appended) row->appendDist(g.first, g.second);
    ASSERT_NE(row->distArray, nullptr) << c.what;  // created even when every pair was ignored
    // The comparison is exact, so the near-equal case also shows that the merged group keeps the
    // spacing it was opened with, 150, and not the 150.00000000005 that was appended to it.
    EXPECT_EQ(groupsOf(row.get()), c.expected) << c.what;
  }
}

TEST(BarRowGroups, MoreThan255GroupsKeepTheirCountAndIndices) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  // The spacings run from 100 to 399 and no two are equal, so nothing merges. A group count kept
  // in one byte would wrap here to 300 - 256 = 44.
  for (int g = 0; g < 300; ++g) row->appendDist(1.0, 100.0 + g);
  EXPECT_EQ(row->lengthVarDist(), 300u);
  OdArray<double> spaces;
  row->fillDistArray(spaces, false);
  ASSERT_EQ(spaces.size(), 300u);
  EXPECT_EQ(spaces[299], 399.0);
  row->reverseDistArray();
  // The last group appended had the spacing 100 + 299 = 399, and reversal brings it to the front.
  EXPECT_EQ(groupsOf(row.get()).front(), std::make_pair(1.0, 399.0));
  EXPECT_EQ(row->lengthVarDist(), 300u);
}

TEST(BarRowGroups, ReversalSwapsTheOffsetsAndRegroups) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 40, {{2, 100}, {1, 150}}, 60);
  // 7 differs from both offsets, 40 and 60, so a reversal that wrote either of them into this
  // field would show.
  row->prvOdsBase = 7;
  row->reverseDistArray();
  EXPECT_EQ(groupsOf(row.get()), Groups({{1, 150}, {2, 100}}));
  EXPECT_EQ(row->prvOds, 60);
  EXPECT_EQ(row->posOds, 40);
  EXPECT_EQ(row->prvOdsBase, 7);  // the offsets as set stay
}

TEST(BarRowGroups, SkipDistanceIsStoredHalvedAndIndicesAnswerOnlyInRange) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  double d = 0;
  row->setSkipBars(true, 300);
  // The field keeps half the width, 300 / 2 = 150, and getSkipBars doubles it again. Code that
  // reads the field directly must allow for that.
  EXPECT_EQ(row->halfSkipDist, 150);
  EXPECT_TRUE(row->getSkipBars(d));
  EXPECT_EQ(d, 300);
  row->setSkipBars(false, 300);
  // Switching the skipping off clears the distance, even though 300 is passed along with it.
  EXPECT_EQ(row->halfSkipDist, 0);
  EXPECT_EQ(row->getIndexSubDef(0), -1);  // no indices at all
  // Three indices answer for bars 0 to 2. Bar 3 is the first one past the end and gives -1, as a
  // negative bar does.
  row->setIndDefArray(OdArray<int>({4, 5, 6}));
  EXPECT_EQ(row->getIndexSubDef(-1), -1);
  EXPECT_EQ(row->getIndexSubDef(3), -1);
  EXPECT_EQ(row->getIndexSubDef(2), 6);
  row->reverseIndDefArray();
  EXPECT_EQ(row->getIndexSubDef(0), 6);
}

TEST(BarRowGroups, ConstructionFromAPlainReferenceAndALayingRecord) {
  ScratchDrawing drawing;
  const OdDbObjectId definition = addStraightBar(drawing.get());
  // kOdRxObjAttach makes the smart pointer take over the reference that comes with new. Without it
  // the count would be one too high and the object would never be freed.
  YlRcBarReferencePtr reference(new YlRcBarReference(OdGePoint3d(1, 2, 0), OdGeVector3d::kXAxis,
                                                     OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdDbObjectId(),
                                                     definition, YlRcCoverArray({0.02, 0.03}), 1.0),
                                kOdRxObjAttach);
  const double kPi = 3.14159265358979323846;
  CKladeniData laying;
  EXPECT_EQ(laying.flags, 1);
  EXPECT_EQ(laying.countBars, 1.0);
  EXPECT_EQ(laying.scale, 1.0);
  EXPECT_EQ(laying.fieldKind, -1);
  laying.length = 900;
  laying.firstDistance = 40;
  laying.lastDistance = 60;
  laying.skipBars = 1;
  laying.skipWidth = 300;
  // A negative angle, to be brought into the range of a full turn once the angle bit is set.
  laying.angle = -kPi / 2;
  YlRcBarRowReferencePtr free(new YlRcBarRowReference(*reference, laying, -1, OdDbObjectId(), 1), kOdRxObjAttach);
  // The record carries an angle, but without its bit the row ignores it and holds -1, the mark of
  // a free angle.
  EXPECT_EQ(free->angleInsert, -1.0);  // no angle bit
  EXPECT_TRUE(free->poly.isNull());
  // A length of 900 in the record lays out no groups. The row takes only the offsets and the skip
  // width from it.
  EXPECT_TRUE(groupsOf(free.get()).empty());
  EXPECT_TRUE(free->indDefArray.isEmpty());
  EXPECT_EQ(free->rowAxis, OdGeVector3d::kZAxis);
  // Mirroring turns xAxis alone; refDirection still holds the X axis of the plain reference.
  EXPECT_EQ(free->refDirection, OdGeVector3d::kXAxis);
  EXPECT_EQ(free->xAxis, -OdGeVector3d::kXAxis);  // mirrored
  EXPECT_EQ(free->insPoint, OdGePoint3d(1, 2, 0));
  EXPECT_EQ(free->prvOdsBase, 40);
  EXPECT_EQ(free->posOds, 60);
  EXPECT_EQ(free->halfSkipDist, 150);
  EXPECT_EQ(free->rowKind, 1);
  EXPECT_EQ(free->rowVersion, 4);
  laying.flags |= CKladeniData::kAngleGiven;
  YlRcBarRowReferencePtr fixed(new YlRcBarRowReference(*reference, laying, 0, OdDbObjectId(), 0), kOdRxObjAttach);
  // The angle is normalised by a full turn: -pi/2 + 2 pi = 3 pi/2.
  EXPECT_NEAR(fixed->angleInsert, 3 * kPi / 2, 1e-12);
  EXPECT_EQ(fixed->xAxis, OdGeVector3d::kXAxis);
  // A row without a path files an empty path and copies without scaling about a missing vertex.
  YlRcBarRowReferencePtr scaled(new YlRcBarRowReference(*fixed, true, 2.0), kOdRxObjAttach);
  EXPECT_TRUE(scaled->poly.isNull());
  EXPECT_EQ(scaled->insPoint, OdGePoint3d(1, 2, 0));
  // The offset still scales, 40 * 2 = 80, though the insertion point stays where it was.
  EXPECT_EQ(scaled->prvOds, 80);
}

TEST(BarRowGroups, CopiesAtFactorOneAndTwo) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{100, 0}, {1100, 0}}, 40, {{3, 150}}, 60);
  row->insPoint = OdGePoint3d(300, 50, 0);
  row->setIndDefArray(OdArray<int>({1, 2}));
  YlRcBarRowReferencePtr same(new YlRcBarRowReference(*row, false, 1.0), kOdRxObjAttach);
  EXPECT_EQ(same->insPoint, row->insPoint);
  EXPECT_EQ(groupsOf(same.get()), Groups({{3, 150}}));
  EXPECT_NE(same->poly.get(), row->poly.get());  // a path of its own
  EXPECT_EQ(pathOf(same.get()).size(), 2u);
  EXPECT_EQ(same->indDefArray, row->indDefArray);
  YlRcBarRowReferencePtr doubled(new YlRcBarRowReference(*row, false, 2.0), kOdRxObjAttach);
  // The insertion point scales about the first vertex of the path, (100, 0): x = 100 + (300 - 100)
  // * 2 = 500 and y = 50 * 2 = 100.
  EXPECT_EQ(doubled->insPoint, OdGePoint3d(500, 100, 0));
  // Scaling changes the spacing and leaves the count, so the copy has as many bars as its source.
  EXPECT_EQ(groupsOf(doubled.get()), Groups({{3, 300}}));
  EXPECT_EQ(doubled->prvOds, 80);
  EXPECT_EQ(doubled->tempScale, 2.0);
}

}  // namespace
