// Editor services: undo, the input-point monitor, colours, the view, the UCS and host geometry.
#include <cmath>
#include <fstream>

#include "win/msgbox.h"

#include "Db2dPolyline.h"
#include "DbArc.h"
#include "Db3dSolid.h"
#include "DbRevolveOptions.h"
#include "DbSurface.h"
#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "DbVertex.h"
#include "DbCmColor.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "HostWindows.h"
#include "OvEd.h"
#include "EdCommandStack.h"
#include "OvGe.h"
#include "Gs.h"
#include "OrvaInterfaces.h"
#include "OvCmdQueues.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "OvEdSelectionSet.h"
#include "OvProgress.h"
#include "OvViewState.h"
#include "host_test_util.h"

namespace {

class CountingMonitor : public OvEdInputPointMonitor {
public:
  std::vector<OdGePoint3d> points;
  OdResult monitorInputPoint(bool&, char16_t*&, const OdGePoint3d&, const OdGePoint3d& raw, const OdGePoint3d&,
                             bool) override {
    points.push_back(raw);
    return eOk;
  }
};

// A document's own monitor: the samples it is told of, and a failure of its own when asked.
class SampleMonitor : public OvEdInputPointMonitor {
public:
  struct Sample {
    bool computed;
    OdGePoint3d point;
    std::vector<OdDbObjectId> picked;
  };
  std::vector<Sample> samples;
  bool fail = false;
  OdResult onInputPoint(bool computed, int32_t, const OdGePoint3d& point, const OdDbObjectIdArray& picked) override {
    samples.push_back({computed, point, std::vector<OdDbObjectId>(picked.begin(), picked.end())});
    if (fail) throw OdError(eInvalidInput);
    return eOk;
  }
};

int64_t entityCount() {
  sds_name set;
  if (sds_ssget(u"_X", nullptr, nullptr, nullptr, set) != RTNORM) return 0;
  int64_t n = 0;
  sds_sslength(set, &n);
  sds_ssfree(set);
  return n;
}

}  // namespace

TEST_F(HostTest, UndoTakesBackWholeCommands) {
  startHost();
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n2,0\n\nCIRCLE\n0,0\n1\n"), 0);
  EXPECT_EQ(entityCount(), 3);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(entityCount(), 2);
  EXPECT_EQ(run(u"UNDO\n5\n"), 0);
  EXPECT_EQ(entityCount(), 0);
  EXPECT_NE(out().find("Everything has been undone"), std::string::npos);
  // REDO brings back what U/UNDO took back, one step at a time, until something new is drawn.
  EXPECT_EQ(run(u"REDO\n"), 0);
  EXPECT_EQ(entityCount(), 2);
  EXPECT_EQ(run(u"REDO\n"), 0);
  EXPECT_EQ(entityCount(), 3);
  EXPECT_EQ(run(u"U\nLINE\n0,0\n5,5\n\n"), 0);
  EXPECT_EQ(entityCount(), 3);
  EXPECT_EQ(run(u"REDO\n"), 1);
}

// The lines of the current drawing as "x0,y0-x1,y1;..." in the order the model space holds them.
std::string linesNow() {
  std::string text;
  OdDbBlockTableRecordPtr model = curDoc()->database()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbLinePtr line = OdDbLine::cast(it->entity());
    if (line.isNull()) continue;
    const OdGePoint3d a = line->startPoint(), b = line->endPoint();
    text += std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + "-" + std::to_string(int(b.x)) + "," +
            std::to_string(int(b.y)) + ";";
  }
  return text;
}

namespace {
// A plug-in that keeps its settings outside the drawing writes them into it as the drawing is saved
// (as a save command starts, and again as the save begins) when the drawing's copy is not as they are.
class SettingsOnSave : public OvEditorReactor {
public:
  void commandWillStart(const char16_t* name) override {
    const std::u16string command = name;
    if (command == u"SAVE" || command == u"SAVEAS" || command == u"QSAVE") write(curDoc()->database());
  }
  void beginSave(OdDbDatabase* database, const char16_t*) override { write(database); }
  std::u16string store;

private:
  void write(OdDbDatabase* database) {
    OdDbDictionaryPtr named = database->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr record = OdDbXrecord::cast(named->getAt(OdString(u"SETTINGS"), OdDb::kForWrite));
    if (record.isNull()) {
      record = OdDbXrecord::createObject();
      named->setAt(OdString(u"SETTINGS"), record);
    } else if (OdResBufPtr chain = record->rbChain(); !chain.isNull() && chain->getString() == OdString(store)) {
      return;
    }
    record->setFromRbChain(OdResBuf::newRb(1, OdString(store)).get());
  }
};

// The lines, the line type scale and the plug-in's settings the drawing holds ("-": none).
std::string drawingNow() {
  OdDbDatabase* db = curDoc()->database();
  std::string settings = "-";
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  if (OdDbXrecordPtr record = OdDbXrecord::cast(named->getAt(OdString(u"SETTINGS"), OdDb::kForRead)); !record.isNull())
    if (OdResBufPtr chain = record->rbChain(); !chain.isNull()) settings = win::utf16ToUtf8(chain->getString().c_str());
  return linesNow() + " ltscale " + std::to_string(int(db->getLTSCALE())) + " settings " + settings;
}
}  // namespace

// Saving keeps the undo history and makes no step of its own, though a plug-in writes its settings into
// the drawing as it is saved: U after any save takes back the command before it together with what the
// save wrote, REDO brings both, U again takes both. Right after OPEN, U takes the drawing back to as it
// was opened.
TEST_F(HostTest, UndoAndRedoAfterASaveTakeBackTheCommandBeforeIt) {
  startHost();
  auto settings = OdRxObjectImpl<SettingsOnSave>::createObject();
  ovEditor->addReactor(settings.get());
  const struct {
    const char* command;
    std::u16string script;
    std::string after;
  } commands[] = {
      {"nothing (right after OPEN)", u"", "0,0-10,0;0,5-10,5; ltscale 1"},
      {"LINE", u"LINE\n0,9\n10,9\n\n", "0,0-10,0;0,5-10,5;0,9-10,9; ltscale 1"},
      {"ERASE", u"ERASE\nALL\n\n", " ltscale 1"},
      {"MOVE", u"MOVE\nALL\n\n0,0\n2,3\n", "2,3-12,3;2,8-12,8; ltscale 1"},
      {"a drawing setting", u"SETVAR\nLTSCALE\n3\n", "0,0-10,0;0,5-10,5; ltscale 3"},
  };
  const struct {
    const char* save;
    std::u16string script;  // after "<name>" is the case's own file
  } saves[] = {
      {"SAVE", u"SAVE\n<name>.dwg\n"},
      {"SAVEAS to DWG", u"SAVEAS\n<name>-as.dwg\n"},
      {"SAVEAS to DXF", u"SAVEAS\n<name>-as.dxf\n"},
      {"QSAVE", u"QSAVE\n"},
  };
  const std::string opened = "0,0-10,0;0,5-10,5; ltscale 1";
  int n = 0;
  for (const auto& save : saves)
    for (const auto& command : commands)
      for (const bool hadSettings : {false, true}) {
        SCOPED_TRACE(std::string(save.save) + " after " + command.command +
                     (hadSettings ? ", the drawing held older settings" : ""));
        const std::u16string name = path(("case" + std::to_string(++n)).c_str());
        // The case's drawing, saved with the plug-in's older settings or with none.
        settings->store = u"old";
        if (!hadSettings) ovEditor->removeReactor(settings.get());
        ASSERT_EQ(run(u"NEW\nLINE\n0,0\n10,0\n\nLINE\n0,5\n10,5\n\nSAVEAS\n" + name + u".dwg\nCLOSE\nOPEN\n" +
                      name + u".dwg\n"),
                  0)
            << out();
        if (!hadSettings) ovEditor->addReactor(settings.get());
        const std::string before = opened + (hadSettings ? " settings old" : " settings -");
        ASSERT_EQ(drawingNow(), before);
        ASSERT_EQ(run(command.script), 0) << out();
        settings->store = u"new";  // changed since the drawing was saved: the save writes them in
        std::u16string saving = save.script;
        if (size_t at = saving.find(u"<name>"); at != std::u16string::npos) saving.replace(at, 6, name);
        ASSERT_EQ(run(saving), 0) << out();
        const std::string saved = command.after + " settings new";
        EXPECT_EQ(drawingNow(), saved);
        EXPECT_EQ(run(u"U\n"), 0) << out();
        EXPECT_EQ(drawingNow(), before);
        EXPECT_EQ(run(u"REDO\n"), 0) << out();
        EXPECT_EQ(drawingNow(), saved);
        EXPECT_EQ(run(u"U\n"), 0) << out();
        EXPECT_EQ(drawingNow(), before);
        // One step in all: the save left none of its own.
        const size_t from = out().size();
        EXPECT_EQ(run(u"U\n"), 0) << out();
        EXPECT_NE(out().find("Everything has been undone", from), std::string::npos) << out().substr(from);
        EXPECT_EQ(drawingNow(), before);
        ASSERT_EQ(run(u"CLOSE\n"), 0) << out();
      }
  ovEditor->removeReactor(settings.get());
}

