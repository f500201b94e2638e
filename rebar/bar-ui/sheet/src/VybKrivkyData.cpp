#include "VybKrivkyData.h"

#include <cstring>

#include "PageRecordIo.h"

namespace {

bool validGroup(int group) { return group >= 0 && group <= 2; }

template <typename F>
void forEachLength(CVybKrivkyData& r, F f)
{
    for (double& d : r.mandrelDiameter) f(d);
    for (double& d : r.offset) f(d);
}

}  // namespace

double CVybKrivkyData::getMandrelDiameter(int g) const { return validGroup(g) ? mandrelDiameter[g] : 0.0; }
double CVybKrivkyData::getOffset(int g) const { return validGroup(g) ? offset[g] : 0.0; }
int32_t CVybKrivkyData::getPlacement(int g) const { return validGroup(g) ? placement[g] : -1; }
int32_t CVybKrivkyData::getEraseCurve(int g) const { return validGroup(g) ? eraseCurve[g] : -1; }

void CVybKrivkyData::setMandrelDiameter(int g, double value)
{
    if (validGroup(g)) mandrelDiameter[g] = value;
}
void CVybKrivkyData::setOffset(int g, double value)
{
    if (validGroup(g)) offset[g] = value;
}
void CVybKrivkyData::setPlacement(int g, int32_t value)
{
    if (validGroup(g)) placement[g] = value;
}
void CVybKrivkyData::setEraseCurve(int g, int32_t value)
{
    if (validGroup(g)) eraseCurve[g] = value;
}

void CVybKrivkyData::convertToStorage(UnitsAndInputs& units)
{
    forEachLength(*this, [&](double& d) { units.rozmerProUlozeni(nullptr, &d); });
}

void CVybKrivkyData::convertFromStorage(UnitsAndInputs& units)
{
    forEachLength(*this, [&](double& d) { units.rozmerProNacteni(&d, nullptr, -1, 0); });
}

void CVybKrivkyData::write(uint8_t (&image)[kImageSize]) const { std::memcpy(image, this, kImageSize); }

bool CVybKrivkyData::read(const uint8_t* image, size_t size)
{
    if (!image || size > kImageSize) return false;
    std::memcpy(static_cast<void*>(this), image, size);
    return true;
}

bool CVybKrivkyData::load(TzRegistry& registry, UnitsAndInputs& units)
{
    return LoadPageRecord(*this, registry, units, u"CVybKrivkyData");
}

bool CVybKrivkyData::store(TzRegistry& registry, UnitsAndInputs& units) const
{
    return StorePageRecord(*this, registry, units, u"CVybKrivkyData");
}
