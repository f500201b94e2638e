// The catalogue's planar stirrups, open stirrups, U bars, the two-bar stirrup and the tie. Each generator
// takes the hub's working copy of the record and fills the work area as the hub expects of its slots.
#pragma once

#include "BarDialogParams.h"
#include "PvReoBarApi.h"

// Closed stirrups: 50, 51, 53, 55, 57, 58.
PVREOBAR_API bool SolveShapeB1(BarDialogParams& work);
PVREOBAR_API bool SolveShapeB2(BarDialogParams& work);
PVREOBAR_API bool SolveShapeB4(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT1(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT3(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT4(BarDialogParams& work);
// The open stirrup on four picked points: 52.
PVREOBAR_API bool SolveShapeB3(BarDialogParams& work);
// The two bars of the pair (1001; 1002 and 56) and the U bar 59.
PVREOBAR_API bool SolveShapeTT2First(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT2Second(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT5(BarDialogParams& work);
// The tie between two bars: 54. Two vertices, one offset and three directions (the segment's, then the
// start and end hooks').
PVREOBAR_API bool SolveShapeD1(BarDialogParams& work);
// Open stirrups with end legs: 60, 61, 62.
PVREOBAR_API bool SolveShapeTT6(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT7(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT8(BarDialogParams& work);
// The splayed U bar 63 and the hooked stirrup 64.
PVREOBAR_API bool SolveShapeTT9(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT10(BarDialogParams& work);
// Half-circle stirrups 65 and 68, the trapezoid stirrup 69.
PVREOBAR_API bool SolveShapeTT11(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT14(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT15(BarDialogParams& work);
