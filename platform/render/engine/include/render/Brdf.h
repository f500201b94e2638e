// Reflectance and transmittance functions the materials are built from.
#pragma once

#include "Ge/GeVector3d.h"
#include "render/Color.h"

class PvTexture;
class Sampler;
struct ShadeRecord;

// One over pi, the factor of the cosine pdf below: a direction along the normal has pdf 0.318, one
// 60 degrees off it 0.159.
inline constexpr double kInvPi = 0.3183098861837907;

// Abstract through clone() alone: the four shading functions have base versions, so a derived
// class overrides just those it supports and callers get the base result for the others.
class BRDF {
public:
    BRDF() = default;
    // Written out because sampler is an owning raw pointer, which a memberwise copy would leave
    // with two owners. The defaulted copy constructors of the derived classes run through this
    // one, and so does clone().
    BRDF(const BRDF& other);
    BRDF& operator=(const BRDF&) = delete;
    // The result is a new object that the caller must delete. A further derived class needs its
    // own override, or its clones are cut down to the parent type.
    virtual BRDF* clone() const = 0;
    virtual ~BRDF();
    virtual FloatRgb evaluate(const ShadeRecord& record, const OdGeVector3d& wo, const OdGeVector3d& wi) const;
    virtual FloatRgb sampleWithPdf(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wi,
                                   float& pdf) const;
    virtual FloatRgb sample(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wi) const;
    virtual FloatRgb reflectance(const ShadeRecord& record, const OdGeVector3d& wo) const;

    void setSampler(Sampler* s);  // owned from then on

protected:
    // A direction of the hemisphere around the normal drawn from the sampler, pdf cos(theta) / pi.
    OdGeVector3d hemisphereDirection(const ShadeRecord& record, float& pdf) const;

    // Null until setSampler() is called, so set it before drawing directions from the hemisphere.
    Sampler* sampler = nullptr;
};

class Lambertian : public BRDF {
public:
    Lambertian() = default;
    Lambertian(const Lambertian&) = default;
    BRDF* clone() const override { return new Lambertian(*this); }
    FloatRgb evaluate(const ShadeRecord& record, const OdGeVector3d& wo, const OdGeVector3d& wi) const override;
    FloatRgb sampleWithPdf(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wi,
                           float& pdf) const override;
    FloatRgb reflectance(const ShadeRecord& record, const OdGeVector3d& wo) const override;

    double kd = 0.0;
    FloatRgb cd;
};

class GlossySpecular : public BRDF {
public:
    GlossySpecular() = default;
    GlossySpecular(const GlossySpecular&) = default;
    BRDF* clone() const override { return new GlossySpecular(*this); }
    FloatRgb evaluate(const ShadeRecord& record, const OdGeVector3d& wo, const OdGeVector3d& wi) const override;
    FloatRgb reflectance(const ShadeRecord& record, const OdGeVector3d& wo) const override;

    double ks = 0.0;
    double exponent = 0.0;
    FloatRgb cs = kWhite;
};

// A mirror has a single outgoing direction, so just sample() is overridden, writing that direction
// to wi; evaluate() and reflectance() stay those of the base.
class PvPerfectSpecular : public BRDF {
public:
    PvPerfectSpecular() = default;
    PvPerfectSpecular(const PvPerfectSpecular&) = default;
    BRDF* clone() const override { return new PvPerfectSpecular(*this); }
    FloatRgb sample(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wi) const override;

    // Starts at 0.1, unlike the zero kd and ks above: a material without reflection has to set it
    // to 0.
    double kr = 0.1;
    FloatRgb cr = kWhite;
};

class PvSpaVarLambertian : public BRDF {
public:
    PvSpaVarLambertian() = default;
    PvSpaVarLambertian(const PvSpaVarLambertian&) = default;
    BRDF* clone() const override { return new PvSpaVarLambertian(*this); }
    FloatRgb evaluate(const ShadeRecord& record, const OdGeVector3d& wo, const OdGeVector3d& wi) const override;
    FloatRgb sampleWithPdf(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wi,
                           float& pdf) const override;
    FloatRgb reflectance(const ShadeRecord& record, const OdGeVector3d& wo) const override;

    double kd = 0.0;
    // Null until set. Copies and clones point to the same texture, so it must outlive them all.
    PvTexture* cd = nullptr;  // shared, not owned

private:
    FloatRgb textureColor(const ShadeRecord& record) const;
};

class BTDF {
public:
    virtual BTDF* clone() const = 0;
    virtual ~BTDF() = default;
    virtual FloatRgb evaluate(const ShadeRecord& record, const OdGeVector3d& wo, const OdGeVector3d& wi) const;
    virtual FloatRgb sample(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wt) const;
    virtual FloatRgb transmittance(const ShadeRecord& record, const OdGeVector3d& wo) const;
};

class PvPerfectTransmittance : public BTDF {
public:
    BTDF* clone() const override { return new PvPerfectTransmittance(*this); }
    FloatRgb sample(const ShadeRecord& record, const OdGeVector3d& wo, OdGeVector3d& wt) const override;
    // For ior 1.5, light leaving the denser side is wholly reflected beyond about 41.8 degrees
    // from the normal (sine 1 / 1.5).
    bool totalInternalReflection(const ShadeRecord& record) const;
    void setKt(float k) { kt = k; }
    void setIor(float i) { ior = i; }

    float kt = 0.0f;
    float ior = 1.0f;
};
