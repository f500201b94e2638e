// The viewer's settings over arbitrary registry values: each input byte run gives a value's name (one of the
// stored names or another), its type and its bytes, of any length; loading must keep the frame rate in its
// range and take only a whole placement, and a store and load again must agree with the first load (also for
// the properties dialog's place).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ViewerSettings.h"
#include "fuzz_input.h"
#include "win/registry.h"

namespace {
const char16_t* const kNames[] = {u"2D", u"3D", u"DRVTYPE", u"PANORZOOM", u"ANTIALIASING", u"ENABLEANTITRA",
                                  u"DISPLAYLIST", u"READFROMACAD", u"BACKCOLOR", u"DEGRADATION", u"DENSITY",
                                  u"FRAMERATE", u"FOG", u"FOGTYPE", u"FOGST", u"FOGEND", u"FOGDEN", u"FOGCOL",
                                  u"LIGHT_DIFFUSE", u"LIGHT_AMBIENT", u"LIGHT_SPECULAR", u"PLACEMENT", u"OTHER",
                                  u"X", u"Y", u"Width", u"Height"};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-viewer-settings-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] {
            for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
        });
        return true;
    }();
    if (!ready) return 0;
    RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Yldon\\PvReoViewEx");
    FuzzInput in{data, size};
    while (!in.done()) {
        const char16_t* name = kNames[in.byte() % kNameCount];
        const bool position = name[0] == u'P' && name[1] == u'L';
        const bool window = name[1] == 0 ? (name[0] == u'X' || name[0] == u'Y') : (name[0] == u'W' || name[0] == u'H');
        const DWORD type = in.byte() % 8;
        const std::string bytes = in.bytes(in.byte() % 64);
        HKEY key = nullptr;
        const char16_t* keyPath = window     ? u"Software\\Yldon\\PvReoViewEx\\PROPERTIESPOS"
                                  : position ? u"Software\\Yldon\\PvReoViewEx\\POSITION"
                                             : u"Software\\Yldon\\PvReoViewEx\\SETTINGS";
        if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return 0;
        RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
        RegCloseKey(key);
    }
    const ViewerSettings first = LoadViewerSettings();
    if (first.frameRate < kMinFrameRate || first.frameRate > kMaxFrameRate) std::abort();
    if (first.hasPlacement && first.placement.length != sizeof(WINDOWPLACEMENT)) std::abort();
    StoreViewerSettings(first);
    const ViewerSettings again = LoadViewerSettings();
    if (again.frameRate != first.frameRate || again.density != first.density ||
        again.hasPlacement != first.hasPlacement ||
        std::memcmp(again.fogColor, first.fogColor, sizeof first.fogColor) != 0)
        std::abort();
    // The properties' place: what is read is written back as it was read.
    const RECT place = LoadPropertiesRect();
    StorePropertiesRect(place);
    const RECT placeAgain = LoadPropertiesRect();
    if (std::memcmp(&place, &placeAgain, sizeof place) != 0) std::abort();
    return 0;
}
