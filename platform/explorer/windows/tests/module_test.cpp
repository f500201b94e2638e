// OrvaExplorer.orx loaded by a host started in the test's process: its commands, their group and the
// window they open or close, found among the windows the host main window owns.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EdCommandStack.h"
#include "HostWindows.h"
#include "OrvaInterfaces.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvLangResources.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "host_test_util.h"
#include "ui/afx.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "win/module.h"

namespace {
const char16_t* const kGlobalNames[] = {u"_EXPLORER", u"_EXPLAYERS", u"_EXPLTYPES", u"_EXPFONTS", u"_EXPUCS", u"_EXPVIEWS",
                                        u"_EXPBLOCKS", u"_EXPDIMSTYLES", u"_EXPREFS", u"_EXPCLOSE", u"_EXPLAYOUTS"};
using CreateModule = OdRxModule* (*)(HMODULE&);
}  // namespace

class ExplorerModule : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    main = new CFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, u"Orva", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 800)));
    ovhost::setHostWindows(main->GetSafeHwnd(), nullptr);
    startHost({u"OrvaExplorer.orx"});
  }
  void TearDown() override {
    run(u"EXPCLOSE\n");
    ovhost::setHostWindows(nullptr, nullptr);
    main->DestroyWindow();
    HostTest::TearDown();
  }
  // The explorer window: the visible window the main window owns.
  HWND explorer() const {
    for (HWND h : ui::ownedWindows(main->GetSafeHwnd()))
      if (IsWindowVisible(h)) return h;
    return nullptr;
  }
  std::u16string caption() const {
    char16_t text[256] = {};
    if (HWND h = explorer()) GetWindowTextW(h, text, 256);
    return text;
  }
  static OdRxModule* moduleObject() {
    auto create = reinterpret_cast<CreateModule>(GetProcAddress(GetModuleHandleW(u"OrvaExplorer.orx"), "odrxCreateModuleObject"));
    HMODULE none = nullptr;
    return create ? create(none) : nullptr;
  }
  CFrameWnd* main = nullptr;
};

TEST_F(ExplorerModule, CommandsOpenTheWindowOnTheirCategoryAndASecondOneOnlyBringsItForward) {
  struct Case {
    const char16_t* command;
    const char16_t* category;
  };
  const std::u16string app = AppIdentity::getAppName().c_str();
  for (const Case& c : {Case{u"EXPLAYERS", u"Layers"}, Case{u"EXPLTYPES", u"Linetypes"}, Case{u"EXPFONTS", u"Text Styles"},
                        Case{u"EXPUCS", u"Coordinate Systems"}, Case{u"EXPVIEWS", u"Views"}, Case{u"EXPLAYOUTS", u"Layouts"},
                        Case{u"EXPBLOCKS", u"Blocks"}, Case{u"EXPDIMSTYLES", u"Dimension Styles"},
                        Case{u"EXPREFS", u"External References"}, Case{u"EXPLORER", nullptr}}) {
    SCOPED_TRACE(win::utf16ToUtf8(c.command));
    ASSERT_EQ(run(std::u16string(c.command) + u"\n"), 0) << out();
    EXPECT_EQ(caption(), c.category ? app + u" Explorer - " + c.category : app + u" Explorer");
    EXPECT_TRUE(OrvaSharedGlobals::GetExplorerWindowIsOpen());
    ASSERT_EQ(run(u"EXPCLOSE\n"), 0);
    EXPECT_EQ(explorer(), nullptr);
    EXPECT_FALSE(OrvaSharedGlobals::GetExplorerWindowIsOpen());
  }
  // EXPLAYERS while the window is open on blocks shows it again, still on blocks.
  run(u"EXPBLOCKS\n");
  HWND open = explorer();
  ShowWindow(open, SW_MINIMIZE);
  ASSERT_EQ(run(u"EXPLAYERS\n"), 0);
  EXPECT_EQ(explorer(), open);
  EXPECT_EQ(caption(), app + u" Explorer - Blocks");
}

