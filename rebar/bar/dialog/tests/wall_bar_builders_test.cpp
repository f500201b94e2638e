// The wall-bar command's two builders: marks and the counter, the definitions they make, and the
// transform handed back with them.
#include <string>
#include <vector>

#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "TZDataBar.h"
#include "WallBarBuilders.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

// Both builders share this signature, so one case table can hold either. The id is written by the
// builder, while the matrix and the counter are passed in and may be changed.
typedef void (*Builder)(OdDbObjectId*, double, double, double, double, const OdChar*, const OdChar*, bool,
                        OdGeMatrix3d*, int32_t*);

// What one builder call left behind, held by value so that the results of two calls can be
// compared.
struct Built {
  OdDbObjectId id;
  int32_t counter;
  OdGeMatrix3d matrix;
};
// Counter and matrix start at the caller's values and go in by pointer, so a test can tell a value
// left alone from one written. The default sides, 0.6 and 0.3, are the ones the expected vertices
// in DefinitionsReadBackStrictly are built on.
Built build(Builder builder, int32_t counter, double a = 0.6, double b = 0.3,
            OdGeMatrix3d matrix = OdGeMatrix3d::kIdentity) {
  Built out{OdDbObjectId(), counter, matrix};
  builder(&out.id, a, b, 0.05, 0.012, u"B500B", u"B500A", true, &out.matrix, &out.counter);
  return out;
}

// A failed lookup becomes a null id, so isNull() on the result means that no definition is found
// under the mark.
OdDbObjectId idOfMark(int32_t mark) {
  OdDbObjectId id;
  return GetBarDefinitionIdByNumber(mark, id) == 0 ? id : OdDbObjectId();
}

// The length grows with the mark, 2.0 for mark 1 and 5.0 for mark 4, so bars stored under
// different marks never have equal geometry. A failing ASSERT here leaves only this helper; the
// calling test runs on.
void storeStraightBar(OdDbDatabase* db, int32_t mark) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1.0 + mark, 0, 0}});
  d->setNrItemSimple(win::format(u"%d", mark).c_str());
  OdDbObjectId id;
  ASSERT_EQ(YlRcBarItems(db).mergeDef(d.get(), id), 0);
}

// An offset no test expects back, so a builder that picks up the wrong record is recognised by it.
const OdGeMatrix3d kStale = OdGeMatrix3d::translation(OdGeVector3d(5, 6, 7));

}  // namespace

// A counter of zero or more here is the mark to use; -1 asks for the next one. With 1 to 4 taken,
// -1 gives mark 5 and leaves the counter at 6.
TEST(WallBarBuilders, MarksAndCounter) {
  struct Case {
    const char* what;
    Builder builder;
    std::vector<int32_t> used;  // straight bars under these marks first
    int32_t counter;
    int32_t mark;     // the definition handed back
    int32_t counterAfter;
  } cases[] = {
      {"U bar at 7", CreateUBarDefinition, {}, 7, 7, 8},
      {"U bar, next after 1 to 4", CreateUBarDefinition, {1, 2, 3, 4}, -1, 5, 6},
      {"stirrup at 2 after 1", CreateClosedStirrupDefinition, {1}, 2, 2, 3},
  };
  for (const Case& c : cases) {
    // A new drawing for each case keeps the marks of one case from shifting the next free mark of
    // another.
    ScratchDrawing drawing;
    for (int32_t mark : c.used) storeStraightBar(drawing.get(), mark);
    const Built b = build(c.builder, c.counter);
    // Needed beside the comparison below: for a mark not found idOfMark is null too, and two null
    // ids would pass as equal.
    EXPECT_FALSE(b.id.isNull()) << c.what;
    EXPECT_EQ(b.id, idOfMark(c.mark)) << c.what;
    EXPECT_EQ(b.counter, c.counterAfter) << c.what;
  }
}

TEST(WallBarBuilders, EqualStirrupAnswersItsExistingMark) {
  ScratchDrawing drawing;
  const Built first = build(CreateClosedStirrupDefinition, 3);
  ASSERT_EQ(first.counter, 4);
  // The same stirrup again, and a stale record under the counter's value that must not be taken.
  StoredMarkTransforms.push(kStale, 4);
  const Built again = build(CreateClosedStirrupDefinition, 4);
  EXPECT_EQ(again.id, first.id);
  // Nothing was added, so the counter does not move and mark 4 remains free for the next bar.
  EXPECT_EQ(again.counter, 4);
  EXPECT_TRUE(idOfMark(4).isNull());
  OdGeMatrix3d filed;
  ASSERT_TRUE(FindStoredMarkTransform(StoredMarkTransforms, 3, &filed));
  EXPECT_EQ(again.matrix, filed);
  // Guards the comparison above, which would also hold if the record found for mark 3 were itself
  // the stale one.
  EXPECT_NE(again.matrix, kStale);
}

