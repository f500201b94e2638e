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
// "TP4", each closed by a semicircle: 112 a U in plan with hanging legs, 113 a U standing along the edge
// with free legs across, 114 two levels joined across the outline.
PVREOBAR_API bool SolveShapeType112(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType113(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType114(BarDialogParams& work);
// "TP5" hairpins with a turned part: 115 lying, 116 standing, 117 on its side toward P2.
PVREOBAR_API bool SolveShapeType115(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType116(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType117(BarDialogParams& work);
// "TP6": 118 legs sloping down toward the end side, 119 standing legs raised across the outline, 120 along
// two picked edges and again at a depth.
PVREOBAR_API bool SolveShapeType118(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType119(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType120(BarDialogParams& work);
// Loop bars with two quarter bends and a semicircle: 121 legs standing below the plane, 122 legs in the
// plane bent down, 123 legs across the outline on two levels.
PVREOBAR_API bool SolveShapeType121(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType122(BarDialogParams& work);
PVREOBAR_API bool SolveShapeType123(BarDialogParams& work);
