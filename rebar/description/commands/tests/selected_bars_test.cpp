// The described bars of a selection: which bars of a row cut each selection method takes, the item
// filter, the pairs merged once; and a selection made by the host through CollectSelectedBars.
#include <cmath>
#include <string>
#include <vector>

#include "CollectSelectedBars.h"
#include "OvEdSelectionSet.h"
#include "YlRcBarYardDefinition.h"
#include "row_fixture.h"

namespace {

// Bars of a row cut stand at x = 0, 100, 200, 300, 400 (vertical, from y 0 to 200) unless told.
class SelectedBars : public ::testing::Test {
protected:
  void SetUp() override { loadDimensionModules(); }

  static OvEdSelectionEntry entry(int32_t method, std::vector<OdGePoint3d> points) {
    OvEdSelectionEntry e;
    e.method = method;
    e.points = std::move(points);
    return e;
  }
  static std::vector<OdGePoint3d> box(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  }
  // GetBarsFromRow's result and indexes, "353" or "0: 1 2 3".
  static std::string bars(const OvEdSelectionEntry& e, const OdDbObjectId& id, const int32_t* item = nullptr) {
    OdArray<int32_t> out;
    std::string text = std::to_string(GetBarsFromRow(e, id, out, item));
    if (text == "0") text += ":";
    for (int32_t b : out) text += " " + std::to_string(b);
    return text;
  }
  int32_t markOf(const OdDbObjectId& cut) {
    YlRcBarCutPtr c = YlRcBarCut::cast(cut.safeOpenObject());
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(c->getDefId().safeOpenObject());
    return std::stoi(std::string(win::utf16ToUtf8(d->getNrItem())));
  }
  ScratchDocument document;
};

}  // namespace

