// Bent catalogue bars through TypeForms: their arcs reach the definition and outlive a strict reread.
#include <algorithm>

#include "ShapeDefinitions.h"
#include "YlRcBarItems.h"
#include "bent_shapes.h"

namespace {

using namespace bent;

TEST(BentShapes, ArcsReachTheDefinitionAndSurviveSaving) {
  struct Case {
    Bar bar;
    std::vector<Xy> picks;
    std::vector<int> arcStarts;  // vertices that start an arc
    int vertices;
  };
  const Case cases[] = {
      {{16, 0, {100, 30, 0, 50}}, {{1000, 0}, {707.1068, 707.1068}, {0, 1000}}, {0}, 3},
      {{12, 0, {0, 20, 20, 0, 20, 20}, {100, 80}}, {{-100, 0}, {0, 0}, {0, -100}, {400, 300}}, {1, 4}, 8},
      {{19, 4, {20, 30, 40, 50}, {600, 200, 150}}, {{0, 0}, {}, {}, {1000, 0}, {500, 400}}, {1, 4, 7}, 11},
      // Row 0's short leg back along the end hook is trimmed away, so the bar can be made.
      {{17, 0, {20, 30, 40, 50, 60, 70, 80}, {100, 200, 500, 300, 150}},
       {{0, 0}, {}, {}, {1000, 0}, {300, 500}, {700, 500}},
       {1, 4},
       7},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    int i = 0;
    for (const Xy& p : c.picks) TheGlobalStruct().refPoints[i++] = OdGePoint3d(p.x, p.y, 0);
    BarDialogParams r = c.bar.record();
    r.marks[0] = 7;
    ASSERT_EQ(TypeForms(&r), 1) << c.bar.type;
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(warnings.empty()) << c.bar.type;
    OdDbObjectId id;
    ASSERT_EQ(GetBarDefinitionIdInDatabase(u"7", id, back.get()), 0) << c.bar.type;
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
    ASSERT_FALSE(d.isNull());
    YlRcBarVertexArray vertices;
    d->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(vertices.length(), c.vertices) << c.bar.type;
    for (int v = 0; v < c.vertices; ++v) {
      const bool starts = std::find(c.arcStarts.begin(), c.arcStarts.end(), v) != c.arcStarts.end();
      EXPECT_EQ(vertices.getAt(v)->arcStart, starts) << c.bar.type << " vertex " << v;
    }
  }
}

}  // namespace
