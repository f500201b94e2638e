// YlTzToOOWin32.exe, the bridge of the OpenOffice back end: opens the pipe named on its command line,
// applies each message it reads to a workbook of its own and, when the pipe closes, leaves that workbook
// in the user's documents folder as the Excel back end does, ending with 6 when it cannot be saved there.
// A bridge that received nothing leaves no workbook: the library gave up on it before the table came.
#include <cstdio>
#include <string>

#include "Excel97.h"
#include "PipeMessage.h"
#include "win/file.h"
#include "win/pipe.h"
#include "win/process.h"
#include "win/text.h"

namespace {

// The pipe's client end. The client reads in byte mode: a read may give part of a message.
class PipeSource : public ByteSource {
public:
    explicit PipeSource(HANDLE pipe) : m_pipe(pipe) {}
    bool read(void* buffer, size_t size) override
    {
        auto* p = static_cast<uint8_t*>(buffer);
        while (size > 0) {
            DWORD got = 0;
            if (!ReadFile(m_pipe, p, DWORD(size), &got, nullptr) && GetLastError() != ERROR_MORE_DATA) return false;
            if (got == 0) return false;
            p += got;
            size -= got;
        }
        return true;
    }

private:
    HANDLE m_pipe;
};

bool isPipeName(const std::u16string& name)
{
    const std::u16string prefix = u"\\\\.\\pipe\\";
    return name.size() > prefix.size() && win::compareNoCase(name.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int main()
{
    // Started by the library, the pipe's name is the whole command line; started by hand, it follows the
    // program's name.
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::u16string name = args && count > 0 ? std::u16string(args[count - 1]) : std::u16string();
    std::free(args);
    if (!isPipeName(name)) {
        std::fprintf(stderr, "YlTzToOOWin32: no pipe name on the command line\n");
        return 2;
    }
    auto book = std::make_unique<Excel97>();
    if (!book->StartUp()) {
        std::fprintf(stderr, "YlTzToOOWin32: the documents folder cannot take a workbook\n");
        return 3;
    }
    HANDLE pipe = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "YlTzToOOWin32: the pipe %s cannot be opened\n", win::utf16ToUtf8(name).c_str());
        book->workbook()->discard();
        return 4;
    }
    // Only the process that started the bridge, whose id the name gives, may serve it.
    uint32_t starter = 0;
    ULONG server = 0;
    if (!OOPipe::ServerOfPipeName(name, starter) || !GetNamedPipeServerProcessId(pipe, &server) || server != starter) {
        std::fprintf(stderr, "YlTzToOOWin32: the pipe %s is not served by the program that started it\n",
                     win::utf16ToUtf8(name).c_str());
        CloseHandle(pipe);
        book->workbook()->discard();
        return 5;
    }
    PipeSource source(pipe);
    const size_t messages = ReadBridgeStream(source, *book);
    CloseHandle(pipe);
    if (messages == 0) book->workbook()->discard();
    // The library reads the exit code once the pipe has closed.
    return book->Close() ? 0 : 6;
}
