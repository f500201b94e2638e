// Plot configurations and layouts: the wrapper of a named set of plot settings, the layout wrapper on it
// (a layout is plot settings with a block and a tab), and their collections over the drawing's
// plot-settings and layout dictionaries. Getters read the settings directly; the settings a device
// constrains are set through the host's plot-settings validator.
#pragma once

#include <functional>

#include "AutoTables.h"
#include "DbLayout.h"

class OdDbDictionary;

namespace autotab {
using DictionaryIdOf = OdDbObjectId (*)(OdDbDatabase* database);

// The entries of the dictionary (E_FAIL without a drawing or a dictionary).
ORVA_AUTO_API HRESULT countEntries(COrvaDoc* document, DictionaryIdOf dictionary, int32_t* pVal);
// The entry Index names, classified as a table's Item classifies it; positions follow the dictionary's
// sorted order (E_INVALIDARG outside), a name not there or no key at all is E_FAIL.
ORVA_AUTO_API HRESULT findEntry(COrvaDoc* document, DictionaryIdOf dictionary, const VARIANT& index, OdDbObjectId& id);
// The dictionary the database holds (held), else the one under the key in the named objects, made there
// when missing (the database finds it there when the drawing is read again).
ORVA_AUTO_API OdDbObjectId namedDictionary(OdDbDatabase* database, const OdDbObjectId& held, const OdString& key);
// Stores a new object under a key no entry has (in any case): the dictionary would erase the entry there
// for it. A key in use or none is E_INVALIDARG with nothing stored; the dictionary is open for write.
ORVA_AUTO_API HRESULT addEntry(OdDbDictionary* dictionary, const OdString& key, OdDbObject* object, OdDbObjectId& id);
}  // namespace autotab

// The members of IOrvaPlotConfiguration after its Name, in type-library order: one list for the bodies
// and for the layout's forwarders.
#define AUTO_PLOTCONFIG_MEMBERS(X)                                                                          \
  X(get_CanonicalMediaName, (BSTR * p), (p))                                                                \
  X(put_CanonicalMediaName, (BSTR v), (v))                                                                  \
  X(get_CenterPlot, (VARIANT_BOOL * p), (p))                                                                \
  X(put_CenterPlot, (VARIANT_BOOL v), (v))                                                                  \
  X(get_ConfigName, (BSTR * p), (p))                                                                        \
  X(put_ConfigName, (BSTR v), (v))                                                                          \
  X(get_PaperUnits, (ORVA_AUTOMATION::OvPlotPaperUnits * p), (p))                                           \
  X(put_PaperUnits, (ORVA_AUTOMATION::OvPlotPaperUnits v), (v))                                             \
  X(get_PlotHidden, (VARIANT_BOOL * p), (p))                                                                \
  X(put_PlotHidden, (VARIANT_BOOL v), (v))                                                                  \
  X(get_PlotOrigin, (ORVA_AUTOMATION::IOrvaPoint * *p), (p))                                                \
  X(put_PlotOrigin, (ORVA_AUTOMATION::IOrvaPoint * v), (v))                                                 \
  X(get_PlotRotation, (ORVA_AUTOMATION::OvPlotRotation * p), (p))                                           \
  X(put_PlotRotation, (ORVA_AUTOMATION::OvPlotRotation v), (v))                                             \
  X(get_PlotType, (ORVA_AUTOMATION::OvPlotType * p), (p))                                                   \
  X(put_PlotType, (ORVA_AUTOMATION::OvPlotType v), (v))                                                     \
  X(get_PlotViewportBorders, (VARIANT_BOOL * p), (p))                                                       \
  X(put_PlotViewportBorders, (VARIANT_BOOL v), (v))                                                         \
  X(get_PlotViewportsFirst, (VARIANT_BOOL * p), (p))                                                        \
  X(put_PlotViewportsFirst, (VARIANT_BOOL v), (v))                                                          \
  X(get_PlotWithLineweights, (VARIANT_BOOL * p), (p))                                                       \
  X(put_PlotWithLineweights, (VARIANT_BOOL v), (v))                                                         \
  X(get_PlotWithPlotStyles, (VARIANT_BOOL * p), (p))                                                        \
  X(put_PlotWithPlotStyles, (VARIANT_BOOL v), (v))                                                          \
  X(get_ScaleLineweights, (VARIANT_BOOL * p), (p))                                                          \
  X(put_ScaleLineweights, (VARIANT_BOOL v), (v))                                                            \
  X(get_ShowPlotStyles, (VARIANT_BOOL * p), (p))                                                            \
  X(put_ShowPlotStyles, (VARIANT_BOOL v), (v))                                                              \
  X(get_StandardScale, (ORVA_AUTOMATION::OvPlotScale * p), (p))                                             \
  X(put_StandardScale, (ORVA_AUTOMATION::OvPlotScale v), (v))                                               \
  X(get_StyleSheet, (BSTR * p), (p))                                                                        \
  X(put_StyleSheet, (BSTR v), (v))                                                                          \
  X(get_UseStandardScale, (VARIANT_BOOL * p), (p))                                                          \
  X(put_UseStandardScale, (VARIANT_BOOL v), (v))                                                            \
  X(get_ViewToPlot, (BSTR * p), (p))                                                                        \
  X(put_ViewToPlot, (BSTR v), (v))                                                                          \
  X(GetPaperSize, (double* w, double* h), (w, h))                                                           \
  X(GetWindowToPlot, (ORVA_AUTOMATION::IOrvaPoint * *a, ORVA_AUTOMATION::IOrvaPoint * *b), (a, b))          \
  X(SetWindowToPlot, (ORVA_AUTOMATION::IOrvaPoint * a, ORVA_AUTOMATION::IOrvaPoint * b), (a, b))            \
  X(SetCustomScale, (double n, double d), (n, d))                                                           \
  X(GetCustomScale, (double* n, double* d), (n, d))                                                         \
  X(GetPlotDeviceNames, (VARIANT * p), (p))                                                                 \
  X(GetPlotStyleTableNames, (VARIANT * p), (p))                                                             \
  X(GetPaperMargins, (ORVA_AUTOMATION::IOrvaPoint * *a, ORVA_AUTOMATION::IOrvaPoint * *b), (a, b))          \
  X(CopyFrom, (ORVA_AUTOMATION::IOrvaPlotConfiguration * s), (s))                                           \
  X(GetCanonicalMediaNames, (VARIANT * p), (p))                                                             \
  X(GetLocaleMediaName, (BSTR * p), (p))                                                                    \
  X(RefreshPlotDeviceInfo, (), ())                                                                          \
  X(get_ModelType, (VARIANT_BOOL * p), (p))

