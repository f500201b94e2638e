// YlShArc: a circular arc whose angles are measured from a reference vector of its own.
#pragma once

#include "YlShShapeApi.h"

class OdDbArc;

class PVREOFORMWORK_API YlShArc : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShArc);

 public:
  YlShArc();
  explicit YlShArc(const OdDbArc* arc);
  YlShArc(const OdGePoint3d& center, double radius, double startAngle, double endAngle);
  YlShArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, double startAngle, double endAngle);
  YlShArc(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& startVector,
          const OdGeVector3d& endVector);
  // From p1 through p2 to p3.
  YlShArc(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);
  YlShArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, const OdGeVector3d& refVec,
          double startAngle, double endAngle);
  ~YlShArc() override;

  YLSH_SHAPE_PROTOCOL
  YLSH_SHAPE_INTERSECT

  // Not the kit's operation of that name (the kit never calls it): the caller owns the copy.
  using OdDbEntity::subGetTransformedCopy;
  virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntity*& copy) const;

  Orva::ErrorStatus setCenter(const OdGePoint3d& center);
  Orva::ErrorStatus setRadius(double radius);
  Orva::ErrorStatus setNormal(const OdGeVector3d& normal);
  Orva::ErrorStatus setStartAngle(double angle);
  Orva::ErrorStatus setEndAngle(double angle);
  // Turns the arc with its reference vector (angles kept).
  Orva::ErrorStatus setRefVec(const OdGeVector3d& refVec);
  // Measures the angles from another reference vector; the arc stays where it is.
  Orva::ErrorStatus alignToRefVec(const OdGeVector3d& refVec);
  Orva::ErrorStatus alignAngles();

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d normal() const { return m_normal; }
  OdGeVector3d refVec() const { return m_refVec; }
  double radius() const { return m_radius; }
  double startAngle() const { return m_startAngle; }
  double endAngle() const { return m_endAngle; }
  OdInt32 classVersion() const { return m_classVersion; }
  OdGePoint3d startPoint() const;
  OdGePoint3d midPoint() const;
  OdGePoint3d endPoint() const;

  // A kit arc of the same geometry, owned by the caller; null when it cannot be made.
  OdDbArc* CreateArc() const;
  // The same with this shape's properties.
  OdSmartPtr<OdDbArc> CreateArcPtr() const;

 protected:
  virtual OdResult getPoints(OdGePoint3dArray& points) const;
  virtual OdGePoint3d& getPointAt(OdGePoint3d& point, double angle) const;

 private:
  // The kit's arc frame differs from the reference vector's: the kit arc is built in the aligned frame.
  OdDbArc* makeKitArc(bool withProperties) const;

  OdGePoint3d m_center;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_startVector;
  OdGeVector3d m_endVector;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 6.283185307179586;
  OdGeVector3d m_refVec = OdGeVector3d::kXAxis;
  OdInt32 m_classVersion = kYlShClassVersion;
};
typedef OdSmartPtr<YlShArc> YlShArcPtr;
