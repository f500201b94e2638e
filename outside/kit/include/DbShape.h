// OdDbShape: one symbol of a shape file placed in the drawing (SHAPE). The position is a world point; the
// symbol's X axis is the plane's X axis turned by the rotation about the normal. Without shape files the
// symbol is measured as a square of its size, stretched by the width factor.
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbShape : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbShape);

public:
  OdDbShape();
  ~OdDbShape() override;

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  // The height of the symbol; 0 is allowed, a negative size throws OdError(eInvalidInput).
  double size() const;
  void setSize(double size);
  OdString name() const;
  void setName(const OdString& name);
  OdInt16 shapeNumber() const;
  void setShapeNumber(OdInt16 number);
  double rotation() const;
  void setRotation(double rotation);
  // Above 0 (else OdError(eInvalidInput)).
  double widthFactor() const;
  void setWidthFactor(double factor);
  double oblique() const;
  void setOblique(double angle);
  double thickness() const;
  void setThickness(double thickness);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetGripPoints(OdGePoint3dArray& gripPoints) const override;
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  OdGePoint3d m_position;
  double m_size = 1.0, m_rotation = 0.0, m_widthFactor = 1.0, m_oblique = 0.0, m_thickness = 0.0;
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  OdString m_name;
  OdInt16 m_number = 0;
};
typedef OdSmartPtr<OdDbShape> OdDbShapePtr;
