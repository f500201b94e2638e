// The hatch wrapper.
#include <cmath>

#include "AutoDoc.h"
#include "AutoEntities.h"
#include "DbHatch.h"
#include "EntityUtil.h"
#include "OvEdSelectionSet.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::getReal;
using autoent::read;

namespace {

// Angle, scale and spacing: any finite number goes to the kit as it is.
HRESULT putPattern(const OdDbObjectPtr& object, double value, void (OdDbHatch::*set)(double)) {
  // NaN and both infinities stop here, before the hatch is touched; 0 and -2.5 pass.
  if (!std::isfinite(value)) return E_INVALIDARG;
  return edit<OdDbHatch>(object, [&](OdDbHatch* h) -> HRESULT {
    (h->*set)(value);
    return S_OK;
  });
}

// A C++ bool converts to 1, but the automation True is -1, so the flag is mapped by hand; a plain
// assignment would give the client a value that does not equal VARIANT_TRUE.
HRESULT getFlag(const OdDbObjectPtr& object, VARIANT_BOOL* pVal, bool (OdDbHatch::*flag)() const) {
  if (!pVal) return E_POINTER;
  return read<OdDbHatch>(object, [&](OdDbHatch* h) -> HRESULT {
    *pVal = (h->*flag)() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

// The BSTR's own length bounds the comparison, so the whole name must match: "User" and "_uSeR"
// are equal, "USER1" is not. CompareStringW returns 0 when it fails, which counts as no match.
bool isUserName(BSTR name) {
  for (const char16_t* user : {u"USER", u"_USER"})
    if (CompareStringW(0, NORM_IGNORECASE, name, int32_t(SysStringLen(name)), user, -1) == CSTR_EQUAL) return true;
  return false;
}

}  // namespace

HRESULT CAutoHatch::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbHatch::desc());
}

HRESULT CAutoHatch::get_AssociativeHatch(VARIANT_BOOL* pVal) {
  return getFlag(m_object, pVal, &OdDbHatch::associative);
}

HRESULT CAutoHatch::get_Normal(IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // Filled inside the read and wrapped after it, so no vector object is created when the read
  // fails.
  OdGeVector3d n;
  HRESULT hr = read<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    n = h->normal();
    return S_OK;
  });
  return FAILED(hr) ? hr : autoent::newVector(n, pVal);
}

// Each coordinate starts as 1: one that cannot be read keeps it. A vector the kit refuses is E_FAIL.
HRESULT CAutoHatch::put_Normal(IOrvaVector* Normal) {
  if (!Normal) return E_POINTER;
  // With x = 0, y = 0 and an unreadable z this gives (0, 0, 1).
  const OdGeVector3d n = autoent::readVector(Normal, OdGeVector3d(1, 1, 1));
  // A zero vector passes this test, its three parts being finite, and is left to the kit.
  if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return E_INVALIDARG;
  return edit<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    h->setNormal(n);
    return S_OK;
  });
}

HRESULT CAutoHatch::get_HatchStyle(HatchStyle* pVal) {
  if (!pVal) return E_POINTER;
  // The kit's number is cast, not mapped, here and in the setter, so the two enumerations must
  // keep equal values.
  return read<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    *pVal = HatchStyle(h->hatchStyle());
    return S_OK;
  });
}

HRESULT CAutoHatch::put_HatchStyle(HatchStyle style) {
  // A client can send any integer in an enum argument. The test needs Normal to be the lowest
  // value and Ignore the highest.
  if (style < vovHatchStyleNormal || style > vovHatchStyleIgnore) return E_INVALIDARG;
  return edit<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    h->setHatchStyle(OdDbHatch::HatchStyle(style));
    return S_OK;
  });
}

HRESULT CAutoHatch::get_PatternAngle(double* pVal) {
  return getReal<OdDbHatch>(m_object, pVal, &OdDbHatch::patternAngle);
}
HRESULT CAutoHatch::put_PatternAngle(double PatternAngle) {
  return putPattern(m_object, PatternAngle, &OdDbHatch::setPatternAngle);
}

HRESULT CAutoHatch::get_PatternDouble(VARIANT_BOOL* pVal) {
  return getFlag(m_object, pVal, &OdDbHatch::patternDouble);
}

// Only the automation True sets it.
HRESULT CAutoHatch::put_PatternDouble(VARIANT_BOOL PatternDouble) {
  return edit<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    // A client that sends 1 for true clears the flag, since VARIANT_TRUE is -1.
    h->setPatternDouble(PatternDouble == VARIANT_TRUE);
    return S_OK;
  });
}

HRESULT CAutoHatch::get_PatternName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    *pVal = autoent::toBstr(h->patternName());
    return S_OK;
  });
}

