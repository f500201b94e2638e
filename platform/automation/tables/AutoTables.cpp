// What the table collections share (count, lookup by position or name, adding a record) and each
// collection's Add.
#include "AutoTables.h"

#include "../document/DocInternal.h"
#include "AutoApp.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntryChanges.h"
#include "DbGroup.h"
#include "OdError.h"
#include "OvString.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;

namespace autotab {
namespace {
OdDbDatabase* databaseOf(COrvaDoc* document) { return document ? document->database() : nullptr; }

// tableId is a pointer to an OdDbDatabase member that yields one table's id, so a single body
// serves each collection. The smart pointer holds the table while f runs; f gets a bare pointer
// and must not keep it.
template <class F>
HRESULT onTable(COrvaDoc* document, TableIdOf tableId, OdDb::OpenMode mode, F&& f) {
  OdDbDatabase* db = databaseOf(document);
  if (!db) return E_FAIL;
  return autoent::guarded([&]() -> HRESULT {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast((db->*tableId)().openObject(mode));
    if (table.isNull()) return E_FAIL;
    return f(table.get());
  });
}

// The table opened for read with the document's walk of it; a document without automation object gets
// a walk of this call's own.
template <class F>
HRESULT onWalk(COrvaDoc* document, TableIdOf tableId, F&& f) {
  return onTable(document, tableId, OdDb::kForRead, [&](OdDbSymbolTable* table) -> HRESULT {
    AutoRecordWalk own;
    // document needs no null test here, because onTable has returned E_FAIL for a null one before
    // it calls this body.
    CAutoDoc* automation = document->m_pAutoDoc ? dynamic_cast<CAutoDoc*>(document->m_pAutoDoc) : nullptr;
    AutoRecordWalk& walk = automation ? automation->recordWalk(table->objectId()) : own;
    return f(table, walk);
  });
}
}  // namespace

// The result may be a reference to own, so the caller has to keep own alive as long as it uses the
// walk. Unlike in onWalk, document can still be null here.
AutoEntryWalk& entryWalkOf(COrvaDoc* document, const OdDbObjectId& source, AutoEntryWalk& own) {
  CAutoDoc* automation = document && document->m_pAutoDoc ? dynamic_cast<CAutoDoc*>(document->m_pAutoDoc) : nullptr;
  return automation ? automation->entryWalk(source) : own;
}

HRESULT countRecords(COrvaDoc* document, TableIdOf tableId, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return onWalk(document, tableId, [&](OdDbSymbolTable* table, AutoRecordWalk& walk) {
    *pVal = walk.count(document, table);
    return S_OK;
  });
}

// A string is tested first and stays a name whatever it holds: "12" looks for a record called 12,
// although VariantChangeType could turn it into a number. Other types are tried as a number, then
// as text, so a double 3.0 is position 3. On false neither name nor position has been written.
bool classifyIndex(const VARIANT& index, bool& byName, OdString& name, int32_t& position) {
  VARIANT copy, converted;
  VariantInit(&copy);
  VariantInit(&converted);
  bool byPosition = false;
  byName = false;
  if (FAILED(VariantCopy(&copy, &index))) return false;
  if (copy.vt == VT_BSTR) {
    byName = true;
    name = fromBstr(copy.bstrVal);
  } else if (SUCCEEDED(VariantChangeType(&converted, &copy, 0, VT_I4))) {
    byPosition = true;
    position = converted.lVal;
  } else if (SUCCEEDED(VariantChangeType(&converted, &copy, 0, VT_BSTR))) {
    byName = true;
    name = fromBstr(converted.bstrVal);
  }
  // fromBstr has to run before this point, as VariantClear frees the strings that copy and
  // converted own.
  VariantClear(&converted);
  VariantClear(&copy);
  return byName || byPosition;
}

// A position below 0 or past the last live record is E_INVALIDARG; a name for which getAt gives a
// null id is E_FAIL. An index that is neither number nor text is E_FAIL too, and leaves id as the
// caller passed it.
HRESULT findRecord(COrvaDoc* document, TableIdOf tableId, const VARIANT& index, OdDbObjectId& id) {
  bool byName = false;
  OdString name;
  int32_t position = 0;
  if (!classifyIndex(index, byName, name, position)) return E_FAIL;
  id = OdDbObjectId();
  const HRESULT hr = onWalk(document, tableId, [&](OdDbSymbolTable* table, AutoRecordWalk& walk) -> HRESULT {
    if (byName) {
      id = table->getAt(name);
      return S_OK;
    }
    if (position < 0) return E_INVALIDARG;
    id = walk.at(document, table, position);
    return id.isNull() ? E_INVALIDARG : S_OK;
  });
  if (FAILED(hr)) return hr;
  return id.isNull() ? E_FAIL : S_OK;
}

}  // namespace autotab

