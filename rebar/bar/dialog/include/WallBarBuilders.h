// The two bars of the wall-bar command: a U bar ("A3") and a closed stirrup ("B2") of sizes a by b,
// built in the XY plane of a local frame whose origin is the bar's start.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdString.h"
#include "PvReoBarApi.h"

// Sizes, bend size and diameter in storage units; the material is "<first>,<second>". A counter of -1
// takes the next new mark. The result is the definition that now stands for the bar (new, or an equal
// one that existed) or the null id; a new definition moves the counter one past its mark. The matrix
// takes the transform the appender recorded under that definition's mark and keeps its value otherwise.
PVREOBAR_API void CreateUBarDefinition(OdDbObjectId* result, double a, double b, double bendSize, double diameter,
                                       const OdChar* material, const OdChar* secondMaterial, bool toAxis,
                                       OdGeMatrix3d* matrix, int32_t* counter);
PVREOBAR_API void CreateClosedStirrupDefinition(OdDbObjectId* result, double a, double b, double bendSize,
                                                double diameter, const OdChar* material,
                                                const OdChar* secondMaterial, bool toAxis, OdGeMatrix3d* matrix,
                                                int32_t* counter);
