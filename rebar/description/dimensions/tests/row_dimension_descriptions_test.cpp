// The descriptions a row dimension places along its chain, their refitting, what the descriptions ask of
// the dimension, and the dimension's copying.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewReactors.h"
#include "YlRcDocData.h"
#include "YlShBarDescription.h"
#include "YlShBarLineDescription.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "host_run.h"
#include "description_module.h"
#include "row_fixture.h"
#include "sds.h"

namespace {

struct Dim : YlShBarRowDimension {
  using YlShBarRowDimension::barIds;
  using YlShBarRowDimension::calculateSegments;
  using YlShBarRowDimension::descDimParallel;
  using YlShBarRowDimension::descIds;
  using YlShBarRowDimension::descOrder;
  using YlShBarRowDimension::descType;
  using YlShBarRowDimension::dimAllBars;
  using YlShBarRowDimension::dimDirection;
  using YlShBarRowDimension::dimTextStyle;
  using YlShBarRowDimension::extLineRatio;
  using YlShBarRowDimension::extLineVec;
  using YlShBarRowDimension::firstDescribedBar;
  using YlShBarRowDimension::getDescTextAngle;
  using YlShBarRowDimension::insertPoints;
  using YlShBarRowDimension::isARow;
  using YlShBarRowDimension::isRegular;
  using YlShBarRowDimension::isStraightArc;
  using YlShBarRowDimension::lastDescribedBar;
  using YlShBarRowDimension::realDirVec;
  using YlShBarRowDimension::rearrangeDescriptions;
  using YlShBarRowDimension::schemeIds;
  using YlShBarRowDimension::segmentVecs;
  // The description text angle, when set.
  double angle = NAN;
  double getDescTextAngle(int first, int last) override {
    return std::isnan(angle) ? YlShBarRowDimension::getDescTextAngle(first, last) : angle;
  }
};
typedef OdSmartPtr<Dim> DimPtr;

class RowDimensionDescriptions : public ::testing::Test {
protected:
  void SetUp() override { loadDimensionModules(); }
  void TearDown() override { sds_sssetfirst(nullptr, nullptr); }

  // A dimension of bars first to last of the row in model space, its line 1000 above the bars.
  DimPtr placed(const OdDbObjectId& cut, OdInt32 first, OdInt32 last, OdInt32 kind = 3, OdDbDatabase* db = nullptr) {
    DimPtr d(new Dim(), kOdRxObjAttach);
    d->isARow = true;
    d->isRegular = true;
    d->barIds = OdDbObjectIdArray({cut});
    d->firstDescribedBar = first;
    d->lastDescribedBar = last;
    d->realDirVec = OdGeVector3d::kXAxis;
    d->reorganize(true);
    d->descType = kind;
    d->dimTextStyle = 0;
    d->dimAllBars = false;
    d->extLineVec = OdGeVector3d::kYAxis;
    d->extLineRatio = 1000.0;
    d->reorganize(false);
    OdDbBlockTableRecordPtr space = (db ? db : scratch.get())->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(d.get());
    return d;
  }
  // One description of first to last placed by the dimension: its status, and the new id in `id`.
  static Orva::ErrorStatus place(Dim* d, OdInt32 first, OdInt32 last, OdDbObjectId& id, bool fromStart = false,
                                 bool toEnd = false, const OdGeVector3d& shift = OdGeVector3d(), double ratio = -1.0) {
    const OdDbObjectId none;
    return d->autoPlaceOneDesc(first, last, u"", u"", fromStart, toEnd, id, none, none, none, none, 0, shift, ratio,
                               OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin);
  }
  OdDbObjectId appendLine(double y) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, y, 0));
    line->setEndPoint(OdGePoint3d(1, y, 0));
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(line.get());
  }
  int lines() {
    int n = 0;
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      n += OdDbLine::cast(it->objectId().openObject()).isNull() ? 0 : 1;
    return n;
  }

  ScratchDrawing scratch;
};

const std::initializer_list<double> kEvenRow = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
// Spacings 100, then four of 50, then four of 100: segments {0, 1, 5, 9}.
const std::initializer_list<double> kThreeRuns = {0, 100, 150, 200, 250, 300, 400, 500, 600, 700};
Row threeRuns(OdDbDatabase* db) {
  return makeRow(db, kThreeRuns, 700, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {{1, 100}, {4, 50}, {4, 100}});
}

std::vector<OdInt32> vec(const OdArray<OdInt32>& a) { return std::vector<OdInt32>(a.begin(), a.end()); }

YlShBarDescriptionPtr openDescription(const OdDbObjectId& id) {
  return YlShBarDescription::cast(id.openObject(OdDb::kForRead, true));
}

// Each kind of description takes its attachment type; drawn as a straight arc every kind is a side one.
TEST_F(RowDimensionDescriptions, AttachmentOfEachKind) {
  const Row row = makeRow(scratch.get(), kEvenRow, 1000);
  const OdInt32 types[] = {0, 0, 6, 2, 3, 5, 4, 4, 0, 0, 0, 0};
  for (bool straightArc : {false, true})
    for (OdInt32 kind = 0; kind < 12; ++kind) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << (straightArc ? " straight arc" : ""));
      DimPtr d = placed(row.cutId, 0, 10, kind);
      d->descDimParallel = true;
      d->isStraightArc = straightArc;
      d->dimDirection = false;
      auto type = YlShBarRowDimension::DescAttachType(-1);
      OdGePoint3d point;
      OdGeVector3d ext, span;
      bool onBar = true;
      d->descAttachment(type, point, ext, span, 2, 6, false, false, onBar);
      EXPECT_EQ(type, straightArc ? 1 : types[kind]);
      EXPECT_FALSE(onBar);
      EXPECT_TRUE(ext.isEqualTo(OdGeVector3d(0, 1000, 0)));
      // Kind 2 always spans the chain from its start.
      EXPECT_NEAR(span.x, kind == 2 ? 1000.0 : 400.0, 1e-6);
      if (straightArc) continue;
      const double x = kind == 2   ? 0.0
                       : kind == 5 ? 600.0
                       : kind == 8 ? 200.0 + 400.0 * 1.95 / 3.0
                       : kind < 2 || kind == 3 || kind >= 9 ? 400.0
                                                            : 200.0;
      EXPECT_TRUE(point.isEqualTo(d->insertPoints[0] + OdGeVector3d(x, 1000, 0))) << point.x << " " << point.y;
    }
}

// Kind 8 beside its bars points at 65 % of the first shown bar of the range.
TEST_F(RowDimensionDescriptions, KindEightPointsAtAShownBar) {
  const Row row = makeRow(scratch.get(), kEvenRow, 1000);
  {
    YlRcBarRowCutPtr cut = row.cutId.safeOpenObject(OdDb::kForWrite);
    const OdArray<OdInt32> shown({0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0});
    cut->setBarVisibility(&shown);
  }
  DimPtr d = placed(row.cutId, 0, 10, 8);
  d->descDimParallel = false;
  auto type = YlShBarRowDimension::DescAttachType(-1);
  OdGePoint3d point;
  OdGeVector3d ext, span;
  bool onBar = false;
  d->descAttachment(type, point, ext, span, 2, 6, false, false, onBar);
  EXPECT_EQ(type, YlShBarRowDimension::DescAttachDimLine);
  EXPECT_TRUE(onBar);
  // The bar shape runs from (0, 0) to (0, 0.2) in metres; bar 4 stands at x 400.
  EXPECT_NEAR(point.x, 400.0, 1e-6);
  EXPECT_GT(point.y, 0.0);
  // No shown bar inside the range: on the dimension line.
  d->descAttachment(type, point, ext, span, 7, 9, false, false, onBar);
  EXPECT_FALSE(onBar);
}

