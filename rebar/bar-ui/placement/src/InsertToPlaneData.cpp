/*
 * Keeps the dialog's settings in pairs, one element shared by laying types 0 and 1 and the other
 * for type 2, and stores them as one binary registry value. The getters and setters choose the
 * element from the type; an unknown type reads a fallback and writes nothing. Reading checks the
 * size and then the choices, and writing copies the object's bytes as they are. Lengths are
 * converted by separate calls: the caller runs toDrawingUnits after reading and toStorageUnits
 * before writing.
 */
#include "InsertToPlaneData.h"

#include <cstring>

#include "TzRegistry.h"
#include "UnitsAndInputs.h"

namespace {

// Reading and writing share this name; under another name, records already stored would not be
// found.
constexpr const char16_t* kValueName = u"CInsertToPlaneData";

// The element of a pair that a laying type uses; -1 for none.
int slotOf(int32_t type) { return type == 0 || type == 1 ? 0 : type == 2 ? 1 : -1; }

// Type 1 gives pair[0], type 2 gives pair[1], and a type such as 5 gives the fallback without
// touching the array.
template <typename T>
T getOf(const T (&pair)[2], int32_t type, T fallback)
{
    const int slot = slotOf(type);
    return slot < 0 ? fallback : pair[slot];
}

template <typename T>
void setOf(T (&pair)[2], int32_t type, T value)
{
    const int slot = slotOf(type);
    if (slot >= 0) pair[slot] = value;
}

// A choice out of range becomes 0 and not the nearest limit: with last 9, a stored 12 turns into
// 0.
void limitChoice(int32_t (&pair)[2], int32_t last)
{
    for (int32_t& value : pair)
        if (value < 0 || value > last) value = 0;
}

// Visits six lengths in each of the two elements, twelve in all. Angles and counts are left out
// because they have no length unit. A new length field must be added here, or it would be stored
// and loaded unconverted.
template <typename F>
void forEachLength(CInsertToPlaneData& r, F f)
{
    for (int slot = 0; slot < 2; ++slot) {
        f(r.length[slot]);
        for (auto& distance : r.distances) f(distance[slot]);
        f(r.cover1[slot]);
        f(r.cover2[slot]);
    }
}

}  // namespace

int32_t CInsertToPlaneData::getSteelClass(int32_t t) const { return getOf(steelClass, t, -1); }
int32_t CInsertToPlaneData::getDiameterIndex(int32_t t) const { return getOf(diameterIndex, t, -1); }
int32_t CInsertToPlaneData::getLayout(int32_t t) const { return getOf(layout, t, -1); }
int32_t CInsertToPlaneData::getStyle(int32_t t) const { return getOf(style, t, -1); }
int32_t CInsertToPlaneData::getAngleMode(int32_t t) const { return getOf(angleMode, t, -1); }
int32_t CInsertToPlaneData::getEdge1Given(int32_t t) const { return getOf(edge1Given, t, -1); }
int32_t CInsertToPlaneData::getEdge2Given(int32_t t) const { return getOf(edge2Given, t, -1); }
int32_t CInsertToPlaneData::getDistanceChoice(int32_t t) const { return getOf(distanceChoice, t, -1); }
double CInsertToPlaneData::getAngle(int32_t t) const { return getOf(angle, t, 0.0); }
double CInsertToPlaneData::getLength(int32_t t) const { return getOf(length, t, 0.0); }
double CInsertToPlaneData::getDistance(int32_t t, int32_t which) const
{
    // `which` is tested before it indexes the array. A bad index and an unknown type both give
    // 0.15.
    return which >= 0 && which <= 2 ? getOf(distances[which], t, 0.15) : 0.15;
}
double CInsertToPlaneData::getCover1(int32_t t) const { return getOf(cover1, t, 0.0); }
double CInsertToPlaneData::getCover2(int32_t t) const { return getOf(cover2, t, 0.0); }
double CInsertToPlaneData::getBarCount(int32_t t) const { return getOf(barCount, t, 1.0); }
double CInsertToPlaneData::getBarsPerLength(int32_t t) const { return getOf(barsPerLength, t, 1.0); }

