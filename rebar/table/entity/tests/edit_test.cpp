// Editing a table as a whole: its grips (move, column order, the sketch groups), transformation, extents
// and snaps from the drawn points, deep clone and erase together with its body.
#include <memory>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "TableCellScheme.h"
#include "table_env.h"
#include "test_body.h"

namespace {

using TableEdit = TableTest;

// Three columns 1.5 wide at the origin: grips at the insertion point, the page corner and, 0.9 below the
// top, 0.75, 2.25 and 3.75 along.
YlShTablePtr ThreeColumns() {
  TableShape shape;
  shape.heads = {u"A", u"B", u"C"};
  shape.rows = {{u"1", u"2", u"3"}};
  return MakeTable(shape);
}

// Turns the out parameter of getColumnOrder() into a return value, so that an order can be
// compared within one expectation.
OdArray<int32_t> Order(const YlShTable* t) {
  OdArray<int32_t> order;
  t->getColumnOrder(order);
  return order;
}

// Makes the entity resident in the database, which gives it the id that cloning and the link from
// a body need. The space has to be open for write to take a new entity.
OdDbObjectId AddToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

TEST_F(TableEdit, TheGripsAreTheInsertionTheCornerAndOnePerColumn) {
  YlShTablePtr t = ThreeColumns();
  t->setInsPoint(OdGePoint3d(10, 20, 0));
  OdGePoint3dArray grips;
  ASSERT_EQ(t->getGripPoints(grips), eOk);
  ASSERT_EQ(grips.size(), 5u);
  // The page corner coincides with the insertion point here, hence the same point twice. A
  // column's grip stands at its middle and half a head row down: for the second column x = 10 +
  // 1.5 + 0.75 = 12.25 and y = 20 - 0.9 = 19.1.
  const OdGePoint3d expected[] = {{10, 20, 0}, {10, 20, 0}, {10.75, 19.1, 0}, {12.25, 19.1, 0}, {13.75, 19.1, 0}};
  for (unsigned i = 0; i < grips.size(); ++i) EXPECT_TRUE(grips[i].isEqualTo(expected[i], OdGeTol(1e-9))) << i;
  EXPECT_EQ(t->gripCounts(), (OdArray<int32_t>{5}));
}

TEST_F(TableEdit, GripZeroOrOneMovesTheWholeTable) {
  // The last set mixes column grip 4 with grip 1: the move of the whole table wins, and the column
  // order must stay as it was.
  for (const OdIntArray& indices : {OdIntArray{0}, OdIntArray{1}, OdIntArray{4, 1}}) {
    YlShTablePtr t = ThreeColumns();
    ASSERT_EQ(t->moveGripPointsAt(indices, OdGeVector3d(5, -2, 0)), eOk);
    EXPECT_EQ(t->insPoint(), OdGePoint3d(5, -2, 0));
    EXPECT_EQ(Order(t.get()), (OdArray<int32_t>{0, 1, 2}));
  }
}

TEST_F(TableEdit, AColumnGripDraggedPastOthersReordersTheColumns) {
  struct Case {
    const char* what;
    // Index into the points of getGripPoints(): 0 and 1 move the table, 2 to 4 belong to the three
    // columns, 9 lies past the end.
    int grip;
    double dx;
    OdArray<int32_t> order;
  };
  // The dragged grip's new x decides the column's place among the middles 0.75, 2.25 and 3.75. The
  // third column moved by -2.5 lands at 1.25, between the first two, which gives {0, 2, 1}; moved
  // by -4.0 it lands at -0.25, ahead of both.
  const Case cases[] = {
      {"the third column before the first", 4, -4.0, {2, 0, 1}},
      {"the third column between the first two", 4, -2.5, {0, 2, 1}},
      {"the first column after the last", 2, 3.5, {1, 2, 0}},
      {"onto its own place", 4, 0.0, {0, 1, 2}},
      {"an index of no grip", 9, -4.0, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YlShTablePtr t = ThreeColumns();
    TableCell* body = t->getTable().rowAt(0)->cellAt(1);
    body->setWidth(99);  // stays unless the table is laid out again
    ASSERT_EQ(t->moveGripPointsAt(OdIntArray{c.grip}, OdGeVector3d(c.dx, 0, 0)), eOk);
    EXPECT_EQ(Order(t.get()), c.order);
    // An unchanged order must leave the 99 in place, so neither a drop onto its own place nor an
    // unknown index lays the table out; a changed order must overwrite it.
    const bool changed = c.order != OdArray<int32_t>{0, 1, 2};
    EXPECT_EQ(body->width() == 99, !changed);
  }
}

TEST_F(TableEdit, AHeadSketchHidesTheSketchesOfTheBody) {
  for (bool inHead : {false, true}) {
    SCOPED_TRACE(inHead);
    YlShTablePtr t = ThreeColumns();
    TableRow row;
    row.appendCell(new TableCellSchemeByBlock());
    row.appendCell(new TableCellSchemeByBlock());  // only the first of a head row counts
    if (inHead) {
      TableRow heading;
      // The heading is copied before the head rows are removed, then appended again after the
      // sketch row, so the sketch stands first in the head.
      heading.assign(*t->getHeadRow(-1));
      t->removeAllHeadRow();
      t->appendHeadRow(row);
      t->appendHeadRow(heading);
    }
    // Two sketches around a plain text: with no sketch in the head they give two groups after the
    // table's own five grips, {5, 0, 0}. With one in the head, only that one is counted, {5, 0}.
    TableRow body;
    body.appendCell(new TableCellSchemeByBlock());
    body.appendCell(new TableCellStr(u"2"));
    body.appendCell(new TableCellSchemeByBlock());
    t->appendRow(body);
    t->calculate();
    OdGePoint3dArray grips;
    ASSERT_EQ(t->getGripPoints(grips), eOk);
    // Block sketches offer no grips of their own; each still is a group.
    EXPECT_EQ(t->gripCounts(), inHead ? (OdArray<int32_t>{5, 0}) : (OdArray<int32_t>{5, 0, 0}));
  }
}

TEST_F(TableEdit, ScalingLaysTheTableOutAgainAndMovingDoesNot) {
  YlShTablePtr t = ThreeColumns();
  t->setBorder(1, 2, 3, 4);
  const double width = t->GetHeadCell(0)->width();
  // A width no layout would give: it survives the translation and the rotation, and the scaling
  // must replace it by the laid out width, not double it to 198.
  t->GetHeadCell(1)->setWidth(99);
  ASSERT_EQ(t->transformBy(OdGeMatrix3d::translation(OdGeVector3d(7, 8, 0))), eOk);
  ASSERT_EQ(t->transformBy(OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis)), eOk);
  EXPECT_EQ(t->GetHeadCell(1)->width(), 99);
  ASSERT_EQ(t->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  double h, w;
  OdDbObjectId style;
  int32_t colour;
  t->getHeadTxtParams(h, w, style, colour);
  EXPECT_NEAR(h, 2.0, 1e-9);
  EXPECT_NEAR(w, 1.0, 1e-9);  // width factors stay
  double l, r, top, b;
  t->getBorder(l, r, top, b);
  // The borders 1 + 2 + 3 + 4 = 10 are doubled with the rest.
  EXPECT_NEAR(l + r + top + b, 20, 1e-9);
  EXPECT_NEAR(t->GetHeadCell(0)->width(), 2 * width, 1e-9);
  EXPECT_NEAR(t->GetHeadCell(1)->width(), 2 * width, 1e-9);
  for (double rowHeight : t->rowHeights()) EXPECT_NEAR(rowHeight, 3.6, 1e-9);
}

TEST_F(TableEdit, ExtentsAndSnapsComeFromTheDrawnPoints) {
  YlShTablePtr t = ThreeColumns();
  OdGeExtents3d before;
  t->getGeomExtents(before);
  EXPECT_FALSE(before.isValidExtents());  // not drawn yet
  // A page larger than the table, which is 4.5 wide and 3.6 high, so extents of 10 by 8 can't come
  // from the cells and their frame alone.
  t->setSize(10, 8, 0);
  // Drawn for its side effect: the extents and the snap points are read from what this pass leaves
  // in the table.
  Draw(t.get());
  OdGeExtents3d extents;
  ASSERT_EQ(t->getGeomExtents(extents), eOk);
  // The page's corner marks reach its corners.
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(0, -8, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(10, 0, 0)));
  OdGePoint3dArray ends, mids, inserts, others;
  OdIntArray ids;
  const OdGeMatrix3d eye;
  const OdGePoint3d pick;
  t->getOsnapPoints(OdDb::kOsModeEnd, 0, pick, pick, eye, ends, ids);
  t->getOsnapPoints(OdDb::kOsModeMid, 0, pick, pick, eye, mids, ids);
  t->getOsnapPoints(OdDb::kOsModeIns, 0, pick, pick, eye, inserts, ids);
  // The centre mode stands for those the table offers no points for; the array must stay empty.
  t->getOsnapPoints(OdDb::kOsModeCen, 0, pick, pick, eye, others, ids);
  EXPECT_EQ(ends.size(), t->cornerPoints().size());
  EXPECT_EQ(mids.size(), t->midPoints().size());
  // Keeps the comparison above from passing on two empty lists.
  EXPECT_GT(mids.size(), 4u);
  EXPECT_EQ(inserts.size(), 1u);
  EXPECT_TRUE(others.isEmpty());
}

TEST_F(TableEdit, ACopyBringsItsBodyAndInsertingADrawingDoesNot) {
  YlShTablePtr t = ThreeColumns();
  const OdDbObjectId tableId = AddToModelSpace(db.get(), t.get());
  TestTableBodyPtr body = TestTableBody::createObject();
  body->names = {u"Slab"};
  body->tableId = tableId;
  const OdDbObjectId bodyId = AddTableBody(db.get(), body.get());
  t->setTableBody(bodyId);
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr bodies = OdDbDictionary::cast(named->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForRead));
  ASSERT_FALSE(bodies.isNull());
  // The starting count: a copy must raise it to two, and the insertion further down must leave it
  // there.
  ASSERT_EQ(bodies->numEntries(), 1u);

