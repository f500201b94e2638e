// Undo groups, deep clone, wblock and insert.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "Ge/GeMatrix3d.h"
#include "DbUndoSteps.h"
#include "db_test_util.h"

namespace {
class DbUndoCloneTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerDbTestClasses();
    db = OdDbDatabase::create();
    reactor = OdRxObjectImpl<DbTestDatabaseReactor>::createObject();
    events = OdRxObjectImpl<DbTestEventReactor>::createObject();
    dbLog().clear();
  }
  void TearDown() override {
    db->removeReactor(reactor);
    odrxEvent()->removeReactor(events);
    DbTestEntity::s_logHooks = false;
  }
  OdGePoint3d pointOf(const OdDbObjectId& id) { return DbTestEntityPtr(id.safeOpenObject(OdDb::kForRead, true))->point(); }
  void moveTo(const OdDbObjectId& id, double x) {
    DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(x, 0, 0));
  }
  // An entity at x = 1 and, on an undo list cleared after it, one step per x that moves it there.
  OdDbObjectId entityMovedInSteps(std::initializer_list<double> xs) {
    const OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 0, 0));
    db->clearUndo();
    for (double x : xs) {
      db->startUndoRecord();
      moveTo(id, x);
    }
    return id;
  }
  OdDbObjectId addLayer(OdDbDatabase* d, const char16_t* name) {
    OdDbLayerTablePtr layers = d->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr r = OdDbLayerTableRecord::createObject();
    r->setName(OdString(name));
    r->setColorIndex(1);
    return layers->add(r);
  }
  OdDbDatabasePtr db;
  OdSmartPtr<DbTestDatabaseReactor> reactor;
  OdSmartPtr<DbTestEventReactor> events;
};
}  // namespace

TEST_F(DbUndoCloneTest, UndoOfAnEraseBringsTheObjectBack) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 1, 0));
  db->clearUndo();
  db->startUndoRecord();
  { id.safeOpenObject(OdDb::kForWrite)->erase(); }
  ASSERT_TRUE(id.isErased());
  db->addReactor(reactor);
  DbTestEntity::s_logHooks = true;
  dbLog().clear();
  db->undo();
  EXPECT_FALSE(id.isErased());
  EXPECT_EQ(pointOf(id), OdGePoint3d(1, 1, 0));
  // The object's erase hook runs, knowing that the kit is undoing; reactors hear of an unerase.
  std::vector<std::string> expected = {"db:objectOpenedForModify", "subErase(undoing)", "db:objectUnerased",
                                       "subClose", "db:objectModified", "subClose"};
  EXPECT_EQ(dbLog(), expected);
  EXPECT_FALSE(db->hasUndo());
  EXPECT_THROW(db->undo(), OdError);
}

TEST_F(DbUndoCloneTest, UndoRestoresTheStateBeforeTheFirstChangeOfTheGroup) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 0, 0));
  db->startUndoRecord();
  {
    DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
    e->setPoint(OdGePoint3d(2, 0, 0));
    e->setColorIndex(5);
  }
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(3, 0, 0)); }
  db->startUndoRecord();
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(4, 0, 0)); }
  db->undo();
  EXPECT_EQ(pointOf(id), OdGePoint3d(3, 0, 0));
  db->undo();
  EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
  EXPECT_EQ(DbTestEntityPtr(id.safeOpenObject())->colorIndex(), 256);
}

TEST_F(DbUndoCloneTest, UndoOfAnAppendUnappends) {
  db->clearUndo();
  db->startUndoRecord();
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  db->addReactor(reactor);
  dbLog().clear();
  db->undo();
  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"db:objectOpenedForModify", "db:objectUnAppended"}));
  // The owner's list is back as it was too.
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  EXPECT_FALSE(ms->entityIds().contains(id));
}

TEST_F(DbUndoCloneTest, UndoBackReturnsToTheMark) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d(0, 0, 0));
  db->setUndoMark();
  for (int i = 1; i <= 3; ++i) {
    db->startUndoRecord();
    DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(i, 0, 0));
  }
  EXPECT_TRUE(db->hasUndoMark());
  db->undoBack();
  EXPECT_EQ(pointOf(id), OdGePoint3d(0, 0, 0));
  EXPECT_FALSE(db->hasUndoMark());
}

TEST_F(DbUndoCloneTest, NothingIsRecordedWhileRecordingIsOff) {
  db->clearUndo();
  db->disableUndoRecording(true);
  addTestEntity(db, OdGePoint3d());
  EXPECT_FALSE(db->hasUndo());
  db->disableUndoRecording(false);
}

