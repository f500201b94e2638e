// External curves and surfaces: the kit's holders of definitions only a modeler understands. Faces of the
// solid modeler's kernel are copied, deleted and evaluated through the kernel.
#include "Ge/GeExternalBoundedSurface.h"
#include "Ge/GeExternalCurve2d.h"

#include "GeInternal.h"
#include "OdError.h"
#include "acis.h"

OdGeExternalCurve2dDef::~OdGeExternalCurve2dDef() = default;

OdGeExternalCurve2d::OdGeExternalCurve2d(const OdGeExternalCurve2dDef* definition, OdGe::ExternalEntityKind kind,
                                         bool makeCopy)
    : m_def(nullptr), m_kind(kind), m_owns(makeCopy) {
  if (!definition) odge::fail(eInvalidInput);
  if (makeCopy) {
    m_def = definition->copy();
    if (!m_def) odge::fail(eOutOfMemory);
  } else {
    m_def = const_cast<OdGeExternalCurve2dDef*>(definition);
  }
}

OdGeExternalCurve2d::OdGeExternalCurve2d(const OdGeExternalCurve2d& other)
    : OdGeExternalCurve2d(other.m_def, other.m_kind, other.m_owns) {}

OdGeExternalCurve2d::~OdGeExternalCurve2d() {
  if (m_owns) delete m_def;
}

OdGeExternalCurve2d* OdGeExternalCurve2d::copy() const { return new OdGeExternalCurve2d(*this); }

bool OdGeExternalCurve2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol&) const {
  return other.type() == OdGe::kExternalCurve2d && static_cast<const OdGeExternalCurve2d&>(other).m_def == m_def;
}

OdGeExternalCurve2d& OdGeExternalCurve2d::transformBy(const OdGeMatrix2d&) { odge::fail(eNotApplicable); }
void OdGeExternalCurve2d::getInterval(OdGeInterval& interval) const { m_def->getInterval(interval); }
bool OdGeExternalCurve2d::setInterval(const OdGeInterval& interval) { return m_def->setInterval(interval); }
OdGeCurve2d& OdGeExternalCurve2d::reverseParam() { odge::fail(eNotApplicable); }
OdGePoint2d OdGeExternalCurve2d::evalPoint(double param) const { return m_def->evalPoint(param); }

OdGePoint2d OdGeExternalCurve2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  derivatives.clear();
  return m_def->evalPoint(param, numDeriv, derivatives);
}

double OdGeExternalCurve2d::paramOf(const OdGePoint2d& point, const OdGeTol&) const { return m_def->paramOf(point); }

// Bounded surfaces -----------------------------------------------------------------------------------------

OdGeExternalBoundedSurface::OdGeExternalBoundedSurface() = default;

OdGeExternalBoundedSurface::OdGeExternalBoundedSurface(void* surfaceDef, OdGe::ExternalEntityKind kind, bool makeCopy) {
  set(surfaceDef, kind, makeCopy);
}

OdGeExternalBoundedSurface::OdGeExternalBoundedSurface(const OdGeExternalBoundedSurface& other) {
  set(other.m_def, other.m_kind, other.m_owns);
}

OdGeExternalBoundedSurface::~OdGeExternalBoundedSurface() { clear(); }

void OdGeExternalBoundedSurface::clear() {
  if (m_owns && m_def && m_kind == OdGe::kAcisEntity) api_del_entity(static_cast<ENTITY*>(m_def));
  m_def = nullptr;
  m_owns = false;
}

void OdGeExternalBoundedSurface::set(void* surfaceDef, OdGe::ExternalEntityKind kind, bool makeCopy) {
  clear();
  m_kind = kind;
  m_owns = makeCopy;
  if (!makeCopy || !surfaceDef) {
    m_def = surfaceDef;
    m_owns = makeCopy && surfaceDef;
    return;
  }
  if (kind != OdGe::kAcisEntity) {
    m_owns = false;
    odge::fail(eInvalidInput);
  }
  ENTITY* copy = nullptr;
  if (!api_copy_entity_contents(static_cast<ENTITY*>(surfaceDef), copy).ok() || !copy) {
    m_owns = false;
    odge::fail(eGeneralModelingFailure);
  }
  m_def = copy;
}

OdGeExternalBoundedSurface* OdGeExternalBoundedSurface::copy() const { return new OdGeExternalBoundedSurface(*this); }

bool OdGeExternalBoundedSurface::isEqualTo(const OdGeEntity3d& other, const OdGeTol&) const {
  return other.type() == OdGe::kExternalBoundedSurface &&
         static_cast<const OdGeExternalBoundedSurface&>(other).m_def == m_def;
}

OdGeExternalBoundedSurface& OdGeExternalBoundedSurface::transformBy(const OdGeMatrix3d&) { odge::fail(eNotApplicable); }

namespace {
const surface& kernelSurface(void* def, OdGe::ExternalEntityKind kind) {
  ENTITY* e = static_cast<ENTITY*>(def);
  if (kind != OdGe::kAcisEntity || !is_FACE(e) || !static_cast<FACE*>(e)->geometry()) odge::fail(eNotApplicable);
  return static_cast<FACE*>(e)->geometry()->equation();
}
}  // namespace

OdGePoint2d OdGeExternalBoundedSurface::paramOf(const OdGePoint3d& p, const OdGeTol&) const {
  try {
    SPApar_pos uv = surface_param(kernelSurface(m_def, m_kind), SPAposition(p.x, p.y, p.z));
    return OdGePoint2d(uv.u, uv.v);
  } catch (const acis_exception&) {
    odge::fail(eGeneralModelingFailure);
  }
}

OdGePoint3d OdGeExternalBoundedSurface::evalPoint(const OdGePoint2d& uv) const {
  SPAposition p = surface_eval_position(kernelSurface(m_def, m_kind), SPApar_pos(uv.x, uv.y));
  return OdGePoint3d(p.x(), p.y(), p.z());
}

OdGePoint3d OdGeExternalBoundedSurface::closestPointTo(const OdGePoint3d& p, const OdGeTol& tol) const {
  return evalPoint(paramOf(p, tol));
}
