// Whole renders: exact pixels, the threaded cameras against the perspective one, the quarters, a worker
// that cannot start, and reference pictures of four scenes.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "gl/record.h"
#include "render/Camera.h"
#include "render/Geometry.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Sampler.h"
#include "render/Scene.h"
#include "test_support.h"
#include "win/thread.h"

namespace {

// Renders small scenes in memory and checks their pixels against hand-worked values, another
// camera's picture or kept PNG files. A test calls setUp first, since that creates the sampler,
// tracer and ambient light, then adds its own lights and camera. The render helper opens the
// image, fills and divides a grid and runs the camera, so all of these must be in place before it
// is called. Materials go into shapes as raw pointers and are owned by a Props beside the scene.
// Two further tests check the split into quarters and the four-thread runner without rendering.
constexpr double kPi = 3.14159265358979323846;

// What a scene of these tests holds besides the scene: materials and textures outlive the render.
struct Props {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<PvImageTexture>> textures;
    // Takes ownership of a newly allocated material and hands it back under its own type, so the
    // caller can go on setting fields that Material itself lacks.
    template <class M>
    M* add(M* m)
    {
        materials.emplace_back(m);
        return m;
    }
};

// The corners must follow each other around the outline, because the quad is cut along the
// diagonal from a to c and their order decides which way it faces.
void addQuad(PvGrid& grid, const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, const OdGePoint3d& d,
             Material* m, double tiles = 1.0)
{
    // For a = (-10, -10, 0), b = (10, -10, 0) and d = (-10, 10, 0) this is (20, 0, 0) x (0, 20,
    // 0), so the quad faces +z.
    const OdGeVector3d n = (b - a).crossProduct(d - a).normal();
    // Both triangles give a the coordinates (0, 0) and c (tiles, tiles), so a texture runs across
    // the diagonal without a break.
    auto t1 = std::make_shared<PvSmoothTriangle>(a, b, c, n, n, n, TexCoord{0, 0}, TexCoord{tiles, 0},
                                                 TexCoord{tiles, tiles});
    auto t2 = std::make_shared<PvSmoothTriangle>(a, c, d, n, n, n, TexCoord{0, 0}, TexCoord{tiles, tiles},
                                                 TexCoord{0, tiles});
    t1->setMaterial(m);
    t2->setMaterial(m);
    grid.addObject(t1);
    grid.addObject(t2);
}

// Approximates the sphere by bands between its poles on the z axis. The defaults give 396
// triangles: 18 in each of the two polar bands and 36 in each of the ten between.
void addSphere(PvGrid& grid, const OdGePoint3d& centre, double radius, Material* m, int rings = 12, int segments = 18)
{
    auto at = [&](int i, int j) {
        // theta is measured from +z: i = 0 is the top pole and i = rings the bottom one. At j =
        // segments phi has come full circle, which closes the last column.
        const double theta = kPi * i / rings, phi = 2 * kPi * j / segments;
        return OdGeVector3d(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const OdGeVector3d n00 = at(i, j), n01 = at(i, j + 1), n10 = at(i + 1, j), n11 = at(i + 1, j + 1);
            auto tri = [&](const OdGeVector3d& a, const OdGeVector3d& b, const OdGeVector3d& c) {
                // Each unit vector serves twice: scaled and shifted it is the corner, unscaled it
                // is the normal there, which makes the facets shade as a round surface.
                auto t = std::make_shared<PvSmoothTriangle>(centre + a * radius, centre + b * radius, centre + c * radius,
                                                            a, b, c);
                t->setMaterial(m);
                grid.addObject(t);
            };
            // At the top pole n00 and n01 coincide, at the bottom one n10 and n11, so each polar
            // band leaves out the triangle that would have no area.
            if (i > 0) tri(n00, n10, n01);
            if (i < rings - 1) tri(n01, n10, n11);
        }
}

// One colour goes to both terms; ka and kd only weigh them. Under setUp's ambient light of 0.4 the
// default ka contributes 0.35 x 0.4 = 0.14 of the colour.
Matte* matte(Props& props, const FloatRgb& c, double ka = 0.35, double kd = 0.65)
{
    auto* m = props.add(new Matte);
    m->ambientBrdf->kd = ka;
    m->diffuseBrdf->kd = kd;
    m->ambientBrdf->cd = c;
    m->diffuseBrdf->cd = c;
    return m;
}

// The render command's settings, in its order; the grid is filled by `fill`.
void setUp(Scene& scene, int w, int h, int samples, float pixelSize)
{
    scene.imagePlane.hres = w;
    scene.imagePlane.vres = h;
    scene.imagePlane.pixelSize = pixelSize;
    scene.imagePlane.gamma = 1.0f;
    scene.imagePlane.invGamma = 1.0f;
    scene.imagePlane.maxDepth = 10;
    // The two new expressions have unrelated pointer types, so one is cast to Sampler* to give the
    // conditional a common type. A single sample uses BasicSampler, whose only point is the
    // origin, so the ray position is not random.
    scene.imagePlane.setSampler(samples == 1 ? static_cast<Sampler*>(new BasicSampler) : new MultiJittered(samples));
    scene.background = kBlack;
    scene.tracer = new RayCast(&scene);
    scene.setAmbient(new Ambient(0.4f, kWhite));
}

// computeUvw comes last because the camera's axes depend on eye, lookAt and up; whoever changes
// one of these afterwards has to call it again.
PvPerspectiveCamera* perspective(const OdGePoint3d& eye, const OdGePoint3d& lookAt, const OdGeVector3d& up)
{
    auto* camera = new PvPerspectiveCamera;
    camera->eye = eye;
    camera->lookAt = lookAt;
    camera->up = up;
    camera->viewDistance = 700.0f;
    camera->computeUvw();
    return camera;
}

// The grid is divided into cells only after fill has added its shapes, and it joins the scene
// before the camera runs. fill may also add lights to the scene, as it is called before rendering
// starts.
std::unique_ptr<BmpImage> render(Scene& scene, const std::function<void(PvGrid&)>& fill)
{
    scene.openImage(scene.imagePlane.hres, scene.imagePlane.vres);
    auto grid = std::make_shared<PvGrid>();
    fill(*grid);
    grid->setupCells();
    scene.addObject(grid);
    scene.camera->renderScene(scene);
    // Scene holds the image as a raw pointer; from here the caller owns it and may keep it longer
    // than the scene.
    return std::unique_ptr<BmpImage>(scene.image);
}

// Gives four bytes a pixel in the order blue, green, red, unused. The width is widened to size_t
// first, so the whole product is computed in that type.
std::vector<uint8_t> bytesOf(const BmpImage& image)
{
    std::unique_ptr<uint8_t[]> out;
    image.toBgrx(out);
    return std::vector<uint8_t>(out.get(), out.get() + size_t(image.getWidth()) * image.getHeight() * 4);
}

bool writePng(const BmpImage& image, const std::string& path)
{
    std::vector<uint8_t> bytes = bytesOf(image);
    // Cairo draws on the vector's memory without copying it, so bytes must stay alive and
    // unresized until the surface is destroyed. Four bytes a pixel is the row stride here, with no
    // padding.
    cairo_surface_t* s = cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_RGB24, image.getWidth(),
                                                             image.getHeight(), image.getWidth() * 4);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

TEST(Render, WhiteMatteFacingTheEyeUnderTheDefaultLight)
{
    Scene scene;
    Props props;
    setUp(scene, 8, 8, 1, 1.0f);
    auto* light = new PointLight;
    // Light and eye share a place straight above the quad, so at the centre the light arrives
    // along the normal and no cosine reduces it.
    light->location = OdGePoint3d(0, 0, 500);
    light->radianceScale = 4.0f;
    scene.addLight(light);
    scene.camera = perspective(OdGePoint3d(0, 0, 500), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0));
    Matte* white = matte(props, kWhite);
    auto image = render(scene, [&](PvGrid& grid) {
        addQuad(grid, OdGePoint3d(-10, -10, 0), OdGePoint3d(10, -10, 0), OdGePoint3d(10, 10, 0),
                OdGePoint3d(-10, 10, 0), white);
    });
    // 0.35 x 0.4 + 0.65 / pi x 4 = 0.9676: the byte 246 in each channel, at the ray through the centre.
    const auto bytes = bytesOf(*image);
    // Row 4 counted from the bottom is row 8 - 4 - 1 = 3 in the top-first bytes, and column 4 is
    // offset 0 from the middle: (3 x 8 + 4) x 4 = byte 112.
    const size_t centre = (size_t(8 - 4 - 1) * 8 + 4) * 4;
    // 0.9676 x 255 is 246.7, so the expected byte holds the value cut off, not rounded.
    EXPECT_EQ(bytes[centre], 246);
    EXPECT_EQ(bytes[centre + 1], 246);
    EXPECT_EQ(bytes[centre + 2], 246);
    // The fourth byte is filler and is expected to be 0, unlike the alpha of a texture.
    EXPECT_EQ(bytes[centre + 3], 0);
}

// With its centre at z = 40 and a radius of 40 the sphere just touches the plane z = 0.
void sphereOnPlane(PvGrid& grid, Props& props)
{
    addQuad(grid, OdGePoint3d(-120, -120, 0), OdGePoint3d(120, -120, 0), OdGePoint3d(120, 120, 0),
            OdGePoint3d(-120, 120, 0), matte(props, FloatRgb(0.8f, 0.8f, 0.8f)));
    addSphere(grid, OdGePoint3d(0, 0, 40), 40, matte(props, FloatRgb(1.0f, 0.5f, 0.0f)));
}

// Renders the same scene twice, each time with a fresh Scene and Props, so the camera is the only
// difference between the two pictures.
TEST(Render, ThinLensWithAPointLensOnFourThreadsGivesThePerspectivePicture)
{
    std::vector<uint8_t> pictures[2];
    for (int which = 0; which < 2; ++which) {
        Scene scene;
        Props props;
        setUp(scene, 37, 23, 1, 4.0f);  // odd sizes: quarters of unequal size
        auto* light = new PointLight;
        light->location = OdGePoint3d(100, -200, 300);
        light->setCastsShadows(true);
        scene.addLight(light);
        PvPerspectiveCamera* p = perspective(OdGePoint3d(0, -300, 250), OdGePoint3d(0, 0, 20), OdGeVector3d(0, 0, 1));
        // The thin lens keeps only a pointer to this sampler, so it is declared outside the branch
        // to be alive while the picture is rendered.
        BasicSampler lens;
        if (which == 0) {
            scene.camera = p;
        } else {
            auto* t = new ThinLens;
            // Assigning through the base class copies just the Camera part, with the axes already
            // computed for the perspective camera; viewDistance is carried over by itself below.
            static_cast<Camera&>(*t) = static_cast<const Camera&>(*p);
            // With no radius every lens point falls on the eye, so the rays start where the
            // perspective camera's do.
            t->lensRadius = 0.0f;
            t->viewDistance = p->viewDistance;
            t->focalDistance = p->viewDistance;
            t->zoom = 1.0f;
            t->lensSampler = &lens;
            delete p;
            scene.camera = t;
        }
        auto image = render(scene, [&](PvGrid& grid) { sphereOnPlane(grid, props); });
        pictures[which] = bytesOf(*image);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    // Two black pictures would also be equal, so this counts the pixels with some red in them:
    // more than 300 of the 37 x 23 = 851 are required.
    int lit = 0;
    for (size_t i = 0; i < pictures[0].size(); i += 4) lit += pictures[0][i + 2] > 0;
    EXPECT_GT(lit, 300);
}

TEST(Render, QuartersOfOddSizes)
{
    QuarterWork q[4];
    splitQuarters(5, 3, q);
    // Each row is x0, y0, x1, y1 with the ends exclusive. Halving cuts off, 5 / 2 = 2 and 3 / 2 =
    // 1, and the later quarters take the rest: 2 + 3 + 4 + 6 = 15 pixels, none twice.
    const int expected[4][4] = {{0, 0, 2, 1}, {2, 0, 5, 1}, {0, 1, 2, 3}, {2, 1, 5, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].x0, expected[i][0]);
        EXPECT_EQ(q[i].y0, expected[i][1]);
        EXPECT_EQ(q[i].x1, expected[i][2]);
        EXPECT_EQ(q[i].y1, expected[i][3]);
    }
}

// What one worker leaves behind: whether it ran, and on which thread. Each worker has its own
// record, so writing needs no lock.
struct Marked {
    std::thread::id ranOn;
    bool ran = false;
};

unsigned mark(void* p)
{
    auto* m = static_cast<Marked*>(p);
    m->ranOn = std::this_thread::get_id();
    m->ran = true;
    return 0;
}

int g_starts = 0;
// Stands in for _beginthreadex and returns 0, its sign of failure, on the second call only; the
// other calls start real threads. The count is global, so a test must reset it before use.
uintptr_t failSecondStart(void* security, unsigned stack, unsigned (*start)(void*), void* parameter, unsigned flags,
                          unsigned* id)
{
    if (++g_starts == 2) return 0;
    return _beginthreadex(security, stack, start, parameter, flags, id);
}

TEST(Render, AQuarterWhoseThreadCannotStartIsTracedByTheCaller)
{
    Marked m[4];
    void* const records[4] = {&m[0], &m[1], &m[2], &m[3]};
    g_starts = 0;
    // Threads of modules an earlier test loaded (the raster engine's) may still run.
    const size_t running = win::runningCreatedThreads();
    runOnFourThreads(&mark, records, &failSecondStart);
    for (const Marked& x : m) EXPECT_TRUE(x.ran);
    // The refused start belongs to the second record, so its work has to run on the test's own
    // thread, while the first and last records must show other threads.
    EXPECT_EQ(m[1].ranOn, std::this_thread::get_id());
    EXPECT_NE(m[0].ranOn, std::this_thread::get_id());
    EXPECT_NE(m[3].ranOn, std::this_thread::get_id());
    // An unchanged count means that the workers started here have ended by the time the call
    // returns.
    EXPECT_EQ(win::runningCreatedThreads(), running);
}

TEST(Render, OrthographicShowsOwnColoursWithMultipleObjectsAndBlackWithRayCast)
{
    for (bool raycast : {false, true}) {
        Scene scene;
        setUp(scene, 6, 4, 1, 1.0f);
        if (!raycast) {
            // setUp has already installed a RayCast, and the scene holds it by raw pointer, so it
            // is deleted before another takes its place.
            delete scene.tracer;
            scene.tracer = new MultipleObjects(&scene);
        }
        scene.camera = new Orthographic;
        scene.openImage(6, 4);
        std::unique_ptr<BmpImage> image(scene.image);
        // Straight in the scene, not in a grid: the nearest-hit query reports the object's own colour.
        const OdGeVector3d n(0, 0, 1);
        // Column 3 lies exactly on the edge x = 0, so a hit on the edge has to count. At y = 2 the
        // slanted edge is still at x = 3, beyond column 5's 2.
        auto t = std::make_shared<PvSmoothTriangle>(OdGePoint3d(0, -5, 0), OdGePoint3d(10, -5, 0),
                                                    OdGePoint3d(0, 5, 0), n, n, n);
        t->setColor(0.0f, 1.0f, 0.0f);
        scene.addObject(t);
        scene.camera->renderScene(scene);
        // The view-plane point of column c is c - 3: columns 3 to 5 lie over the triangle.
        for (int c = 0; c < 6; ++c) {
            // The ray caster is expected to give black in every column, also over the triangle,
            // which has a colour of its own but is given no material.
            const FloatRgb expected = (!raycast && c >= 3) ? FloatRgb(0.0f, 1.0f, 0.0f) : kBlack;
            EXPECT_EQ(image->pixel(1, c), expected) << "column " << c << (raycast ? " ray cast" : "");
        }
    }
}

// --- reference pictures

std::string referencePath(const std::string& name)
{
    return std::string(ORVA_SOURCE_DIR) + "/platform/render/engine/tests/data/" + name + ".png";
}

// Renders the scene 48 x 36 with 4 samples a pixel from a fixed generator state and compares it with the
// kept picture: no channel more than 3 apart, up to 2% of the pixels further (the grid's and the sampler's
// arithmetic may round differently on another compiler). ORVA_RENDER_WRITE_REFERENCES=1 writes them anew.
void compareWithReference(const std::string& name, const std::function<void(Scene&, PvGrid&, Props&)>& build)
{
    // Has to precede setUp, which builds the MultiJittered sampler from random numbers; seeding
    // later would change the sample points from run to run.
    std::srand(1);
    Scene scene;
    Props props;
    setUp(scene, 48, 36, 4, 9.0f);
    scene.camera = perspective(OdGePoint3d(0, -300, 200), OdGePoint3d(0, 0, 30), OdGeVector3d(0, 0, 1));
    auto image = render(scene, [&](PvGrid& grid) { build(scene, grid, props); });
    rtest::TempDir dir;
    const std::string got = dir.path(name + ".png");
    ASSERT_TRUE(writePng(*image, got));
    // Only the presence of the variable counts, so even the value 0 rewrites the picture. The
    // comparison below then sees a copy of what was just rendered.
    if (std::getenv("ORVA_RENDER_WRITE_REFERENCES")) {
        std::filesystem::create_directories(std::filesystem::path(referencePath(name)).parent_path());
        std::filesystem::copy_file(got, referencePath(name), std::filesystem::copy_options::overwrite_existing);
    }
    std::string why;
    // Of the 48 x 36 = 1728 pixels, 2% is 34.56, the share allowed to differ by more than 3.
    EXPECT_TRUE(gl::comparePng(got, referencePath(name), 3, &why, 0.02)) << name << ": " << why;
}

TEST(Render, ReferenceShadowedSphereOnAPlane)
{
    compareWithReference("shadowed-sphere", [](Scene& scene, PvGrid& grid, Props& props) {
        auto* light = new PointLight;
        light->location = OdGePoint3d(-150, -100, 300);
        light->radianceScale = 2.5f;
        // Point lights cast no shadow unless told to, so without this line the picture would lack
        // the shadow it is named for.
        light->setCastsShadows(true);
        scene.addLight(light);
        sphereOnPlane(grid, props);
    });
}

TEST(Render, ReferenceSpotCone)
{
    compareWithReference("spot-cone", [](Scene& scene, PvGrid& grid, Props& props) {
        auto* spot = new PvSpotLight;
        spot->location = OdGePoint3d(0, 0, 200);
        spot->target = OdGePoint3d(20, 20, 0);
        // The setters take the full cone angle in radians: 20 degrees across means full light up
        // to 10 from the axis, and the 40 below means none from 20 on.
        spot->setHotspot(20.0 / 180.0 * kPi);
        spot->setFalloff(40.0 / 180.0 * kPi);
        spot->radianceScale = 3.0f;
        scene.addLight(spot);
        addQuad(grid, OdGePoint3d(-120, -120, 0), OdGePoint3d(120, -120, 0), OdGePoint3d(120, 120, 0),
                OdGePoint3d(-120, 120, 0), matte(props, kWhite));
        addSphere(grid, OdGePoint3d(-60, 40, 30), 30, matte(props, FloatRgb(0.3f, 0.9f, 0.3f)));
    });
}

TEST(Render, ReferenceReflectiveAndTransparentSpheres)
{
    compareWithReference("mirror-and-glass", [](Scene& scene, PvGrid& grid, Props& props) {
        auto* light = new PointLight;
        light->location = OdGePoint3d(100, -200, 300);
        light->radianceScale = 2.0f;
        scene.addLight(light);
        addQuad(grid, OdGePoint3d(-120, -120, 0), OdGePoint3d(120, -120, 0), OdGePoint3d(120, 120, 0),
                OdGePoint3d(-120, 120, 0), matte(props, FloatRgb(0.2f, 0.6f, 0.9f)));
        // A wall standing on the far edge of the floor. Its corner order gives the normal -y,
        // toward the eye, so the spheres have something behind them to reflect and let through.
        addQuad(grid, OdGePoint3d(-120, 120, 0), OdGePoint3d(120, 120, 0), OdGePoint3d(120, 120, 150),
                OdGePoint3d(-120, 120, 150), matte(props, FloatRgb(0.9f, 0.8f, 0.2f)));
        auto* mirror = props.add(new PvReflective);
        mirror->ambientBrdf->kd = 0.1;
        mirror->diffuseBrdf->kd = 0.2;
        mirror->ambientBrdf->cd = mirror->diffuseBrdf->cd = kWhite;
        mirror->specularBrdf->ks = 0.3;
        mirror->specularBrdf->exponent = 50;
        mirror->setKr(0.7);
        addSphere(grid, OdGePoint3d(-50, 0, 40), 40, mirror);
        auto* glass = props.add(new PvTransparent);
        glass->ambientBrdf->kd = 0.05;
        glass->diffuseBrdf->kd = 0.05;
        glass->ambientBrdf->cd = glass->diffuseBrdf->cd = kWhite;
        glass->specularBrdf->ks = 0.4;
        glass->specularBrdf->exponent = 100;
        glass->setKr(0.1);
        glass->setKt(0.9f);
        glass->setIor(1.5f);
        addSphere(grid, OdGePoint3d(50, 0, 40), 40, glass);
    });
}

TEST(Render, ReferenceTiledTexture)
{
    compareWithReference("tiled-texture", [](Scene& scene, PvGrid& grid, Props& props) {
        auto* light = new PointLight;
        light->location = OdGePoint3d(0, -200, 300);
        light->radianceScale = 2.0f;
        scene.addLight(light);
        // A 16 x 16 checker of red and white squares of 8, repeated 4 times each way. (The lookup scales by
        // the size less one, so a smaller picture would show its first pixel nearly everywhere.)
        auto texture = std::make_unique<PvImageTexture>();
        std::unique_ptr<uint8_t[]> px(new uint8_t[16 * 16 * 4]);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Integer division numbers the squares: x = 9, y = 3 gives 1 + 0, odd and so
                // white; x = 9, y = 9 gives 1 + 1, even and so red.
                const bool red = (x / 8 + y / 8) % 2 == 0;
                uint8_t* p = px.get() + (y * 16 + x) * 4;
                // The bytes are blue, green, red, alpha: red is 0, 0, 255, 255 and white is 255
                // throughout.
                p[0] = p[1] = red ? 0 : 255;
                p[2] = p[3] = 255;
            }
        texture->setPixels(16, 16, std::move(px));
        texture->tileU = texture->tileV = true;
        auto* m = props.add(new PvSpaVarMatte);
        m->ambientBrdf->kd = 0.35;
        m->diffuseBrdf->kd = 0.65;
        // The material gets the bare pointer before ownership moves to props. Moving the
        // unique_ptr does not move the texture, so the pointer stays valid.
        m->ambientBrdf->cd = m->diffuseBrdf->cd = texture.get();
        props.textures.push_back(std::move(texture));
        // Coordinates run to 4, which needs the tiling switched on above. The quad is 240 wide, so
        // one repeat covers 60 units and one square 30.
        addQuad(grid, OdGePoint3d(-120, -120, 0), OdGePoint3d(120, -120, 0), OdGePoint3d(120, 120, 0),
                OdGePoint3d(-120, 120, 0), m, 4.0);
        addSphere(grid, OdGePoint3d(0, 30, 30), 30, matte(props, FloatRgb(0.3f, 0.3f, 0.9f)));
    });
}

}  // namespace
