// The drawing settings object: its record, writing a store into a drawing and reading it back, and whole
// drawings with objects of every base class saved and reopened.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbProxy.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "YlRcBaseDocReactor.h"
#include "kit_env.h"

namespace {

// Stores are compared through their saved bytes, so a check covers whatever save writes without
// listing fields. The bytes are copied out because the filer that holds them is gone when the
// function returns.
std::vector<uint8_t> imageOf(const TZDataStore& store) {
  TZMemFiler f;
  store.save(f);
  return std::vector<uint8_t>(f.getBuffer(), f.getBuffer() + f.getSize());
}

// A store that differs from the defaults in each of its three parts.
void changeStore(TZDataStore& s) {
  // The tests that look for a refused, lost or reset store need these values to stay different
  // from the defaults. Units, for instance, is 1000 in an untouched store. Other tests also
  // compare Units with 100.0 and Standard with 2 as literals, so a change here has to be repeated
  // there.
  s.common.Units = 100.0;
  s.common.DimPrecision = 3;
  s.concrete.Standard = 2;
  s.concrete.setConcreteClass(u"C30/37");
  s.documentation.setLogoDwgName(u"Firm.dwg");
}

// Looks the key up without creating anything, so a null id tells the caller that the drawing has
// no settings entry. The class of the object behind the id is not checked; callers do that
// themselves.
OdDbObjectId settingsEntry(OdDbDatabase* db) {
  OdDbDictionaryPtr dict = db->getNamedObjectsDictionaryId().safeOpenObject();
  return dict->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY));
}

TEST(DrawingSettingRecord, WritesVersionLengthBlockAndFormwork) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  TZDataStore store;
  changeStore(store);
  // Attaching hands the reference made by new to the smart pointer; without it the pointer would
  // add a second one and the object would never be freed.
  YlShDrawingSettingPtr setting(new YlShDrawingSetting(&store), kOdRxObjAttach);
  // Layer zero merely supplies a non-null id that a new database already has, so that the pointer
  // in the record can be told from an empty one.
  setting->setActualFormwork(db->getLayerZeroId());

  OdDbMemoryFilerPtr f = newFiler();
  setting->dwgOutFields(f.get());
  rewind(f.get());
  // The qualified call runs only the OdDbObject part of the reading, on an object used for nothing
  // else. It moves the filer past the common object data, so that the next integer is the first
  // one of the derived classes.
  static_cast<OdDbObject*>(OdDbXrecord::createObject().get())->OdDbObject::dwgInFields(f.get());
  // The first four integers belong to the two object levels between OdDbObject and the settings
  // class; 23 and 1 are the version pair of the settings record itself. The order is part of the
  // stored format.
  const std::vector<OdInt32> levels = {31, 1001, 31, 1, 23, 1};
  for (OdInt32 v : levels) EXPECT_EQ(f->rdInt32(), v);
  const std::vector<uint8_t> image = imageOf(store);
  // Fatal on purpose: with a wrong length the block read below would take the wrong number of
  // bytes and the later checks would say nothing useful.
  ASSERT_EQ(f->rdInt32(), static_cast<OdInt32>(image.size()));
  std::vector<uint8_t> block(image.size());
  f->rdBytes(block.data(), static_cast<OdUInt32>(block.size()));
  EXPECT_EQ(block, image);
  EXPECT_EQ(f->rdSoftPointerId(), db->getLayerZeroId());
  // Being at the end shows that the soft pointer is the last thing in the record.
  EXPECT_TRUE(f->atEnd());

  // The bytes just checked by hand are now read by the class itself, so the layout above and
  // dwgInFields are held to the same record.
  rewind(f.get());
  YlShDrawingSettingPtr copy = YlShDrawingSetting::createObject();
  ASSERT_EQ(copy->dwgInFields(f.get()), eOk);
  TZDataStore back;
  copy->getData(back);
  EXPECT_EQ(imageOf(back), image);
  EXPECT_EQ(copy->getActualFormwork(), db->getLayerZeroId());
}

