// The command logger and the double-click hook in the host: the log a session leaves, byte for byte, the
// cases around it, and what a double-click on a rebar entity sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "host_test_util.h"
#include "test_classes.h"
#include "win/module.h"

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The log files this process holds open (their names).
std::vector<std::string> openLogs() {
  std::vector<std::string> names;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(fd.path(), error);
    if (!error && target.extension() == ".YlRcLog") names.push_back(target.filename().string());
  }
  return names;
}

std::string handleOf(const OdDbObjectId& id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

void nothing(OdEdCommandContext*) {}

class CommandLogTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    fs::create_directories(dir / "install");
    fs::create_directories(dir / "Work");
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "PvReoLog.orx", dir / "install" / "PvReoLog.orx");
    startHost();
    OdEdCommandStack* commands = odedRegCmds();
    commands->addCommand(u"LOG_TEST", u"ORTHO", u"ORTHO", OdEdCommand::kTransparent, nothing);
    commands->addCommand(u"LOG_TEST", u"INNER", u"INNER", OdEdCommand::kTransparent, nothing);
    commands->addCommand(u"LOG_TEST", u"OUTER", u"OUTER", OdEdCommand::kModal, [](OdEdCommandContext* context) {
      odedRegCmds()->executeCommand(OdString(u"INNER"), context);
    });
  }
  void TearDown() override {
    odedRegCmds()->removeGroup(OdString(u"LOG_TEST"));
    HostTest::TearDown();
  }
  void load() { odrxDynamicLinker()->loadModule(OdString(path("install/PvReoLog.orx")), false); }
  void unload() { odrxDynamicLinker()->unloadModule(OdString(path("install/PvReoLog.orx"))); }
  // The exports as the base plug-in's document reactor calls them: through the library's file name.
  void call(const char* name) {
    HMODULE library = LoadLibraryW(path("install/PvReoLog.orx").c_str());
    ASSERT_NE(library, nullptr);
    auto function = reinterpret_cast<int32_t (*)()>(GetProcAddress(library, name));
    ASSERT_NE(function, nullptr) << name;
    function();
    FreeLibrary(library);
  }
  std::string log(const char* drawing) { return fileText(dir / "Work" / (std::string(drawing) + ".YlRcLog")); }
  std::vector<OdDbObjectId> lines() {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr space = curDoc()->database()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
    return ids;
  }
};

TEST_F(CommandLogTest, ASessionLeavesItsLogByteForByte) {
  ASSERT_EQ(run(u"LINE\n0,0\n10,0\n\nLINE\n0,5\n10,5\n\nLINE\n0,9\n10,9\n\nSAVEAS\n" + path("Plan 1.dwg") + u"\n"), 0)
      << out();
  // Loaded while the drawing is open: it is registered when the base plug-in tells the logger of it.
  load();
  call("PvReoLoadDwg");
  const std::vector<OdDbObjectId> ids = lines();
  ASSERT_EQ(ids.size(), 3u);
  const std::string line = win::utf16ToUtf8(OdDbLine::desc()->name().c_str());
  const std::string script = "LINE\n0,0\n5,5\n\nOUTER\nORTHO\n_ortho\nGRIP\n^C\nLIST\n#" + handleOf(ids[0]) + "\n#" +
                             handleOf(ids[2]) + "\n\nERASE\n#" + handleOf(ids[1]) + "\n\n";
  EXPECT_EQ(run(win::utf8ToUtf16(script)), 0) << out();
  // The erased line: its handle only.
  call("PvReoUnloadDwg");
  const std::string expected =
      "************** DRAWING OPENED ********************\r\n"
      " commandWillStart : LINE\r\n"
      " commandEnded : LINE\r\n"
      " commandWillStart : OUTER\r\n"
      "  commandWillStart : INNER\r\n"
      "  commandEnded : INNER\r\n"
      " commandEnded : OUTER\r\n"
      "commandEnded : ORTHO\r\n"
      "commandEnded : ORTHO\r\n"
      " commandWillStart : GRIP\r\n"
      " endEntsel,Status :eCancel,Point {0.000000 ,0.000000 ,0.000000}\r\n"
      "  Handle :0\r\n"
      " commandCancelled : GRIP\r\n"
      " commandWillStart : LIST\r\n"
      " endSSGet,Status :eNormal\r\n"
      "  Handle :" + handleOf(ids[0]) + ",Name :" + line + "\r\n"
      "  Handle :" + handleOf(ids[2]) + ",Name :" + line + "\r\n"
      " commandEnded : LIST\r\n"
      " commandWillStart : ERASE\r\n"
      " endSSGet,Status :eNormal\r\n"
      "  Handle :" + handleOf(ids[1]) + ",Name :" + line + "\r\n"
      " commandEnded : ERASE\r\n"
      "************** DRAWING CLOSED ********************\r\n";
  EXPECT_EQ(log("Plan 1"), expected) << out();

  // The logger made again (a new session) appends to the same file.
  unload();
  load();
  call("PvReoLoadDwg");
  EXPECT_EQ(run(u"LINE\n0,0\n1,1\n\n"), 0);
  const std::string appended = expected + "************** DRAWING OPENED ********************\r\n"
                                          " commandWillStart : LINE\r\n"
                                          " commandEnded : LINE\r\n";
  EXPECT_EQ(log("Plan 1"), appended);
  unload();
  // Unloaded, the exports do nothing.
  call("PvReoLoadDwg");
  call("PvReoUnloadDwg");
  EXPECT_EQ(log("Plan 1"), appended);
}

