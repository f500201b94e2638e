// The symbol-table collections of a drawing and their record wrappers, reached the way a client reaches
// them: through the document object's getters.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AutoApp.h"
#include "AutoColor.h"
#include "AutoDimension.h"
#include "AutoDoc.h"
#include "AutoTables.h"
#include "AutoValues.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "OdaKit.h"
#include "OvApp.h"
#include "OvView.h"
#include "auto_test_support.h"
#include "entity_fixture.h"
#include "index_variants.h"

using namespace ORVA_AUTOMATION;

namespace {

// A fixture that puts a CAutoDoc in front of the document of EntityFixture. The tests change the
// drawing through the automation interfaces and check the result through m_db, or change it
// through m_db and check what the interfaces answer, so a wrapper that kept a stale copy of the
// data would be caught.
class Tables : public EntityFixture {
protected:
  // The base comes first because m_doc is used here. CreateInstance hands back an ATL object with
  // a reference count of zero, so AddRef takes the fixture's own reference before Init: without
  // it, a temporary AddRef and Release pair on the object would bring the count back to zero and
  // destroy it.
  void SetUp() override {
    EntityFixture::SetUp();
    ATL::CComObject<CAutoDoc>::CreateInstance(&m_auto);
    m_auto->AddRef();
    m_auto->Init(m_doc);
    // The document and its automation object now point at each other. TearDown has to undo this
    // end too, or m_doc would keep a pointer to a released object.
    m_doc->m_pAutoDoc = m_auto;
  }
  // Undoes SetUp in reverse: the document lets go of the automation object, the fixture's
  // reference is released, and then the base takes down what both stood on.
  void TearDown() override {
    m_doc->m_pAutoDoc = nullptr;
    m_auto->Release();
    EntityFixture::TearDown();
  }
  // Returns a vector that carries a reference for the caller to release. The tests store it
  // straight into the p of a Ref, which takes that reference over without a second AddRef.
  static IOrvaVector* vector(double x, double y, double z) {
    IOrvaVector* out = nullptr;
    autoent::newVector(OdGeVector3d(x, y, z), &out);
    return out;
  }
  static OdGePoint3d coords(IOrvaPoint* p) { return autoent::readPoint(p); }
  static OdGeVector3d coords(IOrvaVector* v) { return autoent::readVector(v, OdGeVector3d()); }
  // The HRESULT of get_Name is dropped, so a failing read shows up as a wrong name in the
  // comparison that follows. Tests that care about the result itself call get_Name directly.
  template <class I>
  static std::u16string nameOf(I* item) {
    Bstr name;
    item->get_Name(&name);
    return name.str();
  }
  // Two wrappers of one record are different objects, so comparing their pointers says nothing
  // about the record. The handle belongs to the record and serves as its identity in the tests.
  template <class I>
  static std::u16string handleOf(I* item) {
    Bstr h;
    item->get_Handle(&h);
    return h.str();
  }
  // Adds a record through the kit and so goes round the name rules of the collections' Add. That
  // is how a test gets a layer such as "x|walls", which Add refuses. The record is named before it
  // is added because the table files it under its name. Returns the id under which the record can
  // be opened later, even once it is erased.
  OdDbObjectId addRecord(OdDbObjectId tableId, OdDbSymbolTableRecordPtr record, const OdString& name) {
    OdDbSymbolTablePtr table = tableId.safeOpenObject(OdDb::kForWrite);
    record->setName(name);
    return table->add(record);
  }

  // Held by the one reference that SetUp takes and TearDown gives back. It is a plain pointer, so
  // nothing releases it if that pairing is broken.
  ATL::CComObject<CAutoDoc>* m_auto = nullptr;
};

// ---- names of the records ----------------------------------------------------------------------------

TEST_F(Tables, RecordNamesReadRenameAndRefusals) {
  // One layer goes through a series of renames, then the kit's table and a second collection
  // confirm that the record moved to its new name and that no copy was made.
  Ref<IOrvaLayers> layers;
  ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
  Ref<IOrvaLayer> layer;
  ASSERT_EQ(layers->Add(Bstr(u"Walls"), &layer), S_OK);
  EXPECT_EQ(nameOf(layer.p), u"Walls");
  Ref<IOrvaTextStyles> styles;
  ASSERT_EQ(m_auto->get_TextStyles(&styles), S_OK);
  Ref<IOrvaTextStyle> standard;
  ASSERT_EQ(styles->Item(text(Bstr(u"Standard")), &standard), S_OK);
  EXPECT_EQ(nameOf(standard.p), u"Standard");

  // The same name again is no change; a refused name leaves the old one.
  struct Case {
    const char16_t* name;
    HRESULT result;
    // The name expected to read back after the put: the new one when it was taken, the earlier one
    // when it was refused.
    const char16_t* after;
  } cases[] = {{u"Walls", S_OK, u"Walls"}, {u"", E_INVALIDARG, u"Walls"}, {u"0", E_INVALIDARG, u"Walls"},
               {u"Slabs", S_OK, u"Slabs"}};
  // The cases run in order on the same layer. "0" is refused because the drawing has a layer of
  // that name already, and "Slabs" stands last because the lookups after the loop expect it as the
  // final name.
  for (const Case& c : cases) {
    // The message narrows the UTF-16 name unit by unit, which works because the names here are
    // plain ASCII.
    EXPECT_EQ(layer->put_Name(Bstr(c.name)), c.result) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    EXPECT_EQ(nameOf(layer.p), c.after);
  }
  // The wrapper's own answer isn't enough: the table's index has to follow the rename. getAt gives
  // a null id for a name that isn't there, so "Walls" must be gone as well as "Slabs" present.
  OdDbLayerTablePtr table = m_db->getLayerTableId().safeOpenObject();
  EXPECT_FALSE(table->getAt(OdString(u"Slabs")).isNull());
  EXPECT_TRUE(table->getAt(OdString(u"Walls")).isNull());

  Ref<IOrvaRegisteredApplications> apps;
  ASSERT_EQ(m_auto->get_RegisteredApplications(&apps), S_OK);
  Ref<IOrvaRegisteredApplication> app;
  ASSERT_EQ(apps->Add(Bstr(u"ORVA_A"), &app), S_OK);
  EXPECT_EQ(app->put_Name(Bstr(u"ORVA_B")), S_OK);
  // Fetching the renamed application by its new name gives a second wrapper. Equal handles show
  // that it stands for the same record.
  Ref<IOrvaRegisteredApplication> again;
  ASSERT_EQ(apps->Item(text(Bstr(u"ORVA_B")), &again), S_OK);
  EXPECT_EQ(handleOf(again.p), handleOf(app.p));
}

// A name the host's commands would not take (a forbidden character, "|" among them, more than 255
// characters, a blank at an end) is refused by Add and by the Name put of a record and of a block:
// E_INVALIDARG, nothing added or renamed. So is a name that would pass for a space; an anonymous block's
// is kept.
TEST_F(Tables, NamesTheHostRefusesAreRefused) {
  // "Kept" and "KeptBlock" live through the whole loop as the records being renamed, while each
  // case adds and deletes records of its own beside them.
  Ref<IOrvaLayers> layers;
  ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
  Ref<IOrvaBlocks> blocks;
  ASSERT_EQ(m_auto->get_Blocks(&blocks), S_OK);
  Ref<IOrvaLayer> layer;
  ASSERT_EQ(layers->Add(Bstr(u"Kept"), &layer), S_OK);
  Ref<IOrvaPoint> origin;
  origin.p = point(0, 0);
  Ref<IOrvaBlock> block;
  ASSERT_EQ(blocks->Add(origin, Bstr(u"KeptBlock"), &block), S_OK);
  Ref<IOrvaDimensionStyles> dimStyles;
  ASSERT_EQ(m_auto->get_DimensionStyles(&dimStyles), S_OK);
  // The two sides of the length limit: 256 characters must be refused and 255 taken.
  const std::u16string tooLong(256, u'L'), longest(255, u'M');
  const struct {
    std::u16string name;
    // One result serves five calls: Add on layers, blocks and dimension styles, and the Name put
    // of a layer and of a block. The same rule is therefore expected in three tables, even for
    // names such as "*Model_Space" that mean something for blocks alone.
    HRESULT want;
  } cases[] = {
      {u"a<b", E_INVALIDARG},   {u"a,b", E_INVALIDARG},    {u"a*b", E_INVALIDARG}, {u" lead", E_INVALIDARG},
      {u"trail ", E_INVALIDARG}, {tooLong, E_INVALIDARG},  {u"*", E_INVALIDARG},   {u"x|y|z", E_INVALIDARG},
      {u"x|", E_INVALIDARG},    {longest, S_OK},           {u"*U12", S_OK},        {u"x|y", E_INVALIDARG},
      {u"Walls-2 (old)", S_OK}, {u"*D4", S_OK},            {u"*A2", S_OK},
      // The kit would take a block of these names for a layout's.
      {u"*Model_Space", E_INVALIDARG}, {u"*MODEL_SPACE", E_INVALIDARG}, {u"*Paper_Space3", E_INVALIDARG},
      {u"*paper_space", E_INVALIDARG},
  };
  // Take "*U12", an accepted name. Both Adds succeed and both counts rise by one, the added
  // records move aside to free the name, the kept layer and block take it, and then they go back
  // and the added ones are deleted. For "a<b" the Adds fail, the counts stand still and the kept
  // records hold their names.
  for (const auto& c : cases) {
    // Cut to 20 characters so that the names of 255 and 256 don't flood the failure output.
    SCOPED_TRACE(std::string(c.name.begin(), c.name.begin() + std::min<std::size_t>(c.name.size(), 20)));
    // Counted afresh for each case, so the check depends on what this case adds and not on what
    // earlier ones left behind.
    int32_t layerCount = 0, blockCount = 0, after = 0;
    layers->get_Count(&layerCount);
    blocks->get_Count(&blockCount);
    Ref<IOrvaLayer> added;
    EXPECT_EQ(layers->Add(Bstr(c.name.c_str()), &added), c.want);
    layers->get_Count(&after);
    // The comparison counts as 1 or 0, so the expected count goes up by one for an accepted name
    // and stays the same for a refused one.
    EXPECT_EQ(after, layerCount + (c.want == S_OK));
    Ref<IOrvaBlock> addedBlock;
    EXPECT_EQ(blocks->Add(origin, Bstr(c.name.c_str()), &addedBlock), c.want);
    blocks->get_Count(&after);
    EXPECT_EQ(after, blockCount + (c.want == S_OK));
    // Renamed to it: the added records hold the name already, so each is renamed away first.
    if (added.p) ASSERT_EQ(added->put_Name(Bstr(u"Aside")), S_OK);
    if (addedBlock.p) ASSERT_EQ(addedBlock->put_Name(Bstr(u"AsideBlock")), S_OK);
    EXPECT_EQ(layer->put_Name(Bstr(c.name.c_str())), c.want);
    EXPECT_EQ(nameOf(layer.p), c.want == S_OK ? c.name : u"Kept");
    EXPECT_EQ(block->put_Name(Bstr(c.name.c_str())), c.want);
    EXPECT_EQ(nameOf(block.p), c.want == S_OK ? c.name : u"KeptBlock");
    // Back to the starting names for the next case. After a refused rename this puts the name the
    // record already has, which counts as no change.
    layer->put_Name(Bstr(u"Kept"));
    block->put_Name(Bstr(u"KeptBlock"));
    // Without this delete the next accepted case couldn't rename its own layer to "Aside", since
    // that name would still be taken. The same goes for "AsideBlock" below.
    if (added.p) added->Delete();
    if (addedBlock.p) addedBlock->Delete();
    Ref<IOrvaDimensionStyle> style;
    // Dimension styles are tried with Add alone. The out pointer is checked too: a refused Add
    // must leave it null, so that a client can't mistake a failure for a record.
    EXPECT_EQ(dimStyles->Add(Bstr(c.name.c_str()), &style), c.want);
    EXPECT_EQ(style.p != nullptr, c.want == S_OK);
    if (style.p) style->Delete();
  }
}

// A record may be given its own name again, one no new record could take included: an external
// reference's layer, a space's block. Any other change to such a name is refused and the name kept.
TEST_F(Tables, ARecordMayKeepItsOwnNameThoughNoNewOneMayTakeIt) {
  // The layer goes in through the kit because the collection's Add refuses a "|". It stands for a
  // layer that an attached reference brought with it.
  addRecord(m_db->getLayerTableId(), OdDbLayerTableRecord::createObject(), u"x|walls");
  Ref<IOrvaLayers> layers;
  ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
  Ref<IOrvaLayer> layer;
  ASSERT_EQ(layers->Item(text(Bstr(u"x|walls")), &layer), S_OK);
  Ref<IOrvaBlocks> blocks;
  ASSERT_EQ(m_auto->get_Blocks(&blocks), S_OK);
  Ref<IOrvaBlock> model, paper;
  ASSERT_EQ(blocks->Item(text(Bstr(u"*Model_Space")), &model), S_OK);
  ASSERT_EQ(blocks->Item(text(Bstr(u"*Paper_Space")), &paper), S_OK);
  // The wrappers renamed: put and read back.
  const struct {
    // A layer and a block have no common static type here, so closures hide the difference and one
    // table of cases can drive both. They capture the wrappers by reference, which is fine while
    // the wrappers live in the same scope.
    std::function<HRESULT(const char16_t*)> put;
    std::function<std::u16string()> name;
  } layerOf{[&](const char16_t* n) { return layer->put_Name(Bstr(n)); }, [&] { return nameOf(layer.p); }},
      modelOf{[&](const char16_t* n) { return model->put_Name(Bstr(n)); }, [&] { return nameOf(model.p); }},
      paperOf{[&](const char16_t* n) { return paper->put_Name(Bstr(n)); }, [&] { return nameOf(paper.p); }};
  const struct {
    // Refers to one of the three closures pairs above, all of one type because they are declared
    // in a single declaration.
    const decltype(layerOf)& record;
    const char16_t* to;
    HRESULT want;
    std::u16string after;
  } cases[] = {
      {layerOf, u"x|walls", S_OK, u"x|walls"},
      {layerOf, u"x|floors", E_INVALIDARG, u"x|walls"},
      {layerOf, u"y|walls", E_INVALIDARG, u"x|walls"},
      {modelOf, u"*Model_Space", S_OK, u"*Model_Space"},
      {modelOf, u"*Paper_Space7", E_INVALIDARG, u"*Model_Space"},
      {paperOf, u"*Paper_Space", S_OK, u"*Paper_Space"},
      {paperOf, u"*Paper_Space1", E_INVALIDARG, u"*Paper_Space"},
  };
  // Each record first gets its own name, which passes, then a name of the same forbidden kind,
  // which fails. "*Paper_Space" to "*Paper_Space1" shows that the exception is for the same name
  // and not for a name that merely begins alike.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.to, c.to + std::char_traits<char16_t>::length(c.to)));
    EXPECT_EQ(c.record.put(c.to), c.want);
    EXPECT_EQ(c.record.name(), c.after);
  }
}

