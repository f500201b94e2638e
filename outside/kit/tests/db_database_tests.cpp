// The database: defaults, symbol tables, dictionaries, block records, header variables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "db_test_util.h"

namespace {
// Gives each test a database of its own and an empty event log, with short helpers for layers,
// names and erasing.
class DbDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerDbTestClasses();
    db = OdDbDatabase::create();
    // The log is reached through a function outside the fixture, so it is emptied last: neither an
    // earlier test nor the making of this database leaves entries in it.
    dbLog().clear();
  }
  OdString nameOf(const OdDbObjectId& id) {
    // The true lets erased records be opened too, so a name can still be read after erasing.
    return OdDbSymbolTableRecordPtr(id.safeOpenObject(OdDb::kForRead, true))->getName();
  }
  OdDbObjectId addLayer(const char16_t* name) {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr r = OdDbLayerTableRecord::createObject();
    r->setName(OdString(name));
    return layers->add(r);
  }
  // Passing false for erasing takes an erasure back, which is why the object is opened even if it
  // is erased.
  void erase(const OdDbObjectId& id, bool erasing = true) {
    EXPECT_EQ(id.safeOpenObject(OdDb::kForWrite, true)->erase(erasing), eOk);
  }
  OdDbDatabasePtr db;
};
}  // namespace

TEST_F(DbDatabaseTest, NewDatabaseHasTheStandardContents) {
  struct Case {
    OdDbObjectId id;
    const char16_t* name;
  } records[] = {{db->getLayerZeroId(), u"0"},
                 {db->getLinetypeByLayerId(), u"ByLayer"},
                 {db->getLinetypeByBlockId(), u"ByBlock"},
                 {db->getLinetypeContinuousId(), u"Continuous"},
                 {db->getTextStyleStandardId(), u"Standard"},
                 {db->getDimStyleStandardId(), u"Standard"},
                 {db->getRegAppAcadId(), u"ACAD"},
                 {db->getModelSpaceId(), u"*Model_Space"},
                 {db->getPaperSpaceId(), u"*Paper_Space"}};
  for (const Case& c : records) {
    // A null id ends the test here, before nameOf() tries to open it.
    ASSERT_TRUE(c.id.isValid()) << narrow(OdString(c.name));
    EXPECT_EQ(nameOf(c.id), OdString(c.name));
  }
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
  for (const char16_t* key : {u"ACAD_GROUP", u"ACAD_LAYOUT", u"ACAD_MLINESTYLE", u"ACAD_PLOTSTYLENAME"})
    EXPECT_TRUE(nod->has(OdString(key))) << narrow(OdString(key));
  // The same dictionary is reached in two ways, by its key and by the database's own getter; both
  // must give one id.
  EXPECT_EQ(nod->getAt(OdString(u"ACAD_GROUP")), db->getGroupDictionaryId());
  OdDbLayerTableRecordPtr zero = db->getLayerZeroId().safeOpenObject();
  EXPECT_EQ(zero->colorIndex(), 7);
  EXPECT_EQ(zero->linetypeObjectId(), db->getLinetypeContinuousId());
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  EXPECT_TRUE(ms->isLayout());
  EXPECT_FALSE(ms->isAnonymous());

  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_EQ(db->getMEASUREMENT(), OdDb::kMetric);
  EXPECT_EQ(db->getINSUNITS(), OdDb::kUnitsMillimeters);
  EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
  EXPECT_EQ(db->getTEXTSTYLE(), db->getTextStyleStandardId());
  EXPECT_TRUE(db->getCECOLOR().isByLayer());
  EXPECT_EQ(db->getActiveLayoutBTRId(), db->getModelSpaceId());
  // The metric values above come from create() without arguments; asking for English measurement
  // changes the insertion units to inches.
  OdDbDatabasePtr imperial = OdDbDatabase::create(true, OdDb::kEnglish);
  EXPECT_EQ(imperial->getINSUNITS(), OdDb::kUnitsInches);
  // Handles are unique and the seed lies beyond them.
  OdDbObjectIdArray all = db->allObjectIds();
  // Only the last id is compared, which speaks for the others as long as allObjectIds() lists
  // handles in rising order.
  EXPECT_GT(db->handseed().value(), all.last().getHandle().value());
}

