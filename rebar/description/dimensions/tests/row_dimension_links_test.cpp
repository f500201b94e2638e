// The row dimension among its bars: identical rows gathered from the cut view, the bars it hides and
// shows again, and how it follows changed and erased cuts, descriptions and schemes.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DescriptionExports.h"
#include "Ge/GeLine3d.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcCutView.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"
#include "definition_env.h"
#include "description_module.h"
#include "row_fixture.h"
#include "sds.h"
#include "command_end.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

struct Dim : YlShBarRowDimension {
  using YlShBarRowDimension::addIdenticalRows;
  using YlShBarRowDimension::calculate;
  using YlShBarRowDimension::calculateOneDist;
  using YlShBarRowDimension::getDistAmongBars;
  using YlShBarRowDimension::barCutIsValid;
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::calculatePoints;
  using YlShBarRowDimension::cutToMetric;
  using YlShBarRowDimension::descIds;
  using YlShBarRowDimension::descOrder;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimPoints;
  using YlShBarRowDimension::exceptIndices;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::isIdentical;
  using YlShBarRowDimension::reorganize;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::mapVisibilityByChanges;
  using YlShBarRowDimension::notifyTransformBy;
  using YlShBarRowDimension::realDirVec;
  using YlShBarRowDimension::schemeIds;
  using YlShBarRowDimension::showAllBars;
  using YlShBarRowDimension::showBarsOnErase;
  using YlShBarRowDimension::visibilityArray;
  using YlShBarRowDimension::insertPoints;
  using YlShBarRowDimension::rearrangeVisibility;
};

class Links : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* module : {"PvReoCutView.orx", "PvReoBarSummary.orx"}) {
      const OdString name(win::utf8ToUtf16(module));
      if (odrxDynamicLinker()->getModule(name).isNull())
        ASSERT_FALSE(
            odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module)), false)
                .isNull());
    }
    loadDescriptionModule();
    // The scheme settings come from a registry of the test's own.
    win::registrySetPath(registryFile());
    ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoReg.dll").c_str()), nullptr);
  }
  void TearDown() override { sds_sssetfirst(nullptr, nullptr); }
  static void TearDownTestSuite() {
    // SQLite's companions too: the registry may still hold the file open.
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(registryFile() + suffix, ec);
  }
  static std::string registryFile() {
    return (std::filesystem::temp_directory_path() / ("row_dimension_links_" + std::to_string(::getpid()) + ".db"))
        .string();
  }
};

std::vector<OdInt32> vec(const OdArray<OdInt32>& a) { return std::vector<OdInt32>(a.begin(), a.end()); }

OdSmartPtr<Dim> rowDimension(const OdDbObjectIdArray& cuts, OdInt32 first, OdInt32 last) {
  return rowDimensionOf<Dim>(cuts, first, last);
}

OdDbObjectId appendToSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A cut view listing the cuts, each cut naming the view.
OdDbObjectId viewOf(OdDbDatabase* db, const OdDbObjectIdArray& cuts) {
  YlRcCutViewPtr view = YlRcCutView::createObject();
  for (const OdDbObjectId& id : cuts) view->appendBarCutId(id);
  const OdDbObjectId viewId = appendToSpace(db, view.get());
  for (const OdDbObjectId& id : cuts) YlRcBarCut::cast(id.openObject(OdDb::kForWrite))->setCutViewId(viewId);
  return viewId;
}

OdArray<OdDbObjectId> cutsOfView(const OdDbObjectId& view) {
  OdArray<OdDbObjectId> ids;
  YlRcCutView::cast(view.openObject())->getBarCutsId(ids);
  return ids;
}

std::vector<OdInt32> visibilityOf(const OdDbObjectId& row) {
  return vec(*YlRcBarRowCut::cast(row.openObject())->getBarVisibility());
}

void select(std::initializer_list<OdDbObjectId> ids) {
  sds_name set = {0, 0};
  for (const OdDbObjectId& id : ids) {
    sds_name entity;
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    ASSERT_EQ(sds_ssadd(entity, set[0] ? set : nullptr, set), RTNORM);
  }
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
}

// ---- identical rows ----

TEST_F(Links, IdenticalRowsOfTheCutView) {
  struct Case {
    const char* name;
    double shiftReal;      // along the bars' extent
    bool missingBar;       // the candidate lacks a bar the dimension's row has
    bool otherDefinition;  // same shape, another definition
    bool appended;
  };
  for (const Case& c : {Case{"on top", 0.0, false, false, true}, Case{"0.03 apart", 0.03, false, false, true},
                        Case{"0.05 apart", 0.05, false, false, false}, Case{"a missing placement", 0.0, true, false, false},
                        Case{"another definition", 0.0, false, true, false}}) {
    SCOPED_TRACE(c.name);
    ScratchDrawing scratch;
    const Row own = makeRow(scratch.get(), {0, 100, 200, 300});
    auto probe = rowDimension({own.cutId}, 0, 3);
    const double perReal = 1.0 / probe->cutToMetric(1.0);
    OdDbObjectId definition = YlRcBarCut::cast(own.cutId.openObject())->getDefId();
    if (c.otherDefinition) {
      YlRcBarDefinitionPtr other = makeBar({{0, 0, 0}, {0, 0.2, 0}}, 0.012);
      ASSERT_EQ(YlRcBarItems(scratch.get()).mergeDef(other.get(), definition), 0);
    }
    const Row candidate = makeRow(scratch.get(), {0, 100, c.missingBar ? NAN : 200, 300}, 0.0, 0.0, 0.0,
                                  {{0, 0, 0}, {0, 0.2, 0}}, {}, c.shiftReal * perReal, definition);
    viewOf(scratch.get(), {own.cutId, candidate.cutId});
    auto d = rowDimension({own.cutId}, 0, 3);
    d->addIdenticalRows();
    EXPECT_EQ(d->barIds.length(), c.appended ? 2u : 1u);
    if (c.appended) EXPECT_EQ(d->barIds[1], candidate.cutId);
  }
}

TEST_F(Links, IdenticalRowsCleanUpAndTheViewsGoneCuts) {
  ScratchDrawing scratch;
  const Row own = makeRow(scratch.get(), {0, 100, 200});
  // A second cut of the same row reference, a cut erased meanwhile and one open elsewhere.
  YlRcBarRowCutPtr twin = YlRcBarRowCut::createObject();
  twin->setRefId(own.referenceId);
  const OdDbObjectId twinId = appendToSpace(scratch.get(), twin.get());
  twin.release();
  const Row gone = makeRow(scratch.get(), {0, 100, 200}, 0.0, 0.0, 0.0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 5000.0);
  const Row busy = makeRow(scratch.get(), {0, 100, 200}, 0.0, 0.0, 0.0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 7000.0);
  const OdDbObjectId view = viewOf(scratch.get(), {own.cutId, gone.cutId, busy.cutId});
  gone.cutId.openObject(OdDb::kForWrite)->erase();
  auto d = rowDimension({own.cutId, twinId}, 0, 2);
  {
    OdDbObjectPtr openElsewhere = busy.cutId.openObject(OdDb::kForWrite);
    d->addIdenticalRows();
  }
  // Only the first cut of a reference stays; the erased cut leaves the view, the busy one does not.
  EXPECT_EQ(d->barIds, OdDbObjectIdArray({own.cutId}));
  EXPECT_EQ(cutsOfView(view), OdArray<OdDbObjectId>({own.cutId, busy.cutId}));
}

TEST_F(Links, IdenticalSegmentsWhicheverWayTheyRun) {
  auto d = rowDimension({}, 0, 0);
  const double perReal = 1.0 / d->cutToMetric(1.0);
  const OdGePoint3d a1(0, 0, 0), a2(0, 200, 0);
  for (double shift : {0.0, 0.03, 0.05, 0.040001}) {
    SCOPED_TRACE(shift);
    const OdGeVector3d s(0, shift * perReal, 0);
    const bool expected = shift < 0.04;
    EXPECT_EQ(d->isIdentical(a1, a2, a1 + s, a2 + s), expected);
    EXPECT_EQ(d->isIdentical(a1, a2, a2 + s, a1 + s), expected);  // the other way round
  }
  EXPECT_TRUE(d->isIdentical(a1, a2, OdGePoint3d(0, 50, 0), OdGePoint3d(0, 150, 0)));  // contained
}

// ---- bar visibility ----

// A dimension whose segment boundaries are given, so that a hide mode is seen apart from the spacing rules.
struct GivenSegments : Dim {
  OdArray<OdInt32> given;
  bool calculateSegments(OdArray<OdInt32>& segments, OdGeDoubleArray*, bool, bool) override {
    segments = given;
    return true;
  }
};

OdSmartPtr<GivenSegments> givenSegments(const OdDbObjectIdArray& cuts, std::initializer_list<OdInt32> segments) {
  OdSmartPtr<GivenSegments> d(new GivenSegments(), kOdRxObjAttach);
  d->isARow = true;
  d->barIds = cuts;
  d->given = OdArray<OdInt32>(segments);
  d->firstDescribedBar = *segments.begin();
  d->lastDescribedBar = *(segments.end() - 1);
  return d;
}

// A dimension in segments 0-5-10 over the row of eleven bars, hiding those inside its segments; its id.
OdSmartPtr<GivenSegments> hidingDimension(OdDbDatabase* db, const Row& row, OdDbObjectId& id) {
  auto d = givenSegments({row.cutId}, {0, 5, 10});
  id = appendToSpace(db, d.get());
  d->descType = 8;
  d->invisibleObjectsAuto();
  return d;
}

Row rowOf(OdDbDatabase* db, int bars, double y = 0.0) {
  if (bars == 11)
    return makeRow(db, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, y);
  return makeRow(db, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, y);
}

TEST_F(Links, HideModesOfTheDimensioningStyle) {
  struct Case {
    OdInt32 descType;
    int bars, breakAt;
    std::vector<OdInt32> first;   // the first row's visibility afterwards
    std::vector<OdInt32> except;
    bool secondRowTouched;
  };
  const std::vector<OdInt32> untouched;
  // Also with the dimension in the drawing and listed with its cuts, as the commands leave it: the change
  // of its cuts that the hiding makes is not followed back by the dimension itself.
  for (bool listed : {false, true})
  for (const Case& c : {
           Case{8, 11, 5, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 6}, true},
           Case{9, 11, 5, {1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1}, {1, 6}, true},
           Case{7, 13, 6, {0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1}, {3, 2, 4}, false},
       }) {
    SCOPED_TRACE(std::to_string(c.descType) + (listed ? " listed" : ""));
    ScratchDrawing scratch;
    const Row row = rowOf(scratch.get(), c.bars);
    const Row twin = rowOf(scratch.get(), c.bars, 3000.0);
    auto d = givenSegments({row.cutId, twin.cutId}, {0, c.breakAt, c.bars - 1});
    if (listed) {
      OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      space->appendOdDbEntity(d.get());
      d->notifyObjects();
      d->visibilityArray.resize(c.bars, 1);  // what the calculation remembers: every bar shown
    }
    d->descType = c.descType;
    d->invisibleObjectsAuto();
    EXPECT_EQ(visibilityOf(row.cutId), c.first);
    EXPECT_EQ(vec(d->exceptIndices), c.except);
    EXPECT_EQ(visibilityOf(twin.cutId), c.secondRowTouched ? c.first : untouched);
  }
}

