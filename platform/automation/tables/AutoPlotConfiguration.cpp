// The plot-configuration wrapper and the layout wrapper on it.
#include "AutoLayouts.h"

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettingsValidator.h"
#include "RxDynamicLinker.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;

namespace {
using Settings = OdDbPlotSettings;

// The validator of the settings' drawing, with the settings opened for write: settings in no drawing,
// or a host without a validator, are E_FAIL. A value the validator refuses (a scale of no positive
// finite ratio, a corner of no number, a rotation not one of the four, a device or medium it does not
// list) it leaves unstored: E_INVALIDARG, any other refusal E_FAIL, so that a script does not take the
// settings for changed.
// A change taken is an edit of the drawing as a user's is: the document is marked modified, so that
// closing it asks to save. (The drawing's own notice comes only as the wrapper lets go of the settings.)
HRESULT changed(COrvaDoc* document, HRESULT hr) {
  if (SUCCEEDED(hr) && document) document->SetModifiedFlag(true);
  return hr;
}

template <class F>
HRESULT validate(COrvaDoc* document, const OdDbObjectPtr& object, F&& f) {
  return changed(document, autoent::read<Settings>(object, [&](Settings* ps) -> HRESULT {
    OdDbDatabase* db = ps->database();
    OdDbHostAppServices* services = db ? db->appServices() : nullptr;
    OdDbPlotSettingsValidatorPtr validator = services ? services->plotSettingsValidator() : nullptr;
    if (validator.isNull()) return E_FAIL;
    ps->upgradeOpen();
    const OdResult r = f(ps, validator.get());
    return r == eInvalidInput ? E_INVALIDARG : autoent::kitResult(r);
  }));
}

// The same for the lists, which leave the settings as they are.
template <class F>
HRESULT askValidator(const OdDbObjectPtr& object, F&& f) {
  return autoent::read<Settings>(object, [&](Settings* ps) -> HRESULT {
    OdDbDatabase* db = ps->database();
    OdDbHostAppServices* services = db ? db->appServices() : nullptr;
    OdDbPlotSettingsValidatorPtr validator = services ? services->plotSettingsValidator() : nullptr;
    if (validator.isNull()) return E_FAIL;
    return f(ps, validator.get());
  });
}

HRESULT getFlag(const OdDbObjectPtr& object, VARIANT_BOOL* pVal, bool (Settings::*value)() const) {
  return autoent::getBool<Settings>(object, pVal, value);
}
HRESULT putFlag(COrvaDoc* document, const OdDbObjectPtr& object, VARIANT_BOOL value, void (Settings::*set)(bool)) {
  return changed(document, autoent::edit<Settings>(object, [&](Settings* ps) -> HRESULT {
    (ps->*set)(value == VARIANT_TRUE);
    return S_OK;
  }));
}

template <class E, class V>
HRESULT getNumber(const OdDbObjectPtr& object, E* pVal, V (Settings::*value)() const) {
  if (!pVal) return E_POINTER;
  return autoent::read<Settings>(object, [&](Settings* ps) -> HRESULT {
    *pVal = static_cast<E>((ps->*value)());
    return S_OK;
  });
}

// Two points out of four values (z 0): the first pair lower left, the second upper right.
template <class Read>
HRESULT getCorners(const OdDbObjectPtr& object, IOrvaPoint** lowerLeft, IOrvaPoint** upperRight, Read read) {
  if (!lowerLeft || !upperRight) return E_POINTER;
  *lowerLeft = *upperRight = nullptr;
  double v[4] = {};
  const HRESULT hr = autoent::read<Settings>(object, [&](Settings* ps) -> HRESULT {
    read(ps, v);
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  if (FAILED(autoent::newPoint(OdGePoint3d(v[0], v[1], 0.0), lowerLeft))) return E_FAIL;
  return autoent::newPoint(OdGePoint3d(v[2], v[3], 0.0), upperRight);
}

// A name list as a string array from 0; an empty list gives an array of no elements.
HRESULT nameArray(const OdArray<OdString>& names, VARIANT* pArray) {
  VariantInit(pArray);
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, ULONG(names.size()));
  if (!array) return E_FAIL;
  for (LONG i = 0; i < LONG(names.size()); ++i) {
    BSTR copy = toBstr(names[unsigned(i)]);
    const HRESULT hr = SafeArrayPutElement(array, &i, copy);
    SysFreeString(copy);
    if (FAILED(hr)) {
      SafeArrayDestroy(array);
      return E_FAIL;
    }
  }
  pArray->vt = VT_ARRAY | VT_BSTR;
  pArray->parray = array;
  return S_OK;
}

template <class List>
HRESULT getNames(const OdDbObjectPtr& object, VARIANT* pArray, List list) {
  if (!pArray) return E_POINTER;
  OdArray<OdString> names;
  const HRESULT hr = askValidator(object, [&](Settings* ps, OdDbPlotSettingsValidator* v) -> HRESULT {
    list(ps, v, names);
    return S_OK;
  });
  if (FAILED(hr)) {
    VariantInit(pArray);
    return hr;
  }
  return nameArray(names, pArray);
}

// A page setup of a dictionary is found by its key, so the key follows the name; a name another entry has
// (in any case), or none, is E_INVALIDARG with both unchanged. Settings in no dictionary take any name.
HRESULT renameSettings(COrvaDoc* document, const OdDbObjectPtr& object, BSTR Name) {
  const OdString name = fromBstr(Name);
  return changed(document, autoent::edit<Settings>(object, [&](Settings* ps) -> HRESULT {
    const OdDbObjectId owner = ps->ownerId();
    OdDbDictionaryPtr dictionary = owner.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(owner.openObject());
    const OdString key = dictionary.isNull() ? OdString() : dictionary->nameAt(ps->objectId());
    if (!key.isEmpty()) {
      dictionary->upgradeOpen();
      if (!dictionary->setName(key, name)) return E_INVALIDARG;
    }
    ps->setPlotSettingsName(name);
    return S_OK;
  }));
}

// A layout of a drawing is renamed by its layout manager (the model layout keeps its name, no two share
// one); one in no drawing takes the name as it is.
HRESULT renameLayout(COrvaDoc* document, const OdDbObjectPtr& object, BSTR Name) {
  OdDbLayout* layout = autoent::kitAs<OdDbLayout>(object);
  if (!layout || layout->isErased() || !layout->database())
    return autoent::putString<OdDbLayout>(object, Name, &OdDbLayout::setLayoutName);
  OdDbDatabase* db = layout->database();
  const OdString old = layout->getLayoutName();
  return changed(document, autoChangeLayouts(db, [&](OdDbLayoutManager* manager) {
    const OdResult r = manager->renameLayout(db, old, fromBstr(Name));
    return r == eNotApplicable ? eInvalidInput : r;
  }));
}
}  // namespace

HRESULT CAutoPlotConfiguration::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, Settings::desc());
}

