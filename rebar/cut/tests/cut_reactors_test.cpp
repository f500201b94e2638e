// The plug-in's reactors without the host program: the drawings' reactors attached once and detached with
// their document; what the database reactor notes and into which document's record; the command events
// (ORTHO, "_move", undo, the long commands); a lock given back under "#"; the processing of erased cuts;
// the counterpart look-up of a copy and the copy's end in the modes that get nothing; the cut geometry
// filled from a picked line.
#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "CCutViewData.h"
#include "CutViewCreation.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewReactors.h"
#include "YlRcFormwork.h"
#include "YlRcDocData.h"
#include "YlRcFormworkCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutViewMark.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "command_end.h"
#include "definition_env.h"
#include "row_env.h"
#include "sds.h"

namespace {

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

class CutReactors : public ::testing::Test {
protected:
  void SetUp() override {
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
    ASSERT_NE(CutViewEditorReactor(), nullptr);
    ASSERT_NE(CutViewDocReactor(), nullptr);
  }
  void TearDown() override { SetCurrentCutViewData(nullptr); }
};

TEST_F(CutReactors, ADrawingGetsOneReactorWhichGoesWithItsDocument) {
  const OdDbDatabase* closed = nullptr;
  {
    ScratchDocument document;
    closed = document.get();
    PvReoUnloadDwg();
    const unsigned before = CutViewAttachedDatabaseCount();
    PvReoLoadDwg();
    PvReoLoadDwg();
    EXPECT_EQ(CutViewAttachedDatabaseCount(), before + 1);
    EXPECT_NE(CutViewDatabaseReactor(document.get()), nullptr);
    PvReoUnloadDwg();
    EXPECT_EQ(CutViewDatabaseReactor(document.get()), nullptr);
    // A drawing without one: nothing happens.
    PvReoUnloadDwg();
    EXPECT_EQ(CutViewAttachedDatabaseCount(), before);
    PvReoLoadDwg();
    EXPECT_EQ(CutViewAttachedDatabaseCount(), before + 1);
  }
  // The closed document took its drawing's reactor along.
  EXPECT_EQ(CutViewDatabaseReactor(closed), nullptr);
}

TEST_F(CutReactors, AChangeIsNotedInTheRecordOfItsOwnDocument) {
  ScratchDocument other;
  OvApDocument* otherDocument = ovDocManagerPtr()->curDocument();
  PvReoLoadDwg();
  const OdDbObjectId view = append(other.get(), YlRcCutView::createObject().get());
  ScratchDocument current;
  PvReoLoadDwg();
  YlRcDocData* mine = GetCurrentDocData();
  YlRcDocData* theirs = CutViewDocReactor()->getDocData(otherDocument);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(mine, theirs);
  mine->cutViewsToUpdate.clear();
  theirs->cutViewsToUpdate.clear();
  // The view of the other document, changed while this one is current.
  view.openObject(OdDb::kForWrite)->assertWriteEnabled();
  EXPECT_TRUE(mine->cutViewsToUpdate.isEmpty());
  EXPECT_EQ(theirs->cutViewsToUpdate, OdArray<OdDbObjectId>({view}));
  // Even while the record updates, a changed view is noted.
  theirs->cutViewsToUpdate.clear();
  theirs->beginUpdate();
  view.openObject(OdDb::kForWrite)->assertWriteEnabled();
  theirs->endUpdate();
  EXPECT_EQ(theirs->cutViewsToUpdate, OdArray<OdDbObjectId>({view}));
  // A drawing of no document notes nothing, and nothing breaks.
  ScratchDrawing loose;
  OdDbDatabaseReactorPtr reactor = OdRxObjectImpl<YlRcCutViewDbReactor>::createObject();
  loose.get()->addReactor(reactor.get());
  append(loose.get(), YlRcCutView::createObject().get());
  loose.get()->removeReactor(reactor.get());
  EXPECT_EQ(DocDataOfDatabase(loose.get()), nullptr);
}

// Where a moved view stood is asked of its own drawing's record, also while another drawing is current
// (automation); a command's end forgets the places of every drawing.
TEST_F(CutReactors, AViewsPlaceBeforeItsMotionIsKeptWithItsOwnDrawing) {
  ScratchDocument other;
  OvApDocument* otherDocument = ovDocManagerPtr()->curDocument();
  const OdDbObjectId view = append(other.get(), YlRcCutView::createObject().get());
  ScratchDocument current;
  YlRcDocData* mine = GetCurrentDocData();
  YlRcDocData* theirs = CutViewDocReactor()->getDocData(otherDocument);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(mine, theirs);
  mine->viewMotion.clear();
  CutViewMotion::Place before;
  before.frame = OdGePoint3dArray({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  theirs->viewMotion.places.emplace(view.stub(), before);
  // The view has no frame now: only the place it stood at holds the point.
  EXPECT_TRUE(CutViewHeldBeforeMotion(view, OdGePoint3d(5, 5, 0)));
  EXPECT_FALSE(CutViewHeldBeforeMotion(view, OdGePoint3d(15, 5, 0)));
  EXPECT_TRUE(mine->viewMotion.places.empty());
  CutViewEditorReactor()->commandWillStart(u"MOVE");
  CutViewEditorReactor()->commandEnded(u"MOVE");
  EXPECT_TRUE(theirs->viewMotion.places.empty());
}

TEST_F(CutReactors, CommandEvents) {
  ScratchDocument document;
  YlRcCutViewEditorReactor* editor = CutViewEditorReactor();
  YlRcDocData* data = GetCurrentDocData();
  ASSERT_NE(data, nullptr);
  const OdDbObjectId cut = append(document.get(), YlRcBarCut::createObject().get());
  struct Case {
    const char16_t* name;
    bool clears, undo, updates;
  } cases[] = {
      {u"ORTHO", false, false, false},        {u"_move", true, false, false},  {u"U", true, true, false},
      {u"_UNDO", true, true, false},          {u"REDO", true, true, false},    {u"YLRCCOPYALL", true, false, true},
      {u"YLRCDRAWINGEXPLODE", true, false, true}, {u"YLRCNEWELEMENT", true, false, true}, {u"YlRcCopyAll", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    data->modifiedBarCuts = OdArray<OdDbObjectId>({cut});
    editor->undoRedoRunning = false;
    editor->commandWillStart(c.name);
    EXPECT_EQ(data->modifiedBarCuts.isEmpty(), c.clears);
    EXPECT_EQ(editor->undoRedoRunning, c.undo);
    EXPECT_EQ(CutViewUndoRedoRunning(), c.undo);
    EXPECT_EQ(data->isUpdating(), c.updates);
    editor->commandEnded(c.name);
    EXPECT_FALSE(editor->undoRedoRunning);
    EXPECT_FALSE(data->isUpdating());
  }
  // Cancelled or failed, a long command gives its count back as well.
  for (auto end : {&YlRcCutViewEditorReactor::commandCancelled, &YlRcCutViewEditorReactor::commandFailed}) {
    editor->commandWillStart(u"YLRCSETTINGVIEW");
    EXPECT_TRUE(data->isUpdating());
    (editor->*end)(u"YLRCSETTINGVIEW");
    EXPECT_FALSE(data->isUpdating());
  }
  // A command ending inside a long one keeps its notes for later.
  data->eraseRecords.addErasedCutView(cut);
  editor->commandWillStart(u"YLRCCOPYALL");
  editor->commandWillStart(u"ERASE");
  editor->commandEnded(u"ERASE");
  EXPECT_EQ(data->eraseRecords.erasedCutViews.length(), 1u);
  editor->commandEnded(u"YLRCCOPYALL");
  editor->commandWillStart(u"ERASE");
  editor->commandEnded(u"ERASE");
  EXPECT_TRUE(data->eraseRecords.erasedCutViews.isEmpty());

  // A view whose frame collapsed to a point, noted by a MOVE, ROTATE or grip stretch of what it shows, is
  // kept; only a view just made that shows nothing goes. With no bar computed afresh (none moved without its
  // element) it leaves the list: handed the records of whole elements moved, it would align every cut anew.
  for (const char16_t* name : {u"MOVE", u"ROTATE", u"GRIP_STRETCH"}) {
    const OdDbObjectId view = append(document.get(), YlRcCutView::createObject().get());
    editor->commandWillStart(name);
    data->addCutViewToUpdate(view);
    editor->commandEnded(name);
    EXPECT_FALSE(view.isErased()) << std::string(name, name + std::char_traits<char16_t>::length(name));
    EXPECT_TRUE(data->cutViewsToUpdate.isEmpty());
  }
}

// A dimension whose rebuild throws what is no kit error, and one that counts its rebuilds.
struct ThrowingDimension : YlShBarRowDimension {
  void renewChain() override { throw std::runtime_error("no room for the chain"); }
};
struct CountingDimension : YlShBarRowDimension {
  int renewed = 0;
  void renewChain() override { ++renewed; }
};

// What a draw noted is set right at the command's end: a view lets its erased cut go, a dimension whose bars
// are gone goes. A rebuild that throws leaves the next one to run.
TEST_F(CutReactors, TheCommandsEndSetsRightWhatADrawNotedWhateverARenewalThrows) {
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoDescription.orx"), false).isNull());
  ScratchDocument document;
  YlRcDocData* data = GetCurrentDocData();
  ASSERT_NE(data, nullptr);
  const OdDbObjectId kept = append(document.get(), YlRcBarCut::createObject().get());
  const OdDbObjectId gone = append(document.get(), YlRcBarCut::createObject().get());
  YlRcCutViewPtr made = YlRcCutView::createObject();
  made->appendBarCutId(kept);
  made->appendBarCutId(gone);
  const OdDbObjectId view = append(document.get(), made.get());
  made.release();
  gone.openObject(OdDb::kForWrite)->erase();
  const OdDbObjectId failing = append(document.get(), OdSmartPtr<ThrowingDimension>(new ThrowingDimension(), kOdRxObjAttach).get());
  OdSmartPtr<CountingDimension> counting(new CountingDimension(), kOdRxObjAttach);
  const OdDbObjectId next = append(document.get(), counting.get());
  const OdDbObjectId bare = append(document.get(), YlShBarRowDimension::createObject().get());
  NoteGoneCutsOfView(view);
  NoteDimensionWithoutBars(bare);
  data->chainsToRenew = OdArray<OdDbObjectId>({failing, next});
  EXPECT_NO_THROW(RenewNotedFrames(*data));
  EXPECT_EQ(counting->renewed, 1);
  OdArray<OdDbObjectId> listed;
  PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForRead).object()->getBarCutsId(listed);
  EXPECT_EQ(listed, OdArray<OdDbObjectId>({kept}));
  EXPECT_FALSE(failing.isErased());
  EXPECT_TRUE(bare.isErased());
  EXPECT_TRUE(data->chainsToRenew.isEmpty());
  EXPECT_TRUE(data->goneCutsToDrop.isEmpty());
  EXPECT_TRUE(data->dimensionsWithoutBars.isEmpty());
}

TEST_F(CutReactors, ALockGivenBackUnderAHashNameProcesses) {
  ScratchDocument document;
  OvApDocument* doc = ovDocManagerPtr()->curDocument();
  YlRcDocData* data = GetCurrentDocData();
  const OdDbObjectId view = append(document.get(), YlRcCutView::createObject().get());
  struct Case {
    OvApDocument::LockMode from, to;
    const char16_t* name;
    bool processed;
  } cases[] = {
      {OvApDocument::kWrite, OvApDocument::kNotLocked, u"#PICK", true},
      {OvApDocument::kWrite, OvApDocument::kNotLocked, u"PICK", false},
      {OvApDocument::kWrite, OvApDocument::kNotLocked, u"", false},
      {OvApDocument::kWrite, OvApDocument::kNotLocked, nullptr, false},
      {OvApDocument::kRead, OvApDocument::kNotLocked, u"#PICK", false},
      {OvApDocument::kWrite, OvApDocument::kRead, u"#PICK", false},
  };
  for (const Case& c : cases) {
    data->eraseRecords.addErasedCutView(view);
    CutViewDocReactor()->documentLockModeWillChange(doc, c.from, c.to, c.from, c.name);
    EXPECT_EQ(data->eraseRecords.erasedCutViews.isEmpty(), c.processed) << c.from << " " << c.to;
    data->eraseRecords = YlRcDocData::DocEraseRecords();
  }
  // No document: nothing.
  CutViewDocReactor()->documentLockModeWillChange(nullptr, OvApDocument::kWrite, OvApDocument::kNotLocked,
                                                  OvApDocument::kWrite, u"#PICK");
}

TEST_F(CutReactors, ErasedCutsAreToldToTheirViewAtTheEnd) {
  ScratchDrawing drawing;
  YlRcCutViewPtr shown = YlRcCutView::createObject();
  const OdDbObjectId view = append(drawing.get(), shown.get());
  YlRcBarCutPtr made = YlRcBarCut::createObject();
  made->setCutViewId(view);
  const OdDbObjectId cut = append(drawing.get(), made.get());
  shown->appendBarCutId(cut);
  shown.release();
  made.release();
  auto listed = [&] {
    OdArray<OdDbObjectId> ids;
    YlRcCutView::cast(view.openObject())->getBarCutsId(ids);
    return ids;
  };
  CommandRun run(drawing.get());
  // Nothing noted: the processing changes nothing.
  run.end();
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({cut}));
  cut.openObject(OdDb::kForWrite)->erase(true);
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({cut}));
  EXPECT_EQ(run.data().eraseRecords.erasedBarCuts.length(), 1u);
  run.end();
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_TRUE(run.data().eraseRecords.erasedBarCuts.isEmpty());
  // Brought back, the view lists it again.
  cut.openObject(OdDb::kForWrite, true)->erase(false);
  ASSERT_EQ(run.data().eraseRecords.erasedBarCuts.length(), 1u);
  EXPECT_FALSE(run.data().eraseRecords.erasedBarCuts[0].erased);
  run.end();
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({cut}));
  // Erased with its view, the cut is not told to the view.
  cut.openObject(OdDb::kForWrite)->erase(true);
  view.openObject(OdDb::kForWrite)->erase(true);
  EXPECT_EQ(run.data().eraseRecords.erasedCutViews, OdArray<OdDbObjectId>({view}));
  run.end();
  OdArray<OdDbObjectId> ids;
  YlRcCutView::cast(view.openObject(OdDb::kForRead, true))->getBarCutsId(ids);
  EXPECT_EQ(ids, OdArray<OdDbObjectId>({cut}));
}

