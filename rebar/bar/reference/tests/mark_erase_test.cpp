// Erasing a mark takes every bar of it along: those in its formwork cuts through the cuts, bars and rows in
// no cut as well, and a bar naming one of its cuts that the cut does not list (an older writer or an old
// copy left it so). No bar is left naming an erased mark, U gives every bar back as it was filed, REDO erases
// them again.
#include <functional>
#include <string>
#include <vector>

#include "BarsInNoCut.h"
#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "DefinitionFactory.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormworkCut.h"
#include "model_space_bars.h"
#include "variants_env.h"

namespace {

OdDbObjectId appendToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbObjectId placeBar(OdDbDatabase* db, OdDbObjectId definition, OdDbObjectId cut) {
  YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, cut, definition, YlRcCoverArray(), 1.0),
                        kOdRxObjAttach);
  return appendToModel(db, r.get());
}

OdDbObjectId placeRow(OdDbDatabase* db, OdDbObjectId definition) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = definition;
  return appendToModel(db, row.get());
}

// A bar naming the cut of the bar given that the cut does not list.
OdDbObjectId unlistedBeside(OdDbDatabase* db, OdDbObjectId definition, OdDbObjectId listed) {
  return placeBar(db, definition, YlRcBarReference::cast(listed.openObject())->getFormworkCutId());
}

// A bar of the definition in a cut of its own, listed on both sides.
OdDbObjectId placeInCut(OdDbDatabase* db, OdDbObjectId definition) {
  YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
  c->setName(u"A-A");
  const OdDbObjectId cut = appendToModel(db, c.get());
  c.release();
  const OdDbObjectId bar = placeBar(db, definition, cut);
  YlRcFormworkCut::cast(cut.openObject(OdDb::kForWrite))->appendBarReference(bar);
  YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->appendFormworkCut(cut);
  return bar;
}

// A straight yard mark "1" filed under a base "12" that counts it as placed `count` times.
OdDbObjectId fileYard(int16_t count, OdDbObjectId& baseId) {
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
  base->barDiameter = 0.012;
  baseId = fileUnder(base.get(), u"12", false);
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {10, 0, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                          0.0, 0.0, 0.0, u"1", 0, -1, true, -1, 0, u"Y", -1, -1),
                                kOdRxObjAttach);
  yard->solveBar(true, false);
  yard->setBaseId(baseId);
  const OdDbObjectId mark = fileUnder(yard.get(), u"1", true);
  base->addYardDef(mark, count);
  return mark;
}

}  // namespace

