// Lights, BRDFs, the transmitter and the materials, each on a hand-made shade record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/Brdf.h"
#include "render/Geometry.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Scene.h"
#include "test_support.h"

namespace {

// Checks lights, reflection and transmission terms directly, without a camera or a rendered
// picture. Each test builds a shade record for one point with a chosen normal and ray direction,
// asks the light or BRDF for its value and compares it with one worked out by hand. Directions
// passed as wo point away from the surface, against the incoming ray. The scene stays empty except
// where a shadow needs a blocker.
constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<PvSmoothTriangle> square(double z, double half = 10.0)
{
    // Two triangles would do; one large triangle covers every point these tests shade.
    const OdGeVector3d n(0, 0, 1);
    // With half = 10 the long side runs along x + y = 20 and just passes through (10, 10), so the
    // triangle covers the whole square from -10 to 10.
    return std::make_shared<PvSmoothTriangle>(OdGePoint3d(-half, -half, z), OdGePoint3d(3 * half, -half, z),
                                              OdGePoint3d(-half, 3 * half, z), n, n, n);
}

TEST(Lights, SpotConeTable)
{
    Scene scene;
    PvSpotLight spot;
    spot.location = OdGePoint3d(0, 0, 10);
    spot.target = OdGePoint3d(0, 0, 0);
    spot.setHotspot(40.0 / 180.0 * kPi);
    spot.setFalloff(60.0 / 180.0 * kPi);
    spot.radianceScale = 2.0f;
    // The setter takes the full angle in radians and the field holds half of it in degrees: 40
    // degrees across is stored as 20.
    EXPECT_NEAR(spot.hotspotHalfAngle, 20.0, 1e-12);
    EXPECT_NEAR(spot.falloffHalfAngle, 30.0, 1e-12);
    struct Case {
        double degrees;
        float expected;
    };
    // Between the two half angles the light fades linearly: at 25 degrees 2 x (30 - 25) / (30 -
    // 20) = 1, at 29 degrees 0.2.
    for (const Case& c : {Case{0.0, 2.0f}, Case{19.0, 2.0f}, Case{25.0, 1.0f}, Case{29.0, 0.2f}, Case{31.0, 0.0f}}) {
        const double a = c.degrees / 180.0 * kPi;
        // The light hangs 10 above the plane, so a point 10 x tan(a) to the side is seen at the
        // angle a from the axis.
        const ShadeRecord r = rtest::recordAt(scene, OdGePoint3d(10 * std::tan(a), 0, 0), OdGeVector3d(0, 0, 1),
                                       OdGeVector3d(0, 0, -1));
        EXPECT_NEAR(spot.radiance(r).r, c.expected, 1e-5) << c.degrees;
    }
    // Exactly at the hotspot angle: full; exactly at the falloff angle: nothing.
    spot.hotspotHalfAngle = 45.0;
    spot.falloffHalfAngle = 60.0;
    const ShadeRecord at45 = rtest::recordAt(scene, OdGePoint3d(10, 0, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -1));
    EXPECT_FLOAT_EQ(spot.radiance(at45).g, 2.0f);
    spot.falloffHalfAngle = 45.0;
    spot.hotspotHalfAngle = 45.0;
    // With both angles equal there is no range to fade over, and a division by its width would be
    // by zero. The falloff limit has to win over the hotspot.
    EXPECT_FLOAT_EQ(spot.radiance(at45).g, 0.0f);
}

TEST(Lights, ShadowsOnlyBeforeTheLightAndOnlyWhenAsked)
{
    Scene scene;
    scene.addObject(square(5.0));
    PointLight light;
    light.location = OdGePoint3d(0, 0, 10);
    const ShadeRecord r = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -1));
    const OdGeRay3d shadowRay(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1));
    // The blocker at z = 5 comes before the light at 10. inShadow answers although the light's
    // shadow switch is off, as checked below, so the switch is for the caller to ask.
    EXPECT_TRUE(light.inShadow(shadowRay, r));
    light.location = OdGePoint3d(0, 0, 4);  // the blocker now lies beyond the light
    EXPECT_FALSE(light.inShadow(shadowRay, r));
    EXPECT_TRUE(light.getDirection(r).isEqualTo(OdGeVector3d(0, 0, 1)));
    EXPECT_FALSE(light.castsShadows());

    Directional sun(1.0f, kWhite, OdGeVector3d(0, 0, 1));
    sun.setCastsShadows(true);
    // A directional light reports no shadow even with the switch on and the blocker in the ray's
    // way.
    EXPECT_FALSE(sun.inShadow(shadowRay, r));
    Ambient ambient;
    EXPECT_TRUE(ambient.getDirection(r).isEqualTo(OdGeVector3d(0, 0, 0)));
    EXPECT_EQ(ambient.radiance(r), kWhite);
    // A hit point on the light itself: no direction, and no failure.
    light.location = OdGePoint3d(0, 0, 0);
    // The length must be a true 0; dividing by the zero distance would give a NaN, which fails
    // this comparison.
    EXPECT_EQ(light.getDirection(r).length(), 0.0);
}

