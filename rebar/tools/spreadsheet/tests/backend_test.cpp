// Both libraries bound as the bar table binds them: loaded by file name, the factory pair looked up by
// name. The OpenOffice library is tested from a copy in a folder of its own, beside a fake bridge, so
// that the bytes on the wire and the start-up's failures can be watched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "BackEndLibrary.h"
#include "PipeProtocol.h"
#include "win/file.h"
#include "win/pipe.h"

namespace {

namespace fs = std::filesystem;

// Runs f on a thread of its own; false when it has not returned within the time (it is then left).
template <class F>
bool within(int seconds, F f)
{
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread([done, f]() mutable {
        f();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
}

class BackEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTempFolder("orva-sheet");
        ASSERT_FALSE(dir.empty());
        fs::create_directories(dir / "docs");
        for (const char* name : {"ORVA_PERSONAL", "ORVA_PIPE_DIR", "ORVA_FAKE_BRIDGE"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        setenv("ORVA_PERSONAL", (dir / "docs").c_str(), 1);
        setenv("ORVA_PIPE_DIR", (dir / "pipes").c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& [name, value] : saved)
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        fs::remove_all(dir);
    }
    // A copy of PvReoToOO.dll in a folder of its own, beside the fake bridge when there is one; `quick`:
    // of the test build that waits 1 s for its bridge.
    fs::path officeFolder(bool withBridge, bool quick = false)
    {
        const fs::path folder = dir / (quick ? "office-quick" : withBridge ? "office" : "office-alone");
        fs::create_directories(folder);
        const fs::path tests = fs::canonical("/proc/self/exe").parent_path();
        fs::copy_file(quick ? tests / "QuickOffice.dll" : fs::path(ORVA_BIN_DIR) / "PvReoToOO.dll",
                      folder / "PvReoToOO.dll");
        if (withBridge) fs::copy_file(tests / "FakeOOBridge.exe", folder / "YlTzToOOWin32.exe");
        return folder;
    }
    // NewOpenOffice of a copy, within a bounded time; the sheet or null.
    Excel* startOffice(BackEndLibrary& lib, bool& returned)
    {
        auto result = std::make_shared<Excel*>(nullptr);
        ExcelCreateFun create = lib.create;
        returned = within(20, [result, create] { create(result.get()); });
        return *result;
    }

    // A cell written, the documents folder made a plain file when `folderGoes` (also as root), then Close
    // and the delete: saved exactly when the folder stayed, and then into one book only.
    void expectCloseAnswers(BackEndLibrary& lib, Excel* sheet, bool folderGoes)
    {
        sheet->SelectCell(1, 1);
        sheet->SetText(u"bar");
        if (folderGoes) {
            fs::remove_all(dir / "docs");
            std::ofstream(dir / "docs") << "x";
        }
        EXPECT_EQ(sheet->Close(), !folderGoes) << folderGoes;
        lib.destroy(&sheet);
        if (!folderGoes) {
            EXPECT_TRUE(fs::exists(dir / "docs" / "Book1.xlsx"));
            EXPECT_EQ(std::distance(fs::directory_iterator(dir / "docs"), fs::directory_iterator()), 1);
        }
    }

    fs::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(BackEnd, ExcelLeavesABookInTheDocumentsFolder)
{
    BackEndLibrary lib(fs::path(ORVA_BIN_DIR) / "PvReoToXl.dll", "NewExcel", "DelExcel");
    ASSERT_TRUE(lib.create && lib.destroy);
    for (int n = 1; n <= 2; ++n) {
        Excel* sheet = reinterpret_cast<Excel*>(1);
        EXPECT_EQ(lib.create(&sheet), 1);
        ASSERT_NE(sheet, nullptr);
        sheet->SelectCell(1, 1);
        sheet->SetText(u"bar");
        lib.destroy(&sheet);
        EXPECT_EQ(sheet, nullptr);
        const fs::path book = dir / "docs" / ("Book" + std::to_string(n) + ".xlsx");
        ASSERT_TRUE(fs::exists(book)) << book;
        EXPECT_EQ(readFile(book).substr(0, 2), "PK");
    }
    // Only the books are left: the temporary names are gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "docs"), fs::directory_iterator()), 2);
    // A name taken in another case is in use too.
    fs::rename(dir / "docs" / "Book1.xlsx", dir / "docs" / "book3.XLSX");
    fs::remove(dir / "docs" / "Book2.xlsx");
    Excel* sheet = nullptr;
    lib.create(&sheet);
    lib.destroy(&sheet);
    EXPECT_TRUE(fs::exists(dir / "docs" / "Book1.xlsx"));
    lib.create(&sheet);
    lib.destroy(&sheet);
    lib.create(&sheet);
    lib.destroy(&sheet);
    EXPECT_TRUE(fs::exists(dir / "docs" / "Book4.xlsx"));
    lib.destroy(nullptr);
}

TEST_F(BackEnd, ExcelDoesNotStartWithoutAWritableDocumentsFolder)
{
    BackEndLibrary lib(fs::path(ORVA_BIN_DIR) / "PvReoToXl.dll", "NewExcel", "DelExcel");
    ASSERT_TRUE(lib.create);
    std::ofstream(dir / "file") << "x";
    setenv("ORVA_PERSONAL", (dir / "file" / "docs").c_str(), 1);
    Excel* sheet = reinterpret_cast<Excel*>(1);
    EXPECT_EQ(lib.create(&sheet), 0);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(lib.create(nullptr), 0);
}

// Close answers whether the workbook was saved, also when the documents folder becomes a plain file
// after the start-up; the delete after it saves nothing again.
TEST_F(BackEnd, ExcelCloseAnswersWhetherTheBookWasSaved)
{
    BackEndLibrary lib(fs::path(ORVA_BIN_DIR) / "PvReoToXl.dll", "NewExcel", "DelExcel");
    ASSERT_TRUE(lib.create && lib.destroy);
    for (const bool folderGoes : {false, true}) {
        Excel* sheet = nullptr;
        ASSERT_EQ(lib.create(&sheet), 1);
        expectCloseAnswers(lib, sheet, folderGoes);
    }
}

// Close waits for the bridge, which saves the workbook and ends: saved only when the bridge saved it and
// everything went whole.
TEST_F(BackEnd, OfficeCloseAnswersWhetherTheBridgeSavedTheBook)
{
    // The real bridge beside the library.
    BackEndLibrary lib(fs::path(ORVA_BIN_DIR) / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    ASSERT_TRUE(lib.create && lib.destroy);
    for (const bool folderGoes : {false, true}) {
        bool returned = false;
        Excel* sheet = startOffice(lib, returned);
        ASSERT_NE(sheet, nullptr);
        expectCloseAnswers(lib, sheet, folderGoes);
    }
    // A bridge that ended after one message: the rest was lost although it ended with 0.
    const fs::path marker = dir / "one.bin";
    setenv("ORVA_FAKE_BRIDGE", ("one:" + marker.string()).c_str(), 1);
    BackEndLibrary fake(officeFolder(true) / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    bool returned = false;
    Excel* sheet = startOffice(fake, returned);
    ASSERT_NE(sheet, nullptr);
    sheet->SelectCell(1, 1);
    ASSERT_TRUE(waitForFile(marker));
    Sleep(100);  // the bridge has ended
    sheet->SetText(u"nobody reads this");
    EXPECT_FALSE(sheet->Close());
    fake.destroy(&sheet);
}

// A bridge that does not finish saving within the wait is ended: the failure Close answers stays true,
// no workbook comes later.
TEST_F(BackEnd, OfficeEndsABridgeThatDoesNotFinishSaving)
{
    const fs::path late = dir / "late-book.bin";
    setenv("ORVA_FAKE_BRIDGE", ("slow:" + late.string()).c_str(), 1);
    BackEndLibrary lib(officeFolder(true, true) / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    bool returned = false;
    Excel* sheet = startOffice(lib, returned);
    ASSERT_NE(sheet, nullptr);
    sheet->SelectCell(1, 1);
    sheet->SetText(u"bar");
    const DWORD start = GetTickCount();
    EXPECT_FALSE(sheet->Close());
    EXPECT_LT(GetTickCount() - start, 2500u) << "the wait is 1 s";
    lib.destroy(&sheet);
    const DWORD spent = GetTickCount() - start;
    if (spent < 4000) Sleep(4000 - spent);  // past the bridge's 3 s
    EXPECT_FALSE(fs::exists(late));
}

// A bridge that stops reading: the writes block once the pipe is full, until the bridge is ended after
// the wait; the export then fails, through Close or through the delete alone.
TEST_F(BackEnd, OfficeEndsABridgeThatStopsReading)
{
    setenv("ORVA_FAKE_BRIDGE", "deaf", 1);
    BackEndLibrary lib(officeFolder(true, true) / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    const std::u16string text(OOPipe::kMaxTextUnits, u'a');
    for (const bool close : {true, false}) {
        bool returned = false;
        Excel* sheet = startOffice(lib, returned);
        ASSERT_NE(sheet, nullptr);
        ExcelDeleteFun destroy = lib.destroy;
        auto saved = std::make_shared<bool>(true);
        EXPECT_TRUE(within(20, [=]() mutable {
            for (int i = 0; i < 2000; ++i) {
                sheet->SelectCell(1, i + 1);
                sheet->SetText(text.c_str());
            }
            if (close) *saved = sheet->Close();
            destroy(&sheet);
        })) << close;
        if (close) {
            EXPECT_FALSE(*saved);
        }
    }
}

TEST_F(BackEnd, OfficeWritesEachOperationAsOneMessage)
{
    const fs::path folder = officeFolder(true);
    const fs::path record = dir / "wire.bin";
    setenv("ORVA_FAKE_BRIDGE", ("record:" + record.string()).c_str(), 1);
    BackEndLibrary lib(folder / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    ASSERT_TRUE(lib.create && lib.destroy);
    bool returned = false;
    Excel* sheet = startOffice(lib, returned);
    ASSERT_TRUE(returned);
    ASSERT_NE(sheet, nullptr);

    // Silent operations.
    EXPECT_TRUE(sheet->NewWorkbook() && sheet->NewSheet() && sheet->SelectWorkbook(1) && sheet->SelectSheet(1));
    sheet->SetNumber(1.5);
    sheet->SetInteger(3);
    EXPECT_EQ(sheet->GetWidth(), 1.0);
    EXPECT_EQ(sheet->GetHeight(), 1.0);
    EXPECT_FALSE(sheet->GetBorder(9));
    // The messages.
    sheet->SelectCell(3, 7);
    sheet->SetText(nullptr);
    const std::u16string exact(OOPipe::kMaxTextUnits, u'a');
    std::u16string longer(3000, u'b');
    longer[2043] = u'X';
    sheet->SetText(exact.c_str());
    sheet->SetText(longer.c_str());
    sheet->SetText(u"a\vb");
    sheet->SetPage(0.21, 0.297, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06);
    sheet->SetBorder(4, true);  // no flag, but still sent
    sheet->SetOutline(true);
    EXPECT_TRUE(sheet->GetBorder(9));
    EXPECT_FALSE(sheet->GetBorder(4));
    sheet->SelectRange(1, 2, 3, 4);
    sheet->SetMerge(true);
    lib.destroy(&sheet);
    EXPECT_EQ(sheet, nullptr);

    ASSERT_TRUE(waitForFile(record));
    const std::string wire = readFile(record);
    std::vector<std::string> messages;
    for (size_t at = 0; at + 4 <= wire.size();) {
        uint32_t size = 0;
        std::memcpy(&size, wire.data() + at, 4);
        messages.push_back(wire.substr(at + 4, size));
        at += 4 + size;
    }
    auto bytes = [](std::initializer_list<int32_t> words) {
        return std::string(reinterpret_cast<const char*>(words.begin()), words.size() * 4);
    };
    ASSERT_EQ(messages.size(), 10u);
    EXPECT_EQ(messages[0], bytes({5, 8, 3, 7}));
    EXPECT_EQ(messages[1], bytes({8, 2}) + std::string(2, '\0'));
    ASSERT_EQ(messages[2].size(), 4096u);
    EXPECT_EQ(messages[2].substr(8), std::string(reinterpret_cast<const char*>(exact.data()), 4086) + std::string(2, '\0'));
    ASSERT_EQ(messages[3].size(), 4096u);
    EXPECT_EQ(messages[3].substr(0, 8), bytes({8, 4088}));
    EXPECT_EQ(messages[3].substr(8), std::string(reinterpret_cast<const char*>(longer.data()), 4086) + std::string(2, '\0'));
    // Vertical tabs go as they are: the bridge turns them into lines.
    EXPECT_EQ(messages[4], bytes({8, 8}) + std::string("a\0\v\0b\0\0\0", 8));
    ASSERT_EQ(messages[5].size(), 72u);
    const double page[8] = {0.21, 0.297, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06};
    EXPECT_EQ(messages[5], bytes({23, 64}) + std::string(reinterpret_cast<const char*>(page), 64));
    EXPECT_EQ(messages[6], bytes({16, 5, 4}) + std::string(1, '\1'));
    EXPECT_EQ(messages[7], bytes({17, 1}) + std::string(1, '\1'));
    EXPECT_EQ(messages[8], bytes({6, 16, 1, 2, 3, 4}));
    EXPECT_EQ(messages[9], bytes({7, 1}) + std::string(1, '\1'));
}

TEST_F(BackEnd, OfficeGivesUpWithoutItsBridgeAndNeverHangs)
{
    {
        // No bridge beside the library.
        BackEndLibrary lib(officeFolder(false) / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
        ASSERT_TRUE(lib.create);
        bool returned = false;
        EXPECT_EQ(startOffice(lib, returned), nullptr);
        EXPECT_TRUE(returned);
    }
    const fs::path folder = officeFolder(true);
    BackEndLibrary lib(folder / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    ASSERT_TRUE(lib.create);
    // The bridge ends before it connects.
    setenv("ORVA_FAKE_BRIDGE", "exit", 1);
    bool returned = false;
    EXPECT_EQ(startOffice(lib, returned), nullptr);
    EXPECT_TRUE(returned);
    // Another local client that learnt the name (here from the late bridge) connects before the bridge: it
    // is refused and the start-up fails.
    const fs::path told = dir / "pipe-name.txt";
    setenv("ORVA_FAKE_BRIDGE", ("late:" + told.string()).c_str(), 1);
    std::atomic<bool> stop{false};
    std::thread intruder([&] {
        while (!stop) {
            const std::string name = fs::exists(told) ? readFile(told) : std::string();
            HANDLE h = name.empty() ? INVALID_HANDLE_VALUE
                                    : CreateFileW(win::utf8ToUtf16(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                                  nullptr, OPEN_EXISTING, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                char buffer[64];
                DWORD got = 0;
                // Nothing of the table may reach it.
                EXPECT_FALSE(ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0);
                CloseHandle(h);
                return;
            }
            Sleep(1);
        }
    });
    EXPECT_EQ(startOffice(lib, returned), nullptr);
    EXPECT_TRUE(returned);
    stop = true;
    intruder.join();
    Sleep(600);  // the late bridge has found no pipe and ended
    // The pipe is free again for the next export.
    setenv("ORVA_FAKE_BRIDGE", ("record:" + (dir / "again.bin").string()).c_str(), 1);
    Excel* sheet = startOffice(lib, returned);
    ASSERT_NE(sheet, nullptr);
    sheet->SelectCell(1, 1);
    lib.destroy(&sheet);
    EXPECT_TRUE(waitForFile(dir / "again.bin"));
}

// Each start serves a name of its own, which no earlier pipe of that name can take: a process serving
// the name first makes the start-up fail instead of receiving the table.
TEST_F(BackEnd, EachStartServesAPipeOfItsOwnName)
{
    const fs::path folder = officeFolder(true);
    BackEndLibrary lib(folder / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        const fs::path told = dir / ("name" + std::to_string(i) + ".txt");
        setenv("ORVA_FAKE_BRIDGE", ("late:" + told.string()).c_str(), 1);
        bool returned = false;
        Excel* sheet = startOffice(lib, returned);
        ASSERT_NE(sheet, nullptr);
        lib.destroy(&sheet);
        ASSERT_TRUE(waitForFile(told));
        names.push_back(readFile(told));
        uint32_t server = 0;
        EXPECT_TRUE(OOPipe::ServerOfPipeName(win::utf8ToUtf16(names.back()), server)) << names.back();
        EXPECT_EQ(server, GetCurrentProcessId());
    }
    EXPECT_NE(names[0], names[1]);
    // The first instance of a name is the only one: a second server of it is refused.
    const std::u16string taken = OOPipe::PipeNameOf(GetCurrentProcessId(), 77);
    HANDLE first = CreateNamedPipeW(taken.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE, PIPE_TYPE_MESSAGE,
                                    1, OOPipe::kBufferSize, OOPipe::kBufferSize, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateNamedPipeW(taken.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE, PIPE_TYPE_MESSAGE, 1,
                               OOPipe::kBufferSize, OOPipe::kBufferSize, 0, nullptr),
              INVALID_HANDLE_VALUE);
    CloseHandle(first);
    uint32_t server = 0;
    for (const char16_t* other : {u"\\\\.\\pipe\\YlTzToOO", u"\\\\.\\pipe\\YlTzToOO-12x-3", u"\\\\.\\pipe\\YlTzToOO--3",
                                  u"\\\\.\\pipe\\Other-12-3", u"\\\\.\\pipe\\YlTzToOO-99999999999-3"})
        EXPECT_FALSE(OOPipe::ServerOfPipeName(other, server)) << win::utf16ToUtf8(other);
}

TEST_F(BackEnd, OfficeCarriesOnQuietlyAfterTheBridgeEnded)
{
    const fs::path folder = officeFolder(true);
    const fs::path marker = dir / "one.bin";
    setenv("ORVA_FAKE_BRIDGE", ("one:" + marker.string()).c_str(), 1);
    BackEndLibrary lib(folder / "PvReoToOO.dll", "NewOpenOffice", "DelOpenOffice");
    bool returned = false;
    Excel* sheet = startOffice(lib, returned);
    ASSERT_NE(sheet, nullptr);
    sheet->SelectCell(1, 1);
    ASSERT_TRUE(waitForFile(marker));
    Sleep(100);  // the bridge has ended
    EXPECT_TRUE(within(20, [&] {
        for (int i = 0; i < 2000; ++i) {
            sheet->SelectRange(1, 1, 2, 2);
            sheet->SetText(u"nobody reads this");
        }
        sheet->SetAllBorders(true);
        lib.destroy(&sheet);
    }));
    EXPECT_EQ(sheet, nullptr);
}

TEST_F(BackEnd, TheBridgeLeavesABookOnlyForWhatItReceived)
{
    const std::u16string bridge = win::utf8ToUtf16((fs::path(ORVA_BIN_DIR) / "YlTzToOOWin32.exe").string());
    // The name gives this process as the server, as the library's does.
    const std::u16string name = OOPipe::PipeNameOf(GetCurrentProcessId(), 0xB81D6E);
    // Started as the library starts it, the pipe's name the whole command line, with the messages served
    // when there are any (the pipe is made before the bridge starts); the exit code.
    auto run = [&](std::u16string commandLine, std::optional<std::vector<std::string>> messages = std::nullopt) {
        HANDLE pipe = INVALID_HANDLE_VALUE;
        if (messages) {
            pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                    PIPE_UNLIMITED_INSTANCES, OOPipe::kBufferSize, OOPipe::kBufferSize, 0, nullptr);
            if (pipe == INVALID_HANDLE_VALUE) return DWORD(1002);
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(bridge.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                            nullptr, &startup, &pi)) {
            if (messages) CloseHandle(pipe);
            return DWORD(1000);
        }
        if (messages) {
            if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED)
                for (const std::string& m : *messages) {
                    DWORD written = 0;
                    WriteFile(pipe, m.data(), DWORD(m.size()), &written, nullptr);
                }
            FlushFileBuffers(pipe);
            DisconnectNamedPipe(pipe);
            CloseHandle(pipe);
        }
        DWORD code = 1001;
        if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        return code;
    };
    auto books = [&] { return std::distance(fs::directory_iterator(dir / "docs"), fs::directory_iterator()); };
    EXPECT_EQ(run(u"no-pipe-here"), 2u);
    EXPECT_EQ(run(u"\\\\.\\pipe\\NobodyServesThis"), 4u);
    EXPECT_EQ(books(), 0);
    // A pipe whose server is not the process its name gives: refused before anything is read.
    const std::u16string foreign = OOPipe::PipeNameOf(GetCurrentProcessId() + 1, 5);
    HANDLE served = CreateNamedPipeW(foreign.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1,
                                     OOPipe::kBufferSize, OOPipe::kBufferSize, 0, nullptr);
    ASSERT_NE(served, INVALID_HANDLE_VALUE);
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION pi{};
        std::u16string commandLine = foreign;
        ASSERT_TRUE(CreateProcessW(bridge.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                                   nullptr, nullptr, &startup, &pi));
        const int32_t cell[4] = {5, 8, 1, 1};
        if (ConnectNamedPipe(served, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
            DWORD written = 0;
            WriteFile(served, cell, sizeof cell, &written, nullptr);
        }
        DWORD code = 1001;
        if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        EXPECT_EQ(code, 5u);
    }
    CloseHandle(served);
    EXPECT_EQ(books(), 0);
    // A pipe that closes before anything came: no workbook.
    EXPECT_EQ(run(name, std::vector<std::string>{}), 0u);
    EXPECT_EQ(books(), 0);
    // What came is in the workbook it leaves.
    const int32_t cell[4] = {5, 8, 2, 3};
    const char16_t text[] = u"a\vb";
    std::string setText(8, '\0');
    const int32_t textHeader[2] = {8, int32_t(sizeof text)};
    std::memcpy(setText.data(), textHeader, 8);
    setText.append(reinterpret_cast<const char*>(text), sizeof text);
    EXPECT_EQ(run(name, std::vector<std::string>{std::string(reinterpret_cast<const char*>(cell), sizeof cell), setText}), 0u);
    ASSERT_TRUE(waitForFile(dir / "docs" / "Book1.xlsx"));
    EXPECT_EQ(books(), 1);
    EXPECT_EQ(readFile(dir / "docs" / "Book1.xlsx").substr(0, 2), "PK");
}

}  // namespace