TEST(DrawingSettingRecord, RefusedRecordsLeaveTheObjectUnchanged) {
  struct Row {
    const char* what;
    std::vector<OdInt32> tail;  // after the two object levels
    OdResult result;
    // With a block: its bytes and a soft pointer end the record, so only the block is wrong.
    std::optional<std::vector<uint8_t>> block = std::nullopt;
  };
  // The two version rows carry length 0, which with an accepted version gives eInvalidInput, as
  // the empty block shows; eMakeMeProxy therefore means that the version is judged before the
  // length. The last row has a length that matches its 8 bytes, yet a whole store cannot be read
  // from them.
  const Row rows[] = {
      {"version 23, 2", {23, 2, 0}, eMakeMeProxy},
      {"version 22, 1", {22, 1, 0}, eMakeMeProxy},
      {"negative length", {23, 1, -5}, eInvalidInput},
      {"length beyond the data", {23, 1, 100000}, eInvalidInput},
      {"empty block", {23, 1, 0}, eInvalidInput, std::vector<uint8_t>{}},
      {"block of only the store's two first values", {23, 1, 8}, eInvalidInput,
       std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TZDataStore store;
    changeStore(store);
    // The object starts with changed values, so a read that reset it to defaults or copied part of
    // a bad block before failing would show in the final comparison.
    YlShDrawingSettingPtr setting(new YlShDrawingSetting(&store), kOdRxObjAttach);
    OdDbMemoryFilerPtr f = newFiler();
    // The common object data comes from the real writer and only what follows is made by hand, so
    // reading reaches the part under test before it can fail.
    static_cast<OdDbObject*>(setting.get())->OdDbObject::dwgOutFields(f.get());
    for (OdInt32 v : {31, 1001, 31, 1}) f->wrInt32(v);
    for (OdInt32 v : r.tail) f->wrInt32(v);
    if (r.block) {
      f->wrBytes(r.block->data(), static_cast<OdUInt32>(r.block->size()));
      f->wrSoftPointerId(OdDbObjectId());
    }
    rewind(f.get());
    EXPECT_EQ(setting->dwgInFields(f.get()), r.result);
    TZDataStore after;
    setting->getData(after);
    EXPECT_EQ(imageOf(after), imageOf(store));
  }
}

TEST(DrawingSettingRecord, DefaultsAndNullSource) {
  YlShDrawingSettingPtr setting = YlShDrawingSetting::createObject();
  EXPECT_TRUE(setting->getActualFormwork().isNull());
  TZDataStore defaults, held;
  // A null source is accepted and leaves the object with a default store.
  setting->setData(nullptr);
  setting->getData(held);
  EXPECT_EQ(imageOf(held), imageOf(defaults));
  EXPECT_EQ(setting->ifcOutFields(nullptr), 3);
  EXPECT_EQ(setting->getData(nullptr, nullptr), 3);
}

// ---- between a store and a drawing

TEST(SettingsInDrawing, WriteCreatesReusesAndReplacesTheEntry) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  TZDataStore store;
  changeStore(store);

  YlRcBaseDocReactor::saveSettingsToDrawing(db.get(), &store);
  const OdDbObjectId first = settingsEntry(db.get());
  ASSERT_FALSE(first.isNull());

  // Scale changes between the two saves, so the check further down can tell an updated entry from
  // one that was merely left alone.
  store.common.Scale = 20.0;
  YlRcBaseDocReactor::saveSettingsToDrawing(db.get(), &store);
  // The same id means that the existing object was written to, not swapped for a new one, so ids
  // kept elsewhere stay valid.
  EXPECT_EQ(settingsEntry(db.get()), first);
  YlShDrawingSettingPtr setting = first.safeOpenObject();
  TZDataStore held;
  setting->getData(held);
  EXPECT_EQ(held.common.Scale, 20.0);
  setting.release();

  // Another class under the key is replaced by a settings object.
  OdDbDatabasePtr other = OdDbDatabase::create();
  {
    // The dictionary is open for write only inside this block; it has to be closed again before
    // saveSettingsToDrawing works on the same dictionary.
    OdDbDictionaryPtr dict = other->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    dict->setAt(OdString(YLRC_DRAWING_SETTINGS_KEY), OdDbXrecord::createObject().get());
  }
  YlRcBaseDocReactor::saveSettingsToDrawing(other.get(), &store);
  // The entry is looked up again because the replacement is a different object from the record put
  // there above.
  OdDbObjectPtr entry = settingsEntry(other.get()).safeOpenObject();
  EXPECT_TRUE(entry->isKindOf(YlShDrawingSetting::desc()));
  EXPECT_TRUE(YlShDrawingSetting::cast(entry.get())->getActualFormwork().isNull());

  EXPECT_NO_THROW(YlRcBaseDocReactor::saveSettingsToDrawing(nullptr, &store));
}

TEST(SettingsInDrawing, ReadCopiesTheDrawingsStoreAndMarksItLoaded) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  TZDataStore store;
  changeStore(store);
  YlRcBaseDocReactor::saveSettingsToDrawing(db.get(), &store);

  YlTzBaseDocData data(nullptr);
  // Only the database goes in as a source: the values checked below can have come from nowhere but
  // the settings object, since data began with a default store.
  YlRcBaseDocReactor::loadSettingsFromDrawing(db.get(), &data);
  EXPECT_TRUE(data.loaded);
  EXPECT_EQ(data.store.common.Units, 100.0);
  EXPECT_EQ(data.store.concrete.Standard, 2);

  // Without a database nothing is marked; without data nothing happens.
  YlTzBaseDocData none(nullptr);
  YlRcBaseDocReactor::loadSettingsFromDrawing(nullptr, &none);
  EXPECT_FALSE(none.loaded);
  EXPECT_NO_THROW(YlRcBaseDocReactor::loadSettingsFromDrawing(db.get(), nullptr));
}

