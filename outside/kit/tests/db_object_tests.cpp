// Handles, ids, open modes, notifications, xdata and extension dictionaries.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "DbSymbolTable.h"
#include "db_test_util.h"

namespace {
class DbObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerDbTestClasses();
    db = OdDbDatabase::create();
    dbLog().clear();
    DbTestEntity::s_logHooks = false;
    DbTestEntity::s_refuseErase = false;
  }
  void TearDown() override {
    DbTestEntity::s_logHooks = false;
    DbTestEntity::s_refuseErase = false;
  }
  OdResult codeOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  }
  OdDbDatabasePtr db;
};
}  // namespace

TEST(DbHandleTest, HexTextBothWays) {
  struct Case {
    OdUInt64 value;
    const char16_t* text;
  } cases[] = {{0, u"0"}, {0x1F, u"1F"}, {0xABCDEF, u"ABCDEF"}, {~0ull, u"FFFFFFFFFFFFFFFF"}};
  for (const Case& c : cases) {
    EXPECT_EQ(OdDbHandle(c.value).ascii(), OdString(c.text));
    EXPECT_EQ(OdDbHandle(OdString(c.text)).value(), c.value);
  }
  EXPECT_EQ(OdDbHandle("1f").value(), 0x1Fu);
  // Not a handle: the null handle, never a partial number.
  for (const char* bad : {"", "12G", "-1", "1 2", "10000000000000000"}) EXPECT_TRUE(OdDbHandle(bad).isNull()) << bad;
}

TEST_F(DbObjectTest, IdsKnowTheirObjectHandleAndDatabase) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d(1, 2, 3));
  EXPECT_TRUE(id.isValid());
  EXPECT_FALSE(id.isErased());
  EXPECT_EQ(id.database(), db.get());
  EXPECT_EQ(db->getOdDbObjectId(id.getHandle()), id);
  EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0xFFFFFF)).isNull());
  OdDbObjectPtr o = id.safeOpenObject();
  EXPECT_EQ(o->objectId(), id);
  EXPECT_EQ(o->ownerId(), db->getModelSpaceId());
  EXPECT_EQ(o->isA(), DbTestEntity::desc());
  EXPECT_TRUE(OdDbObjectId().isNull());
  EXPECT_EQ(codeOf([] { OdDbObjectId().safeOpenObject(); }), eNullObjectId);
}

