// Erasing an object erases what it owns: its extension dictionary and the dictionary's entries, a field's
// child fields, an image's reactor. Copying it copies what it owns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DbField.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "db_test_util.h"

namespace {
// The drawing saved and read back.
OdDbDatabasePtr dwgRead(OdDbDatabase* d) {
  const std::vector<OdUInt8> dwg = odDbSaveDrawing(d);
  return odDbLoadDrawing(dwg.data(), dwg.size());
}
OdDbDatabasePtr dxfRead(OdDbDatabase* d) {
  const std::string dxf = odDbSaveDxf(d);
  return odDbLoadDxf(dxf.data(), dxf.size());
}

class DbEraseOwnedTest : public ::testing::Test {
protected:
  // A line with an extension dictionary: DATA an xrecord naming the other line (a soft pointer), NESTED a
  // dictionary holding INNER. The other line has nothing.
  void SetUp() override {
    db = OdDbDatabase::create();
    other = addLine(5);
    line = addLine(0);
    OdDbLinePtr e = line.safeOpenObject(OdDb::kForWrite);
    e->createExtensionDictionary();
    xdict = e->extensionDictionary();
    OdDbDictionaryPtr d = xdict.safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr x = OdDbXrecord::createObject();
    OdResBufPtr items = OdResBuf::newRb(1, OdString(u"bar data"));
    items->setNext(OdResBuf::newRb(330, other));
    x->setFromRbChain(items);
    data = d->setAt(OdString(u"DATA"), x);
    nested = d->setAt(OdString(u"NESTED"), OdDbDictionary::createObject());
    OdDbDictionaryPtr n = nested.safeOpenObject(OdDb::kForWrite);
    inner = n->setAt(OdString(u"INNER"), OdDbXrecord::createObject());
  }
  OdDbObjectId addLine(double x) {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setDatabaseDefaults(db);
    l->setStartPoint(OdGePoint3d(x, 0, 0));
    l->setEndPoint(OdGePoint3d(x + 1, 0, 0));
    return ms->appendOdDbEntity(l);
  }
  void erase(const OdDbObjectId& id, bool erasing = true) {
    ASSERT_EQ(id.safeOpenObject(OdDb::kForWrite, true)->erase(erasing), eOk);
  }
  // Which of the line, its dictionary, DATA, NESTED, INNER and the other line are erased.
  std::vector<bool> erased() const {
    std::vector<bool> out;
    for (const OdDbObjectId& id : {line, xdict, data, nested, inner, other}) out.push_back(id.isErased());
    return out;
  }
  const std::vector<bool> kLive = {false, false, false, false, false, false};
  const std::vector<bool> kErased = {true, true, true, true, true, false};

  OdDbDatabasePtr db;
  OdDbObjectId line, other, xdict, data, nested, inner;
};
}  // namespace

