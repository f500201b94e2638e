// Breaking a placed bar in two at a point picked in one of its sections.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

// The frame move that carries the source point onto the target point with the source tangent turned onto
// the target tangent about the axis (no turn for a zero axis), mirrored in the plane of the target
// tangent and the axis when the sides would end up on opposite sides of it.
PVREOBAR_API OdGeMatrix3d PointTangentFrame(const OdGePoint3d& sourcePoint, const OdGeVector3d& sourceTangent,
                                            const OdGeVector3d& sourceSide, const OdGePoint3d& targetPoint,
                                            const OdGeVector3d& targetTangent, const OdGeVector3d& targetSide,
                                            const OdGeVector3d& axis);

extern "C" PVREOBAR_API void BarBreakAtPoint_cmd();
// What the command does once the section (a bar cut, a row cut or the scheme of a cut) is picked and the
// point (world) given: the section's bar broken there into two bars.
PVREOBAR_API void BreakSectionAt(const OdDbObjectId& section, const OdGePoint3d& point);
