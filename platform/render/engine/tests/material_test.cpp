// Materials on hand-made hits, image textures and the two direction mappings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RxDynamicLinker.h"
#include "render/Geometry.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Scene.h"
#include "test_support.h"

namespace {

void setMatte(Matte& m, double ka, double kd, const FloatRgb& cd)
{
    // The ambient and diffuse parts each keep a coefficient and a colour of their own, so the
    // colour has to be set twice.
    m.ambientBrdf->kd = ka;
    m.diffuseBrdf->kd = kd;
    m.ambientBrdf->cd = cd;
    m.diffuseBrdf->cd = cd;
}

TEST(Materials, MatteOnlyAmbientWhenTheLightIsBehind)
{
    Scene scene;
    // The scene takes ownership and deletes the ambient light it made for itself.
    scene.setAmbient(new Ambient(0.4f, kWhite));
    auto* light = new PointLight;
    light->location = OdGePoint3d(0, 0, -10);
    light->radianceScale = 4.0f;
    scene.addLight(light);
    Matte m;
    setMatte(m, 0.35, 0.65, kWhite);
    ShadeRecord r = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -1));
    // The light is below a surface that faces +z, so the diffuse part drops out and 0.35 * 0.4 =
    // 0.14 remains.
    EXPECT_FLOAT_EQ(m.shade(r).r, 0.35f * 0.4f);
    // The scene owns the light but keeps the same pointer, so moving it here takes effect at the
    // next shade.
    light->location = OdGePoint3d(0, 0, 10);
    // Head on the cosine is 1, so diffuse adds 0.65 / pi * 4, about 0.828. The light is 10 units
    // away and loses nothing to distance.
    EXPECT_NEAR(m.shade(r).r, 0.35 * 0.4 + 0.65 / M_PI * 4.0, 1e-6);
    // The caller owns the clone, which must carry over the coefficients and colours to shade
    // alike.
    std::unique_ptr<Material> copy(m.clone());
    EXPECT_NEAR(copy->shade(r).r, 0.35 * 0.4 + 0.65 / M_PI * 4.0, 1e-6);
}

// A blocker 5e-5 from the hit along the light: the matte's shadow ray starts past it, the textured
// matte's at the hit point itself.
TEST(Materials, ShadowRaysOfMatteAndTexturedMatteStartApart)
{
    Scene scene;
    const OdGeVector3d n(0, 0, 1);
    // The triangle is wide enough to cover (0, 0) well inside its edges, so the shadow ray
    // straight up to the light must cross it.
    scene.addObject(std::make_shared<PvSmoothTriangle>(OdGePoint3d(-5, -5, 5e-5), OdGePoint3d(15, -5, 5e-5),
                                                       OdGePoint3d(-5, 15, 5e-5), n, n, n));
    auto* light = new PointLight;
    light->location = OdGePoint3d(0, 0, 10);
    light->setCastsShadows(true);
    scene.addLight(light);
    Matte matte;
    setMatte(matte, 0.0, 1.0, kWhite);
    PvSpaVarMatte textured;
    textured.diffuseBrdf->kd = 1.0;  // no texture: white
    ShadeRecord r = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, OdGeVector3d(0, 0, -1));
    // Unblocked, a white surface with coefficient 1 reflects 1 / pi, about 0.318, of a unit light
    // head on, just above the limit.
    EXPECT_GT(matte.shade(r).r, 0.3f);
    // Exactly zero: the blocker takes away the diffuse part and the ambient part adds nothing.
    EXPECT_EQ(textured.shade(r).r, 0.0f);
}

// A tracer that answers a fixed colour for each depth, to see which secondary rays a material traces.
class DepthTracer : public Tracer {
public:
    explicit DepthTracer(Scene* s) : Tracer(s) {}
    FloatRgb traceRay(const OdGeRay3d& ray, int32_t depth) const override
    {
        lastDirections.push_back(ray.direction());
        // Brightness equals depth, so a shaded value shows which depth the material passed on: a
        // hit at depth 0 that traces at depth 1 gets white.
        return FloatRgb(1.0f, 1.0f, 1.0f) * float(depth);
    }
    // Mutable because traceRay is const. Directions pile up in tracing order until a test clears
    // them.
    mutable std::vector<OdGeVector3d> lastDirections;
};