namespace {

// A window's change at the command prompt: a line; what a reactor brings up to date when the window's
// write lock is given back: a second line (as the plug-ins' reactors bring their objects up to date then).
bool g_followUpDue = false;
std::vector<std::u16string> g_windowLocks;
void appendLine(double y) {
  OdDbDatabase* db = curDoc()->database();
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(db);
  line->setStartPoint(OdGePoint3d(0, y, 0));
  line->setEndPoint(OdGePoint3d(1, y, 0));
  model->appendOdDbEntity(line);
}
class FollowUp : public OvApDocManagerReactor {
public:
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode from, OvApDocument::LockMode to,
                                  OvApDocument::LockMode, const char16_t* name) override {
    if (from != OvApDocument::kWrite || to != OvApDocument::kNotLocked || !g_followUpDue) return;
    g_windowLocks.push_back(name);
    g_followUpDue = false;
    appendLine(20);
  }
};

}  // namespace

// A modeless window's change at the command prompt is an undo step of its own, with what the reactors
// bring up to date as its lock is given back: one U takes both back and leaves the command before, REDO
// brings both again. So also right after a U, whose pause of the recording the window's step ends.
TEST_F(HostTest, AWindowsChangeAtThePromptIsAnUndoStepOfItsOwn) {
  startHost();
  ovhost::scriptSetWindowRunner([](int, const std::vector<std::u16string>&) {
    appendLine(10);
    g_followUpDue = true;
  });
  auto reactor = OdRxObjectImpl<FollowUp>::createObject();
  ovDocManagerPtr()->addReactor(reactor.get());
  g_windowLocks.clear();
  const std::u16string window = u"!window 7\nclick 1\n!end\n";
  EXPECT_EQ(run(u"LINE\n0,0\n1,1\n\n" + window), 0) << out();
  EXPECT_EQ(entityCount(), 3);
  EXPECT_EQ(g_windowLocks, std::vector<std::u16string>{u"#WINDOW"});
  EXPECT_EQ(curDoc()->lockMode(), OvApDocument::kNotLocked);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(entityCount(), 1) << out();
  EXPECT_EQ(run(u"REDO\n"), 0);
  EXPECT_EQ(entityCount(), 3);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(entityCount(), 0);
  // After a U: the window's change is recorded, and U takes it back alone.
  EXPECT_EQ(run(u"REDO\n"), 0);
  EXPECT_EQ(entityCount(), 1);
  EXPECT_EQ(run(window), 0);
  EXPECT_EQ(entityCount(), 3);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(entityCount(), 1);
  EXPECT_EQ(run(u"REDO\n"), 0);
  EXPECT_EQ(entityCount(), 3);
  ovDocManagerPtr()->removeReactor(reactor.get());
  ovhost::scriptSetWindowRunner({});
}

// A command a window's action starts at the command prompt (a click that runs a command through the
// command stack, as the explorer's insert does) writes under the window's lock, and U takes it back with
// the window's step.
TEST_F(HostTest, ACommandAWindowStartsAtThePromptWritesItsDrawing) {
  startHost();
  odedRegCmds()->addCommand(u"HOSTTESTS", u"WINDOWLINE", u"WINDOWLINE", OdEdCommand::kModal,
                            [](OdEdCommandContext*) { appendLine(30); });
  ovhost::scriptSetWindowRunner([](int, const std::vector<std::u16string>&) {
    odedRegCmds()->executeCommand(u"WINDOWLINE", getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext());
  });
  EXPECT_EQ(run(u"LINE\n0,0\n1,1\n\n!window 7\nclick 1\n!end\n"), 0) << out();
  EXPECT_EQ(entityCount(), 2) << out();
  EXPECT_EQ(curDoc()->lockMode(), OvApDocument::kNotLocked);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(entityCount(), 1);
  ovhost::scriptSetWindowRunner({});
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

// A window block names its window by template, by caption in quotes, or as the frontmost (*).
TEST_F(HostTest, WindowBlocksNameTheirWindowByTemplateCaptionOrFrontmost) {
  startHost();
  static std::vector<std::pair<int, std::u16string>> seen;
  seen.clear();
  ovhost::scriptSetWindowRunner([](int templateId, const std::vector<std::u16string>& lines) {
    seen.emplace_back(templateId, ovhost::windowBlockCaption() + u"|" + (lines.empty() ? u"" : lines[0]));
  });
  EXPECT_EQ(run(u"!window 129\nok\n!end\n!window \"Orva Explorer - Blocks\"\nclick 1\n!end\n!window *\ncancel\n!end\n"), 0)
      << out();
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::u16string>>{
                      {129, u"|ok"}, {0, u"Orva Explorer - Blocks|click 1"}, {0, u"*|cancel"}}));
  EXPECT_EQ(ovhost::windowBlockCaption(), u"");
  ovhost::scriptSetWindowRunner({});
}

// A command's UNDO BEgin ... End makes a step of its own, which a count sent right after End takes back at
// once: the command's earlier changes stay, and U afterwards takes them back too.
TEST_F(HostTest, UndoGroupOfACommandTakenBackAtOnce) {
  startHost();
  static int64_t seenAfterUndo = -1;
  odedRegCmds()->addCommand(u"HOSTTESTS", u"GROUPBACK", u"GROUPBACK", OdEdCommand::kModal, [](OdEdCommandContext*) {
    auto line = [](double y) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(OdGePoint3d(0, y, 0));
      l->setEndPoint(OdGePoint3d(1, y, 0));
      OdDbBlockTableRecordPtr space =
          ovdbHostApplicationServices()->workingDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      space->appendOdDbEntity(l);
    };
    line(0);
    sds_command(RTSTR, u"._undo", RTSTR, u"_begin", RTNONE);
    line(1);
    line(2);
    sds_command(RTSTR, u"._undo", RTSTR, u"_end", RTNONE);
    sds_command(RTSTR, u"._undo", RTSTR, u"1", RTNONE);
    seenAfterUndo = entityCount();
  });
  EXPECT_EQ(run(u"GROUPBACK\n"), 0);
  EXPECT_EQ(seenAfterUndo, 1);
  EXPECT_EQ(entityCount(), 1);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(entityCount(), 0);
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

namespace {
// The line the commands of the transaction tests move (a command's function keeps no state but statics):
// the entity drawn last; and its start's y.
OdDbObjectId movedLine;
void takeLastAsMovedLine() {
  sds_name last;
  ASSERT_EQ(sds_entlast(last), RTNORM);
  ASSERT_EQ(ovdbGetObjectId(movedLine, last), eOk);
}
double startY() { return OdDbLinePtr(movedLine.safeOpenObject())->startPoint().y; }
}  // namespace

