// The bars a described bar stands for: coincident single cuts and row bars in one cut view, the common
// count and the regrouping of a description's counts.
#include <cmath>
#include <string>

#include "CountBars.h"
#include "DbBlockTableRecord.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

// Cuts of bars of Ø 12 (a tolerance of 9.6 in the view) in one cut view of a scratch drawing.
class CountBars : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* name : {"PvReoCutView.orx", "PvReoDescription.orx"}) {
      const OdString module(win::utf8ToUtf16(name).c_str());
      if (!odrxDynamicLinker()->getModule(module).isNull()) continue;
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str()), false)
                       .isNull());
    }
  }

  void SetUp() override {
    YlRcCutViewPtr v = YlRcCutView::createObject();
    view = append(v.get());
    mark = definition();
  }

  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId definition(double diameter = 0.012) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, diameter);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(drawing.get()).mergeDef(bar.get(), id), 0);
    return id;
  }
  // A reference of a bar of the definition, for the cut to take its definition from.
  OdDbObjectId reference(const OdDbObjectId& def) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), def, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    return append(OdDbEntity::cast(r).get());
  }
  // Listed in the view unless told otherwise.
  OdDbObjectId listed(YlRcBarCut* cut, const OdDbObjectId& def, bool inView = true) {
    cut->setRefId(reference(def));
    if (inView) cut->setCutViewId(view);
    const OdDbObjectId id = append(cut);
    if (inView) YlRcCutViewPtr(view.openObject(OdDb::kForWrite))->appendBarCutId(id);
    return id;
  }
  // A single cut whose bar stands at x in the view, its Y axis reversed when asked.
  OdDbObjectId single(double x, bool reversed = false, OdDbObjectId def = OdDbObjectId()) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    OdGeMatrix3d frame;
    frame.setCoordSystem(OdGePoint3d(x, 0, 0), OdGeVector3d::kXAxis, reversed ? -OdGeVector3d::kYAxis : OdGeVector3d::kYAxis,
                         reversed ? -OdGeVector3d::kZAxis : OdGeVector3d::kZAxis);
    cut->setCutMatrix(frame);
    return listed(cut.get(), def.isNull() ? mark : def);
  }
  // A row cut with a bar at each x; NaN stands for a bar not in the cut.
  OdDbObjectId row(std::initializer_list<double> xs, bool inView = true) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    OdArray<OdGeMatrix3d> matrices;
    OdArray<bool> inCut;
    for (double x : xs) {
      matrices.append(OdGeMatrix3d::translation(OdGeVector3d(std::isnan(x) ? 0.0 : x, 0, 0)));
      inCut.append(!std::isnan(x));
    }
    cut->setTransMatrixArray(matrices, inCut);
    return listed(cut.get(), mark, inView);
  }

  struct Counted {
    Orva::ErrorStatus status;
    int32_t count;
    OdDbObjectIdArray others;
    OdGePoint3d at;
  };
  static Counted count(const OdDbObjectId& cut, int32_t bar = -1) {
    Counted c{0, 0, {}, OdGePoint3d(-1, -1, -1)};
    c.status = CountCoincidentBars(c.count, cut, bar, c.others, c.at);
    return c;
  }

  ScratchDrawing drawing;
  OdDbObjectId view, mark;
};

