// Points, vectors, tolerances and matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "Ge/GeLine3d.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "ge_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(GeTol, DefaultsAndGlobal) {
  EXPECT_EQ(OdGeTol().equalPoint(), 1e-10);
  EXPECT_EQ(OdGeTol().equalVector(), 1e-10);
  EXPECT_EQ(OdGeContext::gTol.equalPoint(), 1e-10);
  EXPECT_EQ(OdGeContext::gTol.equalVector(), 1e-10);
  // Points within equalPoint are equal, a hair beyond is not.
  EXPECT_TRUE(OdGePoint3d(1, 2, 3).isEqualTo(OdGePoint3d(1, 2, 3 + 0.9e-10)));
  EXPECT_FALSE(OdGePoint3d(1, 2, 3).isEqualTo(OdGePoint3d(1, 2, 3 + 1.1e-10)));
  EXPECT_TRUE(OdGePoint3d(1, 2, 3).isEqualTo(OdGePoint3d(1, 2, 3.5), OdGeTol(0.6)));
  EXPECT_TRUE(OdGePoint2d(1, 2) == OdGePoint2d(1, 2 + 1e-11));
}

struct AngleCase {
  OdGeVector3d from, to, ref;
  double expected;
};

TEST(GeVector3d, AngleToWithReferenceIsCounterClockwiseInZeroTwoPi) {
  const AngleCase cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2},
      {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi},
      {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.0},
      {{1, 0, 0}, {1, -1, 0}, {0, 0, 1}, 7 * kPi / 4},
      {{2, 2, 0}, {-1, 1, 0}, {0, 0, 1}, kPi / 2},
      // Turning about Y carries Z onto X, so X reaches Z only after three quarters.
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 3 * kPi / 2},
      {{0, 3, 0}, {0, 0, 5}, {1, 0, 0}, kPi / 2},
      // A reference that is not the normal of the two still picks the side.
      {{1, 0, 0}, {0, 1, 0}, {0.3, -0.2, 0.1}, kPi / 2},
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0.0},
  };
  for (const AngleCase& c : cases) {
    const double a = c.from.angleTo(c.to, c.ref);
    EXPECT_NEAR(a, c.expected, 1e-12) << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << ","
                                      << c.to.y << "," << c.to.z;
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * kPi);
  }
  // The one-vector form is unsigned.
  EXPECT_NEAR(OdGeVector3d(1, 0, 0).angleTo(OdGeVector3d(1, -1, 0)), kPi / 4, 1e-15);
  EXPECT_EQ(OdGeVector3d().angleTo(OdGeVector3d(1, 0, 0)), 0.0);
  // Just clockwise of the start stays below 2 pi.
  const double tiny = OdGeVector3d(1, 0, 0).angleTo(OdGeVector3d(1, -1e-300, 0), OdGeVector3d::kZAxis);
  EXPECT_LT(tiny, 2 * kPi);
}

TEST(GeVector2d, AnglesAndPerpendicular) {
  EXPECT_NEAR(OdGeVector2d(0, -2).angle(), 3 * kPi / 2, 1e-15);
  EXPECT_NEAR(OdGeVector2d(1, 0).angleTo(OdGeVector2d(0, -1)), 3 * kPi / 2, 1e-15);
  EXPECT_NEAR(OdGeVector2d(1, 1).angleTo(OdGeVector2d(-1, 1)), kPi / 2, 1e-15);
  EXPECT_TRUE(near2(OdGeVector2d(3, 4).perpVector(), OdGeVector2d(-4, 3)));
  OdGeVector2d v(1, 0);
  v.rotateBy(kPi / 2);
  EXPECT_TRUE(near2(v, OdGeVector2d(0, 1), 1e-15));
  EXPECT_EQ(OdGeVector2d(2, 0).negate().x, -2.0);
}

TEST(GeVector3d, PerpVectorFollowsTheArbitraryAxisRule) {
  EXPECT_TRUE(near3(OdGeVector3d::kZAxis.perpVector(), OdGeVector3d::kXAxis));
  EXPECT_TRUE(near3(OdGeVector3d(0, 0, -1).perpVector(), OdGeVector3d(-1, 0, 0)));
  EXPECT_TRUE(near3(OdGeVector3d(1, 0, 0).perpVector(), OdGeVector3d(0, 1, 0)));
  const OdGeVector3d v(3, -2, 7);
  const OdGeVector3d p = v.perpVector();
  EXPECT_NEAR(p.dotProduct(v), 0.0, 1e-12);
  EXPECT_NEAR(p.length(), v.length(), 1e-12);
  EXPECT_TRUE(OdGeVector3d().perpVector().isZeroLength());
}

