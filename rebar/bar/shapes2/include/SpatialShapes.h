// The catalogue's spatial bars, rings and springs. Each generator takes the hub's working copy of the
// record; the spatial bars fill the work area's vertices and cover entries, the rings and springs set the
// work area's ring and spring values instead and append no vertex.
#pragma once

#include "BarDialogParams.h"
#include "PvReoBarApi.h"

// The "D2" spacers: 100 laid along the world axes, 101 and 102 along the picked edge.
PVREOBAR_API bool SolveShapeType100(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType101(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType102(BarDialogParams& work);
// Rings: 66 inside or outside a picked circle or of a given radius, 67 about picked bars.
PVREOBAR_API bool SolveShapeTT12(BarDialogParams& work);
PVREOBAR_API bool SolveShapeTT13(BarDialogParams& work);
// Springs: 103 standing in a picked circle or of a given radius, 104 lying across a picked edge. Both
// work out one zone length into the record's side lengths, which the hub hands back whatever the result.
PVREOBAR_API bool SolveShapeType103(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType104(BarDialogParams& work);
// "TP1": 105 a U in plan with hanging legs, 106 a U standing along the edge with free legs across, 107 two
// L shapes one above the other.
PVREOBAR_API bool SolveShapeType105(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType106(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType107(BarDialogParams& work);
// "TP2": an arc bar with a raised leg at each end.
PVREOBAR_API bool SolveShapeType108(BarDialogParams& work);
// "TP3": 109 a U in plan with hanging legs, 110 a U standing along the edge, 111 two L shapes.
PVREOBAR_API bool SolveShapeType109(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType110(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType111(BarDialogParams& work);
