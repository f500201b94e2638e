// The two generators over their text sources: any bytes give a file image whose counts match what it
// holds, or a refusal that leaves the output as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LayerFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::string image = "kept";
    if (LayerFiles::generateKeyWordFile(source, image)) {
        std::vector<LayerFiles::KeyWordEntry> keyWords;
        if (!LayerFiles::readKeyWordFile(image, keyWords)) std::abort();  // what was made reads back
    } else if (image != "kept") {
        std::abort();
    }
    image = "kept";
    if (LayerFiles::generateUserFile(source, image)) {
        std::vector<LayerFiles::UserSet> sets;
        if (!LayerFiles::readUserFile(image, sets)) std::abort();
    } else if (image != "kept") {
        std::abort();
    }
    return 0;
}
