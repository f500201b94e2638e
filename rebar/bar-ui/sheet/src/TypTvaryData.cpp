/*
 * Keeps a shape type, a variant and a mandrel diameter for each of three groups and moves them to
 * and from the registry as one binary block. Diameters are in display units in memory and in
 * storage units in the registry, so load converts after reading and store converts a copy before
 * writing. Values from the registry pass the checks in read before they replace anything.
 */
#include "TypTvaryData.h"

#include <cstring>

#include "BarDialogParams.h"
#include "ShapeGroupSettings.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"

namespace {
// A group outside 0 to 2 is no error in this class: getters return 0 and setters do nothing.
bool validGroup(int group) { return group >= 0 && group <= 2; }
}  // namespace

int32_t CTypTvaryData::shapeType(int group) const { return validGroup(group) ? shapeTypes[group] : 0; }
int32_t CTypTvaryData::variant(int group) const { return validGroup(group) ? variants[group] : 0; }
double CTypTvaryData::mandrelDiameter(int group) const { return validGroup(group) ? mandrelDiameters[group] : 0.0; }
void CTypTvaryData::setShapeType(int group, int32_t value)
{
    if (validGroup(group)) shapeTypes[group] = value;
}
void CTypTvaryData::setVariant(int group, int32_t value)
{
    if (validGroup(group)) variants[group] = value;
}
void CTypTvaryData::setMandrelDiameter(int group, double value)
{
    if (validGroup(group)) mandrelDiameters[group] = value;
}
void CTypTvaryData::copyMandrelDiameter(BarDialogParams& record, int group) const
{
    if (validGroup(group)) record.bendDiameter = mandrelDiameters[group];
}

void CTypTvaryData::toStorageUnits(UnitsAndInputs& units)
{
    for (double& d : mandrelDiameters) units.rozmerProUlozeni(nullptr, &d);
}

void CTypTvaryData::toDisplayUnits(UnitsAndInputs& units)
{
    for (double& d : mandrelDiameters) units.rozmerProNacteni(&d, nullptr, -1, 0);
}

// The image is the object's raw bytes, so the order and size of the members are the stored format.
// Changing them makes existing entries fail the size test or be read wrongly.
void CTypTvaryData::write(uint8_t (&image)[kImageSize]) const { std::memcpy(image, this, kImageSize); }

// A stored value out of its range reads as its default: a shape type outside its group, a negative
// variant, a mandrel diameter that is negative or not a number.
bool CTypTvaryData::read(const uint8_t* image, size_t size)
{
    if (!image || size != kImageSize) return false;
    CTypTvaryData stored;
    std::memcpy(static_cast<void*>(&stored), image, kImageSize);
    const CTypTvaryData defaults;
    for (int group = 0; group < 3; ++group) {
        if (ShapeGroupOfType(stored.shapeTypes[group]) != group) stored.shapeTypes[group] = defaults.shapeTypes[group];
        if (stored.variants[group] < 0) stored.variants[group] = defaults.variants[group];
        // Written as a negation because a comparison with NaN is false: NaN takes the default here
        // just as -5 does, while 0 is kept.
        if (!(stored.mandrelDiameters[group] >= 0.0)) stored.mandrelDiameters[group] = defaults.mandrelDiameters[group];
    }
    *this = stored;
    return true;
}

bool CTypTvaryData::load(TzRegistry& registry, UnitsAndInputs& units)
{
    uint8_t image[kImageSize];
    if (!registry.GetTzBin || !registry.GetTzBin(u"CTypTvaryData", image, kImageSize)) return false;
    if (!read(image, kImageSize)) return false;
    toDisplayUnits(units);
    return true;
}

bool CTypTvaryData::store(TzRegistry& registry, UnitsAndInputs& units)
{
    if (!registry.SetTzBin) return false;
    // The conversion works on a copy, so the live object stays in display units.
    CTypTvaryData stored = *this;
    stored.toStorageUnits(units);
    uint8_t image[kImageSize];
    stored.write(image);
    return registry.SetTzBin(u"CTypTvaryData", image, kImageSize) != 0;
}

BarStartParams MandrelRequest(const char16_t* steelClass, const char16_t* concreteClass, double diameterMm,
                              double scale)
{
    BarStartParams request;
    // The bar diameter is expected in millimetres, unlike the diameters kept in the class above.
    SafeCopyText(steelClass, request.steelClassText, 50);
    SafeCopyText(concreteClass, request.concreteClassText, 50);
    request.barDiameterMm = diameterMm;
    request.scale = scale;
    return request;
}
