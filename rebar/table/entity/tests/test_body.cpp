/*
 * Stores a list of names and a table id in a body that is itself a database object, and files such
 * bodies in a dictionary of the drawing. Cloning joins the parts: the copy is filed first so that
 * it has an id, then the source's fields are written to a deep clone filer, rewound and read into
 * the copy. Writing and reading must therefore keep the same field order, base class first.
 */
#include "test_body.h"

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbFile.h"
#include "YlShTable.h"

ODRX_DXF_DEFINE_MEMBERS(TestTableBody, YlShTableBody, DBOBJECT_CONSTR, 31, 1, 0, u"TESTTABLEBODY",
                        u"TestTableBody | tests")

TestTableBody::TestTableBody() = default;
TestTableBody::~TestTableBody() = default;

Orva::ErrorStatus TestTableBody::getData(const OdDbObject* object, OdArray<void*>* data) {
  if (!data || !YlShTable::cast(object)) return 0;
  // The array receives pointers into this body's strings, not copies: they hold only while names
  // is left unchanged.
  for (const OdString& name : names) data->append(const_cast<OdChar*>(name.c_str()));
  return 0;
}

void TestTableBody::dwgOutFields(OdDbDwgFiler* filer) const {
  YlShTableBody::dwgOutFields(filer);
  filer->wrSoftPointerId(tableId);
  filer->wrInt32(static_cast<OdInt32>(names.size()));
  for (const OdString& name : names) filer->wrString(name);
}

OdResult TestTableBody::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = YlShTableBody::dwgInFields(filer);
  if (r != eOk) return r;
  tableId = filer->rdSoftPointerId();
  const OdInt32 n = filer->rdInt32();
  // The count comes from the filer, so it is checked before it drives the loop. On refusal names
  // keeps its old entries.
  if (n < 0 || n > 1000) return eDwgObjectImproperlyRead;
  names.clear();
  for (OdInt32 i = 0; i < n; ++i) names.push_back(filer->rdString());
  return eOk;
}

namespace {
OdDbDictionaryPtr bodyDictionary(OdDbDatabase* db) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForWrite));
  if (dict.isNull()) {
    dict = OdDbDictionary::createObject();
    named->setAt(OdString(u"BARTABLEBODYDICT"), dict.get());
  }
  return dict;
}

OdString freeKey(OdDbDictionary* dict) {
  // With the keys 1 and 3 the search starts at 3, finds it taken and answers 4.
  for (unsigned n = dict->numEntries() + 1;; ++n) {
    OdString key;
    key.format(u"%u", n);
    if (!dict->has(key)) return key;
  }
}
}  // namespace

OdDbObjectId AddTableBody(OdDbDatabase* db, TestTableBody* body) {
  OdDbDictionaryPtr dict = bodyDictionary(db);
  return dict->setAt(freeKey(dict.get()), body);
}

OdDbObjectPtr TestTableBody::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  OdDbIdPair known(objectId());
  // A body already copied in this mapping answers with that copy, so two references to it don't
  // make two.
  if (idMap.compute(known) && known.isCloned() && known.value().isValid()) return known.value().openObject();
  TestTableBodyPtr clone = TestTableBody::createObject();
  OdDbDatabase* db = owner ? owner->database() : database();
  if (!db) return OdDbObjectPtr();
  const OdDbObjectId cloneId = AddTableBody(db, clone.get());
  OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
  filer->setFilerType(OdDb::kDeepCloneFiler);
  filer->setDatabase(database());
  dwgOutFields(filer.get());
  filer->rewind();
  clone->dwgInFields(filer.get());
  clone->setOdDbObjectIdsInFlux();
  idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
  return clone;
}
