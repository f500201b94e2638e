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
// Faces and edges of e without a colour take the colour index; coloured ones keep theirs.
bool colorUncoloredFacesAndEdges(ENTITY* e, int32_t colour);

}  // namespace md
