// Groups through the document object: the collection's order and keys, a group's members as generic
// entities, the arrays AppendItems and RemoveItems take, the member-wide setters and the member walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "AutoColor.h"
#include "AutoDoc.h"
#include "AutoGroups.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbGroup.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "auto_test_support.h"
#include "entity_fixture.h"
#include "index_variants.h"

using namespace ORVA_AUTOMATION;

namespace {

// A group whose Item fails from a position on: the member walk's failure within one Next.
class FailingGroup : public CAutoGroup {
public:
  HRESULT STDMETHODCALLTYPE Item(int32_t Index, IOrvaEntity** pVal) override {
    if (Index >= failFrom) {
      if (pVal) *pVal = nullptr;
      return E_FAIL;
    }
    return CAutoGroup::Item(Index, pVal);
  }
  int32_t failFrom = 1;
};

class Groups : public EntityFixture {
protected:
  void SetUp() override {
    EntityFixture::SetUp();
    ATL::CComObject<CAutoDoc>::CreateInstance(&m_auto);
    m_auto->AddRef();
    m_auto->Init(m_doc);
    m_doc->m_pAutoDoc = m_auto;
    ASSERT_EQ(m_auto->get_Groups(&m_groups), S_OK);
  }
  void TearDown() override {
    m_groups.p->Release();
    m_groups.p = nullptr;
    m_doc->m_pAutoDoc = nullptr;
    m_auto->Release();
    EntityFixture::TearDown();
  }
  IOrvaLine* line(double x) {
    Ref<IOrvaPoint> a, b;
    a.p = point(x, 0);
    b.p = point(x, 5);
    IOrvaLine* l = nullptr;
    m_ms->AddLine(a, b, &l);
    return l;
  }
  static OdDbObjectId idOf(IUnknown* wrapper) {
    IOrvaDbItem* item = nullptr;
    wrapper->QueryInterface(ORVA_UUIDOF(IOrvaDbItem), reinterpret_cast<void**>(&item));
    const OdDbObjectId id = dynamic_cast<CAutoDbItem*>(item)->object()->objectId();
    item->Release();
    return id;
  }
  static std::vector<OdDbObjectId> membersOf(IOrvaGroup* group) {
    std::vector<OdDbObjectId> out;
    int32_t n = 0;
    group->get_Count(&n);
    for (int32_t i = 0; i < n; ++i) {
      Ref<IOrvaEntity> e;
      if (group->Item(i, &e) == S_OK) out.push_back(idOf(e));
    }
    return out;
  }
  // A by-value array of the objects from the lower bound, as AppendItems takes it.
  static VARIANT array(std::initializer_list<IUnknown*> objects, int32_t lower = 0) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_DISPATCH;
    v.parray = SafeArrayCreateVector(VT_DISPATCH, lower, ULONG(objects.size()));
    int32_t i = lower;
    for (IUnknown* o : objects) {
      IDispatch* d = nullptr;
      o->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
      SafeArrayPutElement(v.parray, &i, d);
      d->Release();
      ++i;
    }
    return v;
  }
  IOrvaGroup* add(const char16_t* name) {
    IOrvaGroup* g = nullptr;
    EXPECT_EQ(m_groups->Add(Bstr(name), &g), S_OK);
    return g;
  }
  static std::u16string nameOf(IOrvaGroup* g) {
    Bstr name;
    g->get_Name(&name);
    return name.str();
  }
  // One line, the only member of group G, and the layer Beams, with the kit objects behind them: where the
  // member-wide puts, the layer's and the entity's own can be compared.
  struct MemberAndLayer {
    Ref<IOrvaLine> member;
    Ref<IOrvaGroup> group;
    Ref<IOrvaLayer> layer;
    OdSmartPtr<OdDbEntity> kitMember;
    OdDbLayerTableRecordPtr kitLayer;
  };
  void memberAndLayer(MemberAndLayer& m) {
    m.member.p = line(3000);
    m.group.p = add(u"G");
    Var one;
    one.v = array({m.member});
    ASSERT_EQ(m.group->AppendItems(one.v), S_OK);
    Ref<IOrvaLayers> layers;
    ASSERT_EQ(m_auto->get_Layers(&layers), S_OK);
    ASSERT_EQ(layers->Add(Bstr(u"Beams"), &m.layer), S_OK);
    m.kitMember = kitOf<OdDbEntity>(m.member.p);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_db->getLayerTableId().openObject());
    m.kitLayer = OdDbLayerTableRecord::cast(table->getAt(u"Beams").openObject());
    ASSERT_FALSE(m.kitMember.isNull());
    ASSERT_FALSE(m.kitLayer.isNull());
  }

  ATL::CComObject<CAutoDoc>* m_auto = nullptr;
  Ref<IOrvaGroups> m_groups;
};

