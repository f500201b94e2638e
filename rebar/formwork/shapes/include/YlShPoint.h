// YlShPoint: a position drawn as a dot or a four-armed cross that follows the drawing's point size.
#pragma once

#include "YlShShapeApi.h"

class OdGiGeometry;

class PVREOFORMWORK_API YlShPoint : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShPoint);

 public:
  YlShPoint();
  ~YlShPoint() override;

  YLSH_SHAPE_PROTOCOL
  OdDbObjectPtr subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;
  OdDbObjectPtr subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const override;

  // Not the kit's operation of that name (the kit never calls it): the caller owns the copy.
  using OdDbEntity::subGetTransformedCopy;
  virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const;

  // Places the point in the current user coordinate system (normal and cross direction from it).
  void setPosition(const OdGePoint3d& position);
  void setNormal(const OdGeVector3d& normal);
  void setPdmode(int mode);
  OdGePoint3d position() const;
  OdGeVector3d normal() const;
  OdGeVector3d xDir() const { return m_xDir; }
  int pdmode() const { return m_pdmode; }
  OdInt32 classVersion() const { return m_version; }

 protected:
  virtual OdGeMatrix3d matrix() const;
  virtual OdGeMatrix3d invMatrix() const;
  void drawPoint(OdGiGeometry& geometry, double size, int mode) const;

 private:
  OdInt32 m_version = kYlShClassVersion;
  OdGePoint3d m_position;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_xDir = OdGeVector3d(0.70710678118654757, 0.70710678118654746, 0.0);
  OdInt32 m_pdmode = 3;
};
typedef OdSmartPtr<YlShPoint> YlShPointPtr;
