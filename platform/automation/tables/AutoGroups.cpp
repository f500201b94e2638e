// Groups, the walk of a group's members and the collection of the group dictionary.
#include "AutoGroups.h"

#include "AutoColor.h"
#include "AutoDictionaries.h"
#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbGroup.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;

namespace {
using Group = OdDbGroup;

// Runs an action that returns nothing and answers S_OK once it has run. A failure can therefore
// come only from read itself, not from a result the action ignores.
template <class F>
HRESULT onGroup(const OdDbObjectPtr& object, F&& f) {
  return autoent::read<Group>(object, [&](Group* g) -> HRESULT {
    f(g);
    return S_OK;
  });
}
}  // namespace

// ---- group

HRESULT CAutoGroup::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, Group::desc());
}

HRESULT CAutoGroup::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onGroup(m_object, [&](Group* g) { *pVal = toBstr(g->name()); });
}

HRESULT CAutoGroup::put_Name(BSTR Name) {
  const OdString name = fromBstr(Name);
  // The rename changes the group's own entry, so it runs as an edit, and the kit's result is
  // turned into an HRESULT.
  return autoent::edit<Group>(m_object, [&](Group* g) -> HRESULT { return autoent::kitResult(g->setName(name)); });
}

HRESULT CAutoGroup::Item(int32_t Index, IOrvaEntity** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId member;
  HRESULT hr = autoent::read<Group>(m_object, [&](Group* g) -> HRESULT {
    AutoEntryWalk own;
    // Uses the same kind of walk as get_Count, so the positions Item accepts match the number
    // reported there. A position without a member gives E_INVALIDARG.
    member = autotab::entryWalkOf(m_document, g->objectId(), own).at(m_document, g, Index);
    return member.isNull() ? E_INVALIDARG : S_OK;
  });
  if (FAILED(hr)) return hr;
  ATL::CComObject<CAutoEntity>* w = nullptr;
  if (FAILED(ATL::CComObject<CAutoEntity>::CreateInstance(&w)) || !w) return E_FAIL;
  w->AddRef();
  // The member's parent is the group's parent: the group is no container of entities.
  hr = w->SetOwner(m_document, m_parent);
  if (SUCCEEDED(hr))
    hr = autoent::guarded([&]() -> HRESULT {
      // safeOpenObject throws where openObject would return null, hence the guarded call around
      // it. The cast then refuses a member that is no entity.
      OdDbEntityPtr entity = OdDbEntity::cast(member.safeOpenObject(OdDb::kForWrite));
      if (entity.isNull()) return E_FAIL;
      w->setObject(entity);
      return S_OK;
    });
  if (SUCCEEDED(hr)) hr = w->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(pVal));
  w->Release();
  return hr;
}

HRESULT CAutoGroup::get__NewEnum(IUnknown** pVal) {
  ATL::CComObject<CAutoEnumGroupEnts>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumGroupEnts>::CreateInstance(&e)) || !e) return E_FAIL;
  e->AddRef();
  e->Init(static_cast<IOrvaGroup*>(this), 0);
  // A null pVal is noticed only here, with the enumerator already made; the Release below frees it
  // in that case too.
  const HRESULT hr = pVal ? e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal)) : E_POINTER;
  e->Release();
  return hr;
}

HRESULT CAutoGroup::get_Count(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return onGroup(m_object, [&](Group* g) {
    AutoEntryWalk own;
    *pVal = autotab::entryWalkOf(m_document, g->objectId(), own).count(m_document, g);
  });
}