TEST_F(ExplorerModule, EscapeClosesAndExpcloseWithoutAWindowSaysNothing) {
  run(u"EXPLAYERS\n");
  ASSERT_NE(explorer(), nullptr);
  SendMessageW(explorer(), WM_CHAR, 27, 0);
  EXPECT_EQ(explorer(), nullptr);
  // Escape pressed in the shown list, a category's or the drawing's summary, closes the window.
  for (const char16_t* command : {u"EXPLAYERS\n", u"EXPBLOCKS\n", u"EXPLORER\n"}) {
    run(command);
    ASSERT_NE(explorer(), nullptr);
    const size_t told = ui::script::log().size();
    ui::script::runOnWindow(explorer(), u"key 1001 esc\n");
    const std::vector<std::string> log = ui::script::log();
    for (size_t i = told; i < log.size(); ++i) EXPECT_EQ(log[i].find("error: "), std::string::npos) << log[i];
    EXPECT_EQ(explorer(), nullptr) << (command[3] == u'L' ? "layers" : command[3] == u'B' ? "blocks" : "summary");
  }
  ovhost::clearOutput();
  EXPECT_EQ(run(u"EXPCLOSE\n"), 0);
  EXPECT_EQ(out().find("EXPCLOSE"), out().rfind("EXPCLOSE"));  // only the echo of the command
  EXPECT_EQ(out().find("drawing"), std::string::npos) << out();
}

TEST_F(ExplorerModule, WithoutADrawingTheHostSaysSo) {
  run(u"CLOSE\n");
  ASSERT_EQ(ovDocManagerPtr()->documentCount(), 0) << out();
  ovhost::clearOutput();
  run(u"EXPLORER\n");
  EXPECT_EQ(explorer(), nullptr);
  EXPECT_NE(out().find("No drawing is open."), std::string::npos) << out();
  // Without the host's main window object there is nothing to ask: the explorer opens.
  OrvaSharedGlobals::SetCMainWindowMissing(true);
  run(u"EXPLORER\n");
  OrvaSharedGlobals::SetCMainWindowMissing(false);
  EXPECT_NE(explorer(), nullptr);
  run(u"EXPCLOSE\n");
  // With a drawing open (WNDLMDI counts them) it opens.
  run(u"NEW\n");
  run(u"EXPLORER\n");
  EXPECT_NE(explorer(), nullptr) << out();
}

TEST_F(ExplorerModule, TheGroupGoesWholeWithUninitApp) {
  OdEdCommandStackPtr stack = odedRegCmds();
  for (const char16_t* name : kGlobalNames) {
    OdEdCommandPtr command = stack->lookupCmd(name, OdEdCommandStack::kGlobalNames);
    ASSERT_FALSE(command.isNull()) << win::utf16ToUtf8(name);
    EXPECT_EQ(command->groupName(), OdString(u"ORVA_COMMAND_ORVAEXPLORER"));
    EXPECT_EQ(command->flags(), 0);
    EXPECT_EQ(command->module(), nullptr);
    EXPECT_EQ(command->localName(), OdString(std::u16string_view(name + 1)));
    EXPECT_THROW(command->undefine(true), OdError);
  }
  OdRxModule* module = moduleObject();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module, moduleObject());  // one object while it lives
  module->uninitApp();
  for (const char16_t* name : kGlobalNames)
    EXPECT_TRUE(stack->lookupCmd(name, OdEdCommandStack::kGlobalNames).isNull()) << win::utf16ToUtf8(name);
  module->initApp();
  EXPECT_FALSE(stack->lookupCmd(u"_EXPLAYOUTS", OdEdCommandStack::kGlobalNames).isNull());
  EXPECT_EQ(module->sysData(), GetModuleHandleW(u"OrvaExplorer.orx"));
  EXPECT_NE(std::u16string(module->moduleName().c_str()).find(u"OrvaExplorer.orx"), std::u16string::npos);
}

TEST_F(ExplorerModule, ALanguageSwitchWhileClosedIsTakenByTheNextWindow) {
  EXPECT_GE(ovhost::switchInterfaceLanguage(), 1);
  run(u"EXPBLOCKS\n");
  EXPECT_EQ(caption(), std::u16string(AppIdentity::getAppName().c_str()) + u" Explorer - Blocks");
}