// A cut made and erased in one step, that step undone: the undo takes the cut away again and brings the view
// back as it was; what the undo erases and restores is told to nobody, so the view lists no cut that is gone.
TEST_F(CutReactors, AnUndoneCutIsNotToldToItsViewAgain) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  auto listed = [&] {
    OdArray<OdDbObjectId> ids;
    YlRcCutView::cast(view.openObject(OdDb::kForRead, true))->getBarCutsId(ids);
    return ids;
  };
  CommandRun run(db);
  db->startUndoRecord();
  YlRcBarCutPtr made = YlRcBarCut::createObject();
  made->setCutViewId(view);
  const OdDbObjectId cut = append(db, made.get());
  made.release();
  YlRcCutView::cast(view.openObject(OdDb::kForWrite))->appendBarCutId(cut);
  cut.openObject(OdDb::kForWrite)->erase(true);
  run.end();
  EXPECT_TRUE(listed().isEmpty());
  db->undo();
  EXPECT_TRUE(cut.isErased());
  EXPECT_TRUE(run.data().eraseRecords.erasedBarCuts.isEmpty());
  run.end();
  EXPECT_TRUE(listed().isEmpty());
}

// The cuts gone from a view leave its list together at the end of the walk (ERASE of everything takes
// 100,000 out): the same list, in the same order, as when each left by itself, and an undo brings them back
// where they were.
TEST_F(CutReactors, TheCutsGoneLeaveTheViewListInOrderAndComeBackWithUndo) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  OdDbObjectId cuts[6];
  for (OdDbObjectId& id : cuts) {
    YlRcBarCutPtr made = YlRcBarCut::createObject();
    made->setCutViewId(view);
    id = append(db, made.get());
  }
  const OdDbObjectId &a = cuts[0], &b = cuts[1], &c = cuts[2], &d = cuts[3], &e = cuts[4], &f = cuts[5];
  auto listed = [&] {
    OdArray<OdDbObjectId> ids;
    YlRcCutView::cast(view.openObject(OdDb::kForRead, true))->getBarCutsId(ids);
    return ids;
  };
  auto relist = [&](const OdArray<OdDbObjectId>& ids) {
    YlRcCutViewPtr open = view.safeOpenObject(OdDb::kForWrite);
    open->releaseBarCutId();
    for (const OdDbObjectId& id : ids) open->appendBarCutId(id);
  };
  const OdArray<OdDbObjectId> held({a, b, a, c, d, b, e});

  // Taken out together as one at a time: an id given k times leaves its first k entries; null and unlisted
  // ids take nothing.
  const std::vector<OdArray<OdDbObjectId>> removals = {
      {a}, {a, a}, {a, a, a}, {b, d}, {d, b, a}, {e, OdDbObjectId(), f}, {a, b, c, d, e, a, b}, {}};
  for (const OdArray<OdDbObjectId>& removal : removals) {
    relist(held);
    for (const OdDbObjectId& id : removal) YlRcCutView::cast(view.openObject(OdDb::kForWrite))->removeBarCutId(id);
    const OdArray<OdDbObjectId> oneByOne = listed();
    relist(held);
    YlRcCutView::cast(view.openObject(OdDb::kForWrite))->removeBarCutIds(removal);
    EXPECT_EQ(listed(), oneByOne) << removal.size() << " removals";
  }

  // The end of a command that erased some of them: the others stay in their order.
  relist({a, b, c, d, e, f});
  db->startUndoRecord();
  for (const OdDbObjectId& gone : {b, c, f}) ASSERT_EQ(gone.safeOpenObject(OdDb::kForWrite)->erase(true), eOk);
  {
    YlRcDocData changes;
    DocIdArraysItem change;
    change.referenceId = view;  // a record that names no reference of the view: only the list is at work
    changes.addBarReferenceChange(change);
    YlRcCutView::cast(view.openObject(OdDb::kForWrite))->notifyChange(changes);
  }
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({a, d, e}));
  db->undo();
  EXPECT_FALSE(b.isErased() || c.isErased() || f.isErased());
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({a, b, c, d, e, f}));
}

