// The list window's two registry values, read whole into locals and taken on success.
#include "InfoWindowState.h"

#include <iterator>

#include "TzRegistry.h"

namespace {
// The library reads a text value as bytes too: a value it also reads as text is no stored record.
bool readRecord(TzRegistry& registry, const char16_t* name, void* record, uint32_t size) {
    char16_t probe[512];
    if (registry.GetTzString(name, probe, static_cast<int32_t>(std::size(probe)))) return false;
    return ReadExactBin(registry, name, record, size);
}
}  // namespace

void readInfoWindowState(TzRegistry& registry, InfoWindowState& state) {
    WINDOWPLACEMENT placement{};
    if (readRecord(registry, kInfoPlacementValue, &placement, sizeof placement)) {
        state.placement = placement;
        state.placed = true;
    }
    InfoColumnTable columns{};
    if (readRecord(registry, kInfoColumnsValue, &columns, sizeof columns) && isUsableInfoColumnTable(columns))
        state.columns = columns;
}

void writeInfoWindowState(TzRegistry& registry, const InfoWindowState& state) {
    if (!registry.SetTzBin) return;
    registry.SetTzBin(kInfoPlacementValue, &state.placement, sizeof state.placement);
    registry.SetTzBin(kInfoColumnsValue, &state.columns, sizeof state.columns);
}
