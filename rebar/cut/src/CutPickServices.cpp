// What the bar plug-in's picks ask of the cut entities: the bar of a row cut under a point.
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"

OdResult YlRcBarRowCut::getGSMarkerByPoint(const OdGePoint3d& point, OdInt32& marker) const {
  assertReadEnabled();
  double nearest = -1.0;
  for (unsigned int i = 0; i < m_matrices.length(); ++i) {
    if (i >= m_inCut.length() || !m_inCut[i]) continue;
    // Only a bar whose plane the view sees edge-on is picked by its plane.
    const OdGeMatrix3d toView = cutMatrix * m_matrices[i];
    const OdGeVector3d normal = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(toView);
    if (normal.isZeroLength() || !normal.isPerpendicularTo(OdGeVector3d::kZAxis)) continue;
    OdGePlane plane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
    plane.transformBy(toView);
    const double distance = plane.distanceTo(point);
    if (nearest < 0.0 || distance < nearest) {
      nearest = distance;
      marker = static_cast<OdInt32>(i + 1);
    }
  }
  return nearest < 0.0 ? eNotImplementedYet : eOk;
}
