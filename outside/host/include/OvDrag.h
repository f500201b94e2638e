// What COPY, MIRROR and ARRAY drew while their selection was dragged: at each "drag" sample the
// selection draws into the kit's recorder with ovedIsDragging at 1; the records of the last sample stay.
#pragma once

#include <vector>

#include "GiRecorder.h"
#include "OvHost.h"

namespace ovhost {

ORVA_HOST_API const std::vector<OdGiRecord>& dragRecords();
// The samples taken since the host started.
ORVA_HOST_API int dragSampleCount();
// What the preview list of the last jig update drew (OvEdJig::entities), and the updates drawn so far.
ORVA_HOST_API const std::vector<OdGiRecord>& jigPreviewRecords();
ORVA_HOST_API int jigPreviewCount();

}  // namespace ovhost
