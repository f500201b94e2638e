// The mark lists and the lookups of a definition by its mark.
#include "YlRcBarItems.h"

#include <cstdio>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFiler.h"
#include "DefinitionInternal.h"
#include "FilerBounds.h"
#include "OdError.h"
#include "YlRcBarDefinition.h"
#include "YlTzException.h"

using namespace bardef;

ODRX_DXF_DEFINE_MEMBERS(YlRcBarItemsDef, YlRcObject, DBOBJECT_CONSTR, 31, 1, 0, u"YlRcBarItemsDef",
                        u"YlRcBarItemsDef | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarYardItemsDef, YlRcBarItemsDef, DBOBJECT_CONSTR, 31, 1, 0, u"YLRCBARYARDITEMSDEF",
                        u"YlRcBarYardItemsDef | Description: MOBREL+ RC")

namespace {

OdString markText(int32_t mark) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", mark);
  OdChar wide[16];
  int i = 0;
  for (; buffer[i]; ++i) wide[i] = static_cast<OdChar>(buffer[i]);
  wide[i] = 0;
  return OdString(wide);
}

const OdChar* kItems = u"ITEMS";
const OdChar* kItemsYard = u"ITEMSYARD";

}  // namespace

// ---- YlRcBarItemsDef

YlRcBarItemsDef::YlRcBarItemsDef() = default;
YlRcBarItemsDef::~YlRcBarItemsDef() = default;
YlRcBarYardItemsDef::YlRcBarYardItemsDef() = default;
YlRcBarYardItemsDef::~YlRcBarYardItemsDef() = default;

void YlRcBarItemsDef::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcObject::dwgOutFields(filer);
  const OdUInt32 count = items.size();
  filer->wrInt32(static_cast<OdInt32>(count * 4));
  if (count == 0) return;
  OdArray<OdUInt8> bytes;
  for (int32_t mark : items) {
    const OdUInt32 u = static_cast<OdUInt32>(mark);
    for (int b = 0; b < 4; ++b) bytes.append(static_cast<OdUInt8>(u >> (8 * b)));
  }
  filer->wrBytes(bytes.asArrayPtr(), bytes.size());
}

OdResult YlRcBarItemsDef::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult res = YlRcObject::dwgInFields(filer);
  if (res != eOk) return res;
  try {
    const OdInt32 length = filer->rdInt32();
    // A length that is negative, not whole marks, or beyond the stream leaves the list as it was.
    if (length < 0 || length % 4 != 0 || static_cast<OdUInt64>(length) > remainingBytes(filer)) return eInvalidInput;
    OdArray<int32_t> read;
    if (length > 0) {
      OdArray<OdUInt8> bytes;
      bytes.resize(static_cast<unsigned>(length));
      filer->rdBytes(bytes.asArrayPtr(), static_cast<OdUInt32>(length));
      if (filer->filerStatus() != eOk) return filer->filerStatus();
      for (OdInt32 i = 0; i < length; i += 4) {
        const OdUInt32 u = OdUInt32(bytes[i]) | OdUInt32(bytes[i + 1]) << 8 | OdUInt32(bytes[i + 2]) << 16 |
                           OdUInt32(bytes[i + 3]) << 24;
        read.append(static_cast<int32_t>(u));
      }
    }
    items = read;
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

void YlRcBarItemsDef::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcObject::dxfOutFields(filer);
}

OdResult YlRcBarItemsDef::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlRcObject::dxfInFields(filer);
}

OdResult YlRcBarItemsDef::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlRcBarItemsDef::ifcInFields(IFCFiler*) { return eNotImplementedYet; }

// ---- lookups

Orva::ErrorStatus GetBarDefinitionIdInDatabase(const OdChar* name, OdDbObjectId& id, OdDbDatabase* database,
                                               const OdChar* dictName) {
  if (!database) return 122;
  if (!name || !name[0]) return 26;
  try {
    OdDbObjectPtr named;
    if (database->getNamedObjectsDictionaryId().openObject(named, OdDb::kForRead) != eOk) return 61;
    OdDbDictionary* root = dynamic_cast<OdDbDictionary*>(named.get());
    if (!root) return 61;
    OdDbObjectId dictId;
    if (root->getAt(OdString(dictName ? dictName : YlRcBarDefinition::m_barDefDictName), dictId) != eOk ||
        dictId.isNull())
      return 37;
    OdDbObjectPtr dictObject;
    if (dictId.openObject(dictObject, OdDb::kForRead) != eOk) return 37;
    OdDbDictionary* dict = dynamic_cast<OdDbDictionary*>(dictObject.get());
    if (!dict) return 37;
    OdDbObjectId found;
    if (dict->getAt(OdString(name), found) != eOk || found.isNull()) return 26;
    id = found;
    return 0;
  } catch (const OdError& e) {
    return e.code();
  }
}

