// The explode of a row: single bars or one row per spacing group, in the drawing and in the row's cut
// before the row leaves it; a failure leaves the row in its cut and no pieces behind.
#include "DbBlockTableRecord.h"
#include "YlRcFormworkCut.h"
#include "row_env.h"

namespace {

// A cut whose n-th append fails (0: none).
class FailingCut : public YlRcFormworkCut {
public:
  ODRX_DECLARE_MEMBERS(FailingCut);
  using YlRcFormworkCut::appendBarReference;
  Orva::ErrorStatus appendBarReference(OdDbObject* reference, OdDbObjectId& id) override {
    if (++appends == failAt) return 5;
    return YlRcFormworkCut::appendBarReference(reference, id);
  }
  int failAt = 0, appends = 0;
};
ODRX_DXF_DEFINE_MEMBERS(FailingCut, YlRcFormworkCut, DBOBJECT_CONSTR, 31, 1, 0, u"FAILINGCUT", u"Tests")

struct Placed {
  OdDbObjectId cut, row;
};

// The row in model space and, when asked, listed by a cut that fails its n-th append.
Placed place(OdDbDatabase* db, YlRcBarRowReference* row, bool listed, int failAt = 0) {
  static bool registered = false;
  if (!registered) FailingCut::rxInit(), registered = true;
  OdSmartPtr<FailingCut> cut = FailingCut::createObject();
  cut->failAt = failAt;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  Placed p;
  p.cut = space->appendOdDbEntity(cut.get());
  row->formworkCutId = p.cut;
  p.row = space->appendOdDbEntity(row);
  if (listed) cut->appendBarReference(p.row);
  return p;
}

OdArray<OdDbObjectId> listedBy(OdDbObjectId cut) {
  OdArray<OdDbObjectId> ids;
  YlRcFormworkCut::cast(cut.safeOpenObject())->getReferenceIdArray(ids);
  return ids;
}

OdResult explode(OdDbObjectId row) {
  OdRxObjectPtrArray pieces;
  const OdResult st = YlRcBarRowReference::cast(row.safeOpenObject())->subExplode(pieces);
  EXPECT_TRUE(pieces.isEmpty());
  return st;
}

OdGePoint3d image(const OdGeMatrix3d& m, const OdGePoint3d& p) { return OdGePoint3d(p).transformBy(m); }

TEST(BarRowExplode, EqualSpacesGiveSingleBarsWhereTheRowDrewThem) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  // A row without groups has no pair to take and goes bar by bar as well.
  YlRcBarRowReferencePtr bare = makeRow(def, {{0, 0}, {1000, 0}}, 100, {}, 0);
  const int bareBars = bare->getNrBar(false);
  ASSERT_GT(bareBars, 0);
  const Placed q = place(drawing.get(), bare.get(), true);
  ASSERT_EQ(explode(q.row), eOk);
  EXPECT_EQ(static_cast<int>(listedBy(q.cut).size()), bareBars);
  for (const OdDbObjectId& id : listedBy(q.cut))
    EXPECT_FALSE(id.safeOpenObject()->isKindOf(YlRcBarRowReference::desc()));

  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 150}}, 0);
  const Placed p = place(drawing.get(), row.get(), true);
  ASSERT_EQ(explode(p.row), eOk);
  const OdArray<OdDbObjectId> ids = listedBy(p.cut);
  ASSERT_EQ(ids.size(), 5u);
  for (unsigned k = 0; k < ids.size(); ++k) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(ids[k].safeOpenObject());
    ASSERT_FALSE(bar.isNull());
    EXPECT_FALSE(bar->isKindOf(YlRcBarRowReference::desc()));
    OdGeMatrix3d frame;
    ASSERT_EQ(bar->getMatrix(0, frame), 0);
    EXPECT_TRUE(image(frame, OdGePoint3d(500, 0, 0)).isEqualTo(OdGePoint3d(100 + 150 * k, 0, 0))) << k;
  }
}

TEST(BarRowExplode, EachSpacingGroupBecomesARow) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row =
      makeRow(addStraightBar(drawing.get()), {{0, 0}, {1100, 0}}, 50, {{3, 100}, {2, 200}, {1, 300}}, 50);
  const Placed p = place(drawing.get(), row.get(), true);
  ASSERT_EQ(explode(p.row), eOk);
  const OdArray<OdDbObjectId> ids = listedBy(p.cut);
  ASSERT_EQ(ids.size(), 3u);
  struct Expected {
    int bars;
    double first, last, start;
  };
  const Expected expected[] = {{4, 50, 100, 50}, {2, 100, 150, 550}, {1, 150, 50, 1050}};
  for (unsigned i = 0; i < 3; ++i) {
    YlRcBarRowReferencePtr piece = YlRcBarRowReference::cast(ids[i].safeOpenObject());
    ASSERT_FALSE(piece.isNull());
    EXPECT_EQ(piece->getNrBar(false), expected[i].bars) << i;
    EXPECT_DOUBLE_EQ(piece->prvOds, expected[i].first) << i;
    EXPECT_DOUBLE_EQ(piece->posOds, expected[i].last) << i;
    // The piece's first bar stands where the row's bar stood.
    OdGeMatrix3d frame;
    ASSERT_EQ(piece->getMatrix(0, frame), 0);
    EXPECT_TRUE(image(frame, OdGePoint3d(500, 0, 0)).isEqualTo(OdGePoint3d(expected[i].start, 0, 0))) << i;
  }
}

TEST(BarRowExplode, AFailureLeavesTheRowInItsCutAndNoPieces) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  // The third append fails; a row its cut does not list cannot leave it; a row without a cut.
  struct Case {
    int failAt;
    bool listed;
    bool withCut;
  };
  for (const Case& c : {Case{3, true, true}, Case{0, false, true}, Case{0, true, false}}) {
    YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 150}}, 0);
    const Placed p = place(drawing.get(), row.get(), c.listed, c.failAt);
    if (!c.withCut) row->formworkCutId = OdDbObjectId();
    const OdArray<OdDbObjectId> before = listedBy(p.cut);
    EXPECT_NE(explode(p.row), eOk) << c.failAt;
    EXPECT_EQ(listedBy(p.cut), before) << c.failAt;
    EXPECT_FALSE(p.row.safeOpenObject()->isErased());
    // The drawing holds the definition, the cuts and rows only.
    int bars = 0;
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (!it->objectId().safeOpenObject()->isKindOf(YlRcBarRowReference::desc()) &&
          it->objectId().safeOpenObject()->isKindOf(YlRcBarReference::desc()))
        ++bars;
    EXPECT_EQ(bars, 0) << c.failAt;
  }
}

}  // namespace
