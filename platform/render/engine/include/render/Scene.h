// The scene of one render: image description, objects, tracer, camera and lights; the per-hit record and
// the tracers that turn a ray into a colour.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Ge/GePoint3d.h"
#include "Ge/GeRay3d.h"
#include "Ge/GeVector3d.h"
#include "render/Color.h"

class Ambient;
class BmpImage;
class Camera;
class Light;
class Material;
class PvGeometricEntity;
class Sampler;
class Scene;

struct ImagePlane {
    int32_t hres = 400;
    int32_t vres = 400;
    float pixelSize = 1.0f;
    int32_t numSamples = 1;
    float gamma = 1.0f;
    // Stored apart from gamma, so assigning one leaves the other as it was.
    float invGamma = 1.0f;
    bool showOutOfGamut = false;
    int32_t maxDepth = 0;
    Sampler* sampler = nullptr;  // owned

    ImagePlane() = default;
    // The plane owns its sampler through a raw pointer; a member-wise copy would leave two planes
    // deleting the same one.
    ImagePlane(const ImagePlane&) = delete;
    ImagePlane& operator=(const ImagePlane&) = delete;
    ~ImagePlane();
    void setSampler(Sampler* s);
};

struct ShadeRecord {
    bool hitAnObject = false;
    // Null until a hit fills it in, so hitAnObject must be checked before it is used.
    Material* material = nullptr;  // of the nearest hit; the member actually hit, not its container
    OdGePoint3d hitPoint;
    OdGeVector3d normal;
    double u = 0.0, v = 0.0;
    OdGeRay3d ray;
    int32_t depth = 0;
    float t = 0.0f;
    // Being a reference, it must be bound at construction and stops one record from being assigned
    // to another; records can only be copy-constructed. The scene must outlive them.
    Scene& scene;
    FloatRgb color;

    explicit ShadeRecord(Scene& s) : scene(s) {}
    ShadeRecord(const ShadeRecord&) = default;
};

class Tracer {
public:
    explicit Tracer(Scene* s) : scene(s) {}
    virtual FloatRgb trace(const OdGeRay3d& ray) const;
    virtual FloatRgb traceRay(const OdGeRay3d& ray, int32_t depth) const;
    virtual FloatRgb traceRay(const OdGeRay3d& ray) const;
    virtual ~Tracer() = default;

protected:
    // A back pointer that is not owned: the scene owns its tracer, not the other way round.
    Scene* scene;
};

class RayCast : public Tracer {
public:
    explicit RayCast(Scene* s) : Tracer(s) {}
    ~RayCast() override = default;
    using Tracer::traceRay;
    // An override hides the base's other traceRay overloads, so the using-declaration brings the
    // one without a depth back into view.
    FloatRgb traceRay(const OdGeRay3d& ray, int32_t depth) const override;
};

class MultipleObjects : public Tracer {
public:
    explicit MultipleObjects(Scene* s) : Tracer(s) {}
    ~MultipleObjects() override = default;
    using Tracer::traceRay;
    // Only the form without a depth is replaced here. A call that passes a depth still runs the
    // base Tracer's version.
    FloatRgb traceRay(const OdGeRay3d& ray) const override;
};

class Scene {
public:
    ImagePlane imagePlane;
    FloatRgb background;
    std::vector<std::shared_ptr<PvGeometricEntity>> objects;
    Tracer* tracer = nullptr;    // owned
    BmpImage* image = nullptr;   // not owned: the render dialog keeps it after the render
    Camera* camera = nullptr;    // owned
    Ambient* ambient = nullptr;  // owned
    std::vector<Light*> lights;  // owned

    Scene();
    // Copying is ruled out because the tracer, camera, ambient light and lights are owned through
    // raw pointers, which two scenes would both release.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    void addObject(std::shared_ptr<PvGeometricEntity> object);
    void addLight(Light* light);
    void setAmbient(Ambient* a);
    void openImage(int32_t width, int32_t height);
    ShadeRecord hitObjects(const OdGeRay3d& ray);
    void displayPixel(int32_t row, int32_t column, const FloatRgb& raw) const;
    static FloatRgb maxToOne(const FloatRgb& c);
    static FloatRgb clampToColor(const FloatRgb& c);
};
