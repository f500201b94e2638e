// What an insert's explode can place of underlays, OLE frames and proxies without graphics, and the
// explode, extents, draw and transform of a multiple insert.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbOleFrame.h"
#include "DbProxy.h"
#include "DbSymbolTable.h"
#include "DbUnderlayReference.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "GiFastExtCalc.h"
#include "GiRecorder.h"
#include "RxObjectImpl.h"
#include "ge_test_util.h"

namespace {
const double kPi = 3.14159265358979323846;

// The points the entity draws, in order, placed by the model transform they are drawn under.
std::vector<OdGePoint3d> drawn(const OdDbEntity* e) {
  OdGiRecorder rec;
  e->subWorldDraw(rec.worldDraw());
  std::vector<OdGePoint3d> pts;
  for (const OdGiRecord& r : rec.records())
    for (OdGePoint3d p : r.points) pts.push_back(p.transformBy(r.modelTransform));
  return pts;
}

OdDbPdfReferencePtr underlay() {
  OdDbPdfReferencePtr u = OdDbPdfReference::createObject();
  u->setPosition(OdGePoint3d(10, 20, 0));
  u->setScaleFactors(OdGeScale3d(3, 2, 1));
  u->setRotation(0.3);
  return u;
}

OdDbObjectId record(OdDbDatabase* db, const char16_t* name) {
  OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
  rec->setName(OdString(name));
  OdDbBlockTablePtr bt = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  return bt->add(rec);
}

// A block TICK of one line from 0,0,0 to 1,0,0.
OdDbObjectId tick(OdDbDatabase* db) {
  const OdDbObjectId block = record(db, u"TICK");
  OdDbBlockTableRecordPtr b = block.safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(OdGePoint3d(1, 0, 0));
  b->appendOdDbEntity(l);
  return block;
}

// A grid of TICK in model space: 3 columns 10 apart, 2 rows 4 apart, at 50,10.
OdDbMInsertBlockPtr tickGrid(OdDbDatabase* db) {
  OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
  grid->setBlockTableRecord(tick(db));
  grid->setPosition(OdGePoint3d(50, 10, 0));
  grid->setColumns(3);
  grid->setRows(2);
  grid->setColumnSpacing(10);
  grid->setRowSpacing(4);
  OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(grid);
  return grid;
}
}  // namespace

