#include "ZadBoduData.h"

#include <algorithm>
#include <cstring>

#include "BarDialogParams.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"

namespace {

bool validGroup(int group) { return group >= 0 && group <= 2; }

// Every length of the record, in image order.
template <typename F>
void forEachLength(CZadBoduData& r, F f)
{
    for (int g = 0; g < 3; ++g) {
        f(r.startExtension[g]);
        f(r.endExtension[g]);
        f(r.cover[g]);
        f(r.axisDistance[g]);
        f(r.endCover[g]);
        f(r.mandrelDiameter[g]);
        for (int i = 0; i < CZadBoduData::kRecent; ++i) {
            f(r.recentCovers[g][i]);
            f(r.recentAxes[g][i]);
            f(r.recentEndCovers[g][i]);
        }
    }
}

int32_t clampCount(int32_t count) { return std::clamp<int32_t>(count, 0, CZadBoduData::kRecent); }

}  // namespace

double CZadBoduData::getStartExtension(int g) const { return validGroup(g) ? startExtension[g] : 0.0; }
double CZadBoduData::getEndExtension(int g) const { return validGroup(g) ? endExtension[g] : 0.0; }
int32_t CZadBoduData::getExtensionFlags(int g) const { return validGroup(g) ? extensionFlags[g] : 0; }
int32_t CZadBoduData::getSidePerPoint(int g) const { return validGroup(g) ? sidePerPoint[g] : 0; }
double CZadBoduData::getCover(int g) const { return validGroup(g) ? cover[g] : 0.0; }
double CZadBoduData::getAxisDistance(int g) const { return validGroup(g) ? axisDistance[g] : 0.0; }
double CZadBoduData::getEndCover(int g) const { return validGroup(g) ? endCover[g] : 0.0; }
double CZadBoduData::getMandrelDiameter(int g) const { return validGroup(g) ? mandrelDiameter[g] : 0.0; }

void CZadBoduData::setStartExtension(int g, double value)
{
    if (validGroup(g)) startExtension[g] = value;
}
void CZadBoduData::setEndExtension(int g, double value)
{
    if (validGroup(g)) endExtension[g] = value;
}
void CZadBoduData::setExtensionFlags(int g, int32_t start, int32_t end)
{
    if (!validGroup(g)) return;
    auto apply = [&](int32_t flag, int16_t bit) {
        if (flag == 0) extensionFlags[g] = int16_t(extensionFlags[g] & ~bit);
        if (flag == 1) extensionFlags[g] = int16_t(extensionFlags[g] | bit);
    };
    apply(start, 1);
    apply(end, 2);
}
void CZadBoduData::setSidePerPoint(int g, int32_t value)
{
    if (validGroup(g) && (value == 0 || value == 1)) sidePerPoint[g] = uint8_t(value);
}
void CZadBoduData::setCoverAndAxis(int g, double value, double diameter)
{
    if (!validGroup(g)) return;
    cover[g] = value;
    axisDistance[g] = value + diameter / 2;
}
void CZadBoduData::setEndCover(int g, double value)
{
    if (validGroup(g)) endCover[g] = value;
}
void CZadBoduData::setMandrelDiameter(int g, double value)
{
    if (validGroup(g)) mandrelDiameter[g] = value;
}

void CZadBoduData::clampCounts(int g)
{
    if (!validGroup(g)) return;
    coverCount[g] = clampCount(coverCount[g]);
    axisCount[g] = clampCount(axisCount[g]);
    endCoverCount[g] = clampCount(endCoverCount[g]);
}

void CZadBoduData::copyToDefinition(BarDialogParams& record, int g) const
{
    if (!validGroup(g)) return;
    record.cover = cover[g];
    record.segmentOffset = axisDistance[g];
    record.defaultEndValue = endCover[g];
    record.startCover = startExtension[g];
    record.endCover = endExtension[g];
    record.coverFlags = extensionFlags[g];
    record.sidePerSegment = sidePerPoint[g];
    record.bendDiameter = mandrelDiameter[g];
}

void CZadBoduData::convertToStorage(UnitsAndInputs& units)
{
    forEachLength(*this, [&](double& d) { units.rozmerProUlozeni(nullptr, &d); });
}

void CZadBoduData::convertFromStorage(UnitsAndInputs& units)
{
    forEachLength(*this, [&](double& d) { units.rozmerProNacteni(&d, nullptr, -1, 0); });
}

void CZadBoduData::write(uint8_t (&image)[kImageSize]) const
{
    CZadBoduData copy = *this;
    std::memset(copy.reserved1, 0, sizeof copy.reserved1);
    std::memset(copy.reserved2, 0, sizeof copy.reserved2);
    std::memcpy(image, &copy, kImageSize);
}

bool CZadBoduData::read(const uint8_t* image, size_t size)
{
    if (!image || size > kImageSize) return false;
    std::memcpy(static_cast<void*>(this), image, size);
    for (int g = 0; g < 3; ++g) clampCounts(g);
    return true;
}

bool CZadBoduData::load(TzRegistry& registry, UnitsAndInputs& units, bool& inStorageUnits)
{
    uint8_t image[kImageSize];
    CZadBoduData stored = *this;
    if (!inStorageUnits) stored.convertToStorage(units);
    stored.write(image);
    // A value longer than the record fails to read and counts as missing.
    const bool found = registry.GetTzBin && registry.GetTzBin(u"CZadBoduData", image, kImageSize);
    if (found) {
        stored.read(image, kImageSize);
    } else if (!inStorageUnits) {
        return false;
    }
    stored.convertFromStorage(units);
    *this = stored;
    inStorageUnits = false;
    return found;
}

bool CZadBoduData::store(TzRegistry& registry, UnitsAndInputs& units) const
{
    if (!registry.SetTzBin) return false;
    CZadBoduData stored = *this;
    for (int g = 0; g < 3; ++g) stored.clampCounts(g);
    stored.convertToStorage(units);
    uint8_t image[kImageSize];
    stored.write(image);
    return registry.SetTzBin(u"CZadBoduData", image, kImageSize) != 0;
}
