/*
 * Answers the materials' questions about a light: its direction from the hit, whether something
 * blocks it, and its radiance there. Point and spot lights both aim at their location and scan the
 * scene's objects for blockers.
 */
#include "render/Light.h"

#include <cmath>

#include "render/Geometry.h"
#include "render/Scene.h"
#include "render/Vectors.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An object shadows only if it is nearer than the light: with the light at 5, one at 7 does not
// count.
bool blockedBefore(const OdGePoint3d& location, const OdGeRay3d& ray, const ShadeRecord& record)
{
    const double d = location.distanceTo(ray.pointOnLine());
    for (const auto& object : record.scene.objects) {
        double t = 0.0;
        if (object->shadowHit(ray, t) && t < d) return true;
    }
    return false;
}

}  // namespace

FloatRgb Light::radiance(const ShadeRecord&) const
{
    return kBlack;
}

OdGeVector3d PointLight::getDirection(const ShadeRecord& record) const
{
    return render::unitOf(location - record.hitPoint);
}

bool PointLight::inShadow(const OdGeRay3d& ray, const ShadeRecord& record) const
{
    return blockedBefore(location, ray, record);
}

OdGeVector3d PvSpotLight::getDirection(const ShadeRecord& record) const
{
    return render::unitOf(location - record.hitPoint);
}

bool PvSpotLight::inShadow(const OdGeRay3d& ray, const ShadeRecord& record) const
{
    return blockedBefore(location, ray, record);
}

// Full strength inside the hotspot fades linearly to black at the falloff. With half angles 20 and
// 40, an angle of 25 gives 0.75.
FloatRgb PvSpotLight::radiance(const ShadeRecord& record) const
{
    const OdGeVector3d d1 = render::unitOf(record.hitPoint - location);
    const OdGeVector3d d2 = render::unitOf(target - location);
    const double angle = d1.angleTo(d2) / kPi * 180.0;
    if (hotspotHalfAngle > angle) return color * radianceScale;
    if (falloffHalfAngle > angle) {
        const float f = static_cast<float>(1.0 - (angle - hotspotHalfAngle) / (falloffHalfAngle - hotspotHalfAngle));
        return color * (f * radianceScale);
    }
    return kBlack;
}

// Takes the full cone in radians and stores half of it in degrees: pi / 2 becomes 45.
void PvSpotLight::setHotspot(double angle)
{
    hotspotHalfAngle = angle / kPi * 180.0 * 0.5;
}

void PvSpotLight::setFalloff(double angle)
{
    falloffHalfAngle = angle / kPi * 180.0 * 0.5;
}
