// Motions that turn a cut out of the axes and move it far off, where a plane's bits matter most.
#pragma once

#include <vector>

#include "Ge/GeMatrix3d.h"

struct CutTilt {
  const char* what;
  OdGeMatrix3d tilt;
};

inline std::vector<CutTilt> farTilts() {
  const double pi = 3.14159265358979323846;
  return {
      {"about a skew axis, far off", OdGeMatrix3d::translation(OdGeVector3d(1e6, -2.5e5, 4e4)) *
                                         OdGeMatrix3d::rotation(1.1, OdGeVector3d(1, 2, 3).normal(), OdGePoint3d(17.3, -4.1, 2.9))},
      {"nearly standing", OdGeMatrix3d::translation(OdGeVector3d(3e5, 3e5, 3e5)) *
                              OdGeMatrix3d::rotation(pi / 2 - 1e-3, OdGeVector3d::kYAxis, OdGePoint3d::kOrigin)},
      {"kilometres off", OdGeMatrix3d::translation(OdGeVector3d(1e6, -2e6, 3e3)) *
                             OdGeMatrix3d::rotation(-0.37, OdGeVector3d(-4, 1, 2).normal(), OdGePoint3d::kOrigin)},
  };
}