// The text angle of a new description: a hair below 0 is 0, past 120.5 degrees it is turned half round;
// kind 2 always covers the whole chain; kinds 4 and 6 make side and line descriptions.
TEST_F(RowDimensionDescriptions, PlacesOneDescription) {
  const Row row = makeRow(scratch.get(), kEvenRow, 1000);
  struct Case {
    double angle, expected;
  } cases[] = {{-1e-6, 0.0}, {2.2, 2.2 + M_PI}, {2.103121748653167, 2.103121748653167}, {1.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    DimPtr d = placed(row.cutId, 0, 10);
    d->angle = c.angle;
    OdDbObjectId id;
    ASSERT_EQ(place(d.get(), 2, 6, id), 0);
    ASSERT_EQ(d->descIds.length(), 1u);
    EXPECT_EQ(d->descIds[0], id);
    YlShBarDescriptionPtr placedOne = openDescription(id);
    ASSERT_FALSE(placedOne.isNull());
    YlShBarDescriptionPtr reference = YlShBarDescription::createObject();
    reference->setAngle(c.expected);
    EXPECT_NEAR(placedOne->getTextAngle(), reference->getTextAngle(), 1e-9);
    OdInt32 f = 0, l = 0;
    ASSERT_TRUE(placedOne->getFirstLastBar(f, l));
    EXPECT_EQ(f, 2);
    EXPECT_EQ(l, 6);
    EXPECT_EQ(placedOne->getDescObjectId(), d->objectId());
  }
  struct Kind {
    OdInt32 kind;
    const char16_t* made;
    OdInt32 first, last;
  } kinds[] = {{2, u"YlShBarDescription", 0, 10}, {4, u"YlShBarSideDescription", 2, 6}, {6, u"YlShBarLineDescription", 2, 6}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    DimPtr d = placed(row.cutId, 0, 10, k.kind);
    OdDbObjectId id;
    ASSERT_EQ(place(d.get(), 2, 6, id), 0);
    YlShBarDescriptionPtr made = openDescription(id);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(std::u16string(made->isA()->name().c_str()), k.made);
    OdInt32 f = 0, l = 0;
    made->getFirstLastBar(f, l);
    EXPECT_EQ(f, k.first);
    EXPECT_EQ(l, k.last);
    if (k.kind != 6) continue;
    // Without a shift the line takes the extension's length; a shift along the span leaves nothing.
    EXPECT_NEAR(YlShBarLineDescription::cast(made)->getPerpVecRatio(), 1000.0, 1e-9);
    OdDbObjectId along;
    ASSERT_EQ(place(d.get(), 2, 6, along, false, false, OdGeVector3d(50, 0, 0), -1.0), 0);
    EXPECT_NEAR(YlShBarLineDescriptionPtr(YlShBarLineDescription::cast(openDescription(along)))->getPerpVecRatio(),
                0.0, 1e-9);
  }
}

// A description that cannot be appended is not recorded and its status comes back.
TEST_F(RowDimensionDescriptions, APlacementThatFailsSaysSo) {
  const Row row = makeRow(scratch.get(), kEvenRow, 1000);
  DimPtr d = placed(row.cutId, 0, 10);
  OdDbObjectId id;
  oddbHostAppServices()->setWorkingDatabase(nullptr);
  const Orva::ErrorStatus status = place(d.get(), 2, 6, id);
  oddbHostAppServices()->setWorkingDatabase(scratch.get());
  EXPECT_EQ(status, 20);
  EXPECT_TRUE(id.isNull());
  EXPECT_TRUE(d->descIds.isEmpty());
}

// Bars of the row by index (-1 the first, -2 the last); a bar without placement gives no point, and a
// description over it is not attached.
TEST_F(RowDimensionDescriptions, PointsAtBars) {
  const Row row = makeRow(scratch.get(), {0, 100, 200, NAN, 400}, 400);
  DimPtr d = placed(row.cutId, 0, 4);
  YlRcBarRowCutPtr cut = row.cutId.safeOpenObject();
  OdArray<const OdGeMatrix3d*> placements;
  cut->getTransMatrixArray(placements);
  struct Case {
    OdInt32 index;
    bool found;
    double x;
  } cases[] = {{-1, true, 0}, {-2, true, 400}, {2, true, 200}, {3, false, -7}, {7, false, -7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    OdGePoint3d point(-7, 0, 0);
    EXPECT_EQ(d->getPointAtIndex(point, OdArray<OdInt32>(), c.index, cut->getCutMatrix(), placements), c.found);
    EXPECT_NEAR(point.x, c.x, 1e-9);
  }
  auto type = YlShBarRowDimension::DescAttachType(-1);
  OdGePoint3d point(-7, 0, 0);
  OdGeVector3d ext, span;
  bool onBar = false;
  d->descAttachment(type, point, ext, span, 1, 3, false, false, onBar);
  EXPECT_EQ(type, -1);
  EXPECT_NEAR(point.x, -7.0, 1e-9);
  // Single cuts have no row to point into.
  d->isARow = false;
  EXPECT_FALSE(d->getPointAtIndex(point, OdArray<OdInt32>(), 0, cut->getCutMatrix(), placements));
}

// One description for the whole dimension when at most one segment spans more than a bar step.
TEST_F(RowDimensionDescriptions, WholeDimensionProposal) {
  const Row rows[] = {threeRuns(scratch.get()),
                      makeRow(scratch.get(), {0, 100, 150, 250, 350, 450, 550, 650, 750, 850}, 850, 0, 0,
                              {{0, 0, 0}, {0, 0.2, 0}}, {{1, 100}, {1, 50}, {7, 100}})};
  struct Case {
    Row row;
    std::vector<OdInt32> segments;
    bool whole;
  } cases[] = {{rows[0], {0, 1, 5, 9}, false}, {rows[1], {0, 1, 2, 9}, true}};
  for (const Case& c : cases) {
    const Row& row = c.row;
    DimPtr d = placed(row.cutId, 0, 9, 0);
    OdArray<OdInt32> segments;
    d->calculateSegments(segments, nullptr, false, false);
    ASSERT_EQ(vec(segments), c.segments);
    EXPECT_EQ(d->descWholeDim(), c.whole);
    d->dimTextStyle = 2;
    EXPECT_TRUE(d->descWholeDim());
  }
}

// Two descriptions in one segment: the first keeps it, the second goes; the segment nobody took gets a
// new one; a description of no bar step goes too. The list ends in chain order.
TEST_F(RowDimensionDescriptions, RearrangesIntoSegments) {
  const Row row = threeRuns(scratch.get());
  DimPtr d = placed(row.cutId, 0, 9);
  OdDbObjectId keeps, second, empty;
  ASSERT_EQ(place(d.get(), 5, 9, second), 0);
  second = OdDbObjectId();
  ASSERT_EQ(place(d.get(), 1, 5, keeps), 0);
  ASSERT_EQ(place(d.get(), 2, 4, second), 0);
  ASSERT_EQ(place(d.get(), 7, 7, empty), 0);
  const OdDbObjectId later = d->descIds[0];
  // The one over 5..9 is given a range in the first segment's middle: it gives way too.
  {
    YlShBarDescriptionPtr moved = later.safeOpenObject(OdDb::kForWrite);
    moved->setFirstLastBar(1, 5);
  }
  d->rearrangeDescriptions();
  ASSERT_EQ(d->descIds.length(), 2u);
  EXPECT_EQ(d->descIds[0], later);
  EXPECT_EQ(vec(d->descOrder), (std::vector<OdInt32>{0, 1}));
  EXPECT_TRUE(keeps.isErased());
  EXPECT_TRUE(second.isErased());
  EXPECT_TRUE(empty.isErased());
  OdInt32 f = 0, l = 0;
  openDescription(d->descIds[1])->getFirstLastBar(f, l);
  EXPECT_EQ(f, 5);
  EXPECT_EQ(l, 9);
}

// The whole dimension line for an empty range, the chain's start, the spacings' kinds at boundaries, and
// the registration with the bar cuts.
TEST_F(RowDimensionDescriptions, QueriesOfTheDescriptions) {
  const Row row = threeRuns(scratch.get());
  DimPtr d = placed(row.cutId, 0, 9);
  OdGePoint3d start, end;
  ASSERT_TRUE(d->getLineLimits(start, end, 3, 3));
  EXPECT_TRUE((end - start).isEqualTo(OdGeVector3d(700, 0, 0))) << (end - start).x;
  EXPECT_NEAR(start.y, 1000.0, 1e-6);
  OdGePoint3d first;
  d->getFirstPoint(OdGePoint3d(900, 5, 0), first);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(200, 5, 0)));
  d->segmentVecs.clear();
  d->getFirstPoint(OdGePoint3d(900, 5, 0), first);
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(900, 5, 0)));

  OdArray<OdInt32> marks({9, 9});
  d->getBarPlacements(OdArray<OdInt32>({0, 1, 5, 9}), marks);
  EXPECT_EQ(vec(marks), (std::vector<OdInt32>{0, -1, 1, 0}));
  d->isARow = false;
  d->getBarPlacements(OdArray<OdInt32>({0, 1, 5, 9}), marks);
  EXPECT_EQ(vec(marks), (std::vector<OdInt32>{0, 0, 0, 0}));

  d->notifyObjects();
  d->notifyObjects();
  YlRcBarCutPtr cut = row.cutId.safeOpenObject();
  ASSERT_NE(cut->getDimIdArr(), nullptr);
  EXPECT_EQ(*cut->getDimIdArr(), OdArray<OdDbObjectId>({d->objectId()}));
}

