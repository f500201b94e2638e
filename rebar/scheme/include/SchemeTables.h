// Lookups of the drawing's tables that the scheme commands and exports share, and the walk over a
// drawing's model space.
#pragma once

#include <functional>

#include "DbObjectId.h"
#include "PvReoBarSummaryApi.h"

class OdDbDatabase;
class OdDbEntity;

// The text style of that name in the working drawing, else "STANDARD" (null when neither is there).
// 0, or 20 when the text style table does not open.
PVREOBARSUMMARY_API int FindTextStyleOrStandard(const char16_t* name, OdDbObjectId* out);
// The linetype of that name in the working drawing, else "DASHED" (null when neither is there); nothing is
// loaded. 0, or 20 when the linetype table does not open.
PVREOBARSUMMARY_API int FindLinetypeOrDashed(const char16_t* name, OdDbObjectId* out);
// The linetype of that name, loaded into the working drawing from "Orvaiso.lin" (a metric drawing) or
// "Orva.lin" when the drawing lacks it. 0; 5 when the linetype table does not open; the host's load error;
// 26 when it is still missing.
PVREOBARSUMMARY_API int FindOrLoadLinetype(const char16_t* name, OdDbObjectId* out);
// As above, in db (none: 5), for what draws an object of a drawing that need not be the working one.
PVREOBARSUMMARY_API int FindOrLoadLinetype(OdDbDatabase* db, const char16_t* name, OdDbObjectId* out);
// The name of a text style, linetype or layer record into out (300 characters, cut to 299); the output
// is left alone for a record of another kind. The open status: 0 when the record opened.
PVREOBARSUMMARY_API int GetTextStyleNameById(const OdDbObjectId* record, char16_t* out);
PVREOBARSUMMARY_API int GetLinetypeNameById(const OdDbObjectId* record, char16_t* out);
PVREOBARSUMMARY_API int GetLayerNameById(const OdDbObjectId* record, char16_t* out);

// Hands every entity of db's model space that opens for read, erased ones passed over, to visit until it
// answers false. 0, or 20 without a drawing or when there is no model space to walk. A walk for an object
// takes the object's own drawing: the working one may be another.
int WalkModelSpace(OdDbDatabase* db, const std::function<bool(const OdDbEntity&)>& visit);
