// From the catalogue's work area to a bar definition of the dialog's mark, and the export the bar dialog
// calls to make it.
#pragma once

#include <cstdint>
#include <string>

#include "BarDialogParams.h"
#include "PvReoBarApi.h"

// The results of a definition request (1 appended, 2 an equal one exists, 0 refused, -1 failure).
PVREOBAR_API int32_t BuildDefinitionFromWorkArea(BarDialogParams* params);
PVREOBAR_API int32_t BuildRingDefinition(BarDialogParams* params);
PVREOBAR_API int32_t BuildSpringDefinition(BarDialogParams* params);

// "grade,name" of the record's two material fields, each read to at most its 50 characters.
PVREOBAR_API std::u16string BarMaterialText(const BarDialogParams& params);
// The two bend factors (up to 20, larger diameters) of the bend kind: 0 bend, 1 loop, other hook.
PVREOBAR_API void BendFactorsOfKind(int32_t bendKind, double& under20, double& over20);

// Names the definition of the mark as one bar of the pair (first, second); false when it cannot be opened.
PVREOBAR_API bool NamePairedDefinition(int32_t mark, int32_t first, int32_t second);
// The dialog library's question about an existing mark: 6 yes, 7 no, 2 when it cannot be asked.
PVREOBAR_API int32_t AskBarExists(int32_t mark);
// The catalogue bar of the record becomes its definition (a pair for shape type 56).
extern "C" PVREOBAR_API int32_t TypeForms(BarDialogParams* params);