TEST_F(Groups, CollectionKeysOrderAndEntriesThatAreNoGroup) {
  for (const char16_t* n : {u"Zeta", u"Alpha", u"Mid"}) Ref<IOrvaGroup>{add(n)};
  {
    // An entry of the group dictionary that is no group.
    OdDbDictionaryPtr dict = m_db->getGroupDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr stray = OdDbXrecord::createObject();
    dict->setAt(u"Stray", stray);
  }
  int32_t count = 0;
  ASSERT_EQ(m_groups->get_Count(&count), S_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(m_groups->get_Count(nullptr), E_POINTER);

  Bstr mid(u"Mid"), missing(u"Nope"), stray(u"Stray"), two(u"2");
  const struct {
    VARIANT index;
    HRESULT expected;
    const char16_t* name;
  } cases[] = {{i4(0), S_OK, u"Alpha"},      {r8(1.0), S_OK, u"Mid"},      {text(mid), S_OK, u"Mid"},
               {i4(4), E_INVALIDARG, nullptr}, {i4(-1), E_INVALIDARG, nullptr}, {text(missing), E_FAIL, nullptr},
               {text(two), E_FAIL, nullptr}, {text(stray), E_INVALIDARG, nullptr}, {i4(2), E_INVALIDARG, nullptr}};
  for (const auto& c : cases) {
    Ref<IOrvaGroup> g;
    EXPECT_EQ(m_groups->Item(c.index, &g), c.expected) << (c.name ? std::string(c.name, c.name + 3) : "");
    if (c.name && g.p) {
      EXPECT_EQ(nameOf(g), c.name);
    }
    if (!c.name) {
      EXPECT_EQ(g.p, nullptr);
    }
  }

  // The walk: alphabetical, not the order of creation; the stray entry ends it.
  Ref<IUnknown> unknown;
  ASSERT_EQ(m_groups->get__NewEnum(&unknown), S_OK);
  Ref<IEnumVARIANT> walk;
  unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
  std::vector<std::u16string> names;
  VARIANT item;
  ULONG got = 0;
  while (walk->Next(1, &item, &got) == S_OK && got == 1) {
    Ref<IOrvaGroup> g;
    item.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaGroup), reinterpret_cast<void**>(&g));
    names.push_back(nameOf(g));
    VariantClear(&item);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"Mid"}));
}

