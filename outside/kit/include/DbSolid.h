// OdDbSolid: a filled 2D quadrilateral (a triangle when the last two corners coincide). Corners are
// world points, in the order the format uses: 0, 1, 3, 2 go round the outline.
#pragma once

#include "DbEntity.h"

// The members a filled quadrilateral has (OdDbSolid, OdDbTrace): the two are one design on two classes.
#define ODDB_QUAD_ENTITY_MEMBERS(Cls)                                                                      \
public:                                                                                                    \
  Cls();                                                                                                   \
  ~Cls() override;                                                                                         \
  Cls(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);        \
  /* An index outside 0 .. 3 throws OdError(eInvalidIndex). */                                            \
  void getPointAt(int index, OdGePoint3d& point) const;                                                    \
  void setPointAt(int index, const OdGePoint3d& point);                                                    \
  OdGeVector3d normal() const;                                                                             \
  void setNormal(const OdGeVector3d& normal);                                                              \
  double thickness() const;                                                                                \
  void setThickness(double thickness);                                                                     \
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;                                             \
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;                                       \
  /* The outline as lines (a triangle gives three). */                                                    \
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;                                       \
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;                                  \
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;            \
  OdResult subGetStretchPoints(OdGePoint3dArray& stretchPoints) const override;                            \
  OdResult subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;         \
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;                                              \
  OdResult dwgInFields(OdDbDwgFiler* filer) override;                                                      \
  void dwgOutFields(OdDbDwgFiler* filer) const override;                                                   \
  OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                      \
  void dxfOutFields(OdDbDxfFiler* filer) const override;                                                   \
                                                                                                           \
private:                                                                                                   \
  OdGePoint3d m_points[4];                                                                                 \
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);                                                     \
  double m_thickness = 0.0;

// Stores four corners, a normal and a thickness, with no separate flag for a triangle: that case
// is read from the corners alone. With corners 0 to 3 at (0,0), (4,0), (0,3) and (4,3), the path
// 0, 1, 3, 2 walks round the rectangle, while 0, 1, 2, 3 would cross itself like a bow tie. If
// corners 2 and 3 are both (0,3), the side between them has no length and three sides remain. Code
// that loops over the corners must keep this order.
class ORVA_KIT_API OdDbSolid : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbSolid);
  // Expands to the whole body of the class. The argument must be the class's own name, because it
  // is pasted in as the name of the constructors and the destructor. The expansion opens with a
  // public label and closes in a private section, so a member added below this line is private
  // unless it gets its own label. The last field brings its own semicolon, which is why none
  // follows here. Fields and functions are declared afresh in each class that uses the macro, not
  // inherited from a common quadrilateral base, so a field added there changes every such class
  // and its filing needs the same care.
  ODDB_QUAD_ENTITY_MEMBERS(OdDbSolid)
};
typedef OdSmartPtr<OdDbSolid> OdDbSolidPtr;
