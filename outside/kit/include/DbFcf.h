// OdDbFcf: a geometric tolerance, the feature control frame (TOLERANCE). Its text keeps the format's
// control codes: "%%v" separates the cells of a line, "^J" the lines, "{\Fgdt;c}" a symbol. The frame lies
// in the plane of its normal, its text running along its direction; both are kept as given (unit).
// The text height is the dimension style's DIMTXT unless the frame overrides it, as the format keeps
// overrides: in the "ACAD" extended data under "DSTYLE" (code 140), so the files carry it both ways.
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbFcf : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbFcf);

public:
  OdDbFcf();
  ~OdDbFcf() override;

  // lineNo -1: every line, "^J" between them; else that line (empty past the last).
  OdString text(int lineNo = -1) const;
  void setText(const OdString& text);
  OdGePoint3d location() const;
  void setLocation(const OdGePoint3d& location);
  OdGeVector3d normal() const;
  OdGeVector3d direction() const;
  // Zero or non-finite vectors throw OdError(eInvalidInput).
  void setOrientation(const OdGeVector3d& normal, const OdGeVector3d& direction);
  OdDbObjectId dimensionStyle() const;
  void setDimensionStyle(const OdDbObjectId& id);
  double dimtxt() const;
  // Below 0 or not finite: OdError(eInvalidInput). The frame must be open for write.
  void setDimtxt(double height);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  // The frames as lines; their texts as texts.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdString m_text;
  OdGePoint3d m_location;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdGeVector3d m_direction = OdGeVector3d(1.0, 0.0, 0.0);
  OdDbObjectId m_dimStyle;
};
typedef OdSmartPtr<OdDbFcf> OdDbFcfPtr;
