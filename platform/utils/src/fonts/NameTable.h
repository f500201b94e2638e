// Reading a TrueType name table (inside OrvaUtils.dll; the fuzz target compiles it in as well).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fonts {
// The English family names (platform 3, encoding 1, language 0x0409, name 1) in record order, each as
// UTF-16 text. A record whose text lies outside the table is skipped; a short table gives none.
std::vector<std::u16string> englishFamilyNames(const uint8_t* table, size_t size);
}  // namespace fonts