TEST_F(DbUndoCloneTest, DeepCloneCopiesOwnedObjectsAndTranslatesLinks) {
  OdDbObjectId target = addTestEntity(db, OdGePoint3d(9, 9, 9));
  OdDbObjectId a = addTestEntity(db, OdGePoint3d(1, 0, 0));
  OdDbObjectId b = addTestEntity(db, OdGePoint3d(2, 0, 0));
  {
    DbTestEntityPtr ea = a.safeOpenObject(OdDb::kForWrite);
    ea->setLink(b);  // b is cloned with a: the copy of a links to the copy of b
    ea->createExtensionDictionary();
    OdDbDictionaryPtr xd = ea->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr x = OdDbXrecord::createObject();
    OdResBufPtr rb = OdResBuf::newRb(330, b);
    x->setFromRbChain(rb);
    xd->setAt(OdString(u"LINK"), x);
    DbTestEntityPtr(b.safeOpenObject(OdDb::kForWrite))->setLink(target);  // target is not cloned: kept
  }
  OdSmartPtr<DbTestObjectReactor> watcher = OdRxObjectImpl<DbTestObjectReactor>::createObject();
  { a.safeOpenObject(OdDb::kForWrite)->addReactor(watcher); }
  odrxEvent()->addReactor(events);
  dbLog().clear();

  OdDbIdMapping map(OdDb::kDcCopy);
  OdDbObjectIdArray ids;
  ids.push_back(a);
  ids.push_back(b);
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  // The source is opened for read during the copy and closed after it.
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"beginDeepClone", "transient:copied", "transient:objectClosed",
                                                "beginDeepCloneXlation", "endDeepClone"}));

  OdDbIdPair pa(a), pb(b);
  ASSERT_TRUE(map.compute(pa));
  ASSERT_TRUE(map.compute(pb));
  EXPECT_TRUE(pa.isCloned());
  EXPECT_TRUE(pa.isPrimary());
  OdDbObjectId ca = pa.value(), cb = pb.value();
  EXPECT_NE(ca, a);
  DbTestEntityPtr copyA = ca.safeOpenObject();
  EXPECT_EQ(copyA->point(), OdGePoint3d(1, 0, 0));
  EXPECT_EQ(copyA->ownerId(), db->getModelSpaceId());
  EXPECT_EQ(copyA->link(), cb);
  EXPECT_EQ(DbTestEntityPtr(cb.safeOpenObject())->link(), target);
  // The extension dictionary and its xrecord were copied along, owned by the copies.
  OdDbObjectId cxd = copyA->extensionDictionary();
  ASSERT_FALSE(cxd.isNull());
  EXPECT_NE(cxd, DbTestEntityPtr(a.safeOpenObject())->extensionDictionary());
  OdDbDictionaryPtr xd = cxd.safeOpenObject();
  EXPECT_EQ(xd->ownerId(), ca);
  OdDbXrecordPtr x = xd->getAt(OdString(u"LINK"), OdDb::kForRead);
  ASSERT_FALSE(x.isNull());
  EXPECT_EQ(x->rbChain()->getObjectId(), cb);
  // Each pair in assignment order; the owned objects are not primary.
  int primaries = 0;
  for (OdDbIdMappingIterPtr it = map.newIterator(); !it->done(); it->next()) {
    OdDbIdPair p;
    it->getMap(p);
    primaries += p.isPrimary() ? 1 : 0;
  }
  EXPECT_EQ(primaries, 2);
  EXPECT_EQ(map.numPairs(), 4u);  // a, its dictionary, the xrecord, b
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  EXPECT_EQ(ms->entityIds().size(), 5u);
}

// A clone names the source's objects until the translation pass: its ids are in flux until then.
TEST_F(DbUndoCloneTest, ACloneIsInFluxUntilItsIdsAreTranslated) {
  OdDbObjectId a = addTestEntity(db, OdGePoint3d(1, 0, 0));
  OdDbObjectIdArray ids;
  ids.push_back(a);
  OdDbIdMapping deferred(OdDb::kDcCopy);
  db->deepCloneObjects(ids, db->getModelSpaceId(), deferred, true);
  OdDbIdPair pair(a);
  ASSERT_TRUE(deferred.compute(pair));
  EXPECT_TRUE(pair.value().safeOpenObject()->isOdDbObjectIdsInFlux());
  EXPECT_FALSE(a.safeOpenObject()->isOdDbObjectIdsInFlux());
  OdDbIdMapping map(OdDb::kDcCopy);
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  OdDbIdPair translated(a);
  ASSERT_TRUE(map.compute(translated));
  EXPECT_FALSE(translated.value().safeOpenObject()->isOdDbObjectIdsInFlux());
}

TEST_F(DbUndoCloneTest, InsertMakesABlockAndBringsTheSymbolsAlong) {
  OdDbDatabasePtr source = OdDbDatabase::create();
  OdDbObjectId beams = addLayer(source, u"Beams");
  OdDbObjectId e = addTestEntity(source, OdGePoint3d(5, 0, 0));
  { DbTestEntityPtr(e.safeOpenObject(OdDb::kForWrite))->setLayer(beams); }
  addTestEntity(source, OdGePoint3d(6, 0, 0));  // on layer "0", which the target has already
  odrxEvent()->addReactor(events);
  dbLog().clear();

  OdDbObjectId block = db->insert(OdString(u"DETAIL"), source);
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"beginInsert", "beginDeepClone", "beginDeepCloneXlation",
                                                "endDeepClone", "otherInsert", "endInsert"}));
  OdDbBlockTableRecordPtr rec = block.safeOpenObject();
  EXPECT_EQ(rec->getName(), OdString(u"DETAIL"));
  ASSERT_EQ(rec->entityIds().size(), 2u);
  DbTestEntityPtr first = rec->entityIds()[0].safeOpenObject();
  DbTestEntityPtr second = rec->entityIds()[1].safeOpenObject();
  EXPECT_EQ(first->database(), db.get());
  EXPECT_EQ(first->point(), OdGePoint3d(5, 0, 0));
  OdDbObjectId newBeams = OdDbLayerTablePtr(db->getLayerTableId().safeOpenObject())->getAt(OdString(u"Beams"));
  ASSERT_FALSE(newBeams.isNull());
  EXPECT_EQ(first->layerId(), newBeams);
  EXPECT_EQ(OdDbLayerTableRecordPtr(newBeams.safeOpenObject())->colorIndex(), 1);
  EXPECT_EQ(second->layerId(), db->getLayerZeroId());
  EXPECT_EQ(second->linetypeId(), db->getLinetypeByLayerId());
  // A block of that name exists now.
  EXPECT_THROW(db->insert(OdString(u"detail"), source), OdError);
}

TEST_F(DbUndoCloneTest, WblockWritesTheChosenEntitiesIntoANewDatabase) {
  OdDbObjectId beams = addLayer(db, u"Beams");
  OdDbObjectId keep = addTestEntity(db, OdGePoint3d(1, 2, 3));
  addTestEntity(db, OdGePoint3d(7, 7, 7));
  { DbTestEntityPtr(keep.safeOpenObject(OdDb::kForWrite))->setLayer(beams); }
  OdDbObjectIdArray ids;
  ids.push_back(keep);
  OdDbDatabasePtr out = db->wblock(ids, OdGePoint3d(1, 0, 0));
  EXPECT_EQ(out->getINSBASE(), OdGePoint3d(1, 0, 0));
  OdDbBlockTableRecordPtr ms = out->getModelSpaceId().safeOpenObject();
  ASSERT_EQ(ms->entityIds().size(), 1u);
  DbTestEntityPtr e = ms->entityIds()[0].safeOpenObject();
  EXPECT_EQ(e->point(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(e->layer(), OdString(u"Beams"));
  EXPECT_EQ(e->layerId().database(), out.get());
}

TEST_F(DbUndoCloneTest, InsertWithATransformMovesTheCopies) {
  OdDbDatabasePtr source = OdDbDatabase::create();
  addTestEntity(source, OdGePoint3d(1, 0, 0));
  db->insert(OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0)), source);
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  ASSERT_EQ(ms->entityIds().size(), 1u);
  EXPECT_EQ(pointOf(ms->entityIds()[0]), OdGePoint3d(1, 10, 0));
}

