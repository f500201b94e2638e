/*
 * Turns a camera placement into rays and writes one averaged color for each pixel. A render maps
 * the pixel and a sample to a view-plane point, traces one ray per sample and divides the sum by
 * the sample count. The perspective camera does this in the calling thread; the orthographic and
 * thin-lens cameras cut the image into four rectangles and hand one work record to each worker
 * through runOnFourThreads. The perspective and thin-lens cameras read u, v and w but do not
 * compute them while rendering, so computeUvw has to run after a change of eye, lookAt or up.
 */
#include "render/Camera.h"

#include "render/Scene.h"
#include "render/Vectors.h"
#include "win/process.h"
#include "win/thread.h"

using render::makeRay;
using render::unitOf;

// Builds a right-handed basis in which w points from lookAt back to the eye, so the camera looks
// along -w. With the eye exactly above or below lookAt, a vertical up would be parallel to w and
// its cross product would vanish, so fixed axes replace the result. An eye at (0, 5, 0) looking at
// the origin gets w = (0, 1, 0), u = (0, 0, 1) and v = (1, 0, 0).
void Camera::computeUvw()
{
    w = unitOf(eye - lookAt);
    u = unitOf(up.crossProduct(w));
    v = w.crossProduct(u);
    if (eye.x == lookAt.x && eye.z == lookAt.z) {
        if (eye.y > lookAt.y) {
            u = OdGeVector3d(0.0, 0.0, 1.0);
            v = OdGeVector3d(1.0, 0.0, 0.0);
            w = OdGeVector3d(0.0, 1.0, 0.0);
        } else if (lookAt.y > eye.y) {
            u = OdGeVector3d(1.0, 0.0, 0.0);
            v = OdGeVector3d(0.0, 0.0, 1.0);
            w = OdGeVector3d(0.0, -1.0, 0.0);
        }
    }
}

namespace {

// The view-plane point of a sample of pixel (row, column).
Point2 viewPoint(double s, int32_t row, int32_t column, const Scene& scene, const Point2& sample)
{
    // Centers the image on the view axis: with hres 4 and sample.x 0.5, columns 0 and 3 land at
    // -1.5 s and 1.5 s. Row 0 has the lowest y.
    return {s * (column - 0.5 * scene.imagePlane.hres + sample.x), s * (row - 0.5 * scene.imagePlane.vres + sample.y)};
}

Point2 drawPixelSample(const Scene& scene, SampleCursor& at)
{
    return scene.imagePlane.sampler ? scene.imagePlane.sampler->sampleUnitSquare(at) : Point2{};
}

int32_t samplesOf(const Scene& scene)
{
    // A count below one still gives one ray per pixel and keeps the averaging from dividing by
    // zero.
    return scene.imagePlane.numSamples < 1 ? 1 : scene.imagePlane.numSamples;
}

}  // namespace

OdGeVector3d PvPerspectiveCamera::rayDirection(const Point2& p) const
{
    return unitOf(u * p.x + v * p.y - w * static_cast<double>(viewDistance));
}

void PvPerspectiveCamera::renderScene(Scene& scene)
{
    // Zoom shrinks the pixels on the view plane, so zoom 2 shows half the width at twice the size.
    const double s = scene.imagePlane.pixelSize / zoom;
    const int32_t n = samplesOf(scene);
    for (int32_t r = 0; r < scene.imagePlane.vres; ++r)
        for (int32_t c = 0; c < scene.imagePlane.hres; ++c) {
            FloatRgb L;
            for (int32_t j = 0; j < n; ++j) {
                Sampler* sampler = scene.imagePlane.sampler;
                const Point2 sample = sampler ? sampler->sampleUnitSquare() : Point2{};
                const Point2 p = viewPoint(s, r, c, scene, sample);
                L += scene.tracer->traceRay(makeRay(eye, rayDirection(p)), 0);
            }
            scene.displayPixel(r, c, (L / static_cast<float>(n)) * exposureTime);
        }
}

// The end bounds are exclusive, and an odd column or row goes to the second half: hres 5 gives
// columns 0 to 1 and 2 to 4. The scene pointer stays null until the caller sets it.
void splitQuarters(int32_t hres, int32_t vres, QuarterWork (&out)[4])
{
    const int32_t H = hres / 2, V = vres / 2;
    out[0] = {0, 0, H, V, nullptr};
    out[1] = {H, 0, hres, V, nullptr};
    out[2] = {0, V, H, vres, nullptr};
    out[3] = {H, V, hres, vres, nullptr};
}

// Runs the routine once for each record and returns after all four are finished, which is why
// callers can keep the records on their own stack.
void runOnFourThreads(unsigned (*routine)(void*), void* const (&records)[4], ThreadStarter starter)
{
    if (!starter) starter = &_beginthreadex;
    HANDLE handles[4];
    DWORD started = 0;
    bool missed[4] = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
        const uintptr_t h = starter(nullptr, 0, routine, records[i], 0, nullptr);
        // Handles are packed at the front because the wait reads the first started entries, while
        // missed keeps the record's own index.
        if (h) handles[started++] = reinterpret_cast<HANDLE>(h);
        else missed[i] = true;
    }
    // A quarter whose thread did not start is rendered here, while the other threads are running,
    // so no part of the image is left out.
    for (int i = 0; i < 4; ++i)
        if (missed[i]) routine(records[i]);
    // WaitForMultipleObjects does not accept a count of zero, which occurs when no thread started.
    if (started > 0) WaitForMultipleObjects(started, handles, TRUE, INFINITE);
    for (DWORD i = 0; i < started; ++i) CloseHandle(handles[i]);
}

