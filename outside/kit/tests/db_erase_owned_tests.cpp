// Erasing an object erases what it owns: its extension dictionary and the dictionary's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbFile.h"
#include "DbLine.h"
#include "db_test_util.h"

namespace {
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
