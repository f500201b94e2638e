// Triangles, composites and the grid: hit tests, boxes, cells, and the grid against a plain list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>

#include "render/Geometry.h"
#include "render/Material.h"
#include "render/Scene.h"

namespace {

const OdGeVector3d kZ(0.0, 0.0, 1.0);

std::shared_ptr<PvSmoothTriangle> flatTriangle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c)
{
    // The winding sets the side: corners that run counter-clockwise seen from +z give a normal of
    // +z. All three corners share it, so interpolation cannot bend it.
    const OdGeVector3d n = (b - a).crossProduct(c - a).normal();
    return std::make_shared<PvSmoothTriangle>(a, b, c, n, n, n);
}

OdGeRay3d down(double x, double y, double z)
{
    // The direction has length 1, so the hit distance is simply the drop in z: from z = 2 to a
    // triangle at z = 0 it is 2.
    return OdGeRay3d(OdGePoint3d(x, y, z), OdGeVector3d(0.0, 0.0, -1.0));
}

TEST(Triangle, HitWritesDistanceNormalAndTextureCoordinates)
{
    // The three corner normals differ and two are not of unit length, so the test sees both the
    // blending and the final normalising.
    PvSmoothTriangle t(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGeVector3d(0, 0, 1),
                       OdGeVector3d(1, 0, 1), OdGeVector3d(0, 1, 1), {0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0});
    Matte m;
    t.setMaterial(&m);
    Scene scene;
    ShadeRecord record(scene);
    double tmin = 0.0;
    ASSERT_TRUE(t.hit(down(0.25, 0.5, 2.0), tmin, record));
    EXPECT_DOUBLE_EQ(tmin, 2.0);
    // The corners carry (0, 0), (1, 0) and (0, 1), so u and v equal the weights of the second and
    // third corner, 0.25 and 0.5.
    EXPECT_DOUBLE_EQ(record.u, 0.25);
    EXPECT_DOUBLE_EQ(record.v, 0.5);
    EXPECT_NEAR(record.normal.length(), 1.0, 1e-12);
    // The weights 0.25, 0.25 and 0.5 blend the corner normals to (0.25, 0.5, 1). Its length is the
    // square root of 0.0625 + 0.25 + 1, and x is divided by that.
    EXPECT_NEAR(record.normal.x, 0.25 / std::sqrt(0.25 * 0.25 + 0.25 + 1.0), 1e-12);
    EXPECT_EQ(record.material, &m);
    double ts = 0.0;
    ASSERT_TRUE(t.shadowHit(down(0.25, 0.5, 2.0), ts));
    EXPECT_DOUBLE_EQ(ts, 2.0);
}

TEST(Triangle, EdgesDistancesAndParallelRays)
{
    auto t = flatTriangle(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0));
    Scene scene;
    struct Case {
        OdGeRay3d ray;
        bool hit, shadow;
    };
    // hit and shadow are listed apart because the two tests differ at very short distances, where
    // a shadow ray must not find the surface it starts from.
    const Case cases[] = {
        {down(0.5, 0.5, 1.0), true, true},     // on the edge between the two far corners: beta + gamma = 1
        {down(0.0, 0.0, 1.0), true, true},     // a corner
        {down(0.6, 0.6, 1.0), false, false},   // past the edge
        {down(0.25, 0.25, 1e-10), true, false},  // exactly 1e-10 away: a hit, not a shadow
        {down(0.25, 0.25, -1.0), false, false},  // behind the origin
        {OdGeRay3d(OdGePoint3d(-1, 0.2, 0), OdGeVector3d(1, 0, 0)), false, false},  // in the plane
        {OdGeRay3d(OdGePoint3d(-1, 0.2, 1), OdGeVector3d(1, 0, 0)), false, false},  // parallel above it
    };
    for (const Case& c : cases) {
        ShadeRecord record(scene);
        double t1 = 0.0, t2 = 0.0;
        EXPECT_EQ(t->hit(c.ray, t1, record), c.hit) << c.ray.pointOnLine().x << "," << c.ray.pointOnLine().z;
        EXPECT_EQ(t->shadowHit(c.ray, t2), c.shadow) << c.ray.pointOnLine().x << "," << c.ray.pointOnLine().z;
    }
    const BoundingBox box = t->getBoundingBox();
    // The box is padded by 1e-7 on every side, so even this triangle, flat in z = 0, has a box
    // with some thickness.
    EXPECT_DOUBLE_EQ(box.x0, -1e-7);
    EXPECT_DOUBLE_EQ(box.y1, 1.0 + 1e-7);
    EXPECT_DOUBLE_EQ(box.z1, 1e-7);
}

