// The document's symbol-table collections and its current layer, linetype, text style, coordinate
// system and viewport.
#include "AutoDoc.h"
#include "AutoDictionaries.h"
#include "AutoGroups.h"
#include "AutoTables.h"
#include "DbDatabase.h"
#include "DocInternal.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "OvView.h"

using namespace ORVA_AUTOMATION;

namespace {
// A new collection for the host document, asked for its interface.
template <class C, class I>
HRESULT newCollection(COrvaDoc* document, I** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<C>* c = nullptr;
  if (FAILED(ATL::CComObject<C>::CreateInstance(&c)) || !c) return E_FAIL;
  if (!c->document()) c->setDocument(document);
  return c->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(pVal));
}

// The record the header variable names, looked up by its name in its table and wrapped opened for read
// with the document object as parent.
template <class W, class I>
HRESULT currentRecord(COrvaDoc* document, IDispatch* parent, OdDbObjectId (OdDbDatabase::*variable)() const,
                      OdDbObjectId (OdDbDatabase::*table)() const, I** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectId id;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdDbSymbolTableRecordPtr current = OdDbSymbolTableRecord::cast((db->*variable)().openObject());
    if (current.isNull()) return E_FAIL;
    OdDbSymbolTablePtr records = OdDbSymbolTable::cast((db->*table)().openObject());
    if (records.isNull()) return E_FAIL;
    id = records->getAt(current->getName());
    return id.isNull() ? E_FAIL : S_OK;
  });
  if (FAILED(hr)) return hr;
  return autotab::wrapRecord<W>(document, parent, id, OdDb::kForRead, S_OK, pVal);
}

// The id of the record of the object's name in the table; E_INVALIDARG when the table has none.
template <class I>
HRESULT recordNamed(COrvaDoc* document, I* object, OdDbObjectId (OdDbDatabase::*table)() const, OdDbObjectId& id) {
  if (!object) return E_POINTER;
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return E_FAIL;
  BSTR name = nullptr;
  if (FAILED(object->get_Name(&name))) return E_FAIL;
  const OdString text = autoent::fromBstr(name);
  SysFreeString(name);
  return autoent::guarded([&]() -> HRESULT {
    OdDbSymbolTablePtr records = OdDbSymbolTable::cast((db->*table)().openObject());
    if (records.isNull()) return E_FAIL;
    id = records->getAt(text);
    return id.isNull() ? E_INVALIDARG : S_OK;
  });
}

// The record of the object's name written into the header variable; the drawing refusing it is E_FAIL. A
// record of an external reference (`X|WALLS`) is refused where the host's own roads refuse it (the current
// layer, linetype and text style): new objects would take the reference's record, which its next reload or
// detach takes away.
template <class I>
HRESULT setCurrent(COrvaDoc* document, I* object, OdDbObjectId (OdDbDatabase::*table)() const,
                   void (OdDbDatabase::*variable)(OdDbObjectId), bool refuseDependent = false) {
  OdDbObjectId id;
  const HRESULT hr = recordNamed(document, object, table, id);
  if (FAILED(hr)) return hr;
  if (refuseDependent) {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
    if (record.isNull()) return E_FAIL;
    if (record->isDependent()) return E_INVALIDARG;
  }
  return autoent::guarded([&]() -> HRESULT {
    (document->database()->*variable)(id);
    document->SetModifiedFlag(true);
    return S_OK;
  });
}
// The viewport table's active viewport: its record named "*Active" (the last of that name).
OdDbObjectId activeViewportId(OdDbDatabase* db) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getViewportTableId().openObject());
  if (table.isNull()) return OdDbObjectId();
  OdDbObjectId active;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr r = it->getRecord();
    if (!r.isNull() && r->getName() == OdString(u"*Active")) active = it->getRecordId();
  }
  return active;
}

