// Geometry the field and row commands share: a lightweight polyline as a kit composite curve.
#pragma once

#include "Ge/GeCompositeCurve3d.h"
#include "PvReoBarApi.h"

class OdDbPolyline;

// A new composite (the caller deletes it) of the polyline's pieces in world coordinates: line segments
// and arcs, coincident vertices skipped, the closing piece of a closed polyline; null for fewer than two
// vertices.
PVREOBAR_API OdGeCompositeCurve3d* PolylineToCompositeCurve(const OdDbPolyline* polyline);
