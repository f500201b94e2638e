// The document object: binding, events, the cached spaces and the properties of a drawing.
#include "AutoDoc.h"

#include <cmath>
#include <cstdlib>

#include "AutoApp.h"
#include "AutoDimension.h"
#include "AutoEntities.h"
#include "AutoSelection.h"
#include "AutoUtility.h"
#include "DocInternal.h"
#include "OvEdSelectionSet.h"
#include "OvHostInterfaces.h"
#include "AutoValues.h"
#include "OvEd.h"
#include "sds.h"
#include "AutoLayouts.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"

using namespace ORVA_AUTOMATION;

namespace {
// The length comes from the string object, so embedded nulls survive, and an empty string becomes
// an allocated zero-length BSTR rather than null. The caller owns the result and frees it with
// SysFreeString.
BSTR bstr(const std::u16string& s) { return SysAllocStringLen(s.data(), UINT(s.size())); }

// A variable of the current drawing through the host's system-variable manager; RTNORM or the host's code.
int32_t getVar(const char16_t* name, sds_resbuf& rb) {
  IOrvaSysvarManager* m = getSysvarManagerInterface(nullptr);
  if (!m) return RTERROR;
  return m->getVar(name, &rb);
}
int32_t setVar(const char16_t* name, const sds_resbuf& rb) {
  IOrvaSysvarManager* m = getSysvarManagerInterface(nullptr);
  if (!m) return RTERROR;
  return m->setVar(name, &rb);
}

// A variable of the document's own drawing. The host's manager applies its calls to the current drawing:
// another drawing's header is read and written through its database (reals, shorts and points only).
int32_t getDocVar(COrvaDoc* document, const char16_t* name, sds_resbuf& rb) {
  // The current drawing goes through the host, which may answer with any type, text included, so
  // callers pass the record to freeText afterwards. The database path below fills in numbers and
  // points alone.
  if (isCurrentDocument(document)) return getVar(name, rb);
  OdDbDatabase* db = document ? document->database() : nullptr;
  // The manager is not used on this path, but its absence still fails the call, so a missing host
  // gives RTERROR for a current and a non-current drawing alike.
  if (!db || !getSysvarManagerInterface(nullptr)) return RTERROR;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdResBufPtr value = db->getSysVar(OdString(name));
    // A variable the database does not return is mapped to type 0, which matches no case and ends
    // as RTERROR, the same as a type this function does not carry.
    switch (value.isNull() ? 0 : value->restype()) {
      case OdResBufType::kRtReal: rb.restype = RTREAL; rb.resval.rreal = value->getDouble(); return S_OK;
      case OdResBufType::kRtShort: rb.restype = RTSHORT; rb.resval.rint = value->getInt16(); return S_OK;
      case OdResBufType::kRtPoint:
      case OdResBufType::kRt3dPoint: {
        // The 2D or 3D kind is kept in the record, so a caller that expects a point has to accept
        // both RTPOINT and RT3DPOINT, as get_Limits does.
        rb.restype = value->restype() == OdResBufType::kRtPoint ? RTPOINT : RT3DPOINT;
        const OdGePoint3d p = value->getPoint3d();
        rb.resval.rpoint[0] = p.x, rb.resval.rpoint[1] = p.y, rb.resval.rpoint[2] = p.z;
        return S_OK;
      }
      default: return E_FAIL;
    }
  });
  return SUCCEEDED(hr) ? RTNORM : RTERROR;
}
}  // namespace

