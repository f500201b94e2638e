/*
 * Computes the color a surface sends back along the ray that hit it. The matte and Phong materials
 * add an ambient term to one term per visible light, gathered by addLights. The reflective and
 * transparent materials start from the Phong result and send secondary rays through the scene's
 * tracer, one depth further. The rest loads images into a fixed four-byte layout, looks them up by
 * u and v, and maps directions to pixel positions.
 */
#include "render/Material.h"

#include <cmath>
#include <cstring>

#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxRasterServices.h"
#include "render/Light.h"
#include "render/Scene.h"
#include "render/Vectors.h"

using render::directionOf;
using render::makeRay;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Ray origins are moved this far along the new direction, so that the ray does not meet the
// surface it leaves.
constexpr double kOffset = 1e-4;

// The light loop of every material: the light's term for each light in front of the hit and not in shadow.
template <class Term>
void addLights(ShadeRecord& record, double shadowOffset, FloatRgb& L, Term term)
{
    for (const Light* light : record.scene.lights) {
        const OdGeVector3d wi = light->getDirection(record);
        const double ndotwi = record.normal.dotProduct(wi);
        // Lights behind the surface are dropped before the shadow test, which has to scan the
        // scene's objects. The term therefore always receives a positive cosine.
        if (ndotwi <= 0.0) continue;
        if (light->castsShadows()) {
            const OdGeRay3d shadowRay = makeRay(record.hitPoint + wi * shadowOffset, wi);
            if (light->inShadow(shadowRay, record)) continue;
        }
        L += term(*light, wi, ndotwi);
    }
}

FloatRgb ambientTerm(const BRDF& brdf, ShadeRecord& record, const OdGeVector3d& wo)
{
    return brdf.reflectance(record, wo) * record.scene.ambient->radiance(record);
}

// Ambient and diffuse light of the two matte materials, which differ only in their BRDFs and in where
// their shadow rays start.
template <class Lambert>
FloatRgb matteShade(const Lambert& ambient, const Lambert& diffuse, ShadeRecord& record, double shadowOffset)
{
    // Ray directions point toward the surface while the BRDFs are given the direction back to the
    // viewer, hence the sign change.
    const OdGeVector3d wo = -directionOf(record.ray);
    FloatRgb L = ambientTerm(ambient, record, wo);
    addLights(record, shadowOffset, L, [&](const Light& light, const OdGeVector3d& wi, double ndotwi) {
        return diffuse.evaluate(record, wo, wi) * light.radiance(record) * static_cast<float>(ndotwi);
    });
    return L;
}

FloatRgb traceSecondary(ShadeRecord& record, const OdGeRay3d& ray)
{
    return record.scene.tracer->traceRay(ray, record.depth + 1);
}

}  // namespace

FloatRgb Material::shade(ShadeRecord&)
{
    return kBlack;
}

// --- matte

Matte::Matte(const Matte& other)
    : ambientBrdf(std::make_unique<Lambertian>(*other.ambientBrdf)),
      diffuseBrdf(std::make_unique<Lambertian>(*other.diffuseBrdf))
{
}

FloatRgb Matte::shade(ShadeRecord& record)
{
    return matteShade(*ambientBrdf, *diffuseBrdf, record, kOffset);
}

// Clones the BRDF objects, so the two materials own separate ones. Both pointers of the source
// must be set, since they are dereferenced.
PvSpaVarMatte::PvSpaVarMatte(const PvSpaVarMatte& other)
    : ambientBrdf(std::make_unique<PvSpaVarLambertian>(*other.ambientBrdf)),
      diffuseBrdf(std::make_unique<PvSpaVarLambertian>(*other.diffuseBrdf))
{
}

FloatRgb PvSpaVarMatte::shade(ShadeRecord& record)
{
    return matteShade(*ambientBrdf, *diffuseBrdf, record, 0.0);  // shadow rays from the hit point itself
}

// --- phong and the materials built on it

Phong::Phong(const Phong& other)
    : ambientBrdf(std::make_unique<Lambertian>(*other.ambientBrdf)),
      diffuseBrdf(std::make_unique<Lambertian>(*other.diffuseBrdf)),
      specularBrdf(std::make_unique<GlossySpecular>(*other.specularBrdf))
{
}

