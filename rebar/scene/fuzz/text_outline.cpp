// Glyph outline buffers and escaped narrow text, read from arbitrary bytes. The first byte picks the reader.
#include <cstdint>
#include <vector>

#include "GLTextStyle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    const uint8_t* body = data + 1;
    const auto n = static_cast<uint32_t>(size - 1);
    if (data[0] & 1) {
        std::vector<char16_t> out(n);
        FromNarrowEscaped(out.data(), reinterpret_cast<const char*>(body), int32_t(n), 1250);
    } else {
        std::vector<uint8_t> copy(body, body + n);  // exactly the bytes: a read past them is caught
        GLArray<GLContour*> list(0, 10);
        GLTextStyle::parseOutline(list, copy.data(), n);
        for (uint32_t i = 0; i < list.getCount(); ++i) delete list.at(i);
    }
    return 0;
}