// Each class under each matrix: what it takes moves what it draws by the matrix; what it refuses keeps
// its fields and its frame. An underlay takes what keeps its frame's sides perpendicular, an OLE frame
// (nothing of it kept) anything, a proxy without graphics nothing.
TEST(EntInsertPieces, ClassesUnderMatrices) {
  const struct {
    const char* name;
    OdGeMatrix3d m;
    bool underlayTakes;
  } matrices[] = {
      {"moved", OdGeMatrix3d::translation(OdGeVector3d(5, -7, 2)), true},
      {"turned in plane", OdGeMatrix3d::rotation(1.1, OdGeVector3d::kZAxis, OdGePoint3d(1, 2, 0)), true},
      {"turned out of plane", OdGeMatrix3d::rotation(0.8, OdGeVector3d(1, 1, 0).normal()), true},
      {"mirrored", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(4, 0, 0), OdGeVector3d::kXAxis)), true},
      {"uniform", OdGeMatrix3d::scaling(2.5, OdGePoint3d(1, 1, 0)), true},
      {"unequal", OdGeMatrix3d::scaling(OdGeScale3d(2, 1, 1)), false},
  };
  for (const auto& k : matrices) {
    SCOPED_TRACE(k.name);
    OdDbPdfReferencePtr u = underlay();
    const std::vector<OdGePoint3d> before = drawn(u);
    ASSERT_EQ(5u, before.size());
    const OdResult r = u->transformBy(k.m);
    const std::vector<OdGePoint3d> after = drawn(u);
    ASSERT_EQ(5u, after.size());
    if (k.underlayTakes) {
      ASSERT_EQ(eOk, r);
      for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(near3(after[i], k.m * before[i], 1e-9)) << i;
      // The frame stays in the plane of its normal.
      EXPECT_NEAR(0.0, (after[2] - after[0]).dotProduct(u->normal()), 1e-9);
    } else {
      EXPECT_EQ(eNotApplicable, r);
      for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(near3(after[i], before[i], 0.0)) << i;
      OdDbPdfReferencePtr fresh = underlay();
      EXPECT_TRUE(near3(u->position(), fresh->position(), 0.0));
      EXPECT_EQ(u->rotation(), fresh->rotation());
      EXPECT_EQ(u->scaleFactors().sx, 3.0);
      EXPECT_EQ(u->scaleFactors().sy, 2.0);
      EXPECT_TRUE(near3(OdGePoint3d::kOrigin + u->normal(), OdGePoint3d(0, 0, 1), 0.0));
    }
    EXPECT_EQ(eOk, OdDbOle2Frame::createObject()->transformBy(k.m));
    EXPECT_EQ(eNotApplicable, OdDbProxyEntity::createObject()->transformBy(k.m));
  }
  // The fields a mirror and a uniform scaling leave.
  OdDbPdfReferencePtr u = underlay();
  ASSERT_EQ(eOk, u->transformBy(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis))));
  EXPECT_TRUE(near3(u->position(), OdGePoint3d(-10, 20, 0)));
  EXPECT_TRUE(near3(OdGePoint3d::kOrigin + u->normal(), OdGePoint3d(0, 0, -1)));
  ASSERT_EQ(eOk, u->transformBy(OdGeMatrix3d::scaling(2.0)));
  EXPECT_TRUE(near3(u->position(), OdGePoint3d(-20, 40, 0)));
  EXPECT_NEAR(6.0, std::fabs(u->scaleFactors().sx), 1e-12);
  EXPECT_NEAR(4.0, std::fabs(u->scaleFactors().sy), 1e-12);
}

// An insert of a block holding a line and one of them, at 1,1,1 and turned and doubled: the underlay and
// the frame come out with the line; the proxy without graphics cannot be placed, so nothing does.
TEST(EntInsertPieces, InsertExplodeOfEachClass) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const struct {
    const char16_t* block;
    OdDbEntityPtr held;
    bool explodes;
  } cases[] = {
      {u"UNDERLAY", underlay(), true},
      {u"OLE", OdDbOle2Frame::createObject(), true},
      {u"PROXY", OdDbProxyEntity::createObject(), false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.block, k.block + std::char_traits<char16_t>::length(k.block)).c_str());
    const OdDbObjectId block = record(db, k.block);
    {
      OdDbBlockTableRecordPtr b = block.safeOpenObject(OdDb::kForWrite);
      OdDbLinePtr l = OdDbLine::createObject();
      l->setEndPoint(OdGePoint3d(1, 0, 0));
      b->appendOdDbEntity(l);
      b->appendOdDbEntity(k.held);
    }
    for (const OdGeScale3d& scale : {OdGeScale3d(1, 1, 1), OdGeScale3d(2, 2, 2)}) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      ref->setBlockTableRecord(block);
      ref->setPosition(OdGePoint3d(100, 0, 0));
      ref->setRotation(scale.sx == 1 ? 0.0 : kPi / 2);
      ref->setScaleFactors(scale);
      OdRxObjectPtrArray set;
      const OdResult r = ref->explode(set);
      if (!k.explodes) {
        EXPECT_EQ(eNotApplicable, r);
        EXPECT_TRUE(set.isEmpty());
        continue;
      }
      ASSERT_EQ(eOk, r);
      ASSERT_EQ(2u, set.size());
      EXPECT_TRUE(near3(OdDbLine::cast(set[0])->endPoint(), ref->blockTransform() * OdGePoint3d(1, 0, 0)));
      EXPECT_TRUE(set[1]->isA() == k.held->isA());
      if (OdDbUnderlayReferencePtr u = OdDbUnderlayReference::cast(set[1]); !u.isNull()) {
        const std::vector<OdGePoint3d> inBlock = drawn(k.held), placed = drawn(u);
        for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(near3(placed[i], ref->blockTransform() * inBlock[i], 1e-9));
      }
    }
  }
}