TEST_F(Groups, MembersComeAsGenericEntitiesWithTheGroupsParent) {
  Ref<IOrvaLine> a, b, c;
  a.p = line(0);
  b.p = line(1);
  c.p = line(2);
  Ref<IOrvaGroup> empty, g;
  empty.p = add(u"Empty");
  g.p = add(u"Three");
  for (int32_t i : {-1, 0, 1}) {
    Ref<IOrvaEntity> e;
    EXPECT_EQ(empty->Item(i, &e), E_INVALIDARG);
  }
  Var three;
  three.v = array({a, b, c});
  ASSERT_EQ(g->AppendItems(three.v), S_OK);
  int32_t n = 0;
  ASSERT_EQ(g->get_Count(&n), S_OK);
  EXPECT_EQ(n, 3);
  Ref<IOrvaEntity> past, last;
  EXPECT_EQ(g->Item(3, &past), E_INVALIDARG);
  EXPECT_EQ(past.p, nullptr);
  ASSERT_EQ(g->Item(2, &last), S_OK);
  EXPECT_EQ(idOf(last), idOf(c));
  // The generic entity object, not the line's own wrapper.
  IOrvaLine* asLine = nullptr;
  EXPECT_EQ(last->QueryInterface(ORVA_UUIDOF(IOrvaLine), reinterpret_cast<void**>(&asLine)), E_NOINTERFACE);
  Bstr entityName;
  ASSERT_EQ(last->get_EntityName(&entityName), S_OK);
  EXPECT_EQ(entityName.str(), u"Line");
  Ref<IDispatch> parent;
  ASSERT_EQ(last->get_Parent(&parent), S_OK);
  IUnknown* collection = nullptr;
  m_groups->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&collection));
  IUnknown* parentUnknown = nullptr;
  parent->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&parentUnknown));
  EXPECT_EQ(parentUnknown, collection);
  collection->Release();
  parentUnknown->Release();

  for (VARIANT_BOOL flag : {VARIANT_TRUE, VARIANT_FALSE}) EXPECT_EQ(g->Highlight(flag), E_NOTIMPL);
  EXPECT_EQ(g->get_Count(nullptr), E_POINTER);
  EXPECT_EQ(g->Item(0, nullptr), E_POINTER);
  EXPECT_EQ(g->get__NewEnum(nullptr), E_POINTER);
}

TEST_F(Groups, AppendAndRemoveTakeOnlyByValueArraysOfDispatch) {
  Ref<IOrvaLine> a, b, c;
  a.p = line(0);
  b.p = line(1);
  c.p = line(2);
  Ref<IOrvaPoint> stranger;
  stranger.p = point(1, 1);
  Ref<IOrvaGroup> g;
  g.p = add(u"G");

  // Refused forms change nothing.
  VARIANT single;
  VariantInit(&single);
  single.vt = VT_DISPATCH;
  single.pdispVal = a.p;
  Var pair, variants, byRef;
  pair.v = array({a, b});
  variants.v.vt = VT_ARRAY | VT_VARIANT;
  variants.v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  byRef.v.vt = VT_BYREF | VT_VARIANT;
  byRef.v.pvarVal = &pair.v;
  VARIANT pairByRef;
  VariantInit(&pairByRef);
  pairByRef.vt = VT_BYREF | VT_ARRAY | VT_DISPATCH;
  pairByRef.pparray = &pair.v.parray;
  // An array typed as dispatch pointers by the variant only.
  VARIANT mislabelled;
  VariantInit(&mislabelled);
  mislabelled.vt = VT_ARRAY | VT_DISPATCH;
  mislabelled.parray = variants.v.parray;
  for (const VARIANT* refused : {&single, &variants.v, &byRef.v, &pairByRef, &mislabelled}) {
    EXPECT_EQ(g->AppendItems(*refused), E_INVALIDARG);
    EXPECT_EQ(g->RemoveItems(*refused), E_INVALIDARG);
  }
  EXPECT_TRUE(membersOf(g).empty());

  // From the lower bound to the upper: 1 to 2 here; the stranger is passed over, as is an entity twice.
  Var fromOne, mixed;
  fromOne.v = array({b, a}, 1);
  mixed.v = array({stranger, c, a});
  EXPECT_EQ(g->AppendItems(fromOne.v), S_OK);
  EXPECT_EQ(g->AppendItems(mixed.v), S_OK);
  EXPECT_EQ(membersOf(g), (std::vector<OdDbObjectId>{idOf(b), idOf(a), idOf(c)}));
  EXPECT_EQ(g->RemoveItems(pair.v), S_OK);
  EXPECT_EQ(g->RemoveItems(pair.v), S_OK);  // no longer members: nothing to do
  EXPECT_EQ(membersOf(g), (std::vector<OdDbObjectId>{idOf(c)}));
}

