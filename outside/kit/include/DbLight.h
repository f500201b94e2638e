// OdDbLight: a light of the drawing (LIGHT): its name, kind, whether it is on, where it is and where it
// aims, its intensity and, for spot lights, its hotspot and falloff cones; its photometry, shadows,
// attenuation and filter colour, and for web lights the web file and its rotation. It draws nothing.
#pragma once

#include "DbEntity.h"
#include "GiLightTraits.h"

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
  // Both at once; the kit keeps them as given.
  void setHotspotAndFalloff(double hotspot, double falloff);
  // Whether shadows are on (the shadow record's flag).
  bool castShadows() const;
  void setCastShadows(bool cast);

  // Photometric intensity in candela, lumen or lux as the method says (0 peak intensity, 1 flux,
  // 2 illuminance); the distance at which an illuminance holds.
  enum PhysicalIntensityMethod { kPeakIntensity = 0, kFlux = 1, kIlluminance = 2 };
  double physicalIntensity() const;
  void setPhysicalIntensity(double intensity);
  PhysicalIntensityMethod physicalIntensityMethod() const;
  void setPhysicalIntensityMethod(PhysicalIntensityMethod method);
  double illuminanceDistance() const;
  void setIlluminanceDistance(double distance);
  // The lamp colour as a preset (0 D65 .. 13 low pressure sodium) or a temperature in kelvin.
  int lampColorPreset() const;
  void setLampColorPreset(int preset);
  double lampColorTemp() const;
  void setLampColorTemp(double kelvin);

  // The whole shadow record; the base form's setter writes only the base fields.
  OdGiShadowParameters2 shadowParameters() const;
  void setShadowParameters(const OdGiShadowParameters& params);
  void setShadowParameters(const OdGiShadowParameters2& params);
  OdGiLightAttenuation lightAttenuation() const;
  void setLightAttenuation(const OdGiLightAttenuation& attenuation);
  OdCmColor lightColor() const;
  void setLightColor(const OdCmColor& color);

  OdString webFile() const;
  void setWebFile(const OdString& path);
  // Degrees about X, Y and Z, as given.
  OdGeVector3d webRotation() const;
  void setWebRotation(const OdGeVector3d& rotation);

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
    // Version 2 on.
    double physicalIntensity = 1500.0;
    OdInt16 intensityMethod = kPeakIntensity;
    double illuminanceDistance = 1.0;
    OdInt16 lampPreset = 0;
    double lampTemp = 3600.0;
    OdGiShadowParameters2 shadow;  // its flag is the cast-shadows field of version 1
    OdGiLightAttenuation attenuation;
    OdCmColor color = OdCmColor(OdCmEntityColor(255, 255, 255));
    OdString webFile;
    OdGeVector3d webRotation;
  };

private:
  Fields m_fields;
};
typedef OdSmartPtr<OdDbLight> OdDbLightPtr;
