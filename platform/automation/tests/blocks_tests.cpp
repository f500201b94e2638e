// The block definition's own members, attributes with their definitions and collection, and block inserts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "AutoEntities.h"
#include "AutoSelection.h"
#include "AutoValues.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLeader.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbMInsertBlock.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbTextStyleTableRecord.h"
#include "auto_test_support.h"
#include "entity_fixture.h"

using namespace ORVA_AUTOMATION;

namespace {

// The helpers build blocks, entities and inserts straight through the database kit, so that a test
// calls the automation wrappers for the behaviour it checks. blockOn, setOf and insertOf hand back
// a raw pointer with one counted reference: the test either calls Release itself or stores the
// pointer in a Ref.
class Blocks : public EntityFixture {
protected:
  // The name must be new to the drawing, which is why tests that loop pick another name for each
  // round. The record's and the table's smart pointers let go at return, so the caller can open
  // the record again by its id.
  OdDbObjectId addBlock(const char16_t* name) {
    OdDbBlockTableRecordPtr r = OdDbBlockTableRecord::createObject();
    r->setName(OdString(name));
    return OdDbSymbolTablePtr(m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(r);
  }
  ATL::CComObject<CAutoBlock>* blockOn(const OdDbObjectId& id) {
    ATL::CComObject<CAutoBlock>* b = nullptr;
    CAutoBlock::create(&b);
    // The reference is taken before Init, so that an AddRef and Release pair inside Init cannot
    // bring the count back to zero and destroy the wrapper. The caller owns this reference.
    b->AddRef();
    b->Init(m_doc, nullptr, id.safeOpenObject());
    return b;
  }
  // A selection set of the entities' wrappers, counted once.
  ATL::CComObject<CAutoSelectionSet>* setOf(const std::vector<OdDbObjectId>& ids, const char16_t* name) {
    ATL::CComObject<CAutoSelectionSet>* set = nullptr;
    ATL::CComObject<CAutoSelectionSet>::CreateInstance(&set);
    set->AddRef();
    set->setDocument(m_doc);
    set->setName(name);
    for (const OdDbObjectId& id : ids) {
      // An erased entity cannot be opened this way, so a test that wants an erased member in its
      // set builds the set first and erases the entity afterwards.
      OdDbObjectPtr o = id.safeOpenObject(OdDb::kForWrite);
      IDispatch* w = nullptr;
      CreateAutoObject(m_doc, nullptr, o, &w);
      IDispatch* d = nullptr;
      w->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
      // The reference from CreateAutoObject goes as soon as the IDispatch one is held. One
      // reference per wrapper is left when it is handed to addItem, and this helper does not
      // release that one.
      w->Release();
      EXPECT_EQ(set->addItem(d), S_OK);
    }
    return set;
  }
  OdDbObjectId addLine(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(l);
  }
  // An MText and a leader annotated by it, in model space.
  std::pair<OdDbObjectId, OdDbObjectId> noteInModel() {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setContents(OdString(u"NOTE"));
    text->setLocation(OdGePoint3d(5, 5, 0));
    // The text is appended first because the leader refers to it by object id, and an entity has
    // an id only once it is in a drawing.
    const OdDbObjectId textId = ms->appendOdDbEntity(text);
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    leader->appendVertex(OdGePoint3d(0, 0, 0));
    leader->appendVertex(OdGePoint3d(5, 5, 0));
    const OdDbObjectId leaderId = ms->appendOdDbEntity(leader);
    leader->attachAnnotation(textId);
    return {textId, leaderId};
  }
  // The block's live entities.
  std::vector<OdDbObjectId> contentOf(const OdDbObjectId& blockId) {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
    // The ids come in the iterator's order, which lets a test address copies by position. Erased
    // ids are dropped, so a copy that was made and then erased again counts as no content.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (!it->objectId().isErased()) ids.push_back(it->objectId());
    return ids;
  }
  // A block with a line and four definitions (the second one constant), and an insert of it in a side view
  // away from the origin carrying the attributes of the first of the three others.
  OdDbObjectId taggedInsert(int attributes = 3, const char16_t* name = u"TAGS") {
    // The block's name is a parameter so that one test can make two such inserts in the same
    // drawing, as with TAGS and BARE.
    OdDbObjectId id = addBlock(name);
    OdDbBlockTableRecordPtr block = id.safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(4, 0, 0));
    block->appendOdDbEntity(l);
    const char16_t* tags[] = {u"ONE", u"FIXED", u"TWO", u"THREE"};
    for (int i = 0; i < 4; ++i) {
      OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::createObject();
      d->setDatabaseDefaults(m_db);
      d->setPosition(OdGePoint3d(0, i + 1.0, 0));
      d->setTag(OdString(tags[i]));
      d->setTextString(OdString(tags[i]));
      // Index 1 is FIXED, so ONE, TWO and THREE remain as the definitions that can give an insert
      // an attribute object.
      d->setConstant(i == 1);
      block->appendOdDbEntity(d);
    }
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(id);
    ref->setNormal(OdGeVector3d(1, 0, 0));
    ref->setPosition(OdGePoint3d(0, 9000, -400));
    // Three different factors make a mix-up of the axes visible: the scale test expects 3 from Y
    // and (2, 3, 4) after X is set to 2.
    ref->setScaleFactors(OdGeScale3d(1, 3, 4));
    // The insert is put in model space before its attributes are appended, so they join a
    // reference that is already in the drawing.
    OdDbObjectId refId = OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ref);
    int made = 0;
    // The count stops the walk, not the number of definitions. With 3 the attributes are ONE, TWO
    // and THREE; with 0 the body is not entered and the insert stays without attribute objects.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done() && made < attributes; it->step()) {
      OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::cast(it->entity());
      // The cast gives null for the line, and the null test has to stand first so that isConstant
      // is not called on it.
      if (d.isNull() || d->isConstant()) continue;
      OdDbAttributePtr a = OdDbAttribute::createObject();
      // The attribute takes its tag, text and placement from the definition; the block transform
      // carries the position from the block's space to where the insert lies.
      a->setAttributeFromBlock(d, ref->blockTransform());
      ref->appendAttribute(a);
      ++made;
    }
    return refId;
  }
  IOrvaBlockInsert* insertOf(const OdDbObjectId& id) {
    ATL::CComObject<CAutoBlockInsert>* w = nullptr;
    ATL::CComObject<CAutoBlockInsert>::CreateInstance(&w);
    w->AddRef();
    w->Init(m_doc, nullptr, id.safeOpenObject(OdDb::kForWrite));
    IOrvaBlockInsert* out = nullptr;
    // The query adds a reference for the caller, and the Release after it drops the helper's own.
    // If the interface is not supported the wrapper goes away there and the result is null.
    w->QueryInterface(ORVA_UUIDOF(IOrvaBlockInsert), reinterpret_cast<void**>(&out));
    w->Release();
    return out;
  }
  // Takes over the string and frees it, so the caller's BSTR variable is stale afterwards and must
  // be filled by another getter before it is read again. A null BSTR gives an empty string, so a
  // test using this cannot tell the two apart.
  static std::u16string take(BSTR b) {
    std::u16string s = b ? std::u16string(b, SysStringLen(b)) : std::u16string();
    SysFreeString(b);
    return s;
  }
};

}  // namespace

