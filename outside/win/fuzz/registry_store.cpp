// The registry's database file as a damaged or hostile copy of it may be: opened, walked through every
// key and value and exported, or refused with an error, never read past what it holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "win/registry.h"

namespace {

void walk(HKEY key, int depth, int& budget)
{
    if (depth > 16 || --budget < 0) return;
    DWORD subkeys = 0, values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    for (DWORD i = 0; i < 64; ++i) {
        char16_t name[256];
        DWORD length = 256, type = 0;
        BYTE data[512];
        DWORD dataSize = sizeof data;
        if (RegEnumValueW(key, i, name, &length, nullptr, &type, data, &dataSize) == ERROR_NO_MORE_ITEMS) break;
    }
    for (DWORD i = 0; i < 64; ++i) {
        char16_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        walk(sub, depth + 1, budget);
        RegCloseKey(sub);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/orva-registry-fuzz-" + std::to_string(::getpid()) + ".db";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    win::registrySetPath(path);
    int budget = 2000;
    for (HKEY hive : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) walk(hive, 0, budget);
    std::u16string text;
    win::regExportText(u"", text);
    win::registrySetPath("");
    return 0;
}