// Copying with the selection given: a dimension goes only with what it measures or hangs, or when it is
// taken along; its descriptions come with it, its schemes too unless YLRCCOPYALL runs.
TEST_F(RowDimensionDescriptions, CopiesWithItsBars) {
  struct Case {
    int selection;  // 0 the dimension, 1 it and its cut, 2 the cut only
    const char16_t* command;
    int lines;      // description and scheme lines the copy adds
  } cases[] = {{0, nullptr, 0}, {1, nullptr, 2}, {2, nullptr, 2}, {1, u"YLRCCOPYALL", 1}, {1, u"YlRcCopyAll", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    const Row row = makeRow(scratch.get(), kEvenRow, 1000);
    const OdDbObjectId description = appendLine(5000), scheme = appendLine(-5000);
    OdDbObjectId dimension;
    {
      DimPtr d = placed(row.cutId, 0, 10);
      d->appendDescId(description, 0);
      d->schemeIds = OdDbObjectIdArray({scheme});
      dimension = d->objectId();
    }
    if (c.selection == 0) selectAsPickfirst({dimension});
    if (c.selection == 1) selectAsPickfirst({dimension, row.cutId});
    if (c.selection == 2) selectAsPickfirst({row.cutId});
    static OdDbObjectId source;
    static OdDbIdMapping* mapping;
    source = dimension;
    OdDbIdMapping map(OdDb::kDcCopy);
    mapping = &map;
    const int before = lines();
    auto copy = [] {
      source.database()->deepCloneObjects(OdDbObjectIdArray({source}), source.database()->getModelSpaceId(), *mapping);
    };
    if (c.command) {
      static void (*run)() = nullptr;
      run = copy;
      odedRegCmds()->addCommand(u"ROW_DIMENSION_COPY_TEST", c.command, c.command, 0, [](OdEdCommandContext*) { run(); });
      EXPECT_TRUE(ovhost::runCommand(c.command));
      odedRegCmds()->removeGroup(u"ROW_DIMENSION_COPY_TEST");
    } else {
      copy();
    }
    OdDbIdPair pair(dimension);
    const bool copied = map.compute(pair) && pair.isCloned() && !pair.value().isNull();
    EXPECT_EQ(copied, c.selection != 0);
    EXPECT_EQ(lines() - before, c.lines);
    if (!copied) continue;
    DimPtr clone(static_cast<Dim*>(YlShBarRowDimension::cast(pair.value().safeOpenObject()).get()));
    EXPECT_FALSE(clone->isOdDbObjectIdsInFlux());
    ASSERT_EQ(clone->descIds.length(), 1u);
    EXPECT_NE(clone->descIds[0], description);
    EXPECT_EQ(clone->barIds, OdDbObjectIdArray({row.cutId}));
    EXPECT_EQ(clone->schemeIds[0] == scheme, c.command != nullptr);
    // Within one operation it is copied once.
    YlShBarRowDimensionPtr again = YlShBarRowDimension::cast(dimension.safeOpenObject());
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    EXPECT_TRUE(again->deepClone(map, space.get(), true).isNull());
  }
}

// Only the ids whose copies were made take their place.
TEST_F(RowDimensionDescriptions, TranslatesOnlyClonedIds) {
  const Row row = makeRow(scratch.get(), kEvenRow, 1000);
  const OdDbObjectId description = appendLine(1), scheme = appendLine(2), other = appendLine(3);
  DimPtr d = placed(row.cutId, 0, 10);
  d->appendDescId(description, 0);
  d->schemeIds = OdDbObjectIdArray({scheme});
  OdDbIdMapping map(OdDb::kDcCopy);
  map.assign(OdDbIdPair(row.cutId, other, false));
  map.assign(OdDbIdPair(description, other, true));
  map.assign(OdDbIdPair(scheme, other, true));
  d->xlateCopyAll(map);
  EXPECT_EQ(d->barIds, OdDbObjectIdArray({row.cutId}));
  EXPECT_EQ(d->descIds, OdDbObjectIdArray({other}));
  EXPECT_EQ(d->schemeIds, OdDbObjectIdArray({other}));
}

// Through the host program: COPY, then MIRROR of a row cut with its dimension bring the dimension's two
// descriptions along, linked to the copies; the drawing reopens strictly. (Each copied cut goes with the
// copy of its row.) The pictures after each stay in build/tests/row-dimension-pictures/ for a person to
// look at.
TEST_F(RowDimensionDescriptions, CopiedAndMirroredThroughTheHostProgram) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-copy-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string cut, dimension;
  {
    const Row row = threeRuns(scratch.get());
    DimPtr d = placed(row.cutId, 0, 9);
    d->dimTextStyle = 2;
    // One description per segment of more than one step: each keeps its segment when the copies refit.
    OdDbObjectId first, second;
    ASSERT_EQ(place(d.get(), 1, 5, first), 0);
    ASSERT_EQ(place(d.get(), 5, 9, second), 0);
    d->notifyObjects();
    cut = "#" + win::utf16ToUtf8(row.cutId.getHandle().ascii().c_str());
    dimension = "#" + win::utf16ToUtf8(d->objectId().getHandle().ascii().c_str());
  }
  odDbWriteFile(scratch.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  const auto file = [&](const char* name) { return (dir / name).string(); };
  const std::string output = runHost(
      dir,
      "OPEN\n" + file("in.dwg") + "\nPNGOUT\n" + file("source.png") + "\n\n\nCOPY\n" + cut + "\n" + dimension +
          "\n\n0,0\n0,5000\nSAVEAS\n" + file("copied.dwg") + "\nPNGOUT\n" + file("copied.png") +
          "\n\n\nMIRROR\n" + cut + "\n" + dimension + "\n\n0,-100\n1000,-100\nNo\nSAVEAS\n" + file("mirrored.dwg") +
          "\nPNGOUT\n" + file("mirrored.png") + "\n\n\n",
      "/ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoDescription.orx ");
  EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
  for (const auto& [name, dimensions] : {std::pair{"copied.dwg", 2u}, std::pair{"mirrored.dwg", 3u}}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr back = readStrict(dir / name);
    ASSERT_FALSE(back.isNull()) << output;
    std::vector<YlShBarRowDimensionPtr> found;
    std::set<OdDbStub*> descriptions, cuts;
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().safeOpenObject();
      if (YlShBarRowDimension* d = YlShBarRowDimension::cast(object).get()) found.push_back(d);
      if (YlShBarDescription* d = YlShBarDescription::cast(object).get()) {
        descriptions.insert(it->objectId().stub());
        EXPECT_TRUE(YlShBarRowDimension::cast(d->getDescObjectId().openObject()).get());
      }
      if (YlRcBarCut::cast(object).get()) cuts.insert(it->objectId().stub());
    }
    ASSERT_EQ(found.size(), dimensions) << output;
    EXPECT_EQ(descriptions.size(), 2 * dimensions);
    // Each dimension its own cut and its own two descriptions, each pointing back at it.
    std::set<OdDbStub*> measured, described;
    for (const YlShBarRowDimensionPtr& d : found) {
      OdDbObjectIdArray ids;
      d->getDescIdArray(ids);
      ASSERT_EQ(ids.length(), 2u);
      for (const OdDbObjectId& id : ids) {
        described.insert(id.stub());
        EXPECT_EQ(YlShBarDescription::cast(id.openObject())->getDescObjectId(), d->objectId());
      }
      // The member named through the test's own access to it.
      const OdDbObjectIdArray& bars = d.get()->*(&Dim::barIds);
      ASSERT_EQ(bars.length(), 1u);
      measured.insert(bars[0].stub());
    }
    EXPECT_EQ(described, descriptions);
    EXPECT_EQ(measured, cuts);
  }
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "row-dimension-pictures";
  fs::create_directories(pictures);
  for (const char* name : {"source.png", "copied.png", "mirrored.png", "mirrored.dwg"}) {
    ASSERT_TRUE(fs::exists(dir / name)) << name << output;
    fs::copy_file(dir / name, pictures / name, fs::copy_options::overwrite_existing);
  }
  fs::remove_all(dir);
}

// A draw gathers the identical rows of the cut view, except during a COPY, MIRROR or ARRAY of a dimension
// without schemes (the copy would take the source's rows).
TEST_F(RowDimensionDescriptions, CopiesDrawWithoutGatheringRows) {
  struct Case {
    const char16_t* command;
    bool withScheme;
    unsigned rows;
  } cases[] = {{u"COPY", false, 1}, {u"copy", false, 1}, {u"ARRAY", false, 1}, {u"COPY", true, 2}, {u"MOVE", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << win::utf16ToUtf8(c.command) << (c.withScheme ? " with a scheme" : ""));
    const Row own = makeRow(scratch.get(), kEvenRow, 1000);
    const OdDbObjectId definition = YlRcBarCut::cast(own.cutId.openObject())->getDefId();
    const Row twin = makeRow(scratch.get(), kEvenRow, 1000, 0, 0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 0.0, definition);
    {
      YlRcCutViewPtr view = YlRcCutView::createObject();
      view->appendBarCutId(own.cutId);
      view->appendBarCutId(twin.cutId);
      OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      const OdDbObjectId viewId = space->appendOdDbEntity(view.get());
      for (const OdDbObjectId& id : {own.cutId, twin.cutId})
        YlRcBarCut::cast(id.openObject(OdDb::kForWrite))->setCutViewId(viewId);
    }
    static DimPtr drawn;
    drawn = placed(own.cutId, 0, 10);
    if (c.withScheme) drawn->schemeIds = OdDbObjectIdArray({appendLine(-5000)});
    odedRegCmds()->addCommand(u"ROW_DIMENSION_DRAW_TEST", c.command, c.command, 0, [](OdEdCommandContext*) {
      OdGiRecorder recorder;
      recorder.setDatabase(drawn->database());
      recorder.draw(drawn.get());
    });
    EXPECT_TRUE(ovhost::runCommand(c.command));
    odedRegCmds()->removeGroup(u"ROW_DIMENSION_DRAW_TEST");
    EXPECT_EQ(drawn->barIds.length(), c.rows);
    drawn.release();
  }
}

// A line-description dimension reduced to one bar step: its description over another range gives way to
// one new line description over the step.
TEST_F(RowDimensionDescriptions, RearrangesASingleStep) {
  const Row row = makeRow(scratch.get(), {0, 100}, 100);
  DimPtr d = placed(row.cutId, 0, 1, 6);
  ASSERT_EQ(d->getLastDescribedBar() - d->getFirstDescribedBar(), 1);
  OdDbObjectId old;
  ASSERT_EQ(place(d.get(), 0, 1, old), 0);
  YlShBarDescription::cast(old.openObject(OdDb::kForWrite))->setFirstLastBar(0, 3);
  d->rearrangeDescriptions();
  EXPECT_TRUE(old.isErased());
  ASSERT_EQ(d->descIds.length(), 1u);
  YlShBarDescriptionPtr made = openDescription(d->descIds[0]);
  EXPECT_EQ(std::u16string(made->isA()->name().c_str()), u"YlShBarLineDescription");
  OdInt32 f = -1, l = -1;
  made->getFirstLastBar(f, l);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(l, 1);
}

}  // namespace