TEST(GeVector3d, ZeroLengthNormalizeThrowsInsteadOfNaN) {
  EXPECT_EQ(odErrorCode([] { OdGeVector3d().normalize(); }), eDegenerateGeometry);
  EXPECT_EQ(odErrorCode([] { OdGeVector3d(1e-11, 0, 0).normal(); }), eDegenerateGeometry);
  EXPECT_EQ(odErrorCode([] { OdGeVector2d().normal(); }), eDegenerateGeometry);
  EXPECT_EQ(odErrorCode([] { OdGeVector3d(1, 0, 0).rotateBy(1.0, OdGeVector3d()); }), eDegenerateGeometry);
  // A tolerance of its own lets a tiny vector through.
  EXPECT_TRUE(near3(OdGeVector3d(1e-11, 0, 0).normal(OdGeTol(0.0)), OdGeVector3d::kXAxis));
  EXPECT_TRUE(near3(OdGeVector3d(0, 3, 4).normal(), OdGeVector3d(0, 0.6, 0.8)));
}

TEST(GeVector3d, DirectionPredicates) {
  const OdGeVector3d x(2, 0, 0);
  EXPECT_TRUE(x.isParallelTo(OdGeVector3d(-5, 0, 0)));
  EXPECT_TRUE(x.isCodirectionalTo(OdGeVector3d(7, 1e-11, 0)));
  EXPECT_FALSE(x.isCodirectionalTo(OdGeVector3d(-5, 0, 0)));
  EXPECT_FALSE(x.isParallelTo(OdGeVector3d(1, 1e-6, 0)));
  EXPECT_TRUE(x.isParallelTo(OdGeVector3d(1, 1e-6, 0), OdGeTol(1e-5)));
  EXPECT_TRUE(x.isPerpendicularTo(OdGeVector3d(0, 0, 3)));
  // A zero vector is neither parallel nor perpendicular to anything.
  EXPECT_FALSE(OdGeVector3d().isParallelTo(x));
  EXPECT_FALSE(x.isCodirectionalTo(OdGeVector3d()));
  EXPECT_FALSE(OdGeVector3d().isPerpendicularTo(x));
  // Below a negative tolerance a zero vector is not of zero length, and has no direction.
  EXPECT_EQ(odErrorCode([&] { x.isParallelTo(OdGeVector3d(), OdGeTol(-1.0)); }), eDegenerateGeometry);
  EXPECT_TRUE(OdGeVector3d(1e-11, 0, 0).isZeroLength());
  EXPECT_NEAR(OdGeVector3d(1, 2, 2).length(), 3.0, 1e-15);
  EXPECT_TRUE(near3(OdGeVector3d(1, 0, 0).crossProduct(OdGeVector3d(0, 1, 0)), OdGeVector3d(0, 0, 1)));
  EXPECT_EQ(OdGeVector3d(1, 2, 3).dotProduct(OdGeVector3d(4, -5, 6)), 12.0);
}

TEST(GeVector3d, RotateProjectAndAngleOnPlane) {
  OdGeVector3d v(1, 0, 0);
  v.rotateBy(kPi / 2, OdGeVector3d(0, 0, 5));
  EXPECT_TRUE(near3(v, OdGeVector3d(0, 1, 0), 1e-15));
  OdGeVector3d w(0, 1, 0);
  w.rotateBy(2 * kPi / 3, OdGeVector3d(1, 1, 1));  // a third of a turn about the diagonal: Y -> Z
  EXPECT_TRUE(near3(w, OdGeVector3d(0, 0, 1), 1e-15));
  EXPECT_TRUE(near3(OdGeVector3d(1, 2, 3).orthoProject(OdGeVector3d(0, 0, 9)), OdGeVector3d(1, 2, 0)));
  OdGePoint3d p(2, 0, 0);
  p.rotateBy(kPi, OdGeVector3d::kZAxis, OdGePoint3d(1, 0, 0));
  EXPECT_TRUE(near3(p, OdGePoint3d(0, 0, 0), 1e-15));
  // The plane with normal Z has the X axis first.
  EXPECT_NEAR(OdGeVector3d(0, -1, 7).angleOnPlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis)), 3 * kPi / 2, 1e-15);
  EXPECT_EQ(OdGeVector3d(0, 0, 7).angleOnPlane(OdGePlane::kXYPlane), 0.0);
}