// This setter and those that follow pass the value on to the member entities, so the group itself
// is only read.
HRESULT CAutoGroup::put_Layer(BSTR Layer) {
  return onGroup(m_object, [&](Group* g) { g->setLayer(fromBstr(Layer)); });
}
HRESULT CAutoGroup::put_Linetype(BSTR Linetype) {
  return onGroup(m_object, [&](Group* g) { g->setLinetype(fromBstr(Linetype)); });
}
HRESULT CAutoGroup::put_LinetypeScale(double LinetypeScale) {
  return onGroup(m_object, [&](Group* g) { g->setLinetypeScale(LinetypeScale); });
}
HRESULT CAutoGroup::put_Visible(VARIANT_BOOL Visible) {
  return onGroup(m_object, [&](Group* g) { g->setVisibility(Visible == VARIANT_TRUE ? OdDb::kVisible : OdDb::kInvisible); });
}
HRESULT CAutoGroup::Highlight(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT CAutoGroup::put_PlotStyleName(BSTR PlotStyleName) {
  return onGroup(m_object, [&](Group* g) { g->setPlotStyleName(fromBstr(PlotStyleName)); });
}
HRESULT CAutoGroup::put_Lineweight(OvLineWeight Lineweight) {
  // Tested before the cast, because the enumeration would take any number without complaint.
  if (!autoent::isLineweight(static_cast<int32_t>(Lineweight))) return E_INVALIDARG;
  return onGroup(m_object, [&](Group* g) { g->setLineweight(static_cast<OdDb::LineWeight>(Lineweight)); });
}

HRESULT CAutoGroup::put_color(IOrvaColor* color) {
  OdCmColor c;
  // The colour is read before the group is touched, and a failure there reaches the client with
  // its own code.
  const HRESULT read = CAutoColor::read(color, c);
  if (FAILED(read)) return read;
  return onGroup(m_object, [&](Group* g) { g->setColor(c); });
}

// Calls f with the id of every element of the array that is a database item of the group's drawing.
template <class F>
HRESULT CAutoGroup::eachElement(const VARIANT& objects, F&& f) {
  // The type must match exactly: an array of variants or an array passed by reference is refused,
  // even if it holds objects.
  if (objects.vt != (VT_ARRAY | VT_DISPATCH) || !objects.parray) return E_INVALIDARG;
  SAFEARRAY* array = objects.parray;
  // The variant's type is the client's word: the array itself must hold dispatch pointers, or its
  // elements would be read as such.
  VARTYPE held = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(array, &held)) || held != VT_DISPATCH || SafeArrayGetDim(array) != 1)
    return E_INVALIDARG;
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper))) return E_INVALIDARG;
  OdDbDatabase* db = m_object ? m_object->database() : nullptr;
  if (!db && m_document) db = m_document->database();
  return autoent::edit<Group>(m_object, [&](Group* g) -> HRESULT {
    // The counter is wider than LONG so that it can step past the highest bound without
    // overflowing. Bounds need not start at zero: 1 to 3 visits three elements, and an empty array
    // with bounds 0 and -1 visits none and still succeeds.
    for (int64_t at = lower; at <= upper; ++at) {
      LONG i = LONG(at);
      IDispatch* element = nullptr;
      // Empty places in the array are skipped, not treated as errors.
      if (FAILED(SafeArrayGetElement(array, &i, &element)) || !element) continue;
      OdDbObjectId id;
      const HRESULT found = IdOfDbItem(element, db, id);
      // SafeArrayGetElement adds a reference to the element, so it is released as soon as its id
      // is known, found or not. Items that do not resolve are passed over, and the others still
      // take effect.
      element->Release();
      if (SUCCEEDED(found)) f(g, id);
    }
    return S_OK;
  });
}

HRESULT CAutoGroup::AppendItems(VARIANT Objects) {
  return eachElement(Objects, [](Group* g, const OdDbObjectId& id) { g->append(id); });
}
HRESULT CAutoGroup::RemoveItems(VARIANT Objects) {
  return eachElement(Objects, [](Group* g, const OdDbObjectId& id) { g->remove(id); });
}

// Downgrading ends the write access, which lets the database record the change and notify its
// watchers. The upgrade then restores write access, so the wrapper's object is open as before.
HRESULT CAutoGroup::Update() {
  if (!m_object) return E_FAIL;
  return autoent::guarded([&]() -> HRESULT {
    m_object->downgradeOpen();
    m_object->upgradeOpen();
    return S_OK;
  });
}

// ---- the walk of the members

HRESULT CAutoEnumGroupEnts::fetch(IOrvaGroup* group, int32_t position, IDispatch** item, bool& end) {
  end = false;
  IOrvaEntity* entity = nullptr;
  // The reference that Item returns passes straight on to the caller as the dispatch pointer, so
  // there is no Release here.
  if (FAILED(group->Item(position, &entity)) || !entity) return E_FAIL;
  *item = entity;
  return S_OK;
}

// ---- the collection

OdDbObjectId CAutoGroupsTraits::dictionaryId(OdDbDatabase* database) {
  return autotab::namedDictionary(database, database->getGroupDictionaryId(), OdString(u"ACAD_GROUP"));
}

HRESULT CAutoGroups::Add(BSTR Name, IOrvaGroup** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectId id;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    // Takes the dictionary from the same trait as the collection, so a new group lands where the
    // collection looks for it.
    OdDbDictionaryPtr groups = OdDbDictionary::cast(CAutoGroupsTraits::dictionaryId(db).openObject(OdDb::kForWrite));
    if (groups.isNull()) return E_FAIL;
    OdDbGroupPtr group = OdDbGroup::createObject();
    // Only the id leaves this lambda. The pointers to the group and its dictionary are gone by the
    // time wrapRecord opens the group for reading.
    return autotab::addEntry(groups, fromBstr(Name), group, id);
  });
  if (FAILED(hr)) return hr;
  m_document->SetModifiedFlag(true);
  return autotab::wrapRecord<CAutoGroup>(m_document, static_cast<IOrvaGroups*>(this), id, OdDb::kForRead, S_OK, pVal);
}
