// Archives extracted to disk by their own item names, as a user's archive is: every file lands below the
// base folder, whatever a name holds, and nothing is written outside it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OrvaZip.h"
#include "fuzz_files.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path base = fs::path(fuzzFolder()) / "extract";
    const fs::path outside = fs::path(fuzzFolder()) / "outside";
    fs::remove_all(base);
    fs::remove_all(outside);
    fs::create_directories(base / "deep" / "er");
    std::vector<uint8_t> copy(data, data + size);
    HZIP zip = OpenZip(copy.data(), static_cast<unsigned>(copy.size()), nullptr);
    if (!zip) return 0;
    // The base three levels down, so that a name climbing one or two levels out lands where it is seen.
    SetUnzipBaseDir(zip, (base / "deep" / "er").c_str());
    ZIPENTRY entry{};
    if (GetZipItem(zip, -1, &entry) == ZR_OK) {
        const int items = std::min(entry.index, 32);
        for (int i = 0; i < items; ++i) {
            if (GetZipItem(zip, i, &entry) != ZR_OK) continue;
            // A large claim is the archive's to make; what lands is bounded by the input.
            if (entry.unc_size > (64 << 20)) continue;
            std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
            UnzipItem(zip, i, name.c_str());
        }
    }
    CloseZipU(zip);
    // Nothing may land outside the base folder: not beside it, nor above it.
    if (fs::exists(outside)) std::abort();
    const std::string inside = (base / "deep" / "er").string();
    for (const auto& e : fs::recursive_directory_iterator(base, fs::directory_options::none)) {
        const std::string p = e.path().string();
        if (p != (base / "deep").string() && p.compare(0, inside.size(), inside) != 0) std::abort();
    }
    return 0;
}
