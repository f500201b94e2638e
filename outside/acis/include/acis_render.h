// The kernel's display services: face kinds, isolines and silhouettes.
#pragma once

#include <vector>

#include "acis.h"

// Face kinds by the face's surface (null answers false).
ACIS_API bool is_planar_face(const FACE* face);
ACIS_API bool is_cylindrical_face(const FACE* face);
ACIS_API bool is_conical_face(const FACE* face);
ACIS_API bool is_spherical_face(const FACE* face);
ACIS_API bool is_toroidal_face(const FACE* face);

// Isolines of a face as free edges (added to edges, the caller deletes them), moved by t: nu lines of
// constant u and nv of constant v, each cut to the face. Parameters are Open CASCADE's: u is the angle
// about the axis of cylinders, cones, spheres and tori. On a closed direction the lines start at the
// range's low end, else they divide the range into count + 1 parts. A count of 0 or less draws none.
ACIS_API outcome api_face_nu_nv_isolines(int nu, int nv, const FACE* face, const SPAtransf& t, ENTITY_LIST* edges);
// Deletes every entity of the list and empties it.
ACIS_API outcome api_del_entity_list(ENTITY_LIST& list);

// One segment of a silhouette: a straight piece of the outline between two points, and the face whose
// visible side it bounds.
struct ACIS_API ihl_segment {
  SPAposition start, end;
  FACE* face = nullptr;
};
// The outline of a body (its transform applied) seen from eye towards target: the sides of
// its facets between one facing the eye and one facing away, and the free sides of sheets. Perspective
// is not offered (ACIS_NOT_IMPLEMENTED).
ACIS_API outcome api_ihl_compute_entity_silhouette(ENTITY* entity, const SPAposition& eye, const SPAposition& target,
                                                   bool perspective, std::vector<ihl_segment>& segments);
