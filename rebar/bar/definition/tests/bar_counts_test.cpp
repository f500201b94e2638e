// Bar counts of a mark through the formworks of the drawing: the description codes 5, 10 and 11, the
// overwritten numbers a formwork keeps, filters, and copying the overwritten numbers to another mark.
#include <string>

#include "DbBlockTableRecord.h"
#include "PvReoBaseExports.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"

namespace {

// Exposes the count with a filter.
struct CountedBar : YlRcBarDefinition {
  using YlRcBarDefinition::getNumBars;
};
const CountedBar* counted(const YlRcBarDefinitionPtr& d) { return static_cast<const CountedBar*>(d.get()); }

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A formwork of the given count in model space.
OdDbObjectId addFormwork(OdDbDatabase* db, double count) {
  YlRcFormworkPtr f = YlRcFormwork::createObject();
  f->setCount(count);
  return appendToModelSpace(db, f.get());
}

// A cut of the formwork holding one single bar and rows of the given bar numbers, all of the definition.
OdDbObjectId addCut(OdDbDatabase* db, YlRcBarDefinition* d, OdDbObjectId formwork, int singles,
                    std::initializer_list<int> rows) {
  OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
  const OdDbObjectId cutId = db->addOdDbObject(cut.get());
  cut->setFormworkId(formwork);
  for (int i = 0; i < singles; ++i) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = d->objectId();
    EXPECT_EQ(cut->appendBarReference(db->addOdDbObject(bar.get())), 0);
  }
  for (int bars : rows) {
    // Bars 100 apart from 100 on, the last one at 100 * bars.
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = d->objectId();
    row->angleInsert = -1.0;
    row->createPoly(OdArray<OdGePoint3d>({OdGePoint3d(0, 0, 0), OdGePoint3d(100.0 * bars + 50, 0, 0)}),
                    OdArray<double>({0.0, 0.0}), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    row->appendDist(bars - 1.0, 100.0);
    row->prvOds = row->prvOdsBase = 100.0;
    EXPECT_EQ(cut->appendBarReference(db->addOdDbObject(row.get())), 0);
    EXPECT_EQ(row->getNrBar(false), bars);
  }
  d->appendFormworkCut(cutId);
  return cutId;
}

std::u16string describe(YlRcBarDefinition* d, int code, Orva::ErrorStatus expected = 0) {
  char16_t buffer[64] = u"untouched";
  char16_t* text = buffer;
  EXPECT_EQ(d->getDescString(static_cast<Mobrel::TextSymbol>(code), text), expected) << code;
  return buffer;
}

Mobrel::TextSymbol code(int c) { return static_cast<Mobrel::TextSymbol>(c); }

struct CurrentFormwork {
  explicit CurrentFormwork(OdDbObjectId id) { SetActualFormwork(id); }
  ~CurrentFormwork() { SetActualFormwork(nullptr); }
};

}  // namespace

TEST(BarCounts, SingleBarsAndRowsTimesTheFormworkCount) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  db->addOdDbObject(d.get());
  // Without a formwork cut nothing is counted and nothing written.
  EXPECT_EQ(describe(d.get(), 5, 5), u"untouched");
  double kept = -7.0;
  EXPECT_EQ(counted(d)->getNumBars(code(5), kept, nullptr), 5);
  EXPECT_EQ(kept, -7.0);

  const OdDbObjectId first = addFormwork(db, 2.0);
  addCut(db, d.get(), first, 1, {7});
  // A bar of another mark in the same cut does not count.
  YlRcBarDefinitionPtr other = makeBar({{0, 0, 0}, {2, 0, 0}});
  db->addOdDbObject(other.get());
  addCut(db, other.get(), first, 3, {});
  CurrentFormwork current(first);
  EXPECT_EQ(describe(d.get(), 5), u"16.000000");
  EXPECT_EQ(describe(d.get(), 11), u"8.000000");
  EXPECT_EQ(describe(d.get(), 10), u"16.000000");
  for (int c : {2, 3, 4, 9}) EXPECT_EQ(describe(d.get(), c, 5), u"untouched");

  // A second formwork, not the current one: only code 5 sees it.
  const OdDbObjectId second = addFormwork(db, 3.0);
  addCut(db, d.get(), second, 2, {});
  EXPECT_EQ(describe(d.get(), 5), u"22.000000");
  EXPECT_EQ(describe(d.get(), 10), u"16.000000");
  EXPECT_EQ(describe(d.get(), 11), u"8.000000");

  // A filter naming only a formwork without cuts of the mark counts nothing.
  const OdArray<OdDbObjectId> empty({addFormwork(db, 4.0)});
  EXPECT_EQ(counted(d)->getNumBars(code(5), kept, &empty), 0);
  EXPECT_EQ(kept, 0.0);
  const OdArray<OdDbObjectId> onlySecond({second});
  EXPECT_EQ(counted(d)->getNumBars(code(5), kept, &onlySecond), 0);
  EXPECT_EQ(kept, 6.0);
}

