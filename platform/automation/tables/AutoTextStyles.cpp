// The text-style, coordinate-system and registered-application records.
#include "AutoTables.h"
#include "AutoValues.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;

namespace {
using Style = OdDbTextStyleTableRecord;

// Sizes and the width factor: a value below 0 is E_INVALIDARG with nothing written (0 is a size).
HRESULT putNotNegative(const OdDbObjectPtr& object, double value, void (Style::*set)(double)) {
  // The range is tested before the object, so a negative value is E_INVALIDARG even on a wrapper
  // that holds no object.
  if (value < 0.0) return E_INVALIDARG;
  return autoent::edit<Style>(object, [&](Style* r) -> HRESULT {
    (r->*set)(value);
    return S_OK;
  });
}
}  // namespace

// ---- text style

HRESULT CAutoTextStyle::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, Style::desc());
}

// Narrower than the base method: an object that kitAs does not take for a text style ends in
// E_FAIL here, before the base reads any data.
HRESULT CAutoTextStyle::GetXData(BSTR AppName, VARIANT* TypeArray, VARIANT* DataArray) {
  if (!TypeArray || !DataArray) return E_POINTER;
  if (!autoent::kitAs<Style>(m_object)) return E_FAIL;
  return CAutoTableItem::GetXData(AppName, TypeArray, DataArray);
}

HRESULT CAutoTextStyle::get_BigFontFile(BSTR* pVal) {
  return autoent::getString<Style>(m_object, pVal, &Style::bigFontFileName);
}
HRESULT CAutoTextStyle::put_BigFontFile(BSTR v) { return autoent::putString<Style>(m_object, v, &Style::setBigFontFileName); }
HRESULT CAutoTextStyle::get_FontFile(BSTR* pVal) { return autoent::getString<Style>(m_object, pVal, &Style::fileName); }
HRESULT CAutoTextStyle::put_FontFile(BSTR v) { return autoent::putString<Style>(m_object, v, &Style::setFileName); }
HRESULT CAutoTextStyle::get_Height(double* pVal) { return autoent::getReal<Style>(m_object, pVal, &Style::textSize); }
HRESULT CAutoTextStyle::put_Height(double v) { return putNotNegative(m_object, v, &Style::setTextSize); }
HRESULT CAutoTextStyle::get_LastHeight(double* pVal) { return autoent::getReal<Style>(m_object, pVal, &Style::priorSize); }
HRESULT CAutoTextStyle::put_LastHeight(double v) { return putNotNegative(m_object, v, &Style::setPriorSize); }
HRESULT CAutoTextStyle::get_ObliqueAngle(double* pVal) {
  return autoent::getReal<Style>(m_object, pVal, &Style::obliquingAngle);
}
// Does not go through putNotNegative: an angle may be negative, and it reaches the setter as
// given.
HRESULT CAutoTextStyle::put_ObliqueAngle(double v) {
  return autoent::edit<Style>(m_object, [&](Style* r) -> HRESULT {
    r->setObliquingAngle(v);
    return S_OK;
  });
}
// xScale is a factor on the width of the characters, not a length, so 1 is normal width.
HRESULT CAutoTextStyle::get_Width(double* pVal) { return autoent::getReal<Style>(m_object, pVal, &Style::xScale); }
HRESULT CAutoTextStyle::put_Width(double v) { return putNotNegative(m_object, v, &Style::setXScale); }

// The record's text-generation flags: bit 2 backwards, bit 4 upside down (the kit keeps them as its flag
// bits, the others untouched).
constexpr OdUInt8 kGenerationBits = 2 | 4;

// The other flag bits are masked out of the answer: a record with flag bits 7 gives 6, one with 1
// gives 0.
HRESULT CAutoTextStyle::get_TextGenerationFlag(TextFlag* pVal) {
  if (!pVal) return E_POINTER;
  return autoent::read<Style>(m_object, [&](Style* r) -> HRESULT {
    *pVal = static_cast<TextFlag>(r->flagBits() & kGenerationBits);
    return S_OK;
  });
}
// Bits 2 and 4 of the argument; its other bits are not looked at.
HRESULT CAutoTextStyle::put_TextGenerationFlag(TextFlag value) {
  const OdUInt8 flags = static_cast<OdUInt8>(static_cast<int32_t>(value) & kGenerationBits);
  return autoent::edit<Style>(m_object, [&](Style* r) -> HRESULT {
    // Reads and writes the flags in one edit so that bits outside the mask survive: flag bits 5
    // and argument 2 give (5 & ~6) | 2 = 3, which clears bit 4, sets bit 2 and keeps bit 1. The
    // cast is needed because ~ and | work on int.
    r->setFlagBits(static_cast<OdUInt8>((r->flagBits() & ~kGenerationBits) | flags));
    return S_OK;
  });
}

