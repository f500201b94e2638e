// The formwork elements of model space and the element a set of cut views shares, and the ascending
// comparison of numbers the scheme command sorts with.
#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

// Appends every formwork of the working drawing's model space. 0, or 20 when model space cannot be walked.
PVREOBARSUMMARY_API int CollectModelSpaceFormworks(OdArray<OdDbObjectId>& ids);
// The formwork every cut view of the list that has one is cut from; null when two of them differ or none
// has one.
PVREOBARSUMMARY_API void GetCommonFormworkOfCutViews(const OdArray<OdDbObjectId>& cutViews, OdDbObjectId& formwork);
// qsort's comparison of two doubles: ascending.
PVREOBARSUMMARY_API int CompareDoubles(const void* a, const void* b);
