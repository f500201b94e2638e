// Test child. First argument: the action.
//   argv <file> ...        writes each argv entry and then, after an empty entry, the split of
//                          GetCommandLineW, each ended by a zero byte
//   env <file> NAME...     writes "NAME=value" (getenv) or "NAME!" (not set) per name, zero-ended
//   cwd <file>             writes the current folder
//   exit <code>            exits with code
//   sleep <ms>             sleeps, exits 0
//   idle <before> <after>  sleeps, signals input idle, sleeps, exits 0
//   pipe-echo <name>       connects to the pipe, reads one message, writes it back, exits 0
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/file.h"
#include "win/process.h"
#include "win/text.h"

namespace {

bool writeFile(const char* path, const std::string& data)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

DWORD ms(const char* s) { return static_cast<DWORD>(std::strtoul(s, nullptr, 10)); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 100;
    std::string action = argv[1];
    if (action == "argv" && argc >= 3) {
        std::string out;
        for (int i = 0; i < argc; ++i) {
            out += argv[i];
            out.push_back('\0');
        }
        out.push_back('\0');
        for (auto& a : win::splitCommandLine(GetCommandLineW())) {
            out += win::utf16ToUtf8(a);
            out.push_back('\0');
        }
        return writeFile(argv[2], out) ? 0 : 101;
    }
    if (action == "env" && argc >= 3) {
        std::string out;
        for (int i = 3; i < argc; ++i) {
            const char* v = std::getenv(argv[i]);
            out += v ? std::string(argv[i]) + "=" + v : std::string(argv[i]) + "!";
            out.push_back('\0');
        }
        return writeFile(argv[2], out) ? 0 : 101;
    }
    if (action == "cwd" && argc >= 3) {
        char buf[4096];
        if (!getcwd(buf, sizeof buf)) return 102;
        return writeFile(argv[2], buf) ? 0 : 101;
    }
    if (action == "exit" && argc >= 3) return std::atoi(argv[2]);
    if (action == "sleep" && argc >= 3) {
        Sleep(ms(argv[2]));
        return 0;
    }
    if (action == "idle" && argc >= 4) {
        Sleep(ms(argv[2]));
        OrvaSignalInputIdle();
        Sleep(ms(argv[3]));
        return 0;
    }
    if (action == "pipe-echo" && argc >= 3) {
        std::u16string name = win::utf8ToUtf16(argv[2]);
        HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return 103;
        char buf[4096];
        DWORD got = 0, put = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) return 104;
        if (!WriteFile(h, buf, got, &put, nullptr) || put != got) return 105;
        FlushFileBuffers(h);
        CloseHandle(h);
        return 0;
    }
    return 100;
}