// The reactor writes to dbLog(). Comparing the whole log checks the order, will-change before
// changed for each setter, and also that nothing else was reported.
TEST_F(DbDatabaseTest, HeaderVariablesNotifyAroundTheChange) {
  OdSmartPtr<DbTestDatabaseReactor> r = OdRxObjectImpl<DbTestDatabaseReactor>::createObject();
  db->addReactor(r);
  db->setPDMODE(35);
  db->setLTSCALE(10.0);
  EXPECT_EQ(db->getPDMODE(), 35);
  EXPECT_EQ(db->getLTSCALE(), 10.0);
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"db:willChange PDMODE", "db:changed PDMODE", "db:willChange LTSCALE",
                                                "db:changed LTSCALE"}));
  db->removeReactor(r);
}

// An erased record stays in its table but is hidden from lookups and iterators unless the caller
// asks for erased ones.
TEST_F(DbDatabaseTest, SymbolTablesPassOverErasedRecords) {
  OdDbObjectId beams = addLayer(u"Beams");
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  EXPECT_EQ(layers->getAt(OdString(u"BEAMS")), beams);  // names without regard to case
  EXPECT_TRUE(layers->has(beams));
  // The table is let go before its record is erased and is opened afresh afterwards, so the
  // lookups below see the later state.
  layers.release();
  erase(beams);
  layers = db->getLayerTableId().safeOpenObject();
  EXPECT_TRUE(layers->getAt(OdString(u"Beams")).isNull());
  EXPECT_FALSE(layers->has(OdString(u"Beams")));
  EXPECT_FALSE(layers->has(beams));
  // The second argument asks for erased records as well, and the old id comes back.
  EXPECT_EQ(layers->getAt(OdString(u"Beams"), true), beams);
  // Released because addLayer() opens this same table for write.
  layers.release();
  // The name is free again; the new record is the one found.
  OdDbObjectId again = addLayer(u"Beams");
  layers = db->getLayerTableId().safeOpenObject();
  EXPECT_EQ(layers->getAt(OdString(u"Beams")), again);
  int seen = 0, seenAll = 0;
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) ++seen;
  // The false has to be given both to newIterator() and to each step(): the first governs where
  // the walk starts, the second whether it passes over erased records on the way.
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(true, false); !it->done(); it->step(true, false)) ++seenAll;
  EXPECT_EQ(seen, 2);     // "0" and the new "Beams"
  EXPECT_EQ(seenAll, 3);  // and the erased one
  // Starting at the end gives the record added last.
  OdDbSymbolTableIteratorPtr back = layers->newIterator(false);
  EXPECT_EQ(back->getRecordId(), again);
}

// Each refused record must raise its own error code and stay outside the database.
TEST_F(DbDatabaseTest, SymbolTablesRefuseBadRecords) {
  addLayer(u"Walls");
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  struct Case {
    const char* what;
    OdDbSymbolTableRecordPtr record;
    OdResult code;
  };
  OdDbLayerTableRecordPtr dup = OdDbLayerTableRecord::createObject();
  // Differs from "Walls" by case alone, which still makes it a duplicate.
  dup->setName(OdString(u"WALLS"));
  OdDbLayerTableRecordPtr unnamed = OdDbLayerTableRecord::createObject();
  OdDbLinetypeTableRecordPtr wrongClass = OdDbLinetypeTableRecord::createObject();
  wrongClass->setName(OdString(u"Dashed"));
  Case cases[] = {{"duplicate", dup, eDuplicateKey}, {"unnamed", unnamed, eInvalidInput},
                  {"wrong class", wrongClass, eWrongObjectType}};
  for (Case& c : cases) {
    // The exception is caught by hand because its code is compared; reaching ADD_FAILURE means the
    // table accepted the record.
    try {
      layers->add(c.record);
      ADD_FAILURE() << c.what;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), c.code) << c.what;
    }
    EXPECT_FALSE(c.record->isDBRO()) << c.what;
  }
  layers.release();
  // Renaming onto another record's name is refused too.
  OdDbObjectId doors = addLayer(u"Doors");
  OdDbLayerTableRecordPtr r = doors.safeOpenObject(OdDb::kForWrite);
  // "walls" collides with "Walls", the same rule that add() keeps.
  EXPECT_THROW(r->setName(OdString(u"walls")), OdError);
  // A record may change the case of its own name: "DOORS" matches "Doors", but that is the record
  // itself and no duplicate.
  r->setName(OdString(u"DOORS"));
  EXPECT_EQ(r->getName(), OdString(u"DOORS"));
}

