// The plug-in's editor reactor (the clone list of the running command), the drawing phase's database
// reactor (the drawn curves) and editor reactor (the undo marker, DXF in and out), and the undo marker.
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbText.h"
#include "FormworkCloneList.h"
#include "EdCommandStack.h"
#include "FormworkState.h"
#include "HostScript.h"
#include "OdError.h"
#include "OvHost.h"
#include "YlTzUndoEntity.h"
#include "formwork_env.h"
#include "held_module.h"
#include "win/module.h"
#include "win/text.h"

extern "C" void SendCommandFw(const char16_t* text);

namespace {

OdDbObjectId addLine(OdDbDatabase* db, double y = 0) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, y, 0));
  line->setEndPoint(OdGePoint3d(10, y, 0));
  return appendToModelSpace(db, line.get());
}

// Copies the objects within the drawing, as COPY does.
OdArray<OdDbObjectId> copyOf(OdDbDatabase* db, const OdDbObjectIdArray& ids) {
  OdDbIdMappingPtr map = OdDbIdMapping::createObject();
  db->deepCloneObjects(ids, db->getModelSpaceId(), *map);
  OdArray<OdDbObjectId> clones;
  for (const OdDbObjectId& id : ids) {
    OdDbIdPair pair(id);
    if (map->compute(pair)) clones.append(pair.value());
  }
  return clones;
}

std::string output() { return win::utf16ToUtf8(ovhost::output()); }

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The dialog library's stand-in, found by name while this holds it.
struct DialogLibrary : HeldModule {
  DialogLibrary() : HeldModule("PvReoFormwork.dll") {}
};

}  // namespace

// ---- the plug-in's editor reactor

TEST(FormworkEditorReactor, TheCommandsClonesAreListedOnceAndGoWhenItEnds) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId a = addLine(db), b = addLine(db, 5);
  OdArray<OdDbObjectId> clones, listed;
  ASSERT_TRUE(runAs(u"COPY", [&] {
    clones = copyOf(db, {a, b});
    copyOf(db, {a});  // a second copy in the same command adds its clone; none is listed twice
    listed = CloneList(db);
  }));
  ASSERT_EQ(clones.size(), 2u);
  EXPECT_TRUE(listed.contains(clones[0]) && listed.contains(clones[1]));
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_TRUE(CloneList(db).isEmpty());
  // Cancelled, failed, or cloning nothing: the list is emptied all the same.
  const struct {
    const char16_t* how;
    int ending;  // 0 ends, 1 cancelled, 2 failed
  } endings[] = {{u"ends", 0}, {u"cancelled", 1}, {u"failed", 2}};
  for (const auto& e : endings) {
    runAs(u"COPY", [&] {
      CloneList(db).append(a);
      if (e.ending == 1) throw OdEdCancel();
      if (e.ending == 2) throw OdError(eInvalidInput);
    });
    EXPECT_TRUE(CloneList(db).isEmpty()) << win::utf16ToUtf8(e.how);
  }
}

TEST(FormworkEditorReactor, ADrawingsListGoesWithTheDrawing) {
  OdDbDatabasePtr other = OdDbDatabase::create();
  CloneList(other.get()).append(addLine(hostDatabase()));
  ASSERT_TRUE(HasCloneList(other.get()));
  ASSERT_TRUE(ovhost::runCommand(u"NEW"));
  OdDbDatabase* made = hostDatabase();
  CloneList(made);
  ASSERT_TRUE(ovhost::runCommand(u"CLOSE"));
  EXPECT_FALSE(HasCloneList(made));
  RemoveCloneList(other.get());
}

// ---- the drawing phase's database reactor

namespace {

// A drawing phase's reactor on the host's drawing, watching its own list, told nothing or the dialog.
struct Watching {
  explicit Watching(bool notify) : db(hostDatabase()), reactor(OdRxObjectImpl<YlRcFormworkDbReactor>::createObject()) {
    reactor->attach(&ids);
    reactor->setNotify(notify);
    db->addReactor(reactor.get());
  }
  ~Watching() { db->removeReactor(reactor.get()); }
  OdDbDatabase* db;
  OdArray<OdDbObjectId> ids;
  YlRcFormworkDbReactorPtr reactor;
};

}  // namespace

