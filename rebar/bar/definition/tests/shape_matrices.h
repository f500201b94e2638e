// The matrices an entity of the drawing meets (MOVE, ROTATE, MIRROR, SCALE, an insert with unequal scales
// exploded, a plug-in's own matrix), each with whether it keeps every shape, and an object's record to
// tell that a refused one changed nothing.
#pragma once

#include <vector>

#include "DbMemoryFiler.h"
#include "DbObject.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeScale3d.h"

struct ShapeMatrix {
  const char* name;
  OdGeMatrix3d m;
  bool keepsShapes;  // a motion, a mirroring or a uniform scaling
  bool scales;       // a uniform scaling by a factor other than 1
  bool tilts;        // the XY plane does not stay parallel to itself
};

// About a centre off the origin, so that a matrix applied about the wrong point shows.
inline std::vector<ShapeMatrix> shapeMatrices() {
  const OdGePoint3d c(200, -50, 30);
  OdGeMatrix3d shear;
  shear.entry[0][1] = 0.5;  // x += y / 2
  return {
      {"move", OdGeMatrix3d::translation(OdGeVector3d(1500, -700, 250)), true, false, false},
      {"turn about z", OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis, c), true, false, false},
      {"turn about (1,1,1)", OdGeMatrix3d::rotation(2.0, OdGeVector3d(1, 1, 1), c), true, false, true},
      {"half turn about x", OdGeMatrix3d::rotation(3.141592653589793, OdGeVector3d::kXAxis, c), true, false, false},
      {"mirror", OdGeMatrix3d::mirroring(OdGePlane(c, OdGeVector3d(1, 2, 0))), true, false, false},
      {"uniform scale", OdGeMatrix3d::scaling(2.0, c), true, true, false},
      {"unequal scales", OdGeMatrix3d::scaling(OdGeScale3d(2, 3, 1), c), false, false, false},
      // No column longer than 1: a check of the largest factor alone lets it through.
      {"y halved", OdGeMatrix3d::scaling(OdGeScale3d(1, 0.5, 1), c), false, false, false},
      {"z only", OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 3), c), false, false, false},
      {"shear", shear, false, false, false},
      {"turned and stretched", OdGeMatrix3d::scaling(OdGeScale3d(1, 2, 1)) * OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis),
       false, false, false},
  };
}

inline std::vector<OdUInt8> filedRecord(const OdDbObject* object) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(f.get());
  return f->data();
}