TEST_F(CommandLogTest, OnlyTheCurrentDrawingsFileIsOpenAndANewDrawingLogsOnceSaved) {
  ASSERT_EQ(run(u"SAVEAS\n" + path("A.dwg") + u"\n"), 0) << out();
  load();
  call("PvReoLoadDwg");
  EXPECT_EQ(openLogs(), std::vector<std::string>{"A.YlRcLog"});
  // A new drawing becomes current: A's file closes, the new one has none until it is saved.
  ASSERT_EQ(run(u"NEW\n\nLINE\n0,0\n1,0\n\n"), 0) << out();
  EXPECT_TRUE(openLogs().empty());
  ASSERT_EQ(run(u"SAVEAS\n" + path("B.dwg") + u"\n"), 0) << out();
  EXPECT_EQ(openLogs(), std::vector<std::string>{"B.YlRcLog"});
  // Command lines go to the current drawing's log: NEW ends in the drawing it made.
  EXPECT_EQ(log("B"), "************** DRAWING OPENED ********************\r\n"
                      "commandEnded : NEW\r\n"
                      " commandWillStart : LINE\r\n"
                      " commandEnded : LINE\r\n"
                      " commandWillStart : SAVEAS\r\n"
                      " commandEnded : SAVEAS\r\n");
  ASSERT_EQ(run(u"DOCSWITCH\nA.dwg\n"), 0) << out();
  EXPECT_EQ(openLogs(), std::vector<std::string>{"A.YlRcLog"});
  unload();
  EXPECT_TRUE(openLogs().empty());
}

// A background drawing closes: the base plug-in makes it the working drawing around the unload call, so
// the log that ends is its own, and the current drawing goes on logging.
TEST_F(CommandLogTest, ClosingABackgroundDrawingEndsOnlyItsOwnLog) {
  ASSERT_EQ(run(u"SAVEAS\n" + path("A.dwg") + u"\n"), 0) << out();
  load();
  call("PvReoLoadDwg");
  ASSERT_EQ(run(u"NEW\n\nSAVEAS\n" + path("B.dwg") + u"\n"), 0) << out();
  OvApDocument* b = curDoc();
  ASSERT_EQ(run(u"DOCSWITCH\nA.dwg\n"), 0) << out();
  OvApDocument* a = curDoc();
  ASSERT_NE(a, b);
  OdDbHostAppServices* services = oddbHostAppServices();
  services->setWorkingDatabase(b->database());
  call("PvReoUnloadDwg");
  services->setWorkingDatabase(a->database());
  ovDocManagerPtr()->closeDocument(b);
  ASSERT_EQ(curDoc(), a);
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\n"), 0) << out();
  EXPECT_EQ(openLogs(), std::vector<std::string>{"A.YlRcLog"});
  const std::string own = log("A");
  EXPECT_EQ(own.find("DRAWING CLOSED"), std::string::npos) << own;
  const std::string line = " commandWillStart : LINE\r\n commandEnded : LINE\r\n";
  ASSERT_GE(own.size(), line.size());
  EXPECT_EQ(own.substr(own.size() - line.size()), line) << own;
  unload();
}

