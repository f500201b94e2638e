/*
 * Intersects rays with smooth triangles, with composites that try their members one after another,
 * and with a grid that tries just the cells along the ray. A hit yields a distance plus normal,
 * texture coordinates and material; a shadow hit yields the distance alone. The grid needs its
 * members added first and setupCells called next, which files each member under the cells its
 * bounding box touches; traverse then serves both kinds of query. Bounding boxes are cached on
 * first request, so the geometry must be final by then.
 */
#include "render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/Scene.h"
#include "render/Vectors.h"

using render::directionOf;

namespace {
// Serves as the starting distance of nearest-hit searches and, in the grid walk, marks an axis
// whose walls the ray never crosses.
constexpr double kHuge = std::numeric_limits<double>::max();
// Hits nearer than this are refused, so a ray that starts on a triangle does not find that
// triangle at its own origin.
constexpr double kEpsilon = 1e-10;
}  // namespace

PvGeometricEntity::~PvGeometricEntity() = default;

BoundingBox PvGeometricEntity::getBoundingBox()
{
    if (!boundingBox) boundingBox = std::make_unique<BoundingBox>();
    return *boundingBox;
}

// By default an entity holds no members and drops the argument; PvCompositeEntity overrides this
// to keep it.
void PvGeometricEntity::addObject(std::shared_ptr<PvGeometricEntity>) {}

// --- triangle

PvSmoothTriangle::PvSmoothTriangle(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2,
                                   const OdGeVector3d& n0, const OdGeVector3d& n1, const OdGeVector3d& n2,
                                   const TexCoord& t0, const TexCoord& t1, const TexCoord& t2)
    : N0(n0), N1(n1), N2(n2), P0(p0), P1(p1), P2(p2), uv0(t0), uv1(t1), uv2(t2)
{
}

// Solves beta (P0 - P1) + gamma (P0 - P2) + t d = P0 - o by Cramer's rule, where beta and gamma
// are the weights of P1 and P2, and alpha takes the rest. For corners (0,0,0), (1,0,0), (0,1,0)
// and a ray from (0.25, 0.5, 1) down z, den is -1, beta 0.25, gamma 0.5 and t 1. The outputs are
// written only on a hit, and triangles are hit from either side.
bool PvSmoothTriangle::hit(const OdGeRay3d& ray, double& tmin, ShadeRecord& record) const
{
    const OdGePoint3d o = ray.pointOnLine();
    const OdGeVector3d d = directionOf(ray);
    const double a = P0.x - P1.x, b = P0.x - P2.x, c = d.x, e = P0.x - o.x;
    const double f = P0.y - P1.y, g = P0.y - P2.y, h = d.y, i = P0.y - o.y;
    const double j = P0.z - P1.z, k = P0.z - P2.z, l = d.z, m = P0.z - o.z;
    const double p = g * l - h * k, q = i * l - h * m, s = g * m - i * k;
    const double t1 = h * j - f * l, t2 = f * k - g * j;
    const double den = a * p + b * t1 + c * t2;
    // The determinant is zero when the ray runs parallel to the plane or the triangle has no area.
    if (den == 0.0) return false;
    const double inv = 1.0 / den;
    const double beta = (e * p - b * q - c * s) * inv;
    // Each weight is tested as soon as it is known, which spares the remaining products for most
    // misses of the triangle's edges.
    if (beta < 0.0) return false;
    const double t3 = f * m - i * j;
    const double gamma = (a * q + e * t1 + c * t3) * inv;
    if (gamma < 0.0 || beta + gamma > 1.0) return false;
    const double t = (a * s - b * t3 + e * t2) * inv;
    if (t < kEpsilon) return false;
    tmin = t;
    const double alpha = 1.0 - beta - gamma;
    // A weighted sum of unit normals that differ is shorter than one, so it has to be normalized
    // again.
    record.normal = render::unitOf(N0 * alpha + N1 * beta + N2 * gamma);
    record.u = alpha * uv0.u + beta * uv1.u + gamma * uv2.u;
    record.v = alpha * uv0.v + beta * uv1.v + gamma * uv2.v;
    // This may be null; the composite and the grid then fall back on the member's getMaterial.
    record.material = material;
    return true;
}

