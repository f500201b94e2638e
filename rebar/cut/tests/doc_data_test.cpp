// The change record of a document: command names as the plug-in compares them, the item records and the
// lists that note each object once.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DbBlockTableRecord.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlRcFormworkCut2d.h"
#include "definition_env.h"

namespace {

TEST(DocData, CommandNamesAreNormalised) {
  struct Case {
    const char16_t* name;
    const char16_t* stored;  // null: none
  } cases[] = {{u"_move", u"MOVE"}, {u"move", u"MOVE"}, {u"__x", u"_X"}, {u"", u""}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    DocNameItem item;
    item.setText(c.name);
    if (!c.stored) {
      EXPECT_EQ(item.getText(), nullptr);
      EXPECT_EQ(item.compareText(u"ERASE"), -1);
      EXPECT_EQ(item.compareText(u""), -1);
      continue;
    }
    ASSERT_NE(item.getText(), nullptr);
    EXPECT_EQ(std::u16string(item.getText()), c.stored);
    EXPECT_EQ(item.compareText(c.stored), 0);
    EXPECT_EQ(NormaliseCommandName(c.name), c.stored);
  }
  DocNameItem move;
  move.setText(u"move");
  EXPECT_NE(move.compareText(u"move"), 0);  // the stored name is compared as it stands
  // A copy owns its own text.
  DocNameItem copy(move);
  move.setText(u"erase");
  EXPECT_EQ(copy.compareText(u"MOVE"), 0);
  copy = move;
  move.clearText();
  EXPECT_EQ(copy.compareText(u"ERASE"), 0);
  EXPECT_EQ(move.getText(), nullptr);
}

class DocDataIds : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId newCut() {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(YlRcBarCut::createObject().get());
  }
  ScratchDrawing drawing;
};

TEST_F(DocDataIds, ItemsAndTheirCopies) {
  const OdDbObjectId a = newCut(), b = newCut(), view = newCut();
  DocIdPairItem pair(a);
  EXPECT_TRUE(pair.erased);
  pair.setText(u"_erase");
  pair.cutViewId = view;
  const DocIdPairItem copy(pair);
  EXPECT_TRUE(copy.cutViewId.isNull());
  EXPECT_EQ(copy.objectId, a);
  EXPECT_EQ(copy.compareText(u"ERASE"), 0);
  DocIdPairItem assigned(b);
  assigned.cutViewId = view;
  assigned = pair;
  EXPECT_TRUE(assigned.cutViewId.isNull());
  EXPECT_TRUE(assigned == pair);
  EXPECT_FALSE(DocIdPairItem(b) == pair);
  EXPECT_TRUE(DocIdPairItem() == DocIdPairItem());

  DocIdListItem list;
  list.ownerId = view;
  EXPECT_EQ(list.addEntry(OdDbObjectId(), true), -1);
  EXPECT_EQ(list.addEntry(a, true), 0);
  EXPECT_EQ(list.addEntry(b, true), 1);
  EXPECT_EQ(list.addEntry(a, false), 0);  // only its flag changes
  ASSERT_EQ(list.entryIds.length(), 2u);
  ASSERT_EQ(list.entryFlags.length(), 2u);
  EXPECT_FALSE(list.entryFlags[0]);
  EXPECT_TRUE(list.entryFlags[1]);
  DocIdListItem other;
  EXPECT_FALSE(other == list);
  other.ownerId = view;
  EXPECT_TRUE(other == list);
  EXPECT_TRUE(DocIdListItem() == DocIdListItem());
}