TEST_F(DbObjectTest, WritingNeedsAnOpenForWrite) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  DbTestEntityPtr e = id.safeOpenObject(OdDb::kForRead);
  EXPECT_TRUE(e->isReadEnabled());
  EXPECT_FALSE(e->isWriteEnabled());
  EXPECT_EQ(codeOf([&] { e->setPoint(OdGePoint3d(1, 0, 0)); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { e->setColorIndex(1); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { e->erase(); }), eNotOpenForWrite);
  e->upgradeOpen();
  EXPECT_TRUE(e->isWriteEnabled());
  e->setPoint(OdGePoint3d(1, 0, 0));
  e->downgradeOpen();
  EXPECT_EQ(codeOf([&] { e->setPoint(OdGePoint3d()); }), eNotOpenForWrite);
  DbTestEntity* raw = e.get();
  e.release();
  // Closed: not even readable through a pointer kept past the close.
  EXPECT_EQ(codeOf([&] { raw->point(); }), eNotOpenForRead);
  EXPECT_EQ(DbTestEntityPtr(id.safeOpenObject())->point(), OdGePoint3d(1, 0, 0));
}

TEST_F(DbObjectTest, ObjectsOutsideADatabaseAreAlwaysWritable) {
  registerDbTestClasses();
  DbTestEntityPtr e = DbTestEntity::createObject();
  EXPECT_FALSE(e->isDBRO());
  e->setPoint(OdGePoint3d(5, 5, 5));
  EXPECT_EQ(e->erase(), eNotInDatabase);
  EXPECT_TRUE(e->objectId().isNull());
}

// Reactors that leave the object as they are told of its close, the object holding their last reference:
// each is told once and outlives its own call, with one reactor and with several.
TEST_F(DbObjectTest, ReactorsLeavingAtCloseAreToldOnce) {
  struct Leaving : OdDbObjectReactor {
    OdDbObject* from = nullptr;
    int* told = nullptr;
    void objectClosed(const OdDbObjectId&) override {
      ++*told;
      from->removeReactor(this);
      ++*told;  // still alive after its last reference left the object
    }
  };
  for (int count : {1, 3}) {
    SCOPED_TRACE(count);
    OdDbObjectId id = addTestEntity(db, OdGePoint3d());
    int told = 0;
    {
      DbTestEntityPtr e = id.safeOpenObject(OdDb::kForRead);
      for (int i = 0; i < count; ++i) {
        OdSmartPtr<Leaving> r = OdRxObjectImpl<Leaving>::createObject();
        r->from = e.get();
        r->told = &told;
        e->addReactor(r);
      }
    }
    EXPECT_EQ(2 * count, told);
    { DbTestEntityPtr e = id.safeOpenObject(OdDb::kForRead); }
    EXPECT_EQ(2 * count, told);
  }
}

TEST_F(DbObjectTest, CloseNotifiesTransientThenPersistentThenDatabaseReactors) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  OdDbObjectId watcherId;
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    watcherId = nod->setAt(OdString(u"WATCHER"), DbTestWatcher::createObject());
  }
  OdSmartPtr<DbTestObjectReactor> transient = OdRxObjectImpl<DbTestObjectReactor>::createObject();
  OdSmartPtr<DbTestDatabaseReactor> dbReactor = OdRxObjectImpl<DbTestDatabaseReactor>::createObject();
  {
    DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
    e->addReactor(transient);
    e->addPersistentReactor(watcherId);
  }
  db->addReactor(dbReactor);
  dbLog().clear();
  DbTestEntity::s_logHooks = true;
  {
    DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
    e->setPoint(OdGePoint3d(2, 0, 0));
  }
  std::vector<std::string> expected = {"transient:openedForModify", "persistent:openedForModify",
                                       "db:objectOpenedForModify",  "subClose",
                                       "transient:modified",        "persistent:modified",
                                       "db:objectModified",         "transient:objectClosed"};
  EXPECT_EQ(dbLog(), expected);
  // The persistent reactor was open for notify: it could not open itself for write.
  EXPECT_EQ(DbTestWatcher::s_selfOpenResult, eWasOpenForNotify);

  // A read open closes without change notifications; so does a write open that changed nothing.
  dbLog().clear();
  { DbTestEntityPtr e = id.safeOpenObject(OdDb::kForRead); }
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"subClose", "transient:objectClosed"}));
  dbLog().clear();
  { OdDbObjectPtr e = id.safeOpenObject(OdDb::kForWrite); }
  EXPECT_EQ(dbLog().size(), 5u);
  EXPECT_EQ(dbLog()[3], "subClose");
  EXPECT_EQ(dbLog()[4], "transient:objectClosed");
  db->removeReactor(dbReactor);
}

TEST_F(DbObjectTest, TheObjectClosesOnlyWithItsLastPointer) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  DbTestEntityPtr a = id.safeOpenObject(OdDb::kForWrite);
  DbTestEntityPtr b = a;
  a.release();
  EXPECT_TRUE(b->isWriteEnabled());
  // A second open of an object open for write stays for write.
  OdDbObjectPtr c = id.safeOpenObject(OdDb::kForRead);
  EXPECT_TRUE(c->isWriteEnabled());
  b.release();
  c.release();
  EXPECT_EQ(id.safeOpenObject()->openMode(), OdDb::kForRead);
}

TEST_F(DbObjectTest, EraseNotifiesAndErasedObjectsOpenOnlyWhenAsked) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  OdSmartPtr<DbTestDatabaseReactor> dbReactor = OdRxObjectImpl<DbTestDatabaseReactor>::createObject();
  db->addReactor(dbReactor);
  DbTestEntity::s_logHooks = true;
  dbLog().clear();
  {
    OdDbObjectPtr e = id.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(e->erase(), eOk);
    EXPECT_TRUE(e->isErased());
  }
  EXPECT_EQ(dbLog(), (std::vector<std::string>{"db:objectOpenedForModify", "subErase", "db:objectErased",
                                                "subClose", "db:objectModified"}));
  EXPECT_TRUE(id.isErased());
  OdDbObjectPtr none;
  EXPECT_EQ(id.openObject(none, OdDb::kForRead), eWasErased);
  EXPECT_TRUE(none.isNull());
  EXPECT_TRUE(id.openObject(OdDb::kForRead).isNull());
  EXPECT_EQ(codeOf([&] { id.safeOpenObject(); }), eWasErased);
  OdDbObjectPtr e = id.safeOpenObject(OdDb::kForWrite, true);
  EXPECT_EQ(e->erase(false), eOk);
  EXPECT_FALSE(id.isErased());
  db->removeReactor(dbReactor);
}

