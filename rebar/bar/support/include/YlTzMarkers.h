// Marker entities of the bar commands: an arrow that shows a direction or a span and a cross that marks a
// point. Both are filled shapes sized by the view height (VIEWSIZE), so they look the same at every zoom;
// they add no data of their own to a drawing.
#pragma once

#include <cstdint>

#include "DbEntity.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "PvReoBarApi.h"

class YlTzArrow;
typedef OdSmartPtr<YlTzArrow> YlTzArrowPtr;
class YlTzCross;
typedef OdSmartPtr<YlTzCross> YlTzCrossPtr;

// Styles: 0 (and negative) an arrow of two heads' length pointing at the position; 1 the same arrow
// starting at the position; 2 a double-headed arrow over the span of the two points; 3 a single arrow over
// the span, its head a third of the length.
class PVREOBAR_API YlTzArrow : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlTzArrow);

public:
  YlTzArrow();
  ~YlTzArrow() override;

  // Each creator comes as a reference-counted entity and as a plain one the caller owns.
  static YlTzArrowPtr create(const OdGePoint3d& position, const OdGeVector3d& normal, const double& angle,
                             const int16_t& colour, const int32_t& style);
  static YlTzArrow* createPtr(const OdGePoint3d& position, const OdGeVector3d& normal, const double& angle,
                              const int16_t& colour, const int32_t& style);
  // The angle is that of the direction in the plane of the normal.
  static YlTzArrowPtr createAlong(const OdGePoint3d& position, const OdGeVector3d& normal,
                                  const OdGeVector3d& direction, const int16_t& colour, const int32_t& style);
  static YlTzArrow* createAlongPtr(const OdGePoint3d& position, const OdGeVector3d& normal,
                                   const OdGeVector3d& direction, const int16_t& colour, const int32_t& style);
  // Style 3 takes the angle of the span; the others the angle given.
  static YlTzArrowPtr createBetween(const OdGePoint3d& position, const OdGePoint3d& secondPoint,
                                    const OdGeVector3d& normal, const double& angle, const int16_t& colour,
                                    const int32_t& style);
  static YlTzArrow* createBetweenPtr(const OdGePoint3d& position, const OdGePoint3d& secondPoint,
                                     const OdGeVector3d& normal, const double& angle, const int16_t& colour,
                                     const int32_t& style);

  void setPosition(const OdGePoint3d& position);
  void setAngle(double angle);
  double getAngle() const;
  // Turns the arrow by half a turn, staying below 2π.
  void turnAround();

  OdGePoint3d position() const { return m_position; }
  OdGePoint3d secondPoint() const { return m_secondPoint; }
  OdGeVector3d normal() const { return m_normal; }
  int16_t colour() const { return m_colour; }
  int32_t style() const { return m_style; }

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;

private:
  OdGePoint3d m_position;
  OdGePoint3d m_secondPoint;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_angle = 0.0;
  int16_t m_colour = 7;
  int32_t m_style = 0;
};

class PVREOBAR_API YlTzCross : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(YlTzCross);

public:
  YlTzCross();
  YlTzCross(const OdGePoint3d& position, const OdGeVector3d& normal, int16_t colour, bool turned);
  ~YlTzCross() override;

  static YlTzCrossPtr create(const OdGePoint3d& position, const OdGeVector3d& normal, const int16_t& colour,
                             const bool& turned);

  void setPosition(const OdGePoint3d& position);
  OdGePoint3d getPosition() const;

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  void subViewportDraw(OdGiViewportDraw* viewportDraw) const override;
  // The position for the snap modes end, mid, centre, node, quadrant, insertion and nearest; the answer
  // is 5 in every case.
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark, const OdGePoint3d& pickPoint,
                             const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                             OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const override;

private:
  OdGePoint3d m_position;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  int16_t m_colour = 7;
  bool m_turned = false;
};

// The arrow of the bar input commands, not in a database: the point, the plane of the normal, turned by
// the angle, with that colour and style.
PVREOBAR_API void MakeBarMarker(YlTzArrowPtr& marker, const OdGePoint3d& point, const OdGeVector3d& normal,
                                const double* angle, const int16_t* colour, const int32_t* style);