TEST(Composite, TheNearerMemberWinsAndBringsItsMaterial)
{
    Matte near, far;
    auto a = flatTriangle(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0));
    auto b = flatTriangle(OdGePoint3d(0, 0, 1), OdGePoint3d(1, 0, 1), OdGePoint3d(0, 1, 1));
    a->setMaterial(&far);
    b->setMaterial(&near);
    PvCompositeEntity composite;
    // The farther triangle goes in first, so a composite that stopped at its first hit would
    // answer 3 instead of 2.
    composite.addObject(a);
    composite.addObject(b);
    Scene scene;
    ShadeRecord record(scene);
    double t = 0.0;
    ASSERT_TRUE(composite.hit(down(0.2, 0.2, 3.0), t, record));
    EXPECT_DOUBLE_EQ(t, 2.0);
    EXPECT_FLOAT_EQ(record.t, 2.0f);
    // The material travels in the record. The composite's own material stays null, so rays do not
    // affect each other through it.
    EXPECT_EQ(record.material, &near);
    EXPECT_EQ(composite.getMaterial(), nullptr);  // nothing shared changes while tracing
    double ts = 0.0;
    ASSERT_TRUE(composite.shadowHit(down(0.2, 0.2, 3.0), ts));
    EXPECT_DOUBLE_EQ(ts, 2.0);
    // x + y = 4 lies far outside both triangles, and the record still holds the earlier hit, so
    // only the return value counts here.
    EXPECT_FALSE(composite.hit(down(2.0, 2.0, 3.0), t, record));
}

TEST(Grid, AFlatGridHasOneLayerOfCells)
{
    PvGrid grid;
    // The two triangles share the diagonal x + y = 10 and together cover a 10 x 10 square at z =
    // 5.
    grid.addObject(flatTriangle(OdGePoint3d(0, 0, 5), OdGePoint3d(10, 0, 5), OdGePoint3d(0, 10, 5)));
    grid.addObject(flatTriangle(OdGePoint3d(10, 0, 5), OdGePoint3d(10, 10, 5), OdGePoint3d(0, 10, 5)));
    grid.setupCells();
    const BoundingBox box = grid.getBoundingBox();
    // Each triangle pads its box by 1e-7 and the grid adds another 1e-5 on each side, which gives
    // a thickness of 2.02e-5 rather than zero.
    EXPECT_NEAR(box.z1 - box.z0, 2 * (1e-7 + 1e-5), 1e-15);
    const double w = 10.0 + 2 * (1e-7 + 1e-5);
    // s is the edge of a cube holding the box's volume divided by its two members, here about
    // 0.1003.
    const double s = std::cbrt(w * w * (box.z1 - box.z0) / 2.0);
    const auto counts = grid.cellCounts();
    // Two cells for each length s, cut to an integer, plus one: 20.00004 / 0.1003 is about 199.3,
    // so 200 cells. In z the quotient is about 0.0004, and only the added one keeps a layer there.
    EXPECT_EQ(counts[0], int(2 * w / s) + 1);
    EXPECT_EQ(counts[1], int(2 * w / s) + 1);
    EXPECT_EQ(counts[2], int(2 * (box.z1 - box.z0) / s) + 1);
    Scene scene;
    ShadeRecord record(scene);
    double t = 0.0;
    // (7, 7) lies past the diagonal, so the second triangle has to be the one found.
    ASSERT_TRUE(grid.hit(down(7.0, 7.0, 8.0), t, record));
    EXPECT_DOUBLE_EQ(t, 3.0);
    EXPECT_FALSE(grid.hit(down(11.0, 7.0, 8.0), t, record));
    // The ray starts below the square and goes down, so the square is behind it although the line
    // crosses it.
    EXPECT_FALSE(grid.hit(down(7.0, 7.0, 4.0), t, record));
}