TEST_F(CutReactors, TheCounterpartOfACopy) {
  ScratchDrawing drawing;
  OdDbObjectId ids[5];
  for (OdDbObjectId& id : ids) id = append(drawing.get(), OdDbLine::createObject().get());
  OdDbIdMapping map;
  map.assign(OdDbIdPair(ids[0], ids[1], true));
  map.assign(OdDbIdPair(ids[2], ids[0], true));  // the first pair naming ids[0] gives ids[1]
  map.assign(OdDbIdPair(ids[3], OdDbObjectId(), false));
  const CloneCounterparts counterparts(map);
  const struct {
    OdDbObjectId id, expected;
  } cases[] = {{ids[0], ids[1]}, {ids[1], ids[0]}, {ids[2], ids[0]}, {ids[3], OdDbObjectId()},
               {ids[4], OdDbObjectId()}, {OdDbObjectId(), OdDbObjectId()}};
  for (const auto& c : cases) {
    EXPECT_EQ(lookupCloneCounterpart(c.id, map), c.expected);
    EXPECT_EQ(counterparts.lookup(c.id), c.expected);
  }
}

// The copied view lists the copies of its source's cuts, and each names it as copied with it, whatever the
// copying left them naming: a copy already so is left as it is, the others are set.
TEST_F(CutReactors, ACopiedViewLinksEveryCopyOfItsCuts) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId source = append(db, YlRcCutView::createObject().get());
  const OdDbObjectId clone = append(db, YlRcCutView::createObject().get());
  const struct {
    int flag;
    bool namesClone;
  } cases[] = {{1, true}, {0, true}, {2, true}, {1, false}, {0, false}};
  OdDbIdMapping map;
  map.assign(OdDbIdPair(source, clone, true));
  OdArray<OdDbObjectId> copies;
  for (const auto& c : cases) {
    const OdDbObjectId cut = append(db, YlRcBarCut::createObject().get());
    YlRcCutView::cast(source.openObject(OdDb::kForWrite))->appendBarCutId(cut);
    YlRcBarCutPtr copy = YlRcBarCut::createObject();
    copy->setCutViewId(c.namesClone ? clone : source);
    copy->setIsCutViewCloned(c.flag);
    copies.append(append(db, copy.get()));
    map.assign(OdDbIdPair(cut, copies.last(), true));
  }
  {
    YlRcCutViewPtr view = YlRcCutView::cast(clone.openObject(OdDb::kForWrite));
    fixClonedCutView(view.get(), CloneCounterparts(map));
  }
  OdArray<OdDbObjectId> listed;
  YlRcCutView::cast(clone.openObject())->getBarCutsId(listed);
  EXPECT_EQ(listed, copies);
  for (unsigned i = 0; i < copies.length(); ++i) {
    YlRcBarCutPtr copy = YlRcBarCut::cast(copies[i].openObject());
    EXPECT_EQ(copy->getCutViewId(), clone) << "case " << i;
    EXPECT_EQ(copy->getIsCutViewCloned(), 1) << "case " << i;
  }
}

