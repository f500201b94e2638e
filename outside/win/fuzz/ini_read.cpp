// The INI reader: every call on any file content stays inside its buffer, and a write that succeeds reads
// back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "win/profile.h"
#include "win/text.h"

namespace {

// Gathers the null-terminated texts among the first n units: "a\0bc\0" with n = 5 gives "a" and
// "bc". Units after the last null are dropped, and two nulls in a row give an empty text.
std::vector<std::u16string> split(const char16_t* list, DWORD n)
{
    std::vector<std::u16string> out;
    std::u16string cur;
    for (DWORD i = 0; i < n; ++i) {
        if (list[i] == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(list[i]);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One scratch folder per run, removed at exit.
    static const struct Scratch {
        std::string dir;
        Scratch()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "orva-fuzz-ini-XXXXXX").string();
            // mkdtemp writes the chosen name over the six X's, so it needs the string's own
            // storage.
            if (!mkdtemp(pattern.data())) std::abort();
            dir = pattern;
        }
        ~Scratch()
        {
            std::error_code ec;
            // The error_code form reports a failed removal without throwing, which would end the
            // process inside a destructor.
            std::filesystem::remove_all(dir, ec);
        }
    } scratch;
    static const std::string file = scratch.dir + "/fuzz.ini";
    static const std::u16string name = win::utf8ToUtf16(file);
    {
        // The inner scope closes the stream, so the bytes are in the file before the first read.
        // trunc drops what the previous input left.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<char16_t> big(4096);
    // Room for two units and a terminator, so longer results take the truncation path.
    char16_t small[3];
    DWORD n = GetPrivateProfileSectionNamesW(big.data(), static_cast<DWORD>(big.size()), name.c_str());
    GetPrivateProfileSectionNamesW(small, 3, name.c_str());
    // split copies the names out first, because the loop body overwrites big.
    for (const auto& section : split(big.data(), n)) {
        // A null key asks for the names of the section's keys instead of a value.
        DWORD k = GetPrivateProfileStringW(section.c_str(), nullptr, u"", big.data(), static_cast<DWORD>(big.size()),
                                           name.c_str());
        std::vector<std::u16string> keys = split(big.data(), k);
        for (const auto& key : keys) {
            GetPrivateProfileStringW(section.c_str(), key.c_str(), u"d", small, 3, name.c_str());
            GetPrivateProfileIntW(section.c_str(), key.c_str(), 0, name.c_str());
        }
        GetPrivateProfileSectionW(section.c_str(), small, 3, name.c_str());
        GetPrivateProfileSectionW(section.c_str(), big.data(), static_cast<DWORD>(big.size()), name.c_str());
    }
    if (WritePrivateProfileStringW(u"Fuzz", u"k", u"v", name.c_str())) {
        char16_t value[4];
        // The length leaves out the terminator, so "v" counts 1. A missing key would give the
        // empty default and 0.
        if (GetPrivateProfileStringW(u"Fuzz", u"k", u"", value, 4, name.c_str()) != 1 || value[0] != u'v')
            std::abort();
    }
    return 0;
}