// After U, a command that changes the drawing only inside a transaction (as plug-ins' commands do) ends
// the redo list: REDO then refuses and leaves the command's change in place.
TEST_F(HostTest, AChangeInsideATransactionAfterUEndsTheRedoList) {
  startHost();
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\n"), 0);
  takeLastAsMovedLine();
  static double y = 0;
  odedRegCmds()->addCommand(u"HOSTTESTS", u"TXMOVE", u"TXMOVE", OdEdCommand::kModal, [](OdEdCommandContext*) {
    OdDbDatabase* db = curDoc()->database();
    db->startTransaction();
    OdDbLinePtr(movedLine.safeOpenObject(OdDb::kForWrite))->setStartPoint(OdGePoint3d(0, y, 0));
    db->endTransaction();
  });
  y = 5;
  EXPECT_EQ(run(u"TXMOVE\nU\n"), 0);
  EXPECT_EQ(startY(), 0);
  y = 7;
  EXPECT_EQ(run(u"TXMOVE\n"), 0);
  EXPECT_EQ(run(u"REDO\n"), 1) << out();
  EXPECT_EQ(startY(), 7);
  EXPECT_EQ(run(u"U\n"), 0);
  EXPECT_EQ(startY(), 0);
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

// A command that moves a line inside a transaction, sends UNDO 1 (taking its own move back) and aborts
// leaves nothing of the aborted move to redo; a step undone before it stays for REDO.
TEST_F(HostTest, AnAbortedMoveTheCommandUndidIsNothingToRedo) {
  startHost();
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\n"), 0);
  takeLastAsMovedLine();
  odedRegCmds()->addCommand(u"HOSTTESTS", u"TXUNDO", u"TXUNDO", OdEdCommand::kModal, [](OdEdCommandContext*) {
    OdDbDatabase* db = curDoc()->database();
    db->startTransaction();
    OdDbLinePtr(movedLine.safeOpenObject(OdDb::kForWrite))->setStartPoint(OdGePoint3d(0, 9, 0));
    sds_command(RTSTR, u"._undo", RTSTR, u"1", RTNONE);
    db->abortTransaction();
  });
  for (const bool undoneBefore : {false, true}) {
    SCOPED_TRACE(undoneBefore ? "after U" : "right after LINE");
    if (undoneBefore) {
      EXPECT_EQ(run(u"LINE\n0,5\n1,5\n\nU\n"), 0);
    }
    EXPECT_EQ(run(u"TXUNDO\n"), 0);
    EXPECT_EQ(startY(), 0);
    EXPECT_EQ(run(u"REDO\n"), undoneBefore ? 0 : 1) << out();
    EXPECT_EQ(startY(), 0);
  }
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

// A plug-in's command that redoes inside its own transaction: an end leaves the rest of the redo list for
// REDO, an abort gives the list back whole; U takes back the command's redo alone. The line's start is
// moved to y = 1, 2 and 3 in three steps, two of them undone before each row.
TEST_F(HostTest, ARedoInsideACommandsTransactionKeepsTheRestForRedo) {
  startHost();
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\n"), 0);
  takeLastAsMovedLine();
  static double y = 0;
  odedRegCmds()->addCommand(u"HOSTTESTS", u"SETY", u"SETY", OdEdCommand::kModal, [](OdEdCommandContext*) {
    OdDbLinePtr(movedLine.safeOpenObject(OdDb::kForWrite))->setStartPoint(OdGePoint3d(0, y, 0));
  });
  static bool abort = false;
  odedRegCmds()->addCommand(u"HOSTTESTS", u"TXREDO", u"TXREDO", OdEdCommand::kModal, [](OdEdCommandContext*) {
    OdDbDatabase* db = curDoc()->database();
    db->startTransaction();
    db->redo();
    if (abort) db->abortTransaction();
    else db->endTransaction();
  });
  for (y = 1; y <= 3; ++y) EXPECT_EQ(run(u"SETY\n"), 0);
  struct Row {
    const char16_t* script;
    bool abort;  // TXREDO aborts its transaction
    double y;
    std::vector<double> redone;
  };
  const Row rows[] = {
      {u"TXREDO\n", false, 2, {3}},
      {u"TXREDO\n", true, 1, {2, 3}},
      {u"TXREDO\nU\n", false, 1, {2, 3}},
      {u"UNDO\n1\nTXREDO\n", false, 1, {2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(win::utf16ToUtf8(row.script) + (row.abort ? " aborted" : ""));
    abort = row.abort;
    ASSERT_EQ(run(u"U\nU\n"), 0);
    ASSERT_EQ(startY(), 1);
    EXPECT_EQ(run(row.script), 0) << out();
    EXPECT_EQ(startY(), row.y);
    std::vector<double> redone;
    while (redone.size() < 5 && run(u"REDO\n") == 0) redone.push_back(startY());
    EXPECT_EQ(redone, row.redone);
    ASSERT_EQ(startY(), 3);
  }
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

TEST_F(HostTest, InputPointMonitorSeesPromptAndJigPoints) {
  startHost({u"HostTestPlugin.orx"});
  auto monitor = OdRxObjectImpl<CountingMonitor>::createObject();
  ASSERT_EQ(ovedAddInputPointMonitor(monitor.get()), eOk);
  EXPECT_EQ(run(u"HTPOINT\n3,4\nHTJIG\ndrag 1,2\n5,6\n"), 0);
  ASSERT_EQ(monitor->points.size(), 3u);
  EXPECT_EQ(monitor->points[0], OdGePoint3d(3, 4, 0));
  EXPECT_EQ(monitor->points[2], OdGePoint3d(5, 6, 0));
  EXPECT_EQ(ovedRemoveInputPointMonitor(monitor.get()), eOk);
  EXPECT_EQ(ovedRemoveInputPointMonitor(monitor.get()), eKeyNotFound);
}

TEST_F(HostTest, HoverTellsTheDocumentMonitorsTheEntitiesUnderThePickBox) {
  startHost({u"HostTestPlugin.orx"});
  EXPECT_EQ(run(u"LINE\n0,0\n10,0\n\nLINE\n0,50\n10,50\n\n"), 0);
  sds_name last;
  ASSERT_EQ(sds_entlast(last), RTNORM);
  OdDbObjectId upper;
  ASSERT_EQ(ovdbGetObjectId(upper, last), eOk);
  OvEdInputPointManager* points = curDoc()->inputPointManager();
  auto failing = OdRxObjectImpl<SampleMonitor>::createObject();
  auto monitor = OdRxObjectImpl<SampleMonitor>::createObject();
  failing->fail = true;
  ASSERT_EQ(points->addPointMonitor(failing.get()), eOk);
  ASSERT_EQ(points->addPointMonitor(monitor.get()), eOk);

  // Without the forced pick the samples come without entities; with it, those under the pick box.
  EXPECT_EQ(run(u"hover 5,50\n"), 0);
  points->turnOnForcedPick();
  EXPECT_EQ(run(u"HOVER 5,50.1\nhover 5,25\nHTJIG\ndrag 5,0\n5,200\n"), 0);
  ASSERT_EQ(monitor->samples.size(), 5u);
  EXPECT_TRUE(monitor->samples[0].picked.empty());
  EXPECT_EQ(monitor->samples[1].point, OdGePoint3d(5, 50.1, 0));
  EXPECT_EQ(monitor->samples[1].picked, std::vector<OdDbObjectId>{upper});
  EXPECT_TRUE(monitor->samples[2].picked.empty());
  EXPECT_EQ(monitor->samples[3].picked.size(), 1u);
  EXPECT_TRUE(monitor->samples[4].picked.empty());
  for (const auto& sample : monitor->samples) EXPECT_TRUE(sample.computed);
  // The failing monitor was told as often and stopped nobody.
  EXPECT_EQ(failing->samples.size(), 5u);

  // A sample that is no point fails as a line of the script; a monitor taken out is told no more.
  EXPECT_NE(run(u"hover here\n"), 0);
  EXPECT_EQ(points->removePointMonitor(monitor.get()), eOk);
  EXPECT_EQ(run(u"hover 1,1\n"), 0);
  EXPECT_EQ(monitor->samples.size(), 5u);
  EXPECT_EQ(points->removePointMonitor(failing.get()), eOk);
  points->turnOffForcedPick();
}

// The pick box follows the drawing's changes between samples: a line moved, erased and brought back, one
// appended; what lies under it comes in the drawing's order, as a walk of the layout gives it.
TEST_F(HostTest, ThePickBoxFollowsTheDrawingsChanges) {
  startHost({u"HostTestPlugin.orx"});
  EXPECT_EQ(run(u"LINE\n0,0\n10,0\n\nLINE\n0,1000\n10,1000\n\n"), 0);
  sds_name last;
  ASSERT_EQ(sds_entlast(last), RTNORM);
  OdDbObjectId upper;
  ASSERT_EQ(ovdbGetObjectId(upper, last), eOk);
  OvEdInputPointManager* points = curDoc()->inputPointManager();
  auto monitor = OdRxObjectImpl<SampleMonitor>::createObject();
  ASSERT_EQ(points->addPointMonitor(monitor.get()), eOk);
  points->turnOnForcedPick();
  const auto under = [&](const char16_t* at) {
    monitor->samples.clear();
    EXPECT_EQ(run(std::u16string(u"hover ") + at + u"\n"), 0);
    return monitor->samples.empty() ? std::vector<OdDbObjectId>{} : monitor->samples.back().picked;
  };
  ASSERT_EQ(under(u"5,1000"), std::vector<OdDbObjectId>{upper});
  {
    OdDbLinePtr line = upper.safeOpenObject(OdDb::kForWrite);
    line->setStartPoint(OdGePoint3d(0, 5000, 0));
    line->setEndPoint(OdGePoint3d(10, 5000, 0));
  }
  EXPECT_TRUE(under(u"5,1000").empty());
  EXPECT_EQ(under(u"5,5000"), std::vector<OdDbObjectId>{upper});
  upper.safeOpenObject(OdDb::kForWrite)->erase(true);
  EXPECT_TRUE(under(u"5,5000").empty());
  {
    OdDbObjectPtr back = upper.openObject(OdDb::kForWrite, true);
    ASSERT_FALSE(back.isNull());
    back->erase(false);
  }
  EXPECT_EQ(under(u"5,5000"), std::vector<OdDbObjectId>{upper});
  // A line appended across the first one: both, the older first.
  EXPECT_EQ(run(u"LINE\n5,-20\n5,20\n\n"), 0);
  ASSERT_EQ(sds_entlast(last), RTNORM);
  OdDbObjectId crossing;
  ASSERT_EQ(ovdbGetObjectId(crossing, last), eOk);
  const std::vector<OdDbObjectId> both = under(u"5,0");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1], crossing);
  points->turnOffForcedPick();
  EXPECT_EQ(points->removePointMonitor(monitor.get()), eOk);
}

TEST_F(HostTest, ColourDialogAndIndexColours) {
  startHost();
  ovhost::scriptAppend(u"300\n7\nbylayer\n^C\n");
  int32_t color = -1;
  EXPECT_TRUE(ovedSetColorDialog(&color, false, 7));
  EXPECT_EQ(color, 7);
  EXPECT_TRUE(ovedSetColorDialog(&color, true, 7));
  EXPECT_EQ(color, 256);
  EXPECT_FALSE(ovedSetColorDialog(&color, true, 7));
  struct Case {
    int32_t index;
    uint32_t rgb;
  } cases[] = {{1, 0x0000FF}, {2, 0x00FFFF}, {3, 0x00FF00}, {5, 0xFF0000}, {6, 0xFF00FF}, {7, 0xFFFFFF},
               {255, 0xFFFFFF}, {10, 0x0000FF}, {0, 0x000000}};
  for (const auto& c : cases) EXPECT_EQ(ovedGetRGB(c.index), c.rgb) << c.index;
  // One palette: every index colour is the kit's (what the drawing draws), as a COLORREF.
  for (int i = 0; i < 256; ++i) {
    const uint32_t kit = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i));
    EXPECT_EQ(ovedGetRGB(i), (kit >> 16 & 0xFF) | (kit & 0xFF00) | (kit & 0xFF) << 16) << i;
  }
  EXPECT_EQ(ovedGetRGB(30), 0x007FFFu);
  EXPECT_EQ(ovedGetRGB(-1), 0u);
  EXPECT_EQ(ovedGetRGB(300), 0u);
}

TEST_F(HostTest, ViewPixelsAndWorldAgree) {
  startHost();
  struct Case {
    int32_t px, py;
    double x, y;
  } cases[] = {{512, 384, 0, 0}, {0, 0, -1024.0 / 768 * 50, 50}, {512, 768, 0, -50}};
  for (const auto& c : cases) {
    sds_point w, w2;
    ovedCoordFromPixelToWorld(OvPixel{c.px, c.py}, w);
    EXPECT_NEAR(w[0], c.x, 1e-9);
    EXPECT_NEAR(w[1], c.y, 1e-9);
    ASSERT_TRUE(ovedCoordFromPixelToWorld(ovGetWinNum(c.px, c.py), OvPixel{c.px, c.py}, w2));
    EXPECT_EQ(w2[0], w[0]);
    OvPixel back{};
    ASSERT_TRUE(ovedCoordFromWorldToPixel(0, w, back));
    EXPECT_EQ(back.x, c.px);
    EXPECT_EQ(back.y, c.py);
  }
  OvPixel pixel{};
  sds_point w = {0, 0, 0};
  EXPECT_FALSE(ovedCoordFromWorldToPixel(7, w, pixel));
  EXPECT_FALSE(ovedCoordFromPixelToWorld(7, pixel, w));
}

// UCS Origin and 3point, typed at the prompt and sent by a plug-in while its command runs: points in the
// UCS of the moment, Enter for a default, three points on one line refused with the UCS left alone.
TEST_F(HostTest, UcsByOriginAndThreePoints) {
  startHost();
  struct Frame {
    OdGePoint3d origin;
    OdGeVector3d x, y;
  };
  const auto current = [] {
    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    Frame f;
    OdGeVector3d z;
    ucs.getCoordSystem(f.origin, f.x, f.y, z);
    return f;
  };
  static Frame sent;
  odedRegCmds()->addCommand(u"HOSTTESTS", u"UCSSEND", u"UCSSEND", OdEdCommand::kModal, [](OdEdCommandContext*) {
    sds_command(RTSTR, u"UCS", RTSTR, u"_3point", RTSTR, u"1,0,0", RTSTR, u"", RTSTR, u"1,-1,0", RTNONE);
    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    OdGeVector3d z;
    ucs.getCoordSystem(sent.origin, sent.x, sent.y, z);
  });
  const struct {
    const char16_t* script;
    int failed;
    Frame after;
  } steps[] = {
      {u"UCS\nOrigin\n5,5,0\n", 0, {{5, 5, 0}, {1, 0, 0}, {0, 1, 0}}},
      {u"UCS\n3point\n0,0,0\n0,2,0\n-3,0,0\n", 0, {{5, 5, 0}, {0, 1, 0}, {-1, 0, 0}}},
      {u"UCS\n3\n0,0,0\n1,0,0\n2,0,0\n", 1, {{5, 5, 0}, {0, 1, 0}, {-1, 0, 0}}},
      {u"UCS\nO\n\n", 0, {{5, 5, 0}, {0, 1, 0}, {-1, 0, 0}}},
      // From the plug-in: the origin one unit along the UCS's X, its X axis kept, its Y axis turned back.
      {u"UCSSEND\n", 0, {{5, 6, 0}, {0, 1, 0}, {1, 0, 0}}},
      {u"UCS\nPrevious\n", 0, {{5, 5, 0}, {0, 1, 0}, {-1, 0, 0}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(win::utf16ToUtf8(step.script));
    EXPECT_EQ(run(step.script), step.failed) << out();
    const Frame f = current();
    EXPECT_TRUE(f.origin.isEqualTo(step.after.origin)) << f.origin.x << "," << f.origin.y;
    EXPECT_TRUE(f.x.isEqualTo(step.after.x)) << f.x.x << "," << f.x.y;
    EXPECT_TRUE(f.y.isEqualTo(step.after.y)) << f.y.x << "," << f.y.y;
  }
  EXPECT_TRUE(sent.origin.isEqualTo(OdGePoint3d(5, 6, 0)));
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

// PLINE draws in the plane of the current UCS: each vertex where it was given in the UCS, the normal the
// UCS's Z, whether the UCS is the world, moved, turned about Z, tilted or upside down. A tilted UCS's
// polyline was laid flat onto the world's XY plane.
namespace {

struct DrawingSystem {
  const char* name;
  OdGeMatrix3d ucs;
};

// UCSs far from the origin: level, turned, tilted, upright and upside down.
std::vector<DrawingSystem> drawingSystems() {
  const OdGeVector3d far(2e6, -1e6, 300);
  const auto ucsOf = [&](double degrees, const OdGeVector3d& axis) {
    return OdGeMatrix3d::translation(far) * OdGeMatrix3d::rotation(degrees * OdaPI / 180, axis);
  };
  return {
      {"world", OdGeMatrix3d::kIdentity},
      {"moved", ucsOf(0, OdGeVector3d::kZAxis)},
      {"turned 30 about Z", ucsOf(30, OdGeVector3d::kZAxis)},
      {"tilted 30 about X", ucsOf(30, OdGeVector3d::kXAxis)},
      {"tilted -30 about X", ucsOf(-30, OdGeVector3d::kXAxis)},
      {"tilted 60 about a skew axis", ucsOf(60, OdGeVector3d(1, 2, 0.5).normal())},
      {"upright", ucsOf(90, OdGeVector3d::kXAxis)},
      {"Z down", ucsOf(180, OdGeVector3d::kXAxis)},
  };
}

// The last entity of model space of the current drawing.
OdDbEntityPtr lastModelEntity() {
  OdDbBlockTableRecordPtr space = curDoc()->database()->getModelSpaceId().safeOpenObject();
  OdDbEntityPtr last;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (OdDbEntityPtr e = OdDbEntity::cast(it->objectId().openObject()); !e.isNull()) last = e;
  return last;
}

std::string pointText(const OdGePoint3d& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

}  // namespace

TEST_F(HostTest, APolylineLiesInThePlaneOfTheUcs) {
  startHost();
  const OdGePoint3d given[] = {{0, 0, 0}, {6000, 0, 0}, {6000, 600, 0}, {0, 600, 0}};
  for (const auto& system : drawingSystems()) {
    SCOPED_TRACE(system.name);
    ASSERT_TRUE(ovedSetCurrentUCS(system.ucs));
    ASSERT_EQ(run(u"PLINE\n0,0\n6000,0\n6000,600\n0,600\nC\n"), 0) << out();
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    OdDbBlockTableRecordPtr space = curDoc()->database()->getModelSpaceId().safeOpenObject();
    OdDbPolylinePtr pline;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbPolylinePtr p = OdDbPolyline::cast(it->objectId().openObject()); !p.isNull()) pline = p;
    ASSERT_FALSE(pline.isNull());
    EXPECT_TRUE(pline->isClosed());
    EXPECT_TRUE(pline->normal().isEqualTo(system.ucs.getCsZAxis()));
    ASSERT_EQ(pline->numVerts(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
      OdGePoint3d at;
      pline->getPointAt(i, at);
      const OdGePoint3d want = OdGePoint3d(given[i]).transformBy(system.ucs);
      EXPECT_TRUE(at.isEqualTo(want, OdGeTol(1e-6)))
          << i << ": " << at.x << "," << at.y << "," << at.z << " for " << want.x << "," << want.y << "," << want.z;
    }
    pline->upgradeOpen();
    pline->erase();
  }
}

// CIRCLE and ARC draw in the plane of the current UCS as PLINE does: the centre, the radius and the points
// as given in the UCS, the normal the UCS's Z. A tilted UCS's circle or arc was laid flat onto the world's
// XY plane, and a radius picked as a point was measured from the centre taken in the world.
TEST_F(HostTest, CirclesAndArcsLieInThePlaneOfTheUcs) {
  startHost();
  const struct {
    const char* name;
    const char16_t* script;
    OdGePoint3d center, start, middle, end;  // in the UCS; a circle has no start, middle or end
    double radius;
  } drawings[] = {
      {"circle by radius", u"CIRCLE\n100,200,5\n40\n", {100, 200, 5}, {}, {}, {}, 40},
      {"circle by a radius point", u"CIRCLE\n100,200\n130,240\n", {100, 200, 0}, {}, {}, {}, 50},
      {"arc counter-clockwise", u"ARC\n150,0,7\n50,100,7\n-50,0,7\n", {50, 0, 7}, {150, 0, 7}, {50, 100, 7},
       {-50, 0, 7}, 100},
      // Clockwise through the second point: the arc is run the other way, still through that point.
      {"arc clockwise", u"ARC\n-50,0\n50,100\n150,0\n", {50, 0, 0}, {150, 0, 0}, {50, 100, 0}, {-50, 0, 0}, 100},
  };
  for (const auto& system : drawingSystems()) {
    for (const auto& drawing : drawings) {
      SCOPED_TRACE(std::string(system.name) + ", " + drawing.name);
      ASSERT_TRUE(ovedSetCurrentUCS(system.ucs));
      ASSERT_EQ(run(drawing.script), 0) << out();
      ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
      const auto world = [&](const OdGePoint3d& p) { return OdGePoint3d(p).transformBy(system.ucs); };
      const OdGeTol tol(1e-6);
      OdDbEntityPtr entity = lastModelEntity();
      if (OdDbCirclePtr circle = OdDbCircle::cast(entity); !circle.isNull()) {
        EXPECT_TRUE(circle->normal().isEqualTo(system.ucs.getCsZAxis()));
        EXPECT_TRUE(circle->center().isEqualTo(world(drawing.center), tol)) << pointText(circle->center());
        EXPECT_NEAR(circle->radius(), drawing.radius, 1e-6);
      } else if (OdDbArcPtr arc = OdDbArc::cast(entity); !arc.isNull()) {
        EXPECT_TRUE(arc->normal().isEqualTo(system.ucs.getCsZAxis()));
        EXPECT_TRUE(arc->center().isEqualTo(world(drawing.center), tol)) << pointText(arc->center());
        EXPECT_NEAR(arc->radius(), drawing.radius, 1e-6);
        OdGePoint3d start, middle, end;
        ASSERT_EQ(arc->getStartPoint(start), eOk);
        ASSERT_EQ(arc->getPointAtDist(arc->length() / 2, middle), eOk);
        ASSERT_EQ(arc->getEndPoint(end), eOk);
        EXPECT_TRUE(start.isEqualTo(world(drawing.start), tol)) << pointText(start);
        EXPECT_TRUE(middle.isEqualTo(world(drawing.middle), tol)) << pointText(middle);
        EXPECT_TRUE(end.isEqualTo(world(drawing.end), tol)) << pointText(end);
      } else {
        ADD_FAILURE() << "nothing drawn: " << out();
        continue;
      }
      entity->upgradeOpen();
      entity->erase();
    }
    // Points on one line stay on one line in any UCS: refused, not an arc of a huge radius.
    for (const char16_t* line : {u"ARC\n1,1\n2,2\n4,4\n", u"ARC\n10,10\n110,210\n310,610\n"}) {
      SCOPED_TRACE(std::string(system.name) + ", " + win::utf16ToUtf8(line));
      ASSERT_TRUE(ovedSetCurrentUCS(system.ucs));
      const OdDbObjectId before = lastModelEntity().isNull() ? OdDbObjectId() : lastModelEntity()->objectId();
      run(line);
      ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
      EXPECT_NE(out().find("The three points lie on one line."), std::string::npos) << out();
      OdDbEntityPtr last = lastModelEntity();
      EXPECT_EQ(last.isNull() ? OdDbObjectId() : last->objectId(), before);
    }
  }
  // An arc that starts at angle 0 files 0, not -0 (DXF would write "-0.0").
  ASSERT_EQ(run(u"ARC\n150,0\n50,100\n-50,0\n"), 0) << out();
  OdDbArcPtr arc = OdDbArc::cast(lastModelEntity());
  ASSERT_FALSE(arc.isNull());
  EXPECT_FALSE(std::signbit(arc->startAngle()));
}

// TEXT writes in the plane of the current UCS, turned from the UCS's X by the angle given; in the world UCS
// the rotation is the angle as given.
TEST_F(HostTest, TextLiesInThePlaneOfTheUcsTurnedFromItsX) {
  startHost();
  for (const auto& system : drawingSystems()) {
    SCOPED_TRACE(system.name);
    ASSERT_TRUE(ovedSetCurrentUCS(system.ucs));
    ASSERT_EQ(run(u"TEXT\n100,200,5\n25\n30\nPier\n"), 0) << out();
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    OdDbTextPtr text = OdDbText::cast(lastModelEntity());
    ASSERT_FALSE(text.isNull()) << out();
    EXPECT_TRUE(text->normal().isEqualTo(system.ucs.getCsZAxis()));
    EXPECT_TRUE(text->position().isEqualTo(OdGePoint3d(100, 200, 5).transformBy(system.ucs), OdGeTol(1e-6)))
        << pointText(text->position());
    OdGePoint3dArray box;
    text->getBoundingPoints(box);
    ASSERT_EQ(box.length(), 4u);
    const OdGeVector3d along = (box[1] - box[0]).normal();
    const OdGeVector3d expected = OdGeVector3d(std::cos(OdaPI / 6), std::sin(OdaPI / 6), 0).transformBy(system.ucs);
    EXPECT_TRUE(along.isEqualTo(expected, OdGeTol(1e-9))) << along.x << "," << along.y << "," << along.z;
    if (system.ucs == OdGeMatrix3d::kIdentity) EXPECT_EQ(text->rotation(), OdaPI / 6);
    text->upgradeOpen();
    text->erase();
  }
}

// A UCS set from a named record or as an orthographic one is remembered as such until a plain change;
// UCSNAME and WORLDUCS answer it, and neither takes a value from a program.
TEST_F(HostTest, NamedAndOrthographicUcsAreRemembered) {
  startHost();
  OdDbDatabase* db = curDoc()->database();
  OdDbSymbolTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
  OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
  record->setName(u"Pier");
  record->setOrigin(OdGePoint3d(3, 4, 0));
  record->setXAxis(OdGeVector3d::kYAxis);
  record->setYAxis(-OdGeVector3d::kXAxis);
  const OdDbObjectId pier = table->add(record);
  record.release();
  table.release();
  const auto vars = [] {
    std::u16string name;
    int32_t world = -1;
    IOrvaSysvarManager* m = getSysvarManagerInterface(nullptr);
    m->getString(u"UCSNAME", name, nullptr);
    m->getInt(u"WORLDUCS", world, nullptr);
    return std::pair{name, world};
  };
  EXPECT_EQ(vars(), (std::pair{std::u16string(), 1}));
  ASSERT_TRUE(ovedSetCurrentNamedUCS(pier));
  EXPECT_EQ(vars(), (std::pair{std::u16string(u"Pier"), 0}));
  OdDbObjectId named;
  EXPECT_EQ(getSysvarManagerInterface(nullptr)->getObjectId(u"UCSNAME", named, db), RTNORM);
  EXPECT_EQ(named, pier);
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  EXPECT_TRUE(ucs.getCsOrigin().isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_TRUE(ucs.getCsXAxis().isEqualTo(OdGeVector3d::kYAxis));
  sds_resbuf text{};
  text.restype = RTSTR;
  text.resval.rstring = const_cast<char16_t*>(u"Other");
  EXPECT_NE(sds_setvar(u"UCSNAME", &text), RTNORM);
  // An erased record names nothing; Previous is a plain change.
  pier.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(vars().first, u"");
  EXPECT_TRUE(ovedCurrentNamedUCS(db).isNull());
  pier.safeOpenObject(OdDb::kForWrite, true)->erase(false);
  EXPECT_EQ(vars().first, u"Pier");
  ASSERT_TRUE(ovedRestorePreviousUCS());
  EXPECT_EQ(vars(), (std::pair{std::u16string(), 1}));
  EXPECT_FALSE(ovedSetCurrentOrthographicUCS(7, OdGeMatrix3d::kIdentity));
  ASSERT_TRUE(ovedSetCurrentOrthographicUCS(1, OdGeMatrix3d::kIdentity));
  EXPECT_EQ(ovedUcsOrthographicKind(db), 1);
  EXPECT_EQ(vars().second, 1);  // the top of the world is the world
  ASSERT_TRUE(ovedSetCurrentNamedUCS(pier));
  EXPECT_EQ(ovedUcsOrthographicKind(nullptr), 0);
  EXPECT_EQ(run(u"UCS\nWorld\n"), 0) << out();
  EXPECT_EQ(vars(), (std::pair{std::u16string(), 1}));
  EXPECT_FALSE(ovedSetCurrentNamedUCS(db->getLayerZeroId()));
}

TEST_F(HostTest, UcsConversionsAndTrans) {
  startHost();
  OdGeMatrix3d ucs;
  ucs.setToTranslation(OdGeVector3d(10, 20, 0));
  ASSERT_TRUE(ovedSetCurrentUCS(ucs));
  sds_point p = {1, 2, 3}, w, back;
  ASSERT_TRUE(ovdbUcs2Wcs(p, w, false));
  EXPECT_EQ(w[0], 11);
  EXPECT_EQ(w[1], 22);
  ASSERT_TRUE(ovdbUcs2Wcs(p, w, true));  // vectors ignore the origin
  EXPECT_EQ(w[0], 1);
  ASSERT_TRUE(ovdbWcs2Ucs(p, back, false));
  EXPECT_EQ(back[0], -9);
  sds_resbuf* from = sds_buildlist(RTSHORT, 1, 0);
  sds_resbuf* to = sds_buildlist(RTSHORT, 0, 0);
  ASSERT_EQ(sds_trans(p, from, to, 0, w), RTNORM);
  EXPECT_EQ(w[1], 22);
  sds_relrb(from);
  sds_relrb(to);
  sds_point normal = {0, 0, -1};
  ASSERT_TRUE(ovdbWcs2Ecs(p, w, normal, false));
  EXPECT_NEAR(w[0], -1, 1e-12);  // the arbitrary axis of -Z is -X
  EXPECT_NEAR(w[2], -3, 1e-12);
  sds_point a = {0, 0, 0}, b;
  ASSERT_EQ(sds_polar(a, M_PI / 2, 2, b), RTNORM);
  EXPECT_NEAR(b[1], 2, 1e-12);
  EXPECT_NEAR(sds_angle(a, b), M_PI / 2, 1e-12);
  EXPECT_NEAR(sds_distance(a, b), 2, 1e-12);
}

TEST_F(HostTest, ProgressMeterIsRecorded) {
  startHost();
  ovedSetStatusBarProgressMeter(u"Bars", 0, 10);
  ovedSetStatusBarProgressMeterPos(5);
  ovedRestoreStatusBar();
  auto log = ovhost::progressLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::u16string>(log.end() - 3, log.end()),
            (std::vector<std::u16string>{u"Bars 0 10", u"5", u"restore"}));
  // The progress display of long commands is that meter from 0 to 100.
  OrvaProgressStart(true);
  OrvaSetProgressPercent(42, true);
  OrvaProgressStop(true);
  log = ovhost::progressLog();
  EXPECT_EQ(std::vector<std::u16string>(log.end() - 3, log.end()),
            (std::vector<std::u16string>{u" 0 100", u"42", u"restore"}));
}

// The view interface: its display state is the host's, updates are counted, highlighting is recorded with
// the set's entities in order and the mode.
TEST_F(HostTest, ViewInterfaceDisplayUpdateAndHighlighting) {
  startHost();
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\nLINE\n0,1\n1,1\n\n"), 0);
  IOrvaViewInternal* view = getOrvaInterfaces()->getViewInternalInterface();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->displayEnabled());
  const int offs = ovhost::viewDisplayOffs();
  view->setDisplayEnabled(false);
  EXPECT_FALSE(ovedViewDisplayEnabled());
  EXPECT_EQ(ovhost::viewDisplayOffs(), offs + 1);
  view->setDisplayEnabled(true);
  EXPECT_TRUE(view->displayEnabled());
  const int updates = ovhost::viewRequests().updates;
  view->update(0, true, 0);
  EXPECT_EQ(ovhost::viewRequests().updates, updates + 1);

  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(curDoc()->database());
  set->fillWithAll();
  ASSERT_EQ(set->numEntities(), 2);
  EXPECT_TRUE(ovhost::viewHighlights().empty());
  view->highlight(set.get(), 3);
  view->highlight(nullptr, 2);
  const auto h = ovhost::viewHighlights();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].mode, 3);
  ASSERT_EQ(h[0].ids.size(), 2u);
  EXPECT_EQ(h[0].ids[0], set->entries()[0].objectId);
  EXPECT_EQ(h[0].ids[1], set->entries()[1].objectId);
  EXPECT_EQ(h[1].mode, 2);
  EXPECT_TRUE(h[1].ids.empty());
  // The kit view follows the current view: from the front, the camera looks along +Y.
  EXPECT_EQ(run(u"VPOINT\n0,-1,0\n"), 0);
  OdGsView* gs = view->gsView();
  ASSERT_NE(gs, nullptr);
  EXPECT_TRUE((gs->target() - gs->position()).isCodirectionalTo(OdGeVector3d::kYAxis));
}

namespace {
// How many entities of the drawing a type filter selects (-1 for none: the selection fails then).
int64_t countOfTypes(const char16_t* types) {
  sds_resbuf* filter = sds_buildlist(RTDXF0, types, 0);
  sds_name set;
  int64_t n = -1;
  if (sds_ssget(u"_X", nullptr, nullptr, filter, set) == RTNORM) {
    sds_sslength(set, &n);
    sds_ssfree(set);
  }
  sds_relrb(filter);
  return n;
}
}  // namespace

// A type filter names a 2D POLYLINE also as "2DPOLYLINE"; a lightweight polyline is not one.
TEST_F(HostTest, TypeFilterTakesATwoDPolylineBy2DPOLYLINE) {
  startHost();
  OdDbDatabase* db = curDoc()->database();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDb2dPolylinePtr pline = OdDb2dPolyline::createObject();
  pline->setDatabaseDefaults(db);
  space->appendOdDbEntity(pline);
  for (double x : {0.0, 1.0}) {
    OdDb2dVertexPtr v = OdDb2dVertex::createObject();
    v->setPosition(OdGePoint3d(x, 0, 0));
    pline->appendVertex(v);
  }
  OdDbPolylinePtr light = OdDbPolyline::createObject();
  light->addVertexAt(0, OdGePoint2d(0, 1));
  light->addVertexAt(1, OdGePoint2d(1, 1));
  space->appendOdDbEntity(light);
  pline.release();
  light.release();
  space.release();
  struct Case {
    const char16_t* types;
    int64_t count;
  } cases[] = {{u"2DPOLYLINE", 1}, {u"POLYLINE", 1}, {u"CIRCLE,2DPOLYLINE,LWPOLYLINE", 2}, {u"LWPOLYLINE", 1}};
  for (const Case& c : cases) EXPECT_EQ(countOfTypes(c.types), c.count) << win::utf16ToUtf8(c.types);
}

// "SURFACE" takes every surface by its parent's name, "AcDbSurface" by the subclass marker; the
// surfaces' own names take their own kind only, and solids are no surfaces.
TEST_F(HostTest, TypeFilterTakesSurfacesByParentNameAndSubclassMarker) {
  startHost();
  OdDbDatabase* db = curDoc()->database();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr profile = OdDbLine::createObject();
  profile->setStartPoint(OdGePoint3d(2, 0, 0));
  profile->setEndPoint(OdGePoint3d(2, 0, 1));
  OdDbRevolvedSurfacePtr revolved = OdDbRevolvedSurface::createObject();
  ASSERT_EQ(revolved->createRevolvedSurface(profile, OdGePoint3d(), OdGeVector3d::kZAxis, M_PI, 0, OdDbRevolveOptions()),
            eOk);
  OdDbSurfacePtr plain;
  ASSERT_EQ(revolved->booleanUnion(revolved, plain), eOk);
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  ASSERT_EQ(box->createBox(1, 1, 1), eOk);
  for (OdDbEntity* e : {static_cast<OdDbEntity*>(revolved.get()), static_cast<OdDbEntity*>(plain.get()),
                        static_cast<OdDbEntity*>(box.get())}) {
    e->setDatabaseDefaults(db);
    space->appendOdDbEntity(e);
  }
  revolved.release();
  plain.release();
  box.release();
  space.release();
  struct Case {
    const char16_t* types;
    int64_t count;
  } cases[] = {{u"SURFACE", 2},         {u"AcDbSurface", 2}, {u"REVOLVEDSURFACE", 1},
               {u"3DSOLID,SURFACE", 3}, {u"3DSOLID", 1},     {u"REGION,BODY", -1}};
  for (const Case& c : cases) EXPECT_EQ(countOfTypes(c.types), c.count) << win::utf16ToUtf8(c.types);
}

// Unit and precision -1 format in the drawing's current settings; given ones stand as they are.
TEST_F(HostTest, ServicesFormatInTheCurrentUnits) {
  startHost();
  IOrvaServicesManager* services = getOrvaInterfaces()->getServicesManagerInterface();
  ASSERT_NE(services, nullptr);
  auto setShort = [](const char16_t* name, int16_t value) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM);
  };
  setShort(u"LUPREC", 2);
  setShort(u"AUNITS", 3);
  setShort(u"AUPREC", 3);
  EXPECT_EQ(services->realToString(1.5, -1, -1), u"1.50");
  EXPECT_EQ(services->realToString(1.5, 2, 1), u"1.5");
  EXPECT_EQ(services->angleToString(M_PI / 2, -1, -1), u"1.571r");
  EXPECT_EQ(services->angleToString(M_PI / 2, 0, 0), u"90");
}

