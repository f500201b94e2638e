// The transverse bars page's record: per shape group the mandrel diameter, the overhang past the first and
// the last selected bar (as a length and as a multiple of the bar diameter) and the bend mode, stored unchanged
// as the registry value "CVybPricPrutuData". All fifteen doubles, the multiples too, are in storage units in
// the registry and in display units in memory.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarDialogParams;
class TzRegistry;
class UnitsAndInputs;

struct CVybPricPrutuData {
    static constexpr size_t kImageSize = 136;

    double mandrelDiameter[3] = {0, 0, 0};  // 0: the default of the bar settings
    double startOverhang[3] = {0, 0, 0};
    double endOverhang[3] = {0, 0, 0};
    double startMultiple[3] = {0, 0, 0};
    double endMultiple[3] = {0, 0, 0};
    // 0: each corner bent around the bar selected there; 1: every corner with the mandrel diameter.
    int32_t bendMode[3] = {0, 0, 0};
    uint8_t reserved[4] = {};

    // Group outside 0-2: getters answer 0, setters do nothing.
    double getMandrelDiameter(int group) const;
    double getStartOverhang(int group) const;
    double getEndOverhang(int group) const;
    double getStartMultiple(int group) const;
    double getEndMultiple(int group) const;
    int32_t getBendMode(int group) const;
    void setMandrelDiameter(int group, double value);
    void setStartOverhang(int group, double value);
    void setEndOverhang(int group, double value);
    void setStartMultiple(int group, double value);
    void setEndMultiple(int group, double value);
    void setBendMode(int group, int32_t value);

    void convertToStorage(UnitsAndInputs& units);
    void convertFromStorage(UnitsAndInputs& units);
    // The image is written with its reserved bytes zero.
    void write(uint8_t (&image)[kImageSize]) const;
    // The leading bytes of the record replaced by an image of at most kImageSize bytes.
    bool read(const uint8_t* image, size_t size);

    // The value of the open key into the record, which holds display units before and after. Only what was
    // read is converted: a record that finds nothing stays as it is, and a shorter value lands on the
    // record's storage image. True when a value was read.
    bool load(TzRegistry& registry, UnitsAndInputs& units);
    // The record, in storage units, into the open key; the record keeps display units.
    bool store(TzRegistry& registry, UnitsAndInputs& units) const;
};
static_assert(sizeof(CVybPricPrutuData) == CVybPricPrutuData::kImageSize);
static_assert(offsetof(CVybPricPrutuData, startOverhang) == 24);
static_assert(offsetof(CVybPricPrutuData, endOverhang) == 48);
static_assert(offsetof(CVybPricPrutuData, startMultiple) == 72);
static_assert(offsetof(CVybPricPrutuData, endMultiple) == 96);
static_assert(offsetof(CVybPricPrutuData, bendMode) == 120);
static_assert(offsetof(CVybPricPrutuData, reserved) == 132);

// An overhang given as a length: its multiple of the bar diameter follows, unless the diameter is 0, when the
// multiple stays as it is and the answer is false.
bool FollowOverhangLength(double length, double diameter, double& multiple);