// Finds the same weights and distance with cross products but no shading data. The value in tmin
// counts only when the result is true, since it is also written for a crossing behind the origin.
bool PvSmoothTriangle::shadowHit(const OdGeRay3d& ray, double& tmin) const
{
    const OdGePoint3d o = ray.pointOnLine();
    const OdGeVector3d d = directionOf(ray);
    const OdGeVector3d e1 = P1 - P0, e2 = P2 - P0;
    const OdGeVector3d p = d.crossProduct(e2);
    const double det = p.dotProduct(e1);
    if (det > -kEpsilon && det < kEpsilon) return false;
    const OdGeVector3d s = o - P0;
    const double u = s.dotProduct(p) / det;
    if (u < 0.0 || u > 1.0) return false;
    const OdGeVector3d q = s.crossProduct(e1);
    const double v = d.dotProduct(q) / det;
    if (v < 0.0 || u + v > 1.0) return false;
    const double t = e2.dotProduct(q) / det;
    tmin = t;
    return t > kEpsilon;
}

BoundingBox PvSmoothTriangle::getBoundingBox()
{
    if (!boundingBox) {
        // A triangle lying in an axis plane would have a box of zero thickness; one in z = 0 gets
        // a box from -1e-7 to 1e-7 instead.
        constexpr double widen = 1e-7;
        auto box = std::make_unique<BoundingBox>();
        box->x0 = std::min({P0.x, P1.x, P2.x}) - widen;
        box->y0 = std::min({P0.y, P1.y, P2.y}) - widen;
        box->z0 = std::min({P0.z, P1.z, P2.z}) - widen;
        box->x1 = std::max({P0.x, P1.x, P2.x}) + widen;
        box->y1 = std::max({P0.y, P1.y, P2.y}) + widen;
        box->z1 = std::max({P0.z, P1.z, P2.z}) + widen;
        boundingBox = std::move(box);
    }
    return *boundingBox;
}

// --- composite

bool PvCompositeEntity::hit(const OdGeRay3d& ray, double& tmin, ShadeRecord& record) const
{
    // The best hit is kept in locals because a later, farther member may overwrite the record.
    // With members at 7, 3 and 5, the third changes the record, and the values saved for 3 are put
    // back after the loop.
    double nearest = kHuge;
    bool any = false;
    OdGeVector3d normal;
    double u = 0.0, v = 0.0;
    Material* hitMaterial = nullptr;
    for (const auto& member : objects) {
        double t = 0.0;
        // Cleared so that a material left by the previous member is not taken for this one's.
        record.material = nullptr;
        if (member->hit(ray, t, record) && nearest > t) {
            any = true;
            nearest = t;
            normal = record.normal;
            u = record.u;
            v = record.v;
            // A nested composite has already reported the material of the part that was hit, so
            // the member's own material is only the fallback.
            hitMaterial = record.material ? record.material : member->getMaterial();
        }
    }
    record.material = any ? hitMaterial : nullptr;
    if (any) {
        tmin = nearest;
        record.t = static_cast<float>(nearest);
        record.normal = normal;
        record.u = u;
        record.v = v;
    }
    return any;
}

// Keeps searching after the first hit because callers compare the distance with a limit: the grid
// with the end of its cell, a light with its own distance.
bool PvCompositeEntity::shadowHit(const OdGeRay3d& ray, double& tmin) const
{
    double nearest = kHuge;
    bool any = false;
    for (const auto& member : objects) {
        double t = 0.0;
        if (member->shadowHit(ray, t) && t < nearest) {
            nearest = t;
            any = true;
        }
    }
    if (any) tmin = nearest;
    return any;
}

void PvCompositeEntity::addObject(std::shared_ptr<PvGeometricEntity> object)
{
    objects.push_back(std::move(object));
}

// --- grid

BoundingBox PvGrid::computeBoundingBox()
{
    // The box starts inside out, so the first member's bounds replace all six values.
    BoundingBox box{kHuge, kHuge, kHuge, -kHuge, -kHuge, -kHuge};
    for (const auto& member : objects) {
        const BoundingBox b = member->getBoundingBox();
        box.x0 = std::min(box.x0, b.x0);
        box.y0 = std::min(box.y0, b.y0);
        box.z0 = std::min(box.z0, b.z0);
        box.x1 = std::max(box.x1, b.x1);
        box.y1 = std::max(box.y1, b.y1);
        box.z1 = std::max(box.z1, b.z1);
    }
    // The margin gives a flat set of members some thickness, so that the extents setupCells
    // divides by do not become zero.
    constexpr double widen = 1e-5;
    box.x0 -= widen;
    box.y0 -= widen;
    box.z0 -= widen;
    box.x1 += widen;
    box.y1 += widen;
    box.z1 += widen;
    return box;
}