TEST_F(CutReactors, ACopyWithDuplicateRecordsOrNothingCopiedGetsNothing) {
  ScratchDrawing drawing;
  YlRcCutViewPtr source = YlRcCutView::createObject();
  source->setCutName(YlRcCutView::setLastCutName());
  const OdDbObjectId sourceId = append(drawing.get(), source.get());
  source.release();
  OdDbObjectIdArray ids;
  ids.append(sourceId);
  OdDbIdMapping map;
  // Copied as an insert copies: the copy's end does nothing for it.
  map.setDuplicateRecordCloning(OdDb::kDrcIgnore);
  drawing.get()->deepCloneObjects(ids, drawing.get()->getModelSpaceId(), map);
  OdDbIdPair pair(sourceId);
  ASSERT_TRUE(map.compute(pair));
  map.setDuplicateRecordCloning(OdDb::kDrcIgnore);
  const OdString before = YlRcCutView::cast(pair.value().openObject())->getCutName();
  CutViewEditorReactor()->endDeepClone(map);
  EXPECT_EQ(YlRcCutView::cast(pair.value().openObject())->getCutName(), before);
  // Pairs without a copy are passed over.
  OdDbIdMapping empty;
  empty.setDuplicateRecordCloning(OdDb::kDrcNotApplicable);
  empty.assign(OdDbIdPair(sourceId, OdDbObjectId(), false));
  CutViewEditorReactor()->endDeepClone(empty);
  OdResult status = eOk;
  CutViewEditorReactor()->beginDeepCloneXlation(empty, &status);
  EXPECT_EQ(status, eOk);
}

// A bar moved with its whole element selected is noted only when its command is no copy (a command of no
// name counts as one) or its modify flag is 1; its element's views are noted with it. An undo notes nothing.
TEST_F(CutReactors, ABarReferenceChangeIsNotedUnlessItsWholeElementIsCopied) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  const OdDbObjectId element = append(db, YlRcFormwork::createObject().get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setFormworkId(element);
  OdDbObjectId cutId = append(db, cut.get());
  cut.release();
  YlRcFormwork::cast(element.openObject(OdDb::kForWrite))->appendFormworkCut(cutId, false);
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  YlRcFormwork::cast(element.openObject(OdDb::kForWrite))->appendCutView(view);
  const OdDbObjectId bar = append(db, new YlRcBarReference(OdGePoint3d(1, 1, 0), -OdGeVector3d::kZAxis,
                                                            OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, cutId,
                                                            addStraightBar(db), YlRcCoverArray(), 1.0));
  auto note = [&](YlRcDocData& data) {
    OdDbObjectPtr reference = bar.openObject();
    NoteObjectModified(data, reference.get());
  };
  {
    YlRcDocData data;
    note(data);
    ASSERT_EQ(data.barReferenceChanges.length(), 1u);
    EXPECT_FALSE(data.barReferenceChanges[0].wholeModel);
    EXPECT_EQ(data.cutViewsToUpdate, OdArray<OdDbObjectId>({view}));
    note(data);
    EXPECT_EQ(data.barReferenceChanges.length(), 1u);
    EXPECT_FALSE(data.isUpdating());
  }
  sds_name picked, set = {0, 0};
  ASSERT_EQ(ovdbGetSdsName(picked, element), eOk);
  ASSERT_EQ(sds_ssadd(picked, nullptr, set), RTNORM);
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
  {
    YlRcDocData data;
    note(data);
    EXPECT_TRUE(data.barReferenceChanges.isEmpty());
    EXPECT_TRUE(data.cutViewsToUpdate.isEmpty());
  }
  sds_sssetfirst(nullptr, nullptr);
  // While the record updates, a bar is not noted.
  YlRcDocData data;
  data.beginUpdate();
  note(data);
  EXPECT_TRUE(data.barReferenceChanges.isEmpty());
}

namespace {

// Counts the opens for write of each object.
struct Writes : OdDbDatabaseReactor {
  std::map<OdDbStub*, int> count;
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override { ++count[object->objectId()]; }
};

}  // namespace

