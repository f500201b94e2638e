// A stand-in for the bridge program in the back end's tests, copied beside a copy of PvReoToOO.dll as
// YlTzToOOWin32.exe. ORVA_FAKE_BRIDGE says what it does:
//   exit           ends at once, before connecting
//   late           waits 400 ms, then connects and reads until the pipe closes
//   late:<file>    the same after writing the pipe's name (UTF-8) to <file>
//   record:<file>  connects, reads every message whole and, when the pipe closes, writes them to <file>
//                  (each a uint32 size and the bytes), through a temporary name
//   one:<file>     connects, reads one message, writes <file> and ends
//   slow:<file>    as record, but takes 3 s over the writing of <file>, as a hung save does
//   deaf           connects and reads nothing for 30 s, then ends
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/file.h"
#include "win/process.h"
#include "win/text.h"

namespace {

void writeAll(const std::string& path, const std::string& bytes)
{
    const std::string part = path + ".part";
    if (FILE* f = std::fopen(part.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::rename(part.c_str(), path.c_str());
    }
}

}  // namespace

int main()
{
    const char* mode = std::getenv("ORVA_FAKE_BRIDGE");
    const std::string what = mode ? mode : "";
    if (what == "exit") return 5;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::u16string name = count > 0 ? std::u16string(args[count - 1]) : std::u16string();
    std::free(args);
    if (what.rfind("late:", 0) == 0) writeAll(what.substr(5), win::utf16ToUtf8(name));
    if (what.rfind("late", 0) == 0) Sleep(400);
    HANDLE pipe = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 6;
    if (what == "deaf") {
        Sleep(30000);
        return 0;
    }
    std::string record;
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(pipe, buffer.data(), DWORD(buffer.size()), &got, nullptr) || got == 0) break;
        const uint32_t size = got;
        record.append(reinterpret_cast<const char*>(&size), sizeof size);
        record.append(buffer.data(), got);
        if (what.rfind("one:", 0) == 0) break;
    }
    CloseHandle(pipe);
    if (what.rfind("slow:", 0) == 0) Sleep(3000);
    const size_t colon = what.find(':');
    if (colon != std::string::npos && what.rfind("late", 0) != 0) writeAll(what.substr(colon + 1), record);
    return 0;
}
