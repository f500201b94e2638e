// Breaking a row: where the break falls (points near the path, a cutting line, a cutting polyline) and
// what it makes (this row, a new row, single bars) with every bar where it stood; a failure leaves the
// row as it was and no pieces behind; U after a break in the host brings the row's record back.
#include <algorithm>
#include <functional>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcFormworkCut.h"
#include "row_env.h"

namespace {

// A cut whose n-th append fails (0: none).
class BreakingCut : public YlRcFormworkCut {
public:
  ODRX_DECLARE_MEMBERS(BreakingCut);
  using YlRcFormworkCut::appendBarReference;
  Orva::ErrorStatus appendBarReference(OdDbObject* reference, OdDbObjectId& id) override {
    if (++appends == failAt) return 5;
    return YlRcFormworkCut::appendBarReference(reference, id);
  }
  int failAt = 0, appends = 0;
};
ODRX_DXF_DEFINE_MEMBERS(BreakingCut, YlRcFormworkCut, DBOBJECT_CONSTR, 31, 1, 0, u"BREAKINGCUT", u"Tests")

// Three bars at x = 100, 500 and 900 on a path from 0 to 1000, in model space and listed by its cut.
struct ThreeBars {
  explicit ThreeBars(OdDbDatabase* db, int failAt = 0, uint8_t kind = 0) {
    static bool registered = false;
    if (!registered) BreakingCut::rxInit(), registered = true;
    YlRcBarRowReferencePtr r = makeRow(addStraightBar(db), {{0, 0}, {1000, 0}}, 100, {{2, 400}}, 100);
    r->rowKind = kind;
    r->indDefArray = OdArray<int32_t>({7, 8, 9});
    OdSmartPtr<BreakingCut> c = BreakingCut::createObject();
    c->failAt = failAt;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    cut = space->appendOdDbEntity(c.get());
    r->formworkCutId = cut;
    row = space->appendOdDbEntity(r.get());
    c->appendBarReference(row);
    for (int k = 0; k < 3; ++k) {
      OdGeMatrix3d frame;
      OdGePoint3d origin;
      r->getMatrix(k, frame, &origin);
      origins.push_back(origin);
    }
  }
  YlRcBarRowReferencePtr open() const { return YlRcBarRowReference::cast(row.safeOpenObject(OdDb::kForWrite)); }
  OdArray<OdDbObjectId> listed() const {
    OdArray<OdDbObjectId> ids;
    YlRcFormworkCut::cast(cut.safeOpenObject())->getReferenceIdArray(ids);
    return ids;
  }
  OdDbObjectId cut, row;
  std::vector<OdGePoint3d> origins;
};

// Where the bars of a piece stand (a single bar: its own frame).
std::vector<OdGePoint3d> barsOf(OdDbObjectId id) {
  std::vector<OdGePoint3d> out;
  OdDbObjectPtr object = id.safeOpenObject();
  if (YlRcBarRowReference* row = YlRcBarRowReference::cast(object).get()) {
    for (int k = 0; k < row->getNrBar(false); ++k) {
      OdGeMatrix3d frame;
      OdGePoint3d origin;
      row->getMatrix(k, frame, &origin);
      out.push_back(origin);
    }
  } else if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
    OdGeMatrix3d frame;
    OdGePoint3d origin;
    bar->getMatrix(-1, frame, &origin);
    out.push_back(origin);
  }
  return out;
}

std::vector<OdUInt8> recordOf(OdDbObjectId id) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  id.safeOpenObject()->dwgOutFields(f.get());
  return f->data();
}

int barsInModelSpace(OdDbDatabase* db) {
  int n = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId().safeOpenObject()->isKindOf(YlRcBarReference::desc())) ++n;
  return n;
}

bool samePoint(const OdGePoint3d& a, const OdGePoint3d& b) { return a.distanceTo(b) < 1e-6; }

const OdGeVector3d kView = OdGeVector3d::kZAxis;
const double kPi = 3.14159265358979323846;