// ---- the block's own members

TEST_F(Blocks, StateNamesAndLayouts) {
  // Both records are made the same way. Nothing but the vertical bar in the name makes the second
  // one count as part of an external reference.
  const struct {
    const char16_t* name;
    VARIANT_BOOL xref, layout;
  } cases[] = {{u"PLAIN", VARIANT_FALSE, VARIANT_FALSE}, {u"SITE|DOOR", VARIANT_TRUE, VARIANT_FALSE}};
  for (const auto& c : cases) {
    ATL::CComObject<CAutoBlock>* b = blockOn(addBlock(c.name));
    // Seven is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a get_IsXRef that returned S_OK
    // without writing its result would be noticed.
    VARIANT_BOOL v = 7;
    ASSERT_EQ(b->get_IsXRef(&v), S_OK);
    EXPECT_EQ(v, c.xref);
    ASSERT_EQ(b->get_IsLayout(&v), S_OK);
    EXPECT_EQ(v, c.layout);
    Ref<IOrvaLayout> layout;
    // A block without a layout is reported as a failure, not as S_OK with a null pointer.
    EXPECT_EQ(b->get_Layout(&layout), E_FAIL);  // no layout
    b->Release();
  }
  // Model and paper space have layouts.
  m_db->appServices()->layoutManager()->ensureLayouts(m_db);
  for (const OdDbObjectId& id : {m_db->getModelSpaceId(), m_db->getPaperSpaceId()}) {
    ATL::CComObject<CAutoBlock>* b = blockOn(id);
    VARIANT_BOOL v = 0;
    b->get_IsLayout(&v);
    EXPECT_EQ(v, VARIANT_TRUE);
    b->Release();
  }
  // A dependent layout block of an external drawing is no layout of this one.
  OdDbObjectId dependent = addBlock(u"SITE|*Paper_Space0");
  // The record gets the layout id of this drawing's paper space, so a test of the layout id alone
  // would answer True. The False expected below shows that being dependent outweighs having a
  // layout id.
  OdDbBlockTableRecordPtr(dependent.safeOpenObject(OdDb::kForWrite))->setLayoutId(
      OdDbBlockTableRecordPtr(m_db->getPaperSpaceId().safeOpenObject())->getLayoutId());
  ATL::CComObject<CAutoBlock>* d = blockOn(dependent);
  VARIANT_BOOL v = VARIANT_TRUE;
  d->get_IsLayout(&v);
  EXPECT_EQ(v, VARIANT_FALSE);
  d->Release();
  // Name and origin; a null name is E_POINTER, the name unchanged.
  ATL::CComObject<CAutoBlock>* b = blockOn(addBlock(u"FRAME0"));
  EXPECT_EQ(b->put_Name(nullptr), E_POINTER);
  BSTR name = nullptr;
  b->get_Name(&name);
  EXPECT_EQ(take(name), u"FRAME0");
  ASSERT_EQ(b->put_Name(Bstr(u"FRAME1")), S_OK);
  b->get_Name(&name);
  EXPECT_EQ(take(name), u"FRAME1");
  Ref<IOrvaPoint> at;
  at.p = point(-12, 300, 7);
  ASSERT_EQ(b->put_Origin(at), S_OK);
  Ref<IOrvaPoint> origin;
  ASSERT_EQ(b->get_Origin(&origin), S_OK);
  EXPECT_EQ(coords(origin), OdGePoint3d(-12, 300, 7));
  // A null point is an error for a block's origin, while put_InsertionPoint of definitions and
  // inserts takes it as the origin.
  EXPECT_EQ(b->put_Origin(nullptr), E_FAIL);
  b->Release();
  // A block on a record of no drawing has no record to work on for the layout but answers its name.
  ATL::CComObject<CAutoBlock>* loose = nullptr;
  CAutoBlock::create(&loose);
  loose->AddRef();
  loose->Init(m_doc, nullptr, OdDbObjectPtr());
  Ref<IOrvaLine> line;
  Ref<IOrvaPoint> p0;
  p0.p = point(0, 0);
  EXPECT_EQ(loose->AddLine(p0, p0, &line), E_FAIL);
  loose->Release();
}

