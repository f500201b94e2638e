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

// The dimension's own texts are not built yet: a listed description is told so (3).
Orva::ErrorStatus YlShBarRowDimension::getDimTextParams(const OdDbObjectId& description, OdInt32, OdInt32,
                                                        const OdGiTextStyle*&, OdDbObjectId&, char16_t*,
                                                        double&) const {
  assertReadEnabled();
  return isDescIn(description) ? eNotImplementedYet : static_cast<Orva::ErrorStatus>(353);
}
