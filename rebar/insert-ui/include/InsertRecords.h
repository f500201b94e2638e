// The records of the radial and tangential bar exports. The caller allocates and clears them, fills the
// inputs and reads the outputs after an answer of 1; lengths written are the edits' numbers in display
// units.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

struct TangentialLayingData {
    HWND mainWindow = nullptr;         // parent of the dialog; the export refuses a null one
    int32_t layingType = 0;            // 11 tangential bars, 12 tangential segment bars
    int32_t style = 0;                 // 0 spacing, 1 spacing and count, 2 count, 3 bars per metre
    uint8_t cutGiven = 0;
    uint8_t create = 0;
    int32_t firstGiven = 0;            // 0 by firstAxis, 1 by firstCover
    double firstAxis = 0.0;
    double firstCover = 0.0;
    int32_t lastGiven = 0;
    double lastAxis = 0.0;
    double lastCover = 0.0;
    int32_t variableDistances = 0;     // 0 constant spacing, 1 the distance list
    int32_t distanceSide = 0;
    double spacing = 0.0;              // with the list: its number of entries
    double* distances = nullptr;       // the library's variable-spacing store; null with a constant spacing
    int32_t* distanceCounts = nullptr;
    uint8_t unlimited = 0;
    double maxLength = 0.0;
    int32_t minCount = 0;              // 0, 1 or 2
    double countBars = 1.0;
    double countBarsM = 0.0;
    double diameter = 0.0;             // display units on OK, storage units across a pick
    double minOverlap = 0.0;
    double scale = 0.0;
    char16_t layerName[100] = {};
    char16_t steelClass[50] = {};
    char16_t secondSteelClass[50] = {};
};

static_assert(sizeof(TangentialLayingData) == 560, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, cutGiven) == 16, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, firstGiven) == 20, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, lastGiven) == 40, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, variableDistances) == 64, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, distances) == 80, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, unlimited) == 96, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, minCount) == 112, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, scale) == 152, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, layerName) == 160, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, steelClass) == 360, "TangentialLayingData layout");
static_assert(offsetof(TangentialLayingData, secondSteelClass) == 460, "TangentialLayingData layout");

struct RadialLayingData {
    HWND mainWindow = nullptr;         // parent of the dialog; the export refuses a null one
    int32_t style = 0;                 // the command's own; the dialog leaves it
    uint8_t cutGiven = 0;
    uint8_t orto = 0;
    double minDistance = 0.0;
    double standardDistance = 0.0;     // the orthogonal bars in the middle
    double maxDistance = 0.0;
    double middleCover = 0.0;
    double edgeCover = 0.0;
    double diameter = 0.0;             // display units on OK, storage units across a pick
    double minOverlap = 0.0;
    double scale = 0.0;
    char16_t layerName[100] = {};
    char16_t steelClass[50] = {};
    char16_t secondSteelClass[50] = {};
};

static_assert(sizeof(RadialLayingData) == 480, "RadialLayingData layout");
static_assert(offsetof(RadialLayingData, cutGiven) == 12, "RadialLayingData layout");
static_assert(offsetof(RadialLayingData, orto) == 13, "RadialLayingData layout");
static_assert(offsetof(RadialLayingData, minDistance) == 16, "RadialLayingData layout");
static_assert(offsetof(RadialLayingData, scale) == 72, "RadialLayingData layout");
static_assert(offsetof(RadialLayingData, layerName) == 80, "RadialLayingData layout");
static_assert(offsetof(RadialLayingData, steelClass) == 280, "RadialLayingData layout");
static_assert(offsetof(RadialLayingData, secondSteelClass) == 380, "RadialLayingData layout");