TEST(Grid, ARayFromInsideStartsInItsOwnCell)
{
    PvGrid grid;
    Matte lower, upper;
    auto a = flatTriangle(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(0, 4, 0));
    auto b = flatTriangle(OdGePoint3d(0, 0, 4), OdGePoint3d(4, 0, 4), OdGePoint3d(0, 4, 4));
    a->setMaterial(&lower);
    b->setMaterial(&upper);
    grid.addObject(a);
    grid.addObject(b);
    grid.setupCells();
    Scene scene;
    ShadeRecord record(scene);
    double t = 0.0;
    // From between the two planes looking down: the lower one, never the upper one behind the origin.
    ASSERT_TRUE(grid.hit(down(1.0, 1.0, 2.0), t, record));
    EXPECT_DOUBLE_EQ(t, 2.0);
    EXPECT_EQ(record.material, &lower);
    // The same origin with the opposite direction has to find the other triangle, so the cell walk
    // must work towards +z as well.
    ASSERT_TRUE(grid.hit(OdGeRay3d(OdGePoint3d(1, 1, 2), OdGeVector3d(0, 0, 1)), t, record));
    EXPECT_EQ(record.material, &upper);
    double ts = 0.0;
    EXPECT_TRUE(grid.shadowHit(down(1.0, 1.0, 2.0), ts));
    EXPECT_DOUBLE_EQ(ts, 2.0);
}

// The grid has to find what a plain list of the same triangles finds, ray for ray.
TEST(Grid, FindsTheSameNearestHitsAsAPlainList)
{
    // The fixed seed gives the engine the same number sequence in each run, so a failing ray
    // number can be traced again.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(-10.0, 10.0), small(-1.5, 1.5);
    PvGrid grid;
    PvCompositeEntity list;
    std::vector<std::unique_ptr<Matte>> materials;
    for (int i = 0; i < 300; ++i) {
        const OdGePoint3d p(coord(random), coord(random), coord(random));
        auto t = flatTriangle(p, p + OdGeVector3d(small(random), small(random), small(random)),
                              p + OdGeVector3d(small(random), small(random), small(random)));
        // Each triangle gets a material of its own, so comparing material pointers later tells
        // which triangle was hit. The pointers stay valid when the vector grows, since it moves
        // only the unique_ptrs.
        materials.push_back(std::make_unique<Matte>());
        t->setMaterial(materials.back().get());
        // Both containers hold the same triangle objects, so a difference can only come from the
        // search.
        grid.addObject(t);
        list.addObject(t);
    }
    grid.setupCells();
    Scene scene;
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        // Every third ray starts among the triangles and the rest at z = 40, outside the grid, so
        // both ways of entering the cells are used.
        const OdGePoint3d origin = i % 3 == 0 ? OdGePoint3d(coord(random), coord(random), coord(random))
                                              : OdGePoint3d(coord(random) * 3, coord(random) * 3, 40.0);
        const OdGePoint3d aim(coord(random), coord(random), coord(random));
        const OdGeRay3d ray(origin, (aim - origin).normal());
        ShadeRecord a(scene), b(scene);
        double ta = 0.0, tb = 0.0;
        const bool ha = grid.hit(ray, ta, a), hb = list.hit(ray, tb, b);
        ASSERT_EQ(ha, hb) << "ray " << i;
        double sa = 0.0, sb = 0.0;
        ASSERT_EQ(grid.shadowHit(ray, sa), list.shadowHit(ray, sb)) << "ray " << i;
        // After a miss there is no distance or material to compare.
        if (!ha) continue;
        ++hits;
        EXPECT_NEAR(ta, tb, 1e-9) << "ray " << i;
        EXPECT_EQ(a.material, b.material) << "ray " << i;
    }
    // Agreement on misses alone would prove little, so more than 300 of the 3000 rays must hit
    // something.
    EXPECT_GT(hits, 300);
}

TEST(Grid, NoCellsWithoutMembersAndNoHitBeforeSetup)
{
    PvGrid empty;
    empty.setupCells();
    EXPECT_EQ(empty.cellCounts()[0], 0);
    PvGrid grid;
    grid.addObject(flatTriangle(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0)));
    Scene scene;
    ShadeRecord record(scene);
    double t = 0.0;
    // Members are not found until setupCells has sorted them into cells; the same ray hits right
    // after it.
    EXPECT_FALSE(grid.hit(down(0.2, 0.2, 1.0), t, record));
    grid.setupCells();
    EXPECT_TRUE(grid.hit(down(0.2, 0.2, 1.0), t, record));
}

}  // namespace
