// OdDbWipeout: an area that masks what lies under it (WIPEOUT). A picture without definition whose
// boundary is the area: the frame spans the boundary's extents and the clip boundary is the area in the
// picture's pixel coordinates, one pixel each way.
#pragma once

#include "DbRasterImage.h"

class ORVA_KIT_API OdDbWipeout : public OdDbRasterImage {
  ODRX_DECLARE_MEMBERS(OdDbWipeout);

public:
  OdDbWipeout();
  ~OdDbWipeout() override;

  // The area of at least three points of the plane of normal (its coordinates, as for an entity's
  // plane: the arbitrary-axis rule). eInvalidInput for fewer points, points that are not finite, an area
  // without extent either way or a zero normal; nothing changes then.
  OdResult setFrom(const OdGePoint2dArray& points, const OdGeVector3d& normal);

  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
};
typedef OdSmartPtr<OdDbWipeout> OdDbWipeoutPtr;