TEST_F(DbDatabaseTest, DictionaryEntries) {
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  // The dictionary already holds the standard entries, so all counts below are relative to this
  // one.
  OdUInt32 base = nod->numEntries();
  // Set in the order b, A, C, these names sort as A, b, C, so the two iteration orders can be told
  // apart.
  OdDbObjectId b = nod->setAt(OdString(u"b_entry"), OdDbXrecord::createObject());
  OdDbObjectId a = nod->setAt(OdString(u"A_entry"), OdDbXrecord::createObject());
  OdDbObjectId c = nod->setAt(OdString(u"C_entry"), OdDbXrecord::createObject());
  EXPECT_EQ(nod->numEntries(), base + 3);
  EXPECT_EQ(nod->getAt(OdString(u"B_ENTRY")), b);
  EXPECT_EQ(nod->nameAt(b), OdString(u"b_entry"));
  EXPECT_EQ(b.safeOpenObject()->ownerId(), nod->objectId());

  // Sorted by name without regard to case; collated in the order of setting.
  std::vector<std::string> sorted, collated;
  for (OdDbDictionaryIteratorPtr it = nod->newIterator(); !it->done(); it->next()) sorted.push_back(narrow(it->name()));
  for (OdDbDictionaryIteratorPtr it = nod->newIterator(OdRx::kDictCollated); !it->done(); it->next())
    collated.push_back(narrow(it->name()));
  // The comparison ignores case like the dictionary does; a plain string comparison would want
  // "C_entry" before "b_entry".
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const std::string& x, const std::string& y) {
    return OdString(x.c_str()).iCompare(OdString(y.c_str()).c_str()) < 0;
  }));
  // Entries made with the database come first in setting order, so only the last three are
  // compared.
  EXPECT_EQ(std::vector<std::string>(collated.end() - 3, collated.end()),
            (std::vector<std::string>{"b_entry", "A_entry", "C_entry"}));

  // Replacing an entry erases the object it held.
  OdDbObjectId b2 = nod->setAt(OdString(u"B_entry"), OdDbXrecord::createObject());
  // "B_entry" matched "b_entry" without regard to case. The old id can still be asked about its
  // object, which is now erased.
  EXPECT_TRUE(b.isErased());
  EXPECT_EQ(nod->getAt(OdString(u"b_entry")), b2);
  // One entry took the place of another, so the count stays at three more than the base.
  EXPECT_EQ(nod->numEntries(), base + 3);

  // Renaming: not onto a taken name, not from a missing one.
  EXPECT_FALSE(nod->setName(OdString(u"A_entry"), OdString(u"c_entry")));
  EXPECT_FALSE(nod->setName(OdString(u"missing"), OdString(u"x")));
  EXPECT_TRUE(nod->setName(OdString(u"A_entry"), OdString(u"Z_entry")));
  // Renaming changes the key and leaves the object and its id alone.
  EXPECT_EQ(nod->getAt(OdString(u"Z_entry")), a);
  EXPECT_TRUE(nod->getAt(OdString(u"A_entry")).isNull());

  // Removing keeps the object, without owner; an erased entry is not there.
  EXPECT_EQ(nod->remove(OdString(u"Z_entry")), eOk);
  EXPECT_EQ(nod->remove(OdString(u"Z_entry")), eKeyNotFound);
  // The object opens without asking for erased ones, which shows that remove() did not erase it.
  EXPECT_TRUE(a.safeOpenObject()->ownerId().isNull());
  erase(c);
  EXPECT_FALSE(nod->has(OdString(u"C_entry")));
  // Of the three entries added, one was removed and one erased, leaving "B_entry".
  EXPECT_EQ(nod->numEntries(), base + 1);
  OdDbObjectPtr missing;
  // This overload reports through its result code, and an erased entry gives the same code as a
  // missing one.
  EXPECT_EQ(nod->getAt(OdString(u"C_entry"), missing, OdDb::kForRead), eKeyNotFound);
}