TEST_F(Links, ShortSegmentAndInnerBarsHiddenThenShownAgain) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400, 500, 600});
  // Segment [4, 5] in mode 7: no left neighbour, both bars stay.
  auto d = givenSegments({row.cutId}, {4, 5});
  d->descType = 7;
  d->invisibleObjectsAuto();
  EXPECT_EQ(visibilityOf(row.cutId), (std::vector<OdInt32>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(vec(d->exceptIndices), (std::vector<OdInt32>{4, 5}));

  // Mode 5 over bars 1..5: only the boundaries keep 1, also outside the range, and the row cut hides.
  auto inner = givenSegments({row.cutId}, {1, 5});
  inner->descType = 5;
  inner->invisibleObjectsAuto();
  EXPECT_EQ(visibilityOf(row.cutId), (std::vector<OdInt32>{0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(YlRcBarRowCut::cast(row.cutId.openObject())->visibility(), OdDb::kInvisible);
  inner->showAllBars();
  EXPECT_EQ(visibilityOf(row.cutId), (std::vector<OdInt32>{0, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(YlRcBarRowCut::cast(row.cutId.openObject())->visibility(), OdDb::kVisible);
}

TEST_F(Links, ClaimingSegmentsOnePickAtATime) {
  YlShBarRowDimensionIterator it(nullptr, true);
  it.placements = OdArray<OdInt32>({0, 4, 8});
  it.gapKinds = OdArray<OdInt32>({0, 0});
  OdInt32 start = -1, end = -1;
  EXPECT_FALSE(it.claimSegment(4, start, end));  // on a boundary
  EXPECT_TRUE(it.claimSegment(2, start, end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);
  EXPECT_FALSE(it.claimSegment(3, start, end));  // taken
  EXPECT_FALSE(it.isComplete());
  EXPECT_TRUE(it.claimSegment(6, start, end));
  EXPECT_TRUE(it.isComplete());
  it.placements = OdArray<OdInt32>({0, 8});
  it.gapKinds = OdArray<OdInt32>({0});
  EXPECT_TRUE(it.claimSegment(8, start, end));
  EXPECT_TRUE(it.claimSegment(3, start, end));  // a single segment takes any bar, again
}

TEST_F(Links, VisibilityMappedOntoANewRange) {
  auto d = rowDimension({}, 0, 20);
  struct Case {
    OdInt32 oldFirst, oldLast;
    std::vector<OdInt32> remembered;
    std::vector<OdInt32> shown;  // bars 1 afterwards
  };
  std::vector<OdInt32> eleven(11, 0);
  eleven[0] = eleven[5] = eleven[10] = 1;
  std::vector<OdInt32> allShown(11, 1);
  for (const Case& c : {Case{0, 10, eleven, {0, 10, 20}}, Case{3, 3, {0, 0, 0, 1}, {}},
                        Case{0, 10, allShown, {}}}) {
    d->visibilityArray.clear();
    for (OdInt32 v : c.remembered) d->visibilityArray.append(v);
    d->exceptIndices = OdArray<OdInt32>({c.oldLast});
    OdArray<OdInt32> states;
    states.resize(21, 0);
    d->mapVisibilityByChanges(states, c.oldFirst, c.oldLast);
    std::vector<OdInt32> shown;
    for (unsigned i = 0; i < states.length(); ++i)
      if (states[i]) shown.push_back(static_cast<OdInt32>(i));
    if (c.shown.empty())
      EXPECT_EQ(shown.size(), 21u);  // nothing was hidden: the whole new range shows
    else
      EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(d->exceptIndices[0], c.oldFirst == c.oldLast ? 0 : 20);
  }
}

TEST_F(Links, RememberedVisibilityFromAShortList) {
  auto d = rowDimension({}, 0, 4);
  d->visibilityArray = OdArray<OdInt32>({0, 0, 0, 0, 0});
  const OdArray<OdInt32> shortList({0, 1});
  d->resetVisibilyArray(&shortList);
  EXPECT_EQ(vec(d->visibilityArray), (std::vector<OdInt32>{0, 1, 1, 1, 1}));
  d->resetVisibilyArray(nullptr);
  EXPECT_EQ(vec(d->visibilityArray), (std::vector<OdInt32>{1, 1, 1, 1, 1}));
}

// The refresh after a change of the row writes the remembered showing into the cut only where it shows
// otherwise: a cut that keeps no list shows every bar, and spelling that out would change a drawing that an
// edit left as it was (its saved bytes, and the redo the change drops).
TEST_F(Links, ARefreshWritesTheCutsShowingOnlyWhereItDiffers) {
  struct Case {
    std::vector<OdInt32> filed, remembered, after;
  };
  const Case cases[] = {
      {{}, {1, 1, 1, 1, 1}, {}},
      {{}, {1, 0, 1, 1, 1}, {1, 0, 1, 1, 1}},
      {{1, 0, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
      {{0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}},
      {{1, 1, 1, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 0, 1, 1}},
  };
  const auto list = [](const std::vector<OdInt32>& v) {
    OdArray<OdInt32> a;
    for (OdInt32 x : v) a.append(x);
    return a;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.filed) + " <- " + ::testing::PrintToString(c.remembered));
    ScratchDrawing scratch;
    const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400});
    {
      const OdArray<OdInt32> filed = list(c.filed);
      YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite))->setBarVisibility(&filed);
    }
    OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 4);
    appendToSpace(scratch.get(), d.get());
    d->visibilityArray = list(c.remembered);
    d->rearrangeVisibility(0, 4);
    EXPECT_EQ(visibilityOf(row.cutId), c.after);
    EXPECT_EQ(vec(d->visibilityArray), c.remembered);
    d.release();
  }
}

TEST_F(Links, SchemesHangAtTheFirstShownBars) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300, 400});
  OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 4);
  const OdDbObjectId dimension = appendToSpace(scratch.get(), d.get());
  d->visibilityArray = OdArray<OdInt32>({0, 0, 1, 0, 1});
  d->schemeIds = OdDbObjectIdArray({OdDbObjectId(), OdDbObjectId()});
  d->insertPoints = OdGePoint3dArray({OdGePoint3d(0, 0, 0)});
  d->rearrangeVisibility(0, 4);
  ASSERT_EQ(d->schemeIds.length(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    OdSmartPtr<YlRcBarSummaryCut> scheme = YlRcBarSummaryCut::cast(d->schemeIds[i].openObject());
    ASSERT_FALSE(scheme.isNull());
    EXPECT_EQ(scheme->getRowCt(), i == 0 ? 2 : 4);
    EXPECT_EQ(scheme->getBarCutId(), row.cutId);
    EXPECT_EQ(scheme->getDescId(), dimension);
  }
  EXPECT_EQ(visibilityOf(row.cutId), (std::vector<OdInt32>{0, 0, 1, 0, 1}));
  d.release();
}

// ---- notifications ----

TEST_F(Links, ErasedRowsAndBars) {
  ScratchDrawing scratch;
  const Row a = makeRow(scratch.get(), {0, 100, 200}), b = makeRow(scratch.get(), {0, 100, 200}, 0, 0, 0,
                                                                   {{0, 0, 0}, {0, 0.2, 0}}, {}, 4000.0);
  const Row c = makeRow(scratch.get(), {0, 100, 200}, 0, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 8000.0);
  OdSmartPtr<Dim> three = rowDimension({a.cutId, b.cutId, c.cutId}, 0, 2);
  const OdDbObjectId threeId = appendToSpace(scratch.get(), three.get());
  three.release();
  for (const OdDbObjectId& cut : {a.cutId, b.cutId, c.cutId}) {
    YlRcBarCutPtr open = YlRcBarCut::cast(cut.openObject(OdDb::kForWrite));
    open->setDimIdArray(OdArray<OdDbObjectId>({threeId}));
  }
  // One of three identical rows erased: the dimension keeps the other two, told at the command's end.
  CommandRun run(scratch.get());
  b.cutId.openObject(OdDb::kForWrite)->erase();
  run.end();
  {
    OdSmartPtr<Dim> d = OdSmartPtr<Dim>(static_cast<Dim*>(threeId.openObject().get()));
    EXPECT_FALSE(d->isErased());
    EXPECT_EQ(d->barIds, OdDbObjectIdArray({a.cutId, c.cutId}));
  }
  // A row of one bar left: 147, and the dimension is to go.
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(a.cutId.openObject(OdDb::kForWrite));
    cut->setTransMatrixArray(OdArray<OdGeMatrix3d>({OdGeMatrix3d()}), OdArray<bool>({true}));
  }
  bool eraseDimension = false;
  EXPECT_EQ(static_cast<Dim*>(threeId.openObject().get())->barCutIsValid(eraseDimension), 147);
  EXPECT_TRUE(eraseDimension);

  // A single row: erasing it erases the dimension, undoing that brings both back.
  OdSmartPtr<Dim> one = rowDimension({c.cutId}, 0, 2);
  const OdDbObjectId oneId = appendToSpace(scratch.get(), one.get());
  one.release();
  YlRcBarCut::cast(c.cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({oneId}));
  scratch.get()->startUndoRecord();
  c.cutId.openObject(OdDb::kForWrite)->erase();
  run.end();
  EXPECT_TRUE(oneId.openObject(OdDb::kForRead, true)->isErased());
  scratch.get()->undo();
  EXPECT_FALSE(c.cutId.openObject(OdDb::kForRead, true)->isErased());
  EXPECT_FALSE(oneId.openObject(OdDb::kForRead, true)->isErased());
}

TEST_F(Links, ErasedDescriptionBeyondTheOrderList) {
  auto d = rowDimension({}, 0, 0);
  ScratchDrawing scratch;
  YlShBarDescriptionPtr description = YlShBarDescription::createObject();
  const OdDbObjectId id = appendToSpace(scratch.get(), description.get());
  d->descIds = OdDbObjectIdArray({OdDbObjectId(), id});
  d->descOrder = OdArray<OdInt32>({7});  // shorter than the ids, as a damaged drawing may give
  d->notifyErase(description.get(), true);
  EXPECT_EQ(d->descIds, OdDbObjectIdArray({OdDbObjectId()}));
  EXPECT_EQ(vec(d->descOrder), (std::vector<OdInt32>{7}));
}

// A recalculation that fails half way.
struct FailingDim : Dim {
  bool reorganize(bool) override { throw std::runtime_error("recalculation failed"); }
};