namespace {

// The placement of the row cut's first bar in the cut view.
OdGePoint3d firstBarOf(OdDbDatabase* db, const char16_t* handle) {
  YlRcBarRowCutPtr row = YlRcBarRowCut::cast(db->getOdDbObjectId(OdDbHandle(handle)).openObject());
  if (row.isNull()) return OdGePoint3d(NAN, NAN, NAN);
  OdArray<const OdGeMatrix3d*> placements;
  row->getTransMatrixArray(placements);
  if (placements.isEmpty() || !placements[0]) return OdGePoint3d(NAN, NAN, NAN);
  return row->getCutMatrix() * *placements[0] * OdGePoint3d::kOrigin;
}

unsigned dimensionsIn(OdDbDatabase* db) {
  unsigned n = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    n += YlShBarRowDimension::cast(it->objectId().openObject()).isNull() ? 0 : 1;
  return n;
}

std::vector<OdInt32> visibilityOf(OdDbDatabase* db, const char16_t* handle) {
  YlRcBarRowCutPtr row = YlRcBarRowCut::cast(db->getOdDbObjectId(OdDbHandle(handle)).openObject());
  if (row.isNull() || !row->getBarVisibility()) return {};
  return vec(*row->getBarVisibility());
}

// The example drawing copied into `dir` as in.dwg, with two descriptions along each of the dimensions 24
// (mode 5) and 32 (mode 8), bars 0 to 4 and 4 to 10, and the bars of their rows hidden by those modes.
struct DescribedExample {
  std::string withMode5, withMode8;  // the descriptions' picks, "#handle" a line
  std::vector<OdInt32> hidden5, hidden8;  // the visibility of the rows 22 and 31
};
void describeExample(const std::filesystem::path& dir, DescribedExample& out) {
  namespace fs = std::filesystem;
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg", dir / "example.dwg");
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "example.dwg").string()).c_str()));
  ASSERT_FALSE(db.isNull());
  // The dimensions append their descriptions to the working drawing: the example, not the test's own.
  OdDbDatabase* const working = oddbHostAppServices()->workingDatabase();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  struct Restore {
    OdDbDatabase* db;
    ~Restore() { oddbHostAppServices()->setWorkingDatabase(db); }
  } restore{working};
  for (const auto& [handle, mode, picks] :
       {std::tuple{u"24", 5, &out.withMode5}, std::tuple{u"32", 8, &out.withMode8}}) {
    OdSmartPtr<YlShBarRowDimension> d = db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForWrite);
    ASSERT_FALSE(d.isNull()) << win::utf16ToUtf8(handle);
    d.get()->*(&Dim::descType) = mode;
    d->invisibleObjectsAuto();
    OdDbObjectId one, two;
    const OdDbObjectId none;
    ASSERT_EQ(d->autoPlaceOneDesc(0, 4, u"", u"", false, false, one, none, none, none, none, 0, OdGeVector3d(), -1.0,
                                  OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin),
              0);
    ASSERT_EQ(d->autoPlaceOneDesc(4, 10, u"", u"", false, false, two, none, none, none, none, 0, OdGeVector3d(), -1.0,
                                  OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin),
              0);
    d->notifyObjects();
    for (const OdDbObjectId& id : {one, two}) *picks += "#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()) + "\n";
  }
  out.hidden5 = visibilityOf(db.get(), u"22");
  out.hidden8 = visibilityOf(db.get(), u"31");
  odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
}

// Through the host program on the example drawing, with descriptions along two dimensions and bars hidden
// by modes 5 and 8: MOVE and ROTATE of a row cut (its row moves and its dimensions follow), of a dimension
// alone and of one with its descriptions, MIRROR, ERASE of a dimension (its bars shown again) and U,
// EXPLODE (the bars keep their states); each step saved and reopened strictly. The pictures after each
// step stay in build/tests/row-dimension-pictures/ for a person to look at.
TEST_F(RowDimensionDescriptions, EditedOnTheExampleThroughTheHostProgram) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-edit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto file = [&](const std::string& name) { return (dir / name).string(); };
  DescribedExample example;
  ASSERT_NO_FATAL_FAILURE(describeExample(dir, example));
  const std::string& withMode5 = example.withMode5;
  const std::string& withMode8 = example.withMode8;
  const std::vector<OdInt32>& hidden5 = example.hidden5;
  const std::vector<OdInt32>& hidden8 = example.hidden8;
  EXPECT_NE(hidden5, std::vector<OdInt32>(11, 1));
  EXPECT_NE(hidden8, std::vector<OdInt32>(11, 1));
  // Each step: the command's lines, then the drawing saved and pictured under the step's name.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"cut-moved", "MOVE\n#22\n\n0,0\n0,500\n"},
      {"cut-rotated", "ROTATE\n#31\n\n0,-3000\n10\n"},
      {"dimension-moved", "MOVE\n#25\n\n0,0\n0,300\n"},
      {"dimension-rotated", "ROTATE\n#27\n\n0,0\n5\n"},
      {"described-moved", "MOVE\n#32\n" + withMode8 + "\n0,0\n0,-400\n"},
      {"described-rotated", "ROTATE\n#24\n" + withMode5 + "\n0,0\n-5\n"},
      {"mirrored", "MIRROR\n#26\n\n0,-100\n1000,-100\nNo\n"},
      {"erased", "ERASE\n#32\n\n"},
      {"undone", "UNDO\n3\n"},  // the picture, the saving and the erasure
      {"exploded", "EXPLODE\n#24\n\n"},
  };
  std::string script = "OPEN\n" + file("in.dwg") + "\nPNGOUT\n" + file("source.png") + "\n\n\n";
  for (const auto& [name, lines] : steps)
    script += lines + "SAVEAS\n" + file(name + ".dwg") + "\nPNGOUT\n" + file(name + ".png") + "\n\n\n";
  const std::string output = runHost(dir, script, "/ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoDescription.orx ");
  EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
  EXPECT_EQ(output.find("not transformed"), std::string::npos) << output;
  std::map<std::string, OdDbDatabasePtr> after;
  for (const auto& step : steps) {
    after[step.first] = readStrict(dir / (step.first + ".dwg"));
    ASSERT_FALSE(after[step.first].isNull()) << step.first << output;
  }
  OdDbDatabasePtr source = odDbReadFile(OdString(win::utf8ToUtf16(file("in.dwg")).c_str()));
  const OdGePoint3d first = firstBarOf(source.get(), u"22"), second = firstBarOf(source.get(), u"31");
  // The row cut and its row moved; the dimensions of the row measure it where it is now.
  EXPECT_TRUE(firstBarOf(after["cut-moved"].get(), u"22").isEqualTo(first + OdGeVector3d(0, 500, 0)));
  const OdGePoint3d turned = firstBarOf(after["cut-rotated"].get(), u"31");
  EXPECT_NEAR(turned.distanceTo(OdGePoint3d(0, -3000, 0)), second.distanceTo(OdGePoint3d(0, -3000, 0)), 1e-6);
  EXPECT_FALSE(turned.isEqualTo(second));
  for (const char16_t* handle : {u"24", u"25", u"32"}) {
    OdSmartPtr<YlShBarRowDimension> before = source->getOdDbObjectId(OdDbHandle(handle)).openObject();
    OdSmartPtr<YlShBarRowDimension> moved =
        after[handle == std::u16string(u"32") ? "cut-rotated" : "cut-moved"]->getOdDbObjectId(OdDbHandle(handle)).openObject();
    ASSERT_FALSE(moved.isNull());
    OdGeExtents3d was, now;
    before->getGeomExtents(was);
    moved->getGeomExtents(now);
    EXPECT_FALSE(was.minPoint().isEqualTo(now.minPoint())) << win::utf16ToUtf8(handle);
  }
  // Erased, the row's only dimension shows its bars again; undone, they hide as before. (The other row has
  // further dimensions standing for its bars.)
  EXPECT_EQ(visibilityOf(after["mirrored"].get(), u"31"), hidden8);
  EXPECT_EQ(visibilityOf(after["erased"].get(), u"31"), std::vector<OdInt32>(11, 1));
  EXPECT_EQ(visibilityOf(after["undone"].get(), u"31"), hidden8);
  EXPECT_TRUE(after["undone"]->getOdDbObjectId(OdDbHandle(u"32")).openObject().get());
  EXPECT_EQ(dimensionsIn(after["undone"].get()), dimensionsIn(after["mirrored"].get()));
  // Exploded, the dimension goes and the bars keep their states.
  EXPECT_TRUE(after["exploded"]->getOdDbObjectId(OdDbHandle(u"24")).openObject().isNull());
  EXPECT_EQ(dimensionsIn(after["exploded"].get()) + 1, dimensionsIn(after["undone"].get()));
  EXPECT_EQ(visibilityOf(after["exploded"].get(), u"22"), hidden5);
  EXPECT_EQ(visibilityOf(after["undone"].get(), u"22"), hidden5);
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "row-dimension-pictures";
  fs::create_directories(pictures);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".png")
      fs::copy_file(entry.path(), pictures / ("example-" + entry.path().filename().string()),
                    fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}