TEST(SettingsInDrawing, NamesTheDrawingLacksAreReplaced) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  YlTzBaseDocData data(nullptr);
  // A reference into data.store, so the checks after the load see the names as they were changed
  // in place.
  TZDataConcrete& c = data.store.concrete;
  // Missing and existing names are mixed on purpose. NOSUCHTYPE must become ByBlock while
  // Continuous stays, and the unknown text styles must become Standard; a null style name ends as
  // Standard too.
  c.dataNetDraw.setNetInCutLineType(u"NOSUCHTYPE");
  c.dataNetDraw.setBinderNetInCutLineType(u"Continuous");
  c.dataItemingBar.setTextStyleNumItem(u"NoSuchStyle");
  c.dataItemingBar.setTextStyleDescItem(u"Standard");
  c.dataItemingNet.setTextStyleNumItem(u"Other");
  c.dataItemingNet.setTextStyleDescItem(nullptr);
  c.dataConcreteDim.setDimTextStyle(u"Gone");
  c.Standard = 4;

  // The new database has no settings object, so this call copies no store, but it still checks the
  // names against the drawing and marks the data loaded.
  YlRcBaseDocReactor::loadSettingsFromDrawing(db.get(), &data);
  EXPECT_TRUE(data.loaded);
  EXPECT_EQ(c.Standard, 4);  // no settings object: the store keeps what it had
  EXPECT_EQ(OdString(c.dataNetDraw.getNetInCutLineType()), OdString(u"ByBlock"));
  EXPECT_EQ(OdString(c.dataNetDraw.getBinderNetInCutLineType()), OdString(u"Continuous"));
  EXPECT_EQ(OdString(c.dataItemingBar.getTextStyleNumItem()), OdString(u"Standard"));
  EXPECT_EQ(OdString(c.dataItemingBar.getTextStyleDescItem()), OdString(u"Standard"));
  EXPECT_EQ(OdString(c.dataItemingNet.getTextStyleNumItem()), OdString(u"Standard"));
  EXPECT_EQ(OdString(c.dataItemingNet.getTextStyleDescItem()), OdString(u"Standard"));
  EXPECT_EQ(OdString(c.dataConcreteDim.getDimTextStyle()), OdString(u"Standard"));
  // Without a settings object the documentation texts are refreshed.
  EXPECT_EQ(OdString(data.store.documentation.getUserValue(0)), OdString(u"..."));
}

// ---- whole drawings

struct DrawingFile : ::testing::Test {
  // The version is a global that one test raises. Restoring it here also covers a test that leaves
  // early on a fatal assertion; otherwise later tests would write their objects with the raised
  // number.
  void TearDown() override { g_testLevelVersion = kTestLevelVersion; }

  // A drawing with a settings object and one object of each test class, each with its own value.
  OdDbDatabasePtr makeDrawing() {
    // Both containers are opened for write and closed when the function returns, so the caller
    // gets a drawing that is ready to be saved.
    OdDbDatabasePtr db = OdDbDatabase::create();
    TZDataStore store;
    changeStore(store);
    YlRcBaseDocReactor::saveSettingsToDrawing(db.get(), &store);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The counter numbers the objects in order of creation: 10, 11 and 12 for the entities, 13 to
    // 15 for the dictionary objects and 16 for the table body. The tests hold such numbers as
    // literals, so a new object belongs at the end.
    OdInt32 value = 10;
    auto entity = [&](OdDbEntityPtr e) {
      e->setDatabaseDefaults(db.get());
      ms->appendOdDbEntity(e.get());
    };
    TestTzEntityPtr tz = TestTzEntity::createObject();
    tz->value = value++;
    entity(tz);
    TestRcEntityPtr rc = TestRcEntity::createObject();
    rc->value = value++;
    entity(rc);
    TestShEntityPtr sh = TestShEntity::createObject();
    sh->value = value++;
    entity(sh);
    OdDbDictionaryPtr dict = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    auto object = [&](const char16_t* key, OdDbObjectPtr o) { dict->setAt(OdString(key), o.get()); };
    TestTzObjectPtr tzo = TestTzObject::createObject();
    tzo->value = value++;
    object(u"TZ", tzo);
    TestRcObjectPtr rco = TestRcObject::createObject();
    rco->value = value++;
    object(u"RC", rco);
    TestShObjectPtr sho = TestShObject::createObject();
    sho->value = value++;
    object(u"SH", sho);
    TestTableBodyPtr body = TestTableBody::createObject();
    // The body has a second value of its own, 42, apart from the counter's 16, so that data of the
    // table body class can be checked separately.
    body->setBodyValue(42);
    body->value = value++;
    object(u"BODY", body);
    return db;
  }
};