TEST(Materials, TransparentReflectsOnlyOnPrimaryHitsAndWhollyUnderTotalReflection)
{
    Scene scene;
    // A black ambient light and no other lights leave only the traced rays to add colour.
    scene.setAmbient(new Ambient(0.0f, kBlack));
    auto* tracer = new DepthTracer(&scene);
    // The scene deletes the tracer; the local pointer is kept only to read the recorded
    // directions.
    scene.tracer = tracer;
    PvTransparent glass;
    glass.setKr(0.5);
    glass.setKt(0.8f);
    // With an index of 1 the refracted ray does not bend, so its direction and strength are easy
    // to check.
    glass.setIor(1.0f);
    const OdGeVector3d n(0, 0, 1);
    ShadeRecord primary = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, OdGeVector3d(0, 0, -1), 0);
    // depth 0: reflected (kr 0.5 x colour 1) and transmitted (kt 0.8 x colour 1)
    EXPECT_NEAR(glass.shade(primary).r, 0.5 + 0.8, 1e-6);
    EXPECT_EQ(tracer->lastDirections.size(), 2u);
    tracer->lastDirections.clear();
    ShadeRecord secondary = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, OdGeVector3d(0, 0, -1), 1);
    EXPECT_NEAR(glass.shade(secondary).r, 0.8 * 2.0, 1e-6);  // only the refracted ray, at depth 2
    ASSERT_EQ(tracer->lastDirections.size(), 1u);
    EXPECT_TRUE(tracer->lastDirections[0].isEqualTo(OdGeVector3d(0, 0, -1)));
    tracer->lastDirections.clear();
    glass.setIor(1.5f);
    // The ray runs along the normal, so it is leaving the glass. Its sine of 0.95 times 1.5 is
    // 1.425, above 1, so no refracted ray exists.
    ShadeRecord leaving = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, OdGeVector3d(0.95, 0, std::sqrt(1 - 0.95 * 0.95)), 3);
    // The hit at depth 3 traces at depth 4, and neither kr 0.5 nor kt 0.8 scales the result.
    EXPECT_NEAR(glass.shade(leaving).r, 4.0, 1e-6);  // the reflected colour at full strength
    EXPECT_EQ(tracer->lastDirections.size(), 1u);

    PvReflective mirror;
    mirror.setKr(0.25);
    mirror.setCr(FloatRgb(1.0f, 0.5f, 0.0f));
    ShadeRecord hit = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, OdGeVector3d(0.6, 0, -0.8), 1);
    const FloatRgb c = mirror.shade(hit);
    // Unlike the glass, the mirror reflects at depth 1 too: kr 0.25 times the colour times the
    // depth 2 of the traced ray.
    EXPECT_NEAR(c.r, 0.25 * 2.0, 1e-6);
    EXPECT_NEAR(c.g, 0.125 * 2.0, 1e-6);
    // Reflection about +z only flips the sign of z. The mirror's ray is the last one, since the
    // list was not cleared before it.
    EXPECT_TRUE(tracer->lastDirections.back().isEqualTo(OdGeVector3d(0.6, 0, 0.8)));
}

// A 4 x 3 texture whose pixel at scan line s, position p has the colour (s, p, 7) in its red, green, blue.
std::unique_ptr<uint8_t[]> codedPixels(int w, int h)
{
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(w) * h * 4]);
    for (int s = 0; s < h; ++s)
        for (int p = 0; p < w; ++p) {
            uint8_t* px = bytes.get() + (size_t(s) * w + p) * 4;
            // Bytes run blue, green, red, alpha, so the scan line ends up in red and the position
            // in green.
            px[0] = 7;
            px[1] = uint8_t(p);
            px[2] = uint8_t(s);
            px[3] = 255;
        }
    return bytes;
}

