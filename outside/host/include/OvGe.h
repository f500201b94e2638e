// Host geometry: the host's geometry classes, a thin layer over the kit's, and the conversions between
// the two (AsOvGe: kit to host; AsOdGe: host to kit).
#pragma once

#include "Ge/Ge.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCompositeCurve3d.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeGbl.h"
#include "Ge/GeInterval.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeLine2d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GePolyline3d.h"
#include "Ge/GeRay3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeTol.h"
#include "Ge/GeVector3dArray.h"
#include "OvHost.h"

// The tolerance every host geometry call uses by default: the kit's.
struct ORVA_HOST_API OvGeContext {
  static OdGeTol& gTol;
};

namespace OvGeCurves {
// Whether the entity has collapsed within tol: a curve to a point (every kind whose points all lie within
// tol.equalPoint() of one another) or an ellipse of no width to a line segment; degenerateType then names
// what it has become. Unbounded lines, rays and planes never are.
ORVA_HOST_API bool isDegenerate(const OdGeEntity3d& entity, OdGe::EntityId& degenerateType, const OdGeTol& tol);
ORVA_HOST_API bool isDegenerate(const OdGeEntity2d& entity, OdGe::EntityId& degenerateType, const OdGeTol& tol);
}  // namespace OvGeCurves

namespace OvGeTexts {
// Whether a text along `direction` in the plane of `normal` reads left to right: along the plane's X axis,
// or straight up it when across it. MIRROR with MIRRTEXT 0 turns texts back so that they do.
ORVA_HOST_API bool readsLeftToRight(const OdGeVector3d& direction, const OdGeVector3d& normal);
}  // namespace OvGeTexts

// An arc's pair of angles brought in place to a start in [0, 2 pi) and an end above it by at most a full
// turn (an end equal to the start becomes a full turn); a pair that is not finite is left as it is.
ORVA_HOST_API void normalizeAngle(double& start, double& end);

// Values: the kit's value with the host's name.
#define OVGE_VALUE(Name)                                          \
  class ORVA_HOST_API OvGe##Name : public OdGe##Name {            \
  public:                                                         \
    using OdGe##Name::OdGe##Name;                                 \
    OvGe##Name() = default;                                       \
    OvGe##Name(const OdGe##Name& value) : OdGe##Name(value) {}    \
  };

// Entities: as values, copy() makes the host's kind, and each answers isDegenerate; further members of
// a kind follow its name.
#define OVGE_ENTITY(Name, ...)                                                                    \
  class ORVA_HOST_API OvGe##Name : public OdGe##Name {                                            \
  public:                                                                                         \
    using OdGe##Name::OdGe##Name;                                                                 \
    OvGe##Name() = default;                                                                       \
    OvGe##Name(const OdGe##Name& value) : OdGe##Name(value) {}                                    \
    OvGe##Name* copy() const override { return new OvGe##Name(*this); }                          \
    bool isDegenerate(OdGe::EntityId& degenerateType, const OdGeTol& tol = OvGeContext::gTol) const { \
      return OvGeCurves::isDegenerate(*this, degenerateType, tol);                                \
    }                                                                                             \
    __VA_ARGS__                                                                                   \
  };

OVGE_VALUE(Point2d)
OVGE_VALUE(Point3d)
class ORVA_HOST_API OvGeVector2d : public OdGeVector2d {
public:
  using OdGeVector2d::OdGeVector2d;
  OvGeVector2d() = default;
  OvGeVector2d(const OdGeVector2d& value) : OdGeVector2d(value) {}
  // The angle from this vector to `to`, counter-clockwise, in [0, 2 pi); 0 when either has no length.
  double angleToCCW(const OdGeVector2d& to) const { return angleTo(to); }
};
OVGE_VALUE(Vector3d)
OVGE_VALUE(Matrix3d)
OVGE_VALUE(Scale3d)
OVGE_VALUE(Tol)
OVGE_VALUE(Interval)
OVGE_VALUE(KnotVector)
OVGE_ENTITY(Line2d)
OVGE_ENTITY(LineSeg2d)
OVGE_ENTITY(CircArc2d)
OVGE_ENTITY(Line3d)
OVGE_ENTITY(LineSeg3d)
OVGE_ENTITY(Ray3d)
OVGE_ENTITY(CircArc3d,
  // The arc seen along direction on the plane (the caller deletes it): an elliptical arc, or a line
  // segment when direction lies in the arc's plane; null when direction runs parallel to the plane
  // (within tol) or is of zero length.
  OdGeEntity3d* project(const OdGePlane& projectionPlane, const OdGeVector3d& projectDirection,
                        const OdGeTol& tol = OvGeContext::gTol) const;)
