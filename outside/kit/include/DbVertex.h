// Vertices of the polylines with separate vertex objects (OdDb2dPolyline, OdDb3dPolyline). A vertex is
// an entity owned by its polyline: in a database it has its own id (the polyline keeps the ids); outside
// one the polyline holds the vertex objects and adds them to the database when it gets there.
#pragma once

#include "DbEntity.h"

namespace OdDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
}  // namespace OdDb

class ORVA_KIT_API OdDbVertex : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbVertex);

protected:
  OdDbVertex();

public:
  ~OdDbVertex() override;
};
typedef OdSmartPtr<OdDbVertex> OdDbVertexPtr;

// Position in the polyline's entity coordinate system (its z is the polyline's elevation).
class ORVA_KIT_API OdDb2dVertex : public OdDbVertex {
  ODRX_DECLARE_MEMBERS(OdDb2dVertex);

public:
  OdDb2dVertex();
  ~OdDb2dVertex() override;

  OdDb::Vertex2dType vertexType() const;
  void setVertexType(OdDb::Vertex2dType type);
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  double startWidth() const;
  void setStartWidth(double width);
  double endWidth() const;
  void setEndWidth(double width);
  double bulge() const;
  void setBulge(double bulge);
  bool isTangentUsed() const;
  double tangent() const;
  void setTangent(double tangent);
  void useTangent();
  void ignoreTangent();
  OdInt32 vertexIdentifier() const;
  void setVertexIdentifier(OdInt32 id);

  // Positions are in the owner's plane: a transformation goes through the polyline.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_position;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  double m_bulge = 0.0;
  double m_tangent = 0.0;
  bool m_tangentUsed = false;
  OdInt32 m_id = 0;
  OdDb::Vertex2dType m_type = OdDb::k2dVertex;
};
typedef OdSmartPtr<OdDb2dVertex> OdDb2dVertexPtr;

// Position in world coordinates.
class ORVA_KIT_API OdDb3dPolylineVertex : public OdDbVertex {
  ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);

public:
  OdDb3dPolylineVertex();
  ~OdDb3dPolylineVertex() override;

  OdDb::Vertex3dType vertexType() const;
  void setVertexType(OdDb::Vertex3dType type);
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_position;
  OdDb::Vertex3dType m_type = OdDb::k3dSimpleVertex;
};
typedef OdSmartPtr<OdDb3dPolylineVertex> OdDb3dPolylineVertexPtr;