// Entities keep the order in which they were appended, and erasing one does not take its id out of
// the block record.
TEST_F(DbDatabaseTest, BlockRecordsOwnTheirEntitiesInOrder) {
  OdDbObjectId first = addTestEntity(db, OdGePoint3d(1, 0, 0));
  OdDbObjectId second = addTestEntity(db, OdGePoint3d(2, 0, 0));
  OdDbObjectId third = addTestEntity(db, OdGePoint3d(3, 0, 0));
  erase(second);
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  std::vector<double> xs;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    xs.push_back(DbTestEntityPtr(it->entity())->point().x);
  // The iterator passes over the erased entity at x = 2, while entityIds() below still counts all
  // three.
  EXPECT_EQ(xs, (std::vector<double>{1, 3}));
  EXPECT_EQ(ms->entityIds().size(), 3u);
  DbTestEntityPtr e = first.safeOpenObject();
  EXPECT_EQ(e->blockId(), db->getModelSpaceId());
  EXPECT_EQ(e->layerId(), db->getLayerZeroId());
  EXPECT_EQ(e->layer(), OdString(u"0"));
  EXPECT_EQ(e->linetype(), OdString(u"ByLayer"));
  (void)third;
  // Appending needs the record open for write.
  DbTestEntityPtr extra = DbTestEntity::createObject();
  // ms was opened without a mode, which means for read, so appending to it throws.
  EXPECT_THROW(ms->appendOdDbEntity(extra), OdError);
}

// Properties given by name are resolved to records without regard to case, then carried over to a
// second entity.
TEST_F(DbDatabaseTest, EntityPropertiesByNameAndFromAnother) {
  OdDbObjectId beams = addLayer(u"Beams");
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
  e->setLayer(OdString(u"beams"));
  EXPECT_EQ(e->layerId(), beams);
  // An unknown layer name throws, and the entity keeps the layer it had.
  EXPECT_THROW(e->setLayer(OdString(u"NoSuchLayer")), OdError);
  EXPECT_EQ(e->layerId(), beams);
  e->setColorIndex(3);
  e->setLinetype(OdString(u"Continuous"));
  e->setLineWeight(OdDb::kLnWt050);
  e->setLinetypeScale(2.0);
  // This entity was never added to a database, so the layer and linetype ids below can only have
  // come from e.
  DbTestEntityPtr other = DbTestEntity::createObject();
  other->setPropertiesFrom(e);
  EXPECT_EQ(other->layerId(), beams);
  EXPECT_EQ(other->colorIndex(), 3);
  EXPECT_EQ(other->linetypeId(), db->getLinetypeContinuousId());
  EXPECT_EQ(other->lineWeight(), OdDb::kLnWt050);
  EXPECT_EQ(other->linetypeScale(), 2.0);
}

TEST_F(DbDatabaseTest, AppendNotifiesTheDatabaseReactors) {
  OdSmartPtr<DbTestDatabaseReactor> r = OdRxObjectImpl<DbTestDatabaseReactor>::createObject();
  db->addReactor(r);
  addTestEntity(db, OdGePoint3d());
  // Exactly one entry is expected: appending an entity reports nothing more to a database reactor.
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"db:objectAppended"}));
  db->removeReactor(r);
  // Emptied so that the check below sees only what happens after the reactor was removed.
  dbLog().clear();
  addTestEntity(db, OdGePoint3d());
  EXPECT_TRUE(dbLog().empty());
}

// A smart pointer held by the caller keeps the object alive after the database is gone.
TEST_F(DbDatabaseTest, ObjectsOutliveTheirDatabaseWhenHeld) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d(4, 4, 4));
  DbTestEntityPtr e = id.safeOpenObject();
  // Drops the fixture's own reference. The object then no longer counts as database resident but
  // keeps its data.
  db.release();
  EXPECT_FALSE(e->isDBRO());
  EXPECT_EQ(e->point(), OdGePoint3d(4, 4, 4));
}

