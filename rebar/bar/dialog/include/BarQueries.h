// Questions other plug-ins ask about bar definitions and placed bars: the grade of a picked bar, the
// definition segment of a picked piece of a bar cut, planar marks, overwritten counts and bar counts.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "YlRcBarDefinition.h"

// The grade of a bar the user picks (bar reference or bar cut) copied into the buffer, which holds at
// least 100 characters; a pick on empty space asks again; false when the user ends the prompt.
extern "C" PVREOBAR_API bool GetSteel(char16_t* buffer);
// The definition segment (from 0) of piece `piece` (from 1) of the definition's bar cut, and whether
// that piece is straight; false only when the definition cannot be opened (the segment is then 0).
extern "C" PVREOBAR_API bool ExtractSegNumber(OdDbObjectId definition, int32_t piece, int32_t* segment,
                                              bool* straight);
// The mark's definition exists and is neither spatial nor a spring.
extern "C" PVREOBAR_API bool IsPlanarBar(const char16_t* mark);
// Appends the definitions whose bar count is overwritten and that the list does not hold yet; false when
// the mark list cannot be read.
extern "C" PVREOBAR_API bool GetOverwrittenItems(OdDbObjectIdArray* ids);
// The definition's bar count, limited to the elements when given.
extern "C" PVREOBAR_API bool GetDefinitionCount(double* count, const OdDbObjectId* definition,
                                                const OdDbObjectIdArray* elements);

// The definition behind a bar reference or bar cut; false for any other object.
PVREOBAR_API bool DefinitionOfPickedBar(OdDbObjectId id, OdDbObjectId& definitionId);
// The grade of the definition behind a bar reference or bar cut, at most 99 characters and the terminator.
PVREOBAR_API bool GetPickedBarMaterial(OdDbObjectId id, char16_t* buffer);
// Whether the piece (from 1) of a bar cut drawn from these anchors and vertices is a straight one.
PVREOBAR_API bool IsStraightPiece(const YlRcBarAnchor anchors[2], const YlRcBarVertexArray& vertices, int32_t piece);
// Per vertex: whether it starts an arc, and whether it is bent (non-zero fillet).
PVREOBAR_API void CollectVertexFlags(const YlRcBarVertexArray& vertices, OdArray<bool>& arcs, OdArray<bool>& bends);