TEST_F(Groups, SettersActOnEveryMemberAndOnlyTrueIsVisible) {
  Ref<IOrvaLine> a, b, outside;
  a.p = line(0);
  b.p = line(1);
  outside.p = line(2);
  Ref<IOrvaGroup> g;
  g.p = add(u"G");
  Var pair;
  pair.v = array({a, b});
  g->AppendItems(pair.v);
  const OdDbObjectId members[] = {idOf(a), idOf(b)};
  auto visibilities = [&] {
    std::vector<OdDb::Visibility> out;
    for (const OdDbObjectId& id : members) out.push_back(OdDbEntityPtr(id.safeOpenObject())->visibility());
    return out;
  };
  const struct {
    VARIANT_BOOL value;
    OdDb::Visibility expected;
  } visible[] = {{1, OdDb::kInvisible}, {VARIANT_TRUE, OdDb::kVisible}, {VARIANT_FALSE, OdDb::kInvisible}};
  for (const auto& v : visible) {
    ASSERT_EQ(g->put_Visible(v.value), S_OK);
    EXPECT_EQ(visibilities(), (std::vector<OdDb::Visibility>(2, v.expected))) << v.value;
  }
  ASSERT_EQ(g->put_LinetypeScale(3.0), S_OK);
  ASSERT_EQ(g->put_Lineweight(OvLineWeight(35)), S_OK);
  Ref<IOrvaColor> red;
  ASSERT_EQ(CAutoColor::create(int32_t((uint32_t(OdCmEntityColor::kByACI) << 24) | 1), &red), S_OK);
  ASSERT_EQ(g->put_color(red), S_OK);
  EXPECT_EQ(g->put_color(nullptr), E_POINTER);
  for (const OdDbObjectId& id : members) {
    OdDbEntityPtr e = id.safeOpenObject();
    EXPECT_DOUBLE_EQ(e->linetypeScale(), 3.0);
    EXPECT_EQ(int(e->lineWeight()), 35);
    EXPECT_EQ(e->colorIndex(), 1);
  }
  OdDbEntityPtr other = idOf(outside).safeOpenObject();
  EXPECT_EQ(other->visibility(), OdDb::kVisible);
  EXPECT_DOUBLE_EQ(other->linetypeScale(), 1.0);
  // A layer the drawing has not: the kit's error, no member changed.
  const OdDbObjectId layerBefore = OdDbEntityPtr(members[0].safeOpenObject())->layerId();
  EXPECT_EQ(g->put_Layer(Bstr(u"No such layer")), E_FAIL);
  EXPECT_EQ(OdDbEntityPtr(members[0].safeOpenObject())->layerId(), layerBefore);
  EXPECT_EQ(g->Update(), S_OK);
}

TEST_F(Groups, NamesThroughTheDictionary) {
  Ref<IOrvaGroup> a, b;
  a.p = add(u"A");
  b.p = add(u"B");
  EXPECT_EQ(nameOf(a), u"A");
  EXPECT_EQ(a->put_Name(Bstr(u"B")), E_FAIL);
  EXPECT_EQ(nameOf(a), u"A");
  EXPECT_EQ(a->put_Name(Bstr(u"C")), S_OK);
  Ref<IOrvaGroup> found;
  Bstr c(u"C");
  ASSERT_EQ(m_groups->Item(text(c), &found), S_OK);
  EXPECT_EQ(idOf(found), idOf(a));
  EXPECT_EQ(a->get_Name(nullptr), E_POINTER);
}

