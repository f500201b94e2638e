// Intersections of the shapes with each other and with kit entities.
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GePlane.h"
#include "shapes_env.h"

namespace {

constexpr double kPi = 3.141592653589793;

OdDbEntityPtr kitLine(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdSmartPtr<OdDbLine> l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  return l;
}

// The points found, sorted by x then y, for comparison independent of order.
std::vector<OdGePoint3d> sorted(const OdGePoint3dArray& pts) {
  std::vector<OdGePoint3d> v(pts.begin(), pts.end());
  std::sort(v.begin(), v.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) {
    return std::fabs(a.x - b.x) > 1e-9 ? a.x < b.x : a.y < b.y;
  });
  return v;
}

}  // namespace

struct HitCase {
  const char* name;
  std::function<OdDbEntityPtr()> self;
  std::function<OdDbEntityPtr()> other;
  OdDb::Intersect type;
  std::vector<OdGePoint3d> want;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ShapeIntersections : public ::testing::TestWithParam<HitCase> {};

TEST_P(ShapeIntersections, FindTheExpectedPoints) {
  const HitCase& c = GetParam();
  OdDbEntityPtr self = c.self();
  OdDbEntityPtr other = c.other();
  OdGePoint3dArray pts;
  ASSERT_EQ(self->intersectWith(other.get(), c.type, pts), eOk) << c.name;
  const std::vector<OdGePoint3d> got = sorted(pts);
  ASSERT_EQ(got.size(), c.want.size()) << c.name;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(near3(got[i], c.want[i], 1e-7)) << c.name << " " << i;
}

static OdDbEntityPtr circle5() {
  return OdDbEntityPtr(new YlShCircle(OdGePoint3d(), OdGeVector3d::kZAxis, 5.0), kOdRxObjAttach);
}
static OdDbEntityPtr upperArc5() { return OdDbEntityPtr(new YlShArc(OdGePoint3d(), 5.0, 0.0, kPi), kOdRxObjAttach); }
static OdDbEntityPtr line3() {
  return OdDbEntityPtr(new YlShLine(OdGePoint3d(-10, 3, 0), OdGePoint3d(10, 3, 0)), kOdRxObjAttach);
}
static OdDbEntityPtr shortLine() {
  return OdDbEntityPtr(new YlShLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)), kOdRxObjAttach);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeIntersections,
    ::testing::Values(
        HitCase{"circle x line shape", circle5, line3, OdDb::kOnBothOperands, {{-4, 3, 0}, {4, 3, 0}}},
        HitCase{"arc x kit line",
                upperArc5,
                [] {
                  return kitLine({-10, -3, 0}, {10, -3, 0});
                },
                OdDb::kOnBothOperands,
                {}},
        HitCase{"arc x circle shape",
                upperArc5,
                [] {
                  return OdDbEntityPtr(new YlShCircle(OdGePoint3d(5, 0, 0), OdGeVector3d::kZAxis, 5.0), kOdRxObjAttach);
                },
                OdDb::kOnBothOperands,
                {{2.5, 4.330127018922193, 0}}},
        HitCase{"circle x kit arc",
                circle5,
                [] {
                  OdSmartPtr<OdDbArc> a = OdDbArc::createObject();
                  a->setCenter(OdGePoint3d(0, 5, 0));
                  a->setRadius(5.0);
                  a->setStartAngle(kPi);
                  a->setEndAngle(2 * kPi);
                  return OdDbEntityPtr(a);
                },
                OdDb::kOnBothOperands,
                {{-4.330127018922193, 2.5, 0}, {4.330127018922193, 2.5, 0}}},
        HitCase{"circle x kit polyline (through the kit circle)",
                circle5,
                [] {
                  OdDbPolylinePtr p = OdDbPolyline::createObject();
                  p->addVertexAt(0, OdGePoint2d(0, 0));
                  p->addVertexAt(1, OdGePoint2d(10, 0));
                  return OdDbEntityPtr(p);
                },
                OdDb::kOnBothOperands,
                {{5, 0, 0}}},
        HitCase{"line x line, parallel",
                line3,
                [] {
                  return kitLine({-10, 4, 0}, {10, 4, 0});
                },
                OdDb::kOnBothOperands,
                {}},
        HitCase{"line extended this x kit line",
                shortLine,
                [] {
                  return kitLine({5, -1, 0}, {5, 1, 0});
                },
                OdDb::kExtendThis,
                {{5, 0, 0}}},
        HitCase{"line extended this, beyond the argument",
                shortLine,
                [] {
                  return kitLine({5, 1, 0}, {5, 2, 0});
                },
                OdDb::kExtendThis,
                {}},
        HitCase{"line extended argument",
                shortLine,
                [] {
                  return kitLine({0.5, 1, 0}, {0.5, 2, 0});
                },
                OdDb::kExtendArg,
                {{0.5, 0, 0}}},
        HitCase{"line x arc shape extended to its circle",
                line3,
                [] { return OdDbEntityPtr(new YlShArc(OdGePoint3d(), 5.0, kPi, 2 * kPi), kOdRxObjAttach); },
                OdDb::kExtendArg,
                {{-4, 3, 0}, {4, 3, 0}}},
        HitCase{"line x ellipse shape",
                line3,
                [] {
                  return OdDbEntityPtr(new YlShEllipse(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(0, 6, 0),
                                                       OdGeVector3d(-10, 0, 0), 0, 1),
                                       kOdRxObjAttach);
                },
                OdDb::kOnBothOperands,
                {{-8.660254037844386, 3, 0}, {8.660254037844386, 3, 0}}},
        HitCase{"ellipse x line shape",
                [] {
                  return OdDbEntityPtr(new YlShEllipse(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(10, 0, 0),
                                                       OdGeVector3d(0, 6, 0), 0, 0),
                                       kOdRxObjAttach);
                },
                line3,
                OdDb::kOnBothOperands,
                {{-8.660254037844386, 3, 0}, {8.660254037844386, 3, 0}}},
        HitCase{"ellipse x circle shape (kit entities)",
                [] {
                  return OdDbEntityPtr(new YlShEllipse(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(10, 0, 0),
                                                       OdGeVector3d(0, 6, 0), 0, 0),
                                       kOdRxObjAttach);
                },
                [] { return OdDbEntityPtr(new YlShCircle(OdGePoint3d(), OdGeVector3d::kZAxis, 8.0), kOdRxObjAttach); },
                OdDb::kOnBothOperands,
                {{-6.614378277661476, -4.5, 0},
                 {-6.614378277661476, 4.5, 0},
                 {6.614378277661476, -4.5, 0},
                 {6.614378277661476, 4.5, 0}}},
        HitCase{"polyline shape x line shape (host curves)",
                [] {
                  OdDbPolylinePtr p = OdDbPolyline::createObject();
                  p->addVertexAt(0, OdGePoint2d(0, -5));
                  p->addVertexAt(1, OdGePoint2d(0, 5));
                  return OdDbEntityPtr(new YlShPolyline(*p), kOdRxObjAttach);
                },
                [] {
                  return kitLine({-1, 2, 0}, {1, 2, 0});
                },
                OdDb::kOnBothOperands,
                {{0, 2, 0}}}));

