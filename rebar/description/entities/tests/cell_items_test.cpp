// Cells of bar descriptions over bar cuts of a drawing, and their arrangement on free positions.
#include <gtest/gtest.h>

#include <memory>

#include "CellLayout.h"
#include "DbBlockTableRecord.h"
#include "DescSchemes.h"
#include "SchemeCutParam.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummaryCut.h"
#include "YlShRefLine.h"
#include "cut_modules.h"
#include "definition_env.h"

namespace {

// Builds straight-bar cuts in a scratch drawing and drives the cell classes and the scheme
// functions over them. The fixture helpers chain a bar definition, a reference and a cut, so each
// test starts from a cut id that can be opened from the drawing. Cells made from such ids go into
// a CellLayout, which keys them, arranges them on positions and posts their descriptions. The last
// tests skip the cells and pass a posted description to HangSchemesOnDescription. Return codes are
// compared as plain numbers, with 0 for success.
class CellItems : public CutModulesTest {
protected:
  // Returns the id model space gave the entity. Later steps open the object by this id, so an
  // entity has to pass through here before a cut or a cell can refer to it.
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // A cut of a new straight bar of item 1; `lying` turns the view so that the bar lies in the drawing.
  OdDbObjectId cut(bool lying) {
    // The order is fixed by the ids: the reference needs the definition's id, and the cut needs
    // the reference's id from append.
    const OdDbObjectId definition = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    YlRcBarCutPtr c = YlRcBarCut::createObject();
    c->setRefId(append(OdDbEntity::cast(r).get()));
    // A cut left without this matrix gets the direction key 10000000 in the tests below, a turned
    // one gets 0.
    if (lying) c->setCutMatrix(OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kXAxis));
    return append(c.get());
  }
  // The raw pointer has to find an owner at the call: a test puts it in a unique_ptr or hands it
  // to a layout. The default bar number 0 matters, because a cell without numbers leaves the
  // direction out of its key.
  static CellItemMulti* multi(const OdDbObjectId& object, const OdGePoint3d& at, bool suppress = false,
                              OdArray<OdInt32> numbers = {0}) {
    return new CellItemMulti({at}, numbers, object, suppress, false, u"&I", nullptr);
  }

  // GoogleTest makes a new fixture object for every test, so each one starts with its own drawing
  // and no id may be carried over to another test.
  ScratchDrawing drawing;
};

TEST_F(CellItems, DirectionKeys) {
  // Starts at a value that neither cut yields, so the 0 expected for the lying cut shows that the
  // key was really written.
  int key = -1;
  EXPECT_EQ(barDirectionKey(cut(false), 0, key), 0);
  EXPECT_EQ(key, 10000000);
  EXPECT_EQ(barDirectionKey(cut(true), 0, key), 0);
  EXPECT_EQ(key, 0);

  // A row cut without a placement for the bar.
  YlRcBarRowCutPtr row = YlRcBarRowCut::createObject();
  OdArray<OdGeMatrix3d> placements = {OdGeMatrix3d()};
  // One placement makes 0 the only valid bar index. Asking for bar 3 below therefore returns 5.
  row->setTransMatrixArray(placements, OdArray<bool>{true});
  const OdDbObjectId rowId = append(row.get());
  EXPECT_EQ(barDirectionKey(rowId, 0, key), 0);
  EXPECT_EQ(key, 10000000);
  EXPECT_EQ(barDirectionKey(rowId, 3, key), 5);
}