TEST_F(DbObjectTest, SubEraseCanRefuse) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  DbTestEntity::s_refuseErase = true;
  OdDbObjectPtr e = id.safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(e->erase(), eChangeRefused);
  EXPECT_FALSE(id.isErased());
}

TEST_F(DbObjectTest, XDataBelongsToRegisteredApplications) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
  OdResBufPtr xd = OdResBuf::newRb(1001, OdString(u"MOBREL"));
  xd->setNext(OdResBuf::newRb(1000, OdString(u"text")));
  xd->next()->setNext(OdResBuf::newRb(1070, OdInt32(42)));
  // Unregistered: refused, nothing stored.
  EXPECT_EQ(codeOf([&] { e->setXData(xd); }), eKeyNotFound);
  EXPECT_TRUE(e->xData().isNull());
  // A chain that does not start with an application name is refused.
  EXPECT_THROW(e->setXData(OdResBuf::newRb(1000, OdString(u"x"))), OdError_InvalidResBuf);

  EXPECT_TRUE(db->newRegApp(OdString(u"MOBREL")));
  EXPECT_FALSE(db->newRegApp(OdString(u"mobrel")));
  EXPECT_TRUE(db->newRegApp(OdString(u"OTHER")));
  e->setXData(xd);
  OdResBufPtr other = OdResBuf::newRb(1001, OdString(u"OTHER"));
  other->setNext(OdResBuf::newRb(1040, 2.5));
  e->setXData(other);

  OdResBufPtr mine = e->xData(OdString(u"mobrel"));
  ASSERT_FALSE(mine.isNull());
  EXPECT_TRUE(OdResBuf::chainsEqual(mine, xd));
  EXPECT_EQ(e->xDataApplications().size(), 2u);
  // Replacing one application's data leaves the other's.
  OdResBufPtr replaced = OdResBuf::newRb(1001, OdString(u"MOBREL"));
  replaced->setNext(OdResBuf::newRb(1070, OdInt32(7)));
  e->setXData(replaced);
  EXPECT_EQ(e->xData(OdString(u"MOBREL"))->next()->getInt16(), 7);
  EXPECT_EQ(e->xData(OdString(u"OTHER"))->next()->getDouble(), 2.5);
  // The name alone removes the application's data.
  e->setXData(OdResBuf::newRb(1001, OdString(u"OTHER")));
  EXPECT_TRUE(e->xData(OdString(u"OTHER")).isNull());
  EXPECT_EQ(e->xDataApplications().size(), 1u);

  // The whole state, xdata included, survives a copy through a filer.
  DbTestEntityPtr copy = DbTestEntity::createObject();
  copy->copyFrom(e);
  EXPECT_TRUE(OdResBuf::chainsEqual(copy->xData(), e->xData()));
  EXPECT_THROW(copy->copyFrom(OdDbDictionary::createObject()), OdError_NotThatKindOfClass);
}

TEST_F(DbObjectTest, ExtensionDictionaryIsCreatedOnceAndReleasedWhenEmpty) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
  e->createExtensionDictionary();
  OdDbObjectId xd = e->extensionDictionary();
  ASSERT_FALSE(xd.isNull());
  e->createExtensionDictionary();
  EXPECT_EQ(e->extensionDictionary(), xd);
  {
    OdDbDictionaryPtr d = xd.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(d->ownerId(), id);
    d->setAt(OdString(u"DATA"), OdDbXrecord::createObject());
  }
  EXPECT_FALSE(e->releaseExtensionDictionary());
  {
    OdDbDictionaryPtr d = xd.safeOpenObject(OdDb::kForWrite);
    OdDbObjectId removed;
    EXPECT_EQ(d->remove(OdString(u"DATA"), removed), eOk);
  }
  EXPECT_TRUE(e->releaseExtensionDictionary());
  EXPECT_TRUE(e->extensionDictionary().isNull());
  EXPECT_TRUE(xd.isErased());
}