// Variables are found by name without regard to case, and each value has the type that belongs to
// its variable.
TEST_F(DbDatabaseTest, HeaderVariablesByName) {
  struct Case {
    const char16_t* name;
    int restype;
  } cases[] = {{u"TILEMODE", OdResBufType::kRtShort}, {u"pdsize", OdResBufType::kRtReal},
               {u"INSUNITS", OdResBufType::kRtShort}, {u"CECOLOR", OdResBufType::kRtColor},
               {u"CLAYER", OdResBufType::kRtString}, {u"INSBASE", OdResBufType::kRt3dPoint},
               {u"LIMMAX", OdResBufType::kRtPoint}};
  for (const Case& c : cases) EXPECT_EQ(db->getSysVar(OdString(c.name))->restype(), c.restype) << narrow(OdString(c.name));
  // The database keeps the current layer as an id; by name it reads as the layer's name.
  EXPECT_EQ(db->getSysVar(OdString(u"CLAYER"))->getString(), OdString(u"0"));

  OdDbObjectId walls = addLayer(u"Walls");
  // The way back: "WALLS" is looked up among the layers and getCLAYER() gives the id of "Walls".
  db->setSysVar(OdString(u"clayer"), OdResBuf::newRb(OdResBufType::kRtString, OdString(u"WALLS")));
  EXPECT_EQ(db->getCLAYER(), walls);
  db->setSysVar(OdString(u"PDMODE"), OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(3)));
  EXPECT_EQ(db->getPDMODE(), 3);
  db->setSysVar(OdString(u"TEXTSIZE"), OdResBuf::newRb(OdResBufType::kRtReal, 3.5));
  EXPECT_EQ(db->getTEXTSIZE(), 3.5);
  // Three ways to fail: a name that is no variable, a layer that does not exist, and a value of
  // the wrong type. The string "3" is not turned into a number.
  struct Bad {
    const char16_t* name;
    OdResBufPtr value;
    OdResult code;
  } bad[] = {{u"NOSUCHVAR", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(1)), eKeyNotFound},
             {u"CLAYER", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"missing")), eInvalidInput},
             {u"PDMODE", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"3")), eInvalidInput}};
  for (Bad& b : bad) {
    try {
      db->setSysVar(OdString(b.name), b.value);
      ADD_FAILURE() << narrow(OdString(b.name));
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), b.code) << narrow(OdString(b.name));
    }
  }
  // The refused calls must leave the values set earlier as they were.
  EXPECT_EQ(db->getCLAYER(), walls);
  EXPECT_EQ(db->getPDMODE(), 3);
}

// purge() works on the caller's array: ids still in use are taken out, and those left are free to
// go.
TEST_F(DbDatabaseTest, PurgeKeepsWhatIsInUse) {
  OdDbObjectId used = addLayer(u"Used");
  OdDbObjectId unused = addLayer(u"Unused");
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  { DbTestEntityPtr(id.safeOpenObject(OdDb::kForWrite))->setLayer(used); }
  OdDbObjectIdArray ids;
  ids.push_back(used);
  ids.push_back(unused);
  ids.push_back(db->getLayerZeroId());
  db->purge(ids);
  // Three ids went in. The entity's layer and layer 0 are taken out, so only the unused layer
  // stays.
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], unused);
  // Once the entity is gone, its layer can go too.
  { id.safeOpenObject(OdDb::kForWrite)->erase(); }
  ids.clear();
  ids.push_back(used);
  db->purge(ids);
  // An erased entity no longer counts as a user of its layer, so the id stays in the array this
  // time.
  EXPECT_EQ(ids.size(), 1u);
}

