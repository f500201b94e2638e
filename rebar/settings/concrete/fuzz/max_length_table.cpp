// The maximum length table reader over any bytes: the answer for a diameter is the length of the first
// whole record within 1e-10 of it, else the default, whatever the file holds (a cut record, NaNs, any size);
// the same through the kept table of ReadMaxLengthOf, the bytes written as the code's table file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MaxLengthTable.h"
#include "win/env.h"
#include "win/text.h"

namespace {
double expected(const uint8_t* data, size_t size, double diameter)
{
    for (size_t at = 0; at + 8 <= size; at += 16) {
        double recorded;
        std::memcpy(&recorded, data + at, 8);
        if (std::fabs(recorded - diameter) <= 1e-10) {
            if (at + 16 > size) break;
            double length;
            std::memcpy(&length, data + at + 8, 8);
            return length;
        }
    }
    return DefaultMaxLength(diameter);
}

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// The table file of code 0 in a folder of the process's own, named by TZRCBIN.
const std::string& tableFile()
{
    static const std::string file = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("fuzz-max-length-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("fuzz-max-length-" + std::to_string(::getpid())), ec);
        });
        win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
        return (dir / "CSNTMSDS.BIN").string();
    }();
    return file;
}

// Each input is another version of the file: its time is set one step on, as a later write would leave it.
bool writeTable(const uint8_t* data, size_t size)
{
    static long long version = 0;
    std::FILE* file = std::fopen(tableFile().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    ++version;
    const timespec times[2] = {{version / 1000000000, version % 1000000000}, {version / 1000000000, version % 1000000000}};
    return written && ::utimensat(AT_FDCWD, tableFile().c_str(), times, 0) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    double asked[] = {12.0, 0.0, 14.0, std::nan(""), 0.0};
    if (size >= 8) std::memcpy(&asked[4], data, 8);
    for (double diameter : asked) {
        std::FILE* table = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!table) return 0;
        const double answer = LookUpMaxLength(table, diameter);
        std::fclose(table);
        if (!same(answer, expected(data, size, diameter))) std::abort();
    }
    if (!writeTable(data, size)) return 0;
    for (double diameter : asked)
        if (!same(ReadMaxLengthOf(0, diameter), expected(data, size, diameter))) std::abort();
    return 0;
}