// ERASE of the example's bar row reference 21 through the host program, with no display to draw: its row
// cut 22 goes with it in the ERASE step, and so do the cut's dimensions 24 to 2E and their descriptions;
// U brings every one of them back. The cut stayed, and only a later draw erased its dimensions, outside
// any step, when the reference did not list the cut it has.
TEST_F(RowDimensionDescriptions, AnErasedRowReferenceTakesItsCutDimensionsAndDescriptionsInTheStep) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-erase-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DescribedExample example;
  ASSERT_NO_FATAL_FAILURE(describeExample(dir, example));
  const auto file = [&](const char* name) { return (dir / name).string(); };
  const std::string output =
      runHost(dir,
              "OPEN\n" + file("in.dwg") + "\nSAVEAS\n" + file("before.dwg") + "\nERASE\n#21\n\nSAVEAS\n" +
                  file("erased.dwg") + "\nU\nSAVEAS\n" + file("undone.dwg") + "\nQUIT\nY\n",
              "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx ");
  OdDbDatabasePtr before = readStrict(dir / "before.dwg"), erased = readStrict(dir / "erased.dwg"),
                  undone = readStrict(dir / "undone.dwg");
  ASSERT_FALSE(before.isNull() || erased.isNull() || undone.isNull()) << output;
  std::vector<std::string> gone = {"21", "22"};
  for (int handle = 0x24; handle <= 0x2E; ++handle) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", handle);
    gone.push_back(hex);
  }
  for (size_t at = 0; (at = example.withMode5.find('#', at)) != std::string::npos; ++at)
    gone.push_back(example.withMode5.substr(at + 1, example.withMode5.find('\n', at) - at - 1));
  ASSERT_EQ(gone.size(), 15u);
  const auto present = [](OdDbDatabase* db, const std::string& handle) {
    return !db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle).c_str())).openObject().isNull();
  };
  for (const std::string& handle : gone) {
    EXPECT_TRUE(present(before.get(), handle)) << handle;
    EXPECT_FALSE(present(erased.get(), handle)) << handle << " outlived the erased reference\n" << output;
  }
  // The other rows keep their dimensions.
  for (const char* handle : {"32", "36"}) EXPECT_TRUE(present(erased.get(), handle)) << handle;
  EXPECT_EQ(contents(undone.get()), contents(before.get())) << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// What opens an object for write while it happens.
struct WriteOpens : OdDbDatabaseReactor {
  std::vector<std::u16string> classes;
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override {
    classes.push_back(object->isA()->name().c_str());
  }
};

// A description's draw changes nothing of the drawing (a save draws every description): no object opens
// for write, no undo is recorded, and a second draw draws the same, whatever the description describes.
TEST_F(RowDimensionDescriptions, ADrawOfADescriptionChangesNothing) {
  OdDbDatabase* db = scratch.get();
  const Row row = makeRow(db, kEvenRow, 1000);
  DimPtr d = placed(row.cutId, 0, 10);
  OdDbObjectId onDimension;
  const OdDbObjectId none;
  ASSERT_EQ(d->autoPlaceOneDesc(2, 6, u"&N&P&S&D1", u"&B", false, false, onDimension, none, none, none, none, 0,
                                OdGeVector3d(), -1.0, OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d::kOrigin,
                                OdGePoint3d::kOrigin),
            0);
  d.release();
  const struct {
    const char* what;
    OdDbObjectId described;
  } cases[] = {{"the row dimension", OdDbObjectId()}, {"the row cut", row.cutId}, {"the bar", row.referenceId}};
  auto reactor = OdRxObjectImpl<WriteOpens>::createObject();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbObjectId id = onDimension;
    if (!c.described.isNull()) {
      YlShBarDescriptionPtr made(new YlShBarDescription(OdGePoint3d(500, 3000, 0), OdGePoint3d(500, 0, 0), 1,
                                                        c.described, u"&N&P&S&D1", u"&B&P&S&D1"),
                                 kOdRxObjAttach);
      made->setDatabaseDefaults(db);
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      id = space->appendOdDbEntity(made.get());
    }
    auto drawn = [&] {
      OdGiRecorder recorder;
      recorder.setDatabase(db);
      recorder.draw(openDescription(id).get());
      return recorder.records();
    };
    const std::vector<OdGiRecord> first = drawn();
    db->clearUndo();
    db->addReactor(reactor.get());
    const std::vector<OdGiRecord> second = drawn();
    db->removeReactor(reactor.get());
    EXPECT_TRUE(reactor->classes.empty()) << win::utf16ToUtf8(reactor->classes.front());
    reactor->classes.clear();
    EXPECT_FALSE(db->hasUndo());
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(second[i].kind, first[i].kind);
      EXPECT_EQ(second[i].text, first[i].text);
    }
    EXPECT_FALSE(first.empty());
  }
}

// A description's draw that finds its dimension's view holding a row identical to the dimension's, which
// the dimension has not gathered, and a cut that is gone, shows the rows it found and writes nothing: the
// end of the command gathers the row and lets the gone cut go, in its step. The draw gathered the rows and
// shortened the view's list itself, outside any step.
TEST_F(RowDimensionDescriptions, ADrawLeavesTheRowsItFindsToGatherToTheCommandsEnd) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  const Row own = makeRow(db, kEvenRow, 1000);
  YlRcCutViewPtr made = YlRcCutView::createObject();
  made->appendBarCutId(own.cutId);
  OdDbObjectId view;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    view = space->appendOdDbEntity(made.get());
  }
  made.release();
  YlRcBarCut::cast(own.cutId.openObject(OdDb::kForWrite))->setCutViewId(view);
  DimPtr d = placed(own.cutId, 0, 10, 3, db);
  OdDbObjectId description;
  const OdDbObjectId none;
  ASSERT_EQ(d->autoPlaceOneDesc(2, 6, u"&N&P&S&D1", u"&B", false, false, description, none, none, none, none, 0,
                                OdGeVector3d(), -1.0, OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d::kOrigin,
                                OdGePoint3d::kOrigin),
            0);
  ASSERT_EQ(d->barIds, OdDbObjectIdArray({own.cutId}));
  const OdDbObjectId dimension = d->objectId();
  d.release();
  // Made afterwards: a row of another reference on the same bars, and one whose cut is gone.
  const OdDbObjectId definition = YlRcBarCut::cast(own.cutId.openObject())->getDefId();
  const Row twin = makeRow(db, kEvenRow, 1000, 0.0, 0.0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 0.0, definition);
  const Row gone = makeRow(db, kEvenRow, 1000, 0.0, 0.0, {{0, 0, 0}, {0, 0.2, 0}}, {}, 5000.0, definition);
  for (const OdDbObjectId& cut : {twin.cutId, gone.cutId}) {
    YlRcCutView::cast(view.openObject(OdDb::kForWrite))->appendBarCutId(cut);
    YlRcBarCut::cast(cut.openObject(OdDb::kForWrite))->setCutViewId(view);
  }
  gone.cutId.openObject(OdDb::kForWrite)->erase();
  const auto listed = [&] {
    OdArray<OdDbObjectId> cuts;
    YlRcCutView::cast(view.openObject())->getBarCutsId(cuts);
    return cuts;
  };
  const auto rows = [&] {
    OdSmartPtr<YlShBarRowDimension> opened = dimension.openObject();
    return OdDbObjectIdArray(opened.get()->*(&Dim::barIds));
  };
  const auto texts = [&] {
    OdGiRecorder recorder;
    recorder.setDatabase(db);
    recorder.draw(openDescription(description).get());
    std::vector<OdString> shown;
    for (const OdGiRecord& r : recorder.records())
      if (r.kind == OdGiRecord::kText) shown.push_back(r.text);
    return shown;
  };
  auto reactor = OdRxObjectImpl<WriteOpens>::createObject();
  db->clearUndo();
  db->addReactor(reactor.get());
  const std::vector<OdString> drawn = texts();
  db->removeReactor(reactor.get());
  EXPECT_TRUE(reactor->classes.empty()) << win::utf16ToUtf8(reactor->classes.front());
  EXPECT_FALSE(db->hasUndo());
  EXPECT_EQ(rows(), OdDbObjectIdArray({own.cutId}));
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({own.cutId, twin.cutId, gone.cutId}));
  YlRcDocData* data = DocDataOfDatabase(db);
  ASSERT_NE(data, nullptr);
  RenewNotedFrames(*data);
  EXPECT_EQ(rows(), OdDbObjectIdArray({own.cutId, twin.cutId}));
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({own.cutId, twin.cutId}));
  // The draw showed the rows it found, as the draws after the gathering do.
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(texts(), drawn);
}

}  // namespace

namespace {

// A description as a drawing holds it: its bar range and insert point.
struct Described {
  OdInt32 first = 0, last = 0;
  OdGePoint3d at;
};

// The bar descriptions of the model space, by handle.
std::map<std::string, Described> descriptionsIn(OdDbDatabase* db) {
  std::map<std::string, Described> all;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(it->objectId().openObject());
    if (d.isNull()) continue;
    Described entry;
    d->getFirstLastBar(entry.first, entry.last);
    entry.at = d->insertPoint();
    all[win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())] = entry;
  }
  return all;
}

std::string point(const OdGePoint3d& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f,%.6f", p.x, p.y);
  return text;
}

// Each row dimension's chain by handle: the dimension line's ends and its first and last extension-line
// starts, sorted (a mirrored chain runs the other way), with the handles of the cuts it measures.
struct Chain {
  std::vector<std::string> points;
  std::set<std::string> cuts;
};
std::string rounded(const OdGePoint3d& p) {
  const auto r = [](double v) { return std::fabs(v) < 5e-4 ? 0.0 : v; };
  char text[64];
  std::snprintf(text, sizeof text, "%.3f,%.3f", r(p.x), r(p.y));
  return text;
}
std::map<std::string, Chain> chainsIn(OdDbDatabase* db, const OdGeMatrix3d& motion = OdGeMatrix3d()) {
  std::map<std::string, Chain> all;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdSmartPtr<YlShBarRowDimension> d = YlShBarRowDimension::cast(it->objectId().openObject());
    if (d.isNull()) continue;
    Chain& chain = all[win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())];
    OdGePoint3dArray points;
    d->getPoints(points, false, false, true);
    for (const OdGePoint3d& p : points) chain.points.push_back(rounded(motion * p));
    std::sort(chain.points.begin(), chain.points.end());
    for (const OdDbObjectId& cut : d.get()->*(&Dim::barIds))
      chain.cuts.insert(win::utf16ToUtf8(cut.getHandle().ascii().c_str()));
  }
  return all;
}

