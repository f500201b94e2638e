// The routines the bar cuts share: the views showing a bar with the choices they draw it with, the
// comparison of in-depth marks, and the square test of a straight piece.
#include <gtest/gtest.h>

#include "BarCutSupport.h"
#include "DbBlockTableRecord.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "row_env.h"

namespace {

// The fixture is built anew for each test, so a test starts with its own drawing, and SetUp loads
// the cut view module before the test body creates any object.
class BarCutSupport : public ::testing::Test {
public:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  // Adds the entity to model space and returns its id. The space is open for write only until the
  // return, so calls can follow one another.
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  ScratchDrawing drawing;
};

// The lists are filled side by side: entry i of each describes the same view. from() clears
// nothing, so whatever a list already holds stays in front of what is collected.
struct Collected {
  OdArray<OdDbObjectId> views;
  OdArray<int> diameters, choices, choices2, types;
  void from(const OdDbObjectId& reference) {
    OdDbObjectPtr object = reference.openObject();
    collectCutViewsOfBar(object.get(), views, diameters, choices, choices2, types);
  }
};

// Each view of the bar's formwork that holds a cut of the bar once, in the formwork's order, with the
// choices of the first such cut in it; a view listed already, a cut of another bar and objects that do
// not open are passed over; a formwork without views, or no formwork, leaves the lists as they were.
TEST_F(BarCutSupport, CollectsTheViewsOfABarWithTheirChoices) {
  const OdDbObjectId formwork = append(YlRcFormwork::createObject().get());
  YlRcFormworkCutPtr fc = YlRcFormworkCut::createObject();
  fc->setFormworkId(formwork);
  OdDbObjectId formworkCut = append(fc.get());
  // The link is set both ways: the formwork cut names its formwork and the formwork lists the cut.
  // The bars below name only the formwork cut, so their formwork is reached through it.
  YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendFormworkCut(formworkCut, false);
  const OdDbObjectId definition = addStraightBar(drawing.get());
  // Both bars share the definition, the placement and the formwork cut, so only the reference id
  // tells their cuts apart.
  auto bar = [&] {
    return append(new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, formworkCut, definition, YlRcCoverArray(), 1.0));
  };
  const OdDbObjectId reference = bar(), other = bar();

  // This has to run before the first call of view(), while the formwork still lists no view.
  Collected none;
  none.from(reference);
  EXPECT_TRUE(none.views.isEmpty());