TEST(BarCounts, OverwrittenNumbersReplaceTheirFormworksCuts) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  db->addOdDbObject(d.get());
  const OdDbObjectId first = addFormwork(db, 2.0), second = addFormwork(db, 3.0);
  addCut(db, d.get(), first, 1, {7});
  addCut(db, d.get(), second, 2, {});
  {
    YlRcFormworkPtr f = first.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(f->SetDefOverCount(d->objectId(), 5), 0);
    EXPECT_EQ(f->GetCountOverWrite(d->objectId()), 10.0);
    EXPECT_EQ(f->GetCountOverWrite(first), -1.0);
    EXPECT_EQ(f->GetCountOverWrite(OdDbObjectId()), -2.0);
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = d->objectId();
    EXPECT_EQ(f->GetCountOverWrite(db->addOdDbObject(bar.get())), 10.0);  // a bar of the mark answers for it
  }
  // Kept but not switched on: the cuts count.
  EXPECT_EQ(describe(d.get(), 5), u"22.000000");
  d->setCountOverwrite(true);
  EXPECT_EQ(describe(d.get(), 5), u"16.000000");  // 5 x 2 for the first, the second's cut 2 x 3
  CurrentFormwork current(first);
  EXPECT_EQ(describe(d.get(), 10), u"10.000000");
  EXPECT_EQ(describe(d.get(), 11), u"10.000000");  // code 11 leaves overwritten numbers alone
  const OdArray<OdDbObjectId> onlySecond({second});
  double kept = -1.0;
  EXPECT_EQ(counted(d)->getNumBars(code(11), kept, &onlySecond), 0);
  EXPECT_EQ(kept, 2.0);
  // A zero kept number counts the cuts again.
  YlRcFormwork::cast(first.safeOpenObject(OdDb::kForWrite))->SetDefOverCount(d->objectId(), 0);
  EXPECT_EQ(describe(d.get(), 5), u"22.000000");
}

TEST(BarCounts, CopyOverwriteStoresTheOtherMarksNumbersZerosIncluded) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  YlRcBarDefinitionPtr source = makeBar({{0, 0, 0}, {1, 0, 0}});
  YlRcBarDefinitionPtr target = makeBar({{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId sourceId = db->addOdDbObject(source.get()), targetId = db->addOdDbObject(target.get());
  const OdDbObjectId first = addFormwork(db, 2.0), second = addFormwork(db, 1.0);
  YlRcFormwork::cast(first.safeOpenObject(OdDb::kForWrite))->SetDefOverCount(sourceId, 5);
  YlRcFormwork::cast(second.safeOpenObject(OdDb::kForWrite))->SetDefOverCount(targetId, 4);
  target->copyOverwrite(sourceId);
  EXPECT_EQ(YlRcFormwork::cast(first.safeOpenObject(OdDb::kForRead))->GetDefOverCount(targetId), 5);
  EXPECT_EQ(YlRcFormwork::cast(second.safeOpenObject(OdDb::kForRead))->GetDefOverCount(targetId), 0);
  EXPECT_EQ(YlRcFormwork::cast(second.safeOpenObject(OdDb::kForRead))->GetDefOverCount(sourceId), 0);
}

TEST(FreeLengthMark, APlainMarkPlacedTwiceIsCopied) {
  for (int singles : {1, 2}) {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    d->solveBar(true, false);
    OdDbObjectId id;
    ASSERT_EQ(YlRcBarItems(db).mergeDef(d.get(), id), 0);
    YlRcBarDefinitionPtr stored = YlRcBarDefinition::cast(id.safeOpenObject(OdDb::kForWrite));
    addCut(db, stored.get(), addFormwork(db, 1.0), singles, {});
    OdDbObjectId copyId;
    EXPECT_EQ(stored->makeFreeLengthItem(0, 0, nullptr, &copyId, false), singles < 2 ? 0 : 118) << singles;
    EXPECT_EQ(copyId.isNull(), singles < 2) << singles;
    EXPECT_TRUE(stored->barFreeLengthItem);
  }
}