// Diffuse and specular reflectance are summed before the light is applied, so both share one
// shadow test and one cosine per light.
FloatRgb Phong::shade(ShadeRecord& record)
{
    const OdGeVector3d wo = -directionOf(record.ray);
    FloatRgb L = ambientTerm(*ambientBrdf, record, wo);
    addLights(record, kOffset, L, [&](const Light& light, const OdGeVector3d& wi, double ndotwi) {
        return (diffuseBrdf->evaluate(record, wo, wi) + specularBrdf->evaluate(record, wo, wi)) *
               light.radiance(record) * static_cast<float>(ndotwi);
    });
    return L;
}

PvReflective::PvReflective(const PvReflective& other)
    : Phong(other), reflectiveBrdf(std::make_unique<PvPerfectSpecular>(*other.reflectiveBrdf))
{
}

FloatRgb PvReflective::shade(ShadeRecord& record)
{
    FloatRgb L = Phong::shade(record);
    const OdGeVector3d wo = -directionOf(record.ray);
    OdGeVector3d wi;
    // The call returns the reflectance and also writes wi, so it must come before the reflected
    // ray is built.
    const FloatRgb fr = reflectiveBrdf->sample(record, wo, wi);
    const OdGeRay3d reflected = makeRay(record.hitPoint + wi * kOffset, wi);
    L += fr * traceSecondary(record, reflected) * static_cast<float>(record.normal.dotProduct(wi));
    return L;
}

PvTransparent::PvTransparent(const PvTransparent& other)
    : Phong(other),
      specularBtdf(std::make_unique<PvPerfectTransmittance>(*other.specularBtdf)),
      reflectiveBrdf(std::make_unique<PvPerfectSpecular>(*other.reflectiveBrdf))
{
}

FloatRgb PvTransparent::shade(ShadeRecord& record)
{
    FloatRgb L = Phong::shade(record);
    const OdGeVector3d wo = -directionOf(record.ray);
    OdGeVector3d wi;
    const FloatRgb fr = reflectiveBrdf->sample(record, wo, wi);
    const OdGeRay3d reflected = makeRay(record.hitPoint + wi * kOffset, wi);
    // Under total internal reflection nothing passes through, so the reflected ray is added at
    // full weight, without fr or a cosine, and the transmitted direction is never sampled.
    if (specularBtdf->totalInternalReflection(record)) {
        L += traceSecondary(record, reflected);
        return L;
    }
    OdGeVector3d wt;
    const FloatRgb ft = specularBtdf->sample(record, wo, wt);
    const OdGeRay3d transmitted = makeRay(record.hitPoint + wt * kOffset, wt);
    // Reflection is followed only from the first hit. Deeper hits send just the transmitted ray,
    // which keeps the number of rays from doubling at each surface.
    if (record.depth < 1)
        L += fr * traceSecondary(record, reflected) * static_cast<float>(std::fabs(record.normal.dotProduct(wi)));
    // The transmitted direction lies on the far side of the surface, where the cosine is negative,
    // so its magnitude is used.
    L += ft * traceSecondary(record, transmitted) * static_cast<float>(std::fabs(record.normal.dotProduct(wt)));
    return L;
}

// --- image texture

void PvImageTexture::setPixels(int32_t w, int32_t h, std::unique_ptr<uint8_t[]> bytes)
{
    // Takes ownership of w * h * 4 bytes, and pixels is a plain view into that store. Null bytes
    // set the size to zero, which makes getColor return white.
    pixelStore = std::move(bytes);
    pixels = pixelStore.get();
    width = pixels ? w : 0;
    height = pixels ? h : 0;
}

FloatRgb PvImageTexture::getColor(const ShadeRecord& record) const
{
    if (!pixels || width < 1 || height < 1) return kWhite;
    const double u = record.u, v = record.v;
    if (!std::isfinite(u) || !std::isfinite(v)) return kWhite;
    // Without tiling, values from -1 to 1 are still accepted, and a negative one wraps in the
    // lines below.
    if ((std::fabs(u) > 1.0 && !tileU) || (std::fabs(v) > 1.0 && !tileV)) return kWhite;
    // Keeps the fraction and shifts it to the positive side: 2.25 becomes 0.25 and -0.25 becomes
    // 0.75. A tiny negative value can round up to 1.0, which still selects the last row or column.
    double fu = u - std::trunc(u), fv = v - std::trunc(v);
    if (fu < 0.0) fu += 1.0;
    if (fv < 0.0) fv += 1.0;
    // Here u selects the row and v the column: with height 256, u = 0.75 gives row 191. The 64-bit
    // type keeps the byte offset from overflowing in large images.
    const int64_t row = static_cast<int64_t>((height - 1) * fu);
    const int64_t column = static_cast<int64_t>((width - 1) * fv);
    const uint8_t* p = pixels + (row * width + column) * 4;
    return FloatRgb(p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f);
}

