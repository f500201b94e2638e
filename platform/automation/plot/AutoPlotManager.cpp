/*
 * Exposes the plot settings to automation clients and starts plots with them. autoPlotManagerPtr
 * keeps one PlotManager for the process; it loads a PlotCfg record from the registry, shares it by
 * counted pointer with the PlotProperties, PlotterPens and PlotterPen objects it hands out, and
 * writes it back when destroyed. Setters that have a layout counterpart first fetch the active
 * drawing's layout when layout mode is on, then write their field of the record and pass the value
 * to the layout. The three plot members hand the layout names kept by SetLayoutsToPlot to the
 * active drawing view, which does the plotting.
 */
#include "AutoPlotManager.h"

#include <cmath>
#include <memory>

#include "AutoLayouts.h"
#include "AutoValues.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OrvaView.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvPlHostAppServices.h"
#include "ui/afx.h"
#include "win/text.h"
#include "../entities/EntityUtil.h"

using namespace ORVA_AUTOMATION;

// Members run in this library's own module state, as the framework's dialogs and resources expect.
#define AUTO_PLOT_STATE() AFX_MANAGE_STATE(AfxGetStaticModuleState())

namespace {

// VARIANT_TRUE is -1, not 1, so the setters that compare their argument with kTrue take a plain 1
// as false.
constexpr VARIANT_BOOL kTrue = VARIANT_TRUE;
constexpr VARIANT_BOOL kFalse = VARIANT_FALSE;

VARIANT_BOOL boolOf(bool value) { return value ? kTrue : kFalse; }

// A null text goes out as an empty BSTR rather than a null one. The caller owns the result and
// frees it.
BSTR bstrOf(const char16_t* text) { return SysAllocString(text ? text : u""); }

// Takes the length from the BSTR itself, so embedded null characters survive; a null BSTR, which
// COM treats as an empty string, gives an empty text.
std::u16string textOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// The layout of the active drawing's active layout block, opened for write and wrapped for the call.
HRESULT currentLayout(IOrvaLayout** layout) {
  *layout = nullptr;
  // Each link from document manager to database may be missing, for instance with no drawing open;
  // the null then falls through to the single E_FAIL below.
  OvApDocManager* manager = ovDocManagerPtr();
  COrvaDoc* document = manager ? CastToOrvaDoc(manager->curDocument()) : nullptr;
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return E_FAIL;
  OdDbObjectId id;
  const HRESULT hr = autoent::guarded([&]() -> HRESULT {
    // As the document's ActiveLayout: a drawing without layouts gets the standard two first.
    if (OdDbLayoutManager* layouts = db->appServices()->layoutManager()) layouts->ensureLayouts(db);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
    if (block.isNull()) return E_FAIL;
    // Only the id leaves the lambda. The block's smart pointer lets go of the block at the end of
    // the lambda, before the layout itself is opened for write.
    id = block->getLayoutId();
    return id.isNull() ? E_FAIL : S_OK;
  });
  // With a failure the out pointer is still the null set at the top, so a caller can test either
  // the result or the pointer.
  if (FAILED(hr)) return hr;
  return autoWrapLayout(document, document->m_pAutoDoc, id, OdDb::kForWrite, layout);
}

// The current layout when `wanted`; a failure to fetch it is the member's result.
struct LayoutCall {
  // Three states are possible: layout set with S_OK (write to both), layout null with S_OK (layout
  // mode off, write the record only), or a failed hr (write nothing). Callers test hr first and
  // then the pointer.
  IOrvaLayout* layout = nullptr;
  HRESULT hr = S_OK;
  explicit LayoutCall(bool wanted) {
    if (wanted) hr = currentLayout(&layout);
  }
  // Drops the reference taken by currentLayout on each way out of the member, early returns
  // included.
  ~LayoutCall() {
    if (layout) layout->Release();
  }
  // A copy would release the same layout a second time.
  LayoutCall(const LayoutCall&) = delete;
  LayoutCall& operator=(const LayoutCall&) = delete;
};

// Makes a point at z = 0 for passing to a layout; the caller releases it.
HRESULT freePoint(double x, double y, IOrvaPoint** point) {
  *point = nullptr;
  ATL::CComObject<CAutoPoint>* p = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoint>::CreateInstance(&p)) || !p) return E_FAIL;
  p->Init(nullptr, nullptr, x, y, 0.0);
  // CreateInstance hands over an object with a count of zero, so this QueryInterface takes the
  // first reference, which becomes the caller's.
  return p->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(point));
}

// Creates an object of the given class with one reference that belongs to the caller.
// CreateInstance alone leaves the count at zero, where the first AddRef and Release pair from a
// client would destroy the object.
template <class T>
HRESULT make(ATL::CComObject<T>** object) {
  *object = nullptr;
  if (FAILED(ATL::CComObject<T>::CreateInstance(object)) || !*object) return E_OUTOFMEMORY;
  (*object)->AddRef();
  return S_OK;
}

}  // namespace

// ---- PlotProperties

#define RECORD_OR_FAIL()      \
  AUTO_PLOT_STATE();          \
  PlotCfg* cfg = m_record.get(); \
  if (!cfg) return E_FAIL

