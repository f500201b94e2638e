// What a description moved with its row dimension asks of the dimension.
#include "YlShBarRowDimension.h"

OdGeVector3d YlShBarRowDimension::getExtLineVec() const {
  assertReadEnabled();
  return extLineVec;
}

bool YlShBarRowDimension::getOrientationParams(const OdGePoint3d&, OdGePoint3d&, OdGePoint3d&, OdGePoint3d&,
                                               OdGePoint3d&, bool&) const {
  return false;
}

OdInt32 YlShBarRowDimension::getDescType() const {
  assertReadEnabled();
  return descType;
}
