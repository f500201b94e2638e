// A bounding block in the plane: an axis-aligned box, or after a transformation a parallelogram
// (base point and two edge vectors) until setToBox(true) makes it an axis-aligned box again.
#pragma once

#include "Ge/GeMatrix2d.h"

class ORVA_KIT_API OdGeBoundBlock2d {
public:
  OdGeBoundBlock2d();  // the axis-aligned box of the origin alone
  OdGeBoundBlock2d(const OdGePoint2d& point1, const OdGePoint2d& point2);
  OdGeBoundBlock2d(const OdGePoint2d& base, const OdGeVector2d& dir1, const OdGeVector2d& dir2);

  // The axis-aligned box spanned by two arbitrary corners.
  OdGeBoundBlock2d& set(const OdGePoint2d& point1, const OdGePoint2d& point2);
  OdGeBoundBlock2d& set(const OdGePoint2d& base, const OdGeVector2d& dir1, const OdGeVector2d& dir2);
  void get(OdGePoint2d& base, OdGeVector2d& dir1, OdGeVector2d& dir2) const;
  void getMinMaxPoints(OdGePoint2d& minPoint, OdGePoint2d& maxPoint) const;
  OdGePoint2d minPoint() const;
  OdGePoint2d maxPoint() const;
  OdGePoint2d center() const;

  bool isBox() const { return m_isBox; }
  OdGeBoundBlock2d& setToBox(bool toBox);
  OdGeBoundBlock2d& extend(const OdGePoint2d& point);
  OdGeBoundBlock2d& swell(double distance);
  OdGeBoundBlock2d& transformBy(const OdGeMatrix2d& m);
  bool contains(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeBoundBlock2d& block, const OdGeTol& tol = OdGeContext::gTol) const;

private:
  OdGePoint2d m_base;
  OdGeVector2d m_dir[2];
  bool m_isBox = true;
};