// A distance given by points leaves the last point where it was picked; a typed one leaves it alone.
TEST_F(HostTest, DistancePicksSetTheLastPoint) {
  startHost();
  struct Case {
    const char16_t* script;
    bool withBase;
    double distance;
    OdGePoint3d last;
  } cases[] = {
      {u"7", true, 7, OdGePoint3d(1, 1, 0)},
      {u"4,5", true, 5, OdGePoint3d(4, 5, 0)},
      {u"2,0\n2,3", false, 3, OdGePoint3d(2, 3, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    sds_resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = rb.resval.rpoint[1] = 1;
    rb.resval.rpoint[2] = 0;
    ASSERT_EQ(sds_setvar(u"LASTPOINT", &rb), RTNORM);
    ovhost::scriptClear();
    ovhost::scriptAppend(c.script);
    const sds_point base = {1, 1, 0};
    sds_real d = 0;
    ASSERT_EQ(sds_getdist(c.withBase ? base : nullptr, u"Distance: ", &d), RTNORM);
    EXPECT_NEAR(d, c.distance, 1e-12);
    ASSERT_EQ(sds_getvar(u"LASTPOINT", &rb), RTNORM);
    EXPECT_TRUE(OdGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]).isEqualTo(c.last));
  }
}

TEST(HostGeometry, ConversionsKeepKindAndValues) {
  OdGeCircArc3d arc(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 0, 0));
  OvGeEntity3d* host = AsOvGe::entity3d(&arc);
  ASSERT_NE(host, nullptr);
  EXPECT_NE(dynamic_cast<OvGeCircArc3d*>(host), nullptr);
  EXPECT_EQ(static_cast<OvGeCircArc3d*>(host)->center(), OdGePoint3d(1, 0, 0));
  OdGeEntity3d* kit = AsOdGe::entity3d(host);
  EXPECT_EQ(kit->type(), OdGe::kCircArc3d);
  EXPECT_EQ(dynamic_cast<OvGeCircArc3d*>(kit), nullptr);
  OvGeEntity3d* copied = host->copy();
  EXPECT_NE(dynamic_cast<OvGeCircArc3d*>(copied), nullptr);
  delete copied;
  delete kit;
  delete host;
  EXPECT_EQ(AsOvGe::entity3d(nullptr), nullptr);
  EXPECT_EQ(AsOdGe::point3d(AsOvGe::point3d(OdGePoint3d(1, 2, 3))), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(&OvGeContext::gTol, &OdGeContext::gTol);
}

