// The layout storage: the limit of created layouts, pasting under free "Copy of" names, deleting by id
// with refusals kept silent, and renaming so that the new name finds the layout.
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "LayoutDictionaryStorage.h"
#include "storage_fixture.h"

namespace {

// Every test drives a LayoutDictionaryStorage over a drawing and then reads the layouts back, by
// name, id or count, so that a refused or silent call is judged by what it left in the dictionary.
// A fresh drawing is expected to start with Model and Layout1, and the expected names and counts
// build on these two.
class Layouts : public StorageTest {
protected:
  // Sorting makes the comparison independent of the dictionary's own order, so expected lists must
  // be written in code unit order: "Copy of" names, then Layout1, Model, Plan.
  static std::vector<std::u16string> names(LayoutDictionaryStorage& storage) {
    OdDbObjectIdArray ids;
    storage.getRecordIds(ids);
    std::vector<std::u16string> out;
    for (const OdDbObjectId& id : ids) out.push_back(storage.getRecordName(id.safeOpenObject()).c_str());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Layouts, CreatesUpToTheLimit) {
  LayoutDictionaryStorage storage(a, 5);
  EXPECT_EQ(storage.getRecordCount(), 2);  // Model and Layout1
  // The loop runs from 2 to 253 and adds 252 layouts to the two already there: 254, one short of
  // the limit.
  for (int i = 2; i < 254; ++i)
    ASSERT_FALSE(storage.createNamedRecord(OdString().format(u"L%d", i)).isNull()) << i;
  ASSERT_EQ(storage.getRecordCount(), 254);
  EXPECT_FALSE(storage.createNamedRecord(u"Last").isNull());
  EXPECT_EQ(storage.getRecordCount(), 255);
  // The limit of 255 counts Model too. A refusal is a null id, and the refused name must not stay
  // behind in the dictionary.
  EXPECT_TRUE(storage.createNamedRecord(u"Over").isNull());
  EXPECT_FALSE(storage.hasRecordName(u"Over"));
  EXPECT_TRUE(storage.addRecord(OdDbLayout::createObject().get()).isNull());
}

TEST_F(Layouts, PastesUnderFreeNames) {
  LayoutDictionaryStorage target(a, 5);
  // Occupies the first free name, so the pasted Layout1 has to move on to number 2.
  target.createNamedRecord(u"Copy of Layout1 (1)");
  target.createNamedRecord(u"Plan");
  LayoutDictionaryStorage source(b, 5);
  const OdDbObjectId plan = source.createNamedRecord(u"Plan");
  {
    // Something on the source's Plan, to see that it travels.
    OdDbLayoutPtr layout = plan.safeOpenObject();
    OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr edge = OdDbLine::createObject();
    edge->setEndPoint(OdGePoint3d(10, 10, 0));
    block->appendOdDbEntity(edge);
  }
  OdDbObjectId secondPlan;
  {
    // Another layout named Plan in a third drawing.
    OdDbDatabasePtr c = OdDbDatabase::create();
    LayoutDictionaryStorage third(c, 5);
    secondPlan = third.createNamedRecord(u"Plan");
    OdDbObjectIdArray ids;
    // The order of the ids decides the numbering: the source's Plan comes before the third
    // drawing's and so becomes "Copy of Plan (1)", the one opened below to look for the line.
    ids.append(source.getRecordId(u"Layout1"));
    ids.append(plan);
    ids.append(secondPlan);
    EXPECT_EQ(target.copyRecords(ids), 5100);
  }
  EXPECT_EQ(names(target), (std::vector<std::u16string>{u"Copy of Layout1 (1)", u"Copy of Layout1 (2)",
                                                        u"Copy of Plan (1)", u"Copy of Plan (2)", u"Layout1",
                                                        u"Model", u"Plan"}));
  OdDbLayoutPtr copy = target.getRecordId(u"Copy of Plan (1)").safeOpenObject();
  OdDbBlockTableRecordPtr block = copy->getBlockTableRecordId().safeOpenObject();
  EXPECT_FALSE(block->newIterator()->done());
  EXPECT_EQ(target.copyRecords(OdDbObjectIdArray()), -5001);
}

TEST_F(Layouts, DeletesByIdAndSwallowsRefusals) {
  LayoutDictionaryStorage storage(a, 5);
  const OdDbObjectId two = storage.createNamedRecord(u"Two");
  const OdDbObjectId three = storage.createNamedRecord(u"Three");
  OdDbObjectIdArray ids;
  ids.append(two);
  // A null id in the middle must not stop the layouts after it from being deleted. The result is
  // still 3 though only two layouts go, so it is no count of erased layouts.
  ids.append(OdDbObjectId());
  ids.append(three);
  EXPECT_EQ(storage.deleteRecords(ids), 3);
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"Layout1", u"Model"}));
  storage.deleteRecordByName(u"Model");    // refused: the model layout
  storage.deleteRecordByName(u"Layout1");  // refused: the last paper layout
  storage.deleteRecordByName(u"Nothing");
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"Layout1", u"Model"}));
}

TEST_F(Layouts, DeletingTheFirstPaperLayoutHandsThePaperSpaceOn) {
  LayoutDictionaryStorage storage(a, 5);
  const OdDbObjectId next = storage.createNamedRecord(u"Next");
  // Kept from before the deletion, because the same block must afterwards be the drawing's paper
  // space under the name *Paper_Space.
  OdDbObjectId nextBlock;
  {
    OdDbLayoutPtr layout = next.safeOpenObject();
    nextBlock = layout->getBlockTableRecordId();
  }
  storage.deleteRecordByName(u"Layout1");
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"Model", u"Next"}));
  EXPECT_EQ(a->getPaperSpaceId(), nextBlock);
  OdDbBlockTableRecordPtr block = nextBlock.safeOpenObject();
  EXPECT_EQ(block->getName(), OdString(u"*Paper_Space"));
  // Reading the saved file shows that the handover is in the drawing itself and not just in the
  // open database.
  OdDbDatabasePtr again = saveAndReopen(a, "layouts.dwg");
  LayoutDictionaryStorage reread(again, 5);
  EXPECT_EQ(names(reread), (std::vector<std::u16string>{u"Model", u"Next"}));
}

TEST_F(Layouts, RenamedLayoutIsFoundByItsNewName) {
  LayoutDictionaryStorage storage(a, 5);
  // The id is taken under the old name; a rename must keep it, so the layout is the same object
  // and not a copy.
  const OdDbObjectId layout = storage.getRecordId(u"Layout1");
  storage.renameRecordByName(u"Layout1", u"Sheet");
  storage.renameRecordByName(u"Absent", u"Other");
  EXPECT_EQ(storage.getRecordId(u"Sheet"), layout);
  EXPECT_FALSE(storage.hasRecordName(u"Layout1"));
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"Model", u"Sheet"}));
  EXPECT_TRUE(storage.hasRecord(layout));
  // An id that is valid in the same drawing but belongs to a layer is not a record of this
  // storage.
  EXPECT_FALSE(storage.hasRecord(a->getLayerZeroId()));
}

}  // namespace
