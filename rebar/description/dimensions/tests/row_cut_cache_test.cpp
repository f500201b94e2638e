// The geometry a row dimension keeps between its calculations: the row cut cache of one open-close cycle,
// and the solved frames and fitted range that a later refit reuses only while nothing they came from
// has changed.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "RowCutCache.h"
#include "TZDataStore.h"
#include "PvReoBaseExports.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "description_module.h"
#include "row_fixture.h"

namespace {

// The using-declarations stand in a struct, so the base class's members become public here and a
// test can read a fit's results or call the extents calculation directly.
struct Dim : YlShBarRowDimension {
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::calculateBarExtrems;
  using YlShBarRowDimension::dimPoints;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::lastBounceVec;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::realDirVec;
};

class RowCutCacheTest : public ::testing::Test {
protected:
  // The cache is one shared instance, so it is reset before a test body runs; otherwise a cut
  // looked up by an earlier test could still be held when this one starts.
  void SetUp() override {
    loadDimensionModules();
    RowCutCache::instance().reset();
  }
};

// The conversion writes through the pointer it is given. The argument is a by-value copy, so the
// caller's number stays in stored units.
double toDrawing(double stored) {
  RozmerProNacteni(&stored, nullptr, -1, 0);
  return stored;
}

// Both ends of the range are bar indices and count as described: 0 and 4 cover a row of five bars.
OdSmartPtr<Dim> rowDimension(const OdDbObjectId& cut, OdInt32 first, OdInt32 last) {
  return rowDimensionOf<Dim>(OdDbObjectIdArray({cut}), first, last);
}

// NAN leaves bar 2 out of the cut but keeps its index, so the bar at 300 is still number 3. The
// final 50.0 shifts the placements in y, which is where the 50 in the expected points comes from.
TEST_F(RowCutCacheTest, LowestVertexCarriedToEachBar) {
  ScratchDrawing scratch;
  // Bars laid along X: the lowest y wins, the first of two equal ones stays.
  const Row row = makeRow(scratch.get(), {0, 100, NAN, 300}, 0.0, 0.0, 0.0, {{0, 0.3, 0}, {0.2, 0.1, 0}, {0, 0.1, 0}},
                          {}, 50.0);
  // Of the stored vertices (0, 0.3), (0.2, 0.1) and (0, 0.1), the last two share the lowest y. The
  // earlier one wins, so x is 0.2 and not 0.
  const OdGePoint3d lowest(toDrawing(0.2), toDrawing(0.1), 0.0);
  RowCutCache& cache = RowCutCache::instance();
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.cutId.openObject());
  struct Case {
    int bar;
    OdGePoint3d expected;
  };
  // A bar with a placement in the cut gets the lowest point moved by that placement: bar 3 adds
  // (300, 50, 0). An index without one gets the point unmoved instead of a failure.
  for (const Case& c : std::vector<Case>{{0, lowest + OdGeVector3d(0, 50, 0)},
                                         {3, lowest + OdGeVector3d(300, 50, 0)},
                                         {2, lowest},     // not in the cut
                                         {4, lowest},     // beyond the placements
                                         {-1, lowest}}) {
    EXPECT_TRUE(cache.firstPointOfBar(cut.get(), c.bar).isEqualTo(c.expected)) << c.bar;
    EXPECT_TRUE(cache.firstPointOfBarById(row.cutId, c.bar).isEqualTo(c.expected)) << c.bar;
  }
  // These two calls name no cut: they read the placements of the cut looked up last, so they have
  // to follow the loop. Bar 2, being out of the cut, gives the default matrix.
  EXPECT_EQ(cache.barMatrix(1), OdGeMatrix3d::translation(OdGeVector3d(100, 50, 0)));
  EXPECT_EQ(cache.barMatrix(2), OdGeMatrix3d());
  // A null cut id is a legal question here: the answer is the origin for the point and a null id
  // for the definition.
  EXPECT_TRUE(cache.firstPointOfBarById(OdDbObjectId(), 0).isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_TRUE(cache.definitionId(OdDbObjectId()).isNull());
}

// Both rows are asked for the same bar index, so an answer kept by index alone would return the
// first row's point for the second. Row b differs in shape and in its shift of 500, giving y as
// 500 plus the converted -0.2.
TEST_F(RowCutCacheTest, AnotherCutGivesItsOwnPointsAndClosingADimensionEmptiesIt) {
  ScratchDrawing scratch;
  const Row a = makeRow(scratch.get(), {0, 100}, 0.0, 0.0, 0.0, {{0, 0.3, 0}, {0, 0.1, 0}});
  const Row b = makeRow(scratch.get(), {0, 100}, 0.0, 0.0, 0.0, {{0.4, 0, 0}, {0.4, -0.2, 0}}, {}, 500.0);
  RowCutCache& cache = RowCutCache::instance();
  const OdGePoint3d first = cache.firstPointOfBarById(a.cutId, 1);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(100, toDrawing(0.1), 0)));
  EXPECT_EQ(cache.definitionId(a.cutId), YlRcBarCut::cast(a.cutId.openObject())->getDefId());
  EXPECT_TRUE(cache.firstPointOfBarById(b.cutId, 1).isEqualTo(OdGePoint3d(100 + toDrawing(0.4), 500 + toDrawing(-0.2), 0)));
  EXPECT_EQ(cache.definitionId(b.cutId), YlRcBarCut::cast(b.cutId.openObject())->getDefId());

  // A row dimension closed empties the cache.
  auto d = rowDimension(a.cutId, 0, 1);
  OdDbObjectId dimension;
  {
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    dimension = space->appendOdDbEntity(d.get());
  }
  // Releasing the pointer closes the newly appended dimension before the cache is filled again
  // below. What empties it afterwards is then the later read-only open and close, not this one.
  d.release();
  cache.firstPointOfBarById(a.cutId, 1);
  EXPECT_EQ(cache.cutId(), a.cutId);
  // The returned pointer is a temporary that dies at the end of the statement, so the dimension is
  // already closed when the next line looks at the cache.
  dimension.openObject(OdDb::kForRead);  // opened and closed again
  EXPECT_TRUE(cache.cutId().isNull());
  EXPECT_EQ(cache.barMatrix(0), OdGeMatrix3d());
}

