// Processes started through CreateProcessW: arguments, environment, exit codes, waits and input idle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "win/env.h"
#include "win/path.h"
#include "win/process.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Starts a small helper program through CreateProcessW and checks what reaches it and what comes
// back. Command lines are built by buildCommandLine and split again by the receiving side, and the
// helper writes its arguments, environment or folder to a file as zero-separated entries that the
// test reads after the child has ended. The fixture remembers the children it starts, so those
// still running are ended before the temporary folder is removed. The command-line rules and the
// clock calls are tested without a child.
std::string childPath() { return (fs::canonical("/proc/self/exe").parent_path() / "OrvaWinChild.exe").string(); }

// Splits the file at zero bytes. Empty entries between two zeros are kept, but a zero at the very
// end adds none: a, 0, 0, b, 0 gives "a", "" and "b". A file that cannot be opened gives an empty
// list.
std::vector<std::string> readEntries(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string data = s.str();
    std::vector<std::string> out;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\0', start);
        // The last entry may lack its zero byte; it then runs to the end of the data.
        if (end == std::string::npos) end = data.size();
        out.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class WinProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orva-proc-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Without the helper each test would fail in a less obvious way, so its path is reported
        // here.
        ASSERT_TRUE(fs::exists(childPath())) << childPath();
    }
    void TearDown() override
    {
        // Some tests leave children that would sleep for a minute. Terminating one that has
        // already ended merely fails, and the wait makes sure none still uses the folder when it
        // is removed. The handles stay open until here, so tests can query a child after finish().
        for (auto& pi : started) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, INFINITE);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
        fs::remove_all(dir);
    }
    // Starts the child with the arguments; the program comes first in the command line.
    PROCESS_INFORMATION start(const std::vector<std::u16string>& args, LPVOID env = nullptr, DWORD flags = 0,
                              const char16_t* cwd = nullptr)
    {
        std::vector<std::u16string> argv{win::utf8ToUtf16(childPath())};
        argv.insert(argv.end(), args.begin(), args.end());
        // Quoting is left to buildCommandLine so that arguments with spaces, quotes or backslashes
        // split back to the same list in the child.
        std::u16string cmd = win::buildCommandLine(argv);
        PROCESS_INFORMATION pi{};
        STARTUPINFOW si{};
        si.cb = sizeof si;
        // CreateProcessW takes a writable command line, hence a local string and data() rather
        // than a literal.
        BOOL ok = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, flags, env, cwd, &si, &pi);
        EXPECT_TRUE(ok) << GetLastError();
        // Only a successful start yields handles that TearDown may close.
        if (ok) started.push_back(pi);
        return pi;
    }
    // Waits at most 60 seconds and then reads the exit code; the order matters because a running
    // process reports STILL_ACTIVE. It does not close the handles.
    DWORD finish(const PROCESS_INFORMATION& pi)
    {
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        return code;
    }

    std::string dir;
    std::vector<PROCESS_INFORMATION> started;
};

