// The point input page's record: one set of values per shape group (extensions, covers, mandrel diameter
// and the recent values of the three cover combos), stored unchanged as the registry value "CZadBoduData".
// Lengths are in storage units in the registry and in display units in memory.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarDialogParams;
class TzRegistry;
class UnitsAndInputs;

struct CZadBoduData {
    static constexpr int kRecent = 5;
    static constexpr size_t kImageSize = 560;

    double startExtension[3] = {0, 0, 0};
    double endExtension[3] = {0, 0, 0};
    int16_t extensionFlags[3] = {0, 0, 0};  // bit 0 start extended, bit 1 end extended
    uint8_t sidePerPoint[3] = {0, 0, 0};
    uint8_t reserved1[7] = {};
    double cover[3] = {0.02, 0.02, 0.02};
    double axisDistance[3] = {0, 0, 0};
    double endCover[3] = {0.02, 0.02, 0.02};
    double mandrelDiameter[3] = {0, 0, 0};  // 0: the default of the bar diameter
    double recentCovers[3][kRecent] = {{0.02, 0.03, 0.05}, {0.02, 0.03, 0.05}, {0.02, 0.03, 0.05}};
    double recentAxes[3][kRecent] = {};
    double recentEndCovers[3][kRecent] = {{0.02, 0.03, 0.05}, {0.02, 0.03, 0.05}, {0.02, 0.03, 0.05}};
    int32_t coverCount[3] = {3, 3, 3};
    int32_t axisCount[3] = {0, 0, 0};
    int32_t endCoverCount[3] = {3, 3, 3};
    uint8_t reserved2[4] = {};

    // Group outside 0-2: getters answer 0, setters do nothing.
    double getStartExtension(int group) const;
    double getEndExtension(int group) const;
    int32_t getExtensionFlags(int group) const;
    int32_t getSidePerPoint(int group) const;
    double getCover(int group) const;
    double getAxisDistance(int group) const;
    double getEndCover(int group) const;
    double getMandrelDiameter(int group) const;
    void setStartExtension(int group, double value);
    void setEndExtension(int group, double value);
    // A flag other than 0 or 1 leaves its bit as it is.
    void setExtensionFlags(int group, int32_t start, int32_t end);
    // A value other than 0 or 1 is ignored.
    void setSidePerPoint(int group, int32_t value);
    // The axis distance follows: cover + diameter / 2.
    void setCoverAndAxis(int group, double value, double diameter);
    void setEndCover(int group, double value);
    void setMandrelDiameter(int group, double value);

    // The three recent-value counts of a group held to 0..5; a stored count may be anything.
    void clampCounts(int group);
    // Fields 568, 576, 584, 552, 560, 544, 548 and 128 of the definition record for the group.
    void copyToDefinition(BarDialogParams& record, int group) const;

    void convertToStorage(UnitsAndInputs& units);
    void convertFromStorage(UnitsAndInputs& units);
    // The image is written with its reserved bytes zero.
    void write(uint8_t (&image)[kImageSize]) const;
    // The leading bytes of the record replaced by an image of at most kImageSize bytes; counts clamped.
    bool read(const uint8_t* image, size_t size);

    // The value of the open key into the record. `inStorageUnits` tells whether the record still holds
    // storage units (its defaults, before the first load); it is false afterwards. Only a record that holds
    // storage units is converted: a record already in display units that finds nothing stays as it is, and
    // a shorter value lands on the record's storage image. True when a value was read.
    bool load(TzRegistry& registry, UnitsAndInputs& units, bool& inStorageUnits);
    // The record, in storage units, into the open key; the record keeps display units.
    bool store(TzRegistry& registry, UnitsAndInputs& units) const;
};
static_assert(sizeof(CZadBoduData) == CZadBoduData::kImageSize);
static_assert(offsetof(CZadBoduData, endExtension) == 24);
static_assert(offsetof(CZadBoduData, extensionFlags) == 48);
static_assert(offsetof(CZadBoduData, sidePerPoint) == 54);
static_assert(offsetof(CZadBoduData, cover) == 64);
static_assert(offsetof(CZadBoduData, axisDistance) == 88);
static_assert(offsetof(CZadBoduData, endCover) == 112);
static_assert(offsetof(CZadBoduData, mandrelDiameter) == 136);
static_assert(offsetof(CZadBoduData, recentCovers) == 160);
static_assert(offsetof(CZadBoduData, recentAxes) == 280);
static_assert(offsetof(CZadBoduData, recentEndCovers) == 400);
static_assert(offsetof(CZadBoduData, coverCount) == 520);
static_assert(offsetof(CZadBoduData, axisCount) == 532);
static_assert(offsetof(CZadBoduData, endCoverCount) == 544);
