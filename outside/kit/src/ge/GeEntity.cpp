// Common behaviour of the geometry entities: kinds, and the rigid motions expressed as matrices.
#include "Ge/GeEntity2d.h"
#include "Ge/GeEntity3d.h"
#include "Ge/GeLine2d.h"
#include "Ge/GePlane.h"
#include "GeInternal.h"
#include "OdAlloc.h"

namespace {

// The kind each kind derives from; kEntity2d / kEntity3d are the roots.
OdGe::EntityId parentKind(OdGe::EntityId id) {
  switch (id) {
    case OdGe::kLine3d:
    case OdGe::kLineSeg3d:
    case OdGe::kRay3d: return OdGe::kLinearEnt3d;
    case OdGe::kLinearEnt3d:
    case OdGe::kCircArc3d:
    case OdGe::kEllipArc3d:
    case OdGe::kNurbCurve3d:
    case OdGe::kPolyline3d:
    case OdGe::kCompositeCurve3d: return OdGe::kCurve3d;
    case OdGe::kPlane: return OdGe::kPlanarEnt;
    case OdGe::kPlanarEnt: return OdGe::kSurface;
    case OdGe::kSphere:
    case OdGe::kCylinder:
    case OdGe::kTorus:
    case OdGe::kCone:
    case OdGe::kNurbSurface:
    case OdGe::kExternalBoundedSurface: return OdGe::kSurface;
    case OdGe::kCurve3d:
    case OdGe::kSurface: return OdGe::kEntity3d;
    case OdGe::kLine2d:
    case OdGe::kLineSeg2d:
    case OdGe::kRay2d: return OdGe::kLinearEnt2d;
    case OdGe::kLinearEnt2d:
    case OdGe::kCircArc2d:
    case OdGe::kEllipArc2d:
    case OdGe::kNurbCurve2d:
    case OdGe::kExternalCurve2d: return OdGe::kCurve2d;
    case OdGe::kCurve2d: return OdGe::kEntity2d;
    default: return id;
  }
}

bool kindDerivesFrom(OdGe::EntityId id, OdGe::EntityId wanted) {
  for (;;) {
    if (id == wanted) return true;
    const OdGe::EntityId p = parentKind(id);
    if (p == id) return false;
    id = p;
  }
}

}  // namespace

OdGeEntity3d::~OdGeEntity3d() = default;

void* OdGeEntity3d::operator new(size_t size) {
  void* p = odrxAlloc(size);
  if (!p) odge::fail(eOutOfMemory);
  return p;
}

void OdGeEntity3d::operator delete(void* memory) { odrxFree(memory); }

bool OdGeEntity3d::isKindOf(OdGe::EntityId entType) const { return kindDerivesFrom(type(), entType); }

OdGeEntity3d& OdGeEntity3d::translateBy(const OdGeVector3d& v) { return transformBy(OdGeMatrix3d::translation(v)); }

OdGeEntity3d& OdGeEntity3d::rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& center) {
  return transformBy(OdGeMatrix3d::rotation(angle, axis, center));
}

OdGeEntity3d& OdGeEntity3d::mirror(const OdGePlane& plane) { return transformBy(OdGeMatrix3d::mirroring(plane)); }

OdGeEntity3d& OdGeEntity3d::scaleBy(double factor, const OdGePoint3d& center) {
  return transformBy(OdGeMatrix3d::scaling(factor, center));
}

OdGeEntity2d::~OdGeEntity2d() = default;

void* OdGeEntity2d::operator new(size_t size) {
  void* p = odrxAlloc(size);
  if (!p) odge::fail(eOutOfMemory);
  return p;
}

void OdGeEntity2d::operator delete(void* memory) { odrxFree(memory); }

bool OdGeEntity2d::isKindOf(OdGe::EntityId entType) const { return kindDerivesFrom(type(), entType); }

OdGeEntity2d& OdGeEntity2d::translateBy(const OdGeVector2d& v) { return transformBy(OdGeMatrix2d::translation(v)); }

OdGeEntity2d& OdGeEntity2d::rotateBy(double angle, const OdGePoint2d& center) {
  return transformBy(OdGeMatrix2d::rotation(angle, center));
}

OdGeEntity2d& OdGeEntity2d::mirror(const OdGeLine2d& line) {
  return transformBy(OdGeMatrix2d::mirroring(line.pointOnLine(), line.direction()));
}

OdGeEntity2d& OdGeEntity2d::scaleBy(double factor, const OdGePoint2d& center) {
  return transformBy(OdGeMatrix2d::scaling(factor, center));
}
