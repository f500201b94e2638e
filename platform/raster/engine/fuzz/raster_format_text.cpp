// A format plug-in's text as its "GetFilter" leaves it: any characters, the whole buffer of 8192 filled or
// not, split into pattern groups and descriptions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ImageLoading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The buffer a plug-in is given: no terminator when the text fills it.
    std::vector<char16_t> buffer(kFilterCapacity, u'\0');
    std::memcpy(buffer.data(), data, std::min(size / 2, kFilterCapacity) * sizeof(char16_t));
    for (const FormatGroup& group : ParseFormatText(buffer.data(), kFilterCapacity)) {
        for (const auto& p : group.patterns)
            if (p.empty() || p[0] != u'*') __builtin_trap();
    }
    return 0;
}