OVGE_ENTITY(EllipArc3d)
OVGE_ENTITY(NurbCurve3d)
OVGE_ENTITY(Polyline3d)
OVGE_ENTITY(CompositeCurve3d)
OVGE_ENTITY(Plane)

#undef OVGE_VALUE
#undef OVGE_ENTITY

// The abstract kinds are the kit's.
typedef OdGeEntity2d OvGeEntity2d;
typedef OdGeEntity3d OvGeEntity3d;
typedef OdGeCurve2d OvGeCurve2d;
typedef OdGeCurve3d OvGeCurve3d;
typedef OdGeLinearEnt3d OvGeLinearEnt3d;
typedef OdGePoint3dArray OvGePoint3dArray;
typedef OdGePoint2dArray OvGePoint2dArray;
typedef OdGeVector3dArray OvGeVector3dArray;
typedef OdGeDoubleArray OvGeDoubleArray;

namespace AsOvGe {
ORVA_HOST_API OvGePoint3d point3d(const OdGePoint3d& point);
ORVA_HOST_API OvGePoint2d point2d(const OdGePoint2d& point);
ORVA_HOST_API OvGeVector3d vector3d(const OdGeVector3d& vector);
ORVA_HOST_API OvGePoint3dArray point3dArray(const OdGePoint3dArray& points);
ORVA_HOST_API OvGeDoubleArray doubleArray(const OdGeDoubleArray& values);
ORVA_HOST_API OvGeMatrix3d matrix3d(const OdGeMatrix3d& matrix);
// A new host entity of the same kind (the caller deletes it), or null for a null entity.
ORVA_HOST_API OvGeEntity3d* entity3d(const OdGeEntity3d* entity);
ORVA_HOST_API OvGeEntity2d* entity2d(const OdGeEntity2d* entity);
}  // namespace AsOvGe

namespace AsOdGe {
ORVA_HOST_API OdGePoint3d point3d(const OvGePoint3d& point);
ORVA_HOST_API OdGePoint2d point2d(const OvGePoint2d& point);
ORVA_HOST_API OdGeVector3d vector3d(const OvGeVector3d& vector);
ORVA_HOST_API OdGePoint3dArray point3dArray(const OvGePoint3dArray& points);
ORVA_HOST_API OdGeMatrix3d matrix3d(const OvGeMatrix3d& matrix);
// A new kit entity of the same kind (the caller deletes it), or null.
ORVA_HOST_API OdGeEntity3d* entity3d(const OvGeEntity3d* entity);
}  // namespace AsOdGe

// Curve operations of the host library that the kit's curves do not have as members.
namespace OvGeCurves {
// Where the two curves meet, appended to points in increasing parameter of the first curve; false (points
// unchanged) when they do not meet. Unbounded straight curves are taken as they are; other kinds are
// intersected as bounded curves.
ORVA_HOST_API bool intersectWith(const OvGeCurve3d& curve, const OvGeCurve3d& other, OvGePoint3dArray& points,
                                 const OvGeTol& tol = OvGeContext::gTol);
// A new unbounded form of the curve, owned by the caller: the line through a straight curve, the full
// circle or ellipse of an arc, for a composite curve the same members with its first and last straight
// member extended far beyond the curve (its end arcs stay); a copy for every other kind.
ORVA_HOST_API OvGeCurve3d* getInfiniteCurve(const OvGeCurve3d& curve);
}  // namespace OvGeCurves
