// Cameras: the perspective camera on the caller's thread, the orthographic and thin-lens cameras on four
// worker threads, one per quarter of the picture.
#pragma once

#include <cstdint>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "render/BmpImage.h"
#include "render/Sampler.h"

class Sampler;
class Scene;
struct Point2;

class Camera {
public:
    virtual Camera* clone() const = 0;
    virtual ~Camera() = default;
    virtual void renderScene(Scene& scene) = 0;
    void computeUvw();

    OdGePoint3d eye = OdGePoint3d(0.0, 0.0, 500.0);
    OdGePoint3d lookAt = OdGePoint3d(0.0, 0.0, 0.0);
    OdGeVector3d u = OdGeVector3d(1.0, 0.0, 0.0);
    OdGeVector3d v = OdGeVector3d(0.0, 1.0, 0.0);
    OdGeVector3d w = OdGeVector3d(0.0, 0.0, 1.0);
    OdGeVector3d up = OdGeVector3d(0.0, 1.0, 0.0);
    float exposureTime = 1.0f;
};

class PvPerspectiveCamera : public Camera {
public:
    Camera* clone() const override { return new PvPerspectiveCamera(*this); }
    void renderScene(Scene& scene) override;
    OdGeVector3d rayDirection(const Point2& p) const;

    float viewDistance = 500.0f;
    float zoom = 1.0f;
};

class Orthographic : public Camera {
public:
    Camera* clone() const override { return new Orthographic(*this); }
    void renderScene(Scene& scene) override;
};

class ThinLens : public Camera {
public:
    Camera* clone() const override { return new ThinLens(*this); }
    void renderScene(Scene& scene) override;

    float lensRadius = 0.0f;
    float viewDistance = 0.0f;
    float focalDistance = 0.0f;
    float zoom = 1.0f;
    Sampler* lensSampler = nullptr;  // not owned
};

// One worker's share of a threaded render: columns [x0, x1), rows [y0, y1) and the scene.
struct QuarterWork {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Scene* scene = nullptr;
};

// What a thin-lens worker reads instead of the camera.
struct ThinLensWork : QuarterWork {
    float zoom = 1.0f;
    Sampler* lensSampler = nullptr;
    float lensRadius = 0.0f;
    float viewDistance = 0.0f;
    float focalDistance = 0.0f;
    OdGeVector3d u, v, w;
    OdGePoint3d eye;
    SampleCursor pixelCursor;  // this worker's own place in the scene's sample sets
    SampleCursor lensCursor;
};

// The four quarters of an hres x vres picture: bottom left, bottom right, top left, top right.
void splitQuarters(int32_t hres, int32_t vres, QuarterWork (&out)[4]);

// Runs the routine on each record on a thread of its own and waits for all of them; a record whose thread
// cannot be started is run on the calling thread, so no quarter is left unrendered. The starter is the
// run-time's _beginthreadex unless a caller gives another.
using ThreadStarter = uintptr_t (*)(void* security, unsigned stackSize, unsigned (*start)(void*), void* parameter,
                                     unsigned initFlags, unsigned* threadId);
void runOnFourThreads(unsigned (*routine)(void*), void* const (&records)[4], ThreadStarter starter = nullptr);

class Stopwatch {
public:
    void start();
    void stop();
    double elapsedMilliseconds() const;

private:
    int64_t startCount = 0;
    int64_t stopCount = 0;
    int64_t frequency = 1;
};