TEST(WallBarBuilders, TransformOfTheDefinitionsOwnMark) {
  ScratchDrawing drawing;
  // A new definition moves the counter on: the record under its next value belongs to another mark.
  StoredMarkTransforms.push(kStale, 8);
  const Built made = build(CreateUBarDefinition, 7);
  ASSERT_EQ(made.counter, 8);
  OdGeMatrix3d filed;
  ASSERT_TRUE(FindStoredMarkTransform(StoredMarkTransforms, 7, &filed));
  EXPECT_EQ(made.matrix, filed);
  EXPECT_NE(made.matrix, kStale);

  // A bar the factory cannot make: null id, counter and matrix as they were, though a record is filed
  // under the counter's value.
  StoredMarkTransforms.push(kStale, 9);
  // Neither the identity nor kStale, so finding it unchanged rules out both a reset and a record
  // taken by the counter's value.
  const OdGeMatrix3d given = OdGeMatrix3d::scaling(2.0);
  const Built refused = build(CreateClosedStirrupDefinition, 9, 0.0, 0.0, given);
  EXPECT_TRUE(refused.id.isNull());
  EXPECT_EQ(refused.counter, 9);
  EXPECT_EQ(refused.matrix, given);
  EXPECT_TRUE(idOfMark(9).isNull());
}

TEST(WallBarBuilders, DefinitionsReadBackStrictly) {
  ScratchDrawing drawing;
  const Built u = build(CreateUBarDefinition, 1);
  // Continues from the U bar's counter: 1 becomes 2, then 3, which shows that both bars were
  // stored as new definitions.
  const Built stirrup = build(CreateClosedStirrupDefinition, u.counter);
  ASSERT_EQ(stirrup.counter, 3);
  std::vector<OdString> warnings;
  OdDbDatabasePtr reread = saveAndReadStrictly(drawing.get(), warnings);
  EXPECT_TRUE(warnings.empty());
  // The expected bend values are worked out from the current settings, each factor times the 0.012
  // diameter, so the test does not depend on particular factors.
  const TZDataBar* settings = CallGetDataBar();
  ASSERT_NE(settings, nullptr);

  // The U bar is open with four vertices; the stirrup repeats its first point as a fifth.
  struct Expected {
    const char* what;
    const char16_t* mark;
    const char16_t* code;
    int32_t typeShape, closeStatus, anchorType;
    std::vector<OdGePoint3d> points;
  } expected[] = {
      {"U bar", u"1", u"A3", 0, -2, 0, {{0, 0, 0}, {0.6, 0, 0}, {0.6, 0.3, 0}, {0, 0.3, 0}}},
      {"stirrup", u"2", u"B2", 20, 0, 6, {{0, 0, 0}, {0.6, 0, 0}, {0.6, 0.3, 0}, {0, 0.3, 0}, {0, 0, 0}}},
  };
  for (const Expected& e : expected) {
    OdDbObjectId id;
    // The lookup names the reread database, since the marks also exist in the drawing that was
    // saved.
    ASSERT_EQ(GetBarDefinitionIdInDatabase(e.mark, id, reread.get()), 0);
    YlRcBarDefinitionPtr d = id.safeOpenObject();
    EXPECT_EQ(std::u16string(d->getName()), e.code);
    EXPECT_EQ(d->getTypeShape(), e.typeShape);
    EXPECT_EQ(d->getCloseStatus(), e.closeStatus);
    EXPECT_EQ(std::u16string(d->getBarMaterial()), u"B500B");  // "grade,name"
    EXPECT_EQ(std::u16string(d->getBarMaterialName()), u"B500A");
    EXPECT_DOUBLE_EQ(d->getBarDiameter(), 0.012);
    EXPECT_DOUBLE_EQ(d->under20, settings->BarTo20Bend * 0.012);
    EXPECT_DOUBLE_EQ(d->over20, settings->BarUp20Bend * 0.012);
    EXPECT_EQ(d->roundType, 1);
    YlRcBarAnchor anchors[2];
    d->getAnchors(anchors);
    for (const YlRcBarAnchor& anchor : anchors) EXPECT_EQ(anchor.type, e.anchorType) << e.what;
    YlRcBarVertexArray vertices;
    d->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Must stop the test on a mismatch, because the loop below indexes the vertices by the
    // expected count.
    ASSERT_EQ(vertices.length(), e.points.size()) << e.what;
    for (int i = 0; i < static_cast<int>(e.points.size()); ++i)
      EXPECT_TRUE(vertices[i]->point.isEqualTo(e.points[i])) << e.what << " vertex " << i;
  }
}
