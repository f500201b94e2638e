// Dictionaries, extended records and the named-objects collection, through the document object and the
// wrappers' extension dictionaries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AutoDictionaries.h"
#include "AutoDoc.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbGroup.h"
#include "DbLine.h"
#include "DbXrecord.h"
#include "auto_test_support.h"
#include "entity_fixture.h"
#include "index_variants.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {

class Dictionaries : public EntityFixture {
protected:
  void SetUp() override {
    EntityFixture::SetUp();
    ATL::CComObject<CAutoDoc>::CreateInstance(&m_auto);
    m_auto->AddRef();
    m_auto->Init(m_doc);
    m_doc->m_pAutoDoc = m_auto;
  }
  void TearDown() override {
    m_doc->m_pAutoDoc = nullptr;
    m_auto->Release();
    EntityFixture::TearDown();
  }
  template <class I>
  static std::u16string nameOf(I* item, HRESULT* result = nullptr) {
    Bstr name;
    const HRESULT hr = item->get_Name(&name);
    if (result) *result = hr;
    return name.str();
  }
  template <class I>
  static bool answers(IUnknown* object) {
    I* asked = nullptr;
    if (FAILED(object->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(&asked))) || !asked) return false;
    asked->Release();
    return true;
  }
  IOrvaLine* line() {
    Ref<IOrvaPoint> a, b;
    a.p = point(0, 0);
    b.p = point(4, 3);
    IOrvaLine* l = nullptr;
    m_ms->AddLine(a, b, &l);
    return l;
  }
  // One string of code 1 as a record's data.
  static HRESULT setText(IOrvaXRecord* record, const char16_t* s) {
    VARIANT code;
    VariantInit(&code);
    code.vt = VT_I2;
    code.iVal = 1;
    Bstr value(s);
    return record->SetXRecordData(code, text(value));
  }
  static std::u16string firstText(IOrvaXRecord* record) {
    Var types, values;
    if (FAILED(record->GetXRecordData(&types.v, &values.v)) || values.v.vt != (VT_ARRAY | VT_VARIANT)) return u"?";
    LONG i = 0;
    Var v;
    SafeArrayGetElement(values.v.parray, &i, &v.v);
    return v.v.vt == VT_BSTR ? std::u16string(v.v.bstrVal) : u"?";
  }

  ATL::CComObject<CAutoDoc>* m_auto = nullptr;
};

TEST_F(Dictionaries, CollectionCountsEveryEntryAndItsWalkReachesEveryDictionary) {
  Ref<IOrvaDictionaries> all;
  ASSERT_EQ(m_auto->get_Dictionaries(&all), S_OK);
  Ref<IOrvaDictionary> mine;
  ASSERT_EQ(all->Add(Bstr(u"ORVA_MINE"), &mine), S_OK);
  EXPECT_EQ(nameOf(mine.p), u"ORVA_MINE");
  // Entries that are no dictionaries, sorted before and among the dictionaries.
  {
    OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    named->setAt(u"AAA_RECORD", OdDbXrecord::createObject());
    named->setAt(u"ACAD_M_RECORD", OdDbXrecord::createObject());
  }
  int32_t count = 0;
  ASSERT_EQ(all->get_Count(&count), S_OK);
  Ref<IOrvaDictionary> first;
  EXPECT_EQ(all->Item(i4(0), &first), E_INVALIDARG);  // Item keeps refusing them

  Ref<IUnknown> unknown;
  ASSERT_EQ(all->get__NewEnum(&unknown), S_OK);
  Ref<IEnumVARIANT> walk;
  unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
  std::vector<std::u16string> seen;
  VARIANT item;
  ULONG got = 0;
  while (walk->Next(1, &item, &got) == S_OK && got == 1) {
    Ref<IOrvaDictionary> d;
    item.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaDictionary), reinterpret_cast<void**>(&d));
    seen.push_back(nameOf(d.p));
    VariantClear(&item);
  }
  EXPECT_EQ(int32_t(seen.size()), count - 2);
  EXPECT_EQ(seen.back(), u"ORVA_MINE");
  // Asked for more than are left: what there is, and S_FALSE.
  walk->Reset();
  std::vector<VARIANT> many(static_cast<size_t>(count));
  EXPECT_EQ(walk->Next(ULONG(count), many.data(), &got), S_FALSE);
  EXPECT_EQ(int32_t(got), count - 2);
  for (VARIANT& v : many) VariantClear(&v);

  Ref<IOrvaDictionary> byName, missing;
  ASSERT_EQ(all->Item(text(Bstr(u"orva_mine")), &byName), S_OK);
  EXPECT_EQ(all->Item(text(Bstr(u"ORVA_NONE")), &missing), E_FAIL);
}

