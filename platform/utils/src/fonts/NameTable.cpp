/*
 * Picks the English family names out of a raw name table, checking each record and its text
 * against the table size before reading them, so damaged font data yields fewer names, not reads
 * past the end.
 */
#include "NameTable.h"

namespace fonts {

namespace {
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
}  // namespace

std::vector<std::u16string> englishFamilyNames(const uint8_t* table, size_t size)
{
    std::vector<std::u16string> names;
    if (!table || size < 6) return names;
    const size_t count = be16(table + 2);
    const size_t storage = be16(table + 4);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 6 + i * 12;
        // Record 2 starts at 6 + 2 * 12 = 30 and needs 42 bytes; a count beyond the table ends
        // here.
        if (at + 12 > size) break;
        const uint8_t* r = table + at;
        if (be16(r) != 3 || be16(r + 2) != 1 || be16(r + 4) != 0x0409 || be16(r + 6) != 1) continue;
        const size_t length = be16(r + 8), offset = be16(r + 10);
        if (storage + offset + length > size) continue;
        const uint8_t* text = table + storage + offset;
        std::u16string name;
        for (size_t k = 0; k + 1 < length; k += 2) name.push_back(static_cast<char16_t>(be16(text + k)));
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace fonts
