// Version resources: queries of any block stay within the block's own length (which the copy made by
// GetFileVersionInfoW never puts beyond the bytes there are).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "win/text.h"
#include "win/version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 0xFFFF) return 0;
    std::vector<uint8_t> block(data, data + size);
    if ((block[0] | (block[1] << 8)) > static_cast<int>(size)) {
        block[0] = static_cast<uint8_t>(size);
        block[1] = static_cast<uint8_t>(size >> 8);
    }
    const uint8_t* begin = block.data();
    const uint8_t* end = begin + block.size();
    auto inside = [&](void* p, UINT n) {
        auto* q = static_cast<const uint8_t*>(p);
        if (q < begin || q + n > end) std::abort();
    };
    void* p = nullptr;
    UINT n = 0;
    if (VerQueryValueW(block.data(), u"\\", &p, &n)) inside(p, n);
    if (VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &p, &n)) {
        inside(p, n);
        if (n >= 4) {
            const auto* pair = static_cast<const uint16_t*>(p);
            std::u16string path = win::format(u"\\StringFileInfo\\%04X%04X\\FileDescription", pair[0], pair[1]);
            if (VerQueryValueW(block.data(), path.c_str(), &p, &n)) inside(p, n);
        }
    }
    // A text's length is in characters, a binary value's in bytes: a name may lead to either.
    if (VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\ProductName", &p, &n)) inside(p, n);
    return 0;
}