BoundingBox PvGrid::getBoundingBox()
{
    if (!boundingBox) boundingBox = std::make_unique<BoundingBox>(computeBoundingBox());
    return *boundingBox;
}

namespace {

// Clamps while the value is still a double, so the cast gets a number that fits. With four cells,
// 4.0 becomes 3 and -0.2 becomes 0, which keeps points on or just outside the box in the border
// cells.
int32_t clampCell(double value, int32_t count)
{
    return static_cast<int32_t>(std::clamp(value, 0.0, static_cast<double>(count - 1)));
}

// Cells along one axis of a grid of N members; a NaN or an overflow of a degenerate box keeps one cell.
int32_t axisCells(double extent, double s)
{
    // Here s is the edge of a cube holding one member's share of the volume, and the factor two
    // makes about eight cells per member. A box of side 10 with 1000 members has s = 1 and 21
    // cells per axis.
    const double n = 2.0 * extent / s;
    if (!(n >= 0.0) || n > 1e6) return 1;
    return static_cast<int32_t>(n) + 1;
}

}  // namespace

// Call it after the last addObject. A second call rebuilds the cells but uses the bounding box
// cached earlier; without members it returns and leaves the cells as they are.
void PvGrid::setupCells()
{
    if (objects.empty()) return;
    const BoundingBox box = getBoundingBox();
    const double wx = box.x1 - box.x0, wy = box.y1 - box.y0, wz = box.z1 - box.z0;
    const double s = std::cbrt(wx * wy * wz / static_cast<double>(objects.size()));
    nx = axisCells(wx, s);
    ny = axisCells(wy, s);
    nz = axisCells(wz, s);
    // A grid too large to hold is built coarser: cells are only an acceleration.
    while (static_cast<double>(nx) * ny * nz > 64.0 * static_cast<double>(objects.size()) + 1e6) {
        // Halving stops at one cell per axis, which is always under the limit. For 1000 members
        // the limit is 1064000 cells.
        nx = std::max(1, nx / 2);
        ny = std::max(1, ny / 2);
        nz = std::max(1, nz / 2);
    }
    const size_t total = static_cast<size_t>(nx) * ny * nz;
    cells.assign(total, nullptr);
    // The count tells whether a cell holds a member itself or a composite made here. A member may
    // be a composite of its own, and adding neighbors to that one would change it in every cell
    // that shares it.
    std::vector<uint32_t> counts(total, 0);
    for (const auto& member : objects) {
        const BoundingBox b = member->getBoundingBox();
        // The member's box gives an inclusive range of cells, so a large member is filed in
        // several of them.
        const int32_t ixmin = clampCell((b.x0 - box.x0) * nx / wx, nx);
        const int32_t iymin = clampCell((b.y0 - box.y0) * ny / wy, ny);
        const int32_t izmin = clampCell((b.z0 - box.z0) * nz / wz, nz);
        const int32_t ixmax = clampCell((b.x1 - box.x0) * nx / wx, nx);
        const int32_t iymax = clampCell((b.y1 - box.y0) * ny / wy, ny);
        const int32_t izmax = clampCell((b.z1 - box.z0) * nz / wz, nz);
        for (int32_t iz = izmin; iz <= izmax; ++iz)
            for (int32_t iy = iymin; iy <= iymax; ++iy)
                for (int32_t ix = ixmin; ix <= ixmax; ++ix) {
                    // The x index runs fastest: with nx 4 and ny 3, cell (1, 2, 1) is 1 + 8 + 12 =
                    // 21. The lookup in traverse must use the same formula.
                    const size_t index = static_cast<size_t>(ix) + static_cast<size_t>(nx) * iy +
                                         static_cast<size_t>(nx) * ny * iz;
                    if (counts[index] == 0) {
                        cells[index] = member;
                    } else if (counts[index] == 1) {
                        auto composite = std::make_shared<PvCompositeEntity>();
                        composite->addObject(cells[index]);
                        composite->addObject(member);
                        cells[index] = std::move(composite);
                    } else {
                        cells[index]->addObject(member);
                    }
                    ++counts[index];
                }
    }
}

