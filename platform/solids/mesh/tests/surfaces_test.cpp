// The meshes made from curves of the drawing: AI_EDGESURF and AI_REVOLVE on curves the tests draw and
// pick by handle, checked vertex by vertex.
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "mesh_fixture.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

class SurfaceCommandsTest : public MeshCommandsTest {
protected:
  void SetUp() override {
    MeshCommandsTest::SetUp();
    setTabs(6, 6);
  }
  void setTabs(int s1, int s2) {
    ASSERT_EQ(ovedSetVar(u"SURFTAB1", s1, db()), 5100);
    ASSERT_EQ(ovedSetVar(u"SURFTAB2", s2, db()), 5100);
  }
  OdDbObjectId add(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    entity->setDatabaseDefaults(db());
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId line(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return add(l.get());
  }
  OdDbObjectId circle(const OdGePoint3d& centre, double radius) {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(centre);
    c->setRadius(radius);
    return add(c.get());
  }
  OdDbObjectId arc(const OdGePoint3d& centre, double radius, double from, double to) {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setCenter(centre);
    a->setRadius(radius);
    a->setStartAngle(from);
    a->setEndAngle(to);
    return add(a.get());
  }
  // A polyline through the points; bulges by vertex (missing: straight).
  OdDbObjectId polyline(const std::vector<OdGePoint2d>& points, bool closed, const std::vector<double>& bulges = {}) {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    for (unsigned i = 0; i < points.size(); ++i) p->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
    p->setClosed(closed);
    return add(p.get());
  }
  // The pick of an entity by its handle, optionally at a point.
  static std::u16string pick(const OdDbObjectId& id, const char16_t* at = nullptr) {
    std::u16string text = u"#" + std::u16string(id.getHandle().ascii().c_str());
    if (at) text += std::u16string(u" ") + at;
    return text + u"\n";
  }
};
}  // namespace

// ---- AI_EDGESURF

TEST_F(SurfaceCommandsTest, EdgeSurfaceOfTheSquareInAnyOrderAndDirection) {
  setTabs(2, 2);
  const OdGePoint3d p00(0, 0, 0), p10(10, 0, 0), p11(10, 10, 0), p01(0, 10, 0);
  struct Case {
    const char* what;
    OdGePoint3d lines[4][2];  // the first is edge1
  };
  const Case cases[] = {
      {"round the square", {{p00, p10}, {p10, p11}, {p11, p01}, {p01, p00}}},
      {"picked across", {{p00, p10}, {p11, p01}, {p01, p00}, {p10, p11}}},
      {"others reversed", {{p00, p10}, {p11, p10}, {p01, p11}, {p00, p01}}},
      {"edge1 reversed", {{p10, p00}, {p10, p11}, {p11, p01}, {p01, p00}}},
      {"edge1 upright", {{p01, p00}, {p00, p10}, {p11, p10}, {p01, p11}}},
  };
  const OdGePoint3d centre(5, 5, 0);
  for (const Case& c : cases) {
    std::u16string answers;
    for (const auto& l : c.lines) answers += pick(line(l[0], l[1]));
    ASSERT_EQ(run(u"AI_EDGESURF", answers), 1u) << c.what << out();
    expectShape(last(), 3, 3, false, false);
    // Rows run from edge1 across to its opposite; row 0 on the edge at edge1's start.
    const OdGePoint3d s1 = c.lines[0][0], e1 = c.lines[0][1];
    const OdGePoint3d foot = s1 + (e1 - s1) * 0.5;
    const OdGeVector3d across = (centre - foot) * 2.0;
    const OdGePoint3dArray p = last()->positions();
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l)
        expectPoint(p[k * 3 + l], s1 + (e1 - s1) * (k / 2.0) + across * (l / 2.0), c.what, 1e-9);
  }
  setTabs(6, 3);
  std::u16string answers;
  answers += pick(line(p00, p10)) + pick(line(p10, p11)) + pick(line(p11, p01)) + pick(line(p01, p00));
  ASSERT_EQ(run(u"AI_EDGESURF", answers), 1u) << out();
  expectShape(last(), 7, 4, false, false);
}

