// The layer record: colour, freeze, on, lock, linetype, lineweight, plot style, plottable and the
// freeze-in-new-viewports flag.
#include "AutoColor.h"
#include "AutoTables.h"
#include "DbDatabase.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;

namespace {
using Layer = OdDbLayerTableRecord;

template <class Set>
HRESULT putBool(const OdDbObjectPtr& object, VARIANT_BOOL value, Set set) {
  return autoent::edit<Layer>(object, [&](Layer* r) -> HRESULT {
    (r->*set)(value == VARIANT_TRUE);
    return S_OK;
  });
}
}  // namespace

HRESULT CAutoLayer::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, Layer::desc());
}

HRESULT CAutoLayer::get_color(IOrvaColor** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdCmColor c;
  const HRESULT hr = autoent::read<Layer>(m_object, [&](Layer* r) -> HRESULT {
    c = r->color();
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return FAILED(CAutoColor::create(static_cast<int32_t>(c.color()), pVal)) ? E_FAIL : S_OK;
}

HRESULT CAutoLayer::put_color(IOrvaColor* value) {
  OdCmColor c;
  const HRESULT read = CAutoColor::read(value, c);
  if (FAILED(read)) return read;
  return autoent::edit<Layer>(m_object, [&](Layer* r) -> HRESULT {
    r->setColor(c);
    return S_OK;
  });
}

HRESULT CAutoLayer::get_Freeze(VARIANT_BOOL* pVal) { return autoent::getBool<Layer>(m_object, pVal, &Layer::isFrozen); }
HRESULT CAutoLayer::put_Freeze(VARIANT_BOOL value) { return putBool(m_object, value, &Layer::setIsFrozen); }

HRESULT CAutoLayer::get_LayerOn(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return autoent::read<Layer>(m_object, [&](Layer* r) -> HRESULT {
    *pVal = r->isOff() ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
  });
}
HRESULT CAutoLayer::put_LayerOn(VARIANT_BOOL value) {
  return autoent::edit<Layer>(m_object, [&](Layer* r) -> HRESULT {
    r->setIsOff(value != VARIANT_TRUE);
    return S_OK;
  });
}

// The name of the linetype record (erased ones too); one that does not open as a record is E_FAIL.
HRESULT CAutoLayer::get_Linetype(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoent::read<Layer>(m_object, [&](Layer* r) -> HRESULT {
    OdDbSymbolTableRecordPtr lt = OdDbSymbolTableRecord::cast(r->linetypeObjectId().openObject(OdDb::kForRead, true));
    if (lt.isNull()) return E_FAIL;
    *pVal = toBstr(lt->getName());
    return S_OK;
  });
}

// Looked up in the linetype table of the layer's own drawing: a layer in no drawing has none (E_FAIL), a
// name the table has not is E_FAIL with the layer unchanged.
HRESULT CAutoLayer::put_Linetype(BSTR value) {
  const OdString name = fromBstr(value);
  return autoent::read<Layer>(m_object, [&](Layer* r) -> HRESULT {
    OdDbDatabase* db = r->database();
    if (!db) return E_FAIL;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLinetypeTableId().openObject(OdDb::kForRead));
    if (table.isNull()) return E_FAIL;
    const OdDbObjectId id = table->getAt(name);
    if (id.isNull()) return E_FAIL;
    r->upgradeOpen();
    r->setLinetypeObjectId(id);
    return S_OK;
  });
}

HRESULT CAutoLayer::get_Lock(VARIANT_BOOL* pVal) { return autoent::getBool<Layer>(m_object, pVal, &Layer::isLocked); }
HRESULT CAutoLayer::put_Lock(VARIANT_BOOL value) { return putBool(m_object, value, &Layer::setIsLocked); }

// A null out pointer is E_INVALIDARG here, as clients of the member expect.
HRESULT CAutoLayer::get_Lineweight(OvLineWeight* pVal) {
  if (!pVal) return E_INVALIDARG;
  return autoent::read<Layer>(m_object, [&](Layer* r) -> HRESULT {
    *pVal = static_cast<OvLineWeight>(r->lineWeight());
    return S_OK;
  });
}
HRESULT CAutoLayer::put_Lineweight(OvLineWeight value) {
  if (!autoent::isLineweight(static_cast<int32_t>(value))) return E_INVALIDARG;
  return autoent::edit<Layer>(m_object, [&](Layer* r) -> HRESULT {
    r->setLineWeight(static_cast<OdDb::LineWeight>(value));
    return S_OK;
  });
}

HRESULT CAutoLayer::get_PlotStyleName(BSTR* pVal) {
  return autoent::getString<Layer>(m_object, pVal, &Layer::plotStyleName);
}
// The kit's answer is not looked at: S_OK even for a name it refuses.
HRESULT CAutoLayer::put_PlotStyleName(BSTR value) {
  const OdString name = fromBstr(value);
  autoent::edit<Layer>(m_object, [&](Layer* r) -> HRESULT {
    r->setPlotStyleName(name);
    return S_OK;
  });
  return S_OK;
}

HRESULT CAutoLayer::get_Plottable(VARIANT_BOOL* pVal) {
  return autoent::getBool<Layer>(m_object, pVal, &Layer::isPlottable);
}
HRESULT CAutoLayer::put_Plottable(VARIANT_BOOL value) { return putBool(m_object, value, &Layer::setIsPlottable); }
HRESULT CAutoLayer::get_ViewportDefault(VARIANT_BOOL* pVal) { return autoent::getBool<Layer>(m_object, pVal, &Layer::VPDFLT); }
HRESULT CAutoLayer::put_ViewportDefault(VARIANT_BOOL value) { return putBool(m_object, value, &Layer::setVPDFLT); }