TEST(WinCommandLine, SplitsWithTheWindowsRules)
{
    using V = std::vector<std::u16string>;
    // Backslashes are special only before a quote, where each pair gives one and an odd one makes
    // the quote literal: a\\\"b becomes a\"b, while a\\\\"b c" becomes a\\b c. A doubled quote
    // inside a quoted part gives one quote and the part goes on, so a"b"" c d is the single
    // argument ab" c d.
    struct Case {
        std::u16string line;
        V args;
    } cases[] = {
        {u"prog \"abc\" d e", V{u"prog", u"abc", u"d", u"e"}},
        {u"prog a\\\\\\b d\"e f\"g h", V{u"prog", u"a\\\\\\b", u"de fg", u"h"}},
        {u"prog a\\\\\\\"b c d", V{u"prog", u"a\\\"b", u"c", u"d"}},
        {u"prog a\\\\\\\\\"b c\" d e", V{u"prog", u"a\\\\b c", u"d", u"e"}},
        {u"prog a\"b\"\" c d", V{u"prog", u"ab\" c d"}},
        {u"\"C:\\Program Files\\x.exe\" /p \"Profile 1\"", V{u"C:\\Program Files\\x.exe", u"/p", u"Profile 1"}},
        {u"C:\\dir\\prog.exe\t\"\"  x", V{u"C:\\dir\\prog.exe", u"", u"x"}},
        {u"\"prog\\\"  tail", V{u"prog\\", u"tail"}},  // no escapes in the program name
        {u"\\\\.\\pipe\\YlTzToOO", V{u"\\\\.\\pipe\\YlTzToOO"}},
        {u"", V{}},
    };
    for (auto& c : cases) EXPECT_EQ(win::splitCommandLine(c.line), c.args) << win::utf16ToUtf8(c.line);

    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(u"x \"a b\" c\\\"", &argc);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(argc, 3);
    EXPECT_EQ(std::u16string(argv[1]), u"a b");
    EXPECT_EQ(std::u16string(argv[2]), u"c\"");
    // The array ends with a null pointer after the last argument, which argc does not count.
    EXPECT_EQ(argv[3], nullptr);
    std::free(argv);
}

TEST(WinCommandLine, BuiltLinesSplitBackExactly)
{
    std::vector<std::u16string> argv{u"C:\\Program Files\\Orva\\Orva.exe", u"plain", u"with space", u"quote\"inside",
                                     u"trailing\\", u"back\\\\slash\\\"q", u"", u"tab\there", u"\\\\srv\\share\\",
                                     u"\"", u"a\\\\b c", u"\u010d\u00e1rka \U0001F600", u"new\nline"};
    std::u16string line = win::buildCommandLine(argv);
    EXPECT_EQ(win::splitCommandLine(line), argv) << win::utf16ToUtf8(line);
    EXPECT_EQ(win::quoteArgument(u"simple"), u"simple");
    // The backslash at the end is doubled; otherwise it would escape the closing quote and the
    // argument would run on into the next one.
    EXPECT_EQ(win::quoteArgument(u"a b\\"), u"\"a b\\\\\"");
    // An empty argument must be written as a pair of quotes, or it would vanish when the line is
    // split.
    EXPECT_EQ(win::quoteArgument(u""), u"\"\"");
    // This process's own line is rebuilt from its argv.
    auto self = win::splitCommandLine(GetCommandLineW());
    ASSERT_FALSE(self.empty());
    EXPECT_NE(self[0].find(u"tests"), std::u16string::npos);
}

TEST_F(WinProcess, ArgumentsArriveIntact)
{
    std::string out = dir + "/argv.bin";
    std::vector<std::u16string> args{u"argv", win::utf8ToUtf16(out), u"plain", u"with space", u"quote\"inside",
                                     u"trailing\\", u"back\\\\slash\\\"q", u"", u"\\\\srv\\share\\", u"\"",
                                     u"a\\\\b c", u"\u010d\u00e1rka", u"tab\there"};
    auto pi = start(args);
    EXPECT_EQ(finish(pi), 0u);
    auto entries = readEntries(out);
    // argv as the child received it, an empty separator, then its GetCommandLineW split again.
    ASSERT_EQ(entries.size(), 2 * (args.size() + 1) + 1);
    // With 13 arguments there are 29 entries: 0 is the program, 1 to 13 the arguments, 14 the
    // separator, 15 the program again and 16 to 28 the arguments split from the command line. For
    // i = 0 the second index is 13 + 2 + 0 + 1 = 16.
    for (size_t i = 0; i < args.size(); ++i) {
        EXPECT_EQ(entries[i + 1], win::utf16ToUtf8(args[i])) << i;
        EXPECT_EQ(entries[args.size() + 2 + i + 1], win::utf16ToUtf8(args[i])) << i;
    }
}

