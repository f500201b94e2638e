// A temporary folder, the registry file and the temporary folder of one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/registry.h"
#include "win/text.h"

// Base of the tests that touch files or the registry. SetUp gives each test an empty folder and
// points TMP and the registry file into it; TearDown undoes this, so tests do not see each other's
// data.
class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orva-utils-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir / "tmp");
        // An empty string stands for a variable that was not set, and TearDown then removes it
        // again.
        oldTmp = std::getenv("TMP") ? std::getenv("TMP") : "";
        setenv("TMP", (dir / "tmp").c_str(), 1);
        win::registrySetPath((dir / "registry.db").string());
    }
    void TearDown() override
    {
        // The registry lets go of its file before the folder is deleted.
        win::registrySetPath("");
        if (oldTmp.empty()) unsetenv("TMP");
        else setenv("TMP", oldTmp.c_str(), 1);
        // With an error code remove_all reports a failure without throwing.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A path of the folder in the Windows form the library takes (Linux paths pass unchanged).
    std::u16string path(const std::string& name) const { return win::utf8ToUtf16((dir / name).string()); }

    static std::string readBytes(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::filesystem::path& p, const std::string& bytes)
    {
        std::ofstream out(p, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Files left in the temporary folder.
    size_t tempFiles() const
    {
        size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir / "tmp")) (void)e, ++n;
        return n;
    }

    std::filesystem::path dir;
    std::string oldTmp;
};

inline std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte such as 0xC3 gives the digit indexes 12 and 3 and not negative
    // ones.
    for (unsigned char c : bytes) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}