TEST_F(Links, KeptTextSizesEndWithTheRecalculation) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200});
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    OdSmartPtr<Dim> d = fails ? OdSmartPtr<Dim>(new FailingDim(), kOdRxObjAttach) : rowDimension({row.cutId}, 0, 2);
    d->isARow = true;
    d->barIds = OdDbObjectIdArray({row.cutId});
    d->lastDescribedBar = 2;
    const OdDbObjectId id = appendToSpace(scratch.get(), d.get());
    YlRcBarCutPtr cut = YlRcBarCut::cast(row.cutId.openObject());
    if (fails)
      EXPECT_THROW(d->notifyChange(cut.get(), nullptr), std::runtime_error);
    else
      d->notifyChange(cut.get(), nullptr);
    EXPECT_FALSE(YlShBarRowDimension::rescaling());
    (void)id;
    d.release();
  }
}

TEST_F(Links, DescriptionsFollowAMovedEndAndCopiesStay) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200, 300});
  OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 3);
  d->descType = 0;
  // Descriptions of the whole dimension: they are left where they are, not refitted to segments.
  d->setDescWholeDimension(true);
  const OdDbObjectId dimension = appendToSpace(scratch.get(), d.get());
  d->reorganize(false);
  ASSERT_FALSE(d->dimPoints.isEmpty());
  const OdGePoint3d first = d->dimPoints[0];
  const auto describe = [&](const OdGePoint3d& at) {
    YlShBarDescriptionPtr description = YlShBarDescription::createObject();
    description->setInsertPoint(at);
    const OdDbObjectId id = appendToSpace(scratch.get(), description.get());
    d->descIds.append(id);
    return id;
  };
  const OdDbObjectId beyond = describe(first + OdGeVector3d(-50, 0, 0)), between = describe(first + OdGeVector3d(150, 0, 0));
  const OdGePoint3d last = d->dimPoints[d->dimPoints.length() - 1];
  struct Case {
    const char* name;
    OdGeMatrix3d cut;
    OdGeVector3d beyondMoves;
  };
  // The chain stretched about its last point so that its first moves 5 outwards; then all of it shifted.
  // Selected, the descriptions are the command's own: the dimension does not rearrange them.
  select({beyond, between});
  OdGeMatrix3d stretch;
  stretch(0, 0) = (last.x - first.x + 5.0) / (last.x - first.x);
  stretch(0, 3) = last.x * (1.0 - stretch(0, 0));
  for (const Case& c : {Case{"first end moved", stretch, OdGeVector3d(-5, 0, 0)},
                        Case{"whole chain shifted", stretch * OdGeMatrix3d::translation(OdGeVector3d(0, 7, 0)),
                             OdGeVector3d()}}) {
    SCOPED_TRACE(c.name);
    const OdGePoint3d before = YlShBarDescription::cast(beyond.openObject())->insertPoint();
    YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setCutMatrix(c.cut);
    d->notifyChange(YlRcBarCut::cast(row.cutId.openObject()).get(), nullptr);
    EXPECT_TRUE(YlShBarDescription::cast(beyond.openObject())->insertPoint().isEqualTo(before + c.beyondMoves));
    EXPECT_TRUE(YlShBarDescription::cast(between.openObject())->insertPoint().isEqualTo(first + OdGeVector3d(150, 0, 0)));
  }

  // A copied dimension turned: its cloned descriptions stay and lose the mark, its schemes rebuild.
  sds_sssetfirst(nullptr, nullptr);
  YlShBarDescription::cast(between.openObject(OdDb::kForWrite))->setIsCloned(true);
  YlRcBarSummaryCutPtr scheme = YlRcBarSummaryCut::createObject();
  d->schemeIds.append(appendToSpace(scratch.get(), scheme.get()));
  scheme.release();
  d->insertPoints = OdGePoint3dArray({OdGePoint3d(0, 0, 0)});
  d->notifyTransformBy(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis));
  YlShBarDescriptionPtr copy = YlShBarDescription::cast(between.openObject());
  EXPECT_FALSE(copy->isCloned());
  EXPECT_TRUE(copy->insertPoint().isEqualTo(first + OdGeVector3d(150, 0, 0)));
  EXPECT_EQ(YlRcBarSummary::cast(d->schemeIds[0].openObject())->getInvalidFlags() & 2u, 2u);
  (void)dimension;
  d.release();
}

}  // namespace

namespace {

TEST_F(Links, TwoRowsMovedTogetherMoveTheDimensionOnce) {
  ScratchDrawing scratch;
  const Row a = makeRow(scratch.get(), {0, 100, 200});
  const Row b = makeRow(scratch.get(), {0, 100, 200}, 0, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 4000.0);
  OdSmartPtr<Dim> d = rowDimension({a.cutId, b.cutId}, 0, 2);
  appendToSpace(scratch.get(), d.get());
  d->reorganize(false);
  d->insertPoints = OdGePoint3dArray({OdGePoint3d(0, 0, 0)});
  select({a.cutId, b.cutId});
  OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0));
  OdArray<void*> data;
  data.append(&shift);
  // The first of the selection moves the dimension; the second, also moved by the command, does not. (The
  // bars stay where they are here, so each recalculation starts from them again.)
  d->notifyChange(YlRcBarCut::cast(a.cutId.openObject()).get(), &data);
  EXPECT_TRUE(d->insertPoints[0].isEqualTo(OdGePoint3d(0, 10, 0)));
  d->notifyChange(YlRcBarCut::cast(b.cutId.openObject()).get(), &data);
  EXPECT_TRUE(d->insertPoints[0].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_EQ(d->barIds.length(), 2u);  // no command runs: the rows stay together
  d.release();
}

TEST_F(Links, AnErasedDimensionShowsWhatNoOtherStandsFor) {
  struct Case {
    const char* name;
    OdInt32 otherFirst, otherLast;  // -1: no other dimension
    std::vector<OdInt32> shown;
  };
  for (const Case& c : {Case{"alone", -1, -1, std::vector<OdInt32>(11, 1)},
                        Case{"another covers all", 0, 10, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
                        Case{"another covers 0..5", 0, 5, {0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}}}) {
    SCOPED_TRACE(c.name);
    ScratchDrawing scratch;
    const Row row = makeRow(scratch.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    OdDbObjectId id;
    auto d = hidingDimension(scratch.get(), row, id);
    OdArray<OdDbObjectId> dims({id});
    if (c.otherFirst >= 0) {
      OdSmartPtr<Dim> other = rowDimension({row.cutId}, c.otherFirst, c.otherLast);
      dims.append(appendToSpace(scratch.get(), other.get()));
    }
    YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setDimIdArray(dims);
    // Told of the cut's change, the other dimension fitted its range to the row: give it its own again.
    if (c.otherFirst >= 0) {
      OdSmartPtr<Dim> other = OdSmartPtr<Dim>(static_cast<Dim*>(dims[1].openObject(OdDb::kForWrite).get()));
      other->firstDescribedBar = c.otherFirst;
      other->lastDescribedBar = c.otherLast;
    }
    // Each bar cut told of the erasure changes, and tells the other dimension, which then fits its range to
    // the row again; what the erasure shows is seen here on its own.
    d->showBarsOnErase();
    d.release();
    EXPECT_EQ(visibilityOf(row.cutId), c.shown);
  }
}

}  // namespace

namespace {

// The ids made the previous set, as an earlier command's selection leaves it; nothing is gripped after.
void leavePrevious(std::initializer_list<OdDbObjectId> ids) {
  select(ids);
  sds_name previous;
  ASSERT_EQ(sds_ssget(u"_I", nullptr, nullptr, nullptr, previous), RTNORM);
  sds_ssfree(previous);
  sds_sssetfirst(nullptr, nullptr);
}

std::string pointText(const OdGePoint3d& p) {
  return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

// Where the dimension over two rows lies after the second row tells it of its move by (0,10), both rows or
// the dimension left as the previous set when asked.
std::string movedByARow(bool previous, bool rowsSelected) {
  ScratchDrawing scratch;
  const Row a = makeRow(scratch.get(), {0, 100, 200});
  const Row b = makeRow(scratch.get(), {0, 100, 200}, 0, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 4000.0);
  OdSmartPtr<Dim> d = rowDimension({a.cutId, b.cutId}, 0, 2);
  const OdDbObjectId id = appendToSpace(scratch.get(), d.get());
  d->reorganize(false);
  d->insertPoints = OdGePoint3dArray({OdGePoint3d(0, 0, 0)});
  if (previous && rowsSelected) leavePrevious({a.cutId, b.cutId});
  if (previous && !rowsSelected) leavePrevious({id});
  OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0));
  OdArray<void*> data;
  data.append(&shift);
  d->notifyChange(YlRcBarCut::cast(b.cutId.openObject()).get(), &data);
  const std::string out = pointText(d->insertPoints[0]);
  d.release();
  return out;
}

// While no command runs (a plug-in's calls) what an earlier command left selected is no selection for the
// dimension: each call leaves what it changes as with nothing selected. A turn of the dimension leaves its
// descriptions and schemes; a move told by a row moves the dimension, whether both rows or the dimension
// were selected; the dimension erased shows the bars it hid, also of a cut selected before, and leaves a
// scheme it shares with another dimension, also one selected before.
TEST_F(Links, OutsideACommandWhatAnEarlierCommandSelectedIsNoSelection) {
  // Each case makes its drawing, leaves the previous set when asked and answers what the call left.
  using Case = std::pair<const char*, std::string (*)(bool previous)>;
  const Case cases[] = {
      {"a turn of the dimension, it selected before",
       [](bool previous) {
         ScratchDrawing scratch;
         const Row row = makeRow(scratch.get(), {0, 100, 200, 300});
         OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 3);
         const OdDbObjectId id = appendToSpace(scratch.get(), d.get());
         d->insertPoints = OdGePoint3dArray({OdGePoint3d(0, 0, 0)});
         YlShBarDescriptionPtr description = YlShBarDescription::createObject();
         description->setInsertPoint(OdGePoint3d(150, 300, 0));
         d->descIds.append(appendToSpace(scratch.get(), description.get()));
         description.release();
         YlRcBarSummaryCutPtr scheme = YlRcBarSummaryCut::createObject();
         d->schemeIds.append(appendToSpace(scratch.get(), scheme.get()));
         scheme.release();
         if (previous) leavePrevious({id});
         EXPECT_EQ(d->transformBy(OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis)), eOk);
         const std::string out = pointText(YlShBarDescription::cast(d->descIds[0].openObject())->insertPoint()) +
                                 " scheme flags " +
                                 std::to_string(YlRcBarSummary::cast(d->schemeIds[0].openObject())->getInvalidFlags());
         d.release();
         return out;
       }},
      {"a move told by the second row, both rows selected before",
       [](bool previous) { return movedByARow(previous, true); }},
      {"a move told by a row, the dimension selected before",
       [](bool previous) { return movedByARow(previous, false); }},
      {"the dimension erased, its row's cut selected before",
       [](bool previous) {
         ScratchDrawing scratch;
         const Row row = makeRow(scratch.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         OdDbObjectId id;
         auto d = hidingDimension(scratch.get(), row, id);
         YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({id}));
         if (previous) leavePrevious({row.cutId});
         EXPECT_EQ(d->erase(true), eOk);
         d.release();
         std::string out;
         for (const OdInt32 shown : visibilityOf(row.cutId)) out += std::to_string(shown);
         return out;
       }},
      {"the dimension erased, another sharing its scheme selected before",
       [](bool previous) {
         ScratchDrawing scratch;
         const Row row = makeRow(scratch.get(), {0, 100, 200, 300});
         OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 3), other = rowDimension({row.cutId}, 0, 3);
         const OdDbObjectId id = appendToSpace(scratch.get(), d.get());
         const OdDbObjectId otherId = appendToSpace(scratch.get(), other.get());
         YlRcBarSummaryCutPtr scheme = YlRcBarSummaryCut::createObject();
         const OdDbObjectId schemeId = appendToSpace(scratch.get(), scheme.get());
         scheme.release();
         d->schemeIds.append(schemeId);
         other->schemeIds.append(schemeId);
         other.release();
         YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({id, otherId}));
         if (previous) leavePrevious({otherId});
         EXPECT_EQ(d->erase(true), eOk);
         d.release();
         OdDbObjectPtr object;
         const bool erased = schemeId.openObject(object, OdDb::kForRead, true) == eOk && object->isErased();
         return std::string(erased ? "scheme erased" : "scheme kept");
       }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    const std::string alone = run(false);
    EXPECT_EQ(run(true), alone);
  }
}

