// Small services of the field dialogs shared with the commands.
#pragma once

#include <cstdint>
#include <string>

#include "DbObjectId.h"
#include "OdArray.h"

class UnitsAndInputs;

// The mark offered for new bars: the last of the mark list plus 1, or 1 without one.
int32_t OfferedMark();
void* HostMainWindow();
// A fixed-width text field up to its first terminator.
std::u16string FixedText(const char16_t* text, size_t capacity);
// The length in entered units converted to storage units.
double StoredLength(UnitsAndInputs& units, double value);
// The covers of a definition, as a reference takes them; nothing when they cannot be read.
OdArray<double> DefinitionCovers(OdDbObjectId definitionId);
