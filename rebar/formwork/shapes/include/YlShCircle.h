// YlShCircle: a full circle kept as centre, normal and a radius vector that fixes its own axes.
#pragma once

#include "YlShShapeApi.h"

class OdDbCircle;

class PVREOFORMWORK_API YlShCircle : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShCircle);

 public:
  YlShCircle();
  explicit YlShCircle(const OdDbCircle* circle);
  YlShCircle(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& radiusVector);
  YlShCircle(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
  ~YlShCircle() override;

  YLSH_SHAPE_PROTOCOL
  YLSH_SHAPE_INTERSECT

  // Not the kit's operation of that name (the kit never calls it): the caller owns the copy.
  using OdDbEntity::subGetTransformedCopy;
  virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const;

  Orva::ErrorStatus setCenter(const OdGePoint3d& center);
  Orva::ErrorStatus setNormal(const OdGeVector3d& normal);
  Orva::ErrorStatus setRadius(double radius);

  OdGePoint3d center() const;
  OdGeVector3d normal() const;
  double radius() const;
  OdGeVector3d radiusVector() const { return m_radiusVector; }
  OdInt32 classVersion() const { return m_classVersion; }

  // A kit circle of the same geometry, owned by the caller.
  OdDbCircle* createCircle() const;

 protected:
  virtual OdResult getPoints(OdGePoint3dArray& points) const;
  // The rotation about the centre that turns the normal onto Z, and its inverse.
  virtual OdGeMatrix3d matrix() const;
  virtual OdGeMatrix3d invMatrix() const;

 private:
  OdGePoint3d m_center;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_radiusVector;
  OdInt32 m_classVersion = kYlShClassVersion;
};
typedef OdSmartPtr<YlShCircle> YlShCirclePtr;
