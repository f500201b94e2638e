// The edge list's stored column widths over arbitrary registry values: per width a kind byte (0 absent,
// 1 a DWORD, 2 four binary bytes, 3 a string) and four bytes. Every width read is one a list column can
// take, and one that is not is left as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "EdgeData.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

using namespace FormworkDialogs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-edge-widths-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) std::abort();
    if (size < 30) return 0;
    TzRegistry registry(0, regDll.c_str());
    registry.deleteTzKey(u"PvReoFormwork", u"BarLocationCSN");
    if (!registry.openTzKey(u"PvReoFormwork", u"BarLocationCSN")) return 0;
    for (int i = 0; i < 6; ++i) {
        const uint8_t* p = data + 5 * i;
        uint32_t value = 0;
        std::memcpy(&value, p + 1, 4);
        switch (p[0] % 4) {
        case 1: registry.SetTzDword(kEdgeWidthNames[i], &value); break;
        case 2: registry.SetTzBin(kEdgeWidthNames[i], p + 1, 4); break;
        case 3: {
            const std::u16string text(1, static_cast<char16_t>(u'0' + p[1] % 10));
            registry.SetTzString(kEdgeWidthNames[i], text.c_str());
            break;
        }
        default: break;
        }
    }
    int32_t widths[6] = {50, 100, 75, 75, 75, 75};
    const int32_t before[6] = {50, 100, 75, 75, 75, 75};
    ReadEdgeColumnWidths(registry, widths);
    registry.CloseTzKey();
    for (int i = 0; i < 6; ++i) {
        if (widths[i] < 0 || widths[i] > 32767) std::abort();
        if (data[5 * i] % 4 == 0 && widths[i] != before[i]) std::abort();
    }
    return 0;
}
