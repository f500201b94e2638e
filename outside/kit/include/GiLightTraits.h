// The records a light keeps beside its position: its shadow settings (a base form and an extended form
// with the light's shape) and its attenuation.
#pragma once

#include "OdaCommon.h"

// Plain value records: setters store what they are given without checking it, so a caller that
// needs a range must enforce it first. No setter touches another's field, so they can be called in
// any order. Records compare field by field, doubles exactly; a field added later must also join
// its class's operator==, or records that differ in it alone still compare equal.
class OdGiShadowParameters {
public:
  bool shadowsOn() const { return m_on; }
  void setShadowsOn(bool on) { m_on = on; }
  int shadowType() const { return m_type; }
  void setShadowType(int type) { m_type = type; }
  OdUInt16 shadowMapSize() const { return m_mapSize; }
  // The parameter holds 16 bits, so a larger integer is reduced modulo 65536 on the way in: 65536
  // arrives as 0.
  void setShadowMapSize(OdUInt16 size) { m_mapSize = size; }
  OdUInt8 shadowMapSoftness() const { return m_softness; }
  void setShadowMapSoftness(OdUInt8 softness) { m_softness = softness; }

  bool operator==(const OdGiShadowParameters& o) const {
    return m_on == o.m_on && m_type == o.m_type && m_mapSize == o.m_mapSize && m_softness == o.m_softness;
  }

private:
  bool m_on = true;
  int m_type = 0;
  OdUInt16 m_mapSize = 256;
  OdUInt8 m_softness = 1;
};

class OdGiShadowParameters2 : public OdGiShadowParameters {
public:
  enum ExtendedLightShape { kLinear = 0, kRectangle = 1, kDisk = 2, kCylinder = 3, kSphere = 4 };

  OdUInt16 shadowSamples() const { return m_samples; }
  void setShadowSamples(OdUInt16 samples) { m_samples = samples; }
  bool shapeVisibility() const { return m_visible; }
  void setShapeVisibility(bool visible) { m_visible = visible; }
  ExtendedLightShape extendedLightShape() const { return m_shape; }
  void setExtendedLightShape(ExtendedLightShape shape) { m_shape = shape; }
  double extendedLightLength() const { return m_length; }
  void setExtendedLightLength(double length) { m_length = length; }
  double extendedLightWidth() const { return m_width; }
  void setExtendedLightWidth(double width) { m_width = width; }
  double extendedLightRadius() const { return m_radius; }
  void setExtendedLightRadius(double radius) { m_radius = radius; }

  // Hides the base operator, which is not virtual: compared through base references, two records
  // that differ just in radius are equal, while here they are not.
  bool operator==(const OdGiShadowParameters2& o) const {
    return OdGiShadowParameters::operator==(o) && m_samples == o.m_samples && m_visible == o.m_visible &&
           m_shape == o.m_shape && m_length == o.m_length && m_width == o.m_width && m_radius == o.m_radius;
  }

private:
  OdUInt16 m_samples = 16;
  bool m_visible = false;
  ExtendedLightShape m_shape = kSphere;
  // All three sizes are kept whatever the shape, so going from kDisk to kRectangle and back leaves
  // the radius as it was.
  double m_length = 0.0, m_width = 0.0, m_radius = 0.0;
};

class OdGiLightAttenuation {
public:
  enum AttenuationType { kNone = 0, kInverseLinear = 1, kInverseSquare = 2 };

  AttenuationType attenuationType() const { return m_type; }
  void setAttenuationType(AttenuationType type) { m_type = type; }
  bool useLimits() const { return m_useLimits; }
  void setUseLimits(bool use) { m_useLimits = use; }
  double startLimit() const { return m_start; }
  double endLimit() const { return m_end; }
  void setLimits(double start, double end) { m_start = start; m_end = end; }

  // The limits count even while m_useLimits is false: 1 to 10 and 1 to 20 compare unequal.
  bool operator==(const OdGiLightAttenuation& o) const {
    return m_type == o.m_type && m_useLimits == o.m_useLimits && m_start == o.m_start && m_end == o.m_end;
  }

private:
  AttenuationType m_type = kNone;
  bool m_useLimits = false;
  double m_start = 1.0, m_end = 10.0;
};
