// One dialog export of the scheme dialog library PvReoBarSummary.dll run for the scheme command: the tables
// of elements and BAR layers it shows prepared before, what the user changed written back after (counts and
// work-out flags of the elements) and the choice turned into the settings' element and layer filters.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"
#include "SchemeRecords.h"

class TZDataItemingBar;

// The export's answer (1 OK), or 0 when the dialog did not run (library or export missing, no layer
// manager). ElemIds keeps the named elements; the other tables are freed on every path.
PVREOBARSUMMARY_API int32_t CallSchemeDialog(SchemeData& data, SchemeSettings& settings, SchemeLineSettings& lines,
                                             TZDataItemingBar* itemSettings, const char* exportName);

// The edit command's export: the settings of the listed schemes (ids of other objects are passed over) in the
// edit dialog of the dialog library, the fields in which they differ marked; on OK each scheme takes what the
// dialog left. A missing library or dialog function is told and changes nothing.
extern "C" PVREOBARSUMMARY_API void EditSummary(const OdArray<OdDbObjectId>* schemes);
