// What the bar plug-in's picks ask of the cut entities: the bar of a row cut nearest a point.
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"

OdResult YlRcBarRowCut::getGSMarkerByPoint(const OdGePoint3d& point, OdInt32& marker) const {
  assertReadEnabled();
  const OdGeMatrix3d cutMatrix = getCutMatrix();
  double nearest = -1.0;
  for (unsigned int i = 0; i < m_matrices.length(); ++i) {
    if (i >= m_inCut.length() || !m_inCut[i]) continue;
    const double distance = OdGePoint3d(OdGePoint3d::kOrigin).transformBy(cutMatrix * m_matrices[i]).distanceTo(point);
    if (nearest < 0.0 || distance < nearest) {
      nearest = distance;
      marker = static_cast<OdInt32>(i + 1);
    }
  }
  return nearest < 0.0 ? eInvalidInput : eOk;
}
