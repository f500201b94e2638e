// The entity conversions and what they share: putting an element into its owner and orientations.
#pragma once

#include "DgElements.h"
#include "DgnExportContext.h"
#include "Ge/GeQuaternion.h"
#include "DbEntity.h"
#include "DbVertex.h"
#include "RxObjectImpl.h"

class OdDbEntity;

namespace OV_DGN_EXPORT {

class OdDbLineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbRayExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbPointExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbCircleExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbArcExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbEllipseExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};

class OdDbPolylineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;

private:
  OdStaticRxObject<OdDbArcExportPE> m_arcs;  // the polyline's arc pieces
};
class OdDb2dPolylineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;

private:
  void buildPieces(const OdRxObjectPtrArray& pieces, OdDgElement* owner, OdDbEntity* polyline,
                   DgnExportContext* context) const;
  // The vertices of the polyline being converted: piece i starts at vertex i.
  mutable std::vector<OdSmartPtr<OdDb2dVertex>> m_vertices;
};
class OdDb3dPolylineExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbFaceExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbSolidExportPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};
class OdDbWipeoutPE : public DgnExportPE {
public:
  OdDgElementPtr exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const override;
};

// Puts the element into the owner by the owner's class; an owner of another class takes nothing.
void appendToOwner(OdDgElement* owner, OdDgElement* element);

// The orientation of a planar entity: its plane's axes turned by angle about normal. False when the
// entity has no plane.
bool rotationOf(const OdDbEntity& entity, const OdGeVector3d& normal, double angle, OdGeQuaternion& q);
// The quaternion of a rotation whose columns are the axes, and back.
OdGeQuaternion quaternionOf(const OdGeMatrix3d& m);
OdGeMatrix3d matrixOf(const OdGeQuaternion& q);

}  // namespace OV_DGN_EXPORT