TEST_F(SurfaceCommandsTest, EdgeSurfaceRefusedPicksAndLoops) {
  setTabs(2, 2);
  const OdDbObjectId bottom = line({0, 0, 0}, {10, 0, 0}), right = line({10, 0, 0}, {10, 10, 0}),
                     top = line({10, 10, 0}, {0, 10, 0}), left = line({0, 10, 0}, {0, 0, 0});
  const OdDbObjectId round = circle({20, 20, 0}, 3), square = polyline({{30, 0}, {31, 0}, {31, 1}}, true);
  // A repeat, a circle and a closed polyline are refused and the prompt comes again.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_EDGESURF", pick(bottom) + pick(bottom) + pick(round) + pick(square) + pick(right) + pick(top) +
                                    pick(left)),
            1u)
      << out();
  EXPECT_TRUE(said("This entity is already selected:"));
  EXPECT_EQ(saidTimes("Unable to use the selected entity. Please pick again."), 2u);
  // A gap: the message after the fourth pick and nothing built.
  const OdDbObjectId away = line({0, 10, 0}, {0, 1, 0});
  ovhost::clearOutput();
  EXPECT_EQ(run(u"AI_EDGESURF", pick(bottom) + pick(right) + pick(top) + pick(away)), 0u);
  EXPECT_TRUE(said("Lines with coincident endpoints are needed.")) << out();
  // A cancel at any pick builds nothing.
  EXPECT_EQ(run(u"AI_EDGESURF", pick(bottom) + pick(right) + u"^C\n"), 0u);
}

TEST_F(SurfaceCommandsTest, EdgeSurfaceArcSampledByAngle) {
  setTabs(4, 2);
  // The top is a half circle from (10, 10) over to (0, 10): walked from the left side to the right one.
  const OdDbObjectId bottom = line({0, 0, 0}, {10, 0, 0}), right = line({10, 0, 0}, {10, 10, 0}),
                     top = arc({5, 10, 0}, 5, 0, kPi), left = line({0, 10, 0}, {0, 0, 0});
  ASSERT_EQ(run(u"AI_EDGESURF", pick(bottom) + pick(right) + pick(top) + pick(left)), 1u) << out();
  const OdGePoint3dArray p = last()->positions();
  expectShape(last(), 5, 3, false, false);
  for (int k = 0; k <= 4; ++k) {
    const double angle = kPi - k * kPi / 4;
    expectPoint(p[k * 3 + 2], OdGePoint3d(5 + 5 * std::cos(angle), 10 + 5 * std::sin(angle), 0), "on the arc", 1e-9);
    expectPoint(p[k * 3], OdGePoint3d(2.5 * k, 0, 0), "on the bottom", 1e-9);
  }
}

// ---- AI_REVOLVE

