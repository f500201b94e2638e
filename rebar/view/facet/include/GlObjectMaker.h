// The conversions of the faceting: each primitive that an entity draws into the private pipeline becomes
// requests to the installed callback (lines, triangles, quadrilaterals, shells, meshes) with the current
// colour index, or, for shells with a face callback, face records. `xform` is the geometry's current
// transform, null while its transform stack is empty (points are then sent as they are).
#pragma once

#include <cstdint>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class OdGiPolyline;
class OdGiEdgeData;
class OdGiVertexData;

namespace facet {

void circleByCentre(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal, const OdGeMatrix3d* xform);
void circleThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, const OdGeMatrix3d* xform);
void arcByCentre(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal, const OdGeVector3d& start,
                 double sweep, const OdGeMatrix3d* xform);
void arcThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, const OdGeMatrix3d* xform);
void polyline(int32_t count, const OdGePoint3d* points, const OdGeMatrix3d* xform);
void polygon(int32_t count, const OdGePoint3d* points, const OdGeMatrix3d* xform);
void pline(const OdGiPolyline& polyline, uint32_t fromIndex, uint32_t segments, const OdGeMatrix3d* xform);
void mesh(int32_t rows, int32_t columns, const OdGePoint3d* points, const OdGiEdgeData* edges,
          const OdGiVertexData* vertices, const OdGeMatrix3d* xform);
void shell(int32_t count, const OdGePoint3d* points, int32_t faceListSize, const int32_t* faceList,
           const OdGiVertexData* vertices, const OdGeMatrix3d* xform);

}  // namespace facet
