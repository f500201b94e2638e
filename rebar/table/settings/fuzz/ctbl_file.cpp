// The column setup file reader over any bytes: a file is taken whole or not at all, and what is taken
// writes back as the same bytes up to the end of its last text (a file may carry bytes beyond it, and
// a header of m = 0 keeps the one before).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TblSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once (the constructor reads the registry); each input starts from the defaults' image.
    static TblSetupColumn setup(nullptr, nullptr);
    static TblSetupColumn again(nullptr, nullptr);
    static const std::vector<uint8_t> defaults = setup.setupFileImage();
    if (!setup.takeSetupFileImage(defaults.data(), defaults.size())) std::abort();
    const std::vector<uint8_t>& before = defaults;
    if (!setup.takeSetupFileImage(data, size)) {
        if (setup.setupFileImage() != before) std::abort();
        return 0;
    }
    // Ids and count as the reader allows them.
    if (setup.order().size() > 15) std::abort();
    for (uint32_t id : setup.order())
        if (id >= 15) std::abort();
    // What was taken reads back unchanged.
    const std::vector<uint8_t> image = setup.setupFileImage();
    if (!again.takeSetupFileImage(image.data(), image.size()) || again.setupFileImage() != image) std::abort();
    return 0;
}
