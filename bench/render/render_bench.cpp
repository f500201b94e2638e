// A torus drawn as one mesh of 317 x 317 vertices through the scene capture (199,712 smooth triangles with
// the capture's vertex normals and its matte of a white entity) in one grid, traced 160 x 120 with one
// sample a pixel:
// - BM_ThinLensFourThreads (a point lens focused at the view distance: the perspective camera's picture)
//   against BM_PerspectiveOneThread, the peer. The quarters are fixed, so the speed-up is at most 4 whatever
//   the cores, and less when one quarter holds more of the torus than another; "cores" reports the machine.
// - BM_GridRays against BM_EmbreeRays (rtcIntersect1, one thread each, the same primary rays and triangles),
//   and the build of each beside them (BM_GridBuild, BM_EmbreeBuild).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "render/Camera.h"
#include "render/Geometry.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Sampler.h"
#include "render/Scene.h"
#include "render/SceneCapture.h"

#if RENDER_BENCH_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

// The last row and column repeat the first to close the surface, so there are 316 x 316 quads and
// 2 * 316 * 316 = 199,712 triangles.
constexpr int kSide = 317;  // vertices each way
constexpr int kWidth = 160, kHeight = 120;
constexpr double kPi = 3.14159265358979323846;

// The mesh's vertices row by row, and the triangles the capture makes of its quads (for Embree).
struct Torus {
    std::vector<OdGePoint3d> points;
    std::vector<std::array<int, 3>> triangles;
};

const Torus& torus()
{
    static const Torus t = [] {
        Torus m;
        const double R = 100.0, r = 35.0;
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                // Dividing by kSide - 1 makes index 316 a full turn, which puts the seam's
                // vertices on top of the first ones, up to rounding.
                const double a = 2 * kPi * i / (kSide - 1), b = 2 * kPi * j / (kSide - 1);
                // The unit normal pointing out of the tube. The vertex is the tube's centre plus r
                // times it: a = b = 0 gives (100, 0, 0) + 35 * (1, 0, 0) = (135, 0, 0).
                const OdGeVector3d n(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
                m.points.push_back(OdGePoint3d(R * std::cos(a), R * std::sin(a), 0.0) + n * r);
            }
        for (int i = 0; i + 1 < kSide; ++i)
            for (int j = 0; j + 1 < kSide; ++j) {
                // The quad's first corner; v + 1 is its neighbour in the row and v + kSide the one
                // in the next row. For i = 1, j = 2 the triangles are (319, 320, 636) and (637,
                // 636, 320): they run along the shared diagonal in opposite directions, so both
                // have the same winding.
                const int v = i * kSide + j;
                m.triangles.push_back({v, v + 1, v + kSide});
                m.triangles.push_back({v + kSide + 1, v + kSide, v + 1});
            }
        return m;
    }();
    return t;
}

// The grid as RENDER makes it: the mesh drawn into the capture, then the cells set up. The materials stay
// with the grid's holder.
struct CapturedGrid {
    std::shared_ptr<PvGrid> grid = std::make_shared<PvGrid>();
    std::shared_ptr<CapturedMaterials> materials = std::make_shared<CapturedMaterials>();
};

// The grid and the material store have to be set before the mesh is drawn, since the capture
// writes into them, and the cells are set up once the triangles are in. The context and vectorizer
// end with this call; the shared pointers carry the result out.
CapturedGrid makeGrid()
{
    CapturedGrid made;
    WorldDrawContext context(nullptr);
    WorldDrawVectorizer vectorizer(nullptr, &context);
    vectorizer.dumper().setGrid(made.grid);
    vectorizer.dumper().setMaterialStore(made.materials);
    vectorizer.dumper().mesh(kSide, kSide, torus().points.data(), nullptr, nullptr, nullptr);
    made.grid->setupCells();
    return made;
}

const OdGePoint3d kEye(0, -350, 300), kLookAt(0, 0, 0);
const OdGeVector3d kUp(0, 0, 1);