HRESULT CAutoPlotConfiguration::get_Name(BSTR* pVal) {
  return autoent::getString<Settings>(m_object, pVal, &Settings::getPlotSettingsName);
}
HRESULT CAutoPlotConfiguration::put_Name(BSTR Name) { return renameSettings(m_document, m_object, Name); }

HRESULT CAutoPlotConfiguration::get_CanonicalMediaName(BSTR* pVal) {
  return autoent::getString<Settings>(m_object, pVal, &Settings::getCanonicalMediaName);
}
HRESULT CAutoPlotConfiguration::put_CanonicalMediaName(BSTR v) {
  const OdString name = fromBstr(v);
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setCanonicalMediaName(ps, name);
  });
}

HRESULT CAutoPlotConfiguration::get_CenterPlot(VARIANT_BOOL* p) { return getFlag(m_object, p, &Settings::plotCentered); }
HRESULT CAutoPlotConfiguration::put_CenterPlot(VARIANT_BOOL v) {
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotCentered(ps, v == VARIANT_TRUE);
  });
}

HRESULT CAutoPlotConfiguration::get_ConfigName(BSTR* pVal) {
  return autoent::getString<Settings>(m_object, pVal, &Settings::getPlotCfgName);
}
// With no medium named: the device's default.
HRESULT CAutoPlotConfiguration::put_ConfigName(BSTR v) {
  const OdString name = fromBstr(v);
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotCfgName(ps, name, OdString());
  });
}

HRESULT CAutoPlotConfiguration::get_PaperUnits(OvPlotPaperUnits* p) { return getNumber(m_object, p, &Settings::plotPaperUnits); }
HRESULT CAutoPlotConfiguration::put_PaperUnits(OvPlotPaperUnits v) {
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotPaperUnits(ps, int(v));
  });
}

