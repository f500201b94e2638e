// Which marks get a scheme and where: the picked cut views' bar cuts sorted into plan, elevation and other
// placements by their cut planes, and the elements' bars no cut brought in.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "PlacementCollection.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

constexpr double kPi = 3.141592653589793;
const OdGeMatrix3d kElevation = OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis);
const OdGeMatrix3d kOblique = OdGeMatrix3d::rotation(kPi / 4, OdGeVector3d::kXAxis);

class Placements : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  }
  OdDbDatabase* db() { return m_drawing.get(); }
  OdDbObjectId toModel(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId mark(int number) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    bar->setNrItemSimple(OdString(std::to_string(number).c_str()));
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), id), 0);
    return id;
  }
  OdDbObjectId bar(const OdDbObjectId& definition, const OdDbObjectId& formworkCut = OdDbObjectId()) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, formworkCut, definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    return toModel(OdDbEntity::cast(r).get());
  }
  // A cut of the bar whose placement is the matrix.
  OdDbObjectId cut(const OdDbObjectId& reference, const OdGeMatrix3d& matrix, bool visible = true) {
    YlRcBarCutPtr c = YlRcBarCut::createObject();
    c->setRefId(reference);
    c->setCutMatrixC(matrix);
    const OdDbObjectId id = toModel(c.get());
    if (!visible) c->setVisibility(OdDb::kInvisible);
    return id;
  }
  // A new element of the one cut, which lists the bars (made with the cut's id).
  OdDbObjectId elementOf(const YlRcFormworkCutPtr& formworkCut, std::initializer_list<OdDbObjectId> bars) {
    for (const OdDbObjectId& b : bars) EXPECT_EQ(formworkCut->appendBarReference(b), 0);
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    const OdDbObjectId id = toModel(element.get());
    EXPECT_EQ(element->appendFormworkCut(formworkCut.get(), false), 0);
    return id;
  }
  struct Lists {
    PlacementList plan, elevation, other;
  };
  void sort(const OdArray<OdDbObjectId>& cuts, Lists& lists, bool drawOnce = true) {
    SchemeData data;
    data.DrawOnce = drawOnce;
    SchemeSettings settings;
    SortCutsIntoPlacements(cuts, data, settings, lists.plan, lists.elevation, lists.other);
  }
  ScratchDrawing m_drawing;
};

OdArray<OdDbObjectId> Ids(std::initializer_list<OdDbObjectId> ids) { return OdArray<OdDbObjectId>(ids); }

TEST_F(Placements, TwoPlanCutsOfOneMark) {
  const OdDbObjectId one = mark(1);
  const OdDbObjectId r1 = bar(one), r2 = bar(one);
  const OdGeMatrix3d here = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 5)), there = OdGeMatrix3d::translation(OdGeVector3d(30, 0, 0));
  {
    // Equal matrices (the height does not count): one placement, both bars in both lists.
    Lists l;
    sort(Ids({cut(r1, here), cut(r2, OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)))}), l);
    ASSERT_EQ(l.plan.size(), 1u);
    EXPECT_EQ(l.plan.at(0)->referencesA, Ids({r1, r2}));
    EXPECT_EQ(l.plan.at(0)->referencesB, Ids({r1, r2}));
  }
  {
    // Different matrices, one scheme per mark: the second bar only counts.
    Lists l;
    sort(Ids({cut(r1, here), cut(r2, there)}), l);
    ASSERT_EQ(l.plan.size(), 1u);
    EXPECT_EQ(l.plan.at(0)->referencesA, Ids({r1, r2}));
    EXPECT_EQ(l.plan.at(0)->referencesB, Ids({r1}));
  }
  {
    // DrawOnce off: a scheme at each.
    Lists l;
    sort(Ids({cut(r1, here), cut(r2, there)}), l, false);
    ASSERT_EQ(l.plan.size(), 2u);
    EXPECT_EQ(l.plan.at(1)->referencesA, Ids({r2}));
  }
}

TEST_F(Placements, PlanHasTheFirstClaimAndOthersOnlyCount) {
  const OdDbObjectId one = mark(1), two = mark(2), three = mark(3);
  const OdDbObjectId e = bar(one), p = bar(one), o = bar(one), lone = bar(two), side = bar(three);
  Lists l;
  // Mark 1 in elevation, then in plan, then oblique; mark 3 only in elevation; mark 2 only oblique.
  sort(Ids({cut(side, kElevation), cut(lone, kOblique), cut(e, kElevation), cut(p, OdGeMatrix3d::kIdentity),
            cut(o, kOblique)}),
       l);
  ASSERT_EQ(l.plan.size(), 1u);
  EXPECT_EQ(l.plan.at(0)->markNumber, 1);
  EXPECT_EQ(l.plan.at(0)->referencesA, Ids({p, e, o}));
  EXPECT_EQ(l.plan.at(0)->referencesB, Ids({p}));
  ASSERT_EQ(l.elevation.size(), 1u);
  EXPECT_EQ(l.elevation.at(0)->markNumber, 3);
  ASSERT_EQ(l.other.size(), 1u);
  EXPECT_EQ(l.other.at(0)->markNumber, 2);
  EXPECT_TRUE(l.other.at(0)->referencesB.isEmpty());
}

