// Underlay references: a DWF, DGN or PDF underlay placed in a drawing from its definition
// (DbUnderlayDefinition.h), which lists the reference among its persistent reactors. The kit draws a
// reference as its frame: the unit square at the position in the normal's plane, scaled and turned.
#pragma once

#include "DbEntity.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector3d.h"

class ORVA_KIT_API OdDbUnderlayReference : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbUnderlayReference);

public:
  // Group 280 of the format.
  enum Flags { kClipped = 1, kIsOn = 2, kMonochrome = 4, kAdjustForBackground = 8 };

  OdDbUnderlayReference();
  ~OdDbUnderlayReference() override;

  OdDbObjectId definitionId() const;
  void setDefinitionId(const OdDbObjectId& id);
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGeScale3d scaleFactors() const;
  void setScaleFactors(const OdGeScale3d& scale);
  double rotation() const;
  void setRotation(double rotation);
  OdGeVector3d normal() const;
  bool isOn() const;
  void setIsOn(bool on);

  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  void frame(OdGePoint3d corners[5]) const;

  OdDbObjectId m_definition;
  OdGePoint3d m_position;
  OdGeScale3d m_scale = OdGeScale3d(1.0, 1.0, 1.0);
  double m_rotation = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdInt16 m_flags = kIsOn;
  OdInt16 m_contrast = 100, m_fade = 0;
};
typedef OdSmartPtr<OdDbUnderlayReference> OdDbUnderlayReferencePtr;

class ORVA_KIT_API OdDbDwfReference : public OdDbUnderlayReference {
  ODRX_DECLARE_MEMBERS(OdDbDwfReference);

public:
  OdDbDwfReference();
  ~OdDbDwfReference() override;
};
class ORVA_KIT_API OdDbDgnReference : public OdDbUnderlayReference {
  ODRX_DECLARE_MEMBERS(OdDbDgnReference);

public:
  OdDbDgnReference();
  ~OdDbDgnReference() override;
};
class ORVA_KIT_API OdDbPdfReference : public OdDbUnderlayReference {
  ODRX_DECLARE_MEMBERS(OdDbPdfReference);

public:
  OdDbPdfReference();
  ~OdDbPdfReference() override;
};
typedef OdSmartPtr<OdDbPdfReference> OdDbPdfReferencePtr;
