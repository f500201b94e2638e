// Lights: where light comes from at a hit point, how much, and whether the point is in shadow.
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeRay3d.h"
#include "Ge/GeVector3d.h"
#include "render/Color.h"

struct ShadeRecord;

class Light {
public:
    // Returns a new object that the caller owns. Each subclass copies its own type, so a light can
    // be duplicated through the base pointer.
    virtual Light* clone() const = 0;
    virtual ~Light() = default;
    virtual OdGeVector3d getDirection(const ShadeRecord& record) const = 0;
    virtual bool inShadow(const OdGeRay3d& ray, const ShadeRecord& record) const = 0;
    virtual FloatRgb radiance(const ShadeRecord& record) const;

    bool castsShadows() const { return shadows; }
    void setCastsShadows(bool flag) { shadows = flag; }

protected:
    // The flag is only stored here; the inShadow overrides of Ambient and Directional answer
    // without looking at it.
    bool shadows = false;
};

class Ambient : public Light {
public:
    Ambient() = default;
    Ambient(float scale, const FloatRgb& c) : radianceScale(scale), color(c) {}
    Light* clone() const override { return new Ambient(*this); }
    // Ambient light comes from no direction, and the zero vector makes any cosine taken with it 0.
    // Its contribution therefore has to be computed without a direction.
    OdGeVector3d getDirection(const ShadeRecord&) const override { return OdGeVector3d(0.0, 0.0, 0.0); }
    bool inShadow(const OdGeRay3d&, const ShadeRecord&) const override { return false; }
    FloatRgb radiance(const ShadeRecord&) const override { return color * radianceScale; }

    float radianceScale = 1.0f;
    FloatRgb color = kWhite;
};

class Directional : public Light {
public:
    // The vector is kept as passed and handed out unchanged by getDirection. It is not normalised,
    // so one of length 2 doubles every dot product taken with it.
    Directional(float scale, const FloatRgb& c, const OdGeVector3d& d) : radianceScale(scale), color(c), direction(d) {}
    Light* clone() const override { return new Directional(*this); }
    OdGeVector3d getDirection(const ShadeRecord&) const override { return direction; }
    // No point is ever shadowed from this light, even after setCastsShadows(true).
    bool inShadow(const OdGeRay3d&, const ShadeRecord&) const override { return false; }
    FloatRgb radiance(const ShadeRecord&) const override { return color * radianceScale; }

    float radianceScale;
    FloatRgb color;
    OdGeVector3d direction;
};

class PointLight : public Light {
public:
    Light* clone() const override { return new PointLight(*this); }
    OdGeVector3d getDirection(const ShadeRecord& record) const override;
    bool inShadow(const OdGeRay3d& ray, const ShadeRecord& record) const override;
    // The distance to the light plays no part: a point 1 unit away receives the same radiance as
    // one 1000 units away. With a scale of 3 and the default white, that is (3, 3, 3).
    FloatRgb radiance(const ShadeRecord&) const override { return color * radianceScale; }

    float radianceScale = 1.0f;
    FloatRgb color = kWhite;
    OdGePoint3d location;
};

class PvSpotLight : public Light {
public:
    Light* clone() const override { return new PvSpotLight(*this); }
    OdGeVector3d getDirection(const ShadeRecord& record) const override;
    bool inShadow(const OdGeRay3d& ray, const ShadeRecord& record) const override;
    FloatRgb radiance(const ShadeRecord& record) const override;
    // Full cone angles in radians; half of each is kept, in degrees.
    void setHotspot(double angle);
    void setFalloff(double angle);

    float radianceScale = 1.0f;
    FloatRgb color = kWhite;
    OdGePoint3d location;
    OdGePoint3d target;
    double hotspotHalfAngle = 0.0;
    double falloffHalfAngle = 0.0;
};
