// The utility object of a document (coclass Utility): the user's answers on the command line, the host's
// conversions of values and coordinates, temporary lines and message boxes.
#pragma once

#include "AutoDocLink.h"
#include "OrvaAuto.h"
#include "Orvalis.h"
#include "OvDoc.h"

// Whether a equals b within the tolerance: relative to b (|a / b - 1|) when |b| is above the tolerance,
// else absolute (|a|). The explorer's view list compares heights and widths with it.
ORVA_AUTO_API bool IsEqualWithTolerance(double a, double b, double tolerance);

// Holds nothing of its own but the link to the document, so setDocument has to run before a member
// that works on the drawing, and such a member still has to test the link each time, since a
// client can keep this object after the drawing closes. The single-thread model counts references
// without interlocking: calls belong on the thread that made the object.
class ORVA_AUTO_API CAutoUtility : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                   public ATL::CComCoClass<CAutoUtility, &ORVA_AUTOMATION::CLSID_Utility>,
                                   public ISupportErrorInfo,
                                   public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaUtility> {
public:
  // ISupportErrorInfo has to stand in the map, or QueryInterface would not find it and a client
  // would not ask for the text of an error. IDispatch is named through IOrvaUtility, the one dual
  // interface here.
  BEGIN_COM_MAP(CAutoUtility)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaUtility)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaUtility)
  END_COM_MAP()

  void setDocument(COrvaDoc* document) { m_document = document; }

  // By the COM convention a client asks this after a failed call, and reads the error object only
  // when the answer for that interface is S_OK.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE Alert(BSTR Message) override;
  HRESULT STDMETHODCALLTYPE AngleFromXAxis(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, double* pVal) override;
  HRESULT STDMETHODCALLTYPE AngleToReal(BSTR Angle, ORVA_AUTOMATION::AngleUnits Unit, double* pVal) override;
  HRESULT STDMETHODCALLTYPE DistanceToReal(BSTR Distance, ORVA_AUTOMATION::DistanceUnits Unit, double* pVal) override;
  // The text comes back as a new BSTR that the client frees; the same holds for the other BSTR
  // results of this class.
  HRESULT STDMETHODCALLTYPE RealToString(double Value, ORVA_AUTOMATION::DistanceUnits Unit, int32_t Precision, BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE AngleToString(double Angle, ORVA_AUTOMATION::AngleUnits Unit, int32_t Precision, BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE Prompt(BSTR TextString) override;
  HRESULT STDMETHODCALLTYPE ConvertUnit(double Value, BSTR From, BSTR To, double* pVal) override;
  HRESULT STDMETHODCALLTYPE EntitySnap(ORVA_AUTOMATION::IOrvaPoint* InputPoint, ORVA_AUTOMATION::ObjectSnapMode SnapMode, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE FindFile(BSTR Name, BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE GetAngle(ORVA_AUTOMATION::IOrvaPoint* Point, BSTR Prompt, double* pVal) override;
  HRESULT STDMETHODCALLTYPE GetCorner(ORVA_AUTOMATION::IOrvaPoint* Point, BSTR Prompt, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE GetDistance(ORVA_AUTOMATION::IOrvaPoint* Point, BSTR Prompt, double* pVal) override;
  // Two results come before the prompt, unlike the other Get members, which put the prompt first
  // or after a base point. The object is handed out as IDispatch because its kind is known only
  // once it is picked; the client queries it for the interface it wants.
  HRESULT STDMETHODCALLTYPE GetEntity(IDispatch** Object, ORVA_AUTOMATION::IOrvaPoint** PickedPoint, BSTR Prompt) override;
  HRESULT STDMETHODCALLTYPE GetSubEntity(IDispatch** Object, ORVA_AUTOMATION::IOrvaPoint** PickedPoint, ORVA_AUTOMATION::IOrvaMatrix** TransMatrix, VARIANT* ContextData, BSTR Prompt) override;
  HRESULT STDMETHODCALLTYPE GetInput(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE GetInteger(BSTR Prompt, int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE GetOrientation(ORVA_AUTOMATION::IOrvaPoint* Point, BSTR Prompt, double* pVal) override;
  HRESULT STDMETHODCALLTYPE GetPoint(ORVA_AUTOMATION::IOrvaPoint* Point, BSTR Prompt, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE GetReal(BSTR Prompt, double* pVal) override;
  HRESULT STDMETHODCALLTYPE GetString(VARIANT_BOOL HasSpaces, BSTR Prompt, BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE TranslateCoordinates(ORVA_AUTOMATION::IOrvaPoint* OriginPoint, ORVA_AUTOMATION::CoordinateSystemTypes From, ORVA_AUTOMATION::CoordinateSystemTypes To, VARIANT_BOOL Disp, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  // The class has no field for the bits or the keywords, so what is set here has to be kept
  // outside this object. GetKeyword takes only a prompt, so its list of words cannot come from its
  // own arguments.
  HRESULT STDMETHODCALLTYPE InitializeUserInput(int32_t Bits, VARIANT Keywords) override;
  HRESULT STDMETHODCALLTYPE GetKeyword(BSTR Prompt, BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE PolarPoint(ORVA_AUTOMATION::IOrvaPoint* Point, double Angle, double Distance, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE PaintLine(ORVA_AUTOMATION::IOrvaPoint* StartPoint, ORVA_AUTOMATION::IOrvaPoint* EndPoint, ORVA_AUTOMATION::IOrvaColor* pColor, VARIANT_BOOL HighlightFlag) override;
  HRESULT STDMETHODCALLTYPE ShowGraphicScreen() override;
  HRESULT STDMETHODCALLTYPE ShowTextScreen() override;
  // A VARIANT_BOOL that is true is -1, not 1: compare the result with VARIANT_FALSE rather than
  // with 1.
  HRESULT STDMETHODCALLTYPE WildCardMatch(BSTR Pattern, BSTR String, VARIANT_BOOL* pVal) override;

private:
  AutoDocLink m_document;  // not owned: null once the drawing closes
};
