// The definition polyline the cover fitting walks: the vertices, their second points, the covers and the
// sides they are measured on, one cover for each end and each segment.
#include "TZBarInsert.h"
#include "YlRcBarReference.h"

int TZBarInsert::readDefinitionPolyline(OdGePoint3dArray& points, OdGePoint3dArray& secondPoints,
                                        OdArray<double>& covers, OdArray<OdGeVector3d>& coverVectors) {
  // A reference of the definition reads it as a placed bar reads its own.
  YlRcBarReferencePtr probe(new YlRcBarReference(), kOdRxObjAttach);
  probe->setBarDefinitionIdNoNotify(definitionId);
  return probe->getBarVertices(points, secondPoints, covers, coverVectors, nullptr);
}
