// Vectors, matrices and the geometric functions.
#include <gtest/gtest.h>

#include <cmath>

#include "GLMath.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The tolerance is absolute and applies to each component by itself, not to the distance between
// the points.
void expectNear(const GLVector& a, const GLVector& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// With x and y both smaller than 1/64 in size the result is the Y axis crossed with n, otherwise
// the Z axis crossed with n, at unit length. For (0, 0, 1) that is Y x n = (1, 0, 0); for (0,
// 1/64, 1) it is Z x n = (-1/64, 0, 0), normalized to (-1, 0, 0).
TEST(Math, PerpendicularByTheOneSixtyFourthRule) {
    const double e = 1.0 / 64;
    struct Case {
        GLVector n, expected;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{e, 0, 1}, {0, 1, 0}},                                                  // exactly 1/64 takes the second rule
        {{e * 0.99, 0, 1}, {1 / std::hypot(1, e * 0.99), 0, -e * 0.99 / std::hypot(1, e * 0.99)}},
        {{0, e, 1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n.x << " " << c.n.y << " " << c.n.z);
        expectNear(c.n.perpendicular(), c.expected);
    }
}

TEST(Math, MatrixSettersAndInvertTranslation) {
    GLMatrix m;
    m.setTranslation(1, 2, 3);
    // Works on a copy, so m keeps its translation (1, 2, 3) for the cases below.
    EXPECT_EQ(GLMatrix(m).invertTranslation().m[12], -1);
    EXPECT_EQ(GLMatrix(m).invertTranslation().m[14], -3);
    GLMatrix scaled = m;
    scaled.setScaleY(2);
    EXPECT_EQ(GLMatrix(scaled).invertTranslation(), scaled);  // a diagonal other than 1: unchanged
    GLMatrix turned = m;
    // Even a turn of 0.001 counts: the diagonal is then about 0.9999995, and the matrix must come
    // back with its translation not negated.
    turned.setRotationZ(1e-3);
    EXPECT_EQ(GLMatrix(turned).invertTranslation(), turned);

    // A rotation setter writes its four elements only.
    GLMatrix r = m;
    r.setScaleX(5);
    // A quarter turn puts the sine, 1, in m6 and -1 in m9, while the scale in m0 and the
    // translation in m12 survive.
    r.setRotationX(kPi / 2);
    EXPECT_EQ(r.m[0], 5);
    EXPECT_EQ(r.m[12], 1);
    EXPECT_NEAR(r.m[6], 1, 1e-15);
    EXPECT_NEAR(r.m[9], -1, 1e-15);

    // Row vectors on the left: the translation applies last, in m12..m14.
    GLMatrix rz;
    rz.setRotationZ(kPi / 2);
    GLMatrix t;
    t.setTranslation(10, 0, 0);
    GLVector p(1, 0, 0);
    // The point turns to (0, 1, 0) and then moves to (10, 1, 0). With the factors swapped it would
    // move to (11, 0, 0) first and end at (0, 11, 0). transformVector below leaves the translation
    // out.
    p.transformPoint(rz * t);
    expectNear(p, {10, 1, 0});
    GLVector d(1, 0, 0);
    d.transformVector(rz * t);
    expectNear(d, {0, 1, 0});
    // multiply may take the matrix itself.
    GLMatrix s;
    s.setScale(3);
    s.multiply(s);
    EXPECT_EQ(s.m[0], 9);
}

TEST(Math, TriangleNormalAndAngles) {
    GLVector n;
    EXPECT_TRUE(TriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, n));
    expectNear(n, {0, 0, 1});
    GLVector line[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    // Points on one line have no normal. The function reports that and still overwrites n, which
    // held (0, 0, 1) from the call above, with (0, 0, -1).
    EXPECT_FALSE(TriangleNormal(line, n));
    EXPECT_EQ(n, GLVector(0, 0, -1));

    EXPECT_NEAR(VectorAngleAbout(GLXAxis, GLYAxis, GLZAxis), kPi / 2, 1e-15);
    // The angle runs counter-clockwise about the given axis, from 0 up to a full turn, so
    // reversing the axis makes 270 degrees of 90. VectorAngle has no axis and gives the smaller
    // angle.
    EXPECT_NEAR(VectorAngleAbout(GLXAxis, GLYAxis, GLVector(0, 0, -1)), 3 * kPi / 2, 1e-15);
    EXPECT_NEAR(VectorAngle(GLXAxis, GLVector(-2, 0, 0)), kPi, 1e-15);
    // The wider tolerance leaves room for an arc cosine: near 1, an error of 1e-16 in the cosine
    // already shifts the angle by about 1.5e-8.
    EXPECT_NEAR(VectorAngle(GLVector(1, 1, 0), GLVector(3, 3, 0)), 0, 1e-7);
}

TEST(Math, ZeroVectorsGiveNoNaN) {
    GLVector zero;
    zero.normalize();
    EXPECT_EQ(zero, GLVector());
    EXPECT_EQ(VectorAngle(zero, GLXAxis), 0);
    EXPECT_EQ(VectorAngleAbout(GLXAxis, zero, GLZAxis), 0);
    GLVector x, y, z;
    MakeViewAxes(GLVector(), x, y, z);
    // For a zero normal the test fixes no particular axes, only that no component is NaN, as
    // dividing by the zero length would make it.
    for (const GLVector& v : {x, y, z}) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    GLVector p(1, 2, 3);
    p.moveToCoordinatePlane(GLVector());
    EXPECT_EQ(p, GLVector(1, 2, 3));
}

TEST(Math, SmallFunctions) {
    GLVector mid;
    Midpoint({0, 0, 0}, {2, 4, -6}, mid);
    EXPECT_EQ(mid, GLVector(1, 2, -3));
    EXPECT_EQ(PointDistance({1, 1, 1}, {4, 5, 1}), 5);
    // Both limits count as outside: a difference of exactly 1.0 and one of 0 answer true, while
    // 0.9 lies between them and answers false.
    EXPECT_TRUE(IsOutsideTolerance(0.5, 1.5, 1.0));
    EXPECT_FALSE(IsOutsideTolerance(0.5, 1.4, 1.0));
    EXPECT_TRUE(IsOutsideTolerance(0.5, 0.5, 1.0));
    GLVector at;
    // The diagonals of a 2 x 2 square at z = 5 cross in its centre. The parallel pair below has no
    // crossing and returns false.
    ASSERT_TRUE(IntersectLines({0, 0, 5}, {2, 2, 5}, {0, 2, 5}, {2, 0, 5}, at));
    expectNear(at, {1, 1, 5});
    EXPECT_FALSE(IntersectLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, at));
    GLVector p(1, 1, 4);
    // Slides the point along the given direction until z is 0: from z = 4 with a step of 2 that is
    // two steps back, so y becomes 1 - 2 * 1 = -1.
    p.moveToCoordinatePlane({0, 1, 2});
    expectNear(p, {1, -1, 0});
    EXPECT_EQ(GLVector(1, 2, 3).cross(GLVector(4, 5, 6)), GLVector(-3, 6, -3));
    // The cast selects the pointer constructor; a null pointer gives the zero vector.
    EXPECT_EQ(GLVector(static_cast<const GLVector*>(nullptr)), GLVector());
}