TEST_F(DbDatabaseTest, BlockRecordsKnowWhoShowsThem) {
  OdDbObjectId blockId;
  {
    // The inner scope closes the table and the new record before the block is opened again below.
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"MARK"));
    blockId = blocks->add(block);
  }
  // Three cases: one entity that shows the block, one that shows nothing, and one that shows it
  // but is then erased.
  OdDbObjectId shows = addTestEntity(db, OdGePoint3d());
  OdDbObjectId other = addTestEntity(db, OdGePoint3d());
  OdDbObjectId erased = addTestEntity(db, OdGePoint3d());
  { DbTestEntityPtr(shows.safeOpenObject(OdDb::kForWrite))->setBlock(blockId); }
  {
    DbTestEntityPtr e = erased.safeOpenObject(OdDb::kForWrite);
    e->setBlock(blockId);
    e->erase();
  }
  (void)other;
  OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
  OdDbObjectIdArray refs;
  block->getBlockReferenceIds(refs);
  // Only the first entity counts, since the erased one is passed over.
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0], shows);
  EXPECT_FALSE(block->hasAttributeDefinitions());
  EXPECT_EQ(block->xrefStatus(), OdDb::kXrfNotAnXref);
  OdDbObjectIdArray purgeable;
  purgeable.push_back(blockId);
  db->purge(purgeable);
  // One live reference is enough to keep the block, so purge() takes its id out.
  EXPECT_TRUE(purgeable.isEmpty());
}

// Copies linetype, layer and viewport records with copyFrom() and reads the values back from the
// copies.
TEST_F(DbDatabaseTest, RecordsFileAllTheirFields) {
  OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::createObject();
  lt->setName(OdString(u"Rebar"));
  // The number of dashes comes first, as it decides which indexes the calls below may use: with 2
  // dashes these are 0 and 1.
  lt->setNumDashes(2);
  lt->setDashLengthAt(0, 5.0);
  // A negative length is a gap, a positive one a drawn dash.
  lt->setDashLengthAt(1, -2.5);
  lt->setShapeStyleAt(1, db->getTextStyleStandardId());
  lt->setTextAt(1, OdString(u"R"));
  lt->setShapeOffsetAt(1, OdGeVector2d(0.5, -0.5));
  lt->setShapeScaleAt(1, 0.2);
  // Index 2 is one past the last dash, so it throws.
  EXPECT_THROW(lt->setTextAt(2, OdString(u"x")), OdError_InvalidIndex);
  OdDbLinetypeTableRecordPtr copy = OdDbLinetypeTableRecord::createObject();
  copy->copyFrom(lt);
  EXPECT_EQ(copy->getName(), OdString(u"Rebar"));
  EXPECT_EQ(copy->numDashes(), 2);
  EXPECT_EQ(copy->dashLengthAt(1), -2.5);
  EXPECT_EQ(copy->shapeStyleAt(1), db->getTextStyleStandardId());
  EXPECT_EQ(copy->textAt(1), OdString(u"R"));
  EXPECT_EQ(copy->shapeOffsetAt(1), OdGeVector2d(0.5, -0.5));
  EXPECT_EQ(copy->shapeScaleAt(1), 0.2);

  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(u"Hidden"));
  layer->setIsFrozen(true);
  layer->setVPDFLT(true);
  layer->setPlotStyleName(OdString(u"Thin"));
  layer->setLineWeight(OdDb::kLnWt025);
  OdDbLayerTableRecordPtr layerCopy = OdDbLayerTableRecord::createObject();
  layerCopy->copyFrom(layer);
  EXPECT_TRUE(layerCopy->isFrozen());
  // A flag that was never set must stay off in the copy, which would show up flags mixed up with
  // one another.
  EXPECT_FALSE(layerCopy->isOff());
  EXPECT_TRUE(layerCopy->VPDFLT());
  EXPECT_EQ(layerCopy->plotStyleName(), OdString(u"Thin"));
  EXPECT_EQ(layerCopy->lineWeight(), OdDb::kLnWt025);

  OdDbViewportTableRecordPtr vp = OdDbViewportTableRecord::createObject();
  vp->setSnapEnabled(true);
  vp->setGridIncrements(OdGeVector2d(25, 25));
  OdDbViewportTableRecordPtr vpCopy = OdDbViewportTableRecord::createObject();
  vpCopy->copyFrom(vp);
  EXPECT_TRUE(vpCopy->snapEnabled());
  EXPECT_FALSE(vpCopy->gridEnabled());
  EXPECT_EQ(vpCopy->gridIncrements(), OdGeVector2d(25, 25));
}