TEST_F(WinProcess, ProgramIsFoundAsWindowsFindsIt)
{
    // Named without folder and extension: found in this program's folder, ".exe" added, case ignored.
    for (const char16_t* line : {u"OrvaWinChild exit 7", u"orvawinchild.EXE exit 7"}) {
        std::u16string cmd = line;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi))
            << win::utf16ToUtf8(line);
        // These children are not started through start(), so they are recorded by hand for
        // TearDown.
        started.push_back(pi);
        EXPECT_EQ(finish(pi), 7u);
    }
    // An application name is used as it is, with the command line as the child's argv.
    std::u16string cmd = u"ignored-name exit 9";
    std::u16string app = win::utf8ToUtf16(childPath());
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(app.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    started.push_back(pi);
    EXPECT_EQ(finish(pi), 9u);

    // Three different failures: a bare name that the search does not find, a full path whose
    // folder does not exist, and neither a program nor a command line.
    struct Bad {
        const char16_t* app;
        const char16_t* line;
        DWORD error;
    } bad[] = {
        {nullptr, u"NoSuchProgramOrva exit 1", ERROR_FILE_NOT_FOUND},
        {u"/nonexistent/x.exe", u"x", ERROR_PATH_NOT_FOUND},
        {nullptr, u"", ERROR_INVALID_PARAMETER},
    };
    for (auto& b : bad) {
        std::u16string line = b.line;
        PROCESS_INFORMATION none{};
        EXPECT_FALSE(CreateProcessW(b.app, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &none));
        EXPECT_EQ(GetLastError(), b.error) << win::utf16ToUtf8(b.line);
    }
    // The program itself can be found, so the missing working folder is the only reason to fail.
    std::u16string line = u"OrvaWinChild exit 1";
    PROCESS_INFORMATION none{};
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, u"/nonexistent/dir", nullptr, &none));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(WinProcess, EnvironmentAndFolderAreInherited)
{
    // Set in this process, since a null environment block makes the child inherit the current one.
    ASSERT_TRUE(SetEnvironmentVariableW(u"OrvaSysChildVar", u"v\u00e1lue with space"));
    std::string out = dir + "/env.bin";
    // The child writes NAME=value for a variable that is set and NAME! for one that is not.
    auto pi = start({u"env", win::utf8ToUtf16(out), u"OrvaSysChildVar", u"ORVA_IDLE_FD", u"OrvaSysNotSet"});
    EXPECT_EQ(finish(pi), 0u);
    // The idle pipe's variable is taken out by the child's start-up.
    EXPECT_EQ(readEntries(out), (std::vector<std::string>{"OrvaSysChildVar=v\xc3\xa1lue with space", "ORVA_IDLE_FD!", "OrvaSysNotSet!"}));
    // A null value removes the variable, so later tests do not inherit it.
    SetEnvironmentVariableW(u"OrvaSysChildVar", nullptr);

    // An explicit block replaces the environment.
    std::u16string block = u"OrvaSysOnly=1";
    // The zeros are added one by one because appending a literal stops at its terminator. Each
    // entry ends with one zero, and a second zero after the last entry ends the block.
    block.push_back(u'\0');
    block += u"OrvaSysTwo=2";
    block.push_back(u'\0');
    block.push_back(u'\0');
    // The flag says that the block is UTF-16. HOME is requested to show that nothing of this
    // process's environment is mixed in.
    pi = start({u"env", win::utf8ToUtf16(out), u"OrvaSysOnly", u"OrvaSysTwo", u"HOME"}, block.data(), CREATE_UNICODE_ENVIRONMENT);
    EXPECT_EQ(finish(pi), 0u);
    EXPECT_EQ(readEntries(out), (std::vector<std::string>{"OrvaSysOnly=1", "OrvaSysTwo=2", "HOME!"}));

    std::u16string cwd = win::utf8ToUtf16(dir);
    pi = start({u"cwd", win::utf8ToUtf16(dir + "/cwd.txt")}, nullptr, 0, cwd.c_str());
    EXPECT_EQ(finish(pi), 0u);
    // The child reports its folder with links resolved, so the expected path is resolved as well.
    EXPECT_EQ(readEntries(dir + "/cwd.txt"), std::vector<std::string>{fs::canonical(dir).string()});
}

