/*
 * Finds the nearest object along a ray, turns the hit into a colour and stores it in the picture.
 * A tracer calls hitObjects, then returns the material's shade, the object's own colour or the
 * background. Camera, lights, ambient light, tracer and sampler are raw pointers deleted here, so
 * each must come from new and have no other owner. openImage has to run before displayPixel.
 */
#include "render/Scene.h"

#include <limits>

#include "render/Camera.h"
#include "render/Geometry.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Sampler.h"
#include "render/Vectors.h"

ImagePlane::~ImagePlane()
{
    delete sampler;
}

void ImagePlane::setSampler(Sampler* s)
{
    // Without this check, setting the current sampler again would delete it and keep a dangling
    // pointer.
    if (s == sampler) return;
    delete sampler;
    sampler = s;
    numSamples = s ? s->getNumSamples() : 1;
}

FloatRgb Tracer::trace(const OdGeRay3d&) const
{
    return kWhite;
}

FloatRgb Tracer::traceRay(const OdGeRay3d&, int32_t) const
{
    return kWhite;
}

FloatRgb Tracer::traceRay(const OdGeRay3d&) const
{
    return kBlack;
}

FloatRgb RayCast::traceRay(const OdGeRay3d& ray, int32_t depth) const
{
    // A ray at maxDepth itself is still traced: with maxDepth 5, depth 6 is the first to give
    // black.
    if (depth > scene->imagePlane.maxDepth) return kBlack;
    ShadeRecord record = scene->hitObjects(ray);
    if (!record.hitAnObject) return scene->background;
    record.depth = depth;
    record.ray = ray;
    // An object without a material shows its own colour rather than stopping the render.
    if (!record.material) return record.color;
    return record.material->shade(record);
}

FloatRgb MultipleObjects::traceRay(const OdGeRay3d& ray) const
{
    const ShadeRecord record = scene->hitObjects(ray);
    return record.hitAnObject ? record.color : scene->background;
}

Scene::Scene() : ambient(new Ambient) {}

Scene::~Scene()
{
    delete camera;
    delete ambient;
    for (Light* light : lights) delete light;
    lights.clear();
    objects.clear();
    delete tracer;
}

void Scene::addObject(std::shared_ptr<PvGeometricEntity> object)
{
    objects.push_back(std::move(object));
}

void Scene::addLight(Light* light)
{
    lights.push_back(light);
}

void Scene::setAmbient(Ambient* a)
{
    if (a == ambient) return;
    delete ambient;
    ambient = a;
}

void Scene::openImage(int32_t width, int32_t height)
{
    image = new BmpImage(width, height);
}

ShadeRecord Scene::hitObjects(const OdGeRay3d& ray)
{
    ShadeRecord record(*this);
    double tmin = std::numeric_limits<double>::max();
    OdGeVector3d normal;
    double u = 0.0, v = 0.0;
    Material* material = nullptr;
    for (const auto& object : objects) {
        double t = 0.0;
        // Cleared for each object, so that a material left by an earlier one cannot pass for this
        // one's.
        record.material = nullptr;
        // A farther object's hit may also write to record, so the winner's values wait in locals
        // and are put back after the loop. At equal distance the earlier object stays.
        if (object->hit(ray, t, record) && tmin > t) {
            record.hitAnObject = true;
            tmin = t;
            record.color = object->getColor();
            material = record.material ? record.material : object->getMaterial();
            record.hitPoint = ray.evalPoint(t);
            normal = record.normal;
            u = record.u;
            v = record.v;
        }
    }
    record.material = material;
    if (record.hitAnObject) {
        record.t = static_cast<float>(tmin);
        record.normal = normal;
        record.u = u;
        record.v = v;
    }
    return record;
}

FloatRgb Scene::maxToOne(const FloatRgb& c)
{
    // Dividing by the largest channel keeps the ratios: (2, 1, 0.5) becomes (1, 0.5, 0.25).
    float m = c.r > c.g ? c.r : c.g;
    if (c.b > m) m = c.b;
    return m > 1.0f ? c / m : c;
}

FloatRgb Scene::clampToColor(const FloatRgb& c)
{
    return (c.r > 1.0f || c.g > 1.0f || c.b > 1.0f) ? kRed : c;
}

void Scene::displayPixel(int32_t row, int32_t column, const FloatRgb& raw) const
{
    FloatRgb mapped = imagePlane.showOutOfGamut ? clampToColor(raw) : maxToOne(raw);
    // Only invGamma enters the power, so it must be kept equal to 1 / gamma.
    if (imagePlane.gamma != 1.0f) mapped = mapped.powc(imagePlane.invGamma);
    image->setPixel(row, column, mapped);
}
