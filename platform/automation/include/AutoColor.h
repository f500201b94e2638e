// The automation colour: a free value object holding one kit colour. Objects with a colour hand out a
// new one holding a copy and take one back on put; changing it never changes where it came from.
#pragma once

#include "DbCmColor.h"
#include "OrvaAuto.h"
#include "Orvalis.h"

class ORVA_AUTO_API CAutoColor : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                 public ATL::CComCoClass<CAutoColor, &ORVA_AUTOMATION::CLSID_color>,
                                 public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaColor> {
public:
  CAutoColor() = default;
  CAutoColor(const CAutoColor& other);
  CAutoColor& operator=(const CAutoColor& other);
  virtual ~CAutoColor();

  BEGIN_COM_MAP(CAutoColor)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaColor)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaColor)
  END_COM_MAP()

  // The packed value, as the EntityColor put sets it.
  HRESULT Init(int32_t value);
  const OdCmColor& color() const { return m_color; }

  // A new colour object holding the packed value, with one reference; E_FAIL when none can be made.
  static HRESULT create(int32_t value, ORVA_AUTOMATION::IOrvaColor** pVal);
  // The kit colour a client's colour stands for (its packed value, all that travels): E_POINTER for none,
  // E_FAIL when the value cannot be read, so a put changes nothing rather than taking a colour never given.
  static HRESULT read(ORVA_AUTOMATION::IOrvaColor* color, OdCmColor& out);

  HRESULT STDMETHODCALLTYPE put_EntityColor(int32_t eColor) override;
  HRESULT STDMETHODCALLTYPE get_EntityColor(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_ColorName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_BookName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE SetNames(BSTR ColorName, BSTR BookName) override;
  HRESULT STDMETHODCALLTYPE get_Red(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Blue(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Green(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE SetRGB(int32_t Red, int32_t Green, int32_t Blue) override;
  HRESULT STDMETHODCALLTYPE put_ColorMethod(ORVA_AUTOMATION::OvColorMethod Flags) override;
  HRESULT STDMETHODCALLTYPE get_ColorMethod(ORVA_AUTOMATION::OvColorMethod* pVal) override;
  HRESULT STDMETHODCALLTYPE get_ColorIndex(ORVA_AUTOMATION::Colors* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ColorIndex(ORVA_AUTOMATION::Colors color) override;
  HRESULT STDMETHODCALLTYPE SetColorBookColor(BSTR BookName, BSTR ColorName) override;

private:
  OdCmColor m_color;
};