TEST_F(DbUndoCloneTest, AFailedCloneIsAborted) {
  OdDbObjectId a = addTestEntity(db, OdGePoint3d());
  odrxEvent()->addReactor(events);
  dbLog().clear();
  OdDbIdMapping map;
  OdDbObjectIdArray ids;
  ids.push_back(a);
  EXPECT_THROW(db->deepCloneObjects(ids, OdDbObjectId(), map), OdError);
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"beginDeepClone", "abortDeepClone"}));
  EXPECT_EQ(map.numPairs(), 0u);
  // Objects of another database cannot be deep cloned here (that is a wblock clone).
  OdDbDatabasePtr other = OdDbDatabase::create();
  EXPECT_THROW(other->deepCloneObjects(ids, other->getModelSpaceId(), map), OdError);
}

TEST_F(DbUndoCloneTest, ACloneAcrossDatabasesDropsLinksItCannotFollow) {
  OdDbDatabasePtr source = OdDbDatabase::create();
  OdDbObjectId target = addTestEntity(source, OdGePoint3d());
  OdDbObjectId e = addTestEntity(source, OdGePoint3d(1, 1, 1));
  { DbTestEntityPtr(e.safeOpenObject(OdDb::kForWrite))->setLink(target); }
  OdDbIdMapping map(OdDb::kDcWblkObjects);
  OdDbObjectIdArray ids;
  ids.push_back(e);
  db->wblockCloneObjects(ids, db->getModelSpaceId(), map, OdDb::kDrcIgnore);
  OdDbIdPair pair(e);
  ASSERT_TRUE(map.compute(pair));
  DbTestEntityPtr copy = pair.value().safeOpenObject();
  EXPECT_EQ(copy->database(), db.get());
  EXPECT_TRUE(copy->link().isNull());
  EXPECT_EQ(copy->layerId(), db->getLayerZeroId());
}

TEST_F(DbUndoCloneTest, UndoRestoresHeaderVariables) {
  db->clearUndo();
  db->startUndoRecord();
  db->setLTSCALE(5.0);
  db->setLTSCALE(7.0);
  db->setCECOLOR(OdCmColor(OdCmEntityColor::kByBlock));
  db->addReactor(reactor);
  dbLog().clear();
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  EXPECT_TRUE(db->getCECOLOR().isByLayer());
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"db:willChange LTSCALE", "db:changed LTSCALE", "db:willChange CECOLOR",
                                                "db:changed CECOLOR"}));
}

TEST_F(DbUndoCloneTest, TransactionsKeepOrTakeBackTheirChanges) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 0, 0));
  db->clearUndo();
  db->startUndoRecord();
  db->startTransaction();
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(2, 0, 0)); }
  db->startTransaction();
  OdDbObjectId added = addTestEntity(db, OdGePoint3d());
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(3, 0, 0)); }
  EXPECT_EQ(db->numActiveTransactions(), 2);
  db->abortTransaction();  // the inner one only
  EXPECT_EQ(pointOf(id), OdGePoint3d(2, 0, 0));
  EXPECT_TRUE(added.isErased());
  db->endTransaction();
  EXPECT_EQ(db->numActiveTransactions(), 0);
  EXPECT_THROW(db->endTransaction(), OdError);
  EXPECT_EQ(pointOf(id), OdGePoint3d(2, 0, 0));
  // The kept change undoes with the group it was made in.
  db->undo();
  EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));

  // With undo recording off a transaction can still be aborted, and leaves nothing to undo.
  db->clearUndo();
  db->disableUndoRecording(true);
  db->startTransaction();
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(5, 0, 0)); }
  db->abortTransaction();
  EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
  db->startTransaction();
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(6, 0, 0)); }
  db->endTransaction();
  EXPECT_FALSE(db->hasUndo());
  db->disableUndoRecording(false);
}

TEST_F(DbUndoCloneTest, MappingsMadeByCreateObjectWork) {
  OdDbObjectId a = addTestEntity(db, OdGePoint3d(3, 3, 3));
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcObjects);
  EXPECT_EQ(map->deepCloneContext(), OdDb::kDcObjects);
  OdDbObjectIdArray ids;
  ids.push_back(a);
  db->deepCloneObjects(ids, db->getModelSpaceId(), *map);
  OdDbIdPair pair(a);
  ASSERT_TRUE(map->compute(pair));
  EXPECT_EQ(pointOf(pair.value()), OdGePoint3d(3, 3, 3));
  EXPECT_TRUE(map->del(a));
  EXPECT_FALSE(map->compute(pair));
}

TEST_F(DbUndoCloneTest, RedoBringsBackWhatUndoTookBackUntilTheNextChange) {
  OdDbObjectId kept = addTestEntity(db, OdGePoint3d(1, 0, 0));
  db->clearUndo();
  db->startUndoRecord();  // one step: move, then erase
  { DbTestEntityPtr(kept.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(2, 0, 0)); }
  { kept.safeOpenObject(OdDb::kForWrite)->erase(); }
  db->startUndoRecord();  // the next step: a new entity
  OdDbObjectId added = addTestEntity(db, OdGePoint3d(5, 5, 0));
  EXPECT_FALSE(db->hasRedo());

  db->undo();
  db->undo();
  EXPECT_TRUE(added.isErased());
  EXPECT_FALSE(kept.isErased());
  EXPECT_EQ(pointOf(kept), OdGePoint3d(1, 0, 0));

  db->redo();  // the older step first
  EXPECT_TRUE(kept.isErased());
  EXPECT_EQ(pointOf(kept), OdGePoint3d(2, 0, 0));
  EXPECT_TRUE(added.isErased());
  db->addReactor(reactor);
  dbLog().clear();
  db->redo();
  EXPECT_FALSE(added.isErased());
  EXPECT_NE(std::find(dbLog().begin(), dbLog().end(), "db:objectReAppended"), dbLog().end());
  EXPECT_THROW(db->redo(), OdError);

  // Redone steps undo again; a new change then ends the redo list.
  db->undo();
  EXPECT_TRUE(added.isErased());
  EXPECT_TRUE(db->hasRedo());
  { DbTestEntityPtr(kept.safeOpenObject(OdDb::kForWrite, true))->setPoint(OdGePoint3d(3, 0, 0)); }
  EXPECT_FALSE(db->hasRedo());
}