// Runs the step inside a host command of that name (CMDNAMES and CMDACTIVE tell it).
void runAs(const char16_t* command, void (*step)()) {
  static void (*run)() = nullptr;
  run = step;
  odedRegCmds()->addCommand(u"ROW_DIMENSION_LINKS", command, command, 0, [](OdEdCommandContext*) { run(); });
  EXPECT_TRUE(ovhost::runCommand(command));
  odedRegCmds()->removeGroup(u"ROW_DIMENSION_LINKS");
}

OdDbObjectId g_dimension, g_changed;

TEST_F(Links, AChangedRowLeavesItsIdenticalRowsInsideACommand) {
  for (const char16_t* command : {u"STRETCHROW", u"YLRCMAKECUTVIEW"}) {
    SCOPED_TRACE(win::utf16ToUtf8(command));
    ScratchDrawing scratch;
    const Row a = makeRow(scratch.get(), {0, 100, 200}), b = makeRow(scratch.get(), {0, 100, 200}, 0, 0, 0,
                                                                     {{0, 0, 0}, {0, 0.2, 0}}, {}, 4000.0);
    OdSmartPtr<Dim> d = rowDimension({a.cutId, b.cutId}, 0, 2);
    g_dimension = appendToSpace(scratch.get(), d.get());
    d.release();
    const OdDbObjectId description = appendToSpace(scratch.get(), YlShBarDescription::createObject().get());
    for (const OdDbObjectId& cut : {a.cutId, b.cutId}) {
      YlRcBarCutPtr open = YlRcBarCut::cast(cut.openObject(OdDb::kForWrite));
      open->setDimIdArray(OdArray<OdDbObjectId>({g_dimension}));
      open->setDescIdArray(OdArray<OdDbObjectId>({description}));
    }
    g_changed = b.cutId;
    runAs(command, [] {
      OdSmartPtr<Dim> dim = OdSmartPtr<Dim>(static_cast<Dim*>(g_dimension.openObject(OdDb::kForWrite).get()));
      dim->notifyChange(YlRcBarCut::cast(g_changed.openObject()).get(), nullptr);
    });
    const bool separated = command[0] == u'S';
    OdSmartPtr<Dim> after = OdSmartPtr<Dim>(static_cast<Dim*>(g_dimension.openObject().get()));
    EXPECT_EQ(after->barIds, separated ? OdDbObjectIdArray({b.cutId}) : OdDbObjectIdArray({a.cutId, b.cutId}));
    // The released row no longer lists the changed row's descriptions and dimensions.
    YlRcBarCutPtr released = YlRcBarCut::cast(a.cutId.openObject());
    const auto empty = [](const OdArray<OdDbObjectId>* list) { return !list || list->isEmpty(); };
    EXPECT_EQ(empty(released->getDimIdArr()), separated);
    EXPECT_EQ(empty(released->getDescIdArr()), separated);
  }
}

TEST_F(Links, AnExplodedDimensionLeavesItsBarsAsTheyAre) {
  for (const char16_t* command : {static_cast<const char16_t*>(nullptr), u"EXPLODE"}) {
    SCOPED_TRACE(command ? "EXPLODE" : "no command");
    ScratchDrawing scratch;
    const Row row = makeRow(scratch.get(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto d = givenSegments({row.cutId}, {0, 5, 10});
    g_dimension = appendToSpace(scratch.get(), d.get());
    d->descType = 8;
    d->invisibleObjectsAuto();
    d.release();
    const auto eraseIt = [] { g_dimension.openObject(OdDb::kForWrite)->erase(); };
    if (command)
      runAs(command, eraseIt);
    else
      eraseIt();
    const std::vector<OdInt32> hidden{0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}, shown(11, 1);
    EXPECT_EQ(visibilityOf(row.cutId), command ? hidden : shown);
  }
}

}  // namespace

namespace {

// Two schemes in the drawing, linked to the dimension and the cut when given.
OdDbObjectIdArray twoSchemes(OdDbDatabase* db, const OdDbObjectId& dimension = {}, const OdDbObjectId& cut = {}) {
  OdDbObjectIdArray schemes;
  for (int i = 0; i < 2; ++i) {
    YlRcBarSummaryCutPtr scheme = YlRcBarSummaryCut::createObject();
    scheme->setDescId(dimension);
    scheme->setBarCutId(cut);
    schemes.append(appendToSpace(db, scheme.get()));
  }
  return schemes;
}

TEST_F(Links, AnErasedSchemeTakesTheDimensionAndTheOtherSchemes) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 200});
  OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 2);
  const OdDbObjectId dimension = appendToSpace(scratch.get(), d.get());
  const OdDbObjectIdArray schemes = twoSchemes(scratch.get());
  d->schemeIds = schemes;
  {
    OdDbObjectPtr first = schemes[0].openObject(OdDb::kForWrite);
    first->erase();
    d->notifyErase(first.get(), true);
  }
  EXPECT_TRUE(d->isErased());
  d.release();
  EXPECT_TRUE(schemes[1].openObject(OdDb::kForRead, true)->isErased());
  EXPECT_TRUE(dimension.openObject(OdDb::kForRead, true)->isErased());
}

// A scheme the user erases tells its dimension, which goes with its other schemes, and erases its cut;
// during the drawing explode it goes alone.
OdDbObjectId g_scheme;

TEST_F(Links, ASchemeErasedByTheUserTakesItsDimensionAndCut) {
  for (const char16_t* command : {u"ERASE", u"YLRCDRAWINGEXPLODE"}) {
    SCOPED_TRACE(win::utf16ToUtf8(command));
    const bool alone = command == std::u16string(u"YLRCDRAWINGEXPLODE");
    ScratchDrawing scratch;
    const Row row = makeRow(scratch.get(), {0, 100, 200});
    OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 2);
    const OdDbObjectId dimension = appendToSpace(scratch.get(), d.get());
    const OdDbObjectIdArray schemes = twoSchemes(scratch.get(), dimension, row.cutId);
    d->schemeIds = schemes;
    d.release();
    g_scheme = schemes[0];
    runAs(command, [] { EXPECT_EQ(g_scheme.openObject(OdDb::kForWrite)->erase(), eOk); });
    auto erased = [](const OdDbObjectId& id) { return id.openObject(OdDb::kForRead, true)->isErased(); };
    EXPECT_TRUE(erased(schemes[0]));
    EXPECT_EQ(erased(schemes[1]), !alone);
    EXPECT_EQ(erased(dimension), !alone);
    EXPECT_EQ(erased(row.cutId), !alone);
  }
}

// A row cut moved alone moves its row in the model and its bars' placements, and its dimension follows; a
// lone cut is not scaled; under MOVE with its cut view selected the view moves it; a copy leaves the
// source's row where it is and moves only its own placements.
struct CutMove {
  OdDbObjectId cut, view;
  bool withView = false;
  OdGeMatrix3d motion;
  OdResult result = eOk;
} g_move;

OdGePoint3d origin(const OdGeMatrix3d& m) { return m * OdGePoint3d::kOrigin; }

// Transforms g_move's cut by its motion inside the command, the cut (and its view) selected.
void moveCut(const char16_t* command) {
  runAs(command, [] {
    if (g_move.withView)
      select({g_move.cut, g_move.view});
    else
      select({g_move.cut});
    OdDbEntityPtr cut = OdDbEntity::cast(g_move.cut.openObject(OdDb::kForWrite));
    g_move.result = cut->transformBy(g_move.motion);
  });
  sds_sssetfirst(nullptr, nullptr);
}

TEST_F(Links, ARowCutMovesItsRow) {
  const OdGeVector3d up(0, 500, 0);
  struct Case {
    const char16_t* command;
    double scale;
    bool withView;
    bool rowMoves, cutMoves;
    OdResult result;
  } cases[] = {{u"MOVE", 1.0, false, true, true, eOk},
               {u"ROTATE", 1.0, false, true, true, eOk},
               {u"SCALE", 2.0, false, false, false, eNotApplicable},
               {u"MOVE", 1.0, true, false, false, eOk},
               {u"COPY", 1.0, false, true, true, eOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.command) + (c.withView ? " with the view" : ""));
    ScratchDrawing scratch;
    const Row row = makeRow(scratch.get(), {0, 100, 200, 300});
    g_move.cut = row.cutId;
    g_move.view = viewOf(scratch.get(), {row.cutId});
    g_move.withView = c.withView;
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis);
    g_move.motion = c.command == std::u16string(u"ROTATE") ? turn : OdGeMatrix3d::scaling(c.scale) * OdGeMatrix3d::translation(up);
    OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 3);
    d->reorganize(true);
    d->reorganize(false);
    const OdDbObjectId dimension = appendToSpace(scratch.get(), d.get());
    d->notifyObjects();
    const OdGePoint3d dimensionWas = d->insertPoints[1];
    d.release();
    OdGeMatrix3d rowWas, rowNow;
    YlRcBarRowReference::cast(row.referenceId.openObject())->getMatrix(1, rowWas);
    moveCut(c.command);
    EXPECT_EQ(g_move.result, c.result);
    YlRcBarRowReference::cast(row.referenceId.openObject())->getMatrix(1, rowNow);
    const OdGePoint3d expected = g_move.motion * origin(rowWas);
    EXPECT_EQ(origin(rowNow).isEqualTo(expected), c.rowMoves);
    EXPECT_EQ(origin(rowNow).isEqualTo(origin(rowWas)), !c.rowMoves);
    OdArray<const OdGeMatrix3d*> placements;
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(row.cutId.openObject());
    cut->getTransMatrixArray(placements);
    const OdGePoint3d bar = origin(cut->getCutMatrix() * *placements[1]);
    EXPECT_EQ(bar.isEqualTo(g_move.motion * OdGePoint3d(100, 0, 0)), c.cutMoves);
    EXPECT_EQ(bar.isEqualTo(OdGePoint3d(100, 0, 0)), !c.cutMoves);
    cut.release();
    // The dimension measures the bar where it is now.
    if (c.cutMoves && c.command != std::u16string(u"COPY")) {
      OdSmartPtr<Dim> after = dimension.openObject();
      EXPECT_NEAR(after->insertPoints[1].distanceTo(dimensionWas), dimensionWas.distanceTo(g_move.motion * dimensionWas), 1e-6);
    }
  }
}

