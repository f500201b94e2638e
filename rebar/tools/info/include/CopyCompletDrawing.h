// The complete copy of a drawn concrete element: its formwork, every cut view of it and the bars shown in
// them (references, bar cuts, descriptions, row dimensions, schemes), moved by the vector between two
// points and linked among themselves as the source is. The bar definitions are shared; each learns the
// copied formwork cut.
#pragma once

#include "DbIdMapping.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "PvReoInfoApi.h"

class OdDbEntity;

// One whole copy for a cut view the caller has found; the prompts of the base point and the second point.
// Ends without a change when the view does not open or a point is not given.
PVREOINFO_API void CopyFormworkDrawing(const OdDbObjectId& cutViewId, OdString basePrompt, OdString secondPrompt);

// The bars of one formwork cut copied beside the copy of the cut: references, their bar cuts in the
// element's views, descriptions, row dimensions and schemes; every copy recorded in the mapping. Always 0.
PVREOINFO_API int CopyFormworkCutBars(const OdDbObjectId& sourceCut, const OdDbObjectId& copyCut,
                                      const OdGeMatrix3d& displacement, OdDbIdMapping& mapping);

// The copy of the id when the mapping holds it as the source of a cloned pair; null otherwise.
PVREOINFO_API OdDbObjectId FindClonedId(const OdDbObjectId& id, const OdDbIdMapping& mapping);
// FindClonedId of each id, in place: null where an id has no copy.
PVREOINFO_API OdArray<OdDbObjectId> MapClonedIds(const OdArray<OdDbObjectId>& ids, const OdDbIdMapping& mapping);
// The bar cuts of the list (in their order) that show the reference; ids that do not open are left out.
PVREOINFO_API OdArray<OdDbObjectId> SelectCutsOfReference(const OdArray<OdDbObjectId>& barCuts,
                                                          const OdDbObjectId& referenceId);
// Moves a row dimension's insert points by the matrix; any other entity stays as it is.
PVREOINFO_API void TransformDimensionInsertPoints(OdDbEntity* entity, const OdGeMatrix3d& matrix);
