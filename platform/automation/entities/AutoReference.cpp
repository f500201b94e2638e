// The external reference wrapper and the members it shares with the block insert's.
#include "AutoEntities.h"
#include "AutoTables.h"
#include "AutoApp.h"
#include "AutoValues.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbDatabase.h"
#include "DbMInsertBlock.h"
#include "DbSymbolTable.h"
#include "DbBlockTableRecord.h"
#include "EntityUtil.h"
#include "Ge/GeScale3d.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::read;

// ---- the members a block reference's wrappers share

// No point: the origin.
HRESULT autoInsertPutInsertionPoint(const OdDbObjectPtr& object, IOrvaPoint* point) {
  // The client's point is read before the reference is opened for write, so only the position
  // change itself runs inside the edit.
  const OdGePoint3d at = autoent::readPoint(point);
  return edit<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    r->setPosition(at);
    return S_OK;
  });
}

HRESULT autoInsertGetNormal(const OdDbObjectPtr& object, IOrvaVector** pVal) {
  return autoent::getVector(object, pVal, &OdDbBlockReference::normal);
}

HRESULT autoInsertGetRotation(const OdDbObjectPtr& object, double* pVal) {
  return autoent::getReal<OdDbBlockReference>(object, pVal, &OdDbBlockReference::rotation);
}

HRESULT autoInsertPutRotation(const OdDbObjectPtr& object, double rotation) {
  // The condition passed is a constant true, so no sign or range limit is set here: a negative
  // angle or more than a full turn is handed on as it is.
  return autoent::putReal<OdDbBlockReference>(object, rotation, true, &OdDbBlockReference::setRotation);
}

// Axis 0 is x, 1 is y and any other number falls through to z; the wrappers below pass 0, 1 and 2.
HRESULT autoInsertGetScale(const OdDbObjectPtr& object, int axis, double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    const OdGeScale3d s = r->scaleFactors();
    *pVal = axis == 0 ? s.sx : axis == 1 ? s.sy : s.sz;
    return S_OK;
  });
}

// One factor replaced, the other two written back as they were.
HRESULT autoInsertPutScale(const OdDbObjectPtr& object, int axis, double factor) {
  // Zero, negative, infinite and NaN factors are refused before the reference is opened, so a
  // refused put leaves all three factors alone.
  if (!std::isfinite(factor) || factor <= 0.0) return E_INVALIDARG;
  return edit<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    // The kit takes the factors only as a triple, so the present one is read first. With factors
    // (2, 3, 4), axis 1 and factor 5, the triple written back is (2, 5, 4).
    OdGeScale3d s = r->scaleFactors();
    (axis == 0 ? s.sx : axis == 1 ? s.sy : s.sz) = factor;
    r->setScaleFactors(s);
    return S_OK;
  });
}

// Each call builds a new collection over the same reference; nothing is cached, so two calls give
// the client two separate objects.
HRESULT autoInsertGetAttributes(CAutoDbItem* self, IDispatch* selfDispatch, IOrvaAttributes** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoAttributes>* c = nullptr;
  if (FAILED(ATL::CComObject<CAutoAttributes>::CreateInstance(&c))) return E_OUTOFMEMORY;
  // CreateInstance leaves the count at 0. This reference keeps the collection alive through Init
  // and QueryInterface: the count goes to 1 here, to 2 when the client's pointer is taken, and
  // back to 1 at the Release below. If a step fails, that same Release destroys the object.
  c->AddRef();
  IDispatch* parent = nullptr;
  HRESULT hr = selfDispatch->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&parent));
  if (SUCCEEDED(hr)) hr = c->Init(self->document(), parent, self->object());
  if (SUCCEEDED(hr)) hr = c->QueryInterface(ORVA_UUIDOF(IOrvaAttributes), reinterpret_cast<void**>(pVal));
  // Init has taken its own reference on the parent, so the one from QueryInterface is given back
  // whether Init succeeded or not.
  if (parent) parent->Release();
  c->Release();
  return hr;
}

