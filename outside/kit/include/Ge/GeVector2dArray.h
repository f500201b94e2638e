/*
 * Names an array of 2D displacements; as a typedef it cannot be forward-declared as a class.
 */
#pragma once

#include "OdArray.h"
#include "Ge/GeVector2d.h"

typedef OdArray<OdGeVector2d> OdGeVector2dArray;