HRESULT CAutoPlotConfiguration::get_PlotHidden(VARIANT_BOOL* p) { return getFlag(m_object, p, &Settings::plotHidden); }
HRESULT CAutoPlotConfiguration::put_PlotHidden(VARIANT_BOOL v) {
  return putFlag(m_document, m_object, v, &Settings::setPlotHidden);
}

HRESULT CAutoPlotConfiguration::get_PlotOrigin(IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  double x = 0.0, y = 0.0;
  const HRESULT hr = autoent::read<Settings>(m_object, [&](Settings* ps) -> HRESULT {
    ps->getPlotOrigin(x, y);
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newPoint(OdGePoint3d(x, y, 0.0), pVal);
}
HRESULT CAutoPlotConfiguration::put_PlotOrigin(IOrvaPoint* v) {
  if (!v) return E_POINTER;
  double x = 0.0, y = 0.0;
  v->get_x(&x);
  v->get_y(&y);
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotOrigin(ps, x, y);
  });
}

HRESULT CAutoPlotConfiguration::get_PlotRotation(OvPlotRotation* p) { return getNumber(m_object, p, &Settings::plotRotation); }
HRESULT CAutoPlotConfiguration::put_PlotRotation(OvPlotRotation v) {
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotRotation(ps, int(v));
  });
}

HRESULT CAutoPlotConfiguration::get_PlotType(OvPlotType* p) { return getNumber(m_object, p, &Settings::plotType); }
HRESULT CAutoPlotConfiguration::put_PlotType(OvPlotType v) {
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotType(ps, int(v));
  });
}

HRESULT CAutoPlotConfiguration::get_PlotViewportBorders(VARIANT_BOOL* p) {
  return getFlag(m_object, p, &Settings::plotViewportBorders);
}
HRESULT CAutoPlotConfiguration::put_PlotViewportBorders(VARIANT_BOOL v) {
  return putFlag(m_document, m_object, v, &Settings::setPlotViewportBorders);
}
HRESULT CAutoPlotConfiguration::get_PlotViewportsFirst(VARIANT_BOOL* p) {
  return getFlag(m_object, p, &Settings::drawViewportsFirst);
}
HRESULT CAutoPlotConfiguration::put_PlotViewportsFirst(VARIANT_BOOL v) {
  return putFlag(m_document, m_object, v, &Settings::setDrawViewportsFirst);
}
HRESULT CAutoPlotConfiguration::get_PlotWithLineweights(VARIANT_BOOL* p) {
  return getFlag(m_object, p, &Settings::printLineweights);
}
HRESULT CAutoPlotConfiguration::put_PlotWithLineweights(VARIANT_BOOL v) {
  return putFlag(m_document, m_object, v, &Settings::setPrintLineweights);
}
// Plot styles shown and plotted with plot styles are one flag.
HRESULT CAutoPlotConfiguration::get_PlotWithPlotStyles(VARIANT_BOOL* p) { return getFlag(m_object, p, &Settings::showPlotStyles); }
HRESULT CAutoPlotConfiguration::put_PlotWithPlotStyles(VARIANT_BOOL v) {
  return putFlag(m_document, m_object, v, &Settings::setShowPlotStyles);
}
HRESULT CAutoPlotConfiguration::get_ShowPlotStyles(VARIANT_BOOL* p) { return get_PlotWithPlotStyles(p); }
HRESULT CAutoPlotConfiguration::put_ShowPlotStyles(VARIANT_BOOL v) { return put_PlotWithPlotStyles(v); }
HRESULT CAutoPlotConfiguration::get_ScaleLineweights(VARIANT_BOOL* p) {
  return getFlag(m_object, p, &Settings::scaleLineweights);
}
HRESULT CAutoPlotConfiguration::put_ScaleLineweights(VARIANT_BOOL v) {
  return putFlag(m_document, m_object, v, &Settings::setScaleLineweights);
}

HRESULT CAutoPlotConfiguration::get_StandardScale(OvPlotScale* p) { return getNumber(m_object, p, &Settings::stdScaleType); }
HRESULT CAutoPlotConfiguration::put_StandardScale(OvPlotScale v) {
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setStdScaleType(ps, int(v));
  });
}

