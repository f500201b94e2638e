// The explode of a row: single bars or one row per spacing group, in the drawing and in the row's cut
// before the row leaves it; a failure leaves the row in its cut and no pieces behind.
#include <set>

#include "DbBlockTableRecord.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcFormworkCut.h"
#include "row_env.h"
#include "scheme_record.h"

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

struct Single {
  OdDbObjectId definition;
  double length;
  int mark;
};

std::vector<Single> singlesOf(OdDbObjectId cut) {
  std::vector<Single> out;
  for (const OdDbObjectId& id : listedBy(cut)) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(id.safeOpenObject());
    PvReoDbObjectPointer<YlRcBarDefinition> def(bar->barDefinitionId, OdDb::kForRead);
    EXPECT_EQ(def.openStatus(), eOk);
    if (def.openStatus() != eOk) continue;
    EXPECT_FALSE(def.object()->isFreeLengthItem());
    int32_t mark = 0;
    def.object()->getNrItem(&mark);
    out.push_back({bar->barDefinitionId, def.object()->getLength(false, false, false, -1), mark});
  }
  return out;
}

TEST(BarRowExplode, FreeLengthBarsTakeMarksOfTheirOwn) {
  ScratchDrawing drawing;
  const OdDbObjectId free = addFreeStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(free, {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
  row->indDefArray = OdArray<int32_t>({1, 0, 1});
  const Placed p = place(drawing.get(), row.get(), true);
  ASSERT_EQ(explode(p.row), eOk);
  const std::vector<Single> made = singlesOf(p.cut);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_NEAR(made[0].length, 2.0, 1e-9);
  EXPECT_NEAR(made[1].length, 1.0, 1e-9);
  // The third bar has the first one's shape: it shares that definition.
  EXPECT_EQ(made[2].definition, made[0].definition);
  EXPECT_NE(made[1].definition, made[0].definition);
  EXPECT_NE(made[1].mark, made[0].mark);

  // Starting at a mark that another shape holds (no longer placed): the user declines it for each bar in
  // turn; those bars are left out and the explode still succeeds.
  for (const OdDbObjectId& id : listedBy(p.cut)) id.safeOpenObject(OdDb::kForWrite)->erase(true);
  YlRcBarRowReferencePtr again = makeRow(free, {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
  again->indDefArray = OdArray<int32_t>({1, 1, 1});
  again->firstNumber = made[1].mark;
  const Placed q = place(drawing.get(), again.get(), true);
  ASSERT_EQ(explode(q.row), eOk);
  EXPECT_TRUE(listedBy(q.cut).isEmpty());
}

TEST(BarRowExplode, FanBarsKeepTheirTurn) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
  row->createFanRow(OdGePoint3d(500, -1000, 0), 3);
  OdArray<OdGeMatrix3d> drawn;
  ASSERT_EQ(row->getNrBar(false), 3);
  for (int k = 0; k < 3; ++k) {
    OdGeMatrix3d frame;
    ASSERT_EQ(row->getMatrix(k, frame), 0);
    drawn.append(frame);
  }
  const Placed p = place(drawing.get(), row.get(), true);
  ASSERT_EQ(explode(p.row), eOk);
  const OdArray<OdDbObjectId> ids = listedBy(p.cut);
  ASSERT_EQ(ids.size(), 3u);
  for (unsigned k = 0; k < 3; ++k) {
    OdGeMatrix3d frame;
    ASSERT_EQ(YlRcBarReference::cast(ids[k].safeOpenObject())->getMatrix(0, frame), 0);
    // Each single bar lies where, and turned as, the row drew it.
    for (const OdGePoint3d& at : {OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 0, 0)})
      EXPECT_TRUE(image(frame, at).isEqualTo(image(drawn[k], at), OdGeTol(1e-6))) << k;
  }
  // The bars are not all turned alike.
  EXPECT_FALSE(image(drawn[0], {1000, 0, 0}).isEqualTo(image(drawn[2], {1000, 0, 0}) - OdGeVector3d(1000, 0, 0)));
}

// A row cut of the row's bars, the flags telling which bars it meets.
OdDbObjectId addRowCut(OdDbDatabase* db, std::initializer_list<bool> inCut) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> flags;
  for (bool in : inCut) {
    matrices.append(OdGeMatrix3d::translation(OdGeVector3d(matrices.size(), 0, 0)));
    flags.append(in);
  }
  cut->setTransMatrixArray(matrices, flags);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(cut.get());
}

TEST(BarRowExplode, BarCutsSplitForThePieces) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  struct Case {
    double length;
    std::initializer_list<std::pair<double, double>> groups;
    std::initializer_list<bool> inCut;
    std::vector<std::vector<double>> expected;  // per piece, per cut: the placement's x of each bar in it
  };
  const Case cases[] = {
      // Single bars: a bar cut for each bar the row cut meets, none for the others.
      {600, {{4, 150}}, {true, false, true, true, false}, {{0}, {}, {2}, {3}, {}}},
      // One row per group: the row cut of the group's bars, none for a group the cut misses.
      {900, {{2, 100}, {2, 200}, {1, 300}}, {false, false, false, true, false, true}, {{}, {3}, {5}}},
  };
  for (const Case& c : cases) {
    YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {c.length, 0}}, 0, c.groups, 0);
    const OdDbObjectId first = addRowCut(drawing.get(), c.inCut);
    const OdDbObjectId second = addRowCut(drawing.get(), {false, false, false, false, false, false});
    row->appendBarCutId(first);
    row->appendBarCutId(second);
    const Placed p = place(drawing.get(), row.get(), true);
    ASSERT_EQ(explode(p.row), eOk);
    const OdArray<OdDbObjectId> ids = listedBy(p.cut);
    ASSERT_EQ(ids.size(), c.expected.size());
    for (unsigned k = 0; k < ids.size(); ++k) {
      const OdArray<OdDbObjectId> cuts = YlRcBarReference::cast(ids[k].safeOpenObject())->getBarCutArray();
      ASSERT_EQ(cuts.size(), c.expected[k].empty() ? 0u : 1u) << k;
      if (cuts.isEmpty()) continue;
      OdDbObjectPtr cut = cuts[0].safeOpenObject();
      std::vector<double> xs;
      if (YlRcBarRowCutPtr rowCut = YlRcBarRowCut::cast(cut)) {
        OdArray<const OdGeMatrix3d*> placements;
        rowCut->getTransMatrixArray(placements);
        for (const OdGeMatrix3d* m : placements)
          if (m) xs.push_back(m->translation().x);
      } else {
        xs.push_back(YlRcBarCut::cast(cut)->getBarMatTransForm().translation().x);
      }
      EXPECT_EQ(xs, c.expected[k]) << k;
    }
  }
}