TEST_F(WinProcess, ExitCodeIsStillActiveWhileRunning)
{
    auto pi = start({u"sleep", u"60000"});
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    // 259 is also a possible exit code on Windows, so only a wait can prove that a process has
    // ended.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(code, 259u);
    // A timeout of 0 only polls the state and returns at once.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(pi.hThread, 10), WAIT_TIMEOUT);
    EXPECT_FALSE(GetExitCodeProcess(pi.hThread, &code));  // a thread handle is not a process handle
    ASSERT_TRUE(TerminateProcess(pi.hProcess, 42));
    // The thread handle becomes signalled when the process ends, although it cannot be used to
    // read the exit code.
    EXPECT_EQ(WaitForSingleObject(pi.hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(finish(pi), 42u);
    EXPECT_FALSE(TerminateProcess(pi.hProcess, 1));  // already ended
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // 255 is the largest value that a Linux exit status can carry.
    for (int code : {0, 3, 255}) {
        auto p = start({u"exit", win::utf8ToUtf16(std::to_string(code))});
        EXPECT_EQ(finish(p), static_cast<DWORD>(code));
    }
}

TEST_F(WinProcess, WaitForInputIdle)
{
    // Signalled: the child calls OrvaSignalInputIdle and goes on running.
    auto idle = start({u"idle", u"50", u"60000"});
    EXPECT_EQ(WaitForInputIdle(idle.hProcess, 60000), 0u);
    EXPECT_EQ(WaitForInputIdle(idle.hProcess, 0), 0u);  // stays signalled
    // The child is still running, so the success above came from its signal and not from its end.
    DWORD code = 0;
    GetExitCodeProcess(idle.hProcess, &code);
    EXPECT_EQ(code, STILL_ACTIVE);

    // Timed out: a child that never signals.
    auto busy = start({u"sleep", u"60000"});
    EXPECT_EQ(WaitForInputIdle(busy.hProcess, 50), WAIT_TIMEOUT);
    // Died without signalling.
    TerminateProcess(busy.hProcess, 5);
    // The long timeout is only an upper limit: the end of the child must finish the wait with
    // WAIT_FAILED, not WAIT_TIMEOUT.
    EXPECT_EQ(WaitForInputIdle(busy.hProcess, 60000), WAIT_FAILED);
    auto quits = start({u"exit", u"0"});
    // A clean exit with code 0 is no substitute for the signal.
    EXPECT_EQ(WaitForInputIdle(quits.hProcess, 60000), WAIT_FAILED);
    // Signalled and then ended: still reported as idle, as Windows does.
    auto both = start({u"idle", u"0", u"0"});
    // Makes sure the child has ended before the query, so the signal has to outlast the process.
    finish(both);
    EXPECT_EQ(WaitForInputIdle(both.hProcess, 0), 0u);
    EXPECT_EQ(WaitForInputIdle(both.hThread, 0), WAIT_FAILED);
}

TEST(WinClock, RealTimeCalls)
{
    ULONGLONG a = GetTickCount64();
    Sleep(20);
    // Only a lower bound is checked, because a sleep may take longer than asked on a busy machine.
    EXPECT_GE(GetTickCount64(), a + 20);
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    STARTUPINFOW si;
    GetStartupInfoW(&si);
    // 104 bytes is the size of STARTUPINFOW with 64-bit pointers, so the structure must keep the
    // Windows layout.
    EXPECT_EQ(si.cb, 104u);
}

}  // namespace