// Does what the fixture's nameOf does. It is a free function because familyOf stands outside the
// fixture and can't reach a protected member.
template <class I>
std::u16string Tables_nameOf(I* item) {
  Bstr name;
  item->get_Name(&name);
  return name.str();
}

// ---- the collection family ---------------------------------------------------------------------------

// Every collection of the document over its table: Count as the table holds it, the ends of Item, a
// missing name, Add then Item of the same name reaching the same record, and the document as Parent.
template <class C, class I>
void familyOf(CAutoDoc* doc, HRESULT (CAutoDoc::*getter)(C**), OdDbObjectId tableId,
              const std::function<HRESULT(C*, BSTR, I**)>& add, const char* what) {
  // The getter arrives as a member pointer and Add as a function, because the Add methods of
  // blocks and coordinate systems take more arguments than the others. An ASSERT that fails here
  // returns from this function alone, so the caller goes on to the next collection, and the trace
  // names the one that failed.
  SCOPED_TRACE(what);
  Ref<C> coll;
  ASSERT_EQ((doc->*getter)(&coll), S_OK);
  Ref<C> other;
  ASSERT_EQ((doc->*getter)(&other), S_OK);
  EXPECT_NE(coll.p, other.p);  // a new collection on every request
  int32_t count = -1;
  ASSERT_EQ(coll->get_Count(&count), S_OK);
  // Counted with the kit's own iterator, so Count is compared with a figure that doesn't come from
  // the automation code.
  OdDbSymbolTablePtr table = tableId.safeOpenObject();
  int32_t records = 0;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) ++records;
  EXPECT_EQ(count, records);
  EXPECT_EQ(coll->get_Count(nullptr), E_POINTER);
  I* none = nullptr;
  // Positions run from 0 to count - 1, so count itself is the first one refused. A bad position
  // gives E_INVALIDARG while a missing name gives E_FAIL: clients can tell the two apart.
  EXPECT_EQ(coll->Item(i4(count), &none), E_INVALIDARG);
  EXPECT_EQ(coll->Item(i4(-1), &none), E_INVALIDARG);
  EXPECT_EQ(coll->Item(text(Bstr(u"no such record")), &none), E_FAIL);
  EXPECT_EQ(coll->Item(i4(0), nullptr), E_POINTER);
  Ref<I> added;
  ASSERT_EQ(add(coll.p, Bstr(u"Added1"), &added), S_OK);
  Ref<I> found;
  ASSERT_EQ(coll->Item(text(Bstr(u"ADDED1")), &found), S_OK);  // names without regard to case
  EXPECT_EQ(Tables_nameOf(found.p), u"Added1");
  int32_t after = 0;
  coll->get_Count(&after);
  EXPECT_EQ(after, count + 1);
  Ref<IOrvaDocument> parent;
  ASSERT_EQ(coll->get_Parent(&parent), S_OK);
  // Both sides are brought to IUnknown through IOrvaDocument. The class has several COM bases,
  // each with an IUnknown at its own address, so a different route could give unequal pointers for
  // the same object.
  EXPECT_EQ(static_cast<IUnknown*>(parent.p), static_cast<IUnknown*>(static_cast<IOrvaDocument*>(doc)));
  Ref<IOrvaApplication> app;
  EXPECT_EQ(coll->get_Application(&app), S_OK);
}

TEST_F(Tables, EveryCollectionOverItsTable) {
  // The collection and item types are written out because a lambda can't have them deduced through
  // std::function. The lambdas give null for a block's origin and for a coordinate system's origin
  // and axes, which those Add methods accept.
  familyOf<IOrvaBlocks, IOrvaBlock>(m_auto, &CAutoDoc::get_Blocks, m_db->getBlockTableId(),
                                    [](IOrvaBlocks* c, BSTR n, IOrvaBlock** o) { return c->Add(nullptr, n, o); },
                                    "blocks");
  familyOf<IOrvaViews, IOrvaView>(m_auto, &CAutoDoc::get_Views, m_db->getViewTableId(),
                                  [](IOrvaViews* c, BSTR n, IOrvaView** o) { return c->Add(n, o); }, "views");
  familyOf<IOrvaViewports, IOrvaViewport>(
      m_auto, &CAutoDoc::get_Viewports, m_db->getViewportTableId(),
      [](IOrvaViewports* c, BSTR n, IOrvaViewport** o) { return c->Add(n, o); }, "viewports");
  familyOf<IOrvaLayers, IOrvaLayer>(m_auto, &CAutoDoc::get_Layers, m_db->getLayerTableId(),
                                    [](IOrvaLayers* c, BSTR n, IOrvaLayer** o) { return c->Add(n, o); }, "layers");
  familyOf<IOrvaLinetypes, IOrvaLinetype>(
      m_auto, &CAutoDoc::get_Linetypes, m_db->getLinetypeTableId(),
      [](IOrvaLinetypes* c, BSTR n, IOrvaLinetype** o) { return c->Add(n, o); }, "linetypes");
  familyOf<IOrvaTextStyles, IOrvaTextStyle>(
      m_auto, &CAutoDoc::get_TextStyles, m_db->getTextStyleTableId(),
      [](IOrvaTextStyles* c, BSTR n, IOrvaTextStyle** o) { return c->Add(n, o); }, "text styles");
  familyOf<IOrvaUserCoordSystems, IOrvaUserCoordSystem>(
      m_auto, &CAutoDoc::get_UserCoordinateSystems, m_db->getUCSTableId(),
      [](IOrvaUserCoordSystems* c, BSTR n, IOrvaUserCoordSystem** o) { return c->Add(nullptr, nullptr, nullptr, n, o); },
      "coordinate systems");
  familyOf<IOrvaRegisteredApplications, IOrvaRegisteredApplication>(
      m_auto, &CAutoDoc::get_RegisteredApplications, m_db->getRegAppTableId(),
      [](IOrvaRegisteredApplications* c, BSTR n, IOrvaRegisteredApplication** o) { return c->Add(n, o); },
      "registered applications");
}

TEST_F(Tables, ItemKeysOfEveryKind) {
  // Block table order: *Model_Space, *Paper_Space, then "2", "B3".
  addRecord(m_db->getBlockTableId(), OdDbBlockTableRecord::createObject(), OdString(u"2"));
  // A block whose name is the digit "2" lets the cases tell a key that is a name from one that is
  // a position.
  addRecord(m_db->getBlockTableId(), OdDbBlockTableRecord::createObject(), OdString(u"B3"));
  Ref<IOrvaBlocks> blocks;
  ASSERT_EQ(m_auto->get_Blocks(&blocks), S_OK);
  // The order is read from the table rather than assumed, so the expected names below follow what
  // the kit really holds. The scope ends the reading of the table before the Adds further down
  // write to it.
  std::vector<std::u16string> order;
  {
    OdDbBlockTablePtr t = m_db->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = t->newIterator(); !it->done(); it->step())
      order.push_back(it->getRecord()->getName().c_str());
  }
  // Guards the use of order[2] in the cases: a shorter list would be read past its end.
  ASSERT_GE(order.size(), 4u);
  Bstr two(u"2");
  VARIANT empty;
  VariantInit(&empty);
  struct Case {
    const char* what;
    VARIANT key;
    HRESULT result;
    // The name of the block the key should reach. The real key 1.6 separates rounding from
    // truncation: rounded it gives position 2, cut off it would give position 1.
    std::u16string name;
  } cases[] = {
      {"position 0", i4(0), S_OK, order[0]},
      {"the text 2 is a name", text(two), S_OK, u"2"},
      {"1.6 is position 2", r8(1.6), S_OK, order[2]},
      {"empty is position 0", empty, S_OK, order[0]},
      {"2.0 is position 2", r8(2.0), S_OK, order[2]},
  };
  for (Case& c : cases) {
    Ref<IOrvaBlock> b;
    EXPECT_EQ(blocks->Item(c.key, &b), c.result) << c.what;
    if (b.p) {
      Bstr n;
      b->get_Name(&n);
      EXPECT_EQ(n.str(), c.name) << c.what;
    }
  }
  // Without a point the block's base lies at the zero point. With one, the kit's record is read
  // directly to show that the value reached the drawing and isn't just remembered by the wrapper.
  Ref<IOrvaBlock> loose;
  ASSERT_EQ(blocks->Add(nullptr, Bstr(u"NoPoint"), &loose), S_OK);
  Ref<IOrvaPoint> origin;
  ASSERT_EQ(loose->get_Origin(&origin), S_OK);
  EXPECT_EQ(coords(origin.p), OdGePoint3d(0, 0, 0));
  Ref<IOrvaPoint> at;
  at.p = point(1, 2, 3);
  Ref<IOrvaBlock> placed;
  ASSERT_EQ(blocks->Add(at, Bstr(u"AtPoint"), &placed), S_OK);
  OdDbBlockTableRecordPtr rec = OdDbBlockTable::cast(m_db->getBlockTableId().safeOpenObject())->getAt(OdString(u"AtPoint"), OdDb::kForRead);
  EXPECT_EQ(rec->origin(), OdGePoint3d(1, 2, 3));
  // A name the table refuses adds nothing.
  Ref<IOrvaBlock> twice;
  // "AtPoint" is taken by the Add above, so the second one must fail and give out no wrapper.
  EXPECT_EQ(blocks->Add(nullptr, Bstr(u"AtPoint"), &twice), E_INVALIDARG);
  EXPECT_EQ(twice.p, nullptr);
}

