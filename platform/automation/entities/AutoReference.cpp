// The external reference wrapper and the members it shares with the block insert's.
#include "AutoEntities.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "EntityUtil.h"
#include "Ge/GeScale3d.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::read;

// ---- the members a block reference's wrappers share

// No point: the origin.
HRESULT autoInsertPutInsertionPoint(const OdDbObjectPtr& object, IOrvaPoint* point) {
  const OdGePoint3d at = autoent::readPoint(point);
  return edit<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    r->setPosition(at);
    return S_OK;
  });
}

HRESULT autoInsertGetNormal(const OdDbObjectPtr& object, IOrvaVector** pVal) {
  return autoent::getVector(object, pVal, &OdDbBlockReference::normal);
}

HRESULT autoInsertGetRotation(const OdDbObjectPtr& object, double* pVal) {
  return autoent::getReal<OdDbBlockReference>(object, pVal, &OdDbBlockReference::rotation);
}

HRESULT autoInsertPutRotation(const OdDbObjectPtr& object, double rotation) {
  return autoent::putReal<OdDbBlockReference>(object, rotation, true, &OdDbBlockReference::setRotation);
}

HRESULT autoInsertGetScale(const OdDbObjectPtr& object, int axis, double* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    const OdGeScale3d s = r->scaleFactors();
    *pVal = axis == 0 ? s.sx : axis == 1 ? s.sy : s.sz;
    return S_OK;
  });
}

// One factor replaced, the other two written back as they were.
HRESULT autoInsertPutScale(const OdDbObjectPtr& object, int axis, double factor) {
  if (!std::isfinite(factor) || factor <= 0.0) return E_INVALIDARG;
  return edit<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    OdGeScale3d s = r->scaleFactors();
    (axis == 0 ? s.sx : axis == 1 ? s.sy : s.sz) = factor;
    r->setScaleFactors(s);
    return S_OK;
  });
}

HRESULT autoInsertGetAttributes(IOrvaAttributes** pVal) { return AutoNotImplemented(pVal); }

// ---- the external reference

HRESULT CAutoExternalReference::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbBlockReference::desc());
}

namespace {
// The block the reference names, opened as asked; a reference naming none raises the kit's error.
template <class F>
HRESULT withBlock(const OdDbObjectPtr& object, OdDb::OpenMode mode, F&& f) {
  return read<OdDbBlockReference>(object, [&](OdDbBlockReference* r) -> HRESULT {
    OdDbBlockTableRecordPtr block = r->blockTableRecord().safeOpenObject(mode);
    return f(block.get());
  });
}
}  // namespace

HRESULT CAutoExternalReference::get_InsertionPoint(IOrvaPoint** pVal) {
  return autoent::getPoint(m_object, pVal, &OdDbBlockReference::position);
}
HRESULT CAutoExternalReference::put_InsertionPoint(IOrvaPoint* InsertionPoint) {
  return autoInsertPutInsertionPoint(m_object, InsertionPoint);
}

HRESULT CAutoExternalReference::get_Name(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return withBlock(m_object, OdDb::kForRead, [&](OdDbBlockTableRecord* b) -> HRESULT {
    *pVal = autoent::toBstr(b->getName());
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}
// The block is renamed: every reference to the drawing shows the new name.
HRESULT CAutoExternalReference::put_Name(BSTR Name) {
  const OdString name = autoent::fromBstr(Name);
  return withBlock(m_object, OdDb::kForWrite, [&](OdDbBlockTableRecord* b) -> HRESULT {
    b->setName(name);
    return S_OK;
  });
}

HRESULT CAutoExternalReference::get_Normal(IOrvaVector** pVal) { return autoInsertGetNormal(m_object, pVal); }
HRESULT CAutoExternalReference::put_Normal(IOrvaVector* Normal) {
  return autoent::putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbBlockReference::setNormal);
}

HRESULT CAutoExternalReference::get_HasAttributes(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return withBlock(m_object, OdDb::kForRead, [&](OdDbBlockTableRecord* b) -> HRESULT {
    *pVal = b->hasAttributeDefinitions() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

// The stored path of the attached drawing; empty for a block that is no external reference.
HRESULT CAutoExternalReference::get_Path(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return withBlock(m_object, OdDb::kForRead, [&](OdDbBlockTableRecord* b) -> HRESULT {
    *pVal = autoent::toBstr(b->isFromExternalReference() ? b->pathName() : OdString());
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}

// A new path for an external reference's block (no file test, no reload); an ordinary block stays as it
// is. An empty path is refused (E_INVALIDARG): the block would stop being a reference.
HRESULT CAutoExternalReference::put_Path(BSTR Path) {
  const OdString path = autoent::fromBstr(Path);
  return withBlock(m_object, OdDb::kForWrite, [&](OdDbBlockTableRecord* b) -> HRESULT {
    if (!b->isFromExternalReference()) return S_OK;
    if (path.isEmpty()) return E_INVALIDARG;
    b->setPathName(path);
    return S_OK;
  });
}

HRESULT CAutoExternalReference::get_Rotation(double* pVal) { return autoInsertGetRotation(m_object, pVal); }
HRESULT CAutoExternalReference::put_Rotation(double Rotation) { return autoInsertPutRotation(m_object, Rotation); }
HRESULT CAutoExternalReference::get_XScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 0, pVal); }
HRESULT CAutoExternalReference::put_XScaleFactor(double f) { return autoInsertPutScale(m_object, 0, f); }
HRESULT CAutoExternalReference::get_YScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 1, pVal); }
HRESULT CAutoExternalReference::put_YScaleFactor(double f) { return autoInsertPutScale(m_object, 1, f); }
HRESULT CAutoExternalReference::get_ZScaleFactor(double* pVal) { return autoInsertGetScale(m_object, 2, pVal); }
HRESULT CAutoExternalReference::put_ZScaleFactor(double f) { return autoInsertPutScale(m_object, 2, f); }