// B's file cannot be opened while B is current, so its lines wait; they and its closing line reach B's own
// file when B closes behind A, or when the host quits with A current.
class BackgroundCloseTest : public CommandLogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BackgroundCloseTest, ABackgroundDrawingsWaitingLinesReachItsOwnFile) {
  const bool quit = GetParam();
  ASSERT_EQ(run(u"SAVEAS\n" + path("A.dwg") + u"\n"), 0) << out();
  load();
  call("PvReoLoadDwg");
  fs::create_directories(dir / "Work" / "B.YlRcLog");  // in the way of the file
  ASSERT_EQ(run(u"NEW\n\nSAVEAS\n" + path("B.dwg") + u"\nLINE\n0,0\n1,0\n\n"), 0) << out();
  OvApDocument* b = curDoc();
  ASSERT_EQ(run(u"DOCSWITCH\nA.dwg\nLINE\n0,0\n2,0\n\n"), 0) << out();
  ASSERT_NE(curDoc(), b);
  fs::remove(dir / "Work" / "B.YlRcLog");
  if (quit) {
    ASSERT_EQ(run(u"QUIT\n"), 0) << out();
    ovhost::stop();
  } else {
    ovDocManagerPtr()->closeDocument(b);
    EXPECT_EQ(openLogs(), std::vector<std::string>{"A.YlRcLog"});
  }
  EXPECT_EQ(log("B"), "************** DRAWING OPENED ********************\r\n"
                      "commandEnded : NEW\r\n"
                      " commandWillStart : SAVEAS\r\n"
                      " commandEnded : SAVEAS\r\n"
                      " commandWillStart : LINE\r\n"
                      " commandEnded : LINE\r\n"
                      " commandWillStart : DOCSWITCH\r\n"
                      "************** DRAWING CLOSED ********************\r\n");
  // Nothing of B in A's file; A ends only when the host quits.
  const std::string own = "************** DRAWING OPENED ********************\r\n"
                          " commandWillStart : NEW\r\n"
                          " commandEnded : DOCSWITCH\r\n"
                          " commandWillStart : LINE\r\n"
                          " commandEnded : LINE\r\n";
  EXPECT_EQ(log("A"), quit ? own + " commandWillStart : QUIT\r\n"
                                   " commandEnded : QUIT\r\n"
                                   "************** DRAWING CLOSED ********************\r\n"
                           : own);
  unload();
}

