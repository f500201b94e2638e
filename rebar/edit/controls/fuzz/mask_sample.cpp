// The sample rule over arbitrary masks, as drawings and mask files bring them: the input's bytes in pairs
// as UTF-16 units, ended at the first zero unit. Every run must end with a sample no longer than the mask
// allows (at most seven characters per two of the mask), and a mask without "&" must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MaskSlide.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string mask;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (!unit) break;
        mask += unit;
    }
    CString sample(u"left over");
    BuildMaskSample(mask.c_str(), sample);
    const size_t limit = (mask.size() + 1) / 2 * 7 + mask.size() % 2;
    if (static_cast<size_t>(sample.GetLength()) > limit) {
        std::fprintf(stderr, "mask sample: %d characters from a mask of %zu\n", sample.GetLength(), mask.size());
        std::abort();
    }
    if (mask.find(u'&') == std::u16string::npos && sample.str() != mask) {
        std::fprintf(stderr, "mask sample: a mask without codes changed\n");
        std::abort();
    }
    BuildMaskSample(nullptr, sample);
    if (!sample.IsEmpty()) std::abort();
    return 0;
}