namespace {

class LockLog : public OvApDocManagerReactor {
public:
  std::vector<std::u16string> seen;
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode from, OvApDocument::LockMode to,
                                  OvApDocument::LockMode, const char16_t* cmd) override {
    seen.push_back(win::format(u"will %d->%d %s", int(from), int(to), cmd));
  }
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode from, OvApDocument::LockMode to,
                               OvApDocument::LockMode, const char16_t* cmd) override {
    seen.push_back(win::format(u"changed %d->%d %s", int(from), int(to), cmd));
  }
};

}  // namespace

TEST_F(HostTest, AlertFindFileSymbolsWindowsAndLocks) {
  startHost();
  win::msgBoxClear();
  EXPECT_EQ(sds_alert(u"Bars are missing."), RTNORM);
  auto boxes = win::msgBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Bars are missing.");

  std::u16string drawing = path("job.dwg");
  EXPECT_EQ(run(u"SAVEAS\n" + drawing + u"\n"), 0);
  std::ofstream(dir / "shapes.txt") << "x";
  char16_t found[260];
  ASSERT_EQ(sds_findfile(u"shapes.txt", found, 260), RTNORM);  // beside the drawing
  EXPECT_EQ(std::u16string(found), path("shapes.txt"));
  EXPECT_EQ(sds_findfile(u"no-such-file.txt", found, 260), RTERROR);

  sds_resbuf* value = sds_buildlist(RTSTR, u"A-1", RTREAL, 2.5, 0);
  EXPECT_EQ(sds_putsym(u"pointsOnCut", value), RTNORM);
  sds_relrb(value);
  sds_resbuf* back = nullptr;
  ASSERT_EQ(sds_getsym(u"POINTSONCUT", &back), RTNORM);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::u16string(back->resval.rstring), u"A-1");
  EXPECT_EQ(back->rbnext->resval.rreal, 2.5);
  sds_relrb(back);
  ASSERT_EQ(sds_getsym(u"UNSET", &back), RTNORM);
  EXPECT_EQ(back, nullptr);

  void* main = nullptr;
  EXPECT_EQ(sds_getmainhwnd(&main), RTNORM);
  EXPECT_NE(main, nullptr);
  EXPECT_EQ(ovedGetOrvaFrame(), main);
  EXPECT_NE(sds_getviewhwnd(), nullptr);
  EXPECT_NE(ovedGetOrvaDwgView()->m_hWnd, nullptr);
  // Keystrokes a window forwards to the drawing view go to the program's view window once it is set.
  int programMain = 0, programView = 0;
  ovhost::setHostWindows(&programMain, &programView);
  EXPECT_EQ(ovedGetOrvaDwgView()->m_hWnd, &programView);
  EXPECT_EQ(ovedGetOrvaDwgView()->m_hWnd, sds_getviewhwnd());
  ovhost::setHostWindows(nullptr, nullptr);
  EXPECT_NE(ovedGetOrvaDwgView()->m_hWnd, nullptr);
  EXPECT_NE(ovedGetOrvaDwgView()->m_hWnd, &programView);
  EXPECT_EQ(ovedGetOrvaDoc(), curDoc());
  EXPECT_EQ(std::u16string(orvaErrorStatusText(eNullObjectId)), std::u16string(odResultDescription(eNullObjectId).c_str()));
  auto filter = +[](void*) -> int32_t { return 0; };
  EXPECT_EQ(ovedRegisterFilterWinMsg(filter), 1);
  EXPECT_EQ(ovedRegisterFilterWinMsg(filter), 0);
  EXPECT_EQ(ovedRemoveFilterWinMsg(filter), 1);
  EXPECT_EQ(ovedRemoveFilterWinMsg(filter), 0);

  auto log = OdRxObjectImpl<LockLog>::createObject();
  ovDocManagerPtr()->addReactor(log.get());
  EXPECT_EQ(ovDocManagerPtr()->lockDocument(curDoc(), OvApDocument::kWrite, u"YLRCTEST"), eOk);
  EXPECT_EQ(curDoc()->lockMode(), OvApDocument::kWrite);
  EXPECT_EQ(ovDocManagerPtr()->unlockDocument(curDoc()), eOk);
  EXPECT_EQ(log->seen, (std::vector<std::u16string>{u"will 2->4 YLRCTEST", u"changed 2->4 YLRCTEST", u"will 4->2 ",
                                                     u"changed 4->2 "}));
  ovDocManagerPtr()->removeReactor(log.get());
  EXPECT_EQ(ovDocManagerPtr()->lockDocument(nullptr), eInvalidInput);
}

