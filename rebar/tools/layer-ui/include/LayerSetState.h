// The window state the layer groups dialog keeps under "YlRcLayerManager"\"CLayerSet": the column widths
// and the placement with the screen's DPI it was stored at.
#pragma once

#include <cstdint>
#include <optional>

class TzRegistry;

// The window placement the dialog stores: its screen position and its rectangle in its own client
// coordinates (whose width and height are restored).
struct LayerSetPlacement {
    int32_t positionX = 0, positionY = 0;
    int32_t rectLeft = 0, rectRight = 0, rectBottom = 0, rectTop = 0;
};

// The placement stored under the open key when its "DPI" equals `dpi` and every value is there as four
// bytes describing a window of a sensible size; none otherwise.
std::optional<LayerSetPlacement> ReadLayerSetPlacement(TzRegistry& registry, int32_t dpi);
void WriteLayerSetPlacement(TzRegistry& registry, const LayerSetPlacement& placement, int32_t dpi);
// The stored widths of the four key-word columns into `widths`; a missing or absurd value leaves its entry.
void ReadLayerSetWidths(TzRegistry& registry, int32_t (&widths)[4]);
void WriteLayerSetWidths(TzRegistry& registry, const int32_t (&widths)[4]);
// The screen's horizontal pixels per inch.
int32_t ScreenDpi();