namespace {

// Rays are parallel: they start at z = 100 and run down the z axis, so the camera's eye and basis
// play no part.
unsigned orthographicWorker(void* p)
{
    const QuarterWork& work = *static_cast<QuarterWork*>(p);
    Scene& scene = *work.scene;
    const double s = scene.imagePlane.pixelSize;
    const int32_t n = samplesOf(scene);
    // The seed comes from the quarter's corner, so the quarters draw different sequences. An 800
    // by 600 image gives seeds 0, 3167600, 300 and 3167900.
    SampleCursor cursor = SampleCursor::seeded(static_cast<uint32_t>(work.x0 * 7919 + work.y0));
    for (int32_t r = work.y0; r < work.y1; ++r)
        for (int32_t c = work.x0; c < work.x1; ++c) {
            FloatRgb L;
            for (int32_t j = 0; j < n; ++j) {
                const Point2 p = viewPoint(s, r, c, scene, drawPixelSample(scene, cursor));
                L += scene.tracer->traceRay(makeRay(OdGePoint3d(p.x, p.y, 100.0), OdGeVector3d(0.0, 0.0, -1.0)));
            }
            scene.image->setPixel(r, c, L / static_cast<float>(n));
        }
    return 0;
}

unsigned thinLensWorker(void* p)
{
    ThinLensWork& work = *static_cast<ThinLensWork*>(p);
    Scene& scene = *work.scene;
    const double s = scene.imagePlane.pixelSize / work.zoom;
    const int32_t n = samplesOf(scene);
    const double f = work.focalDistance, d = work.viewDistance;
    for (int32_t r = work.y0; r < work.y1; ++r)
        for (int32_t c = work.x0; c < work.x1; ++c) {
            FloatRgb L;
            for (int32_t j = 0; j < n; ++j) {
                const Point2 pp = viewPoint(s, r, c, scene, drawPixelSample(scene, work.pixelCursor));
                const Point2 disk = work.lensSampler ? work.lensSampler->sampleUnitDisk(work.lensCursor) : Point2{};
                const double lx = disk.x * work.lensRadius, ly = disk.y * work.lensRadius;
                const OdGePoint3d origin = work.eye + work.u * lx + work.v * ly;
                // Scaling pp by f / d gives the point where the ray from the lens center meets the
                // focal plane; subtracting the lens offset aims every lens sample at that same
                // point, which keeps it sharp. With pp.x = 2, d = 10 and f = 50 that point is at
                // 10, and an offset of 1 leaves a component of 9.
                const OdGeVector3d dir = unitOf(work.u * (pp.x * f / d - lx) + work.v * (pp.y * f / d - ly) - work.w * f);
                L += scene.tracer->traceRay(makeRay(origin, dir), 0);
            }
            scene.displayPixel(r, c, L / static_cast<float>(n));
        }
    return 0;
}

}  // namespace

void Orthographic::renderScene(Scene& scene)
{
    QuarterWork work[4];
    splitQuarters(scene.imagePlane.hres, scene.imagePlane.vres, work);
    for (QuarterWork& q : work) q.scene = &scene;
    void* const records[4] = {&work[0], &work[1], &work[2], &work[3]};
    runOnFourThreads(&orthographicWorker, records);
}

void ThinLens::renderScene(Scene& scene)
{
    QuarterWork quarters[4];
    splitQuarters(scene.imagePlane.hres, scene.imagePlane.vres, quarters);
    ThinLensWork work[4];
    for (int i = 0; i < 4; ++i) {
        // This copies the rectangle together with its null scene, so the scene must be assigned
        // afterwards.
        static_cast<QuarterWork&>(work[i]) = quarters[i];
        work[i].scene = &scene;
        work[i].zoom = zoom;
        work[i].lensSampler = lensSampler;
        work[i].lensRadius = lensRadius;
        work[i].viewDistance = viewDistance;
        work[i].focalDistance = focalDistance;
        work[i].u = u;
        work[i].v = v;
        work[i].w = w;
        work[i].eye = eye;
        // Pixel cursors get seeds 1, 3, 5, 7 and lens cursors 2, 4, 6, 8, so no two cursors start
        // from the same seed.
        work[i].pixelCursor = SampleCursor::seeded(static_cast<uint32_t>(2 * i + 1));
        work[i].lensCursor = SampleCursor::seeded(static_cast<uint32_t>(2 * i + 2));
    }
    void* const records[4] = {&work[0], &work[1], &work[2], &work[3]};
    runOnFourThreads(&thinLensWorker, records);
}

void Stopwatch::start()
{
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    // elapsedMilliseconds divides by the frequency, so it is kept at one or more.
    frequency = value.QuadPart > 0 ? value.QuadPart : 1;
    QueryPerformanceCounter(&value);
    startCount = value.QuadPart;
}

void Stopwatch::stop()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    stopCount = value.QuadPart;
}

// Valid after start and then stop. A difference of 25000 counts at 10000000 per second gives 2.5.
double Stopwatch::elapsedMilliseconds() const
{
    return static_cast<double>(stopCount - startCount) * 1000.0 / static_cast<double>(frequency);
}
