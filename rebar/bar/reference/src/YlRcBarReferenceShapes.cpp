// Grip edits of the standard shapes B4 and T9, rings and springs, and the shape commit they end in.
#include "ReferenceShapes.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtB4(YlRcBarDefinition*, int32_t, const OdGeMatrix3d&,
                                                       OdGePoint3dArray&, const OdGePoint3dArray&, const OdIntArray&,
                                                       const OdGeVector3d&, const OdGeVector3d&, bool) {
  return 3;
}
Orva::ErrorStatus YlRcBarReference::moveGripPointsAtT9(YlRcBarDefinition*, int32_t, const OdGeMatrix3d&,
                                                       OdGePoint3dArray&, const OdGePoint3dArray&, const OdIntArray&,
                                                       const OdGeVector3d&, const OdGeVector3d&, bool) {
  return 3;
}
Orva::ErrorStatus YlRcBarReference::moveGripPointsAtRing(YlRcBarDefinitionRing*, const OdIntArray&,
                                                         const OdGeVector3d&, const OdGeMatrix3d&,
                                                         const OdGeMatrix3d&, bool) {
  return 3;
}
Orva::ErrorStatus YlRcBarReference::moveGripPointsAtSpring(YlRcBarDefinitionSpring*, const OdIntArray&,
                                                           const OdGeVector3d&, const OdGeMatrix3d&,
                                                           const OdGeMatrix3d&, bool) {
  return 3;
}
Orva::ErrorStatus YlRcBarReference::moveGripPointsAtSpatial(YlRcBarDefinitionSpatial*, const OdIntArray&,
                                                            const OdGeVector3d&, const OdGeMatrix3d&,
                                                            const OdGeMatrix3d&, bool) {
  return 3;
}