  auto view = [&] {
    YlRcCutViewPtr v(new YlRcCutView(formwork, formworkCut), kOdRxObjAttach);
    const OdDbObjectId id = append(v.get());
    YlRcFormwork::cast(formwork.openObject(OdDb::kForWrite))->appendCutView(id);
    return id;
  };
  // The type comes first here, as in setDrawingParams, but last among the lists that
  // collectCutViewsOfBar fills.
  auto cutIn = [&](const OdDbObjectId& v, const OdDbObjectId& of, OdInt32 type, OdInt32 diameter, OdInt32 choice,
                   OdInt32 choice2) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(of);
    cut->setDrawingParams(type, diameter, choice, choice2);
    const OdDbObjectId id = append(cut.get());
    YlRcCutView::cast(v.openObject(OdDb::kForWrite))->appendBarCutId(id);
    return id;
  };
  // Declarators are evaluated from left to right, so the formwork lists the views as empty, first,
  // gone, second.
  const OdDbObjectId empty = view(), first = view(), gone = view(), second = view();
  cutIn(empty, other, 2, 1, 1, 1);
  // The other bar's cut stands ahead in this view, so taking the view's first cut without
  // comparing its bar would give type 2 instead of 1.
  cutIn(first, other, 2, 1, 1, 1);
  cutIn(first, reference, 1, 0, 1, 2);
  cutIn(first, reference, 2, 1, 0, 0);
  cutIn(second, reference, 0, 1, 2, 1);
  cutIn(gone, reference, 2, 2, 2, 2);
  // Erased only after its cut was added, so the view would qualify in every other respect.
  OdDbObjectPtr(gone.openObject(OdDb::kForWrite))->erase(true);

  Collected c;
  c.from(reference);
  EXPECT_EQ(c.views, OdArray<OdDbObjectId>({first, second}));
  // The view first gives type 1, diameter 0, choices 1 and 2; second gives type 0, diameter 1,
  // choices 2 and 1. Every list differs from its neighbours, so swapped arguments would show.
  EXPECT_EQ(c.diameters, OdArray<int>({0, 1}));
  EXPECT_EQ(c.choices, OdArray<int>({1, 2}));
  EXPECT_EQ(c.choices2, OdArray<int>({2, 1}));
  EXPECT_EQ(c.types, OdArray<int>({1, 0}));

  Collected listed;
  // With first listed beforehand, nothing is added for it to the other lists: types gets only the
  // 0 of second and ends one entry shorter than views.
  listed.views.append(first);
  listed.from(reference);
  EXPECT_EQ(listed.views, OdArray<OdDbObjectId>({first, second}));
  EXPECT_EQ(listed.types, OdArray<int>({0}));

  // A bar without a formwork cut has no formwork.
  const OdDbObjectId loose = append(new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                                         OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdDbObjectId(),
                                                         definition, YlRcCoverArray(), 1.0));
  Collected orphan;
  orphan.from(loose);
  EXPECT_TRUE(orphan.views.isEmpty() && orphan.types.isEmpty());
  collectCutViewsOfBar(nullptr, orphan.views, orphan.diameters, orphan.choices, orphan.choices2, orphan.types);
  EXPECT_TRUE(orphan.views.isEmpty());
}

TEST(BarCutSupportFlags, ComparesOnlyTheInDepthMarks) {
  // Each pair is a vertex's x coordinate and its mark; direction and radius-like values stay the
  // same throughout.
  auto list = [](std::initializer_list<std::pair<double, bool>> vertices) {
    auto l = std::make_unique<YlRcBarVertexArray>();
    for (const auto& v : vertices) {
      auto* vertex = new YlRcBarVertex(OdGePoint3d(v.first, 0, 0), OdGeVector3d(), 0.0);
      vertex->freeSegment = v.second;
      l->append(vertex);
    }
    return l;
  };
  const struct {
    const char* what;
    std::unique_ptr<YlRcBarVertexArray> a, b;
    bool alike;
  } cases[] = {
      {"both empty", list({}), list({}), true},
      {"other points, same marks", list({{0, true}, {1, false}}), list({{5, true}, {9, false}}), true},
      {"a mark differs", list({{0, true}, {1, false}}), list({{0, true}, {1, true}}), false},
      {"other lengths", list({{0, true}}), list({{0, true}, {1, true}}), false},
  };
  // Taken by reference because a case owns its lists through unique_ptr and cannot be copied.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hasSameCutFlags(*c.a, *c.b), c.alike);
  }
}

// The first two ends lie in the same direction, so length alone separates them, and 0.001 itself
// already counts as long enough.
TEST(BarCutSupportSegments, ASegmentIsSquareToAPlaneOnlyWithALengthOfItsOwn) {
  const OdGePlane plane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  const OdGeTol tol;
  const struct {
    const char* what;
    OdGePoint3d end;
    bool square;
  } cases[] = {{"0.0009 along the normal", {0, 0, 0.0009}, false},
               {"0.001 along the normal", {0, 0, 0.001}, true},
               {"across the normal", {1, 0, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(isSegmentPerpendicular(plane, OdGeLineSeg3d(OdGePoint3d::kOrigin, c.end), tol), c.square);
  }
  // An unbounded line runs along the normal too, but it has no ends and so no length to measure.
  EXPECT_FALSE(isSegmentPerpendicular(plane, OdGeLine3d(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), tol));
}

}  // namespace
