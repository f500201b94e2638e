/*
 * Loads, saves and converts the wall bar record, and loads and saves the sheet settings beside it.
 * Records go to the registry as fixed-size binary images, and a read succeeds only if both the
 * registry read and fromImage accept the size. Lengths are converted in place by toDrawingUnits
 * and toStorageUnits, so each call must match the units the record is in.
 */
#include "WallBarData.h"

#include <cstring>

#include "CallFunctions.h"
#include "ShapeGroupSettings.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"

namespace {

// The converted lengths in the order the record lists them.
template <class Fn>
void eachLength(WallBarData& bars, Fn fn)
{
    // Both unit conversions go through this list, so a length left out here would stay unconverted
    // in both directions.
    fn(bars.offset1);
    fn(bars.offset2);
    for (double& d : bars.diameter) fn(d);
    for (double& s : bars.spacing) fn(s);
    for (double& c : bars.cover) fn(c);
    fn(bars.rounding);
    fn(bars.roundingLineSeg);
}

template <size_t N>
void terminate(char16_t (&text)[N])
{
    text[N - 1] = 0;
}

}  // namespace

void WallBarData::applyBarSettings(const TZDataBar& bar)
{
    roundingType = bar.RoundingType;
    rounding = bar.Rounding;
    roundingLineSeg = bar.RoundingLineSeg;
}

WallBarData WallBarData::withCurrentDefaults()
{
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    WallBarData bars;
    bars.applyBarSettings(concrete.dataBar);
    return bars;
}

void WallBarData::toDrawingUnits(UnitsAndInputs& units)
{
    eachLength(*this, [&](double& v) { units.rozmerProNacteni(&v, nullptr, -1, 0); });
}

void WallBarData::toStorageUnits(UnitsAndInputs& units)
{
    eachLength(*this, [&](double& v) { units.rozmerProUlozeni(nullptr, &v); });
}

void WallBarData::toImage(uint8_t (&image)[kImageSize]) const
{
    // The image is the object's own memory, so moving or resizing a field changes the stored
    // format.
    std::memcpy(image, this, kImageSize);
}

bool WallBarData::fromImage(const uint8_t* image, size_t size)
{
    if (!image || size != kImageSize) return false;
    WallBarData read;
    std::memcpy(&read, image, kImageSize);
    // Stored texts may lack their closing zero; the last character of each is overwritten before
    // the record is taken over.
    terminate(read.steelClass);
    terminate(read.steelClass2);
    for (auto& layer : read.layer) terminate(layer);
    *this = read;
    return true;
}

bool ReadWallBarData(TzRegistry& registry, WallBarData& bars)
{
    uint8_t image[WallBarData::kImageSize];
    return ReadExactBin(registry, u"CWallBarData", image, sizeof image) && bars.fromImage(image, sizeof image);
}

void WriteWallBarData(TzRegistry& registry, const WallBarData& bars)
{
    // SetTzBin is a pointer that may be null, and then nothing is saved.
    if (!registry.SetTzBin) return;
    uint8_t image[WallBarData::kImageSize];
    bars.toImage(image);
    registry.SetTzBin(u"CWallBarData", image, sizeof image);
}

bool ReadWallSheetData(TzRegistry& registry, ShapeGroupSettings& sheet)
{
    uint8_t image[ShapeGroupSettings::kImageSize];
    return ReadExactBin(registry, u"CSheetData", image, sizeof image) && sheet.fromImage(image, sizeof image);
}

void WriteWallSheetData(TzRegistry& registry, const ShapeGroupSettings& sheet)
{
    if (!registry.SetTzBin) return;
    uint8_t image[ShapeGroupSettings::kImageSize];
    sheet.toImage(image);
    registry.SetTzBin(u"CSheetData", image, sizeof image);
}