TEST(BarRowBreak, ThreeBarsBrokenByAPointKeepEveryBarWhereItStood) {
  struct Case {
    const char* name;
    double x;  // the point near the path
    bool keepRows;
    int rowBars;  // 0: the row is erased
    double rowEnd, rowLast;
    int newBars;  // 0: no new row
    double newFirst;
    bool firstSingle, lastSingle;
  };
  const Case cases[] = {
      {"between bars 1 and 2, rows kept", 300, true, 1, 300, 200, 2, 200, false, false},
      {"between bars 1 and 2, single bars", 300, false, 0, 0, 0, 2, 200, true, false},
      {"between bars 2 and 3, single bars", 700, false, 2, 700, 200, 0, 0, false, true},
      {"between bars 2 and 3, rows kept", 700, true, 2, 700, 200, 1, 200, false, false},
      {"before the first bar", 50, false, 0, 0, 0, 3, 50, false, false},
      {"at the first bar", 100, false, 0, 0, 0, 3, 0, false, false},
      {"beyond the last bar", 950, false, 3, 950, 50, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    ThreeBars f(drawing.get());
    OdDbObjectId newRow, firstSingle, lastSingle;
    ASSERT_TRUE(f.open()->breakRowRef(OdArray<OdGePoint3d>({OdGePoint3d(c.x, 40, 0)}), kView, newRow, firstSingle,
                                      lastSingle, c.keepRows))
        << c.name;
    std::vector<OdGePoint3d> bars;
    if (c.rowBars == 0) {
      EXPECT_TRUE(f.row.isErased()) << c.name;
    } else {
      YlRcBarRowReferencePtr row = f.open();
      EXPECT_EQ(row->getNrBar(false), c.rowBars) << c.name;
      EXPECT_NEAR(row->posOds, c.rowLast, 1e-6) << c.name;
      EXPECT_NEAR(row->prvOds, 100, 1e-6) << c.name;
      ASSERT_EQ(pathOf(row.get()).size(), 2u) << c.name;
      EXPECT_NEAR(pathOf(row.get())[1].x, c.rowEnd, 1e-6) << c.name;
      EXPECT_EQ(static_cast<int>(row->indDefArray.size()), c.rowBars) << c.name;
      bars = barsOf(f.row);
    }
    EXPECT_EQ(newRow.isNull(), c.newBars == 0) << c.name;
    if (c.newBars != 0) {
      YlRcBarRowReferencePtr piece = YlRcBarRowReference::cast(newRow.safeOpenObject());
      ASSERT_FALSE(piece.isNull()) << c.name;
      EXPECT_EQ(piece->getNrBar(false), c.newBars) << c.name;
      EXPECT_NEAR(piece->prvOds, c.newFirst, 1e-6) << c.name;
      EXPECT_NEAR(piece->posOds, 100, 1e-6) << c.name;
      // Its path starts at the break; the sub-definition indices go with their bars.
      EXPECT_NEAR(pathOf(piece.get())[0].x, std::min(c.x, 1000.0), 1e-6) << c.name;
      EXPECT_EQ(piece->indDefArray.last(), 9) << c.name;
      EXPECT_EQ(static_cast<int>(piece->indDefArray.size()), c.newBars) << c.name;
      const std::vector<OdGePoint3d> more = barsOf(newRow);
      bars.insert(bars.end(), more.begin(), more.end());
    }
    EXPECT_EQ(firstSingle.isNull(), !c.firstSingle) << c.name;
    EXPECT_EQ(lastSingle.isNull(), !c.lastSingle) << c.name;
    for (OdDbObjectId single : {firstSingle, lastSingle}) {
      if (single.isNull()) continue;
      EXPECT_FALSE(single.safeOpenObject()->isKindOf(YlRcBarRowReference::desc())) << c.name;
      const std::vector<OdGePoint3d> one = barsOf(single);
      bars.insert(bars.end(), one.begin(), one.end());
    }
    // Together the pieces hold the three bars, each where it stood, and the cut lists every piece.
    ASSERT_EQ(bars.size(), 3u) << c.name;
    for (const OdGePoint3d& origin : f.origins)
      EXPECT_EQ(std::count_if(bars.begin(), bars.end(), [&](const OdGePoint3d& p) { return samePoint(p, origin); }),
                1)
          << c.name;
    const OdArray<OdDbObjectId> listed = f.listed();
    for (OdDbObjectId id : {newRow, firstSingle, lastSingle})
      if (!id.isNull()) EXPECT_TRUE(listed.contains(id)) << c.name;
  }
}

TEST(BarRowBreak, ThePlaceIsTheCandidateNearestThePathStartAndNeverAnEnd) {
  ScratchDrawing drawing;
  {
    ThreeBars f(drawing.get());
    OdDbObjectId newRow, a, b;
    ASSERT_TRUE(f.open()->breakRowRef(OdArray<OdGePoint3d>({OdGePoint3d(700, 20, 0), OdGePoint3d(300, -20, 0)}),
                                      kView, newRow, a, b, true));
    EXPECT_NEAR(pathOf(f.open().get())[1].x, 300, 1e-6);
  }
  // Points over an end of the path, or beside it, give no place: nothing changes.
  for (double x : {0.0, 1000.0, 1500.0}) {
    ThreeBars f(drawing.get());
    const std::vector<OdUInt8> before = recordOf(f.row);
    OdDbObjectId newRow, a, b;
    EXPECT_FALSE(f.open()->breakRowRef(OdArray<OdGePoint3d>({OdGePoint3d(x, 20, 0)}), kView, newRow, a, b, true))
        << x;
    EXPECT_EQ(recordOf(f.row), before) << x;
    EXPECT_TRUE(newRow.isNull());
  }
}

TEST(BarRowBreak, CuttingLinesAndPolylines) {
  ScratchDrawing drawing;
  const OdArray<OdGePoint3d> edgePoints({OdGePoint3d(0, 0, 0), OdGePoint3d(0, 30, 0)});
  {
    // A line across the row between bars 1 and 2.
    ThreeBars f(drawing.get());
    OdDbObjectId newRow, a, b;
    ASSERT_TRUE(f.open()->breakRowRef(OdGePoint3d(300, -500, 0), OdGePoint3d(300, 500, 0), kView, edgePoints,
                                      newRow, a, b, true));
    EXPECT_NEAR(pathOf(f.open().get())[1].x, 300, 1e-6);
    ASSERT_FALSE(newRow.isNull());
    EXPECT_EQ(YlRcBarRowReference::cast(newRow.safeOpenObject())->getNrBar(false), 2);
  }
  {
    // A line that only touches the row's end: success, nothing changed, the row stands for the rest.
    ThreeBars f(drawing.get());
    const std::vector<OdUInt8> before = recordOf(f.row);
    OdDbObjectId newRow, a, b;
    ASSERT_TRUE(f.open()->breakRowRef(OdGePoint3d(0, -500, 0), OdGePoint3d(0, 500, 0), kView, edgePoints, newRow, a,
                                      b, true));
    EXPECT_EQ(newRow, f.row);
    EXPECT_TRUE(a.isNull() && b.isNull());
    EXPECT_EQ(recordOf(f.row), before);
  }
  {
    // A cutting polyline; a circular row (kind 2) becomes one along its path.
    ThreeBars f(drawing.get(), 0, 2);
    OdDbPolylinePtr cutter = OdDbPolyline::createObject();
    cutter->addVertexAt(0, OdGePoint2d(700, -600));
    cutter->addVertexAt(1, OdGePoint2d(700, 600));
    OdArray<OdDbObjectId> ids({f.row});
    ASSERT_TRUE(f.open()->breakRowRef(cutter, kView, ids, false));
    EXPECT_EQ(f.open()->rowKind, 0);
    EXPECT_NEAR(pathOf(f.open().get())[1].x, 700, 1e-6);
    ASSERT_EQ(ids.size(), 2u);  // the row itself and the last single bar
    EXPECT_EQ(ids[0], f.row);
    EXPECT_FALSE(ids[1].safeOpenObject()->isKindOf(YlRcBarRowReference::desc()));
  }
}

// Edges through the bars' vertices (a free-length row, bars standing across the row) and the bar plane
// of a fixed insertion angle both take the cut's place over to the path.
TEST(BarRowBreak, FreeLengthAndFixedAngleRowsBreakWhereTheCutCrossesTheBars) {
  ScratchDrawing drawing;
  for (const bool freeLength : {true, false}) {
    ThreeBars f(drawing.get());
    {
      YlRcBarRowReferencePtr row = f.open();
      if (freeLength) {
        YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
        d->barFreeLengthItem = true;
        d->appendDistVec(new YlRcDistVector(d->vertices));
        row->barDefinitionId = drawing.get()->addOdDbObject(d.get());
        row->indDefArray = OdArray<int32_t>({0, 0, 0});
        row->xAxis = OdGeVector3d::kYAxis;
        row->yAxis = OdGeVector3d::kZAxis;
        row->normal = OdGeVector3d::kXAxis;
      } else {
        row->angleInsert = kPi / 2.0;
      }
    }
    OdDbObjectId newRow, a, b;
    bool broken = false;
    if (freeLength) {
      broken = f.open()->breakRowRef(OdGePoint3d(300, -2000, 0), OdGePoint3d(300, 2000, 0), kView,
                                     OdArray<OdGePoint3d>({OdGePoint3d(), OdGePoint3d()}), newRow, a, b, true);
    } else {
      OdDbPolylinePtr cutter = OdDbPolyline::createObject();
      cutter->addVertexAt(0, OdGePoint2d(300, -2000));
      cutter->addVertexAt(1, OdGePoint2d(300, 2000));
      OdArray<OdDbObjectId> ids;
      broken = f.open()->breakRowRef(cutter, kView, ids, true);
    }
    ASSERT_TRUE(broken) << freeLength;
    EXPECT_NEAR(pathOf(f.open().get())[1].x, 300, 1e-6) << freeLength;
  }
}

// A failing append leaves the row's record as it was, no piece in the drawing or the cut, and the
// polyline form answers false without adding ids.
TEST(BarRowBreak, AFailedAppendLeavesTheRowAsItWasAndNoPieces) {
  struct Case {
    int failAt;
    double x;
    bool keepRows;
  };
  // The new row fails; the single bar after a new row fails; the last single bar fails.
  for (const Case& c : {Case{1, 300, true}, Case{2, 300, false}, Case{1, 700, false}}) {
    ScratchDrawing drawing;
    ThreeBars f(drawing.get(), c.failAt, 2);
    const std::vector<OdUInt8> before = recordOf(f.row);
    const OdArray<OdDbObjectId> listed = f.listed();
    OdDbObjectId newRow, a, b;
    EXPECT_FALSE(f.open()->breakRowRef(OdArray<OdGePoint3d>({OdGePoint3d(c.x, 0, 0)}), kView, newRow, a, b,
                                       c.keepRows))
        << c.failAt << " " << c.x;
    EXPECT_TRUE(newRow.isNull() && a.isNull() && b.isNull());
    EXPECT_EQ(recordOf(f.row), before) << c.failAt << " " << c.x;
    EXPECT_FALSE(f.row.isErased());
    EXPECT_EQ(f.listed(), listed);
    EXPECT_EQ(barsInModelSpace(drawing.get()), 1) << c.failAt << " " << c.x;

    OdDbPolylinePtr cutter = OdDbPolyline::createObject();
    cutter->addVertexAt(0, OdGePoint2d(c.x, -600));
    cutter->addVertexAt(1, OdGePoint2d(c.x, 600));
    OdSmartPtr<BreakingCut>(BreakingCut::cast(f.cut.safeOpenObject(OdDb::kForWrite)))->appends = 0;
    OdArray<OdDbObjectId> ids({f.row});
    EXPECT_FALSE(f.open()->breakRowRef(cutter, kView, ids, c.keepRows));
    EXPECT_EQ(ids, OdArray<OdDbObjectId>({f.row}));
    EXPECT_EQ(recordOf(f.row), before);
    EXPECT_EQ(barsInModelSpace(drawing.get()), 1);
  }
}

// Runs body inside a host command of that name.
void during(const char16_t* command, std::function<void()> body) {
  static std::function<void()>* current = nullptr;
  current = &body;
  odedRegCmds()->addCommand(u"ROW_BREAK_TEST", command, command, 0, [](OdEdCommandContext*) { (*current)(); });
  EXPECT_TRUE(ovhost::runCommand(command));
  odedRegCmds()->removeGroup(u"ROW_BREAK_TEST");
  current = nullptr;
}

TEST(BarRowBreakHost, UndoAfterABreakRestoresTheRowAndRemovesThePieces) {
  OdDbDatabase* db = hostDatabase();
  ThreeBars f(db);
  const std::vector<OdUInt8> before = recordOf(f.row);
  const int bars = barsInModelSpace(db);
  OdDbObjectId newRow, a, lastSingle;
  during(u"ROWBREAK", [&] {
    EXPECT_TRUE(f.open()->breakRowRef(OdArray<OdGePoint3d>({OdGePoint3d(700, 0, 0)}), kView, newRow, a, lastSingle,
                                      false));
  });
  ASSERT_FALSE(lastSingle.isNull());
  EXPECT_NE(recordOf(f.row), before);
  EXPECT_EQ(barsInModelSpace(db), bars + 1);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"U\n");
  ASSERT_EQ(ovhost::runCommands(), 0);
  EXPECT_EQ(recordOf(f.row), before);
  EXPECT_TRUE(lastSingle.isErased());
  EXPECT_EQ(barsInModelSpace(db), bars);
  EXPECT_FALSE(f.listed().contains(lastSingle));
}

}  // namespace
