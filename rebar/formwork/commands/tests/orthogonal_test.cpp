// Cuts and elements made by the formwork commands, and the orthogonal cuts of an element.
#include <cstring>
#include <vector>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "PvReoBaseExports.h"
#include "commands_env.h"

using namespace Formwork;

namespace {

// The types come in the element's own index order, so comparing the result checks where a new cut
// went as well as which cuts exist.
std::vector<int> cutTypes(const OdDbObjectId& element) {
  std::vector<int> types;
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element);
  for (OdUInt32 i = 0; i < f->lengthCut(); ++i) types.push_back(openAs<YlRcFormworkCut>((*f)[i])->getType());
  return types;
}

// The opened pointer is a temporary, so the write-open ends with the statement and the next call
// can open the cut again.
void setType(const OdDbObjectId& cut, int type) {
  openAs<YlRcFormworkCut>(cut, OdDb::kForWrite)->setType(static_cast<CutType::Type>(type));
}

// Declared before the drawing in the tests that use it: locals are destroyed in reverse order, so
// the path is held until the drawing is gone.
struct Layers {
  HeldPath layers{std::string(FORMWORK_MODS) + "/PvReoLayerManager.orx"};
};

}  // namespace

TEST(FormworkOrthogonalCuts, CompletedFromTheCutsThereAre) {
  Layers layers;
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  FormworkElementData record;
  {
    PlanElement none(db, u"N0");
    YlRcFormworkPtr f = openAs<YlRcFormwork>(none.id, OdDb::kForWrite);
    f->removeFormworkCut(none.cut);
    // Ends the write-open here, because the calls below work on the same element and an object
    // open for write can't be opened a second time.
    f.release();
    SetActualFormwork(none.id);
    EXPECT_EQ(CompleteOrthogonalCuts(record), 0) << "no cuts";
    OdDbObjectId id;
    EXPECT_FALSE(CreateCutOfType(0, id));
  }
  {
    PlanElement side(db, u"S2");
    // A new PlanElement starts with one cut of type 0, as the last block shows; retyping it to 2
    // leaves the element with a side cut alone.
    setType(side.cut, 2);
    SetActualFormwork(side.id);
    EXPECT_EQ(CompleteOrthogonalCuts(record), 1);
    EXPECT_EQ(cutTypes(side.id), (std::vector<int>{2, 0, 1})) << "0, then 1, both from the side cut";
  }
  {
    PlanElement plan(db, u"P0");
    SetActualFormwork(plan.id);
    ASSERT_EQ(CompleteOrthogonalCuts(record), 1);
    const std::vector<int> all = cutTypes(plan.id);
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));
    // The result is 1 again although nothing is added, so it says that the set is complete, not
    // that cuts were made.
    EXPECT_EQ(CompleteOrthogonalCuts(record), 1);
    EXPECT_EQ(cutTypes(plan.id), all) << "all three: unchanged";
  }
  SetActualFormwork(nullptr);
}

TEST(FormworkOrthogonalCuts, CutsThroughTheBox) {
  Layers layers;
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement plan(db, u"B1");
  SetActualFormwork(plan.id);
  Global().cutDepth = 50;
  const struct {
    // A request of 5 is not refused: it ends as a cut of type 2, just like a request of 2.
    int requested, made;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}};
  for (const auto& c : cases) {
    OdDbObjectId id;
    ASSERT_TRUE(CreateCutOfType(c.requested, id)) << c.requested;
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(id);
    EXPECT_EQ(cut->getType(), c.made) << c.requested;
    EXPECT_EQ(cut->length(), 4u) << "the box's outline halfway along the normal";
    EXPECT_DOUBLE_EQ(cut->getCutDepth(), 50);
  }
  FormworkElementData record;
  // The field is a set of bits: 0x30 has bits 4 and 5 and yields type 0, while 0x07 below fills
  // bits 0 to 2, none of which selects a view.
  record.cutTypes = 0x30;
  OdDbObjectId id;
  ASSERT_TRUE(MakeCutForView(record, id));
  EXPECT_EQ(openAs<YlRcFormworkCut>(id)->getType(), 0);
  record.cutTypes = 0x07;
  EXPECT_FALSE(MakeCutForView(record, id)) << "no view bit";
  // A box flat along the requested normal: nothing made, nothing appended.
  const size_t before = [&] {
    size_t n = 0;
    for (OdDbObjectIteratorPtr it = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject())->newIterator();
         !it->done(); it->step())
      ++n;
    return n;
  }();
  PlanElement flat(db, u"B0");
  openAs<YlRcFormwork>(flat.id, OdDb::kForWrite)->setDepth(0);
  SetActualFormwork(flat.id);
  // PlanElement appends two entities, the element and its cut; a third would be a cut left behind
  // by the failed call.
  const size_t withFlat = before + 2;
  EXPECT_FALSE(CreateCutThroughBox(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, id, 0));
  size_t after = 0;
  for (OdDbObjectIteratorPtr it = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject())->newIterator();
       !it->done(); it->step())
    ++after;
  EXPECT_EQ(after, withFlat);
  SetActualFormwork(nullptr);
}