Orva::ErrorStatus GetBarDefinitionIdByName(const OdChar* name, OdDbObjectId& id, const OdChar* dictName) {
  if (!name || !name[0]) return 26;
  OdDbDatabase* db = workingDatabase();
  if (!db) return 61;
  return GetBarDefinitionIdInDatabase(name, id, db, dictName);
}

Orva::ErrorStatus GetBarDefinitionIdByNumber(int32_t mark, OdDbObjectId& id, const OdChar* dictName) {
  return GetBarDefinitionIdByName(markText(mark).c_str(), id, dictName);
}

// ---- YlRcBarItems

YlRcBarItems::YlRcBarItems(OdDbDatabase* database)
    : m_binding{YlRcBarDefinition::m_barDefDictName, kItems} {
  bind(database, false);
}

YlRcBarItems::YlRcBarItems(OdDbDatabase*, const Binding& binding) : m_binding(binding) {}

YlRcBarItems::~YlRcBarItems() = default;

void YlRcBarItems::bind(OdDbDatabase* database, bool yard) {
  m_itemsId = OdDbObjectId::kNull;
  m_dictId = OdDbObjectId::kNull;
  m_database = database ? database : workingDatabase();
  if (!m_database) return;
  try {
    Orva::ErrorStatus status = GetBarDefinitionIdInDatabase(m_binding.itemsName, m_itemsId, m_database,
                                                            m_binding.dictName);
    if (status == 37) {
      OdDbObjectPtr named;
      if (m_database->getNamedObjectsDictionaryId().openObject(named, OdDb::kForWrite) == eOk) {
        if (OdDbDictionary* root = dynamic_cast<OdDbDictionary*>(named.get())) {
          OdDbDictionaryPtr dict = OdDbDictionary::createObject();
          m_dictId = root->setAt(OdString(m_binding.dictName), dict);
        }
      }
      if (yard && m_dictId.isNull()) throw YlRcException(nullptr, 0, nullptr, nullptr, 15001);
      status = 26;
    }
    if (status == 26) {
      const Orva::ErrorStatus made = makeItems(m_itemsId);
      if (yard && made != 0 && made != 31) throw YlRcException(nullptr, 0, nullptr, nullptr, 15000);
    }
    OdDbObjectPtr named;
    if (m_database->getNamedObjectsDictionaryId().openObject(named, OdDb::kForRead) == eOk)
      if (OdDbDictionary* root = dynamic_cast<OdDbDictionary*>(named.get()))
        root->getAt(OdString(m_binding.dictName), m_dictId);
  } catch (const OdError&) {
  }
  m_cursor = 0;
}

OdDbDictionary* YlRcBarItems::openDictionaries(OdDbObjectPtr& named, OdDbObjectPtr& dictObject,
                                               OdDb::OpenMode mode) const {
  if (!m_database) return nullptr;
  if (m_database->getNamedObjectsDictionaryId().openObject(named, OdDb::kForWrite) != eOk) return nullptr;
  OdDbDictionary* root = dynamic_cast<OdDbDictionary*>(named.get());
  OdDbObjectId dictId;
  if (!root || root->getAt(OdString(m_binding.dictName), dictId) != eOk || dictId.isNull()) return nullptr;
  if (dictId.openObject(dictObject, mode) != eOk) return nullptr;
  return dynamic_cast<OdDbDictionary*>(dictObject.get());
}

Orva::ErrorStatus YlRcBarItems::makeItems(OdDbObjectId& itemsId) {
  OdDbObjectPtr named, dictObject;
  OdDbDictionary* dict = openDictionaries(named, dictObject, OdDb::kForRead);
  if (!dict) return 24;
  OdDbObjectId existing;
  if (dict->getAt(OdString(m_binding.itemsName), existing) == eOk && !existing.isNull()) {
    itemsId = existing;
    return 31;
  }
  dict->upgradeOpen();
  YlRcBarItemsDefPtr list = YlRcBarItemsDef::createObject();
  itemsId = dict->setAt(OdString(m_binding.itemsName), list);
  return itemsId.isNull() ? 21 : 0;
}

Orva::ErrorStatus YlRcBarItems::open(YlRcBarItemsDefPtr& list, bool forWrite) const {
  try {
    OdDbObjectPtr object;
    const OdResult res = m_itemsId.openObject(object, forWrite ? OdDb::kForWrite : OdDb::kForRead);
    if (res != eOk) return res;
    if (object.isNull()) return 5;
    list = YlRcBarItemsDef::cast(object.get());
    if (list.isNull()) return eNotThatKindOfClass;
    return 0;
  } catch (const OdError& e) {
    return e.code();
  }
}