TEST_F(Dictionaries, EntriesRecordsAndNestedDictionaries) {
  Ref<IOrvaDictionaries> all;
  m_auto->get_Dictionaries(&all);
  Ref<IOrvaDictionary> d;
  ASSERT_EQ(all->Add(Bstr(u"ORVA_DATA"), &d), S_OK);
  Ref<IOrvaXRecord> record;
  ASSERT_EQ(d->AddXRecord(Bstr(u"Note"), &record), S_OK);
  ASSERT_EQ(setText(record, u"first"), S_OK);
  Ref<IDispatch> nested, made, refused;
  ASSERT_EQ(d->AddObject(Bstr(u"Inner"), Bstr(u"OdDbDictionary"), &nested), S_OK);
  // A class the kit has no object of, or an entity's: nothing stored.
  EXPECT_EQ(d->AddObject(Bstr(u"Bad"), Bstr(u"NoSuchClass"), &refused), E_INVALIDARG);
  EXPECT_EQ(d->AddObject(Bstr(u"Bad"), Bstr(u"OdDbLine"), &refused), E_INVALIDARG);
  int32_t count = 0;
  d->get_Count(&count);
  EXPECT_EQ(count, 2);

  // A record's entry is a record wrapper, a nested dictionary's a generic item.
  struct {
    VARIANT index;
    bool record, item, dictionary;
  } cases[] = {{text(Bstr(u"note")), true, true, false}, {i4(0), false, true, false}, {r8(1.0), true, true, false}};
  Bstr note(u"note");
  cases[0].index = text(note);
  for (auto& c : cases) {
    Ref<IDispatch> entry;
    ASSERT_EQ(d->Item(c.index, &entry), S_OK);
    EXPECT_EQ(answers<IOrvaXRecord>(entry), c.record);
    EXPECT_EQ(answers<IOrvaDbItem>(entry), c.item);
    EXPECT_EQ(answers<IOrvaDictionary>(entry), c.dictionary);
  }
  Ref<IDispatch> past, negative, none;
  EXPECT_EQ(d->Item(i4(2), &past), E_INVALIDARG);
  EXPECT_EQ(d->Item(i4(-1), &negative), E_INVALIDARG);
  EXPECT_EQ(d->GetObject(Bstr(u"Nothing"), &none), E_FAIL);
  EXPECT_EQ(d->Item(text(Bstr(u"Nothing")), &none), E_FAIL);

  // Keys by object; a stranger has none. Replace puts an object under a key by its token.
  Bstr key;
  ASSERT_EQ(d->GetName(record, &key), S_OK);
  EXPECT_EQ(key.str(), u"Note");
  Ref<IOrvaLine> stranger;
  stranger.p = line();
  Bstr nothing;
  EXPECT_EQ(d->GetName(stranger, &nothing), E_FAIL);
  Ref<IOrvaXRecord> other;
  Ref<IOrvaDictionary> elsewhere;
  all->Add(Bstr(u"ORVA_OTHER"), &elsewhere);
  elsewhere->AddXRecord(Bstr(u"Loose"), &other);
  setText(other, u"second");
  ASSERT_EQ(d->Replace(Bstr(u"Moved"), other), S_OK);
  Ref<IDispatch> moved;
  ASSERT_EQ(d->GetObject(Bstr(u"Moved"), &moved), S_OK);
  Ref<IOrvaXRecord> movedRecord;
  moved->QueryInterface(ORVA_UUIDOF(IOrvaXRecord), reinterpret_cast<void**>(&movedRecord));
  EXPECT_EQ(firstText(movedRecord), u"second");
  // Never the dictionary itself, nor its owner.
  EXPECT_EQ(d->Replace(Bstr(u"Self"), d), E_INVALIDARG);
  EXPECT_EQ(d->Replace(Bstr(u"Self"), nullptr), E_POINTER);

  // Remove hands out the object, which stays; the key is then gone.
  Ref<IDispatch> removed;
  ASSERT_EQ(d->Remove(Bstr(u"Note"), &removed), S_OK);
  EXPECT_EQ(firstText(record), u"first");
  Ref<IDispatch> again;
  EXPECT_EQ(d->Remove(Bstr(u"Note"), &again), E_FAIL);
  EXPECT_EQ(d->Rename(Bstr(u"Moved"), Bstr(u"Kept")), S_OK);
  EXPECT_EQ(d->Rename(Bstr(u"Gone"), Bstr(u"X")), E_FAIL);
  Ref<IDispatch> kept;
  EXPECT_EQ(d->GetObject(Bstr(u"Kept"), &kept), S_OK);

  // The entry enumerator: every entry once.
  Ref<IUnknown> unknown;
  ASSERT_EQ(d->get__NewEnum(&unknown), S_OK);
  Ref<IEnumVARIANT> walk;
  unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
  VARIANT items[4];
  ULONG got = 0;
  EXPECT_EQ(walk->Next(4, items, &got), S_FALSE);
  EXPECT_EQ(got, 2u);
  for (ULONG i = 0; i < got; ++i) VariantClear(&items[i]);
}