TEST_F(Tables, EnumeratorsWalkCloneAndSkip) {
  // Three registered applications: ACAD and two more.
  Ref<IOrvaRegisteredApplications> apps;
  ASSERT_EQ(m_auto->get_RegisteredApplications(&apps), S_OK);
  for (const char16_t* n : {u"APP1", u"APP2"}) {
    Ref<IOrvaRegisteredApplication> a;
    ASSERT_EQ(apps->Add(Bstr(n), &a), S_OK);
  }
  int32_t count = 0;
  apps->get_Count(&count);
  // The steps below count on exactly three records: two are read before the clone is made, and
  // skips of 3 and 5 are judged against that number.
  ASSERT_EQ(count, 3);
  Ref<IUnknown> unk;
  ASSERT_EQ(apps->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  ASSERT_EQ(unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e)), S_OK);
  std::vector<std::u16string> seen;
  // Reads one element, notes its name in seen and returns the result with the fetched count. The
  // count starts at 9 so that the zero expected at the end must have been written by Next.
  auto next = [&](IEnumVARIANT* en) {
    Var v;
    ULONG got = 9;
    const HRESULT hr = en->Next(1, &v.v, &got);
    if (hr == S_OK && v.v.vt == VT_DISPATCH) {
      Ref<IOrvaRegisteredApplication> a;
      v.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaRegisteredApplication), reinterpret_cast<void**>(&a));
      seen.push_back(nameOf(a.p));
    }
    return std::make_pair(hr, got);
  };
  // Two steps leave the enumerator in front of the third record. The clone then gives APP2 and the
  // original must still give APP2 as well, which shows that each has its own position.
  next(e);
  next(e);
  Ref<IEnumVARIANT> clone;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  EXPECT_EQ(next(clone).first, S_OK);  // the clone goes on with the third
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"ACAD", u"APP1", u"APP2"}));
  EXPECT_EQ(next(clone), std::make_pair(S_FALSE, ULONG(0)));
  EXPECT_EQ(next(e).first, S_OK);  // the original is where it was
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Skip(5), S_FALSE);  // capped at the Count
  EXPECT_EQ(next(e), std::make_pair(S_FALSE, ULONG(0)));
  EXPECT_EQ(e->Reset(), S_OK);
  // Skipping exactly as many as there are succeeds and lands at the end. Skipping 5 of 3 also
  // lands at the end but answers S_FALSE, because fewer were passed than asked for.
  EXPECT_EQ(e->Skip(3), S_OK);
  EXPECT_EQ(e->Clone(nullptr), E_POINTER);
  // Three asked of three.
  EXPECT_EQ(e->Reset(), S_OK);
  VARIANT three[3];
  ULONG got = 0;
  EXPECT_EQ(e->Next(3, three, &got), S_OK);
  EXPECT_EQ(got, 3u);
  // Next gave out a reference in each element, and the plain VARIANT array has no destructor to
  // release it.
  for (VARIANT& v : three) VariantClear(&v);
}

// A client reads a table by position through a new collection each time (`d.Layers.Item(i)`), changing
// the table between the reads: each read answers what a walk of the table from the first record gives now.
TEST_F(Tables, PositionsReadOneByOneFollowTheTableThroughItsChanges) {
  std::vector<OdDbObjectId> made;
  // Makes the layers "La" to "Ll". Layer "0" comes before them, so at the start made[i] stands at
  // position i + 1.
  for (int i = 0; i < 12; ++i)
    made.push_back(addRecord(m_db->getLayerTableId(), OdDbLayerTableRecord::createObject(),
                             OdString(u"L") + OdString(std::u16string(1, char16_t(u'a' + i)).c_str())));
  // Walks the table from its first record through the kit. This is the reference answer that the
  // reads by position are measured against after each change.
  const auto live = [&] {
    std::vector<std::u16string> names;
    OdDbLayerTablePtr table = m_db->getLayerTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
      names.push_back(it->getRecord()->getName().c_str());
    return names;
  };
  // A fresh collection for each read, as a client's expression makes one. Count is asked before
  // Item and must agree with the live table too, so a count kept from before a change would be
  // noticed here.
  const auto read = [&](int32_t position, Ref<IOrvaLayer>& layer) {
    Ref<IOrvaLayers> layers;
    EXPECT_EQ(m_auto->get_Layers(&layers), S_OK);
    int32_t count = -1;
    EXPECT_EQ(layers->get_Count(&count), S_OK);
    EXPECT_EQ(count, int32_t(live().size()));
    return layers->Item(i4(position), &layer);
  };
  const auto erase = [&](int i, bool erasing) {
    // The second argument lets an erased record be opened. Without it the call that passes false,
    // to bring a record back, couldn't open the record at all.
    OdDbObjectPtr record = made[size_t(i)].safeOpenObject(OdDb::kForWrite, true);
    ASSERT_EQ(record->erase(erasing), eOk);
  };
  // What happens after the read of a position ("0" is the first of the table, made[0] the second).
  const std::vector<std::pair<int32_t, std::function<void(IOrvaLayer*)>>> changes = {
      {2, [&](IOrvaLayer* l) { EXPECT_EQ(l->Delete(), S_OK); }},                    // the one just read
      {3, [&](IOrvaLayer*) { erase(0, true); }},                                    // one before it
      {4, [&](IOrvaLayer*) { erase(7, true); }},                                    // one after it
      {5, [&](IOrvaLayer*) { erase(0, false); }},                                   // one before comes back
      {6, [&](IOrvaLayer*) {                                                        // a new one at the end
         addRecord(m_db->getLayerTableId(), OdDbLayerTableRecord::createObject(), OdString(u"New"));
       }},
      {7, [&](IOrvaLayer* l) {                                                      // both at once
         EXPECT_EQ(l->Delete(), S_OK);
         // Deleting one and adding another leaves the count as it was, so a change of the table
         // can't be recognised by its length here.
         addRecord(m_db->getLayerTableId(), OdDbLayerTableRecord::createObject(), OdString(u"Newer"));
       }},
      {8, [&](IOrvaLayer* l) {                                                      // it and one before
         EXPECT_EQ(l->Delete(), S_OK);
         erase(2, true);
       }},
  };
  // Built side by side: what the interface gave at each position and what the table held there
  // just before the read. Comparing the lists at the end shows the whole run at once.
  std::vector<std::u16string> seen, expected;
  // The loop has no fixed end because the table grows and shrinks under it. For example, position
  // 2 reads "Lb", which is then deleted, so "Lc" moves to 2 and position 3 gives "Ld". The loop
  // stops at the first position past the current end, and that read must be refused.
  for (int32_t position = 0;; ++position) {
    // Taken before the read, since the change that follows the read alters the list.
    const std::vector<std::u16string> now = live();
    Ref<IOrvaLayer> layer;
    const HRESULT hr = read(position, layer);
    if (size_t(position) >= now.size()) {
      EXPECT_EQ(hr, E_INVALIDARG);
      break;
    }
    ASSERT_EQ(hr, S_OK) << position;
    seen.push_back(nameOf(layer.p));
    expected.push_back(now[size_t(position)]);
    for (const auto& change : changes)
      if (change.first == position) change.second(layer.p);
  }
  EXPECT_EQ(seen, expected);
  // And backwards, as a loop from Count - 1 down to 0 reads them.
  const std::vector<std::u16string> now = live();
  // Signed, because the loop ends when the position goes below zero. Reading downwards asks for a
  // record before the last one read, which stepping forward from a remembered place can't answer.
  for (int32_t position = int32_t(now.size()) - 1; position >= 0; --position) {
    Ref<IOrvaLayer> layer;
    ASSERT_EQ(read(position, layer), S_OK);
    EXPECT_EQ(nameOf(layer.p), now[size_t(position)]);
  }
}

namespace {
// What a client sees of one table through new collections: the names by position up to Count, and by
// For Each.
template <class Collection, class Item>
struct ClientView {
  // Fetches a new collection from the document. The other members go through it for each request,
  // so anything remembered between two reads can't sit in a collection and must be held behind the
  // document.
  std::function<HRESULT(Collection**)> get;
  Ref<Collection> collection() const {
    Ref<Collection> c;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so doesn't
    // compile in a function that returns one.
    EXPECT_EQ(get(&c.p), S_OK);
    return c;
  }
  HRESULT add(const char16_t* name) const {
    Ref<Item> item;
    return collection()->Add(Bstr(name), &item.p);
  }
  int32_t count() const {
    int32_t n = -1;
    EXPECT_EQ(collection()->get_Count(&n), S_OK);
    return n;
  }
  // Reads the record at the end, which in the undo cases is the one added last. The following undo
  // then takes away the very record that was read last.
  void readLast() const {
    Ref<Item> item;
    EXPECT_EQ(collection()->Item(i4(count() - 1), &item.p), S_OK);
  }
  // A position that can't be read is left out of the list, so it shows up as a difference from the
  // live names. The read at n, one past the end, must be refused, which catches a Count that is
  // too small.
  std::vector<std::u16string> byPosition() const {
    std::vector<std::u16string> names;
    const int32_t n = count();
    for (int32_t i = 0; i < n; ++i) {
      Ref<Item> item;
      Bstr name;
      if (collection()->Item(i4(i), &item.p) == S_OK && item->get_Name(&name) == S_OK) names.push_back(name.str());
    }
    Ref<Item> past;
    EXPECT_EQ(collection()->Item(i4(n), &past.p), E_INVALIDARG);
    return names;
  }
  std::vector<std::u16string> byEnumerator() const {
    std::vector<std::u16string> names;
    Ref<IUnknown> unk;
    EXPECT_EQ(collection()->get__NewEnum(&unk.p), S_OK);
    Ref<IEnumVARIANT> e;
    // Without an enumerator there is nothing to walk: the empty list makes the caller's comparison
    // fail instead of a null pointer being used.
    if (!unk.p || unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)) != S_OK) return names;
    // Each element is cleared before the next is fetched into the same variable, or the reference
    // held from the step before would be lost.
    for (Var v; e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v)) {
      Ref<Item> item;
      Bstr name;
      if (v.v.vt == VT_DISPATCH && v.v.pdispVal &&
          v.v.pdispVal->QueryInterface(ORVA_UUIDOF(Item), reinterpret_cast<void**>(&item.p)) == S_OK &&
          item->get_Name(&name) == S_OK)
        names.push_back(name.str());
    }
    return names;
  }
};
}  // namespace

