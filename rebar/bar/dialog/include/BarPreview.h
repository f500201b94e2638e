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

// The current element's cuts in the view settings dialog's scene (the element first when asked),
// temporary "TMPCUT..." cuts left out, only those whose planes contain the direction when one is given.
// Hidden cuts are shown for the call and hidden again, their locked layers locked again, on every path.
extern "C" PVREOBAR_API bool GetGLCutsNew(bool includeFormwork, const OdGeVector3d* direction);
// Every cut (temporary ones too) with the value for a visible or a hidden cut, the element with 3.
extern "C" PVREOBAR_API bool VisibilityForGLNew(bool includeFormwork, int32_t visibleValue, int32_t hiddenValue);
// The first cut of the exact name shown or hidden for good; false when no cut has the name.
extern "C" PVREOBAR_API bool SetVisibleCut(const char16_t* cutName, bool visible);
// The element's actual cut alone in the cut-view dialog's scene, made visible for good.
extern "C" PVREOBAR_API bool ShowCurrentCut();