// A changed bar with cuts its view does not list (a cut brought back with its bar, listed again later): the
// view follows the one naming it, and leaves the other view's cut unopened for write, which would record an
// undo copy and a modification that never happened, in every view at every MOVE.
TEST_F(CutReactors, AViewFollowsOnlyItsOwnUnlistedCutOfAChangedBar) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  const OdDbObjectId otherView = append(db, YlRcCutView::createObject().get());
  const OdDbObjectId bar = append(db, new YlRcBarReference(OdGePoint3d(1, 1, 0), -OdGeVector3d::kZAxis,
                                                            OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis,
                                                            OdDbObjectId(), addStraightBar(db), YlRcCoverArray(),
                                                            1.0));
  OdDbObjectId cuts[2];
  for (int i = 0; i < 2; ++i) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setCutViewId(i ? otherView : view);
    cut->setRefId(bar);
    cuts[i] = append(db, cut.get());
    PvReoDbObjectPointer<YlRcBarReference> reference(bar, OdDb::kForWrite);
    reference.object()->appendBarCutIdSimple(cuts[i]);
  }
  YlRcDocData data;
  DocIdArraysItem change;
  change.referenceId = bar;
  change.setText(u"MOVE");
  data.addBarReferenceChange(change);
  OdSmartPtr<Writes> writes = OdRxObjectImpl<Writes>::createObject();
  {
    PvReoDbObjectPointer<YlRcCutView> shown(view, OdDb::kForWrite);
    ASSERT_EQ(shown.openStatus(), eOk);
    db->addReactor(writes.get());
    shown.object()->notifyChange(data);
    db->removeReactor(writes.get());
  }
  EXPECT_GE(writes->count[cuts[0]], 1);
  EXPECT_EQ(writes->count[cuts[1]], 0);
}

// A view of many bars hears that one of them moved: it writes that bar's cut alone. Opened for write, every
// other cut it lists recorded an undo copy and a modification notice, per view at every MOVE.
TEST_F(CutReactors, AViewWritesOnlyTheCutsOfTheChangedBars) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  const OdDbObjectId definition = addStraightBar(db);
  const int n = 10000;
  std::vector<OdDbObjectId> bars, cuts;
  {
    PvReoDbObjectPointer<YlRcCutView> shown(view, OdDb::kForWrite);
    for (int i = 0; i < n; ++i) {
      bars.push_back(append(db, new YlRcBarReference(OdGePoint3d(1, 1 + i, 0), -OdGeVector3d::kZAxis,
                                                     OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, OdDbObjectId(),
                                                     definition, YlRcCoverArray(), 1.0)));
      YlRcBarCutPtr cut = YlRcBarCut::createObject();
      cut->setCutViewId(view);
      cut->setRefId(bars.back());
      cuts.push_back(append(db, cut.get()));
      PvReoDbObjectPointer<YlRcBarReference> reference(bars.back(), OdDb::kForWrite);
      reference.object()->appendBarCutIdSimple(cuts.back());
      shown.object()->appendBarCutId(cuts.back());
    }
  }
  const std::vector<int> moved = {0, n / 2, n - 1};
  YlRcDocData data;
  for (int i : moved) {
    DocIdArraysItem change;
    change.referenceId = bars[i];
    change.setText(u"MOVE");
    data.addBarReferenceChange(change);
  }
  OdSmartPtr<Writes> writes = OdRxObjectImpl<Writes>::createObject();
  {
    PvReoDbObjectPointer<YlRcCutView> shown(view, OdDb::kForWrite);
    ASSERT_EQ(shown.openStatus(), eOk);
    db->addReactor(writes.get());
    shown.object()->notifyChange(data);
    db->removeReactor(writes.get());
  }
  int others = 0;
  for (int i = 0; i < n; ++i) {
    const bool changed = std::find(moved.begin(), moved.end(), i) != moved.end();
    if (changed)
      EXPECT_GE(writes->count[cuts[i]], 1) << i;
    else
      others += writes->count[cuts[i]] + writes->count[bars[i]];
  }
  EXPECT_EQ(others, 0);
  OdArray<OdDbObjectId> listed;
  PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForRead).object()->getBarCutsId(listed);
  EXPECT_EQ(listed.length(), static_cast<unsigned>(n));
}

// A changed bar's cut open for notify (the walk runs from inside its notice) cannot be written: the view
// passes over it and still follows the other changed bars.
TEST_F(CutReactors, ACutOpenForNotifyIsPassedOverByTheViewsWalk) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  const OdDbObjectId definition = addStraightBar(db);
  OdDbObjectId bars[2], cuts[2];
  YlRcDocData data;
  for (int i = 0; i < 2; ++i) {
    bars[i] = append(db, new YlRcBarReference(OdGePoint3d(1, 1 + i, 0), -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                                              -OdGeVector3d::kYAxis, OdDbObjectId(), definition, YlRcCoverArray(),
                                              1.0));
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setCutViewId(view);
    cut->setRefId(bars[i]);
    cuts[i] = append(db, cut.get());
    PvReoDbObjectPointer<YlRcBarReference>(bars[i], OdDb::kForWrite).object()->appendBarCutIdSimple(cuts[i]);
    PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite).object()->appendBarCutId(cuts[i]);
    DocIdArraysItem change;
    change.referenceId = bars[i];
    change.setText(u"MOVE");
    data.addBarReferenceChange(change);
  }
  OdSmartPtr<Writes> writes = OdRxObjectImpl<Writes>::createObject();
  {
    const OdDbObjectPtr notified = cuts[0].openObject(OdDb::kForNotify);
    ASSERT_FALSE(notified.isNull());
    PvReoDbObjectPointer<YlRcCutView> shown(view, OdDb::kForWrite);
    db->addReactor(writes.get());
    EXPECT_NO_THROW(shown.object()->notifyChange(data));
    db->removeReactor(writes.get());
  }
  EXPECT_EQ(writes->count[cuts[0]], 0);
  EXPECT_GE(writes->count[cuts[1]], 1);
  OdArray<OdDbObjectId> listed;
  PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForRead).object()->getBarCutsId(listed);
  EXPECT_EQ(listed, OdArray<OdDbObjectId>({cuts[0], cuts[1]}));
}

// A view erased with its element hears at the command's end of the bars that went with it: it keeps its
// cuts listed, so that they are its own again when it comes back with them (OOPS).
TEST_F(CutReactors, AnErasedViewKeepsTheCutsThatWentWithIt) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  const OdDbObjectId bar = append(db, new YlRcBarReference(OdGePoint3d(1, 1, 0), -OdGeVector3d::kZAxis,
                                                            OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis,
                                                            OdDbObjectId(), addStraightBar(db), YlRcCoverArray(),
                                                            1.0));
  YlRcBarCutPtr made = YlRcBarCut::createObject();
  made->setCutViewId(view);
  made->setRefId(bar);
  const OdDbObjectId cut = append(db, made.get());
  made.release();
  PvReoDbObjectPointer<YlRcBarReference>(bar, OdDb::kForWrite).object()->appendBarCutIdSimple(cut);
  PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite).object()->appendBarCutId(cut);
  auto listed = [&] {
    OdArray<OdDbObjectId> ids;
    PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForRead, true).object()->getBarCutsId(ids);
    return ids;
  };
  ASSERT_EQ(view.openObject(OdDb::kForWrite)->erase(true), eOk);
  ASSERT_TRUE(cut.isErased());
  YlRcDocData data;
  DocIdArraysItem change;
  change.referenceId = bar;
  change.setText(u"ERASE");
  data.addBarReferenceChange(change);
  PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite, true).object()->notifyChange(data);
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({cut}));
  ASSERT_EQ(view.openObject(OdDb::kForWrite, true)->erase(false), eOk);
  EXPECT_FALSE(cut.isErased());
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({cut}));
}