// U and REDO put back a whole earlier or later list of a table's records (the record a client read last
// among those taken back): what a client reads next is the table as it is now. Each step: "+X" adds X in
// an undo step of its own, "r" reads the last position, "U" and "R" undo and redo one step.
TEST_F(Tables, PositionsFollowTheTableThroughUndoAndRedo) {
  // In the second case the read stops on B, the undo removes B and C is added in its place. Count
  // and last position are the same as at the read, yet the record is another one: whoever trusts
  // the count alone would still answer B. Other cases go back and forth with redo, or take back
  // two steps before adding again.
  const std::vector<std::vector<std::u16string>> cases = {
      {u"+A", u"r", u"U", u"+B"},
      {u"+A", u"+B", u"r", u"U", u"+C"},
      {u"+A", u"r", u"U", u"+B", u"r", u"U", u"+C", u"+D"},
      {u"+A", u"r", u"U", u"R"},
      {u"+A", u"+B", u"r", u"U", u"U", u"R", u"r", u"U", u"+C"},
      {u"+A", u"r", u"U", u"R", u"r", u"U", u"+B"},
      {u"+A", u"+B", u"r", u"U", u"U", u"+C", u"+D"},
  };
  const ClientView<IOrvaLayers, IOrvaLayer> layers{[&](IOrvaLayers** c) { return m_auto->get_Layers(c); }};
  const ClientView<IOrvaTextStyles, IOrvaTextStyle> styles{[&](IOrvaTextStyles** c) { return m_auto->get_TextStyles(c); }};
  // Generic over the client so that one body serves layers and text styles. The client does the
  // steps, while tableId leads to the same table through the kit for the comparison at the end.
  const auto run = [&](const auto& client, OdDbObjectId tableId, const char* table, size_t number) {
    const std::vector<std::u16string>& steps = cases[number];
    // Names of the case's own: what the earlier cases left stays in the table.
    const std::u16string prefix = u"C" + std::u16string(1, char16_t(u'0' + number));
    // No case undoes more steps than it has added by then, so the undos don't reach into the
    // records of earlier cases or of the other table, which share the same undo history.
    for (const std::u16string& step : steps) {
      if (step[0] == u'+') {
        // Opens a new undo step before the add. Without it two adds would fall into one step, and
        // a single "U" would take both back.
        m_db->startUndoRecord();
        EXPECT_EQ(client.add((prefix + step.substr(1)).c_str()), S_OK);
      } else if (step == u"r") {
        client.readLast();
      } else if (step == u"U") {
        m_db->undo();
      } else {
        m_db->redo();
      }
    }
    std::vector<std::u16string> live;
    OdDbSymbolTablePtr records = tableId.safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = records->newIterator(); !it->done(); it->step())
      live.push_back(it->getRecord()->getName().c_str());
    // Spells out the steps for the failure message, for example "Layers: +A r U +B", since a bare
    // list of names wouldn't tell which sequence went wrong.
    std::string where = std::string(table) + ":";
    for (const std::u16string& step : steps) where += " " + std::string(step.begin(), step.end());
    EXPECT_EQ(client.byPosition(), live) << where;
    EXPECT_EQ(client.byEnumerator(), live) << where;
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    run(layers, m_db->getLayerTableId(), "Layers", i);
    run(styles, m_db->getTextStyleTableId(), "TextStyles", i);
  }
}

// Reading every position of a big table, by a loop over Count or by For Each, lists the table once: the
// cost is a step per record.
TEST_F(Tables, ReadingEveryPositionOfABigTableListsItOnce) {
  const int n = 10000;
  {
    // Filled through the kit with the table opened once, as the test measures reading and not
    // adding. The scope lets go of the table before the reads begin.
    OdDbLayerTablePtr table = m_db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < n; ++i) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(OdString(u"L") + OdString(std::to_string(i).c_str()));
      table->add(layer);
    }
  }
  // A reference, not a copy: the collections used below work on the same object, so listings()
  // read later includes what they caused.
  const AutoRecordWalk& walk = m_auto->recordWalk(m_db->getLayerTableId());
  const auto start = std::chrono::steady_clock::now();
  int32_t count = 0;
  {
    Ref<IOrvaLayers> layers;
    ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
    ASSERT_EQ(layers->get_Count(&count), S_OK);
  }
  ASSERT_EQ(count, n + 1);
  // A new collection on each turn, so the list of records can't be kept in the collection. It has
  // to survive in the document, and the check of listings() after the loop confirms that one
  // listing served Count and all the Items.
  for (int32_t i = 0; i < count; ++i) {
    Ref<IOrvaLayers> layers;
    ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
    Ref<IOrvaLayer> layer;
    ASSERT_EQ(layers->Item(i4(i), &layer), S_OK);
  }
  const auto loop = std::chrono::steady_clock::now();
  EXPECT_EQ(walk.listings(), 1u);
  Ref<IOrvaLayers> layers;
  ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
  Ref<IUnknown> unk;
  ASSERT_EQ(layers->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  ASSERT_EQ(unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e)), S_OK);
  int32_t visited = 0;
  for (Var v; e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v)) ++visited;
  EXPECT_EQ(visited, count);
  // Still one: the enumerator used the list that the loop had caused to be made, since the table
  // hasn't changed in between.
  EXPECT_EQ(walk.listings(), 1u);
  const auto end = std::chrono::steady_clock::now();
  using ms = std::chrono::milliseconds;
  // Loose bounds: a walk from the first record for each read took seconds here.
  EXPECT_LT(std::chrono::duration_cast<ms>(loop - start).count(), 2000);
  EXPECT_LT(std::chrono::duration_cast<ms>(end - loop).count(), 2000);
}

// ---- views and viewports -----------------------------------------------------------------------------

TEST_F(Tables, ViewSizesCentreAndDirection) {
  Ref<IOrvaViews> views;
  ASSERT_EQ(m_auto->get_Views(&views), S_OK);
  Ref<IOrvaView> view;
  ASSERT_EQ(views->Add(Bstr(u"Front"), &view), S_OK);
  ASSERT_EQ(view->put_Height(5.0), S_OK);
  ASSERT_EQ(view->put_Width(7.0), S_OK);
  struct Case {
    double value;
    HRESULT result;
    // The height expected to read back. The three refused values leave 5.0 in place, and 0.001
    // shows that the bound lies at zero and not at some larger minimum.
    double height;
  } cases[] = {{0.0, E_INVALIDARG, 5.0}, {-1.0, E_INVALIDARG, 5.0}, {NAN, E_INVALIDARG, 5.0}, {0.001, S_OK, 0.001}};
  // NaN has a case of its own because comparisons with it are false: a test written as "value <=
  // 0" would let it through.
  for (const Case& c : cases) {
    EXPECT_EQ(view->put_Height(c.value), c.result) << c.value;
    double h = 0;
    view->get_Height(&h);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(view->put_Width(c.value), c.result) << c.value;
  }
  Ref<IOrvaPoint> centre;
  centre.p = point(3, 4, 5);
  ASSERT_EQ(view->put_Center(centre), S_OK);
  Ref<IOrvaPoint> back;
  ASSERT_EQ(view->get_Center(&back), S_OK);
  // A view's centre is a point of its plane, so the given z of 5 is dropped and reads back as 0.
  // The target further down is a point in space and keeps its z.
  EXPECT_EQ(coords(back.p), OdGePoint3d(3, 4, 0));
  // A null direction is accepted and stored as the zero vector, not refused and not replaced by a
  // default axis.
  ASSERT_EQ(view->put_Direction(nullptr), S_OK);
  Ref<IOrvaVector> dir;
  ASSERT_EQ(view->get_Direction(&dir), S_OK);
  EXPECT_EQ(coords(dir.p), OdGeVector3d(0, 0, 0));
  Ref<IOrvaPoint> target;
  target.p = point(1, 2, 3);
  ASSERT_EQ(view->put_Target(target), S_OK);
  Ref<IOrvaPoint> t;
  ASSERT_EQ(view->get_Target(&t), S_OK);
  EXPECT_EQ(coords(t.p), OdGePoint3d(1, 2, 3));
  double lens = 0;
  EXPECT_EQ(view->get_LensLength(&lens), S_OK);
  EXPECT_EQ(lens, 50.0);
  EXPECT_EQ(view->get_Height(nullptr), E_POINTER);
  EXPECT_EQ(view->get_Center(nullptr), E_POINTER);
  // A wrapper over another class is refused by its binding.
  ATL::CComObject<CAutoView>* w = nullptr;
  // A wrapper made by hand needs its own AddRef, as CreateInstance leaves the count at zero. Init
  // is then given a layer table where a view record belongs and has to refuse it.
  ATL::CComObject<CAutoView>::CreateInstance(&w);
  w->AddRef();
  EXPECT_EQ(w->Init(m_doc, nullptr, m_db->getLayerTableId().safeOpenObject()), E_INVALIDARG);
  w->Release();
}

TEST_F(Tables, ViewportFlagsSpacingCornersAndStubs) {
  Ref<IOrvaViewports> vports;
  ASSERT_EQ(m_auto->get_Viewports(&vports), S_OK);
  Ref<IOrvaViewport> vp;
  ASSERT_EQ(vports->Add(Bstr(u"Plan"), &vp), S_OK);
  EXPECT_EQ(nameOf(vp.p), u"Plan");
  // The four switches follow one rule, so they run through the same steps by member pointers, and
  // the name tells which one failed.
  struct Flag {
    const char* what;
    HRESULT (STDMETHODCALLTYPE IOrvaViewport::*put)(VARIANT_BOOL);
    HRESULT (STDMETHODCALLTYPE IOrvaViewport::*get)(VARIANT_BOOL*);
  } flags[] = {{"grid", &IOrvaViewport::put_GridOn, &IOrvaViewport::get_GridOn},
               {"snap", &IOrvaViewport::put_SnapOn, &IOrvaViewport::get_SnapOn},
               {"icon", &IOrvaViewport::put_UCSIconOn, &IOrvaViewport::get_UCSIconOn},
               {"icon at origin", &IOrvaViewport::put_UCSIconAtOrigin, &IOrvaViewport::get_UCSIconAtOrigin}};
  for (const Flag& f : flags) {
    // Seven is neither VARIANT_TRUE nor VARIANT_FALSE, so a getter that writes nothing can't pass
    // by luck.
    VARIANT_BOOL b = 7;
    EXPECT_EQ((vp.p->*f.put)(VARIANT_TRUE), S_OK) << f.what;
    (vp.p->*f.get)(&b);
    EXPECT_EQ(b, VARIANT_TRUE) << f.what;
    EXPECT_EQ((vp.p->*f.put)(1), S_OK) << f.what;  // only -1 is true
    (vp.p->*f.get)(&b);
    EXPECT_EQ(b, VARIANT_FALSE) << f.what;
  }
  ASSERT_EQ(vp->SetGridSpacing(2, 3), S_OK);
  // A zero in either place refuses the whole pair. The read below gives 2 and 3, so the valid 0.5
  // wasn't stored on its own before the zero was noticed.
  EXPECT_EQ(vp->SetGridSpacing(0.5, 0), E_INVALIDARG);
  EXPECT_EQ(vp->SetSnapSpacing(-1, 1), E_INVALIDARG);
  double x = 0, y = 0;
  ASSERT_EQ(vp->GetGridSpacing(&x, &y), S_OK);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(2.0, 3.0));
  EXPECT_EQ(vp->GetSnapSpacing(&x, nullptr), E_POINTER);
  Ref<IOrvaPoint> corner;
  corner.p = point(0.25, 0.25, 7);
  ASSERT_EQ(vp->put_LowerLeftCorner(corner), S_OK);
  Ref<IOrvaPoint> ll;
  ASSERT_EQ(vp->get_LowerLeftCorner(&ll), S_OK);
  // The corners are stored as plane points, so the z of 7 is lost. A null corner below counts as
  // the zero point.
  EXPECT_EQ(coords(ll.p), OdGePoint3d(0.25, 0.25, 0));
  ASSERT_EQ(vp->put_UpperRightCorner(nullptr), S_OK);
  Ref<IOrvaPoint> ur;
  ASSERT_EQ(vp->get_UpperRightCorner(&ur), S_OK);
  EXPECT_EQ(coords(ur.p), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(vp->put_Height(0), E_INVALIDARG);
  VARIANT_BOOL ortho = 0;
  EXPECT_EQ(vp->get_OrthoOn(&ortho), E_NOTIMPL);
  // The null pointer is tested first even in a member that isn't implemented, which is why this
  // gives E_POINTER and not E_NOTIMPL.
  EXPECT_EQ(vp->get_OrthoOn(nullptr), E_POINTER);
  EXPECT_EQ(vp->put_OrthoOn(VARIANT_TRUE), E_NOTIMPL);
  EXPECT_EQ(vp->SetView(nullptr), E_NOTIMPL);
  EXPECT_EQ(vp->Split(ViewportSplitType(0)), E_NOTIMPL);
  EXPECT_EQ(vp->put_Name(Bstr(u"Plan2")), S_OK);
  EXPECT_EQ(nameOf(vp.p), u"Plan2");
}