// Fills a fresh scene around an existing grid, so a render pass pays for the camera, light and
// sampler objects but not for capturing the mesh again.
void setUpScene(Scene& scene, const std::shared_ptr<PvGrid>& grid)
{
    scene.imagePlane.hres = kWidth;
    scene.imagePlane.vres = kHeight;
    // The image plane is 160 * 3 = 480 wide and 120 * 3 = 360 high. primaryRays repeats this pixel
    // size and the view distance of 700 as literals, so a change here has to be made there too.
    scene.imagePlane.pixelSize = 3.0f;
    scene.imagePlane.maxDepth = 10;
    scene.imagePlane.setSampler(new BasicSampler);
    scene.tracer = new RayCast(&scene);
    scene.setAmbient(new Ambient(0.4f, kWhite));
    auto* light = new PointLight;
    // With the light at the eye, the line from the light to a visible point is the line of sight
    // itself.
    light->location = kEye;
    light->radianceScale = 4.0f;
    scene.addLight(light);
    scene.addObject(grid);
}

// Both camera benchmarks pass through here and share the one static grid, which is built on the
// first call, before the timed loop. Each pass then times the scene's set-up, the tracing and the
// clean-up.
void renderWith(benchmark::State& state, bool thinLens)
{
    static const CapturedGrid captured = makeGrid();
    const std::shared_ptr<PvGrid>& grid = captured.grid;
    // Declared outside the loop because the thin lens camera keeps a pointer to it; it outlives
    // each scene.
    BasicSampler lens;
    for (auto _ : state) {
        Scene scene;
        setUpScene(scene, grid);
        Camera* camera = nullptr;
        if (thinLens) {
            auto* t = new ThinLens;
            t->viewDistance = t->focalDistance = 700.0f;
            t->lensSampler = &lens;
            camera = t;
        } else {
            auto* p = new PvPerspectiveCamera;
            p->viewDistance = 700.0f;
            camera = p;
        }
        camera->eye = kEye;
        camera->lookAt = kLookAt;
        camera->up = kUp;
        // The camera's axes come from the eye, the target and the up vector, so these three must
        // be set first.
        camera->computeUvw();
        scene.camera = camera;
        scene.openImage(kWidth, kHeight);
        scene.camera->renderScene(scene);
        // openImage runs in each pass, so its image is deleted in each pass too; otherwise memory
        // would grow with the iteration count.
        delete scene.image;
    }
    state.counters["cores"] = std::thread::hardware_concurrency();
    // An item is a pixel, 19,200 a pass.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_PerspectiveOneThread(benchmark::State& state)
{
    renderWith(state, false);
}

void BM_ThinLensFourThreads(benchmark::State& state)
{
    renderWith(state, true);
    state.SetLabel("peer BM_PerspectiveOneThread");
}

// The primary rays of the perspective camera over the picture.
const std::vector<OdGeRay3d>& primaryRays()
{
    // Made once and used by both ray benchmarks, so they trace identical rays.
    static const std::vector<OdGeRay3d> rays = [] {
        PvPerspectiveCamera c;
        c.eye = kEye;
        c.lookAt = kLookAt;
        c.up = kUp;
        c.viewDistance = 700.0f;
        c.computeUvw();
        std::vector<OdGeRay3d> out;
        // Offsets on the image plane are measured from its middle: columns 0 to 159 give -240 to
        // 237, rows 0 to 119 give -180 to 177.
        for (int r = 0; r < kHeight; ++r)
            for (int col = 0; col < kWidth; ++col)
                out.emplace_back(kEye, c.rayDirection({3.0 * (col - 0.5 * kWidth), 3.0 * (r - 0.5 * kHeight)}));
        return out;
    }();
    return rays;
}

void BM_GridBuild(benchmark::State& state)
{
    // Times the capture of the mesh as well as the cell set-up, and the freeing of the result at
    // the end of each pass.
    for (auto _ : state) benchmark::DoNotOptimize(makeGrid());
    state.SetItemsProcessed(state.iterations() * int64_t(torus().triangles.size()));
}

void BM_GridRays(benchmark::State& state)
{
    static const CapturedGrid captured = makeGrid();
    const std::shared_ptr<PvGrid>& grid = captured.grid;
    Scene scene;
    int64_t hits = 0;
    for (auto _ : state)
        for (const OdGeRay3d& ray : primaryRays()) {
            // A new record and distance for each ray, so that nothing found by one ray reaches the
            // next.
            ShadeRecord record(scene);
            double t = 0.0;
            hits += grid->hit(ray, t, record);
        }
    // The sum runs over all passes, so dividing by their number gives the hits of one picture.
    // BM_EmbreeRays reports the same figure, which shows whether the two find the same surface.
    state.counters["hits"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(primaryRays().size()));
    state.SetLabel("peer BM_EmbreeRays");
}

#if RENDER_BENCH_EMBREE
// Holds the torus as an Embree scene, with its coordinates narrowed from double to float. The
// constructor does the whole build, so creating one is what BM_EmbreeBuild times.
struct EmbreeScene {
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
    EmbreeScene()
    {
        const Torus& m = torus();
        // Keeps Embree's build on one thread.
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        // Embree allocates this buffer and the index buffer with the geometry; both must be filled
        // before the geometry is committed.
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                              3 * sizeof(float), m.points.size()));
        for (size_t i = 0; i < m.points.size(); ++i) {
            v[3 * i] = float(m.points[i].x);
            v[3 * i + 1] = float(m.points[i].y);
            v[3 * i + 2] = float(m.points[i].z);
        }
        auto* idx = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
                                                                   RTC_FORMAT_UINT3, 3 * sizeof(unsigned),
                                                                   m.triangles.size()));
        for (size_t i = 0; i < m.triangles.size(); ++i)
            for (int k = 0; k < 3; ++k) idx[3 * i + k] = unsigned(m.triangles[i][k]);
        // The geometry is committed before the scene, whose commit builds the search structure.
        // Releasing the geometry drops just this function's reference; the attached scene keeps
        // its own.
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
    }
    ~EmbreeScene()
    {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
};