// A bar at (100, 0, 0) and its single cut in g_move.cut, in a view that shows the model turned a quarter
// about X and shifted. The bar's id.
const OdGeMatrix3d kView = OdGeMatrix3d::translation(OdGeVector3d(0, -3000, 0)) *
                           OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kXAxis);
OdDbObjectId singleCut(OdDbDatabase* db) {
  OdDbObjectId definition;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(makeBar({{0, 0, 0}, {0, 0.2, 0}}).get(), definition), 0);
  OdDbObjectPtr bar(new YlRcBarReference(OdGePoint3d(100, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
  const OdDbObjectId barId = appendToSpace(db, OdDbEntity::cast(bar).get());
  bar.release();
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setRefId(barId);
  cut->setCutMatrix(kView);
  g_move.cut = appendToSpace(db, cut.get());
  cut->notifyChange(YlRcBarReference::cast(barId.openObject()).get(), nullptr);
  return barId;
}

// A single cut of a bar moved alone moves the bar in the model by the motion carried through the cut's
// matrix and shows it there, whatever the command but for YLRCCOPYALL (a copy's bar is its own copy); a
// lone cut is not scaled; under MOVE with its cut view selected the view moves it.
TEST_F(Links, ASingleCutMovesItsBar) {
  const OdGeVector3d up(0, 500, 0);
  struct Case {
    const char16_t* command;
    double scale;
    bool withView;
    bool barMoves;
    OdResult result;
  } cases[] = {{u"MOVE", 1.0, false, true, eOk},
               {u"ROTATE", 1.0, false, true, eOk},
               {u"SCALE", 2.0, false, false, eNotApplicable},
               {u"MOVE", 1.0, true, false, eOk},
               {u"COPY", 1.0, false, true, eOk},
               {u"YLRCCOPYALL", 1.0, false, false, eOk},
               {u"YlRcCopyAll", 1.0, false, false, eOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.command) + (c.withView ? " with the view" : ""));
    ScratchDrawing scratch;
    const OdDbObjectId barId = singleCut(scratch.get());
    g_move.view = viewOf(scratch.get(), {g_move.cut});
    g_move.withView = c.withView;
    g_move.motion = c.command == std::u16string(u"ROTATE") ? OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis)
                                                           : OdGeMatrix3d::scaling(c.scale) * OdGeMatrix3d::translation(up);
    OdGeMatrix3d was, now;
    YlRcBarReference::cast(barId.openObject())->getMatrix(0, was);
    const OdGeMatrix3d shownWas = YlRcBarCut::cast(g_move.cut.openObject())->getTransMatrix();
    moveCut(c.command);
    EXPECT_EQ(g_move.result, c.result);
    YlRcBarReference::cast(barId.openObject())->getMatrix(0, now);
    const OdGePoint3d expected = kView.inverse() * g_move.motion * kView * origin(was);
    EXPECT_EQ(origin(now).isEqualTo(expected), c.barMoves);
    EXPECT_EQ(origin(now).isEqualTo(origin(was)), !c.barMoves);
    const OdGeMatrix3d shown = YlRcBarCut::cast(g_move.cut.openObject())->getTransMatrix();
    EXPECT_EQ(origin(shown).isEqualTo(g_move.motion * origin(shownWas)), c.barMoves);
  }
}

// The copy command's step: the copy's first transform, then the command's own move of the copied bar.
struct CopyStep {
  OdDbObjectId copy, bar;
  OdGeMatrix3d motion;
  OdResult cut = eOk, moved = eOk;
} g_copyStep;

// A cut copied alone copies its bar, which COPY moves too (here after the cut): together the copy's first
// transform and the command's move that copy of the bar by the motion carried through the cut's matrix;
// made by an insert, the copy takes the motion into its bar's placement and its view instead. The source's
// bar stays where it is; from its second transform on the copy is a cut like any other and moves its own
// bar.
TEST_F(Links, ACopiedCutMovesItsBarFromItsSecondTransformOn) {
  const OdGeMatrix3d motion = OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0));
  for (OdDb::DeepCloneType context : {OdDb::kDcCopy, OdDb::kDcInsert}) {
    SCOPED_TRACE(static_cast<int>(context));
    ScratchDrawing scratch;
    const OdDbObjectId barId = singleCut(scratch.get());
    // The bar lies in a formwork cut, in which its copy is placed too.
    OdRxClass* formworkCut = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlRcFormworkCut"))).get();
    ASSERT_NE(formworkCut, nullptr);
    OdDbEntityPtr slab = OdDbEntity::cast(formworkCut->create());
    YlRcBarReference::cast(barId.openObject(OdDb::kForWrite))->formworkCutId = appendToSpace(scratch.get(), slab.get());
    slab.release();
    OdDbIdMapping map(context);
    scratch.get()->deepCloneObjects({g_move.cut}, scratch.get()->getModelSpaceId(), map);
    OdDbIdPair pair(g_move.cut);
    ASSERT_TRUE(map.compute(pair));
    const OdDbObjectId copy = pair.value();
    const OdDbObjectId copiedBar = YlRcBarCut::cast(copy.openObject())->getRefId();
    ASSERT_NE(copiedBar, barId);
    OdGeMatrix3d was, now, copiedWas, copiedNow;
    YlRcBarReference::cast(barId.openObject())->getMatrix(0, was);
    YlRcBarReference::cast(copiedBar.openObject())->getMatrix(0, copiedWas);
    const OdGeMatrix3d placedWas = YlRcBarCut::cast(copy.openObject())->getBarMatTransForm();
    const bool insert = context == OdDb::kDcInsert;
    if (insert) {
      EXPECT_EQ(OdDbEntity::cast(copy.openObject(OdDb::kForWrite))->transformBy(motion), eOk);
    } else {
      g_copyStep = {copy, copiedBar, motion};
      runAs(u"COPY", [] {
        g_copyStep.cut = OdDbEntity::cast(g_copyStep.copy.openObject(OdDb::kForWrite))->transformBy(g_copyStep.motion);
        g_copyStep.moved = OdDbEntity::cast(g_copyStep.bar.openObject(OdDb::kForWrite))->transformBy(g_copyStep.motion);
      });
      EXPECT_EQ(g_copyStep.cut, eOk);
      EXPECT_EQ(g_copyStep.moved, eOk);
    }
    YlRcBarReference::cast(barId.openObject())->getMatrix(0, now);
    EXPECT_EQ(now, was);
    YlRcBarReference::cast(copiedBar.openObject())->getMatrix(0, copiedNow);
    const OdGeMatrix3d inModel = kView.inverse() * motion * kView;
    EXPECT_TRUE(copiedNow.isEqualTo(insert ? copiedWas : inModel * copiedWas));
    YlRcBarCutPtr moved = YlRcBarCut::cast(copy.openObject());
    // The copy made by an insert keeps the motion; a copy takes its bar's placement when drawn or filed.
    if (insert) EXPECT_TRUE(moved->getBarMatTransForm().isEqualTo(motion * placedWas));
    EXPECT_TRUE(moved->getCutMatrix().isEqualTo(insert ? motion * kView * motion.inverse() : kView));
    moved.release();
    EXPECT_EQ(OdDbEntity::cast(copy.openObject(OdDb::kForWrite))->transformBy(motion), eOk);
    YlRcBarReference::cast(barId.openObject())->getMatrix(0, now);
    EXPECT_EQ(now, was);
    YlRcBarReference::cast(copiedBar.openObject())->getMatrix(0, now);
    EXPECT_FALSE(now.isEqualTo(copiedNow));
  }
}

// The frames of a range of bars at once are those of the bars one by one.
TEST_F(Links, FramesOfARangeAreThoseOfEachBar) {
  ScratchDrawing scratch;
  const Row row = makeRow(scratch.get(), {0, 100, 150, 200, 250, 300, 400, 500, 600, 700}, 700, 30, 0,
                          {{0, 0, 0}, {0, 0.2, 0}}, {{1, 100}, {4, 50}, {4, 100}});
  YlRcBarRowReferencePtr reference = YlRcBarRowReference::cast(row.referenceId.openObject());
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(reference->barDefinitionId.openObject());
  ASSERT_FALSE(definition.isNull());
  OdArray<OdGeMatrix3d> frames;
  EXPECT_EQ(reference->getMatrices(definition.get(), 2, 8, frames), 0);
  ASSERT_EQ(frames.length(), 7u);
  for (int32_t i = 2; i <= 8; ++i) {
    OdGeMatrix3d one;
    ASSERT_EQ(reference->getMatrix(i, one), 0);
    EXPECT_TRUE(frames[static_cast<unsigned>(i - 2)].isEqualTo(one)) << i;
  }
}

}  // namespace

namespace {

// A dimension of single bars over the cuts, with the visibility states and descriptions given, listed by
// each cut; its id.
OdDbObjectId singleBarsDimension(OdDbDatabase* db, const OdDbObjectIdArray& cuts, const OdArray<OdInt32>& shown,
                                 const OdDbObjectIdArray& descriptions, bool isARow = false) {
  OdSmartPtr<Dim> d = rowDimension(cuts, 0, static_cast<OdInt32>(cuts.length()) - 1);
  d->isARow = isARow;
  d->visibilityArray = shown;
  d->descIds = descriptions;
  const OdDbObjectId id = appendToSpace(db, d.get());
  for (const OdDbObjectId& cut : cuts) YlRcBarCut::cast(cut.openObject(OdDb::kForWrite))->appendBarDimId(id);
  return id;
}

size_t explodedPieces(const OdDbObjectId& cut) {
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(YlRcBarCut::cast(cut.openObject())->explode(pieces), eOk);
  return pieces.size();
}

}  // namespace

