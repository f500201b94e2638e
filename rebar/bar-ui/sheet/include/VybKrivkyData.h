// The curve selection page's record: per shape group the mandrel diameter, the offset of the bar from the
// curve, how the bar lies on the curve and whether the curve is erased afterwards; stored unchanged as the
// registry value "CVybKrivkyData". Lengths are in storage units in the registry and in display units in
// memory.
#pragma once

#include <cstddef>
#include <cstdint>

class TzRegistry;
class UnitsAndInputs;

struct CVybKrivkyData {
    static constexpr size_t kImageSize = 72;

    double mandrelDiameter[3] = {0, 0, 0};  // 0: the default of the bar settings
    double offset[3] = {0, 0, 0};           // used by placement 1
    int32_t placement[3] = {0, 0, 0};       // 0 the curve is the bar, 1 at the offset, 2 covers per segment
    int32_t eraseCurve[3] = {0, 0, 0};      // 1: the picked polyline goes after the definition

    // Group outside 0-2: getters answer 0.0 or -1, setters do nothing.
    double getMandrelDiameter(int group) const;
    double getOffset(int group) const;
    int32_t getPlacement(int group) const;
    int32_t getEraseCurve(int group) const;
    void setMandrelDiameter(int group, double value);
    void setOffset(int group, double value);
    void setPlacement(int group, int32_t value);
    void setEraseCurve(int group, int32_t value);

    void convertToStorage(UnitsAndInputs& units);
    void convertFromStorage(UnitsAndInputs& units);
    void write(uint8_t (&image)[kImageSize]) const;
    // The leading bytes of the record replaced by an image of at most kImageSize bytes.
    bool read(const uint8_t* image, size_t size);

    // The value of the open key into the record, which holds display units. Only what was read is
    // converted: when nothing is found the record stays exactly as it was, so loading again without a
    // store in between converts nothing twice. A shorter value lands on the record's storage image. True
    // when a value was read.
    bool load(TzRegistry& registry, UnitsAndInputs& units);
    // The record, in storage units, into the open key; the record keeps display units.
    bool store(TzRegistry& registry, UnitsAndInputs& units) const;
};
static_assert(sizeof(CVybKrivkyData) == CVybKrivkyData::kImageSize);
static_assert(offsetof(CVybKrivkyData, mandrelDiameter) == 0);
static_assert(offsetof(CVybKrivkyData, offset) == 24);
static_assert(offsetof(CVybKrivkyData, placement) == 48);
static_assert(offsetof(CVybKrivkyData, eraseCurve) == 60);
