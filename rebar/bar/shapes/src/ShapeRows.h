// What the generators of the U and cranked bars share beyond the hub's pieces: the picks, turned and
// projected directions, sets of rows as the row tables list them, meets that stop at the first failure,
// and the registration of a generator in its slot.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"

namespace shape_rows {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// Reference point i, counted from 0: Pick(0) is P1.
OdGePoint3d Pick(int i);

// The unit vector of v; a zero vector stays zero.
OdGeVector3d Unit(OdGeVector3d v);
// v turned about the Z axis by the angle (counter-clockwise seen from +Z).
OdGeVector3d Turned(OdGeVector3d v, double angle);
// v projected onto the direction of onto; zero when onto is zero (degenerate picks give no NaN).
OdGeVector3d Projected(const OdGeVector3d& v, const OdGeVector3d& onto);
// The angle from x to y counter-clockwise about Z, 0 to 2 pi.
double AngleFromX(const OdGeVector3d& x, const OdGeVector3d& y);

// The rows of a table cell, e.g. Rows{0, 3, 5}.
class Rows {
public:
  constexpr Rows(std::initializer_list<int> rows) {
    for (int r : rows) m_bits |= uint32_t{1} << r;
  }
  constexpr bool has(int row) const { return row >= 0 && row < 32 && ((m_bits >> row) & 1u) != 0; }

private:
  uint32_t m_bits = 0;
};

// The meets of one construction, in order. The first whose lines do not meet shows text 5303 with the
// flags 48; the meets after it are not attempted and answer the origin.
class Meets {
public:
  OdGePoint3d operator()(const OdGePoint3d& p, const OdGeVector3d& u, const OdGePoint3d& q,
                         const OdGeVector3d& v);
  bool failed() const { return m_failed; }

private:
  bool m_failed = false;
};

// One cover entry of a row table: a zero direction with distance 0 is a zero entry.
struct Cover {
  OdGeVector3d direction;
  double distance = 0.0;
};
void AppendCovers(std::initializer_list<Cover> covers);
void AppendVertices(const OdGePoint3d* points, int count);

// Puts generators into their slots when the module loads.
struct Registration {
  Registration(std::initializer_list<std::pair<int32_t, ShapeGenerator>> slots) {
    for (const auto& slot : slots) SetShapeGenerator(slot.first, slot.second);
  }
};

}  // namespace shape_rows