// Opens a getter: the out pointer is tested before the record, so a null argument answers
// E_POINTER even on an object without a record. The macro declares cfg and the module state guard
// in the member's own scope, so it has to stand as a plain statement, not under an if.
#define GET_RECORD_OR_FAIL(p) \
  AUTO_PLOT_STATE();          \
  if (!(p)) return E_POINTER; \
  PlotCfg* cfg = m_record.get(); \
  if (!cfg) return E_FAIL

// The record holds a double and the interface a float, so the default 0.1 is read as the nearest
// float, about 0.1000000015.
HRESULT PlotProperties::get_PenWidth(float* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = static_cast<float>(cfg->m_penWidth);
  return S_OK;
}

// Goes to the record only, whether layout mode is on or off.
HRESULT PlotProperties::put_PenWidth(float PenWidth) {
  RECORD_OR_FAIL();
  cfg->m_penWidth = PenWidth;
  return S_OK;
}

HRESULT PlotProperties::get_StandardScale(OvPlotScale* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = static_cast<OvPlotScale>(cfg->m_standardScale);
  return S_OK;
}

// Turns standard scaling on, stores the code and then brings the custom ratio into line, so that
// both descriptions of the scale agree. Without layout mode it stops after the code and leaves the
// custom ratio as it was.
HRESULT PlotProperties::put_StandardScale(OvPlotScale StandardScale) {
  RECORD_OR_FAIL();
  // Done before this member fetches its own layout: the call fetches and releases one itself, and
  // its failure ends the member before the scale code is written.
  HRESULT hr = put_UseStandardScale(kTrue);
  if (FAILED(hr)) return hr;
  LayoutCall call(layoutMode());
  if (FAILED(call.hr)) return call.hr;
  cfg->m_standardScale = StandardScale;
  if (!call.layout) return S_OK;
  call.layout->put_StandardScale(StandardScale);
  // The custom ratio follows: the table's ratio, or for "fit" the ratio the layout's settings fit at.
  double denominator = 0.0;
  if (StandardScale != vovToFit) {
    denominator = PlotCfg::standardScaleDenominator(StandardScale);
  } else {
    double numerator = 0.0, drawing = 0.0;
    // Asked only after the layout has received the new scale, since the ratio wanted is the one
    // that results from fitting.
    hr = call.layout->GetCustomScale(&numerator, &drawing);
    if (FAILED(hr)) return hr;
    // Reduces the ratio to one plotted unit: 2 plotted to 100 drawing units gives 100 / 2 = 50,
    // stored as 1 to 50. A zero numerator leaves the denominator at 0, which the next test turns
    // away.
    if (numerator != 0.0) denominator = drawing / numerator;
  }
  // Zero, which the scale table gives for a code without a ratio, as well as negative, infinite
  // and NaN values leave the previous custom ratio in place.
  if (denominator > 0.0 && std::isfinite(denominator)) InternalSetCustomScale(1.0, denominator);
  return S_OK;
}

// Writes the ratio to the record and, in layout mode, to the layout, without touching the standard
// scale flag. That lets put_StandardScale use it while the flag stays on; SetCustomScale clears
// the flag before calling it.
bool PlotProperties::InternalSetCustomScale(double numerator, double denominator) {
  PlotCfg* cfg = m_record.get();
  if (!cfg) return false;
  LayoutCall call(layoutMode());
  if (FAILED(call.hr)) return false;
  cfg->m_customNumerator = numerator;
  cfg->m_customDenominator = denominator;
  if (call.layout) call.layout->SetCustomScale(numerator, denominator);
  return true;
}

HRESULT PlotProperties::get_Rotate(int16_t* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = static_cast<int16_t>(cfg->m_rotate);
  return S_OK;
}

// The field is 32 bits wide but is written here from 16, so a value set through this member reads
// back unchanged.
HRESULT PlotProperties::put_Rotate(int16_t Rotate) {
  RECORD_OR_FAIL();
  cfg->m_rotate = Rotate;
  return S_OK;
}

HRESULT PlotProperties::get_OptimizeLevel(int16_t* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = static_cast<int16_t>(cfg->m_optimizeLevel);
  return S_OK;
}

HRESULT PlotProperties::put_OptimizeLevel(int16_t OptimizeLevel) {
  RECORD_OR_FAIL();
  cfg->m_optimizeLevel = OptimizeLevel;
  return S_OK;
}

HRESULT PlotProperties::get_Version(float* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = static_cast<float>(cfg->m_version);
  return S_OK;
}

HRESULT PlotProperties::get_Units(OvPlotPaperUnits* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = static_cast<OvPlotPaperUnits>(cfg->m_paperUnits);
  return S_OK;
}

HRESULT PlotProperties::put_Units(OvPlotPaperUnits Units) {
  RECORD_OR_FAIL();
  // Fetched before the record is written: if the layout cannot be had, the record keeps its old
  // units and the two do not drift apart.
  LayoutCall call(layoutMode());
  if (FAILED(call.hr)) return call.hr;
  cfg->m_paperUnits = Units;
  if (call.layout) call.layout->put_PaperUnits(Units);
  return S_OK;
}

HRESULT PlotProperties::get_OriginX(double* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = cfg->m_originX;
  return S_OK;
}