TEST_F(DrawingFile, SavesReopensAndComparesEqual) {
  OdDbDatabasePtr db = makeDrawing();
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  ASSERT_FALSE(back.isNull());
  // Comparing a second save with the first covers data that the checks below do not look at:
  // anything lost, added or reordered by the load changes the bytes.
  EXPECT_EQ(odDbSaveDrawing(back.get()), saved);

  // Every object came back as its own class with its value.
  OdDbDictionaryPtr dict = back->getNamedObjectsDictionaryId().safeOpenObject();
  struct Row {
    const char16_t* key;
    OdRxClass* cls;
    OdInt32 value;
  };
  const Row rows[] = {{u"TZ", TestTzObject::desc(), 13},
                      {u"RC", TestRcObject::desc(), 14},
                      {u"SH", TestShObject::desc(), 15},
                      {u"BODY", TestTableBody::desc(), 16}};
  for (const Row& r : rows) {
    OdDbObjectPtr o = dict->getAt(OdString(r.key), OdDb::kForRead);
    ASSERT_FALSE(o.isNull());
    // isA gives the exact run-time class, so a proxy or an object of a parent class fails here,
    // where isKindOf would let a derived class pass.
    EXPECT_EQ(o->isA(), r.cls);
  }
  EXPECT_EQ(TestTableBody::cast(dict->getAt(OdString(u"BODY"), OdDb::kForRead).get())->bodyValue(), 42);
  YlShDrawingSettingPtr setting = settingsEntry(back.get()).safeOpenObject();
  TZDataStore held, expected;
  changeStore(expected);
  setting->getData(held);
  EXPECT_EQ(imageOf(held), imageOf(expected));

  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  std::vector<OdInt32> values;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    // An entity is tried against all three classes without an else. Three values in the result
    // therefore also show that no entity matched two of the casts.
    if (auto t = TestTzEntity::cast(e.get()); !t.isNull()) values.push_back(t->value);
    if (auto t = TestRcEntity::cast(e.get()); !t.isNull()) values.push_back(t->value);
    if (auto t = TestShEntity::cast(e.get()); !t.isNull()) values.push_back(t->value);
  }
  EXPECT_EQ(values, (std::vector<OdInt32>{10, 11, 12}));
}

TEST_F(DrawingFile, TheSettingsObjectHasNoDxfDataOfItsOwn) {
  OdDbDatabasePtr db = makeDrawing();
  const std::string dxf = odDbSaveDxf(db.get());
  EXPECT_NE(dxf.find("YLSHDRAWINGSETTING"), std::string::npos);
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  ASSERT_FALSE(back.isNull());
  // cast yields null for an object of another class, so the assertion below also fails if the
  // entry came back as a proxy.
  YlShDrawingSettingPtr setting = YlShDrawingSetting::cast(settingsEntry(back.get()).openObject().get());
  ASSERT_FALSE(setting.isNull());
  TZDataStore held, defaults;
  setting->getData(held);
  // The drawing was made with changed settings, yet the store read back is the default one: the
  // object survives a DXF round trip, its data does not.
  EXPECT_EQ(imageOf(held), imageOf(defaults));
}

TEST_F(DrawingFile, ObjectsOfANewerClassVersionAreRefusedAndKept) {
  // Raised for writing only. The objects are saved with a version one above what the classes
  // accept once the global is set back, and that has to happen before the load.
  g_testLevelVersion = kTestLevelVersion + 1;
  OdDbDatabasePtr db = makeDrawing();
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db.get());
  g_testLevelVersion = kTestLevelVersion;
  std::vector<OdString> warnings;
  OdDbFileReadOptions options;
  // The reader adds to this vector through the pointer, so it must live until the load has
  // returned.
  options.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), options);
  ASSERT_FALSE(back.isNull());
  OdDbDictionaryPtr dict = back->getNamedObjectsDictionaryId().safeOpenObject();
  for (const char16_t* key : {u"TZ", u"RC", u"SH", u"BODY"}) {
    OdDbObjectPtr o = dict->getAt(OdString(key), OdDb::kForRead);
    ASSERT_FALSE(o.isNull());
    // Refusal does not drop the object: its key still leads to a proxy that holds the data.
    EXPECT_TRUE(o->isAProxy());
  }
  EXPECT_FALSE(warnings.empty());
  // Kept as they were: saving again gives the same file.
  EXPECT_EQ(odDbSaveDrawing(back.get()), saved);
}

}  // namespace
