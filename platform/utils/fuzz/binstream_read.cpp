// Extraction from a memory stream: the first bytes choose the types, the rest is the stream. Every read
// either delivers its value or throws the integer 0, and never reads past the data.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BinStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t kinds = std::min<size_t>(data[0] % 16 + 1, size - 1);
    std::vector<char> copy(data + 1 + kinds, data + size);  // exactly the stream, so overreads show
    CIBinStreamImp in(copy.data(), static_cast<unsigned>(copy.size()));
    try {
        for (size_t k = 0; k < kinds; ++k) {
            switch (data[1 + k] % 12) {
            case 0: { bool v; in >> v; break; }
            case 1: { char v; in >> v; break; }
            case 2: { unsigned char v; in >> v; break; }
            case 3: { short v; in >> v; break; }
            case 4: { unsigned short v; in >> v; break; }
            case 5: { int v; in >> v; break; }
            case 6: { unsigned int v; in >> v; break; }
            case 7: { long v; in >> v; break; }
            case 8: { unsigned long v; in >> v; break; }
            case 9: { float v; in >> v; break; }
            case 10: { double v; in >> v; break; }
            default: {
                std::string v;
                in >> v;
                if (v.size() > copy.size()) std::abort();
                break;
            }
            }
        }
    } catch (int code) {
        if (code != 0) std::abort();
    }
    return 0;
}