// The origin goes to the record only; no layout is fetched even in layout mode.
HRESULT PlotProperties::put_OriginX(double OriginX) {
  RECORD_OR_FAIL();
  cfg->m_originX = OriginX;
  return S_OK;
}

HRESULT PlotProperties::get_OriginY(double* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = cfg->m_originY;
  return S_OK;
}

HRESULT PlotProperties::put_OriginY(double OriginY) {
  RECORD_OR_FAIL();
  cfg->m_originY = OriginY;
  return S_OK;
}

// Each call makes a new collection over the same record. The collection holds its own count on the
// record, so it stays usable after this object is gone, and changes made to its pens show up here
// at once.
HRESULT PlotProperties::get_Pens(IOrvaPlotterPens** pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = nullptr;
  ATL::CComObject<PlotterPens>* pens = nullptr;
  if (FAILED(make(&pens))) return E_OUTOFMEMORY;
  pens->setRecord(m_record);
  *pVal = pens;
  return S_OK;
}

HRESULT PlotProperties::get_StyleSheet(BSTR* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = bstrOf(cfg->m_styleSheet.c_str());
  return S_OK;
}

HRESULT PlotProperties::put_StyleSheet(BSTR StyleSheet) {
  RECORD_OR_FAIL();
  cfg->m_styleSheet = OvString(textOf(StyleSheet));
  return S_OK;
}

HRESULT PlotProperties::get_PlotCfg(BSTR* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = bstrOf(cfg->getPlotCfgName().c_str());
  return S_OK;
}

HRESULT PlotProperties::put_PlotCfg(BSTR name) {
  RECORD_OR_FAIL();
  cfg->putPlotCfgName(OvString(textOf(name)));
  return S_OK;
}

HRESULT PlotProperties::get_UseLWeight(VARIANT_BOOL* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = boolOf(cfg->m_useLineweights != 0);
  return S_OK;
}

HRESULT PlotProperties::put_UseLWeight(VARIANT_BOOL UseLWeight) {
  RECORD_OR_FAIL();
  LayoutCall call(layoutMode());
  if (FAILED(call.hr)) return call.hr;
  cfg->m_useLineweights = UseLWeight == kTrue ? 1 : 0;
  if (call.layout) call.layout->put_PlotWithLineweights(UseLWeight);
  return S_OK;
}

HRESULT PlotProperties::get_ScaleLWeight(VARIANT_BOOL* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = boolOf(cfg->m_scaleLineweights != 0);
  return S_OK;
}

HRESULT PlotProperties::put_ScaleLWeight(VARIANT_BOOL ScaleLWeight) {
  RECORD_OR_FAIL();
  LayoutCall call(layoutMode());
  if (FAILED(call.hr)) return call.hr;
  cfg->m_scaleLineweights = ScaleLWeight == kTrue ? 1 : 0;
  if (call.layout) call.layout->put_ScaleLineweights(ScaleLWeight);
  return S_OK;
}

HRESULT PlotProperties::GetCustomScale(double* Numerator, double* Denominator) {
  AUTO_PLOT_STATE();
  // Both pointers are tested before either is written, so a refused call leaves the caller's
  // variables alone.
  if (!Numerator || !Denominator) return E_POINTER;
  PlotCfg* cfg = m_record.get();
  if (!cfg) return E_FAIL;
  *Numerator = cfg->m_customNumerator;
  *Denominator = cfg->m_customDenominator;
  return S_OK;
}

// Takes the ratio as plotted units to drawing units, so 1 and 50 stand for 1:50. The values are
// stored as given.
HRESULT PlotProperties::SetCustomScale(double Numerator, double Denominator) {
  RECORD_OR_FAIL();
  // The flag goes first: if the layout cannot be fetched the member ends here and the old ratio
  // stays.
  const HRESULT hr = put_UseStandardScale(kFalse);
  if (FAILED(hr)) return hr;
  return InternalSetCustomScale(Numerator, Denominator) ? S_OK : E_FAIL;
}

HRESULT PlotProperties::get_UseStandardScale(VARIANT_BOOL* pVal) {
  GET_RECORD_OR_FAIL(pVal);
  *pVal = boolOf(cfg->m_useStandardScale != 0);
  return S_OK;
}

HRESULT PlotProperties::put_UseStandardScale(VARIANT_BOOL UseStandardScale) {
  RECORD_OR_FAIL();
  LayoutCall call(layoutMode());
  if (FAILED(call.hr)) return call.hr;
  // The record keeps 1 or 0, while the layout below receives the caller's value as it came.
  cfg->m_useStandardScale = UseStandardScale == kTrue ? 1 : 0;
  if (call.layout) call.layout->put_UseStandardScale(UseStandardScale);
  return S_OK;
}

// ---- PlotterPens and PlotterPen

HRESULT PlotterPens::get_Count(int32_t* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = PlotCfg::kPens;
  return S_OK;
}

