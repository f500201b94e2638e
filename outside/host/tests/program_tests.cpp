// Orva.exe as the launcher sees it, and the exit code of a script run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host_test_util.h"
#include "win/module.h"
#include "win/process.h"

namespace {

std::string binDir() {
  const char* bin = std::getenv("ORVA_BIN");
  return bin ? bin : "../bin";
}

}  // namespace

// Starts Orva.exe with the arguments; its standard input is the read end of a pipe given back in input.
static PROCESS_INFORMATION startHostProgram(std::vector<std::u16string> args, int* input) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  int saved = ::dup(0);
  ::dup2(fds[0], 0);  // the child inherits the process's standard input
  ::close(fds[0]);
  args.insert(args.begin(), win::utf8ToUtf16(binDir() + "/Orva.exe"));
  std::u16string cmd = win::buildCommandLine(args);
  PROCESS_INFORMATION pi{};
  STARTUPINFOW si{};
  si.cb = sizeof si;
  EXPECT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ::dup2(saved, 0);
  ::close(saved);
  *input = fds[1];
  return pi;
}

TEST_F(HostTest, LauncherSeesIdleThenTheExitCode) {
  std::ofstream(dir / "bad.scr") << "LINE\n0,0\n1,1\n\nNOSUCHCOMMAND\n";
  struct Case {
    std::vector<std::u16string> args;
    const char* typed;  // what the launcher's side types once the host is idle
    DWORD exitCode;
  } cases[] = {
      {{u"/nologo", u"/p", u"Test"}, "LINE\n0,0\n2,2\n\nQUIT\n", 0},
      {{u"/nologo", u"/b", path("bad.scr")}, "", 1},
  };
  for (const auto& c : cases) {
    int input = -1;
    PROCESS_INFORMATION pi = startHostProgram(c.args, &input);
    EXPECT_EQ(WaitForInputIdle(pi.hProcess, 60000), 0u);
    DWORD code = 0;
    if (c.exitCode == 0) {  // reading its standard input: still running
      ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
      EXPECT_EQ(code, STILL_ACTIVE);
    }
    std::string typed = c.typed;
    EXPECT_EQ(::write(input, typed.data(), typed.size()), ssize_t(typed.size()));
    ::close(input);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, c.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
}

TEST_F(HostTest, ExampleScriptDrawsSavesReopensAndWritesDxf) {
  std::filesystem::path root = ORVA_SOURCE_DIR;
  std::string script = (root / "examples/draw-save-dxf.scr").lexically_normal().string();
  ASSERT_TRUE(std::filesystem::exists(script)) << script;
  std::string log = (dir / "host.log").string();
  ::setenv("ORVA_HOST_LOG", log.c_str(), 1);
  std::vector<std::u16string> argv{win::utf8ToUtf16(binDir() + "/Orva.exe"), u"/nologo", u"/b",
                                   win::utf8ToUtf16(script)};
  std::u16string cmd = win::buildCommandLine(argv);
  std::u16string cwd = win::utf8ToUtf16(dir.string());
  PROCESS_INFORMATION pi{};
  STARTUPINFOW si{};
  si.cb = sizeof si;
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(), &si, &pi));
  ::unsetenv("ORVA_HOST_LOG");
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  EXPECT_GT(std::filesystem::file_size(dir / "example-slab.dwg"), 40u);
  EXPECT_TRUE(std::filesystem::exists(dir / "example-slab.png"));
  std::ifstream dxf(dir / "example-slab.dxf");
  std::string text((std::istreambuf_iterator<char>(dxf)), std::istreambuf_iterator<char>());
  for (const char* type : {"LWPOLYLINE", "CIRCLE", "ARC", "TEXT"})
    EXPECT_NE(text.find(std::string("\n") + type), std::string::npos) << type;
  std::ifstream logFile(log);
  std::string logged((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("Command: QUIT"), std::string::npos);
}

TEST_F(HostTest, FailingScriptSaysWhyOnStderr) {
  std::ofstream(dir / "fail.scr") << "CIRCLE\n0,0\n-1\n\nFROB\nLINE\n0,0\n";
  ovhost::Options o;
  o.nologo = true;
  o.script = path("fail.scr");
  testing::internal::CaptureStderr();
  int code = ovhost::runHost(o);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("fail.scr:5: Unknown command \"FROB\""), std::string::npos) << err;
  EXPECT_NE(err.find("fail.scr:6: Command LINE failed: The script ended inside the command LINE"), std::string::npos)
      << err;
  EXPECT_FALSE(ovhost::isRunning());
  o.script = path("missing.scr");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ovhost::runHost(o), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read the script"), std::string::npos);
}