// A grid of 2 rows and 3 columns of a one-line block, turned a quarter and doubled, read back from DXF:
// the explode gives each cell's line at its place, and the extents bound every cell.
TEST(EntInsertPieces, MultipleInsertExplodesEveryCell) {
  OdDbDatabasePtr made = OdDbDatabase::create();
  OdDbMInsertBlockPtr grid = tickGrid(made);
  grid->setRotation(kPi / 2);
  grid->setScaleFactors(OdGeScale3d(2, 2, 2));
  grid->setRowSpacing(-4);
  const OdDbHandle handle = grid->objectId().getHandle();
  grid.release();
  const std::string dxf = odDbSaveDxf(made);
  OdDbDatabasePtr db = odDbLoadDxf(dxf.data(), dxf.size());
  ASSERT_FALSE(db.isNull());
  OdDbMInsertBlockPtr back = OdDbMInsertBlock::cast(db->getOdDbObjectId(handle).safeOpenObject());
  ASSERT_FALSE(back.isNull());

  OdRxObjectPtrArray set;
  ASSERT_EQ(eOk, back->explode(set));
  ASSERT_EQ(6u, set.size());
  // Columns run along the turned x axis (world +y), rows along the turned y axis (world -x); the line,
  // doubled, runs +y from each cell's corner.
  std::set<std::tuple<long, long, long, long>> got, want;
  for (const OdRxObjectPtr& p : set) {
    OdDbLinePtr l = OdDbLine::cast(p);
    ASSERT_FALSE(l.isNull());
    got.insert({std::lround(l->startPoint().x), std::lround(l->startPoint().y), std::lround(l->endPoint().x),
                std::lround(l->endPoint().y)});
  }
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) want.insert({50 + 4 * r, 10 + 10 * c, 50 + 4 * r, 12 + 10 * c});
  EXPECT_EQ(want, got);
  OdGeExtents3d ext;
  ASSERT_EQ(eOk, back->getGeomExtents(ext));
  EXPECT_TRUE(near3(ext.minPoint(), OdGePoint3d(50, 10, 0)));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(54, 32, 0)));
}

// A file's grid of 65,535 x 65,535 cells of a one-line block, far more than one walk enters: it draws its
// first cell at once rather than for hours, its explode is refused, its extents still bound the whole grid,
// and saving and reading it back, as DXF and as a drawing, keeps the counts as read.
TEST(EntInsertPieces, AHugeMultipleInsertFromAFileDrawsPromptlyAndKeepsItsCounts) {
  OdDbDatabasePtr made = OdDbDatabase::create();
  OdDbMInsertBlockPtr grid = tickGrid(made);
  const OdDbHandle handle = grid->objectId().getHandle();
  grid.release();
  std::string dxf = odDbSaveDxf(made);
  // The grid's counts, as a hostile file holds them: the value line after each count's code line.
  std::size_t at = dxf.find("AcDbMInsertBlock");
  ASSERT_NE(std::string::npos, at);
  for (const char* code : {"70", "71"}) {
    std::size_t value = std::string::npos;
    while (value == std::string::npos && (at = dxf.find('\n', at)) != std::string::npos) {
      const std::size_t start = ++at, end = dxf.find('\n', start);
      const std::size_t first = dxf.find_first_not_of(' ', start);
      if (end != std::string::npos && dxf.compare(first, end - first, std::string(code) + "\r") == 0) value = end + 1;
    }
    ASSERT_NE(std::string::npos, value) << code;
    dxf.replace(value, dxf.find('\r', value) - value, "65535");
  }
  OdDbDatabasePtr db = odDbLoadDxf(dxf.data(), dxf.size());
  ASSERT_FALSE(db.isNull());
  OdDbMInsertBlockPtr big = OdDbMInsertBlock::cast(db->getOdDbObjectId(handle).safeOpenObject());
  ASSERT_FALSE(big.isNull());
  ASSERT_EQ(65535, big->columns());
  ASSERT_EQ(65535, big->rows());

  const std::vector<OdGePoint3d> pts = drawn(big);
  ASSERT_EQ(2u, pts.size());
  EXPECT_TRUE(near3(pts[0], OdGePoint3d(50, 10, 0)));
  EXPECT_TRUE(near3(pts[1], OdGePoint3d(51, 10, 0)));
  OdRxObjectPtrArray set;
  EXPECT_EQ(eNotApplicable, big->explode(set));
  EXPECT_TRUE(set.isEmpty());
  OdGeExtents3d ext;
  ASSERT_EQ(eOk, big->getGeomExtents(ext));
  EXPECT_TRUE(near3(ext.maxPoint(), OdGePoint3d(51 + 10.0 * 65534, 10 + 4.0 * 65534, 0)));
  big.release();

  const std::string again = odDbSaveDxf(db);
  const std::vector<OdUInt8> drawing = odDbSaveDrawing(db);
  for (OdDbDatabasePtr back : {odDbLoadDxf(again.data(), again.size()), odDbLoadDrawing(drawing.data(), drawing.size())}) {
    ASSERT_FALSE(back.isNull());
    OdDbMInsertBlockPtr read = OdDbMInsertBlock::cast(back->getOdDbObjectId(handle).safeOpenObject());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(65535, read->columns());
    EXPECT_EQ(65535, read->rows());
    EXPECT_EQ(10.0, read->columnSpacing());
    EXPECT_EQ(4.0, read->rowSpacing());
  }
}