TEST_F(Blocks, AddItemsCopiesWithAndWithoutTheOriginals) {
  const struct {
    VARIANT_BOOL deleteOriginals;
    bool erased;
  } cases[] = {{VARIANT_TRUE, true}, {VARIANT_FALSE, false}};
  int round = 0;
  for (const auto& c : cases) {
    std::vector<OdDbObjectId> lines;
    // The lines stand at x = 0, 1 and 2 and run from y = 500 to 600, so a copy can be told by its
    // start point.
    for (int i = 0; i < 3; ++i) lines.push_back(addLine(OdGePoint3d(i, 500, 0), OdGePoint3d(i, 600, 0)));
    ATL::CComObject<CAutoSelectionSet>* set = setOf(lines, u"THREE");
    // The blocks of both rounds live in one drawing and need different names. The postfix
    // increment gives COPIES1 while round is 0 and COPIES2 after that.
    ATL::CComObject<CAutoBlock>* b = blockOn(addBlock(round++ ? u"COPIES2" : u"COPIES1"));
    ASSERT_EQ(b->AddItems(set, c.deleteOriginals), S_OK);
    int32_t n = 0;
    b->get_Count(&n);
    EXPECT_EQ(n, 3);
    for (const OdDbObjectId& id : lines) EXPECT_EQ(id.isErased(), c.erased);
    // The copies keep their geometry, in the block.
    Ref<IDispatch> first;
    ASSERT_EQ(b->Item(0, &first), S_OK);
    // Index 0 is the first entity of the set, the line with i = 0. Its start is still (0, 500, 0),
    // so the copy is neither reordered nor shifted by the block's origin.
    EXPECT_EQ(kitOf<OdDbLine>(first.p)->startPoint(), OdGePoint3d(0, 500, 0));
    set->Release();
    b->Release();
  }
  ATL::CComObject<CAutoSelectionSet>* empty = nullptr;
  ATL::CComObject<CAutoSelectionSet>::CreateInstance(&empty);
  empty->AddRef();
  empty->setDocument(m_doc);
  empty->setName(u"EMPTY");
  ATL::CComObject<CAutoBlock>* b = blockOn(addBlock(u"NONE"));
  // A set with no items is a bad argument. A set that has items but none that can be copied gives
  // E_FAIL instead, as AddItemsAddsWholeOrNothing checks.
  EXPECT_EQ(b->AddItems(empty, VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(b->AddItems(nullptr, VARIANT_TRUE), E_INVALIDARG);
  empty->Release();
  b->Release();
}

// A leader and its text added together, text first or last, the originals kept or not: each is copied once,
// and the block's leader names the block's text, as BLOCK's copy would.
TEST_F(Blocks, AddItemsCopiesTheEntitiesTogether) {
  int round = 0;
  // With the leader first, its reference points at an entity that comes later in the set. The
  // reference can then be settled only when the text's copy exists too, so both orders are tried.
  for (const bool textFirst : {true, false})
    for (const VARIANT_BOOL deleteOriginals : {VARIANT_TRUE, VARIANT_FALSE}) {
      SCOPED_TRACE(round);
      // Each of the four rounds makes its own pair, because a round that deletes the originals
      // leaves nothing to use again.
      const auto [textId, leaderId] = noteInModel();
      ATL::CComObject<CAutoSelectionSet>* set =
          setOf(textFirst ? std::vector<OdDbObjectId>{textId, leaderId} : std::vector<OdDbObjectId>{leaderId, textId},
                u"NOTE");
      const char16_t* const names[] = {u"NOTE1", u"NOTE2", u"NOTE3", u"NOTE4"};
      const OdDbObjectId blockId = addBlock(names[round++]);
      ATL::CComObject<CAutoBlock>* b = blockOn(blockId);
      ASSERT_EQ(b->AddItems(set, deleteOriginals), S_OK);
      EXPECT_EQ(textId.isErased(), deleteOriginals == VARIANT_TRUE);
      EXPECT_EQ(leaderId.isErased(), deleteOriginals == VARIANT_TRUE);
      std::vector<OdDbObjectId> texts;
      // Stays null when no leader is found in the block, and the comparison with the text's id
      // below then fails.
      OdDbObjectId named;
      OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbObjectPtr copy = it->objectId().safeOpenObject();
        if (OdDbMText::cast(copy).get()) texts.push_back(it->objectId());
        // The raw pointer outlives the smart pointer returned by cast, and that works because copy
        // still holds the same object open.
        if (OdDbLeader* copied = OdDbLeader::cast(copy).get()) named = copied->annotationObjId();
      }
      ASSERT_EQ(texts.size(), 1u);
      // If the entities were copied one by one, the copied leader would still name the original
      // text in model space, not the one in the block.
      EXPECT_EQ(named, texts[0]);
      set->Release();
      b->Release();
    }
}

namespace {
// An entity whose copy fails as it is filed in, by the filer of this kind: while copying, or at the
// translation of the copies' ids once every copy is made.
class RefusesCopy : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(RefusesCopy);

public:
  // Shared by the whole class because the copies are made inside the kit, where a test has no hand
  // on the single object. It must be set before AddItems is called.
  static OdDb::FilerType s_refusedBy;
  OdResult dwgInFields(OdDbDwgFiler* filer) override {
    // The base class reads its own fields first, and an error of its own is passed on as it is.
    // The refusal applies to one kind of filer, so reading through any other kind still succeeds.
    if (OdResult r = OdDbEntity::dwgInFields(filer); r != eOk) return r;
    return filer->filerType() == s_refusedBy ? eInvalidInput : eOk;
  }
  // Accepts a transform and does nothing, so that moving an entity of this class cannot be the
  // step that fails.
  OdResult subTransformBy(const OdGeMatrix3d&) override { return eOk; }
};
OdDb::FilerType RefusesCopy::s_refusedBy = OdDb::kIdXlateFiler;
}  // namespace
// The class must be registered with rxInit before createObject can make an instance; the test does
// that ahead of its loop.
ODRX_CONS_DEFINE_MEMBERS(RefusesCopy, OdDbEntity, DBOBJECT_CONSTR)