// Runs Orva.exe with the test plug-in on a script, its log (and exit file, when named) set; waits for its end
// and answers the log.
static std::string runWithPlugin(const std::filesystem::path& script, const std::string& log,
                                 const std::string& exitFile = {}) {
  ::setenv("ORVA_HOST_LOG", log.c_str(), 1);
  if (!exitFile.empty()) ::setenv("ORVA_HOST_EXIT_FILE", exitFile.c_str(), 1);
  std::vector<std::u16string> argv{win::utf8ToUtf16(binDir() + "/Orva.exe"), u"/nologo", u"/ld",
                                   win::utf8ToUtf16(win::moduleFolder(nullptr) + "/HostTestPlugin.orx"), u"/b",
                                   win::utf8ToUtf16(script.string())};
  std::u16string cmd = win::buildCommandLine(argv);
  PROCESS_INFORMATION pi{};
  STARTUPINFOW si{};
  si.cb = sizeof si;
  const bool started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  ::unsetenv("ORVA_HOST_LOG");
  ::unsetenv("ORVA_HOST_EXIT_FILE");
  EXPECT_TRUE(started);
  if (!started) return {};
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  std::ifstream logFile(log);
  return std::string((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
}

// A command that asks again whenever its prompt is cancelled meets the end of its script: the host ends
// the run with exit code 1 and says why, instead of answering Escape for ever.
TEST_F(HostTest, AScriptEndingInsideACommandThatAsksAgainEndsTheRun) {
  std::ofstream(dir / "again.scr") << "HTASKAGAIN\n1,2\nHTASKAGAIN\n";
  const std::string exitFile = (dir / "again.exit").string();
  const std::string logged = runWithPlugin(dir / "again.scr", (dir / "again.log").string(), exitFile);
  EXPECT_NE(logged.find("HTASKAGAIN 1,2"), std::string::npos) << logged.substr(0, 2000);
  EXPECT_NE(logged.find("The script ended inside a command that keeps asking: Point (asked until given): "),
            std::string::npos);
  std::ifstream codeFile(exitFile);
  int code = -1;
  codeFile >> code;
  EXPECT_EQ(code, 1);
}

// A command that shows its dialog again on Cancel: a block that runs out of actions and a missing block
// cancel it, so the script reaches no further line. The host ends the run and says why; a block that ends the
// dialog with OK, after some Cancels, lets the command go on.
TEST_F(HostTest, AScriptWithoutABlockForADialogShownAgainOnCancelEndsTheRun) {
  std::ofstream(dir / "dialogagain.scr") << "HTDIALOGAGAIN\n!dialog\ncancel\n!end\n!dialog\nok\n!end\n"
                                            "HTDIALOGAGAIN\n!dialog\n; nothing that ends it\n!end\n"
                                            "LINE\n0,0\n1,1\n\nQUIT\n";
  const std::string exitFile = (dir / "dialogagain.exit").string();
  const std::string logged = runWithPlugin(dir / "dialogagain.scr", (dir / "dialogagain.log").string(), exitFile);
  const std::size_t first = logged.find("HTDIALOGAGAIN result=1");
  EXPECT_NE(first, std::string::npos) << logged.substr(0, 2000);
  EXPECT_NE(logged.find("The script has no dialog block for a dialog that the command HTDIALOGAGAIN keeps showing "
                        "again on Cancel",
                        first),
            std::string::npos)
      << logged.substr(0, 2000);
  EXPECT_EQ(logged.find("Command: LINE"), std::string::npos);
  std::ifstream codeFile(exitFile);
  int code = -1;
  codeFile >> code;
  EXPECT_EQ(code, 1);
}

// A plug-in's dialog in the host program takes the actions of the script's next dialog block; without one
// it is cancelled.
TEST_F(HostTest, PluginDialogTakesTheScriptsDialogBlock) {
  std::ofstream(dir / "dialog.scr") << "HTDIALOG\n!dialog\nok\n!end\nHTDIALOG\nQUIT\n";
  const std::string logged = runWithPlugin(dir / "dialog.scr", (dir / "host.log").string());
  const std::size_t first = logged.find("HTDIALOG result=1");
  EXPECT_NE(first, std::string::npos) << logged;
  EXPECT_NE(logged.find("HTDIALOG result=2", first), std::string::npos) << logged;
  // The UI log of the dialogs is part of the host's log.
  EXPECT_NE(logged.find(": ok\n"), std::string::npos) << logged;
  EXPECT_NE(logged.find(" ended: IDOK\n"), std::string::npos) << logged;
  EXPECT_NE(logged.find(" ended: IDCANCEL (cancelled: no actions left)\n"), std::string::npos) << logged;
}