// Under each matrix a grid (turned, or not) draws every cell where the matrix takes the cell drawn before;
// a matrix that would shear the cells is refused and leaves the grid as it was. Spacings follow the scale
// factors: doubled by a doubling, along each axis by a scaling along the grid's axes, signed by a mirror.
TEST(EntInsertPieces, MultipleInsertCellsFollowEachMatrix) {
  OdGeMatrix3d mirror, flip, quarter, along, squash, point, tilt;
  mirror.setToMirroring(OdGePlane(OdGePoint3d(0, 3, 0), OdGeVector3d(1, -1, 0)));
  flip.setToMirroring(OdGePlane(OdGePoint3d(20, 0, 0), OdGeVector3d::kXAxis));
  quarter.setToRotation(kPi / 2, OdGeVector3d::kZAxis, OdGePoint3d(5, 5, 0));
  along.setToScaling(OdGeScale3d(2, 3, 1), OdGePoint3d(1, 1, 0));
  squash.setToScaling(OdGeScale3d(1, 0.5, 1));
  point.setToScaling(-1.0, OdGePoint3d(50, 10, 0));
  tilt.setToRotation(kPi / 3, OdGeVector3d::kXAxis, OdGePoint3d(0, 0, 2));
  const struct {
    const char* what;
    OdGeMatrix3d m;
    double turn;  // of the grid before the matrix
    bool takes;
  } cases[] = {
      {"doubled about a point", OdGeMatrix3d::scaling(2.0, OdGePoint3d(7, -3, 0)), 0, true},
      {"halved, grid turned", OdGeMatrix3d::scaling(0.5), 0.4, true},
      {"mirrored across a slant, grid turned", mirror, 0.4, true},
      {"mirrored left to right", flip, 0, true},
      {"turned a quarter", quarter, 0, true},
      {"scaled along the grid's axes", along, 0, true},
      {"scaled by -1", point, 0.4, true},
      {"tilted out of its plane, then doubled", OdGeMatrix3d::scaling(2.0) * tilt, 0.4, true},
      {"scaled across a turned grid", squash, 0.4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbMInsertBlockPtr grid = tickGrid(db);
    grid->setRotation(c.turn);
    const std::vector<OdGePoint3d> before = drawn(grid);
    ASSERT_EQ(12u, before.size());
    const double cs = grid->columnSpacing(), rs = grid->rowSpacing();
    ASSERT_EQ(c.takes ? eOk : eNotApplicable, grid->transformBy(c.m));
    const std::vector<OdGePoint3d> after = drawn(grid);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_TRUE(near3(after[i], c.takes ? OdGePoint3d(before[i]).transformBy(c.m) : before[i])) << i;
    if (!c.takes) {
      EXPECT_EQ(cs, grid->columnSpacing());
      EXPECT_EQ(rs, grid->rowSpacing());
    }
  }
}

namespace {
// Counts the lines drawn into it, keeping none of them.
class LineCounter : public OdGiFastExtCalc {
public:
  std::size_t lines = 0;
  void polyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal, OdGsMarker marker) override {
    ++lines;
    OdGiFastExtCalc::polyline(n, pts, normal, marker);
  }
};

// The entity appended to the drawing's model space (and let go, so closed), as read back into back from
// the drawing saved to DXF; null when it is not read back.
template <class T>
OdSmartPtr<T> readBack(OdDbDatabase* made, OdSmartPtr<T>& entity, OdDbDatabasePtr& back) {
  const OdDbHandle handle =
      OdDbBlockTableRecordPtr(made->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity).getHandle();
  entity.release();
  const std::string dxf = odDbSaveDxf(made);
  back = odDbLoadDxf(dxf.data(), dxf.size());
  return back.isNull() ? OdSmartPtr<T>() : T::cast(back->getOdDbObjectId(handle).openObject());
}
}  // namespace

