// Named pipes between threads and between processes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "win/pipe.h"
#include "win/process.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Exercises the named pipe calls with a server and a client in one thread, in two threads and in
// two processes. The server side comes from CreateNamedPipeW, the client opens the same name with
// CreateFileW, and ConnectNamedPipe joins them; then data flows through ReadFile and WriteFile
// until one side closes or disconnects. The fixture directs the pipes to a private temporary
// folder through an environment variable, and its helpers keep the last error readable for the
// checks that follow them.
class WinPipe : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/orva-pipe-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        if (const char* old = std::getenv("ORVA_PIPE_DIR")) oldDir = old;
        // The pipes subfolder is not created here; the first server has to make it.
        setenv("ORVA_PIPE_DIR", (dir + "/pipes").c_str(), 1);
    }
    void TearDown() override
    {
        if (oldDir) setenv("ORVA_PIPE_DIR", oldDir->c_str(), 1);
        else unsetenv("ORVA_PIPE_DIR");
        fs::remove_all(dir);
    }
    // The defaults give a duplex message pipe with unlimited instances. PIPE_WAIT is added to
    // whatever mode is passed, so reads and connects block.
    HANDLE server(const char16_t* name, DWORD mode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                  DWORD instances = PIPE_UNLIMITED_INSTANCES, DWORD access = PIPE_ACCESS_DUPLEX)
    {
        return CreateNamedPipeW(name, access, mode | PIPE_WAIT, instances, 4096, 4096, 0, nullptr);
    }
    // OPEN_EXISTING means a client can never create the pipe: without a server the open fails.
    static HANDLE client(const char16_t* name)
    {
        return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    // Accepts both orders of events. A client that opened the pipe before this call makes
    // ConnectNamedPipe return FALSE with ERROR_PIPE_CONNECTED, which still means a usable
    // connection.
    static bool connected(HANDLE h)
    {
        return ConnectNamedPipe(h, nullptr) || GetLastError() == static_cast<DWORD>(ERROR_PIPE_CONNECTED);
    }
    // Performs a single ReadFile and trims the buffer to the bytes received, so a message can be
    // compared directly. A failed read may still return data, as with ERROR_MORE_DATA, so callers
    // that care pass ok and then check GetLastError.
    static std::string readSome(HANDLE h, DWORD size, BOOL* ok = nullptr)
    {
        std::string buf(size, '\0');
        DWORD n = 0;
        BOOL r = ReadFile(h, buf.data(), size, &n, nullptr);
        if (ok) *ok = r;
        buf.resize(n);
        return buf;
    }
    // A short write counts as a failure. The length comes from the string, so zero bytes are sent
    // like any others.
    static bool send(HANDLE h, const std::string& s)
    {
        DWORD n = 0;
        return WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr) && n == s.size();
    }

    std::string dir;
    std::optional<std::string> oldDir;
};