// Writes a variable into the document's own drawing: through the host when it is current, through
// its database otherwise. On the database path a record that is not a real, short or point is
// refused with RTERROR before anything is written; on the host path the manager decides.
int32_t setDocVar(COrvaDoc* document, const char16_t* name, const sds_resbuf& rb) {
  // No header value is infinite or NaN: refused here for a drawing current or not, before anything is written.
  const bool point = rb.restype == RTPOINT || rb.restype == RT3DPOINT;
  // A 2D point is judged by x and y alone. For example (1, 2, NaN) passes as RTPOINT but is
  // refused as RT3DPOINT.
  if ((rb.restype == RTREAL && !std::isfinite(rb.resval.rreal)) ||
      (point && !(std::isfinite(rb.resval.rpoint[0]) && std::isfinite(rb.resval.rpoint[1]) &&
                  (rb.restype == RTPOINT || std::isfinite(rb.resval.rpoint[2])))))
    return RTERROR;
  if (isCurrentDocument(document)) return setVar(name, rb);
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db || !getSysvarManagerInterface(nullptr)) return RTERROR;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdResBufPtr value;
    switch (rb.restype) {
      case RTREAL: value = OdResBuf::newRb(OdResBufType::kRtReal, rb.resval.rreal); break;
      // The cast selects the integer overload of newRb; the type code, not the argument's width,
      // marks the value as a short.
      case RTSHORT: value = OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(rb.resval.rint)); break;
      case RTPOINT:
      case RT3DPOINT:
        value = OdResBuf::newRb(rb.restype == RTPOINT ? OdResBufType::kRtPoint : OdResBufType::kRt3dPoint,
                                OdGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
        break;
      default: return E_FAIL;
    }
    db->setSysVar(OdString(name), value.get());
    // Reached after setSysVar has returned, so a value it rejects by throwing does not mark the
    // drawing as modified. The host path above does not set this flag here.
    document->SetModifiedFlag(true);
    return S_OK;
  });
  return SUCCEEDED(hr) ? RTNORM : RTERROR;
}

namespace {
// Frees text that a read put into the record with malloc. Call it on records filled by getVar or
// getDocVar; a record whose rstring points into a local string, as in activateLayout, must not
// come here. A zeroed record passes through untouched.
void freeText(sds_resbuf& rb) {
  if (rb.restype == RTSTR) std::free(rb.resval.rstring);
}
// The three real-valued types share the rreal member of the union. An unknown type gives 0, which
// looks like a true zero, so a caller that must tell them apart checks the read's status first.
double realOf(const sds_resbuf& rb) {
  switch (rb.restype) {
    case RTREAL: case RTANG: case RTORINT: return rb.resval.rreal;
    case RTSHORT: return rb.resval.rint;
    case RTLONG: return rb.resval.rlong;
    default: return 0;
  }
}
int32_t intOf(const sds_resbuf& rb) {
  switch (rb.restype) {
    case RTSHORT: return rb.resval.rint;
    case RTLONG: return rb.resval.rlong;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. The real has to fit in 32 bits.
    case RTREAL: return int32_t(rb.resval.rreal);
    default: return 0;
  }
}
}  // namespace

// The two hooks by which the host makes a document's automation object and cuts it off again.
// Neither lambda captures anything, so the returned structure can outlive this call.
ovhost::DocumentAutomation autoDocumentAutomation() {
  ovhost::DocumentAutomation a;
  a.create = [](COrvaDoc* document) -> IDispatch* {
    ATL::CComObject<CAutoDoc>* doc = nullptr;
    if (FAILED(ATL::CComObject<CAutoDoc>::CreateInstance(&doc))) return nullptr;
    doc->Init(document);
    // CreateInstance returns an object with a count of zero. This reference is the one handed to
    // the caller, who must release it.
    doc->AddRef();
    return static_cast<IOrvaDocument*>(doc);
  };
  a.detach = [](IDispatch* object) {
    // A null pointer or an object of another class fails the cast and is left alone.
    if (auto* doc = dynamic_cast<CAutoDoc*>(object)) {
      CAutoDbItem::detachDocument(doc->document());
      // Takes the links registered for this document one at a time, nulls each and runs its
      // onClose handler. Detach comes after both calls because they read the document pointer from
      // this object.
      AutoDocLink::documentClosed(doc->document());
      doc->Detach();
    }
  };
  return a;
}

CAutoDoc::CAutoDoc() = default;

// Drops the references held by the three caches. A client that still holds a collection keeps it
// alive through its own reference.
CAutoDoc::~CAutoDoc() {
  com::release(m_selectionSets);
  com::release(m_paperSpace);
  com::release(m_modelSpace);
  m_vec.clear();
}