HRESULT CAutoTextStyle::get_Shape(VARIANT_BOOL* pVal) { return autoent::getBool<Style>(m_object, pVal, &Style::isShapeFile); }
HRESULT CAutoTextStyle::put_Shape(VARIANT_BOOL v) {
  return autoent::edit<Style>(m_object, [&](Style* r) -> HRESULT {
    // VARIANT_TRUE is -1, so another nonzero value, such as 1, counts as false.
    r->setIsShapeFile(v == VARIANT_TRUE);
    return S_OK;
  });
}

// ---- user coordinate system

using Ucs = OdDbUCSTableRecord;

HRESULT CAutoUCS::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, Ucs::desc());
}

HRESULT CAutoUCS::get_Origin(IOrvaPoint** pVal) { return autoent::getPoint<Ucs>(m_object, pVal, &Ucs::origin); }
// No point is the origin (0, 0, 0).
HRESULT CAutoUCS::put_Origin(IOrvaPoint* value) {
  const OdGePoint3d p = autoent::readPoint(value);
  return autoent::edit<Ucs>(m_object, [&](Ucs* r) -> HRESULT {
    r->setOrigin(p);
    return S_OK;
  });
}
HRESULT CAutoUCS::get_Xvector(IOrvaVector** pVal) { return autoent::getVector<Ucs>(m_object, pVal, &Ucs::xAxis); }
HRESULT CAutoUCS::get_Yvector(IOrvaVector** pVal) { return autoent::getVector<Ucs>(m_object, pVal, &Ucs::yAxis); }
// Axes as given, neither normalised nor checked; no vector is the zero vector.
HRESULT CAutoUCS::put_Xvector(IOrvaVector* value) {
  const OdGeVector3d v = value ? autoent::readVector(value, OdGeVector3d()) : OdGeVector3d();
  // X is passed on without a look at Y, so the two need not be perpendicular. get_Zvector and
  // GetUCSMatrix compute from whatever pair the record holds when they are called.
  return autoent::edit<Ucs>(m_object, [&](Ucs* r) -> HRESULT {
    r->setXAxis(v);
    return S_OK;
  });
}
HRESULT CAutoUCS::put_Yvector(IOrvaVector* value) {
  const OdGeVector3d v = value ? autoent::readVector(value, OdGeVector3d()) : OdGeVector3d();
  return autoent::edit<Ucs>(m_object, [&](Ucs* r) -> HRESULT {
    r->setYAxis(v);
    return S_OK;
  });
}
// X × Y, not normalised.
HRESULT CAutoUCS::get_Zvector(IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGeVector3d z;
  // The length of Z is that of the cross product: X (2, 0, 0) and Y (0, 3, 0) give (0, 0, 6). The
  // client's vector object is made after the read is over, and pVal stays null if the read fails.
  const HRESULT hr = autoent::read<Ucs>(m_object, [&](Ucs* r) -> HRESULT {
    z = r->xAxis().crossProduct(r->yAxis());
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newVector(z, pVal);
}

// Columns X, Y, X × Y and the origin: user coordinates to world coordinates.
HRESULT CAutoUCS::GetUCSMatrix(IOrvaMatrix** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGeVector3d x, y, z;
  OdGePoint3d o;
  // Axes and origin are taken in one read, so the matrix reflects a single state of the record.
  HRESULT hr = autoent::read<Ucs>(m_object, [&](Ucs* r) -> HRESULT {
    x = r->xAxis();
    y = r->yAxis();
    z = x.crossProduct(y);
    o = r->origin();
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  ATL::CComObject<CAutoMatrix>* m = nullptr;
  if (FAILED(ATL::CComObject<CAutoMatrix>::CreateInstance(&m)) || !m) return E_FAIL;
  // CreateInstance hands back an object with a reference count of 0. This reference keeps it alive
  // while it is filled; QueryInterface then adds the client's, and the Release below drops ours,
  // which destroys the object if QueryInterface failed.
  m->AddRef();
  // The translation sits in the last column, for column vectors. With X (0, 1, 0), Y (-1, 0, 0)
  // and origin (10, 20, 0), the user point (2, 0, 0) goes to (0*2 + 10, 1*2 + 20, 0) = (10, 22,
  // 0). Axes that are not of unit length also scale: X (2, 0, 0) doubles distances along X.
  const double rows[4][4] = {{x.x, y.x, z.x, o.x}, {x.y, y.y, z.y, o.y}, {x.z, y.z, z.z, o.z}, {0, 0, 0, 1}};
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t col = 0; col < 4; ++col) m->SetValue(row, col, rows[row][col]);
  hr = m->QueryInterface(ORVA_UUIDOF(IOrvaMatrix), reinterpret_cast<void**>(pVal));
  m->Release();
  return hr;
}

// ---- registered application

HRESULT CAutoRegisteredApplication::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbRegAppTableRecord::desc());
}