INSTANTIATE_TEST_SUITE_P(CommandLogTest, BackgroundCloseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Quit" : "Close"; });

TEST_F(CommandLogTest, WithoutAWorkFolderNoFileIsWritten) {
  fs::remove_all(dir / "Work");
  ASSERT_EQ(run(u"SAVEAS\n" + path("A.dwg") + u"\n"), 0) << out();
  load();
  call("PvReoLoadDwg");
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\n"), 0);
  unload();
  EXPECT_FALSE(fs::exists(dir / "Work"));
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    EXPECT_NE(entry.path().extension(), ".YlRcLog") << entry.path();
}

TEST_F(CommandLogTest, AFileThatCannotBeOpenedKeepsTheLinesUntilItCan) {
  ASSERT_EQ(run(u"SAVEAS\n" + path("A.dwg") + u"\n"), 0) << out();
  fs::create_directories(dir / "Work" / "A.YlRcLog");  // in the way of the file
  load();
  call("PvReoLoadDwg");
  EXPECT_EQ(run(u"LINE\n0,0\n1,0\n\n"), 0);
  EXPECT_TRUE(openLogs().empty());
  // Saved under another name, the drawing's lines reach its new file, the waiting ones first.
  fs::remove(dir / "Work" / "A.YlRcLog");
  ASSERT_EQ(run(u"SAVEAS\n" + path("C.dwg") + u"\n"), 0) << out();
  EXPECT_EQ(log("C"), "************** DRAWING OPENED ********************\r\n"
                      " commandWillStart : LINE\r\n"
                      " commandEnded : LINE\r\n"
                      " commandWillStart : SAVEAS\r\n"
                      " commandEnded : SAVEAS\r\n");
  unload();
}

// ---- the double-click hook

class DoubleClickTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    odedRegCmds()->addCommand(u"DBLCLICK_TEST", u"YlRcEdit", u"YlRcEdit", OdEdCommand::kModal,
                              [](OdEdCommandContext*) {
                                sds_resbuf* picked = nullptr;
                                sds_ssgetfirst(nullptr, &picked);
                                long count = 0;
                                if (picked) sds_sslength(picked->resval.rlname, &count);
                                ovPrintf(u"edit of %d picked\n", static_cast<int>(count));
                                if (picked) sds_relrb(picked);
                              });
  }
  void TearDown() override {
    odedRegCmds()->removeGroup(OdString(u"DBLCLICK_TEST"));
    if (TestRcEntity::desc()) TestRcEntity::rxUninit();
    HostTest::TearDown();
  }
  static OdString hook() { return OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDoubleClick.orx")); }
  OdRxObjectPtr extension() const {
    OdRxClass* entity = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlTzEntity"))).get();
    return entity ? entity->getX(OvDbDoubleClickEdit::desc()) : OdRxObjectPtr();
  }
  // A rebar entity and a line in the drawing; their handles.
  std::pair<std::string, std::string> entities() {
    TestRcEntity::rxInit();
    OdDbBlockTableRecordPtr space = curDoc()->database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    TestRcEntityPtr bar = TestRcEntity::createObject();
    OdDbLinePtr line = OdDbLine::createObject();
    return {handleOf(space->appendOdDbEntity(bar)), handleOf(space->appendOdDbEntity(line))};
  }
};

TEST_F(DoubleClickTest, ARebarEntitySendsTheEditCommandWithItselfPicked) {
  // Before the base plug-in: nothing to attach to.
  odrxDynamicLinker()->loadModule(hook(), false);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
  EXPECT_TRUE(extension().isNull());
  const auto [bar, line] = entities();
  ovhost::clearOutput();
  EXPECT_EQ(run(win::utf8ToUtf16("dblclick #" + bar + "\n")), 0) << out();
  EXPECT_EQ(out().find("_YlRcEdit"), std::string::npos) << out();

  // Loaded again (and once more): one extension, which sends the edit command.
  odrxDynamicLinker()->unloadModule(hook());
  odrxDynamicLinker()->loadModule(hook(), false);
  odrxDynamicLinker()->unloadModule(hook());
  odrxDynamicLinker()->loadModule(hook(), false);
  OdRxObjectPtr attached = extension();
  ASSERT_FALSE(attached.isNull());
  EXPECT_EQ(attached->isA(), OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"AcDbDoubleClickEdit"))).get());
  EXPECT_NE(attached->isA(), nullptr);
  attached.release();
  ovhost::clearOutput();
  EXPECT_EQ(run(win::utf8ToUtf16("dblclick #" + bar + " 1,1\n")), 0) << out();
  // The host takes the line as a script line, blanks around it dropped.
  EXPECT_NE(out().find("Command: _YlRcEdit\n"), std::string::npos) << out();
  EXPECT_NE(out().find("edit of 1 picked"), std::string::npos) << out();
  // A plain line has no double-click editing.
  ovhost::clearOutput();
  EXPECT_EQ(run(win::utf8ToUtf16("dblclick #" + line + "\n")), 0) << out();
  EXPECT_EQ(out().find("_YlRcEdit"), std::string::npos) << out();
  // Not an entity: said, and nothing sent.
  EXPECT_EQ(run(u"dblclick #FFFFF\n"), 1) << out();

  odrxDynamicLinker()->unloadModule(hook());
  EXPECT_TRUE(extension().isNull());
}

}  // namespace