// The create hook calls this before the object gets its first reference. Later members test
// m_document, because it can become null while a client still holds the object.
HRESULT CAutoDoc::Init(COrvaDoc* document) {
  m_document = document;
  return S_OK;
}

// ATL runs this inside CreateInstance, before Init, so there is no document yet and nothing here
// may use one.
HRESULT CAutoDoc::FinalConstruct() {
  com::release(m_modelSpace);
  com::release(m_paperSpace);
  com::release(m_selectionSets);
  return S_OK;
}

HRESULT CAutoDoc::InterfaceSupportsErrorInfo(REFIID riid) {
  // S_FALSE tells a client not to look for rich error information on that interface.
  return riid == ORVA_UUIDOF(IOrvaDocument) ? S_OK : S_FALSE;
}

HRESULT CAutoDoc::get_Active(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = isCurrentDocument(m_document) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// The layout of the drawing's active layout block, opened for read with this object as parent.
HRESULT CAutoDoc::get_ActiveLayout(IOrvaLayout** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectId layout;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    // Runs before the active layout block is looked up, so that the block has a layout to report.
    // Without a layout manager the drawing is taken as it stands.
    if (OdDbLayoutManager* manager = db->appServices()->layoutManager()) manager->ensureLayouts(db);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
    if (block.isNull()) return E_FAIL;
    layout = block->getLayoutId();
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return autoWrapLayout(m_document, static_cast<IOrvaDocument*>(this), layout, OdDb::kForRead, pVal);
}

// By the layout's name: the drawing must have a layout of that name (E_INVALIDARG), and the host must
// take it as its current tab (E_FAIL).
HRESULT CAutoDoc::put_ActiveLayout(IOrvaLayout* ActiveLayout) {
  if (!ActiveLayout) return E_POINTER;
  if (!getSysvarManagerInterface(nullptr)) return E_FAIL;
  if (!m_document || !m_document->database()) return E_FAIL;
  BSTR name = nullptr;
  // The name is all that is used of the argument, so a layout object from another drawing selects
  // the layout of the same name in this one.
  if (FAILED(ActiveLayout->get_Name(&name))) return E_FAIL;
  // get_Name hands over a BSTR this member owns, so the text is copied first and the BSTR freed
  // straight after, before any path can return.
  const OdString text = autoent::fromBstr(name);
  SysFreeString(name);
  return activateLayout(m_document, text);
}

// The name is looked up before anything changes, so an unknown layout gives E_INVALIDARG and
// leaves the current tab as it was. The manager pointer is kept outside the lambda because the
// non-current path uses it again.
HRESULT activateLayout(COrvaDoc* document, const OdString& name) {
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbLayoutManager* manager = nullptr;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    manager = db->appServices()->layoutManager();
    if (!manager) return E_FAIL;
    return manager->findLayoutNamed(db, name).isNull() ? E_INVALIDARG : S_OK;
  });
  if (FAILED(hr)) return hr;
  // CTAB is the current drawing's: another drawing's tab is made current in that drawing itself.
  if (!isCurrentDocument(document))
    return autoent::guarded([&] { return manager->setCurrentLayout(db, name) == eOk ? S_OK : E_FAIL; });
  // The record needs a writable pointer, so the name is copied into a local that lives until
  // setVar returns. That text belongs to the string: do not pass this record to freeText.
  std::u16string tab(name.c_str());
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = tab.data();
  return setVar(u"CTAB", rb) == RTNORM ? S_OK : E_FAIL;
}

HRESULT CAutoDoc::get_ActiveSpace(PMSpace* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_document) return E_FAIL;
  sds_resbuf rb{};
  // Model space is the answer when TILEMODE cannot be read. When it can, 1 gives model space, 0
  // gives paper space, and another value such as 2 gives E_FAIL with the output left unwritten.
  int32_t tile = 1;
  if (getDocVar(m_document, u"TILEMODE", rb) == RTNORM) tile = intOf(rb);
  freeText(rb);
  if (tile == 1) *pVal = vovModelSpace;
  else if (tile == 0) *pVal = vovPaperSpace;
  else return E_FAIL;
  return S_OK;
}

