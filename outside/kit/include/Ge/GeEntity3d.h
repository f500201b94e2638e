// Base of the geometry entities in space.
#pragma once

#include "Ge/Ge.h"
#include "Ge/GeMatrix3d.h"

class OdGePlane;

class ORVA_KIT_API OdGeEntity3d {
public:
  virtual ~OdGeEntity3d();

  virtual OdGe::EntityId type() const = 0;
  // True for the entity's own kind and every kind it derives from (a line segment is a
  // kLineSeg3d, a kLinearEnt3d, a kCurve3d and a kEntity3d).
  bool isKindOf(OdGe::EntityId entType) const;
  // A new copy of the same kind, owned by the caller (delete it through this base).
  virtual OdGeEntity3d* copy() const = 0;
  // Same kind and the same geometry within tol.
  virtual bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const = 0;
  // A transformation the kind cannot follow (a non-uniform scaling of a circular arc) throws
  // OdError(eNotApplicable) and leaves the entity unchanged.
  virtual OdGeEntity3d& transformBy(const OdGeMatrix3d& m) = 0;
  virtual bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;

  OdGeEntity3d& translateBy(const OdGeVector3d& v);
  OdGeEntity3d& rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGeEntity3d& mirror(const OdGePlane& plane);
  OdGeEntity3d& scaleBy(double factor, const OdGePoint3d& center = OdGePoint3d::kOrigin);

  // Entities live on the kit's heap (odrxAlloc), so one module may free what another made.
  static void* operator new(size_t size);
  static void operator delete(void* memory);
  static void* operator new(size_t, void* place) { return place; }
  static void operator delete(void*, void*) {}

  bool operator==(const OdGeEntity3d& other) const { return isEqualTo(other); }
  bool operator!=(const OdGeEntity3d& other) const { return !isEqualTo(other); }

protected:
  OdGeEntity3d() = default;
  OdGeEntity3d(const OdGeEntity3d&) = default;
  OdGeEntity3d& operator=(const OdGeEntity3d&) = default;
};
