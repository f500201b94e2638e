// OdGeQuaternion: w + x i + y j + z k, the orientation of planar elements of the DGN side. Its matrix has
// the element's axes as columns; the quaternion is that of the transposed matrix (the rows the axes), as
// DGN files keep orientations.
#pragma once

#include <cmath>

#include "Ge/GeMatrix3d.h"

class OdGeQuaternion {
public:
  OdGeQuaternion() = default;
  OdGeQuaternion(double ww, double xx, double yy, double zz) : w(ww), x(xx), y(yy), z(zz) {}
  OdGeQuaternion& set(double ww, double xx, double yy, double zz) {
    w = ww, x = xx, y = yy, z = zz;
    return *this;
  }
  // From a rotation whose columns are the axes.
  OdGeQuaternion& set(const OdGeMatrix3d& m) {
    double t = m(0, 0) + m(1, 1) + m(2, 2);
    if (t > 0) {
      w = std::sqrt(1 + t) / 2;
      x = (m(1, 2) - m(2, 1)) / (4 * w);
      y = (m(2, 0) - m(0, 2)) / (4 * w);
      z = (m(0, 1) - m(1, 0)) / (4 * w);
      return *this;
    }
    int i = 0;
    if (m(1, 1) > m(0, 0)) i = 1;
    if (m(2, 2) > m(i, i)) i = 2;
    int j = (i + 1) % 3, k = (j + 1) % 3;
    double b = std::sqrt(m(i, i) - (m(j, j) + m(k, k)) + 1);
    double v[3];
    v[i] = b / 2;
    double s = b != 0 ? 0.5 / b : 0;
    w = (m(j, k) - m(k, j)) * s;
    v[j] = (m(i, j) + m(j, i)) * s;
    v[k] = (m(i, k) + m(k, i)) * s;
    x = v[0], y = v[1], z = v[2];
    return *this;
  }
  // The rotation whose columns are the axes.
  OdGeMatrix3d getMatrix() const {
    OdGeMatrix3d m;
    m(0, 0) = w * w + x * x - y * y - z * z, m(1, 0) = 2 * (x * y - w * z), m(2, 0) = 2 * (w * y + x * z);
    m(0, 1) = 2 * (w * z + x * y), m(1, 1) = w * w - x * x + y * y - z * z, m(2, 1) = 2 * (y * z - w * x);
    m(0, 2) = 2 * (x * z - w * y), m(1, 2) = 2 * (w * x + y * z), m(2, 2) = w * w - x * x - y * y + z * z;
    return m;
  }
  bool isEqualTo(const OdGeQuaternion& q, double tol = 1e-10) const {
    return std::fabs(w - q.w) <= tol && std::fabs(x - q.x) <= tol && std::fabs(y - q.y) <= tol && std::fabs(z - q.z) <= tol;
  }

  double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
};