TEST_F(Tables, ActiveViewportTakesARecordAndRedraws) {
  Ref<IOrvaViewport> active;
  ASSERT_EQ(m_auto->get_ActiveViewport(&active), S_OK);
  EXPECT_EQ(nameOf(active.p), u"*Active");
  // The active viewport comes from the document and not from a collection, so it has no parent to
  // give.
  Ref<IDispatch> noParent;
  active->get_Parent(&noParent);
  EXPECT_EQ(noParent.p, nullptr);
  Ref<IOrvaViewports> vports;
  m_auto->get_Viewports(&vports);
  Ref<IOrvaViewport> plan;
  ASSERT_EQ(vports->Add(Bstr(u"Plan"), &plan), S_OK);
  // A height and a grid setting that are easy to recognise afterwards: they show that the settings
  // of "Plan" arrive in the active viewport when it is put.
  ASSERT_EQ(plan->put_Height(42), S_OK);
  ASSERT_EQ(plan->put_GridOn(VARIANT_TRUE), S_OK);
  // The counter runs on across calls, so its value beforehand is noted and one more is expected.
  // Two redraws for one put would fail as well.
  const int redraws = ovhost::redrawAllCount();
  ASSERT_EQ(m_auto->put_ActiveViewport(plan), S_OK);
  EXPECT_EQ(ovhost::redrawAllCount(), redraws + 1);
  Ref<IOrvaViewport> now;
  ASSERT_EQ(m_auto->get_ActiveViewport(&now), S_OK);
  double h = 0;
  now->get_Height(&h);
  EXPECT_EQ(h, 42);
  VARIANT_BOOL grid = 0;
  now->get_GridOn(&grid);
  EXPECT_EQ(grid, VARIANT_TRUE);
  EXPECT_EQ(m_auto->put_ActiveViewport(nullptr), E_POINTER);
  // A wrapper with no document, no parent and no record of a drawing. It still takes a name, but
  // the drawing has no viewport called "Nowhere", so it can't become the active one.
  ATL::CComObject<CAutoViewport>* loose = nullptr;
  ATL::CComObject<CAutoViewport>::CreateInstance(&loose);
  loose->AddRef();
  loose->Init(nullptr, nullptr, OdDbObjectPtr());
  loose->put_Name(Bstr(u"Nowhere"));
  EXPECT_EQ(m_auto->put_ActiveViewport(loose), E_INVALIDARG);
  loose->Release();
}

// ---- layers ------------------------------------------------------------------------------------------

TEST_F(Tables, LayerKeysAndTwoWrappersOfOneRecord) {
  Ref<IOrvaLayers> layers;
  ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
  for (const char16_t* n : {u"L1", u"L2", u"3", u"L4"}) {
    Ref<IOrvaLayer> l;
    ASSERT_EQ(layers->Add(Bstr(n), &l), S_OK);
  }
  // Table order: 0, L1, L2, 3, L4.
  Bstr three(u"3");
  // The layer "3" also stands at position 3, so text and number agree there. The integer 4 tells
  // them apart: there is no layer named "4", and position 4 holds L4.
  struct Case {
    const char* what;
    VARIANT key;
    std::u16string name;
  } cases[] = {{"the text 3", text(three), u"3"}, {"the integer 3", i4(3), u"3"}, {"the real 3.0", r8(3.0), u"3"},
               {"the integer 4", i4(4), u"L4"}};
  for (Case& c : cases) {
    Ref<IOrvaLayer> l;
    ASSERT_EQ(layers->Item(c.key, &l), S_OK) << c.what;
    EXPECT_EQ(nameOf(l.p), c.name) << c.what;
  }
  // Found once by position and once by name, the layer comes in two wrapper objects. The lock set
  // through one is seen through the other because both work on the record and keep no state of
  // their own.
  Ref<IOrvaLayer> a, b;
  ASSERT_EQ(layers->Item(i4(1), &a), S_OK);
  ASSERT_EQ(layers->Item(text(Bstr(u"L1")), &b), S_OK);
  EXPECT_NE(a.p, b.p);
  ASSERT_EQ(a->put_Lock(VARIANT_TRUE), S_OK);
  VARIANT_BOOL locked = 0;
  b->get_Lock(&locked);
  EXPECT_EQ(locked, VARIANT_TRUE);

  // A clone taken after two layers goes on with the third.
  Ref<IUnknown> unk;
  layers->get__NewEnum(&unk);
  Ref<IEnumVARIANT> e;
  unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e));
  VARIANT two[2];
  ULONG got = 0;
  ASSERT_EQ(e->Next(2, two, &got), S_OK);
  // The two elements hold references that the bare array doesn't release by itself.
  for (VARIANT& v : two) VariantClear(&v);
  Ref<IEnumVARIANT> clone;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  Var third;
  ASSERT_EQ(clone->Next(1, &third.v, nullptr), S_OK);
  Ref<IOrvaLayer> l3;
  third.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaLayer), reinterpret_cast<void**>(&l3));
  EXPECT_EQ(nameOf(l3.p), u"L2");
}

TEST_F(Tables, LayerFlagsColourLineweightAndPlotStyle) {
  Ref<IOrvaLayers> layers;
  m_auto->get_Layers(&layers);
  Ref<IOrvaLayer> l;
  ASSERT_EQ(layers->Add(Bstr(u"Flags"), &l), S_OK);
  // The id is kept and the record is opened anew for each look. A record held open for reading
  // would be in the way of the wrapper's writes.
  OdDbObjectId id = OdDbLayerTable::cast(m_db->getLayerTableId().safeOpenObject())->getAt(OdString(u"Flags"));
  auto kit = [&]() { return OdDbLayerTableRecordPtr(id.safeOpenObject()); };
  struct Flag {
    const char* what;
    HRESULT (STDMETHODCALLTYPE IOrvaLayer::*put)(VARIANT_BOOL);
    HRESULT (STDMETHODCALLTYPE IOrvaLayer::*get)(VARIANT_BOOL*);
    // LayerOn is the inverse of the kit's isOff, so the comparison goes through a function instead
    // of a common flag.
    std::function<bool(OdDbLayerTableRecord*)> state;  // the kit's meaning of true
  } flags[] = {
      {"Freeze", &IOrvaLayer::put_Freeze, &IOrvaLayer::get_Freeze, [](OdDbLayerTableRecord* r) { return r->isFrozen(); }},
      {"LayerOn", &IOrvaLayer::put_LayerOn, &IOrvaLayer::get_LayerOn, [](OdDbLayerTableRecord* r) { return !r->isOff(); }},
      {"Lock", &IOrvaLayer::put_Lock, &IOrvaLayer::get_Lock, [](OdDbLayerTableRecord* r) { return r->isLocked(); }},
      {"Plottable", &IOrvaLayer::put_Plottable, &IOrvaLayer::get_Plottable,
       [](OdDbLayerTableRecord* r) { return r->isPlottable(); }},
      {"ViewportDefault", &IOrvaLayer::put_ViewportDefault, &IOrvaLayer::get_ViewportDefault,
       [](OdDbLayerTableRecord* r) { return r->VPDFLT(); }},
  };
  for (const Flag& f : flags) {
    VARIANT_BOOL b = 7;
    ASSERT_EQ((l.p->*f.put)(VARIANT_TRUE), S_OK) << f.what;
    EXPECT_TRUE(f.state(kit().get())) << f.what;
    (l.p->*f.get)(&b);
    EXPECT_EQ(b, VARIANT_TRUE) << f.what;
    ASSERT_EQ((l.p->*f.put)(1), S_OK) << f.what;  // 1 is not true
    EXPECT_FALSE(f.state(kit().get())) << f.what;
    (l.p->*f.get)(&b);
    EXPECT_EQ(b, VARIANT_FALSE) << f.what;
    EXPECT_EQ((l.p->*f.get)(nullptr), E_POINTER) << f.what;
  }
  // The packed colour passes both ways; a colour by RGB keeps its method.
  OdCmColor rgb;
  rgb.setRGB(10, 20, 30);
  // The kit's colour is an unsigned 32-bit value and the interface passes a signed one. The cast
  // keeps the bits, and the reverse cast in the comparison below makes the two equal again,
  // including the part that says the colour was given by RGB.
  Ref<IOrvaColor> c;
  ASSERT_EQ(CAutoColor::create(int32_t(rgb.color()), &c), S_OK);
  ASSERT_EQ(l->put_color(c), S_OK);
  Ref<IOrvaColor> back;
  ASSERT_EQ(l->get_color(&back), S_OK);
  int32_t packed = 0;
  back->get_EntityColor(&packed);
  EXPECT_EQ(OdUInt32(packed), rgb.color());
  EXPECT_EQ(l->put_color(nullptr), E_POINTER);

  EXPECT_EQ(l->put_Lineweight(OvLineWeight(35)), S_OK);
  OvLineWeight lw{};
  EXPECT_EQ(l->get_Lineweight(&lw), S_OK);
  EXPECT_EQ(int(lw), 35);
  // This getter answers a null pointer with E_INVALIDARG, unlike the flag getters above, which
  // give E_POINTER.
  EXPECT_EQ(l->get_Lineweight(nullptr), E_INVALIDARG);
  EXPECT_EQ(l->put_PlotStyleName(Bstr(u"Screened")), S_OK);
  Bstr style;
  l->get_PlotStyleName(&style);
  EXPECT_EQ(style.str(), u"Screened");
}