void BM_EmbreeBuild(benchmark::State& state)
{
    // Makes the vertices and triangles beforehand, so their trigonometry stays out of the timed
    // loop.
    torus();
    for (auto _ : state) {
        EmbreeScene s;
        benchmark::DoNotOptimize(s.scene);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(torus().triangles.size()));
    state.SetLabel("peer BM_GridBuild");
}

void BM_EmbreeRays(benchmark::State& state)
{
    // Built once, before timing starts; the loop just queries it.
    static EmbreeScene s;
    int64_t hits = 0;
    for (auto _ : state)
        for (const OdGeRay3d& ray : primaryRays()) {
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            RTCRayHit rh{};
            const OdGePoint3d o = ray.pointOnLine();
            const OdGeVector3d d = ray.direction();
            rh.ray.org_x = float(o.x);
            rh.ray.org_y = float(o.y);
            rh.ray.org_z = float(o.z);
            rh.ray.dir_x = float(d.x);
            rh.ray.dir_y = float(d.y);
            rh.ray.dir_z = float(d.z);
            // The search interval starts just past the origin and has no far end. Embree shortens
            // tfar when it finds a hit, so the ray is set up anew each time.
            rh.ray.tnear = 1e-10f;
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = ~0u;
            // Embree writes the id only on a hit, so it must start as invalid for the test below
            // to recognise a miss.
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(s.scene, &context, &rh);
            hits += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
    state.counters["hits"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(primaryRays().size()));
}
BENCHMARK(BM_EmbreeBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbreeRays)->Unit(benchmark::kMillisecond);
#endif

// Wall-clock time is needed for the pair: the default CPU time covers the main thread alone and
// would leave out the work of the other render threads.
BENCHMARK(BM_PerspectiveOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThinLensFourThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRays)->Unit(benchmark::kMillisecond);

}  // namespace
