// Drawing the scheme of a closed stirrup opened: the end to open chosen from how its first placed bar lies,
// and the points of that end swung about a vertex.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3dArray.h"
#include "PvReoBarSummaryApi.h"

// The default swing of an opened end: 30 degrees.
constexpr double kDefaultOpeningAngle = 0.5235987755983;

// Start and end count of the opening the definition gets by default: (1, 0) to open the start, (0, 1) the
// end, (3, 0) for catalogue shape 17. 5, the counts 0, for a definition that does not open, is not closed
// at a vertex or has fewer than three vertices; else the open status of the placed bar (without it, the
// rule of a bar in plan decides).
PVREOBARSUMMARY_API int DefaultOpenEnds(const OdDbObjectId& definition, const OdDbObjectId& bar, int32_t& startCount,
                                        int32_t& endCount);
// The same choice of one end: atStart 1 for the start, 0 for the end; the definition's opening type (-2 when
// it was not read). 5 for a definition that cannot be opened so; the bar's open status (atStart 0) when the
// bar does not open.
PVREOBARSUMMARY_API int OpenAtStart(const OdDbObjectId& definition, const OdDbObjectId& bar, int32_t& atStart,
                                    int32_t& openingType);
// Swings the first startCount points about point startCount and the last endCount points about the point
// before them, when a count lies strictly between 0 and the point count less 1. An absolute angle is first
// turned into the swing that lays the opened leg along it, and stays relative afterwards (its flag cleared).
PVREOBARSUMMARY_API void ApplyOpening(OdGePoint3dArray& points, int32_t startCount, bool& startAbsolute,
                                      double& startAngle, int32_t endCount, bool& endAbsolute, double& endAngle);