// The descriptions of the example's dimensions under MOVE, ROTATE, SCALE and MIRROR of the row cut 31 (no
// view) and of the cut view 23 (with the row cut 22), each run by itself through the host program and taken back
// with U. Each run saves first, which draws the drawing as a display does (a drawn dimension knows where
// its chain ended). A turned cut keeps the descriptions a moved one keeps, turned with their chain; a cut
// alone is not scaled; a view turns and scales the descriptions of its bars' dimensions with it. U gives
// back every object as it was, the descriptions and the lists that link them to their dimensions and cuts
// included.
TEST_F(RowDimensionDescriptions, TurnedScaledAndMirroredOnTheExampleThroughTheHostProgram) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-turn-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DescribedExample example;
  ASSERT_NO_FATAL_FAILURE(describeExample(dir, example));
  OdGePoint3d cutPoint, viewPoint;
  {
    OdDbDatabasePtr in = odDbReadFile(OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
    cutPoint = firstBarOf(in.get(), u"31");
    viewPoint = firstBarOf(in.get(), u"22");
  }
  const OdGeVector3d up(0, 100, 0);
  // Each case: its command's lines and the motion it gives the descriptions of the cut's dimensions.
  const OdGeMatrix3d still;
  const auto mirrorAt = [](const OdGePoint3d& p) { return OdGeMatrix3d::mirroring(OdGePlane(p, OdGeVector3d::kXAxis)); };
  const struct Case {
    std::string name, lines;
    OdGeMatrix3d motion;  // the motion of the descriptions that move, or of the copies' sources
    std::vector<std::string> moved;  // the descriptions that move
    std::vector<std::string> copied;  // the descriptions whose copies are checked
    bool sourcesErased = false;  // MIRROR answered Yes: the copied descriptions' sources go
    std::string chainsOf = {};  // the cut whose dimensions' copies stand on its copies' bars
    std::vector<OdGeMatrix3d> items = {};  // each copy's motion, when not the one `motion`
  } cases[] = {
      {"cut-moved", "MOVE\n#31\n\n0,0\n0,500\n", OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)), {"3B"}},
      {"cut-turned", "ROTATE\n#31\n\n" + point(cutPoint) + "\n90\n",
       OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis, cutPoint), {"3B"}},
      // About a point away from the chain its ends travel far: a second motion of a description shows.
      {"cut-turned-far", "ROTATE\n#31\n\n0,0\n90\n", OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis), {"3B"}},
      // With its dimension the chain and all its descriptions go with the motion.
      {"cut-and-dimension-turned", "ROTATE\n#31\n#32\n\n0,0\n90\n",
       OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis), {"3B", "3C"}},
      {"cut-and-dimension-moved", "MOVE\n#31\n#32\n\n0,0\n300,200\n",
       OdGeMatrix3d::translation(OdGeVector3d(300, 200, 0)), {"3B", "3C"}},
      {"viewed-cut-turned", "ROTATE\n#22\n\n" + point(viewPoint) + "\n90\n",
       OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis, viewPoint), {"39", "3A"}},
      {"viewed-cut-turned-far", "ROTATE\n#22\n\n0,0\n90\n", OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis),
       {"39", "3A"}},
      {"cut-scaled", "SCALE\n#31\n\n" + point(cutPoint) + "\n2\n", still, {}},
      // The copy of a row cut takes mirror images of its dimension's descriptions, wherever the line lies,
      // with its dimension picked too, and when the sources go.
      // Its dimension's copy measures the copied bars, as the copied descriptions stand by them.
      {"cut-mirrored", "MIRROR\n#31\n\n" + point(cutPoint) + "\n" + point(cutPoint + up) + "\nNo\n",
       mirrorAt(cutPoint), {}, {"3B", "3C"}, false, "31"},
      {"cut-mirrored-far", "MIRROR\n#31\n\n5000,0\n5000,100\nNo\n", mirrorAt(OdGePoint3d(5000, 0, 0)), {},
       {"3B", "3C"}, false, "31"},
      {"cut-and-dimension-mirrored", "MIRROR\n#31\n#32\n\n0,0\n0,100\nNo\n", mirrorAt(OdGePoint3d::kOrigin), {},
       {"3B", "3C"}, false, "31"},
      {"cut-mirrored-erased", "MIRROR\n#31\n\n0,0\n0,100\nYes\n", mirrorAt(OdGePoint3d::kOrigin), {},
       {"3B", "3C"}, true, "31"},
      {"cut-copied", "COPY\n#31\n\n0,0\n0,-1500\n", OdGeMatrix3d::translation(OdGeVector3d(0, -1500, 0)), {},
       {"3B", "3C"}, false, "31"},
      {"cut-arrayed", "ARRAY\n#31\n\n2\n2\n500\n700\n", still, {}, {"3B", "3C"}, false, "31",
       {OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)), OdGeMatrix3d::translation(OdGeVector3d(700, 0, 0)),
        OdGeMatrix3d::translation(OdGeVector3d(700, 500, 0))}},
      {"viewed-cut-copied", "COPY\n#22\n\n0,0\n0,-1500\n", OdGeMatrix3d::translation(OdGeVector3d(0, -1500, 0)),
       {}, {"39", "3A"}, false, "22"},
      {"viewed-cut-mirrored", "MIRROR\n#22\n\n" + point(viewPoint) + "\n" + point(viewPoint + up) + "\nNo\n",
       mirrorAt(viewPoint), {}, {"39", "3A"}, false, "22"},
      // Picked with its row (as a window takes both), the cut follows the row's copy, which the command moves.
      {"cut-copied-with-row", "COPY\n#31\n#30\n\n0,0\n0,-1500\n", OdGeMatrix3d::translation(OdGeVector3d(0, -1500, 0)),
       {}, {"3B", "3C"}, false, "31"},
      {"cut-mirrored-with-row", "MIRROR\n#31\n#30\n\n0,0\n0,100\nNo\n", mirrorAt(OdGePoint3d::kOrigin), {},
       {"3B", "3C"}, false, "31"},
      {"cut-arrayed-with-row", "ARRAY\n#31\n#30\n\n2\n2\n500\n700\n", still, {}, {"3B", "3C"}, false, "31",
       {OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)), OdGeMatrix3d::translation(OdGeVector3d(700, 0, 0)),
        OdGeMatrix3d::translation(OdGeVector3d(700, 500, 0))}},
      {"viewed-cut-copied-with-row", "COPY\n#22\n#21\n\n0,0\n0,-1500\n",
       OdGeMatrix3d::translation(OdGeVector3d(0, -1500, 0)), {}, {"39", "3A"}, false, "22"},
      // The descriptions of the dimension over the view's cut stand by its bars: they go with the view.
      {"view-moved", "MOVE\n#23\n\n0,0\n0,500\n", OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)), {"39", "3A"}},
      // Picked with the view, the dimension carries its descriptions along: its chain goes with its bars.
      {"view-and-dimension-moved", "MOVE\n#23\n#24\n\n0,0\n0,500\n", OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)),
       {"39", "3A"}},
      // Picked with the view of their chain, the descriptions go once, as the chain goes.
      {"view-and-descriptions-moved", "MOVE\n#23\n#39\n#3A\n\n0,0\n0,500\n",
       OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)), {"39", "3A"}},
      // Picked alone, one along the chain of a viewed cut goes as one along an unviewed cut's does.
      {"descriptions-moved", "MOVE\n#39\n#3B\n\n0,0\n0,500\n", OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)),
       {"39", "3B"}},
      {"view-dimension-and-descriptions-moved", "MOVE\n#23\n#24\n#39\n#3A\n\n0,0\n0,500\n",
       OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0)), {"39", "3A"}},
      {"viewed-cut-dimension-and-descriptions-moved", "MOVE\n#22\n#24\n#39\n#3A\n\n0,0\n300,200\n",
       OdGeMatrix3d::translation(OdGeVector3d(300, 200, 0)), {"39", "3A"}},
      {"view-and-dimension-turned", "ROTATE\n#23\n#24\n\n" + point(viewPoint) + "\n90\n",
       OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis, viewPoint), {"39", "3A"}},
      {"view-turned", "ROTATE\n#23\n\n" + point(viewPoint) + "\n90\n",
       OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis, viewPoint), {"39", "3A"}},
      {"view-scaled", "SCALE\n#23\n\n" + point(viewPoint) + "\n2\n", OdGeMatrix3d::scaling(2.0, viewPoint),
       {"39", "3A"}},
      {"view-mirrored", "MIRROR\n#23\n\n" + point(viewPoint) + "\n" + point(viewPoint + up) + "\nNo\n",
       mirrorAt(viewPoint), {}, {"39", "3A"}},
  };
  const std::string modules = "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx ";
  const auto run = [&](const std::string& name, const std::string& lines) {
    const auto file = [&](const std::string& suffix) { return (dir / (name + suffix + ".dwg")).string(); };
    const std::string script = "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + file("-before") + "\n" + lines +
                               "SAVEAS\n" + file("") + "\nU\nSAVEAS\n" + file("-undone") + "\n";
    return runHost(dir, script, modules);
  };
  std::map<std::string, std::map<std::string, Described>> after;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string output = run(c.name, c.lines);
    EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
    OdDbDatabasePtr before = readStrict(dir / (c.name + "-before.dwg"));
    OdDbDatabasePtr changed = readStrict(dir / (c.name + ".dwg"));
    OdDbDatabasePtr undone = readStrict(dir / (c.name + "-undone.dwg"));
    ASSERT_FALSE(before.isNull() || changed.isNull() || undone.isNull()) << output;
    const std::map<std::string, Described> was = descriptionsIn(before.get());
    ASSERT_EQ(was.size(), 4u);  // two along each of the dimensions 24 and 32
    after[c.name] = descriptionsIn(changed.get());
    for (const auto& [handle, now] : after[c.name]) {
      const auto old = was.find(handle);
      if (old == was.end()) continue;  // a copy
      const bool moved = std::find(c.moved.begin(), c.moved.end(), handle) != c.moved.end();
      const OdGePoint3d expected = moved ? c.motion * old->second.at : old->second.at;
      EXPECT_TRUE(now.at.isEqualTo(expected, OdGeTol(1e-6)))
          << handle << " at " << point(now.at) << ", not " << point(expected);
    }
    const std::vector<OdGeMatrix3d> items = c.items.empty() ? std::vector<OdGeMatrix3d>{c.motion} : c.items;
    // The copies lie where the motion puts their sources.
    if (!c.copied.empty()) {
      std::vector<std::string> copies, expected;
      for (const auto& [handle, now] : after[c.name])
        if (!was.count(handle)) copies.push_back(point(now.at));
      for (const OdGeMatrix3d& item : items)
        for (const std::string& handle : c.copied) expected.push_back(point(item * was.at(handle).at));
      std::sort(copies.begin(), copies.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(copies, expected);
    }
    // The copies of the cut's dimensions: each chain where the motion puts its source's.
    if (!c.chainsOf.empty()) {
      std::vector<std::vector<std::string>> copies, expected;
      const std::map<std::string, Chain> sources = chainsIn(before.get());
      for (const auto& [handle, chain] : chainsIn(changed.get()))
        if (!sources.count(handle)) copies.push_back(chain.points);
      for (const OdGeMatrix3d& item : items)
        for (const auto& [handle, chain] : chainsIn(before.get(), item))
          if (chain.cuts.count(c.chainsOf)) expected.push_back(chain.points);
      std::sort(copies.begin(), copies.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(copies, expected);
    }
    // Kept where nothing moved; a cut alone is not scaled.
    if (c.moved.empty()) {
      for (const auto& [handle, old] : was) {
        const bool erased = c.sourcesErased && std::count(c.copied.begin(), c.copied.end(), handle);
        EXPECT_EQ(after[c.name].count(handle), erased ? 0u : 1u) << handle;
        if (erased || !after[c.name].count(handle)) continue;
        EXPECT_EQ(after[c.name][handle].first, old.first) << handle;
        EXPECT_EQ(after[c.name][handle].last, old.last) << handle;
      }
    }
    if (c.name == "cut-scaled") EXPECT_NE(output.find("YlRcBarRowCut not transformed"), std::string::npos) << output;
    // Taken back, the drawing is the one before, record by record.
    EXPECT_EQ(contents(undone.get()), contents(before.get())) << output;
  }
  // Turned, the row cut's dimension keeps the descriptions it keeps when moved, with the same ranges.
  const auto kept = [&](const std::string& name) {
    std::set<std::string> ranges;
    for (const auto& [handle, d] : after[name])
      ranges.insert(handle + ":" + std::to_string(d.first) + "-" + std::to_string(d.last));
    return ranges;
  };
  EXPECT_EQ(kept("cut-turned"), kept("cut-moved"));
  EXPECT_TRUE(after["cut-turned"].count("3B"));
  fs::remove_all(dir);
}