// An object opened for write and left as it was (a save or a redraw bringing nothing up to date) makes no
// step: U then takes back the last real change, and a redo list survives it. A real change still ends the
// redo list.
TEST_F(DbUndoCloneTest, AStepThatChangedNothingIsNoStep) {
  OdDbObjectId moved = addTestEntity(db, OdGePoint3d(1, 0, 0));
  OdDbObjectId other = addTestEntity(db, OdGePoint3d(7, 0, 0));
  db->clearUndo();
  db->startUndoRecord();  // the user's step
  { DbTestEntityPtr(moved.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(2, 0, 0)); }
  db->startUndoRecord();  // a save: the other entity opened for write and written back the same
  { DbTestEntityPtr(other.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(7, 0, 0)); }
  db->startUndoRecord();
  db->undo();
  EXPECT_EQ(pointOf(moved), OdGePoint3d(1, 0, 0));
  EXPECT_FALSE(db->hasUndo());

  ASSERT_TRUE(db->hasRedo());
  db->startUndoRecord();  // another save after U
  { DbTestEntityPtr(other.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(7, 0, 0)); }
  EXPECT_TRUE(db->hasRedo());
  db->redo();
  EXPECT_EQ(pointOf(moved), OdGePoint3d(2, 0, 0));

  db->undo();
  db->startUndoRecord();
  { DbTestEntityPtr(other.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(8, 0, 0)); }
  EXPECT_FALSE(db->hasRedo());
}

// What is written after oddbContinueLastUndoRecord joins the last step, past the empty steps after it (a
// command that changed nothing, what an undo opens), a mark's too: one undo takes both back, a redo brings
// both, and the count of steps stays. The step's own states are not judged again: after an undo a joined
// write that changes nothing keeps the redo list, one that changes something ends it.
TEST_F(DbUndoCloneTest, WhatIsWrittenAfterContinuingTheLastStepJoinsIt) {
  const OdDbObjectId other = addTestEntity(db, OdGePoint3d(7, 0, 0));
  db->clearUndo();
  EXPECT_FALSE(oddbContinueLastUndoRecord(db.get()));
  db->startUndoRecord();  // a command that changed nothing
  EXPECT_FALSE(oddbContinueLastUndoRecord(db.get()));

  for (const bool mark : {false, true}) {
    SCOPED_TRACE(mark ? "a mark after the step" : "a step");
    const OdDbObjectId id = entityMovedInSteps({2});
    if (mark) db->setUndoMark();
    db->startUndoRecord();
    ASSERT_TRUE(oddbContinueLastUndoRecord(db.get()));
    moveTo(other, 8);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(pointOf(other), OdGePoint3d(7, 0, 0));
    EXPECT_EQ(pointOf(id), OdGePoint3d(mark ? 2 : 1, 0, 0));
    db->redo();
    EXPECT_EQ(pointOf(other), OdGePoint3d(8, 0, 0));
    db->undo();
    if (mark) db->undo();
    EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
    EXPECT_EQ(pointOf(other), OdGePoint3d(7, 0, 0));
    EXPECT_FALSE(db->hasUndo());
  }

  for (const bool change : {false, true}) {
    SCOPED_TRACE(change ? "after an undo, a change joined" : "after an undo, a write that changes nothing joined");
    const OdDbObjectId id = entityMovedInSteps({2, 3});
    db->undo();
    ASSERT_TRUE(oddbContinueLastUndoRecord(db.get()));
    moveTo(other, change ? 8 : 7);
    db->startUndoRecord();
    EXPECT_EQ(db->hasRedo(), !change);
    if (!change) {
      db->redo();
      EXPECT_EQ(pointOf(id), OdGePoint3d(3, 0, 0));
      db->undo();
    }
    db->undo();
    EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
    EXPECT_EQ(pointOf(other), OdGePoint3d(7, 0, 0));
    EXPECT_FALSE(db->hasUndo());
  }
}

// A step that leaves an object as it found it is no step for it, whatever a transaction inside it did:
// aborted (its object's state then filed again by the step) or ended (its states joined into the step's).
TEST_F(DbUndoCloneTest, AStepThatSetsAnObjectBackAroundATransactionIsNoStepForIt) {
  for (const bool abort : {true, false}) {
    SCOPED_TRACE(abort ? "aborted" : "ended");
    OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 0, 0));
    const auto put = [&](double x) { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(x, 0, 0)); };
    db->clearUndo();
    db->startUndoRecord();
    put(0);
    db->startUndoRecord();
    put(2);
    db->startTransaction();
    put(3);
    if (abort) db->abortTransaction();
    else db->endTransaction();
    put(0);
    db->startUndoRecord();
    db->undo();
    EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
    db->redo();
    EXPECT_EQ(pointOf(id), OdGePoint3d(0, 0, 0));
  }
}

// A pointer held beyond a write (as a graphics view holds the space it shows) keeps the object open for
// write; each step that writes it again still keeps its state, so undo takes every append off the list.
TEST_F(DbUndoCloneTest, AnObjectHeldOpenIsRecordedInEveryStepThatWritesIt) {
  db->clearUndo();
  OdDbBlockTableRecordPtr held = db->getModelSpaceId().safeOpenObject();
  const OdDbObjectIdArray start = held->entityIds();
  db->startUndoRecord();
  const OdDbObjectId first = addTestEntity(db, OdGePoint3d());
  db->startUndoRecord();
  const OdDbObjectId second = addTestEntity(db, OdGePoint3d(1, 0, 0));
  db->undo();
  EXPECT_TRUE(second.isErased());
  EXPECT_FALSE(held->entityIds().contains(second));
  EXPECT_TRUE(held->entityIds().contains(first));
  db->undo();
  EXPECT_EQ(held->entityIds(), start);
}

