// The window state of the layer groups dialog over arbitrary registry values: the input gives each value
// of "YlRcLayerManager"\"CLayerSet" a kind (none, 32-bit, text, binary of any size) and its bytes. The
// placement comes back only from a DPI equal to the screen's and six values of exactly four bytes that make
// a window of a sensible size; a column width only from a value a list could have had.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

#include "LayerSetState.h"
#include "TzRegistry.h"
#include "fuzz_registry_values.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "layer set window state: %s\n", what);
    std::abort();
}

// Four bytes as the registry hands them to a binary read: a binary value of exactly four bytes, a 32-bit
// value, or a text of one character (its UTF-16 unit and the terminating zero), whose bytes a binary read
// gets as they are.
bool exactInt(const FuzzStoredValue& s, int32_t& value)
{
    if (s.kind == FuzzValueKind::dword) {
        std::memcpy(&value, &s.dword, 4);
        return true;
    }
    if (s.kind == FuzzValueKind::text) {
        if (s.text.size() != 1) return false;
        value = int32_t(uint16_t(s.text[0]));
        return true;
    }
    if (s.kind != FuzzValueKind::binary || s.bytes.size() != 4) return false;
    std::memcpy(&value, s.bytes.data(), 4);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-layer-set-registry-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(u"YlRcLayerManager", u"CLayerSet")) return 0;
    std::map<std::u16string, FuzzStoredValue> stored;
    for (const char16_t* name : {u"DPI", u"PositionX", u"PositionY", u"Rect_Left", u"Rect_Right", u"Rect_Bottom",
                                 u"Rect_Top", u"Group", u"GroupName", u"GroupColor", u"GroupLtp"})
        stored[name] = storeFuzzValue(registry, in, name, 12);
    const int32_t dpi = 96;
    const std::optional<LayerSetPlacement> placement = ReadLayerSetPlacement(registry, dpi);
    int32_t widths[4] = {150, 150, 100, 150};
    ReadLayerSetWidths(registry, widths);
    registry.CloseTzKey();

    int32_t storedDpi = 0;
    const bool dpiMatches = exactInt(stored[u"DPI"], storedDpi) && storedDpi == dpi;
    if (!dpiMatches) check(!placement, "placement without the same DPI");
    if (placement) {
        const struct {
            const char16_t* name;
            int32_t value;
        } fields[] = {{u"PositionX", placement->positionX},   {u"PositionY", placement->positionY},
                      {u"Rect_Left", placement->rectLeft},   {u"Rect_Right", placement->rectRight},
                      {u"Rect_Bottom", placement->rectBottom}, {u"Rect_Top", placement->rectTop}};
        for (const auto& f : fields) {
            int32_t value = 0;
            check(exactInt(stored[f.name], value) && value == f.value, "a field not from its four bytes");
        }
        const int64_t w = int64_t(placement->rectRight) - placement->rectLeft;
        const int64_t h = int64_t(placement->rectBottom) - placement->rectTop;
        check(w > 0 && h > 0 && w <= 32767 && h <= 32767, "a window of no sensible size");
    }
    const int32_t defaults[4] = {150, 150, 100, 150};
    for (int i = 0; i < 4; ++i) check(widths[i] == defaults[i] || (widths[i] >= 0 && widths[i] <= 4096), "width");

    registry.deleteTzKey(u"YlRcLayerManager", u"CLayerSet");
    return 0;
}