TEST_F(Tables, LayerLinetypeByNameInItsOwnDrawing) {
  Ref<IOrvaLayers> layers;
  m_auto->get_Layers(&layers);
  Ref<IOrvaLayer> l;
  ASSERT_EQ(layers->Add(Bstr(u"Dashed"), &l), S_OK);
  Bstr lt;
  ASSERT_EQ(l->get_Linetype(&lt), S_OK);  // a new layer is Continuous, as the user's are
  EXPECT_EQ(lt.str(), u"Continuous");
  ASSERT_EQ(l->put_Linetype(Bstr(u"ByBlock")), S_OK);
  // The name is found without regard to case, and the getter gives the spelling of the table:
  // "continuous" goes in and "Continuous" comes out. The read after the failed put proves this and
  // also that the unknown name changed nothing.
  ASSERT_EQ(l->put_Linetype(Bstr(u"continuous")), S_OK);
  EXPECT_EQ(l->put_Linetype(Bstr(u"NO SUCH")), E_FAIL);
  Bstr kept;
  l->get_Linetype(&kept);
  EXPECT_EQ(kept.str(), u"Continuous");
  EXPECT_EQ(l->put_Linetype(Bstr(u"ByBlock")), S_OK);
  Bstr now;
  l->get_Linetype(&now);
  EXPECT_EQ(now.str(), u"ByBlock");
  // A layer in no drawing has no linetype table: a failure, not a read through no drawing.
  ATL::CComObject<CAutoLayer>* loose = nullptr;
  ATL::CComObject<CAutoLayer>::CreateInstance(&loose);
  loose->AddRef();
  ASSERT_EQ(loose->Init(nullptr, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_EQ(loose->put_Linetype(Bstr(u"Continuous")), E_FAIL);
  Bstr none;
  EXPECT_EQ(loose->get_Linetype(&none), E_FAIL);
  loose->Release();
}

TEST_F(Tables, CurrentLayerLinetypeAndTextStyle) {
  Ref<IOrvaLayers> layers;
  m_auto->get_Layers(&layers);
  Ref<IOrvaLayer> l;
  ASSERT_EQ(layers->Add(Bstr(u"Current"), &l), S_OK);
  ASSERT_EQ(m_auto->put_ActiveLayer(l), S_OK);
  Ref<IOrvaLayer> active;
  ASSERT_EQ(m_auto->get_ActiveLayer(&active), S_OK);
  EXPECT_EQ(nameOf(active.p), u"Current");
  // CLAYER is the drawing's own record of the current layer. Reading it shows that the put changed
  // the drawing and not just what the wrapper reports.
  EXPECT_EQ(OdDbSymbolTableRecordPtr(m_db->getCLAYER().safeOpenObject())->getName(), OdString(u"Current"));
  ATL::CComObject<CAutoLayer>* loose = nullptr;
  ATL::CComObject<CAutoLayer>::CreateInstance(&loose);
  loose->AddRef();
  loose->Init(nullptr, nullptr, OdDbObjectPtr());
  // The name matches no layer of the drawing, so a lookup by name can't find one to make current.
  loose->put_Name(Bstr(u"Elsewhere"));
  EXPECT_EQ(m_auto->put_ActiveLayer(loose), E_INVALIDARG);
  loose->Release();
  EXPECT_EQ(m_auto->put_ActiveLayer(nullptr), E_POINTER);
  // A reference's layer, as a loaded xref brings it, never becomes current.
  {
    OdDbLayerTableRecordPtr dependent = OdDbLayerTableRecord::createObject();
    dependent->setName(u"X|WALLS");
    OdDbSymbolTablePtr table = m_db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    ASSERT_FALSE(table->add(dependent).isNull());
  }
  Ref<IOrvaLayer> walls;
  ASSERT_EQ(layers->Item(text(Bstr(u"X|WALLS")), &walls), S_OK);
  EXPECT_EQ(m_auto->put_ActiveLayer(walls), E_INVALIDARG);
  EXPECT_EQ(OdDbSymbolTableRecordPtr(m_db->getCLAYER().safeOpenObject())->getName(), OdString(u"Current"));
  {
    // A linetype and a text style with a "|" in their names, added through the kit for the
    // refusals at the end of the test. Each table is opened in a temporary that lets go at the end
    // of its statement.
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(u"X|DASHED");
    OdDbSymbolTablePtr(m_db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite))->add(dashed);
    OdDbTextStyleTableRecordPtr notes = OdDbTextStyleTableRecord::createObject();
    notes->setName(u"X|NOTES");
    OdDbSymbolTablePtr(m_db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite))->add(notes);
  }

  Ref<IOrvaLinetypes> lts;
  m_auto->get_Linetypes(&lts);
  Ref<IOrvaLinetype> lt;
  ASSERT_EQ(lts->Item(text(Bstr(u"Continuous")), &lt), S_OK);
  ASSERT_EQ(m_auto->put_ActiveLinetype(lt), S_OK);
  Ref<IOrvaLinetype> activeLt;
  ASSERT_EQ(m_auto->get_ActiveLinetype(&activeLt), S_OK);
  EXPECT_EQ(nameOf(activeLt.p), u"Continuous");

  Ref<IOrvaTextStyles> styles;
  m_auto->get_TextStyles(&styles);
  Ref<IOrvaTextStyle> s;
  ASSERT_EQ(styles->Add(Bstr(u"Notes"), &s), S_OK);
  ASSERT_EQ(m_auto->put_ActiveTextStyle(s), S_OK);
  Ref<IOrvaTextStyle> activeStyle;
  ASSERT_EQ(m_auto->get_ActiveTextStyle(&activeStyle), S_OK);
  EXPECT_EQ(nameOf(activeStyle.p), u"Notes");
  // The reference's linetype and text style stay as they are, the current ones kept.
  Ref<IOrvaLinetype> xDashed;
  ASSERT_EQ(lts->Item(text(Bstr(u"X|DASHED")), &xDashed), S_OK);
  EXPECT_EQ(m_auto->put_ActiveLinetype(xDashed), E_INVALIDARG);
  Ref<IOrvaTextStyle> xNotes;
  ASSERT_EQ(styles->Item(text(Bstr(u"X|NOTES")), &xNotes), S_OK);
  EXPECT_EQ(m_auto->put_ActiveTextStyle(xNotes), E_INVALIDARG);
  // Both refused puts must leave the drawing's settings as the earlier successful ones made them.
  EXPECT_EQ(OdDbSymbolTableRecordPtr(m_db->getCELTYPE().safeOpenObject())->getName(), OdString(u"Continuous"));
  EXPECT_EQ(OdDbSymbolTableRecordPtr(m_db->getTEXTSTYLE().safeOpenObject())->getName(), OdString(u"Notes"));
}

// ---- linetypes ---------------------------------------------------------------------------------------

class Linetypes : public Tables {
protected:
  // The base must run first, since m_auto gives the linetype collection. "Pattern" gets two
  // dashes, so 0 and 1 are the valid indexes in the tests of this fixture. If an ASSERT fails
  // here, the test body isn't run on a half-built fixture.
  void SetUp() override {
    Tables::SetUp();
    m_auto->get_Linetypes(&m_lts);
    ASSERT_EQ(m_lts->Add(Bstr(u"Pattern"), &m_lt), S_OK);
    ASSERT_EQ(m_lt->put_NumDashes(2), S_OK);
  }
  Ref<IOrvaLinetypes> m_lts;
  Ref<IOrvaLinetype> m_lt;
};

TEST_F(Linetypes, IndexedMembersRefuseIndexesOutsideTheDashes) {
  // Values at the last valid index, read back after the loop to show that the refused calls next
  // to it changed nothing.
  ASSERT_EQ(m_lt->put_DashLengthAt(1, 0.5), S_OK);
  ASSERT_EQ(m_lt->put_TextAt(1, Bstr(u"GAS")), S_OK);
  // The nearest wrong index on each side of 0 and 1. An off-by-one check that compares with
  // "greater than" instead of "not less than" would accept 2.
  for (int32_t index : {-1, 2}) {
    SCOPED_TRACE(index);
    double d = 9;
    Bstr t;
    int16_t n = 9;
    VARIANT v;
    VariantInit(&v);
    Ref<IOrvaTextStyle> s;
    EXPECT_EQ(m_lt->get_DashLengthAt(index, &d), E_INVALIDARG);
    EXPECT_EQ(m_lt->put_DashLengthAt(index, 1), E_INVALIDARG);
    EXPECT_EQ(m_lt->get_TextAt(index, &t), E_INVALIDARG);
    EXPECT_EQ(m_lt->put_TextAt(index, Bstr(u"X")), E_INVALIDARG);
    EXPECT_EQ(m_lt->get_ShapeScaleAt(index, &d), E_INVALIDARG);
    EXPECT_EQ(m_lt->put_ShapeScaleAt(index, 2), E_INVALIDARG);
    EXPECT_EQ(m_lt->get_ShapeNumberAt(index, &n), E_INVALIDARG);
    EXPECT_EQ(m_lt->put_ShapeNumberAt(index, 3), E_INVALIDARG);
    EXPECT_EQ(m_lt->get_ShapeRotationAt(index, &d), E_INVALIDARG);
    EXPECT_EQ(m_lt->put_ShapeRotationAt(index, 1), E_INVALIDARG);
    EXPECT_EQ(m_lt->get_ShapeOffsetAt(index, &v), E_INVALIDARG);
    EXPECT_EQ(m_lt->put_ShapeOffsetAt(index, v), E_INVALIDARG);
    EXPECT_EQ(m_lt->get_ShapeStyleAt(index, &s), E_INVALIDARG);
    // The out pointer is tested before the index.
    EXPECT_EQ(m_lt->get_DashLengthAt(index, nullptr), E_POINTER);
  }
  double d = 0;
  EXPECT_EQ(m_lt->get_DashLengthAt(1, &d), S_OK);
  EXPECT_EQ(d, 0.5);
  Bstr t;
  m_lt->get_TextAt(1, &t);
  EXPECT_EQ(t.str(), u"GAS");
  // With no dashes every index is refused.
  ASSERT_EQ(m_lt->put_NumDashes(0), S_OK);
  EXPECT_EQ(m_lt->get_DashLengthAt(0, &d), E_INVALIDARG);
}

TEST_F(Linetypes, ShapeOffsetsNumbersAndDescription) {
  Var got;
  ASSERT_EQ(m_lt->get_ShapeOffsetAt(0, &got.v), S_OK);
  ASSERT_EQ(got.v.vt, VT_ARRAY | VT_R8);
  LONG lb = 9, ub = 0;
  // The offset travels as an array of two doubles with indexes 0 and 1, for x and y. A fresh dash
  // already gives the full array.
  SafeArrayGetLBound(got.v.parray, 1, &lb);
  SafeArrayGetUBound(got.v.parray, 1, &ub);
  EXPECT_EQ(std::make_pair(lb, ub), std::make_pair(LONG(0), LONG(1)));

  // Builds the form in which a client passes an offset. The VARIANT returned owns its array and
  // has to be cleared by whoever uses it.
  auto doubles = [](std::vector<double> values) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreateVector(VT_R8, 0, ULONG(values.size()));
    for (LONG i = 0; i < LONG(values.size()); ++i) SafeArrayPutElement(v.parray, &i, &values[i]);
    return v;
  };
  VARIANT empty, number, square, variants;
  VariantInit(&empty);
  number = r8(4.0);
  VariantInit(&square);
  // Two by two: the element type is right and just the number of dimensions is wrong.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  square.vt = VT_ARRAY | VT_R8;
  square.parray = SafeArrayCreate(VT_R8, 2, bounds);
  VariantInit(&variants);
  variants.vt = VT_ARRAY | VT_VARIANT;
  variants.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  // Named an array of doubles, holding shorts: read as doubles, each would be read past its place.
  VARIANT mislabelled;
  VariantInit(&mislabelled);
  mislabelled.vt = VT_ARRAY | VT_R8;
  mislabelled.parray = SafeArrayCreateVector(VT_I2, 0, 2);
  struct Case {
    const char* what;
    VARIANT offset;
    HRESULT result;
    // The offset expected to read back. A value that isn't an array of doubles counts as zero and
    // succeeds, and a single double fills x and leaves y at 0. The last two cases are refused, so
    // they still show the (5, 0) of the case before them: their order matters.
    OdGeVector2d stored;
  } cases[] = {
      {"two doubles", doubles({3, 4}), S_OK, OdGeVector2d(3, 4)},
      {"empty", empty, S_OK, OdGeVector2d(0, 0)},
      {"a number", number, S_OK, OdGeVector2d(0, 0)},
      {"an array of variants", variants, S_OK, OdGeVector2d(0, 0)},
      {"one double", doubles({5}), S_OK, OdGeVector2d(5, 0)},
      {"two dimensions", square, E_INVALIDARG, OdGeVector2d(5, 0)},
      {"shorts named doubles", mislabelled, E_INVALIDARG, OdGeVector2d(5, 0)},
  };
  for (Case& c : cases) {
    EXPECT_EQ(m_lt->put_ShapeOffsetAt(0, c.offset), c.result) << c.what;
    Var v;
    m_lt->get_ShapeOffsetAt(0, &v.v);
    double x = -1, y = -1;
    LONG i = 0;
    SafeArrayGetElement(v.v.parray, &i, &x);
    i = 1;
    SafeArrayGetElement(v.v.parray, &i, &y);
    EXPECT_EQ(OdGeVector2d(x, y), c.stored) << c.what;
    // The case's VARIANT is a copy that shares its array with the local it was built from.
    // Clearing the copy frees the array once, and the local must not be cleared as well.
    VariantClear(&c.offset);
  }

  // Shape numbers go up to 65535 but the interface carries a signed 16-bit value. 40000 - 65536 is
  // -25536, which has the same bits as 40000: the kit must see 40000, and the getter gives back
  // the negative form.
  ASSERT_EQ(m_lt->put_ShapeNumberAt(0, int16_t(40000 - 65536)), S_OK);
  OdDbLinetypeTableRecordPtr kit =
      OdDbLinetypeTable::cast(m_db->getLinetypeTableId().safeOpenObject())->getAt(OdString(u"Pattern"), OdDb::kForRead);
  EXPECT_EQ(kit->shapeNumberAt(0), 40000);
  // Lets go of the record before the puts below open it for writing.
  kit.release();
  int16_t n = 0;
  ASSERT_EQ(m_lt->get_ShapeNumberAt(0, &n), S_OK);
  EXPECT_LT(n, 0);
  EXPECT_EQ(uint16_t(n), 40000);

  ASSERT_EQ(m_lt->put_Description(Bstr(u"__ __")), S_OK);
  Bstr desc;
  m_lt->get_Description(&desc);
  EXPECT_EQ(desc.str(), u"__ __");
  ASSERT_EQ(m_lt->put_PatternLength(1.25), S_OK);
  double len = 0;
  m_lt->get_PatternLength(&len);
  EXPECT_EQ(len, 1.25);
}