TEST(FormworkDbReactor, TheListFollowsTheDrawnCurves) {
  DialogLibrary dialogs;
  ASSERT_NE(dialogs.module, nullptr);
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId before = addLine(db);  // drawn before watching: not recorded
  Watching w(true);
  EXPECT_TRUE(w.reactor->active());
  EXPECT_TRUE(w.reactor->isUnchanged());
  ovhost::clearOutput();
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(2);
  const OdDbObjectId c = appendToModelSpace(db, circle.get());
  circle.release();
  EXPECT_EQ(w.ids, OdArray<OdDbObjectId>({c}));
  EXPECT_FALSE(w.reactor->isUnchanged());
  EXPECT_EQ(count(output(), "IsEntity 1"), 1) << output();
  // A text is no curve: the list stays and the dialog hears nothing.
  ovhost::clearOutput();
  OdDbTextPtr text = OdDbText::createObject();
  appendToModelSpace(db, text.get());
  text.release();
  EXPECT_EQ(w.ids.size(), 1u);
  EXPECT_EQ(count(output(), "IsEntity"), 0);
  // A curve not watched, erased: nothing.
  OdDbEntity::cast(before.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_EQ(count(output(), "IsEntity"), 0);
  // The watched curve erased and the erase undone: out of the list, then in again at the end.
  OdDbEntity::cast(c.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_TRUE(w.ids.isEmpty());
  EXPECT_TRUE(w.reactor->isUnchanged());
  OdDbEntity::cast(c.safeOpenObject(OdDb::kForWrite, true))->erase(false);
  EXPECT_EQ(w.ids, OdArray<OdDbObjectId>({c}));
  EXPECT_EQ(count(output(), "IsEntity 0"), 1) << output();
  EXPECT_EQ(count(output(), "IsEntity 1"), 1) << output();
}

TEST(FormworkDbReactor, AnErasedCurveUndoneLeavesTheListUnchanged) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId a = addLine(db), b = addLine(db, 1);
  Watching w(false);
  w.ids.append(a);
  w.ids.append(b);
  w.reactor->attach(&w.ids);
  ASSERT_TRUE(runAs(u"ERASE", [&] { OdDbEntity::cast(a.safeOpenObject(OdDb::kForWrite))->erase(); }));
  EXPECT_EQ(w.ids, OdArray<OdDbObjectId>({b}));
  ASSERT_TRUE(ovhost::runCommand(u"U"));
  // Back at the end of the list: the order does not count.
  EXPECT_EQ(w.ids, OdArray<OdDbObjectId>({b, a}));
  EXPECT_TRUE(w.reactor->isUnchanged());
}

TEST(FormworkDbReactor, UnAppendAndReAppendFollowUndoAndRedo) {
  DialogLibrary dialogs;
  OdDbDatabase* db = hostDatabase();
  Watching w(false);  // the list follows, the dialog is not told
  ovhost::clearOutput();
  OdDbObjectId drawn;
  ASSERT_TRUE(runAs(u"LINE", [&] { drawn = addLine(db, 7); }));
  EXPECT_EQ(w.ids, OdArray<OdDbObjectId>({drawn}));
  ASSERT_TRUE(ovhost::runCommand(u"U"));
  EXPECT_TRUE(w.ids.isEmpty());
  ASSERT_TRUE(ovhost::runCommand(u"REDO"));
  EXPECT_EQ(w.ids, OdArray<OdDbObjectId>({drawn}));
  EXPECT_EQ(count(output(), "IsEntity"), 0) << output();
}

TEST(FormworkDbReactor, NotAttachedItRecordsNothing) {
  YlRcFormworkDbReactorPtr r = OdRxObjectImpl<YlRcFormworkDbReactor>::createObject();
  hostDatabase()->addReactor(r.get());
  addLine(hostDatabase());
  EXPECT_FALSE(r->active());
  EXPECT_EQ(r->watchedIds(), nullptr);
  hostDatabase()->removeReactor(r.get());
}

// The real dialog library from bin answers with no drawing dialog open; the stand-in, held, is told.
TEST(FormworkDbReactor, TheDialogLibraryIsTold) {
  ovhost::clearOutput();
  EXPECT_TRUE(NotifyEntitySetChanged(1));
  EXPECT_EQ(count(output(), "IsEntity 1"), 0);
  DialogLibrary dialogs;
  ovhost::clearOutput();
  EXPECT_TRUE(NotifyEntitySetChanged(1));
  EXPECT_EQ(count(output(), "IsEntity 1"), 1);
}

// ---- the drawing phase's editor reactor and the undo marker

namespace {

int g_endings = 0;

// The drawing phase's editor reactor installed as the drawing phase does, with the commands' callbacks:
// the marker command sent again, the phase ended.
struct DrawingPhase {
  DrawingPhase() {
    Formwork::Global().editorReactor = new Formwork::FwEditorReactor(
        [](Formwork::FwEditorReactor*, OdDbDatabase*) { ++g_endings; },
        [](Formwork::FwEditorReactor*, const char16_t*) { SendCommandFw(u"YlRcAddUndoEntity\n"); });
    ovEditor->addReactor(Formwork::Global().editorReactor);
    drawn.reactor->attach(&drawn.ids);
  }
  ~DrawingPhase() {
    ovEditor->removeReactor(Formwork::Global().editorReactor);
    delete Formwork::Global().editorReactor;
    Formwork::Global().editorReactor = nullptr;
  }
  Watching drawn{false};
};

unsigned markers(OdDbDatabase* db) {
  unsigned n = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlTzUndoEntity::cast(it->objectId().openObject()).isNull()) ++n;
  return n;
}

}  // namespace

