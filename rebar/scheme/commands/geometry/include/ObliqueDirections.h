// Which straight segments of a scheme outline run obliquely to the rest of the shape, and along which
// direction each one's first projection is measured: one ObliqueSegmentData (the bar plug-in's record) per
// segment, up to the last straight one.
#pragma once

#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

struct ObliqueSegmentData;

// Appends the records of the outline (points, one bulge per segment) for the scheme's reading direction; the
// first and the last appended record are never oblique when their end of the bar is opened. The records are
// the caller's.
PVREOBARSUMMARY_API void FindObliqueSegments(const OdGePoint3dArray& points, const OdArray<double>& bulges,
                                             const OdGeVector3d& readingDirection,
                                             OdArray<ObliqueSegmentData*>& records, bool startOpened,
                                             bool endOpened);
// Appends count records that are not oblique.
PVREOBARSUMMARY_API void MakeDefaultObliqueData(int count, OdArray<ObliqueSegmentData*>& records);
