// The current element's cuts for the bar dialogs: which views it can offer, its active cut of each kind
// (-1 general, 0 bent bars, 1 loops, 2 3D bars) and the cut list the dialogs show.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

// Mask bits 1 plan, 2 front, 4 side: set for a type the element has exactly one cut of, and whose axis
// the direction (when given) is perpendicular to. 0 when the element cannot be read.
extern "C" PVREOBAR_API int32_t IsEnableView(int32_t* mask, const OdGeVector3d* direction);
// The first plan, front or side cut made the active cut of the kind.
extern "C" PVREOBAR_API bool Pudorys(int32_t kind, bool flag);
extern "C" PVREOBAR_API bool Narys(int32_t kind, bool flag);
extern "C" PVREOBAR_API bool Bokorys(int32_t kind, bool flag);
PVREOBAR_API bool ActivateCutOfType(int32_t kind, int32_t type, bool flag);
extern "C" PVREOBAR_API bool CurrentViewExists(int32_t kind);
// The first named cut of the view bit's type, at most 99 characters and the terminator.
extern "C" PVREOBAR_API int32_t GetCutName(int32_t viewBit, char16_t* buffer);
// The named cut made visible and active; the layers unlocked for it are locked again on every path.
extern "C" PVREOBAR_API bool SetCurrentView(int32_t kind, const char16_t* name, bool flag);
// Every cut name except temporary ("TMP...") and nameless cuts; the index of the active cut among them.
extern "C" PVREOBAR_API bool CutNames(void (*onName)(const char16_t*), int32_t* index);
PVREOBAR_API bool IsLayerLocked(OdDbObjectId layerId);
// True when the cut view's Z axis does not run along the world Z axis (the placement preview turns its
// camera round); false for a null id or one that does not open as a cut view.
extern "C" PVREOBAR_API bool ReverseCamera(OdDbObjectId cutViewId);
// Each listed cut (temporary "TMP..." cuts left out) with its plane's normal, in the element's order;
// false when the element or a cut cannot be opened (the cuts reported so far stay reported).
extern "C" PVREOBAR_API bool CutsWithVectors(void (*onCut)(const char16_t* name, const OdGeVector3d* direction));
// True when at least two cuts are perpendicular to the actual cut of the kind (0 bent bars, 1 loops,
// 2 3D bars, else the general one).
extern "C" PVREOBAR_API bool VisButtonEnabled(int32_t kind);