// Dimension settings live both in the header and in style records. A new database has them agree,
// and they can be moved either way.
TEST_F(DbDatabaseTest, DimensionVariablesMoveBetweenHeaderAndRecords) {
  OdDbDimStyleTableRecordPtr standard = db->getDimStyleStandardId().safeOpenObject();
  EXPECT_EQ(standard->dimtxt(), db->getDIMTXT());
  EXPECT_EQ(standard->dimtxsty(), db->getTextStyleStandardId());
  // By name the text style reads as the style's name, although the record holds an id.
  EXPECT_EQ(db->getSysVar(OdString(u"DIMTXSTY"))->getString(), OdString(u"Standard"));
  OdDbDimStyleTableRecordPtr mine = OdDbDimStyleTableRecord::createObject();
  mine->setDimtxt(3.5);
  mine->setDimdec(0);
  // Copies the record's values into the header; the record itself is not added to the style table.
  db->setDimstyleData(mine);
  EXPECT_EQ(db->getDIMTXT(), 3.5);
  EXPECT_EQ(db->getDIMDEC(), 0);
  OdDbDimStyleTableRecordPtr back = OdDbDimStyleTableRecord::createObject();
  db->getDimstyleData(back);
  EXPECT_EQ(back->dimtxt(), 3.5);
  // setDimstyleData() takes over a null text style as well: the header's "Standard" gives way to
  // it and does not show through.
  EXPECT_TRUE(back->dimtxsty().isNull());  // the record set had none
}

TEST_F(DbDatabaseTest, LineTypesLoadFromAFile) {
  const char* dir = std::getenv("TMPDIR");
  // The process id in the name keeps test runs going on at the same time from writing to one file.
  std::string path = std::string(dir ? dir : "/tmp") + "/kitdb_test_" + std::to_string(::getpid()) + ".lin";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    // Ends the test before a null file is written to.
    ASSERT_NE(f, nullptr);
    // Three definitions: a plain one, one with a shape in brackets among its dashes, and one with
    // no pattern line at all.
    std::fputs(";; test line types\n*DASHED,Dashed __ __ __\nA,12.7,-6.35\n"
               "*BATTING,Batting SSSS\nA,.0001,-.1,[BAT,ltypeshp.shx,x=-.1,s=.1],-.2\n*BROKEN,Broken\n", f);
    std::fclose(f);
  }
  OdString file(path.c_str());
  // Loading looks for the name without regard to case; the record is found under "DASHED"
  // afterwards.
  EXPECT_EQ(db->loadLineTypeFile(OdString(u"dashed"), file), eOk);
  OdDbLinetypeTablePtr table = db->getLinetypeTableId().safeOpenObject();
  OdDbLinetypeTableRecordPtr dashed = table->getAt(OdString(u"DASHED"), OdDb::kForRead);
  ASSERT_FALSE(dashed.isNull());
  EXPECT_EQ(dashed->comments(), OdString(u"Dashed __ __ __"));
  EXPECT_EQ(dashed->numDashes(), 2);
  EXPECT_EQ(dashed->dashLengthAt(1), -6.35);
  // The pattern length adds the gap by its size: 12.7 + 6.35 = 19.05. The sum may be off by
  // rounding, so it is not compared exactly.
  EXPECT_DOUBLE_EQ(dashed->patternLength(), 19.05);
  // The table and record are let go before the next load, which may add to the same table.
  table.release();
  dashed.release();
  EXPECT_EQ(db->loadLineTypeFile(OdString(u"MISSING"), file), eKeyNotFound);
  // The star loads every definition in the file. "DASHED" is already in the table, and the call
  // still succeeds.
  EXPECT_EQ(db->loadLineTypeFile(OdString(u"*"), file), eOk);
  table = db->getLinetypeTableId().safeOpenObject();
  OdDbLinetypeTableRecordPtr batting = table->getAt(OdString(u"BATTING"), OdDb::kForRead);
  ASSERT_FALSE(batting.isNull());
  // The dashes are .0001, -.1 and -.2; the bracketed shape belongs to a dash and is not counted as
  // one.
  EXPECT_EQ(batting->numDashes(), 3);
  // A definition without a pattern line still gets its record.
  EXPECT_TRUE(table->has(OdString(u"BROKEN")));
  EXPECT_EQ(db->loadLineTypeFile(OdString(u"DASHED"), OdString(u"/nonexistent/none.lin")), eCantOpenFile);
  std::remove(path.c_str());
}
