// The end treatment dialog's stored record "CKuData1" (registry, REG_BINARY, 208 bytes, little-endian):
// the three modes and, for each of the four end treatment kinds, the tail, the mandrel diameter, their
// multiples of the bar diameter, the angle and the total length. Lengths are in storage units in the
// registry and in display units while a dialog holds the record.
#pragma once

#include <cstddef>
#include <cstdint>

struct CKuData1 {
    int32_t totalGiven = 0;       // the total length is given and the tail follows from it
    int32_t tailAbsolute = 0;     // the tail is given as a length (else, without totalGiven, as a multiple)
    int32_t mandrelAbsolute = 0;  // the mandrel diameter is given as a length
    int32_t reserved = 0;
    double tailLength[4] = {};
    double mandrelDiameter[4] = {};
    double tailMultiple[4] = {};
    double mandrelMultiple[4] = {};
    double angle[4] = {};  // radians
    double totalLength[4] = {};

    // Element k, or element 0 for a kind outside 0..3.
    static double get(const double (&values)[4], int kind) { return values[kind >= 0 && kind < 4 ? kind : 0]; }
    // A kind outside 0..3 stores nothing.
    static void set(double (&values)[4], int kind, double value)
    {
        if (kind >= 0 && kind < 4) values[kind] = value;
    }
};
static_assert(sizeof(CKuData1) == 208);
static_assert(offsetof(CKuData1, mandrelAbsolute) == 8);
static_assert(offsetof(CKuData1, tailLength) == 16);
static_assert(offsetof(CKuData1, mandrelDiameter) == 48);
static_assert(offsetof(CKuData1, tailMultiple) == 80);
static_assert(offsetof(CKuData1, mandrelMultiple) == 112);
static_assert(offsetof(CKuData1, angle) == 144);
static_assert(offsetof(CKuData1, totalLength) == 176);
