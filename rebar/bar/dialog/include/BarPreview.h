// The bar dialog's OpenGL preview: the cuts framing the bar, faceted into the dialog's scene by the
// viewer bridge, and the bar as a stream of points with the angles of its end arrows.
#pragma once

#include <cstdint>

#include "BarDialogParams.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

// The viewer bridge's export (PvReoViewEx.orx): the entities faceted into the scene of the dialog library
// chosen by the target, in the frame of the three axes.
typedef void (*ReadObjectsFn)(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* names,
                              const OdArray<int32_t>* values, const OdArray<int32_t>* types, const OdGeVector3d* x,
                              const OdGeVector3d* y, const OdGeVector3d* z, int32_t target);

// kind: the element's cut framing the preview when the record names none (-1 actual, 0 bend, 1 loop,
// 2 3D). False when the cuts are not found or the bridge is missing; every error ends here as false.
extern "C" PVREOBAR_API uint8_t BarPreview(int32_t kind, void (*onPoint)(double*), double* xAxis, double* yAxis,
                                           double* zAxis, BarDialogParams* params, double* startAngle,
                                           double* endAngle);

// The 2D formwork cuts placed in the cut view, appended to the list; false (list kept) when it is no cut
// view.
PVREOBAR_API bool GetCutViewFormworkCuts(OdDbObjectId cutView, OdDbObjectIdArray& list);
// Each 2D cut replaced by its 3D cut; ids that do not open are dropped.
PVREOBAR_API void ToFormworkCuts3d(OdDbObjectIdArray& list);
// The coordinate system of the 3D cut behind the 2D cut; the world's when either does not open.
PVREOBAR_API void GetCut2dCoordSystem(OdDbObjectId cut2dId, OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y,
                                      OdGeVector3d& z);