// Counts from 0 and does not test the index. An index outside the table still gives a pen object
// and S_OK; that object's members then answer E_INVALIDARG.
HRESULT PlotterPens::get_Item(VARIANT Index, IOrvaPlotterPen** pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  int32_t index = 0;
  // An I4 index is reduced to its low 16 bits with sign: 255 stays 255, while 65535 becomes -1,
  // which pen() refuses.
  if (Index.vt == VT_I2) index = Index.iVal;
  else if (Index.vt == VT_I4) index = static_cast<int16_t>(Index.lVal & 0xFFFF);
  ATL::CComObject<PlotterPen>* pen = nullptr;
  if (FAILED(make(&pen))) return E_OUTOFMEMORY;
  pen->bind(m_record, index);
  *pVal = pen;
  return S_OK;
}

// An index outside the table is refused by the members rather than read past it.
PenSettings* PlotterPen::pen() {
  // Looked up afresh at each access, because the record is shared and its table may have changed
  // since the pen was handed out. The returned pointer is meant for the current call only and must
  // not be kept.
  PlotCfg* cfg = m_record.get();
  if (!cfg || m_index < 0 || m_index >= int32_t(cfg->m_pens.size())) return nullptr;
  return &cfg->m_pens[unsigned(m_index)];
}

HRESULT PlotterPen::get_Weight(double* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  const PenSettings* p = pen();
  // pen() gives null for two reasons, told apart here: with a record the index is at fault,
  // without one the object was never bound to settings.
  if (!p) return m_record ? E_INVALIDARG : E_FAIL;
  *pVal = p->weight;
  return S_OK;
}

HRESULT PlotterPen::put_Weight(double Weight) {
  AUTO_PLOT_STATE();
  PenSettings* p = pen();
  if (!p) return m_record ? E_INVALIDARG : E_FAIL;
  p->weight = Weight;
  return S_OK;
}

HRESULT PlotterPen::get_Number(int16_t* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  const PenSettings* p = pen();
  // The stored number is wider than the interface's, and the low 16 bits are handed out with sign:
  // 40000 would read as -25536.
  if (!p) return m_record ? E_INVALIDARG : E_FAIL;
  *pVal = static_cast<int16_t>(p->penNumber & 0xFFFF);
  return S_OK;
}

HRESULT PlotterPen::put_Number(int16_t Number) {
  AUTO_PLOT_STATE();
  PenSettings* p = pen();
  if (!p) return m_record ? E_INVALIDARG : E_FAIL;
  p->penNumber = Number;
  return S_OK;
}

HRESULT PlotterPen::get_Linetype(int16_t* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  const PenSettings* p = pen();
  if (!p) return m_record ? E_INVALIDARG : E_FAIL;
  *pVal = static_cast<int16_t>(p->lineType & 0xFFFF);
  return S_OK;
}

HRESULT PlotterPen::put_Linetype(int16_t Linetype) {
  AUTO_PLOT_STATE();
  PenSettings* p = pen();
  if (!p) return m_record ? E_INVALIDARG : E_FAIL;
  p->lineType = Linetype;
  return S_OK;
}

// ---- PlotManager

PlotManager::PlotManager() {
  // The record starts as a copy of the built-in defaults and the registry is read over it. The
  // read's status is not looked at, so the manager comes up without stored settings too. From here
  // until destruction m_record is set, which is why the members below use it without a test.
  PlotCfg defaults;
  m_record = SmartPointer<PlotCfg>(new PlotCfg(defaults));
  m_record->readPlotConfigFromReg();
}

// The record goes back to the registry as the process ends; a write that fails changes nothing.
PlotManager::~PlotManager() {
  // Must come first, while the manager still holds the record. Dropping the manager's share
  // afterwards does not destroy a record that a client's properties or pens still hold; the last
  // holder does that.
  m_record->writePlotConfigToReg();
  m_layouts.clear();
  if (m_properties) m_properties->Release();
  m_properties = nullptr;
  m_record.reset();
}

// Tells clients that error information found after a failed call may be taken as this interface's
// own, which plotFailure relies on to get its text across.
HRESULT PlotManager::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == ORVA_UUIDOF(IOrvaPlotManager) ? S_OK : S_FALSE;
}

HRESULT PlotManager::get_PlotProperties(IOrvaPlotProperties** pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // Built on first request and then reused, so clients share one object. The reference from make
  // stays with the manager until its destructor, and each caller gets one of its own below.
  if (!m_properties) {
    ATL::CComObject<PlotProperties>* properties = nullptr;
    if (FAILED(make(&properties))) return E_OUTOFMEMORY;
    properties->setRecord(m_record);
    // Only a starting value: put_UseSettingsFromLayout sets the mode again on this same object.
    properties->setLayoutMode(true);
    m_properties = properties;
  }
  m_properties->AddRef();
  *pVal = m_properties;
  return S_OK;
}

HRESULT PlotManager::ImportPlotProperties(BSTR) {
  AUTO_PLOT_STATE();
  return S_OK;
}

HRESULT PlotManager::ExportPlotProperties(BSTR FileName) {
  AUTO_PLOT_STATE();
  const std::u16string path = textOf(FileName);
  // A null name is passed on as null and not as an empty text.
  m_record->exportPCP(FileName ? path.c_str() : nullptr);
  return S_OK;
}

