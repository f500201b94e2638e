// What a description moved with its row dimension asks of the dimension.
#include "YlShBarRowDimension.h"

OdGeVector3d ProjectVectorOnDirection(const OdGeVector3d& vector, const OdGeVector3d& direction) {
  if (direction.isZeroLength()) return vector;
  return direction * (direction.dotProduct(vector) / direction.dotProduct(direction));
}

OdGeVector3d YlShBarRowDimension::getExtLineVec() const {
  assertReadEnabled();
  return extLineVec;
}

bool YlShBarRowDimension::isSchemeOrBCutInSs(const OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  for (unsigned i = 0; i < ids.length(); ++i)
    if (schemeIds.contains(ids[i]) || barIds.contains(ids[i])) return true;
  return false;
}

bool YlShBarRowDimension::getOrientationParams(const OdGePoint3d&, OdGePoint3d&, OdGePoint3d&, OdGePoint3d&,
                                               OdGePoint3d&, bool&) const {
  return false;
}