TEST(DbColorTest, IndexColoursAndPalette) {
  OdCmColor c;
  EXPECT_TRUE(c.isByLayer());
  EXPECT_EQ(c.colorIndex(), 256);
  c.setColorIndex(0);
  EXPECT_TRUE(c.isByBlock());
  c.setColorIndex(7);
  EXPECT_TRUE(c.isByACI());
  EXPECT_EQ(c.red() + c.green() + c.blue(), 3 * 255);
  struct Case {
    int index;
    OdUInt32 rgb;
  } cases[] = {{1, 0xFF0000}, {5, 0x0000FF}, {8, 0x808080}, {10, 0xFF0000}, {11, 0xFF7F7F}, {13, 0xA55252},
               {21, 0xFF9F7F}, {30, 0xFF7F00}, {250, 0x333333}, {255, 0xFFFFFF}};
  for (const Case& k : cases) EXPECT_EQ(OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(k.index)), k.rgb) << k.index;
  EXPECT_EQ(OdCmEntityColor::lookUpACI(255, 0, 0), 1);
  // On a light background the foreground index draws black; the others keep their colours.
  const OdUInt32* light = odcmAcadLightPalette();
  EXPECT_EQ(light[7], 0x000000u);
  EXPECT_EQ(light[0], 0xFFFFFFu);
  for (int i : {1, 5, 30, 250, 255}) EXPECT_EQ(light[i], OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i))) << i;
  c.setRGB(0, 0, 250);
  EXPECT_TRUE(c.isByColor());
  EXPECT_EQ(c.colorIndex(), 5);
  EXPECT_THROW(c.setColorIndex(300), OdError);
}

TEST_F(DbObjectTest, ForwardReferencesGetTheirObjectLater) {
  // What a file loader does: an id for a handle first, the object when it is read.
  OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(0x5000), true);
  EXPECT_FALSE(id.isNull());
  EXPECT_FALSE(id.isValid());
  OdDbObjectPtr none;
  EXPECT_EQ(id.openObject(none), eWasPermanentlyErased);
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  db->attachObject(id, x);
  EXPECT_TRUE(id.isValid());
  EXPECT_EQ(x->objectId(), id);
  EXPECT_FALSE(x->isWriteEnabled());  // loaded objects are closed
  EXPECT_GT(db->handseed().value(), 0x5000u);
  EXPECT_THROW(db->attachObject(id, OdDbXrecord::createObject()), OdError);
  // A handle in use cannot be given again.
  EXPECT_THROW(db->addOdDbObject(OdDbXrecord::createObject(), OdDbObjectId(), OdDbHandle(0x5000)), OdError);
  OdDbObjectId chosen = db->addOdDbObject(OdDbXrecord::createObject(), OdDbObjectId(), OdDbHandle(0x6000));
  EXPECT_EQ(chosen.getHandle(), OdDbHandle(0x6000));
}

TEST_F(DbObjectTest, TheLastHandleThereIsDoesNotWrapTheSeed) {
  // A damaged file names handle FFFFFFFFFFFFFFFF: new objects must still get handles nobody holds, not
  // land on the tables' low handles (the regapp table once became a new object that way).
  const OdDbObjectId regApps = db->getRegAppTableId();
  db->getOdDbObjectId(OdDbHandle(UINT64_MAX), true);
  std::set<OdUInt64> taken;
  for (const OdDbObjectId& id : db->allObjectIds()) taken.insert(id.getHandle().value());
  for (int i = 0; i < 4; ++i) {
    OdDbObjectId id = db->addOdDbObject(OdDbXrecord::createObject());
    EXPECT_FALSE(id.getHandle().isNull());
    EXPECT_TRUE(taken.insert(id.getHandle().value()).second) << "handle given twice: " << id.getHandle().value();
  }
  EXPECT_TRUE(regApps.safeOpenObject()->isKindOf(OdDbSymbolTable::desc()));
  db->setHandseed(OdDbHandle(1));  // never below a handle in use, and no wrap past the top
  EXPECT_EQ(db->handseed().value(), UINT64_MAX);
}

TEST_F(DbObjectTest, DatabaseObjectsAreDrawables) {
  OdDbObjectId id = addTestEntity(db, OdGePoint3d());
  DbTestEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
  EXPECT_TRUE(e->isKindOf(OdGiDrawable::desc()));
  EXPECT_TRUE(e->isPersistent());
  EXPECT_EQ(e->id(), id.stub());
  EXPECT_EQ(e->setAttributes(nullptr), static_cast<OdUInt32>(OdGiDrawable::kDrawableIsAnEntity));
  e->setVisibility(OdDb::kInvisible);
  EXPECT_NE(e->setAttributes(nullptr) & OdGiDrawable::kDrawableIsInvisible, 0u);
  EXPECT_FALSE(OdDbXrecordPtr(OdDbXrecord::createObject())->isPersistent());
}

