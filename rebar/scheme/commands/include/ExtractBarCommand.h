// The command that drags new schemes of marks out of formwork cuts (YlRcExtractBar, text 10025): the item
// dialog of the dialog library lists the marks still without a scheme; one mark at a time is picked at its
// bar cut (or a scheme at a cut), typed, or clicked in that list, and its scheme, bubble and bubble angle
// are dragged into model space.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class TZDragScheme;
class YlRcBarCut;

extern "C" PVREOBARSUMMARY_API void ExtractBar_cmd();

// The definitions of the bar dictionary into definitions; into marks those without a scheme of type 1 that
// a formwork cut holds a bar of (a base definition through its yard definitions). 0, 20 when the named
// objects do not open, else the status of the bar dictionary's open.
PVREOBARSUMMARY_API int32_t CollectExtractableMarks(OdArray<OdDbObjectId>& definitions, OdArray<OdDbObjectId>& marks);
// The first bar of the definition that one of its formwork cuts holds; 0, or 21 when there is none.
PVREOBARSUMMARY_API int32_t FindFirstFormworkReference(const OdDbObjectId& definition, OdDbObjectId& reference);
// Whether the pick lies nearer the cut's first vertex than its last (always for a row cut or no vertices).
PVREOBARSUMMARY_API bool IsPickNearBarStart(const YlRcBarCut* cut, const OdGePoint3d& point);

// One scheme of the jig's placement dragged into model space with its bubble and bubble angle, then
// registered with its definition. 0 placed; 1 "DBOX" typed in a drag (a scheme already appended stays,
// unregistered); a negative drag status when a drag was cancelled (the scheme erased); -1 when something it
// needs is missing. The jig's scheme pointer is null afterwards.
PVREOBARSUMMARY_API int32_t PlaceExtractedScheme(TZDragScheme& jig);
// Whether the definition has a scheme of type 1 that is not an extended one.
PVREOBARSUMMARY_API bool HasNonExtendedScheme(const OdDbObjectId& definition);
