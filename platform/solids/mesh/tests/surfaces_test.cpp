// The meshes made from curves of the drawing: AI_EDGESURF, AI_REVOLVE, AI_REVSURF, AI_RULESURF and
// AI_TABSURF on curves the tests draw and pick by handle (and pick point), checked vertex by vertex.
#include <cmath>

#include "Db3dPolyline.h"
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
  OdDbObjectId polyline3d(const std::vector<OdGePoint3d>& points) {
    OdDb3dPolylinePtr p = OdDb3dPolyline::createObject();
    for (const OdGePoint3d& at : points) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      v->setPosition(at);
      p->appendVertex(v.get());
    }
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

// ---- AI_REVSURF

TEST_F(SurfaceCommandsTest, RevSurfaceAxisSenseFromThePickAndSweeps) {
  const OdDbObjectId round = circle({0, 5, 0}, 1), axis = line({0, 0, 0}, {10, 0, 0});
  ASSERT_EQ(run(u"AI_REVSURF", pick(round) + pick(axis, u"1,0") + u"\n\n"), 1u) << out();
  expectShape(last(), 6, 6, true, true);

  // The profile at y = 1 turned 90 degrees about the axis: near its start +X, near its end -X.
  setTabs(6, 2);
  const OdDbObjectId profile = line({2, 1, 0}, {4, 1, 0});
  struct Case {
    const char* what;
    const char16_t* at;
    int tab2;
    const char16_t* angles;
    int rows;
    bool closed;
    double z;  // of the last row
  };
  const Case cases[] = {
      {"picked near the start", u"1,0", 2, u"\n90\n", 7, false, 1},
      {"picked near the end", u"9,0", 2, u"\n90\n", 7, false, -1},
      // SURFTAB2 1: the clockwise wording, the sweep negated.
      {"clockwise wording", u"1,0", 1, u"\n90\n", 7, false, -1},
      {"clockwise full turn", u"1,0", 1, u"\n360\n", 7, false, 0},
      {"counter-clockwise full turn", u"1,0", 2, u"\n360\n", 6, true, 0},
  };
  for (const Case& c : cases) {
    setTabs(6, c.tab2);
    ovhost::clearOutput();
    ASSERT_EQ(run(u"AI_REVSURF", pick(profile) + pick(axis, c.at) + c.angles), 1u) << c.what << out();
    EXPECT_EQ(said("(+ for cw, - for ccw"), c.tab2 == 1) << c.what;
    const int n = c.tab2 + 1;
    expectShape(last(), c.rows, n, c.closed, false);
    const OdGePoint3dArray p = last()->positions();
    const OdGePoint3d lastRow = p[(c.rows - 1) * n];
    if (c.closed) continue;
    expectPoint(lastRow, OdGePoint3d(2, c.z == 0 ? 1 : 0, c.z), c.what, 1e-9);
  }
  // A start angle: the first row turned by it.
  setTabs(6, 2);
  ASSERT_EQ(run(u"AI_REVSURF", pick(profile) + pick(axis, u"1,0") + u"90\n90\n"), 1u) << out();
  expectPoint(last()->positions()[0], OdGePoint3d(2, 0, 1), "start at 90");
}

TEST_F(SurfaceCommandsTest, RevSurfaceProfilesByTheirKind) {
  const OdDbObjectId axis = line({0, -5, 0}, {0, -15, 0});
  struct Case {
    const char* what;
    OdDbObjectId profile;
    int tab2;
    int n;
    bool nClosed;
  };
  // Two straight segments then a half circle: 2 vertices, 8 arc samples, the last vertex.
  const OdDbObjectId withArc = polyline({{0, 0}, {1, 0}, {2, 0}, {4, 0}}, false, {0, 0, 1});
  const OdDbObjectId closedSquare = polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  const OdDbObjectId open3d = polyline3d({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 1}, {4, 0, 0}});
  const Case cases[] = {{"arc segment", withArc, 8, 11, false},
                        {"closed polyline", closedSquare, 8, 5, true},
                        {"3D polyline", open3d, 8, 5, false},
                        {"3D polyline, other SURFTAB2", open3d, 3, 5, false}};
  for (const Case& c : cases) {
    setTabs(4, c.tab2);
    ASSERT_EQ(run(u"AI_REVSURF", pick(c.profile) + pick(axis, u"0,-6") + u"\n\n"), 1u) << c.what << out();
    expectShape(last(), 4, c.n, true, c.nClosed);
  }
  setTabs(4, 8);
  ASSERT_EQ(run(u"AI_REVSURF", pick(withArc) + pick(axis, u"0,-6") + u"\n\n"), 1u) << out();
  OdGePoint3dArray p = last()->positions();
  expectPoint(p[2], OdGePoint3d(2, 0, 0), "the arc's first sample is its vertex");
  expectPoint(p[6], OdGePoint3d(3, -1, 0), "the arc's middle, in SURFTAB2 steps");
  expectPoint(p[10], OdGePoint3d(4, 0, 0), "the last vertex");
  ASSERT_EQ(run(u"AI_REVSURF", pick(closedSquare) + pick(axis, u"0,-6") + u"\n\n"), 1u) << out();
  p = last()->positions();
  expectPoint(p[4], p[0], "the first vertex once more");
}

