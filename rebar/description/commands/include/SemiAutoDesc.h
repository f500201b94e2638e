// The semi-automatic description command (the command table's YlRcSemiAutoDesc) and its steps: the masks
// it keeps over a run, the selection of further bars while the mask dialog is open, the pass that places
// one description.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

class CBubbleCreator;

// The masks of one run, one per group of cut kinds (1 and 4, 2 and 5, 3), each taken from the settings
// the first time its kind is described; after a pass every group holds the mask last used.
struct PVREODESCRIPTION_API SemiAutoRun {
  SemiAutoRun();
  static int groupOf(int32_t cutKind);
  // The group's mask into the dialog's buffer, from the settings when the group has none yet.
  void maskFor(int32_t cutKind, char16_t (&mask)[300]);
  void keep(const char16_t* mask);
  char16_t masks[3][300];
  bool taken[3];
};

// How the selection of further bars ended: bars of the mark in the cut view, none of them among the
// objects selected, Enter or text that selects nothing (finished), Esc, any other answer of the host.
enum class SemiAutoPick { kNormal, kNone, kFinished, kCancelled, kOther };

// The selection of further bars of the item in the cut view: the pairs of (cut, bar index) to the lists,
// which are emptied first.
PVREODESCRIPTION_API SemiAutoPick SelectFurtherBars(const OdDbObjectId& cutView, int32_t item,
                                                    OdDbObjectIdArray& cutIds, OdArray<int32_t>& bars);
// After Enter: every present bar of the picked row at the spot of the first described point, nothing more
// for a whole single cut, every present bar at its middle when the builder holds none. False when the cut
// does not load.
PVREODESCRIPTION_API bool TakeBarsAtPickedSpot(CBubbleCreator& builder, const OdDbObjectId& cutId);
// One description for the picked cut: its mask dialog, the further bars, the layers, the placement, the
// quantities. False when it placed none (the pick ignored, cancelled, the layers refused, no placement).
PVREODESCRIPTION_API bool SemiAutoPass(SemiAutoRun& run, const OdDbObjectId& picked, const OdGePoint3d& pickPoint);

extern "C" PVREODESCRIPTION_API void SemiAutoDesc_cmd();
