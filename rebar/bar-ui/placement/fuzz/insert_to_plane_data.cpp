// The insert-to-plane settings record read from any byte image: an image of another size is refused and
// leaves the record as it was; an accepted one holds only choices within their ranges and writes back the
// image it was read from, those choices apart.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "InsertToPlaneData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInsertToPlaneData record;
    uint8_t before[CInsertToPlaneData::kImageSize];
    record.toImage(before);
    if (!record.fromImage(data, size)) {
        uint8_t after[CInsertToPlaneData::kImageSize];
        record.toImage(after);
        if (size == CInsertToPlaneData::kImageSize || std::memcmp(before, after, sizeof before) != 0) std::abort();
        return 0;
    }
    for (int32_t type : {0, 2}) {
        const int32_t layout = record.getLayout(type), style = record.getStyle(type);
        if (layout < 0 || layout > 9 || style < 0 || style > 3 || record.getAngleMode(type) < 0 ||
            record.getAngleMode(type) > 1 || record.getEdge1Given(type) < 0 || record.getEdge1Given(type) > 2 ||
            record.getEdge2Given(type) < 0 || record.getEdge2Given(type) > 2 || record.getDistanceChoice(type) < 0 ||
            record.getDistanceChoice(type) > 2)
            std::abort();
    }
    uint8_t image[CInsertToPlaneData::kImageSize];
    record.toImage(image);
    // Everything but the six pairs of choices (offsets 16 to 63) comes back as it was.
    if (std::memcmp(image, data, 16) != 0 || std::memcmp(image + 64, data + 64, sizeof image - 64) != 0) std::abort();
    return 0;
}