TEST_F(Linetypes, ShapeStyleOnlyATextStyleOfTheSameDrawing) {
  Ref<IOrvaTextStyle> none;
  EXPECT_EQ(m_lt->get_ShapeStyleAt(0, &none), E_FAIL);  // a dash without a style
  Ref<IOrvaTextStyles> styles;
  m_auto->get_TextStyles(&styles);
  Ref<IOrvaTextStyle> shapes;
  ASSERT_EQ(styles->Add(Bstr(u"Shapes"), &shapes), S_OK);
  ASSERT_EQ(m_lt->put_ShapeStyleAt(0, shapes), S_OK);
  Ref<IOrvaTextStyle> back;
  ASSERT_EQ(m_lt->get_ShapeStyleAt(0, &back), S_OK);
  EXPECT_EQ(nameOf(back.p), u"Shapes");
  Ref<IDispatch> parent;
  back->get_Parent(&parent);
  // Reached through a dash and not through the collection of styles, so the wrapper has no parent.
  EXPECT_EQ(parent.p, nullptr);
  EXPECT_EQ(m_lt->put_ShapeStyleAt(0, nullptr), E_POINTER);

  // A wrapper whose token names a layer of this drawing: no text style, nothing changes.
  Ref<IOrvaLayers> layers;
  m_auto->get_Layers(&layers);
  Ref<IOrvaLayer> layer;
  layers->Add(Bstr(u"NotAStyle"), &layer);
  // The token is the number by which one wrapper is matched to a record of the drawing. Here it is
  // asked of a layer, to be compared with what a text style wrapper can be made to answer.
  int32_t layerToken = 0;
  layer->_handitem(&layerToken);
  OdDbObjectId layerId = OdDbLayerTable::cast(m_db->getLayerTableId().safeOpenObject())->getAt(OdString(u"NotAStyle"));
  // Init gets no record and setObject then puts a layer into the text style wrapper, which Init
  // would refuse by class. The token is valid in this drawing, so the put has to look at the kind
  // of record it finds and not just at whether it finds one.
  ATL::CComObject<CAutoTextStyle>* fake = nullptr;
  ATL::CComObject<CAutoTextStyle>::CreateInstance(&fake);
  fake->AddRef();
  fake->Init(m_doc, nullptr, OdDbObjectPtr());
  fake->setObject(layerId.safeOpenObject());  // a client's object that answers the layer's token
  // Dash 1 is used for the refusals because it has no style. The check at the end of the test can
  // then see a wrongly stored style, since the getter would stop failing.
  EXPECT_EQ(m_lt->put_ShapeStyleAt(1, fake), E_INVALIDARG);
  fake->Release();

  // A text style of another drawing whose token is a handle of this one.
  OdDbDatabasePtr otherDb = OdDbDatabase::create();
  COrvaDoc otherDoc(otherDb.get());
  ATL::CComObject<CAutoDoc>* otherAuto = nullptr;
  ATL::CComObject<CAutoDoc>::CreateInstance(&otherAuto);
  otherAuto->AddRef();
  otherAuto->Init(&otherDoc);
  otherDoc.m_pAutoDoc = otherAuto;
  {
    // The scope releases the wrappers of the other drawing before its automation object and
    // document go away below.
    Ref<IOrvaTextStyles> otherStyles;
    otherAuto->get_TextStyles(&otherStyles);
    Ref<IOrvaTextStyle> foreign;
    ASSERT_EQ(otherStyles->Item(text(Bstr(u"Standard")), &foreign), S_OK);
    EXPECT_EQ(m_lt->put_ShapeStyleAt(1, foreign), E_INVALIDARG);
    // A style in no drawing has no token.
    ATL::CComObject<CAutoTextStyle>* loose = nullptr;
    ATL::CComObject<CAutoTextStyle>::CreateInstance(&loose);
    loose->AddRef();
    loose->Init(m_doc, nullptr, OdDbObjectPtr());
    // With no record there is no token to ask for, so this fails earlier than the wrong style
    // above and with a different result.
    EXPECT_EQ(m_lt->put_ShapeStyleAt(1, loose), E_FAIL);
    loose->Release();
  }
  Ref<IOrvaTextStyle> still;
  EXPECT_EQ(m_lt->get_ShapeStyleAt(1, &still), E_FAIL);
  // The same order as in TearDown: the link from the document is cut first, then the object is
  // released. otherDoc is a local and outlives both steps.
  otherDoc.m_pAutoDoc = nullptr;
  otherAuto->Release();
}

// Late-bound clients reach the indexed members with the index first and the value as the put's own.
TEST_F(Linetypes, IndexedMembersThroughDispatch) {
  Ref<IDispatch> d;
  ASSERT_EQ(m_lt->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
  Bstr member(u"DashLengthAt");
  LPOLESTR names[1] = {member.b};
  DISPID id = 0;
  ASSERT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  VARIANT put[2] = {r8(0.75), i4(1)};  // reverse order: the value, then the index
  DISPID named = DISPID_PROPERTYPUT;
  // Two arguments, one of them named. Named arguments come first in the array, so the name
  // DISPID_PROPERTYPUT belongs to put[0], the value 0.75, and the index stays a positional
  // argument.
  DISPPARAMS putArgs{put, &named, 2, 1};
  ASSERT_EQ(d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &putArgs, nullptr, nullptr, nullptr), S_OK);
  VARIANT index = i4(1);
  DISPPARAMS getArgs{&index, nullptr, 1, 0};
  Var out;
  ASSERT_EQ(d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &getArgs, &out.v, nullptr, nullptr), S_OK);
  ASSERT_EQ(out.v.vt, VT_R8);
  EXPECT_EQ(out.v.dblVal, 0.75);
  VARIANT beyond = i4(2);
  DISPPARAMS badArgs{&beyond, nullptr, 1, 0};
  Var none;
  EXCEPINFO info{};
  const HRESULT hr = d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &badArgs, &none.v, &info, nullptr);
  // Invoke may pass the member's failure on directly or wrap it as an exception with the code in
  // scode. Both forms carry the same E_INVALIDARG and both are accepted.
  EXPECT_TRUE(hr == E_INVALIDARG || (hr == DISP_E_EXCEPTION && info.scode == E_INVALIDARG)) << std::hex << hr;
  // The caller owns the strings of the EXCEPINFO. The structure was zeroed, and SysFreeString
  // accepts null, so this also holds when no exception was filled in.
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
}

TEST_F(Linetypes, LoadFromALinetypeFile) {
  const std::string file = ORVA_BIN_DIR "/Orva.lin";
  const std::u16string wide(file.begin(), file.end());
  EXPECT_EQ(m_lts->Load(Bstr(u"DASHED"), Bstr(wide)), S_OK);
  Ref<IOrvaLinetype> dashed;
  ASSERT_EQ(m_lts->Item(text(Bstr(u"DASHED")), &dashed), S_OK);
  int32_t n = 0;
  dashed->get_NumDashes(&n);
  // A pattern with dashes shows that the definition was read from the file and not just an empty
  // record added under its name.
  EXPECT_GT(n, 0);
  EXPECT_EQ(m_lts->Load(Bstr(u"DASHED"), Bstr(wide)), S_OK);  // defined already: kept as it is
  // DASHED is defined by now, yet a missing file still fails: an existing definition doesn't hide
  // a bad path.
  EXPECT_EQ(m_lts->Load(Bstr(u"DASHED"), Bstr(u"/no/such/file.lin")), E_FAIL);
  EXPECT_EQ(m_lts->Load(Bstr(u"NOT IN THE FILE"), Bstr(wide)), E_FAIL);
  Ref<IOrvaLinetype> none;
  EXPECT_EQ(m_lts->Item(text(Bstr(u"no such")), &none), E_FAIL);
}

// ---- text styles -------------------------------------------------------------------------------------

TEST_F(Tables, TextStyleSizesFlagsAndShape) {
  Ref<IOrvaTextStyles> styles;
  m_auto->get_TextStyles(&styles);
  Ref<IOrvaTextStyle> s;
  ASSERT_EQ(styles->Add(Bstr(u"Labels"), &s), S_OK);
  // Three sizes under one rule: zero and above is taken, below zero is refused and the old value
  // kept. Zero is allowed here, unlike for the height and width of a view.
  struct Size {
    const char* what;
    HRESULT (STDMETHODCALLTYPE IOrvaTextStyle::*put)(double);
    HRESULT (STDMETHODCALLTYPE IOrvaTextStyle::*get)(double*);
  } sizes[] = {{"Height", &IOrvaTextStyle::put_Height, &IOrvaTextStyle::get_Height},
               {"LastHeight", &IOrvaTextStyle::put_LastHeight, &IOrvaTextStyle::get_LastHeight},
               {"Width", &IOrvaTextStyle::put_Width, &IOrvaTextStyle::get_Width}};
  for (const Size& z : sizes) {
    double v = 0;
    ASSERT_EQ((s.p->*z.put)(2.5), S_OK) << z.what;
    EXPECT_EQ((s.p->*z.put)(-0.5), E_INVALIDARG) << z.what;
    (s.p->*z.get)(&v);
    EXPECT_EQ(v, 2.5) << z.what;
    EXPECT_EQ((s.p->*z.put)(0.0), S_OK) << z.what;
    (s.p->*z.get)(&v);
    EXPECT_EQ(v, 0.0) << z.what;
  }
  // A negative slant is a valid value, so the rule of the sizes above doesn't apply to the angle.
  EXPECT_EQ(s->put_ObliqueAngle(-0.3), S_OK);
  double oblique = 0;
  s->get_ObliqueAngle(&oblique);
  EXPECT_EQ(oblique, -0.3);
  struct FlagCase {
    // Two bits, 2 and 4, are kept and others are dropped without an error: 4 | 8 goes in as 12 and
    // comes back as 4, and 1 comes back as 0.
    int32_t put, get;
  } flags[] = {{6, 6}, {1, 0}, {2, 2}, {4 | 8, 4}};
  for (const FlagCase& f : flags) {
    ASSERT_EQ(s->put_TextGenerationFlag(TextFlag(f.put)), S_OK);
    TextFlag got{};
    s->get_TextGenerationFlag(&got);
    EXPECT_EQ(int32_t(got), f.get) << f.put;
  }
  struct ShapeCase {
    VARIANT_BOOL put, get;
  } shapes[] = {{VARIANT_TRUE, VARIANT_TRUE}, {1, VARIANT_FALSE}};
  // VARIANT_TRUE alone switches the flag on. A plain 1 counts as false, so the second case also
  // shows that the flag is switched off again.
  for (const ShapeCase& c : shapes) {
    ASSERT_EQ(s->put_Shape(c.put), S_OK);
    VARIANT_BOOL got = 7;
    s->get_Shape(&got);
    EXPECT_EQ(got, c.get) << c.put;
  }
  ASSERT_EQ(s->put_FontFile(Bstr(u"romans.shx")), S_OK);
  Bstr font;
  s->get_FontFile(&font);
  EXPECT_EQ(font.str(), u"romans.shx");
  EXPECT_EQ(s->get_Height(nullptr), E_POINTER);
}