// A refit after any change the dimension measures gives what a dimension fitted afresh gives.
TEST_F(RowCutCacheTest, RefitSeesEveryChangeAfterACachedOne) {
  // The changes close what they opened before they return, so the refit that follows sees finished
  // edits.
  struct Case {
    const char* what;
    std::function<void(const Row&)> change;
  };
  const std::vector<Case> cases = {
      {"reference moved",
       [](const Row& row) {
         OdDbEntityPtr reference = OdDbEntity::cast(row.referenceId.openObject(OdDb::kForWrite));
         reference->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 30, 0)));
       }},
      {"reference's first offset",
       [](const Row& row) { YlRcBarRowReference::cast(row.referenceId.openObject(OdDb::kForWrite))->prvOds = 50.0; }},
      {"definition's shape",
       [](const Row& row) {
         const OdDbObjectId definition =
             YlRcBarRowReference::cast(row.referenceId.openObject())->barDefinitionId;
         // Copying into the existing definition keeps its object id. The reference still points at
         // the same object and just the contents differ, so comparing ids would not reveal the
         // change.
         YlRcBarDefinitionPtr shifted = makeBar({{0.3, 0, 0}, {0.3, 0.2, 0}});
         definition.openObject(OdDb::kForWrite)->copyFrom(shifted.get());
       }},
      {"last bar out of the cut",
       [](const Row& row) {
         YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite));
         OdArray<OdGeMatrix3d> placements;
         OdArray<bool> inCut;
         for (int k = 0; k < 5; ++k) {
           placements.append(OdGeMatrix3d::translation(OdGeVector3d(100.0 * k, 0, 0)));
           // The five placements stay as they were; the flag is true for bars 0 to 3 and false for
           // bar 4.
           inCut.append(k < 4);
         }
         cut->setTransMatrixArray(placements, inCut);
       }},
  };
  for (const Case& c : cases) {
    // A new drawing and row for each case keep one change from adding to the next.
    ScratchDrawing scratch;
    const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400});
    auto kept = rowDimension(row.cutId, 0, 4);
    ASSERT_TRUE(kept->reorganize(false)) << c.what;
    ASSERT_TRUE(kept->reorganize(false)) << c.what;  // the second refit from what the first kept
    const OdGePoint3dArray before = kept->dimPoints;
    const OdInt32 lastBefore = kept->lastDescribedBar;
    c.change(row);
    ASSERT_TRUE(kept->reorganize(false)) << c.what;
    // Built after the change, this dimension has no earlier fit to reuse, which makes it the
    // measure for the kept one.
    auto fresh = rowDimension(row.cutId, 0, 4);
    ASSERT_TRUE(fresh->reorganize(false)) << c.what;
    // Without this check a change that moved nothing would let a stale fit agree with the fresh
    // one and pass.
    EXPECT_TRUE(kept->dimPoints != before || kept->lastDescribedBar != lastBefore) << c.what;
    EXPECT_EQ(kept->lastDescribedBar, fresh->lastDescribedBar) << c.what;
    // The lengths must match before the loop, which indexes both arrays by the fresh one's length.
    ASSERT_EQ(kept->dimPoints.length(), fresh->dimPoints.length()) << c.what;
    for (unsigned k = 0; k < fresh->dimPoints.length(); ++k)
      EXPECT_TRUE(kept->dimPoints[k].isEqualTo(fresh->dimPoints[k])) << c.what << " " << k;
  }
}