TEST(FormworkUndoMarker, UndoTakesOnlyTheMarkerAndANewOneFollows) {
  ASSERT_TRUE(ovhost::runCommand(u"NEW"));
  OdDbDatabase* db = hostDatabase();
  {
    DrawingPhase phase;
    ASSERT_TRUE(runAs(u"LINE", [&] { addLine(db); }));
    ASSERT_TRUE(ovhost::runCommand(u"YlRcAddUndoEntity"));
    const OdDbObjectId first = UndoMarkerId();
    EXPECT_EQ(markers(db), 1u);
    ovhost::clearOutput();
    // U takes the marker's step back; at its end the marker command is sent and runs next.
    ASSERT_TRUE(ovhost::runCommand(u"U"));
    EXPECT_TRUE(first.isErased());
    EXPECT_EQ(count(output(), "YlRcAddUndoEntity"), 0);
    ASSERT_EQ(ovhost::runCommands(), 0);
    EXPECT_EQ(count(output(), "Command: YlRcAddUndoEntity"), 1) << output();
    EXPECT_EQ(markers(db), 1u);
    EXPECT_NE(UndoMarkerId(), first);
    // The line the step before drew is still there.
    unsigned lines = 0;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (!OdDbLine::cast(it->objectId().openObject()).isNull()) ++lines;
    EXPECT_EQ(lines, 1u);

    // Erased by a command that is cancelled: nothing is sent, and the next command's start clears the flag.
    ovhost::clearOutput();
    runAs(u"ERASE", [&] {
      OdDbEntity::cast(UndoMarkerId().safeOpenObject(OdDb::kForWrite))->erase();
      throw OdEdCancel();
    });
    EXPECT_TRUE(Formwork::Global().editorReactor->undoMarkerErased());
    ASSERT_TRUE(runAs(u"LINE", [&] { addLine(db, 3); }));
    ovhost::runCommands();
    EXPECT_EQ(count(output(), "YlRcAddUndoEntity"), 0) << output();

    // An unerase sets nothing.
    ASSERT_TRUE(runAs(u"OOPS", [&] { OdDbEntity::cast(UndoMarkerId().safeOpenObject(OdDb::kForWrite, true))->erase(false); }));
    EXPECT_FALSE(Formwork::Global().editorReactor->undoMarkerErased());

    // DXF out and DXF in each end the drawing phase before the file is touched.
    const int endings = g_endings;
    const std::string dxf = "/tmp/formwork-reactor-" + std::to_string(::getpid()) + ".dxf";
    ovhost::scriptAppend(win::utf8ToUtf16(dxf) + u"\n");
    ASSERT_TRUE(ovhost::runCommand(u"DXFOUT"));
    EXPECT_EQ(g_endings, endings + 1);
    ovhost::scriptAppend(win::utf8ToUtf16(dxf) + u"\n");
    ASSERT_TRUE(ovhost::runCommand(u"DXFIN"));
    EXPECT_EQ(g_endings, endings + 2);
    ASSERT_TRUE(ovhost::runCommand(u"CLOSE"));  // the drawing read from the file
    std::remove(dxf.c_str());
  }
  // No drawing phase: erasing a marker tells nobody.
  ASSERT_TRUE(runAs(u"ERASE", [&] { OdDbEntity::cast(UndoMarkerId().safeOpenObject(OdDb::kForWrite))->erase(); }));
  EXPECT_EQ(Formwork::Global().editorReactor, nullptr);
  ASSERT_TRUE(ovhost::runCommand(u"CLOSE"));
}

TEST(FormworkUndoMarker, MarkersAreSavedAndReadBack) {
  ScratchDrawing scratch;
  YlTzUndoEntityPtr marker = YlTzUndoEntity::createObject();
  const OdDbObjectId id = appendToModelSpace(scratch.get(), marker.get());
  marker.release();
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(scratch.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(markers(back.get()), 1u);
  EXPECT_EQ(YlTzUndoEntity::desc()->dxfName(), OdString(u"YLTZUNDOENTITY"));
  EXPECT_EQ(YlTzUndoEntity::desc()->appName(), OdString(u"YlTzUndoEntity | Description: MOBREL+ RC"));
  (void)id;
}