HRESULT CAutoDoc::put_ActiveSpace(PMSpace space) {
  if (!getSysvarManagerInterface(nullptr)) return E_FAIL;
  if (space != vovModelSpace && space != vovPaperSpace) return E_INVALIDARG;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  return autoent::guarded([&] {
    // Goes straight to this document's database, so no separate path for a non-current drawing is
    // needed. True corresponds to the value 1 that get_ActiveSpace reads as model space.
    db->setTILEMODE(space == vovModelSpace);
    return S_OK;
  });
}

namespace {
// A space collection made once and kept by the document object.
template <class Space, class Itf>
HRESULT cachedSpace(COrvaDoc* document, Itf*& cache, Itf** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // Created on the first request; later requests return the same object. The document is set at
  // creation and not refreshed on later calls.
  if (!cache) {
    ATL::CComObject<Space>* space = nullptr;
    if (FAILED(Space::create(&space))) return E_FAIL;
    space->setDocument(document);
    // This reference belongs to the cache. If the query fails the cache stays null and the next
    // call tries again.
    const HRESULT hr = space->QueryInterface(ORVA_UUIDOF(Itf), reinterpret_cast<void**>(&cache));
    if (FAILED(hr)) return hr;
  }
  // A second reference for the caller, so the caller's Release cannot destroy the collection while
  // this object still caches it.
  cache->AddRef();
  *pVal = cache;
  return S_OK;
}
}  // namespace

HRESULT CAutoDoc::get_ModelSpace(IOrvaModelSpace** pVal) { return cachedSpace<CAutoMSpace>(m_document, m_modelSpace, pVal); }
HRESULT CAutoDoc::get_PaperSpace(IOrvaPaperSpace** pVal) { return cachedSpace<CAutoPSpace>(m_document, m_paperSpace, pVal); }

HRESULT CAutoDoc::get_SelectionSets(IOrvaSelectionSets** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // Same scheme as cachedSpace: one reference stays in m_selectionSets until the destructor, and
  // each caller gets another.
  if (!m_selectionSets) {
    ATL::CComObject<CAutoSelectionSets>* sets = nullptr;
    if (FAILED(ATL::CComObject<CAutoSelectionSets>::CreateInstance(&sets))) return E_FAIL;
    sets->setDocument(m_document);
    const HRESULT hr = sets->QueryInterface(ORVA_UUIDOF(IOrvaSelectionSets), reinterpret_cast<void**>(&m_selectionSets));
    if (FAILED(hr)) return hr;
  }
  m_selectionSets->AddRef();
  *pVal = m_selectionSets;
  return S_OK;
}

// A new set named "*ACTIVE" holding the drawing's current selection; its changes go back to it.
HRESULT CAutoDoc::get_ActiveSelectionSet(IOrvaSelectionSet** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoSelectionSet>* set = nullptr;
  if (FAILED(ATL::CComObject<CAutoSelectionSet>::CreateInstance(&set))) return E_FAIL;
  // Held while the set is being filled, so a temporary AddRef and Release inside those calls
  // cannot destroy it. The Release at the end balances it and frees the set if QueryInterface
  // failed.
  set->AddRef();
  set->setDocument(m_document);
  set->setName(u"*ACTIVE");
  // With nothing selected, or no document, the caller still gets a set and S_OK, but an empty one.
  if (m_document && !m_document->currentSelection().empty()) {
    sds_name host = {0, 0};
    // Null names create a new empty host set, which the loop then extends in place. An object with
    // no sds name is skipped rather than failing the call.
    ovedSSAdd(nullptr, nullptr, host);
    for (const OdDbObjectId& id : m_document->currentSelection()) {
      sds_name name;
      if (ovdbGetSdsName(name, id) == eOk) ovedSSAdd(name, host, host);
    }
    set->loadFromHostSet(host);
    // The host set is just a carrier for loadFromHostSet and has to be freed here, since host
    // selection sets are not reference counted.
    ovedSSFree(host);
  }
  const HRESULT hr = set->QueryInterface(ORVA_UUIDOF(IOrvaSelectionSet), reinterpret_cast<void**>(pVal));
  set->Release();
  return hr;
}

