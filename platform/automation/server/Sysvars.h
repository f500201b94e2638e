// The host's system variables as the server's members read and write them (the active drawing's).
#pragma once

#include <cstdint>

#include "com/com.h"

namespace autosys {
// A text: E_POINTER for a null address, E_FAIL when the host does not answer 5100.
HRESULT readText(const char16_t* name, BSTR* pVal);
// E_FAIL when the host refuses the value.
HRESULT writeText(const char16_t* name, const char16_t* value);
// An integer variable (16 or 32 bits); written in the variable's own width.
HRESULT readInt(const char16_t* name, int32_t& value);
HRESULT writeInt(const char16_t* name, int32_t value);
HRESULT readPoint(const char16_t* name, double xyz[3]);
HRESULT writePoint(const char16_t* name, const double xyz[3]);
}  // namespace autosys
