/*
 * Names the array type in which OdGePolyline3d takes and keeps its vertices.
 */
#pragma once

#include "OdArray.h"
#include "Ge/GePoint3d.h"

typedef OdArray<OdGePoint3d> OdGePoint3dArray;
