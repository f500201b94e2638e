// The working object of one run of the row description. So far the described cuts and their split into
// parts, and what the jigs read of it: the row description mask, split at its first backslash, which the
// description jig takes again after the row parameters were edited, and the record shared with the row
// description dialog. The running creator is found through `running`.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"
#include "RowDescDialogData.h"

class PVREODESCRIPTION_API CRowDescCreator {
public:
  static constexpr int kMaskCapacity = 100;  // characters with the terminator

  // Becomes the running creator.
  CRowDescCreator();
  CRowDescCreator(const CRowDescCreator&) = delete;
  CRowDescCreator& operator=(const CRowDescCreator&) = delete;
  // No creator runs afterwards.
  virtual ~CRowDescCreator();

  // The creator of the run in progress; null between runs.
  static CRowDescCreator* running();

  // The row mask of the current bar drawing settings: the part before its first backslash to
  // `upperMask`, the rest to `lowerMask` (empty without a backslash); a longer part is cut at 99
  // characters. Both stay empty when the settings give no mask.
  void loadRowMask();

  // The bars of the row cut `cuts[0]` split into parts that one dimension each covers: runs of parallel
  // bars on a line or an arc, and fans of bars whose lines meet in one point (parts merged into one when
  // there is no fan). 0; 3 for single cuts; 353 (after text 6353, or 6354 for a bent bar out of the
  // drawing plane) when there is no part; the status of a failed open. Sets the module's row-cut offset.
  int32_t splitRowIntoParts();

  // Whether the row description dialog is open beside the drawing.
  bool dialogIsOpen() const { return dialogData.dialogOpen != 0; }

  bool isRowCut = false;    // the first cut holds a whole row
  bool fixedLength = true;  // its definition is no free-length item
  bool isYard = false;
  OdDbObjectIdArray cuts;    // a row cut alone, or single cuts in row order
  OdArray<int32_t> bounds;   // part k covers the bars from bounds[k] to bounds[k + 1]
  OdArray<uint8_t> radialPart;
  OdArray<uint8_t> curvedPart;

  char16_t upperMask[kMaskCapacity] = {};
  char16_t lowerMask[kMaskCapacity] = {};
  RowDescDialogData dialogData{};
};