// Brings m_live, the unerased records in table order, up to date with as little work as the change
// allows. m_seen counts the table's ids already looked at, erased ones included. Example: ids A,
// B, C with B erased give m_live {A, C}, m_seen 3 and m_tail C; if D is then appended and the
// change count has not moved, the loop starts at index 3 and adds D alone.
void AutoRecordWalk::update(COrvaDoc* document, const OdDbSymbolTable* table) {
  const OdDbObjectIdArray ids = table->recordIds();  // shares the table's list, no copy
  const std::size_t n = ids.size();
  const uint64_t changes = document ? document->listChanges() : 0;
  // The table's list only grows at its end, but an undo or redo puts back a whole earlier or later list: one
  // that is shorter, or as long or longer with another record where the last one seen stood.
  bool relist = !document || !m_listed || n < m_seen || (m_seen > 0 && ids[unsigned(m_seen - 1)] != m_tail);
  if (!relist && changes != m_changes) {
    // The one change since is the erasure of the record last handed out (a client's Delete of what it
    // read): the records after it move up one place, nothing else moved.
    if (changes == m_changes + 1 && m_last < m_live.size() && m_live[m_last].isErased()) {
      // With m_live {A, B, C} and B at m_last 1 erased, C becomes position 1. m_seen stays as it
      // is, because it counts the table's own list, where the erased id still has its place.
      m_live.erase(m_live.begin() + std::ptrdiff_t(m_last));
      m_changes = changes;
    } else {
      relist = true;
    }
  }
  if (relist) {
    m_live.clear();
    m_seen = 0;
    m_changes = changes;
    m_listed = true;
    ++m_listings;
  }
  for (std::size_t i = m_seen; i < n; ++i)
    if (!ids[unsigned(i)].isErased()) m_live.push_back(ids[unsigned(i)]);
  // Moved past erased ids as well, so they are not looked at again by the next update.
  m_seen = n;
  m_tail = n > 0 ? ids[unsigned(n - 1)] : OdDbObjectId();
}

// m_last is set after update has used its old value, and it is what lets the next update recognise
// the deletion of this record. A position out of range gives a null id and leaves m_last alone.
OdDbObjectId AutoRecordWalk::at(COrvaDoc* document, const OdDbSymbolTable* table, int32_t position) {
  update(document, table);
  if (position < 0 || std::size_t(position) >= m_live.size()) return OdDbObjectId();
  m_last = std::size_t(position);
  return m_live[m_last];
}

int32_t AutoRecordWalk::count(COrvaDoc* document, const OdDbSymbolTable* table) {
  update(document, table);
  return int32_t(m_live.size());
}

namespace {
// A position in a dictionary is a place in the iterator's sorted order, so a new entry may land in
// the middle and shift those behind it. Appending at the end, as AutoRecordWalk does, would give
// wrong positions here.
void listEntries(const OdDbDictionary* dictionary, std::vector<OdDbObjectId>& ids) {
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(OdRx::kDictSorted); !it->done(); it->next())
    ids.push_back(it->objectId());
}
void listMembers(const OdDbGroup* group, std::vector<OdDbObjectId>& ids) {
  for (OdDbGroupIteratorPtr it = group->newIterator(); !it->done(); it->next()) ids.push_back(it->objectId());
}
}  // namespace