OdArray<int32_t> YlRcBarItems::items() const {
  YlRcBarItemsDefPtr list;
  if (open(list, false) != 0) return OdArray<int32_t>();
  return list->items;
}

Orva::ErrorStatus YlRcBarItems::getLastItem(int32_t& last) const {
  YlRcBarItemsDefPtr list;
  const Orva::ErrorStatus status = open(list, false);
  if (status != 0) return status;
  if (list->items.isEmpty() || list->items.last() == 0) {
    last = -1;
    return 145;
  }
  last = list->items.last();
  return 0;
}

Orva::ErrorStatus YlRcBarItems::beginWalk(int32_t& first, int32_t& count, OdArray<int32_t>& marks) const {
  first = count = -1;
  YlRcBarItemsDefPtr list;
  const Orva::ErrorStatus status = open(list, false);
  if (status != 0) return status;
  marks = list->items;
  return marks.isEmpty() ? 145 : 0;
}

bool YlRcBarItems::gapBelow(const OdArray<int32_t>& marks, int index, int32_t& first, int32_t& count) {
  if (marks[index] == marks[index - 1] + 1) return false;
  first = marks[index - 1] + 1;
  count = marks[index] - first;
  m_cursor = index;
  return true;
}

Orva::ErrorStatus YlRcBarItems::getFirstSpace(int32_t& first, int32_t& count) {
  OdArray<int32_t> v;
  if (const Orva::ErrorStatus status = beginWalk(first, count, v)) return status;
  int32_t previous = 0;
  for (unsigned i = 0; i < v.size(); ++i) {
    if (v[i] - previous > 1) {
      first = previous + 1;
      count = v[i] - previous - 1;
      m_cursor = static_cast<int32_t>(i);
      return 0;
    }
    previous = v[i];
  }
  return 138;
}

Orva::ErrorStatus YlRcBarItems::getNextSpace(int32_t& first, int32_t& count) {
  OdArray<int32_t> v;
  if (const Orva::ErrorStatus status = beginWalk(first, count, v)) return status;
  for (int i = m_cursor + 1; i < static_cast<int>(v.size()); ++i) {
    if (i > 0 && gapBelow(v, i, first, count)) return 0;
  }
  return 138;
}

Orva::ErrorStatus YlRcBarItems::getPrevSpace(int32_t& first, int32_t& count) {
  OdArray<int32_t> v;
  if (const Orva::ErrorStatus status = beginWalk(first, count, v)) return status;
  for (int i = std::min<int>(m_cursor - 1, static_cast<int>(v.size()) - 1); i >= 0; --i) {
    if (i == 0) {
      if (v[0] > 1) {
        first = 1;
        count = v[0] - 1;
        m_cursor = 0;
        return 0;
      }
      return 138;
    }
    if (gapBelow(v, i, first, count)) return 0;
  }
  return 138;
}

Orva::ErrorStatus YlRcBarItems::getLastSpace(int32_t& first, int32_t& count) {
  OdArray<int32_t> v;
  if (const Orva::ErrorStatus status = beginWalk(first, count, v)) return status;
  for (int i = static_cast<int>(v.size()) - 1; i >= 1; --i) {
    if (gapBelow(v, i, first, count)) return 0;
  }
  return 138;
}

bool YlRcBarItems::isItem(int32_t mark) const {
  YlRcBarItemsDefPtr list;
  if (open(list, false) != 0) return false;
  for (int32_t m : list->items)
    if (m == mark) return true;
  return false;
}

Orva::ErrorStatus YlRcBarItems::appendItem(int32_t mark) {
  if (mark < 1) return 0;
  YlRcBarItemsDefPtr list;
  const Orva::ErrorStatus status = open(list, true);
  if (status != 0) return status;
  OdArray<int32_t>& v = list->items;
  if (v.isEmpty() || mark > v.last()) {
    v.append(mark);
    return 0;
  }
  unsigned at = 0;
  while (at < v.size() && v[at] < mark) ++at;
  // A mark already listed stays listed once.
  if (at < v.size() && v[at] == mark) return 0;
  v.insertAt(at, mark);
  if (static_cast<int32_t>(at) <= m_cursor) ++m_cursor;
  return 0;
}