TEST(FormworkCutCreation, TypesRelativeToTheFirstCut) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement plan(db, u"R1");
  SetActualFormwork(plan.id);
  const struct {
    int first;
    OdGeVector3d normal;
    int type;
  } cases[] = {
      {0, OdGeVector3d::kZAxis, 0}, {0, -OdGeVector3d::kYAxis, 1}, {0, OdGeVector3d::kXAxis, 2},
      {1, OdGeVector3d::kYAxis, 0}, {1, OdGeVector3d::kZAxis, 1},  {2, OdGeVector3d::kXAxis, 1},
      {2, OdGeVector3d::kZAxis, 2}, {0, OdGeVector3d(1, 1, 0), 3}, {3, OdGeVector3d::kZAxis, 3},
  };
  for (const auto& c : cases) {
    // The plan cut is only retyped, so kZAxis must give back the first type itself: 0, 1, 2 and 3
    // in the four rows that use it. The other normals are judged relative to that, so kXAxis is 2
    // from a first cut of type 0 but 1 from one of type 2.
    setType(plan.cut, c.first);
    int type = -1;
    EXPECT_TRUE(CutTypeRelativeToElement(type, c.normal));
    EXPECT_EQ(type, c.type) << c.first << " " << c.normal.x << "," << c.normal.y << "," << c.normal.z;
  }
  // No element left: the base plug-in's fall-back finds none either.
  SetActualFormwork(nullptr);
  openAs<YlRcFormwork>(plan.id, OdDb::kForWrite)->erase(true);
  int type = -1;
  EXPECT_FALSE(CutTypeRelativeToElement(type, OdGeVector3d::kZAxis));
  // A failure still writes the output: -1 becomes 3, the same type that the oblique normal (1, 1,
  // 0) gets above.
  EXPECT_EQ(type, 3);
}

TEST(FormworkCutCreation, SolidsFlatAlongTheAxisCutAtHalfTheMinimalStep) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  box->createBox(100, 40, 30);
  GlobalStruct& g = Global();
  g.solids.clear();
  g.solids.append(appendToModelSpace(db, box.get()));
  IdList out;
  SectionSolidsByType(out, 1);
  EXPECT_FALSE(out.isEmpty()) << "the section through the middle";
  // The depth is taken from the side of 30, giving 12; the side of 40 would give 16 and the side
  // of 100 would give 40.
  EXPECT_NEAR(g.cutDepth, 0.4 * 30, 1e-9);
  g.solids.clear();
  EraseEntities(out);
}

// An element that cannot be made takes its first cut with it: no cut is left without its element.
TEST(FormworkCutCreation, AnElementThatCannotBeMadeTakesItsFirstCut) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  Global().fromSolids = false;
  // No drawing to register the name in and to append to.
  const struct {
    const char16_t* name;
    bool withDrawing;
  } cases[] = {{u"D2", false}};
  for (const auto& c : cases) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    const OdDbObjectId cutId = appendToModelSpace(db, cut.get());
    cut.release();
    FormworkElementData record;
    record.cutTypes = 1;
    // Three units are the two characters of the name and its terminating null; a longer name in
    // the table needs a larger count.
    std::memcpy(record.elementName, c.name, 3 * sizeof(char16_t));
    if (!c.withDrawing) oddbHostAppServices()->setWorkingDatabase(nullptr);
    CreateElementEntity(record, cutId);
    // Put back before the check, so that a failing expectation or the end of the scratch drawing
    // doesn't meet a null working database.
    oddbHostAppServices()->setWorkingDatabase(db);
    EXPECT_TRUE(cutId.isErased()) << win::utf16ToUtf8(c.name);
  }
}
