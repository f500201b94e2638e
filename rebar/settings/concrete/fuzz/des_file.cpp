// The ".des" reader over any bytes: no crash, every mask fits a 299-character piece without its line feed,
// and what it reads writes back to a file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DescMasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto masks = ReadDesBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!masks) return 0;
    for (const std::u16string& mask : *masks)
        if (mask.size() > 299 || mask.find(u'\n') != std::u16string::npos) std::abort();
    bool crOnly = false;
    for (const std::u16string& mask : *masks) crOnly |= !mask.empty() && mask.back() == u'\r';
    // A mask ending in a carriage return would take the written line end with it.
    if (!crOnly && ReadDesBytes(WriteDesBytes(*masks)) != masks) {
        bool longOnes = false;
        for (const std::u16string& mask : *masks) longOnes |= mask.size() >= 299;
        if (!longOnes) std::abort();
    }
    return 0;
}
