// The hole creation dialog's stored state over arbitrary registry values: the input gives each value of
// "CHoleDlg" a kind (none, 32-bit, text, binary of any size) and its bytes. Whatever is stored, the state
// read has a separator and a numbering style within their lists, a division count of at least 2 and a
// finite cover, and a value that was not read keeps the default.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "HoleDlgState.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "hole dialog settings: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-hole-registry-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(u"PvReoEdit", u"CHoleDlg")) return 0;
    FuzzValueKind kinds[5];
    const char16_t* names[] = {u"ChangeLength", u"Seperator", u"Separation", u"Surftab", u"Cover"};
    for (int i = 0; i < 5; ++i) kinds[i] = storeFuzzValue(registry, in, names[i], 12).kind;
    registry.CloseTzKey();

    HoleDlgState state;
    state.cover = 0.025;
    check(ReadHoleDlgState(registry, state), "the key is there");
    check(state.separator >= 0 && state.separator < kSeparatorCount, "a separator of the list");
    check(state.numberingStyle >= 0 && state.numberingStyle < kStyleCount, "a numbering style of the list");
    check(state.Surftab >= 2, "at least two divisions");
    check(std::isfinite(state.cover), "a finite cover");
    if (kinds[4] == FuzzValueKind::none || kinds[4] == FuzzValueKind::text) check(state.cover == 0.025, "the cover kept");
    if (kinds[3] == FuzzValueKind::none || kinds[3] == FuzzValueKind::text) check(state.Surftab == 6, "the count kept");
    registry.deleteTzKey(u"PvReoEdit", u"CHoleDlg");
    return 0;
}