TEST_F(Dictionaries, NamesOfDictionariesAndRecords) {
  Ref<IOrvaDictionaries> all;
  m_auto->get_Dictionaries(&all);
  Ref<IOrvaDictionary> a, b;
  all->Add(Bstr(u"ORVA_A"), &a);
  all->Add(Bstr(u"ORVA_B"), &b);
  // A sibling's key is refused and both keep theirs; a free one is taken.
  EXPECT_EQ(a->put_Name(Bstr(u"orva_b")), E_FAIL);
  EXPECT_EQ(nameOf(a.p), u"ORVA_A");
  EXPECT_EQ(nameOf(b.p), u"ORVA_B");
  EXPECT_EQ(a->put_Name(Bstr(u"ORVA_C")), S_OK);
  EXPECT_EQ(nameOf(a.p), u"ORVA_C");
  EXPECT_EQ(a->put_Name(Bstr(u"Orva_C")), S_OK);  // its own key in other letters
  EXPECT_EQ(nameOf(a.p), u"Orva_C");

  // The extension dictionary's owner is the object: no key.
  Ref<IOrvaLine> l;
  l.p = line();
  VARIANT_BOOL has = VARIANT_TRUE;
  l->get_HasExtensionDictionary(&has);
  EXPECT_EQ(has, VARIANT_FALSE);
  Ref<IOrvaDictionary> ext;
  ASSERT_EQ(l->GetExtensionDictionary(&ext), S_OK);
  l->get_HasExtensionDictionary(&has);
  EXPECT_EQ(has, VARIANT_TRUE);
  HRESULT hr = S_OK;
  nameOf(ext.p, &hr);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(ext->put_Name(Bstr(u"X")), E_FAIL);
  Ref<IDispatch> parent, self;
  ext->get_Parent(&parent);
  l->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&self));
  EXPECT_EQ(parent.p, self.p);
  // The same dictionary the second time.
  Ref<IOrvaDictionary> ext2;
  ASSERT_EQ(l->GetExtensionDictionary(&ext2), S_OK);
  Bstr h1, h2;
  ext->get_Handle(&h1);
  ext2->get_Handle(&h2);
  EXPECT_EQ(h1.str(), h2.str());

  // A record's key in its dictionary; renamed by the dictionary's rule.
  Ref<IOrvaXRecord> r, s;
  ASSERT_EQ(ext->AddXRecord(Bstr(u"R"), &r), S_OK);
  ext->AddXRecord(Bstr(u"S"), &s);
  EXPECT_EQ(nameOf(r.p), u"R");
  EXPECT_EQ(r->put_Name(Bstr(u"s")), E_FAIL);
  EXPECT_EQ(r->put_Name(Bstr(u"T")), S_OK);
  EXPECT_EQ(nameOf(r.p), u"T");

  // Wrappers of objects in no dictionary have no key to give.
  ATL::CComObject<CAutoDictionary>* loose = nullptr;
  ATL::CComObject<CAutoDictionary>::CreateInstance(&loose);
  loose->AddRef();
  ASSERT_EQ(loose->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  Bstr none;
  EXPECT_EQ(loose->get_Name(&none), E_FAIL);
  EXPECT_EQ(loose->Init(m_doc, nullptr, OdDbXrecord::createObject()), E_INVALIDARG);
  loose->Release();
  ATL::CComObject<CAutoXRecord>* free = nullptr;
  ATL::CComObject<CAutoXRecord>::CreateInstance(&free);
  free->AddRef();
  ASSERT_EQ(free->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_EQ(free->get_Name(&none), E_FAIL);
  free->Release();
}

TEST_F(Dictionaries, RecordDataAndTranslation) {
  Ref<IOrvaLine> l;
  l.p = line();
  Ref<IOrvaDictionary> ext;
  ASSERT_EQ(l->GetExtensionDictionary(&ext), S_OK);
  Ref<IOrvaXRecord> r;
  ASSERT_EQ(ext->AddXRecord(Bstr(u"Data"), &r), S_OK);
  // No data yet: both empty.
  Var types, values;
  ASSERT_EQ(r->GetXRecordData(&types.v, &values.v), S_OK);
  EXPECT_EQ(types.v.vt, VT_EMPTY);
  EXPECT_EQ(values.v.vt, VT_EMPTY);
  EXPECT_EQ(r->GetXRecordData(&types.v, nullptr), E_POINTER);

  // Any code may come first (here a real), and an empty pair of arrays empties the record again.
  Var codes, data;
  codes.v.vt = VT_ARRAY | VT_I2;
  codes.v.parray = SafeArrayCreateVector(VT_I2, 0, 2);
  data.v.vt = VT_ARRAY | VT_VARIANT;
  data.v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  int16_t c[] = {40, 1};
  VARIANT real = r8(2.5);
  Bstr word(u"two");
  VARIANT w = text(word);
  for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(codes.v.parray, &i, &c[i]);
  LONG at = 0;
  SafeArrayPutElement(data.v.parray, &at, &real);
  at = 1;
  SafeArrayPutElement(data.v.parray, &at, &w);
  ASSERT_EQ(r->SetXRecordData(codes.v, data.v), S_OK);
  OdDbXrecordPtr kit = OdDbXrecord::cast(dynamic_cast<CAutoXRecord*>(r.p)->object());
  ASSERT_FALSE(kit.isNull());
  OdResBufPtr chain = kit->rbChain();
  ASSERT_FALSE(chain.isNull());
  EXPECT_EQ(chain->restype(), 40);
  EXPECT_EQ(chain->getDouble(), 2.5);
  EXPECT_EQ(chain->next()->getString(), OdString(u"two"));
  Var wrongTypes;
  wrongTypes.v.vt = VT_ARRAY | VT_I2;
  wrongTypes.v.parray = SafeArrayCreateVector(VT_I2, 0, 0);
  EXPECT_EQ(r->SetXRecordData(wrongTypes.v, r8(1.0)), E_INVALIDARG);
  Var noValues;
  noValues.v.vt = VT_ARRAY | VT_VARIANT;
  noValues.v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  ASSERT_EQ(r->SetXRecordData(wrongTypes.v, noValues.v), S_OK);
  EXPECT_TRUE(kit->rbChain().isNull());

  // Only -1 turns translation on.
  struct {
    VARIANT_BOOL put, got;
  } cases[] = {{1, VARIANT_FALSE}, {VARIANT_TRUE, VARIANT_TRUE}, {0, VARIANT_FALSE}};
  for (const auto& t : cases) {
    ASSERT_EQ(r->put_TranslateIDs(t.put), S_OK);
    VARIANT_BOOL b = 7;
    ASSERT_EQ(r->get_TranslateIDs(&b), S_OK);
    EXPECT_EQ(b, t.got) << t.put;
  }
}

// An Add under a key in use (in any case) or no key at all is E_INVALIDARG: the entry there, which the
// dictionary would otherwise erase for the new one, stays with everything it holds.
TEST_F(Dictionaries, AddsOfAKeyInUseOrOfNoKeyKeepTheEntryThere) {
  Ref<IOrvaDictionaries> dictionaries;
  Ref<IOrvaGroups> groups;
  Ref<IOrvaPlotConfigurations> setups;
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Dictionaries(&dictionaries), S_OK);
  ASSERT_EQ(m_auto->get_Groups(&groups), S_OK);
  ASSERT_EQ(m_auto->get_PlotConfigurations(&setups), S_OK);
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  int32_t sheets = 0;
  ASSERT_EQ(layouts->get_Count(&sheets), S_OK);  // the standard two made
  {
    Ref<IOrvaDictionary> d;
    Ref<IOrvaGroup> g;
    Ref<IOrvaPlotConfiguration> p;
    ASSERT_EQ(dictionaries->Add(Bstr(u"ORVA_BARS"), &d), S_OK);
    Ref<IOrvaXRecord> r;
    ASSERT_EQ(d->AddXRecord(Bstr(u"Mark"), &r), S_OK);
    ASSERT_EQ(groups->Add(Bstr(u"Stirrups"), &g), S_OK);
    ASSERT_EQ(setups->Add(Bstr(u"Sheet A1"), &p), S_OK);
  }
  const OdDbObjectId group = OdDbDictionaryPtr(m_db->getGroupDictionaryId().safeOpenObject())->getAt(u"Stirrups");
  {
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId bar = space->appendOdDbEntity(OdDbLine::createObject());
    OdDbGroupPtr(group.safeOpenObject(OdDb::kForWrite))->append(bar);
  }
  auto keyIn = [&](const OdDbObjectId& dictionary, const char16_t* key) {
    return OdDbDictionaryPtr(dictionary.safeOpenObject())->getAt(key);
  };
  const auto dictionary = [&](const char16_t* n) { Ref<IOrvaDictionary> d; return dictionaries->Add(Bstr(n), &d); };
  const auto group_ = [&](const char16_t* n) { Ref<IOrvaGroup> g; return groups->Add(Bstr(n), &g); };
  const auto setup = [&](const char16_t* n) { Ref<IOrvaPlotConfiguration> p; return setups->Add(Bstr(n), &p); };
  const auto layout = [&](const char16_t* n) { Ref<IOrvaLayout> l; return layouts->Add(Bstr(n), &l); };
  const OdDbObjectId named = m_db->getNamedObjectsDictionaryId(), ofGroups = m_db->getGroupDictionaryId();
  const OdDbObjectId ofSetups = m_db->getPlotSettingsDictionaryId(), ofLayouts = m_db->getLayoutDictionaryId();
  const struct {
    std::function<HRESULT(const char16_t*)> add;
    const char16_t* name;
    OdDbObjectId dictionary;
    const char16_t* kept;  // the key whose entry must stay; none for an empty name
  } cases[] = {  // the drawing's own dictionaries last: without the check they take the others along
      {dictionary, u"ORVA_BARS", named, u"ORVA_BARS"},   {dictionary, u"orva_bars", named, u"ORVA_BARS"},
      {dictionary, u"", named, nullptr},                 {group_, u"STIRRUPS", ofGroups, u"Stirrups"},
      {group_, u"", ofGroups, nullptr},                  {setup, u"sheet a1", ofSetups, u"Sheet A1"},
      {setup, u"", ofSetups, nullptr},                   {layout, u"layout1", ofLayouts, u"Layout1"},
      {dictionary, u"ACAD_GROUP", named, u"ACAD_GROUP"}, {dictionary, u"acad_layout", named, u"ACAD_LAYOUT"},
  };
  int row = 0;
  for (const auto& c : cases) {
    const std::string what = "row " + std::to_string(row++);
    const OdDbObjectId before = c.kept ? keyIn(c.dictionary, c.kept) : OdDbObjectId();
    const OdUInt32 entries = OdDbDictionaryPtr(c.dictionary.safeOpenObject())->numEntries();
    EXPECT_EQ(c.add(c.name), E_INVALIDARG) << what;
    EXPECT_EQ(OdDbDictionaryPtr(c.dictionary.safeOpenObject())->numEntries(), entries) << what;
    if (!c.kept) continue;
    EXPECT_EQ(keyIn(c.dictionary, c.kept), before) << what;
    EXPECT_FALSE(before.isErased()) << what;
  }
  // What the kept entries held is still there.
  EXPECT_FALSE(OdDbDictionaryPtr(keyIn(named, u"ORVA_BARS").safeOpenObject())->getAt(u"Mark").isNull());
  EXPECT_EQ(OdDbGroupPtr(group.safeOpenObject())->numEntities(), 1u);
  EXPECT_EQ(keyIn(m_db->getGroupDictionaryId(), u"Stirrups"), group);
}