  OdDbIdMappingPtr copy = OdDbIdMapping::createObject(OdDb::kDcCopy);
  db->deepCloneObjects(OdDbObjectIdArray{tableId}, db->getModelSpaceId(), *copy);
  // The pair goes in with the source id alone; compute() fills in the clone's id.
  OdDbIdPair pair(tableId);
  ASSERT_TRUE(copy->compute(pair) && pair.isCloned());
  YlShTablePtr clone = YlShTable::cast(pair.value().openObject());
  ASSERT_FALSE(clone.isNull());
  EXPECT_EQ(bodies->numEntries(), 2u);
  // The clone needs a body of its own, since erasing a table erases the body it refers to.
  EXPECT_NE(clone->getTableBody(), bodyId);
  TestTableBodyPtr clonedBody = TestTableBody::cast(clone->getTableBody().openObject());
  ASSERT_FALSE(clonedBody.isNull());
  EXPECT_EQ(clonedBody->names, body->names);

  // Same table, other cloning context: deepClone() is called directly, returns null and adds no
  // body to the dictionary.
  OdDbIdMappingPtr insert = OdDbIdMapping::createObject(OdDb::kDcInsertCopy);
  EXPECT_TRUE(t->deepClone(*insert, nullptr, true).isNull());
  EXPECT_EQ(bodies->numEntries(), 2u);
}

TEST_F(TableEdit, ErasingTheTableErasesItsBodyAndUnerasingBringsItBack) {
  YlShTablePtr t = ThreeColumns();
  const OdDbObjectId tableId = AddToModelSpace(db.get(), t.get());
  TestTableBodyPtr body = TestTableBody::createObject();
  const OdDbObjectId bodyId = AddTableBody(db.get(), body.get());
  t->setTableBody(bodyId);
  ASSERT_EQ(t->erase(true), eOk);
  // The body is checked through its id, which tells the erased state without opening the object.
  EXPECT_TRUE(bodyId.isErased());
  ASSERT_EQ(t->erase(false), eOk);
  EXPECT_FALSE(bodyId.isErased());
  // A table without a body erases all the same.
  YlShTablePtr alone = ThreeColumns();
  AddToModelSpace(db.get(), alone.get());
  EXPECT_EQ(alone->erase(true), eOk);
  EXPECT_TRUE(alone->isErased());
  (void)tableId;
}

}  // namespace
