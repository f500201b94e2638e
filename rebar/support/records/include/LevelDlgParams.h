// The record of the level dialogs: how the bars are treated at an element in up to three levels, and the
// bar of level two. The caller's; the level dialog writes the level fields, level two the bar, the
// level-one list reads the diameter and the classes. 336 bytes, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

struct LevelDlgParams {
    void* hwndOwner = nullptr;  // owner of the dialogs and their messages
    int32_t levelsOn = 0;       // master switch
    int32_t level1 = 0;         // 0 off, 1 first variant, 2 second (the list's six-column layout)
    int32_t level2 = 0;         // 0 off, 1 first variant, 2 second
    bool level3 = false;
    double diameter = 0.0;      // level two's bar, storage units
    char16_t concreteClass[50] = {};
    char16_t steelClass[50] = {};
    char16_t steelClass2[50] = {};  // as the second steel class combo shows it
};
static_assert(sizeof(LevelDlgParams) == 336);
static_assert(offsetof(LevelDlgParams, levelsOn) == 8);
static_assert(offsetof(LevelDlgParams, level1) == 12);
static_assert(offsetof(LevelDlgParams, level2) == 16);
static_assert(offsetof(LevelDlgParams, level3) == 20);
static_assert(offsetof(LevelDlgParams, diameter) == 24);
static_assert(offsetof(LevelDlgParams, concreteClass) == 32);
static_assert(offsetof(LevelDlgParams, steelClass) == 132);
static_assert(offsetof(LevelDlgParams, steelClass2) == 232);