// USER or _USER in any case is the user-defined pattern "_USER"; any other name a predefined one.
HRESULT CAutoHatch::put_PatternName(BSTR PatternName) {
  if (!PatternName || SysStringLen(PatternName) == 0) return E_INVALIDARG;
  // Decided once and used for both the name and the type, so the two cannot disagree: "user" gives
  // kUserDefined with "_USER", "BRICK" gives kPreDefined with "BRICK". Setting a name therefore
  // replaces the type as well, a custom one included.
  const bool user = isUserName(PatternName);
  const OdString name = user ? OdString(u"_USER") : autoent::fromBstr(PatternName);
  return edit<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    h->setPattern(user ? OdDbHatch::kUserDefined : OdDbHatch::kPreDefined, name);
    return S_OK;
  });
}

HRESULT CAutoHatch::get_PatternScale(double* pVal) {
  return getReal<OdDbHatch>(m_object, pVal, &OdDbHatch::patternScale);
}
HRESULT CAutoHatch::put_PatternScale(double PatternScale) {
  return putPattern(m_object, PatternScale, &OdDbHatch::setPatternScale);
}
HRESULT CAutoHatch::get_PatternSpace(double* pVal) {
  return getReal<OdDbHatch>(m_object, pVal, &OdDbHatch::patternSpace);
}
HRESULT CAutoHatch::put_PatternSpace(double PatternSpace) {
  return putPattern(m_object, PatternSpace, &OdDbHatch::setPatternSpace);
}

HRESULT CAutoHatch::get_PatternType(HatchType* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    *pVal = HatchType(h->patternType());
    return S_OK;
  });
}

// The type changes, the name stays.
HRESULT CAutoHatch::put_PatternType(HatchType PatternType) {
  if (PatternType < vovHatchPatternTypeUserDefined || PatternType > vovHatchPatternTypeCustomDefined)
    return E_INVALIDARG;
  return edit<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    // The kit sets type and name together, so the present name is read back and passed in again.
    // To reach a custom type through the properties, put the name first and the type second; the
    // other order ends as predefined or user-defined.
    h->setPattern(OdDbHatch::HatchPatternType(PatternType), h->patternName());
    return S_OK;
  });
}

// As the client gives them; a type the kit refuses is E_FAIL.
HRESULT CAutoHatch::SetPattern(HatchType Type, BSTR PatternName) {
  return edit<OdDbHatch>(m_object, [&](OdDbHatch* h) -> HRESULT {
    h->setPattern(OdDbHatch::HatchPatternType(Type), autoent::fromBstr(PatternName));
    return S_OK;
  });
}

// The seed points (x and y) are set first and stay whatever follows; the host's document then makes the
// boundary from the closed curves of the set, and its result is the answer.
HRESULT CAutoHatch::ApplyHatch(IOrvaSelectionSet* ObjectsToHatch, IOrvaPoints* SeedPoints) {
  if (!ObjectsToHatch) return E_INVALIDARG;
  OdDbHatch* hatch = autoent::kitAs<OdDbHatch>(m_object);
  if (!hatch) return E_FAIL;
  if (SeedPoints) {
    int32_t count = 0;
    if (FAILED(SeedPoints->get_Count(&count))) return E_INVALIDARG;
    HRESULT hr = autoent::guarded([&]() -> HRESULT {
      hatch->upgradeOpen();
      for (int32_t i = 0; i < count; ++i) {
        IOrvaPoint* p = nullptr;
        if (FAILED(SeedPoints->Item(i, &p)) || !p) return E_INVALIDARG;
        const OdGePoint3d at = autoent::readPoint(p);
        // Released before the kit call, so the reference is not lost if that call does not return
        // normally.
        p->Release();
        // z is dropped: (3, 4, 5) becomes the seed (3, 4).
        hatch->setSeedPointAt(i, OdGePoint2d(at.x, at.y));
      }
      return S_OK;
    });
    if (FAILED(hr)) return hr;
  }
  if (!m_document) return E_FAIL;
  int64_t hostSet[2] = {0, 0};
  if (FAILED(CAutoDoc::buildHostSelectionSet(ObjectsToHatch, hostSet, m_document))) return E_FAIL;
  // Guarded so that control comes back here and the host set is freed whether the hatching
  // succeeds or not.
  const int32_t result = autoent::guarded([&]() -> HRESULT {
    // Needed again, because the first upgradeOpen is skipped when there are no seed points.
    hatch->upgradeOpen();
    return m_document->hatchObjects(hostSet, hatch);
  });
  ovedSSFree(hostSet);
  return result;
}
