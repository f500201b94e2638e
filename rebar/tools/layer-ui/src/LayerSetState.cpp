// The stored window state of the layer groups dialog.
#include "LayerSetState.h"

#include "TzRegistry.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "win/types.h"

namespace {

constexpr const char16_t* kWidthNames[4] = {u"Group", u"GroupName", u"GroupColor", u"GroupLtp"};
// A stored width beyond this is not a width the list ever had.
constexpr uint32_t kWidestColumn = 4096;
// Window coordinates and sizes stay within what a screen can show.
constexpr int32_t kCoordinateLimit = 32767;

// The stored placement, one field list for reader and writer.
struct PlacementField {
    const char16_t* name;
    int32_t LayerSetPlacement::*field;
};
constexpr PlacementField kPlacementFields[] = {
    {u"PositionX", &LayerSetPlacement::positionX}, {u"PositionY", &LayerSetPlacement::positionY},
    {u"Rect_Left", &LayerSetPlacement::rectLeft},  {u"Rect_Right", &LayerSetPlacement::rectRight},
    {u"Rect_Bottom", &LayerSetPlacement::rectBottom}, {u"Rect_Top", &LayerSetPlacement::rectTop},
};

}  // namespace

std::optional<LayerSetPlacement> ReadLayerSetPlacement(TzRegistry& registry, int32_t dpi)
{
    int32_t stored = 0;
    if (!ReadExactBin(registry, u"DPI", &stored, sizeof stored) || stored != dpi) return std::nullopt;
    LayerSetPlacement placement;
    for (const PlacementField& f : kPlacementFields) {
        int32_t value = 0;
        if (!ReadExactBin(registry, f.name, &value, sizeof value)) return std::nullopt;
        if (value < -kCoordinateLimit || value > kCoordinateLimit) return std::nullopt;
        placement.*f.field = value;
    }
    // A window turned inside out or larger than any screen was not written by the dialog.
    const int32_t w = placement.rectRight - placement.rectLeft, h = placement.rectBottom - placement.rectTop;
    if (w <= 0 || h <= 0 || w > kCoordinateLimit || h > kCoordinateLimit) return std::nullopt;
    return placement;
}

void WriteLayerSetPlacement(TzRegistry& registry, const LayerSetPlacement& placement, int32_t dpi)
{
    if (!registry.SetTzBin) return;
    for (const PlacementField& f : kPlacementFields)
        registry.SetTzBin(f.name, &(placement.*f.field), sizeof(int32_t));
    registry.SetTzBin(u"DPI", &dpi, sizeof dpi);
}

void ReadLayerSetWidths(TzRegistry& registry, int32_t (&widths)[4])
{
    if (!registry.GetTzDword) return;
    for (int i = 0; i < 4; ++i) {
        uint32_t value = 0;
        if (registry.GetTzDword(kWidthNames[i], &value) && value <= kWidestColumn) widths[i] = static_cast<int32_t>(value);
    }
}

int32_t ScreenDpi()
{
    HDC screen = ::GetDC(nullptr);
    const int32_t dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

void WriteLayerSetWidths(TzRegistry& registry, const int32_t (&widths)[4])
{
    if (!registry.SetTzDword) return;
    for (int i = 0; i < 4; ++i) {
        const uint32_t value = static_cast<uint32_t>(widths[i]);
        registry.SetTzDword(kWidthNames[i], &value);
    }
}
