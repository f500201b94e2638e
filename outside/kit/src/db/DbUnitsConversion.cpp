/*
 * Converts lengths between two unit codes by going through millimetres, so each code needs just
 * one table entry.
 */
#include "DbUnitsConversion.h"

double oddbMillimetresPerUnit(int32_t units) {
  switch (units) {
    case 1: return 25.4;
    case 2: return 304.8;
    case 3: return 1609344.0;
    case 4: return 1.0;
    case 5: return 10.0;
    case 6: return 1000.0;
    case 7: return 1000000.0;
    case 8: return 25.4e-6;
    case 9: return 25.4e-3;
    case 10: return 914.4;
    case 11: return 1e-7;
    case 12: return 1e-6;
    case 13: return 1e-3;
    case 14: return 100.0;
    case 15: return 10000.0;
    case 16: return 100000.0;
    case 17: return 1e12;
    case 18: return 1.495978707e14;
    case 19: return 9.4607304725808e18;
    case 20: return 3.0856775814913673e19;
    // Zero marks a code without a known size; the caller must test for it before dividing.
    default: return 0.0;
  }
}

double oddbUnitsConversion(int32_t from, int32_t to) {
  const double a = oddbMillimetresPerUnit(from), b = oddbMillimetresPerUnit(to);
  if (a == 0.0 || b == 0.0) return 1.0;
  // From 1 to 4 this gives 25.4 / 1.0 = 25.4.
  return a / b;
}