// An erased entity of the set is passed over, as any that cannot be copied; a copy that fails leaves the
// block as it was and every original in place, whichever entity of the set it fails at.
TEST_F(Blocks, AddItemsAddsWholeOrNothing) {
  {
    const auto [textId, leaderId] = noteInModel();
    const OdDbObjectId lineId = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
    ATL::CComObject<CAutoSelectionSet>* set = setOf({textId, leaderId, lineId}, u"LAST");
    // Erased after the set was built: the set still holds three items, of which two can be copied.
    OdDbObjectPtr(lineId.safeOpenObject(OdDb::kForWrite))->erase(true);
    const OdDbObjectId blockId = addBlock(u"PASSED");
    ATL::CComObject<CAutoBlock>* b = blockOn(blockId);
    ASSERT_EQ(b->AddItems(set, VARIANT_TRUE), S_OK);
    EXPECT_TRUE(textId.isErased());
    EXPECT_TRUE(leaderId.isErased());
    const std::vector<OdDbObjectId> copies = contentOf(blockId);
    ASSERT_EQ(copies.size(), 2u);
    // Text and leader were first and second in the set, so copies[0] is the text and copies[1] the
    // leader. Opening copies[1] as a leader would fail if that order were lost.
    EXPECT_EQ(OdDbLeaderPtr(copies[1].safeOpenObject())->annotationObjId(), copies[0]);
    set->Release();
    b->Release();
  }
  {
    const OdDbObjectId lineId = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
    ATL::CComObject<CAutoSelectionSet>* set = setOf({lineId}, u"GONE");
    OdDbObjectPtr(lineId.safeOpenObject(OdDb::kForWrite))->erase(true);
    const OdDbObjectId blockId = addBlock(u"NOTHING");
    ATL::CComObject<CAutoBlock>* b = blockOn(blockId);
    // Skipping leaves nothing to add here. That counts as a failure, unlike the case above, where
    // two entities remained.
    EXPECT_EQ(b->AddItems(set, VARIANT_TRUE), E_FAIL);
    EXPECT_TRUE(contentOf(blockId).empty());
    set->Release();
    b->Release();
  }
  // Registered once for the whole run: drawings of the suite may still hold such entities.
  if (!RefusesCopy::desc()) RefusesCopy::rxInit();
  // The id translation rows fail when the three copies already exist, with the refusing entity
  // last and then first. The deep clone row fails during copying, with the refusing entity last so
  // that the text and the leader come before it.
  const struct {
    OdDb::FilerType refusedBy;
    bool refuserFirst;
  } cases[] = {{OdDb::kIdXlateFiler, false}, {OdDb::kIdXlateFiler, true}, {OdDb::kDeepCloneFiler, false}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(round);
    RefusesCopy::s_refusedBy = c.refusedBy;
    const auto [textId, leaderId] = noteInModel();
    OdDbObjectId oddId;
    {
      // The inner scope closes the new entity before setOf opens it for writing; an entity still
      // open for writing could not be opened a second time.
      OdSmartPtr<RefusesCopy> odd = RefusesCopy::createObject();
      oddId = OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(odd);
    }
    ATL::CComObject<CAutoSelectionSet>* set =
        setOf(c.refuserFirst ? std::vector<OdDbObjectId>{oddId, textId, leaderId}
                             : std::vector<OdDbObjectId>{textId, leaderId, oddId},
              u"ODD");
    const char16_t* const names[] = {u"ODD1", u"ODD2", u"ODD3"};
    const OdDbObjectId blockId = addBlock(names[round++]);
    ATL::CComObject<CAutoBlock>* b = blockOn(blockId);
    EXPECT_EQ(b->AddItems(set, VARIANT_TRUE), E_FAIL);
    EXPECT_TRUE(contentOf(blockId).empty());
    for (const OdDbObjectId& id : {textId, leaderId, oddId}) EXPECT_FALSE(id.isErased());
    // The original leader must still name the original text. A translation that had been started
    // must not leave it pointing at a discarded copy.
    EXPECT_EQ(OdDbLeaderPtr(leaderId.safeOpenObject())->annotationObjId(), textId);
    set->Release();
    b->Release();
  }
  // The static outlives this test, so it goes back to its initial value.
  RefusesCopy::s_refusedBy = OdDb::kIdXlateFiler;
}