namespace {
// Told that its object is being erased, moves another entity, as a plug-in's object tells the objects it
// is linked with.
class TellsAnother : public OdDbObjectReactor {
public:
  OdDbObjectId other;
  void erased(const OdDbObject*, bool erasing) override {
    if (erasing) DbTestEntityPtr(other.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(9, 9, 0));
  }
};
}  // namespace

// A redo that restores one object first, and so tells another before that one's own record restores it,
// still lets the undo after it bring the other back as the step left it, not as it was told.
TEST_F(DbUndoCloneTest, AnObjectToldDuringARedoComesBackAsTheStepLeftIt) {
  const OdDbObjectId told = addTestEntity(db, OdGePoint3d(1, 0, 0));
  const OdDbObjectId erased = addTestEntity(db, OdGePoint3d(2, 0, 0));
  db->clearUndo();
  db->startUndoRecord();  // one step: this one erased, then the other moved
  { erased.safeOpenObject(OdDb::kForWrite)->erase(); }
  { DbTestEntityPtr(told.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(5, 0, 0)); }
  auto tells = OdRxObjectImpl<TellsAnother>::createObject();
  tells->other = told;
  { erased.safeOpenObject(OdDb::kForWrite, true)->addReactor(tells); }
  db->startUndoRecord();
  db->undo();
  EXPECT_EQ(pointOf(told), OdGePoint3d(1, 0, 0));
  db->redo();  // erases first, which moves the other, then restores the other
  EXPECT_TRUE(erased.isErased());
  EXPECT_EQ(pointOf(told), OdGePoint3d(5, 0, 0));
  db->undo();
  EXPECT_FALSE(erased.isErased());
  EXPECT_EQ(pointOf(told), OdGePoint3d(1, 0, 0));
  { erased.safeOpenObject(OdDb::kForWrite, true)->removeReactor(tells); }
}

namespace {
// Told that an undo takes an object off the drawing, notes where it links and stands and moves it, as a
// plug-in tidying what an undo took away; notes too where a redo's object stands when it comes back, and
// how often the test entities are told of a change.
class MovesWhatGoes : public OdDbDatabaseReactor {
public:
  std::vector<OdDbObjectId> links;
  std::vector<std::pair<OdDbObjectId, OdGePoint3d>> unappended, reappended;
  int modified = 0;
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override {
    DbTestEntity* entity = DbTestEntity::cast(object).get();
    if (!entity) return;
    links.push_back(entity->link());
    unappended.emplace_back(entity->objectId(), entity->point());
    const_cast<DbTestEntity*>(entity)->setPoint(OdGePoint3d(9, 9, 9));
  }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (DbTestEntity* entity = DbTestEntity::cast(object).get())
      reappended.emplace_back(entity->objectId(), entity->point());
  }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override {
    if (DbTestEntity::cast(object).get()) ++modified;
  }
};
}  // namespace

// A copy's step keeps no image of the copies it appends, nor uses one a transaction of the step kept:
// undoing it takes them off as the step left them (what hears of it sees their links translated and
// where they were moved to, every round, with one change told per copy, its own), and each redo brings
// them back exactly so, whatever the undo's notices did to them meanwhile, before it tells of them.
TEST_F(DbUndoCloneTest, UndoRedoUndoOfACopyBringsTheCopiesBackAsTheStepLeftThem) {
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "moved inside a transaction" : "moved after the clone");
    db = OdDbDatabase::create();
    const OdDbObjectId target = addTestEntity(db, OdGePoint3d(9, 0, 0));
    const OdDbObjectId a = addTestEntity(db, OdGePoint3d(1, 0, 0));
    const OdDbObjectId b = addTestEntity(db, OdGePoint3d(2, 0, 0));
    { DbTestEntityPtr(a.safeOpenObject(OdDb::kForWrite))->setLink(b); }
    { DbTestEntityPtr(b.safeOpenObject(OdDb::kForWrite))->setLink(target); }
    db->clearUndo();
    db->startUndoRecord();  // COPY: the clones, then each moved
    OdDbIdMapping map(OdDb::kDcCopy);
    db->deepCloneObjects(OdDbObjectIdArray({a, b}), db->getModelSpaceId(), map);
    OdDbIdPair pa(a), pb(b);
    ASSERT_TRUE(map.compute(pa) && map.compute(pb));
    const OdDbObjectId ca = pa.value(), cb = pb.value();
    if (inTransaction) db->startTransaction();
    for (const OdDbObjectId& copy : {ca, cb})
      DbTestEntityPtr(copy.safeOpenObject(OdDb::kForWrite))->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0)));
    if (inTransaction) db->endTransaction();
    db->startUndoRecord();
    auto filed = [](const OdDbObjectId& id) {
      OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
      id.safeOpenObject(OdDb::kForRead, true)->dwgOutFields(filer.get());
      return filer->data();
    };
    const std::vector<OdUInt8> copyA = filed(ca), copyB = filed(cb), sourceA = filed(a), sourceB = filed(b);
    const OdDbObjectIdArray before = OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject())->entityIds();
    auto moves = OdRxObjectImpl<MovesWhatGoes>::createObject();
    db->addReactor(moves);
    auto undoIt = [&] {
      moves->modified = 0;
      db->undo();
      EXPECT_EQ(moves->modified, 2);
    };
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      undoIt();
      EXPECT_TRUE(ca.isErased());
      EXPECT_TRUE(cb.isErased());
      EXPECT_FALSE(OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject())->entityIds().contains(ca));
      db->redo();
      EXPECT_FALSE(ca.isErased());
      EXPECT_FALSE(cb.isErased());
      EXPECT_EQ(filed(ca), copyA);
      EXPECT_EQ(filed(cb), copyB);
      EXPECT_EQ(OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject())->entityIds(), before);
    }
    undoIt();
    EXPECT_EQ(filed(a), sourceA);
    EXPECT_EQ(filed(b), sourceB);
    db->removeReactor(moves);
    ASSERT_EQ(moves->links.size(), 6u);
    for (std::size_t i = 0; i < moves->links.size(); i += 2) {
      // Undone newest first: the copy of b, then the copy of a.
      EXPECT_EQ(moves->links[i], target);
      EXPECT_EQ(moves->links[i + 1], cb);
    }
    const auto stepLeft = [&](const OdDbObjectId& id) {
      return id == ca ? OdGePoint3d(1, 5, 0) : OdGePoint3d(2, 5, 0);
    };
    EXPECT_EQ(moves->reappended.size(), 4u);
    for (const auto& seen : {moves->unappended, moves->reappended})
      for (const auto& [id, point] : seen) {
        EXPECT_TRUE(id == ca || id == cb);
        EXPECT_EQ(point, stepLeft(id));
      }
  }
}

