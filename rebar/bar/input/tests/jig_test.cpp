// The arc solvers and the two jigs driven by scripted samples.
#include <cmath>

#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "YlShArc.h"
#include "input_env.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Solved {
  OdGePoint3d centre{-7, -7, -7};
  double radius = -7, start = -7, end = -7;
  bool clockwise = false;
};

TEST(ArcSolvers, TangentArcTurnsToTheSideOfTheEndPoint) {
  struct Case {
    OdGePoint3d end;
    bool found;
    OdGePoint3d centre;
    bool clockwise;
  } cases[] = {
      {{1, 1, 0}, true, {0, 1, 0}, false},    // left of the incoming direction
      {{1, -1, 0}, true, {0, -1, 0}, true},   // right of it
      {{3, 0, 0}, false, {-7, -7, -7}, false},  // on its line: no arc, nothing written
  };
  for (const Case& c : cases) {
    Solved s;
    EXPECT_EQ(ArcTangentAtStart(OdGePoint3d(-1, 0, 0), OdGePoint3d(0, 0, 0), c.end, s.centre, s.radius, s.start, s.end,
                                s.clockwise),
              c.found);
    EXPECT_TRUE(Near(s.centre, c.centre)) << c.end.x << "," << c.end.y;
    if (!c.found) {
      EXPECT_EQ(s.radius, -7);
      continue;
    }
    EXPECT_EQ(s.clockwise, c.clockwise);
    EXPECT_NEAR(s.radius, 1.0, 1e-12);
    // Negated angles about -Z give the same points as the plain ones about +Z.
    const double sign = c.clockwise ? -1 : 1;
    EXPECT_TRUE(Near(c.centre + OdGeVector3d(std::cos(sign * s.start), std::sin(sign * s.start), 0), OdGePoint3d()));
    EXPECT_TRUE(Near(c.centre + OdGeVector3d(std::cos(sign * s.end), std::sin(sign * s.end), 0), c.end));
  }
}

TEST(ArcSolvers, DegenerateInputsWriteNothing) {
  Solved s;
  EXPECT_FALSE(GetThreePointAngles(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), s.centre, s.radius,
                                   s.start, s.end, s.clockwise));
  EXPECT_FALSE(ArcThroughPointWithRadius(OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0), 1.0, s.centre, s.start, s.end));
  EXPECT_FALSE(ArcCentreOnLine(OdGeLine3d(OdGePoint3d(), OdGeVector3d(0, 1, 0)), OdGePoint3d(0, 0, 0),
                               OdGePoint3d(4, 0, 0), s.centre, s.radius, s.start, s.end, s.clockwise));
  EXPECT_TRUE(Near(s.centre, OdGePoint3d(-7, -7, -7)));
  EXPECT_EQ(s.radius, -7);
  EXPECT_EQ(s.start, -7);

  // Clockwise three points: angles negated; the centre lies on a given centre line.
  ASSERT_TRUE(GetThreePointAngles(OdGePoint3d(-1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(1, 0, 0), s.centre,
                                  s.radius, s.start, s.end, s.clockwise));
  EXPECT_TRUE(s.clockwise);
  EXPECT_NEAR(s.start, -kPi, 1e-12);
  EXPECT_NEAR(s.end, 0.0, 1e-12);
  ASSERT_TRUE(ArcCentreOnLine(OdGeLine3d(OdGePoint3d(), OdGeVector3d(0, 1, 0)), OdGePoint3d(0, 0, 0),
                              OdGePoint3d(2, 2, 0), s.centre, s.radius, s.start, s.end, s.clockwise));
  EXPECT_TRUE(Near(s.centre, OdGePoint3d(0, 2, 0)));
}

struct ArcRun {
  OdGePoint3d start, end{-9, -9, 0}, second, centre;
  double startAngle = 0, endAngle = 0, radius = 0;
  bool keyword = false;
  bool ok = false;
};

TEST(ArcJig, ModesDrivenBySamples) {
  UseTexts();
  const OdGeVector3d up(0, 1, 0);
  struct Case {
    const char* what;
    int32_t mode;
    std::u16string script;
    bool ok;
    OdGePoint3d end, centre;
    bool keyword;
  } cases[] = {
      {"through three points", 1, u"drag 3,3\n2,0\n", true, {2, 0, 0}, {1, 0, 0}, false},
      {"tangent, to the left", 2, u"drag 1,2\n1,1\n", true, {1, 1, 0}, {0, 1, 0}, false},
      {"tangent, to the right", 2, u"1,-1\n", true, {1, -1, 0}, {0, -1, 0}, false},
      // The keyword closes onto the fixed end; the arc first solved bulges backwards and is replaced by
      // the other part of the circle, so it stays tangent at the start.
      {"tangent, keyword to the fixed end", 2, u"drag 1,3\nClose\n", true, {1, 1, 0}, {0, 1, 0}, true},
      {"radius, out of reach keeps the last arc", 3, u"drag 1,1\n9,0\n", true, {1, 1, 0}, {1, 0, 0}, false},
      {"centre on the line", 4, u"2,2\n", true, {2, 2, 0}, {0, 2, 0}, false},
      {"cancelled", 1, u"drag 3,3\n^C\n", false, {-9, -9, 0}, {}, false},
      {"other input", 2, u"nonsense\n", false, {-9, -9, 0}, {}, false},
  };
  for (const Case& c : cases) {
    YlShArcJig jig;
    ArcRun r;
    r.second = OdGePoint3d(1, 1, 0);
    r.radius = 1.0;
    const OdGePoint3d previous(-1, 0, 0), fixedEnd(1, 1, 0);
    Script(c.script);
    r.ok = RunArcJig(&jig, &r.start, &r.end, &r.second, &r.centre, &r.startAngle, &r.endAngle, &r.radius, c.mode,
                     nullptr, &previous, &up, &fixedEnd, &r.keyword);
    EXPECT_EQ(r.ok, c.ok) << c.what;
    EXPECT_TRUE(Near(r.end, c.end, 1e-9)) << c.what;
    if (!c.ok) continue;
    EXPECT_TRUE(Near(r.start, OdGePoint3d(), 1e-9)) << c.what;
    EXPECT_TRUE(Near(r.centre, c.centre, 1e-9)) << c.what;
    EXPECT_EQ(r.keyword, c.keyword) << c.what;
    // The middle lies on the arc, on the side it turns to.
    EXPECT_NEAR(r.second.distanceTo(c.centre), r.centre.distanceTo(r.start), 1e-9) << c.what;
  }
  // The tangent arc closed by the keyword is the quarter circle, its middle ahead of the start.
  YlShArcJig jig;
  ArcRun r;
  const OdGePoint3d previous(-1, 0, 0), fixedEnd(1, 1, 0);
  Script(u"Close\n");
  ASSERT_TRUE(RunArcJig(&jig, &r.start, &r.end, &r.second, nullptr, nullptr, nullptr, nullptr, 2, nullptr, &previous,
                        &up, &fixedEnd, &r.keyword));
  EXPECT_TRUE(Near(r.second, OdGePoint3d(std::sqrt(0.5), 1 - std::sqrt(0.5), 0), 1e-9));
}

