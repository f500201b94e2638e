// What a ray can hit: smooth triangles, composites of them and the uniform grid over all of them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Ge/GePoint3d.h"
#include "Ge/GeRay3d.h"
#include "Ge/GeVector3d.h"
#include "render/Color.h"

class Material;
struct ShadeRecord;

struct BoundingBox {
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
};

class PvGeometricEntity {
public:
    PvGeometricEntity() = default;
    PvGeometricEntity(const PvGeometricEntity&) = delete;
    PvGeometricEntity& operator=(const PvGeometricEntity&) = delete;

    virtual ~PvGeometricEntity();
    // On a hit: the distance in tmin, the hit's normal, texture coordinates and material in the record.
    virtual bool hit(const OdGeRay3d& ray, double& tmin, ShadeRecord& record) const = 0;
    virtual bool shadowHit(const OdGeRay3d& ray, double& tmin) const = 0;
    virtual void setColor(float r, float g, float b) { color = FloatRgb(r, g, b); }
    virtual void setMaterial(Material* m) { material = m; }
    virtual BoundingBox getBoundingBox();
    virtual void addObject(std::shared_ptr<PvGeometricEntity> object);

    Material* getMaterial() const { return material; }
    FloatRgb getColor() const { return color; }

protected:
    Material* material = nullptr;  // not owned
    FloatRgb color;
    std::unique_ptr<BoundingBox> boundingBox;
};

// Hit tests write the nearest member's material into the shade record instead of into the composite, so
// several threads can trace one scene: nothing shared changes while rendering.
class PvCompositeEntity : public PvGeometricEntity {
public:
    bool hit(const OdGeRay3d& ray, double& tmin, ShadeRecord& record) const override;
    bool shadowHit(const OdGeRay3d& ray, double& tmin) const override;
    void addObject(std::shared_ptr<PvGeometricEntity> object) override;
    const std::vector<std::shared_ptr<PvGeometricEntity>>& members() const { return objects; }

protected:
    std::vector<std::shared_ptr<PvGeometricEntity>> objects;
};

class PvGrid : public PvCompositeEntity {
public:
    bool hit(const OdGeRay3d& ray, double& tmin, ShadeRecord& record) const override;
    bool shadowHit(const OdGeRay3d& ray, double& tmin) const override;
    BoundingBox getBoundingBox() override;
    void setupCells();
    BoundingBox computeBoundingBox();

    std::array<int32_t, 3> cellCounts() const { return {nx, ny, nz}; }
    const std::vector<std::shared_ptr<PvGeometricEntity>>& cellObjects() const { return cells; }

private:
    template <class Test>
    bool traverse(const OdGeRay3d& ray, Test test) const;

    std::vector<std::shared_ptr<PvGeometricEntity>> cells;
    int32_t nx = 0, ny = 0, nz = 0;
};

struct TexCoord {
    double u = 0.0, v = 0.0;
};

class PvSmoothTriangle : public PvGeometricEntity {
public:
    PvSmoothTriangle(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGeVector3d& n0,
                     const OdGeVector3d& n1, const OdGeVector3d& n2, const TexCoord& t0 = {},
                     const TexCoord& t1 = {}, const TexCoord& t2 = {});
    bool hit(const OdGeRay3d& ray, double& tmin, ShadeRecord& record) const override;
    bool shadowHit(const OdGeRay3d& ray, double& tmin) const override;
    BoundingBox getBoundingBox() override;

    OdGeVector3d N0, N1, N2;
    OdGePoint3d P0, P1, P2;
    TexCoord uv0, uv1, uv2;
};
