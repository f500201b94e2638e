// What the owner of shapes and the 2D cut share about a list of shapes: drawing them with their own
// traits, and intersecting two of them.
#pragma once

#include "GiViewportDraw.h"
#include "TZViewportDraw.h"
#include "YlShShapeApi.h"

// A new instance of the shape's class filled from its graphic block (through a deep-clone filer of the
// database); null when the class cannot be made or the block does not read back.
YlShEntityPtr CopyShape(const YlShEntity* shape, OdDbDatabase* db);
// Each shape under its own traits (colour 0, by block, given as 256). Through a context, shape i draws under
// selection marker i + 1, which the context renumbers and remembers; without one, straight into draw with
// no markers.
void DrawShapes(OdGiViewportDraw* draw, const OdArray<YlShEntityPtr>& shapes, TZViewportDraw* context);
// Where two shapes meet, each with its own marker; a polyline first meets the other in its own plane.
void IntersectShapes(const YlShEntity* first, const YlShEntity* second, OdDb::Intersect intType,
                     OdGePoint3dArray& points, OdGsMarker firstMarker, OdGsMarker secondMarker);
