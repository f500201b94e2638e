// Views and cuts for the open bar dialogs: turning to the element's remembered cut before a pick, giving
// the user's view and UCS back when a dialog is cancelled, the height of the current view, the cuts a bar
// made in a cut view leaves on its element, and the catalogue's scale factor.
#pragma once

#include <cstdint>

#include "BarDialogParams.h"
#include "DbObjectId.h"
#include "PvReoBarApi.h"

// The current element's remembered cut of the kind (0 bend, 1 loop, 2 3D, other: the actual cut) made
// current with its UCS and view; false when the element or that cut is missing.
extern "C" PVREOBAR_API bool RestoreCurrentView(int32_t kind);
PVREOBAR_API void SaveCurrentView();
PVREOBAR_API void SaveCurrentUcs();
// The UCS, then the view, that the two saves took; nothing changes before a save.
PVREOBAR_API void RestoreSavedUcsAndView();
// A twelfth of the current view's height, or -1.0.
PVREOBAR_API double SaveTempView();
// Fills the element's actual cut and its remembered cut of the kind (0 and other bend, 1 loop, 2 3D)
// with the 3D cut of the 2D cut, where they are null.
PVREOBAR_API void RecordActualCut(OdDbObjectId formworkCut2d, int32_t kind);
// The catalogue scale factor from the record's cut view: 1.0 without one or for a scale that is not
// positive.
PVREOBAR_API void LoadCutViewScale(const BarDialogParams& params);