TEST_F(SurfaceCommandsTest, RevolveSweepsStartAnglesAndClosing) {
  // A circle about the X axis, a full turn: closed both ways.
  const OdDbObjectId round = circle({0, 5, 0}, 1);
  ASSERT_EQ(run(u"AI_REVOLVE", pick(round) + u"\nXaxis\n\n"), 1u) << out();
  expectShape(last(), 6, 6, true, true);

  // A line about the Z axis through the origin.
  const OdDbObjectId upright = line({2, 0, 0}, {2, 0, 6});
  struct Case {
    const char* what;
    const char16_t* angles;
    int rows;
    bool closed;
    double first, step;  // degrees
  };
  const Case cases[] = {
      {"90 degrees", u"90\n", 7, false, 0, 15},
      {"-360 degrees", u"-360\n", 7, false, 0, -60},
      {"start 30, 90", u"STart\n30\n90\n", 7, false, 30, 15},
      // The next run starts again from a full turn and 0.
      {"full turn after", u"\n", 6, true, 0, 60},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(u"AI_REVOLVE", pick(upright) + u"\n0,0\n0,0,1\n" + c.angles), 1u) << c.what << out();
    expectShape(last(), c.rows, 7, c.closed, false);
    const OdGePoint3dArray p = last()->positions();
    for (int i = 0; i < c.rows; ++i) {
      const double a = (c.first + i * c.step) * kPi / 180;
      for (int j = 0; j < 7; ++j)
        expectPoint(p[i * 7 + j], OdGePoint3d(2 * std::cos(a), 2 * std::sin(a), j), c.what, 1e-9);
    }
  }
  // -360: the last row lies on the first.
  ASSERT_EQ(run(u"AI_REVOLVE", pick(upright) + u"\n0,0\n0,0,1\n-360\n"), 1u);
  const OdGePoint3dArray p = last()->positions();
  for (int j = 0; j < 7; ++j) expectPoint(p[6 * 7 + j], p[j], "last on first", 1e-9);
}

TEST_F(SurfaceCommandsTest, RevolveAxesAndPolylineParameters) {
  // Three straight segments: SURFTAB2 4 samples at 0, 0.75, 1.5, 2.25, 3; 6 at every half.
  const OdDbObjectId path = polyline({{1, 0}, {2, 0}, {2, 1}, {3, 1}}, false);
  setTabs(4, 4);
  ASSERT_EQ(run(u"AI_REVOLVE", pick(path) + u"\nYaxis\n90\n"), 1u) << out();
  expectShape(last(), 5, 5, false, false);
  OdGePoint3dArray p = last()->positions();
  expectPoint(p[1], OdGePoint3d(1.75, 0, 0), "parameter 0.75");
  expectPoint(p[2], OdGePoint3d(2, 0.5, 0), "parameter 1.5");
  setTabs(4, 6);
  ASSERT_EQ(run(u"AI_REVOLVE", pick(path) + u"\nYaxis\n90\n"), 1u) << out();
  p = last()->positions();
  expectPoint(p[2], OdGePoint3d(2, 0, 0), "vertex 1 hit");
  expectPoint(p[4], OdGePoint3d(2, 1, 0), "vertex 2 hit");
  // Turned about the Y axis by 90 degrees: x goes to -z.
  expectPoint(p[4 * 7], OdGePoint3d(0, 0, -1), "last row");

  // Equal axis points: the Z axis through them.
  setTabs(4, 2);
  const OdDbObjectId spoke = line({4, 3, 0}, {5, 3, 0});
  ASSERT_EQ(run(u"AI_REVOLVE", pick(spoke) + u"\n3,3\n3,3\n90\n"), 1u) << out();
  p = last()->positions();
  expectPoint(p[4 * 3], OdGePoint3d(3, 4, 0), "about (3, 3)");

  // The axis by an open curve (Enter): a circle is refused, the line taken from its start.
  const OdDbObjectId round = circle({20, 0, 0}, 1), axis = line({0, 0, 0}, {0, 0, 2});
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_REVOLVE", pick(spoke) + u"\n\n" + pick(round) + pick(axis) + u"90\n"), 1u) << out();
  EXPECT_TRUE(said("Unable to use the selected entity. Please pick again."));
  p = last()->positions();
  expectPoint(p[4 * 3], OdGePoint3d(-3, 4, 0), "about the world Z axis");
  // Several profiles: a mesh each; a cancel at the angle builds nothing.
  EXPECT_EQ(run(u"AI_REVOLVE", pick(spoke) + pick(path) + u"\nXaxis\n\n"), 2u) << out();
  EXPECT_EQ(run(u"AI_REVOLVE", pick(spoke) + u"\nXaxis\n^C\n"), 0u);
  EXPECT_EQ(run(u"AI_REVOLVE", u"\n"), 0u);
}
