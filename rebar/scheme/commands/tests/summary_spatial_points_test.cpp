// The relaying dialog's preview of a spatial bar: the outline projected into a view, arcs sampled, the view
// turned to the back when the bar is the mirror image of the reference bar.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SpatialBarPoints.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

struct Sent {
  OdGePoint3d point;
  int kind;
};
std::vector<Sent> g_sent;
void collect(const OdGePoint3d* point, int kind) { g_sent.push_back({*point, kind}); }

class SpatialPoints : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }
  void SetUp() override {
    g_sent.clear();
    m_unit = UnitsAndInputs().getUnitFactor();
  }
  // A bar under the mark, spatial unless told.
  OdDbObjectId add(const char16_t* mark, std::initializer_list<V> points, bool spatial = true) {
    YlRcBarDefinitionPtr bar = makeBar(points);
    bar->setNrItemSimple(mark);
    if (spatial) bar = YlRcBarDefinitionPtr(new YlRcBarDefinitionSpatial(*bar, mark), kOdRxObjAttach);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(m_drawing.get()).mergeDef(bar.get(), id), 0);
    return id;
  }
  std::vector<int> kinds() const {
    std::vector<int> k;
    for (const Sent& s : g_sent) k.push_back(s.kind);
    return k;
  }
  void expectPoint(size_t i, double x, double y) const {
    ASSERT_LT(i, g_sent.size());
    EXPECT_NEAR(g_sent[i].point.x, x * m_unit, 1e-9) << i;
    EXPECT_NEAR(g_sent[i].point.y, y * m_unit, 1e-9) << i;
    EXPECT_EQ(g_sent[i].point.z, 0.0) << i;
  }

  ScratchDrawing m_drawing;
  double m_unit = 1.0;
};

// A bar and its mirror image about the YZ plane: drawn against the original the view turns to the back
// (code + 3, V = (-x, y, -z)); against itself, or with a planar bar on either side, it never turns.
TEST_F(SpatialPoints, MirrorImageTurnsTheViewPlanarBarsNever) {
  add(u"1", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 3}});
  add(u"2", {{0, 0, 0}, {-1, 0, 0}, {-1, 2, 0}, {-1, 2, 3}});
  add(u"3", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}});
  struct Case {
    int drawn, reference, code, codeAfter;
  } cases[] = {{2, 1, 1, 4}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 1, 1, 1}, {1, 3, 1, 1}, {2, 1, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawn << " against " << c.reference << " code " << c.code);
    g_sent.clear();
    int32_t code = c.code;
    EXPECT_EQ(GetBarPointsSpatial(c.drawn, c.reference, &code, &collect), 1);
    EXPECT_EQ(code, c.codeAfter);
    EXPECT_EQ(kinds(), std::vector<int>(4, 1));
  }
  // The mirrored bar seen from behind in plan: (-x, y).
  int32_t code = 1;
  g_sent.clear();
  GetBarPointsSpatial(2, 1, &code, &collect);
  expectPoint(1, 1, 0);
  expectPoint(3, 1, 2);
  // The two elevations from the front: (x, z) and (z, y).
  code = 2;
  g_sent.clear();
  GetBarPointsSpatial(1, 1, &code, &collect);
  expectPoint(3, 1, 3);
  code = 3;
  g_sent.clear();
  GetBarPointsSpatial(1, 1, &code, &collect);
  expectPoint(3, 3, 2);
}

// A quarter circle gives 8 samples, the 6 inner ones sent between its ends; a very short arc still 3 (1
// sent); an arc flag on the last or last but one vertex draws no arc.
TEST_F(SpatialPoints, ArcsSampledByTheirAngle) {
  const double h = std::sqrt(0.5);
  add(u"4", {{2, 0, 0, true}, {2 * h, 2 * h, 0}, {0, 2, 0}, {0, 2, 1}});
  add(u"5", {{1, 0, 0, true}, {std::cos(0.01), std::sin(0.01), 0}, {std::cos(0.02), std::sin(0.02), 0}, {1, 1, 1}});
  add(u"6", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0, true}, {1, 1, 1, true}});
  int32_t code = 1;
  ASSERT_EQ(GetBarPointsSpatial(4, 4, &code, &collect), 1);
  EXPECT_EQ(kinds(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1, 1}));
  for (size_t i = 1; i <= 6; ++i) {
    const double a = 3.141592653589793 / 2 * i / 7;
    expectPoint(i, 2 * std::cos(a), 2 * std::sin(a));
  }
  expectPoint(7, 0, 2);
  g_sent.clear();
  ASSERT_EQ(GetBarPointsSpatial(5, 5, &code, &collect), 1);
  EXPECT_EQ(kinds(), (std::vector<int>{1, 0, 1, 1}));
  expectPoint(1, std::cos(0.01), std::sin(0.01));
  g_sent.clear();
  ASSERT_EQ(GetBarPointsSpatial(6, 6, &code, &collect), 1);
  EXPECT_EQ(kinds(), std::vector<int>(4, 1));
  EXPECT_EQ(code, 1);
}

// A mark that names no bar, or a planar definition, sends nothing; the view code is kept.
TEST_F(SpatialPoints, NoSpatialBarNoPoints) {
  add(u"7", {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 3}});
  add(u"8", {{0, 0, 0}, {1, 0, 0}}, false);
  int32_t code = 2;
  EXPECT_EQ(GetBarPointsSpatial(99, 7, &code, &collect), 0);
  EXPECT_EQ(GetBarPointsSpatial(8, 7, &code, &collect), 0);
  EXPECT_EQ(GetBarPointsSpatial(7, 7, nullptr, &collect), 0);
  EXPECT_EQ(GetBarPointsSpatial(7, 7, &code, nullptr), 0);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(g_sent.empty());
}

}  // namespace
