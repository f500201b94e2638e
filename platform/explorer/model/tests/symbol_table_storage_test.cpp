// The symbol-table storage over layer tables: listing with erased records, deleting, renaming, pasting
// between drawings (kept names, the same drawing, an empty list) and purging what nothing references.
#include "DbFile.h"
#include "DbXRefMan.h"
#include "OdError.h"
#include "OrvaRecordsStorage.h"
#include "storage_fixture.h"

namespace {

class SymbolTables : public StorageTest {
protected:
  SymbolTableStorage layersOf(OdDbDatabase* db) { return SymbolTableStorage(db, 0, db->getLayerTableId()); }
  // Reads names through the storage's own listing, so comparisons check the order of the ids as
  // well as which records are live.
  static std::vector<std::u16string> names(SymbolTableStorage& storage) {
    OdDbObjectIdArray ids;
    storage.getRecordIds(ids);
    std::vector<std::u16string> out;
    for (const OdDbObjectId& id : ids) out.push_back(storage.getRecordName(id.safeOpenObject()).c_str());
    return out;
  }
  static int colorOf(const OdDbObjectId& id) {
    OdDbLayerTableRecordPtr layer = id.safeOpenObject();
    return layer->colorIndex();
  }
};

// A new drawing already holds layer "0", so four added layers less the erased one give a count of
// 4.
TEST_F(SymbolTables, ListsLiveRecordsInTableOrderAndDeletesOnlyLiveOnes) {
  const OdDbObjectId walls = addLayer(a, u"WALLS");
  const OdDbObjectId doors = addLayer(a, u"DOORS");
  const OdDbObjectId gone = addLayer(a, u"GONE");
  const OdDbObjectId roof = addLayer(a, u"ROOF");
  gone.safeOpenObject(OdDb::kForWrite)->erase(true);
  SymbolTableStorage storage = layersOf(a);

  OdDbObjectIdArray ids;
  ids.append(walls);  // emptied first
  EXPECT_EQ(storage.getRecordIds(ids), 4);
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"0", u"WALLS", u"DOORS", u"ROOF"}));
  EXPECT_EQ(storage.getRecordCount(), 4);
  EXPECT_TRUE(storage.getRecordId(u"GONE").isNull());
  EXPECT_EQ(storage.getRecordId(u"DOORS"), doors);
  EXPECT_TRUE(storage.hasRecordName(u"ROOF"));
  EXPECT_TRUE(storage.hasRecord(roof));
  EXPECT_EQ(storage.getRecordName(OdDbObjectPtr()), OdString());

  // Four ids go in, but the null one and the already erased one are skipped without an error, so
  // the result counts only WALLS and DOORS.
  OdDbObjectIdArray doomed;
  doomed.append(OdDbObjectId());
  doomed.append(gone);
  doomed.append(walls);
  doomed.append(doors);
  EXPECT_EQ(storage.deleteRecords(doomed), 2);
  EXPECT_TRUE(walls.isErased());
  EXPECT_TRUE(doors.isErased());
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"0", u"ROOF"}));
  // Deleting ROOF by name leaves just layer "0". The null id that follows changes nothing, hence
  // the final count of 1.
  storage.deleteRecordByName(u"ROOF");
  storage.deleteRecord(OdDbObjectId());
  EXPECT_EQ(storage.getRecordCount(), 1);
}

TEST_F(SymbolTables, RenamesAddsAndNeverCreatesByName) {
  addLayer(a, u"WALLS");
  SymbolTableStorage storage = layersOf(a);
  // Renaming a name the table lacks leaves the list as it was; it neither throws nor adds OTHER.
  storage.renameRecordByName(u"NOSUCH", u"OTHER");
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"0", u"WALLS"}));
  storage.renameRecordByName(u"WALLS", u"FACADE");
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"0", u"FACADE"}));
  storage.renameRecord(OdDbObjectId(), u"X");

  // Creating by name gives a null id and leaves the table alone. A new layer gets in only as a
  // record the caller has built and named, through addRecord below.
  EXPECT_TRUE(storage.createNamedRecord(u"NEW").isNull());
  EXPECT_FALSE(storage.hasRecordName(u"NEW"));
  OdDbLayerTableRecordPtr added = OdDbLayerTableRecord::createObject();
  added->setName(u"ADDED");
  const OdDbObjectId id = storage.addRecord(added.get());
  EXPECT_FALSE(id.isNull());
  EXPECT_EQ(storage.getRecordId(u"ADDED"), id);
  EXPECT_EQ(storage.getTableId(), a->getLayerTableId());
  EXPECT_EQ(storage.getCategory(), 0);
  EXPECT_EQ(storage.getDatabase().get(), a.get());
}

