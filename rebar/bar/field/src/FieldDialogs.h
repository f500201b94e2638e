// Small services of the field dialogs shared with the commands.
#pragma once

#include <cstdint>
#include <string>

#include "DbObjectId.h"
#include "OdArray.h"

class UnitsAndInputs;
struct BarDialogParams;

// The mark offered for new bars: the last of the mark list plus 1, or 1 without one.
int32_t OfferedMark();
void* HostMainWindow();
// A fixed-width text field up to its first terminator.
std::u16string FixedText(const char16_t* text, size_t capacity);
// The length in entered units converted to storage units.
double StoredLength(UnitsAndInputs& units, double value);
// The covers of a definition, as a reference takes them; nothing when they cannot be read.
OdArray<double> DefinitionCovers(OdDbObjectId definitionId);
// Unlocks (flag 1) or locks again (flag 0) a layer; wasLocked carries from the unlock to the lock.
void LockCheck(OdDbObjectId layerId, int16_t flag, int32_t& wasLocked);
// Erases every listed entity and empties the list.
void EraseAll(OdArray<OdDbObjectId>& ids);
// The bar dialog's rounding lengths, rounding types and axis flag on each definition that opens.
void ApplyBarDialogRounding(UnitsAndInputs& units, const BarDialogParams* record,
                            const OdArray<OdDbObjectId>& definitions);
