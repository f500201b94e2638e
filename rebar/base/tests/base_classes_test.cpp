// The base classes: registration, level headers, id arrays, the graphic-properties block.
#include <gtest/gtest.h>

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "kit_env.h"
#include "win/text.h"

namespace {

// One kit for the whole program (the drawing settings tests use it too).
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new BaseKitEnvironment);

// The Int32 values a filer holds from its position to its end (strict: anything else fails the test).
std::vector<OdInt32> int32sToEnd(OdDbMemoryFiler* f) {
  std::vector<OdInt32> out;
  while (!f->atEnd()) out.push_back(f->rdInt32());
  return out;
}

// What an object's own levels wrote: the full stream without the kit part.
template <class KitPart>
OdDbMemoryFilerPtr levelPart(const OdDbObject* object) {
  OdDbMemoryFilerPtr all = newFiler();
  object->dwgOutFields(all.get());
  OdDbMemoryFilerPtr kit = newFiler();
  // The qualified call bypasses virtual dispatch, so only the kit's fields are written. KitPart
  // must therefore be the kit class directly under the object's root: OdDbEntity for entities,
  // OdDbObject for the rest.
  static_cast<const KitPart*>(object)->KitPart::dwgOutFields(kit.get());
  OdDbMemoryFilerPtr rest = newFiler();
  // Cutting by length works because every level calls its parent first, which makes the kit part
  // an exact prefix of the full stream.
  std::vector<OdUInt8> data(all->data().begin() + kit->data().size(), all->data().end());
  rest->setData(data);
  return rest;
}