// Makes the record the active viewport: the "*Active" record takes its view, grid, snap and icon. The
// active record itself changes nothing.
HRESULT setActiveViewport(OdDbDatabase* db, const OdDbObjectId& id) {
  const OdDbObjectId activeId = activeViewportId(db);
  if (activeId.isNull()) return E_FAIL;
  if (activeId == id) return S_OK;
  OdDbViewportTableRecordPtr from = OdDbViewportTableRecord::cast(id.openObject());
  OdDbViewportTableRecordPtr to = OdDbViewportTableRecord::cast(activeId.openObject(OdDb::kForWrite));
  if (from.isNull() || to.isNull()) return E_FAIL;
  to->setCenterPoint(from->centerPoint());
  to->setHeight(from->height());
  to->setWidth(from->width());
  to->setTarget(from->target());
  to->setViewDirection(from->viewDirection());
  to->setViewTwist(from->viewTwist());
  to->setLensLength(from->lensLength());
  to->setLowerLeftCorner(from->lowerLeftCorner());
  to->setUpperRightCorner(from->upperRightCorner());
  to->setSnapIncrements(from->snapIncrements());
  to->setSnapEnabled(from->snapEnabled());
  to->setSnapBase(from->snapBase());
  to->setSnapAngle(from->snapAngle());
  to->setGridIncrements(from->gridIncrements());
  to->setGridEnabled(from->gridEnabled());
  to->setIconEnabled(from->iconEnabled());
  to->setIconAtOrigin(from->iconAtOrigin());
  return S_OK;
}
}  // namespace

HRESULT CAutoDoc::get_Blocks(IOrvaBlocks** pVal) { return newCollection<CAutoBlocks>(m_document, pVal); }
HRESULT CAutoDoc::get_Layers(IOrvaLayers** pVal) { return newCollection<CAutoLayers>(m_document, pVal); }
HRESULT CAutoDoc::get_Linetypes(IOrvaLinetypes** pVal) { return newCollection<CAutoLinetypes>(m_document, pVal); }
HRESULT CAutoDoc::get_RegisteredApplications(IOrvaRegisteredApplications** pVal) {
  return newCollection<CAutoRegisteredApplications>(m_document, pVal);
}
HRESULT CAutoDoc::get_TextStyles(IOrvaTextStyles** pVal) { return newCollection<CAutoTextStyles>(m_document, pVal); }
HRESULT CAutoDoc::get_UserCoordinateSystems(IOrvaUserCoordSystems** pVal) {
  return newCollection<CAutoUCSs>(m_document, pVal);
}
HRESULT CAutoDoc::get_Viewports(IOrvaViewports** pVal) { return newCollection<CAutoViewports>(m_document, pVal); }
HRESULT CAutoDoc::get_Views(IOrvaViews** pVal) { return newCollection<CAutoViews>(m_document, pVal); }
HRESULT CAutoDoc::get_Layouts(IOrvaLayouts** pVal) { return newCollection<CAutoLayouts>(m_document, pVal); }
HRESULT CAutoDoc::get_PlotConfigurations(IOrvaPlotConfigurations** pVal) {
  return newCollection<CAutoPlotConfigurations>(m_document, pVal);
}
HRESULT CAutoDoc::get_Dictionaries(IOrvaDictionaries** pVal) {
  return newCollection<CAutoDictionaries>(m_document, pVal);
}
HRESULT CAutoDoc::get_Groups(IOrvaGroups** pVal) { return newCollection<CAutoGroups>(m_document, pVal); }

HRESULT CAutoDoc::get_ActiveLayer(IOrvaLayer** pVal) {
  return currentRecord<CAutoLayer>(m_document, this, &OdDbDatabase::getCLAYER, &OdDbDatabase::getLayerTableId, pVal);
}
HRESULT CAutoDoc::put_ActiveLayer(IOrvaLayer* value) {
  return setCurrent(m_document, value, &OdDbDatabase::getLayerTableId, &OdDbDatabase::setCLAYER, true);
}
HRESULT CAutoDoc::get_ActiveLinetype(IOrvaLinetype** pVal) {
  return currentRecord<CAutoLinetype>(m_document, this, &OdDbDatabase::getCELTYPE, &OdDbDatabase::getLinetypeTableId,
                                      pVal);
}
HRESULT CAutoDoc::put_ActiveLinetype(IOrvaLinetype* value) {
  return setCurrent(m_document, value, &OdDbDatabase::getLinetypeTableId, &OdDbDatabase::setCELTYPE, true);
}
HRESULT CAutoDoc::get_ActiveTextStyle(IOrvaTextStyle** pVal) {
  return currentRecord<CAutoTextStyle>(m_document, this, &OdDbDatabase::getTEXTSTYLE,
                                       &OdDbDatabase::getTextStyleTableId, pVal);
}
HRESULT CAutoDoc::put_ActiveTextStyle(IOrvaTextStyle* value) {
  return setCurrent(m_document, value, &OdDbDatabase::getTextStyleTableId, &OdDbDatabase::setTEXTSTYLE, true);
}