// A grid draws every cell, with what its nested references draw, while its cells together draw a bounded
// number of records, however many of them are nested; past that (a small hostile file), it draws its first
// cell at once, its explode is refused, and its counts stay as read.
TEST(EntInsertPieces, AGridDrawsWholeWhileWhatItsCellsDrawIsBounded) {
  const struct {
    const char* what;
    OdUInt16 rows, columns;
    int lines, ticks;  // of the block placed in each cell: lines, and references to TICK
    bool whole;
  } cases[] = {
      {"2 x 2 of a line and a tick", 2, 2, 1, 1, true},
      {"1000 x 999 of a line and a tick", 999, 1000, 1, 1, true},
      {"100 x 100 of a detail of 120 ticks", 100, 100, 0, 120, true},
      {"1000 x 1000 of 1,000 lines", 1000, 1000, 1000, 0, false},
      {"65535 x 65535 of an empty block", 65535, 65535, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbDatabasePtr made = OdDbDatabase::create();
    const OdDbObjectId ticks = tick(made), cell = record(made, u"CELL");
    {
      OdDbBlockTableRecordPtr b = cell.safeOpenObject(OdDb::kForWrite);
      for (int i = 0; i < c.lines; ++i) {
        OdDbLinePtr l = OdDbLine::createObject();
        l->setEndPoint(OdGePoint3d(0, 1 + i, 0));
        b->appendOdDbEntity(l);
      }
      for (int i = 0; i < c.ticks; ++i) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(ticks);
        ref->setPosition(OdGePoint3d(0, 0.01 * i, 0));
        b->appendOdDbEntity(ref);
      }
    }
    OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
    grid->setBlockTableRecord(cell);
    grid->setColumns(c.columns);
    grid->setRows(c.rows);
    grid->setColumnSpacing(2);
    grid->setRowSpacing(2);
    OdDbDatabasePtr db;
    OdDbMInsertBlockPtr read = readBack(made, grid, db);
    ASSERT_FALSE(read.isNull());

    const auto start = std::chrono::steady_clock::now();
    OdStaticRxObject<LineCounter> counter;
    counter.draw(read);
    const std::size_t perCell = std::size_t(c.lines + c.ticks), cells = std::size_t(c.rows) * c.columns;
    EXPECT_EQ(c.whole ? cells * perCell : perCell, counter.lines);
    if (!c.whole || cells * perCell <= 1000) {
      OdRxObjectPtrArray set;
      EXPECT_EQ(c.whole ? eOk : eNotApplicable, read->explode(set));
      EXPECT_EQ(c.whole ? cells * perCell : 0u, set.size());
    }
    if (!c.whole) {
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    }
    EXPECT_EQ(c.rows, read->rows());
    EXPECT_EQ(c.columns, read->columns());
  }
}