// What an objectAppended watcher sees: an object appended and not closed is new to it, whether or not
// it was changed before; once closed and opened again it is not.
TEST_F(DbObjectTest, AnAppendedObjectAnswersModifiedUntilItsClose) {
  struct Watcher : OdDbDatabaseReactor {
    std::vector<bool> seen;
    void objectAppended(const OdDbDatabase*, const OdDbObject* o) override { seen.push_back(o->isModified()); }
  };
  OdStaticRxObject<Watcher> watcher;
  db->addReactor(&watcher);
  OdDbObjectId untouched, changed;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    DbTestEntityPtr a = DbTestEntity::createObject();
    untouched = ms->appendOdDbEntity(a);
    EXPECT_TRUE(a->isModified());
    DbTestEntityPtr b = DbTestEntity::createObject();
    b->setColorIndex(1);
    changed = ms->appendOdDbEntity(b);
  }
  db->removeReactor(&watcher);
  EXPECT_EQ(watcher.seen, (std::vector<bool>{true, true}));
  for (const OdDbObjectId& id : {untouched, changed}) {
    EXPECT_FALSE(id.safeOpenObject(OdDb::kForRead)->isModified());
    EXPECT_FALSE(id.safeOpenObject(OdDb::kForWrite)->isModified());
  }
}

// The process-wide marks (highlighted entities and paths, graphics modified) of a destroyed drawing go
// with it: a drawing made after it, at the same addresses, reads as unmarked, and no later walk of the
// marks reads the destroyed one (ASan).
TEST_F(DbObjectTest, ADestroyedDrawingLeavesNoMarks) {
  auto fill = [](OdDbDatabase* d, bool mark) {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 8; ++i) {
      DbTestEntityPtr e = DbTestEntity::createObject();
      ids.push_back(ms->appendOdDbEntity(e));
      if (!mark) continue;
      e->highlight();
      e->highlight(OdDbFullSubentPath(OdDb::kEdgeSubentType, 2));
      e->recordGraphicsModified(true);
    }
    return ids;
  };
  std::set<OdDbStub*> before;
  {
    OdDbDatabasePtr gone = OdDbDatabase::create();
    for (const OdDbObjectId& id : fill(gone, true)) before.insert(static_cast<OdDbStub*>(id));
  }
  OdDbDatabasePtr next = OdDbDatabase::create();
  OdDbFlushGraphics(db);  // walks the marks of every drawing but db
  for (const OdDbObjectId& id : fill(next, false)) {
    SCOPED_TRACE(before.count(static_cast<OdDbStub*>(id)) ? "at an address of the destroyed drawing" : "elsewhere");
    OdDbEntityPtr e = id.safeOpenObject();
    EXPECT_FALSE(e->isHighlighted());
    EXPECT_FALSE(e->isHighlighted(OdDbFullSubentPath(OdDb::kEdgeSubentType, 2)));
    EXPECT_FALSE(e->isGraphicsModified());
  }
}

TEST_F(DbObjectTest, AnXrecordsItemsAreWalkedInPlaceAndHandedOutAsCopies) {
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  OdResBufPtr chain = OdResBuf::newRb(1, OdString(u"a"));
  chain->setNext(OdResBuf::newRb(90, OdInt32(7)));
  chain->next()->setNext(OdResBuf::newRb(290));
  x->setFromRbChain(chain.get());
  const OdDbObjectId id = db->addOdDbObject(x);
  x.release();
  OdDbXrecordPtr read = id.safeOpenObject();
  OdDbXrecordIteratorPtr it = read->newIterator();
  std::vector<int> groups;
  for (; !it->done(); it->next()) groups.push_back(it->curRestype());
  EXPECT_EQ(groups, (std::vector<int>{1, 90, 290}));
  EXPECT_FALSE(it->next());
  EXPECT_TRUE(it->getCurResbuf().isNull());
  it->start();
  it->next();
  OdResBufPtr item = it->getCurResbuf();
  ASSERT_FALSE(item.isNull());
  EXPECT_EQ(item->getInt32(), 7);
  EXPECT_TRUE(item->next().isNull()) << "the item alone";
  item->setInt32(8);
  EXPECT_EQ(read->rbChain()->next()->getInt32(), 7) << "the record keeps its own";
}