namespace {

// A bar description in model space with its text at `text` and one line to each target (a point on the
// object it leads to), listed by each described row cut among them; its handle.
std::string appendDescription(OdDbDatabase* db, const OdGePoint3d& text,
                              const std::vector<std::pair<OdDbObjectId, OdGePoint3d>>& targets) {
  OdGePoint3dArray points;
  OdArray<OdInt32> nodes;
  for (const auto& target : targets) {
    points.append(target.second);
    nodes.append(0);
  }
  YlShBarDescriptionPtr d(new YlShBarDescription(text, points, nodes, targets[0].first), kOdRxObjAttach);
  for (unsigned i = 1; i < targets.size(); ++i) d->refLineNode(0)->lineAt(i)->setObjectId(targets[i].first);
  d->setDatabaseDefaults(db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId id = space->appendOdDbEntity(d.get());
  d.release();
  for (const auto& target : targets)
    if (YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(target.first.openObject(OdDb::kForWrite))) cut->appendBarDescId(id);
  return win::utf16ToUtf8(id.getHandle().ascii().c_str());
}

// The example's plug-ins, and the probe whose DMJRUN runs a command inside its own.
std::string withProbe() {
  return "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
         (std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "DimJigProbe.orx").string() + "' ";
}

// The example drawing with one description over the row cut 22 (and, `alsoRow`, over the row reference 21
// at the origin), its text at the cut's first bar plus `text`, through the host program: saved before, after
// the command's lines and after U.
struct DescribedRun {
  std::string handle, output;
  OdGePoint3d bar;  // the cut's first bar before the command
  OdDbDatabasePtr before, moved, undone;
  YlShBarDescriptionPtr description(OdDbDatabase* in) const {
    return YlShBarDescription::cast(in->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle).c_str())).openObject());
  }
};
void runDescribedExample(const std::filesystem::path& dir, const OdGeVector3d& text, bool alsoRow,
                         const std::string& command, DescribedRun& run) {
  namespace fs = std::filesystem;
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg", dir / "example.dwg");
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "example.dwg").string()).c_str()));
  ASSERT_FALSE(db.isNull());
  const OdDbObjectId viewed = db->getOdDbObjectId(OdDbHandle(u"22")), row = db->getOdDbObjectId(OdDbHandle(u"21"));
  run.bar = firstBarOf(db.get(), u"22");
  std::vector<std::pair<OdDbObjectId, OdGePoint3d>> targets{{viewed, run.bar}};
  if (alsoRow) targets.emplace_back(row, OdGePoint3d::kOrigin);
  run.handle = appendDescription(db.get(), run.bar + text, targets);
  odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  db.release();
  const auto file = [&](const std::string& name) { return (dir / (name + ".dwg")).string(); };
  run.output = runHost(dir,
                       "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + file("before") + "\n" + command +
                           "SAVEAS\n" + file("moved") + "\nU\nSAVEAS\n" + file("undone") + "\n",
                       withProbe());
  EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
  run.before = readStrict(dir / "before.dwg");
  run.moved = readStrict(dir / "moved.dwg");
  run.undone = readStrict(dir / "undone.dwg");
  ASSERT_FALSE(run.before.isNull() || run.moved.isNull() || run.undone.isNull()) << run.output;
}

}  // namespace

// Descriptions with a line to the row cut 22, which the cut view 23 shows, their texts far outside the
// view, under MOVE of the view. One that describes only that cut goes with the view, its line with the bar;
// one that also points at the row's bars in plan (the row reference 21, which stays) stays, its line to
// the cut following the moved bar and its line to the row kept. U gives back the drawing.
TEST_F(RowDimensionDescriptions, ADescriptionOfAMovedViewsCutGoesWithItWhereverItsTextIs) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orva-row-dimension-view-move-" + std::to_string(::getpid()));
  DescribedRun run;
  ASSERT_NO_FATAL_FAILURE(runDescribedExample(dir, OdGeVector3d(20000, 20000, 0), false, "MOVE\n#23\n\n0,0\n0,500\n", run));
  const OdGeVector3d motion(0, 500, 0);
  ASSERT_TRUE(firstBarOf(run.moved.get(), u"22").isEqualTo(run.bar + motion, OdGeTol(1e-6))) << run.output;
  YlShBarDescriptionPtr was = run.description(run.before.get()), now = run.description(run.moved.get());
  ASSERT_FALSE(was.isNull() || now.isNull());
  EXPECT_TRUE(now->insertPoint().isEqualTo(was->insertPoint() + motion, OdGeTol(1e-6))) << point(now->insertPoint());
  const YlShRefLineNode* node = now->refLineNode(0);
  const YlShRefLineNode* old = was->refLineNode(0);
  ASSERT_TRUE(node && old && node->length() == 1);
  EXPECT_TRUE(node->lineAt(0)->pointAt(0).isEqualTo(old->lineAt(0)->pointAt(0) + motion, OdGeTol(1e-6)))
      << point(node->lineAt(0)->pointAt(0));
  EXPECT_EQ(contents(run.undone.get()), contents(run.before.get())) << run.output;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// Its text outside the view however far the view moves (20000 below it, MOVE 0,20000 puts it where the
