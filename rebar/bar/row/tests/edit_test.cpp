// Row edits that change the row's definition: the shape check and the return to an ordinary row.
#include <cmath>

#include "DbBlockTableRecord.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "test_classes.h"
#include "YlRcFormworkCut.h"
#include "row_env.h"

namespace {

// Three per-bar offsets, all 100 drawing units across the row.
OdArray<OdGeVector3d>* equalOffsets() {
  auto* offsets = new OdArray<OdGeVector3d>;
  offsets->resize(3, OdGeVector3d(0, 0.1, 0));
  return offsets;
}

TEST(BarRowEdit, ShapeCheckPerBar) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = addStraightBar(db);
  const OdDbObjectId bent = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get());
  const OdDbObjectId free = addFreeStraightBar(db);
  struct Case {
    OdDbObjectId rowDefinition;
    OdArray<int32_t> indices;
    OdDbObjectId asked;
    bool expected;
  };
  const Case cases[] = {
      {straight, {}, straight, true},
      {straight, {}, bent, false},
      {straight, {}, OdDbObjectId(), true},  // a definition that cannot be opened
      {free, {0, 1}, bent, false},
      // The second bar has no sub-item entry: it has no shape of its own, and the list is not read past.
      {free, {0}, straight, false},
      {free, {}, straight, false},
  };
  for (const Case& c : cases) {
    YlRcBarRowReferencePtr row = makeRow(c.rowDefinition, {{0, 0}, {1000, 0}}, 0, {{1, 1000}}, 0);
    row->indDefArray = c.indices;
    EXPECT_EQ(row->checkOrigShape(c.asked), c.expected) << c.indices.size();
  }
  // Bars of one sub-item each: the same straight shape whatever the free length.
  YlRcBarRowReferencePtr row = makeRow(free, {{0, 0}, {1000, 0}}, 0, {{1, 1000}}, 0);
  row->indDefArray = OdArray<int32_t>({0, 1});
  EXPECT_TRUE(row->checkOrigShape(straight));
}

