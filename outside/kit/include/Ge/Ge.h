// Kinds of geometry entities and the enumerations shared by the geometry classes.
#pragma once

#include "OdaCommon.h"

namespace OdGe {

// Entity kinds answered by type() and tested by isKindOf(). The numbers cross module boundaries
// (the modeler reports curve and surface kinds as these plain integers) and must not move.
enum EntityId : int {
  kEntity2d = 0,
  kEntity3d = 1,
  kPointEnt2d = 2,
  kPointEnt3d = 3,
  kPosition2d = 4,
  kPosition3d = 5,
  kPointOnCurve2d = 6,
  kPointOnCurve3d = 7,
  kBoundedPlane = 8,
  kCircArc2d = 9,
  kCircArc3d = 10,
  kConic2d = 11,
  kConic3d = 12,
  kCurve2d = 13,
  kCurve3d = 14,
  kEllipArc2d = 15,
  kCompositeCurve2d = 16,
  kEllipArc3d = 17,
  kLine2d = 18,
  kLine3d = 19,
  kLinearEnt2d = 20,
  kLinearEnt3d = 21,
  kLineSeg2d = 22,
  kLineSeg3d = 23,
  kPlanarEnt = 24,
  kPlane = 25,
  kRay2d = 26,
  kRay3d = 27,
  kCompositeCurve3d = 28,
  kSurface = 29,
  kSphere = 30,
  kCylinder = 31,
  kTorus = 32,
  kCone = 33,
  kSplineEnt2d = 34,
  kPolyline2d = 35,
  kPolyline3d = 36,
  kSplineEnt3d = 37,
  kNurbCurve2d = 38,
  kKnotVector = 39,
  kInterval = 40,
  kCurveCurveInt2d = 41,
  kCurveCurveInt3d = 42,
  kExternalCurve2d = 43,
  kNurbCurve3d = 44,
  kExtents2d = 45,
  kExtents3d = 46,
  kBoundBlock2d = 47,
  kBoundBlock3d = 48,
  kOffsetCurve3d = 49,
  kPointOnSurface = 50,
  kNurbSurface = 51,
  kCurveBoundedSurface = 52,
  kOffsetSurface = 53,
  kTrimmedCurve3d = 54,
  kTrimmedSurface = 55,
  kExternalCurve3d = 56,
  kExternalSurface = 57,
  kExternalBoundedSurface = 58,
  kOffsetCurve2d = 59,
  kNotDefined = 60
};

// What kind of foreign definition an external curve or surface holds: the solid modeler's kernel
// entities, or a definition the kit knows nothing of.
enum ExternalEntityKind : int { kAcisEntity = 0, kExternalEntityUndefined = 1 };

}  // namespace OdGe
