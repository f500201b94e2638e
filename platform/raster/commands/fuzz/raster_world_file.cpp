// A world file of any text: its six values read as the attach dialog reads them, and the placement they
// give an image of a few sizes; nothing may crash or hang, and the rotation stays a half turn either way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "WorldFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    FILE* file = size ? fmemopen(text.data(), size, "r") : std::fopen("/dev/null", "r");
    if (!file) return 0;
    const WorldFileValues values = ReadWorldFileValues(file);
    std::fclose(file);
    for (double pixels : {1.0, 400.0, 65536.0}) {
        const WorldFilePlacement p = PlaceByWorldFile(values, pixels, pixels / 2 + 1);
        if (!std::isfinite(p.rotation)) continue;
        if (p.rotation < -3.2 || p.rotation > 3.2) std::abort();
    }
    return 0;
}
