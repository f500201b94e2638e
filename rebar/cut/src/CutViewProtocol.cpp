// The cut view answering the host's generic questions: listing, exploding into its frame, frame snaps,
// intersections; it never goes into another drawing.
#include "DbIdMapping.h"
#include "ExplodeTraits.h"
#include "OvHost.h"
#include "YlRcCutView.h"
#include "YlRcDraw.h"

OdDbObjectPtr YlRcCutView::subWblockClone(OdDbIdMapping&, OdDbObject*, bool) const { return OdDbObjectPtr(); }

void YlRcCutView::subList() const {
  assertReadEnabled();
  ovPrintf(u"\n----------------------------- YlRcCutView -----------------------------");
  OdDbEntity::subList();
}

OdResult YlRcCutView::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  YlRcDraw draw(&entitySet);
  TakeEntityTraits(draw.subEntityTraits(), *this);
  // The frame alone, as drawn: the content is made of entities of its own.
  const OdGePoint3dArray corners = askedFrame();
  if (corners.size() >= 4) {
    OdGePoint3d frame[5];
    for (unsigned i = 0; i < 4; ++i) frame[i] = corners[i];
    frame[4] = frame[0];
    draw.polyline(5, frame, nullptr, -1);
  }
  return eOk;
}

OdResult YlRcCutView::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                        const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray& points,
                                        OdIntArray&) const {
  assertReadEnabled();
  // The edges of the frame as drawn, which gave the marker.
  const OdGePoint3dArray corners = askedFrame();
  if (corners.isEmpty()) return eOk;
  const OdGsMarker edge = marker < 0 ? 0 : marker;
  const OdGsMarker count = static_cast<OdGsMarker>(corners.size());
  if (edge >= count) return eOk;
  const OdGePoint3d& a = corners[static_cast<unsigned>(edge)];
  const OdGePoint3d& b = corners[static_cast<unsigned>((edge + 1) % count)];
  switch (mode) {
    case OdDb::kOsModeEnd: points.append(pick.distanceTo(b) < pick.distanceTo(a) ? b : a); break;
    case OdDb::kOsModeMid: points.append(a + (b - a) / 2.0); break;
    case OdDb::kOsModeNear: {
      const OdGeVector3d along = b - a;
      const double squared = along.lengthSqrd();
      double t = squared > 0.0 ? (pick - a).dotProduct(along) / squared : 0.0;
      t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
      points.append(a + along * t);
      break;
    }
    default: break;
  }
  return eOk;
}

OdResult YlRcCutView::subIntersectWith(const OdDbEntity*, OdDb::Intersect, OdGePoint3dArray&, OdGsMarker,
                                       OdGsMarker) const {
  return eOk;
}
