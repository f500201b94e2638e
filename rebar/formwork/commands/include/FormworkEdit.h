// The formwork edit commands of PvReoFormwork.orx: elements, cuts and 2D cuts edited in one dialog
// (FormworkEdit of PvReoEdit.dll). PvReoEdit.orx calls the exports by name with the ids of one class, the
// Mono variant for one object, the Multi variant otherwise; both run the same routine.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "FormworkEditData.h"
#include "OdArray.h"
#include "YlShShapeApi.h"

class YlRcCutView;

namespace Formwork {

PVREOFORMWORK_API void EditFormworkSelection(const OdArray<OdDbObjectId>* ids);
PVREOFORMWORK_API void EditFormworkCutSelection(const OdArray<OdDbObjectId>* ids);
PVREOFORMWORK_API void EditFormworkCut2dSelection(const OdArray<OdDbObjectId>* ids);
// The view (open for reading) re-fitted to the depth of the cut: its depth grown by the distance of the
// cut's origin from the view's cut plane, the plane moved onto the origin when both planes lie on one
// side of it.
PVREOFORMWORK_API void FollowCutDepthInCutView(const OdDbObjectId& cutId, YlRcCutView* view);

}  // namespace Formwork

extern "C" {
PVREOFORMWORK_API int32_t EditFormworkMono(const OdArray<OdDbObjectId>* ids);
PVREOFORMWORK_API int32_t EditFormworkMulti(const OdArray<OdDbObjectId>* ids);
PVREOFORMWORK_API int32_t EditFormworkCutMono(const OdArray<OdDbObjectId>* ids);
PVREOFORMWORK_API int32_t EditFormworkCutMulti(const OdArray<OdDbObjectId>* ids);
PVREOFORMWORK_API int32_t EditFormworkCut2DMono(const OdArray<OdDbObjectId>* ids);
PVREOFORMWORK_API int32_t EditFormworkCut2DMulti(const OdArray<OdDbObjectId>* ids);
}
