// The mask list file over any bytes, as delivered file and as user copy: the mask selection's reading loop
// ends, no line it hands out is longer than its buffer less one.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DescMasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool userCopy : {false, true}) {
        TextListFile file = TextListFile::fromBytes(bytes, userCopy);
        char16_t line[SelDescMask::kLineBuffer];
        size_t lines = 0;
        while (file.readLine(line, SelDescMask::kLineBuffer)) {
            if (std::char_traits<char16_t>::length(line) >= SelDescMask::kLineBuffer) std::abort();
            if (++lines > size + 1) std::abort();
        }
        if (file.readLine(line, SelDescMask::kLineBuffer)) std::abort();
    }
    return 0;
}
