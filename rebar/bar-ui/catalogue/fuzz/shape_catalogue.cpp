// The catalogue reader over arbitrary text: what it reads is written and read again to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TtData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSeznam first;
    ReadShapeCatalogue(std::string_view(reinterpret_cast<const char*>(data), size), first);
    for (const CSeznam* item = first.getHead(); item; item = CSeznam::getNext(item)) {
        const auto& e = static_cast<const CTtData&>(*item);
        if (e.coverCount > kMaxShapeValues || e.dimensionCount > kMaxShapeValues ||
            e.covers.size() != static_cast<size_t>(e.coverCount) ||
            e.dimensions.size() != static_cast<size_t>(e.dimensionCount))
            std::abort();
        for (int32_t j = 0; j < e.dimensionCount + 2; ++j) (void)CTtData::dimensionLabel(e.type, j);
        (void)e.variantMask(e.variant);
    }
    // Writing is stable after one round: the second text equals the first.
    const std::string text = WriteShapeCatalogue(first);
    CSeznam second;
    ReadShapeCatalogue(text, second);
    if (WriteShapeCatalogue(second) != text) std::abort();
    return 0;
}