// The module object of a module loaded by hand (no host): one per process until it is deleted.
TEST(ExplorerModuleObject, MadeOnceAndAgainAfterItsDeletion) {
  HMODULE library = LoadLibraryW(u"OrvaExplorer.orx");
  ASSERT_NE(library, nullptr);
  auto create = reinterpret_cast<CreateModule>(GetProcAddress(library, "odrxCreateModuleObject"));
  ASSERT_NE(create, nullptr);
  HMODULE handle = library;
  OdRxModule* module = create(handle);
  EXPECT_EQ(handle, nullptr);  // the object took it
  HMODULE other = reinterpret_cast<HMODULE>(0x1234);
  EXPECT_EQ(create(other), module);
  EXPECT_EQ(module->sysData(), library);
  module->addRef();
  module->release();
  module->release();
  EXPECT_EQ(module->numRefs(), -1);  // counting only
  module->deleteModule();
  HMODULE again = reinterpret_cast<HMODULE>(0x5678);
  OdRxModule* made = create(again);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->sysData(), reinterpret_cast<void*>(0x5678));
  made->deleteModule();
  auto version = reinterpret_cast<void (*)(OdInt32&, OdInt32&, OdInt32&, OdInt32&)>(GetProcAddress(library, "odrxGetAPIVersion"));
  ASSERT_NE(version, nullptr);
  OdInt32 v[4] = {};
  version(v[0], v[1], v[2], v[3]);
  EXPECT_EQ((std::vector<OdInt32>{v[0], v[1], v[2], v[3]}), (std::vector<OdInt32>{3, 8, 1, 0}));
  FreeLibrary(library);
}

// The window outlives the command that opened it: its operations later still reach the drawing through
// the context it kept (inserting from a file hands INSERT its browse request on the active drawing).
TEST_F(ExplorerModule, OperationsAfterTheOpeningCommandEndedReachTheDrawing) {
  ASSERT_EQ(run(u"EXPBLOCKS\n"), 0);
  HWND open = explorer();
  ASSERT_NE(open, nullptr);
  struct Started : OdEdCommandStackReactor {
    std::vector<std::u16string> names;
    void commandWillStart(OdEdCommand* command, OdEdCommandContext*) override {
      names.push_back(command->globalName().c_str());
    }
  };
  OdStaticRxObject<Started> started;
  odedRegCmds()->addReactor(&started);
  SendMessageW(open, WM_COMMAND, MAKEWPARAM(41008, 0), 0);
  odedRegCmds()->removeReactor(&started);
  EXPECT_NE(std::find(started.names.begin(), started.names.end(), u"-INSERT"), started.names.end());
}

namespace {
class CommandLog : public OvEditorReactor {
public:
  void commandWillStart(const char16_t* n) override { events.push_back(u"+" + std::u16string(n)); }
  void commandEnded(const char16_t* n) override { events.push_back(u"-" + std::u16string(n)); }
  void commandCancelled(const char16_t* n) override { events.push_back(u"-" + std::u16string(n)); }
  std::vector<std::u16string> events;
};
}  // namespace