namespace {
std::vector<OdUInt8> filedBytes(const OdDbObjectId& id) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setDatabase(id.database());
  id.safeOpenObject(OdDb::kForRead, true)->dwgOutFields(filer);
  return filer->data();
}
}  // namespace

// One step that changes some objects and then erases them all, as ERASE of a whole drawing does: U brings
// back every object's filed bytes from before the step, REDO the erased ones, U again the first.
TEST_F(DbUndoCloneTest, UndoOfAnEraseOfThousandsRestoresEveryObjectsBytesAndRedoErasesThemAgain) {
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 3000; ++i) {
    ids.push_back(addTestEntity(db, OdGePoint3d(i, i % 7, 0)));
    DbTestEntityPtr(ids.back().safeOpenObject(OdDb::kForWrite))->setColorIndex(OdUInt16(1 + i % 200));
  }
  const OdDbObjectId layer = addLayer(db, u"Bars");
  std::vector<std::vector<OdUInt8>> before;
  for (const OdDbObjectId& id : ids) before.push_back(filedBytes(id));
  const std::vector<OdUInt8> layerBefore = filedBytes(layer);
  db->clearUndo();
  db->startUndoRecord();
  OdDbLayerTableRecordPtr(layer.safeOpenObject(OdDb::kForWrite))->setColorIndex(3);
  for (std::size_t i = 0; i < ids.size(); i += 3)
    DbTestEntityPtr(ids[i].safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(-1, -1, 0));
  for (const OdDbObjectId& id : ids) id.safeOpenObject(OdDb::kForWrite)->erase();
  // Opened again in the same step, each keeps the state from before its first change.
  for (std::size_t i = 0; i < ids.size(); i += 5)
    DbTestEntityPtr(ids[i].safeOpenObject(OdDb::kForWrite, true))->setPoint(OdGePoint3d(-2, -2, 0));
  std::vector<std::vector<OdUInt8>> after;
  for (const OdDbObjectId& id : ids) after.push_back(filedBytes(id));
  const std::vector<OdUInt8> layerAfter = filedBytes(layer);

  db->undo();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_FALSE(ids[i].isErased()) << i;
    ASSERT_EQ(filedBytes(ids[i]), before[i]) << i;
  }
  EXPECT_EQ(filedBytes(layer), layerBefore);
  db->redo();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_TRUE(ids[i].isErased()) << i;
    ASSERT_EQ(filedBytes(ids[i]), after[i]) << i;
  }
  EXPECT_EQ(filedBytes(layer), layerAfter);
  db->undo();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_FALSE(ids[i].isErased()) << i;
    ASSERT_EQ(filedBytes(ids[i]), before[i]) << i;
  }
  EXPECT_FALSE(db->hasUndo());
}

// A write that changed nothing leaves its step once the step is looked at; a real change of the same
// object later in the same step is still kept.
TEST_F(DbUndoCloneTest, AnObjectLeftAsItWasIsRecordedAgainWhenItChangesLaterInTheStep) {
  const OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 0, 0));
  const OdDbObjectId other = addTestEntity(db, OdGePoint3d(5, 0, 0));
  db->clearUndo();
  db->startUndoRecord();
  { DbTestEntityPtr(other.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(6, 0, 0)); }
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(1, 0, 0)); }
  EXPECT_TRUE(db->hasUndo());  // settles the step: the other's change stays, this one's record goes
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(2, 0, 0)); }
  db->undo();
  EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
  EXPECT_EQ(pointOf(other), OdGePoint3d(5, 0, 0));
  EXPECT_FALSE(db->hasUndo());

  // Joined from a transaction, the step holds the object once: U takes it back to before the transaction.
  db->clearUndo();
  db->startUndoRecord();
  db->startTransaction();
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(3, 0, 0)); }
  db->endTransaction();
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(4, 0, 0)); }
  db->undo();
  EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
  EXPECT_FALSE(db->hasUndo());
}

namespace {
// Hears each test entity an undo restores, noting whether the drawing answers that an undo runs; at the
// first it aborts a transaction of its own, as a plug-in's reactor cancelling an edit does.
class AbortsDuringAnUndo : public OdDbDatabaseReactor {
public:
  std::vector<bool> undoing;
  void objectModified(const OdDbDatabase* db, const OdDbObject* o) override {
    if (!o->isKindOf(DbTestEntity::desc()) || !db->isUndoing()) return;
    OdDbDatabase* d = const_cast<OdDbDatabase*>(db);
    if (undoing.empty()) {
      d->startTransaction();
      d->abortTransaction();
    }
    undoing.push_back(d->isUndoing());
  }
};
}  // namespace

// An undo run inside an undo or a redo (a reactor's aborted transaction) leaves the outer one undoing to
// its end: every entity restored after it is still told of an undo, and the step comes back whole.
TEST_F(DbUndoCloneTest, AnUndoInsideAnUndoLeavesTheOuterOneUndoingToItsEnd) {
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(addTestEntity(db, OdGePoint3d(i, 0, 0)));
  db->clearUndo();
  db->startUndoRecord();
  for (const OdDbObjectId& id : ids) DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(9, 9, 0));
  OdSmartPtr<AbortsDuringAnUndo> aborts = OdRxObjectImpl<AbortsDuringAnUndo>::createObject();
  db->addReactor(aborts);
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    aborts->undoing.clear();
    if (redo) db->redo();
    else db->undo();
    EXPECT_EQ(aborts->undoing, std::vector<bool>(ids.size(), true));
    EXPECT_FALSE(db->isUndoing());
    for (std::size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(pointOf(ids[i]), redo ? OdGePoint3d(9, 9, 0) : OdGePoint3d(double(i), 0, 0)) << i;
    EXPECT_EQ(db->hasRedo(), !redo);
  }
  db->removeReactor(aborts);
}

