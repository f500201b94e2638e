// The wall generator's bar record: the argument of NGWall, the wall sheet's copy and the registry value
// "CWallBarData", 1000 bytes little-endian. Lengths are in storage units outside the dialog and in drawing
// units while it runs.
#pragma once

#include <cstddef>
#include <cstdint>

class TZDataBar;
class TzRegistry;
class UnitsAndInputs;
struct ShapeGroupSettings;

struct WallBarData {
    uint64_t reserved0 = 0;  // a pointer slot, never read
    int32_t reserved1 = 0;
    int32_t padding1 = 0;
    double offset1 = 0;
    double offset2 = 0;
    double diameter[3] = {0.01, 0.012, 0.008};
    int32_t variant[3] = {0, 0, 0};
    int32_t kindUsed[3] = {1, 1, 1};
    double spacing[3] = {0.15, 0.15, 0.408};
    double pieces[3] = {6.0, 6.0, 6.0};
    double cover[2] = {0.02, 0.02};
    char16_t steelClass[50] = {};
    char16_t steelClass2[50] = {};
    char16_t layer[3][100] = {};
    int32_t choiceA = 0;
    int32_t choiceB = 0;
    int32_t roundingType = -1;
    int32_t padding2 = 0;
    double rounding = 0.01;
    double roundingLineSeg = 0.01;
    int32_t factorUsed[2] = {0, 0};
    double factor[2] = {1.0, 1.0};

    static constexpr size_t kImageSize = 1000;

    // The three rounding defaults taken from bar settings.
    void applyBarSettings(const TZDataBar& bar);
    // The defaults with the base plug-in's current bar settings (the record's own without it).
    static WallBarData withCurrentDefaults();

    // The twelve lengths (offsets, diameters, spacings, covers, the two roundings) between storage and
    // drawing units, in place.
    void toDrawingUnits(UnitsAndInputs& units);
    void toStorageUnits(UnitsAndInputs& units);

    void toImage(uint8_t (&image)[kImageSize]) const;
    // False (nothing changed) for another size; every text ends within its width.
    bool fromImage(const uint8_t* image, size_t size);
};
static_assert(sizeof(WallBarData) == WallBarData::kImageSize);
static_assert(offsetof(WallBarData, reserved1) == 8);
static_assert(offsetof(WallBarData, offset1) == 16);
static_assert(offsetof(WallBarData, offset2) == 24);
static_assert(offsetof(WallBarData, diameter) == 32);
static_assert(offsetof(WallBarData, variant) == 56);
static_assert(offsetof(WallBarData, kindUsed) == 68);
static_assert(offsetof(WallBarData, spacing) == 80);
static_assert(offsetof(WallBarData, pieces) == 104);
static_assert(offsetof(WallBarData, cover) == 128);
static_assert(offsetof(WallBarData, steelClass) == 144);
static_assert(offsetof(WallBarData, steelClass2) == 244);
static_assert(offsetof(WallBarData, layer) == 344);
static_assert(offsetof(WallBarData, choiceA) == 944);
static_assert(offsetof(WallBarData, choiceB) == 948);
static_assert(offsetof(WallBarData, roundingType) == 952);
static_assert(offsetof(WallBarData, rounding) == 960);
static_assert(offsetof(WallBarData, roundingLineSeg) == 968);
static_assert(offsetof(WallBarData, factorUsed) == 976);
static_assert(offsetof(WallBarData, factor) == 984);

// The wall sheet's registry keys: a fixed name followed by the current design standard's code.
namespace wall_keys {
inline constexpr const char16_t* kSection = u"PvReoFormwork";
inline constexpr const char16_t* kSheet = u"SheetWall";
inline constexpr const char16_t* kBars = u"WallBar";
inline constexpr const char16_t* kLocation = u"BarLocation";
}  // namespace wall_keys

// On an open key. A value of another size than the record's is treated as absent: the record stays.
bool ReadWallBarData(TzRegistry& registry, WallBarData& bars);
void WriteWallBarData(TzRegistry& registry, const WallBarData& bars);
bool ReadWallSheetData(TzRegistry& registry, ShapeGroupSettings& sheet);
void WriteWallSheetData(TzRegistry& registry, const ShapeGroupSettings& sheet);
