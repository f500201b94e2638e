/*
 * Gives each test two new drawings and a scratch folder, and drops them afterwards. The helpers
 * write into whichever drawing they are given and return the id of what they added, so a test can
 * fill either one the same way. Saving and reopening passes a drawing through a file in the
 * scratch folder and returns a separate database, which shows what a change leaves on disk.
 */
#include "storage_fixture.h"

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbResBuf.h"
#include "DbXrecord.h"
#include "OdaKit.h"

void StorageTest::SetUp() {
  // A static initializer runs once per process, so only the first test starts the kit. The comma
  // expression discards the call's result and yields true.
  static bool started = (odInitialize(nullptr), true);
  (void)started;
  a = OdDbDatabase::create();
  b = OdDbDatabase::create();
  dir = std::filesystem::temp_directory_path() /
        ("explorer_model_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::create_directories(dir);
}

void StorageTest::TearDown() {
  a.release();
  b.release();
  std::error_code ignored;
  // With the error code passed in, a file that cannot be removed does not throw out of the
  // teardown.
  std::filesystem::remove_all(dir, ignored);
}

OdDbObjectId StorageTest::addLayer(OdDbDatabase* db, const char16_t* name, int color) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setColorIndex(OdInt16(color));
  return layers->add(layer);
}

OdDbObjectId StorageTest::addBlock(OdDbDatabase* db, const char16_t* name, bool dynamic, const char16_t* trueName,
                                   const char16_t* app) {
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(name);
  // The record joins the table first, because its extension dictionary can only be created once it
  // belongs to a database.
  const OdDbObjectId id = blocks->add(record);
  if (trueName) {
    // Extended data is accepted only under a registered application name. The chain opens with
    // that name (1001), followed by the string (1000).
    db->newRegApp(app);
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(app));
    head->setNext(OdResBuf::newRb(1000, OdString(trueName)).get());
    record->setXData(head.get());
  }
  if (dynamic) {
    record->createExtensionDictionary();
    OdDbDictionaryPtr dict = record->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    dict->setAt(u"ACAD_ENHANCEDBLOCK", OdDbXrecord::createObject().get());
  }
  OdDbLinePtr edge = OdDbLine::createObject();
  edge->setEndPoint(OdGePoint3d(1, 1, 0));
  record->appendOdDbEntity(edge);
  return id;
}

OdDbObjectId StorageTest::insert(OdDbDatabase* db, const OdDbObjectId& block) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(block);
  return ms->appendOdDbEntity(ref);
}

OdDbObjectId StorageTest::line(OdDbDatabase* db, const char16_t* layer) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(OdGePoint3d(5, 0, 0));
  const OdDbObjectId id = ms->appendOdDbEntity(l);
  // The name is looked up in the line's own database, so this follows the append, and the layer
  // must already exist there.
  l->setLayer(layer);
  return id;
}

OdString StorageTest::path(const char* name) const { return OdString((dir / name).u16string().c_str()); }

OdDbDatabasePtr StorageTest::saveAndReopen(OdDbDatabase* db, const char* name) const {
  odDbWriteFile(db, path(name));
  OdDbFileReadOptions options;
  options.strict = true;
  return odDbReadFile(path(name), options);
}