// A page setup is found by its key, a layout by its name: a rename through their dictionary moves both, or,
// refused, neither. A layout whose key had moved alone was erased by the next Layouts.Add of that key.
TEST_F(Dictionaries, RenameOfAPageSetupOrALayoutKeepsItsKeyAndItsName) {
  Ref<IOrvaDictionaries> dictionaries;
  Ref<IOrvaPlotConfigurations> setups;
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Dictionaries(&dictionaries), S_OK);
  ASSERT_EQ(m_auto->get_PlotConfigurations(&setups), S_OK);
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  {
    Ref<IOrvaPlotConfiguration> p;
    Ref<IOrvaLayout> l;
    ASSERT_EQ(setups->Add(Bstr(u"Setup A"), &p), S_OK);
    ASSERT_EQ(layouts->Add(Bstr(u"Sheet A"), &l), S_OK);
  }
  const OdDbObjectId sheet = OdDbDictionaryPtr(m_db->getLayoutDictionaryId().safeOpenObject())->getAt(u"Sheet A");
  // The name the entry of key answers through its own collection; "" for no entry there.
  const auto nameUnder = [&](bool layout, const char16_t* key) -> std::u16string {
    Bstr k(key);
    if (layout) {
      Ref<IOrvaLayout> l;
      return layouts->Item(text(k), &l) == S_OK ? nameOf(l.p) : u"";
    }
    Ref<IOrvaPlotConfiguration> p;
    return setups->Item(text(k), &p) == S_OK ? nameOf(p.p) : u"";
  };
  const struct {
    const char16_t* dictionary;
    const char16_t *from, *to;
    HRESULT result;
    const char16_t *gone, *found;  // keys no longer there / the key whose entry answers that name
  } cases[] = {
      {u"ACAD_PLOTSETTINGS", u"Setup A", u"Setup B", S_OK, u"Setup A", u"Setup B"},
      {u"ACAD_PLOTSETTINGS", u"setup b", u"Setup C", S_OK, u"Setup B", u"Setup C"},
      {u"ACAD_PLOTSETTINGS", u"Setup C", u"", E_FAIL, nullptr, u"Setup C"},
      {u"ACAD_LAYOUT", u"Sheet A", u"Sheet B", S_OK, u"Sheet A", u"Sheet B"},
      {u"ACAD_LAYOUT", u"Sheet B", u"layout1", E_FAIL, nullptr, u"Sheet B"},
      {u"ACAD_LAYOUT", u"Model", u"Plan", E_FAIL, u"Plan", u"Model"},
      {u"ACAD_LAYOUT", u"Sheet B", u"", E_FAIL, nullptr, u"Sheet B"},
  };
  for (const auto& c : cases) {
    const bool layout = std::u16string(c.dictionary) == u"ACAD_LAYOUT";
    const std::string what = win::utf16ToUtf8(std::u16string(c.from) + u" -> " + c.to);
    Ref<IOrvaDictionary> d;
    Bstr key(c.dictionary);
    ASSERT_EQ(dictionaries->Item(text(key), &d), S_OK) << what;
    EXPECT_EQ(d->Rename(Bstr(c.from), Bstr(c.to)), c.result) << what;
    if (c.gone) EXPECT_EQ(nameUnder(layout, c.gone), u"") << what;
    EXPECT_EQ(nameUnder(layout, c.found), c.found) << what;
  }
  // Under the key it took the layout is the one named so: no second layout takes its place.
  Ref<IOrvaLayout> again;
  EXPECT_EQ(layouts->Add(Bstr(u"Sheet B"), &again), E_INVALIDARG);
  EXPECT_FALSE(sheet.isErased());
  EXPECT_EQ(OdDbDictionaryPtr(m_db->getLayoutDictionaryId().safeOpenObject())->getAt(u"Sheet B"), sheet);
}

