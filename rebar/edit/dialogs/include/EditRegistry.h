// The edit dialogs' stored state: values of the key a dialog opened, each read over the member's default
// and written only when the dialog produces a result.
#pragma once

#include <cstdint>

#include "TzRegistry.h"
#include "ui/afx.h"

// A missing value, one of another size or a text (or an unbound registry) keeps the member; false then.
bool ReadRegistryInt(TzRegistry& registry, const char16_t* name, int32_t& value);
// At most 99 characters.
bool ReadRegistryText(TzRegistry& registry, const char16_t* name, CString& value);
// Exactly eight bytes holding a finite number.
bool ReadRegistryLength(TzRegistry& registry, const char16_t* name, double& value);
void WriteRegistryInt(TzRegistry& registry, const char16_t* name, int32_t value);
void WriteRegistryText(TzRegistry& registry, const char16_t* name, const CString& value);
void WriteRegistryLength(TzRegistry& registry, const char16_t* name, double value);
