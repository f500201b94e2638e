// The solid section cutter: cuts the 3D solids of a list of entities by a plane and hands the section
// outlines back as curves, in memory or added to model space. The formwork commands use it to turn the
// solids of a concrete element into 2D outlines.
#pragma once

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "YlShShapeApi.h"

class PVREOFORMWORK_API YlShCut {
public:
  YlShCut();
  virtual ~YlShCut();

  // Appends the id to the entities to cut; 0.
  OdResult appendId(const OdDbObjectId& id);
  // Adds the geometric extents of each entity to the caller's; an entity that does not open stops it
  // with the open status (what was added stays), one without extents is passed over.
  OdResult getExtents(OdGeExtents3d& extents);
  // Each entity's section curves added to model space, their ids appended to ids; stops at the first
  // non-zero status and returns it.
  OdResult sectionToModelSpace(OdDbObjectIdArray& ids, const OdGePlane& plane);
  // Each entity's section curves appended to entities (nothing is added to the drawing); stops at the
  // first non-zero status and returns it.
  OdResult sectionToCurves(OdRxObjectPtrArray& entities, const OdGePlane& plane);
  // The section curves of one entity: the open status, 4 for an entity that is not a 3D solid, 5 for a
  // plane without a normal, the solid's section status, else the explode of the section region (a
  // plane that misses the solid adds nothing).
  OdResult sectionEntity(const OdDbObjectId& id, const OdGePlane& plane, OdRxObjectPtrArray& entities);
  // The same curves added to model space: a failing append stops here with its status (the curves
  // appended before stay and their ids are in ids).
  OdResult sectionEntityToModelSpace(const OdDbObjectId& id, const OdGePlane& plane, OdDbObjectIdArray& ids);

private:
  OdArray<OdDbObjectId> m_ids;
};

// The entity's explode, regions among the pieces exploded again (their status not used) and the other
// pieces appended to curves; the explode's status when it fails, else 0.
PVREOFORMWORK_API OdResult ExplodeRegionCurves(const OdDbEntity* entity, OdRxObjectPtrArray& curves);
// Erases each entity that opens for write (erased ones do not); others are passed over.
PVREOFORMWORK_API void EraseEntities(const OdDbObjectIdArray& ids);