namespace {
// A plot member's failure with its reason as the thread's error information, so that a client never reads
// an older call's reason for it.
HRESULT plotFailure(HRESULT hr, const std::u16string& why) {
  // Returns the code it was given, so that a member can set the reason and leave in one statement.
  // An empty reason is replaced by a general sentence, so the client has some text to show.
  autoent::setErrorInfo(ORVA_UUIDOF(IOrvaPlotManager), why.empty() ? u"Nothing was plotted." : why);
  return hr;
}

// The view to plot; null, with the failure set, when no drawing is open.
COrvaView* plotView(HRESULT& hr) {
  // Clears what an earlier call left on this thread, so that a plot that succeeds leaves no old
  // reason behind either. The view returned is null exactly when hr holds a failure, and callers
  // need test only the view.
  SetErrorInfo(0, nullptr);
  COrvaView* view = ovActiveView();
  hr = view ? S_OK : plotFailure(E_FAIL, u"No drawing is open. Nothing was plotted.");
  return view;
}
}  // namespace

// The three plots go through the host's drawing view, in the module state of their caller.
HRESULT PlotManager::PlotToDevice() {
  HRESULT hr = S_OK;
  COrvaView* view = plotView(hr);
  if (!view) return hr;
  std::u16string failure;
  // The view's plot shows no message box, so a layout it did not plot is the client's to hear of.
  if (!view->plot(m_layouts, useSettingsFromLayout(), &failure)) return plotFailure(E_FAIL, failure);
  return S_OK;
}

HRESULT PlotManager::Preview() {
  HRESULT hr = S_OK;
  COrvaView* view = plotView(hr);
  if (!view) return hr;
  view->preview(m_layouts, useSettingsFromLayout());
  // The list serves one preview; the next one starts without chosen layouts unless
  // SetLayoutsToPlot is called again.
  m_layouts.clear();
  return S_OK;
}

HRESULT PlotManager::PlotToFile(BSTR plotFile) {
  HRESULT hr = S_OK;
  COrvaView* view = plotView(hr);
  if (!view) return hr;
  // This refusal and the one for a missing name return before the list of layouts is cleared, so a
  // client can put the cause right and call again without naming the layouts anew.
  if (ovMainWindowPlottingState() != 0) return plotFailure(E_FAIL, u"A plot is running. Nothing was plotted.");
  const std::u16string file = plotFile ? textOf(plotFile) : std::u16string();
  if (file.empty()) return plotFailure(E_INVALIDARG, u"No plot file is named. Nothing was plotted.");
  std::u16string failure;
  const bool plotted = view->plotToFile(file, m_layouts, useSettingsFromLayout(), &failure);
  // Emptied after the plot has used it, and whether or not the plot succeeded.
  m_layouts.clear();
  return plotted ? S_OK : plotFailure(E_FAIL, failure);
}

HRESULT PlotManager::get_Area(PrintArea* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = static_cast<PrintArea>(m_record->m_printArea);
  return S_OK;
}

HRESULT PlotManager::put_Area(PrintArea Area) {
  AUTO_PLOT_STATE();
  LayoutCall call(useSettingsFromLayout());
  if (FAILED(call.hr)) return call.hr;
  // The record keeps the area as the client gave it; only the layout needs it translated into its
  // own plot type.
  m_record->m_printArea = Area;
  if (call.layout) {
    // The display is also the answer for an area outside the four cases below.
    OvPlotType type = vovDisplay;
    switch (Area) {
      case SavedView: type = vovView; break;
      case Extents: type = vovExtents; break;
      case Limits: type = vovLimits; break;
      case Window: type = vovWindow; break;
      default: break;
    }
    call.layout->put_PlotType(type);
  }
  return S_OK;
}

HRESULT PlotManager::get_HideLines(VARIANT_BOOL* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = boolOf(win::compareOrdinal(m_record->m_hide, u"_N") != 0);
  return S_OK;
}

HRESULT PlotManager::put_HideLines(VARIANT_BOOL HideLines) {
  AUTO_PLOT_STATE();
  // Kept as text in the record. Here any nonzero argument counts as true, unlike the flags that
  // are compared with kTrue.
  PlotCfg::copyText(m_record->m_hide, PlotCfg::kShortText, HideLines ? u"_Y" : u"_N");
  return S_OK;
}

HRESULT PlotManager::get_PaperOrientation(Orientation* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  const DEVMODEW* d = m_record->devMode();
  // A bit in dmFields says whether the matching device member has been set, so without it
  // dmOrientation means nothing and is not reported.
  if (!d || !(d->dmFields & DM_ORIENTATION)) return E_FAIL;
  if (d->dmOrientation == DMORIENT_PORTRAIT) *pVal = Portrait;
  else if (d->dmOrientation == DMORIENT_LANDSCAPE) *pVal = Landscape;
  else return E_FAIL;
  return S_OK;
}

HRESULT PlotManager::put_PaperOrientation(Orientation PaperOrientation) {
  AUTO_PLOT_STATE();
  DEVMODEW* d = m_record->devMode();
  if (!d) return E_FAIL;
  if (PaperOrientation != Portrait && PaperOrientation != Landscape) return E_INVALIDARG;
  d->dmOrientation = PaperOrientation == Portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  // Without this bit the new value would be ignored by get_PaperOrientation, which tests it first.
  d->dmFields |= DM_ORIENTATION;
  return S_OK;
}