// The drawing's root and layout dictionaries refuse Delete: erased, they took every layout with them, the
// model layout too, and the drawing read back had none. Another dictionary of the root goes.
// Nor are the layouts taken out of them by key: a removed or replaced entry left the spaces' blocks naming
// layouts that were gone, the model layout too.
TEST_F(Dictionaries, TheRootAndTheLayoutDictionaryKeepTheLayouts) {
  Ref<IOrvaDictionaries> dictionaries;
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(m_auto->get_Dictionaries(&dictionaries), S_OK);
  ASSERT_EQ(m_auto->get_Layouts(&layouts), S_OK);
  int32_t sheets = 0;
  ASSERT_EQ(layouts->get_Count(&sheets), S_OK);
  Ref<IOrvaDictionary> own;
  ASSERT_EQ(dictionaries->Add(Bstr(u"ORVA_BARS"), &own), S_OK);
  Ref<IOrvaDictionary> root;  // as a plug-in binds it
  {
    ATL::CComObject<CAutoDictionary>* w = nullptr;
    ASSERT_EQ(ATL::CComObject<CAutoDictionary>::CreateInstance(&w), S_OK);
    w->AddRef();
    ASSERT_EQ(w->Init(m_doc, nullptr, m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite)), S_OK);
    ASSERT_EQ(w->QueryInterface(ORVA_UUIDOF(IOrvaDictionary), reinterpret_cast<void**>(&root.p)), S_OK);
    w->Release();
  }
  Ref<IOrvaDictionary> ofLayouts;
  Bstr key(u"ACAD_LAYOUT");
  ASSERT_EQ(dictionaries->Item(text(key), &ofLayouts), S_OK);
  EXPECT_EQ(ofLayouts->Delete(), E_FAIL);
  EXPECT_EQ(root->Delete(), E_FAIL);
  EXPECT_FALSE(m_db->getLayoutDictionaryId().isErased());
  EXPECT_FALSE(m_db->getNamedObjectsDictionaryId().isErased());
  struct Case {
    IOrvaDictionary* in;
    const char16_t* key;
    bool replace;
  };
  for (const Case& c : {Case{ofLayouts, u"Model", false}, Case{ofLayouts, u"Layout1", false},
                        Case{root, u"ACAD_LAYOUT", false}, Case{ofLayouts, u"Model", true},
                        Case{ofLayouts, u"Layout1", true}, Case{root, u"ACAD_LAYOUT", true}}) {
    SCOPED_TRACE(testing::Message() << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key))
                                    << (c.replace ? " replaced" : " removed"));
    if (c.replace) {
      EXPECT_EQ(c.in->Replace(Bstr(c.key), own), E_FAIL);
    } else {
      Ref<IDispatch> removed;
      EXPECT_EQ(c.in->Remove(Bstr(c.key), &removed), E_FAIL);
      EXPECT_EQ(removed.p, nullptr);
    }
    Ref<IOrvaLayout> model;
    EXPECT_EQ(layouts->Item(text(Bstr(u"Model")), &model), S_OK);
  }
  OdDbDictionaryPtr layoutDictionary = m_db->getLayoutDictionaryId().safeOpenObject();
  EXPECT_FALSE(layoutDictionary->getAt(u"Model").isNull());
  EXPECT_FALSE(layoutDictionary->getAt(u"Layout1").isNull());
  EXPECT_EQ(OdDbDictionaryPtr(m_db->getNamedObjectsDictionaryId().safeOpenObject())->getAt(u"ACAD_LAYOUT"),
            m_db->getLayoutDictionaryId());
  int32_t left = 0;
  ASSERT_EQ(layouts->get_Count(&left), S_OK);
  EXPECT_EQ(left, sheets);
  // Any other dictionary still gives its entries up.
  Ref<IOrvaXRecord> record;
  ASSERT_EQ(own->AddXRecord(Bstr(u"R"), &record), S_OK);
  Ref<IDispatch> removed;
  EXPECT_EQ(own->Remove(Bstr(u"R"), &removed), S_OK);
  EXPECT_EQ(root->Remove(Bstr(u"ORVA_BARS"), &removed), S_OK);
  ASSERT_EQ(root->Replace(Bstr(u"ORVA_BARS"), own), S_OK);
  EXPECT_EQ(own->Delete(), S_OK);
  EXPECT_TRUE(OdDbDictionaryPtr(m_db->getNamedObjectsDictionaryId().safeOpenObject())->getAt(u"ORVA_BARS").isNull());
}

}  // namespace