// What is written after an undo or a redo before the next step starts (a plug-in's command ending, what
// reactors bring up to date then) is a group of its own. Objects opened for write and left as they were,
// among them one the step before holds, leave the redo list; a real change there is one step, which U
// takes back alone. Asking whether there is an undo or a redo in between (as a plug-in's own undo does)
// changes none of that.
TEST_F(DbUndoCloneTest, WhatIsWrittenAfterAnUndoOrARedoIsAGroupOfItsOwn) {
  enum Ask { kNothing, kUndo, kRedo };
  for (const bool redo : {false, true})
    for (const Ask asked : {kNothing, kUndo, kRedo}) {
      SCOPED_TRACE(std::string(redo ? "after a redo" : "after an undo") +
                   (asked == kUndo ? ", asked hasUndo" : asked == kRedo ? ", asked hasRedo" : ""));
      const auto ask = [&] {
        if (asked == kUndo) {
          EXPECT_TRUE(db->hasUndo());
        } else if (asked == kRedo) {
          EXPECT_TRUE(db->hasRedo());
        }
      };
      std::vector<OdDbObjectId> ids;
      for (int i = 0; i < 3; ++i) ids.push_back(addTestEntity(db, OdGePoint3d(1, 0, 0)));
      const auto put = [&](std::size_t i, double x) {
        DbTestEntityPtr(ids[i].safeOpenObject(OdDb::kForWrite))->setPoint(OdGePoint3d(x, 0, 0));
      };
      db->clearUndo();
      for (std::size_t i = 0; i < ids.size(); ++i) {
        db->startUndoRecord();  // one step per entity
        put(i, 2);
      }
      db->undo();
      if (redo) {
        db->undo();
        db->redo();
      }
      ask();
      put(0, 2);
      put(1, 2);
      ASSERT_TRUE(db->hasRedo());
      db->redo();
      EXPECT_EQ(pointOf(ids[2]), OdGePoint3d(2, 0, 0));

      db->undo();
      ask();
      put(0, 5);
      EXPECT_FALSE(db->hasRedo());
      db->undo();
      EXPECT_EQ(pointOf(ids[0]), OdGePoint3d(2, 0, 0));
      EXPECT_EQ(pointOf(ids[1]), OdGePoint3d(2, 0, 0));
      db->undo();
      EXPECT_EQ(pointOf(ids[1]), OdGePoint3d(1, 0, 0));
    }
}

// Undo back with nothing left to take back (an undo emptied the list) refuses, and the redo list stays.
TEST_F(DbUndoCloneTest, UndoBackWithNothingLeftRefusesAndKeepsTheRedoList) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked hasUndo after the undo" : "right after the undo");
    const OdDbObjectId id = entityMovedInSteps({2});
    db->undo();
    if (asked) {
      EXPECT_FALSE(db->hasUndo());
    }
    try {
      db->undoBack();
      ADD_FAILURE() << "undoBack answered success";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNoUndo);
    }
    ASSERT_TRUE(db->hasRedo());
    db->redo();
    EXPECT_EQ(pointOf(id), OdGePoint3d(2, 0, 0));
  }
}

// What a transaction changes after an undo (a plug-in's command moving an entity inside one after U) is a
// change like any other: the redo list ends, and the change stays. One it opened for write and left as it
// was leaves the redo list.
TEST_F(DbUndoCloneTest, AChangeInsideATransactionAfterAnUndoEndsTheRedoList) {
  for (const bool newStep : {true, false})
    for (const bool changes : {true, false}) {
      SCOPED_TRACE(std::string(newStep ? "a new step, " : "no new step, ") + (changes ? "moved" : "written the same"));
      const OdDbObjectId id = entityMovedInSteps({2, 3, 4});
      db->undo();
      if (newStep) db->startUndoRecord();
      db->startTransaction();
      moveTo(id, changes ? 7 : 3);
      db->endTransaction();
      EXPECT_EQ(db->hasRedo(), !changes);
      if (changes) {
        EXPECT_THROW(db->redo(), OdError);
        EXPECT_EQ(pointOf(id), OdGePoint3d(7, 0, 0));
        db->undo();  // the transaction's change alone
        EXPECT_EQ(pointOf(id), OdGePoint3d(3, 0, 0));
      } else {
        db->redo();
        EXPECT_EQ(pointOf(id), OdGePoint3d(4, 0, 0));
      }
    }
}

// An undo inside a transaction that has recorded nothing yet takes back the step before it; what the
// transaction writes after it is still the transaction's: an abort rolls it back, an end makes it a step
// of its own.
TEST_F(DbUndoCloneTest, AnUndoInsideAnEmptyTransactionLeavesWhatFollowsInTheTransaction) {
  for (const bool nested : {false, true})
    for (const bool abort : {true, false}) {
      SCOPED_TRACE(std::string(nested ? "nested, " : "") + (abort ? "aborted" : "ended"));
      const OdDbObjectId id = entityMovedInSteps({2, 3});
      db->startTransaction();
      if (nested) db->startTransaction();
      db->undo();
      ASSERT_EQ(pointOf(id), OdGePoint3d(2, 0, 0));
      moveTo(id, 8);
      if (nested) {
        db->abortTransaction();  // the inner one rolls back its write
        EXPECT_EQ(pointOf(id), OdGePoint3d(2, 0, 0));
        moveTo(id, 8);
      }
      if (abort) {
        db->abortTransaction();
        EXPECT_EQ(pointOf(id), OdGePoint3d(2, 0, 0));
        EXPECT_TRUE(db->hasRedo());  // the drawing is as the undo left it
      } else {
        db->endTransaction();
        EXPECT_EQ(pointOf(id), OdGePoint3d(8, 0, 0));
        db->undo();
        EXPECT_EQ(pointOf(id), OdGePoint3d(2, 0, 0));
      }
      db->undo();
      EXPECT_EQ(pointOf(id), OdGePoint3d(1, 0, 0));
      EXPECT_EQ(db->numActiveTransactions(), 0);
    }
}

