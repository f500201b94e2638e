// OdDbLight: a light of the drawing (LIGHT): its name, kind, whether it is on, where it is and where it
// aims, its intensity and, for spot lights, its hotspot and falloff cones. It draws nothing.
#pragma once

#include "DbEntity.h"

class ORVA_KIT_API OdDbLight : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbLight);

public:
  enum LightType { kDistantLight = 1, kPointLight = 2, kSpotLight = 3, kWebLight = 4 };

  OdDbLight();
  ~OdDbLight() override;

  OdString name() const;
  void setName(const OdString& name);
  LightType lightType() const;
  void setLightType(LightType type);
  bool isOn() const;
  void setOn(bool on);
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGePoint3d targetLocation() const;
  void setTargetLocation(const OdGePoint3d& target);
  double intensity() const;
  void setIntensity(double intensity);
  // Full cone angles in radians.
  double hotspotAngle() const;
  void setHotspotAngle(double angle);
  double falloffAngle() const;
  void setFalloffAngle(double angle);
  bool castShadows() const;
  void setCastShadows(bool cast);

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // Everything filed, in one record: readers fill a copy and assign it when the whole record was read.
  struct Fields {
    OdString name;
    OdInt16 type = kPointLight;
    bool on = true;
    OdGePoint3d position;
    OdGePoint3d target = OdGePoint3d(0.0, 0.0, -10.0);
    double intensity = 1.0;
    double hotspot = 0.0, falloff = 0.0;
    bool castShadows = true;
  };

private:
  Fields m_fields;
};
typedef OdSmartPtr<OdDbLight> OdDbLightPtr;
