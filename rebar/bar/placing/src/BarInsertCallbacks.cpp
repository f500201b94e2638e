// The preview callback of the laying dialogs: the element, its cuts and the bars of the running cut
// insertion. Lives beside the command object because it reads the running one.
#include "BarBridges.h"
#include "BarPlacingCallbacks.h"
#include "TZBarInsert.h"

extern "C" uint8_t GetGlFormwork1() {
  OdDbObjectIdArray bars, cuts;
  if (TZBarInsert* command = g_currentBarInsert) {
    // A copy: the loader may change the list it is given.
    bars = command->previewReferenceIds;
    const OdDbObjectId first = bars.isEmpty() ? OdDbObjectId() : bars[0];
    return LoadGlFormworkObjects(first, bars, true, nullptr, command->elementCutIds, true, 1, false,
                                 command->spatialMarks)
               ? 1
               : 0;
  }
  // No command: a null bar, so the loader shows nothing.
  return LoadGlFormworkObjects(OdDbObjectId(), bars, true, nullptr, cuts, true, 1, false, false) ? 1 : 0;
}