Orva::ErrorStatus YlRcBarItems::removeItem(int32_t mark) {
  if (mark < 1) return 0;
  YlRcBarItemsDefPtr list;
  const Orva::ErrorStatus status = open(list, true);
  if (status != 0) return status;
  OdArray<int32_t>& v = list->items;
  if (v.isEmpty()) return 145;
  for (unsigned i = 0; i < v.size(); ++i) {
    if (v[i] != mark) continue;
    v.removeAt(i);
    if (static_cast<int32_t>(i) < m_cursor) --m_cursor;
    return 0;
  }
  return 138;
}

Orva::ErrorStatus YlRcBarItems::removeAllItems() {
  YlRcBarItemsDefPtr list;
  const Orva::ErrorStatus status = open(list, true);
  if (status != 0) return status;
  list->items.clear();
  return 0;
}

Orva::ErrorStatus YlRcBarItems::mergeDef(YlRcBarDefinition* definition, OdDbObjectId& id) {
  if (!definition) return 20;
  int32_t mark = definition->getNrItemInt();
  if (isItem(mark)) {
    int32_t last = 0;
    mark = getLastItem(last) == 0 ? last + 1 : 1;
    definition->setNrItemSimple(markText(mark).c_str());
  }
  const Orva::ErrorStatus status = appendItem(mark);
  if (status != 0) return status;
  try {
    OdDbObjectPtr dictObject;
    const OdResult res = m_dictId.openObject(dictObject, OdDb::kForWrite);
    if (res != eOk) return res;
    OdDbDictionary* dict = dynamic_cast<OdDbDictionary*>(dictObject.get());
    if (!dict) return eNotThatKindOfClass;
    id = dict->setAt(OdString(definition->getNrItem()), definition);
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}

void YlRcBarItems::checkItemsArray() {
  YlRcBarItemsDefPtr list;
  if (open(list, true) != 0) return;
  // The dictionary key wins: the definition filed under m carries m, and the list keeps m.
  OdArray<int32_t> missing;
  const OdArray<int32_t> marks = list->items;
  for (int32_t m : marks) {
    OdDbObjectId id;
    if (GetBarDefinitionIdInDatabase(markText(m).c_str(), id, m_database, m_binding.dictName) != 0) {
      missing.append(m);
      continue;
    }
    try {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      if (YlRcBarDefinition* def = dynamic_cast<YlRcBarDefinition*>(object.get()))
        if (def->getNrItemInt() != m) def->setNrItemSimple(markText(m).c_str());
    } catch (const OdError&) {
    }
  }
  list.release();
  for (int32_t m : missing) removeItem(m);
}

void YlRcBarItems::changeItemKey(const OdArray<int32_t>& oldMarks, const OdArray<int32_t>& newMarks) {
  OdDbDatabase* db = workingDatabase();
  if (!db) return;
  try {
    OdDbObjectPtr named;
    if (db->getNamedObjectsDictionaryId().openObject(named, OdDb::kForRead) != eOk) return;
    OdDbDictionary* root = dynamic_cast<OdDbDictionary*>(named.get());
    if (!root) return;
    OdDbObjectId dictId;
    if (root->getAt(OdString(m_binding.dictName), dictId) != eOk || dictId.isNull()) return;
    OdDbObjectPtr dictObject;
    if (dictId.openObject(dictObject, OdDb::kForWrite) != eOk) return;
    OdDbDictionary* dict = dynamic_cast<OdDbDictionary*>(dictObject.get());
    if (!dict) return;
    for (unsigned i = 0; i < oldMarks.size() && i < newMarks.size(); ++i)
      dict->setName(markText(oldMarks[i]), markText(newMarks[i]));
  } catch (const OdError&) {
  }
}

// ---- YlRcBarYardItems

YlRcBarYardItems::YlRcBarYardItems(OdDbDatabase* database)
    : YlRcBarItems(database, Binding{YlRcBarDefinition::m_barYardDefDictName, kItemsYard}) {
  // The bar mark list of the working drawing exists before the yard list.
  YlRcBarItems bars(nullptr);
  (void)bars;
  bind(database, true);
}

YlRcBarYardItems::~YlRcBarYardItems() = default;

Orva::ErrorStatus YlRcBarYardItems::makeItems(OdDbObjectId& itemsId) {
  OdDbObjectPtr named, dictObject;
  OdDbDictionary* dict = openDictionaries(named, dictObject, OdDb::kForWrite);
  if (!dict) return 24;
  OdDbObjectId existing;
  if (dict->getAt(OdString(m_binding.itemsName), existing) == eOk && existing.isValid()) {
    itemsId = existing;
    return 31;
  }
  OdSmartPtr<YlRcBarYardItemsDef> list = YlRcBarYardItemsDef::createObject();
  itemsId = dict->setAt(OdString(m_binding.itemsName), list);
  return 0;
}
