// The kernel's curve services: where the curves of two edges meet, a curve projected onto a surface,
// the box of a list of entities, a planar face of a given size and the plane a wire lies in.
#pragma once

#include "acis.h"

// One point where two curves meet, with its parameter on each (the curves' own parameters). The records
// of one call are chained by next, in order of param1; the caller deletes each.
struct ACIS_API curve_curve_int {
  curve_curve_int(curve_curve_int* next, const SPAposition& point, double param1, double param2)
      : next(next), int_point(point), param1(param1), param2(param2) {}
  curve_curve_int* next;
  SPAposition int_point;
  double param1, param2;
};
// The points where the curves of two edges (as their bodies place them) meet within SPAresabs: within
// the edges' ranges when bounded, else on the whole curves (a straight line unbounded, an ellipse whole,
// a spline over its own range). Curves that run together (parallel lines, one circle twice) give no
// point. inters is null when there is none.
ACIS_API outcome api_intersect_curves(EDGE* e1, EDGE* e2, bool bounded, curve_curve_int*& inters);
// Deletes a chain of records.
ACIS_API void delete_curve_curve_ints(curve_curve_int*& inters);

// The curve over range projected along the surface's normals onto it (onto a plane: straight down its
// normal, a line staying a line and a circle becoming an ellipse). projected is new (the caller deletes
// it) with its range; null when the projection collapses to a point or fails.
ACIS_API outcome api_project_curve_to_surface(const curve& c, const SPAinterval& range, const surface& s,
                                              curve*& projected, SPAinterval& projected_range);

// The box of the entities (as their bodies place them).
ACIS_API outcome api_get_entity_box(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high);

// A free rectangular face width by height centred on centre, in the plane through it with the normal
// (none: +z); its sides run along the plane's u and v directions. Sizes must be positive.
ACIS_API outcome api_face_plane(const SPAposition& centre, double width, double height, const SPAvector* normal,
                                FACE*& face);

// The plane of a wire body whose edges lie in one plane: a point of it and its normal. False for a wire
// in no single plane (a single straight edge lies in many: none).
ACIS_API bool get_wire_plane(BODY* wire, SPAposition& root, SPAunit_vector& normal, bool apply_transf = true);