TEST(Textures, LookupTable)
{
    PvImageTexture texture;
    texture.setPixels(5, 9, codedPixels(5, 9));
    Scene scene;
    struct Case {
        double u, v;
        bool tileU, tileV;
        int line, position;  // -1: white
    };
    // u picks the scan line and v the position, each scaled by the size less one: u = 0.75 gives
    // 0.75 * 8 = 6 of the 9 lines, v = 0.25 gives 0.25 * 4 = 1 of the 5 positions. Only the
    // fractional part counts, so -3.5 acts as 0.5 when tiled.
    const Case cases[] = {
        {0.5, 0.5, false, false, 4, 2},
        {1.5, 0.25, true, false, 4, 1},    // tiled: the scan line of 0.5
        {1.5, 0.25, false, false, -1, -1},  // not tiled: white
        {-0.25, 0.5, false, false, 6, 2},  // fu = 0.75
        {1.0, 1.0, false, false, 0, 0},    // fractional part 0: the first line and position
        {0.5, -3.5, false, true, 4, 2},
        {0.5, -3.5, true, false, -1, -1},
    };
    for (const Case& c : cases) {
        texture.tileU = c.tileU;
        texture.tileV = c.tileV;
        ShadeRecord r(scene);
        r.u = c.u;
        r.v = c.v;
        const FloatRgb got = texture.getColor(r);
        if (c.line < 0) {
            EXPECT_EQ(got, kWhite) << c.u << "," << c.v;
        } else {
            EXPECT_EQ(got, FloatRgb(c.line / 255.0f, c.position / 255.0f, 7 / 255.0f)) << c.u << "," << c.v;
        }
    }
}

TEST(Textures, WithoutRasterServicesATextureHasNoPixelsAndIsWhite)
{
    // The tests' own folder holds no raster module: the load fails quietly.
    PvImageTexture texture;
    EXPECT_FALSE(texture.load("/nonexistent/picture.bmp"));
    EXPECT_EQ(texture.pixels, nullptr);
    EXPECT_EQ(texture.width, 0);
    Scene scene;
    ShadeRecord r(scene);
    r.u = 0.3;
    EXPECT_EQ(texture.getColor(r), kWhite);
    // Declared after the texture, so the texture outlives the matte that points at it.
    PvSpaVarMatte matte;
    matte.ambientBrdf->kd = 1.0;
    matte.ambientBrdf->cd = &texture;
    matte.diffuseBrdf->cd = &texture;
    r.ray = OdGeRay3d(OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, -1));
    r.normal = OdGeVector3d(0, 0, 1);
    // There are no lights, so only the ambient part is left: coefficient 1 times the white of an
    // empty texture times the scene's default ambient light.
    EXPECT_EQ(matte.shade(r), kWhite);
}

TEST(Textures, DirectionMappings)
{
    struct Case {
        double x, y, z;
        PixelIndex spherical, dominant;
    };
    const double s = std::sqrt(0.5);
    // In the spherical column the first index follows the angle from -z and the second the angle
    // from +y within the xy plane, 50 steps for each 90 degrees. (s, 0, s) lies at 135 and 90
    // degrees, which gives 75 and 50.
    const Case cases[] = {
        {0, 0, 1, {100, 0}, {50, 50}},
        {1, 0, 0, {50, 50}, {50, 50}},
        {0, 1, 0, {50, 0}, {50, 50}},
        {0, -1, 0, {50, 100}, {50, 50}},
        {s, 0, s, {75, 50}, {50, 0}},
        {0.5, 0.5, -s, {25, 25}, {85, 14}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sphericalMapping(c.x, c.y, c.z, 201, 101), c.spherical) << c.x << "," << c.y << "," << c.z;
        // The other two components are divided by the largest and moved from -1..1 to 0..100. For
        // (0.5, 0.5, -s) the ratio is 0.7071, so 85.36 and 14.64 are cut to 85 and 14; along an
        // axis both are 0 and land in the middle, 50.
        EXPECT_EQ(dominantAxisMapping(c.x, c.y, c.z, 101, 101), c.dominant) << c.x << "," << c.y << "," << c.z;
    }
}

}  // namespace