TEST_F(Blocks, ExtendedDataDeleteAndReadingADrawingIn) {
  ATL::CComObject<CAutoBlock>* b = blockOn(addBlock(u"DATA"));
  // Data of two applications comes back whole, whatever AppName says.
  const short codes[] = {1001, 1000, 1001, 1040};
  // The bound is the element count followed by the lower index: four elements, numbered 0 to 3.
  // Types and values share it because they are matched by position.
  SAFEARRAYBOUND bound{4, 0};
  Var types, values;
  types.v.vt = VT_ARRAY | VT_I2;
  types.v.parray = SafeArrayCreate(VT_I2, 1, &bound);
  values.v.vt = VT_ARRAY | VT_VARIANT;
  values.v.parray = SafeArrayCreate(VT_VARIANT, 1, &bound);
  const char16_t* texts[] = {u"FIRST", u"hello", u"SECOND", nullptr};
  for (LONG i = 0; i < 4; ++i) {
    SafeArrayPutElement(types.v.parray, &i, const_cast<short*>(&codes[i]));
    VARIANT v;
    VariantInit(&v);
    // The null in the last place selects the real number, so the rows are FIRST, "hello", SECOND
    // and 2.5.
    if (texts[i]) v.vt = VT_BSTR, v.bstrVal = SysAllocString(texts[i]);
    else v.vt = VT_R8, v.dblVal = 2.5;
    // The array stores its own copy of the VARIANT, string included, so the local one is cleared
    // on each pass.
    SafeArrayPutElement(values.v.parray, &i, &v);
    VariantClear(&v);
  }
  ASSERT_EQ(b->SetXData(types.v, values.v), S_OK);
  // SECOND was not registered by the test. Finding it in the table shows that SetXData registers
  // the applications its data names.
  EXPECT_FALSE(OdDbSymbolTablePtr(m_db->getRegAppTableId().safeOpenObject())->getAt(OdString(u"SECOND")).isNull());
  Var gotTypes, gotValues;
  ASSERT_EQ(b->GetXData(Bstr(u"FIRST"), &gotTypes.v, &gotValues.v), S_OK);
  LONG hi = 0;
  SafeArrayGetUBound(gotValues.v.parray, 1, &hi);
  // FIRST was asked for, yet the upper index is 3: the two values that belong to SECOND are there
  // as well, with 2.5 as the last one.
  EXPECT_EQ(hi, 3);
  VARIANT last;
  VariantInit(&last);
  LONG three = 3;
  SafeArrayGetElement(gotValues.v.parray, &three, &last);
  EXPECT_EQ(last.vt, VT_R8);
  EXPECT_EQ(last.dblVal, 2.5);
  EXPECT_EQ(b->GetXData(Bstr(u""), nullptr, &gotValues.v), E_POINTER);
  // Data that does not start with an application: refused, nothing changed.
  short wrong = 1000;
  LONG zero = 0;
  // Only the first code is replaced. The values stay as they were, so the refusal is due to the
  // leading 1000 standing where 1001 was.
  SafeArrayPutElement(types.v.parray, &zero, &wrong);
  EXPECT_EQ(b->SetXData(types.v, values.v), E_INVALIDARG);
  // Delete: an inserted block stays; a block of no insert goes.
  OdDbObjectId used = addBlock(u"USED");
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(used);
  OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ref);
  // The insert is closed before Delete is tried, so nothing in the test still holds it open while
  // the block is examined.
  ref.release();
  ATL::CComObject<CAutoBlock>* u = blockOn(used);
  EXPECT_EQ(u->Delete(), E_INVALIDARG);
  EXPECT_FALSE(used.isErased());
  u->Release();
  // The id is read while the block exists, so that the record can still be asked whether it was
  // erased after Delete.
  const OdDbObjectId dataId = b->GetBlockRecordId();
  ASSERT_EQ(b->Delete(), S_OK);
  EXPECT_TRUE(dataId.isErased());
  // The external-reference operations refuse an ordinary block.
  ATL::CComObject<CAutoBlock>* plain = blockOn(addBlock(u"ORDINARY"));
  EXPECT_EQ(plain->Bind(), E_INVALIDARG);
  EXPECT_EQ(plain->Reload(), E_INVALIDARG);
  // WBlock of .../FRAME.dxf: a block FRAME with the drawing's entities; the block called on is unchanged.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("auto-wblock-" + std::to_string(::getpid()));
  // The process id in the directory's name keeps test processes that run at the same time out of
  // each other's files.
  std::filesystem::create_directories(dir);
  {
    OdDbDatabasePtr frame = OdDbDatabase::create();
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(841, 594, 0));
    OdDbBlockTableRecordPtr(frame->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(l);
    odDbWriteFile(frame, OdString((dir / "FRAME.dxf").u16string().c_str()), OdDb::kDxf);
  }
  // The path leads to a file that is read in, and the new block is named after the file without
  // its extension.
  ASSERT_EQ(plain->WBlock(Bstr((dir / "FRAME.dxf").u16string())), S_OK);
  OdDbObjectId frameId = OdDbSymbolTablePtr(m_db->getBlockTableId().safeOpenObject())->getAt(OdString(u"FRAME"));
  ASSERT_FALSE(frameId.isNull());
  EXPECT_FALSE(OdDbBlockTableRecordPtr(frameId.safeOpenObject())->newIterator()->done());
  int32_t n = -1;
  plain->get_Count(&n);
  // The count starts at -1, so the 0 has to come from get_Count. It shows that the file's line did
  // not land in ORDINARY.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(plain->WBlock(Bstr((dir / "missing.dwg").u16string())), E_FAIL);
  plain->Release();
  b->Release();
  std::filesystem::remove_all(dir);
}

// ---- attribute definitions and attributes