TEST_F(Tables, TextStyleExtendedDataOfEveryApplication) {
  Ref<IOrvaTextStyles> styles;
  m_auto->get_TextStyles(&styles);
  Ref<IOrvaTextStyle> s;
  ASSERT_EQ(styles->Item(text(Bstr(u"Standard")), &s), S_OK);
  // A record without extended data is no failure: the call succeeds and both results stay empty.
  Var types, data;
  ASSERT_EQ(s->GetXData(Bstr(u""), &types.v, &data.v), S_OK);
  EXPECT_EQ(types.v.vt, VT_EMPTY);
  EXPECT_EQ(data.v.vt, VT_EMPTY);
  {
    OdDbObjectPtr rec = OdDbTextStyleTable::cast(m_db->getTextStyleTableId().safeOpenObject())
                            ->getAt(OdString(u"Standard"), OdDb::kForWrite);
    // A chain of two items, the application's name under code 1001 and a text under 1000. It is
    // attached through the kit, in a scope that ends the write access before the next read.
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"ACAD"));
    head->setNext(OdResBuf::newRb(1000, OdString(u"note")));
    rec->setXData(head);
  }
  Var t2, d2;
  // The name belongs to no application with data here, yet both items come back: an upper bound of
  // 1 means two elements, 1001 and 1000. The name doesn't narrow the result.
  ASSERT_EQ(s->GetXData(Bstr(u"NO SUCH APP"), &t2.v, &d2.v), S_OK);
  ASSERT_EQ(t2.v.vt, VT_ARRAY | VT_I2);
  LONG ub = -1;
  SafeArrayGetUBound(t2.v.parray, 1, &ub);
  EXPECT_EQ(ub, 1);
  EXPECT_EQ(s->GetXData(Bstr(u""), nullptr, &d2.v), E_POINTER);
}

// ---- coordinate systems ------------------------------------------------------------------------------

TEST_F(Tables, CoordinateSystemsAxesAndMatrix) {
  Ref<IOrvaUserCoordSystems> ucss;
  ASSERT_EQ(m_auto->get_UserCoordinateSystems(&ucss), S_OK);
  Ref<IOrvaPoint> o;
  // Add takes points on the axes, not directions. With the origin at (1, 1, 0), the x point (2, 1,
  // 0) gives the axis (1, 0, 0) and the y point (1, 2, 0) gives (0, 1, 0).
  o.p = point(1, 1, 0);
  Ref<IOrvaVector> x, y;
  x.p = vector(2, 1, 0);
  y.p = vector(1, 2, 0);
  Ref<IOrvaUserCoordSystem> u;
  ASSERT_EQ(ucss->Add(o, x, y, Bstr(u"Shifted"), &u), S_OK);
  Ref<IOrvaVector> xv, yv;
  ASSERT_EQ(u->get_Xvector(&xv), S_OK);
  ASSERT_EQ(u->get_Yvector(&yv), S_OK);
  EXPECT_EQ(coords(xv.p), OdGeVector3d(1, 0, 0));
  EXPECT_EQ(coords(yv.p), OdGeVector3d(0, 1, 0));

  // Left out, the origin and the axes are all zero. No unit axes are filled in, so such a system
  // has no directions until they are put.
  Ref<IOrvaUserCoordSystem> bare;
  ASSERT_EQ(ucss->Add(nullptr, nullptr, nullptr, Bstr(u"Bare"), &bare), S_OK);
  Ref<IOrvaPoint> bo;
  bare->get_Origin(&bo);
  EXPECT_EQ(coords(bo.p), OdGePoint3d(0, 0, 0));
  Ref<IOrvaVector> bx;
  bare->get_Xvector(&bx);
  EXPECT_EQ(coords(bx.p), OdGeVector3d(0, 0, 0));

  ASSERT_EQ(u->put_Origin(nullptr), S_OK);
  Ref<IOrvaPoint> origin;
  u->get_Origin(&origin);
  EXPECT_EQ(coords(origin.p), OdGePoint3d(0, 0, 0));
  ASSERT_EQ(u->put_Xvector(nullptr), S_OK);
  Ref<IOrvaVector> zeroX;
  u->get_Xvector(&zeroX);
  EXPECT_EQ(coords(zeroX.p), OdGeVector3d(0, 0, 0));

  // The puts take directions as they are, unlike Add, and don't scale them to length one. Z is the
  // cross product of the two: (2, 0, 0) and (0, 3, 0) give (0, 0, 6).
  Ref<IOrvaVector> x2, y3;
  x2.p = vector(2, 0, 0);
  y3.p = vector(0, 3, 0);
  u->put_Xvector(x2);
  u->put_Yvector(y3);
  Ref<IOrvaVector> z;
  ASSERT_EQ(u->get_Zvector(&z), S_OK);
  EXPECT_EQ(coords(z.p), OdGeVector3d(0, 0, 6));

  // Unit axes and an origin with three different coordinates, so that a swapped row and column or
  // a misplaced coordinate shows in the matrix.
  Ref<IOrvaPoint> at;
  at.p = point(10, 20, 30);
  Ref<IOrvaVector> ux, uy;
  ux.p = vector(1, 0, 0);
  uy.p = vector(0, 1, 0);
  u->put_Origin(at);
  u->put_Xvector(ux);
  u->put_Yvector(uy);
  Ref<IOrvaMatrix> m;
  ASSERT_EQ(u->GetUCSMatrix(&m), S_OK);
  // Indexed by row and then column: the axes stand in the first three columns and the origin in
  // the fourth.
  const double want[4][4] = {{1, 0, 0, 10}, {0, 1, 0, 20}, {0, 0, 1, 30}, {0, 0, 0, 1}};
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) {
      double v = -1;
      m->GetValue(r, c, &v);
      EXPECT_EQ(v, want[r][c]) << r << "," << c;
    }
  EXPECT_EQ(u->GetUCSMatrix(nullptr), E_POINTER);
  EXPECT_EQ(u->get_Zvector(nullptr), E_POINTER);

  // The host keeps a coordinate system for each of its open documents: this drawing is in none.
  EXPECT_EQ(m_auto->put_ActiveUCS(u), E_FAIL);
  // This one fails for another reason than the put above, and with E_INVALIDARG: no coordinate
  // system of the drawing has its name.
  ATL::CComObject<CAutoUCS>* loose = nullptr;
  ATL::CComObject<CAutoUCS>::CreateInstance(&loose);
  loose->AddRef();
  loose->Init(nullptr, nullptr, OdDbObjectPtr());
  loose->put_Name(Bstr(u"NotInTheTable"));
  EXPECT_EQ(m_auto->put_ActiveUCS(loose), E_INVALIDARG);
  loose->Release();
  // After the failed puts the active system still has the world's x axis.
  Ref<IOrvaUserCoordSystem> active;
  ASSERT_EQ(m_auto->get_ActiveUCS(&active), S_OK);
  Ref<IOrvaVector> ax;
  active->get_Xvector(&ax);
  EXPECT_EQ(coords(ax.p), OdGeVector3d(1, 0, 0));
  EXPECT_EQ(m_auto->put_ActiveUCS(nullptr), E_POINTER);
}

}  // namespace

namespace {

// Delete of a record the drawing uses (layer 0, the current layer, a layer an entity lies on, Continuous,
// a linetype a layer draws with, the Standard text style) is refused and the record stays; a record nothing
// uses is erased.
TEST_F(Tables, DeleteRefusesARecordTheDrawingUses) {
  Ref<IOrvaLayers> layers;
  ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
  Ref<IOrvaLinetypes> linetypes;
  ASSERT_EQ(m_auto->get_Linetypes(&linetypes), S_OK);
  Ref<IOrvaTextStyles> styles;
  ASSERT_EQ(m_auto->get_TextStyles(&styles), S_OK);
  // Generic because the three collections and their item types differ. The key is a text allocated
  // with SysAllocString, so a name such as "0" is looked up as a name and not taken as position 0.
  auto byName = [](auto* collection, const char16_t* name, auto** out) {
    Var v;
    v.v.vt = VT_BSTR, v.v.bstrVal = SysAllocString(name);
    return collection->Item(v.v, out);
  };
  Ref<IOrvaLayer> zero, current, used, dashedLayer, spare;
  ASSERT_EQ(byName(layers.p, u"0", &zero.p), S_OK);
  ASSERT_EQ(layers->Add(Bstr(u"Current"), &current.p), S_OK);
  ASSERT_EQ(layers->Add(Bstr(u"Walls"), &used.p), S_OK);
  ASSERT_EQ(layers->Add(Bstr(u"Hidden"), &dashedLayer.p), S_OK);
  ASSERT_EQ(layers->Add(Bstr(u"Spare"), &spare.p), S_OK);
  // Made current before the line is added, and the line is then moved to "Walls". Each of the two
  // layers is thus held by one use of its own: the first by being current, the second by the line.
  ASSERT_EQ(m_auto->put_ActiveLayer(current), S_OK);
  Ref<IOrvaLine> line;
  Ref<IOrvaPoint> a, b;
  a.p = point(3000, 1000, 0);
  b.p = point(3000, 1000, 800);
  ASSERT_EQ(m_ms->AddLine(a, b, &line.p), S_OK);
  ASSERT_EQ(line->put_Layer(Bstr(u"Walls").b), S_OK);
  Ref<IOrvaLinetype> continuous, dashed, spareLinetype;
  ASSERT_EQ(byName(linetypes.p, u"Continuous", &continuous.p), S_OK);
  ASSERT_EQ(linetypes->Add(Bstr(u"Dashed"), &dashed.p), S_OK);
  ASSERT_EQ(linetypes->Add(Bstr(u"Dotted"), &spareLinetype.p), S_OK);
  // The layer "Hidden" is what keeps "Dashed" in use. "Dotted" is made in the same way but given
  // to nothing.
  ASSERT_EQ(dashedLayer->put_Linetype(Bstr(u"Dashed")), S_OK);
  Ref<IOrvaTextStyle> standard;
  ASSERT_EQ(byName(styles.p, u"Standard", &standard.p), S_OK);
  const struct {
    const char* what;
    // The interface common to the records, so that layers, linetypes and a text style can go
    // through one Delete in one table.
    IOrvaDbItem* record;
    HRESULT result;
  } cases[] = {
      {"layer 0", zero, E_FAIL},
      {"the current layer", current, E_FAIL},
      {"a layer a line lies on", used, E_FAIL},
      {"Continuous", continuous, E_FAIL},
      {"a linetype a layer draws with", dashed, E_FAIL},
      {"the Standard text style", standard, E_FAIL},
      {"a layer nothing uses", spare, S_OK},
      {"a linetype nothing uses", spareLinetype, S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.record->Delete(), c.result);
    // The result alone could hide a record erased in spite of the failure. The cast reaches the
    // wrapper's kit object, which can still be asked after a successful Delete whether it is
    // erased.
    EXPECT_EQ(dynamic_cast<CAutoDbItem*>(c.record)->object()->isErased(), c.result == S_OK);
  }
  Bstr layer;
  // The line still names its layer, so the refused Delete of "Walls" left the entity alone as
  // well.
  EXPECT_EQ(line->get_Layer(&layer), S_OK);
  EXPECT_EQ(layer.str(), u"Walls");
}

}  // namespace