TEST_F(SurfaceCommandsTest, RevSurfaceRefusedPicksAndTheSixteenBitSize) {
  const OdDbObjectId profile = line({2, 1, 0}, {4, 1, 0}), axis = line({0, 0, 0}, {10, 0, 0});
  const OdDbObjectId round = circle({20, 0, 0}, 1);
  ovhost::clearOutput();
  // The profile again, then a closed curve, before the axis is taken.
  ASSERT_EQ(run(u"AI_REVSURF", pick(profile) + pick(profile) + pick(round) + pick(axis, u"1,0") + u"\n\n"), 1u)
      << out();
  EXPECT_TRUE(said("You already picked that object. Please pick again."));
  EXPECT_TRUE(said("Object not usable as rotation axis."));
  EXPECT_EQ(run(u"AI_REVSURF", pick(profile) + u"^C\n"), 0u);
  EXPECT_EQ(run(u"AI_REVSURF", pick(profile) + pick(axis, u"1,0") + u"^C\n"), 0u);

  // Three half circles in 12,000 steps each gather 36,000 points: more than a mesh's size holds, nothing
  // is built (the sizes would no longer match the vertices).
  ASSERT_EQ(ovedSetVar(u"SURFTAB2", 12000, db()), 5100);
  ASSERT_EQ(ovedSetVar(u"SURFTAB1", 2, db()), 5100);
  const OdDbObjectId arcs = polyline({{0, 2}, {2, 2}, {4, 2}, {6, 2}}, false, {1, 1, 1});
  EXPECT_EQ(run(u"AI_REVSURF", pick(arcs) + pick(axis, u"1,0") + u"\n\n"), 0u) << out();
  // Two of them, 24,001 points, still fit.
  const OdDbObjectId fewer = polyline({{0, 2}, {2, 2}, {4, 2}}, false, {1, 1});
  ASSERT_EQ(run(u"AI_REVSURF", pick(fewer) + pick(axis, u"1,0") + u"\n\n"), 1u) << out();
  expectShape(last(), 2, 24001, true, false);
}

// ---- AI_RULESURF

TEST_F(SurfaceCommandsTest, RuleSurfaceRowsFromThePickedEnds) {
  const OdDbObjectId a = line({0, 0, 0}, {6, 0, 0}), b = line({0, 3, 0}, {6, 3, 0});
  ASSERT_EQ(run(u"AI_RULESURF", pick(a, u"0.5,0") + pick(b, u"0.5,3")), 1u) << out();
  expectShape(last(), 2, 7, false, false);
  OdGePoint3dArray p = last()->positions();
  for (int j = 0; j < 7; ++j) {
    expectPoint(p[j], OdGePoint3d(j, 0, 0), "row 0");
    expectPoint(p[7 + j], OdGePoint3d(j, 3, 0), "row 1");
  }
  // The second picked near its right end: row 1 runs back, a bow tie.
  ASSERT_EQ(run(u"AI_RULESURF", pick(a, u"0.5,0") + pick(b, u"5.5,3")), 1u) << out();
  p = last()->positions();
  for (int j = 0; j < 7; ++j) expectPoint(p[7 + j], OdGePoint3d(6 - j, 3, 0), "row 1 reversed");

  // Circles start at their own start whatever the picks; closed in N.
  const OdDbObjectId c1 = circle({0, 0, 5}, 2), c2 = circle({0, 0, 9}, 3);
  ASSERT_EQ(run(u"AI_RULESURF", pick(c1, u"-2,0") + pick(c2, u"0,-3")), 1u) << out();
  expectShape(last(), 2, 6, false, true);
  p = last()->positions();
  expectPoint(p[0], OdGePoint3d(2, 0, 5), "first circle's start");
  expectPoint(p[6], OdGePoint3d(3, 0, 9), "second circle's start");
}