static OdArray<bool> flags(unsigned n, bool erasing) {
  OdArray<bool> all;
  for (unsigned i = 0; i < n; ++i) all.append(erasing);
  return all;
}

// The bar cuts the view lists, in its order.
static OdArray<OdDbObjectId> listedCutsOf(const OdDbObjectId& view) {
  OdArray<OdDbObjectId> ids;
  PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForRead).object()->getBarCutsId(ids);
  return ids;
}

// Six bar cuts of the view, the first `listed` of them on its list.
static OdArray<OdDbObjectId> sixCutsOf(OdDbDatabase* db, const OdDbObjectId& view, int listed) {
  OdArray<OdDbObjectId> cuts;
  for (int i = 0; i < 6; ++i) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setCutViewId(view);
    cuts.append(append(db, cut.get()));
    if (i < listed) PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite).object()->appendBarCutId(cuts.last());
  }
  return cuts;
}

// Cuts taken off a view's list in one pass (told of their erase, or gone at a change) and brought back
// (OOPS) take their old places again, in whatever order they come back; a cut never listed goes at the end.
TEST_F(CutReactors, CutsBroughtBackTakeTheirPlacesInTheView) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  const OdArray<OdDbObjectId> cuts = sixCutsOf(db, view, 5);
  auto listed = [&] { return listedCutsOf(view); };
  const OdArray<OdDbObjectId> was = listed();
  const struct {
    const char* way;
    void (*out)(YlRcCutView*, const OdArray<OdDbObjectId>&);
  } ways[] = {
      {"told of the erase", [](YlRcCutView* v, const OdArray<OdDbObjectId>& ids) {
         v->notifyEraseAll(ids, flags(ids.length(), true));
       }},
      {"gone at a change", [](YlRcCutView* v, const OdArray<OdDbObjectId>& ids) { v->removeBarCutIds(ids); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    {
      PvReoDbObjectPointer<YlRcCutView> v(view, OdDb::kForWrite);
      way.out(v.object(), OdArray<OdDbObjectId>({cuts[0], cuts[3], cuts[1]}));
    }
    EXPECT_EQ(listed(), OdArray<OdDbObjectId>({cuts[2], cuts[4]}));
    const OdArray<OdDbObjectId> back({cuts[1], cuts[5], cuts[3], cuts[0]});
    PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite)
        .object()
        ->notifyEraseAll(back, flags(back.length(), false));
    OdArray<OdDbObjectId> expected = was;
    expected.append(cuts[5]);
    EXPECT_EQ(listed(), expected);
    PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite).object()->removeBarCutIds({cuts[5]});
  }
}

// Part of one pass's cuts brought back: each place counts the list before the pass, so the cuts of that pass
// still away are left out of it; the rest brought back later restores the whole list.
TEST_F(CutReactors, PartOfTheCutsTakenTogetherComesBackInPlace) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  const OdArray<OdDbObjectId> cuts = sixCutsOf(db, view, 6);
  auto listed = [&] { return listedCutsOf(view); };
  auto of = [&](std::initializer_list<int> at) {
    OdArray<OdDbObjectId> ids;
    for (int i : at) ids.append(cuts[i]);
    return ids;
  };
  auto bringBack = [&](const OdArray<OdDbObjectId>& ids) {
    PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite).object()->notifyEraseAll(ids, flags(ids.length(), false));
  };
  const OdArray<OdDbObjectId> was = listed();
  const struct {
    std::initializer_list<int> out, first, between, rest;
  } cases[] = {
      {{1, 2}, {2}, {0, 2, 3, 4, 5}, {1}},
      {{1, 2}, {1}, {0, 1, 3, 4, 5}, {2}},
      {{1, 2, 3}, {3}, {0, 3, 4, 5}, {1, 2}},
      {{1, 2, 3}, {3, 1}, {0, 1, 3, 4, 5}, {2}},
      {{0, 2, 4, 5}, {5, 2}, {1, 2, 3, 5}, {4, 0}},
  };
  for (const bool told : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << (told ? "told of the erase" : "gone at a change") << ", out "
                                        << c.out.size() << ", first " << *c.first.begin());
      {
        PvReoDbObjectPointer<YlRcCutView> v(view, OdDb::kForWrite);
        if (told)
          v.object()->notifyEraseAll(of(c.out), flags(static_cast<unsigned>(c.out.size()), true));
        else
          v.object()->removeBarCutIds(of(c.out));
      }
      bringBack(of(c.first));
      EXPECT_EQ(listed(), of(c.between));
      bringBack(of(c.rest));
      ASSERT_EQ(listed(), was);
    }
  }
}

// Cuts taken off one call at a time, each place counting the list as its call found it, come back in
// place, together or one by one in any order: between returns the list is the old one without those away.
TEST_F(CutReactors, CutsTakenOffOneByOneComeBackInPlace) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId view = append(db, YlRcCutView::createObject().get());
  const OdArray<OdDbObjectId> cuts = sixCutsOf(db, view, 6);
  auto listed = [&] { return listedCutsOf(view); };
  auto without = [&](const std::set<int>& away) {
    OdArray<OdDbObjectId> ids;
    for (int i = 0; i < 6; ++i)
      if (!away.count(i)) ids.append(cuts[i]);
    return ids;
  };
  const struct {
    std::vector<int> out;
    std::vector<std::vector<int>> back;
  } cases[] = {
      {{1, 3}, {{1, 3}}},
      {{3, 1}, {{3, 1}}},
      {{1, 3}, {{3}, {1}}},
      {{0, 1, 2}, {{2}, {0}, {1}}},
      {{2, 3, 4}, {{4, 2, 3}}},
      {{5, 0, 4, 2}, {{4, 0}, {5, 2}}},
  };
  for (const bool told : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << (told ? "told of the erase" : "gone at a change") << ", out first "
                                        << c.out.front() << " of " << c.out.size());
      std::set<int> away;
      for (int i : c.out) {
        PvReoDbObjectPointer<YlRcCutView> v(view, OdDb::kForWrite);
        if (told)
          v.object()->notifyEraseAll(OdArray<OdDbObjectId>({cuts[i]}), flags(1, true));
        else
          v.object()->removeBarCutId(cuts[i]);
        away.insert(i);
      }
      EXPECT_EQ(listed(), without(away));
      for (const std::vector<int>& group : c.back) {
        OdArray<OdDbObjectId> ids;
        for (int i : group) ids.append(cuts[i]), away.erase(i);
        PvReoDbObjectPointer<YlRcCutView>(view, OdDb::kForWrite).object()->notifyEraseAll(ids, flags(ids.length(), false));
        EXPECT_EQ(listed(), without(away));
      }
      ASSERT_EQ(listed(), without({}));
    }
  }
}

