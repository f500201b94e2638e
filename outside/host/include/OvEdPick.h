// Single picks that tell where they were made, for commands that read from the pick which end of a curve
// the user meant.
#pragma once

#include "Ge/GePoint3d.h"
#include "OvEdSelectionSet.h"

// Where one pick was made: the selection method (1, a pick), the pick point and the view direction.
struct OvEdPickInformation {
  int32_t method = 1;
  OdGePoint3d point;
  OdGePoint3d viewDirection;
};

// ovedSSGet with the editor's defaults ("#", "?" and "@" are single picks) that also gives the point of
// the pick of the set's first entity: `picked` is false when that pick came without a point (by handle
// alone) or the set was not made by picks.
ORVA_HOST_API int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const struct sds_resbuf* filter,
                                OvEdSelectionSetPtr& result, OdGePoint3d& pickPoint, bool& picked);
// The same with the pick as pick information (null without a point); the caller frees it with
// ovedReleasePickInformation.
ORVA_HOST_API int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const struct sds_resbuf* filter,
                                OvEdSelectionSetPtr& result, OvEdPickInformation*& pickInformation);
// The pick information as a result-buffer chain (the caller frees it with sds_relrb): RTSHORT the method,
// RT3DPOINT the pick point, RT3DPOINT the view direction. Null for null.
ORVA_HOST_API struct sds_resbuf* ovedDescribePickInformation(const OvEdPickInformation* pickInformation);
ORVA_HOST_API void ovedReleasePickInformation(OvEdPickInformation* pickInformation);
