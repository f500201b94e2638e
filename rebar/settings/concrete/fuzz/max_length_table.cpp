// The maximum length table reader over any bytes: the answer for a diameter is the length of the first
// whole record within 1e-10 of it, else the default, whatever the file holds (a cut record, NaNs, any size).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MaxLengthTable.h"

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
    return 0;
}
