/*
 * Keeps seven bar settings for each of three shape groups, so that the sheet's pages can share
 * them. Getters and setters take a group index and do nothing for one outside 0 to 2, so a getter
 * then leaves the caller's variable as it was. The whole object travels to and from storage as one
 * raw image, checked on the way in, and applyTo hands part of it to a bar definition.
 */
#include "ShapeGroupSettings.h"

#include <cstring>

#include "BarDialogParams.h"

namespace {

bool validGroup(int group) { return group >= 0 && group <= 2; }

// What each triple may hold; a stored value outside takes the field's default. The indexes have no upper
// bound here (the tables they index belong to the pages), only the sentinel below them.
struct FieldRange {
    int32_t low;
    int32_t high;
};
// Row order must follow the order of the triples in the object, because fromImage pairs them by
// position.
constexpr FieldRange kRanges[7] = {
    {-1, INT32_MAX},  // steel class
    {-1, INT32_MAX},  // diameter
    {0, 4},           // end treatment kind
    {-1, INT32_MAX},  // first rounding selection
    {0, INT32_MAX},   // second rounding selection
    {0, 3},           // end flags
    {-1, 1},          // dimension reference
};

}  // namespace

int ShapeGroupOfType(int32_t shapeType)
{
    if (shapeType >= 1 && shapeType <= 21) return 0;
    if (shapeType >= 50 && shapeType <= 69) return 1;
    if (shapeType >= 100 && shapeType <= 123) return 2;
    // Types in the gaps, such as 22 or 70, belong to no group; the accessors ignore -1.
    return -1;
}

void ShapeGroupSettings::getSteelClass(int group, int32_t& value) const
{
    if (validGroup(group)) value = steelClass[group];
}
void ShapeGroupSettings::setSteelClass(int group, int32_t value)
{
    if (validGroup(group)) steelClass[group] = value;
}
void ShapeGroupSettings::getDiameter(int group, int32_t& value) const
{
    if (!validGroup(group)) return;
    // A stored -1 reads as index 0, unlike the steel class, which is handed out as -1.
    value = 0;
    if (diameter[group] != -1) value = diameter[group];
}
void ShapeGroupSettings::setDiameter(int group, int32_t value)
{
    if (validGroup(group)) diameter[group] = value;
}
void ShapeGroupSettings::getEndTreatment(int group, int32_t& value) const
{
    if (validGroup(group)) value = endTreatment[group];
}
void ShapeGroupSettings::setEndTreatment(int group, int32_t value)
{
    if (validGroup(group)) endTreatment[group] = value;
}
void ShapeGroupSettings::getRounding(int group, int32_t& first, int32_t& second) const
{
    if (!validGroup(group)) return;
    first = rounding1[group];
    second = rounding2[group];
}
void ShapeGroupSettings::setRounding(int group, int32_t first, int32_t second)
{
    if (!validGroup(group)) return;
    rounding1[group] = first;
    rounding2[group] = second;
}
void ShapeGroupSettings::getDimensionReference(int group, int32_t& value) const
{
    if (validGroup(group)) value = dimensionReference[group];
}
void ShapeGroupSettings::setDimensionReference(int group, int32_t value)
{
    if (validGroup(group)) dimensionReference[group] = value;
}
void ShapeGroupSettings::getEndFlags(int group, int32_t& start, int32_t& end) const
{
    if (!validGroup(group)) return;
    const int32_t flags = endFlags[group];
    // Outside 0 to 3 both outputs keep the caller's values. Bit 0 is the start and bit 1 the end,
    // so 2 gives start 0, end 1.
    if (flags < 0 || flags > 3) return;
    start = flags & 1;
    end = (flags >> 1) & 1;
}
void ShapeGroupSettings::setEndFlags(int group, int32_t start, int32_t end)
{
    if (!validGroup(group)) return;
    int32_t& flags = endFlags[group];
    // A value other than 0 or 1 leaves its bit alone: flags 3 with start 0 and end -1 become 2.
    if (start == 0) flags &= ~1;
    if (start == 1) flags |= 1;
    if (end == 0) flags &= ~2;
    if (end == 1) flags |= 2;
}

void ShapeGroupSettings::applyTo(BarDialogParams* record) const
{
    if (!record) return;
    // The record's bendKind picks the group, so it must be set before this call.
    const int group = record->bendKind;
    if (!validGroup(group)) return;
    record->outerDimensions = dimensionReference[group];
    record->anchor.anchorEnds = endFlags[group];
    record->anchor.anchorChoice = endTreatment[group];
}

void ShapeGroupSettings::toImage(uint8_t (&image)[kImageSize]) const
{
    std::memcpy(image, this, kImageSize);
}

bool ShapeGroupSettings::fromImage(const uint8_t* image, size_t size)
{
    if (!image || size != kImageSize) return false;
    ShapeGroupSettings read;
    std::memcpy(&read, image, kImageSize);
    // A fresh object supplies the defaults, field by field, so one bad value does not discard the
    // rest.
    const ShapeGroupSettings defaults;
    int32_t* out = reinterpret_cast<int32_t*>(&read);
    const int32_t* fallback = reinterpret_cast<const int32_t*>(&defaults);
    for (int field = 0; field < 7; ++field)
        for (int group = 0; group < 3; ++group) {
            // The object is walked as a flat int32_t array: field 2, group 1 is element 7.
            int32_t& v = out[field * 3 + group];
            if (v < kRanges[field].low || v > kRanges[field].high) v = fallback[field * 3 + group];
        }
    *this = read;
    return true;
}