HRESULT CAutoPlotConfiguration::get_StyleSheet(BSTR* pVal) {
  return autoent::getString<Settings>(m_object, pVal, &Settings::getCurrentStyleSheet);
}
HRESULT CAutoPlotConfiguration::put_StyleSheet(BSTR v) {
  const OdString name = fromBstr(v);
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setCurrentStyleSheet(ps, name);
  });
}

HRESULT CAutoPlotConfiguration::get_UseStandardScale(VARIANT_BOOL* p) {
  return getFlag(m_object, p, &Settings::useStandardScale);
}
HRESULT CAutoPlotConfiguration::put_UseStandardScale(VARIANT_BOOL v) {
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setUseStandardScale(ps, v == VARIANT_TRUE);
  });
}

HRESULT CAutoPlotConfiguration::get_ViewToPlot(BSTR* pVal) {
  return autoent::getString<Settings>(m_object, pVal, &Settings::getPlotViewName);
}
HRESULT CAutoPlotConfiguration::put_ViewToPlot(BSTR v) {
  const OdString name = fromBstr(v);
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotViewName(ps, name);
  });
}

HRESULT CAutoPlotConfiguration::GetPaperSize(double* Width, double* Height) {
  if (!Width || !Height) return E_POINTER;
  return autoent::read<Settings>(m_object, [&](Settings* ps) -> HRESULT {
    ps->getPlotPaperSize(*Width, *Height);
    return S_OK;
  });
}

HRESULT CAutoPlotConfiguration::GetWindowToPlot(IOrvaPoint** LowerLeft, IOrvaPoint** UpperRight) {
  return getCorners(m_object, LowerLeft, UpperRight,
                    [](Settings* ps, double* v) { ps->getPlotWindowArea(v[0], v[1], v[2], v[3]); });
}

// The corners as given, in whatever order.
HRESULT CAutoPlotConfiguration::SetWindowToPlot(IOrvaPoint* LowerLeft, IOrvaPoint* UpperRight) {
  if (!LowerLeft || !UpperRight) return E_POINTER;
  double v[4] = {};
  LowerLeft->get_x(&v[0]);
  LowerLeft->get_y(&v[1]);
  UpperRight->get_x(&v[2]);
  UpperRight->get_y(&v[3]);
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setPlotWindowArea(ps, v[0], v[1], v[2], v[3]);
  });
}

HRESULT CAutoPlotConfiguration::SetCustomScale(double Numerator, double Denominator) {
  return validate(m_document, m_object, [&](Settings* ps, OdDbPlotSettingsValidator* pv) {
    return pv->setCustomPrintScale(ps, Numerator, Denominator);
  });
}

HRESULT CAutoPlotConfiguration::GetCustomScale(double* Numerator, double* Denominator) {
  if (!Numerator || !Denominator) return E_POINTER;
  return autoent::read<Settings>(m_object, [&](Settings* ps) -> HRESULT {
    ps->getCustomPrintScale(*Numerator, *Denominator);
    return S_OK;
  });
}

HRESULT CAutoPlotConfiguration::GetPlotDeviceNames(VARIANT* pArray) {
  return getNames(m_object, pArray,
                  [](Settings*, OdDbPlotSettingsValidator* v, OdArray<OdString>& names) { v->plotDeviceList(names); });
}
HRESULT CAutoPlotConfiguration::GetPlotStyleTableNames(VARIANT* pArray) {
  return getNames(m_object, pArray,
                  [](Settings*, OdDbPlotSettingsValidator* v, OdArray<OdString>& names) { v->plotStyleSheetList(names); });
}
HRESULT CAutoPlotConfiguration::GetCanonicalMediaNames(VARIANT* pArray) {
  return getNames(m_object, pArray, [](Settings* ps, OdDbPlotSettingsValidator* v, OdArray<OdString>& names) {
    v->canonicalMediaNameList(ps, names);
  });
}

HRESULT CAutoPlotConfiguration::GetPaperMargins(IOrvaPoint** LowerLeft, IOrvaPoint** UpperRight) {
  return getCorners(m_object, LowerLeft, UpperRight,
                    [](Settings* ps, double* v) { ps->getPlotPaperMargins(v[0], v[1], v[2], v[3]); });
}

