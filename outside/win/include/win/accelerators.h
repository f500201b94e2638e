// Accelerator tables of modules (resource type 9): the entries as the resource compiler writes them,
// ACCELTABLEENTRY each (flags, key, command, padding), the last with 0x80 in its flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "win/types.h"

#define RT_ACCELERATOR MAKEINTRESOURCEW(9)

namespace win {

struct AcceleratorEntry {
    uint8_t flags = 0;  // FVIRTKEY 1, FNOINVERT 2, FSHIFT 4, FCONTROL 8, FALT 0x10
    uint16_t key = 0;   // a virtual key with FVIRTKEY, else a character
    uint16_t command = 0;
};

// The entries up to the one marked last, read within `size` bytes; nullopt when there is none or the
// mark lies beyond the size.
ORVA_WIN_API std::optional<std::vector<AcceleratorEntry>> parseAcceleratorTable(const void* data, size_t size);

}  // namespace win