TEST_F(Groups, MemberWalkHandsOutEntitiesAndFailsWithClearedOutput) {
  Ref<IOrvaLine> a, b, c;
  a.p = line(0);
  b.p = line(1);
  c.p = line(2);
  Var three;
  three.v = array({a, b, c});
  Ref<IOrvaGroup> g;
  g.p = add(u"G");
  g->AppendItems(three.v);

  Ref<IUnknown> unknown;
  ASSERT_EQ(g->get__NewEnum(&unknown), S_OK);
  Ref<IEnumVARIANT> walk;
  unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
  VARIANT items[4];
  ULONG got = 0;
  ASSERT_EQ(walk->Next(2, items, &got), S_OK);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(items[1].vt, VT_DISPATCH);
  EXPECT_EQ(idOf(items[1].pdispVal), idOf(b));
  for (ULONG i = 0; i < got; ++i) VariantClear(&items[i]);
  Ref<IEnumVARIANT> copy;
  ASSERT_EQ(walk->Clone(&copy), S_OK);
  EXPECT_EQ(copy->Next(4, items, &got), S_FALSE);
  EXPECT_EQ(got, 1u);
  VariantClear(&items[0]);
  EXPECT_EQ(walk->Skip(5), S_FALSE);
  walk->Reset();
  EXPECT_EQ(walk->Skip(3), S_OK);

  // A member that can no longer be fetched ends Next with E_FAIL; what this call filled is cleared.
  ATL::CComObject<FailingGroup>* failing = nullptr;
  ASSERT_EQ(ATL::CComObject<FailingGroup>::CreateInstance(&failing), S_OK);
  failing->AddRef();
  {
    OdDbGroupPtr kit = OdDbDictionaryPtr(m_db->getGroupDictionaryId().safeOpenObject())->getAt(u"G", OdDb::kForRead);
    ASSERT_EQ(failing->Init(m_doc, nullptr, kit), S_OK);
  }
  Ref<IUnknown> failingUnknown;
  ASSERT_EQ(failing->get__NewEnum(&failingUnknown), S_OK);
  Ref<IEnumVARIANT> broken;
  failingUnknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&broken));
  ASSERT_EQ(broken->Next(3, items, &got), E_FAIL);
  EXPECT_EQ(got, 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].vt, VT_EMPTY);
  failing->Release();
}

}  // namespace

