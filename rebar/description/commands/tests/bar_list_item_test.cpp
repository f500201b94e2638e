// The bar list item of a pick: the orientation class of a cut or a reference, the sizes of each, material,
// name and mark, and what is no bar.
#include <memory>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "SelectByCrossing.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "row_fixture.h"
#include "yard_rings.h"

namespace {

class BarListItems : public ::testing::Test {
protected:
  void SetUp() override { loadDimensionModules(); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId definition(const char16_t* mark, const char16_t* name = nullptr) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1.5, 0, 0}}, 0.012);
    bar->setNrItemSimple(mark);
    if (name) bar->setName(name);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(drawing.get()).mergeDef(bar.get(), id), 0);
    return id;
  }
  // A reference whose placement Z is the vector.
  OdDbObjectId reference(const OdDbObjectId& def, const OdGeVector3d& z = OdGeVector3d::kZAxis) {
    const OdGeVector3d x = z.perpVector().normal();
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), x, z.crossProduct(x), z, OdDbObjectId(), def, YlRcCoverArray(),
                                         1.0),
                    kOdRxObjAttach);
    return append(OdDbEntity::cast(r).get());
  }
  // A single cut whose bar's Z is the vector.
  OdDbObjectId single(const OdDbObjectId& def, const OdGeVector3d& z) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    const OdGeVector3d x = z.perpVector().normal();
    OdGeMatrix3d frame;
    frame.setCoordSystem(OdGePoint3d(), x, z.crossProduct(x), z);
    cut->setCutMatrixC(frame);
    cut->setRefId(reference(def));
    return append(cut.get());
  }
  // A row cut of two bars placed with the Z.
  OdDbObjectId row(const OdDbObjectId& def, const OdGeVector3d& z) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    const OdGeVector3d x = z.perpVector().normal();
    OdGeMatrix3d placement;
    placement.setCoordSystem(OdGePoint3d(), x, z.crossProduct(x), z);
    OdArray<OdGeMatrix3d> matrices;
    OdArray<bool> inCut;
    for (double at : {0.0, 0.2}) {
      matrices.append(OdGeMatrix3d::translation(OdGeVector3d(at, 0, 0)) * placement);
      inCut.append(true);
    }
    cut->setTransMatrixArray(matrices, inCut);
    cut->setRefId(reference(def));
    return append(cut.get());
  }
  // What GetBarListItem gave: its result and the item (owned here).
  struct Built {
    int32_t result;
    std::unique_ptr<BarListItem> item;
  };
  Built item(const OdDbObjectId& id) {
    OdDbObjectPtr object = id.safeOpenObject();
    BarListItem* made = reinterpret_cast<BarListItem*>(1);
    const int32_t result = GetBarListItem(object.get(), made);
    return {result, std::unique_ptr<BarListItem>(made)};
  }
  ScratchDrawing drawing;
};

}  // namespace

// Cut classes 1 to 5 give 0, 1, 2, 0, 1; a reference by its placement Z against the user Z.
TEST_F(BarListItems, Orientations) {
  const OdDbObjectId def = definition(u"4");
  const OdGeVector3d oblique = OdGeVector3d(1, 0, 1).normal();
  struct Case {
    const char* what;
    OdDbObjectId id;
    int32_t orientation;
  } cases[] = {
      {"single cut across", single(def, OdGeVector3d::kXAxis), 0},
      {"single cut along Z", single(def, OdGeVector3d::kZAxis), 1},
      {"single cut oblique", single(def, oblique), 2},
      {"row cut across", row(def, OdGeVector3d::kYAxis), 0},
      {"row cut along Z", row(def, OdGeVector3d::kZAxis), 1},
      {"reference along Z", reference(def), 1},
      {"reference in the plane", reference(def, OdGeVector3d::kXAxis), 0},
      {"reference oblique", reference(def, oblique), 2},
  };
  for (const Case& c : cases) {
    Built b = item(c.id);
    ASSERT_EQ(b.result, 0) << c.what;
    ASSERT_TRUE(b.item) << c.what;
    EXPECT_EQ(b.item->kind, 0) << c.what;
    EXPECT_EQ(b.item->orientation, c.orientation) << c.what;
    EXPECT_EQ(b.item->mark, 4) << c.what;
  }
}

// A cut holds the stored sizes x 1000, a reference the ones the units give; the texts are copies.
TEST_F(BarListItems, SizesMaterialAndName) {
  const OdDbObjectId def = definition(u"7", u"Stirrup");
  Built cut = item(single(def, OdGeVector3d::kZAxis));
  Built ref = item(reference(def));
  ASSERT_EQ(cut.result, 0);
  ASSERT_EQ(ref.result, 0);
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(def.safeOpenObject());
  EXPECT_DOUBLE_EQ(cut.item->diameter, d->getBarDiameter() * 1000);
  EXPECT_DOUBLE_EQ(cut.item->length, d->getLength(true, true, false, 0) * 1000);
  double diameter = d->getBarDiameter(), length = d->getLength(true, true, false, 0);
  UnitsAndInputs units;
  units.rozmerProNacteni(&diameter, nullptr, -1, 0);
  units.rozmerProNacteni(&length, nullptr, -1, 0);
  EXPECT_DOUBLE_EQ(ref.item->diameter, diameter);
  EXPECT_DOUBLE_EQ(ref.item->length, length);
  for (const Built* b : {&cut, &ref}) {
    ASSERT_NE(b->item->name, nullptr);
    EXPECT_EQ(std::u16string(b->item->name), u"Stirrup");
    EXPECT_NE(b->item->name, d->getName());
    EXPECT_EQ(std::u16string(b->item->material ? b->item->material : u""),
              std::u16string(d->getBarMaterial() ? d->getBarMaterial() : u""));
  }
  cut.item->setName(nullptr);
  EXPECT_EQ(cut.item->name, nullptr);
  cut.item->setMaterial(u"B500B");
  EXPECT_EQ(std::u16string(cut.item->material), u"B500B");
}