// The source's settings are taken from the wrapper itself: a client's own object, or one that holds no
// settings, is E_INVALIDARG with nothing changed. Only plot settings pass, also between two layouts or
// two page setups: the target keeps its name, tab, block and kind.
HRESULT CAutoPlotConfiguration::CopyFrom(IOrvaPlotConfiguration* PlotConfig) {
  if (!PlotConfig) return E_POINTER;
  CAutoPlotConfiguration* source = dynamic_cast<CAutoPlotConfiguration*>(PlotConfig);
  if (!source || Settings::cast(source->object()).isNull() || source->object()->isErased()) return E_INVALIDARG;
  const OdDbObjectPtr from = source->object();
  return changed(m_document, autoent::edit<Settings>(m_object, [&](Settings* ps) -> HRESULT {
    const Settings* settings = static_cast<const Settings*>(from.get());
    // Across the kinds the kit's copy takes the settings only; within one kind it would take the whole
    // object (owner, data, dictionary).
    if (from->isA() != ps->isA()) ps->copyFrom(settings);
    else ps->copyPlotSettings(settings);
    return S_OK;
  }));
}

// The locale name of the settings' own medium; a medium the device does not list is E_FAIL.
HRESULT CAutoPlotConfiguration::GetLocaleMediaName(BSTR* pName) {
  if (!pName) return E_POINTER;
  *pName = nullptr;
  OdString locale;
  const HRESULT hr = askValidator(m_object, [&](Settings* ps, OdDbPlotSettingsValidator* v) -> HRESULT {
    return autoent::kitResult(v->getLocaleMediaName(ps, ps->getCanonicalMediaName(), locale));
  });
  if (FAILED(hr)) return hr;
  *pName = toBstr(locale);
  return *pName ? S_OK : E_OUTOFMEMORY;
}

HRESULT CAutoPlotConfiguration::RefreshPlotDeviceInfo() {
  return askValidator(m_object, [&](Settings* ps, OdDbPlotSettingsValidator* v) -> HRESULT {
    odrxDynamicLinker()->loadModule(OdString(u"PlotSettingsValidator_x64"), true);
    v->refreshLists(ps);
    return S_OK;
  });
}

HRESULT CAutoPlotConfiguration::get_ModelType(VARIANT_BOOL* p) { return getFlag(m_object, p, &Settings::modelType); }

// ---- layout

HRESULT CAutoLayout::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbLayout::desc());
}

HRESULT CAutoLayout::get_Name(BSTR* pVal) {
  return autoent::getString<OdDbLayout>(m_object, pVal, &OdDbLayout::getLayoutName);
}
HRESULT CAutoLayout::put_Name(BSTR Name) { return renameLayout(m_document, m_object, Name); }

HRESULT CAutoLayout::get_Block(IOrvaBlock** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectPtr record;
  HRESULT hr = autoent::read<OdDbLayout>(m_object, [&](OdDbLayout* l) -> HRESULT {
    record = OdDbBlockTableRecord::cast(l->getBlockTableRecordId().openObject(OdDb::kForRead));
    return record.isNull() ? E_FAIL : S_OK;
  });
  if (FAILED(hr)) return hr;
  ATL::CComObject<CAutoBlock>* block = nullptr;
  if (FAILED(CAutoBlock::create(&block)) || !block) return E_FAIL;
  block->AddRef();
  hr = block->Init(m_document, m_parent, record);
  if (SUCCEEDED(hr)) hr = block->QueryInterface(ORVA_UUIDOF(IOrvaBlock), reinterpret_cast<void**>(pVal));
  block->Release();
  return hr;
}

HRESULT CAutoLayout::get_TabOrder(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return autoent::read<OdDbLayout>(m_object, [&](OdDbLayout* l) -> HRESULT {
    *pVal = l->getTabOrder();
    return S_OK;
  });
}
HRESULT CAutoLayout::put_TabOrder(int32_t TabOrder) {
  return changed(m_document, autoent::edit<OdDbLayout>(m_object, [&](OdDbLayout* l) -> HRESULT {
    l->setTabOrder(TabOrder);
    return S_OK;
  }));
}

HRESULT autoRenamePlotSettings(COrvaDoc* document, const OdDbObjectPtr& settings, BSTR name) {
  return OdDbLayout::cast(settings).isNull() ? renameSettings(document, settings, name)
                                             : renameLayout(document, settings, name);
}

HRESULT autoWrapLayout(COrvaDoc* document, IDispatch* parent, const OdDbObjectId& id, OdDb::OpenMode mode,
                       IOrvaLayout** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (id.isNull()) return E_FAIL;
  return autotab::wrapRecord<CAutoLayout>(document, parent, id, mode, S_OK, pVal);
}