// A cut explodes into nothing under a dimension of single bars that hides it or does not measure it; a
// dimension of a row hides nothing of it.
TEST_F(Links, AnExplodedCutUnderAHidingDimension) {
  struct Case {
    const char* what;
    OdArray<OdInt32> shown;
    bool measured, isARow, pieces;
  } cases[] = {{"shown", {1, 1}, true, false, true},
               {"hidden", {1, 0}, true, false, false},
               {"no state for it", {1}, true, false, true},
               {"not measured", {1, 1}, false, false, false},
               {"hidden by a row's dimension", {1, 0}, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing scratch;
    // A cut showing a straight piece of bar.
    YlRcBarCutPtr shown(new YlRcBarCut(OdDbObjectId(), OdDbObjectId(), OdDbObjectId(), nullptr, OdGePlane::kXYPlane,
                                       OdGePlane(OdGePoint3d(0, 0, -10), OdGeVector3d::kZAxis), OdGeVector3d::kZAxis,
                                       OdDbObjectId()),
                        kOdRxObjAttach);
    shown->setDrawingParams(1, 0, 0, 0);
    shown->setCutGeometry(OdGePoint3dArray(), OdGePoint3dArray({{0, 0, 0}, {0, 40, 0}}), OdArray<bool>(),
                          OdArray<bool>({true, true}), 1.0);
    const OdDbObjectId cut = appendToSpace(scratch.get(), shown.get());
    shown.release();
    ASSERT_GT(explodedPieces(cut), 0u);
    const OdDbObjectId other = appendToSpace(scratch.get(), YlRcBarCut::createObject().get());
    const OdDbObjectIdArray measured = c.measured ? OdDbObjectIdArray{other, cut} : OdDbObjectIdArray{other};
    const OdDbObjectId dimension = singleBarsDimension(scratch.get(), measured, c.shown, {}, c.isARow);
    if (!c.measured) YlRcBarCut::cast(cut.openObject(OdDb::kForWrite))->appendBarDimId(dimension);
    EXPECT_EQ(explodedPieces(cut) > 0, c.pieces);
  }
}

// The objects the cut's row dimensions describe, dimension by dimension, repeats included; a dimension
// that does not open adds nothing.
TEST_F(Links, WhatTheRowDimensionsOfACutDescribe) {
  ScratchDrawing scratch;
  singleCut(scratch.get());
  const OdDbObjectId cut = g_move.cut;
  const OdDbObjectId a = appendToSpace(scratch.get(), YlRcBarCut::createObject().get());
  const OdDbObjectId b = appendToSpace(scratch.get(), YlRcBarCut::createObject().get());
  singleBarsDimension(scratch.get(), {cut}, {1}, {a, b});
  // Listed as a dimension, yet none: nothing of it.
  YlRcBarCut::cast(cut.openObject(OdDb::kForWrite))->appendBarDimId(a);
  singleBarsDimension(scratch.get(), {cut}, {1}, {b});
  singleBarsDimension(scratch.get(), {cut}, {1}, {a});
  OdArray<OdDbObjectId> described{b};
  YlRcBarCut::cast(cut.openObject())->getBCFromBSDescription(described);
  EXPECT_EQ(described, (OdArray<OdDbObjectId>{b, a, b, b, a}));
}

// A row dimension erased leaves the dimension list of its cut, brought back it joins it again; the
// description list stays as it is.
TEST_F(Links, AnErasedDimensionLeavesTheListOfItsCut) {
  ScratchDrawing scratch;
  const OdDbObjectId cut = appendToSpace(scratch.get(), YlRcBarCut::createObject().get());
  const OdDbObjectId description = appendToSpace(scratch.get(), YlRcBarCut::createObject().get());
  YlRcBarCut::cast(cut.openObject(OdDb::kForWrite))->appendBarDescId(description);
  const OdDbObjectId dimension = singleBarsDimension(scratch.get(), {cut}, {1}, {});
  auto listed = [&] { return YlRcBarCut::cast(cut.openObject())->getDimIdArr()->contains(dimension); };
  ASSERT_TRUE(listed());
  for (bool erasing : {true, false}) {
    OdDbObjectPtr object = dimension.openObject(OdDb::kForWrite, true);
    YlRcBarCut::cast(cut.openObject(OdDb::kForWrite))->notifyErase(object.get(), erasing);
    EXPECT_EQ(listed(), !erasing);
    EXPECT_EQ(YlRcBarCut::cast(cut.openObject())->getDescIdArr()->length(), 1u);
  }
}

namespace {

// A row cut exploded into single cuts (bar 2 not in the cut): a dimension over bars 1..4 measures the
// pieces of those bars, a description with lines to bars 0 and 4 leads to their pieces; both leave the row
// cut's lists and join the pieces', so that the row cut's erase takes neither.
TEST_F(Links, WhatDescribesAnExplodedRowCutPassesToItsSingleCuts) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const Row row = makeRow(db, {0, 100, NAN, 300, 400}, 400);
  auto d = rowDimension(OdDbObjectIdArray({row.cutId}), 1, 4);
  const OdDbObjectId dimension = appendToSpace(db, d.get());
  d->notifyObjects();
  d.release();
  OdGePoint3dArray points;
  points.append(OdGePoint3d(0, 0, 0));
  points.append(OdGePoint3d(400, 0, 0));
  YlShBarDescriptionPtr bubble(
      new YlShBarDescription(OdGePoint3d(200, 500, 0), points, OdArray<OdInt32>({0, 4}), row.cutId), kOdRxObjAttach);
  const OdDbObjectId description = appendToSpace(db, bubble.get());
  bubble.release();
  YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite))->appendBarDescId(description);
  OdArray<OdDbObjectId> pieces;
  ASSERT_EQ(YlRcBarRowCut::cast(row.cutId.openObject())->explode(pieces, OdArray<int>()), eOk);
  ASSERT_EQ(pieces.size(), 5u);
  ASSERT_TRUE(pieces[2].isNull());

  HMODULE plugin = LoadLibraryW(u"PvReoDescription.orx");
  ASSERT_NE(plugin, nullptr);
  const auto pass = GetProcAs<PassRowCutDescriptionsFunction>(plugin, "PassRowCutDescriptions");
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass(OdDbObjectId(), pieces.asArrayPtr(), 5), 0);  // no row cut: nothing
  EXPECT_EQ(pass(row.cutId, pieces.asArrayPtr(), static_cast<int32_t>(pieces.size())), 1);
  FreeLibrary(plugin);

  const auto listsOf = [](const OdDbObjectId& cut, bool dimensions) {
    YlRcBarCutPtr c = YlRcBarCut::cast(cut.openObject());
    const OdArray<OdDbObjectId>* list = dimensions ? c->getDimIdArr() : c->getDescIdArr();
    return list ? *list : OdArray<OdDbObjectId>();
  };
  {
    OdSmartPtr<Dim> passed = OdSmartPtr<Dim>(YlShBarRowDimension::cast(dimension.openObject()).get());
    EXPECT_FALSE(passed->isARow);
    EXPECT_EQ(passed->barIds, OdDbObjectIdArray({pieces[1], pieces[3], pieces[4]}));
    EXPECT_EQ(passed->firstDescribedBar, 0);
    EXPECT_EQ(passed->lastDescribedBar, 2);
  }
  for (unsigned k : {1u, 3u, 4u}) EXPECT_TRUE(listsOf(pieces[k], true).contains(dimension)) << k;
  EXPECT_FALSE(listsOf(row.cutId, true).contains(dimension));
  {
    YlShBarDescriptionPtr passed = YlShBarDescription::cast(description.openObject());
    const YlShRefLineNode* node = passed->refLineNode(0);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->length(), 2);
    EXPECT_EQ(node->lineAt(0)->objectId(), pieces[0]);
    EXPECT_EQ(node->lineAt(1)->objectId(), pieces[4]);
    EXPECT_EQ(node->lineAt(0)->marker(), -1);
  }
  for (unsigned k : {0u, 4u}) EXPECT_TRUE(listsOf(pieces[k], false).contains(description)) << k;
  EXPECT_FALSE(listsOf(pieces[1], false).contains(description));
  EXPECT_FALSE(listsOf(row.cutId, false).contains(description));
  // The row goes with its cut; what described it stays.
  ASSERT_EQ(YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite))->erase(true), eOk);
  EXPECT_FALSE(dimension.isErased());
  EXPECT_FALSE(description.isErased());
}

}  // namespace

namespace {

// A dimension erased with its row (ERASE of the row, its cut going) takes its description along; the
// description's erase tells the dimension, which keeps it listed: brought back outside undo (OOPS), the
// dimension brings the description back, listed as before. A description erased by itself leaves the list.
TEST_F(Links, ADescriptionErasedWithItsDimensionComesBackWithIt) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  const Row row = makeRow(db, {0, 100, 200, 300});
  OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 3);
  const OdDbObjectId id = appendToSpace(db, d.get());
  OdDbObjectId descriptions[2];
  for (OdDbObjectId& description : descriptions) {
    YlShBarDescriptionPtr made = YlShBarDescription::createObject();
    made->setInsertPoint(OdGePoint3d(150, 300, 0));
    made->setDescObjectId(id);
    description = appendToSpace(db, made.get());
    d->descIds.append(description);
  }
  d.release();
  YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({id}));
  auto erased = [](const OdDbObjectId& object) { return object.openObject(OdDb::kForRead, true)->isErased(); };
  auto listed = [&] {
    return OdSmartPtr<Dim>(static_cast<Dim*>(id.openObject(OdDb::kForRead, true).get()))->descIds;
  };
  ASSERT_EQ(descriptions[1].openObject(OdDb::kForWrite)->erase(true), eOk);
  EXPECT_EQ(listed(), OdDbObjectIdArray({descriptions[0]}));
  ASSERT_EQ(id.openObject(OdDb::kForWrite)->erase(true), eOk);
  EXPECT_TRUE(erased(descriptions[0]));
  EXPECT_EQ(listed(), OdDbObjectIdArray({descriptions[0]}));
  ASSERT_EQ(id.openObject(OdDb::kForWrite, true)->erase(false), eOk);
  EXPECT_FALSE(erased(id));
  EXPECT_FALSE(erased(descriptions[0]));
  EXPECT_TRUE(erased(descriptions[1]));
  EXPECT_EQ(listed(), OdDbObjectIdArray({descriptions[0]}));
}

// A description whose erase fails on the way (it throws) stops the dimension's erase; a description erased
// by itself afterwards still leaves the list.
struct RefusingDescription : YlShBarDescription {
  OdResult subErase(bool) override { throw OdError(eNotApplicable); }
};

