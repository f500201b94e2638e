// OdGeQuaternion: w + x i + y j + z k, the orientation of planar elements of the DGN side.
#pragma once

#include <cmath>

class OdGeQuaternion {
public:
  OdGeQuaternion() = default;
  OdGeQuaternion(double ww, double xx, double yy, double zz) : w(ww), x(xx), y(yy), z(zz) {}
  OdGeQuaternion& set(double ww, double xx, double yy, double zz) {
    w = ww, x = xx, y = yy, z = zz;
    return *this;
  }
  bool isEqualTo(const OdGeQuaternion& q, double tol = 1e-10) const {
    return std::fabs(w - q.w) <= tol && std::fabs(x - q.x) <= tol && std::fabs(y - q.y) <= tol && std::fabs(z - q.z) <= tol;
  }

  double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
};