TEST(Brdfs, EdgeCases)
{
    Scene scene;
    const OdGeVector3d n(0, 0, 1);
    const ShadeRecord r = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, OdGeVector3d(0, 0, -1));
    Lambertian lambert;
    lambert.kd = 0.65;
    lambert.cd = kRed;
    // evaluate includes the division by pi, while reflectance below is the plain 0.65.
    EXPECT_FLOAT_EQ(lambert.evaluate(r, n, n).r, float(0.65 * kInvPi));
    EXPECT_EQ(lambert.evaluate(r, n, n).g, 0.0f);
    EXPECT_FLOAT_EQ(lambert.reflectance(r, n).r, 0.65f);

    GlossySpecular glossy;
    const OdGeVector3d wo = OdGeVector3d(1, 0, 1).normal(), mirror = OdGeVector3d(-1, 0, 1).normal();
    // Before ks is set the highlight is black, even in the exact mirror direction.
    EXPECT_EQ(glossy.evaluate(r, wo, mirror), kBlack);
    glossy.ks = 0.5;
    glossy.exponent = 10.0;
    glossy.cs = FloatRgb(1.0f, 0.5f, 0.0f);
    // In the mirror direction the cosine is 1 and stays 1 under any exponent, leaving ks x cs: 0.5
    // x 1 and 0.5 x 0.5.
    const FloatRgb g = glossy.evaluate(r, wo, mirror);
    EXPECT_FLOAT_EQ(g.r, 0.5f);
    EXPECT_FLOAT_EQ(g.g, 0.25f);
    EXPECT_EQ(glossy.reflectance(r, wo), kBlack);

    PvPerfectSpecular specular;
    OdGeVector3d wi;
    const FloatRgb fr = specular.sample(r, n, wi);
    EXPECT_TRUE(wi.isEqualTo(n));
    EXPECT_FLOAT_EQ(fr.r, 0.1f);
    specular.sample(r, wo, wi);
    // Mirroring about the normal keeps z and turns x around: (1, 0, 1) becomes (-1, 0, 1), both
    // normalised.
    EXPECT_TRUE(wi.isEqualTo(mirror));
}

TEST(Brdfs, TransmitterStraightThroughAndTotalInternalReflection)
{
    Scene scene;
    const OdGeVector3d n(0, 0, 1);
    const OdGeVector3d incoming = OdGeVector3d(0.6, 0, -0.8);
    const ShadeRecord r = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, incoming);
    // The index of refraction is left at its default here, which does not bend the ray.
    PvPerfectTransmittance glass;
    glass.setKt(0.5f);
    OdGeVector3d wt;
    const OdGeVector3d wo = -incoming;
    const FloatRgb ft = glass.sample(r, wo, wt);
    EXPECT_TRUE(wt.isEqualTo(-wo));
    // The value is kt divided by the cosine to the normal, 0.5 / 0.8 = 0.625.
    EXPECT_NEAR(ft.r, 0.5 / 0.8, 1e-6);
    EXPECT_FALSE(glass.totalInternalReflection(r));

    glass.setIor(1.5f);
    // Leaving the glass at a grazing angle (the ray runs along the normal's side): reflected whole.
    const OdGeVector3d grazing = OdGeVector3d(0.95, 0, std::sqrt(1 - 0.95 * 0.95));
    const ShadeRecord leaving = rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, grazing);
    // Leaving glass the sine grows by the index: 1.5 x 0.95 = 1.425 is more than 1, so no
    // refracted direction exists.
    EXPECT_TRUE(glass.totalInternalReflection(leaving));
    // Entering at the same angle it refracts, toward the normal.
    const ShadeRecord entering =
        rtest::recordAt(scene, OdGePoint3d(0, 0, 0), n, OdGeVector3d(0.95, 0, -std::sqrt(1 - 0.95 * 0.95)));
    EXPECT_FALSE(glass.totalInternalReflection(entering));
    glass.sample(entering, OdGeVector3d(-0.95, 0, std::sqrt(1 - 0.95 * 0.95)), wt);
    EXPECT_NEAR(wt.length(), 1.0, 1e-12);
    // The refracted sine is 0.95 / 1.5 = 0.633, and x keeps its sign because the ray goes on in
    // the same sideways direction.
    EXPECT_NEAR(wt.x, 0.95 / 1.5, 1e-6);  // Snell: sin(t) = sin(i) / ior
}

}  // namespace
