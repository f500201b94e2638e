// The row command object: its initial state, the temporaries it owns and the empty row exports.
#include <gtest/gtest.h>

#include "BarModelSpace.h"
#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "TZBarRowInsert.h"
#include "definition_env.h"

namespace {

// The iterator skips erased entities by default, so an entity that was added and then erased does
// not change the count.
int countModelSpace(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  int n = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

// A drawing has layers of its own from the start, so just the difference between two counts means
// anything.
int countLayers(OdDbDatabase* db) {
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  int n = 0;
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

// The polyline is closed when the local pointers go on return, so callers can open it again by the
// id.
OdDbObjectId appendPolyline(OdDbDatabase* db) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(1, 0));
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(p);
}

TEST(RowInsert, StartsEmptyAndLeavesNothingBehind) {
  ScratchDrawing drawing;
  const int entities = countModelSpace(drawing.get()), layers = countLayers(drawing.get());
  {
    // The inner scope runs the destructor before the counts below are taken, so they cover
    // construction and destruction together.
    TZBarRowInsert row;
    EXPECT_EQ(row.barIndex, -1);
    EXPECT_EQ(row.multiRow.rowDistance, 0.2);
    EXPECT_EQ(row.multiRow.maxOffset, 0.0);
    // The smallest offset starts above the largest, 0.3 against 0.0, so the band is inside out
    // until both values are set.
    EXPECT_EQ(row.multiRow.minOffset, 0.3);
    EXPECT_EQ(row.multiRow.diameter, 0.0);
    EXPECT_EQ(row.multiRow.firstText[0], 0);
    EXPECT_TRUE(row.cutNormal.isZeroLength());
    EXPECT_EQ(row.xAxis, OdGeVector3d::kXAxis);
    EXPECT_EQ(row.yAxis, OdGeVector3d::kYAxis);
    EXPECT_EQ(row.zAxis, OdGeVector3d::kZAxis);
    EXPECT_EQ(row.markNumber, 0);
    EXPECT_EQ(row.trimming, 0);
    EXPECT_EQ(row.variableRow, 0);
    EXPECT_EQ(row.layerName[0], 0);
    for (OdDbPolyline* p : row.tempPolylines) EXPECT_EQ(p, nullptr);
  }
  EXPECT_EQ(countModelSpace(drawing.get()), entities);
  EXPECT_EQ(countLayers(drawing.get()), layers);
  EXPECT_EQ(currentRowInsert, nullptr);
}

TEST(RowInsert, TheDestructorErasesWhatTheObjectOwns) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  // The ids are kept outside the scope because they can still be asked for their erased state once
  // the command object is gone.
  OdDbObjectId preview, copy, layer, segment;
  {
    TZBarRowInsert row;
    ASSERT_EQ(CreateTemporaryLayer(db, row.tempLayerId), 0);
    layer = row.tempLayerId;
    preview = row.previewIds[1] = appendPolyline(db);
    copy = appendPolyline(db);
    row.tempIds.append(copy);
    segment = appendPolyline(db);
    OdDbPolylinePtr open = segment.safeOpenObject();
    OdDbEntity* held = open.get();
    // The list holds raw pointers that each own one reference. The extra reference is for the
    // list; the smart pointer gives up its own first, since locals are destroyed in reverse order
    // and it was declared after the command.
    held->addRef();
    row.tempSegments.append(held);
    OdDbPolylinePtr loose = OdDbPolyline::createObject();  // never in the drawing: just let go
    // Detaching hands the only reference to the list without changing the count. The null entry
    // after it must be passed over by the cleanup.
    row.tempSegments.append(loose.detach());
    row.tempSegments.append(nullptr);
    OdDbPolylinePtr working = OdDbPolyline::createObject();
    row.tempPolylines[0] = working.detach();
  }
  for (OdDbObjectId id : {preview, copy, layer, segment}) EXPECT_TRUE(id.isErased());
}

TEST(RowInsert, EraseTempEntitiesKeepsTheLength) {
  ScratchDrawing drawing;
  const OdDbObjectId id = appendPolyline(drawing.get());
  OdArray<OdDbEntity*> list;
  OdDbPolylinePtr open = id.safeOpenObject();
  open->addRef();
  list.append(open.get());
  // Once the smart pointer lets go, the list's reference is the one left, and the function under
  // test has to give it up.
  open.release();
  list.append(nullptr);
  TZBarRowInsert::eraseTempEntities(list);
  // Entries are set to null instead of being removed, so indexes into the list stay valid and no
  // pointer to an erased entity remains.
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], nullptr);
  EXPECT_TRUE(id.isErased());
}

TEST(RowInsert, TheEmptyRowExportsChangeNothing) {
  ScratchDrawing drawing;
  const int entities = countModelSpace(drawing.get());
  VarLengthRowBar();
  VarLengthRowPlines();
  MultiRowsPlines();
  EXPECT_EQ(countModelSpace(drawing.get()), entities);
}

}  // namespace

#include <cstring>

#include "PvReoCommon.h"
#include "YlRcBarDefinition.h"

namespace {

TEST(RowInsertRecords, AnchorLengthDataBytes) {
  AnchorLengthData record;
  // The comparison covers the whole record, padding included, so the constructor has to zero each
  // byte and not just the named fields.
  unsigned char zero[sizeof(AnchorLengthData)] = {};
  EXPECT_EQ(std::memcmp(&record, zero, sizeof record), 0);  // built empty
  record.steelGrade[0] = u'B';
  record.concreteClass[0] = u'C';
  record.lapLength = 1;
  record.bondCondition = 2;
  record.diameter = 1.0;
  record.bendDiameter = 2.0;
  record.anchorValue = -2.0;
  record.dinColumn = 3;
  record.reserved236 = 4;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
  std::string hex;
  // These offsets pin the layout: the two texts start at 0 and 100, the integers lie at 200, 204,
  // 232 and 236. Each field holds a different value, so swapped fields would show in the hex
  // string.
  for (size_t i : {0, 1, 100, 101, 200, 204, 232, 236}) {
    char b[4];
    snprintf(b, sizeof b, "%02x", bytes[i]);
    hex += b;
  }
  EXPECT_EQ(hex, "4200430001020304");
  const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}, two[8] = {0, 0, 0, 0, 0, 0, 0, 0x40},
                      minusTwo[8] = {0, 0, 0, 0, 0, 0, 0, 0xc0};
  // The three doubles follow one another at 208, 216 and 224, compared as little-endian bytes.
  // Inserting or reordering a field before them breaks these checks.
  EXPECT_EQ(std::memcmp(bytes + 208, one, 8), 0);
  EXPECT_EQ(std::memcmp(bytes + 216, two, 8), 0);
  EXPECT_EQ(std::memcmp(bytes + 224, minusTwo, 8), 0);
}

TEST(RowInsertRecords, VertexCountOfADefinition) {
  YlRcBarDefinitionPtr empty = YlRcBarDefinition::createObject();
  // A definition without points reports zero vertices, not an error value.
  EXPECT_EQ(empty->getVertNr(), 0);
  EXPECT_EQ(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})->getVertNr(), 3);
}

}  // namespace