// A closed document's utility and preferences would have no drawing of their own and reach the current one.
HRESULT CAutoDoc::get_Utility(IOrvaUtility** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document) return E_FAIL;
  ATL::CComObject<CAutoUtility>* utility = nullptr;
  if (FAILED(ATL::CComObject<CAutoUtility>::CreateInstance(&utility))) return E_FAIL;
  utility->setDocument(m_document);
  // A new object on each call; the reference QueryInterface adds is its first and belongs to the
  // caller.
  return utility->QueryInterface(ORVA_UUIDOF(IOrvaUtility), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoDoc::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoDoc::get_Parent(IOrvaDocuments** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  IOrvaApplication* app = nullptr;
  const HRESULT hr = get_Application(&app);
  if (FAILED(hr)) return hr;
  const HRESULT r = app->get_Documents(pVal);
  // The application reference was needed only to reach the documents collection. No document is
  // tested, so the parent can be asked for even after this one has closed.
  app->Release();
  return r;
}

HRESULT CAutoDoc::get_Preferences(IOrvaDocumentPreferences** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document) return E_FAIL;
  ATL::CComObject<CAutoDocPreferences>* prefs = nullptr;
  if (FAILED(ATL::CComObject<CAutoDocPreferences>::CreateInstance(&prefs))) return E_FAIL;
  prefs->Init(m_document);
  return prefs->QueryInterface(ORVA_UUIDOF(IOrvaDocumentPreferences), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoDoc::get_FullName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document) return E_FAIL;
  *pVal = bstr(m_document->GetPathName());
  return S_OK;
}

HRESULT CAutoDoc::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document) return E_FAIL;
  *pVal = bstr(m_document->GetTitle());
  return S_OK;
}

// The folder of the path name: up to its last separator (the host's names use either form).
HRESULT CAutoDoc::get_Path(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document) return E_FAIL;
  const std::u16string path = m_document->GetPathName();
  // The separator itself is dropped: "C:\a/b\x.dwg" gives "C:\a/b", and "C:\x.dwg" gives "C:". A
  // name without a separator gives an empty string and S_OK.
  const size_t cut = path.find_last_of(u"\\/");
  *pVal = bstr(cut == std::u16string::npos ? std::u16string() : path.substr(0, cut));
  return S_OK;
}

HRESULT CAutoDoc::get_ReadOnly(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_document) return E_FAIL;
  *pVal = m_document->IsReadOnly() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// True when the drawing has no unsaved changes.
HRESULT CAutoDoc::get_Saved(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_document) return E_FAIL;
  *pVal = m_document->IsModified() ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

HRESULT CAutoDoc::get_MSpace(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_document) return E_FAIL;
  *pVal = m_document->isPaperSpaceActive() ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

HRESULT CAutoDoc::put_MSpace(VARIANT_BOOL model) {
  if (!m_document) return E_FAIL;
  // VARIANT_TRUE is -1, and it alone asks for model space; any other value, 1 included, is passed
  // on as false.
  return m_document->setModelSpace(model == VARIANT_TRUE);
}

// The snap of this document's drawing: SNAPMODE is the current drawing's, another drawing's is read and
// written in its own viewport.
HRESULT CAutoDoc::get_SnapOn(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = VARIANT_FALSE;
  if (!m_document) return E_FAIL;  // the host's variables are the current drawing's
  // Without a host, reading reports snap as off with S_OK, while put_SnapOn returns E_FAIL.
  if (!getSysvarManagerInterface(nullptr)) return S_OK;
  if (!isCurrentDocument(m_document)) {
    bool snap = false;
    return autoent::guarded([&]() -> HRESULT {
      // A viewport whose snap cannot be read counts as off; it is not reported as an error.
      if (ovedSnapOf(m_document->database(), snap) && snap) *pVal = VARIANT_TRUE;
      return S_OK;
    });
  }
  sds_resbuf rb{};
  if (getVar(u"SNAPMODE", rb) == RTNORM && intOf(rb) > 0) *pVal = VARIANT_TRUE;
  freeText(rb);
  return S_OK;
}