// Each method over one row cut and over a single cut.
TEST_F(SelectedBars, BarsOfARowCutByMethod) {
  const Row row = makeRow(document.get(), {0, 100, 200, 300, 400});
  const Row gap = makeRow(document.get(), {0, 100, NAN, 300, 400}, 0.0, 0.0, 0.0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 1000);
  YlRcBarCutPtr rowCut = YlRcBarCut::cast(row.cutId.safeOpenObject());
  const OdDbObjectId single = singleCut(document.get(), rowCut->getDefId(), 2000);
  rowCut.release();
  struct Case {
    const char* what;
    OvEdSelectionEntry details;
    OdDbObjectId id;
    std::string expected;
  } cases[] = {
      {"no points: every bar", entry(0, {}), row.cutId, "0: 0 1 2 3 4"},
      {"no points: the bar not in the cut left out", entry(0, {}), gap.cutId, "0: 0 1 3 4"},
      {"a pick near the second bar", entry(1, {{110, 100, 0}, {0, 0, 1}}), row.cutId, "0: 1"},
      // (40, 100, 100) along (-0.6, 0, 1) down to (100, 100, 0); not moved it would be nearest bar 0.
      {"a pick above the plane", entry(1, {{40, 100, 100}, {-0.6, 0, 1}}), row.cutId, "0: 1"},
      // A direction in the plane never reaches it: only the elevation goes.
      {"a direction in the plane", entry(1, {{290, 100, 50}, {1, 0, 0}}), row.cutId, "0: 3"},
      {"a pick of one point", entry(1, {{390, 100, 0}}), row.cutId, "0: 4"},
      {"a window round three bars", entry(2, box(50, -50, 350, 250)), row.cutId, "0: 1 2 3"},
      {"a crossing touching two", entry(3, box(80, 50, 220, 150)), row.cutId, "0: 1 2"},
      {"a window touching two holds none", entry(2, box(80, 50, 220, 150)), row.cutId, "0:"},
      {"a fence: the bar nearest each point", entry(4, {{95, 100, 0}, {105, 50, 0}, {310, 100, 0}}), row.cutId,
       "0: 1 1 3"},
      {"an unknown method", entry(7, {{110, 100, 0}}), row.cutId, "353"},
      {"a single cut by a pick", entry(1, {{2000, 100, 0}, {0, 0, 1}}), single, "0: -1"},
      {"a single cut by a window", entry(2, box(1900, -50, 2100, 250)), single, "0: -1"},
      {"a single cut without points", entry(0, {}), single, "0: -1"},
      {"the row reference is no cut", entry(0, {}), row.referenceId, "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(bars(c.details, c.id), c.expected) << c.what;

  // The item filter: the mark of the cut's bar, another one takes nothing.
  const int32_t mark = markOf(row.cutId), other = mark + 1;
  EXPECT_EQ(bars(entry(0, {}), row.cutId, &mark), "0: 0 1 2 3 4");
  EXPECT_EQ(bars(entry(0, {}), row.cutId, &other), "353");
  EXPECT_EQ(bars(entry(0, {}), OdDbObjectId()), std::to_string(eNullObjectId));
}

// The item filter over a row of a yard definition compares the mark of the base it is cut from; a yard
// no base lists is a mark of its own.
TEST_F(SelectedBars, ItemFilterOverAYardDefinition) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {0, 0.2, 0}});
  bar->setNrItemSimple(u"9");
  OdDbObjectId base;
  ASSERT_EQ(YlRcBarItems(document.get()).mergeDef(bar.get(), base), 0);
  auto yardOf = [&](const OdDbObjectId& of) {
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {0, 0.2, 0}});
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(),
                                                            OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                            0.012, u"B500B", 0.0, 0.0, 0.0, u"3", 0, -1, true, -1, 0,
                                                            u"Y", -1, -1),
                                  kOdRxObjAttach);
    yard->solveBar(true, false);
    yard->setBaseId(of);
    return makeRow(document.get(), {0, 100}, 0, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 0,
                   document.get()->addOdDbObject(yard.get()))
        .cutId;
  };
  const OdDbObjectId row = yardOf(base), orphan = yardOf(OdDbObjectId());
  const int32_t baseMark = 9, yardMark = 3;
  EXPECT_EQ(bars(entry(0, {}), row, &baseMark), "0: 0 1");
  EXPECT_EQ(bars(entry(0, {}), row, &yardMark), "353");
  EXPECT_EQ(bars(entry(0, {}), orphan, &baseMark), "353");
  EXPECT_EQ(bars(entry(0, {}), orphan, &yardMark), "0: 0 1");
  EXPECT_EQ(bars(entry(0, {}), orphan), "0: 0 1");  // no filter: the mark is not asked
}

// A pair is added once, whatever the order of the selections that bring it.
TEST_F(SelectedBars, PairsMergedOnce) {
  const Row a = makeRow(document.get(), {0, 100}), b = makeRow(document.get(), {0, 100}, 0, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 500);
  OdDbObjectIdArray ids;
  OdArray<int32_t> indexes;
  MergeBarPairs(ids, indexes, a.cutId, OdArray<int32_t>({1, 1, 0}));
  MergeBarPairs(ids, indexes, b.cutId, OdArray<int32_t>({1}));
  MergeBarPairs(ids, indexes, a.cutId, OdArray<int32_t>({0, 1}));
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(std::vector<OdDbObjectId>(ids.begin(), ids.end()), (std::vector<OdDbObjectId>{a.cutId, a.cutId, b.cutId}));
  EXPECT_EQ(std::vector<int32_t>(indexes.begin(), indexes.end()), (std::vector<int32_t>{1, 0, 1}));
  EXPECT_TRUE(ContainsBarPair(ids, indexes, b.cutId, 1));
  EXPECT_FALSE(ContainsBarPair(ids, indexes, b.cutId, 0));
  DescribedBars described(ids, indexes);
  EXPECT_TRUE(described.contains(a.cutId, 0));
  EXPECT_FALSE(described.contains(a.cutId, -1));
}

