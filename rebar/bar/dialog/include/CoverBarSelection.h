// The cover of a new bar measured from a bar already placed: the user picks the bar (a bar reference in
// plan, a bar cut in a cut view) and then the side of it on which the new bar lies.
#pragma once

#include <cstdint>

#include "BarDialogDims.h"
#include "BarDialogParams.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class YlRcBarReference;

// Results of SelectCoverBar.
namespace CoverPick {
enum : int32_t { kMeasured = 0, kFailed = 5, kNoSelection = 12, kCancelled = 372 };
}  // namespace CoverPick

// The export the bar dialogs bind: the cover of one of the masked sides (bits 0 to 5) of the shape in
// `dims` such that the new bar of the diameter (drawing units) touches the picked bar, written to `cover`
// in stored units. A null cut id picks in plan, any other in the cut view. `opaque` is not read. The
// cover is written only on true.
extern "C" PVREOBAR_API bool CoverBarSelection(int32_t mask, BarDialogDims* dims, double* cover, double diameter,
                                               int64_t opaque, OdDbObjectId cutId);

// The pick loop: asks for a bar until a pick is measured (0), fails to measure (5), is ended by the user
// (372) or cannot reach the selection (12); any other answer asks again. The cover (stored units) is
// written only on 0.
PVREOBAR_API int32_t SelectCoverBar(const char16_t* prompt, const OdArray<int32_t>& sides, double* cover,
                                    double diameter, const BarDialogDims& dims, int64_t opaque, OdDbObjectId cutId,
                                    bool straight);

// The cover (drawing units) against the picked bar: finds its nearest segment perpendicular to one of the
// sides, then lets the user pick on which side of it the new bar lies.
PVREOBAR_API bool ComputeCoverFromBar(const OdGePoint3d& pick, const OdArray<int32_t>& sides, double* cover,
                                      double diameter, const BarDialogDims& dims, const OdDbObjectIdArray& ids,
                                      const OdArray<int32_t>& markers, int64_t opaque, OdDbObjectId cutId,
                                      bool straight);

// The segment of the bar (placed by `matrix`, bar number `bar` of a row) nearest the pick among those
// perpendicular to a listed side's cover direction: its start (UCS, drawing units), the side's position in
// the list, the distance of the segment from the side's point along the cover direction and the index of
// its start vertex. Arcs are passed over. False when no segment is perpendicular to any side.
PVREOBAR_API bool FindCoverSegment(const OdGePoint3d& pick, const YlRcBarReference* bar, const OdGeMatrix3d& matrix,
                                   int32_t barNumber, const OdArray<int32_t>& sides, OdGePoint3d& start,
                                   int32_t& position, double& distance, const BarDialogDims& dims, bool cutMode,
                                   int32_t& startVertex);

// The cover direction (UCS) of a vertex of the bar reference or bar cut, its cover distance (stored units)
// to `cover`; a zero vector, and the cover untouched, when the bar or the vertex is not there.
PVREOBAR_API OdGeVector3d GetBarVertexCover(OdDbObjectId bar, uint32_t vertex, double* cover);

// The 20 cover values of the record become 0.
PVREOBAR_API void ClearCoverValues(BarDialogParams* params);
