// The tool bodies of plane and surface cuts and the helpers of the face and edge edits.
#pragma once

#include "MdInternal.h"

namespace md {

// Cutting tools: a planar sheet through the point; half spaces bounded by a plane (the one holding the
// test point, or both); half spaces on the surface of a tool body's first face.
BODY* makePlaneSheet(const SPAposition& point, const SPAvector& normal);
BODY* makeHalfSpace(const SPAposition& point, const SPAvector& normal, const SPAposition& test);
void makeHalfSpacePair(const SPAposition& point, const SPAvector& normal, BODY*& first, BODY*& second);
BODY* makeFaceHalfSpace(BODY* tool);
bool makeFaceHalfSpacePair(BODY* tool, BODY*& first, BODY*& second);

// The entities of the non-null references, in order.
void entitiesOfRefs(const MdSubentRefArray& refs, OdArray<ENTITY*>& out);
// Every entry of the array, in order, each once.
void entityListFromArray(const OdArray<ENTITY*>& entities, ENTITY_LIST& list);
// Extrude the faces (each a face of one body) by a distance with a taper angle, or along a wire body:
// the last first, then the others in the order their markers are found again.
int32_t extrudeMarkedFaces(OdArray<ENTITY*>& faces, double distance, double taper);
int32_t extrudeMarkedFacesAlongPath(OdArray<ENTITY*>& faces, BODY* wire);
// Faces and edges of e without a colour take the colour index; coloured ones keep theirs.
bool colorUncoloredFacesAndEdges(ENTITY* e, int32_t colour);

}  // namespace md
