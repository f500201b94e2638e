// Small helpers that the dialog services, the shape catalogue, the definition factory and the bar input
// share. Point lists with arcs: an arc takes three consecutive points (start, a point on it, end) and a
// separate list holds the index of every arc's first point.
#pragma once

#include <cstdint>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "YlRcBarDefinition.h"

// A malloc'ed copy the receiver frees; null for null or when memory runs out.
char16_t* DupString(const char16_t* text);
// v turned by -90 degrees about the world Z axis.
OdGeVector3d PerpendicularVectorCW(const OdGeVector3d& v);
// The direction pointing away from the bar at its first (last) point: backwards along a straight end
// segment (not normalised), or the unit tangent of an end arc pointing away from the arc's middle.
// Zero for lists too short to have one.
OdGeVector3d BarStartDirection(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts);
OdGeVector3d BarEndDirection(const OdGePoint3dArray& points, const OdArray<int32_t>& arcStarts);
// Per point: 0 where the bar has no bend to round (its ends, arc middles, tangent joints), else value.
// Missing entries are appended; existing ones are only ever cleared to 0.
void BuildVertexBendValues(double value, OdArray<double>& values, const OdGePoint3dArray& points,
                           const OdArray<int32_t>& arcStarts);
// Drops an end segment no longer than the bar diameter (stored units, /1000) from the lists; a list of
// fewer than three points is left alone.
void TrimShortEndSegments(OdGePoint3dArray& points, OdArray<double>& values, OdGeVector3dArray& vectors,
                          OdArray<int32_t>& indices, double diameter);
// The angle from `from` to `to` about the reference, in (-2π, 2π).
double SignedAngleTo(const OdGeVector3d& from, const OdGeVector3d& to, const OdGeVector3d& reference);
// The index of the word in a blank-separated list, or -1.
int32_t FindWordIndex(const char16_t* list, const char16_t* word);
TZBar::TzRoundTypes RoundTypeFromDialog(int32_t choice);
TZBar::TzRoundAnchorTypes RoundAnchorTypeFromDialog(bool first, bool second);