TEST(ArcJig, AboutACentreOnlyTheEndAngleFollows) {
  YlShArcJig jig;
  jig.mode = 0;
  jig.previewArc = new YlShArc();
  jig.centre = OdGePoint3d(0, 0, 0);
  jig.startAngle = jig.endAngle = 0.0;
  Script(u"drag 0\n");
  EXPECT_EQ(jig.sampler(), OvEdJig::kNoChange);
  YlShArcJig turned;
  turned.mode = 0;
  turned.previewArc = new YlShArc();
  Script(u"drag 90\n");
  EXPECT_EQ(turned.sampler(), OvEdJig::kNormal);
  EXPECT_NEAR(turned.endAngle, kPi / 2, 1e-12);
  EXPECT_EQ(turned.startAngle, 0.0);

  // Run in mode 0: the arc starts at the start point and ends where the angle points.
  YlShArcJig run;
  OdGePoint3d start(2, 0, 0), end, centre(0, 0, 0);
  Script(u"drag 45\n90\n");
  ASSERT_TRUE(RunArcJig(&run, &start, &end, nullptr, &centre, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr,
                        nullptr, nullptr));
  EXPECT_TRUE(Near(start, OdGePoint3d(2, 0, 0), 1e-9));
  EXPECT_TRUE(Near(end, OdGePoint3d(0, 2, 0), 1e-9));
}

TEST(ArcJig, MissingInputFailsWithoutDragging) {
  YlShArcJig jig;
  OdGePoint3d start, end(5, 5, 0);
  ClearDebugTrace();
  Script(u"1,1\n");
  EXPECT_FALSE(RunArcJig(&jig, &start, &end, nullptr, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr, nullptr,
                         nullptr, nullptr));
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Invalid parameter");
  EXPECT_TRUE(Near(end, OdGePoint3d(5, 5, 0)));
}

TEST(ArcJig, RotatedUcsInAndOut) {
  // UCS: origin (10, 0), X along world Y. Inputs with a z lie on the UCS plane.
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(OdGePoint3d(10, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 0, 1));
  UcsScope scope(ucs);
  YlShArcJig jig;
  OdGePoint3d start(0, 0, 4), end, second(1, 1, 0), centre;
  Script(u"2,0\n");
  ASSERT_TRUE(RunArcJig(&jig, &start, &end, &second, &centre, nullptr, nullptr, nullptr, 1, nullptr, nullptr, nullptr,
                        nullptr, nullptr));
  EXPECT_TRUE(Near(start, OdGePoint3d(0, 0, 0), 1e-9));
  EXPECT_TRUE(Near(end, OdGePoint3d(2, 0, 0), 1e-9));
  EXPECT_TRUE(Near(centre, OdGePoint3d(1, 0, 0), 1e-9));
  EXPECT_TRUE(Near(second, OdGePoint3d(1, 1, 0), 1e-9));
  // The preview arc itself is in world coordinates.
  EXPECT_TRUE(Near(jig.previewArc->center(), OdGePoint3d(10, 1, 0), 1e-9));
}

TEST(LineJig, EndFollowsTheSignedProjection) {
  struct Case {
    std::u16string script;
    bool ok;
    OdGePoint3d end;
  } cases[] = {
      {u"drag 4,1\n5,3\n", true, {5, 0, 0}},
      {u"-3,2\n", true, {-3, 0, 0}},     // behind the start: the line points backwards
      {u"0,5\n", true, {1, 0, 0}},       // onto the start: refused, the line stays one unit long
      {u"^C\n", false, {-9, -9, 0}},
  };
  for (const Case& c : cases) {
    YlShLineJig jig(OdGePoint3d(0, 0, 0), OdGeVector3d(2, 0, 0));
    OdGePoint3d end(-9, -9, 0);
    Script(c.script);
    EXPECT_EQ(RunLineJig(&jig, u"\nSide:", &end), c.ok);
    EXPECT_TRUE(Near(end, c.end));
  }
}

}  // namespace