TEST(MarkErase, EveryWayTakesTheMarksBarsNoCutListsAlongAndUndoGivesThemBack) {
  using Erase = std::function<void(OdDbObjectId mark)>;
  auto writable = [](OdDbObjectId id) { return YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite)); };
  const struct {
    const char* what;
    bool yard;  // the bars are a yard mark's and its base is erased
    Erase erase;
  } cases[] = {
      {"erased", false, [&](OdDbObjectId id) { EXPECT_EQ(writable(id)->erase(true), eOk); }},
      {"removed, forced", false, [&](OdDbObjectId id) { writable(id)->removeBar(true); }},
      {"removed", false, [&](OdDbObjectId id) { writable(id)->removeBar(false); }},
      {"removed by its mark", false, [&](OdDbObjectId) { EXPECT_TRUE(RemoveDefinitionOfMark(1)); }},
      {"its base erased", true, [&](OdDbObjectId id) { EXPECT_EQ(writable(id)->erase(true), eOk); }},
      {"its base removed by its mark", true, [&](OdDbObjectId) { EXPECT_TRUE(RemoveDefinitionOfMark(12)); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    OdDbObjectId mark, erased;
    if (k.yard) {
      mark = fileYard(3, erased);
    } else {
      mark = erased = fileUnder(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1", false);
    }
    unlistedBeside(db, mark, placeInCut(db, mark));
    placeBar(db, mark, OdDbObjectId());
    placeRow(db, mark);
    // Another mark's bar in no cut stays.
    placeBar(db, fileUnder(makeBar({{0, 0, 0}, {2, 0, 0}}).get(), u"2", false), OdDbObjectId());
    const Records was = RecordsOf(db);
    ASSERT_EQ(LookAtModelSpace(db).bars, 5);

    db->startUndoRecord();
    k.erase(erased);
    EXPECT_TRUE(mark.isErased());
    const ModelSpaceBars after = LookAtModelSpace(db);
    EXPECT_EQ(after.bars, 1);
    EXPECT_EQ(after.namingErased, 0);
    EXPECT_EQ(after.auditErrors, 0);
    const Records done = RecordsOf(db);
    std::vector<OdString> warnings;
    OdDbDatabasePtr reopened = saveAndReadStrictly(db, warnings);
    ASSERT_FALSE(reopened.isNull());
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(LookAtModelSpace(reopened.get()).bars, 1);

    db->undo();
    EXPECT_TRUE(RecordsOf(db) == was);
    db->redo();
    EXPECT_TRUE(RecordsOf(db) == done);
  }
}

// Un-erased, as a mark is while its pieces are stored, it brings back the bars no cut lists that its erase
// took (in no cut, or left out by the cut they name), and not one erased before on its own.
TEST(MarkErase, AnUneraseBringsBackTheBarsNoCutListsThatItTook) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId mark = fileUnder(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1", false);
  const OdDbObjectId inCut = placeInCut(db, mark), taken = placeBar(db, mark, OdDbObjectId()),
                     row = placeRow(db, mark), before = placeBar(db, mark, OdDbObjectId()),
                     unlisted = unlistedBeside(db, mark, inCut);
  EXPECT_EQ(YlRcBarReference::cast(before.openObject(OdDb::kForWrite))->erase(true), eOk);
  auto erase = [&](bool erasing) {
    EXPECT_EQ(YlRcBarDefinition::cast(mark.openObject(OdDb::kForWrite, true))->erase(erasing), eOk);
  };
  erase(true);
  for (OdDbObjectId id : {inCut, taken, row, before, unlisted}) EXPECT_TRUE(id.isErased());
  erase(false);
  for (OdDbObjectId id : {inCut, taken, row, unlisted}) EXPECT_FALSE(id.isErased());
  EXPECT_TRUE(before.isErased());
  // A second round takes and gives back the same.
  erase(true);
  EXPECT_EQ(LookAtModelSpace(db).bars, 0);
  erase(false);
  EXPECT_EQ(LookAtModelSpace(db).bars, 4);
}

namespace {
// Counts the drawing's notices of the object's erase while it lives.
struct ErasedNotices : OdDbDatabaseReactor {
  OdDbDatabase* db;
  OdDbObjectId watched;
  int count = 0;
  ErasedNotices(OdDbDatabase* database, const OdDbObjectId& id) : db(database), watched(id) { db->addReactor(this); }
  ~ErasedNotices() override { db->removeReactor(this); }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erasing) override {
    if (erasing && object->objectId() == watched) ++count;
  }
  void addRef() override {}
  void release() override {}
};
}  // namespace

// A yard's last bar erased on its own, in no cut or listed by its cut, takes the yard along: the bar's erase
// is told once, and the yard's un-erase leaves that bar erased. The drawing's index made before the bar
// was opened for write, or by that erase.
TEST(MarkErase, AYardsLastBarErasedOnItsOwnDoesNotComeBackWithTheYard) {
  for (const bool inCut : {false, true})
    for (const bool askedBefore : {true, false}) {
      SCOPED_TRACE(std::string(inCut ? "listed by its cut" : "in no cut") +
                   (askedBefore ? ", the index made before" : ", the index made by the erase"));
      ScratchDrawing drawing;
      OdDbDatabase* db = drawing.get();
      OdDbObjectId base;
      // Placing in a cut counts the bar in.
      const OdDbObjectId yard = fileYard(inCut ? 0 : 1, base);
      const OdDbObjectId last = inCut ? placeInCut(db, yard) : placeBar(db, yard, OdDbObjectId());
      if (askedBefore) {
        OdArray<OdDbObjectId> none;
        BarsInNoCut(base, none);
      }
      const ErasedNotices notices(db, last);
      {
        YlRcBarReferencePtr bar = YlRcBarReference::cast(last.openObject(OdDb::kForWrite));
        ASSERT_EQ(bar->erase(true), eOk);
      }
      ASSERT_TRUE(yard.isErased());
      EXPECT_EQ(notices.count, 1);
      EXPECT_EQ(YlRcBarDefinition::cast(yard.openObject(OdDb::kForWrite, true))->erase(false), eOk);
      EXPECT_TRUE(last.isErased());
      EXPECT_EQ(LookAtModelSpace(db).namingErased, 0);
    }
}

// The drawing's index of bars in no cut, made at the first erase, follows what changes after it: a bar
// placed since, one taken out of its cut, one moved over from another mark, one brought back by U. None
// of another mark is taken.
TEST(MarkErase, TheBarsInNoCutAreFoundAsTheDrawingChanges) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId first = fileUnder(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1", false),
                     second = fileUnder(makeBar({{0, 0, 0}, {2, 0, 0}}).get(), u"2", false),
                     third = fileUnder(makeBar({{0, 0, 0}, {3, 0, 0}}).get(), u"3", false);
  const OdDbObjectId undone = placeBar(db, second, OdDbObjectId()), moved = placeBar(db, third, OdDbObjectId());
  const OdDbObjectId stays = placeBar(db, third, OdDbObjectId());
  db->startUndoRecord();
  EXPECT_EQ(YlRcBarReference::cast(undone.openObject(OdDb::kForWrite))->erase(true), eOk);
  db->startUndoRecord();
  EXPECT_EQ(YlRcBarDefinition::cast(first.openObject(OdDb::kForWrite))->erase(true), eOk);
  db->undo();  // the mark back
  db->undo();  // and the bar
  ASSERT_FALSE(undone.isErased());
  const OdDbObjectId placed = placeBar(db, second, OdDbObjectId());
  const OdDbObjectId takenOut = placeInCut(db, second);
  {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(takenOut.openObject(OdDb::kForWrite));
    YlRcFormworkCut::cast(bar->getFormworkCutId().openObject(OdDb::kForWrite))->removeBarReference(takenOut);
    bar->setFormworkCutId(OdDbObjectId());
  }
  YlRcBarReference::cast(moved.openObject(OdDb::kForWrite))->setBarDefinitionId(second, false);

  EXPECT_EQ(YlRcBarDefinition::cast(second.openObject(OdDb::kForWrite))->erase(true), eOk);
  for (OdDbObjectId id : {undone, placed, takenOut, moved}) EXPECT_TRUE(id.isErased());
  EXPECT_FALSE(stays.isErased());
  EXPECT_EQ(LookAtModelSpace(db).namingErased, 0);
}

namespace {
OdDbObjectId barInNoCutOf(OdDbBlockTableRecord* owner, OdDbObjectId mark) {
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = mark;
  return owner->appendOdDbEntity(bar.get());
}
}  // namespace

// Once the index is made, the bars that come later are taken as the first walk of model space would take
// them: one in a block definition or on paper stays, and one whose mark is set while it is still open for
// write, after something asked in between, goes with that mark.
TEST(MarkErase, BarsAddedAfterTheIndexIsMadeGoAsAfterAReopen) {
  struct Case {
    const char* name;
    std::function<OdDbObjectId(OdDbDatabase*, OdDbObjectId mark)> add;
    bool erased;
  } cases[] = {
      {"in a block definition",
       [](OdDbDatabase* db, OdDbObjectId mark) {
         OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
         block->setName(u"B1");
         OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block.get());
         return barInNoCutOf(block.get(), mark);
       },
       false},
      {"on paper",
       [](OdDbDatabase* db, OdDbObjectId mark) {
         return barInNoCutOf(OdDbBlockTableRecordPtr(db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite)).get(),
                             mark);
       },
       false},
      {"mark set before its first close",
       [](OdDbDatabase* db, OdDbObjectId mark) {
         YlRcBarReferencePtr bar = YlRcBarReference::createObject();
         const OdDbObjectId id = appendToModel(db, bar.get());
         OdArray<OdDbObjectId> none;
         BarsInNoCut(mark, none);
         bar->setBarDefinitionId(mark, false);
         return id;
       },
       true},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId mark = fileUnder(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1", false),
                       other = fileUnder(makeBar({{0, 0, 0}, {2, 0, 0}}).get(), u"2", false);
    EXPECT_EQ(YlRcBarDefinition::cast(other.openObject(OdDb::kForWrite))->erase(true), eOk);  // makes the index
    const OdDbObjectId inModel = placeBar(db, mark, OdDbObjectId()), bar = c.add(db, mark);
    EXPECT_EQ(YlRcBarDefinition::cast(mark.openObject(OdDb::kForWrite))->erase(true), eOk);
    EXPECT_TRUE(inModel.isErased()) << c.name;
    EXPECT_EQ(bar.isErased(), c.erased) << c.name;
  }
}