// view was, which is still outside the view as it was), under a MOVE run inside another command too, and
// under any transform of the view alone.
TEST_F(RowDimensionDescriptions, ADescriptionThatAlsoDescribesWhatStaysStaysWithItsTextOutsideTheView) {
  struct Case {
    const char* name;
    OdGeVector3d text;  // from the described bar
    std::string command;
    OdGeMatrix3d motion;  // of the view
  };
  const Case cases[] = {
      {"far off", OdGeVector3d(20000, 20000, 0), "MOVE\n#23\n\n0,0\n0,500\n", OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0))},
      {"far off, moved inside a command", OdGeVector3d(20000, 20000, 0), "DMJRUN\nMOVE\n#23\n\n0,0\n0,500\n",
       OdGeMatrix3d::translation(OdGeVector3d(0, 500, 0))},
      {"moved onto the view's old place", OdGeVector3d(0, -20000, 0), "MOVE\n#23\n\n0,0\n0,20000\n",
       OdGeMatrix3d::translation(OdGeVector3d(0, 20000, 0))},
      {"turned", OdGeVector3d(20000, 20000, 0), "ROTATE\n#23\n\n0,0\n90\n",
       OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin)},
      {"scaled", OdGeVector3d(20000, 20000, 0), "SCALE\n#23\n\n0,0\n2\n", OdGeMatrix3d::scaling(2.0, OdGePoint3d::kOrigin)},
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orva-row-dimension-view-move-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DescribedRun run;
    ASSERT_NO_FATAL_FAILURE(runDescribedExample(dir, c.text, true, c.command, run));
    ASSERT_TRUE(firstBarOf(run.moved.get(), u"22").isEqualTo(c.motion * run.bar, OdGeTol(1e-6))) << run.output;
    YlShBarDescriptionPtr was = run.description(run.before.get()), now = run.description(run.moved.get());
    ASSERT_FALSE(was.isNull() || now.isNull());
    EXPECT_TRUE(now->insertPoint().isEqualTo(was->insertPoint(), OdGeTol(1e-6))) << point(now->insertPoint());
    const YlShRefLineNode* node = now->refLineNode(0);
    const YlShRefLineNode* old = was->refLineNode(0);
    ASSERT_TRUE(node && old && node->length() == 2);
    EXPECT_TRUE(node->lineAt(0)->pointAt(0).isEqualTo(c.motion * old->lineAt(0)->pointAt(0), OdGeTol(1e-6)))
        << point(node->lineAt(0)->pointAt(0));
    EXPECT_EQ(node->lineAt(1)->objectId().getHandle().ascii(), OdString(u"21"));
    EXPECT_TRUE(node->lineAt(1)->pointAt(0).isEqualTo(old->lineAt(1)->pointAt(0), OdGeTol(1e-6)))
        << point(node->lineAt(1)->pointAt(0));
    EXPECT_EQ(contents(run.undone.get()), contents(run.before.get())) << run.output;
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
  }
}

// A description over the row cut 22 of the view 23 and over its copy in a copy of the view, both views
// moved by one MOVE: it goes with them once.
TEST_F(RowDimensionDescriptions, ADescriptionOfTwoMovedViewsMovesOnce) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-two-views-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string example = (fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg").string();
  const std::string modules = "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx ";
  const auto file = [&](const std::string& name) { return (dir / (name + ".dwg")).string(); };
  std::string output =
      runHost(dir, "OPEN\n" + example + "\nCOPY\n#23\n\n0,0\n0,5000\nSAVEAS\n" + file("copied") + "\n", modules);
  OdDbDatabasePtr db = readStrict(file("copied"));
  ASSERT_FALSE(db.isNull()) << output;
  const OdDbObjectId viewed = db->getOdDbObjectId(OdDbHandle(u"22"));
  OdDbObjectId copy, copyView;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(it->objectId().openObject());
      if (cut.isNull() || it->objectId() == viewed || cut->getCutViewId().getHandle() == OdDbHandle(u"23") ||
          cut->getCutViewId().isNull())
        continue;
      copy = it->objectId();
      copyView = cut->getCutViewId();
    }
  }
  ASSERT_FALSE(copy.isNull()) << output;
  const std::string copyHandle = win::utf16ToUtf8(copy.getHandle().ascii().c_str());
  const OdGePoint3d bar = firstBarOf(db.get(), u"22"), copied = firstBarOf(db.get(), win::utf8ToUtf16(copyHandle).c_str());
  const std::string handle = appendDescription(db.get(), bar + OdGeVector3d(20000, 20000, 0), {{viewed, bar}, {copy, copied}});
  odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  db.release();
  output = runHost(dir,
                   "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + file("before") + "\nMOVE\n#23\n#" +
                       win::utf16ToUtf8(copyView.getHandle().ascii().c_str()) + "\n\n0,0\n0,500\nSAVEAS\n" + file("moved") +
                       "\n",
                   modules);
  EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
  OdDbDatabasePtr before = readStrict(dir / "before.dwg"), moved = readStrict(dir / "moved.dwg");
  ASSERT_FALSE(before.isNull() || moved.isNull()) << output;
  const OdGeVector3d motion(0, 500, 0);
  ASSERT_TRUE(firstBarOf(moved.get(), u"22").isEqualTo(bar + motion, OdGeTol(1e-6))) << output;
  ASSERT_TRUE(firstBarOf(moved.get(), win::utf8ToUtf16(copyHandle).c_str()).isEqualTo(copied + motion, OdGeTol(1e-6)))
      << output;
  const auto open = [&](OdDbDatabase* in) {
    return YlShBarDescription::cast(in->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle).c_str())).openObject());
  };
  YlShBarDescriptionPtr was = open(before.get()), now = open(moved.get());
  ASSERT_FALSE(was.isNull() || now.isNull());
  EXPECT_TRUE(now->insertPoint().isEqualTo(was->insertPoint() + motion, OdGeTol(1e-6))) << point(now->insertPoint());
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// Without the formwork plug-in the row's formwork cut is a proxy that takes no copy of a bar: a row cut's
// copy, which needs a copy of its row, is refused whole (its dimension and descriptions with it), the user
// is told, and the source stays where it is, MIRROR's erase of the sources included.
TEST_F(RowDimensionDescriptions, ARefusedCopyOfTheExampleKeepsItsSource) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-refused-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DescribedExample example;
  ASSERT_NO_FATAL_FAILURE(describeExample(dir, example));
  const struct {
    std::string name, lines;
  } cases[] = {
      {"mirrored-erased", "MIRROR\n#31\n\n0,0\n0,100\nYes\n"},
      {"mirrored", "MIRROR\n#31\n\n0,0\n0,100\nNo\n"},
      {"copied", "COPY\n#31\n\n0,0\n0,500\n"},
      {"arrayed", "ARRAY\n#31\n\n2\n2\n500\n500\n"},
  };
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = [&](const std::string& suffix) { return (dir / (c.name + suffix + ".dwg")).string(); };
    const std::string output = runHost(dir,
                                       "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + file("-before") + "\n" +
                                           c.lines + "SAVEAS\n" + file("") + "\n",
                                       "/ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx ");
    EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
    // Once for the command, however many items it makes.
    EXPECT_EQ(count(output, "1 of 1 objects could not be copied"), 1) << output;
    OdDbDatabasePtr before = readStrict(file("-before"));
    OdDbDatabasePtr after = readStrict(file(""));
    ASSERT_FALSE(before.isNull() || after.isNull()) << output;
    EXPECT_EQ(contents(after.get()), contents(before.get())) << output;
  }
  fs::remove_all(dir);
}

// A cut view picked with some of its dimensions takes them all along: the dimensions measure cuts the view
// copies, and MIRROR's erase of the view takes its dimensions with it, so one held back would be lost.
TEST_F(RowDimensionDescriptions, ACutViewPickedWithItsDimensionsCopiesThemAll) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-view-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DescribedExample example;
  ASSERT_NO_FATAL_FAILURE(describeExample(dir, example));
  constexpr unsigned kViewDimensions = 11;  // 24 to 2E, all on the view 23's cuts
  const struct {
    std::string name, lines;
    unsigned added;  // dimensions more than before
  } cases[] = {
      {"mirrored-erased", "MIRROR\n#23\n#24\n\n0,0\n0,100\nYes\n", 0},
      {"mirrored", "MIRROR\n#23\n#24\n\n0,0\n0,100\nNo\n", kViewDimensions},
      {"copied", "COPY\n#23\n#24\n\n0,0\n0,5000\n", kViewDimensions},
      {"copied-two", "COPY\n#23\n#24\n#25\n\n0,0\n0,5000\n", kViewDimensions},
      {"arrayed", "ARRAY\n#23\n#24\n\n1\n2\n5000\n", kViewDimensions},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = [&](const std::string& suffix) { return (dir / (c.name + suffix + ".dwg")).string(); };
    const std::string output = runHost(dir,
                                       "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + file("-before") + "\n" +
                                           c.lines + "SAVEAS\n" + file("") + "\n",
                                       "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx "
                                       "/ld PvReoDescription.orx ");
    EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
    EXPECT_EQ(output.find("could not be copied"), std::string::npos) << output;
    OdDbDatabasePtr before = readStrict(file("-before"));
    OdDbDatabasePtr after = readStrict(file(""));
    ASSERT_FALSE(before.isNull() || after.isNull()) << output;
    EXPECT_EQ(dimensionsIn(after.get()), dimensionsIn(before.get()) + c.added) << output;
    // Each copy measures the copied cuts, not its source's.
    std::set<std::string> was;
    OdDbBlockTableRecordPtr space = before->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      was.insert(win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str()));
    space = after->getModelSpaceId().safeOpenObject();
    unsigned copies = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      const std::string handle = win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str());
      OdSmartPtr<YlShBarRowDimension> d = YlShBarRowDimension::cast(it->objectId().openObject());
      if (d.isNull() || was.count(handle)) continue;
      ++copies;
      for (const OdDbObjectId& cut : d.get()->*(&Dim::barIds))
        EXPECT_FALSE(was.count(win::utf16ToUtf8(cut.getHandle().ascii().c_str()))) << handle;
    }
    EXPECT_EQ(copies, kViewDimensions);
  }
  fs::remove_all(dir);
}

}  // namespace