template <class List>
const std::vector<OdDbObjectId>& AutoEntryWalk::live(COrvaDoc* document, const OdDbObjectId& source, List list) {
  const uint64_t entries = oddbEntryChanges();
  const uint64_t changes = document ? document->listChanges() : 0;
  // The one change since is the erasure of the entry last handed out (a client's Delete of what it read):
  // the entries after it move up one place, nothing else moved.
  if (document && m_listed && source == m_source && entries == m_entryChanges && changes == m_changes + 1 &&
      m_last < m_live.size() && m_live[m_last].isErased()) {
    m_live.erase(m_live.begin() + std::ptrdiff_t(m_last));
    // SIZE_MAX fails the size test above, so a second deletion cannot match until entryAt hands
    // out another entry. Left as it was, m_last would name the entry that moved up, which the
    // client has not read.
    m_last = SIZE_MAX;
    m_changes = changes;
  }
  // Not an else: after the single erasure above, m_changes equals changes and the shortened list
  // is kept. Without a document there is no change count to compare, so the list is made on each
  // call.
  if (!document || !m_listed || source != m_source || entries != m_entryChanges || changes != m_changes) {
    m_live.clear();
    list(m_live);
    m_source = source;
    m_entryChanges = entries;
    m_changes = changes;
    m_listed = true;
    ++m_listings;
  }
  return m_live;
}

// ids is the list live has just returned. Because live runs as an argument, its erasure test sees
// the old m_last before this body replaces it.
OdDbObjectId AutoEntryWalk::entryAt(const std::vector<OdDbObjectId>& ids, int32_t position) {
  if (position < 0 || std::size_t(position) >= ids.size()) return OdDbObjectId();
  m_last = std::size_t(position);
  return ids[m_last];
}

OdDbObjectId AutoEntryWalk::at(COrvaDoc* document, const OdDbDictionary* dictionary, int32_t position) {
  return entryAt(live(document, dictionary->objectId(), [&](auto& ids) { listEntries(dictionary, ids); }), position);
}
int32_t AutoEntryWalk::count(COrvaDoc* document, const OdDbDictionary* dictionary) {
  return int32_t(live(document, dictionary->objectId(), [&](auto& ids) { listEntries(dictionary, ids); }).size());
}
OdDbObjectId AutoEntryWalk::at(COrvaDoc* document, const OdDbGroup* group, int32_t position) {
  return entryAt(live(document, group->objectId(), [&](auto& ids) { listMembers(group, ids); }), position);
}
int32_t AutoEntryWalk::count(COrvaDoc* document, const OdDbGroup* group) {
  return int32_t(live(document, group->objectId(), [&](auto& ids) { listMembers(group, ids); }).size());
}

namespace autotab {
HRESULT addRecord(COrvaDoc* document, TableIdOf tableId, OdDbSymbolTableRecord* record, OdDbObjectId& id) {
  return onTable(document, tableId, OdDb::kForWrite, [&](OdDbSymbolTable* table) -> HRESULT {
    try {
      id = table->add(record);
    } catch (const OdError& e) {
      // A duplicate key or invalid input is put down to the client's argument; other kit errors
      // are E_FAIL.
      const OdResult code = e.code();
      return code == eDuplicateKey || code == eInvalidInput ? E_INVALIDARG : E_FAIL;
    }
    if (document) document->SetModifiedFlag(true);
    return id.isNull() ? E_FAIL : S_OK;
  });
}

// One leading asterisk is allowed if something follows it: "*Active" is checked as "Active", "**A"
// as "*A", and a lone "*" as it stands. The model-space name is refused as a whole but the
// paper-space name as a prefix, both whatever the case, so a paper-space name with a number added
// is refused too.
bool isRecordName(const OdString& name) {
  if (name.getLength() > 255) return false;
  std::u16string n(name.c_str());
  if (n.size() > 1 && n[0] == u'*') {
    // The kit takes a block so named for a layout's (OdDbBlockTableRecord::isLayout).
    const OdString& paper = OdDbBlockTableRecord::paperSpaceStr();
    if (name.iCompare(OdDbBlockTableRecord::modelSpaceStr().c_str()) == 0 ||
        name.left(paper.getLength()).iCompare(paper.c_str()) == 0)
      return false;
    n.erase(0, 1);
  }
  return isValidSymbolName(OvString(n.c_str()));
}

// An unchanged name passes without the check, so a record whose present name isRecordName would
// refuse, such as a layout's block, can have that name written back.
bool isRecordRename(const OdString& current, const OdString& name) { return name == current || isRecordName(name); }

HRESULT parentOf(COrvaDoc* document, IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoDocumentOf(document, pVal);
}
}  // namespace autotab