TEST_F(CountBars, FirstPresentBar) {
  const OdGeMatrix3d m;
  int32_t index = -1;
  EXPECT_FALSE(FirstPresentBar({nullptr, nullptr}, index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(FirstPresentBar({nullptr, &m, &m}, index));
  EXPECT_EQ(index, 1);
}

TEST_F(CountBars, CoincidentSingleCuts) {
  const OdDbObjectId alone = single(500);
  Counted c = count(alone);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.at, OdGePoint3d(500, 0, 0));

  // At one spot: the same axes, the Y axis reversed, another definition, a hair beside.
  const OdDbObjectId a = single(0), same = single(0), turned = single(0, true), other = single(0, false, definition(0.016));
  single(1e-3);
  c = count(a);
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(c.others, (OdDbObjectIdArray{same, turned}));
  EXPECT_EQ(count(other).count, 1);
  // An erased neighbour is passed over.
  same.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(count(a).count, 2);
}

TEST_F(CountBars, RowBars) {
  const double absent = std::nan("");
  // Bars 0 and 1 within the tolerance, bar 3 absent; bar 2 apart.
  const OdDbObjectId r = row({0, 5, 100, absent});
  for (int32_t bar : {0, 1, 3, -1, 9}) {
    SCOPED_TRACE(bar);
    const Counted c = count(r, bar);
    EXPECT_EQ(c.count, 3);  // two bars and the absent one
    EXPECT_EQ(c.at, OdGePoint3d(bar == 1 ? 5 : 0, 0, 0));
  }
  EXPECT_EQ(count(r, 2).count, 2);
  // A single cut at bar 2's place counts the row's bar there with the absent one.
  const Counted c = count(single(100));
  EXPECT_EQ(c.count, 1 + 2);
  EXPECT_EQ(c.others, OdDbObjectIdArray{r});
  // A row without any bar in the cut counts 1 at the origin.
  const Counted none = count(row({absent, absent}), 0);
  EXPECT_EQ(none.count, 1);
  EXPECT_EQ(none.at, OdGePoint3d(0, 0, 0));
  EXPECT_EQ(count(row({absent}, false), 0).status, eNotThatKindOfClass);
}

TEST_F(CountBars, CutOutsideOneViewFails) {
  const OdDbObjectId loose = row({0}, false);
  EXPECT_EQ(count(loose, 0).status, eNotThatKindOfClass);
  EXPECT_EQ(count(OdDbObjectId(), 0).status, eInvalidInput);  // the object pointer's answer for a null id
  uint32_t common = 7;
  OdArray<int32_t> counts;
  EXPECT_FALSE(CountDescribedBars(nullptr, common, {single(0), loose}, {-1, 0}, &counts, false, 0));
  EXPECT_EQ(counts, OdArray<int32_t>{1});  // what was counted before
}

TEST_F(CountBars, DescribedBars) {
  const OdDbObjectId a = single(0), b = single(0), c = single(300), d = single(300), e = single(300);
  const OdDbObjectId f = single(600), g = single(900);
  single(600);
  single(900);
  // A row whose bar 1 lies under h: counted with h, and only with each part again at its bar 0.
  const OdDbObjectId h = single(1500), r = row({1200, 1500});
  struct Case {
    const char* what;
    OdDbObjectIdArray cuts;
    OdArray<OdInt32> bars;
    bool eachPart;
    OdArray<int32_t> counts;
    uint32_t common;
  };
  const Case cases[] = {
      {"nothing", {}, {}, false, {}, 1},
      {"null cut", {OdDbObjectId()}, {-1}, false, {}, 1},
      {"coincident cut not counted again", {a, b}, {-1, -1}, false, {2}, 2},
      {"nor with each part, at the same spot", {a, b}, {-1, -1}, true, {2}, 2},
      {"two places of different counts", {a, c}, {-1, -1}, false, {2, 3}, 0},
      {"lists as far as both reach", {a, c, d}, {-1}, false, {2}, 2},
      {"three places of one count", {a, f, g}, {-1, -1, -1}, false, {2, 2, 2}, 2},
      {"a row counted under a cut, not again", {h, r}, {-1, 0}, false, {2}, 2},
      {"with each part, where its bar stands apart", {h, r}, {-1, 0}, true, {2, 1}, 0},
      {"with each part, at the cut's spot", {h, r}, {-1, 1}, true, {2}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    uint32_t common = 99;
    OdArray<int32_t> counts{42};
    EXPECT_TRUE(CountDescribedBars(nullptr, common, k.cuts, k.bars, &counts, k.eachPart, 0));
    EXPECT_EQ(counts, k.counts);
    EXPECT_EQ(common, k.common);
  }
  // Without a list only the common count.
  uint32_t common = 0;
  EXPECT_TRUE(CountDescribedBars(nullptr, common, {c, e}, {-1, -1}, nullptr, false, 0));
  EXPECT_EQ(common, 3u);
}

TEST_F(CountBars, CountsRegroupedByBarIndex) {
  const OdDbObjectId r = row({0, 100}), s = single(500);
  struct Case {
    OdDbObjectIdArray cuts;
    OdArray<OdInt32> bars;
    int32_t points;
    OdArray<int32_t> counts;
  };
  const Case cases[] = {
      {{r, r, r}, {0, 0, 1}, 3, {1, 1, 1}},      // the points match the counts
      {{r, r, r}, {0, 0, 1}, 0, {1, 1, 1}},      // no points
      {{r, r, r}, {0, 0, 1}, 1, {2, 1}},         // by index
      {{r, r, r, s}, {0, 0, 1, -1}, 1, {4}},     // a whole cut among them: one sum
      {{r, r}, {0, 1}, 1, {1, 1}},               // as many counts as indexes
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bars.length() * 10 + k.points);
    uint32_t common = 0;
    OdArray<int32_t> counts;
    EXPECT_TRUE(CountDescribedBars(nullptr, common, k.cuts, k.bars, &counts, false, k.points));
    EXPECT_EQ(counts, k.counts);
  }
}

}  // namespace
