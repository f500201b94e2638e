// The shape type page's record per shape group (shape type, variant, mandrel diameter), stored as the
// registry value "CTypTvaryData": 48 bytes, mandrel diameters in storage units (display units in memory).
#pragma once

#include <cstddef>
#include <cstdint>

#include "BarSheetRecords.h"

struct BarDialogParams;
class TzRegistry;
class UnitsAndInputs;

struct CTypTvaryData {
    int32_t shapeTypes[3] = {1, 50, 100};
    int32_t variants[3] = {0, 0, 0};
    double mandrelDiameters[3] = {0.0, 0.0, 0.0};  // 0: the bar settings' default

    static constexpr size_t kImageSize = 48;

    // Group outside 0-2: getters answer 0, setters do nothing.
    int32_t shapeType(int group) const;
    int32_t variant(int group) const;
    double mandrelDiameter(int group) const;
    void setShapeType(int group, int32_t value);
    void setVariant(int group, int32_t value);
    void setMandrelDiameter(int group, double value);
    // The group's mandrel diameter into the record (offset 128); nothing for another group.
    void copyMandrelDiameter(BarDialogParams& record, int group) const;

    void toStorageUnits(UnitsAndInputs& units);
    void toDisplayUnits(UnitsAndInputs& units);
    void write(uint8_t (&image)[kImageSize]) const;
    // False (nothing changed) for another size. Values out of range read as their defaults.
    bool read(const uint8_t* image, size_t size);

    // The value of the open key into the record, in display units. A missing value leaves the record as it
    // was, unconverted: its diameters are in display units already. True when a value was read.
    bool load(TzRegistry& registry, UnitsAndInputs& units);
    // The record, in storage units, into the open key; the record keeps display units.
    bool store(TzRegistry& registry, UnitsAndInputs& units);
};
static_assert(sizeof(CTypTvaryData) == CTypTvaryData::kImageSize);
static_assert(offsetof(CTypTvaryData, variants) == 12);
static_assert(offsetof(CTypTvaryData, mandrelDiameters) == 24);

// The request of the mandrel diameter dialog: the texts cut to 49 characters and terminated, whatever
// their length; the diameter in millimetres and the scale.
BarStartParams MandrelRequest(const char16_t* steelClass, const char16_t* concreteClass, double diameterMm,
                              double scale);
