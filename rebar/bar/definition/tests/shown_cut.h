// A bar cut given the geometry its view would draw it with, for picks that must find it there.
#pragma once

#include <initializer_list>

#include "YlRcBarCut.h"

// The cut drawn through the points (drawing units, all inside the depth) with the diameter.
inline void ShowCutAt(const OdDbObjectId& cutId, std::initializer_list<OdGePoint3d> points, double diameter = 10.0) {
  YlRcBarCutPtr cut = cutId.safeOpenObject(OdDb::kForWrite);
  OdGePoint3dArray projected;
  OdArray<bool> arcStarts, inside;
  for (const OdGePoint3d& p : points) {
    projected.append(p);
    arcStarts.append(false);
    inside.append(true);
  }
  cut->setCutGeometry(OdGePoint3dArray(), projected, arcStarts, inside, diameter);
}