// Sequences of steps, undos, redos and transactions on one entity moved to x = 2, 3 and 4 in three steps,
// each checked against what the drawing and both lists must be: the x it ends at, the x after each redo the
// redo list still gives, then after each undo down to the start. Tokens: S starts a step, wN writes x = N,
// U undoes, R redoes, R! is a redo refused, T starts a transaction, E ends one, A aborts one, ?u and ?r ask
// whether there is an undo or a redo, b writes another entity as it was, B moves it to 9, o opens the
// entity for write and holds it, hN writes x = N through the held pointer, c closes it. A redo inside a
// transaction is no change of its own, and an abort gives back the drawing and the redo list as the
// transaction found them; a transaction joins the step it started in.
TEST_F(DbUndoCloneTest, SequencesOfUndoRedoAndTransactionsLeaveTheDrawingAndBothListsAsTheyMust) {
  struct Row {
    const char* steps;
    double x;
    std::vector<double> redone;
    std::optional<std::vector<double>> undone;  // none: not asked (a step the transaction kept unchanged)
  };
  const std::vector<Row> rows = {
      {"U U T R E", 3, {4}, {{3, 2, 1}}},
      {"U U T R A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T R R E", 4, {}, {{2, 1}}},
      {"U U T R R A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T R w7 E", 7, {}, {{2, 1}}},
      {"U U T R w7 A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T R w7 R! A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T T R E A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T T R E E", 3, {4}, {{3, 2, 1}}},
      {"U U T T R A E", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T R U A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U S b T R E", 3, {4}, {{3, 2, 1}}},
      {"U U T R U R A", 2, {3, 4}, {{3, 2, 1}}},
      // Each redo an outer abort takes back is its own step again, as it brought the entity back, whatever
      // joined it at an inner end.
      {"U U T T R w7 E A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T T R E w7 A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T T R E w7 ?r A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T T R R E A", 2, {3, 4}, {{3, 2, 1}}},
      // An undo of the transaction's own write: an abort leaves nothing of it to redo.
      {"U T w7 U A", 3, {4}, {{3, 2, 1}}},
      {"U T w7 U R A", 3, {4}, {{3, 2, 1}}},
      {"U T w7 U E", 3, {7}, {{3, 2, 1}}},
      {"U T w7 E", 7, {}, {{3, 2, 1}}},
      {"U T w7 A", 3, {4}, {{3, 2, 1}}},
      {"U T w7 ?r A", 3, {4}, {{3, 2, 1}}},
      {"U T T w7 ?r A E", 3, {4}, {{3, 2, 1}}},
      {"U T w7 ?r U U A", 2, {3, 4}, {{3, 2, 1}}},
      {"U U T R w7 U A", 2, {3, 4}, {{3, 2, 1}}},
      // A step begun and asked about before it writes keeps its writes.
      {"S ?u w7", 7, {}, {{4, 3, 2, 1}}},
      {"S ?r w7", 7, {}, {{4, 3, 2, 1}}},
      {"U S ?u w3", 3, {4}, {{3, 2, 1}}},
      // Held open across the end: only a real change ends the redo list, also one written after the end.
      {"U T o E c", 3, {4}, std::nullopt},
      {"U T o E ?r c", 3, {4}, std::nullopt},
      {"U T o h7 E c", 7, {}, std::nullopt},
      {"U T o E h7 c", 7, {}, std::nullopt},
      {"U T o E ?r h7 c", 7, {}, std::nullopt},
      // A write through the held pointer is no change of a later transaction: its abort gives back no redo
      // list over it, and the held entity is still watched after an abort that gave the list back.
      {"U T o E h7 c T ?r A", 7, {}, std::nullopt},
      {"U T o E T B ?r A h7 c", 7, {}, std::nullopt},
      {"U T o E T h7 ?r A c", 7, {}, std::nullopt},
      // Opened again and moved inside the later transaction, it is that transaction's to give back; a redo
      // there overwrites what was judged before it.
      {"U T o E T w7 ?r A c", 3, {4}, std::nullopt},
      {"U U T o E T R E c", 3, {4}, std::nullopt},
      // After the end the redone step is let go, but what the redo overwrote is still no change of the step.
      {"U U T R E o c", 3, {4}, std::nullopt},
      // A write through the held pointer after an undo, a redo or an abort that gave a step back is watched.
      {"U T o E T R A h7 c", 7, {}, std::nullopt},
      {"U U T o E R h7 c", 7, {}, std::nullopt},
      {"U U T o E U h7 c", 7, {}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    const OdDbObjectId other = addTestEntity(db, OdGePoint3d(7, 0, 0));
    const OdDbObjectId id = entityMovedInSteps({2, 3, 4});
    DbTestEntityPtr held;
    std::istringstream steps(row.steps);
    for (std::string step; steps >> step;) {
      if (step == "S") db->startUndoRecord();
      else if (step[0] == 'w') moveTo(id, std::stod(step.substr(1)));
      else if (step == "U") db->undo();
      else if (step == "R") db->redo();
      else if (step == "R!") EXPECT_THROW(db->redo(), OdError);
      else if (step == "T") db->startTransaction();
      else if (step == "E") db->endTransaction();
      else if (step == "A") db->abortTransaction();
      else if (step == "?u") db->hasUndo();
      else if (step == "?r") db->hasRedo();
      else if (step == "b") moveTo(other, 7);
      else if (step == "B") moveTo(other, 9);
      else if (step == "o") held = id.safeOpenObject(OdDb::kForWrite);
      else if (step[0] == 'h') held->setPoint(OdGePoint3d(std::stod(step.substr(1)), 0, 0));
      else if (step == "c") held = nullptr;
      else FAIL() << "no step " << step;
    }
    ASSERT_EQ(db->numActiveTransactions(), 0);
    EXPECT_EQ(pointOf(id).x, row.x);
    std::vector<double> redone, undone;
    while (db->hasRedo() && redone.size() < 10) {
      db->redo();
      redone.push_back(pointOf(id).x);
    }
    EXPECT_EQ(redone, row.redone);
    EXPECT_THROW(db->redo(), OdError);
    if (!row.undone) continue;
    while (db->hasUndo() && undone.size() < 10) {
      db->undo();
      undone.push_back(pointOf(id).x);
    }
    EXPECT_EQ(undone, *row.undone);
  }
}
