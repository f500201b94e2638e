// The bar plug-in's side of two bridges bound by file and export name: the element warning of the view
// settings dialogs, and the 3D preview of an open bar dialog, filled by the viewer bridge plug-in.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "win/types.h"

// The export ElementWarning of PvReoSetView.dll: (owner, flag) -> 1 show the element, 28 the other
// answer, 2, 255 or -1.
typedef int32_t (*ElementWarningFunction)(HWND owner, int32_t flag);
// The export ReadObjects of PvReoViewEx.orx: the objects with their names (null entries allowed) and
// kind codes, a per-object value list (null here), the preview's axes and the viewer type.
typedef void (*ReadObjectsFunction)(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* names,
                                    const OdArray<int32_t>* kinds, const OdArray<int32_t>* values,
                                    const OdGeVector3d* x, const OdGeVector3d* y, const OdGeVector3d* z,
                                    int32_t viewerType);

// Kind codes of the preview objects.
namespace PreviewKind {
enum : int32_t { kAlongPlane = 1, kObject = 2, kElement = 3, kAcrossPlane = 6 };
}

// Reports a cut's name, and whether it is the one meant.
typedef void (*CutNameCallback)(const char16_t* name, bool flag);

// 0 when the element is visible or made visible (or the dialog cannot be bound), 353 when the user
// keeps it hidden (answer 28), 5 when it does not open or for any other answer.
PVREOBAR_API int EnsureElementVisible(HMODULE setViewLibrary, OdDbObjectId elementId, uint8_t flag);
// The current element, its cuts and the objects in the bar reference's frame, for the preview of the
// viewer type. True when ReadObjects was found and called.
PVREOBAR_API bool LoadGlFormworkObjects(OdDbObjectId barRefId, const OdDbObjectIdArray& objects, bool collect,
                                        CutNameCallback nameCallback, OdDbObjectIdArray& perpendicularCuts,
                                        bool collectPerpendicular, int32_t viewerType, bool cutSystem,
                                        bool formworkCutSystem);
// Reports the current element's cuts across the bar's plane (the given one with true) and shows the
// bar's frame in the insertion preview.
PVREOBAR_API bool ListGlElementCuts(OdDbObjectId barRefId, OdDbObjectId cutId, CutNameCallback nameCallback);
// The cut and one object in the cut's own frame, in the bar dialog's preview.
PVREOBAR_API bool LoadGlCutAndObject(OdDbObjectId objectId, OdDbObjectId cutId);