// In a drawing in millimetres the reference's sizes are the cut's; in metres only the cut's keep x 1000.
TEST_F(BarListItems, SizesInTheDrawingsUnits) {
  const OdDbObjectId def = definition(u"7");
  UnitsAndInputs units;
  TZDataStore* settings = units.getSettingPtr();
  ASSERT_NE(settings, nullptr);
  struct Restore {
    TZDataStore* store;
    double units;
    ~Restore() { store->common.Units = units; }
  } restore{settings, settings->common.Units};
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(def.safeOpenObject());
  const double length = d->getLength(true, true, false, 0);
  for (const double factor : {1000.0, 1.0}) {
    SCOPED_TRACE(factor);
    settings->common.Units = factor;
    Built cut = item(single(def, OdGeVector3d::kZAxis));
    Built ref = item(reference(def));
    ASSERT_TRUE(cut.item && ref.item);
    EXPECT_NEAR(cut.item->diameter, 12.0, 1e-9);
    EXPECT_NEAR(cut.item->length, length * 1000.0, 1e-9);
    EXPECT_NEAR(ref.item->diameter, 0.012 * factor, 1e-9);
    EXPECT_NEAR(ref.item->length, length * factor, 1e-9);
  }
}

// A cut of a yard definition gives the mark of the base it is cut from; its sizes are the yard's.
TEST_F(BarListItems, YardCutGivesItsBasesMark) {
  const OdDbObjectId base = definition(u"9");
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {2, 0, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.016, u"B500B",
                                                          0.0, 0.0, 0.0, u"3", 0, -1, true, -1, 0, u"Y", -1, -1),
                                kOdRxObjAttach);
  yard->solveBar(true, false);
  yard->setBaseId(base);
  const OdDbObjectId yardId = drawing.get()->addOdDbObject(yard.get());
  Built b = item(single(yardId, OdGeVector3d::kZAxis));
  ASSERT_EQ(b.result, 0);
  EXPECT_EQ(b.item->mark, 9);
  EXPECT_DOUBLE_EQ(b.item->diameter, 16);
}

// "A1" reads as mark 0; a line is no bar (12, no item); a cut whose definition does not open gives the
// open status and no item; the list finds a mark.
TEST_F(BarListItems, WhatIsNoItem) {
  EXPECT_EQ(item(single(definition(u"A1"), OdGeVector3d::kZAxis)).item->mark, 0);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  Built l = item(append(line.get()));
  EXPECT_EQ(l.result, 12);
  EXPECT_EQ(l.item, nullptr);
  YlRcBarCutPtr orphan = YlRcBarCut::createObject();
  Built o = item(append(orphan.get()));
  EXPECT_NE(o.result, 0);
  EXPECT_NE(o.result, 12);
  EXPECT_EQ(o.item, nullptr);

  OdArray<BarListItem*> items;
  BarListItem a, b;
  a.mark = 3;
  b.mark = 5;
  items.append(&a);
  items.append(&b);
  EXPECT_TRUE(IsMarkInBarList(5, items));
  EXPECT_FALSE(IsMarkInBarList(4, items));
  EXPECT_FALSE(IsMarkInBarList(0, OdArray<BarListItem*>()));
}

// A yard ring's bar crosses as the mark of the base listing the ring, read back too (its record names no
// base); a ring no base lists, also once U took back its join, as a mark of its own: left out before.
TEST_F(BarListItems, AYardRingsBarCrossesAsTheMarkListingItOrItsOwn) {
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId base = yardrings::fileBase(db, u"12");
  const OdDbObjectId listed = yardrings::fileRing(db, u"1", base), loose = yardrings::fileRing(db, u"2");
  const OdDbObjectId listedBar = reference(listed), looseBar = reference(loose);
  const auto markOf = [&](const OdDbObjectId& bar) {
    Built b = item(bar);
    return b.result == 0 && b.item ? b.item->mark : -b.result;
  };
  EXPECT_EQ(markOf(listedBar), 12);
  EXPECT_EQ(markOf(looseBar), 2);
  OdDbDatabasePtr back = yardrings::readBack(db);
  EXPECT_EQ(markOf(yardrings::in(back.get(), listedBar)), 12);
  yardrings::joinAndUndo(base, loose);
  EXPECT_EQ(markOf(looseBar), 2);
}