HRESULT CAutoDoc::put_SnapOn(VARIANT_BOOL on) {
  if (!m_document || !getSysvarManagerInterface(nullptr)) return E_FAIL;
  if (!isCurrentDocument(m_document)) {
    return autoent::guarded([&]() -> HRESULT {
      if (!ovedSetSnapOf(m_document->database(), on == VARIANT_TRUE)) return E_FAIL;
      // The database path marks the drawing as modified itself, and does so after the change has
      // succeeded.
      m_document->SetModifiedFlag(true);
      return S_OK;
    });
  }
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = on == VARIANT_TRUE ? 1 : 0;
  return setVar(u"SNAPMODE", rb) == RTNORM ? S_OK : E_FAIL;
}

HRESULT CAutoDoc::get_ElevationModelSpace(double* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = 0;
  if (!getSysvarManagerInterface(nullptr)) return E_FAIL;
  sds_resbuf rb{};
  const int32_t status = getDocVar(m_document, u"ELEVATION", rb);
  // On failure the output keeps the 0 set at the start, so a client must look at the result code
  // to tell that from a real elevation of 0.
  if (status == RTNORM) *pVal = realOf(rb);
  freeText(rb);
  return status == RTNORM ? S_OK : E_FAIL;
}

HRESULT CAutoDoc::put_ElevationModelSpace(double elevation) {
  if (!getSysvarManagerInterface(nullptr)) return E_FAIL;
  sds_resbuf rb{};
  // The type must be RTREAL: setDocVar chooses both its finiteness test and its database value by
  // it. An infinite or NaN elevation comes back as E_FAIL.
  rb.restype = RTREAL;
  rb.resval.rreal = elevation;
  return setDocVar(m_document, u"ELEVATION", rb) == RTNORM ? S_OK : E_FAIL;
}

// Both elevation properties go through the one ELEVATION variable, so they do not hold separate
// values: after 5 is written through one, the other reads 5 as well.
HRESULT CAutoDoc::get_ElevationPaperSpace(double* pVal) { return get_ElevationModelSpace(pVal); }
HRESULT CAutoDoc::put_ElevationPaperSpace(double elevation) { return put_ElevationModelSpace(elevation); }

HRESULT CAutoDoc::get_Limits(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document) return E_FAIL;
  // A corner whose variable cannot be read stays at (0, 0), and the call still succeeds with two
  // points.
  double corners[2][2] = {{0, 0}, {0, 0}};
  const char16_t* names[2] = {u"LIMMIN", u"LIMMAX"};
  for (int i = 0; i < 2; ++i) {
    sds_resbuf rb{};
    if (getDocVar(m_document, names[i], rb) == RTNORM && (rb.restype == RTPOINT || rb.restype == RT3DPOINT)) {
      corners[i][0] = rb.resval.rpoint[0];
      corners[i][1] = rb.resval.rpoint[1];
    }
    freeText(rb);
  }
  ATL::CComObject<CAutoPoints>* points = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoints>::CreateInstance(&points))) return E_OUTOFMEMORY;
  points->AddRef();
  for (int i = 0; i < 2; ++i) {
    IOrvaPoint* added = nullptr;
    // The order is fixed: lower-left corner first, then upper-right. Limits of 0,0 to 420,297 give
    // the points (0, 0) and (420, 297); put_Limits reads them back in that order.
    points->Add(corners[i][0], corners[i][1], 0, 0, &added);  // index 0: at the end
    if (!added) {
      points->Release();
      return E_OUTOFMEMORY;
    }
    // Add returned a reference for this caller as well, which is not needed beyond the null test.
    added->Release();
  }
  const HRESULT hr = points->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(pVal));
  points->Release();
  return hr;
}

