// The remembered values of the insert-to-plane dialog: two sets, one shared by laying types 0 and 1, one
// for laying type 2, stored whole as the registry value "CInsertToPlaneData" of the dialog's key. Lengths
// are in storage units in the registry and in drawing units while the dialog works with the record.
#pragma once

#include <cstddef>
#include <cstdint>

class TzRegistry;
class UnitsAndInputs;

struct CInsertToPlaneData {
    static constexpr size_t kImageSize = 208;

    // Each pair: element 0 for laying types 0 and 1, element 1 for laying type 2.
    int32_t steelClass[2] = {-1, -1};  // -1: not chosen yet
    int32_t diameterIndex[2] = {0, 0};
    int32_t layout[2] = {0, 0};          // 0..9
    int32_t style[2] = {0, 0};           // 0..3
    int32_t angleMode[2] = {0, 0};       // 0..1
    int32_t edge1Given[2] = {0, 0};      // 0 axis distance given, 1 cover given, 2 neither
    int32_t edge2Given[2] = {0, 0};
    int32_t distanceChoice[2] = {0, 0};  // 0..2
    double angle[2] = {0, 0};            // radians
    double length[2] = {1.0, 1.0};
    double distances[3][2] = {{0.15, 0.15}, {0.15, 0.15}, {0.15, 0.15}};
    double cover1[2] = {0, 0};
    double cover2[2] = {0, 0};
    double barCount[2] = {2.0, 2.0};
    double barsPerLength[2] = {1.0, 1.0};

    // Getters answer these for a laying type outside 0..2; setters then change nothing.
    int32_t getSteelClass(int32_t type) const;
    int32_t getDiameterIndex(int32_t type) const;
    int32_t getLayout(int32_t type) const;
    int32_t getStyle(int32_t type) const;
    int32_t getAngleMode(int32_t type) const;
    int32_t getEdge1Given(int32_t type) const;
    int32_t getEdge2Given(int32_t type) const;
    int32_t getDistanceChoice(int32_t type) const;
    double getAngle(int32_t type) const;
    double getLength(int32_t type) const;
    double getDistance(int32_t type, int32_t which) const;  // which 0..2; 0.15 otherwise
    double getCover1(int32_t type) const;
    double getCover2(int32_t type) const;
    double getBarCount(int32_t type) const;
    double getBarsPerLength(int32_t type) const;

    void setSteelClass(int32_t type, int32_t value);
    void setDiameterIndex(int32_t type, int32_t value);
    void setLayout(int32_t type, int32_t value);
    void setStyle(int32_t type, int32_t value);
    void setAngleMode(int32_t type, int32_t value);
    void setEdge1Given(int32_t type, int32_t value);
    void setEdge2Given(int32_t type, int32_t value);
    void setDistanceChoice(int32_t type, int32_t value);
    void setAngle(int32_t type, double value);
    void setLength(int32_t type, double value);
    void setDistance(int32_t type, int32_t which, double value);
    void setCover1(int32_t type, double value);
    void setCover2(int32_t type, double value);
    void setBarCount(int32_t type, double value);
    void setBarsPerLength(int32_t type, double value);

    // The twelve lengths converted in place.
    void toDrawingUnits(UnitsAndInputs& units);
    void toStorageUnits(UnitsAndInputs& units);

    void toImage(uint8_t (&image)[kImageSize]) const;
    // An image of exactly kImageSize bytes replaces the record; a choice outside its range takes its
    // default, so no stored value indexes past a control group. Any other size leaves it unchanged: false.
    bool fromImage(const uint8_t* image, size_t size);

    // The value of the key that `registry` has open; missing or of another size, the record stays.
    bool read(TzRegistry& registry);
    bool write(TzRegistry& registry) const;
};
static_assert(sizeof(CInsertToPlaneData) == CInsertToPlaneData::kImageSize);
static_assert(offsetof(CInsertToPlaneData, steelClass) == 0);
static_assert(offsetof(CInsertToPlaneData, diameterIndex) == 8);
static_assert(offsetof(CInsertToPlaneData, layout) == 16);
static_assert(offsetof(CInsertToPlaneData, style) == 24);
static_assert(offsetof(CInsertToPlaneData, angleMode) == 32);
static_assert(offsetof(CInsertToPlaneData, edge1Given) == 40);
static_assert(offsetof(CInsertToPlaneData, edge2Given) == 48);
static_assert(offsetof(CInsertToPlaneData, distanceChoice) == 56);
static_assert(offsetof(CInsertToPlaneData, angle) == 64);
static_assert(offsetof(CInsertToPlaneData, length) == 80);
static_assert(offsetof(CInsertToPlaneData, distances) == 96);
static_assert(offsetof(CInsertToPlaneData, distances) + 2 * sizeof(double[2]) == 128);
static_assert(offsetof(CInsertToPlaneData, cover1) == 144);
static_assert(offsetof(CInsertToPlaneData, cover2) == 160);
static_assert(offsetof(CInsertToPlaneData, barCount) == 176);
static_assert(offsetof(CInsertToPlaneData, barsPerLength) == 192);
