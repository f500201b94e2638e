// Small vector helpers of the tracer over the kit's geometry types.
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeRay3d.h"
#include "Ge/GeVector3d.h"

namespace render {

// The unit vector, or the vector as it is when it has no direction: a render never stops on a
// degenerate normal or a hit point that lies on a light.
inline OdGeVector3d unitOf(const OdGeVector3d& v)
{
    const double len = v.length();
    return len > 0.0 ? v / len : v;
}

// A ray of the tracer: its direction is always given unit length, so distances are parameters.
inline OdGeRay3d makeRay(const OdGePoint3d& origin, const OdGeVector3d& unitDirection)
{
    return OdGeRay3d(origin, unitDirection);
}

// The ray's direction as stored (unit for every ray the tracer makes); unlike direction() it neither
// normalises again nor throws on a zero vector.
inline OdGeVector3d directionOf(const OdGeRay3d& ray)
{
    return ray.evalPoint(1.0) - ray.pointOnLine();
}

}  // namespace render