TEST_F(CellItems, KeysOfCells) {
  const OdDbObjectId standing = cut(false), lying = cut(true);
  // No bar numbers: the item number alone. Without points it has no anchor either.
  int item = 0;
  CellItemMulti bare({}, {}, standing, false, false, u"&I", nullptr);
  ASSERT_EQ(bare.getKey(item), 0);
  EXPECT_EQ(item, 1);
  OdGePoint3d p;
  EXPECT_EQ(bare.getPoint(p), 4);
  int key = 0;
  // The key is the item number plus the direction key. With item 1 the standing cell gets 1 +
  // 10000000 = 10000001 and the lying one 1 + 0 = 1.
  std::unique_ptr<CellItem> a(multi(standing, OdGePoint3d())), b(multi(lying, OdGePoint3d()));
  ASSERT_EQ(a->getKey(key), 0);
  EXPECT_EQ(key, item + 10000000);
  ASSERT_EQ(b->getKey(key), 0);
  EXPECT_EQ(key, item);

  // Every multi or suppressed cell is set apart by 110000 more than the one before it.
  CellLayout layout;
  layout.appendCell(multi(lying, OdGePoint3d(0, 0, 0)));
  layout.appendCell(multi(lying, OdGePoint3d(5, 0, 0), true));
  OdIntArray keys;
  ASSERT_EQ(layout.computeKeys(keys), 0);
  ASSERT_EQ(keys.size(), 2u);
  // With item 1 and direction key 0 the keys are 110001 for the multi cell and 220001 for the
  // suppressed one, so two cells of the same bar still differ.
  EXPECT_EQ(keys[0], item + 110000);
  EXPECT_EQ(keys[1], item + 220000);

  // A single cell keeps what it is given, but has no description to key.
  CellItemSingle single(standing, 2, OdGePoint3d(3, 4, 0));
  EXPECT_EQ(single.getPoint(p), 0);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_EQ(single.objectId(), standing);
  EXPECT_EQ(single.getKey(key), 4);
  // One cell that cannot be keyed makes computeKeys fail for the whole layout, with the same code
  // 4 its own getKey gives.
  layout.appendCell(new CellItemSingle(standing, 0, OdGePoint3d()));
  EXPECT_EQ(layout.computeKeys(keys), 4);
}

TEST_F(CellItems, IndicesAndTooFewPositions) {
  CellLayout layout;
  const OdDbObjectId object = cut(true);
  layout.appendCell(multi(object, OdGePoint3d(0, 0, 0)));
  layout.appendCell(multi(object, OdGePoint3d(10, 0, 0)));
  // Two cells make 0 and 1 the valid indices. Both the first index past the end and a negative one
  // are refused with 4.
  EXPECT_EQ(layout.centerCellOn(2, OdGePoint2d(1, 1)), 4);
  EXPECT_EQ(layout.setCellInsertPoint(2, OdGePoint2d(1, 1)), 4);
  EXPECT_EQ(layout.centerCellOn(-1, OdGePoint2d(1, 1)), 4);
  EXPECT_EQ(layout.setCellInsertPoint(1, OdGePoint2d(1, 1)), 0);

  // Taken after the insert point of cell 1 was set, as the reference for showing that the failing
  // arrange below leaves cell 0 where it was.
  const OdGePoint3d before = layout.cellAt(0)->description()->insertPoint();
  layout.setPositions({OdGePoint2d(0, 20)});
  // One position for two cells is refused as a whole: no cell is dropped or moved.
  EXPECT_EQ(layout.arrange(), 4);
  EXPECT_EQ(layout.cellCount(), 2);
  EXPECT_TRUE(layout.cellAt(0)->description()->insertPoint().isEqualTo(before));
}

TEST_F(CellItems, CellsOnOnePositionAreJoined) {
  const OdDbObjectId first = cut(true), second = cut(true);
  CellLayout layout;
  layout.appendCell(multi(first, OdGePoint3d(0, 0, 0)));
  layout.appendCell(multi(second, OdGePoint3d(4, 0, 0)));
  // Two equal positions satisfy the count for two cells and still force both onto one spot, which
  // is what triggers the joining.
  layout.setPositions({OdGePoint2d(2, 30), OdGePoint2d(2, 30)});
  ASSERT_EQ(layout.arrange(), 0);
  ASSERT_EQ(layout.cellCount(), 1);
  YlShBarDescription* d = layout.cellAt(0)->description();
  OdDbObjectIdArray ids;
  d->getDescObjects(ids, true);
  EXPECT_TRUE(ids.contains(second));
  bool found = false;
  // The loop ends when refLineAt returns null for the first index past the last leader. It looks
  // for a leader tied to the second cut, since the joined description must point at both bars.
  for (int k = 0; YlShRefLine* line = d->refLineAt(0, k); ++k) found = found || line->objectId() == second;
  EXPECT_TRUE(found);
}

