// PvReoFormwork.orx loaded into a host started without it: what its start-up registers and loads, and
// that its shutdown leaves nothing of it behind with the host (menu handler, commands) while the
// command logger stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EdCommandStack.h"
#include "HostWindows.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "TzRegistry.h"
#include "held_module.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const std::string kRegistry = (std::filesystem::temp_directory_path() /
                               ("orva-formwork-plugin-" + std::to_string(::getpid()) + ".db")).string();

class PluginEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ::setenv("ORVA_REGISTRY", kRegistry.c_str(), 1);
    ovhost::Options o;
    o.nologo = true;
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
  }
  void TearDown() override {
    ovhost::stop();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(kRegistry + suffix);
  }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);

const OdString kPlugin(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx").c_str());

bool load() { return !odrxDynamicLinker()->loadModule(kPlugin, false).isNull(); }
void unload() { odrxDynamicLinker()->unloadModule(kPlugin); }

// "LogToFile_2018": -1 removes it.
void setLogging(int value) {
  TzRegistry registry(0, u"PvReoReg.dll");
  ASSERT_NE(registry.module, nullptr);
  if (value < 0) {
    registry.deleteTzKey(u"PvReoLogApp", nullptr);
    return;
  }
  ASSERT_TRUE(registry.openTzKey(u"PvReoLogApp", nullptr));
  const uint32_t stored = static_cast<uint32_t>(value);
  registry.SetTzDword(u"LogToFile_2018", &stored);
  registry.CloseTzKey();
}

std::string output() { return win::utf16ToUtf8(ovhost::output()); }

bool moduleLoaded(const char16_t* name) { return !odrxDynamicLinker()->getModule(OdString(name)).isNull(); }

bool registered(const char16_t* name) { return !odrxClassDictionary()->getAt(OdString(name)).isNull(); }

OdEdCommandPtr undoMarkerCommand() {
  return odedRegCmds()->lookupCmd(OdString(u"YlRcAddUndoEntity"), OdEdCommandStack::kGlobalNames);
}

}  // namespace

TEST(FormworkPlugin, StartUpRegistersAndShutdownLeavesNothingWithTheHost) {
  HeldModule doubleClick("PvReoDoubleClick.orx", ORVA_BIN_DIR);
  ASSERT_NE(doubleClick.module, nullptr);
  setLogging(-1);
  ovhost::clearOutput();
  ASSERT_TRUE(load());
  // Registered in this order (the class dictionary keeps the order its entries were made in).
  const std::vector<std::u16string> order = {u"YlRcOwner",   u"YlRcFormwork", u"YlRcFormworkCut", u"YlShArc",
                                             u"YlShCircle",  u"YlShEllipse",  u"YlShLine",        u"YlShPoint",
                                             u"YlShPolyline", u"YlRcFormworkCut2d", u"TZStringArray",
                                             u"YlTzUndoEntity"};
  std::vector<std::u16string> seen;
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictCollated); !it->done(); it->next())
    if (std::find(order.begin(), order.end(), std::u16string(it->getKey().c_str())) != order.end())
      seen.emplace_back(it->getKey().c_str());
  EXPECT_EQ(seen, order);
  EXPECT_EQ(ovhost::objectContextMenuCount(), 1u);
  OdEdCommandPtr command = undoMarkerCommand();
  ASSERT_FALSE(command.isNull());
  EXPECT_EQ(command->groupName(), OdString(u"GC_REO"));
  EXPECT_EQ(command->localName(), OdString(u"YlRcAddUndoEntity"));
  EXPECT_EQ(command->flags(), 0);
  EXPECT_NE(GetModuleHandleW(u"PvReoBitmapedMenu.dll"), nullptr);
  EXPECT_TRUE(moduleLoaded(u"PvReoDoubleClick.orx"));
  EXPECT_FALSE(moduleLoaded(u"PvReoLog.orx")) << "no logging without the registry value";

  unload();
  EXPECT_FALSE(registered(u"YlTzUndoEntity"));
  EXPECT_FALSE(registered(u"YlRcFormwork"));
  EXPECT_EQ(ovhost::objectContextMenuCount(), 0u);
  EXPECT_TRUE(undoMarkerCommand().isNull());
  EXPECT_EQ(GetModuleHandleW(u"PvReoBitmapedMenu.dll"), nullptr);
  EXPECT_FALSE(moduleLoaded(u"PvReoDoubleClick.orx"));

  // A second start-up loads the bitmap library again and installs one handler again.
  ASSERT_TRUE(load());
  EXPECT_NE(GetModuleHandleW(u"PvReoBitmapedMenu.dll"), nullptr);
  EXPECT_EQ(ovhost::objectContextMenuCount(), 1u);
  unload();
}

TEST(FormworkPlugin, TheDoubleClickModuleIsUnloadedOnlyWhenTheStartUpLoadedIt) {
  setLogging(-1);
  ASSERT_TRUE(load());  // the module is nowhere to be found
  HeldModule doubleClick("PvReoDoubleClick.orx", ORVA_BIN_DIR);
  const OdString name(u"PvReoDoubleClick.orx");
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(name, true).isNull());  // loaded by someone else
  unload();
  EXPECT_TRUE(moduleLoaded(u"PvReoDoubleClick.orx"));
  odrxDynamicLinker()->unloadModule(name);
}

TEST(FormworkPlugin, TheCommandLoggerFollowsTheRegistryValue) {
  HeldModule log("PvReoLog.orx", ORVA_BIN_DIR);
  ASSERT_NE(log.module, nullptr);
  const struct {
    int value;
    bool logged;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {7, true}};
  for (const auto& c : cases) {
    setLogging(c.value);
    ASSERT_TRUE(load());
    EXPECT_EQ(moduleLoaded(u"PvReoLog.orx"), c.logged) << c.value;
    unload();
    // The plug-in never unloads the logger; the test does, for the next case.
    EXPECT_EQ(moduleLoaded(u"PvReoLog.orx"), c.logged) << c.value;
    odrxDynamicLinker()->unloadModule(OdString(u"PvReoLog.orx"));
  }
  setLogging(-1);
}