TEST_F(Links, ADescriptionErasedAfterAFailedEraseOfItsDimensionLeavesIt) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  const Row row = makeRow(db, {0, 100, 200, 300});
  OdSmartPtr<Dim> d = rowDimension({row.cutId}, 0, 3);
  const OdDbObjectId id = appendToSpace(db, d.get());
  OdDbObjectId descriptions[2];
  for (int i = 0; i < 2; ++i) {
    YlShBarDescriptionPtr made = i == 0 ? YlShBarDescriptionPtr(new RefusingDescription, kOdRxObjAttach)
                                        : YlShBarDescription::createObject();
    made->setInsertPoint(OdGePoint3d(150, 300, 0));
    made->setDescObjectId(id);
    descriptions[i] = appendToSpace(db, made.get());
    d->descIds.append(descriptions[i]);
  }
  d.release();
  EXPECT_THROW(id.openObject(OdDb::kForWrite)->erase(true), OdError);
  ASSERT_EQ(descriptions[1].openObject(OdDb::kForWrite)->erase(true), eOk);
  EXPECT_EQ(OdSmartPtr<Dim>(static_cast<Dim*>(id.openObject(OdDb::kForRead, true).get()))->descIds,
            OdDbObjectIdArray({descriptions[0]}));
}

}  // namespace

namespace {

// An exploded dimension leaves its bars hidden and its schemes standing. Whatever runs an undo or a redo of
// its erasure, the dimension comes and goes alone: the steps bring back every object as the explode left
// it, with no bars shown and no schemes erased on the way.
OdDbDatabase* g_undone = nullptr;

// A running command sends "._undo" "1", as the description edit dialog's Cancel does.
void undoOneSentByACommand() {
  runAs(u"YLRCPLUGINSTEP", [] { EXPECT_EQ(sds_command(RTSTR, u"_.UNDO", RTSTR, u"1", RTNONE), RTNORM); });
}

TEST_F(Links, AnUndoOrRedoBringsBackWhatTheExplodeLeftWhoeverRunsIt) {
  const struct {
    const char* name;
    void (*after)();  // run after EXPLODE; the dimension is to be erased once it is done
  } ways[] = {
      {"U, then REDO", [] {
         runAs(u"U", [] { g_undone->undo(); });
         runAs(u"REDO", [] { g_undone->redo(); });
       }},
      {"U, then a redo by a plug-in's command", [] {
         runAs(u"U", [] { g_undone->undo(); });
         runAs(u"YLRCPLUGINSTEP", [] { g_undone->redo(); });
       }},
      {"U, then a redo with no command running", [] {
         runAs(u"U", [] { g_undone->undo(); });
         g_undone->redo();
       }},
      {"brought back, then UNDO 1 sent by a running command", [] {
         runAs(u"OOPS", [] { g_dimension.openObject(OdDb::kForWrite, true)->erase(false); });
         g_undone->startUndoRecord();
         undoOneSentByACommand();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    ASSERT_NE(db, nullptr);
    const Row row = makeRow(db, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto d = givenSegments({row.cutId}, {0, 5, 10});
    g_dimension = appendToSpace(db, d.get());
    d->descType = 8;
    d->invisibleObjectsAuto();
    const OdDbObjectIdArray schemes = twoSchemes(db, g_dimension, row.cutId);
    d->schemeIds = schemes;
    d.release();
    YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({g_dimension}));
    const std::vector<OdInt32> hidden = visibilityOf(row.cutId);
    ASSERT_NE(hidden, std::vector<OdInt32>(11, 1));
    g_undone = db;
    db->startUndoRecord();
    runAs(u"EXPLODE", [] { g_dimension.openObject(OdDb::kForWrite)->erase(); });
    db->startUndoRecord();
    way.after();
    auto erased = [](const OdDbObjectId& id) { return id.openObject(OdDb::kForRead, true)->isErased(); };
    EXPECT_TRUE(erased(g_dimension));
    EXPECT_EQ(visibilityOf(row.cutId), hidden);
    EXPECT_FALSE(erased(schemes[0]));
    EXPECT_FALSE(erased(schemes[1]));
  }
  g_undone = nullptr;
}

}  // namespace

namespace {

// The dimension's points as it works them out now, with no command running (as when it is next drawn).
std::vector<OdGePoint3d> pointsNow() {
  OdSmartPtr<Dim> d = static_cast<Dim*>(g_dimension.openObject(OdDb::kForWrite).get());
  d->calculatePoints();
  return std::vector<OdGePoint3d>(d->dimPoints.begin(), d->dimPoints.end());
}

// A row cut whose bars meet the cut plane 100 off their placements measures at the cut point. A step taken
// back and brought forward again leaves the points there, whoever ran the undo: once it is over, the
// dimension works out its points as before it.
TEST_F(Links, AfterAnUndoTheRowIsMeasuredAtItsCutPointAgain) {
  const struct {
    const char* name;
    void (*after)();  // run after the step
  } ways[] = {
      {"U", [] { runAs(u"U", [] { g_undone->undo(); }); }},
      {"U, then REDO", [] {
         runAs(u"U", [] { g_undone->undo(); });
         runAs(u"REDO", [] { g_undone->redo(); });
       }},
      {"an undo in a plug-in's command", [] { runAs(u"YLRCPLUGINSTEP", [] { g_undone->undo(); }); }},
      {"UNDO 1 sent by a running command", undoOneSentByACommand},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    ASSERT_NE(db, nullptr);
    const Row row = makeRow(db, {0, 100, 200});
    YlRcBarRowCut::cast(row.cutId.openObject(OdDb::kForWrite))
        ->setCutPlane(OdGePlane(OdGePoint3d(0, 100, 0), OdGeVector3d::kYAxis));
    ASSERT_TRUE(YlRcBarRowCut::cast(row.cutId.openObject())->getTransVecToCutPnt().isEqualTo(OdGeVector3d(0, 100, 0)));
    auto d = rowDimension({row.cutId}, 0, 2);
    g_dimension = appendToSpace(db, d.get());
    d.release();
    YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({g_dimension}));
    const std::vector<OdGePoint3d> measured = pointsNow();
    ASSERT_EQ(measured.size(), 3u);
    EXPECT_TRUE(measured[2].isEqualTo(OdGePoint3d(200, 0, 0)));
    g_undone = db;
    runAs(u"YLRCPLUGINSTEP", [] { static_cast<Dim*>(g_dimension.openObject(OdDb::kForWrite).get())->descType = 3; });
    way.after();
    EXPECT_EQ(pointsNow(), measured);
  }
  g_undone = nullptr;
}

}  // namespace

namespace {

// A section that crosses a row of bars at a slant draws their cuts farther apart than the bars lie: the
// chain stands on the cuts as drawn, its ends as far past the end cuts as the row's end stretches are
// drawn, the spacing a description quotes is the row's own. Bars 100 apart along the row's run, each 200
// long across it, with stretches of 50 before the first and past the last; the section stands upright
// through the middle of the bars, turned from the run by `slant`, the whole laid out turned by `turn`
// about Z (a turned UCS), the view drawn at half size.
TEST_F(Links, ARowCutAtASlantIsMeasuredWhereItsBarsAreDrawn) {
  const struct {
    const char* name;
    double slant, turn;  // degrees
  } cases[] = {{"square", 0, 0}, {"at 16 degrees", 16, 0}, {"at -40 degrees", -40, 0},
               {"at 16 degrees, turned 30", 16, 30}, {"square, turned 30", 0, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    ASSERT_NE(db, nullptr);
    const Row row = makeRow(db, {0, 100, 200, 300}, 0.0, 50.0, 50.0);
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(c.turn * M_PI / 180.0, OdGeVector3d::kZAxis);
    const double slant = c.slant * M_PI / 180.0;
    const OdGeVector3d trace = turn * OdGeVector3d(std::cos(slant), std::sin(slant), 0);
    const OdGePoint3d through = turn * OdGePoint3d(50, 100, 0);  // the first bar, past the stretch
    {
      // The cut holds the frames the row gives its bars, as a cut view makes it.
      YlRcBarRowReferencePtr reference = row.referenceId.safeOpenObject(OdDb::kForWrite);
      ASSERT_EQ(reference->transformBy(turn), eOk);
      OdArray<OdGeMatrix3d> placements;
      OdArray<bool> inCut;
      for (int k = 0; k < 4; ++k) {
        OdGeMatrix3d frame;
        ASSERT_EQ(reference->getMatrix(k, frame), 0);
        placements.append(frame);
        inCut.append(true);
      }
      reference.release();
      YlRcBarRowCutPtr cut = row.cutId.safeOpenObject(OdDb::kForWrite);
      cut->setTransMatrixArray(placements, inCut);
      const OdGeVector3d normal = trace.crossProduct(OdGeVector3d::kZAxis);
      cut->setCutPlane(OdGePlane(through, normal));
      cut->setScaleMatrix(0.5);
      cut->setCutMatrix(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                        through, trace, OdGeVector3d::kZAxis, trace.crossProduct(OdGeVector3d::kZAxis));
    }
    auto d = rowDimension({row.cutId}, 0, 3);
    g_dimension = appendToSpace(db, d.get());
    d.release();
    YlRcBarCut::cast(row.cutId.openObject(OdDb::kForWrite))->setDimIdArray(OdArray<OdDbObjectId>({g_dimension}));
    const std::vector<OdGePoint3d> points = pointsNow();
    ASSERT_EQ(points.size(), 4u);
    // Bar k meets the section 100 k / cos(slant) along its trace from the first bar, drawn at half size
    // (the view's origin too).
    const double drawn = 0.5 * 100.0 / std::cos(slant);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(points[k].x, 2500.0 + k * drawn, 1e-6);
      EXPECT_NEAR(points[k].y, 0.0, 1e-6);
    }
    OdSmartPtr<Dim> dim = static_cast<Dim*>(g_dimension.openObject(OdDb::kForWrite).get());
    ASSERT_EQ(dim->calculate(), 0);
    double gap = 0.0;
    ASSERT_EQ(dim->calculateOneDist(1, gap), 0);
    EXPECT_NEAR(gap, 100.0 / std::cos(slant), 1e-6);  // the chain's text: the gap as drawn, at full size
    // The line runs from a stretch before the first cut to a stretch past the last, each drawn as the gaps
    // are: half a gap. Their extension lines stand on those cuts.
    ASSERT_TRUE(dim->reorganize(false));
    OdGePoint3dArray line;
    ASSERT_EQ(dim->getPoints(line, false, false, true), eOk);
    ASSERT_EQ(line.length(), 4u);
    EXPECT_NEAR(line[0].x, points[0].x - drawn / 2.0, 1e-6);
    EXPECT_NEAR(line[1].x, points[3].x + drawn / 2.0, 1e-6);
    EXPECT_NEAR(line[1].x - line[0].x, 4.0 * drawn, 1e-6);
    ASSERT_FALSE(dim->insertPoints.isEmpty());
    EXPECT_NEAR(dim->insertPoints.first().x, points[0].x, 1e-6);
    EXPECT_NEAR(dim->insertPoints.last().x, points[3].x, 1e-6);
    char16_t text[256] = {};
    ASSERT_EQ(dim->getDistAmongBars(OdDbObjectId(), 0, 3, text, false), 0);
    char16_t square[256] = {};
    {
      // The same row cut square, as it lies, says what the row's spacing says.
      const Row plain = makeRow(db, {0, 100, 200, 300});
      auto p = rowDimension({plain.cutId}, 0, 3);
      ASSERT_EQ(p->getDistAmongBars(OdDbObjectId(), 0, 3, square, false), 0);
    }
    EXPECT_EQ(std::u16string(text), std::u16string(square));
    dim->isRegular = false;
    char16_t along[256] = {};
    ASSERT_EQ(dim->getDistAmongBars(OdDbObjectId(), 0, 3, along, false), 0);
    EXPECT_EQ(std::u16string(along), std::u16string(square));
  }
}

}  // namespace

namespace {

struct BounceDim : Dim {
  using YlShBarRowDimension::firstBounceVec;
  using YlShBarRowDimension::lastBounceVec;
};

// A row laid along an arc, cut upright across it: the cut sees the laying line's plane edge-on and draws the
// row straight along the cut, so both end stretches run along the drawn row, away from it, and the chain
// stays on the row's line. 7 bars 2 degrees apart on a circle of radius 1000, the arc 50 before the first
// and 30 past the last; the section through the bars' middles, along the chord. The whole laid out by
// `place`: as in plan, 50,000 away, and turned upright into a wall's face (a side view of the wall).
TEST_F(Links, AnArcRowCutAcrossItsPlaneStretchesAlongTheDrawnRow) {
  const struct {
    const char* name;
    OdGeMatrix3d place;
  } cases[] = {{"in plan", OdGeMatrix3d()},
               {"50,000 away", OdGeMatrix3d::translation(OdGeVector3d(50000, 50000, 0))},
               {"in a wall's face", OdGeMatrix3d::rotation(M_PI / 2.0, OdGeVector3d::kXAxis)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    ASSERT_NE(db, nullptr);
    const double r = 1000.0, step = 2.0 * M_PI / 180.0;
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {0.2, 0, 0}});
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
    YlRcBarRowReferencePtr reference = YlRcBarRowReference::createObject();
    reference->barDefinitionId = definition;
    reference->angleInsert = -1.0;
    const double a0 = -50.0 / r, a1 = 6 * step + 30.0 / r;
    OdGePoint3dArray path(
        {OdGePoint3d(r * std::cos(a0), r * std::sin(a0), 0), OdGePoint3d(r * std::cos(a1), r * std::sin(a1), 0)});
    OdGeDoubleArray bulges;
    bulges.append(std::tan((a1 - a0) / 4.0));
    bulges.append(0.0);
    reference->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    reference->appendDist(6.0, r * step);
    reference->prvOds = reference->prvOdsBase = 50;
    reference->posOds = reference->posOdsBase = 30;
    ASSERT_EQ(reference->transformBy(c.place), eOk);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId referenceId = space->appendOdDbEntity(reference.get());
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(referenceId);
    // The cut holds the frames the row gives its bars, as a cut view makes it.
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (int k = 0; k < 7; ++k) {
      OdGeMatrix3d frame;
      ASSERT_EQ(reference->getMatrix(k, frame), 0);
      placements.append(frame);
      inCut.append(true);
    }
    cut->setTransMatrixArray(placements, inCut);
    const OdGePoint3d first = placements[0] * OdGePoint3d::kOrigin, last = placements[6] * OdGePoint3d::kOrigin;
    const OdGeVector3d trace = (last - first).normal(), up = c.place * OdGeVector3d::kZAxis;
    const OdGeVector3d normal = trace.crossProduct(up);
    cut->setCutPlane(OdGePlane(first, normal));
    cut->setCutMatrix(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, first,
                      trace, up, normal);
    const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
    cut.release();
    reference.release();
    space.release();
    OdSmartPtr<BounceDim> made(new BounceDim(), kOdRxObjAttach);
    made->isARow = true;
    made->isRegular = true;
    made->barIds = OdDbObjectIdArray({cutId});
    made->firstDescribedBar = 0;
    made->lastDescribedBar = 6;
    made->realDirVec = OdGeVector3d::kXAxis;
    g_dimension = appendToSpace(db, made.get());
    made.release();
    OdSmartPtr<BounceDim> d = static_cast<BounceDim*>(g_dimension.openObject(OdDb::kForWrite).get());
    ASSERT_EQ(d->calculate(), 0);
    ASSERT_TRUE(d->calculatePoints());
    ASSERT_EQ(d->dimPoints.length(), 7u);
    const OdGePoint3d p0 = d->dimPoints.first(), p6 = d->dimPoints.last();
    ASSERT_NEAR(p0.y, p6.y, 1e-6);  // the row is drawn straight along the cut
    ASSERT_LT(p0.x, p6.x);
    EXPECT_NEAR(d->firstBounceVec.y, 0.0, 1e-6);
    EXPECT_NEAR(d->lastBounceVec.y, 0.0, 1e-6);
    EXPECT_LT(d->firstBounceVec.x, -40.0);  // 50 along the arc, away from the row
    EXPECT_GT(d->lastBounceVec.x, 25.0);
    ASSERT_TRUE(d->reorganize(false));
    OdGePoint3dArray line;
    ASSERT_EQ(d->getPoints(line, false, false, true), eOk);
    ASSERT_GE(line.length(), 2u);
    EXPECT_NEAR(line[0].y, line[1].y, 1e-6);
    EXPECT_NEAR(line[1].x - line[0].x, p6.x - p0.x + d->lastBounceVec.x - d->firstBounceVec.x, 1e-6);
  }
}

}  // namespace

