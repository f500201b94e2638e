// The plot manager of the process and the objects it hands out: the plot properties, the pen table and
// its pens. All of them edit the one plot settings record the manager holds; with "use settings from
// layout" on, a change also goes to the current layout of the active drawing.
#pragma once

#include <string>
#include <vector>

#include "OrvaAuto.h"
#include "Orvalis.h"
#include "PlotCfg.h"

namespace ORVA_AUTOMATION {

// Gives COM clients access to plot settings that live in a single PlotCfg. Control runs downwards:
// the manager hands out the properties object, that object hands out the pen table, and the table
// hands out single pens. Each of the four classes keeps a SmartPointer to the record rather than a
// copy of its values, so a value written through one object is seen by the others that share the
// record. Properties, pen tables and pens start without a record, so setRecord or bind has to run
// before their properties are used. CComSingleThreadModel counts references without interlocked
// operations, so the objects must stay in one apartment.
class ORVA_AUTO_API PlotProperties : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                     public ATL::CComCoClass<PlotProperties, &CLSID_PlotProperties>,
                                     public ATL::IDispatchImpl<IOrvaPlotProperties> {
public:
  // ATL answers a query for IUnknown with the first entry, so the object's own interface stays on
  // top and the identity of the object stays the same. The second entry routes IDispatch through
  // that interface, which gives scripts its members by name.
  BEGIN_COM_MAP(PlotProperties)
  COM_INTERFACE_ENTRY(IOrvaPlotProperties)
  COM_INTERFACE_ENTRY2(IDispatch, IOrvaPlotProperties)
  END_COM_MAP()

  void setRecord(const SmartPointer<PlotCfg>& record) { m_record = record; }
  // Sets only this object's flag. PlotManager keeps a flag of its own in m_useSettingsFromLayout,
  // and storing one does not alter the other, so code that changes the mode has to pass it on
  // here.
  void setLayoutMode(bool on) { m_layoutMode = on ? 1 : 0; }
  bool layoutMode() const { return m_layoutMode != 0; }
  // The custom ratio, also on the current layout in layout mode; false when that layout cannot be had.
  bool InternalSetCustomScale(double numerator, double denominator);

  HRESULT STDMETHODCALLTYPE get_PenWidth(float* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PenWidth(float PenWidth) override;
  HRESULT STDMETHODCALLTYPE get_StandardScale(OvPlotScale* pVal) override;
  HRESULT STDMETHODCALLTYPE put_StandardScale(OvPlotScale StandardScale) override;
  HRESULT STDMETHODCALLTYPE get_Rotate(int16_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Rotate(int16_t Rotate) override;
  HRESULT STDMETHODCALLTYPE get_OptimizeLevel(int16_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_OptimizeLevel(int16_t OptimizeLevel) override;
  // Has no put counterpart, so clients can only read it.
  HRESULT STDMETHODCALLTYPE get_Version(float* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Units(OvPlotPaperUnits* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Units(OvPlotPaperUnits Units) override;
  HRESULT STDMETHODCALLTYPE get_OriginX(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_OriginX(double OriginX) override;
  HRESULT STDMETHODCALLTYPE get_OriginY(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_OriginY(double OriginY) override;
  // Hands out an interface pointer. By the COM rule the reference that comes with it belongs to
  // the caller, who releases it.
  HRESULT STDMETHODCALLTYPE get_Pens(IOrvaPlotterPens** pVal) override;
  // A BSTR handed out through pVal becomes the caller's and is freed with SysFreeString, while one
  // passed to a put method stays the caller's own.
  HRESULT STDMETHODCALLTYPE get_StyleSheet(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_StyleSheet(BSTR StyleSheet) override;
  HRESULT STDMETHODCALLTYPE get_PlotCfg(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PlotCfg(BSTR PlotCfg) override;
  // VARIANT_TRUE is -1, not 1. Compare a VARIANT_BOOL with VARIANT_FALSE: a test for == 1 would
  // take a true value for false.
  HRESULT STDMETHODCALLTYPE get_UseLWeight(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_UseLWeight(VARIANT_BOOL UseLWeight) override;
  HRESULT STDMETHODCALLTYPE get_ScaleLWeight(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ScaleLWeight(VARIANT_BOOL ScaleLWeight) override;
  HRESULT STDMETHODCALLTYPE GetCustomScale(double* Numerator, double* Denominator) override;
  // The client's form of InternalSetCustomScale: it answers with an HRESULT where the internal one
  // returns a bool. Both parts of the ratio go in one call, so no reader meets a new numerator
  // beside an old denominator.
  HRESULT STDMETHODCALLTYPE SetCustomScale(double Numerator, double Denominator) override;
  HRESULT STDMETHODCALLTYPE get_UseStandardScale(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_UseStandardScale(VARIANT_BOOL UseStandardScale) override;

private:
  SmartPointer<PlotCfg> m_record;
  // Starts at 1, the same as the manager's flag, so a new object is in layout mode until
  // setLayoutMode(false) is called.
  uint8_t m_layoutMode = 1;
};

// The pen table as a collection. It keeps no list of pens, only the record, and gives out
// PlotterPen objects typed by their interface. It has no CComCoClass base and so no CLSID of its
// own; clients get it from get_Pens.
class ORVA_AUTO_API PlotterPens : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                  public ATL::IDispatchImpl<IOrvaPlotterPens> {
public:
  BEGIN_COM_MAP(PlotterPens)
  COM_INTERFACE_ENTRY(IOrvaPlotterPens)
  COM_INTERFACE_ENTRY2(IDispatch, IOrvaPlotterPens)
  END_COM_MAP()

  void setRecord(const SmartPointer<PlotCfg>& record) { m_record = record; }

  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  // Index is a VARIANT, so its type must be looked at before a number is taken from it. The pen
  // handed out carries its own reference for the caller.
  HRESULT STDMETHODCALLTYPE get_Item(VARIANT Index, IOrvaPlotterPen** pVal) override;

private:
  SmartPointer<PlotCfg> m_record;
};

// One pen, held as a record and a position in it, not as a copy of the pen's values. Two
// PlotterPen objects bound to the same record and index therefore stand for the same pen.
class ORVA_AUTO_API PlotterPen : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                 public ATL::CComCoClass<PlotterPen, &CLSID_PlotterPen>,
                                 public ATL::IDispatchImpl<IOrvaPlotterPen> {
public:
  BEGIN_COM_MAP(PlotterPen)
  COM_INTERFACE_ENTRY(IOrvaPlotterPen)
  COM_INTERFACE_ENTRY2(IDispatch, IOrvaPlotterPen)
  END_COM_MAP()

  void bind(const SmartPointer<PlotCfg>& record, int32_t index) {
    // Record and index are set together because an index means something only within its record.
    // The SmartPointer copy lets the pen keep its record after the table that handed it out is
    // released.
    m_record = record;
    // Stored without a range check, so a bad index is not noticed at this point.
    m_index = index;
  }

  HRESULT STDMETHODCALLTYPE get_Weight(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Weight(double Weight) override;
  HRESULT STDMETHODCALLTYPE get_Number(int16_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Number(int16_t Number) override;
  HRESULT STDMETHODCALLTYPE get_Linetype(int16_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Linetype(int16_t Linetype) override;

private:
  // Finds the settings anew from m_record and m_index. The result is a raw pointer that carries no
  // ownership, so use it at once and do not store it.
  PenSettings* pen();
  SmartPointer<PlotCfg> m_record;
  int32_t m_index = 0;
};

// Holds the record and serves it in two ways: through COM interfaces to clients, and through plain
// C++ members to code that has the class itself. The C++ members return references and raw
// pointers and add no COM reference.
class ORVA_AUTO_API PlotManager : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                  public ATL::CComCoClass<PlotManager, &CLSID_PlotProperties>,
                                  public ATL::IDispatchImpl<IOrvaPlotManager>,
                                  public IOrvaPlotRegManager,
                                  public ISupportErrorInfo {
public:
  // IDispatch goes through IOrvaPlotManager, so late-bound scripts see that interface's members.
  // IOrvaPlotRegManager has to be asked for by QueryInterface. ISupportErrorInfo is listed because
  // clients query for it before they rely on the error information of a failed call.
  BEGIN_COM_MAP(PlotManager)
  COM_INTERFACE_ENTRY(IOrvaPlotManager)
  COM_INTERFACE_ENTRY2(IDispatch, IOrvaPlotManager)
  COM_INTERFACE_ENTRY(IOrvaPlotRegManager)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  END_COM_MAP()

  PlotManager();
  virtual ~PlotManager();

  // A failed plot to file leaves its reason as error information of IOrvaPlotManager.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

  // Returns a reference to the member itself, valid only while the manager lives. Copy the
  // SmartPointer to keep the record longer.
  const SmartPointer<PlotCfg>& record() const { return m_record; }
  const std::vector<std::u16string>& layoutsToPlot() const { return m_layouts; }
  bool useSettingsFromLayout() const { return m_useSettingsFromLayout != 0; }

  // This and the three device mode calls below pass straight to the record, so m_record must hold
  // one when they are called.
  bool getSystemDefaultPrinterSettings() { return m_record->getSystemDefaultPrinterSettings(); }
  bool getDevMode(DEVMODEW* settings) { return m_record->getDevMode(settings); }
  // A raw pointer into data the caller does not own. A DEVMODEW can be followed by dmDriverExtra
  // bytes of driver data, so a full copy takes dmSize + dmDriverExtra bytes, not sizeof(DEVMODEW).
  DEVMODEW* devMode() const { return m_record->devMode(); }
  // Settings and printer name travel together because the private part of a DEVMODEW has meaning
  // only to the driver that wrote it.
  bool setDevMode(const DEVMODEW* settings, const OvString& printerName) {
    return m_record->setDevMode(settings, printerName);
  }

  HRESULT STDMETHODCALLTYPE get_PlotProperties(IOrvaPlotProperties** pVal) override;
  HRESULT STDMETHODCALLTYPE ImportPlotProperties(BSTR FileName) override;
  HRESULT STDMETHODCALLTYPE ExportPlotProperties(BSTR FileName) override;
  HRESULT STDMETHODCALLTYPE PlotToDevice() override;
  HRESULT STDMETHODCALLTYPE Preview() override;
  HRESULT STDMETHODCALLTYPE get_Area(PrintArea* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Area(PrintArea Area) override;
  HRESULT STDMETHODCALLTYPE get_HideLines(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_HideLines(VARIANT_BOOL HideLines) override;
  HRESULT STDMETHODCALLTYPE get_PaperOrientation(Orientation* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PaperOrientation(Orientation PaperOrientation) override;
  HRESULT STDMETHODCALLTYPE get_Header(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Header(BSTR Header) override;
  HRESULT STDMETHODCALLTYPE get_Footer(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Footer(BSTR Footer) override;
  HRESULT STDMETHODCALLTYPE get_OnlyWindowArea(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_OnlyWindowArea(VARIANT_BOOL OnlyWindowArea) override;
  HRESULT STDMETHODCALLTYPE get_View(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_View(BSTR View) override;
  HRESULT STDMETHODCALLTYPE GetWindow(double* FromX, double* FromY, double* ToX, double* ToY) override;
  HRESULT STDMETHODCALLTYPE SetWindow(double FromX, double FromY, double ToX, double ToY) override;
  HRESULT STDMETHODCALLTYPE GetPaperSize(double* Length, double* Width) override;
  HRESULT STDMETHODCALLTYPE SetPaperSize(double Length, double Width) override;
  HRESULT STDMETHODCALLTYPE get_CenterOnPage(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_CenterOnPage(VARIANT_BOOL CenterOnPage) override;
  HRESULT STDMETHODCALLTYPE get_Printer(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Printer(BSTR Printer) override;
  // Takes a VARIANT so that scripts can pass an array. C++ code reads the chosen layouts through
  // layoutsToPlot().
  HRESULT STDMETHODCALLTYPE SetLayoutsToPlot(VARIANT layoutList) override;
  HRESULT STDMETHODCALLTYPE get_UseSettingsFromLayout(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_UseSettingsFromLayout(VARIANT_BOOL UseSettingsFromLayout) override;
  HRESULT STDMETHODCALLTYPE PlotToFile(BSTR plotFile) override;
  HRESULT STDMETHODCALLTYPE get_NumberOfCopies(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_NumberOfCopies(int32_t NumberOfCopies) override;
  HRESULT STDMETHODCALLTYPE get_QuietErrorMode(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_QuietErrorMode(VARIANT_BOOL QuietErrorMode) override;
  HRESULT STDMETHODCALLTYPE get_BatchPlotProgress(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_BatchPlotProgress(VARIANT_BOOL BatchPlotProgress) override;
  HRESULT STDMETHODCALLTYPE StartBatchMode(int32_t entryCount) override;
  HRESULT STDMETHODCALLTYPE SetActivePlotSettingsToCurrentLayout() override;

  // For callers that hold the class itself.
  virtual HRESULT get_PlotStampOn(VARIANT_BOOL* pVal);
  // These members belong to no COM interface and lack STDMETHODCALLTYPE, so neither QueryInterface
  // nor a script reaches them. They are virtual: reordering them moves their vtable slots and
  // breaks callers built against the old order.
  virtual HRESULT put_PlotStampOn(VARIANT_BOOL PlotStampOn);
  virtual HRESULT get_PaperSizeCode(int16_t* pVal);
  virtual HRESULT put_PaperSizeCode(int16_t PaperSizeCode);
  virtual HRESULT get_ExtraSetting(int32_t* pVal);
  virtual HRESULT put_ExtraSetting(int32_t ExtraSetting);

  HRESULT STDMETHODCALLTYPE ImportRegPlotProperties() override;
  HRESULT STDMETHODCALLTYPE ExportRegPlotProperties() override;
  HRESULT STDMETHODCALLTYPE get_RegPlotProperties(IOrvaPlotProperties** pVal) override;

private:
  SmartPointer<PlotCfg> m_record;
  // A plain pointer, null at first. Unlike m_record it is not released by member destruction, so
  // any reference it holds has to be released explicitly.
  IOrvaPlotProperties* m_properties = nullptr;
  uint8_t m_useSettingsFromLayout = 1;
  // Owned copies of the strings, which stay valid after the client frees the array it passed.
  std::vector<std::u16string> m_layouts;
  int32_t m_extraSetting = -1;
};

}  // namespace ORVA_AUTOMATION

extern "C" {
// The plot manager of the process, made on first use; no reference is added for the caller.
ORVA_AUTO_API ORVA_AUTOMATION::PlotManager* autoPlotManagerPtr();
// A new properties object in layout mode holding no record (its members answer E_FAIL), with one
// reference for the caller.
ORVA_AUTO_API ORVA_AUTOMATION::PlotProperties* CreatePlotProperties();
}
