// The normal of a polygon of points.
#pragma once

#include "Ge/GeGbl.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"

namespace OdGe {
enum ErrorCondition { kOk = 0, kNonCoplanarGeometry = 1, kDegenerateGeometry = 2, kSingularPoint = 3 };
}

// The normal of the polygon through the points (Newell's sum, so its sense follows the points' turn):
// kOk with the unit normal; kDegenerateGeometry for fewer than 3 points or points on one line;
// kNonCoplanarGeometry when a point lies off the plane by more than the tolerance's equalPoint.
ORVA_KIT_API OdGe::ErrorCondition geCalculateNormal(const OdGePoint3dArray& points, OdGeVector3d* normal,
                                                    const OdGeTol& tol = OdGeContext::gTol);
