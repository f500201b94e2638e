// OdDbBody: a B-rep of the kit's modeling kernel that is neither a closed solid nor one planar region
// (curved faces, open shells); exploding a 3D solid gives them for its curved faces.
#pragma once

#include "DbRegion.h"

class OdDbCurve;
typedef OdArray<OdDbEntityPtr> OdDbEntityPtrArray;

class ORVA_KIT_API OdDbBody : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbBody);

public:
  OdDbBody();
  ~OdDbBody() override;

  // The area of all faces.
  virtual OdResult getArea(double& area) const;
  // The half of a sphere's surface about the origin below the XY plane (above it with `above`), an open
  // sheet of one face; eInvalidInput for a radius not above 0. A failure leaves the body as it was.
  OdResult createHemisphere(double radius, bool above);
  // The surface bounded by four open curves that meet end to end in this order (each may run either
  // way), a Coons patch of one face. eInvalidInput for a missing or closed curve or ends that do not
  // meet; a failure leaves the body as it was.
  // SAT files through the modeler (Modeler.dll, loaded by name on first use): acisIn reads every body of
  // the file as a 3D solid, region or body (by its shape) into `entities`; acisOut writes the 3D solids,
  // regions and bodies, their face and edge colours included, in the ACIS version of the low bits of
  // `typeVer` (105 .. 700; the SAT-text bit 0x1000000 is the only form written). eInvalidInput without
  // the modeler, for an entity of another kind, and for a file that cannot be read or written or holds no
  // body (entities empty after a failed read; a failed write keeps an old file as it was).
  static OdResult acisIn(const OdString& fileName, OdDbEntityPtrArray& entities);
  static OdResult acisOut(const OdString& fileName, const OdDbEntityPtrArray& entities, OdUInt32 typeVer);
  OdResult createEdgeSurface(const OdDbCurve* first, const OdDbCurve* second, const OdDbCurve* third,
                             const OdDbCurve* last);

  ODDB_MODELER_ENTITY_MEMBERS
};
typedef OdSmartPtr<OdDbBody> OdDbBodyPtr;