// At the end of a command each changed bar's definition keeps the list of the formwork cuts its bars lie
// in: a cut no bar of the definition lies in leaves it, the changed bar's own cut is added, an erased bar's
// cut goes when it was the last bar of its definition there. Several changes of one pass share the cuts.
TEST_F(CutReactors, TheDefinitionsKeepTheCutsTheirBarsLieIn) {
  ScratchDocument document;
  OdDbDatabase* db = document.get();
  OdDbObjectId cuts[3];
  for (OdDbObjectId& id : cuts) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    id = append(db, cut.get());
  }
  const OdDbObjectId one = addStraightBar(db), two = addStraightBar(db), three = addStraightBar(db);
  auto place = [&](const OdDbObjectId& definition, int cut) {
    const OdDbObjectId bar = append(db, new YlRcBarReference(OdGePoint3d(1, 1, 0), -OdGeVector3d::kZAxis,
                                                              OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis,
                                                              cuts[cut], definition, YlRcCoverArray(), 1.0));
    YlRcFormworkCut::cast(cuts[cut].openObject(OdDb::kForWrite))->appendBarReference(bar);
    return bar;
  };
  auto listed = [&](const OdDbObjectId& definition) {
    OdArray<OdDbObjectId> ids;
    YlRcBarDefinition::cast(definition.openObject())->getFormworkCut(&ids);
    std::vector<int> at;
    for (int c = 0; c < 3; ++c)
      if (ids.contains(cuts[c])) at.push_back(c);
    return at;
  };
  auto list = [&](const OdDbObjectId& definition, std::vector<int> wanted) {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
    for (const OdDbObjectId& cut : cuts) d->removeFormworkCut(cut);
    for (int c : wanted) d->appendFormworkCut(cuts[c]);
  };
  const OdDbObjectId oneInFirst = place(one, 0);
  place(one, 0);
  place(one, 1);
  place(two, 2);
  const OdDbObjectId twoInSecond = place(two, 1);
  const OdDbObjectId threeInFirst = place(three, 0);
  place(two, 0);
  list(one, {0, 1, 2});  // no bar of one lies in the third cut
  list(two, {2});        // the second cut is new to it
  list(three, {0});
  ASSERT_EQ(YlRcBarReference::cast(threeInFirst.openObject(OdDb::kForWrite))->erase(true), eOk);
  list(three, {0});      // its only bar there is gone

  YlRcDocData data;
  for (const OdDbObjectId& bar : {oneInFirst, twoInSecond, threeInFirst}) {
    DocIdArraysItem change;
    change.referenceId = bar;
    data.addBarReferenceChange(change);
  }
  data.processChanges();
  EXPECT_EQ(listed(one), (std::vector<int>{0, 1}));
  EXPECT_EQ(listed(two), (std::vector<int>{1, 2}));
  EXPECT_EQ(listed(three), std::vector<int>());
}

// A description of two cuts copied with one of them: the copied cut lists the copied description, whose
// line to the cut left behind goes; a cut line mark copied alone is shown by its source's view too.
TEST_F(CutReactors, CopiedDescriptionsAndMarksAreLinkedToWhatTheyShow) {
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoDescription.orx"), false).isNull());
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId a = append(db, YlRcBarCut::createObject().get()), b = append(db, YlRcBarCut::createObject().get());
  YlShBarDescriptionPtr described = YlShBarDescription::createObject();
  for (const OdDbObjectId& id : {a, b}) {
    YlShRefLine* line = new YlShRefLine(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), 1);
    line->setObjectId(id);
    described->appendRefLine(line);
  }
  const OdDbObjectId description = append(db, described.get());
  ASSERT_EQ(described->notifyBarCut(), 0);
  described.release();
  OdDbObjectIdArray ids;
  ids.append(description);
  ids.append(a);
  OdDbIdMapping map;
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  OdDbIdPair descriptionPair(description), cutPair(a), leftPair(b);
  ASSERT_TRUE(map.compute(descriptionPair));
  ASSERT_TRUE(map.compute(cutPair));
  const OdDbObjectId copy = descriptionPair.value();
  const OdArray<OdDbObjectId>* listed = YlRcBarCut::cast(cutPair.value().openObject())->getDescIdArr();
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->contains(copy));
  OdDbObjectIdArray copyDescribes;
  YlShBarDescription::cast(copy.openObject())->getDescObjects(copyDescribes, true);
  EXPECT_FALSE(copyDescribes.contains(b));
  EXPECT_FALSE(YlShDescription::cast(copy.openObject())->isCloned());
  // The source keeps both.
  OdDbObjectIdArray sourceDescribes;
  YlShBarDescription::cast(description.openObject())->getDescObjects(sourceDescribes, true);
  EXPECT_TRUE(sourceDescribes.contains(a) && sourceDescribes.contains(b));

  // A mark drawn in a view, copied alone.
  const OdDbObjectId owner = append(db, YlRcCutView::createObject().get());
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  mark->setMarkOwnerId(owner);
  const OdDbObjectId markId = append(db, mark.get());
  mark.release();
  YlRcCutView::cast(owner.openObject(OdDb::kForWrite))->appendCutLine(markId);
  OdDbObjectIdArray marks;
  marks.append(markId);
  OdDbIdMapping markMap;
  db->deepCloneObjects(marks, db->getModelSpaceId(), markMap);
  OdDbIdPair markPair(markId);
  ASSERT_TRUE(markMap.compute(markPair));
  OdArray<OdDbObjectId> lines;
  YlRcCutView::cast(owner.openObject())->getCutLineIds(lines);
  EXPECT_EQ(lines, OdArray<OdDbObjectId>({markId, markPair.value()}));
}