HRESULT PlotManager::get_Header(BSTR* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = bstrOf(m_record->getHeader());
  return S_OK;
}

HRESULT PlotManager::put_Header(BSTR Header) {
  AUTO_PLOT_STATE();
  m_record->putHeader(textOf(Header).c_str());
  return S_OK;
}

HRESULT PlotManager::get_Footer(BSTR* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = bstrOf(m_record->getFooter());
  return S_OK;
}

HRESULT PlotManager::put_Footer(BSTR Footer) {
  AUTO_PLOT_STATE();
  m_record->putFooter(textOf(Footer).c_str());
  return S_OK;
}

HRESULT PlotManager::get_OnlyWindowArea(VARIANT_BOOL* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = boolOf(m_record->m_onlyWindowArea != 0);
  return S_OK;
}

HRESULT PlotManager::put_OnlyWindowArea(VARIANT_BOOL OnlyWindowArea) {
  AUTO_PLOT_STATE();
  // Kept in the record only, also when settings come from the layout.
  m_record->m_onlyWindowArea = OnlyWindowArea == kTrue ? 1 : 0;
  return S_OK;
}

HRESULT PlotManager::get_View(BSTR* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = bstrOf(m_record->m_view);
  return S_OK;
}

HRESULT PlotManager::put_View(BSTR View) {
  AUTO_PLOT_STATE();
  LayoutCall call(useSettingsFromLayout());
  if (FAILED(call.hr)) return call.hr;
  // The field takes 99 characters and a terminator, so a name of 120 characters is cut to 99 in
  // the record, while the layout below receives the whole text.
  PlotCfg::copyText(m_record->m_view, PlotCfg::kLongText, textOf(View).c_str());
  if (call.layout) call.layout->put_ViewToPlot(View);
  return S_OK;
}

HRESULT PlotManager::GetWindow(double* FromX, double* FromY, double* ToX, double* ToY) {
  AUTO_PLOT_STATE();
  if (!FromX || !FromY || !ToX || !ToY) return E_INVALIDARG;
  *FromX = m_record->m_windowFromX;
  *FromY = m_record->m_windowFromY;
  *ToX = m_record->m_windowToX;
  *ToY = m_record->m_windowToY;
  return S_OK;
}

HRESULT PlotManager::SetWindow(double FromX, double FromY, double ToX, double ToY) {
  AUTO_PLOT_STATE();
  LayoutCall call(useSettingsFromLayout());
  if (FAILED(call.hr)) return call.hr;
  // The corners are stored as given, without sorting: despite the names below, the From point goes
  // to the layout first and the To point second.
  m_record->m_windowFromX = FromX;
  m_record->m_windowFromY = FromY;
  m_record->m_windowToX = ToX;
  m_record->m_windowToY = ToY;
  if (!call.layout) return S_OK;
  IOrvaPoint* lower = nullptr;
  IOrvaPoint* upper = nullptr;
  HRESULT hr = freePoint(FromX, FromY, &lower);
  // The second point is made only if the first was, and both pointers start at null, so the
  // releases below touch just what exists.
  if (SUCCEEDED(hr)) hr = freePoint(ToX, ToY, &upper);
  if (SUCCEEDED(hr)) call.layout->SetWindowToPlot(lower, upper);
  if (lower) lower->Release();
  if (upper) upper->Release();
  return SUCCEEDED(hr) ? S_OK : E_FAIL;
}

HRESULT PlotManager::GetPaperSize(double* Length, double* Width) {
  AUTO_PLOT_STATE();
  if (!Length || !Width) return E_POINTER;
  const DEVMODEW* d = m_record->devMode();
  // Both bits have to be set; a width without a length, or the reverse, is no paper size.
  if (!d || (d->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != (DM_PAPERLENGTH | DM_PAPERWIDTH)) return E_FAIL;
  *Length = d->dmPaperLength;
  *Width = d->dmPaperWidth;
  return S_OK;
}

// The sizes reach the device settings, but the device is not told: the caller learns so.
HRESULT PlotManager::SetPaperSize(double Length, double Width) {
  AUTO_PLOT_STATE();
  DEVMODEW* d = m_record->devMode();
  if (!d) return E_FAIL;
  // DEVMODE measures paper in tenths of a millimetre, so A4 is 2970 by 2100. The cast drops the
  // fraction: 2970.6 is stored as 2970.
  d->dmPaperLength = static_cast<int16_t>(Length);
  d->dmPaperWidth = static_cast<int16_t>(Width);
  // With both bits set GetPaperSize reports the new size, even though this member itself answers
  // E_NOTIMPL.
  d->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  return E_NOTIMPL;
}

HRESULT PlotManager::get_CenterOnPage(VARIANT_BOOL* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = boolOf(m_record->m_centerOnPage != 0);
  return S_OK;
}

HRESULT PlotManager::put_CenterOnPage(VARIANT_BOOL CenterOnPage) {
  AUTO_PLOT_STATE();
  LayoutCall call(useSettingsFromLayout());
  if (FAILED(call.hr)) return call.hr;
  m_record->m_centerOnPage = CenterOnPage == kTrue ? 1 : 0;
  if (call.layout) call.layout->put_CenterPlot(CenterOnPage);
  return S_OK;
}

HRESULT PlotManager::get_Printer(BSTR* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  const DEVMODEW* d = m_record->devMode();
  if (!d) return E_FAIL;
  // The record's own name is preferred because the device name may be a shortened one. The
  // fallback is measured with a bound, since a device name that fills its array need not be
  // terminated.
  if (!m_record->m_printerName.isEmpty()) {
    *pVal = bstrOf(m_record->m_printerName.c_str());
  } else {
    *pVal = SysAllocStringLen(d->dmDeviceName, UINT(win::lengthBounded(d->dmDeviceName, CCHDEVICENAME)));
  }
  return S_OK;
}

HRESULT PlotManager::put_Printer(BSTR Printer) {
  AUTO_PLOT_STATE();
  DEVMODEW* d = m_record->devMode();
  if (!d) return E_FAIL;
  const std::u16string name = textOf(Printer);
  // At most 30 characters and the terminator in the device name; the whole name is the printer's.
  std::fill(std::begin(d->dmDeviceName), std::end(d->dmDeviceName), u'\0');
  // A name of 40 characters leaves its first 30 here, with zeros after them from the fill above,
  // while get_Printer still answers all 40 from the record. An empty name blanks both.
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 30), d->dmDeviceName);
  m_record->m_printerName = OvString(name);
  return S_OK;
}