TEST_F(SurfaceCommandsTest, RuleSurfaceRefusedSecondPicks) {
  const OdDbObjectId a = line({0, 0, 0}, {6, 0, 0}), b = line({0, 3, 0}, {6, 3, 0});
  const OdDbObjectId round = circle({20, 0, 0}, 1);
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_RULESURF", pick(a, u"0.5,0") + pick(a, u"1,0") + pick(round) + pick(b, u"0.5,3")), 1u) << out();
  EXPECT_TRUE(said("This entity is already selected:"));
  EXPECT_TRUE(said("Cannot mix closed and open paths."));
  EXPECT_EQ(run(u"AI_RULESURF", pick(a) + u"^C\n"), 0u);
}

// ---- AI_TABSURF

TEST_F(SurfaceCommandsTest, TabSurfacePathsAndDirections) {
  setTabs(12, 6);
  const OdDbObjectId up = line({0, 0, 0}, {0, 0, 4}), down = line({9, 9, 4}, {9, 9, 0});
  const OdDbObjectId round = circle({0, 0, 0}, 2);
  ASSERT_EQ(run(u"AI_TABSURF", pick(round) + pick(up)), 1u) << out();
  expectShape(last(), 2, 12, false, true);
  OdGePoint3dArray p = last()->positions();
  for (int j = 0; j < 12; ++j) expectPoint(p[12 + j], p[j] + OdGeVector3d(0, 0, 4), "moved up");
  // Drawn downwards, the direction moves the copy down.
  ASSERT_EQ(run(u"AI_TABSURF", pick(round) + pick(down)), 1u) << out();
  p = last()->positions();
  expectPoint(p[12], p[0] - OdGeVector3d(0, 0, 4), "moved down");

  setTabs(6, 6);
  ASSERT_EQ(run(u"AI_TABSURF", pick(arc({0, 0, 0}, 1, 0, kPi / 2)) + pick(up)), 1u) << out();
  expectShape(last(), 2, 7, false, false);
  expectPoint(last()->positions()[0], OdGePoint3d(1, 0, 0), "the arc's start");

  // An optimised polyline by its pieces: straight ones by their ends, the path's end once more.
  struct Case {
    const char* what;
    OdDbObjectId path;
    int tab1;
    std::vector<OdGePoint3d> points;  // empty: count only
    int n;
    bool closed;
  };
  const Case cases[] = {
      {"straight, open", polyline({{0, 0}, {1, 0}, {1, 1}}, false), 8, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}, 4,
       false},
      {"straight, closed", polyline({{0, 0}, {1, 0}, {1, 1}}, true), 8, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 4,
       true},
      // One half circle in 8 steps: its 9 samples less the first.
      {"one arc segment", polyline({{0, 0}, {1, 0}, {3, 0}, {4, 0}}, false, {0, 1, 0}), 8, {}, 12, false},
  };
  for (const Case& c : cases) {
    setTabs(c.tab1, 6);
    ASSERT_EQ(run(u"AI_TABSURF", pick(c.path) + pick(up)), 1u) << c.what << out();
    expectShape(last(), 2, c.n, false, c.closed);
    p = last()->positions();
    for (size_t j = 0; j < c.points.size(); ++j) expectPoint(p[j], c.points[j], c.what);
  }
  p = last()->positions();
  expectPoint(p[2], OdGePoint3d(1.0 + 1.0 - std::cos(kPi / 8), -std::sin(kPi / 8), 0), "the arc's first step", 1e-9);
  expectPoint(p[9], OdGePoint3d(3, 0, 0), "the arc's end");
}

TEST_F(SurfaceCommandsTest, TabSurfaceRefusedDirectionsAndTheSixteenBitSize) {
  const OdDbObjectId path = line({0, 0, 0}, {5, 0, 0}), up = line({0, 0, 0}, {0, 0, 4});
  const OdDbObjectId round = circle({20, 0, 0}, 1);
  ovhost::clearOutput();
  ASSERT_EQ(run(u"AI_TABSURF", pick(path) + pick(round) + pick(path) + pick(up)), 1u) << out();
  EXPECT_TRUE(said("Object not usable as direction vector."));
  EXPECT_TRUE(said("You already picked that object. Please pick again."));
  EXPECT_EQ(run(u"AI_TABSURF", pick(path) + u"^C\n"), 0u);

  // Three half circles in 12,000 steps: more points than a mesh holds, nothing built.
  ASSERT_EQ(ovedSetVar(u"SURFTAB1", 12000, db()), 5100);
  const OdDbObjectId arcs = polyline({{0, 2}, {2, 2}, {4, 2}, {6, 2}}, false, {1, 1, 1});
  EXPECT_EQ(run(u"AI_TABSURF", pick(arcs) + pick(up)), 0u) << out();
  const OdDbObjectId fewer = polyline({{0, 2}, {2, 2}, {4, 2}}, false, {1, 1});
  ASSERT_EQ(run(u"AI_TABSURF", pick(fewer) + pick(up)), 1u) << out();
  expectShape(last(), 2, 24002, false, false);
}