TEST(BarRowEdit, FreeLengthRowBackToOrdinary) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = addStraightBar(db);
  struct Case {
    bool freeDefinition;
    OdArray<int32_t> indices;
    uint8_t kind;
    Orva::ErrorStatus expected;
  };
  // Nothing to do: the row, its offsets and its path stay as they were.
  const Case refused[] = {
      {true, {1, 0, 1}, 0, 353},
      {true, {}, 0, 353},
      {true, {1, 1, 1}, 3, 353},
      {false, {1, 1, 1}, 0, 353},  // an ordinary definition, checked before the offsets change
  };
  for (const Case& c : refused) {
    YlRcBarRowReferencePtr row =
        makeRow(c.freeDefinition ? addFreeStraightBar(db) : straight, {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
    row->indDefArray = c.indices;
    row->rowKind = c.kind;
    row->offsetArray = equalOffsets();
    const auto path = pathOf(row.get());
    OdDbObjectId made;
    EXPECT_EQ(row->controlSubItem(made), c.expected) << c.indices.size();
    ASSERT_NE(row->offsetArray, nullptr);
    EXPECT_EQ(row->offsetArray->size(), 3u);
    EXPECT_EQ(row->indDefArray, c.indices);
    EXPECT_EQ(pathOf(row.get())[0].y, path[0].y);
  }

  // All bars on sub-item 1 with one offset: the offset moves into the path, the definition takes the shape.
  YlRcBarRowReferencePtr row = makeRow(addFreeStraightBar(db), {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
  row->indDefArray = OdArray<int32_t>({1, 1, 1});
  row->offsetArray = equalOffsets();
  // The first bar as drawn from its sub-item; afterwards from the ordinary shape, at the same place.
  OdGePoint3dArray drawn, now;
  ASSERT_EQ(row->getEndPoints(drawn, true, 0), 0);
  OdDbObjectId made;
  const Orva::ErrorStatus st = row->controlSubItem(made);
  ASSERT_TRUE(st == 0 || st == 31) << st;
  ASSERT_EQ(row->getEndPoints(now, true, -1), 0);
  ASSERT_EQ(now.size(), drawn.size());
  for (unsigned i = 0; i < now.size(); ++i)
    EXPECT_TRUE(now[i].isEqualTo(drawn[i], OdGeTol(1e-6))) << i << ": " << now[i].x << " " << drawn[i].x;
  EXPECT_EQ(row->offsetArray, nullptr);
  EXPECT_TRUE(row->indDefArray.isEmpty());
  EXPECT_NEAR(std::fabs(pathOf(row.get())[0].y), 100.0, 1e-9);
  PvReoDbObjectPointer<YlRcBarDefinition> def(row->barDefinitionId, OdDb::kForRead);
  ASSERT_EQ(def.openStatus(), eOk);
  EXPECT_FALSE(def.object()->isFreeLengthItem());
  EXPECT_NEAR(def.object()->getLength(false, false, false, -1), 2.0, 1e-9);
}

TEST(BarRowEdit, EveryRowOfTheDefinitionInItsCutsBecomesOrdinary) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId free = addFreeStraightBar(db);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  YlRcBarDefinition::cast(free.safeOpenObject(OdDb::kForWrite))->appendFormworkCut(cutId);
  OdDbObjectId ids[2];
  for (OdDbObjectId& id : ids) {
    YlRcBarRowReferencePtr row = makeRow(free, {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
    row->indDefArray = OdArray<int32_t>({1, 1, 1});
    row->formworkCutId = cutId;
    id = space->appendOdDbEntity(row.get());
    cut->appendBarReference(id);
  }
  cut.release();
  OdDbObjectId made;
  Orva::ErrorStatus st;
  {
    PvReoDbObjectPointer<YlRcBarRowReference> first(ids[0], OdDb::kForWrite);
    ASSERT_EQ(first.openStatus(), eOk);
    st = first.object()->controlSubItem(made);
  }
  ASSERT_TRUE(st == 0 || st == 31) << st;
  PvReoDbObjectPointer<YlRcBarRowReference> first(ids[0], OdDb::kForRead);
  PvReoDbObjectPointer<YlRcBarRowReference> second(ids[1], OdDb::kForRead);
  ASSERT_EQ(second.openStatus(), eOk);
  EXPECT_TRUE(second.object()->indDefArray.isEmpty());
  EXPECT_EQ(second.object()->barDefinitionId, first.object()->barDefinitionId);
  OdGeMatrix3d a, b;
  ASSERT_EQ(first.object()->getMatrix(0, a), 0);
  ASSERT_EQ(second.object()->getMatrix(0, b), 0);
  EXPECT_TRUE(a.isEqualTo(b));
}

TEST(BarRowEdit, DefinitionChange) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId first = addStraightBar(db), second = addStraightBar(db);
  struct Case {
    std::initializer_list<PathVertex> path;
    Orva::ErrorStatus expected;
    OdDbObjectId definitionAfter;
  };
  // A row without a path has no bar to measure the change at: it keeps its definition.
  const Case cases[] = {
      {{{0, 0}, {1000, 0}}, 0, second},
      {{}, 5, first},
  };
  for (const Case& c : cases) {
    YlRcBarRowReferencePtr row = makeRow(first, c.path, 0, {{2, 500}}, 0);
    const auto path = pathOf(row.get());
    const auto groups = groupsOf(row.get());
    EXPECT_EQ(row->changeDefAndForm(second, OdGeMatrix3d::kIdentity), c.expected);
    EXPECT_EQ(row->barDefinitionId, c.definitionAfter);
    // The same shape under another mark: the bars stay where they were.
    const auto now = pathOf(row.get());
    ASSERT_EQ(now.size(), path.size());
    for (size_t i = 0; i < path.size(); ++i) {
      EXPECT_NEAR(now[i].x, path[i].x, 1e-9);
      EXPECT_NEAR(now[i].y, path[i].y, 1e-9);
    }
    EXPECT_EQ(groupsOf(row.get()), groups);
  }
}

// The protected definition maker, reached from a derived class.
struct SingleBars : YlRcBarRowReference {
  static Orva::ErrorStatus make(YlRcBarRowReference* row, int& mark, unsigned short bar, OdDbObjectId& id) {
    OdGeMatrix3d align;
    OdGeVector3d shift;
    int c1 = 1, c2 = -1, c3 = -1;
    return (row->*(&SingleBars::newBarDef))(mark, bar, id, &c1, &c2, &c3, align, shift, nullptr);
  }
};

TEST(BarRowEdit, DefinitionOfOneBar) {
  ScratchDrawing drawing;
  const OdDbObjectId free = addFreeStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(free, {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
  // Only the first bar has a sub-item entry; the others take the definition's own shape.
  row->indDefArray = OdArray<int32_t>({1});
  struct Case {
    unsigned short bar;
    double length;
  };
  const Case cases[] = {{0, 2.0}, {2, 1.0}};
  for (const Case& c : cases) {
    int mark = 0;
    OdDbObjectId id;
    ASSERT_EQ(SingleBars::make(row.get(), mark, c.bar, id), 0) << c.bar;
    EXPECT_EQ(mark, -1);  // the caller's next increment asks for a fresh number again
    PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
    ASSERT_EQ(def.openStatus(), eOk);
    EXPECT_NE(id, free);
    EXPECT_FALSE(def.object()->isFreeLengthItem());
    EXPECT_NEAR(def.object()->getLength(false, false, false, -1), c.length, 1e-9) << c.bar;
  }
}

TEST(BarRowEdit, SingleBarFromARow) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId straight = addStraightBar(db);
  struct Case {
    OdDbObjectId definition;
    bool sharesDefinition;
  };
  const Case cases[] = {{straight, true}, {addFreeStraightBar(db), false}};
  for (const Case& c : cases) {
    YlRcBarRowReferencePtr row = makeRow(c.definition, {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
    row->indDefArray = OdArray<int32_t>({1, 1, 1});
    OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    row->formworkCutId = space->appendOdDbEntity(cut.get());
    OdDbObjectId id;
    ASSERT_EQ(row->newRefFromRow({500, 0, 0}, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 1,
                                 id),
              0);
    PvReoDbObjectPointer<YlRcBarReference> single(id, OdDb::kForRead);
    ASSERT_EQ(single.openStatus(), eOk);
    EXPECT_EQ(single.object()->barDefinitionId == c.definition, c.sharesDefinition);
    OdArray<OdDbObjectId> listed;
    YlRcFormworkCut::cast(row->formworkCutId.safeOpenObject())->getReferenceIdArray(listed);
    EXPECT_TRUE(listed.contains(id));
    if (c.sharesDefinition) continue;
    PvReoDbObjectPointer<YlRcBarDefinition> own(single.object()->barDefinitionId, OdDb::kForRead);
    ASSERT_EQ(own.openStatus(), eOk);
    EXPECT_FALSE(own.object()->isFreeLengthItem());
    EXPECT_NEAR(own.object()->getLength(false, false, false, -1), 2.0, 1e-9);
  }
}

// A row dimension that keeps the matrix it was last told to follow.
class DimensionBase : public YlTzEntity {
public:
  TEST_ENTITY_OVERRIDES
};
class FollowingDimension : public DimensionBase {
  ODRX_DECLARE_MEMBERS(FollowingDimension);

public:
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
};
ODRX_DXF_DEFINE_MEMBERS(FollowingDimension, YlTzEntity, DBOBJECT_CONSTR, 31, 1, 0, u"FOLLOWINGDIMENSION", u"Tests")
OdGeMatrix3d g_followed;
int g_told = 0;
void FollowingDimension::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  ++g_told;
  if (changed && data && !data->isEmpty()) g_followed = *static_cast<const OdGeMatrix3d*>((*data)[0]);
}
OdResult DimensionBase::dwgInFields(OdDbDwgFiler* filer) { return YlTzEntity::dwgInFields(filer); }
void DimensionBase::dwgOutFields(OdDbDwgFiler* filer) const { YlTzEntity::dwgOutFields(filer); }
OdResult DimensionBase::dxfInFields(OdDbDxfFiler* filer) { return YlTzEntity::dxfInFields(filer); }
void DimensionBase::dxfOutFields(OdDbDxfFiler* filer) const { YlTzEntity::dxfOutFields(filer); }

TEST(BarRowEdit, RowDimensionsFollowAMoveInTheirCut) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  static bool registered = false;
  if (!registered) FollowingDimension::rxInit(), registered = true;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdSmartPtr<FollowingDimension> dimension = FollowingDimension::createObject();
  OdArray<OdDbObjectId> dimensions;
  dimensions.append(space->appendOdDbEntity(dimension.get()));
  dimension.release();
  // The cut view turns the model a quarter about Z and moves it 100 along X.
  const OdGeMatrix3d view =
      OdGeMatrix3d::translation({100, 0, 0}) * OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis);
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setCutMatrix(view);
  cut->setDimIdArray(dimensions);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  cut.release();
  // A cut without dimensions and an id that does not open are passed over.
  YlRcBarCutPtr bare = YlRcBarCut::createObject();
  const OdDbObjectId bareId = space->appendOdDbEntity(bare.get());
  bare.release();
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(db), {{0, 0}, {1000, 0}}, 0, {{2, 500}}, 0);
  row->appendBarCutId(bareId);
  row->appendBarCutId(cutId);
  space->appendOdDbEntity(row.get());
  g_told = 0;
  row->adaptRowDescFromRef(OdGeVector3d(0, 30, 0));
  EXPECT_EQ(g_told, 1);
  // In the cut the move along Y of the model is a move of -30 along X.
  EXPECT_TRUE(g_followed.isEqualTo(OdGeMatrix3d::translation({-30, 0, 0}))) << g_followed.translation().x;
}

}  // namespace