HRESULT PlotManager::SetLayoutsToPlot(VARIANT layoutList) {
  AUTO_PLOT_STATE();
  // The old choice goes first, so a call refused below also leaves the list empty. An empty or
  // null variant is thus the way to take the choice back.
  m_layouts.clear();
  if (layoutList.vt == VT_EMPTY || layoutList.vt == VT_NULL) return S_OK;
  if (layoutList.vt == VT_BSTR) {
    m_layouts.push_back(textOf(layoutList.bstrVal));
    return S_OK;
  }
  // The type must match exactly: an array of variants or an array passed by reference is refused.
  if (layoutList.vt != (VT_ARRAY | VT_BSTR)) return E_INVALIDARG;
  if (!layoutList.parray) return S_OK;
  SAFEARRAY* array = autoVectorOf(layoutList, VT_BSTR);
  LONG lower = 0, upper = -1;
  if (!array || FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
    return E_INVALIDARG;
  // Runs over the array's own bounds, both inclusive: bounds 1 and 3 give three names, and an
  // empty array, whose upper bound lies one below the lower, gives none.
  for (LONG i = lower; i <= upper; ++i) {
    BSTR name = nullptr;
    if (SUCCEEDED(SafeArrayGetElement(array, &i, &name))) m_layouts.push_back(textOf(name));
    // SafeArrayGetElement hands out a copy of the string, which has to be freed on each pass; for
    // an element that could not be read the pointer is still null, which SysFreeString accepts.
    SysFreeString(name);
  }
  return S_OK;
}

HRESULT PlotManager::get_UseSettingsFromLayout(VARIANT_BOOL* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = boolOf(useSettingsFromLayout());
  return S_OK;
}

HRESULT PlotManager::put_UseSettingsFromLayout(VARIANT_BOOL UseSettingsFromLayout) {
  AUTO_PLOT_STATE();
  m_useSettingsFromLayout = UseSettingsFromLayout == kTrue ? 1 : 0;
  IOrvaPlotProperties* properties = nullptr;
  // Goes through the getter so that the shared properties object is created if no client has asked
  // for it yet, and has the right mode when one does. Objects from get_RegPlotProperties or
  // CreatePlotProperties are not reached and keep their own mode.
  if (SUCCEEDED(get_PlotProperties(&properties)) && properties) {
    // The cast down holds because the getter hands out nothing but the PlotProperties object it
    // made itself.
    static_cast<PlotProperties*>(properties)->setLayoutMode(useSettingsFromLayout());
    properties->Release();
  }
  return S_OK;
}

HRESULT PlotManager::get_NumberOfCopies(int32_t* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  const DEVMODEW* d = m_record->devMode();
  if (!d || !(d->dmFields & DM_COPIES)) return E_FAIL;
  *pVal = d->dmCopies;
  return S_OK;
}

HRESULT PlotManager::put_NumberOfCopies(int32_t NumberOfCopies) {
  AUTO_PLOT_STATE();
  // Zero and negative counts are refused before the device settings are looked at, so they answer
  // E_INVALIDARG even without a device.
  if (NumberOfCopies <= 0) return E_INVALIDARG;
  DEVMODEW* d = m_record->devMode();
  if (!d) return E_FAIL;
  d->dmCopies = static_cast<int16_t>(NumberOfCopies);
  d->dmFields |= DM_COPIES;
  return S_OK;
}

HRESULT PlotManager::get_QuietErrorMode(VARIANT_BOOL* pVal) {
  AUTO_PLOT_STATE();
  return pVal ? E_NOTIMPL : E_POINTER;
}

HRESULT PlotManager::put_QuietErrorMode(VARIANT_BOOL) {
  AUTO_PLOT_STATE();
  return E_NOTIMPL;
}

HRESULT PlotManager::get_BatchPlotProgress(VARIANT_BOOL* pVal) {
  AUTO_PLOT_STATE();
  return pVal ? E_NOTIMPL : E_POINTER;
}

HRESULT PlotManager::put_BatchPlotProgress(VARIANT_BOOL) {
  AUTO_PLOT_STATE();
  return E_NOTIMPL;
}

HRESULT PlotManager::StartBatchMode(int32_t) {
  AUTO_PLOT_STATE();
  return E_NOTIMPL;
}

// Makes the current layout of the open drawing the active plot settings of the host's plot
// services. It is a best effort: with no drawing, no layout or no services nothing happens and the
// answer is still S_OK.
HRESULT PlotManager::SetActivePlotSettingsToCurrentLayout() {
  AUTO_PLOT_STATE();
  OvApDocManager* manager = ovDocManagerPtr();
  COrvaDoc* document = manager ? CastToOrvaDoc(manager->curDocument()) : nullptr;
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return S_OK;
  autoent::guarded([&]() -> HRESULT {
    const OdDbObjectId id = db->currentLayoutId();
    if (id.isNull()) return S_OK;
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
    OvPlHostAppServices* services = ovplHostAppServices();
    OrvaPlotInternalServices* internal = services ? services->orvaInternalServices() : nullptr;
    if (layout.isNull() || !internal) return S_OK;
    // A layout is itself a plot settings object, so it is passed on directly rather than copied
    // into a separate one first.
    internal->setActivePlotSettings(OdDbPlotSettingsPtr(layout.get()));
    return S_OK;
  });
  return S_OK;
}

HRESULT PlotManager::get_PlotStampOn(VARIANT_BOOL* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = boolOf(m_record->plotStampOn());
  return S_OK;
}

HRESULT PlotManager::put_PlotStampOn(VARIANT_BOOL PlotStampOn) {
  AUTO_PLOT_STATE();
  m_record->m_plotStampOn = PlotStampOn == kTrue ? 1 : 0;
  return S_OK;
}

HRESULT PlotManager::get_PaperSizeCode(int16_t* pVal) {
  if (!pVal) return E_POINTER;
  const DEVMODEW* d = m_record->devMode();
  // dmPaperSize holds one of the DMPAPER codes, such as 9 for A4, and counts only when its bit is
  // set.
  if (!d || !(d->dmFields & DM_PAPERSIZE)) return E_FAIL;
  *pVal = d->dmPaperSize;
  return S_OK;
}

HRESULT PlotManager::put_PaperSizeCode(int16_t PaperSizeCode) {
  DEVMODEW* d = m_record->devMode();
  if (!d) return E_FAIL;
  d->dmPaperSize = PaperSizeCode;
  d->dmFields |= DM_PAPERSIZE;
  return S_OK;
}

HRESULT PlotManager::get_ExtraSetting(int32_t* pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = m_extraSetting;
  return S_OK;
}

HRESULT PlotManager::put_ExtraSetting(int32_t ExtraSetting) {
  AUTO_PLOT_STATE();
  m_extraSetting = ExtraSetting;
  return S_OK;
}

HRESULT PlotManager::ImportRegPlotProperties() {
  AUTO_PLOT_STATE();
  // 5100 is the record's normal status; an error or a cancelled read becomes E_FAIL. The values
  // land in the shared record, so properties and pens already handed out show them too.
  return m_record->readPlotConfigFromReg() == 5100 ? S_OK : E_FAIL;
}

HRESULT PlotManager::ExportRegPlotProperties() {
  AUTO_PLOT_STATE();
  return m_record->writePlotConfigToReg() == 5100 ? S_OK : E_FAIL;
}

// Unlike get_PlotProperties this makes a new object at each call, whose single reference goes to
// the caller. It edits the same record, so changes made through either object are seen by the
// other.
HRESULT PlotManager::get_RegPlotProperties(IOrvaPlotProperties** pVal) {
  AUTO_PLOT_STATE();
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<PlotProperties>* properties = nullptr;
  if (FAILED(make(&properties))) return E_OUTOFMEMORY;
  properties->setRecord(m_record);
  properties->setLayoutMode(true);
  *pVal = properties;
  return S_OK;
}

// ---- Entry points

// Built once, on the first request, and kept for the whole process: being made after the libraries it
// calls, it goes before them as the process ends, and its destructor stores the record.
PlotManager* autoPlotManagerPtr() {
  // A function-local static is initialised exactly once, even if several threads ask first at the
  // same time. The unique_ptr deletes the manager at process end, whatever its reference count
  // says by then.
  static const std::unique_ptr<ATL::CComObject<PlotManager>> manager = [] {
    AUTO_PLOT_STATE();
    auto made = std::make_unique<ATL::CComObject<PlotManager>>();
    made->AddRef();  // never released: clients' releases never reach zero
    return made;
  }();
  // Lent, not counted: a caller that passes the manager on to a client has to add a reference
  // first.
  return manager.get();
}

// Returns an object with one reference owned by the caller, or null without memory. It has no
// record yet, so its property members answer E_FAIL until setRecord is called.
PlotProperties* CreatePlotProperties() {
  AUTO_PLOT_STATE();
  ATL::CComObject<PlotProperties>* properties = nullptr;
  if (FAILED(make(&properties))) return nullptr;
  properties->setLayoutMode(true);
  return properties;
}