namespace {

// A row laid along an arc in plan, its bars standing upright across that plane, seen in a section tilted
// about the chord (as an oblique cut view sees a row laid in an element's cross-section): each bar is drawn
// where it meets the tilted plane, so the drawn row is the arc stretched across its chord. The first end stretch, 50 along the arc, ends
// where a bar at the laying line's start would be drawn, away from the row. 7 bars 2 degrees apart on a
// circle of radius 1000, 200 long upright, the section through their middles; bulged to the left and to the
// right (the same arc walked the other way), and tilted either way.
TEST_F(Links, AnArcRowSeenAtASlantStretchesItsStartAlongTheDrawnArc) {
  const struct {
    const char* name;
    double sweep, tilt;  // from the first bar to the last, and the tilt about the chord; degrees
  } cases[] = {{"bulged left, tilted 30", 2, 30}, {"bulged left, tilted -40", 2, -40},
               {"bulged right, tilted 30", -2, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDocument document;
    OdDbDatabase* db = document.get();
    ASSERT_NE(db, nullptr);
    const double r = 1000.0, step = c.sweep * M_PI / 180.0, sign = c.sweep > 0 ? 1.0 : -1.0;
    auto onArc = [&](double angle) { return OdGePoint3d(r * std::cos(angle), r * std::sin(angle), 0); };
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {0.2, 0, 0}});
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
    YlRcBarRowReferencePtr reference = YlRcBarRowReference::createObject();
    reference->barDefinitionId = definition;
    reference->angleInsert = -1.0;
    const double a0 = -sign * 50.0 / r, a1 = 6 * step + sign * 30.0 / r;
    OdGePoint3dArray path({onArc(a0), onArc(a1)});
    OdGeDoubleArray bulges;
    bulges.append(std::tan((a1 - a0) / 4.0));
    bulges.append(0.0);
    reference->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    reference->appendDist(6.0, r * std::fabs(step));
    reference->prvOds = reference->prvOdsBase = 50;
    reference->posOds = reference->posOdsBase = 30;
    // The bars keep one frame along the path, their run (X) upright.
    reference->rowKind = 1;
    reference->xAxis = OdGeVector3d::kZAxis;
    reference->yAxis = OdGeVector3d::kYAxis;
    reference->normal = -OdGeVector3d::kXAxis;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId referenceId = space->appendOdDbEntity(reference.get());
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(referenceId);
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (int k = 0; k < 7; ++k) {
      OdGeMatrix3d frame;
      ASSERT_EQ(reference->getMatrix(k, frame), 0);
      ASSERT_TRUE((frame * OdGePoint3d::kOrigin).isEqualTo(onArc(k * step), OdGeTol(1e-6))) << k;
      ASSERT_TRUE((frame * OdGeVector3d::kXAxis).isEqualTo(OdGeVector3d::kZAxis)) << k;
      placements.append(frame);
      inCut.append(true);
    }
    cut->setTransMatrixArray(placements, inCut);
    const OdGePoint3d first = onArc(0), last = onArc(6 * step);
    const OdGeVector3d trace = (last - first).normal();
    const OdGeVector3d normal = OdGeVector3d(OdGeVector3d::kZAxis).rotateBy(c.tilt * M_PI / 180.0, trace);
    const OdGePoint3d middle = first + OdGeVector3d(0, 0, 100);
    const OdGePlane plane(middle, normal);
    cut->setCutPlane(plane);
    cut->setCutMatrix(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                      middle, trace, normal.crossProduct(trace), normal);
    const OdGeMatrix3d view = cut->getCutMatrix();
    const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
    cut.release();
    reference.release();
    space.release();
    // Where a bar standing at p is drawn: where it meets the plane.
    auto drawn = [&](const OdGePoint3d& p) {
      OdGePoint3d met;
      EXPECT_TRUE(plane.intersectWith(OdGeLine3d(p, OdGeVector3d::kZAxis), met));
      met.transformBy(view);
      met.z = 0.0;
      return met;
    };
    const OdGeVector3d expected = drawn(onArc(a0)) - drawn(first);

    OdSmartPtr<BounceDim> made(new BounceDim(), kOdRxObjAttach);
    made->isARow = true;
    made->isRegular = true;
    made->barIds = OdDbObjectIdArray({cutId});
    made->firstDescribedBar = 0;
    made->lastDescribedBar = 6;
    made->realDirVec = OdGeVector3d::kXAxis;
    g_dimension = appendToSpace(db, made.get());
    made.release();
    OdSmartPtr<BounceDim> d = static_cast<BounceDim*>(g_dimension.openObject(OdDb::kForWrite).get());
    ASSERT_EQ(d->calculate(), 0);
    ASSERT_TRUE(d->calculatePoints());
    ASSERT_EQ(d->dimPoints.length(), 7u);
    // The chain stands on the drawn cuts: the check that the stretch is measured against them.
    for (int k = 0; k < 7; ++k) {
      OdGePoint3d at = d->dimPoints[k];
      at.z = 0.0;
      EXPECT_TRUE(at.isEqualTo(drawn(onArc(k * step)), OdGeTol(1e-6))) << k;
    }
    EXPECT_TRUE(d->firstBounceVec.isEqualTo(expected, OdGeTol(1e-6)))
        << d->firstBounceVec.x << ", " << d->firstBounceVec.y << " against " << expected.x << ", " << expected.y;
    EXPECT_LT(d->firstBounceVec.x, -40.0);  // away from the row, which is drawn towards +x
  }
}

}  // namespace
