// The generators of the U bars (types 3 and 4), the bar of two legs on two faces (5) and the cranked
// bars (6, 7, 8, 9 and 21). They take their slots in the hub when the module loads.
#pragma once

#include "BarDialogParams.h"
#include "PvReoBarApi.h"

PVREOBAR_API bool SolveType3(BarDialogParams& work);
PVREOBAR_API bool SolveType4(BarDialogParams& work);
PVREOBAR_API bool SolveType5(BarDialogParams& work);
PVREOBAR_API bool SolveType6(BarDialogParams& work);
PVREOBAR_API bool SolveType7(BarDialogParams& work);
PVREOBAR_API bool SolveType8(BarDialogParams& work);
PVREOBAR_API bool SolveType9(BarDialogParams& work);
PVREOBAR_API bool SolveType21(BarDialogParams& work);