// The kept fit holds for the drawing units it was made in: other units refit as a fresh dimension does.
TEST_F(RowCutCacheTest, RefitSeesOtherDrawingUnits) {
  TZDataStore* store = GetSettingPtr();
  ASSERT_NE(store, nullptr);
  // The units belong to shared settings, and a failed ASSERT leaves the test early. The destructor
  // puts them back on that path too, so later tests don't run in changed units.
  struct Restore {
    TZDataStore* store;
    double units;
    ~Restore() { store->common.Units = units; }
  } restore{store, store->common.Units};
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400});
  auto kept = rowDimension(row.cutId, 0, 4);
  ASSERT_TRUE(kept->reorganize(false));
  ASSERT_TRUE(kept->reorganize(false));
  const OdGePoint3dArray before = kept->dimPoints;
  // No drawing object is edited here, so the refit cannot learn of the change from the row, its
  // cut or its definition.
  store->common.Units = restore.units / 10.0;
  ASSERT_TRUE(kept->reorganize(false));
  auto fresh = rowDimension(row.cutId, 0, 4);
  ASSERT_TRUE(fresh->reorganize(false));
  EXPECT_TRUE(kept->dimPoints != before);
  ASSERT_EQ(kept->dimPoints.length(), fresh->dimPoints.length());
  for (unsigned k = 0; k < fresh->dimPoints.length(); ++k)
    EXPECT_TRUE(kept->dimPoints[k].isEqualTo(fresh->dimPoints[k])) << k;
}