TEST_F(DocDataIds, ListsNoteEachObjectOnce) {
  const OdDbObjectId a = newCut(), b = newCut(), owner = newCut();
  YlRcDocData data;
  YlRcDocData::DocEraseRecords& records = data.eraseRecords;
  EXPECT_EQ(records.addErasedCutView(OdDbObjectId()), -1);
  EXPECT_EQ(records.addErasedCutView(a), 0);
  EXPECT_EQ(records.addErasedCutView(a), -1);
  EXPECT_EQ(records.erasedCutViews.length(), 1u);
  EXPECT_EQ(records.addBarReferenceToErase(OdDbObjectId()), -1);
  EXPECT_EQ(records.addBarReferenceToErase(b), 0);
  EXPECT_EQ(records.addBarReferenceToErase(b), -1);

  // A cut erased, then brought back: one record, the flag the last, the name the first.
  DocIdPairItem erased(a);
  erased.setText(u"ERASE");
  EXPECT_EQ(records.addBarCutErase(erased), 0);
  DocIdPairItem back(a);
  back.erased = false;
  back.setText(u"U");
  EXPECT_EQ(records.addBarCutErase(back), 0);
  ASSERT_EQ(records.erasedBarCuts.length(), 1u);
  EXPECT_FALSE(records.erasedBarCuts[0].erased);
  EXPECT_EQ(records.erasedBarCuts[0].compareText(u"ERASE"), 0);
  EXPECT_EQ(records.addBarCutErase(DocIdPairItem(b)), 1);

  // The notes of one owner gather in one record, for each of the three kinds.
  using Add = int (YlRcDocData::DocEraseRecords::*)(const OdDbObjectId&, const OdDbObjectId&, bool);
  const struct {
    Add add;
    OdArray<DocIdListItem> YlRcDocData::DocEraseRecords::*notes;
  } kinds[] = {{&YlRcDocData::DocEraseRecords::addDescriptionNote, &YlRcDocData::DocEraseRecords::descriptionNotes},
               {&YlRcDocData::DocEraseRecords::addBarReferenceNote, &YlRcDocData::DocEraseRecords::barReferenceNotes},
               {&YlRcDocData::DocEraseRecords::addCutViewNote, &YlRcDocData::DocEraseRecords::cutViewNotes}};
  for (const auto& kind : kinds) {
    EXPECT_EQ((records.*kind.add)(OdDbObjectId(), a, true), -1);
    EXPECT_EQ((records.*kind.add)(owner, a, true), 0);
    EXPECT_EQ((records.*kind.add)(owner, b, false), 0);
    EXPECT_EQ((records.*kind.add)(b, a, true), 1);
    const OdArray<DocIdListItem>& notes = records.*kind.notes;
    ASSERT_EQ(notes.length(), 2u);
    EXPECT_EQ(notes[0].entryIds.length(), 2u);
    EXPECT_EQ(notes[0].getText(), nullptr);
  }

  EXPECT_EQ(data.addCutViewToUpdate(OdDbObjectId()), -1);
  EXPECT_EQ(data.addCutViewToUpdate(a), 0);
  EXPECT_EQ(data.addCutViewToUpdate(a), -1);
  data.addCutViewsToUpdate(OdArray<OdDbObjectId>{OdDbObjectId(), b, a, b});
  ASSERT_EQ(data.cutViewsToUpdate.length(), 2u);
  EXPECT_EQ(data.cutViewsToUpdate[1], b);
  // The modified cuts take any id once, without a test of it.
  EXPECT_EQ(data.addModifiedBarCut(OdDbObjectId()), 0);
  EXPECT_EQ(data.addModifiedBarCut(a), 1);
  EXPECT_EQ(data.addModifiedBarCut(a), -1);

  DocIdArraysItem change;
  change.referenceId = b;
  change.setText(u"move");
  data.barReferenceChanges.append(DocIdArraysItem());
  data.barReferenceChanges.append(change);
  data.barReferenceChanges.append(change);
  int index = -1;
  EXPECT_TRUE(data.findBarReferenceChange(b, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(data.findBarReferenceChange(a, index));

  // A copy keeps everything; the update count never goes below 0.
  const YlRcDocData copy(data);
  EXPECT_EQ(copy.barReferenceChanges[1].compareText(u"MOVE"), 0);
  EXPECT_EQ(copy.eraseRecords.cutViewNotes.length(), 2u);
  EXPECT_FALSE(data.isUpdating());
  data.endUpdate();
  EXPECT_EQ(data.updateCount, 0);
  data.beginUpdate();
  data.beginUpdate();
  data.endUpdate();
  EXPECT_TRUE(data.isUpdating());
  data.closeOpenedObjects();  // an empty list: nothing to close
  EXPECT_TRUE(data.openedObjects.isEmpty());
}

// The lists answer as a search from the front does, also after they were changed behind the record's back
// (emptied, shortened, appended to): each id is found where it stands, once.
TEST_F(DocDataIds, ListsChangedElsewhereAreStillSearchedRight) {
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(newCut());
  YlRcDocData data;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data.addModifiedBarCut(ids[i]), i);
  data.modifiedBarCuts.clear();
  EXPECT_EQ(data.addModifiedBarCut(ids[3]), 0);
  EXPECT_EQ(data.addModifiedBarCut(ids[0]), 1);
  EXPECT_EQ(data.addModifiedBarCut(ids[3]), -1);
  data.modifiedBarCuts.append(ids[5]);  // appended elsewhere
  EXPECT_EQ(data.addModifiedBarCut(ids[5]), -1);
  EXPECT_EQ(data.addModifiedBarCut(ids[4]), 3);

  YlRcDocData::DocEraseRecords& records = data.eraseRecords;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(records.addBarCutErase(DocIdPairItem(ids[i])), i);
  records.erasedBarCuts.removeAt(0);
  DocIdPairItem back(ids[2]);
  back.erased = false;
  EXPECT_EQ(records.addBarCutErase(back), 1);
  EXPECT_FALSE(records.erasedBarCuts[1].erased);
  EXPECT_EQ(records.addBarCutErase(DocIdPairItem(ids[0])), 2);
  EXPECT_TRUE(records.hasErasedCutView(OdDbObjectId()) == false);
  records.addErasedCutView(ids[4]);
  EXPECT_TRUE(records.hasErasedCutView(ids[4]));
  records.erasedCutViews.clear();
  EXPECT_FALSE(records.hasErasedCutView(ids[4]));

  // A reference's changes: the first record of each, kept once.
  DocIdArraysItem change;
  change.referenceId = ids[1];
  EXPECT_EQ(data.addBarReferenceChange(change), 0);
  change.referenceId = ids[2];
  EXPECT_EQ(data.addBarReferenceChange(change), 1);
  EXPECT_EQ(data.addBarReferenceChange(change), 1);
  data.barReferenceChanges.removeAt(0);  // as the cut view drops the records of its own copies
  int at = -1;
  EXPECT_TRUE(data.findBarReferenceChange(ids[2], at));
  EXPECT_EQ(at, 0);
  EXPECT_FALSE(data.findBarReferenceChange(ids[1], at));

  // The entries of a note.
  DocIdListItem note;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(note.addEntry(ids[i], true), i);
  note.entryIds.removeAt(1);
  note.entryFlags.removeAt(1);
  EXPECT_EQ(note.addEntry(ids[2], false), 1);
  EXPECT_FALSE(note.entryFlags[1]);
  EXPECT_EQ(note.addEntry(ids[1], true), 2);
}

// The owner is told of each entry it can open, erased ones included: a bar cut told that its cut view
// went goes with it, and told that the view came back, comes back with it.
TEST_F(DocDataIds, TheOwnerIsToldOfItsEntries) {
  const OdDbObjectId owner = newCut();
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId view = space->appendOdDbEntity(YlRcCutView::createObject().get());
  space.release();
  view.safeOpenObject(OdDb::kForWrite)->erase(true);
  DocIdListItem note;
  note.ownerId = owner;
  note.addEntry(view, true);
  note.notifyOwner();
  EXPECT_TRUE(owner.safeOpenObject(OdDb::kForRead, true)->isErased());
  view.safeOpenObject(OdDb::kForWrite, true)->erase(false);
  note.entryFlags[0] = false;
  note.notifyOwner();
  EXPECT_FALSE(owner.safeOpenObject(OdDb::kForRead, true)->isErased());
}

// A view told of many entries at once: each erased one leaves its list (its first entry), each brought back
// joins it once, at the end, in the note's order; the 2D cuts' list likewise; an entry of another kind
// changes nothing.
TEST_F(DocDataIds, AViewIsToldOfAllItsEntriesAtOnce) {
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId view = space->appendOdDbEntity(YlRcCutView::createObject().get());
  const OdDbObjectId image = space->appendOdDbEntity(YlRcFormworkCut2d::createObject().get());
  const OdDbObjectId other = space->appendOdDbEntity(YlRcCutView::createObject().get());
  space.release();
  OdDbObjectId cut[5];
  for (OdDbObjectId& id : cut) id = newCut();
  {
    YlRcCutViewPtr open = view.safeOpenObject(OdDb::kForWrite);
    for (int i : {0, 1, 2, 1, 3}) open->appendBarCutId(cut[i]);
    open->appendCutCuts2d(image);
  }
  DocIdListItem note;
  note.ownerId = view;
  note.addEntry(cut[1], true);   // its first entry goes, the second stays
  note.addEntry(cut[4], false);  // brought back: joins
  note.addEntry(cut[0], false);  // listed already: stays where it is
  note.addEntry(cut[3], true);
  note.addEntry(image, true);
  note.addEntry(other, true);  // not a cut of any kind
  note.notifyOwner();
  OdArray<OdDbObjectId> cuts;
  YlRcCutView::cast(view.openObject())->getBarCutsId(cuts);
  EXPECT_EQ(cuts, OdArray<OdDbObjectId>({cut[0], cut[2], cut[1], cut[4]}));
  EXPECT_TRUE(YlRcCutView::cast(view.openObject())->getFormworkCuts2d().isEmpty());

  // The same entries one by one give the same lists.
  space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId again = space->appendOdDbEntity(YlRcCutView::createObject().get());
  space.release();
  {
    YlRcCutViewPtr open = again.safeOpenObject(OdDb::kForWrite);
    for (int i : {0, 1, 2, 1, 3}) open->appendBarCutId(cut[i]);
    open->appendCutCuts2d(image);
    for (unsigned i = 0; i < note.entryIds.length(); ++i)
      open->notifyErase(note.entryIds[i].safeOpenObject(OdDb::kForRead, true).get(), note.entryFlags[i]);
  }
  OdArray<OdDbObjectId> oneByOne;
  YlRcCutView::cast(again.openObject())->getBarCutsId(oneByOne);
  EXPECT_EQ(oneByOne, cuts);
}


// Thousands of ids, appended in and out of handle order, with repeats and with the list changed behind the
// index's back: each question answers as a search from the front.
TEST_F(DocDataIds, ALongListIsSearchedAsFromTheFront) {
  std::vector<OdDbObjectId> ids{OdDbObjectId()};
  for (OdUInt64 h = 0x10000; ids.size() < 1500; h += 1) ids.push_back(drawing.get()->getOdDbObjectId(OdDbHandle(h), true));
  for (OdUInt64 h = 0x100000; ids.size() < 3000; h += 0x10000)
    ids.push_back(drawing.get()->getOdDbObjectId(OdDbHandle(h), true));
  const auto idOf = [](const OdDbObjectId& id) { return id; };
  const auto model = [](const OdArray<OdDbObjectId>& list, const OdDbObjectId& id) {
    for (unsigned i = 0; i < list.length(); ++i)
      if (list[i] == id) return static_cast<int>(i);
    return -1;
  };
  DocIdIndex index;
  OdArray<OdDbObjectId> list;
  std::mt19937 random(208);
  for (int step = 0; step < 12000; ++step) {
    const OdDbObjectId id = ids[step < 3000 ? std::size_t(step) : random() % ids.size()];
    const unsigned what = random() % 100;
    if (what < 80) {
      // As the record notes an id once.
      if (index.find(list, id, idOf) < 0) {
        list.append(id);
        index.appended(list, id);
      }
    } else if (what < 90) {
      list.append(id);  // behind its back, a repeat perhaps
    } else if (!list.isEmpty()) {
      list.removeAt(random() % list.length());
    }
    if (step == 6000) list.clear();
    for (const OdDbObjectId& asked : {id, ids[random() % ids.size()]}) {
      ASSERT_EQ(index.find(list, asked, idOf), model(list, asked)) << "step " << step;
    }
  }
  EXPECT_GT(list.length(), 1000u);
}

}  // namespace