// The bound is the walk's: a plain insert of a block of many grids, each under the bound, draws its grids
// whole only while together they stay under it, the rest each its first cell, and keeps every grid's counts
// as read. One such grid alone is drawn whole.
namespace {
// The lines a plain insert of the block draws, read back into back from the drawing saved to DXF, and the
// seconds the draw took; 0 when the insert is not read back.
std::size_t insertDrawnReadBack(OdDbDatabase* made, const OdDbObjectId& block, OdDbDatabasePtr& back, double& seconds) {
  OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
  insert->setBlockTableRecord(block);
  OdDbBlockReferencePtr read = readBack(made, insert, back);
  if (read.isNull()) return 0;
  const auto start = std::chrono::steady_clock::now();
  OdStaticRxObject<LineCounter> counter;
  counter.draw(read);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return counter.lines;
}
}  // namespace

TEST(EntInsertPieces, GridsInsideOnePlainInsertShareTheBound) {
  const OdUInt16 rows = 900, columns = 1000;
  const std::size_t lines = 10, cells = std::size_t(rows) * columns;
  double wholeSeconds = 0;
  for (const int grids : {1, 50}) {
    SCOPED_TRACE(grids);
    OdDbDatabasePtr made = OdDbDatabase::create();
    const OdDbObjectId cell = record(made, u"CELL"), outer = record(made, u"OUTER");
    {
      OdDbBlockTableRecordPtr b = cell.safeOpenObject(OdDb::kForWrite);
      for (std::size_t i = 0; i < lines; ++i) {
        OdDbLinePtr l = OdDbLine::createObject();
        l->setEndPoint(OdGePoint3d(0, 1.0 + i, 0));
        b->appendOdDbEntity(l);
      }
    }
    std::vector<OdDbHandle> gridHandles;
    {
      OdDbBlockTableRecordPtr b = outer.safeOpenObject(OdDb::kForWrite);
      for (int i = 0; i < grids; ++i) {
        OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
        grid->setBlockTableRecord(cell);
        grid->setPosition(OdGePoint3d(0, 0, i));
        grid->setColumns(columns);
        grid->setRows(rows);
        grid->setColumnSpacing(2);
        grid->setRowSpacing(2);
        gridHandles.push_back(b->appendOdDbEntity(grid).getHandle());
      }
    }
    OdDbDatabasePtr db;
    double seconds = 0;
    EXPECT_EQ(cells * lines + (grids - 1) * lines, insertDrawnReadBack(made, outer, db, seconds));
    if (grids == 1) wholeSeconds = seconds;
    else EXPECT_LT(seconds, 2 * wholeSeconds + 2.0);
    for (const OdDbHandle& h : gridHandles) {
      OdDbMInsertBlockPtr grid = OdDbMInsertBlock::cast(db->getOdDbObjectId(h).safeOpenObject());
      ASSERT_FALSE(grid.isNull());
      EXPECT_EQ(rows, grid->rows());
      EXPECT_EQ(columns, grid->columns());
    }
  }
}

// A legitimate large drawing placed once (a block of 100,000 inserts of a detail of 100 lines, as a whole
// drawing attached or inserted) draws every line: plain inserts are not held to a grid's bound.
TEST(EntInsertPieces, ALargeDrawingInsertedOnceDrawsWhole) {
  const std::size_t inserts = 100000, lines = 100;
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId detail = record(db, u"DETAIL"), drawing = record(db, u"DRAWING");
  {
    OdDbBlockTableRecordPtr b = detail.safeOpenObject(OdDb::kForWrite);
    for (std::size_t i = 0; i < lines; ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setEndPoint(OdGePoint3d(1, double(i), 0));
      b->appendOdDbEntity(l);
    }
  }
  {
    OdDbBlockTableRecordPtr b = drawing.safeOpenObject(OdDb::kForWrite);
    for (std::size_t i = 0; i < inserts; ++i) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      ref->setBlockTableRecord(detail);
      ref->setPosition(OdGePoint3d(2.0 * double(i % 1000), 200.0 * double(i / 1000), 0));
      b->appendOdDbEntity(ref);
    }
  }
  OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
  insert->setBlockTableRecord(drawing);
  OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(insert);
  OdStaticRxObject<LineCounter> counter;
  counter.draw(insert);
  EXPECT_EQ(inserts * lines, counter.lines);
}