// Undoing a move after a refit of the moved row gives back the first fit; a change made while the row is
// still open for write is seen at once.
TEST_F(RowCutCacheTest, RefitSeesAnUndoneMoveAndAChangeStillOpen) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const Row row = makeRow(db, {0, 100, 200, 300, 400});
  auto kept = rowDimension(row.cutId, 0, 4);
  ASSERT_TRUE(kept->reorganize(false));
  const OdGePoint3dArray first = kept->dimPoints;
  // The record starts after the row is built and fitted, so the undo takes back the move and
  // leaves the row in place.
  db->startUndoRecord();
  OdDbEntity::cast(row.referenceId.openObject(OdDb::kForWrite))
      ->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 30, 0)));
  // This refit replaces the kept fit with one for the moved row; after the undo that fit is the
  // stale one.
  ASSERT_TRUE(kept->reorganize(false));
  ASSERT_NE(kept->dimPoints, first);
  db->undo();
  ASSERT_TRUE(kept->reorganize(false));
  ASSERT_EQ(kept->dimPoints.length(), first.length());
  for (unsigned k = 0; k < first.length(); ++k) EXPECT_TRUE(kept->dimPoints[k].isEqualTo(first[k])) << k;

  // The pointer stays open for write to the end of the test, so no close comes between the moves
  // below and their refits.
  OdDbEntityPtr open = OdDbEntity::cast(row.referenceId.openObject(OdDb::kForWrite));
  open->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 30, 0)));
  ASSERT_TRUE(kept->reorganize(false));
  EXPECT_NE(kept->dimPoints, first);
  // The opposite move restores the starting position, while the last fit was made 30 higher, so
  // the first points come back only through a new calculation.
  open->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, -30, 0)));
  ASSERT_TRUE(kept->reorganize(false));
  for (unsigned k = 0; k < first.length(); ++k) EXPECT_TRUE(kept->dimPoints[k].isEqualTo(first[k])) << k;
}

// The bar shape's extents are solved once per state of the definition: an edit of it is seen.
TEST_F(RowCutCacheTest, ShapeExtentsFollowAnEditOfTheDefinition) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200});
  auto kept = rowDimension(row.cutId, 0, 2);
  OdGePoint3d min, max;
  ASSERT_EQ(kept->calculateBarExtrems(min, max, 0), eOk);
  // The repeated call gives the dimension the chance to answer from kept extents before the
  // definition is edited.
  ASSERT_EQ(kept->calculateBarExtrems(min, max, 0), eOk);
  const OdGePoint3d before = max;
  const OdDbObjectId definition = YlRcBarRowReference::cast(row.referenceId.openObject())->barDefinitionId;
  YlRcBarDefinitionPtr longer = makeBar({{0, 0, 0}, {0, 0.5, 0}});
  definition.openObject(OdDb::kForWrite)->copyFrom(longer.get());
  ASSERT_EQ(kept->calculateBarExtrems(min, max, 0), eOk);
  OdGePoint3d freshMin, freshMax;
  ASSERT_EQ(rowDimension(row.cutId, 0, 2)->calculateBarExtrems(freshMin, freshMax, 0), eOk);
  // The new bar reaches 0.5 in stored units; the maximum must really differ, or matching the fresh
  // dimension would prove nothing.
  EXPECT_FALSE(max.isEqualTo(before));
  EXPECT_TRUE(max.isEqualTo(freshMax));
  EXPECT_TRUE(min.isEqualTo(freshMin));
}

// The row's bar count decides whether the described range reaches the row's end, and so its end stretch:
// a bar added to the row after a counted refit takes the end away.
TEST_F(RowCutCacheTest, RefitSeesABarAddedToTheRowAfterACountedOne) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400}, 0.0, 0.0, 50.0);
  auto kept = rowDimension(row.cutId, 0, 4);
  ASSERT_TRUE(kept->reorganize(false));
  ASSERT_TRUE(kept->reorganize(false));
  const OdGeVector3d atEnd = kept->lastBounceVec;
  // One more spacing of 100 puts a sixth bar behind bar 4. The described range stays 0 to 4 and
  // the cut is untouched, so the reference's bar count is what tells the refit that the range no
  // longer reaches the end.
  YlRcBarRowReference::cast(row.referenceId.openObject(OdDb::kForWrite))->appendDist(1, 100.0);
  ASSERT_TRUE(kept->reorganize(false));
  auto fresh = rowDimension(row.cutId, 0, 4);
  ASSERT_TRUE(fresh->reorganize(false));
  EXPECT_FALSE(kept->lastBounceVec.isEqualTo(atEnd));
  EXPECT_TRUE(kept->lastBounceVec.isEqualTo(fresh->lastBounceVec));
}

}  // namespace
