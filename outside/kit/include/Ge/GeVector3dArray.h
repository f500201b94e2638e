/*
 * Names the array type through which OdGePolyline3d::evalPoint passes derivatives.
 */
#pragma once

#include "OdArray.h"
#include "Ge/GeVector3d.h"

typedef OdArray<OdGeVector3d> OdGeVector3dArray;
