// Routines shared by the bar cuts: the cut views that show a bar and how they draw it, the comparison of
// two cuts' in-depth marks, and the square test of a straight piece against a plane.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GePlanarEnt.h"
#include "Ge/GeTol.h"
#include "OdArray.h"
#include "PvReoCutViewApi.h"

class OdDbObject;
class YlRcBarVertexArray;

// Appends, for each cut view of the reference's formwork that holds a cut of the reference and is not in
// viewIds yet, the view and the drawing choices of the first such cut in it, the five lists growing
// together. Objects that do not open are passed over; nothing is appended without a formwork.
PVREOCUTVIEW_API void collectCutViewsOfBar(const OdDbObject* reference, OdArray<OdDbObjectId>& viewIds,
                                           OdArray<int>& diameters, OdArray<int>& choices,
                                           OdArray<int>& choices2, OdArray<int>& types);
// True when both lists have as many vertices and each pair agrees on lying in the depth; the points are
// not compared.
PVREOCUTVIEW_API bool hasSameCutFlags(const YlRcBarVertexArray& first, const YlRcBarVertexArray& second);
// True when the segment has both ends, is 0.001 long at least and the plane finds it perpendicular.
PVREOCUTVIEW_API bool isSegmentPerpendicular(const OdGePlanarEnt& plane, const OdGeLinearEnt3d& segment,
                                             const OdGeTol& tol);

// The drawing choices of a row cut per cut view, held while its row is exploded: the cut views that make
// cuts of the new bars draw them as the row cut was drawn in them. Entry i of the value lists belongs to
// view i.
struct RowCutExplodeStyles {
  OdArray<OdDbObjectId> viewIds;
  OdArray<int> diameters;
  OdArray<int> choices;
  OdArray<int> choices2;
  OdArray<int> types;
};
// Set only while a row cut's EXPLODE explodes its row; null otherwise.
PVREOCUTVIEW_API extern RowCutExplodeStyles* rowCutExplodeStyles;
