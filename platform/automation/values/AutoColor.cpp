// The automation colour object (docs/automation.md, "Colours").
#include "AutoColor.h"

using namespace ORVA_AUTOMATION;

namespace {
BSTR toBstr(const OdString& s) { return SysAllocStringLen(s.c_str(), UINT(s.getLength())); }
OdString fromBstr(BSTR s) { return s ? OdString(s, int(SysStringLen(s))) : OdString(); }
}  // namespace

CAutoColor::CAutoColor(const CAutoColor& other) : m_color(other.m_color) { m_dwRef = other.m_dwRef; }
CAutoColor& CAutoColor::operator=(const CAutoColor& other) {
  m_dwRef = other.m_dwRef;
  m_color = other.m_color;
  return *this;
}
CAutoColor::~CAutoColor() = default;

HRESULT CAutoColor::Init(int32_t value) { return put_EntityColor(value); }

HRESULT CAutoColor::create(int32_t value, IOrvaColor** pVal) {
  *pVal = nullptr;
  ATL::CComObject<CAutoColor>* color = nullptr;
  if (FAILED(ATL::CComObject<CAutoColor>::CreateInstance(&color))) return E_FAIL;
  color->Init(value);
  return color->QueryInterface(IID_IOrvaColor, reinterpret_cast<void**>(pVal));
}

HRESULT CAutoColor::read(IOrvaColor* color, OdCmColor& out) {
  if (!color) return E_POINTER;
  int32_t packed = 0;
  if (FAILED(color->get_EntityColor(&packed))) return E_FAIL;
  out.setColor(static_cast<OdUInt32>(packed));
  return S_OK;
}

HRESULT CAutoColor::put_EntityColor(int32_t eColor) {
  m_color.setColor(static_cast<OdUInt32>(eColor));
  return S_OK;
}
HRESULT CAutoColor::get_EntityColor(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = static_cast<int32_t>(m_color.color());
  return S_OK;
}
HRESULT CAutoColor::get_ColorName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = toBstr(m_color.colorName());
  return S_OK;
}
HRESULT CAutoColor::get_BookName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = toBstr(m_color.bookName());
  return S_OK;
}
HRESULT CAutoColor::SetNames(BSTR ColorName, BSTR BookName) {
  m_color.setNames(fromBstr(ColorName), fromBstr(BookName));
  return S_OK;
}
HRESULT CAutoColor::get_Red(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = m_color.red() & 255;
  return S_OK;
}
HRESULT CAutoColor::get_Blue(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = m_color.blue() & 255;
  return S_OK;
}
HRESULT CAutoColor::get_Green(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = m_color.green() & 255;
  return S_OK;
}
HRESULT CAutoColor::SetRGB(int32_t Red, int32_t Green, int32_t Blue) {
  m_color.setRGB(static_cast<OdUInt8>(Red), static_cast<OdUInt8>(Green), static_cast<OdUInt8>(Blue));
  return S_OK;
}
HRESULT CAutoColor::put_ColorMethod(OvColorMethod Flags) {
  m_color.setColorMethod(static_cast<OdCmEntityColor::ColorMethod>(Flags));
  return S_OK;
}
HRESULT CAutoColor::get_ColorMethod(OvColorMethod* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = static_cast<OvColorMethod>(m_color.colorMethod());
  return S_OK;
}
HRESULT CAutoColor::get_ColorIndex(Colors* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = static_cast<Colors>(static_cast<OdUInt16>(m_color.colorIndex()));
  return S_OK;
}
// The kit refuses indices outside 0..257 (the -1 and -2 of the enumeration among them): E_INVALIDARG,
// the colour unchanged.
HRESULT CAutoColor::put_ColorIndex(Colors color) {
  try {
    m_color.setColorIndex(static_cast<OdInt16>(static_cast<OdUInt16>(color)));
  } catch (...) {
    return E_INVALIDARG;
  }
  return S_OK;
}
HRESULT CAutoColor::SetColorBookColor(BSTR BookName, BSTR ColorName) { return SetNames(ColorName, BookName); }