// ---- the external reference

HRESULT CAutoExternalReference::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  // The class asked for is the plain block reference, so an ordinary insert binds too. That is why
  // the path members below test the block itself.
  return bind(document, parent, object, OdDbBlockReference::desc());
}

namespace {
// The block the reference names, opened as asked; a reference naming none raises the kit's error.
template <class F>
HRESULT withBlock(const OdDbObjectPtr& object, OdDb::OpenMode mode, F&& f) {
  // The reference is opened for read even when mode is kForWrite: the callers that write change
  // the block record, not the reference.
  return read<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    // safeOpenObject throws instead of returning null, so f always gets a block and its callers
    // need no null test.
    OdDbBlockTableRecordPtr block = r->blockTableRecord().safeOpenObject(mode);
    return f(block.get());
  });
}

// The name of the block the reference names.
HRESULT blockName(const OdDbObjectPtr& object, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // Shared by both wrappers' get_Name. A null string from the conversion is reported as
  // E_OUTOFMEMORY, so S_OK always comes with a string.
  return withBlock(object, OdDb::kForRead, [&](OdDbBlockTableRecord* b) -> HRESULT {
    *pVal = autoent::toBstr(b->getName());
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}
}  // namespace

HRESULT CAutoExternalReference::get_InsertionPoint(IOrvaPoint** pVal) {
  return autoent::getPoint(m_object, pVal, &OdDbBlockReference::position);
}
HRESULT CAutoExternalReference::put_InsertionPoint(IOrvaPoint* InsertionPoint) {
  return autoInsertPutInsertionPoint(m_object, InsertionPoint);
}

HRESULT CAutoExternalReference::get_Name(BSTR* pVal) { return blockName(m_object, pVal); }
// The block is renamed: every reference to the drawing shows the new name.
HRESULT CAutoExternalReference::put_Name(BSTR Name) {
  const OdString name = autoent::fromBstr(Name);
  return withBlock(m_object, OdDb::kForWrite, [&](OdDbBlockTableRecord* b) -> HRESULT {
    // The test gets both the present and the new name and runs before setName; a name it turns
    // down leaves the block unchanged.
    if (!autotab::isRecordRename(b->getName(), name)) return E_INVALIDARG;
    b->setName(name);
    return S_OK;
  });
}

HRESULT CAutoExternalReference::get_Normal(IOrvaVector** pVal) { return autoInsertGetNormal(m_object, pVal); }
HRESULT CAutoExternalReference::put_Normal(IOrvaVector* Normal) {
  return autoent::putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbBlockReference::setNormal);
}

// Asks the block for attribute definitions and does not look at the attributes the reference
// carries, unlike the block insert's member of the same name.
HRESULT CAutoExternalReference::get_HasAttributes(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return withBlock(m_object, OdDb::kForRead, [&](OdDbBlockTableRecord* b) -> HRESULT {
    *pVal = b->hasAttributeDefinitions() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

// The stored path of the attached drawing; empty for a block that is no external reference.
HRESULT CAutoExternalReference::get_Path(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return withBlock(m_object, OdDb::kForRead, [&](OdDbBlockTableRecord* b) -> HRESULT {
    *pVal = autoent::toBstr(b->isFromExternalReference() ? b->pathName() : OdString());
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}

// A new path for an external reference's block (no file test, no reload); an ordinary block stays as it
// is. An empty path is refused (E_INVALIDARG): the block would stop being a reference.
HRESULT CAutoExternalReference::put_Path(BSTR Path) {
  const OdString path = autoent::fromBstr(Path);
  return withBlock(m_object, OdDb::kForWrite, [&](OdDbBlockTableRecord* b) -> HRESULT {
    // This test comes before the one for an empty path, so for an ordinary block even an empty
    // path is answered with S_OK.
    if (!b->isFromExternalReference()) return S_OK;
    if (path.isEmpty()) return E_INVALIDARG;
    b->setPathName(path);
    return S_OK;
  });
}

HRESULT CAutoExternalReference::get_Rotation(double* pVal) { return autoInsertGetRotation(m_object, pVal); }
HRESULT CAutoExternalReference::put_Rotation(double Rotation) { return autoInsertPutRotation(m_object, Rotation); }
HRESULT CAutoExternalReference::get_XScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 0, pVal); }
HRESULT CAutoExternalReference::put_XScaleFactor(double f) { return autoInsertPutScale(m_object, 0, f); }
HRESULT CAutoExternalReference::get_YScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 1, pVal); }
HRESULT CAutoExternalReference::put_YScaleFactor(double f) { return autoInsertPutScale(m_object, 1, f); }
HRESULT CAutoExternalReference::get_ZScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 2, pVal); }
HRESULT CAutoExternalReference::put_ZScaleFactor(double f) { return autoInsertPutScale(m_object, 2, f); }

