/*
 * Reads a table of 8-byte little-endian accelerator entries up to and including the one whose
 * flags carry 0x80; null data, or a table that runs out before that entry, gives no result.
 */
#include "win/accelerators.h"

namespace win {

std::optional<std::vector<AcceleratorEntry>> parseAcceleratorTable(const void* data, size_t size)
{
    if (!data) return std::nullopt;
    const auto* p = static_cast<const uint8_t*>(data);
    auto u16 = [p](size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); };
    std::vector<AcceleratorEntry> out;
    for (size_t at = 0; at + 8 <= size; at += 8) {
        const uint16_t flags = u16(at);
        out.push_back({static_cast<uint8_t>(flags & 0x7F), u16(at + 2), u16(at + 4)});
        if (flags & 0x80) return out;
    }
    return std::nullopt;
}

}  // namespace win
