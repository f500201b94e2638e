// YlShPolyline: a chain of world vertices with bulges, answered through an equivalent kit polyline.
#pragma once

#include "DbPolyline.h"
#include "Ge/GeDoubleArray.h"
#include "YlShShapeApi.h"

class PVREOFORMWORK_API YlShPolyline : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShPolyline);

 public:
  YlShPolyline();
  explicit YlShPolyline(const OdDbPolyline& polyline);
  ~YlShPolyline() override;

  YLSH_SHAPE_PROTOCOL
  YLSH_SHAPE_INTERSECT
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;

  // Not the kit's operation of that name (the kit never calls it): the caller owns the copy.
  using OdDbEntity::subGetTransformedCopy;
  virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const;
  virtual unsigned int numVerts() const;
  virtual double getBulgeAt(unsigned int index) const;
  virtual void getPointAt(unsigned int index, OdGePoint3d& point) const;
  virtual OdGeVector3d normal() const;
  virtual bool isClosed() const;
  virtual void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const;
  virtual void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const;
  virtual OdDbPolyline::SegType segType(unsigned int index) const;

  // The equivalent kit polyline (in no database, owned by the caller); null without vertices.
  OdDbPolyline* CreatePoly() const;
  OdDbPolylinePtr CreatePolyPtr() const;
  void set(OdGePoint3dArray vertices, OdGeDoubleArray bulges, OdGeVector3d normal, bool closed);

  OdInt32 gripCount() const { return m_gripCount; }
  OdInt32 classVersion() const { return m_version; }

 protected:
  void setParams(const OdDbPolyline* polyline);

 private:
  OdResult findGripCount() const;

  mutable OdInt32 m_gripCount = -1;
  OdGePoint3dArray m_vertices;
  OdGeDoubleArray m_bulges;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  bool m_closed = false;
  OdInt32 m_version = kYlShClassVersion;
};
typedef OdSmartPtr<YlShPolyline> YlShPolylinePtr;
