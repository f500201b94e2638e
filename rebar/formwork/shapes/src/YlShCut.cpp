/*
 * Keeps a list of object ids and cuts the solids behind them with a plane. The cut is returned as
 * curves in memory or appended to model space, and both routes go through sectionEntity(), which
 * explodes the section region into curves. Work stops at the first object that fails.
 */
#include "YlShCut.h"

#include "Db3dSolid.h"
#include "DbRegion.h"
#include "DrawingHelpers.h"

YlShCut::YlShCut() = default;
YlShCut::~YlShCut() = default;

// Ids are not checked here: one added twice is cut twice.
OdResult YlShCut::appendId(const OdDbObjectId& id) {
  m_ids.append(id);
  return eOk;
}

// Grows the caller's box rather than resetting it. Objects that are not entities or give no
// extents are skipped, but one that cannot be opened ends the loop with its error.
OdResult YlShCut::getExtents(OdGeExtents3d& extents) {
  for (const OdDbObjectId& id : m_ids) {
    OdDbObjectPtr object;
    OdResult r = id.openObject(object, OdDb::kForRead);
    if (r != eOk) return r;
    OdDbEntityPtr entity = OdDbEntity::cast(object);
    OdGeExtents3d own;
    if (!entity.isNull() && entity->getGeomExtents(own) == eOk) extents.addExt(own);
  }
  return eOk;
}

// On failure, curves already added stay in the drawing and their ids in the array.
OdResult YlShCut::sectionToModelSpace(OdDbObjectIdArray& ids, const OdGePlane& plane) {
  for (const OdDbObjectId& id : m_ids) {
    OdResult r = sectionEntityToModelSpace(id, plane, ids);
    if (r != eOk) return r;
  }
  return eOk;
}

OdResult YlShCut::sectionToCurves(OdRxObjectPtrArray& entities, const OdGePlane& plane) {
  for (const OdDbObjectId& id : m_ids) {
    OdRxObjectPtrArray curves;
    OdResult r = sectionEntity(id, plane, curves);
    if (r != eOk) return r;
    entities.append(curves);
  }
  return eOk;
}

OdResult YlShCut::sectionEntity(const OdDbObjectId& id, const OdGePlane& plane, OdRxObjectPtrArray& entities) {
  OdDbObjectPtr object;
  OdResult r = id.openObject(object, OdDb::kForRead);
  if (r != eOk) return r;
  OdDb3dSolidPtr solid = OdDb3dSolid::cast(object);
  // One object that is not a solid thus ends the whole sectioning run in the calling loops.
  if (solid.isNull()) return eNotApplicable;
  // The cutting plane is the given one with its orientation reversed; only the normal's direction
  // counts, so a section never depends on the normal's length.
  OdGeVector3d normal = plane.normal();
  if (normal.isZeroLength()) return eInvalidInput;
  OdDbRegionPtr region;
  r = solid->getSection(OdGePlane(plane.pointOnPlane(), -normal), region);
  // Success with a null region means there is nothing to explode, so eOk comes back and the list
  // is unchanged.
  if (r != eOk || region.isNull()) return r;
  return ExplodeRegionCurves(region, entities);
}

OdResult YlShCut::sectionEntityToModelSpace(const OdDbObjectId& id, const OdGePlane& plane, OdDbObjectIdArray& ids) {
  OdRxObjectPtrArray curves;
  OdResult r = sectionEntity(id, plane, curves);
  if (r != eOk) return r;
  for (const OdRxObjectPtr& c : curves) {
    OdDbObjectId added;
    int appended = AppendEntityToSpace(OdDbEntity::cast(c).get(), added, u"*Model_Space", 1);
    // A failed append hands back no id and no success.
    if (appended != kAppendOk) return static_cast<OdResult>(appended);
    ids.append(added);
  }
  return eOk;
}

// A region can explode into further regions, so these are opened up in turn until only other
// entities remain, which are appended.
OdResult ExplodeRegionCurves(const OdDbEntity* entity, OdRxObjectPtrArray& curves) {
  OdRxObjectPtrArray pieces;
  OdResult r = entity->explode(pieces);
  if (r != eOk) return r;
  for (const OdRxObjectPtr& p : pieces) {
    OdDbRegionPtr region = OdDbRegion::cast(p);
    if (!region.isNull()) ExplodeRegionCurves(region, curves);
    else curves.append(p);
  }
  return eOk;
}

void EraseEntities(const OdDbObjectIdArray& ids) {
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    // Ids that cannot be opened for writing are passed over.
    if (id.openObject(object, OdDb::kForWrite) == eOk) object->erase();
  }
}
