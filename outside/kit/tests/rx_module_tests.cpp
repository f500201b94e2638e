// Loading, starting, stopping and unloading kit modules through the dynamic linker, with the test
// plug-ins KitTestAlpha.tx, KitTestBeta.tx (builds on Alpha) and KitTestBroken.tx (start-up fails).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "plugin_log/KitTestPrint.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "plugin_log/KitTestLog.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "win/module.h"

namespace {

std::vector<OdString> linesOf(const OdSmartPtr<KitTestLog>& log) { return log->lines; }

class TestContext : public OdEdCommandContext {
public:
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return nullptr; }
};

// Records bare file names for loads and unloads, so the expected events do not depend on the
// folder the plug-ins lie in. Names of aborted loads are kept as they come.
class LinkerLog : public OdRxDLinkerReactor {
public:
  std::vector<OdString> events;
  void rxAppLoaded(OdRxModule* module) override { events.push_back(u"loaded " + fileName(module->moduleName())); }
  void rxAppUnloaded(const OdString& name) override { events.push_back(u"unloaded " + fileName(name)); }
  void rxAppLoadAborted(const OdString& name) override { events.push_back(u"aborted " + name); }
  static OdString fileName(const OdString& path) {
    // Relies on reverseFind giving -1 for a separator that is absent: "a/b.tx" starts at max(-1,
    // 1) + 1 = 2, and a bare name at 0.
    return path.mid(std::max(path.reverseFind(u'\\'), path.reverseFind(u'/')) + 1);
  }
};

// GetModuleHandleW looks a library up without loading it or adding a reference, so the check does
// not change what it checks.
bool libraryLoaded(const OdChar* name) { return GetModuleHandleW(name) != nullptr; }

}  // namespace

class RxModulesTest : public ::testing::Test {
protected:
  OdSmartPtr<KitTestLog> log;
  OdSmartPtr<LinkerLog> linkerLog;

  void SetUp() override {
    odInitialize(nullptr);
    log = OdRxObjectImpl<KitTestLog>::createObject();
    // Has to be in the registry before a plug-in is loaded, because kitTestLog drops lines
    // silently when it finds no log there.
    odrxSysRegistry()->putAt(kKitTestLogKey, log.get());
    linkerLog = OdRxObjectImpl<LinkerLog>::createObject();
    odrxDynamicLinker()->addReactor(linkerLog.get());
  }
  void TearDown() override {
    // Runs while the log is still registered and the reactor still attached, so that modules
    // stopped here can report as usual.
    odUninitialize();
    odrxDynamicLinker()->removeReactor(linkerLog.get());
    odrxSysRegistry()->remove(kKitTestLogKey);
  }
};

TEST_F(RxModulesTest, APluginLoadsWhatItBuildsOnAndEverythingUnloadsInReverseOrder) {
  OdRxModulePtr beta = odrxDynamicLinker()->loadModule(u"KitTestBeta.tx", false);
  ASSERT_FALSE(beta.isNull());
  // Beta alone was asked for. Its initApp loads Alpha, which therefore takes the first place in
  // the linker's list.
  EXPECT_EQ(odrxDynamicLinker()->getModuleCount(), 2u);
  EXPECT_EQ(LinkerLog::fileName(odrxDynamicLinker()->getModuleAt(0)->moduleName()), u"KitTestAlpha.tx");
  EXPECT_FALSE(odrxDynamicLinker()->getModule(u"kittestalpha.TX").isNull());  // names without regard to case
  EXPECT_FALSE(odrxDynamicLinker()->getModule(u"KitTestBeta").isNull());      // and without extension
  EXPECT_TRUE(odrxClassDictionary()->has(u"AlphaThing"));
  EXPECT_TRUE(odrxClassDictionary()->has(u"BetaThing"));
  EXPECT_EQ(OdRxClass::cast(odrxClassDictionary()->getAt(u"BetaThing"))->module(), beta.get());
  // The linker does not unload a module that somebody still holds, so this pointer must go before
  // the kit is stopped.
  beta.release();

  odUninitialize();
  // Started again so that the checks below have a running kit and the odUninitialize in TearDown
  // has its counterpart.
  odInitialize(nullptr);
  std::vector<OdString> expected = {u"alpha init", u"beta init", u"beta uninit", u"alpha uninit"};
  EXPECT_EQ(linesOf(log), expected);
  std::vector<OdString> events = {u"loaded KitTestAlpha.tx", u"loaded KitTestBeta.tx", u"unloaded KitTestBeta.tx",
                                  u"unloaded KitTestAlpha.tx"};
  EXPECT_EQ(linkerLog->events, events);
  EXPECT_EQ(odrxDynamicLinker()->getModuleCount(), 0u);
  EXPECT_FALSE(odrxClassDictionary()->has(u"AlphaThing"));
  EXPECT_FALSE(libraryLoaded(u"KitTestBeta.tx"));
  EXPECT_FALSE(libraryLoaded(u"KitTestAlpha.tx"));
}

