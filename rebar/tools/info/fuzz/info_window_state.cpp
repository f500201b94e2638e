// The list window's stored state over arbitrary registry values: "DialPars" and "Columns" each get a value
// of the kind the input chooses. A placement is taken only from exactly 44 bytes, a column table only from
// exactly 108 bytes that the list can use; anything else leaves the defaults.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "InfoWindowState.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "bar information window state: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-info-window-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(kInfoRegistrySection, kInfoRegistryKey)) return 0;
    const FuzzStoredValue placement = storeFuzzValue(registry, in, kInfoPlacementValue, 64);
    // Mostly a table of the right size, so that the table check itself is reached.
    FuzzStoredValue columns;
    if (in.byte() % 4) {
        columns.kind = FuzzValueKind::binary;
        columns.bytes = in.bytes(sizeof(InfoColumnTable));
        columns.bytes.resize(sizeof(InfoColumnTable), '\0');
        registry.SetTzBin(kInfoColumnsValue, columns.bytes.data(), static_cast<uint32_t>(columns.bytes.size()));
    } else {
        columns = storeFuzzValue(registry, in, kInfoColumnsValue, 160);
    }

    InfoWindowState state;
    initInfoColumnTable(state.columns);
    const InfoWindowState before = state;
    readInfoWindowState(registry, state);
    registry.CloseTzKey();

    const bool wholePlacement = placement.kind == FuzzValueKind::binary && placement.bytes.size() == sizeof(WINDOWPLACEMENT);
    check(state.placed == wholePlacement, "placement read only from 44 bytes");
    if (wholePlacement) check(std::memcmp(&state.placement, placement.bytes.data(), sizeof(WINDOWPLACEMENT)) == 0, "placement bytes");
    else check(std::memcmp(&state.placement, &before.placement, sizeof(WINDOWPLACEMENT)) == 0, "placement kept");

    check(isUsableInfoColumnTable(state.columns), "a table the list can use");
    const bool wholeTable = columns.kind == FuzzValueKind::binary && columns.bytes.size() == sizeof(InfoColumnTable);
    if (std::memcmp(&state.columns, &before.columns, sizeof(InfoColumnTable)) != 0)
        check(wholeTable && std::memcmp(&state.columns, columns.bytes.data(), sizeof(InfoColumnTable)) == 0, "table from its bytes");

    registry.deleteTzKey(kInfoRegistrySection, kInfoRegistryKey);
    return 0;
}
