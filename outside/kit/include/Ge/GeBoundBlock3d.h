// A bounding block: an axis-aligned box, or after a transformation a parallelepiped (base point
// and three edge vectors) until setToBox(true) makes it an axis-aligned box again.
#pragma once

#include "Ge/GeMatrix3d.h"

class ORVA_KIT_API OdGeBoundBlock3d {
public:
  OdGeBoundBlock3d();  // the axis-aligned box of the origin alone
  OdGeBoundBlock3d(const OdGePoint3d& point1, const OdGePoint3d& point2);
  OdGeBoundBlock3d(const OdGePoint3d& base, const OdGeVector3d& dir1, const OdGeVector3d& dir2,
                   const OdGeVector3d& dir3);

  // The axis-aligned box spanned by two arbitrary corners.
  OdGeBoundBlock3d& set(const OdGePoint3d& point1, const OdGePoint3d& point2);
  OdGeBoundBlock3d& set(const OdGePoint3d& base, const OdGeVector3d& dir1, const OdGeVector3d& dir2,
                        const OdGeVector3d& dir3);
  void get(OdGePoint3d& base, OdGeVector3d& dir1, OdGeVector3d& dir2, OdGeVector3d& dir3) const;
  // Corners of the axis-aligned box that holds the block.
  void getMinMaxPoints(OdGePoint3d& minPoint, OdGePoint3d& maxPoint) const;
  OdGePoint3d minPoint() const;
  OdGePoint3d maxPoint() const;
  OdGePoint3d center() const;

  bool isBox() const { return m_isBox; }
  // true: replace the block by the axis-aligned box that holds it; false: keep it as a
  // parallelepiped under later transformations.
  OdGeBoundBlock3d& setToBox(bool toBox);
  OdGeBoundBlock3d& extend(const OdGePoint3d& point);  // a block becomes a box first
  OdGeBoundBlock3d& swell(double distance);            // a block becomes a box first
  OdGeBoundBlock3d& transformBy(const OdGeMatrix3d& m);
  bool contains(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeBoundBlock3d& block, const OdGeTol& tol = OdGeContext::gTol) const;

private:
  OdGePoint3d m_base;
  OdGeVector3d m_dir[3];
  bool m_isBox = true;
};
