// YlShEllipse: a full ellipse or an elliptical arc with two semi-axis vectors kept as given.
#pragma once

#include "YlShShapeApi.h"

class OdDbEllipse;

class PVREOFORMWORK_API YlShEllipse : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShEllipse);

 public:
  YlShEllipse();
  explicit YlShEllipse(const OdDbEllipse* ellipse);
  YlShEllipse(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& fAxis,
              const OdGeVector3d& sAxis, double startAngle, double endAngle);
  ~YlShEllipse() override;

  YLSH_SHAPE_PROTOCOL
  YLSH_SHAPE_INTERSECT

  // Not the kit's operation of that name (the kit never calls it): the caller owns the copy.
  using OdDbEntity::subGetTransformedCopy;
  virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const;
  virtual Orva::ErrorStatus getStartParam(double& param) const;
  virtual Orva::ErrorStatus getEndParam(double& param) const;
  virtual Orva::ErrorStatus getStartPoint(OdGePoint3d& point) const;
  virtual Orva::ErrorStatus getEndPoint(OdGePoint3d& point) const;
  virtual Orva::ErrorStatus getPointAtParam(double param, OdGePoint3d& point) const;
  virtual Orva::ErrorStatus getParamAtPoint(const OdGePoint3d& point, double& param) const;

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d normal() const { return m_normal; }
  OdGeVector3d fAxis() const { return m_fAxis; }
  OdGeVector3d sAxis() const { return m_sAxis; }
  OdGeVector3d majorAxis() const;
  OdGeVector3d minorAxis() const;
  double getStartAngle() const { return m_startAngle; }
  double getEndAngle() const { return m_endAngle; }
  double getAngleIncrement() const { return m_angleIncrement; }
  OdInt32 classVersion() const { return m_classVersion; }

  Orva::ErrorStatus setStartAng(double angle);
  Orva::ErrorStatus setEndAng(double angle);
  Orva::ErrorStatus setCenter(const OdGePoint3d& center);
  Orva::ErrorStatus setFAxis(const OdGeVector3d& axis);
  Orva::ErrorStatus setSAxis(const OdGeVector3d& axis);
  Orva::ErrorStatus setNormal(const OdGeVector3d& normal);
  // The second axis becomes unit(normal x first axis) * length.
  Orva::ErrorStatus set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& fAxis, double length,
                        double startAngle, double endAngle);

  // A kit ellipse with this shape's properties, owned by the caller; null when it cannot be made.
  OdDbEllipse* createEllipse() const;
  OdSmartPtr<OdDbEllipse> createEllipsePtr() const;

 protected:
  virtual OdResult getPoints(OdGePoint3dArray& points) const;

 private:
  OdDbEllipse* makeKitEllipse(bool withProperties) const;
  bool isFull() const;
  OdGePoint3d pointAt(double t) const;
  void tessellateViewport(OdGiViewportDraw* draw, int steps) const;
  void tessellateWorld(OdGiWorldDraw* draw, int steps) const;

  OdGePoint3d m_center;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_fAxis;
  OdGeVector3d m_sAxis;
  // Drawing normalises stored angles and notes its step: kept mutable as the drawing is const.
  mutable double m_startAngle = 0.0;
  mutable double m_endAngle = 6.283185307179586;
  mutable double m_angleIncrement = 0.0;
  OdInt32 m_classVersion = kYlShClassVersion;
};
typedef OdSmartPtr<YlShEllipse> YlShEllipsePtr;