// ---- the block insert

HRESULT CAutoBlockInsert::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  // Given no object, the wrapper creates a new OdDbMInsertBlock that is in no drawing yet. It
  // derives from the block reference, so both cases bind against the same class and the members
  // below work on either.
  if (object) return bind(document, parent, object, OdDbBlockReference::desc());
  return bind(document, parent, OdDbMInsertBlock::createObject(), OdDbBlockReference::desc());
}

HRESULT CAutoBlockInsert::get_InsertionPoint(IOrvaPoint** pVal) {
  return autoent::getPoint(m_object, pVal, &OdDbBlockReference::position);
}
HRESULT CAutoBlockInsert::put_InsertionPoint(IOrvaPoint* InsertionPoint) {
  return autoInsertPutInsertionPoint(m_object, InsertionPoint);
}
HRESULT CAutoBlockInsert::get_Name(BSTR* pVal) { return blockName(m_object, pVal); }
// Another block of the drawing by name (erased ones not counted); the attributes the insert carries stay.
HRESULT CAutoBlockInsert::put_Name(BSTR Name) {
  // The name is looked up in the drawing's block table, so without a document or its database
  // there is nothing to search: E_FAIL.
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  const OdString name = autoent::fromBstr(Name);
  // Only this reference is pointed at another block; the block keeps its name and other references
  // to it are untouched. The external reference's put_Name does the reverse and renames the block.
  return edit<OdDbBlockReference>(m_object, [&](OdDbBlockReference* r) -> HRESULT {
    OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject();
    const OdDbObjectId id = blocks->getAt(name);
    // An unknown name is refused here, before the reference is touched; the kit is never given a
    // null block id.
    if (id.isNull()) return E_INVALIDARG;
    // A layout's block, or the block the reference lies in, would hold itself: no block to insert.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.safeOpenObject());
    if (block.isNull() || block->isLayout() || id == r->ownerId()) return E_INVALIDARG;
    r->setBlockTableRecord(id);
    return S_OK;
  });
}
HRESULT CAutoBlockInsert::get_Normal(IOrvaVector** pVal) { return autoInsertGetNormal(m_object, pVal); }
HRESULT CAutoBlockInsert::put_Normal(IOrvaVector* Normal) {
  // A null vector is refused here and does not reach putVector, whereas the external reference's
  // put passes it on.
  if (!Normal) return E_POINTER;
  return autoent::putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbBlockReference::setNormal);
}
// True when the insert carries attributes, or when its block defines a constant one.
HRESULT CAutoBlockInsert::get_HasAttributes(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbBlockReference>(m_object, [&](OdDbBlockReference* r) -> HRESULT {
    *pVal = VARIANT_FALSE;
    // An attribute on the reference settles the answer, so the block is opened and searched only
    // when there is none.
    if (!r->attributeIterator()->done()) {
      *pVal = VARIANT_TRUE;
      return S_OK;
    }
    OdDbBlockTableRecordPtr block = r->blockTableRecord().safeOpenObject();
    // A block without definitions cannot hold a constant one, which saves the walk over all its
    // entities.
    if (!block->hasAttributeDefinitions()) return S_OK;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::cast(it->entity());
      // A constant attribute lives only in the block's definition and is not copied to the
      // references, so it has to be looked for here. A block with only variable definitions,
      // inserted without attributes, gives VARIANT_FALSE.
      if (!d.isNull() && d->isConstant()) {
        *pVal = VARIANT_TRUE;
        break;
      }
    }
    return S_OK;
  });
}
HRESULT CAutoBlockInsert::get_Rotation(double* pVal) { return autoInsertGetRotation(m_object, pVal); }
HRESULT CAutoBlockInsert::put_Rotation(double Rotation) { return autoInsertPutRotation(m_object, Rotation); }
HRESULT CAutoBlockInsert::get_XScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 0, pVal); }
HRESULT CAutoBlockInsert::put_XScaleFactor(double f) { return autoInsertPutScale(m_object, 0, f); }
HRESULT CAutoBlockInsert::get_YScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 1, pVal); }
HRESULT CAutoBlockInsert::put_YScaleFactor(double f) { return autoInsertPutScale(m_object, 1, f); }
HRESULT CAutoBlockInsert::get_ZScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 2, pVal); }
HRESULT CAutoBlockInsert::put_ZScaleFactor(double f) { return autoInsertPutScale(m_object, 2, f); }

