// The value types of each dimension, so that code written once for the plane and for space can name
// them alike (see the *Body.inc files).
#pragma once

#include "Ge/GeBoundBlock2d.h"
#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeEntity2d.h"
#include "Ge/GeEntity3d.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector2dArray.h"
#include "Ge/GeVector3dArray.h"

namespace odge {

namespace dim2 {
constexpr int kDim = 2;
using Point = OdGePoint2d;
using Vector = OdGeVector2d;
using PointArray = OdGePoint2dArray;
using VectorArray = OdGeVector2dArray;
using Matrix = OdGeMatrix2d;
using Entity = OdGeEntity2d;
using BoundBlock = OdGeBoundBlock2d;
}  // namespace dim2

namespace dim3 {
constexpr int kDim = 3;
using Point = OdGePoint3d;
using Vector = OdGeVector3d;
using PointArray = OdGePoint3dArray;
using VectorArray = OdGeVector3dArray;
using Matrix = OdGeMatrix3d;
using Entity = OdGeEntity3d;
using BoundBlock = OdGeBoundBlock3d;
}  // namespace dim3

}  // namespace odge