// One set of plot settings (OdDbPlotSettings; a layout for the layout wrapper). A wrapper whose settings
// are in no drawing, or whose drawing's host gives no validator, answers E_FAIL to the members that go
// through the validator.
class ORVA_AUTO_API CAutoPlotConfiguration
    : public CAutoDbItem,
      public ATL::CComCoClass<CAutoPlotConfiguration, &ORVA_AUTOMATION::CLSID_PlotConfiguration>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaPlotConfiguration> {
public:
  BEGIN_COM_MAP(CAutoPlotConfiguration)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaPlotConfiguration)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaPlotConfiguration)
  COM_INTERFACE_ENTRY_CHAIN(CAutoDbItem)
  END_COM_MAP()

  // The settings held (another class: E_INVALIDARG); none given: new settings in no drawing. E_FAIL
  // when none are held.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_DBITEM_FORWARDERS(CAutoDbItem)
  // The name of the settings (for a layout, the layout's own name: the layout overrides both).
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
#define AUTO_PLOTCONFIG_DECLARE(Name, Params, Args) HRESULT STDMETHODCALLTYPE Name Params override;
  AUTO_PLOTCONFIG_MEMBERS(AUTO_PLOTCONFIG_DECLARE)
#undef AUTO_PLOTCONFIG_DECLARE
};

class ORVA_AUTO_API CAutoLayout : public CAutoPlotConfiguration,
                                  public ATL::CComCoClass<CAutoLayout, &ORVA_AUTOMATION::CLSID_Layout>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaLayout> {
public:
  BEGIN_COM_MAP(CAutoLayout)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaLayout)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaLayout)
  COM_INTERFACE_ENTRY_CHAIN(CAutoPlotConfiguration)
  END_COM_MAP()

  // An OdDbLayout (another class: E_INVALIDARG); none given: a new layout in no drawing.
  HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) override;

  AUTO_DBITEM_FORWARDERS(CAutoPlotConfiguration)
  // The layout's name, whichever interface it is asked through.
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
#define AUTO_PLOTCONFIG_FORWARD(Name, Params, Args) \
  HRESULT STDMETHODCALLTYPE Name Params override { return CAutoPlotConfiguration::Name Args; }
  AUTO_PLOTCONFIG_MEMBERS(AUTO_PLOTCONFIG_FORWARD)
#undef AUTO_PLOTCONFIG_FORWARD
  // The layout's block, its parent the layout wrapper's own parent; a layout without one is E_FAIL.
  HRESULT STDMETHODCALLTYPE get_Block(ORVA_AUTOMATION::IOrvaBlock** pVal) override;
  HRESULT STDMETHODCALLTYPE get_TabOrder(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_TabOrder(int32_t TabOrder) override;
};

