// Archives in memory: every item described, found by its name and read into memory in pieces; no name
// handed out climbs out of the base folder.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "OrvaZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> copy(data, data + size);
    HZIP zip = OpenZip(copy.data(), static_cast<unsigned>(copy.size()), size % 2 ? "pass" : nullptr);
    if (!zip) return 0;
    ZIPENTRY entry{};
    if (GetZipItem(zip, -1, &entry) == ZR_OK) {
        const int items = std::min(entry.index, 64);
        std::vector<char> buffer(4096);
        for (int i = 0; i < items; ++i) {
            if (GetZipItem(zip, i, &entry) != ZR_OK) continue;
            std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
            size_t start = 0;
            for (size_t k = 0; k <= name.size(); ++k)
                if (k == name.size() || name[k] == '/' || name[k] == '\\') {
                    if (name.compare(start, k - start, "..") == 0) std::abort();
                    start = k + 1;
                }
            const bool drive = name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
            if (!name.empty() && (name[0] == '/' || name[0] == '\\' || drive)) std::abort();
            int found = -1;
            FindZipItem(zip, name.c_str(), true, &found, nullptr);
            // At most 1 MiB of each item: a small archive may claim gigabytes.
            for (int piece = 0; piece < 256; ++piece)
                if (UnzipItem(zip, i, buffer.data(), static_cast<unsigned>(buffer.size())) != ZR_MORE) break;
        }
    }
    CloseZipU(zip);
    return 0;
}
