// The sample bars of the scheme dialogs' 3D view: the drawing "SampleBars.dwg" of the folder TZRCDWG names,
// held in memory while the view dialog runs, its four bars (handles 4D, 4E, 4F and 50 for the indexes 0 to
// 3) handed one at a time to the viewer bridge PvReoViewEx.orx for the view-settings library.
#pragma once

#include <cstdint>

#include "PvReoBarSummaryApi.h"

// 0 read; 57 TZRCDWG not set (text 5934); 53 the drawing not found or not readable (text 5935 with its
// path). A database held before is released first.
extern "C" PVREOBARSUMMARY_API int32_t createBarDatabase();
// True when a database was held and is now released.
extern "C" PVREOBARSUMMARY_API bool deleteBarDatabase();
// True when the bar of the index was handed to the viewer bridge; false without a database, for an index
// outside 0 to 3 or a bar the drawing lacks, and when the bridge is missing (text 5640 and its name) or
// lacks ReadObjects.
extern "C" PVREOBARSUMMARY_API bool LoadBarToSlide(int32_t index);
