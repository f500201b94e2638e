// The parallel projection of a spatial bar into a scheme's drawing plane: the local orientation of the
// catalogue's spatial shapes, the projection matrix of a view given by azimuth and elevation, and the
// projection of a scheme's points, bulges and 3D arcs, with the fillet items of its projected bends.
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeTol.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class OdGeCircArc3d;
struct SpatialArcData;

// A projected bend drawn as a fillet: between its start and end, with that bulge magnitude.
struct FilletItem {
  int32_t vertex = 0;
  OdGePoint3d start;
  OdGePoint3d end;
  double bulge = 0.0;
};

// The standard position of catalogue shapes 37, 42, 48, 51, 54 and 57 from their first four points (five
// points at least); the identity for any other.
PVREOBARSUMMARY_API void SpatialOrientationMatrix(int32_t shape, const OdGePoint3dArray& points, OdGeMatrix3d& matrix);
// Completes two axes that count (longer than 1e-6) by their cross product and makes the matrix the world to
// local transform of that system; false, the matrix untouched, when fewer than two count.
PVREOBARSUMMARY_API bool BuildAxesMatrix(OdGeMatrix3d& matrix, OdGeVector3d x, OdGeVector3d y, OdGeVector3d z);
// The same from Y: with X, or with Z (+Z when the given Z rises, else +Y); false when Y does not count.
PVREOBARSUMMARY_API bool BuildAxesMatrixFromY(OdGeMatrix3d& matrix, OdGeVector3d x, OdGeVector3d y, OdGeVector3d z);
// The view of that elevation and azimuth turned onto the drawing plane, times the base matrix; a view along
// Z keeps the matrix given (pass the identity).
PVREOBARSUMMARY_API void ProjectionMatrix(const OdGeMatrix3d& base, double elevation, double azimuth,
                                          OdGeMatrix3d& matrix);
// Projects the points (z 0 after), negates the bulges under a mirroring projection and makes of each 3D arc
// its projected record in `projected` (null for a null arc or one that cannot be projected); the arcs are
// deleted and their list emptied. mirror: the projection mirrors the drawing plane.
PVREOBARSUMMARY_API void ProjectSchemeGeometry(const OdGeMatrix3d& base, double elevation, double azimuth,
                                               OdGePoint3dArray& points, OdArray<double>& bulges,
                                               OdArray<OdGeCircArc3d*>& arcs, OdArray<SpatialArcData*>& projected,
                                               bool& mirror);
// The same for a spatial scheme, with a fillet item for each inner bend whose projection is drawn as one
// (not next to an arc vertex, kind 2), from the bend radii (one per inner vertex, stored units) at the
// scale.
PVREOBARSUMMARY_API void ProjectSpatialScheme(const OdGeMatrix3d& base, double elevation, double azimuth, double scale,
                                              OdGePoint3dArray& points, OdArray<double>& bulges,
                                              const OdArray<int32_t>& kinds, const OdArray<double>& radii,
                                              OdArray<OdGeCircArc3d*>& arcs, OdArray<SpatialArcData*>& projected,
                                              OdArray<FilletItem>& fillets, bool& mirror);
// The bulge of the arc from start to end that leaves along the start direction and arrives along the end
// direction (both pointing away from the bend), when the two directions make one.
PVREOBARSUMMARY_API bool ProjectedBendBulge(const OdGePoint3d& start, const OdGeVector3d& startDirection,
                                            const OdGePoint3d& end, const OdGeVector3d& endDirection,
                                            const OdGeTol& tol, double& bulge);
