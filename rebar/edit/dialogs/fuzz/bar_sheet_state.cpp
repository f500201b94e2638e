// The bar properties page's stored state and the scheme editor's cell reader over arbitrary input: the first
// part of the input gives "CurveDiameterCH" and "Cover" under "CBarPage_1" a kind (none, 32-bit, text,
// binary of any size) and their bytes, the rest is a cell text. A state value is taken only from four
// bytes that are no text, else the page keeps its default; a cell is stored only as a finite number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <unistd.h>

#include "BarSheet.h"
#include "SumBarEdit.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "bar sheet state: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-bar-sheet-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(u"PvReoEdit", u"CBarPage_1")) return 0;
    const FuzzStoredValue mandrel = storeFuzzValue(registry, in, u"CurveDiameterCH", 12);
    const FuzzStoredValue cover = storeFuzzValue(registry, in, u"Cover", 12);
    BarPageState state;
    state.mandrelCheck = -77;
    state.keepCover = -78;
    ReadBarPageValues(registry, state);
    for (const auto& [stored, value, fallback] :
         {std::tuple{&mandrel, state.mandrelCheck, -77}, std::tuple{&cover, state.keepCover, -78}}) {
        if (stored->kind == FuzzValueKind::none || stored->kind == FuzzValueKind::text)
            check(value == fallback, "a state value from nothing or a text");
        if (stored->kind == FuzzValueKind::binary && stored->bytes.size() != 4)
            check(value == fallback, "a state value from a block of another size");
    }
    registry.CloseTzKey();
    registry.deleteTzKey(u"PvReoEdit", u"CBarPage_1");

    // The rest as UTF-16 text (pairs of bytes), cut at its first terminator.
    std::u16string text;
    for (std::string pair; (pair = in.bytes(2)).size() == 2;) {
        const char16_t c = static_cast<char16_t>(uint8_t(pair[0]) | uint8_t(pair[1]) << 8);
        if (!c) break;
        text.push_back(c);
    }
    double value = -7;
    if (SegmentCellValue(text.c_str(), value))
        check(std::isfinite(value), "a stored cell is a finite number");
    else
        check(value == -7, "a refused cell leaves the value");
    return 0;
}
