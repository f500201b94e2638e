// Materials: the colour seen at a hit, from the scene's lights and, for mirrors and glass, traced rays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/Brdf.h"
#include "render/Color.h"

struct ShadeRecord;

class Material {
public:
    virtual Material* clone() const = 0;
    virtual ~Material() = default;
    virtual FloatRgb shade(ShadeRecord& record);
};

class Matte : public Material {
public:
    Matte() = default;
    Matte(const Matte& other);
    Material* clone() const override { return new Matte(*this); }
    FloatRgb shade(ShadeRecord& record) override;

    std::unique_ptr<Lambertian> ambientBrdf = std::make_unique<Lambertian>();
    std::unique_ptr<Lambertian> diffuseBrdf = std::make_unique<Lambertian>();
};

class Phong : public Material {
public:
    Phong() = default;
    Phong(const Phong& other);
    Material* clone() const override { return new Phong(*this); }
    FloatRgb shade(ShadeRecord& record) override;

    std::unique_ptr<Lambertian> ambientBrdf = std::make_unique<Lambertian>();
    std::unique_ptr<Lambertian> diffuseBrdf = std::make_unique<Lambertian>();
    std::unique_ptr<GlossySpecular> specularBrdf = std::make_unique<GlossySpecular>();
};

class PvReflective : public Phong {
public:
    PvReflective() = default;
    PvReflective(const PvReflective& other);
    Material* clone() const override { return new PvReflective(*this); }
    FloatRgb shade(ShadeRecord& record) override;
    void setKr(double k) { reflectiveBrdf->kr = k; }
    void setCr(const FloatRgb& c) { reflectiveBrdf->cr = c; }

    std::unique_ptr<PvPerfectSpecular> reflectiveBrdf = std::make_unique<PvPerfectSpecular>();
};

class PvTransparent : public Phong {
public:
    PvTransparent() = default;
    PvTransparent(const PvTransparent& other);
    Material* clone() const override { return new PvTransparent(*this); }
    FloatRgb shade(ShadeRecord& record) override;
    void setKr(double k) { reflectiveBrdf->kr = k; }
    void setKt(float k) { specularBtdf->setKt(k); }
    void setIor(float i) { specularBtdf->setIor(i); }

    std::unique_ptr<PvPerfectTransmittance> specularBtdf = std::make_unique<PvPerfectTransmittance>();
    std::unique_ptr<PvPerfectSpecular> reflectiveBrdf = std::make_unique<PvPerfectSpecular>();
};

class PvSpaVarMatte : public Material {
public:
    PvSpaVarMatte() = default;
    PvSpaVarMatte(const PvSpaVarMatte& other);
    Material* clone() const override { return new PvSpaVarMatte(*this); }
    FloatRgb shade(ShadeRecord& record) override;

    std::unique_ptr<PvSpaVarLambertian> ambientBrdf = std::make_unique<PvSpaVarLambertian>();
    std::unique_ptr<PvSpaVarLambertian> diffuseBrdf = std::make_unique<PvSpaVarLambertian>();
};

class PvTexture {
public:
    virtual FloatRgb getColor(const ShadeRecord& record) const = 0;

protected:
    ~PvTexture() = default;  // textures are released as what they are, never through this base
};

class PvImageTexture : public PvTexture {
public:
    PvImageTexture() = default;
    PvImageTexture(const PvImageTexture&) = delete;
    PvImageTexture& operator=(const PvImageTexture&) = delete;
    ~PvImageTexture() = default;

    // False, leaving the texture without pixels (every colour white), when the raster module is missing,
    // the file cannot be read or its pixels cannot be converted.
    bool load(const std::string& path);
    FloatRgb getColor(const ShadeRecord& record) const override;
    // Takes width x height pixels of four bytes B, G, R, A, scan line after scan line.
    void setPixels(int32_t w, int32_t h, std::unique_ptr<uint8_t[]> bytes);

    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> pixelStore;
    bool tileU = false;
    bool tileV = false;
};

struct PixelIndex {
    int32_t row = 0, column = 0;
    bool operator==(const PixelIndex&) const = default;
};

// The pixel of a width x height picture that a unit direction maps to: over the sphere, and by the
// direction's dominant axis.
PixelIndex sphericalMapping(double x, double y, double z, int32_t width, int32_t height);
PixelIndex dominantAxisMapping(double x, double y, double z, int32_t width, int32_t height);
