// The host's 3D solid protocol extension: a solid's faces and edges as sub-entity ids (numbered from 1 in
// the kit's order, so two solids with the same shape pair face for face) and the planarity of a face.
#pragma once

#include "Db3dSolid.h"
#include "OvHost.h"
#include "RxObject.h"

class ORVA_HOST_API OvDb3dSolidPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvDb3dSolidPE);

public:
  // cast: the extension of a 3D solid (null for anything else); the solid class carries it from the
  // host's start. The members answer the kit's status; eInvalidInput for a null solid.
  virtual OdResult getAllFaces(const OdDb3dSolid* solid, OdArray<OdDbSubentId>& faces) const;
  virtual OdResult getAllEdges(const OdDb3dSolid* solid, OdArray<OdDbSubentId>& edges) const;
  // The edges bounding the face, each once.
  virtual OdResult getEdgesOfFace(const OdDb3dSolid* solid, const OdDbSubentId& face,
                                  OdArray<OdDbSubentId>& edges) const;
  // False also for an id that names no face of the solid.
  virtual bool isPlanarFace(const OdDb3dSolid* solid, const OdDbSubentId& face) const;
  // Where the line through the point along the direction meets the face, nearest to the direction's tip
  // (the viewer, for a pick along the view direction): eOk with the point, eInvalidInput when it misses.
  // The face is met exactly; the aperture is the pick's and widens nothing.
  virtual OdResult getIntersectionPoint(const OdDb3dSolid* solid, const OdGePoint3d& point,
                                        const OdGeVector3d& direction, double aperture, const OdDbSubentId& face,
                                        OdGePoint3d& hit) const;
};
typedef OdSmartPtr<OvDb3dSolidPE> OvDb3dSolidPEPtr;