TEST_F(Blocks, DefinitionModesFlagsAndRefusals) {
  ATL::CComObject<CAutoAttributeDef>* w = nullptr;
  ATL::CComObject<CAutoAttributeDef>::CreateInstance(&w);
  w->AddRef();
  // Init without an object makes the wrapper create a definition of its own that is in no drawing.
  // The rest of the test works on that one object, so its state carries over from step to step.
  ASSERT_EQ(w->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  AttributeMode m = AttributeMode(-1);
  ASSERT_EQ(w->get_Mode(&m), S_OK);
  EXPECT_EQ(m, vovAttributeModeNormal);
  // One flag per single value; 3 changes nothing; 17 is refused.
  const struct {
    // The rows build on each other and must keep their order. 0, 3 and 17 leave the mode Normal, 8
    // sets Preset, and 1 adds Invisible, which is then the one reported. 16 is accepted, but the
    // answer stays Invisible.
    int put;
    HRESULT hr;
    AttributeMode after;
  } modes[] = {{0, S_OK, vovAttributeModeNormal}, {3, S_OK, vovAttributeModeNormal}, {17, E_INVALIDARG, vovAttributeModeNormal},
               {8, S_OK, vovAttributeModePreset}, {1, S_OK, vovAttributeModeInvisible}, {16, S_OK, vovAttributeModeInvisible}};
  for (const auto& c : modes) {
    EXPECT_EQ(w->put_Mode(AttributeMode(c.put)), c.hr) << c.put;
    w->get_Mode(&m);
    EXPECT_EQ(m, c.after) << c.put;  // invisible and preset both set: invisible is reported
  }
  // The flags: only the automation True sets.
  using Get = HRESULT (CAutoAttributeDef::*)(VARIANT_BOOL*);
  using Put = HRESULT (CAutoAttributeDef::*)(VARIANT_BOOL);
  const struct {
    Get get;
    Put put;
  } flags[] = {{&CAutoAttributeDef::get_Constant, &CAutoAttributeDef::put_Constant},
               {&CAutoAttributeDef::get_Invisible, &CAutoAttributeDef::put_Invisible},
               {&CAutoAttributeDef::get_Preset, &CAutoAttributeDef::put_Preset},
               {&CAutoAttributeDef::get_Verify, &CAutoAttributeDef::put_Verify}};
  for (const auto& f : flags) {
    VARIANT_BOOL v = 0;
    ASSERT_EQ((w->*f.put)(VARIANT_TRUE), S_OK);
    (w->*f.get)(&v);
    EXPECT_EQ(v, VARIANT_TRUE);
    // Setting VARIANT_TRUE first gives this call something to clear. The value 1 is accepted with
    // S_OK but is not the automation True (-1), so the flag reads False afterwards.
    ASSERT_EQ((w->*f.put)(VARIANT_BOOL(1)), S_OK);
    (w->*f.get)(&v);
    EXPECT_EQ(v, VARIANT_FALSE);
  }
  // Ranges: field length, alignments, generation flags, sizes; a refused value changes nothing.
  const struct {
    const char* what;
    HRESULT hr;
    // The calls are stored and not made until the loop below runs them in order. A good value
    // comes before the bad ones for the same setter, so the value read back at the end shows that
    // a refusal kept it: 127 survives both 128 and -1.
    std::function<HRESULT()> put;
  } puts[] = {
      {"field length 127", S_OK, [&] { return w->put_FieldLength(127); }},
      {"field length 128", E_INVALIDARG, [&] { return w->put_FieldLength(128); }},
      {"field length -1", E_INVALIDARG, [&] { return w->put_FieldLength(-1); }},
      {"fit", S_OK, [&] { return w->put_HorizontalAlignment(vovHorizontalAlignmentFit); }},
      {"horizontal 6", E_INVALIDARG, [&] { return w->put_HorizontalAlignment(HorizontalAlignment(6)); }},
      {"vertical 4", E_INVALIDARG, [&] { return w->put_VerticalAlignment(VerticalAlignment(4)); }},
      {"flag 6", S_OK, [&] { return w->put_TextGenerationFlag(TextFlag(6)); }},
      {"flag 1", E_INVALIDARG, [&] { return w->put_TextGenerationFlag(TextFlag(1)); }},
      {"scale 0", E_INVALIDARG, [&] { return w->put_ScaleFactor(0); }},
      {"height 0", S_OK, [&] { return w->put_Height(0); }},
      {"thickness -1", E_INVALIDARG, [&] { return w->put_Thickness(-1); }},
  };
  for (const auto& p : puts) EXPECT_EQ(p.put(), p.hr) << p.what;
  int32_t length = 0;
  w->get_FieldLength(&length);
  EXPECT_EQ(length, 127);
  HorizontalAlignment h = vovHorizontalAlignmentLeft;
  w->get_HorizontalAlignment(&h);
  EXPECT_EQ(h, vovHorizontalAlignmentFit);
  TextFlag t = TextFlag(0);
  w->get_TextGenerationFlag(&t);
  // 6 is the bits 2 and 4 together, so a combination is kept whole, and the refused 1 has not
  // changed it.
  EXPECT_EQ(t, TextFlag(6));
  // A null point is the origin, neither point moves the other.
  Ref<IOrvaPoint> far;
  far.p = point(60, 70, 80);
  // The alignment point is set first, so that the null insertion point that follows would show if
  // it moved the alignment point too.
  w->put_TextAlignmentPoint(far);
  ASSERT_EQ(w->put_InsertionPoint(nullptr), S_OK);
  Ref<IOrvaPoint> got, align;
  w->get_InsertionPoint(&got);
  w->get_TextAlignmentPoint(&align);
  EXPECT_EQ(coords(got), OdGePoint3d::kOrigin);
  EXPECT_EQ(coords(align), OdGePoint3d(60, 70, 80));
  // No text style yet (in no drawing): an empty name. In the drawing, an unknown name is refused.
  BSTR style = nullptr;
  ASSERT_EQ(w->get_StyleName(&style), S_OK);
  EXPECT_EQ(take(style), u"");
  // The definition is still in no drawing. The style's id, taken from the fixture's drawing, is
  // put directly on the kit object, and the name read back below comes from that style record.
  OdDbText::cast(w->object())->setTextStyle(m_db->getTextStyleStandardId());
  EXPECT_EQ(w->put_StyleName(Bstr(u"NO SUCH STYLE")), E_INVALIDARG);
  w->get_StyleName(&style);
  EXPECT_EQ(take(style), u"Standard");
  ASSERT_EQ(w->put_PromptString(Bstr(u"Door?")), S_OK);
  w->get_PromptString(&style);
  EXPECT_EQ(take(style), u"Door?");
  // Another class is refused.
  OdDbObjectPtr line = OdDbLine::createObject();
  EXPECT_EQ(w->Init(m_doc, nullptr, line), E_INVALIDARG);
  w->Release();
}

TEST_F(Blocks, AttributesCollectionAndItsEnumerator) {
  Ref<IOrvaBlockInsert> insert;
  // The pointer is assigned to the raw member, so the Ref takes over the reference that insertOf
  // returned and releases it at the end of the test.
  insert.p = insertOf(taggedInsert());
  Ref<IOrvaAttributes> attributes;
  ASSERT_EQ(insert->GetAttributes(&attributes), S_OK);
  int32_t n = 0;
  ASSERT_EQ(attributes->get_Count(&n), S_OK);
  EXPECT_EQ(n, 3);
  // By number of any type, in the kit's order; a string or an index outside is refused.
  const struct {
    VARTYPE vt;
    double value;
    HRESULT hr;
    const char16_t* tag;
  } items[] = {{VT_I4, 0, S_OK, u"ONE"}, {VT_I2, 1, S_OK, u"TWO"}, {VT_R8, 2, S_OK, u"THREE"}, {VT_I4, 3, E_INVALIDARG, nullptr},
               {VT_I4, -1, E_INVALIDARG, nullptr}, {VT_BSTR, 0, E_INVALIDARG, nullptr}};
  for (const auto& c : items) {
    Var index;
    index.v.vt = c.vt;
    if (c.vt == VT_I4) index.v.lVal = int32_t(c.value);
    if (c.vt == VT_I2) index.v.iVal = short(c.value);
    if (c.vt == VT_R8) index.v.dblVal = c.value;
    // ONE is the tag of an attribute that exists, so the refusal shows that a string is not looked
    // up as a tag.
    if (c.vt == VT_BSTR) index.v.bstrVal = SysAllocString(u"ONE");
    Ref<IOrvaAttribute> a;
    ASSERT_EQ(attributes->Item(index.v, &a), c.hr) << int(c.vt) << " " << c.value;
    if (!c.tag) continue;
    BSTR tag = nullptr;
    a->get_TagString(&tag);
    EXPECT_EQ(take(tag), c.tag);
    Ref<IDispatch> parent;
    a->get_Parent(&parent);
    Ref<IOrvaAttributes> asCollection;
    // The parent of an attribute reached this way is the collection it was taken from, not the
    // insert.
    EXPECT_EQ(parent->QueryInterface(ORVA_UUIDOF(IOrvaAttributes), reinterpret_cast<void**>(&asCollection)), S_OK);
  }
  // An attribute's own flags: Constant, Preset and Verify are the definition's.
  Var zero;
  zero.v.vt = VT_I4;
  Ref<IOrvaAttribute> first;
  attributes->Item(zero.v, &first);
  // The answer does not depend on the value: put_Preset is refused for False just as the other two
  // are for True.
  EXPECT_EQ(first->put_Constant(VARIANT_TRUE), E_NOINTERFACE);
  EXPECT_EQ(first->put_Preset(VARIANT_FALSE), E_NOINTERFACE);
  EXPECT_EQ(first->put_Verify(VARIANT_TRUE), E_NOINTERFACE);
  ASSERT_EQ(first->put_Invisible(VARIANT_TRUE), S_OK);
  ASSERT_EQ(first->put_Invisible(VARIANT_BOOL(1)), S_OK);
  VARIANT_BOOL invisible = VARIANT_TRUE;
  first->get_Invisible(&invisible);
  EXPECT_EQ(invisible, VARIANT_FALSE);
  ASSERT_EQ(first->put_TextString(Bstr(u"edited")), S_OK);
  // The enumerator: five asked of three, then nothing; Skip past the end; Clone goes on where it is.
  Ref<IUnknown> unk;
  ASSERT_EQ(attributes->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p));
  VARIANT got[5];
  ULONG fetched = 9;
  // Asking for more than there is gives S_FALSE together with the three that were found, so a
  // caller has to go by the fetched count and not by the result alone.
  EXPECT_EQ(e->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(got[0].vt, VT_DISPATCH);
  for (VARIANT& v : got) VariantClear(&v);
  EXPECT_EQ(e->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(e->Skip(10), S_FALSE);
  ASSERT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Next(1, got, &fetched), S_OK);
  VariantClear(&got[0]);
  Ref<IEnumVARIANT> clone;
  // The original has handed out one item since Reset, so the clone's first item is the second
  // attribute, TWO, and not ONE.
  ASSERT_EQ(e->Clone(&clone), S_OK);
  ASSERT_EQ(clone->Next(1, got, &fetched), S_OK);
  Ref<IOrvaAttribute> second;
  got[0].pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaAttribute), reinterpret_cast<void**>(&second));
  // The query above gave second its own reference, so clearing the VARIANT does not destroy the
  // attribute.
  VariantClear(&got[0]);
  BSTR tag = nullptr;
  second->get_TagString(&tag);
  EXPECT_EQ(take(tag), u"TWO");
  // An insert without attributes.
  Ref<IOrvaBlockInsert> bare;
  bare.p = insertOf(taggedInsert(0, u"BARE"));
  Ref<IOrvaAttributes> none;
  ASSERT_EQ(bare->GetAttributes(&none), S_OK);
  none->get_Count(&n);
  EXPECT_EQ(n, 0);
  Ref<IOrvaAttribute> nothing;
  // Index 0 is already outside an empty collection and gets the same error as an index past the
  // end.
  EXPECT_EQ(none->Item(zero.v, &nothing), E_INVALIDARG);
  Ref<IUnknown> emptyUnk;
  none->get__NewEnum(&emptyUnk);
  Ref<IEnumVARIANT> emptyEnum;
  emptyUnk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&emptyEnum.p));
  EXPECT_EQ(emptyEnum->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

TEST_F(Blocks, InsertScalesNamesAndConstantDefinitions) {
  const OdDbObjectId refId = taggedInsert(0);
  Ref<IOrvaBlockInsert> insert;
  insert.p = insertOf(refId);
  double f = 0;
  insert->get_YScaleFactor(&f);
  EXPECT_EQ(f, 3);
  ASSERT_EQ(insert->put_XScaleFactor(2), S_OK);
  EXPECT_EQ(insert->put_XScaleFactor(0), E_INVALIDARG);
  EXPECT_EQ(insert->put_ZScaleFactor(-1), E_INVALIDARG);
  // Read through the kit, the factors have gone from (1, 3, 4) to (2, 3, 4): X was changed once,
  // and the refused 0 for X and -1 for Z left no trace.
  EXPECT_EQ(OdDbBlockReferencePtr(refId.safeOpenObject())->scaleFactors(), OdGeScale3d(2, 3, 4));
  // No attribute objects, but a constant definition in the block: HasAttributes, and the collection counts 0.
  VARIANT_BOOL has = 0;
  ASSERT_EQ(insert->get_HasAttributes(&has), S_OK);
  EXPECT_EQ(has, VARIANT_TRUE);
  Ref<IOrvaAttributes> a1, a2;
  insert->GetAttributes(&a1);
  insert->GetAttributes(&a2);
  // Both collections are held at the same time, so different addresses mean that each call made an
  // object of its own.
  EXPECT_NE(a1.p, a2.p);
  int32_t n1 = -1, n2 = -1;
  a1->get_Count(&n1);
  a2->get_Count(&n2);
  EXPECT_EQ(n1, 0);
  EXPECT_EQ(n2, 0);
  // A block without definitions.
  OdDbObjectId plain = addBlock(u"PLAIN");
  // Setting an insert's name points it at another block and renames nothing. PLAIN has no
  // definitions, so HasAttributes turns False with the same insert.
  ASSERT_EQ(insert->put_Name(Bstr(u"PLAIN")), S_OK);
  insert->get_HasAttributes(&has);
  EXPECT_EQ(has, VARIANT_FALSE);
  EXPECT_EQ(insert->put_Name(Bstr(u"NO SUCH BLOCK")), E_INVALIDARG);
  BSTR name = nullptr;
  insert->get_Name(&name);
  EXPECT_EQ(take(name), u"PLAIN");
  EXPECT_EQ(OdDbBlockReferencePtr(refId.safeOpenObject())->blockTableRecord(), plain);
  // A null point is the origin.
  ASSERT_EQ(insert->put_InsertionPoint(nullptr), S_OK);
  Ref<IOrvaPoint> at;
  insert->get_InsertionPoint(&at);
  EXPECT_EQ(coords(at), OdGePoint3d::kOrigin);
  // A null point can stand for the origin, but a null normal is refused.
  EXPECT_EQ(insert->put_Normal(nullptr), E_POINTER);
  // The binding: a new wrapper makes a multiple insert; the factory gives a multiple insert this wrapper.
  ATL::CComObject<CAutoBlockInsert>* w = nullptr;
  ATL::CComObject<CAutoBlockInsert>::CreateInstance(&w);
  w->AddRef();
  ASSERT_EQ(w->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_FALSE(OdDbMInsertBlock::cast(w->object()).isNull());
  EXPECT_EQ(w->Init(m_doc, nullptr, OdDbLine::createObject()), E_INVALIDARG);
  w->Release();
  OdDbObjectPtr grid = OdDbMInsertBlock::createObject();
  Ref<IDispatch> made;
  ASSERT_EQ(CreateAutoObject(m_doc, nullptr, grid, &made), S_OK);
  Ref<IOrvaBlockInsert> asInsert;
  EXPECT_EQ(made->QueryInterface(ORVA_UUIDOF(IOrvaBlockInsert), reinterpret_cast<void**>(&asInsert)), S_OK);
  // The factory's attribute rows: a definition gets its own wrapper, not the text's.
  OdDbObjectPtr def = OdDbAttributeDefinition::createObject(), attribute = OdDbAttribute::createObject();
  Ref<IDispatch> d, a;
  ASSERT_EQ(CreateAutoObject(m_doc, nullptr, def, &d), S_OK);
  ASSERT_EQ(CreateAutoObject(m_doc, nullptr, attribute, &a), S_OK);
  Ref<IOrvaAttributeDef> asDef;
  Ref<IOrvaAttribute> asAttribute;
  EXPECT_EQ(d->QueryInterface(ORVA_UUIDOF(IOrvaAttributeDef), reinterpret_cast<void**>(&asDef)), S_OK);
  EXPECT_EQ(a->QueryInterface(ORVA_UUIDOF(IOrvaAttribute), reinterpret_cast<void**>(&asAttribute)), S_OK);
  // An attribute wrapper is never made without its attribute.
  ATL::CComObject<CAutoAttribute>* lone = nullptr;
  ATL::CComObject<CAutoAttribute>::CreateInstance(&lone);
  lone->AddRef();
  // The wrappers for definitions and for inserts create an object when Init gets none; this one
  // fails instead.
  EXPECT_EQ(lone->Init(m_doc, nullptr, OdDbObjectPtr()), E_FAIL);
  EXPECT_EQ(lone->Init(m_doc, nullptr, OdDbAttributeDefinition::createObject()), E_INVALIDARG);
  lone->Release();
}

namespace {

// An insert's Name put to a block that would hold the insert itself (a layout's block, the block the insert
// lies in) is refused and the insert keeps its block; another block is taken.
TEST_F(Blocks, InsertNameRefusesABlockThatWouldHoldItself) {
  // HOLDER contains the insert, PLAIN is the block it shows at the start, and FRAME is an
  // unrelated block it may be changed to.
  const OdDbObjectId holder = addBlock(u"HOLDER"), plain = addBlock(u"PLAIN"), frame = addBlock(u"FRAME");
  OdSmartPtr<OdDbMInsertBlock> kit = OdDbMInsertBlock::createObject();
  kit->setBlockTableRecord(plain);
  kit->setPosition(OdGePoint3d(3000, 1000, 500));
  const OdDbObjectId refId = OdDbBlockTableRecord::cast(holder.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(kit);
  // The insert is closed here because insertOf opens it again for writing.
  kit.release();
  Ref<IOrvaBlockInsert> insert;
  insert.p = insertOf(refId);
  ASSERT_NE(insert.p, nullptr);
  // FRAME has to stay last. It is the one row that changes the insert, and the rows before it
  // expect the block still to be PLAIN.
  const struct {
    const char16_t* block;
    HRESULT result;
    OdDbObjectId after;
  } cases[] = {
      {u"*Model_Space", E_INVALIDARG, plain},
      {u"*Paper_Space", E_INVALIDARG, plain},
      {u"HOLDER", E_INVALIDARG, plain},
      {u"FRAME", S_OK, frame},
  };
  for (const auto& c : cases) {
    // The name is narrowed character by character for the trace, which works because the names in
    // the table are plain ASCII.
    SCOPED_TRACE(std::string(c.block, c.block + std::char_traits<char16_t>::length(c.block)));
    EXPECT_EQ(insert->put_Name(Bstr(c.block)), c.result);
    EXPECT_EQ(OdDbBlockReferencePtr(refId.safeOpenObject())->blockTableRecord(), c.after);
  }
}

}  // namespace
