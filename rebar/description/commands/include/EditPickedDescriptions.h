// A description picked in the description command instead of a bar cut: it and the further descriptions
// the user selects are edited together in the edit dialog of the description dialog library, whose mask
// and layer changes reach them at once; Cancel takes everything back in one undo step.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "DescDialogData.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

// False when the object is no bar description (the command takes it as a bar cut); true once dealt with,
// whether or not a dialog was shown.
PVREODESCRIPTION_API bool EditPickedDescriptions(const OdDbObjectId& id);
// The dialog's answer (true for OK); false when it cannot be shown.
PVREODESCRIPTION_API bool RunDescEditDialog(int32_t kind, OdDbObjectIdArray& list);

// Layer names of the edit, the terminator included.
inline constexpr size_t kEditLayerNameRoom = 100;
struct DescEditLayers {
  char16_t names[4][kEditLayerNameRoom];
};
// The record of the edit from the list (zero-filled first): false, and no dialog, when a description of it
// does not open. Descriptions on locked layers leave the list (`locked` set); the mask is the one all
// share, empty when they differ.
PVREODESCRIPTION_API bool PrepareDescEdit(int32_t kind, OdDbObjectIdArray& list, DescDialogData& record,
                                          DescEditLayers& layers, bool& locked);

// The dialog's callbacks over the edit list in `context`.
PVREODESCRIPTION_API void ApplyDescriptionMasks(void* context, const char16_t* mask, uint8_t withoutRefLine,
                                                uint8_t inCircleOrBox);
PVREODESCRIPTION_API void ApplyDescriptionLayers(void* context, const char16_t* mainLayer,
                                                 const char16_t* secondLayer, const char16_t* thirdLayer,
                                                 const char16_t* fourthLayer);