TEST_F(RxModulesTest, PluginObjectsAreKitObjectsWithProtocolExtensionsAndCommands) {
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(u"KitTestBeta.tx").isNull());
  OdRxObjectPtr alpha = odrxCreateObject(u"AlphaThing");
  OdRxObjectPtr beta = odrxCreateObject(u"BetaThing");
  for (const OdRxObject* object : {alpha.get(), beta.get()}) {
    // Both ways of asking must give the address of the object's own PVTCInterface part, also for
    // objects created inside a plug-in.
    EXPECT_EQ(PVTCInterface::getPVTCInterface(object), static_cast<const PVTCInterface*>(object));
    EXPECT_EQ(object->getPVTCLink(), static_cast<const PVTCInterface*>(object));
  }
  EXPECT_TRUE(beta->isKindOf(alpha->isA()));

  // Beta's protocol on Alpha's class answers for both classes.
  OdRxClass* protocol = OdRxClass::cast(odrxClassDictionary()->getAt(u"BetaProtocol"));
  ASSERT_NE(protocol, nullptr);
  // The pointer comes back raw with a reference that the caller owns, hence the release() by hand
  // once it has been checked.
  OdRxObject* describer = beta->queryX(protocol);
  ASSERT_NE(describer, nullptr);
  describer->release();

  OdStaticRxObject<TestContext> context;
  odedRegCmds()->executeCommand(u"betacmd", &context);  // the local name, any case
  OdRxObjectPtr ran = context.arbitraryData(u"BETA-RAN");
  ASSERT_FALSE(ran.isNull());
  EXPECT_EQ(ran->isA()->name(), u"BetaThing");
  ran.release();
  context.setArbitraryData(u"BETA-RAN", nullptr);  // Beta's objects must go before Beta does
  EXPECT_EQ(odedRegCmds()->lookupCmd(u"_BETACMD", OdEdCommandStack::kGlobalNames)->flags(), OdEdCommand::kUsePickset);
  // _BETACMD is the global name; the local one is BETACMD, so a search among local names must miss
  // it.
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_BETACMD", OdEdCommandStack::kLocalNames).isNull());
  // The cancel thrown by the command function passes through executeCommand to the caller.
  EXPECT_THROW(odedRegCmds()->executeCommand(u"_BETACANCEL", &context), OdEdCancel);
  odedRegCmds()->executeCommand(u"ALPHACMD", &context, OdEdCommandStack::kLocalNames, u"alpha_group");
  EXPECT_FALSE(context.arbitraryData(u"ALPHA-RAN").isNull());
  context.setArbitraryData(u"ALPHA-RAN", nullptr);
  // The code and classes of these objects live in the plug-ins, so the last references have to go
  // before the unload.
  alpha.release();
  beta.release();

  odrxDynamicLinker()->unloadModule(u"KitTestBeta.tx");
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"BETACMD").isNull());
  EXPECT_FALSE(odrxClassDictionary()->has(u"BetaProtocol"));
  EXPECT_FALSE(odedRegCmds()->lookupCmd(u"ALPHACMD").isNull());  // Alpha is still loaded
}

TEST_F(RxModulesTest, APluginWhoseStartFailsDoesNotStayLoaded) {
  // Alpha must come first: its registered AlphaThing is what makes Broken's start-up throw.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(u"KitTestAlpha.tx").isNull());
  try {
    odrxDynamicLinker()->loadModule(u"KitTestBroken.tx", false);
    FAIL() << "the broken start-up passed";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);  // the class name Alpha registered already
  }
  // The second argument chooses how a failure is told: false lets the error through, true gives a
  // null pointer.
  EXPECT_TRUE(odrxDynamicLinker()->loadModule(u"KitTestBroken.tx", true).isNull());
  // Two tries give two "broken init" lines. There is no "broken uninit", as uninitApp is not
  // called after a start that threw.
  EXPECT_EQ((std::vector<OdString>{u"alpha init", u"broken init", u"broken init"}), linesOf(log));
  EXPECT_TRUE(odrxDynamicLinker()->getModule(u"KitTestBroken.tx").isNull());
  EXPECT_FALSE(libraryLoaded(u"KitTestBroken.tx"));
  // What it registered before failing went with it; Alpha's class stays Alpha's.
  EXPECT_FALSE(odrxClassDictionary()->has(u"BrokenThing"));
  EXPECT_TRUE(odedRegCmds()->lookupCmd(u"BROKENCMD").isNull());
  // The class entry must still point to Alpha's module, showing that the failed attempt to
  // register the name did not take it over.
  EXPECT_EQ(OdRxClass::cast(odrxClassDictionary()->getAt(u"AlphaThing"))->module(),
            odrxDynamicLinker()->getModule(u"KitTestAlpha.tx").get());
  EXPECT_EQ(linkerLog->events.back(), u"aborted KitTestBroken.tx");
}