TEST_F(Placements, SortedByMarkAndRowCutsWithoutBarsLeftOut) {
  const OdDbObjectId m7 = mark(7), m2 = mark(2), m5 = mark(5);
  YlRcBarRowCutPtr row(new YlRcBarRowCut(), kOdRxObjAttach);
  row->setRefId(bar(m5));
  const OdDbObjectId rowId = toModel(row.get());
  row.release();
  Lists l;
  sort(Ids({cut(bar(m7), OdGeMatrix3d::kIdentity), rowId, cut(bar(m2), OdGeMatrix3d::kIdentity)}), l);
  std::vector<int> marks;
  for (SchemePlacement* p : l.plan.placements()) marks.push_back(p->markNumber);
  EXPECT_EQ(marks, (std::vector<int>{2, 7}));
  EXPECT_EQ(ClassifyPlaneOrientation(OdGeMatrix3d::kIdentity), 0);
  EXPECT_EQ(ClassifyPlaneOrientation(kElevation), 1);
  EXPECT_EQ(ClassifyPlaneOrientation(kOblique), 2);
}

TEST_F(Placements, CutViewsGiveTheirCutsOnceAndHiddenOnesGoWithBarsFrom2) {
  const OdDbObjectId one = mark(1);
  const OdDbObjectId shown = cut(bar(one), OdGeMatrix3d::kIdentity), hidden = cut(bar(one), OdGeMatrix3d::kIdentity, false);
  OdArray<OdDbObjectId> views;
  for (int i = 0; i < 2; ++i) {
    YlRcCutViewPtr view = YlRcCutView::createObject();
    view->appendBarCutId(shown);
    view->appendBarCutId(hidden);
    views.append(toModel(view.get()));
  }
  OdArray<OdDbObjectId> all;
  CollectCutViewBarCuts(0, views, all);
  EXPECT_EQ(all, Ids({shown, hidden}));
  OdArray<OdDbObjectId> drawn;
  CollectCutViewBarCuts(2, views, drawn);
  EXPECT_EQ(drawn, Ids({shown}));
}

TEST_F(Placements, ElementsPlaceWhatNoCutBroughtIn) {
  const OdDbObjectId one = mark(1), two = mark(2);
  YlRcFormworkCutPtr formworkCut(new YlRcFormworkCut(), kOdRxObjAttach);
  const OdDbObjectId cutId = toModel(formworkCut.get());
  const OdDbObjectId cutBar = bar(one), b1 = bar(one, cutId), b2 = bar(two, cutId), b3 = bar(two, cutId);
  const OdDbObjectId elementId = elementOf(formworkCut, {b1, b2, b3});
  Lists l;
  sort(Ids({cut(cutBar, OdGeMatrix3d::kIdentity)}), l);
  SchemeData data;
  data.ElemIds.append(elementId);
  const SchemeSettings settings;
  PlacementList fromElements;
  EXPECT_EQ(CollectElementPlacements(l.plan, l.elevation, l.other, data, settings, fromElements), 0);
  // Mark 1 came from the cut; mark 2 once, for its first bar.
  ASSERT_EQ(fromElements.size(), 1u);
  EXPECT_EQ(fromElements.at(0)->markNumber, 2);
  EXPECT_EQ(fromElements.at(0)->referencesA, Ids({b2}));
  EXPECT_EQ(fromElements.at(0)->referencesB, Ids({b2}));
}