// A change of the drawing's layouts (add, delete, rename) through its layout manager, as LAYOUT makes it:
// the manager keeps the model layout and the last sheet, hands a deleted current layout's space on and
// takes a layout's block with it. The host is told of every attempt (its tabs). A duplicate or empty name
// is E_INVALIDARG, another refusal E_FAIL.
HRESULT autoChangeLayouts(OdDbDatabase* db, const std::function<OdResult(OdDbLayoutManager*)>& change);

// Renames the plot settings as their wrapper's Name put does: a layout of a drawing through its layout
// manager, other settings with their key in the owner dictionary, so that the name and the key that
// finds the settings stay one. A refusal changes neither.
HRESULT autoRenamePlotSettings(COrvaDoc* document, const OdDbObjectPtr& settings, BSTR name);

// The layout of the id opened in mode, bound to document and parent, as IOrvaLayout.
ORVA_AUTO_API HRESULT autoWrapLayout(COrvaDoc* document, IDispatch* parent, const OdDbObjectId& id,
                                     OdDb::OpenMode mode, ORVA_AUTOMATION::IOrvaLayout** pVal);

// A collection over a dictionary of the drawing: Count and Item of the family with the document
// collection's members; Traits give dictionaryId, Wrapper, Enum and the answer of Item to an entry its
// wrapper refuses (S_OK: the binding's own result).
template <class Self, class Interface, const CLSID* Clsid, class Element, class Traits>
class CAutoDictionaryCollectionT : public CAutoDocCollectionT<Self, Interface, Clsid, typename Traits::Enum> {
public:
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override {
    return autotab::countEntries(this->m_document, &Traits::dictionaryId, pVal);
  }
  // Opened for write.
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, Element** pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    OdDbObjectId id;
    const HRESULT hr = autotab::findEntry(this->m_document, &Traits::dictionaryId, Index, id);
    if (FAILED(hr)) return hr;
    return autotab::wrapRecord<typename Traits::Wrapper>(this->m_document, static_cast<Interface*>(this), id,
                                                         OdDb::kForWrite, Traits::itemBindFailure, pVal);
  }
};

class CAutoLayouts;
class ORVA_AUTO_API CAutoEnumLayouts
    : public CAutoEnumTableT<CAutoEnumLayouts, ORVA_AUTOMATION::IOrvaLayouts, ORVA_AUTOMATION::IOrvaLayout> {};
struct CAutoLayoutsTraits {
  using Wrapper = CAutoLayout;
  using Enum = CAutoEnumLayouts;
  static constexpr HRESULT itemBindFailure = E_FAIL;
  // The layouts the layout manager keeps (a drawing without any gets its standard two first).
  static OdDbObjectId dictionaryId(OdDbDatabase* database);
};

// The drawing's layouts, in the alphabetical order of their names (not the tabs' order).
class ORVA_AUTO_API CAutoLayouts
    : public CAutoDictionaryCollectionT<CAutoLayouts, ORVA_AUTOMATION::IOrvaLayouts, &ORVA_AUTOMATION::CLSID_Layouts,
                                        ORVA_AUTOMATION::IOrvaLayout, CAutoLayoutsTraits> {
public:
  // A new layout with a block of its own, handed out opened for write; the host is told (4177) of every
  // attempt. A name the layout manager refuses (empty, in use) is E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaLayout** pVal) override;
};

class CAutoPlotConfigurations;
class ORVA_AUTO_API CAutoEnumPlotConfigurations
    : public CAutoEnumTableT<CAutoEnumPlotConfigurations, ORVA_AUTOMATION::IOrvaPlotConfigurations,
                             ORVA_AUTOMATION::IOrvaPlotConfiguration> {};
struct CAutoPlotConfigurationsTraits {
  using Wrapper = CAutoPlotConfiguration;
  using Enum = CAutoEnumPlotConfigurations;
  static constexpr HRESULT itemBindFailure = S_OK;
  // The plot-settings dictionary, made when missing.
  static OdDbObjectId dictionaryId(OdDbDatabase* database);
};

// The drawing's named plot settings (page setups), in the dictionary's sorted order.
class ORVA_AUTO_API CAutoPlotConfigurations
    : public CAutoDictionaryCollectionT<CAutoPlotConfigurations, ORVA_AUTOMATION::IOrvaPlotConfigurations,
                                        &ORVA_AUTOMATION::CLSID_PlotConfigurations,
                                        ORVA_AUTOMATION::IOrvaPlotConfiguration, CAutoPlotConfigurationsTraits> {
public:
  // New settings under the name (the dictionary's rule for a name in use), handed out opened for read.
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaPlotConfiguration** pVal) override;
};
