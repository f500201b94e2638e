// LAYFRZ: the layer of each picked object is frozen, in the whole drawing or in the current viewport of a
// layout, until the user exits; the freezes of the run can be undone one by one.
#pragma once

#include <cstdint>
#include <vector>

#include "DbObjectId.h"

struct LayerFreezeState {
  int32_t viewportsMode = 5;  // 0 Freeze, 1 Vpfreeze, 5 Off
  int32_t nestingLevel = 4;   // 2 Block, 3 Entity, 4 None
  struct UndoRecord {
    OdDbObjectId layer, viewport;  // the null viewport: a global freeze
  };
  std::vector<UndoRecord> undoRecords;
};

// The command.
void RunLayerFreeze();
// The steps, for the tests: 0 on success, 5 when an object does not open.
int32_t FreezeLayerOfPick(LayerFreezeState& state, const OdDbObjectId& top, const OdDbObjectId& nested);
bool UndoLastLayerFreeze(LayerFreezeState& state);
