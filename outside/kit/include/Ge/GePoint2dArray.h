/*
 * Gives arrays of 2D points one shared name, interchangeable with OdArray<OdGePoint2d>.
 */
#pragma once

#include "OdArray.h"
#include "Ge/GePoint2d.h"

typedef OdArray<OdGePoint2d> OdGePoint2dArray;
