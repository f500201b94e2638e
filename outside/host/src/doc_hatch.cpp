// The document's hatch operation: loops of a hatch from the closed curves the user selected.
#include <vector>

#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbHatch.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeMatrix3d.h"
#include "HostImpl.h"
#include "OvDoc.h"
#include "sds.h"

namespace {

struct PendingLoop {
  OdGePoint2dArray vertices;
  OdGeDoubleArray bulges;
  OdGeCurve2d* edge = nullptr;  // a circle or ellipse
  double elevation = 0.0;        // the curve's height above the hatch's plane through the origin
};

OdGePoint2d inPlane(const OdGeMatrix3d& toPlane, const OdGePoint3d& p) {
  const OdGePoint3d q = toPlane * p;
  return OdGePoint2d(q.x, q.y);
}

OdGeVector2d inPlane(const OdGeMatrix3d& toPlane, const OdGeVector3d& v) {
  const OdGeVector3d q = toPlane * v;
  return OdGeVector2d(q.x, q.y);
}

// The loop of one closed curve, or false for an entity that gives none.
bool loopOf(const OdDbEntity* entity, const OdGeMatrix3d& toPlane, bool flipped, PendingLoop& loop) {
  if (const OdDbPolyline* poly = OdDbPolyline::cast(entity).get()) {
    if (!poly->isClosed() || poly->numVerts() < 2) return false;
    for (unsigned int i = 0; i < poly->numVerts(); ++i) {
      OdGePoint3d p;
      poly->getPointAt(i, p);
      loop.elevation = (toPlane * p).z;
      loop.vertices.push_back(inPlane(toPlane, p));
      // Seen from the other side, an arc turns the other way.
      loop.bulges.push_back(flipped ? -poly->getBulgeAt(i) : poly->getBulgeAt(i));
    }
    return true;
  }
  if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
    if (!(circle->radius() > 0.0)) return false;
    loop.edge = new OdGeCircArc2d(inPlane(toPlane, circle->center()), circle->radius());
    loop.elevation = (toPlane * circle->center()).z;
    return true;
  }
  if (const OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
    if (!ellipse->isClosed()) return false;
    const OdGeVector2d major = inPlane(toPlane, ellipse->majorAxis());
    const OdGeVector2d minor = inPlane(toPlane, ellipse->minorAxis());
    if (major.isZeroLength() || minor.isZeroLength()) return false;
    loop.edge = new OdGeEllipArc2d(inPlane(toPlane, ellipse->center()), major.normal(), minor.normal(),
                                   major.length(), minor.length());
    loop.elevation = (toPlane * ellipse->center()).z;
    return true;
  }
  return false;
}

}  // namespace

int32_t COrvaDoc::hatchObjects(const int64_t hostSet[2], OdDbHatch* hatch) {
  if (!hostSet || !hatch) return RTERROR;
  const std::vector<OdDbObjectId>* ids = ovhost::selectionSetIds(hostSet);
  if (!ids) return RTERROR;
  std::vector<PendingLoop> loops;
  try {
    const OdGeVector3d normal = hatch->normal();
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
    // Every loop is made before the hatch changes, so that a failure leaves it as it was.
    for (const OdDbObjectId& id : *ids) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (!entity) continue;
      OdGeVector3d own = normal;
      if (OdDbPolyline* poly = OdDbPolyline::cast(entity).get()) own = poly->normal();
      PendingLoop loop;
      if (loopOf(entity.get(), toPlane, own.dotProduct(normal) < 0.0, loop)) loops.push_back(loop);
    }
    if (loops.empty()) return RTERROR;
    hatch->setElevation(loops.front().elevation);
    for (size_t i = 0; i < loops.size(); ++i) {
      const OdInt32 type = i == 0 ? OdDbHatch::kExternal : OdDbHatch::kDefault;
      if (loops[i].edge) {
        EdgeArray edges;
        edges.push_back(loops[i].edge);
        loops[i].edge = nullptr;
        hatch->appendLoop(type, edges);
      } else {
        hatch->appendLoop(type | OdDbHatch::kPolyline, loops[i].vertices, loops[i].bulges);
      }
    }
    return 0;
  } catch (...) {
    for (PendingLoop& loop : loops) delete loop.edge;
    return RTERROR;
  }
}
