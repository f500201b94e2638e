// Base of the geometry entities in the plane.
#pragma once

#include "Ge/Ge.h"
#include "Ge/GeMatrix2d.h"

class OdGeLine2d;

class ORVA_KIT_API OdGeEntity2d {
public:
  virtual ~OdGeEntity2d();

  virtual OdGe::EntityId type() const = 0;
  // True for the entity's own kind and every kind it derives from.
  bool isKindOf(OdGe::EntityId entType) const;
  // A new copy of the same kind, owned by the caller (delete it through this base).
  virtual OdGeEntity2d* copy() const = 0;
  virtual bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const = 0;
  // A transformation the kind cannot follow (a non-uniform scaling of a circular arc) throws
  // OdError(eNotApplicable) and leaves the entity unchanged.
  virtual OdGeEntity2d& transformBy(const OdGeMatrix2d& m) = 0;
  virtual bool isOn(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;

  OdGeEntity2d& translateBy(const OdGeVector2d& v);
  OdGeEntity2d& rotateBy(double angle, const OdGePoint2d& center = OdGePoint2d::kOrigin);
  OdGeEntity2d& mirror(const OdGeLine2d& line);
  OdGeEntity2d& scaleBy(double factor, const OdGePoint2d& center = OdGePoint2d::kOrigin);

  // Entities live on the kit's heap (odrxAlloc), so one module may free what another made.
  static void* operator new(size_t size);
  static void operator delete(void* memory);
  static void* operator new(size_t, void* place) { return place; }
  static void operator delete(void*, void*) {}

  bool operator==(const OdGeEntity2d& other) const { return isEqualTo(other); }
  bool operator!=(const OdGeEntity2d& other) const { return !isEqualTo(other); }

protected:
  OdGeEntity2d() = default;
  OdGeEntity2d(const OdGeEntity2d&) = default;
  OdGeEntity2d& operator=(const OdGeEntity2d&) = default;
};
