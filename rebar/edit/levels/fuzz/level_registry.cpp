// The level dialog's stored state over arbitrary registry values: the input gives each value of "CLevel"
// a kind (none, 32-bit, text, binary of any size) and its bytes. Whatever is stored, the state read has
// check states and a variant of 0 or 1 and at least one level checked; a value that was not read keeps
// the default unless it leaves no level checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "LevelDlgState.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "level dialog settings: %s\n", what);
    std::abort();
}
bool zeroOrOne(int32_t value) { return value == 0 || value == 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-level-registry-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(u"PvReoEdit", u"CLevel")) return 0;
    FuzzValueKind kinds[4];
    const char16_t* names[] = {u"Level1", u"Level2", u"Level3", u"L2_Radio"};
    for (int i = 0; i < 4; ++i) kinds[i] = storeFuzzValue(registry, in, names[i], 12).kind;
    registry.CloseTzKey();

    LevelDlgState state;
    check(ReadLevelDlgState(registry, state), "the key is there");
    check(zeroOrOne(state.Level1) && zeroOrOne(state.Level2) && zeroOrOne(state.Level3), "check states");
    check(zeroOrOne(state.L2_Radio), "a level-two variant of the two");
    check(state.Level1 || state.Level2 || state.Level3, "a level checked");
    if (kinds[3] == FuzzValueKind::none || kinds[3] == FuzzValueKind::text) check(state.L2_Radio == 0, "the variant kept");
    registry.deleteTzKey(u"PvReoEdit", u"CLevel");
    return 0;
}
