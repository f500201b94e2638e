#include "VybPricPrutuData.h"

#include <cstring>

#include "PageRecordIo.h"

namespace {

constexpr const char16_t* kValueName = u"CVybPricPrutuData";

bool validGroup(int group) { return group >= 0 && group <= 2; }

// Every double of the record, in image order.
template <typename F>
void forEachLength(CVybPricPrutuData& r, F f)
{
    for (double* array : {r.mandrelDiameter, r.startOverhang, r.endOverhang, r.startMultiple, r.endMultiple})
        for (int g = 0; g < 3; ++g) f(array[g]);
}

}  // namespace

double CVybPricPrutuData::getMandrelDiameter(int g) const { return validGroup(g) ? mandrelDiameter[g] : 0.0; }
double CVybPricPrutuData::getStartOverhang(int g) const { return validGroup(g) ? startOverhang[g] : 0.0; }
double CVybPricPrutuData::getEndOverhang(int g) const { return validGroup(g) ? endOverhang[g] : 0.0; }
double CVybPricPrutuData::getStartMultiple(int g) const { return validGroup(g) ? startMultiple[g] : 0.0; }
double CVybPricPrutuData::getEndMultiple(int g) const { return validGroup(g) ? endMultiple[g] : 0.0; }
int32_t CVybPricPrutuData::getBendMode(int g) const { return validGroup(g) ? bendMode[g] : 0; }

void CVybPricPrutuData::setMandrelDiameter(int g, double value)
{
    if (validGroup(g)) mandrelDiameter[g] = value;
}
void CVybPricPrutuData::setStartOverhang(int g, double value)
{
    if (validGroup(g)) startOverhang[g] = value;
}
void CVybPricPrutuData::setEndOverhang(int g, double value)
{
    if (validGroup(g)) endOverhang[g] = value;
}
void CVybPricPrutuData::setStartMultiple(int g, double value)
{
    if (validGroup(g)) startMultiple[g] = value;
}
void CVybPricPrutuData::setEndMultiple(int g, double value)
{
    if (validGroup(g)) endMultiple[g] = value;
}
void CVybPricPrutuData::setBendMode(int g, int32_t value)
{
    if (validGroup(g)) bendMode[g] = value;
}

void CVybPricPrutuData::convertToStorage(UnitsAndInputs& units)
{
    forEachLength(*this, [&](double& d) { units.rozmerProUlozeni(nullptr, &d); });
}

void CVybPricPrutuData::convertFromStorage(UnitsAndInputs& units)
{
    forEachLength(*this, [&](double& d) { units.rozmerProNacteni(&d, nullptr, -1, 0); });
}

void CVybPricPrutuData::write(uint8_t (&image)[kImageSize]) const
{
    CVybPricPrutuData copy = *this;
    std::memset(copy.reserved, 0, sizeof copy.reserved);
    std::memcpy(image, &copy, kImageSize);
}

bool CVybPricPrutuData::read(const uint8_t* image, size_t size)
{
    if (!image || size > kImageSize) return false;
    std::memcpy(static_cast<void*>(this), image, size);
    return true;
}

bool CVybPricPrutuData::load(TzRegistry& registry, UnitsAndInputs& units)
{
    return LoadPageRecord(*this, registry, units, kValueName);
}

bool CVybPricPrutuData::store(TzRegistry& registry, UnitsAndInputs& units) const
{
    return StorePageRecord(*this, registry, units, kValueName);
}

bool FollowOverhangLength(double length, double diameter, double& multiple)
{
    if (diameter == 0) return false;
    multiple = length / diameter;
    return true;
}