// Every command holds the drawing's write lock while it runs and gives it back named by its global name,
// however it ends; a command inside another takes none of its own.
TEST_F(HostTest, EveryCommandRunsUnderTheWriteLockNamedByIt) {
  startHost();
  auto log = OdRxObjectImpl<LockLog>::createObject();
  ovDocManagerPtr()->addReactor(log.get());
  odedRegCmds()->addCommand(u"HOSTTESTS", u"GIVEUP", u"GIVEUP", OdEdCommand::kModal,
                            [](OdEdCommandContext*) { throw OdEdCancel(); });
  odedRegCmds()->addCommand(u"HOSTTESTS", u"BREAKS", u"BREAKS", OdEdCommand::kModal,
                            [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
  EXPECT_EQ(run(u"_LINE\n0,0\n1,0\n\n"), 0);
  run(u"GIVEUP\n");
  run(u"BREAKS\n");
  EXPECT_EQ(log->seen, (std::vector<std::u16string>{
                           u"will 2->4 #LINE", u"changed 2->4 #LINE", u"will 4->2 #LINE", u"changed 4->2 #LINE",
                           u"will 2->4 #GIVEUP", u"changed 2->4 #GIVEUP", u"will 4->2 #GIVEUP",
                           u"changed 4->2 #GIVEUP", u"will 2->4 #BREAKS", u"changed 2->4 #BREAKS",
                           u"will 4->2 #BREAKS", u"changed 4->2 #BREAKS"}));
  EXPECT_EQ(curDoc()->lockMode(), OvApDocument::kNotLocked);
  ovDocManagerPtr()->removeReactor(log.get());
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

namespace {

int64_t lines() { return entityCount(); }

// A document's write lock keeps other commands from its drawing (the kit's lock error) while its taker may
// write: taken outside any command, every command is another; taken in a command, the lock ends with it.
// Taken again by its holder, it is counted and given back as often.
TEST_F(HostTest, AWriteLockKeepsOtherCommandsFromTheDrawing) {
  startHost();
  OvApDocManager* manager = ovDocManagerPtr();
  OvApDocument* doc = curDoc();
  OdDbDatabase* db = doc->database();
  auto modelForWrite = [&] { return db->getModelSpaceId().openObject(OdDb::kForWrite); };
  const std::u16string line = u"LINE\n0,0\n1,0\n\n";

  ASSERT_EQ(manager->lockDocument(doc, OvApDocument::kWrite), eOk);
  EXPECT_FALSE(modelForWrite().isNull());  // outside any command: the taker itself
  EXPECT_EQ(run(line), 1);
  EXPECT_NE(out().find("Lock violation"), std::string::npos) << out();
  EXPECT_EQ(lines(), 0);
  ASSERT_EQ(manager->lockDocument(doc, OvApDocument::kWrite), eOk);  // counted
  EXPECT_EQ(manager->unlockDocument(doc), eOk);
  EXPECT_EQ(doc->lockMode(), OvApDocument::kWrite);
  EXPECT_EQ(manager->unlockDocument(doc), eOk);
  EXPECT_EQ(doc->lockMode(), OvApDocument::kNotLocked);
  EXPECT_EQ(run(line), 0);
  EXPECT_EQ(lines(), 1);

  // A command that takes the lock writes under it; what it leaves locked ends with it.
  static OdResult inside;
  inside = eNotApplicable;
  odedRegCmds()->addCommand(u"HOSTTESTS", u"LOCKED", u"LOCKED", OdEdCommand::kModal, [](OdEdCommandContext*) {
    ovDocManagerPtr()->lockDocument(curDoc(), OvApDocument::kWrite);
    OdDbObjectPtr model;
    inside = curDoc()->database()->getModelSpaceId().openObject(model, OdDb::kForWrite);
  });
  EXPECT_EQ(run(u"LOCKED\n"), 0);
  EXPECT_EQ(inside, eOk);
  EXPECT_EQ(doc->lockMode(), OvApDocument::kNotLocked);
  EXPECT_EQ(run(line), 0);
  EXPECT_EQ(lines(), 2);
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

}  // namespace

// A command that sets its drawing to a mode other than a write lock (read, not locked) has the mode given
// back to its write lock at its end, which then ends named by it: the end's update runs.
TEST_F(HostTest, ACommandsOwnLockModeIsGivenBackAtItsEnd) {
  startHost();
  auto log = OdRxObjectImpl<LockLog>::createObject();
  ovDocManagerPtr()->addReactor(log.get());
  odedRegCmds()->addCommand(u"HOSTTESTS", u"READING", u"READING", OdEdCommand::kModal,
                            [](OdEdCommandContext*) { ovDocManagerPtr()->lockDocument(curDoc(), OvApDocument::kRead); });
  odedRegCmds()->addCommand(u"HOSTTESTS", u"UNLOCKING", u"UNLOCKING", OdEdCommand::kModal,
                            [](OdEdCommandContext*) { ovDocManagerPtr()->unlockDocument(curDoc()); });
  struct Case {
    const char16_t* command;
    std::vector<std::u16string> seen;
  } cases[] = {
      {u"READING\n",
       {u"will 2->4 #READING", u"changed 2->4 #READING", u"will 4->32 ", u"changed 4->32 ", u"will 32->4 #READING",
        u"changed 32->4 #READING", u"will 4->2 #READING", u"changed 4->2 #READING"}},
      {u"UNLOCKING\n",
       {u"will 2->4 #UNLOCKING", u"changed 2->4 #UNLOCKING", u"will 4->2 ", u"changed 4->2 ",
        u"will 2->4 #UNLOCKING", u"changed 2->4 #UNLOCKING", u"will 4->2 #UNLOCKING", u"changed 4->2 #UNLOCKING"}},
  };
  for (const Case& c : cases) {
    log->seen.clear();
    EXPECT_EQ(run(c.command), 0) << out();
    EXPECT_EQ(log->seen, c.seen) << win::utf16ToUtf8(c.command);
    EXPECT_EQ(curDoc()->lockMode(), OvApDocument::kNotLocked);
  }
  // The next command runs under its own lock as usual.
  log->seen.clear();
  EXPECT_EQ(run(u"_LINE\n0,0\n1,0\n\n"), 0);
  EXPECT_EQ(log->seen.front(), u"will 2->4 #LINE");
  EXPECT_EQ(log->seen.back(), u"changed 4->2 #LINE");
  ovDocManagerPtr()->removeReactor(log.get());
  odedRegCmds()->removeGroup(u"HOSTTESTS");
}

// What sub-entity picking asks of the host: its cursor held while it lives, announcements of the system
// variables it changed behind the host's back, and notices of failed input to the command queues.
TEST_F(HostTest, PickingCursorAnnouncementsAndQueueNotices) {
  startHost();
  EXPECT_EQ(SelectionCursor::held(), 0);
  {
    SelectionCursor a;
    SelectionCursor b;
    EXPECT_EQ(SelectionCursor::held(), 2);
    EXPECT_EQ(AskPointCursor::held(), 0);
  }
  EXPECT_EQ(SelectionCursor::held(), 0);

  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  ASSERT_NE(io, nullptr);
  const size_t before = ovhost::variableAnnouncements().size();
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 2;
  ASSERT_EQ(sds_setvar(u"ROSMODE", &rb), RTNORM);
  io->variableChanged(u"ROSMODE");
  io->variableChanged(u"DWGPREFIX");  // a text: announced with 0
  io->variableChanged(nullptr);
  const std::vector<ovhost::VariableAnnouncement> said = ovhost::variableAnnouncements();
  ASSERT_EQ(said.size(), before + 2);
  EXPECT_EQ(said[before].name, u"ROSMODE");
  EXPECT_EQ(said[before].value, 2);
  EXPECT_EQ(said[before + 1].name, u"DWGPREFIX");
  EXPECT_EQ(said[before + 1].value, 0);

  const std::pair<int32_t, int32_t> notices = ovhost::cmdQueueNotices();
  const OrvaCmdQueues queues = getOrvaCmdQueuesInternal(nullptr);
  queues.first->inputFailed();
  queues.second->inputFailed();
  queues.second->inputFailed();
  EXPECT_EQ(ovhost::cmdQueueNotices(), std::make_pair(notices.first + 1, notices.second + 2));
  EXPECT_TRUE(queues.first->isEmpty());
}
