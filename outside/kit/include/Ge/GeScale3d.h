// Scale factors along the three axes.
#pragma once

#include "Ge/GeGbl.h"

class OdGeMatrix3d;

class ORVA_KIT_API OdGeScale3d {
public:
  // Leaves all factors at 1, so a default scale changes nothing, whereas default points and
  // vectors are zero.
  constexpr OdGeScale3d() = default;
  // Explicit, so a plain number does not silently turn into a uniform scale.
  constexpr explicit OdGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr OdGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  static const OdGeScale3d kIdentity;

  OdGeScale3d& set(double x, double y, double z) { sx = x; sy = y; sz = z; return *this; }
  // Multiplies axis by axis, so the order does not matter: (2, 3, 4) * (1, 2, 0.5) gives (2, 6,
  // 2).
  OdGeScale3d operator*(const OdGeScale3d& s) const { return OdGeScale3d(sx * s.sx, sy * s.sy, sz * s.sz); }
  OdGeScale3d operator*(double f) const { return OdGeScale3d(sx * f, sy * f, sz * f); }
  // The index is not range-checked: anything above 1 yields sz.
  double operator[](unsigned int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  double& operator[](unsigned int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }
  bool isEqualTo(const OdGeScale3d& s, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeScale3d& s) const { return isEqualTo(s); }
  bool operator!=(const OdGeScale3d& s) const { return !isEqualTo(s); }
  // The diagonal matrix of the three factors.
  void getMatrix(OdGeMatrix3d& m) const;

  double sx = 1.0;
  double sy = 1.0;
  double sz = 1.0;
};