TEST_F(WinPipe, MessagesRoundTripBetweenThreads)
{
    HANDLE srv = server(u"\\\\.\\pipe\\OrvaSysTest");
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    // Written by the peer thread and read here only after join(), so no lock is needed.
    std::string reply;
    DWORD replyError = 0;
    std::thread peer([&] {
        // Pipe names ignore case.
        HANDLE c = client(u"\\\\.\\PIPE\\orvasystest");
        ASSERT_NE(c, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(send(c, std::string(8, 'a')));
        // The explicit length is needed: built from the pointer alone, the string would end at its
        // leading zero byte and be empty.
        EXPECT_TRUE(send(c, std::string("\0\1\2", 3)));
        // As large as the buffer size given to CreateNamedPipeW, and it must still arrive as one
        // message.
        EXPECT_TRUE(send(c, std::string(4096, 'z')));
        reply = readSome(c, 100);
        BOOL ok = TRUE;
        readSome(c, 100, &ok);  // the server disconnects
        replyError = ok ? 0 : GetLastError();
        CloseHandle(c);
    });
    ASSERT_TRUE(connected(srv));
    ULONG client = 0;
    EXPECT_TRUE(GetNamedPipeClientProcessId(srv, &client));
    EXPECT_EQ(client, GetCurrentProcessId());
    // Each write is one message, whatever arrived before the read.
    EXPECT_EQ(readSome(srv, 8192), std::string(8, 'a'));
    EXPECT_EQ(readSome(srv, 8192), std::string("\0\1\2", 3));
    EXPECT_EQ(readSome(srv, 8192), std::string(4096, 'z'));
    EXPECT_TRUE(send(srv, "pong"));
    // Waits until the peer has taken "pong". Disconnecting drops unread data, so without this the
    // reply could be lost.
    EXPECT_TRUE(FlushFileBuffers(srv));
    EXPECT_TRUE(DisconnectNamedPipe(srv));
    peer.join();
    EXPECT_EQ(reply, "pong");
    EXPECT_EQ(replyError, static_cast<DWORD>(ERROR_BROKEN_PIPE));
    EXPECT_TRUE(CloseHandle(srv));
}

TEST_F(WinPipe, ReadsAndWritesAtTheEdges)
{
    HANDLE srv = server(u"\\\\.\\pipe\\edges");
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    BOOL ok = TRUE;
    // No client has opened the pipe yet, so the read fails at once instead of blocking.
    readSome(srv, 4, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    HANDLE c = client(u"\\\\.\\pipe\\edges");
    ASSERT_NE(c, INVALID_HANDLE_VALUE);
    // The client had connected before the call: reported as ERROR_PIPE_CONNECTED, which is a success.
    EXPECT_FALSE(ConnectNamedPipe(srv, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_CONNECTED));

    // A message longer than the buffer comes in parts, ERROR_MORE_DATA until the last.
    ASSERT_TRUE(send(c, "0123456789"));
    ASSERT_TRUE(send(c, "next"));
    // Ten bytes read four at a time come as "0123" and "4567", both with ERROR_MORE_DATA, then
    // "89" with success. The following "next" is not joined to "89", although two bytes of the
    // buffer were free.
    EXPECT_EQ(readSome(srv, 4, &ok), "0123");
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(readSome(srv, 4, &ok), "4567");
    EXPECT_FALSE(ok);
    EXPECT_EQ(readSome(srv, 4, &ok), "89");
    EXPECT_TRUE(ok);
    EXPECT_EQ(readSome(srv, 100, &ok), "next");

    CloseHandle(c);
    readSome(srv, 4, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    // After the client has gone, reading and writing report different errors: ERROR_BROKEN_PIPE
    // for the read, ERROR_NO_DATA for the write.
    EXPECT_FALSE(send(srv, "late"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DATA));
    // After a disconnect the instance takes the next client.
    EXPECT_TRUE(DisconnectNamedPipe(srv));
    c = client(u"\\\\.\\pipe\\edges");
    ASSERT_NE(c, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(connected(srv));
    EXPECT_TRUE(send(srv, "again"));
    EXPECT_EQ(readSome(c, 100), "again");
    CloseHandle(c);
    CloseHandle(srv);
}

TEST_F(WinPipe, BytePipesAndDirections)
{
    // Inbound is seen from the server: the client writes and the server only reads.
    HANDLE srv = server(u"\\\\.\\pipe\\bytes", PIPE_TYPE_BYTE | PIPE_READMODE_BYTE, 1, PIPE_ACCESS_INBOUND);
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    HANDLE c = client(u"\\\\.\\pipe\\bytes");
    ASSERT_NE(c, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(connected(srv));
    ASSERT_TRUE(send(c, "ab"));
    ASSERT_TRUE(send(c, "cd"));
    // A byte pipe keeps no message boundaries, so "ab" and "cd" may arrive in one read or in two;
    // the loop collects until all four bytes are there.
    std::string all;
    while (all.size() < 4) all += readSome(srv, 10);
    EXPECT_EQ(all, "abcd");
    EXPECT_FALSE(send(srv, "x"));  // an inbound pipe does not write
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // One instance only.
    EXPECT_EQ(server(u"\\\\.\\pipe\\bytes", PIPE_TYPE_BYTE, 1), INVALID_HANDLE_VALUE);
    // The limit of one instance was fixed by the first server, so a second one is refused while it
    // is open.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_BUSY));
    CloseHandle(c);
    CloseHandle(srv);
}

TEST_F(WinPipe, NamesWithoutServerAndBadNames)
{
    EXPECT_EQ(client(u"\\\\.\\pipe\\nobody"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Without any server for the name there is nothing to wait for: the result is
    // ERROR_FILE_NOT_FOUND, not a timeout.
    EXPECT_FALSE(WaitNamedPipeW(u"\\\\.\\pipe\\nobody", NMPWAIT_USE_DEFAULT_WAIT));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE srv = server(u"\\\\.\\pipe\\nobody");
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    // A created instance counts as available even though ConnectNamedPipe has not been called on
    // it.
    EXPECT_TRUE(WaitNamedPipeW(u"\\\\.\\pipe\\NOBODY", 1000));
    EXPECT_EQ(server(u"\\\\.\\pipe\\nobody", PIPE_TYPE_BYTE), INVALID_HANDLE_VALUE);  // another type
    CloseHandle(srv);
    EXPECT_FALSE(WaitNamedPipeW(u"\\\\.\\pipe\\nobody", 0));  // the last instance took the name away

    // In turn: an empty pipe name, a misspelt prefix, no prefix at all, and a server other than
    // the local one.
    for (const char16_t* bad : {u"\\\\.\\pipe\\", u"\\\\.\\pip\\x", u"pipe\\x", u"\\\\server\\pipe\\x"}) {
        EXPECT_EQ(server(bad), INVALID_HANDLE_VALUE) << win::utf16ToUtf8(bad);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME)) << win::utf16ToUtf8(bad);
    }
    // A name is outside input: whatever it holds, the socket stays inside the pipe folder.
    srv = server(u"\\\\.\\pipe\\..\\..\\escape/x");
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    // Apart from the pipes folder itself, each entry must lie directly in it. This also rules out
    // subfolders made from the slash in the name.
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.path() == fs::path(dir) / "pipes") continue;
        EXPECT_EQ(e.path().parent_path(), fs::path(dir) / "pipes") << e.path();
    }
    struct stat st;
    ASSERT_EQ(stat((dir + "/pipes").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The same name in another case must lead to the same socket, however the name was encoded.
    HANDLE c = client(u"\\\\.\\pipe\\..\\..\\ESCAPE/X");
    EXPECT_NE(c, INVALID_HANDLE_VALUE);
    CloseHandle(c);
    CloseHandle(srv);
    // A very long name still fits a socket address.
    std::u16string longName = u"\\\\.\\pipe\\" + std::u16string(300, u'n');
    // A Unix socket address on Linux has room for about 108 bytes of path, so 300 characters
    // cannot be used as they are. Server and client must shorten the name in the same way, or the
    // client below would not find it.
    srv = server(longName.c_str());
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    c = client(longName.c_str());
    EXPECT_NE(c, INVALID_HANDLE_VALUE);
    CloseHandle(c);
    CloseHandle(srv);
}

TEST_F(WinPipe, FlushWaitsUntilEverythingIsRead)
{
    HANDLE srv = server(u"\\\\.\\pipe\\flush");
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    HANDLE c = client(u"\\\\.\\pipe\\flush");
    ASSERT_NE(c, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(connected(srv));
    std::atomic<int> read{0};
    // Three messages of 1000 bytes stay below the 4096-byte buffer, so these writes finish
    // although nobody reads yet.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(send(srv, std::string(1000, 'm')));
    std::thread reader([&] {
        Sleep(50);  // the writer is in FlushFileBuffers by now
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(readSome(c, 4096).size(), 1000u);
            ++read;
        }
    });
    EXPECT_TRUE(FlushFileBuffers(srv));
    EXPECT_EQ(read.load(), 3);
    reader.join();
    CloseHandle(c);
    CloseHandle(srv);
}

TEST_F(WinPipe, ClosingFromAnotherThreadEndsAConnectWait)
{
    HANDLE srv = server(u"\\\\.\\pipe\\abandoned");
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    // The last error is kept per thread, so the waiter must copy its own value out for the check
    // after join().
    DWORD error = 0;
    std::thread waiter([&] {
        EXPECT_FALSE(ConnectNamedPipe(srv, nullptr));
        error = GetLastError();
    });
    // Gives the waiter time to enter ConnectNamedPipe, so that the close interrupts a wait already
    // in progress.
    Sleep(50);
    CloseHandle(srv);
    waiter.join();
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_OPERATION_ABORTED));
}

TEST_F(WinPipe, RoundTripWithAnotherProcess)
{
    const char16_t* name = u"\\\\.\\pipe\\YlTzToOO";
    HANDLE srv = server(name);
    ASSERT_NE(srv, INVALID_HANDLE_VALUE);
    // The child program is expected in the same folder as the test binary, whatever the current
    // folder is.
    std::u16string child = win::utf8ToUtf16((fs::canonical("/proc/self/exe").parent_path() / "OrvaWinChild.exe").string());
    std::u16string cmd = win::buildCommandLine({child, u"pipe-echo", name});
    PROCESS_INFORMATION pi{};
    ULONG client = 0;
    // Before a client connects there is no process to report, so the call fails.
    EXPECT_FALSE(GetNamedPipeClientProcessId(srv, &client));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, nullptr, &pi));
    ASSERT_TRUE(connected(srv));
    // The client is told by the process that connected, not by the one that made the pipe.
    EXPECT_TRUE(GetNamedPipeClientProcessId(srv, &client));
    EXPECT_EQ(client, pi.dwProcessId);
    // The bridge's wire format: code 5, length 8, column 3, row 7.
    const int32_t msg[4] = {5, 8, 3, 7};
    // Sends the four integers as 16 raw bytes in the machine's own byte order, zero bytes
    // included; the child has to return the same bytes.
    ASSERT_TRUE(send(srv, std::string(reinterpret_cast<const char*>(msg), sizeof msg)));
    EXPECT_TRUE(FlushFileBuffers(srv));
    EXPECT_EQ(readSome(srv, 4096), std::string(reinterpret_cast<const char*>(msg), sizeof msg));
    // The exit code is only final once the process has ended; before that it would read as
    // STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    // Starts as a failure value, so a GetExitCodeProcess call that wrote nothing could not pass
    // the check below.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(DisconnectNamedPipe(srv));
    CloseHandle(srv);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

}  // namespace
