// Preview entities of the field jigs: a half circle with two legs, a parallelogram ("rhomboid"), a
// quadrilateral with two legs ("trapezoid") and a pair of polylines. They draw only in the viewport pass,
// are never stored in a drawing, and keep their geometry as public data the jigs set.
#pragma once

#include <cstdint>

#include "DbEntity.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

class PVREOBAR_API YlQbBarHalfCircle : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlQbBarHalfCircle);

public:
  YlQbBarHalfCircle();
  // Angles are brought into start <= end <= start + 2π, end >= 0, start <= 2π.
  YlQbBarHalfCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                    double startAngle, double endAngle);
  ~YlQbBarHalfCircle() override;

  void setPoints(const OdGePoint3d& point1, const OdGePoint3d& point2);
  OdGePoint3d center() const { return m_center; }

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;

  // The drawn arc takes its radius from m_arc and everything else from the fields below.
  OdGeCircArc3d m_arc;
  OdGePoint3d m_point1;
  OdGePoint3d m_point2;
  OdGePoint3d m_center;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 6.283185307179586;
  OdGeVector3d m_refVec = OdGeVector3d::kXAxis;
};

class PVREOBAR_API YlQbBarRhomboid : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlQbBarRhomboid);

public:
  YlQbBarRhomboid();
  YlQbBarRhomboid(const OdGePoint3d& basePoint, const OdGeVector3d& normal, const OdGeVector3d& xAxis,
                  const OdGeVector3d& yAxis, const OdGeVector3d& direction1, const OdGeVector3d& direction2,
                  const double& length2, const double& length1);
  ~YlQbBarRhomboid() override;

  // Moves the corner opposite the base point along direction 1 so that its side along direction 2 passes
  // through the point; nothing changes when the two lines do not meet.
  void setCorner(const OdGePoint3d& point);
  // The closed outline: base, along direction 1, then direction 2, back (count points of 5).
  void getOutline(OdGePoint3d* points, int count) const;

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;

  OdGePoint3d m_basePoint;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d m_direction1 = OdGeVector3d::kXAxis;
  OdGeVector3d m_direction2 = OdGeVector3d::kYAxis;
  double m_length2 = 1.0;
  double m_length1 = 1.0;
};

class PVREOBAR_API YlQbBarTrapezoid : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlQbBarTrapezoid);

public:
  YlQbBarTrapezoid();
  YlQbBarTrapezoid(const OdGePoint3d& point1, const OdGePoint3d& point2, const OdGePoint3d& point3,
                   const OdGeVector3d& normal, const OdGeVector3d& direction);
  // Legs point1-leg1End and point3-leg2End; legs that cross make a triangle at the crossing.
  YlQbBarTrapezoid(const OdGePoint3d& point1, const OdGePoint3d& leg1End, const OdGePoint3d& point3,
                   const OdGePoint3d& leg2End, const OdGeVector3d& normal, const OdGeVector3d& direction);
  ~YlQbBarTrapezoid() override;

  // Closes the outline from point 2 through the point onto the second leg's line; false (nothing changed)
  // when it cannot close ahead of point 3.
  bool setClosingPoint(const OdGePoint3d& point);
  // Cuts both legs with the line through the point along the direction; false (nothing changed) when a
  // cut fails or the legs would cross.
  bool setLegEnds(const OdGePoint3d& point);
  // Point 2, point 1, point 3, point 4, point 2.
  void getOutline(OdGePoint3d* points, int count) const;

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;

  OdGePoint3d m_point1;
  OdGePoint3d m_point2;
  OdGePoint3d m_point3;
  OdGePoint3d m_point4;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};

class PVREOBAR_API YlQbBarPolyline : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlQbBarPolyline);

public:
  YlQbBarPolyline();
  // Keeps a copy of each curve that is a lightweight polyline.
  YlQbBarPolyline(const OdDbCurve* curve1, const OdDbCurve* curve2);
  ~YlQbBarPolyline() override;

  // 1: the first polyline drawn first, -1: the second first; any other side draws nothing.
  void setSide(int32_t side);

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;

  OdDbPolylinePtr m_polyline1;
  OdDbPolylinePtr m_polyline2;
  int32_t m_side = 0;
};
