// What a description moved with its row dimension asks of the dimension.
#include "YlShBarRowDimension.h"

OdGeVector3d YlShBarRowDimension::getExtLineVec() const {
  assertReadEnabled();
  return extLineVec;
}

OdInt32 YlShBarRowDimension::getDescType() const {
  assertReadEnabled();
  return descType;
}