// An element's bar that names its cut though the cut does not list it (an older writer or an old copy left
// it so) is placed as a listed one is, also one added after, until U takes it away. The element lies far
// from the origin.
TEST_F(Placements, ElementsPlaceTheBarsTheirCutDoesNotList) {
  const OdDbObjectId one = mark(1), two = mark(2), three = mark(3);
  YlRcFormworkCutPtr formworkCut(new YlRcFormworkCut(), kOdRxObjAttach);
  formworkCut->setCoordSystem(OdGePoint3d(1.0e6, -2.0e6, 3.0e3), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                              OdGeVector3d::kZAxis);
  const OdDbObjectId cutId = toModel(formworkCut.get());
  const OdDbObjectId listed = bar(one, cutId), unlisted = bar(two, cutId);
  SchemeData data;
  data.ElemIds.append(elementOf(formworkCut, {listed}));
  formworkCut.release();
  const auto placed = [&] {
    Lists l;
    PlacementList fromElements;
    EXPECT_EQ(CollectElementPlacements(l.plan, l.elevation, l.other, data, SchemeSettings(), fromElements), 0);
    std::vector<std::pair<int, OdArray<OdDbObjectId>>> marks;
    for (SchemePlacement* p : fromElements.placements()) marks.emplace_back(p->markNumber, p->referencesA);
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return marks;
  };
  using Placed = std::vector<std::pair<int, OdArray<OdDbObjectId>>>;
  EXPECT_EQ(placed(), (Placed{{1, Ids({listed})}, {2, Ids({unlisted})}}));
  db()->startUndoRecord();
  const OdDbObjectId later = bar(three, cutId);
  EXPECT_EQ(placed(), (Placed{{1, Ids({listed})}, {2, Ids({unlisted})}, {3, Ids({later})}}));
  db()->undo();
  EXPECT_EQ(placed(), (Placed{{1, Ids({listed})}, {2, Ids({unlisted})}}));
}

// A bar of a yard definition counts for its base: in the cuts beside the base's own bars, and from the
// elements as the base's placement.
TEST_F(Placements, AYardDefinitionCountsForItsBase) {
  auto yardOf = [this](const OdDbObjectId& base) {
    YlRcBarVertexArray points = vertexArray({{0, 0, 0}, {2, 0, 0}});
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(),
                                                            OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0,
                                                            0.0, 0.01, u"B500B", 0.0, 0.0, 0.0, u"9", 0, -1, true, -1,
                                                            0, u"Y", -1, -1),
                                  kOdRxObjAttach);
    yard->setBaseId(base);
    return db()->addOdDbObject(yard.get());
  };
  const OdDbObjectId one = mark(1), two = mark(2);
  const OdDbObjectId own = bar(one), ofYard = bar(yardOf(one));
  Lists l;
  sort(Ids({cut(ofYard, OdGeMatrix3d::kIdentity), cut(own, OdGeMatrix3d::kIdentity)}), l);
  ASSERT_EQ(l.plan.size(), 1u);
  EXPECT_EQ(l.plan.at(0)->markNumber, 1);
  EXPECT_EQ(l.plan.at(0)->definition, one);
  EXPECT_EQ(l.plan.at(0)->referencesA, Ids({ofYard, own}));

  // The element's bars: a yard bar of mark 1 (which the cuts brought in) and one of mark 2.
  YlRcFormworkCutPtr formworkCut(new YlRcFormworkCut(), kOdRxObjAttach);
  const OdDbObjectId cutId = toModel(formworkCut.get());
  const OdDbObjectId y1 = bar(yardOf(one), cutId), y2 = bar(yardOf(two), cutId);
  const OdDbObjectId elementId = elementOf(formworkCut, {y1, y2});
  SchemeData data;
  data.ElemIds.append(elementId);
  PlacementList fromElements;
  EXPECT_EQ(CollectElementPlacements(l.plan, l.elevation, l.other, data, SchemeSettings(), fromElements), 0);
  ASSERT_EQ(fromElements.size(), 1u);
  EXPECT_EQ(fromElements.at(0)->markNumber, 2);
  EXPECT_EQ(fromElements.at(0)->definition, two);
  EXPECT_EQ(fromElements.at(0)->referencesA, Ids({y2}));
}

TEST_F(Placements, ListOperations) {
  PlacementList list;
  const OdGeMatrix3d at = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  EXPECT_EQ(AppendNewPlacement(list, 4, OdDbObjectId(), OdDbObjectId(), OdArray<OdDbObjectId>(), at), 1);
  int index = -1;
  EXPECT_EQ(FindPlacementOfMark(list, 4, at, index), 2);  // the Z translation was cleared on both sides
  EXPECT_EQ(index, 0);
  EXPECT_EQ(FindPlacementOfMark(list, 4, OdGeMatrix3d::kIdentity, index), 1);
  EXPECT_EQ(FindPlacementOfMark(list, 5, at, index), 0);
  EXPECT_EQ(AddReferencesToPlacement(list, 5, 0, OdArray<OdDbObjectId>()), 0);  // not that mark's
  EXPECT_EQ(AddReferencesToPlacement(list, 4, 7, OdArray<OdDbObjectId>()), 0);  // no such slot
  SchemePlacement* taken = TakePlacementOfMark(list, 4);
  ASSERT_NE(taken, nullptr);
  delete taken;
  EXPECT_EQ(TakePlacementOfMark(list, 4), nullptr);
  EXPECT_FALSE(FindPlacementIndex(list, 4, index));
  EXPECT_EQ(list.size(), 0u);
}

}  // namespace