// A mark copied together with the view it is drawn in is listed by the copied view alone: listed by the
// source too, it went with the source's erase.
TEST_F(CutReactors, AMarkCopiedWithItsViewOutlivesTheSourcesErase) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId owner = append(db, YlRcCutView::createObject().get());
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  mark->setMarkOwnerId(owner);
  const OdDbObjectId markId = append(db, mark.get());
  mark.release();
  YlRcCutView::cast(owner.openObject(OdDb::kForWrite))->appendCutLine(markId);
  OdDbObjectIdArray ids;
  ids.append(owner);
  ids.append(markId);
  OdDbIdMapping map;
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  OdDbIdPair viewPair(owner), markPair(markId);
  ASSERT_TRUE(map.compute(viewPair) && map.compute(markPair));
  OdArray<OdDbObjectId> sourceLines, copyLines;
  YlRcCutView::cast(owner.openObject())->getCutLineIds(sourceLines);
  YlRcCutView::cast(viewPair.value().openObject())->getCutLineIds(copyLines);
  EXPECT_EQ(sourceLines, OdArray<OdDbObjectId>({markId}));
  EXPECT_EQ(copyLines, OdArray<OdDbObjectId>({markPair.value()}));
  ASSERT_EQ(owner.openObject(OdDb::kForWrite)->erase(true), eOk);
  EXPECT_TRUE(markId.isErased());
  EXPECT_FALSE(markPair.value().isErased());
  EXPECT_FALSE(viewPair.value().isErased());
}

// The cut line from (0,0) to (100,0) drawn across a formwork cut in the world's plane.
class CutLineFill : public CutReactors {
protected:
  void SetUp() override {
    CutReactors::SetUp();
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    data.formworkCutId = append(drawing.get(), cut.get());
    SetCurrentCutViewData(&data);
  }
  OdGeVector3d fill(const OdGePoint3d& depth, int32_t status) {
    FillCutViewGeometry(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0), depth, OdGePoint3d(50, 0, 0), status,
                        OdGeMatrix3d::kIdentity);
    return data.cutPlane.normal();
  }
  ScratchDrawing drawing;
  CCutViewData data;
};

TEST_F(CutLineFill, TheDepthSideTurnsThePlane) {
  const OdGeVector3d left = fill(OdGePoint3d(50, 30, 0), 5100);
  EXPECT_TRUE(data.depthVector.isEqualTo(OdGeVector3d(0, 30, 0), OdGeTol(1e-9))) << data.depthVector.y;
  EXPECT_TRUE(data.pickedDepthVector.isEqualTo(OdGeVector3d(0, 30, 0), OdGeTol(1e-9)));
  const OdGeVector3d right = fill(OdGePoint3d(50, -30, 0), 5100);
  EXPECT_TRUE(data.depthVector.isEqualTo(OdGeVector3d(0, -30, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(left.isEqualTo(-right));
  // The normal faces away from the depth side.
  EXPECT_LT(left.dotProduct(OdGeVector3d(0, 30, 0)), 0.0);
  EXPECT_TRUE(data.cutStart.isEqualTo(OdGePoint3d(0, 0, 0)) && data.cutEnd.isEqualTo(OdGePoint3d(100, 0, 0)));
  EXPECT_TRUE(data.cutPlane.pointOnPlane().isEqualTo(OdGePoint3d(0, 0, 0)));
}

// The line and its depth drawn in a UCS tilted about X, either way, far off: the plane faces away from the
// depth side as in the world. A depth that came with a part along the world's Z was never taken as
// lying along the line's perpendicular, so one on its right turned the plane towards it.
TEST_F(CutLineFill, TheDepthSideTurnsThePlaneInATiltedUcs) {
  for (const double degrees : {30.0, -30.0}) {
    const OdGeMatrix3d ucs = OdGeMatrix3d::translation(OdGeVector3d(2e5, -3e5, 400)) *
                             OdGeMatrix3d::rotation(degrees * OdaPI / 180, OdGeVector3d::kXAxis);
    ASSERT_TRUE(ovedSetCurrentUCS(ucs));
    for (const double side : {30.0, -30.0}) {
      const OdGeVector3d normal = fill(OdGePoint3d(50, side, 0), 5100);
      const OdGeVector3d depth = ucs * OdGeVector3d(0, side, 0);
      EXPECT_TRUE(data.depthVector.isEqualTo(depth, OdGeTol(1e-9))) << degrees << " " << side;
      EXPECT_TRUE(normal.isParallelTo(OdGeVector3d::kYAxis)) << degrees << " " << side;
      EXPECT_LT(normal.dotProduct(depth), 0.0) << degrees << " " << side;
    }
  }
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

TEST_F(CutLineFill, NoDepthGivesZeroVectorsAndTheNormalLCrossZ) {
  const OdGeVector3d normal = fill(OdGePoint3d(50, 30, 0), 5000);
  EXPECT_TRUE(data.depthVector.isZeroLength());
  EXPECT_TRUE(data.pickedDepthVector.isZeroLength());
  EXPECT_TRUE(normal.isEqualTo(OdGeVector3d(100, 0, 0).crossProduct(OdGeVector3d::kZAxis).normal()));
}

TEST_F(CutLineFill, AnOffPerpendicularDepthKeepsItsDistance) {
  fill(OdGePoint3d(80, 40, 0), 5100);  // 50 from the middle, ahead along the line
  EXPECT_TRUE(data.depthVector.isEqualTo(OdGeVector3d(0, 50, 0), OdGeTol(1e-9)))
      << data.depthVector.x << "," << data.depthVector.y;
  fill(OdGePoint3d(20, -40, 0), 5100);
  EXPECT_TRUE(data.depthVector.isEqualTo(OdGeVector3d(0, -50, 0), OdGeTol(1e-9)));
  // Without the formwork cut the plane stays as it was; the points are still taken.
  const OdGePlane before = data.cutPlane;
  data.formworkCutId = OdDbObjectId();
  FillCutViewGeometry(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 100, 0), OdGePoint3d(30, 50, 0), OdGePoint3d(0, 50, 0),
                      5100, OdGeMatrix3d::translation(OdGeVector3d(0, 0, 7)));
  EXPECT_TRUE(data.cutPlane.normal().isEqualTo(before.normal()));
  EXPECT_TRUE(data.cutEnd.isEqualTo(OdGePoint3d(0, 100, 7)));
  EXPECT_TRUE(data.pickedCutEnd.isEqualTo(OdGePoint3d(0, 100, 0)));
}

}  // namespace