// Returns false when the module or image cannot be had or the size does not fit, and throws if the
// module lacks the raster interface. The texture is changed only at the end, so a failure keeps
// the previous pixels.
bool PvImageTexture::load(const std::string& path)
{
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(RX_RASTER_SERVICES_APPNAME, true);
    if (module.isNull()) return false;
    OdRxRasterServicesPtr services = OdRxRasterServices::cast(module.get());
    if (services.isNull()) throw OdError_NotThatKindOfClass();
    OdGiRasterImagePtr image = services->loadRasterImage(OdString(path.c_str()));
    if (image.isNull()) return false;
    const OdUInt32 w = image->pixelWidth(), h = image->pixelHeight();
    // The upper bound also keeps w * 4 within 32 bits and lets both sizes fit int32_t.
    if (w == 0 || h == 0 || w > 65536 || h > 65536) return false;
    // Whatever the file's layout (a palette, 16, 24 or 32 bits), the texture holds blue, green, red and
    // alpha bytes.
    OdGiRasterImageDescPtr desc = OdGiRasterImageDesc::createObject(w, h, 32);
    OdGiRasterImage::PixelFormatInfo format;
    // The offsets count bits, so blue is byte 0 and red byte 2, the order getColor reads.
    format.blueOffset = 0;
    format.greenOffset = 8;
    format.redOffset = 16;
    format.alphaOffset = 24;
    format.redBits = format.greenBits = format.blueBits = format.alphaBits = 8;
    format.bitsPerPixel = 32;
    desc->setPixelFormat(format);
    OdGiRasterImagePtr converted = image->convert(true, 50.0, 50.0, 0.0, 0, false, false, false, desc.get(), false);
    // Rows must be exactly w * 4 bytes, because getColor computes addresses without padding and
    // the buffer below has room for nothing more.
    if (converted.isNull() || converted->pixelWidth() != w || converted->pixelHeight() != h ||
        converted->scanLineSize() != w * 4)
        return false;
    std::unique_ptr<uint8_t[]> store(new uint8_t[size_t(w) * h * 4]);
    converted->scanLines(store.get(), 0, h);
    setPixels(static_cast<int32_t>(w), static_cast<int32_t>(h), std::move(store));
    return true;
}

// --- direction mappings

PixelIndex sphericalMapping(double x, double y, double z, int32_t width, int32_t height)
{
    // Expects a unit vector, as acos needs z between -1 and 1. A direction along +z gives the last
    // row and one along -z gives row 0.
    const double theta = std::acos(z);
    double phi = std::atan2(x, y);
    // atan2 returns -pi to pi, and the negative half is moved up so that columns run from 0
    // through a full turn. With x as the first argument, the angle starts at +y and grows toward
    // +x.
    if (phi < 0.0) phi += 2.0 * kPi;
    return {static_cast<int32_t>((height - 1) * (1.0 - theta / kPi)),
            static_cast<int32_t>((width - 1) * phi / (2.0 * kPi))};
}

PixelIndex dominantAxisMapping(double x, double y, double z, int32_t width, int32_t height)
{
    double a = 0.0, b = 0.0;
    if (std::fabs(x) >= std::fabs(y) && std::fabs(x) >= std::fabs(z)) {
        a = (y / x + 1.0) / 2.0;
        b = 1.0 - (z / x + 1.0) / 2.0;
        // Dividing by a negative x reversed the sign of y, and this turns it back so that rows run
        // the same way on both x faces.
        if (x < 0.0) a = 1.0 - a;
    } else if (std::fabs(y) >= std::fabs(z)) {
        a = (z / y + 1.0) / 2.0;
        b = (x / y + 1.0) / 2.0;
        if (y > 0.0) a = 1.0 - a;
        if (y < 0.0) b = 1.0 - b;
    } else {
        a = (y / z + 1.0) / 2.0;
        b = (x / z + 1.0) / 2.0;
        if (z < 0.0) a = 1.0 - a;
    }
    return {static_cast<int32_t>((height - 1) * a), static_cast<int32_t>((width - 1) * b)};
}