// ---- the attributes of an insert

CAutoAttributes::CAutoAttributes() {
  // A collection held on past its drawing's close answers E_FAIL rather than reach the freed drawing.
  m_document.onClose = [this] { m_reference.release(); };
}

CAutoAttributes::~CAutoAttributes() {
  m_reference.release();
  if (m_parent) m_parent->Release();
}

HRESULT CAutoAttributes::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& reference) {
  m_document = document;
  // The new parent is counted before the old one is released, and the same parent given again
  // changes no count. The collection so holds exactly one reference, which the destructor gives
  // back.
  if (parent != m_parent) {
    if (parent) parent->AddRef();
    if (m_parent) m_parent->Release();
    m_parent = parent;
  }
  m_reference = reference;
  return S_OK;
}

HRESULT CAutoAttributes::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoAttributes::get_Parent(IDispatch** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // QueryInterface adds the reference the client must release. Before Init, or after Init with a
  // null parent, the answer is E_FAIL.
  return m_parent ? m_parent->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pVal)) : E_FAIL;
}

HRESULT CAutoAttributes::get_Count(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  // The reference is empty before Init and after the drawing's close.
  if (!m_reference) return E_FAIL;
  return read<OdDbBlockReference>(m_reference, [&](OdDbBlockReference* r) -> HRESULT {
    int32_t n = 0;
    // Counted afresh on each call. Erased attributes are left out as in Item, so a count of n
    // means that the indexes 0 to n-1 are valid.
    for (OdDbObjectIteratorPtr it = r->attributeIterator(); !it->done(); it->step())
      if (!it->objectId().isErased()) ++n;
    *pVal = n;
    return S_OK;
  });
}

HRESULT CAutoAttributes::get__NewEnum(IUnknown** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumAttributes>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumAttributes>::CreateInstance(&e))) return E_FAIL;
  // The enumerator takes its own reference on this collection, so the collection outlives a client
  // that releases it while still enumerating. The enumerator's own count is 0 until the
  // QueryInterface below makes it 1.
  e->init(static_cast<IOrvaAttributes*>(this));
  return e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}