TEST_F(SymbolTables, RefusesAnIdThatNamesNoTable) {
  // The model space id opens a block table record, which is a valid object but no symbol table, so
  // the class check throws. A null id cannot be opened at all, and only the base error type is
  // expected for it.
  EXPECT_THROW(SymbolTableStorage(a, 0, a->getModelSpaceId()), OdError_NotThatKindOfClass);
  EXPECT_THROW(SymbolTableStorage(a, 0, OdDbObjectId()), OdError);
}

TEST_F(SymbolTables, PastesIntoAnotherDrawingKeepingItsNamesAndSurvivesSaving) {
  const OdDbObjectId walls = addLayer(a, u"WALLS", 1);
  const OdDbObjectId doors = addLayer(a, u"DOORS", 2);
  // The same name with another colour in the target: 5 against the source's 1 shows whose record
  // survives the paste.
  const OdDbObjectId theirs = addLayer(b, u"WALLS", 5);
  SymbolTableStorage source = layersOf(a);
  SymbolTableStorage target = layersOf(b);
  OdDbObjectIdArray ids;
  ids.append(walls);
  ids.append(doors);

  EXPECT_EQ(source.copyRecords(ids), 5100);  // the same drawing: nothing to do
  EXPECT_EQ(source.getRecordCount(), 3);
  // An empty list is reported as a failure, unlike the paste into the same drawing, which succeeds
  // without copying.
  EXPECT_EQ(target.copyRecords(OdDbObjectIdArray()), -5001);

  // Two ids are pasted but the target grows only from 2 to 3 layers: "0", its own WALLS with the
  // same id and colour 5, and the new DOORS with colour 2.
  EXPECT_EQ(target.copyRecords(ids), 5100);
  EXPECT_EQ(target.getRecordCount(), 3);
  EXPECT_EQ(target.getRecordId(u"WALLS"), theirs);
  EXPECT_EQ(colorOf(theirs), 5);
  ASSERT_TRUE(target.hasRecordName(u"DOORS"));
  EXPECT_EQ(colorOf(target.getRecordId(u"DOORS")), 2);

  // Both drawings go through a file, since a badly cloned record could look right in memory. The
  // source must still have its three layers.
  OdDbDatabasePtr sourceAgain = saveAndReopen(a, "a.dwg");
  OdDbDatabasePtr targetAgain = saveAndReopen(b, "b.dwg");
  SymbolTableStorage reread = layersOf(targetAgain);
  EXPECT_EQ(names(reread), (std::vector<std::u16string>{u"0", u"WALLS", u"DOORS"}));
  EXPECT_EQ(colorOf(reread.getRecordId(u"WALLS")), 5);
  EXPECT_EQ(colorOf(reread.getRecordId(u"DOORS")), 2);
  EXPECT_EQ(layersOf(sourceAgain).getRecordCount(), 3);
}

TEST_F(SymbolTables, CloningReportsEveryTouchedIdAndFailureOfAnyRecord) {
  const OdDbObjectId walls = addLayer(a, u"WALLS");
  OdDbObjectIdArray ids;
  ids.append(walls);
  OdDbObjectIdArray made;
  // The ids gathered in the optional last-but-one argument belong to the target drawing, not to
  // the source. The second call passes null there.
  EXPECT_EQ(CloneRecordsIntoDatabase(a, ids, b, &made, b->getLayerTableId()), 5100);
  ASSERT_FALSE(made.isEmpty());
  EXPECT_EQ(made[0].database(), b.get());
  // An owner in no database: the clone fails, the result says so.
  ids[0] = addLayer(a, u"DOORS");
  EXPECT_EQ(CloneRecordsIntoDatabase(a, ids, b, nullptr, OdDbObjectId()), -5001);
}

TEST_F(SymbolTables, PurgeKeepsReferencedLayersAndTheLayersOfAReference) {
  addLayer(a, u"USED");
  addLayer(a, u"UNUSED");
  addLayer(a, u"UNUSED|NOT");  // a dependent name stays even without the reference
  line(a, u"USED");
  addLayer(b, u"Walls");
  line(b, u"Walls");
  const OdString plan = path("plan.dwg");
  // The drawing has to be on disk before the reference is made, because loading the reference
  // reads that file.
  odDbWriteFile(b, plan);
  const OdDbObjectId reference = OdDbXRefManExt::addNewXRefDefBlock(a, plan, u"PLAN", false)->objectId();
  insert(a, reference);
  // Loading is what brings the layer in as "PLAN|Walls", the reference's name and a bar before its
  // own. If it failed, the purge check below would prove nothing, so the test stops here.
  ASSERT_EQ(OdDbXRefMan::load(reference), eOk);
  SymbolTableStorage storage = layersOf(a);
  ASSERT_TRUE(storage.hasRecordName(u"PLAN|Walls"));
  storage.purgeRecords();
  // Only UNUSED goes. USED is held by the line drawn on it, and the two names with a bar stay,
  // whether or not a reference stands behind them.
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"0", u"USED", u"UNUSED|NOT", u"PLAN|Walls"}));
}

}  // namespace