// Expected values below were worked out by hand: M = R * S * T with T a translation by (1, 2, 3),
// S a scaling by 2 about the origin and R a quarter turn about Z through (1, 0, 0).
TEST(GeMatrix3d, ProductsInverseAndDeterminant) {
  const OdGeMatrix3d t = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  const OdGeMatrix3d s = OdGeMatrix3d::scaling(2.0);
  const OdGeMatrix3d r = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(1, 0, 0));
  const OdGeMatrix3d m = r * s * t;
  struct { OdGePoint3d in, out; } cases[] = {
      {{1, 1, 1}, {-5, 3, 8}},  // (2,3,4) -> (4,6,8) -> (1 - 6, 3, 8)
      {{0, 0, 0}, {-3, 1, 6}},  // (1,2,3) -> (2,4,6) -> (1 - 4, 1, 6)
      {{-1, -2, -3}, {1, -1, 0}},
  };
  const OdGeMatrix3d inv = m.inverse();
  for (const auto& c : cases) {
    EXPECT_TRUE(near3(m * c.in, c.out, 1e-12));
    EXPECT_TRUE(near3(inv * c.out, c.in, 1e-12));
    OdGePoint3d p = c.in;
    EXPECT_TRUE(near3(p.transformBy(m), c.out, 1e-12));
  }
  // Vectors ignore the translation.
  EXPECT_TRUE(near3(m * OdGeVector3d(1, 0, 0), OdGeVector3d(0, 2, 0), 1e-12));
  EXPECT_NEAR(m.det(), 8.0, 1e-12);
  EXPECT_TRUE((m * inv).isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_TRUE(OdGeMatrix3d(m).preMultBy(inv).isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_TRUE(OdGeMatrix3d(t).postMultBy(s).isEqualTo(t * s));
  EXPECT_NEAR(m.scale(), 2.0, 1e-12);
  EXPECT_TRUE(m.isUniScaledOrtho());
  EXPECT_FALSE(OdGeMatrix3d::scaling(OdGeScale3d(1, 2, 1)).isUniScaledOrtho());
  EXPECT_TRUE(near3(m.transpose().transpose() * OdGePoint3d(1, 1, 1), OdGePoint3d(-5, 3, 8), 1e-12));
}

// Products sum each entry from 0 in the order of k, no more and no less rounded than that: checked bit for
// bit against the plain sum, signed zeros included.
TEST(GeMatrix3d, ProductsRoundAsThePlainSum) {
  OdGeMatrix3d a = OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 2, 3), OdGePoint3d(1e3, -7, 0.1));
  a.entry[3][0] = 1e-17;
  a.entry[0][2] = -0.0;
  OdGeMatrix3d b = OdGeMatrix3d::scaling(OdGeScale3d(1.0 / 3.0, 7e8, -0.0)) * OdGeMatrix3d::translation(OdGeVector3d(0.1, 0.2, 0.3));
  b.entry[2][1] = 1e300;
  for (const auto& [l, r] : {std::pair(a, b), std::pair(b, a), std::pair(a, a)}) {
    OdGeMatrix3d plain;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double s = 0.0;
        for (int k = 0; k < 4; ++k) s += l.entry[i][k] * r.entry[k][j];
        plain.entry[i][j] = s;
      }
    const OdGeMatrix3d products[] = {l * r, OdGeMatrix3d(l).postMultBy(r), OdGeMatrix3d(r).preMultBy(l),
                                     OdGeMatrix3d().setToProduct(l, r)};
    for (const OdGeMatrix3d& p : products)
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          EXPECT_EQ(std::memcmp(&p.entry[i][j], &plain.entry[i][j], sizeof(double)), 0) << i << "," << j;
        }
  }
}

TEST(GeMatrix3d, SingularInverseThrowsAndLeavesTheMatrix) {
  OdGeMatrix3d flat = OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 0));
  const OdGeMatrix3d before = flat;
  EXPECT_EQ(odErrorCode([&] { flat.invert(); }), eDegenerateGeometry);
  EXPECT_TRUE(flat.isEqualTo(before));
  EXPECT_TRUE(flat.isSingular());
  EXPECT_EQ(odErrorCode([] { OdGeMatrix2d m; m.entry[0][0] = 0.0; m.inverse(); }), eDegenerateGeometry);
  // A small but regular matrix still inverts.
  const OdGeMatrix3d small = OdGeMatrix3d::scaling(1e-6);
  EXPECT_TRUE(near3(small.inverse() * OdGePoint3d(1e-6, 0, 0), OdGePoint3d(1, 0, 0), 1e-12));
}