// Steps from cell to cell in the order the ray meets them and gives test the cell's object and the
// ray parameter at which the cell is left. A true result from test ends the walk. Before
// setupCells has filled the cells it reports no hit.
template <class Test>
bool PvGrid::traverse(const OdGeRay3d& ray, Test test) const
{
    if (!boundingBox || cells.empty()) return false;
    const BoundingBox& box = *boundingBox;
    const OdGePoint3d o = ray.pointOnLine();
    const OdGeVector3d d = directionOf(ray);
    const double lo[3] = {box.x0, box.y0, box.z0}, hi[3] = {box.x1, box.y1, box.z1};
    const double org[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    const int32_t n[3] = {nx, ny, nz};
    double tMin[3], tMax[3];
    for (int axis = 0; axis < 3; ++axis) {
        // A zero component gives an infinite reciprocal, so an axis the ray runs parallel to does
        // not narrow the interval while the origin lies between its two walls.
        const double a = 1.0 / dir[axis];
        if (a >= 0.0) {
            tMin[axis] = (lo[axis] - org[axis]) * a;
            tMax[axis] = (hi[axis] - org[axis]) * a;
        } else {
            tMin[axis] = (hi[axis] - org[axis]) * a;
            tMax[axis] = (lo[axis] - org[axis]) * a;
        }
    }
    // The ray is inside the box from the last wall pair it enters to the first it leaves; if these
    // are out of order, it misses.
    const double t0 = std::max({tMin[0], tMin[1], tMin[2]});
    const double t1 = std::min({tMax[0], tMax[1], tMax[2]});
    if (t0 > t1) return false;
    const bool inside = o.x > box.x0 && o.x < box.x1 && o.y > box.y0 && o.y < box.y1 && o.z > box.z0 && o.z < box.z1;
    // From inside, t0 lies behind the origin, so the walk starts in the origin's own cell.
    const OdGePoint3d start = inside ? o : ray.evalPoint(t0);
    const double at[3] = {start.x, start.y, start.z};
    int32_t cell[3], step[3], stop[3];
    double next[3], delta[3];
    for (int axis = 0; axis < 3; ++axis) {
        cell[axis] = clampCell((at[axis] - lo[axis]) * n[axis] / (hi[axis] - lo[axis]), n[axis]);
        // This is the ray parameter between two neighboring walls of one axis, constant over the
        // whole grid.
        delta[axis] = (tMax[axis] - tMin[axis]) / n[axis];
        if (dir[axis] > 0.0) {
            next[axis] = tMin[axis] + (cell[axis] + 1) * delta[axis];
            step[axis] = 1;
            stop[axis] = n[axis];
        } else if (dir[axis] < 0.0) {
            // Walking downward counts walls from the high side: in cell 3 of 4 the next wall is
            // one delta after tMin.
            next[axis] = tMin[axis] + (n[axis] - cell[axis]) * delta[axis];
            step[axis] = -1;
            stop[axis] = -1;
        } else {
            next[axis] = kHuge;
            step[axis] = -1;
            stop[axis] = -1;
        }
    }
    for (;;) {
        int axis = 2;
        if (next[0] < next[1] && next[0] < next[2]) axis = 0;
        else if (next[1] < next[2]) axis = 1;
        const size_t index = static_cast<size_t>(cell[0]) + static_cast<size_t>(nx) * cell[1] +
                             static_cast<size_t>(nx) * ny * cell[2];
        const PvGeometricEntity* object = cells[index].get();
        // An object reaching into several cells may be hit beyond this one, where another object
        // could be nearer. A hit at 6 in a cell left at 4 is therefore refused and found again in
        // the cell that contains 6.
        if (object && test(*object, next[axis])) return true;
        // A ray along no axis's direction (all three steps without end) has left the grid here.
        if (next[axis] == kHuge) return false;
        // The stop test comes after the step and before the next lookup, so the index never leaves
        // the grid.
        next[axis] += delta[axis];
        cell[axis] += step[axis];
        if (cell[axis] == stop[axis]) return false;
    }
}

bool PvGrid::hit(const OdGeRay3d& ray, double& tmin, ShadeRecord& record) const
{
    return traverse(ray, [&](const PvGeometricEntity& object, double exit) {
        double t = 0.0;
        // A hit refused in an earlier cell may have left its material here.
        record.material = nullptr;
        if (!object.hit(ray, t, record) || !(t < exit)) return false;
        if (!record.material) record.material = object.getMaterial();
        tmin = t;
        return true;
    });
}

bool PvGrid::shadowHit(const OdGeRay3d& ray, double& tmin) const
{
    return traverse(ray, [&](const PvGeometricEntity& object, double exit) {
        double t = 0.0;
        if (!object.shadowHit(ray, t) || !(t < exit)) return false;
        tmin = t;
        return true;
    });
}