TEST(Math, AlignCoordSysCarriesFrameOntoFrame) {
    GLMatrix m;
    AlignCoordSysGL(m, {}, GLXAxis, GLYAxis, GLZAxis, {}, GLXAxis, GLYAxis, GLZAxis);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], GLMatrix().m[i], 1e-15) << i;
    AlignCoordSysGL(m, {}, GLXAxis, GLYAxis, GLZAxis, {1, 2, 3}, GLXAxis, GLYAxis, GLZAxis);
    GLMatrix t;
    t.setTranslation(1, 2, 3);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], t.m[i], 1e-15) << i;

    // Frames of several orientations: u X1 + v Y1 + w Z1 goes to P2 + u X2 + v Y2 + w Z2.
    const double s = std::sqrt(0.5);
    struct Frame {
        GLVector x, y, z;
    } frames[] = {
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{s, 0, -s}, {0, 1, 0}, {s, 0, s}},
        {{s, s, 0}, {0, 0, 1}, {s, -s, 0}},
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    for (const Frame& f : frames) {
        GLVector p2(5, -1, 2);
        // The source frame is the world frame, so the coordinates of local serve directly as u, v
        // and w. For the first frame (0.3, -2, 7) goes to (5 + 2, -1 + 0.3, 2 + 7) = (7, -0.7, 9).
        AlignCoordSysGL(m, {}, GLXAxis, GLYAxis, GLZAxis, p2, f.x, f.y, f.z);
        GLVector local(0.3, -2, 7);
        GLVector expected = p2;
        GLVector ux = f.x, vy = f.y, wz = f.z;
        ux *= local.x, vy *= local.y, wz *= local.z;
        expected += ux, expected += vy, expected += wz;
        local.transformPoint(m);
        expectNear(local, expected, 1e-12);
    }
}

TEST(Math, MakeViewAxes) {
    struct Case {
        GLVector n;
    } cases[] = {{{0, 0, 2}}, {{1, 1, 1}}, {{0, -3, 0}}, {{-1, 0, 0.001}}};
    for (const Case& c : cases) {
        GLVector x, y, z;
        MakeViewAxes(c.n, x, y, z);
        GLVector unit = c.n;
        unit.normalize();
        expectNear(z, unit, 1e-12);
        expectNear(x, c.n.perpendicular(), 1e-12);
        // The order z x x keeps the axes right-handed; x x z would point y the other way.
        expectNear(y, z.cross(x), 1e-12);
    }
    GLVector x, y, z;
    MakeViewAxes({0, 0, 2}, x, y, z);
    expectNear(x, GLXAxis), expectNear(y, GLYAxis), expectNear(z, GLZAxis);
}

TEST(Math, MatrixArrayAsAStack) {
    // Starts with no room and grows in steps of 10, so the first append brings the capacity to 10.
    GLMatrixArray stack(0, 10);
    EXPECT_EQ(stack.getCapacity(), 0u);
    GLMatrix a;
    a.setTranslation(1, 0, 0);
    EXPECT_EQ(stack.append(a), 0u);
    EXPECT_EQ(stack.getCapacity(), 10u);
    GLMatrix b;
    b.setScale(2);
    // Inserting at 0 pushes the earlier matrix up, which makes it the last one.
    stack.insertAt(0, b);
    EXPECT_EQ(*stack.at(0), b);
    EXPECT_EQ(*stack.last(), a);
    stack.removeLast();
    stack.removeLast();
    stack.removeLast();  // nothing left to remove
    EXPECT_EQ(stack.getCount(), 0u);
    EXPECT_EQ(stack.last(), nullptr);
    GLMatrixArray tiny(0, 0);  // a step below 1 grows by one
    for (int i = 0; i < 3; ++i) tiny.append(a);
    EXPECT_EQ(tiny.getCapacity(), 3u);
}

}  // namespace
