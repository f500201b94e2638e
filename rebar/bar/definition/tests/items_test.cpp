// Mark lists and the lookups by mark.
#include "DbDictionary.h"
#include "DbMemoryFiler.h"
#include "definition_env.h"

namespace {

void setMarks(YlRcBarItems& items, std::initializer_list<int32_t> marks) {
  ASSERT_EQ(items.removeAllItems(), 0);
  for (int32_t m : marks) ASSERT_EQ(items.appendItem(m), 0);
}

TEST(BarItems, AFreshDrawingGetsTheDictionaryAndAnEmptyList) {
  ScratchDrawing drawing;
  OdDbObjectId id;
  EXPECT_EQ(GetBarDefinitionIdByName(u"12", id), 37);
  EXPECT_EQ(GetBarDefinitionIdByName(u"", id), 26);
  EXPECT_EQ(GetBarDefinitionIdInDatabase(u"12", id, nullptr), 122);
  YlRcBarItems items(drawing.get());
  EXPECT_FALSE(items.getDictId().isNull());
  int32_t last = 0;
  EXPECT_EQ(items.getLastItem(last), 145);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(GetBarDefinitionIdByName(u"ITEMS", id), 0);
  EXPECT_EQ(id, items.getItemsId());
  EXPECT_EQ(GetBarDefinitionIdByNumber(12, id), 26);
}

TEST(BarItems, GapWalkOverOneTwoThreeFiveSixNine) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  setMarks(items, {1, 2, 3, 5, 6, 9});
  struct Step {
    Orva::ErrorStatus (YlRcBarItems::*walk)(int32_t&, int32_t&);
    Orva::ErrorStatus status;
    int32_t first, count;
  };
  const Step steps[] = {{&YlRcBarItems::getFirstSpace, 0, 4, 1},  {&YlRcBarItems::getNextSpace, 0, 7, 2},
                        {&YlRcBarItems::getNextSpace, 138, -1, -1}, {&YlRcBarItems::getPrevSpace, 0, 4, 1},
                        {&YlRcBarItems::getPrevSpace, 138, -1, -1}, {&YlRcBarItems::getLastSpace, 0, 7, 2}};
  for (const Step& s : steps) {
    int32_t first = 0, count = 0;
    EXPECT_EQ((items.*s.walk)(first, count), s.status);
    EXPECT_EQ(first, s.first);
    EXPECT_EQ(count, s.count);
  }
  setMarks(items, {3, 4});
  int32_t first = 0, count = 0;
  EXPECT_EQ(items.getFirstSpace(first, count), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(items.cursor(), 0);
  EXPECT_EQ(items.getLastSpace(first, count), 138);
}

TEST(BarItems, AppendKeepsTheListAscendingAndEachMarkOnce) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  struct Case {
    int32_t mark;
    OdArray<int32_t> expected;
  };
  setMarks(items, {1, 3, 5});
  OdArray<int32_t> want;
  for (int32_t m : {1, 3, 4, 5}) want.append(m);
  EXPECT_EQ(items.appendItem(4), 0);
  EXPECT_EQ(items.items(), want);
  for (int32_t again : {5, 3, 4, 0, -2}) {
    EXPECT_EQ(items.appendItem(again), 0);
    EXPECT_EQ(items.items(), want) << again;
  }
  setMarks(items, {1, 3});
  EXPECT_EQ(items.removeItem(2), 138);
  setMarks(items, {});
  EXPECT_EQ(items.removeItem(2), 145);
}

TEST(BarItems, MergeTakesTheNextMarkAndRepairKeepsTheDictionaryKey) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  setMarks(items, {7, 12});
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
  bar->setNrItemSimple(u"7");
  OdDbObjectId id;
  ASSERT_EQ(items.mergeDef(bar.get(), id), 0);
  EXPECT_EQ(OdString(bar->getNrItem()), OdString(u"13"));
  OdDbObjectId found;
  EXPECT_EQ(GetBarDefinitionIdByName(u"13", found), 0);
  EXPECT_EQ(found, id);

  // The definition under "13" says 20; the list lost 12's definition.
  bar->setNrItemSimple(u"20");
  bar->downgradeOpen();
  bar.release();
  {
    // The drawing's reference and the one open pointer: how the mark code tells a single open.
    OdDbObjectPtr once = id.openObject(OdDb::kForRead);
    EXPECT_EQ(once->numRefs(), 2);
  }
  items.checkItemsArray();
  OdArray<int32_t> want;
  want.append(13);
  EXPECT_EQ(items.items(), want);
  YlRcBarDefinitionPtr stored = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
  EXPECT_EQ(OdString(stored->getNrItem()), OdString(u"13"));
}

// Record: Int32 byte length, then the marks; a length that lies leaves the list as it was.
TEST(BarItems, ListRecordRoundTripsAndRefusesBadLengths) {
  YlRcBarItemsDefPtr list = YlRcBarItemsDef::createObject();
  for (int32_t m : {1, 2, 300}) list->items.append(m);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  list->dwgOutFields(f.get());
  YlRcBarItemsDefPtr back = YlRcBarItemsDef::createObject();
  f->setData(f->data());
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_EQ(back->items, list->items);

  for (int32_t length : {-4, 6, 400}) {
    OdDbMemoryFilerPtr bad = OdDbMemoryFiler::createObject();
    bad->setStrict(true);
    list->YlRcObject::dwgOutFields(bad.get());
    bad->wrInt32(length);
    const OdUInt8 bytes[8] = {9, 0, 0, 0, 10, 0, 0, 0};
    bad->wrBytes(bytes, 8);
    bad->setData(bad->data());
    EXPECT_EQ(back->dwgInFields(bad.get()), eInvalidInput) << length;
    EXPECT_EQ(back->items, list->items);
  }
}

}  // namespace
