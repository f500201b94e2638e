/*
 * Computes how much light a surface reflects or lets through, and for the sampling methods also
 * which way to follow it. evaluate weighs two given directions, sample and sampleWithPdf choose
 * the second one and return it by reference, and reflectance needs only the outgoing one.
 * Directions point away from the hit, and the formulas expect a unit normal. Base versions return
 * black, so a term that a subclass does not override adds nothing.
 */
#include "render/Brdf.h"

#include <cmath>

#include "render/Material.h"
#include "render/Sampler.h"
#include "render/Scene.h"
#include "render/Vectors.h"

using render::unitOf;

// The sampler is cloned because each object deletes its own.
BRDF::BRDF(const BRDF& other) : sampler(other.sampler ? other.sampler->clone() : nullptr) {}

BRDF::~BRDF()
{
    delete sampler;
}

void BRDF::setSampler(Sampler* s)
{
    // Setting the same sampler again must not delete it and then keep the dead pointer.
    if (s == sampler) return;
    delete sampler;
    sampler = s;
}

FloatRgb BRDF::evaluate(const ShadeRecord&, const OdGeVector3d&, const OdGeVector3d&) const
{
    return kBlack;
}

FloatRgb BRDF::sampleWithPdf(const ShadeRecord&, const OdGeVector3d&, OdGeVector3d&, float&) const
{
    return kBlack;
}

FloatRgb BRDF::sample(const ShadeRecord&, const OdGeVector3d&, OdGeVector3d&) const
{
    return kBlack;
}

FloatRgb BRDF::reflectance(const ShadeRecord&, const OdGeVector3d&) const
{
    return kBlack;
}

OdGeVector3d BRDF::hemisphereDirection(const ShadeRecord& record, float& pdf) const
{
    const OdGeVector3d w = record.normal;
    // The slightly tilted helper vector avoids a zero cross product for a normal along y: with w =
    // (0, 1, 0) the product is (-0.0071, 0, 0.0034), where a plain y axis would give nothing.
    const OdGeVector3d v = unitOf(OdGeVector3d(0.0034, 1.0, 0.0071).crossProduct(w));
    const OdGeVector3d u = v.crossProduct(w);
    // The sets are the sampler's; without one the draw is the normal itself.
    const Point3 s = sampler ? sampler->sampleHemisphere() : Point3{0.0, 0.0, 1.0};
    const OdGeVector3d wi = unitOf(u * s.x + v * s.y + w * s.z);
    // This is the density of cosine-weighted samples, cos / pi: about 0.318 along the normal,
    // falling to 0 at the horizon.
    pdf = static_cast<float>(record.normal.dotProduct(wi) * kInvPi);
    return wi;
}

FloatRgb Lambertian::evaluate(const ShadeRecord&, const OdGeVector3d&, const OdGeVector3d&) const
{
    // Dividing by pi keeps the energy right: the cosine integrates to pi over the hemisphere,
    // which brings the total back to kd * cd, the value of reflectance.
    return cd * static_cast<float>(kd * kInvPi);
}

FloatRgb Lambertian::sampleWithPdf(const ShadeRecord& record, const OdGeVector3d&, OdGeVector3d& wi,
                                   float& pdf) const
{
    wi = hemisphereDirection(record, pdf);
    return cd * static_cast<float>(kd * kInvPi);
}

FloatRgb Lambertian::reflectance(const ShadeRecord&, const OdGeVector3d&) const
{
    return cd * static_cast<float>(kd);
}

FloatRgb GlossySpecular::evaluate(const ShadeRecord& record, const OdGeVector3d& wo, const OdGeVector3d& wi) const
{
    const double ndotwi = record.normal.dotProduct(wi);
    const OdGeVector3d r = -wi + record.normal * (2.0 * ndotwi);
    const double rdotwo = r.dotProduct(wo);
    // The guard leaves out highlights facing away from the viewer and keeps pow from a negative
    // base, which gives NaN for a fractional exponent.
    if (rdotwo > 0.0) return cs * static_cast<float>(ks * std::pow(rdotwo, exponent));
    return kBlack;
}

FloatRgb GlossySpecular::reflectance(const ShadeRecord&, const OdGeVector3d&) const
{
    return kBlack;
}

FloatRgb PvPerfectSpecular::sample(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wi) const
{
    const double ndotwo = record.normal.dotProduct(wo);
    wi = -wo + record.normal * (2.0 * ndotwo);
    // The division offsets the cosine that a caller multiplies in. With kr 0.5 and a cosine of 0.5
    // the factor is 1, and multiplying by the cosine gives kr again.
    return cr * static_cast<float>(kr / record.normal.dotProduct(wi));
}

FloatRgb PvSpaVarLambertian::textureColor(const ShadeRecord& record) const
{
    // Without a texture the surface is white, so kd alone sets its brightness.
    return cd ? cd->getColor(record) : kWhite;
}

FloatRgb PvSpaVarLambertian::evaluate(const ShadeRecord& record, const OdGeVector3d&, const OdGeVector3d&) const
{
    return textureColor(record) * static_cast<float>(kd * kInvPi);
}

FloatRgb PvSpaVarLambertian::sampleWithPdf(const ShadeRecord& record, const OdGeVector3d&, OdGeVector3d& wi,
                                           float& pdf) const
{
    wi = hemisphereDirection(record, pdf);
    return textureColor(record) * static_cast<float>(kd * kInvPi);
}

FloatRgb PvSpaVarLambertian::reflectance(const ShadeRecord& record, const OdGeVector3d&) const
{
    return textureColor(record) * static_cast<float>(kd);
}

FloatRgb BTDF::evaluate(const ShadeRecord&, const OdGeVector3d&, const OdGeVector3d&) const
{
    return kBlack;
}

FloatRgb BTDF::sample(const ShadeRecord&, const OdGeVector3d&, OdGeVector3d&) const
{
    return kBlack;
}

FloatRgb BTDF::transmittance(const ShadeRecord&, const OdGeVector3d&) const
{
    return kBlack;
}

FloatRgb PvPerfectTransmittance::sample(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wt) const
{
    OdGeVector3d n = record.normal;
    double cosi = n.dotProduct(wo);
    double eta = ior;
    // A negative cosine means the ray is inside the material: the normal is turned to its side and
    // the index ratio inverted, 1.5 becoming about 0.667.
    if (cosi < 0.0) {
        cosi = -cosi;
        n = -n;
        eta = 1.0 / eta;
    }
    // The root is real only if totalInternalReflection returned false for this hit; otherwise it
    // is NaN, and so is wt.
    const double cost = std::sqrt(1.0 - (1.0 - cosi * cosi) / (eta * eta));
    wt = -wo / eta - n * (cost - cosi / eta);
    return kWhite * static_cast<float>(kt / (eta * eta)) / static_cast<float>(std::fabs(record.normal.dotProduct(wt)));
}

bool PvPerfectTransmittance::totalInternalReflection(const ShadeRecord& record) const
{
    const OdGeVector3d wo = -render::directionOf(record.ray);
    const double cosi = record.normal.dotProduct(wo);
    const double eta = cosi < 0.0 ? 1.0 / ior : ior;
    // Tests the same expression that sample takes the root of. Inside glass of index 1.5 with a
    // cosine of -0.5 it is 1 - 0.75 / 0.444, about -0.69, so nothing passes through.
    return 1.0 - (1.0 - cosi * cosi) / (eta * eta) < 0.0;
}
