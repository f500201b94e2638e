// Profile checks for lofts, sweeps and revolutions.
#include "Ge/GeCircArc3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "md_fixture.h"

namespace {
MdCurvePtr circle(const OdGePoint3d& c, double r, const OdGeVector3d& n = OdGeVector3d::kZAxis) {
  return MdCurvePtr(new OdGeCircArc3d(c, n, r));
}
// A helix of two turns, as a spline through its points.
MdCurvePtr helix() {
  OdGePoint3dArray pts;
  // 49 points over t from 0 to 4 pi, at radius 3 and rising by half of t. Point 12, for example,
  // has t = pi and lies at (-3, 0, pi / 2).
  for (int i = 0; i <= 48; ++i) {
    double t = 4 * M_PI * i / 48;
    pts.append(OdGePoint3d(3 * std::cos(t), 3 * std::sin(t), 0.5 * t));
  }
  return MdCurvePtr(new OdGeNurbCurve3d(pts, OdGeTol(1e-9)));
}
}  // namespace

TEST_F(ModelerTest, ProfileChecks) {
  // Compared again at the end of the test: the checks may build kernel entities but must not leave
  // any behind.
  const long live = acis_test::liveEntities();
  // Two closed circles in parallel planes.
  OdArray<MdCurvePtr> two;
  two.append(circle(OdGePoint3d(5, 5, 0), 2));
  two.append(circle(OdGePoint3d(5, 5, 4), 1));
  // Each flag starts as the opposite of its expected answer, so a call that writes nothing fails
  // the test.
  bool allClosed = false, allOpen = true, nonePlanar = true;
  EXPECT_EQ(1, m->checkLoftSections(two, allClosed, allOpen, nonePlanar));
  EXPECT_TRUE(allClosed);
  EXPECT_FALSE(allOpen);
  EXPECT_FALSE(nonePlanar);
  OdArray<MdCurvePtr> holed = two;
  // A null section between two good ones. Both checks must answer 0 for the whole list, while the
  // untouched list still passes.
  holed.insertAt(1, MdCurvePtr());
  EXPECT_EQ(0, m->checkLoftSections(holed, allClosed, allOpen, nonePlanar));
  EXPECT_EQ(1, m->checkCurvesConvertible(two, false));
  EXPECT_EQ(0, m->checkCurvesConvertible(holed, false));

  struct Row {
    const char* name;
    MdCurvePtr curve;
    int32_t kind;
    bool closed;
  } rows[] = {
      {"a line", MdCurvePtr(new OdGeLineSeg3d(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 6, 3))), 2, false},
      {"a circle in a front view", circle(OdGePoint3d(0, 10, 0), 2, OdGeVector3d::kYAxis), 1, true},
      {"a helix", helix(), 0, false},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.name);
    int32_t kind = -1;
    OdGePoint3d p;
    OdGeVector3d d;
    // Set to the wrong value first, so the answer has to come from the call.
    bool closed = !r.closed;
    double length = 0;
    EXPECT_EQ(1, m->analyzeCurve(r.curve, kind, p, d, closed, length));
    EXPECT_EQ(r.kind, kind);
    EXPECT_EQ(r.closed, closed);
    // For the line, the point is its start and the direction (4, 6, 3) - (1, 2, 3) = (3, 4, 0),
    // whose length is 5.
    if (r.kind == 2) {
      EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 2, 3), OdGeTol(1e-9)));
      EXPECT_TRUE(d.isParallelTo(OdGeVector3d(3, 4, 0)));
      EXPECT_NEAR(5, length, 1e-9);
    }
    // For a circle the direction is the normal of its plane, compared as parallel so that either
    // sign will do.
    if (r.kind == 1) EXPECT_TRUE(d.isParallelTo(OdGeVector3d::kYAxis));
  }
  // An arc of parameters 0.5 to 2.5: its point at parameter 1.0.
  MdCurvePtr arc(new OdGeCircArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2, 0.5, 2.5));
  int32_t kind = -1;
  OdGePoint3d p;
  OdGeVector3d d;
  bool closed = true;
  double length = 0;
  EXPECT_EQ(1, m->analyzeCurve(arc, kind, p, d, closed, length));
  EXPECT_EQ(1, kind);
  // Parameter 1.0 lies a quarter of the way from 0.5 to 2.5, at about (1.08, 1.68, 0): neither an
  // end nor the middle of the arc.
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(2 * std::cos(1.0), 2 * std::sin(1.0), 0), OdGeTol(1e-9)));
  EXPECT_FALSE(closed);
  MdCurvePtr empty;
  kind = -1;
  // An empty curve is no failure: the call succeeds with kind 0, the same kind as the helix.
  EXPECT_EQ(1, m->analyzeCurve(empty, kind, p, d, closed, length));
  EXPECT_EQ(0, kind);

  // A half circle whose ends lie on the axis.
  OdGeCircArc3d halfArc(OdGePoint3d(7, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2, 0, M_PI);
  OdGeCurve3d* half = &halfArc;
  bool endsOnAxis = false, planar = false;
  closed = true;
  // Centre (7, 0, 0) and radius 2 put the ends at (9, 0, 0) and (5, 0, 0), both on the x axis,
  // which is the axis of revolution here. The profile is open, yet its ends touch the axis.
  EXPECT_EQ(1, m->checkRevolveProfile(half, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), closed, endsOnAxis, planar));
  EXPECT_FALSE(closed);
  EXPECT_TRUE(endsOnAxis);
  EXPECT_TRUE(planar);
  OdGeCurve3d* none = nullptr;
  EXPECT_EQ(0, m->checkRevolveProfile(none, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), closed, endsOnAxis, planar));
  EXPECT_EQ(live, acis_test::liveEntities());
}
