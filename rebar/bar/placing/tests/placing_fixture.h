// Marks for the placing tests: a bar definition of a given shape, mark and diameter, stored in the
// working drawing.
#pragma once

#include <gtest/gtest.h>

#include "YlRcBarDefinition.h"
#include "definition_env.h"

inline YlRcBarDefinitionPtr Bar(std::initializer_list<V> points, const OdChar* mark, double diameter,
                                TypeShapeId shape = 0) {
  YlRcBarVertexArray a = vertexArray(points);
  return YlRcBarDefinitionPtr(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                    OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, diameter, u"B500B",
                                                    0.01, 0.01, 0.01, mark, shape, -1, true, -1, 0, u"21", -1.0, -1.0),
                              kOdRxObjAttach);
}

inline OdDbObjectId Store(YlRcBarDefinitionPtr d) {
  EXPECT_EQ(d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false), 0);
  d->downgradeOpen();
  return d->objectId();
}
