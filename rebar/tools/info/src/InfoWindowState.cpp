// The list window's two registry values, read whole into locals and taken on success.
#include "InfoWindowState.h"

#include "TzRegistry.h"

void readInfoWindowState(TzRegistry& registry, InfoWindowState& state) {
    WINDOWPLACEMENT placement{};
    if (ReadExactBin(registry, kInfoPlacementValue, &placement, sizeof placement)) {
        state.placement = placement;
        state.placed = true;
    }
    InfoColumnTable columns{};
    if (ReadExactBin(registry, kInfoColumnsValue, &columns, sizeof columns) && isUsableInfoColumnTable(columns))
        state.columns = columns;
}

void writeInfoWindowState(TzRegistry& registry, const InfoWindowState& state) {
    if (!registry.SetTzBin) return;
    registry.SetTzBin(kInfoPlacementValue, &state.placement, sizeof state.placement);
    registry.SetTzBin(kInfoColumnsValue, &state.columns, sizeof state.columns);
}