TEST(ShapeIntersections, NotANumberInALineIsRefused) {
  const double nan = std::nan("");
  OdDbEntityPtr bad = kitLine({0, 0, 0}, {1, 0, 0});
  OdDbLine::cast(bad)->setEndPoint(OdGePoint3d(1, 1, 1));
  YlShLine badShape(OdGePoint3d(0, 0, 0), OdGePoint3d(nan, 0, 0));
  for (const OdDbEntityPtr& self : {circle5(), upperArc5(), line3()}) {
    OdGePoint3dArray pts;
    EXPECT_EQ(self->intersectWith(&badShape, OdDb::kOnBothOperands, pts), eInvalidInput);
    EXPECT_TRUE(pts.isEmpty());
  }
  YlShEllipse ellipse(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 0), 0, 0);
  OdGePoint3dArray pts;
  EXPECT_EQ(ellipse.intersectWith(&badShape, OdDb::kOnBothOperands, pts), eInvalidInput);
}

TEST(ShapeIntersections, ProjectedOnAPlane) {
  // A circle above the plane and a line below it meet in projection.
  YlShCircle circle(OdGePoint3d(0, 0, 5), OdGeVector3d::kZAxis, 5.0);
  YlShLine line(OdGePoint3d(-10, 3, -2), OdGePoint3d(10, 3, -2));
  const OdGePlane plane(OdGePoint3d(), OdGeVector3d::kZAxis);
  OdGePoint3dArray pts;
  ASSERT_EQ(circle.intersectWith(&line, OdDb::kOnBothOperands, plane, pts), eOk);
  EXPECT_EQ(pts.size(), 2u);
  YlShPoint point;
  pts.clear();
  EXPECT_NE(circle.intersectWith(&point, OdDb::kOnBothOperands, plane, pts), eOk);  // a point meets nothing

  // The line's projected form goes through the fallback piece by piece.
  OdGePoint3dArray linePts;
  ASSERT_EQ(line.intersectWith(&circle, OdDb::kOnBothOperands, plane, linePts), eOk);
}
