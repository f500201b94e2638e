/*
 * Finds where one bar of a row lies and loads the axes of the element's current cut into the
 * global state. Both functions open database objects for reading and report failure through their
 * result, so callers must test it before using the outputs.
 */
#include "BarInputServices.h"

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "GlobalStruct.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

bool ComputeRowItemPosition(const YlRcBarRowReference* row, int32_t marker, OdGeMatrix3d& matrix,
                            bool markerIsBarNumber, OdGePoint3d* point, OdGeVector3d* x, OdGeVector3d* y,
                            OdGeVector3d* z, int32_t* barNumber) {
  if (!row) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(row->getBarDefinitionId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open object");
    return false;
  }
  int32_t bar = marker - 1;
  if (markerIsBarNumber) {
    // A bar number comes from a marker that names a bar; without one there is no bar to ask the row for.
    if (bar < 0) return false;
  } else {
    const int32_t segments = definition.object()->getSegNr();
    // With three segments per bar, markers 1 to 3 give bar 0 and marker 7 gives 6 / 3 = 2. Without
    // segments the marker itself counts bars.
    bar = segments > 0 ? bar / segments : bar;
    // Marker 0 (no sub-entity) names the first bar.
    if (bar < 0) bar = 0;
  }
  if (barNumber) *barNumber = bar;
  row->getMatrix(bar, matrix, point, x, y, z);
  return true;
}

bool LoadActualFormworkCutAxes() {
  OdDbObjectId cutId;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(CallGetActualFormwork(), OdDb::kForRead);
    if (formwork.openStatus() != eOk) return false;
    // The id is copied out so that the formwork is closed before its cut is opened.
    cutId = formwork.object()->getActualCut();
  }
  if (cutId.isNull()) return false;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  OdGePoint3d origin;
  // The shared axes are written straight into place, and a false result leaves the earlier ones
  // standing.
  OdGeVector3d* axes = TheGlobalStruct().formworkCutAxes;
  cut.object()->getCoordSystem(origin, axes[0], axes[1], axes[2]);
  return true;
}
