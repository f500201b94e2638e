// regwriter <registry file> <prefix> <count>: writes <count> DWORD values named <prefix><i>, spread over
// ten keys that every writer shares, creating each key as it goes. Exit code 0 when every call succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/registry.h"
#include "win/text.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: regwriter <registry file> <prefix> <count>\n", stderr);
        return 2;
    }
    win::registrySetPath(argv[1]);
    std::string prefix = argv[2];
    int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        std::u16string key = u"Software\\OrvaRace\\K" + win::utf8ToUtf16(std::to_string(i % 10));
        HKEY h = nullptr;
        DWORD disposition = 0;
        LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                                  &disposition);
        if (rc != ERROR_SUCCESS) {
            std::fprintf(stderr, "regwriter %s: RegCreateKeyExW failed with %d\n", prefix.c_str(), static_cast<int>(rc));
            return 1;
        }
        std::u16string name = win::utf8ToUtf16(prefix + std::to_string(i));
        DWORD value = static_cast<DWORD>(i);
        rc = RegSetValueExW(h, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(h);
        if (rc != ERROR_SUCCESS) {
            std::fprintf(stderr, "regwriter %s: RegSetValueExW failed with %d\n", prefix.c_str(), static_cast<int>(rc));
            return 1;
        }
    }
    return 0;
}