// The schemes of the row's mark stand for the pieces once the row is exploded; a failed explode leaves them.
TEST(BarRowExplode, SchemesOfTheMarkTakeThePieces) {
  ASSERT_TRUE(startSchemePlugin());
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  for (int failAt : {2, 0}) {
    YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1100, 0}}, 50, {{3, 100}, {2, 200}, {1, 300}}, 50);
    const Placed p = place(drawing.get(), row.get(), true, failAt);
    YlRcBarRowReferencePtr other = makeRow(def, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
    const OdDbObjectId otherId = place(drawing.get(), other.get(), false).row;
    const OdDbObjectId scheme = addScheme(drawing.get(), def, {otherId, p.row});
    ASSERT_FALSE(scheme.isNull());
    if (failAt) {
      EXPECT_NE(explode(p.row), eOk);
      EXPECT_EQ(schemeReferences(scheme), OdArray<OdDbObjectId>({otherId, p.row}));
      continue;
    }
    ASSERT_EQ(explode(p.row), eOk);
    const OdArray<OdDbObjectId> pieces = listedBy(p.cut);
    ASSERT_EQ(pieces.size(), 3u);
    OdArray<OdDbObjectId> want({otherId});
    want.append(pieces);
    EXPECT_EQ(schemeReferences(scheme), want);
  }
}

}  // namespace