void CInsertToPlaneData::setSteelClass(int32_t t, int32_t v) { setOf(steelClass, t, v); }
void CInsertToPlaneData::setDiameterIndex(int32_t t, int32_t v) { setOf(diameterIndex, t, v); }
void CInsertToPlaneData::setLayout(int32_t t, int32_t v) { setOf(layout, t, v); }
void CInsertToPlaneData::setStyle(int32_t t, int32_t v) { setOf(style, t, v); }
void CInsertToPlaneData::setAngleMode(int32_t t, int32_t v) { setOf(angleMode, t, v); }
void CInsertToPlaneData::setEdge1Given(int32_t t, int32_t v) { setOf(edge1Given, t, v); }
void CInsertToPlaneData::setEdge2Given(int32_t t, int32_t v) { setOf(edge2Given, t, v); }
void CInsertToPlaneData::setDistanceChoice(int32_t t, int32_t v) { setOf(distanceChoice, t, v); }
void CInsertToPlaneData::setAngle(int32_t t, double v) { setOf(angle, t, v); }
void CInsertToPlaneData::setLength(int32_t t, double v) { setOf(length, t, v); }
void CInsertToPlaneData::setDistance(int32_t t, int32_t which, double v)
{
    if (which >= 0 && which <= 2) setOf(distances[which], t, v);
}
void CInsertToPlaneData::setCover1(int32_t t, double v) { setOf(cover1, t, v); }
void CInsertToPlaneData::setCover2(int32_t t, double v) { setOf(cover2, t, v); }
void CInsertToPlaneData::setBarCount(int32_t t, double v) { setOf(barCount, t, v); }
void CInsertToPlaneData::setBarsPerLength(int32_t t, double v) { setOf(barsPerLength, t, v); }

void CInsertToPlaneData::toDrawingUnits(UnitsAndInputs& units)
{
    // Converts in place, so it must run just once for each load; a second call would scale the
    // lengths again.
    forEachLength(*this, [&](double& d) { units.rozmerProNacteni(&d, nullptr, -1, 0); });
}

void CInsertToPlaneData::toStorageUnits(UnitsAndInputs& units)
{
    // The counterpart for saving, also in place, so a caller that goes on using the values should
    // convert a copy.
    forEachLength(*this, [&](double& d) { units.rozmerProUlozeni(nullptr, &d); });
}

// The image is the object's raw memory, so the order, types and padding of the fields are the
// stored format. Changing them makes existing records unreadable or gives their bytes another
// meaning.
void CInsertToPlaneData::toImage(uint8_t (&image)[kImageSize]) const { std::memcpy(image, this, kImageSize); }

bool CInsertToPlaneData::fromImage(const uint8_t* image, size_t size)
{
    // A refused image leaves the object as it was, so its defaults stay in force.
    if (!image || size != kImageSize) return false;
    std::memcpy(static_cast<void*>(this), image, kImageSize);
    // The choices drive radio groups and array indexes, so each is held to its own range. Steel
    // classes and diameter indexes are not checked here, since their limits depend on the lists.
    limitChoice(layout, 9);
    limitChoice(style, 3);
    limitChoice(angleMode, 1);
    limitChoice(edge1Given, 2);
    limitChoice(edge2Given, 2);
    limitChoice(distanceChoice, 2);
    return true;
}

bool CInsertToPlaneData::read(TzRegistry& registry)
{
    // The registry functions are pointers that may be unset, so each is tested before use.
    if (!registry.GetTzBin) return false;
    // The library reads a shorter value into the front of the buffer and refuses a longer one; reading it
    // over two different fillings tells a value of exactly the record's size by both coming back equal.
    uint8_t zeros[kImageSize], ones[kImageSize];
    std::memset(zeros, 0, sizeof zeros);
    std::memset(ones, 0xFF, sizeof ones);
    if (!registry.GetTzBin(kValueName, zeros, kImageSize) || !registry.GetTzBin(kValueName, ones, kImageSize))
        return false;
    // If the stored value is eight bytes short, the last eight bytes are 00 in one buffer and FF
    // in the other, and the record is refused.
    if (std::memcmp(zeros, ones, kImageSize) != 0) return false;
    return fromImage(zeros, kImageSize);
}

bool CInsertToPlaneData::write(TzRegistry& registry) const
{
    // Writes the lengths in whatever units they have now; the conversion to storage units must
    // already be done.
    if (!registry.SetTzBin) return false;
    uint8_t image[kImageSize];
    toImage(image);
    return registry.SetTzBin(kValueName, image, kImageSize) != 0;
}
