// The sheet's settings per shape group (0: types 1-21, 1: stirrups 50-69, 2: types 100-123), kept as the
// registry value "CSheetData": seven triples of int32, 84 bytes, no header.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarDialogParams;

struct ShapeGroupSettings {
    int32_t steelClass[3] = {-1, -1, -1};
    int32_t diameter[3] = {0, 0, 0};  // -1 reads as 0
    int32_t endTreatment[3] = {0, 2, 0};  // 4: none
    int32_t rounding1[3] = {-1, -1, -1};
    int32_t rounding2[3] = {0, 0, 0};
    int32_t endFlags[3] = {0, 0, 0};  // bit 0 at the start, bit 1 at the end
    int32_t dimensionReference[3] = {-1, -1, -1};  // -1: the bar settings' SectionMeasure

    static constexpr size_t kImageSize = 84;

    // Group outside 0-2: setters do nothing, getters leave the output unchanged.
    void getSteelClass(int group, int32_t& value) const;
    void setSteelClass(int group, int32_t value);
    void getDiameter(int group, int32_t& value) const;
    void setDiameter(int group, int32_t value);
    void getEndTreatment(int group, int32_t& value) const;
    void setEndTreatment(int group, int32_t value);
    void getRounding(int group, int32_t& first, int32_t& second) const;
    void setRounding(int group, int32_t first, int32_t second);
    void getDimensionReference(int group, int32_t& value) const;
    void setDimensionReference(int group, int32_t value);
    // 0 both off, 1 start, 2 end, 3 both; other stored values leave the outputs.
    void getEndFlags(int group, int32_t& start, int32_t& end) const;
    // Per flag: 0 clears, 1 sets, anything else leaves its bit.
    void setEndFlags(int group, int32_t start, int32_t end);
    // The group named by the record's shape type: dimension reference, end flags and end treatment kind.
    void applyTo(BarDialogParams* record) const;

    void toImage(uint8_t (&image)[kImageSize]) const;
    // A stored value outside the range its field can hold reads as that field's default, so a damaged
    // value never reaches the pages as an index. False (nothing changed) for another size.
    bool fromImage(const uint8_t* image, size_t size);
};
static_assert(sizeof(ShapeGroupSettings) == ShapeGroupSettings::kImageSize);
static_assert(offsetof(ShapeGroupSettings, endFlags) == 60);
static_assert(offsetof(ShapeGroupSettings, dimensionReference) == 72);

// The shape group of a shape type: 0 for 1-21, 1 for 50-69, 2 for 100-123, -1 otherwise.
int ShapeGroupOfType(int32_t shapeType);
