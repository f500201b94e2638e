// The pairwise intersection of edge lists and the projection of a wire's edges onto a face's surface.
#pragma once

#include "MdInternal.h"
#include "acis_intersect.h"

namespace md {

// Kind 0 both bounded, 3 both extended, 1 extended keeping the points inside b's edges' ranges, 2 those
// inside a's. Each marker selects one edge of its list (4n + 2: edge n from 1) or all. True when at least
// one kernel intersection succeeded; the points kept are appended.
bool intersectEdgeLists(ENTITY_LIST& a, ENTITY_LIST& b, int32_t kind, OdGePoint3dArray* points, int64_t markerA,
                        int64_t markerB);
// New free edges (into out) that are the projections of the wire's edges onto the face's surface.
bool projectEdgesOntoFace(BODY* wire, FACE* face, ENTITY_LIST& out);

}  // namespace md