// The drawing keeps its current coordinate system with its header, not as a record: the wrapper holds a
// record of its own, in no drawing, with its origin and axes (the world's for a drawing the host has no
// document of).
HRESULT CAutoDoc::get_ActiveUCS(IOrvaUserCoordSystem** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!m_document || !m_document->database()) return E_FAIL;
  ATL::CComObject<CAutoUCS>* ucs = nullptr;
  if (FAILED(ATL::CComObject<CAutoUCS>::CreateInstance(&ucs)) || !ucs) return E_FAIL;
  ucs->AddRef();
  HRESULT hr = ucs->Init(m_document, this, OdDbObjectPtr());
  OdGeMatrix3d current;
  if (SUCCEEDED(hr) && ovedGetUCSOf(m_document->database(), current)) {
    hr = autoent::guarded([&]() -> HRESULT {
      OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::cast(ucs->object());
      if (record.isNull()) return E_FAIL;
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      current.getCoordSystem(origin, x, y, z);
      record->setOrigin(origin);
      record->setXAxis(x);
      record->setYAxis(y);
      return S_OK;
    });
  }
  if (SUCCEEDED(hr)) hr = ucs->QueryInterface(ORVA_UUIDOF(IOrvaUserCoordSystem), reinterpret_cast<void**>(pVal));
  ucs->Release();
  return hr;
}

// The record of the name becomes the base of the orthographic coordinate systems (UCSBASE) and the current
// coordinate system of this document's drawing, current or not (saved with it, by its name too, taken back
// by U); a name the table has not is E_INVALIDARG; axes of no length or parallel axes, or a drawing the
// host has no document of, E_FAIL with nothing changed.
HRESULT CAutoDoc::put_ActiveUCS(IOrvaUserCoordSystem* value) {
  OdDbObjectId id;
  const HRESULT hr = recordNamed(m_document, value, &OdDbDatabase::getUCSTableId, id);
  if (FAILED(hr)) return hr;
  return autoent::guarded([&]() -> HRESULT {
    OdDbDatabase* db = m_document->database();
    if (!ovedSetNamedUCSOf(db, id)) return E_FAIL;
    db->setSysVar(u"UCSBASE", OdResBuf::newRb(330, id));  // by id, as a soft pointer
    return S_OK;
  });
}

// The viewport table's active record, opened for read, with no parent.
HRESULT CAutoDoc::get_ActiveViewport(IOrvaViewport** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbDatabase* db = m_document ? m_document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectId id;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    id = activeViewportId(db);
    return id.isNull() ? E_FAIL : S_OK;
  });
  if (FAILED(hr)) return hr;
  return autotab::wrapRecord<CAutoViewport>(m_document, nullptr, id, OdDb::kForRead, S_OK, pVal);
}

// The viewport record of the name becomes the active one and every view is redrawn.
HRESULT CAutoDoc::put_ActiveViewport(IOrvaViewport* value) {
  OdDbObjectId id;
  HRESULT hr = recordNamed(m_document, value, &OdDbDatabase::getViewportTableId, id);
  if (FAILED(hr)) return hr;
  hr = autoent::guarded([&]() -> HRESULT {
    const HRESULT set = setActiveViewport(m_document->database(), id);
    if (SUCCEEDED(set)) m_document->SetModifiedFlag(true);
    return set;
  });
  if (SUCCEEDED(hr)) ovRedrawAll();
  return hr;
}