TEST(BaseClasses, RegisteredWithTheirParentsAndValues) {
  struct Row {
    OdRxClass* cls;
    const char16_t* name;
    OdRxClass* parent;
    int dwgVersion, maintVersion, proxyFlags;
    const char16_t* dxfName;
    const char16_t* appName;
  };
  // The parent column holds the direct parent, so a class hung one level too high or too low fails
  // here. The last row must agree with the arguments of the registration macro in
  // YlShDrawingSetting.cpp, where 23 and 1 are also the version and maintenance values filed in
  // the record.
  const Row rows[] = {
      {YlTzEntity::desc(), u"YlTzEntity", OdDbEntity::desc(), 0, 0, 0, u"", u""},
      {YlTzObject::desc(), u"YlTzObject", OdDbObject::desc(), 0, 0, 0, u"", u""},
      {YlRcEntity::desc(), u"YlRcEntity", YlTzEntity::desc(), 0, 0, 0, u"", u""},
      {YlShEntity::desc(), u"YlShEntity", YlTzEntity::desc(), 0, 0, 0, u"", u""},
      {YlRcObject::desc(), u"YlRcObject", YlTzObject::desc(), 0, 0, 0, u"", u""},
      {YlShObject::desc(), u"YlShObject", YlTzObject::desc(), 0, 0, 0, u"", u""},
      {YlShTableBody::desc(), u"YlShTableBody", YlShObject::desc(), 0, 0, 0, u"", u""},
      {YlShDrawingSetting::desc(), u"YlShDrawingSetting", YlShObject::desc(), 23, 1, 1, u"YLSHDRAWINGSETTING",
       u"YlShDrawingSetting | Description: MOBREL+ RC"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(win::utf16ToUtf8(r.name));
    ASSERT_NE(r.cls, nullptr);
    EXPECT_EQ(r.cls->name(), OdString(r.name));
    EXPECT_EQ(r.cls->myParent(), r.parent);
    // Starts at -1, a value no row expects, so a call that never fills the output is noticed even
    // where 0 is expected.
    int maint = -1;
    EXPECT_EQ(r.cls->getClassVersion(&maint), r.dwgVersion);
    EXPECT_EQ(maint, r.maintVersion);
    EXPECT_EQ(r.cls->proxyFlags(), r.proxyFlags);
    EXPECT_EQ(r.cls->dxfName(), OdString(r.dxfName));
    EXPECT_EQ(r.cls->appName(), OdString(r.appName));
    EXPECT_EQ(r.cls->customFlags(), 0);
  }
  // The abstract levels make nothing; the settings object is concrete.
  EXPECT_TRUE(YlTzEntity::createObject().isNull());
  EXPECT_TRUE(YlTzObject::createObject().isNull());
  EXPECT_TRUE(YlRcEntity::createObject().isNull());
  EXPECT_TRUE(YlShEntity::createObject().isNull());
  EXPECT_TRUE(YlShTableBody::createObject().isNull());
  EXPECT_FALSE(YlShDrawingSetting::createObject().isNull());
}

// Each block needs its FAIL: without it, a call that throws nothing would pass unnoticed. FAIL
// also returns from the test, so the later blocks run only if the earlier ones threw.
TEST(BaseClasses, RegistrationErrorsAreKitErrors) {
  try {
    // The class is already registered when the tests run, so this is a second registration.
    YlTzEntity::rxInit();
    FAIL() << "registered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);
  }
  try {
    TestUnregistered::rxUninit();
    FAIL() << "unregistered an unknown class";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
  try {
    // Creating an object of a class that was never registered gives the same code as unregistering
    // it, not a null pointer as the abstract classes do.
    TestUnregistered::createObject();
    FAIL() << "created an unregistered class";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
}

TEST(BaseClasses, CastAndQueryFollowTheClassTree) {
  OdDbObjectPtr e = TestShEntity::createObject();
  EXPECT_EQ(YlTzEntity::cast(e.get()).get(), e.get());
  EXPECT_EQ(YlShEntity::cast(e.get()).get(), e.get());
  // YlRcEntity and YlShEntity are siblings under YlTzEntity, so a cast from one branch to the
  // other gives null rather than an error.
  EXPECT_TRUE(YlRcEntity::cast(e.get()).isNull());
  EXPECT_TRUE(YlTzObject::cast(e.get()).isNull());
  EXPECT_TRUE(YlTzEntity::cast(nullptr).isNull());
  OdDbObjectPtr body = TestTableBody::createObject();
  EXPECT_TRUE(body->isKindOf(YlShObject::desc()));
  EXPECT_TRUE(body->isKindOf(YlTzObject::desc()));
}

TEST(BaseClasses, DefaultAnswersOfTheBases) {
  TestRcEntityPtr rc = TestRcEntity::createObject();
  // The pointer starts at a known buffer so that the check below can prove getDescString left its
  // output argument alone.
  char16_t marker[] = u"x";
  char16_t* text = marker;
  EXPECT_EQ(rc->getDescString(Mobrel::TextSymbol(1), text), 3);
  EXPECT_EQ(text, marker);
  EXPECT_EQ(rc->getData(nullptr, nullptr), 3);
  EXPECT_EQ(TestTzObject::createObject()->getData(nullptr, nullptr), 3);

  OdDbDatabasePtr db = OdDbDatabase::create();
  // A real id goes in, so the null found afterwards shows that getFormworkId clears its argument.
  // getCutViewId behaves differently: it leaves the array it is given as it was.
  OdDbObjectId id = db->getLayerZeroId();
  rc->getFormworkId(id);
  EXPECT_TRUE(id.isNull());
  OdArray<OdDbObjectId> views;
  views.append(db->getLayerZeroId());
  rc->getCutViewId(views);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0], db->getLayerZeroId());
}

// Each level writes 31 and its version after its parent; the test class adds 31, 1 and its value.
TEST(LevelHeader, EveryLevelWritesMarkerAndVersion) {
  struct Row {
    const char* name;
    OdDbObjectPtr object;
    bool entity;
    std::vector<OdInt32> expected;
  };
  TestTableBodyPtr body = TestTableBody::createObject();
  // A value other than the default shows where the table body files its own field: 77 has to
  // appear right after that level's 31 and 2.
  body->setBodyValue(77);
  // Read each list in pairs of marker and version, root first. For YlShTableBody, 31, 1001 is the
  // root, 31, 1 is YlShObject, 31, 2, 77 is the table body with its value, and 31, 1, 0 is the
  // test class. A new field or a changed version at any level changes every list below it.
  std::vector<Row> rows = {
      {"YlTzEntity", TestTzEntity::createObject(), true, {31, 1001, 31, 1, 0}},
      {"YlRcEntity", TestRcEntity::createObject(), true, {31, 1001, 31, 1, 31, 1, 0}},
      {"YlShEntity", TestShEntity::createObject(), true, {31, 1001, 31, 2, 31, 1, 0}},
      {"YlTzObject", TestTzObject::createObject(), false, {31, 1001, 31, 1, 0}},
      {"YlRcObject", TestRcObject::createObject(), false, {31, 1001, 31, 1, 31, 1, 0}},
      {"YlShObject", TestShObject::createObject(), false, {31, 1001, 31, 1, 31, 1, 0}},
      {"YlShTableBody", body, false, {31, 1001, 31, 1, 31, 2, 77, 31, 1, 0}},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The kit part is a template argument, fixed at compile time, so the row's flag has to choose
    // between the two instantiations.
    OdDbMemoryFilerPtr part = r.entity ? levelPart<OdDbEntity>(r.object.get()) : levelPart<OdDbObject>(r.object.get());
    EXPECT_EQ(int32sToEnd(part.get()), r.expected);

    // And reads back what it wrote, to the last field.
    OdDbMemoryFilerPtr f = newFiler();
    r.object->dwgOutFields(f.get());
    rewind(f.get());
    // The copy is made through the object's runtime class, so the reader is the same concrete type
    // as the writer.
    OdDbObjectPtr copy = r.object->isA()->create();
    ASSERT_EQ(OdDbObject::cast(copy.get())->dwgInFields(f.get()), eOk);
    // A level that reads fewer values than it wrote would leave some behind here.
    EXPECT_TRUE(f->atEnd());
  }
}

// Streams built by hand: the kit part of a fresh object, then the given Int32 values.
OdDbMemoryFilerPtr streamOf(const OdDbObject* kitSource, bool entity, const std::vector<OdInt32>& values,
                            OdDb::FilerType type = OdDb::kFileFiler) {
  // The type matters to the reader, not to the bytes: YlTzEntity::dwgInFields asks the filer for
  // it when deciding whether to expect two extra values.
  OdDbMemoryFilerPtr f = newFiler(type);
  if (entity)
    static_cast<const OdDbEntity*>(kitSource)->OdDbEntity::dwgOutFields(f.get());
  else
    kitSource->OdDbObject::dwgOutFields(f.get());
  for (OdInt32 v : values) f->wrInt32(v);
  rewind(f.get());
  return f;
}

TEST(LevelHeader, OldLayoutOnlyForDeepClonesOutsideADatabase) {
  struct Row {
    const char* what;
    OdDb::FilerType type;
    OdInt32 first;
    bool inDatabase;
    size_t consumed;  // Int32 values read by the YlTzEntity level
  };
  // The first row meets all three conditions for the longer layout; each of the others breaks
  // exactly one of them and must fall back to two values.
  const Row rows[] = {
      {"deep clone, not 31, outside", OdDb::kDeepCloneFiler, 7, false, 4},
      {"deep clone, 31, outside", OdDb::kDeepCloneFiler, 31, false, 2},
      {"deep clone, not 31, in a database", OdDb::kDeepCloneFiler, 7, true, 2},
      {"file filer, not 31, outside", OdDb::kFileFiler, 7, false, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OdDbDatabasePtr db = OdDbDatabase::create();
    TestTzEntityPtr e = TestTzEntity::createObject();
    OdDbObjectId id;
    if (r.inDatabase) {
      // Appending to model space gives the entity a database, which is the condition this row
      // changes.
      OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      id = ms->appendOdDbEntity(e.get());
    }
    // Level values, then a tail that tells how far the level read.
    std::vector<OdInt32> values = {r.first, 1001, 55, 66, 31, 1, 123};
    OdDbMemoryFilerPtr f = streamOf(e.get(), true, values, r.type);
    // The qualified call runs the root level alone; a virtual call would let the derived levels
    // eat the tail that is measured below.
    ASSERT_EQ(e->YlTzEntity::dwgInFields(f.get()), eOk);
    std::vector<OdInt32> rest = int32sToEnd(f.get());
    // Seven values go in. The longer layout takes four and leaves 31, 1, 123; the normal header
    // takes two and leaves five, starting at 55.
    EXPECT_EQ(rest.size(), values.size() - r.consumed);
  }
}

TEST(LevelHeader, TableBodyRefusesVersionsAboveTwo) {
  struct Row {
    OdInt32 version;
    OdResult result;
    OdInt32 valueAfter;  // the value member after reading (5 before)
  };
  // Versions 1 and 2 both read the value 9. For 3 and -1 the level stops before the value, so the
  // member keeps its 5.
  const Row rows[] = {{2, eOk, 9}, {1, eOk, 9}, {3, eMakeMeProxy, 5}, {-1, eMakeMeProxy, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    TestTableBodyPtr body = TestTableBody::createObject();
    body->setBodyValue(5);
    OdDbMemoryFilerPtr f = streamOf(body.get(), false, {31, 1001, 31, 1, 31, r.version, 9});
    EXPECT_EQ(body->YlShTableBody::dwgInFields(f.get()), r.result);
    // The version member takes the stream's value even when the read is refused, so it does not
    // show that the rest was loaded.
    EXPECT_EQ(body->bodyVersion(), r.version);
    EXPECT_EQ(body->bodyValue(), r.valueAfter);
  }
  // DXF input reads nothing at this level.
  TestTableBodyPtr body = TestTableBody::createObject();
  // A null filer is enough because this level never touches it.
  EXPECT_EQ(body->YlShTableBody::dxfInFields(nullptr), eOk);
}

// ---- id arrays

struct IdFixture : ::testing::Test {
  void SetUp() override {
    db = OdDbDatabase::create();
    ids = {db->getLayerZeroId(), db->getLinetypeByLayerId(), db->getLinetypeByBlockId(),
           db->getLinetypeContinuousId(), db->getTextStyleStandardId()};
  }
  // Returns a raw array the caller owns, because readPtr may delete it and put another in its
  // place. The numbers are indexes into ids, from 0 to 4.
  OdArray<OdDbObjectId>* arrayOf(std::initializer_list<int> which) {
    auto* a = new OdArray<OdDbObjectId>;
    for (int i : which) a->append(ids[i]);
    return a;
  }
  OdDbDatabasePtr db;
  std::vector<OdDbObjectId> ids;
};

TEST_F(IdFixture, WriteByKind) {
  // Position in this table is the kind number, so the order must match the cases in writeId and
  // readId.
  const OdDbMemoryFiler::FieldType kinds[] = {OdDbMemoryFiler::kHardPointerId, OdDbMemoryFiler::kSoftPointerId,
                                              OdDbMemoryFiler::kHardOwnershipId,
                                              OdDbMemoryFiler::kSoftOwnershipId};
  std::unique_ptr<OdArray<OdDbObjectId>> two(arrayOf({0, 1}));
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    OdDbMemoryFilerPtr f = newFiler();
    EXPECT_EQ(YlTzEntity::writePtr(two.get(), f.get(), kind), eOk);
    rewind(f.get());
    EXPECT_EQ(f->rdInt32(), 2);
    // The field type is looked at before anything reads it: the id alone would not show which of
    // the four reference types was filed.
    EXPECT_EQ(f->nextFieldType(), kinds[kind]);
  }
  // Null and empty arrays both write a single 0; a kind outside 0-3 writes the count only.
  OdArray<OdDbObjectId> empty;
  const OdArray<OdDbObjectId>* nullOrEmpty[] = {nullptr, &empty};
  for (const OdArray<OdDbObjectId>* a : nullOrEmpty) {
    OdDbMemoryFilerPtr f = newFiler();
    YlTzEntity::writePtr(a, f.get(), 0);
    rewind(f.get());
    EXPECT_EQ(int32sToEnd(f.get()), std::vector<OdInt32>{0});
  }
  OdDbMemoryFilerPtr f = newFiler();
  YlTzEntity::writePtr(two.get(), f.get(), 7);
  rewind(f.get());
  EXPECT_EQ(int32sToEnd(f.get()), std::vector<OdInt32>{2});
}

TEST_F(IdFixture, ReadReplacesTheArrayWithWhatTheStreamHolds) {
  std::unique_ptr<OdArray<OdDbObjectId>> three(arrayOf({2, 3, 4}));
  OdDbMemoryFilerPtr f = newFiler();
  YlTzEntity::writePtr(three.get(), f.get(), 1);
  rewind(f.get());
  // The target starts longer than the stream's three ids, so ids left over from before would show
  // in the size.
  OdArray<OdDbObjectId>* target = arrayOf({0, 1, 2, 3, 4});
  TestTzObjectPtr o = TestTzObject::createObject();
  // Called on an object, this also covers the forwarding from YlTzObject to YlTzEntity.
  ASSERT_EQ(o->readPtr(target, f.get(), 1), eOk);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->size(), 3u);
  EXPECT_EQ((*target)[0], ids[2]);
  EXPECT_EQ((*target)[1], ids[3]);
  EXPECT_EQ((*target)[2], ids[4]);
  // This frees the array readPtr allocated; the five-id array was deleted inside the call.
  delete target;
}

TEST_F(IdFixture, ReadOfAZeroCountEmptiesAnExistingArray) {
  OdDbMemoryFilerPtr f = newFiler();
  YlTzEntity::writePtr(nullptr, f.get(), 0);
  rewind(f.get());
  OdArray<OdDbObjectId>* old = arrayOf({0, 1});
  OdArray<OdDbObjectId>* target = old;
  ASSERT_EQ(YlTzEntity::readPtr(target, f.get(), 0), eOk);
  // The pointer itself must be unchanged: for a zero count the array is cleared in place, not
  // replaced.
  EXPECT_EQ(target, old);
  EXPECT_TRUE(target->isEmpty());
  delete target;

  rewind(f.get());
  OdArray<OdDbObjectId>* none = nullptr;
  ASSERT_EQ(YlTzEntity::readPtr(none, f.get(), 0), eOk);
  // With no array to clear, none is allocated, so callers must be ready for null after a
  // successful read.
  EXPECT_EQ(none, nullptr);
}

TEST_F(IdFixture, HostileCountsAreRefusedAndTheArrayKept) {
  struct Row {
    const char* what;
    std::vector<OdInt32> stream;  // count, then filler values
  };
  // The negative count fails the sign test and the million exceeds the bytes left. A count of 3
  // with one id behind it has to fail too, whether at the byte limit or when the ids run out
  // partway through the loop.
  const Row rows[] = {
      {"negative count", {-1}},
      {"count beyond the data", {1000000}},
      {"count above the ids present", {3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OdDbMemoryFilerPtr f = newFiler();
    for (OdInt32 v : r.stream) f->wrInt32(v);
    f->wrSoftPointerId(ids[0]);
    rewind(f.get());
    OdArray<OdDbObjectId>* old = arrayOf({0, 1});
    OdArray<OdDbObjectId>* target = old;
    // Only failure is required, not a certain code, since a refused count and a stream that ends
    // early can report different errors.
    EXPECT_NE(YlTzEntity::readPtr(target, f.get(), 1), eOk);
    // Same pointer and same size: ids read before a failure go into a separate array that is
    // dropped, so the caller's array never holds a partial result.
    EXPECT_EQ(target, old);
    EXPECT_EQ(target->size(), 2u);
    delete target;
  }
}

TEST_F(IdFixture, UnknownKindReadsTheCountAndNoIds) {
  OdDbMemoryFilerPtr f = newFiler();
  f->wrInt32(2);
  // A sentinel with two uses: it leaves enough data for the count of 2 to pass the size limit, and
  // finding it unread below proves that no id was taken.
  f->wrInt32(99);
  rewind(f.get());
  OdArray<OdDbObjectId>* target = arrayOf({0});
  ASSERT_EQ(YlTzEntity::readPtr(target, f.get(), 5), eOk);
  ASSERT_NE(target, nullptr);
  // The old single id is gone: even with an unknown kind, a non-zero count replaces the array,
  // here with an empty one.
  EXPECT_TRUE(target->isEmpty());
  EXPECT_EQ(f->rdInt32(), 99);
  delete target;
}

TEST(IdArraysDxf, WriteAndReadNothing) {
  OdArray<OdDbObjectId>* ids = nullptr;
  // The cast picks the DXF overload; a bare nullptr would fit the DWG one as well.
  EXPECT_EQ(YlTzEntity::writePtr(ids, static_cast<OdDbDxfFiler*>(nullptr), 0), eOk);
  EXPECT_EQ(YlTzEntity::readPtr(ids, static_cast<OdDbDxfFiler*>(nullptr), 0), eOk);
  EXPECT_EQ(ids, nullptr);
  // A non-null start value makes it visible that readBuffer leaves the pointer alone while
  // returning a size of 0.
  void* data = &ids;
  EXPECT_EQ(YlTzEntity::readBuffer(nullptr, data), 0u);
  EXPECT_EQ(data, static_cast<void*>(&ids));
}

// ---- graphic-properties block

struct GraphicBlock : ::testing::Test {
  void SetUp() override {
    db = OdDbDatabase::create();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::createObject();
    rec->setName(u"BARS");
    layer = layers->add(rec.get());
    // Despite its name, this holds the Continuous linetype. The tests need only a valid id that
    // differs from what a new entity has.
    dashed = db->getLinetypeContinuousId();
  }
  OdDbDatabasePtr db;
  OdDbObjectId layer, dashed;
};

// Fixes the order of the block for an entity with nothing set: version, linetype, linetype scale,
// line weight, colour index, layer. Reads must follow the same order, since the fields carry no
// names.
TEST_F(GraphicBlock, DefaultBlock) {
  TestShEntityPtr e = TestShEntity::createObject();
  OdDbMemoryFilerPtr f = newFiler();
  e->grDwgOutFields(f.get());
  rewind(f.get());
  EXPECT_EQ(f->rdInt32(), 2);
  EXPECT_TRUE(f->rdSoftPointerId().isNull());
  EXPECT_EQ(f->rdDouble(), 1.0);
  EXPECT_EQ(f->rdInt16(), -1);
  EXPECT_EQ(f->rdInt16(), 256);
  EXPECT_TRUE(f->rdSoftPointerId().isNull());
  EXPECT_TRUE(f->atEnd());
}

TEST_F(GraphicBlock, ReadingAppliesOnlyWithAValidLinetype) {
  struct Row {
    const char* what;
    OdInt32 version;
    bool linetype;
    bool layerGiven;
    bool expectStyleApplied;
    bool expectLayerApplied;
  };
  // Linetype and layer are judged separately. A null linetype holds back scale, line weight and
  // colour as well, yet the layer is still applied; a version 1 block applies the style and leaves
  // the layer alone.
  const Row rows[] = {
      {"linetype and layer", 2, true, true, true, true},
      {"null linetype, layer", 2, false, true, false, true},
      {"version 1: no layer element", 1, true, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OdDbMemoryFilerPtr f = newFiler();
    f->wrInt32(r.version);
    f->wrSoftPointerId(r.linetype ? dashed : OdDbObjectId());
    f->wrDouble(2.5);
    f->wrInt16(static_cast<OdInt16>(OdDb::kLnWt050));
    f->wrInt16(3);
    // Version 1 blocks end after the colour index, so the reader must check the version before it
    // asks for a layer.
    if (r.version > 1) f->wrSoftPointerId(r.layerGiven ? layer : OdDbObjectId());
    rewind(f.get());

    TestShEntityPtr e = TestShEntity::createObject();
    e->setDatabaseDefaults(db.get());
    ASSERT_EQ(e->grDwgInFields(f.get()), eOk);
    EXPECT_TRUE(f->atEnd());
    EXPECT_EQ(e->grVersion(), r.version);
    // The block's own members take the stream's values in every row, even where the entity does
    // not. With a null linetype, grLinetypeScale is 2.5 while the entity's linetypeScale must not
    // be.
    EXPECT_EQ(e->grLinetypeScale(), 2.5);
    EXPECT_EQ(e->grLineWeight(), OdDb::kLnWt050);
    EXPECT_EQ(e->grColorIndex(), 3);
    // Comparing against the flag tests both directions: a property that should be held back fails
    // the row if it was applied.
    EXPECT_EQ(e->linetypeId() == dashed, r.expectStyleApplied);
    EXPECT_EQ(e->linetypeScale() == 2.5, r.expectStyleApplied);
    EXPECT_EQ(e->colorIndex() == 3, r.expectStyleApplied);
    EXPECT_EQ(e->lineWeight() == OdDb::kLnWt050, r.expectStyleApplied);
    EXPECT_EQ(e->layerId() == layer, r.expectLayerApplied);
    EXPECT_EQ(e->grLayer() == layer, r.expectLayerApplied);
  }
}

TEST_F(GraphicBlock, SetParamsFromFeedsTheBlockNotTheEntity) {
  TestShEntityPtr source = TestShEntity::createObject();
  source->setDatabaseDefaults(db.get());
  source->setLayer(layer);
  source->setLinetype(dashed);
  source->setLinetypeScale(4.0);
  source->setLineWeight(OdDb::kLnWt025);
  source->setColorIndex(5);

  TestShEntityPtr e = TestShEntity::createObject();
  e->setDatabaseDefaults(db.get());
  e->setParamsFrom(source.get());
  // The entity's own layer and colour must stay as they were; the copied values show up only in
  // the block written below.
  EXPECT_NE(e->layerId(), layer);
  EXPECT_NE(e->colorIndex(), 5);

  OdDbMemoryFilerPtr f = newFiler();
  e->grDwgOutFields(f.get());
  rewind(f.get());
  EXPECT_EQ(f->rdInt32(), 2);
  EXPECT_EQ(f->rdSoftPointerId(), dashed);
  EXPECT_EQ(f->rdDouble(), 4.0);
  EXPECT_EQ(f->rdInt16(), static_cast<OdInt16>(OdDb::kLnWt025));
  EXPECT_EQ(f->rdInt16(), 5);
  EXPECT_EQ(f->rdSoftPointerId(), layer);
}

// Set on the shape itself (by id or by name), every property reaches the block its owner files; a value
// the entity refuses leaves the block as it was.
TEST_F(GraphicBlock, TheShapesOwnSettersKeepTheBlockCurrent) {
  // Both rows must end with the same block, because "BARS" and "Continuous" name the same records
  // as the two ids.
  const struct {
    const char* what;
    bool byName;
  } rows[] = {{"by id", false}, {"by name", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TestShEntityPtr e = TestShEntity::createObject();
    e->setDatabaseDefaults(db.get());
    // Names are looked up in the entity's own drawing.
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(e.get());
    if (r.byName) {
      e->setLayer(OdString(u"BARS"));
      e->setLinetype(OdString(u"Continuous"));
    } else {
      e->setLayer(layer);
      e->setLinetype(dashed);
    }
    e->setLinetypeScale(4.0);
    e->setLineWeight(OdDb::kLnWt025);
    e->setColorIndex(5);
    // The refused scale comes after a valid 4.0, so the 4.0 read back at the end proves that the
    // failed call did not reach the block.
    EXPECT_THROW(e->setLinetypeScale(0.0), OdError);
    OdCmColor red;
    red.setColorIndex(1);
    // Overrides the index 5 set just before, so the 1 expected at the end shows that setColor
    // updates the block as setColorIndex does.
    e->setColor(red);

    OdDbMemoryFilerPtr f = newFiler();
    e->grDwgOutFields(f.get());
    rewind(f.get());
    // Reading into a second entity checks what was actually filed, not what the first one holds in
    // memory.
    TestShEntityPtr back = TestShEntity::createObject();
    ASSERT_EQ(back->grDwgInFields(f.get()), eOk);
    EXPECT_EQ(back->grLayer(), layer);
    EXPECT_EQ(back->grLinetype(), dashed);
    EXPECT_EQ(back->grLinetypeScale(), 4.0);
    EXPECT_EQ(back->grLineWeight(), OdDb::kLnWt025);
    EXPECT_EQ(back->grColorIndex(), 1);
  }
}

TEST_F(GraphicBlock, AVersionOneShapeKeepsItsLevelVersionButWritesANewBlock) {
  TestShEntityPtr e = TestShEntity::createObject();
  // The second 31, 1 is the YlShEntity level at version 1, where a new object writes 2; the last
  // three values belong to the test class.
  OdDbMemoryFilerPtr f = streamOf(e.get(), true, {31, 1001, 31, 1, 31, 1, 0});
  ASSERT_EQ(e->dwgInFields(f.get()), eOk);
  EXPECT_EQ(e->grVersion(), 1);
  // The level header goes out again with the version that was read, so filing an old shape does
  // not raise it.
  EXPECT_EQ(int32sToEnd(levelPart<OdDbEntity>(e.get()).get()), (std::vector<OdInt32>{31, 1001, 31, 1, 31, 1, 0}));
  OdDbMemoryFilerPtr g = newFiler();
  e->grDwgOutFields(g.get());
  rewind(g.get());
  // The block's version does not follow grVersion: it is written as 2 although the shape was read
  // as 1, so the block includes the layer.
  EXPECT_EQ(g->rdInt32(), 2);
}

}  // namespace
