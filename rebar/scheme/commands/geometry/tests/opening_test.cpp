// Which end of a stirrup's scheme opens, from how its placed bar lies, and the swing of the opened points.
#include <gtest/gtest.h>

#include <cmath>

#include "StirrupOpening.h"
#include "geometry_env.h"

namespace {
constexpr double kPi = 3.141592653589793;
const double kS = std::sqrt(2.0) / 2.0;

struct Ends {
  int status;
  int32_t start, end;
};
Ends defaultEnds(const OdDbObjectId& definition, const OdDbObjectId& bar) {
  Ends e{};
  e.status = DefaultOpenEnds(definition, bar, e.start, e.end);
  return e;
}
}  // namespace

class Opening : public ::testing::Test {
protected:
  OdDbObjectId stirrup(std::initializer_list<V> points, int32_t shape = 0, int32_t closing = 0) {
    return AddDefinition(makeBar(points, 0.01, 0.01, closing, shape), (u"S" + std::u16string(1, u'A' + m_next++)).c_str());
  }
  ScratchDrawing m_drawing;
  int m_next = 0;
};

TEST_F(Opening, TheEndToOpen) {
  // First segment 10, last 5 (back to the start); a square; the first segment standing and the last lying.
  const OdDbObjectId longFirst = stirrup({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}});
  const OdDbObjectId square = stirrup({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, {0, 0, 0}});
  const OdDbObjectId standing = stirrup({{0, 5, 0}, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
  // Both end segments lying, the first 6 long and the last 4.
  const OdDbObjectId lying = stirrup({{6, 0, 0}, {0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {6, 0, 0}});
  const OdDbObjectId even = stirrup({{5, 0, 0}, {0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {5, 0, 0}});
  // The first segment along the top, the last one standing.
  const OdDbObjectId topFirst = stirrup({{0, 5, 0}, {10, 5, 0}, {10, 0, 0}, {0, 0, 0}, {0, 5, 0}});
  const OdGeVector3d x = OdGeVector3d::kXAxis;
  struct Case {
    const char* what;
    OdDbObjectId definition;
    OdGeVector3d y, z;
    int32_t start, end;
  } cases[] = {
      {"in plan, the first segment longer: the end", longFirst, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 0, 1},
      {"in plan, equal: the start", square, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 1, 0},
      {"upright, the start lying: the start", longFirst, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, 1, 0},
      {"upright, the start standing: the end", standing, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, 0, 1},
      {"upright, equal slopes, the end shorter: the end", lying, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, 0, 1},
      {"upright, all equal: the start", even, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, 1, 0},
      {"inclined, the end higher: the end", longFirst, OdGeVector3d(0, kS, kS), OdGeVector3d(0, -kS, kS), 0, 1},
      {"inclined, the start higher: the start", topFirst, OdGeVector3d(0, kS, kS), OdGeVector3d(0, -kS, kS), 1, 0},
  };
  for (const Case& c : cases) {
    const Ends e = defaultEnds(c.definition, PlaceBar(c.definition, OdGePoint3d(1, 2, 3), x, c.y, c.z));
    EXPECT_EQ(e.status, 0) << c.what;
    EXPECT_EQ(e.start, c.start) << c.what;
    EXPECT_EQ(e.end, c.end) << c.what;
    int32_t atStart = -1, type = 7;
    EXPECT_EQ(OpenAtStart(c.definition, PlaceBar(c.definition, OdGePoint3d(), x, c.y, c.z), atStart, type), 0);
    EXPECT_EQ(atStart, c.start) << c.what;
    EXPECT_EQ(type, 0) << c.what;
  }
}

TEST_F(Opening, BarsThatDoNotOpenAndBarsWithoutPlacing) {
  const OdDbObjectId straight = stirrup({{0, 0, 0}, {10, 0, 0}});
  const OdDbObjectId open = stirrup({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, 0, -2);
  const OdDbObjectId seventeen = stirrup({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}}, 17);
  const OdDbObjectId longFirst = stirrup({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}, {0, 0, 0}});
  for (const OdDbObjectId& d : {straight, open, OdDbObjectId()}) {
    const Ends e = defaultEnds(d, OdDbObjectId());
    EXPECT_EQ(e.status, 5);
    EXPECT_EQ(e.start + e.end, 0);
  }
  int32_t atStart = 1, type = 7;
  EXPECT_EQ(OpenAtStart(OdDbObjectId(), OdDbObjectId(), atStart, type), 5);
  EXPECT_EQ(atStart, 0);
  EXPECT_EQ(type, -2);  // not read
  EXPECT_EQ(OpenAtStart(open, OdDbObjectId(), atStart, type), 5);
  EXPECT_EQ(type, -2);  // read: its own opening type

  const Ends shape17 = defaultEnds(seventeen, OdDbObjectId());
  EXPECT_EQ(shape17.status, 0);
  EXPECT_EQ(shape17.start, 3);
  EXPECT_EQ(shape17.end, 0);
  // No placed bar: the plan rule, with the open status.
  const Ends unplaced = defaultEnds(longFirst, OdDbObjectId());
  EXPECT_NE(unplaced.status, 0);
  EXPECT_EQ(unplaced.end, 1);
  EXPECT_NE(OpenAtStart(longFirst, OdDbObjectId(), atStart, type), 0);
  EXPECT_EQ(atStart, 0);
}

TEST(ApplyOpening, SwingsTheOpenedPoints) {
  auto points = [] {
    OdGePoint3dArray p;
    for (const OdGePoint3d& q : {OdGePoint3d(0, 5, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 5, 0)})
      p.append(q);
    return p;
  };
  // An absolute start angle of 0 lays the opened leg along +X; the angle stays as the relative swing.
  OdGePoint3dArray p = points();
  bool startAbsolute = true, endAbsolute = false;
  double startAngle = 0, endAngle = kPi / 6;
  ApplyOpening(p, 1, startAbsolute, startAngle, 0, endAbsolute, endAngle);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_FALSE(startAbsolute);
  EXPECT_NEAR(startAngle, 3 * kPi / 2, 1e-12);
  ApplyOpening(p, 1, startAbsolute, startAngle, 0, endAbsolute, endAngle);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint3d(0, -5, 0)));
  EXPECT_TRUE(p[3].isEqualTo(OdGePoint3d(10, 5, 0)));

  // The end: the last point about the one before, by the relative angle (about -Z here: u x w points down).
  p = points();
  ApplyOpening(p, 0, startAbsolute, startAngle, 1, endAbsolute, endAngle);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint3d(0, 5, 0)));
  EXPECT_TRUE(p[3].isEqualTo(OdGePoint3d(10 + 5 * std::sin(kPi / 6), 5 * std::cos(kPi / 6), 0)));

  // Counts of 0 or of n - 1 and more, or too few points: nothing.
  for (int32_t count : {0, 3, 4, -1}) {
    p = points();
    ApplyOpening(p, count, startAbsolute, startAngle, count, endAbsolute, endAngle);
    EXPECT_TRUE(p[0].isEqualTo(OdGePoint3d(0, 5, 0))) << count;
    EXPECT_TRUE(p[3].isEqualTo(OdGePoint3d(10, 5, 0))) << count;
  }
  // A straight run turns about Z.
  OdGePoint3dArray line;
  for (double x : {0.0, 10.0, 20.0}) line.append(OdGePoint3d(x, 0, 0));
  double quarter = kPi / 2;
  ApplyOpening(line, 1, endAbsolute, quarter, 0, endAbsolute, quarter);
  EXPECT_TRUE(line[0].isEqualTo(OdGePoint3d(10, -10, 0)));
}