// A translation inverts to exactly the numbers the elimination gives (0 - t, so never -0), on either side
// of the offsets that take a shorter way, and a NaN goes through.
TEST(GeMatrix3d, TranslationInverseMatchesTheElimination) {
  const double offsets[] = {0.0, -0.0, 1e-300, -3.25, 7e12, 9.99e12, 1e13, -5e13, 9e13};
  for (double t : offsets) {
    SCOPED_TRACE(t);
    OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(t, -t, 2.5));
    m.entry[0][1] = -0.0;  // still the identity on the axes
    const OdGeMatrix3d inv = m.inverse();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        const double expected = (i == j) ? 1.0 : (j == 3 && i < 3 ? 0.0 - m.entry[i][3] : 0.0);
        EXPECT_EQ(inv.entry[i][j], expected) << i << "," << j;
        EXPECT_EQ(std::signbit(inv.entry[i][j]), std::signbit(expected)) << i << "," << j;
      }
  }
  // Offsets that dwarf the axes (a lift to 1e99 and back) leave the matrix regular: its inverse takes them
  // off again, through a turn as well; a flat matrix stays singular however far it is moved.
  for (double far : {2e14, 1e99}) {
    SCOPED_TRACE(far);
    const OdGeMatrix3d lift = OdGeMatrix3d::translation(OdGeVector3d(0, far, -far)).inverse();
    EXPECT_EQ(lift.entry[1][3], -far);
    EXPECT_EQ(lift.entry[2][3], far);
    EXPECT_EQ(lift.entry[0][0], 1.0);
    OdGeMatrix3d turned = OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis);
    turned.entry[2][3] = far;
    EXPECT_TRUE(near3(turned.inverse() * OdGePoint3d(std::cos(0.5), std::sin(0.5), far), OdGePoint3d(1, 0, 0), 1e-12));
    OdGeMatrix3d flat = OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 0));
    flat.entry[2][3] = far;
    EXPECT_EQ(odErrorCode([&] { flat.inverse(); }), eDegenerateGeometry);
  }
  const OdGeMatrix3d nan = OdGeMatrix3d::translation(OdGeVector3d(std::nan(""), 0, 0)).inverse();
  EXPECT_TRUE(std::isnan(nan.entry[0][3]));
  EXPECT_EQ(nan.entry[1][3], 0.0);
  // A point through a projective bottom row is divided; w 0 is refused.
  OdGeMatrix3d w = OdGeMatrix3d::kIdentity;
  w.entry[3][3] = 2.0;
  EXPECT_TRUE(near3(w * OdGePoint3d(2, 4, 6), OdGePoint3d(1, 2, 3), 0.0));
  w.entry[3][3] = 0.0;
  EXPECT_EQ(odErrorCode([&] { OdGePoint3d p = w * OdGePoint3d(1, 1, 1); (void)p; }), eInvalidInput);
}

TEST(GeMatrix3d, AlignCoordSysMapsFrameOntoFrame) {
  // From the frame at (1,2,3) with axes Y, -X, Z to the world: local (2,5,0) is world (-4,4,3).
  const OdGeMatrix3d m = OdGeMatrix3d::alignCoordSys(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0),
                                                     OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 0, 1), OdGePoint3d(),
                                                     OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  EXPECT_TRUE(near3(m * OdGePoint3d(-4, 4, 3), OdGePoint3d(2, 5, 0), 1e-12));
  EXPECT_TRUE(near3(m * OdGePoint3d(1, 2, 3), OdGePoint3d(0, 0, 0), 1e-12));
  EXPECT_TRUE(near3(m * OdGeVector3d(0, 1, 0), OdGeVector3d(1, 0, 0), 1e-12));
  // Axes of other lengths scale: the from-frame's x axis (2,0,0) lands on the to-frame's (0,0,3).
  const OdGeMatrix3d k = OdGeMatrix3d::alignCoordSys(OdGePoint3d(), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 0),
                                                     OdGeVector3d(0, 0, 1), OdGePoint3d(5, 5, 5), OdGeVector3d(0, 0, 3),
                                                     OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
  EXPECT_TRUE(near3(k * OdGePoint3d(2, 0, 0), OdGePoint3d(5, 5, 8), 1e-12));
  EXPECT_TRUE(near3(k * OdGePoint3d(1, 1, 1), OdGePoint3d(6, 6, 6.5), 1e-12));
  // A flat from-frame cannot be aligned.
  EXPECT_EQ(odErrorCode([] {
              OdGeMatrix3d().setToAlignCoordSys(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d(2, 0, 0),
                                                OdGeVector3d::kZAxis, OdGePoint3d(), OdGeVector3d::kXAxis,
                                                OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
            }),
            eDegenerateGeometry);
}