TEST_F(CellItems, PostedDescriptionsAreInTheDrawingAndTheirCuts) {
  const OdDbObjectId a = cut(true), b = cut(true);
  CellLayout layout;
  layout.appendCell(multi(a, OdGePoint3d(0, 0, 0)));
  layout.appendCell(multi(b, OdGePoint3d(10, 0, 0)));
  // Three positions for two cells: a surplus is accepted, unlike a shortage, and the cell count
  // stays two.
  layout.arrangeAndPost({OdGePoint2d(0, 20), OdGePoint2d(10, 20), OdGePoint2d(50, 50)}, false, nullptr);
  ASSERT_EQ(layout.cellCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const OdDbObjectId id = layout.cellAt(i)->description()->objectId();
    ASSERT_FALSE(id.isNull());
    // Pairs cell 0 with cut a and cell 1 with cut b, so the check also relies on the cells keeping
    // the order in which they were appended.
    YlRcBarCutPtr c = YlRcBarCut::cast(layout.cellAt(i) == layout.cellAt(0) ? a.openObject() : b.openObject());
    ASSERT_FALSE(c.isNull());
    ASSERT_NE(c->getDescIdArr(), nullptr);
    EXPECT_TRUE(c->getDescIdArr()->contains(id));
  }
  // Deleting a cell takes its description out of the drawing again.
  const OdDbObjectId posted = layout.cellAt(0)->description()->objectId();
  layout.clear();
  OdDbObjectPtr gone;
  EXPECT_NE(posted.openObject(gone, OdDb::kForRead), eOk);
}

TEST_F(CellItems, NoSchemesForAStraightBarSeenEndOn) {
  const OdDbObjectId definition = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  YlRcBarRowCutPtr row = YlRcBarRowCut::createObject();
  row->setRefId(append(OdDbEntity::cast(r).get()));
  // Turning by minus a quarter about Y takes the bar's X direction to Z, so it points along the
  // viewing axis.
  const OdArray<OdGeMatrix3d> placements = {OdGeMatrix3d::rotation(-1.5707963267948966, OdGeVector3d::kYAxis)};
  row->setTransMatrixArray(placements, OdArray<bool>{true});
  const OdDbObjectId rowId = append(row.get());

  OdDbObjectIdArray usable;
  EXPECT_EQ(SelectSchemeCuts({rowId, cut(true)}, usable), 0);
  ASSERT_EQ(usable.size(), 1u);  // the lying one

  YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(5, 5, 0), OdGePoint3d(), 0, rowId), kOdRxObjAttach);
  const OdDbObjectId id = append(d.get());
  // Releasing the pointer closes the new description, so that the call below can open it by its
  // id.
  d.release();
  EXPECT_TRUE(HangSchemesOnDescription(&id, nullptr));  // nothing to hang: the scheme plug-in is not asked
  const OdDbObjectId none;
  EXPECT_FALSE(HangSchemesOnDescription(&none, nullptr));
}

// A description of a lying cut gets a scheme hung at that cut, listed by the bar's definition.
TEST_F(CellItems, SchemeHungAtALyingCut) {
  // Started as the host starts it, so its classes outlive the call.
  const OdRxModulePtr schemes = odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false);
  ASSERT_FALSE(schemes.isNull());
  const OdDbObjectId lying = cut(true);
  const OdDbObjectId definition = YlRcBarCut::cast(lying.openObject())->getDefId();
  // Empties the definition's list first, so the comparison at the end sees just the scheme hung by
  // this call.
  YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->setIdSummary({});
  YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(5, 5, 0), OdGePoint3d(), 0, lying), kOdRxObjAttach);
  const OdDbObjectId id = append(d.get());
  d.release();
  SchemeCutParam params(true);
  ASSERT_TRUE(HangSchemesOnDescription(&id, &params));
  // Everything is read back through ids, which shows that the links were stored in the drawing:
  // description to scheme, scheme to cut and description, and definition to scheme.
  YlShBarDescriptionPtr read = YlShBarDescription::cast(id.openObject());
  ASSERT_EQ(read->schemeIds().size(), 1u);
  YlRcBarSummaryCutPtr scheme = YlRcBarSummaryCut::cast(read->schemeIds()[0].openObject());
  ASSERT_FALSE(scheme.isNull());
  EXPECT_EQ(scheme->getBarCutId(), lying);
  EXPECT_EQ(scheme->getDescId(), id);
  EXPECT_EQ(*YlRcBarDefinition::cast(definition.openObject())->getBarSummary(), read->schemeIds());
}

}  // namespace