HRESULT CAutoDoc::put_Limits(IOrvaPoints* limits) {
  if (!limits) return E_POINTER;
  double corners[2][2] = {{0, 0}, {0, 0}};
  for (int i = 0; i < 2; ++i) {
    IOrvaPoint* p = nullptr;
    // Items are requested at 0 and 1. A missing one leaves its corner at (0, 0), so a collection
    // with the single point (10, 10) writes LIMMIN 10,10 and LIMMAX 0,0. Both corners are read
    // before the first write.
    if (SUCCEEDED(limits->Item(i, &p)) && p) {
      p->get_x(&corners[i][0]);
      p->get_y(&corners[i][1]);
      p->Release();
    }
  }
  if (!getSysvarManagerInterface(nullptr)) return E_FAIL;
  int32_t status = RTERROR;
  const char16_t* names[2] = {u"LIMMIN", u"LIMMAX"};
  for (int i = 0; i < 2; ++i) {
    sds_resbuf rb{};
    // Limits are 2D, so z keeps the zero from the initializer and setDocVar checks just x and y.
    rb.restype = RTPOINT;
    rb.resval.rpoint[0] = corners[i][0];
    rb.resval.rpoint[1] = corners[i][1];
    status = setDocVar(m_document, names[i], rb);
  }
  return status == RTNORM ? S_OK : E_FAIL;
}

// ---- dimension styles

HRESULT CAutoDoc::get_DimensionStyles(IOrvaDimensionStyles** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoDimensionStyles>* styles = nullptr;
  if (FAILED(ATL::CComObject<CAutoDimensionStyles>::CreateInstance(&styles))) return E_FAIL;
  // The document is filled in only when the new collection does not already have one.
  if (!styles->document()) styles->setDocument(m_document);
  return styles->QueryInterface(ORVA_UUIDOF(IOrvaDimensionStyles), reinterpret_cast<void**>(pVal));
}

// The style DIMSTYLE of this drawing names, looked up by name in its table, opened for read.
HRESULT CAutoDoc::get_ActiveDimStyle(IOrvaDimensionStyle** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectPtr record;
  HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdDbSymbolTableRecordPtr current = OdDbSymbolTableRecord::cast(db->getDIMSTYLE().openObject());
    if (current.isNull()) return E_FAIL;
    OdDbDimStyleTablePtr table = db->getDimStyleTableId().safeOpenObject();
    // The current style serves to supply the name; the record returned is the one the table holds
    // under that name. If there is none, the call fails.
    const OdDbObjectId id = table->getAt(current->getName());
    if (id.isNull()) return E_FAIL;
    // Declared outside the lambda, the smart pointer keeps the record open until the wrapper has
    // been initialized from it.
    record = id.safeOpenObject();
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  ATL::CComObject<CAutoDimensionStyle>* style = nullptr;
  if (FAILED(ATL::CComObject<CAutoDimensionStyle>::CreateInstance(&style))) return E_FAIL;
  style->AddRef();
  hr = style->Init(m_document, this, record);
  if (SUCCEEDED(hr)) hr = style->QueryInterface(ORVA_UUIDOF(IOrvaDimensionStyle), reinterpret_cast<void**>(pVal));
  // Balances the AddRef above. If Init or QueryInterface failed this destroys the wrapper, and the
  // output remains null.
  style->Release();
  return hr;
}

// The style's name into DIMSTYLE of this drawing; a name the drawing refuses is E_FAIL.
HRESULT CAutoDoc::put_ActiveDimStyle(IOrvaDimensionStyle* value) {
  if (!value) return E_POINTER;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  BSTR name = nullptr;
  if (FAILED(value->get_Name(&name))) return E_FAIL;
  const OdString text = autoent::fromBstr(name);
  SysFreeString(name);
  return autoent::guarded([&]() -> HRESULT {
    // Written through the database for a current drawing too, because setDocVar has no text case
    // on its database path. As the name alone is used, the style object may come from another
    // drawing that has a style so named.
    db->setSysVar(OdString(u"DIMSTYLE"), OdResBuf::newRb(OdResBufType::kRtString, text).get());
    if (m_document) m_document->SetModifiedFlag(true);
    return S_OK;
  });
}
