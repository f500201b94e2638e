// The one shape a scheme draws for a free-length mark, whose bars come in several lengths: the vertices and
// segment lengths averaged over the items by their bar counts, with the varying segments grouped, or the
// middle item's vertices. The point of a vertex in the drawn outline is its axisPoint.
#pragma once

#include <cstdint>

#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class YlRcBarDefinition;
class YlRcBarVertexArray;

// Copies the definition's vertices into the array and its segment lengths into lengths; for a free-length
// mark both become the averages over its items. A vertex of a varying segment gets freeSegment set and
// the segment's group number (equal groups vary alike; 0 for a constant segment) in groups, one per vertex.
// Segments vary by at least the definition's rounding step. A definition without vertices gives a straight
// piece of 2.
PVREOBARSUMMARY_API void AverageFreeItem(YlRcBarDefinition& definition, YlRcBarVertexArray& vertices,
                                         OdArray<double>& lengths, OdArray<int32_t>* groups = nullptr);
// The definition's own vertices, solved, with its segment lengths in lengths, as AverageFreeItem gives them
// for a mark of one length that has vertices, without copying them (the array stays the definition's and
// lasts while nothing changes it); null, lengths untouched, for a free-length mark or one without vertices.
PVREOBARSUMMARY_API const YlRcBarVertexArray* SolvedVertices(YlRcBarDefinition& definition, OdArray<double>& lengths);
// Copies the definition's vertices (for a free-length mark, with the points of its middle item) and, when
// given, its segment lengths.
PVREOBARSUMMARY_API void MiddleFreeItem(YlRcBarDefinition& definition, YlRcBarVertexArray& vertices,
                                        OdArray<double>* lengths);
// The value rounded to the nearest multiple of the step; unchanged for a step not above 1e-6.
PVREOBARSUMMARY_API double RoundToStep(double value, double step);