namespace {

// A client's object names the object of its own drawing only: a line of another drawing that has the handle
// of an object of this one is no group member, no dictionary entry and no key's object here.
TEST_F(Groups, ObjectsOfAnotherDrawingNameNothingHere) {
  Ref<IOrvaLine> local, outsider;
  local.p = line(3000);
  outsider.p = line(3400);
  Ref<IOrvaGroup> g;
  g.p = add(u"G");
  Var mine;
  mine.v = array({local});
  ASSERT_EQ(g->AppendItems(mine.v), S_OK);
  Ref<IOrvaDictionaries> all;
  ASSERT_EQ(m_auto->get_Dictionaries(&all), S_OK);
  Ref<IOrvaDictionary> d;
  ASSERT_EQ(all->Add(Bstr(u"ORVA_PROBE"), &d), S_OK);
  Ref<IOrvaXRecord> note;
  ASSERT_EQ(d->AddXRecord(Bstr(u"Note"), &note), S_OK);
  // The group member taking the one-element array of the foreign line.
  auto withArray = [&](HRESULT (STDMETHODCALLTYPE IOrvaGroup::*member)(VARIANT)) {
    return [&, member](IOrvaLine* foreign) {
      Var one;
      one.v = array({foreign});
      return (g.p->*member)(one.v);
    };
  };
  const struct {
    const char* what;
    OdDbHandle twinOf;
    std::function<HRESULT(IOrvaLine*)> run;
    HRESULT result;
  } cases[] = {
      {"AppendItems passes it over", idOf(outsider).getHandle(), withArray(&IOrvaGroup::AppendItems), S_OK},
      {"RemoveItems passes it over", idOf(local).getHandle(), withArray(&IOrvaGroup::RemoveItems), S_OK},
      {"Replace refuses it", idOf(local).getHandle(),
       [&](IOrvaLine* foreign) { return d->Replace(Bstr(u"Note"), foreign); }, E_FAIL},
      {"GetName knows no key of it", idOf(note).getHandle(),
       [&](IOrvaLine* foreign) {
         Bstr key;
         return d->GetName(foreign, &key);
       },
       E_FAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OtherDrawing other;
    Ref<IOrvaLine> foreign;
    foreign.p = other.lineWithHandle(c.twinOf);
    ASSERT_NE(foreign.p, nullptr);
    EXPECT_EQ(c.run(foreign), c.result);
    EXPECT_EQ(membersOf(g), std::vector<OdDbObjectId>{idOf(local)});
    Ref<IDispatch> entry;
    ASSERT_EQ(d->GetObject(Bstr(u"Note"), &entry), S_OK);
    EXPECT_EQ(idOf(entry), idOf(note));
  }
}

}  // namespace

namespace {

// A client's colour whose value cannot be read.
class DeafColor : public CAutoColor {
public:
  HRESULT STDMETHODCALLTYPE get_EntityColor(int32_t*) override { return E_FAIL; }
};

// A lineweight the kit has not (33) is refused by every lineweight put, the member's and the layer's weight
// kept; a weight it has is taken.
TEST_F(Groups, LineweightPutsRefuseAWeightTheKitHasNot) {
  MemberAndLayer m;
  ASSERT_NO_FATAL_FAILURE(memberAndLayer(m));
  const struct {
    const char* what;
    std::function<HRESULT(OvLineWeight)> put;
    std::function<OdDb::LineWeight()> now;
  } cases[] = {
      {"a group's", [&](OvLineWeight w) { return m.group->put_Lineweight(w); },
       [&] { return m.kitMember->lineWeight(); }},
      {"a layer's", [&](OvLineWeight w) { return m.layer->put_Lineweight(w); },
       [&] { return m.kitLayer->lineWeight(); }},
      {"an entity's", [&](OvLineWeight w) { return m.member->put_Lineweight(w); },
       [&] { return m.kitMember->lineWeight(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OdDb::LineWeight before = c.now();
    EXPECT_EQ(c.put(OvLineWeight(33)), E_INVALIDARG);
    EXPECT_EQ(c.now(), before);
    EXPECT_EQ(c.put(vovLnWt050), S_OK);
    EXPECT_EQ(int(c.now()), int(vovLnWt050));
  }
}

// A colour put whose value cannot be read is an error and changes nothing: not a member's colour, not the
// layer's, not the entity's.
TEST_F(Groups, ColourPutsOfAnUnreadableColourChangeNothing) {
  ATL::CComObject<DeafColor>* made = nullptr;
  ASSERT_EQ(ATL::CComObject<DeafColor>::CreateInstance(&made), S_OK);
  Ref<IOrvaColor> deaf;
  made->QueryInterface(ORVA_UUIDOF(IOrvaColor), reinterpret_cast<void**>(&deaf.p));
  MemberAndLayer m;
  ASSERT_NO_FATAL_FAILURE(memberAndLayer(m));
  const OdUInt32 memberBefore = m.kitMember->color().color(), layerBefore = m.kitLayer->color().color();
  const struct {
    const char* what;
    std::function<HRESULT()> put;
  } cases[] = {
      {"a group's", [&] { return m.group->put_color(deaf); }},
      {"a layer's", [&] { return m.layer->put_color(deaf); }},
      {"an entity's", [&] { return m.member->put_color(deaf); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.put(), E_FAIL);
    EXPECT_EQ(m.kitMember->color().color(), memberBefore);
    EXPECT_EQ(m.kitLayer->color().color(), layerBefore);
  }
}

}  // namespace

namespace {
// The least processor time of this thread over three runs: a busy machine does not count.
double cpuSeconds(const std::function<void()>& run) {
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double start = now();
    run();
    best = std::min(best, now() - start);
  }
  return best;
}
}  // namespace

// A loop over the positions of the groups, of the members of a group, of the entries of a dictionary and
// of model space (asking Count each time, as an enumerator does) costs a step per item: each list is made
// once, not sorted or walked from its first item for every Item. Four times the items cost about four times
// as much, not sixteen times; an add in between is seen by the next read.
TEST_F(Groups, LoopsOverPositionsCostAStepPerItem) {
  OdDbObjectId mine;
  OdDbObjectId big;
  // Names added in reverse: the groups and entries are read in sorted order.
  auto grow = [&](int from, int to) {
    OdDbDictionaryPtr groups = m_db->getGroupDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    if (mine.isNull()) mine = named->setAt(u"MINE", OdDbDictionary::createObject());
    OdDbDictionaryPtr entries = mine.safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    if (big.isNull()) big = groups->setAt(u"BIG", OdDbGroup::createObject());
    OdDbGroupPtr members = big.safeOpenObject(OdDb::kForWrite);
    for (int i = to - 1; i >= from; --i) {
      char16_t name[16];
      for (int k = 0, v = i; k < 5; ++k, v /= 10) name[5 - k] = char16_t(u'0' + v % 10);
      name[0] = u'G', name[6] = 0;
      groups->setAt(name, OdDbGroup::createObject());
      entries->setAt(name, OdDbXrecord::createObject());
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      members->append(space->appendOdDbEntity(line));
    }
  };
  Ref<IOrvaDictionaries> dictionaries;
  ASSERT_EQ(m_auto->get_Dictionaries(&dictionaries), S_OK);
  Ref<IOrvaGroup> group;
  Ref<IOrvaDictionary> dictionary;
  auto wrap = [&] {
    if (group.p) group.p->Release();
    if (dictionary.p) dictionary.p->Release();
    group.p = nullptr;
    dictionary.p = nullptr;
    Bstr bigName(u"BIG"), mineName(u"MINE");
    ASSERT_EQ(m_groups->Item(text(bigName), &group.p), S_OK);
    ASSERT_EQ(dictionaries->Item(text(mineName), &dictionary.p), S_OK);
  };
  const std::vector<std::pair<const char*, std::function<int32_t()>>> loops = {
      {"groups", [&] {
         int32_t n = 0, read = 0;
         m_groups->get_Count(&n);
         std::u16string previous;
         for (int32_t i = 0; i < n; ++i) {
           Ref<IOrvaGroup> g;
           if (m_groups->Item(i4(i), &g.p) != S_OK) continue;
           const std::u16string name = nameOf(g);
           EXPECT_LT(previous, name);
           previous = name;
           ++read;
         }
         return read;
       }},
      {"members", [&] {
         int32_t n = 0, read = 0;
         group->get_Count(&n);
         for (int32_t i = 0; i < n; ++i) {
           Ref<IOrvaEntity> e;
           if (group->Item(i, &e.p) == S_OK) ++read;
         }
         return read;
       }},
      {"entries", [&] {
         int32_t n = 0, read = 0;
         dictionary->get_Count(&n);
         for (int32_t i = 0; i < n; ++i) {
           Ref<IDispatch> e;
           if (dictionary->Item(i4(i), &e.p) == S_OK) ++read;
         }
         return read;
       }},
      {"model space", [&] {
         int32_t read = 0, n = 0;
         for (int32_t i = 0; m_ms->get_Count(&n) == S_OK && i < n; ++i) {
           Ref<IDispatch> e;
           if (m_ms->Item(i, &e.p) == S_OK) ++read;
         }
         return read;
       }},
  };
  const int small = 1000;
  grow(0, small);
  wrap();
  std::vector<double> before;
  for (const auto& [what, loop] : loops) {
    EXPECT_GE(loop(), small) << what;
    before.push_back(cpuSeconds([&] { loop(); }));
  }
  grow(small, 4 * small);
  wrap();
  for (std::size_t k = 0; k < loops.size(); ++k) {
    const auto& [what, loop] = loops[k];
    EXPECT_GE(loop(), 4 * small) << what;
    const double after = cpuSeconds([&] { loop(); });
    EXPECT_LT(after, 8 * before[k] + 0.02) << what << ": " << before[k] << " s for " << small << " items";
  }
  // Reads after a change see it: an erased group, a renamed one, a new member.
  {
    OdDbDictionaryPtr groups = m_db->getGroupDictionaryId().safeOpenObject(OdDb::kForWrite);
    groups->getAt(u"G00000", OdDb::kForWrite)->erase();
    groups->setName(u"G00001", u"A0");
  }
  Ref<IOrvaGroup> first;
  ASSERT_EQ(m_groups->Item(i4(0), &first.p), S_OK);
  EXPECT_EQ(nameOf(first), u"A0");
  int32_t count = 0;
  ASSERT_EQ(m_groups->get_Count(&count), S_OK);
  EXPECT_EQ(count, 4 * small);  // BIG and the groups, less the erased one
  int32_t members = 0;
  ASSERT_EQ(group->get_Count(&members), S_OK);
  Ref<IOrvaLine> added;
  added.p = line(-1);
  Var one;
  one.v = array({added});
  ASSERT_EQ(group->AppendItems(one.v), S_OK);
  Ref<IOrvaEntity> last;
  ASSERT_EQ(group->Item(members, &last.p), S_OK);
  EXPECT_EQ(idOf(last), idOf(added));
  int32_t entities = 0;
  ASSERT_EQ(m_ms->get_Count(&entities), S_OK);
  EXPECT_EQ(entities, 4 * small + 1);
}

// A loop that deletes the groups as it reads them (For Each, a loop down from the last position, one that
// keeps deleting the first) lists them once, not again after every delete, and For Each reads a few groups a
// step: counted, at two sizes, so that a busy machine does not count.
TEST_F(Groups, LoopsThatDeleteWhatTheyReadListTheGroupsOnce) {
  const OdDbObjectId dictionary = m_db->getGroupDictionaryId();
  const AutoEntryWalk& walk = m_auto->entryWalk(dictionary);
  auto grow = [&](int n) {
    OdDbDictionaryPtr groups = dictionary.safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "G%05d", i);
      groups->setAt(OdString(name), OdDbGroup::createObject());
    }
  };
  auto count = [&] {
    int32_t n = -1;
    EXPECT_EQ(m_groups->get_Count(&n), S_OK);
    return n;
  };
  auto remove = [](IUnknown* item) {
    Ref<IOrvaGroup> g;
    if (item->QueryInterface(ORVA_UUIDOF(IOrvaGroup), reinterpret_cast<void**>(&g.p)) != S_OK) return false;
    return g->Delete() == S_OK;
  };
  // Each loop answers how many it deleted, and the groups its enumerator read (none without one).
  const std::vector<std::pair<const char*, std::function<int32_t(uint64_t&)>>> loops = {
      {"for each", [&](uint64_t& reads) {
         Ref<IUnknown> unk;
         EXPECT_EQ(m_groups->get__NewEnum(&unk.p), S_OK);
         Ref<IEnumVARIANT> e;
         EXPECT_EQ(unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
         const auto* enumerator = dynamic_cast<CAutoEnumGroups*>(e.p);
         EXPECT_NE(enumerator, nullptr);
         int32_t deleted = 0;
         for (Var v; e.p && e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v))
           if (v.v.vt == VT_DISPATCH && remove(v.v.pdispVal)) ++deleted;
         if (enumerator) reads = enumerator->cursor().reads();
         return deleted;
       }},
      {"down from the last", [&](uint64_t&) {
         int32_t deleted = 0;
         for (int32_t i = count() - 1; i >= 0; --i) {
           Ref<IOrvaGroup> g;
           if (m_groups->Item(i4(i), &g.p) == S_OK && remove(g)) ++deleted;
         }
         return deleted;
       }},
      {"the first again", [&](uint64_t&) {
         int32_t deleted = 0;
         for (int32_t i = count(); i > 0; --i) {
           Ref<IOrvaGroup> g;
           if (m_groups->Item(i4(0), &g.p) == S_OK && remove(g)) ++deleted;
         }
         return deleted;
       }},
  };
  for (const auto& [what, loop] : loops) {
    SCOPED_TRACE(what);
    for (const int n : {1250, 5000}) {
      SCOPED_TRACE(n);
      grow(n);
      ASSERT_EQ(count(), n);
      const uint64_t listings = walk.listings();
      uint64_t reads = 0;
      const int32_t deleted = loop(reads);
      EXPECT_EQ(walk.listings(), listings);
      EXPECT_EQ(count(), n - deleted);
      EXPECT_EQ(deleted, n);
      EXPECT_LE(reads, 4 * uint64_t(n));
      OdDbDictionaryPtr groups = dictionary.safeOpenObject(OdDb::kForWrite);
      std::vector<OdString> left;
      for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next()) left.push_back(it->name());
      for (const OdString& name : left) groups->remove(name);
    }
  }
}