// The set of cuts over its growth: every stub once, the null stub too, none that was not inserted.
TEST(CutStubs, EachOnceOverGrowth) {
  std::vector<uint64_t> places(5000);
  auto stub = [&](size_t i) { return reinterpret_cast<OdDbStub*>(&places[i]); };
  CutStubSet set;
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_TRUE(set.insert(nullptr));
  EXPECT_FALSE(set.insert(nullptr));
  for (size_t i = 0; i < places.size(); i += 2) {
    ASSERT_TRUE(set.insert(stub(i))) << i;
    if (i == 2000) set.reserve(3000);
  }
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(set.contains(stub(i)), i % 2 == 0) << i;
    EXPECT_EQ(set.insert(stub(i)), i % 2 == 1) << i;
  }
  EXPECT_TRUE(set.contains(nullptr));
}

// Selections the host makes, of single cuts at x = 0, 500, 1000 and a row reference (no cut): a fence over
// two, a crossing of all with a pair the lists held already, the previous set without points; a set that
// is none adds nothing.
TEST_F(SelectedBars, SelectionsOfTheHost) {
  const Row row = makeRow(document.get(), {0, 100});
  YlRcBarCutPtr rowCut = YlRcBarCut::cast(row.cutId.safeOpenObject());
  const OdDbObjectId definition = rowCut->getDefId();
  rowCut.release();
  const OdDbObjectId cuts[3] = {singleCut(document.get(), definition, 0, 2000),
                                singleCut(document.get(), definition, 500, 2000),
                                singleCut(document.get(), definition, 1000, 2000)};
  auto collect = [](sds_name set, OdDbObjectIdArray& ids, OdArray<int32_t>& indexes) {
    EXPECT_TRUE(CollectSelectedBars(set, ids, indexes, nullptr));
    sds_ssfree(set);
  };
  auto text = [&](const OdDbObjectIdArray& ids, const OdArray<int32_t>& indexes) {
    std::string out;
    for (unsigned i = 0; i < ids.size(); ++i)
      for (int k = 0; k < 3; ++k)
        if (ids[i] == cuts[k]) out += (out.empty() ? "" : " ") + std::to_string(k) + ":" + std::to_string(indexes[i]);
    return out;
  };
  {
    const double from[2] = {-100, 2000}, through[2] = {600, 2000};
    sds_resbuf* fence = sds_buildlist(RTPOINT, from, RTPOINT, through, 0);
    sds_name set;
    ASSERT_EQ(sds_ssget(u"_F", fence, nullptr, nullptr, set), RTNORM);
    sds_relrb(fence);
    OdDbObjectIdArray ids;
    OdArray<int32_t> indexes;
    collect(set, ids, indexes);
    EXPECT_EQ(text(ids, indexes), "0:-1 1:-1");
  }
  {
    const double low[3] = {-500, -500, 0}, high[3] = {1500, 3000, 0};
    sds_name set;
    ASSERT_EQ(sds_ssget(u"_C", low, high, nullptr, set), RTNORM);
    OdDbObjectIdArray ids;
    OdArray<int32_t> indexes;
    // What the lists held stays, and is not added again.
    ids.append(cuts[1]);
    indexes.append(-1);
    collect(set, ids, indexes);
    EXPECT_EQ(text(ids, indexes), "1:-1 0:-1 2:-1");
    sds_name previous;
    ASSERT_EQ(sds_ssget(u"_P", nullptr, nullptr, nullptr, previous), RTNORM);
    OdDbObjectIdArray again;
    OdArray<int32_t> againIndexes;
    collect(previous, again, againIndexes);
    EXPECT_EQ(text(again, againIndexes), "0:-1 1:-1 2:-1");
  }
  const sds_name none = {0, 0};
  OdDbObjectIdArray ids;
  OdArray<int32_t> indexes;
  EXPECT_FALSE(CollectSelectedBars(none, ids, indexes, nullptr));
  EXPECT_TRUE(ids.isEmpty());
}

