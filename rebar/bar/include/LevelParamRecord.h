// One level of a placing command, as the bar plug-in hands it to the dialog library and takes it back. The
// two modules are built apart and share this record by pointer, so its layout is their contract.
#pragma once

#include <cstddef>
#include <cstdint>

struct LevelParamRecord {
    char16_t name[256] = {};  // terminated, at most 255 characters
    uint8_t side = 0;         // which face of the element the distance is measured from
    uint8_t surface = 0;      // the distance is a cover: the axis lies half a diameter further
    uint8_t reserved[6] = {};
    double distance = 0.0;
    double secondValue = 0.0;  // carried along unchanged
};
static_assert(sizeof(LevelParamRecord) == 536);
static_assert(offsetof(LevelParamRecord, side) == 512);
static_assert(offsetof(LevelParamRecord, surface) == 513);
static_assert(offsetof(LevelParamRecord, distance) == 520);
static_assert(offsetof(LevelParamRecord, secondValue) == 528);