HRESULT CAutoBlocks::Add(IOrvaPoint* InsertionPoint, BSTR Name, IOrvaBlock** pVal) {
  if (!pVal) return E_POINTER;
  const OdGePoint3d origin = autoent::readPoint(InsertionPoint);
  OdDbBlockTableRecordPtr record;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    record = OdDbBlockTableRecord::createObject();
    record->setOrigin(origin);
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return addNamed<OdDbBlockTableRecord>(Name, pVal, record);
}

HRESULT CAutoViews::Add(BSTR Name, IOrvaView** pVal) { return addNamed<OdDbViewTableRecord>(Name, pVal); }
HRESULT CAutoViewports::Add(BSTR Name, IOrvaViewport** pVal) { return addNamed<OdDbViewportTableRecord>(Name, pVal); }
HRESULT CAutoLayers::Add(BSTR Name, IOrvaLayer** pVal) { return addNamed<OdDbLayerTableRecord>(Name, pVal); }
HRESULT CAutoLinetypes::Add(BSTR Name, IOrvaLinetype** pVal) { return addNamed<OdDbLinetypeTableRecord>(Name, pVal); }
HRESULT CAutoTextStyles::Add(BSTR Name, IOrvaTextStyle** pVal) { return addNamed<OdDbTextStyleTableRecord>(Name, pVal); }
HRESULT CAutoRegisteredApplications::Add(BSTR Name, IOrvaRegisteredApplication** pVal) {
  return addNamed<OdDbRegAppTableRecord>(Name, pVal);
}

// XAxis and YAxis are read as points on the axes, not as directions, hence the subtraction of the
// origin. With Origin (10, 0, 0), XAxis (11, 0, 0) and YAxis (10, 1, 0) the record gets X (1, 0,
// 0) and Y (0, 1, 0). CAutoUCS::put_Xvector and put_Yvector, by contrast, take the direction
// itself.
HRESULT CAutoUCSs::Add(IOrvaPoint* Origin, IOrvaVector* XAxis, IOrvaVector* YAxis, BSTR Name,
                       IOrvaUserCoordSystem** pVal) {
  if (!pVal) return E_POINTER;
  const OdGePoint3d origin = autoent::readPoint(Origin);
  const OdGeVector3d zero;
  const OdGeVector3d x = XAxis ? autoent::readVector(XAxis, zero) : zero;
  const OdGeVector3d y = YAxis ? autoent::readVector(YAxis, zero) : zero;
  const OdGeVector3d o(origin.x, origin.y, origin.z);
  OdDbUCSTableRecordPtr record;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    record = OdDbUCSTableRecord::createObject();
    record->setOrigin(origin);
    record->setXAxis(x - o);
    record->setYAxis(y - o);
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return addNamed<OdDbUCSTableRecord>(Name, pVal, record);
}

// Both arguments as the kit takes them: the file is found as the host finds files, duplicate mode 0.
HRESULT CAutoLinetypes::Load(BSTR LinetypeName, BSTR FileName) {
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  const OdString name = fromBstr(LinetypeName), file = fromBstr(FileName);
  return autoent::guarded([&]() -> HRESULT {
    if (db->loadLineTypeFile(name, file, 0, 0) != eOk) return E_FAIL;
    // m_document needs no test here: without it db would be null and the call would have ended
    // above.
    m_document->SetModifiedFlag(true);
    return S_OK;
  });
}