// The table plug-in's way to a text style: "'_EXPFONTS" answered to a waiting prompt opens the explorer on
// text styles and the prompt asks again; the host's STYLE, for the editor's reactors, lasts until the
// window is closed, and ends at once when no window opened.
TEST_F(ExplorerModule, FontsAtAPromptRunTheHostsStyleUntilTheWindowCloses) {
  static std::u16string answer, captionMeanwhile;
  static HWND owner;
  owner = main->GetSafeHwnd();
  odedRegCmds()->addCommand(u"EXPLORER_TEST", u"ASKING", u"ASKING", OdEdCommand::kModal, [](OdEdCommandContext*) {
    char16_t text[64] = {};
    if (sds_getstring(0, u"Name: ", text, 64) == RTNORM) answer = text;
  });
  ovhost::scriptSetWindowRunner([](int, const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const auto& line : lines) text += line + u"\n";
    for (HWND open : ui::ownedWindows(owner)) {
      if (!IsWindowVisible(open)) continue;
      char16_t shown[256] = {};
      GetWindowTextW(open, shown, 256);
      captionMeanwhile = shown;
      const size_t told = ui::script::log().size();
      ui::script::runOnWindow(open, text);
      const std::vector<std::string> log = ui::script::log();
      for (size_t i = told; i < log.size(); ++i) EXPECT_EQ(log[i].find("error: "), std::string::npos) << log[i];
      break;
    }
  });
  auto log = OdRxObjectImpl<CommandLog>::createObject();
  ovEditor->addReactor(log.get());
  EXPECT_EQ(run(u"ASKING\n'_EXPFONTS\n!window *\nselect 1001 0\n!end\n'_EXPCLOSE\nfirst\n"), 0) << out();
  EXPECT_EQ(answer, u"first");
  EXPECT_EQ(captionMeanwhile, std::u16string(AppIdentity::getAppName().c_str()) + u" Explorer - Text Styles");
  EXPECT_EQ(explorer(), nullptr);
  EXPECT_EQ(log->events, (std::vector<std::u16string>{u"+ASKING", u"+_EXPFONTS", u"-_EXPFONTS", u"+STYLE", u"+_EXPCLOSE",
                                                      u"-_EXPCLOSE", u"-STYLE", u"-ASKING"}));
  // Escape in the window closes it too: STYLE ends with the next command or window block.
  log->events.clear();
  run(u"EXPFONTS\n");
  SendMessageW(explorer(), WM_CHAR, 27, 0);
  EXPECT_EQ(explorer(), nullptr);
  run(u"!window *\n!end\n");
  EXPECT_EQ(log->events, (std::vector<std::u16string>{u"+_EXPFONTS", u"-_EXPFONTS", u"+STYLE", u"-STYLE"}));
  // Without a drawing no window opens: STYLE is over at once.
  run(u"CLOSE\n");
  log->events.clear();
  run(u"EXPFONTS\n");
  EXPECT_EQ(log->events, (std::vector<std::u16string>{u"+_EXPFONTS", u"-_EXPFONTS", u"+STYLE", u"-STYLE"}));
  ovEditor->removeReactor(log.get());
  ovhost::scriptSetWindowRunner({});
  odedRegCmds()->removeGroup(u"EXPLORER_TEST");
}

// The module's end closes an open window: its code goes with the module, and the host's main window, which
// owns the window, would destroy it later through code no longer there.
TEST_F(ExplorerModule, AnOpenWindowClosesWithTheModule) {
  ASSERT_EQ(run(u"EXPLAYERS\n"), 0);
  ASSERT_NE(explorer(), nullptr);
  OdRxModule* module = moduleObject();
  ASSERT_NE(module, nullptr);
  module->uninitApp();
  EXPECT_EQ(explorer(), nullptr);
  EXPECT_FALSE(OrvaSharedGlobals::GetExplorerWindowIsOpen());
  module->initApp();
}

// The same with the module unloaded by the host, in a process of its own: the main window destroyed
// afterwards, and the host stopped, end it cleanly.
TEST_F(ExplorerModule, UnloadedCase) {
  if (!std::getenv("ORVA_EXPLORER_UNLOAD_CASE")) GTEST_SKIP() << "run by AWindowOpenAsTheModuleIsUnloadedEndsCleanly";
  ASSERT_EQ(run(u"EXPLAYERS\n"), 0);
  ASSERT_NE(explorer(), nullptr);
  odrxDynamicLinker()->unloadModule(u"OrvaExplorer.orx");
  EXPECT_EQ(explorer(), nullptr);
}

TEST_F(ExplorerModule, AWindowOpenAsTheModuleIsUnloadedEndsCleanly) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path out = dir / "unloaded.txt";
  const std::string command = "ORVA_EXPLORER_UNLOAD_CASE=1 '" + self.string() +
                              "' --gtest_filter=ExplorerModule.UnloadedCase > '" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("[       OK ] ExplorerModule.UnloadedCase"), std::string::npos) << output;
}
