// The name-table reader of the font information: any table gives names from within it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "NameTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> table(data, data + size);
    // Records may share their text, but each text lies within the table.
    for (const auto& name : fonts::englishFamilyNames(table.data(), table.size()))
        if (name.size() * 2 > size) std::abort();
    return 0;
}