TEST_F(RxModulesTest, LoadsAreCountedAndAHeldModuleWaitsForUnloadUnreferenced) {
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  ASSERT_FALSE(linker->loadModule(u"KitTestAlpha.tx").isNull());
  // The same module in other letter case raises the load count and does not start it a second
  // time; the log at the end holds a single "alpha init".
  ASSERT_FALSE(linker->loadModule(u"KITTESTALPHA.TX").isNull());
  EXPECT_EQ(linker->loadCount(u"KitTestAlpha.tx"), 2u);
  EXPECT_TRUE(linker->unloadModule(u"KitTestAlpha.tx"));
  EXPECT_EQ(linker->getModuleCount(), 1u);  // one load left

  OdRxModulePtr held = linker->getModule(u"KitTestAlpha.tx");
  // The last load is given back and the call succeeds, yet the module stays in the list for as
  // long as `held` refers to it.
  EXPECT_TRUE(linker->unloadModule(u"KitTestAlpha.tx"));
  EXPECT_EQ(linker->getModuleCount(), 1u);  // no load left, but held
  // False while the pointer is held; once that is released, the same call unloads the module and
  // gives true.
  EXPECT_FALSE(linker->unloadUnreferenced());
  held.release();
  EXPECT_TRUE(linker->unloadUnreferenced());
  EXPECT_EQ(linker->getModuleCount(), 0u);
  EXPECT_EQ((std::vector<OdString>{u"alpha init", u"alpha uninit"}), linesOf(log));
  EXPECT_FALSE(linker->unloadModule(u"KitTestAlpha.tx"));  // not loaded
}

TEST_F(RxModulesTest, ReactorsAModuleLeftBehindGoWithIt) {
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(u"KitTestAlpha.tx").isNull());
  // Added while Alpha's reactor is attached, so it is logged; the later _SECOND must leave no
  // line. A null function will do, as neither command is run.
  odedRegCmds()->addCommand(u"RXTEST", u"_FIRST", u"FIRST", 0, nullptr);
  odrxDynamicLinker()->unloadModule(u"KitTestAlpha.tx");
  ASSERT_FALSE(libraryLoaded(u"KitTestAlpha.tx"));
  odedRegCmds()->addCommand(u"RXTEST", u"_SECOND", u"SECOND", 0, nullptr);  // would run unloaded code
  odedRegCmds()->removeGroup(u"RXTEST");
  EXPECT_EQ((std::vector<OdString>{u"alpha init", u"alpha saw _FIRST", u"alpha uninit"}), linesOf(log));
}

// Drawings destroyed one by one on another thread while a module is loaded and unloaded again and again:
// the unload's look for the module's objects in the drawings meets none being destroyed meanwhile.
TEST_F(RxModulesTest, AnUnloadWalksNoDrawingDestroyedMeanwhile) {
  std::vector<OdDbDatabasePtr> drawings;
  // Builds 200 drawings of 50 lines each. With the pause of 1 ms after each one, closing them
  // takes at least 200 ms, which gives the loads and unloads time to overlap with it.
  for (int n = 0; n < 200; ++n) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 50; ++i) ms->appendOdDbEntity(OdDbLine::createObject());
    drawings.push_back(db);
  }
  std::atomic<bool> done{false};
  // Once started, this thread alone touches `drawings`; the loop below watches nothing but the
  // atomic flag, which is set after the last drawing is gone.
  std::thread closing([&] {
    while (!drawings.empty()) {
      drawings.pop_back();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  while (!done) {
    ASSERT_FALSE(linker->loadModule(u"KitTestAlpha.tx").isNull());
    // The result is ignored because a refusal is allowed here. A module that stays loaded for that
    // reason is dealt with after the join.
    linker->unloadModule(u"KitTestAlpha.tx");  // refused while a drawing is being destroyed
  }
  // After the join no drawing is being destroyed any more, so each remaining unload has to
  // succeed, and the loop repeats until the linker no longer knows the module.
  closing.join();
  while (!linker->getModule(u"KitTestAlpha.tx").isNull()) ASSERT_TRUE(linker->unloadModule(u"KitTestAlpha.tx"));
  EXPECT_FALSE(libraryLoaded(u"KitTestAlpha.tx"));
}

TEST_F(RxModulesTest, WhatIsNotAKitModuleIsRefused) {
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  // Without a second argument a failed load gives null; the same name with false throws
  // eCantOpenFile.
  EXPECT_TRUE(linker->loadModule(u"NoSuchModule.tx").isNull());
  try {
    linker->loadModule(u"NoSuchModule.tx", false);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eCantOpenFile);
  }
  // A library without the module entry points.
  EXPECT_TRUE(linker->loadModule(u"PVTCInterface.dll").isNull());
  // None of the refused loads may leave an entry behind in the linker's list.
  EXPECT_EQ(linker->getModuleCount(), 0u);
}
