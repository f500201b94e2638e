// The working object of one run of the row description. So far what the jigs read of it: the row
// description mask, split at its first backslash, which the description jig takes again after the row
// parameters were edited, and the record shared with the row description dialog. The running creator
// is found through `running`.
#pragma once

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

  // Whether the row description dialog is open beside the drawing.
  bool dialogIsOpen() const { return dialogData.dialogOpen != 0; }

  char16_t upperMask[kMaskCapacity] = {};
  char16_t lowerMask[kMaskCapacity] = {};
  RowDescDialogData dialogData{};
};