TEST(GeMatrix3d, CoordSystemsMirroringAndPlanes) {
  OdGeMatrix3d cs;
  cs.setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0));
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  cs.getCoordSystem(o, x, y, z);
  EXPECT_TRUE(near3(o, OdGePoint3d(1, 2, 3)));
  EXPECT_TRUE(near3(z, OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(near3(cs * OdGePoint3d(1, 0, 0), OdGePoint3d(1, 3, 3)));
  EXPECT_TRUE(near3(cs.translation(), OdGeVector3d(1, 2, 3)));

  // Mirroring in the plane x = 2, in a point and in a line.
  const OdGeMatrix3d mp = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(2, 0, 0), OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(near3(mp * OdGePoint3d(5, 1, 1), OdGePoint3d(-1, 1, 1), 1e-12));
  EXPECT_NEAR(mp.det(), -1.0, 1e-12);
  EXPECT_TRUE(near3(OdGeMatrix3d::mirroring(OdGePoint3d(1, 1, 1)) * OdGePoint3d(3, 0, 1), OdGePoint3d(-1, 2, 1)));
  EXPECT_TRUE(near3(OdGeMatrix3d::mirroring(OdGeLine3d(OdGePoint3d(), OdGeVector3d::kZAxis)) * OdGePoint3d(1, 2, 3),
                    OdGePoint3d(-1, -2, 3), 1e-12));

  // Plane systems: the plane with normal -Z has -X as its first axis; world to plane inverts it.
  const OdGeMatrix3d p2w = OdGeMatrix3d::planeToWorld(OdGeVector3d(0, 0, -1));
  EXPECT_TRUE(near3(p2w * OdGePoint3d(1, 0, 0), OdGePoint3d(-1, 0, 0), 1e-12));
  EXPECT_TRUE(near3(p2w * OdGePoint3d(0, 1, 0), OdGePoint3d(0, 1, 0), 1e-12));
  EXPECT_TRUE((OdGeMatrix3d::worldToPlane(OdGeVector3d(0, 0, -1)) * p2w).isEqualTo(OdGeMatrix3d::kIdentity));
  const OdGePlane tilted(OdGePoint3d(1, 1, 1), OdGeVector3d(1, 1, 0));
  EXPECT_TRUE(near3(OdGeMatrix3d::worldToPlane(tilted) * OdGePoint3d(1, 1, 1), OdGePoint3d(0, 0, 0), 1e-12));
  EXPECT_NEAR((OdGeMatrix3d::worldToPlane(tilted) * OdGePoint3d(2, 2, 1)).z, std::sqrt(2.0), 1e-12);
  EXPECT_EQ(odErrorCode([] { OdGeMatrix3d::planeToWorld(OdGeVector3d()); }), eDegenerateGeometry);

  // Parallel projection onto z = 1 along (1, 0, -1).
  const OdGeMatrix3d proj = OdGeMatrix3d::projection(OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis),
                                                     OdGeVector3d(1, 0, -1));
  EXPECT_TRUE(near3(proj * OdGePoint3d(0, 0, 3), OdGePoint3d(2, 0, 1), 1e-12));
}

TEST(GeMatrix2d, RotationMirroringAndAlign) {
  const OdGeMatrix2d r = OdGeMatrix2d::rotation(kPi / 2, OdGePoint2d(1, 1));
  EXPECT_TRUE(near2(r * OdGePoint2d(2, 1), OdGePoint2d(1, 2), 1e-15));
  EXPECT_TRUE(near2(r * OdGeVector2d(1, 0), OdGeVector2d(0, 1), 1e-15));
  const OdGeMatrix2d m = OdGeMatrix2d::mirroring(OdGePoint2d(0, 1), OdGeVector2d(1, 1));  // the line y = x + 1
  EXPECT_TRUE(near2(m * OdGePoint2d(0, 0), OdGePoint2d(-1, 1), 1e-15));
  EXPECT_NEAR(m.det(), -1.0, 1e-15);
  const OdGeMatrix2d a = OdGeMatrix2d::alignCoordSys(OdGePoint2d(1, 0), OdGeVector2d(0, 1), OdGeVector2d(-1, 0),
                                                     OdGePoint2d(), OdGeVector2d::kXAxis, OdGeVector2d::kYAxis);
  EXPECT_TRUE(near2(a * OdGePoint2d(1, 2), OdGePoint2d(2, 0), 1e-15));
  EXPECT_TRUE(near2((a * a.inverse()) * OdGePoint2d(3, 4), OdGePoint2d(3, 4), 1e-14));
  EXPECT_TRUE(near2(OdGeMatrix2d::scaling(3.0, OdGePoint2d(1, 1)) * OdGePoint2d(2, 1), OdGePoint2d(4, 1)));
}

}  // namespace
