// The replace-formwork command of PvReoFormwork.orx (the loader's command text 10055) and its steps.
#pragma once

#include "FormworkCommands.h"

namespace Formwork {

// The selected curves copied onto the UCS plane z = 0 into copies, and the base point; false (the copies
// erased) when the selection or the point is not given, or a curve does not lie parallel to the plane.
PVREOFORMWORK_API bool PickReplacementOutline(IdList& copies, OdGePoint3d& base);
// False when the entity does not lie in a plane parallel to the UCS xy plane; else it is moved onto it.
PVREOFORMWORK_API bool FlattenToUcsPlane(OdDbEntity* entity);
// A point of the UCS plane z = 0 in world coordinates; false when none is given.
PVREOFORMWORK_API bool PickBasePoint(OdGePoint3d& base);
// The cut to replace, picked itself, through its 2D image or a cut view (image null for the cut itself),
// with its element; several candidates are offered one after the other.
PVREOFORMWORK_API bool PickFormworkCutToReplace(OdDbObjectId& image, OdDbObjectId& cut, OdDbObjectId& element);
// The copies dragged from the base point; the target point, false when none is given. ORTHOMODE is 1 after.
PVREOFORMWORK_API bool DragReplacementOutline(const IdList& copies, const OdGePoint3d& base, OdGePoint3d& target);
// The cut's shapes replaced by the copies moved from base to target, its origin and its images in the
// element's cut views following; the copies are erased.
PVREOFORMWORK_API void RebuildReplacedCut(IdList& copies, const OdGePoint3d& base, const OdGePoint3d& target,
                                          const OdDbObjectId& image, const OdDbObjectId& cut,
                                          const OdDbObjectId& element);

}  // namespace Formwork

extern "C" {
PVREOFORMWORK_API void ReplaceFormwork_cmd();
PVREOFORMWORK_API void PlanarizeEntities();
}
