// The host's current view: made current from a view table record, and read back by tests.
#pragma once

#include <vector>

#include "DbSymbolTable.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdResult.h"
#include "OvHost.h"

class OdDbViewport;

// Makes the view current in the one view of the host: VIEWCTR, VIEWSIZE, VIEWDIR, TARGET and VIEWTWIST
// take its values. The viewport argument (a paper-space viewport entity) is not used: there is one view.
// eInvalidInput for a null view.
ORVA_HOST_API OdResult ovedSetCurrentView(OdDbViewTableRecord* view, OdDbViewport* viewport);

class OdGsView;
// The active graphics view: the host's one view, its viewport object the drawing's "*Active" viewport
// record (kept up to the view). Null without a drawing. Owned by the host.
ORVA_HOST_API OdGsView* ovGetActiveView();

// The display state the active view keeps (0 at start); 1 stands for a view on a light background, where
// index 7 paints black and index 255 white. Without a drawing there is no view and the state reads 0.
ORVA_HOST_API int32_t ovGetActiveViewDisplayState();
ORVA_HOST_API void ovSetActiveViewDisplayState(int32_t state);

// Redraws every view; the host only counts the calls.
ORVA_HOST_API void ovRedrawAll();

namespace ovhost {
// What the last ovedSetCurrentView was given (count 0 before the first).
struct ViewState {
  int count = 0;
  OdGePoint2d center;
  double height = 0.0, width = 0.0, twist = 0.0;
  OdGePoint3d target;
  OdGeVector3d direction;
  bool perspective = false;
  OdGePoint3d ucsOrigin;
  OdGeVector3d ucsXAxis, ucsYAxis;
  double lensLength = 50.0;
};
ORVA_HOST_API ViewState currentViewState();
// How often ovRedrawAll, or sds_redraw of the whole drawing, was called.
ORVA_HOST_API int redrawAllCount();
// The temporary vectors sds_grvecs shows, in the order drawn.
struct ShownVector {
  int colour = 0;
  OdGePoint3d from, to;
};
ORVA_HOST_API std::vector<ShownVector> shownVectors();
}  // namespace ovhost
