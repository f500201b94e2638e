// The seven values of the editor's kept place, each of any type and length: the place read back is the
// one it started from or a usable rectangle, never an empty or inverted one.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EditDist.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"

namespace {
const char16_t* const kNames[] = {u"DPI", u"PositionX", u"PositionY", u"Rect_Left", u"Rect_Right", u"Rect_Bottom",
                                  u"Rect_Top"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        win::registrySetPath((std::filesystem::temp_directory_path() / "row_ui_placement_fuzz.db").string());
        // Kept loaded: unloading an instrumented library between inputs pulls its counters from the fuzzer.
        return LoadLibraryW(u"PvReoReg.dll") != nullptr;
    }();
    (void)ready;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(u"PvReoBarEdit", nullptr) || !registry.SetTzBin) return 0;
    size_t at = 0;
    for (const char16_t* name : kNames) {
        // One byte of kind (binary, number, text, missing), one of length, then the bytes.
        const uint8_t kind = at < size ? data[at++] % 4 : 3;
        const size_t length = at < size ? data[at++] % 16 : 0;
        const size_t n = std::min(length, size - at);
        const uint8_t* bytes = data + at;
        at += n;
        if (kind == 0) {
            registry.SetTzBin(name, bytes, static_cast<uint32_t>(n));
        } else if (kind == 1) {
            uint32_t v = 0;
            for (size_t i = 0; i < n && i < 4; ++i) v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
            registry.SetTzDword(name, &v);
        } else if (kind == 2) {
            std::u16string text(bytes, bytes + n);
            registry.SetTzString(name, text.c_str());
        }  // else: left out
    }
    EditDistPlacement place;
    place.x = 7;
    place.y = 9;
    place.rect = RECT{0, 0, 225, 334};
    const EditDistPlacement before = place;
    LoadEditDistPlacement(registry, 96, place);
    registry.CloseTzKey();
    const bool same = place.x == before.x && place.y == before.y && place.rect.left == before.rect.left &&
                      place.rect.top == before.rect.top && place.rect.right == before.rect.right &&
                      place.rect.bottom == before.rect.bottom;
    if (!same && (place.rect.right <= place.rect.left || place.rect.bottom <= place.rect.top)) std::abort();
    // Start the next input from nothing kept.
    registry.deleteTzKey(u"PvReoBarEdit", nullptr);
    return 0;
}