TEST_F(DbEraseOwnedTest, EraseTakesTheDictionaryAndItsEntriesAlongAndUneraseBringsThemBack) {
  erase(line);
  EXPECT_EQ(erased(), kErased);
  erase(line, false);
  EXPECT_EQ(erased(), kLive);
  OdDbXrecordPtr x = data.safeOpenObject();
  EXPECT_EQ(x->rbChain()->getString(), OdString(u"bar data"));

  // An entry erased on its own stays erased through its owner's erase and unerase.
  erase(inner);
  erase(line);
  erase(line, false);
  EXPECT_EQ(erased(), (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_TRUE(OdDbDictionaryPtr(nested.safeOpenObject())->getAt(OdString(u"INNER")).isNull());
}

TEST_F(DbEraseOwnedTest, UndoRedoAndAbortKeepWhatTheObjectOwnsInStep) {
  db->clearUndo();
  db->startUndoRecord();
  erase(line);
  db->undo();
  EXPECT_EQ(erased(), kLive);
  db->redo();
  EXPECT_EQ(erased(), kErased);
  db->undo();
  EXPECT_EQ(erased(), kLive);
  // The unerase after a redo still brings them back.
  db->redo();
  erase(line, false);
  EXPECT_EQ(erased(), kLive);

  db->startTransaction();
  erase(line);
  EXPECT_EQ(erased(), kErased);
  db->abortTransaction();
  EXPECT_EQ(erased(), kLive);
  db->startUndoRecord();
  db->startTransaction();
  erase(line);
  db->endTransaction();
  EXPECT_EQ(erased(), kErased);
  db->undo();
  EXPECT_EQ(erased(), kLive);
}

TEST_F(DbEraseOwnedTest, TheFilesDoNotHoldWhatAnErasedObjectOwned) {
  erase(line);
  const std::vector<OdUInt8> dwg = odDbSaveDrawing(db);
  const std::string dxf = odDbSaveDxf(db);
  for (OdDbDatabasePtr back : {odDbLoadDrawing(dwg.data(), dwg.size()), odDbLoadDxf(dxf.data(), dxf.size())}) {
    for (const OdDbObjectId& id : {line, xdict, data, nested, inner}) {
      const OdDbObjectId read = back->getOdDbObjectId(id.getHandle());
      EXPECT_TRUE(read.isNull() || read.isErased()) << narrow(id.getHandle().ascii());
    }
    EXPECT_FALSE(back->getOdDbObjectId(other.getHandle()).isErased());
  }
}

TEST_F(DbEraseOwnedTest, ADictionaryTheObjectOnlyNamesIsLeftAlone) {
  // A copy names the line's dictionary as its own without owning it (as a damaged file can).
  const OdDbObjectId copy = addLine(9);
  {
    OdDbLinePtr c = copy.safeOpenObject(OdDb::kForWrite);
    c->copyFrom(OdDbLinePtr(line.safeOpenObject()));
    ASSERT_EQ(c->extensionDictionary(), xdict);
  }
  erase(copy);
  EXPECT_EQ(erased(), kLive);
  // Nor does its unerase bring back the dictionary the line's erase took along.
  erase(line);
  erase(copy, false);
  EXPECT_EQ(erased(), kErased);
}

// Whether an owner's erase took an object along outlives U, an abort and a save and read: the owner's
// unerase then brings all of it back, into the next DXF too, and an entry erased on its own stays erased.
TEST_F(DbEraseOwnedTest, AnUneraseAfterUndoAbortOrReopenBringsBackWhatTheEraseTook) {
  const auto unerasedThenU = [this] {
    db->startUndoRecord();
    erase(line, false);
    db->undo();
  };
  const struct {
    const char* what;
    std::function<OdDbDatabasePtr()> after;  // after the line's erase; the drawing it is unerased in
  } sequences[] = {
      {"unerase, U", [&] { unerasedThenU(); return db; }},
      {"unerase aborted", [&] {
         db->startTransaction();
         erase(line, false);
         db->abortTransaction();
         return db;
       }},
      {"saved to DWG and read", [&] { return dwgRead(db); }},
      {"unerase, U, saved to DWG and read", [&] { unerasedThenU(); return dwgRead(db); }},
  };
  for (const bool innerOnItsOwn : {false, true}) {
    for (const auto& s : sequences) {
      SCOPED_TRACE(std::string(s.what) + (innerOnItsOwn ? ", INNER erased on its own" : ""));
      SetUp();
      db->clearUndo();
      if (innerOnItsOwn) erase(inner);
      db->startUndoRecord();
      erase(line);
      OdDbDatabasePtr d = s.after();
      ASSERT_FALSE(d.isNull());
      const auto in = [](OdDbDatabase* where, const OdDbObjectId& id) { return where->getOdDbObjectId(id.getHandle()); };
      ASSERT_TRUE(in(d, line).isErased());
      erase(in(d, line), false);
      OdDbDatabasePtr back = dxfRead(d);
      ASSERT_FALSE(back.isNull());
      for (OdDbDatabase* where : {d.get(), back.get()}) {
        for (const OdDbObjectId& id : {line, xdict, data, nested}) {
          const OdDbObjectId found = in(where, id);
          EXPECT_TRUE(!found.isNull() && !found.isErased()) << narrow(id.getHandle().ascii());
        }
        const OdDbObjectId found = in(where, inner);
        EXPECT_EQ(innerOnItsOwn, found.isNull() || found.isErased());
      }
    }
  }
}

// A chain of dictionaries as deep as a hostile file can hold under the line's dictionary is erased and
// brought back with the line, without a call a level.
TEST_F(DbEraseOwnedTest, ADeepChainOfDictionariesIsErasedAndBroughtBack) {
  OdDbObjectId deepest = nested;
  for (int level = 0; level < 50000; ++level) {
    OdDbDictionaryPtr d = deepest.safeOpenObject(OdDb::kForWrite);
    deepest = d->setAt(OdString(u"DEEPER"), OdDbDictionary::createObject());
  }
  erase(line);
  EXPECT_EQ(erased(), kErased);
  EXPECT_TRUE(deepest.isErased());
  erase(line, false);
  EXPECT_EQ(erased(), kLive);
  EXPECT_FALSE(deepest.isErased());
}

// A reactor that hears of an entry's erase and, in a transaction it aborts, erases another object: that
// object's erase is its own, whole inside the transaction, so the abort takes all of it back.
TEST_F(DbEraseOwnedTest, AnEraseAReactorStartsInsideAnEraseIsWholeWhereItRuns) {
  const OdDbObjectId y = addLine(10);
  OdDbObjectId yDict, yData;
  {
    OdDbLinePtr e = y.safeOpenObject(OdDb::kForWrite);
    e->createExtensionDictionary();
    yDict = e->extensionDictionary();
    OdDbDictionaryPtr d = yDict.safeOpenObject(OdDb::kForWrite);
    yData = d->setAt(OdString(u"YDATA"), OdDbXrecord::createObject());
  }
  struct Heard : OdDbDatabaseReactor {
    OdDbObjectId entry, target, seenDict;
    bool dictErasedInside = false, done = false;
    void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override {
      if (done || !erased || object->objectId() != entry) return;
      done = true;
      OdDbDatabase* db = const_cast<OdDbDatabase*>(database);
      db->startTransaction();
      target.safeOpenObject(OdDb::kForWrite)->erase();
      dictErasedInside = seenDict.isErased();
      db->abortTransaction();
    }
  };
  OdSmartPtr<Heard> heard = OdRxObjectImpl<Heard>::createObject();
  heard->entry = data;
  heard->target = y;
  heard->seenDict = yDict;
  db->addReactor(heard.get());
  erase(line);
  db->removeReactor(heard.get());
  ASSERT_TRUE(heard->done);
  EXPECT_TRUE(heard->dictErasedInside);
  EXPECT_EQ(erased(), kErased);
  EXPECT_FALSE(y.isErased());
  EXPECT_FALSE(yDict.isErased());
  EXPECT_FALSE(yData.isErased());
}

// The dictionary open for notify (so it cannot be written) when its owner is erased: its erase, and its
// entries', follow when it closes, in the same undo step; an owner brought back before it closes (an
// abort) leaves it live.
TEST_F(DbEraseOwnedTest, ADictionaryOpenForNotifyGoesWithItsOwnerWhenItCloses) {
  const auto eraseWhileNotified = [this](const std::function<void()>& before = [] {}) {
    OdDbObjectPtr notified;
    ASSERT_EQ(xdict.openObject(notified, OdDb::kForNotify), eOk);
    erase(line);
    EXPECT_FALSE(xdict.isErased());
    before();
  };
  eraseWhileNotified();
  EXPECT_EQ(erased(), kErased);
  erase(line, false);
  EXPECT_EQ(erased(), kLive);

  db->clearUndo();
  db->startUndoRecord();
  eraseWhileNotified();
  db->undo();
  EXPECT_EQ(erased(), kLive);
  db->redo();
  EXPECT_EQ(erased(), kErased);
  db->undo();

  db->startTransaction();
  eraseWhileNotified([this] { db->abortTransaction(); });
  EXPECT_EQ(erased(), kLive);
}

// Other kinds of owners, each erasing what it owns by its owner id: a field (under the line's dictionary)
// its child fields, an image its definition's reactor. Erase, U, REDO, an abort, both files and an
// unerase after a DWG read take the owned objects along as they take the dictionary.
TEST_F(DbEraseOwnedTest, FieldChildrenAndAnImagesReactorGoAndComeBackWithTheirOwner) {
  struct Kind {
    const char* what;
    // Makes the owner in the drawing: answers the object the user erases and the objects it owns.
    std::function<std::pair<OdDbObjectId, std::vector<OdDbObjectId>>()> make;
  };
  const Kind kinds[] = {
      {"a field's children", [&] {
         OdDbLinePtr l = line.safeOpenObject(OdDb::kForWrite);
         OdDbFieldPtr field = OdDbField::createObject();
         odDbSetObjectField(l, OdString(u"TEXT"), field);
         std::vector<OdDbObjectId> owned;
         for (int i = 0; i < 2; ++i) {
           OdDbFieldPtr child = OdDbField::createObject();
           owned.push_back(db->addOdDbObject(child));
           EXPECT_EQ(field->addChild(child), i);
         }
         OdDbFieldPtr grandchild = OdDbField::createObject();
         owned.push_back(db->addOdDbObject(grandchild));
         OdDbFieldPtr(owned[1].safeOpenObject(OdDb::kForWrite))->addChild(grandchild);
         owned.push_back(field->objectId());
         return std::make_pair(line, owned);
       }},
      {"an image's reactor", [&] {
         OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
         OdDbRasterImagePtr image = OdDbRasterImage::createObject();
         const OdDbObjectId imageId = ms->appendOdDbEntity(image);
         const OdDbObjectId reactor = db->addOdDbObject(OdDbRasterImageDefReactor::createObject(), imageId);
         image->setReactorId(reactor);
         return std::make_pair(imageId, std::vector<OdDbObjectId>{reactor});
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    SetUp();
    const auto [owner, owned] = kind.make();
    // Whether the owner and each owned object is erased in a drawing (absent counts as erased).
    const auto state = [&](OdDbDatabase* where) {
      std::vector<bool> out;
      for (const OdDbObjectId& id : [&] { auto all = owned; all.insert(all.begin(), owner); return all; }()) {
        const OdDbObjectId found = where->getOdDbObjectId(id.getHandle());
        out.push_back(found.isNull() || found.isErased());
      }
      return out;
    };
    const std::vector<bool> live(owned.size() + 1, false), gone(owned.size() + 1, true);
    ASSERT_EQ(state(db), live);

    erase(owner);
    EXPECT_EQ(state(db), gone) << "erased";
    EXPECT_EQ(state(dxfRead(db)), gone) << "erased, DXF read";
    OdDbDatabasePtr reread = dwgRead(db);
    EXPECT_EQ(state(reread), gone) << "erased, DWG read";
    erase(reread->getOdDbObjectId(owner.getHandle()), false);
    EXPECT_EQ(state(reread), live) << "unerased after a DWG read";
    erase(owner, false);
    EXPECT_EQ(state(db), live) << "unerased";

    db->clearUndo();
    db->startUndoRecord();
    erase(owner);
    db->undo();
    EXPECT_EQ(state(db), live) << "U";
    db->redo();
    EXPECT_EQ(state(db), gone) << "REDO";
    db->undo();
    db->startTransaction();
    erase(owner);
    db->abortTransaction();
    EXPECT_EQ(state(db), live) << "aborted";
    EXPECT_EQ(state(dxfRead(db)), live) << "live, DXF read";
  }
}

// An erased image's reactor stays in its definition's list (its unerase comes back to it) but the DXF
// names no reactor the file does not hold; the DWG keeps erased objects and the list with them.
TEST_F(DbEraseOwnedTest, AnErasedImagesReactorIsNotNamedByItsDefinitionInADxf) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId defId = db->addOdDbObject(OdDbRasterImageDef::createObject());
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  const OdDbObjectId imageId = ms->appendOdDbEntity(image);
  const OdDbObjectId reactor = db->addOdDbObject(OdDbRasterImageDefReactor::createObject(), imageId);
  image->setImageDefId(defId);
  image->setReactorId(reactor);
  image = nullptr;
  ms = nullptr;
  OdDbObjectPtr(defId.safeOpenObject(OdDb::kForWrite))->addPersistentReactor(reactor);
  // The definition's reactors in a drawing: each as found there (null when the file holds none by it).
  const auto listed = [&](OdDbDatabase* where) {
    std::vector<bool> opens;
    OdDbObjectPtr def = where->getOdDbObjectId(defId.getHandle()).safeOpenObject();
    for (const OdDbObjectId& r : def->getPersistentReactors()) opens.push_back(!r.isNull() && !r.isErased());
    return opens;
  };
  EXPECT_EQ(listed(dxfRead(db)), std::vector<bool>{true}) << "live";
  erase(imageId);
  EXPECT_EQ(listed(dxfRead(db)), std::vector<bool>{}) << "erased, DXF";
  EXPECT_EQ(OdDbObjectPtr(defId.safeOpenObject())->getPersistentReactors().size(), 1u) << "erased, in the drawing";
  erase(imageId, false);
  EXPECT_FALSE(reactor.isErased());
  EXPECT_EQ(listed(dxfRead(db)), std::vector<bool>{true}) << "unerased";
}

// A copy takes along what the object owns, each owned by the copy of its owner, in the order of a call a
// level: each object, then what it owns.
TEST_F(DbEraseOwnedTest, ACopyOwnsCopiesOfWhatTheObjectOwns) {
  const OdDbObjectId last = OdDbDictionaryPtr(xdict.safeOpenObject(OdDb::kForWrite))
                                ->setAt(OdString(u"LAST"), OdDbXrecord::createObject());
  OdDbIdMapping map;
  db->deepCloneObjects(OdDbObjectIdArray{line}, db->getModelSpaceId(), map);
  std::vector<OdDbObjectId> sources;
  for (const OdDbIdPair& pair : map.pairs())
    if (pair.isCloned()) sources.push_back(pair.key());
  EXPECT_EQ(sources, (std::vector<OdDbObjectId>{line, xdict, data, nested, inner, last}));
  const auto copyOf = [&](const OdDbObjectId& id) {
    OdDbIdPair pair(id);
    EXPECT_TRUE(map.compute(pair));
    return pair.value();
  };
  OdDbObjectPtr copy = copyOf(line).safeOpenObject();
  EXPECT_EQ(copy->extensionDictionary(), copyOf(xdict));
  OdDbDictionaryPtr dict = copyOf(xdict).safeOpenObject();
  EXPECT_EQ(dict->ownerId(), copyOf(line));
  EXPECT_EQ(dict->getAt(OdString(u"DATA")), copyOf(data));
  EXPECT_EQ(dict->getAt(OdString(u"LAST")), copyOf(last));
  OdDbDictionaryPtr n = copyOf(nested).safeOpenObject();
  EXPECT_EQ(n->ownerId(), copyOf(xdict));
  EXPECT_EQ(n->getAt(OdString(u"INNER")), copyOf(inner));
  EXPECT_EQ(copyOf(inner).safeOpenObject()->ownerId(), copyOf(nested));
  // The xrecord's pointer to the other line still names it.
  OdDbXrecordPtr x = copyOf(data).safeOpenObject();
  EXPECT_EQ(x->rbChain()->next()->getObjectId(db), other);
}

// COPY, WBLOCK and INSERT of a line whose dictionary holds a chain of dictionaries as deep as a hostile
// file can hold copy the whole chain without a call a level. Each runs in a child, so that a crash fails
// the case rather than the test program.
TEST_F(DbEraseOwnedTest, ACopyOfADeepChainOfDictionariesIsWhole) {
  constexpr int kLevels = 50000;
  OdDbObjectId deepest = nested;
  for (int level = 0; level < kLevels; ++level) {
    OdDbDictionaryPtr d = deepest.safeOpenObject(OdDb::kForWrite);
    deepest = d->setAt(OdString(u"DEEPER"), OdDbDictionary::createObject());
  }
  // The levels under NESTED in the copy the id names.
  const auto depth = [](const OdDbObjectId& copiedLine) {
    OdDbObjectPtr l = copiedLine.safeOpenObject();
    OdDbDictionaryPtr d = l->extensionDictionary().safeOpenObject();
    OdDbObjectId at = d->getAt(OdString(u"NESTED"));
    int levels = -1;
    for (; !at.isNull(); ++levels) at = OdDbDictionaryPtr(at.safeOpenObject())->getAt(OdString(u"DEEPER"));
    return levels;
  };
  const auto lineIn = [](OdDbDatabase* d, const OdDbObjectId& block) {
    OdDbBlockTableRecordPtr b = block.safeOpenObject();
    OdDbObjectId found;
    for (OdDbObjectIteratorPtr it = b->newIterator(); !it->done(); it->step())
      if (!OdDbObjectPtr(it->objectId().safeOpenObject())->extensionDictionary().isNull()) found = it->objectId();
    return found;
  };
  const struct {
    const char* what;
    std::function<int()> copied;  // the levels the copy holds
  } cases[] = {
      {"COPY", [&] {
         OdDbIdMapping map;
         db->deepCloneObjects(OdDbObjectIdArray{line}, db->getModelSpaceId(), map);
         OdDbIdPair pair(line);
         return map.compute(pair) ? depth(pair.value()) : -2;
       }},
      {"WBLOCK", [&] {
         OdDbDatabasePtr out = db->wblock(OdDbObjectIdArray{line}, OdGePoint3d());
         return depth(lineIn(out, out->getModelSpaceId()));
       }},
      {"INSERT of the drawing", [&] {
         OdDbDatabasePtr into = OdDbDatabase::create();
         const OdDbObjectId block = into->insert(OdString(u"SOURCE"), db);
         return depth(lineIn(into, block));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(std::_Exit(c.copied() == kLevels ? 0 : 1), ::testing::ExitedWithCode(0), "");
  }
}