// A string looks up nothing (there is no lookup by tag); other numbers are converted as every collection's.
HRESULT CAutoAttributes::Item(VARIANT Index, IOrvaAttribute** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // The mask drops the VT_BYREF flag, so a string passed by reference is refused too. Without this
  // test the conversion below would turn the string "2" into index 2.
  if ((Index.vt & VT_TYPEMASK) == VT_BSTR) return E_INVALIDARG;
  VARIANT number;
  VariantInit(&number);
  // Fractions are rounded by the conversion, so 1.6 asks for index 2. The result is a plain VT_I4
  // that owns nothing and needs no VariantClear.
  if (FAILED(VariantChangeType(&number, &Index, 0, VT_I4))) return E_INVALIDARG;
  const int32_t index = number.lVal;
  if (index < 0) return E_INVALIDARG;
  // Tested after the index, so on a closed drawing a bad index still gives E_INVALIDARG and a good
  // one E_FAIL.
  if (!m_reference) return E_FAIL;
  return read<OdDbBlockReference>(m_reference, [&](OdDbBlockReference* r) -> HRESULT {
    // The reference keeps its erased attributes in its list (undo brings them back): they are passed over.
    OdDbObjectIteratorPtr it = r->attributeIterator();
    const auto skipErased = [&] {
      while (!it->done() && it->objectId().isErased()) it->step();
    };
    // The first entry may be erased, so index 0 needs this skip before any step.
    skipErased();
    // With entries A, B (erased) and C, index 1 starts at A, steps to B and skips on to C. Index 2
    // then steps past C, the iterator is done, and the answer is E_INVALIDARG.
    for (int32_t i = 0; i < index && !it->done(); ++i) {
      it->step();
      skipErased();
    }
    if (it->done()) return E_INVALIDARG;
    const OdDbObjectId id = it->objectId();
    ATL::CComObject<CAutoAttribute>* w = nullptr;
    if (FAILED(ATL::CComObject<CAutoAttribute>::CreateInstance(&w))) return E_FAIL;
    w->AddRef();
    // An attribute of a reference in no drawing has no id: it is the one the iterator holds.
    OdDbObjectPtr attribute = id.isNull() ? OdDbObjectPtr(it->entity()) : OdDbObjectPtr(r->openAttribute(id, OdDb::kForWrite));
    // The attribute's parent is this collection, not the insert; the insert is reached through the
    // collection's own parent.
    HRESULT hr = w->Init(m_document, static_cast<IOrvaAttributes*>(this), attribute);
    // Whatever the reason Init gives for failing, the client sees E_FAIL.
    if (FAILED(hr)) hr = E_FAIL;
    else hr = w->QueryInterface(ORVA_UUIDOF(IOrvaAttribute), reinterpret_cast<void**>(pVal));
    w->Release();
    return hr;
  });
}

CAutoEnumAttributes::~CAutoEnumAttributes() {
  if (m_collection) m_collection->Release();
}

HRESULT CAutoEnumAttributes::init(IOrvaAttributes* collection) {
  // Same counting order as in CAutoAttributes::Init; Clone and get__NewEnum both come through
  // here. The cursor starts over even when the collection is unchanged.
  if (collection != m_collection) {
    if (collection) collection->AddRef();
    if (m_collection) m_collection->Release();
    m_collection = collection;
  }
  m_cursor.reset();
  return S_OK;
}

HRESULT CAutoEnumAttributes::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  // The position is kept in m_cursor, which Next and Skip share; the collection itself holds no
  // position, so several enumerators can walk it independently.
  return autoEnumNext(m_collection, m_cursor, count, items, fetched);
}
HRESULT CAutoEnumAttributes::Skip(ULONG count) { return autoEnumSkip(m_collection, m_cursor, count); }
HRESULT CAutoEnumAttributes::Reset() {
  m_cursor.reset();
  return S_OK;
}
HRESULT CAutoEnumAttributes::Clone(IEnumVARIANT** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumAttributes>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumAttributes>::CreateInstance(&e))) return E_FAIL;
  e->init(m_collection);
  // Must follow init, which resets the cursor; in the other order the clone would start at the
  // beginning and not at this enumerator's position.
  e->m_cursor = m_cursor;
  return e->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(pVal));
}
